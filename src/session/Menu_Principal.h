// The main window: the hub of the program.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Form.h"

class Menu_Principal : public rt::FormOf<Menu_Principal> {
public:
    Menu_Principal();

    // Hidden connection frame "Conexion SIS": the source of the BD_S connection.
    rt::Frame* Frame1;
    rt::TextBox* Text5;  // server
    rt::TextBox* Text4;  // database
    rt::TextBox* Text6;  // account
    rt::TextBox* Text3;  // password
    rt::TextBox* Text7;  // port, read by nothing

    // Session label: the employee code of the logged-in user ("0" when none); never shown.
    rt::Label* Label9;
};
