// What the fuel-voucher screen reads of the catalogs: the enabled vehicles, the service
// station (always the supplier with code 7), the fuel expense types and the branch its
// list offers. Kept apart from the screen so that the catalog readers can take their place.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace vale {

// The one branch the voucher list offers.
inline const QString kSucursal = QStringLiteral("QUELMA");
// The service station is this supplier.
inline const QString kCodSurtidor = QStringLiteral("7");
// Fuel expense types: the descriptions holding this word, except the one type below.
inline const QString kPalabraCombustible = QStringLiteral("COMBUSTIBLE");
inline const QString kTipoExcluido = QStringLiteral("34");
// The cost centre whose expenses are charged to a customer's project.
inline const QString kCentroConProyecto = QStringLiteral("2");

struct Vehiculo {
    QString codigo;
    QString chapa;
};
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

// Descriptions of the enabled vehicles, in order.
QStringList vehiculosHabilitados(QSqlDatabase conn);
// The first enabled vehicle with that description.
std::optional<Vehiculo> vehiculo(QSqlDatabase conn, const QString& descripcion);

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
