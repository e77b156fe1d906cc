// Holds a logged-in user to what he still may do, at every write: the transaction that
// stores it reads his `Usuarios` row and his numbered permissions with the write's own
// mark (rt::db::setWriteCondition), and stores nothing when, since the login, he was
// disabled, deleted, renamed, given another scope (another branch, or "TODOS" taken from
// him or given to him), or lost a permission the login found him holding. The refusal says
// which, and that nothing was stored.
//
// A user moved to another branch is refused, never made to stamp the new branch: the
// screens he has open were filled for the old one (its boxes, customers, the branch preset
// in a document), and so was the menu the login built; he logs in again and works on the
// new branch from the start.
#pragma once

#include "runtime/Db.h"

#include <QString>
#include <optional>
#include <vector>

namespace Vigencia {

// The condition of a write of the session now: none before a login, or for a session
// begun without one.
std::optional<rt::db::WriteCondition> condicion();

// The distinct permissions of the login's reading (the group code 181 left out).
std::vector<int> permisosDe(const std::vector<std::optional<int>>& leidos);

// The refusals, in the words the user reads.
QString desabilitado(const QString& usuario);
QString eliminado(const QString& usuario);
QString renombrado(const QString& usuario, const QString& ahora);
QString sinTodos(const QString& usuario, const QString& ahora);
QString otraSucursal(const QString& usuario, const QString& antes, const QString& ahora);
QString conTodos(const QString& usuario, const QString& antes);
// `perdidos`: "16 CAJA, 26 FINANCIERO".
QString sinPermisos(const QString& usuario, const QString& perdidos);
QString cambiado(const QString& usuario);

}  // namespace Vigencia
