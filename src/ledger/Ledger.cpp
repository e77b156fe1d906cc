#include "ledger/Ledger.h"

#include "runtime/Db.h"

#include <QSet>
#include <stdexcept>

namespace ledger {

namespace {

// Every column of `Movimientos` a writer may name (the key and the server-kept times are
// not among them).
const QSet<QString>& columns()
{
    static const QSet<QString> set = [] {
        const char* names[] = {
            "Serie", "Fecha", "Venc", "Cod_Cliente", "Cliente", "Cod_Produto", "Produto", "Lanz",
            "Factura_Legal", "Cantidad", "Precio_Unitario", "Valor", "Recibo", "Descuento_Valor",
            "Usuario", "Sucursal", "Clase_Movimiento", "Cod_Cuenta", "Cuenta", "Obs", "Reg_Status",
            "Confirmado_Pendiente", "Ciudad", "Cod_Vendedor", "Vendedor", "Valor_Pago",
            "Cuenta_Entrada", "Cuenta_Salida", "Valor_Exenta", "Valor_Iva_5", "Valor_Iva_10",
            "Cod_Central_Costo", "Central_Costo", "Cod_Tipo_Gasto", "Tipo_Gasto", "Fecha_Cobro",
            "Hora", "Con_Factura", "Cod_Vehiculo", "Vehiculo", "Moneda", "Credito_contado",
            "Lanz_Caja", "Cod_Funcionario", "Funcionario", "Cod_Asiento_rh", "Asiento_rh",
            "RH_Credito", "RH_Debito", "Lanz_rh", "Debito_Credito_rh", "Cambio", "Cod_Proveedor",
            "Proveedor", "Doc_descuento", "Cod_Chequera", "N_chequera", "N_cheque", "Cod_proyecto",
            "Proyecto", "Ruc", "Valor_Iva_100", "Kilometrage", "Pago_Cheque", "Fobrix",
            "Cod_Viatico", "Pago_Adelantado_Credito", "Stock_Entrada", "Stock_Salida", "Deposito",
            "Precio", "Conmodato", "Cod_Tecnico_2", "Tipo_Serv", "Internet_Venta_Servicio",
        };
        QSet<QString> s;
        for (const char* n : names) s.insert(QString::fromLatin1(n));
        return s;
    }();
    return set;
}

Decimal dec(const QVariant& v)
{
    return Decimal::fromVariant(v);
}

}  // namespace

bool isColumn(QStringView column)
{
    return columns().contains(column.toString());
}

Row::Row(const QString& serie)
{
    put("Serie", serie);
}

Row& Row::put(const char* column, QVariant v)
{
    const QString name = QString::fromLatin1(column);
    if (!columns().contains(name)) throw std::logic_error(std::string("Movimientos has no column ") + column);
    for (auto& c : cols_) {
        if (c.first == name) {
            c.second = std::move(v);
            return *this;
        }
    }
    cols_.emplace_back(name, std::move(v));
    return *this;
}

Row& Row::set(const char* column, const QString& text)
{
    return put(column, text.isNull() ? QString(QStringLiteral("")) : text);
}

Row& Row::set(const char* column, const Decimal& amount)
{
    return put(column, amount.toSql(2));
}

Row& Row::set(const char* column, qint64 number)
{
    return put(column, number);
}

Row& Row::set(const char* column, const QDate& day)
{
    return put(column, day.isValid() ? QVariant(day) : QVariant());
}

Row& Row::set(const char* column, const QTime& time)
{
    return put(column, time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm:ss"))) : QVariant());
}

Row& Row::setNull(const char* column)
{
    return put(column, QVariant());
}

QVariant Row::value(const char* column) const
{
    const QString name = QString::fromLatin1(column);
    for (const auto& c : cols_)
        if (c.first == name) return c.second;
    return {};
}

bool Row::has(const char* column) const
{
    const QString name = QString::fromLatin1(column);
    for (const auto& c : cols_)
        if (c.first == name) return true;
    return false;
}

qint64 Row::insert(QSqlDatabase conn) const
{
    // Column names come from the checked list above, never from typed text.
    QStringList names;
    QStringList marks;
    QVariantList binds;
    for (const auto& c : cols_) {
        names << QLatin1Char('`') + c.first + QLatin1Char('`');
        marks << QStringLiteral("?");
        binds << c.second;
    }
    const QString sql = QStringLiteral("INSERT INTO Movimientos (%1) VALUES (%2)")
                            .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QSqlQuery q = rt::db::exec(conn, sql, binds);
    return q.lastInsertId().toLongLong();
}

qint64 next(QSqlDatabase conn, Number which)
{
    switch (which) {
    case Number::Lanz: return rt::db::nextNumber(conn, QStringLiteral("Movimientos"), QStringLiteral("Lanz"));
    case Number::LanzCaja: return rt::db::nextNumber(conn, QStringLiteral("Movimientos"), QStringLiteral("Lanz_Caja"));
    case Number::LanzRh: return rt::db::nextNumber(conn, QStringLiteral("Movimientos"), QStringLiteral("Lanz_rh"));
    }
    throw std::logic_error("unknown ledger number");
}

Decimal openAmount(QSqlDatabase conn, qint64 lanz)
{
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(SUM(Valor - Valor_Pago), 0) FROM Movimientos "
                                             "WHERE Lanz = ? AND Lanz <> 0"),
                              {lanz}));
}

