// Transactions, lost connections and document numbers on the private server: a commit
// that did not happen is never reported as done, a write is never sent twice, and two
// stations never take the same number.
#include "support/TestServer.h"
#include "support/FileSizeLimit.h"
#include "support/Pending.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/PendingWrites.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

using namespace Comandos_Consultas;
using testsupport::Boxes;

namespace {

class Transactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::exec("CREATE TABLE IF NOT EXISTS tx_probe (id INT AUTO_INCREMENT PRIMARY KEY, v INT)");
        testsupport::exec("DELETE FROM tx_probe");
        Abrir_MYCONEX();
        ASSERT_TRUE(MYCONEX().isOpen());
    }
    void TearDown() override
    {
        testsupport::exec("DROP TABLE IF EXISTS tx_probe");
        testsupport::resetProgram();
    }
    static qint64 connectionId(QSqlDatabase c) { return rt::db::scalar(c, "SELECT CONNECTION_ID()").toLongLong(); }
    static void kill(qint64 id)
    {
        testsupport::exec(QString("KILL CONNECTION %1").arg(id));
        QThread::msleep(100);
    }
    static int rows() { return testsupport::scalar("SELECT COUNT(*) FROM tx_probe").toInt(); }
};

TEST_F(Transactions, ACommitOnAConnectionThatBrokeFailsAndStoresNothing)
{
    const qint64 id = connectionId(MYCONEX());
    {
        rt::db::Transaction tx(MYCONEX());
        rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {1});
        rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {2});
        kill(id);
        try {
            tx.commit();
            FAIL() << "a lost commit was reported as done";
        } catch (const rt::DbError& e) {
            EXPECT_TRUE(e.message().startsWith("SE PERDIO LA CONEXION CON LA BASE DE DATOS")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(rows(), 0);
    // The connection serves again, on a new session of the server, outside any transaction.
    EXPECT_FALSE(rt::db::inTransaction(MYCONEX()));
    EXPECT_NE(connectionId(MYCONEX()), id);
    rt::db::transact(MYCONEX(), {}, [] { rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {3}); });
    EXPECT_EQ(rows(), 1);
}

TEST_F(Transactions, ACommitTheServerRefusesLeavesNothingOpenForTheNextOneToCommit)
{
    namespace fp = rt::db::failpoint;
    // START TRANSACTION, autocommit off, the savepoint, the write's mark, two INSERTs, the
    // savepoint released, COMMIT: the COMMIT is refused by the server.
    fp::arm(fp::Mode::ServerError, 8);
    EXPECT_THROW(rt::db::transact(MYCONEX(), {},
                                  [] {
                                      rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {1});
                                      rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {2});
                                  }),
                 rt::DbError);
    fp::disarm();
    ASSERT_TRUE(fp::fired());
    EXPECT_FALSE(rt::db::inTransaction(MYCONEX()));
    // The next transaction stores its own row only: the refused one's rows went back.
    rt::db::transact(MYCONEX(), {}, [] { rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {3}); });
    EXPECT_EQ(testsupport::scalar("SELECT GROUP_CONCAT(v) FROM tx_probe").toString(), "3");
}

TEST_F(Transactions, ATransactionTheServerEndedWithoutAWordIsRolledBackAndRunAgain)
{
    // A cluster node that aborts a local transaction for a replicated one may let the
    // statement in flight report success. The server's silent rollback is played here by a
    // ROLLBACK sent past the database layer, at each place in the work, on the first attempt.
    for (int at = 0; at <= 3; ++at) {
        SCOPED_TRACE(testing::Message() << "ended before write " << at + 1);
        testsupport::exec("DELETE FROM tx_probe");
        const int retriesBefore = rt::db::retries();
        int attempt = 0;
        rt::db::transact(MYCONEX(), {}, [&] {
            ++attempt;
            for (int v = 1; v <= 3; ++v) {
                if (attempt == 1 && at == v - 1) QSqlQuery(MYCONEX()).exec("ROLLBACK");
                rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {attempt * 10 + v});
            }
            if (attempt == 1 && at == 3) QSqlQuery(MYCONEX()).exec("ROLLBACK");
        });
        // Nothing of the first attempt is stored, not even the writes after the rollback,
        // and the second attempt is stored whole.
        EXPECT_EQ(attempt, 2);
        EXPECT_EQ(rt::db::retries() - retriesBefore, 1);
        EXPECT_EQ(testsupport::scalar("SELECT GROUP_CONCAT(v ORDER BY v) FROM tx_probe").toString(), "21,22,23");
        EXPECT_FALSE(rt::db::inTransaction(MYCONEX()));
        // The connection is back to storing single statements at once.
        EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT @@autocommit").toInt(), 1);
    }
}

TEST_F(Transactions, NoStatementOfABrokenTransactionRunsOnTheNewConnection)
{
    // Through the guard: the work goes on after the break (a caller that swallowed the
    // error), yet nothing of it reaches the server and the guard reports the failure.
    const qint64 id = connectionId(MYCONEX());
    int failures = 0;
    EXPECT_THROW(rt::db::transact(MYCONEX(), {},
                                  [&] {
                                      rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {1});
                                      kill(id);
                                      for (int v : {2, 3}) {
                                          try {
                                              rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {v});
                                          } catch (const rt::DbError&) {
                                              ++failures;
                                          }
                                      }
                                  }),
                 rt::DbError);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT 40 + 2").toInt(), 42);
}

TEST_F(Transactions, AWriteLostOnItsWayBackIsNeverSentTwice)
{
    // The statement is stored, then its connection dies before the answer arrives.
    testsupport::exec("DROP PROCEDURE IF EXISTS tx_probe_write_and_die");
    testsupport::exec("CREATE PROCEDURE tx_probe_write_and_die() BEGIN "
                      "INSERT INTO tx_probe (v) VALUES (7); KILL CONNECTION CONNECTION_ID(); END");
    testsupport::exec("GRANT EXECUTE ON PROCEDURE marvo.tx_probe_write_and_die TO 'marvo'@'localhost'");
    EXPECT_THROW(rt::db::exec(MYCONEX(), "CALL tx_probe_write_and_die()"), rt::DbError);
    EXPECT_EQ(rows(), 1);
    // The connection was opened again for what comes next.
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe").toInt(), 1);
    testsupport::exec("DROP PROCEDURE tx_probe_write_and_die");
}

