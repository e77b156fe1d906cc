// CALCULAR of the general balance: the sales part per project with its conversions, the
// expense part per cost centre and type, the closing totals, and the FOBRIX twin.
#include "ReportsFixture.h"

namespace reportes {
namespace {

using Balance = Fixture;

const QDate kDesde(2024, 1, 1);
const QDate kHasta(2024, 12, 31);

QStringList ventas(rt::FlexGrid* g, int aCobrar)
{
    QStringList out;
    for (int r = 1; r <= aCobrar; ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) cells << g->TextMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

QStringList gastos(rt::FlexGrid* g, int aCobrar)
{
    QStringList out;
    for (int r = aCobrar + 1; r < g->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) cells << g->TextMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

TEST_F(Balance, NoSalesAndNoExpenseTypes)
{
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    rt::FlexGrid* g = f->MSFlexGrid1;
    EXPECT_TRUE(g->isVisibleTo(f));
    EXPECT_EQ(g->TextMatrix(0, 0), "COD");
    EXPECT_EQ(g->TextMatrix(0, 5), "RESTANTE");
    EXPECT_EQ(g->ColWidth(1), 4000);
    EXPECT_EQ(filas(g), QStringList({"|REPORTE DE VENTAS||||", "|||0|0|", "|REPORTE DE GASTOS||A COBRAR|0|",
                                     "|||0||", "||TOTAL DE GASTOS|0||", "||TOTAL A RETIRAR|0||"}));
    EXPECT_EQ(f->Label10->Caption(), "3");
    g->setRow(1);
    g->setCol(1);
    EXPECT_TRUE(g->CellFontBold());
    g->setRow(3);
    EXPECT_TRUE(g->CellFontBold());
}

// Dollar projects converted at the one rate of their sale, collections included: the sale
// instalment's stored rate (also for a collection without a rate of its own), a sale dated
// before every rate (the first rate), and fractional dollars where RESTANTE and A COBRAR
// part ways.
TEST_F(Balance, SalesPerProjectWithTheirRates)
{
    for (int c : {1, 2, 3, 4, 25}) cliente(c);
    cambio(QDate(2024, 2, 1), "7300");
    cambio(QDate(2024, 1, 1), "7000");
    cambio(QDate(2024, 2, 1), "7350");  // recorded later the same day: this one counts
    cambio(QDate(2024, 1, 20), "0");     // no rate
    auto venta = [](const char* cli, const char* proy, const QDate& d, const char* valor, const char* pago,
                    const char* moneda, const char* tasa, const char* serie) {
        Mov m;
        m.codCliente = cli;
        m.cliente = QStringLiteral("CLIENTE ") + cli;
        m.codProyecto = proy;
        m.proyecto = QStringLiteral("PROYECTO ") + proy;
        m.fecha = d;
        m.valor = valor;
        m.valorPago = pago;
        m.moneda = moneda;
        m.cambio = tasa;
        m.serie = serie;
        mov(m);
    };
    venta("1", "100", QDate(2024, 3, 1), "100", "0", "U$D", "7500", "VM");       // 750.000
    venta("1", "100", QDate(2024, 2, 15), "0", "40", "U$D", "0", "CC");          // 40 x 7.350, its day's; owes 60 x 7.500
    venta("2", "200", QDate(2023, 6, 1), "10.50", "0", "U$D", "0", "VM");        // before every rate: 7.000
    venta("3", "300", QDate(2024, 3, 10), "1000000", "0", "G$", "0", "VM");
    venta("3", "300", QDate(2024, 3, 11), "0", "250000.50", "G$", "0", "CC");
    venta("4", "400", QDate(2024, 4, 1), "0.10", "0", "U$D", "1006", "VM");      // 100,6
    venta("4", "400", QDate(2024, 4, 2), "0", "0.05", "U$D", "1008", "CC");      // 50,4 at its own 1.008; 0,05 owed: 50,3
    // Never counted: the excluded customer, document 0, unconfirmed, another series, a
    // customer not registered, before the first sales day, after HASTA.
    venta("25", "500", QDate(2024, 3, 1), "999", "0", "G$", "0", "VM");
    {
        Mov m;
        m.lanz = 0;
        m.valor = "999";
        mov(m);
        m.lanz = 5;
        m.confirmado = "0";
        mov(m);
        m.confirmado = "1";
        m.serie = "G";
        mov(m);
        m.serie = "VM";
        m.codCliente = "9";
        mov(m);
        m.codCliente = "1";
        m.fecha = QDate(2018, 1, 9);
        mov(m);
        m.fecha = QDate(2025, 1, 1);
        mov(m);
    }
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    const int aCobrar = f->Label10->Caption().toInt();
    EXPECT_EQ(ventas(f->MSFlexGrid1, aCobrar),
              QStringList({"|REPORTE DE VENTAS||||", "2|CLIENTE 2|PROYECTO 200|73.500|0|73.500",
                           "1|CLIENTE 1|PROYECTO 100|750.000|294.000|450.000",
                           "3|CLIENTE 3|PROYECTO 300|1.000.000|250.001|749.999", "4|CLIENTE 4|PROYECTO 400|101|50|50",
                           "|||1.823.601|544.051|", "|REPORTE DE GASTOS||A COBRAR|1.273.549|"}));
    EXPECT_EQ(aCobrar, 7);
    // TOTAL A RETIRAR is the collected total (each collection in whole guaraníes) without expenses.
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(f->MSFlexGrid1->Rows() - 1, 3), "544.051");

    // DESDE takes no part on the general screen; the FOBRIX twin sells from DESDE to the cut-off day.
    f->MaskEdBox1->setText("01/06/2024");
    f->Command1->press();
    EXPECT_EQ(f->Label10->Caption(), "7");
    Informes_Balance_General_1* g = abrir<Informes_Balance_General_1>(QDate(2017, 1, 1), kHasta);
    g->Command1->press();
    EXPECT_EQ(fila(g->MSFlexGrid1, 2, "PROYECTO 100"), -1);
}

TEST_F(Balance, NoRateAtAllRefusesTheRun)
{
    cliente(1);
    Mov m;
    m.moneda = "U$D";
    m.valor = "10";
    mov(m);
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    Boxes::expect("NO HAY COTIZACION REGISTRADA");
    f->Command1->press();
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 0), "COD");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(1, 1), "");
    EXPECT_TRUE(f->MSFlexGrid1->isVisibleTo(f));
    EXPECT_FALSE(f->Command2->isEnabled());
    // A stored rate needs no table.
    testsupport::exec("UPDATE Movimientos SET Cambio = 7000");
    f->Command1->press();
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(2, 3), "70.000");
    EXPECT_TRUE(f->Command2->isEnabled());
    // A failed calculation withdraws the last one: nothing is left to print.
    testsupport::exec("UPDATE Movimientos SET Cambio = 0");
    Boxes::expect("NO HAY COTIZACION REGISTRADA");
    f->Command1->press();
    EXPECT_FALSE(f->Command2->isEnabled());
    EXPECT_FALSE(f->lastCriteria().has_value());
}

