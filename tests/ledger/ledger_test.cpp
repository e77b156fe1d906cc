// The ledger service: rows by column name, numbering, open amounts, box balances, and the
// state and deletion helpers that never touch rows without a number.
#include "support/TestServer.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"

#include <gtest/gtest.h>

#include <stdexcept>

using ledger::Decimal;
using ledger::Row;

namespace {

// Calls the ledger functions directly on the test database, without a screen. Rows are mostly
// built with Row and then checked through the ledger's own queries or plain SQL counts. Every test
// starts with empty tables, so the numbers and counts it expects are absolute. The calls that give
// out numbers or lock rows are made inside rt::db::transact.
class Ledger : public ::testing::Test {
protected:
    // A number given out stays taken even when no row uses it, so emptying Movimientos alone would
    // not bring the numbering back to 1.
    void SetUp() override { testsupport::truncate({"Movimientos", "numeradores", "Cuentas"}); }
    static QSqlDatabase conn() { return testsupport::db(); }
    // The result of fromSql is dereferenced unchecked, so only well-formed decimal text may be
    // passed.
    static Decimal d(const char* sql) { return *Decimal::fromSql(QString::fromLatin1(sql)); }
    // The condition goes into the statement as it stands, which is why count("1") counts the whole
    // table.
    static qint64 count(const QString& where)
    {
        return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE " + where).toLongLong();
    }
};

// insert returns the key of the new row, by which it is read back. Columns that were not set hold
// 0, except the date Venc, which is NULL, so readers have to allow for a missing date.
TEST_F(Ledger, RowStoresNamedColumnsAndLeavesTheRestAtTheirDefaults)
{
    const qint64 key = Row(ledger::serie::G)
                           .set("Fecha", QDate(2024, 3, 15))
                           .set("Lanz", 7)
                           .set("Valor", d("1500000.50"))
                           .set("Produto", QString())  // a null text stores as ''
                           .set("Hora", QTime(14, 5, 9))
                           .insert(conn());
    ASSERT_GT(key, 0);
    QSqlQuery q = rt::db::exec(conn(),
                               "SELECT Serie, Fecha, Lanz, Valor, Produto, Hora, Confirmado_Pendiente, Fobrix, "
                               "Cod_Viatico, Valor_Pago, Venc FROM Movimientos WHERE Cod_Movimientos = ?",
                               {key});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "G");
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(q.value(2).toLongLong(), 7);
    EXPECT_EQ(Decimal::fromVariant(q.value(3)), d("1500000.50"));
    EXPECT_EQ(q.value(4).toString(), "");
    EXPECT_EQ(q.value(5).toString(), "14:05:09");
    EXPECT_EQ(q.value(6).toString(), "0");
    EXPECT_EQ(q.value(7).toString(), "0");
    EXPECT_EQ(q.value(8).toString(), "0");
    EXPECT_EQ(Decimal::fromVariant(q.value(9)), d("0"));
    EXPECT_TRUE(q.value(10).isNull());
}

// set compares the name with the known columns and throws at once, before any statement is built.
// A column name cannot be bound as a parameter, so this check is what keeps other SQL out of it.
// The key column is refused as well.
TEST_F(Ledger, UnknownColumnIsRefusedBeforeAnythingIsWritten)
{
    EXPECT_THROW(Row(ledger::serie::G).set("Valor; DROP TABLE Movimientos", 1), std::logic_error);
    EXPECT_THROW(Row(ledger::serie::G).set("Cod_Movimientos", 1), std::logic_error);
    EXPECT_EQ(count("1"), 0);
}

// Each kind of number counts for itself. Lanz gives 1, jumps to 41 once a row with 40 exists, then
// gives 42 although no row uses 41. No row raises Lanz_rh, so it just goes from 1 to 2.
TEST_F(Ledger, NumbersStartAtOneAndFollowTheHighestInUse)
{
    rt::db::transact(conn(), {}, [] {
        EXPECT_EQ(ledger::next(conn(), ledger::Number::Lanz), 1);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzCaja), 1);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzRh), 1);
    });
    // Rows written by other means count: the next number is above them.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Lanz_Caja) VALUES ('C', 40, 9)");
    rt::db::transact(conn(), {}, [] {
        EXPECT_EQ(ledger::next(conn(), ledger::Number::Lanz), 41);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzCaja), 10);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzRh), 2);
    });
    // A number given out is not given again, even when its rows were never written.
    rt::db::transact(conn(), {}, [] { EXPECT_EQ(ledger::next(conn(), ledger::Number::Lanz), 42); });
}

