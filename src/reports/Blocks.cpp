#include "reports/Blocks.h"

#include "reports/ReportSettings.h"
#include "runtime/Db.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace reports {

using rt::Decimal;


// ---------------------------------------------------------------- sales

QString salesSql()
{
    // One group per project and currency: the sums as stored, the dollar ones apart, to be
    // converted at the one rate of the project's sale. The inner groups follow the order of
    // the key idx_mov_ventas_proyecto, which the server reads alone, with no table of groups;
    // a group's customer is checked once for the group instead of once for each of its rows
    // (its rows share their customer's code).
    return QStringLiteral(
        "SELECT g.proy, g.dolar, SUM(g.valor), MIN(g.primera), MIN(g.vm), SUM(g.pago) FROM ("
        "SELECT IF(m.Cod_proyecto IN ('', '0'), '', m.Cod_proyecto) AS proy, m.Moneda = 'U$D' AS dolar, "
        "m.Cod_Cliente AS cliente, SUM(m.Valor) AS valor, SUM(m.Valor_Pago) AS pago, MIN(m.Fecha) AS primera, "
        "MIN(m.Cod_Movimientos) AS vm "
        "FROM Movimientos m "
        "WHERE m.Serie = 'VM' AND m.Fecha >= ? AND m.Fecha <= ? "
        "AND m.Confirmado_Pendiente = '1' AND m.Cod_Cliente <> ? AND m.Lanz <> 0 "
        "GROUP BY m.Serie, m.Cod_proyecto, m.Moneda, m.Cod_Cliente) g "
        "WHERE EXISTS (SELECT 1 FROM Clientes c WHERE c.Cod_Cliente = g.cliente) "
        "GROUP BY g.proy, g.dolar");
}

QString collectionsSql()
{
    // The collections of the period by the day the money came in (their cash date), each
    // in whole guaraníes at the rate it was collected at. A dollar collection with no rate of
    // its own is converted at the table rate of its cash date, one amount at a time: such
    // rows form groups of one cash date and one amount.
    return QStringLiteral(
        "SELECT IF(m.Cod_proyecto IN ('', '0'), '', m.Cod_proyecto) AS proy, m.Moneda = 'U$D' AS dolar, "
        "IF(m.Moneda = 'U$D' AND NOT (m.Cambio > 0), m.Fecha_Cobro, NULL) AS dia, "
        "IF(m.Moneda = 'U$D' AND NOT (m.Cambio > 0), m.Valor_Pago, NULL) AS suelto, "
        "SUM(m.Valor_Pago), SUM(ROUND(IF(m.Moneda = 'U$D', IF(m.Cambio > 0, m.Valor_Pago * m.Cambio, 0), m.Valor_Pago), 0)), "
        "COUNT(*), MIN(m.Fecha), MIN(m.Cod_Movimientos), SUM(m.Valor) "
        // Only the collections of the period: the key of the series and the cash date, which
        // the server's statistics may rank below the sales key (every collection ever made).
        "FROM Movimientos m FORCE INDEX (idx_mov_serie_fecha_cobro) "
        "WHERE m.Serie = 'CC' AND m.Fecha_Cobro >= ? AND m.Fecha_Cobro <= ? "
        "AND m.Confirmado_Pendiente = '1' AND m.Cod_Cliente <> ? AND m.Lanz <> 0 "
        "AND EXISTS (SELECT 1 FROM Clientes c WHERE c.Cod_Cliente = m.Cod_Cliente) "
        "GROUP BY proy, dolar, dia, suelto");
}

