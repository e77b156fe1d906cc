// The lookup dialogs' picks that land in Pagar_Cuentas.
#include "cash/Pagar_Cuentas.h"
#include "lookup/Buscar_Proveedores.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Proveedores::kName, "Pagar_Cuentas", [](const Row& r) { Pagar_Cuentas::get()->Text1->setText(r[0]); }},
};
}  // namespace