// The open amount is Valor less the Valor_Pago of the rows with the same Lanz: 1000 - 400 = 600.
// The 50 paid on document 6 must not lower document 5.
TEST_F(Ledger, OpenAmountIsTheDocumentLineLessItsPayments)
{
    Row(ledger::serie::G).set("Lanz", 5).set("Valor", d("1000")).insert(conn());
    Row(ledger::serie::PC).set("Lanz", 5).set("Valor_Pago", d("400")).insert(conn());
    Row(ledger::serie::PC).set("Lanz", 6).set("Valor_Pago", d("50")).insert(conn());
    EXPECT_EQ(ledger::openAmount(conn(), 5), d("600"));
    // A payment alone shows a negative open amount; an unknown document is 0.
    EXPECT_EQ(ledger::openAmount(conn(), 6), d("-50"));
    EXPECT_EQ(ledger::openAmount(conn(), 99), d("0"));
}

// Box 1 comes to 1000 - 300 + 50 - 20 = 730, the row dated the day after included. Before the day
// there is only the 1000; on the day itself 50 came in and 300 went out.
TEST_F(Ledger, BoxBalancesCountEveryRowOfTheBoxPendingOnesToo)
{
    const QDate day(2024, 5, 10);
    // Fecha_Cobro is the date that places a row before, on or after the day; Fecha is left unset.
    auto cash = [&](const char* box, const char* in, const char* out, QDate when, const char* conf) {
        Row(ledger::serie::TR_C)
            .set("Cod_Cuenta", box)
            .set("Cuenta_Entrada", d(in))
            .set("Cuenta_Salida", d(out))
            .set("Fecha_Cobro", when)
            .set("Confirmado_Pendiente", conf)
            .insert(conn());
    };
    cash("1", "1000", "0", day.addDays(-1), "1");
    cash("1", "0", "300", day, "0");  // a pending transfer already lowers the box
    cash("1", "50", "0", day, "1");
    cash("1", "0", "20", day.addDays(1), "1");
    cash("2", "300", "0", day, "0");
    EXPECT_EQ(ledger::boxBalance(conn(), "1"), d("730"));
    EXPECT_EQ(ledger::boxBalanceBefore(conn(), "1", day), d("1000"));
    const auto t = ledger::boxDay(conn(), "1", day);
    EXPECT_EQ(t.entrada, d("50"));
    EXPECT_EQ(t.salida, d("300"));
    EXPECT_EQ(ledger::boxBalance(conn(), "2"), d("300"));
    EXPECT_EQ(ledger::boxBalance(conn(), "3"), d("0"));
    // The locking read has to agree with the plain one. It runs in a transaction because a row
    // lock lasts only until the transaction ends.
    rt::db::transact(conn(), {}, [] { EXPECT_EQ(ledger::lockedBoxBalance(conn(), "1"), d("730")); });
}

// A 0 in a number column means that the row has no such number, so a call for number 0 would
// otherwise reach unrelated rows. The three rows hold zeros in different columns, and each call
// with 0 must change nothing.
TEST_F(Ledger, StateChangesAndDeletionsNeverTouchRowsWithoutANumber)
{
    Row(ledger::serie::G).set("Lanz", 3).set("Lanz_Caja", 0).set("Lanz_rh", 0).insert(conn());
    Row(ledger::serie::C_G).set("Lanz", 3).set("Lanz_Caja", 8).insert(conn());
    Row(ledger::serie::RH).set("Lanz", 0).set("Lanz_Caja", 0).set("Lanz_rh", 4).insert(conn());

    // The first text goes to Reg_Status and the second to Confirmado_Pendiente. The result is the
    // number of rows changed: the two with Lanz 3.
    EXPECT_EQ(ledger::setDocumentState(conn(), 3, "0", "1"), 2);
    EXPECT_EQ(count("Reg_Status = '0' AND Confirmado_Pendiente = '1'"), 2);
    EXPECT_EQ(ledger::setDocumentState(conn(), 0, "0", "1"), 0);
    EXPECT_EQ(ledger::deleteCashOperation(conn(), ledger::cashOperation(conn(), 0, "0", false)), 0);
    EXPECT_EQ(ledger::deleteAccountItem(conn(), 0), 0);
    EXPECT_EQ(ledger::deleteDocument(conn(), 0), 0);
    EXPECT_EQ(count("1"), 3);

    // The order gives each call one row: the C_G row goes first by its cash number 8, so only the
    // G row is left under Lanz 3 for deleteDocument.
    EXPECT_EQ(ledger::deleteCashOperation(conn(), ledger::cashOperation(conn(), 8, "0", false)), 1);
    EXPECT_EQ(ledger::deleteAccountItem(conn(), 4), 1);
    EXPECT_EQ(ledger::deleteDocument(conn(), 3), 1);
    EXPECT_EQ(count("1"), 0);
}

