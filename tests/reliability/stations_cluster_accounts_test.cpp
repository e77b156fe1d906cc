// The people's accounts on a Galera cluster of three nodes: a person disabled, moved out of
// "TODOS" or deleted on node 1 while he has sessions on every node. The users screen's step
// ends his sessions on its own node; a session of his on another node, which no KILL
// reaches, stores nothing from then on (no write mark, no money row, no user, right or
// account) and cannot give the change back, on any node.
#include "stations_cluster.h"

#include "support/Processes.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <map>
#include <memory>

namespace {

using namespace stations;

QString corre(QSqlDatabase c, const QString& sql)
{
    QSqlQuery q(c);
    return q.exec(sql) ? QString() : q.lastError().databaseText();
}

QString valor(QSqlDatabase c, const QString& sql)
{
    QSqlQuery q(c);
    if (!q.exec(sql) || !q.next()) return QStringLiteral("(%1)").arg(q.lastError().text());
    return q.value(0).toString();
}

bool vive(QSqlDatabase c)
{
    QSqlQuery q(c);
    return q.exec(QStringLiteral("SELECT 1"));
}

TEST(CuentasEnCluster, UnaSesionQueSobreviveAlCambioDeSuCuentaEnOtroNodoNoGuardaNadaNiLoDevuelve)
{
    std::unique_ptr<Cluster> cluster;
    try {
        cluster = std::make_unique<Cluster>(3);
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    // The roles and the people's accounts, made on node 1 as `marvo-db roles` makes them.
    {
        QFile roles(testsupport::sourceDir() + QStringLiteral("/db/roles.sql"));
        ASSERT_TRUE(roles.open(QIODevice::ReadOnly));
        const testsupport::ProcessOut r = testsupport::runWith(
            QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + cluster->dir(0) + QStringLiteral("/root.cnf"),
                                        QStringLiteral("marvo")},
            roles.readAll());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    QSqlDatabase admin = cluster->admin(0);
    ASSERT_EQ(corre(admin, QStringLiteral("UPDATE cuentas_acceso SET desde = '127.0.0.1'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal) "
                                          "VALUES (1, 'CAJA', 'G$', 'QUELMA')")),
              QString());
    const std::map<QString, QString> alcance{{"CAJERO", "QUELMA"}, {"JEFE", "TODOS"}, {"BAJA", "QUELMA"}};
    std::map<QString, QString> cod;
    for (const auto& [quien, donde] : alcance) {
        ASSERT_EQ(corre(admin, QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) "
                                              "VALUES ('%1', '%2', '', '0')")
                                   .arg(quien, donde)),
                  QString());
        cod[quien] = valor(admin, QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = '%1'").arg(quien));
        ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario(NULL, %1, '%2')").arg(cod[quien], quien + "1")),
                  QString());
    }
    // Every node holds the roles' checks and the accounts.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(valor(cluster->admin(n), QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE "
                                                          "TRIGGER_SCHEMA = 'marvo' AND DEFINER = 'marvo_cuentas@localhost'")),
                  valor(admin, QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE "
                                              "TRIGGER_SCHEMA = 'marvo' AND DEFINER = 'marvo_cuentas@localhost'")))
            << "node " << n + 1;

    // Each person's session on each node, storing as his screens do.
    std::map<std::pair<QString, int>, QSqlDatabase> sesion;
    for (const auto& [quien, donde] : alcance)
        for (int n = 0; n < 3; ++n) {
            const QString nombre = QStringLiteral("cuentas_cluster_%1_%2").arg(quien).arg(n);
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
            c.setHostName(QStringLiteral("127.0.0.1"));
            c.setPort(cluster->puertoSql(n));
            c.setDatabaseName(QStringLiteral("marvo"));
            c.setUserName(quien);
            c.setPassword(quien + QStringLiteral("1"));
            // By TCP, as a station reaches a company's node: over TLS, the node's certificate checked.
            c.setConnectOptions(QStringLiteral("SSL_CA=") + testsupport::tls().ca);
            ASSERT_TRUE(c.open()) << quien.toStdString() << " on node " << n + 1 << ": " << c.lastError().text().toStdString();
            sesion[{quien, n}] = c;
            EXPECT_EQ(corre(c, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('ANTES_%1_%2', NOW())")
                                   .arg(quien)
                                   .arg(n)),
                      QString());
        }

    // On node 1, the administrator's users screen: CAJERO disabled, JEFE no longer "TODOS",
    // BAJA deleted, each row stored and then his account made to match it.
    ASSERT_EQ(corre(admin, QStringLiteral("UPDATE Usuarios SET Estado = '1' WHERE Usuario = 'CAJERO'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario('CAJERO', %1, NULL)").arg(cod["CAJERO"])), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("UPDATE Usuarios SET Sucursal = 'QUELMA' WHERE Usuario = 'JEFE'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario('JEFE', %1, NULL)").arg(cod["JEFE"])), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("DELETE FROM Usuarios WHERE Usuario = 'BAJA'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario('BAJA', %1, NULL)").arg(cod["BAJA"])), QString());
    // His sessions on node 1 are ended.
    for (const auto& [quien, donde] : alcance) EXPECT_FALSE(vive(sesion[{quien, 0}])) << quien.toStdString();

    const QString estado = QStringLiteral(
        "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM marcas_escritura), (SELECT COUNT(*) FROM Movimientos), "
        "(SELECT COUNT(*) FROM registro_escrituras), (SELECT COUNT(*) FROM Usuario_Permisos), "
        "(SELECT GROUP_CONCAT(Usuario, Sucursal, Estado ORDER BY Cod_Usuario) FROM Usuarios), "
        "(SELECT GROUP_CONCAT(User, JSON_VALUE(Priv, '$.account_locked'), COALESCE(JSON_VALUE(Priv, '$.default_role'), '') "
        "ORDER BY User) FROM mysql.global_priv WHERE User IN ('CAJERO', 'JEFE', 'BAJA')), "
        "(SELECT GROUP_CONCAT(User, Role ORDER BY User, Role) FROM mysql.roles_mapping WHERE User IN ('CAJERO', 'JEFE', 'BAJA')))");
    const QString antes = valor(cluster->admin(2), estado);
    EXPECT_EQ(antes.section(QLatin1Char('|'), 4).toStdString(),
              "CAJEROQUELMA1,JEFEQUELMA0|CAJERO1marvo_estacion,JEFE0marvo_estacion|CAJEROmarvo_estacion,JEFEmarvo_estacion");

    // His sessions on the other nodes, which no KILL of node 1 reaches, are held by the
    // server's own checks: each thing they try is refused.
    struct Caso {
        const char* quien;
        const char* que;
        QString sql;
    };
    const std::vector<Caso> casos = {
        {"CAJERO", "stores a write mark", QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES_C', NOW())")},
        {"CAJERO", "stores a cash row",
         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor) VALUES ('E_C', CURDATE(), 1, 5000)")},
        {"CAJERO", "enables himself", QStringLiteral("UPDATE Usuarios SET Estado = '0' WHERE Usuario = 'CAJERO'")},
        {"BAJA", "stores a write mark", QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES_B', NOW())")},
        {"BAJA", "stores a cash row",
         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor) VALUES ('E_C', CURDATE(), 1, 5000)")},
        {"JEFE", "writes a right", QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (%1, 18)")
                                       .arg(cod["JEFE"])},
        {"JEFE", "takes back TODOS", QStringLiteral("UPDATE Usuarios SET Sucursal = 'TODOS' WHERE Usuario = 'JEFE'")},
        {"JEFE", "enables CAJERO", QStringLiteral("UPDATE Usuarios SET Estado = '0' WHERE Usuario = 'CAJERO'")},
        {"JEFE", "gives himself his role back", QStringLiteral("CALL cuenta_usuario(NULL, %1, NULL)").arg(cod["JEFE"])},
    };
    for (int n = 1; n < 3; ++n)
        for (const auto& [quien, donde] : alcance) EXPECT_TRUE(vive(sesion[{quien, n}])) << quien.toStdString() << n + 1;
    for (int n = 1; n < 3; ++n)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.quien) + " on node " + std::to_string(n + 1) + " " + c.que);
            EXPECT_NE(corre(sesion[{QString::fromLatin1(c.quien), n}], c.sql), QString()) << "the server let it through";
        }
    // Nothing of it stored, on any node.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(valor(cluster->admin(n), estado).toStdString(), antes.toStdString()) << "node " << n + 1;
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(valor(cluster->admin(n), QStringLiteral("SELECT COUNT(*) FROM marcas_escritura WHERE marca LIKE 'DESPUES%'")),
                  QStringLiteral("0"));
    // JEFE, a clerk now, stores on any node what a clerk stores.
    EXPECT_EQ(corre(sesion[{QStringLiteral("JEFE"), 2}],
                    QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES_J', NOW())")),
              QString());
    EXPECT_EQ(valor(cluster->admin(1), QStringLiteral("SELECT cuenta FROM marcas_escritura WHERE marca = 'DESPUES_J'")),
              QStringLiteral("JEFE"));
    for (auto& [k, c] : sesion) {
        const QString nombre = c.connectionName();
        c = QSqlDatabase();
        QSqlDatabase::database(nombre, false).close();
        QSqlDatabase::removeDatabase(nombre);
    }
}

}  // namespace
