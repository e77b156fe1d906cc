// The user register: the list of users, and the editing panel for one user with his
// three permission lists (menu codes, cash boxes, deposits). Every save, deletion and
// VOLVER starts the screen afresh as a modal window.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

class Crear_Usuario : public rt::FormOf<Crear_Usuario> {
public:
    Crear_Usuario();
    void Form_Load() override;

    rt::FlexGrid* MSHFlexGrid1;  // users list
    rt::Frame* Frame2;           // editing panel
    rt::TextBox* Text1;          // code of the user being changed (hidden; empty for a new one)
    rt::Label* Label1;
    rt::TextBox* Text6;  // login name
    rt::Label* Label2;
    rt::TextBox* Text7;  // password: only a new one is ever typed here, shown as "*"
    rt::Label* Label3;
    rt::ComboBox* Combo1;  // branch scope
    rt::Label* Label4;
    rt::ComboBox* Combo3;  // state
    rt::Label* Label5;
    rt::TextBox* Text2;    // employee code (filled by the employee dialog or the pick)
    rt::TextBox* Text3;    // employee name
    rt::ComboBox* Combo2;  // which permission grid shows
    rt::FlexGrid* MSHFlexGrid2;  // menu permissions
    rt::FlexGrid* MSHFlexGrid3;  // cash boxes
    rt::FlexGrid* MSHFlexGrid4;  // deposits
    rt::Frame* Frame3;
    rt::CommandButton* Command6;  // NUEVO / MODIFICAR
    rt::CommandButton* Command2;  // ELIMINAR
    rt::CommandButton* Command5;  // SALIR / VOLVER
    rt::CommandButton* Command1;  // OK / GUARDAR
    rt::CommandButton* Command7;  // CANCELAR / VOLVER
    rt::Timer* Timer1;  // loads the users list once
    rt::Timer* Timer2;  // formats the permission grids once

    void Timer1_Timer();
    void Timer2_Timer();
    void MSHFlexGrid1_Click();
    void MSHFlexGrid2_Click();
    void MSHFlexGrid3_Click();
    void MSHFlexGrid4_Click();
    void Combo2_Change();
    void Command6_Click();
    void Command2_Click();
    void Command5_Click();
    void Command1_Click();
    void Command7_Click();
    void Text2_KeyPress(int& KeyAscii);

    // The three permission lists of one user (a new one: no marks).
    void Llenar_Permisos(const QString& codUsuario);

private:
    // The new user the panel holds: drawn when NUEVO opens it.
    rt::db::DocumentIdentity nuevo_{QStringLiteral("Crear_Usuario")};
    bool permitido();
    bool validar(bool nuevo, QString& sucursal);
    // Writes the three lists of the user from the grids; only the rows the grids show
    // are replaced. Runs inside the caller's transaction.
    void Guardar_Permisos(qint64 codUsuario);
    void abrirBuscarFuncionario();
    // Closes the screen and opens it again, modal, from the list.
    void reiniciar();
    // The person's server account made to follow his stored row (a company's server); a
    // failure is told, the row staying stored.
    void ajustarCuentaDe(const QString& anterior, qint64 codUsuario, const QString& clave);
    // Shows the user as he is stored now, in the picked-user state (after a refused save).
    void recargarUsuario(const QString& codUsuario);

    // What the screen loaded of the picked user: his row as the list showed it and his
    // three lists as the grids were filled. A change saves only over these same values.
    struct Cargado {
        QString usuario, sucursal, estado, funcionario;
        QStringList menu, cajas, depositos;
    };
    Cargado cargado_;
};
