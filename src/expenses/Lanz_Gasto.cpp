#include "expenses/Lanz_Gasto.h"

Lanz_Gasto::Lanz_Gasto()
    : FormOf("Lanz_Gasto", QStringLiteral("MARVO - LANZAMIENTO DE GASTOS"), 20160, 10950),
      GastoPanel(this, QStringLiteral("Lanz_Gasto"))
{
}
