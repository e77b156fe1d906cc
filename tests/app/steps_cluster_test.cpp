// A restore on a Galera cluster while a station works on another node: the restore, run
// against the first node, ends the program's sessions on every node of the cluster once its
// mark reached it, so that the station, logged in on the second node with its work on three
// screens, meets the restore's refusal at its next press, keeps its work and stores nothing;
// once the restore ended, the same presses store once, on every node, and the user logs in.
#include "db/EstacionTrabajando.h"
#include "stations_cluster.h"

#include "support/Processes.h"

#include "runtime/Settings.h"
#include "session/Admision.h"
#include "session/Login.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace estacion {
namespace {

using stations::Cluster;
using testsupport::Boxes;

class StepsOnACluster : public EstacionTest {
protected:
    void SetUp() override
    {
        EstacionTest::SetUp();
        // A ledger of some megabytes, so that the copy takes its time to load on three nodes.
        testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta_Entrada, Valor, Obs) "
                          "SELECT 'TR_B', '2024-01-02', '2024-01-02', 9, seq, seq, REPEAT('X', 200) FROM seq_1_to_40000");
        try {
            cluster_ = sinDirecciones_ ? std::make_unique<Cluster>(3, Cluster::SinDirecciones{}) : std::make_unique<Cluster>(3);
        } catch (const std::exception& e) {
            FAIL() << "the cluster did not start: " << e.what();
        }
        // The administrator of the company's nodes, reached by TCP (the account replicates).
        QSqlQuery q(cluster_->admin(0));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY '%1'").arg(adminPassword_)))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION")));
    }
    void TearDown() override
    {
        EstacionTest::TearDown();
        rt::Settings::setFile(testsupport::settingsFile());
        cluster_.reset();
        testsupport::resetDatabase(false);
    }

    QStringList restoreArgs(const QString& copy) const
    {
        return {QStringLiteral("restore"), copy, QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                QString::number(cluster_->puertoSql(0)), QStringLiteral("--admin"), QStringLiteral("instalador"),
                QStringLiteral("--ca"), testsupport::tls().ca};
    }
    static QProcessEnvironment environment()
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("MARVO_SETTINGS"), testsupport::settingsFile());
        e.insert(QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1"));
        return e;
    }
    // A copy of the private server's database, the company's, made by `marvo-db copy`.
    void copiar(const QString& copy)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        const testsupport::ProcessOut r = testsupport::runToEnd(p, testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                                                                {QStringLiteral("copy"), copy,
                                                                 QFileInfo(testsupport::socketPath()).path()},
                                                                {}, 600000);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // The rows of `where` on node i.
    qint64 contar(int i, const QString& where)
    {
        QSqlQuery q(cluster_->admin(i));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE ") + where)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    bool marcada(int i)
    {
        QSqlQuery q(cluster_->admin(i));
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' "
                                     "AND TABLE_NAME = 'restauracion'")) &&
               q.next() && q.value(0).toInt() == 1;
    }

    std::unique_ptr<Cluster> cluster_;
    bool sinDirecciones_ = false;
    const QString adminPassword_ = QString::number(QRandomGenerator::system()->generate64(), 36);
};

