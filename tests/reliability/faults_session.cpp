// The user register's save and a message sent to a group, each with every statement of
// its transaction failing in turn; and the session's own single-row writes: the password
// change, a message marked read and the reminders.
#include "faults_harness.h"

#include "app/Menu_Principal.h"
#include "session/Central_Mensajes.h"
#include "session/Comandos_Consultas.h"
#include "session/Crear_Usuario.h"
#include "session/Login.h"
#include "session/Panel_Lembretes.h"
#include "session/Passwords.h"
#include "session/Session.h"
#include "session/Usuario_Cambiar_Clave.h"

#include <gtest/gtest.h>


namespace {

// Puts the session's screens through their database writes with the fault harness: user save and
// deletion, group message, password change, message read and reminders. The fixture refills the
// shared tables before each test, and the tests add the rows their own case needs. Each scenario
// resets the program and logs in, since screens and session do not carry over, then fills the
// screen; a separate step does the press, and a last one counts rows to tell a complete write.
// Timers are fired by hand, so nothing waits for the clock.
int count(const QString& sql)
{
    return testsupport::scalar(sql).toInt();
}

// Picks an entry as a user would. Setting the index from code does not emit activated in Qt, so
// the signal is sent by hand for the screen's handler to run. A text missing from the list fails
// the assertion and leaves this helper, but the caller goes on.
void choose(rt::ComboBox* c, const QString& text)
{
    const int i = c->findText(text, Qt::MatchFixedString);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Starts a session without going through the login's own check. The same user, code, scope and
// branch are written to the Login screen's fields, so that code reading either place finds the
// same values.
void login(const QString& name, qint64 cod, const QString& scope)
{
    session::Session s;
    s.userCode = QString::number(cod);
    s.login = name;
    s.scope = scope;
    s.branch = scope == "TODOS" ? QStringLiteral("QUELMA") : scope;
    session::Session::begin(s);
    Login* l = Login::get();
    l->Text1->setText(name);
    l->Text3->setText(s.userCode);
    l->Text5->setText(scope);
    l->Text4->setText(s.branch);
}

// Holds the common starting data: two branches, two menu rights, two cash boxes, two deposits, and
// six employees with a user each. The tests rely on these numbers.
class SessionFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        // Lembretes and proyectos are not in this list, so the tests that write to them delete
        // their own rows at the end.
        testsupport::truncate({"Usuarios", "Usuario_Permisos", "menu", "usuarios_permisos_cajas",
                               "Usuarios_Permisos_Depositos", "Sucursal", "Cuentas", "Depositos", "Funcionarios",
                               "Mensages"});
        testsupport::exec("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA'), ('ENCARNACION')");
        // Two rights are enough: the user save starts with right 1 granted and adds 31.
        testsupport::exec("INSERT INTO menu (Cod_Permiso, Descripcion, Autor, orden, Modulo) VALUES "
                          "(1, 'MENU RRHH', '', 1, 'MENU'), (31, 'MENU GASTOS', '', 3, 'MENU')");
        testsupport::exec("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal) VALUES "
                          "(1, 'CAJA CENTRAL', 'G$', 'QUELMA'), (2, 'CAJA DOLAR', 'U$D', 'QUELMA')");
        testsupport::exec("INSERT INTO Depositos (Cod_Deposito, Descripcion, Sucursal, Habilitado) VALUES "
                          "(1, 'DEPOSITO CENTRAL', 'QUELMA', '1'), (2, 'DEPOSITO ENC', 'ENCARNACION', '1')");
        for (int i = 1; i <= 6; ++i) {
            testsupport::exec("INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal, Habilitado) VALUES (?, ?, 'QUELMA', '1')",
                              {i, QStringLiteral("EMPLEADO %1").arg(i)});
            // The user code is left to the database, yet the tests take USER1 as 1, USER2 as 2 and
            // so on. The users must therefore go into an emptied table in this order. The password
            // is stored as a hash of CLAVE, the old password typed in the password change.
            testsupport::exec("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado, Cod_Funcionario) VALUES (?, 'QUELMA', ?, '0', ?)",
                              {QStringLiteral("USER%1").arg(i), Passwords::hash("CLAVE"), QString::number(i)});
        }
    }
    void TearDown() override { testsupport::resetProgram(); }
};

