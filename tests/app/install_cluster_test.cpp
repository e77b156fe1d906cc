// A company whose stations work on a Galera cluster brings the database of its earlier
// program, as README's "Moving an existing database to a Galera cluster" says: every command
// of that section runs as it is written, on three nodes on loopback started as the
// reliability test starts them. The service commands (`sudo`, `systemctl`,
// `galera_new_cluster`) and the client are small stand-ins that act on the node named by the
// environment; the server folder `/var/lib/mysql` is the node's. Then every node holds the
// same rows and lets a user in, an update of the program sends no row and copies no table,
// and the way README warns against is refused before it changes anything.
#include "old_mysql_dump.h"
#include "support/Processes.h"
#include "stations_cluster.h"

#include "app/Menu_Principal.h"
#include "runtime/Settings.h"
#include "session/Login.h"
#include "support/session_fixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <memory>

namespace {

using stations::Cluster;

const QStringList kHosts = {"db1.example.com", "db2.example.com", "db3.example.com"};

using Salida = testsupport::ProcessOut;

// README's section on a cluster.
QString clusterSection()
{
    QFile f(testsupport::sourceDir() + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromUtf8(f.readAll());
    const qsizetype from = all.indexOf(QStringLiteral("## Moving an existing database to a Galera cluster"));
    if (from < 0) return {};
    const qsizetype to = all.indexOf(QStringLiteral("\n## "), from + 1);
    return all.mid(from, to < 0 ? -1 : to - from);
}

// Its shell blocks, in order, without the list's indentation.
QStringList shellBlocks()
{
    QStringList out;
    const QRegularExpression block(QStringLiteral("```sh\\n(.*?)\\n *```"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = block.globalMatch(clusterSection()); it.hasNext();) {
        QStringList lines = it.next().captured(1).split(QLatin1Char('\n'));
        for (QString& l : lines) l.remove(QRegularExpression(QStringLiteral("^   ")));
        out << lines.join(QLatin1Char('\n'));
    }
    return out;
}

void escribir(const QString& path, const QByteArray& text, bool ejecutable = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
    f.close();
    if (ejecutable) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class InstallOnCluster : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        try {
            cluster_ = std::make_unique<Cluster>(3, Cluster::SinIniciar{});
        } catch (const std::exception& e) {
            FAIL() << "the Galera nodes could not be prepared: " << e.what();
        }
        ASSERT_TRUE(work_.isValid());
        const QString bin = work_.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        // The checkout's scripts and files, and the dump beside them.
        ASSERT_TRUE(QFile::link(testsupport::sourceDir() + QStringLiteral("/scripts"), work_.path() + QStringLiteral("/scripts")));
        ASSERT_TRUE(QFile::link(testsupport::sourceDir() + QStringLiteral("/db"), work_.path() + QStringLiteral("/db")));
        const QByteArray dump = oldMySqlDumpOfTheEarlierServer();
        ASSERT_TRUE(dump.contains("ENGINE=MyISAM DEFAULT CHARSET=latin1"));
        escribir(work_.path() + QStringLiteral("/marvo-old.sql"), dump);
        // Each node's server options, as its configuration holds them: the node tells the
        // others its host's name as its address for clients.
        for (int i = 0; i < 3; ++i)
            escribir(cluster_->dir(i) + QStringLiteral("/mariadbd.args"),
                     (cluster_->opciones(i) << QStringLiteral("--wsrep-node-incoming-address=%1:3306").arg(kHosts[i]))
                         .join(QLatin1Char('\n'))
                         .toUtf8());
        QString hosts;
        for (int i = 0; i < 3; ++i) hosts += QStringLiteral("--host=%1) sock=%2/mysqld.sock ;; ").arg(kHosts[i], cluster_->dir(i));
        // The client: a node named by its host, as root (password in MYSQL_PWD).
        escribir(bin + QStringLiteral("/mariadb"),
                 QStringLiteral("#!/bin/bash\nargs=() sock=\"\"\nfor a in \"$@\"; do case \"$a\" in %1"
                                "--port=*|--user=*|-p|--no-defaults|--protocol=*|--ssl*) ;; *) args+=(\"$a\") ;; esac; done\n"
                                "[ -n \"$sock\" ] || { echo \"mariadb: no node named\" >&2; exit 1; }\n"
                                "exec %2 --no-defaults --user=root --socket=\"$sock\" \"${args[@]}\"\n")
                     .arg(hosts, QStandardPaths::findExecutable(QStringLiteral("mariadb")))
                     .toUtf8(),
                 true);
        // sudo: the command as it is (the nodes' account is this user's when not run as root).
        escribir(bin + QStringLiteral("/sudo"),
                 QByteArrayLiteral("#!/bin/bash\nif [ \"$(id -u)\" != 0 ]; then\n"
                                   "  args=() prev=\"\"\n  for a in \"$@\"; do\n"
                                   "    [ \"$a\" = mysql ] && [ \"$prev\" = -o ] && a=$(id -un)\n"
                                   "    [ \"$a\" = mysql ] && [ \"$prev\" = -g ] && a=$(id -gn)\n"
                                   "    args+=(\"$a\"); prev=$a\n  done\n  set -- \"${args[@]}\"\nfi\nexec \"$@\"\n"),
                 true);
        // systemctl: the service `mariadb` of the node in MARVO_NODO, started as the packaged
        // unit starts it (its options, then $MYSQLD_OPTS and $_WSREP_NEW_CLUSTER), returning
        // once it takes connections; environment kept in the node's folder.
        escribir(bin + QStringLiteral("/systemctl"),
                 QByteArrayLiteral(
                     "#!/bin/bash\nd=$MARVO_NODO; envf=$d/systemd.env; touch \"$envf\"\n"
                     "stop() { [ -f \"$d/mysqld.pid\" ] || return 0; pid=$(cat \"$d/mysqld.pid\")\n"
                     "  kill \"$pid\" 2>/dev/null; while kill -0 \"$pid\" 2>/dev/null; do sleep 0.2; done; }\n"
                     "case \"$1\" in\n"
                     "  set-environment) shift; for kv in \"$@\"; do grep -v \"^${kv%%=*}=\" \"$envf\" > \"$envf.n\"; echo \"$kv\" >> \"$envf.n\"; mv \"$envf.n\" \"$envf\"; done ;;\n"
                     "  unset-environment) shift; for k in \"$@\"; do grep -v \"^$k=\" \"$envf\" > \"$envf.n\"; mv \"$envf.n\" \"$envf\"; done ;;\n"
                     "  stop) stop ;;\n"
                     "  start|restart)\n"
                     "    [ \"$1\" = restart ] && stop\n"
                     "    MYSQLD_OPTS=$(sed -n 's/^MYSQLD_OPTS=//p' \"$envf\")\n"
                     "    mapfile -t args < \"$d/mariadbd.args\"\n"
                     "    rm -f \"$d/mysqld.pid\"\n"
                     "    mariadbd \"${args[@]}\" $MYSQLD_OPTS $_WSREP_NEW_CLUSTER </dev/null >/dev/null 2>>\"$d/stderr.log\" &\n"
                     "    pid=$!\n"
                     "    nohup bash -c 'while kill -0 $1 2>/dev/null && kill -0 $2 2>/dev/null; do sleep 1; done; kill $2 2>/dev/null' "
                     "x \"$MARVO_TEST_PID\" \"$pid\" >/dev/null 2>&1 </dev/null &\n"
                     "    for _ in $(seq 1 2400); do\n"
                     "      kill -0 \"$pid\" 2>/dev/null || { echo \"systemctl: mariadb stopped\" >&2; tail -n 20 \"$d/error.log\" >&2; exit 1; }\n"
                     "      mariadb-admin --no-defaults -uroot --socket=\"$d/mysqld.sock\" ping >/dev/null 2>&1 && [ -f \"$d/mysqld.pid\" ] && exit 0\n"
                     "      sleep 0.2\n    done\n    echo \"systemctl: mariadb did not start\" >&2; exit 1 ;;\n"
                     "  *) echo \"systemctl: $1 is not a command of this stand-in\" >&2; exit 1 ;;\n"
                     "esac\n"),
                 true);
        // galera_new_cluster: as the packaged script, the service restarted with --wsrep-new-cluster.
        escribir(bin + QStringLiteral("/galera_new_cluster"),
                 QByteArrayLiteral("#!/bin/bash\n_WSREP_NEW_CLUSTER=--wsrep-new-cluster exec systemctl restart \"${1:-mariadb.service}\"\n"),
                 true);
        path_ = bin + QLatin1Char(':') + qEnvironmentVariable("PATH");
    }

    void TearDown() override
    {
        testsupport::resetProgram();
        fixtures::restoreSettings();
        cluster_.reset();
    }

    // A block of README run by bash in the folder with the checkout's scripts and the dump,
    // on node `nodo` (its server folder in place of /var/lib/mysql), `input` on stdin.
    Salida run(const QString& commands, int nodo = 0, const QByteArray& input = {})
    {
        QString block = commands;
        block.replace(QStringLiteral("/var/lib/mysql"), cluster_->dir(nodo) + QStringLiteral("/data"));
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PATH"), path_);
        e.insert(QStringLiteral("MARVO_NODO"), cluster_->dir(nodo));
        e.insert(QStringLiteral("MARVO_TEST_PID"), QString::number(QCoreApplication::applicationPid()));
        if (!root_.isEmpty()) e.insert(QStringLiteral("MYSQL_PWD"), root_);
        // The administrator's settings name the company's CA (the scripts' check of a server
        // named by host and port; the nodes here are reached by their sockets).
        const QString settings = work_.path() + QStringLiteral("/admin.ini");
        if (!QFile::exists(settings)) {
            rt::DbSettings s;
            s.ca = testsupport::tls().ca;
            rt::Settings::write(settings, s, QString());
        }
        e.insert(QStringLiteral("MARVO_SETTINGS"), settings);
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(work_.path());
        return testsupport::runToEnd(p, QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("set -e\n") + block},
                                     input, 600000);
    }

    // What node i answers to statements, as its administrator (tab-separated).
    QString sql(int i, const QString& statements)
    {
        QSqlQuery q(cluster_->admin(i));
        QString out;
        for (const QString& s : statements.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (s.trimmed().isEmpty()) continue;
            EXPECT_TRUE(q.exec(s)) << s.toStdString();
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < q.record().count(); ++c) row << q.value(c).toString();
                out += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
            }
        }
        return out;
    }

    // Every table of `marvo` on node i: its rows and its checksum.
    QString filas(int i)
    {
        QString out;
        const QString tablas = sql(i, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                                     "WHERE TABLE_SCHEMA = 'marvo' ORDER BY TABLE_NAME"));
        for (const QString& t : tablas.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out += t + QLatin1Char('\t') + sql(i, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(t)).trimmed() +
                   QLatin1Char('\t') + sql(i, QStringLiteral("CHECKSUM TABLE `%1`").arg(t)).section(QLatin1Char('\t'), 1);
        return out;
    }

    // The InnoDB tables of `marvo` on node i, each with its internal number (a copied
    // table gets a new one).
    QString numerosDeTabla(int i)
    {
        return sql(i, QStringLiteral("SELECT NAME, TABLE_ID FROM information_schema.INNODB_SYS_TABLES "
                                     "WHERE NAME LIKE 'marvo/%' ORDER BY NAME"));
    }

    void esperarSincronizado(int i)
    {
        for (int n = 0; n < 600 && cluster_->estado(i, QStringLiteral("wsrep_local_state_comment")) != QLatin1String("Synced"); ++n)
            QThread::msleep(200);
        ASSERT_EQ(cluster_->estado(i, QStringLiteral("wsrep_local_state_comment")), QStringLiteral("Synced")) << i;
    }

    std::unique_ptr<Cluster> cluster_;
    QTemporaryDir work_;
    QString path_;
    QString root_;
};

