// The user register and its three permission grids, driven through the screen.
#include "usuarios_fixture.h"

#include "runtime/Db.h"
#include "runtime/FlexGrid.h"
#include "session/Central_Mensajes.h"
#include "session/Comandos_Consultas.h"
#include "session/Crear_Usuario.h"
#include "support/Pending.h"
#include "support/password_hashes.h"

#include <QFile>
#include <QTest>
#include <QTimer>

using testsupport::Boxes;
using usuarios::columna;
using Comandos_Consultas::BD_S;

namespace {

class Register : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        usuarios::datosBasicos();
        // The administrator must be stored before the login, because the session is given the code
        // that his insert returned.
        admin = usuarios::crearUsuario("ADMIN", "ADMIN", "TODOS", "1");
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
    }
    void TearDown() override
    {
        // A test scripts its message boxes in advance. A box that was scripted and did not appear
        // means a question or refusal was skipped, which the other checks of the test might not
        // notice.
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        // One test makes this trigger, and a fatal assertion there would leave it behind to break
        // the deposit rows of later tests. It is dropped after every test for that reason, and IF
        // EXISTS lets the rest pass through.
        testsupport::exec("DROP TRIGGER IF EXISTS falla_depositos");
        testsupport::resetProgram();
    }

    // Closes every screen and logs the administrator in again.
    void reiniciar()
    {
        // Only the program is reset: users and rows made earlier in the test stay in the database,
        // and callers go on using their codes. A loop that creates the same user again has to
        // delete him itself.
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
    }
    static Crear_Usuario* abrir()
    {
        Crear_Usuario* f = Crear_Usuario::get();
        f->Show();
        // The list of users is loaded by Timer1, not by Show. A screen that was shown without
        // arming the timer fails here instead of giving an empty list.
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        return f;
    }
    static int fila(rt::FlexGrid* g, const QString& codigo)
    {
        // Row 0 holds the titles, so the search starts at 1. A missing code records a failure and
        // returns -1; the failure is not fatal, so the caller carries on with that -1.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == codigo) return r;
        ADD_FAILURE() << "no row with code " << codigo.toStdString();
        return -1;
    }
    // Opens the register and picks the user from the list.
    static Crear_Usuario* elegir(qint64 cod)
    {
        Crear_Usuario* f = abrir();
        // The click fills the fields of the user, and Timer2 then loads his marks into the three
        // grids. Tests that look at or change marks need both steps.
        f->MSHFlexGrid1->clickCell(fila(f->MSHFlexGrid1, QString::number(cod)), 1);
        EXPECT_TRUE(f->Timer2->fireIfArmed());
        return f;
    }
    // The fresh screen after a save, a deletion or VOLVER, with its list loaded.
    static Crear_Usuario* fresco(Crear_Usuario* anterior)
    {
        // Callers pass the old screen just to compare addresses. It may already be gone by now, so
        // it must not be dereferenced.
        Crear_Usuario* f = Crear_Usuario::peek();
        EXPECT_NE(f, nullptr);
        EXPECT_NE(f, anterior) << "the screen did not start afresh";
        // The checks above are not fatal, so a missing screen is guarded against here and null is
        // returned; callers that read the list assert on it first.
        if (f) {
            EXPECT_TRUE(f->Timer1->fireIfArmed());
        }
        return f;
    }
    // Choosing a text in Combo2 brings the matching grid to the front; a text other than the first
    // two stands for the deposits. In the access grid the mark sits in column 2. For boxes, column
    // 4 is access and 5 is transfer; for deposits these are 3 and 4. A second click on the same
    // mark takes it off.
    static void marcar(Crear_Usuario* f, const QString& grilla, const QString& codigo, int col)
    {
        f->Combo2->setText(grilla);
        rt::FlexGrid* g = grilla == "PERMISO DE ACCESO" ? f->MSHFlexGrid2
                          : grilla == "PERMISO A CAJAS" ? f->MSHFlexGrid3 : f->MSHFlexGrid4;
        // A fatal assertion leaves only this helper: the calling test goes on without the click.
        ASSERT_TRUE(g->isVisible());
        g->clickCell(fila(g, codigo), col);
    }
    static QStringList permisos(qint64 cod)
    {
        return columna("SELECT Permisos FROM Usuario_Permisos WHERE Cod_Usuario = ? ORDER BY Permisos", {cod});
    }
    // One text per box: code, access mark, transfer mark. Box 1 with access only reads "1:X/", box
    // 2 as transfer target only reads "2:/X". CONCAT gives NULL when one part is NULL, so these
    // checks also require an absent mark to be stored as an empty text.
    static QStringList cajas(qint64 cod)
    {
        return columna("SELECT CONCAT(Cod_Caja, ':', Acceso, '/', Transferencia) FROM usuarios_permisos_cajas "
                       "WHERE Cod_Usuario = ? ORDER BY Cod_Caja", {cod});
    }
    // Same form as for the boxes: deposit 1 with both marks reads "1:X/X".
    static QStringList depositos(qint64 cod)
    {
        return columna("SELECT CONCAT(Cod_Deposito, ':', Acceder, '/', Transferir) FROM Usuarios_Permisos_Depositos "
                       "WHERE Cod_Usuario = ? ORDER BY Cod_Deposito", {cod});
    }
    // Writes the user and one row in each of the three lists straight to the database, without the
    // screen. Read back, his lists are "1", "1:X/" and "1:X/X"; his password is CLAVE, his branch
    // QUELMA and his employee 2. Many expected values below start from these.
    static qint64 conPermisos(const QString& nombre)
    {
        const qint64 cod = usuarios::crearUsuario(nombre, "CLAVE", "QUELMA", "2");
        testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 1)", {cod});
        testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) "
                          "VALUES ('1', ?, 'X', '')", {cod});
        testsupport::exec("INSERT INTO Usuarios_Permisos_Depositos (Cod_Usuario, Cod_Deposito, Acceder, Transferir) "
                          "VALUES (?, '1', 'X', 'X')", {cod});
        return cod;
    }
    static void modificar(Crear_Usuario* f)
    {
        // The same button starts a new user when none is picked, so the caption is checked before
        // the click: a failed pick would otherwise turn a change into a creation.
        ASSERT_EQ(f->Command6->Caption(), "MODIFICAR");
        f->Command6->click();
        ASSERT_TRUE(f->Frame2->isEnabled());
        ASSERT_EQ(f->Command1->Caption(), "GUARDAR");
    }
    // The register on the user, his new name typed and the question to come answered Yes:
    // GUARDAR is next.
    static Crear_Usuario* renombrar(qint64 cod, const QString& nombre)
    {
        Crear_Usuario* f = elegir(cod);
        modificar(f);
        f->Text6->setText(nombre);
        // The answer has to be queued before the click that raises the question, which is why this
        // helper stops short of GUARDAR.
        Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
        return f;
    }

    // Kept so that reiniciar can log the same administrator in again after a reset.
    qint64 admin = 0;
};

