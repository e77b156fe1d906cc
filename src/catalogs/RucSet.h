// The tax-number registry `ruc_set` (filled from outside, only read): the registered name
// and the check digit of a RUC. The supplier and the customer registers fill their name
// and check-digit fields from it when Enter is pressed in the RUC field.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace catalogs {

struct RucRegistrado {
    QString nombre;  // registered name (empty when the registry holds none)
    QString digito;  // check digit (empty when the registry holds none)
};

// Looks up a RUC typed without its check digit. The number is compared as a number, so
// "0123" finds the row of 123; when several rows carry the number the last one entered
// wins. A text that is not a whole number of digits finds nothing. Reads on `conn`
// (the program's read connection when not given); a failing read raises rt::DbError.
std::optional<RucRegistrado> buscarRuc(const QString& ruc);
std::optional<RucRegistrado> buscarRuc(QSqlDatabase conn, const QString& ruc);

}  // namespace catalogs
