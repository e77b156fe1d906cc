#include "runtime/Formats.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace rt {

namespace {

using i128 = __int128;

// ---------------------------------------------------------------- numbers

struct NumPattern {
    QString prefix;        // literal text before the digits
    QString suffix;        // literal text after the digits
    int intPlaces = 0;     // digit places before the point
    int minInt = 0;        // integer digits always shown (from the first "0" on)
    bool group = false;    // thousands grouping
    int divThousands = 0;  // "," right before the point / at the end: divide by 1000 each
    bool hasPoint = false;
    int decPlaces = 0;     // digit places after the point ("0" and "#")
    int decMin = 0;        // decimals always shown (up to the last "0")
    bool percent = false;
    bool hasDigits = false;
};

// Splits a pattern at ";" outside quotes and escapes.
QStringList splitSections(const QString& fmt)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'\\' && !quoted && i + 1 < fmt.size()) {
            cur += c;
            cur += fmt[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            cur += c;
        } else if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

NumPattern parsePattern(const QString& sec)
{
    NumPattern p;
    enum { Before, Int, Dec, After } where = Before;
    int pendingCommas = 0;
    int firstZero = -1;  // index among the integer places of the first "0"
    auto literal = [&](const QString& text) {
        if (where == Before) p.prefix += text;
        else p.suffix += text;
    };
    auto closeInt = [&] {
        p.divThousands += pendingCommas;
        pendingCommas = 0;
    };
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (c == u'0' || c == u'#') {
            if (where == Before || where == Int) {
                if (pendingCommas > 0 && where == Int) p.group = true;
                pendingCommas = 0;
                where = Int;
                if (c == u'0' && firstZero < 0) firstZero = p.intPlaces;
                ++p.intPlaces;
            } else if (where == Dec) {
                ++p.decPlaces;
                if (c == u'0') p.decMin = p.decPlaces;
            }
            // Digit places after literal suffix text are ignored.
            p.hasDigits = true;
        } else if (c == u'.' && !p.hasPoint && where != After) {
            closeInt();
            p.hasPoint = true;
            p.hasDigits = true;
            where = Dec;
        } else if (c == u',' && where == Int) {
            ++pendingCommas;
        } else {
            if (where == Int) {
                closeInt();
                where = After;
            } else if (where == Dec) {
                where = After;
            }
            if (c == u'%') {
                p.percent = true;
                literal(QStringLiteral("%"));
            } else if (c == u'\\' && i + 1 < sec.size()) {
                literal(QString(sec[++i]));
            } else if (c == u'"') {
                const qsizetype end = sec.indexOf(u'"', i + 1);
                const qsizetype stop = end < 0 ? sec.size() : end;
                literal(sec.mid(i + 1, stop - i - 1));
                i = stop;
            } else {
                literal(QString(c));
            }
        }
    }
    closeInt();
    p.minInt = firstZero < 0 ? 0 : p.intPlaces - firstZero;
    return p;
}

constexpr quint64 kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The value one section shows, rounded half away from zero to its decimal places:
// `whole` and the first `computed` decimals in `frac`.
struct Shown {
    quint64 whole = 0;
    quint64 frac = 0;
    int computed = 0;
    bool isZero() const { return whole == 0 && frac == 0; }
};

// |raw| (ten-thousandths) as section `p` shows it: mag / 10^4 * 100^percent / 1000^div.
// At most 8 decimals are computed (the value has 4, and "%" or "," shift by 2 or 3);
// further places are zeros. The whole part fits 64 bits: at most 9.3e14 * 100.
Shown shown(quint64 mag, const NumPattern& p)
{
    Shown s;
    s.computed = qMin(p.decPlaces, 8);
    const quint64 pow = kPow10[s.computed];
    if (!p.percent && p.divThousands == 0 && s.computed <= Decimal::Scale) {
        // The usual amounts: fewer decimals than the value has, in 64 bits.
        const quint64 unit = kPow10[Decimal::Scale - s.computed];
        quint64 n = mag / unit;
        if ((mag % unit) * 2 >= unit) ++n;
        s.whole = n / pow;
        s.frac = n % pow;
        return s;
    }
    i128 num = i128(mag);
    i128 den = Decimal::One;
    if (p.percent) num *= 100;
    num *= pow;
    for (int k = 0; k < p.divThousands && k < 8; ++k) den *= 1000;
    i128 n = num / den;
    if ((num % den) * 2 >= den) ++n;
    s.whole = quint64(n / pow);
    s.frac = quint64(n % pow);
    return s;
}

