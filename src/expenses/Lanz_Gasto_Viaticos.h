// The expense-entry screen of travel allowances: the general screen's entry panel, whose
// fields receive the picks of the lookups under the tag "Lanz_Gasto_Viaticos".
#pragma once

#include "expenses/GastoPanel.h"
#include "runtime/Form.h"

class Lanz_Gasto_Viaticos : public rt::FormOf<Lanz_Gasto_Viaticos>, public GastoPanel {
public:
    Lanz_Gasto_Viaticos();
};
