// Product lookup of the purchase-order item line: finds a product by part of its name or
// by its code and returns the product code to the screen named by the tag in Label10.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Buscar_Produto : public lookup::Dialog<Buscar_Produto> {
public:
    static constexpr const char* kName = "Buscar_Produto";
    Buscar_Produto();

    rt::TextBox* Text1;  // search text, upper case
    rt::Frame* Frame2;   // "Busqueda por:"
    rt::OptionButton* Option3;  // "Codigo"
    rt::OptionButton* Option1;  // "Nombre"
    rt::Label* Label10;           // caller tag (hidden), design caption "Label3"
    rt::Timer* Timer1;            // one shot after the dialog appears: focus to the search text
    rt::Timer* Timer2;            // the deferred search

    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    void Option1_Click();
    void Option3_Click();
    void MSHFlexGrid1_Click();

    // Grid columns: 0 fixed, 1 code, 2 description, 3 group, 4 unit, 5 and 6 the two
    // sale prices.
    static constexpr int kCodeCol = 1;

    // The caller tag of the pick.
    QString callerTag() const { return Label10->Caption(); }

private:
    void format();
};
