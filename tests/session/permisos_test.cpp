// The one permission check of every screen: "TODOS" passes, otherwise a row of the
// session's user asked afresh; codes read as numbers; 181 is a group, not a check.
#include "support/session_fixtures.h"

#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <gtest/gtest.h>

namespace {

class PermisosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::limpiar();
        Comandos_Consultas::Abrir_MYCONEX();
    }
    void TearDown() override { testsupport::resetProgram(); }

    // The session's user code replaced, the rest kept.
    static void conCodigo(const QString& cod)
    {
        session::Session s = session::Session::current();
        s.userCode = cod;
        session::Session::begin(s);
    }

    // The session record as the login leaves it.
    static void sesion(int codUsuario, const QString& scope)
    {
        session::Session s;
        s.userCode = QString::number(codUsuario);
        s.scope = scope;
        session::Session::begin(s);
        Login* l = Login::get();
        l->Text3->setText(s.userCode);
        l->Text5->setText(scope);
    }
};

TEST_F(PermisosTest, TodosPasaCadaCodigoMenosElGrupo)
{
    const int cod = fixtures::crearUsuario({.nombre = QStringLiteral("JEFE"), .clave = QStringLiteral("X")});
    sesion(cod, QStringLiteral("TODOS"));
    EXPECT_TRUE(Permisos::esTodos());
    for (int code : {1, 12, 22, 33, 107, 190, 274, 311, 9999}) EXPECT_TRUE(Permisos::tiene(code)) << code;
    EXPECT_FALSE(Permisos::tiene(Permisos::Codigo::GRUPO_TORRES));

    fixtures::darPermisos(cod, {QStringLiteral("181")});
    EXPECT_TRUE(Permisos::tiene(Permisos::Codigo::GRUPO_TORRES));
}

TEST_F(PermisosTest, TodosSeComparaExacto)
{
    const int cod = fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("X"),
                                            .sucursal = QStringLiteral("todos")});
    for (const QString& scope : {QStringLiteral("todos"), QStringLiteral(" TODOS"), QStringLiteral("QUELMA")}) {
        sesion(cod, scope);
        EXPECT_FALSE(Permisos::esTodos()) << scope.toStdString();
        EXPECT_FALSE(Permisos::tiene(22)) << scope.toStdString();
    }
}

TEST_F(PermisosTest, UnaFilaDelUsuarioYDelCodigo)
{
    const int ana = fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("X"),
                                            .sucursal = QStringLiteral("QUELMA")});
    const int luis = fixtures::crearUsuario({.nombre = QStringLiteral("LUIS"), .clave = QStringLiteral("X"),
                                             .sucursal = QStringLiteral("QUELMA")});
    fixtures::darPermisos(ana, {QStringLiteral("22"), QStringLiteral("022"), QStringLiteral("107")});
    fixtures::darPermisos(luis, {QStringLiteral("33")});
    sesion(ana, QStringLiteral("QUELMA"));

    EXPECT_TRUE(Permisos::tiene(22));
    EXPECT_TRUE(Permisos::tiene(107));
    EXPECT_FALSE(Permisos::tiene(33));   // another user's code
    EXPECT_FALSE(Permisos::tiene(10));   // a code that is a prefix or part of another
    EXPECT_FALSE(Permisos::tiene(2));

    // Asked afresh: a grant counts at the next check, a removal too.
    EXPECT_FALSE(Permisos::tiene(274));
    fixtures::darPermisos(ana, {QStringLiteral("274")});
    EXPECT_TRUE(Permisos::tiene(274));
    testsupport::exec(QStringLiteral("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = ? AND Permisos = 107"), {ana});
    EXPECT_FALSE(Permisos::tiene(107));
}

TEST_F(PermisosTest, SinSesionNadaSeConcede)
{
    fixtures::darPermisos(0, {QStringLiteral("22")});
    sesion(0, QString());
    conCodigo(QString());
    EXPECT_FALSE(Permisos::tiene(22));
    conCodigo(QStringLiteral("1 OR 1=1"));
    EXPECT_FALSE(Permisos::tiene(22));

    // A scope left from an earlier session grants nothing once the user code is emptied
    // (what the password change does before the next login).
    session::Session s;
    s.scope = QStringLiteral("TODOS");
    session::Session::begin(s);
    EXPECT_FALSE(Permisos::esTodos());
    EXPECT_FALSE(Permisos::tiene(22));
}

TEST_F(PermisosTest, CodigosGuardadosSeLeenComoNumeros)
{
    struct {
        QVariant stored;
        std::optional<int> code;
    } casos[] = {
        {QStringLiteral("22"), 22}, {QStringLiteral("022"), 22}, {QStringLiteral(" 7 "), 7}, {22, 22},
        {QStringLiteral("0181"), 181}, {QStringLiteral(""), std::nullopt}, {QStringLiteral("2a"), std::nullopt},
        {QStringLiteral("22.5"), std::nullopt}, {QVariant(), std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(Permisos::codigo(c.stored), c.code) << c.stored.toString().toStdString();
}

TEST_F(PermisosTest, UnaConsultaFallidaSeInforma)
{
    sesion(1, QStringLiteral("QUELMA"));
    // A closed connection is opened again on its next use; one that cannot be opened fails.
    Comandos_Consultas::closeAll();
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
    EXPECT_THROW(Permisos::tiene(22), rt::DbError);
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
}

}  // namespace
