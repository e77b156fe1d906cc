// The contract print run (checks, contract date, audit, printer choice) and its pages: the
// front page with its customer block, ambientes, details, observations, payments and
// signatures, and the three clause pages; once as a real PDF rendered to PNG files.
#include "ProyectosFixture.h"

#include "projects/Contrato_Proyecto.h"
#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "support/PdfReading.h"
#include "session/Comandos_Consultas.h"
#include "support/Pending.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

using rt::PrintedDocument;
using rt::PrintedPage;
using rt::Printer;
using rt::PrintItem;
using testsupport::Boxes;

namespace {

// Writes the company data that the page header prints, or removes it again so that tests running
// later do not find it. The QSettings object is local, so its destructor writes the changes to the
// file before the program reads them.
void ajustes(bool poner)
{
    QSettings s(testsupport::settingsFile(), QSettings::IniFormat);
    const std::pair<const char*, const char*> valores[] = {
        {"program/Ruc_Empresa", "80012345-6"},
        {"program/Direccion_Empresa", "AVDA. IRRAZABAL 1234"},
        {"program/Ciudad_Empresa", "BARRIO CENTRO - ENCARNACION"},
        {"program/Telefono_Empresa", "TEL.: (071) 205 000 - 0985 123 456"}};
    for (const auto& [k, v] : valores) {
        if (poner)
            s.setValue(k, v);
        else
            s.remove(k);
    }
}

// One ambiente as montar stores it. The members are texts because they go into the database
// unchanged, and a test names only those that matter to it. Designated initialisers must keep the
// order of declaration.
struct Amb {
    QString orden;
    QString tipo = QStringLiteral("1");  // DORVEL
    // The sense is the reverse of the name: "0" is an enabled ambiente that is printed and
    // counted, and "1" a disabled one.
    QString habilitado = QStringLiteral("0");
    QString valor = QStringLiteral("500000");
    QString cuerpo = QStringLiteral("MDF BLANCO");
    // Left null when a test gives none; montar stores it as an empty text, so the column never
    // receives NULL from here.
    QString obs;
    QString cant = QStringLiteral("1");
};

// Runs go through four steps: montar stores the project, imprimir opens it and fills the print
// frame, correr starts the run, and doc returns what the recorder took in place of a printer.
// Tests queue expected boxes or alter rows between imprimir and correr. Several tests loop over
// cases and call SetUp themselves, so it has to restore everything a case depends on.
class Contrato : public ::testing::Test {
protected:
    void SetUp() override
    {
        proy::limpiar("TODOS");
        // The tests compare whole audit rows including the print number, so each one has to start
        // from an empty table, where the first run gets number 1.
        testsupport::truncate({"auditoria_control_impresion_contratos"});
        // Customer 15 has the same number as CI and as Ruc. CustomerBlock depends on that, and the
        // header test on the code 15, which is joined with project 230 to make "15230".
        testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Ruc_Id, Nombre, Sucursal, Telefono, Direccion, "
                          "Barrio, Ciudad, Nascimiento, Departamento, Profesion) VALUES (15, '4567890', '4567890', '3', "
                          "'CARLOS BENITEZ', 'QUELMA', '0985111222', 'CALLE LOS LAPACHOS 450', 'SAN ISIDRO', "
                          "'ENCARNACION', '1980-03-15', 'ITAPUA', 'INGENIERO')");
        ajustes(true);
        // The recorder keeps documents across runs and doc expects exactly one, so it is emptied
        // here and a refusal left by an earlier test is switched off.
        Printer::useRecorder(true);
        Printer::recorder().clear();
        Printer::cancelDialogs(false);
    }
    void TearDown() override
    {
        Printer::cancelDialogs(false);
        Printer::useRecorder(false);
        ajustes(false);
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }

    // Project 230 of customer 15 with its ambientes (the grid sorts them by their order
    // code) and a plan of one entry and one instalment adding up to `plan` (or none).
    void montar(const std::vector<Amb>& ambs, std::optional<qint64> plan = 0, const QString& cliente = "15")
    {
        proy::proyecto({.numero = 230, .cliente = cliente, .nombre = "CARLOS BENITEZ"});
        testsupport::exec("UPDATE proyectos SET Direccion_Entrega = 'RUTA 6 KM 3', Barrio_Entrega = 'CAMBYRETA', "
                          "Ciudad_Entrega = 'ENCARNACION', Departamento_Entrega = 'ITAPUA', Email = 'C@B.COM', "
                          "Contacto = 'SRA. BENITEZ'");
        // Kept in step with the program's own total: only enabled ambientes count, so that a plan
        // built from it agrees with Label49.
        qint64 total = 0;
        int item = 1;
        for (const Amb& a : ambs) {
            // The item number follows the order of the vector, not the order code. Audit rows are
            // checked by this number, the grid lines by the code.
            proy::version(230, item, a.orden, "AMB " + a.orden, a.valor, a.habilitado, a.tipo);
            testsupport::exec("UPDATE proyectos_itens SET Cuerpo = ?, Puerta = 'VIDRIO', Tirador = 'ALUMINIO', "
                              "Complemento = 'ZOCALO', Accesorios = 'BISAGRAS', Obs = ?, CANT = ? "
                              "WHERE Cod_Proyecto = 230 AND Cod_Iten = ?",
                              {a.cuerpo, a.obs.isNull() ? QStringLiteral("") : a.obs, a.cant, item});
            if (a.habilitado == "0") total += a.valor.toLongLong();
            ++item;
        }
        // Without a value no plan is stored; with one, it is the difference between the plan and
        // the total. The instalment takes what the entry leaves, so division never loses a unit:
        // 1500000 and a difference of 1 give 1500001, an entry of 450000 and an instalment of
        // 1050001.
        if (plan) {
            const qint64 suma = total + *plan;
            const qint64 entrada = suma * 3 / 10;
            proy::plan(230, 1, "30", 1,
                       {{0, "30,000%", QString::number(entrada)}, {1, "70,000%", QString::number(suma - entrada)}});
        }
    }

