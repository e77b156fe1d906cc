// The lines behind the general balance: for every expense-type line the list of its
// movements adds up to the line's VALOR, with the line's own conditions; other lines open
// nothing; the FOBRIX screen opens nothing at all.
#include "ReportsFixture.h"

namespace reportes {
namespace {

using Drill = Fixture;

const QDate kDesde(2024, 1, 1);
const QDate kHasta(2024, 12, 31);

void abrirLinea(reports::ReportScreen* f, int row)
{
    f->MSFlexGrid1->clickCell(row, 1);
    f->Timer1->fireIfArmed();
}

// A fixture with dollar rows (stored and table rates), branches, partial payments whose
// Valor differs from Valor_Pago, rows outside the line's period and flag.
void ledger()
{
    cliente(1);
    cambio(QDate(2024, 1, 1), "7000");
    cambio(QDate(2024, 5, 1), "7400.50");
    tipo(11, "LUZ", 1, "ADMINISTRACION");
    tipo(12, "AGUA", 1, "ADMINISTRACION");
    tipo(21, "VIATICOS", 2, "VENTAS");
    tipo(22, "LUZ", 2, "VENTAS");  // the same description under another centre
    Mov m = pago("11", "150000");
    m.valor = "400000";  // a partial payment: the list counts what was paid
    m.proveedor = "ANDE";
    m.funcionario = "PEDRO";
    m.cliente = "CLIENTE X";
    m.obs = "FACTURA 1";
    mov(m);
    m = pago("11", "12.25", QDate(2024, 6, 3));
    m.moneda = "U$D";
    m.funcionario = "PEDRO";
    mov(m);  // 12,25 x 7.400,50
    m = pago("11", "3", QDate(2023, 12, 15));
    m.moneda = "U$D";
    m.cambio = "6900";
    m.sucursal = "CENTRO";
    mov(m);
    m = pago("12", "999", QDate(2024, 2, 1));
    m.serie = "RH_L";
    m.fobrix = "1";
    mov(m);
    m = pago("12", "5", QDate(2017, 12, 29));  // before the cut-off day
    mov(m);
    m = pago("21", "70000");
    m.fobrix = "1";  // not on the general screen
    mov(m);
    m = pago("21", "80000");
    m.sucursal = "CENTRO";
    mov(m);
    mov(pago("22", "1"));
    Mov v;  // a sale, for lines of the sales part
    v.valor = "5000";
    mov(v);
}

TEST_F(Drill, EveryTypeLineListsWhatMakesItsValue)
{
    ledger();
    for (const QString& suc : {QStringLiteral("TODAS"), QStringLiteral("CENTRO")}) {
        SCOPED_TRACE(suc.toStdString());
        Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
        sucursal(f, suc);
        f->Command1->press();
        rt::FlexGrid* g = f->MSFlexGrid1;
        int tipos = 0;
        for (int r = 1; r < g->Rows(); ++r) {
            const auto& lines = f->lines();
            if (lines[size_t(r)].kind != reports::BalanceScreen::Line::Type) continue;
            ++tipos;
            SCOPED_TRACE(g->TextMatrix(r, 1).toStdString());
            abrirLinea(f, r);
            ASSERT_TRUE(f->Frame6->isVisibleTo(f));
            EXPECT_EQ(f->Label8->Caption(), g->TextMatrix(r, 1));
            EXPECT_EQ(monto(f->Label3->Caption()), monto(g->TextMatrix(r, 2)));
            f->Command9->press();
            EXPECT_FALSE(f->Frame6->isVisibleTo(f));
        }
        EXPECT_EQ(tipos, suc == "TODAS" ? 4 : 2);
        f->Unload();
    }
}

TEST_F(Drill, TheListOfAnExpenseLine)
{
    ledger();
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    // Criteria edited after CALCULAR do not change what a line opens.
    f->MaskEdBox2->setText("01/01/2024");
    sucursal(f, "CENTRO");
    const int luz = fila(f->MSFlexGrid1, 1, "LUZ");
    ASSERT_GT(luz, 0);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(luz, 2), "261.356");  // 150.000 + 90.656,125 + 20.700
    abrirLinea(f, luz);
    ASSERT_TRUE(f->Frame6->isVisibleTo(f));
    rt::FlexGrid* d = f->MSHFlexGrid2;
    ASSERT_EQ(d->Rows(), 4);
    EXPECT_EQ(d->TextMatrix(0, 0), "LANZ");
    EXPECT_EQ(d->TextMatrix(0, 1), "FECHA");
    EXPECT_EQ(d->TextMatrix(0, 2), "DESTINATARIO");
    EXPECT_EQ(d->TextMatrix(0, 3), "VALOR");
    EXPECT_EQ(d->TextMatrix(0, 8), "OBSERVACION");
    EXPECT_EQ(d->ColWidth(4), 0);
    EXPECT_EQ(d->ColWidth(8), 5750);
    // By cash date: the dollar payment of December with its own rate, the partial payment
    // (its Valor_Pago, the supplier named), the dollar payment at the rate of its day.
    EXPECT_EQ(d->TextMatrix(1, 1), "15/12/2023");
    EXPECT_EQ(d->TextMatrix(1, 3), "20.700");
    EXPECT_EQ(d->TextMatrix(2, 1), "05/03/2024");
    EXPECT_EQ(d->TextMatrix(2, 2), "ANDE");
    EXPECT_EQ(d->TextMatrix(2, 3), "150.000");
    EXPECT_EQ(d->TextMatrix(2, 8), "FACTURA 1");
    EXPECT_EQ(d->TextMatrix(3, 2), "PEDRO");
    EXPECT_EQ(d->TextMatrix(3, 3), "90.656");
    EXPECT_EQ(f->Label3->Caption(), "261.356");
    EXPECT_EQ(f->Label3->Caption().isEmpty(), false);
    EXPECT_EQ(f->Frame6->Top(), 1440);
    EXPECT_EQ(f->Frame6->Left(), 240);
}

TEST_F(Drill, TwoTypesOfOneDescriptionEachOpenTheirOwn)
{
    ledger();
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    rt::FlexGrid* g = f->MSFlexGrid1;
    QList<int> luces;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 1) == "LUZ") luces << r;
    ASSERT_EQ(luces.size(), 2);
    abrirLinea(f, luces[1]);
    ASSERT_TRUE(f->Frame6->isVisibleTo(f));
    EXPECT_EQ(f->MSHFlexGrid2->Rows(), 2);
    EXPECT_EQ(f->Label3->Caption(), "1");
    f->Command9->press();
    abrirLinea(f, luces[0]);
    EXPECT_EQ(f->MSHFlexGrid2->Rows(), 4);
}

