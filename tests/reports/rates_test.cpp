// The rate table of a report run: read once, no rate of 0 or less, the later row of a
// day, the latest day on or before a date, the first rate before every row, and the
// refusal when a dollar amount finds no rate at all.
#include "ReportsFixture.h"

#include "reports/Rates.h"
#include "session/Comandos_Consultas.h"

namespace reportes {
namespace {

using Rates = Fixture;

TEST_F(Rates, RateOnOrBeforeADay)
{
    cambio(QDate(2024, 3, 1), "7300");
    cambio(QDate(2024, 1, 1), "7000");
    cambio(QDate(2024, 3, 1), "7350.25");  // recorded later: counts
    cambio(QDate(2024, 2, 1), "0");        // no rate
    cambio(QDate(2024, 2, 10), "-5");      // no rate
    cambio(QDate(2024, 4, 1), "7400");
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (NULL, 9999)");
    const reports::RateTable t = reports::RateTable::load(Comandos_Consultas::MYCONEX());
    EXPECT_EQ(t.size(), 3);
    struct Case {
        QDate day;
        const char* rate;
    } cases[] = {
        {QDate(2023, 5, 1), "7000"},    // before every row: the first rate
        {QDate(2024, 1, 1), "7000"},    {QDate(2024, 2, 1), "7000"},    {QDate(2024, 2, 29), "7000"},
        {QDate(2024, 3, 1), "7350.25"}, {QDate(2024, 3, 31), "7350.25"}, {QDate(2024, 4, 1), "7400"},
        {QDate(2030, 1, 1), "7400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(t.on(c.day).has_value());
        EXPECT_EQ(*t.on(c.day), dec(c.rate));
    }
    // A movement's stored rate above 0 wins; 0 or less sends it to the table.
    EXPECT_EQ(t.of(dec("6900"), QDate(2024, 3, 5)), dec("6900"));
    EXPECT_EQ(t.of(dec("0"), QDate(2024, 3, 5)), dec("7350.25"));
    EXPECT_EQ(t.of(dec("-1"), QDate(2024, 3, 5)), dec("7350.25"));
    EXPECT_EQ(t.toGs(dec("2.50"), "U$D", dec("0"), QDate(2024, 4, 2)), dec("18500"));
    EXPECT_EQ(t.toGs(dec("2.50"), "G$", dec("7000"), QDate(2024, 4, 2)), dec("2.50"));
    EXPECT_EQ(t.toGs(dec("2.50"), "EUR", dec("7000"), QDate(2024, 4, 2)), dec("2.50"));
}

TEST_F(Rates, AnEmptyTableHasNoRate)
{
    cambio(QDate(2024, 3, 1), "0");
    const reports::RateTable t = reports::RateTable::load(Comandos_Consultas::MYCONEX());
    EXPECT_TRUE(t.empty());
    EXPECT_FALSE(t.on(QDate(2024, 3, 1)).has_value());
    EXPECT_THROW(t.of(dec("0"), QDate(2024, 3, 1)), reports::SinCotizacion);
    EXPECT_EQ(t.of(dec("7000"), QDate(2024, 3, 1)), dec("7000"));
    EXPECT_EQ(t.toGs(dec("5"), "G$", dec("0"), QDate(2024, 3, 1)), dec("5"));
}

}  // namespace
}  // namespace reportes
