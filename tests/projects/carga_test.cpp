// Loading a project: header, customer data, state buttons, ambientes grid and total, plan
// grid, the ambiente detail, its item total and its reservations.
#include "ProyectosFixture.h"

#include "projects/Listado_Items_XML.h"

using testsupport::Boxes;

namespace {

// Each test writes its rows to the database first, then opens the form with proy::abrir, loads a
// project with proy::cargar and compares the controls with what was stored. Loading goes through
// the form's own grid and timers, so a test that clicks by itself has to fire the timer too. SetUp
// empties what an earlier test stored, and TearDown closes the program again.
class Carga : public ::testing::Test {
protected:
    void SetUp() override { proy::limpiar("TODOS"); }
    void TearDown() override
    {
        // Read before resetProgram, while the script of the test is still in place. A box that was
        // announced but never came up would otherwise pass unnoticed.
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
};

TEST_F(Carga, StateButtonsOverTheStates)
{
    // The first text is the stored state, the second the caption expected on Command2, and the
    // four flags tell whether Command4, Command14, Command8 and Command3 are enabled.
    struct Caso {
        const char* estado;
        const char* apresentar;
        bool modificar, imprimir, eliminar, cancelar;
    };
    // The last row is the first one in small letters and shows that the state is compared with its
    // case: "pendiente" loses Command4, which "PENDIENTE" keeps, while the other three buttons
    // stay enabled.
    const Caso casos[] = {
        {"PENDIENTE", "APRESENTAR", true, true, true, true},
        {"AJUSTANDO", "APRESENTAR", true, true, true, true},
        {"AGUARDANDO", "APROVACION", true, true, true, true},
        {"APROVADO", "APRESENTAR", false, true, true, true},
        {"RECUSADO", "APRESENTAR", false, false, false, false},
        {"FACTURADO", "APRESENTAR", false, false, false, false},
        {"pendiente", "APRESENTAR", false, true, true, true},
    };
    // The counter gives the projects the numbers 1 to 7 in table order. It goes back to 1 after
    // the form opens, so the second loop finds each case under the number it was stored with.
    int n = 1;
    for (const Caso& c : casos) proy::proyecto({.numero = n++, .estado = c.estado});
    Control_De_Proyectos* f = proy::abrir();
    n = 1;
    // Every project after every other: nothing of the previous project's buttons survives.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        // Only the invoiced project is searched by its number before it is loaded. It is the sixth
        // case, so n is 6 here and also in the next call, which raises it to 7 afterwards.
        if (QString(c.estado) == "FACTURADO") proy::buscar(f, QString::number(n));
        proy::cargar(f, n++);
        EXPECT_EQ(f->Label30->Caption(), c.estado);
        EXPECT_EQ(f->Command2->Caption(), c.apresentar);
        EXPECT_EQ(f->Command4->isEnabled(), c.modificar);
        EXPECT_EQ(f->Command14->isEnabled(), c.imprimir);
        EXPECT_EQ(f->Command8->isEnabled(), c.eliminar);
        EXPECT_EQ(f->Command3->isEnabled(), c.cancelar);
        EXPECT_TRUE(f->Command5->isEnabled());
        // Presentation while it can still be presented; invoicing only once approved.
        const bool aprovado = QString(c.estado) == "APROVADO";
        // The flag for Command3 serves here as well: PENDIENTE gives true and not approved, so
        // enabled; APROVADO gives true but approved, so disabled; RECUSADO is already false.
        EXPECT_EQ(f->Command2->isEnabled(), c.cancelar && !aprovado);
        EXPECT_EQ(f->Command32->isEnabled(), aprovado);
        // Viewing state of the panel.
        EXPECT_TRUE(f->Frame12->Visible());
        EXPECT_FALSE(f->Frame3->isEnabled());
        EXPECT_FALSE(f->Frame17->isEnabled());
        EXPECT_FALSE(f->Frame18->isEnabled());
        EXPECT_FALSE(f->Command9->isEnabled());
        EXPECT_TRUE(f->Frame29->Visible());
        EXPECT_FALSE(f->Frame21->Visible());
        // The project is left and the search run anew before the next case, so that the search
        // made for the invoiced project does not narrow the list for the one after it.
        f->Command5->click();
        proy::buscar(f, "");
    }
}

// What one project leaves on the buttons never reaches the next one.
TEST_F(Carga, APendingProjectAfterAWaitingAndARejectedOne)
{
    proy::proyecto({.numero = 1, .estado = "AGUARDANDO"});
    proy::proyecto({.numero = 2, .estado = "RECUSADO"});
    proy::proyecto({.numero = 3, .estado = "PENDIENTE"});
    Control_De_Proyectos* f = proy::abrir();
    // The two predecessors leave different traces. AGUARDANDO changes the caption of Command2 to
    // APROVACION, and RECUSADO disables the four buttons. Project 3 is loaded after each of them,
    // so a load that sets only some of the controls fails in one of the two passes.
    for (int anterior : {1, 2}) {
        SCOPED_TRACE(anterior);
        proy::cargar(f, anterior);
        f->Command5->click();
        proy::cargar(f, 3);
        EXPECT_EQ(f->Command2->Caption(), "APRESENTAR");
        EXPECT_TRUE(f->Command4->isEnabled());
        EXPECT_TRUE(f->Command8->isEnabled());
        EXPECT_TRUE(f->Command14->isEnabled());
        EXPECT_TRUE(f->Command3->isEnabled());
        f->Command5->click();
    }
    // After NUEVO was used and left, the next project shows its state again.
    f->Command1->click();
    // The state label is hidden while a new project is entered. Loading therefore has to show it
    // again besides setting its caption, which is why both are checked after Command28 and the
    // next load.
    EXPECT_FALSE(f->Label30->Visible());
    f->Command28->click();
    proy::cargar(f, 3);
    EXPECT_TRUE(f->Label30->Visible());
    EXPECT_EQ(f->Label30->Caption(), "PENDIENTE");
}

// Most of the expected texts are not written here: they are the values proy::proyecto stores when
// a test names no other. A change of those defaults in the fixture has to be followed by the
// expectations below.
TEST_F(Carga, HeaderFieldsAndCustomerData)
{
    proy::proyecto({.numero = 1, .moneda = "U$D"});
    proy::proyecto({.numero = 2, .cliente = "77", .nombre = "SIN FICHA"});
    testsupport::exec("UPDATE proyectos SET Fecha_Contrato = '2000-01-01', Direccion_Entrega = 'AVDA 1', "
                      "Tipo_Contrato = 'ESPECIAL' WHERE Cod_Proyecto = 1");
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    EXPECT_EQ(f->Label4->Caption(), "1");
    EXPECT_EQ(f->MaskEdBox2->Text(), "05/03/2024");
    EXPECT_EQ(f->Text27->Text(), "1");
    EXPECT_EQ(f->Text5->Text(), "JUAN PEREZ");
    EXPECT_EQ(f->Text13->Text(), "800111-5");
    EXPECT_EQ(f->Text4->Text(), "ENCARNACION");
    EXPECT_EQ(f->Text2->Text(), "EL CONTACTO");
    EXPECT_EQ(f->Text21->Text(), "COCINA");
    EXPECT_EQ(f->Text11->Text(), "3");
    EXPECT_EQ(f->Text14->Text(), "LUIS DISEÑO");
    EXPECT_EQ(f->Text45->Text(), "4");
    EXPECT_EQ(f->Text43->Text(), "VIDRIOS DEL SUR");
    EXPECT_EQ(f->Text50->Text(), "3");
    EXPECT_EQ(f->Text37->Text(), "5,5");
    EXPECT_EQ(f->Text31->Text(), "AVDA 1");
    EXPECT_EQ(f->MaskEdBox5->Text(), "01/01/2000");
    // Values outside the combos' lists are shown as stored.
    EXPECT_EQ(f->Combo1->Text(), "U$D");
    EXPECT_EQ(f->Combo7->Text(), "ESPECIAL");
    // Neither project has ambientes, so both totals are zero. The one stored in U$D shows two
    // decimals, "0,00", while project 2 with the default currency shows "0" further down.
    EXPECT_EQ(f->Label49->Caption(), "0,00");

    // A customer code without a customer: nothing of the previous customer stays.
    f->Command5->click();
    proy::cargar(f, 2);
    // The code itself stays visible even though no customer has it. The name comes out empty
    // although the project was stored with "SIN FICHA", so this field is filled from the customer
    // and not from the name kept in the project.
    EXPECT_EQ(f->Text27->Text(), "77");
    EXPECT_EQ(f->Text5->Text(), "");
    EXPECT_EQ(f->Text13->Text(), "");
    EXPECT_EQ(f->Text4->Text(), "");
    // A contract date never printed shows empty, not a zero date.
    EXPECT_EQ(f->MaskEdBox5->Text(), "__/__/20__");
    EXPECT_EQ(f->Label49->Caption(), "0");
}

TEST_F(Carga, RemovedMeanwhileLoadsNothing)
{
    proy::proyecto({.numero = 1});
    Control_De_Proyectos* f = proy::abrir();
    // The row is deleted behind the open form, so the grid still offers the project and the click
    // below asks for something that no longer exists.
    testsupport::exec("DELETE FROM proyectos WHERE Cod_Proyecto = 1");
    f->MSHFlexGrid1->clickCell(1, 0);
    // The click only arms Timer10, and the load happens in its tick. Without this assertion the
    // checks below would hold simply because nothing had run. Timer2 must then stay unarmed, since
    // it is the next step of a load that found its project.
    ASSERT_TRUE(f->Timer10->fireIfArmed());
    EXPECT_FALSE(f->Timer2->fireIfArmed());
    EXPECT_FALSE(f->Frame5->Visible());
    EXPECT_TRUE(f->Frame2->Visible());
    EXPECT_EQ(f->Text5->Text(), "");
}

// The arguments of proy::version are project, ambiente, order code, name, value and the flag that
// excludes it. Calls for the same ambiente add versions, the later one being the newer.
TEST_F(Carga, AmbientesGridCurrentVersionsTotalAndOrder)
{
    proy::proyecto({.numero = 1});
    proy::version(1, 1, "", "", "0");                       // the row that reserves ambiente 1
    proy::version(1, 1, "10", "COCINA VIEJA", "1000000");
    proy::version(1, 1, "10", "COCINA", "1500000");         // newer version wins
    proy::version(1, 2, "2", "DORMITORIO", "2000000");
    proy::version(1, 2, "", "DORMITORIO SIN CODIGO", "9000000");  // newest without code: skipped
    proy::version(1, 3, "1", "BAÑO", "700000", "1");        // excluded from the total
    proy::version(1, 4, "", "", "0");                       // never saved: not listed
    proy::version(2, 1, "5", "OTRO PROYECTO", "1");
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    rt::FlexGrid* g = f->MSHFlexGrid2;
    // One heading and three ambientes. Their codes 1, 2 and 10 come out in numeric order; sorted
    // as text, 10 would stand before 2.
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(1, 1), "1");
    EXPECT_EQ(g->TextMatrix(2, 1), "2");
    EXPECT_EQ(g->TextMatrix(3, 1), "10");
    EXPECT_EQ(g->TextMatrix(3, 2), "COCINA");
    EXPECT_EQ(g->TextMatrix(3, 7), "1.500.000");
    EXPECT_EQ(g->TextMatrix(2, 2), "DORMITORIO");
    // The column turns the stored flag round: "1" on ambiente 3 reads NO, and "0" on the others
    // reads SI.
    EXPECT_EQ(g->TextMatrix(1, 8), "NO");
    EXPECT_EQ(g->TextMatrix(2, 8), "SI");
    EXPECT_EQ(g->TextMatrix(1, 3), "MARVO");
    EXPECT_EQ(g->TextMatrix(1, 5), "1");
    EXPECT_EQ(g->TextMatrix(1, 9), "3");
    EXPECT_EQ(g->TextMatrix(1, 10), "45");
    // 1.500.000 of COCINA plus 2.000.000 of DORMITORIO. The older COCINA, the version without a
    // code, the excluded 700.000 and the row of project 2 add nothing.
    EXPECT_EQ(f->Label49->Caption(), "3.500.000");
    const QStringList titulos = {"", "ORDEN", "AMBIENTE", "TIPO", "LINEA", "CANT", "UNIT", "VALOR", "HAB", "", ""};
    // Columns 0, 9 and 10 have no width and no heading, yet they hold values that code reads: 9
    // and 10 are checked above, and the contract tests take the Cod_Ord of a line from column 0.
    const int anchos[] = {0, 800, 2800, 1200, 2500, 600, 1100, 1100, 600, 0, 0};
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(g->TextMatrix(0, c), titulos[c]);
        EXPECT_EQ(g->ColWidth(c), anchos[c]);
    }
}

