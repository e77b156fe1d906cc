// Employee lookup: lists the enabled employees, searches them by part of the name, and
// returns the employee's code (and, to most callers, the name) to the screen named by
// the caller tag in Label2.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Funcionario : public rt::FormOf<Buscar_Funcionario> {
public:
    Buscar_Funcionario();

    rt::Frame* Frame1;
    rt::TextBox* Text1;  // search text, upper case
    rt::Label* Label1;
    rt::FlexGrid* MSHFlexGrid1;
    rt::CommandButton* Command6;  // VOLVER
    rt::Label* Label2;            // caller tag (hidden)
    rt::Timer* Timer1;            // the deferred search

    void Form_Load() override;
    void Timer1_Timer();
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    void Command6_Click();
    void MSHFlexGrid1_KeyPress(int& KeyAscii);
    void MSHFlexGrid1_Click();

    // The pick of one grid row (Enter in the grid, a click): a data row with a code is
    // written to the targets of the tag in Label2; then the dialog closes.
    void pick(int row);

    // Caller tags and what a pick writes for each (column 0 the code, column 1 the name).
    static std::span<const lookup::Target> targets();

private:
    void format();
};
