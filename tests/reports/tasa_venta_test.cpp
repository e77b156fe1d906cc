// A dollar project reads alike in every report that shows the sales part: its sold dollars,
// and those still owed, convert at the one rate of its sale; each collection counts the
// guaraníes it brought, at the rate it was made at. Paid in full it shows nothing to
// collect, whatever those rates; partly collected it shows the dollars still owed at the
// rate of the sale.
#include "ReportsFixture.h"

#include "reports/Informes_Proyectos_Costos.h"
#include "reports/Reporte_Cuentas_a_Cobrar.h"
#include "runtime/Settings.h"

#include <QSettings>
#include <functional>

namespace reportes {
namespace {

const QDate kDesde(2024, 1, 1);
const QDate kHasta(2024, 12, 31);

class TasaVenta : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The receivables and the FOBRIX sales end on the cut-off day: here after the sales.
        QSettings(rt::Settings::file(), QSettings::IniFormat).setValue("reports/Corte", "2024-12-31");
    }
    void TearDown() override
    {
        QSettings(rt::Settings::file(), QSettings::IniFormat).remove("reports/Corte");
        Fixture::TearDown();
    }
    static void dolares(const char* cli, const char* proy, const QDate& d, const char* valor, const char* pago,
                        const char* tasa)
    {
        Mov m;
        m.serie = QString::fromLatin1(pago).isEmpty() || QString::fromLatin1(pago) == "0" ? "VM" : "CC";
        m.codCliente = cli;
        m.cliente = QStringLiteral("CLIENTE ") + cli;
        m.codProyecto = proy;
        m.proyecto = QStringLiteral("PROYECTO ") + proy;
        m.fecha = d;
        m.valor = valor;
        m.valorPago = pago;
        m.moneda = "U$D";
        m.cambio = tasa;
        mov(m);
    }
    // Project 100: 1.000 U$D sold at 7.200, collected in full at 7.500. Project 200: 500 U$D
    // sold at 7.200, 100 collected at 8.200.
    static void ventas()
    {
        cliente(1);
        cliente(2);
        cambio(QDate(2024, 1, 1), "6000");
        dolares("1", "100", QDate(2024, 3, 1), "1000", "0", "7200");
        dolares("1", "100", QDate(2024, 3, 20), "0", "1000", "7500");
        dolares("2", "200", QDate(2024, 4, 1), "500", "0", "7200");
        dolares("2", "200", QDate(2024, 4, 15), "0", "100", "8200");
    }
    // The sales part of a grid: row 1 to the "A COBRAR" line, the first six columns.
    static QStringList ventasDe(rt::FlexGrid* g)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << g->TextMatrix(r, c);
            out << cells.join('|');
            if (g->TextMatrix(r, 3) == "A COBRAR") break;
        }
        return out;
    }
};

TEST_F(TasaVenta, EveryReportOwesAtTheRateOfTheSaleAndCollectsAtTheCollectionsOwn)
{
    ventas();
    const QString pagado = "1|CLIENTE 1|PROYECTO 100|7.200.000|7.500.000|0";
    const QString abierto = "2|CLIENTE 2|PROYECTO 200|3.600.000|820.000|2.880.000";
    const QStringList balance = {"|REPORTE DE VENTAS||||", pagado, abierto, "|||10.800.000|8.320.000|",
                                 "|REPORTE DE GASTOS||A COBRAR|2.880.000|"};
    struct Case {
        const char* screen;
        std::function<reports::ReportScreen*()> calcular;
        QStringList esperado;
    };
    const std::vector<Case> cases = {
        {"RESUMEN GENERAL", [] { return abrir<Informes_Balance_General>(kDesde, kHasta); }, balance},
        {"RESUMEN GENERAL FOBRIX", [] { return abrir<Informes_Balance_General_1>(kDesde, kHasta); }, balance},
        {"COSTO POR PROYECTO", [] { return abrir<Informes_Proyectos_Costos>(kDesde, kHasta); },
         {"|REPORTE DE VENTAS||||", pagado, abierto, "|||10.800.000|8.320.000|", "|||A COBRAR|2.880.000|"}},
        // Only what is still owed: the project paid in full is not listed.
        {"CUENTAS A COBRAR", [] { return abrir<Reporte_Cuentas_a_Cobrar>(kDesde, kHasta); },
         {"|REPORTE DE VENTAS||||", abierto, "|||3.600.000|820.000|", "|||A COBRAR|2.880.000|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        reports::ReportScreen* f = c.calcular();
        f->Command1->press();
        EXPECT_EQ(ventasDe(f->MSFlexGrid1), c.esperado);
        f->Unload();
    }
}

// On one day the receivables and the general balance read the same for a partly collected
// project, also after a further collection at the table rate of its day.
TEST_F(TasaVenta, ReceivablesAndTheGeneralBalanceAgree)
{
    ventas();
    auto comparar = [](const QString& restante) {
        Reporte_Cuentas_a_Cobrar* c = abrir<Reporte_Cuentas_a_Cobrar>(kDesde, kHasta);
        c->Command1->press();
        Informes_Balance_General* b = abrir<Informes_Balance_General>(kDesde, kHasta);
        b->Command1->press();
        const int enCobrar = fila(c->MSFlexGrid1, 2, "PROYECTO 200");
        const int enBalance = fila(b->MSFlexGrid1, 2, "PROYECTO 200");
        ASSERT_GT(enCobrar, 0);
        ASSERT_GT(enBalance, 0);
        for (int col = 3; col <= 5; ++col)
            EXPECT_EQ(c->MSFlexGrid1->TextMatrix(enCobrar, col), b->MSFlexGrid1->TextMatrix(enBalance, col)) << col;
        EXPECT_EQ(b->MSFlexGrid1->TextMatrix(enBalance, 5), restante);
        EXPECT_EQ(c->MSFlexGrid1->TextMatrix(c->MSFlexGrid1->Rows() - 1, 4), restante);
        c->Unload();
        b->Unload();
    };
    {
        SCOPED_TRACE("100 of 500 collected");
        comparar("2.880.000");
    }
    dolares("2", "200", QDate(2024, 5, 2), "0", "50", "0");  // no rate of its own: 6.000 on its day
    {
        SCOPED_TRACE("150 of 500 collected");
        comparar("2.520.000");
    }
}

}  // namespace
}  // namespace reportes