TEST_F(SessionFaults, EveryStatementOfUserSaveAndGroupMessage)
{
    // USER2 has a right of each list; the change rewrites the user and its three lists.
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (2, 1)");
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES ('1', 2, 'X', '')");
    testsupport::exec("INSERT INTO Usuarios_Permisos_Depositos (Cod_Usuario, Cod_Deposito, Acceder, Transferir) "
                      "VALUES (2, '1', 'X', 'X')");
    faults::record(faults::run(
        {"user save (GUARDAR, three lists)",
         [] {
             testsupport::resetProgram();
             login("USER1", 1, "TODOS");
             Crear_Usuario* f = Crear_Usuario::get();
             f->Show();
             // Runs the screen's delayed loading now, so the user list is filled before the rows
             // are searched.
             f->Timer1->fireIfArmed();
             // Finds the user by the code in column 0, not by position, so the order of the list
             // does not matter. Row 0 is skipped.
             for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
                 if (f->MSHFlexGrid1->TextMatrix(r, 0) == "2") f->MSHFlexGrid1->clickCell(r, 1);
             // The click on the row must have armed this timer. If user 2 was not in the list,
             // nothing was clicked, and the setup stops here instead of saving some other state.
             ASSERT_TRUE(f->Timer2->fireIfArmed());
             ASSERT_EQ(f->Command6->Caption(), "MODIFICAR");
             // The button must be pressed before the fields are filled, as it turns the loaded
             // user into one being changed.
             f->Command6->click();
             f->Text6->setText("USUARIO DOS");
             f->Combo1->setText("ENCARNACION");
             // Shows one of the three lists through Combo2 and clicks the cell of the row with the
             // given code. The grid passed must be the one that the list name shows. An unknown
             // code clicks nothing, which shows up later as a missing row in the check.
             const auto mark = [f](const QString& grid, rt::FlexGrid* g, const QString& code, int col) {
                 f->Combo2->setText(grid);
                 for (int r = 1; r < g->Rows(); ++r)
                     if (g->TextMatrix(r, 0) == code) g->clickCell(r, col);
             };
             // Each call adds a second entry to a list that already holds one, so the three lists
             // end with two rows each.
             mark("PERMISO DE ACCESO", f->MSHFlexGrid2, "31", 0);
             mark("PERMISO A CAJAS", f->MSHFlexGrid3, "2", 4);
             mark("PERMISO A DEPOSITOS", f->MSHFlexGrid4, "2", 3);
         },
         [] { Crear_Usuario::get()->Command1->click(); },
         [] {
             // The new name and branch and all three lists must be there together. A save cut off
             // after removing the old rights, or between two lists, would miss at least one of
             // these counts.
             return count("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'USUARIO DOS' AND Sucursal = 'ENCARNACION'") == 1 &&
                    count("SELECT COUNT(*) FROM Usuario_Permisos WHERE Cod_Usuario = 2") == 2 &&
                    count("SELECT COUNT(*) FROM usuarios_permisos_cajas WHERE Cod_Usuario = 2") == 2 &&
                    count("SELECT COUNT(*) FROM Usuarios_Permisos_Depositos WHERE Cod_Usuario = 2") == 2;
         }}));

    // Six users exist and the table of messages starts empty, so five rows are expected: one for
    // each user but the sender.
    faults::record(faults::run({"message to a group (ENVIAR)",
                                [] {
                                    testsupport::resetProgram();
                                    login("USER1", 1, "QUELMA");
                                    // The connection is opened in the setup, ahead of the screen,
                                    // so opening it is not part of the press under test.
                                    Comandos_Consultas::Abrir_MYCONEX();
                                    Central_Mensajes* f = Central_Mensajes::get();
                                    f->Timer8->fireIfArmed();
                                    f->Command10->press();
                                    // The kind of recipient is chosen before the group, and
                                    // choose() asserts that each text is really in its list.
                                    choose(f->Combo1, "GRUPO");
                                    choose(f->Combo2, "GENERAL");
                                    f->Text11->setText("AVISO");
                                    f->Text10->setText("Mañana no hay reunión.");
                                },
                                [] { Central_Mensajes::get()->Command8->press(); },
                                [] { return count("SELECT COUNT(*) FROM Mensages") == 5; }}));
}

