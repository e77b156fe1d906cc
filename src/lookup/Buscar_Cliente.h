// Customer lookup: finds a customer by part of the name or trade name, or by the exact
// code, and returns the customer code to the screen named by the caller tag in Label10.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Cliente : public rt::FormOf<Buscar_Cliente> {
public:
    Buscar_Cliente();

    rt::Frame* Frame1;
    rt::TextBox* Text2;  // search text, upper case
    rt::Label* Label1;
    rt::FlexGrid* MSHFlexGrid1;
    rt::CommandButton* Command6;  // VOLVER
    rt::Label* Label10;           // caller tag (hidden), design caption "Formulario"
    rt::Timer* Timer1;            // the deferred search; runs once right after the dialog appears

    void Form_Load() override;
    void Timer1_Timer();
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);
    void Command6_Click();
    void MSHFlexGrid1_KeyPress(int& KeyAscii);
    void MSHFlexGrid1_Click();

    // The pick of one grid row (Enter in the grid, a click): a data row with a code is
    // written to the targets of the tag in Label10; then the dialog closes.
    void pick(int row);

    // Caller tags and what a pick writes for each (column 0, the customer code).
    static std::span<const lookup::Target> targets();

    static constexpr int kRowLimit = 50;

private:
    void titles();
    // Enter with a plain number typed: the list of that exact customer code.
    void narrowToCode();
};
