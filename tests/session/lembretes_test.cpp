// The reminders panel of the main window.
#include "usuarios_fixture.h"

#include "runtime/Db.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Panel_Lembretes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using testsupport::Boxes;
using usuarios::columna;

namespace {

// Each test starts from a reset program with ADMIN logged in as employee "1", and GoogleTest
// builds a new fixture object per test, so no test relies on rows or sessions left by another.
// Rows are prepared and checked with direct SQL, while the behaviour under test goes through the
// panel's own buttons, fields and grid.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        usuarios::datosBasicos();
        // The user has to exist before the login, because the login takes the code returned here.
        admin = usuarios::crearUsuario("ADMIN", "ADMIN", "TODOS", "1");
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "1");
        // The login writes the login name into the account field; the panel must not use it.
        Menu_Principal::get()->Text6->setText("ADMIN");
    }
    void TearDown() override
    {
        // Checked before the reset, so a box that a test scripted but never triggered fails that
        // test.
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
    // The panel inside the main window (placed there by the main window itself, or here).
    static Panel_Lembretes* panel()
    {
        Menu_Principal* m = Menu_Principal::get();
        auto* p = m->findChild<Panel_Lembretes*>();
        // Made a child of the main window, so a later call finds this same panel instead of
        // creating a second one, and Qt destroys it together with the window.
        if (!p) p = new Panel_Lembretes(m);
        return p;
    }
    // Inserts a row behind the panel's back and returns its code. The highest code is the new one
    // because nothing else inserts between the two statements. Cod_Usuario is not given, so such
    // rows carry whatever the table defaults to.
    static qint64 lembrete(const QString& empleado, const QString& estado, const QString& titulo,
                           const QString& texto = "")
    {
        testsupport::exec("INSERT INTO Lembretes (Cod_Funcionario, Estado, Titulo, Texto) VALUES (?, ?, ?, ?)",
                          {empleado, estado, titulo, texto});
        return testsupport::scalar("SELECT MAX(Cod_Lembrete) FROM Lembretes").toLongLong();
    }
    // Reads the state from the table rather than the grid: "0" is an open reminder, "1" a done
    // one.
    static QString estado(qint64 cod)
    {
        return testsupport::scalar("SELECT Estado FROM Lembretes WHERE Cod_Lembrete = ?", {cod}).toString();
    }
    // Column 3 holds the title. Every grid row is collected, blank ones included, so comparing the
    // result checks the order and the number of rows as well as the texts.
    static QStringList titulos(Panel_Lembretes* p)
    {
        QStringList out;
        for (int r = 0; r < p->MSHFlexGrid3->Rows(); ++r) out << p->MSHFlexGrid3->TextMatrix(r, 3);
        return out;
    }
    // Finds the grid row by the reminder code in column 0. A missing code is recorded as a
    // non-fatal failure, since a function that returns a value cannot use the fatal ASSERT macros;
    // the caller then goes on with -1.
    static int fila(Panel_Lembretes* p, qint64 cod)
    {
        for (int r = 0; r < p->MSHFlexGrid3->Rows(); ++r)
            if (p->MSHFlexGrid3->TextMatrix(r, 0) == QString::number(cod)) return r;
        ADD_FAILURE() << "reminder " << cod << " not listed";
        return -1;
    }
    // Opens a reminder from the list.
    static void abrir(Panel_Lembretes* p, qint64 cod) { p->MSHFlexGrid3->clickCell(fila(p, cod), 3); }

    qint64 admin = 0;
};

