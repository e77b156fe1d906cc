// The two connections, the retry box and the server clock, on the private server.
#include "support/TestServer.h"

#include "runtime/Db.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "app/Menu_Principal.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

using namespace Comandos_Consultas;
using testsupport::Boxes;

namespace {

// Checks, against a running server, how the program opens and reopens its two connections, reads
// the account from the settings file, keeps the server's clock and runs statements, transactions
// and numbering. The tests act on the server from outside through testsupport, by locking
// accounts, killing connections or changing the global mode, and then watch what the program's own
// connections do. Scripted boxes must be queued before the call that shows them. TearDown undoes
// the lock and the change of settings file, so one test does not disturb the next. A derived
// fixture repeats the connection checks under a loose server mode.
class Connections : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgram(); }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        // Needed when a test stops between its lock and its unlock: the account would otherwise
        // stay locked for the tests after it. Unlocking an account that is not locked changes
        // nothing.
        testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
        // Several tests point the settings at a file in a temporary directory, which is gone by
        // now.
        rt::Settings::setFile(testsupport::settingsFile());
        testsupport::resetProgram();
    }
    // The server numbers its connections, so an equal number means the same connection is still in
    // use and a different one means a new connection was made.
    static qint64 connectionId(QSqlDatabase c)
    {
        return rt::db::scalar(c, "SELECT CONNECTION_ID()").toLongLong();
    }
};

TEST_F(Connections, OpenTwiceIsOneConnectionAndBdSLoadsTheMainWindowHidden)
{
    Abrir_MYCONEX();
    ASSERT_TRUE(MYCONEX().isOpen());
    const qint64 id = connectionId(MYCONEX());
    Abrir_MYCONEX();
    EXPECT_EQ(connectionId(MYCONEX()), id);

    // Asked after MYCONEX is open and before BD_S is, which shows that opening the second one is
    // what loads the main window.
    EXPECT_FALSE(Menu_Principal::isLoaded());
    Abrir_BD_S();
    ASSERT_TRUE(BD_S().isOpen());
    EXPECT_TRUE(Menu_Principal::isLoaded());
    EXPECT_FALSE(Menu_Principal::get()->isVisible());
    const qint64 bdsId = connectionId(BD_S());
    // Different numbers show that the two names stand for separate server connections.
    EXPECT_NE(bdsId, id);

    // Open: the hidden fields are read again but the connection stays the same one,
    // even when they changed (the port field reaches no connection at all).
    Menu_Principal::get()->Text6->setText("SOMEBODY");
    Menu_Principal::get()->Text7->setText("1");
    Abrir_BD_S();
    EXPECT_EQ(connectionId(BD_S()), bdsId);
    // CURRENT_USER() gives the account as name@host, and the part before the @ is kept:
    // "marvo@localhost" becomes "marvo".
    EXPECT_EQ(rt::db::scalar(BD_S(), "SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', 1)").toString(), "marvo");
}

