// The fuel-voucher screen: the branch's list, picking a voucher, the lists and look-ups of
// the voucher panel, and the buttons that move it between its states.
#include "vale_fixture.h"

#include "session/Comandos_Consultas.h"
#include "app/Menu_Principal.h"

#include <QApplication>

using namespace valetest;
using testsupport::Boxes;

namespace {

// Drives the fuel-voucher screen as a user would and checks the result in its widgets. Most tests
// store vouchers through the fixture before abrir(), because the grid is read from what is stored,
// then pick a row or press Command6 to open the panel in Frame3. From there Command5 leads to the
// invoice fields, Command2 goes one step back and Command10 closes the panel. The two local
// helpers flatten grid titles and combo items into string lists, so a single comparison covers
// content, order and duplicates.
QStringList titulos(const rt::FlexGrid* g)
{
    QStringList t;
    for (int c = 0; c < g->Cols(); ++c) t << g->TextMatrix(0, c);
    return t;
}

QStringList itemsDe(const rt::ComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i) out << c->List(i);
    return out;
}

}  // namespace

TEST_F(ValeTest, MenuItemOpensTheScreenOnTheBranchList)
{
    // Goes through the main menu's action instead of abrir(), so the link from the menu to the
    // screen is covered too.
    Menu_Principal::get()->menu_vale_Combustible->trigger();
    ASSERT_TRUE(Vehiculos_Vale_Combustibles::isLoaded());
    Vehiculos_Vale_Combustibles* f = Vehiculos_Vale_Combustibles::peek();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "MARVO - CONTROL DE VALES COMBUSTIBLES");
    EXPECT_EQ(f->objectName(), "Vehiculos_Vale_Combustibles");
    EXPECT_EQ(itemsDe(f->Combo3), QStringList{"QUELMA"});
    EXPECT_EQ(f->Combo3->Text(), "QUELMA");
    EXPECT_FALSE(f->Combo3->isEditable()) << "the branch comes only from its list";
    EXPECT_EQ(itemsDe(f->Text2),
              (QStringList{"ALCOHOL", "DIESEL COMUN", "DIESEL SUPER", "NAFTA COMUN", "NAFTA SUPER"}));
    // Enabled vehicles by description; only the station supplier; fuel types but "34".
    EXPECT_EQ(itemsDe(f->Combo2), (QStringList{"CAMION VOLVO FH", "TOYOTA HILUX CABINA DOBLE 4X4"}));
    EXPECT_EQ(itemsDe(f->Combo1), QStringList{"ESTACION SAN JORGE"});
    EXPECT_EQ(itemsDe(f->Combo4), (QStringList{"COMBUSTIBLE OBRAS", "COMBUSTIBLE VEHICULOS"}));
    EXPECT_FALSE(f->Frame3->isVisible());
}

TEST_F(ValeTest, EmptyBranchShowsTheTitlesAndOneEmptyRowThatPicksNothing)
{
    Vale otra;
    // The one voucher stored belongs to another branch, so the grid stays empty only if the list
    // is filtered by branch.
    otra.sucursal = "ENCARNACION";
    crearVale(otra);
    Vehiculos_Vale_Combustibles* f = abrir();
    rt::FlexGrid* g = f->MSHFlexGrid1;
    // Two rows are the title row and one blank row. The click on row 1 below therefore lands on a
    // real cell that has no voucher number, and it must neither open the panel nor fill Label6.
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(titulos(g), (QStringList{"COD VALE", "FECHA", "VEHICULO", "VALOR VALE", "MOTORISTA", "SURTIDOR",
                                      "ESTADO", "USUARIO"}));
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g->TextMatrix(1, c), "") << c;
    EXPECT_EQ(g->ColWidth(5), 3000);
    g->clickCell(1, 1);
    EXPECT_FALSE(f->Frame3->isVisible());
    EXPECT_EQ(f->Label6->Caption(), "");
    EXPECT_TRUE(f->Frame6->isVisible());
}

