// Order lines: the limit of 15, totals stored as numbers, the first line storing the
// header, free products, deleting, strict numbers, a finished order refusing changes.
#include "OrdenFixture.h"

#include "runtime/MsgBox.h"

#include <utility>
#include <vector>

using namespace ordentest;
using testsupport::Boxes;

namespace {

class Items : public OrdenTest {
protected:
    void SetUp() override
    {
        OrdenTest::SetUp();
        proveedor(1, "FERRETERIA SUR");
        producto(50, "BISAGRA 35MM", 1, "FERRETERIA SUR");
    }
};

TEST_F(Items, PrimeraLineaGrabaCabeceraYLinea)
{
    abrir();
    nuevo("01/03/2024", "1");
    EXPECT_EQ(f->Text1->Text(), "FERRETERIA SUR");
    f->Text14->setText("urgente");
    linea("50", {}, "3", "1500");
    const QString codigo = uno("SELECT MAX(Cod_Mov_Orden) FROM orden_compra");
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_EQ(f->Label6->Caption(), codigo);
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Sucursal, Fecha_Orden, Cod_Provedor, Proveedor, Obs, Estado, USUARIO) "
                  "FROM orden_compra"),
              "QUELMA|2024-03-01|1|FERRETERIA SUR|URGENTE|0|OPERADOR");
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, Total) FROM orden_compra_itens"),
              codigo + "|50|BISAGRA 35MM|3.00|1500.00|4500.00");
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 5), "4.500,");
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 4), "1.500,");
    EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 2), "BISAGRA 35MM");
    EXPECT_EQ(f->Label1->Caption(), "4.500");
    EXPECT_EQ(f->Text13->Text(), "4.500,");
}

TEST_F(Items, LineaQuinceAceptadaDieciseisRechazada)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    for (int i = 0; i < 14; ++i) item(o, "", QString("ITEM %1").arg(i), "1", "10");
    abrir();
    elegir(o);
    f->Command13->press();
    linea({}, "ITEM 15", "1", "10");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens"), "15");
    Boxes::expect(Control_Orden_Compra::mensajeLimite());
    f->Command4->press();
    EXPECT_FALSE(f->Frame8->isVisibleTo(f));
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens"), "15");
}

TEST_F(Items, ProductoAVulsoSinCodigoYSuCambioGrabaElCodigoVacio)
{
    abrir();
    nuevo("01/03/2024", "1");
    linea({}, "tablero especial", "2", "250,5");
    EXPECT_EQ(uno("SELECT CONCAT_WS('|', Cod_Produto, Produto, Cantidad, Precio, Total) FROM orden_compra_itens"),
              "|TABLERO ESPECIAL|2.00|250.50|501.00");
    // A new line of a stored order keeps the project of the last line.
    f->Command4->press();
    EXPECT_EQ(f->Label16->Caption(), "NUEVO");
    f->Command12->press();
}

TEST_F(Items, CantidadOPrecioQueNoSonNumerosSeRechazan)
{
    abrir();
    nuevo("01/03/2024", "1");
    // Beyond the amount bound too: a quantity, a price, or a line total out of it.
    for (const auto& [cant, precio] : std::vector<std::pair<QString, QString>>{
             {"1,2,3", "10"}, {"", "10"}, {"2", ""}, {"2", "1.5"}, {"10.000.000.000", "1"}, {"1", "10.000.000.000"},
             {"100.000", "100.000"}, {"99.999.999.999.999", "99.999.999.999.999"}}) {
        SCOPED_TRACE((cant + " x " + precio).toStdString());
        f->Command4->press();
        f->Option2->setValue(true);
        f->Option2_Click();
        f->Text5->setText("TORNILLO");
        f->Text4->setText(cant);
        f->Text11->setText(precio);
        Boxes::expect(Control_Orden_Compra::mensajeNumeros());
        f->Command11->press();
        f->Command12->press();
    }
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra"), "0");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens"), "0");
}

