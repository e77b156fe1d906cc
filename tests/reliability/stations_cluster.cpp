/*
 * Runs a MariaDB Galera cluster on loopback out of real server processes, and holds row locks on
 * its nodes for a test. Preparation lays out folders, a free block of ports and settings files; a
 * full start then bootstraps node 0, loads accounts, schema and seed there, and lets the other
 * nodes copy that data. A node's index gives its folder, ports and administrator connection name,
 * and a pid kept per node is what stopping and killing act on. A lock clones the node's
 * administrator connection and watches through it, so the cluster must outlive its locks.
 */
#include "stations_cluster.h"

#include "runtime/Db.h"
#include "runtime/Settings.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QStandardPaths>
#include <QSqlQuery>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace stations {

namespace {

const QString kProveedor = QStringLiteral("/usr/lib/galera/libgalera_smm.so");

// Failures are exceptions, so a constructor that starts servers can stop them before the error
// reaches the test.
[[noreturn]] void fallar(const QString& why)
{
    throw std::runtime_error(why.toStdString());
}

// The server refuses to run as root; as root the nodes run as the packaged "mysql" user,
// whose state-transfer daemon can then write into the joiner's folder (rsync run by root
// would drop to "nobody" and be refused).
struct Cuenta {
    QString nombre;
    uid_t uid = 0;
    gid_t gid = 0;
};

// When not root, the nodes run as the caller, and the chown in preparar() to the caller's own ids
// changes nothing. An account without a passwd entry gives an empty name.
Cuenta cuentaServidor()
{
    if (geteuid() != 0) {
        const passwd* p = getpwuid(geteuid());
        return {p ? QString::fromLocal8Bit(p->pw_name) : QString(), geteuid(), getegid()};
    }
    const passwd* p = getpwnam("mysql");
    if (!p) fallar(QStringLiteral("running as root and there is no \"mysql\" account to run the nodes"));
    return {QStringLiteral("mysql"), p->pw_uid, p->pw_gid};
}

bool puertoLibre(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool libre = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return libre;
}

// Signal 0 delivers nothing and only tests that the process exists. The check for pid > 0 matters
// because kill() reads 0 as the caller's whole process group; 0 is also what pids_ holds for a
// node not started yet.
bool vivo(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Runs a tool to its end and returns its standard output; a failed start, a timeout or a non-zero
// exit throws. SQL goes in as `input` on standard input, which keeps passwords out of the process
// list.
QString correr(const QString& program, const QStringList& args, const QByteArray& input = {}, int seg = 300)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(30000)) fallar(QStringLiteral("cannot start ") + program);
    if (!input.isEmpty()) p.write(input);
    // The end of input is what makes the mariadb client finish; without it the client would wait
    // for more statements until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(seg * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        fallar(program + QStringLiteral(" did not finish"));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fallar(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()).right(1500));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The end of a log for an error message, or an empty string if it cannot be opened. A final
// newline counts as one empty line: 100 lines split into 101 pieces, and mid(76) keeps the last 24
// lines and the empty piece.
QString cola(const QString& path, int lineas = 25)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
    return l.mid(std::max<qsizetype>(0, l.size() - lineas)).join(QLatin1Char('\n'));
}

}  // namespace

QString Cluster::dir(int i) const
{
    return base_->path() + QStringLiteral("/nodo%1").arg(i);
}

// C++ runs no destructor for an object whose constructor throws, so the nodes already started are
// stopped here. If preparar() failed early, pids_ is still empty and the loop does nothing.
Cluster::Cluster(int nodos, const std::function<void(QSqlDatabase)>& antesDeUnir)
    : nodos_(nodos)
{
    try {
        iniciar(antesDeUnir);
    } catch (...) {
        // Nothing is left running when the cluster could not be made.
        for (int i = int(pids_.size()) - 1; i >= 0; --i) parar(i);
        throw;
    }
}

// direcciones_ is set before iniciar() runs because opciones() reads it for each node started. The
// empty function means no seed step.
Cluster::Cluster(int nodos, SinDirecciones)
    : nodos_(nodos), direcciones_(false)
{
    try {
        iniciar({});
    } catch (...) {
        for (int i = int(pids_.size()) - 1; i >= 0; --i) parar(i);
        throw;
    }
}

