#include "allowances/Viaticos.h"

#include "runtime/Db.h"

namespace viaticos {

std::optional<TravelBox> travelBox(const QString& moneda)
{
    if (moneda == QLatin1String("G$")) return TravelBox{QStringLiteral("7"), QStringLiteral("CAJA VIATICOS G$ QLM")};
    if (moneda == QLatin1String("U$D")) return TravelBox{QStringLiteral("8"), QStringLiteral("CAJA VIATICOS U$D QLM")};
    return std::nullopt;
}

QString amountFormat(const QString& moneda)
{
    if (moneda == QLatin1String("G$")) return QStringLiteral("#,##0");
    if (moneda == QLatin1String("U$D")) return QStringLiteral("#,###.#0");
    return {};
}

QString listSql()
{
    return QStringLiteral(
        "SELECT Cod_Mov_Viatico, DATE_FORMAT(Fecha_Viatico, '%d/%m/%Y %H:%i') AS Fecha_Viatico, RESPONSABLE, CAJA, "
        "VALOR, MONEDA, OBS, ESTADO, USUARIO FROM control_viaticos WHERE Sucursal = ? "
        "ORDER BY ESTADO ASC, Cod_Mov_Viatico DESC");
}

QString movementsSql()
{
    return QStringLiteral(
        "SELECT Serie, Lanz, Fecha, Cod_Proveedor, Proveedor, Obs, Valor, Funcionario, Lanz_rh, Lanz_Caja, Produto, "
        "Cuenta_Salida FROM Movimientos WHERE Cod_Viatico = ? AND Serie IN ('C_G', 'RH_A', 'TR_V_E') "
        "AND Lanz_Caja <> ? ORDER BY Fecha DESC, Cod_Movimientos DESC");
}

std::optional<Allowance> lockAllowance(QSqlDatabase conn, qint64 code)
{
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT Cod_Mov_Viatico, VALOR, MONEDA, ESTADO, Lanz_Caja FROM control_viaticos "
                                              "WHERE Cod_Mov_Viatico = ? FOR UPDATE"),
                               {code});
    if (!q.next()) return std::nullopt;
    // The lock holds writers back on this server only; the allowance's turn is a write, so
    // two nodes of a cluster that act on the same allowance at once conflict and one of
    // them runs again and finds what the other did.
    rt::db::takeTurn(conn, QStringLiteral("control_viaticos.") + QString::number(code));
    Allowance a;
    a.code = q.value(0).toLongLong();
    a.valor = rt::Decimal::fromVariant(q.value(1));
    a.moneda = q.value(2).toString();
    a.estado = q.value(3).toString();
    a.lanzCaja = q.value(4).toLongLong();
    return a;
}

rt::Decimal movementsTotal(QSqlDatabase conn, qint64 code, qint64 lanzCajaApertura)
{
    // A locking read: inside a writer's transaction it sees what is committed now.
    const QVariant v = rt::db::scalar(
        conn,
        QStringLiteral("SELECT COALESCE(SUM(Cuenta_Salida), 0) FROM Movimientos WHERE Cod_Viatico = ? "
                       "AND Serie IN ('C_G', 'RH_A', 'TR_V_E') AND Lanz_Caja <> ? LOCK IN SHARE MODE"),
        {QString::number(code), lanzCajaApertura});
    return rt::Decimal::fromVariant(v);
}

}  // namespace viaticos
