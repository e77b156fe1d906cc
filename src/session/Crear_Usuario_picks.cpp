// The lookup dialogs' picks that land in Crear_Usuario.
#include "lookup/Buscar_Funcionario.h"
#include "session/Crear_Usuario.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Funcionario::kName, "Crear_Usuario", [](const Row& r) { Crear_Usuario::get()->Text2->setText(r[0]); }},
};
}  // namespace