// ELIMINAR of a user: his messages and projects are kept under a name no later user takes,
// and his four tables' rows go, all in one transaction.
TEST_F(SessionFaults, EveryStatementOfUserDeletion)
{
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (3, 1)");
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES ('1', 3, 'X', '')");
    // One message is sent by USER3 and the other received by him, so the deletion has to deal with
    // the name in both columns.
    testsupport::exec("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) VALUES "
                      "(NOW(), 'USER1', 'USER3', 'HOLA', '0', 'A'), (NOW(), 'USER3', 'USER2', 'CHAU', '0', 'B')");
    // A fixed code lets the check and the final cleanup name this project without touching others.
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Estado, Sucursal, Usuario_Modificado) "
                      "VALUES (77001, 'PENDIENTE', 'QUELMA', 'USER3')");
    faults::record(faults::run(
        {"user deletion (ELIMINAR)",
         [] {
             testsupport::resetProgram();
             login("USER1", 1, "TODOS");
             Crear_Usuario* f = Crear_Usuario::get();
             f->Show();
             f->Timer1->fireIfArmed();
             for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
                 if (f->MSHFlexGrid1->TextMatrix(r, 0) == "3") f->MSHFlexGrid1->clickCell(r, 1);
             ASSERT_TRUE(f->Timer2->fireIfArmed());
             // Confirms that a user is loaded and can be deleted; otherwise the press would
             // exercise nothing.
             ASSERT_TRUE(f->Command2->isEnabled());
         },
         [] { Crear_Usuario::get()->Command2->click(); },
         [] {
             // The user and his menu rights are gone, but both messages remain, and neither they
             // nor the project carry the name USER3 any more.
             return count("SELECT COUNT(*) FROM Usuarios WHERE Cod_Usuario = 3") == 0 &&
                    count("SELECT COUNT(*) FROM Usuario_Permisos WHERE Cod_Usuario = 3") == 0 &&
                    count("SELECT COUNT(*) FROM Mensages") == 2 &&
                    count("SELECT COUNT(*) FROM Mensages WHERE Emisor = 'USER3' OR Receptor = 'USER3'") == 0 &&
                    count("SELECT COUNT(*) FROM proyectos WHERE Cod_Proyecto = 77001 AND Usuario_Modificado = 'USER3'") == 0;
         }}));
    // SetUp does not empty proyectos, so the row would otherwise stay and collide with its fixed
    // code on another run.
    testsupport::exec("DELETE FROM proyectos WHERE Cod_Proyecto = 77001");
}

