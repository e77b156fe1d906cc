/*
 * Adds to a balance screen a frame that lists the payments behind a clicked expense line. The base
 * screen supplies the calculated lines and the conditions they were computed with; Timer1_Timer()
 * matches the clicked row to a line by index, reads its payments again, converts each one and sums
 * them for the frame's total. The frame opens only when at least one payment was found and the
 * whole read succeeded.
 */
#include "reports/Informes_Balance_General.h"

#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

using namespace rt;
using namespace reports;

namespace {

ReportLook pantalla()
{
    ReportLook l;
    l.name = "Informes_Balance_General";
    l.caption = QStringLiteral("MARVO - BALANCE GENERAL");
    l.width = 15360;
    l.height = 10410;
    return l;
}

}  // namespace

Informes_Balance_General::Informes_Balance_General() : FormOf(pantalla(), false)
{
    Label10 = new Label(this, "Label10", 13320, 2400, 1215, 255, QStringLiteral("Label10"));
    Label10->setVisible(false);

    Frame6 = detailFrame(this, "Frame6", QStringLiteral(" DETALHE DE BALANCE"), 12735, 8655, 0x8000000A);
    Label9 = detailLabel(Frame6, "Label9", 240, 360, 1695, 285, QStringLiteral("TIPO DE GASTO:"));
    Label8 = detailLabel(Frame6, "Label8", 1980, 360, 5535, 285);
    Label5 = detailLabel(Frame6, "Label5", 7680, 360, 735, 285, QStringLiteral("TOTAL"));
    Label3 = detailLabel(Frame6, "Label3", 8460, 360, 1935, 285, QString(), true);
    Command9 = volverButton(Frame6, "Command9", 10680, 240);
    MSHFlexGrid2 = grid(Frame6, "MSHFlexGrid2", 120, 840, 12495, 7695, 9, 0x00FFC0C0);
    Command9->Click = [this] { Command9_Click(); };
}

void Informes_Balance_General::Mostrar()
{
    abrir<Informes_Balance_General>(puedeInformes());
}

void Informes_Balance_General::afterCalculation(int aCobrarRow)
{
    // Keeps the row number as text in a label that stays hidden.
    Label10->setCaption(QString::number(aCobrarRow));
}

void Informes_Balance_General::Command9_Click()
{
    Frame6->setVisible(false);
}

void Informes_Balance_General::Timer1_Timer()
{
    const int row = clickedRow();
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(1);
    Label8->setCaption(MSFlexGrid1->TextMatrix(row, 1));

    // Only an expense-type line of the last CALCULAR has movements behind it; they are
    // listed with exactly the conditions, amounts and rates of that line.
    const auto& q = lastExpenseQuery();
    // The range tests come before lines() is indexed. Title rows and lines of other kinds stop
    // here, after Label8 has already taken their caption.
    if (!q || row <= 0 || row >= int(lines().size()) || lines()[size_t(row)].kind != Line::Type) return;
    const Line line = lines()[size_t(row)];

    FlexGrid* g = MSHFlexGrid2;
    Decimal total;
    bool opened = false;
    runRead([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        QVariantList binds;
        // These become grid columns 0 to 11, and the loop below reads them by number: names in 2
        // to 4, currency in 6, then paid amount, stored rate and Fecha in 9 to 11.
        const QString sql = expenseRowsSql(QStringLiteral("Lanz, Fecha_Cobro, Cliente, Funcionario, Proveedor, Valor, ") +
                                               monedaSql() + QStringLiteral(", Cod_Movimientos, OBS, ") + paidSql() +
                                               QStringLiteral(", Cambio, Fecha"),
                                           reports::TypeLine{line.codTipo, line.sinTipo}, *q,
                                           QStringLiteral("Fecha_Cobro, Cod_Movimientos"), binds);
        QSqlQuery r = db::exec(conn, sql, binds);
        if (!r.next()) {
            g->Clear();
            g->setRows(2);
            return;
        }
        g->bind(r);
        for (int i = g->Rows() - 1; i >= 1; --i) {
            // Column 2 ends up with a single recipient: the employee replaces the customer, and
            // the supplier replaces both. This has to happen before column 3 is overwritten with
            // the converted amount.
            if (!g->TextMatrix(i, 3).isEmpty()) g->setTextMatrix(i, 2, g->TextMatrix(i, 3));
            if (!g->TextMatrix(i, 4).isEmpty()) g->setTextMatrix(i, 2, g->TextMatrix(i, 4));
            const Decimal pago = Decimal::fromSql(g->TextMatrix(i, 9)).value_or(Decimal());
            const Decimal stored = Decimal::fromSql(g->TextMatrix(i, 10)).value_or(Decimal());
            const QDate fecha = ParseDate(g->TextMatrix(i, 11)).value_or(QDate());
            // The list shows and sorts by Fecha_Cobro, but a dollar payment without a stored rate
            // above 0 takes the table rate of Fecha, from hidden column 11.
            const Decimal gs = rates.toGs(pago, g->TextMatrix(i, 6), stored, fecha);
            g->setTextMatrix(i, 3, Format(gs, QStringLiteral("#,###")));
            total += gs;
        }
        // Reached only after the last row is converted, so an empty result or a failure on the way
        // leaves the frame closed.
        opened = true;
    });
    if (!opened) return;
    Label3->setCaption(Format(total, QStringLiteral("#,###")));
    // Set after the bind, because the grid is created with 9 columns and the statement returns 12.
    // Width 0 hides the working columns 4 to 7 and 9 to 11.
    const int widths[] = {900, 1100, 3200, 1100, 0, 0, 0, 0, 5750, 0, 0, 0};
    for (int c = 0; c < 12; ++c) g->setColWidth(c, widths[c]);
    g->setColAlignment(3, 1);
    g->setTextMatrix(0, 0, QStringLiteral("LANZ"));
    g->setTextMatrix(0, 1, QStringLiteral("FECHA"));
    g->setTextMatrix(0, 2, QStringLiteral("DESTINATARIO"));
    g->setTextMatrix(0, 3, QStringLiteral("VALOR"));
    g->setTextMatrix(0, 8, QStringLiteral("OBSERVACION"));
    g->setVisible(true);
    showAt(Frame6, 1440, 240);
}
