// Finalising a voucher: the one "G" row of the ledger, the finished voucher, and what is
// refused before anything is written or rolled back inside the write.
#include "vale_fixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <functional>
#include <thread>

using namespace valetest;
using testsupport::Boxes;

namespace {
const QString kIncompleto = "POR FAVOR COMPLETE TODOS OS CAMPOS";
}

// Follows one finalisation from the typed invoice to the ledger row, the voucher row and the list.
// The authorised and filled amounts differ on purpose: had both been equal, a ledger row built
// from the wrong one would still pass.
TEST_F(ValeTest, FinalisingWritesOnePayableExpenseAndFinishesTheVoucher)
{
    Vale v;
    v.valor = "2000000";  // the authorised amount; the ledger takes the amount filled
    const qint64 vale = crearVale(v);
    Vehiculos_Vale_Combustibles* f = abrir();
    prepararFinalizar(f, vale, "07/03/2024", "001-001-0004567", "1234567", "250,5");
    EXPECT_EQ(f->Text7->Text(), "1.234.567");
    // 1234567 / 250.5 = 4928.41, shown as a whole price with a thousands point.
    EXPECT_EQ(f->Text11->Text(), "4.928");
    f->Command3->press();
    EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
    EXPECT_FALSE(f->Frame3->isVisible());

    // Stops the test unless there is exactly one row, because the next query has no WHERE and fila
    // returns the first row it gets.
    ASSERT_EQ(filasG(), 1);
    const QVariantMap g = fila("SELECT * FROM Movimientos");
    const QString texto = QString("VALE COMBUSTIBLE Nº %1, PARA CAMION VOLVO FH").arg(vale);
    const QVariantMap want = {
        {"Serie", "G"},
        {"Fecha", "2024-03-07"},
        {"Venc", "2024-03-07"},
        {"Cod_Cliente", "0"},
        {"Cliente", ""},
        {"Cod_Produto", "0"},
        {"Produto", texto},
        {"Lanz", "1"},  // an empty ledger
        {"Factura_Legal", "001-001-0004567"},
        {"Cantidad", "1"},
        {"Precio_Unitario", "1234567"},  // ordinal 11: the amount filled
        {"Valor", "1234567"},
        {"Usuario", "ANA"},
        {"Sucursal", "QUELMA"},
        {"Clase_Movimiento", "4"},  // ordinal 17
        {"Cod_Cuenta", "0"},
        {"Obs", texto},
        {"Reg_Status", "1"},
        {"Confirmado_Pendiente", "0"},
        {"Ciudad", "LUQUE"},
        {"Valor_Pago", "0"},
        {"Valor_Exenta", "1234567"},  // ordinal 32
        {"Valor_Iva_5", "0"},
        {"Valor_Iva_10", "0"},
        {"Cod_Central_Costo", "1"},
        {"Central_Costo", "ADMINISTRACION"},
        {"Cod_Tipo_Gasto", "10"},
        {"Tipo_Gasto", "COMBUSTIBLE VEHICULOS"},
        {"Fecha_Cobro", "<NULL>"},
        {"Con_Factura", "S"},
        {"Cod_Vehiculo", "1"},
        {"Vehiculo", "CAMION VOLVO FH"},
        {"Moneda", "G$"},
        {"Credito_contado", "1"},
        {"Lanz_Caja", "0"},
        {"Cod_Proveedor", "7"},
        {"Proveedor", "ESTACION SAN JORGE"},
        {"Cod_proyecto", "0"},
        {"Proyecto", ""},
        {"Ruc", "80012345-6"},
        {"Kilometrage", "125000"},
    };
    // Values are compared as texts, and the column name is added to a failure so that one wrong
    // field can be found among the many.
    for (auto it = want.begin(); it != want.end(); ++it)
        EXPECT_EQ(g.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // fila turns NULL into the text "<NULL>", so this asks for a stored hour without fixing its
    // value, which depends on the moment of the run.
    EXPECT_NE(g.value("Hora"), "<NULL>");

    const QVariantMap r = fila("SELECT * FROM control_vale_combustibles WHERE Cod_Vale = ?", {vale});
    EXPECT_EQ(r.value("Estado"), "1");
    EXPECT_EQ(r.value("Lanz"), "1");
    EXPECT_EQ(r.value("Fecha_Abastecido"), "2024-03-07");
    EXPECT_EQ(r.value("Nota_Legal"), "001-001-0004567");
    EXPECT_EQ(r.value("Valor_Abastecido"), "1234567");
    EXPECT_EQ(r.value("Litros"), "250.5");
    EXPECT_EQ(r.value("Precio_Litro"), "4928");
    // Finalising keeps the authorised 2000000 beside the filled 1234567 instead of overwriting it.
    EXPECT_EQ(r.value("Valor_Vale"), "2000000");

    // Finalising has armed the list's timer; it is fired here so that the grid is read after the
    // reload. Row 1 is the first data row and holds the single voucher.
    recargar(f);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 6), "FINALIZADO");
}