TEST_F(Reminders, SaveAddsAnOpenReminderOfTheEmployeeThroughTheConfiguredAccount)
{
    Panel_Lembretes* p = panel();
    EXPECT_EQ(Menu_Principal::get()->findChild<QWidget*>("Frame14"), p->Frame14);
    EXPECT_FALSE(p->Frame14->Visible());
    EXPECT_FALSE(p->Command13->isEnabled());

    p->Command30->click();
    EXPECT_TRUE(p->Frame14->Visible());
    EXPECT_EQ(p->Command17->Caption(), "SALVAR");
    EXPECT_EQ(p->Command17->BackColor(), 0xC0FFC0u);
    // Typed in lower case to show that the title turns to capitals as it is entered; the text
    // below keeps its mixed case.
    QTest::keyClicks(p->Text14, "comprar tornillos");
    EXPECT_EQ(p->Text14->Text(), "COMPRAR TORNILLOS");
    p->Text13->setText("Llamar a Juan\nel lunes");
    p->Command17->click();

    // CONCAT_WS skips NULL columns, so the four parts only appear if each was stored. The leading
    // 1 is the session's employee, not the ADMIN written in the account field.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Cod_Funcionario, Estado, Titulo, Texto) FROM Lembretes"),
              QStringList{"1|0|COMPRAR TORNILLOS|Llamar a Juan\nel lunes"});
    EXPECT_EQ(p->conexion().userName(), rt::Settings::database().user);
    EXPECT_FALSE(p->Frame14->Visible());
    // The list was reloaded with the new reminder.
    EXPECT_EQ(titulos(p), QStringList{"COMPRAR TORNILLOS"});
    EXPECT_EQ(p->MSHFlexGrid3->TextMatrix(0, 4), "Llamar a Juan\nel lunes");
}

// By keyboard alone: Enter from the title to the text, Tab out of the text and back, Enter
// from the text to SALVAR without pressing it, and Enter there saves once; no tab or line
// break from those keys is stored.
TEST_F(Reminders, EnterOnSalvarSavesTheTypedReminderOnce)
{
    Panel_Lembretes* p = panel();
    Menu_Principal::get()->Show();
    // Qt reports a focus widget only for the active window, so without this the focus checks below
    // could not hold.
    QApplication::setActiveWindow(Menu_Principal::get());
    p->Command30->click();
    p->Text14->setFocus();
    QTest::keyClicks(p->Text14, "comprar tornillos");
    QTest::keyClick(p->Text14, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), p->Text13);
    QTest::keyClicks(p->Text13, "llamar");
    QTest::keyClick(p->Text13, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p->Command17);
    // Shift+Tab goes back from the button to the text, which shows that the earlier Tab moved the
    // focus instead of typing a tab character.
    QTest::keyClick(p->Command17, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), p->Text13);
    // The cursor position after the focus returns is not relied on; moving it to the end makes the
    // next keys append to "llamar".
    p->Text13->moveCursor(QTextCursor::End);
    QTest::keyClicks(p->Text13, " a Juan");
    QTest::keyClick(p->Text13, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), p->Command17);
    EXPECT_TRUE(columna("SELECT Titulo FROM Lembretes").isEmpty()) << "the Enter that reached SALVAR pressed it";
    QTest::keyClick(p->Command17, Qt::Key_Return);
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Estado, Titulo, Texto) FROM Lembretes"),
              QStringList{"0|COMPRAR TORNILLOS|llamar a Juan"});
    EXPECT_FALSE(p->Frame14->Visible());
}

// Of the four rows, HECHO drops out by its state and DE OTRO by its employee, which leaves codes
// one and four in descending order.
TEST_F(Reminders, TheListShowsTheOpenRemindersOfTheEmployeeNewestFirst)
{
    lembrete("1", "0", "PRIMERO");
    lembrete("1", "1", "HECHO");
    lembrete("2", "0", "DE OTRO");
    lembrete("1", "0", "ULTIMO");
    Panel_Lembretes* p = panel();
    p->Cargar_Lista();
    EXPECT_EQ(titulos(p), (QStringList{"ULTIMO", "PRIMERO"}));
    EXPECT_GT(p->MSHFlexGrid3->ColWidth(3), 0);
    // Zero width hides these columns from the user, yet their cells stay filled: the code in
    // column 0 and the text in column 4 are read from there.
    for (int c : {0, 1, 2, 4}) EXPECT_EQ(p->MSHFlexGrid3->ColWidth(c), 0) << "col " << c;

    // The main window's showing (at a login) lists that session's reminders; its
    // hiding (the session ended) leaves nothing on the panel.
    usuarios::cambiarSesion([](session::Session& s) { s.employeeCode = "2"; });
    // Cargar_Lista is not called after the session change, so the new list can only come from the
    // window being shown.
    Menu_Principal::get()->Show();
    EXPECT_EQ(titulos(p), QStringList{"DE OTRO"});
    Menu_Principal::get()->Hide();
    EXPECT_TRUE(p->MSHFlexGrid3->TextMatrix(0, 0).isEmpty());
}

