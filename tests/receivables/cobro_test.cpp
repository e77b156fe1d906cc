// The collection: checks before anything is written, the rows of one collection under
// one cash document, amounts in the list's and the box's currencies, and atomicity.
#include "Deudas_fixture.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

using namespace deudas;
using testsupport::Boxes;

namespace {

// Each test starts with customer 12 loaded on the screen and two open guaraní sales, 100.000 due
// today and 250.000 due in three days, at a rate of 7300. The tests rely on grid row 1 being
// document 1 and row 2 document 2.
class Cobro : public DeudasTest {
protected:
    void SetUp() override
    {
        DeudasTest::SetUp();
        cliente(12, "JUAN PEREZ");
        cambio("7300");
        caja(1, "CAJA GS", "G$");
        caja(2, "CAJA USD", "U$D");
        venta({1, 12, "G$", "100000", hoy()});
        venta({2, 12, "G$", "250000", hoy().addDays(3)});
        // The screen is fetched last, so the session, boxes, rate and sales are in place when it
        // loads.
        s = Cobrar_Cuentas::get();
        cargar(s, "12");
    }
    // Marks the rows, opens the summary, picks the box, types the date and observation.
    void resumen(std::initializer_list<int> rows, const QString& box, const QString& fecha = "15/03/2026")
    {
        // Marking has to come before Command3, because the grid ignores clicks while the summary
        // is open. An empty list keeps the marks made earlier.
        for (int r : rows) marcar(s, r);
        s->Command3->press();
        ASSERT_TRUE(s->Frame4->Visible());
        // An empty name leaves the box selection as the screen set it.
        if (!box.isEmpty()) elegirCaja(s, box);
        s->Text4->setText(fecha);
        s->Text5->setText("pago en efectivo");
    }
    void ok(bool yes = true)
    {
        // The answer is scripted before the press, since the question appears while Command4 is
        // still running.
        Boxes::expect("Esta seguro que desea COBRAR ESTA CUENTA ", yes ? rt::vbYes : rt::vbNo);
        s->Command4->press();
    }
    Cobrar_Cuentas* s = nullptr;
};

}  // namespace

