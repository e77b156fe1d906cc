// Data and measures the benchmarks share: the large catalog tables and the bare query that
// a screen's time is compared with.
#pragma once

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace benchdata {

// Runs a benchmark's body; what it throws (a statement the server refused, a check that
// could not run) becomes that benchmark's error, reported as its figure, and the run goes on
// with the next benchmark.
void guard(benchmark::State& state, const std::function<void()>& body);

// A benchmark registered as BENCHMARK and BENCHMARK_CAPTURE register it, its body guarded.
#define MARVO_BENCH_JOIN2(a, b) a##b
#define MARVO_BENCH_JOIN(a, b) MARVO_BENCH_JOIN2(a, b)
#define MARVO_BENCHMARK(func)                                                                                       \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* const MARVO_BENCH_JOIN(marvo_benchmark_, __COUNTER__) = \
        ::benchmark::RegisterBenchmark(#func, [](::benchmark::State& st) { ::benchdata::guard(st, [&] { func(st); }); })
#define MARVO_BENCHMARK_CAPTURE(func, test_case_name, ...)                                                          \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* const MARVO_BENCH_JOIN(marvo_benchmark_, __COUNTER__) = \
        ::benchmark::RegisterBenchmark(#func "/" #test_case_name, [](::benchmark::State& st) {                      \
            ::benchdata::guard(st, [&] { func(st, __VA_ARGS__); });                                                 \
        })

constexpr int kCatalogRows = 100000;

// The smallest ledger: the payroll's own 200,000 rows and some of every other kind.
constexpr int kSmallestLedgerRows = 210000;

// The ledger's size in every benchmark that fills `Movimientos`: the environment's
// MARVO_BENCH_LEDGER_ROWS (1000000 when not set; kSmallestLedgerRows when it asks fewer).
// Each benchmark's own rows (a party's documents, the payroll, the allowances) stay as they
// are; the ledger's other rows make up the rest.
int ledgerRows();

// Runs `fill` (the statements that insert a benchmark's ledger) with the ledger's secondary
// keys set aside, then builds them again from the rows, as db/schema.sql declares them:
// a ledger of millions of rows fills in minutes instead of an hour of keys kept up to date
// row by row.
void fillLedger(const std::function<void()>& fill);

// 100,000 suppliers and 100,000 products, every hundredth name carrying "ZQX" (1,000 rows);
// filled once per run, and the read connection opened.
void fillCatalogTables();

// The median of `runs` runs of `work`, in milliseconds.
double medianMs(const std::function<void()>& work, int runs);

// A statement with its bound values.
struct Query {
    QString sql;
    QVariantList binds;
};

// Prints the server's plan of a statement under a label: each table's access, key, rows
// and extra, as EXPLAIN gives them.
void printPlan(const char* label, const Query& q);

// The bare query: executed on the read connection, every value of every row read.
// Returns the nanoseconds taken; rows receives the row count.
qint64 bareQuery(const Query& q, int& rows);

// Times `run` (a screen or dialog from the change to the filled grid, in nanoseconds) beside
// the bare query, once warmed; reports rows, "bare_ms", `side` + "_ms" and "ratio". With a
// label, also prints one line with the figures.
void measureAgainstBare(benchmark::State& state, const Query& query, const std::function<qint64()>& run,
                        int expectedRows, const char* side, const char* label = nullptr);
// The same beside several bare queries run one after the other (an operation that reads
// several statements); the rows are those of all of them.
void measureAgainstBare(benchmark::State& state, const QList<Query>& queries, const std::function<qint64()>& run,
                        int expectedRows, const char* side, const char* label = nullptr);

}  // namespace benchdata
