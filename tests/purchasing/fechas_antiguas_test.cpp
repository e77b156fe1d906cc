// An order of the earlier program keeps its old dates: dated 31/12/1999 or 30/12/1899
// (that program's day for an empty date), it opens with its dates shown as they are, and a
// change of its header that does not touch the date stores it unchanged; a date typed anew
// is stored as typed.
#include "OrdenFixture.h"

#include "runtime/MsgBox.h"

#include <QTest>

using namespace ordentest;
using testsupport::Boxes;

namespace {

class FechasAntiguas : public OrdenTest {};

TEST_F(FechasAntiguas, ElCambioDeCabeceraGuardaLaFechaQueNoToco)
{
    struct Caso {
        const char* fecha;    // stored before
        const char* teclado;  // typed in the date field after MODIFICAR; nullptr: untouched
        const char* mostrada;
        const char* guardada;
    };
    const Caso casos[] = {
        {"1999-12-31", nullptr, "31/12/1999", "1999-12-31"},
        {"1899-12-30", nullptr, "30/12/1899", "1899-12-30"},
        {"2024-03-01", nullptr, "01/03/2024", "2024-03-01"},
        {"1999-12-31", "150324", "31/12/1999", "2024-03-15"},
    };
    proveedor(2, "MADERAS NORTE");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + (c.teclado ? " typed" : ""));
        const int o = orden("QUELMA", c.fecha, 1, "FERRETERIA SUR");
        item(o, "", "TORNILLO", "1", "100");
        abrir();
        elegir(o);
        EXPECT_EQ(f->Text3->Text(), c.mostrada);
        f->Command13->press();
        if (c.teclado) {
            f->Text3->setFocus();
            QTest::keyClicks(f->Text3, c.teclado);
        }
        f->Text9->setText("2");
        f->Command3->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(uno("SELECT CONCAT_WS('|', Fecha_Orden, Cod_Provedor) FROM orden_compra WHERE Cod_Mov_Orden = ?", {o}),
                  QString("%1|2").arg(c.guardada));
    }
}

// A finalised order shows the invoice date it holds.
TEST_F(FechasAntiguas, LaOrdenFinalizadaMuestraSusFechas)
{
    const struct {
        const char* fecha;
        const char* factura;
        const char* mostradas;
    } casos[] = {
        {"1999-12-20", "1999-12-31", "20/12/1999|31/12/1999"},
        {"2024-03-01", "1899-12-30", "01/03/2024|30/12/1899"},
        {"2024-03-01", "2024-03-15", "01/03/2024|15/03/2024"},
    };
    QList<int> ordenes;
    for (const auto& c : casos) {
        ordenes << orden("QUELMA", c.fecha, 1, "FERRETERIA SUR", "1", {}, c.factura);
        item(ordenes.back(), "", "TORNILLO", "1", "100");
    }
    abrir();
    for (qsizetype i = 0; i < ordenes.size(); ++i) {
        SCOPED_TRACE(casos[i].factura);
        elegir(ordenes[i]);
        EXPECT_EQ(f->Text3->Text() + "|" + f->Maskedbox1->Text(), casos[i].mostradas);
    }
}

}  // namespace
