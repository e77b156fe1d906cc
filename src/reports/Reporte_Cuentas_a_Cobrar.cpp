#include "reports/Reporte_Cuentas_a_Cobrar.h"

#include "reports/Blocks.h"
#include "reports/ReportPrint.h"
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

QString n0(const Decimal& d)
{
    return Format(d, QStringLiteral("#,##0"));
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
    g->Clear();
    g->setCols(6);
    g->setRows(1);
    static const struct {
        const char* title;
        int width;
    } kCols[] = {{"COD", 800}, {"CLIENTE", 4000}, {"PROYECTO", 3000}, {"TOTAL", 1500}, {"COBRADOS", 1500}, {"RESTANTE", 1500}};
    for (int i = 0; i < 6; ++i) {
        g->setTextMatrix(0, i, QString::fromLatin1(kCols[i].title));
        g->setColWidth(i, kCols[i].width);
    }

    // The receivables end on the cut-off day, whatever HASTA says.
    SalesQuery q;
    q.desde = c->desde;
    q.hasta = ajustes::corte();
    q.order = SalesQuery::ByCustomer;
    q.onlyOpen = true;
    const bool ok = runCalculation([&] {
        QSqlDatabase conn = Comandos_Consultas::MYCONEX();
        const RateTable rates = RateTable::load(conn);
        const SalesResult s = salesBlock(conn, rates, q);
        g->setRows(2 + int(s.lines.size()) + 2);
        g->setTextMatrix(1, 1, QStringLiteral("REPORTE DE VENTAS"));
        g->setRow(1);
        g->setCol(1);
        g->setCellFontBold(true);
        int r = 1;
        for (const ProjectLine& p : s.lines) {
            ++r;
            g->setTextMatrix(r, 0, p.codCliente);
            g->setTextMatrix(r, 1, p.cliente);
            g->setTextMatrix(r, 2, p.proyecto);
            g->setTextMatrix(r, 3, n0(p.vendido));
            g->setTextMatrix(r, 4, n0(p.cobrado));
            // RESTANTE: the shown TOTAL minus the shown COBRADOS.
            g->setTextMatrix(r, 5, n0(p.vendido.round(0) - p.cobrado.round(0)));
        }
        ++r;
        g->setTextMatrix(r, 3, n0(s.vendido));
        g->setTextMatrix(r, 4, n0(s.cobrado));
        ++r;
        g->setTextMatrix(r, 3, QStringLiteral("A COBRAR"));
        g->setTextMatrix(r, 4, n0(s.vendido - s.cobrado));
    });
    if (!ok) return;
    // The period printed is the one used.
    Criteria used = *c;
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
    if (!c) return;
    const QList<PrintColumn> cols = {{0, 20, 10}, {1, 35, 50}, {2, 90, 30}, {3, 135, 20}, {4, 155, 20}, {5, 175, 20}};
    ReportPrint::job(this, [&](ReportPrint& r) {
        r.header(ReportPrint::standardHeader(QStringLiteral("CUENTAS A COBRAR"), *c));
        r.grid(MSFlexGrid1, cols);
        r.closing();
    });
}
