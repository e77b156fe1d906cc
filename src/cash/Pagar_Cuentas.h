// The payables screen: the supplier whose open debts are paid. Its supplier code Text1
// receives the pick of the supplier lookup (tag "Pagar_Cuentas"); every change of the
// code asks for a reload of the supplier through the one-shot Timer3.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

class Pagar_Cuentas : public rt::FormOf<Pagar_Cuentas> {
public:
    Pagar_Cuentas();

    rt::Frame* Frame1;  // " DATOS DEL PROVEEDOR "
    rt::Label* Label_Proveedor;  // "PROVEEDOR "
    rt::TextBox* Text1;  // supplier code
    rt::TextBox* Text7;  // supplier name
    rt::Label* Label_Ruc;        // "RUC ..........."
    rt::TextBox* Text2;  // tax number
    rt::Label* Label_Ciudad;     // "CIUDAD ....."
    rt::TextBox* Text9;  // city
    rt::Timer* Timer3;   // one-shot reload of the supplier

    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    // The reload: reads the supplier whose code Text1 holds into the supplier frame.
    void Timer3_Timer();
};
