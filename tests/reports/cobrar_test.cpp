// CUENTAS A COBRAR: the open projects from DESDE to the cut-off day, per customer; clicks
// open nothing; the printout names the period used; the right of the financial reports.
#include "ReportsFixture.h"

#include "reports/Reporte_Cuentas_a_Cobrar.h"
#include "runtime/Settings.h"
#include "app/Menu_Principal.h"

#include <QSettings>
#include <vector>

namespace reportes {
namespace {

class Cobrar : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        testsupport::truncate({"Usuario_Permisos"});
        rt::Printer::useRecorder(true);
        rt::Printer::cancelDialogs(false);
        rt::Printer::recorder().clear();
    }
    void TearDown() override
    {
        QSettings(rt::Settings::file(), QSettings::IniFormat).remove("reports/Corte");
        rt::Printer::recorder().clear();
        Fixture::TearDown();
    }
    static Reporte_Cuentas_a_Cobrar* calcular(const QDate& desde, const QDate& hasta = QDate(2024, 12, 31))
    {
        Reporte_Cuentas_a_Cobrar* f = abrir<Reporte_Cuentas_a_Cobrar>(desde, hasta);
        f->Command1->press();
        return f;
    }
};

Mov venta(const QString& codCliente, const QString& codProyecto, const QString& valor, const QString& pagado,
          const QDate& fecha = QDate(2017, 6, 1))
{
    Mov m;
    m.serie = pagado.isEmpty() ? "VM" : "CC";
    m.codCliente = codCliente;
    m.cliente = "CLIENTE " + codCliente;
    m.codProyecto = codProyecto;
    m.proyecto = "PROYECTO " + codProyecto;
    m.valor = valor;
    m.valorPago = pagado.isEmpty() ? "0" : pagado;
    m.fecha = fecha;
    return m;
}

// Customers 2, 10 and 25; open, closed and overpaid projects; rows that never count.
void cartera()
{
    for (int c : {2, 10, 25}) cliente(c);
    mov(venta("10", "100", "1000", ""));
    mov(venta("10", "100", "0", "400"));
    mov(venta("10", "101", "500", ""));  // fully collected
    mov(venta("10", "101", "0", "500"));
    mov(venta("10", "102", "100", ""));  // overpaid
    mov(venta("10", "102", "0", "150"));
    mov(venta("2", "200", "700", ""));
    mov(venta("2", "200", "300", "", QDate(2017, 12, 31)));  // after the cut-off day
    mov(venta("2", "200", "50", "", QDate(2017, 12, 30)));   // the cut-off day counts
    mov(venta("25", "250", "900", ""));                      // the excluded customer
    Mov m = venta("2", "201", "800", "");
    m.lanz = 0;  // no document
    mov(m);
    m = venta("2", "202", "800", "");
    m.confirmado = "0";
    mov(m);
    m = venta("2", "203", "800", "");
    m.serie = "G";
    mov(m);
    mov(venta("77", "770", "800", ""));  // no such customer
    mov(venta("2", "204", "800", "", QDate(2016, 12, 31)));  // before DESDE
}

TEST_F(Cobrar, OpenProjectsPerCustomerUpToTheCutOffDay)
{
    cartera();
    Reporte_Cuentas_a_Cobrar* f = calcular(QDate(2017, 1, 1));
    EXPECT_EQ(filas(f->MSFlexGrid1),
              QStringList({"|REPORTE DE VENTAS||||", "2|CLIENTE 2|PROYECTO 200|750|0|750",
                           "10|CLIENTE 10|PROYECTO 100|1.000|400|600", "|||1.750|400|", "|||A COBRAR|1.350|"}));
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 0), "COD");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 5), "RESTANTE");
    EXPECT_EQ(f->MSFlexGrid1->ColWidth(1), 4000);
    f->MSFlexGrid1->setRow(1);
    f->MSFlexGrid1->setCol(1);
    EXPECT_TRUE(f->MSFlexGrid1->CellFontBold());
    EXPECT_TRUE(f->MSFlexGrid1->isVisible());
    // The branch plays no part; HASTA neither.
    sucursal(f, "CENTRO");
    fecha(f->MaskEdBox2, "01/01/2030");
    const QStringList antes = filas(f->MSFlexGrid1);
    f->Command1->press();
    EXPECT_EQ(filas(f->MSFlexGrid1), antes);
}

