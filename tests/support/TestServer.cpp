/*
 * Runs one private database server for a test program and puts recorders where the user would be:
 * message boxes, input boxes, the program's end and external commands. What the run knows sits in
 * the one State that st() returns. startServer() fills in its folder, socket, password and
 * settings path, and the SQL helpers and server controls read them. Added options must come before
 * the start, and the start before any SQL. The tests' own SQL runs as root on connections named
 * testadmin_*, apart from those that Comandos_Consultas closes, so a test can look at the data
 * while the program's connections are closed or broken.
 */
#include "support/TestServer.h"

#include "runtime/Form.h"
#include "runtime/PendingWrites.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// dir is null before the start and after the stop, and restartServer() and freezeServer() refuse
// to work on that. The recorded part (script, seen, ends, shells) is cleared between tests by
// resetProgram(), while the server part lasts for the whole run.
struct State {
    QTemporaryDir* dir = nullptr;
    QString socket;
    QString rootCnf;       // the server's root account: a client option file
    QString rootPassword;
    QString settings;
    struct Scripted {
        QString text;
        int answer;
        std::function<void()> before;
    };
    // First in, first out: Boxes::expect() appends and the responder takes from the front, so the
    // script must follow the order in which the program shows its boxes.
    QList<Scripted> script;
    bool answerAll = false;
    int answerAllWith = rt::vbOK;
    QList<rt::MsgBoxCall> seen;
    int ends = 0;
    QStringList shells;
};

State& st()
{
    // Built on first use, so it can be reached at any moment, before the server's start included.
    static State s;
    return s;
}

QString dbScript()
{
    return sourceDir() + QStringLiteral("/scripts/marvo-db");
}

// Runs a program to its end with `input` on its standard input, and throws with its error output
// when it fails.
void runOrThrow(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    // The private server stops by itself if this process ends without stopping it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARVO_DB_OWNER"), QString::number(QCoreApplication::applicationPid()));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(30000)) throw std::runtime_error(("cannot start " + program).toStdString());
    if (!input.isEmpty()) p.write(input);
    // Gives the child its end of input. Without it, a program that reads standard input to the
    // end, as the SQL client does in loadSqlFile(), would go on waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(300000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
}

// Keeps one named connection per database, so "marvo" becomes testadmin_marvo, and later calls get
// the same session back. The `false` asks Qt not to open it by itself; a closed connection is
// opened below.
QSqlDatabase admin(const QString& database)
{
    const QString name = QStringLiteral("testadmin_") + database;
    QSqlDatabase c = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                  : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    // This is how connections come back after restartServer() and resetDatabase(), which only
    // close them: the next call finds them closed and sets socket and password again.
    if (!c.isOpen()) {
        c.setUserName(QStringLiteral("root"));
        c.setPassword(st().rootPassword);
        c.setDatabaseName(database);
        c.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + st().socket);
        if (!c.open()) throw std::runtime_error(("admin connection: " + c.lastError().text()).toStdString());
    }
    return c;
}

QStringList& addedOptions()
{
    static QStringList options;
    return options;
}

// Used by the first start and by each restart, so both run alike. The fixed options give up
// durability for speed (no log flush at each commit, no doublewrite, no binary log), which suits
// data that is thrown away with the folder.
QStringList serverOptions()
{
    return QStringList{QStringLiteral("--innodb-flush-log-at-trx-commit=0"), QStringLiteral("--innodb-doublewrite=0"),
                       QStringLiteral("--skip-log-bin"), QStringLiteral("--innodb-buffer-pool-size=64M")} +
           addedOptions();
}

}  // namespace

// Adds to what earlier calls gave and replaces nothing. A running server does not notice; the
// options count from the next start or restart.
void addServerOptions(const QStringList& options)
{
    addedOptions() += options;
}

