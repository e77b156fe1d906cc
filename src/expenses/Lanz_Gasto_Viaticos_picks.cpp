// The lookup dialogs' picks that land in Lanz_Gasto_Viaticos.
#include "expenses/GastoPanel_picks.h"
#include "expenses/Lanz_Gasto_Viaticos.h"

namespace {
const auto kPicks = gastoPickTargets<Lanz_Gasto_Viaticos>("Lanz_Gasto_Viaticos", "Lanz_Gasto_Viaticos_Compartilhado");
}  // namespace
