// Cost-centre lookup of the expense screens: finds a cost centre by the beginning of its
// description and writes its code into Text9 of the expense screen that opened it. It
// takes no caller tag: the opener hands itself over with ShowModalFor.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QPointer>

class Buscar_Central_Costo : public rt::FormOf<Buscar_Central_Costo> {
public:
    Buscar_Central_Costo();

    rt::Frame* Frame1;
    rt::MaskEdBox* Text1;  // search text (no mask), upper case
    rt::Label* Label1;
    rt::FlexGrid* MSHFlexGrid1;  // one fixed column
    rt::CommandButton* Command6;  // VOLVER
    rt::Timer* Timer2;            // the deferred search

    void Form_Load() override;
    void Timer2_Timer();
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    void Command6_Click();
    void MSHFlexGrid1_KeyPress(int& KeyAscii);
    void MSHFlexGrid1_Click();

    // The screen whose cost-centre field receives the pick; a screen that has been
    // unloaded meanwhile receives nothing.
    void setCaller(rt::Form* caller) { caller_ = caller; }
    rt::Form* caller() const { return caller_; }
    // Shows the dialog modally for `caller`.
    void ShowModalFor(rt::Form* caller);

    // Writes the code of a data row into the caller's cost-centre field (nothing for the
    // title row or a row without code). Returns true when it wrote.
    bool pick(int row);

    // Opening screens (by their name) and the field each receives the code in.
    static std::span<const lookup::Target> targets();

private:
    void search();
    void widths();
    QPointer<rt::Form> caller_;
};
