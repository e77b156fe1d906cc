/*
 * Drills down from the sales per project to the costs of one project and on to the purchase-order
 * items behind one cost document. Command1_Click fills the main grid and codes_, which maps grid
 * rows to project codes. Timer1_Timer looks up the clicked row there, lists that project's
 * movements in Frame6 and keeps the code in openProject_. Timer2_Timer combines openProject_ with
 * the clicked document number to fill Frame7. The items depend on the costs shown, so new or
 * closed costs clear them. Command2_Click prints the main grid, and only after a search that
 * succeeded.
 */
#include "reports/Informes_Proyectos_Costos.h"

#include "reports/Blocks.h"
#include "reports/MovementList.h"
#include "reports/ReportPrint.h"
#include "reports/SalesGrid.h"
#include "reports/ReportSettings.h"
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
    l.name = "Informes_Proyectos_Costos";
    l.caption = QStringLiteral("MARVO - INFORMES COSTO POR PROYECTOS");
    l.width = 15480;
    l.height = 10350;
    l.command1Caption = QStringLiteral("BUSCAR");
    // Column 6 carries the project code that Command1_Click copies into codes_; only columns 0 to
    // 5 go to the printer.
    l.gridCols = 7;
    return l;
}

QString n0(const Decimal& d)
{
    return Format(d, QStringLiteral("#,##0"));
}

}  // namespace

