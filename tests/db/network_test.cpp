// A station on a slow, lossy network, played by a relay of the database protocol between
// the program and the private server: a save the station gave up on holds nothing on the
// server, and a list cut in its answer is read whole or told, never shown shorter.
#include "support/DbProxy.h"
#include "support/TestServer.h"

#include "runtime/Db.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

using namespace Comandos_Consultas;
using testsupport::Boxes;

namespace {

// Before main: the private server of this program listens on loopback too, for the relay.
const int kServerPort = testsupport::serverOnLoopback();

// Seconds the station waits for an answer in these tests.
constexpr int kLimit = 3;

class Network : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::exec("CREATE TABLE IF NOT EXISTS red_probe (id INT AUTO_INCREMENT PRIMARY KEY, numero INT, v INT)");
        testsupport::exec("DELETE FROM red_probe");
        testsupport::exec("DELETE FROM numeradores WHERE nombre = 'red_probe.numero'");
        proxy = std::make_unique<testsupport::DbProxy>(kServerPort);
        ASSERT_TRUE(dir.isValid());
        testsupport::settingsThrough(*proxy, dir.path() + "/marvo.ini", kLimit);
        rt::Settings::setFile(dir.path() + "/marvo.ini");
        Abrir_MYCONEX();
        ASSERT_TRUE(MYCONEX().isOpen());
    }
    void TearDown() override
    {
        testsupport::resetProgram();
        proxy.reset();
        if (QSqlDatabase::contains("otra_estacion")) {
            QSqlDatabase::database("otra_estacion", false).close();
            QSqlDatabase::removeDatabase("otra_estacion");
        }
        rt::Settings::setFile(testsupport::settingsFile());
        QFile::remove(dir.path() + "/marvo.ini.pendientes");
        testsupport::exec("DROP TABLE IF EXISTS red_probe");
        Boxes::reset();
    }

    // Another station, on the server's own socket (its network is sound): its lock waits are
    // bounded well below the server's default, so that a lock left behind fails it soon.
    QSqlDatabase otherStation()
    {
        QSqlDatabase c = QSqlDatabase::contains("otra_estacion") ? QSqlDatabase::database("otra_estacion", false)
                                                                  : QSqlDatabase::addDatabase("QMYSQL", "otra_estacion");
        if (!c.isOpen()) {
            c.setDatabaseName("marvo");
            c.setUserName("marvo");
            c.setPassword(rt::Settings::database().password);
            c.setConnectOptions(QStringLiteral("UNIX_SOCKET=%1;MYSQL_OPT_READ_TIMEOUT=60").arg(testsupport::socketPath()));
            EXPECT_TRUE(rt::db::open(c));
            rt::db::exec(c, "SET SESSION innodb_lock_wait_timeout = 20");
        }
        return c;
    }

    // Runs `work` as the other station: its own settings file, and so its own pending file.
    void asOtherStation(const std::function<void()>& work)
    {
        const QString own = rt::Settings::file();
        ASSERT_TRUE(otherDir.isValid());
        ASSERT_TRUE(rt::Settings::write(otherDir.path() + "/marvo.ini", rt::Settings::database(), QString()));
        rt::Settings::setFile(otherDir.path() + "/marvo.ini");
        work();
        rt::Settings::setFile(own);
    }

    // A numbered document saved on `c`: its number, as the counter gives it.
    static qint64 saveNumbered(QSqlDatabase c, const rt::db::Document& doc, int v)
    {
        const rt::db::Kept kept = rt::db::transact(c, doc, [&] {
            const qint64 n = rt::db::nextNumber(c, "red_probe", "numero");
            rt::db::exec(c, "INSERT INTO red_probe (numero, v) VALUES (?, ?)", {n, v});
            rt::db::keep(c, "numero", n);
        });
        return kept.value("numero").toLongLong();
    }

    static bool sessionGone(qint64 id)
    {
        // The server ends an idle session at about the station's limit; this waits much longer.
        for (int i = 0; i < 300; ++i) {
            if (testsupport::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?", {id}).toInt() == 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    static QString rows()
    {
        return testsupport::scalar("SELECT COALESCE(GROUP_CONCAT(CONCAT(numero, ':', v) ORDER BY numero), '') FROM red_probe")
            .toString();
    }

    QTemporaryDir dir;
    QTemporaryDir otherDir;
    std::unique_ptr<testsupport::DbProxy> proxy;
};

// A clerk's COMMIT is held in the network and then his cable is cut: he is told that it
// cannot be known yet and leaves it pending. His session ends on the server by itself, with
// the counter row it held, so another station's save of the same kind of document is stored
// at once; the COMMIT that arrives after holds nothing and stores nothing, and the clerk's
// press once his network is back tells it as not stored and stores it once.
TEST_F(Network, ASaveGivenUpOnHoldsNothingOnTheServer)
{
    const qint64 session = rt::db::scalar(MYCONEX(), "SELECT CONNECTION_ID()").toLongLong();
    const rt::db::Document doc{rt::db::documentKey("GASTO DE PRUEBA", {10}), "GASTO DE PRUEBA 10"};
    proxy->holdNextCommit(testsupport::DbProxy::OnHold::CutCable);
    const QString noAnswer = QStringLiteral("LA BASE DE DATOS NO RESPONDIO EN %1 SEGUNDOS. ").arg(kLimit);
    Boxes::expect(noAnswer + rt::db::unknownQuestion(), rt::vbCancel);
    QString told;
    try {
        saveNumbered(MYCONEX(), doc, 10);
    } catch (const rt::DbError& e) {
        told = e.message();
    }
    EXPECT_EQ(told.toStdString(), rt::db::pendingMessage(doc.name).toStdString());
    ASSERT_TRUE(proxy->commitHeld());
    EXPECT_EQ(Boxes::pending(), 0);

    // The station's session is gone from the server though nothing reached it.
    EXPECT_TRUE(sessionGone(session)) << "the session the station gave up on is still on the server";
    // Another station saves the same kind of document: stored, told done.
    qint64 taken = 0;
    asOtherStation([&] {
        EXPECT_NO_THROW(taken = saveNumbered(otherStation(), {rt::db::documentKey("GASTO DE PRUEBA", {20}), "GASTO DE PRUEBA 20"}, 20));
    });
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(rows().toStdString(), "1:20");

    // The held COMMIT arrives, on a session that is no more.
    proxy->releaseCommit();
    proxy->mendCable();
    EXPECT_FALSE(proxy->commitHeld());
    EXPECT_EQ(rows().toStdString(), "1:20");

    // The clerk's same press: his pending save is told as not stored, and stored once.
    Boxes::expect(rt::db::pendingNotStoredMessage(doc.name), rt::vbOK);
    EXPECT_EQ(saveNumbered(MYCONEX(), doc, 10), 2);
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(rows().toStdString(), "1:20,2:10");
    EXPECT_FALSE(rt::db::pending(MYCONEX()));
}

// A transaction the station leaves idle past its limit (as a station whose program hangs
// does) is ended by the server: its next statement is told as not stored, nothing of it is
// stored, and the next press opens the connection again and stores once.
TEST_F(Network, AnIdleTransactionEndedByTheServerIsToldAndTheNextPressStores)
{
    const qint64 session = rt::db::scalar(MYCONEX(), "SELECT CONNECTION_ID()").toLongLong();
    QString told;
    try {
        rt::db::Transaction tx(MYCONEX());
        rt::db::exec(MYCONEX(), "INSERT INTO red_probe (numero, v) VALUES (?, ?)", {1, 1});
        ASSERT_TRUE(sessionGone(session)) << "the server kept a transaction idle past the station's limit";
        rt::db::exec(MYCONEX(), "INSERT INTO red_probe (numero, v) VALUES (?, ?)", {2, 2});
        tx.commit();
    } catch (const rt::DbError& e) {
        told = e.message();
    }
    EXPECT_EQ(told.toStdString(), rt::db::notStoredMessage().toStdString());
    EXPECT_EQ(rows().toStdString(), "");
    EXPECT_EQ(saveNumbered(MYCONEX(), {rt::db::documentKey("GASTO DE PRUEBA", {3}), "GASTO DE PRUEBA 3"}, 3), 1);
    EXPECT_EQ(rows().toStdString(), "1:3");
    EXPECT_EQ(Boxes::pending(), 0);
}

// A report's reads whose session the server ended while the station printed what they read
// (idle past its limit): what was read stands, its end says nothing, and the next read works.
TEST_F(Network, AReportWhoseIdleSessionTheServerEndedKeepsWhatItRead)
{
    testsupport::exec("INSERT INTO red_probe (numero, v) VALUES (1, 1), (2, 2)");
    const qint64 session = rt::db::scalar(MYCONEX(), "SELECT CONNECTION_ID()").toLongLong();
    int read = 0;
    EXPECT_NO_THROW({
        rt::db::Transaction tx(MYCONEX());
        read = rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM red_probe").toInt();
        ASSERT_TRUE(sessionGone(session)) << "the server kept a transaction idle past the station's limit";
        tx.commit();
    });
    EXPECT_EQ(read, 2);
    EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT SUM(v) FROM red_probe").toInt(), 3);
    EXPECT_EQ(Boxes::pending(), 0);
}

// A save whose statements take long (each longer than the idle bound, none idle between)
// is never cut by it.
TEST_F(Network, ASaveOfLongStatementsIsNeverCutByTheIdleBound)
{
    EXPECT_NO_THROW(rt::db::transact(MYCONEX(), {}, [&] {
        for (int i = 1; i <= 2; ++i) {
            rt::db::exec(MYCONEX(), QStringLiteral("INSERT INTO red_probe (numero, v) SELECT ?, SLEEP(%1)").arg(kLimit - 1), {i});
            rt::db::scalar(MYCONEX(), QStringLiteral("SELECT SLEEP(%1)").arg(kLimit - 1));
        }
    }));
    EXPECT_EQ(rows().toStdString(), "1:0,2:0");
}

}  // namespace

namespace {

// A list cut in its answer, plain and with a bound value, in its column descriptions and in
// its rows: read again on a fresh connection and shown whole; cut again, told as a lost
// connection; inside a report's reads, told. Never a shorter list.
TEST_F(Network, AListCutInItsAnswerIsReadWholeOrTold)
{
    testsupport::exec("INSERT INTO red_probe (numero, v) SELECT seq, seq % 7 FROM seq_1_to_300");
    struct Case {
        const char* name;
        QString sql;
        QVariantList binds;
        int packets;  // of the answer that reach the station
        int cuts;     // answers cut one after another
        bool inReport;
        const char* told;  // empty: the whole list
    };
    const QString plain = "SELECT id, numero, v FROM red_probe ORDER BY id";
    const QString bound = "SELECT id, numero, v FROM red_probe WHERE v >= ? ORDER BY id";
    // The answer: the column count, three column descriptions, their end, 300 rows, the end.
    const Case cases[] = {
        {"plain, in its column descriptions", plain, {}, 2, 1, false, ""},
        {"plain, in its rows", plain, {}, 105, 1, false, ""},
        {"bound, in its column descriptions", bound, {0}, 2, 1, false, ""},
        {"bound, in its rows", bound, {0}, 105, 1, false, ""},
        {"plain, cut again when read again", plain, {}, 105, 2, false, "SE PERDIO LA CONEXION CON LA BASE DE DATOS"},
        {"bound, cut again when read again", bound, {0}, 105, 2, false, "SE PERDIO LA CONEXION CON LA BASE DE DATOS"},
        {"plain, in a report's reads", plain, {}, 105, 1, true, "SE PERDIO LA CONEXION CON LA BASE DE DATOS"},
        {"bound, in a report's reads", bound, {0}, 2, 1, true, "SE PERDIO LA CONEXION CON LA BASE DE DATOS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text that only this list's statement holds.
        proxy->cutAnswer("FROM red_probe", c.packets, c.cuts);
        const int cutBefore = proxy->answersCut();
        int listed = -1;
        QString told;
        try {
            const auto read = [&] {
                QSqlQuery q = rt::db::exec(MYCONEX(), c.sql, c.binds);
                int n = 0;
                while (q.next()) {
                    EXPECT_EQ(q.value(1).toInt(), n + 1);
                    ++n;
                }
                listed = n;
            };
            if (c.inReport) {
                rt::db::Transaction tx(MYCONEX());
                read();
                tx.commit();
            } else {
                read();
            }
        } catch (const rt::DbError& e) {
            told = e.message();
        }
        EXPECT_EQ(proxy->answersCut() - cutBefore, c.cuts) << "the case cut no answer";
        EXPECT_EQ(told.toStdString(), c.told);
        if (QString(c.told).isEmpty()) EXPECT_EQ(listed, 300);
        else EXPECT_EQ(listed, -1) << "a list cut in its answer was shown shorter";
        proxy->cutAnswer("FROM red_probe", 1, 0);
        // The connection serves the next read.
        EXPECT_EQ(rt::db::scalar(MYCONEX(), "SELECT COUNT(*) FROM red_probe").toInt(), 300);
        EXPECT_EQ(Boxes::pending(), 0);
    }
}

}  // namespace