TEST_F(ValeTest, PendingVouchersComeFirstInRedNewestFirst)
{
    Vale v;
    // The same v is changed step by step and stored four times, so each voucher inherits what was
    // set before it. p1 is pending and f1 finished on the default date; p2 is pending and f2
    // finished on 31/12/2024.
    const qint64 p1 = crearVale(v);
    v.estado = "1";
    v.valor = "250000.00";
    const qint64 f1 = crearVale(v);
    v.estado = "0";
    v.fecha = QDate(2024, 12, 31);
    const qint64 p2 = crearVale(v);
    v.estado = "1";
    const qint64 f2 = crearVale(v);
    Vehiculos_Vale_Combustibles* f = abrir();
    rt::FlexGrid* g = f->MSHFlexGrid1;
    ASSERT_EQ(g->Rows(), 5);
    // State outranks age: f2 was stored last, yet it comes third, after both pending vouchers.
    // Within each state the later voucher leads.
    const qint64 orden[] = {p2, p1, f2, f1};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g->TextMatrix(r, 0), QString::number(orden[r - 1]));
        const bool pendiente = r <= 2;
        EXPECT_EQ(g->TextMatrix(r, 6), pendiente ? "PENDIENTE" : "FINALIZADO");
        for (int c = 0; c < 8; ++c) EXPECT_EQ(g->cellBackColor(r, c), pendiente ? rt::vbRed : 0u) << c;
    }
    EXPECT_EQ(g->TextMatrix(1, 1), "31/12/2024");
    EXPECT_EQ(g->TextMatrix(2, 3), "1.500.000");
    // Row 3 is f2, which never set a value of its own; it shows 250.000 because v still held the
    // amount given to f1.
    EXPECT_EQ(g->TextMatrix(3, 3), "250.000");
    EXPECT_EQ(g->TextMatrix(2, 4), "JUAN BENITEZ");
    EXPECT_EQ(g->TextMatrix(2, 7), "ANA");
}

TEST_F(ValeTest, CostCentreTwoShowsCustomerAndProjectAndMovesEnterThere)
{
    Vehiculos_Vale_Combustibles* f = abrir();
    f->Command6->press();
    // Qt reports a focus widget only for the active window, so without this the focusWidget()
    // checks below could not see where Enter moved.
    QApplication::setActiveWindow(f);
    elegir(f->Combo4, "COMBUSTIBLE OBRAS");
    // One choice fills two codes: Text6 gets the expense type (11) and Text15 the cost centre it
    // belongs to (2). Centre 2 is what makes Frame7 appear, and going back to type 10 of centre 1
    // must hide it again.
    EXPECT_EQ(f->Text6->Text(), "11");
    EXPECT_EQ(f->Text15->Text(), "2");
    EXPECT_EQ(f->Combo5->Text(), "PROYECTOS");
    EXPECT_TRUE(f->Frame7->isVisible());
    f->Combo4->setFocus();
    testsupport::press(f->Combo4, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Text23);

    elegir(f->Combo4, "COMBUSTIBLE VEHICULOS");
    EXPECT_EQ(f->Text6->Text(), "10");
    EXPECT_EQ(f->Text15->Text(), "1");
    EXPECT_FALSE(f->Frame7->isVisible());
    f->Combo4->setFocus();
    testsupport::press(f->Combo4, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command3);
}

