#include "reports/Rates.h"

#include "runtime/Db.h"

#include <QSqlQuery>
#include <algorithm>

namespace reports {

RateTable RateTable::load(QSqlDatabase conn)
{
    RateTable t;
    // Ascending by day and key: the last row read for a day is the one that counts.
    QSqlQuery q = rt::db::exec(conn, QStringLiteral("SELECT Fecha, USD_GS FROM Cambio "
                                                    "WHERE Fecha IS NOT NULL AND USD_GS > 0 "
                                                    "ORDER BY Fecha, Cod_Cambio"));
    while (q.next()) {
        const QDate d = q.value(0).toDate();
        const rt::Decimal r = rt::Decimal::fromVariant(q.value(1));
        if (!d.isValid() || r <= rt::Decimal(0)) continue;
        if (!t.days_.empty() && t.days_.back().fecha == d)
            t.days_.back().usdGs = r;
        else
            t.days_.push_back({d, r});
    }
    return t;
}

RateTable RateTable::fromRows(const std::vector<Day>& rows)
{
    std::vector<Day> v;
    for (const Day& d : rows)
        if (d.fecha.isValid() && d.usdGs > rt::Decimal(0)) v.push_back(d);
    std::stable_sort(v.begin(), v.end(), [](const Day& a, const Day& b) { return a.fecha < b.fecha; });
    RateTable t;
    for (const Day& d : v) {
        if (!t.days_.empty() && t.days_.back().fecha == d.fecha)
            t.days_.back().usdGs = d.usdGs;
        else
            t.days_.push_back(d);
    }
    return t;
}

std::optional<rt::Decimal> RateTable::on(const QDate& fecha) const
{
    if (days_.empty()) return std::nullopt;
    if (!fecha.isValid()) return days_.front().usdGs;
    // The first day after fecha; the one before it is the latest on or before fecha.
    auto it = std::upper_bound(days_.begin(), days_.end(), fecha,
                               [](const QDate& d, const Day& day) { return d < day.fecha; });
    if (it == days_.begin()) return days_.front().usdGs;  // before every row: the first rate
    return std::prev(it)->usdGs;
}

rt::Decimal RateTable::of(const rt::Decimal& stored, const QDate& fecha) const
{
    if (stored > rt::Decimal(0)) return stored;
    const auto r = on(fecha);
    if (!r) throw SinCotizacion();
    return *r;
}

rt::Decimal RateTable::toGs(const rt::Decimal& amount, const QString& moneda, const rt::Decimal& stored,
                            const QDate& fecha) const
{
    if (!isDollar(moneda)) return amount.round(0);
    return (amount * of(stored, fecha)).round(0);
}

bool RateTable::isDollar(const QString& moneda)
{
    // The collation of the ledger pads with blanks and ignores case.
    QStringView v(moneda);
    while (v.endsWith(QLatin1Char(' '))) v.chop(1);
    return v.compare(QLatin1String("U$D"), Qt::CaseInsensitive) == 0;
}

}  // namespace reports
