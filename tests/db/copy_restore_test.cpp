// Copies of the database and their restores: `scripts/marvo-db copy` gives a copy its name
// only when it is whole and keeps the private server from being stopped under it;
// `scripts/marvo-db restore` refuses a copy that is not whole before it changes anything,
// and the program refuses every login until a restore has run to its end. A copy of the
// private database brings back the settings its figures and printouts need; README's steps
// restore it on a new machine.
#include "support/Processes.h"
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "ledger/Ledger.h"
#include "reports/Reporte_Cuentas_a_Cobrar.h"
#include "runtime/Formats.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Passwords.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using Out = testsupport::ProcessOut;
using testsupport::processesWith;
using testsupport::waitFor;



QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file's mode, as ls shows it in octal ("600").
QString modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return "none";
    return QString::number(st.st_mode & 0777, 8);
}

QString lastLine(const QString& path)
{
    const QByteArray all = fileBytes(path).trimmed();
    return QString::fromUtf8(all.mid(all.lastIndexOf('\n') + 1));
}

// One machine of a user: its home, with the private server's folder and the settings file
// where the README puts them, and the commands run as that user runs them.
class Machine {
public:
    Machine() { QDir().mkpath(home_.path()); }
    ~Machine() { db({"stop", data()}); }

    QString home() const { return home_.path(); }
    QString data() const { return home_.path() + "/.local/share/marvo/db"; }
    QString settings() const { return home_.path() + "/.config/marvo/marvo.ini"; }
    QString build() const { return qEnvironmentVariable("MARVO_BUILD_DIR"); }

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* k : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "MARVO_SETTINGS", "MARVO_DATA_DIR", "MARVO_DB_OWNER",
                              "MARVO_PROGRESS_SECONDS"})
            e.remove(k);
        if (!progressSeconds.isEmpty()) e.insert("MARVO_PROGRESS_SECONDS", progressSeconds);
        e.insert("HOME", home());
        e.insert("MARVO_BUILD_DIR", build());
        // The program as built: other test programs may be running it meanwhile.
        e.insert("MARVO_NO_BUILD", "1");
        e.insert("QT_QPA_PLATFORM", "offscreen");
        return e;
    }

    Out run(const QString& program, const QStringList& args, const QByteArray& input = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(env());
        p.setWorkingDirectory(testsupport::sourceDir());
        return testsupport::runToEnd(p, program, args, input, 600000);
    }
    Out db(const QStringList& args) const { return run(testsupport::sourceDir() + "/scripts/marvo-db", args); }
    // Commands as the README writes them, from the checkout's folder.
    Out shell(const QString& commands) const { return run("bash", {"-c", commands}); }

    // What the client prints for statements on the private server, as its root.
    QString sql(const QString& statements) const
    {
        const Out r = run("mariadb", {"--defaults-file=" + data() + "/root.cnf", "--batch", "--skip-column-names",
                                      "--default-character-set=utf8mb4", "marvo"},
                          statements.toUtf8());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }
    bool serverRuns() const { return !processesWith("--datadir=" + data() + "/data").isEmpty(); }

    // The program a run command opened on this machine.
    QList<qint64> programs() const { return processesWith(build() + "/marvo --settings " + settings(), true); }

    // The seconds between two progress lines of a copy or a restore; empty: the default.
    QString progressSeconds;

private:
    QTemporaryDir home_;
};

// `scripts/marvo-run` on a machine, its program open until endProgram().
class RunCommand {
public:
    explicit RunCommand(const Machine& m)
        : m_(m)
    {
        p_.setProcessEnvironment(m.env());
        p_.setWorkingDirectory(testsupport::sourceDir());
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start("bash", {testsupport::sourceDir() + "/scripts/marvo-run"});
    }
    ~RunCommand()
    {
        if (p_.state() != QProcess::NotRunning) endProgram();
    }
    bool programUp()
    {
        return waitFor([&] { return !m_.programs().isEmpty() || p_.state() == QProcess::NotRunning; }, 240000) &&
               !m_.programs().isEmpty();
    }
    // The user closes the program; the run command's output.
    QString endProgram()
    {
        QThread::msleep(300);
        for (qint64 pid : m_.programs()) ::kill(pid_t(pid), SIGTERM);
        EXPECT_TRUE(p_.waitForFinished(60000));
        return QString::fromLocal8Bit(p_.readAll());
    }

private:
    const Machine& m_;
    QProcess p_;
};

// A machine's first run: the private server, its settings file and the demo database;
// the program is closed once it shows.
void firstRun(const Machine& m)
{
    RunCommand run(m);
    ASSERT_TRUE(run.programUp()) << run.endProgram().toStdString();
    run.endProgram();
    ASSERT_TRUE(waitFor([&] { return !m.serverRuns(); }, 30000));
}

