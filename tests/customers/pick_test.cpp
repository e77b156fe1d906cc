// Picking a customer from the list: the data tab with his fields and state notice, the
// header and empty rows, customers that vanished, the modes and the tab-strip rule,
// ELIMINAR, CANCELAR and SALIR.
#include "ClientesFixture.h"

#include "runtime/Controls.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

using namespace clientestest;
using testsupport::Boxes;

namespace {

// One pick and the notice it must give. A null aviso means that the label is hidden, and then
// neither its caption nor its colour is checked.
struct CasoEstado {
    const char* codigo;
    bool visible;
    const char* aviso;
    quint32 color;
};

using Eleccion = ClientesTest;

TEST_F(Eleccion, StateNoticesAndColours)
{
    // One form goes through the cases in this order. Customer 12 comes after 112, so a label that
    // was visible has to be hidden again, and 120 then has to bring it back.
    const CasoEstado casos[] = {
        {"5", true, "FALTA AUTORIZAR ESTE CADASTRO", 8388608},
        {"112", true, "CLIENTE SIN AUTORIZACION DE CREDITO", 192},
        {"12", false, nullptr, 0},
        {"120", true, "FALTA AUTORIZAR ESTE CADASTRO", 8388608},  // state "3"
    };
    abrir();
    EXPECT_FALSE(f->Label49->Visible());
    // The caption before any pick has two spaces before CADASTRO, while the one a pick sets has a
    // single space. The difference shows that the pick wrote the caption, so the two texts must
    // not be made alike.
    EXPECT_EQ(f->Label49->Caption(), "FALTA AUTORIZAR ESTE  CADASTRO");
    for (const CasoEstado& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Back on the list before each pick; otherwise the check for tab 1 would pass on the tab
        // left open by the previous case.
        f->SSTab1->setTab(0);
        elegir(c.codigo);
        EXPECT_EQ(f->SSTab1->Tab(), 1);
        EXPECT_EQ(f->Label41->Caption(), c.codigo);
        EXPECT_EQ(f->Command1->Caption(), "MODIFICAR");
        EXPECT_FALSE(f->Frame22->isEnabled());
        EXPECT_EQ(f->Label49->Visible(), c.visible);
        if (c.aviso) {
            EXPECT_EQ(f->Label49->Caption(), c.aviso);
            EXPECT_EQ(f->Label49->ForeColor(), c.color);
        }
    }
    // NUEVO and searches leave the notice as the last pick set it.
    f->SSTab1->setTab(0);
    // The loop ended on 120, whose notice is the other one. Picking 112 first makes sure that the
    // text checked after NUEVO is left over from this pick.
    elegir("112");
    f->SSTab1->setTab(0);
    f->Command1->click();
    EXPECT_EQ(f->Label49->Caption(), "CLIENTE SIN AUTORIZACION DE CREDITO");
    EXPECT_TRUE(f->Label49->Visible());
}

TEST_F(Eleccion, PickShowsEveryFieldOfTheRow)
{
    // Each column gets a value of its own, so two boxes that swap their columns cannot pass
    // unnoticed. The email is stored in lower case and expected in capitals, and 1985-07-03 is
    // expected as 03-07-1985.
    testsupport::exec(
        "UPDATE Clientes SET Telefono = '0981 111', Direccion = 'CALLE 1', Barrio = 'CENTRO', Ciudad = 'ASUNCION', "
        "Observacion = 'BUEN CLIENTE', Ruc_Id = '3', Telefono_2 = '0982 222', Telefono_3 = '0983 333', "
        "Email = 'maria@correo.com', Firmante = 'JOSE GOMEZ', Referencia_Per_1 = 'REF P1', Referencia_Per_2 = 'REF P2', "
        "Referencia_Per_1_Dato = 'DATO P1', Referencia_Per_2_Dato = 'DATO P2', Nacionalidad = 'PARAGUAYA', "
        "Referencia_Com_1 = 'REF C1', Referencia_Com_1_Dato = 'DATO C1', Referencia_Com_2 = 'REF C2', "
        "Referencia_Com_2_Dato = 'DATO C2', Nascimiento = '1985-07-03', Departamento = 'CENTRAL', "
        "Profesion = 'ABOGADA' WHERE Cod_Cliente = 12");
    abrir();
    elegir("12");
    const std::pair<QString, QString> esperado[] = {
        {f->Text1->Text(), "CI12"},         {f->Text8->Text(), "RUC12"},      {f->Text2->Text(), "MARIA GOMEZ"},
        {f->Text9->Text(), "QUELMA"},       {f->Text10->Text(), "MODAS"},     {f->Text11->Text(), "0981 111"},
        {f->Text29->Text(), "CALLE 1"},     {f->Text13->Text(), "CENTRO"},    {f->Text14->Text(), "ASUNCION"},
        {f->Text15->Text(), "BUEN CLIENTE"}, {f->Text26->Text(), "3"},        {f->Text5->Text(), "0982 222"},
        {f->Text6->Text(), "0983 333"},     {f->Text28->Text(), "MARIA@CORREO.COM"},
        {f->Text34->Text(), "JOSE GOMEZ"},  {f->Text7->Text(), "REF P1"},     {f->Text24->Text(), "REF P2"},
        {f->Text23->Text(), "DATO P1"},     {f->Text27->Text(), "DATO P2"},   {f->Text4->Text(), "PARAGUAYA"},
        {f->Text400->Text(), "REF C1"},     {f->Text401->Text(), "DATO C1"},  {f->Text402->Text(), "REF C2"},
        {f->Text403->Text(), "DATO C2"},    {f->MaskEdBox1->Text(), "03-07-1985"},
        {f->Text3->Text(), "CENTRAL"},      {f->Text12->Text(), "ABOGADA"},
    };
    for (const auto& [shown, expected] : esperado) EXPECT_EQ(shown, expected);
}

TEST_F(Eleccion, HeaderRowDoesNothing)
{
    abrir();
    // The grid is clicked directly because elegir looks only at the rows below the header.
    f->MSHFlexGrid1->clickCell(0, 1);
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_EQ(f->Command1->Caption(), "NUEVO");
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
}

// The empty row of an empty list and a customer removed after the list was read: the
// message, then the screen as it started, so that nothing can act on the missing code.
TEST_F(Eleccion, FailedPickReturnsToTheStart)
{
    for (const bool vacia : {true, false}) {
        SCOPED_TRACE(vacia ? "empty row" : "vanished customer");
        abrir();
        int fila = 1;
        if (vacia) {
            buscar("XYZ");
            // Two rows are the header and the one empty row that a search without matches leaves.
            // The click below lands on that empty row.
            ASSERT_EQ(f->MSHFlexGrid1->Rows(), 2);
        } else {
            // The row number is taken before the delete. The list is not read again in between, so
            // it still shows customer 12 when the database no longer has him.
            fila = filaDe("12");
            testsupport::exec("DELETE FROM Clientes WHERE Cod_Cliente = 12");
        }
        Boxes::expect("EL CLIENTE NO EXISTE");
        f->MSHFlexGrid1->clickCell(fila, 0);
        ASSERT_EQ(Boxes::seen().size(), 1);
        EXPECT_EQ(Boxes::seen().first().title, rt::appTitle());
        EXPECT_EQ(Boxes::seen().first().buttons, rt::vbOKOnly);
        EXPECT_EQ(f->SSTab1->Tab(), 0);
        EXPECT_EQ(f->Label41->Caption(), "NUEVO");
        EXPECT_EQ(f->Command1->Caption(), "NUEVO");
        EXPECT_FALSE(f->Command27->isEnabled());
        // The button now opens a new entry, never a change of the missing code.
        f->Command1->click();
        EXPECT_EQ(f->Command8->Caption(), "OK");
        // The second pass needs customer 12 back, the full list and a fresh record of boxes, or
        // its count of one box would not hold.
        testsupport::resetProgram();
        SetUp();
    }
}

// A customer removed by another station after he was picked: SALVAR and ELIMINAR say he
// does not exist, write nothing and reload the list.
TEST_F(Eleccion, VanishedCustomerIsNeitherSavedNorDeleted)
{
    abrir();
    elegir("12");
    f->Command1->click();
    testsupport::exec("DELETE FROM Clientes WHERE Cod_Cliente = 12");
    // Counted after the delete, so an equal count later proves that SALVAR did not insert the
    // missing customer again as a new row.
    const int antes = testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt();
    Boxes::expect("EL CLIENTE NO EXISTE");
    f->Command8->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt(), antes);
    EXPECT_TRUE(f->Timer2->fireIfArmed()) << "the list reloads";
    EXPECT_EQ(f->Command1->Caption(), "NUEVO");

