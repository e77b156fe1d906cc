// NUEVO, the creation of a project with its ambientes, the numbering from two stations,
// the header save, ELIMINAR, the cover and the other small commands.
#include "ProyectosFixture.h"

#include "projects/Proyectos_Registro.h"
#include "session/Comandos_Consultas.h"

#include <QSqlDatabase>
#include <QThread>
#include <atomic>
#include <mutex>
#include <set>

using testsupport::Boxes;

namespace {

// Drives NUEVO and its neighbours through the screen's own controls and then reads the tables to
// see what was written. A test calls nuevo() to fill a valid header and then agregarAmbiente(),
// because no project row exists until a product type is confirmed: that step stores the project
// and its ambiente together. SetUp gives every permission, so a test about permissions has to call
// limpiar again.
class Alta : public ::testing::Test {
protected:
    void SetUp() override { proy::limpiar("TODOS"); }
    void TearDown() override
    {
        // Counted before the program is reset, so that a message the test announced and the screen
        // did not show counts against this test and not the next one.
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        // A test that stops early can leave the trigger behind, and it would make later inserts
        // into proyectos_itens fail. IF EXISTS covers the tests that did not create it.
        testsupport::exec("DROP TRIGGER IF EXISTS falla_ambiente");
        testsupport::resetProgram();
    }