    // Prepares the run but does not start it. The form is opened afresh, so rows changed before
    // this call are seen and rows changed after it are not yet in the grid.
    Control_De_Proyectos* imprimir(bool portada, bool clausulas, const QString& fecha = "15/03/2024")
    {
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 230);
        f->Command14->click();
        EXPECT_TRUE(f->Frame28->Visible());
        // Date and ticks are entered once Command14 has shown the frame, so the values of the test
        // are the ones the run finds.
        f->MaskEdBox5->setText(fecha);
        f->Check1->setValue(portada ? 1 : 0);
        f->Check2->setValue(clausulas ? 1 : 0);
        f_ = f;
        return f;
    }

    // Needs f_, which imprimir sets. Boxes that the run will show have to be announced before this
    // call, because they come up during the click.
    void correr() { f_->Command38->click(); }

    // Checks that the run made one document and not two, then hands it over. The tests finish with
    // it before the next SetUp clears the recorder.
    const PrintedDocument& doc()
    {
        EXPECT_EQ(Printer::recorder().count(), 1);
        return Printer::recorder().last();
    }

    // One text per row in the order of writing, with the fields joined by bars. CONCAT_WS leaves
    // out NULL fields, so a row inserted with only a print number and a project reads "1|230".
    static QStringList auditoria()
    {
        return proy::columna("SELECT CONCAT_WS('|', cod_imp, Usuario, Fecha_Contrato, Cod_Proyecto, Cod_Iten, Cod_Ord, "
                             "Tipo_Impresion) FROM auditoria_control_impresion_contratos ORDER BY Cod_Mov");
    }
    // A date never stored comes back as "<NULL>", which the tests use to prove that a refused run
    // wrote nothing.
    static QString fechaContrato()
    {
        return proy::columna("SELECT Fecha_Contrato FROM proyectos WHERE Cod_Proyecto = 230").value(0);
    }

    Control_De_Proyectos* f_ = nullptr;
};

// Items of a page printed at a tab column, in printing order.
QStringList enColumna(const PrintedPage& p, int columna)
{
    QStringList out;
    for (const PrintItem& i : p.items)
        if (i.kind == PrintItem::Text && i.column == columna) out << i.text;
    return out;
}

// Names repeat and keep their printing order, so tests can ask both for the position of a picture
// and for how often it occurs.
QStringList pinturas(const PrintedPage& p)
{
    QStringList out;
    for (const PrintItem& i : p.items)
        if (i.kind == PrintItem::Picture) out << i.text;
    return out;
}

const PrintItem* pintura(const PrintedPage& p, const QString& nombre, int n = 0)
{
    // Counts down only on pictures with the right name, because the decrement stands last in the
    // condition. With n = 1 the first match lowers it to 0 and is passed over, and the second is
    // returned. The pointer leads into the page, which must outlive it.
    for (const PrintItem& i : p.items)
        if (i.kind == PrintItem::Picture && i.text == nombre && n-- == 0) return &i;
    return nullptr;
}

// ---------------------------------------------------------------- the run

TEST_F(Contrato, ChecksInTheirOrder)
{
    const QString parcelas = "EL VALOR DE LAS PARCELAS NO ES VALIDO";
    // An empty message means that the run is expected to print. Otherwise critico tells which kind
    // of box comes: the critical one titled MARVO S.A., or the plain one with the program's title.
    struct Caso {
        const char* nombre;
        qint64 desvio;          // plan sum minus total
        bool sinPlan;
        bool portada, clausulas;
        const char* fecha;
        QString mensaje;        // empty: the run prints
        bool critico;
    };
    // With a total of 1500000, a plan of 1500001 or 1499999 passes and 1500002 is refused. The
    // fourth case breaks two rules at once and expects only the message about the instalments,
    // which fixes that the amounts are checked before the ticks.
    const Caso casos[] = {
        {"plus one passes", 1, false, true, false, "15/03/2024", "", false},
        {"minus one passes", -1, false, true, false, "15/03/2024", "", false},
        {"plus two", 2, false, true, false, "15/03/2024", parcelas, false},
        {"plus two before nothing ticked", 2, false, false, false, "15/03/2024", parcelas, false},
        {"nothing ticked", 0, false, false, false, "15/03/2024", "POR FAVOR SELECCIONE, ALGO PARA IMPRIMIR", true},
        {"no plan, nothing to pay", 0, true, true, true, "15/03/2024", "POR FAVOR CARGUE UNA FORMA DE PAGO", true},
        {"invalid date", 0, false, true, true, "31/02/2024", "POR FAVOR INFORME UNA FECHA VALIDA", true},
        {"empty date", 0, false, true, true, "", "POR FAVOR INFORME UNA FECHA VALIDA", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        proy::limpiar("TODOS");
        // Called by hand so that each case has its own customer, an empty audit and an empty
        // recorder, as if it were a test of its own.
        SetUp();
        // Without a plan the project has nothing enabled, so the amounts agree (0 = 0).
        montar({{.orden = "A1", .habilitado = c.sinPlan ? "1" : "0", .valor = "1500000"}},
               c.sinPlan ? std::nullopt : std::optional<qint64>(c.desvio));
        imprimir(c.portada, c.clausulas, c.fecha);
        EXPECT_EQ(f_->Label49->Caption(), c.sinPlan ? "0" : "1.500.000");
        if (!c.mensaje.isEmpty()) Boxes::expect(c.mensaje);
        correr();
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(Printer::recorder().count(), 1);
            // The run stores the typed date, and the single enabled ambiente gives one audit row.
            EXPECT_EQ(fechaContrato(), "2024-03-15");
            EXPECT_EQ(auditoria().size(), 1);
        } else {
            ASSERT_EQ(Boxes::seen().size(), 1);
            EXPECT_EQ(Boxes::seen()[0].title, c.critico ? "MARVO S.A." : rt::appTitle());
            // Masked with vbCritical, so the other button bits of the box do not matter.
            EXPECT_EQ(Boxes::seen()[0].buttons & rt::vbCritical, c.critico ? rt::vbCritical : 0);
            EXPECT_EQ(Printer::recorder().count(), 0);
            // The refusal comes before the printer dialog, not only before the pages.
            EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
            EXPECT_EQ(fechaContrato(), "<NULL>") << "nothing written";
            EXPECT_TRUE(auditoria().isEmpty());
        }
        testsupport::resetProgram();
        Boxes::reset();
    }
}

TEST_F(Contrato, CancelledPrinterKeepsTheDateAndWritesNoAudit)
{
    montar({{.orden = "A1"}, {.orden = "B1"}});
    // Day and month are both below 13 on purpose: read the wrong way round, 05/11 would be stored
    // as 11 May and not as 5 November.
    imprimir(true, true, "05/11/2024");
    Printer::cancelDialogs(true);
    Boxes::expect("LA IMPRESION SE CANCELO");
    correr();
    EXPECT_EQ(Boxes::seen()[0].title, rt::appTitle());
    EXPECT_EQ(Printer::recorder().dialogsShown(), 1);
    EXPECT_EQ(Printer::recorder().count(), 0);
    // The date is stored before the printer dialog and survives its cancellation, while the audit
    // is written only after a printer was chosen.
    EXPECT_EQ(fechaContrato(), "2024-11-05");
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(f_->Frame28->Visible()) << "the frame stays open";
}

