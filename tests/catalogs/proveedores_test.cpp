// The supplier register: list, search, pick, NUEVO / MODIFICAR, the registry look-up and the save.
#include "CatalogFixture.h"

#include "catalogs/Cat_Proveedores.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "support/DbProxy.h"

#include <QTemporaryDir>
#include <QTest>

using namespace catalogtest;
using testsupport::Boxes;

namespace {

// Before main: the private server listens on loopback too, for a relay that plays the network.
const int kPuertoServidor = testsupport::serverOnLoopback();

// Drives the real form against a test database: rows go in by SQL, the widgets are worked
// directly, and the results are read from the widgets or back from the table. Timers are fired by
// hand and deferred deletes are flushed by hand, so most cases run without an event loop.
class Proveedores : public CatalogTest {
protected:
    // Show leaves Timer1 armed and the list is ready once it has fired. Firing it here replaces
    // the wait, and the expectation fails if Show did not arm it.
    static Cat_Proveedores* abrir()
    {
        Cat_Proveedores* f = Cat_Proveedores::get();
        f->Show();
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        return f;
    }
    // The highest code is taken as that of the row just inserted, which holds while codes grow.
    // Cases that expect literal codes such as "1" or "300" also need the table to start empty with
    // its numbering at 1.
    static int proveedor(const QString& ci, const QString& ruc, const QString& nombre, const QString& dv = "1")
    {
        testsupport::exec("INSERT INTO Proveedores (Ci, Ruc, Ruc_Id, Proveedor, Ciudad) VALUES (?, ?, ?, ?, 'ASUNCION')",
                          {ci, ruc, dv, nombre});
        return testsupport::scalar("SELECT MAX(Cod_Proveedores) FROM Proveedores").toInt();
    }
    // Row 0 holds the headers, so the search starts at 1. ASSERT cannot be used in a function that
    // returns a value, so a missing code records a failure and gives -1.
    static int fila(Cat_Proveedores* f, int cod)
    {
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            if (f->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(cod)) return r;
        ADD_FAILURE() << "no row for " << cod;
        return -1;
    }
    // The row is found by its code, so the callers need not know where the list places the
    // supplier.
    static Cat_Proveedores* elegir(int cod)
    {
        Cat_Proveedores* f = abrir();
        f->MSHFlexGrid1->clickCell(fila(f, cod), 1);
        return f;
    }
    // The screen that a save leaves: a fresh one, modal once the event loop runs.
    static void cerrarFresco(Cat_Proveedores* anterior)
    {
        Cat_Proveedores* g = Cat_Proveedores::peek();
        ASSERT_NE(g, nullptr);
        EXPECT_NE(g, anterior);
        g->Unload();
        // Runs the pending deletions now, since no event loop is there to do it. The earlier form
        // may be gone after this, which is why the callers read only the database from here on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An empty list gives one empty text, not zero entries, because the grid keeps a blank row
    // under its headers.
    static QStringList codigos(Cat_Proveedores* f)
    {
        QStringList out;
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) out << f->MSHFlexGrid1->TextMatrix(r, 0);
        return out;
    }
};

TEST_F(Proveedores, ListaVaciaYCabeceras)
{
    Cat_Proveedores* f = abrir();
    EXPECT_EQ(f->windowTitle(), "MARVO - PROVEEDORES");
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    // The header row plus one blank row: two rows stand for no suppliers at all.
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 0), "");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 0), "COD");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 4), "PROVEEDOR");
    EXPECT_EQ(f->MSHFlexGrid1->ColWidth(3), 0);
    EXPECT_EQ(f->MSHFlexGrid1->ColWidth(4), 3600);
    EXPECT_EQ(f->Command1->Caption(), "NUEVO");
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
    // A click on the empty row picks nothing.
    f->MSHFlexGrid1->clickCell(1, 1);
    EXPECT_EQ(f->Command1->Caption(), "NUEVO");
    EXPECT_EQ(f->SSTab1->Tab(), 0);
}

