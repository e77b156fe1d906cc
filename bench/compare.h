// A screen's operation beside the bare queries over the same rows: both run in turn in
// every iteration (the first run of each warms the server's caches), the screen's time is
// the benchmark's time, and the counters give both times in milliseconds and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <cstdio>
#include <string>

// bare(int& rows) and screen() each return the nanoseconds they took. `label`, when
// given, also prints one line with the figures.
template <class Bare, class Screen>
void compareWithBare(benchmark::State& state, const char* label, Bare bare, Screen screen, int expectedRows,
                     const std::string& screenCounter = "screen_ms")
{
    int rows = 0;
    bare(rows);
    screen();
    if (rows != expectedRows) state.SkipWithError("the queries do not return the expected rows");
    double bareNs = 0;
    double screenNs = 0;
    for (auto _ : state) {
        bareNs += double(bare(rows));
        const qint64 d = screen();
        screenNs += double(d);
        state.SetIterationTime(double(d) / 1e9);
    }
    const double n = double(state.iterations());
    const double ratio = bareNs > 0 ? screenNs / bareNs : 0;
    state.counters["rows"] = rows;
    state.counters["bare_ms"] = bareNs / n / 1e6;
    state.counters[screenCounter] = screenNs / n / 1e6;
    state.counters["ratio"] = ratio;
    if (label)
        std::printf("%s: screen %.2f ms, bare queries %.2f ms, ratio %.2f\n", label, screenNs / n / 1e6,
                    bareNs / n / 1e6, ratio);
}
