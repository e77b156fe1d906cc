// Price cells of the product list: the plain text of a DECIMAL column shown as "#,##0.#0"
// with Spanish separators; an empty cell or one without a number shows 0.
#include "lookup/Lookup.h"

#include <gtest/gtest.h>

TEST(PriceText, ListCellsShowAsTheFormatSays)
{
    const struct {
        const char* cell;
        const char* shown;
    } cases[] = {
        {"0.00", "0,00"},     {"-0.00", "0,00"},      {"0.50", "0,50"},       {"5.00", "5,00"},
        {"12.34", "12,34"},    {"999.99", "999,99"},     {"1000.00", "1.000,00"},    {"-1000.00", "-1.000,00"},
        {"123456.78", "123.456,78"}, {"1234567.89", "1.234.567,89"}, {"-1234.50", "-1.234,50"},   {"99999999999.99", "99.999.999.999,99"},
        {"", "0,00"},         {"12", "12,00"},         {"1.5", "1,50"},        {"007.00", "7,00"},
        {"1234.567", "1.234,57"}, {"ABC", "0,00"},        {"-", "0,00"},          {".50", "0,50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookup::priceText(QString::fromLatin1(c.cell)).toStdString(), std::string(c.shown)) << c.cell;
}