// The register opened over a network that cuts the list's answer on its way (in its column
// descriptions, in its rows): read again whole; cut again, the box says the connection was
// lost and the list holds no supplier. Never a shorter list.
TEST_F(Proveedores, ListaCortadaEnSuRespuestaSeLeeEnteraOSeDice)
{
    // seq_1_to_300 is a virtual table of MariaDB's Sequence engine that yields the numbers 1 to
    // 300, so one statement stores 300 suppliers. The answer must be longer than the 124 packets
    // at which the later cases cut it.
    testsupport::exec("INSERT INTO Proveedores (Ci, Ruc, Ruc_Id, Proveedor, Ciudad) "
                      "SELECT seq, seq, '1', CONCAT('PROVEEDOR ', seq), 'ASUNCION' FROM seq_1_to_300");
    testsupport::DbProxy proxy(kPuertoServidor);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::settingsThrough(proxy, dir.path() + "/marvo.ini", 10);
    // The packets before the rows are 1 + 22 + 1 = 24. A cut at 5 therefore falls among the column
    // descriptions, and one at 124 falls about the hundredth of the 300 rows. An empty caja means
    // that no box may appear.
    const struct {
        const char* caso;
        int paquetes;  // of the answer (its column count, 22 descriptions, their end, the rows)
        int cortes;
        int filas;     // suppliers listed
        const char* caja;
    } casos[] = {
        {"in its column descriptions", 5, 1, 300, ""},
        {"in its rows", 124, 1, 300, ""},
        {"in its rows, and again when read again", 124, 2, 0, "SE PERDIO LA CONEXION CON LA BASE DE DATOS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A connection already open would be reused and pass the proxy by. Closing them all makes
        // the register connect anew, with the settings file named next, which leads through the
        // proxy.
        Comandos_Consultas::closeAll();
        rt::Settings::setFile(dir.path() + "/marvo.ini");
        proxy.cutAnswer("FROM Proveedores ORDER BY", c.paquetes, c.cortes);
        // The proxy's count runs on from case to case, so each case compares against its value at
        // the start.
        const int antes = proxy.answersCut();
        Boxes::answerAll(rt::vbOK);
        Cat_Proveedores* f = abrir();
        // Without this check a case would also pass when the query text no longer matched the
        // proxy's pattern and nothing was cut.
        EXPECT_EQ(proxy.answersCut() - antes, c.cortes) << "the case cut no answer";
        const QStringList cajas = Boxes::texts();
        // Only the first line is compared, so a box may carry more detail below it. With no box
        // the join is empty, which equals the "" of the first two cases.
        EXPECT_EQ(cajas.join(" | ").section('\n', 0, 0).toStdString(), c.caja);
        const QStringList listados = codigos(f);
        // For a list without suppliers codigos still gives one blank entry, so one is taken off: 1
        // - 1 = 0. A full list counts as it is: 300 - 0 = 300.
        EXPECT_EQ(int(listados.size()) - (c.filas == 0 ? 1 : 0), c.filas) << "a list cut in its answer was shown shorter";
        if (c.filas > 0) {
            EXPECT_EQ(listados.first(), "1");
            EXPECT_EQ(listados.last(), "300");
        }
        f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Boxes::reset();
    }
    // Zero cuts disarms the proxy. The connections are then closed before the usual settings
    // return, because the proxy and the folder of the settings file end with this test and a
    // connection left through them would fail in the next one.
    proxy.cutAnswer("FROM Proveedores", 1, 0);
    Comandos_Consultas::closeAll();
    rt::Settings::setFile(testsupport::settingsFile());
}

TEST_F(Proveedores, BusquedaEnMayusculas)
{
    // Gives codes 1 to 21, names PROV B to PROV V and RUC 1001 to 1021.
    for (int i = 1; i <= 21; ++i) proveedor("", QString::number(1000 + i), QString("PROV %1").arg(QChar('A' + i)));
    testsupport::exec("UPDATE Proveedores SET Proveedor = 'ferreteria 50%' WHERE Cod_Proveedores = 5");
    Cat_Proveedores* f = abrir();
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 22);
    QTest::keyClicks(f->Text16, "1");
    // These are the twelve codes that contain a 1. Every RUC here contains a 1 too, so a search
    // that also looked in the RUC would list all 21.
    EXPECT_EQ(codigos(f), QStringList({"1", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "21"}));
    f->Text16->setText("");
    QTest::keyClicks(f->Text16, "prov b");
    EXPECT_EQ(f->Text16->Text(), "PROV B");
    // The text is rewritten in capitals while it is typed. The cursor must stay at the end, here
    // after 6 characters, or the next key would land in the wrong place.
    EXPECT_EQ(f->Text16->cursorPosition(), 6);
    EXPECT_EQ(codigos(f), QStringList({"1"}));
    f->Text16->setText("50%");  // the wildcard is a character
    EXPECT_EQ(codigos(f), QStringList({"5"}));
    f->Text16->setText("");
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 22);
}

