// The cost centres and, for each, its expense types: a centre is added or deleted (with its
// types), a type added, changed or deleted. Codes that other screens use by number, and
// codes still named elsewhere (the ledger, fuel vouchers, HR entry types), are never deleted. Only for users of scope "TODOS".
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Cat_Cental_Costo : public rt::FormOf<Cat_Cental_Costo> {
public:
    Cat_Cental_Costo();
    void Form_Load() override;

    rt::Frame* Frame1;  // main panel
    rt::Label* Label3;
    rt::ComboBox* Combo1;  // centres by description
    rt::TextBox* Text2;    // code of the centre shown
    rt::CommandButton* Command9;   // new centre
    rt::CommandButton* Command10;  // delete the centre
    rt::Label* Label4;
    rt::FlexGrid* MSHFlexGrid1;    // types of the centre
    rt::CommandButton* Command5;   // new type
    rt::CommandButton* Command8;   // change the type
    rt::CommandButton* Command4;   // delete the type
    rt::CommandButton* Command7;   // SALIR
    // new centre panel
    rt::Frame* Frame2;
    rt::Label* Label1;
    rt::TextBox* Text1;
    rt::CommandButton* Command6;  // OK
    rt::CommandButton* Command1;  // CANCELAR
    // type panel
    rt::Frame* Frame3;
    rt::Label* Label5;
    rt::Label* Label6;  // the type's code, or "NUEVO"
    rt::Label* Label2;
    rt::TextBox* Text3;   // description
    rt::Label* Label7;
    rt::ComboBox* Combo2; // "PASIVO" / "ACTIVO"
    rt::Label* Label8;
    rt::ComboBox* Combo3; // "FIXO" / "VARIABLE"
    rt::CommandButton* Command3;  // OK / SALVAR
    rt::CommandButton* Command2;  // CANCELAR
    rt::Timer* Timer1;  // reloads the centres
    rt::Timer* Timer2;  // reloads the types

    void Timer1_Timer();
    void Combo1_Click();
    void Timer2_Timer();
    void MSHFlexGrid1_Click();
    void Command9_Click();
    void Command6_Click();
    void Command1_Click();
    void Command10_Click();
    void Command5_Click();
    void Command8_Click();
    void Command3_Click();
    void Command2_Click();
    void Command4_Click();
    void Command7_Click();

    static QString mensajeEnUso();
    // A type saved after another station deleted it, or its centre.
    static QString mensajeTipoEliminado();
    static QString mensajeCentroEliminado();

private:
    void limpiarPanelTipo();
    // No type chosen: its MODIFICAR and ELIMINAR take no click and its panel is empty.
    void sinTipo();
    void sinCentro();
    bool cerrar_ = false;
};
