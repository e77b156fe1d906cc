/*
 * Reads the enabled vehicles and deposits and offers them in combo boxes. The readers without a
 * connection argument use MYCONEX. The fill functions show the description and store the code as
 * item data, from which codigoElegido later takes it back.
 */
#include "catalogs/VehiculosDepositos.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

#include <QComboBox>

namespace catalogs {

namespace {

// The order is the one vehiculoDe reads by position; change both together.
const QString kVehiculoCols = QStringLiteral("Cod_Vehiculo, Descripcion, Chapa_Vehiculo, Sucursal");

Vehiculo vehiculoDe(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

}  // namespace

QList<Vehiculo> vehiculosHabilitados() { return vehiculosHabilitados(Comandos_Consultas::MYCONEX()); }

QList<Vehiculo> vehiculosHabilitados(QSqlDatabase conn)
{
    QSqlQuery q = rt::db::exec(conn, QStringLiteral("SELECT %1 FROM Vehiculos WHERE Habilitado = '1' "
                                                    "ORDER BY Descripcion, Cod_Vehiculo")
                                         .arg(kVehiculoCols));
    QList<Vehiculo> out;
    while (q.next()) out.append(vehiculoDe(q));
    return out;
}

std::optional<Vehiculo> vehiculoPorDescripcion(const QString& descripcion)
{
    return vehiculoPorDescripcion(Comandos_Consultas::MYCONEX(), descripcion);
}

// When several enabled vehicles share a description, the first by code is returned; a disabled one
// is never found.
std::optional<Vehiculo> vehiculoPorDescripcion(QSqlDatabase conn, const QString& descripcion)
{
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT %1 FROM Vehiculos WHERE Descripcion = ? AND Habilitado = '1' "
                                              "ORDER BY Cod_Vehiculo LIMIT 1")
                                   .arg(kVehiculoCols),
                               {descripcion});
    if (!q.next()) return std::nullopt;
    return vehiculoDe(q);
}

QList<Deposito> depositosHabilitados() { return depositosHabilitados(Comandos_Consultas::MYCONEX()); }

QList<Deposito> depositosHabilitados(QSqlDatabase conn)
{
    QSqlQuery q = rt::db::exec(conn, QStringLiteral("SELECT Cod_Deposito, Descripcion, Sucursal, Cod_Vehiculo "
                                                    "FROM Depositos WHERE Habilitado = '1' "
                                                    "ORDER BY Descripcion, Cod_Deposito"));
    QList<Deposito> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

// Replaces the items already there, so filling again does not duplicate them.
void llenarVehiculos(QComboBox* combo, const QList<Vehiculo>& vehiculos)
{
    combo->clear();
    for (const Vehiculo& v : vehiculos) combo->addItem(v.descripcion, v.codigo);
}

void llenarDepositos(QComboBox* combo, const QList<Deposito>& depositos)
{
    combo->clear();
    for (const Deposito& d : depositos) combo->addItem(d.descripcion, d.codigo);
}

// Gives the code only while the text shown is still that of the current item. If "CAMION 1" was
// chosen and then edited to "CAMION", the index may still point to the item but the texts differ,
// so the result is empty, as it is with no selection.
QString codigoElegido(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    if (i < 0 || combo->itemText(i) != combo->currentText()) return {};
    return combo->itemData(i).toString();
}

}  // namespace catalogs