TEST_F(Proveedores, ElegirLlenaElRegistroYLaPestanaDeListaLoVacia)
{
    const int cod = proveedor("1234567", "80012345", "FERRETERIA CENTRAL", "6");
    Cat_Proveedores* f = elegir(cod);
    EXPECT_EQ(f->Command1->Caption(), "MODIFICAR");
    EXPECT_EQ(f->SSTab1->Tab(), 1);
    EXPECT_EQ(f->Label41->Caption(), QString::number(cod));
    EXPECT_EQ(f->Text1->Text(), "1234567");
    EXPECT_EQ(f->Text8->Text(), "80012345");
    EXPECT_EQ(f->Text26->Text(), "6");
    EXPECT_EQ(f->Text2->Text(), "FERRETERIA CENTRAL");
    EXPECT_EQ(f->Text14->Text(), "ASUNCION");
    // A picked supplier is shown but locked; its fields open for editing only after Command1 is
    // pressed.
    EXPECT_FALSE(f->Frame2->isEnabled());
    // Returning to the list drops the pick, so the next press of Command1 starts a new supplier
    // and does not change the last one shown.
    f->SSTab1->setTab(0);
    EXPECT_EQ(f->Command1->Caption(), "NUEVO");
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
    EXPECT_EQ(f->Text2->Text(), "");
}

TEST_F(Proveedores, MientrasSeEditaLaListaNoSeAlcanza)
{
    Cat_Proveedores* f = abrir();
    f->Command1->click();
    EXPECT_EQ(f->Command8->Caption(), "GUARDAR");
    // Frame1 and Frame3 take turns: the first shows outside editing, the second while editing.
    // Other cases use Frame3 to tell whether the form is still being edited.
    EXPECT_FALSE(f->Frame1->Visible());
    EXPECT_TRUE(f->Frame3->Visible());
    f->Text2->setText("ALGO");
    // The list tab empties the record, so during editing the change of tab is turned back to 1 and
    // the typed text survives.
    f->SSTab1->setTab(0);
    EXPECT_EQ(f->SSTab1->Tab(), 1);
    EXPECT_EQ(f->Text2->Text(), "ALGO");
    // Cancelling ends the editing state and locks the fields, but leaves the typed text in place.
    f->Command3->click();
    EXPECT_TRUE(f->Frame1->Visible());
    EXPECT_FALSE(f->Frame2->isEnabled());
    EXPECT_EQ(f->Text2->Text(), "ALGO");
}

TEST_F(Proveedores, TeclasDeLosCamposDeNumeros)
{
    Cat_Proveedores* f = abrir();
    f->Command1->click();
    QTest::keyClicks(f->Text1, "12a3.4");
    EXPECT_EQ(f->Text1->Text(), "1234");
    // Backspace must get through the filter that drops the letter and the point.
    QTest::keyClick(f->Text1, Qt::Key_Backspace);
    EXPECT_EQ(f->Text1->Text(), "123");
    QTest::keyClicks(f->Text26, "x9");
    EXPECT_EQ(f->Text26->Text(), "9");
    QTest::keyClicks(f->Text10, "fantasia");
    EXPECT_EQ(f->Text10->Text(), "FANTASIA");
    // Enter in OBS adds no line and moves to the confirm button.
    f->Text15->setFocus();
    QTest::keyClicks(f->Text15, "linea");
    enter(f->Text15);
    EXPECT_EQ(f->Text15->Text(), "LINEA");
    // Delete does nothing in the city box.
    f->Text14->setText("ASUNCION");
    // At the start of the text Delete would have the first A to remove. At the end the key has no
    // effect anyway, and the check would prove nothing.
    f->Text14->lineEdit()->setCursorPosition(0);
    QTest::keyClick(f->Text14, Qt::Key_Delete);
    EXPECT_EQ(f->Text14->Text(), "ASUNCION");
}

