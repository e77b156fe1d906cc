#include "support/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

namespace testsupport {

ProcessOut runToEnd(QProcess& p, const QString& program, const QStringList& args, const QByteArray& input, int ms)
{
    p.start(program, args);
    if (!p.waitForStarted(30000)) return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(ms);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

ProcessOut runWith(const QString& program, const QStringList& args, const QByteArray& input,
                   const std::map<QString, QString>& env)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("MARVO_DB_OWNER"), QString::number(QCoreApplication::applicationPid()));
    for (const auto& [k, v] : env) e.insert(k, v);
    p.setProcessEnvironment(e);
    return runToEnd(p, program, args, input, 300000);
}

QList<qint64> processesWith(const QString& needle, bool exactly)
{
    QList<qint64> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok) continue;
        QFile f("/proc/" + entry + "/cmdline");
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray cmd = f.readAll();
        cmd.replace('\0', ' ');
        const QString line = QString::fromLocal8Bit(cmd).trimmed();
        if (exactly ? line == needle : line.contains(needle)) pids << pid;
    }
    return pids;
}

bool waitFor(const std::function<bool()>& cond, int ms)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (cond()) return true;
        QThread::msleep(50);
    }
    return cond();
}

}  // namespace testsupport
