// A user logged in is held, at every write, to the row and the rights the login read: one
// disabled, deleted, renamed, moved to another branch, no longer (or newly) "TODOS", or
// stripped of a permission since stores nothing and is told why.
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "session/Crear_Usuario.h"
#include "session/Login.h"
#include "session/Panel_Lembretes.h"
#include "session/Session.h"
#include "session/Vigencia.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::Boxes;

namespace {

int cuenta(const QString& sql, const QVariantList& binds = {})
{
    return testsupport::scalar(sql, binds).toInt();
}

class Derechos : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::limpiar();
        testsupport::truncate({"Sucursal", "menu", "Lembretes", "usuarios_permisos_cajas", "Usuarios_Permisos_Depositos"});
        testsupport::exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA'), ('ENCARNACION')");
        testsupport::exec("INSERT INTO menu (Cod_Permiso, Descripcion, Autor, orden, Modulo) VALUES "
                          "(22, 'MENU PROYECTOS', '', 1, 'MENU'), (31, 'MENU GASTOS', '', 2, 'MENU'), "
                          "(181, 'GRUPO TORRES', '', 3, 'MENSAJES')");
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
    // Logs the user in through the login screen.
    static void entrar(const QString& usuario)
    {
        fixtures::entrar(usuario, "CLAVE");
        ASSERT_TRUE(session::Session::current().active()) << Boxes::texts().join(" | ").toStdString();
        ASSERT_EQ(session::Session::current().login, usuario);
    }
    struct Cambio {
        const char* nombre;
        std::function<void(int cod)> hacer;  // what the administrator did since the login (none: nothing)
        std::function<QString()> mensaje;    // the refusal (none: the write is stored)
    };
    static void cambiar(const Cambio& c, int cod)
    {
        if (c.hacer) c.hacer(cod);
    }
};