TEST_F(Cobro, TwoGuaraniDocumentsIntoAGuaraniBox)
{
    resumen({1, 2}, "CAJA GS");
    // The point groups thousands here, so the rate is 7350, as the stored Cambio shows below.
    s->Label19->setText("7.350");
    s->MSHFlexGrid1->clickCell(2, 13);  // the grid is frozen: no editor, nothing changes
    EXPECT_FALSE(s->Text29->Visible());
    s->MSHFlexGrid1->clickCell(2, 12);
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(2, 12), "X");
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(2, 13), "250.000");
    ok();
    EXPECT_FALSE(s->Frame4->Visible());
    EXPECT_EQ(count("Serie = 'CC'"), 2);
    EXPECT_EQ(count("Serie = 'L_CC'"), 1);
    // One distinct Lanz_Caja over both series ties the two document lines and the box row into a
    // single cash document.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT Lanz_Caja) FROM Movimientos WHERE Serie IN ('CC', 'L_CC')"), "1");
    EXPECT_EQ(value("SELECT MIN(Lanz_Caja) FROM Movimientos WHERE Serie = 'L_CC'"), "1") << "empty ledger: number 1";
    EXPECT_EQ(value("SELECT COUNT(DISTINCT Cambio) FROM Movimientos WHERE Serie IN ('CC', 'L_CC')"), "1");
    EXPECT_EQ(amount("SELECT Cambio FROM Movimientos WHERE Serie = 'L_CC'"), dec("7350"));
    // The checks below read by position, so a column added or moved in this SELECT shifts every
    // index after it.
    QSqlQuery q = rt::db::exec(testsupport::db(),
                               "SELECT Lanz, Valor_Pago, Moneda, Fecha, Venc, Cod_Cliente, Cliente, Produto, Usuario, "
                               "Cod_Cuenta, Cuenta, Obs, Confirmado_Pendiente, Cod_Vendedor, Vendedor, Fecha_Cobro, "
                               "Cod_Asiento_rh, Cod_proyecto, Proyecto, Sucursal, Valor, Cuenta_Entrada, Cod_Produto "
                               "FROM Movimientos WHERE Serie = 'CC' ORDER BY Lanz");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(q.value(1)), dec("100000"));
    EXPECT_EQ(q.value(2).toString(), "G$");
    // Fecha is the sale's own date, while Venc is the day of posting and Fecha_Cobro the date
    // typed in the summary.
    EXPECT_EQ(q.value(3).toDate(), QDate(2026, 1, 10));
    EXPECT_EQ(q.value(4).toDate(), hoy());
    EXPECT_EQ(q.value(5).toString(), "12");
    // The sale itself holds 'X' as its customer, so this name comes from Clientes.
    EXPECT_EQ(q.value(6).toString(), "JUAN PEREZ");
    EXPECT_EQ(q.value(7).toString(), "COBRO DE CUENTA");
    EXPECT_EQ(q.value(8).toString(), "CAJERO");
    EXPECT_EQ(q.value(9).toString(), "1");
    EXPECT_EQ(q.value(10).toString(), "CAJA GS");
    EXPECT_EQ(q.value(11).toString(), "OBS 1");
    EXPECT_EQ(q.value(12).toString(), "1");
    EXPECT_EQ(q.value(13).toString(), "4");
    EXPECT_EQ(q.value(14).toString(), "VENDEDOR 4");
    EXPECT_EQ(q.value(15).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(q.value(16).toString(), "1");
    EXPECT_EQ(q.value(17).toString(), "33");
    EXPECT_EQ(q.value(18).toString(), "PROY 33");
    EXPECT_EQ(q.value(19).toString(), "") << "collection lines carry no branch";
    // Valor is zero so the line lowers the open balance: summing Valor - Valor_Pago over document
    // 1 gives 100000 - 100000 = 0.
    EXPECT_EQ(Decimal::fromVariant(q.value(20)), dec("0"));
    // The money enters the box through the L_CC row alone; an entry here as well would count it
    // twice.
    EXPECT_EQ(Decimal::fromVariant(q.value(21)), dec("0"));
    EXPECT_EQ(q.value(22).toString(), "0");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Decimal::fromVariant(q.value(1)), dec("250000"));

    q = rt::db::exec(testsupport::db(),
                     "SELECT Cuenta_Entrada, Moneda, Obs, Fecha, Venc, Fecha_Cobro, Lanz, Valor_Pago, Cod_Cliente "
                     "FROM Movimientos WHERE Serie = 'L_CC'");
    ASSERT_TRUE(q.next());
    // 100000 + 250000, both documents in one box row.
    EXPECT_EQ(Decimal::fromVariant(q.value(0)), dec("350000"));
    EXPECT_EQ(q.value(1).toString(), "G$");
    // The typed text is stored in capitals behind the caption.
    EXPECT_EQ(q.value(2).toString(), "COBRO  - OBS: PAGO EN EFECTIVO");
    EXPECT_EQ(q.value(3).toDate(), hoy());
    EXPECT_EQ(q.value(4).toDate(), hoy());
    EXPECT_EQ(q.value(5).toDate(), QDate(2026, 3, 15));
    // The box row covers several documents, so it carries no document number, and its Valor_Pago
    // stays zero so that it settles none.
    EXPECT_EQ(q.value(6).toInt(), 0);
    EXPECT_EQ(Decimal::fromVariant(q.value(7)), dec("0"));
    EXPECT_EQ(q.value(8).toString(), "12");

    // The reload lists what is still open: nothing.
    EXPECT_TRUE(s->Timer3->fireIfArmed());
    // An empty list still shows one blank row.
    EXPECT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{""});
}

