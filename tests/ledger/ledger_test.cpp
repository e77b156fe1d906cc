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

class Ledger : public ::testing::Test {
protected:
    void SetUp() override { testsupport::truncate({"Movimientos", "numeradores", "Cuentas"}); }
    static QSqlDatabase conn() { return testsupport::db(); }
    static Decimal d(const char* sql) { return *Decimal::fromSql(QString::fromLatin1(sql)); }
    static qint64 count(const QString& where)
    {
        return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE " + where).toLongLong();
    }
};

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

TEST_F(Ledger, UnknownColumnIsRefusedBeforeAnythingIsWritten)
{
    EXPECT_THROW(Row(ledger::serie::G).set("Valor; DROP TABLE Movimientos", 1), std::logic_error);
    EXPECT_THROW(Row(ledger::serie::G).set("Cod_Movimientos", 1), std::logic_error);
    EXPECT_EQ(count("1"), 0);
}

TEST_F(Ledger, NumbersStartAtOneAndFollowTheHighestInUse)
{
    rt::db::transact(conn(), [] {
        EXPECT_EQ(ledger::next(conn(), ledger::Number::Lanz), 1);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzCaja), 1);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzRh), 1);
    });
    // Rows written by other means count: the next number is above them.
    testsupport::exec("INSERT INTO Movimientos (Serie, Lanz, Lanz_Caja) VALUES ('C', 40, 9)");
    rt::db::transact(conn(), [] {
        EXPECT_EQ(ledger::next(conn(), ledger::Number::Lanz), 41);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzCaja), 10);
        EXPECT_EQ(ledger::next(conn(), ledger::Number::LanzRh), 2);
    });
    // A number given out is not given again, even when its rows were never written.
    rt::db::transact(conn(), [] { EXPECT_EQ(ledger::next(conn(), ledger::Number::Lanz), 42); });
}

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

TEST_F(Ledger, BoxBalancesCountEveryRowOfTheBoxPendingOnesToo)
{
    const QDate day(2024, 5, 10);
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
    rt::db::transact(conn(), [] { EXPECT_EQ(ledger::lockedBoxBalance(conn(), "1"), d("730")); });
}

TEST_F(Ledger, StateChangesAndDeletionsNeverTouchRowsWithoutANumber)
{
    Row(ledger::serie::G).set("Lanz", 3).set("Lanz_Caja", 0).set("Lanz_rh", 0).insert(conn());
    Row(ledger::serie::C_G).set("Lanz", 3).set("Lanz_Caja", 8).insert(conn());
    Row(ledger::serie::RH).set("Lanz", 0).set("Lanz_Caja", 0).set("Lanz_rh", 4).insert(conn());

    EXPECT_EQ(ledger::setDocumentState(conn(), 3, "0", "1"), 2);
    EXPECT_EQ(count("Reg_Status = '0' AND Confirmado_Pendiente = '1'"), 2);
    EXPECT_EQ(ledger::setDocumentState(conn(), 0, "0", "1"), 0);
    EXPECT_EQ(ledger::deleteCashOperation(conn(), 0), 0);
    EXPECT_EQ(ledger::deleteAccountItem(conn(), 0), 0);
    EXPECT_EQ(ledger::deleteDocument(conn(), 0), 0);
    EXPECT_EQ(count("1"), 3);

    EXPECT_EQ(ledger::deleteCashOperation(conn(), 8), 1);
    EXPECT_EQ(ledger::deleteAccountItem(conn(), 4), 1);
    EXPECT_EQ(ledger::deleteDocument(conn(), 3), 1);
    EXPECT_EQ(count("1"), 0);
}

}  // namespace
