#include "runtime/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace rt {

namespace {

using i128 = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 checked(i128 v, const char* what)
{
    if (v > i128(kMax) || v < i128(kMin))
        throw std::overflow_error(std::string("importe fuera de rango en ") + what);
    return qint64(v);
}

// q = n / d rounded half away from zero (d != 0).
i128 divRound(i128 n, i128 d)
{
    const bool neg = (n < 0) != (d < 0);
    const i128 an = n < 0 ? -n : n;
    const i128 ad = d < 0 ? -d : d;
    i128 q = an / ad;
    if ((an % ad) * 2 >= ad) ++q;
    return neg ? -q : q;
}

// Reads sign, digits, an optional "." and digits, and (when allowed) an exponent, exactly,
// into ten-thousandths rounded half away from zero. Nothing else may follow.
std::optional<qint64> parseRaw(QStringView s, bool allowExponent)
{
    s = s.trimmed();
    qsizetype i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        neg = s[i] == u'-';
        ++i;
    }
    // The mantissa digits, leading zeros dropped. Only the first ones can matter (19 whole
    // digits, 4 decimals and one more for the rounding); of those beyond, only whether one
    // is not zero.
    constexpr qsizetype kKept = 32;
    char digits[kKept];
    qsizetype count = 0;      // mantissa digits after the leading zeros
    bool nonZeroBeyond = false;
    qsizetype pointPos = -1;  // number of mantissa digits before the point
    qsizetype mantissaDigits = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            ++mantissaDigits;
            if (count == 0 && c == u'0' && pointPos < 0) continue;
            const char d = char(c.unicode() - u'0');
            if (count < kKept) digits[count] = d;
            else if (d != 0) nonZeroBeyond = true;
            ++count;
        } else if (c == u'.' && pointPos < 0) {
            pointPos = count;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (pointPos < 0) pointPos = count;
    qint64 exponent = 0;
    if (i < s.size()) {
        if (!allowExponent || (s[i] != u'e' && s[i] != u'E')) return std::nullopt;
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
            eneg = s[i] == u'-';
            ++i;
        }
        if (i >= s.size()) return std::nullopt;
        for (; i < s.size(); ++i) {
            if (s[i] < u'0' || s[i] > u'9') return std::nullopt;
            if (exponent < 100000) exponent = exponent * 10 + (s[i].unicode() - u'0');
        }
        if (eneg) exponent = -exponent;
    }
    const qsizetype kept = qMin(count, kKept);
    // |value| = 0.d0 d1 d2 ... x 10^intLen, digits[0] being d0.
    const qint64 intLen = qint64(pointPos) + exponent;
    if (intLen > 19) {
        // Only zeros can be that long; anything else is out of range.
        if (nonZeroBeyond) return std::nullopt;
        for (qsizetype k = 0; k < kept; ++k)
            if (digits[k] != 0) return std::nullopt;
        return qint64(0);
    }
    // |value| x 10^4 = 0.d0 d1 ... x 10^wanted: its whole part is the first `wanted` digits
    // (zeros past the end), and the next digit decides the rounding (half away from zero).
    // wanted is at most 23, within the kept digits; up to 19 digits fit 64 bits.
    const qint64 wanted = intLen + Decimal::Scale;
    const qint64 fast = qMin<qint64>(wanted, 19);
    quint64 head = 0;
    for (qint64 k = 0; k < fast; ++k) head = head * 10 + quint64(k < kept ? digits[k] : 0);
    i128 acc = head;
    for (qint64 k = fast; k < wanted; ++k) acc = acc * 10 + (k < kept ? digits[k] : 0);
    if (wanted >= 0 && wanted < kept && digits[wanted] >= 5) acc += 1;
    if (neg) acc = -acc;
    if (acc > i128(kMax) || acc < i128(kMin)) return std::nullopt;
    return qint64(acc);
}

}  // namespace

qint64 Decimal::scaleWhole(qint64 v)
{
    return checked(i128(v) * One, "conversion");
}

