// Supplier lookup: finds a supplier by any part of its code, name, trade name or product
// list and returns the supplier code to the screen named by the caller tag in Label2.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Proveedores : public lookup::Dialog<Buscar_Proveedores> {
public:
    static constexpr const char* kName = "Buscar_Proveedores";
    Buscar_Proveedores();

    rt::TextBox* Text2;  // search text, upper case
    rt::Label* Label2;            // caller tag (hidden)
    rt::Timer* Timer1;            // one shot after the dialog appears: focus to the search text
    rt::Timer* Timer2;            // the deferred search

    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);

    // The caller tag of the pick.
    QString callerTag() const { return Label2->Caption(); }

private:
    void titles();
};