// A run of a new date whose audit was left pending (the date stored by an answered COMMIT,
// the audit's answer lost while the server cannot be reached, CANCELAR): the same IMPRIMIR
// again tells the run's fate by its name, stores the date and the audit once and prints
// the contract once.
TEST_F(Contrato, ARunWhoseAuditWasLeftPendingIsStoredOnceAndPrintedOnce)
{
    namespace fp = rt::db::failpoint;
    montar({{.orden = "A1"}, {.orden = "B1"}});
    // Brings each pass to the same start. The form is unloaded first because imprimir opens it
    // anew, and the stored date is set to another day so that the run has a real change to write.
    const auto deNuevo = [this] {
        if (Control_De_Proyectos::isLoaded()) Control_De_Proyectos::get()->Unload();
        testsupport::truncate({"auditoria_control_impresion_contratos"});
        testsupport::exec("UPDATE proyectos SET Fecha_Contrato = '2024-01-10' WHERE Cod_Proyecto = 230");
        Printer::recorder().clear();
        imprimir(true, true);
    };
    // The run's statements: the date's transaction, then the audit's; its second COMMIT.
    deNuevo();
    // A first run is made only to record the statements it sends. The position of the audit's
    // COMMIT is taken from it instead of being a fixed number, so added statements do not break
    // the test; a third COMMIT does.
    fp::arm(fp::Mode::Count);
    correr();
    fp::disarm();
    const QStringList enviadas = fp::statements();
    ASSERT_EQ(enviadas.filter(QRegularExpression("^COMMIT")).size(), 2);
    // Ends as the position of the last COMMIT, counted from 1, because every match overwrites the
    // one before.
    int commitAuditoria = 0;
    for (int i = 0; i < enviadas.size(); ++i)
        if (enviadas[i].startsWith("COMMIT")) commitAuditoria = i + 1;

    const QString nombre = "CONTRATO DEL 15/03/2024 DEL PROYECTO 230";
    // Both outcomes of a lost answer are played: the server had stored the audit, giving two rows
    // for two ambientes, or it had not, giving none.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "left pending, stored" : "left pending, not stored");
        deNuevo();
        testsupport::leavePending(stored, [this] { correr(); }, nombre, commitAuditoria);
        // The server has to answer again before the tables can be read.
        testsupport::reachable();
        EXPECT_EQ(fechaContrato(), "2024-03-15");
        EXPECT_EQ(auditoria().size(), stored ? 2 : 0);
        // The date is already stored, but nothing is printed while the fate of the audit is
        // unknown.
        EXPECT_EQ(Printer::recorder().count(), 0);

        Boxes::expect(stored ? rt::db::pendingStoredMessage(nombre) : rt::db::pendingNotStoredMessage(nombre));
        correr();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        // The same rows are expected in both passes. Where the audit had been stored, writing it
        // again would show as further rows; where it had not, leaving it out would show as none.
        EXPECT_EQ(auditoria(), (QStringList{"1|ANA|2024-03-15|230|1|" + proy::columna("SELECT Cod_Ord FROM proyectos_itens "
                                                                                       "WHERE Cod_Iten = 1").value(0) + "|2",
                                            "1|ANA|2024-03-15|230|2|" + proy::columna("SELECT Cod_Ord FROM proyectos_itens "
                                                                                       "WHERE Cod_Iten = 2").value(0) + "|2"}));
        EXPECT_EQ(fechaContrato(), "2024-03-15");
        EXPECT_EQ(Printer::recorder().count(), 1);
        // Drops what is remembered of the pending run so that the second pass begins without it.
        testsupport::forgetPending();
    }
}