// The session's writes of one row, each a press of its own: the user's new password, a
// message marked read, a new reminder and a reminder done.
TEST_F(SessionFaults, EveryStatementOfTheSessionsSingleRowWrites)
{
    faults::record(faults::run({"password change (CAMBIAR)",
                                [] {
                                    testsupport::resetProgram();
                                    login("USER1", 1, "QUELMA");
                                    // Opened as the login leaves it (its old marks' cleanup done).
                                    Comandos_Consultas::Abrir_BD_S();
                                    Usuario_Cambiar_Clave* f = Usuario_Cambiar_Clave::get();
                                    f->Show();
                                    // The current password first, then the new one twice. The old
                                    // one must match the hash stored by SetUp.
                                    f->Text15->setText("CLAVE");
                                    f->Text16->setText("NUEVA");
                                    f->Text17->setText("NUEVA");
                                },
                                [] { Usuario_Cambiar_Clave::get()->Command20->click(); },
                                [] {
                                    // The table holds a hash, so the new password is checked with
                                    // verify() and not by comparing texts.
                                    return Passwords::verify(
                                        "NUEVA", testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = 1")
                                                     .toString());
                                }}));

    // Addressed to USER1, who logs in below, and unread with Estado '0'. The fixed code 71 lets
    // the setup prove which message it opened.
    testsupport::exec("INSERT INTO Mensages (Cod_Mensage, Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) VALUES "
                      "(71, NOW(), 'USER2', 'USER1', 'HOLA', '0', 'SALUDO')");
    faults::record(faults::run({"message marked read (OK)",
                                [] {
                                    testsupport::resetProgram();
                                    login("USER1", 1, "QUELMA");
                                    Comandos_Consultas::Abrir_MYCONEX();
                                    Central_Mensajes* f = Central_Mensajes::get();
                                    f->Timer8->fireIfArmed();
                                    f->MSHFlexGrid1->clickCell(1, 0);
                                    // Makes sure that the clicked row is message 71 before going
                                    // on, since the check looks at that row alone.
                                    ASSERT_EQ(f->Label17->Caption(), "71");
                                    f->Command7->press();
                                },
                                [] { Central_Mensajes::get()->Command11->press(); },
                                [] { return count("SELECT COUNT(*) FROM Mensages WHERE Cod_Mensage = 71 AND Estado = '1'") == 1; }}));

    // The reminders panel of the main window, of USER1's employee.
    const auto panel = [] {
        // Prepares the reminders panel and returns it. The order matters: the employee code goes
        // into the session before the list is loaded.
        testsupport::resetProgram();
        login("USER1", 1, "QUELMA");
        // login() begins a session without an employee code, so the current one is copied,
        // completed with code 1 and begun again.
        session::Session s = session::Session::current();
        s.employeeCode = "1";
        session::Session::begin(s);
        Menu_Principal* m = Menu_Principal::get();
        auto* p = m->findChild<Panel_Lembretes*>();
        // The panel is created when the main window has none. With the window as its parent, Qt
        // deletes it along with the window, and the press below can find it through findChild.
        if (!p) p = new Panel_Lembretes(m);
        p->Cargar_Lista();
        return p;
    };
    faults::record(faults::run({"new reminder (SALVAR)",
                                [panel] {
                                    Panel_Lembretes* p = panel();
                                    // Opens the entry of a new reminder; the title and text are
                                    // typed after it, and Command17 then saves them.
                                    p->Command30->click();
                                    p->Text14->setText("LLAMAR AL BANCO");
                                    p->Text13->setText("ANTES DE LAS 10");
                                },
                                [] { Menu_Principal::get()->findChild<Panel_Lembretes*>()->Command17->click(); },
                                [] {
                                    return count("SELECT COUNT(*) FROM Lembretes WHERE Cod_Funcionario = '1' AND Estado = '0' "
                                                 "AND Titulo = 'LLAMAR AL BANCO'") == 1;
                                }}));
    // Inserted after the new reminder's scenario, so that one runs without this row in its list.
    testsupport::exec("INSERT INTO Lembretes (Cod_Lembrete, Cod_Funcionario, Estado, Titulo, Texto) "
                      "VALUES (81, '1', '0', 'PAGAR LA LUZ', '')");
    faults::record(faults::run({"reminder done (YA HECHO)",
                                [panel] {
                                    Panel_Lembretes* p = panel();
                                    // This grid has its first reminder in row 0, unlike the user
                                    // list, whose rows are searched from 1. The assertion makes
                                    // sure that 81 is the one about to be clicked.
                                    ASSERT_EQ(p->MSHFlexGrid3->TextMatrix(0, 0), "81");
                                    p->MSHFlexGrid3->clickCell(0, 3);
                                    // The same button saves a new reminder and marks one as done.
                                    // The caption tells which of the two the press will do, so it
                                    // is checked first.
                                    ASSERT_EQ(p->Command17->Caption(), "YA HECHO");
                                },
                                [] { Menu_Principal::get()->findChild<Panel_Lembretes*>()->Command17->click(); },
                                [] { return count("SELECT COUNT(*) FROM Lembretes WHERE Cod_Lembrete = 81 AND Estado = '1'") == 1; }}));
    // Clears whatever reminders of employee 1 are left, as SetUp does not empty this table.
    testsupport::exec("DELETE FROM Lembretes WHERE Cod_Funcionario = '1'");
}

}  // namespace
