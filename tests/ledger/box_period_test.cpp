// Entries and exits of a box over a period: both ends included, other boxes and days out.
#include "support/TestServer.h"

#include "ledger/Ledger.h"

#include <gtest/gtest.h>

namespace {

// Stores six cash rows around March 2024 and compares the entry and exit totals that
// ledger::boxPeriod returns for several ranges of dates.
TEST(LedgerPeriod, SumsTheDaysFromFirstToLastIncluded)
{
    testsupport::truncate({"Movimientos"});
    // For box 1 in March the entries are 200 + 7 = 207 and the exits 50.25 + 7 = 57.25. The 200 is
    // pending and still counts. The 1000 and the 999 fall one day outside the month, and the 500
    // belongs to box 2.
    testsupport::exec(
        "INSERT INTO Movimientos (Serie, Cod_Cuenta, Fecha_Cobro, Cuenta_Entrada, Cuenta_Salida, Confirmado_Pendiente) "
        "VALUES ('TR_C', '1', '2024-02-29', 1000, 0, '1'), ('TR_C', '1', '2024-03-01', 200, 0, '0'), "
        "('C_G', '1', '2024-03-15', 0, 50.25, '1'), ('TR_C', '1', '2024-03-31', 7, 7, '1'), "
        "('TR_C', '1', '2024-04-01', 999, 0, '1'), ('TR_C', '2', '2024-03-10', 500, 0, '1')");
    struct Case {
        QDate from, to;
        const char* entrada;
        const char* salida;
    };
    const Case cases[] = {
        {QDate(2024, 3, 1), QDate(2024, 3, 31), "207", "57.25"},
        {QDate(2024, 3, 15), QDate(2024, 3, 15), "0", "50.25"},
        {QDate(2024, 3, 31), QDate(2024, 3, 1), "0", "0"},  // last day before the first
        {QDate(2023, 1, 1), QDate(2023, 12, 31), "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from.toString() + " " + c.to.toString()).toStdString());
        const auto t = ledger::boxPeriod(testsupport::db(), "1", c.from, c.to);
        EXPECT_EQ(t.entrada, *rt::Decimal::fromSql(QString::fromLatin1(c.entrada)));
        EXPECT_EQ(t.salida, *rt::Decimal::fromSql(QString::fromLatin1(c.salida)));
    }
}

}  // namespace
