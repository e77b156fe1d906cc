#include "allowances/Control_Viaticos.h"

#include "lookup/Buscar_Funcionario.h"
#include "lookup/Lookup.h"

using namespace rt;

Control_Viaticos::Control_Viaticos()
    : FormOf("Control_Viaticos", QStringLiteral("MARVO - CONTROL DE VIATICOS "), 17430, 10950)
{
    Frame3 = new Frame(this, "Frame3", 120, 120, 17055, 9495);
    Frame3->setVisible(false);
    Frame5 = new Frame(Frame3, "Frame5", 3120, 360, 10095, 3015, QStringLiteral(" DATOS DE VIATICO "));
    Label22 = new Label(Frame5, "Label22", 240, 1470, 1335, 255, QStringLiteral("RESPONSABLE"));
    Text18 = new TextBox(Frame5, "Text18", 1680, 1440, 855, 285);
    Text18->setLocked(true);
    Text16 = readOnly(new TextBox(Frame5, "Text16", 2640, 1440, 7215, 285));

    Frame11 = new Frame(Frame3, "Frame11", 3960, 3960, 8175, 2895, QStringLiteral(" DATOS DE ANTICIPO "));
    Frame11->setFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    Frame11->setVisible(false);
    Label_Responsable = new Label(Frame11, "Label_Responsable", 240, 510, 1335, 255, QStringLiteral("RESPONSABLE"));
    Text14 = new TextBox(Frame11, "Text14", 1680, 480, 855, 285);
    Text14->setLocked(true);
    Text20 = readOnly(new TextBox(Frame11, "Text20", 2640, 480, 5295, 285));

    Text18->KeyPress = [this](int& k) { Text18_KeyPress(k); };
    Text14->KeyPress = [this](int& k) { Text14_KeyPress(k); };
}

void Control_Viaticos::Text18_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Control_Viatico"));
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
}

void Control_Viaticos::Text14_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Control_Viatico_Antecipo"));
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
}
