// RESUMEN POR PROYECTO: the projects with sales, the costs booked to a project and the
// purchase-order items behind an expense document; the printout.
#include "ReportsFixture.h"

#include "reports/Informes_Proyectos_Costos.h"
#include "app/Menu_Principal.h"

namespace reportes {
namespace {


const QDate kDesde(2024, 1, 1);
const QDate kHasta(2024, 12, 31);

Mov venta(const QString& codProyecto, const QString& valor, const QString& pagado, const QDate& fecha)
{
    Mov m;
    m.serie = pagado == "0" ? "VM" : "CC";
    m.codCliente = "1";
    m.cliente = "CLIENTE UNO";
    m.codProyecto = codProyecto;
    m.proyecto = "PROYECTO " + codProyecto;
    m.valor = valor;
    m.valorPago = pagado;
    m.fecha = fecha;
    return m;
}

// A cost of a project: an expense document ("G") or a salary settlement ("RH_L").
Mov costo(const QString& codProyecto, qint64 lanz, const QString& valor, const QString& valorPago, const QDate& fecha)
{
    Mov m;
    m.serie = "G";
    m.codCliente = "0";
    m.cliente = "";
    m.codProyecto = codProyecto;
    m.proyecto = "PROYECTO " + codProyecto;
    m.lanz = lanz;
    m.valor = valor;
    m.valorPago = valorPago;
    m.fecha = fecha;
    return m;
}

void orden(int cod, qint64 lanzGasto)
{
    testsupport::exec("INSERT INTO orden_compra (Cod_Mov_Orden, Lanz_Gasto, Estado) VALUES (?, ?, '1')", {cod, lanzGasto});
}

void item(int codMov, int orden, const QString& producto, const QString& cantidad, const QString& precio,
          const QString& codProyecto)
{
    const Decimal total = *Decimal::fromSql(cantidad) * *Decimal::fromSql(precio);
    testsupport::exec("INSERT INTO orden_compra_itens (Cod_Mov, Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, "
                      "Total, Cod_proyecto, Proyecto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {codMov, orden, QString::number(codMov), producto, cantidad, precio, total.toSql(), codProyecto,
                       "PROYECTO " + codProyecto});
}

class CostoFixture : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        testsupport::truncate({"orden_compra", "orden_compra_itens"});
        cliente(1);
        cambio(QDate(2024, 1, 1), "7000");
        mov(venta("100", "5000000", "0", QDate(2024, 2, 1)));
        mov(venta("100", "0", "2000000", QDate(2024, 3, 1)));
        mov(venta("200", "800000", "0", QDate(2024, 1, 15)));
        mov(venta("300", "900000", "0", QDate(2017, 5, 1)));  // before the first day of the sales figures
        mov(venta("0", "10000", "0", QDate(2024, 4, 1)));     // of no project
        // Costs of project 100.
        Mov m = costo("100", 501, "300000", "0", QDate(2024, 2, 10));
        m.proveedor = "MADERAS SA";
        m.funcionario = "PEDRO";
        m.obs = "ORDEN COMPRA";
        mov(m);
        m = costo("100", 502, "0", "45000", QDate(2024, 2, 11));  // an amount in Valor_Pago only
        m.funcionario = "PEDRO";
        mov(m);
        m = costo("100", 0, "0", "10.5", QDate(2024, 2, 12));  // a dollar settlement: Valor 0
        m.serie = "RH_L";
        m.moneda = "U$D";
        m.funcionario = "JUAN";
        mov(m);
        m = costo("100", 503, "2", "0", QDate(2024, 2, 13));
        m.moneda = "U$D";
        m.cambio = "7300";
        mov(m);
        m = costo("100", 504, "999", "0", QDate(2024, 2, 14));
        m.serie = "C_G";  // a payment, not a cost
        mov(m);
        mov(costo("0", 505, "123", "0", QDate(2024, 2, 15)));  // a cost of no project
        // Order 1 was finalised with document 501; order 2 keeps another document number.
        orden(1, 501);
        item(11, 1, "TABLA", "2", "1500", "100");
        item(12, 1, "CLAVO", "100", "25.5", "100");
        item(13, 1, "PINTURA", "1", "9000", "200");  // another project's item
        orden(2, 9999);
        item(21, 2, "VIDRIO", "1", "5000", "100");
        orden(3, 0);  // an order not finalised: no document leads to it
        item(31, 3, "PUERTA", "1", "7000", "100");
    }
    static Informes_Proyectos_Costos* buscar()
    {
        Informes_Proyectos_Costos* f = abrir<Informes_Proyectos_Costos>(kDesde, kHasta);
        f->Command1->press();
        return f;
    }
    static void abrirProyecto(Informes_Proyectos_Costos* f, int row)
    {
        f->MSFlexGrid1->clickCell(row, 1);
        f->Timer1->fireIfArmed();
    }
    static void abrirDocumento(Informes_Proyectos_Costos* f, int row)
    {
        f->MSHFlexGrid2->clickCell(row, 0);
        f->Timer2->fireIfArmed();
    }
};