TEST_F(Register, CreateUsesTheDatabaseKeyAndStoresTheThreeLists)
{
    // The database's counter runs ahead of the highest code: the rows must carry its key.
    testsupport::exec("ALTER TABLE Usuarios AUTO_INCREMENT = 50");
    Crear_Usuario* f = abrir();
    f->Command6->click();
    EXPECT_TRUE(f->Frame2->isVisible());
    EXPECT_TRUE(f->Frame2->isEnabled());
    EXPECT_FALSE(f->Frame3->isVisible());
    EXPECT_FALSE(f->MSHFlexGrid1->isVisible());
    EXPECT_EQ(f->Command1->Caption(), "OK");
    EXPECT_EQ(f->Command7->Caption(), "VOLVER");
    // The state cannot be chosen for a new user; the save stores 0 for him, as checked further
    // down.
    EXPECT_FALSE(f->Combo3->isVisible());
    EXPECT_TRUE(f->Text1->Text().isEmpty());

    // Real key presses are sent here because the check is on the field turning letters into
    // capitals as they are typed. The saved password is then a hash of CLAVE1, not of clave1.
    QTest::keyClicks(f->Text6, "nuevo");
    EXPECT_EQ(f->Text6->Text(), "NUEVO");
    QTest::keyClicks(f->Text7, "clave1");
    EXPECT_EQ(f->Text7->Text(), "CLAVE1");
    EXPECT_EQ(f->Text7->echoMode(), QLineEdit::Password);
    f->Combo1->setText("ENCARNACION");
    f->Text2->setText("1");
    // The grids are filled by Timer2 for a new user as well. The marks below need their rows, so
    // it must fire first.
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(0, 2), "AUTOR");
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(0, 5), "TRANF");
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(0, 4), "TRANSFER.");
    // Deposit 3 is disabled: it is not offered.
    EXPECT_EQ(f->MSHFlexGrid4->Rows(), 3);

    // Columns 1 and 0 are clicked on purpose: in the access grid a click beside the mark column
    // marks the row too. In the other two grids the clicked column decides which of the two marks
    // is set.
    marcar(f, "PERMISO DE ACCESO", "1", 1);
    marcar(f, "PERMISO DE ACCESO", "31", 0);
    marcar(f, "PERMISO A CAJAS", "1", 5);  // transfer target only
    marcar(f, "PERMISO A CAJAS", "2", 4);
    marcar(f, "PERMISO A DEPOSITOS", "2", 3);
    // The last choice in Combo2 was the deposits, so the two grids chosen before it must have
    // given way.
    EXPECT_FALSE(f->MSHFlexGrid2->isVisible());
    EXPECT_FALSE(f->MSHFlexGrid3->isVisible());
    f->Command1->click();  // no question for a new user

    const QVariant cod = testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'NUEVO'");
    ASSERT_TRUE(cod.isValid());
    EXPECT_EQ(cod.toLongLong(), 50);
    EXPECT_EQ(columna("SELECT CONCAT(Sucursal, '|', Estado, '|', Cod_Funcionario) FROM Usuarios WHERE Cod_Usuario = 50"),
              QStringList{"ENCARNACION|0|1"});
    // The stored text has to be a hash, and one that fits the capitals shown in the field.
    const QString stored = testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = 50").toString();
    EXPECT_TRUE(Passwords::isHash(stored));
    EXPECT_TRUE(Passwords::verify("CLAVE1", stored));
    EXPECT_EQ(permisos(50), (QStringList{"1", "31"}));
    // Box 1 was clicked in column 5 only and box 2 in column 4 only, which gives "1:/X" and
    // "2:X/". The two marks of a box are independent: a transfer target needs no access.
    EXPECT_EQ(cajas(50), (QStringList{"1:/X", "2:X/"}));
    EXPECT_EQ(depositos(50), QStringList{"2:X/"});
    // Nothing was stamped with a predicted code.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuario_Permisos WHERE Cod_Usuario <> 50").toInt(), 0);

    Crear_Usuario* g = fresco(f);
    ASSERT_NE(g, nullptr);
    const int r = fila(g->MSHFlexGrid1, "50");
    EXPECT_EQ(g->MSHFlexGrid1->TextMatrix(r, 1), "NUEVO");
    EXPECT_EQ(g->MSHFlexGrid1->TextMatrix(r, 4), "HABILITADO");
    // isHidden looks at the grid's own flag, so it can be asked while the window around it is not
    // on the screen yet; isVisible would be false in that case.
    EXPECT_FALSE(g->MSHFlexGrid1->isHidden());
}

// An employee field left empty must reach the database as NULL, not as 0 or an empty text. The
// column helper writes a NULL as "<NULL>", which keeps it apart from an empty value.
TEST_F(Register, NewUserWithoutEmployeeStoresNull)
{
    Crear_Usuario* f = abrir();
    f->Command6->click();
    f->Text6->setText("SIN EMPLEADO");
    f->Text7->setText("X1");
    f->Combo1->setText("TODOS");
    f->Command1->click();
    EXPECT_EQ(columna("SELECT Cod_Funcionario FROM Usuarios WHERE Usuario = 'SIN EMPLEADO'"), QStringList{"<NULL>"});
    EXPECT_EQ(columna("SELECT Sucursal FROM Usuarios WHERE Usuario = 'SIN EMPLEADO'"), QStringList{"TODOS"});
}

TEST_F(Register, TheListAndThePickNeverHoldAStoredPassword)
{
    const qint64 pedro = conPermisos("PEDRO");
    Crear_Usuario* f = abrir();
    rt::FlexGrid* g = f->MSHFlexGrid1;
    EXPECT_EQ(g->TextMatrix(0, 3), "PASSWORD");
    // Width 0 only hides the column. The loop below makes sure that no text sits behind it, in any
    // row of the list.
    EXPECT_EQ(g->ColWidth(3), 0);
    for (int r = 1; r < g->Rows(); ++r) EXPECT_TRUE(g->TextMatrix(r, 3).isEmpty()) << "row " << r;

    // Timer2 is not fired in this test: the click alone has to fill the fields, the state and the
    // employee's name.
    g->clickCell(fila(g, QString::number(pedro)), 2);
    EXPECT_EQ(f->Text1->Text(), QString::number(pedro));
    EXPECT_EQ(f->Text6->Text(), "PEDRO");
    // The empty field is also what a later GUARDAR takes as "keep the stored password", so showing
    // anything here would change what a save does.
    EXPECT_TRUE(f->Text7->Text().isEmpty());
    EXPECT_EQ(f->Combo1->Text(), "QUELMA");
    EXPECT_EQ(f->Combo3->Text(), "HABILITADO");
    EXPECT_EQ(f->Text2->Text(), "2");
    EXPECT_EQ(f->Text3->Text(), "ANA MARTINEZ");
    EXPECT_TRUE(f->Frame2->isVisible());
    // A picked user is shown but locked; MODIFICAR is the step that enables the panel.
    EXPECT_FALSE(f->Frame2->isEnabled());
    EXPECT_TRUE(f->Combo3->isVisible());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_EQ(f->Command5->Caption(), "VOLVER");
}

// Qt draws a disabled widget with the Disabled group of its palette, which is normally greyed. The
// locked panel must give that group the same colours as the Active one, or the picked user's data
// would be hard to read.
TEST_F(Register, ThePickedUsersDataStaysReadableInTheLockedPanel)
{
    const qint64 pedro = conPermisos("PEDRO");
    Crear_Usuario* f = elegir(pedro);
    ASSERT_FALSE(f->Frame2->isEnabled());
    // A widget and the one colour role that matters for it: the text of a label, the text and
    // background of a field, the button text of a combo.
    struct Case {
        QWidget* w;
        QPalette::ColorRole role;
    };
    const Case cases[] = {
        {f->Label1, QPalette::WindowText}, {f->Label5, QPalette::WindowText}, {f->Text6, QPalette::Text},
        {f->Text6, QPalette::Base},        {f->Text3, QPalette::Text},        {f->Combo1, QPalette::ButtonText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w->objectName().toStdString() + " role " + std::to_string(int(c.role)));
        // The widgets are disabled through their frame. If they were not, the colour comparison
        // would pass without saying anything about the locked look.
        EXPECT_FALSE(c.w->isEnabled());
        EXPECT_EQ(c.w->palette().color(QPalette::Disabled, c.role), c.w->palette().color(QPalette::Active, c.role));
    }
}

