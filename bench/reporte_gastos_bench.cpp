// The expense report on the reports' ledger of 1,000,000 rows (benchdata::ledgerRows()):
// CALCULAR over the two years (from the click to the shown grid and total), on both screens
// (the FOBRIX one too), the movements behind one type line (from the click to the shown list),
// and IMPRIMIR DETALLES of one month to the recording printer (from the click to the ended
// document), each for the company and for one branch, beside the bare queries over the same
// rows (executed and every value read), and the ratio; the same printout to a PDF file with
// the most print items held at once.
#include "BenchData.h"
#include "ReportsLedger.h"

#include "reports/Blocks.h"
#include "reports/Reporte_Gastos.h"
#include "reports/Reporte_Gastos_con_Fobrix.h"
#include "runtime/Printer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using reportsbench::prepareLedger;
using reportsbench::screen;

const benchdata::Query kRates{
    QStringLiteral("SELECT Fecha, USD_GS FROM Cambio WHERE Fecha IS NOT NULL AND USD_GS > 0 ORDER BY Fecha, Cod_Cambio"), {}};
const benchdata::Query kTypes{QStringLiteral("SELECT Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo "
                                             "FROM Tipo_Gasto ORDER BY Central_Costo, Descripcion"),
                              {}};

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

// CALCULAR over the two years, of either screen, for the company or a branch.
template <class Screen>
void expenseReportCalcular(benchmark::State& state, const char* sucursal, QChar fobrix, const char* name)
{
    prepareLedger();
    Screen* f = screen<Screen>(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"), sucursal);
    if (!f) return state.SkipWithError("the branch is not in the list");
    // What CALCULAR reads, bare: the rates, the expense types, the payments grouped by type
    // and rate source, each group under the type its code names, and the payments that carry
    // a discount, as the calculation reads them.
    const QList<benchdata::Query> qs = {
        kRates, kTypes,
        reportsbench::expenseTotals(QDate(2023, 1, 1), QDate(2024, 12, 31), QString::fromLatin1(sucursal), fobrix),
        reportsbench::expenseDiscounts(QDate(2023, 1, 1), QDate(2024, 12, 31), QString::fromLatin1(sucursal), fobrix)};
    const QByteArray label = QByteArray(name) + " CALCULAR (two years), " + sucursal;
    benchdata::printPlan(label.constData(), qs[2]);
    benchdata::measureAgainstBare(
        state, qs,
        [f] {
            QElapsedTimer t;
            t.start();
            f->Command1->press();
            benchmark::DoNotOptimize(f->Text1->Text());
            return t.nsecsElapsed();
        },
        rowsOf(qs), "screen", label.constData());
    state.counters["grid_rows"] = f->MSFlexGrid1->Rows();
}

void BM_ExpenseReportCalcular(benchmark::State& state, const char* sucursal)
{
    expenseReportCalcular<Reporte_Gastos>(state, sucursal, QLatin1Char('0'), "expense report");
}
REPORT_BENCHMARK_COMPANY_AND_BRANCH(BM_ExpenseReportCalcular);

void BM_FobrixExpenseReportCalcular(benchmark::State& state, const char* sucursal)
{
    expenseReportCalcular<Reporte_Gastos_con_Fobrix>(state, sucursal, QLatin1Char('1'), "FOBRIX expense report");
}
REPORT_BENCHMARK_COMPANY_AND_BRANCH(BM_FobrixExpenseReportCalcular);

// The movements behind the largest type line of the two years' report (from the click on the
// line to the shown list), for the company or a branch, beside the bare list of that type.
void BM_ExpenseReportDrillDown(benchmark::State& state, const char* sucursal)
{
    prepareLedger();
    Reporte_Gastos* f = screen<Reporte_Gastos>(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"), sucursal);
    if (!f) return state.SkipWithError("the branch is not in the list");
    f->Command1->press();
    const int row = reportsbench::largestTypeLine(f->lines());
    if (row < 0) return state.SkipWithError("no expense-type line");
    const QString codTipo = f->lines()[size_t(row)].codTipo;
    const reports::ExpenseQuery q =
        reportsbench::expenseQuery(QDate(2023, 1, 1), QDate(2024, 12, 31), QString::fromLatin1(sucursal));
    QVariantList binds;
    const QString sql = reports::expenseRowsSql(
        QStringLiteral("Lanz, Fecha, Cliente, Funcionario, Proveedor, COALESCE(Valor_Pago, 0), Moneda, Cod_Movimientos, "
                       "OBS, Cambio"),
        reports::TypeLine{codTipo}, q, q.sucursal == QLatin1String("TODAS") ? QStringLiteral("Fecha, Cod_Movimientos")
                                                      : QStringLiteral("Fecha_Generado, Cod_Movimientos"),
        binds);
    const QList<benchdata::Query> qs = {kRates, {sql, binds}};
    const QByteArray label = QByteArray("expense report, the movements of one type line, ") + sucursal;
    benchdata::printPlan(label.constData(), qs[1]);
    benchdata::measureAgainstBare(
        state, qs,
        [f, row] {
            QElapsedTimer t;
            t.start();
            f->MSFlexGrid1->clickCell(row, 1);
            f->Timer1->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid3->Rows());
            return t.nsecsElapsed();
        },
        rowsOf(qs), "screen", label.constData());
    state.counters["list_rows"] = f->MSHFlexGrid3->Rows();
    f->Command9_Click();
}
REPORT_BENCHMARK_COMPANY_AND_BRANCH(BM_ExpenseReportDrillDown);

void BM_ExpenseReportImprimirDetalles(benchmark::State& state, const char* sucursal)
{
    prepareLedger();
    Reporte_Gastos* f = screen<Reporte_Gastos>(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), sucursal);
    if (!f) return state.SkipWithError("the branch is not in the list");
    f->Command4->setEnabled(true);
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    // What the printout reads, bare: the rates and the month's payments with their columns.
    QVariantList binds;
    const QString sql = reports::expenseRowsSql(
        QStringLiteral("Fecha, Cod_Proveedor, Proveedor, Tipo_Gasto, OBS, Valor_Pago, Moneda, Cambio, Serie, "
                       "Cod_Funcionario, Funcionario, Lanz, Lanz_rh"),
        std::nullopt, reportsbench::expenseQuery(QDate(2024, 3, 1), QDate(2024, 3, 31), QString::fromLatin1(sucursal)), QStringLiteral("Fecha, Cod_Movimientos"),
        binds);
    const QList<benchdata::Query> qs = {kRates, {sql, binds}};
    const QByteArray label = QByteArray("expense report IMPRIMIR DETALLES of one month (recorder), ") + sucursal;
    benchdata::printPlan(label.constData(), qs[1]);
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
        rowsOf(qs), "print", label.constData());
    state.counters["pages"] = pages;
    rt::Printer::recorder().clear();
}
REPORT_BENCHMARK_COMPANY_AND_BRANCH(BM_ExpenseReportImprimirDetalles);

// The same printout of one month written to a PDF file, as a printer dialog's "print to
// file" writes it: the items of the whole document beside the most held at once.
void BM_ExpenseReportImprimirDetallesPdf(benchmark::State& state)
{
    prepareLedger();
    Reporte_Gastos* f = screen<Reporte_Gastos>(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    f->Command4->setEnabled(true);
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