TEST_F(Contrato, AuditOfASecondPrintAndWhatEachChoicePrints)
{
    // tipo is the kind of print kept in the audit: "2" for both parts, "1" for the clauses alone
    // and "0" for the front page alone. The pages follow from it: one front page, three clause
    // pages, or four together.
    struct Caso {
        bool portada, clausulas;
        const char* tipo;
        int paginas;
        const char* primera;  // first picture of the document
    };
    const Caso casos[] = {{true, true, "2", 4, "Image3"}, {false, true, "1", 3, "Image17"}, {true, false, "0", 1, "Image3"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        proy::limpiar("TODOS");
        SetUp();
        // B1 is disabled, so item 2 gets no audit row, and the codes read below are those of items
        // 1, 3 and 4.
        montar({{.orden = "A1"}, {.orden = "B1", .habilitado = "1"}, {.orden = "C1"}, {.orden = "D1"}});
        // A first print of the project, and one of another project.
        testsupport::exec("INSERT INTO auditoria_control_impresion_contratos (cod_imp, Cod_Proyecto) VALUES (1, 230), "
                          "(7, 99)");
        imprimir(c.portada, c.clausulas);
        correr();
        EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
        const QStringList filas = auditoria();
        const QStringList ords = proy::columna("SELECT Cod_Ord FROM proyectos_itens WHERE Cod_Iten IN (1, 3, 4) "
                                               "ORDER BY Cod_Iten");
        ASSERT_EQ(ords.size(), 3);
        const QString t = QString::fromLatin1(c.tipo);
        // The first two rows are the ones inserted above. The new number is 2, one more than the
        // last print of project 230; the 7 of project 99 does not count.
        EXPECT_EQ(filas.mid(2), (QStringList{"2|ANA|2024-03-15|230|1|" + ords[0] + "|" + t,
                                             "2|ANA|2024-03-15|230|3|" + ords[1] + "|" + t,
                                             "2|ANA|2024-03-15|230|4|" + ords[2] + "|" + t}));
        // The rows of one run share a single print time, so they can be recognised as belonging
        // together.
        EXPECT_EQ(proy::columna("SELECT COUNT(DISTINCT Fecha_Impresion) FROM auditoria_control_impresion_contratos "
                                "WHERE cod_imp = 2"),
                  QStringList{"1"});
        const PrintedDocument& d = doc();
        ASSERT_EQ(d.pageCount(), c.paginas);
        EXPECT_EQ(pinturas(d.pages[0]).value(0), c.primera) << "no empty page before the first";
        testsupport::resetProgram();
    }
}

TEST_F(Contrato, MissingCustomerOrVersionStopsBeforeAnyPage)
{
    for (bool sinCliente : {true, false}) {
        SCOPED_TRACE(sinCliente ? "customer" : "version");
        proy::limpiar("TODOS");
        SetUp();
        montar({{.orden = "A1"}, {.orden = "B1"}}, 0, sinCliente ? "77" : "15");
        imprimir(true, true);
        if (!sinCliente)
            testsupport::exec("DELETE FROM proyectos_itens WHERE Cod_Ord = ?", {f_->MSHFlexGrid2->TextMatrix(2, 0)});
        Boxes::expect(sinCliente ? "EL CLIENTE NO EXISTE" : "NO SE ENCONTRO EL PROYECTO");
        correr();
        EXPECT_EQ(Boxes::seen()[0].title, sinCliente ? "MARVO S.A." : rt::appTitle());
        // Both refusals come before the printer dialog, and no audit is written.
        EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
        EXPECT_EQ(Printer::recorder().count(), 0);
        EXPECT_FALSE(Printer::get().isOpen());
        EXPECT_TRUE(auditoria().isEmpty());
        testsupport::resetProgram();
    }
    // The clause pages alone need no customer row: the page shows no tax numbers line.
    proy::limpiar("TODOS");
    SetUp();
    montar({{.orden = "A1"}}, 0, "77");
    // Only the clauses are ticked. Customer 77 does not stop this run, since the front page with
    // the customer block is not printed.
    imprimir(false, true);
    correr();
    EXPECT_EQ(f_->Text13->Text(), "");
    const PrintedPage& p3 = doc().pages.value(2);
    EXPECT_TRUE(enColumna(p3, 54).isEmpty());
    EXPECT_TRUE(enColumna(p3, 162).isEmpty());
}

// ---------------------------------------------------------------- page header

TEST_F(Contrato, HeaderOnEveryPage)
{
    montar({{.orden = "A1", .tipo = "2"}});
    imprimir(true, true);
    correr();
    const PrintedDocument& d = doc();
    ASSERT_EQ(d.pageCount(), 4);
    const char* plantillas[] = {"Image3", "Image17", "Image18", "Image19"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const PrintedPage& p = d.pages[i];
        // Type "2" is the brand MARVO, whose logo is the same picture as the company's. The second
        // Image1 is therefore the brand, and the position checked below is its own.
        EXPECT_EQ(pinturas(p).mid(0, 3), (QStringList{plantillas[i], "Image1", "Image1"})) << "MARVO: the logo twice";
        const PrintItem* t = pintura(p, plantillas[i]);
        ASSERT_TRUE(t);
        EXPECT_EQ(QRect(t->x, t->y, t->width, t->height), QRect(1000, 1000, 10000, 14559));
        const PrintItem* marca = pintura(p, "Image1", 1);
        ASSERT_TRUE(marca);
        EXPECT_EQ(QRect(marca->x, marca->y, marca->width, marca->height), QRect(8800, 1250, 1800, 900));
        EXPECT_EQ(p.find("MARVO S.A.")->column, 73);
        EXPECT_EQ(p.find("RUC: 80012345-6")->column, 70);
        EXPECT_EQ(p.find("AVDA. IRRAZABAL 1234")->column, 56);
        EXPECT_EQ(p.find("BARRIO CENTRO - ENCARNACION")->column, 59);
        EXPECT_EQ(p.find("TEL.: (071) 205 000 - 0985 123 456")->column, 58);
        // Customer 15 and project 230 written together without a separator.
        const PrintItem* ref = p.find("15230");
        ASSERT_TRUE(ref) << "customer code and project number joined";
        EXPECT_EQ(ref->column, 125);
        EXPECT_TRUE(ref->bold);
        EXPECT_EQ(p.find("MARVO S.A.")->y, 1300);
        EXPECT_GT(p.find("RUC: 80012345-6")->y, p.find("MARVO S.A.")->y);
        EXPECT_EQ(p.find("MARVO S.A.")->fontName, "ARIAL");
    }
}

// ---------------------------------------------------------------- front page

TEST_F(Contrato, CustomerBlock)
{
    struct Caso {
        const char* ci;
        const char* nacimiento;
        const char* ciImpreso;
        const char* nacimientoImpreso;
    };
    // In the first case CI and Ruc are the same number and no CI is expected; in the second 1234
    // differs from the Ruc and is printed. The birth date 2000-01-01 is expected to leave its
    // place empty.
    const Caso casos[] = {{"4567890", "1980-03-15", nullptr, "15/03/1980"},
                          {"1234", "2000-01-01", "1234", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ci);
        proy::limpiar("TODOS");
        SetUp();
        testsupport::exec("UPDATE Clientes SET CI = ?, Nascimiento = ? WHERE Cod_Cliente = 15", {c.ci, c.nacimiento});
        montar({{.orden = "A1"}});
        imprimir(true, false);
        correr();
        const PrintedPage& p = doc().pages[0];
        EXPECT_EQ(enColumna(p, 62).value(0), c.ciImpreso ? c.ciImpreso : "ENCARNACION") << "CI, or the town below it";
        // Ruc and Ruc_Id, here with spaces round the dash; the last clause page prints the same
        // pair as "4567890-3".
        EXPECT_EQ(p.find("4567890 - 3")->column, 17);
        if (c.nacimientoImpreso)
            EXPECT_EQ(p.find(c.nacimientoImpreso)->column, 130);
        else
            EXPECT_FALSE(p.findContaining("2000"));
        // Column 17 carries the left side of the block from top to bottom. The last "1" is no
        // longer the customer's: it is the number of the first ambiente row.
        EXPECT_EQ(enColumna(p, 17).mid(0, 9),
                  (QStringList{"LUIS DISEÑO", "15 - SRA. BENITEZ", "4567890 - 3", "CALLE LOS LAPACHOS 450",
                               "SAN ISIDRO", "0985111222", "RUTA 6 KM 3", "CAMBYRETA", "1"}));
        EXPECT_EQ(p.find("QUELMA")->column, 81);
        EXPECT_EQ(p.find("15/03/2024")->column, 130);
        EXPECT_EQ(p.find("NORMAL")->column, 130);
        EXPECT_EQ(p.find("EN DIAS UTILES CONFORME AMBIENTES")->column, 105);
        EXPECT_EQ(p.find("INGENIERO")->column, 62);
        EXPECT_EQ(p.find("C@B.COM")->column, 105);
        EXPECT_EQ(p.find("ITAPUA")->column, 105);
        // The row at 5140 follows an end of line and lands on its own position.
        EXPECT_EQ(p.find("SAN ISIDRO")->y, 5140);
        testsupport::resetProgram();
    }
}

TEST_F(Contrato, AmbienteRowsNumberedByGridRowAndTheTotal)
{
    // B1 is disabled and lies between two printed rows, so the test can tell numbering by grid
    // line from numbering by printed row, and its 700000 from the total of 1500000.
    montar({{.orden = "A1", .tipo = "1", .valor = "500000", .cant = "3"},
            {.orden = "B1", .tipo = "3", .habilitado = "1", .valor = "700000"},
            {.orden = "C1", .tipo = "2", .valor = "1000000", .cant = "12"}});
    imprimir(true, false);
    correr();
    const PrintedPage& p = doc().pages[0];
    EXPECT_EQ(enColumna(p, 30), (QStringList{"A1-AMB A1", "C1-AMB C1"}));
    const PrintItem* a = p.find("A1-AMB A1");
    const PrintItem* c = p.find("C1-AMB C1");
    // Numbered by grid row: 1 and 3 (row 2 is not enabled).
    QStringList numeros;
    // Column 17 also holds texts of the customer block, so only items at the height of the two
    // ambiente rows are taken.
    for (const PrintItem& i : p.items)
        if (i.column == 17 && (i.y == a->y || i.y == c->y)) numeros << i.text;
    EXPECT_EQ(numeros, (QStringList{"1", "3"}));
    // One digit starts at column 24 and two digits at 23, which keeps the quantities aligned on
    // the right.
    EXPECT_EQ(p.find("3")->column, 24);
    EXPECT_EQ(p.find("12")->column, 23);
    EXPECT_EQ(enColumna(p, 72), (QStringList{"DORVEL", "MARVO"}));
    EXPECT_EQ(enColumna(p, 104), (QStringList{"LINEA MODERNA", "LINEA MODERNA"}));
    EXPECT_EQ(enColumna(p, 132), (QStringList{"45", "45"}));
    EXPECT_EQ(enColumna(p, 140), (QStringList{"500.000", "1.000.000"}));
    EXPECT_EQ(c->y - a->y, 250);
    // Strips behind the two rows, the total box and the head of the details.
    EXPECT_EQ(pintura(p, "Image9", 0)->y, 7235);
    // Each row moves the next strip down by 250: 7235, 7485, and then the total box at 7735. The
    // head of the details follows 300 lower, at 8035.
    EXPECT_EQ(pintura(p, "Image9", 1)->y, 7485);
    EXPECT_EQ(pintura(p, "Image10", 0)->y, 7735);
    EXPECT_EQ(pintura(p, "Image11", 0)->y, 8035);
    EXPECT_EQ(pintura(p, "Image5", 0)->x, 8750) << "the brand of the first enabled ambiente";
    const PrintItem* total = p.find("G$  1.500.000");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->column, 127);
    EXPECT_TRUE(total->bold);
}

