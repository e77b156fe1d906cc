// The entry panel that the general expense screen and its travel-allowance copy share:
// the same controls with the same names and the same field reactions, each screen
// working on its own controls. Each screen derives from its form and from this panel.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"

namespace rt {
class Form;
}

class GastoPanel {
public:
    // `tag` names the screen to the lookup dialogs ("Lanz_Gasto", "Lanz_Gasto_Viaticos").
    GastoPanel(rt::Form* form, const QString& tag);
    virtual ~GastoPanel() = default;

    // Entry panel (hidden and disabled until a new expense is started).
    rt::Frame* Frame3;
    rt::Label* Label4;   // "PROVEEDOR"
    rt::TextBox* Text5;  // supplier code
    rt::Label* Label13;  // "CENTRAL COSTO"
    rt::TextBox* Text9;  // cost-centre code, hidden under the cost-centre list
    rt::Label* Label8;   // "TIPO GASTO"
    rt::TextBox* Text11;  // expense-type code
    rt::TextBox* Text7;   // expense-type description
    rt::Label* Label10;   // "VEHICULO"
    rt::ComboBox* Combo4;  // vehicle description
    rt::Label* Label7;     // "OBS"
    rt::TextArea* Text18;  // observation
    rt::Frame* Frame14;    // kilometrage, beside the vehicle list
    rt::Label* Label27;    // "KILOMETRAGE"
    rt::TextBox* Text15;   // kilometrage
    rt::Label* Label25;    // "PROYECTO"
    rt::TextBox* Text23;   // project number
    rt::TextBox* Text22;   // project description
    rt::Label* Label26;    // "CLIENTE"
    rt::TextBox* Text24;   // customer code
    rt::TextBox* Text25;   // customer name

    // Shared-expense panel: the projects among which one expense is divided.
    rt::Frame* Frame15;
    rt::FlexGrid* MSHFlexGrid4;  // customer code, "CLIENTE", project number, "PROYECTOS", factory cost
    rt::CommandButton* Command14;  // adds a project

    // Esc in the code fields opens the matching lookup dialog for this screen.
    void Text5_KeyPress(int& KeyAscii);
    void Text9_KeyPress(int& KeyAscii);
    void Text11_KeyPress(int& KeyAscii);
    void Text23_KeyPress(int& KeyAscii);
    // Shows the vehicle row (and the kilometrage beside it) for the cost centre and
    // expense type in Text9 and Text11.
    void Text11_Change();
    void Command14_Click();

    const QString& tag() const { return tag_; }

private:
    rt::Form* form_;
    QString tag_;
    rt::KeyFilters keys_;
};
