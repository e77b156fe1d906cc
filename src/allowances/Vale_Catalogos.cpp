/*
 * Reads suppliers and expense types for the fuel vouchers over a connection the caller passes in.
 * Lists come back as plain names in order, single records as an optional that is empty when
 * nothing matches. Codes pass through lookup::codeOf first, and one it rejects ends the search
 * before any query. Both searches for an expense type share primerTipo and differ only in their
 * condition.
 */
#include "allowances/Vale_Catalogos.h"

#include "lookup/Lookup.h"
#include "runtime/Db.h"

#include <QSqlQuery>

namespace vale {

namespace {

QStringList column(QSqlQuery& q)
{
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

// The first expense type (by code) that meets the condition, a constant of this file.
std::optional<TipoGasto> primerTipo(QSqlDatabase conn, const QString& condicion, const QVariant& valor)
{
    // condicion becomes part of the SQL text and must hold exactly one "?", because a single value
    // is bound to it.
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo "
                                              "FROM Tipo_Gasto WHERE %1 ORDER BY Cod_Tipo_Gasto LIMIT 1")
                                   .arg(condicion),
                               {valor});
    if (!q.next()) return std::nullopt;
    // The fields are filled by position, so the SELECT and TipoGasto have to keep the same order.
    return TipoGasto{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

}  // namespace

QStringList surtidores(QSqlDatabase conn)
{
    QSqlQuery q = rt::db::exec(conn, QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ? "
                                                    "ORDER BY Proveedor"),
                               {kCodSurtidor});
    return column(q);
}

std::optional<QString> codigoSurtidor(QSqlDatabase conn, const QString& nombre)
{
    // Names may repeat; the first code in order wins.
    const QVariant v = rt::db::scalar(conn,
                                      QStringLiteral("SELECT Cod_Proveedores FROM Proveedores WHERE Proveedor = ? "
                                                     "ORDER BY Cod_Proveedores LIMIT 1"),
                                      {nombre});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

std::optional<Surtidor> surtidor(QSqlDatabase conn, const QString& codigo)
{
    const auto cod = lookup::codeOf(codigo);
    if (!cod) return std::nullopt;
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Cod_Proveedores, Proveedor, Ciudad, Ruc, Ruc_Id FROM Proveedores "
                                              "WHERE Cod_Proveedores = ?"),
                               {*cod});
    if (!q.next()) return std::nullopt;
    // Ruc 1234 with Ruc_Id 5 gives "1234-5"; the dash is there even when the check digit is empty.
    return Surtidor{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString() + QLatin1Char('-') + q.value(4).toString()};
}

QStringList tiposDeCombustible(QSqlDatabase conn)
{
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Descripcion FROM Tipo_Gasto WHERE Cod_Tipo_Gasto <> ? "
                                              "AND Descripcion LIKE ? ORDER BY Descripcion"),
                               {kTipoExcluido, rt::db::likeContains(kPalabraCombustible)});
    return column(q);
}

std::optional<TipoGasto> tipoGasto(QSqlDatabase conn, const QString& codigo)
{
    const auto cod = lookup::codeOf(codigo);
    if (!cod) return std::nullopt;
    return primerTipo(conn, QStringLiteral("Cod_Tipo_Gasto = ?"), *cod);
}

std::optional<TipoGasto> tipoGastoPorDescripcion(QSqlDatabase conn, const QString& descripcion)
{
    // Descriptions may repeat too, and primerTipo then takes the first code.
    return primerTipo(conn, QStringLiteral("Descripcion = ?"), descripcion);
}

}  // namespace vale