void installResponder()
{
    // The order decides the answer: the box is recorded first, then a scripted answer is used,
    // then answerAll, and only when neither exists does the test fail. Scripted answers therefore
    // come first even while answerAll is on.
    rt::setMsgBoxResponder([](const rt::MsgBoxCall& call) {
        State& s = st();
        s.seen.append(call);
        if (!s.script.isEmpty()) {
            // Taken off the script before `before` runs, so a box shown from inside `before` gets
            // the following entry and not this one again.
            const auto next = s.script.takeFirst();
            if (!next.text.isEmpty()) {
                // A different text marks the test as failed but does not stop it: the scripted
                // answer is still given, so the program under test can go on.
                EXPECT_EQ(call.text.toStdString(), next.text.toStdString()) << "unexpected message box text";
            }
            if (next.before) next.before();
            return next.answer;
        }
        if (s.answerAll) return s.answerAllWith;
        ADD_FAILURE() << "unexpected message box: " << call.text.toStdString();
        // The low three bits of `buttons` tell which set of buttons the box has; the icon lies
        // above them. With Visual Basic's values, Yes/No with a question icon is 4 + 32 = 36, and
        // 36 & 7 = 4. Such a box is answered No, and any other OK, so the program can continue
        // after the failure.
        return (call.buttons & 0x7) == rt::vbYesNo ? int(rt::vbNo) : int(rt::vbOK);
    });
}

// Each step needs the one before: the script leaves root.cnf in the folder, its password opens the
// root connections, the account must exist before the settings name it, and the settings must be
// in force before the program connects. Any failure throws.
void startServer()
{
    {
        st().dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/marvo-test-XXXXXX"));
        const QString d = st().dir->path();
        runOrThrow(dbScript(), QStringList{QStringLiteral("start"), d} + serverOptions());
        st().socket = d + QStringLiteral("/mysqld.sock");
        st().rootCnf = d + QStringLiteral("/root.cnf");
        {
            QFile cnf(st().rootCnf);
            if (!cnf.open(QIODevice::ReadOnly)) throw std::runtime_error("the server's root.cnf is missing");
            // "password=" has 9 characters, so mid(9) leaves what follows: "password=abc" gives
            // "abc".
            for (const QByteArray& line : cnf.readAll().split('\n'))
                if (line.startsWith("password=")) st().rootPassword = QString::fromUtf8(line.mid(9));
        }

        // The program's own account, as a new installation makes it, with a password of
        // this run only.
        const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
        // The password goes through standard input and not as an argument, since arguments can be
        // seen in the machine's process list.
        runOrThrow(dbScript(), {QStringLiteral("account"), d, QStringLiteral("-")}, password.toUtf8() + "\n");

        rt::DbSettings s;
        s.socket = st().socket;
        s.database = QStringLiteral("marvo");
        s.user = QStringLiteral("marvo");
        s.password = password;
        st().settings = d + QStringLiteral("/marvo.ini");
        rt::Settings::write(st().settings, s, QString());
        rt::Settings::setFile(st().settings);

        // Without a schema file the server still starts, and the database is left as the script
        // made it.
        if (QFile::exists(sourceDir() + QStringLiteral("/db/schema.sql"))) resetDatabase(false);

        installResponder();
        rt::setInputBoxResponder([](const QString& prompt) {
            ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
            return QString();
        });
        // Only counts, so the test process lives on when the program asks to end; tests read the
        // count with ProgramEvents::ends().
        rt::setEndAction([] { ++st().ends; });
        rt::setShellAction([](const QString& cmd) {
            st().shells << cmd;
            return true;
        });
    }
}

// Goes from the users of the server down to its files: first the screens and the program's
// connections, then whatever connections remain, then the server, and last the folder, which
// QTemporaryDir removes when it is deleted.
void stopServer()
{
    {
        resetProgram();
        for (const QString& n : QSqlDatabase::connectionNames()) {
            QSqlDatabase::database(n, false).close();
        }
        if (st().dir) {
            QProcess::execute(dbScript(), {QStringLiteral("stop"), st().dir->path()});
            delete st().dir;
            // Marks the server as gone, so a second call does not try to stop it again.
            st().dir = nullptr;
        }
    }
}

