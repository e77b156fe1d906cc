// The sales part of a report grid, as the general balance, the receivables and the cost per
// project show it: the titles COD, CLIENTE, PROYECTO, TOTAL, COBRADOS, RESTANTE; row 1
// "REPORTE DE VENTAS" (bold, column 1); one line per project (customer code, customer,
// project, sold, collected, the shown sold minus the shown collected); the sums line; the
// "A COBRAR" line (column 3, and in column 4 the unrounded sold minus collected). Figures
// "#,##0".
#pragma once

#include "reports/Blocks.h"

namespace rt {
class FlexGrid;
}

namespace reports {

// Empties the grid to its title row of `cols` columns and writes the six titles and widths.
void salesTitles(rt::FlexGrid* g, int cols);
// Appends the sales part below the title row; with codeCol >= 0 each project line also
// gets its project code there. Returns the row of the "A COBRAR" line.
int writeSales(rt::FlexGrid* g, const SalesResult& s, int codeCol = -1);

}  // namespace reports