    // NUEVO and a header with customer 1, designer 3 and currency G$.
    static Control_De_Proyectos* nuevo()
    {
        // Return in the customer code brings in the customer's name and other data. The designer's
        // code and name are both set by hand, and the date stays as NUEVO put it.
        Control_De_Proyectos* f = proy::abrir();
        f->Command1->click();
        f->Text27->setText("1");
        testsupport::press(f->Text27, Qt::Key_Return);
        f->Text11->setText("3");
        f->Text14->setText("LUIS DISEÑO");
        f->Combo1->setText("G$");
        return f;
    }
    // Command9 checks the header and opens the type frame; Command35 confirms the type. The ASSERT
    // leaves this helper alone, not the test that called it, so a refused header also shows up in
    // the checks that follow the call.
    static void agregarAmbiente(Control_De_Proyectos* f, const QString& tipo)
    {
        f->Command9->click();
        ASSERT_TRUE(f->Frame9->Visible());
        // The prompt is expected at each opening, so a second ambiente does not start with the
        // type chosen for the first.
        EXPECT_EQ(f->Combo6->Text(), "SELECCIONE TIPO DE PRODUCTO");
        f->Combo6->setText(tipo);
        f->Command35->click();
    }
};

TEST_F(Alta, NuevoEmptiesTheHeaderAndKeepsReferrerAndContract)
{
    // A project is loaded before NUEVO so that there are old values to clear or keep; on a freshly
    // opened screen empty fields would prove nothing.
    proy::proyecto({.numero = 1});
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    f->Command5->click();
    f->Command1->click();
    EXPECT_EQ(f->Label4->Caption(), "NUEVO");
    EXPECT_FALSE(f->Label30->Visible());
    EXPECT_FALSE(f->Label29->Visible());
    EXPECT_TRUE(f->Frame5->Visible());
    EXPECT_TRUE(f->Frame21->Visible());
    EXPECT_FALSE(f->Frame12->Visible());
    EXPECT_FALSE(f->Frame2->Visible());
    EXPECT_FALSE(f->Frame29->Visible());
    EXPECT_TRUE(f->Frame3->isEnabled());
    EXPECT_TRUE(f->Command9->isEnabled());
    for (rt::TextBox* t : {f->Text27, f->Text5, f->Text13, f->Text4, f->Text2, f->Text11, f->Text14, f->Text21})
        EXPECT_EQ(t->Text(), "") << t->objectName().toStdString();
    EXPECT_EQ(f->Combo1->Text(), "ELEGIR");
    // Today comes from the database server, whose clock or time zone may differ from that of the
    // machine running the test.
    const QString hoy = testsupport::scalar("SELECT DATE_FORMAT(CURDATE(), '%d/%m/%Y')").toString();
    EXPECT_EQ(f->MaskEdBox2->Text(), hoy);
    // Kept, so that the user sees what will be stored.
    EXPECT_EQ(f->Text45->Text(), "4");
    EXPECT_EQ(f->Text43->Text(), "VIDRIOS DEL SUR");
    EXPECT_EQ(f->Text50->Text(), "3");
    EXPECT_EQ(f->Text37->Text(), "5,5");
    EXPECT_EQ(f->Combo7->Text(), "NORMAL");

    // VOLVER of the edit bar in new mode: back to the list, nothing written.
    f->Command28->click();
    EXPECT_FALSE(f->Frame5->Visible());
    EXPECT_TRUE(f->Frame2->Visible());
    EXPECT_TRUE(f->Frame12->Visible());
    // The one row is the project the fixture inserted. NUEVO followed by VOLVER adds none.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt(), 1);
}

TEST_F(Alta, AddAmbienteChecksTheHeaderFirst)
{
    // The checks run in the order customer, designer, currency, date, and the first one that fails
    // ends the press. Each step below fills just the field the last message asked for, so the next
    // press reaches the next check.
    Control_De_Proyectos* f = proy::abrir();
    f->Command1->click();
    Boxes::expect("PRIMERO TENES QUE INFORMAR EL CLIENTE");
    f->Command9->click();
    f->Text27->setText("1");
    Boxes::expect("PRIMERO TENES QUE INFORMAR EL PROYECTISTA");
    f->Command9->click();
    f->Text11->setText("3");
    Boxes::expect("PRIMERO TENES QUE INFORMAR LA MONEDA");
    f->Command9->click();
    f->Combo1->setText("G$");
    // February 2024 has 29 days: the 31st has the right shape but is no date, while the 29th is
    // accepted further down.
    f->MaskEdBox2->setText("31/02/2024");
    Boxes::expect("INFORME UNA FECHA CORRECTA");
    f->Command9->click();
    EXPECT_FALSE(f->Frame9->Visible());
    f->MaskEdBox2->setText("29/02/2024");
    f->Command9->click();
    EXPECT_TRUE(f->Frame9->Visible());
    // OK with the prompt still in the box does nothing; CANCELAR closes the frame.
    f->Command35->click();
    EXPECT_TRUE(f->Frame9->Visible());
    f->Command36->click();
    EXPECT_FALSE(f->Frame9->Visible());
    // Even with a complete header and the type frame opened, cancelling leaves the table empty.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt(), 0);
}

TEST_F(Alta, FirstProjectAndItsAmbientes)
{
    Control_De_Proyectos* f = nuevo();
    EXPECT_EQ(f->Text5->Text(), "JUAN PEREZ");
    EXPECT_EQ(f->Text13->Text(), "800111-5");
    EXPECT_EQ(f->Text3->Text(), "JUAN@MAIL.COM");
    // The referrer and the commissions are emptied to show what a new project stores for them: 0
    // for the code and 0.00 for both commissions, not NULL.
    f->Text45->setText("");
    f->Text43->setText("");
    f->Text50->setText("");
    f->Text37->setText("");
    // Typed in lower case and stored as LA SEÑORA, so the upper-casing must handle the ñ as well.
    f->Text2->setText("la señora");
    f->MaskEdBox2->setText("15/01/2024");
    agregarAmbiente(f, "DORVEL");

    EXPECT_EQ(f->Label4->Caption(), "1");
    EXPECT_EQ(f->Label60->Caption(), "1");
    EXPECT_TRUE(f->Frame1->Visible());
    EXPECT_FALSE(f->Frame9->Visible());
    EXPECT_TRUE(f->Option1->Value());
    EXPECT_TRUE(f->Command33->Visible());
    EXPECT_EQ(f->Command15->Caption(), "ADICIONAR");
    EXPECT_EQ(f->Label39->Caption(), "0");
    // Colours are held as blue, green, red, so 0x0000FF is red, the state in which CALCULAR asks
    // for the XML file first.
    EXPECT_EQ(f->Label41->BackColor(), 0x0000FFu);
    EXPECT_TRUE(f->Frame19->isEnabled());
    // Opening the ambiente leaves Timer3 armed. Firing it by hand runs its work now, without
    // waiting for the event loop.
    EXPECT_TRUE(f->Timer3->fireIfArmed());
    // CONCAT_WS leaves out NULL values together with their separator, so a column stored as NULL
    // would shorten the text and fail the comparison. The last field turns the time of
    // modification into 1, since its value cannot be known beforehand.
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Contacto, "
                            "Cod_Proyectista, PROYECTISTA, Estado, Usuario_Modificado, Sucursal, Moneda, Cod_Indicador, "
                            "Comision_Indicador, Comision_Proyectista, Tipo_Contrato, Activo, "
                            "Fecha_Modificado IS NOT NULL) FROM proyectos"),
              QStringList({"1|2024-01-15|1|JUAN PEREZ|LA SEÑORA|3|LUIS DISEÑO|PENDIENTE|ANA|QUELMA|G$|0|0.00|0.00|ELEGIR|0|1"}));

    // A second ambiente of the same project gets the next number; MARVO hides the XML controls.
    agregarAmbiente(f, "MARVO");
    EXPECT_EQ(f->Label4->Caption(), "1");
    EXPECT_EQ(f->Label60->Caption(), "2");
    EXPECT_TRUE(f->Option2->Value());
    EXPECT_FALSE(f->Command33->Visible());
    EXPECT_FALSE(f->Command34->Visible());
    EXPECT_FALSE(f->Label41->Visible());
    // DORVEL is stored as TIPO 1 and MARVO as 2. The two bars side by side are an empty
    // Orden_Produto: the code is a text of length zero, not NULL, until the ambiente is saved.
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Cod_Proyecto, TIPO, Cod_Iten, Orden_Produto, Usuario) "
                            "FROM proyectos_itens ORDER BY Cod_Ord"),
              QStringList({"1|1|1||ANA", "1|2|2||ANA"}));
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt(), 1);
}