TEST_F(Carga, PlanGridFromTheStoredRows)
{
    proy::proyecto({.numero = 1});
    proy::proyecto({.numero = 2});
    proy::proyecto({.numero = 3});
    proy::proyecto({.numero = 4});
    // The arguments are project, plan number, entry percentage, number of instalments and the
    // stored rows. Project 1 has two plans, and the grid must follow the second: four columns, not
    // the two of the first.
    proy::plan(1, 1, "10", 1, {{0, "10,000%", "100"}, {1, "90,000%", "900"}});  // older plan
    proy::plan(1, 2, "30", 3, {{0, "30,000%", "3000000"}, {1, "23,333%", "2333333"}, {2, "23,333%", "2333333"},
                                {3, "23,334%", "2333334"}});
    proy::plan(2, 1, "0", 2, {{0, "50,000%", "500"}, {1, "50,000%", "500"}});
    proy::plan(3, 1, "0", 3, {{0, "50,000%", "500"}, {1, "50,000%", "500"}});  // count above the rows stored
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    rt::FlexGrid* g = f->MSHFlexGrid4;
    ASSERT_EQ(g->Cols(), 4);
    EXPECT_EQ(g->TextMatrix(0, 0), "ENTRADA");
    EXPECT_EQ(g->ColWidth(0), 1350);
    EXPECT_EQ(g->TextMatrix(0, 1), "1º PARCELA");
    EXPECT_EQ(g->TextMatrix(0, 3), "3º PARCELA");
    EXPECT_EQ(g->ColWidth(3), 1200);
    EXPECT_EQ(g->TextMatrix(1, 1), "23,333%");
    EXPECT_EQ(g->TextMatrix(2, 0), "3.000.000");
    EXPECT_EQ(g->TextMatrix(2, 3), "2.333.334");
    // Dates run one month per column from the entry: 10/04 in column 0, so 10/06 in column 2.
    EXPECT_EQ(g->TextMatrix(3, 0), "10/04/2024");
    EXPECT_EQ(g->TextMatrix(3, 2), "10/06/2024");
    EXPECT_EQ(f->Text36->Text(), "30");
    EXPECT_EQ(f->Combo3->Text(), "3");
    EXPECT_EQ(f->MaskEdBox3->Text(), "10/04/2024");

    f->Command5->click();
    proy::cargar(f, 2);
    ASSERT_EQ(g->Cols(), 2);
    // With an entry of 0 the first column is an ordinary instalment, counted from zero and 1200
    // wide. With an entry of 30, project 1 showed ENTRADA at 1350.
    EXPECT_EQ(g->TextMatrix(0, 0), "0º PARCELA");
    EXPECT_EQ(g->TextMatrix(0, 1), "1º PARCELA");
    EXPECT_EQ(g->ColWidth(0), 1200);

    f->Command5->click();
    proy::cargar(f, 3);
    EXPECT_EQ(g->Cols(), 2) << "one column per stored row, never empty ones";
    EXPECT_EQ(f->Combo3->Text(), "3");

    f->Command5->click();
    // Project 4 has no plan and is loaded right after one that has, so the percentage, the count,
    // the date and the cells must all be emptied.
    proy::cargar(f, 4);
    EXPECT_EQ(f->Text36->Text(), "");
    EXPECT_EQ(f->Combo3->Text(), "");
    EXPECT_EQ(f->MaskEdBox3->Text(), "__/__/20__");
    EXPECT_EQ(g->TextMatrix(1, 0), "");
}

