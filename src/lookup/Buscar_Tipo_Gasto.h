// Expense-type lookup of the expense screens: lists the types of the cost centre the
// caller passes in Label100, optionally narrowed by part of the description, and returns
// the type's code and description to the screen named by the caller tag in Label2.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Tipo_Gasto : public lookup::Dialog<Buscar_Tipo_Gasto> {
public:
    static constexpr const char* kName = "Buscar_Tipo_Gasto";
    Buscar_Tipo_Gasto();

    rt::TextBox* Text1;  // search text, upper case
    rt::Label* Label2;            // caller tag (hidden)
    rt::Label* Label100;          // the caller's cost-centre code (hidden)
    rt::Timer* Timer1;            // the deferred search; runs once right after the dialog appears

    void Timer1_Timer();
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);

    // The caller tag of the pick.
    QString callerTag() const { return Label2->Caption(); }

private:
    void widths();
};
