// Amounts, formats and typed values: the Spanish convention whatever the locale.
#include "runtime/Decimal.h"
#include "runtime/Formats.h"

#include <QLocale>
#include "support/UnderLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

using rt::Decimal;

namespace {

// Converts to UTF-8 std::string, so results compare directly with the char literals in the tables
// and a failed check prints readable text.
std::string str(const QString& s)
{
    return s.toStdString();
}

// Builds expected values through fromSql, so literals use the SQL dot for decimals, not the
// Spanish comma. A mistyped literal throws and fails the test that uses it, instead of slipping
// through as some default value.
Decimal D(const char* sql)
{
    const auto d = Decimal::fromSql(QString::fromLatin1(sql));
    if (!d) throw std::invalid_argument(sql);
    return *d;
}

// Every table below runs under several default locales: the results must not move.
using testsupport::UnderLocale;
using testsupport::localeName;

}  // namespace

// ---------------------------------------------------------------- Decimal

TEST(Decimal, ReadsSqlText)
{
    // raw is the stored integer, counted in ten-thousandths: 1234.50 is 12345000. nullopt marks a
    // text that must be refused.
    struct Case { const char* text; std::optional<qint64> raw; };
    // A fifth decimal is rounded half away from zero: 12345.67895 is 123456789.5 ten-thousandths
    // and becomes 123456790, -0.00005 becomes -1, and 0.00004 falls to 0. The accepted forms
    // include a missing whole part, a missing fraction after the dot, a leading plus and
    // surrounding blanks. Blanks inside the number, exponents, commas and a second sign or dot are
    // refused.
    const Case cases[] = {
        {"1234.50", 12345000},  {"-3", -30000},        {"0", 0},
        {"-0.00", 0},           {".5", 5000},          {"+7.", 70000},
        {" 12.25 ", 122500},    {"0.0001", 1},         {"12345.67895", 123456790},
        {"-0.00005", -1},       {"0.00004", 0},        {"1.99995", 20000},
        {"922337203685477.5807", std::numeric_limits<qint64>::max()},
        {"10000000000000", 10000000000000LL * 10000},  // 10^13
        {"1000000000000000", std::nullopt},            // beyond the range
        {"", std::nullopt},     {"-", std::nullopt},   {".", std::nullopt},
        {"abc", std::nullopt},  {"1.2.3", std::nullopt}, {"1e5", std::nullopt},
        {"1,5", std::nullopt},  {"1 000", std::nullopt}, {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = Decimal::fromSql(QString::fromLatin1(c.text));
        // Has to be an ASSERT comparing both sides: past it, a value in d guarantees one in c.raw,
        // so both can be dereferenced.
        ASSERT_EQ(d.has_value(), c.raw.has_value());
        if (d) {
            EXPECT_EQ(d->raw(), *c.raw);
        }
    }
}

// Only the first digits of a long text can count; the rest still decide range and rounding.
TEST(Decimal, ReadsLongDigitTexts)
{
    // text is a QString here because the rows are assembled at run time from runs of forty digits,
    // more than a 64-bit integer could accumulate.
    struct Case { QString text; std::optional<qint64> raw; };
    const QString zeros40(40, u'0');
    const Case cases[] = {
        {QStringLiteral("0.0000") + QString(40, u'9'), 1},                   // rounds up to 0.0001
        {QStringLiteral("0.0000") + QString(40, u'4') + u'9', 0},            // the fifth decimal decides
        {zeros40 + QStringLiteral("12.5"), 125000},                          // leading zeros count for nothing
        {QStringLiteral("12.5") + zeros40, 125000},
        {QStringLiteral("-12.50005") + zeros40, -125001},
        {u'1' + zeros40, std::nullopt},                                      // beyond the range
        {QStringLiteral("0.") + zeros40 + u'1', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto d = Decimal::fromSql(c.text);
        ASSERT_EQ(d.has_value(), c.raw.has_value());
        if (d) {
            EXPECT_EQ(d->raw(), *c.raw);
        }
    }
}

// An SQL null and an unreadable value both give zero, so only the ok flag tells them apart: true
// for the null, false for the bad text.
TEST(Decimal, ReadsDatabaseValues)
{
    bool ok = false;
    EXPECT_EQ(Decimal::fromVariant(QVariant(), &ok), Decimal(0));
    EXPECT_TRUE(ok);  // an empty SUM is zero
    EXPECT_EQ(Decimal::fromVariant(QVariant(QStringLiteral("1234.50")), &ok), D("1234.5"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decimal::fromVariant(QVariant(5), &ok), Decimal(5));
    EXPECT_EQ(Decimal::fromVariant(QVariant(qlonglong(10000000000000LL)), &ok), Decimal(qint64(10000000000000LL)));
    // In binary, 0.1 + 0.2 is slightly more than 0.3. Keeping four decimals removes that tail, so
    // the result equals the exact 0.3.
    EXPECT_EQ(Decimal::fromVariant(QVariant(0.1 + 0.2), &ok), D("0.3"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decimal::fromVariant(QVariant(2.675), &ok), D("2.675"));
    // 1.00005 is 10000.5 ten-thousandths and goes to 10001; its negative goes to -10001. Doubles
    // thus follow the same half away from zero rule as texts.
    EXPECT_EQ(Decimal::fromVariant(QVariant(1.00005), &ok), D("1.0001"));
    EXPECT_EQ(Decimal::fromVariant(QVariant(-1.00005), &ok), D("-1.0001"));
    EXPECT_EQ(Decimal::fromVariant(QVariant(1e-9), &ok), Decimal(0));
    EXPECT_EQ(Decimal::fromVariant(QVariant(12345678.9), &ok), D("12345678.9"));

    // Text from the database is read as SQL, not as a typed Spanish amount: the second dot makes
    // it unreadable, although ParseAmount accepts this same text as 1500000.
    EXPECT_EQ(Decimal::fromVariant(QVariant(QStringLiteral("1.500.000")), &ok), Decimal(0));
    EXPECT_FALSE(ok);
    // NaN and magnitudes beyond the range are reported through ok rather than by an exception,
    // unlike the integer constructors tested below.
    Decimal::fromDouble(std::nan(""), &ok);
    EXPECT_FALSE(ok);
    Decimal::fromDouble(1e30, &ok);
    EXPECT_FALSE(ok);
}

TEST(Decimal, TakesWholeNumbersOfAnyType)
{
    EXPECT_EQ(Decimal(qsizetype(3)).raw(), 30000);
    EXPECT_EQ(Decimal(7u).raw(), 70000);
    // The whole-number limits follow from the scale of 10000. 922337203685477 becomes
    // 9223372036854770000, which still fits in a qint64, while 922337203685478 becomes
    // 9223372036854780000, past the maximum of 9223372036854775807, and throws.
    EXPECT_EQ(str(Decimal(qint64(-922337203685477LL)).toSql(0)), "-922337203685477");
    EXPECT_THROW(Decimal(std::numeric_limits<quint64>::max()), std::overflow_error);
    EXPECT_THROW(Decimal(qint64(922337203685478LL)), std::overflow_error);
    const Decimal d = D("2.5");
    // Plain integers mix with Decimal in arithmetic and comparisons, and on either side of the
    // operator, as 0 < d and 1 - d require.
    EXPECT_EQ(d * 2, Decimal(5));
    EXPECT_TRUE(d > 0);
    EXPECT_TRUE(0 < d);
    EXPECT_EQ(1 - d, D("-1.5"));
}

TEST(Decimal, SumsAreExact)
{
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    // Relies on a default Decimal being zero. Each 0.01 adds exactly 100 ten-thousandths, so a
    // thousand of them make exactly 100000, which is 10; the same loop with doubles would
    // accumulate binary error.
    Decimal total;
    for (int i = 0; i < 1000; ++i) total += D("0.01");
    EXPECT_EQ(total, Decimal(10));
    EXPECT_EQ(D("1500000") - D("1500000.01"), D("-0.01"));
    EXPECT_EQ(Decimal(qint64(10000000000000LL)) + D("0.01"), D("10000000000000.01"));
}

TEST(Decimal, MultipliesAndDividesRoundingHalfAwayFromZero)
{
    EXPECT_EQ(D("1.5") * D("2"), D("3"));
    EXPECT_EQ(D("0.0001") * D("0.5"), D("0.0001"));    // 0.00005 -> up
    EXPECT_EQ(D("-0.0001") * D("0.5"), D("-0.0001"));  // -0.00005 -> away from zero
    EXPECT_EQ(D("0.0001") * D("0.4"), D("0"));
    EXPECT_EQ(D("1234567.89") * D("7350"), D("9074073991.5"));
    // Quotients are cut to four decimals with the same rounding as products: 10/3 stops at 3.3333,
    // 2/3 goes up to 0.6667, and -2/3 goes to -0.6667, away from zero.
    EXPECT_EQ(Decimal(10) / Decimal(3), D("3.3333"));
    EXPECT_EQ(Decimal(2) / Decimal(3), D("0.6667"));
    EXPECT_EQ(Decimal(-2) / Decimal(3), D("-0.6667"));
    EXPECT_EQ(Decimal(1500000) / D("7350"), D("204.0816"));
    EXPECT_THROW(Decimal(1) / Decimal(0), std::domain_error);
    // Each operand fits, as 900000000000000 is below the limit of about 922337203685477, but the
    // results do not. Overflow must throw, since a wrapped amount would look like a valid one. The
    // last line passes a qint64 maximum that already fails when scaled.
    EXPECT_THROW(Decimal(qint64(900000000000000LL)) * Decimal(10), std::overflow_error);
    EXPECT_THROW(Decimal(qint64(900000000000000LL)) + Decimal(qint64(900000000000000LL)), std::overflow_error);
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max()), std::overflow_error);
}

TEST(Decimal, ComparesRoundsAndWrites)
{
    EXPECT_LT(D("-0.01"), Decimal(0));
    EXPECT_GT(D("1000.0001"), Decimal(1000));
    EXPECT_EQ(D("2.50"), D("2.5"));
    EXPECT_EQ(-D("2.5"), D("-2.5"));
    EXPECT_EQ(D("-2.5").abs(), D("2.5"));
    EXPECT_EQ(D("-2.5").sign(), -1);
    EXPECT_EQ(Decimal().sign(), 0);
    EXPECT_TRUE(D("-0.0000").isZero());
    EXPECT_DOUBLE_EQ(D("1234.5").toDouble(), 1234.5);

    struct Case { const char* v; int decimals; const char* rounded; };
    // Asking for more than four decimals leaves the value as it is, and a negative count behaves
    // like zero: 7.5 to -1 gives 8, not 10.
    const Case cases[] = {
        {"2.345", 2, "2.35"}, {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},    {"0.4999", 0, "0"},     {"1.2345", 3, "1.235"}, {"1.2345", 4, "1.2345"},
        {"1.2345", 9, "1.2345"}, {"7.5", -1, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.v) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(D(c.v).round(c.decimals), D(c.rounded));
    }
    // Goes to whole units with the same rule for halves, so 2.5 gives 3 and -1234.5 gives -1235.
    EXPECT_EQ(D("2.5").toInt64Rounded(), 3);
    EXPECT_EQ(D("-1234.5").toInt64Rounded(), -1235);

    // The default writes at least two decimals but drops none that count: 3 is "3.00", while
    // -0.125 and 0.0001 keep all their digits. The decimal separator is a dot without grouping,
    // the form fromSql reads.
    EXPECT_EQ(str(D("1234.5").toSql()), "1234.50");
    EXPECT_EQ(str(Decimal(3).toSql()), "3.00");
    EXPECT_EQ(str(Decimal(3).toSql(0)), "3");
    EXPECT_EQ(str(D("-0.125").toSql()), "-0.125");
    EXPECT_EQ(str(D("0.0001").toSql()), "0.0001");
    EXPECT_EQ(str(Decimal().toSql()), "0.00");
    EXPECT_EQ(str(Decimal(qint64(10000000000000LL)).toSql()), "10000000000000.00");
    // fromRaw takes the stored integer without scaling, so it can reach the end of the range. The
    // minimum plus one is the exact mirror of the largest raw value read in the first table.
    EXPECT_EQ(str(Decimal::fromRaw(std::numeric_limits<qint64>::min() + 1).toSql()), "-922337203685477.5807");
}

// ---------------------------------------------------------------- number formats

class Formats : public UnderLocale {};

// Patterns use a comma for grouping and a dot for decimals, while the text shown has them the
// other way round: 1234.5 with "#,##0.#0" is "1.234,50".
TEST_P(Formats, NumberPatterns)
{
    struct Case { const char* value; const char* fmt; const char* shown; };
    // A 0 forces a digit and a # shows one only if it is needed, but the decimal comma stays even
    // with nothing after it: 4500 with "#,###.##" is "4.500,". Groups are of three wherever the
    // pattern puts its comma. A bare % multiplies by 100, a quoted one is plain text, and a
    // trailing comma divides by 1000. Sections after semicolons serve negatives and zero; the
    // negative one brings its own marks, so -5 is "(5)" without a minus. An empty pattern writes
    // the value ungrouped.
    const Case cases[] = {
        // guaraníes
        {"0", "#,##0", "0"},
        {"1", "#,##0", "1"},
        {"999", "#,##0", "999"},
        {"1000", "#,##0", "1.000"},
        {"1234567", "#,##0", "1.234.567"},
        {"-1500", "#,##0", "-1.500"},
        {"0.5", "#,##0", "1"},
        {"0.4999", "#,##0", "0"},
        {"2.5", "#,##0", "3"},       // half away from zero, not to even
        {"-2.5", "#,##0", "-3"},
        {"-0.4", "#,##0", "0"},      // no "-0"
        {"1234.5678", "#,##0", "1.235"},
        {"10000000000000", "#,##0", "10.000.000.000.000"},
        {"-9999999999999.5", "#,##0", "-10.000.000.000.000"},
        // dollars: two decimals always
        {"0", "#,##0.#0", "0,00"},
        {"0.5", "#,##0.#0", "0,50"},
        {"3", "#,##0.#0", "3,00"},
        {"1234.5", "#,##0.#0", "1.234,50"},
        {"1234.565", "#,##0.#0", "1.234,57"},
        {"1234.564", "#,##0.#0", "1.234,56"},
        {"-0.005", "#,##0.#0", "-0,01"},
        {"-0.004", "#,##0.#0", "0,00"},
        {"-1234567.891", "#,##0.#0", "-1.234.567,89"},
        {"10000000000000.125", "#,##0.#0", "10.000.000.000.000,13"},
        {"999.995", "#,##0.#0", "1.000,00"},
        // no mandatory digit: zero shows empty
        {"0", "#,###", ""},
        {"0.4", "#,###", ""},
        {"-0.4", "#,###", ""},
        {"0.5", "#,###", "1"},
        {"999", "#,###", "999"},
        {"1500", "#,###", "1.500"},
        {"-1500", "#,###", "-1.500"},
        {"1234567890123", "#,###", "1.234.567.890.123"},
        {"0", "#,###.#0", ",00"},
        {"0.5", "#,###.#0", ",50"},
        {"1500.25", "#,###.#0", "1.500,25"},
        {"-1500.255", "#,###.#0", "-1.500,26"},
        // cash-box totals
        {"0", "#,##0.00", "0,00"},
        {"1234.5", "#,##0.00", "1.234,50"},
        {"-0.5", "#,##0.00", "-0,50"},
        {"-10000000000000", "#,##0.00", "-10.000.000.000.000,00"},
        // plain
        {"1234.5", "0", "1235"},
        {"0", "0", "0"},
        {"-7.5", "0", "-8"},
        {"1234.5", "0.00", "1234,50"},
        {"1234567.5", "0.00", "1234567,50"},
        // other patterns of the system
        {"4500", "#,###.##", "4.500,"},
        {"0.5", "#,###.##", ",5"},
        {"0", "#,###.##", ","},
        {"1234567", "#,####", "1.234.567"},
        {"0", "#,###0", "0"},
        {"15000", "#,###0", "15.000"},
        {"1500", "#,###,#0", "1.500"},
        {"12.5", "##.##0", "12,500"},
        {"0.125", "#,##0.#0%", "12,50%"},
        {"12.5", "#,##0.#0\"%\"", "12,50%"},
        {"-5", "#,##0;(#,##0)", "(5)"},
        {"0", "#,##0;(#,##0);\"cero\"", "cero"},
        {"1500000", "#,##0,", "1.500"},
        {"1234.5", "", "1234,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " with " + c.fmt);
        EXPECT_EQ(str(rt::Format(D(c.value), QString::fromUtf8(c.fmt))), c.shown);
    }
}

TEST_P(Formats, NumberOverloads)
{
    // The overloads must agree with the Decimal version whatever the argument type; doubles in
    // particular must round by their written decimal value.
    EXPECT_EQ(str(rt::Format(1234.5, QStringLiteral("#,##0.#0"))), "1.234,50");
    EXPECT_EQ(str(rt::Format(2.675, QStringLiteral("0.00"))), "2,68");  // 2.675 as written, not 2.67499...
    EXPECT_EQ(str(rt::Format(-0.005, QStringLiteral("#,##0.#0"))), "-0,01");
    EXPECT_EQ(str(rt::Format(qint64(10000000000000LL), QStringLiteral("#,##0"))), "10.000.000.000.000");
    EXPECT_EQ(str(rt::Format(0, QStringLiteral("#,###"))), "");
    EXPECT_EQ(str(rt::Format(qsizetype(1500), QStringLiteral("#,###"))), "1.500");
    EXPECT_EQ(str(rt::Format(1500u, QStringLiteral("#,##0.#0"))), "1.500,00");
    // An integer too large for a Decimal throws in the constructor, but Format returns an empty
    // text for it, as it does for NaN. Callers therefore see a blank, not an exception.
    EXPECT_EQ(str(rt::Format(std::numeric_limits<quint64>::max(), QStringLiteral("#,##0"))), "");
    EXPECT_EQ(str(rt::Format(-1500, QStringLiteral("#,##0"))), "-1.500");
    EXPECT_EQ(str(rt::Format(std::nan(""), QStringLiteral("#,##0"))), "");
    EXPECT_EQ(str(rt::Format(std::numeric_limits<qint64>::max(), QStringLiteral("#,##0"))), "");
}

// A pattern is read once and kept: patterns used in turns, more patterns than are kept at
// once, and two threads formatting at the same time each get their own pattern's text.
TEST(FormatPatterns, EveryPatternKeepsItsOwnMeaning)
{
    const Decimal v = D("1234.5");
    // Switching among three patterns on every round would expose a kept pattern being returned for
    // the wrong text. The negated value also takes the second section of its pattern.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(str(rt::Format(v, QStringLiteral("#,##0"))), "1.235");
        ASSERT_EQ(str(rt::Format(v, QStringLiteral("#,##0.#0"))), "1.234,50");
        ASSERT_EQ(str(rt::Format(-v, QStringLiteral("#,##0;(#,##0)"))), "(1.235)");
    }
    // Patterns made at run time, each with its own literal text.
    const auto madePatterns = [&v](int from, int to) {
        for (int n = from; n < to; ++n) {
            const QString shown = rt::Format(v, QStringLiteral("#,##0.#0 \"U%1\"").arg(n));
            if (shown != QStringLiteral("1.234,50 U%1").arg(n)) return false;
        }
        return true;
    };
    EXPECT_TRUE(madePatterns(0, 600));
    EXPECT_TRUE(madePatterns(0, 20));  // the first ones again, after many others
    bool otherThread = false;
    // The two ranges overlap on 300 to 599, so both threads may ask for the same new patterns at
    // the same time, while each also brings patterns of its own. v is captured by reference and
    // stays alive because the thread is joined before the test ends.
    std::thread t([&] { otherThread = madePatterns(0, 600) && rt::Format(v, QStringLiteral("#,##0")) == u"1.235"; });
    // Must run before the join, or the threads would work one after the other. otherThread is a
    // plain bool, so it may be read only once join has returned.
    const bool thisThread = madePatterns(300, 900);
    t.join();
    EXPECT_TRUE(thisThread);
    EXPECT_TRUE(otherThread);
}

// ---------------------------------------------------------------- typed amounts

TEST_P(Formats, ParsesSpanishAmounts)
{
    struct Case { const char* text; const char* value; };  // value nullptr: refused
    // Dots are accepted only as separators of complete groups of three. "1.5" and "1234.50" are
    // refused rather than guessed at, since reading the dot either way could change the amount
    // greatly. Grouping is optional, a fifth decimal rounds (1,23456 gives 1.2346), and a trailing
    // comma is allowed, as in the "4.500," that Format itself can produce.
    const Case cases[] = {
        {"1.500.000", "1500000"}, {"1.234,5", "1234.5"}, {"1234,56", "1234.56"},
        {"-12,5", "-12.5"},       {"  7  ", "7"},        {",50", "0.5"},
        {"4.500,", "4500"},       {"+3", "3"},           {"0", "0"},
        {"0,00", "0"},            {"-1.234.567,891", "-1234567.891"},
        {"1,23456", "1.2346"},    {"10.000.000.000.000", "10000000000000"},
        {"", nullptr},            {"   ", nullptr},     {",", nullptr},
        {"-", nullptr},           {"abc", nullptr},     {"1.5", nullptr},
        {"12.34.5", nullptr},     {"1.2345", nullptr},  {"1234.50", nullptr},
        {"1,2,3", nullptr},       {"1.500,00,1", nullptr}, {"12a", nullptr},
        {"1 500", nullptr},       {"--5", nullptr},     {"5-", nullptr},
        {".500", nullptr},        {"1.500.", nullptr},  {"1e3", nullptr},
        {"1.000.000.000.000.000", nullptr},  // beyond the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = rt::ParseAmount(QString::fromUtf8(c.text));
        if (!c.value) {
            EXPECT_FALSE(v.has_value());
        } else {
            // Stops the test if the amount was refused, because the next line dereferences the
            // optional.
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, D(c.value));
        }
    }
}

TEST(AmountBound, TypedAmountsBeyondTheBoundAreRefused)
{
    struct Case {
        const char* text;
        const char* value;  // nullptr: refused
    };
    // The bound lies just under ten thousand million on both sides of zero, and it is applied
    // after rounding to four decimals. Texts that are malformed as amounts are refused here as
    // well.
    const Case cases[] = {
        {"9.999.999.999,9999", "9999999999.9999"},
        {"-9.999.999.999,9999", "-9999999999.9999"},
        {"9999999999,99", "9999999999.99"},
        {"1.500.000", "1500000"},
        {"0", "0"},
        {"10.000.000.000", nullptr},
        {"-10.000.000.000", nullptr},
        {"99.999.999.999.999", nullptr},
        {"9.999.999.999,99995", nullptr},  // rounds to 10.000.000.000
        {"1.5", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = rt::ParseBoundedAmount(QString::fromUtf8(c.text));
        if (!c.value) {
            EXPECT_FALSE(v.has_value());
        } else {
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, D(c.value));
            // The parser and InBound must agree on the limit; otherwise a value accepted when
            // typed could be rejected by a later check.
            EXPECT_TRUE(rt::InBound(*v));
        }
    }
}

TEST(AmountBound, EveryLaterCalculationOnABoundedValueFits)
{
    // The largest amount converted at a rate of 90.000 and by the projects' price factor.
    const Decimal max = rt::kMaxAmount;
    // 9999999999.9999 times 90000 is just under 900000000000000, below the Decimal limit of about
    // 922337203685477. Raising kMaxAmount or these factors uses up that small margin.
    EXPECT_NO_THROW((void)(max * 90000));
    EXPECT_NO_THROW((void)(-max * 90000));
    // Each product is about 20000000000000, so their sum also stays far below the limit.
    EXPECT_NO_THROW((void)(max * 2000 + max * 2000));

    struct Case {
        const char* a;
        const char* b;
        const char* product;   // nullptr: not computable within the bound
        const char* quotient;  // nullptr: not computable within the bound
    };
    // The bound applies to the result, not to the operands: 99999999999999 times 0.0001 is
    // 9999999999.9999 and passes, while the same value divided by 7000 is about 14285714285 and
    // fails. Negative results are bounded too: -3000000 times 4000 is -12000000000. Times 7000,
    // the large value exceeds even Decimal's range, and that has to come back as an empty
    // optional, not as an exception.
    const Case cases[] = {
        {"1500", "7300", "10950000", "0.2055"},
        {"9999999999.9999", "1", "9999999999.9999", "9999999999.9999"},
        {"100000", "100000", nullptr, "1"},           // 10^10: one past the bound
        {"99999999999999", "7000", nullptr, nullptr},  // a stored value from before the bound
        {"99999999999999", "0.0001", "9999999999.9999", nullptr},
        {"5", "0", "0", nullptr},                      // nothing divides by zero
        {"-3000000", "4000", nullptr, "-750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        // Both functions report failure by an empty optional, including division by zero, where
        // the plain operator throws std::domain_error.
        const auto p = rt::BoundedProduct(D(c.a), D(c.b));
        const auto q = rt::BoundedQuotient(D(c.a), D(c.b));
        if (c.product) {
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(*p, D(c.product));
        } else {
            EXPECT_FALSE(p.has_value());
        }
        if (c.quotient) {
            ASSERT_TRUE(q.has_value());
            EXPECT_EQ(*q, D(c.quotient));
        } else {
            EXPECT_FALSE(q.has_value());
        }
    }
}

TEST_P(Formats, ShownAmountsReadBackToTheSameValue)
{
    const char* values[] = {"0", "0.5", "3", "1234.5", "-1234567.89", "10000000000000.01", "999.99"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        // These patterns always write two decimals, so even zero leaves something to read: ",00"
        // at the least. "#,###" could not be in the list, because it shows zero as an empty text,
        // which ParseAmount refuses.
        for (const char* fmt : {"#,##0.#0", "#,###.#0", "#,##0.00"}) {
            const auto back = rt::ParseAmount(rt::Format(D(v), QString::fromLatin1(fmt)));
            ASSERT_TRUE(back.has_value()) << fmt;
            // Only the decimals shown can come back, so the comparison is with the rounded value,
            // not the original.
            EXPECT_EQ(*back, D(v).round(2)) << fmt;
        }
        // Without decimals the carry can add a group: 999.99 shows as "1.000" and must read back
        // as 1000, not as 1.
        const auto whole = rt::ParseAmount(rt::Format(D(v), QStringLiteral("#,##0")));
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(*whole, D(v).round(0));
    }
}

// ---------------------------------------------------------------- dates

TEST_P(Formats, DatePatterns)
{
    // Day, month, hour, minute and second are all different numbers, and all but the hour have one
    // digit, so a swapped field or a missing leading zero shows up in the text.
    const QDate d(2024, 3, 5);
    const QDateTime dt(d, QTime(14, 7, 9));
    EXPECT_EQ(str(rt::Format(d, QStringLiteral("dd/mm/yyyy"))), "05/03/2024");
    EXPECT_EQ(str(rt::Format(d, QStringLiteral("yyyy-mm-dd"))), "2024-03-05");
    EXPECT_EQ(str(rt::Format(d, QStringLiteral("YYYY-MM-DD"))), "2024-03-05");
    EXPECT_EQ(str(rt::Format(d, QStringLiteral("dd/mm/yy"))), "05/03/24");
    EXPECT_EQ(str(rt::Format(d, QStringLiteral("d/m/yyyy"))), "5/3/2024");
    // The letters mm mean minutes right after the hour and the month elsewhere, so "dd/mm/yyyy
    // hh:mm" uses both meanings. nn is minutes, which leaves the later mm in "hh:nn dd/mm" as the
    // month. Upper and lower case are equivalent.
    EXPECT_EQ(str(rt::Format(dt, QStringLiteral("hh:mm"))), "14:07");
    EXPECT_EQ(str(rt::Format(dt, QStringLiteral("hh:mm:ss"))), "14:07:09");
    EXPECT_EQ(str(rt::Format(dt, QStringLiteral("dd/mm/yyyy hh:mm"))), "05/03/2024 14:07");
    EXPECT_EQ(str(rt::Format(dt, QStringLiteral("hh:nn dd/mm"))), "14:07 05/03");
    EXPECT_EQ(str(rt::Format(QTime(9, 5), QStringLiteral("hh:mm"))), "09:05");
    // A date without a time counts as midnight.
    EXPECT_EQ(str(rt::Format(d, QStringLiteral("hh:mm"))), "00:00");
    EXPECT_EQ(str(rt::FormatDate(QDate(2023, 12, 31))), "31/12/2023");
    EXPECT_EQ(str(rt::FormatDateTime(QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1)))), "29/02/2024 00:00:01");
    EXPECT_EQ(str(rt::FormatDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)))), "29/02/2024 23:59:59");
    // A null date or date-time gives an empty text, so an unset field shows blank instead of an
    // invented date.
    EXPECT_EQ(str(rt::FormatDate(QDate())), "");
    EXPECT_EQ(str(rt::Format(QDateTime(), QStringLiteral("dd/mm/yyyy"))), "");
}

