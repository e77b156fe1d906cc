// The expense report on the reports' ledger of 1,000,000 rows (benchdata::ledgerRows()):
// CALCULAR over the two years (from the click to the shown grid and total), and IMPRIMIR
// DETALLES of one month to the recording printer (from the click to the ended document), each
// beside the bare queries over the same rows (executed and every value read), and the ratio;
// the same printout to a PDF file with the most print items held at once.
#include "BenchData.h"
#include "ReportsLedger.h"

#include "reports/Blocks.h"
#include "reports/Reporte_Gastos.h"
#include "runtime/Printer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using reportsbench::prepareLedger;

const QString kPayments = QStringLiteral("Serie IN ('C_G', 'PC', 'RH_L', 'C_C_C') AND Fecha_Cobro >= ? AND Fecha_Cobro <= ? "
                                         "AND (Fobrix = '0' OR Serie IN ('RH_L', 'C_C_C'))");

int rowsOf(const QList<benchdata::Query>& qs)
{
    int total = 0;
    for (const benchdata::Query& q : qs) {
        int rows = 0;
        benchdata::bareQuery(q, rows);
        total += rows;
    }
    return total;
}

Reporte_Gastos* screen(const QString& desde, const QString& hasta)
{
    Reporte_Gastos* f = Reporte_Gastos::get();
    f->MaskEdBox1->setText(desde);
    f->MaskEdBox2->setText(hasta);
    f->MaskEdBox2->setEnabled(true);
    f->Command1->setEnabled(true);
    f->Command4->setEnabled(true);
    return f;
}

void BM_ExpenseReportCalcular(benchmark::State& state)
{
    prepareLedger();
    Reporte_Gastos* f = screen(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
    // What CALCULAR reads, bare: the rates, the expense types, the payments grouped by type.
    const QList<benchdata::Query> qs = {
        {QStringLiteral("SELECT Fecha, USD_GS FROM Cambio WHERE Fecha IS NOT NULL AND USD_GS > 0 ORDER BY Fecha, Cod_Cambio"),
         {}},
        {QStringLiteral("SELECT Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo FROM Tipo_Gasto "
                        "ORDER BY Central_Costo, Descripcion"),
         {}},
        // The payments grouped by type and rate source, each group under the type its code
        // names, as the calculation reads them.
        {reports::expenseTotalsSql(kPayments), {QDate(2023, 1, 1), QDate(2024, 12, 31)}},
    };
    benchdata::printPlan("the expense payments per type (two years)", qs[2]);
    benchdata::measureAgainstBare(
        state, qs,
        [f] {
            QElapsedTimer t;
            t.start();
            f->Command1->press();
            benchmark::DoNotOptimize(f->Text1->Text());
            return t.nsecsElapsed();
        },
        rowsOf(qs), "screen", "expense report CALCULAR (two years)");
    state.counters["grid_rows"] = f->MSFlexGrid1->Rows();
}
BENCHMARK(BM_ExpenseReportCalcular)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExpenseReportImprimirDetalles(benchmark::State& state)
{
    prepareLedger();
    Reporte_Gastos* f = screen(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    // What the printout reads, bare: the rates and the month's payments with their columns.
    const QList<benchdata::Query> qs = {
        {QStringLiteral("SELECT Fecha, USD_GS FROM Cambio WHERE Fecha IS NOT NULL AND USD_GS > 0 ORDER BY Fecha, Cod_Cambio"),
         {}},
        {QStringLiteral("SELECT Fecha, Cod_Proveedor, Proveedor, Tipo_Gasto, OBS, Valor_Pago, Moneda, Cambio, Serie, "
                        "Cod_Funcionario, Funcionario, Lanz, Lanz_rh FROM Movimientos WHERE ") +
             kPayments + QStringLiteral(" ORDER BY Fecha, Cod_Movimientos"),
         {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
    };
    benchdata::printPlan("the payments of one month", qs[1]);
    int pages = 0;
    benchdata::measureAgainstBare(
        state, qs,
        [f, &pages] {
            rt::Printer::recorder().clear();
            QElapsedTimer t;
            t.start();
            f->Command4->press();
            const qint64 ns = t.nsecsElapsed();
            pages = rt::Printer::recorder().last().pageCount();
            return ns;
        },
        rowsOf(qs), "print", "expense report IMPRIMIR DETALLES of one month (recorder)");
    state.counters["pages"] = pages;
    rt::Printer::recorder().clear();
}
BENCHMARK(BM_ExpenseReportImprimirDetalles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same printout of one month written to a PDF file, as a printer dialog's "print to
// file" writes it: the items of the whole document beside the most held at once.
void BM_ExpenseReportImprimirDetallesPdf(benchmark::State& state)
{
    prepareLedger();
    Reporte_Gastos* f = screen(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    QTemporaryDir dir;
    rt::Printer::usePdf(dir.filePath(QStringLiteral("detalles.pdf")));
    rt::Printer::cancelDialogs(false);
    int pages = 0;
    qint64 items = 0;
    int peak = 0;
    double ms = 0;
    for (auto _ : state) {
        rt::Printer::recorder().clear();
        QElapsedTimer t;
        t.start();
        f->Command4->press();
        const qint64 ns = t.nsecsElapsed();
        state.SetIterationTime(double(ns) / 1e9);
        ms += double(ns) / 1e6;
        const rt::PrintedDocument& doc = rt::Printer::recorder().last();
        pages = doc.pageCount();
        items = 0;
        for (const rt::PrintedPage& p : doc.pages) items += p.items.size();
        peak = rt::Printer::get().peakItems();
    }
    state.counters["pages"] = pages;
    state.counters["items"] = double(items);
    state.counters["peak_items"] = peak;
    std::printf("expense report IMPRIMIR DETALLES of one month to a PDF file: %.1f ms, %d pages, %lld items, "
                "at most %d held at once\n",
                ms / double(state.iterations()), pages, items, peak);
    rt::Printer::recorder().clear();
    rt::Printer::useRecorder(true);
}
BENCHMARK(BM_ExpenseReportImprimirDetallesPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
