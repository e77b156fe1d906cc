// The people's accounts on a Galera cluster of three nodes: a person disabled, moved out of
// "TODOS" or deleted on node 1 while he has sessions on every node. The users screen's step
// ends his sessions on every node (a KILL ends only its own node's: the step reaches each
// other node); a session of his that no step reaches (the administrator's own client on
// node 1) stores nothing from then on (no write mark, no money row, no user, right or
// account) and cannot give the change back, on any node.
#include "stations_cluster.h"

#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Crear_Usuario.h"
#include "support/Processes.h"
#include "support/TestServer.h"
#include "support/session_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <map>
#include <memory>

namespace {

using namespace stations;
using testsupport::Boxes;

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

// The roles and the people's accounts, made on node 1 as `marvo-db roles` makes them, a
// branch and a cash box.
void prepararCuentas(Cluster& cluster)
{
    QFile roles(testsupport::sourceDir() + QStringLiteral("/db/roles.sql"));
    ASSERT_TRUE(roles.open(QIODevice::ReadOnly));
    const testsupport::ProcessOut r = testsupport::runWith(
        QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + cluster.dir(0) + QStringLiteral("/root.cnf"),
                                    QStringLiteral("marvo")},
        roles.readAll());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QSqlDatabase admin = cluster.admin(0);
    ASSERT_EQ(corre(admin, QStringLiteral("UPDATE cuentas_acceso SET desde = '127.0.0.1'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal) "
                                          "VALUES (1, 'CAJA', 'G$', 'QUELMA')")),
              QString());
    ASSERT_EQ(corre(admin, QStringLiteral("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')")), QString());
}

// A cluster of three nodes with the roles, a branch and a box; its nodes give their clients
// their own addresses, or leave them to the server ("AUTO"). nullptr, having failed, when it
// cannot run.
std::unique_ptr<Cluster> clusterConCuentas(bool direcciones)
{
    std::unique_ptr<Cluster> cluster;
    try {
        cluster = direcciones ? std::make_unique<Cluster>(3) : std::make_unique<Cluster>(3, Cluster::SinDirecciones{});
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the Galera cluster could not run: " << e.what();
        return nullptr;
    }
    prepararCuentas(*cluster);
    if (::testing::Test::HasFailure()) return nullptr;
    return cluster;
}

// A user row and his account with the password the login gives for `clave`; his code.
QString persona(QSqlDatabase admin, const QString& quien, const QString& donde, const QString& clave)
{
    EXPECT_EQ(corre(admin, QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) "
                                          "VALUES ('%1', '%2', '', '0')")
                               .arg(quien, donde)),
              QString());
    const QString cod = valor(admin, QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = '%1'").arg(quien));
    EXPECT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario(NULL, %1, '%2')")
                               .arg(cod, Comandos_Consultas::claveDeCuenta(clave))),
              QString());
    return cod;
}

// A plain client's session of `quien` on node n, by TCP over TLS as a station reaches a
// company's node (its certificate checked); `abierta` tells whether the server let it in.
QSqlDatabase cliente(Cluster& cluster, const QString& quien, const QString& clave, int n, bool* abierta = nullptr)
{
    static int cuantas = 0;
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("cuentas_cliente_%1").arg(++cuantas));
    c.setHostName(QStringLiteral("127.0.0.1"));
    c.setPort(cluster.puertoSql(n));
    c.setDatabaseName(QStringLiteral("marvo"));
    c.setUserName(quien);
    c.setPassword(clave);
    c.setConnectOptions(QStringLiteral("SSL_CA=") + testsupport::tls().ca);
    const bool ok = c.open();
    if (abierta)
        *abierta = ok;
    else
        EXPECT_TRUE(ok) << quien.toStdString() << " on node " << n + 1 << ": " << c.lastError().text().toStdString();
    return c;
}