TEST_F(Cobrar, ADesdeAfterTheCutOffDayFindsNothing)
{
    cartera();
    Reporte_Cuentas_a_Cobrar* f = calcular(QDate(2017, 12, 31));
    EXPECT_EQ(filas(f->MSFlexGrid1), QStringList({"|REPORTE DE VENTAS||||", "|||0|0|", "|||A COBRAR|0|"}));
}

TEST_F(Cobrar, TheCutOffDayIsASetting)
{
    cartera();
    QSettings(rt::Settings::file(), QSettings::IniFormat).setValue("reports/Corte", "2017-12-31");
    Reporte_Cuentas_a_Cobrar* f = calcular(QDate(2017, 1, 1));
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(2, 3), "1.050");
}

// A dollar line converts what was sold, and what is still owed, at the rate of the project's
// sale (here its instalment's own rate); a collection counts the guaraníes it brought, at its
// own rate, or the table rate of its day when it stores none.
TEST_F(Cobrar, DollarProjectsOweAtTheRateOfTheSaleAndCollectAtTheirOwn)
{
    cliente(3);
    cambio(QDate(2017, 1, 1), "5600");
    Mov m = venta("3", "300", "100.50", "");
    m.moneda = "U$D";
    m.cambio = "5700";
    mov(m);  // 572.850
    m = venta("3", "300", "0", "20.25");
    m.moneda = "U$D";
    mov(m);  // 113.400 at the table rate of its day; 80,25 owed at the sale's 5.700
    m = venta("3", "301", "1000", "");
    mov(m);  // guaraníes in the same customer
    Reporte_Cuentas_a_Cobrar* f = calcular(QDate(2017, 1, 1));
    EXPECT_EQ(filas(f->MSFlexGrid1),
              QStringList({"|REPORTE DE VENTAS||||", "3|CLIENTE 3|PROYECTO 300|572.850|113.400|457.425",
                           "3|CLIENTE 3|PROYECTO 301|1.000|0|1.000", "|||573.850|113.400|", "|||A COBRAR|458.425|"}));
}

// What is still owed is decided on the stored sums, and RESTANTE is that, at the rate of the
// sale: collections made at another rate neither hide an open project nor list a paid one.
// COBRADOS is what each collection brought, at its own rate.
TEST_F(Cobrar, StillOwedInTheCurrencyOfTheProjectAtTheRateOfItsSale)
{
    struct Linea {
        const char* valor;
        const char* pagado;  // empty: a sale instalment
        const char* cambio;
        QDate fecha;
    };
    struct Case {
        const char* name;
        std::vector<Linea> lineas;
        QStringList esperado;
    };
    const QDate d(2017, 6, 1);
    const QStringList vacio = {"|REPORTE DE VENTAS||||", "|||0|0|", "|||A COBRAR|0|"};
    const std::vector<Case> cases = {
        {"paid in full at a lower rate", {{"500", "", "7800", d}, {"0", "500", "7000", d}}, vacio},
        {"50 dollars owed, collected at a higher rate",
         {{"500", "", "7000", d}, {"0", "450", "7800", d}},
         {"|REPORTE DE VENTAS||||", "4|CLIENTE 4|PROYECTO 400|3.500.000|3.510.000|350.000", "|||3.500.000|3.510.000|",
          "|||A COBRAR|350.000|"}},
        {"each rate from the table of its own day",
         {{"500", "", "0", d}, {"0", "200", "0", QDate(2017, 9, 15)}},
         {"|REPORTE DE VENTAS||||", "4|CLIENTE 4|PROYECTO 400|3.000.000|1.300.000|1.800.000", "|||3.000.000|1.300.000|",
          "|||A COBRAR|1.800.000|"}},
        {"the first instalment's rate",
         {{"300", "", "7000", d}, {"200", "", "8000", QDate(2017, 7, 1)}, {"0", "100", "9000", d}},
         {"|REPORTE DE VENTAS||||", "4|CLIENTE 4|PROYECTO 400|3.500.000|900.000|2.800.000", "|||3.500.000|900.000|",
          "|||A COBRAR|2.800.000|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::truncate({"Movimientos", "Clientes", "Cambio"});
        cliente(4);
        cambio(QDate(2017, 1, 1), "5600");
        cambio(QDate(2017, 6, 1), "6000");
        cambio(QDate(2017, 9, 1), "6500");
        for (const Linea& l : c.lineas) {
            Mov m = venta("4", "400", l.valor, l.pagado, l.fecha);
            m.moneda = "U$D";
            m.cambio = l.cambio;
            mov(m);
        }
        Reporte_Cuentas_a_Cobrar* f = calcular(QDate(2017, 1, 1));
        EXPECT_EQ(filas(f->MSFlexGrid1), c.esperado);
    }
}

TEST_F(Cobrar, ClicksOpenNothingAndOnlyMoveTheCurrentCell)
{
    cartera();
    Reporte_Cuentas_a_Cobrar* f = calcular(QDate(2017, 1, 1));
    struct Case {
        int clicked;
        int endsOn;
    };
    // Project lines stay; the totals lines go up to the last project line; row 1 stays.
    for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{5, 3}, Case{1, 1}}) {
        f->MSFlexGrid1->clickCell(c.clicked, 3);
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        EXPECT_EQ(f->MSFlexGrid1->Row(), c.endsOn) << c.clicked;
        EXPECT_EQ(f->MSFlexGrid1->Col(), 0) << c.clicked;
        EXPECT_FALSE(f->Frame6->isVisibleTo(f));
        EXPECT_FALSE(f->Frame7->isVisibleTo(f));
    }
    EXPECT_EQ(f->Label8->Caption(), "");
    f->MSFlexGrid3->clickCell(1, 1);
    EXPECT_EQ(f->Timer2->Interval(), 0);
}

