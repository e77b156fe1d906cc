// Maintenance: copies into every settlement line of the payroll that still has no box
// name the observation of the item it settled, keeping its own former text as the box
// name. Only a "TODOS" user may run it; it asks first and says how many lines changed.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Form.h"

class Ajuste_Lanzamiento_Rrhh : public rt::FormOf<Ajuste_Lanzamiento_Rrhh> {
public:
    Ajuste_Lanzamiento_Rrhh();

    rt::CommandButton* Command1;  // CORRIGE RRHH

    void Command1_Click();
};
