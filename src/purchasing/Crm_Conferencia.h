// The project checking screen: the projects marked for checking (pending first in red),
// and for one of them its checking data and its ambientes, newest version of each, with
// the sale total. The screen carries the purchase-order buttons and line panel; they move
// between its panels, but no order and no order line is ever stored or deleted from here.
//
// The lookup dialogs answer this screen under its own tag "Crm_Conferencia", so a pick
// made here never reaches an order open on the purchase-order screen.
#pragma once

#include "purchasing/CamposOrden.h"
#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QString>

class Crm_Conferencia : public rt::FormOf<Crm_Conferencia>, public orden_compra::CamposOrden<Crm_Conferencia> {
public:
    Crm_Conferencia();
    void Form_Load() override;

    static QString mensajeNoGraba();  // "ESTA PANTALLA NO GRABA ORDENES DE COMPRA"

    // ---- list
    rt::FlexGrid* MSHFlexGrid1;  // the projects marked for checking
    rt::Frame* Frame2;
    rt::CommandButton* Command6;  // "NUEVO"
    rt::CommandButton* Command1;  // "SALIR"
    rt::Frame* Frame6;            // "SUCURSAL"
    rt::ComboBox* Combo3;
    rt::Frame* Frame10;           // "   FILTRO   " (not offered)
    rt::TextBox* Maskedbox1;

    // ---- detail panel
    rt::Frame* Frame3;
    rt::Frame* Frame1;  // the checking panel
    rt::Frame* Frame5;  // " DATOS DE LA CONFERENCIA"
    rt::Label* Label6;  // "FECHA CONTRATO"; the order code of the order functions
    rt::TextBox* Text27;  // contract date
    rt::Label* Label_Termino;
    rt::TextBox* Text20;  // end of checking (not filled)
    rt::Label* Label_Prevista;
    rt::TextBox* Text1;   // forecast date
    rt::Label* Label_Cliente;
    rt::TextBox* Text7;   // customer code
    rt::TextBox* Text3;   // customer name
    rt::Label* Label_Proyecto;
    rt::TextBox* Text9;   // project number
    rt::TextBox* Text8;   // project description
    rt::Label* Label_Proyectista;
    rt::TextBox* Text28;  // designer's code
    rt::TextBox* Text29;  // designer's name
    rt::Label* Label_Conferente;
    rt::TextBox* Text18;  // checker's code
    rt::TextBox* Text16;  // checker's name (not filled)
    rt::Label* Label_CustoFinal;
    rt::TextBox* Text19;  // final factory cost (not filled)
    rt::Label* Label_CustoInicial;
    rt::TextBox* Text10;  // initial factory cost (hidden)
    rt::Label* Label42;   // the project's currency (hidden)
    rt::Label* Label_Ambientes;
    rt::FlexGrid* MSHFlexGrid2;  // ambientes
    rt::Label* Label_TotalVenta;
    rt::Label* Label1;    // sale total
    rt::Label* Label_Compras;
    rt::FlexGrid* MSHFlexGrid3;  // purchase list (not filled)
    rt::Label* Label_TotalCompra;
    rt::Label* Label_ValorCompra;
    rt::Label* Label_Obs;
    rt::TextArea* Text14;
    rt::CommandButton* Command4;   // new line
    rt::CommandButton* Command14;  // never enabled
    rt::Frame* Frame7;             // hidden: SALVAR and CANCELAR
    rt::CommandButton* Command3;
    rt::CommandButton* Command2;

    rt::Frame* Frame12;
    rt::CommandButton* Command5;   // "FINALIZAR": no action
    rt::CommandButton* Command13;  // "MODIFICAR"
    rt::CommandButton* Command8;   // "IMPRIMIR"
    rt::CommandButton* Command9;   // "&ELIMINAR" (never enabled)
    rt::CommandButton* Command10;  // "VOLVER"

    rt::Frame* Frame4;  // "  DATOS DEL PROYECTO " (hidden)
    rt::ComboBox* Combo2;

    // ---- line panel
    rt::Frame* Frame8;
    rt::OptionButton* Option1;
    rt::OptionButton* Option2;
    rt::TextBox* Text6;
    rt::TextBox* Text5;
    rt::CommandButton* Command25;
    rt::TextBox* Text2;
    rt::TextBox* Text21;
    rt::TextBox* Text12;
    rt::TextBox* Text4;
    rt::TextBox* Text11;
    rt::TextBox* Text13;
    rt::TextBox* Text23;
    rt::TextBox* Text22;
    rt::TextBox* Text24;
    rt::TextBox* Text25;
    rt::Label* Label16;
    rt::CommandButton* Command11;  // "ADICIONAR"
    rt::CommandButton* Command12;  // "CANCELAR"
    rt::CommandButton* Command7;   // "ELIMINAR"

    rt::Timer* Timer1;  // the project list
    rt::Timer* Timer2;  // the ambientes grid

    void Combo3_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void MSHFlexGrid1_Click();
    void Command6_Click();
    void Command1_Click();
    void Command10_Click();
    void Command13_Click();
    void Command5_Click();
    void Command4_Click();
    void Command11_Click();
    void Command12_Click();
    void Command7_Click();
    void Command25_Click();
    void Command8_Click();

    // The field handlers (Option1_Click, Text9_KeyPress, ...) are the purchase order's,
    // from CamposOrden, on this screen's controls.
};
