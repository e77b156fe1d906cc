/*
 * Reads the dollar rate from table Cambio with a query for each call, keeping nothing between
 * calls. The public readers differ only in which row they ask for; leer turns that row into a rate
 * or into "no rate", and the remaining functions produce the text or the warning.
 */
#include "session/Cambio.h"

#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"

namespace Cambio {

namespace {
// The rate of the first row of the statement, when there is one and it is above 0.
Tasa leer(const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), sql, binds);
    if (!q.next()) return std::nullopt;
    bool ok = false;
    const rt::Decimal tasa = rt::Decimal::fromVariant(q.value(0), &ok);
    // A value that doesn't convert, a NULL, zero and a negative number all count as no rate.
    if (!ok || q.value(0).isNull() || tasa <= rt::Decimal(0)) return std::nullopt;
    return tasa;
}
}  // namespace

Tasa ultimo()
{
    return leer(QStringLiteral("SELECT USD_GS FROM Cambio ORDER BY Cod_Cambio DESC LIMIT 1"));
}

Tasa hasta(const QDate& fecha)
{
    if (!fecha.isValid()) return std::nullopt;
    // With rows for the 3rd and the 5th, asking for the 4th gives the rate of the 3rd.
    return leer(QStringLiteral("SELECT USD_GS FROM Cambio WHERE Fecha <= ? ORDER BY Fecha DESC, Cod_Cambio DESC LIMIT 1"),
                {fecha});
}

Tasa delDia(const QDate& fecha)
{
    if (!fecha.isValid()) return std::nullopt;
    return leer(QStringLiteral("SELECT USD_GS FROM Cambio WHERE Fecha = ? ORDER BY Cod_Cambio DESC LIMIT 1"), {fecha});
}

QString texto(const Tasa& tasa)
{
    return tasa ? rt::Format(*tasa, QStringLiteral("#,##0")) : QString();
}

QString mensajeSinCambio()
{
    return QStringLiteral("NO HAY TIPO DE CAMBIO REGISTRADO (TABLA CAMBIO). POR FAVOR INFORME EL CAMBIO DEL DIA");
}

void avisarSinCambio()
{
    rt::MsgBox(mensajeSinCambio(), rt::vbOKOnly | rt::vbExclamation, QStringLiteral(" MARVO "));
}

}  // namespace Cambio