// The digits of v, at least minDigits of them (zeros in front), written backwards from
// `end`; returns where they start.
char16_t* digitsBackwards(quint64 v, int minDigits, char16_t* end)
{
    char16_t* d = end;
    int count = 0;
    do {
        *--d = char16_t(u'0' + v % 10);
        v /= 10;
        ++count;
    } while (v > 0);
    for (; count < minDigits; ++count) *--d = u'0';
    return d;
}

// The text of one section for a value already rounded, with a leading "-" when asked.
// A list formats a column cell by cell: the text is measured first and written into a
// single QString, the one allocation a cell costs.
QString render(const Shown& s, const NumPattern& p, bool minus)
{
    // Whole part: a lone 0 shows only when a "0" place asks for it; "0" places pad in front.
    char16_t whole[20];
    char16_t* const wholeEnd = whole + 20;
    const bool anyWhole = s.whole != 0 || p.minInt > 0;
    const char16_t* first = anyWhole ? digitsBackwards(s.whole, 1, wholeEnd) : wholeEnd;
    const qsizetype digits = wholeEnd - first;
    const qsizetype total = anyWhole ? qMax<qsizetype>(digits, p.minInt) : 0;
    const qsizetype pad = total - digits;
    const qsizetype separators = p.group && total > 0 ? (total - 1) / 3 : 0;

    // Decimals: the computed ones, then zeros; trailing zeros beyond the last "0" place dropped.
    char16_t frac[8] = {};
    if (s.computed > 0) digitsBackwards(s.frac, s.computed, frac + s.computed);
    const auto decimal = [&](int k) { return k < s.computed ? frac[k] : u'0'; };
    int decimals = p.decPlaces;
    while (decimals > p.decMin && decimal(decimals - 1) == u'0') --decimals;

    QString out((minus ? 1 : 0) + p.prefix.size() + total + separators + (p.hasPoint ? 1 : 0) + decimals +
                    p.suffix.size(),
                Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const auto copy = [&o](const QString& text) {
        std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), text.size(), o);
        o += text.size();
    };
    if (minus) *o++ = u'-';
    copy(p.prefix);
    for (qsizetype i = 0; i < total; ++i) {
        if (p.group && i > 0 && (total - i) % 3 == 0) *o++ = u'.';
        *o++ = i < pad ? u'0' : first[i - pad];
    }
    if (p.hasPoint) *o++ = u',';
    for (int k = 0; k < decimals; ++k) *o++ = decimal(k);
    copy(p.suffix);
    return out;
}

// A section without digit places shows its literal text only.
QString literalOnly(const NumPattern& p, bool minus)
{
    return (minus ? QStringLiteral("-") : QString()) + p.prefix + p.suffix;
}

// A pattern split into its sections and parsed.
struct Compiled {
    NumPattern positive;
    std::optional<NumPattern> negative;  // a second section that is not empty
    std::optional<NumPattern> zero;      // a third section that is not empty
};

Compiled compile(const QString& fmt)
{
    const QStringList sections = splitSections(fmt);
    Compiled c;
    c.positive = parsePattern(sections[0]);
    if (sections.size() >= 2 && !sections[1].isEmpty()) c.negative = parsePattern(sections[1]);
    if (sections.size() >= 3 && !sections[2].isEmpty()) c.zero = parsePattern(sections[2]);
    return c;
}

// The screens use a handful of patterns over and over: each is parsed once per thread.
// The reference is good until the next call.
const Compiled& compiled(const QString& fmt)
{
    // A column asks for the same pattern cell after cell: the last one is at hand first.
    thread_local QString lastFmt;
    thread_local const Compiled* last = nullptr;
    if (last && fmt == lastFmt) return *last;
    thread_local QHash<QString, Compiled> cache;
    auto it = cache.constFind(fmt);
    if (it == cache.cend()) {
        if (cache.size() >= 256) cache.clear();  // patterns built at run time must not pile up
        it = cache.insert(fmt, compile(fmt));
    }
    lastFmt = fmt;
    last = &*it;
    return *last;
}