TEST_F(Carga, AmbienteDetailItemTotalAndReservations)
{
    proy::limpiar("QUELMA");
    // Permission 23 is withheld at first so that the item list can be refused near the end of the
    // test.
    proy::permisos({32});
    proy::proyecto({.numero = 1});
    proy::version(1, 1, "A1", "COCINA", "1500000", "0", "1");
    proy::version(1, 2, "A2", "LIVING", "900000", "1", "2");
    // Ambiente 1 has an older upload of 100 and a newer one of 10.5 and 4.5. The row of ambiente 2
    // belongs to project 9 and must not give ambiente 2 of project 1 a total.
    testsupport::exec("INSERT INTO lista_produtos_xml (Cod_Ambiente, Cod_Proyecto, Cod_Ord_xml, GRUPO, PRECIO, "
                      "Fecha_Registro) VALUES (1, 1, 1, 'VIEJO', 100, NOW()), (1, 1, 2, 'NUEVO', 10.5, '2024-05-06 07:08:09'), "
                      "(1, 1, 2, 'NUEVO', 4.5, NOW()), (2, 9, 1, 'OTRO', 1, NOW())");
    testsupport::exec("INSERT INTO proyectos_reservas (Produto, Cantidad, Precio, Total, Cod_proyecto, Cod_Proveedor, "
                      "Cod_Ambiente, Proveedor, Comisiona) VALUES "
                      "('ESPEJO', 2, 450000, 900000, 1, '4', 1, 'VIDRIOS GUARDADO', '1'), "
                      "('GRATIS', 1, 0, 0, 1, '4', 1, 'VIDRIOS', '0'), "
                      "('DE OTRO', 1, 5, 5, 1, '4', 2, 'VIDRIOS', '0')");
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);

    // Enter on the grid opens the current line like a click.
    f->MSHFlexGrid2->setRow(2);
    testsupport::press(f->MSHFlexGrid2, Qt::Key_Return);
    EXPECT_TRUE(f->Frame1->Visible());
    EXPECT_TRUE(f->Frame5->Visible());
    EXPECT_EQ(f->Text18->Text(), "LIVING");
    // LIVING is stored with type "2" and selects Option2 with Command33 hidden; COCINA with type
    // "1" selects Option1 and shows it.
    EXPECT_TRUE(f->Option2->Value());
    EXPECT_FALSE(f->Command33->Visible());
    EXPECT_FALSE(f->Command34->Visible());
    EXPECT_FALSE(f->Label41->Visible());
    EXPECT_EQ(f->Combo5->Text(), "NO");
    EXPECT_EQ(f->Label41->BackColor(), 0x0000FFu);
    EXPECT_EQ(f->Label100->Caption(), "");

    f->MSHFlexGrid2->clickCell(1, 2);
    EXPECT_EQ(f->Text18->Text(), "COCINA");
    EXPECT_EQ(f->Text7->Text(), "A1");
    EXPECT_TRUE(f->Option1->Value());
    EXPECT_TRUE(f->Command33->Visible());
    EXPECT_EQ(f->Text19->Text(), "1");
    EXPECT_EQ(f->Text22->Text(), "1.500.000");
    EXPECT_EQ(f->Text28->Text(), "1.500.000");
    EXPECT_EQ(f->Label60->Caption(), "1");
    EXPECT_EQ(f->Slider1->Value(), 5);
    EXPECT_EQ(f->Label39->Caption(), "5%");
    EXPECT_EQ(f->Combo5->Text(), "SI");
    EXPECT_EQ(f->Text20->Text(), "45");
    EXPECT_FALSE(f->Frame19->isEnabled());
    EXPECT_FALSE(f->Command18->isEnabled()) << "MODIFICAR of the ambiente only while the project is edited";
    // Only the latest upload counts: (10,5 + 4,5) x 2000.
    EXPECT_EQ(f->Label41->BackColor(), 0x00FF00u);
    EXPECT_EQ(f->Label100->Caption(), "30.000");

    ASSERT_TRUE(f->Timer3->fireIfArmed());
    rt::FlexGrid* r = f->MSHFlexGrid3;
    // The heading and the two reservations of ambiente 1; DE OTRO belongs to ambiente 2 and stays
    // out.
    ASSERT_EQ(r->Rows(), 3);
    EXPECT_EQ(r->TextMatrix(1, 2), "GRATIS") << "newest first";
    EXPECT_EQ(r->TextMatrix(1, 4), "") << "a zero with \"#,###\" shows nothing";
    EXPECT_EQ(r->TextMatrix(1, 6), "NO");
    EXPECT_EQ(r->TextMatrix(2, 5), "900.000");
    EXPECT_EQ(r->TextMatrix(2, 6), "SI");
    EXPECT_EQ(f->Label59->Caption(), "900.000");
    EXPECT_EQ(r->TextMatrix(0, 1), "PROVEEDOR");

    // A click on a reservation fills the panel, the saved name over the looked-up one.
    r->clickCell(2, 1);
    EXPECT_TRUE(f->Frame27->Visible());
    EXPECT_EQ(f->Text46->Text(), "4");
    EXPECT_EQ(f->Text44->Text(), "VIDRIOS GUARDADO");
    EXPECT_EQ(f->Text35->Text(), "ESPEJO");
    EXPECT_EQ(f->Text47->Text(), "2");
    EXPECT_EQ(f->Text49->Text(), "450.000");
    EXPECT_EQ(f->Text48->Text(), "900.000");
    EXPECT_EQ(f->Combo8->Text(), "SI");
    EXPECT_EQ(f->Command24->Caption(), "OK");

    // The item list, without and with permission 23, read afresh on each request; its
    // button is usable once the ambiente is opened for editing.
    f->Command4->click();
    // The order matters: Command4 puts the project into editing, the ambiente is opened again, and
    // only then is Command18 enabled to edit it.
    f->MSHFlexGrid2->clickCell(1, 2);
    f->Command18->click();
    Boxes::expect("NO TIENES PERMISO PARA VER EL LISTADO DE ITENS");
    f->Command34->click();
    EXPECT_FALSE(Listado_Items_XML::isLoaded());
    proy::permisos({23});
    f->Command34->click();
    ASSERT_TRUE(Listado_Items_XML::isLoaded());
    Listado_Items_XML* l = Listado_Items_XML::get();
    ASSERT_TRUE(l->Timer1->fireIfArmed());
    EXPECT_EQ(l->Label1->Caption(), "2");
    EXPECT_EQ(l->MSHFlexGrid1->Rows(), 3);
    EXPECT_EQ(l->MSHFlexGrid1->TextMatrix(1, 8), "10,50");
    EXPECT_EQ(l->MSHFlexGrid1->TextMatrix(1, 10), "06/05/2024 07:08");
    EXPECT_EQ(l->MSHFlexGrid1->ColWidth(5), 0);
    // The list shows the plain sum, 10,50 plus 4,50, without the factor 2000 applied in Label100.
    EXPECT_EQ(l->Label10->Caption(), "15,00");
    testsupport::exec("INSERT INTO lista_produtos_xml (Cod_Ambiente, Cod_Proyecto, Cod_Ord_xml, GRUPO, PRECIO) "
                      "VALUES (1, 1, 3, 'TERCERO', 7)");
    // The list is still open, so the second request arms the timer of the same instance. The total
    // becomes 7 and not 22, because the third upload replaces the second instead of adding to it.
    f->Command34->click();
    ASSERT_TRUE(l->Timer1->fireIfArmed());
    EXPECT_EQ(l->Label10->Caption(), "7,00");
    EXPECT_EQ(l->MSHFlexGrid1->TextMatrix(1, 0), "TERCERO");
}

}  // namespace
