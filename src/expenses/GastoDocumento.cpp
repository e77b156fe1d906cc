/*
 * Moves an expense document between the shapes it takes: a "G" row of Movimientos, a Documento
 * value, and a QVariantMap that can be kept and read back. leer is where column names meet fields;
 * Documento::de and Documento::deDato only hand it a different way to fetch a value by name.
 * leerDocumento builds its select from columnasDocumento, so that list and leer have to agree.
 * copiarAlPago goes the other way and fills the payment's ledger row from a Documento, with
 * conVehiculo deciding whether the vehicle goes along.
 */
#include "expenses/GastoDocumento.h"

#include "catalogs/FixedCodes.h"
#include "runtime/Db.h"

#include <functional>

namespace gasto {

using rt::Decimal;

// A column added here also needs a line in leer and a key in comoDato; otherwise the field stays
// empty after one of the two ways of reading it.
QString columnasDocumento()
{
    return QStringLiteral("Fecha, Venc, Credito_contado, Factura_Legal, Recibo, Valor, Valor_Exenta, Valor_Iva_5, "
                          "Valor_Iva_10, Valor_Iva_100, Moneda, Cod_Proveedor, Proveedor, Ruc, Ciudad, Obs, "
                          "Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Vehiculo, Vehiculo, "
                          "Cod_Cliente, Cod_proyecto, Proyecto, Fobrix, Cod_Viatico");
}

namespace {

// The document's fields from the values of its columns, by their names.
Documento leer(const std::function<QVariant(const char*)>& valor)
{
    // A NULL column reads as an empty text, which is why copiarAlPago tests codes with isEmpty.
    auto t = [&](const char* c) { return valor(c).toString(); };
    auto m = [&](const char* c) { return Decimal::fromVariant(valor(c)); };
    Documento d;
    d.fecha = valor("Fecha").toDate();
    d.venc = valor("Venc").toDate();
    d.credito = t("Credito_contado");
    d.factura = t("Factura_Legal");
    d.recibo = t("Recibo");
    d.valor = m("Valor");
    d.exenta = m("Valor_Exenta");
    d.iva5 = m("Valor_Iva_5");
    d.iva10 = m("Valor_Iva_10");
    d.iva100 = m("Valor_Iva_100");
    d.moneda = t("Moneda");
    d.codProveedor = t("Cod_Proveedor");
    d.proveedor = t("Proveedor");
    d.ruc = t("Ruc");
    d.ciudad = t("Ciudad");
    d.obs = t("Obs");
    d.codCentro = t("Cod_Central_Costo");
    d.centro = t("Central_Costo");
    d.codTipo = t("Cod_Tipo_Gasto");
    d.tipo = t("Tipo_Gasto");
    d.codVehiculo = t("Cod_Vehiculo");
    d.vehiculo = t("Vehiculo");
    d.codCliente = t("Cod_Cliente");
    d.codProyecto = t("Cod_proyecto");
    d.proyecto = t("Proyecto");
    d.fobrix = t("Fobrix");
    d.codViatico = t("Cod_Viatico");
    return d;
}

}  // namespace

// The query must already stand on a row; leerDocumento calls next() first.
Documento Documento::de(const QSqlQuery& q)
{
    return leer([&](const char* c) { return q.value(c); });
}

// The keys are the column names that leer asks for, so deDato can rebuild an equal document from
// the map.
QVariantMap Documento::comoDato() const
{
    // Amounts as their exact text (Decimal::fromVariant reads it back unchanged).
    const auto m = [](const Decimal& v) { return QVariant(v.toSql(4)); };
    return {{QStringLiteral("Fecha"), fecha},
            {QStringLiteral("Venc"), venc},
            {QStringLiteral("Credito_contado"), credito},
            {QStringLiteral("Factura_Legal"), factura},
            {QStringLiteral("Recibo"), recibo},
            {QStringLiteral("Valor"), m(valor)},
            {QStringLiteral("Valor_Exenta"), m(exenta)},
            {QStringLiteral("Valor_Iva_5"), m(iva5)},
            {QStringLiteral("Valor_Iva_10"), m(iva10)},
            {QStringLiteral("Valor_Iva_100"), m(iva100)},
            {QStringLiteral("Moneda"), moneda},
            {QStringLiteral("Cod_Proveedor"), codProveedor},
            {QStringLiteral("Proveedor"), proveedor},
            {QStringLiteral("Ruc"), ruc},
            {QStringLiteral("Ciudad"), ciudad},
            {QStringLiteral("Obs"), obs},
            {QStringLiteral("Cod_Central_Costo"), codCentro},
            {QStringLiteral("Central_Costo"), centro},
            {QStringLiteral("Cod_Tipo_Gasto"), codTipo},
            {QStringLiteral("Tipo_Gasto"), tipo},
            {QStringLiteral("Cod_Vehiculo"), codVehiculo},
            {QStringLiteral("Vehiculo"), vehiculo},
            {QStringLiteral("Cod_Cliente"), codCliente},
            {QStringLiteral("Cod_proyecto"), codProyecto},
            {QStringLiteral("Proyecto"), proyecto},
            {QStringLiteral("Fobrix"), fobrix},
            {QStringLiteral("Cod_Viatico"), codViatico}};
}

// A key absent from the map gives an invalid QVariant, hence an empty text or a null date rather
// than an error.
Documento Documento::deDato(const QVariantMap& m)
{
    return leer([&](const char* c) { return m.value(QString::fromLatin1(c)); });
}

std::optional<Documento> leerDocumento(QSqlDatabase conn, qint64 lanz, qint64 linea, bool bloquear)
{
    // FOR UPDATE holds the row only until the transaction on conn ends, so the caller must have
    // begun one on this same connection. The test Lanz <> 0 makes a lanz of 0 find nothing.
    QSqlQuery q = rt::db::exec(conn,
                               QStringLiteral("SELECT ") + columnasDocumento() +
                                   QStringLiteral(" FROM Movimientos WHERE Cod_Movimientos = ? AND Serie = 'G' "
                                                  "AND Lanz = ? AND Lanz <> 0") +
                                   (bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                               {linea, lanz});
    if (!q.next()) return std::nullopt;
    return Documento::de(q);
}

bool conVehiculo(const QString& codCentro, const QString& codTipo)
{
    using namespace catalogs::fixed;
    // Either code is enough: an expense of another cost centre still asks for the vehicle when its
    // type is the vehicle one.
    return codCentro == texto(centro::VEHICULOS) || codTipo == texto(tipo::VEHICULO);
}

void copiarAlPago(ledger::Row& r, qint64 lanz, const Documento& d)
{
    r.set("Fecha", d.fecha).set("Venc", d.venc);
    r.set("Cod_Proveedor", d.codProveedor).set("Proveedor", d.proveedor);
    r.setComposed("Cliente", QStringLiteral("PAGO PROVEEDOR: ") + d.proveedor);
    // For lanz 152 the text is "PAGO GASTO Nº 152".
    r.set("Cod_Produto", "0").set("Produto", QStringLiteral("PAGO GASTO Nº %1").arg(lanz));
    r.set("Lanz", lanz).set("Valor", d.valor);
    r.set("Obs", d.obs).set("Ruc", d.ruc).set("Ciudad", d.ciudad);
    // The amount in the column of the document's tax class (the last one that holds an
    // amount, as the panel selects it); a document without invoice carries its receipt.
    const char* clase = nullptr;
    // Each test overwrites the one before. With 100000 in exenta and 50000 in iva10, clase ends as
    // Valor_Iva_10, and that column receives the whole d.valor.
    if (!d.exenta.isZero()) clase = "Valor_Exenta";
    if (!d.iva5.isZero()) clase = "Valor_Iva_5";
    if (!d.iva10.isZero()) clase = "Valor_Iva_10";
    if (!d.iva100.isZero()) clase = "Valor_Iva_100";
    r.set("Factura_Legal", clase ? d.factura : d.recibo);
    if (clase) r.set(clase, d.valor);
    r.set("Cod_Central_Costo", d.codCentro).set("Central_Costo", d.centro);
    r.set("Cod_Tipo_Gasto", d.codTipo).set("Tipo_Gasto", d.tipo);
    if (conVehiculo(d.codCentro, d.codTipo))
        r.set("Cod_Vehiculo", d.codVehiculo.isEmpty() ? QStringLiteral("0") : d.codVehiculo).set("Vehiculo", d.vehiculo);
    r.set("Moneda", d.moneda);
    // Cost centre "2" is the one that carries a customer and a project, as in the panel, where
    // Combo3_Click shows those fields for the same code.
    if (d.codCentro == QLatin1String("2"))
        r.set("Cod_Cliente", d.codCliente).set("Cod_proyecto", d.codProyecto).set("Proyecto", d.proyecto);
    r.set("Fobrix", d.fobrix == QLatin1String("0") ? "0" : "1");
    // Both an empty text and "0" stand for no allowance, and the column is then left unset.
    if (!d.codViatico.isEmpty() && d.codViatico != QLatin1String("0")) r.set("Cod_Viatico", d.codViatico);
}

}  // namespace gasto
