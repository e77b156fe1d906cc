// The special-password prompt in front of the user register.
#include "usuarios_fixture.h"

#include "session/Aut_Menu.h"
#include "session/Crear_Usuario.h"
#include "session/Usuario_Cambiar_Clave.h"
#include "support/password_hashes.h"

#include <QTest>

using testsupport::Boxes;

namespace {

// Drives the special-password prompt by keyboard: what is typed must be the hire date of the
// session's employee followed by the login password. SetUp creates the user and logs it in, abrir
// names the target and shows the prompt, and entrar types an entry and presses Return. Message
// boxes are scripted with Boxes::expect before the key press that raises them, and TearDown fails
// a test whose scripted box never came. The session is shared state: tests that need another
// employee, scope or password change it before opening the prompt.
class SpecialPassword : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        usuarios::datosBasicos();
        admin = usuarios::crearUsuario("ADMIN", "ADMIN", "TODOS", "1");
        // The arguments repeat those of the user just created, so that session and stored row
        // agree on password, scope and employee.
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
    // The caption of the hidden Label2 tells the prompt what to open after a right entry, so it is
    // set before the prompt is shown.
    static Aut_Menu* abrir(const QString& destino = "USUARIOS")
    {
        Aut_Menu* a = Aut_Menu::get();
        a->Label2->setCaption(destino);
        a->Show();
        return a;
    }
    static void entrar(Aut_Menu* a, const QString& tipeado)
    {
        // A refused entry stays in the field. Without this, a second attempt would be appended to
        // the first, as in 01022010ADMIN01022010NUEVA.
        a->Text1->setText("");
        QTest::keyClicks(a->Text1, tipeado);
        QTest::keyClick(a->Text1, Qt::Key_Return);
    }

    qint64 admin = 0;
};

TEST_F(SpecialPassword, TheRightEntryOpensTheRegisterAndClosesThePrompt)
{
    Aut_Menu* a = abrir();
    EXPECT_EQ(a->windowTitle(), "MARVO - INFORME CONTRASEÑA ESPECIAL");
    EXPECT_EQ(a->Text1->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(a->Label2->isVisible());
    // Hire date 01/02/2010 of employee 1, then the login password; typed in lower case.
    entrar(a, "01022010admin");
    EXPECT_TRUE(Boxes::texts().isEmpty());
    EXPECT_FALSE(Aut_Menu::isLoaded());
    ASSERT_TRUE(Crear_Usuario::isLoaded());
    EXPECT_TRUE(Crear_Usuario::get()->isVisible());
    EXPECT_FALSE(Crear_Usuario::get()->isModalShown());
}

TEST_F(SpecialPassword, WrongEmptyAndUnbuildableEntriesAreRefused)
{
    struct Case {
        const char* empleado;  // the session's employee
        const char* tipeado;
        const char* mensaje;
    };
    // The first rows break one part at a time: another password, one letter too many, a date one
    // digit short, no date. The rows for employees 0 and 2 pin down that a missing hire date
    // counts neither as an empty prefix, which would let ADMIN in, nor as zeros, which would let
    // 00000000ADMIN in.
    const Case cases[] = {
        {"1", "01022010OTRA", "CLAVE INCORRECTA"},
        {"1", "01022010ADMINX", "CLAVE INCORRECTA"},
        {"1", "0102201ADMIN", "CLAVE INCORRECTA"},
        {"1", "ADMIN", "CLAVE INCORRECTA"},
        {"1", "", "POR FAVOR INFORME UNA CLAVE"},
        // No employee: whatever is typed, the register stays closed.
        {"0", "ADMIN", "CLAVE INCORRECTA"},
        {"0", "00000000ADMIN", "CLAVE INCORRECTA"},
        {"0", "01022010ADMIN", "CLAVE INCORRECTA"},
        // An employee without a hire date.
        {"2", "ADMIN", "CLAVE INCORRECTA"},
        {"2", "00000000ADMIN", "CLAVE INCORRECTA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.empleado) + " / " + c.tipeado);
        usuarios::cambiarSesion([&](session::Session& s) { s.employeeCode = c.empleado; });
        // After the first case this is a prompt that is already open, since a refusal does not
        // close it.
        Aut_Menu* a = abrir();
        Boxes::expect(c.mensaje);
        entrar(a, c.tipeado);
        // The prompt stays open with the entry as typed; Enter can be pressed again.
        ASSERT_TRUE(Aut_Menu::isLoaded());
        EXPECT_EQ(a->Text1->Text(), c.tipeado);
        EXPECT_FALSE(Crear_Usuario::isLoaded());
    }
}

// The login password in the special password follows the login: its trailing spaces
// never count, a leading space does. The stored password is a hash of exactly `guardada`
// (the previous version hashed a password with the spaces it was typed with); the prompt
// only reads it.
TEST_F(SpecialPassword, TrailingSpacesOfThePasswordNeverCount)
{
    struct Case {
        const char* guardada;
        const char* tipeado;
        bool abre;
    };
    // Stored "ADMIN " with 01022010admin typed opens, since the trailing space is dropped and case
    // is ignored. In 01022010 ADMIN the space comes before the password and counts, so it is
    // refused. The date followed by spaces alone leaves an empty password and is refused too.
    const Case cases[] = {
        {"ADMIN", "01022010admin ", true},    {"ADMIN", "01022010ADMIN  ", true},
        {"ADMIN ", "01022010admin", true},    {"ADMIN ", "01022010ADMIN ", true},
        {"ADMIN", "01022010 ADMIN", false},   {"ADMIN ", "01022010 ADMIN ", false},
        {"ADMIN", "01022010ADMINX ", false},  {"ADMIN", "01022010   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.guardada + "' / '" + c.tipeado + "'");
        // A case that opens leaves the register loaded; without a reset the next refused case
        // would find it still there and fail.
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", c.guardada, admin, "TODOS", "1");
        const QString stored = testsupport::hashOf(c.guardada);
        testsupport::exec("UPDATE Usuarios SET Password = ? WHERE Cod_Usuario = ?", {stored, admin});
        Aut_Menu* a = abrir();
        if (!c.abre) Boxes::expect("CLAVE INCORRECTA");
        entrar(a, c.tipeado);
        // Checked in each case as well as in TearDown, so that a missing box is reported with the
        // entry that caused it.
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Aut_Menu::isLoaded(), !c.abre);
        EXPECT_EQ(Crear_Usuario::isLoaded(), c.abre);
        EXPECT_EQ(testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {admin}).toString(), stored);
    }
}

TEST_F(SpecialPassword, ARightEntryWithAnotherTargetOpensNothing)
{
    Aut_Menu* a = abrir("OTRA COSA");
    entrar(a, "01022010ADMIN");
    // The entry is accepted, so the prompt closes without a box even though its target matches
    // nothing.
    EXPECT_FALSE(Aut_Menu::isLoaded());
    EXPECT_FALSE(Crear_Usuario::isLoaded());
}

TEST_F(SpecialPassword, AUserWhoseScopeIsNotTodosIsRefused)
{
    // Only the scope differs from the session of SetUp. The entry typed below is the right one, so
    // the refusal can come from the scope alone.
    usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "QUELMA", "1");
    Aut_Menu* a = abrir();
    Boxes::expect("NO TIENES PERMISO");
    entrar(a, "01022010ADMIN");
    EXPECT_FALSE(Crear_Usuario::isLoaded());
    // Unlike a wrong password, a missing permission closes the prompt: typing again could not
    // help.
    EXPECT_FALSE(Aut_Menu::isLoaded());
}

