// An order operation whose transaction is run again after a deadlock decides on the run
// that is stored: when another station finalised the order meanwhile, the screen says so
// and nothing of the first run is left.
#include "OrdenFixture.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"

#include <functional>

using namespace ordentest;
using testsupport::Boxes;
namespace fp = rt::db::failpoint;

namespace {

class Reintento : public OrdenTest {
protected:
    void TearDown() override
    {
        fp::disarm();
        fp::setMeanwhile({});
        OrdenTest::TearDown();
    }
};

TEST_F(Reintento, OrdenFinalizadaMientrasSeReintentaLoDiceYNoGrabaNada)
{
    struct Caso {
        const char* nombre;
        // What the user does on the order's screen, with the failure armed.
        std::function<void()> accion;
        QString pregunta;  // answered Yes before the write; empty: none
    };
    const Caso casos[] = {
        {"nueva linea",
         [this] {
             f->Command13->press();
             linea({}, "TUERCA", "1", "10");
         }},
        {"linea cambiada",
         [this] {
             f->Command13->press();
             f->MSHFlexGrid2->clickCell(1, 2);
             f->Text4->setText("5");
             f->Command11->press();
         }},
        {"linea eliminada",
         [this] {
             f->Command13->press();
             f->MSHFlexGrid2->clickCell(1, 2);
             f->Command7->press();
         },
         Control_Orden_Compra::preguntaEliminar()},
        {"finalizar",
         [this] {
             f->Command5->press();
             f->Maskedbox1->setText("15/03/2024");
             f->Text10->setText("77");
             f->Text7->setText("10");
             enter(f->Text7);
             f->Command3->press();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        proveedor(1, "FERRETERIA SUR");
        const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
        item(o, "", "TORNILLO", "1", "10");
        abrir();
        elegir(o);
        // The first COMMIT of the operation fails as a deadlock; while this station waits to
        // run it again, another one finalises the order.
        fp::setMeanwhile([o] {
            testsupport::exec("UPDATE orden_compra SET Estado = '1', Lanz_Gasto = 900 WHERE Cod_Mov_Orden = ?", {o});
        });
        fp::arm(fp::Mode::Deadlock, 0);
        const int antes = rt::db::retries();
        if (!c.pregunta.isEmpty()) Boxes::expect(c.pregunta, rt::vbYes);
        Boxes::expect(Control_Orden_Compra::mensajeNoPendiente());
        c.accion();
        fp::disarm();
        EXPECT_TRUE(fp::fired());
        EXPECT_EQ(rt::db::retries() - antes, 1);
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Produto, Cantidad, Total) FROM orden_compra_itens"),
                  (QStringList{"TORNILLO|1.00|10.00"}));
        EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos"), "0");
        EXPECT_EQ(uno("SELECT CONCAT_WS('|', Estado, Lanz_Gasto) FROM orden_compra"), "1|900");
        EXPECT_EQ(Boxes::pending(), 0);
    }
}

}  // namespace