TEST_F(StepsOnACluster, ARestoreOnOneNodeRefusesThePressesOfAStationOnAnotherAndItWorksOnceItEnded)
{
    // The company's copy, restored on the cluster through its first node.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString copy = tmp.path() + QStringLiteral("/marvo-copia.sql");
    copiar(copy);
    ASSERT_FALSE(HasFatalFailure());
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        const testsupport::ProcessOut r = testsupport::runToEnd(p, testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                                                                restoreArgs(copy), (adminPassword_ + QLatin1Char('\n')).toUtf8(),
                                                                600000);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    // The station works on the second node.
    testsupport::resetProgram();
    rt::Settings::setFile(cluster_->settings(1));
    sesion(QStringLiteral("ADMIN"), QStringLiteral("TODOS"));
    prepararTrabajo();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList held = trabajo();

    // Besides the station, a session of the program's account on each node.
    QStringList sesiones;
    for (int i = 0; i < 3; ++i) {
        rt::Settings::setFile(cluster_->settings(i));
        const rt::DbSettings s = rt::Settings::database();
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("programa_nodo_%1").arg(i));
        c.setUserName(s.user);
        c.setPassword(s.password);
        c.setDatabaseName(s.database);
        c.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + s.socket);
        ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
        sesiones << c.connectionName();
    }
    rt::Settings::setFile(cluster_->settings(1));
    const auto vivas = [&] {
        QStringList out;
        for (const QString& n : sesiones) out << (QSqlQuery(QSqlDatabase::database(n, false)).exec(QStringLiteral("SELECT 1")) ? "open" : "ended");
        return out;
    };
    ASSERT_EQ(vivas(), (QStringList{"open", "open", "open"}));

    // The restore again, against the first node; the station presses once the restore has
    // ended the program's sessions on every node, while it loads.
    QProcess restore;
    restore.setProcessEnvironment(environment());
    restore.start(testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"), restoreArgs(copy));
    ASSERT_TRUE(restore.waitForStarted());
    restore.write((adminPassword_ + QLatin1Char('\n')).toUtf8());
    restore.closeWriteChannel();
    QString said;
    const QString ended = QStringLiteral("marvo-db restore: the program's sessions on the database marvo ended on 3 server(s)");
    QElapsedTimer t;
    t.start();
    while (!said.contains(ended) && restore.state() != QProcess::NotRunning && t.elapsed() < 300000) {
        restore.waitForReadyRead(200);
        said += QString::fromUtf8(restore.readAllStandardOutput());
    }
    ASSERT_TRUE(said.contains(ended)) << said.toStdString() << restore.readAllStandardError().toStdString();
    ASSERT_TRUE(marcada(1));
    EXPECT_EQ(vivas(), (QStringList{"ended", "ended", "ended"}));
    for (const QString& n : sesiones) QSqlDatabase::removeDatabase(n);

    const QList<Press> during = presionar();
    // The presses came while the restore was under way: its mark still stands.
    ASSERT_TRUE(marcada(1)) << "the restore ended before the station pressed: the copy loads too fast to tell";
    for (const Press& p : during) {
        SCOPED_TRACE(p.what.toStdString());
        EXPECT_TRUE(p.failed());
        EXPECT_EQ(p.told(), Admision::mensajeEnTrabajo(Admision::Motivo::Restauracion) + QStringLiteral(". LA OPERACION NO FUE GUARDADA"));
    }
    EXPECT_EQ(trabajo(), held) << "a screen dropped its work";

    ASSERT_TRUE(restore.waitForFinished(600000));
    said += QString::fromUtf8(restore.readAllStandardOutput());
    ASSERT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
    // Nothing of the presses on any node.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(guardado([&](const QString& w) { return contar(i, w); }),
                  (QStringList{"expense 0", "payment 0", "transfer 0"}))
            << "node " << i;

    // The restore ended: the same presses store once, and every node holds them.
    const QList<Press> after = presionar();
    for (const Press& p : after) EXPECT_FALSE(p.failed()) << p.what.toStdString() << ": " << p.told().toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(guardado([&](const QString& w) { return contar(i, w); }),
                  (QStringList{"expense 1", "payment 1", "transfer 1"}))
            << "node " << i;
    // And the user logs in again.
    QString dijo;
    EXPECT_TRUE(entraDeNuevo(&dijo)) << dijo.toStdString();

    printTable(QStringLiteral("A station's presses on the second node while a restore runs against the first (3 nodes)"),
               QStringLiteral("the restore"), during, after, QStringLiteral("stored once, on every node"));
}


// A cluster whose nodes give their clients no address of their own (each node's address left
// to the server, as the distribution's packages leave it): the cluster names them "AUTO".
// The administrator's steps name the other nodes with --node; a step that cannot reach one
// stops before it marks anything, saying which and how to name it.
class StepsOnAClusterNamedByHand : public StepsOnACluster {
protected:
    StepsOnAClusterNamedByHand() { sinDirecciones_ = true; }