TEST_F(Proveedores, RucDelRegistro)
{
    // The name is stored in mixed case to show that the form turns it into capitals when it fills
    // Text2.
    testsupport::exec("INSERT INTO ruc_set (ci, Razon_Social, Digito_Verificador) VALUES (4567, 'Juan Perez', '3')");
    Cat_Proveedores* f = abrir();
    f->Command1->click();
    // A marker value: the look-up fills the name and the digit, and must leave the CEDULA as
    // typed.
    f->Text1->setText("999");
    f->Text8->setFocus();
    enter(f->Text8);  // empty: nothing
    EXPECT_EQ(f->Text26->Text(), "");
    // The leading zero shows that the RUC is looked up as a number: "04567" finds the row of 4567.
    f->Text8->setText("04567");
    enter(f->Text8);
    EXPECT_EQ(f->Text2->Text(), "JUAN PEREZ");
    EXPECT_EQ(f->Text26->Text(), "3");
    EXPECT_EQ(f->Text1->Text(), "999");
    f->Text2->setText("OTRO");
    f->Text8->setText("4568");
    enter(f->Text8);  // unknown: nothing filled
    EXPECT_EQ(f->Text2->Text(), "OTRO");
    EXPECT_EQ(f->Text26->Text(), "3");
}

// One row of the save table. The field mensaje chooses which half of the test is checked: with a
// text the save must be refused with that box, with nullptr it must be stored.
struct SaveCase {
    const char* name;
    bool cambio;                 // change the first supplier instead of adding one
    const char* ci;
    const char* ruc;
    const char* dv;
    const char* nombre;
    const char* mensaje;         // expected refusal, or nullptr when saved
};

class Guardar : public Proveedores, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Guardar, Caso)
{
    const SaveCase& c = GetParam();
    // Supplier 1 without RUC, supplier 2 with RUC 80012345.
    const int sinRuc = proveedor("111", "", "SIN RUC");
    proveedor("222", "80012345", "CON RUC", "6");
    const int antes = testsupport::scalar("SELECT COUNT(*) FROM Proveedores").toInt();

    // The pick has to come before Command1, because that button changes a supplier only when one
    // is chosen and otherwise starts a new one.
    Cat_Proveedores* f = c.cambio ? elegir(sinRuc) : abrir();
    f->Command1->click();
    f->Text1->setText(QString::fromUtf8(c.ci));
    f->Text8->setText(QString::fromUtf8(c.ruc));
    f->Text26->setText(QString::fromUtf8(c.dv));
    f->Text2->setText(QString::fromUtf8(c.nombre));
    // The box opens inside the click below, so its expected text has to be registered first.
    if (c.mensaje) Boxes::expect(QString::fromUtf8(c.mensaje));
    f->Command8->click();

