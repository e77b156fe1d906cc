#include "runtime/Formats.h"

#include <QStringList>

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

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += digits[i];
    }
    return out;
}

QString digitsOf(i128 v)  // v >= 0
{
    if (v == 0) return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

// Renders |raw| (ten-thousandths) with one section; *roundedZero tells whether
// the shown value is zero.
QString renderSection(quint64 mag, const NumPattern& p, bool* roundedZero)
{
    // Value = mag / 10^4 * 100^percent / 1000^div, rounded half away from zero to
    // decPlaces decimals. Work with at most 8 computed decimals (the value has 4, and
    // "%" or "," shift by 2 or 3); further places are zeros.
    const int computed = qMin(p.decPlaces, 8);
    i128 num = i128(mag);
    i128 den = Decimal::One;
    if (p.percent) num *= 100;
    for (int k = 0; k < computed; ++k) num *= 10;
    for (int k = 0; k < p.divThousands && k < 8; ++k) den *= 1000;
    i128 n = num / den;
    if ((num % den) * 2 >= den) ++n;
    *roundedZero = n == 0;

    i128 pow = 1;
    for (int k = 0; k < computed; ++k) pow *= 10;
    QString intDigits = digitsOf(n / pow);
    QString frac = computed > 0 ? digitsOf(n % pow).rightJustified(computed, u'0') : QString();
    frac += QString(p.decPlaces - computed, u'0');
    while (frac.size() > p.decMin && frac.endsWith(u'0')) frac.chop(1);

    if (intDigits == u"0" && p.minInt == 0) intDigits.clear();
    if (intDigits.size() < p.minInt) intDigits = intDigits.rightJustified(p.minInt, u'0');
    if (p.group) intDigits = groupThousands(intDigits);

    QString out = p.prefix + intDigits;
    if (p.hasPoint) out += u',';
    out += frac;
    out += p.suffix;
    return out;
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
    const QStringList sections = splitSections(fmt);
    const bool neg = v.sign() < 0;
    const quint64 mag = neg ? quint64(0) - quint64(v.raw()) : quint64(v.raw());

    if (v.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        bool zero = false;
        const NumPattern p = parsePattern(sections[2]);
        return p.hasDigits ? renderSection(0, p, &zero) : p.prefix + p.suffix;
    }
    if (neg && sections.size() >= 2 && !sections[1].isEmpty()) {
        bool zero = false;
        const NumPattern p = parsePattern(sections[1]);
        return p.hasDigits ? renderSection(mag, p, &zero) : p.prefix + p.suffix;
    }
    const NumPattern p = parsePattern(sections[0]);
    if (!p.hasDigits) return neg ? u'-' + p.prefix + p.suffix : p.prefix + p.suffix;
    bool zero = false;
    const QString body = renderSection(mag, p, &zero);
    return neg && !zero ? u'-' + body : body;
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
