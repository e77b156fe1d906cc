// Cost-centre lookup of the expense screens: finds a cost centre by the beginning of its
// description and writes its code into Text9 of the expense screen that opened it. It
// takes no caller tag: the opener hands itself over with ShowModalFor.
#pragma once

#include "lookup/Lookup.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QPointer>

class Buscar_Central_Costo : public lookup::Dialog<Buscar_Central_Costo> {
public:
    static constexpr const char* kName = "Buscar_Central_Costo";
    Buscar_Central_Costo();

    rt::MaskEdBox* Text1;  // search text (no mask), upper case
    rt::Timer* Timer2;            // the deferred search

    void Form_Load() override;
    void Timer2_Timer();
    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    void MSHFlexGrid1_Click();

    // The screen whose cost-centre field receives the pick; a screen that has been
    // unloaded meanwhile receives nothing.
    void setCaller(rt::Form* caller) { caller_ = caller; }
    rt::Form* caller() const { return caller_; }
    // Shows the dialog modally for `caller`.
    void ShowModalFor(rt::Form* caller);

    // The caller tag of the pick.
    QString callerTag() const { return caller_ ? caller_->objectName() : QString(); }

private:
    void search();
    void widths();
    QPointer<rt::Form> caller_;
};