TEST_F(Contrato, TotalColumnByItsLength)
{
    struct Caso {
        const char* valor;
        const char* texto;
        int columna;
    };
    // The total moves left once it has eleven characters: "12.500.000" has ten and stays at 127,
    // "112.500.000" has eleven and starts at 124.
    const Caso casos[] = {{"1500000", "1.500.000", 127}, {"12500000", "12.500.000", 127}, {"112500000", "112.500.000", 124}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        proy::limpiar("TODOS");
        SetUp();
        montar({{.orden = "A1", .valor = c.valor}});
        imprimir(true, false);
        correr();
        const PrintedPage& p = doc().pages[0];
        const PrintItem* t = p.find(QStringLiteral("G$  ") + c.texto);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->column, c.columna);
        testsupport::resetProgram();
    }
}

TEST_F(Contrato, EighteenAmbientesContinueOnASecondSheet)
{
    // 17 is the largest number of rows that still leaves the details on the first sheet, and 18
    // the first that sends them to the second.
    for (int n : {17, 18}) {
        SCOPED_TRACE(n);
        proy::limpiar("TODOS");
        SetUp();
        std::vector<Amb> ambs;
        // Padded to two digits, A01 to A18, so that the codes sort in the order they were made.
        for (int i = 1; i <= n; ++i) ambs.push_back({.orden = QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'))});
        montar(ambs);
        imprimir(true, false);
        correr();
        const PrintedDocument& d = doc();
        const PrintedPage& p1 = d.pages[0];
        EXPECT_EQ(pinturas(p1).count("Image9"), n);
        // For 17 rows this is 7235 + 4250 + 300 = 11785, for 18 rows 12035.
        EXPECT_EQ(pintura(p1, "Image11")->y, 7235 + 250 * n + 300) << "the head strip stays on the first sheet";
        if (n == 17) {
            ASSERT_TRUE(pintura(p1, "Image12"));
            EXPECT_EQ(pintura(p1, "Image12")->y, 7235 + 250 * 17 + 300 + 250) << "the details follow on the first sheet";
        } else {
            ASSERT_EQ(d.pageCount(), 2);
            const PrintedPage& p2 = d.pages[1];
            EXPECT_EQ(pinturas(p2).value(0), "Image3") << "the second sheet has its header";
            EXPECT_TRUE(p2.find("15230"));
            // The details start at 2250 on the new sheet, under its header, and all 18 follow
            // there.
            EXPECT_EQ(pintura(p2, "Image12")->y, 2250);
            EXPECT_EQ(pinturas(p2).count("Image12"), 18);
            EXPECT_TRUE(p2.find("MARVO S.A."));
            EXPECT_FALSE(pintura(p1, "Image12"));
        }
        testsupport::resetProgram();
    }
}

TEST_F(Contrato, LongDetailsGoOnNewSheetsWithTheirHeader)
{
    // 30 enabled ambientes with tall detail rows and long observations run over two sheets
    // after the first; nothing is printed past the printable bottom.
    std::vector<Amb> ambs;
    // A text of 40 characters exceeds the 24 of one detail line, and 150 exceed the 100 of one
    // observation line, so every row takes its tall form.
    for (int i = 1; i <= 30; ++i)
        ambs.push_back({.orden = QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), .cuerpo = QString(40, 'C'),
                        .obs = QString(150, 'O')});
    montar(ambs);
    imprimir(true, false);
    correr();
    const PrintedDocument& d = doc();
    ASSERT_GE(d.pageCount(), 3);
    const int fondo = Printer::get().ScaleHeight();
    int detalles = 0, observaciones = 0;
    for (int i = 0; i < d.pageCount(); ++i) {
        SCOPED_TRACE(i);
        const PrintedPage& p = d.pages[i];
        EXPECT_EQ(pinturas(p).value(0), "Image3");
        EXPECT_TRUE(p.find("15230"));
        for (const PrintItem& it : p.items) {
            // The template is the frame behind the whole sheet and not a row of the contract, so
            // the limit does not apply to it.
            if (it.text == "Image3") continue;
            EXPECT_LE(it.y + it.height, fondo) << it.text.toStdString();
        }
        detalles += pinturas(p).count("Image12");
        observaciones += pinturas(p).count("Image14");
    }
    // Summed over the sheets, each ambiente has one detail and one observation: a page change
    // neither loses a row nor repeats it.
    EXPECT_EQ(detalles, 30);
    EXPECT_EQ(observaciones, 30);
    const PrintedPage& ultima = d.pages.last();
    // The signatures stand only at the end, so the last sheet has to carry them. The strip Image15
    // may still be on the sheet before.
    EXPECT_EQ(enColumna(ultima, 40), QStringList{"MARVO S.A."});
    EXPECT_TRUE(ultima.find("15 - CARLOS BENITEZ"));
    EXPECT_TRUE(pintura(ultima, "Image15") || pintura(d.pages[d.pageCount() - 2], "Image15"));
}

TEST_F(Contrato, DetailRowsShortAndTall)
{
    // A1 has exactly 24 characters and stays short. C1 has 25, one too many, and becomes tall. B1
    // has 52: 24 on the first line, 24 on the second, and the last four, "mnop", are dropped.
    montar({{.orden = "A1", .cuerpo = QString(24, 'X')},
            {.orden = "B1", .cuerpo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnop"},
            {.orden = "C1", .cuerpo = QString(24, 'W') + "V"}});
    imprimir(true, false);
    correr();
    const PrintedPage& p = doc().pages[0];
    const PrintItem* corto = pintura(p, "Image12", 0);
    const PrintItem* alto = pintura(p, "Image12", 1);
    ASSERT_TRUE(corto && alto);
    EXPECT_EQ(corto->height, 275);
    EXPECT_EQ(alto->height, 375);
    // Rows advance by 250 although the strip of a short one is 275 high, so each strip reaches
    // slightly under the next.
    EXPECT_EQ(alto->y - corto->y, 250);
    // Characters 25 to 48 on the second line, beyond 48 nothing; each part is then cut,
    // visibly, where it would reach the next slot (column 68).
    const QStringList cortes = {QString(24, 'X'), "ABCDEFGHIJKLMNOPQRSTUVWX", "YZ0123456789abcdefghijkl",
                                QString(24, 'W'), "V"};
    const QStringList impresos = enColumna(p, 31).mid(0, 5);
    ASSERT_EQ(impresos.size(), 5);
    // Set to the font the detail texts are printed in before asking where column 68 begins, the
    // place where the next slot starts.
    Printer& pr = Printer::get();
    pr.setFontName("ARIAL");
    pr.setFontSize(6);
    const int siguiente = pr.columnX(68);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // A part is either printed whole or ends in an ellipsis with the rest being the start of
        // the expected text. Which parts are cut depends on the measured widths, so only the 24 W
        // are required to be cut.
        if (impresos[k] != cortes[k]) {
            EXPECT_TRUE(impresos[k].endsWith(QChar(0x2026))) << impresos[k].toStdString();
            EXPECT_TRUE(cortes[k].startsWith(impresos[k].chopped(1))) << impresos[k].toStdString();
        }
        const PrintItem* it = p.find(impresos[k]);
        ASSERT_TRUE(it);
        EXPECT_LT(it->x + it->width, siguiente);
    }
    EXPECT_NE(impresos[3], cortes[3]) << "24 W are wider than their slot";
    EXPECT_EQ(impresos[4], "V");
    EXPECT_EQ(pintura(p, "Image12", 2)->height, 375) << "25 characters make a tall row";
    const PrintItem* segunda = p.find(impresos[2]);
    EXPECT_GT(segunda->y, p.find(impresos[1])->y);
    EXPECT_EQ(p.find(impresos[1])->fontSize, 6);
    EXPECT_EQ(enColumna(p, 68).mid(0, 2), (QStringList{"VIDRIO", "VIDRIO"}));
    EXPECT_EQ(enColumna(p, 102).value(0), "ALUMINIO");
    EXPECT_EQ(enColumna(p, 136).value(0), "ZOCALO");
    EXPECT_EQ(enColumna(p, 174).value(0), "BISAGRAS");
}

TEST_F(Contrato, ObservationsShortAndTall)
{
    // The two texts lie on either side of the limit of 100 characters. Their last letters, Z and
    // Y, show where each one ends up.
    const QString cien = QString(99, 'a') + "Z";
    const QString cientoUno = QString(100, 'b') + "Y";
    montar({{.orden = "A1", .obs = cien}, {.orden = "B1", .obs = cientoUno}, {.orden = "C1", .habilitado = "1", .obs = "NO"}});
    imprimir(true, false);
    correr();
    const PrintedPage& p = doc().pages[0];
    ASSERT_TRUE(pintura(p, "Image13"));
    const PrintItem* corta = p.find(cien);
    ASSERT_TRUE(corta);
    EXPECT_EQ(corta->column, 24);
    EXPECT_EQ(corta->fontSize, 8);
    EXPECT_EQ(pintura(p, "Image14", 0)->height, 275);
    // At 101 characters the whole observation changes form: smaller print, column 31 and a second
    // line that holds just the "Y".
    const PrintItem* larga = p.find(QString(100, 'b'));
    ASSERT_TRUE(larga);
    EXPECT_EQ(larga->column, 31);
    EXPECT_EQ(larga->fontSize, 6);
    const PrintItem* resto = p.find("Y");
    ASSERT_TRUE(resto);
    EXPECT_EQ(resto->column, 31);
    EXPECT_GT(resto->y, larga->y);
    EXPECT_EQ(pintura(p, "Image14", 1)->height, 375);
    EXPECT_FALSE(p.find("NO")) << "a disabled ambiente's observation";
    EXPECT_FALSE(pintura(p, "Image14", 2));
    // Only disabled ambientes carry observations: no observations block.
    testsupport::resetProgram();
    // A second project in the same test. SetUp clears the recorder as well, otherwise doc would
    // find two documents.
    proy::limpiar("TODOS");
    SetUp();
    montar({{.orden = "A1"}, {.orden = "B1", .habilitado = "1", .obs = "SOLO ESTA"}});
    imprimir(true, false);
    correr();
    const PrintedPage& q = doc().pages[0];
    EXPECT_FALSE(pintura(q, "Image13"));
    // One detail row of 250 and a gap of 100, and then the next strip directly, with no space kept
    // for observations.
    EXPECT_EQ(pintura(q, "Image15")->y, pintura(q, "Image12")->y + 250 + 100);
}

TEST_F(Contrato, PaymentsAndSignatures)
{
    montar({{.orden = "A1", .valor = "1000000"}});
    // Removes the plan montar made, so that the one with an entry and three instalments is the
    // only plan. Its four amounts add up to the total of 1000000; otherwise the run would stop at
    // the check of the instalments.
    testsupport::exec("DELETE FROM proyectos_forma_pago");
    proy::plan(230, 1, "20", 3,
               {{0, "20,000%", "200000"}, {1, "26,667%", "266667"}, {2, "26,667%", "266667"}, {3, "26,666%", "266666"}});
    testsupport::exec("UPDATE Clientes SET Nombre = 'JUAN' WHERE Cod_Cliente = 15");
    imprimir(true, false);
    correr();
    const PrintedPage& p = doc().pages[0];
    const PrintItem* caja = p.find("G$  1.000.000");
    ASSERT_TRUE(caja);
    // One entry and three instalments.
    EXPECT_TRUE(p.find("1 + 3"));
    EXPECT_EQ(p.find("1 + 3")->column, 106);
    // Payments two per line: 1 and 2, then 3 and 4.
    EXPECT_EQ(enColumna(p, 20), (QStringList{"1", "3"}));
    // With two payments per line, the odd ones stand on the left and the even ones on the right,
    // so four payments need two strips. The dates at column 36 are those of payments 1 and 3.
    EXPECT_EQ(enColumna(p, 90), (QStringList{"2", "4"}));
    EXPECT_EQ(enColumna(p, 63), (QStringList{"200.000", "266.667"}));
    EXPECT_EQ(enColumna(p, 133), (QStringList{"266.667", "266.666"}));
    EXPECT_EQ(enColumna(p, 36), (QStringList{"10/04/2024", "10/06/2024"}));
    EXPECT_EQ(pinturas(p).count("Image16"), 2);
    // Signatures.
    const QString raya(45, '_');
    EXPECT_EQ(enColumna(p, 23), QStringList{raya});
    EXPECT_EQ(enColumna(p, 92), QStringList{raya});
    // Set at 14500, the line lands one line lower: the statement before ended further right.
    EXPECT_EQ(p.find(raya)->y, 14500 + p.find(raya)->height);
    EXPECT_EQ(enColumna(p, 40), QStringList{"MARVO S.A."});
    EXPECT_EQ(p.find("15 - JUAN")->column, 109);
}

TEST_F(Contrato, SignatureAndClauseNamesByLength)
{
    using proyectos::contrato::firmaClausulas;
    using proyectos::contrato::firmaPortada;
    // largo is the length of the name. For the clause page and for the front page there follow the
    // column where the signature starts and the number of letters of the name that are kept.
    struct Caso {
        int largo;
        int colClausula;
        int corteClausula;
        int colPortada;
        int cortePortada;
    };
    // Longer names start further left. The clause page keeps up to 30 letters. The front page
    // prints 18 and 19 letters cut to 15 but 24 and 29 whole, and also stops at 30, so the steps
    // of the two pages have to be read separately.
    const Caso casos[] = {{8, 159, 8, 109, 8},    {10, 159, 10, 109, 10}, {14, 157, 14, 105, 14},
                          {18, 154, 18, 105, 15}, {19, 154, 19, 105, 15}, {24, 151, 24, 100, 24},
                          {29, 149, 29, 100, 29}, {35, 149, 30, 100, 30}};
    // All 36 characters differ, so a cut at the wrong place changes the expected text. The last
    // step stores the full alphabet and expects its first 30.
    const QString alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.largo);
        const QString nombre = alfabeto.left(c.largo);
        EXPECT_EQ(firmaClausulas("15", nombre), std::make_pair(c.colClausula, "15 - " + alfabeto.left(c.corteClausula)));
        EXPECT_EQ(firmaPortada("15", nombre), std::make_pair(c.colPortada, "15 - " + alfabeto.left(c.cortePortada)));
    }
    // And through the run for the longest one.
    testsupport::exec("UPDATE Clientes SET Nombre = ? WHERE Cod_Cliente = 15", {alfabeto});
    montar({{.orden = "A1"}});
    imprimir(true, true);
    correr();
    const PrintedDocument& d = doc();
    EXPECT_EQ(d.pages[0].find("15 - " + alfabeto.left(30))->column, 100);
    EXPECT_EQ(d.pages[3].find("15 - " + alfabeto.left(30))->column, 149);
}

