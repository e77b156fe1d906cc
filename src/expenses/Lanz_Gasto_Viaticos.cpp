#include "expenses/Lanz_Gasto_Viaticos.h"

Lanz_Gasto_Viaticos::Lanz_Gasto_Viaticos()
    : FormOf("Lanz_Gasto_Viaticos", QStringLiteral("MARVO - LANZAMIENTO DE GASTOS"), 20160, 10950),
      GastoPanel(this, QStringLiteral("Lanz_Gasto_Viaticos"))
{
}
