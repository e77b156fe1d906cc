// The lookup dialogs' picks that land in RRHH.
#include "hr/RRHH.h"
#include "lookup/Buscar_Proyectos.h"

namespace {
using lookup::Row;
const lookup::PickTarget kPicks[] = {
    {Buscar_Proyectos::kName, "RRHH_Comision",
     [](const Row& r) {
         RRHH* s = RRHH::get();
         s->Text35->setText(r[0]);
         s->Text34->setText(r[1]);
         s->Text32->setText(r[2]);
         s->Text33->setText(r[3]);
     }},
};
}  // namespace