SalesResult salesBlock(QSqlDatabase conn, const RateTable& rates, const SalesQuery& q)
{
    struct Acc {
        ProjectLine line;
        qint64 refVm = 0;
        qint64 ref = 0;
        // The sums as stored (every currency), and those of the dollar movements.
        Decimal valor, pago, valorUsd, pagoUsd;
        // The whole guaraníes collected in guaraníes (or any currency but dollars).
        Decimal cobradoGs;
        // What sale instalments record as paid with them, as stored, and its dollars.
        Decimal pagoVm, pagoVmUsd;
        bool dolar = false;
    };
    std::map<QString, Acc> byProject;
    auto first = [](Acc& a, const QDate& d, qint64 ref) {
        if (!a.line.primera.isValid() || (d.isValid() && d < a.line.primera)) a.line.primera = d;
        if (a.ref == 0 || ref < a.ref) a.ref = ref;
    };

    // The stored sums of a group of one project and currency.
    auto sumar = [&](const QString& proy, bool dolar, const Decimal& valor, const Decimal& pago) -> Acc& {
        Acc& a = byProject[proy];
        a.line.codProyecto = proy;
        a.valor += valor;
        a.pago += pago;
        if (dolar) {
            a.dolar = true;
            a.valorUsd += valor;
            a.pagoUsd += pago;
        }
        return a;
    };

    QSqlQuery r = rt::db::exec(conn, salesSql(), {q.desde, q.hasta, ajustes::clienteExcluido()});
    while (r.next()) {
        const bool dolar = r.value(1).toInt() != 0;
        const Decimal pago = Decimal::fromVariant(r.value(5));
        Acc& a = sumar(r.value(0).toString(), dolar, Decimal::fromVariant(r.value(2)), pago);
        a.pagoVm += pago;
        if (dolar) a.pagoVmUsd += pago;
        const qint64 vm = r.value(4).toLongLong();
        if (a.refVm == 0 || vm < a.refVm) a.refVm = vm;
        first(a, r.value(3).toDate(), vm);
    }

    QSqlQuery c = rt::db::exec(conn, collectionsSql(), {q.desde, q.hasta, ajustes::clienteExcluido()});
    while (c.next()) {
        const bool dolar = c.value(1).toInt() != 0;
        // A document amount a collection row may hold counts as sold, as the debt lists count it.
        Acc& a = sumar(c.value(0).toString(), dolar, Decimal::fromVariant(c.value(9)), Decimal::fromVariant(c.value(4)));
        if (!c.value(2).isNull() || !c.value(3).isNull()) {
            // Dollars without a rate of their own: each row at the table rate of its cash date.
            a.line.cobrado += rates.toGs(Decimal::fromVariant(c.value(3)), QStringLiteral("U$D"), Decimal(),
                                         c.value(2).toDate()) *
                              Decimal(c.value(6).toLongLong());
        } else {
            a.line.cobrado += Decimal::fromVariant(c.value(5));
            if (!dolar) a.cobradoGs += Decimal::fromVariant(c.value(5));
        }
        first(a, c.value(7).toDate(), c.value(8).toLongLong());
    }

    // The names of each project from its reference movement, in chunks of bound keys, with
    // that movement's stored rate and day (the rate of the sale).
    QHash<qint64, QVariantList> names;
    std::vector<qint64> refs;
    for (auto& [p, a] : byProject) refs.push_back(a.refVm ? a.refVm : a.ref);
    for (size_t i = 0; i < refs.size(); i += 500) {
        const size_t n = std::min<size_t>(500, refs.size() - i);
        QStringList marks;
        QVariantList binds;
        for (size_t k = 0; k < n; ++k) {
            marks << QStringLiteral("?");
            binds << refs[i + k];
        }
        QSqlQuery nq = rt::db::exec(conn,
                                    QStringLiteral("SELECT Cod_Movimientos, Cod_Cliente, Cliente, Proyecto, Cambio, Fecha "
                                                   "FROM Movimientos WHERE Cod_Movimientos IN (") +
                                        marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                    binds);
        while (nq.next())
            names.insert(nq.value(0).toLongLong(), {nq.value(1).toString(), nq.value(2).toString(), nq.value(3).toString(),
                                                    nq.value(4), nq.value(5).toDate()});
    }

    SalesResult out;
    for (auto& [p, a] : byProject) {
        ProjectLine l = a.line;
        const QVariantList n = names.value(a.refVm ? a.refVm : a.ref);
        const bool ref = n.size() == 5;
        if (l.codProyecto.isEmpty()) {
            l.proyecto = QStringLiteral("SIN PROYECTO");
        } else if (ref) {
            l.codCliente = n[0].toString();
            l.cliente = n[1].toString();
            l.proyecto = n[2].toString();
        }
        // Still owed as stored.
        if (q.onlyOpen && !(a.valor > a.pago)) continue;
        // Sold dollars, and the dollars still owed, at the one rate of the sale; collected
        // money as it came in (above). So a project collected in full owes nothing, at
        // whatever rate each of its collections was made.
        const Decimal tasa =
            a.dolar ? rates.of(ref ? Decimal::fromVariant(n[3]) : Decimal(), ref ? n[4].toDate() : l.primera) : Decimal();
        const Decimal vendidoGs = (a.valor - a.valorUsd).round(0);
        const Decimal vendidoUsd = (a.valorUsd * tasa).round(0);
        l.vendido = vendidoGs + vendidoUsd;
        // An amount a sale instalment records as paid with it has no cash date of its own: it
        // counts by the instalment's date, at the rate of the sale.
        const Decimal pagoVmGs = (a.pagoVm - a.pagoVmUsd).round(0);
        a.cobradoGs += pagoVmGs;
        l.cobrado += pagoVmGs + (a.pagoVmUsd * tasa).round(0);
        l.restante = vendidoGs - a.cobradoGs + ((a.valorUsd - a.pagoUsd) * tasa).round(0);
        out.lines.append(l);
    }
    auto numeric = [](const QString& a, const QString& b) {
        bool oka = false, okb = false;
        const qlonglong x = a.toLongLong(&oka), y = b.toLongLong(&okb);
        if (oka && okb && x != y) return x < y;
        if (oka != okb) return oka;
        return a < b;
    };
    if (q.order == SalesQuery::ByCustomer) {
        std::stable_sort(out.lines.begin(), out.lines.end(), [&](const ProjectLine& a, const ProjectLine& b) {
            if (a.codCliente != b.codCliente) return numeric(a.codCliente, b.codCliente);
            return numeric(a.codProyecto, b.codProyecto);
        });
    } else {
        std::stable_sort(out.lines.begin(), out.lines.end(), [&](const ProjectLine& a, const ProjectLine& b) {
            if (a.primera != b.primera) return a.primera < b.primera;
            return numeric(a.codProyecto, b.codProyecto);
        });
    }
    for (const ProjectLine& l : out.lines) {
        out.vendido += l.vendido;
        out.cobrado += l.cobrado;
        out.restante += l.restante;
    }
    return out;
}

