// The password change of the logged-in user, and the end of his session.
#include "usuarios_fixture.h"

#include "session/Aut_Menu.h"
#include "session/Usuario_Cambiar_Clave.h"
#include "support/password_hashes.h"

#include <QApplication>
#include <QTest>
#include <utility>

using testsupport::Boxes;

namespace {

// Drives the password-change form through its own widgets and checks the outcome in the Usuarios
// table, the session and the open windows. SetUp creates two accounts, logs in the first, leaves
// the main window shown and the login hidden, and keeps both stored passwords for later
// comparison. A test then opens the form, types the three entries, queues the answers to the
// message boxes and presses the button. The answers must be queued before the click, because the
// boxes appear while the click is handled. A refusal must leave everything as SetUp left it, while
// a success ends the session.
class PasswordChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        usuarios::datosBasicos();
        admin = usuarios::crearUsuario("ADMIN", "ADMIN", "TODOS", "1");
        // Another account of the same employee: its password must not change.
        otro = usuarios::crearUsuario("OTRO", "OTRO", "QUELMA", "1");
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
        Menu_Principal::get()->Show();
        Login::get()->Hide();
        // Read once both rows exist. The stored text itself is compared later, so a row rewritten
        // with a different hash of the same password also counts as a change.
        antes = clave(admin);
        antesOtro = clave(otro);
    }
    void TearDown() override
    {
        // A non-fatal check, so the reset below still runs when a box never showed.
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
    static QString clave(qint64 cod)
    {
        return testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {cod}).toString();
    }
    static Usuario_Cambiar_Clave* abrir()
    {
        Usuario_Cambiar_Clave* c = Usuario_Cambiar_Clave::get();
        c->Show();
        return c;
    }
    // Empties the fields first because key clicks add to the text already there, and one form
    // serves several cases. Real key events are used so that the field's own handling takes part:
    // "admin" typed here has to match the password "ADMIN".
    static void tipear(Usuario_Cambiar_Clave* c, const QString& vieja, const QString& nueva, const QString& repetida)
    {
        for (auto* t : {c->Text15, c->Text16, c->Text17}) t->setText("");
        QTest::keyClicks(c->Text15, vieja);
        QTest::keyClicks(c->Text16, nueva);
        QTest::keyClicks(c->Text17, repetida);
    }
    // Compares with the values SetUp left: the login form's fields, the session object, the
    // visible windows and both stored passwords. The user code is held in two places, the session
    // and Text3 of the login, and both must still agree with the account.
    void sesionIntacta()
    {
        EXPECT_EQ(Login::get()->Text1->Text(), "ADMIN");
        EXPECT_EQ(session::Session::current().userCode, QString::number(admin));
        EXPECT_EQ(Login::get()->Text3->Text(), QString::number(admin));
        EXPECT_EQ(Login::get()->Text5->Text(), "TODOS");
        EXPECT_TRUE(Menu_Principal::get()->isVisible());
        EXPECT_FALSE(Login::get()->isVisible());
        EXPECT_TRUE(Usuario_Cambiar_Clave::isLoaded());
        EXPECT_EQ(clave(admin), antes);
        EXPECT_EQ(clave(otro), antesOtro);
    }

    qint64 admin = 0;
    qint64 otro = 0;
    QString antes;
    QString antesOtro;
};

TEST_F(PasswordChange, RefusalsChangeNothingAndKeepTheSession)
{
    struct Case {
        const char* vieja;
        const char* nueva;
        const char* repetida;
        // The answer to the first question. With vbNo no second box may follow, even though the
        // entries of that row are valid.
        int respuesta;
        const char* mensaje;  // "" = none after the question
    };
    // Each row answered with yes breaks one rule only, so its message names that rule. Two empty
    // new passwords agree with each other and so get past the comparison to the last message.
    const Case cases[] = {
        {"ADMIN", "NUEVA", "NUEVA", rt::vbNo, ""},
        {"OTRA", "NUEVA", "NUEVA", rt::vbYes, "LA CLAVE ANTIGUA ESTA INCORRECTA"},
        {"", "NUEVA", "NUEVA", rt::vbYes, "LA CLAVE ANTIGUA ESTA INCORRECTA"},
        {"admin", "NUEVA", "NUEVO", rt::vbYes, "LA CLAVE NUEVA NO SE ESCRIBIO CORRECTAMENTE"},
        {"admin", "NUEVA", "", rt::vbYes, "LA CLAVE NUEVA NO SE ESCRIBIO CORRECTAMENTE"},
        {"admin", "", "", rt::vbYes, "POR FAVOR INFORME UNA CLAVE NUEVA"},
    };
    Usuario_Cambiar_Clave* c = abrir();
    EXPECT_EQ(c->Frame15->Caption(), " DATOS DE NUEVA CLAVE ");
    for (auto* t : {c->Text15, c->Text16, c->Text17}) EXPECT_EQ(t->echoMode(), QLineEdit::Password);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.vieja) + "/" + k.nueva + "/" + k.repetida);
        tipear(c, k.vieja, k.nueva, k.repetida);
        // Queued in the order of appearance: the question comes before the entries are judged,
        // then the refusal if the row has one.
        Boxes::expect("Esta seguro que desea CAMBIAR TU CLAVE?", k.respuesta);
        if (*k.mensaje) Boxes::expect(k.mensaje);
        c->Command20->click();
        // Checked after each case, so a change is reported under the case that caused it and
        // cannot pass into the next one.
        sesionIntacta();
        // The fields keep what was typed.
        EXPECT_EQ(c->Text16->Text(), QString(k.nueva).toUpper());
    }
}