TEST_F(SpecialPassword, AbortarClosesThePromptAndTheNextOpeningStartsEmpty)
{
    Aut_Menu* a = abrir();
    QTest::keyClicks(a->Text1, "ALGO");
    a->Command7->click();
    EXPECT_FALSE(Aut_Menu::isLoaded());
    testsupport::resetProgram();  // lets the closed prompt go
    usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
    EXPECT_TRUE(abrir()->Text1->Text().isEmpty());
}

TEST_F(SpecialPassword, AfterAPasswordChangeOnlyTheNewSpecialPasswordOpens)
{
    Usuario_Cambiar_Clave* c = Usuario_Cambiar_Clave::get();
    c->Show();
    QTest::keyClicks(c->Text15, "admin");
    QTest::keyClicks(c->Text16, "nueva");
    QTest::keyClicks(c->Text17, "nueva");
    Boxes::expect("Esta seguro que desea CAMBIAR TU CLAVE?", rt::vbYes);
    c->Command20->click();
    // The change empties the password field of the login, which is why the test logs in again
    // before it opens the prompt.
    ASSERT_TRUE(Login::get()->Text2->Text().isEmpty());

    // The next login, with the new password (the stored hash accepts it).
    const QString stored = testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {admin}).toString();
    // The new password was typed as nueva, yet the stored hash has to match its upper-case form.
    ASSERT_TRUE(Passwords::verify("NUEVA", stored));
    usuarios::iniciarSesion("ADMIN", "NUEVA", admin, "TODOS", "1");

    Aut_Menu* a = abrir();
    Boxes::expect("CLAVE INCORRECTA");
    entrar(a, "01022010ADMIN");
    EXPECT_FALSE(Crear_Usuario::isLoaded());
    // The same prompt takes the second entry: the old password was refused without closing it, and
    // entrar clears the field first.
    entrar(a, "01022010NUEVA");
    EXPECT_TRUE(Crear_Usuario::isLoaded());
    EXPECT_FALSE(Aut_Menu::isLoaded());
}

}  // namespace
