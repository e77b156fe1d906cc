// Benchmarks run against a private database server of their own, like the tests.
#include "runtime/Settings.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    testsupport::startServer();
    // Message boxes must not stop a benchmark.
    testsupport::Boxes::answerAll(rt::vbOK);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testsupport::stopServer();
    return 0;
}
