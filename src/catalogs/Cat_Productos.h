// The product register. Its supplier code Text23 receives the pick of the supplier lookup
// (tag "Cat_Productos"); the name beside it is filled by the register's own look-up.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Form.h"

class Cat_Productos : public rt::FormOf<Cat_Productos> {
public:
    Cat_Productos();

    rt::Frame* Frame3;   // the record panel (hidden and disabled until a product is shown)
    rt::Frame* Frame1;   // the record's fields
    rt::Label* Label_Proveedor;  // "PROVEEDOR"
    rt::TextBox* Text23;  // supplier code
    rt::TextBox* Text22;  // supplier name

    void Text23_KeyPress(int& KeyAscii);
};