TEST_F(Transactions, AfterAnIdleConnectionBrokeReadsRunAndAWriteIsStoredOnceOrReported)
{
    kill(connectionId(MYCONEX()));
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT 6 * 7").toInt(), 42);

    kill(connectionId(MYCONEX()));
    bool reported = false;
    try {
        rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {5});
    } catch (const rt::DbError&) {
        reported = true;
    }
    EXPECT_EQ(rows(), reported ? 0 : 1);
    rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {6});
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM tx_probe WHERE v = 6").toInt(), 1);
}

TEST_F(Transactions, ASecondTransactionOnTheSameConnectionIsAFault)
{
    Abrir_BD_S();
    rt::db::Transaction outer(MYCONEX());
    EXPECT_THROW(rt::db::Transaction inner(MYCONEX()), std::logic_error);
    EXPECT_THROW(rt::db::transact(MYCONEX(), {}, [] {}), std::logic_error);
    // Each connection has its own state: the other one may open its own.
    EXPECT_TRUE(rt::db::inTransaction(MYCONEX()));
    EXPECT_FALSE(rt::db::inTransaction(BD_S()));
    rt::db::transact(BD_S(), {}, [] { rt::db::exec(BD_S(), "INSERT INTO tx_probe (v) VALUES (?)", {1}); });
    rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {2});
    outer.commit();
    EXPECT_FALSE(rt::db::inTransaction(MYCONEX()));
    EXPECT_EQ(rows(), 2);
    // A number is taken only inside the writing transaction.
    EXPECT_THROW(rt::db::nextNumber(MYCONEX(), "tx_probe", "v"), std::logic_error);
}

TEST_F(Transactions, TwoStationsThatReadFirstTakeDifferentNumbersInTurn)
{
    testsupport::exec("DELETE FROM numeradores WHERE nombre = 'tx_probe.v'");
    testsupport::exec("INSERT INTO tx_probe (v) VALUES (4)");

    // Station A reads, then takes a number and keeps its transaction open.
    rt::db::Transaction a(MYCONEX());
    rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe");
    const qint64 first = rt::db::nextNumber(MYCONEX(), "tx_probe", "v");
    EXPECT_EQ(first, 5);

    // Station B, on its own connection, reads first (its snapshot is taken before A
    // commits), then asks for a number: it must wait for A.
    std::atomic<bool> bRead = false, bDone = false;
    qint64 second = 0;
    QString bError;
    std::thread b([&] {
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", "station_b");
            configurar(c, 10);
            if (!c.open()) {
                bError = "cannot open";
                bRead = true;
                bDone = true;
            } else {
                try {
                    rt::db::Transaction tx(c);
                    rt::db::scalar(c, "SELECT COUNT(*) FROM tx_probe");
                    bRead = true;
                    second = rt::db::nextNumber(c, "tx_probe", "v");
                    rt::db::exec(c, "INSERT INTO tx_probe (v) VALUES (?)", {second});
                    tx.commit();
                } catch (const std::exception& e) {
                    bError = QString::fromLocal8Bit(e.what());
                }
                c.close();
                bDone = true;
            }
        }
        QSqlDatabase::removeDatabase("station_b");
    });
    while (!bRead) QThread::msleep(5);
    QThread::msleep(300);
    EXPECT_FALSE(bDone) << "station B took a number while A held it";
    rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {first});
    a.commit();
    b.join();
    EXPECT_TRUE(bError.isEmpty()) << bError.toStdString();
    EXPECT_EQ(second, 6);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(DISTINCT v) FROM tx_probe").toInt(), 3);
    EXPECT_EQ(testsupport::scalar("SELECT ultimo FROM numeradores WHERE nombre = 'tx_probe.v'").toInt(), 6);
}

}  // namespace

namespace {

// A COMMIT whose answer never came back: the station finds out by the write's mark whether
// it was stored, tells the truth and never stores it twice.
class LostAnswers : public Transactions {
protected:
    void TearDown() override
    {
        rt::db::failpoint::setDropper({});
        testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        Boxes::reset();
        rt::Settings::setFile(testsupport::settingsFile());
        Transactions::TearDown();
    }
    // One press of an action that stores a document of two rows; always the same place of
    // the program, as a button's handler is.
    void press(int v)
    {
        rt::db::transact(MYCONEX(), {}, [&] {
            ++runs;
            rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {v});
            rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {v + 1});
        });
    }
    static QString pressFails(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const rt::DbError& e) {
            return e.message();
        }
        return QStringLiteral("(no failure)");
    }
    static int marks() { return testsupport::scalar("SELECT COUNT(*) FROM marcas_escritura").toInt(); }
    // The program started again with the settings' time-out of `seconds`, MYCONEX open (the
    // test's end goes back to the test server's settings).
    void withStatementLimit(int seconds)
    {
        limitDir = std::make_unique<QTemporaryDir>();
        const QString file = limitDir->path() + "/marvo.ini";
        ASSERT_TRUE(QFile::copy(testsupport::settingsFile(), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            QSettings s(file, QSettings::IniFormat);
            s.setValue("database/timeout", seconds);
        }
        rt::Settings::setFile(file);
        testsupport::resetProgram();
        Abrir_MYCONEX();
    }
    std::unique_ptr<QTemporaryDir> limitDir;
    int runs = 0;
};

TEST_F(LostAnswers, AStoredWriteGoesOnAsAnsweredAndSaysSo)
{
    namespace fp = rt::db::failpoint;
    const int marksBefore = marks();
    fp::arm(fp::Mode::LoseAnswer, 0);
    Boxes::expect(rt::db::storedMessage(), rt::vbOK);
    press(10);  // returns as after an answered COMMIT
    fp::disarm();
    ASSERT_TRUE(fp::fired());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(testsupport::scalar("SELECT GROUP_CONCAT(v ORDER BY v) FROM tx_probe").toString(), "10,11");
    EXPECT_EQ(marks(), marksBefore + 1);
    EXPECT_FALSE(rt::db::inTransaction(MYCONEX()));
    EXPECT_FALSE(rt::db::pending(MYCONEX()));
    // The connection works on, in a new session.
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe").toInt(), 2);
}

