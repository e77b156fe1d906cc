// The list of movements behind a report line, bound to a detail grid: column 0 LANZ, 1 FECHA,
// 2 DESTINATARIO (the query's customer, replaced by the employee in column 3 and then by the
// supplier in column 4 when they are not empty), 3 VALOR (the amount in guaraníes, "#,###",
// right-aligned), 8 OBSERVACION; the other columns hidden. The amount is read from the
// query's own columns: the document amount when given and not 0, else the amount paid; a
// dollar amount is converted at the stored rate when above 0, else at the table rate of the
// movement's date, to the whole guaraní, the rule of the report figures; the list's total is
// the sum of the lines it shows.
#pragma once

#include "reports/Rates.h"

#include <QList>

namespace rt {
class FlexGrid;
}

namespace reports {

// Where the bound query holds what the conversion reads; valor -1 when the list counts the
// amount paid only.
struct MovementColumns {
    int valor = -1;
    int pago = 5;
    int moneda = 6;
    int cambio = 9;
    int fecha = 1;
};

// Rewrites DESTINATARIO and VALOR of every data row of a bound grid; returns the sum of the
// whole guaraní amounts written.
rt::Decimal convertMovements(rt::FlexGrid* g, const RateTable& rates, const MovementColumns& c);
// The widths (twips, one per column) and the titles of the list.
void movementTitles(rt::FlexGrid* g, const QList<int>& widths);

}  // namespace reports
