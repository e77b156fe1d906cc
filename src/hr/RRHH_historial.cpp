// The human-resources screen: the employee's payment history (one line per settlement,
// with its total) and the detail of one settlement (what each item owed, what this
// settlement paid and what stayed open). Everything here only reads.
#include "hr/RRHH.h"

#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

// History grid columns.
enum ColH { H_Lanz = 0, H_Fecha, H_Asiento, H_Obs, H_Total, H_Cols };
// Detail grid columns.
enum ColD {
    // Order matters: the first seven columns are shown, and the rest only carry values at width 0.
    // The six from D_CodAsiento to D_TipoGasto follow the order of detalleSql, since Timer4_Timer
    // copies them in one loop.
    D_Fecha = 0, D_Desc, D_Obs, D_Credito, D_Debito, D_Pago, D_Saldo, D_Tipo, D_Lanz, D_CodAsiento, D_Asiento,
    D_CodCentral, D_Central, D_CodTipoGasto, D_TipoGasto, D_Cols
};

// Fills row 1 first, then adds rows at the end.
void agregar(FlexGrid* g, bool& primera, const QStringList& cells)
{
    // The grid starts with its title row and one blank row, so the first record goes into that
    // blank; adding it instead would leave an empty line on top.
    if (primera) {
        for (int c = 0; c < cells.size(); ++c) g->setTextMatrix(1, c, cells[c]);
        primera = false;
    } else {
        g->AddItem(cells.join(QLatin1Char('\t')));
    }
}

}  // namespace

// Takes the employee twice, for the inner sum and then the outer rows. The total counts only
// RH_Debito, the side a settlement uses for credit items: paying a salary of 2.000.000 less an
// advance of 500.000 shows 2.000.000 here, while the cash row holds 1.500.000. The LEFT JOIN keeps
// a settlement without other rows, with total 0.
QString RRHH::historialSql()
{
    // Settlements paid to the employee since June 2014, each with the sum of RH_Debito over
    // its other rows, in one statement.
    return QStringLiteral(
        "SELECT c.Lanz_Caja, c.Fecha_Cobro, c.Asiento_rh, c.Obs, COALESCE(t.total, 0) "
        "FROM Movimientos c LEFT JOIN ("
        "  SELECT Lanz_Caja, SUM(RH_Debito) AS total FROM Movimientos "
        "  WHERE Cod_Funcionario = ? AND Serie <> 'RH_LC' AND Lanz_Caja <> 0 GROUP BY Lanz_Caja) t "
        "ON t.Lanz_Caja = c.Lanz_Caja "
        "WHERE c.Cod_Funcionario = ? AND c.Serie = 'RH_LC' AND c.Fecha_Cobro > '2014-06-01' "
        "ORDER BY c.Cod_Movimientos");
}

// Takes the employee twice, then the cash number. Entry rows are summed per Lanz_rh, and the first
// of them supplies the texts. Earlier payments are those with a lower Cod_Movimientos than this
// line, so payments made later do not change the balance shown for an old settlement. Timer4_Timer
// reads the result by position, with antes at 15, so a column added in between shifts those after
// it.
QString RRHH::detalleSql()
{
    // One line per item the settlement paid: the item's entry sums, this settlement's line,
    // and what earlier settlements had already paid on the item.
    return QStringLiteral(
        "SELECT e.Fecha, e.Asiento_rh, e.Obs, s.credito, s.debito, l.RH_Debito, l.RH_Credito, e.Debito_Credito_rh, "
        "s.Lanz_rh, e.Cod_Asiento_rh, e.Asiento_rh, e.Cod_Central_Costo, e.Central_Costo, e.Cod_Tipo_Gasto, "
        "e.Tipo_Gasto, (SELECT COALESCE(SUM(p.RH_Debito - p.RH_Credito), 0) FROM Movimientos p "
        "  WHERE p.Lanz_rh = l.Lanz_rh AND p.Cod_Funcionario = l.Cod_Funcionario AND p.Serie = 'RH_L' "
        "  AND p.Cod_Movimientos < l.Cod_Movimientos) AS antes "
        "FROM Movimientos l JOIN ("
        "  SELECT Lanz_rh, MIN(Cod_Movimientos) AS primero, SUM(RH_Credito) AS credito, SUM(RH_Debito) AS debito "
        "  FROM Movimientos WHERE Cod_Funcionario = ? AND Serie IN ('RH', 'RH_A') AND Lanz_rh <> 0 "
        "  GROUP BY Lanz_rh) s ON s.Lanz_rh = l.Lanz_rh "
        "JOIN Movimientos e ON e.Cod_Movimientos = s.primero "
        "WHERE l.Cod_Funcionario = ? AND l.Lanz_Caja = ? AND l.Serie = 'RH_L' "
        "ORDER BY l.Cod_Movimientos");
}