    sesion("TODOS");
    elegir("112");
    testsupport::exec("DELETE FROM Clientes WHERE Cod_Cliente = 112");
    // Two boxes are scripted in the order they must appear: the question is answered with Yes, and
    // only then does the delete find that the row is gone.
    Boxes::expect("Esta seguro que desea ELIMINAR ESTE CLIENTE?", rt::vbYes);
    Boxes::expect("EL CLIENTE NO EXISTE");
    f->Command27->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes WHERE Cod_Cliente = 112").toInt(), 0);
    EXPECT_TRUE(f->Timer2->fireIfArmed());
}

TEST_F(Eleccion, ModesAndTabStripRule)
{
    abrir();
    // New entry: the branch of the session, the cursor in the tax number, the list locked away.
    f->Command1->click();
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
    EXPECT_EQ(f->Text9->Text(), "QUELMA");
    EXPECT_TRUE(f->Text8->hasFocus());
    EXPECT_TRUE(f->Frame22->isEnabled());
    EXPECT_FALSE(f->Frame1->Visible());
    EXPECT_TRUE(f->Frame16->Visible());
    EXPECT_EQ(f->Frame16->Left(), 120);
    EXPECT_EQ(f->Frame16->Top(), 9360);
    EXPECT_EQ(f->Command8->Caption(), "OK");
    EXPECT_EQ(f->MaskEdBox1->Text(), "01-01-2000");
    f->SSTab1->setTab(0);
    EXPECT_EQ(f->SSTab1->Tab(), 1) << "the list cannot be reached while entering";

    // CANCELAR starts the screen afresh, modal, on the list.
    QPointer<Clientes> viejo = f;
    f->Command3->click();
    // Objects given to deleteLater are destroyed only when their event is delivered. Sending those
    // events here makes the old form disappear before the check on viejo.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clientes* nuevo = Clientes::peek();
    ASSERT_NE(nuevo, nullptr);
    EXPECT_TRUE(viejo.isNull());
    bool modal = false;
    // The checks run from a timer, inside the event loop that the wait below keeps turning. Their
    // last step closes the form, which ends the wait. modal starts as false, so the test also
    // fails if the timer never runs.
    QTimer::singleShot(0, nuevo, [&] {
        modal = nuevo->isModalShown();
        EXPECT_TRUE(nuevo->Timer2->fireIfArmed());
        EXPECT_EQ(nuevo->SSTab1->Tab(), 0);
        nuevo->Command5->click();  // SALIR closes it
    });
    QTRY_VERIFY_WITH_TIMEOUT(!Clientes::isLoaded(), 5000);
    EXPECT_TRUE(modal);
}