TEST_F(LostAnswers, AWriteThatDidNotReachItsCommitSaysNotStoredAndTheSamePressStoresItOnce)
{
    namespace fp = rt::db::failpoint;
    // Statements: START, autocommit, savepoint, mark, insert, insert, release, COMMIT.
    const struct {
        const char* what;
        fp::Mode mode;
        int k;
    } cases[] = {
        {"answer of the second INSERT lost", fp::Mode::LoseAnswer, 6},
        {"connection dropped before COMMIT", fp::Mode::Drop, 8},
        {"connection dropped before the mark", fp::Mode::Drop, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::exec("DELETE FROM tx_probe");
        fp::arm(c.mode, c.k);
        EXPECT_EQ(pressFails([&] { press(20); }).toStdString(), rt::db::notStoredMessage().toStdString());
        fp::disarm();
        ASSERT_TRUE(fp::fired());
        EXPECT_EQ(rows(), 0);
        EXPECT_FALSE(rt::db::pending(MYCONEX()));
        press(20);
        EXPECT_EQ(testsupport::scalar("SELECT GROUP_CONCAT(v ORDER BY v) FROM tx_probe").toString(), "20,21");
    }
}

TEST_F(LostAnswers, RetryFindsOutOnceTheServerIsBackAndThePressGoesOn)
{
    namespace fp = rt::db::failpoint;
    fp::setDropper([](QSqlDatabase& c) {
        testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
        QSqlQuery(c).exec("KILL CONNECTION CONNECTION_ID()");
    });
    fp::arm(fp::Mode::LoseAnswer, 0);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbRetry);  // still unreachable: asked again
    Boxes::expect(rt::db::unknownQuestion(), rt::vbRetry,
                  [] { testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK"); });
    Boxes::expect(rt::db::storedMessage(), rt::vbOK);
    press(40);
    fp::disarm();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(rt::db::pending(MYCONEX()));
}

TEST_F(LostAnswers, ASingleRowWriteStoresItsMarkAndIsFoundOutToo)
{
    namespace fp = rt::db::failpoint;
    const int before = marks();
    rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {1});
    EXPECT_EQ(marks(), before + 1);
    // A read, and a transaction that only reads, store none.
    rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe");
    rt::db::transact(MYCONEX(), {}, [] { rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe FOR UPDATE"); });
    EXPECT_EQ(marks(), before + 1);

    fp::arm(fp::Mode::LoseAnswer, 0);
    Boxes::expect(rt::db::storedMessage(), rt::vbOK);
    EXPECT_EQ(rt::db::execAffected(MYCONEX(), "UPDATE tx_probe SET v = ? WHERE v = ?", {2, 1}), 1);
    fp::disarm();
    EXPECT_EQ(testsupport::scalar("SELECT GROUP_CONCAT(v) FROM tx_probe").toString(), "2");
}

TEST_F(LostAnswers, AClosedConnectionOpensAgainOnEveryUseTheFirstAfterAFailedReopeningIncluded)
{
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
    kill(connectionId(MYCONEX()));
    // Down: every use says so, a write that nothing was stored.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pressFails([&] { rt::db::scalar(MYCONEX(), "SELECT 1"); }).startsWith("SE PERDIO LA CONEXION") ||
                    !MYCONEX().isOpen());
        const QString m = pressFails([&] { press(50); });
        EXPECT_TRUE(m.startsWith("NO HAY CONEXION CON LA BASE DE DATOS (MYCONEX)") ||
                    m == rt::db::notStoredMessage())
            << m.toStdString();
        EXPECT_TRUE(m.endsWith("LA OPERACION NO FUE GUARDADA")) << m.toStdString();
    }
    EXPECT_EQ(runs, 0);
    // Back: the same connection, no screen reopened, stores once.
    testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
    press(50);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(runs, 1);
}

// A press (a handler run by rt::fire) whose connection is gone: when it stored nothing
// before the failure, its message says that nothing was stored, whichever statement met the
// closed connection first (a read here); when it stored a write first, it never says so.
TEST_F(LostAnswers, APressThatStoredNothingBeforeItsConnectionFailedSaysSo)
{
    const struct {
        const char* what;
        bool writesFirst;
        bool saysNotStored;
    } cases[] = {
        {"a read first", false, true},
        {"a write stored, then a read", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgram();
        Abrir_MYCONEX();
        ASSERT_TRUE(MYCONEX().isOpen());
        Boxes::reset();
        Boxes::answerAll(rt::vbOK);
        const std::function<void()> handler = [&] {
            if (c.writesFirst) rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {70});
            testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
            kill(connectionId(MYCONEX()));
            rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe");
        };
        rt::fire(handler);
        testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
        const QStringList told = Boxes::texts();
        Boxes::reset();
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(told[0].startsWith("SE PERDIO LA CONEXION CON LA BASE DE DATOS") ||
                    told[0].startsWith("NO HAY CONEXION CON LA BASE DE DATOS"))
            << told[0].toStdString();
        EXPECT_EQ(told[0].contains("LA OPERACION NO FUE GUARDADA"), c.saysNotStored) << told[0].toStdString();
        EXPECT_EQ(rows(), c.writesFirst ? 1 : 0);
        testsupport::exec("DELETE FROM tx_probe");
    }
}

TEST_F(LostAnswers, AServerThatHoldsItsAnswerBackIsLeftWithinTheLimitAndFoundOutAfter)
{
    // The settings' time-out: 2 seconds.
    withStatementLimit(2);
    ASSERT_TRUE(MYCONEX().isOpen());

    QElapsedTimer t;
    qint64 toldAfter = -1;
    testsupport::ThawOnExit thaw;
    namespace fp = rt::db::failpoint;
    // The server stops answering just as the COMMIT (statement 7: START, autocommit,
    // savepoint, mark, INSERT, release, COMMIT) is sent.
    fp::setDropper([&](QSqlDatabase&) {
        testsupport::freezeServer(true);
        thaw.frozen = true;
        t.start();
    });
    fp::arm(fp::Mode::Drop, 7);
    Boxes::expect(QString("LA BASE DE DATOS NO RESPONDIO EN 2 SEGUNDOS. ") + rt::db::unknownQuestion(), rt::vbRetry, [&] {
        toldAfter = t.elapsed();
        testsupport::freezeServer(false);
        thaw.frozen = false;
    });
    Boxes::answerAll(rt::vbOK);
    QString failure;
    try {
        rt::db::transact(MYCONEX(), {}, [&] {
            ++runs;
            rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {60});
        });
    } catch (const rt::DbError& e) {
        failure = e.message();
    }
    fp::disarm();
    ASSERT_TRUE(fp::fired());
    // The press was given back within the limit and the reopening's wait (2 s each).
    EXPECT_GE(toldAfter, 1900);
    EXPECT_LE(toldAfter, 2 * 2000 + 1500);
    EXPECT_EQ(runs, 1);
    // Once the server answers again, the station tells what it finds, and it is the truth:
    // the COMMIT the server had received was run, or ended with its session.
    const QStringList told = Boxes::texts();
    ASSERT_GE(told.size(), 1);
    if (failure.isEmpty()) {
        ASSERT_EQ(told.size(), 2);
        EXPECT_EQ(told[1].toStdString(), ("LA BASE DE DATOS NO RESPONDIO EN 2 SEGUNDOS. " + rt::db::storedMessage()).toStdString());
        EXPECT_EQ(rows(), 1);
    } else {
        EXPECT_EQ(failure.toStdString(), ("LA BASE DE DATOS NO RESPONDIO EN 2 SEGUNDOS. " + rt::db::notStoredMessage()).toStdString());
        EXPECT_EQ(rows(), 0);
    }
    EXPECT_FALSE(rt::db::pending(MYCONEX()));
    rt::Settings::setFile(testsupport::settingsFile());
}