// Four rows carry Lanz 9, but the C row is no part of the expense, so both the state change and
// the deletion report 3.
TEST_F(Ledger, ExpenseStateAndDeletionTouchOnlyTheExpenseSeries)
{
    const qint64 line = Row(ledger::serie::G).set("Lanz", 9).insert(conn());
    Row(ledger::serie::C_G).set("Lanz", 9).set("Lanz_Caja", 2).insert(conn());
    Row(ledger::serie::PC).set("Lanz", 9).insert(conn());
    Row(ledger::serie::C).set("Lanz", 9).insert(conn());  // a purchase numbered from elsewhere
    Row(ledger::serie::G).set("Lanz", 0).insert(conn());

    const ledger::ExpenseDoc doc{9, "0"};
    EXPECT_EQ(ledger::setExpenseState(conn(), doc, "0", "1"), 3);
    EXPECT_EQ(count("Serie = 'C' AND Confirmado_Pendiente = '0' AND Reg_Status = '0'"), 1);
    EXPECT_EQ(ledger::setExpenseState(conn(), {0, "0"}, "0", "1"), 0);
    rt::db::transact(conn(), {}, [&] {
        // The line is looked up by number and key together and shows the state set just above.
        // Number 0 finds nothing, although the key passed with it exists.
        const auto l = ledger::lockExpenseLine(conn(), 9, line);
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->confirmado, "1");
        EXPECT_FALSE(l->pending());
        EXPECT_FALSE(l->repeated);
        EXPECT_TRUE(ledger::hasPayablePayments(conn(), doc));
        EXPECT_FALSE(ledger::lockExpenseLine(conn(), 0, line).has_value());
    });
    EXPECT_EQ(ledger::deleteExpenseDocument(conn(), doc), 3);
    // The row left under 9 is the purchase; the other one in the table is the G row without a
    // number.
    EXPECT_EQ(count("Lanz = 9"), 1);
    EXPECT_EQ(count("1"), 2);
}

// Two expense documents of one number, as an existing database may hold them: the number
// and the supplier name each one's rows.
TEST_F(Ledger, ExpenseRowsAreNamedByNumberAndSupplier)
{
    // Number 500 belongs to supplier 1 with one row and to supplier 2 with three. Every call for
    // docA has to touch the one and leave the three.
    const qint64 a = Row(ledger::serie::G).set("Lanz", 500).set("Cod_Proveedor", "1").insert(conn());
    Row(ledger::serie::G).set("Lanz", 500).set("Cod_Proveedor", "2").set("Confirmado_Pendiente", "1").insert(conn());
    Row(ledger::serie::C_G).set("Lanz", 500).set("Cod_Proveedor", "2").set("Lanz_Caja", 3).insert(conn());
    Row(ledger::serie::PC).set("Lanz", 500).set("Cod_Proveedor", "2").insert(conn());

    const ledger::ExpenseDoc docA{500, "1"};
    // The payment rows under 500 are supplier 2's, so the matching number alone must not count
    // them for supplier 1.
    EXPECT_FALSE(ledger::hasPayablePayments(conn(), docA));
    EXPECT_EQ(ledger::setExpenseState(conn(), docA, "0", "1"), 1);
    // Only supplier 2's G line was stored with 1. If the change had spilled over to its other two
    // rows, this would be 3.
    EXPECT_EQ(count("Cod_Proveedor = '2' AND Confirmado_Pendiente = '1'"), 1);
    EXPECT_EQ(ledger::deleteExpenseDocument(conn(), docA), 1);
    EXPECT_EQ(count("Lanz = 500 AND Cod_Proveedor = '2'"), 3);
    // Line a was deleted just above. Another G line still has number 500, but the key must match
    // as well, so nothing is returned.
    rt::db::transact(conn(), {}, [&] { EXPECT_FALSE(ledger::lockExpenseLine(conn(), 500, a).has_value()); });

    // A second line of the same number and supplier cannot be told apart from the first.
    const qint64 b = Row(ledger::serie::G).set("Lanz", 500).set("Cod_Proveedor", "2").insert(conn());
    // The line is still returned, marked as repeated, which leaves it to the caller to refuse and
    // show the message below.
    const auto l = ledger::expenseLine(conn(), 500, b);
    ASSERT_TRUE(l.has_value());
    EXPECT_TRUE(l->repeated);
    EXPECT_EQ(ledger::repeatedNumberMessage(500, "ELIMINAR"),
              "EL NUMERO 500 ESTA REPETIDO EN LA BASE DE DATOS, NO SE PUEDE ELIMINAR");
}