TEST_F(Items, SinDescripcionOFechaInvalidaNadaSeGraba)
{
    abrir();
    nuevo("01/03/2024", "1");
    f->Command4->press();
    f->Text4->setText("1");
    f->Text11->setText("10");
    Boxes::expect(Control_Orden_Compra::mensajeDescripcion());
    f->Command11->press();
    f->Command12->press();
    f->Text3->setText("31/02/2024");
    Boxes::expect(Control_Orden_Compra::mensajeFecha());
    linea({}, "TORNILLO", "1", "10");
    EXPECT_EQ(f->Label6->Caption(), "NUEVO");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra"), "0");
}

TEST_F(Items, EliminarLaUnicaLineaSacaLaOrdenDeLaLista)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "10");
    abrir();
    elegir(o);
    f->Command13->press();
    f->MSHFlexGrid2->clickCell(1, 2);
    EXPECT_EQ(f->Command11->Caption(), "MODIFICAR");
    Boxes::expect(Control_Orden_Compra::preguntaEliminar(), rt::vbYes);
    f->Command7->press();
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens"), "0");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra"), "1");
    f->Timer1->fireIfArmed();
    f->Timer2->setInterval(1);
    f->Timer2->fireIfArmed();
    EXPECT_TRUE(codigos().isEmpty());
}

TEST_F(Items, EnModoVistaUnaLineaSoloSeMira)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "10");
    abrir();
    elegir(o);
    f->MSHFlexGrid2->clickCell(1, 2);
    EXPECT_TRUE(f->Frame8->isVisibleTo(f));
    EXPECT_FALSE(f->Command11->isEnabled());
    EXPECT_FALSE(f->Command7->isEnabled());
}

TEST_F(Items, OrdenFinalizadaEnOtraEstacionRechazaCambios)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "10");
    abrir();
    elegir(o);
    f->Command13->press();
    testsupport::exec("UPDATE orden_compra SET Estado = '1' WHERE Cod_Mov_Orden = ?", {o});
    Boxes::expect(Control_Orden_Compra::mensajeNoPendiente());
    linea({}, "TUERCA", "1", "10");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens"), "1");
    Boxes::expect(Control_Orden_Compra::mensajeNoPendiente());
    f->Command3->press();
    EXPECT_EQ(uno("SELECT Proveedor FROM orden_compra"), "FERRETERIA SUR");
}

TEST_F(Items, GrabarCabeceraAntesDelPrimerProductoLoDice)
{
    abrir();
    nuevo("01/03/2024", "1");
    Boxes::expect(Control_Orden_Compra::mensajeSinItems());
    f->Command3->press();
    EXPECT_TRUE(f->Frame3->isVisibleTo(f));
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra"), "0");
}

TEST_F(Items, CancelarRecargaLaOrden)
{
    proveedor(2, "MADERAS NORTE");
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "10");
    abrir();
    elegir(o);
    f->Command13->press();
    f->Text9->setText("2");
    EXPECT_EQ(f->Text1->Text(), "MADERAS NORTE");
    f->Command2->press();
    EXPECT_EQ(f->Text9->Text(), "1");
    EXPECT_EQ(f->Text1->Text(), "FERRETERIA SUR");
    EXPECT_TRUE(f->Frame12->isVisibleTo(f));
}

}  // namespace

// Another station stored the 15th line after this screen loaded 14: the grid still lets
// the panel open, but storing counts the lines the order has now and refuses the 16th.
TEST_F(Items, LineaDieciseisRechazadaAunqueLaListaMuestreCatorce)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    for (int i = 0; i < 14; ++i) item(o, "", QString("ITEM %1").arg(i), "1", "10");
    abrir();
    elegir(o);
    f->Command13->press();
    ASSERT_EQ(f->MSHFlexGrid2->Rows(), 15);
    item(o, "", "ITEM DE OTRA ESTACION", "1", "10");
    Boxes::expect(Control_Orden_Compra::mensajeLimite());
    linea({}, "ITEM 16", "1", "10");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens WHERE Cod_Orden = ?", {o}), "15");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens WHERE Produto = 'ITEM 16'"), "0");
    EXPECT_FALSE(f->Frame8->isVisibleTo(f));
    EXPECT_EQ(f->MSHFlexGrid2->Rows(), 16);
}

