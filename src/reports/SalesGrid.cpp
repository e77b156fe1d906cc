/*
 * Fills a report grid in two steps that share only the grid: salesTitles cuts it to a title row,
 * then writeSales grows it from its current row count, so the titles come first.
 */
#include "reports/SalesGrid.h"

#include "runtime/FlexGrid.h"
#include "runtime/Formats.h"

using namespace rt;

namespace reports {

namespace {
QString n0(const Decimal& d)
{
    return Format(d, QStringLiteral("#,##0"));
}
}  // namespace

// cols must be at least 6, since all six titles are written whatever its value.
void salesTitles(FlexGrid* g, int cols)
{
    g->Clear();
    g->setCols(cols);
    g->setRows(1);
    static const struct {
        const char* title;
        int width;
    } kCols[] = {{"COD", 800}, {"CLIENTE", 4000}, {"PROYECTO", 3000}, {"TOTAL", 1500}, {"COBRADOS", 1500}, {"RESTANTE", 1500}};
    for (int i = 0; i < 6; ++i) {
        g->setTextMatrix(0, i, QString::fromLatin1(kCols[i].title));
        g->setColWidth(i, kCols[i].width);
    }
}

int writeSales(FlexGrid* g, const SalesResult& s, int codeCol)
{
    int r = g->Rows();
    // Room for heading, projects, sums and A COBRAR: with r = 1 and 3 projects, 7 rows, the last
    // being the returned row 6.
    g->setRows(r + 1 + int(s.lines.size()) + 2);
    g->setTextMatrix(r, 1, QStringLiteral("REPORTE DE VENTAS"));
    // Bold goes to the current cell, so that is set first.
    g->setRow(r);
    g->setCol(1);
    g->setCellFontBold(true);
    for (const ProjectLine& p : s.lines) {
        ++r;
        g->setTextMatrix(r, 0, p.codCliente);
        g->setTextMatrix(r, 1, p.cliente);
        g->setTextMatrix(r, 2, p.proyecto);
        g->setTextMatrix(r, 3, n0(p.vendido));
        g->setTextMatrix(r, 4, n0(p.cobrado));
        // RESTANTE: what is still owed (a dollar project's dollars at the rate of its sale).
        g->setTextMatrix(r, 5, n0(p.restante));
        if (codeCol >= 0) g->setTextMatrix(r, codeCol, p.codProyecto);
    }
    ++r;
    g->setTextMatrix(r, 3, n0(s.vendido));
    g->setTextMatrix(r, 4, n0(s.cobrado));
    ++r;
    g->setTextMatrix(r, 3, QStringLiteral("A COBRAR"));
    // The sum of the RESTANTE lines.
    g->setTextMatrix(r, 4, n0(s.restante));
    return r;
}

}  // namespace reports