// Reloads the whole history on each press, then opens Frame16 over the screen.
void RRHH::Command24_Click()
{
    FlexGrid* g = MSHFlexGrid4;
    g->setRows(2);
    g->Clear();
    g->setCols(H_Cols);
    const QString emp = Label15->Caption();
    QSqlQuery q = db::exec(MYCONEX(), historialSql(), {emp, emp});
    Decimal total;
    bool primera = true;
    while (q.next()) {
        const Decimal mes = Decimal::fromVariant(q.value(4));
        total += mes;
        agregar(g, primera,
                {q.value(0).toString(), FormatDate(q.value(1).toDate()), q.value(2).toString(), q.value(3).toString(),
                 Format(mes, QStringLiteral("#,###"))});
    }
    static const char* const titulos[H_Cols] = {"LANZ", "FECHA", "ASIENTO", "OBSERVACION", "TOTAL MES"};
    static const int anchos[H_Cols] = {1000, 1200, 2500, 4400, 1500};
    for (int c = 0; c < H_Cols; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
        g->setColWidth(c, anchos[c]);
    }
    Text31->setText(Format(total, QStringLiteral("#,##0")));
    g->setVisible(true);
    // Timer4_Timer disables this grid while a detail is open; it is enabled and Frame18 hidden
    // here so that the history opens ready for a click.
    g->setEnabled(true);
    Frame18->setVisible(false);
    Frame16->move(px(120), px(120));
    Frame16->setVisible(true);
    Frame16->raise();
    focusIfPossible(Command25);
}

// Opens the clicked settlement in two steps: the number and the cash paid are filled in here, the
// item lines by Timer4_Timer.
void RRHH::MSHFlexGrid4_Click()
{
    FlexGrid* g = MSHFlexGrid4;
    const int r = g->MouseRow();
    if (r < 1 || r >= g->Rows()) return;
    g->setRow(r);
    const QString lanz = g->TextMatrix(r, H_Lanz);
    if (lanz.isEmpty()) return;  // the empty line of a history without settlements
    // This hidden label hands the number to Timer4_Timer, so it must be set before the timer
    // starts.
    Label65->setCaption(lanz);
    // A settlement whose cash row is gone shows no amount rather than the last one shown.
    Label64->setCaption(QStringLiteral("0"));
    const QVariant pagado =
        db::scalar(MYCONEX(),
                   QStringLiteral("SELECT Cuenta_Salida FROM Movimientos WHERE Serie = 'RH_LC' AND Lanz_Caja = ? "
                                  "AND Cod_Funcionario = ? ORDER BY Cod_Movimientos LIMIT 1"),
                   {lanz, Label15->Caption()});
    if (pagado.isValid()) Label64->setCaption(Format(Decimal::fromVariant(pagado), QStringLiteral("#,###")));
    Timer4->setInterval(1);
}

void RRHH::Timer4_Timer()
{
    // Stopping the timer first makes this run once per click; left at 1 it would fire again and
    // reload the detail.
    Timer4->setInterval(0);
    FlexGrid* g = MSHFlexGrid5;
    g->Clear();
    g->setRows(2);
    g->setCols(D_Cols);
    const QString emp = Label15->Caption();
    QSqlQuery q = db::exec(MYCONEX(), detalleSql(), {emp, emp, Label65->Caption()});
    bool primera = true;
    while (q.next()) {
        const Decimal credito = Decimal::fromVariant(q.value(3));
        // Comparing this with credito decides which side of the settlement line holds the payment.
        const Decimal debito = Decimal::fromVariant(q.value(4));
        // What this settlement paid, on the item's own side: a debit item paid back shows
        // negative.
        const Decimal pago =
            (credito > debito ? Decimal::fromVariant(q.value(5)) : -Decimal::fromVariant(q.value(6))).round(0);
        const Decimal antes = Decimal::fromVariant(q.value(15));
        // Debits count as negative throughout. A salary of 2.000.000 with 500.000 paid before and
        // 800.000 now leaves 700.000. A debt of 300.000 with 100.000 paid back now has pago
        // -100.000 and leaves -200.000.
        const Decimal saldo = credito - debito - antes - pago;
        QStringList c(D_Cols);
        const QDate fecha = q.value(0).toDate();
        c[D_Fecha] = fecha.isValid() ? FormatDate(fecha) : QString();
        c[D_Desc] = q.value(1).toString();
        c[D_Obs] = q.value(2).toString();
        c[D_Credito] = Format(credito, QStringLiteral("#,###"));
        c[D_Debito] = Format(debito, QStringLiteral("#,###"));
        c[D_Pago] = Format(pago, QStringLiteral("#,###"));
        c[D_Saldo] = Format(saldo, QStringLiteral("#,##0"));
        c[D_Tipo] = q.value(7).toString();
        c[D_Lanz] = q.value(8).toString();
        for (int i = 0; i < 6; ++i) c[D_CodAsiento + i] = q.value(9 + i).toString();
        agregar(g, primera, c);
    }
    static const char* const titulos[] = {"FECHA", "DESCRIPCION", "OBSERVACION", "CREDITO", "DEBITO", "PAGO", "SALDO"};
    static const int anchos[D_Cols] = {1050, 2000, 7000, 1100, 1100, 1100, 1100, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < D_Cols; ++c) {
        // titulos has seven entries against fifteen columns; the test on c keeps the loop inside
        // it, and the columns that only carry values get an empty title.
        g->setTextMatrix(0, c, c < 7 ? QString::fromLatin1(titulos[c]) : QString());
        g->setColWidth(c, anchos[c]);
    }
    g->setColAlignment(D_Obs, 0);
    g->setVisible(true);
    // Keeps clicks on the history behind from loading another settlement; Command28_Click enables
    // it again.
    MSHFlexGrid4->setEnabled(false);
    Frame18->move(px(240), px(240));
    Frame18->setVisible(true);
    Frame18->raise();
}

