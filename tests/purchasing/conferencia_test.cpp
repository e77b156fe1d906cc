// The project checking screen: the list by checking state, a project's checking data and
// its ambientes, and the order buttons that store and delete nothing from here.
#include "OrdenFixture.h"

#include "lookup/Buscar_Proveedores.h"
#include "runtime/Decimal.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"

using namespace ordentest;
using rt::Decimal;
using rt::Format;
using rt::ParseAmount;
using testsupport::Boxes;

namespace {

// Seeds projects, ambientes and orders directly in the database, drives the checking screen
// through its buttons and timers, and reads the outcome from its grids, fields and captions or
// from the tables. A test opens the screen with abrirConf, picks a row with elegirProyecto, and
// presses Command10 before picking another. Timers are fired by hand, so a reload shows up after
// fireIfArmed and not before. Expected message boxes are queued ahead of the press that raises
// them.
class Conferencia : public OrdenTest {};

// Six projects go in and four are listed: 12 has state 0 and 14 is marked deleted. The rest sort
// by state downwards and then by number downwards, so 13 (state 3) leads, 15 precedes 11 within
// state 2, and 10 (state 1) closes the list.
TEST_F(Conferencia, EstadosOrdenYActivo)
{
    proyecto(10, "1");
    proyecto(11, "2");
    proyecto(12, "0");
    proyecto(13, "3");
    proyecto(14, "1", "1");  // deleted
    proyecto(15, "2");
    abrirConf();
    EXPECT_EQ(numeros(), (QStringList{"13", "15", "11", "10"}));
    auto* g = c->MSHFlexGrid1;
    // State 3 appears as the stored digit, while 2 and 1 are turned into words.
    EXPECT_EQ(g->TextMatrix(1, 6), "3");
    EXPECT_EQ(g->TextMatrix(2, 6), "FINALIZADO");
    EXPECT_EQ(g->TextMatrix(4, 6), "PENDIENTE");
    EXPECT_EQ(g->TextMatrix(4, 1), "10/01/2024");
    // CellBackColor answers for the current cell, so the row and column are set before each
    // reading. The pending row must carry the colour in all seven columns and the finalised row in
    // none.
    for (int col = 0; col < 7; ++col) {
        g->setRow(4);
        g->setCol(col);
        EXPECT_EQ(g->CellBackColor(), 0xFFu);
        g->setRow(2);
        EXPECT_NE(g->CellBackColor(), 0xFFu);
    }
}

// The two projects differ in the sixth argument as well as in the date. The date 2000-01-01 counts
// as no date and shows as an empty field.
TEST_F(Conferencia, DatosDelProyectoYPrevistaVacia)
{
    proyecto(10, "1", "0", "G$", "2024-05-20", "1");
    proyecto(11, "1", "0", "G$", "2000-01-01");
    abrirConf();
    elegirProyecto("10");
    EXPECT_EQ(c->Text1->Text(), "20/05/2024");
    EXPECT_EQ(c->Text27->Text(), "01/02/2024");
    EXPECT_EQ(c->Text9->Text(), "10");
    EXPECT_EQ(c->Text8->Text(), "COCINA 10");
    EXPECT_EQ(c->Text7->Text(), "5");
    EXPECT_EQ(c->Text3->Text(), "JUAN PEREZ");
    EXPECT_EQ(c->Text29->Text(), "LAURA DISENO");
    EXPECT_EQ(c->Text18->Text(), "4");
    EXPECT_TRUE(c->Command5->isEnabled());
    EXPECT_TRUE(c->Command8->isEnabled());
    EXPECT_FALSE(c->Frame1->isEnabled());
    // Going from project 10 to 11 also proves that the earlier date and the enabled buttons do not
    // linger.
    c->Command10->press();
    elegirProyecto("11");
    EXPECT_EQ(c->Text1->Text(), "");
    EXPECT_FALSE(c->Command5->isEnabled());
    EXPECT_FALSE(c->Command8->isEnabled());
}

// Eight rows for project 10 make five ambientes, because rows sharing an item number are versions
// of one ambiente and the last one inserted wins. As text, "10" would sort before "2"; the
// expected order 2, 7, 10 needs a comparison by value.
TEST_F(Conferencia, AmbientesVersionesOrdenYFormatos)
{
    proyecto(10, "1", "0", "G$");
    ambiente(10, 1, "10", "COCINA", "1", "1000000");
    ambiente(10, 2, "2", "LIVING", "3", "500000");
    ambiente(10, 2, "2", "LIVING NUEVO", "3", "600000");    // newer version
    ambiente(10, 3, "", "SIN ORDEN", "2", "999");           // newest version, without order code
    ambiente(10, 4, "7", "EXCLUIDO", "2", "100000", "1");   // excluded from the sale, still shown
    ambiente(10, 5, "", "RESERVADO", "9", "0");             // only its first row
    ambiente(10, 5, "3", "COMEDOR", "2", "250000");
    ambiente(10, 5, "", "COMEDOR SIN CODIGO", "2", "260000");
    proyecto(20, "1", "0", "U$D");
    ambiente(20, 1, "1", "BAÑO", "2", "1234.5");
    abrirConf();
    elegirProyecto("10");
    auto* g = c->MSHFlexGrid2;
    // Every ambiente once, its newest version, by ORDEN: the empty ones, then numbers by value.
    QStringList orden, nombres;
    for (int r = 1; r < g->Rows(); ++r) {
        orden << g->TextMatrix(r, 1);
        nombres << g->TextMatrix(r, 2);
    }
    EXPECT_EQ(orden, (QStringList{"", "", "2", "7", "10"}));
    // The list counts from 0 and the grid's data rows from 1, hence the + 1 when a name's position
    // is used as a row.
    const int living = int(nombres.indexOf("LIVING NUEVO"));
    ASSERT_GE(living, 0);
    EXPECT_EQ(g->TextMatrix(living + 1, 3), "KORVENSTAL");
    EXPECT_EQ(g->TextMatrix(living + 1, 7), "600.000");
    EXPECT_EQ(g->TextMatrix(int(nombres.indexOf("COCINA")) + 1, 3), "DORVEL");
    EXPECT_TRUE(nombres.contains("SIN ORDEN"));
    EXPECT_TRUE(nombres.contains("COMEDOR SIN CODIGO"));
    EXPECT_FALSE(nombres.contains("LIVING"));
    EXPECT_FALSE(nombres.contains("COMEDOR"));
    // TOTAL VENTA is the sum of the VALOR cells shown.
    Decimal suma;
    // 1.000.000 + 600.000 + 999 + 100.000 + 260.000 = 1.960.999: the excluded ambiente counts, the
    // superseded versions do not. A cell that does not parse adds zero.
    for (int r = 1; r < g->Rows(); ++r) suma += ParseAmount(g->TextMatrix(r, 7)).value_or(Decimal());
    EXPECT_EQ(Format(suma, "#,##0"), "1.960.999");
    EXPECT_EQ(c->Label1->Caption(), "1.960.999");
    c->Command10->press();
    elegirProyecto("20");
    // A project in U$D shows its amount in column 6 with two decimals; the G$ amounts above were
    // read from column 7 without decimals.
    EXPECT_EQ(c->MSHFlexGrid2->TextMatrix(1, 6), "1.234,50");
    EXPECT_EQ(c->Label1->Caption(), "1.234,50");
}

// Fifteen ambientes plus the heading make 16 grid rows. With fifteen lines already there, Command4
// must refuse and leave the entry frame hidden.
TEST_F(Conferencia, NuevoConservaLosCamposYElLimiteDeLineas)
{
    proyecto(10, "1");
    for (int i = 1; i <= 15; ++i) ambiente(10, i, QString::number(i), QString("AMB %1").arg(i), "2", "100");
    abrirConf();
    elegirProyecto("10");
    c->Command6->press();
    EXPECT_EQ(c->Label6->Caption(), "NUEVO");
    EXPECT_EQ(c->Text3->Text(), "JUAN PEREZ");
    EXPECT_EQ(c->Text9->Text(), "10");
    EXPECT_EQ(c->MSHFlexGrid2->Rows(), 16);
    Boxes::expect("YA SE LLEGO AL LIMITE DE LINEAS EN ESTA ORDEN");
    c->Command4->press();
    EXPECT_FALSE(c->Frame8->isVisibleTo(c));
}

// One order with one item is stored beforehand, so a count of 1 at the end rules out both an
// insert (2) and a delete (0).
TEST_F(Conferencia, AdicionarYEliminarNoGrabanNiBorranNada)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "100");
    proyecto(10, "1");
    ambiente(10, 1, "1", "COCINA", "2", "100");
    abrirConf();
    elegirProyecto("10");
    c->Command6->press();
    c->Text3->setText("01/03/2024");
    c->Command4->press();
    ASSERT_TRUE(c->Frame8->isVisibleTo(c));
    c->Text5->setText("TORNILLO");
    c->Text4->setText("1");
    c->Text11->setText("10");
    Boxes::expect(Crm_Conferencia::mensajeNoGraba());
    c->Command11->press();
    EXPECT_FALSE(c->Frame8->isVisibleTo(c));
    // Command11 closed the entry frame, so it is opened again to give Command7 something to act
    // on.
    c->Command4->press();
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    c->Command7->press();
    EXPECT_FALSE(c->Frame8->isVisibleTo(c));
    EXPECT_EQ(c->Timer1->Interval(), 1);
    // The confirmed deletion leaves Timer1 armed. It is fired before the counts, so that work put
    // off to the timer would be caught too.
    c->Timer1->fireIfArmed();
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra"), "1");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens"), "1");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
    c->Command5->press();
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
}

