// The special-password prompt that guards the user register. The special password is
// never stored: it is the hire date of the session's employee ("ddmmyyyy") followed by
// the password typed at this login.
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

    // The special password of the session, or an empty text when it cannot be built
    // (no employee row, or no hire date).
    static QString claveEspecial();
};