// ---------------------------------------------------------------- expenses

QString expenseFilter(const ExpenseQuery& q, QVariantList& binds)
{
    QString w = QStringLiteral("Serie IN ('C_G', 'PC', 'RH_L', 'C_C_C') AND Fecha_Cobro >= ? AND Fecha_Cobro <= ?");
    binds << q.desde << q.hasta;
    // Salary settlements and purchase cash movements are never FOBRIX payments.
    if (q.fobrix == QLatin1Char('1'))
        w += QStringLiteral(" AND Fobrix = '1' AND Serie IN ('C_G', 'PC')");
    else
        w += QStringLiteral(" AND (Fobrix = '0' OR Serie IN ('RH_L', 'C_C_C'))");
    if (q.sucursal != QLatin1String("TODAS")) {
        w += QStringLiteral(" AND Sucursal = ?");
        binds << q.sucursal;
    }
    return w;
}

QString typeFilter(const QString& codTipo, bool sinTipo, QVariantList& binds)
{
    if (sinTipo)
        return QStringLiteral("NOT EXISTS (SELECT 1 FROM Tipo_Gasto t "
                              "WHERE CAST(t.Cod_Tipo_Gasto AS CHAR) = Movimientos.Cod_Tipo_Gasto)");
    binds << codTipo;
    return QStringLiteral("Cod_Tipo_Gasto = ?");
}

namespace {

bool oneBranch(const ExpenseQuery& q)
{
    return q.sucursal != QLatin1String("TODAS");
}

// The ledger as the statements of q's payments read it. A branch's payments are read through
// idx_mov_pagos_sucursal, which leads with the branch and then the cash date, and holds every
// column the sums read: only the branch's rows of the period, whatever its history. The
// server is told so, as its statistics may rank a key of the expense list (which also leads
// with the branch but holds neither the cash date nor the amounts) or the company's key above
// it, and then read every payment row the branch ever had. The rows of one known type of a
// branch may also be read through the type's key (its rows of the period, every branch's):
// the server takes the one of the two that reads fewer rows, never a key of the list. The
// company's sums read idx_mov_pagos_tipo alone, already in the order of their groups.
QString expenseSource(const ExpenseQuery& q, bool sums, bool oneType)
{
    if (oneBranch(q) && oneType)
        return QStringLiteral(" FROM Movimientos USE INDEX (idx_mov_pagos_sucursal, idx_mov_tipo_gasto_fecha_cobro) WHERE ");
    if (oneBranch(q)) return QStringLiteral(" FROM Movimientos FORCE INDEX (idx_mov_pagos_sucursal) WHERE ");
    if (sums) return QStringLiteral(" FROM Movimientos FORCE INDEX (idx_mov_pagos_tipo) WHERE ");
    return QStringLiteral(" FROM Movimientos WHERE ");
}

}  // namespace

