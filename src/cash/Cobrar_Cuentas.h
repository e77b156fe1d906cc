// The receivables screen: the customer whose open debts are collected. Its customer code
// Text1 receives the pick of the customer lookup (tag "Cobrar_Cuentas"); every change of
// the code asks for a reload of the customer through the one-shot Timer3.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

class Cobrar_Cuentas : public rt::FormOf<Cobrar_Cuentas> {
public:
    Cobrar_Cuentas();

    rt::Frame* Frame1;  // " DATOS DEL CLIENTE "
    rt::Label* Label_Cliente;  // "CLIENTE ....."
    rt::TextBox* Text1;  // customer code
    rt::TextBox* Text7;  // customer name
    rt::Label* Label_Ruc;      // "RUC ..........."
    rt::TextBox* Text2;  // tax number
    rt::Label* Label_Ciudad;   // "CIUDAD ....."
    rt::TextBox* Text9;  // city
    rt::Timer* Timer3;   // one-shot reload of the customer

    // 1 after a change of the customer code: the reload falls back to the dollar list
    // for a customer without guaraní debts.
    int Carga_Por_Cliente = 0;

    void Text1_Change();
    void Text1_KeyPress(int& KeyAscii);
    // The reload: reads the customer whose code Text1 holds into the customer frame.
    void Timer3_Timer();
};
