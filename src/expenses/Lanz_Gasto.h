// The expense-entry screen. Its entry panel (GastoPanel) receives the picks of the
// supplier, cost-centre, expense-type and project lookups under the tag "Lanz_Gasto".
#pragma once

#include "expenses/GastoPanel.h"
#include "runtime/Form.h"

class Lanz_Gasto : public rt::FormOf<Lanz_Gasto>, public GastoPanel {
public:
    Lanz_Gasto();
};
