// The lookup dialogs' picks that land in Control_Orden_Compra (tag "Orden_Compra", also
// when another screen wrote it).
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "purchasing/Control_Orden_Compra.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Proveedores::kName, "Orden_Compra", [](const Row& r) { Control_Orden_Compra::get()->Text9->setText(r[0]); }},
    {Buscar_Produto::kName, "Orden_Compra",
     [](const Row& r) { Control_Orden_Compra::get()->Text6->setText(r[Buscar_Produto::kCodeCol]); }},
    // The code first: its change handler runs before the name is written.
    {Buscar_Funcionario::kName, "Orden_Compra",
     [](const Row& r) {
         Control_Orden_Compra::get()->Text18->setText(r[0]);
         Control_Orden_Compra::get()->Text16->setText(r[1]);
     }},
    {Buscar_Proyectos::kName, "Orden_Compra",
     [](const Row& r) { Buscar_Proyectos::writeProjectFields(Control_Orden_Compra::get(), r); }},
};
}  // namespace