TEST_F(Alta, NumbersFollowTheHighestAndTheCounter)
{
    // Ten projects are the smallest set that tells the two orders apart: compared as texts the
    // highest would be "9", and the next number, 10, would already be taken.
    for (int n = 1; n <= 10; ++n) proy::proyecto({.numero = n});
    // Items 1 and 7 leave a gap. The next ambiente of project 10 must be 8, the highest plus one;
    // counting the rows would give 3.
    proy::version(10, 1, "", "", "0");
    proy::version(10, 7, "", "", "0");
    Control_De_Proyectos* f = nuevo();
    agregarAmbiente(f, "KORVENSTAL");
    EXPECT_EQ(f->Label4->Caption(), "11") << "numbers compare as numbers, not as texts";
    EXPECT_TRUE(f->Option7->Value());

    // Another program took numbers meanwhile: the counter is respected.
    testsupport::exec("UPDATE numeradores SET ultimo = 20 WHERE nombre = 'proyectos.Cod_Proyecto'");
    f->Command5->click();
    f->Command1->click();
    // Return is not pressed here, so the customer's name has to be found from code 2 when the
    // project is stored.
    f->Text27->setText("2");
    f->Text11->setText("3");
    f->Combo1->setText("G$");
    agregarAmbiente(f, "MARVO");
    EXPECT_EQ(f->Label4->Caption(), "21");
    EXPECT_EQ(f->Text5->Text(), "MARIA LOPEZ") << "the name read by the code at creation";
    EXPECT_EQ(testsupport::scalar("SELECT Cliente FROM proyectos WHERE Cod_Proyecto = 21").toString(), "MARIA LOPEZ");

    // An ambiente added to a loaded project after MODIFICAR.
    proy::buscar(f, "10");
    proy::cargar(f, 10);
    f->Command4->click();
    agregarAmbiente(f, "MARVO");
    EXPECT_EQ(f->Label60->Caption(), "8");
    // Ten from the fixture plus 11 and 21. The ambiente added to project 10 created no project.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt(), 12);
}

TEST_F(Alta, FailingAmbienteInsertLeavesNoProject)
{
    // The trigger makes the server refuse the ambiente's row, the second half of the creation. The
    // project must disappear with it, which takes one transaction around both inserts.
    testsupport::exec("CREATE TRIGGER falla_ambiente BEFORE INSERT ON proyectos_itens FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
    Control_De_Proyectos* f = nuevo();
    Boxes::expect("");
    agregarAmbiente(f, "DORVEL");
    EXPECT_EQ(f->Label4->Caption(), "NUEVO");
    EXPECT_FALSE(f->Frame1->Visible());
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt(), 0);
    testsupport::exec("DROP TRIGGER falla_ambiente");
    // The retry uses the header still on the screen and gets number 1, so the failed attempt used
    // up no number.
    agregarAmbiente(f, "DORVEL");
    EXPECT_EQ(f->Label4->Caption(), "1");
}

