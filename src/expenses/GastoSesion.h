// What the expense screens read of the session.
#pragma once

#include "session/Session.h"

#include <QString>

namespace gasto {

// Login name, stamped as `Usuario` on every row written.
inline QString usuario()
{
    return session::Session::current().login;
}
// User code (`Cod_Usuario`), the key of the permission and box-right look-ups.
inline QString codUsuario()
{
    return session::Session::current().userCode;
}
// The session's effective branch.
inline QString sucursal()
{
    return session::Session::current().branch;
}
// The scope "TODOS" grants everything.
inline bool todos()
{
    return session::Session::current().isTodos();
}

}  // namespace gasto