TEST_F(Register, ChangeWithoutANewPasswordKeepsTheStoredOne)
{
    const qint64 pedro = conPermisos("PEDRO");
    // The hash is read before the change, so that it can be compared as stored and not merely
    // checked against the password; a new hash of the same password would be a different text.
    const QString before = testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toString();
    Crear_Usuario* f = elegir(pedro);
    modificar(f);
    f->Text6->setText("pedro lopez");
    f->Combo1->setText("ENCARNACION");
    // Emptying the employee field of a user who had employee 2 must clear the stored code, not
    // leave the old one.
    f->Text2->setText("");
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();

    // The last part is the comparison of the stored hash with the one read before, and 1 means
    // equal. CONCAT_WS skips NULL parts without a trace, which is why the emptied employee code
    // has its own check after this one. The name was set in small letters, so the capitals come
    // from the save.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Usuario, Sucursal, Estado, Password = ?) FROM Usuarios WHERE Cod_Usuario = ?",
                      {before, pedro}),
              QStringList{"PEDRO LOPEZ|ENCARNACION|0|1"});
    EXPECT_EQ(columna("SELECT Cod_Funcionario FROM Usuarios WHERE Cod_Usuario = ?", {pedro}), QStringList{"<NULL>"});
    // The lists were written back as the grids showed them.
    EXPECT_EQ(permisos(pedro), QStringList{"1"});
    EXPECT_EQ(cajas(pedro), QStringList{"1:X/"});
    EXPECT_EQ(depositos(pedro), QStringList{"1:X/X"});
    EXPECT_NE(fresco(f), nullptr);
}

TEST_F(Register, ChangeWithANewPasswordStoresItsHash)
{
    const qint64 pedro = conPermisos("PEDRO");
    Crear_Usuario* f = elegir(pedro);
    modificar(f);
    QTest::keyClicks(f->Text7, "nueva");
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();
    const QString stored = testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toString();
    EXPECT_TRUE(Passwords::isHash(stored));
    EXPECT_TRUE(Passwords::verify("NUEVA", stored));
    // The old password must stop working, not just the new one start.
    EXPECT_FALSE(Passwords::verify("CLAVE", stored));
}

// A password is stored without its trailing spaces; only spaces is no new password.
TEST_F(Register, APasswordIsStoredWithoutItsTrailingSpaces)
{
    // What is typed into the field, paired with the text whose hash must be found afterwards.
    struct Case {
        const char* tecleada;
        const char* hashDe;  // what the stored hash is then of, exactly
    };
    // Only trailing spaces go: "nueva " becomes NUEVA, while " nueva" keeps its first space. Three
    // spaces shrink to nothing, which counts as no new password, so the stored hash is still that
    // of CLAVE.
    const Case cases[] = {{"nueva ", "NUEVA"}, {"nueva  ", "NUEVA"}, {" nueva", " NUEVA"}, {"   ", "CLAVE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.tecleada + "'");
        reiniciar();
        // reiniciar leaves the database alone, so the PEDRO of the round before has to go before
        // he is created again.
        testsupport::exec("DELETE FROM Usuarios WHERE Usuario = 'PEDRO'");
        const qint64 pedro = usuarios::crearUsuario("PEDRO", "CLAVE", "QUELMA", "2");
        Crear_Usuario* f = elegir(pedro);
        modificar(f);
        QTest::keyClicks(f->Text7, c.tecleada);
        Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
        f->Command1->click();
        const QString stored = testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toString();
        EXPECT_TRUE(testsupport::isHashOf(stored, c.hashDe)) << stored.toStdString();
    }
}

TEST_F(Register, GuardarAnsweredNoWritesNothingAndKeepsTheChange)
{
    const qint64 pedro = conPermisos("PEDRO");
    Crear_Usuario* f = elegir(pedro);
    modificar(f);
    f->Text6->setText("OTRO NOMBRE");
    // Answering No must leave both sides untouched: the database keeps PEDRO, and the screen keeps
    // the typed name and stays open for editing, so nothing has to be typed again.
    Boxes::expect("Esta seguro que desea Modificar", rt::vbNo);
    f->Command1->click();
    EXPECT_EQ(columna("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ?", {pedro}), QStringList{"PEDRO"});
    EXPECT_EQ(Crear_Usuario::peek(), f);
    EXPECT_EQ(f->Text6->Text(), "OTRO NOMBRE");
    EXPECT_TRUE(f->Frame2->isEnabled());

    // CANCELAR goes back to the picked user, locked.
    f->Command7->click();
    // Leaving the edit locks the panel, hides GUARDAR and brings the button frame of the picked
    // user back, without starting a fresh screen.
    EXPECT_FALSE(f->Frame2->isEnabled());
    EXPECT_FALSE(f->Command1->isVisible());
    EXPECT_TRUE(f->Frame3->isVisible());
}

TEST_F(Register, DisableStoresOneAndTheListPaintsTheRowRed)
{
    const qint64 pedro = conPermisos("PEDRO");
    // The last argument gives this user the state 2, a value the register does not write itself.
    // The list must still treat him as disabled.
    const qint64 raro = usuarios::crearUsuario("RARO", "X", "QUELMA", QVariant(), "2");
    Crear_Usuario* f = elegir(pedro);
    modificar(f);
    f->Combo3->setText("DESABILITADO");
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();
    // The text DESABILITADO is stored as 1, as HABILITADO is stored as 0.
    EXPECT_EQ(columna("SELECT Estado FROM Usuarios WHERE Cod_Usuario = ?", {pedro}), QStringList{"1"});

    Crear_Usuario* g = fresco(f);
    ASSERT_NE(g, nullptr);
    // PEDRO has state 1 and RARO state 2, and both must read DESABILITADO with all five cells of
    // the row in red. A test for exactly 1 in the list would miss RARO.
    for (qint64 cod : {pedro, raro}) {
        const int r = fila(g->MSHFlexGrid1, QString::number(cod));
        EXPECT_EQ(g->MSHFlexGrid1->TextMatrix(r, 4), "DESABILITADO");
        for (int c = 0; c < 5; ++c) EXPECT_EQ(g->MSHFlexGrid1->cellBackColor(r, c), rt::vbRed) << "col " << c;
    }
    // The administrator is the contrast: an enabled user's row must not take the red of the rows
    // painted around it.
    const int a = fila(g->MSHFlexGrid1, QString::number(admin));
    EXPECT_EQ(g->MSHFlexGrid1->TextMatrix(a, 4), "HABILITADO");
    EXPECT_NE(g->MSHFlexGrid1->cellBackColor(a, 1), rt::vbRed);
}

TEST_F(Register, DeleteRemovesTheUserFromAllFourTables)
{
    const qint64 pedro = conPermisos("PEDRO");
    // JUAN has the same three rows under his own code. He shows that the deletion goes by user and
    // does not clear the tables.
    const qint64 juan = conPermisos("JUAN");

    Crear_Usuario* f = elegir(pedro);
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbNo);
    f->Command2->click();
    // After a No the same screen is still there with the user picked, so the second click on the
    // button needs no new pick.
    EXPECT_EQ(Crear_Usuario::peek(), f);
    EXPECT_EQ(permisos(pedro), QStringList{"1"});

    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command2->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toInt(), 0);
    EXPECT_TRUE(permisos(pedro).isEmpty());
    EXPECT_TRUE(cajas(pedro).isEmpty());
    EXPECT_TRUE(depositos(pedro).isEmpty());
    EXPECT_EQ(permisos(juan), QStringList{"1"});
    EXPECT_EQ(cajas(juan), QStringList{"1:X/"});
    EXPECT_EQ(depositos(juan), QStringList{"1:X/X"});
    EXPECT_NE(fresco(f), nullptr);
}