TEST_F(ValeTest, VehicleStationAndDriverLookUps)
{
    // Gives vehicle 4 the same description as vehicle 1, so a look-up by text alone could not tell
    // them apart. It is inserted before abrir() so that the list loaded there holds both.
    testsupport::exec("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Chapa_Vehiculo, Habilitado) VALUES "
                      "(4, 'CAMION VOLVO FH', 'CCD 789', '1')");
    Vehiculos_Vale_Combustibles* f = abrir();
    f->Command6->press();
    elegir(f->Combo2, "TOYOTA HILUX CABINA DOBLE 4X4");
    EXPECT_EQ(f->Text1->Text(), "2");
    EXPECT_EQ(f->Text12->Text(), "BBC 456");
    // Two vehicles of one description: each item gives its own vehicle.
    ASSERT_EQ(f->Combo2->List(1), "CAMION VOLVO FH");
    f->Combo2->setCurrentIndex(1);
    // In Qt, setCurrentIndex() does not emit activated(), which stands for a choice by the user,
    // so the test emits it by hand.
    emit f->Combo2->activated(1);
    EXPECT_EQ(f->Text1->Text(), "4");
    EXPECT_EQ(f->Text12->Text(), "CCD 789");
    // Chosen by its text, the shared description gives vehicle 1, so the codes must change back
    // from 4 and CCD 789.
    elegir(f->Combo2, "CAMION VOLVO FH");
    EXPECT_EQ(f->Text1->Text(), "1");
    EXPECT_EQ(f->Text12->Text(), "AAB 123");
    elegir(f->Combo1, "ESTACION SAN JORGE");
    EXPECT_EQ(f->Text9->Text(), "7");
    // Setting the code from the program is enough to fetch the driver's name; no key press is
    // needed. An unknown code such as 99 must empty the name, or the previous driver would stay
    // beside the wrong code.
    f->Text13->setText("6");
    EXPECT_EQ(f->Text14->Text(), "PEDRO RAMIREZ GONZALEZ DE LA SANTISIMA TRINIDAD");
    f->Text13->setText("99");
    EXPECT_EQ(f->Text14->Text(), "");
}

TEST_F(ValeTest, FinishedVoucherIsShownReadOnlyAndPendingOneOffersItsButtons)
{
    Vale v;
    v.estado = "1";
    v.codTipo = "11";
    v.codCliente = "12";
    v.cliente = "MARIA LOPEZ";
    v.codProyecto = "300";
    v.proyecto = "COCINA";
    const qint64 fin = crearVale(v);
    testsupport::exec("UPDATE control_vale_combustibles SET Fecha_Abastecido = '2024-03-07', Nota_Legal = '001-002-3', "
                      "Valor_Abastecido = 1234567, Litros = 250.5, Precio_Litro = 4928, Lanz = 3 WHERE Cod_Vale = ?",
                      {fin});
    // Starts again from the defaults, so the pending voucher does not carry over the customer, the
    // project and type 11. The check further down that Frame7 is hidden depends on this.
    v = Vale();
    const qint64 pend = crearVale(v);
    Vehiculos_Vale_Combustibles* f = abrir();

    elegirVale(f, fin);
    EXPECT_TRUE(f->Frame3->isVisible());
    EXPECT_EQ(f->Label6->Caption(), QString::number(fin));
    EXPECT_EQ(f->Text3->Text(), "05/03/2024");
    EXPECT_EQ(f->Combo2->Text(), "CAMION VOLVO FH");
    EXPECT_EQ(f->Text1->Text(), "1");
    EXPECT_EQ(f->Text5->Text(), "1.500.000");
    EXPECT_EQ(f->Text14->Text(), "JUAN BENITEZ");
    EXPECT_EQ(f->Combo4->Text(), "COMBUSTIBLE OBRAS");
    EXPECT_TRUE(f->Frame7->isVisible());
    EXPECT_EQ(f->Text23->Text(), "300");
    EXPECT_EQ(f->Text25->Text(), "MARIA LOPEZ");
    EXPECT_TRUE(f->Frame4->isVisible());
    // The invoice data of a finished voucher is visible but disabled, whereas for a pending one
    // Frame4 stays hidden until Command5 is pressed.
    EXPECT_FALSE(f->Frame4->isEnabled());
    EXPECT_FALSE(f->Frame5->isEnabled());
    EXPECT_EQ(f->MaskEdBox1->Text(), "07/03/2024");
    EXPECT_EQ(f->Text10->Text(), "001-002-3");
    EXPECT_EQ(f->Text7->Text(), "1.234.567");
    // The stored 250.5 is shown with a decimal comma, and the amounts get dots between thousands.
    EXPECT_EQ(f->Text8->Text(), "250,5");
    EXPECT_EQ(f->Text11->Text(), "4.928");
    EXPECT_FALSE(f->Command5->isEnabled());
    EXPECT_FALSE(f->Command8->isEnabled());
    EXPECT_FALSE(f->Command3->isVisible());
    EXPECT_FALSE(f->Frame6->isVisible());
    EXPECT_TRUE(f->Frame2->isVisible());

    f->Command10->press();
    EXPECT_FALSE(f->Frame3->isVisible());
    elegirVale(f, pend);
    EXPECT_FALSE(f->Frame4->isVisible());
    EXPECT_TRUE(f->Command5->isEnabled());
    EXPECT_TRUE(f->Command8->isEnabled());
    EXPECT_FALSE(f->Command9->isEnabled());
    EXPECT_FALSE(f->Frame7->isVisible());

    // FINALIZAR opens the invoice fields; CANCELAR shows the voucher again.
    f->Command5->press();
    EXPECT_TRUE(f->Frame4->isVisible());
    EXPECT_TRUE(f->Frame4->isEnabled());
    EXPECT_FALSE(f->Frame5->isEnabled());
    // Command3 serves both jobs and its caption tells which one is active: FINALIZAR here,
    // ADICIONAR after Command6.
    EXPECT_EQ(f->Command3->Caption(), "FINALIZAR");
    EXPECT_FALSE(f->Frame12->isVisible());
    f->Text10->setText("77");
    f->Command2->press();
    EXPECT_TRUE(f->Frame12->isVisible());
    EXPECT_FALSE(f->Frame4->isVisible());
    EXPECT_FALSE(f->Command3->isVisible());
    // Cancelling only hides the invoice fields; what was typed in them is kept.
    EXPECT_EQ(f->Text10->Text(), "77");
}

