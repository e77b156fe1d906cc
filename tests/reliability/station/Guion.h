// The shared ground of the station runs: what the test seeds and the stations rely on.
#pragma once

#include <QString>

namespace station::guion {

inline const QString kCentral = QStringLiteral("CAJA CENTRAL");     // box 1, G$
inline const QString kChica = QStringLiteral("CAJA CHICA");         // box 2, G$
inline const QString kDolares = QStringLiteral("CAJA DOLARES");     // box 3, U$D
inline const QString kBanco = QStringLiteral("BANCO ITAU");         // account 4, G$, cheque book 1
inline const QString kViaticos = QStringLiteral("CAJA VIATICOS G$ QLM");  // box 7

constexpr int kRate = 7300;          // guaraníes per dollar
constexpr int kDocumentos = 12;      // receivable and payable documents of each station
constexpr int kVales = 6;            // pending fuel vouchers of each station
constexpr int kChequeDesde = 1;      // cheque book 1 of the bank account
constexpr int kChequeHasta = 2000;

inline QString login(int estacion)
{
    return QStringLiteral("ESTACION%1").arg(estacion);
}
inline QString clave(int estacion)
{
    return QStringLiteral("CLAVE%1X").arg(estacion);
}
// Customer i of station s: document number and customer (1..3); amount in guaraníes.
inline qint64 venta(int s, int i) { return 500000 + s * 1000 + i; }
inline int cliente(int i) { return 1 + i % 3; }
inline qint64 montoVenta(int s, int i) { return 10000 * i + s; }
// Supplier documents on credit.
inline qint64 compra(int s, int i) { return 600000 + s * 1000 + i; }
inline int proveedor(int i) { return 1 + i % 3; }
inline qint64 montoCompra(int s, int i) { return 20000 + 100 * i + s; }
// Fuel vouchers.
inline qint64 vale(int s, int i) { return s * 100 + i; }
// The employee of each station: his account opens with one salary item in his favour.
inline qint64 empleado(int s) { return 100 + s; }
inline qint64 sueldoInicial(int s) { return 2000000 + s; }
constexpr qint64 kSueldoBase = 1500000;  // the monthly salary of every employee
// Approved projects of each station, each with a stored plan of an entry of 30 % and two
// instalments of 35 % (the total a multiple of 20: every part is whole guaraníes).
constexpr int kProyectos = 2;
inline qint64 proyecto(int s, int j) { return 9000 + s * 10 + j; }
inline qint64 montoProyecto(int s, int j) { return 2000000 + s * 10000 + j * 1000; }

}  // namespace station::guion