void restartServer(const std::function<void()>& whileDown)
{
    if (!st().dir) throw std::runtime_error("no private server to restart");
    const QString d = st().dir->path();
    // Only the tests' own connections are closed here. The program's stay open on purpose, so that
    // it meets a connection lost under it.
    for (const QString& n : QSqlDatabase::connectionNames())
        if (n.startsWith(QLatin1String("testadmin_"))) QSqlDatabase::database(n, false).close();
    // Checked, unlike in stopServer(), because `whileDown` counts on the server being down and the
    // new start needs the same folder free.
    if (QProcess::execute(dbScript(), {QStringLiteral("stop"), d}) != 0)
        throw std::runtime_error("the private server did not stop");
    if (whileDown) whileDown();
    // The folder is the same, so the socket path, root password and settings file made at the
    // first start still hold.
    runOrThrow(dbScript(), QStringList{QStringLiteral("start"), d} + serverOptions());
}

void freezeServer(bool frozen)
{
    if (!st().dir) throw std::runtime_error("no private server to freeze");
    QProcess p;
    // The process number is asked for on each call, since a restart gives the server a new one.
    p.start(dbScript(), {QStringLiteral("pid"), st().dir->path()});
    p.waitForFinished(30000);
    bool ok = false;
    const qint64 pid = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().toLongLong(&ok);
    // A number of 0 or below must not reach kill(): it would signal a whole group of processes,
    // the test itself among them, and not one server.
    if (!ok || pid <= 0 || ::kill(pid_t(pid), frozen ? SIGSTOP : SIGCONT) != 0)
        throw std::runtime_error("cannot signal the private server");
    if (!frozen) return;
    // A stop reaches each thread of the server on its own: one busy with a statement may
    // still answer it. Frozen means every thread stopped ("T" in its stat line).
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool all = true;
        // Linux keeps one folder per thread here. The list is read again in each round because
        // threads may start or end in the meantime.
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(t) + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly)) continue;  // the thread ended
            const QByteArray line = stat.readAll();
            // The line reads "4711 (mysqld) T 1 ...". The name in parentheses may itself hold
            // spaces or parentheses, so the last ')' is the sure mark: here it is at index 12, and
            // the state letter two places on, at 14. A line too short for that gives '?', which
            // counts as not stopped and leads to another round.
            const qsizetype close = line.lastIndexOf(')');
            const char state = close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
            // 'T' is a thread stopped by a signal, 't' one stopped by a tracer such as a debugger;
            // neither can answer a statement.
            if (state != 'T' && state != 't') all = false;
        }
        if (all) return;
        if (waited.elapsed() > 10000) throw std::runtime_error("the private server did not stop");
        QThread::msleep(1);
    }
}

namespace {
class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { startServer(); }
    void TearDown() override { stopServer(); }
};
}  // namespace

// GoogleTest takes ownership of the environment and deletes it, so nothing here does. It must be
// called before RUN_ALL_TESTS() to have effect.
void installServerEnvironment()
{
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);
}