// Two stations creating projects, and adding ambientes to one project, at the same time.
TEST_F(Alta, TwoStationsNeverShareANumber)
{
    proy::proyecto({.numero = 1});
    // With project 1 already there, two stations creating 8 each must end at 1 + 2 × 8 = 17.
    constexpr int kPorEstacion = 8;
    std::mutex m;
    std::vector<qint64> proyectos, ambientes;
    // Failures are counted here and checked once both threads have ended. The lambda must not let
    // an exception out of its thread, as that would end the whole program.
    std::atomic<int> errores = 0;
    // The connection settings, read here: a connection belongs to the thread that made it.
    const QSqlDatabase base = testsupport::db();
    const QString driver = base.driverName(), host = base.hostName(), database = base.databaseName(),
                  user = base.userName(), password = base.password(), options = base.connectOptions();
    auto estacion = [&](int id) {
        const QString nombre = QStringLiteral("estacion%1").arg(id);
        {
            // The inner block destroys the connection object before removeDatabase runs; Qt
            // requires that no copy of a connection is still in use when its name is removed.
            QSqlDatabase c = QSqlDatabase::addDatabase(driver, nombre);
            c.setHostName(host);
            c.setDatabaseName(database);
            c.setUserName(user);
            c.setPassword(password);
            c.setConnectOptions(options);
            if (!c.open()) {
                ++errores;
                return;
            }
            proyectos::Cabecera cab;
            cab.codCliente = "1";
            cab.cliente = "JUAN PEREZ";
            cab.fecha = QDate(2024, 1, 1);
            cab.usuario = nombre;
            cab.sucursal = "QUELMA";
            cab.moneda = "G$";
            for (int i = 0; i < kPorEstacion; ++i) {
                try {
                    const proyectos::Alta a = proyectos::crearProyecto(c, cab, "1");
                    const auto item = proyectos::agregarAmbiente(c, 1, "2", nombre);
                    // The lock is taken after both database calls. It protects the two vectors,
                    // and held any earlier it would make the stations take turns and hide a clash
                    // of numbers.
                    std::lock_guard<std::mutex> l(m);
                    proyectos.push_back(a.proyecto);
                    if (item.acceso == proyectos::Acceso::Permitido) ambientes.push_back(item.item);
                } catch (const std::exception&) {
                    ++errores;
                }
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    };
    QThread* a = QThread::create(estacion, 1);
    QThread* b = QThread::create(estacion, 2);
    a->start();
    b->start();
    // Both threads are waited for before they are deleted, since destroying a running QThread
    // aborts the program. The waits also make the vectors readable without the lock.
    a->wait();
    b->wait();
    delete a;
    delete b;
    EXPECT_EQ(errores.load(), 0);
    ASSERT_EQ(proyectos.size(), size_t(2 * kPorEstacion));
    // A set drops duplicates, so equal sizes mean that no number was handed out twice.
    EXPECT_EQ(std::set<qint64>(proyectos.begin(), proyectos.end()).size(), proyectos.size());
    EXPECT_EQ(std::set<qint64>(ambientes.begin(), ambientes.end()).size(), ambientes.size());
    // Sixteen different numbers with 17 as the highest also show that none was skipped after
    // project 1.
    EXPECT_EQ(testsupport::scalar("SELECT MAX(Cod_Proyecto) FROM proyectos").toInt(), 1 + 2 * kPorEstacion);
}

TEST_F(Alta, HeaderSave)
{
    // The row starts with another user and an outdated customer name, so the save can be seen to
    // replace both while the state AGUARDANDO stays.
    proy::proyecto({.numero = 1, .estado = "AGUARDANDO", .usuario = "LUIS", .nombre = "NOMBRE VIEJO"});
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    EXPECT_TRUE(f->Command4->isEnabled()) << "an AGUARDANDO project can be modified";
    f->Command4->click();
    EXPECT_FALSE(f->Frame12->Visible());
    EXPECT_TRUE(f->Frame21->Visible());
    EXPECT_TRUE(f->Frame29->Visible()) << "MODIFICAR does not lift the cover";
    // None of these four edits reaches the table: the start date stays 2024-03-05, and the emptied
    // referrer and commissions keep 4, 3.00 and 5.50. The alias and the remark are stored, in
    // upper case.
    f->MaskEdBox2->setText("01/01/2023");
    f->Text45->setText("");
    f->Text50->setText("");
    f->Text37->setText("");
    f->Text21->setText("nuevo alias");
    f->Text16->setText("obs");
    f->Command10->click();
    // Saving does not reload the list itself but arms Timer1, which does. It has to fire before
    // the list is read or clicked again.
    ASSERT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_FALSE(f->Frame5->Visible());
    EXPECT_EQ(proy::columna("SELECT CONCAT_WS('|', Fecha_Ini_Proyecto, Cliente, Descripcion, Obs, Estado, "
                            "Usuario_Modificado, Cod_Indicador, Comision_Indicador, Comision_Proyectista, Moneda) "
                            "FROM proyectos"),
              QStringList({"2024-03-05|JUAN PEREZ|NUEVO ALIAS|OBS|AGUARDANDO|ANA|4|3.00|5.50|G$"}));
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList({"1"}));

    // A commission that is no number is refused before anything is written.
    proy::cargar(f, 1);
    f->Command4->click();
    // Two decimal commas make no number. The header stays open after the refusal, so the corrected
    // 7,5 is saved in the same edit and stored as 7.50.
    f->Text50->setText("1,2,3");
    Boxes::expect("EL VALOR DE LA COMISION NO ES VALIDO");
    f->Command10->click();
    EXPECT_TRUE(f->Frame5->Visible());
    f->Text50->setText("7,5");
    f->Command10->click();
    EXPECT_EQ(testsupport::scalar("SELECT CAST(Comision_Indicador AS CHAR) FROM proyectos").toString(), "7.50");
}

TEST_F(Alta, SaveInNewModeKeepsThePanel)
{
    Control_De_Proyectos* f = nuevo();
    Boxes::expect("PRIMERO TENES QUE ADICIONAR UN AMBIENTE");
    f->Command10->click();
    EXPECT_TRUE(f->Frame5->Visible());
    // Timer1 not being armed shows that the refused save did not go on to close the header and
    // reload the list.
    EXPECT_FALSE(f->Timer1->fireIfArmed());
    EXPECT_EQ(f->Text5->Text(), "JUAN PEREZ");
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM proyectos").toInt(), 0);
}

TEST_F(Alta, EliminarNeedsPermission33AndAYes)
{
    // SetUp gave every permission, so the session is started again without them, and number 32
    // alone must not be enough.
    proy::limpiar("QUELMA");
    proy::permisos({32});
    proy::proyecto({.numero = 1});
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    Boxes::expect("NO TIENES PERMISO");
    f->Command8->click();
    // Permission 33 is granted while the project is already open, so Command8 has to look it up
    // when it is pressed.
    proy::permisos({33});
    Boxes::expect("Esta seguro que desea ELIMINAR", rt::vbNo);
    f->Command8->click();
    EXPECT_TRUE(f->Frame5->Visible());
    EXPECT_EQ(testsupport::scalar("SELECT Activo FROM proyectos").toString(), "0");
    Boxes::expect("Esta seguro que desea ELIMINAR", rt::vbYes);
    f->Command8->click();
    EXPECT_EQ(Boxes::seen().last().title, " MARVO ");
    // The row is kept and marked: Activo "0" is a live project and "1" an eliminated one, which
    // the list leaves out.
    EXPECT_EQ(testsupport::scalar("SELECT Activo FROM proyectos").toString(), "1");
    EXPECT_FALSE(f->Frame5->Visible());
    ASSERT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(proy::numerosDeLaLista(f), QStringList());
}

TEST_F(Alta, CoverPrintFrameAndAmbienteButtons)
{
    proy::proyecto({.numero = 1});
    proy::version(1, 1, "A1", "COCINA", "100");
    // Written before the project is loaded, so that the print frame opens for a project which
    // already has a contract date.
    testsupport::exec("UPDATE proyectos SET Fecha_Contrato = '2000-01-01'");
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    f->Command14->click();
    EXPECT_TRUE(f->Frame28->Visible());
    // The date mask starts blank except for the century, so two digits are enough for the year.
    EXPECT_EQ(f->MaskEdBox5->Text(), "__/__/20__");
    EXPECT_TRUE(f->Command38->isEnabled()) << "the contract's IMPRIMIR";
    f->Command37->click();
    EXPECT_FALSE(f->Frame28->Visible());

    // The cover button works while the header is open: two presses leave the cover as it was.
    f->Command4->click();
    EXPECT_TRUE(f->Frame29->Visible());
    f->Command39->click();
    EXPECT_FALSE(f->Frame29->Visible());
    f->Command39->click();
    EXPECT_TRUE(f->Frame29->Visible());

    // The ambiente's MODIFICAR is offered only while the project is edited.
    f->MSHFlexGrid2->clickCell(1, 1);
    EXPECT_TRUE(f->Command18->isEnabled());
    f->Command18->click();
    EXPECT_EQ(f->Command15->Caption(), "SALVAR");
    EXPECT_TRUE(f->Frame11->Visible());
    EXPECT_FALSE(f->Frame16->Visible());
    EXPECT_TRUE(f->Frame19->isEnabled());
    EXPECT_TRUE(f->Command15->isEnabled());
    f->Command16->click();
    EXPECT_FALSE(f->Frame1->Visible());

    // VOLVER of the edit bar for a loaded project: back to the list without reloading it.
    f->Command28->click();
    EXPECT_FALSE(f->Frame5->Visible());
    EXPECT_TRUE(f->Frame2->Visible());
    // Nothing was saved, so there is no reason to read the list again.
    EXPECT_FALSE(f->Timer1->fireIfArmed());
}

}  // namespace
