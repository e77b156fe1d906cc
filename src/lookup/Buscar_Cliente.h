// Customer lookup: finds a customer by part of the name or trade name, or by the exact
// code, and returns the customer code to the screen named by the caller tag in Label10.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Cliente : public lookup::Dialog<Buscar_Cliente> {
public:
    static constexpr const char* kName = "Buscar_Cliente";
    Buscar_Cliente();

    rt::TextBox* Text2;  // search text, upper case
    rt::Label* Label10;           // caller tag (hidden), design caption "Formulario"
    rt::Timer* Timer1;            // the deferred search; runs once right after the dialog appears

    void Form_Load() override;
    void Timer1_Timer();
    void Text2_Change();
    void Text2_KeyPress(int& KeyAscii);

    static constexpr int kRowLimit = 50;

    // The caller tag of the pick.
    QString callerTag() const { return Label10->Caption(); }

private:
    void titles();
    // Enter with a plain number typed: the list of that exact customer code.
    void narrowToCode();
};