TEST_P(Formats, ParsesTypedDates)
{
    struct Case { const char* text; int y, m, d; };  // y 0: refused
    // The day comes first, with one or two digits for day and month, exactly four for the year,
    // and the same separator twice, slash or hyphen. The date must also exist: 29/02/2024 passes,
    // but 29/02/1900 does not, as 1900 was no leap year. Texts with underscores still in them are
    // refused, and so is a year with a leading zero such as 0999.
    const Case cases[] = {
        {"29/02/2024", 2024, 2, 29}, {"31/12/2024", 2024, 12, 31}, {"01/01/2000", 2000, 1, 1},
        {"15-01-2018", 2018, 1, 15}, {" 05/03/2024 ", 2024, 3, 5}, {"5/3/2024", 2024, 3, 5},
        {"15/06/1958", 1958, 6, 15},
        {"31/02/2024", 0, 0, 0},     {"29/02/2023", 0, 0, 0},      {"29/02/1900", 0, 0, 0},
        {"31/04/2024", 0, 0, 0},     {"32/01/2024", 0, 0, 0},      {"00/01/2024", 0, 0, 0},
        {"15/13/2024", 0, 0, 0},     {"15/00/2024", 0, 0, 0},      {"__/__/20__", 0, 0, 0},
        {"3_/02/2024", 0, 0, 0},     {"15/01/20__", 0, 0, 0},      {"15/01/24", 0, 0, 0},
        {"15/01-2024", 0, 0, 0},     {"2024-01-15", 0, 0, 0},      {"15/01/0999", 0, 0, 0},
        {"15.01.2024", 0, 0, 0},     {"", 0, 0, 0},                {"  /  /    ", 0, 0, 0},
        {"15/01/2024 10:00", 0, 0, 0}, {"015/01/2024", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const auto d = rt::ParseDate(text);
        // IsDate must give the same verdict as ParseDate, so code that checks first can rely on
        // the parse succeeding.
        EXPECT_EQ(rt::IsDate(text), c.y != 0);
        if (c.y == 0) {
            EXPECT_FALSE(d.has_value());
        } else {
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(*d, QDate(c.y, c.m, c.d));
        }
    }
}

TEST_P(Formats, ParsesTypedTimes)
{
    // The refusal mark is -1 because 0 is a real hour: "00:00" must be accepted.
    struct Case { const char* text; int h, m, s; };  // h -1: refused
    // The hour may have one digit but the minutes need two, so "9:05" passes and "14:7" does not.
    // Seconds are optional and default to zero, but a colon with nothing after it is refused.
    const Case cases[] = {
        {"14:07", 14, 7, 0}, {"00:00", 0, 0, 0}, {"23:59", 23, 59, 0}, {"9:05", 9, 5, 0},
        {"14:07:09", 14, 7, 9},
        {"24:00", -1, 0, 0}, {"12:60", -1, 0, 0}, {"__:__", -1, 0, 0}, {"1_:30", -1, 0, 0},
        {"14", -1, 0, 0},    {"", -1, 0, 0},      {"14:7", -1, 0, 0},  {"14:07:", -1, 0, 0},
        {"14.07", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = rt::ParseTime(QString::fromLatin1(c.text));
        if (c.h < 0) {
            EXPECT_FALSE(t.has_value());
        } else {
            ASSERT_TRUE(t.has_value());
            EXPECT_EQ(*t, QTime(c.h, c.m, c.s));
        }
    }
}

// Only the TEST_P cases of Formats are repeated for these locales; the plain TEST cases run once.
// The list mixes decimal dots and decimal commas, so output that followed the default locale would
// fail under at least one of them.
INSTANTIATE_TEST_SUITE_P(Locales, Formats,
                         ::testing::Values(QLocale::English, QLocale::C, QLocale::French, QLocale::Spanish),
                         localeName);

TEST(FormatsLocale, EnglishDefaultReallyGroupsWithCommas)
{
    // Guards the test above: under this default Qt's own formatting differs from ours.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(str(QLocale().toString(1234567.5, 'f', 2)), "1,234,567.50");
    EXPECT_EQ(str(rt::Format(D("1234567.5"), QStringLiteral("#,##0.#0"))), "1.234.567,50");
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow. The checks above are EXPECT rather than ASSERT so that a failure still reaches this
    // line.
    QLocale::setDefault(saved);
}

TEST(CurrencyAmounts, AGuaraniIsWholeAndADollarKeepsCents)
{
    // typed and stored are in SQL notation, since they go through D; shown is the Spanish text of
    // the field.
    struct Case {
        const char* moneda;
        const char* typed;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"G$", "250000.5", "250001", "250.001"},   {"G$", "1000.4999", "1000", "1.000"},
        {"G$", "-1500.5", "-1501", "-1.501"},       {"U$D", "1500.505", "1500.51", "1.500,51"},
        {"U$D", "0.125", "0.13", "0,13"},           {"U$D", "10955150.5", "10955150.5", "10.955.150,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.typed);
        // Rounds to the decimals of the currency, half away from zero: G$ 250000.5 becomes 250001
        // and -1500.5 becomes -1501, while U$D 1500.505 becomes 1500.51.
        const Decimal v = rt::AsCurrency(D(c.typed), QString::fromUtf8(c.moneda));
        EXPECT_EQ(v, D(c.stored));
        // The pattern has to show as many decimals as AsCurrency keeps. Showing fewer would make
        // the reading back below lose cents.
        const QString fmt = rt::CurrencyDecimals(QString::fromUtf8(c.moneda)) == 0 ? "#,##0" : "#,##0.#0";
        EXPECT_EQ(rt::Format(v, fmt), QString::fromUtf8(c.shown));
        // What is stored is what the field shows: formatting and reading back changes nothing.
        EXPECT_EQ(rt::ParseAmount(rt::Format(v, fmt)), v);
    }
}

TEST(Decimal, AShareIsRoundedOnceFromTheExactQuotient)
{
    struct Case {
        const char *a, *b, *c;
        int decimals;
        const char* expected;
    };
    // Each result is a × b / c with the full quotient kept until the last step: 100000 × 80 / 300
    // is 26666.666..., rounded once to 26666.67. Dividing first would round 80 / 300 to four
    // decimals and then multiply that error by the amount.
    const Case cases[] = {
        {"10000000", "80", "300", 0, "2666667"},      // not 10.000.000 × 26,6667 / 100 = 2.666.670
        {"150000000", "50", "300", 0, "25000000"},    // not 25.000.050
        {"100000", "80", "300", 2, "26666.67"},       // not 26.666,70
        {"0.5", "1", "1", 0, "1"},                    // half away from zero
        {"-0.5", "1", "1", 0, "-1"},
        {"1", "1", "3", 4, "0.3333"},
        {"9999999999.99", "100", "300", 2, "3333333333.33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " x " + c.b + " / " + c.c);
        EXPECT_EQ(Decimal::mulDiv(D(c.a), D(c.b), D(c.c), c.decimals), D(c.expected));
    }
    // A zero divisor throws the same exception as the division operator, so callers must exclude
    // it or catch it.
    EXPECT_THROW((void)Decimal::mulDiv(D("1"), D("1"), D("0"), 2), std::domain_error);
}
