// The human-resources screen. The project lookup (tag "RRHH_Comision") writes the project
// of a commission entry into the account-entry panel.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

class RRHH : public rt::FormOf<RRHH> {
public:
    RRHH();

    rt::Frame* Frame9;    // "ADICIONAR ASIENTO" (off screen until an entry is added)
    rt::Frame* Frame19;   // project and customer of a commission
    rt::Label* Label68;   // "PROYECTO"
    rt::TextBox* Text32;  // project number
    rt::TextBox* Text33;  // project description
    rt::Label* Label69;   // "CLIENTE"
    rt::TextBox* Text35;  // customer code
    rt::TextBox* Text34;  // customer name

    void Text32_KeyPress(int& KeyAscii);

private:
    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("RRHH"));
};
