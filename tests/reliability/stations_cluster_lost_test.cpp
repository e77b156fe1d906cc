// A COMMIT whose answer is lost on a node of a Galera cluster: the station asks the same node
// and knows; what it stores reaches every node once, and what it did not store reaches none.
// A write left pending is found out through another node once that node has applied it.
#include "stations_cluster.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <memory>

namespace {

using testsupport::Boxes;

QString valores(QSqlDatabase c)
{
    return rt::db::scalar(c, QStringLiteral("SELECT COALESCE(GROUP_CONCAT(v ORDER BY v), '') FROM respuesta_probe")).toString();
}

TEST(RespuestaPerdidaEnCluster, ElNodoDiceSiElCommitSinRespuestaFueGuardado)
{
    namespace fp = rt::db::failpoint;
    std::unique_ptr<stations::Cluster> cluster;
    try {
        cluster = std::make_unique<stations::Cluster>(3);
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    rt::db::exec(cluster->admin(0), QStringLiteral("CREATE TABLE respuesta_probe (id INT AUTO_INCREMENT PRIMARY KEY, v INT)"));
    rt::Settings::setFile(cluster->settings(0));
    testsupport::resetProgram();
    // A database that holds no identity yet (made without db/reference.sql, as by an earlier
    // release) gets it from the first connection the database takes, before any write, so
    // that every write left pending is filed under it whichever node finds it out.
    const QString identidad = QStringLiteral("SELECT COUNT(*) FROM numeradores WHERE nombre = 'base_de_datos'");
    ASSERT_EQ(rt::db::scalar(cluster->admin(0), identidad).toInt(), 0);
    Comandos_Consultas::Abrir_MYCONEX();
    ASSERT_TRUE(Comandos_Consultas::MYCONEX().isOpen());
    for (int n = 0; n < 3; ++n) EXPECT_EQ(rt::db::scalar(cluster->admin(n), identidad).toInt(), 1) << "node " << n;
    int corridas = 0;
    const auto presionar = [&](int v) {
        rt::db::transact(Comandos_Consultas::MYCONEX(), {}, [&] {
            ++corridas;
            rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("INSERT INTO respuesta_probe (v) VALUES (?)"), {v});
            rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("INSERT INTO respuesta_probe (v) VALUES (?)"), {v + 1});
        });
    };

    // The COMMIT was certified and applied; its answer never came back.
    fp::arm(fp::Mode::LoseAnswer, 0);
    Boxes::expect(rt::db::storedMessage(), rt::vbOK);
    presionar(1);
    fp::disarm();
    ASSERT_TRUE(fp::fired());
    EXPECT_EQ(corridas, 1);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(valores(cluster->admin(n)).toStdString(), "1,2") << "node " << n;

    // The connection dropped before the COMMIT: nothing of it on any node; the same press
    // then stores it once.
    // START, autocommit, savepoint, mark, two INSERTs, release, COMMIT. The node ends the
    // station's session from outside, as a broken network does.
    fp::setDropper([&](QSqlDatabase&) {
        QSqlQuery admin(cluster->admin(0));
        admin.exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'marvo'"));
        QList<qint64> ids;
        while (admin.next()) ids << admin.value(0).toLongLong();
        for (qint64 i : ids) QSqlQuery(cluster->admin(0)).exec(QStringLiteral("KILL CONNECTION %1").arg(i));
    });
    fp::arm(fp::Mode::Drop, 8);
    try {
        presionar(3);
        ADD_FAILURE() << "a COMMIT that never reached the node was reported as done";
    } catch (const rt::DbError& e) {
        EXPECT_EQ(e.message().toStdString(), rt::db::notStoredMessage().toStdString());
    }
    fp::disarm();
    fp::setDropper({});
    ASSERT_TRUE(fp::fired());
    for (int n = 0; n < 3; ++n) EXPECT_EQ(valores(cluster->admin(n)).toStdString(), "1,2") << "node " << n;
    presionar(3);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(valores(cluster->admin(n)).toStdString(), "1,2,3,4") << "node " << n;
    EXPECT_EQ(Boxes::pending(), 0);