TEST_F(Register, ADuplicateNameIsRefused)
{
    const qint64 pedro = conPermisos("PEDRO");
    Crear_Usuario* f = abrir();
    f->Command6->click();
    // Small letters are typed: the field turns them into ADMIN, the name already taken. A new user
    // gets the refusal straight away, with no question before it.
    QTest::keyClicks(f->Text6, "admin");
    f->Text7->setText("X");
    f->Combo1->setText("QUELMA");
    Boxes::expect("ESTE USUARIO YA EXISTE");
    f->Command1->click();
    // The two users are the administrator and PEDRO.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios").toInt(), 2);
    EXPECT_EQ(Crear_Usuario::peek(), f);

    // Renaming a user to a name another user holds is refused too.
    reiniciar();
    f = elegir(pedro);
    modificar(f);
    f->Text6->setText("ADMIN");
    // For a change the question comes first and the name is checked after the Yes, so two boxes
    // are scripted in that order.
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    Boxes::expect("ESTE USUARIO YA EXISTE");
    f->Command1->click();
    EXPECT_EQ(columna("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ?", {pedro}), QStringList{"PEDRO"});
}

// A name or password of nothing but spaces counts as empty. For a new user an empty password is
// refused, whereas in a change it means that the stored one is kept.
TEST_F(Register, EmptyNameEmptyPasswordAndUnknownScopeAreRefused)
{
    struct Case {
        const char* nombre;
        const char* clave;
        const char* sucursal;
        const char* mensaje;
    };
    // Each case has one wrong field and two good ones, so the message shows which check refused
    // it. For the branch, the prompt text, an unknown name and an empty text are all turned down
    // alike.
    const Case cases[] = {
        {"", "X", "QUELMA", "POR FAVOR INFORME EL USUARIO"},
        {"   ", "X", "QUELMA", "POR FAVOR INFORME EL USUARIO"},
        {"JUAN", "", "QUELMA", "POR FAVOR INFORME UNA CLAVE"},
        {"JUAN", "   ", "QUELMA", "POR FAVOR INFORME UNA CLAVE"},
        {"JUAN", "X", "Elegir Sucursal", "POR FAVOR ELIJA UNA SUCURSAL"},
        {"JUAN", "X", "MARTE", "POR FAVOR ELIJA UNA SUCURSAL"},
        {"JUAN", "X", "", "POR FAVOR ELIJA UNA SUCURSAL"},
    };
    // One screen serves all cases, which also shows that a refusal leaves it ready for another
    // try.
    Crear_Usuario* f = abrir();
    f->Command6->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensaje);
        f->Text6->setText(c.nombre);
        f->Text7->setText(c.clave);
        f->Combo1->setText(c.sucursal);
        Boxes::expect(c.mensaje);
        f->Command1->click();
        // Only the administrator is stored, whatever case came before.
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios").toInt(), 1);
        EXPECT_EQ(Crear_Usuario::peek(), f);
    }
}

TEST_F(Register, OneFailingStatementRollsTheWholeSaveBack)
{
    // PEDRO has to be made before the trigger: his own deposit row could not be inserted
    // afterwards.
    const qint64 pedro = conPermisos("PEDRO");
    testsupport::exec("CREATE TRIGGER falla_depositos BEFORE INSERT ON Usuarios_Permisos_Depositos FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'");

    // A change: the user row, the menu codes and the boxes were written before the failure.
    Crear_Usuario* f = elegir(pedro);
    modificar(f);
    f->Text6->setText("PEDRO NUEVO");
    f->Text7->setText("OTRA");
    // With a new menu code and a new box marked, there is something to undo in each table. Without
    // these marks, lists that look unchanged would prove nothing.
    marcar(f, "PERMISO DE ACCESO", "22", 0);
    marcar(f, "PERMISO A CAJAS", "2", 4);
    const QString before = testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toString();
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    Boxes::expect("");  // the database error
    f->Command1->click();
    EXPECT_EQ(columna("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ?", {pedro}), QStringList{"PEDRO"});
    EXPECT_EQ(testsupport::scalar("SELECT Password FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toString(), before);
    // Code 22 and box 2 must be gone again, and the old rows back, including the deposit row if
    // the save had removed it before the failing insert.
    EXPECT_EQ(permisos(pedro), QStringList{"1"});
    EXPECT_EQ(cajas(pedro), QStringList{"1:X/"});
    EXPECT_EQ(depositos(pedro), QStringList{"1:X/X"});
    // The screen stays as it was, usable.
    EXPECT_EQ(Crear_Usuario::peek(), f);
    EXPECT_TRUE(f->Command1->isVisible());
    EXPECT_EQ(f->Text6->Text(), "PEDRO NUEVO");

    // A new user: no row of him remains.
    reiniciar();
    f = abrir();
    f->Command6->click();
    f->Text6->setText("NUEVO");
    f->Text7->setText("X");
    f->Combo1->setText("QUELMA");
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    marcar(f, "PERMISO DE ACCESO", "22", 0);
    // The trigger is still in place but fires only on a deposit row. Without this mark the new
    // user would be saved with no error at all.
    marcar(f, "PERMISO A DEPOSITOS", "1", 3);
    Boxes::expect("");
    f->Command1->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'NUEVO'").toInt(), 0);
    // The rolled-back user has no known code, so the rows are counted over all users by the menu
    // code 22, which nobody else holds.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuario_Permisos WHERE Permisos = 22").toInt(), 0);
}

TEST_F(Register, OnlyTheScopeTodosMayUseIt)
{
    // Logs the same administrator in again with a branch as his scope, replacing the session made
    // by SetUp.
    usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "QUELMA", "1");
    Crear_Usuario* f = Crear_Usuario::get();
    Boxes::expect("NO TIENES PERMISO");
    // The right is checked when the list is about to load. The refusal also unloads the screen, so
    // no part of the register remains open.
    f->Timer1->fireIfArmed();
    EXPECT_FALSE(Crear_Usuario::isLoaded());

    // The right is checked again where the data is written.
    reiniciar();
    f = abrir();
    f->Command6->click();
    f->Text6->setText("INTRUSO");
    f->Text7->setText("X");
    f->Combo1->setText("TODOS");
    // The scope is changed in the running session while the screen is already open and filled in.
    // The check made on opening has passed by then, so only a second one in the save can stop the
    // new user.
    usuarios::cambiarSesion([](session::Session& s) { s.scope = "QUELMA"; });
    Boxes::expect("NO TIENES PERMISO");
    f->Command1->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'INTRUSO'").toInt(), 0);
}

TEST_F(Register, VolverStartsAfreshAsAModalWindowFromTheList)
{
    Crear_Usuario* f = abrir();
    f->Command6->click();
    f->Text6->setText("A MEDIAS");
    f->Command7->click();  // VOLVER after NUEVO
    bool modal = false;
    bool listado = false;
    // The fresh window is modal and is opened from the event loop, so the checks have to be queued
    // to run while it is up. qWait below starts that loop.
    QTimer::singleShot(50, [&] {
        Crear_Usuario* g = Crear_Usuario::peek();
        // This leaves only the lambda. Both flags are then still false, so the checks after the
        // wait fail as well.
        ASSERT_NE(g, nullptr);
        modal = g->isModalShown();
        // The empty name field shows that the half-typed "A MEDIAS" was dropped and not carried
        // into the new screen.
        listado = g->MSHFlexGrid1->isVisible() && !g->Frame2->isVisible() && g->Text6->Text().isEmpty();
        // Closes the modal window from inside, so that the test can get past the wait.
        g->Unload();
    });
    QTest::qWait(200);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(listado);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios").toInt(), 1);
}

TEST_F(Register, TheEmployeeFieldLooksTheCodeUpOnEnter)
{
    Crear_Usuario* f = abrir();
    f->Command6->click();
    f->Show();
    // Enter on an empty code asks for an employee instead of looking one up.
    Boxes::expect("POR FAVOR INFORME FUNCIONARIO");
    QTest::keyClick(f->Text2, Qt::Key_Return);
    f->Text2->setText("1");
    QTest::keyClick(f->Text2, Qt::Key_Return);
    EXPECT_EQ(f->Text3->Text(), "ROBERTO SILVA");
    // An unknown code clears the name, so ROBERTO SILVA does not stay beside a code that is not
    // his. The code itself is left in the field.
    f->Text2->setText("99");
    QTest::keyClick(f->Text2, Qt::Key_Return);
    EXPECT_TRUE(f->Text3->Text().isEmpty());
    // The field takes no typing: the code comes from the employee dialog or the pick.
    QTest::keyClicks(f->Text2, "5");
    EXPECT_EQ(f->Text2->Text(), "99");
}

// ---- the permission grids

using PermissionGrids = Register;

// PermissionGrids is another name for the Register fixture, so these tests get the same start and
// helpers under a suite name of their own.
TEST_F(PermissionGrids, GrantAndRevokeInTheThreeGrids)
{
    const qint64 pedro = conPermisos("PEDRO");
    Crear_Usuario* f = elegir(pedro);
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(fila(f->MSHFlexGrid2, "1"), 2), "X");
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(fila(f->MSHFlexGrid3, "1"), 4), "X");
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(fila(f->MSHFlexGrid4, "1"), 4), "X");
    modificar(f);
    // The clicks follow the marks PEDRO starts with: code 1 loses its only mark, box 1 its access,
    // and deposit 1 only the second of its two marks.
    marcar(f, "PERMISO DE ACCESO", "1", 1);   // revoke
    marcar(f, "PERMISO DE ACCESO", "22", 2);  // grant
    marcar(f, "PERMISO A CAJAS", "1", 4);     // revoke: the box has no mark left
    marcar(f, "PERMISO A CAJAS", "2", 5);     // transfer target only
    marcar(f, "PERMISO A DEPOSITOS", "1", 4);  // keep access, revoke transfer
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();
    EXPECT_EQ(permisos(pedro), QStringList{"22"});
    // Box 1 went from "X/" to no mark at all, and such a box gets no row, not a row with two empty
    // marks. Deposit 1 still has access, so its row stays as "1:X/".
    EXPECT_EQ(cajas(pedro), QStringList{"2:/X"});
    EXPECT_EQ(depositos(pedro), QStringList{"1:X/"});
}

