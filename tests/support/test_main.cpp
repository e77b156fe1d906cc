// Every test program starts here: a headless application, then the tests, with one
// private database server for the whole run.
#include "runtime/Settings.h"
#include "runtime/Translations.h"
#include "support/OffscreenScreen.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    // Headless, on one screen of a station (a program that set its own screen keeps it).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") testsupport::useOffscreenScreen("estacion", 1920, 1080);
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    rt::loadSpanish();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installServerEnvironment();
    return RUN_ALL_TESTS();
}