qint64 Decimal::scaleWholeUnsigned(quint64 v)
{
    return checked(i128(v) * One, "conversion");
}

std::optional<Decimal> Decimal::fromSql(QStringView text)
{
    const auto raw = parseRaw(text, false);
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

Decimal Decimal::fromDouble(double v, bool* ok)
{
    if (ok) *ok = false;
    if (!std::isfinite(v)) return {};
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact round trip
    if (res.ec != std::errc()) return {};
    const auto raw = parseRaw(QString::fromLatin1(buf, int(res.ptr - buf)), true);
    if (!raw) return {};
    if (ok) *ok = true;
    return fromRaw(*raw);
}

Decimal Decimal::fromVariant(const QVariant& v, bool* ok)
{
    if (ok) *ok = true;
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return Decimal(v.toInt());
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::UInt: {
        const qint64 n = v.toLongLong();
        if (n > kMax / One || n < kMin / One) break;
        return Decimal(n);
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong n = v.toULongLong();
        if (n > qulonglong(kMax / One)) break;
        return Decimal(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble(), ok);
    default: {
        const QString s = v.toString();
        if (s.trimmed().isEmpty()) return {};
        if (const auto d = fromSql(s)) return *d;
        break;
    }
    }
    if (ok) *ok = false;
    return {};
}

Decimal Decimal::abs() const
{
    return raw_ < 0 ? -*this : *this;
}

Decimal Decimal::round(int decimals) const
{
    if (decimals >= Scale) return *this;
    if (decimals < 0) decimals = 0;
    qint64 unit = 1;
    for (int k = decimals; k < Scale; ++k) unit *= 10;
    return fromRaw(checked(divRound(raw_, unit) * unit, "redondeo"));
}

QString Decimal::toSql(int minDecimals) const
{
    minDecimals = qBound(0, minDecimals, Scale);
    const bool neg = raw_ < 0;
    const quint64 mag = neg ? quint64(0) - quint64(raw_) : quint64(raw_);
    QString out = QString::number(mag / quint64(One));
    QString frac = QString::number(mag % quint64(One)).rightJustified(Scale, u'0');
    while (frac.size() > minDecimals && frac.endsWith(u'0')) frac.chop(1);
    if (!frac.isEmpty()) out += u'.' + frac;
    if (neg) out.prepend(u'-');
    return out;
}

Decimal Decimal::operator-() const
{
    return fromRaw(checked(-i128(raw_), "cambio de signo"));
}

Decimal& Decimal::operator+=(const Decimal& o)
{
    raw_ = checked(i128(raw_) + o.raw_, "suma");
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& o)
{
    raw_ = checked(i128(raw_) - o.raw_, "resta");
    return *this;
}

Decimal& Decimal::operator*=(const Decimal& o)
{
    raw_ = checked(divRound(i128(raw_) * o.raw_, One), "multiplicacion");
    return *this;
}

Decimal& Decimal::operator/=(const Decimal& o)
{
    if (o.raw_ == 0) throw std::domain_error("division por cero");
    raw_ = checked(divRound(i128(raw_) * One, o.raw_), "division");
    return *this;
}

Decimal Decimal::mulDiv(const Decimal& a, const Decimal& b, const Decimal& c)
{
    if (c.raw_ == 0) throw std::domain_error("division por cero");
    return fromRaw(checked(divRound(i128(a.raw_) * b.raw_, c.raw_), "multiplicacion"));
}

Decimal Decimal::mulDiv(const Decimal& a, const Decimal& b, const Decimal& c, int decimals)
{
    if (c.raw_ == 0) throw std::domain_error("division por cero");
    decimals = std::clamp(decimals, 0, Scale);
    i128 unit = 1;
    for (int i = decimals; i < Scale; ++i) unit *= 10;
    return fromRaw(checked(divRound(i128(a.raw_) * b.raw_, i128(c.raw_) * unit) * unit, "multiplicacion"));
}

std::ostream& operator<<(std::ostream& os, const Decimal& d)
{
    return os << d.toSql(0).toStdString();
}

}  // namespace rt