// The administrator's station, logged in as ADMIN on node 1: its settings (in `dir`) name
// the node and no account, as a company's do.
void entrarComoAdmin(Cluster& cluster, QTemporaryDir& dir)
{
    ASSERT_TRUE(dir.isValid());
    rt::DbSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = cluster.puertoSql(0);
    s.ca = testsupport::tls().ca;
    s.user = QString();
    s.password = QString();
    ASSERT_TRUE(rt::Settings::write(dir.path() + QStringLiteral("/marvo.ini"), s, QString()));
    rt::Settings::setFile(dir.path() + QStringLiteral("/marvo.ini"));
    testsupport::resetProgram();
    Boxes::reset();
    fixtures::entrar(QStringLiteral("ADMIN"), QStringLiteral("admin1"));
    ASSERT_TRUE(Boxes::texts().isEmpty()) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
}

// The users screen with user `cod` loaded (nullptr, having failed, when he is not listed).
Crear_Usuario* abrirUsuario(const QString& cod)
{
    Crear_Usuario* g = Crear_Usuario::get();
    g->Show();
    EXPECT_TRUE(g->Timer1->fireIfArmed());
    int fila = -1;
    for (int r = 1; r < g->MSHFlexGrid1->Rows(); ++r)
        if (g->MSHFlexGrid1->TextMatrix(r, 0) == cod) fila = r;
    EXPECT_GT(fila, 0) << "user " << cod.toStdString() << " is not listed";
    if (fila <= 0) return nullptr;
    g->MSHFlexGrid1->clickCell(fila, 1);
    EXPECT_TRUE(g->Timer2->fireIfArmed());
    return g;
}

void cerrarTodas()
{
    for (const QString& nombre : QSqlDatabase::connectionNames())
        if (nombre.startsWith(QLatin1String("cuentas_"))) {
            QSqlDatabase::database(nombre, false).close();
            QSqlDatabase::removeDatabase(nombre);
        }
}

// What the accounts and the rows are on a node: the marks, the money rows, the record, the
// rights, the users, and the three people's accounts and roles.
const QString kEstado = QStringLiteral(
    "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM marcas_escritura), (SELECT COUNT(*) FROM Movimientos), "
    "(SELECT COUNT(*) FROM registro_escrituras), (SELECT COUNT(*) FROM Usuario_Permisos), "
    "(SELECT GROUP_CONCAT(Usuario, Sucursal, Estado ORDER BY Cod_Usuario) FROM Usuarios), "
    "(SELECT GROUP_CONCAT(User, JSON_VALUE(Priv, '$.account_locked'), COALESCE(JSON_VALUE(Priv, '$.default_role'), '') "
    "ORDER BY User) FROM mysql.global_priv WHERE User IN ('CAJERO', 'JEFE', 'BAJA')), "
    "(SELECT GROUP_CONCAT(User, Role ORDER BY User, Role) FROM mysql.roles_mapping WHERE User IN ('CAJERO', 'JEFE', 'BAJA')))");

TEST(CuentasEnCluster, UnaSesionQueSobreviveAlCambioDeSuCuentaEnOtroNodoNoGuardaNadaNiLoDevuelve)
{
    const std::unique_ptr<Cluster> cluster = clusterConCuentas(true);
    if (!cluster) return;
    QSqlDatabase admin = cluster->admin(0);
    const std::map<QString, QString> alcance{{"CAJERO", "QUELMA"}, {"JEFE", "TODOS"}, {"BAJA", "QUELMA"}};
    std::map<QString, QString> cod;
    for (const auto& [quien, donde] : alcance) cod[quien] = persona(admin, quien, donde, quien + QStringLiteral("1"));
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

    // On node 1, the server's administrator in a plain client does what the users screen
    // stores (CAJERO disabled, JEFE no longer "TODOS", BAJA deleted, each row and then his
    // account made to match it), but nothing of his reaches the other nodes.
    ASSERT_EQ(corre(admin, QStringLiteral("UPDATE Usuarios SET Estado = '1' WHERE Usuario = 'CAJERO'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario('CAJERO', %1, NULL)").arg(cod["CAJERO"])), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("UPDATE Usuarios SET Sucursal = 'QUELMA' WHERE Usuario = 'JEFE'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario('JEFE', %1, NULL)").arg(cod["JEFE"])), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("DELETE FROM Usuarios WHERE Usuario = 'BAJA'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario('BAJA', %1, NULL)").arg(cod["BAJA"])), QString());
    // His sessions on node 1 are ended.
    for (const auto& [quien, donde] : alcance) EXPECT_FALSE(vive(sesion[{quien, 0}])) << quien.toStdString();

    const QString& estado = kEstado;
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

