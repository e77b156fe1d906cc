/*
 * Calculates expenses per type into the main grid, lists the payments behind a clicked type line,
 * and prints either the grid or the payments one by one. Command1_Click() fills the grid and, row
 * for row, lines_, then keeps the conditions used in query_. Timer1_Timer() and Command2_Click()
 * depend on that state and do nothing without query_. Command4_Click() stands apart: it takes the
 * criteria now on the screen and runs its own query. Both detail paths build their statement with
 * expenseRowsSql() and convert with the same rate table, which keeps their totals in line with the
 * grid.
 */
#include "reports/ExpenseScreen.h"

#include "print/PrintedPage.h"
#include "reports/MovementList.h"
#include "reports/ReportPrint.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

using namespace rt;

namespace reports {

namespace {

QString n0(const Decimal& d)
{
    // The final 0 of the pattern makes a zero amount print as "0" instead of an empty text.
    return Format(d, QStringLiteral("#,##0"));
}

constexpr quint32 kDarkRed = 0x0000C0;

}  // namespace

ExpenseScreen::ExpenseScreen(const ReportLook& look, bool fobrix) : ReportScreen(look), fobrix_(fobrix)
{
    Label3 = new Label(Frame2, "Label3", 9600, 8580, 735, 285, QStringLiteral("TOTAL"));
    Label3->setFont(QStringLiteral("Arial"), 9, true);
    Label3->setBackColor(sysColor(0xC0C0C0));
    Text1 = new TextBox(Frame2, "Text1", 10320, 8400, 2535, 495);
    Text1->setFont(QStringLiteral("Arial"), 14.25, true);
    Text1->setForeColor(kDarkRed);
    // The total is the calculation's: nobody types over it.
    Text1->setLocked(true);

    Frame5 = detailFrame(Frame2, "Frame5", QStringLiteral(" DETALHE DE GASTOS "), 12735, 6735, 0x8000000A);
    Label40 = detailLabel(Frame5, "Label40", 240, 360, 1695, 285, QStringLiteral("TIPO DE GASTO:"));
    Label39 = detailLabel(Frame5, "Label39", 1980, 360, 5535, 285);
    Label42 = detailLabel(Frame5, "Label42", 7680, 360, 735, 285, QStringLiteral("TOTAL"));
    Label41 = detailLabel(Frame5, "Label41", 8460, 360, 1935, 285, QString(), true);
    Command9 = volverButton(Frame5, "Command9", 10680, 240);
    MSHFlexGrid3 = grid(Frame5, "MSHFlexGrid3", 120, 840, 12495, 5775, 6, 0x0080C0FF);
    Command9->Click = [this] { Command9_Click(); };
}

// Both the calculation and the detailed printout get their conditions here, so the FOBRIX flag of
// the screen is decided in one place.
ExpenseQuery ExpenseScreen::expenseQuery(const Criteria& c) const
{
    ExpenseQuery q;
    q.desde = c.desde;
    q.hasta = c.hasta;
    q.sucursal = c.sucursal;
    q.fobrix = fobrix_ ? QLatin1Char('1') : QLatin1Char('0');
    return q;
}

void ExpenseScreen::titles()
{
    FlexGrid* g = MSFlexGrid1;
    g->Clear();
    g->setCols(4);
    g->setRows(1);
    static const struct {
        const char* title;
        int width;
    } kCols[] = {{"CENTRO DE COSTO", 4800}, {"TIPO DE GASTO", 4800}, {"VALOR", 1300}, {"TOTAL", 1300}};
    for (int c = 0; c < 4; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(kCols[c].title));
        g->setColWidth(c, kCols[c].width);
    }
    // Entry 0 stands for the title row, so that from here on the index in lines_ equals the grid
    // row.
    lines_.assign(1, Line{});
}

// Expects titles() to have run just before, because it appends to lines_ and relies on the single
// title entry. A centre with one type gives heading, type and subtotal in rows 1, 2 and 3, and
// lines_ then holds 4 entries. Each kind writes its own columns: the centre's name in 0, the type
// in 1 and 2, the subtotal in 3.
void ExpenseScreen::fill(const ExpenseResult& e)
{
    FlexGrid* g = MSFlexGrid1;
    g->setRows(1 + int(e.lines.size()));
    int r = 0;
    for (const ExpenseLine& l : e.lines) {
        ++r;
        Line m;
        switch (l.kind) {
        case ExpenseLine::Centre:
            m.kind = Line::Centre;
            g->setTextMatrix(r, 0, l.centro);
            break;
        case ExpenseLine::Type:
            m.kind = Line::Type;
            m.codTipo = l.codTipo;
            m.sinTipo = l.sinTipo;
            m.amount = l.amount;
            g->setTextMatrix(r, 1, l.descripcion);
            g->setTextMatrix(r, 2, n0(l.amount));
            break;
        case ExpenseLine::Subtotal:
            m.kind = Line::Subtotal;
            m.amount = l.amount;
            g->setTextMatrix(r, 3, n0(l.amount));
            break;
        }
        lines_.push_back(m);
    }
    // Makes the last line current; with no lines there is only the title row and the current row
    // is left alone.
    if (r > 0) g->setRow(r);
}