// By keyboard alone: Enter goes from field to field and ends on CAMBIAR without pressing it;
// Enter there asks, NO changes nothing, and the next Enter with SI changes the password.
TEST_F(PasswordChange, EnterChainEndsOnCambiarAndEnterThereAsks)
{
    Usuario_Cambiar_Clave* c = abrir();
    // Without an active window Qt reports no focus widget, and the checks below would fail
    // whatever Enter did.
    QApplication::setActiveWindow(c);
    c->Text15->setFocus();
    // The first pair spells out its type so that the two brace lists after it become the same kind
    // of pair. The focus check is fatal because typing into the wrong field would make the rest
    // meaningless.
    for (const auto& [field, typed] : {std::pair{c->Text15, "admin"}, {c->Text16, "nueva"}, {c->Text17, "nueva"}}) {
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), c->Command20);
    // No answer has been queued yet, so a box seen here could only come from the Enter keys that
    // moved the focus.
    EXPECT_TRUE(Boxes::seen().isEmpty()) << "the Enter that reached CAMBIAR pressed it";
    Boxes::expect("Esta seguro que desea CAMBIAR TU CLAVE?", rt::vbNo);
    QTest::keyClick(c->Command20, Qt::Key_Return);
    sesionIntacta();
    // Nothing is typed again: the fields still hold their entries after the NO, and this second
    // question works on them.
    Boxes::expect("Esta seguro que desea CAMBIAR TU CLAVE?", rt::vbYes);
    QTest::keyClick(c->Command20, Qt::Key_Return);
    EXPECT_TRUE(Passwords::verify("NUEVA", clave(admin)));
    EXPECT_EQ(Boxes::seen().size(), 2);
}

TEST_F(PasswordChange, SuccessStoresTheHashOnTheOwnRowAndEndsTheSession)
{
    Aut_Menu::get()->Show();  // another screen of the session
    Usuario_Cambiar_Clave* c = abrir();
    tipear(c, "admin", "nueva", "nueva");
    Boxes::expect("Esta seguro que desea CAMBIAR TU CLAVE?", rt::vbYes);
    c->Command20->click();

    const QString stored = clave(admin);
    // Three separate facts: the column holds a hash and not plain text, the hash is of the
    // upper-case form of what was typed, and the old password no longer opens the account.
    EXPECT_TRUE(Passwords::isHash(stored));
    EXPECT_TRUE(Passwords::verify("NUEVA", stored));
    EXPECT_FALSE(Passwords::verify("ADMIN", stored));
    EXPECT_EQ(clave(otro), antesOtro);

    // The session is over: every screen but the login and the main window closed, the
    // main window hidden, every session field empty, the login shown.
    EXPECT_FALSE(Usuario_Cambiar_Clave::isLoaded());
    EXPECT_FALSE(Aut_Menu::isLoaded());
    ASSERT_TRUE(Menu_Principal::isLoaded());
    EXPECT_FALSE(Menu_Principal::get()->isVisible());
    Login* l = Login::get();
    EXPECT_TRUE(l->isVisible());
    for (auto* t : {l->Text1, l->Text2, l->Text3, l->Text4, l->Text5}) EXPECT_TRUE(t->Text().isEmpty()) << t->objectName().toStdString();
    EXPECT_FALSE(session::Session::current().active());
    EXPECT_TRUE(session::Session::current().login.isEmpty());
    // The login and the main window. The count also catches a screen left open that this test does
    // not name.
    EXPECT_EQ(rt::Form::loadedForms().size(), 2);
}