// Needs no cleanup of its own: the one server tool preparar() runs is waited for by correr(), and
// the temporary folder goes with its member.
Cluster::Cluster(int nodos, SinIniciar)
    : nodos_(nodos)
{
    preparar();
}

// Checks the provider and rsync before it creates anything, so a machine without them fails at
// once with a clear reason.
void Cluster::preparar()
{
    const int nodos = nodos_;
    if (!QFileInfo::exists(kProveedor)) fallar(QStringLiteral("the Galera provider %1 is not installed").arg(kProveedor));
    if (QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty())
        fallar(QStringLiteral("rsync is not installed (the nodes' state transfer needs it)"));
    const Cuenta cuenta = cuentaServidor();
    // QTemporaryDir makes a folder that only its owner can enter. The mode is widened to 0755 so
    // that the server account can pass through it when the test runs as root; each node's own
    // folder is closed again with 0700.
    base_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/marvo-cluster-XXXXXX"));
    if (!base_->isValid()) fallar(QStringLiteral("no temporary folder"));
    ::chmod(base_->path().toLocal8Bit().constData(), 0755);
    // Four ports per node (group communication, incremental and full state transfer, clients),
    // free on loopback.
    for (int intento = 0; intento < 200 && puerto_ == 0; ++intento) {
        // Bases are multiples of ten from 21000 to 50990, and each node gets ten ports from there.
        // With base 21000 and three nodes, 21000 to 21029 must all be free; one busy port discards
        // the whole block and another base is drawn, up to 200 times.
        const int base = 21000 + int(QRandomGenerator::global()->bounded(3000)) * 10;
        bool libres = true;
        for (int k = 0; k < nodos * 10 && libres; ++k) libres = puertoLibre(base + k);
        if (libres) puerto_ = base;
    }
    if (puerto_ == 0) fallar(QStringLiteral("no free ports on loopback"));
    for (int i = 0; i < nodos; ++i) {
        for (const QString& d : {dir(i), dir(i) + QStringLiteral("/data"), dir(i) + QStringLiteral("/tmp")}) {
            QDir().mkpath(d);
            if (::chown(d.toLocal8Bit().constData(), cuenta.uid, cuenta.gid) != 0)
                fallar(QStringLiteral("cannot give %1 to the server account").arg(d));
        }
        ::chmod(dir(i).toLocal8Bit().constData(), 0700);
    }
    // Zero means not started: vivo(0) is false, so parar() can be called for every node at any
    // stage.
    pids_.assign(size_t(nodos), 0);
    // The first node's data folder; the others receive theirs from it.
    correr(QStringLiteral("mariadb-install-db"),
           {QStringLiteral("--no-defaults"), QStringLiteral("--user=") + cuenta.nombre, QStringLiteral("--datadir=") + dir(0) + "/data",
            QStringLiteral("--tmpdir=") + dir(0) + "/tmp", QStringLiteral("--lower-case-table-names=1"),
            QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-name-resolve"),
            QStringLiteral("--skip-test-db")});
    // The program's settings for each node, with the password its account will have.
    programPassword_ = QString::number(QRandomGenerator::system()->generate64(), 36);
    // The files can be written before any server exists, since the socket paths are fixed by
    // dir(). The password in them works once cuentaPrograma() has created the account with it.
    for (int i = 0; i < nodos; ++i) {
        rt::DbSettings s;
        s.socket = dir(i) + QStringLiteral("/mysqld.sock");
        s.database = QStringLiteral("marvo");
        s.user = QStringLiteral("marvo");
        s.password = programPassword_;
        rt::Settings::write(settings(i), s, QString());
    }
}

