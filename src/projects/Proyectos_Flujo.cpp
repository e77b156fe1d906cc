/*
 * Moves a project through its states and writes what hangs from it: ambiente versions,
 * reservations, payment plans and the ledger rows of its invoice. The writing functions describe
 * their request as a document and hand their SQL to cambiar, which opens the transaction, locks
 * the project row, checks that its state permits the command and only then runs the SQL. Results
 * leave the transaction as kept values, which the callers read once it has ended. Consultar makes
 * the same check without lock or write, for screens that want to refuse early.
 */
#include "projects/Proyectos_Flujo.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"

#include <QSqlQuery>
#include <stdexcept>

using namespace rt;

namespace proyectos {

namespace {

// An absent amount becomes a null QVariant, which binds as SQL NULL and stays distinct from zero
// in a document's key.
QVariant decimalOrNull(const std::optional<Decimal>& d)
{
    return d ? QVariant(d->toSql()) : QVariant();
}

// What the project's state and deletion mark allow for `c`, read (with `lock`, locked for
// the caller's transaction).
Acceso leerAcceso(QSqlDatabase conn, qint64 proyecto, Comando c, bool lock)
{
    // FOR UPDATE holds the row until the transaction ends, so it serves only a caller that has one
    // open.
    QSqlQuery q = db::exec(conn,
                           QStringLiteral("SELECT Estado, Activo FROM proyectos WHERE Cod_Proyecto = ?") +
                               (lock ? QStringLiteral(" FOR UPDATE") : QString()),
                           {proyecto});
    if (!q.next()) return Acceso::SinProyecto;
    // Only "0" in Activo counts as not deleted: eliminar writes "1", and a NULL reads as an empty
    // string and is refused too. A deleted project and one in the wrong state give the same
    // answer.
    if (q.value(1).toString() != QStringLiteral("0") || !permite(q.value(0).toString(), c)) return Acceso::EstadoCambiado;
    return Acceso::Permitido;
}

// The project's state and deletion mark read with its row's lock: every other writer of
// the project waits until this transaction ends.
Acceso acceder(QSqlDatabase conn, qint64 proyecto, Comando c)
{
    const Acceso a = leerAcceso(conn, proyecto, c, true);
    // A refusal returns before the turn is taken, so a command that is not allowed writes nothing
    // here.
    if (a != Acceso::Permitido) return a;
    // A lock taken by a read holds the other writers back on one server only: the turn is
    // a write, so that two nodes of a cluster changing one project conflict.
    db::takeTurn(conn, QStringLiteral("proyectos.") + QString::number(proyecto));
    return Acceso::Permitido;
}

QString estadoDe(Respuesta r)
{
    switch (r) {
    case Respuesta::Ajustar: return QStringLiteral("AJUSTANDO");
    case Respuesta::Aguardar: return QStringLiteral("AGUARDANDO");
    case Respuesta::Aprovado: return QStringLiteral("APROVADO");
    case Respuesta::Recusado: return QStringLiteral("RECUSADO");
    }
    // Reached only by a value outside the enumeration, since the four answers return above.
    return QString();
}

}  // namespace

// ---------------------------------------------------------------- what a project's state allows

bool permite(const QString& estado, Comando c)
{
    // The comparison is exact, capitals included, so a state spelled otherwise is in none of the
    // lists.
    const auto es = [&](std::initializer_list<const char*> estados) {
        for (const char* e : estados)
            if (estado == QLatin1String(e)) return true;
        return false;
    };
    switch (c) {
    case Comando::Modificar: return es({"PENDIENTE", "AJUSTANDO", "AGUARDANDO"});
    // The one rule written as an exclusion: a state missing from these lists can still be deleted,
    // while the other commands refuse it. An "APROVADO" project can thus be deleted or invoiced,
    // but no longer modified.
    case Comando::Eliminar: return !es({"RECUSADO", "FACTURADO"});
    case Comando::Presentar: return es({"PENDIENTE", "AJUSTANDO"});
    case Comando::Aprobar: return es({"AGUARDANDO"});
    case Comando::Facturar: return es({"APROVADO"});
    }
    return false;
}

// Common path of the writes. The caller's function runs inside the transaction and only when
// access is Permitido; the returned access tells whether it was allowed to run. Through `kept` the
// caller also gets the values its function stored with db::keep.
Acceso cambiar(QSqlDatabase conn, const db::Document& doc, qint64 proyecto, Comando c,
               const std::function<void()>& cambio, db::Kept* kept)
{
    const db::Kept k = db::transact(conn, doc, [&] {
        // Checked inside the transaction, under the row's lock, so the state cannot change between
        // this check and the caller's SQL.
        const Acceso acceso = acceder(conn, proyecto, c);
        db::keep(conn, QStringLiteral("acceso"), int(acceso));
        if (acceso == Acceso::Permitido) cambio();
    });
    // Filled on a refusal as well; it then holds the access but none of the values that `cambio`
    // would have kept.
    if (kept) *kept = k;
    // The access is read back from the kept values, not from a captured variable; if none was
    // kept, the answer is SinProyecto.
    return Acceso(k.value(QStringLiteral("acceso"), int(Acceso::SinProyecto)).toInt());
}

// The key is made of the action, the project and then the data in the order given, so what a
// caller leaves out of `datos` does not distinguish two requests. The second member is the
// readable name, such as "ELIMINACION DEL PROYECTO 12".
db::Document documento(const QString& accion, const QString& que, qint64 proyecto, const QVariantList& datos)
{
    return {db::documentKey(accion, QVariantList{proyecto} + datos),
            QStringLiteral("%1 DEL PROYECTO %2").arg(que).arg(proyecto)};
}

Acceso consultar(QSqlDatabase conn, qint64 proyecto, Comando c)
{
    // Without a lock the answer holds only for the moment of reading; the write that follows has
    // to check again through cambiar.
    return leerAcceso(conn, proyecto, c, false);
}

// The row stays in the table with its Estado untouched. Only Activo changes, and from then on
// leerAcceso refuses every command on the project.
Acceso eliminar(QSqlDatabase conn, qint64 proyecto)
{
    const db::Document doc = documento(QStringLiteral("ELIMINAR PROYECTO"), QStringLiteral("ELIMINACION"), proyecto);
    return cambiar(conn, doc, proyecto, Comando::Eliminar, [&] {
        db::exec(conn, QStringLiteral("UPDATE proyectos SET Activo = '1' WHERE Cod_Proyecto = ?"), {proyecto});
    });
}

// ---------------------------------------------------------------- presentation and approval

Acceso presentar(QSqlDatabase conn, const Presentacion& p)
{
    // The user is stored with the presentation but is not part of the key: the same date,
    // presenter, details and answer make the same document whoever is logged in.
    const db::Document doc = documento(QStringLiteral("PRESENTAR PROYECTO"), QStringLiteral("PRESENTACION"), p.proyecto,
                                       {p.fecha, p.presentadoPor, p.detalles, int(p.respuesta)});
    return cambiar(conn, doc, p.proyecto, Comando::Presentar, [&] {
        db::exec(conn,
                 QStringLiteral("INSERT INTO proyectos_presentaciones (Cod_Proyecto, Fecha_Presentacion, Presentado_Por, "
                                "Detalles, Usuario) VALUES (?, ?, ?, ?, ?)"),
                 {p.proyecto, p.fecha, p.presentadoPor, p.detalles, p.usuario});
        const QString nuevo = estadoDe(p.respuesta);
        // A final answer fills the approval fields at once, without passing through aprobar. The
        // other two only move the state: after Aguardar the project is "AGUARDANDO", which aprobar
        // accepts and a second presentation does not; after Ajustar it can be presented again.
        if (p.respuesta == Respuesta::Aprovado || p.respuesta == Respuesta::Recusado) {
            // The answer given at the presentation is dated with the presentation.
            db::exec(conn,
                     QStringLiteral("UPDATE proyectos SET Fecha_Aprovacion = ?, Usuario_Aprovacion = ?, Estado = ? "
                                    "WHERE Cod_Proyecto = ?"),
                     {p.fecha, p.usuario, nuevo, p.proyecto});
        } else {
            db::exec(conn, QStringLiteral("UPDATE proyectos SET Estado = ? WHERE Cod_Proyecto = ?"), {nuevo, p.proyecto});
        }
    });
}

// Settles a project that is "AGUARDANDO", as approved or refused according to `si`. The remark
// counts only for a refusal: an approval neither stores it nor lets it into the key, so a text
// left in that field does not make a different document.
Acceso aprobar(QSqlDatabase conn, qint64 proyecto, bool si, const QDate& fecha, const QString& usuario, const QString& obs)
{
    // Not the date: it is the server's at each press, and the same approval pressed again
    // after midnight is the same document.
    const db::Document doc = documento(QStringLiteral("APROBAR PROYECTO"),
                                       si ? QStringLiteral("APROBACION") : QStringLiteral("RECHAZO"), proyecto,
                                       {si, si ? QString() : obs});
    return cambiar(conn, doc, proyecto, Comando::Aprobar, [&] {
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
    });
}

// ---------------------------------------------------------------- ambiente versions

Guardado guardarVersion(QSqlDatabase conn, const Version& v)
{
    // The version is its ambiente and every value it stores.
    const db::Document doc = documento(
        QStringLiteral("VERSION AMBIENTE"),
        QStringLiteral("VERSION DEL AMBIENTE %1 (%2)").arg(v.orden, v.ambiente.toUpper()), v.proyecto,
        {v.item, v.tipo, v.orden, v.ambiente, v.linea, v.cuerpo, v.puerta, v.complemento, v.tirador, v.accesorios, v.obs,
         v.plazo, decimalOrNull(v.cantidad), decimalOrNull(v.precio), decimalOrNull(v.total), decimalOrNull(v.totalXml),
         v.usuario, v.habilitado, v.descuento});
    // The project row's lock holds every other writer of the project's codes until the
    // version is stored, so two stations cannot give one code to two ambientes.
    db::Kept kept;
    // A save always inserts a new row and never updates an earlier one, so the former versions of
    // the ambiente remain.
    const Acceso acceso = cambiar(conn, doc, v.proyecto, Comando::Modificar, [&] {
        // Looks for the code on another item of the project. Cod_Iten <> ? leaves out the
        // ambiente's own earlier versions, which may carry the same code.
        if (db::exists(conn,
                       QStringLiteral("SELECT 1 FROM proyectos_itens WHERE Cod_Proyecto = ? AND Cod_Iten <> ? "
                                      "AND Orden_Produto = ? LIMIT 1"),
                       {v.proyecto, v.item, v.orden})) {
            // Returning here leaves the project as it was; the reason travels out as a kept value,
            // because the access itself was Permitido.
            db::keep(conn, QStringLiteral("guardado"), int(Guardado::CodigoUsado));
            return;
        }
        db::keep(conn, QStringLiteral("guardado"), int(Guardado::Ok));
        QStringList cols = {QStringLiteral("Cod_Proyecto")};
        QVariantList binds = {v.proyecto};
        // Adds a column and its value together, so the two lists stay the same length and in the
        // same order, as the positional marks require.
        auto put = [&](const char* c, const QVariant& value) {
            cols << QString::fromLatin1(c);
            binds << value;
        };
        // An empty type, like an absent amount below, is left out of the column list, so the
        // column takes the table's default instead of an explicit value.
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
        // One mark per collected column: three columns give "?, ?, ?". Fecha_Registro is outside
        // the list because NOW() fills it without a bound value.
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        // Column names are the constants above; the time is the server's, as the row is written.
        db::exec(conn,
                 QStringLiteral("INSERT INTO proyectos_itens (%1, Fecha_Registro) VALUES (%2, NOW())")
                     .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 binds);
    }, &kept);
    // The refusals are translated first: the function did not run then and kept no "guardado",
    // which the last line would read as Ok.
    if (acceso == Acceso::SinProyecto) return Guardado::SinProyecto;
    if (acceso == Acceso::EstadoCambiado) return Guardado::EstadoCambiado;
    return Guardado(kept.value(QStringLiteral("guardado"), int(Guardado::Ok)).toInt());
}

// ---------------------------------------------------------------- reservations

namespace {

// The order is shared by the INSERT of agregarReserva and the SET list of cambiarReserva, both
// bound by position, and by their document keys. A value added or moved here must be moved in both
// statements.
QVariantList valoresReserva(const Reserva& r)
{
    return {r.produto, r.cantidad.toSql(), r.precio.toSql(), r.total.toSql(), r.proyecto,
            r.codProveedor, r.ambiente,   r.usuario,        r.proveedor,    r.comisiona};
}

}  // namespace

// Reservations count as a modification of the project, so they are refused once it is approved,
// refused or invoiced.
Acceso agregarReserva(QSqlDatabase conn, const Reserva& r)
{
    const db::Document doc = documento(QStringLiteral("NUEVA RESERVA"),
                                       QStringLiteral("RESERVA DE %1").arg(r.produto.toUpper()), r.proyecto,
                                       valoresReserva(r));
    return cambiar(conn, doc, r.proyecto, Comando::Modificar, [&] {
        db::exec(conn,
                 QStringLiteral("INSERT INTO proyectos_reservas (Produto, Cantidad, Precio, Total, Cod_proyecto, "
                                "Cod_Proveedor, Cod_Ambiente, Usuario, Proveedor, Comisiona) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 valoresReserva(r));
    });
}

// The returned access speaks of the project, not of the reservation: when codMov no longer exists,
// the UPDATE matches no row and the result is still Permitido.
Acceso cambiarReserva(QSqlDatabase conn, qint64 codMov, const Reserva& r)
{
    const db::Document doc = documento(QStringLiteral("CAMBIAR RESERVA"),
                                       QStringLiteral("CAMBIO DE LA RESERVA %1").arg(codMov), r.proyecto,
                                       QVariantList{codMov} + valoresReserva(r));
    return cambiar(conn, doc, r.proyecto, Comando::Modificar, [&] {
        QVariantList binds = valoresReserva(r);
        // The ten values fill the SET list; these three fill the WHERE, in this order. Project and
        // ambiente appear in both, so a reservation changes only within its own ambiente and
        // cannot be moved to another.
        binds << codMov << r.proyecto << r.ambiente;
        db::exec(conn,
                 QStringLiteral("UPDATE proyectos_reservas SET Produto = ?, Cantidad = ?, Precio = ?, Total = ?, "
                                "Cod_proyecto = ?, Cod_Proveedor = ?, Cod_Ambiente = ?, Usuario = ?, "
                                "Proveedor = ?, Comisiona = ? "
                                "WHERE Cod_Mov = ? AND Cod_proyecto = ? AND Cod_Ambiente = ?"),
                 binds);
    });
}

// Project and ambiente are part of the condition, so a reservation number belonging to another
// ambiente deletes nothing. As in cambiarReserva, a row already gone still gives Permitido.
Acceso borrarReserva(QSqlDatabase conn, qint64 codMov, qint64 proyecto, qint64 ambiente)
{
    const db::Document doc = documento(QStringLiteral("ELIMINAR RESERVA"),
                                       QStringLiteral("ELIMINACION DE LA RESERVA %1").arg(codMov), proyecto,
                                       {codMov, ambiente});
    return cambiar(conn, doc, proyecto, Comando::Modificar, [&] {
        db::exec(conn,
                 QStringLiteral("DELETE FROM proyectos_reservas WHERE Cod_Mov = ? AND Cod_proyecto = ? AND Cod_Ambiente = ?"),
                 {codMov, proyecto, ambiente});
    });
}

// ---------------------------------------------------------------- payment plan

Acceso guardarFormaPago(QSqlDatabase conn, const FormaPago& f)
{
    // The project row's lock makes the plan number the project's own: a second station
    // saving a plan of the same project waits and then takes the next one.
    QVariantList plan = {f.entrada.toSql(), f.cuotas ? QVariant(*f.cuotas) : QVariant(), f.fecha};
    // The key takes in the percentage, amount and due date of each column, so changing one of them
    // makes a different plan. The user is left out.
    for (const ColumnaPago& c : f.columnas) plan << c.porcentaje << c.valor.toSql() << c.vencimiento;
    const db::Document doc =
        documento(QStringLiteral("PLAN DE PAGO"), QStringLiteral("PLAN DE PAGO"), f.proyecto, plan);
    return cambiar(conn, doc, f.proyecto, Comando::Modificar, [&] {
        // COALESCE turns the NULL of a project without plans into 0, so its first plan is number
        // 1; with plans up to 3 stored, the next is 4. The number is read once, before the loop,
        // and shared by the rows of the plan.
        const qint64 numero = db::scalar(conn,
                            QStringLiteral("SELECT COALESCE(MAX(Cod_Forma_pago), 0) + 1 FROM proyectos_forma_pago "
                                           "WHERE Cod_Proyecto = ? FOR UPDATE"),
                            {f.proyecto})
                     .toLongLong();
        const QVariant cuotas = f.cuotas ? QVariant(*f.cuotas) : QVariant();
        // One row per column of the plan, with Columna counted from 0. The down payment
        // percentage, the date and the plan number repeat in each row.
        for (size_t i = 0; i < f.columnas.size(); ++i) {
            const ColumnaPago& c = f.columnas[i];
            // The two statements differ only in Cantidad_Cuotas, which is not named when the plan
            // has no number of instalments, so the table's default applies.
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
}

// ---------------------------------------------------------------- invoicing

QString descripcionCuota(int i, const QString& porcentaje, qint64 proyecto, const QString& alias)
{
    // The first payment is the delivery and the later ones are numbered from 1. With "30%",
    // project 12 and alias CASA, i = 0 gives "ENTREGA DE 30% - CONTRATO Nº 12 - (CASA)" and i = 2
    // gives "2º PARCELA DE 30% - CONTRATO Nº 12 - (CASA)".
    const QString resto = porcentaje + QStringLiteral(" - CONTRATO Nº ") + QString::number(proyecto) +
                          QStringLiteral(" - (") + alias + QLatin1Char(')');
    if (i == 0) return QStringLiteral("ENTREGA DE ") + resto;
    return QString::number(i) + QStringLiteral("º PARCELA DE ") + resto;
}

// Builds the ledger row of payment i without writing it; facturar inserts it. Only the due date,
// amount, description and `lanz` vary between the payments of an invoice. The index is not
// checked, so i must be below the number of payments.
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

// Returns the ledger numbers in payment order, or nullopt when the project is missing, deleted or
// not "APROVADO".
std::optional<std::vector<qint64>> facturar(QSqlDatabase conn, const Factura& f)
{
    // Thrown before the transaction starts, so the project keeps its state; without payments it
    // would become "FACTURADO" with no ledger row.
    if (f.cuotas.empty()) throw std::logic_error("an invoice needs at least one payment");
    // A project is invoiced once: its number is the document.
    db::Document doc = documento(QStringLiteral("FACTURAR PROYECTO"), QStringLiteral("FACTURACION"), f.proyecto);
    // The alias only makes the name easier to recognise; the key was already computed without it.
    if (!f.alias.isEmpty()) doc.name += QStringLiteral(" (%1)").arg(f.alias.toUpper());
    db::Kept kept;
    // The state moves first: a second station, or a screen loaded before the project was
    // invoiced or deleted, finds it no longer "APROVADO" and writes nothing.
    const Acceso acceso = cambiar(conn, doc, f.proyecto, Comando::Facturar, [&] {
        db::exec(conn, QStringLiteral("UPDATE proyectos SET Estado = 'FACTURADO' WHERE Cod_Proyecto = ?"), {f.proyecto});
        // One number per payment, consecutive, taken together under the ledger's lock.
        const qint64 primero = ledger::next(conn, ledger::Number::Lanz, int(f.cuotas.size()));
        QVariantList dados;
        // Each payment takes the next number of the block: with primero = 500, three payments get
        // 500, 501 and 502.
        for (size_t i = 0; i < f.cuotas.size(); ++i) {
            const qint64 lanz = primero + qint64(i);
            filaVenta(f, int(i), lanz).insert(conn);
            dados << lanz;
        }
        // Kept with the transaction's result, since the numbers exist only inside this function
        // and the caller needs them afterwards.
        db::keep(conn, QStringLiteral("numeros"), dados);
    }, &kept);
    if (acceso != Acceso::Permitido) return std::nullopt;
    std::vector<qint64> numeros;
    for (const QVariant& n : kept.value(QStringLiteral("numeros")).toList()) numeros.push_back(n.toLongLong());
    return numeros;
}

}  // namespace proyectos
