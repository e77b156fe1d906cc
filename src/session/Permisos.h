// Numbered permissions: granted when the session scope is "TODOS" or when
// Usuario_Permisos holds a row for the session's user and the code (asked afresh).
#pragma once

#include <QString>

namespace Permisos {

// True when the session user holds the permission `code`.
bool tiene(int code);
// True when the session scope is "TODOS".
bool esTodos();

}  // namespace Permisos
