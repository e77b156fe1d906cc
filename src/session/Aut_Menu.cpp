/*
 * Asks for a second password before opening what the caller tagged in the hidden Label2. Enter in
 * Text1 drives it all: the session's permission is checked first, then that something was typed,
 * then claveEspecialCorrecta compares it with the employee's hire date and the login password. A
 * wrong or empty entry leaves the form open for another try; a missing permission or a correct
 * entry closes it. The caller must have set Label2 before Enter is pressed.
 */
#include "session/Aut_Menu.h"

#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Crear_Usuario.h"
#include "session/Passwords.h"
#include "session/Permisos.h"
#include "session/Session.h"

using namespace rt;

Aut_Menu::Aut_Menu()
    : FormOf("Aut_Menu", QStringLiteral("MARVO - INFORME CONTRASEÑA ESPECIAL"), 5400, 2100)
{
    setBackColor(0xC0C0C0);
    Label1 = new Label(this, "Label1", 120, 120, 5055, 375, QStringLiteral("POR FAVOR, INFORME CLAVE ESPECIAL"));
    Label1->setBackColor(0x80C0FF);
    Label1->setAlignmentVb(2);
    Text1 = new TextBox(this, "Text1", 120, 600, 5055, 405);
    Text1->setPasswordChar(QStringLiteral("*"));
    Command7 = new CommandButton(this, "Command7", 3600, 1200, 1575, 495, QStringLiteral("ABORTAR"));
    Command7->setBackColor(vbRed);
    Label2 = new Label(this, "Label2", 120, 1200, 1215, 255);
    Label2->setVisible(false);

    upperCase({Text1});
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Command7->Click = [this] { Command7_Click(); };
    // Focus given to the form itself goes to the entry.
    setFocusProxy(Text1);
}

void Aut_Menu::Form_Load()
{
    Comandos_Consultas::Abrir_BD_S();
}

bool Aut_Menu::claveEspecialCorrecta(const QString& tipeada)
{
    const session::Session& ses = session::Session::current();
    // Without an active session there is no employee or user to compare with, so nothing typed can
    // match.
    if (!ses.active()) return false;
    Comandos_Consultas::Abrir_MYCONEX();
    const QVariant entrada = db::scalar(Comandos_Consultas::MYCONEX(),
                                        QStringLiteral("SELECT Fecha_Entrada FROM Funcionarios WHERE Cod_Funcionario = ?"),
                                        {ses.employeeCode.trimmed()});
    if (!entrada.isValid() || entrada.isNull()) return false;
    const QDate d = entrada.toDate();
    if (!d.isValid()) return false;
    // The hire date first, then the login password, checked against its stored hash as
    // the login checks it (its trailing spaces never count).
    const QString prefijo = d.toString(QStringLiteral("ddMMyyyy"));
    // With a hire date of 5 March 2020 the entry must begin with "05032020"; whatever follows
    // those eight characters is taken as the login password.
    if (!tipeada.startsWith(prefijo)) return false;
    const QString clave = tipeada.mid(prefijo.size());
    // The date alone is refused here, before a password check is asked for.
    if (clave.isEmpty()) return false;
    // A person's own account: the server checks the password; no station reads a stored one.
    if (Comandos_Consultas::cuentasPropias()) return Comandos_Consultas::claveDeLaCuenta(ses.login.trimmed(), clave);
    const QVariant guardada = db::scalar(Comandos_Consultas::MYCONEX(),
                                         QStringLiteral("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?"),
                                         {ses.userCode});
    return guardada.isValid() && !guardada.isNull() && Passwords::verify(clave, guardada.toString());
}

void Aut_Menu::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    // Zeroing the key uses up the Enter, so it isn't handled further as typed input.
    KeyAscii = 0;
    // The register behind this prompt belongs to the administrators only.
    if (!Permisos::esTodos()) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        Unload();
        return;
    }
    if (Text1->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME UNA CLAVE"), vbOKOnly);
        return;
    }
    if (!claveEspecialCorrecta(Text1->Text())) {
        MsgBox(QStringLiteral("CLAVE INCORRECTA"), vbOKOnly);
        return;
    }
    // With another tag, a correct entry closes the prompt and opens nothing.
    if (Label2->Caption() == QLatin1String("USUARIOS")) Crear_Usuario::get()->Show();
    Unload();
}

void Aut_Menu::Command7_Click()
{
    Unload();
}
