// The order list: only orders with lines, pending first in red, VALOR rounded; opening an
// order in view mode.
#include "OrdenFixture.h"

using namespace ordentest;
using testsupport::Boxes;

namespace {

// Each test inserts orders and lines straight into the database and only then opens the screen, so
// what it reads from the grid is what the screen loaded on opening. The grid's row 0 holds the
// headings, so the first order is row 1. Tests that go further pick an order by its code and check
// which fields and buttons its state shows or enables.
class Lista : public OrdenTest {};

TEST_F(Lista, OrdenSinItemsNoSeListaYElOrdenEsPendientesPrimero)
{
    const int a = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR", "1");
    const int b = orden("QUELMA", "2024-03-02", 1, "FERRETERIA SUR", "0");
    const int sinItems = orden("QUELMA", "2024-03-03", 1, "FERRETERIA SUR", "0");
    const int c = orden("QUELMA", "2024-03-04", 1, "FERRETERIA SUR", "1");
    const int d = orden("QUELMA", "2024-03-05", 1, "FERRETERIA SUR", "0");
    // This order has a line like the others, so only its branch can keep it out of the expected
    // list.
    const int otra = orden("ENCARNACION", "2024-03-05", 1, "FERRETERIA SUR", "0");
    for (int o : {a, b, c, d, otra}) item(o, "", "TORNILLO", "2", "1000");
    abrir();
    // Pending d and b come before finished c and a, newest first within each state. Codes and
    // dates rise together here, so either sort key would satisfy this.
    EXPECT_EQ(codigos(), (QStringList{QString::number(d), QString::number(b), QString::number(c), QString::number(a)}));
    EXPECT_FALSE(codigos().contains(QString::number(sinItems)));
    auto* g = f->MSHFlexGrid1;
    EXPECT_EQ(g->TextMatrix(1, 5), "PENDIENTE");
    EXPECT_EQ(g->TextMatrix(3, 5), "FINALIZADO");
    EXPECT_EQ(g->TextMatrix(1, 1), "05/03/2024");
    for (int c2 = 0; c2 < 7; ++c2) {
        // CellBackColor reads the current cell, so row and column are set first; moving to row 3,
        // the first finished order, keeps the column.
        g->setRow(1);
        g->setCol(c2);
        EXPECT_EQ(g->CellBackColor(), 0xFFu) << c2;
        g->setRow(3);
        EXPECT_NE(g->CellBackColor(), 0xFFu) << c2;
    }
    for (int c2 = 0; c2 < 7; ++c2)
        EXPECT_EQ(g->TextMatrix(0, c2), (QStringList{"COD ORD.", "FECHA", "PROVEEDOR", "OBS", "VALOR", "ESTADO", "USUARIO"})[c2]);
}

TEST_F(Lista, ValorRedondeadoConPuntosDeMiles)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    item(o, "", "TORNILLO", "1", "1234567.40");
    item(o, "", "TUERCA", "1", "0.35");
    abrir();
    // The sum is rounded, not each line: 1234567.40 + 0.35 = 1234567.75, shown as 1.234.568, while
    // rounding line by line would give 1.234.567.
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 4), "1.234.568");
}

TEST_F(Lista, FinalizadaSeAbreConSusDatosDeFactura)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR", "1", {}, "2024-03-15");
    testsupport::exec("UPDATE orden_compra SET Nro_Factura = '001-001-77', Valor_Abastecido = 4500 WHERE Cod_Mov_Orden = ?",
                      {o});
    item(o, "", "TORNILLO", "3", "1500");
    const int p = orden("QUELMA", "2024-03-02", 1, "FERRETERIA SUR", "0");
    item(p, "", "TUERCA", "1", "10");
    abrir();
    elegir(o);
    EXPECT_TRUE(f->Frame4->isVisibleTo(f));
    EXPECT_EQ(f->Maskedbox1->Text(), "15/03/2024");
    EXPECT_EQ(f->Text10->Text(), "001-001-77");
    EXPECT_EQ(f->Text7->Text(), "4.500");
    EXPECT_FALSE(f->Command5->isEnabled());
    EXPECT_FALSE(f->Command13->isEnabled());
    EXPECT_FALSE(f->Command8->isEnabled());
    f->Command10->press();
    // Opening a pending order after the finished one on the same screen shows that the invoice
    // frame and the disabled buttons do not carry over.
    elegir(p);
    EXPECT_FALSE(f->Frame4->isVisibleTo(f));
    EXPECT_TRUE(f->Command5->isEnabled());
    EXPECT_TRUE(f->Command13->isEnabled());
    EXPECT_TRUE(f->Command8->isEnabled());
    EXPECT_EQ(f->Label6->Caption(), QString::number(p));
    EXPECT_EQ(f->Label1->Caption(), "10");
}

TEST_F(Lista, FechaNulaSeMuestraVacia)
{
    const int o = orden("QUELMA", "2024-03-01", 1, "FERRETERIA SUR");
    testsupport::exec("UPDATE orden_compra SET Fecha_Orden = NULL WHERE Cod_Mov_Orden = ?", {o});
    item(o, "", "TORNILLO", "1", "10");
    abrir();
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 1), "");
    elegir(o);
    // A null date must not appear as a zero date such as 00/00/0000.
    EXPECT_FALSE(f->Text3->Text().contains("00"));
}

}  // namespace
