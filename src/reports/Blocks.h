// The calculations shared by the report screens, each a grouped query over the ledger
// with the dollar conversion done before any sum. They only read; a screen runs them
// inside one read transaction (ReportScreen::runCalculation), so that every figure of a
// run comes from one snapshot.
//
// Sales block: the confirmed sale instalments ("VM") of the period by their date, and the
// confirmed collections ("CC") of the period by the day the money came in (their cash date,
// `Fecha_Cobro`), of customers that exist, except the excluded customer and documents
// numbered 0, per project:
//   SalesResult r = salesBlock(conn, rates, {desde, hasta});
//   r.lines[i].vendido / .cobrado / .restante (whole guaraníes); r.vendido, r.cobrado and
//   r.restante the sums of the lines.
// A collection counts the guaraníes that came in: each row at its own stored rate (above 0),
// else at the table rate of its cash date, to the whole guaraní. A project's sold dollars,
// and the dollars it still owes, convert at one rate, the rate of its sale: its first sale
// instalment's own rate when above 0, else the table rate of that instalment's day. So a
// project collected in full owes nothing, at whatever rates it was collected, and every
// report that shows a project shows it with the same figures.
// The customer and names of a project are those of its first sale instalment (else of
// its first movement); project-less movements make one line "SIN PROYECTO".
//
// Expense block: the expense payments ("C_G", "PC", "RH_L", "C_C_C") by cash date, each at
// the money it moved (what it paid less the supplier's discount of a payment of a payable:
// paidSql()), converted on its own to whole guaraníes (RateTable::toGs), of
// one FOBRIX flag ("RH_L" and "C_C_C" are never FOBRIX) and optionally one branch, per
// expense type, laid out per cost centre:
//   ExpenseResult e = expenseBlock(conn, rates, {desde, hasta, "TODAS", '0'}, keepLast);
//   e.lines: Centre / Type / Subtotal lines in the order of Tipo_Gasto (Central_Costo,
//   Descripcion), then the payments of no known type; e.total the sum of every payment
//   (= the sum of every subtotal).
// A payment whose Cod_Tipo_Gasto names no row of Tipo_Gasto (none given, or a code that
// is not there) counts all the same, in a group of its own after the last centre: the
// heading "SIN TIPO", one type line "SIN TIPO" (sinTipo set) and its subtotal.
// A centre none of whose types had a movement leaves no line, except, with keepLast, the
// last one of Tipo_Gasto (its heading and a subtotal of 0). A centre with type lines
// always gets its subtotal line, whatever its sign.
//
// expenseFilter() and typeFilter() give the exact conditions of an expense figure, so
// that a list of the movements behind a line uses the same ones.
#pragma once

#include "reports/Rates.h"
#include "runtime/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

namespace reports {

// ---------------------------------------------------------------- sales
struct SalesQuery {
    QDate desde;
    QDate hasta;
    enum Order { ByFirstDate, ByCustomer } order = ByFirstDate;
    // The receivables view: only projects whose stored sum of `Valor` exceeds their stored
    // sum of `Valor_Pago`.
    bool onlyOpen = false;
};

struct ProjectLine {
    QString codProyecto;  // "" for the movements of no project
    QString codCliente;
    QString cliente;
    QString proyecto;
    QDate primera;        // first movement's date
    rt::Decimal vendido;  // whole guaraníes
    rt::Decimal cobrado;
    rt::Decimal restante;  // still owed
};

struct SalesResult {
    QList<ProjectLine> lines;
    rt::Decimal vendido;
    rt::Decimal cobrado;
    rt::Decimal restante;
};

SalesResult salesBlock(QSqlDatabase conn, const RateTable& rates, const SalesQuery& q);
// The statements of the sales block's sums (the sales, the collections), their values bound
// in this order: desde, hasta, the excluded customer.
QString salesSql();
QString collectionsSql();

// ---------------------------------------------------------------- expenses
struct ExpenseQuery {
    QDate desde;  // Fecha_Cobro, both days included
    QDate hasta;
    QString sucursal = QStringLiteral("TODAS");
    QChar fobrix = QLatin1Char('0');
};

// The money a payment row moved, in its own currency (columns unqualified): the amount paid
// less the discount a payment of a payable ("PC") records apart, which left no box.
QString paidSql();
// `Moneda` as the ledger's queries decide it: "U$D" for every row they take for dollars
// (whatever case or trailing blanks the row holds), else as stored.
QString monedaSql();

// The WHERE conditions (without "WHERE") of the expense payments of q, their bound values
// appended to binds. Columns unqualified (table Movimientos).
QString expenseFilter(const ExpenseQuery& q, QVariantList& binds);

// The caption of the line of the payments of no known expense type.
inline QString sinTipo()
{
    return QStringLiteral("SIN TIPO");
}

// The condition (to AND with expenseFilter) of the payments of one type line: those of the
// type's code, or, for the line of no known type, those whose code names no expense type.
QString typeFilter(const QString& codTipo, bool sinTipo, QVariantList& binds);

struct ExpenseLine {
    enum Kind { Centre, Type, Subtotal };
    Kind kind = Type;
    QString codCentro;
    QString centro;       // Centre: the name
    QString codTipo;      // Type ("" on the line of no known type)
    QString descripcion;  // Type
    bool sinTipo = false; // Type: the payments of no known expense type
    rt::Decimal amount;   // Type: its amount; Subtotal: the centre's
    int movements = 0;    // Type: movements counted
};

struct ExpenseResult {
    QList<ExpenseLine> lines;
    rt::Decimal total;
};

// Guaraníes per expense type code, and the number of movements (types without movement
// absent). The payments whose code names no expense type are under the key "".
struct TypeTotal {
    rt::Decimal amount;
    int movements = 0;
};
QHash<QString, TypeTotal> expenseTotals(QSqlDatabase conn, const RateTable& rates, const ExpenseQuery& q);
// The statement of those sums over the payments of q, their bound values appended to binds.
QString expenseTotalsSql(const ExpenseQuery& q, QVariantList& binds);
// The statement of the payments of q that carry a supplier's discount (type, currency, rate,
// date, amount paid, discount), read one by one to count what left the box.
QString discountsSql(const ExpenseQuery& q, QVariantList& binds);

// One type line: a type's code, or the payments of no known type.
struct TypeLine {
    QString codTipo;
    bool sinTipo = false;
};

// The statement of the rows of q's payments: `columns` of those of `line` (every payment of q
// without one; typeFilter's condition), in `order` (an ORDER BY list), their bound values
// appended to binds. A branch's are read through its own key, as its sums are.
QString expenseRowsSql(const QString& columns, const std::optional<TypeLine>& line, const ExpenseQuery& q,
                       const QString& order, QVariantList& binds);

ExpenseResult expenseBlock(QSqlDatabase conn, const RateTable& rates, const ExpenseQuery& q, bool keepLastCentre);

}  // namespace reports