// A cash operation is its number on the clicked box (a transfer with its other side); a
// second operation of that number on the box cannot be told apart.
TEST_F(Ledger, CashOperationIsTheNumberOnTheBox)
{
    // Number 7 is used twice on purpose: by the two sides of a transfer between boxes 1 and 2, and
    // by an L_CC and CC pair on box 3.
    const qint64 out = Row(ledger::serie::TR_C).set("Lanz_Caja", 7).set("Cod_Cuenta", "1").set("Cuenta_Salida", d("10")).insert(conn());
    const qint64 in = Row(ledger::serie::TR_C).set("Lanz_Caja", 7).set("Cod_Cuenta", "2").set("Cuenta_Entrada", d("10")).insert(conn());
    Row(ledger::serie::L_CC).set("Lanz_Caja", 7).set("Cod_Cuenta", "3").set("Cuenta_Entrada", d("500")).insert(conn());
    Row(ledger::serie::CC).set("Lanz_Caja", 7).set("Cod_Cuenta", "3").set("Valor_Pago", d("500")).insert(conn());

    // Asked from box 2, the transfer brings its side on box 1 along but nothing from box 3. The
    // clicked box's row comes first here, although it was stored second.
    const auto transfer = ledger::cashOperation(conn(), 7, "2", false);
    EXPECT_EQ(transfer.repeatedNumber, 0);
    EXPECT_EQ(transfer.rows, (std::vector<qint64>{in, out}));
    // The L_CC and CC rows form one operation, so two rows on a box are not yet a repetition.
    EXPECT_EQ(ledger::cashOperation(conn(), 7, "3", false).rows.size(), 2u);
    EXPECT_TRUE(ledger::cashOperation(conn(), 7, "9", false).rows.empty());

    // The C_G row does not belong to that pair, so box 3 now has two operations numbered 7. The
    // result then names the number and holds no rows, which leaves a deletion nothing to act on.
    Row(ledger::serie::C_G).set("Lanz_Caja", 7).set("Cod_Cuenta", "3").set("Cuenta_Salida", d("5")).insert(conn());
    const auto repeated = ledger::cashOperation(conn(), 7, "3", false);
    EXPECT_EQ(repeated.repeatedNumber, 7);
    EXPECT_TRUE(repeated.rows.empty());
}

// Lanz and Valor were not set for the update and keep 4 and 10.00. The result is the number of
// rows updated, so a key that does not exist gives 0 and no exception.
TEST_F(Ledger, RowUpdateRewritesOnlyTheNamedColumns)
{
    const qint64 key = Row(ledger::serie::G).set("Lanz", 4).set("Obs", "A").set("Valor", d("10")).insert(conn());
    EXPECT_EQ(Row(ledger::serie::G).set("Obs", "B").update(conn(), key), 1);
    EXPECT_EQ(testsupport::scalar("SELECT CONCAT(Obs, '/', Lanz, '/', Valor) FROM Movimientos").toString(), "B/4/10.00");
    EXPECT_EQ(Row(ledger::serie::G).set("Obs", "C").update(conn(), key + 100), 0);
}

