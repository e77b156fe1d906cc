// The lookup dialogs' picks that land in Vehiculos_Vale_Combustibles.
#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Proyectos.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    // The code first: its change handler runs before the name is written.
    {Buscar_Funcionario::kName, "Vale_Combustibles",
     [](const Row& r) {
         Vehiculos_Vale_Combustibles::get()->Text13->setText(r[0]);
         Vehiculos_Vale_Combustibles::get()->Text14->setText(r[1]);
     }},
    {Buscar_Proyectos::kName, "Vale_Combustibles",
     [](const Row& r) { Buscar_Proyectos::writeProjectFields(Vehiculos_Vale_Combustibles::get(), r); }},
};
}  // namespace
