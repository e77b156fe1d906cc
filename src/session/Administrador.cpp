#include "session/Administrador.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Passwords.h"

#include <QDate>

namespace Administrador {

std::optional<Creado> crear(const QString& nombre)
{
    const QString usuario = nombre.trimmed().toUpper();
    const QString clave = Passwords::random();
    const QString hash = Passwords::hash(clave);
    std::optional<Creado> creado;
    qint64 cod = 0;
    QSqlDatabase c = Comandos_Consultas::MYCONEX();
    // A name that is an account of the server not made by the system (the administrator's
    // own, say) can have no account: refused before anything is stored.
    if (Comandos_Consultas::cuentaAjena(c, usuario))
        throw rt::DbError(QStringLiteral("EL NOMBRE %1 ES YA UNA CUENTA DEL SERVIDOR QUE NO ES DEL SISTEMA: ELIJA OTRO "
                                         "NOMBRE. NO SE CAMBIO NADA")
                              .arg(usuario));
    // The first account is its name: its passwords, drawn for this run, are never kept
    // on the disk with a write left pending (one found stored later says only that).
    const rt::db::Document doc{rt::db::documentKey(QStringLiteral("NUEVO ADMINISTRADOR"), {usuario}),
                               QStringLiteral("USUARIO ADMINISTRADOR %1").arg(usuario)};
    rt::db::transact(c, doc, [&] {
        creado.reset();
        if (rt::db::exists(c, QStringLiteral("SELECT 1 FROM Usuarios WHERE Usuario = ? FOR UPDATE"), {usuario})) return;
        // The default branch (the one the scope "TODOS" works in) when it exists, else the
        // first one by name.
        const QVariant sucursal = rt::db::scalar(
            c, QStringLiteral("SELECT Sucursal FROM Sucursal ORDER BY Sucursal = 'QUELMA' DESC, Sucursal LIMIT 1"));
        rt::db::exec(c,
                     QStringLiteral("INSERT INTO Funcionarios (Nombre, Fecha_Entrada, Sucursal, Habilitado) "
                                    "VALUES (?, CURDATE(), ?, '1')"),
                     {QStringLiteral("ADMINISTRADOR"), sucursal.isValid() ? sucursal.toString() : QString()});
        const qint64 funcionario = rt::db::scalar(c, QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        const QDate entrada =
            rt::db::scalar(c, QStringLiteral("SELECT Fecha_Entrada FROM Funcionarios WHERE Cod_Funcionario = ?"),
                           {funcionario})
                .toDate();
        rt::db::exec(c,
                     QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado, Cod_Funcionario) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {usuario, QStringLiteral("TODOS"), hash, QStringLiteral("0"), QString::number(funcionario)});
        cod = rt::db::scalar(c, QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        creado = Creado{clave, entrada.toString(QStringLiteral("ddMMyyyy")) + clave, QString()};
        // Found stored later, his account is made and waits locked for a password.
        Comandos_Consultas::guardarParaCuenta(c, cod, QString(), usuario, true);
    });
    // On a company's server, his own server account with that password and the role of
    // "TODOS".
    if (creado) creado->sesiones = Comandos_Consultas::ajustarCuenta(c, QString(), cod, clave);
    return creado;
}

}  // namespace Administrador