TEST_F(PermissionGrids, RowsTheGridsDoNotShowAreKept)
{
    const qint64 pedro = conPermisos("PEDRO");
    // Codes absent from `menu`, a box no longer in `Cuentas`, a disabled deposit.
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 181), (?, 274), (?, 311)",
                      {pedro, pedro, pedro});
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) "
                      "VALUES ('99', ?, 'X', 'X')", {pedro});
    testsupport::exec("INSERT INTO Usuarios_Permisos_Depositos (Cod_Usuario, Cod_Deposito, Acceder, Transferir) "
                      "VALUES (?, '3', 'X', '')", {pedro});
    // The grids have no line for these five rows, so the user of the screen can neither see nor
    // change them.
    Crear_Usuario* f = elegir(pedro);
    modificar(f);
    marcar(f, "PERMISO DE ACCESO", "1", 0);
    marcar(f, "PERMISO A CAJAS", "1", 4);
    marcar(f, "PERMISO A DEPOSITOS", "1", 3);
    marcar(f, "PERMISO A DEPOSITOS", "1", 4);
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();
    // Every visible mark was taken off, so only the unseen rows are left: of 1, 181, 274 and 311
    // just the 1 is gone. A save that cleared all of the user's rows and wrote back the grids
    // would lose them.
    EXPECT_EQ(permisos(pedro), (QStringList{"181", "274", "311"}));
    EXPECT_EQ(cajas(pedro), QStringList{"99:X/X"});
    EXPECT_EQ(depositos(pedro), QStringList{"3:X/"});
}

// An earlier program stored box and deposit codes with leading zeros. The cash rights find
// box "02" as box 2 (the database compares the code with the number); the register shows
// and revokes it as the same box.
TEST_F(PermissionGrids, CodesStoredWithLeadingZerosAreTheBoxAndTheDepositTheyName)
{
    const qint64 pedro = conPermisos("PEDRO");
    testsupport::exec("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) "
                      "VALUES ('02', ?, 'X', '')", {pedro});
    testsupport::exec("INSERT INTO Usuarios_Permisos_Depositos (Cod_Usuario, Cod_Deposito, Acceder, Transferir) "
                      "VALUES (?, '02', 'X', '')", {pedro});
    // Checks the ground of this test before the screen is used: if the database did not match "02"
    // with 2, the expectations below would have no basis.
    ASSERT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Cuentas c JOIN usuarios_permisos_cajas p ON c.Cod_Cuenta = p.Cod_Caja "
                                  "WHERE p.Cod_Usuario = ? AND c.Cod_Cuenta = 2", {pedro}).toInt(), 1)
        << "the rights' own join takes \"02\" for box 2";
    Crear_Usuario* f = elegir(pedro);
    // The rows are found under "2", the code of the box and of the deposit, while the user's own
    // rows say "02". Compared as text, they would not meet and the marks would be missing.
    const int caja2 = fila(f->MSHFlexGrid3, "2"), deposito2 = fila(f->MSHFlexGrid4, "2");
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(caja2, 4), "X");
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(caja2, 5), "");
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(deposito2, 3), "X");
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(deposito2, 4), "");
    modificar(f);
    marcar(f, "PERMISO A CAJAS", "2", 4);      // revoke
    marcar(f, "PERMISO A DEPOSITOS", "2", 3);  // revoke
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();
    // The row "02" must be gone and no "2" written in its place. Taken for a box that the grid
    // does not show, it would have been kept, and the right could not be revoked here.
    EXPECT_EQ(cajas(pedro), QStringList{"1:X/"});
    EXPECT_EQ(depositos(pedro), QStringList{"1:X/X"});
}

TEST_F(PermissionGrids, TheClickTogglesOnlyMarkCellsOfDataRowsWhileEditing)
{
    const qint64 pedro = conPermisos("PEDRO");
    // A mark column in `menu` never shows as a mark.
    testsupport::exec("UPDATE menu SET Autor = 'X' WHERE Cod_Permiso = 22");
    Crear_Usuario* f = elegir(pedro);
    rt::FlexGrid* m = f->MSHFlexGrid2;
    rt::FlexGrid* c = f->MSHFlexGrid3;
    rt::FlexGrid* d = f->MSHFlexGrid4;
    const int m22 = fila(m, "22");
    // Code 22 carries an X in the menu table, but PEDRO has no such permission. The mark must come
    // from the user's rows alone.
    EXPECT_TRUE(m->TextMatrix(m22, 2).isEmpty());

    // Picked user, panel locked: clicks change nothing.
    m->clickCell(m22, 2);
    c->clickCell(fila(c, "2"), 4);
    EXPECT_TRUE(m->TextMatrix(m22, 2).isEmpty());
    EXPECT_TRUE(c->TextMatrix(fila(c, "2"), 4).isEmpty());

    modificar(f);
    // The column clicked and the column whose mark is checked are held apart, because a click
    // beside the mark column does different things in different grids.
    struct Case {
        rt::FlexGrid* grid;
        const char* codigo;
        int clickCol;
        int markCol;
        const char* after;
    };
    // The cases build on each other, so their order matters. Code 22 starts empty and goes to X,
    // empty and X with clicks in columns 0, 1 and 2, while code 1 starts marked and is cleared
    // through column 4. For boxes and deposits, clicks in columns before the marks change nothing,
    // and each mark column toggles only itself.
    const Case cases[] = {
        {m, "22", 0, 2, "X"}, {m, "22", 1, 2, ""},  {m, "22", 2, 2, "X"}, {m, "1", 4, 2, ""},
        {c, "2", 0, 4, ""},   {c, "2", 1, 5, ""},   {c, "2", 4, 4, "X"},  {c, "2", 5, 5, "X"},
        {c, "1", 4, 4, ""},   {d, "2", 2, 3, ""},   {d, "2", 3, 3, "X"},  {d, "2", 4, 4, "X"},
        {d, "1", 3, 3, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.grid->objectName().toStdString()) + " " + k.codigo + " col " + std::to_string(k.clickCol));
        const int r = fila(k.grid, k.codigo);
        k.grid->clickCell(r, k.clickCol);
        EXPECT_EQ(k.grid->TextMatrix(r, k.markCol), k.after);
    }
    // The title row changes nothing.
    for (rt::FlexGrid* g : {m, c, d}) {
        // Row 0 holds the titles in the same columns as the marks, so a toggle that ignored the
        // row would overwrite a title with a mark.
        const QStringList before{g->TextMatrix(0, 2), g->TextMatrix(0, 3), g->TextMatrix(0, 4)};
        for (int col = 0; col < 5; ++col) g->clickCell(0, col);
        EXPECT_EQ((QStringList{g->TextMatrix(0, 2), g->TextMatrix(0, 3), g->TextMatrix(0, 4)}), before);
    }
}

