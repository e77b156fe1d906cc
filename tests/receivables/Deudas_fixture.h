// Ground of the receivables and payables tests: a session, boxes, rates, customers,
// suppliers and their documents in the ledger, and the gestures a user makes on the two
// screens (load a party, mark a row, type an amount in the editor, choose a box, post).
#pragma once

#include "cash/Cobrar_Cuentas.h"
#include "cash/Pagar_Cuentas.h"
#include "runtime/Decimal.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace deudas {

using rt::Decimal;
Decimal dec(const char* sql);

// The server's date today.
QDate hoy();

// Session user (login name "CAJERO", code 1) with the scope given.
void sesion(const QString& scope = QStringLiteral("TODOS"), int codUsuario = 1);
// Boxes: a cash box or (banco "1") a bank account.
void caja(int cod, const QString& nombre, const QString& moneda, const QString& banco = QStringLiteral("0"),
          int orden = 0, const QString& sucursal = QStringLiteral("CENTRAL"));
void derechoCaja(int codCaja, int codUsuario);
void cambio(const QString& usdGs);
// Money already in a box.
void deposito(int codCaja, const QString& monto, const QString& moneda);
void cliente(int cod, const QString& nombre, const QString& ruc = {}, const QString& ci = {});
void proveedor(int cod, const QString& nombre);

// A customer's sale document ("VM", confirmed).
struct Venta {
    qint64 lanz;
    int cliente;
    QString moneda;
    QString valor;
    QDate venc;
    QString obs = {};
    QString serie = QStringLiteral("VM");
    QString pago = QStringLiteral("0");
};
void venta(const Venta& v);
// A supplier's document on credit ("G" unless said), confirmed.
struct Gasto {
    qint64 lanz;
    int proveedor;
    QString moneda;
    QString valor;
    QDate venc;
    QString serie = QStringLiteral("G");
    QString credito = QStringLiteral("1");
    QString factura = QStringLiteral("F-1");
    QString sucursal = QStringLiteral("CENTRAL");
    QString fobrix = QStringLiteral("0");
    QString pago = QStringLiteral("0");
};
void gasto(const Gasto& g);
void chequera(int cod, const QString& numero, int banco, qint64 desde, qint64 hasta, const QString& habilitada = "1",
              QDate adquirida = QDate(2025, 1, 1));

qint64 count(const QString& where, const QVariantList& binds = {});
QString value(const QString& sql, const QVariantList& binds = {});
Decimal amount(const QString& sql, const QVariantList& binds = {});

// Screen gestures.
void cargar(cash::Deudas* s, const QString& code);   // types the code and lets the load run
void marcar(cash::Deudas* s, int row);               // click on SELECCION
void editar(cash::Deudas* s, int row, const QString& typed);  // V. SELEC. editor, Enter
void elegirCaja(cash::Deudas* s, const QString& nombre);
QStringList columna(const rt::FlexGrid* g, int col);

class DeudasTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace deudas