TEST_F(Eleccion, ListTabAfterAPickTurnsBackToNuevo)
{
    sesion("QUELMA", {190});
    abrir();
    elegir("12");
    EXPECT_TRUE(f->Command27->isEnabled());
    f->SSTab1->setTab(0);
    EXPECT_EQ(f->Command1->Caption(), "NUEVO");
    EXPECT_FALSE(f->Command27->isEnabled());
    // Going back to the data tab by hand still shows the last pick, but locked and with Command27
    // disabled, so the values can be read and not acted on.
    f->SSTab1->setTab(1);
    EXPECT_EQ(f->Text2->Text(), "MARIA GOMEZ");
    EXPECT_FALSE(f->Frame22->isEnabled());
}

TEST_F(Eleccion, ModificarLocksTheListAndKeepsTheValues)
{
    abrir();
    elegir("12");
    f->Command1->click();
    EXPECT_EQ(f->Command8->Caption(), "SALVAR");
    EXPECT_FALSE(f->MSHFlexGrid1->isEnabled());
    EXPECT_FALSE(f->Text16->isEnabled());
    EXPECT_FALSE(f->Command1->isEnabled());
    EXPECT_TRUE(f->Frame22->isEnabled());
    EXPECT_EQ(f->Label41->Caption(), "12");
    EXPECT_EQ(f->Text2->Text(), "MARIA GOMEZ");
    EXPECT_TRUE(f->Text8->hasFocus());
}

// ---------------------------------------------------------------- ELIMINAR

