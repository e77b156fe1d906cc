// The lookup dialogs' picks that land in Cat_Productos.
#include "catalogs/Cat_Productos.h"
#include "lookup/Buscar_Proveedores.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Proveedores::kName, "Cat_Productos", [](const Row& r) { Cat_Productos::get()->recibirProveedor(r[0]); }},
};
}  // namespace