// Both screens are open and both have a Text9. The order is in the middle of a change with
// supplier 1, so an answer sent to the wrong screen would turn its code into 2.
TEST_F(Conferencia, UnaSeleccionEnLaConferenciaNoCambiaLaOrdenAbierta)
{
    proveedor(1, "FERRETERIA SUR");
    proveedor(2, "MADERAS NORTE");
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "100");
    abrir();
    elegir(o);
    f->Command13->press();
    proyecto(10, "1");
    abrirConf();
    elegirProyecto("10");
    c->Command13->press();
    // The supplier dialog opened from the checking screen answers the checking screen.
    lookup::deliver(QString::fromLatin1(Buscar_Proveedores::kName), "Crm_Conferencia", {"2", "MADERAS NORTE"});
    EXPECT_EQ(c->Text9->Text(), "2");
    EXPECT_EQ(f->Text9->Text(), "1");
    EXPECT_EQ(f->Text1->Text(), "FERRETERIA SUR");
    EXPECT_TRUE(Buscar_Proveedores::targetTags().contains("Crm_Conferencia"));
}

TEST_F(Conferencia, CambioDeSucursalRecargaSoloLosAmbientes)
{
    proyecto(10, "1");
    ambiente(10, 1, "1", "COCINA", "2", "100");
    abrirConf();
    elegirProyecto("10");
    testsupport::exec("INSERT INTO proyectos_itens (Cod_Proyecto, Cod_Iten, Orden_Produto, AMBIENTE, Valor_total) "
                      "VALUES (10, 2, '2', 'LIVING', 50)");
    // Project 11 and the second ambiente both arrive after the screen has loaded. Only the
    // ambiente may appear: two rows plus the heading, with the project list still holding 10
    // alone.
    proyecto(11, "1");
    c->Combo3_Click();
    // Interval 0 means that Timer1 was not armed; the reload of the ambientes hangs on Timer2.
    EXPECT_EQ(c->Timer1->Interval(), 0);
    c->Timer2->fireIfArmed();
    EXPECT_EQ(c->MSHFlexGrid2->Rows(), 3);
    EXPECT_EQ(numeros(), QStringList{"10"});
}

}  // namespace
