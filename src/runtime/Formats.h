// The one module that turns numbers and dates into the texts the screens show, and
// reads typed or shown texts back.
//
// Numbers always follow the Spanish convention, whatever the machine's locale: "."
// between thousands and "," before the decimals ("1.234.567,50"). Dates show
// "dd/mm/yyyy". Nothing here reads QLocale or the environment.
#pragma once

#include "runtime/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

namespace rt {

// VB-style numeric format, e.g. "#,##0" (guaraníes), "#,##0.#0" (dollars), "#,###",
// "#,###.#0", "#,##0.00", "0", "0.00". In the pattern "," asks for thousands grouping
// and "." marks the decimal point; the output uses "." and "," the Spanish way.
//   "0"  a digit always shown;
//   "#"  a digit shown only when significant: before the point a leading zero is not
//        shown (so 0 with "#,###" gives "" and 0.5 with "#,###.#0" gives ",50");
//        after the point the value is rounded to as many decimals as there are "0" and
//        "#" together, and only trailing zeros beyond the last "0" are dropped
//        ("#,##0.#0" always shows two decimals: 3 -> "3,00"; "#,###.##" shows
//        5 as "5," and 5.5 as "5,5", as VB does);
//   ","  grouping when it stands among the integer digit places; one or more right
//        before the point or at the end of the digits divide by 1000 each;
//   "%"  multiplies by 100 and is shown; "\x" and "..." are literal text; other
//        characters are shown as they are, before or after the digits;
//   ";"  separates sections: positive;negative;zero (an empty or missing negative
//        section uses the first one with a leading "-").
// Rounding is half away from zero. A negative value that rounds to zero shows without
// a sign ("0", not VB's "-0"). An empty pattern shows the plain number ("1234,5").
// A pattern is read once (per thread) and kept, so a list may format its column cell by
// cell: a cell costs about as much as the one QString it returns.
QString Format(const Decimal& v, const QString& fmt);
// A double is first rounded to 4 decimals (Decimal::fromDouble); NaN, infinities and
// values beyond the Decimal range give an empty text.
QString Format(double v, const QString& fmt);
// Whole numbers of any integer type; beyond the Decimal range the text is empty.
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString Format(T v, const QString& fmt)
{
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / Decimal::One;
    bool inRange = false;
    if constexpr (std::is_signed_v<T>)
        inRange = qint64(v) <= limit && qint64(v) >= -limit;
    else
        inRange = quint64(v) <= quint64(limit);
    return inRange ? Format(Decimal(v), fmt) : QString();
}

// VB-style date/time format; tokens (any case): d dd m mm yy yyyy h hh n nn s ss, where
// "m"/"mm" right after an hour token (separators aside) are minutes. "/" ":" "-" " " and
// other characters are literal. Invalid dates or times give "".
//   "dd/mm/yyyy" -> "05/03/2024", "yyyy-mm-dd" -> "2024-03-05", "dd/mm/yy" -> "05/03/24",
//   "hh:mm" -> "14:07" (24-hour clock), "hh:mm:ss" -> "14:07:09".
QString Format(const QDate& d, const QString& vbFmt);
QString Format(const QTime& t, const QString& vbFmt);
QString Format(const QDateTime& dt, const QString& vbFmt);

QString FormatDate(const QDate& d);              // "dd/mm/yyyy"
QString FormatDateTime(const QDateTime& dt);     // "dd/mm/yyyy hh:mm:ss"

// Reads an amount typed or shown in the Spanish convention: optional "-" or "+",
// digits grouped by "." in threes ("1.500.000") or not grouped ("1500000"), and an
// optional "," with decimals ("1.234,5", "1234,56", ",50", "5,"). Blanks at both ends
// are ignored. More than 4 decimals are rounded half away from zero.
// An empty text, a text without digits (",") or any other text (junk, a misplaced
// "." such as "1.5" or "12.34.5", a decimal point typed as ".") gives nullopt: the
// caller decides what an empty or wrong field means.
std::optional<Decimal> ParseAmount(const QString& text);

// The bound of every amount, price and quantity a user types or a file brings: at most
// 9.999.999.999,9999 either way. Every later calculation on such a value fits the Decimal
// range: a conversion at any rate up to 90.000, the price factors of the projects, the sums
// of the lists and reports; a quantity times a price is checked as a product (below).
inline constexpr Decimal kMaxAmount = Decimal::fromRaw(99'999'999'999'999);
bool InBound(const Decimal& v);
// ParseAmount of a typed field, refused (nullopt) beyond the bound: the caller shows the
// field's own message for a wrong value, as for any other unreadable text.
std::optional<Decimal> ParseBoundedAmount(const QString& text);
// The result of a calculation on amounts when it can be computed and lies within the bound;
// nullopt when it leaves the Decimal range, divides by zero or ends beyond the bound. A value
// stored before the bound goes through these where a load computes with it: the load shows
// what it can, and only the operation that needs the result is refused.
std::optional<Decimal> Bounded(const std::function<Decimal()>& calculation);
std::optional<Decimal> BoundedProduct(const Decimal& a, const Decimal& b);   // a × b
std::optional<Decimal> BoundedQuotient(const Decimal& a, const Decimal& b);  // a ÷ b

// The decimals an amount of a currency keeps, as its fields show it: none for guaraníes
// ("G$", shown "#,##0"), two for dollars ("U$D", shown "#,##0.#0") and any other currency.
int CurrencyDecimals(const QString& moneda);
// A typed amount as its currency's field shows it (rounded half away from zero to the
// currency's decimals), so that what is stored is what the screen shows, compares and pays.
Decimal AsCurrency(const Decimal& v, const QString& moneda);

// A typed date "dd/mm/yyyy" or "dd-mm-yyyy" (what the masks "##/##/20##", "##/##/####"
// and "##-##-####" produce), blanks at both ends ignored. A partly typed mask
// ("__/__/20__", "3_/02/2024"), a date that does not exist (31/02, 29/02/2023) or a
// year before 1000 gives nullopt. Day and month take one or two digits, the year four.
std::optional<QDate> ParseDate(const QString& text);
bool IsDate(const QString& text);

// A typed time "hh:mm" (mask "##:##") or "hh:mm:ss", 24-hour clock; anything else,
// a partly typed mask included, gives nullopt.
std::optional<QTime> ParseTime(const QString& text);

}  // namespace rt