namespace {
// waitForFinished() is also false when the program could not be started, so a machine without
// openssl gets the exception too.
void openssl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("openssl " + args.join(QLatin1Char(' ')) + ": " +
                                  QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
}

// A key and a certificate for `names` (subjectAltName entries), signed by `caCert`/`caKey`.
void certificate(const QString& d, const QString& base, const QString& cn, const QString& names, const QString& caCert,
                 const QString& caKey)
{
    // The names go in an extension file for the signing step, because `openssl x509 -req` does not
    // by itself take them over from the request.
    const QString ext = d + QLatin1Char('/') + base + QStringLiteral(".ext");
    QFile f(ext);
    if (!f.open(QIODevice::WriteOnly) || f.write(("subjectAltName=" + names + "\n").toUtf8()) < 0) throw std::runtime_error("ext");
    // Writes the buffered text to disk; openssl, a separate process, reads the file below.
    f.close();
    // -nodes leaves the key without a passphrase, so neither openssl nor the server stops to ask
    // for one.
    openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), d + QLatin1Char('/') + base + QStringLiteral(".key"), QStringLiteral("-out"),
             d + QLatin1Char('/') + base + QStringLiteral(".csr"), QStringLiteral("-subj"), QStringLiteral("/CN=") + cn});
    openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), d + QLatin1Char('/') + base + QStringLiteral(".csr"),
             QStringLiteral("-CA"), caCert, QStringLiteral("-CAkey"), caKey, QStringLiteral("-CAcreateserial"),
             QStringLiteral("-out"), d + QLatin1Char('/') + base + QStringLiteral(".pem"), QStringLiteral("-days"),
             QStringLiteral("30"), QStringLiteral("-extfile"), ext});
}

// Makes a self-signed certificate, `base`.pem, and its key, `base`.key: the two files
// certificate() needs to sign with.
void authority(const QString& d, const QString& base, const QString& cn)
{
    openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), d + QLatin1Char('/') + base + QStringLiteral(".key"),
             QStringLiteral("-out"), d + QLatin1Char('/') + base + QStringLiteral(".pem"), QStringLiteral("-days"),
             QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=") + cn});
}
}  // namespace

const Tls& tls()
{
    // Declared before `made`, whose paths point into it. Both last until the program ends, when
    // the folder is removed.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/marvo-tls-XXXXXX"));
    static const Tls made = [] {
        const QString d = dir.path();
        authority(d, QStringLiteral("ca"), QStringLiteral("MARVO Test CA"));
        certificate(d, QStringLiteral("server"), QStringLiteral("127.0.0.1"), QStringLiteral("IP:127.0.0.1,DNS:localhost"),
                    d + QStringLiteral("/ca.pem"), d + QStringLiteral("/ca.key"));
        // Signed by the same authority as the server's, so a client that checks only the signature
        // accepts it; only a check of the host name tells them apart.
        certificate(d, QStringLiteral("otherhost"), QStringLiteral("otro.example.com"), QStringLiteral("DNS:otro.example.com"),
                    d + QStringLiteral("/ca.pem"), d + QStringLiteral("/ca.key"));
        authority(d, QStringLiteral("otherca"), QStringLiteral("Another Authority"));
        // The reverse case: the names are those of the real server, so only a check of the signing
        // authority can refuse it.
        certificate(d, QStringLiteral("otherca-server"), QStringLiteral("127.0.0.1"), QStringLiteral("IP:127.0.0.1,DNS:localhost"),
                    d + QStringLiteral("/otherca.pem"), d + QStringLiteral("/otherca.key"));
        // A server may run as another account of the machine (a cluster's nodes do): the
        // test's certificates and keys are for anyone to read.
        QFile(d).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const QString& f : QDir(d).entryList(QDir::Files))
            QFile(d + QLatin1Char('/') + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        Tls t;
        t.ca = d + QStringLiteral("/ca.pem");
        t.cert = d + QStringLiteral("/server.pem");
        t.key = d + QStringLiteral("/server.key");
        t.otherHostCert = d + QStringLiteral("/otherhost.pem");
        t.otherHostKey = d + QStringLiteral("/otherhost.key");
        t.otherCa = d + QStringLiteral("/otherca.pem");
        t.otherCaCert = d + QStringLiteral("/otherca-server.pem");
        t.otherCaKey = d + QStringLiteral("/otherca-server.key");
        return t;
    }();
    return made;
}

// Each empty argument falls back on its own, so a caller that gives another certificate must give
// its key as well, or the two will not match.
QStringList tlsServerOptions(bool require, const QString& cert, const QString& key)
{
    QStringList o{QStringLiteral("--ssl-cert=") + (cert.isEmpty() ? tls().cert : cert),
                  QStringLiteral("--ssl-key=") + (key.isEmpty() ? tls().key : key)};
    if (require) o << QStringLiteral("--require-secure-transport=ON");
    return o;
}