void Cluster::iniciar(const std::function<void(QSqlDatabase)>& antesDeUnir)
{
    const int nodos = nodos_;
    QElapsedTimer t;
    t.start();
    preparar();
    // The empty gcomm address with the new-cluster flag makes node 0 form a cluster of its own
    // instead of looking for peers.
    arrancar(0, QStringLiteral("gcomm://"), true);
    esperarSocket(0, 120);
    // Root's password, the database, the schema and the program's account, on the first node.
    claveRaiz(0);
    // From here root needs its new password, which claveRaiz() has just written to this file.
    const QString rootCnf = QStringLiteral("--defaults-file=") + dir(0) + QStringLiteral("/root.cnf");
    correr(QStringLiteral("mariadb"), {rootCnf},
           QByteArrayLiteral("CREATE DATABASE marvo CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;\n"));
    cuentaPrograma(0);
    {
        QFile schema(testsupport::sourceDir() + QStringLiteral("/db/schema.sql"));
        if (!schema.open(QIODevice::ReadOnly)) fallar(QStringLiteral("cannot read db/schema.sql"));
        // No reference rows here: the tables are marked finished as db/reference.sql's end marks them.
        correr(QStringLiteral("mariadb"), {rootCnf, QStringLiteral("marvo")},
               schema.readAll() + "\nUPDATE estructura SET Nivel = 1 WHERE Nivel = 0;\n");
    }
    // The seed runs while node 0 is alone, so its rows reach the other nodes inside their first
    // state transfer and not as replicated writes. admin(0) needs the database and root's password
    // made above.
    if (antesDeUnir) antesDeUnir(admin(0));
    // The others join one at a time, each once the one before is synced, as an administrator
    // starts them: each receives the data by rsync from a node that gives no other transfer
    // meanwhile (two at once on a busy machine can leave a joiner cut off from both).
    QString direccion = QStringLiteral("gcomm://127.0.0.1:%1").arg(puerto_);
    QElapsedTimer espera;
    // One clock for all the joins: if node 1 takes 300 s, node 2 has 120 s left of the 420.
    espera.start();
    for (int i = 1; i < nodos; ++i) {
        arrancar(i, direccion, false);
        for (;;) {
            if (!vivo(pids_[size_t(i)]))
                fallar(QStringLiteral("node %1 stopped while joining:\n%2").arg(i).arg(cola(dir(i) + "/error.log")));
            // The socket file is tested first to avoid starting a client in vain. The joiner knows
            // root's password because its accounts come with the data from node 0, and a status
            // that cannot be read yet is empty, so the loop goes on.
            if (QFileInfo::exists(dir(i) + QStringLiteral("/mysqld.sock")) &&
                estado(i, QStringLiteral("wsrep_local_state_comment")) == QLatin1String("Synced"))
                break;
            if (espera.elapsed() > 420000)
                fallar(QStringLiteral("node %1 did not join in 420 s:\n%2").arg(i).arg(cola(dir(i) + "/error.log")));
            QThread::msleep(300);
        }
    }
    // Each node being synced does not prove they are together, so node 0 is asked how many members
    // it sees.
    if (estado(0, QStringLiteral("wsrep_cluster_size")) != QString::number(nodos))
        fallar(QStringLiteral("the cluster has %1 nodes").arg(estado(0, QStringLiteral("wsrep_cluster_size"))));
    inicio_ = t.elapsed() / 1000.0;
}

// Works on a fresh data folder, where root still has no password; a second call would be refused
// at login. Accounts are shared by the cluster, so one ALTER USER serves all nodes, and the
// root.cnf files differ only in the socket.
void Cluster::claveRaiz(int i)
{
    // Base 36 gives digits and lowercase letters only, so the password needs no escaping in the
    // SQL text or in the option file.
    rootPassword_ = QString::number(QRandomGenerator::system()->generate64(), 36);
    correr(QStringLiteral("mariadb"),
           {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"), QStringLiteral("--socket=") + dir(i) + "/mysqld.sock"},
           QStringLiteral("ALTER USER 'root'@'localhost' IDENTIFIED BY '%1';\n").arg(rootPassword_).toUtf8());
    for (int n = 0; n < nodos_; ++n) {
        QFile cnf(dir(n) + QStringLiteral("/root.cnf"));
        if (!cnf.open(QIODevice::WriteOnly)) fallar(QStringLiteral("cannot write root.cnf"));
        // The file is closed to other users before the password is written into it.
        cnf.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        cnf.write(QStringLiteral("[client]\nuser=root\npassword=%1\nsocket=%2/mysqld.sock\n").arg(rootPassword_, dir(n)).toUtf8());
    }
}

// Needs claveRaiz() first, for the root.cnf it logs in with. The account can read and change rows
// but not the schema, and Galera replicates the statements to nodes already joined.
void Cluster::cuentaPrograma(int i)
{
    correr(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + dir(i) + QStringLiteral("/root.cnf")},
           QStringLiteral("CREATE USER 'marvo'@'localhost' IDENTIFIED BY '%1';\n"
                          "GRANT SELECT, INSERT, UPDATE, DELETE ON marvo.* TO 'marvo'@'localhost';\n")
               .arg(programPassword_)
               .toUtf8());
}