TEST_F(Connections, NamesAreTrimmedBeforeUseAndThePasswordIsTakenWhole)
{
    QTemporaryDir dir;
    // Starts from the working settings and pads only the two names, so a failure to connect can
    // only come from the blanks.
    rt::DbSettings s = rt::Settings::database();
    s.database = "  " + s.database + "  ";
    s.user = " " + s.user + "\t";
    const QString file = dir.path() + "/spaced.ini";
    ASSERT_TRUE(rt::Settings::write(file, s, {}));
    // The mask leaves the read bits of group and others, and the result must be zero: the writer
    // keeps the password from other users of the machine.
    EXPECT_EQ(QFile(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    rt::Settings::setFile(file);

    Abrir_MYCONEX();
    ASSERT_TRUE(MYCONEX().isOpen());
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT DATABASE()").toString(), "marvo");
    Abrir_BD_S();  // its fields start from the same settings
    ASSERT_TRUE(BD_S().isOpen());
    // No box at all means that both connections opened at the first attempt.
    EXPECT_TRUE(Boxes::texts().isEmpty());

    // A blank around the password is part of it: the server refuses the account, and the
    // question says so and where the password is written.
    testsupport::resetProgram();
    // The reset before this matters, as a connection already open would simply be kept. The names
    // are still padded in this file, yet the message below quotes the user as "marvo".
    s.password = " " + s.password + " ";
    ASSERT_TRUE(rt::Settings::write(file, s, {}));
    const QString motivo = QString("EL SERVIDOR DE LA BASE DE DATOS RECHAZO LA CUENTA \"marvo\" O SU CLAVE: REVISE user= "
                                   "Y password= EN [database] DEL ARCHIVO %1.")
                               .arg(QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(mensajeCuentaRechazada("marvo"), motivo);
    // The reason comes first and the usual question follows in the same box. Answering no ends the
    // attempts and leaves the connection closed.
    Boxes::expect(motivo + " ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?", rt::vbNo);
    Abrir_MYCONEX();
    EXPECT_FALSE(MYCONEX().isOpen());
}

// A server account whose password is `clave`, for the connection made with it.
void cuentaConClave(const QString& cuenta, const QString& clave)
{
    // The server's own digest of the password (mysql_native_password): hex digits only, so
    // the statement holds no character of the password.
    const QByteArray digest = QCryptographicHash::hash(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha1),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .toUpper();
    // The same account name is used for one password after another, and an interrupted run may
    // have left it behind, so it is dropped before being created.
    testsupport::exec(QString("DROP USER IF EXISTS '%1'@'localhost'").arg(cuenta));
    // The server stores this kind of password as an asterisk and 40 hex digits, the SHA-1 of the
    // SHA-1. Both values are filled in by one arg call.
    testsupport::exec(QString("CREATE USER '%1'@'localhost' IDENTIFIED BY PASSWORD '*%2'").arg(cuenta, QString(digest)));
    testsupport::exec(QString("GRANT SELECT, INSERT, UPDATE, DELETE ON marvo.* TO '%1'@'localhost'").arg(cuenta));
}

TEST_F(Connections, APasswordIsEveryCharacterWrittenAfterItsEqualsSign)
{
    const QString cuenta = "marvo_clave";
    // Characters that an INI reader may treat as a comment, list, quote, escape or section, and
    // blanks at either end. Each must come back exactly as written.
    const QStringList claves = {
        "Clave;2026", "ab,cd2026", "Zeta\"99", "O'Brien7", "barra\\invertida", "numero#5", "a=b=c",
        "  dos delante", "dos detras  ", " ;,\"'\\#= ", "\"entre comillas\"", "'simples'", "[grupo]",
    };
    QTemporaryDir dir;
    const QString file = dir.path() + "/marvo.ini";
    // Two writers: the program's, and a file written by hand as README's installation says
    // (every line "key=value", the value as it is).
    enum class Escritor { Programa, AMano };
    for (const Escritor escritor : {Escritor::Programa, Escritor::AMano}) {
        for (const QString& clave : claves) {
            SCOPED_TRACE((escritor == Escritor::Programa ? "program: [" : "by hand: [") + clave.toStdString() + "]");
            testsupport::resetProgram();
            cuentaConClave(cuenta, clave);
            // Takes server, socket and database from the settings in force and replaces only the
            // account. From the second pass on, those settings are the file written by the pass
            // before.
            rt::DbSettings s = rt::Settings::database();
            s.user = cuenta;
            s.password = clave;
            if (escritor == Escritor::Programa) {
                ASSERT_TRUE(rt::Settings::write(file, s, {}));
            } else {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                // All three values go into one arg call, which replaces them in a single pass.
                // With chained calls, a password holding something like %3 would itself be
                // searched for markers.
                f.write(QString("[database]\nserver=\nsocket=%1\nport=3306\ndatabase=marvo\nuser=%2\npassword=%3\n"
                                "\n[program]\nupdater=\n")
                            .arg(s.socket, cuenta, clave)
                            .toUtf8());
                // Makes a failed write stop the test here, before a half-written file is mistaken
                // for a reading error.
                ASSERT_TRUE(f.flush());
            }
            rt::Settings::setFile(file);
            // The value as read is checked before the connection is tried, so a failure shows
            // whether the reader or the login went wrong.
            EXPECT_EQ(rt::Settings::database().password, clave);
            EXPECT_EQ(rt::Settings::database().user, cuenta);
            Abrir_MYCONEX();
            ASSERT_TRUE(MYCONEX().isOpen()) << Boxes::texts().join(" | ").toStdString();
            EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', 1)").toString(), cuenta);
        }
    }
    // What cannot be one line is not written: the file stays as it was.
    rt::DbSettings s = rt::Settings::database();
    // The file still holds the last password of the list, "[grupo]", written by hand in the final
    // pass. The refused write must leave that value readable.
    s.password = "dos\nlineas";
    EXPECT_FALSE(rt::Settings::write(file, s, {}));
    EXPECT_EQ(rt::Settings::database().password, claves.last());
    // Closes the program's connections under this account before the account is dropped.
    testsupport::resetProgram();
    testsupport::exec(QString("DROP USER IF EXISTS '%1'@'localhost'").arg(cuenta));
}

// A settings file written for the earlier releases' reading (blanks around "=", the value in
// quotes, as their program wrote it) names its account as they read it: it connects as it did
// then, and the program's log says how to write its lines now. A line in this version's form
// is read exactly, as above.
TEST_F(Connections, ASettingsFileTheEarlierReleasesReadConnectsAsItDidThen)
{
    // Static so that the message handler below can use it: a handler is a plain function pointer,
    // and a lambda converts to one only if it captures nothing.
    static QStringList warnings;
    const QString cuenta = "marvo_antes";
    QTemporaryDir dir;
    const QString file = dir.path() + "/marvo.ini";
    // Read before the loop changes the settings file, so it is the socket of the working settings.
    const QString socket = rt::Settings::database().socket;
    const struct {
        const char* what;
        const char* clave;  // the account's password
        const char* lines;  // user and password lines as written ("" : the earlier program wrote them)
    } cases[] = {
        {"quoted, blanks around =", "Clave;2026", "user = marvo_antes\npassword = \"Clave;2026\"\n"},
        {"plain, blanks around =", "Secreta", "user = marvo_antes\npassword = Secreta\n"},
        {"a comma and a hash, quoted", "ab,cd#5", "user=marvo_antes\npassword=\"ab,cd#5\"\n"},
        {"written by the earlier program", "Clave;2026", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgram();
        cuentaConClave(cuenta, c.clave);
        // Each case starts without a file, as QSettings would otherwise merge its keys into the
        // lines of the case before.
        QFile::remove(file);
        if (*c.lines) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            f.write(QString("[database]\nserver=\nsocket=%1\nport=3306\ndatabase=marvo\n%2\n[program]\nupdater=\n")
                        .arg(socket, c.lines)
                        .toUtf8());
        } else {
            // QSettings puts a value with a semicolon in quotes when it writes an INI file, which
            // produces the older form without spelling it out here.
            QSettings s(file, QSettings::IniFormat);
            s.beginGroup("database");
            for (const auto& [key, value] : {std::pair<QString, QString>{"server", ""}, {"socket", socket}, {"port", "3306"},
                                             {"database", "marvo"}, {"user", cuenta}, {"password", c.clave}})
                s.setValue(key, value);
            s.endGroup();
            // Forces the file to disk now, so that the status checked next covers the write
            // itself.
            s.sync();
            ASSERT_EQ(s.status(), QSettings::NoError);
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        rt::Settings::setFile(file);
        // Emptied just before the open, and the handler is in place only around it, so the count
        // below belongs to this one reading.
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type == QtWarningMsg) warnings << m;
        });
        Abrir_MYCONEX();
        // Restored before the fatal checks, since one of those returns from the test and would
        // leave the handler installed.
        qInstallMessageHandler(previous);
        ASSERT_TRUE(MYCONEX().isOpen()) << Boxes::texts().join(" | ").toStdString();
        EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', 1)").toString(), cuenta);
        EXPECT_TRUE(Boxes::texts().isEmpty()) << Boxes::texts().join(" | ").toStdString();
        ASSERT_EQ(warnings.size(), 1) << warnings.join(" | ").toStdString();
        // The expected password line is the same in every case, even where the account's password
        // is "Secreta": it is an example of how to write the line, not the value read.
        EXPECT_TRUE(warnings[0].contains(QFileInfo(file).absoluteFilePath()) && warnings[0].contains("password=Clave;2026"))
            << warnings[0].toStdString();
        // Opened again after a break, it keeps the account it opened with.
        testsupport::exec(QString("KILL CONNECTION %1").arg(connectionId(MYCONEX())));
        // The first statement after the kill makes a new login, which must again use the account
        // read from the older form and not fall back to another.
        EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', 1)").toString(), cuenta);
    }
    testsupport::resetProgram();
    testsupport::exec(QString("DROP USER IF EXISTS '%1'@'localhost'").arg(cuenta));
}

TEST_F(Connections, ASettingsFileOthersCanReadIsWarnedAbout)
{
    static QStringList warnings;
    // The list is static and would keep its entries if the test were run twice in one process.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg) warnings << m;
    });
    QTemporaryDir dir;
    const QString file = dir.path() + "/open.ini";
    ASSERT_TRUE(rt::Settings::write(file, rt::Settings::database(), {}));
    // A file fresh from the writer is private and gives no warning. The handler is already
    // installed, so the count of one further down also shows that this call logged nothing.
    EXPECT_FALSE(rt::Settings::warnIfReadableByOthers(file));
    // Adds the read bits of group and others to the owner's, which is the condition the warning is
    // about.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    rt::Settings::setFile(file);
    Abrir_MYCONEX();  // still used: the warning only tells
    qInstallMessageHandler(previous);
    EXPECT_TRUE(MYCONEX().isOpen());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("can be read by other users")) << warnings[0].toStdString();
}

