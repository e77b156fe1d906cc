// The logged-in user replaces his own password; a completed change ends the session.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Form.h"

class Usuario_Cambiar_Clave : public rt::FormOf<Usuario_Cambiar_Clave> {
public:
    Usuario_Cambiar_Clave();

    rt::Frame* Frame15;
    rt::Label* Label23;
    rt::TextBox* Text15;  // current password
    rt::Label* Label24;
    rt::TextBox* Text16;  // new password
    rt::Label* Label25;
    rt::TextBox* Text17;  // new password again
    rt::CommandButton* Command20;  // CAMBIAR
    rt::CommandButton* Command19;  // VOLVER

    void Command20_Click();
    void Command19_Click();

private:
    // Ends the session: every screen but the login and the main window closes, the main
    // window hides, the session fields are emptied and the login shows.
    void terminarSesion();
};
