// Travel allowances as the data holds them: the allowance row, the queries of its list and
// of its movements, and the reads a writer makes inside its transaction. The screen
// `Control_Viaticos` and the benchmarks share them, so the list shown and the total an
// operation is checked against come from one place.
#pragma once

#include "runtime/Decimal.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace viaticos {

// The two travel boxes, by the allowance's currency.
struct TravelBox {
    QString code;
    QString name;
};
// Box "7" for "G$", box "8" for "U$D"; nullopt for any other currency.
std::optional<TravelBox> travelBox(const QString& moneda);

// How an amount of the currency shows: "#,##0" for "G$", "#,###.#0" for "U$D" ("" for
// any other currency: the caller leaves the text as it was).
QString amountFormat(const QString& moneda);

// The list of a branch: columns Cod_Mov_Viatico, Fecha_Viatico ("dd/mm/yyyy HH:MM"),
// RESPONSABLE, CAJA, VALOR, MONEDA, OBS, ESTADO, USUARIO; pending first, newest first.
// One bound value: the branch.
QString listSql();

// The movements of an allowance: expenses paid from the travel box ("C_G"), advances
// ("RH_A") and returns ("TR_V_E"), the opening transfer left out by its cash document;
// newest first. Columns Serie, Lanz, Fecha, Cod_Proveedor, Proveedor, Obs, Valor,
// Funcionario, Lanz_rh, Lanz_Caja, Produto, Cuenta_Salida. Bound values: the allowance
// number (as text) and the opening cash document.
QString movementsSql();

// The allowance row as a writer needs it, read with a lock inside its transaction, and the
// allowance's turn taken (`rt::db::takeTurn`): every writer that rests on the allowance (its
// closing, a return, an advance, a travel expense paid into it) calls this first, so that
// two of them conflict on a cluster too.
struct Allowance {
    qint64 code = 0;
    rt::Decimal valor;
    QString moneda;
    QString estado;
    qint64 lanzCaja = 0;
    bool pending() const { return estado == QLatin1String("0"); }
};
std::optional<Allowance> lockAllowance(QSqlDatabase conn, qint64 code);

// What the allowance has used: the exact sum of `Cuenta_Salida` (in the allowance's
// currency) over its movements.
rt::Decimal movementsTotal(QSqlDatabase conn, qint64 code, qint64 lanzCajaApertura);

}  // namespace viaticos