// Centres of 100 and 50: TOTAL DE GASTOS 150. A centre without movements leaves nothing, a
// centre whose amounts net to 0 keeps its lines and its subtotal.
TEST_F(Balance, ExpensePartPerCentreAndClosingTotals)
{
    cliente(1);
    Mov v;
    v.valor = "1000";
    v.valorPago = "400";
    v.serie = "CC";
    mov(v);
    tipo(11, "LUZ", 1, "ADMINISTRACION");
    tipo(12, "AGUA", 1, "ADMINISTRACION");
    tipo(31, "FLETES", 3, "COMPRAS");
    tipo(41, "DEVOLUCION", 4, "OTROS");
    tipo(42, "MULTA", 4, "OTROS");
    tipo(21, "VIATICOS", 2, "VENTAS");
    mov(pago("11", "100"));
    Mov p = pago("21", "30");
    p.serie = "PC";
    p.confirmado = "0";  // payments count whether confirmed or not
    mov(p);
    p = pago("21", "20");
    p.serie = "RH_L";
    mov(p);
    mov(pago("41", "25"));
    mov(pago("42", "-25"));
    // Not counted: before the cut-off day, after HASTA, FOBRIX, another series.
    mov(pago("12", "7", QDate(2017, 12, 29)));
    mov(pago("12", "7", QDate(2025, 1, 2)));
    p = pago("12", "7");
    p.fobrix = "1";
    mov(p);
    p = pago("12", "7");
    p.serie = "G";
    mov(p);
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    const int aCobrar = f->Label10->Caption().toInt();
    EXPECT_EQ(gastos(f->MSFlexGrid1, aCobrar),
              QStringList({"|ADMINISTRACION||||", "|LUZ|100|||", "|||100||", "|OTROS||||", "|DEVOLUCION|25|||",
                           "|MULTA|-25|||", "|||0||", "|VENTAS||||", "|VIATICOS|50|||", "|||50||",
                           "||TOTAL DE GASTOS|150||", "||TOTAL A RETIRAR|250||"}));
}

