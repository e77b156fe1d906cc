#include "session/Administrador.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Passwords.h"

namespace Administrador {

std::optional<QString> crear(const QString& nombre)
{
    const QString usuario = nombre.trimmed().toUpper();
    const QString clave = Passwords::random();
    const QString hash = Passwords::hash(clave);
    bool creado = false;
    QSqlDatabase c = Comandos_Consultas::MYCONEX();
    rt::db::transact(c, [&] {
        creado = false;
        if (rt::db::exists(c, QStringLiteral("SELECT 1 FROM Usuarios WHERE Usuario = ? FOR UPDATE"), {usuario})) return;
        rt::db::exec(c,
                     QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado, Cod_Funcionario) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {usuario, QStringLiteral("TODOS"), hash, QStringLiteral("0"), QVariant()});
        creado = true;
    });
    if (!creado) return std::nullopt;
    return clave;
}

}  // namespace Administrador
