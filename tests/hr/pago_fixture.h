// Boxes, entry types, cheque books and rates for the entry and settlement tests, and the
// steps a user takes on those panels.
#pragma once

#include "hr_fixture.h"

#include "ledger/Ledger.h"

#include <QComboBox>

namespace pago {

// Box codes: the two of the basic data plus a small box and a bank account.
constexpr int kCentral = 1;  // "CAJA CENTRAL" G$
constexpr int kChica = 4;    // "CAJA CHICA" G$
constexpr int kBanco = 3;    // "BANCO ITAU G$" (cheques)

// Resets the tables these panels read; call after hr::preparar().
inline void datos()
{
    testsupport::truncate({"Chequeras", "Cambio", "Tipo_Gasto", "numeradores"});
    testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
                      "(3, 'BANCO ITAU G$', 'G$', 'QUELMA', '1', 3), (4, 'CAJA CHICA', 'G$', 'QUELMA', '0', 2)");
    testsupport::exec("INSERT INTO rrhh_Servicios (Cod_Servicios, Descripcion, Debito_Credito, Cod_Tipo_Gasto) VALUES "
                      "(9, 'ANTECIPO', 1, '20'), (11, 'I.P.S.', 1, '20'), (12, 'COMISION VENTA', 0, '54'), "
                      "(10, 'SUELDO', 0, '53'), (13, 'BONO', 0, '999'), (14, 'DESCUENTO', 2, '20')");
    testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) VALUES "
                      "(20, 'ANTICIPOS', '7', 'ADMINISTRACION'), (53, 'SUELDO BASE', '7', 'ADMINISTRACION'), "
                      "(54, 'COMISIONES', '8', 'VENTAS')");
}

// Money in a box (a receiving row of another operation).
inline void fondos(int box, const QString& amount)
{
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta_Entrada, Confirmado_Pendiente) "
                      "VALUES ('TR_C', '2024-01-02', '2024-01-02', ?, ?, '1')",
                      {box, amount});
}

// A cheque book of the bank account.
inline qint64 chequera(const QString& numero, qint64 first, qint64 last)
{
    testsupport::exec("INSERT INTO Chequeras (N_chequera, Tipo_Cheque, Cod_Banco, Habilitada, N_ch_Inicio, N_Ch_Fin, "
                      "Fecha_Adquisicion) VALUES (?, 'DIFERIDO', ?, '1', ?, ?, '2024-01-01')",
                      {numero, kBanco, first, last});
    return testsupport::scalar("SELECT MAX(Cod_Chequera) FROM Chequeras").toLongLong();
}

// Chooses a list item by its text as a click does.
inline void elegir(QComboBox* c, const QString& item)
{
    const int i = c->findText(item);
    ASSERT_GE(i, 0) << item.toStdString() << " not listed in " << c->objectName().toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

inline QStringList items(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

// The rows of one or more series, selected columns joined by "|", in key order.
inline QStringList filas(const QString& columns, const QString& where)
{
    return usuarios::columna(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM Movimientos WHERE %2 ORDER BY Cod_Movimientos")
                                 .arg(columns, where));
}

inline int cuenta(const QString& where)
{
    return testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE %1").arg(where)).toInt();
}

// Settlement mode and the payment panel of the employee on show.
inline void liquidar(RRHH* f)
{
    f->Command4->click();
    f->Command14->click();
}

}  // namespace pago
