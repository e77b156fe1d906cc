/*
 * Fills one grid with a balance: the sales part from salesBlock, the expense part from
 * expenseBlock, then total expenses and what they leave of the money collected. Command1_Click
 * empties the stored state, runs both blocks and lets fill write their results. The two queries
 * are stored only after a successful run, and Command2_Click prints nothing without them. lines_
 * runs parallel to the grid, one entry per row, so both must grow together.
 */
#include "reports/BalanceScreen.h"

#include "reports/ReportPrint.h"
#include "reports/ReportSettings.h"
#include "reports/SalesGrid.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

using namespace rt;

namespace reports {

namespace {
QString n0(const Decimal& d)
{
    return Format(d, QStringLiteral("#,##0"));
}
}  // namespace

BalanceScreen::BalanceScreen(const ReportLook& look, bool fobrix) : ReportScreen(look), fobrix_(fobrix)
{
}

// Only one bound of the criteria counts here: the start with fobrix_ set, the end otherwise. The
// other comes from the settings, and the branch is not passed on, so sales cover every branch.
SalesQuery BalanceScreen::salesQuery(const Criteria& c) const
{
    SalesQuery q;
    if (fobrix_) {
        q.desde = c.desde;
        q.hasta = ajustes::corte();
    } else {
        q.desde = ajustes::inicioVentas();
        q.hasta = c.hasta;
    }
    return q;
}

// The end is the criteria's in both cases. Without fobrix_ the start is the cut-off date, so the
// start in the criteria then affects neither part.
ExpenseQuery BalanceScreen::expenseQuery(const Criteria& c) const
{
    ExpenseQuery q;
    q.desde = fobrix_ ? c.desde : ajustes::corte();
    q.hasta = c.hasta;
    q.sucursal = c.sucursal;
    q.fobrix = fobrix_ ? QLatin1Char('1') : QLatin1Char('0');
    return q;
}

int BalanceScreen::append(Line::Kind kind)
{
    // The count before growing is the index of the new row: with 12 rows, the new one is row 12 of
    // 13. The result also indexes lines_, which holds only if both had the same size before.
    const int row = MSFlexGrid1->Rows();
    MSFlexGrid1->setRows(row + 1);
    Line l;
    l.kind = kind;
    lines_.push_back(l);
    return row;
}

void BalanceScreen::fill(const SalesResult& s, const ExpenseResult& e)
{
    FlexGrid* g = MSFlexGrid1;
    auto bold = [g](int row, int col, const QString& text) {
        g->setTextMatrix(row, col, text);
        g->setRow(row);
        g->setCol(col);
        g->setCellFontBold(true);
    };
    // The sales part as every report shows it; then what each of its rows stands for.
    int r = writeSales(g, s);
    // Sized after writeSales, which sets the sales rows; append relies on this match. With r = 6,
    // rows 0 and 1 stay Title, 2 to 4 are projects, 5 the sales totals and 6 "A COBRAR", which
    // also carries the expense heading.
    lines_.assign(size_t(g->Rows()), Line{});
    for (int i = 2; i < r - 1; ++i) lines_[size_t(i)].kind = Line::Project;
    lines_[size_t(r - 1)].kind = Line::SalesTotals;
    lines_[size_t(r)].kind = Line::ACobrar;
    aCobrarRow_ = r;
    bold(r, 1, QStringLiteral("REPORTE DE GASTOS"));

    for (const ExpenseLine& l : e.lines) {
        switch (l.kind) {
        case ExpenseLine::Centre:
            r = append(Line::Centre);
            bold(r, 1, l.centro);
            break;
        case ExpenseLine::Type:
            r = append(Line::Type);
            lines_[r].codTipo = l.codTipo;
            lines_[r].sinTipo = l.sinTipo;
            lines_[r].amount = l.amount;
            g->setTextMatrix(r, 1, l.descripcion);
            g->setTextMatrix(r, 2, n0(l.amount));
            break;
        case ExpenseLine::Subtotal:
            r = append(Line::Subtotal);
            lines_[r].amount = l.amount;
            g->setTextMatrix(r, 3, n0(l.amount));
            break;
        }
    }
    // Every cost centre counts in the expense total.
    r = append(Line::Total);
    bold(r, 2, QStringLiteral("TOTAL DE GASTOS"));
    g->setTextMatrix(r, 3, n0(e.total));
    r = append(Line::Total);
    bold(r, 2, QStringLiteral("TOTAL A RETIRAR"));
    // Starts from money collected, not sold, so it goes negative when expenses are higher: 100
    // collected less 120 spent gives -20.
    g->setTextMatrix(r, 3, n0(s.cobrado - e.total));
}

void BalanceScreen::Command1_Click()
{
    const auto c = criteria();
    if (!c) return;
    FlexGrid* g = MSFlexGrid1;
    g->setVisible(false);
    g->Clear();
    salesTitles(g, 6);
    lines_.assign(1, Line{});
    aCobrarRow_ = 0;
    // Dropped before the run, so a failed calculation leaves nothing to print.
    expenseQuery_.reset();
    salesQuery_.reset();

    const SalesQuery sq = salesQuery(*c);
    const ExpenseQuery eq = expenseQuery(*c);
    const bool ok = runCalculation([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        const SalesResult s = salesBlock(conn, rates, sq);
        const ExpenseResult e = expenseBlock(conn, rates, eq, true);
        fill(s, e);
    });
    if (!ok) {
        // The grid may have stopped at any row count, so the model is rebuilt to its size with
        // plain Title rows.
        lines_.assign(size_t(g->Rows()), Line{});
        return;
    }
    salesQuery_ = sq;
    expenseQuery_ = eq;
    calculated(*c);
    // Comes last, so an override can already read the stored queries and lines.
    afterCalculation(aCobrarRow_);
}

void BalanceScreen::Command2_Click()
{
    // What is printed is what the last CALCULAR computed, under its criteria.
    const auto& c = lastCriteria();
    if (!c || !salesQuery_ || !expenseQuery_) return;
    const QList<QStringList> bounds = {
        {QStringLiteral("- VENTAS: "), QStringLiteral("   "),
         FormatDate(salesQuery_->desde) + QStringLiteral(" AL ") + FormatDate(salesQuery_->hasta)},
        {QStringLiteral("- GASTOS: "), QStringLiteral("   "),
         FormatDate(expenseQuery_->desde) + QStringLiteral(" AL ") + FormatDate(expenseQuery_->hasta)},
    };
    // Columns 2 to 5 hold figures (an expense type's amount in column 2) among their texts.
    const QList<PrintColumn> cols = {{0, 20, 10},       {1, 35, 50},       {2, 95, 30, true},
                                     {3, 135, 20, true}, {4, 155, 20, true}, {5, 175, 20, true}};
    ReportPrint::job(this, [&](ReportPrint& r) {
        r.header(ReportPrint::standardHeader(printTitle(), *c, bounds));
        r.grid(MSFlexGrid1, cols);
        r.closing();
    });
}

}  // namespace reports
