// Expense-type lookup of the expense screens: lists the types of the cost centre the
// caller passes in Label100, optionally narrowed by part of the description, and returns
// the type's code and description to the screen named by the caller tag in Label2.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Tipo_Gasto : public rt::FormOf<Buscar_Tipo_Gasto> {
public:
    Buscar_Tipo_Gasto();

    rt::Frame* Frame1;
    rt::TextBox* Text1;  // search text, upper case
    rt::Label* Label1;
    rt::FlexGrid* MSHFlexGrid1;
    rt::CommandButton* Command6;  // VOLVER
    rt::Label* Label2;            // caller tag (hidden)
    rt::Label* Label100;          // the caller's cost-centre code (hidden)
    rt::Timer* Timer1;            // the deferred search; runs once right after the dialog appears

    void Timer1_Timer();
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    void Command6_Click();
    void MSHFlexGrid1_KeyPress(int& KeyAscii);
    void MSHFlexGrid1_Click();

    // The pick of one grid row (Enter in the grid, a click): a data row with a code is
    // written to the targets of the tag in Label2, code first; then the dialog closes.
    void pick(int row);

    // Caller tags and what a pick writes for each (column 0 the code, column 1 the description).
    static std::span<const lookup::Target> targets();

private:
    void widths();
};