void RRHH::Command28_Click()
{
    MSHFlexGrid4->setEnabled(true);
    Frame18->setVisible(false);
}

// Frame18 is a child of Frame16, so an open detail disappears along with the history.
void RRHH::Command25_Click()
{
    Frame16->setVisible(false);
}

// Builds both panels hidden and connects them. Command9, Command15 and Command24 are connected
// here but not created, so they must exist before this runs.
void RRHH::construirPagos()
{
    // The position given here is provisional: Command24_Click moves the frame before showing it.
    Frame16 = new Frame(this, "Frame16", 15480, 240, 15255, 9375, QStringLiteral(" DETALHES DE PAGOS "));
    Frame16->setVisible(false);
    MSHFlexGrid4 = new FlexGrid(Frame16, "MSHFlexGrid4", 120, 360, 15015, 7815);
    MSHFlexGrid4->setCols(H_Cols);
    Label62 = new Label(Frame16, "Label62", 9600, 8400, 1500, 255, QStringLiteral("TOTAL PAGO"));
    Text31 = readOnly(new TextBox(Frame16, "Text31", 11160, 8340, 1800, 315));
    Text31->setBackColor(vbInactiveTitleBar);
    Command25 = new CommandButton(Frame16, "Command25", 13200, 8280, 1800, 495, QStringLiteral("VOLVER"));

    Frame18 = new Frame(Frame16, "Frame18", 240, 240, 14655, 8895, QStringLiteral("DATOS DE LIQUIDACION"));
    Frame18->setVisible(false);
    MSHFlexGrid5 = new FlexGrid(Frame18, "MSHFlexGrid5", 120, 360, 14415, 7335);
    MSHFlexGrid5->setCols(D_Cols);
    Label63 = new Label(Frame18, "Label63", 120, 7920, 2800, 255, QStringLiteral("TOTAL PAGO EFECTIVO G$"));
    Label64 = new Label(Frame18, "Label64", 3000, 7860, 2000, 345, QStringLiteral("0"));
    Label64->setForeColor(vbRed);
    Label65 = new Label(Frame18, "Label65", 5200, 7920, 1200, 255, QStringLiteral("lanz_Caja"));
    Label65->setVisible(false);
    // Interval 0 keeps the timer idle until MSHFlexGrid4_Click sets it to 1.
    Timer4 = new Timer(Frame18, "Timer4", 0);
    Command26 = new CommandButton(Frame18, "Command26", 10800, 7800, 1800, 495, QStringLiteral("RE-IMPRIMIR"));
    Command28 = new CommandButton(Frame18, "Command28", 12720, 7800, 1800, 495, QStringLiteral("VOLVER"));

    Command9->Click = [this] { Command9_Click(); };
    Command24->Click = [this] { Command24_Click(); };
    Command25->Click = [this] { Command25_Click(); };
    Command26->Click = [this] { Command26_Click(); };
    Command28->Click = [this] { Command28_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    MSHFlexGrid4->Click = [this] { MSHFlexGrid4_Click(); };
    Timer4->OnTimer = [this] { Timer4_Timer(); };
}