// The box's row puts the typed observation after a caption into the ledger's `Obs` (1,000
// characters): what passes the column is cut there, and the collection is written whole.
TEST_F(Cobro, TheBoxRowsObservationIsCutAtItsColumn)
{
    const QString titulo = "COBRO  - OBS: ";
    // The caption has 14 characters, so the lengths are 986, which just fits, 987, which is one
    // too many, and 5000.
    const int largos[] = {1000 - int(titulo.size()), 1000 - int(titulo.size()) + 1, 5000};
    for (const int largo : largos) {
        SCOPED_TRACE(largo);
        // The fixture has already run SetUp once, so each pass closes the state before it and
        // starts from an empty ledger and box log.
        TearDown();
        SetUp();
        resumen({1, 2}, "CAJA GS");
        // The closing Z shows where the cut falls: at 986 it is the last character kept, at 987 it
        // is the one dropped.
        const QString obs = QString(largo - 1, QLatin1Char('E')) + QLatin1Char('Z');
        s->Text5->setText(obs);
        ok();
        // The question is the only box shown; the cut raises no message.
        EXPECT_EQ(Boxes::seen().size(), 1) << Boxes::texts().join(" / ").toStdString();
        EXPECT_EQ(value("SELECT Obs FROM Movimientos WHERE Serie = 'L_CC'"), (titulo + obs).left(1000));
        EXPECT_EQ(amount("SELECT Cuenta_Entrada FROM Movimientos WHERE Serie = 'L_CC'"), dec("350000"));
        // The document lines keep the observation of their sale, whatever was typed for the box.
        EXPECT_EQ(value("SELECT GROUP_CONCAT(CONCAT_WS('|', Lanz, Valor_Pago, Obs) ORDER BY Lanz) FROM Movimientos "
                        "WHERE Serie = 'CC'"),
                  "1|100000.00|OBS 1,2|250000.00|OBS 2");
    }
}

TEST_F(Cobro, GuaraniListIntoADollarBoxAndAPartialAmount)
{
    // A row of another series already holds number 41, so the collection must take 42: cash
    // documents are numbered across series.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz_Caja) VALUES ('TR_C', 41)");
    marcar(s, 1);
    editar(s, 1, "73000");
    // Row 1 was marked before its amount was edited, so only row 2 is clicked here.
    resumen({2}, "CAJA USD");
    // 73.000 + 250.000 guaraníes at 7300: 44,25 dollars.
    EXPECT_EQ(s->Label18->Caption(), "44,25");
    ok();
    // 323000 / 7300 = 44.2465..., which rounds to 44.25.
    EXPECT_EQ(amount("SELECT Cuenta_Entrada FROM Movimientos WHERE Serie = 'L_CC'"), dec("44.25"));
    EXPECT_EQ(value("SELECT Moneda FROM Movimientos WHERE Serie = 'L_CC'"), "U$D");
    // The document lines stay in the currency of the debt; only the box row is in dollars.
    EXPECT_EQ(value("SELECT GROUP_CONCAT(Moneda) FROM Movimientos WHERE Serie = 'CC'"), "G$,G$");
    EXPECT_EQ(amount("SELECT Valor_Pago FROM Movimientos WHERE Serie = 'CC' AND Lanz = 1"), dec("73000"));
    EXPECT_EQ(value("SELECT MAX(Lanz_Caja) FROM Movimientos WHERE Serie = 'CC'"), "42");
    s->Timer3->fireIfArmed();
    // Document 2 is settled and gone; document 1 stays open with 100.000 - 73.000 = 27.000.
    EXPECT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{"1"});
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, 8), "27.000");
}

// Every refusal comes before the question and writes nothing.
TEST_F(Cobro, RefusedBeforeTheQuestion)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    };
    // Each prepare spoils one input of a summary that is otherwise complete, so the message can
    // only come from that input.
    const std::vector<Case> cases = {
        {"no box", [this] { s->Text14->setCurrentIndex(-1); s->Label3->setCaption(""); s->Text13->setText(""); },
         "POR FAVOR SELECCIONE EL CAJA"},
        {"no date", [this] { s->Text4->setText("__/__/20__"); }, "FECHA INCORRETA"},
        {"impossible date", [this] { s->Text4->setText("31/02/2026"); }, "FECHA INCORRETA"},
        {"empty rate", [this] { s->Label19->setText(""); }, "POR FAVOR INFORME EL CAMBIO"},
        {"zero rate", [this] { s->Label19->setText("0"); }, "POR FAVOR INFORME EL CAMBIO"},
    };
    // Row 1 is marked once for all cases; the mark has to outlast Command5, because resumen({})
    // marks nothing.
    marcar(s, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->Command5->press();
        // The rate cases leave the field empty or at zero, so it is restored before the next
        // summary opens.
        s->Label19->setText("7300");
        resumen({}, "CAJA GS");
        // This must follow resumen, which would otherwise overwrite the spoiled box or date.
        c.prepare();
        Boxes::expect(c.message);
        s->Command4->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_TRUE(s->Frame4->Visible());
        // The whole ledger is counted: the two sales of SetUp and nothing more.
        EXPECT_EQ(count("1"), 2);
    }
    // No at the question writes nothing either.
    s->Command5->press();
    s->Label19->setText("7300");
    resumen({}, "CAJA GS");
    ok(false);
    EXPECT_EQ(count("1"), 2);
    EXPECT_TRUE(s->Frame4->Visible());
}

