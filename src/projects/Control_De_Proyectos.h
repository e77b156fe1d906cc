// The furniture-project screen. The fields that receive lookup picks: the customer code
// of the header (customer lookup, tag "Control_De_Proyectos"), the customer code of the
// duplication frame ("Presupuesto_Duplicar"), the referring supplier
// ("Control_Proyectos_Indicador"), the supplier of a reservation
// ("Control_Proyectos_Reserva") and the designer (employee lookup, "Proyectista_Proyectos").
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

class Control_De_Proyectos : public rt::FormOf<Control_De_Proyectos> {
public:
    Control_De_Proyectos();

    rt::Frame* Frame5;  // the project panel (hidden until a project is shown)
    rt::Frame* Frame3;  // " DATOS DEL CLIENTE "
    rt::Label* Label_Cliente;  // "CLIENTE"
    rt::TextBox* Text27;       // customer code (picked)
    rt::TextBox* Text5;        // customer name
    rt::Label* Label_RT;       // "RT"
    rt::TextBox* Text45;       // referring supplier's code (picked)
    rt::TextBox* Text43;       // referring supplier's name
    rt::Label* Label_Proyec;   // "PROYEC."
    rt::TextBox* Text11;       // designer's employee code (picked)
    rt::TextBox* Text14;       // designer's name

    rt::Frame* Frame1;   // "  DATOS DEL PROYECTO "
    rt::Frame* Frame22;  // " RESERVAS "
    rt::Frame* Frame27;  // " DATOS DE RESERVA "
    rt::Label* Label_Proveedor;  // "PROVEEDOR"
    rt::TextBox* Text46;         // reservation supplier's code (picked)
    rt::TextBox* Text44;         // reservation supplier's name

    rt::Frame* Frame26;  // " DATOS DE DUPLICACION "
    rt::TextBox* Text41;  // customer code of the copy (picked)
    rt::TextBox* Text42;  // that customer's name

    void Text27_KeyPress(int& KeyAscii);
    // Esc in the customer name opens the customer dialog as "Comodato", whose pick writes
    // nothing back to this screen.
    void Text5_KeyPress(int& KeyAscii);
    void Text41_KeyPress(int& KeyAscii);
    void Text45_KeyPress(int& KeyAscii);
    void Text46_KeyPress(int& KeyAscii);
    void Text11_KeyPress(int& KeyAscii);
    // The name beside a picked code.
    void Text41_Change();
    void Text45_Change();
    void Text46_Change();

private:
    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("Control_De_Proyectos"));
};
