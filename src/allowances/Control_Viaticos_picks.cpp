// The lookup dialogs' picks that land in Control_Viaticos.
#include "allowances/Control_Viaticos.h"
#include "lookup/Buscar_Funcionario.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    // The code first: its change handler runs before the name is written.
    {Buscar_Funcionario::kName, "Control_Viatico",
     [](const Row& r) {
         Control_Viaticos::get()->Text18->setText(r[0]);
         Control_Viaticos::get()->Text16->setText(r[1]);
     }},
    {Buscar_Funcionario::kName, "Control_Viatico_Antecipo",
     [](const Row& r) {
         Control_Viaticos::get()->Text14->setText(r[0]);
         Control_Viaticos::get()->Text20->setText(r[1]);
     }},
};
}  // namespace
