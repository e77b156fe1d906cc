// Shared ground of the expense tests: a small catalog (cost centres, expense types,
// suppliers, vehicles, boxes, cheque books, projects, a rate), a session, and helpers that
// fill the entry panel the way a user does and read the ledger back.
#pragma once

#include "support/QStringPrinter.h"
#include "support/TestServer.h"

#include "expenses/Lanz_Gasto.h"
#include "expenses/Lanz_Gasto_Viaticos.h"
#include "runtime/Decimal.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>


namespace gastotest {

// What a new expense is filled with; the defaults make a valid cash expense.
struct Entrada {
    bool credito = false;
    QString fecha = QStringLiteral("15/01/2018");
    QString clase = QStringLiteral("Sin Factura");  // caption of the tax option
    QString numero = QStringLiteral("123");
    QString valor = QStringLiteral("250000");
    QString moneda = QStringLiteral("G$");
    QString proveedor = QStringLiteral("1");
    QString centro = QStringLiteral("ADMINISTRACION");
    QString tipo = QStringLiteral("10");
    QString obs = QStringLiteral("COMPRA DE PAPEL");
    QString vehiculo;      // description in the vehicle list
    QString kilometraje;
    QString proyecto;      // project number, picked as the project dialog would
    QString fobrix = QStringLiteral("NO");
};

class GastoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in a user of the given scope with the listed permissions; returns its code.
    static qint64 sesion(const QString& usuario, const QString& alcance, const QStringList& permisos = {});

    // The screen loaded, shown and with its list loaded.
    static Lanz_Gasto* abrir();
    // The travel screen opened by the allowance screen for allowance `viatico`, NUEVO pressed.
    static Lanz_Gasto_Viaticos* abrirViaje(const QString& viatico);
    // NUEVO and the panel filled as a user fills it (Enter through the fields, choices in
    // the lists); nothing is saved.
    static void llenar(GastoPanel* f, const Entrada& e);
    // NUEVO, filled, OK answered Yes; the list reloaded. Returns the new document's number.
    static qint64 guardar(Lanz_Gasto* f, const Entrada& e = {});
    // Clicks the list line of a document.
    static void cargar(Lanz_Gasto* f, qint64 lanz);
    // A choice in a list, as the user makes it (the item becomes current, then its click).
    static void elegir(rt::ComboBox* c, const QString& text);
    // PAGAR, the box chosen by name.
    static void elegirCaja(GastoPanel* f, const QString& caja);
    // The document's line clicked, PAGAR from the box named and its question answered Yes.
    static void pagar(Lanz_Gasto* f, qint64 lanz, const QString& caja);

    // One column of the rows a query returns, as texts.
    static QStringList columna(const QString& sql, const QVariantList& binds = {});
    // Named columns of the first row of `where` on Movimientos.
    static std::map<QString, QString> fila(const QString& where, const QVariantList& binds = {});
    static rt::Decimal dec(const QString& s) { return *rt::Decimal::fromSql(s); }
    static qint64 filas(const QString& where = QStringLiteral("1"));
    // A box's balance as the ledger holds it (an entry of that much money).
    static void fondo(const QString& caja, const QString& monto);
    // The state pair (Reg_Status, Confirmado_Pendiente) of a document's "G" row.
    static QString estado(qint64 lanz);
};

}  // namespace gastotest
