// Payments whose expense type is not known (a fuel voucher issued without a type, a salary
// entry whose code names no expense type) count like every other payment: in the expense
// report's total, in TOTAL DE GASTOS and TOTAL A RETIRAR, under a "SIN TIPO" line whose
// list adds up to it, and in both printouts, whose totals equal the shown ones.
#include "ReportsFixture.h"

#include "reports/Reporte_Gastos.h"
#include "reports/Reporte_Gastos_con_Fobrix.h"

namespace reportes {
namespace {

using rt::Printer;

const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

class SinTipo : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::get().KillDoc();
        Printer::recorder().clear();
    }
    void TearDown() override
    {
        Printer::get().KillDoc();
        Printer::recorder().clear();
        Fixture::TearDown();
    }

    // The month: 1.000.000 collected; 250.000 of ordinary expenses; a fuel voucher of
    // 300.000 without a type, paid; a salary entry of 100.000 whose code names no type.
    // 650.000 left the box.
    static void mes(const QString& fobrix = "0")
    {
        cliente(1);
        Mov v;
        v.serie = "CC";
        v.fecha = QDate(2024, 3, 2);
        v.valorPago = "1000000";
        mov(v);
        tipo(11, "LUZ", 1, "ADMINISTRACION");
        tipo(21, "VIATICOS", 2, "VENTAS");
        Mov m = pago("11", "150000");
        m.fobrix = fobrix;
        mov(m);
        m = pago("21", "100000");
        m.serie = "PC";
        m.fobrix = fobrix;
        mov(m);
        m = pago("0", "300000", QDate(2024, 3, 10));  // the voucher's payment: no type
        m.serie = "PC";
        m.proveedor = "ESTACION NORTE";
        m.lanz = 41;
        m.fobrix = fobrix;
        mov(m);
        m = pago("999", "100000", QDate(2024, 3, 28));  // a code Tipo_Gasto does not hold
        m.serie = "RH_L";
        m.funcionario = "PEDRO";
        m.lanz = 42;
        mov(m);
    }
    static void abrirLinea(reports::ReportScreen* f, int row)
    {
        f->MSFlexGrid1->clickCell(row, 1);
        f->Timer1->fireIfArmed();
    }
};

TEST_F(SinTipo, TheExpenseReportCountsThemUnderALineOfTheirOwn)
{
    mes();
    Reporte_Gastos* f = abrir<Reporte_Gastos>(kDesde, kHasta);
    f->Command1->press();
    EXPECT_EQ(filas(f->MSFlexGrid1),
              QStringList({"ADMINISTRACION|||", "|LUZ|150.000|", "|||150.000", "VENTAS|||", "|VIATICOS|100.000|",
                           "|||100.000", "SIN TIPO|||", "|SIN TIPO|400.000|", "|||400.000"}));
    EXPECT_EQ(f->Text1->Text(), "650.000");

    // The line's list: the two payments, adding up to the line.
    const int sinTipo = fila(f->MSFlexGrid1, 1, "SIN TIPO");
    ASSERT_GT(sinTipo, 0);
    abrirLinea(f, sinTipo);
    EXPECT_TRUE(f->Frame5->isVisibleTo(f));
    EXPECT_EQ(f->Label39->Caption(), "SIN TIPO");
    EXPECT_EQ(f->Label41->Caption(), "400.000 GS");
    rt::FlexGrid* g = f->MSHFlexGrid3;
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 0), "41");
    EXPECT_EQ(g->TextMatrix(1, 2), "ESTACION NORTE");
    EXPECT_EQ(g->TextMatrix(1, 3), "300.000");
    EXPECT_EQ(g->TextMatrix(2, 0), "42");
    EXPECT_EQ(g->TextMatrix(2, 2), "PEDRO");
    EXPECT_EQ(g->TextMatrix(2, 3), "100.000");
    f->Command9->press();
    // A known type's list keeps to its own payments.
    abrirLinea(f, fila(f->MSFlexGrid1, 1, "LUZ"));
    EXPECT_EQ(f->Label41->Caption(), "150.000 GS");
    f->Command9->press();

    // IMPRIMIR: the line and the shown total.
    f->Command2->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& resumen = Printer::recorder().last();
    EXPECT_TRUE(resumen.pages[0].lines().contains("SIN TIPO | 400.000")) << resumen.texts().join("/").toStdString();
    EXPECT_NE(resumen.find("TOTAL:  650.000"), nullptr);
    Printer::recorder().clear();
    // IMPRIMIR DETALLES: every payment, the same total.
    f->Command4->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& detalle = Printer::recorder().last();
    EXPECT_NE(detalle.find("TOTAL DE GASTOS;   650.000"), nullptr) << detalle.texts().join("/").toStdString();
}

