// Look-ups of the order fields: supplier typed digit by digit, "SIN REGISTRO", the latest
// finished price, the price format, and a supplier not found refusing the save.
#include "OrdenFixture.h"

using namespace ordentest;
using testsupport::Boxes;

namespace {

class Busquedas : public OrdenTest {
protected:
    void SetUp() override
    {
        // The base goes first because it truncates the tables these rows go into. There is no
        // supplier 12, and product 50 belongs to supplier 3.
        OrdenTest::SetUp();
        proveedor(1, "FERRETERIA SUR", "021 111");
        proveedor(3, "MADERAS NORTE", "021 333");
        producto(50, "BISAGRA 35MM", 3, "MADERAS NORTE");
    }
};

TEST_F(Busquedas, ProveedorUnoLuegoDoceNoEncontradoRechazaLaGrabacion)
{
    abrir();
    f->Command6->press();
    f->Text3->setText("01/03/2024");
    // The "1" finds supplier 1 and the "2" makes the code 12, which has no match, yet the name and
    // phone of supplier 1 stay on screen.
    testsupport::type(f->Text9, "12");
    EXPECT_EQ(f->Text1->Text(), "FERRETERIA SUR");
    EXPECT_EQ(f->Text8->Text(), "021 111");
    // Announced before the call that triggers it; the save must be refused although a supplier
    // name is showing.
    Boxes::expect(Control_Orden_Compra::mensajeProveedor());
    linea({}, "TORNILLO", "1", "10");
    EXPECT_EQ(f->Label6->Caption(), "NUEVO");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra"), "0");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM orden_compra_itens"), "0");
}

TEST_F(Busquedas, SinRegistroMuestraElProveedorDelProducto)
{
    abrir();
    // The order is for supplier 1, so the 3 expected below can only come from the product.
    nuevo("01/03/2024", "1");
    f->Command4->press();
    f->Text6->setText("50");
    EXPECT_EQ(f->Text2->Text(), "SIN REGISTRO");
    EXPECT_EQ(f->Text21->Text(), "3");
    EXPECT_EQ(f->Text12->Text(), "MADERAS NORTE");
    // The name comes with Enter.
    EXPECT_EQ(f->Text5->Text(), "");
    enter(f->Text6);
    EXPECT_EQ(f->Text5->Text(), "BISAGRA 35MM");
}

TEST_F(Busquedas, UltimoPrecioEsElDeLaUltimaOrdenFinalizada)
{
    // An older finished order inserted last, a newer one first, and a newer pending one.
    const int nueva = orden("QUELMA", "2024-02-01", 3, "MADERAS NORTE", "1", {}, "2024-02-20");
    item(nueva, "50", "BISAGRA 35MM", "1", "1200");
    // This order has the higher code but the older date, so picking the last inserted one would
    // give 900 instead of 1200.
    const int vieja = orden("QUELMA", "2023-05-01", 1, "FERRETERIA SUR", "1", {}, "2023-05-10");
    item(vieja, "50", "BISAGRA 35MM", "1", "900");
    // The newest of the three, but with state "0" and no invoice date; if pending orders counted,
    // the price would be 5000.
    const int pendiente = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR", "0");
    item(pendiente, "50", "BISAGRA 35MM", "1", "5000");
    abrir();
    nuevo("01/03/2024", "1");
    f->Command4->press();
    f->Text6->setText("50");
    EXPECT_EQ(f->Text2->Text(), "1200");
    EXPECT_EQ(f->Text21->Text(), "3");
    EXPECT_EQ(f->Text12->Text(), "MADERAS NORTE");
}

TEST_F(Busquedas, MedioConEnterSeMuestraComaCincuenta)
{
    abrir();
    nuevo("01/03/2024", "1");
    f->Command4->press();
    f->Text4->setText("2");
    // The comma is the decimal separator, so 2 by 0,5 gives 1,00; the price format drops the
    // leading zero.
    f->Text11->setText("0,5");
    enter(f->Text11);
    EXPECT_EQ(f->Text11->Text(), ",50");
    EXPECT_EQ(f->Text13->Text(), "1,00");
}

TEST_F(Busquedas, EnterEnPrecioVacioNoHaceNada)
{
    abrir();
    nuevo("01/03/2024", "1");
    f->Command4->press();
    f->Text4->setText("2");
    enter(f->Text11);
    // The total stays blank and does not turn into a zero amount, even with a quantity written.
    EXPECT_EQ(f->Text13->Text(), "");
}

}  // namespace
