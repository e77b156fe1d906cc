// The travel-allowance screen. The employee lookup writes the allowance's responsible
// person (tag "Control_Viatico") and the receiver of an advance
// ("Control_Viatico_Antecipo") into it.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

class Control_Viaticos : public rt::FormOf<Control_Viaticos> {
public:
    Control_Viaticos();

    rt::Frame* Frame3;   // the detail panel (hidden until an allowance is shown)
    rt::Frame* Frame5;   // " DATOS DE VIATICO "
    rt::Label* Label22;  // "RESPONSABLE"
    rt::TextBox* Text18;  // responsible employee's code
    rt::TextBox* Text16;  // responsible employee's name

    rt::Frame* Frame11;  // " DATOS DE ANTICIPO "
    rt::Label* Label_Responsable;  // "RESPONSABLE"
    rt::TextBox* Text14;           // code of the employee who receives the advance
    rt::TextBox* Text20;           // that employee's name

    void Text18_KeyPress(int& KeyAscii);
    void Text14_KeyPress(int& KeyAscii);

private:
    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("Control_Viaticos"));
};
