// The one screen the offscreen platform shows a test program: its size in pixels at 96 dpi.
// Set before the application starts (the program's main reads the platform from the
// environment), from a static initializer of the test program.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

inline bool useOffscreenScreen(const char* name, int width, int height)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/screen.json");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral(R"({"screens": [{"name": "%1", "x": 0, "y": 0, "width": %2, "height": %3,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(QLatin1String(name))
                    .arg(width)
                    .arg(height)
                    .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toLocal8Bit());
    return true;
}

}  // namespace testsupport