// The cases of one finalisation: how the voucher and the screen are prepared, and what
// must be written.
TEST_F(ValeTest, FinalisationCases)
{
    // The two hooks act at different moments: vale changes the row before it is inserted, screen
    // changes the fields after prepararFinalizar has pressed Enter in them. What screen writes is
    // therefore neither reformatted nor used to compute a new price before Command3 is pressed. An
    // empty hook means no change.
    struct Case {
        const char* what;
        std::function<void(Vale&)> vale;
        std::function<void(Vehiculos_Vale_Combustibles*)> screen;  // after the invoice is typed
        QString box;            // the message shown; empty: none
        bool written;
        std::function<void(const QVariantMap& g)> check;  // the "G" row, when written
    };
    const Case cases[] = {
        {"the numbering follows the highest Lanz", nullptr, nullptr, {}, true,
         [](const QVariantMap& g) { EXPECT_EQ(g.value("Lanz"), "42"); }},
        {"no station", [](Vale& v) { v.codSurtidor = ""; v.surtidor = ""; }, nullptr,
         "ERROR, NO ENCONTRAMOS EL PROVEEDOR", false, nullptr},
        {"an unknown station", [](Vale& v) { v.codSurtidor = "99"; }, nullptr, "ERROR, NO ENCONTRAMOS EL PROVEEDOR",
         false, nullptr},
        {"cost centre 2 carries customer and project",
         [](Vale& v) {
             // Type 11 belongs to cost centre 2 in the fixture's catalog, the centre for which
             // customer and project must reach the ledger.
             v.codTipo = "11";
             v.codCliente = "12";
             v.cliente = "MARIA LOPEZ";
             v.codProyecto = "300";
             v.proyecto = "COCINA";
         },
         nullptr, {}, true,
         [](const QVariantMap& g) {
             EXPECT_EQ(g.value("Cod_Cliente"), "12");
             EXPECT_EQ(g.value("Cliente"), "MARIA LOPEZ");
             EXPECT_EQ(g.value("Cod_proyecto"), "300");
             EXPECT_EQ(g.value("Proyecto"), "COCINA");
             EXPECT_EQ(g.value("Cod_Central_Costo"), "2");
             EXPECT_EQ(g.value("Tipo_Gasto"), "COMBUSTIBLE OBRAS");
         }},
        {"another centre writes no customer even with hidden values", nullptr,
         [](Vehiculos_Vale_Combustibles* f) {
             // The voucher keeps type 10, of cost centre 1. These fields are filled directly to
             // show that the ledger goes by the centre and not by whatever text the fields hold.
             f->Text24->setText("12");
             f->Text25->setText("MARIA LOPEZ");
             f->Text23->setText("300");
             f->Text22->setText("COCINA");
         },
         {}, true,
         [](const QVariantMap& g) {
             EXPECT_EQ(g.value("Cod_Cliente"), "0");
             EXPECT_EQ(g.value("Cliente"), "");
             EXPECT_EQ(g.value("Cod_proyecto"), "0");
             EXPECT_EQ(g.value("Proyecto"), "");
         }},
        {"no expense type leaves the cost centre and type unset", [](Vale& v) { v.codTipo = ""; }, nullptr, {}, true,
         [](const QVariantMap& g) {
             // Without a type there is no centre to look up, yet the expense is still written,
             // with codes "0" and empty names.
             EXPECT_EQ(g.value("Cod_Central_Costo"), "0");
             EXPECT_EQ(g.value("Central_Costo"), "");
             EXPECT_EQ(g.value("Cod_Tipo_Gasto"), "0");
             EXPECT_EQ(g.value("Tipo_Gasto"), "");
         }},
        {"litres 0", nullptr, [](auto* f) { f->Text8->setText("0"); }, kIncompleto, false, nullptr},
        {"litres empty", nullptr, [](auto* f) { f->Text8->setText(""); }, kIncompleto, false, nullptr},
        {"litres 1,2,3", nullptr, [](auto* f) { f->Text8->setText("1,2,3"); }, kIncompleto, false, nullptr},
        {"amount with letters", nullptr, [](auto* f) { f->Text7->setText("MIL"); }, kIncompleto, false, nullptr},
        {"amount 0", nullptr, [](auto* f) { f->Text7->setText("0"); }, kIncompleto, false, nullptr},
        {"no invoice number", nullptr, [](auto* f) { f->Text10->setText(""); }, kIncompleto, false, nullptr},
        {"price never computed", nullptr, [](auto* f) { f->Text11->setText(""); }, kIncompleto, false, nullptr},
        {"fill date with missing digits", nullptr, [](auto* f) { f->MaskEdBox1->setText("07/03/202"); }, kIncompleto,
         false, nullptr},
        {"fill date 31/02", nullptr, [](auto* f) { f->MaskEdBox1->setText("31/02/2024"); }, kIncompleto, false,
         nullptr},
        {"voucher date 31/02", [](Vale&) {}, [](auto* f) { f->Text3->setText("31/02/2024"); }, kIncompleto, false,
         nullptr},
        {"litres and amount changed after Enter: the stored price still matches", nullptr,
         [](Vehiculos_Vale_Combustibles* f) {
             // The price was computed as 1000000 / 200 = 5000 and is not computed again here.
             // 300000 / 60 is also 5000, so the three stored values agree.
             f->Text7->setText("300.000");
             f->Text8->setText("60");
         },
         {}, true,
         [](const QVariantMap& g) {
             EXPECT_EQ(g.value("Valor"), "300000");
             const QVariantMap r = fila("SELECT Litros, Precio_Litro, Valor_Abastecido FROM control_vale_combustibles");
             EXPECT_EQ(r.value("Litros"), "60");
             EXPECT_EQ(r.value("Precio_Litro"), "5000");
             EXPECT_EQ(r.value("Valor_Abastecido"), "300000");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty ledger, no vouchers and no numbering, so one case cannot
        // change the number or count of the next. The catalog inserted by SetUp is not touched and
        // serves all cases.
        testsupport::truncate({"control_vale_combustibles", "Movimientos", "numeradores"});
        testsupport::resetProgram();
        // The session is begun again after the reset, in the same order as in SetUp.
        iniciarSesion("TODOS");
        // The case is recognised by the word "numbering" in its name, so renaming it would drop
        // these rows. Neither has serie G: the highest Lanz, 41, is under VM, and the expense must
        // still get 42, which shows that the number runs across series.
        if (std::string(c.what).find("numbering") != std::string::npos)
            testsupport::exec("INSERT INTO Movimientos (Serie, Lanz) VALUES ('VM', 41), ('C_G', 7)");
        Vale v;
        // Calling an empty std::function throws, so each hook is tested before use.
        if (c.vale) c.vale(v);
        const qint64 vale = crearVale(v);
        // Counted after the seeding: 2 in the numbering case and 0 in the others, so a written
        // case must end with 3 or 1 rows.
        const int antes = contar("SELECT COUNT(*) FROM Movimientos");
        Vehiculos_Vale_Combustibles* f = abrir();
        prepararFinalizar(f, vale, "07/03/2024", "4567", "1.000.000", "200");
        if (c.screen) c.screen(f);
        // The box is scripted before the press because it appears while the press is being
        // handled.
        if (!c.box.isEmpty()) Boxes::expect(c.box);
        f->Command3->press();
        EXPECT_EQ(Boxes::pending(), 0);
        // With the pending check above, this proves that the expected box appeared and that no
        // second one followed it.
        EXPECT_EQ(Boxes::seen().size(), c.box.isEmpty() ? 0 : 1) << Boxes::texts().join("; ").toStdString();
        EXPECT_EQ(filasG(), c.written ? 1 : 0);
        // The total is checked besides the G rows, so that a row written under another serie would
        // also be noticed.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Movimientos"), antes + (c.written ? 1 : 0));
        const QVariantMap r = fila("SELECT Estado, Lanz FROM control_vale_combustibles WHERE Cod_Vale = ?", {vale});
        EXPECT_EQ(r.value("Estado"), c.written ? "1" : "0");
        if (c.written) {
            const QVariantMap g = fila("SELECT * FROM Movimientos WHERE Serie = 'G'");
            // The voucher and its expense are tied by Lanz; both sides must hold the same number.
            EXPECT_EQ(r.value("Lanz"), g.value("Lanz"));
            if (c.check) c.check(g);
            EXPECT_FALSE(f->Frame3->isVisible());
        } else {
            // 0 is what a new voucher holds, so a refused finalisation has left no link to a
            // ledger row.
            EXPECT_EQ(r.value("Lanz"), "0");
            EXPECT_TRUE(f->Frame3->isVisible()) << "the panel stays in the finalising state";
            EXPECT_EQ(f->Command3->Caption(), "FINALIZAR");
        }
    }
}

// The refusal must come from the state stored for the voucher, since the panel is made to look as
// it did before the first press.
TEST_F(ValeTest, ASecondFinalisationWritesNothing)
{
    const qint64 vale = crearVale(Vale());
    Vehiculos_Vale_Combustibles* f = abrir();
    prepararFinalizar(f, vale, "07/03/2024", "4567", "1.000.000", "200");
    f->Command3->press();
    ASSERT_EQ(filasG(), 1);
    // The same panel pressed again (a retry, or a screen that still shows the voucher).
    f->Frame3->setVisible(true);
    f->Command3->setVisible(true);
    Boxes::expect("ESTE VALE YA FUE FINALIZADO");
    f->Command3->press();
    EXPECT_EQ(filasG(), 1);
    // Still the number of the first expense: the second press neither took a new number nor
    // relinked the voucher.
    EXPECT_EQ(fila("SELECT Lanz FROM control_vale_combustibles").value("Lanz"), "1");
}

// Plays the second station as a thread with its own connection. It holds the voucher's row lock
// while this screen presses, so the screen has to judge the voucher by what the other one commits
// and not by what it listed earlier.
TEST_F(ValeTest, TwoStationsFinalisingTogetherWriteOneRow)
{
    const qint64 vale = crearVale(Vale());
    Vehiculos_Vale_Combustibles* f = abrir();
    prepararFinalizar(f, vale, "07/03/2024", "4567", "1.000.000", "200");

    // The other station has locked the voucher and finalises it while this one presses.
    std::atomic<bool> locked{false};
    // Written before locked is set and read after the loop below has seen it set; that order makes
    // the plain string readable from both threads.
    std::string otherError;
    const QString socket = testsupport::socketPath();
    std::thread other([&] {
        {
            // Qt lets a connection be used only in the thread that created it, so this thread
            // opens its own under a separate name.
            QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", "otra_estacion");
            c.setUserName("root");
            c.setPassword(testsupport::rootPassword());
            c.setDatabaseName("marvo");
            c.setConnectOptions("UNIX_SOCKET=" + socket);
            if (!c.open()) {
                otherError = c.lastError().text().toStdString();
                // Set on failure too; otherwise the main thread would wait in its loop without
                // end.
                locked = true;
                return;
            }
            QSqlQuery q(c);
            q.exec("START TRANSACTION");
            // FOR UPDATE keeps the row locked until the COMMIT, so another transaction asking for
            // the same lock has to wait.
            q.exec(QString("SELECT Estado FROM control_vale_combustibles WHERE Cod_Vale = %1 FOR UPDATE").arg(vale));
            // Lanz 900 and its own text mark this row, so the checks at the end can tell which
            // station wrote the one that remains.
            q.exec(QString("INSERT INTO Movimientos (Serie, Lanz, Produto) VALUES ('G', 900, 'OTRA ESTACION')"));
            q.exec(QString("UPDATE control_vale_combustibles SET Estado = '1', Lanz = 900 WHERE Cod_Vale = %1").arg(vale));
            // Released to the main thread after the writes but before the commit, so the press
            // begins while the voucher is locked and its new state is not yet visible to others.
            locked = true;
            // Keeps the transaction open long enough for the press to run into the lock.
            QThread::msleep(700);
            q.exec("COMMIT");
            c.close();
        }
        // Done outside the inner block: the QSqlDatabase and QSqlQuery copies must be gone before
        // the connection name is removed.
        QSqlDatabase::removeDatabase("otra_estacion");
    });
    while (!locked) QThread::msleep(5);
    ASSERT_EQ(otherError, "");
    Boxes::expect("ESTE VALE YA FUE FINALIZADO");
    f->Command3->press();
    // The thread uses locals of this test by reference and must end before they do; after it the
    // other station's commit is complete and the rows can be read.
    other.join();
    EXPECT_EQ(filasG(), 1);
    EXPECT_EQ(fila("SELECT Produto FROM Movimientos").value("Produto"), "OTRA ESTACION");
    EXPECT_EQ(fila("SELECT Lanz FROM control_vale_combustibles").value("Lanz"), "900");
}

// Makes the voucher's UPDATE fail and checks that the ledger row and the number taken for it
// disappear as well, since the three belong to one transaction.
TEST_F(ValeTest, AFailingVoucherUpdateLeavesNoLedgerRow)
{
    const qint64 vale = crearVale(Vale());
    // Fires on UPDATE, so it is created after the voucher is inserted and makes the finalisation
    // fail at the voucher row. TearDown drops it too, in case the test stops early.
    testsupport::exec("CREATE TRIGGER falla_vale BEFORE UPDATE ON control_vale_combustibles FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'");
    Vehiculos_Vale_Combustibles* f = abrir();
    prepararFinalizar(f, vale, "07/03/2024", "4567", "1.000.000", "200");
    // Scripted without a text; the part that matters, the trigger's own message, is looked for
    // below.
    Boxes::expect({});
    f->Command3->press();
    ASSERT_EQ(Boxes::seen().size(), 1);
    EXPECT_TRUE(Boxes::seen()[0].text.contains("disco lleno")) << Boxes::seen()[0].text.toStdString();
    EXPECT_EQ(filasG(), 0);
    EXPECT_EQ(fila("SELECT Estado FROM control_vale_combustibles").value("Estado"), "0");
    // A numbering row may remain, but not with a number used up. That is why the retry at the end
    // gets Lanz 1 and not 2.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM numeradores WHERE ultimo > 0"), 0);
    // The screen stays usable: once the fault is gone the same press finalises.
    EXPECT_TRUE(f->Frame3->isVisible());
    testsupport::exec("DROP TRIGGER falla_vale");
    // Nothing is typed again: the invoice entered before the failure is still on the panel and is
    // what gets written.
    f->Command3->press();
    EXPECT_EQ(filasG(), 1);
    EXPECT_EQ(fila("SELECT Lanz FROM Movimientos").value("Lanz"), "1");
}

// The voucher's amounts are guaraníes: a value typed with a fraction and never formatted by
// Enter is stored, and finalised into the payable, in whole guaraníes as its field shows it.
TEST_F(ValeTest, ElValorDelValeYElAbastecidoSonGuaraniesEnteros)
{
    Vehiculos_Vale_Combustibles* f = abrir();
    llenarNuevo(f);
    // Replaces the 1500000 that llenarNuevo had confirmed with Enter. The half is rounded up, so
    // 1500001 is stored.
    f->Text5->setText("1500000,5");  // typed after Enter, never formatted
    // Command3 stores a new voucher here and finalises an existing one further down; the state of
    // the panel decides which.
    f->Command3->press();
    EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles WHERE Valor_Vale = 1500001"), 1);

    Vale v;
    const qint64 vale = crearVale(v);
    // Opened again so that the list is loaded with the voucher just inserted directly into the
    // database.
    f = abrir();
    prepararFinalizar(f, vale, "07/03/2024", "001-001-0004567", "1234567", "250,5");
    // Rounds up to 1234568 in the three ledger amounts and in the voucher. The price stays 4928,
    // computed from 1234567; the rounded amount gives the same, as 1234568 / 250.5 = 4928.42.
    f->Text7->setText("1234567,5");
    f->Command3->press();
    EXPECT_EQ(Boxes::seen().size(), 0) << Boxes::texts().join("; ").toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Valor = 1234568 AND Precio_Unitario = 1234568 "
                     "AND Valor_Exenta = 1234568"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles WHERE Cod_Vale = ? AND Valor_Abastecido = 1234568 "
                     "AND Precio_Litro = 4928",
                     {vale}),
              1);
}