// Trailing spaces never count in the old, the new or the repeated password; a leading
// space does. The stored password is a hash of exactly `guardada` (the previous version
// hashed a password with the spaces it was typed with).
TEST_F(PasswordChange, TrailingSpacesNeverCount)
{
    struct Case {
        const char* guardada;
        const char* vieja;
        const char* nueva;
        const char* repetida;
        const char* mensaje;  // "" = changed: the session ends
        const char* hashDe;   // what the stored hash is then of, exactly
    };
    // In the third row the hash includes a trailing space and the typed "admin" has none, yet it
    // is accepted and the new hash is of "NUEVA" alone. In the last row three blanks shrink to
    // nothing, so the answer is the one for an empty password and not the one for a mismatch.
    const Case cases[] = {
        {"ADMIN", "admin ", "nueva ", "nueva", "", "NUEVA"},
        {"ADMIN", "admin", "nueva", "nueva  ", "", "NUEVA"},
        {"ADMIN ", "admin", "nueva", "nueva", "", "NUEVA"},
        {"ADMIN ", "admin ", "nueva ", "nueva ", "", "NUEVA"},
        {"ADMIN", " admin", "nueva", "nueva", "LA CLAVE ANTIGUA ESTA INCORRECTA", "ADMIN"},
        {"ADMIN", "admin", " nueva", "nueva", "LA CLAVE NUEVA NO SE ESCRIBIO CORRECTAMENTE", "ADMIN"},
        {"ADMIN", "admin", "   ", "   ", "POR FAVOR INFORME UNA CLAVE NUEVA", "ADMIN"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("'") + k.guardada + "' / '" + k.vieja + "' / '" + k.nueva + "' / '" + k.repetida + "'");
        // The reset keeps the Usuarios rows, so the accounts made in SetUp stay usable; the
        // session and windows have to be built again because a successful case ends them.
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", k.guardada, admin, "TODOS", "1");
        Menu_Principal::get()->Show();
        Login::get()->Hide();
        // Set for each case, since an earlier one may have left the hash of "NUEVA" in the row.
        testsupport::exec("UPDATE Usuarios SET Password = ? WHERE Cod_Usuario = ?", {testsupport::hashOf(k.guardada), admin});
        Usuario_Cambiar_Clave* c = abrir();
        tipear(c, k.vieja, k.nueva, k.repetida);
        Boxes::expect("Esta seguro que desea CAMBIAR TU CLAVE?", rt::vbYes);
        if (*k.mensaje) Boxes::expect(k.mensaje);
        c->Command20->click();
        EXPECT_EQ(Boxes::pending(), 0);
        // Compared with the exact text: a check that ignores trailing spaces could not tell
        // "NUEVA" from "NUEVA ".
        EXPECT_TRUE(testsupport::isHashOf(clave(admin), k.hashDe)) << clave(admin).toStdString();
        // A row with a message is a refusal and must leave the session active; a row without one
        // must end it.
        EXPECT_EQ(session::Session::current().active(), *k.mensaje != 0);
        EXPECT_EQ(clave(otro), antesOtro);
    }
}

TEST_F(PasswordChange, AUserWithoutARowKeepsHisSessionWithAMessage)
{
    // Only the user code is altered, so the form works as usual until it looks for the row of user
    // 999.
    usuarios::cambiarSesion([](session::Session& s) { s.userCode = "999"; });
    Usuario_Cambiar_Clave* c = abrir();
    tipear(c, "admin", "nueva", "nueva");
    Boxes::expect("Esta seguro que desea CAMBIAR TU CLAVE?", rt::vbYes);
    Boxes::expect("NO SE ENCONTRO TU USUARIO, LA CLAVE NO FUE CAMBIADA");
    c->Command20->click();
    // Put back before the comparison, which expects the session to carry the code of admin.
    usuarios::cambiarSesion([&](session::Session& s) { s.userCode = QString::number(admin); });
    sesionIntacta();
}

TEST_F(PasswordChange, VolverClosesWithoutStoring)
{
    Usuario_Cambiar_Clave* c = abrir();
    // These entries would be accepted by the other button, so an unchanged column shows that
    // closing alone stores nothing.
    tipear(c, "admin", "nueva", "nueva");
    c->Command19->click();
    EXPECT_FALSE(Usuario_Cambiar_Clave::isLoaded());
    EXPECT_EQ(clave(admin), antes);
}

// The fields stay empty here: Enter moves the focus on without requiring an entry.
TEST_F(PasswordChange, EnterMovesThroughTheFieldsToCambiar)
{
    Usuario_Cambiar_Clave* c = abrir();
    QApplication::setActiveWindow(c);
    c->Text15->setFocus();
    QTest::keyClick(c->Text15, Qt::Key_Return);
    EXPECT_TRUE(c->Text16->hasFocus());
    QTest::keyClick(c->Text16, Qt::Key_Return);
    EXPECT_TRUE(c->Text17->hasFocus());
    QTest::keyClick(c->Text17, Qt::Key_Return);
    EXPECT_TRUE(c->Command20->hasFocus());
}

}  // namespace