TEST_F(CostoFixture, ProjectsWithSalesFromTheFirstDayOfTheSalesFigures)
{
    Informes_Proyectos_Costos* f = buscar();
    EXPECT_EQ(filas(f->MSFlexGrid1),
              QStringList({"|REPORTE DE VENTAS|||||", "1|CLIENTE UNO|PROYECTO 200|800.000|0|800.000|200",
                           "1|CLIENTE UNO|PROYECTO 100|5.000.000|2.000.000|3.000.000|100",
                           "||SIN PROYECTO|10.000|0|10.000|", "|||5.810.000|2.000.000||", "|||A COBRAR|3.810.000||"}));
    EXPECT_EQ(f->Command1->Caption(), "BUSCAR");
    EXPECT_EQ(f->MSFlexGrid1->Cols(), 7);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 5), "RESTANTE");
}

TEST_F(CostoFixture, TheCostsOfAProject)
{
    Informes_Proyectos_Costos* f = buscar();
    const int row = fila(f->MSFlexGrid1, 6, "100");
    abrirProyecto(f, row);
    ASSERT_TRUE(f->Frame6->isVisibleTo(f));
    EXPECT_EQ(f->Frame6->Top(), 1440);
    EXPECT_EQ(f->Frame6->Left(), 240);
    EXPECT_EQ(f->Label10->Caption(), "100");
    EXPECT_FALSE(f->Label10->isVisibleTo(f));
    EXPECT_EQ(f->Label8->Caption(), "CLIENTE UNO");
    EXPECT_EQ(f->Label11->Caption(), "PROYECTO 100");
    rt::FlexGrid* g = f->MSHFlexGrid2;
    // By Fecha: the documents 501, 502, the settlement and 503; payments and other projects' costs stay out.
    ASSERT_EQ(g->Rows(), 5);
    QStringList vistas;
    for (int r = 1; r < g->Rows(); ++r)
        vistas << g->TextMatrix(r, 0) + "|" + g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 2) + "|" + g->TextMatrix(r, 3);
    EXPECT_EQ(vistas, QStringList({"501|10/02/2024|MADERAS SA|300.000", "502|11/02/2024|PEDRO|45.000",
                                   "0|12/02/2024|JUAN|73.500", "503|13/02/2024||14.600"}));
    // One fallback in both currencies: the dollar settlement's Valor 0 gives way to Valor_Pago.
    EXPECT_EQ(f->Label3->Caption(), "433.100");
    EXPECT_EQ(g->TextMatrix(0, 2), "DESTINATARIO");
    EXPECT_EQ(g->TextMatrix(0, 8), "OBSERVACION");
    EXPECT_EQ(g->ColWidth(8), 5750);
    EXPECT_EQ(g->TextMatrix(1, 8), "ORDEN COMPRA");
}

TEST_F(CostoFixture, LinesOfNoProjectOpenNothing)
{
    Informes_Proyectos_Costos* f = buscar();
    for (int row : {1, 4, 5, 6}) {
        abrirProyecto(f, row);
        EXPECT_FALSE(f->Frame6->isVisibleTo(f)) << row;
    }
    // A project without costs opens nothing either.
    abrirProyecto(f, fila(f->MSFlexGrid1, 6, "200"));
    EXPECT_FALSE(f->Frame6->isVisibleTo(f));
    EXPECT_EQ(f->Label8->Caption(), "");
}

