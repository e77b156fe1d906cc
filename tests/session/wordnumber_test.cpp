// Amounts in words for receipts.
#include "runtime/Formats.h"
#include "session/WordNumber.h"

#include <QLocale>
#include "support/UnderLocale.h"

#include <gtest/gtest.h>

namespace {

// Gives UTF-8 bytes, so that a result compares with the plain literals of the tables, accents
// included ("cuatrillón"), and can be read in a failure message.
std::string str(const QString& s)
{
    return s.toStdString();
}

// Leaves the two spare arguments empty. With the value alone it uses mode 0 and no unit names,
// where a number inside a text is replaced and the rest stays: "Total 1500 Gs" becomes "Total MIL
// QUINIENTOS Gs".
QString words(const QString& value, const QString& singular = {}, const QString& plural = {}, int mode = 0)
{
    return WordNumber::Numero_Letras(value, singular, plural, QString(), QString(), mode);
}

// The value is text, not a number, because signs, spaces, leading zeros and the words around the
// digits are part of what is tested.
struct Case {
    const char* value;
    const char* expected;
};

// Written as every receipt calls it: mode 0, no unit names.
const Case kTextCases[] = {
    // worked examples
    {"0", "CERO"},
    {"1", "UNO"},
    {"15", "QUINCE"},
    {"17", "DIECISIETE"},
    {"20", "VEINTE"},
    {"21", "VEINTIUNO"},
    {"22", "VEINTIDOS"},
    {"31", "TREINTA Y UNO"},
    {"100", "CIEN"},
    {"101", "CIENTO UNO"},
    {"110", "CIENTO DIEZ"},
    {"555", "QUINIENTOS CINCUENTA Y CINCO"},
    {"1000", "MIL"},
    {"1001", "MIL UNO"},
    {"2000", "DOS MIL"},
    {"21000", "VEINTIUN MIL"},
    {"100000", "CIEN MIL"},
    {"1000000", "UN MILLON"},
    {"1500000", "UN MILLON QUINIENTOS MIL"},
    {"2000000", "DOS MILLONES"},
    {"2001000", "DOS MILLONES MIL"},
    {"21000000", "VEINTIUN MILLONES"},
    {"1000000000", "MIL MILLONES"},
    {"1500000000", "MIL QUINIENTOS MILLONES"},
    {"1000000000000", "UN BILLON"},
    {"-5", "menos CINCO"},
    {"Total 1500 Gs", "Total MIL QUINIENTOS Gs"},
    // edge cases
    {"", ""},
    {"   ", ""},
    {"-0", "CERO"},
    {"007", "SIETE"},
    {"+5", "CINCO"},
    {"a  1", "a  UNO"},
    {"1.500", "UNO"},  // the point is a decimal point: callers remove grouping points
    {"1001000", "UN MILLON MIL"},
    // the word tables
    {"10", "DIEZ"},
    {"11", "ONCE"},
    {"12", "DOCE"},
    {"13", "TRECE"},
    {"14", "CATORCE"},
    {"16", "DIECISEIS"},
    {"18", "DIECIOCHO"},
    {"19", "DIECINUEVE"},
    {"23", "VEINTITRES"},
    {"29", "VEINTINUEVE"},
    {"40", "CUARENTA"},
    {"44", "CUARENTA Y CUATRO"},
    {"56", "CINCUENTA Y SEIS"},
    {"67", "SESENTA Y SIETE"},
    {"78", "SETENTA Y OCHO"},
    {"99", "NOVENTA Y NUEVE"},
    {"200", "DOSCIENTOS"},
    {"321", "TRESCIENTOS VEINTIUNO"},
    {"415", "CUATROCIENTOS QUINCE"},
    {"600", "SEISCIENTOS"},
    {"717", "SETECIENTOS DIECISIETE"},
    {"801", "OCHOCIENTOS UNO"},
    {"999", "NOVECIENTOS NOVENTA Y NUEVE"},
    {"1000001", "UN MILLON UNO"},
    {"1250000", "UN MILLON DOSCIENTOS CINCUENTA MIL"},
    {"2500000000", "DOS MIL QUINIENTOS MILLONES"},
    {"1001000000", "MIL MILLONES UN MILLON"},
    {"2000000000000", "DOS BILLONES"},
    {"1000000000000000", "MIL BILLONES"},
    {"1000000000000000000", "UN TRILLON"},
    {"1000000000000000000000000", "UN cuatrillón"},
    {"2000000000000000000000000", "DOS cuatrillones"},
    {"-1500000", "menos UN MILLON QUINIENTOS MIL"},
    {"a -1 b", "a menos UNO b"},
    // thousands of millions below a higher group keep their scale word
    {"1500000000000", "UN BILLON QUINIENTOS MIL MILLONES"},
    {"5000500000000000", "CINCO MIL BILLONES QUINIENTOS MIL MILLONES"},
    {"1002001000000", "UN BILLON DOS MIL MILLONES UN MILLON"},
    {"1000001000000", "UN BILLON UN MILLON"},
    // decimals are not written; the whole part goes toward zero
    {"5.9", "CINCO"},
    {"-5.5", "menos CINCO"},
    {"-0.5", "CERO"},
    {"1500000.00", "UN MILLON QUINIENTOS MIL"},
    {".5", "CERO"},
    {"5.", "CINCO"},
    // no locale: grouping commas, exponents and signs after the digits are no numbers
    {"1,250,000", "1,250,000"},
    {"1,5", "1,5"},
    {"1e3", "1e3"},
    {"5-", "5-"},
    {"-", "-"},
    {".", "."},
    {"G$ 1500000", "G$ UN MILLON QUINIENTOS MIL"},
};

// The parameter is a locale from the list at the end. Each TEST_P below runs once per locale and
// expects the same words, so no expectation may depend on a locale's separators.
class WordNumberTest : public testsupport::UnderLocale {};

}  // namespace