TEST_F(Reminders, YaHechoMarksTheOpenedReminderDone)
{
    const qint64 a = lembrete("1", "0", "PAGAR LUZ", "antes del 10");
    // A second open reminder that must stay untouched, proving that the update is limited to the
    // opened code.
    const qint64 b = lembrete("1", "0", "LLAMAR");
    Panel_Lembretes* p = panel();
    p->Cargar_Lista();
    abrir(p, a);
    EXPECT_TRUE(p->Command13->isEnabled());
    // The hidden label carries the code of the opened reminder.
    EXPECT_EQ(p->Label22->Caption(), QString::number(a));
    EXPECT_FALSE(p->Label22->Visible());
    EXPECT_EQ(p->Text14->Text(), "PAGAR LUZ");
    EXPECT_EQ(p->Text13->Text(), "antes del 10");
    EXPECT_EQ(p->Command17->Caption(), "YA HECHO");
    EXPECT_EQ(p->Command17->BackColor(), 0x8080FFu);
    EXPECT_TRUE(p->Frame14->Visible());

    p->Command17->click();
    EXPECT_EQ(estado(a), "1");
    EXPECT_EQ(estado(b), "0");
    EXPECT_FALSE(p->Frame14->Visible());
    EXPECT_TRUE(p->Command13->isEnabled());  // saving leaves the remove button as it was
    EXPECT_EQ(titulos(p), QStringList{"LLAMAR"});
}

TEST_F(Reminders, RemoveAsksAndNoChangesNothing)
{
    const qint64 a = lembrete("1", "0", "PAGAR LUZ");
    Panel_Lembretes* p = panel();
    p->Cargar_Lista();
    abrir(p, a);

    // The answer is scripted before the click because the question is asked and answered while the
    // click is still being handled.
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbNo);
    p->Command13->click();
    EXPECT_EQ(estado(a), "0");
    EXPECT_TRUE(p->Frame14->Visible());
    EXPECT_TRUE(p->Command13->isEnabled());
    EXPECT_EQ(p->Command17->Caption(), "YA HECHO");
    EXPECT_EQ(titulos(p), QStringList{"PAGAR LUZ"});

    // The same reminder is still open after the No, so the second click needs no new opening.
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    p->Command13->click();
    EXPECT_EQ(estado(a), "1");  // never deleted: marked done
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Lembretes").toInt(), 1);
    EXPECT_FALSE(p->Frame14->Visible());
    EXPECT_FALSE(p->Command13->isEnabled());
    EXPECT_TRUE(p->MSHFlexGrid3->TextMatrix(0, 3).isEmpty());
}

TEST_F(Reminders, AnEmptyTitleIsRefusedAndTheEditorStaysOpen)
{
    Panel_Lembretes* p = panel();
    // A title of blanks alone counts as empty. The second round presses New while the refused
    // editor is still open.
    for (const char* titulo : {"", "   "}) {
        SCOPED_TRACE(titulo);
        p->Command30->click();
        p->Text14->setText(titulo);
        p->Text13->setText("algo");
        Boxes::expect("POR FAVOR INFORME EL TITULO");
        p->Command17->click();
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Lembretes").toInt(), 0);
        EXPECT_TRUE(p->Frame14->Visible());
        EXPECT_EQ(p->Text13->Text(), "algo");
    }
    // An empty text is fine.
    p->Text14->setText("SOLO TITULO");
    // The editor is still open from the last refusal, so this save also shows that a refused entry
    // can be corrected in place.
    p->Text13->setText("");
    p->Command17->click();
    // CONCAT gives NULL if any part is NULL, so the trailing bar proves that the text was stored
    // as an empty string.
    EXPECT_EQ(columna("SELECT CONCAT(Titulo, '|', Texto) FROM Lembretes"), QStringList{"SOLO TITULO|"});
}

TEST_F(Reminders, NewAfterOpeningAddsANewReminderAndCerrarSavesNothing)
{
    const qint64 a = lembrete("1", "0", "PAGAR LUZ", "texto");
    Panel_Lembretes* p = panel();
    p->Cargar_Lista();
    abrir(p, a);
    // New has to drop the state left by opening a reminder. If the caption stayed at YA HECHO, the
    // next click would mark PAGAR LUZ done instead of adding OTRO.
    p->Command30->click();
    EXPECT_EQ(p->Command17->Caption(), "SALVAR");
    EXPECT_TRUE(p->Text14->Text().isEmpty());
    EXPECT_TRUE(p->Text13->Text().isEmpty());
    p->Text14->setText("OTRO");
    p->Command17->click();
    EXPECT_EQ(estado(a), "0");
    EXPECT_EQ(titulos(p), (QStringList{"OTRO", "PAGAR LUZ"}));

    p->Command30->click();
    p->Text14->setText("NO SE GUARDA");
    p->Command16->click();
    EXPECT_FALSE(p->Frame14->Visible());
    EXPECT_FALSE(p->Command13->isEnabled());
    // The two rows are PAGAR LUZ and OTRO; the closed entry added none.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Lembretes").toInt(), 2);
}

