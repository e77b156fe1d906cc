// The purchase-order screen. Every lookup pick made under the tag "Orden_Compra" lands
// here, whichever screen opened the dialog: the supplier of the order header, the person
// responsible, the product of the item line being entered and its project.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

class Control_Orden_Compra : public rt::FormOf<Control_Orden_Compra> {
public:
    Control_Orden_Compra();

    rt::Frame* Frame3;  // the order panel (hidden until an order is opened)
    rt::Frame* Frame1;  // header block
    rt::Frame* Frame5;  // " DATOS DE ORDEN "
    rt::Label* Label13;   // "PROVEEDOR"
    rt::TextBox* Text9;   // supplier code
    rt::TextBox* Text1;   // supplier name
    rt::Label* Label18;   // "TELEF."
    rt::TextBox* Text8;   // supplier telephone
    rt::Label* Label22;   // "RESPONSABLE"
    rt::TextBox* Text18;  // responsible employee's code
    rt::TextBox* Text16;  // responsible employee's name

    rt::Frame* Frame8;  // "ADICIONAR PRODUCTO": the item line
    rt::Label* Label_Producto;   // "PRODUCTO"
    rt::TextBox* Text6;          // product code
    rt::TextBox* Text5;          // product name
    rt::Label* Label_UltPrecio;  // "ULT. PRECIO"
    rt::TextBox* Text2;          // last purchase price, or "SIN REGISTRO"
    rt::Label* Label_Proveedor;  // "PROVEEDOR"
    rt::TextBox* Text21;         // supplier code of that price
    rt::TextBox* Text12;         // supplier name of that price
    rt::Label* Label_Proyecto;   // "PROYECTO"
    rt::TextBox* Text23;         // project number
    rt::TextBox* Text22;         // project description
    rt::Label* Label_Cliente;    // "CLIENTE"
    rt::TextBox* Text24;         // customer code of the project
    rt::TextBox* Text25;         // customer name

    void Text9_KeyPress(int& KeyAscii);
    void Text18_KeyPress(int& KeyAscii);
    void Text6_KeyPress(int& KeyAscii);
    void Text23_KeyPress(int& KeyAscii);
    // Supplier name and telephone for the code in Text9.
    void Text9_Change();
    // Last purchase price and its supplier for the product in Text6.
    void Text6_Change();

private:
    rt::KeyFilters keys_ = rt::KeyFilters::of(QStringLiteral("Control_Orden_Compra"));
};
