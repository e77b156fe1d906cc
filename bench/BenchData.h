// Data and measures the benchmarks share: the large catalog tables and the bare query that
// a screen's time is compared with.
#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

namespace benchmark {
class State;
}

namespace benchdata {

constexpr int kCatalogRows = 100000;

// 100,000 suppliers and 100,000 products, every hundredth name carrying "ZQX" (1,000 rows);
// filled once per run, and the read connection opened.
void fillCatalogTables();

// A statement with its bound values.
struct Query {
    QString sql;
    QVariantList binds;
};

// The bare query: executed on the read connection, every value of every row read.
// Returns the nanoseconds taken; rows receives the row count.
qint64 bareQuery(const Query& q, int& rows);

// Times `run` (a screen or dialog from the change to the filled grid, in nanoseconds) beside
// the bare query, once warmed; reports rows, "bare_ms", `side` + "_ms" and "ratio". With a
// label, also prints one line with the figures.
void measureAgainstBare(benchmark::State& state, const Query& query, const std::function<qint64()>& run,
                        int expectedRows, const char* side, const char* label = nullptr);

}  // namespace benchdata