TEST_F(Reminders, AClickOnAnEmptyCellOpensNothing)
{
    Panel_Lembretes* p = panel();
    p->Cargar_Lista();
    p->MSHFlexGrid3->clickCell(0, 3);
    EXPECT_FALSE(p->Frame14->Visible());
    EXPECT_FALSE(p->Command13->isEnabled());
}

TEST_F(Reminders, OnlyTheEmployeesOwnReminderIsMarkedAndAMissingOneIsReported)
{
    const qint64 ajeno = lembrete("2", "0", "DE OTRO");
    Panel_Lembretes* p = panel();
    // Another employee's reminder never appears in the list, so its code is placed in the hidden
    // label by hand to reach the update with it.
    p->Label22->setCaption(QString::number(ajeno));
    p->Command17->setCaption("YA HECHO");
    Boxes::expect("ESTE LEMBRETE YA NO EXISTE");
    p->Command17->click();
    EXPECT_EQ(estado(ajeno), "0");
}

// With employee "0" the employee code cannot tell users apart, so ownership has to rest on the
// user code. The test moves between MARIA and JUAN and checks listing, marking done and removing
// for each.
TEST_F(Reminders, UsersWithoutAnEmployeeKeepEachHisOwnReminders)
{
    // Two accounts without an employee: the session's employee is "0" for both.
    const qint64 maria = usuarios::crearUsuario("MARIA", "M1", "QUELMA");
    const qint64 juan = usuarios::crearUsuario("JUAN", "J1", "QUELMA");
    // A reminder an earlier program stored under the employee "0" belongs to no one of them.
    const qint64 antiguo = lembrete("0", "0", "SIN DUENO");
    Panel_Lembretes* p = panel();
    // Changes the session only; the grid keeps its old rows until a save or Cargar_Lista reloads
    // it.
    const auto como = [](const QString& nombre, qint64 cod) {
        usuarios::iniciarSesion(nombre, "", cod, "QUELMA", "0");
    };

    como("MARIA", maria);
    p->Command30->click();
    p->Text14->setText("CLAVE DEL BANCO");
    p->Text13->setText("4471");
    p->Command17->click();
    EXPECT_EQ(titulos(p), QStringList{"CLAVE DEL BANCO"});
    const qint64 deMaria = testsupport::scalar("SELECT MAX(Cod_Lembrete) FROM Lembretes").toLongLong();
    // Both columns are stored: the shared employee "0" and MARIA's own user code, which is what
    // separates her row from JUAN's.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Cod_Funcionario, Cod_Usuario) FROM Lembretes WHERE Cod_Lembrete = ?", {deMaria}),
              QStringList{"0|" + QString::number(maria)});

    // JUAN neither lists nor closes it, whatever code he holds in the hidden label.
    como("JUAN", juan);
    p->Cargar_Lista();
    EXPECT_TRUE(p->MSHFlexGrid3->TextMatrix(0, 0).isEmpty()) << titulos(p).join(",").toStdString();
    // The strings select which of the two ways of closing is tried; ELIMINAR is never written to a
    // button.
    for (const QString caption : {"YA HECHO", "ELIMINAR"}) {
        SCOPED_TRACE(caption.toStdString());
        p->Label22->setCaption(QString::number(deMaria));
        if (caption == "YA HECHO") {
            p->Command17->setCaption(caption);
            Boxes::expect("ESTE LEMBRETE YA NO EXISTE");
            p->Command17->click();
        } else {
            // Nothing was opened from the list, so the button is enabled by hand; Qt ignores
            // click() on a disabled button.
            p->Command13->setEnabled(true);
            Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
            // Two boxes in this order: the question comes first, and only after the Yes does the
            // update find no row of JUAN's.
            Boxes::expect("ESTE LEMBRETE YA NO EXISTE");
            p->Command13->click();
        }
        EXPECT_EQ(estado(deMaria), "0");
    }
    p->Command30->click();
    p->Text14->setText("DE JUAN");
    p->Command17->click();
    EXPECT_EQ(titulos(p), QStringList{"DE JUAN"});

    // MARIA again: hers only, and she closes it.
    como("MARIA", maria);
    p->Cargar_Lista();
    EXPECT_EQ(titulos(p), QStringList{"CLAVE DEL BANCO"});
    abrir(p, deMaria);
    p->Command17->click();
    EXPECT_EQ(estado(deMaria), "1");
    EXPECT_EQ(estado(antiguo), "0");

    // A user with an employee still keeps the rows an existing database holds under it.
    const qint64 deEmpleado = lembrete("1", "0", "DEL EMPLEADO");
    como("MARIA", maria);
    // The login above sets employee "0"; replacing it with "1" makes the employee code decide
    // again, so a row inserted without a user code is listed and can be closed.
    usuarios::cambiarSesion([](session::Session& s) { s.employeeCode = "1"; });
    p->Cargar_Lista();
    EXPECT_EQ(titulos(p), QStringList{"DEL EMPLEADO"});
    abrir(p, deEmpleado);
    p->Command17->click();
    EXPECT_EQ(estado(deEmpleado), "1");
}

