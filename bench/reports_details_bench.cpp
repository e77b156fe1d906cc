// The other report screens on the reports' ledger of 1,000,000 rows (benchdata::ledgerRows()),
// each timed from the press to the shown grid: the receivables report's CALCULAR, the cost per
// project's BUSCAR and the costs of its largest project, the FOBRIX general balance's CALCULAR
// and the movements behind the general balance's largest expense-type line, these two for the
// company and for one branch (the general balance's and both expense reports' CALCULAR are
// measured beside their bare queries elsewhere).
//
//   marvo_bench --benchmark_filter=ReportDetail
#include "BenchData.h"
#include "ReportsLedger.h"

#include "reports/Informes_Balance_General.h"
#include "reports/Informes_Balance_General_1.h"
#include "reports/Informes_Proyectos_Costos.h"
#include "reports/Reporte_Cuentas_a_Cobrar.h"
#include "runtime/Settings.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSettings>
#include <cstdio>
#include <functional>

namespace {

using reportsbench::prepareLedger;
using reportsbench::screen;

// Times `press` once warmed, reports its milliseconds and the rows of `grid` it left.
void timed(benchmark::State& state, const char* label, rt::FlexGrid* grid, const std::function<void()>& press)
{
    press();
    double ns = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        press();
        const qint64 d = t.nsecsElapsed();
        ns += double(d);
        state.SetIterationTime(double(d) / 1e9);
    }
    const double ms = ns / double(state.iterations()) / 1e6;
    state.counters["grid_rows"] = grid->Rows();
    state.counters["screen_ms"] = ms;
    std::printf("%s: %d grid rows, %.1f ms\n", label, grid->Rows(), ms);
}

// The row of `g` (after the title row) whose column `col` holds the largest amount, among
// those `eligible` takes.
int largestRow(rt::FlexGrid* g, int col, const std::function<bool(int)>& eligible)
{
    int best = -1;
    double most = -1;
    for (int r = 1; r < g->Rows(); ++r) {
        if (!eligible(r)) continue;
        const double v = QString(g->TextMatrix(r, col)).remove(QLatin1Char('.')).remove(QLatin1Char(',')).toDouble();
        if (v > most) {
            most = v;
            best = r;
        }
    }
    return best;
}

void BM_ReportDetailReceivables(benchmark::State& state)
{
    prepareLedger();
    // The receivables end on the cut-off day of the settings: the ledger's last day, so that
    // they cover its two years.
    QSettings(rt::Settings::file(), QSettings::IniFormat).setValue("reports/Corte", "2024-12-31");
    auto* f = screen<Reporte_Cuentas_a_Cobrar>(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
    timed(state, "receivables report CALCULAR (cut-off 31/12/2024)", f->MSFlexGrid1, [f] { f->Command1->press(); });
    QSettings(rt::Settings::file(), QSettings::IniFormat).remove("reports/Corte");
}
MARVO_BENCHMARK(BM_ReportDetailReceivables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportDetailProjectCosts(benchmark::State& state)
{
    prepareLedger();
    auto* f = screen<Informes_Proyectos_Costos>(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
    timed(state, "cost per project BUSCAR", f->MSFlexGrid1, [f] { f->Command1->press(); });
}
MARVO_BENCHMARK(BM_ReportDetailProjectCosts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportDetailOneProjectsCosts(benchmark::State& state)
{
    prepareLedger();
    auto* f = screen<Informes_Proyectos_Costos>(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
    f->Command1->press();
    // A project line: its code stands in the hidden seventh column.
    const int row = largestRow(f->MSFlexGrid1, 3, [f](int r) { return !f->MSFlexGrid1->TextMatrix(r, 6).isEmpty(); });
    if (row < 0) {
        state.SkipWithError("no project line");
        return;
    }
    timed(state, "cost per project, the costs of one project", f->MSHFlexGrid2, [f, row] {
        f->Frame6->setVisible(false);
        f->MSFlexGrid1->clickCell(row, 1);
        f->Timer1->fireIfArmed();
    });
}
MARVO_BENCHMARK(BM_ReportDetailOneProjectsCosts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReportDetailFobrixBalance(benchmark::State& state, const char* sucursal)
{
    prepareLedger();
    auto* f = screen<Informes_Balance_General_1>(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"), sucursal);
    if (!f) return state.SkipWithError("the branch is not in the list");
    timed(state, (QByteArray("FOBRIX general balance CALCULAR, ") + sucursal).constData(), f->MSFlexGrid1,
          [f] { f->Command1->press(); });
}
REPORT_BENCHMARK_COMPANY_AND_BRANCH(BM_ReportDetailFobrixBalance);

void BM_ReportDetailBalanceTypeMovements(benchmark::State& state, const char* sucursal)
{
    prepareLedger();
    auto* f = screen<Informes_Balance_General>(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"), sucursal);
    if (!f) return state.SkipWithError("the branch is not in the list");
    f->Command1->press();
    const int row = reportsbench::largestTypeLine(f->lines());
    if (row < 0) {
        state.SkipWithError("no expense-type line");
        return;
    }
    timed(state, (QByteArray("general balance, the movements of one expense type, ") + sucursal).constData(),
          f->MSHFlexGrid2, [f, row] {
              f->Frame6->setVisible(false);
              f->MSFlexGrid1->clickCell(row, 1);
              f->Timer1->fireIfArmed();
          });
}
REPORT_BENCHMARK_COMPANY_AND_BRANCH(BM_ReportDetailBalanceTypeMovements);

}  // namespace
