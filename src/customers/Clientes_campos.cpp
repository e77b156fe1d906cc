// The customer register's fields as the user types: the Enter chain, upper case, the key
// filters, the focus colours, the tax-number lookup, the birth-date check, the branch
// field and the search box.
#include "customers/Clientes.h"

#include "catalogs/RucSet.h"
#include "lookup/Lookup.h"
#include "runtime/Fields.h"

using namespace rt;

void Clientes::conectarCampos()
{
    // Enter moves along the chain; the tax number, the branch and the birth date do more.
    const std::pair<Events*, QWidget*> cadena[] = {
        {Text2, Text10},   {Text10, Text1},   {Text1, Text34},   {Text34, Text11},  {Text11, Text5},
        {Text5, Text6},    {Text6, Text12},   {Text12, Text28},  {Text28, Text13},  {Text13, Text14},
        {Text14, Text3},   {Text3, Text29},   {Text4, Text7},    {Text7, Text23},   {Text23, Text24},
        {Text24, Text27},  {Text27, Text400}, {Text400, Text401}, {Text401, Text402}, {Text402, Text403},
        {Text403, Text15},
    };
    for (const auto& [campo, siguiente] : cadena) {
        QWidget* next = siguiente;
        campo->KeyPress = [next](int& k) { enterMovesOn(k, next); };
    }
    // The two boxes of several lines move on without taking a line break.
    Text29->KeyPress = [this](int& k) { enterDiscarded(k, Text9); };
    Text15->KeyPress = [this](int& k) { enterDiscarded(k, Command8); };
    Text8->KeyPress = [this](int& k) { Text8_KeyPress(k); };
    Text9->KeyPress = [this](int& k) { Text9_KeyPress(k); };
    Text9->KeyDown = [this](int& k, int shift) { Text9_KeyDown(k, shift); };
    MaskEdBox1->KeyPress = [this](int& k) { MaskEdBox1_KeyPress(k); };
    Text16->Change = [this] { Text16_Change(); };
    Text16->KeyPress = [this](int& k) { Text16_KeyPress(k); };

    upperCase({Text2, Text10, Text34, Text11, Text5, Text6, Text12, Text28, Text13, Text14, Text3, Text4, Text7,
               Text23, Text24, Text27, Text400, Text401, Text402, Text403});
    Text29->UpperCase = true;
    Text15->UpperCase = true;

    focusColours({Text8, Text2, Text10, Text1, Text34, Text11, Text5, Text6, Text12, Text28, Text14, Text3, Text29,
                  Text9, MaskEdBox1, Text4, Text7, Text23, Text24, Text27, Text400, Text401, Text402, Text403,
                  Text15});
    // The neighbourhood only turns white when it is left.
    Text13->LostFocus = [this] {
        QPalette p = Text13->palette();
        p.setColor(QPalette::Base, vbColor(vbWhite));
        Text13->setPalette(p);
    };
}

int Clientes::SOLONUMERO(int KeyAscii) const
{
    return KeyFilters::of(QStringLiteral("Clientes")).SOLONUMERO(KeyAscii);
}

int Clientes::NAO_DIJITAR(int KeyAscii) const
{
    return KeyFilters::of(QStringLiteral("Clientes")).NAO_DIJITAR(KeyAscii);
}

void Clientes::Text8_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        if (!Text8->Text().isEmpty()) {
            if (const auto r = catalogs::buscarRuc(Text8->Text())) {
                Text26->setText(r->digito);
                Text2->setText(r->nombre);
            }
        }
        Text2->SetFocus();
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

void Clientes::MaskEdBox1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn && dateCheck(MaskEdBox1)) focusIfPossible(Text4);
    KeyAscii = SOLONUMERO(KeyAscii);
}

void Clientes::Text9_KeyPress(int& KeyAscii)
{
    enterMovesOn(KeyAscii, MaskEdBox1);
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void Clientes::Text9_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    blockDelete(KeyCode);
}

void Clientes::Text16_Change()
{
    Modo_Busqueda = 0;
    lookup::armSearch(Timer2);
}

void Clientes::Text16_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    Modo_Busqueda = 1;
    lookup::armSearch(Timer2);
}