QStringList tlsClientOptions()
{
    return {QStringLiteral("--ssl"), QStringLiteral("--ssl-ca=") + tls().ca, QStringLiteral("--ssl-verify-server-cert")};
}

QString sourceDir()
{
    return QStringLiteral(MARVO_SOURCE_DIR);
}

// Binding to port 0 lets the system choose a free port, and getsockname() tells which. The socket
// is closed before returning, so that the server can take the port. Returns 0 when no port could
// be had.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

QString socketPath()
{
    return st().socket;
}

QString rootPassword()
{
    return st().rootPassword;
}

QString settingsFile()
{
    return st().settings;
}

QSqlDatabase db()
{
    return admin(QStringLiteral("marvo"));
}

namespace {
// Runs one statement as root in "marvo" and throws with its text when it fails. Values are bound
// by position: "VALUES (?, ?)" needs a list of two, in that order. With no values the text is sent
// as it is, without preparing it.
QSqlQuery run(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(db());
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : binds) q.addBindValue(v);
        // After a failed prepare the statement is not run, so lastError() still tells why the
        // prepare failed.
        ok = ok && q.exec();
    }
    if (!ok) throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    return q;
}
}  // namespace

void exec(const QString& sql, const QVariantList& binds)
{
    run(sql, binds);
}

// Gives the first column of the first row. No row gives an invalid QVariant, whose toInt() is 0,
// so a caller who must tell "no row" from a real 0 has to test isValid().
QVariant scalar(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = run(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

void loadSqlFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
    // The command-line client splits the file into its statements, which one QSqlQuery::exec()
    // does not do. It takes the root account from the option file, so the password is not on the
    // command line.
    runOrThrow(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + st().rootCnf, QStringLiteral("marvo")},
               f.readAll());
}

