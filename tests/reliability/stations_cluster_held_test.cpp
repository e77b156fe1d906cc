// A COMMIT held in the network on its way to one node of a Galera cluster while its station
// gave up and reached another node: the station tells only a fate that holds, and once the
// held COMMIT reaches its node the document is stored once on every node.
#include "stations_cluster.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "support/DbProxy.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

using Comandos_Consultas::MYCONEX;
using testsupport::Boxes;

QString valores(QSqlDatabase c, int v)
{
    return rt::db::scalar(c, QStringLiteral("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT numero)) FROM retenido_probe WHERE v = ?"),
                          {v})
        .toString();
}

TEST(CommitRetenidoEnCluster, ElOtroNodoDiceSoloLoQueSeSostieneYLaOperacionQuedaUnaVez)
{
    std::unique_ptr<stations::Cluster> cluster;
    try {
        cluster = std::make_unique<stations::Cluster>(3);
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    rt::Settings::setFile(cluster->settings(0));
    const rt::DbSettings propia = rt::Settings::database();
    QSqlDatabase admin = cluster->admin(0);
    rt::db::exec(admin, QStringLiteral("CREATE TABLE retenido_probe (id INT AUTO_INCREMENT PRIMARY KEY, numero INT, v INT)"));
    // The program's account as it comes by TCP, through the relay.
    rt::db::exec(admin, QStringLiteral("CREATE USER 'marvo'@'127.0.0.1' IDENTIFIED BY '%1'").arg(propia.password));
    rt::db::exec(admin, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON marvo.* TO 'marvo'@'127.0.0.1'"));
    // Every node knows the account before the station comes to it (an administrator's read
    // waits until its node applied what the cluster certified).
    for (int n = 1; n < 3; ++n)
        ASSERT_EQ(rt::db::scalar(cluster->admin(n), QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User = 'marvo' "
                                                                   "AND Host = '127.0.0.1'"))
                      .toInt(),
                  1)
            << "node " << n;

    testsupport::DbProxy proxy(cluster->puertoSql(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    rt::DbSettings s = propia;
    s.server = QStringLiteral("127.0.0.1");
    s.socket.clear();
    s.port = proxy.port();
    // The relay reads the COMMIT it holds back: the station reaches it without TLS, as only a
    // test program may.
    rt::db::failpoint::allowPlainLoopback(true);
    ASSERT_TRUE(rt::Settings::write(dir.path() + QStringLiteral("/marvo.ini"), s, QString()));
    {
        // Long enough that no node ends the held session before the test lets its COMMIT go.
        QSettings ini(dir.path() + QStringLiteral("/marvo.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/timeout"), 60);
    }
    rt::Settings::setFile(dir.path() + QStringLiteral("/marvo.ini"));

    struct Caso {
        const char* nombre;
        int v;
        bool numerado;  // takes a number of the counter, or is a lone insert
    };
    const Caso casos[] = {{"a counter-numbered document", 1, true}, {"a lone insert", 2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        proxy.sendNewTo(cluster->puertoSql(0));
        Comandos_Consultas::Abrir_MYCONEX();
        ASSERT_TRUE(MYCONEX().isOpen());
        const rt::db::Document doc{rt::db::documentKey(QStringLiteral("RETENIDO"), {c.v}), QStringLiteral("RETENIDO")};
        const auto presionar = [&] {
            if (!c.numerado) {
                rt::db::exec(MYCONEX(), QStringLiteral("INSERT INTO retenido_probe (numero, v) VALUES (?, ?)"), {0, c.v});
                return;
            }
            rt::db::transact(MYCONEX(), doc, [&] {
                const qint64 n = rt::db::nextNumber(MYCONEX(), QStringLiteral("retenido_probe"), QStringLiteral("numero"));
                rt::db::exec(MYCONEX(), QStringLiteral("INSERT INTO retenido_probe (numero, v) VALUES (?, ?)"), {n, c.v});
            });
        };

        // The COMMIT stays in the network on its way to node 0; the station's side of the
        // connection breaks, and its new connection reaches node 1.
        proxy.holdNextCommit(testsupport::DbProxy::OnHold::CutStation);
        proxy.sendNewTo(cluster->puertoSql(1));
        QString dicho;
        try {
            presionar();
            dicho = QStringLiteral("(done)");
        } catch (const rt::DbError& e) {
            dicho = e.message();
        }
        ASSERT_TRUE(proxy.commitHeld()) << "the case held no COMMIT";
        EXPECT_EQ(Boxes::pending(), 0);
        const QStringList cajas = Boxes::texts();
        Boxes::reset();

        // The held COMMIT reaches node 0.
        proxy.releaseCommit();
        ASSERT_TRUE(proxy.waitReleasedAnswered());
        const QString tras = valores(cluster->admin(0), c.v);
        for (int n = 1; n < 3; ++n) EXPECT_EQ(valores(cluster->admin(n), c.v), tras) << "node " << n;

        // Told not stored, and so it holds: nothing of it landed after. The same press then
        // stores it once.
        EXPECT_EQ(dicho.toStdString(), rt::db::notStoredMessage().toStdString()) << cajas.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(tras.toStdString(), "0 0") << "told not stored, and the held COMMIT landed after";
        EXPECT_NO_THROW(presionar());
        for (int n = 0; n < 3; ++n) EXPECT_EQ(valores(cluster->admin(n), c.v).toStdString(), "1 1") << "node " << n;
        EXPECT_FALSE(rt::db::pending(MYCONEX()));
    }
    testsupport::resetProgram();
    rt::Settings::setFile(testsupport::settingsFile());
}

}  // namespace