using Eliminar = ClientesTest;

TEST_F(Eliminar, WithoutPermissionTheButtonStaysDisabled)
{
    sesion("QUELMA");
    abrir();
    elegir("12");
    EXPECT_FALSE(f->Command27->isEnabled());
}

TEST_F(Eliminar, PermissionTakenAwayAfterThePickIsRefused)
{
    sesion("QUELMA", {190});
    abrir();
    elegir("12");
    ASSERT_TRUE(f->Command27->isEnabled());
    // The button was enabled by the permission held at the time of the pick. The row is removed
    // behind the form's back, so the click has to ask the database again, and it refuses before
    // any question is shown.
    quitarPermisos();
    Boxes::expect("NO TIENES PERMISO");
    f->Command27->click();
    EXPECT_EQ(testsupport::scalar("SELECT Estado_Cliente FROM Clientes WHERE Cod_Cliente = 12").toString(), "0");
}

TEST_F(Eliminar, NoChangesNothing)
{
    sesion("QUELMA", {190});
    abrir();
    elegir("12");
    // The whole row is kept for comparison, so a change in any of its 33 columns would show and
    // not just one in the state.
    const QStringList antes = filaCompleta(12);
    Boxes::expect("Esta seguro que desea ELIMINAR ESTE CLIENTE?", rt::vbNo);
    f->Command27->click();
    ASSERT_EQ(Boxes::seen().size(), 1);
    EXPECT_EQ(Boxes::seen().first().title, " MARVO ");
    EXPECT_EQ(Boxes::seen().first().buttons, rt::vbYesNo);
    EXPECT_EQ(filaCompleta(12), antes);
    EXPECT_FALSE(f->Timer2->fireIfArmed());
}

TEST_F(Eliminar, YesMarksTheStateOnly)
{
    // These values would betray a delete that writes the row back from the screen: the email is in
    // lower case, which the screen shows in capitals, and Reservado_23 has no box in the pick
    // test.
    testsupport::exec("UPDATE Clientes SET Email = 'x@y.com', Nascimiento = '1970-05-06', Reservado_23 = 'ZZ' "
                      "WHERE Cod_Cliente = 112");
    abrir();  // scope "TODOS" holds every permission
    elegir("112");
    QStringList antes = filaCompleta(112);
    Boxes::expect("Esta seguro que desea ELIMINAR ESTE CLIENTE?", rt::vbYes);
    f->Command27->click();
    QStringList despues = filaCompleta(112);
    ASSERT_EQ(despues.size(), 33);
    // Position 22 is Estado_Cliente, and "2" marks a deleted customer. The position is then taken
    // out of both lists, and the other 32 values must be equal.
    EXPECT_EQ(despues[22], "2");
    antes.removeAt(22);
    despues.removeAt(22);
    EXPECT_EQ(despues, antes);
    // The list reloads without him and the screen is back at the start.
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_FALSE(codigos().contains("112"));
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
    EXPECT_FALSE(f->Command27->isEnabled());
}

}  // namespace

namespace {

// The list and a picked customer, rendered offscreen to PNG files under the build folder
// (screenshots/) for a person to look at.
TEST_F(Eleccion, Screenshots)
{
    QString dir = qEnvironmentVariable("MARVO_BUILD_DIR");
    // Without the variable the pictures go under the current directory. mkpath also creates
    // missing parent folders and succeeds if the folder is already there.
    if (dir.isEmpty()) dir = QDir::currentPath();
    dir += QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    testsupport::exec("UPDATE Clientes SET Telefono = '0981 111', Direccion = 'AVDA. ESPAÑA 1234', Ciudad = 'ASUNCION', "
                      "Email = 'MARIA@CORREO.COM', Nascimiento = '1985-07-03' WHERE Cod_Cliente = 12");
    abrir();
    const QPixmap lista = f->grab();
    ASSERT_TRUE(lista.save(dir + "/Clientes_lista.png", "PNG"));
    elegir("12");
    f->Command1->click();
    const QPixmap datos = f->grab();
    ASSERT_TRUE(datos.save(dir + "/Clientes_datos.png", "PNG"));
    // Reading the file back shows that it holds a whole picture of the grabbed size and not merely
    // that save returned true.
    EXPECT_EQ(QImage(dir + "/Clientes_datos.png").size(), datos.size());
}

}  // namespace