TEST_F(Drill, OtherLinesOpenNothing)
{
    ledger();
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    rt::FlexGrid* g = f->MSFlexGrid1;
    for (int r = 1; r < g->Rows(); ++r) {
        if (f->lines()[size_t(r)].kind == reports::BalanceScreen::Line::Type) continue;
        SCOPED_TRACE(r);
        abrirLinea(f, r);
        EXPECT_FALSE(f->Frame6->isVisibleTo(f));
        EXPECT_EQ(f->Label8->Caption(), g->TextMatrix(r, 1));
    }
    // A cost-centre heading named as a type opens nothing either.
    tipo(99, "VENTAS", 5, "ZZ");
    abrirLinea(f, fila(g, 1, "VENTAS"));
    EXPECT_FALSE(f->Frame6->isVisibleTo(f));
}

TEST_F(Drill, FobrixScreenOnlyMovesTheCurrentCell)
{
    ledger();
    Informes_Balance_General_1* f = abrir<Informes_Balance_General_1>(QDate(2017, 1, 1), kHasta);
    f->Command1->press();
    rt::FlexGrid* g = f->MSFlexGrid1;
    ASSERT_GT(g->Rows(), 5);
    for (int r = 1; r < g->Rows(); ++r) {
        abrirLinea(f, r);
        EXPECT_FALSE(f->Frame6->isVisibleTo(f));
        EXPECT_FALSE(f->Frame7->isVisibleTo(f));
        EXPECT_EQ(g->Col(), 0);
        EXPECT_EQ(g->Row(), 1);  // no project line: the search stops on row 1
    }
    EXPECT_EQ(f->MSFlexGrid3->Rows(), 1);
}

}  // namespace
}  // namespace reportes