TEST_F(InstallOnCluster, TheReadmeWayKeepsEveryRowOnEveryNodeAndTheWrongWayIsRefused)
{
    const QStringList blocks = shellBlocks();
    ASSERT_EQ(blocks.size(), 6) << "README has no cluster section with its six steps";
    const QString& pararTodos = blocks[0];
    const QString& soloSinReplicar = blocks[1];
    const QString& cargarYMover = blocks[2];
    const QString& nuevoCluster = blocks[3];
    const QString& unirse = blocks[4];
    const QString& comprobar = blocks[5];
    ASSERT_TRUE(soloSinReplicar.contains(QStringLiteral("--wsrep-on=OFF")));
    ASSERT_TRUE(nuevoCluster.contains(QStringLiteral("galera_new_cluster")));

    // 1-2. Every node stopped; the first alone, replicating nothing; root's password given.
    for (int i = 0; i < 3; ++i) {
        const Salida r = run(pararTodos, i);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    Salida r = run(soloSinReplicar, 0);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    cluster_->adoptar(0);
    ASSERT_NO_THROW(cluster_->claveRaiz(0));
    {
        QFile cnf(cluster_->dir(0) + QStringLiteral("/root.cnf"));
        ASSERT_TRUE(cnf.open(QIODevice::ReadOnly));
        root_ = QString::fromUtf8(cnf.readAll()).section(QStringLiteral("password="), 1).section(QLatin1Char('\n'), 0, 0);
    }
    EXPECT_EQ(cluster_->estado(0, QStringLiteral("wsrep_ready")), QStringLiteral("OFF"));

    // 3. The database, the dump, the move and the roles, on that node.
    r = run(cargarYMover, 0, QString(root_ + QLatin1Char('\n')).repeated(4).toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(sql(0, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' "
                                    "AND ENGINE <> 'InnoDB'")),
              QStringLiteral("0\n"));
    const QString movida = filas(0);
    ASSERT_TRUE(movida.contains(QStringLiteral("movimientos\t7\t"))) << movida.toStdString();

    // 4-5. The cluster starts from it; the two others join with empty folders and take its data.
    r = run(nuevoCluster, 0);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    cluster_->adoptar(0);
    for (int i = 1; i < 3; ++i) {
        r = run(unirse, i);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        cluster_->adoptar(i);
        esperarSincronizado(i);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(QDir(cluster_->dir(i) + QStringLiteral("/data.antes")).exists());
    }

    // 6. README's check: the three nodes answer alike, each in a cluster of three.
    r = run(comprobar, 0);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    {
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 12) << r.out.toStdString();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i * 4], QStringLiteral("wsrep_cluster_size\t3"));
            EXPECT_EQ(lines.mid(i * 4 + 1, 3), lines.mid(1, 3));
        }
    }
    // Every table, its rows and its checksum, on every node as the move left them on the first.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas(i), movida);
        EXPECT_EQ(cluster_->estado(i, QStringLiteral("wsrep_cluster_size")), QStringLiteral("3"));
    }

    // A user of the earlier program logs in on each node through the login screen.
    ASSERT_NO_THROW(cluster_->cuentaPrograma(0));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        testsupport::resetProgram();
        rt::Settings::setFile(cluster_->settings(i));
        fixtures::entrar(QStringLiteral("GERENTE"), QStringLiteral("CLAVE1"));
        EXPECT_TRUE(Menu_Principal::get()->isVisible()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(testsupport::Boxes::seen().size(), 0);
    }
    testsupport::resetProgram();
    fixtures::restoreSettings();

    // An update of the program on the running cluster ("Updating the program", against the
    // second node): the database is moved already, and the move copies no table on any node
    // and writes no row but its own mark in `estructura` (a move under way, its tables done,
    // its end: three commits of one row).
    {
        const QString antes = filas(1);
        const qint64 commits = cluster_->estado(1, QStringLiteral("wsrep_local_commits")).toLongLong();
        QStringList numeros;
        for (int i = 0; i < 3; ++i) numeros << numerosDeTabla(i);
        r = run(QStringLiteral("scripts/marvo-db move --host db2.example.com --port 3306 --admin root"), 1,
                (root_ + QLatin1Char('\n')).toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(cluster_->estado(1, QStringLiteral("wsrep_local_commits")).toLongLong(), commits + 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(numerosDeTabla(i), numeros[i]) << "a table was copied on node " << i;
        EXPECT_EQ(filas(1), antes);
    }

    // The wrong way: the dump loaded into the first node of the running cluster. Its MyISAM
    // tables reach every node, their rows stay on the first. Each way of moving it refuses
    // before it changes anything; the node keeps its rows and stays in the cluster.
    sql(0, QStringLiteral("DROP DATABASE marvo; CREATE DATABASE marvo; USE marvo"));
    r = run(QStringLiteral("mariadb --host=db1.example.com --port=3306 --user=root -p marvo < marvo-old.sql"), 0);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString cargada = filas(0);
    ASSERT_TRUE(cargada.contains(QStringLiteral("movimientos\t7\t"))) << cargada.toStdString();
    const QString mensaje = QStringLiteral(
        "This server is a node of a running Galera cluster, which replicates no row of a table that is not InnoDB, "
        "and 36 table(s) of database marvo are not InnoDB (auditoria_control_impresion_contratos among them). "
        "Nothing was changed. Load and move the database on a server that replicates nothing, then start the "
        "cluster from it: README, \"Moving an existing database to a Galera cluster\".\n");
    struct Case {
        const char* what;
        const char* commands;
        QByteArray input;
        const char* after;  // what follows the server's message
    };
    const Case cases[] = {
        {"db/schema.sql, the first file", "mariadb --host=db1.example.com --port=3306 --user=root -p marvo < db/schema.sql", {}, ""},
        {"marvo-db move", "scripts/marvo-db move --host db1.example.com --port 3306 --admin root", (root_ + "\n").toUtf8(),
         "marvo-db move: db/schema.sql stopped with the error above; the files after it were not loaded\n"},
        {"db/adopt-existing.sql alone", "mariadb --host=db1.example.com --port=3306 --user=root -p marvo < db/adopt-existing.sql",
         {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r = run(QString::fromUtf8(c.commands), 0, c.input);
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("ERROR 1644 \\(45000\\) at line \\d+: ") +
                                       QRegularExpression::escape(mensaje + QString::fromUtf8(c.after)) + QStringLiteral("\\z"))
                        .match(r.err)
                        .hasMatch())
            << r.err.toStdString();
        EXPECT_EQ(filas(0), cargada);
        EXPECT_EQ(sql(0, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' "
                                        "AND ENGINE = 'MyISAM'")),
                  QStringLiteral("36\n"));
        EXPECT_EQ(cluster_->estado(0, QStringLiteral("wsrep_cluster_size")), QStringLiteral("3"));
        EXPECT_EQ(cluster_->estado(0, QStringLiteral("wsrep_ready")), QStringLiteral("ON"));
        EXPECT_EQ(cluster_->estado(0, QStringLiteral("wsrep_local_state_comment")), QStringLiteral("Synced"));
    }
}

}  // namespace
