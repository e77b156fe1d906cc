// An expense document as its "G" row holds it: what the panel showed of it, and what the
// payment of the document books. The payment compares what it reads under the document's
// lock with what the panel showed, and copies its row from what it read.
#pragma once

#include "ledger/Ledger.h"
#include "runtime/Decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace gasto {

struct Documento {
    QDate fecha;
    QDate venc;
    QString credito;  // `Credito_contado`: a payment pays a cash document only
    QString factura;
    QString recibo;
    rt::Decimal valor;
    rt::Decimal exenta;
    rt::Decimal iva5;
    rt::Decimal iva10;
    rt::Decimal iva100;
    QString moneda;
    QString codProveedor;
    QString proveedor;
    QString ruc;
    QString ciudad;
    QString obs;
    QString codCentro;
    QString centro;
    QString codTipo;
    QString tipo;
    QString codVehiculo;
    QString vehiculo;
    QString codCliente;
    QString codProyecto;
    QString proyecto;
    QString fobrix;
    QString codViatico;

    friend bool operator==(const Documento&, const Documento&) = default;

    // From a query that selects these columns by their names.
    static Documento de(const QSqlQuery& q);
    // The document as a value kept with a write (`rt::db::keep`), and back: the same
    // document, field by field.
    QVariantMap comoDato() const;
    static Documento deDato(const QVariantMap& m);
};

// The columns `Documento::de` reads, for a select list.
QString columnasDocumento();

// The document's "G" row (the one whose key is `linea`) read through `conn`; with
// `bloquear`, locked for the caller's transaction. None when the document is gone.
std::optional<Documento> leerDocumento(QSqlDatabase conn, qint64 lanz, qint64 linea, bool bloquear);

// True when the cost centre or the expense type asks for the vehicle (the codes compared as
// the texts they are: "046" is not type 46).
bool conVehiculo(const QString& codCentro, const QString& codTipo);

// The columns of the document that its payment row carries, copied from `d`: dates, supplier,
// number, amount and its tax class, observation, cost centre, type, vehicle, currency,
// customer and project, FOBRIX and allowance. `Venc` is the document's unless the payment
// is by cheque (the caller sets the cheque date).
void copiarAlPago(ledger::Row& r, qint64 lanz, const Documento& d);

}  // namespace gasto