// A new user with no mark gets no rows at all in the three tables, rather than rows with empty
// marks.
TEST_F(PermissionGrids, AUserWithoutMarksKeepsEmptyLists)
{
    Crear_Usuario* f = abrir();
    f->Command6->click();
    f->Text6->setText("VACIO");
    f->Text7->setText("X");
    f->Combo1->setText("QUELMA");
    f->Command1->click();
    const qint64 cod = testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'VACIO'").toLongLong();
    // A user who was not stored would give the code 0, and the three lists of code 0 would be
    // empty too, so the checks below would pass for the wrong reason.
    ASSERT_GT(cod, 0);
    EXPECT_TRUE(permisos(cod).isEmpty());
    EXPECT_TRUE(cajas(cod).isEmpty());
    EXPECT_TRUE(depositos(cod).isEmpty());
}

// ---------------------------------------------------------------------------------------
// A change saved only over what the screen loaded

// Another administrator changes PEDRO after this screen read its list: a GUARDAR that
// changes only the branch writes nothing, says so and shows PEDRO as he now is.
TEST_F(Register, AStaleGuardarNeverUndoesAnotherAdministratorsChange)
{
    // One change made by the other administrator, and the moment it is made.
    struct Caso {
        const char* name;
        const char* sql;     // the other administrator's change of PEDRO (bound: his code)
        bool antesDeElegir;  // made after the list was read, before PEDRO was picked from it
    };
    // The cases cover the four fields of the user row and each of the three lists, because a
    // change in any one of them must stop the save. In the first case the list had read state 0
    // and the database says 1 before the pick; the save is still refused, so the comparison must
    // not start from a value read unnoticed after the list.
    const Caso casos[] = {
        {"state, the list read before", "UPDATE Usuarios SET Estado = '1' WHERE Cod_Usuario = ?", true},
        {"state", "UPDATE Usuarios SET Estado = '1' WHERE Cod_Usuario = ?", false},
        {"name", "UPDATE Usuarios SET Usuario = 'PEDRO RUIZ' WHERE Cod_Usuario = ?", false},
        {"branch", "UPDATE Usuarios SET Sucursal = 'TODOS' WHERE Cod_Usuario = ?", false},
        {"employee", "UPDATE Usuarios SET Cod_Funcionario = '1' WHERE Cod_Usuario = ?", false},
        {"menu code", "INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 31)", false},
        {"cash box", "UPDATE usuarios_permisos_cajas SET Transferencia = 'X' WHERE Cod_Usuario = ?", false},
        {"deposit", "DELETE FROM Usuarios_Permisos_Depositos WHERE Cod_Usuario = ?", false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.name);
        reiniciar();
        // The database outlives reiniciar, so PEDRO and his three lists are cleared for every
        // round.
        testsupport::exec("DELETE FROM Usuarios WHERE Usuario <> 'ADMIN'");
        testsupport::truncate({"Usuario_Permisos", "usuarios_permisos_cajas", "Usuarios_Permisos_Depositos"});
        const qint64 pedro = conPermisos("PEDRO");
        Crear_Usuario* f = abrir();  // the list is read now
        if (k.antesDeElegir) testsupport::exec(QString::fromUtf8(k.sql), {pedro});
        f->MSHFlexGrid1->clickCell(fila(f->MSHFlexGrid1, QString::number(pedro)), 1);
        ASSERT_TRUE(f->Timer2->fireIfArmed());
        if (!k.antesDeElegir) testsupport::exec(QString::fromUtf8(k.sql), {pedro});
        // Taken after the other administrator's change: this is the state that the refused save
        // must leave exactly as it is.
        const QStringList fila0 = columna("SELECT CONCAT_WS('|', Usuario, Sucursal, Estado, Cod_Funcionario) FROM Usuarios "
                                          "WHERE Cod_Usuario = ?",
                                          {pedro});
        const QStringList listas0 = permisos(pedro) + cajas(pedro) + depositos(pedro);
        modificar(f);
        f->Combo1->setText("ENCARNACION");
        // The question is asked first and the comparison made after the Yes. The time spent on the
        // question is therefore covered too.
        Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
        Boxes::expect("EL USUARIO FUE MODIFICADO EN OTRA ESTACION");
        f->Command1->click();
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Usuario, Sucursal, Estado, Cod_Funcionario) FROM Usuarios "
                          "WHERE Cod_Usuario = ?",
                          {pedro}),
                  fila0);
        EXPECT_EQ(permisos(pedro) + cajas(pedro) + depositos(pedro), listas0);

        // The same screen shows PEDRO as he is now, locked until MODIFICAR.
        ASSERT_EQ(Crear_Usuario::peek(), f);
        EXPECT_FALSE(f->Frame2->isEnabled());
        EXPECT_FALSE(f->Command1->isVisible());
        // The refused save has armed the loading of the grids again, so the lists are read anew
        // along with the fields. The next GUARDAR is measured against these.
        ASSERT_TRUE(f->Timer2->fireIfArmed());
        // For the state case the text is "PEDRO|QUELMA|1|2", which splits into name, branch, state
        // and employee. The positions hold because none of the four is NULL here; CONCAT_WS would
        // leave a NULL out and shift the rest.
        const QStringList ahora = fila0.value(0).split('|');
        EXPECT_EQ(f->Text6->Text(), ahora.value(0));
        EXPECT_EQ(f->Combo1->Text(), ahora.value(1));
        EXPECT_EQ(f->Combo3->Text(), ahora.value(2) == "0" ? "HABILITADO" : "DESABILITADO");
        EXPECT_EQ(f->Text2->Text(), ahora.value(3));

        // A change made over what it now shows is saved, and keeps the other change.
        modificar(f);
        f->Combo1->setText("ENCARNACION");
        Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
        f->Command1->click();
        EXPECT_EQ(columna("SELECT Sucursal FROM Usuarios WHERE Cod_Usuario = ?", {pedro}), QStringList{"ENCARNACION"});
        EXPECT_EQ(permisos(pedro) + cajas(pedro) + depositos(pedro), listas0);
        EXPECT_NE(fresco(f), nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// Rows keyed by a login name

namespace {
// Puts a message straight into the table, keyed by the login names of sender and receiver. The
// texts are read as UTF-8 because some of the names passed in carry accents.
void mensaje(const char* de, const char* para, const char* asunto)
{
    testsupport::exec("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) "
                      "VALUES (NOW(), ?, ?, 'HOLA', '0', ?)",
                      {QString::fromUtf8(de), QString::fromUtf8(para), QString::fromUtf8(asunto)});
}
// One text per message, such as "A:PEDRO>JUAN". The order is by subject, so tests give their
// messages subjects that sort as they are expected.
QStringList mensajes()
{
    return columna("SELECT CONCAT(Asunto, ':', Emisor, '>', Receptor) FROM Mensages ORDER BY Asunto");
}
}  // namespace

TEST_F(Register, ARenameCarriesTheMailboxAndTheProjectsOfTheUser)
{
    // The checks read these tables as a whole, so they must start empty.
    testsupport::truncate({"Mensages", "proyectos"});
    const qint64 pedro = conPermisos("PEDRO");
    usuarios::crearUsuario("JUAN", "X", "QUELMA");
    // PEDRO is the sender of A and the receiver of B, and has no part in C. The rename has to
    // change one side of each of the first two and leave the third alone.
    mensaje("PEDRO", "JUAN", "A");
    mensaje("JUAN", "PEDRO", "B");
    mensaje("JUAN", "ADMIN", "C");
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Estado, Sucursal, Usuario_Modificado) VALUES "
                      "(1, 'PENDIENTE', 'QUELMA', 'PEDRO'), (2, 'PENDIENTE', 'QUELMA', 'JUAN')");

    Crear_Usuario* f = elegir(pedro);
    modificar(f);
    f->Text6->setText("PABLO");
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();
    // Both columns follow the new name, and JUAN's project stays his although it has the same
    // state and branch as the one that moves.
    EXPECT_EQ(mensajes(), (QStringList{"A:PABLO>JUAN", "B:JUAN>PABLO", "C:JUAN>ADMIN"}));
    EXPECT_EQ(columna("SELECT CONCAT(Cod_Proyecto, ':', Usuario_Modificado) FROM proyectos ORDER BY Cod_Proyecto"),
              (QStringList{"1:PABLO", "2:JUAN"}));
}

