// Readers of the vehicle and deposit tables (filled from outside, only read). Only the
// enabled rows (`Habilitado` '1') are offered anywhere; a list item carries its code so a
// screen records the code of the item picked, not of another row with the same name.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class QComboBox;

namespace catalogs {

struct Vehiculo {
    QString codigo;       // Cod_Vehiculo
    QString descripcion;  // Descripcion
    QString chapa;        // Chapa_Vehiculo (number plate)
    QString sucursal;     // branch of the vehicle
};

struct Deposito {
    QString codigo;       // Cod_Deposito
    QString descripcion;  // Descripcion
    QString sucursal;     // Sucursal
    QString codVehiculo;  // Cod_Vehiculo: the vehicle the deposit stands for ('0' for a store)
};

// The enabled vehicles, ordered by description. Reads on the program's read connection
// unless given one; a failing read raises rt::DbError.
QList<Vehiculo> vehiculosHabilitados();
QList<Vehiculo> vehiculosHabilitados(QSqlDatabase conn);
// The enabled vehicle with this description (the first by code when two share it).
std::optional<Vehiculo> vehiculoPorDescripcion(const QString& descripcion);
std::optional<Vehiculo> vehiculoPorDescripcion(QSqlDatabase conn, const QString& descripcion);

// The enabled deposits, ordered by description.
QList<Deposito> depositosHabilitados();
QList<Deposito> depositosHabilitados(QSqlDatabase conn);

// Fills a list with the descriptions, each item carrying its code; the list is emptied first.
void llenarVehiculos(QComboBox* combo, const QList<Vehiculo>& vehiculos);
void llenarDepositos(QComboBox* combo, const QList<Deposito>& depositos);
// The code carried by the current item of a list filled above; empty when no item is current
// or the shown text is not the current item's.
QString codigoElegido(const QComboBox* combo);

}  // namespace catalogs
