// Employee lookup: lists the enabled employees, searches them by part of the name, and
// returns the employee's code (and, to most callers, the name) to the screen named by
// the caller tag in Label2.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Funcionario : public lookup::Dialog<Buscar_Funcionario> {
public:
    static constexpr const char* kName = "Buscar_Funcionario";
    Buscar_Funcionario();

    rt::TextBox* Text1;  // search text, upper case
    rt::Label* Label2;            // caller tag (hidden)
    rt::Timer* Timer1;            // the deferred search

    void Form_Load() override;
    void Timer1_Timer();
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);

    // The caller tag of the pick.
    QString callerTag() const { return Label2->Caption(); }

private:
    void format();
};
