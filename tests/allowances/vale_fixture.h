// Ground of the fuel-voucher tests: a small catalog (vehicles, the station, fuel expense
// types, a driver), a session, vouchers written as the screen writes them, and the steps a
// user takes on the screen.
#pragma once

#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace valetest {

// Catalog codes of the fixture.
constexpr int kEstacion = 7;         // "ESTACION SAN JORGE", the station
constexpr int kOtroProveedor = 8;    // "FERRETERIA CENTRAL"
constexpr int kTipoVehiculos = 10;   // "COMBUSTIBLE VEHICULOS", cost centre "1"
constexpr int kTipoObras = 11;       // "COMBUSTIBLE OBRAS", cost centre "2"
constexpr int kChofer = 5;           // "JUAN BENITEZ"

// A voucher row as the screen stores it.
struct Vale {
    QDate fecha = QDate(2024, 3, 5);
    QString codVehiculo = QStringLiteral("1");
    QString vehiculo = QStringLiteral("CAMION VOLVO FH");
    QString chapa = QStringLiteral("AAB 123");
    QString valor = QStringLiteral("1500000.00");
    QString km = QStringLiteral("125000");
    QString combustible = QStringLiteral("DIESEL COMUN");
    QString codFuncionario = QStringLiteral("5");
    QString funcionario = QStringLiteral("JUAN BENITEZ");
    QString codSurtidor = QStringLiteral("7");
    QString surtidor = QStringLiteral("ESTACION SAN JORGE");
    QString estado = QStringLiteral("0");
    QString sucursal = QStringLiteral("QUELMA");
    QString codTipo = QStringLiteral("10");
    QString codCliente = QStringLiteral("0");
    QString cliente = QStringLiteral("");
    QString codProyecto = QStringLiteral("0");
    QString proyecto = QStringLiteral("");
};
qint64 crearVale(const Vale& v);

// One row of a query as texts by column name ("<NULL>" for NULL).
QVariantMap fila(const QString& sql, const QVariantList& binds = {});
int contar(const QString& sql, const QVariantList& binds = {});
// The "G" rows of the ledger.
int filasG();

// A session of user 1 "ANA" with the scope given ("TODOS": every permission).
void iniciarSesion(const QString& alcance);

// Chooses an item of a list as the user does (its Click runs).
void elegir(rt::ComboBox* c, const QString& item);
// The grid row whose column 0 holds the voucher number (-1 when none).
int filaDe(const rt::FlexGrid* g, qint64 vale);

class ValeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen shown, with its list loaded.
    static Vehiculos_Vale_Combustibles* abrir();
    // Reloads the list when the screen armed its loader.
    static void recargar(Vehiculos_Vale_Combustibles* f);
    // Picks the voucher from the list.
    static void elegirVale(Vehiculos_Vale_Combustibles* f, qint64 vale);
    // NUEVO, then the fields of a complete voucher of vehicle 1, driver 5, the station and
    // the expense type given by its description.
    static void llenarNuevo(Vehiculos_Vale_Combustibles* f, const QString& tipo = QStringLiteral("COMBUSTIBLE VEHICULOS"));
    // Picks the voucher, FINALIZAR, and types the invoice (Enter in the litres computes the
    // price). Command3 is not pressed.
    static void prepararFinalizar(Vehiculos_Vale_Combustibles* f, qint64 vale, const QString& fecha,
                                  const QString& nota, const QString& valor, const QString& litros);
};

}  // namespace valetest