TEST_F(Cobro, UnknownCustomerBlocksTheCollection)
{
    // The sale names code 77, which has no row in Clientes. The list still shows it, and the
    // posting is what stops.
    venta({5, 77, "G$", "1000", hoy()});
    cargar(s, "77");
    ASSERT_EQ(columna(s->MSHFlexGrid1, 0), QStringList{"5"});
    resumen({1}, "CAJA GS");
    // No answer to the question is scripted, because the refusal comes first.
    Boxes::expect("CLIENTE NO ENCONTRADO");
    s->Command4->press();
    EXPECT_EQ(count("Serie IN ('CC', 'L_CC')"), 0);
}

// A statement failing in the middle leaves nothing of the collection; the screen stays.
TEST_F(Cobro, AFailureMidPostingLeavesNothing)
{
    // The trigger rejects only the box row, so document lines already inserted in the same posting
    // must be rolled back with it.
    testsupport::exec("CREATE TRIGGER falla_cobro BEFORE INSERT ON Movimientos FOR EACH ROW "
                      "BEGIN IF NEW.Serie = 'L_CC' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'; "
                      "END IF; END");
    resumen({1, 2}, "CAJA GS");
    Boxes::expect("Esta seguro que desea COBRAR ESTA CUENTA ", rt::vbYes);
    Boxes::expect("", rt::vbOK);  // the failure
    s->Command4->press();
    // Emptying tables does not remove a trigger, so one left behind would break later tests that
    // insert an L_CC row.
    testsupport::exec("DROP TRIGGER falla_cobro");
    EXPECT_EQ(count("Serie IN ('CC', 'L_CC')"), 0);
    EXPECT_TRUE(s->Frame4->Visible());
    // The same collection goes through once the ledger takes rows again.
    ok();
    // The summary was still open with its marks, box and date, so ok() needed no new preparation.
    EXPECT_EQ(count("Serie = 'CC'"), 2);
    EXPECT_EQ(count("Serie = 'L_CC'"), 1);
}

// Two stations collecting at once get two cash documents: the other station takes its
// number first and commits while this one waits for it.
TEST_F(Cobro, TwoStationsGetDifferentCashDocuments)
{
    resumen({1}, "CAJA GS");
    // 0 while the other station is starting, 1 once it holds its number in an open transaction, 2
    // when it has finished.
    std::atomic<int> stage = 0;
    std::thread station([&] {
        {
            // A Qt database connection belongs to the thread that created it, so the station opens
            // its own clone.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(QStringLiteral("BD_S"), QStringLiteral("otra_estacion"));
            if (other.open()) {
                rt::db::transact(other, {}, [&] {
                    const qint64 n = ledger::next(other, ledger::Number::LanzCaja);
                    ledger::Row(ledger::serie::L_CC).set("Lanz_Caja", n).set("Cod_Cliente", "55").insert(other);
                    stage = 1;
                    // The pause keeps the transaction open after stage 1, giving ok() time to ask
                    // for its number before the commit.
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                });
            }
            // This is also reached when the connection does not open, so the main thread's wait
            // ends and the checks fail instead of hanging.
            stage = 2;
        }
        // The inner block has destroyed the connection object by now; Qt requires that before a
        // connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("otra_estacion"));
    });
    while (stage == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ok();
    // Joining before the reads makes sure the station's commit is in the ledger, and a thread
    // still joinable at its destructor would end the program.
    station.join();
    EXPECT_EQ(value("SELECT Lanz_Caja FROM Movimientos WHERE Serie = 'L_CC' AND Cod_Cliente = '55'"), "1");
    // The waiting station gets 2, the number after the committed 1; reading the maximum without
    // waiting would have given 1 twice.
    EXPECT_EQ(value("SELECT Lanz_Caja FROM Movimientos WHERE Serie = 'L_CC' AND Cod_Cliente = '12'"), "2");
    EXPECT_EQ(value("SELECT Lanz_Caja FROM Movimientos WHERE Serie = 'CC'"), "2");
}
