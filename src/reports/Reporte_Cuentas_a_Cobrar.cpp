/*
 * Lists the open sales per customer from DESDE to the configured cut-off day and prints that list.
 * CALCULAR fills the grid through runCalculation() and then records the criteria it really used.
 * IMPRIMIR takes its rows from the grid and its period from those criteria, so both must come from
 * the same successful run.
 */
#include "reports/Reporte_Cuentas_a_Cobrar.h"

#include "reports/Blocks.h"
#include "reports/ReportPrint.h"
#include "reports/SalesGrid.h"
#include "reports/ReportSettings.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using namespace reports;

namespace {

ReportLook pantalla()
{
    ReportLook l;
    l.name = "Reporte_Cuentas_a_Cobrar";
    l.caption = QStringLiteral("MARVO - REPORTE DE CUENTAS A COBRAR");
    l.width = 15315;
    l.height = 10950;
    l.backColor = 0x00C0E0FF;
    l.fixedSize = true;
    l.stripColor = 0x00C0E0FF;
    l.receivables = true;
    return l;
}

}  // namespace

Reporte_Cuentas_a_Cobrar::Reporte_Cuentas_a_Cobrar() : FormOf(pantalla()), BreakdownFrames(this)
{
}

void Reporte_Cuentas_a_Cobrar::Mostrar()
{
    abrir<Reporte_Cuentas_a_Cobrar>(puedeCuentasACobrar());
}

void Reporte_Cuentas_a_Cobrar::Command1_Click()
{
    const auto c = criteria();
    if (!c) return;
    FlexGrid* g = MSFlexGrid1;
    g->setVisible(false);
    salesTitles(g, 6);
    // Cleared before the work starts, so a failed run leaves nothing to print.
    calculado_ = false;

    // The receivables end on the cut-off day, whatever HASTA says.
    SalesQuery q;
    q.desde = c->desde;
    q.hasta = ajustes::corte();
    q.order = SalesQuery::ByCustomer;
    q.onlyOpen = true;
    // Capturing by reference is sound because runCalculation() runs the lambda before it returns.
    // It also shows the grid again, whether the work succeeds or fails.
    const bool ok = runCalculation([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        writeSales(g, salesBlock(conn, rates, q));
    });
    if (!ok) return;
    calculado_ = true;
    // The period printed is the one used.
    Criteria used = *c;
    // With the default cut-off, a HASTA in 2024 is recorded as 30 December 2017. Taking it from
    // q.hasta keeps the header equal to the queried period.
    used.hasta = q.hasta;
    used.hastaText = FormatDate(q.hasta);
    calculated(used);
}

void Reporte_Cuentas_a_Cobrar::Timer1_Timer()
{
    typeBreakdown(MSFlexGrid1, clickedRow());
}

void Reporte_Cuentas_a_Cobrar::Command2_Click()
{
    // What is printed is what the last CALCULAR found, under the period it used: DESDE to
    // the cut-off day.
    const auto& c = lastCriteria();
    if (!c || !calculado_) return;
    const QList<PrintColumn> cols = {{0, 20, 10},       {1, 35, 50},       {2, 90, 30},
                                     {3, 135, 20, true}, {4, 155, 20, true}, {5, 175, 20, true}};
    ReportPrint::job(this, [&](ReportPrint& r) {
        r.header(ReportPrint::standardHeader(QStringLiteral("CUENTAS A COBRAR"), *c));
        r.grid(MSFlexGrid1, cols);
        r.closing();
    });
}
