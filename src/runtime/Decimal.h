// Exact fixed-point decimal for amounts, rates and quantities.
//
// The value is a 64-bit integer count of ten-thousandths (4 decimals), so sums and
// differences are exact and never drift the way binary floating point does. Products
// and quotients are rounded half away from zero to 4 decimals. The range is about
// +/- 922 billion (9.2e14), far above any amount of the system; an operation whose
// result leaves the range throws std::overflow_error, a division by zero throws
// std::domain_error (the runtime reports both around every event handler), so a wrong
// number never goes on silently.
//
// Display and typed texts (Spanish convention, "1.234,50") are handled by Formats.h;
// this type reads and writes only the plain SQL form ("1234.50").
#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <iosfwd>
#include <optional>
#include <type_traits>

namespace rt {

class Decimal {
public:
    static constexpr int Scale = 4;          // decimals kept
    static constexpr qint64 One = 10000;     // raw value of 1

    constexpr Decimal() = default;
    // Any whole number, implicitly: amounts mix with counts and literals (d * 2, d > 0).
    // Throws std::overflow_error beyond the range.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Decimal(T v)  // NOLINT(google-explicit-constructor)
        : raw_(std::is_signed_v<T> ? scaleWhole(qint64(v)) : scaleWholeUnsigned(quint64(v)))
    {
    }
    Decimal(double) = delete;  // use fromDouble: the rounding must be visible

    static constexpr Decimal fromRaw(qint64 raw) { Decimal d; d.raw_ = raw; return d; }

    // Plain SQL text as the database returns DECIMAL columns: optional sign, digits,
    // optional "." and digits ("1234.50", "-3", ".5", "+7."). Blanks at both ends are
    // ignored. More than 4 decimals are rounded half away from zero. Anything else,
    // or a value out of range, gives nullopt.
    static std::optional<Decimal> fromSql(QStringView text);

    // A double rounded half away from zero to 4 decimals (on its shortest decimal text,
    // so 2.675 gives 2.675 and not 2.67499...). NaN, infinities and values out of range
    // give 0 with *ok = false.
    static Decimal fromDouble(double v, bool* ok = nullptr);

    // A database value: a null or empty value is 0 (an empty SUM) with *ok = true;
    // strings are read by fromSql, integers exactly, doubles by fromDouble. A value that
    // is no number gives 0 with *ok = false.
    static Decimal fromVariant(const QVariant& v, bool* ok = nullptr);

    qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(One); }
    bool isZero() const { return raw_ == 0; }
    int sign() const { return raw_ > 0 ? 1 : (raw_ < 0 ? -1 : 0); }
    Decimal abs() const;

    // Rounded half away from zero to 0..4 decimals (VB's Format rounding, not the
    // banker's rounding of its Round function).
    Decimal round(int decimals) const;

    // Whole part after rounding half away from zero.
    qint64 toInt64Rounded() const { return round(0).raw_ / One; }

    // Plain text for a DECIMAL column: "-" sign, no grouping, "." before the decimals,
    // at least minDecimals (0..4) decimals and no trailing zeros beyond them:
    // 1234.5 -> "1234.50", 3 -> "3.00", 0.125 -> "0.125".
    QString toSql(int minDecimals = 2) const;

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o);
    Decimal& operator-=(const Decimal& o);
    Decimal& operator*=(const Decimal& o);
    Decimal& operator/=(const Decimal& o);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }

    // a × b / c with the product kept whole, so a share of a large amount in proportion to
    // another (a discount spread over documents) does not overflow on the way.
    static Decimal mulDiv(const Decimal& a, const Decimal& b, const Decimal& c);
    // The same, rounded once (half away from zero) to 0..4 decimals straight from the exact
    // quotient: a share of a total shown in whole guaraníes or in cents, with nothing
    // rounded on the way (80 / 3 % of a total is not 26,6667 % of it).
    static Decimal mulDiv(const Decimal& a, const Decimal& b, const Decimal& c, int decimals);

    friend bool operator==(const Decimal&, const Decimal&) = default;
    friend std::strong_ordering operator<=>(const Decimal&, const Decimal&) = default;

private:
    static qint64 scaleWhole(qint64 v);
    static qint64 scaleWholeUnsigned(quint64 v);

    qint64 raw_ = 0;
};

// For test failure messages: prints the SQL form.
std::ostream& operator<<(std::ostream& os, const Decimal& d);

}  // namespace rt