    // A node that is not ready for the program (cut off from the others, it has no quorum;
    // as while it receives its state) is told as a server out of reach: nothing stored, the
    // work kept; once it is back, the same press stores once on every node.
    testsupport::resetProgram();
    rt::Settings::setFile(cluster->settings(1));
    Comandos_Consultas::Abrir_MYCONEX();
    ASSERT_TRUE(Comandos_Consultas::MYCONEX().isOpen());
    const auto aislar = [&](bool si) {
        QProcess p;
        p.start(QStringLiteral("mariadb"),
                {QStringLiteral("--defaults-file=") + cluster->dir(1) + QStringLiteral("/root.cnf"), QStringLiteral("-e"),
                 QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=%1'").arg(si ? 1 : 0)});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    };
    const auto esperar = [&](const QString& variable, const QString& valor) {
        for (int i = 0; i < 600 && cluster->estado(1, variable) != valor; ++i) QThread::msleep(100);
        return cluster->estado(1, variable) == valor;
    };
    aislar(true);
    ASSERT_TRUE(esperar(QStringLiteral("wsrep_ready"), QStringLiteral("OFF")));
    const int antes = corridas;
    QString dicho;
    try {
        presionar(5);
    } catch (const rt::DbError& e) {
        dicho = e.message() + (e.driverText().isEmpty() ? QString() : QStringLiteral("\n") + e.driverText());
    }
    EXPECT_EQ(dicho.toStdString(), "NO HAY CONEXION CON LA BASE DE DATOS (MYCONEX). LA OPERACION NO FUE GUARDADA");
    EXPECT_EQ(corridas, antes);
    aislar(false);
    ASSERT_TRUE(esperar(QStringLiteral("wsrep_local_state_comment"), QStringLiteral("Synced")));
    ASSERT_TRUE(esperar(QStringLiteral("wsrep_ready"), QStringLiteral("ON")));
    presionar(5);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(valores(cluster->admin(n)).toStdString(), "1,2,3,4,5,6") << "node " << n;

    // A write left pending through node 0 (its answer lost, node 0 gone since), then found
    // out through node 1, which has not applied it yet: the write belongs to the database,
    // whichever node the settings name, and the node is read only once it has applied what
    // the cluster certified; until then it cannot be known, never "not stored".
    testsupport::resetProgram();
    rt::Settings::setFile(cluster->settings(0));
    Comandos_Consultas::Abrir_MYCONEX();
    ASSERT_TRUE(Comandos_Consultas::MYCONEX().isOpen());
    QFile::remove(rt::db::pendingFile());
    {
        QProcess p;
        p.start(QStringLiteral("mariadb"),
                {QStringLiteral("--defaults-file=") + cluster->dir(1) + QStringLiteral("/root.cnf"), QStringLiteral("-e"),
                 QStringLiteral("SET GLOBAL wsrep_provider_options = 'repl.causal_read_timeout=PT3S'")});
        ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }
    // The company's administrator, reached by TCP (the account replicates to every node).
    const QString claveAdmin = QStringLiteral("Copia-2026");
    {
        QSqlQuery q(cluster->admin(0));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY '%1'").arg(claveAdmin)));
        ASSERT_TRUE(q.exec(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION")));
    }
    // Node 1 applies nothing for now: its replication waits on a global read lock.
    QSqlDatabase pausa = QSqlDatabase::cloneDatabase(cluster->admin(1), QStringLiteral("pausa_nodo_1"));
    ASSERT_TRUE(pausa.open());
    QSqlQuery(pausa).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
    ASSERT_TRUE(QSqlQuery(pausa).exec(QStringLiteral("FLUSH TABLES WITH READ LOCK")));
    const rt::db::Document doc{rt::db::documentKey(QStringLiteral("PRUEBA EN CLUSTER"), {7}), QStringLiteral("PRUEBA DE 7")};
    fp::setDropper([&](QSqlDatabase&) { cluster->parar(0); });
    fp::arm(fp::Mode::LoseAnswer, 0);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
    QString dejada;
    try {
        rt::db::transact(Comandos_Consultas::MYCONEX(), doc, [&] {
            rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("INSERT INTO respuesta_probe (v) VALUES (7)"));
        });
    } catch (const rt::DbError& e) {
        dejada = e.message();
    }
    fp::disarm();
    fp::setDropper({});
    ASSERT_TRUE(fp::fired());
    EXPECT_EQ(dejada.toStdString(), rt::db::pendingMessage(doc.name).toStdString());
    EXPECT_EQ(valores(cluster->admin(2)).toStdString(), "1,2,3,4,5,6,7") << "node 2";
    // Node 1 has not applied it: a read there that does not wait finds no mark.
    QString marca;
    {
        QFile f(rt::db::pendingFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        marca = QJsonDocument::fromJson(f.readAll()).array().at(0).toObject().value(QStringLiteral("marca")).toString();
    }
    {
        QSqlQuery q(pausa);
        ASSERT_TRUE(q.prepare(QStringLiteral("SELECT COUNT(*) FROM marcas_escritura WHERE marca = ? LOCK IN SHARE MODE")));
        q.addBindValue(marca);
        ASSERT_TRUE(q.exec() && q.next());
        ASSERT_EQ(q.value(0).toInt(), 0) << "node 1 applied the write: the case shows nothing";
    }
    // The station's settings now name node 1 (its pending file stays beside them).
    const QString dejadas = rt::db::pendingFile();
    testsupport::resetProgram();
    rt::Settings::setFile(cluster->settings(1));
    QFile::remove(rt::db::pendingFile());
    ASSERT_TRUE(QFile::copy(dejadas, rt::db::pendingFile()));
    QFile::remove(dejadas);
    // Node 1, paused, is not synced with the others (its global read lock desyncs it, as a
    // state transfer's donor is): a station opens no connection there, as on a server out of
    // reach, and is told nothing of the write before node 1 applied it; a copy taken through
    // it is refused, since it would lack the write told stored.
    ASSERT_NE(cluster->estado(1, QStringLiteral("wsrep_local_state_comment")).toStdString(), "Synced");
    {
        const QString copia = QDir::tempPath() + QStringLiteral("/marvo-copia-nodo-1.sql");
        QFile::remove(copia);
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1"));
        copy.setProcessEnvironment(env);
        copy.start(testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                   {QStringLiteral("copy"), copia, QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                    QString::number(cluster->puertoSql(1)), QStringLiteral("--admin"), QStringLiteral("instalador"),
                    QStringLiteral("--ca"), testsupport::tls().ca});
        ASSERT_TRUE(copy.waitForStarted());
        copy.write((claveAdmin + QLatin1Char('\n')).toUtf8());
        copy.closeWriteChannel();
        ASSERT_TRUE(copy.waitForFinished(120000));
        const QString err = QString::fromUtf8(copy.readAllStandardError());
        EXPECT_EQ(copy.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("this node of the cluster is not synced with the others"))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(copia));
    }
    Boxes::answerAll(rt::vbNo);
    Comandos_Consultas::Abrir_MYCONEX();
    EXPECT_FALSE(Comandos_Consultas::MYCONEX().isOpen());
    for (const QString& text : Boxes::texts())
        EXPECT_TRUE(text.contains(QStringLiteral("ERROR EN LA CONEXION MYCONEX"))) << "told before node 1 applied it: "
                                                                                    << text.toStdString();
    Boxes::reset();
    ASSERT_TRUE(QSqlQuery(pausa).exec(QStringLiteral("UNLOCK TABLES")));
    ASSERT_TRUE(esperar(QStringLiteral("wsrep_local_state_comment"), QStringLiteral("Synced")));
    Comandos_Consultas::Abrir_MYCONEX();
    ASSERT_TRUE(Comandos_Consultas::MYCONEX().isOpen());
    EXPECT_TRUE(rt::db::pending(Comandos_Consultas::MYCONEX())) << "node 1 does not know the write as the database's";
    Boxes::expect(rt::db::pendingStoredMessage(doc.name), rt::vbOK);
    rt::db::settlePending(Comandos_Consultas::MYCONEX());
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_FALSE(rt::db::pending(Comandos_Consultas::MYCONEX()));
    EXPECT_EQ(valores(cluster->admin(1)).toStdString(), "1,2,3,4,5,6,7") << "node 1";
    pausa.close();
    pausa = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("pausa_nodo_1"));
    QFile::remove(rt::db::pendingFile());

    testsupport::resetProgram();
    rt::Settings::setFile(testsupport::settingsFile());
}

}  // namespace
