#include "session/WordNumber.h"

#include <QStringList>
#include <optional>

namespace WordNumber {

namespace {

const char* const kUnits[10] = {"", "UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
const char* const kTeens[10] = {"DIEZ", "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "DIECISEIS",
                                "DIECI", "DIECI", "DIECI"};  // 17..19: "DIECI" + unit
const char* const kTens[10] = {"", "", "VEINTE", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA",
                               "SETENTA", "OCHENTA", "NOVENTA"};
const char* const kHundreds[10] = {"", "CIEN", "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                   "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

// Long scale: 0 thousand, then singular/plural pairs for each power of a million.
const char* const kScale[41] = {
    "MIL",
    "MILLON", "MILLONES",
    "BILLON", "BILLONES",
    "TRILLON", "TRILLONES",
    "cuatrillón", "cuatrillones",
    "quintillón", "quintillones",
    "sextillón", "sextillones",
    "septillón", "septillones",
    "octillón", "octillones",
    "nonillón", "nonillones",
    "decillón", "decillones",
    "undecillón", "undecillones",
    "duodecillón", "duodecillones",
    "tredecillón", "tredecillones",
    "cuatordecillón", "cuatordecillones",
    "quindecillón", "quindecillones",
    "sexdecillón", "sexdecillones",
    "septendecillón", "septendecillones",
    "octodecillón", "octodecillones",
    "novendecillón", "novendecillones",
    "vigintillón", "vigintillones",
};
constexpr int kLastScale = 40;

QString scale(int index)
{
    return QString::fromUtf8(kScale[index]);
}

// Trims blanks (not other white space) at both ends.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

struct Number {
    bool negative = false;
    QString whole;     // digits, no leading zeros, "0" for zero
    QString fraction;  // digits after the point, as written
};

// A number is an optional sign, digits and an optional "." with digits; at least one
// digit. Nothing depends on the machine's locale.
std::optional<Number> readNumber(const QString& s)
{
    Number n;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        n.negative = s[i] == u'-';
        ++i;
    }
    bool point = false;
    int digits = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
            if (point) n.fraction += c;
            else if (!(n.whole.isEmpty() && c == u'0')) n.whole += c;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    if (n.whole.isEmpty()) n.whole = QStringLiteral("0");
    return n;
}

// Adds one to a string of digits.
QString increment(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == u'9') {
        digits[i] = u'0';
        --i;
    }
    if (i < 0) digits.prepend(u'1');
    else digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// Words of one group of three digits; "" for "000".
QString groupWords(const QString& group)
{
    const int h = group[0].unicode() - u'0';
    const int t = group[1].unicode() - u'0';
    const int u = group[2].unicode() - u'0';
    QString rest;
    if (t == 1) {
        rest = QString::fromLatin1(kTeens[u]);
        if (u >= 7) rest += QString::fromLatin1(kUnits[u]);
    } else if (t == 2) {
        rest = u == 0 ? QStringLiteral("VEINTE") : QStringLiteral("VEINTI") + QString::fromLatin1(kUnits[u]);
    } else if (t >= 3) {
        rest = QString::fromLatin1(kTens[t]);
        if (u != 0) rest += QStringLiteral(" Y ") + QString::fromLatin1(kUnits[u]);
    } else {
        rest = QString::fromLatin1(kUnits[u]);
    }
    if (h == 0) return rest;
    if (t == 0 && u == 0) return QString::fromLatin1(kHundreds[h]);
    const QString hundred = h == 1 ? QStringLiteral("CIENTO") : QString::fromLatin1(kHundreds[h]);
    return hundred + u' ' + rest;
}

// Mode 1 (one whole number and its unit name) and mode 2 (one group, bare).
QString wholeNumber(const QString& text, const QString& singular, const QString& plural, int mode)
{
    QString t = trimBlanks(text);
    if (!t.isEmpty() && !(t[0] >= u'0' && t[0] <= u'9')) t.remove(0, 1);  // a sign
    const auto n = readNumber(t);
    if (!n) return {};
    QString digits = n->whole;
    if (!n->fraction.isEmpty() && n->fraction[0] >= u'5') digits = increment(digits);  // half away from zero
    const bool isOne = digits == u"1";

    while (digits.size() % 3 != 0) digits.prepend(u'0');
    QStringList groups;  // groups[k]: k = 0 units, 1 thousands, 2 millions, ...
    for (qsizetype end = digits.size(); end > 0; end -= 3) groups << digits.mid(end - 3, 3);

    QString words;
    if (groups.size() == 1) {
        words = groupWords(groups[0]);
        if (mode == 1) {
            if (words.isEmpty()) words = QStringLiteral("CERO");
            if (words.endsWith(u"UN") && singular.isEmpty()) words += u'O';
        }
    } else {
        QStringList parts;  // from the left
        for (int k = 0; k < groups.size(); ++k) {
            if (k > kLastScale) return QStringLiteral("?");
            const QString& g = groups[k];
            const bool zero = g == u"000";
            QString w = groupWords(g);
            if (k == 0 && w.endsWith(u"UN") && singular.isEmpty() && plural.isEmpty()) w += u'O';
            QString part;
            if (k == 0) {
                part = w;
            } else if (k % 2 == 1) {
                // Thousands of a scale: "MIL", not "UN MIL".
                part = w == u"UN" ? QString() : w;
                if (!zero) part = trimBlanks(part + u' ' + scale(0));
                // Thousands of millions (billions, ...) need the scale word of the group
                // below when that group did not write its plural: "MIL MILLONES",
                // "UN BILLON QUINIENTOS MIL MILLONES".
                if (k >= 3 && !zero && !parts.join(u' ').contains(scale(k - 1), Qt::CaseInsensitive))
                    part += u' ' + scale(k - 1);
            } else {
                if (w == u"UN") part = QStringLiteral("UN ") + scale(k - 1);
                else if (!zero) part = w + u' ' + scale(k);
            }
            if (!part.isEmpty()) parts.prepend(part);
        }
        words = parts.join(u' ');
    }
    if (mode == 1) {
        words += u' ' + (isOne ? singular : plural);
    }
    return trimBlanks(words);
}

}  // namespace

QString Numero_Letras(const QString& value, const QString& singular, const QString& plural,
                      const QString& spare1, const QString& spare2, int mode)
{
    Q_UNUSED(spare1);
    Q_UNUSED(spare2);
    if (mode == 1 || mode == 2) return wholeNumber(value, singular, plural, mode);

    const QString text = trimBlanks(value);
    if (text.isEmpty()) return {};
    QString result;
    for (const QString& piece : text.split(u' ')) {
        const auto n = readNumber(piece);
        if (!n) {
            result += piece + u' ';
            continue;
        }
        // The whole part, toward zero: the decimals are not written.
        if (n->negative && n->whole != u"0") result += QStringLiteral("menos ");
        result += wholeNumber(n->whole, singular, plural, 1) + u' ';
    }
    return trimBlanks(result);
}

}  // namespace WordNumber