namespace {

// The code of the expense type a payment names, the same match as typeFilter's; NULL for a
// code that names no type.
QString typeOfPayment()
{
    return QStringLiteral("(SELECT MIN(t.Cod_Tipo_Gasto) FROM Tipo_Gasto t "
                          "WHERE CAST(t.Cod_Tipo_Gasto AS CHAR) = Movimientos.Cod_Tipo_Gasto)");
}

}  // namespace

QString paidSql()
{
    return QStringLiteral("(COALESCE(Valor_Pago, 0) - IF(Serie = 'PC', Descuento_Valor, 0))");
}

QString monedaSql()
{
    return QStringLiteral("IF(Moneda = 'U$D', 'U$D', Moneda)");
}

QString expenseTotalsSql(const ExpenseQuery& q, QVariantList& binds)
{
    // Each group of payments under the code of the expense type it names. The groups follow
    // the order of the key the payments are read through, which the server reads alone, with
    // no table of groups: several of them may share a type, a currency and a rate source, and
    // their sums add up as one group's would. Each row is converted to whole guaraníes at its
    // own stored rate before the sum; a group of dollars without a stored rate (one date)
    // is converted row by row afterwards (expenseTotals). A branch's groups are also those
    // of each cash date, the order of its key.
    const QString where = expenseFilter(q, binds);
    return QStringLiteral("SELECT ") + typeOfPayment() +
           QStringLiteral(", Moneda = 'U$D', IF(Moneda = 'U$D' AND Cambio > 0, Cambio, 0), "
                          "IF(Moneda = 'U$D' AND NOT (Cambio > 0), Fecha, NULL), "
                          "SUM(ROUND(IF(Moneda = 'U$D', IF(Cambio > 0, Valor_Pago * Cambio, 0), Valor_Pago), 0)), "
                          "COUNT(*)") +
           expenseSource(q, true, false) + where +
           (oneBranch(q) ? QStringLiteral(" GROUP BY Serie, Fecha_Cobro, Cod_Tipo_Gasto, Moneda, Cambio, Fecha")
                         : QStringLiteral(" GROUP BY Serie, Cod_Tipo_Gasto, Moneda, Cambio, Fecha"));
}

QString expenseRowsSql(const QString& columns, const std::optional<TypeLine>& line, const ExpenseQuery& q,
                       const QString& order, QVariantList& binds)
{
    QString sql = QStringLiteral("SELECT ") + columns + expenseSource(q, false, line && !line->sinTipo);
    if (line) sql += typeFilter(line->codTipo, line->sinTipo, binds) + QStringLiteral(" AND ");
    return sql + expenseFilter(q, binds) + QStringLiteral(" ORDER BY ") + order;
}

QString discountsSql(const ExpenseQuery& q, QVariantList& binds)
{
    const QString w = expenseFilter(q, binds);
    // The payments of payables of the period only (the branch's through its own key).
    return QStringLiteral("SELECT ") + typeOfPayment() + QStringLiteral(", ") + monedaSql() +
           QStringLiteral(", Cambio, Fecha, Valor_Pago, Descuento_Valor") +
           (oneBranch(q) ? expenseSource(q, false, false)
                         : QStringLiteral(" FROM Movimientos FORCE INDEX (idx_mov_serie_fecha_cobro) WHERE ")) +
           w + QStringLiteral(" AND Serie = 'PC' AND Descuento_Valor <> 0");
}