// PEDRO is deleted and a new user takes his name: the old messages stay stored, hidden
// from every list, and the new PEDRO reads none of them.
TEST_F(Register, ADeletedUsersMessagesAreNeverReadByALaterUserOfTheSameName)
{
    testsupport::truncate({"Mensages", "proyectos"});
    const qint64 pedro = conPermisos("PEDRO");
    usuarios::crearUsuario("JUAN", "X", "QUELMA");
    mensaje("JUAN", "PEDRO", "PRIVADO");
    mensaje("PEDRO", "JUAN", "ENVIADO");
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Estado, Sucursal, Usuario_Modificado) VALUES "
                      "(1, 'PENDIENTE', 'QUELMA', 'PEDRO')");

    Crear_Usuario* f = elegir(pedro);
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command2->click();
    ASSERT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toInt(), 0);
    // Both messages are still stored, but neither carries the plain name PEDRO as sender or
    // receiver any more. It is this that cuts them off from the next user of the name.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Mensages").toInt(), 2);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Mensages WHERE Emisor = 'PEDRO' OR Receptor = 'PEDRO'").toInt(), 0);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos WHERE Usuario_Modificado = 'PEDRO'").toInt(), 0);

    const qint64 nuevo = usuarios::crearUsuario("PEDRO", "OTRA", "QUELMA", "1");
    testsupport::resetProgram();
    // Both ends are looked at: the new PEDRO must not inherit the messages, and JUAN must not see
    // those he exchanged with the deleted user. JUAN is logged in with code 0, as his real one was
    // not kept.
    for (const auto& [quien, cod] : {std::pair<QString, qint64>{"PEDRO", nuevo}, {"JUAN", 0}}) {
        SCOPED_TRACE(quien.toStdString());
        testsupport::resetProgram();
        usuarios::iniciarSesion(quien, "X", cod, "QUELMA", "1");
        Comandos_Consultas::Abrir_MYCONEX();
        Central_Mensajes* m = Central_Mensajes::get();
        // Timer8 loads the received messages, and Timer9 the sent ones once the second tab is
        // chosen. An empty cell in row 1 means that the list has no message.
        ASSERT_TRUE(m->Timer8->fireIfArmed());
        EXPECT_TRUE(m->MSHFlexGrid1->TextMatrix(1, 5).isEmpty()) << m->MSHFlexGrid1->TextMatrix(1, 3).toStdString();
        EXPECT_EQ(Menu_Principal::get()->Label10->Caption(), "0");
        m->SSTab1->setTab(1);
        ASSERT_TRUE(m->Timer9->fireIfArmed());
        EXPECT_TRUE(m->MSHFlexGrid2->TextMatrix(1, 5).isEmpty()) << m->MSHFlexGrid2->TextMatrix(1, 2).toStdString();
    }
}

// Rows still keyed by a name that no user holds (an account gone before, or a message
// written to it after it went) are never read by the user who takes the name next, new or
// renamed; they stay stored.
TEST_F(Register, RowsOfAGoneAccountAreNotInheritedByTheNextUserOfItsName)
{
    testsupport::truncate({"Mensages", "proyectos"});
    const qint64 juan = conPermisos("JUAN");
    mensaje("JUAN", "PEDRO", "A");
    mensaje("PEDRO", "JUAN", "B");
    // LUIS is not a user in this test. His message waits under a name that JUAN takes later.
    mensaje("JUAN", "LUIS", "C");
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Estado, Sucursal, Usuario_Modificado) VALUES "
                      "(1, 'PENDIENTE', 'QUELMA', 'PEDRO')");

    // A new user PEDRO.
    Crear_Usuario* f = abrir();
    f->Command6->click();
    f->Text6->setText("PEDRO");
    f->Text7->setText("X");
    f->Combo1->setText("QUELMA");
    f->Command1->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'PEDRO'").toInt(), 1);
    // Creating the user is what sets the old rows aside: before it, PEDRO stood in A as receiver
    // and in B as sender.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Mensages WHERE Emisor = 'PEDRO' OR Receptor = 'PEDRO'").toInt(), 0);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos WHERE Usuario_Modificado = 'PEDRO'").toInt(), 0);

    // JUAN renamed LUIS: his own rows follow him, the old LUIS's message is not his.
    reiniciar();
    f = elegir(juan);
    modificar(f);
    f->Text6->setText("LUIS");
    Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
    f->Command1->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Mensages").toInt(), 3);
    // JUAN sent A and C, so both now have LUIS as sender.
    EXPECT_EQ(columna("SELECT Asunto FROM Mensages WHERE Emisor = 'LUIS' ORDER BY Asunto"), (QStringList{"A", "C"}));
    // Only B reaches the new LUIS, because it was sent to JUAN. C was addressed to the earlier
    // LUIS and has been set aside, so it does not turn into a message from LUIS to himself.
    EXPECT_EQ(columna("SELECT Asunto FROM Mensages WHERE Receptor = 'LUIS' OR Receptor = 'PEDRO'"), QStringList{"B"});
}