void resetDatabase(bool withDemo)
{
    {
        // Goes through the "mysql" database, which stays there while "marvo" is dropped and made
        // again.
        QSqlQuery q(admin(QStringLiteral("mysql")));
        if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS marvo")) || !q.exec(QStringLiteral("CREATE DATABASE marvo")))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    // The connections to the dropped database are stale: open them again.
    db().close();
    Comandos_Consultas::closeAll();
    loadSqlFile(sourceDir() + QStringLiteral("/db/schema.sql"));
    // The tests' database has no reference rows (each test's fixtures insert the rows it
    // needs): its tables are marked finished as the end of db/reference.sql marks them.
    exec(QStringLiteral("UPDATE estructura SET Nivel = 1 WHERE Nivel = 0"));
    if (withDemo) {
        loadSqlFile(sourceDir() + QStringLiteral("/db/reference.sql"));
        loadSqlFile(sourceDir() + QStringLiteral("/db/demo.sql"));
    }
}

void truncate(const QStringList& tables)
{
    // InnoDB refuses to truncate a table that a foreign key refers to while the checks are on. The
    // setting belongs to one session, and it reaches the TRUNCATEs because db() gives the same
    // connection to each exec().
    exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    for (const QString& t : tables) exec(QStringLiteral("TRUNCATE TABLE `%1`").arg(t));
    exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
}

void deadlockOnce(const QString& table, const QString& event, int n)
{
    // Trigger and counter table have fixed names, so only one deadlock can be set up at a time; a
    // new one replaces the last.
    clearDeadlocks();
    // MyISAM takes no part in transactions, which is what keeps the count through a rollback.
    exec(QStringLiteral("CREATE TABLE prueba_interbloqueo (faltan INT NOT NULL) ENGINE = MyISAM"));
    exec(QStringLiteral("INSERT INTO prueba_interbloqueo VALUES (?)"), {n});
    // The count goes down once per row, not per statement. With n = 2 the first row takes it from
    // 2 to 1 and passes, the second takes it to 0 and fails, and the retry takes it to -1 and
    // passes, as do all later rows. Event and table are put into the text because names cannot be
    // bound as values.
    exec(QStringLiteral("CREATE TRIGGER prueba_interbloqueo BEFORE %1 ON `%2` FOR EACH ROW BEGIN "
                        "UPDATE prueba_interbloqueo SET faltan = faltan - 1; "
                        "IF (SELECT faltan FROM prueba_interbloqueo) = 0 THEN "
                        "SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found'; "
                        "END IF; END")
             .arg(event, table));
}

void clearDeadlocks()
{
    // The trigger goes first: if it were left without its counter table, writes to the watched
    // table would fail.
    exec(QStringLiteral("DROP TRIGGER IF EXISTS prueba_interbloqueo"));
    exec(QStringLiteral("DROP TABLE IF EXISTS prueba_interbloqueo"));
}

void type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        int key = 0;
        const QChar up = c.toUpper();
        // For ASCII letters Qt's key code is that of the capital: 'a' gives 65, Qt::Key_A. For 'ñ'
        // the capital is 209, outside ASCII, so the key stays 0 and the widget learns the
        // character from the event's text alone.
        if (up.unicode() < 128) key = up.unicode();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent() returns after the widget has handled the event, so an event on the stack
        // will do and the characters arrive in order.
        QApplication::sendEvent(w, &down);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void press(QWidget* w, int qtKey)
{
    QString text;
    // These keys carry a control character as their text on a real keyboard, and a handler may
    // read that and not the key code. Other keys are sent with empty text.
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) text = QStringLiteral("\r");
    else if (qtKey == Qt::Key_Escape) text = QString(QChar(27));
    else if (qtKey == Qt::Key_Backspace) text = QStringLiteral("\b");
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// resetProgram() ends the session, so a test that needs one must begin it again after that call.
void beginSession(const QString& userCode, const QString& login, const QString& scope)
{
    session::Session s;
    s.userCode = userCode;
    s.login = login;
    s.scope = scope;
    s.branch = scope == QLatin1String("TODOS") ? QStringLiteral("QUELMA") : scope;
    session::Session::begin(s);
}

void resetProgram()
{
    rt::Form::unloadAll();
    // Screens released with deleteLater() would otherwise wait for an event loop that may not run
    // between tests. They are destroyed here, while the connections are still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Comandos_Consultas::closeAll();
    session::Session::end();
    rt::db::pendingstore::beginRun();
    // Comes after the unloading, so boxes shown while the screens close are forgotten too.
    // Scripted boxes that were not shown are dropped without a failure; a test that cares must
    // look at Boxes::pending() first.
    Boxes::reset();
    ProgramEvents::reset();
}

void Boxes::expect(const QString& text, int answer)
{
    st().script.append({text, answer, {}});
}

void Boxes::expect(const QString& text, int answer, std::function<void()> before)
{
    st().script.append({text, answer, std::move(before)});
}

// Stays on until Boxes::reset(), and a later call changes the answer.
void Boxes::answerAll(int answer)
{
    st().answerAll = true;
    st().answerAllWith = answer;
}

QList<rt::MsgBoxCall> Boxes::seen()
{
    return st().seen;
}

QStringList Boxes::texts()
{
    QStringList out;
    for (const auto& c : st().seen) out << c.text;
    return out;
}

void Boxes::reset()
{
    st().script.clear();
    st().seen.clear();
    st().answerAll = false;
}

// The scripted boxes the program has not shown yet; 0 at the end of a test means that each
// expected box came.
int Boxes::pending()
{
    return int(st().script.size());
}

int ProgramEvents::ends()
{
    return st().ends;
}

QStringList ProgramEvents::shells()
{
    return st().shells;
}

void ProgramEvents::reset()
{
    st().ends = 0;
    st().shells.clear();
}

}  // namespace testsupport