// A statement the station stops waiting for (past the settings' time-out) is stopped on the
// server too: nothing of the station still runs there, its locks are gone, and the same
// press stores at once.
TEST_F(LostAnswers, AStatementPastTheLimitIsStoppedOnTheServerToo)
{
    withStatementLimit(2);
    ASSERT_TRUE(MYCONEX().isOpen());
    testsupport::exec("INSERT INTO tx_probe (id, v) VALUES (1, 0)");
    const auto stillRunning = [] {
        // The server ends a killed statement within moments.
        for (int i = 0; i < 50; ++i) {
            if (testsupport::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'marvo' "
                                    "AND INFO LIKE '%SLEEP(%'")
                    .toInt() == 0)
                return false;
            QThread::msleep(20);
        }
        return true;
    };
    const QString noAnswer = "LA BASE DE DATOS NO RESPONDIO EN 2 SEGUNDOS. ";

    // A read: a report whose statement is longer than the limit.
    EXPECT_TRUE(pressFails([] { rt::db::scalar(MYCONEX(), "SELECT SLEEP(8)"); }).startsWith(noAnswer + "LA CONSULTA SE DETUVO"));
    EXPECT_FALSE(stillRunning()) << "the abandoned read still runs";

    // A write: its row stays locked while its statement runs on.
    const QString told = pressFails([&] {
        rt::db::transact(MYCONEX(), {}, [&] {
            ++runs;
            rt::db::exec(MYCONEX(), "UPDATE tx_probe SET v = v + 1 WHERE id = 1");
            rt::db::scalar(MYCONEX(), "SELECT SLEEP(8)");
        });
    });
    EXPECT_EQ(told.toStdString(), (noAnswer + rt::db::notStoredMessage()).toStdString());
    EXPECT_FALSE(stillRunning()) << "the abandoned write still runs";
    // True at once: nothing stored, and the row free for the same press.
    EXPECT_EQ(testsupport::scalar("SELECT v FROM tx_probe WHERE id = 1").toInt(), 0);
    rt::db::exec(MYCONEX(), "SET SESSION innodb_lock_wait_timeout = 1");
    rt::db::transact(MYCONEX(), {}, [&] { rt::db::exec(MYCONEX(), "UPDATE tx_probe SET v = v + 1 WHERE id = 1"); });
    EXPECT_EQ(testsupport::scalar("SELECT v FROM tx_probe WHERE id = 1").toInt(), 1);
    rt::Settings::setFile(testsupport::settingsFile());
}