Decimal boxBalance(QSqlDatabase conn, const QString& codCuenta)
{
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) "
                                             "FROM Movimientos WHERE Cod_Cuenta = ?"),
                              {codCuenta}));
}

Decimal boxBalanceBefore(QSqlDatabase conn, const QString& codCuenta, const QDate& day)
{
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) "
                                             "FROM Movimientos WHERE Cod_Cuenta = ? AND Fecha_Cobro < ?"),
                              {codCuenta, day}));
}

DayTotals boxDay(QSqlDatabase conn, const QString& codCuenta, const QDate& day)
{
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada), 0), COALESCE(SUM(Cuenta_Salida), 0) "
                                              "FROM Movimientos WHERE Cod_Cuenta = ? AND Fecha_Cobro = ?"),
                               {codCuenta, day});
    DayTotals t;
    if (q.next()) {
        t.entrada = dec(q.value(0));
        t.salida = dec(q.value(1));
    }
    return t;
}

Decimal lockedBoxBalance(QSqlDatabase conn, const QString& codCuenta)
{
    // The box row serialises the writers that take money out of this box; the sum is then
    // read with a locking read, which sees what is committed now rather than the snapshot.
    rt::db::exec(conn, QStringLiteral("SELECT Cod_Cuenta FROM Cuentas WHERE Cod_Cuenta = ? FOR UPDATE"), {codCuenta});
    return dec(rt::db::scalar(conn,
                              QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) "
                                             "FROM Movimientos WHERE Cod_Cuenta = ? LOCK IN SHARE MODE"),
                              {codCuenta}));
}

int setDocumentState(QSqlDatabase conn, qint64 lanz, const QString& regStatus, const QString& confirmado)
{
    return rt::db::execAffected(conn,
                                QStringLiteral("UPDATE Movimientos SET Reg_Status = ?, Confirmado_Pendiente = ? "
                                               "WHERE Lanz = ? AND Lanz <> 0"),
                                {regStatus, confirmado, lanz});
}

int deleteDocument(QSqlDatabase conn, qint64 lanz)
{
    return rt::db::execAffected(conn, QStringLiteral("DELETE FROM Movimientos WHERE Lanz = ? AND Lanz <> 0"), {lanz});
}

int deleteCashOperation(QSqlDatabase conn, qint64 lanzCaja)
{
    return rt::db::execAffected(conn, QStringLiteral("DELETE FROM Movimientos WHERE Lanz_Caja = ? AND Lanz_Caja <> 0"),
                                {lanzCaja});
}

int deleteAccountItem(QSqlDatabase conn, qint64 lanzRh)
{
    return rt::db::execAffected(conn, QStringLiteral("DELETE FROM Movimientos WHERE Lanz_rh = ? AND Lanz_rh <> 0"),
                                {lanzRh});
}

}  // namespace ledger
