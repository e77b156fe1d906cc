// The private database server: its folder is its owner's, its root account has a
// password kept there, the program's account may only work with data, the run command
// stops a server it started itself once the last program it opened on it has ended, and
// it brings the database of an older checkout to this one's tables and reference rows.
#include "support/Processes.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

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

using testsupport::processesWith;
using testsupport::waitFor;


// The environment of the run command on a home of its own, with the program as built.
QProcessEnvironment runEnvironment(const QString& build, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MARVO_BUILD_DIR", build);
    // The program as built: other test programs may be running it meanwhile.
    env.insert("MARVO_NO_BUILD", "1");
    env.insert("MARVO_SETTINGS", home + "/marvo.ini");
    env.insert("MARVO_DATA_DIR", home + "/db");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Runs the run command until its program shows the login, then closes the program; the
// command's output. `started` tells whether the program came up at all.
QString runUntilTheProgramShows(const QProcessEnvironment& env, const QString& build, bool* started = nullptr)
{
    const QString settings = env.value("MARVO_SETTINGS");
    const QString program = build + "/marvo --settings " + settings;
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start("bash", {testsupport::sourceDir() + "/scripts/marvo-run"});
    const bool up = waitFor(
        [&] { return !processesWith(program, true).isEmpty() || run.state() == QProcess::NotRunning; }, 240000)
        && !processesWith(program, true).isEmpty();
    if (started) *started = up;
    QThread::msleep(300);
    for (qint64 pid : processesWith(program, true)) ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(run.waitForFinished(60000));
    return QString::fromLocal8Bit(run.readAll());
}

TEST(PrivateServer, TheRunCommandStopsTheServerItStartedAndLeavesARunningOne)
{
    const QString build = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (!QFile::exists(build + "/marvo")) GTEST_SKIP() << "program not built";
    QTemporaryDir home;
    const QString data = home.path() + "/db";
    const QString settings = home.path() + "/marvo.ini";
    const QProcessEnvironment env = runEnvironment(build, home.path());
    const QString dbScript = testsupport::sourceDir() + "/scripts/marvo-db";

    // First run on a machine where no private server runs: it is created, the
    // administrator is printed, and once the program ends nothing of the server is left.
    bool started = false;
    QString out = runUntilTheProgramShows(env, build, &started);
    EXPECT_TRUE(started) << "the program did not start: " << out.toStdString();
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
    out = runUntilTheProgramShows(env, build, &started);
    EXPECT_TRUE(started) << out.toStdString();
    EXPECT_FALSE(processesWith("--datadir=" + data + "/data").isEmpty()) << out.toStdString();
    QProcess::execute(dbScript, {"stop", data});
    EXPECT_TRUE(waitFor([&] { return processesWith("--datadir=" + data + "/data").isEmpty(); }, 30000));
}

// The value of a key of a settings file's [database] section.
QString settingOf(const QString& file, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + "=")) return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

// Whether the program's account logs in on the private server of `data` with `password`.
bool accountLogsIn(const QString& data, const QString& password)
{
    bool ok = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", "program_account");
        c.setUserName("marvo");
        c.setPassword(password);
        c.setDatabaseName("marvo");
        c.setConnectOptions("UNIX_SOCKET=" + data + "/mysqld.sock");
        ok = c.open();
        c.close();
    }
    QSqlDatabase::removeDatabase("program_account");
    return ok;
}