// Only C_G rows of type 176 count, and a dollar payment is converted at the Cambio of its own row:
// 100000 + 10 × 7000 = 170000.
TEST_F(Ledger, FactoryCostSumsPaidFactoryExpensesInGuaranies)
{
    auto paid = [&](const char* serie, const char* tipo, const char* proyecto, const char* monto, const char* moneda,
                    const char* cambio) {
        Row(serie)
            .set("Cod_Tipo_Gasto", tipo)
            .set("Cod_proyecto", proyecto)
            .set("Valor_Pago", d(monto))
            .set("Moneda", moneda)
            .set("Cambio", d(cambio))
            .insert(conn());
    };
    paid("C_G", "176", "10", "100000", "G$", "7000");
    paid("C_G", "176", "10", "10", "U$D", "7000");    // 70.000 guaraníes
    paid("C_G", "175", "10", "999", "G$", "7000");    // another type
    paid("G", "176", "10", "999", "G$", "7000");      // not a payment
    paid("C_G", "176", "11", "0", "G$", "7000");      // a cost of zero is a cost
    EXPECT_EQ(ledger::factoryCost(conn(), "10"), d("170000"));
    // A cost of 0 and no cost are different answers: project 11 has a payment of 0, project 12 has
    // no payment.
    EXPECT_EQ(ledger::factoryCost(conn(), "11"), d("0"));
    EXPECT_FALSE(ledger::factoryCost(conn(), "12").has_value());
}

// The earlier shares are rounded and the last one takes what is left, so the total is kept: 100 in
// three equal parts gives 33, 33 and 34. For 101 by 1 and 3, 25.25 becomes 25 and 76 remains.
TEST_F(Ledger, SplitSharesAddUpToTheTotal)
{
    struct Case {
        const char* total;
        std::vector<const char*> weights;
        int decimals;
        std::vector<const char*> shares;
    };
    const Case cases[] = {
        {"100", {"1", "1", "1"}, 0, {"33", "33", "34"}},
        {"100", {"1", "1", "1"}, 2, {"33.33", "33.33", "33.34"}},
        {"101", {"1", "3"}, 0, {"25", "76"}},
        {"100", {"5"}, 0, {"100"}},
        {"900000000", {"800000000", "100000000"}, 0, {"800000000", "100000000"}},
    };
    for (const Case& c : cases) {
        std::vector<Decimal> w;
        for (const char* x : c.weights) w.push_back(d(x));
        const auto got = ledger::splitAmount(d(c.total), w, c.decimals);
        // Checked with ASSERT because the loop below uses the positions of got to index c.shares.
        ASSERT_EQ(got.size(), c.shares.size()) << c.total;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], d(c.shares[i])) << c.total << " share " << i;
    }
    // Weights that add up to zero give no proportion to divide by, so the call throws.
    EXPECT_THROW(ledger::splitAmount(d("10"), {d("0"), d("0")}, 0), std::domain_error);
}

// A cheque is used only where both the book and the box match. 101 and 103 are taken on box 4,
// while 104 was written under box 9 and stays free.
TEST_F(Ledger, FreeChequesLeaveOutNumbersUsedInTheSameBookAndBox)
{
    testsupport::truncate({"Chequeras"});
    testsupport::exec("INSERT INTO Chequeras (Cod_Chequera, N_chequera, Cod_Banco, Habilitada, N_ch_Inicio, N_Ch_Fin, "
                      "Fecha_Adquisicion) VALUES (1, '55', '4', '1', 100, 105, '2024-01-01'), "
                      "(2, '55', '5', '1', 1, 3, '2024-02-01'), (3, '56', '4', '0', 1, 3, '2024-03-01'), "
                      "(4, '57', '4', '1', 9, 8, '2023-01-01')");
    Row(ledger::serie::C_G).set("Cod_Chequera", "1").set("Cod_Cuenta", "4").set("N_cheque", "101").insert(conn());
    Row(ledger::serie::C_G).set("Cod_Chequera", "1").set("Cod_Cuenta", "4").set("N_cheque", "103").insert(conn());
    Row(ledger::serie::C_G).set("Cod_Chequera", "1").set("Cod_Cuenta", "9").set("N_cheque", "104").insert(conn());
    EXPECT_EQ(ledger::freeCheques(conn(), 1, "4"), (std::vector<qint64>{100, 102, 104, 105}));
    EXPECT_TRUE(ledger::freeCheques(conn(), 3, "4").empty());  // not in use
    EXPECT_TRUE(ledger::freeCheques(conn(), 4, "4").empty());  // first above last
    // The printed number 55 exists in banks 4 and 5, so the bank decides that this is book 2 and
    // not book 1.
    EXPECT_EQ(ledger::chequeBookCode(conn(), "55", "5"), 2);
    // Book 56 belongs to bank 4 but is not in use, so it gives no code.
    EXPECT_FALSE(ledger::chequeBookCode(conn(), "56", "4").has_value());
    const auto books = ledger::chequeBooks(conn(), "4");
    // Book 57 is listed although its range offers no cheques: the list depends on the bank and on
    // being in use, not on free numbers.
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0].numero, "55");
    EXPECT_EQ(books[1].numero, "57");
    rt::db::transact(conn(), {}, [] {
        // The same rule as in freeCheques, applied to a single number.
        EXPECT_TRUE(ledger::chequeUsed(conn(), 1, "4", 103));
        EXPECT_FALSE(ledger::chequeUsed(conn(), 1, "4", 104));
    });
}

