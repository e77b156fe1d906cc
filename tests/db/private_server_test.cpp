// The private database server: its folder is its owner's, its root account has a
// password kept there, the program's account may only work with data, and the run command
// stops a server it started itself.
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/types.h>

namespace {

QFile::Permissions othersAndGroup()
{
    return QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
           QFile::ExeOther;
}

TEST(PrivateServer, FolderRootPasswordAndTheProgramsRights)
{
    const QString dir = QFileInfo(testsupport::socketPath()).absolutePath();
    EXPECT_EQ(QFileInfo(dir).permissions() & othersAndGroup(), QFile::Permissions());
    const QFileInfo cnf(dir + "/root.cnf");
    ASSERT_TRUE(cnf.exists());
    EXPECT_EQ(cnf.permissions() & othersAndGroup(), QFile::Permissions());

    // root without the password is refused.
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", "root_without_password");
        c.setUserName("root");
        c.setConnectOptions("UNIX_SOCKET=" + testsupport::socketPath());
        EXPECT_FALSE(c.open());
    }
    QSqlDatabase::removeDatabase("root_without_password");

    QStringList grants;
    QSqlQuery q(testsupport::db());
    ASSERT_TRUE(q.exec("SHOW GRANTS FOR 'marvo'@'localhost'")) << q.lastError().text().toStdString();
    while (q.next()) grants << q.value(0).toString();
    ASSERT_EQ(grants.size(), 2) << grants.join("\n").toStdString();
    EXPECT_TRUE(grants[0].startsWith("GRANT USAGE ON *.* TO `marvo`@`localhost`")) << grants[0].toStdString();
    EXPECT_EQ(grants[1], "GRANT SELECT, INSERT, UPDATE, DELETE ON `marvo`.* TO `marvo`@`localhost`");
}

// Processes whose command line (arguments joined by blanks) holds `needle`, or is exactly
// `needle` when asked.
QList<qint64> processesWith(const QString& needle, bool exactly = false)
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

TEST(PrivateServer, TheRunCommandStopsTheServerItStartedAndLeavesARunningOne)
{
    const QString build = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (!QFile::exists(build + "/marvo")) GTEST_SKIP() << "program not built";
    QTemporaryDir home;
    const QString data = home.path() + "/db";
    const QString settings = home.path() + "/marvo.ini";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MARVO_BUILD_DIR", build);
    // The program as built: other test programs may be running it meanwhile.
    env.insert("MARVO_NO_BUILD", "1");
    env.insert("MARVO_SETTINGS", settings);
    env.insert("MARVO_DATA_DIR", data);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString script = testsupport::sourceDir() + "/scripts/marvo-run";
    const QString dbScript = testsupport::sourceDir() + "/scripts/marvo-db";

    // Runs the command until its program shows the login, then closes the program.
    const QString program = build + "/marvo --settings " + settings;
    auto runOnce = [&](QString& out) {
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start("bash", {script});
        EXPECT_TRUE(waitFor([&] { return !processesWith(program, true).isEmpty(); }, 240000))
            << "the program did not start";
        QThread::msleep(300);
        for (qint64 pid : processesWith(program, true)) ::kill(pid_t(pid), SIGTERM);
        EXPECT_TRUE(run.waitForFinished(60000));
        out = QString::fromLocal8Bit(run.readAll());
    };

    // First run on a machine where no private server runs: it is created, the
    // administrator is printed, and once the program ends nothing of the server is left.
    QString out;
    runOnce(out);
    EXPECT_TRUE(out.contains("Usuario ADMIN, clave: ")) << out.toStdString();
    EXPECT_TRUE(out.contains("Clave especial")) << out.toStdString();
    EXPECT_TRUE(QFile::exists(settings));
    EXPECT_EQ(QFileInfo(settings).permissions() & othersAndGroup(), QFile::Permissions());
    EXPECT_EQ(QFileInfo(data).permissions() & othersAndGroup(), QFile::Permissions());
    EXPECT_TRUE(waitFor([&] { return processesWith("--datadir=" + data + "/data").isEmpty(); }, 30000))
        << "a server started by the run command is still running";

    // A server that was running before the command is left running.
    ASSERT_EQ(QProcess::execute(dbScript, {"start", data}), 0);
    ASSERT_FALSE(processesWith("--datadir=" + data + "/data").isEmpty());
    runOnce(out);
    EXPECT_FALSE(processesWith("--datadir=" + data + "/data").isEmpty()) << out.toStdString();
    QProcess::execute(dbScript, {"stop", data});
    EXPECT_TRUE(waitFor([&] { return processesWith("--datadir=" + data + "/data").isEmpty(); }, 30000));
}

}  // namespace