TEST_F(ValeTest, NuevoAfterAPickClearsEverythingAndShowsToday)
{
    Vale v;
    // A finished voucher is picked first because it fills the invoice fields as well, which gives
    // the clearing something to prove.
    v.estado = "1";
    const qint64 fin = crearVale(v);
    testsupport::exec("UPDATE control_vale_combustibles SET Fecha_Abastecido = '2024-03-07', Nota_Legal = '9', "
                      "Valor_Abastecido = 1000, Litros = 2, Precio_Litro = 500 WHERE Cod_Vale = ?",
                      {fin});
    Vehiculos_Vale_Combustibles* f = abrir();
    elegirVale(f, fin);
    f->Command6->press();
    // The expected day comes from the server's date, refreshed here, and not from the
    // workstation's clock.
    Comandos_Consultas::Hora_Servidor();
    const QString hoy = Comandos_Consultas::FECHA_SERVIDOR.date().toString("dd/MM/yyyy");
    EXPECT_EQ(f->Label6->Caption(), "NUEVO");
    EXPECT_EQ(f->Text3->Text(), hoy);
    EXPECT_EQ(f->Command3->Caption(), "ADICIONAR");
    EXPECT_EQ(f->Frame3->Caption(), " ADICIONAR VALE COMBUSTIBLE ");
    EXPECT_TRUE(f->Frame5->isEnabled());
    EXPECT_FALSE(f->Frame4->isVisible());
    EXPECT_FALSE(f->Frame12->isVisible());
    EXPECT_FALSE(f->Frame2->isVisible());
    for (rt::TextBox* t : {f->Text1, f->Text4, f->Text5, f->Text6, f->Text7, f->Text8, f->Text9, f->Text10, f->Text11,
                           f->Text12, f->Text13, f->Text14, f->Text15, f->Text22, f->Text23, f->Text24, f->Text25})
        EXPECT_EQ(t->Text(), "") << t->objectName().toStdString();
    for (rt::ComboBox* c : {f->Text2, f->Combo1, f->Combo2, f->Combo4, f->Combo5})
        EXPECT_EQ(c->Text(), "") << c->objectName().toStdString();
    // The empty date mask keeps its slashes and the century, so "empty" is this text and not a
    // blank string.
    EXPECT_EQ(f->MaskEdBox1->Text(), "__/__/20__");
    // CANCELAR while adding goes back to the list.
    f->Command2->press();
    // The same button has another target here: with no stored voucher to go back to, it closes the
    // panel, while cancelling a FINALIZAR leaves the voucher open.
    EXPECT_FALSE(f->Frame3->isVisible());
    EXPECT_TRUE(f->Frame2->isVisible());
}

