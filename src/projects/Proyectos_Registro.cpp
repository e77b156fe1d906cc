#include "projects/Proyectos_Registro.h"

#include "runtime/Db.h"

using namespace rt;

namespace proyectos {

namespace {

QVariant decimalOrNull(const std::optional<Decimal>& d)
{
    return d ? QVariant(d->toSql()) : QVariant();
}

// The ambiente number of a project: the highest in use plus one. The caller holds the
// project row's lock, so the read is the latest and no other writer takes the number.
qint64 siguienteAmbiente(QSqlDatabase conn, qint64 proyecto)
{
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

}  // namespace

Alta crearProyecto(QSqlDatabase conn, const Cabecera& c, const QString& tipo)
{
    Alta alta;
    db::transact(conn, db::Document{QStringLiteral("@lugar:src/projects/Proyectos_Registro.cpp:40"), QString()}, [&] {
        alta.proyecto = db::nextNumber(conn, QStringLiteral("proyectos"), QStringLiteral("Cod_Proyecto"));
        // The optional columns are left out when empty, so they keep the table's defaults.
        QString cols = QStringLiteral(
            "Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Contacto, Telefono, Email, Descripcion, "
            "Cod_Proyectista, PROYECTISTA, Estado, Fecha_Modificado, Usuario_Modificado, Sucursal, Moneda, Obs, "
            "Indicador, Direccion_Entrega, Barrio_Entrega, Ciudad_Entrega, Departamento_Entrega, Tipo_Contrato");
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
        alta.ambiente = siguienteAmbiente(conn, alta.proyecto);
        insertarAmbiente(conn, alta.proyecto, tipo, alta.ambiente, c.usuario);
    });
    return alta;
}

Agregado agregarAmbiente(QSqlDatabase conn, qint64 proyecto, const QString& tipo, const QString& usuario)
{
    Agregado a;
    // Two stations adding an ambiente to the same project wait for each other on its row.
    a.acceso = cambiar(conn, proyecto, Comando::Modificar, [&] {
        a.item = 0;
        a.item = siguienteAmbiente(conn, proyecto);
        insertarAmbiente(conn, proyecto, tipo, a.item, usuario);
    });
    return a;
}

Acceso guardarCabecera(QSqlDatabase conn, qint64 proyecto, const Cabecera& c)
{
    return cambiar(conn, proyecto, Comando::Modificar, [&] {
        QString sets = QStringLiteral(
            "Cod_Cliente = ?, Cliente = ?, Contacto = ?, Telefono = ?, Email = ?, Descripcion = ?, "
            "Cod_Proyectista = ?, PROYECTISTA = ?, Fecha_Modificado = NOW(), Usuario_Modificado = ?, Sucursal = ?, "
            "Moneda = ?, Obs = ?, Indicador = ?, Direccion_Entrega = ?, Barrio_Entrega = ?, Ciudad_Entrega = ?, "
            "Departamento_Entrega = ?, Tipo_Contrato = ?");
        QVariantList binds = {c.codCliente, c.cliente,   c.contacto,  c.telefono, c.email,       c.alias,
                              c.codProyectista, c.proyectista, c.usuario, c.sucursal, c.moneda, c.obs,
                              c.indicador,  c.direccion, c.barrio,    c.ciudad,   c.departamento, c.contrato};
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
        binds << proyecto;
        db::exec(conn, QStringLiteral("UPDATE proyectos SET %1 WHERE Cod_Proyecto = ?").arg(sets), binds);
    });
}

}  // namespace proyectos
