// The product register: the list of the 100 highest codes or of a search, one product's
// record with its group, sub-group, unit, purchase price and supplier, NUEVO and MODIFICAR
// (the prices only with permission 89), the markup worked out on screen, and the printed list.
// The sale prices and percentages are worked out on screen and never stored.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Decimal.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <optional>

class Cat_Productos : public rt::FormOf<Cat_Productos> {
public:
    Cat_Productos();
    void Form_Load() override;

    // list view
    rt::FlexGrid* MSHFlexGrid1;
    rt::Label* Label31;   // "BUSCAR"
    rt::TextBox* Text16;  // search
    rt::Frame* Frame4;    // list buttons
    rt::CommandButton* Command8;   // NUEVO
    rt::CommandButton* Command9;   // &SALIR
    rt::CommandButton* Command10;  // IMPRIMIR
    // record view
    rt::Frame* Frame3;   // the record panel (hidden and disabled until a product is shown)
    rt::Frame* Frame1;   // the record's fields
    rt::Label* Label41;  // "NUEVO" or the code of the product shown
    rt::TextBox* Text10;   // group code (read only)
    rt::ComboBox* Text1;   // group
    rt::TextBox* Text3;    // sub-group key (read only)
    rt::ComboBox* Combo1;  // sub-group
    rt::TextBox* Text2;    // description
    rt::TextBox* Text6;    // purchase price
    rt::ComboBox* Text4;   // unit
    rt::MaskEdBox* Text5;  // % cash
    rt::TextBox* Text7;    // cash sale price
    rt::MaskEdBox* Text11; // % credit
    rt::TextBox* Text8;    // credit sale price
    rt::TextArea* Text15;  // notes
    rt::TextBox* Text9;    // minimum stock (always disabled)
    rt::Label* Label_Proveedor;  // "PROVEEDOR"
    rt::TextBox* Text23;  // supplier code
    rt::TextBox* Text22;  // supplier name (read only)
    rt::Frame* Frame2;
    rt::CommandButton* Command21;  // OK / ATUALIZAR
    rt::CommandButton* Command20;  // CANCELAR
    rt::Frame* Frame5;
    rt::CommandButton* Command6;  // AUTORIZAR (never enabled)
    rt::CommandButton* Command3;  // HISTORICO (never enabled)
    rt::CommandButton* Command2;  // MODIFICAR
    rt::CommandButton* Command1;  // VOLVER
    rt::Timer* Timer1;  // loads the list

    void Timer1_Timer();
    void Text16_Change();
    void MSHFlexGrid1_Click();
    void Command8_Click();
    void Command2_Click();
    void Command21_Click();
    void Command20_Click();
    void Command1_Click();
    void Command9_Click();
    void Command10_Click();
    void Text1_Click();
    void Text1_KeyPress(int& KeyAscii);
    void Combo1_GotFocus();
    void Combo1_Click();
    void Combo1_KeyPress(int& KeyAscii);
    void Text23_KeyPress(int& KeyAscii);
    void Text6_KeyPress(int& KeyAscii);
    void Text5_KeyPress(int& KeyAscii);
    void Text11_KeyPress(int& KeyAscii);
    void Text7_KeyPress(int& KeyAscii);
    void Text8_KeyPress(int& KeyAscii);

    // The supplier dialog's pick: the code, and the name looked up with it.
    void recibirProveedor(const QString& codigo);

    static QString mensajeValorProducto();
    static QString mensajeValorIncorrecto();

private:
    void vistaLista();
    void limpiarRegistro();
    void habilitarPrecios(bool on);
    // The cost in PRECIO COMPRA; nullopt (and the message, the focus back there) when empty or not a number.
    std::optional<rt::Decimal> costo(bool volverAlCosto);
    // A markup field's value; nullopt (and the message) when empty or not a number.
    std::optional<rt::Decimal> valorDe(QWidget* field, const QString& text);
    void porcentajeAPrecio(int& KeyAscii, QWidget* pct, const QString& texto, rt::TextBox* precio);
    void precioAPorcentaje(int& KeyAscii, rt::TextBox* precio, rt::MaskEdBox* pct, QWidget* siguiente);
    void listarSubGrupos();
    std::optional<QString> nombreProveedor(const QString& codigo);
    // Printing (in Cat_Productos_print.cpp).
    void imprimirListado();

    bool sinConexion_ = false;
    QString grupoElegido_;    // the group the sub-group list was read for
    QString precioMostrado_;  // PRECIO COMPRA as the product was shown
};
