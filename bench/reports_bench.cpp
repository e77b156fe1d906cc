// The general balance on a ledger of 1,000,000 rows (benchdata::ledgerRows()) over two years
// (200 expense types in 20 cost centres, 2,000 projects, 730 daily rates, eight branches):
// CALCULAR from the click to the shown grid, for the company and for one branch, and IMPRIMIR
// of the calculated grid to the recording printer, each beside the bare queries the
// calculation runs (executed and every value read), and the ratio.
#include "BenchData.h"
#include "ReportsLedger.h"

#include "reports/Blocks.h"
#include "reports/Informes_Balance_General.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>

namespace {

using reportsbench::prepareLedger;

// What CALCULAR reads, bare: the same statements, executed and every value read.
QList<benchdata::Query> bareQueries(const QString& sucursal)
{
    const QDate hasta(2024, 12, 31);
    return {
        {QStringLiteral("SELECT Fecha, USD_GS FROM Cambio WHERE Fecha IS NOT NULL AND USD_GS > 0 ORDER BY Fecha, Cod_Cambio"),
         {}},
        {reports::salesSql(), {QDate(2018, 1, 10), hasta, QStringLiteral("25")}},
        {reports::collectionsSql(), {QDate(2018, 1, 10), hasta, QStringLiteral("25")}},
        {QStringLiteral("SELECT Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo FROM Tipo_Gasto "
                        "ORDER BY Central_Costo, Descripcion, Cod_Tipo_Gasto"),
         {}},
        reportsbench::expenseTotals(QDate(2017, 12, 30), hasta, sucursal),
        reportsbench::expenseDiscounts(QDate(2017, 12, 30), hasta, sucursal),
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

Informes_Balance_General* screen(const QString& sucursal = QStringLiteral("TODAS"))
{
    Informes_Balance_General* f = Informes_Balance_General::get();
    f->MaskEdBox1->setText(QStringLiteral("01/01/2023"));
    f->MaskEdBox2->setText(QStringLiteral("31/12/2024"));
    f->MaskEdBox2->setEnabled(true);
    f->Command1->setEnabled(true);
    f->Combo1->setCurrentIndex(f->Combo1->findText(sucursal));
    return f;
}

// CALCULAR for the company ("TODAS") and for one branch: the branch's expenses read only its
// own payments of the period.
void BM_GeneralBalanceCalcular(benchmark::State& state, const char* sucursal)
{
    prepareLedger();
    Informes_Balance_General* f = screen(QString::fromLatin1(sucursal));
    if (f->Combo1->Text() != QLatin1String(sucursal)) return state.SkipWithError("the branch is not in the list");
    const QList<benchdata::Query> qs = bareQueries(QString::fromLatin1(sucursal));
    const QByteArray label = QByteArray("general balance CALCULAR, ") + sucursal;
    benchdata::printPlan("the sales per project", qs[1]);
    benchdata::printPlan(label.constData(), qs[3]);
    benchdata::measureAgainstBare(
        state, qs,
        [f] {
            QElapsedTimer t;
            t.start();
            f->Command1->press();
            benchmark::DoNotOptimize(f->MSFlexGrid1->Rows());
            return t.nsecsElapsed();
        },
        bareRows(qs), "screen", label.constData());
    state.counters["grid_rows"] = f->MSFlexGrid1->Rows();
}
REPORT_BENCHMARK_COMPANY_AND_BRANCH(BM_GeneralBalanceCalcular);

// The same grid printed bare: each cell cut and placed at its print column, a new page
// every 100 rows, nothing else.
qint64 barePrint(rt::FlexGrid* g)
{
    static const int tabs[6] = {20, 35, 95, 135, 155, 175};
    static const int keep[6] = {10, 50, 30, 20, 20, 20};
    rt::Printer& p = rt::Printer::get();
    QElapsedTimer t;
    t.start();
    p.choose(nullptr);
    p.setFontName(QStringLiteral("ARIAL"));
    p.setFontSize(6);
    for (int r = 0; r < g->Rows(); ++r) {
        if (r > 0 && r % 100 == 0) p.NewPage();
        for (int c = 0; c < 6; ++c) p.Tab(tabs[c]).PrintNoNewline(g->TextMatrix(r, c).left(keep[c]));
        p.Print();
    }
    p.EndDoc();
    return t.nsecsElapsed();
}

void BM_GeneralBalanceImprimir(benchmark::State& state)
{
    prepareLedger();
    Informes_Balance_General* f = screen();
    f->Command1->press();
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    int pages = 0;
    double bare = 0;
    double screenNs = 0;
    barePrint(f->MSFlexGrid1);  // warm
    for (auto _ : state) {
        rt::Printer::recorder().clear();
        bare += double(barePrint(f->MSFlexGrid1));
        rt::Printer::recorder().clear();
        QElapsedTimer t;
        t.start();
        f->Command2->press();
        const qint64 ns = t.nsecsElapsed();
        screenNs += double(ns);
        state.SetIterationTime(double(ns) / 1e9);
        pages = rt::Printer::recorder().last().pageCount();
    }
    const double n = double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["grid_rows"] = f->MSFlexGrid1->Rows();
    state.counters["print_ms"] = screenNs / n / 1e6;
    state.counters["bare_print_ms"] = bare / n / 1e6;
    state.counters["ratio"] = bare > 0 ? screenNs / bare : 0;
    std::printf("general balance IMPRIMIR (recorder): %d grid rows, %d pages, print %.1f ms, bare print %.1f ms, "
                "ratio %.2f (goal 1.5)\n",
                f->MSFlexGrid1->Rows(), pages, screenNs / n / 1e6, bare / n / 1e6, bare > 0 ? screenNs / bare : 0);
}
BENCHMARK(BM_GeneralBalanceImprimir)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