    if (c.mensaje) {
        // A refusal keeps the same form object, still editing and with its text, so the user can
        // correct it. A successful save puts a fresh form in its place, which cerrarFresco checks.
        EXPECT_EQ(Cat_Proveedores::peek(), f);
        EXPECT_TRUE(f->Frame3->Visible()) << "the refusal leaves the editing state";
        EXPECT_EQ(f->Text2->Text(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Proveedores").toInt(), antes);
        // Supplier 1 is checked in every refusal, so a refused change that had already written its
        // row would show here.
        EXPECT_EQ(valor("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ?", {sinRuc}), "SIN RUC");
        return;
    }
    cerrarFresco(f);
    if (c.cambio) {
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Proveedores").toInt(), antes);
        EXPECT_EQ(valor("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ?", {sinRuc}), c.nombre);
        EXPECT_EQ(valor("SELECT Ruc FROM Proveedores WHERE Cod_Proveedores = ?", {sinRuc}), c.ruc);
    } else {
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Proveedores").toInt(), antes + 1);
        EXPECT_EQ(valor("SELECT Ci FROM Proveedores WHERE Proveedor = ?", {c.nombre}), c.ci);
    }
}

// Each case starts from supplier 1 without RUC and supplier 2 with 80012345-6.
// RucDuplicadoYSinNombre fixes the order of the checks: the duplicate is told before the missing
// name. OtroDigitoMismoRuc shows that the check digit takes no part in the comparison, since
// 80012345-9 is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Proveedores, Guardar,
    ::testing::Values(
        // A second supplier without RUC is saved: the duplicate test needs a RUC.
        SaveCase{"DosSinRuc", false, "333", "", "", "NUEVO SIN RUC", nullptr},
        SaveCase{"RucDuplicado", false, "333", "80012345", "6", "OTRO", "CLIENTE JA CADASTRADO"},
        // A text put in whole, longer than its column, is told and not cut.
        SaveCase{"DigitoMasLargoQueSuColumna", false, "333", "5555", "123456", "NUEVO",
                 "EL CAMPO RUC DV ES DEMASIADO LARGO (MAXIMO 5 CARACTERES)"},
        SaveCase{"RucDuplicadoYSinNombre", false, "", "80012345", "6", "", "CLIENTE JA CADASTRADO"},
        SaveCase{"OtroDigitoMismoRuc", false, "", "80012345", "9", "OTRO", "CLIENTE JA CADASTRADO"},
        SaveCase{"SinCedulaNiRuc", false, "", "", "", "ALGUIEN", "POR FAVOR INFORME CEDULA O RUC"},
        SaveCase{"SinNombre", false, "333", "", "", "", "POR FAVOR INFORME EL NOMBRE DEL CLIENTE"},
        SaveCase{"CambioAOtroRuc", true, "111", "80012345", "6", "SIN RUC", "CLIENTE JA CADASTRADO"},
        SaveCase{"CambioSinRucNoEsDuplicado", true, "111", "", "", "CAMBIADO", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Proveedores, CambioConSuPropioRucYCedulaVaciada)
{
    // The RUC is left untouched in the change, so the duplicate check has to leave out the
    // supplier's own row or no supplier with a RUC could be changed.
    const int cod = proveedor("1234567", "80012345", "FERRETERIA CENTRAL", "6");
    // Email gets a value first, so that the empty text read at the end can only come from the
    // save.
    testsupport::exec("UPDATE Proveedores SET Email = 'A@B.COM' WHERE Cod_Proveedores = ?", {cod});
    Cat_Proveedores* f = elegir(cod);
    f->Command1->click();
    // The confirm button reads OK for a change and GUARDAR for a new supplier.
    EXPECT_EQ(f->Command8->Caption(), "OK");
    EXPECT_FALSE(f->Text16->isEnabled());
    f->Text1->setText("");     // an emptied CEDULA keeps the stored one
    f->Text28->setText("");    // any other emptied field stores the empty text
    f->Text2->setText("FERRETERIA CENTRAL S.A.");
    f->Command8->click();
    cerrarFresco(f);
    EXPECT_EQ(valor("SELECT Ci FROM Proveedores WHERE Cod_Proveedores = ?", {cod}), "1234567");
    EXPECT_EQ(valor("SELECT Email FROM Proveedores WHERE Cod_Proveedores = ?", {cod}), "");
    EXPECT_EQ(valor("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ?", {cod}), "FERRETERIA CENTRAL S.A.");
    EXPECT_EQ(valor("SELECT Ruc_Id FROM Proveedores WHERE Cod_Proveedores = ?", {cod}), "6");
}

TEST_F(Proveedores, NuevoGuardaTodosLosCamposYReabreModal)
{
    Cat_Proveedores* f = abrir();
    f->Command1->click();
    // Field number o is stored in column o of the table, after the code in column 0. The first
    // three get digits: 11, 22 and 33. Number 11 is the city, which is set through Text14 below.
    for (int o = 1; o <= 20; ++o) {
        if (o == 11) continue;
        f->setCampo(o, o <= 3 ? QString::number(o * 11) : QString("valor %1").arg(o));
    }
    f->Text14->setText("encarnacion");
    f->Command8->click();
    bool modal = false;
    // Set before the event loop runs, because the fresh form turns modal inside qWait and holds it
    // there. The callback reads the modal state and unloads the form, which lets the wait return.
    QTimer::singleShot(50, [&] {
        Cat_Proveedores* g = Cat_Proveedores::peek();
        ASSERT_NE(g, nullptr);
        modal = g->isModalShown();
        g->Unload();
    });
    QTest::qWait(200);
    EXPECT_TRUE(modal);
    QSqlQuery q(testsupport::db());
    // The values below are read by position, so this check depends on the order of the table's
    // columns.
    ASSERT_TRUE(q.exec("SELECT * FROM Proveedores"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), "11");
    EXPECT_EQ(q.value(2).toString(), "22");
    EXPECT_EQ(q.value(3).toString(), "33");
    EXPECT_EQ(q.value(4).toString(), "VALOR 4");
    EXPECT_EQ(q.value(11).toString(), "ENCARNACION");
    EXPECT_EQ(q.value(19).toString(), "VALOR 19");
    EXPECT_EQ(q.value(20).toString(), "VALOR 20");
}

TEST_F(Proveedores, CambioDeUnProveedorQueYaNoExiste)
{
    const int cod = proveedor("1", "10", "SE VA");
    proveedor("2", "20", "QUEDA");
    Cat_Proveedores* f = elegir(cod);
    f->Command1->click();
    // The row goes while the form is editing it, as when another station deletes it.
    testsupport::exec("DELETE FROM Proveedores WHERE Cod_Proveedores = ?", {cod});
    f->Text2->setText("CAMBIADO");
    Boxes::expect("ESTE PROVEEDOR YA NO EXISTE");
    f->Command8->click();
    EXPECT_EQ(Cat_Proveedores::peek(), f);
    // The refusal arms Timer1 again. Firing it brings the form back to a freshly read list, out of
    // the editing state and with the search box enabled.
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_TRUE(f->Frame1->Visible());
    EXPECT_TRUE(f->Text16->isEnabled());
    EXPECT_EQ(codigos(f), QStringList({"2"}));
    // Still one row: the change of a vanished supplier must not insert it again.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Proveedores").toInt(), 1);
}

TEST_F(Proveedores, SinConexionAvisaYCierra)
{
    // The program's account refused: the connection cannot open and the user gives up retrying.
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
    // The answer No ends the retries, and the second box follows from it.
    Boxes::expect("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?", rt::vbNo);
    Boxes::expect("NO SE PUDO CONECTAR CON LA BASE DE DATOS");
    Cat_Proveedores* f = Cat_Proveedores::get();
    f->Show();
    // The register closes itself in here, so f is not touched afterwards.
    f->Timer1->fireIfArmed();
    // The account is unlocked before the result is checked, because the following tests connect
    // with it.
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
    EXPECT_FALSE(Cat_Proveedores::isLoaded());
}

}  // namespace

// The duplicate-RUC test and the save take the register's turn together: a lock holds back
// the stations of one server only, the turn those of every node of a cluster, where two
// suppliers of one RUC would otherwise both be stored.
TEST_F(Proveedores, ElGuardadoConRucTomaElTurnoDelRegistro)
{
    // Reads the last number given out for the register's turn. MAX over no rows is NULL, so a
    // counter that does not exist yet reads as 0.
    const auto turno = [] {
        return testsupport::scalar("SELECT COALESCE(MAX(ultimo), 0) FROM numeradores WHERE nombre = 'Proveedores.ruc'")
            .toLongLong();
    };
    const int cod = proveedor("111", "80012345", "CON RUC", "6");
    struct Caso {
        const char* que;
        bool cambio;
        const char* ruc;
        bool toma;
    };
    // The change keeps the supplier's own RUC and must still take the turn. A save without RUC has
    // no duplicate to guard against and takes none.
    const Caso casos[] = {
        {"nuevo con RUC", false, "80099999", true},
        {"cambio con RUC", true, "80012345", true},
        {"nuevo sin RUC", false, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const qint64 antes = turno();
        Cat_Proveedores* f = c.cambio ? elegir(cod) : abrir();
        f->Command1->click();
        // All three saves store the same CEDULA, which is no obstacle, as only the RUC is tested
        // for duplicates.
        f->Text1->setText("999");
        f->Text8->setText(QString::fromUtf8(c.ruc));
        f->Text26->setText("1");
        f->Text2->setText(QString("PROVEEDOR ") + c.que);
        f->Command8->click();
        cerrarFresco(f);
        // Only growth is compared, not its size, so the test does not depend on how far one save
        // moves the counter.
        EXPECT_EQ(turno() > antes, c.toma);
        // The form stores names in capitals, so "PROVEEDOR nuevo con RUC" is looked for as
        // "PROVEEDOR NUEVO CON RUC".
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Proveedores WHERE Proveedor = ?",
                                      {(QString("PROVEEDOR ") + c.que).toUpper()})
                      .toInt(),
                  1);
    }
}