TEST_F(Connections, RetryYesRepeatsTheOpenUntilItWorks)
{
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
    // Three attempts in all: the first fails and shows this box, the second fails and shows the
    // next, whose callback unlocks the account, and the third succeeds. Two boxes are therefore
    // seen.
    Boxes::expect("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?", rt::vbYes);
    Boxes::expect("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?", rt::vbYes,
                  [] { testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK"); });
    Abrir_MYCONEX();
    EXPECT_TRUE(MYCONEX().isOpen());
    ASSERT_EQ(Boxes::seen().size(), 2);
    EXPECT_EQ(Boxes::seen()[0].title, " MARVO ");
    EXPECT_EQ(Boxes::seen()[0].buttons, rt::vbYesNo);
}

TEST_F(Connections, RetryNoLeavesItClosedAndALaterCallTriesAgain)
{
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
    Boxes::expect("ERROR EN LA CONEXION BD_S, DESEA REINTENTAR?", rt::vbNo);
    Abrir_BD_S();
    EXPECT_FALSE(BD_S().isOpen());

    // A statement on the closed connection is refused with a clear message, not a crash.
    try {
        // The account stays locked until both refused statements have run, so no new login can
        // turn the refusal into a success.
        rt::db::exec(BD_S(), "SELECT 1");
        FAIL() << "a statement ran on a closed connection";
    } catch (const rt::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("NO HAY CONEXION CON LA BASE DE DATOS"));
    }
    // Through a handler the failure becomes one message box.
    Boxes::expect({}, rt::vbOK);
    std::function<void()> handler = [] { rt::db::exec(BD_S(), "SELECT 1"); };
    // Runs the handler as the program runs its events: the DbError does not leave this call but
    // ends as a message box.
    rt::fire(handler);
    // Only the start of the text is compared, as in the catch above; whatever follows it is left
    // open.
    EXPECT_TRUE(Boxes::texts().last().startsWith("NO HAY CONEXION"));

    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
    Abrir_BD_S();
    EXPECT_TRUE(BD_S().isOpen());
}

TEST_F(Connections, ABrokenConnectionIsOpenedAgainOnItsNextUse)
{
    Abrir_MYCONEX();
    const qint64 id = connectionId(MYCONEX());
    testsupport::exec(QString("KILL CONNECTION %1").arg(id));
    // Gives the server time to end the connection, so that the next statement really meets a
    // broken one.
    QThread::msleep(100);
    // The caller sees neither an error nor a box: the statement is answered over a new connection,
    // as the changed number below confirms.
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT 41 + 1").toInt(), 42);
    EXPECT_NE(connectionId(MYCONEX()), id);
}

TEST_F(Connections, ServerClockKeepsTheLastRead)
{
    Abrir_MYCONEX();
    Hora_Servidor();
    const QDateTime first = FECHA_SERVIDOR;
    ASSERT_TRUE(first.isValid());
    const QDateTime server = rt::db::scalar(MYCONEX(), "SELECT NOW()").toDateTime();
    // Two separate reads of the clock may fall on different seconds, so a small gap is allowed.
    EXPECT_LE(std::abs(first.secsTo(server)), 2);
    // NOW() counts whole seconds, so the pause has to exceed one second for the second read to be
    // later than the first.
    QThread::msleep(1100);
    EXPECT_EQ(FECHA_SERVIDOR, first);  // nothing read it again
    Hora_Servidor();
    EXPECT_GT(FECHA_SERVIDOR, first);
}

TEST_F(Connections, ClockOnAClosedConnectionOpensItAgainOrFailsClearly)
{
    Abrir_MYCONEX();
    closeAll();
    // Locked only after closing. The lock stops new logins and would not end a connection that was
    // still open.
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
    // With no way to log in, the failure must reach the caller as an exception, so an old time is
    // not taken for a fresh one.
    EXPECT_THROW(Hora_Servidor(), rt::DbError);
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
    // Nobody has to open it: its next use does.
    Hora_Servidor();
    EXPECT_TRUE(MYCONEX().isOpen());
    EXPECT_TRUE(FECHA_SERVIDOR.isValid());
}

TEST_F(Connections, TransactionGuardRollsBackOnFailure)
{
    Abrir_MYCONEX();
    // The table may remain from a run that stopped early, so it is created only if missing and
    // then emptied.
    testsupport::exec("CREATE TABLE IF NOT EXISTS guard_probe (id INT PRIMARY KEY)");
    testsupport::exec("DELETE FROM guard_probe");
    // The second insert repeats primary key 1 and fails. The first had succeeded, so a count of 0
    // proves that it was taken back. The later call with key 2 has no failure and its row stays.
    EXPECT_THROW(rt::db::transact(MYCONEX(), {},
                                  [] {
                                      rt::db::exec(MYCONEX(), "INSERT INTO guard_probe VALUES (?)", {1});
                                      rt::db::exec(MYCONEX(), "INSERT INTO guard_probe VALUES (?)", {1});
                                  }),
                 rt::DbError);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM guard_probe").toInt(), 0);
    rt::db::transact(MYCONEX(), {}, [] { rt::db::exec(MYCONEX(), "INSERT INTO guard_probe VALUES (?)", {2}); });
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM guard_probe").toInt(), 1);
    testsupport::exec("DROP TABLE guard_probe");
}

TEST_F(Connections, NumbersComeFromTheCounterAndTheHighestInUse)
{
    Abrir_MYCONEX();
    testsupport::exec("CREATE TABLE IF NOT EXISTS numbered_probe (n INT)");
    testsupport::exec("DELETE FROM numbered_probe");
    // Removes the stored counter as well as the rows; otherwise numbering would go on from an
    // earlier run instead of starting at 1.
    testsupport::exec("DELETE FROM numeradores WHERE nombre = 'numbered_probe.n'");
    // Takes a number and inserts it within one transaction, so the number and the row that uses it
    // are kept or undone together.
    auto take = [] {
        qint64 n = 0;
        rt::db::transact(MYCONEX(), {}, [&] {
            n = rt::db::nextNumber(MYCONEX(), "numbered_probe", "n");
            rt::db::exec(MYCONEX(), "INSERT INTO numbered_probe VALUES (?)", {n});
        });
        return n;
    };
    EXPECT_EQ(take(), 1);
    EXPECT_EQ(take(), 2);
    testsupport::exec("INSERT INTO numbered_probe VALUES (10)");  // written by another program
    // The next number is one more than the larger of the counter and the highest value in the
    // table. Here the counter stands at 2 and the table at 10, which gives 11. After the delete
    // the table is back to 2 but the counter holds 11, which gives 12.
    EXPECT_EQ(take(), 11);
    testsupport::exec("DELETE FROM numbered_probe WHERE n >= 10");  // the counter keeps 11 taken
    EXPECT_EQ(take(), 12);
    testsupport::exec("DROP TABLE numbered_probe");
}

TEST_F(Connections, ANullTextBindsAsEmptyAndOnlyAnInvalidValueAsNull)
{
    Abrir_MYCONEX();
    // Separates the two outcomes in one value: bound as empty text the sum is 0 + 2 = 2, while
    // bound as NULL the comparison is NULL, the whole sum is NULL and it reads as 0.
    const QVariant empty = rt::db::scalar(MYCONEX(), "SELECT ISNULL(?) + 2 * (? = '')", {QString(), QString()});
    EXPECT_EQ(empty.toInt(), 2);
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT ISNULL(?)", {QVariant()}).toInt(), 1);
}

TEST_F(Connections, LikePatternsMatchTypedTextLiterally)
{
    // The percent sign, the underscore and the backslash each get a backslash in front; other
    // characters stay as they are.
    EXPECT_EQ(rt::db::likeEscape("50%_a\\b"), "50\\%\\_a\\\\b");
    Abrir_MYCONEX();
    // The three rows searched are 100% A_C, ABC and X\Y, the backslash being doubled once for C++
    // and once for SQL. Taken as a wildcard, "_" would match all three rows and "A_C" would also
    // match ABC; taken literally, each matches one.
    const struct {
        const char* typed;
        int matches;
    } cases[] = {{"100%", 1}, {"%", 1}, {"_", 1}, {"A_C", 1}, {"ABC", 1}, {"\\", 1}, {"Z", 0}};
    for (const auto& c : cases) {
        const int n = rt::db::scalar(MYCONEX(),
                                     "SELECT COUNT(*) FROM (SELECT '100% A_C' AS t UNION ALL SELECT 'ABC' UNION ALL "
                                     "SELECT 'X\\\\Y') v WHERE t LIKE ?",
                                     {rt::db::likeContains(c.typed)})
                          .toInt();
        EXPECT_EQ(n, c.matches) << c.typed;
    }
}

// ---------------------------------------------------------------------------------------
// The session mode: a company's server may run without strict mode, and with
// NO_BACKSLASH_ESCAPES. The program's connections run in their own mode all the same.

class ServerMode : public Connections {
protected:
    void SetUp() override
    {
        Connections::SetUp();
        // Saved before the change below, so that TearDown can give the server back its own mode.
        global_ = testsupport::scalar("SELECT @@GLOBAL.sql_mode").toString();
        // A global mode applies only to sessions opened afterwards, which is why the program is
        // reset again once it is set.
        testsupport::exec("SET GLOBAL sql_mode = 'NO_BACKSLASH_ESCAPES'");
        // The next connections are opened under the server's loose mode.
        testsupport::resetProgram();
        testsupport::truncate({"Mensages"});
    }
    void TearDown() override
    {
        // The mode belongs to the whole server and outlives the test, so it must be restored here
        // or later tests would run under the loose one.
        testsupport::exec("SET GLOBAL sql_mode = ?", {global_});
        testsupport::truncate({"Mensages"});
        Connections::TearDown();
    }
    // The session's modes, in a fixed order (the server lists them in its own).
    static QStringList mode(QSqlDatabase c)
    {
        QStringList m = rt::db::scalar(c, "SELECT @@SESSION.sql_mode").toString().split(',');
        m.sort();
        return m;
    }
    QString global_;
};

TEST_F(ServerMode, EveryConnectionRunsStrictWithBackslashEscapes)
{
    // Kept in alphabetical order, because the list it is compared with is sorted. A mode added
    // here has to go in its sorted place.
    const QStringList strict = {"ERROR_FOR_DIVISION_BY_ZERO", "NO_ENGINE_SUBSTITUTION", "NO_ZERO_DATE", "NO_ZERO_IN_DATE",
                                "STRICT_ALL_TABLES"};
    // Confirms that the server really is in the loose mode; otherwise strict connections would
    // prove nothing about the program.
    ASSERT_EQ(testsupport::scalar("SELECT @@GLOBAL.sql_mode").toString(), "NO_BACKSLASH_ESCAPES");
    Abrir_MYCONEX();
    Abrir_BD_S();
    EXPECT_EQ(mode(MYCONEX()), strict);
    EXPECT_EQ(mode(BD_S()), strict);

    // An over-long text is refused, not cut: the subject holds 255 characters.
    const QString largo(256, QChar('A'));
    // One character over the limit is enough: strict mode raises an error where a loose one would
    // store the first 255. The count below confirms that no shortened row was kept.
    EXPECT_THROW(rt::db::exec(BD_S(), "INSERT INTO Mensages (Emisor, Receptor, Asunto) VALUES ('A', 'B', ?)", {largo}),
                 rt::DbError);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Mensages").toInt(), 0);

    // A search for "100%" finds its row, and only that one.
    testsupport::exec("INSERT INTO Mensages (Emisor, Receptor, Asunto) VALUES ('A', 'B', 'DESCUENTO 100%'), "
                      "('A', 'B', 'DESCUENTO 1000')");
    // GROUP_CONCAT joins all the subjects found, so a second match would show in the text. If the
    // escaped percent sign acted as a wildcard, DESCUENTO 1000 would be listed too.
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT GROUP_CONCAT(Asunto) FROM Mensages WHERE Asunto LIKE ?",
                             {rt::db::likeContains("100%")})
                  .toString(),
              "DESCUENTO 100%");

    // A connection lost and opened again keeps the program's mode.
    for (QSqlDatabase c : {MYCONEX(), BD_S()}) {
        SCOPED_TRACE(c.connectionName().toStdString());
        const qint64 id = connectionId(c);
        testsupport::exec(QString("KILL CONNECTION %1").arg(id));
        QThread::msleep(100);
        // The first statement after the kill, so the mode has to be set as part of reopening,
        // before the caller's statement runs.
        EXPECT_EQ(mode(c), strict);
        EXPECT_NE(connectionId(c), id);
    }
    // Repeats the refused insert over the reopened connection, to see the strict mode at work and
    // not only listed. The 2 rows counted after it are the two DESCUENTO ones.
    EXPECT_THROW(rt::db::exec(BD_S(), "INSERT INTO Mensages (Emisor, Receptor, Asunto) VALUES ('A', 'B', ?)", {largo}),
                 rt::DbError);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Mensages").toInt(), 2);
}

}  // namespace
