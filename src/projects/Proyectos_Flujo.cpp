#include "projects/Proyectos_Flujo.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"

#include <QSqlQuery>
#include <stdexcept>

using namespace rt;

namespace proyectos {

namespace {

QVariant decimalOrNull(const std::optional<Decimal>& d)
{
    return d ? QVariant(d->toSql()) : QVariant();
}

// The project's state read with its row's lock: every other writer of the project waits
// until this transaction ends. nullopt when the project has no row.
std::optional<QString> estadoBloqueado(QSqlDatabase conn, qint64 proyecto)
{
    QSqlQuery q = db::exec(conn, QStringLiteral("SELECT Estado FROM proyectos WHERE Cod_Proyecto = ? FOR UPDATE"),
                           {proyecto});
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

QString estadoDe(Respuesta r)
{
    switch (r) {
    case Respuesta::Ajustar: return QStringLiteral("AJUSTANDO");
    case Respuesta::Aguardar: return QStringLiteral("AGUARDANDO");
    case Respuesta::Aprovado: return QStringLiteral("APROVADO");
    case Respuesta::Recusado: return QStringLiteral("RECUSADO");
    }
    return QString();
}

}  // namespace

// ---------------------------------------------------------------- presentation and approval

bool presentar(QSqlDatabase conn, const Presentacion& p)
{
    bool hecho = false;
    db::transact(conn, [&] {
        hecho = false;
        const auto estado = estadoBloqueado(conn, p.proyecto);
        if (!estado || (*estado != QStringLiteral("PENDIENTE") && *estado != QStringLiteral("AJUSTANDO"))) return;
        db::exec(conn,
                 QStringLiteral("INSERT INTO proyectos_presentaciones (Cod_Proyecto, Fecha_Presentacion, Presentado_Por, "
                                "Detalles, Usuario) VALUES (?, ?, ?, ?, ?)"),
                 {p.proyecto, p.fecha, p.presentadoPor, p.detalles, p.usuario});
        const QString nuevo = estadoDe(p.respuesta);
        if (p.respuesta == Respuesta::Aprovado || p.respuesta == Respuesta::Recusado) {
            // The answer given at the presentation is dated with the presentation.
            db::exec(conn,
                     QStringLiteral("UPDATE proyectos SET Fecha_Aprovacion = ?, Usuario_Aprovacion = ?, Estado = ? "
                                    "WHERE Cod_Proyecto = ?"),
                     {p.fecha, p.usuario, nuevo, p.proyecto});
        } else {
            db::exec(conn, QStringLiteral("UPDATE proyectos SET Estado = ? WHERE Cod_Proyecto = ?"), {nuevo, p.proyecto});
        }
        hecho = true;
    });
    return hecho;
}

bool aprobar(QSqlDatabase conn, qint64 proyecto, bool si, const QDate& fecha, const QString& usuario, const QString& obs)
{
    bool hecho = false;
    db::transact(conn, [&] {
        hecho = false;
        const auto estado = estadoBloqueado(conn, proyecto);
        if (!estado || *estado != QStringLiteral("AGUARDANDO")) return;
        if (si) {
            db::exec(conn,
                     QStringLiteral("UPDATE proyectos SET Fecha_Aprovacion = ?, Usuario_Aprovacion = ?, "
                                    "Estado = 'APROVADO' WHERE Cod_Proyecto = ?"),
                     {fecha, usuario, proyecto});
        } else {
            db::exec(conn,
                     QStringLiteral("UPDATE proyectos SET Obs_Aprovacion = ?, Fecha_Aprovacion = ?, "
                                    "Usuario_Aprovacion = ?, Estado = 'RECUSADO' WHERE Cod_Proyecto = ?"),
                     {obs, fecha, usuario, proyecto});
        }
        hecho = true;
    });
    return hecho;
}

// ---------------------------------------------------------------- ambiente versions

Guardado guardarVersion(QSqlDatabase conn, const Version& v)
{
    Guardado r = Guardado::Ok;
    db::transact(conn, [&] {
        r = Guardado::Ok;
        // The project row's lock holds every other writer of the project's codes until the
        // version is stored, so two stations cannot give one code to two ambientes.
        if (!estadoBloqueado(conn, v.proyecto)) {
            r = Guardado::SinProyecto;
            return;
        }
        if (db::exists(conn,
                       QStringLiteral("SELECT 1 FROM proyectos_itens WHERE Cod_Proyecto = ? AND Cod_Iten <> ? "
                                      "AND Orden_Produto = ? LIMIT 1"),
                       {v.proyecto, v.item, v.orden})) {
            r = Guardado::CodigoUsado;
            return;
        }
        QStringList cols = {QStringLiteral("Cod_Proyecto")};
        QVariantList binds = {v.proyecto};
        auto put = [&](const char* c, const QVariant& value) {
            cols << QString::fromLatin1(c);
            binds << value;
        };
        if (!v.tipo.isEmpty()) put("TIPO", v.tipo);
        put("Orden_Produto", v.orden);
        put("AMBIENTE", v.ambiente);
        put("LINEA", v.linea);
        put("Cuerpo", v.cuerpo);
        put("Puerta", v.puerta);
        put("Complemento", v.complemento);
        put("Tirador", v.tirador);
        put("Accesorios", v.accesorios);
        put("Obs", v.obs);
        put("Plazo_entrega", v.plazo);
        if (v.cantidad) put("CANT", decimalOrNull(v.cantidad));
        if (v.precio) put("Precio_Unit", decimalOrNull(v.precio));
        if (v.total) put("Valor_total", decimalOrNull(v.total));
        put("Cod_Iten", v.item);
        put("Usuario", v.usuario);
        put("Habilitado", v.habilitado);
        if (v.totalXml) put("Total_XML", decimalOrNull(v.totalXml));
        put("Descuento", v.descuento);
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        // Column names are the constants above; the time is the server's, as the row is written.
        db::exec(conn,
                 QStringLiteral("INSERT INTO proyectos_itens (%1, Fecha_Registro) VALUES (%2, NOW())")
                     .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 binds);
    });
    return r;
}

// ---------------------------------------------------------------- reservations

namespace {

QVariantList valoresReserva(const Reserva& r)
{
    return {r.produto, r.cantidad.toSql(), r.precio.toSql(), r.total.toSql(), r.proyecto,
            r.codProveedor, r.ambiente,   r.usuario,        r.proveedor,    r.comisiona};
}

}  // namespace

qint64 agregarReserva(QSqlDatabase conn, const Reserva& r)
{
    QSqlQuery q = db::exec(conn,
                           QStringLiteral("INSERT INTO proyectos_reservas (Produto, Cantidad, Precio, Total, Cod_proyecto, "
                                          "Cod_Proveedor, Cod_Ambiente, Usuario, Proveedor, Comisiona) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           valoresReserva(r));
    return q.lastInsertId().toLongLong();
}

int cambiarReserva(QSqlDatabase conn, qint64 codMov, const Reserva& r)
{
    QVariantList binds = valoresReserva(r);
    binds << codMov << r.proyecto << r.ambiente;
    return db::execAffected(conn,
                            QStringLiteral("UPDATE proyectos_reservas SET Produto = ?, Cantidad = ?, Precio = ?, Total = ?, "
                                           "Cod_proyecto = ?, Cod_Proveedor = ?, Cod_Ambiente = ?, Usuario = ?, "
                                           "Proveedor = ?, Comisiona = ? "
                                           "WHERE Cod_Mov = ? AND Cod_proyecto = ? AND Cod_Ambiente = ?"),
                            binds);
}

int borrarReserva(QSqlDatabase conn, qint64 codMov, qint64 proyecto, qint64 ambiente)
{
    return db::execAffected(conn,
                            QStringLiteral("DELETE FROM proyectos_reservas "
                                           "WHERE Cod_Mov = ? AND Cod_proyecto = ? AND Cod_Ambiente = ?"),
                            {codMov, proyecto, ambiente});
}

// ---------------------------------------------------------------- payment plan

qint64 guardarFormaPago(QSqlDatabase conn, const FormaPago& f)
{
    qint64 numero = 0;
    db::transact(conn, [&] {
        numero = 0;
        // The project row's lock makes the plan number the project's own: a second station
        // saving a plan of the same project waits and then takes the next one.
        if (!estadoBloqueado(conn, f.proyecto)) return;
        numero = db::scalar(conn,
                            QStringLiteral("SELECT COALESCE(MAX(Cod_Forma_pago), 0) + 1 FROM proyectos_forma_pago "
                                           "WHERE Cod_Proyecto = ? FOR UPDATE"),
                            {f.proyecto})
                     .toLongLong();
        const QVariant cuotas = f.cuotas ? QVariant(*f.cuotas) : QVariant();
        for (size_t i = 0; i < f.columnas.size(); ++i) {
            const ColumnaPago& c = f.columnas[i];
            if (f.cuotas) {
                db::exec(conn,
                         QStringLiteral("INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago, "
                                        "Porcentaje_Entrada, Cantidad_Cuotas, Fecha_Plan, Columna, Porcentaje, Valor, "
                                        "Vencimiento, Fecha_Registro, Usuario) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NOW(), ?)"),
                         {f.proyecto, numero, f.entrada.toSql(), cuotas, f.fecha, qint64(i), c.porcentaje,
                          c.valor.toSql(), c.vencimiento, f.usuario});
            } else {
                db::exec(conn,
                         QStringLiteral("INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago, "
                                        "Porcentaje_Entrada, Fecha_Plan, Columna, Porcentaje, Valor, "
                                        "Vencimiento, Fecha_Registro, Usuario) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NOW(), ?)"),
                         {f.proyecto, numero, f.entrada.toSql(), f.fecha, qint64(i), c.porcentaje, c.valor.toSql(),
                          c.vencimiento, f.usuario});
            }
        }
    });
    return numero;
}

// ---------------------------------------------------------------- invoicing

QString descripcionCuota(int i, const QString& porcentaje, qint64 proyecto, const QString& alias)
{
    const QString resto = porcentaje + QStringLiteral(" - CONTRATO Nº ") + QString::number(proyecto) +
                          QStringLiteral(" - (") + alias + QLatin1Char(')');
    if (i == 0) return QStringLiteral("ENTREGA DE ") + resto;
    return QString::number(i) + QStringLiteral("º PARCELA DE ") + resto;
}

ledger::Row filaVenta(const Factura& f, int i, qint64 lanz)
{
    const Cuota& c = f.cuotas[size_t(i)];
    const QString proyecto = QString::number(f.proyecto);
    ledger::Row r(ledger::serie::VM);
    r.set("Fecha", f.fecha)
        .set("Venc", c.vencimiento)
        .set("Cod_Cliente", f.codCliente)
        .set("Cliente", f.cliente)
        .set("Cod_Produto", "0")
        .set("Produto", QStringLiteral("PROYECTO Nº ") + proyecto)
        .set("Lanz", lanz)
        .set("Valor", c.valor)
        .set("Usuario", f.usuario)
        .set("Sucursal", f.sucursal)
        .set("Clase_Movimiento", "1")
        .set("Obs", descripcionCuota(i, c.porcentaje, f.proyecto, f.alias))
        .set("Confirmado_Pendiente", "1")
        .set("Ciudad", f.ciudad)
        .set("Cod_Vendedor", f.codVendedor)
        .set("Vendedor", f.vendedor)
        .set("Moneda", f.moneda)
        .set("Cod_proyecto", proyecto)
        .set("Proyecto", f.alias)
        .set("Ruc", f.ruc);
    return r;
}

std::optional<std::vector<qint64>> facturar(QSqlDatabase conn, const Factura& f)
{
    if (f.cuotas.empty()) throw std::logic_error("an invoice needs at least one payment");
    std::optional<std::vector<qint64>> numeros;
    db::transact(conn, [&] {
        numeros.reset();
        // The state moves first: a second station, or a screen loaded before the project
        // was invoiced, finds it no longer "APROVADO" and writes nothing.
        const int cambiados = db::execAffected(
            conn,
            QStringLiteral("UPDATE proyectos SET Estado = 'FACTURADO' WHERE Cod_Proyecto = ? AND Estado = 'APROVADO'"),
            {f.proyecto});
        if (cambiados == 0) return;
        std::vector<qint64> dados;
        // One number per payment, consecutive, taken together under the ledger's lock.
        const qint64 primero = ledger::next(conn, ledger::Number::Lanz, int(f.cuotas.size()));
        for (size_t i = 0; i < f.cuotas.size(); ++i) {
            const qint64 lanz = primero + qint64(i);
            filaVenta(f, int(i), lanz).insert(conn);
            dados.push_back(lanz);
        }
        numeros = std::move(dados);
    });
    return numeros;
}

}  // namespace proyectos
