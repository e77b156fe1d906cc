/*
 * Turns a grid freshly bound to a movements query into a readable list: convertMovements rewrites
 * recipient and amount in place and returns their total, while movementTitles sets widths and
 * titles.
 */
#include "reports/MovementList.h"

#include "runtime/FlexGrid.h"
#include "runtime/Formats.h"

using namespace rt;

namespace reports {

Decimal convertMovements(FlexGrid* g, const RateTable& rates, const MovementColumns& c)
{
    Decimal total;
    for (int i = g->Rows() - 1; i >= 1; --i) {
        // Column 3 is read as a name here and overwritten with the amount below, so a second pass
        // over the same bound rows would take amounts for names.
        if (!g->TextMatrix(i, 3).isEmpty()) g->setTextMatrix(i, 2, g->TextMatrix(i, 3));
        if (!g->TextMatrix(i, 4).isEmpty()) g->setTextMatrix(i, 2, g->TextMatrix(i, 4));
        const Decimal valor = c.valor >= 0 ? Decimal::fromSql(g->TextMatrix(i, c.valor)).value_or(Decimal()) : Decimal();
        const Decimal pago = Decimal::fromSql(g->TextMatrix(i, c.pago)).value_or(Decimal());
        const Decimal amount = valor.isZero() ? pago : valor;
        const Decimal stored = Decimal::fromSql(g->TextMatrix(i, c.cambio)).value_or(Decimal());
        const QDate fecha = ParseDate(g->TextMatrix(i, c.fecha)).value_or(QDate());
        // Rounded per row before it is added, so the total matches the lines shown: 10.5 U$D at a
        // stored rate of 7301 is 76660.5, written and summed as 76661.
        const Decimal gs = rates.toGs(amount, g->TextMatrix(i, c.moneda), stored, fecha);
        g->setTextMatrix(i, 3, Format(gs, QStringLiteral("#,###")));
        total += gs;
    }
    return total;
}

void movementTitles(FlexGrid* g, const QList<int>& widths)
{
    for (int c = 0; c < widths.size(); ++c) g->setColWidth(c, widths[c]);
    g->setColAlignment(3, 1);
    g->setTextMatrix(0, 0, QStringLiteral("LANZ"));
    g->setTextMatrix(0, 1, QStringLiteral("FECHA"));
    g->setTextMatrix(0, 2, QStringLiteral("DESTINATARIO"));
    g->setTextMatrix(0, 3, QStringLiteral("VALOR"));
    g->setTextMatrix(0, 8, QStringLiteral("OBSERVACION"));
}

}  // namespace reports
