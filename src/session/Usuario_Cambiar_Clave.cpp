/*
 * Replaces the logged-in user's password after a yes/no confirmation, by one of two routes: a CALL
 * on the server when users have their own database accounts, or a locked read and update of the
 * user's Usuarios row inside a transaction. Both routes end in one outcome value, which the final
 * switch turns into a message or into the end of the session. A refusal leaves the form open with
 * its boxes as typed. Success empties the shared session and closes this form too.
 */
#include "session/Usuario_Cambiar_Clave.h"

#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"
#include "session/MainWindow.h"
#include "session/Passwords.h"

using namespace rt;

Usuario_Cambiar_Clave::Usuario_Cambiar_Clave()
    : FormOf("Usuario_Cambiar_Clave", QStringLiteral("MARVO - CAMBIAR CLAVE"), 5880, 3360)
{
    setBackColor(0xC0C0C0);
    Frame15 = new Frame(this, "Frame15", 120, 120, 5535, 2895, QStringLiteral(" DATOS DE NUEVA CLAVE "));
    Label23 = new Label(Frame15, "Label23", 240, 480, 2055, 255, QStringLiteral("CLAVE ANTIGUA"));
    Text15 = new TextBox(Frame15, "Text15", 2400, 420, 2895, 375);
    Label24 = new Label(Frame15, "Label24", 240, 1020, 2055, 255, QStringLiteral("CLAVE NUEVA"));
    Text16 = new TextBox(Frame15, "Text16", 2400, 960, 2895, 375);
    Label25 = new Label(Frame15, "Label25", 240, 1560, 2055, 255, QStringLiteral("REPITA CLAVE NUEVA"));
    Text17 = new TextBox(Frame15, "Text17", 2400, 1500, 2895, 375);
    Command20 = new CommandButton(Frame15, "Command20", 2400, 2160, 1335, 495, QStringLiteral("CAMBIAR"));
    Command20->setBackColor(0x00C000);
    Command19 = new CommandButton(Frame15, "Command19", 3960, 2160, 1335, 495, QStringLiteral("VOLVER"));
    Command19->setBackColor(vbFocusYellow);

    for (TextBox* t : {Text15, Text16, Text17}) t->setPasswordChar(QStringLiteral("*"));
    upperCase({Text15, Text16, Text17});
    // Enter follows the same path here as Tab does through setTabOrder below; a box added between
    // these needs both chains changed.
    Text15->KeyPress = [this](int& k) { enterMovesOn(k, Text16); };
    Text16->KeyPress = [this](int& k) { enterMovesOn(k, Text17); };
    Text17->KeyPress = [this](int& k) { enterMovesOn(k, Command20); };
    Command20->Click = [this] { Command20_Click(); };
    Command19->Click = [this] { Command19_Click(); };
    setTabOrder(Text15, Text16);
    setTabOrder(Text16, Text17);
    setTabOrder(Text17, Command20);
    setTabOrder(Command20, Command19);
    // Focus given to the form itself passes to the old password, the first box to fill.
    setFocusProxy(Text15);
}