// A read past the settings' time-out was stopped: the box says the server did not answer in
// time and what to do, never that a connection was lost or an operation not stored, also at
// a button's press and for a report's reads (a transaction that writes nothing); the next
// read works. A write stopped so is not stored, and says so.
TEST_F(LostAnswers, AReadPastTheLimitSaysTheServerDidNotAnswerInTimeAndWhatToDo)
{
    withStatementLimit(2);
    ASSERT_TRUE(MYCONEX().isOpen());
    testsupport::exec("INSERT INTO tx_probe (id, v) VALUES (1, 0)");
    const QString detenida = "LA BASE DE DATOS NO RESPONDIO EN 2 SEGUNDOS. LA CONSULTA SE DETUVO: VUELVA A INTENTARLO, O "
                             "PIDA AL ADMINISTRADOR UN timeout MAYOR EN LA SECCION [database] DE LA CONFIGURACION";
    struct Case {
        const char* what;
        std::function<void()> press;
        QString told;
    };
    const Case cases[] = {
        {"a read alone", [] { rt::db::scalar(MYCONEX(), "SELECT SLEEP(8)"); }, detenida},
        {"a report's reads, in a transaction that writes nothing",
         [] {
             rt::db::Transaction tx(MYCONEX());
             rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe");
             rt::db::scalar(MYCONEX(), "SELECT SLEEP(8)");
             tx.commit();
         },
         detenida},
        {"a write's read after its first row",
         [] {
             rt::db::transact(MYCONEX(), {}, [] {
                 rt::db::exec(MYCONEX(), "UPDATE tx_probe SET v = v + 1 WHERE id = 1");
                 rt::db::scalar(MYCONEX(), "SELECT SLEEP(8)");
             });
         },
         "LA BASE DE DATOS NO RESPONDIO EN 2 SEGUNDOS. " + rt::db::notStoredMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boxes::reset();
        Boxes::answerAll(rt::vbOK);
        rt::fireCommand(c.press);
        const QStringList told = Boxes::texts();
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_EQ(told[0].section('\n', 0, 0).toStdString(), c.told.toStdString());
        Boxes::reset();
        EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM tx_probe").toInt(), 1);
    }
    EXPECT_EQ(testsupport::scalar("SELECT v FROM tx_probe WHERE id = 1").toInt(), 0);
    rt::Settings::setFile(testsupport::settingsFile());
}

// A write left pending (its answer lost, the server out of reach, the question answered
// CANCELAR) belongs to its document: the next write finds it out first and names it; the
// same document is stored once, another document is stored as its own, and closing the
// program forgets nothing.
class PendingWrites : public LostAnswers {
protected:
    void SetUp() override
    {
        LostAnswers::SetUp();
        QFile::remove(rt::db::pendingFile());
    }
    void TearDown() override
    {
        QDir(rt::db::pendingFile()).removeRecursively();
        QFile::remove(rt::db::pendingFile());
        forgetAside();
        reachable();
        LostAnswers::TearDown();
    }
    static rt::db::Document doc(int v) { return {rt::db::documentKey("PRUEBA", {v}), QString("PRUEBA DE %1").arg(v)}; }
    // The press of the document of `v`: two rows, and what it keeps for the screen.
    rt::db::Kept pressDoc(int v)
    {
        return rt::db::transact(MYCONEX(), doc(v), [&] {
            ++runs;
            rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {v});
            rt::db::exec(MYCONEX(), "INSERT INTO tx_probe (v) VALUES (?)", {v + 1});
            rt::db::keep(MYCONEX(), "numero", v * 10);
        });
    }
    // Leaves the press of `v` pending: its COMMIT reaches the server (stored) or not, and the
    // server cannot be reached again until unlocked.
    void leavePending(int v, bool stored, const QString& told = {})
    {
        namespace fp = rt::db::failpoint;
        fp::setDropper([](QSqlDatabase& c) {
            testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
            QSqlQuery(c).exec("KILL CONNECTION CONNECTION_ID()");
        });
        fp::arm(stored ? fp::Mode::LoseAnswer : fp::Mode::Drop, 0);
        Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
        EXPECT_EQ(pressFails([&] { pressDoc(v); }).toStdString(),
                  (told.isEmpty() ? rt::db::pendingMessage(doc(v).name) : told).toStdString());
        fp::disarm();
        fp::setDropper({});
        ASSERT_TRUE(fp::fired());
        EXPECT_TRUE(rt::db::pending(MYCONEX()));
        EXPECT_EQ(rows(), stored ? 2 : 0);
    }
    static void reachable() { testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK"); }
    static QString values() { return testsupport::scalar("SELECT GROUP_CONCAT(v ORDER BY v) FROM tx_probe").toString(); }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Rewrites a field of every record of the pending file (a null value: the field removed,
    // as an earlier release's record lacks it).
    static void setField(const char* field, const QString& value)
    {
        QJsonArray a = QJsonDocument::fromJson(fileBytes(rt::db::pendingFile())).array();
        for (auto it = a.begin(); it != a.end(); ++it) {
            QJsonObject o = it->toObject();
            if (value.isNull()) o.remove(QLatin1String(field));
            else o[field] = value;
            *it = o;
        }
        QFile f(rt::db::pendingFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(a).toJson());
    }
    // The files put aside beside the pending file.
    static QStringList aside()
    {
        const QFileInfo f(rt::db::pendingFile());
        QStringList out;
        for (const QFileInfo& i : QDir(f.absolutePath()).entryInfoList({f.fileName() + ".danado-*"}, QDir::Files | QDir::Dirs))
            out << i.absoluteFilePath();
        return out;
    }
    static void forgetAside()
    {
        for (const QString& a : aside()) QDir(a).exists() ? (void)QDir(a).removeRecursively() : (void)QFile::remove(a);
    }
};

TEST_F(PendingWrites, TheNextPressNamesItAndStoresEachDocumentOnce)
{
    const struct {
        const char* what;
        bool stored;     // the pending COMMIT reached the server
        int pressedNext;  // the document of the next press (30: the same)
        const char* told;
        int runsAfter;   // runs of a press body in all
        const char* values;
        bool keptFromEarlier;  // what the screen needs after the save comes from the first press
    } cases[] = {
        {"stored, the same document again", true, 30, "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", 1,
         "30,31", true},
        {"not stored, the same document again", false, 30,
         "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) NO FUE GUARDADA", 2, "30,31", false},
        {"stored, another document", true, 40, "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", 2,
         "30,31,40,41", false},
        {"not stored, another document", false, 40,
         "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) NO FUE GUARDADA", 2, "40,41", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::exec("DELETE FROM tx_probe");
        runs = 0;
        leavePending(30, c.stored);
        // Still out of reach: nothing is sent, and the pending one is named.
        EXPECT_EQ(pressFails([&] { pressDoc(c.pressedNext); }).toStdString(),
                  rt::db::pendingUnknownMessage(doc(30).name).toStdString());
        EXPECT_EQ(runs, 1);
        reachable();
        Boxes::expect(c.told, rt::vbOK);
        rt::db::Kept kept;
        EXPECT_EQ(pressFails([&] { kept = pressDoc(c.pressedNext); }).toStdString(), "(no failure)");
        EXPECT_EQ(runs, c.runsAfter);
        EXPECT_EQ(values().toStdString(), c.values);
        EXPECT_EQ(kept.value("numero").toInt(), c.pressedNext * 10) << (c.keptFromEarlier ? "kept by the first press" : "");
        EXPECT_EQ(Boxes::pending(), 0);
        if (c.stored && c.pressedNext != 30) {
            // Found stored by another document's press: its answer waits for the press of its
            // own frame, which still holds it; that press stores nothing and is told again.
            EXPECT_TRUE(rt::db::pending(MYCONEX()));
            Boxes::expect(c.told, rt::vbOK);
            EXPECT_EQ(pressFails([&] { kept = pressDoc(30); }).toStdString(), "(no failure)");
            EXPECT_EQ(runs, c.runsAfter);
            EXPECT_EQ(values().toStdString(), c.values);
            EXPECT_EQ(kept.value("numero").toInt(), 300) << "not what the first press kept";
            EXPECT_EQ(Boxes::pending(), 0);
        }
        EXPECT_FALSE(rt::db::pending(MYCONEX()));
        EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
        // Found out once: the next press is a press like any other.
        pressDoc(50);
        EXPECT_EQ(runs, c.runsAfter + 1);
    }
}

TEST_F(PendingWrites, ClosingTheProgramForgetsNothingAndTheLoginTellsEachByName)
{
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored" : "not stored");
        testsupport::exec("DELETE FROM tx_probe");
        leavePending(30, stored);
        // On the disk, for its owner only.
        ASSERT_TRUE(QFile::exists(rt::db::pendingFile()));
        EXPECT_EQ(QFile::permissions(rt::db::pendingFile()) & 0x0077, QFile::Permissions());
        // The program ends and starts again; the database can be reached at its login.
        testsupport::resetProgram();
        reachable();
        Abrir_MYCONEX();
        ASSERT_TRUE(MYCONEX().isOpen());
        EXPECT_TRUE(rt::db::pending(MYCONEX()));
        Boxes::expect(stored ? "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA"
                             : "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) NO FUE GUARDADA",
                      rt::vbOK);
        rt::db::settlePending(MYCONEX());
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_FALSE(rt::db::pending(MYCONEX()));
        EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
        EXPECT_EQ(rows(), stored ? 2 : 0);
        // Told once: a later start says nothing more.
        rt::db::settlePending(MYCONEX());
    }
}

TEST_F(PendingWrites, UntilTheLoginCanAskItStaysAndIsToldAtTheFirstPress)
{
    leavePending(30, true);
    testsupport::resetProgram();
    // The login cannot ask yet: nothing is told, nothing forgotten.
    rt::db::settlePending(MYCONEX());
    EXPECT_TRUE(rt::db::pending(MYCONEX()));
    reachable();
    Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", rt::vbOK);
    pressDoc(40);
    EXPECT_EQ(values().toStdString(), "30,31,40,41");
}

// After a restart of the server the session numbers start again: the number the pending
// write's session had may now be another station's, which the finding-out leaves alone.
TEST_F(PendingWrites, AfterARestartTheRecordedSessionNumberIsNotEnded)
{
    leavePending(30, true);
    testsupport::restartServer();
    reachable();
    // Another station's connection, after the restart.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(MYCONEX(), "otra_estacion");
    ASSERT_TRUE(rt::db::open(other));
    const qint64 otherId = connectionId(other);
    // The pending write names that number, as the old run gave it.
    {
        QFile f(rt::db::pendingFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        const QRegularExpression sesion("\"sesion\": \"\\d+\"");
        ASSERT_TRUE(QString::fromUtf8(text).contains(sesion));
        text = QString::fromUtf8(text).replace(sesion, QString("\"sesion\": \"%1\"").arg(otherId)).toUtf8();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", rt::vbOK);
    rt::db::settlePending(MYCONEX());
    EXPECT_EQ(Boxes::pending(), 0);
    // The other station works on in its own session.
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec("SELECT CONNECTION_ID()")) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), otherId);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("otra_estacion");
}

// A press of two writes whose second was left pending and stored: the first write of the
// next press finds it out; the second, of the same document, is then not stored again.
TEST_F(PendingWrites, APressOfTwoWritesDoesNotStoreItsSecondTwice)
{
    namespace fp = rt::db::failpoint;
    const std::function<void()> handler = [&] {
        pressDoc(60);  // the press's first write
        pressDoc(70);  // its second
    };
    fp::setDropper([](QSqlDatabase& c) {
        testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
        QSqlQuery(c).exec("KILL CONNECTION CONNECTION_ID()");
    });
    // Statements of each write: START, autocommit, savepoint, mark, two INSERTs, release,
    // COMMIT; the second write's COMMIT is the 16th.
    fp::arm(fp::Mode::LoseAnswer, 16);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
    Boxes::expect(QString(), rt::vbOK);  // left pending, by its name
    rt::fire(handler);
    EXPECT_TRUE(Boxes::texts().last().startsWith(rt::db::pendingMessage(doc(70).name)));
    fp::disarm();
    fp::setDropper({});
    ASSERT_TRUE(fp::fired());
    EXPECT_EQ(values().toStdString(), "60,61,70,71");
    reachable();
    Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 70) FUE GUARDADA", rt::vbOK);
    rt::fire(handler);
    EXPECT_EQ(Boxes::pending(), 0);
    // The first write is the press's own again; the second was stored by the first press.
    EXPECT_EQ(values().toStdString(), "60,60,61,61,70,71");
    EXPECT_FALSE(rt::db::pending(MYCONEX()));
}