QString plain(const Decimal& v)
{
    QString s = v.toSql(0);
    s.replace(u'.', u',');
    return s;
}

// ---------------------------------------------------------------- dates

QString formatDateTime(const QDate& date, const QTime& time, const QString& fmt)
{
    QString out;
    bool afterHour = false;
    auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    for (qsizetype i = 0; i < fmt.size();) {
        const QChar c = fmt[i];
        const QChar lc = c.toLower();
        if (c == u'\\' && i + 1 < fmt.size()) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            const qsizetype end = fmt.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? fmt.size() : end;
            out += fmt.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lc != u'd' && lc != u'm' && lc != u'y' && lc != u'h' && lc != u'n' && lc != u's') {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < fmt.size() && fmt[i + run].toLower() == lc) ++run;
        const QString token = fmt.mid(i, run);
        i += run;
        bool known = true;
        bool hour = false;
        if (lc == u'd' && run <= 2) {
            out += run == 1 ? QString::number(date.day()) : two(date.day());
        } else if (lc == u'm' && run <= 2 && afterHour) {
            out += run == 1 ? QString::number(time.minute()) : two(time.minute());
        } else if (lc == u'm' && run <= 2) {
            out += run == 1 ? QString::number(date.month()) : two(date.month());
        } else if (lc == u'y' && run == 2) {
            out += two(date.year() % 100);
        } else if (lc == u'y' && run == 4) {
            out += QString::number(date.year()).rightJustified(4, u'0');
        } else if (lc == u'h' && run <= 2) {
            out += run == 1 ? QString::number(time.hour()) : two(time.hour());
            hour = true;
        } else if (lc == u'n' && run <= 2) {
            out += run == 1 ? QString::number(time.minute()) : two(time.minute());
        } else if (lc == u's' && run <= 2) {
            out += run == 1 ? QString::number(time.second()) : two(time.second());
        } else {
            known = false;
            out += token;  // not a form the system uses: shown as written
        }
        if (known) afterHour = hour;
    }
    return out;
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

QString Format(const Decimal& v, const QString& fmt)
{
    if (fmt.isEmpty()) return plain(v);
    const Compiled& c = compiled(fmt);
    const bool neg = v.sign() < 0;
    const quint64 mag = neg ? quint64(0) - quint64(v.raw()) : quint64(v.raw());

    if (v.isZero() && c.zero) {
        const NumPattern& p = *c.zero;
        return p.hasDigits ? render(shown(0, p), p, false) : literalOnly(p, false);
    }
    if (neg && c.negative) {
        const NumPattern& p = *c.negative;
        return p.hasDigits ? render(shown(mag, p), p, false) : literalOnly(p, false);
    }
    const NumPattern& p = c.positive;
    if (!p.hasDigits) return literalOnly(p, neg);
    const Shown s = shown(mag, p);
    return render(s, p, neg && !s.isZero());
}

QString Format(double v, const QString& fmt)
{
    bool ok = false;
    const Decimal d = Decimal::fromDouble(v, &ok);
    return ok ? Format(d, fmt) : QString();
}

QString Format(const QDate& d, const QString& vbFmt)
{
    if (!d.isValid()) return {};
    return formatDateTime(d, QTime(0, 0), vbFmt);
}

QString Format(const QTime& t, const QString& vbFmt)
{
    if (!t.isValid()) return {};
    return formatDateTime(QDate(1899, 12, 30), t, vbFmt);  // VB's day zero
}

QString Format(const QDateTime& dt, const QString& vbFmt)
{
    if (!dt.isValid()) return {};
    return formatDateTime(dt.date(), dt.time(), vbFmt);
}

QString FormatDate(const QDate& d)
{
    return Format(d, QStringLiteral("dd/mm/yyyy"));
}