TEST_P(WordNumberTest, WritesTextsInWords)
{
    for (const Case& c : kTextCases) {
        // EXPECT_EQ lets the loop go on after a failure, so the trace tells which input failed
        // where rows share their words, as "0" and "-0" do.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(str(words(QString::fromUtf8(c.value))), c.expected);
    }
}

// The singular name goes with exactly 1, the plural with the others, 0 and 1001 included. A final
// "UNO" loses its O before a unit: 21 gives "VEINTIUN GUARANIES", while the bare number gives
// "VEINTIUNO".
TEST_P(WordNumberTest, UnitNames)
{
    const QString s = QStringLiteral("GUARANI"), p = QStringLiteral("GUARANIES");
    // A round million takes the unit directly, with no "DE" between them, and in "pago 1" the unit
    // follows the number inside the text.
    const Case cases[] = {
        {"1", "UN GUARANI"},           {"21", "VEINTIUN GUARANIES"}, {"1000", "MIL GUARANIES"},
        {"0", "CERO GUARANIES"},       {"1001", "MIL UN GUARANIES"}, {"2", "DOS GUARANIES"},
        {"pago 1", "pago UN GUARANI"}, {"1000000", "UN MILLON GUARANIES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(str(words(QString::fromUtf8(c.value), s, p)), c.expected);
    }
    // Only the singular name decides the final "O" of a lone group.
    EXPECT_EQ(str(words(QStringLiteral("21"), QString(), p)), "VEINTIUNO GUARANIES");
}

// Mode 1 reads the whole value as one number: outer spaces are dropped, and a text that is no
// number gives nothing. Mode 2 is used here for a single group of at most three digits.
TEST_P(WordNumberTest, OneNumberAndOneGroupModes)
{
    const QString s = QStringLiteral("GUARANI"), p = QStringLiteral("GUARANIES");
    EXPECT_EQ(str(words(QStringLiteral("21"), s, p, 1)), "VEINTIUN GUARANIES");
    EXPECT_EQ(str(words(QStringLiteral("1"), s, p, 1)), "UN GUARANI");
    EXPECT_EQ(str(words(QStringLiteral("21"), {}, {}, 1)), "VEINTIUNO");
    // The sign is lost in this mode, where mode 0 would write "menos".
    EXPECT_EQ(str(words(QStringLiteral("-7"), {}, {}, 1)), "SIETE");
    EXPECT_EQ(str(words(QStringLiteral("2.5"), {}, {}, 1)), "TRES");  // rounded in this mode
    EXPECT_EQ(str(words(QStringLiteral("2.4"), {}, {}, 1)), "DOS");
    // Rounding comes before the choice of the name: 0.6 becomes 1 and so takes the singular.
    EXPECT_EQ(str(words(QStringLiteral("0.6"), s, p, 1)), "UN GUARANI");
    EXPECT_EQ(str(words(QStringLiteral(" 1500 "), {}, {}, 1)), "MIL QUINIENTOS");
    EXPECT_EQ(str(words(QStringLiteral("abc"), {}, {}, 1)), "");
    EXPECT_EQ(str(words(QStringLiteral("555"), {}, {}, 2)), "QUINIENTOS CINCUENTA Y CINCO");
    // Mode 2 adds no unit after the words, yet a given singular still shortens the ending to
    // "VEINTIUN".
    EXPECT_EQ(str(words(QStringLiteral("021"), s, p, 2)), "VEINTIUN");
    // A zero group is empty text in mode 2, where mode 0 writes "CERO".
    EXPECT_EQ(str(words(QStringLiteral("0"), {}, {}, 2)), "");
    EXPECT_EQ(str(words(QStringLiteral("100"), {}, {}, 2)), "CIEN");
}

// Whatever the fourth and fifth arguments hold, 31 must give the same words as in the table.
TEST_P(WordNumberTest, SpareArgumentsAreNotRead)
{
    EXPECT_EQ(str(WordNumber::Numero_Letras(QStringLiteral("31"), {}, {}, QStringLiteral("X"), QStringLiteral("Y"), 0)),
              "TREINTA Y UNO");
}

// The highest scale word reached is the one for 10^120. Two more digits still fit, 10^122 being a
// hundred of them; with 124 digits the number alone turns into "?", while its sign word and the
// text around it stay. The last value is 2^53 + 1, which a double cannot hold: it would end in
// 992, not 993.
TEST_P(WordNumberTest, LongestNumbers)
{
    const QString d121 = u'1' + QString(120, u'0');  // 10^120
    const QString d123 = u'1' + QString(122, u'0');  // 123 digits
    const QString d124 = u'1' + QString(123, u'0');  // 124 digits
    EXPECT_EQ(str(words(d121)), "UN vigintillón");
    EXPECT_EQ(str(words(d123)), "CIEN vigintillones");
    EXPECT_EQ(str(words(d124)), "?");
    EXPECT_EQ(str(words(u'-' + d124)), "menos ?");
    EXPECT_EQ(str(words(QStringLiteral("x ") + d124 + QStringLiteral(" y"))), "x ? y");
    // 10^117 is a thousand of 10^114 (index 38): "MIL novendecillones".
    EXPECT_EQ(str(words(u'1' + QString(117, u'0'))), "MIL novendecillones");
    // Every digit counts: no detour through floating point.
    EXPECT_EQ(str(words(QStringLiteral("9007199254740993"))),
              "NUEVE MIL SIETE BILLONES CIENTO NOVENTA Y NUEVE MIL DOSCIENTOS CINCUENTA Y CUATRO MILLONES "
              "SETECIENTOS CUARENTA MIL NOVECIENTOS NOVENTA Y TRES");
}

TEST_P(WordNumberTest, ReceiptLineFromAShownAmount)
{
    // The receipt takes the amount as shown ("#,##0"), removes the points and writes it.
    const QString shown = rt::Format(rt::Decimal(1250000), QStringLiteral("#,##0"));
    // The words below are built from this text, so a wrong format ends the test here. The points
    // are expected under each locale, English included.
    ASSERT_EQ(str(shown), "1.250.000");
    QString plain = shown;
    // The points have to go first, since the words read a point as the decimal one: "1.500" gives
    // just "UNO".
    plain.remove(u'.');
    EXPECT_EQ(str(words(plain)), "UN MILLON DOSCIENTOS CINCUENTA MIL");
    EXPECT_EQ(str(words(QString())), "");  // a caption without digits gives no words
}

// The locales disagree on separators: English groups with commas, German and Spanish write a
// decimal comma. A parser that followed the locale would take "1,5" for a number under German,
// where the table wants it left as it is.
INSTANTIATE_TEST_SUITE_P(Locales, WordNumberTest,
                         ::testing::Values(QLocale::English, QLocale::C, QLocale::German, QLocale::Spanish),
                         testsupport::localeName);