TEST_F(ValeTest, LettersInTheListsAreDroppedAndTheDriverCannotBeTyped)
{
    Vehiculos_Vale_Combustibles* f = abrir();
    f->Command6->press();
    for (rt::ComboBox* c : {f->Combo1, f->Combo2, f->Combo4, f->Text2}) {
        SCOPED_TRACE(c->objectName().toStdString());
        elegir(c, c->List(0));
        // The digit is dropped along with the letters, and Delete changes nothing either, so the
        // chosen item stays whole.
        testsupport::type(c, "xy7");
        EXPECT_EQ(c->Text(), c->List(0));
        testsupport::press(c, Qt::Key_Delete);
        EXPECT_EQ(c->Text(), c->List(0));
    }
    elegir(f->Combo4, "COMBUSTIBLE OBRAS");
    // Text23 and Text13 refuse digits too, although Text13 does accept a code set by the program,
    // as the look-up test shows.
    testsupport::type(f->Text23, "ab3");
    EXPECT_EQ(f->Text23->Text(), "");
    testsupport::type(f->Text13, "12");
    EXPECT_EQ(f->Text13->Text(), "");
    // The kilometrage takes digits and the comma only.
    testsupport::type(f->Text4, "12a,5");
    EXPECT_EQ(f->Text4->Text(), "12,5");
    // Backspace passes in the lists.
    f->Combo2->lineEdit()->setCursorPosition(f->Combo2->Text().size());
    testsupport::press(f->Combo2, Qt::Key_Backspace);
    EXPECT_EQ(f->Combo2->Text(), QString("CAMION VOLVO FH").chopped(1));
}

TEST_F(ValeTest, EnterFormatsTheAmountsAndComputesThePricePerLitre)
{
    // Amount and litres as typed, then the price expected in Text11. For 1.000 and 3 the quotient
    // 333.33 gives "333"; for 1000 and 0,8 it is exactly 1.250. Zero, empty or malformed litres,
    // or an amount that is no number, must leave the price empty.
    struct Case {
        const char* valor;
        const char* litros;
        const char* precio;
    };
    const Case cases[] = {
        {"1234567", "250,5", "4.928"},  // 4928.4111 rounds down
        {"1.000", "3", "333"},
        {"1000", "0,8", "1.250"},
        {"1000", "0", ""},
        {"1000", "", ""},
        {"1000", "1,2,3", ""},
        {"ABC", "10", ""},
    };
    Vale v;
    const qint64 vale = crearVale(v);
    Vehiculos_Vale_Combustibles* f = abrir();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.valor) + " / " + c.litros);
        prepararFinalizar(f, vale, "07/03/2024", "1", c.valor, c.litros);
        EXPECT_EQ(f->Text11->Text(), c.precio);
        // Two steps back, first out of FINALIZAR and then out of the panel, so the next case picks
        // the voucher from the list again.
        f->Command2->press();
        f->Command10->press();
    }
    // Still holds the amount of the last case, so this check depends on the order of the table.
    EXPECT_EQ(f->Text7->Text(), "ABC");  // no number stays as typed
    f->Command6->press();
    // The voucher's own value is set without dots, and Enter alone must format it.
    f->Text5->setText("2500000");
    testsupport::press(f->Text5, Qt::Key_Return);
    EXPECT_EQ(f->Text5->Text(), "2.500.000");
}