// ---------------------------------------------------------------- clause pages

TEST_F(Contrato, WarrantyFollowsTheLineAndTheLogoGridRowOne)
{
    // A null garantia means that no warranty text may appear, and a null logoPortada that the
    // front page has no brand logo.
    struct Caso {
        const char* nombre;
        std::vector<Amb> ambs;
        const char* garantia;
        int columna;
        const char* logoPortada;
        const char* logoClausulas;
    };
    const Caso casos[] = {
        {"DORVEL", {{.orden = "A1", .tipo = "1"}}, " CINCO (5) AÑOS", 76, "Image5", "Image5"},
        {"KORVENSTAL", {{.orden = "A1", .tipo = "3"}}, " UN (1) AÑO", 78, "Image8", "Image8"},
        {"MARVO", {{.orden = "A1", .tipo = "2"}}, " UN (1) AÑO", 78, "Image1", "Image1"},
        {"none enabled", {{.orden = "A1", .tipo = "3", .habilitado = "1"}}, nullptr, 0, nullptr, "Image8"},
        {"row 1 a disabled KORVENSTAL", {{.orden = "A1", .tipo = "3", .habilitado = "1"}, {.orden = "B1", .tipo = "1"}},
         " CINCO (5) AÑOS", 76, "Image5", "Image8"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        proy::limpiar("TODOS");
        SetUp();
        montar(c.ambs);
        imprimir(true, true);
        correr();
        const PrintedDocument& d = doc();
        ASSERT_EQ(d.pageCount(), 4);
        // With no enabled ambiente there is no brand logo, and the third picture is then Image10,
        // the box of the total.
        const QStringList portada = pinturas(d.pages[0]);
        // The brand logo is the third picture when there is one (template, company logo, brand).
        EXPECT_EQ(portada.value(2), c.logoPortada ? c.logoPortada : "Image10") << portada.join(",").toStdString();
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(pinturas(d.pages[i]).value(2), c.logoClausulas);
        const PrintedPage& p3 = d.pages[3];
        if (c.garantia) {
            const PrintItem* g = p3.find(QString::fromUtf8(c.garantia));
            ASSERT_TRUE(g);
            EXPECT_EQ(g->column, c.columna);
            EXPECT_EQ(g->fontSize, 6);
        } else {
            // Without an enabled ambiente there is no line to take the warranty from, and the
            // place stays empty.
            EXPECT_FALSE(p3.findContaining("AÑO"));
        }
        EXPECT_FALSE(d.pages[1].findContaining("AÑO"));
        // Customer and tax numbers on the last clause page only.
        EXPECT_EQ(p3.find("15 - CARLOS BENITEZ")->column, 157);
        EXPECT_EQ(p3.find("80012345-6")->column, 54);
        EXPECT_EQ(p3.find("4567890-3")->column, 162);
        EXPECT_GT(p3.find("80012345-6")->y, p3.find("15 - CARLOS BENITEZ")->y);
        EXPECT_FALSE(d.pages[2].find("15 - CARLOS BENITEZ"));
        testsupport::resetProgram();
    }
}

TEST_F(Contrato, CompanyClausePicturesFromTheSettings)
{
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/contrato";
    QDir().mkpath(dir);
    // Made 200 by 290 so that its size alone tells it from the shipped frames, which are 1000 by
    // 1455.
    QImage propia(200, 290, QImage::Format_RGB32);
    propia.fill(QColor(200, 30, 30));
    ASSERT_TRUE(propia.save(dir + "/clausula2.png"));
    // Clause 2 points to the picture just saved and clause 3 to a file that does not exist, which
    // must fall back to the shipped frame. Each QSettings is a temporary and writes its value when
    // the statement ends.
    QSettings(testsupport::settingsFile(), QSettings::IniFormat).setValue("program/Contrato_Clausula_2",
                                                                          dir + "/clausula2.png");
    QSettings(testsupport::settingsFile(), QSettings::IniFormat).setValue("program/Contrato_Clausula_3",
                                                                          dir + "/no-existe.png");
    montar({{.orden = "A1"}});
    imprimir(false, true);
    correr();
    // The two keys are removed before the first assertion that could leave the test. TearDown does
    // not remove them, and they would change the clause pages of later tests.
    QSettings s(testsupport::settingsFile(), QSettings::IniFormat);
    s.remove("program/Contrato_Clausula_2");
    s.remove("program/Contrato_Clausula_3");
    const PrintedDocument& d = doc();
    ASSERT_EQ(d.pageCount(), 3);
    EXPECT_EQ(pintura(d.pages[1], "Image18")->image.size(), QSize(200, 290)) << "the company's picture";
    EXPECT_EQ(pintura(d.pages[2], "Image19")->image.size(), QSize(1000, 1455)) << "the shipped frame";
    EXPECT_EQ(pintura(d.pages[0], "Image17")->image.size(), QSize(1000, 1455));
}

// ---------------------------------------------------------------- a real document

// The contract read back by a PDF reader: with the customer's, the delivery's and the
// ambientes' texts at their longest cuts in wide capitals, no two words overlap or leave the
// page, and the fixed texts and the figures read whole.
TEST_F(Contrato, ThePdfReadsAsPrintedAtTheLongestCuts)
{
    struct Case {
        const char* name;
        QString w;  // one wide text, cut by each field to its own length
    };
    // The first text has 100 letters, so a cut at 300 returns just those 100 and the observation
    // stays within one line. The second has 12 times 25, that is 300 characters, and fills the
    // long form.
    const QList<Case> cases = {
        {"the widest capitals", QString(100, 'W')},
        {"words of wide capitals", QString("WWWWW MMMMM ").repeated(25)},
    };
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/contrato";
    QDir().mkpath(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        proy::limpiar("TODOS");
        // SetUp or the pass before has already stored customer 15, and this test needs its own row
        // with long fields. CI and Ruc differ here, so the CI is printed as well.
        testsupport::exec("DELETE FROM Clientes WHERE Cod_Cliente = 15");
        testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Ruc_Id, Nombre, Sucursal, Telefono, Direccion, "
                          "Barrio, Ciudad, Nascimiento, Departamento, Profesion, Email) VALUES (15, '4567890123', "
                          "'80099999999', '3', ?, 'QUELMA', '0985111222333', ?, ?, ?, '1980-03-15', ?, ?, ?)",
                          {c.w.left(100), c.w.left(100), c.w.left(60), c.w.left(60), c.w.left(60), c.w.left(60),
                           c.w.left(60)});
        // 500000 by default and 1250000 make the 1.750.000 looked for in the finished document.
        montar({{.orden = "A1", .cuerpo = c.w.left(48), .obs = c.w.left(300)},
                {.orden = "A2", .valor = "1250000", .cuerpo = c.w.left(24), .obs = c.w.left(100)}});
        testsupport::exec("UPDATE proyectos SET Direccion_Entrega = ?, Barrio_Entrega = ?, Ciudad_Entrega = ?, "
                          "Departamento_Entrega = ?, Contacto = ?",
                          {c.w.left(100), c.w.left(60), c.w.left(60), c.w.left(60), c.w.left(60)});
        // Has no condition and changes every item in the table, which after limpiar holds only the
        // two of this project.
        testsupport::exec("UPDATE proyectos_itens SET Puerta = ?, Tirador = ?, Complemento = ?, Accesorios = ?, "
                          "AMBIENTE = ?",
                          {c.w.left(40), c.w.left(40), c.w.left(48), c.w.left(48), c.w.left(60)});
        imprimir(true, true);
        const QString pdf = dir + "/contrato_cortes.pdf";
        const bool impreso = testsupport::printPdf(pdf, [&] { correr(); });
        // printPdf writes a real document, so the recorder is put back at once, before an
        // assertion can end the test.
        Printer::useRecorder(true);
        EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
        ASSERT_TRUE(impreso);
        // The faults found are compared with an empty list, so a failure prints them by name.
        EXPECT_EQ(testsupport::readBackFaults(pdf, {"MARVO S.A.", "RUC: 80012345-6", "QUELMA", "15/03/2024",
                                                    "EN DIAS UTILES CONFORME AMBIENTES", "CINCO (5) AÑOS", "1.250.000",
                                                    "1.750.000"}),
                  QStringList());
    }
}