    testsupport::ProcessOut marvoDb(QStringList args)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        return testsupport::runToEnd(p, testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"), args,
                                     (adminPassword_ + QLatin1Char('\n')).toUtf8(), 600000);
    }
    QStringList en(int i) const
    {
        return {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                QString::number(cluster_->puertoSql(i)), QStringLiteral("--admin"), QStringLiteral("instalador"),
                QStringLiteral("--ca"), testsupport::tls().ca};
    }
    QString nodo(int i) const { return QStringLiteral("127.0.0.1:%1").arg(cluster_->puertoSql(i)); }
    // Whether each node stands unmarked: its structure's row there, no restore mark.
    QStringList marcas()
    {
        QStringList out;
        for (int i = 0; i < 3; ++i) {
            QSqlQuery q(cluster_->admin(i));
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM estructura), '/', "
                                              "(SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' "
                                              "AND TABLE_NAME = 'restauracion'))")))
                << q.lastError().text().toStdString();
            out << (q.next() ? q.value(0).toString() : QStringLiteral("?"));
        }
        return out;
    }
};

TEST_F(StepsOnAClusterNamedByHand, TheUpdateOnNodeThreeAndARestoreOnNodeTwoEndOrStopBeforeMarking)
{
    // The scene of the fault: the cluster gives no address a command could reach.
    ASSERT_TRUE(cluster_->estado(2, QStringLiteral("wsrep_incoming_addresses")).contains(QLatin1String("AUTO")))
        << cluster_->estado(2, QStringLiteral("wsrep_incoming_addresses")).toStdString();
    const QStringList sinMarca = {"1/0", "1/0", "1/0"};
    ASSERT_EQ(marcas(), sinMarca);
    const int libre = testsupport::freePort();

    struct Caso {
        const char* que;
        QStringList nodos;  // --node given
        QString dice;       // what the refusal names
    };
    const std::vector<Caso> paran = {
        {"no node named", {}, QStringLiteral("name every other node of the cluster with --node HOST:PORT")},
        {"a node that does not answer", {nodo(0), QStringLiteral("127.0.0.1:%1").arg(libre)},
         QStringLiteral("the node 127.0.0.1:%1 of the cluster could not be reached").arg(libre)},
        {"one node of two", {nodo(0)}, QStringLiteral("the cluster has 3 nodes, and 2 of them were reached")},
    };
    for (const Caso& c : paran) {
        SCOPED_TRACE(c.que);
        QStringList args = QStringList{QStringLiteral("move")} + en(2);
        for (const QString& n : c.nodos) args << QStringLiteral("--node") << n;
        const testsupport::ProcessOut r = marvoDb(args);
        EXPECT_EQ(r.code, 1) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.dice)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("nothing was changed"))) << r.err.toStdString();
        EXPECT_EQ(marcas(), sinMarca) << "the step marked the database before it knew it could end";
    }

    // README's update, run against node 3, naming the other two: to its end.
    {
        const testsupport::ProcessOut r =
            marvoDb(QStringList{QStringLiteral("move")} + en(2) + QStringList{"--node", nodo(0), "--node", nodo(1)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("the program's sessions on the database marvo ended on 3 server(s)")))
            << r.out.toStdString();
        EXPECT_EQ(marcas(), sinMarca);
    }

    // A restore against node 2, the cluster's nodes named (the server named among them).
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString copy = tmp.path() + QStringLiteral("/marvo-copia.sql");
    copiar(copy);
    ASSERT_FALSE(HasFatalFailure());
    {
        const testsupport::ProcessOut r =
            marvoDb(QStringList{QStringLiteral("restore"), copy} + en(1) +
                    QStringList{"--node", nodo(0), "--node", nodo(1), "--node", nodo(2)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("ended on 3 server(s)"))) << r.out.toStdString();
        EXPECT_EQ(marcas(), sinMarca);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(contar(i, QStringLiteral("Serie = 'TR_B' AND Cod_Cuenta = 9")), 40000) << "node " << i;
    }
    // A restore that cannot reach a node leaves the database as it was, unmarked.
    {
        const testsupport::ProcessOut r =
            marvoDb(QStringList{QStringLiteral("restore"), copy} + en(1) + QStringList{"--node", nodo(0)});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String("nothing was loaded, and the database is as it was"))) << r.err.toStdString();
        EXPECT_EQ(marcas(), sinMarca);
    }
}

}  // namespace
}  // namespace estacion
