// The lookup dialogs' picks that land in Lanz_Gasto.
#include "expenses/GastoPanel_picks.h"
#include "expenses/Lanz_Gasto.h"

namespace {
const auto kPicks = gastoPickTargets<Lanz_Gasto>("Lanz_Gasto", "Lanz_Gasto_Compartilhado");
}  // namespace