// The users screen's OK of an administrator (scope "TODOS") logged in, for each change
// made to him since: only the unchanged one stores the new user "INTRUSO".
TEST_F(Derechos, AnAdministratorChangedSinceHisLoginStoresNoUser)
{
    const Cambio cambios[] = {
        {"unchanged", {}, {}},
        {"disabled", [](int cod) { testsupport::exec("UPDATE Usuarios SET Estado = '1' WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::desabilitado("ADMIN"); }},
        {"moved to QUELMA",
         [](int cod) { testsupport::exec("UPDATE Usuarios SET Sucursal = 'QUELMA' WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::sinTodos("ADMIN", "QUELMA"); }},
        {"scope written otherwise",
         [](int cod) { testsupport::exec("UPDATE Usuarios SET Sucursal = 'todos' WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::sinTodos("ADMIN", "todos"); }},
        {"deleted", [](int cod) { testsupport::exec("DELETE FROM Usuarios WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::eliminado("ADMIN"); }},
        {"renamed", [](int cod) { testsupport::exec("UPDATE Usuarios SET Usuario = 'JEFE' WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::renombrado("ADMIN", "JEFE"); }},
        // A code taken from a "TODOS" user changes nothing he may do.
        {"a code taken away", [](int cod) { testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = ?", {cod}); },
         {}},
    };
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        testsupport::truncate({"Usuarios", "Usuario_Permisos"});
        const int admin = fixtures::crearUsuario({.nombre = "ADMIN", .clave = "CLAVE", .sucursal = "TODOS"});
        fixtures::darPermisos(admin, {"22"});
        entrar("ADMIN");
        cambiar(c, admin);

        Crear_Usuario* f = Crear_Usuario::get();
        f->Show();
        ASSERT_TRUE(f->Timer1->fireIfArmed());
        f->Command6->click();
        f->Text6->setText("INTRUSO");
        f->Text7->setText("X1");
        f->Combo1->setText("TODOS");
        if (c.mensaje) Boxes::expect(c.mensaje());
        const int marcas = cuenta("SELECT COUNT(*) FROM marcas_escritura");
        f->Command1->click();
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'INTRUSO'"), c.mensaje ? 0 : 1);
        // A refused write leaves not even its mark.
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM marcas_escritura"), marcas + (c.mensaje ? 0 : 1));
    }
}

// A clerk of one branch with two codes saves a reminder (a write every user has, on the
// panel's own connection) after each change.
TEST_F(Derechos, AClerkIsHeldToHisBranchAndToTheCodesTheLoginFound)
{
    const Cambio cambios[] = {
        {"unchanged", {}, {}},
        {"moved to ENCARNACION",
         [](int cod) { testsupport::exec("UPDATE Usuarios SET Sucursal = 'ENCARNACION' WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::otraSucursal("CAJERO", "QUELMA", "ENCARNACION"); }},
        {"made TODOS", [](int cod) { testsupport::exec("UPDATE Usuarios SET Sucursal = 'TODOS' WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::conTodos("CAJERO", "QUELMA"); }},
        {"code 22 taken away",
         [](int cod) { testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = ? AND Permisos = 22", {cod}); },
         [] { return ::Vigencia::sinPermisos("CAJERO", "22 MENU PROYECTOS"); }},
        {"every code taken away",
         [](int cod) { testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = ?", {cod}); },
         [] { return ::Vigencia::sinPermisos("CAJERO", "22 MENU PROYECTOS, 31 MENU GASTOS"); }},
        {"disabled and his codes deleted",
         [](int cod) {
             testsupport::exec("UPDATE Usuarios SET Estado = '1' WHERE Cod_Usuario = ?", {cod});
             testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = ?", {cod});
         },
         [] { return ::Vigencia::desabilitado("CAJERO"); }},
        // A code given, or the message group left, takes nothing from him.
        {"code 1 given", [](int cod) { fixtures::darPermisos(cod, {"1"}); }, {}},
        {"group left",
         [](int cod) { testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = ? AND Permisos = 181", {cod}); },
         {}},
    };
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        testsupport::truncate({"Usuarios", "Usuario_Permisos", "Lembretes"});
        const int cajero = fixtures::crearUsuario({.nombre = "CAJERO", .clave = "CLAVE", .sucursal = "QUELMA"});
        fixtures::darPermisos(cajero, {"31", "022", "181"});
        entrar("CAJERO");
        EXPECT_EQ(session::Session::current().permisosLeidos, (std::vector<int>{22, 31}));
        cambiar(c, cajero);

        auto* p = Menu_Principal::get()->findChild<Panel_Lembretes*>();
        ASSERT_NE(p, nullptr);
        p->Command30->click();
        p->Text14->setText("LLAMAR AL BANCO");
        if (c.mensaje) Boxes::expect(c.mensaje());
        p->Command17->click();
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Lembretes"), c.mensaje ? 0 : 1);
    }
}

// The refusal's words name what he may no longer do; a session begun without the login
// holds the writes to nothing.
TEST_F(Derechos, TheRefusalsSayWhatAndThatNothingWasStored)
{
    const QString textos[] = {
        ::Vigencia::desabilitado("ANA"),
        ::Vigencia::eliminado("ANA"),
        ::Vigencia::renombrado("ANA", "ANITA"),
        ::Vigencia::sinTodos("ANA", "QUELMA"),
        ::Vigencia::otraSucursal("ANA", "QUELMA", "ENCARNACION"),
        ::Vigencia::conTodos("ANA", "QUELMA"),
        ::Vigencia::sinPermisos("ANA", "16 CAJA"),
        ::Vigencia::cambiado("ANA"),
    };
    EXPECT_EQ(textos[0], "EL USUARIO ANA FUE DESABILITADO: YA NO PUEDE GUARDAR NADA. LA OPERACION NO FUE GUARDADA");
    EXPECT_EQ(textos[4], "EL USUARIO ANA FUE CAMBIADO DE LA SUCURSAL QUELMA A ENCARNACION: INGRESE DE NUEVO AL "
                         "SISTEMA PARA SEGUIR. LA OPERACION NO FUE GUARDADA");
    EXPECT_EQ(textos[6], "EL USUARIO ANA YA NO TIENE PERMISO PARA: 16 CAJA: INGRESE DE NUEVO AL SISTEMA PARA SEGUIR. "
                         "LA OPERACION NO FUE GUARDADA");
    for (const QString& t : textos) {
        EXPECT_TRUE(t.startsWith("EL USUARIO ANA ") || t.startsWith("LOS DATOS DEL USUARIO ANA ")) << t.toStdString();
        EXPECT_TRUE(t.endsWith(". LA OPERACION NO FUE GUARDADA")) << t.toStdString();
    }

    testsupport::beginSession("99", "NADIE", "QUELMA");
    EXPECT_FALSE(::Vigencia::condicion().has_value());
    session::Session s = session::Session::current();
    s.permisosLeidos = std::vector<int>{};
    session::Session::begin(s);
    ASSERT_TRUE(::Vigencia::condicion().has_value());
    EXPECT_EQ(::Vigencia::condicion()->binds, (QVariantList{"99", "NADIE", "QUELMA"}));
    EXPECT_EQ(::Vigencia::permisosDe({31, std::nullopt, 22, 31, 181}), (std::vector<int>{22, 31}));
}

}  // namespace