// A name corrected only in its accents is the same name to the database: his mail and his
// projects take the new spelling and stay his. A really different name still sets aside
// the rows left under it by an account gone before.
TEST_F(Register, ARenameThatOnlyCorrectsAccentsKeepsTheUsersMailAndProjects)
{
    // The first two pairs differ in one accent, the third in the whole name. The flag adds a
    // message that was waiting under the new name.
    const struct {
        const char* antes;
        const char* despues;
        bool otroNombre;  // rows under the new name are left by an account gone before
    } casos[] = {
        {"PENA", "PEÑA", false},
        {"JOSE", "JOSÉ", false},
        {"PEDRO", "PABLO", true},
    };
    for (const auto& k : casos) {
        const QString antes = QString::fromUtf8(k.antes), despues = QString::fromUtf8(k.despues);
        SCOPED_TRACE(std::string(k.antes) + " -> " + k.despues);
        reiniciar();
        testsupport::truncate({"Mensages", "proyectos"});
        testsupport::exec("DELETE FROM Usuarios WHERE Usuario <> 'ADMIN'");
        const qint64 cod = conPermisos(antes);
        usuarios::crearUsuario("JUAN", "X", "QUELMA");
        mensaje(k.antes, "JUAN", "A");
        mensaje("JUAN", k.antes, "B");
        // Only a really different name can have rows of someone else under it. With an accent
        // pair, rows under the new spelling are the user's own, and setting them aside would take
        // away his mail.
        if (k.otroNombre) mensaje("JUAN", k.despues, "VIEJO");
        testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Estado, Sucursal, Usuario_Modificado) VALUES "
                          "(1, 'PENDIENTE', 'QUELMA', ?)",
                          {antes});

        Crear_Usuario* f = elegir(cod);
        modificar(f);
        f->Text6->setText(despues);
        Boxes::expect("Esta seguro que desea Modificar", rt::vbYes);
        f->Command1->click();
        // The names are compared here in the program, where an accent makes a difference. A
        // comparison inside the database could accept the old spelling for the new one.
        ASSERT_EQ(columna("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ?", {cod}), QStringList{despues});
        QStringList esperado{"A:" + despues + ">JUAN", "B:JUAN>" + despues};
        // A name set aside is stored with " #0 " before it: the message waiting for PABLO ends as
        // "VIEJO:JUAN> #0 PABLO". It stays in the table under a name that is no longer his.
        if (k.otroNombre) esperado << "VIEJO:JUAN> #0 " + despues;
        EXPECT_EQ(mensajes(), esperado);
        EXPECT_EQ(columna("SELECT Usuario_Modificado FROM proyectos WHERE Cod_Proyecto = 1"), QStringList{despues});

        // He reads both in his lists, under his new name.
        testsupport::resetProgram();
        usuarios::iniciarSesion(despues, "CLAVE", cod, "QUELMA", "2");
        Comandos_Consultas::Abrir_MYCONEX();
        Central_Mensajes* m = Central_Mensajes::get();
        ASSERT_TRUE(m->Timer8->fireIfArmed());
        // Two rows are the titles and one message, so in the third case the message VIEJO is not
        // listed, and the count on the main menu stays at 1.
        EXPECT_EQ(m->MSHFlexGrid1->Rows(), 2);
        EXPECT_EQ(m->MSHFlexGrid1->TextMatrix(1, 2), "JUAN");
        EXPECT_EQ(m->MSHFlexGrid1->TextMatrix(1, 3), "B");
        EXPECT_EQ(Menu_Principal::get()->Label10->Caption(), "1");
        m->SSTab1->setTab(1);
        ASSERT_TRUE(m->Timer9->fireIfArmed());
        EXPECT_EQ(m->MSHFlexGrid2->Rows(), 2);
        EXPECT_EQ(m->MSHFlexGrid2->TextMatrix(1, 1), "JUAN");
        EXPECT_EQ(m->MSHFlexGrid2->TextMatrix(1, 2), "A");
    }
}

// A user's change left pending (the answer of its COMMIT lost while the server cannot be
// reached, CANCELAR), then another user's change on the register: the second is stored as
// its own, the first once or not at all as the server had it, and the user is told the
// first one's fate by its name, never an answer for the second.
TEST_F(Register, AChangeLeftPendingIsToldByItsNameAndAnotherUsersChangeIsStoredAsItsOwn)
{
    // The client cannot tell the two outcomes apart when the answer is lost. Both are played: in
    // one the server has stored the change, in the other it has not.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "left pending, stored" : "left pending, not stored");
        testsupport::exec("DELETE FROM Usuarios WHERE Usuario LIKE 'ALFA%' OR Usuario LIKE 'BETA%'");
        const qint64 alfa = conPermisos("ALFA");
        const qint64 beta = conPermisos("BETA");
        // The name under which the change is remembered. It holds the user's code and the new
        // name, so the message can say which change it speaks of even when another user is on the
        // screen.
        const QString nombre = QString("CAMBIO DEL USUARIO %1 (ALFA DOS)").arg(alfa);

        Crear_Usuario* f = renombrar(alfa, "ALFA DOS");
        testsupport::leavePending(stored, [f] { f->Command1->click(); }, nombre);
        testsupport::reachable();

        // The register closed and opened again on the other user.
        f->Unload();
        Crear_Usuario* g = renombrar(beta, "BETA DOS");
        // The second box speaks of ALFA, though the save is that of BETA. It follows the question
        // because the pending change is settled when the next write is made.
        Boxes::expect(stored ? rt::db::pendingStoredMessage(nombre) : rt::db::pendingNotStoredMessage(nombre));
        g->Command1->click();
        EXPECT_EQ(Boxes::pending(), 0);
        // Once told, nothing is left pending, and ALFA has the name the server had already decided
        // on: ALFA DOS or still ALFA.
        EXPECT_FALSE(rt::db::pending(BD_S()));
        EXPECT_EQ(columna("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ?", {alfa}),
                  QStringList{stored ? "ALFA DOS" : "ALFA"});
        EXPECT_EQ(columna("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ?", {beta}), QStringList{"BETA DOS"});
        // As after an answered save: the register starts afresh.
        fresco(g);
        // Clears what the round left behind before the second outcome is played on the same
        // connection.
        testsupport::forgetPending();
        reiniciar();
    }
}

// A change left pending and the program closed (the server still away): the next start's
// login, once the server can be reached, finds it out and tells its fate by its name; a
// later login tells nothing more.
TEST_F(Register, TheLoginTellsTheFateOfAWriteLeftPendingBeforeTheProgramClosed)
{
    testsupport::truncate({"version"});
    // The login compares versions, so the table is given the program's own number to let it
    // through.
    testsupport::exec("INSERT INTO version (Version) VALUES (?)", {Login::kVersion});
    // Goes through the real login screen, unlike the session helper used elsewhere, because it is
    // the login that has to tell the fate of the pending change.
    const auto entrar = [] {
        Login* l = Login::get();
        l->Show();
        l->Text1->setText("ADMIN");
        l->Text2->setText("ADMIN");
        QTest::keyClick(l->Text2, Qt::Key_Return);
    };
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "left pending, stored" : "left pending, not stored");
        testsupport::exec("DELETE FROM Usuarios WHERE Usuario LIKE 'ALFA%'");
        const qint64 alfa = conPermisos("ALFA");
        const QString nombre = QString("CAMBIO DEL USUARIO %1 (ALFA DOS)").arg(alfa);
        Crear_Usuario* f = renombrar(alfa, "ALFA DOS");
        testsupport::leavePending(stored, [f] { f->Command1->click(); }, nombre);
        testsupport::reachable();
        // The record on disk is what carries the change over the end of the program. Without the
        // file the next start would know nothing of it.
        ASSERT_TRUE(QFile::exists(rt::db::pendingFile()));

        // The program ends; the next start logs in.
        testsupport::resetProgram();
        Boxes::expect(stored ? rt::db::pendingStoredMessage(nombre) : rt::db::pendingNotStoredMessage(nombre));
        entrar();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_TRUE(Menu_Principal::get()->isVisible());
        EXPECT_FALSE(rt::db::pending(BD_S()));
        // The file must go once the fate has been told, or each later login would repeat it.
        EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
        EXPECT_EQ(columna("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ?", {alfa}),
                  QStringList{stored ? "ALFA DOS" : "ALFA"});

        // Told once: the next start says nothing of it.
        testsupport::resetProgram();
        // No box is scripted for this login, since nothing is pending any more; the main menu has
        // to open directly.
        entrar();
        EXPECT_TRUE(Menu_Principal::get()->isVisible());
        testsupport::forgetPending();
        reiniciar();
    }
}

}  // namespace
