// Supplier lookup: finds a supplier by any part of its code, name, trade name or product
// list and returns the supplier code to the screen named by the caller tag in Label2.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Proveedores : public rt::FormOf<Buscar_Proveedores> {
public:
    Buscar_Proveedores();

    rt::Frame* Frame1;
    rt::TextBox* Text2;  // search text, upper case
    rt::Label* Label1;
    rt::FlexGrid* MSHFlexGrid1;
    rt::CommandButton* Command6;  // VOLVER
    rt::Label* Label2;            // caller tag (hidden)
    rt::Timer* Timer1;            // one shot after the dialog appears: focus to the search text
    rt::Timer* Timer2;            // the deferred search

    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);
    void Command6_Click();
    void MSHFlexGrid1_KeyPress(int& KeyAscii);
    void MSHFlexGrid1_Click();

    // The pick of one grid row, as Enter in the grid and a click make it: a data row with
    // a code is written to the targets of the tag in Label2; then the dialog closes.
    void pick(int row);

    // Caller tags and what a pick writes for each (column 0, the supplier code).
    static std::span<const lookup::Target> targets();

private:
    void titles();
};