TEST_F(CostoFixture, TheOrderItemsOfTheProjectBehindADocument)
{
    Informes_Proyectos_Costos* f = buscar();
    abrirProyecto(f, fila(f->MSFlexGrid1, 6, "100"));
    abrirDocumento(f, 1);  // document 501, order 1
    ASSERT_TRUE(f->Frame7->isVisibleTo(f));
    EXPECT_EQ(f->Frame7->Top(), 480);
    EXPECT_EQ(f->Frame7->Left(), 960);
    rt::FlexGrid* g = f->MSHFlexGrid1;
    EXPECT_EQ(filas(g), QStringList({"12|12|CLAVO|100.00|26|2.550|PROYECTO 100", "11|11|TABLA|2.00|1.500|3.000|PROYECTO 100"}));
    EXPECT_EQ(g->TextMatrix(0, 0), "COD VALE");
    EXPECT_EQ(g->ColWidth(0), 0);
    EXPECT_EQ(g->TextMatrix(0, 4), "PRECIO");
    // The sum shows in the frame, beside its own caption; the criteria strip keeps "DESDE".
    EXPECT_EQ(f->Label6->Caption(), "5.550");
    EXPECT_TRUE(f->Label6->isVisibleTo(f->Frame7));
    EXPECT_EQ(f->Label7->Caption(), "TOTAL");
    EXPECT_EQ(f->Label1->Caption(), "DESDE");

    // Documents that lead to no order close the items instead of leaving the former ones:
    // 502 (no order keeps it), the settlement (number 0, like an unfinished order).
    for (int row : {2, 3}) {
        abrirDocumento(f, 1);
        ASSERT_TRUE(f->Frame7->isVisibleTo(f));
        abrirDocumento(f, row);
        EXPECT_FALSE(f->Frame7->isVisibleTo(f)) << row;
        EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 2), "") << row;
        EXPECT_EQ(f->Label6->Caption(), "") << row;
    }
    // The header row of the cost list arms nothing.
    f->MSHFlexGrid2->clickCell(0, 0);
    EXPECT_EQ(f->Timer2->Interval(), 0);
}

TEST_F(CostoFixture, TheItemsGoWithTheCostsTheyBelongTo)
{
    Informes_Proyectos_Costos* f = buscar();
    abrirProyecto(f, fila(f->MSFlexGrid1, 6, "100"));
    abrirDocumento(f, 1);
    ASSERT_TRUE(f->Frame7->isVisibleTo(f));
    f->Command5->press();
    EXPECT_FALSE(f->Frame7->isVisibleTo(f));
    EXPECT_TRUE(f->Frame6->isVisibleTo(f));
    abrirDocumento(f, 1);
    f->Command9->press();
    EXPECT_FALSE(f->Frame6->isVisibleTo(f));
    // Opened again, the costs come without the former items.
    abrirProyecto(f, fila(f->MSFlexGrid1, 6, "100"));
    EXPECT_TRUE(f->Frame6->isVisibleTo(f));
    EXPECT_FALSE(f->Frame7->isVisibleTo(f));
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 2), "");
}

TEST_F(CostoFixture, PrintsTheGridWithoutTheProjectCode)
{
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    rt::Printer::recorder().clear();
    Informes_Proyectos_Costos* f = buscar();
    f->Command2->press();
    ASSERT_EQ(rt::Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = rt::Printer::recorder().last();
    EXPECT_NE(doc.find("COSTO POR PROYECTO"), nullptr);
    EXPECT_EQ(doc.find("PROYECTO 100")->column, 95);
    EXPECT_EQ(doc.find("3.000.000")->column, 175);
    // The sales period used starts on its fixed first day.
    EXPECT_NE(doc.find("10/01/2018"), nullptr);
    EXPECT_NE(doc.find("31/12/2024"), nullptr);
    const QStringList lines = doc.pages[0].lines();
    EXPECT_TRUE(lines.contains("1 | CLIENTE UNO | PROYECTO 100 | 5.000.000 | 2.000.000 | 3.000.000")) << lines.join("\n").toStdString();
    rt::Printer::recorder().clear();
}

TEST_F(CostoFixture, OpenedFromTheMenuWithTheScopeTodosOnly)
{
    Menu_Principal::get()->Informe_Proyectos_Costo->trigger();
    ASSERT_TRUE(Informes_Proyectos_Costos::isLoaded());
    EXPECT_EQ(Informes_Proyectos_Costos::peek()->windowTitle(), "MARVO - INFORMES COSTO POR PROYECTOS");
    testsupport::resetProgram();
    Comandos_Consultas::Abrir_MYCONEX();
    sesion(false);
    Boxes::expect("NO TIENES PERMISO");
    Informes_Proyectos_Costos::Mostrar();
    EXPECT_FALSE(Informes_Proyectos_Costos::isLoaded());
}

}  // namespace
}  // namespace reportes
