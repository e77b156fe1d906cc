// The dollar rates of one report run: table Cambio read once, answered from memory.
//
//   RateTable rates = RateTable::load(conn);        // one statement
//   rates.on(fecha)            // USD_GS of the latest day on or before fecha; a day before
//                              // the first row takes the first rate; nullopt: empty table
//   rates.of(stored, fecha)    // a movement's rate: its own stored rate when above 0,
//                              // else on(fecha); throws SinCotizacion when there is none
//   rates.toGs(amount, moneda, stored, fecha)
//                              // the whole guaraníes of one movement's amount: "U$D" times
//                              // its rate, any other currency as stored, rounded once (half
//                              // away from zero) to the guaraní, as the box moved it
//   RateTable::isDollar(moneda) // "U$D" as the ledger's queries compare it: letters of
//                              // either case, blanks after it ignored
//
// Rows whose rate is 0 or less, or that have no date, are no rates. Of two rows of one
// day the one recorded last (the higher Cod_Cambio) counts. "On or before" is a binary
// search over the days.
#pragma once

#include "runtime/Decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace reports {

// A dollar amount needed a rate and table Cambio holds none: the run is refused.
class SinCotizacion : public std::runtime_error {
public:
    SinCotizacion() : std::runtime_error("NO HAY COTIZACION REGISTRADA") {}
    static QString texto() { return QStringLiteral("NO HAY COTIZACION REGISTRADA"); }
};

class RateTable {
public:
    struct Day {
        QDate fecha;
        rt::Decimal usdGs;
    };

    // Reads every usable row of table Cambio (one statement on conn).
    static RateTable load(QSqlDatabase conn);
    // A table from given rows (any order; later rows of one day win, as a higher key).
    static RateTable fromRows(const std::vector<Day>& rows);

    bool empty() const { return days_.empty(); }
    int size() const { return int(days_.size()); }
    const std::vector<Day>& days() const { return days_; }

    std::optional<rt::Decimal> on(const QDate& fecha) const;
    rt::Decimal of(const rt::Decimal& stored, const QDate& fecha) const;
    rt::Decimal toGs(const rt::Decimal& amount, const QString& moneda, const rt::Decimal& stored,
                     const QDate& fecha) const;

    static bool isDollar(const QString& moneda);

private:
    std::vector<Day> days_;  // one per day, ascending
};

}  // namespace reports