void ExpenseScreen::Command1_Click()
{
    const auto c = criteria();
    if (!c) return;
    // Dropped before anything is computed, so that a run that fails leaves no conditions behind
    // and neither the detail list nor the summary printout can use old ones. Criteria that are
    // refused return earlier and leave the previous result usable.
    query_.reset();
    Text1->setText(QStringLiteral("CALCULANDO"));
    // Paints the notice at once, since the calculation that follows keeps this thread busy.
    Text1->repaint();
    titles();
    const ExpenseQuery q = expenseQuery(*c);
    Decimal total;
    const bool ok = runCalculation([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        // Only centres with a type line show; every centre counts in the total.
        const ExpenseResult e = expenseBlock(conn, rates, q, false);
        fill(e);
        total = e.total;
    });
    if (!ok) {
        // The grid may already have been filled when the run failed. Giving each of its rows a
        // Title entry keeps the indexes matched and leaves no row that counts as a type line.
        lines_.assign(size_t(MSFlexGrid1->Rows()), Line{});
        Text1->setText(QString());
        return;
    }
    Text1->setText(n0(total));
    // Set only after success, together with the total it belongs to.
    query_ = q;
    calculated(*c);
}

void ExpenseScreen::Command9_Click()
{
    Frame5->setVisible(false);
}

void ExpenseScreen::clearDetail()
{
    MSHFlexGrid3->Clear();
    // Leaves the title row and one blank row.
    MSHFlexGrid3->setRows(2);
}

// Lists the payments of the clicked type line in Frame5. The line's code and sinTipo choose the
// payments, and query_ gives the period, branch and flag, so criteria edited since the last
// CALCULAR have no effect here.
void ExpenseScreen::Timer1_Timer()
{
    const int row = Fila_Seleccionada;
    if (row <= 0) return;
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(1);
    Label39->setCaption(MSFlexGrid1->TextMatrix(row, 1));
    // Only a type line of the last CALCULAR has movements behind it; they are listed under
    // that calculation's criteria, with exactly the conditions, amounts and rates of the line.
    if (!query_ || row >= int(lines_.size()) || lines_[size_t(row)].kind != Line::Type) return;
    const Line line = lines_[size_t(row)];
    const ExpenseQuery q = *query_;

    FlexGrid* g = MSHFlexGrid3;
    // Hidden while it is bound and rewritten; it is made visible again below whether or not the
    // read succeeded.
    g->setVisible(false);
    Decimal total;
    const bool done = runRead([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        QVariantList binds;
        // One branch is sorted by Fecha_Generado, all branches together by Fecha; Cod_Movimientos
        // settles the order within equal dates.
        const QString order = q.sucursal == QLatin1String("TODAS") ? QStringLiteral("Fecha, Cod_Movimientos")
                                                                  : QStringLiteral("Fecha_Generado, Cod_Movimientos");
        // The order of these columns matters: they become grid columns 0 to 9. The loop below
        // expects the paid amount in 5, and the widths further down hide 4 to 7 and 9, leaving OBS
        // in 8 visible.
        const QString sql = expenseRowsSql(QStringLiteral("Lanz, Fecha, Cliente, Funcionario, Proveedor, ") + paidSql() +
                                               QStringLiteral(", ") + monedaSql() +
                                               QStringLiteral(", Cod_Movimientos, OBS, Cambio"),
                                           TypeLine{line.codTipo, line.sinTipo}, q, order, binds);
        QSqlQuery r = db::exec(conn, sql, binds);
        if (!r.next()) {
            // Nothing behind the line any more: an empty list, never the previous one.
            clearDetail();
            return;
        }
        g->bind(r);
        // Has to come before the loop that rewrites column 5, which turns the SQL number into
        // display text. A cell that cannot be read as a number becomes zero there.
        total = convertMovements(g, rates, MovementColumns{});
        // The amount paid as the list's hidden column holds it, with a decimal comma.
        for (int i = 1; i < g->Rows(); ++i)
            g->setTextMatrix(i, 5, Format(Decimal::fromSql(g->TextMatrix(i, 5)).value_or(Decimal()), QStringLiteral("0.00")));
    });
    // A failed read can leave the grid partly filled, so it is emptied, and Frame5 is not opened
    // below.
    if (!done) clearDetail();
    // The list's total is the line's figure: the same movements at the same rates.
    Label41->setCaption(n0(total) + QStringLiteral(" GS"));
    movementTitles(g, {900, 1100, 4500, 1100, 0, 0, 0, 0, 4000, 0});
    g->setVisible(true);
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(1);
    if (done) showAt(Frame5, 480, 120);
}