// An administrator connection to the private server of a machine (for a lock it holds).
class RootConnection {
public:
    RootConnection(const Machine& m, const QString& name)
        : name_(name)
    {
        QString password;
        for (const QByteArray& line : fileBytes(m.data() + "/root.cnf").split('\n'))
            if (line.startsWith("password=")) password = QString::fromUtf8(line.mid(9));
        QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", name_);
        c.setUserName("root");
        c.setPassword(password);
        c.setDatabaseName("marvo");
        c.setConnectOptions("UNIX_SOCKET=" + m.data() + "/mysqld.sock");
        EXPECT_TRUE(c.open()) << c.lastError().text().toStdString();
    }
    ~RootConnection()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        const bool ok = q.exec(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }

private:
    QString name_;
};

// The rows a restore must bring back, as one text: the ledger's count and every row's sum,
// the users and the counters.
QString rowsOf(const Machine& m)
{
    return m.sql("SELECT COUNT(*), SUM(Cuenta_Entrada), SUM(Valor) FROM Movimientos; "
                 "SELECT GROUP_CONCAT(Usuario ORDER BY Usuario) FROM Usuarios; "
                 "CHECKSUM TABLE Movimientos, numeradores, version")
        .replace(QRegularExpression("marvo\\.\\w+\\t"), "");
}

// The program's login on a machine, with its settings file: whether the main window opened,
// and what the boxes said.
bool logsIn(const Machine& m, const QString& user, const QString& password, QString* said = nullptr)
{
    testsupport::resetProgram();
    testsupport::Boxes::answerAll(rt::vbOK);
    rt::Settings::setFile(m.settings());
    fixtures::entrar(user, password);
    const bool in = Menu_Principal::get()->isVisible();
    if (said) *said = testsupport::Boxes::texts().join(" | ");
    testsupport::resetProgram();
    testsupport::Boxes::reset();
    fixtures::restoreSettings();
    return in;
}

// The ledger of the machine grows to a copy of some megabytes (the dump takes its time
// over it), with a user of the company's.
void fillCompany(const Machine& m)
{
    m.sql("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES ('GERENTE', 'TODOS', '" +
          Passwords::hash("Clave1") + "', '0'); "
          "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta_Entrada, Valor, Obs) "
          "SELECT 'TR_B', '2024-01-02', '2024-01-02', 1, seq, seq, REPEAT('X', 200) FROM seq_1_to_40000; "
          "INSERT IGNORE INTO numeradores (nombre, ultimo) VALUES ('orden_compra.Cod_Orden', 41)");
}

// The table's row of one case.
struct Row {
    QString what, copySays = {}, underTheName = {}, restoreSays = {}, rowsAfter = {}, login = {};
};

QString firstLineOf(const QString& text, const QString& prefix)
{
    for (const QString& l : text.split('\n'))
        if (l.startsWith(prefix)) return l;
    return {};
}

// What a failed copy said: the dump's error and the command's own line.
QString copyFailure(int code, const QString& err)
{
    return QString("status %1: %2 / %3").arg(code).arg(firstLineOf(err, "mariadb-dump:"), firstLineOf(err, "marvo-db copy:"));
}

// The mariadb-dump of a copy in progress on a machine, and whether it waits for a table.
QList<qint64> dumps(const Machine& m)
{
    return processesWith("mariadb-dump --defaults-file=" + m.data() + "/root.cnf");
}
bool dumpsWaiting(const Machine& m, int n)
{
    return waitFor(
        [&] {
            return m.sql("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE LIKE 'Waiting for table%'")
                       .trimmed()
                       .toInt() >= n;
        },
        60000);
}