TEST_F(Contrato, RealPdfRenderedForALook)
{
    // 18 enabled ambientes: the front page runs onto its second sheet, then the clause pages.
    std::vector<Amb> ambs;
    // With 18 rows the details move to a second sheet, which makes five pages with the three
    // clauses. Single items get a second brand, a body of 40 characters and an observation, so
    // that each kind of row can be seen.
    for (int i = 1; i <= 18; ++i)
        ambs.push_back({.orden = QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')),
                        .tipo = i == 2 ? "3" : "1",
                        .cuerpo = i == 3 ? "MDF BLANCO TEXTURADO 18MM CANTOS ABS 2MM" : "MDF BLANCO",
                        .obs = i == 1 ? "COLOR A CONFIRMAR CON EL CLIENTE" : ""});
    montar(ambs);
    imprimir(true, true);
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/contrato";
    QDir().mkpath(dir);
    const QString pdf = dir + "/contrato.pdf";
    // Pictures of an earlier run would satisfy the check for existence below. One more than the
    // five expected is removed, so no sixth page is left lying beside them.
    for (int i = 1; i <= 6; ++i) QFile::remove(dir + QStringLiteral("/contrato-%1.png").arg(i));
    const bool impreso = testsupport::printPdf(pdf, [&] { correr(); });
    Printer::useRecorder(true);
    EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
    ASSERT_TRUE(impreso);
    QProcess text;
    // The dash sends the text to standard output. Both tools have to be installed: waitForFinished
    // returns false if the program cannot start, and the test fails there.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString t = QString::fromUtf8(text.readAllStandardOutput());
    // 9.000.000 is 18 times the default value of 500000, and A01 and A18 are the first and last
    // rows.
    for (const char* want : {"MARVO S.A.", "RUC: 80012345-6", "15230", "QUELMA", "EN DIAS UTILES CONFORME AMBIENTES",
                             "A01-AMB A01", "A18-AMB A18", "9.000.000", "COLOR A CONFIRMAR", "CINCO (5) AÑOS",
                             "15 - CARLOS BENITEZ"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want;
    // pdftotext ends each page with a form feed, so the count is the number of pages.
    EXPECT_EQ(t.count("\f"), 5) << "two sheets of the front page and three clause pages";
    QProcess png;
    png.start("pdftoppm", {"-r", "70", "-png", pdf, dir + "/contrato"});
    ASSERT_TRUE(png.waitForFinished(60000));
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/contrato-%1.png").arg(i))) << i;
}

}  // namespace