void Cluster::adoptar(int i)
{
    // A connection to the server it replaces is stale.
    const QString name = QStringLiteral("cluster_admin_%1_%2").arg(puerto_).arg(i);
    if (QSqlDatabase::contains(name)) {
        // The false argument stops Qt from opening the connection just to close it. The handle is
        // a temporary that ends with this statement, so removeDatabase() finds the connection
        // unused.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QFile f(dir(i) + QStringLiteral("/mysqld.pid"));
    if (!f.open(QIODevice::ReadOnly)) fallar(QStringLiteral("node %1 left no pid file").arg(i));
    // With the pid recorded, parar(), matar() and the destructor act on this server too. It gets
    // no watchdog, which only arrancar() starts.
    pids_[size_t(i)] = f.readAll().trimmed().toLongLong();
}

QStringList Cluster::opciones(int i) const
{
    return opciones(i, QStringLiteral("gcomm://127.0.0.1:%1").arg(puerto_));
}

// The node's ports follow from its index: p for the group, p + 1 for incremental transfer, p + 2
// for full transfer and p + 3 for clients. With base 21000, node 2 uses 21020 to 21023.
QStringList Cluster::opciones(int i, const QString& direccion) const
{
    const Cuenta cuenta = cuentaServidor();
    const int p = puerto_ + i * 10;
    // Row format, InnoDB and auto-increment lock mode 2 are what Galera replication needs. The log
    // flush at 0 and the doublewrite off trade durability for speed: a server killed suddenly can
    // lose its latest commits from its own disk.
    QStringList opciones = {
        QStringLiteral("--no-defaults"),
        QStringLiteral("--user=") + cuenta.nombre,
        QStringLiteral("--datadir=") + dir(i) + QStringLiteral("/data"),
        QStringLiteral("--socket=") + dir(i) + QStringLiteral("/mysqld.sock"),
        QStringLiteral("--pid-file=") + dir(i) + QStringLiteral("/mysqld.pid"),
        QStringLiteral("--tmpdir=") + dir(i) + QStringLiteral("/tmp"),
        QStringLiteral("--log-error=") + dir(i) + QStringLiteral("/error.log"),
        // Reached by its socket, and by TCP on loopback as a company's administrator reaches
        // a node; the node tells the others that address for clients.
        QStringLiteral("--bind-address=127.0.0.1"),
        QStringLiteral("--port=%1").arg(puertoSql(i)),
        QStringLiteral("--wsrep-node-incoming-address=127.0.0.1:%1").arg(puertoSql(i)),
        QStringLiteral("--skip-name-resolve"),
        QStringLiteral("--lower-case-table-names=1"),
        QStringLiteral("--character-set-server=utf8mb4"),
        QStringLiteral("--collation-server=utf8mb4_general_ci"),
        QStringLiteral("--sql-mode=STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE,"
                       "NO_ENGINE_SUBSTITUTION"),
        QStringLiteral("--default-storage-engine=InnoDB"),
        QStringLiteral("--innodb-buffer-pool-size=64M"),
        QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
        QStringLiteral("--innodb-doublewrite=0"),
        QStringLiteral("--binlog-format=ROW"),
        QStringLiteral("--innodb-autoinc-lock-mode=2"),
        QStringLiteral("--wsrep-on=ON"),
        QStringLiteral("--wsrep-provider=") + kProveedor,
        QStringLiteral("--wsrep-cluster-name=marvo_%1").arg(puerto_),
        QStringLiteral("--wsrep-node-name=nodo%1").arg(i),
        QStringLiteral("--wsrep-node-address=127.0.0.1:%1").arg(p),
        QStringLiteral("--wsrep-provider-options=gmcast.listen_addr=tcp://127.0.0.1:%1;ist.recv_addr=127.0.0.1:%2;"
                       "gcache.size=64M")
            .arg(p)
            .arg(p + 1),
        QStringLiteral("--wsrep-sst-method=rsync"),
        QStringLiteral("--wsrep-sst-receive-address=127.0.0.1:%1").arg(p + 2),
        QStringLiteral("--wsrep-cluster-address=") + direccion,
    };
    // An administrator's tool reaches a node by TCP only over TLS.
    opciones += testsupport::tlsServerOptions(false);
    // Filtered out afterwards so that both kinds of cluster share one list and differ in this
    // option alone.
    if (!direcciones_) opciones.removeIf([](const QString& o) { return o.startsWith(QLatin1String("--wsrep-node-incoming-address=")); });
    return opciones;
}

// Starts mariadbd detached and returns without waiting; callers wait with esperarSocket() or by
// polling its state. Starting the server itself, with no wrapper script, makes the pid the
// server's own.
void Cluster::arrancar(int i, const QString& direccion, bool nuevo)
{
    QStringList args = opciones(i, direccion);
    if (nuevo) args << QStringLiteral("--wsrep-new-cluster");
    qint64 pid = 0;
    QProcess server;
    server.setProgram(QStringLiteral("mariadbd"));
    server.setArguments(args);
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(dir(i) + QStringLiteral("/stderr.log"));
    if (!server.startDetached(&pid)) fallar(QStringLiteral("cannot start mariadbd"));
    // Stored at once, so that a failure in any later step still finds the server to stop. The
    // watchdog looks at both processes each second and also ends when the server stops first.
    pids_[size_t(i)] = pid;
    // The node is stopped when this test program is gone, however it ended.
    QProcess::startDetached(QStringLiteral("bash"),
                            {QStringLiteral("-c"), QStringLiteral("while kill -0 %1 2>/dev/null && kill -0 %2 2>/dev/null; do "
                                                                  "sleep 1; done; kill %2 2>/dev/null")
                                                       .arg(QCoreApplication::applicationPid())
                                                       .arg(pid)});
}

void Cluster::esperarSocket(int i, int segundos)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < segundos * 1000) {
        // A server that died is reported at once with its log, not after the full wait.
        if (!vivo(pids_[size_t(i)]))
            fallar(QStringLiteral("node %1 stopped:\n%2").arg(i).arg(cola(dir(i) + QStringLiteral("/error.log"))));
        QProcess ping;
        ping.start(QStringLiteral("mariadb-admin"), {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"),
                                                     QStringLiteral("--socket=") + dir(i) + QStringLiteral("/mysqld.sock"),
                                                     QStringLiteral("ping")});
        // The ping succeeds when the server answers, even if it refuses the login, so this works
        // without a password both before claveRaiz() and on a later restart.
        if (ping.waitForFinished(10000) && ping.exitCode() == 0) return;
        QThread::msleep(200);
    }
    fallar(QStringLiteral("node %1 did not start:\n%2").arg(i).arg(cola(dir(i) + QStringLiteral("/error.log"))));
}