QString FormatDateTime(const QDateTime& dt)
{
    return Format(dt, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
}

std::optional<Decimal> ParseAmount(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        neg = s[i] == u'-';
        ++i;
    }
    const QStringView body = QStringView(s).mid(i);
    const qsizetype comma = body.indexOf(u',');
    const QStringView intPart = comma < 0 ? body : body.left(comma);
    const QStringView fracPart = comma < 0 ? QStringView() : body.mid(comma + 1);
    if (intPart.isEmpty() && fracPart.isEmpty()) return std::nullopt;
    if (!allDigits(fracPart)) return std::nullopt;

    QString intDigits;
    if (intPart.contains(u'.')) {
        // Grouped: 1 to 3 digits, then groups of exactly three.
        const auto groups = intPart.split(u'.');
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const QStringView grp = groups[g];
            const bool sizeOk = g == 0 ? (grp.size() >= 1 && grp.size() <= 3) : grp.size() == 3;
            if (!sizeOk || !allDigits(grp)) return std::nullopt;
            intDigits += grp;
        }
    } else {
        if (!allDigits(intPart)) return std::nullopt;
        intDigits = intPart.toString();
    }
    QString sql = neg ? QStringLiteral("-") : QString();
    sql += intDigits.isEmpty() ? QStringLiteral("0") : intDigits;
    if (!fracPart.isEmpty()) sql += u'.' + fracPart.toString();
    return Decimal::fromSql(sql);
}

int CurrencyDecimals(const QString& moneda)
{
    return moneda.trimmed() == QLatin1String("G$") ? 0 : 2;
}

Decimal AsCurrency(const Decimal& v, const QString& moneda)
{
    return v.round(CurrencyDecimals(moneda));
}

bool InBound(const Decimal& v)
{
    return v <= kMaxAmount && v >= -kMaxAmount;
}

std::optional<Decimal> ParseBoundedAmount(const QString& text)
{
    const auto v = ParseAmount(text);
    if (!v || !InBound(*v)) return std::nullopt;
    return v;
}

std::optional<Decimal> Bounded(const std::function<Decimal()>& calculation)
{
    try {
        const Decimal v = calculation();
        if (InBound(v)) return v;
    } catch (const std::overflow_error&) {
    } catch (const std::domain_error&) {
    }
    return std::nullopt;
}

std::optional<Decimal> BoundedProduct(const Decimal& a, const Decimal& b)
{
    return Bounded([&] { return a * b; });
}

std::optional<Decimal> BoundedQuotient(const Decimal& a, const Decimal& b)
{
    return Bounded([&] { return a / b; });
}

std::optional<QDate> ParseDate(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype sep1 = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'/' || s[i] == u'-') {
            sep1 = i;
            break;
        }
    }
    if (sep1 < 0) return std::nullopt;
    const QChar sep = s[sep1];
    const qsizetype sep2 = s.indexOf(sep, sep1 + 1);
    if (sep2 < 0) return std::nullopt;
    const QStringView sv(s);
    const QStringView day = sv.left(sep1);
    const QStringView month = sv.mid(sep1 + 1, sep2 - sep1 - 1);
    const QStringView year = sv.mid(sep2 + 1);
    if (day.isEmpty() || day.size() > 2 || !allDigits(day)) return std::nullopt;
    if (month.isEmpty() || month.size() > 2 || !allDigits(month)) return std::nullopt;
    if (year.size() != 4 || !allDigits(year)) return std::nullopt;
    const int y = year.toInt();
    if (y < 1000) return std::nullopt;
    const QDate d(y, month.toInt(), day.toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

bool IsDate(const QString& text)
{
    return ParseDate(text).has_value();
}

std::optional<QTime> ParseTime(const QString& text)
{
    const QString s = text.trimmed();
    const QStringList parts = s.split(u':');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const QString& h = parts[0];
    if (h.isEmpty() || h.size() > 2 || !allDigits(h)) return std::nullopt;
    for (qsizetype k = 1; k < parts.size(); ++k)
        if (parts[k].size() != 2 || !allDigits(parts[k])) return std::nullopt;
    const int sec = parts.size() == 3 ? parts[2].toInt() : 0;
    const QTime t(h.toInt(), parts[1].toInt(), sec);
    if (!t.isValid()) return std::nullopt;
    return t;
}

}  // namespace rt