// A line's total is its quantity times its price as the price field shows it ("#,###.##"),
// in the whole guaraníes the order is paid in, on Enter, in the stored row, in the grid and
// in the order total.
TEST_F(Items, ElTotalDeLaLineaEsLaCantidadPorElPrecioMostrado)
{
    struct Caso {
        const char* cant;
        const char* precio;
        const char* precioEnter, *totalEnter;  // the fields after Enter in the price
        const char* guardado;                  // Cantidad|Precio|Total as stored
        const char* precioGrid, *totalGrid;
    };
    const Caso casos[] = {
        {"3", "1,005", "1,01", "3,00", "3.00|1.01|3.00", "1,01", "3,"},       // 3,03
        {"7", "0,125", ",13", "1,00", "7.00|0.13|1.00", ",13", "1,"},         // 0,91; "#" shows no leading 0
        {"3", "1500", "1.500,00", "4.500,00", "3.00|1500.00|4500.00", "1.500,", "4.500,"},
        {"1,5", "2,345", "2,35", "4,00", "1.50|2.35|4.00", "2,35", "4,"},     // 3,525
        {"12,5", "3333", "3.333,00", "41.663,00", "12.50|3333.00|41663.00", "3.333,", "41.663,"},  // by the metre
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cant) + " x " + c.precio);
        SetUp();  // a fresh screen over empty order tables
        abrir();
        nuevo("01/03/2024", "1");
        f->Command4->press();
        f->Option2->setValue(true);
        f->Option2_Click();
        f->Text5->setText("TORNILLO");
        f->Text4->setText(c.cant);
        f->Text11->setText(c.precio);
        enter(f->Text11);
        EXPECT_EQ(f->Text11->Text(), c.precioEnter);
        EXPECT_EQ(f->Text13->Text(), c.totalEnter);
        f->Text11->setText(c.precio);  // stored from the typed price too
        f->Command11->press();
        f->Timer1->fireIfArmed();
        EXPECT_EQ(uno("SELECT CONCAT_WS('|', Cantidad, Precio, Total) FROM orden_compra_itens"), c.guardado);
        EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 4), c.precioGrid);
        EXPECT_EQ(f->MSHFlexGrid2->TextMatrix(1, 5), c.totalGrid);
    }
}

// A line's project is a project of the register, found by its number and stored under the
// register's code with its description and customer; a number no project holds is refused.
// A stored line opened for a change keeps the project it holds, even one the register no
// longer has.
TEST_F(Items, ElProyectoDeUnaLineaEsUnProyectoDelRegistro)
{
    proyecto(230, "0");
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "10", "7", "COCINA VIEJA", "5", "JUAN PEREZ");
    const QString linea = "SELECT CONCAT_WS('|', Cantidad, Cod_proyecto, Proyecto, Cod_Cliente, Cliente) "
                          "FROM orden_compra_itens";
    abrir();
    elegir(o);
    f->Command13->press();
    auto abrirLinea = [&] {
        f->MSHFlexGrid2->clickCell(1, 2);
        ASSERT_EQ(f->Command11->Caption(), "MODIFICAR");
    };
    abrirLinea();
    f->Text4->setText("2");
    f->Command11->press();
    EXPECT_EQ(uno(linea), "2.00|7|COCINA VIEJA|5|JUAN PEREZ") << "the stored project passes unchanged";

    f->Timer1->fireIfArmed();
    abrirLinea();
    f->Text23->setText("8");
    Boxes::expect(Control_Orden_Compra::mensajeProyecto());
    f->Command11->press();
    EXPECT_EQ(uno(linea), "2.00|7|COCINA VIEJA|5|JUAN PEREZ");

    f->Text23->setText(" 0230");
    f->Command11->press();
    EXPECT_EQ(uno(linea), "2.00|230|COCINA 230|5|JUAN PEREZ");
}
