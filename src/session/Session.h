// The session of the user logged in: filled by the login, cleared when the session ends
// (password change, a new login). Every screen reads who works, where and with what scope
// from here; the hidden fields of Login and Menu_Principal only show the same values.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace session {

struct Session {
    QString userCode;      // Usuarios.Cod_Usuario; empty before a login
    QString login;         // Usuarios.Usuario, upper case
    QString branch;        // effective branch: the scope, or "QUELMA" for "TODOS"
    QString scope;         // Usuarios.Sucursal as stored; "TODOS" = every branch and permission
    QString employeeCode;  // Funcionarios.Cod_Funcionario of the user, "0" when none
    QString employeeName;  // Funcionarios.Nombre, "NO REGISTRADO" when none
    QString employeeBranch;  // Funcionarios.Sucursal, "NO REGISTRADO" when none
    // The numbered permissions the login found the user holding (the group code 181 left
    // out). Set by the login: every write then holds the user to the row the login read
    // (name, scope, enabled) and to these codes (session/Vigencia.h). A session begun
    // without the login (a test's fixture) has none and is held to nothing.
    std::optional<std::vector<int>> permisosLeidos;

    // True after a login, until the session ends.
    bool active() const { return !userCode.isEmpty(); }
    bool isTodos() const { return active() && scope == QLatin1String("TODOS"); }

    // The session of this program (empty before a login).
    static const Session& current();
    // The login starts a session; ending it empties every field.
    static void begin(const Session& s);
    static void end();
};

}  // namespace session