// The widths kept beside the column list are the table's as db/schema.sql builds it: every
// column of the table a writer may name (not the key, the server-kept times and the reserved
// positions), and no other.
TEST_F(Ledger, ColumnWidthsAreTheSchemas)
{
    // The widths are read from the live table, so a column whose width changes without its entry
    // in the list fails here.
    QSqlQuery q = rt::db::exec(conn(),
                               "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'Movimientos'");
    int named = 0;
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name == "Cod_Movimientos" || name == "hora_registro" || name == "Fecha_Generado" ||
            name.startsWith("Reservado_")) {
            EXPECT_FALSE(ledger::isColumn(name)) << name.toStdString();
            continue;
        }
        ASSERT_TRUE(ledger::isColumn(name)) << name.toStdString();
        ++named;
        const QString type = q.value(1).toString();
        // Only text columns have a width to compare; for the other types columnWidth must report
        // 0.
        const int width = type == "varchar" || type == "char" ? q.value(2).toInt() : 0;
        EXPECT_EQ(ledger::columnWidth(name), width) << name.toStdString();
    }
    // An empty query result would pass through the loop without a single check; the count rules
    // that out. It has to be changed whenever a column that writers may name is added or removed.
    EXPECT_EQ(named, 75);
    // A refused name gives 0, the same as a column without a width, so only isColumn tells whether
    // a name may be used.
    EXPECT_EQ(ledger::columnWidth(u"Cod_Movimientos"), 0);
}

// A composed text is cut to its column, counted in characters as the column counts them;
// one that fits is stored whole.
TEST_F(Ledger, ComposedTextsAreCutToTheirColumn)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x9A\x9A");  // one character, two UTF-16 units
    struct Case {
        const char* column;
        QString text;
        QString stored;
    };
    // Obs takes 1000 characters, Cliente and Produto 255, Ruc 40. The prefix "PAGO PROVEEDOR: " is
    // 16 long, so 239 of the 255 letters after it remain. 200 emoji are 400 UTF-16 units and must
    // still be stored whole; cutting by QString length would shorten them.
    const Case cases[] = {
        {"Obs", QString(1000, QLatin1Char('A')), QString(1000, QLatin1Char('A'))},
        {"Obs", QString(999, QLatin1Char('A')) + "BC", QString(999, QLatin1Char('A')) + "B"},
        {"Cliente", "PAGO PROVEEDOR: " + QString(255, QLatin1Char('P')), "PAGO PROVEEDOR: " + QString(239, QLatin1Char('P'))},
        {"Produto", QString(254, QLatin1Char('A')) + emoji + "Z", QString(254, QLatin1Char('A')) + emoji},
        {"Produto", emoji.repeated(200), emoji.repeated(200)},
        {"Produto", emoji.repeated(300), emoji.repeated(255)},
        {"Ruc", QString(40, QLatin1Char('1')) + "-9", QString(40, QLatin1Char('1'))},
        {"Produto", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.text.size()));
        EXPECT_EQ(ledger::cutToColumn(c.column, c.text), c.stored);
        // setComposed has to store just what cutToColumn returns. The null text reads back as an
        // empty one and still matches, since QString compares the two as equal.
        const qint64 key = Row(ledger::serie::G).setComposed(c.column, c.text).insert(conn());
        EXPECT_EQ(testsupport::scalar(QString("SELECT `%1` FROM Movimientos WHERE Cod_Movimientos = ?")
                                          .arg(QString::fromLatin1(c.column)),
                                      {key})
                      .toString(),
                  c.stored);
    }
    // An unknown column has no width to cut to, so it is refused with the same exception as in
    // Row::set.
    EXPECT_THROW(ledger::cutToColumn("Valor; DROP TABLE Movimientos", "X"), std::logic_error);
}

}  // namespace
