// The first account of a new installation: an administrator with scope "TODOS" and a
// random password, created from the command line (`marvo --create-admin NAME`), with an
// employee of its own so that the special-password prompt can be answered.
#pragma once

#include <QString>
#include <optional>

namespace Administrador {

struct Creado {
    QString clave;          // the login password, shown once
    QString claveEspecial;  // the special password: hire date ("ddmmyyyy") then the password
    QString sesiones;       // on a cluster, the nodes where the sessions the account step ended
                            // could not be ended too, with why ("" when none)
};

// Creates, in one transaction through MYCONEX, when no user NAME (upper case) exists:
// the employee "ADMINISTRADOR" (the default branch, hire date today, enabled) and the
// user NAME linked to it (scope "TODOS", enabled, the hash of a random password).
// Returns the passwords to show once, or nullopt when the user exists already (then
// nothing is written). A database failure raises rt::DbError, and so does a name that is an
// account of the server that is not the system's (nothing is written then either).
std::optional<Creado> crear(const QString& nombre);

}  // namespace Administrador