// One connection per node, kept in Qt's registry under a name with the cluster's base port. It is
// opened on first use and again after matar() closed it, so callers should ask for it each time
// and not keep a copy.
QSqlDatabase Cluster::admin(int i)
{
    const QString name = QStringLiteral("cluster_admin_%1_%2").arg(puerto_).arg(i);
    QSqlDatabase c = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                  : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (!c.isOpen()) {
        c.setUserName(QStringLiteral("root"));
        c.setPassword(rootPassword_);
        c.setDatabaseName(QStringLiteral("marvo"));
        c.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + dir(i) + QStringLiteral("/mysqld.sock"));
        if (!c.open()) fallar(QStringLiteral("node %1: %2").arg(i).arg(c.lastError().text()));
        QSqlQuery q(c);
        // A session setting, so it is given again on each new opening. It makes a read wait until
        // the node has applied what the cluster committed before it.
        q.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    }
    return c;
}

int Cluster::puertoSql(int i) const
{
    return puerto_ + i * 10 + 3;
}

QString Cluster::settings(int i) const
{
    return dir(i) + QStringLiteral("/marvo.ini");
}

// Uses the command-line client, so it can be asked while a node is still starting or joining: any
// failure gives an empty string, not an exception. For "wsrep_cluster_size<tab>3" the part after
// the tab gives "3".
QString Cluster::estado(int i, const QString& variable)
{
    QProcess p;
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + dir(i) + QStringLiteral("/root.cnf"),
                                        QStringLiteral("-N"), QStringLiteral("-e"),
                                        QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'").arg(variable)});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section(QLatin1Char('\t'), 1).trimmed();
}

