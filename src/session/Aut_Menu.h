// The special-password prompt that guards the user register. The special password is
// never stored: it is the hire date of the session's employee ("ddmmyyyy") followed by
// the password of the user logged in.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Form.h"

class Aut_Menu : public rt::FormOf<Aut_Menu> {
public:
    Aut_Menu();
    void Form_Load() override;

    rt::Label* Label1;
    rt::TextBox* Text1;          // the entry, shown as "*"
    rt::CommandButton* Command7;  // ABORTAR
    rt::Label* Label2;           // target tag written by the caller ("USUARIOS")

    void Text1_KeyPress(int& KeyAscii);
    void Command7_Click();

    // True when the entry is the special password of the session: the hire date of the
    // session's employee ("ddmmyyyy"), then the user's password (checked against its
    // stored hash). False without an employee or a hire date.
    static bool claveEspecialCorrecta(const QString& tipeada);
};