Informes_Proyectos_Costos::Informes_Proyectos_Costos() : FormOf(pantalla())
{
    Frame6 = detailFrame(this, "Frame6", QStringLiteral(" DETALHE DE BALANCE"), 12735, 8655, 0x8000000A);
    Label9 = detailLabel(Frame6, "Label9", 240, 360, 1215, 285, QStringLiteral("CLIENTE:"));
    Label8 = detailLabel(Frame6, "Label8", 1500, 360, 5295, 285);
    Label12 = detailLabel(Frame6, "Label12", 240, 720, 1215, 285, QStringLiteral("PROYECTO:"));
    Label11 = detailLabel(Frame6, "Label11", 1500, 720, 5295, 285);
    Label5 = detailLabel(Frame6, "Label5", 7680, 360, 735, 285, QStringLiteral("TOTAL"));
    Label3 = detailLabel(Frame6, "Label3", 8460, 360, 1935, 285, QString(), true);
    Label39 = detailLabel(Frame6, "Label39", 240, 8280, 6975, 285);
    Label42 = detailLabel(Frame6, "Label42", 7680, 8280, 735, 285, QStringLiteral("TOTAL"));
    Label41 = detailLabel(Frame6, "Label41", 8460, 8280, 1935, 285, QString(), true);
    Label10 = detailLabel(Frame6, "Label10", 7680, 720, 1215, 285, QStringLiteral("Label10"));
    Label10->setVisible(false);
    Command9 = volverButton(Frame6, "Command9", 10680, 240);
    MSHFlexGrid2 = grid(Frame6, "MSHFlexGrid2", 120, 1200, 12495, 6975, 6, 0x00FFC0C0);

    Frame7 = detailFrame(Frame6, "Frame7", QStringLiteral(" DETALHES AVANZADOS"), 10575, 7695, 0x80000003);
    Command5 = volverButton(Frame7, "Command5", 8520, 240);
    MSHFlexGrid1 = grid(Frame7, "MSHFlexGrid1", 120, 840, 10335, 6255, 6, 0x0080C0FF);
    // The order's sum shows in the frame itself, under its items.
    Label7 = detailLabel(Frame7, "Label7", 6180, 7200, 735, 285, QStringLiteral("TOTAL"));
    Label6 = detailLabel(Frame7, "Label6", 6960, 7200, 1935, 285, QString(), true);

    Command9->Click = [this] { Command9_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    MSHFlexGrid2->Click = [this] { MSHFlexGrid2_Click(); };
}

// The column order is a contract with Timer1_Timer and convertMovements, which read by position: 0
// Lanz, 1 Fecha, 2 to 4 the possible recipients, 5 Valor, 6 the currency, 8 OBS, 9 Valor_Pago, 10
// Cambio. monedaSql() must therefore yield exactly one column, and a column inserted here shifts
// the indexes set there.
QString Informes_Proyectos_Costos::costosSql()
{
    return QStringLiteral("SELECT Lanz, Fecha, Cliente, Funcionario, Proveedor, Valor, ") + monedaSql() +
           QStringLiteral(", Cod_Movimientos, OBS, COALESCE(Valor_Pago, 0), Cambio FROM Movimientos "
                          "WHERE Cod_proyecto = ? AND Serie IN ('G', 'RH_L') "
                          "ORDER BY Fecha, Cod_Movimientos");
}

void Informes_Proyectos_Costos::Mostrar()
{
    abrir<Informes_Proyectos_Costos>(puedeInformes());
}

void Informes_Proyectos_Costos::Command1_Click()
{
    const auto c = criteria();
    if (!c) return;
    FlexGrid* g = MSFlexGrid1;
    g->setVisible(false);
    salesTitles(g, 7);
    // The single blank entry stands for the title row; the range check in Timer1_Timer then turns
    // away clicks on data rows until a search has filled the codes.
    codes_.assign(1, QString());
    searched_ = false;

    SalesQuery q;
    q.desde = ajustes::inicioVentas();
    q.hasta = c->hasta;
    const bool ok = runCalculation([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        const SalesResult s = salesBlock(conn, rates, q);
        writeSales(g, s, 6);
        // Sized to the grid so that a row number indexes it directly; entry 0, the title row,
        // stays blank.
        codes_.assign(size_t(g->Rows()), QString());
        for (int r = 1; r < g->Rows(); ++r) codes_[size_t(r)] = g->TextMatrix(r, 6);
    });
    if (!ok) {
        // After a failed run rows may still stand in the grid; a blank code for each of them keeps
        // a click from opening costs, and searched_ stays false.
        codes_.assign(size_t(g->Rows()), QString());
        return;
    }
    searched_ = true;
    // The sales period used starts on the fixed first day of the sales figures.
    Criteria used = *c;
    used.desde = q.desde;
    used.desdeText = FormatDate(q.desde);
    calculated(used);
}

void Informes_Proyectos_Costos::Command9_Click()
{
    // The order items belong to the costs shown: they go with them.
    Frame6->setVisible(false);
    clearItems();
}

void Informes_Proyectos_Costos::Command5_Click()
{
    // Only hides: the items stay loaded and the costs underneath remain open.
    Frame7->setVisible(false);
}

void Informes_Proyectos_Costos::clearItems()
{
    Frame7->setVisible(false);
    MSHFlexGrid1->Clear();
    MSHFlexGrid1->setRows(2);
    Label6->setCaption(QString());
}

void Informes_Proyectos_Costos::Timer1_Timer()
{
    const int row = clickedRow();
    MSFlexGrid1->setRow(row);
    // Only a project line opens costs: the title, sums and "A COBRAR" lines and the line of
    // the movements of no project have no project code.
    if (row <= 0 || row >= int(codes_.size()) || codes_[size_t(row)].isEmpty()) return;
    const QString code = codes_[size_t(row)];

    FlexGrid* g = MSHFlexGrid2;
    g->setVisible(false);
    Decimal total;
    bool found = false;
    const bool ok = runRead([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        QSqlQuery r = db::exec(conn, costosSql(), {code});
        // Leaves only the lambda, before the bind: for a project with no costs found stays false,
        // and the method ends without touching the labels or openProject_.
        if (!r.next()) return;
        found = true;
        g->bind(r);
        // One rule in both currencies: the document amount, else the amount paid.
        MovementColumns c;
        // Together with the defaults moneda 6 and fecha 1 these match costosSql(); pago and cambio
        // leave their defaults 5 and 9 because Valor takes column 5 here.
        c.valor = 5;
        c.pago = 9;
        c.cambio = 10;
        total = convertMovements(g, rates, c);
    });
    g->setVisible(true);
    if (!ok || !found) return;

    // Set only after a successful read, since Timer2_Timer filters the order items by this code.
    openProject_ = code;
    Label10->setCaption(code);
    Label8->setCaption(MSFlexGrid1->TextMatrix(row, 1));
    Label11->setCaption(MSFlexGrid1->TextMatrix(row, 2));
    Label3->setCaption(Format(total, QStringLiteral("#,###")));
    // Eleven widths, one per column of costosSql(); 0 hides the columns that only feed the
    // conversion, such as Valor and Cambio.
    movementTitles(g, {900, 1100, 3200, 1100, 0, 0, 0, 0, 5750, 0, 0});
    // New costs: no items of a former document stay over them.
    clearItems();
    showAt(Frame6, 1440, 240);
}

void Informes_Proyectos_Costos::MSHFlexGrid2_Click()
{
    const int row = MSHFlexGrid2->MouseRow();
    if (row < 0) return;
    MSHFlexGrid2->setRow(row);
    // Row 0 is the title row: it can be selected but starts no read.
    if (row != 0) armTimer2(row);
}

void Informes_Proyectos_Costos::Timer2_Timer()
{
    const int row = clickedRow2();
    if (row <= 0 || row >= MSHFlexGrid2->Rows()) return;
    MSHFlexGrid2->setRow(row);
    bool okLanz = false;
    const qlonglong lanz = MSHFlexGrid2->TextMatrix(row, 0).toLongLong(&okLanz);
    const QString project = openProject_;

    FlexGrid* g = MSHFlexGrid1;
    Decimal sum;
    bool found = false;
    runRead([&] {
        // No document number (0) leads to no order.
        if (!okLanz || lanz <= 0 || project.isEmpty()) return;
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        // Should several orders carry this document number, the lowest key is taken: of 12 and 15,
        // order 12.
        const QVariant order = db::scalar(conn,
                                          QStringLiteral("SELECT Cod_Mov_Orden FROM orden_compra WHERE Lanz_Gasto = ? "
                                                         "ORDER BY Cod_Mov_Orden LIMIT 1"),
                                          {lanz});
        if (!order.isValid() || order.isNull()) return;
        QSqlQuery r = db::exec(conn,
                               QStringLiteral("SELECT Cod_Mov, Cod_Produto, Produto, Cantidad, Precio, Total, Proyecto "
                                              "FROM orden_compra_itens WHERE Cod_Orden = ? AND Cod_proyecto = ? "
                                              "ORDER BY Cod_Mov DESC"),
                               {order, project});
        if (!r.next()) return;
        found = true;
        g->bind(r);
        for (int i = 1; i < g->Rows(); ++i) {
            // Both figures are parsed before their cells are overwritten, and the sum adds the
            // parsed total, not the formatted text.
            const Decimal precio = Decimal::fromSql(g->TextMatrix(i, 4)).value_or(Decimal());
            const Decimal total = Decimal::fromSql(g->TextMatrix(i, 5)).value_or(Decimal());
            g->setTextMatrix(i, 4, Format(precio, QStringLiteral("#,###")));
            g->setTextMatrix(i, 5, Format(total, QStringLiteral("#,###")));
            sum += total;
        }
    });
    // A document without an order, or an order without items of the project, shows nothing:
    // no items of another document stay in view.
    if (!found) {
        clearItems();
        return;
    }
    Label6->setCaption(n0(sum));
    // The zero widths hide COD VALE and PROYECTO, at the two ends of the seven selected columns.
    const int widths[] = {0, 700, 4500, 800, 1450, 1450, 0};
    const char* titles[] = {"COD VALE", "COD", "PRODUCTO", "CANT", "PRECIO", "TOTAL", "PROYECTO"};
    for (int c = 0; c < 7; ++c) {
        g->setColWidth(c, widths[c]);
        g->setTextMatrix(0, c, QString::fromLatin1(titles[c]));
    }
    g->setVisible(true);
    showAt(Frame7, 480, 960);
}

void Informes_Proyectos_Costos::Command2_Click()
{
    // What is printed is what the last BUSCAR found, under the period it used.
    const auto& c = lastCriteria();
    if (!c || !searched_) return;
    // Each entry is grid column, print column, characters kept and the figure flag: {3, 135, 20,
    // true} puts grid column 3 at print column 135, and a figure longer than 20 characters may run
    // on towards 155, where the next column starts.
    const QList<PrintColumn> cols = {{0, 20, 10},       {1, 35, 50},       {2, 95, 30},
                                     {3, 135, 20, true}, {4, 155, 20, true}, {5, 175, 20, true}};
    ReportPrint::job(this, [&](ReportPrint& r) {
        r.header(ReportPrint::standardHeader(QStringLiteral("COSTO POR PROYECTO"), *c));
        r.grid(MSFlexGrid1, cols);
        r.closing();
    });
}