// A node that does not answer adds 0, and a restarted server counts from zero again, so compare
// values only while the same servers run.
qint64 Cluster::conflictos()
{
    qint64 n = 0;
    for (int i = 0; i < nodos_; ++i)
        n += estado(i, QStringLiteral("wsrep_local_cert_failures")).toLongLong() +
             estado(i, QStringLiteral("wsrep_local_bf_aborts")).toLongLong();
    return n;
}

// Asks for an orderly shutdown and waits up to 60 s. A node not started or already stopped returns
// at once, which makes repeated calls harmless.
void Cluster::parar(int i)
{
    const qint64 pid = pids_[size_t(i)];
    if (!vivo(pid)) return;
    ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer t;
    t.start();
    while (vivo(pid) && t.elapsed() < 60000) QThread::msleep(100);
    // The last wait shares the same clock, so the kill gets about 10 s more.
    if (vivo(pid)) ::kill(pid_t(pid), SIGKILL);
    while (vivo(pid) && t.elapsed() < 70000) QThread::msleep(100);
}

void Cluster::matar(int i)
{
    const qint64 pid = pids_[size_t(i)];
    if (!vivo(pid)) return;
    ::kill(pid_t(pid), SIGKILL);
    QElapsedTimer t;
    t.start();
    while (vivo(pid) && t.elapsed() < 30000) QThread::msleep(50);
    // The server behind the connection is gone. Closing it, with its name kept, makes the next
    // admin(i) open it again on the restarted server.
    const QString name = QStringLiteral("cluster_admin_%1_%2").arg(puerto_).arg(i);
    if (QSqlDatabase::contains(name)) QSqlDatabase::database(name, false).close();
}

// The server must be stopped first, as two cannot share a data folder. It uses the node's usual
// options, but with a log of its own, deleted beforehand so that an old position is never read.
QString Cluster::posicionRecuperada(int i)
{
    const QString log = dir(i) + QStringLiteral("/recover.log");
    QFile::remove(log);
    QStringList args = opciones(i);
    args.removeIf([](const QString& o) { return o.startsWith(QLatin1String("--log-error=")); });
    args << QStringLiteral("--log-error=") + log << QStringLiteral("--wsrep-recover");
    QProcess p;
    p.start(QStringLiteral("mariadbd"), args);
    if (!p.waitForFinished(180000)) fallar(QStringLiteral("node %1: --wsrep-recover did not end").arg(i));
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) fallar(QStringLiteral("node %1: --wsrep-recover left no log").arg(i));
    QString posicion;
    // The last match wins. A line ending in "Recovered position: UUID:1234" gives "UUID:1234".
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Recovered position:"))) posicion = line.section(QLatin1String("Recovered position:"), 1).trimmed();
    if (posicion.isEmpty()) fallar(QStringLiteral("node %1: no position recovered:\n%2").arg(i).arg(cola(log)));
    return posicion;
}

// Use `primero` for one node only, the one with the most advanced position, and start the others
// after it: a second bootstrap would make a separate cluster.
void Cluster::arrancarDeNuevo(int i, bool primero)
{
    if (primero) {
        QFile g(dir(i) + QStringLiteral("/data/grastate.dat"));
        if (!g.open(QIODevice::ReadOnly)) fallar(QStringLiteral("node %1 has no grastate.dat").arg(i));
        QString estado = QString::fromUtf8(g.readAll());
        g.close();
        // Galera refuses to bootstrap from a node marked 0, as a killed one is. A file already
        // marked 1 stays as it is.
        estado.replace(QStringLiteral("safe_to_bootstrap: 0"), QStringLiteral("safe_to_bootstrap: 1"));
        if (!g.open(QIODevice::WriteOnly | QIODevice::Truncate)) fallar(QStringLiteral("cannot write node %1's grastate.dat").arg(i));
        g.write(estado.toUtf8());
    }
    // These are the group ports, the node's own included, so it can rejoin through whichever peer
    // is running.
    QStringList todos;
    for (int n = 0; n < nodos_; ++n) todos << QStringLiteral("127.0.0.1:%1").arg(puerto_ + n * 10);
    arrancar(i, QStringLiteral("gcomm://") + todos.join(QLatin1Char(',')), primero);
    esperarSocket(i, 180);
    QElapsedTimer t;
    t.start();
    // The socket can answer before the node has caught up, so its state is awaited as well.
    while (estado(i, QStringLiteral("wsrep_local_state_comment")) != QLatin1String("Synced")) {
        if (!vivo(pids_[size_t(i)]) || t.elapsed() > 300000)
            fallar(QStringLiteral("node %1 did not come back:\n%2").arg(i).arg(cola(dir(i) + QStringLiteral("/error.log"))));
        QThread::msleep(300);
    }
}

