// What the expense screens read of the session: the fields the login leaves filled.
#pragma once

#include "session/Login.h"

#include <QString>

namespace gasto {

// Login name, stamped as `Usuario` on every row written.
inline QString usuario()
{
    return Login::get()->Text1->Text();
}
// User code (`Cod_Usuario`), the key of the permission and box-right look-ups.
inline QString codUsuario()
{
    return Login::get()->Text3->Text();
}
// The session's effective branch.
inline QString sucursal()
{
    return Login::get()->Text4->Text();
}
// The user's branch scope as stored; "TODOS" grants everything.
inline bool todos()
{
    return Login::get()->Text5->Text() == QLatin1String("TODOS");
}

}  // namespace gasto
