// The first administrator of a new installation (marvo --create-admin NAME).
#include "support/session_fixtures.h"

#include "session/Administrador.h"
#include "session/Aut_Menu.h"
#include "session/Crear_Usuario.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "app/Menu_Principal.h"
#include "session/Passwords.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTest>

namespace {

// Creates the first administrator twice over, once by calling Administrador::crear and once by
// running the built marvo program, then logs in with the password it returned or printed. Both
// tests read the Usuarios and Funcionarios rows directly, so they depend on SetUp emptying what
// earlier tests left. The second test carries the printed special password on through the menu and
// the prompt to the user register. Each test ends by asking for the same name again, in the other
// letter case or the same one, and checks that the refusal leaves the stored hash and the row
// counts alone.
class AdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::limpiar();
    }
    void TearDown() override { testsupport::resetProgram(); }
};

TEST_F(AdminTest, CreaUnaVezConSuFuncionarioYEntra)
{
    // The employee works in the default branch, not in the first one by name.
    testsupport::exec(QStringLiteral("INSERT IGNORE INTO Sucursal (Sucursal) VALUES ('CIUDAD DEL ESTE'), ('QUELMA')"));
    // No login has run yet in this test, so the connection is opened here before crear needs it.
    Comandos_Consultas::Abrir_MYCONEX();
    const std::optional<Administrador::Creado> creado = Administrador::crear(QStringLiteral("admin"));
    ASSERT_TRUE(creado.has_value());
    const QString clave = creado->clave;
    EXPECT_EQ(clave.size(), 12);

    QSqlQuery q(testsupport::db());
    // The join proves that the user points at an existing employee. With no WHERE clause, a second
    // user and employee pair would show up as a second row, which the last q.next() rules out. The
    // hire date is compared inside the query, so the database's own clock decides what today is.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT u.Usuario, u.Sucursal, u.Password, u.Estado, f.Nombre, f.Sucursal, "
                                      "f.Habilitado, DATE_FORMAT(f.Fecha_Entrada, '%d%m%Y'), "
                                      "f.Fecha_Entrada = CURDATE() "
                                      "FROM Usuarios u JOIN Funcionarios f ON f.Cod_Funcionario = u.Cod_Funcionario")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("TODOS"));
    const QString stored = q.value(2).toString();
    EXPECT_TRUE(Passwords::isHash(stored));
    EXPECT_FALSE(stored.contains(clave));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("0"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("QUELMA"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(8).toInt(), 1);
    // The special password is the hire date as eight digits, day, month, year, followed by the
    // login password: someone hired on 5 March 2024 gets 05032024 and then the twelve characters,
    // twenty in all.
    EXPECT_EQ(creado->claveEspecial, q.value(7).toString() + clave);
    EXPECT_FALSE(q.next());

    // A second run refuses and changes nothing.
    EXPECT_EQ(Administrador::crear(QStringLiteral("ADMIN")), std::nullopt);
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios")).toString(), stored);
    // A count of 2 would mean the refused run had added its employee before finding the user name
    // taken.
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Funcionarios")).toInt(), 1);

    // Name and password go in as lower case although they are stored and handed out in upper case;
    // the login has to accept both.
    fixtures::entrar(QStringLiteral("admin"), clave.toLower());
    EXPECT_TRUE(Menu_Principal::get()->isVisible());
    EXPECT_EQ(Login::get()->Text4->Text(), QStringLiteral("QUELMA"));
    EXPECT_EQ(Menu_Principal::get()->Label6->Caption(), QStringLiteral("ADMINISTRADOR"));
}

// A new installation as a new user meets it: the administrator created from the command
// line logs in with the printed password, and the printed special password opens the
// user register.
TEST_F(AdminTest, DesdeLaLineaDeOrdenesHastaElRegistroDeUsuarios)
{
    const QString program = qEnvironmentVariable("MARVO_BUILD_DIR") + QStringLiteral("/marvo");
    if (!QFile::exists(program)) GTEST_SKIP() << "program not built: " << program.toStdString();

    QProcess p;
    // The program gets the settings file of the tests, so the rows it writes are the ones the
    // login and the queries below read.
    p.start(program, {QStringLiteral("--settings"), testsupport::settingsFile(), QStringLiteral("--create-admin"),
                      QStringLiteral("ADMIN")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The pattern is anchored at both ends: standard output must be exactly these two lines, with
    // no other message before, between or after them.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\AUsuario ADMIN, clave: ([A-Z0-9]{12})\\n"
                                          "Clave especial \\(ADMINISTRADOR > USUARIOS\\): ([0-9]{8}[A-Z0-9]{12})\\n\\z"))
            .match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const QString clave = m.captured(1);
    const QString especial = m.captured(2);
    EXPECT_TRUE(especial.endsWith(clave));

    fixtures::entrar(QStringLiteral("ADMIN"), clave);
    Menu_Principal* menu = Menu_Principal::get();
    ASSERT_TRUE(menu->isVisible());
    menu->Menu_Control_Usuarios->trigger();
    ASSERT_TRUE(Aut_Menu::isLoaded());
    Aut_Menu* a = Aut_Menu::get();
    ASSERT_TRUE(a->isVisible());
    QTest::keyClicks(a->Text1, especial);
    QTest::keyClick(a->Text1, Qt::Key_Return);
    // A refused entry would have shown a box, so an empty list tells a refusal apart from a
    // register that failed to open.
    EXPECT_TRUE(testsupport::Boxes::texts().isEmpty()) << testsupport::Boxes::texts().join("|").toStdString();
    ASSERT_TRUE(Crear_Usuario::isLoaded());
    EXPECT_TRUE(Crear_Usuario::get()->isVisible());

    // The same name again: refused, nothing printed, nothing changed.
    const QString stored = testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios")).toString();
    p.start(program, {QStringLiteral("--settings"), testsupport::settingsFile(), QStringLiteral("--create-admin"),
                      QStringLiteral("admin")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    // Nothing on standard output means that no password is handed out for an account that was not
    // created; the reason goes to standard error.
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray());
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QStringLiteral("ya existe")));
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios")).toInt(), 1);
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Funcionarios")).toInt(), 1);
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios")).toString(), stored);
}

}  // namespace