// The users screen of a "TODOS" person's station on node 1: each change that ends a person's
// sessions ends them on every node before the screen is done, and none of them comes back.
TEST(CuentasEnCluster, LaPantallaDeUsuariosTerminaLasSesionesDeLaPersonaEnCadaNodo)
{
    const std::unique_ptr<Cluster> cluster = clusterConCuentas(true);
    if (!cluster) return;
    QSqlDatabase admin = cluster->admin(0);
    persona(admin, QStringLiteral("ADMIN"), QStringLiteral("TODOS"), QStringLiteral("admin1"));
    struct Cambio {
        const char* quien;
        const char* alcance;
        const char* que;  // DESABILITADO, QUELMA (out of "TODOS"), ELIMINAR
    };
    const std::vector<Cambio> cambios = {
        {"CAJERO", "QUELMA", "DESABILITADO"}, {"JEFE", "TODOS", "QUELMA"}, {"BAJA", "QUELMA", "ELIMINAR"}};
    std::map<QString, QString> cod;
    for (const Cambio& c : cambios)
        cod[QString::fromLatin1(c.quien)] = persona(admin, QString::fromLatin1(c.quien), QString::fromLatin1(c.alcance),
                                                    QString::fromLatin1(c.quien) + QStringLiteral("1"));
    // A person whose account no change touches keeps his sessions.
    persona(admin, QStringLiteral("OTRO"), QStringLiteral("QUELMA"), QStringLiteral("otro1"));

    // The administrator's station on node 1.
    QTemporaryDir dir;
    entrarComoAdmin(*cluster, dir);
    if (HasFatalFailure()) return;

    std::vector<std::pair<QString, QSqlDatabase>> otras;
    for (int n = 0; n < 3; ++n) otras.emplace_back(QStringLiteral("OTRO"), cliente(*cluster, QStringLiteral("OTRO"), QStringLiteral("OTRO1"), n));
    for (const Cambio& c : cambios) {
        const QString quien = QString::fromLatin1(c.quien);
        SCOPED_TRACE(quien.toStdString() + " " + c.que);
        std::vector<QSqlDatabase> suyas;
        for (int n = 0; n < 3; ++n) {
            suyas.push_back(cliente(*cluster, quien, quien + QStringLiteral("1"), n));
            EXPECT_EQ(corre(suyas.back(), QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('ANTES_%1_%2', NOW())")
                                              .arg(quien)
                                              .arg(n)),
                      QString());
        }
        Crear_Usuario* g = abrirUsuario(cod[quien]);
        ASSERT_NE(g, nullptr);
        Boxes::reset();
        if (QLatin1String(c.que) == QLatin1String("ELIMINAR")) {
            Boxes::expect(QStringLiteral("Esta seguro que desea ELIMINAR "), rt::vbYes);
            g->Command2->click();
        } else {
            ASSERT_EQ(g->Command6->Caption(), "MODIFICAR");
            g->Command6->click();
            if (QLatin1String(c.que) == QLatin1String("DESABILITADO"))
                g->Combo3->setText(QStringLiteral("DESABILITADO"));
            else
                g->Combo1->setText(QString::fromLatin1(c.que));
            Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
            g->Command1->click();
        }
        // Nothing more told: every node was reached.
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Boxes::seen().size(), 1) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
        // Once the screen is done, his sessions are gone on every node, and no one else's.
        for (int n = 0; n < 3; ++n) EXPECT_FALSE(vive(suyas[size_t(n)])) << "his session on node " << n + 1;
        for (auto& [otro, c2] : otras) EXPECT_TRUE(vive(c2)) << otro.toStdString();
        for (QSqlDatabase& c2 : suyas) c2.close();
    }

    // No way back on any node: the disabled and the deleted are not let in, and the demoted
    // comes in as a clerk, whose role gives nothing of "TODOS" back.
    const QString antes = valor(cluster->admin(2), kEstado);
    EXPECT_EQ(antes.section(QLatin1Char('|'), 4).toStdString(),
              "ADMINTODOS0,CAJEROQUELMA1,JEFEQUELMA0,OTROQUELMA0|CAJERO1marvo_estacion,JEFE0marvo_estacion|"
              "CAJEROmarvo_estacion,JEFEmarvo_estacion");
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("node " + std::to_string(n + 1));
        for (const char* quien : {"CAJERO", "BAJA"}) {
            bool abierta = true;
            cliente(*cluster, QString::fromLatin1(quien), QString::fromLatin1(quien) + QStringLiteral("1"), n, &abierta);
            EXPECT_FALSE(abierta) << quien << " was let in again";
        }
        QSqlDatabase jefe = cliente(*cluster, QStringLiteral("JEFE"), QStringLiteral("JEFE1"), n);
        for (const QString& sql :
             {QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (%1, 18)").arg(cod["JEFE"]),
              QStringLiteral("UPDATE Usuarios SET Sucursal = 'TODOS' WHERE Usuario = 'JEFE'"),
              QStringLiteral("UPDATE Usuarios SET Estado = '0' WHERE Usuario = 'CAJERO'"),
              QStringLiteral("CALL cuenta_usuario(NULL, %1, NULL)").arg(cod["JEFE"]),
              QStringLiteral("CALL cuenta_terminar_aqui('OTRO')")})
            EXPECT_NE(corre(jefe, sql), QString()) << sql.toStdString() << ": the server let it through";
    }
    for (int n = 0; n < 3; ++n) EXPECT_EQ(valor(cluster->admin(n), kEstado).toStdString(), antes.toStdString()) << "node " << n + 1;
    for (auto& [otro, c2] : otras) EXPECT_TRUE(vive(c2)) << otro.toStdString();

    // A "TODOS" person ends no session of an account of the server that is not the program's.
    QSqlDatabase raiz = cluster->admin(1);
    QSqlDatabase suya = cliente(*cluster, QStringLiteral("ADMIN"), QStringLiteral("ADMIN1"), 1);
    EXPECT_NE(corre(suya, QStringLiteral("CALL cuenta_terminar_aqui('root')")), QString());
    EXPECT_TRUE(vive(raiz));

    testsupport::resetProgram();
    fixtures::restoreSettings();
    cerrarTodas();
}

