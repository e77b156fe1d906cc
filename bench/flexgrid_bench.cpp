// The list grid against a large result: binding 100,000 rows of 8 columns to a FlexGrid,
// compared with merely reading the same forward-only result value by value as text.
//
//   marvo_bench --benchmark_filter=FlexGrid
//
// prints "flexgrid bind: X ms, bare iteration: Y ms, ratio Z, bytes/cell W" (targets:
// ratio <= 1.5, fewer than 100 bytes a cell). The times are the best of several runs;
// "without the query" subtracts the time the statement itself takes (execution and
// fetching the rows with next() alone), which both sides pay.
#include "BenchData.h"
#include "support/TestServer.h"

#include "runtime/Db.h"
#include "runtime/FlexGrid.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlQuery>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kCols = 8;

const QString kSelect = QStringLiteral("SELECT * FROM bench_flexgrid ORDER BY Cod_Item");

// A table of products: ints, short texts (some NULL), dates, amounts, flags, date-times.
void ensureTable()
{
    static bool done = false;
    if (done) return;
    testsupport::exec(QStringLiteral("DROP TABLE IF EXISTS bench_flexgrid"));
    testsupport::exec(QStringLiteral(
        "CREATE TABLE bench_flexgrid (Cod_Item INT PRIMARY KEY, Codigo VARCHAR(12), Descripcion VARCHAR(40) NULL, "
        "Fecha DATE, Monto DECIMAL(18,2), Cantidad INT, Estado CHAR(1), Creado DATETIME)"));
    testsupport::exec(QStringLiteral(
        "INSERT INTO bench_flexgrid "
        "SELECT seq, CONCAT('P', LPAD(seq, 6, '0')), IF(seq % 10 = 0, NULL, CONCAT('PRODUCTO ', seq % 997)), "
        "'2020-01-01' + INTERVAL (seq % 1500) DAY, seq * 1.25 + 0.05, seq % 50, IF(seq % 3 = 0, '1', '0'), "
        "'2023-06-01 08:00:00' + INTERVAL seq MINUTE FROM seq_1_to_100000"));
    done = true;
}

QSqlQuery openQuery()
{
    return rt::db::exec(testsupport::db(), kSelect);  // forward-only
}

// The statement alone: execution and the walk over the rows, no value read.
qint64 runQueryOnly()
{
    QSqlQuery q = openQuery();
    qint64 n = 0;
    while (q.next()) ++n;
    return n;
}

// What any reader of the result pays: every value read as a QString.
qint64 runBareIteration()
{
    QSqlQuery q = openQuery();
    qint64 chars = 0;
    while (q.next())
        for (int i = 0; i < kCols; ++i) chars += q.value(i).toString().size();
    return chars;
}

struct Grid {
    Grid()
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        grid = new rt::FlexGrid(window.get(), "MSHFlexGrid1", 0, 0, 13000, 8500);
        window->show();
    }
    std::unique_ptr<QWidget> window;
    rt::FlexGrid* grid;
};

void runBind(rt::FlexGrid& g)
{
    QSqlQuery q = openQuery();
    g.bind(q);
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void BM_FlexGrid_QueryOnly(benchmark::State& state)
{
    ensureTable();
    for (auto _ : state) benchmark::DoNotOptimize(runQueryOnly());
}
MARVO_BENCHMARK(BM_FlexGrid_QueryOnly)->Unit(benchmark::kMillisecond);

void BM_FlexGrid_BareIteration(benchmark::State& state)
{
    ensureTable();
    for (auto _ : state) benchmark::DoNotOptimize(runBareIteration());
}
MARVO_BENCHMARK(BM_FlexGrid_BareIteration)->Unit(benchmark::kMillisecond);

void BM_FlexGrid_Bind(benchmark::State& state)
{
    ensureTable();
    Grid w;
    for (auto _ : state) runBind(*w.grid);
    state.counters["bytes_per_cell"] = double(w.grid->memoryBytes()) / (double(w.grid->Rows()) * w.grid->Cols());
}
MARVO_BENCHMARK(BM_FlexGrid_Bind)->Unit(benchmark::kMillisecond);

// The comparison: the three runs interleaved, best of seven each, then the figures.
void BM_FlexGrid_BindVersusIteration(benchmark::State& state)
{
    ensureTable();
    double query = 1e300, bare = 1e300, bind = 1e300;
    qint64 rssDelta = 0, modelBytes = 0;
    int rows = 0, cols = 0;
    for (auto _ : state) {
        // Memory of a first bind into a new grid, as the process sees it.
        malloc_trim(0);
        const qint64 before = residentBytes();
        auto fresh = std::make_unique<Grid>();
        runBind(*fresh->grid);
        rssDelta = residentBytes() - before;
        modelBytes = fresh->grid->memoryBytes();
        rows = fresh->grid->Rows();
        cols = fresh->grid->Cols();

        for (int i = 0; i < 7; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(runQueryOnly());
            query = std::min(query, msSince(t0));
            t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(runBareIteration());
            bare = std::min(bare, msSince(t0));
            t0 = std::chrono::steady_clock::now();
            runBind(*fresh->grid);
            bind = std::min(bind, msSince(t0));
        }
    }
    const double cells = double(rows) * cols;
    const double ratio = bind / bare;
    const double ratioNoQuery = (bind - query) / (bare - query);
    state.counters["bind_ms"] = bind;
    state.counters["bare_ms"] = bare;
    state.counters["query_ms"] = query;
    state.counters["ratio"] = ratio;
    state.counters["ratio_without_query"] = ratioNoQuery;
    state.counters["bytes_per_cell"] = double(modelBytes) / cells;
    state.counters["rss_bytes_per_cell"] = double(rssDelta) / cells;
    std::printf("flexgrid bind: %.1f ms, bare iteration: %.1f ms, ratio %.2f, bytes/cell %.1f\n", bind, bare, ratio,
                double(modelBytes) / cells);
    std::printf("flexgrid without the query (%.1f ms): bind %.1f ms, bare iteration %.1f ms, ratio %.2f; "
                "process memory added by a first bind: %.1f bytes/cell (%d x %d cells)\n",
                query, bind - query, bare - query, ratioNoQuery, double(rssDelta) / cells, rows, cols);
    std::fflush(stdout);
}
MARVO_BENCHMARK(BM_FlexGrid_BindVersusIteration)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
