// Price cells of the product list read exactly as the formatting module writes "#,##0.#0".
#include "lookup/Lookup.h"
#include "runtime/Formats.h"

#include <gtest/gtest.h>

TEST(PriceText, SameAsTheFormattingModule)
{
    const char* cells[] = {"0.00", "-0.00", "0.50", "5.00", "12.34", "999.99", "1000.00", "-1000.00", "123456.78",
                           "1234567.89", "-1234.50", "99999999999.99", "", "12", "1.5", "007.00", "1234.567", "ABC",
                           "-", ".50"};
    for (const char* c : cells) {
        const QString cell = QString::fromLatin1(c);
        const QString expected = rt::Format(rt::Decimal::fromSql(cell).value_or(rt::Decimal()), QStringLiteral("#,##0.#0"));
        EXPECT_EQ(lookup::priceText(cell).toStdString(), expected.toStdString()) << c;
    }
    EXPECT_EQ(lookup::priceText(u"1234567.89"), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(lookup::priceText(u"-0.00"), QStringLiteral("0,00"));
}
