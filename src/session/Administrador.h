// The first account of a new installation: an administrator with scope "TODOS" and a
// random password, created from the command line (`marvo --create-admin NAME`).
#pragma once

#include <QString>
#include <optional>

namespace Administrador {

// Creates the user NAME (upper case) through MYCONEX when no user of that name exists:
// scope "TODOS", enabled, no employee, the hash of a random password. Returns the
// password (to be shown once), or nullopt when the user exists already. A database
// failure raises rt::DbError.
std::optional<QString> crear(const QString& nombre);

}  // namespace Administrador