void ExpenseScreen::Command2_Click()
{
    // What is printed is what the last CALCULAR computed, under its criteria.
    const auto& c = lastCriteria();
    // Both are needed: after a failed CALCULAR query_ is empty, and nothing is printed.
    if (!c || !query_) return;
    // The figures of VALOR and TOTAL are whole when they fit before the next column, else
    // visibly cut.
    const QList<PrintColumn> cols = {{0, 15, 50}, {1, 75, 50}, {2, 155, 12, true}, {3, 175, 25, true}};
    ReportPrint::job(this, [&](ReportPrint& r) {
        r.header(ReportPrint::standardHeader(printTitle(), *c));
        r.grid(MSFlexGrid1, cols);
        // Prints the total as Text1 shows it, with no new calculation, so it belongs to the grid
        // printed above it.
        r.closing({{165, Label3->Caption() + QStringLiteral(":  ") + Text1->Text()}});
    });
}

// Prints one line per payment for the criteria now on the screen. It needs no earlier CALCULAR,
// and if the criteria have changed since then its total is that of the new ones, not the one in
// Text1.
void ExpenseScreen::Command4_Click()
{
    const auto c = criteria();
    if (!c) return;
    const ExpenseQuery q = expenseQuery(*c);
    using cash::PrintedPage;
    ReportPrint::job(this, [&](ReportPrint& r) {
        r.header(ReportPrint::standardHeader(printTitle(), *c));
        r.font(QStringLiteral("ARIAL"), 6, false);
        r.item(17, QStringLiteral("FECHA"));
        r.item(30, QStringLiteral("LANZ"));
        r.item(38, QStringLiteral("COD"));
        r.item(45, QStringLiteral("CLIENTE"));
        r.item(85, QStringLiteral("TIPO DE GASTO"));
        r.item(145, QStringLiteral("OBSERVACION"));
        r.item(187, QStringLiteral("VALOR"));
        r.endLine();
        r.ruleLine();

        // The payments of the printed criteria, branch included: the same rows, amounts and
        // rates as the summary, so the printed total is its total.
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        // Opened before the rates are loaded, so that rates and payments are read in the same
        // transaction; it is committed once the last row has been read.
        db::Transaction tx(conn);
        const RateTable rates = RateTable::load(conn);
        QVariantList binds;
        // The loop reads these by position: 5 to 7 are amount, currency and rate, 8 is the series,
        // and 9 to 12 serve the choice between employee and supplier. A column added in the middle
        // would shift them.
        const QString sql = expenseRowsSql(QStringLiteral("Fecha, Cod_Proveedor, Proveedor, Tipo_Gasto, OBS, ") + paidSql() +
                                               QStringLiteral(", ") + monedaSql() +
                                               QStringLiteral(", Cambio, Serie, Cod_Funcionario, Funcionario, Lanz, Lanz_rh"),
                                           std::nullopt, q, QStringLiteral("Fecha, Cod_Movimientos"), binds);
        QSqlQuery m = db::exec(conn, sql, binds);
        Decimal total;
        int counter = 0;
        int base = 0;
        while (m.next()) {
            // Each payment is converted before it is added. For example, 100 dollars with a stored
            // rate of 7,300 count as 730,000; with a stored rate of 0 the table rate of Fecha is
            // used.
            const Decimal gs = rates.toGs(Decimal::fromVariant(m.value(5)), m.value(6).toString(),
                                          Decimal::fromVariant(m.value(7)), m.value(0).toDate());
            // Written as a function because fits() receives it first and the same function then
            // prints the row, so what is tested is what is printed.
            const auto line = [&] {
                r.printer().setFontSize(6);
                r.item(15, PrintedPage::cut(FormatDate(m.value(0).toDate()), 12));
                // An "RH_L" row prints Lanz_rh and the employee's code and name; the other rows
                // print Lanz and the supplier's.
                if (m.value(8).toString() != QLatin1String("RH_L")) {
                    r.item(30, PrintedPage::cut(m.value(11).toString(), 6));
                    r.item(38, PrintedPage::cut(m.value(1).toString(), 6));
                    r.item(45, PrintedPage::cut(m.value(2).toString(), 27));
                } else {
                    r.item(30, PrintedPage::cut(m.value(12).toString(), 6));
                    r.item(38, PrintedPage::cut(m.value(9).toString(), 6));
                    r.item(45, PrintedPage::cut(m.value(10).toString(), 27));
                }
                r.item(88, PrintedPage::cut(m.value(3).toString(), 30));
                r.item(135, PrintedPage::cut(m.value(4).toString(), 30));
                r.item(185, PrintedPage::fitColumn(r.printer(), n0(gs), 185));
            };
            // A movement that would leave no room for itself and the footer starts the next
            // page, which then holds at most 100 movements.
            if (!r.fits(line, 7)) {
                r.pageBreak();
                // Restarts the count at the row about to be printed. If counter is 60, base
                // becomes 59, and the next break by count comes after counter 159, the hundredth
                // row of that page.
                base = counter - 1;
            }
            line();
            total += gs;
            if (counter - base == 100) {
                base += 100;
                r.pageBreak();
            }
            ++counter;
        }
        tx.commit();
        r.closing({{150, QStringLiteral("TOTAL DE GASTOS;   ") + n0(total)}});
    });
}

}  // namespace reports
