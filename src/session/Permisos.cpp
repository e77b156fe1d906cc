#include "session/Permisos.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

namespace Permisos {

namespace {
// The session's user code as a number; nullopt before a login.
std::optional<int> usuarioDeSesion()
{
    return codigo(session::Session::current().userCode);
}
}  // namespace

std::optional<int> codigo(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull()) return std::nullopt;
    const QString t = stored.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

bool esTodos()
{
    // Without a logged-in user (no user code) there is no scope to pass on.
    return usuarioDeSesion() && session::Session::current().scope == QLatin1String("TODOS");
}

bool tieneFila(int code)
{
    const std::optional<int> usuario = usuarioDeSesion();
    if (!usuario) return false;
    // Bound as numbers: a text column holding "022" compares equal to 22 as well.
    return rt::db::exists(Comandos_Consultas::MYCONEX(),
                          QStringLiteral("SELECT 1 FROM Usuario_Permisos WHERE Cod_Usuario = ? AND Permisos = ? LIMIT 1"),
                          {*usuario, code});
}

bool tiene(int code)
{
    if (code != Codigo::GRUPO_TORRES && esTodos()) return true;
    return tieneFila(code);
}

}  // namespace Permisos
