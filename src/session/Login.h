// The login screen. Once the user is in it is only hidden: its fields are the session
// record every other screen reads.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Form.h"

class Login : public rt::FormOf<Login> {
public:
    Login();

    // The version of the database's rules this program keeps: the highest row of table
    // `version` must equal it. Raised, with db/reference.sql, by every release that changes
    // what the database holds or what its writes must store.
    static constexpr int kVersion = 15;

    rt::Label* Label1;
    rt::TextBox* Text1;  // login name (upper case)
    rt::Label* Label2;
    rt::TextBox* Text2;  // password as typed (upper case), shown as "*"
    rt::Label* Label5;
    rt::Label* Label7;   // program version (kVersion)
    rt::TextBox* Text3;  // session: Cod_Usuario
    rt::TextBox* Text4;  // session: effective branch
    rt::TextBox* Text5;  // session: scope as stored ("TODOS" = everything)
    rt::Label* Label3;
    rt::Label* Label4;

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Text1_KeyPress(int& KeyAscii);
    void Text2_KeyPress(int& KeyAscii);

    // Messages of the login.
    static QString mensajeClaveIncorrecta();
    static QString mensajeDeshabilitado();
    static QString mensajeVersion();
    static QString mensajeSinConexion();
    static QString mensajeEstructura();
    static QString mensajeRestauracion();

private:
    // The whole start-up of a login (Enter in the password field).
    void iniciarSesion();
};
