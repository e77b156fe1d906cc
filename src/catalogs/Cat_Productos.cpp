#include "catalogs/Cat_Productos.h"

#include "lookup/Buscar_Proveedores.h"
#include "lookup/Lookup.h"

using namespace rt;

Cat_Productos::Cat_Productos()
    : FormOf("Cat_Productos", QStringLiteral("MARVO  -  CATASTRO DE PRODUCTOS"), 20160, 10950)
{
    Frame3 = new Frame(this, "Frame3", 120, 120, 11775, 8175);
    Frame3->setVisible(false);
    Frame3->setEnabled(false);
    Frame1 = new Frame(Frame3, "Frame1", 120, 120, 11535, 6615);
    Frame1->setEnabled(false);
    Label_Proveedor = new Label(Frame1, "Label_Proveedor", 240, 5790, 1455, 255, QStringLiteral("PROVEEDOR"));
    Text23 = new TextBox(Frame1, "Text23", 1800, 5760, 975, 285);
    Text22 = new TextBox(Frame1, "Text22", 2880, 5760, 8415, 285);

    Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
}

void Cat_Productos::Text23_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Cat_Productos"));
}