QHash<QString, TypeTotal> expenseTotals(QSqlDatabase conn, const RateTable& rates, const ExpenseQuery& q)
{
    QVariantList binds;
    const QString sql = expenseTotalsSql(q, binds);
    QSqlQuery r = rt::db::exec(conn, sql, binds);
    QHash<QString, TypeTotal> out;
    auto keyOf = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    bool sinTasa = false;
    while (r.next()) {
        TypeTotal& t = out[keyOf(r.value(0))];
        if (r.value(1).toInt() != 0 && !(Decimal::fromVariant(r.value(2)) > Decimal(0)))
            sinTasa = true;  // its rows one by one, below
        else
            t.amount += Decimal::fromVariant(r.value(4));
        t.movements += r.value(5).toInt();
    }
    // Dollars without a stored rate: each row at the table rate of its date.
    if (sinTasa) {
        QVariantList b;
        const QString w = expenseFilter(q, b);
        QSqlQuery d = rt::db::exec(conn,
                                   QStringLiteral("SELECT ") + typeOfPayment() + QStringLiteral(", Fecha, Valor_Pago") +
                                       expenseSource(q, true, false) + w +
                                       QStringLiteral(" AND Moneda = 'U$D' AND NOT (Cambio > 0)"),
                                   b);
        while (d.next())
            out[keyOf(d.value(0))].amount +=
                rates.toGs(Decimal::fromVariant(d.value(2)), QStringLiteral("U$D"), Decimal(), d.value(1).toDate());
    }
    // A supplier's discount is no money paid: each payment that carries one counts what left
    // the box, converted on its own as above.
    QVariantList b;
    const QString dsql = discountsSql(q, b);
    QSqlQuery c = rt::db::exec(conn, dsql, b);
    while (c.next()) {
        const QString moneda = c.value(1).toString();
        const Decimal cambio = Decimal::fromVariant(c.value(2));
        const QDate fecha = c.value(3).toDate();
        const Decimal pago = Decimal::fromVariant(c.value(4));
        out[keyOf(c.value(0))].amount += rates.toGs(pago - Decimal::fromVariant(c.value(5)), moneda, cambio, fecha) -
                                         rates.toGs(pago, moneda, cambio, fecha);
    }
    return out;
}

ExpenseResult expenseBlock(QSqlDatabase conn, const RateTable& rates, const ExpenseQuery& q, bool keepLastCentre)
{
    const QHash<QString, TypeTotal> totals = expenseTotals(conn, rates, q);
    QSqlQuery t = rt::db::exec(conn, QStringLiteral("SELECT Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo "
                                                    "FROM Tipo_Gasto ORDER BY Central_Costo, Descripcion, Cod_Tipo_Gasto"));
    ExpenseResult out;
    bool open = false;       // a centre is current
    QString centre;          // its code
    int typeLines = 0;       // its type lines
    Decimal subtotal;
    auto close = [&](bool last) {
        if (typeLines > 0 || (last && keepLastCentre)) {
            ExpenseLine s;
            s.kind = ExpenseLine::Subtotal;
            s.codCentro = centre;
            s.amount = subtotal;
            out.lines.append(s);
        } else {
            out.lines.removeLast();  // the heading, left without a type line
        }
        subtotal = Decimal();
        typeLines = 0;
    };
    while (t.next()) {
        const QString cod = t.value(0).toString();
        const QString codCentro = t.value(2).toString();
        if (!open || codCentro != centre) {
            if (open) close(false);
            ExpenseLine h;
            h.kind = ExpenseLine::Centre;
            h.codCentro = codCentro;
            h.centro = t.value(3).toString();
            out.lines.append(h);
            centre = codCentro;
            open = true;
        }
        const auto it = totals.constFind(cod);
        if (it == totals.constEnd() || it->movements == 0) continue;
        ExpenseLine l;
        l.kind = ExpenseLine::Type;
        l.codCentro = codCentro;
        l.codTipo = cod;
        l.descripcion = t.value(1).toString();
        l.amount = it->amount;
        l.movements = it->movements;
        out.lines.append(l);
        subtotal += l.amount;
        out.total += l.amount;
        ++typeLines;
    }
    if (open) {
        close(true);
    } else if (keepLastCentre) {
        // No expense type at all: one subtotal line of 0.
        ExpenseLine s;
        s.kind = ExpenseLine::Subtotal;
        out.lines.append(s);
    }
    // The payments of no known type, in a group of their own.
    const auto none = totals.constFind(QString());
    if (none != totals.constEnd() && none->movements > 0) {
        ExpenseLine h;
        h.kind = ExpenseLine::Centre;
        h.centro = sinTipo();
        out.lines.append(h);
        ExpenseLine l;
        l.kind = ExpenseLine::Type;
        l.descripcion = sinTipo();
        l.sinTipo = true;
        l.amount = none->amount;
        l.movements = none->movements;
        out.lines.append(l);
        ExpenseLine s;
        s.kind = ExpenseLine::Subtotal;
        s.amount = none->amount;
        out.lines.append(s);
        out.total += none->amount;
    }
    return out;
}

}  // namespace reports
