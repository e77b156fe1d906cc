// The tax-number registry as the customer register reads it: the registered name and
// check digit of a number. Kept apart so that one shared reader of the registry can take
// its place.
#pragma once

#include <QString>
#include <optional>

namespace customers {

struct RucRegistrado {
    QString nombre;  // registered name of the person or company
    QString digito;  // check digit
};

// The registry row of the typed number: its `ci` is matched as a number, so leading
// zeros do not matter; when several rows hold the number the last one wins. A text that
// is not a plain number (the comma the field lets in), or a number the registry does
// not hold, gives nothing. Reads through MYCONEX; a failing query raises rt::DbError.
std::optional<RucRegistrado> buscarRuc(const QString& numero);

}  // namespace customers
