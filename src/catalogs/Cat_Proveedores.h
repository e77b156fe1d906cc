// The supplier register: the list of every supplier with its search, one supplier's record,
// NUEVO and MODIFICAR, and the save. Enter on the RUC fills the registered name and the
// check digit from the tax-number registry. After every save the screen starts afresh as a
// modal window.
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <array>

class Cat_Proveedores : public rt::FormOf<Cat_Proveedores> {
public:
    Cat_Proveedores();
    void Form_Load() override;

    rt::SSTab* SSTab1;
    // tab 0: the list
    rt::FlexGrid* MSHFlexGrid1;
    rt::Label* Label_Buscar;
    rt::TextBox* Text16;  // search
    // tab 1: the record
    rt::Frame* Frame2;    // the record fields (enabled while adding or changing)
    rt::Label* Label41;   // code of the supplier shown, or "NUEVO"
    rt::TextBox* Text1;   // CEDULA
    rt::TextBox* Text8;   // RUC
    rt::TextBox* Text26;  // check digit
    rt::TextBox* Text2;   // name
    rt::TextBox* Text10;  // trade name
    rt::TextBox* Text13;  // products
    rt::TextBox* Text11;  // telephones
    rt::TextBox* Text5;
    rt::TextBox* Text6;
    rt::TextBox* Text28;  // e-mail
    rt::ComboBox* Text14; // city
    rt::TextBox* Text12;  // contacts: wide and narrow field of each
    rt::TextBox* Text9;
    rt::TextBox* Text4;
    rt::TextBox* Text3;
    rt::TextBox* Text7;
    rt::TextBox* Text23;
    rt::TextBox* Text24;
    rt::TextBox* Text27;
    rt::TextArea* Text15;  // observations
    rt::Frame* Frame3;
    rt::CommandButton* Command8;  // GUARDAR / OK
    rt::CommandButton* Command3;  // CANCELAR
    // beside the tabs
    rt::Frame* Frame1;
    rt::CommandButton* Command1;  // NUEVO / MODIFICAR
    rt::CommandButton* Command2;  // SALIR
    rt::Timer* Timer1;

    void Timer1_Timer();
    void Text16_Change();
    void MSHFlexGrid1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void SSTab1_Click();
    void Text8_KeyPress(int& KeyAscii);
    void Command8_Click();

    // The record field of each ordinal 1 to 20 of `Proveedores`, as text.
    QString campo(int ordinal) const;
    void setCampo(int ordinal, const QString& text);

private:
    void mostrarLista(QSqlQuery& q);
    void limpiarRegistro();
    // Closes the screen and opens it again, modal, on the full list.
    void reiniciar();
    std::array<QWidget*, 21> campos_{};  // index = ordinal; 0 unused
    bool sinConexion_ = false;
};
