// The fuel-voucher screen. The employee lookup writes the driver (tag
// "Vale_Combustibles"), whose code change looks the name up; the project lookup writes
// the project the fuel is charged to.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

class Vehiculos_Vale_Combustibles : public rt::FormOf<Vehiculos_Vale_Combustibles> {
public:
    Vehiculos_Vale_Combustibles();

    rt::Frame* Frame3;  // the voucher panel (hidden until a voucher is shown)
    rt::Frame* Frame1;
    rt::Frame* Frame5;  // " DATOS DE VALE COMBUSTIBLE "
    rt::Label* Label_Motorista;  // "MOTORISTA"
    rt::TextBox* Text13;         // driver's employee code
    rt::TextBox* Text14;         // driver's name
    rt::Frame* Frame7;           // project and customer, for cost centre "2"
    rt::Label* Label_Proyecto;   // "PROYECTO"
    rt::TextBox* Text23;         // project number
    rt::TextBox* Text22;         // project description
    rt::Label* Label_Cliente;    // "CLIENTE"
    rt::TextBox* Text24;         // customer code
    rt::TextBox* Text25;         // customer name

    void Text13_KeyPress(int& KeyAscii);
    void Text23_KeyPress(int& KeyAscii);
    // The driver's name for the code in Text13 (empty when there is no such employee).
    void Text13_Change();

private:
    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("Vehiculos_Vale_Combustibles"));
};
