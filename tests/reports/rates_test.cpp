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
    // Any other currency counts as stored, in the whole guaraníes a report counts.
    EXPECT_EQ(t.toGs(dec("2.50"), "G$", dec("7000"), QDate(2024, 4, 2)), dec("3"));
    EXPECT_EQ(t.toGs(dec("2.49"), "EUR", dec("7000"), QDate(2024, 4, 2)), dec("2"));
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

// One movement, one conversion: its amount at its own rate (else the table's), rounded once
// to the whole guaraní the box moved, half away from zero; "U$D" as the ledger's queries take
// it, whatever case or trailing blanks the row holds.
TEST_F(Rates, AMovementConvertsOnceToTheWholeGuarani)
{
    cambio(QDate(2024, 1, 1), "7450");
    const reports::RateTable t = reports::RateTable::load(Comandos_Consultas::MYCONEX());
    struct Case {
        const char* amount;
        const char* moneda;
        const char* stored;
        const char* gs;
    } cases[] = {
        {"100.55", "U$D", "7450", "749098"},    // 749.097,5: up
        {"100.55", "U$D", "0", "749098"},       // the table's rate, the same
        {"-100.55", "U$D", "7450", "-749098"},  // a reversal: away from zero too
        {"1000", "U$D", "7450.50", "7450500"},  // a rate with cents
        {"1.01", "U$D", "7100.50", "7172"},     // 7.171,505
        {"402.68", "U$D", "7450", "2999966"},
        {"10", "U$D ", "7000", "70000"},
        {"10", "u$d", "7000", "70000"},
        {"10", "U$d  ", "7000", "70000"},
        {"10", "G$", "7000", "10"},
        {"10", " U$D", "7000", "10"},  // a leading blank is another text for the server too
        {"41662.50", "G$", "0", "41663"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.moneda + " at " + c.stored);
        EXPECT_EQ(t.toGs(dec(c.amount), QString::fromLatin1(c.moneda), dec(c.stored), QDate(2024, 3, 1)), dec(c.gs));
        // The server's own answer to the same question, on the ledger's column.
        testsupport::exec("DELETE FROM Movimientos");
        testsupport::exec("INSERT INTO Movimientos (Serie, Moneda) VALUES ('C_G', ?)", {QString::fromLatin1(c.moneda)});
        const bool dolar = testsupport::scalar("SELECT Moneda = 'U$D' FROM Movimientos").toInt() != 0;
        EXPECT_EQ(reports::RateTable::isDollar(QString::fromLatin1(c.moneda)), dolar);
    }
}

}  // namespace
}  // namespace reportes
