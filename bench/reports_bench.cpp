// The general balance on a ledger of 1,000,000 rows over two years (200 expense types in
// 20 cost centres, 2,000 projects, 730 daily rates): CALCULAR from the click to the shown
// grid, and IMPRIMIR of the calculated grid to the recording printer, each beside the bare
// queries the calculation runs (executed and every value read), and the ratio.
#include "BenchData.h"
#include "ReportsLedger.h"

#include "reports/Informes_Balance_General.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

namespace {

using reportsbench::prepareLedger;

// What CALCULAR reads, bare: the rates, the grouped sales, the expense types, the grouped
// payments.
QList<benchdata::Query> bareQueries()
{
    const QDate hasta(2024, 12, 31);
    return {
        {QStringLiteral("SELECT Fecha, USD_GS FROM Cambio WHERE Fecha IS NOT NULL AND USD_GS > 0 ORDER BY Fecha, Cod_Cambio"),
         {}},
        {QStringLiteral("SELECT Cod_proyecto, SUM(Valor), SUM(Valor_Pago), MIN(Fecha), MIN(Cod_Movimientos) "
                        "FROM Movimientos m WHERE Serie IN ('VM', 'CC') AND Fecha >= ? AND Fecha <= ? "
                        "AND Confirmado_Pendiente = '1' AND Cod_Cliente <> '25' AND Lanz <> 0 "
                        "AND EXISTS (SELECT 1 FROM Clientes c WHERE c.Cod_Cliente = m.Cod_Cliente) GROUP BY Cod_proyecto"),
         {QDate(2018, 1, 10), hasta}},
        {QStringLiteral("SELECT Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo FROM Tipo_Gasto "
                        "ORDER BY Central_Costo, Descripcion"),
         {}},
        {QStringLiteral("SELECT Cod_Tipo_Gasto, SUM(Valor_Pago) FROM Movimientos WHERE Serie IN ('C_G', 'PC', 'RH_L', "
                        "'C_C_C') AND Fecha_Cobro >= ? AND Fecha_Cobro <= ? AND (Fobrix = '0' OR Serie IN ('RH_L', "
                        "'C_C_C')) GROUP BY Cod_Tipo_Gasto"),
         {QDate(2017, 12, 30), hasta}},
    };
}

int bareRows(const QList<benchdata::Query>& qs)
{
    int total = 0;
    for (const benchdata::Query& q : qs) {
        int rows = 0;
        benchdata::bareQuery(q, rows);
        total += rows;
    }
    return total;
}

Informes_Balance_General* screen()
{
    Informes_Balance_General* f = Informes_Balance_General::get();
    f->MaskEdBox1->setText(QStringLiteral("01/01/2023"));
    f->MaskEdBox2->setText(QStringLiteral("31/12/2024"));
    f->MaskEdBox2->setEnabled(true);
    f->Command1->setEnabled(true);
    return f;
}

void BM_GeneralBalanceCalcular(benchmark::State& state)
{
    prepareLedger();
    Informes_Balance_General* f = screen();
    const QList<benchdata::Query> qs = bareQueries();
    benchdata::measureAgainstBare(
        state, qs,
        [f] {
            QElapsedTimer t;
            t.start();
            f->Command1->press();
            benchmark::DoNotOptimize(f->MSFlexGrid1->Rows());
            return t.nsecsElapsed();
        },
        bareRows(qs), "screen", "general balance CALCULAR");
    state.counters["grid_rows"] = f->MSFlexGrid1->Rows();
}
BENCHMARK(BM_GeneralBalanceCalcular)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeneralBalanceImprimir(benchmark::State& state)
{
    prepareLedger();
    Informes_Balance_General* f = screen();
    f->Command1->press();
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    const QList<benchdata::Query> qs = bareQueries();
    int pages = 0;
    benchdata::measureAgainstBare(
        state, qs,
        [f, &pages] {
            rt::Printer::recorder().clear();
            QElapsedTimer t;
            t.start();
            f->Command2->press();
            const qint64 ns = t.nsecsElapsed();
            pages = rt::Printer::recorder().last().pageCount();
            return ns;
        },
        bareRows(qs), "print", "general balance IMPRIMIR (recorder)");
    state.counters["pages"] = pages;
    state.counters["grid_rows"] = f->MSFlexGrid1->Rows();
}
BENCHMARK(BM_GeneralBalanceImprimir)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