void Usuario_Cambiar_Clave::Command20_Click()
{
    // Asked before anything is read or opened, so every answer but Yes leaves the database and the
    // session alone.
    if (MsgBox(QStringLiteral("Esta seguro que desea CAMBIAR TU CLAVE?"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes)
        return;
    const QString usuario = session::Session::current().userCode.trimmed();
    Comandos_Consultas::Abrir_BD_S();
    enum class Fin { Cambiada, SinUsuario, ClaveIncorrecta, NuevaDistinta, NuevaVacia };
    // Also the answer when no session is active: the user code is then empty, neither branch below
    // runs and this value reaches the switch.
    Fin fin = Fin::SinUsuario;
    if (!usuario.isEmpty() && Comandos_Consultas::cuentasPropias()) {
        // A person's own account on a company's server: the server checks the old password
        // and keeps the new one (a change of the account is no transaction of the tables).
        const QString nueva = Passwords::significant(Text16->Text());
        // The old password is tested first, so mistakes in the new one are reported only to
        // someone who knows the old one. Equality comes before emptiness: two blank boxes give
        // NuevaVacia, while a blank new password with a filled repetition gives NuevaDistinta.
        if (!Comandos_Consultas::claveDeLaCuenta(session::Session::current().login.trimmed(), Text15->Text()))
            fin = Fin::ClaveIncorrecta;
        else if (nueva != Passwords::significant(Text17->Text()))
            fin = Fin::NuevaDistinta;
        else if (nueva.isEmpty())
            fin = Fin::NuevaVacia;
        else {
            db::exec(Comandos_Consultas::BD_S(), QStringLiteral("CALL clave_propia(?)"),
                     {Comandos_Consultas::claveDeCuenta(nueva)});
            fin = Fin::Cambiada;
        }
    } else if (!usuario.isEmpty()) {
        // Trailing spaces of a password never count.
        const QString nueva = Passwords::significant(Text16->Text());
        // Hashed before the transaction starts, so this work does not lengthen the time the user's
        // row stays locked.
        const QString hash = Passwords::hash(nueva);
        // The change is the user and the new password (by its digest of this run, never the
        // password itself).
        const db::Document doc{
            db::documentKey(QStringLiteral("CAMBIO DE CLAVE"), {usuario, Passwords::pressDigest(nueva)}),
            QStringLiteral("CAMBIO DE CLAVE DEL USUARIO %1").arg(session::Session::current().login.toUpper())};
        const db::Kept kept = db::transact(Comandos_Consultas::BD_S(), doc, [&] {
            QSqlDatabase c = Comandos_Consultas::BD_S();
            // The lambda returns no value, so each way out records its outcome under "fin", to be
            // read from the kept values after the transaction.
            const auto termina = [&](Fin f) { db::keep(c, QStringLiteral("fin"), int(f)); };
            // The old password is checked against the one stored now, on the session user's
            // own row, locked until the new one is written.
            const QVariant guardada =
                db::scalar(c, QStringLiteral("SELECT Password FROM Usuarios WHERE Cod_Usuario = ? FOR UPDATE"), {usuario});
            // No row gives an invalid value, a NULL password a valid but null one. isNull() is
            // true for both, so validity has to be tested first to tell a missing user from a
            // password that nothing can match.
            if (!guardada.isValid()) return termina(Fin::SinUsuario);
            if (guardada.isNull() || !Passwords::verify(Text15->Text(), guardada.toString()))
                return termina(Fin::ClaveIncorrecta);
            if (nueva != Passwords::significant(Text17->Text())) return termina(Fin::NuevaDistinta);
            // An empty password would let anyone who knows the login name in.
            if (nueva.isEmpty()) return termina(Fin::NuevaVacia);
            // Exactly that one row must change.
            const int filas = db::execAffected(c, QStringLiteral("UPDATE Usuarios SET Password = ? WHERE Cod_Usuario = ?"),
                                               {hash, usuario});
            termina(filas == 1 ? Fin::Cambiada : Fin::SinUsuario);
        });
        // With no outcome recorded the default is SinUsuario, so the session is ended only on an
        // explicit Cambiada.
        fin = Fin(kept.value(QStringLiteral("fin"), int(Fin::SinUsuario)).toInt());
    }
    switch (fin) {
    case Fin::Cambiada:
        terminarSesion();
        return;
    case Fin::SinUsuario:
        MsgBox(QStringLiteral("NO SE ENCONTRO TU USUARIO, LA CLAVE NO FUE CAMBIADA"), vbOKOnly);
        return;
    case Fin::ClaveIncorrecta:
        MsgBox(QStringLiteral("LA CLAVE ANTIGUA ESTA INCORRECTA"), vbOKOnly);
        return;
    case Fin::NuevaDistinta:
        MsgBox(QStringLiteral("LA CLAVE NUEVA NO SE ESCRIBIO CORRECTAMENTE"), vbOKOnly);
        return;
    case Fin::NuevaVacia:
        MsgBox(QStringLiteral("POR FAVOR INFORME UNA CLAVE NUEVA"), vbOKOnly);
        return;
    }
}

void Usuario_Cambiar_Clave::terminarSesion()
{
    Login* login = Login::get();
    session::MainWindow* principal = session::mainWindow();
    Form* menu = principal ? principal->form() : nullptr;
    if (menu) menu->Hide();
    // The login form stays loaded through the closing below, so its boxes must be emptied here or
    // they would reappear with the finished session's values.
    for (TextBox* t : {login->Text1, login->Text2, login->Text3, login->Text4, login->Text5}) t->setText(QString());
    // Emptied before the screens close, so code that runs while they close already finds no active
    // session.
    session::Session::end();
    // Every other screen of the finished session closes, this one included.
    Form::unloadAll({login, menu});
    // This form is among those just closed, so only the local pointer is used from here on, no
    // member.
    login->Show();
    login->Text1->SetFocus();
}

void Usuario_Cambiar_Clave::Command19_Click()
{
    Unload();
}
