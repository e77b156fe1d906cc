// The customer register: the list of the customers of the branches the user may see, one
// customer's data, entering a new customer or changing one (after the duplicate test),
// and the soft deletion that only marks a customer as deleted.
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QString>
#include <QVariantList>
#include <array>

class Clientes : public rt::FormOf<Clientes> {
public:
    Clientes();
    void Form_Load() override;

    // What the menu item does: loads the screen (on first use) and shows it, or brings it
    // forward; a screen that could not reach the database has said so and closes instead.
    static void Mostrar();

    // ---- the frame of the list and data tabs
    rt::SSTab* SSTab1;
    rt::FlexGrid* MSHFlexGrid1;  // the search's result
    rt::Label* Label31;          // "BUSCAR"
    rt::TextBox* Text16;         // search text
    rt::Timer* Timer2;           // the search, one shot

    // ---- data tab
    rt::Frame* Frame22;  // every customer field; enabled only while entering or changing
    rt::Label* Label40;  // "CODIGO"
    rt::Label* Label41;  // the loaded customer's code, "NUEVO" when none
    rt::Label* Label49;  // state notice

    rt::Label* Label1;
    rt::TextBox* Text8;   // RUC without check digit
    rt::TextBox* Text26;  // check digit
    rt::Label* Label2;
    rt::TextBox* Text2;   // name
    rt::Label* Label3;
    rt::TextBox* Text10;  // trade name
    rt::Label* Label4;
    rt::TextBox* Text1;   // identity card
    rt::Label* Label5;
    rt::TextBox* Text34;  // responsible signatory
    rt::Label* Label6;
    rt::TextBox* Text11;  // telephones
    rt::TextBox* Text5;
    rt::TextBox* Text6;
    rt::Label* Label7;
    rt::TextBox* Text12;  // profession
    rt::Label* Label8;
    rt::TextBox* Text28;  // e-mail
    rt::Label* Label9;
    rt::TextBox* Text13;  // neighbourhood
    rt::Label* Label10;
    rt::TextBox* Text14;  // city
    rt::Label* Label11;
    rt::TextBox* Text3;   // department
    rt::Label* Label12;
    rt::TextArea* Text29;  // address
    rt::Label* Label13;
    rt::ComboBox* Text9;   // branch (no list; takes no typing)
    rt::Label* Label14;
    rt::MaskEdBox* MaskEdBox1;  // birth date "##-##-####"
    rt::Label* Label15;
    rt::TextBox* Text4;    // nationality
    rt::Label* Label16;
    rt::TextBox* Text7;    // personal reference 1 and its second box
    rt::TextBox* Text23;
    rt::Label* Label17;
    rt::TextBox* Text24;   // personal reference 2 and its second box
    rt::TextBox* Text27;
    rt::Label* Label18;
    rt::TextBox* Text400;  // commercial reference 1 and its second box
    rt::TextBox* Text401;
    rt::Label* Label19;
    rt::TextBox* Text402;  // commercial reference 2 and its second box
    rt::TextBox* Text403;
    rt::Label* Label20;
    rt::TextArea* Text15;  // remarks

    // ---- buttons
    rt::Frame* Frame1;
    rt::CommandButton* Command1;   // NUEVO / MODIFICAR
    rt::CommandButton* Command27;  // ELIMINAR
    rt::CommandButton* Command5;   // SALIR
    rt::Frame* Frame16;
    rt::CommandButton* Command8;   // OK / SALVAR
    rt::CommandButton* Command3;   // CANCELAR

    // ---- screen variables
    std::array<QString, 4> Sucursales_Busqueda;
    int Modo_Busqueda = -1;  // 0 codes by containment, 1 the exact code; none before a search
    int Tab_Anterior = 0;

    // ---- handlers
    void Timer2_Timer();
    void Formato_Grilla();
    void MSHFlexGrid1_Click();
    void Command1_Click();
    void Command27_Click();
    void Command3_Click();
    void Command5_Click();
    void Command8_Click();
    void SSTab1_Click();
    void Limpiar_Cliente();

    void Text8_KeyPress(int& KeyAscii);
    void MaskEdBox1_KeyPress(int& KeyAscii);
    void Text9_KeyPress(int& KeyAscii);
    void Text9_KeyDown(int& KeyCode, int Shift);
    void Text16_Change();
    void Text16_KeyPress(int& KeyAscii);

    // The statement of the search with its bound values, as the screen stands now.
    struct Consulta {
        QString sql;
        QVariantList binds;
    };
    Consulta consultaBusqueda() const;

    int SOLONUMERO(int KeyAscii) const;
    int NAO_DIJITAR(int KeyAscii) const;

    // Messages of the screen.
    static QString mensajeNoExiste();
    static QString mensajeYaCadastrado(const QString& codigo, const QString& sucursal);
    static QString mensajeSinConexion();

private:
    // The branches the search lists: "QUELMA", and "ENCARNACION" with permission 73.
    void llenarSucursales();
    // Back to the starting state after a pick that found nothing.
    void volverAlInicio();
    // The fields in the order of the Enter chain, and the widget each Enter moves to.
    void conectarCampos();
    bool conectado_ = false;
};
