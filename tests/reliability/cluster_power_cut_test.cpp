// A power cut takes all three nodes of a cluster at once while one of them is behind, and one
// node does not come back: README's start ("Starting a Galera cluster whose nodes all
// stopped") recovers each remaining node's position from its data and starts the cluster
// from the most advanced. Every write a station was told stored is on every node, and the
// nodes hold one ledger; an administrator's step knows the node still missing.
#include "stations_cluster.h"

#include "runtime/Db.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <memory>

namespace {

QString valores(QSqlDatabase c)
{
    return rt::db::scalar(c, QStringLiteral("SELECT COALESCE(GROUP_CONCAT(v ORDER BY v), '') FROM corte_probe")).toString();
}

qint64 seqno(const QString& posicion)
{
    return posicion.section(QLatin1Char(':'), -1).toLongLong();
}

TEST(CorteDeLuzEnCluster, ElClusterArrancaDelNodoMasAdelantadoConTodoLoGuardado)
{
    std::unique_ptr<stations::Cluster> cluster;
    try {
        cluster = std::make_unique<stations::Cluster>(3);
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    rt::db::exec(cluster->admin(0), QStringLiteral("CREATE TABLE corte_probe (id INT AUTO_INCREMENT PRIMARY KEY, v INT)"));
    rt::Settings::setFile(cluster->settings(0));
    testsupport::resetProgram();
    Comandos_Consultas::Abrir_MYCONEX();
    ASSERT_TRUE(Comandos_Consultas::MYCONEX().isOpen());
    const auto guardar = [&](int v) {
        rt::db::transact(Comandos_Consultas::MYCONEX(), {}, [&] {
            rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("INSERT INTO corte_probe (v) VALUES (?)"), {v});
        });
    };
    guardar(1);
    for (int n = 0; n < 3; ++n) ASSERT_EQ(valores(cluster->admin(n)).toStdString(), "1") << "node " << n;

    // Node 2 applies nothing for now (its replication waits on a global read lock): the
    // payment told stored through node 0 is applied on nodes 0 and 1 only.
    QSqlDatabase pausa = QSqlDatabase::cloneDatabase(cluster->admin(2), QStringLiteral("corte_pausa_nodo_2"));
    ASSERT_TRUE(pausa.open());
    QSqlQuery(pausa).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
    ASSERT_TRUE(QSqlQuery(pausa).exec(QStringLiteral("FLUSH TABLES WITH READ LOCK")));
    guardar(2);
    guardar(3);
    {
        QSqlQuery q(pausa);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM corte_probe")) && q.next());
        ASSERT_EQ(q.value(0).toInt(), 1) << "node 2 applied the writes: the case shows nothing";
    }
    // The nodes' logs reach their disk (the test cluster writes them once a second); then the
    // power goes, node 2 still behind.
    QThread::sleep(2);
    testsupport::resetProgram();
    for (const int n : {2, 0, 1}) cluster->matar(n);
    pausa.close();
    pausa = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("corte_pausa_nodo_2"));

    // Node 0 does not come back. Each remaining node's position, recovered from its data:
    // node 2's is behind node 1's.
    const QString p1 = cluster->posicionRecuperada(1), p2 = cluster->posicionRecuperada(2);
    ASSERT_EQ(p1.section(QLatin1Char(':'), 0, 0), p2.section(QLatin1Char(':'), 0, 0)) << p1.toStdString() << " " << p2.toStdString();
    ASSERT_GT(seqno(p1), seqno(p2)) << p1.toStdString() << " " << p2.toStdString();

    // README's way: the most advanced starts the cluster, the other joins it.
    const int primero = seqno(p1) > seqno(p2) ? 1 : 2, segundo = 3 - primero;
    cluster->arrancarDeNuevo(primero, true);
    cluster->arrancarDeNuevo(segundo, false);
    for (const int n : {1, 2}) {
        EXPECT_EQ(cluster->estado(n, QStringLiteral("wsrep_cluster_size")).toStdString(), "2") << "node " << n;
        EXPECT_EQ(valores(cluster->admin(n)).toStdString(), "1,2,3") << "node " << n;
    }
    QSqlQuery c1(cluster->admin(1)), c2(cluster->admin(2));
    ASSERT_TRUE(c1.exec(QStringLiteral("CHECKSUM TABLE corte_probe, Movimientos, marcas_escritura")));
    ASSERT_TRUE(c2.exec(QStringLiteral("CHECKSUM TABLE corte_probe, Movimientos, marcas_escritura")));
    while (c1.next() && c2.next()) EXPECT_EQ(c1.value(1).toString(), c2.value(1).toString()) << c1.value(0).toString().toStdString();

    // Node 0 is still configured (every node's address names it) but missing: an
    // administrator's step knows the nodes by their configuration, not by the cluster's size,
    // and stops before it marks anything.
    {
        const QString clave = QStringLiteral("Corte-2026");
        QSqlQuery q(cluster->admin(primero));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY '%1'").arg(clave)));
        ASSERT_TRUE(q.exec(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION")));
        const QString antes = rt::db::scalar(cluster->admin(primero), QStringLiteral("SELECT GROUP_CONCAT(Nivel) FROM estructura")).toString();
        QProcess move;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1"));
        move.setProcessEnvironment(env);
        move.start(testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                   {QStringLiteral("move"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                    QString::number(cluster->puertoSql(primero)), QStringLiteral("--admin"), QStringLiteral("instalador"),
                    QStringLiteral("--ca"), testsupport::tls().ca});
        ASSERT_TRUE(move.waitForStarted());
        move.write((clave + QLatin1Char('\n')).toUtf8());
        move.closeWriteChannel();
        ASSERT_TRUE(move.waitForFinished(300000));
        const QString err = QString::fromUtf8(move.readAllStandardError());
        EXPECT_EQ(move.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("is configured with 3 nodes (wsrep_cluster_address), and the cluster it is in "
                                                "has 2")))
            << err.toStdString();
        EXPECT_EQ(rt::db::scalar(cluster->admin(primero), QStringLiteral("SELECT GROUP_CONCAT(Nivel) FROM estructura")).toString(),
                  antes);
    }

    // A station set to a node of the cluster started again works on.
    rt::Settings::setFile(cluster->settings(segundo));
    Comandos_Consultas::Abrir_MYCONEX();
    ASSERT_TRUE(Comandos_Consultas::MYCONEX().isOpen());
    guardar(4);
    for (const int n : {1, 2}) EXPECT_EQ(valores(cluster->admin(n)).toStdString(), "1,2,3,4") << "node " << n;
    testsupport::resetProgram();
    rt::Settings::setFile(testsupport::settingsFile());
}

}  // namespace
