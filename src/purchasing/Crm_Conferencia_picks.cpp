// The lookup dialogs' picks that land in Crm_Conferencia (its own tag "Crm_Conferencia":
// a pick answers the screen that opened the dialog).
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "purchasing/Crm_Conferencia.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Proveedores::kName, "Crm_Conferencia", [](const Row& r) { Crm_Conferencia::get()->Text9->setText(r[0]); }},
    {Buscar_Produto::kName, "Crm_Conferencia",
     [](const Row& r) { Crm_Conferencia::get()->Text6->setText(r[Buscar_Produto::kCodeCol]); }},
    {Buscar_Funcionario::kName, "Crm_Conferencia",
     [](const Row& r) {
         Crm_Conferencia::get()->Text18->setText(r[0]);
         Crm_Conferencia::get()->Text16->setText(r[1]);
     }},
    {Buscar_Proyectos::kName, "Crm_Conferencia",
     [](const Row& r) { Buscar_Proyectos::writeProjectFields(Crm_Conferencia::get(), r); }},
};
}  // namespace
