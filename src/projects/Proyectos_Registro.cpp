/*
 * Writes a project's header and its ambientes with SQL built on the connection passed in. Creation
 * opens its own transaction, as there is no project row yet to lock or test; the other two writes
 * go through cambiar(), which does both before their lambda runs. A Document made from the written
 * data identifies each write. Numbers drawn inside a transaction leave it through keep() and Kept,
 * so a repeated press whose first answer was lost still gets the stored ones. The lambdas rebuild
 * their SQL and binds at each run, because a transaction may be retried.
 */
#include "projects/Proyectos_Registro.h"

#include "runtime/Db.h"

using namespace rt;

namespace proyectos {

namespace {

// An absent value gives an invalid QVariant, which Qt binds as NULL. In datosCabecera() it holds
// the field's place, so no commission and a commission of zero make different lists.
QVariant decimalOrNull(const std::optional<Decimal>& d)
{
    return d ? QVariant(d->toSql()) : QVariant();
}

// The ambiente number of a project: the highest in use plus one. The caller holds the
// project row's lock, so the read is the latest and no other writer takes the number.
qint64 siguienteAmbiente(QSqlDatabase conn, qint64 proyecto)
{
    // With ambientes 1, 2 and 5 this gives 6: gaps are not refilled. A project without ambientes
    // has a NULL maximum, which COALESCE turns into 0, so its first number is 1.
    return db::scalar(conn,
                      QStringLiteral("SELECT COALESCE(MAX(Cod_Iten), 0) + 1 FROM proyectos_itens "
                                     "WHERE Cod_Proyecto = ? FOR UPDATE"),
                      {proyecto})
        .toLongLong();
}

void insertarAmbiente(QSqlDatabase conn, qint64 proyecto, const QString& tipo, qint64 item, const QString& usuario)
{
    db::exec(conn,
             QStringLiteral("INSERT INTO proyectos_itens (Cod_Proyecto, TIPO, Cod_Iten, Fecha_Registro, Usuario) "
                            "VALUES (?, ?, ?, NOW(), ?)"),
             {proyecto, tipo, item, usuario});
}

// The header as it is written: what tells one header, or one new project, from another.
QVariantList datosCabecera(const Cabecera& c)
{
    // Leaves out `usuario`, and also `fecha`, which crearProyecto() adds itself and
    // guardarCabecera() never writes. A new header column must be added here too, or two changes
    // that differ only in it would carry the same data.
    return {c.codCliente, c.cliente, c.contacto, c.telefono, c.email, c.alias, c.codProyectista, c.proyectista,
            c.sucursal, c.moneda, c.obs, c.codIndicador, c.indicador, decimalOrNull(c.comisionIndicador),
            decimalOrNull(c.comisionProyectista), c.direccion, c.barrio, c.ciudad, c.departamento, c.contrato};
}

}  // namespace

Alta crearProyecto(QSqlDatabase conn, const Cabecera& c, const QString& tipo, const db::DocumentIdentity* nuevo)
{
    // A new project is the one its screen began, with its header, its date and its first
    // ambiente's line.
    QString nombre = QStringLiteral("PROYECTO NUEVO");
    // Alias "Cocina" and client "Cliente 1" give "PROYECTO NUEVO COCINA DE CLIENTE 1"; an empty
    // part is dropped together with its separator.
    if (!c.alias.isEmpty()) nombre += QLatin1Char(' ') + c.alias.toUpper();
    if (!c.cliente.isEmpty()) nombre += QStringLiteral(" DE ") + c.cliente.toUpper();
    const db::Document doc{
        db::documentKey(QStringLiteral("NUEVO PROYECTO"), QVariantList{c.fecha, tipo} + datosCabecera(c)), nombre, nuevo};
    const db::Kept kept = db::transact(conn, doc, [&] {
        Alta alta;
        alta.proyecto = db::nextNumber(conn, QStringLiteral("proyectos"), QStringLiteral("Cod_Proyecto"));
        // The optional columns are left out when empty, so they keep the table's defaults.
        QString cols = QStringLiteral(
            "Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Contacto, Telefono, Email, Descripcion, "
            "Cod_Proyectista, PROYECTISTA, Estado, Fecha_Modificado, Usuario_Modificado, Sucursal, Moneda, Obs, "
            "Indicador, Direccion_Entrega, Barrio_Entrega, Ciudad_Entrega, Departamento_Entrega, Tipo_Contrato");
        // Estado and Fecha_Modificado are filled by the statement itself, so the 22 columns take
        // 20 binds. Marks are matched by position: columns, marks and binds must grow together and
        // in the same order.
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'PENDIENTE', NOW(), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
        QVariantList binds = {alta.proyecto, c.fecha,       c.codCliente,  c.cliente,  c.contacto,  c.telefono,
                              c.email,       c.alias,       c.codProyectista, c.proyectista, c.usuario, c.sucursal,
                              c.moneda,      c.obs,         c.indicador,   c.direccion, c.barrio,    c.ciudad,
                              c.departamento, c.contrato};
        if (!c.codIndicador.isEmpty()) {
            cols += QStringLiteral(", Cod_Indicador");
            marks += QStringLiteral(", ?");
            binds << c.codIndicador;
        }
        // Tests presence, not value: a commission of zero is stored as zero.
        if (c.comisionIndicador) {
            cols += QStringLiteral(", Comision_Indicador");
            marks += QStringLiteral(", ?");
            binds << decimalOrNull(c.comisionIndicador);
        }
        if (c.comisionProyectista) {
            cols += QStringLiteral(", Comision_Proyectista");
            marks += QStringLiteral(", ?");
            binds << decimalOrNull(c.comisionProyectista);
        }
        db::exec(conn, QStringLiteral("INSERT INTO proyectos (%1) VALUES (%2)").arg(cols, marks), binds);
        // Must follow the insert: the new, uncommitted project row is the lock that
        // siguienteAmbiente() relies on.
        alta.ambiente = siguienteAmbiente(conn, alta.proyecto);
        insertarAmbiente(conn, alta.proyecto, tipo, alta.ambiente, c.usuario);
        db::keep(conn, QStringLiteral("proyecto"), alta.proyecto);
        db::keep(conn, QStringLiteral("ambiente"), alta.ambiente);
    });
    return Alta{kept.value(QStringLiteral("proyecto")).toLongLong(), kept.value(QStringLiteral("ambiente")).toLongLong()};
}

Agregado agregarAmbiente(QSqlDatabase conn, qint64 proyecto, const QString& tipo, const QString& usuario)
{
    Agregado a;
    const db::Document doc =
        documento(QStringLiteral("NUEVO AMBIENTE"), QStringLiteral("AMBIENTE NUEVO"), proyecto, {tipo});
    db::Kept kept;
    // Two stations adding an ambiente to the same project wait for each other on its row.
    a.acceso = cambiar(conn, doc, proyecto, Comando::Modificar, [&] {
        const qint64 item = siguienteAmbiente(conn, proyecto);
        insertarAmbiente(conn, proyecto, tipo, item, usuario);
        db::keep(conn, QStringLiteral("item"), item);
    }, &kept);
    // After a refusal the lambda has not run and nothing was kept, so the number stays 0.
    a.item = kept.value(QStringLiteral("item")).toLongLong();
    return a;
}

Acceso guardarCabecera(QSqlDatabase conn, qint64 proyecto, const Cabecera& c)
{
    const db::Document doc =
        documento(QStringLiteral("CAMBIAR CABECERA"), QStringLiteral("CAMBIO"), proyecto, datosCabecera(c));
    return cambiar(conn, doc, proyecto, Comando::Modificar, [&] {
        QString sets = QStringLiteral(
            "Cod_Cliente = ?, Cliente = ?, Contacto = ?, Telefono = ?, Email = ?, Descripcion = ?, "
            "Cod_Proyectista = ?, PROYECTISTA = ?, Fecha_Modificado = NOW(), Usuario_Modificado = ?, Sucursal = ?, "
            "Moneda = ?, Obs = ?, Indicador = ?, Direccion_Entrega = ?, Barrio_Entrega = ?, Ciudad_Entrega = ?, "
            "Departamento_Entrega = ?, Tipo_Contrato = ?");
        QVariantList binds = {c.codCliente, c.cliente,   c.contacto,  c.telefono, c.email,       c.alias,
                              c.codProyectista, c.proyectista, c.usuario, c.sucursal, c.moneda, c.obs,
                              c.indicador,  c.direccion, c.barrio,    c.ciudad,   c.departamento, c.contrato};
        // A column left out of this UPDATE keeps what the row already holds, not the table's
        // default as in crearProyecto().
        if (!c.codIndicador.isEmpty()) {
            sets += QStringLiteral(", Cod_Indicador = ?");
            binds << c.codIndicador;
        }
        if (c.comisionIndicador) {
            sets += QStringLiteral(", Comision_Indicador = ?");
            binds << decimalOrNull(c.comisionIndicador);
        }
        if (c.comisionProyectista) {
            sets += QStringLiteral(", Comision_Proyectista = ?");
            binds << decimalOrNull(c.comisionProyectista);
        }
        // Bound last because the WHERE mark follows the optional columns: it is the 19th bind with
        // none of them and the 22nd with all three.
        binds << proyecto;
        db::exec(conn, QStringLiteral("UPDATE proyectos SET %1 WHERE Cod_Proyecto = ?").arg(sets), binds);
    });
}

}  // namespace proyectos