// A pending file that cannot be read is never taken for "nothing pending": a file cut in
// half is put aside as it is (the next record goes to a new file) and every press asks
// before it sends anything; a file that cannot even be opened (here a folder in its place,
// as another system user's file of mode 600 is) sends nothing at all.
TEST_F(PendingWrites, AFileThatCannotBeReadIsToldAndNothingIsSentUntilTheUserDecides)
{
    const struct {
        const char* what;
        bool cut;    // cut in half, or not to be opened
        int answer;  // to the question, when asked
        const char* values;  // after the press of the same document
        bool stillRefused;   // the press after that is refused too
    } cases[] = {
        {"cut, the user does not go on", true, rt::vbNo, "30,31", true},
        {"cut, the user checked and goes on", true, rt::vbYes, "30,30,31,31", false},
        {"cannot be opened", false, 0, "30,31", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::exec("DELETE FROM tx_probe");
        runs = 0;
        leavePending(30, true);
        reachable();
        Boxes::reset();
        const QByteArray whole = fileBytes(rt::db::pendingFile());
        ASSERT_FALSE(whole.isEmpty());
        const QByteArray half = whole.left(whole.size() / 2);
        QFile::remove(rt::db::pendingFile());
        if (c.cut) {
            QFile f(rt::db::pendingFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(half);
        } else {
            ASSERT_TRUE(QDir().mkpath(rt::db::pendingFile()));
        }
        QString refused;
        if (c.cut) {
            Boxes::expect(QString(), c.answer);
            refused = pressFails([&] { pressDoc(30); });
            ASSERT_EQ(Boxes::texts().size(), 1);
            const QStringList put = aside();
            ASSERT_EQ(put.size(), 1) << "the damaged file was not kept aside";
            EXPECT_EQ(Boxes::texts().first().toStdString(), rt::db::pendingDamagedQuestion(put.first()).toStdString());
            EXPECT_EQ(fileBytes(put.first()), half) << "the damaged file was changed";
        } else {
            refused = pressFails([&] { pressDoc(30); });
            EXPECT_TRUE(Boxes::texts().isEmpty());
        }
        Boxes::reset();
        const std::string expected = c.answer == rt::vbYes ? "(no failure)"
                                     : c.cut ? "NO SE GUARDO NADA: VERIFIQUE LA OPERACION QUE QUEDO PENDIENTE ANTES DE "
                                               "CARGARLA DE NUEVO"
                                             : rt::db::pendingUnreadableMessage().toStdString();
        EXPECT_EQ(refused.toStdString(), expected);
        EXPECT_EQ(values().toStdString(), c.values);
        // Another program of the station (or this one, at its next press) meets the same.
        if (c.stillRefused) {
            if (c.cut) Boxes::expect(rt::db::pendingDamagedQuestion(aside().value(0)), rt::vbNo);
            EXPECT_EQ(pressFails([&] { pressDoc(40); }).toStdString(), expected);
            EXPECT_EQ(values().toStdString(), c.values);
            EXPECT_EQ(Boxes::pending(), 0);
        } else {
            EXPECT_EQ(pressFails([&] { pressDoc(40); }).toStdString(), "(no failure)");
            EXPECT_TRUE(Boxes::texts().isEmpty()) << Boxes::texts().join(" | ").toStdString();
        }
        Boxes::reset();
        if (!c.cut) EXPECT_TRUE(QFileInfo(rt::db::pendingFile()).isDir()) << "the file was written over";
        QDir(rt::db::pendingFile()).removeRecursively();
        QFile::remove(rt::db::pendingFile());
        forgetAside();
    }
}

// With the disk full (or the folder read-only), a write left pending is told as kept by this
// program only, with what to do before closing it; its press then finds it out as any other.
TEST_F(PendingWrites, AWriteThatCannotBeKeptOnTheDiskIsToldAsGoingWithTheProgram)
{
    {
        const testsupport::FileSizeLimit full(64);
        leavePending(30, true, rt::db::pendingNotKeptMessage(doc(30).name));
    }
    EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
    EXPECT_TRUE(rt::db::pendingNotKeptMessage(doc(30).name).contains(rt::db::pendingFile()));
    reachable();
    Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", rt::vbOK);
    rt::db::Kept kept;
    EXPECT_EQ(pressFails([&] { kept = pressDoc(30); }).toStdString(), "(no failure)");
    EXPECT_EQ(values().toStdString(), "30,31");
    EXPECT_EQ(kept.value("numero").toInt(), 300);
    EXPECT_FALSE(rt::db::pending(MYCONEX()));
}

// The marks are deleted after kMarkDays: a write left pending longer, whose mark is missing,
// may be stored all the same. It is told as not known, never as not stored; its own press
// stores nothing then, and the press after (the user has checked) stores it.
TEST_F(PendingWrites, AWriteLeftPendingLongerThanTheMarksAreKeptIsToldAsNotKnown)
{
    const qint64 old = QDateTime::currentMSecsSinceEpoch() - qint64(rt::db::kMarkDays + 1) * 24 * 3600 * 1000;
    const QString unknowable = rt::db::pendingUnknowableMessage(doc(30).name);
    EXPECT_TRUE(unknowable.contains(QString::number(rt::db::kMarkDays - 1) + " DIAS")) << unknowable.toStdString();
    const struct {
        const char* what;
        int pressed;
        const char* told;    // the press's failure
        const char* values;  // after it
    } cases[] = {
        {"its own document", 30, nullptr, "30,31"},
        {"another document", 40, "(no failure)", "30,31,40,41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::exec("DELETE FROM tx_probe");
        leavePending(30, true);
        reachable();
        // Its mark went with the old ones.
        testsupport::exec("DELETE FROM marcas_escritura");
        setField("pendiente_desde", QString::number(old));
        if (c.pressed != 30) Boxes::expect(unknowable, rt::vbOK);
        EXPECT_EQ(pressFails([&] { pressDoc(c.pressed); }).toStdString(),
                  c.told ? std::string(c.told) : unknowable.toStdString());
        EXPECT_EQ(values().toStdString(), c.values);
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_FALSE(rt::db::pending(MYCONEX()));
        for (const QString& t : Boxes::texts()) EXPECT_FALSE(t.contains("NO FUE GUARDADA")) << t.toStdString();
        Boxes::reset();
    }
    // A recent one whose mark is missing was not stored, and is told so.
    testsupport::exec("DELETE FROM tx_probe");
    leavePending(30, false);
    reachable();
    Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) NO FUE GUARDADA", rt::vbOK);
    pressDoc(30);
    EXPECT_EQ(values().toStdString(), "30,31");
}

// A record the earlier release left holds no date (nor the program that left it): its fate
// is the one its mark shows while the mark can still answer, which the start of the server's
// run its COMMIT went to bounds; never a date the record does not hold.
TEST_F(PendingWrites, ARecordOfAnEarlierReleaseWithoutItsDateIsToldWhatItsMarkShows)
{
    const qint64 longAgo = QDateTime::currentMSecsSinceEpoch() - qint64(rt::db::kMarkDays + 5) * 24 * 3600 * 1000;
    const QString undated = rt::db::pendingUndatedUnknowableMessage(doc(30).name);
    const struct {
        const char* what;
        bool stored;
        bool oldServerRun;   // the server's run started more than the marks' days ago
        const char* told;    // what the press of another document is told of it first
        const char* values;  // after that press
    } cases[] = {
        {"not stored, on a recent run of the server", false, false,
         "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) NO FUE GUARDADA", "40,41"},
        {"stored, on a recent run of the server", true, false, "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA",
         "30,31,40,41"},
        {"stored, on an old run of the server", true, true, "LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA",
         "30,31,40,41"},
        {"its mark missing, on an old run of the server", false, true, nullptr, "40,41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::exec("DELETE FROM tx_probe");
        leavePending(30, c.stored);
        reachable();
        for (const char* field : {"pendiente_desde", "programa", "guardada_desde"}) setField(field, QString());
        if (c.oldServerRun) setField("inicio", QString::number(longAgo));
        Boxes::expect(c.told ? QString::fromUtf8(c.told) : undated, rt::vbOK);
        EXPECT_EQ(pressFails([&] { pressDoc(40); }).toStdString(), "(no failure)");
        EXPECT_EQ(values().toStdString(), c.values);
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_FALSE(rt::db::pending(MYCONEX()));
        for (const QString& text : Boxes::texts()) EXPECT_FALSE(text.contains("DIAS")) << text.toStdString();
        Boxes::reset();
    }
}

// A lone write's document is its statement and its values, as this run of the program tells
// them apart: what reaches the disk with it holds none of the values (a password among them).
TEST_F(PendingWrites, ALoneWriteLeftPendingKeepsNoneOfItsValuesOnTheDisk)
{
    namespace fp = rt::db::failpoint;
    const QString secret = QStringLiteral("CLAVE-EN-CLARO-4711");
    const auto lone = [&] {
        rt::db::exec(MYCONEX(), "UPDATE tx_probe SET v = v + 1 WHERE ? <> ''", {secret});
    };
    fp::setDropper([](QSqlDatabase& c) {
        testsupport::exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
        QSqlQuery(c).exec("KILL CONNECTION CONNECTION_ID()");
    });
    fp::arm(fp::Mode::LoseAnswer, 0);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
    EXPECT_EQ(pressFails(lone).toStdString(), rt::db::pendingMessage().toStdString());
    fp::disarm();
    fp::setDropper({});
    ASSERT_TRUE(fp::fired());
    const QByteArray text = fileBytes(rt::db::pendingFile());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(testsupport::pendingFileHolds(text, secret)) << "the value is in the pending file";
    EXPECT_TRUE(testsupport::pendingFileHolds(text, "UPDATE tx_probe")) << "the check reads nothing";
    // The same statement with the same values is still its document within this run.
    reachable();
    testsupport::exec("INSERT INTO tx_probe (v) VALUES (1)");
    Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE FUE GUARDADA", rt::vbOK);
    EXPECT_EQ(pressFails(lone).toStdString(), "(no failure)");
    EXPECT_EQ(values().toStdString(), "1") << "the lone write was sent again";
}

// A write left pending belongs to the database, whatever name the settings give it: the
// same server reached by another path (another name of its socket here; another node of a
// cluster, another host name of a server) finds it out.
TEST_F(PendingWrites, AnotherNameOfTheSameDatabaseFindsItOut)
{
    leavePending(30, true);
    reachable();
    QTemporaryDir dir;
    const QString other = dir.path() + "/otro.sock";
    ASSERT_TRUE(QFile::link(testsupport::socketPath(), other));
    testsupport::resetProgram();
    QSqlDatabase c = QSqlDatabase::cloneDatabase(MYCONEX(), "otro_nombre");
    c.setConnectOptions("UNIX_SOCKET=" + other);
    ASSERT_TRUE(rt::db::open(c));
    EXPECT_TRUE(rt::db::pending(c)) << "not found by the other name";
    Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", rt::vbOK);
    rt::db::settlePending(c);
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_FALSE(rt::db::pending(c));
    c.close();
    c = QSqlDatabase();
    QSqlDatabase::removeDatabase("otro_nombre");
}

// A write found stored by another document's press waits for its own frame's press, but not
// without end: past kFoundDays after it was found, and once the program that left it has
// ended, no frame holds it any more and the file forgets it.
TEST_F(PendingWrites, AFoundAnswerWaitsForItsFrameAtMostItsDays)
{
    const struct {
        const char* what;
        qint64 foundDaysAgo;
        bool restarted;  // the program that left it ended
        bool waits;
    } cases[] = {
        {"found just now", 0, false, true},
        {"found a day less than its days ago", rt::db::pendingstore::kFoundDays - 1, false, true},
        {"found past its days", rt::db::pendingstore::kFoundDays + 1, false, false},
        {"its program ended", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::exec("DELETE FROM tx_probe");
        leavePending(30, true);
        reachable();
        Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", rt::vbOK);
        pressDoc(40);
        ASSERT_TRUE(rt::db::pending(MYCONEX()));
        setField("guardada_desde",
                 QString::number(QDateTime::currentMSecsSinceEpoch() - c.foundDaysAgo * 24 * 3600 * 1000));
        if (c.restarted) {
            testsupport::resetProgram();
            Abrir_MYCONEX();
        }
        EXPECT_EQ(rt::db::pending(MYCONEX()), c.waits && !c.restarted);
        EXPECT_EQ(QFile::exists(rt::db::pendingFile()), c.waits);
        if (c.waits) {
            Boxes::expect("LA OPERACION QUE QUEDO PENDIENTE (PRUEBA DE 30) FUE GUARDADA", rt::vbOK);
            pressDoc(30);
            EXPECT_EQ(values().toStdString(), "30,31,40,41");
        }
        EXPECT_EQ(Boxes::pending(), 0);
        QFile::remove(rt::db::pendingFile());
        Boxes::reset();
    }
}

}  // namespace
