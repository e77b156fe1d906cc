// The lookup dialogs' picks that land in Cobrar_Cuentas.
#include "cash/Cobrar_Cuentas.h"
#include "lookup/Buscar_Cliente.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Cliente::kName, "Cobrar_Cuentas", [](const Row& r) { Cobrar_Cuentas::get()->Text1->setText(r[0]); }},
};
}  // namespace