TEST_F(Cobrar, PrintsTheGridUnderThePeriodUsed)
{
    cartera();
    QSettings(rt::Settings::file(), QSettings::IniFormat).setValue("program/Web_Empresa", "www.marvo.com.py");
    Reporte_Cuentas_a_Cobrar* f = abrir<Reporte_Cuentas_a_Cobrar>(QDate(2017, 1, 1), QDate(2024, 12, 31));
    // IMPRIMIR waits for a calculation.
    EXPECT_FALSE(f->Command2->isEnabled());
    f->Command1->press();
    f->Command2->press();
    ASSERT_EQ(rt::Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = rt::Printer::recorder().last();
    EXPECT_NE(doc.find("CUENTAS A COBRAR"), nullptr);
    EXPECT_EQ(doc.find("BALANCE GENERAL"), nullptr);
    EXPECT_NE(doc.find("01/01/2017"), nullptr);
    // The receivables end on the cut-off day: that is what the header says.
    EXPECT_NE(doc.find("30/12/2017"), nullptr);
    EXPECT_EQ(doc.find("31/12/2024"), nullptr);
    EXPECT_NE(doc.find("PROYECTO 200"), nullptr);
    EXPECT_EQ(doc.find("PROYECTO 200")->column, 90);
    EXPECT_EQ(doc.find("CLIENTE 2")->column, 35);
    EXPECT_EQ(doc.find("1.350")->column, 155);
    QSettings(rt::Settings::file(), QSettings::IniFormat).remove("program/Web_Empresa");
}

TEST_F(Cobrar, OpenedWithTheRightOfTheFinancialReports)
{
    Menu_Principal* m = Menu_Principal::get();
    m->Menu_reportes_Cuentas_a_Cobrar->trigger();
    ASSERT_TRUE(Reporte_Cuentas_a_Cobrar::isLoaded());
    Reporte_Cuentas_a_Cobrar* f = Reporte_Cuentas_a_Cobrar::peek();
    EXPECT_EQ(f->windowTitle(), "MARVO - REPORTE DE CUENTAS A COBRAR");
    EXPECT_FALSE(f->Frame4->isEnabled());
    EXPECT_TRUE(f->Option2->Value());
    EXPECT_EQ(f->focusWidget(), f->Command3);
    EXPECT_EQ(f->Frame1->Top(), 0);
    testsupport::resetProgram();
    Comandos_Consultas::Abrir_MYCONEX();

    // A user of one branch opens it with the right that shows FINANCIERO (26); the code of
    // the financial reports (19) changes nothing, held or not.
    struct Caso {
        const char* nombre;
        std::vector<int> codigos;
        bool abre;
    };
    const Caso casos[] = {
        {"no code", {}, false},
        {"19 alone", {19}, false},
        {"26 without 19", {26}, true},
        {"26 and 19", {26, 19}, true},
        {"16 and 27 without 26", {16, 27}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        Comandos_Consultas::Abrir_MYCONEX();
        testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = 10");
        for (int code : c.codigos)
            testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (10, ?)", {code});
        sesion(false);
        if (!c.abre) Boxes::expect("NO TIENES PERMISO");
        Reporte_Cuentas_a_Cobrar::Mostrar();
        EXPECT_EQ(Reporte_Cuentas_a_Cobrar::isLoaded(), c.abre);
    }
    testsupport::exec("DELETE FROM Usuario_Permisos WHERE Cod_Usuario = 10");
}

}  // namespace
}  // namespace reportes
