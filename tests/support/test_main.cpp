// Every test program starts here: a headless application, then the tests, with one
// private database server for the whole run.
#include "runtime/Settings.h"
#include "runtime/Translations.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    rt::loadSpanish();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installServerEnvironment();
    return RUN_ALL_TESTS();
}