bool abortadaPorElCluster(int codigo)
{
    return codigo == 1213 || codigo == 1180 || codigo == 1614;
}

Bloqueo::Bloqueo(Cluster& cluster, int nodo, const QString& sql, const QVariantList& binds)
    : cluster_(cluster), nodo_(nodo)
{
    // Each lock gets its own connection name, so several can be held at once, even on one node.
    static int n = 0;
    nombre_ = QStringLiteral("cluster_bloqueo_%1").arg(++n);
    // The clone takes the socket, user and password from the administrator connection but is a
    // separate session, so its transaction does not touch the one used for watching.
    QSqlDatabase c = QSqlDatabase::cloneDatabase(cluster.admin(nodo), nombre_);
    if (!c.open()) fallar(QStringLiteral("node %1: %2").arg(nodo).arg(c.lastError().text()));
    // Like the administrator connection, it reads everything the cluster committed: rows
    // written on another node just before are locked too.
    rt::db::exec(c, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    rt::db::exec(c, QStringLiteral("START TRANSACTION"));
    // The statement should be a locking read, such as SELECT ... FOR UPDATE: the open transaction
    // then keeps its row locks until soltar() or the destructor.
    rt::db::exec(c, sql, binds);
}

// The inner block ends the handle before removeDatabase(), which needs the connection unused. A
// lock not released is rolled back through a plain QSqlQuery, which reports errors without
// throwing, as a destructor needs.
Bloqueo::~Bloqueo()
{
    {
        QSqlDatabase c = QSqlDatabase::database(nombre_, false);
        if (!suelto_ && c.isOpen()) QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        c.close();
    }
    QSqlDatabase::removeDatabase(nombre_);
}

// Returns false after 90 s instead of throwing, so the caller must check the result.
bool Bloqueo::esperaUnaEstacion()
{
    QSqlDatabase c = cluster_.admin(nodo_);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 90000) {
        const int enEspera =
            rt::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'"))
                .toInt();
        // Catches waits that InnoDB does not list as row lock waits. The query leaves out its own
        // connection, and the holder, idle between statements, shows as Sleep and is not counted.
        const int retenidas =
            rt::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
                                             "AND COMMAND IN ('Query', 'Execute') AND INFO IS NOT NULL AND TIME_MS > 1000"))
                .toInt();
        if (enEspera >= 1 || retenidas >= 1) return true;
        QThread::msleep(50);
    }
    return false;
}

void Bloqueo::soltar()
{
    if (suelto_) return;
    // Set before the COMMIT, so a second call does nothing and the destructor sends no ROLLBACK
    // even if the COMMIT throws.
    suelto_ = true;
    try {
        rt::db::exec(QSqlDatabase::database(nombre_, false), QStringLiteral("COMMIT"));
    } catch (const rt::DbError& e) {
        // Only the cluster's own abort is tolerated; another error goes to the test. The abort is
        // noticed at this COMMIT, so abortado() tells nothing before soltar() is called.
        if (!abortadaPorElCluster(e.nativeCode())) throw;
        abortado_ = true;
        std::printf("the test's lock on node %d was taken away by a replicated write (%d: %s)\n", nodo_, e.nativeCode(),
                    qPrintable(e.driverText()));
        std::fflush(stdout);
    }
}

Cluster::~Cluster()
{
    // Connections go before their servers. The port in the prefix limits this to the present
    // cluster when a program has several.
    for (const QString& n : QSqlDatabase::connectionNames())
        if (n.startsWith(QStringLiteral("cluster_admin_%1_").arg(puerto_))) {
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
    // Node 0 stops last, the reverse of the start. The temporary folder is a member, so it is
    // removed after this body, when the servers no longer use it.
    for (int i = nodos_ - 1; i >= 0; --i)
        if (i < int(pids_.size())) parar(i);
}

}  // namespace stations
