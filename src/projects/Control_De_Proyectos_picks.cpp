// The lookup dialogs' picks that land in Control_De_Proyectos.
#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Proveedores.h"
#include "projects/Control_De_Proyectos.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Proveedores::kName, "Control_Proyectos_Reserva",
     [](const Row& r) { Control_De_Proyectos::get()->Text46->setText(r[0]); }},
    {Buscar_Proveedores::kName, "Control_Proyectos_Indicador",
     [](const Row& r) { Control_De_Proyectos::get()->Text45->setText(r[0]); }},
    {Buscar_Cliente::kName, "Control_De_Proyectos", [](const Row& r) { Control_De_Proyectos::get()->Text27->setText(r[0]); }},
    {Buscar_Cliente::kName, "Presupuesto_Duplicar", [](const Row& r) { Control_De_Proyectos::get()->Text41->setText(r[0]); }},
    // The code first: its change handler runs before the name is written.
    {Buscar_Funcionario::kName, "Proyectista_Proyectos",
     [](const Row& r) {
         Control_De_Proyectos::get()->Text11->setText(r[0]);
         Control_De_Proyectos::get()->Text14->setText(r[1]);
     }},
};
}  // namespace