// A number the server's root gives for a query on the private server of `data`.
QString rootScalar(const QString& data, const QString& sql)
{
    QProcess p;
    p.start("mariadb", {"--defaults-file=" + data + "/root.cnf", "--batch", "--skip-column-names", "marvo", "-e", sql});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(PrivateServer, ALostSettingsFileGetsANewOneAndTheDataStaysAsItWas)
{
    const QString build = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (!QFile::exists(build + "/marvo")) GTEST_SKIP() << "program not built";
    QTemporaryDir home;
    const QString data = home.path() + "/db";
    const QString settings = home.path() + "/marvo.ini";
    const QProcessEnvironment env = runEnvironment(build, home.path());
    const QString dbScript = testsupport::sourceDir() + "/scripts/marvo-db";

    bool started = false;
    QString out = runUntilTheProgramShows(env, build, &started);
    ASSERT_TRUE(started) << out.toStdString();
    const QString firstPassword = settingOf(settings, "password");
    ASSERT_FALSE(firstPassword.isEmpty());

    // The server keeps running across the runs below, so that its rows can be read.
    ASSERT_EQ(QProcess::execute(dbScript, {"start", data}), 0);
    const QString counts = "SELECT CONCAT((SELECT COUNT(*) FROM Clientes), '/', (SELECT COUNT(*) FROM Usuarios), '/', "
                           "(SELECT COUNT(*) FROM Movimientos), '/', (SELECT COUNT(*) FROM version))";
    const QString before = rootScalar(data, counts);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(accountLogsIn(data, firstPassword));

    // The settings file is lost: the next run starts the program on the same data, with a
    // new settings file whose password is the account's.
    ASSERT_TRUE(QFile::remove(settings));
    out = runUntilTheProgramShows(env, build, &started);
    EXPECT_TRUE(started) << "the program did not start: " << out.toStdString();
    EXPECT_FALSE(out.contains("Duplicate entry")) << out.toStdString();
    EXPECT_FALSE(out.contains("Usuario ADMIN, clave: ")) << out.toStdString();
    EXPECT_TRUE(out.contains("Settings written to " + settings)) << out.toStdString();
    ASSERT_TRUE(QFile::exists(settings));
    EXPECT_FALSE(QFile::exists(settings + ".new"));
    EXPECT_EQ(QFileInfo(settings).permissions() & othersAndGroup(), QFile::Permissions());
    const QString secondPassword = settingOf(settings, "password");
    EXPECT_FALSE(secondPassword.isEmpty());
    EXPECT_NE(secondPassword, firstPassword);
    EXPECT_TRUE(accountLogsIn(data, secondPassword));
    EXPECT_EQ(rootScalar(data, counts), before);

    // With its settings file there, a run changes nothing.
    out = runUntilTheProgramShows(env, build, &started);
    EXPECT_TRUE(started) << out.toStdString();
    EXPECT_EQ(settingOf(settings, "password"), secondPassword);
    EXPECT_TRUE(accountLogsIn(data, secondPassword));
    EXPECT_EQ(rootScalar(data, counts), before);

    QProcess::execute(dbScript, {"stop", data});
    EXPECT_TRUE(waitFor([&] { return processesWith("--datadir=" + data + "/data").isEmpty(); }, 30000));
}

// A stand-in for the program in a build folder of its own, for the run command: it writes
// its process number to the file MARVO_FAKE_PID names and waits until it is ended (asked
// to create the administrator, it does nothing).
QString fakeBuild(const QString& home)
{
    const QString build = home + "/build";
    QDir().mkpath(build);
    QFile f(build + "/marvo");
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("#!/bin/sh\n"
            "case \" $* \" in *\" --create-admin \"* | *\" --hash-passwords \"*) exit 0 ;; esac\n"
            "echo $$ > \"$MARVO_FAKE_PID.new\" && mv \"$MARVO_FAKE_PID.new\" \"$MARVO_FAKE_PID\"\n"
            // Kept running as ".../marvo --settings FILE", as the program is seen on the machine.
            "trap 'kill $! 2>/dev/null; exit 143' TERM INT HUP\n"
            "sleep 100000 &\n"
            "wait\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return build;
}

// One run of the run command with the stand-in program; a program still running when a
// test stops early is ended with it.
struct Run {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString pidFile;

    ~Run()
    {
        if (process->state() != QProcess::NotRunning && program() > 0) ::kill(pid_t(program()), SIGTERM);
        process->waitForFinished(60000);
    }

    // The stand-in program's process number, 0 until it has started.
    qint64 program() const
    {
        QFile f(pidFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    // Waits until the program has started; false when the run ended first.
    bool programUp() const
    {
        return waitFor([&] { return program() > 0 || process->state() == QProcess::NotRunning; }, 240000) &&
               program() > 0;
    }
    // Ends the program and waits for the run to end; the run's output.
    QString endProgram() const
    {
        if (program() > 0) ::kill(pid_t(program()), SIGTERM);
        EXPECT_TRUE(process->waitForFinished(60000));
        return output();
    }
    QString output() const { return QString::fromLocal8Bit(process->readAll()); }
};

std::unique_ptr<Run> startRun(QProcessEnvironment env, const QString& home, const QString& name,
                              const QString& checkout = testsupport::sourceDir())
{
    auto r = std::make_unique<Run>();
    r->pidFile = home + "/" + name + ".pid";
    env.insert("MARVO_FAKE_PID", r->pidFile);
    r->process->setProcessEnvironment(env);
    r->process->setProcessChannelMode(QProcess::MergedChannels);
    r->process->start("bash", {checkout + "/scripts/marvo-run"});
    return r;
}

bool serverRuns(const QString& data)
{
    return !processesWith("--datadir=" + data + "/data").isEmpty();
}

// Stops the private server of a folder when a test ends, also when it stops early.
struct ServerStopper {
    QString data;
    ~ServerStopper() { QProcess::execute(testsupport::sourceDir() + "/scripts/marvo-db", {"stop", data}); }
};

TEST(PrivateServer, TheServerRunsWhileAnyProgramOfTheRunCommandUsesIt)
{
    QTemporaryDir home;
    const QString data = home.path() + "/db";
    const ServerStopper stopper{data};
    const QString settings = home.path() + "/marvo.ini";
    const QProcessEnvironment env = runEnvironment(fakeBuild(home.path()), home.path());

    auto a = startRun(env, home.path(), "a");
    ASSERT_TRUE(a->programUp()) << a->output().toStdString();
    auto b = startRun(env, home.path(), "b");
    ASSERT_TRUE(b->programUp()) << b->output().toStdString();
    const QString password = settingOf(settings, "password");

    // The first program ends: the second's database still answers.
    a->endProgram();
    EXPECT_TRUE(serverRuns(data));
    EXPECT_TRUE(accountLogsIn(data, password));

    // A run killed without a word leaves its program using the server: the other run's end
    // does not stop it, the end of that program does.
    auto c = startRun(env, home.path(), "c");
    ASSERT_TRUE(c->programUp()) << c->output().toStdString();
    ::kill(pid_t(c->process->processId()), SIGKILL);
    EXPECT_TRUE(c->process->waitForFinished(60000));
    b->endProgram();
    EXPECT_TRUE(serverRuns(data));
    EXPECT_TRUE(accountLogsIn(data, password));

    // A run ended by a signal ends its program first, and leaves the server to the others.
    auto d = startRun(env, home.path(), "d");
    ASSERT_TRUE(d->programUp()) << d->output().toStdString();
    const qint64 dProgram = d->program();
    ::kill(pid_t(d->process->processId()), SIGTERM);
    EXPECT_TRUE(d->process->waitForFinished(60000));
    EXPECT_NE(::kill(pid_t(dProgram), 0), 0)
        << "the program of the run ended by a signal is still running";
    EXPECT_TRUE(serverRuns(data));
    EXPECT_TRUE(accountLogsIn(data, password));

    ::kill(pid_t(c->program()), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !serverRuns(data); }, 30000)) << "the server outlived its last program";
    EXPECT_TRUE(QDir(data + "/runs").isEmpty(QDir::Files | QDir::Hidden));
}

TEST(PrivateServer, RunsStartingAtOnceShareOneServerAndARecordOfADeadRunHoldsNothing)
{
    QTemporaryDir home;
    const QString data = home.path() + "/db";
    const ServerStopper stopper{data};
    const QProcessEnvironment env = runEnvironment(fakeBuild(home.path()), home.path());

    // Two runs at once on a new folder: one server, one database, both programs on it.
    auto a = startRun(env, home.path(), "a");
    auto b = startRun(env, home.path(), "b");
    ASSERT_TRUE(a->programUp()) << a->output().toStdString();
    ASSERT_TRUE(b->programUp()) << b->output().toStdString();
    EXPECT_EQ(processesWith("--datadir=" + data + "/data").size(), 1);
    EXPECT_EQ(rootScalar(data, "SELECT COUNT(*) FROM version"), "1");
    EXPECT_TRUE(accountLogsIn(data, settingOf(home.path() + "/marvo.ini", "password")));
    a->endProgram();
    EXPECT_TRUE(serverRuns(data));
    b->endProgram();
    EXPECT_TRUE(waitFor([&] { return !serverRuns(data); }, 30000));

    // Records left by runs that died: one names a process that has ended, one a number that
    // another process has taken since. Neither keeps the server running.
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForFinished());
    QProcess other;
    other.start("sleep", {"300"});
    ASSERT_TRUE(other.waitForStarted());
    const struct {
        const char* file;
        qint64 pid;
    } stale[] = {{"1000001", ended.processId()}, {"1000002", other.processId()}};
    for (const auto& r : stale) {
        QFile f(data + "/runs/" + r.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(r.pid) + " 1\n");
    }
    auto c = startRun(env, home.path(), "c");
    ASSERT_TRUE(c->programUp()) << c->output().toStdString();
    c->endProgram();
    EXPECT_TRUE(waitFor([&] { return !serverRuns(data); }, 30000)) << "a stale record kept the server running";
    EXPECT_TRUE(QDir(data + "/runs").isEmpty(QDir::Files | QDir::Hidden));
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

// The run command and database files of release `commit`, as its checkout held them, in
// `checkout`; false, with the reason, when the history does not hold it.
bool checkoutOf(const QString& commit, const QString& checkout, QString* why)
{
    QDir().mkpath(checkout);
    QProcess p;
    p.start("bash", {"-c", "git -C \"$1\" archive \"$2\" scripts db | tar -x -C \"$3\"", "bash", testsupport::sourceDir(),
                     commit, checkout});
    p.waitForFinished(120000);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    *why = "the checkout's history does not hold release " + commit + " (a shallow clone, or a copy of the files): " +
           QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return false;
}

// The checkout updated to this version: its files are replaced (new files, as git writes
// them, so that a run command of the earlier version still running reads its own script on).
void updateCheckout(const QString& checkout)
{
    for (const char* folder : {"scripts", "db"}) {
        QDir(checkout + "/" + folder).removeRecursively();
        QProcess::execute("cp", {"-r", testsupport::sourceDir() + "/" + folder, checkout + "/" + folder});
    }
}

// A window of every earlier release left open on the private server while the checkout is
// updated and this version's run command opens its program: the server runs on until the
// last program of either release has ended, whichever ends first, and then stops.
TEST(PrivateServer, AWindowOfAnEarlierReleaseClosedAfterTheUpdateNeverStopsTheServerUnderThisOne)
{
    const struct {
        const char* release;
        bool earlierClosedFirst;
    } cases[] = {
        {"a2ed856", true}, {"a2ed856", false}, {"8471ac3", true}, {"5046a8d", true}, {"633d67e", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.release) + (c.earlierClosedFirst ? ", its window closed first" : ", closed last"));
        QTemporaryDir home;
        const QString data = home.path() + "/db";
        const ServerStopper stopper{data};
        const QString checkout = home.path() + "/checkout";
        QString why;
        if (!checkoutOf(c.release, checkout, &why)) GTEST_SKIP() << why.toStdString();
        const QProcessEnvironment env = runEnvironment(fakeBuild(home.path()), home.path());

        auto earlier = startRun(env, home.path(), "earlier", checkout);
        ASSERT_TRUE(earlier->programUp()) << earlier->output().toStdString();
        ASSERT_TRUE(serverRuns(data));
        updateCheckout(checkout);
        auto now = startRun(env, home.path(), "now", checkout);
        ASSERT_TRUE(now->programUp()) << now->output().toStdString();
        const QString password = settingOf(home.path() + "/marvo.ini", "password");
        ASSERT_TRUE(accountLogsIn(data, password));

        const ::Run& first = c.earlierClosedFirst ? *earlier : *now;
        const ::Run& last = c.earlierClosedFirst ? *now : *earlier;
        first.endProgram();
        // Its run command's end, and any watcher it left, have had their time.
        QThread::sleep(3);
        EXPECT_TRUE(serverRuns(data)) << "the server stopped under the program still open: " << first.output().toStdString();
        EXPECT_TRUE(accountLogsIn(data, password));
        last.endProgram();
        EXPECT_TRUE(waitFor([&] { return !serverRuns(data); }, 30000)) << "the server outlived the last program";
    }
}

// A program opened on the private server by other means than the run command (a window
// started by hand with a settings file that names the server's socket, written as the
// program reads it) while a run that started the server is open: the run's end leaves the
// server to that program, and once that program ends too, no program uses the server and
// it stops.
TEST(PrivateServer, AServerLeftToAProgramOpenedByHandStopsWhenThatProgramEnds)
{
    const struct {
        const char* name;
        bool spacedWithCrLf;  // "socket = ..." lines ending in CR LF, as the program also reads them
    } cases[] = {{"its own settings file", false}, {"a settings file with blanks and CR LF", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString data = home.path() + "/db";
        const ServerStopper stopper{data};
        const QString settings = home.path() + "/marvo.ini";
        const QString build = fakeBuild(home.path());
        QProcessEnvironment env = runEnvironment(build, home.path());

        auto run = startRun(env, home.path(), "run");
        ASSERT_TRUE(run->programUp()) << run->output().toStdString();
        ASSERT_TRUE(serverRuns(data));

        QString byHandSettings = settings;
        if (c.spacedWithCrLf) {
            byHandSettings = home.path() + "/byhand.ini";
            QFile f(byHandSettings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[database]\r\nserver=\r\nsocket = %1\r\ndatabase = marvo\r\nuser = marvo\r\n")
                        .arg(settingOf(settings, "socket"))
                        .toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        QProcess byHand;
        env.insert("MARVO_FAKE_PID", home.path() + "/byhand.pid");
        byHand.setProcessEnvironment(env);
        byHand.start(build + "/marvo", {"--settings", byHandSettings});
        ASSERT_TRUE(waitFor([&] { return QFile::exists(home.path() + "/byhand.pid"); }, 30000));

        run->endProgram();
        QThread::sleep(3);
        EXPECT_TRUE(serverRuns(data)) << "the server stopped under the program opened by hand";

        byHand.terminate();
        ASSERT_TRUE(byHand.waitForFinished(30000));
        EXPECT_TRUE(waitFor([&] { return !serverRuns(data); }, 30000))
            << "the server started by the run command runs on with no program left on it";
    }
}

// The lines a move prints as it goes, in order: the program's sessions ended (the database
// holds the program's tables), each file and each table with its rows.
const char* const kMoveLines[] = {
    "marvo-db move: the program's sessions on the database marvo ended on 1 server\\(s\\); a station's next press is "
    "refused until the move ends\n",
    "db/schema\\.sql: the tables the database lacks\n",
    "db/adopt-existing\\.sql: table movimientos, \\d+ rows: engine, character set and dates\n",
    "db/adopt-existing\\.sql: table menu, \\d+ rows: columns, types and keys\n",
    "db/adopt-existing\\.sql: table Movimientos, \\d+ rows: columns, types and keys\n",
    "db/reference\\.sql: the rows every installation needs\n",
};

// Whether a move's output holds those lines in their order, and nothing but such lines.
bool showsWhereTheMoveIs(const QString& out)
{
    qsizetype at = 0;
    for (const char* line : kMoveLines) {
        const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(line)).match(out, at);
        if (!m.hasMatch()) return false;
        at = m.capturedEnd();
    }
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QStringLiteral("db/")) && !line.startsWith(QStringLiteral("marvo-db move: the program's sessions ")))
            return false;
    return true;
}

TEST(PrivateServer, TheRunCommandBringsADatabaseOfAnOlderCheckoutToThisOne)
{
    QTemporaryDir home;
    const QString data = home.path() + "/db";
    const ServerStopper stopper{data};
    const QProcessEnvironment env = runEnvironment(fakeBuild(home.path()), home.path());
    const QString dbScript = testsupport::sourceDir() + "/scripts/marvo-db";
    {
        auto first = startRun(env, home.path(), "first");
        ASSERT_TRUE(first->programUp()) << first->output().toStdString();
        first->endProgram();
    }
    // Kept running across the runs below, so that the database can be read and changed.
    ASSERT_EQ(QProcess::execute(dbScript, {"start", data}), 0);
    const QString tables = rootScalar(
        data, "SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo'");
    const QString definitions =
        "SELECT GROUP_CONCAT(CONCAT_WS(':', TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
        "IFNULL(COLUMN_DEFAULT, 'NULL'), IFNULL(COLLATION_NAME, '')) ORDER BY TABLE_NAME, ORDINAL_POSITION SEPARATOR ' ') "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'marvo'";
    const QString contents = "CHECKSUM TABLE " + tables;
    ASSERT_FALSE(tables.isEmpty());
    const QString definitionsBefore = rootScalar(data, definitions), contentsBefore = rootScalar(data, contents);

    struct Case {
        const char* name;
        const char* change;  // what an older checkout's database lacks
        const char* check;
    };
    const Case cases[] = {
        {"at this checkout's level", "", "SELECT COUNT(*) FROM Movimientos"},
        {"a table dropped", "DROP TABLE numeradores",
         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'marvo' AND TABLE_NAME = 'numeradores'"},
        {"the version lowered", "UPDATE version SET Version = Version - 1", "SELECT MAX(Version) FROM version"},
        {"a reference row missing", "DELETE FROM menu WHERE Cod_Permiso = 22",
         "SELECT Descripcion FROM menu WHERE Cod_Permiso = 22"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString expected = rootScalar(data, c.check);
        if (*c.change) {
            rootScalar(data, c.change);
            ASSERT_NE(rootScalar(data, c.check), expected);
        }
        // An older checkout left no record of the level it brought the database to.
        QFile::remove(data + "/level");
        auto run = startRun(env, home.path(), "run" + QString::number(++n));
        EXPECT_TRUE(run->programUp()) << run->output().toStdString();
        const QString out = run->endProgram();
        EXPECT_TRUE(out.contains("Bringing the database to this version of the program")) << out.toStdString();
        EXPECT_TRUE(showsWhereTheMoveIs(out.mid(out.indexOf("Bringing")).section(QLatin1Char('\n'), 1)))
            << out.toStdString();
        EXPECT_EQ(rootScalar(data, c.check).toStdString(), expected.toStdString());
        EXPECT_EQ(rootScalar(data, definitions).toStdString(), definitionsBefore.toStdString());
        if (!*c.change) {
            EXPECT_EQ(rootScalar(data, contents), contentsBefore);
        }
    }

    // Once brought, the next run opens the program without bringing it again.
    const QString contentsNow = rootScalar(data, contents);
    auto again = startRun(env, home.path(), "again");
    EXPECT_TRUE(again->programUp()) << again->output().toStdString();
    EXPECT_FALSE(again->endProgram().contains("Bringing"));
    EXPECT_EQ(rootScalar(data, contents), contentsNow);

    QProcess::execute(dbScript, {"stop", data});
    EXPECT_TRUE(waitFor([&] { return !serverRuns(data); }, 30000));
}

// Runs marvo-db with ARGS, INPUT on its standard input; its exit code, its error output in
// `err` and, when asked, its output in `out`.
int runDbScript(const QStringList& args, const QByteArray& input, QString* err, QString* out = nullptr)
{
    QProcess p;
    p.start(testsupport::sourceDir() + "/scripts/marvo-db", args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    *err = QString::fromUtf8(p.readAllStandardError());
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
}

TEST(PrivateServer, TheMoveCommandLoadsTheFilesInOrderAndStopsAtTheFirstThatFails)
{
    // One server, reached both as a private server (by its folder) and as a company's
    // (by host and port, as an administrator of its own).
    QTemporaryDir home;
    const QString data = home.path() + "/db";
    const ServerStopper stopper{data};
    const QString dbScript = testsupport::sourceDir() + "/scripts/marvo-db";
    const int port = testsupport::freePort();
    ASSERT_GT(port, 0);
    ASSERT_EQ(QProcess::execute(dbScript, QStringList{"start", data, "--skip-networking=0", "--bind-address=127.0.0.1",
                                                       "--port=" + QString::number(port)} +
                                              testsupport::tlsServerOptions()),
              0);
    const QString adminPassword = "Admin" + QString::number(::getpid()) + "x";
    QString err;
    ASSERT_EQ(runDbScript({"account", data, "-"}, "Cuenta1\n", &err), 0) << err.toStdString();
    rootScalar(data, "CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY '" + adminPassword +
                         "'; GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1'");
    for (const char* file : {"schema", "reference"}) {
        QProcess p;
        p.setStandardInputFile(testsupport::sourceDir() + "/db/" + file + ".sql");
        p.start("mariadb", {"--defaults-file=" + data + "/root.cnf", "marvo"});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << file;
    }
    const QString version = rootScalar(data, "SELECT MAX(Version) FROM version");
    const QString numeradores =
        "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' AND TABLE_NAME = 'numeradores'";

    struct Form {
        const char* name;
        QStringList args;
        QByteArray input;
    };
    const Form forms[] = {
        {"private", {"move", data}, {}},
        {"by host and port",
         {"move", "--host", "127.0.0.1", "--port", QString::number(port), "--admin", "instalador", "--ca",
          testsupport::tls().ca},
         adminPassword.toUtf8() + "\n"},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        auto move = [&](QString* err) { return runDbScript(f.args, f.input, err); };

        // A database that lacks a table and whose version is an older one: brought to this
        // checkout, twice over with nothing to change the second time.
        rootScalar(data, "DROP TABLE numeradores; UPDATE version SET Version = Version - 1");
        for (int i = 0; i < 2; ++i) {
            QString out;
            EXPECT_EQ(runDbScript(f.args, f.input, &err, &out), 0) << err.toStdString();
            EXPECT_TRUE(showsWhereTheMoveIs(out)) << out.toStdString();
            EXPECT_EQ(rootScalar(data, numeradores), "1");
            EXPECT_EQ(rootScalar(data, "SELECT MAX(Version) FROM version"), version);
        }

        // A step that fails stops the move there: the file before it was loaded, the one
        // after it was not (the version stays the older one).
        rootScalar(data, "DROP TABLE numeradores; UPDATE version SET Version = Version - 1 ORDER BY Version; "
                         "DROP TABLE menu; CREATE VIEW menu AS SELECT 1 AS Cod_Permiso");
        EXPECT_EQ(move(&err), 1);
        EXPECT_TRUE(err.contains(QRegularExpression(
            "marvo-db move: db/(adopt-existing|reference)\\.sql stopped with the error above; "
            "the files after it were not loaded\n$")))
            << err.toStdString();
        EXPECT_EQ(rootScalar(data, numeradores), "1");
        EXPECT_NE(rootScalar(data, "SELECT MAX(Version) FROM version"), version);
        rootScalar(data, "DROP VIEW menu");
    }
    // The refusal when the private server is not running.
    QProcess::execute(dbScript, {"stop", data});
    EXPECT_EQ(runDbScript({"move", data}, {}, &err), 1);
    EXPECT_EQ(err, "marvo-db move: the server of " + data + " is not running (marvo-db start " + data + ")\n");
}

TEST(PrivateServer, AStalePidFileNamesNoServerAndStopSignalsNothing)
{
    // After a power loss the pid file may hold the number of another program of the user:
    // a program that is no server at all, or the server of another folder.
    const QString dbScript = testsupport::sourceDir() + "/scripts/marvo-db";
    QProcess sleeper;
    sleeper.start("sleep", {"300"});
    ASSERT_TRUE(sleeper.waitForStarted());
    QFile otherPidFile(QFileInfo(testsupport::socketPath()).absolutePath() + "/mysqld.pid");
    ASSERT_TRUE(otherPidFile.open(QIODevice::ReadOnly));
    const qint64 otherServer = otherPidFile.readAll().trimmed().toLongLong();
    ASSERT_GT(otherServer, 0);
    struct Case {
        const char* name;
        qint64 pid;
    };
    const Case cases[] = {{"sleep", sleeper.processId()}, {"the server of another folder", otherServer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        {
            QFile pidFile(dir.path() + "/mysqld.pid");
            ASSERT_TRUE(pidFile.open(QIODevice::WriteOnly));
            pidFile.write(QByteArray::number(c.pid) + "\n");
        }
        EXPECT_EQ(QProcess::execute(dbScript, {"running", dir.path()}), 1);
        EXPECT_EQ(QProcess::execute(dbScript, {"stop", dir.path()}), 0);
        QThread::msleep(300);
        EXPECT_EQ(::kill(pid_t(c.pid), 0), 0) << "the process was signalled";
    }
    EXPECT_EQ(sleeper.state(), QProcess::Running);
    // The other folder's server still answers.
    QSqlQuery q(testsupport::db());
    EXPECT_TRUE(q.exec("SELECT 1") && q.next());
    sleeper.kill();
    sleeper.waitForFinished();
}

TEST(PrivateServer, NoPasswordStandsOnACommandLine)
{
    // Every call of the MariaDB clients is recorded with its arguments; neither the root
    // password the first start sets nor the program's account password may be among them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString log = dir.path() + "/argv.log";
    for (const QString client : {"mariadb", "mariadb-admin"}) {
        const QString real = QStandardPaths::findExecutable(client);
        ASSERT_FALSE(real.isEmpty()) << client.toStdString();
        QFile w(bin + "/" + client);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"%1 $*\" >> '%2'\nexec '%3' \"$@\"\n")
                    .arg(client, log, real)
                    .toUtf8());
        w.close();
        ASSERT_TRUE(w.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", bin + ":" + env.value("PATH"));
    env.insert("MARVO_DB_OWNER", QString::number(::getpid()));
    const QString dbScript = testsupport::sourceDir() + "/scripts/marvo-db";
    const QString server = dir.path() + "/server";
    auto run = [&](const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(dbScript, args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(300000);
        return p.exitCode();
    };
    ASSERT_EQ(run({"start", server}), 0);
    const QString accountPassword = "Cuenta" + QString::number(::getpid()) + "x";
    EXPECT_EQ(run({"account", server, "-"}, accountPassword.toUtf8() + "\n"), 0);
    const QString rootPassword = settingOf(server + "/root.cnf", "password");
    run({"stop", server});

    ASSERT_GE(rootPassword.size(), 16);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString calls = QString::fromUtf8(f.readAll());
    // The clients were called (the record shows what they were given) ...
    EXPECT_TRUE(calls.contains("mariadb --no-defaults -uroot --socket=" + server + "/mysqld.sock")) << calls.toStdString();
    EXPECT_TRUE(calls.contains("mariadb-admin ")) << calls.toStdString();
    // ... and no password was given on their command lines.
    EXPECT_FALSE(calls.contains(rootPassword)) << calls.toStdString();
    EXPECT_FALSE(calls.contains(accountPassword)) << calls.toStdString();
}

}  // namespace