TEST_F(Balance, TheLastCentreKeepsItsHeadingAndTheBranchNarrowsTheExpenses)
{
    tipo(11, "LUZ", 1, "ADMINISTRACION");
    tipo(21, "VIATICOS", 2, "VENTAS");
    Mov p = pago("11", "100");
    p.sucursal = "CENTRO";
    mov(p);
    mov(pago("11", "60"));
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    int aCobrar = f->Label10->Caption().toInt();
    EXPECT_EQ(gastos(f->MSFlexGrid1, aCobrar),
              QStringList({"|ADMINISTRACION||||", "|LUZ|160|||", "|||160||", "|VENTAS||||", "|||0||",
                           "||TOTAL DE GASTOS|160||", "||TOTAL A RETIRAR|-160||"}));
    sucursal(f, "CENTRO");
    f->Command1->press();
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(aCobrar + 2, 2), "100");
}

TEST_F(Balance, EmptyExpenseTypesLeaveOneSubtotalOfZero)
{
    cliente(1);
    Mov v;
    v.serie = "CC";
    v.valorPago = "1234.40";
    mov(v);
    mov(pago("11", "500"));  // a type that is not registered: it counts under SIN TIPO
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    EXPECT_EQ(gastos(f->MSFlexGrid1, f->Label10->Caption().toInt()),
              QStringList({"|||0||", "|SIN TIPO||||", "|SIN TIPO|500|||", "|||500||", "||TOTAL DE GASTOS|500||",
                           "||TOTAL A RETIRAR|734||"}));
}

// The FOBRIX flag splits the payments; salary settlements and purchase cash movements are
// never FOBRIX; dollar payments convert at their own or the table rate.
TEST_F(Balance, FobrixSplit)
{
    cambio(QDate(2024, 1, 1), "7000");
    tipo(11, "LUZ", 1, "ADMINISTRACION");
    auto p = [](const char* serie, const char* fobrix, const char* monto, const char* moneda = "G$",
                const char* tasa = "0") {
        Mov m = pago("11", monto);
        m.serie = serie;
        m.fobrix = fobrix;
        m.moneda = moneda;
        m.cambio = tasa;
        mov(m);
    };
    p("C_G", "0", "1");
    p("C_G", "1", "10");
    p("PC", "1", "100");
    p("PC", "0", "1000");
    p("RH_L", "1", "10000");
    p("C_C_C", "1", "100000");
    p("C_G", "1", "2", "U$D");           // 14.000
    p("C_G", "0", "3", "U$D", "7100");   // 21.300
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    f->Command1->press();
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(5, 2), "132.301");
    Informes_Balance_General_1* g = abrir<Informes_Balance_General_1>(kDesde, kHasta);
    g->Command1->press();
    EXPECT_EQ(g->MSFlexGrid1->TextMatrix(5, 2), "14.110");
    EXPECT_EQ(g->MSFlexGrid1->TextMatrix(g->MSFlexGrid1->Rows() - 2, 3), "14.110");
    // The FOBRIX expense period starts at DESDE.
    g->MaskEdBox1->setText("10/03/2024");
    g->Command1->press();
    EXPECT_EQ(g->MSFlexGrid1->TextMatrix(g->MSFlexGrid1->Rows() - 2, 3), "0");
}

TEST_F(Balance, ADatabaseFailureIsReportedAndTheGridComesBack)
{
    Informes_Balance_General* f = abrir<Informes_Balance_General>(kDesde, kHasta);
    testsupport::exec("RENAME TABLE Tipo_Gasto TO Tipo_Gasto_x");
    Boxes::expect("");
    f->Command1->press();
    testsupport::exec("RENAME TABLE Tipo_Gasto_x TO Tipo_Gasto");
    ASSERT_FALSE(Boxes::seen().isEmpty());
    EXPECT_TRUE(Boxes::seen().last().text.startsWith("ERROR EN LA CONSULTA"));
    EXPECT_TRUE(f->MSFlexGrid1->isVisibleTo(f));
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 2);
    EXPECT_FALSE(f->Command2->isEnabled());
    f->Command1->press();
    EXPECT_EQ(f->Label10->Caption(), "3");
}

}  // namespace
}  // namespace reportes
