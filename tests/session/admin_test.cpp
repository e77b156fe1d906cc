// The first administrator of a new installation (marvo --create-admin NAME).
#include "session_fixtures.h"

#include "session/Administrador.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Menu_Principal.h"
#include "session/Passwords.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QRegularExpression>

namespace {

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::limpiar();
    }
    void TearDown() override { testsupport::resetProgram(); }
};

TEST_F(AdminTest, CreaUnaVezYEntra)
{
    Comandos_Consultas::Abrir_MYCONEX();
    const std::optional<QString> clave = Administrador::crear(QStringLiteral("admin"));
    ASSERT_TRUE(clave.has_value());
    EXPECT_EQ(clave->size(), 12);

    QSqlQuery q(testsupport::db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Usuario, Sucursal, Password, Estado, Cod_Funcionario FROM Usuarios")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("TODOS"));
    const QString stored = q.value(2).toString();
    EXPECT_TRUE(Passwords::isHash(stored));
    EXPECT_FALSE(stored.contains(*clave));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("0"));
    EXPECT_TRUE(q.value(4).isNull());  // no employee
    EXPECT_FALSE(q.next());

    // A second run changes nothing.
    EXPECT_EQ(Administrador::crear(QStringLiteral("ADMIN")), std::nullopt);
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios")).toString(), stored);

    fixtures::entrar(QStringLiteral("admin"), clave->toLower());
    EXPECT_TRUE(Menu_Principal::get()->isVisible());
    EXPECT_EQ(Login::get()->Text4->Text(), QStringLiteral("QUELMA"));
}

TEST_F(AdminTest, DesdeLaLineaDeOrdenes)
{
    const QString program = qEnvironmentVariable("MARVO_BUILD_DIR") + QStringLiteral("/marvo");
    if (!QFile::exists(program)) GTEST_SKIP() << "program not built: " << program.toStdString();

    QProcess p;
    p.start(program, {QStringLiteral("--settings"), testsupport::settingsFile(), QStringLiteral("--create-admin"),
                      QStringLiteral("jefe")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\AUsuario JEFE, clave: ([A-Z0-9]{12})\\n\\z")).match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const QString stored =
        testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'JEFE'")).toString();
    EXPECT_TRUE(Passwords::verify(m.captured(1), stored));

    // Again: the user exists, nothing is printed on the standard output.
    p.start(program, {QStringLiteral("--settings"), testsupport::settingsFile(), QStringLiteral("--create-admin"),
                      QStringLiteral("JEFE")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios")).toInt(), 1);
}

}  // namespace
