// What the fuel-voucher screen reads of the catalogs besides the vehicles (read through the
// catalogs' vehicle reader): the service station (always the supplier with code 7), the fuel
// expense types and the branch its list offers.
#pragma once

#include "catalogs/FixedCodes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace vale {

// The one branch the voucher list offers.
inline const QString kSucursal = QStringLiteral("QUELMA");
// The service station is this supplier.
inline const QString kCodSurtidor = catalogs::fixed::texto(catalogs::fixed::proveedor::ESTACION_SERVICIO);
// Fuel expense types: the descriptions holding this word, except the one type below.
inline const QString kPalabraCombustible = QStringLiteral("COMBUSTIBLE");
inline const QString kTipoExcluido = catalogs::fixed::texto(catalogs::fixed::tipo::KILOMETRAJE_34);
// The cost centre whose expenses are charged to a customer's project.
inline const QString kCentroConProyecto = catalogs::fixed::texto(catalogs::fixed::centro::GASTOS_OPERATIVOS);

struct Surtidor {
    QString codigo;
    QString nombre;
    QString ciudad;
    QString ruc;  // tax number, "-" and check digit
};
struct TipoGasto {
    QString codigo;
    QString descripcion;
    QString codCentro;
    QString centro;
};

// Names of the station list (the station supplier), in order.
QStringList surtidores(QSqlDatabase conn);
// The code of the first supplier with that name.
std::optional<QString> codigoSurtidor(QSqlDatabase conn, const QString& nombre);
// The supplier with that code (none for an empty or non-numeric code).
std::optional<Surtidor> surtidor(QSqlDatabase conn, const QString& codigo);

// Descriptions of the fuel expense types, in order.
QStringList tiposDeCombustible(QSqlDatabase conn);
std::optional<TipoGasto> tipoGasto(QSqlDatabase conn, const QString& codigo);
std::optional<TipoGasto> tipoGastoPorDescripcion(QSqlDatabase conn, const QString& descripcion);

}  // namespace vale
