/*
 * Builds the condition that ties a write to the rights the session had at login, and the words of
 * the refusal when it fails. condicion() turns the current session into a FROM/WHERE text with its
 * bound values, plus a callback that holds a copy of the session. When the callback runs, motivo()
 * reads the user's row and permissions again, picks the first difference it finds, and that text
 * is thrown as a DbError. The message functions at the end word each case.
 */
#include "session/Vigencia.h"

#include "session/Permisos.h"
#include "session/Session.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <set>

namespace Vigencia {

namespace {

const QString kNoGuardada = QStringLiteral(". LA OPERACION NO FUE GUARDADA");
// Built from kNoGuardada, so it must stay below it: constants of one source file are initialised
// in the order they are written.
const QString kDeNuevo = QStringLiteral(": INGRESE DE NUEVO AL SISTEMA PARA SEGUIR") + kNoGuardada;

// Why the user's row or rights no longer match the session, read with locks (the rows as
// they are now, not as this transaction first saw them).
QString motivo(QSqlDatabase c, const session::Session& s)
{
    // The fourth column lets the database compare the names by its own rules, as condicion() does;
    // comparing in C++ could report a mere difference of case as a rename.
    QSqlQuery fila = rt::db::exec(c,
                                  QStringLiteral("SELECT Usuario, Sucursal, Estado, Usuario = ? FROM Usuarios "
                                                 "WHERE Cod_Usuario = ? LOCK IN SHARE MODE"),
                                  {s.login, s.userCode});
    // Only the first difference is told, so the order is a priority: a user both disabled and
    // renamed reads only that he was disabled.
    if (!fila.next()) return eliminado(s.login);
    if (fila.value(2).toString() == QLatin1String("1")) return desabilitado(s.login);
    if (fila.value(3).toInt() != 1) return renombrado(s.login, fila.value(0).toString());
    const QString alcance = fila.value(1).toString();
    const QLatin1String todos("TODOS");
    if (alcance != s.scope) {
        if (s.scope == todos) return sinTodos(s.login, alcance);
        if (alcance == todos) return conTodos(s.login, s.scope);
        return otraSucursal(s.login, s.scope, alcance);
    }
    if (!s.isTodos() && s.permisosLeidos) {
        std::set<int> tiene;
        QSqlQuery p = rt::db::exec(c, QStringLiteral("SELECT Permisos FROM Usuario_Permisos WHERE Cod_Usuario = ? LOCK IN SHARE MODE"),
                                   {s.userCode});
        // A stored value that codigo() cannot read as a number is skipped, so it counts as a
        // permission not held.
        while (p.next())
            if (const std::optional<int> n = Permisos::codigo(p.value(0))) tiene.insert(*n);
        QStringList perdidos;
        for (const int code : *s.permisosLeidos) {
            if (tiene.count(code)) continue;
            const QVariant nombre =
                rt::db::scalar(c, QStringLiteral("SELECT Descripcion FROM menu WHERE Cod_Permiso = ?"), {code});
            // A code with no menu row or a blank description is shown as its bare number, as in
            // "16 CAJA, 30".
            perdidos << (nombre.toString().trimmed().isEmpty() ? QString::number(code)
                                                               : QStringLiteral("%1 %2").arg(code).arg(nombre.toString().trimmed()));
        }
        if (!perdidos.isEmpty()) return sinPermisos(s.login, perdidos.join(QStringLiteral(", ")));
    }
    // Reached when the condition failed but no difference shows here, for example with a NULL
    // Estado: it fails <> '1' in SQL, yet is not "1" above.
    return cambiado(s.login);
}

}  // namespace

// Drops unreadable entries, the group code and repeats, then sorts: {30, none, 181, 16, 30}
// becomes {16, 30}.
std::vector<int> permisosDe(const std::vector<std::optional<int>>& leidos)
{
    std::vector<int> out;
    for (const std::optional<int>& n : leidos)
        if (n && *n != Permisos::Codigo::GRUPO_TORRES && std::find(out.begin(), out.end(), *n) == out.end()) out.push_back(*n);
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<rt::db::WriteCondition> condicion()
{
    const session::Session& s = session::Session::current();
    // An empty list is not the same as none: a user who held no permissions is still held to his
    // row, with no code to check.
    if (!s.active() || !s.permisosLeidos) return std::nullopt;
    rt::db::WriteCondition w;
    // The row the login read: the same user (his name compared as the database compares
    // names), enabled, his scope exactly as stored then.
    w.from = QStringLiteral("Usuarios u WHERE u.Cod_Usuario = ? AND u.Usuario = ? AND "
                            "CAST(u.Sucursal AS BINARY) = CAST(? AS BINARY) AND u.Estado <> '1'");
    // The values must follow the order of the question marks: these three first, then one per
    // EXISTS added below.
    w.binds = {s.userCode, s.login, s.scope};
    // "TODOS" passes every numbered check: only the scope counts then.
    if (!s.isTodos()) {
        // Codes 16 and 30 add two EXISTS and make five bound values. Losing either one leaves no
        // row to find; permissions gained since the login change nothing.
        for (const int code : *s.permisosLeidos) {
            w.from += QStringLiteral(" AND EXISTS (SELECT 1 FROM Usuario_Permisos p WHERE p.Cod_Usuario = u.Cod_Usuario "
                                     "AND p.Permisos = ?)");
            w.binds << code;
        }
    }
    w.from += QStringLiteral(" LIMIT 1");
    // A copy, because s refers to the shared session, which may have been ended or replaced by the
    // time the callback runs.
    const session::Session copia = s;
    w.refused = [copia](QSqlDatabase& c) { throw rt::DbError(motivo(c, copia)); };
    return w;
}

// This refusal and the next do not ask for a new login; the others end in kDeNuevo, which does and
// already includes the closing words.
QString desabilitado(const QString& usuario)
{
    return QStringLiteral("EL USUARIO %1 FUE DESABILITADO: YA NO PUEDE GUARDAR NADA").arg(usuario) + kNoGuardada;
}

QString eliminado(const QString& usuario)
{
    return QStringLiteral("EL USUARIO %1 FUE ELIMINADO: YA NO PUEDE GUARDAR NADA").arg(usuario) + kNoGuardada;
}

QString renombrado(const QString& usuario, const QString& ahora)
{
    // Passing both texts in one arg() call replaces the markers in a single pass, so a name
    // containing "%2" is not expanded again.
    return QStringLiteral("EL USUARIO %1 AHORA SE LLAMA %2").arg(usuario, ahora) + kDeNuevo;
}

QString sinTodos(const QString& usuario, const QString& ahora)
{
    return QStringLiteral("EL USUARIO %1 YA NO TIENE ACCESO A TODAS LAS SUCURSALES (AHORA: %2)").arg(usuario, ahora) + kDeNuevo;
}

QString otraSucursal(const QString& usuario, const QString& antes, const QString& ahora)
{
    return QStringLiteral("EL USUARIO %1 FUE CAMBIADO DE LA SUCURSAL %2 A %3").arg(usuario, antes, ahora) + kDeNuevo;
}

QString conTodos(const QString& usuario, const QString& antes)
{
    return QStringLiteral("EL USUARIO %1 FUE CAMBIADO DE LA SUCURSAL %2 A TODAS LAS SUCURSALES").arg(usuario, antes) + kDeNuevo;
}

QString sinPermisos(const QString& usuario, const QString& perdidos)
{
    return QStringLiteral("EL USUARIO %1 YA NO TIENE PERMISO PARA: %2").arg(usuario, perdidos) + kDeNuevo;
}

QString cambiado(const QString& usuario)
{
    return QStringLiteral("LOS DATOS DEL USUARIO %1 FUERON MODIFICADOS").arg(usuario) + kDeNuevo;
}

}  // namespace Vigencia
