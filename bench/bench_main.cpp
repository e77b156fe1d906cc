// Benchmarks run against a private database server of their own, like the tests.
#include "runtime/Settings.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace {

// The console's figures, and a count of the benchmarks that ended in an error: a figure that
// could not be made fails the run, which still goes on to its end.
class Figures : public benchmark::ConsoleReporter {
public:
    Figures()
        : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_Color : OO_None)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.error_occurred) failed.push_back(r.benchmark_name() + ": " + r.error_message);
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<std::string> failed;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    testsupport::startServer();
    // Message boxes must not stop a benchmark.
    testsupport::Boxes::answerAll(rt::vbOK);
    benchmark::Initialize(&argc, argv);
    Figures figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    benchmark::Shutdown();
    testsupport::stopServer();
    if (!figures.failed.empty()) {
        std::fprintf(stderr, "%zu benchmark(s) failed:\n", figures.failed.size());
        for (const std::string& f : figures.failed) std::fprintf(stderr, "  %s\n", f.c_str());
        return 1;
    }
    return 0;
}