TEST(CopyAndRestore, EveryCopyIsWholeOrNotThereAndEveryRestoreWholeOrRefused)
{
    const Machine m;
    firstRun(m);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m.db({"start", m.data()}).code, 0);
    fillCompany(m);

    const QString file = m.home() + "/marvo-copia.sql";
    const QString plain = m.home() + "/plain.sql";
    // The README's former plain dump, into a file of its own, as the copies are made.
    const QString plainDump = "mariadb-dump --defaults-file=" + m.data() +
                              "/root.cnf --single-transaction --default-character-set=utf8mb4 marvo > " + plain;

    // The last good copy, which every failed copy must leave as it is.
    Out r = m.db({"copy", file, m.data()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray older = fileBytes(file);
    const QString rowsOfOlder = rowsOf(m);
    m.sql("INSERT INTO Movimientos (Serie, Cod_Cuenta, Cuenta_Entrada) VALUES ('TR_B', 1, 7777777)");
    const QString rowsNow = rowsOf(m);
    ASSERT_NE(rowsNow, rowsOfOlder);

    auto leftovers = [&] {
        return QDir(m.home()).entryList({"marvo-copia.sql.*.part"}, QDir::Files);
    };
    auto underTheName = [&]() -> QString {
        if (!QFile::exists(file)) return "nothing";
        if (fileBytes(file) == older) return "the older copy, unchanged";
        if (!lastLine(file).startsWith("-- Dump completed")) return "A COPY THAT IS NOT WHOLE";
        return "a new whole copy, mode " + modeOf(file);
    };
    auto mode = [&] { return modeOf(file); };
    // What a restore of `copy` says (its last line), the rows after it and the login.
    auto restore = [&](const QString& copy, Row& row, const QString& rowsBefore, bool whole) {
        const Out rr = m.db({"restore", copy, m.data()});
        const QString said = (rr.code == 0 ? rr.out : rr.err).trimmed();
        row.restoreSays = QString("status %1: %2").arg(rr.code).arg(said.section('\n', -1));
        const QString after = rowsOf(m);
        row.rowsAfter = after == rowsBefore ? (whole ? "whole (the copy's)" : "unchanged") : "CHANGED";
        QString loginSaid;
        row.login = logsIn(m, "GERENTE", "clave1", &loginSaid) ? "opens" : "refused: " + loginSaid;
        return rr;
    };
    QList<Row> table;
    // The plain dump that README's former way left under the same failure: the restore
    // refuses it and changes nothing; the row goes into the table.
    auto refusesThePlainDump = [&](Row& row) {
        const Out rr = restore(plain, row, rowsNow, false);
        EXPECT_EQ(rr.code, 1);
        EXPECT_TRUE(rr.err.contains("is not a whole copy")) << rr.err.toStdString();
        EXPECT_EQ(rowsOf(m), rowsNow);
        EXPECT_EQ(row.login, "opens");
        row.restoreSays = "of the plain dump: " + row.restoreSays;
        table << row;
    };

    // 1. The user closes the program while the copy runs: the server the run command started
    // goes on until the copy has ended, then stops.
    {
        Row row{"the program closes while copying"};
        ASSERT_EQ(m.db({"stop", m.data()}).code, 0);
        ASSERT_TRUE(waitFor([&] { return !m.serverRuns(); }, 30000));
        RunCommand run(m);
        ASSERT_TRUE(run.programUp());
        auto lock = std::make_unique<RootConnection>(m, "copy_lock");
        lock->exec("LOCK TABLES numeradores WRITE");
        QProcess copy;
        copy.setProcessEnvironment(m.env());
        copy.start(testsupport::sourceDir() + "/scripts/marvo-db", {"copy", file, m.data()});
        ASSERT_TRUE(dumpsWaiting(m, 1));
        run.endProgram();
        EXPECT_TRUE(m.serverRuns()) << "the server was stopped under the copy";
        // A program opened meanwhile keeps the server after the copy has ended, until it closes.
        RunCommand second(m);
        ASSERT_TRUE(second.programUp());
        lock->exec("UNLOCK TABLES");
        lock.reset();
        ASSERT_TRUE(copy.waitForFinished(120000));
        row.copySays = QString("status %1: %2").arg(copy.exitCode()).arg(QString::fromUtf8(copy.readAllStandardOutput()).trimmed().section('\n', -1));
        EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
        QThread::msleep(3000);
        EXPECT_TRUE(m.serverRuns()) << "the server was stopped under a program opened while the copy ran";
        const QString secondSaid = second.endProgram();
        EXPECT_TRUE(waitFor([&] { return !m.serverRuns(); }, 60000))
            << "the server outlived the copy and the programs; the run said: " << secondSaid.toStdString()
            << "; runs: " << QDir(m.data() + "/runs").entryList(QDir::Files).join(' ').toStdString()
            << "; run.server: " << fileBytes(m.data() + "/run.server").toStdString()
            << "; processes: " << m.shell("pgrep -af " + m.home() + " || true").out.toStdString();
        row.underTheName = underTheName();
        EXPECT_EQ(mode(), "600");
        EXPECT_TRUE(lastLine(file).startsWith("-- Dump completed")) << lastLine(file).toStdString();
        EXPECT_TRUE(leftovers().isEmpty());
        ASSERT_EQ(m.db({"start", m.data()}).code, 0);
        m.sql("DELETE FROM Movimientos WHERE Cuenta_Entrada = 7777777");
        const Out rr = restore(file, row, rowsNow, true);
        EXPECT_EQ(rr.code, 0) << rr.err.toStdString();
        EXPECT_EQ(rowsOf(m), rowsNow);
        EXPECT_EQ(row.login, "opens");
        table << row;
        // The older copy again, for the cases below.
        QFile::remove(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(older);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // 2. The server ends under the copy (killed): the copy says so and leaves the older one;
    // the plain dump made beside it ends after a whole statement, and the restore refuses it.
    {
        Row row{"the server ends under the copy"};
        auto lock = std::make_unique<RootConnection>(m, "copy_lock");
        lock->exec("LOCK TABLES numeradores WRITE");
        QProcess copy, bare;
        copy.setProcessEnvironment(m.env());
        copy.start(testsupport::sourceDir() + "/scripts/marvo-db", {"copy", file, m.data()});
        bare.setProcessEnvironment(m.env());
        bare.start("bash", {"-c", plainDump});
        ASSERT_TRUE(dumpsWaiting(m, 2));
        const QString pid = m.db({"pid", m.data()}).out.trimmed();
        ASSERT_FALSE(pid.isEmpty());
        ::kill(pid_t(pid.toLongLong()), SIGKILL);
        lock.reset();
        ASSERT_TRUE(copy.waitForFinished(120000));
        ASSERT_TRUE(bare.waitForFinished(120000));
        EXPECT_NE(copy.exitCode(), 0);
        EXPECT_NE(bare.exitCode(), 0);
        row.copySays = copyFailure(copy.exitCode(), QString::fromUtf8(copy.readAllStandardError()));
        row.underTheName = underTheName();
        EXPECT_EQ(fileBytes(file), older);
        EXPECT_TRUE(leftovers().isEmpty());
        ASSERT_TRUE(waitFor([&] { return !m.serverRuns(); }, 30000));
        ASSERT_EQ(m.db({"start", m.data()}).code, 0);
        EXPECT_FALSE(lastLine(plain).startsWith("-- Dump completed"));
        refusesThePlainDump(row);
    }

    // 3. A size limit cuts the copy (and the plain dump) in the middle of a statement.
    {
        Row row{"a copy cut by a size limit"};
        r = m.shell("ulimit -f 512; exec scripts/marvo-db copy " + file + " " + m.data());
        EXPECT_EQ(r.code, 1);
        row.copySays = copyFailure(r.code, r.err);
        row.underTheName = underTheName();
        EXPECT_EQ(fileBytes(file), older);
        EXPECT_TRUE(leftovers().isEmpty());
        const Out bare = m.shell("ulimit -f 512; " + plainDump);
        EXPECT_NE(bare.code, 0);
        EXPECT_GT(QFileInfo(plain).size(), 0);
        EXPECT_LE(QFileInfo(plain).size(), 512 * 1024);
        refusesThePlainDump(row);
    }

    // 4. The copy is killed half-way (with its dump): its temporary file stays behind, cut;
    // the copy's name keeps the older copy; the restore refuses the temporary file.
    {
        Row row{"a copy killed half-way"};
        auto lock = std::make_unique<RootConnection>(m, "copy_lock");
        lock->exec("LOCK TABLES numeradores WRITE");
        QProcess copy;
        copy.setProcessEnvironment(m.env());
        copy.start(testsupport::sourceDir() + "/scripts/marvo-db", {"copy", file, m.data()});
        ASSERT_TRUE(dumpsWaiting(m, 1));
        const QList<qint64> dumping = dumps(m);
        ASSERT_EQ(dumping.size(), 1);
        copy.kill();
        ::kill(pid_t(dumping[0]), SIGKILL);
        ASSERT_TRUE(copy.waitForFinished(60000));
        lock.reset();
        row.copySays = "killed: says nothing";
        row.underTheName = underTheName();
        EXPECT_EQ(fileBytes(file), older);
        const QStringList left = leftovers();
        ASSERT_EQ(left.size(), 1);
        row.underTheName += ", and its temporary file beside it";
        const Out rr = restore(m.home() + "/" + left[0], row, rowsNow, false);
        EXPECT_EQ(rr.code, 1);
        EXPECT_TRUE(rr.err.contains("is not a whole copy")) << rr.err.toStdString();
        EXPECT_EQ(rowsOf(m), rowsNow);
        EXPECT_EQ(row.login, "opens");
        row.restoreSays = "of its temporary file: " + row.restoreSays;
        QFile::remove(m.home() + "/" + left[0]);
        table << row;
    }

    // 5. A whole copy, restored over rows changed since: the copy's rows, whole.
    {
        Row row{"a whole copy"};
        r = m.db({"copy", file, m.data()});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        row.copySays = QString("status %1: %2").arg(r.code).arg(r.out.trimmed().section('\n', -1));
        row.underTheName = underTheName();
        EXPECT_EQ(mode(), "600");
        EXPECT_NE(fileBytes(file), older);
        m.sql("DELETE FROM Movimientos WHERE Cod_Movimientos % 3 = 0; UPDATE numeradores SET ultimo = ultimo + 5; "
              "DELETE FROM Usuarios WHERE Usuario = 'GERENTE'");
        ASSERT_NE(rowsOf(m), rowsNow);
        const Out rr = restore(file, row, rowsNow, true);
        EXPECT_EQ(rr.code, 0) << rr.err.toStdString();
        // It said where the load was, table by table.
        EXPECT_TRUE(rr.err.contains(QRegularExpression("marvo-db restore: table `movimientos`, at \\d+% of the copy\n")))
            << rr.err.toStdString();
        EXPECT_EQ(rowsOf(m), rowsNow);
        EXPECT_EQ(row.login, "opens");
        table << row;
    }

    // 6. A whole copy whose load stops half-way (here a statement the server refuses, as a
    // full disk or a lost connection would stop it): the restore says so, the database stays
    // marked, and every login is refused, naming the way out, until a restore runs to its end.
    {
        Row row{"a whole copy whose load stops"};
        QByteArray broken = fileBytes(file);
        const qsizetype at = broken.indexOf("-- Table structure for table `numeradores`");
        ASSERT_GT(at, 0);
        broken.insert(at, "INSERT INTO tabla_que_no_existe VALUES (1);\n");
        const QString brokenFile = m.home() + "/marvo-copia-rota.sql";
        QFile f(brokenFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(broken);
        f.close();
        row.copySays = "(the whole copy above)";
        row.underTheName = "a whole copy";
        // Rows changed since the copy: the ledger, before the stop, comes from the copy; the
        // counters, after it, stay as they were.
        m.sql("DELETE FROM Movimientos WHERE Cod_Movimientos % 3 = 0; UPDATE numeradores SET ultimo = ultimo + 5");
        const QString counters = m.sql("CHECKSUM TABLE numeradores");
        const Out rr = restore(brokenFile, row, rowsNow, false);
        EXPECT_EQ(rr.code, 1);
        EXPECT_TRUE(rr.err.contains("the load stopped at the error above")) << rr.err.toStdString();
        EXPECT_EQ(m.sql("SELECT COUNT(*) FROM Movimientos"), rowsNow.section('\t', 0, 0) + "\n");
        EXPECT_EQ(m.sql("CHECKSUM TABLE numeradores"), counters);
        EXPECT_EQ(m.sql("SHOW TABLES LIKE 'restauracion'"), "restauracion\n");
        row.rowsAfter = "a part of the copy (the ledger loaded, the counters after the stop not), marked as being restored";
        EXPECT_EQ(row.login, "refused: " + Login::mensajeRestauracion());
        // The restore run again with the whole copy opens it.
        const Out again = m.db({"restore", file, m.data()});
        EXPECT_EQ(again.code, 0) << again.err.toStdString();
        EXPECT_EQ(rowsOf(m), rowsNow);
        const bool opens = logsIn(m, "GERENTE", "clave1");
        EXPECT_TRUE(opens);
        row.restoreSays += opens ? "; run again with the whole copy: done, and the login opens" : "; run again: NOT OPENED";
        table << row;
    }

    std::cout << "\nCopies and restores (private server):\n";
    std::cout << "| case | the copy command says | under the copy's name | the restore says | rows after | login |\n";
    std::cout << "|---|---|---|---|---|---|\n";
    for (const Row& row : table)
        std::cout << "| " << row.what.toStdString() << " | " << row.copySays.toStdString() << " | "
                  << row.underTheName.toStdString() << " | " << row.restoreSays.toStdString() << " | "
                  << row.rowsAfter.toStdString() << " | " << row.login.toStdString() << " |\n";
    std::cout << std::flush;
}

// The machine's private server started with a database of the checkout's files (the schema,
// and the reference rows when asked) and the company's rows of fillCompany.
void companyDatabase(const Machine& m, bool reference)
{
    ASSERT_EQ(m.db({"start", m.data()}).code, 0);
    m.run("mariadb", {"--defaults-file=" + m.data() + "/root.cnf"}, "CREATE DATABASE marvo");
    for (const char* f : {"schema", "reference"}) {
        if (QLatin1String(f) == QLatin1String("reference") && !reference) continue;
        const Out r = m.run("mariadb", {"--defaults-file=" + m.data() + "/root.cnf", "marvo"},
                            fileBytes(testsupport::sourceDir() + "/db/" + f + ".sql"));
        ASSERT_EQ(r.code, 0) << f << ": " << r.err.toStdString();
    }
    fillCompany(m);
}

// The copy command started into `file`, its dump held back by the lock returned (a table
// locked for writing) until that lock is released.
std::unique_ptr<RootConnection> startHeldCopy(const Machine& m, QProcess& copy, const QString& file)
{
    auto lock = std::make_unique<RootConnection>(m, "copy_lock");
    lock->exec("LOCK TABLES numeradores WRITE");
    copy.setProcessEnvironment(m.env());
    copy.start(testsupport::sourceDir() + "/scripts/marvo-db", {"copy", file, m.data()});
    return lock;
}

TEST(CopyAndRestore, TheStopCommandLeavesAServerACopyReadsRunningUntilTheCopyEnds)
{
    const Machine m;
    companyDatabase(m, false);
    ASSERT_FALSE(HasFatalFailure());
    const QString file = m.home() + "/marvo-copia.sql";
    QProcess copy;
    auto lock = startHeldCopy(m, copy, file);
    ASSERT_TRUE(dumpsWaiting(m, 1));
    const Out stop = m.db({"stop", m.data()});
    EXPECT_EQ(stop.code, 0);
    EXPECT_EQ(stop.out, "marvo-db stop: a copy of the database is being made; the server of " + m.data() +
                            " is stopped when it ends\n");
    QThread::msleep(1000);
    EXPECT_TRUE(m.serverRuns());
    lock->exec("UNLOCK TABLES");
    lock.reset();
    ASSERT_TRUE(copy.waitForFinished(120000));
    EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
    EXPECT_TRUE(lastLine(file).startsWith("-- Dump completed"));
    EXPECT_TRUE(waitFor([&] { return !m.serverRuns(); }, 30000)) << "the server was not stopped after the copy";
}

// The lines of a command's output that say where it is in the ledger, and the percentages
// they give.
QList<int> ledgerProgress(const QString& said)
{
    QList<int> at;
    static const QRegularExpression line("^marvo-db restore: table `movimientos`, at (\\d+)% of the copy$",
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(said); it.hasNext();) at << it.next().captured(1).toInt();
    return at;
}

TEST(CopyAndRestore, ACopyAndARestoreSayWhereTheyAreInsideTheLedger)
{
    Machine m;
    // A ledger of some megabytes: a dozen statements of the copy.
    companyDatabase(m, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m.settings()).path()));
    {
        QFile f(m.settings());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[database]\nserver=\n");
    }
    const QString keys = "SELECT INDEX_NAME, GROUP_CONCAT(COLUMN_NAME, ' ', COLLATION ORDER BY SEQ_IN_INDEX) "
                         "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'marvo' AND TABLE_NAME = 'movimientos' "
                         "GROUP BY INDEX_NAME ORDER BY INDEX_NAME";
    const QString keysBefore = m.sql(keys);
    const QString rowsBefore = rowsOf(m);

    // The copy, a second between two lines, held by a lock: it says what it has written while
    // it waits, and its last line is the whole copy's.
    m.progressSeconds = "1";
    const QString file = m.home() + "/marvo-copia.sql";
    QProcess copy;
    auto lock = startHeldCopy(m, copy, file);
    QString copySaid;
    EXPECT_TRUE(waitFor(
        [&] {
            copy.waitForReadyRead(50);
            copySaid += QString::fromUtf8(copy.readAllStandardOutput());
            return copySaid.count(QRegularExpression("^marvo-db copy: \\d+ MB written$",
                                                     QRegularExpression::MultilineOption)) >= 2;
        },
        60000))
        << copySaid.toStdString();
    lock->exec("UNLOCK TABLES");
    lock.reset();
    ASSERT_TRUE(copy.waitForFinished(120000));
    copySaid += QString::fromUtf8(copy.readAllStandardOutput());
    EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
    EXPECT_TRUE(copySaid.trimmed().section('\n', -1).startsWith("marvo-db copy: " + file + " written, whole"))
        << copySaid.toStdString();

    // A restore that says where it is at every statement: more than one line for the ledger,
    // each further on in the copy; then its keys are built from its rows, and they are the
    // keys it had.
    m.progressSeconds = "0";
    m.sql("DELETE FROM Movimientos WHERE Cod_Movimientos % 2 = 0");
    Out r = m.db({"restore", file, m.data()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QList<int> everyStatement = ledgerProgress(r.err);
    EXPECT_GT(everyStatement.size(), 5) << r.err.toStdString();
    EXPECT_TRUE(std::is_sorted(everyStatement.begin(), everyStatement.end())) << r.err.toStdString();
    EXPECT_LT(everyStatement.first(), everyStatement.last()) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QRegularExpression("^marvo-db restore: table `movimientos`, at \\d+% of the copy: "
                                                  "its \\d+ keys, built from its rows$",
                                                  QRegularExpression::MultilineOption)))
        << r.err.toStdString();
    EXPECT_EQ(m.sql(keys), keysBefore);
    EXPECT_EQ(rowsOf(m), rowsBefore);

    // The same restore with an hour between two lines: the ledger's rows say where they start only.
    m.progressSeconds = "3600";
    r = m.db({"restore", file, m.data()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ledgerProgress(r.err).size(), 1) << r.err.toStdString();
    EXPECT_EQ(rowsOf(m), rowsBefore);
}

TEST(CopyAndRestore, ARestoreRefusesWhatIsNotACopyOfThisDatabaseBeforeItChangesAnything)
{
    const Machine m;
    ASSERT_EQ(m.db({"start", m.data()}).code, 0);
    m.run("mariadb", {"--defaults-file=" + m.data() + "/root.cnf"}, "CREATE DATABASE marvo; CREATE DATABASE otra");
    for (const char* f : {"schema", "reference"}) {
        const Out r = m.run("mariadb", {"--defaults-file=" + m.data() + "/root.cnf", "marvo"},
                            fileBytes(testsupport::sourceDir() + "/db/" + f + ".sql"));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    m.run("mariadb", {"--defaults-file=" + m.data() + "/root.cnf", "otra"}, "CREATE TABLE t (a INT); INSERT INTO t VALUES (1)");
    const QString before = rowsOf(m);
    const Out other = m.run("mariadb-dump", {"--defaults-file=" + m.data() + "/root.cnf", "otra"});
    const Out all = m.run("mariadb-dump", {"--defaults-file=" + m.data() + "/root.cnf", "--databases", "marvo"});
    const Out whole = m.run("mariadb-dump", {"--defaults-file=" + m.data() + "/root.cnf", "marvo"});
    ASSERT_EQ(whole.code, 0);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"a text", "hola\n", "is not a copy of a database (it does not begin as mariadb-dump writes one)"},
        {"an empty file", "", "is not a copy of a database"},
        {"cut after a whole statement", whole.out.toUtf8().left(whole.out.toUtf8().lastIndexOf("-- Dump completed")),
         "is not a whole copy: it does not end with the dump's completion line"},
        {"a dump of another database", other.out.toUtf8(),
         "is not a copy of this program's database (it lacks the tables version, Usuarios or Movimientos)"},
        {"a dump that names its database", all.out.toUtf8(), "names databases of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = m.home() + "/copia.sql";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const Out r = m.db({"restore", path, m.data()});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith("marvo-db restore: " + path + " " + c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.err.trimmed().endsWith("nothing was changed")) << r.err.toStdString();
        EXPECT_EQ(rowsOf(m), before);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(m.sql("SHOW TABLES LIKE 'restauracion'"), "");
    }
}

// ------------------------------------------------------------ a new machine, as README says

QString readmeSection(const QString& title)
{
    const QString all = QString::fromUtf8(fileBytes(testsupport::sourceDir() + "/README.md"));
    const qsizetype from = all.indexOf("## " + title);
    if (from < 0) return {};
    const qsizetype to = all.indexOf("\n## ", from + 1);
    return all.mid(from, to < 0 ? -1 : to - from);
}

QStringList shellBlocks(const QString& text)
{
    QStringList out;
    const QRegularExpression block("```sh\\n(.*?)```", QRegularExpression::DotMatchesEverythingOption);
    for (auto it = block.globalMatch(text); it.hasNext();) out << it.next().captured(1).trimmed();
    return out;
}

// A setting's value as the program reads it; `present` tells whether the file sets it.
QString settingOf(const QString& file, const QString& key, bool* present = nullptr)
{
    QSettings s(file, QSettings::IniFormat);
    if (present) *present = s.contains(key);
    return s.value(key).toString();
}

// The figures of a machine as the program shows them to the company's manager: the central
// box's balance and the receivables report's amount to collect.
QStringList figuresOf(const Machine& m)
{
    testsupport::resetProgram();
    rt::Settings::setFile(m.settings());
    fixtures::entrar("GERENTE", "Clave1");
    QStringList out;
    if (Menu_Principal::get()->isVisible()) {
        out << rt::Format(ledger::boxBalance(Comandos_Consultas::MYCONEX(), "1"), "#,##0");
        Reporte_Cuentas_a_Cobrar* f = Reporte_Cuentas_a_Cobrar::get();
        f->Show();
        f->MaskEdBox1->setText("01/01/2017");
        testsupport::press(f->MaskEdBox1, Qt::Key_Return);
        f->MaskEdBox2->setText("31/12/2024");
        testsupport::press(f->MaskEdBox2, Qt::Key_Return);
        f->Command1->press();
        for (int r = 1; r < f->MSFlexGrid1->Rows(); ++r)
            if (f->MSFlexGrid1->TextMatrix(r, 3) == "A COBRAR") out << f->MSFlexGrid1->TextMatrix(r, 4);
    } else {
        out << "no login: " + testsupport::Boxes::texts().join(" | ");
    }
    testsupport::resetProgram();
    testsupport::Boxes::reset();
    fixtures::restoreSettings();
    return out;
}

TEST(CopyAndRestore, TheReadmesStepsRestoreThePrivateDatabaseAndItsSettingsOnANewMachine)
{
    const QString section = readmeSection("Backing up and restoring");
    const QStringList blocks = shellBlocks(section);
    QString copyStep, firstRunStep, restoreSteps;
    for (const QString& b : blocks) {
        if (b.startsWith("scripts/marvo-db copy ~/")) copyStep = b;
        if (b == "scripts/marvo-run") firstRunStep = b;
        if (b.contains("scripts/marvo-db restore ~/")) restoreSteps = b;
    }
    ASSERT_FALSE(copyStep.isEmpty()) << "README gives no copy of the private database";
    ASSERT_FALSE(firstRunStep.isEmpty()) << "README gives no first run on the new machine";
    ASSERT_FALSE(restoreSteps.isEmpty()) << "README gives no restore of the private database";

    // The old machine: the company's data, a user who never logged in since the earlier
    // program (a clear-text password), and settings that change the figures and printouts.
    const Machine old;
    firstRun(old);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(old.db({"start", old.data()}).code, 0);
    old.sql("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES "
            "('GERENTE', 'TODOS', '" + Passwords::hash("Clave1") + "', '0'), ('CAJERO', 'QUELMA', 'Caja22 ', '0'); "
            "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta_Entrada) "
            "VALUES ('TR_B', '2024-01-02', '2024-01-02', 1, 1234567); "
            "INSERT INTO Clientes (Cod_Cliente, Nombre) VALUES (910, 'CLIENTE 910'), (920, 'CLIENTE 920'); "
            "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Lanz, "
            "Valor, Valor_Pago, Moneda, Confirmado_Pendiente, Sucursal) VALUES "
            "('VM', '2017-06-01', '2017-06-01', '910', 'CLIENTE 910', '9100', 'P 9100', 1, 1000, 0, 'G$', '1', 'QUELMA'), "
            "('VM', '2018-03-01', '2018-03-01', '910', 'CLIENTE 910', '9101', 'P 9101', 1, 3000, 0, 'G$', '1', 'QUELMA'), "
            "('VM', '2017-07-01', '2017-07-01', '920', 'CLIENTE 920', '9200', 'P 9200', 1, 500, 0, 'G$', '1', 'QUELMA')");
    const QList<std::pair<QString, QString>> values = {
        {"program/Ruc_Empresa", "80012345-6"},
        {"program/Direccion_Empresa", "AVDA. ESPAÑA 1234, ASUNCIÓN"},
        {"program/Direccion_Empresa_2", "RUTA 2 KM 30"},
        {"reports/Corte", "2018-06-30"},
        {"reports/Cliente_Excluido", "920"},
    };
    {
        QSettings s(old.settings(), QSettings::IniFormat);
        for (const auto& [k, v] : values) s.setValue(k, v);
    }
    const QStringList oldFigures = figuresOf(old);
    ASSERT_EQ(oldFigures.size(), 2) << oldFigures.join(" | ").toStdString();

    // The copy, as README makes it, carried to the new machine.
    Out r = old.shell(copyStep);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString copy = old.home() + "/marvo-copia.sql";
    EXPECT_EQ(modeOf(copy), "600");
    ASSERT_EQ(old.db({"stop", old.data()}).code, 0);

    const Machine fresh;
    ASSERT_TRUE(QFile::copy(copy, fresh.home() + "/marvo-copia.sql"));
    {
        RunCommand run(fresh);
        ASSERT_TRUE(run.programUp()) << run.endProgram().toStdString();
        run.endProgram();
    }
    ASSERT_TRUE(waitFor([&] { return !fresh.serverRuns(); }, 30000));
    const QString socket = settingOf(fresh.settings(), "database/socket");
    const QString password = settingOf(fresh.settings(), "database/password");
    ASSERT_FALSE(password.isEmpty());
    r = fresh.shell(restoreSteps);
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    std::cout << "README's restore on a new machine said:\n" << r.out.toStdString() << r.err.toStdString();

    // The settings are back, the new machine's connection is kept, and the copy holds no
    // password in clear text.
    for (const auto& [k, v] : values) EXPECT_EQ(settingOf(fresh.settings(), k), v) << k.toStdString();
    bool present = true;
    settingOf(fresh.settings(), "reports/Inicio_Ventas", &present);
    EXPECT_FALSE(present);
    EXPECT_EQ(settingOf(fresh.settings(), "database/socket"), socket);
    EXPECT_EQ(settingOf(fresh.settings(), "database/password"), password);
    EXPECT_EQ(QFileInfo(fresh.settings()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // The company's users log in, and the figures are the old machine's.
    ASSERT_EQ(fresh.db({"start", fresh.data()}).code, 0);
    EXPECT_EQ(fresh.sql("SELECT COUNT(*) FROM Usuarios WHERE Password NOT LIKE '$argon2%'"), "0\n");
    EXPECT_TRUE(logsIn(fresh, "CAJERO", "caja22"));
    EXPECT_EQ(figuresOf(fresh), oldFigures);
    std::cout << "box balance and amount to collect, old machine: " << oldFigures.join(", ").toStdString()
              << "; new machine: " << figuresOf(fresh).join(", ").toStdString() << "\n";
}

TEST(CopyAndRestore, ACopyIsReadableByItsOwnerOnlyWhateverTheUmask)
{
    const Machine m;
    ASSERT_EQ(m.db({"start", m.data()}).code, 0);
    m.run("mariadb", {"--defaults-file=" + m.data() + "/root.cnf"}, "CREATE DATABASE marvo");
    const Out schema = m.run("mariadb", {"--defaults-file=" + m.data() + "/root.cnf", "marvo"},
                             fileBytes(testsupport::sourceDir() + "/db/schema.sql"));
    ASSERT_EQ(schema.code, 0);
    const QString file = m.home() + "/marvo-copia.sql";
    const Out r = m.shell("umask 022; scripts/marvo-db copy " + file + " " + m.data());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(modeOf(file), "600");
}

}  // namespace