// A cluster whose nodes give their clients no address of their own ("AUTO", as the
// distribution leaves them): the users screen cannot reach the other nodes, and says so of
// each; the session there stays open, storing nothing.
TEST(CuentasEnCluster, LaPantallaDeUsuariosDiceLosNodosQueNoAlcanza)
{
    const std::unique_ptr<Cluster> cluster = clusterConCuentas(false);
    if (!cluster) return;
    QSqlDatabase admin = cluster->admin(0);
    persona(admin, QStringLiteral("ADMIN"), QStringLiteral("TODOS"), QStringLiteral("admin1"));
    const QString cajero = persona(admin, QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("cajero1"));
    QTemporaryDir dir;
    entrarComoAdmin(*cluster, dir);
    if (HasFatalFailure()) return;
    QSqlDatabase suya = cliente(*cluster, QStringLiteral("CAJERO"), QStringLiteral("CAJERO1"), 1);

    Crear_Usuario* g = abrirUsuario(cajero);
    ASSERT_NE(g, nullptr);
    Boxes::reset();
    g->Command6->click();
    g->Combo3->setText(QStringLiteral("DESABILITADO"));
    Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
    Boxes::expect(QStringLiteral("LA CUENTA DEL USUARIO CAJERO FUE AJUSTADA, PERO LAS SESIONES DE CAJERO EN OTROS 2 NODOS "
                                 "DEL CLUSTER, QUE NO DAN SU DIRECCION A LOS CLIENTES (SU wsrep_node_incoming_address QUEDO "
                                 "EN MANOS DEL SERVIDOR), NO SE PUDIERON TERMINAR: LAS QUE HAYA ALLI SIGUEN ABIERTAS, SIN "
                                 "PODER GUARDAR NADA QUE SU CUENTA YA NO PERMITA, HASTA QUE SE CIERREN O EL ADMINISTRADOR DE "
                                 "LA BASE DE DATOS LAS TERMINE"),
                  rt::vbOK);
    g->Command1->click();
    EXPECT_EQ(Boxes::pending(), 0) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(valor(cluster->admin(1), QStringLiteral("SELECT Estado FROM Usuarios WHERE Usuario = 'CAJERO'")), QStringLiteral("1"));
    // What the message says: open there, and storing nothing.
    EXPECT_TRUE(vive(suya));
    EXPECT_NE(corre(suya, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES', NOW())")), QString());

    testsupport::resetProgram();
    fixtures::restoreSettings();
    cerrarTodas();
}

// A "TODOS" person ends the sessions of people's accounts only: never a thread of the server
// itself (the cluster's appliers, the event scheduler) nor a client still logging in, whose
// name (the server's, in lower case) is no person's account.
TEST(CuentasEnCluster, UnaPersonaTodosNoTerminaLosHilosDelServidorNiUnaEntrada)
{
    const std::unique_ptr<Cluster> cluster = clusterConCuentas(true);
    if (!cluster) return;
    persona(cluster->admin(0), QStringLiteral("ADMIN"), QStringLiteral("TODOS"), QStringLiteral("admin1"));
    QSqlDatabase raiz = cluster->admin(1);
    ASSERT_EQ(corre(raiz, QStringLiteral("SET GLOBAL event_scheduler = ON")), QString());
    // A client still logging in on node 2 (root's login, say): connected, its answer to the
    // server's greeting not sent yet (the server waits for it as long as the test may need).
    ASSERT_EQ(corre(raiz, QStringLiteral("SET GLOBAL connect_timeout = 600")), QString());
    const int entrando = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(entrando, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(cluster->puertoSql(1)));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(entrando, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    char saludo[512];
    ASSERT_GT(::recv(entrando, saludo, sizeof saludo, 0), 0);
    // The threads whose name is no account, and each of them.
    const QString sinCuenta = QStringLiteral(
        "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(DISTINCT USER ORDER BY USER) FROM information_schema.PROCESSLIST p "
        "WHERE NOT EXISTS (SELECT 1 FROM mysql.global_priv g WHERE g.User = p.USER)), "
        "(SELECT GROUP_CONCAT(ID ORDER BY ID) FROM information_schema.PROCESSLIST p "
        "WHERE NOT EXISTS (SELECT 1 FROM mysql.global_priv g WHERE g.User = p.USER)))");
    const QString antes = valor(raiz, sinCuenta);
    EXPECT_EQ(antes.section(QLatin1Char('|'), 0, 0).toStdString(), "event_scheduler,system user,unauthenticated user");

    QSqlDatabase suya = cliente(*cluster, QStringLiteral("ADMIN"), QStringLiteral("ADMIN1"), 1);
    for (const QString& nombre : {QStringLiteral("unauthenticated user"), QStringLiteral("system user"),
                                  QStringLiteral("event_scheduler"), QStringLiteral(" unauthenticated user ")}) {
        SCOPED_TRACE(nombre.toStdString());
        QSqlQuery q(suya);
        q.prepare(QStringLiteral("CALL cuenta_terminar_aqui(?)"));
        q.addBindValue(nombre);
        EXPECT_FALSE(q.exec()) << "the server let it through";
        EXPECT_EQ(q.lastError().databaseText().toStdString(), "ESTA CUENTA NO ES DE UN USUARIO DEL SISTEMA");
    }
    // Every thread and the login are still there.
    EXPECT_EQ(valor(raiz, sinCuenta).toStdString(), antes.toStdString());
    EXPECT_EQ(valor(raiz, QStringLiteral("SELECT @@event_scheduler")), QStringLiteral("ON"));
    ::close(entrando);
    corre(raiz, QStringLiteral("SET GLOBAL connect_timeout = DEFAULT"));
    suya.close();
    cerrarTodas();
}

// A save that ends no one's sessions tells nothing of the other nodes: a user disabled
// before (his sessions ended then) is not ended again at every later save of another user,
// nor told as sessions left open on the nodes the screen cannot reach.
TEST(CuentasEnCluster, UnGuardadoQueNoTerminaSesionesNoHablaDeLasDeOtroUsuario)
{
    const std::unique_ptr<Cluster> cluster = clusterConCuentas(false);
    if (!cluster) return;
    QSqlDatabase admin = cluster->admin(0);
    persona(admin, QStringLiteral("ADMIN"), QStringLiteral("TODOS"), QStringLiteral("admin1"));
    const QString cajero = persona(admin, QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("cajero1"));
    const QString otro = persona(admin, QStringLiteral("OTRO"), QStringLiteral("QUELMA"), QStringLiteral("otro1"));
    // CAJERO disabled long before, his account locked.
    ASSERT_EQ(corre(admin, QStringLiteral("UPDATE Usuarios SET Estado = '1' WHERE Usuario = 'CAJERO'")), QString());
    ASSERT_EQ(corre(admin, QStringLiteral("CALL cuenta_usuario('CAJERO', %1, NULL)").arg(cajero)), QString());
    QTemporaryDir dir;
    entrarComoAdmin(*cluster, dir);
    if (HasFatalFailure()) return;

    // OTRO's row saved again as it is: nothing of any account changes.
    Crear_Usuario* g = abrirUsuario(otro);
    ASSERT_NE(g, nullptr);
    Boxes::reset();
    ASSERT_EQ(g->Command6->Caption(), "MODIFICAR");
    g->Command6->click();
    Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
    g->Command1->click();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(Boxes::seen().size(), 1) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();

    // CAJERO's own save, made again (as after a save told lost), is still told.
    g = abrirUsuario(cajero);
    ASSERT_NE(g, nullptr);
    Boxes::reset();
    g->Command6->click();
    Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
    Boxes::expect(QString(), rt::vbOK);
    g->Command1->click();
    EXPECT_EQ(Boxes::pending(), 0);
    ASSERT_EQ(Boxes::seen().size(), 2) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Boxes::texts().last().startsWith(QStringLiteral("LA CUENTA DEL USUARIO CAJERO FUE AJUSTADA, PERO LAS SESIONES DE CAJERO EN OTROS 2 NODOS")))
        << Boxes::texts().last().toStdString();

    testsupport::resetProgram();
    fixtures::restoreSettings();
    cerrarTodas();
}

// A new user has no session anywhere: his creation on the users screen tells nothing of the
// nodes it cannot reach, and he logs in on any node with the password given.
TEST(CuentasEnCluster, UnUsuarioNuevoNoTieneSesionesQueTerminarEnLosOtrosNodos)
{
    const std::unique_ptr<Cluster> cluster = clusterConCuentas(false);
    if (!cluster) return;
    persona(cluster->admin(0), QStringLiteral("ADMIN"), QStringLiteral("TODOS"), QStringLiteral("admin1"));
    QTemporaryDir dir;
    entrarComoAdmin(*cluster, dir);
    if (HasFatalFailure()) return;

    Crear_Usuario* f = Crear_Usuario::get();
    f->Show();
    ASSERT_TRUE(f->Timer1->fireIfArmed());
    Boxes::reset();
    f->Command6->click();
    QTest::keyClicks(f->Text6, "nuevo");
    QTest::keyClicks(f->Text7, "clave1");
    f->Combo1->setText(QStringLiteral("QUELMA"));
    f->Command1->click();
    EXPECT_TRUE(Boxes::texts().isEmpty()) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    for (int n = 0; n < 3; ++n) {
        bool abierta = false;
        cliente(*cluster, QStringLiteral("NUEVO"), Comandos_Consultas::claveDeCuenta(QStringLiteral("clave1")), n, &abierta);
        EXPECT_TRUE(abierta) << "node " << n + 1;
    }

    testsupport::resetProgram();
    fixtures::restoreSettings();
    cerrarTodas();
}

}  // namespace
