// The purchase-order screen: the orders of one branch (pending first, in red), one order
// in the order panel with its header, its item lines (up to 15) and, for a finished order,
// the supplier's invoice data; a new order is stored with its first line; a pending order
// is changed, finalised into one credit expense document per project, or printed.
//
// The lookup dialogs' picks under the tag "Orden_Compra" land here (supplier, responsible,
// product and project of the line being entered).
#pragma once

#include "purchasing/CamposOrden.h"
#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QDate>
#include <QString>

class Control_Orden_Compra : public rt::FormOf<Control_Orden_Compra>,
                             public orden_compra::CamposOrden<Control_Orden_Compra> {
public:
    Control_Orden_Compra();
    void Form_Load() override;

    // Messages of the screen.
    static QString mensajeLimite();       // "YA SE LLEGO AL LIMITE DE LINEAS EN ESTA ORDEN"
    static QString mensajeDescripcion();  // empty description
    static QString mensajeFecha();        // "LA FECHA ESTA INCORRECTA"
    static QString mensajeNumeros();      // quantity or price not a number
    static QString mensajeProveedor();    // "ERROR, NO ENCONTRAMOS EL PROVEEDOR"
    static QString mensajeCampos();       // "POR FAVOR COMPLETE TODOS OS CAMPOS"
    static QString mensajeValor();        // "EL VALOR DEL VALE NO COINCIDE"
    static QString mensajeNoPendiente();  // the order is no longer pending
    static QString mensajeSinItems();     // header save before the first line
    static QString mensajeProyecto();     // "ERROR, NO ENCONTRAMOS EL PROYECTO"
    static QString preguntaEliminar();    // "Esta seguro que desea ELIMINAR "

    // ---- list
    rt::FlexGrid* MSHFlexGrid1;  // the branch's orders
    rt::Frame* Frame2;
    rt::CommandButton* Command6;  // "NUEVO"
    rt::CommandButton* Command1;  // "SALIR"
    rt::Frame* Frame6;            // "SUCURSAL"
    rt::ComboBox* Combo3;         // the branch

    // ---- order panel
    rt::Frame* Frame3;
    rt::Frame* Frame1;  // header block
    rt::Frame* Frame5;  // " DATOS DE ORDEN "
    rt::Label* Label10;   // "CODIGO"
    rt::Label* Label6;    // the order code, "NUEVO" before the first line
    rt::Label* Label2;    // "FECHA"
    rt::MaskEdBox* Text3; // order date
    rt::Label* Label13;   // "PROVEEDOR"
    rt::TextBox* Text9;   // supplier code
    rt::TextBox* Text1;   // supplier name
    rt::Label* Label18;   // "TELEF."
    rt::TextBox* Text8;   // supplier telephone
    rt::Label* Label22;   // "RESPONSABLE"
    rt::TextBox* Text18;  // responsible employee's code
    rt::TextBox* Text16;  // responsible employee's name
    rt::Label* Label21;   // "OBS"
    rt::TextArea* Text14; // observations
    rt::Frame* Frame7;
    rt::Label* Label3;    // "VALOR"
    rt::Label* Label1;    // the order total
    rt::CommandButton* Command4;  // new line
    rt::FlexGrid* MSHFlexGrid2;   // the order's lines

    // ---- item panel
    rt::Frame* Frame8;  // "ADICIONAR PRODUCTO"
    rt::OptionButton* Option1;  // "CADASTRADO"
    rt::OptionButton* Option2;  // "A VULSO"
    rt::TextBox* Text6;   // product code
    rt::TextBox* Text5;   // product name
    rt::CommandButton* Command25;  // the product register
    rt::TextBox* Text2;   // last purchase price, or "SIN REGISTRO"
    rt::TextBox* Text21;  // supplier code of that price
    rt::TextBox* Text12;  // supplier name of that price
    rt::TextBox* Text4;   // quantity
    rt::TextBox* Text11;  // unit price
    rt::TextBox* Text13;  // line total
    rt::TextBox* Text23;  // project number
    rt::TextBox* Text22;  // project description
    rt::TextBox* Text24;  // customer code of the project
    rt::TextBox* Text25;  // customer name
    rt::Label* Label16;   // the line's code, "NUEVO" for a new line (hidden)
    rt::CommandButton* Command11;  // "ADICIONAR" / "MODIFICAR"
    rt::CommandButton* Command12;  // "CANCELAR"
    rt::CommandButton* Command7;   // "ELIMINAR"

    // ---- invoice data
    rt::Frame* Frame4;  // " COMPROVAR ORDEN "
    rt::Label* Label9;
    rt::MaskEdBox* Maskedbox1;  // invoice date
    rt::Label* Label14;
    rt::TextBox* Text10;  // invoice or receipt number
    rt::Label* Label8;
    rt::TextBox* Text7;   // amount supplied
    rt::Label* Label12;   // "G$"

    rt::CommandButton* Command3;  // "ADICIONAR" / "CONFIRMAR" / "FINALIZAR"
    rt::CommandButton* Command2;  // "CANCELAR"
    rt::Frame* Frame12;
    rt::CommandButton* Command5;   // "FINALIZAR"
    rt::CommandButton* Command13;  // "MODIFICAR"
    rt::CommandButton* Command8;   // "&RE-IMPRIMIR"
    rt::CommandButton* Command9;   // "&ELIMINAR" (never enabled)
    rt::CommandButton* Command10;  // "VOLVER"

    rt::Timer* Timer1;  // the lines and the total
    rt::Timer* Timer2;  // the order list

    // ---- handlers
    void Combo3_Click();
    void Timer2_Timer();
    void MSHFlexGrid1_Click();
    void Limpiar_Orden();
    void Command6_Click();
    void Command10_Click();
    void Command2_Click();
    void Command13_Click();
    void Command5_Click();
    void Command1_Click();
    void Command25_Click();
    void Command4_Click();
    void MSHFlexGrid2_Click();
    void Command11_Click();
    void Command7_Click();
    void Command12_Click();
    void Timer1_Timer();
    void Command3_Click();
    void Command8_Click();

    // The field handlers (Option1_Click, Text9_KeyPress, ...) come from CamposOrden.

private:
    // The new order and the new line their panels hold: drawn when a panel is opened for one.
    rt::db::DocumentIdentity nuevaOrden_{QStringLiteral("Control_Orden_Compra")};
    rt::db::DocumentIdentity nuevaLinea_{QStringLiteral("Control_Orden_Compra")};
    // Opens the order of that code in view mode (nothing when it is gone).
    void abrirOrden(const QString& codigo);
    void guardarCabecera();
    void finalizar();
    // The project code of the stored line opened for a change, as stored: it passes unchanged
    // even when no project of the register holds it any more.
    QString proyectoCargado_;
};