TEST_F(Reminders, AnAccountTheServerRefusesIsToldWithTheSettingsFile)
{
    QTemporaryDir dir;
    rt::DbSettings s = rt::Settings::database();
    // Only the password is altered, so the server refuses the account while its user name still
    // matches the one expected in the message.
    s.password += "X";
    const QString file = dir.path() + "/marvo.ini";
    ASSERT_TRUE(rt::Settings::write(file, s, {}));
    // Switched before the save, which opens its connection with the settings in force at that
    // moment.
    rt::Settings::setFile(file);
    Panel_Lembretes* p = panel();
    p->Command30->click();
    p->Text14->setText("NO SE GUARDA");
    Boxes::expect({}, rt::vbOK);
    p->Command17->click();
    // Built while the temporary file is still the active one, because the message names the
    // current settings file.
    const QString motivo = Comandos_Consultas::mensajeCuentaRechazada(s.user);
    // Restored ahead of the assertions, so a fatal one cannot leave the program pointing at a file
    // that the temporary directory deletes.
    rt::Settings::setFile(testsupport::settingsFile());
    EXPECT_TRUE(motivo.contains(file)) << motivo.toStdString();
    // Fatal, since last() on an empty list is undefined.
    ASSERT_FALSE(Boxes::texts().isEmpty());
    EXPECT_TRUE(Boxes::texts().last().startsWith(motivo + " ERROR EN LA CONEXION DE LEMBRETES"))
        << Boxes::texts().last().toStdString();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Lembretes").toInt(), 0);
}

TEST_F(Reminders, EachWriteOpensItsOwnConnection)
{
    Panel_Lembretes* p = panel();
    p->Command30->click();
    p->Text14->setText("UNO");
    p->Command17->click();
    // The server gives each connection its own id, and conexion() is the one the latest write
    // used, so differing ids show that the second save did not reuse the first connection.
    const qint64 primera = rt::db::scalar(p->conexion(), "SELECT CONNECTION_ID()").toLongLong();
    p->Command30->click();
    p->Text14->setText("DOS");
    p->Command17->click();
    const qint64 segunda = rt::db::scalar(p->conexion(), "SELECT CONNECTION_ID()").toLongLong();
    EXPECT_NE(primera, segunda);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Lembretes WHERE Cod_Funcionario = '1'").toInt(), 2);
}

TEST_F(Reminders, EnterMovesFromTitleToTextToSave)
{
    Panel_Lembretes* p = panel();
    Menu_Principal::get()->Show();
    QApplication::setActiveWindow(Menu_Principal::get());
    p->Command30->click();
    // The focus is not set by the test: New itself puts it on the title.
    EXPECT_TRUE(p->Text14->hasFocus());
    QTest::keyClick(p->Text14, Qt::Key_Return);
    EXPECT_TRUE(p->Text13->hasFocus());
    QTest::keyClicks(p->Text13, "abc");
    QTest::keyClick(p->Text13, Qt::Key_Return);
    EXPECT_TRUE(p->Command17->hasFocus());
    // The Enter that moved the focus on left no line break behind the typed text.
    EXPECT_EQ(p->Text13->Text(), "abc");
}

}  // namespace