TEST_F(SinTipo, TheGeneralBalanceCountsThemInTotalDeGastos)
{
    mes();
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    rt::FlexGrid* g = f->MSFlexGrid1;
    const int aCobrar = f->Label10->Caption().toInt();
    QStringList gastos;
    for (int r = aCobrar + 1; r < g->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) cells << g->TextMatrix(r, c);
        gastos << cells.join('|');
    }
    EXPECT_EQ(gastos, QStringList({"|ADMINISTRACION||||", "|LUZ|150.000|||", "|||150.000||", "|VENTAS||||",
                                   "|VIATICOS|100.000|||", "|||100.000||", "|SIN TIPO||||", "|SIN TIPO|400.000|||",
                                   "|||400.000||", "||TOTAL DE GASTOS|650.000||", "||TOTAL A RETIRAR|350.000||"}));

    const int sinTipo = fila(g, 1, "SIN TIPO") + 1;  // the heading, then the type line
    ASSERT_EQ(g->TextMatrix(sinTipo, 2), "400.000");
    abrirLinea(f, sinTipo);
    EXPECT_TRUE(f->Frame6->isVisibleTo(f));
    EXPECT_EQ(f->Label3->Caption(), "400.000");
    EXPECT_EQ(f->MSHFlexGrid2->Rows(), 3);
    f->Command9->press();

    f->Command2->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const QStringList lines = Printer::recorder().last().pages[0].lines();
    EXPECT_TRUE(lines.contains("SIN TIPO | 400.000")) << lines.join("/").toStdString();
    EXPECT_TRUE(lines.contains("TOTAL DE GASTOS | 650.000")) << lines.join("/").toStdString();
    EXPECT_TRUE(lines.contains("TOTAL A RETIRAR | 350.000"));
}

// The FOBRIX twins count the FOBRIX payments of no known type (salary entries are never
// FOBRIX); no line is left when there is none.
TEST_F(SinTipo, TheFobrixTwinsAndAMonthWithoutThem)
{
    mes("1");
    Reporte_Gastos_con_Fobrix* f = abrir<Reporte_Gastos_con_Fobrix>(kDesde, kHasta);
    f->Command1->press();
    EXPECT_EQ(filas(f->MSFlexGrid1).mid(6), QStringList({"SIN TIPO|||", "|SIN TIPO|300.000|", "|||300.000"}));
    EXPECT_EQ(f->Text1->Text(), "550.000");
    Informes_Balance_General_1* b = abrir<Informes_Balance_General_1>(kDesde, kHasta);
    b->Command1->press();
    EXPECT_EQ(b->MSFlexGrid1->TextMatrix(b->MSFlexGrid1->Rows() - 2, 3), "550.000");

    Reporte_Gastos* r = abrir<Reporte_Gastos>(kDesde, kHasta);
    r->Command1->press();
    EXPECT_EQ(filas(r->MSFlexGrid1), QStringList({"SIN TIPO|||", "|SIN TIPO|100.000|", "|||100.000"}));
    testsupport::exec("DELETE FROM Movimientos WHERE Cod_Tipo_Gasto = '999'");
    r->Command1->press();
    EXPECT_EQ(r->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(r->Text1->Text(), "0");
}

}  // namespace
}  // namespace reportes
