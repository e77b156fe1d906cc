// A company installs the system on its own server, as the README says: a server reached by
// host and port, the database made from db/schema.sql and db/reference.sql alone, the
// program's roles made by `marvo-db roles --host`, a settings file that names no account,
// and the first administrator made by `marvo --create-admin --admin`, who logs in as his own
// server account. The administrator then logs in and opens
// every screen of the menu without a message box. A company that brings the database of its
// earlier program follows the README's steps for it, and its users log in on their data.
#include "support/Processes.h"
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "cash/Cobrar_Cuentas.h"
#include "cash/Ing_Egre_Caja.h"
#include "cash/Pagar_Cuentas.h"
#include "expenses/Lanz_Gasto.h"
#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Form.h"
#include "runtime/Formats.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Passwords.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cstdlib>
#include <iostream>
#include <ctime>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testsupport::freePort;

using Salida = testsupport::ProcessOut;

// Runs a program to its end; `env` is added to this process's environment.
// The administrator's settings file: ca= names the company's CA, which the scripts check a
// server named by host and port against.
QString caSettings()
{
    static QTemporaryDir folder;
    const QString settings = folder.path() + QStringLiteral("/marvo.ini");
    if (!QFile::exists(settings)) {
        rt::DbSettings s;
        s.ca = testsupport::tls().ca;
        rt::Settings::write(settings, s, QString());
    }
    return settings;
}

Salida run(const QString& program, const QStringList& args, const QByteArray& input = {},
        std::map<QString, QString> env = {})
{
    if (args.contains(QStringLiteral("--host"))) env.emplace(QStringLiteral("MARVO_SETTINGS"), caSettings());
    return testsupport::runWith(program, args, input, env);
}

// A text as a quoted SQL string.
QString sqlText(QString v)
{
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString randomPassword()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36);
}

// The screen each menu item opens.
const std::map<QString, QString> kScreenOfItem = {
    {"Menu_Clientes", "Clientes"},
    {"Menu_proveedores", "Cat_Proveedores"},
    {"Menu_Productos", "Cat_Productos"},
    {"Menu_Control_Proyectos", "Control_De_Proyectos"},
    {"Menu_Cobrar_Cuentas", "Cobrar_Cuentas"},
    {"menu_pagar_cuentas", "Pagar_Cuentas"},
    {"Menu_Flujo_Cajas", "Ing_Egre_Caja"},
    {"Menu_reportes_Cuentas_a_Cobrar", "Reporte_Cuentas_a_Cobrar"},
    {"Menu_Orden_Compra", "Control_Orden_Compra"},
    {"menu_control_viaticos", "Control_Viaticos"},
    {"menu_vale_Combustible", "Vehiculos_Vale_Combustibles"},
    {"Menu_Lanz_Gastos", "Lanz_Gasto"},
    {"Menu_Central_Costos", "Cat_Cental_Costo"},
    {"Menu_Crm_Conferencia", "Crm_Conferencia"},
    {"menu_Funcionarios", "RRHH"},
    {"menu_resumen_general_fobrix", "Informes_Balance_General_1"},
    {"menu_resumen_general", "Informes_Balance_General"},
    {"Informe_Proyectos_Costo", "Informes_Proyectos_Costos"},
    {"menu_reporte_Gastos", "Reporte_Gastos"},
    {"menu_reporte_Gastos_Fobrix", "Reporte_Gastos_con_Fobrix"},
    {"Menu_Control_Usuarios", "Aut_Menu"},
    {"menu_corrigir_sistema", "Ajuste_Lanzamiento_Rrhh"},
};
// Items that open nothing, and SALIR, which ends the program.
const QStringList kItemsWithoutScreen = {"Menu_Crm_Servicios", "menu_control_comisiones", "Menu_Salir"};

QStringList visibleScreens()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && dynamic_cast<rt::Form*>(w)) out << w->objectName();
    out.sort();
    return out;
}

// Opens every screen of the menu, one after the other, each alone beside the main window;
// no message box shows (an unscripted box fails the test).
void openEveryScreenOfTheMenu(Menu_Principal* menu)
{
    const QList<QAction*> items = fixtures::hojas();
    const QList<rt::Form*> keep = {Login::get(), menu};
    int opened = 0;
    for (QAction* item : items) {
        const QString name = item->objectName();
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(item->isVisible());
        if (kItemsWithoutScreen.contains(name)) continue;
        const auto screen = kScreenOfItem.find(name);
        ASSERT_NE(screen, kScreenOfItem.end()) << "a menu item without its screen in this test";
        item->trigger();
        QTest::qWait(30);  // the screens' one-shot timers load their lists
        QStringList expected = {screen->second, QStringLiteral("Menu_Principal")};
        expected.sort();
        EXPECT_EQ(visibleScreens(), expected);
        EXPECT_EQ(testsupport::Boxes::seen().size(), 0)
            << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
        testsupport::Boxes::reset();
        rt::Form::unloadAll(keep);
        ++opened;
    }
    EXPECT_EQ(opened, int(kScreenOfItem.size()));
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgram(); }
    void TearDown() override
    {
        testsupport::resetProgram();
        fixtures::restoreSettings();
        if (dir_.isValid()) run(script_, {QStringLiteral("stop"), dir_.path() + QStringLiteral("/server")});
    }

    QTemporaryDir dir_;
    const QString script_ = testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db");
};

TEST_F(InstallTest, FromSchemaAndReferenceRowsToEveryScreenOfTheMenu)
{
    const QString program = qEnvironmentVariable("MARVO_BUILD_DIR") + QStringLiteral("/marvo");
    ASSERT_TRUE(QFile::exists(program)) << "program not built: " << program.toStdString();
    ASSERT_TRUE(dir_.isValid());

    // The company's server: reached by host and port, with an administrator of its own.
    const QString server = dir_.path() + QStringLiteral("/server");
    const int port = freePort();
    ASSERT_GT(port, 0);
    Salida r = run(script_, QStringList{QStringLiteral("start"), server, QStringLiteral("--skip-networking=0"),
                                        QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=%1").arg(port)} +
                                testsupport::tlsServerOptions());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString adminPassword = randomPassword() + QStringLiteral("'\"#\\");
    r = run(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + server + QStringLiteral("/root.cnf")},
            (QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY %1;\n"
                            "GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION;\n")
                 .arg(sqlText(adminPassword)))
                .toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The database.
    r = run(QStringLiteral("mariadb"),
            QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP")} + testsupport::tlsClientOptions() +
                QStringList{QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(port),
                            QStringLiteral("--user=instalador"), QStringLiteral("-e"),
                            QStringLiteral("CREATE DATABASE IF NOT EXISTS marvo CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")},
            {}, {{QStringLiteral("MYSQL_PWD"), adminPassword}});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The schema, the reference rows and the company's own rows that no screen writes, as
    // the commented example gives them (loaded twice: the second time changes nothing).
    for (const char* file : {"schema", "reference", "company-example", "company-example"}) {
        QFile f(testsupport::sourceDir() + QStringLiteral("/db/%1.sql").arg(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        r = run(QStringLiteral("mariadb"),
                QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP")} + testsupport::tlsClientOptions() +
                    QStringList{QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(port),
                                QStringLiteral("--user=instalador"), QStringLiteral("marvo")},
                f.readAll(), {{QStringLiteral("MYSQL_PWD"), adminPassword}});
        ASSERT_EQ(r.code, 0) << file << ": " << r.err.toStdString();
    }

    // The program's roles: each person logs in as his own server account.
    r = run(script_,
            {QStringLiteral("roles"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
             QString::number(port), QStringLiteral("--admin"), QStringLiteral("instalador"), QStringLiteral("--from"),
             QStringLiteral("127.0.0.1")},
            (adminPassword + QLatin1Char('\n')).toUtf8(), {{QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1")}});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The settings file names the server by host and port, and no account.
    rt::DbSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = port;
    s.ca = testsupport::tls().ca;
    s.user = QString();
    s.password = QString();
    const QString settings = dir_.path() + QStringLiteral("/marvo.ini");
    ASSERT_TRUE(rt::Settings::write(settings, s, QString()));

    // The first administrator, made by the server's administrator.
    r = run(program,
            {QStringLiteral("--settings"), settings, QStringLiteral("--create-admin"), QStringLiteral("ADMIN"),
             QStringLiteral("--admin"), QStringLiteral("instalador")},
            (adminPassword + QLatin1Char('\n')).toUtf8(), {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\AUsuario ADMIN, clave: ([A-Z0-9]{12})\\n")).match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();

    // The program on that server: the administrator logs in ...
    rt::Settings::setFile(settings);
    fixtures::entrar(QStringLiteral("ADMIN"), m.captured(1));
    Menu_Principal* menu = Menu_Principal::get();
    ASSERT_TRUE(menu->isVisible()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(menu->Label6->Caption(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(menu->Label7->Caption(), QStringLiteral("QUELMA"));

    // The example's rows are there once, and the cash boxes it names are the ones the cash
    // screen offers (the travel-allowance boxes of the reference rows with them).
    QSqlDatabase conn = Comandos_Consultas::MYCONEX();
    EXPECT_EQ(rt::db::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'TR_B'")).toInt(), 1);
    EXPECT_EQ(rt::db::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Cambio")).toInt(), 1);
    {
        QStringList boxes;
        for (int i = 0; i < Ing_Egre_Caja::get()->Combo1->count(); ++i) boxes << Ing_Egre_Caja::get()->Combo1->itemText(i);
        EXPECT_EQ(boxes, (QStringList{"CAJA CENTRAL G$ QLM", "CAJA CENTRAL U$D QLM", "CAJA CENTRAL G$ ENC",
                                      "CAJA VIATICOS G$ QLM", "CAJA VIATICOS U$D QLM"}));
        Ing_Egre_Caja::get()->Unload();
    }

    // ... and opens every screen of the menu, one after the other; no message box shows
    // (an unscripted box fails the test).
    openEveryScreenOfTheMenu(menu);
}

TEST_F(InstallTest, TheDatabaseCommandNeverRepeatsWhatWasTypedAndNamesAMissingValue)
{
    // A password typed where an option or a command was expected is refused without being
    // shown; an option without its value says so instead of ending in silence. Nothing is
    // started or written: each refusal comes before any server is reached.
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"account", "--host"}, "marvo-db account: the option --host needs a value\n"},
        {{"account", "--host", "db", "--port"}, "marvo-db account: the option --port needs a value\n"},
        {{"account", "--host", "--admin", "root", "-"}, "marvo-db account: the option --host needs a value\n"},
        {{"account", "--host", "db", "--from", ""}, "marvo-db account: the option --from needs a value\n"},
        {{"account", "--host", "db", "--pasword=Secreto.91", "-"},
         "marvo-db account: argument 4 is not an option of this command (not shown)\n"},
        {{"account", "--host", "db", "-pSecreto.91"},
         "marvo-db account: argument 4 is not an option of this command (not shown)\n"},
        {{"account", "--host", "db", "clave1", "Secreto.91"}, "marvo-db account: argument 5 is one too many (not shown)\n"},
        {{"account", "--host", "db", "--port", "33o6", "-"}, "marvo-db account: the port must be a number\n"},
        {{"Secreto.91", dir_.path() + QStringLiteral("/nuevo")},
         "marvo-db: unknown command (not shown)\nusage: marvo-db start|stop|running|pid|socket|account|move|passwords DIR "
         "[...], or copy|restore FILE DIR|--host HOST [...]\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.join(QLatin1Char(' ')).toStdString());
        const Salida r = run(script_, k.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, QString::fromUtf8(k.message));
        EXPECT_FALSE(r.out.contains(QStringLiteral("Secreto")));
    }
    // An unknown command makes no folder either.
    EXPECT_FALSE(QDir(dir_.path() + QStringLiteral("/nuevo")).exists());
}

// ---------------------------------------------------------------- an existing database

// A section of the README, by its title: by default the one on moving an existing database.
QString readmeSection(const QString& title = QStringLiteral("Moving an existing database"))
{
    QFile f(testsupport::sourceDir() + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromUtf8(f.readAll());
    const qsizetype from = all.indexOf(QStringLiteral("## ") + title);
    if (from < 0) return {};
    const qsizetype to = all.indexOf(QStringLiteral("\n## "), from + 1);
    return all.mid(from, to < 0 ? -1 : to - from);
}

// The code blocks of a README text in one language, in order.
QStringList codeBlocks(const QString& text, const QString& language)
{
    QStringList out;
    const QRegularExpression block(QStringLiteral("```") + language + QStringLiteral("\\n(.*?)```"),
                                   QRegularExpression::DotMatchesEverythingOption);
    for (auto it = block.globalMatch(text); it.hasNext();) out << it.next().captured(1);
    return out;
}

class InstallOldDatabase : public InstallTest {
protected:
    // A server of the company's with the database its earlier program left, the program's
    // account on it, the README's checks before the first use, and the README's files
    // loaded over it. Fills the settings file; check `ready_` after it.
    void prepare()
    {
        startServer();
        if (HasFatalFailure()) return;

        // The earlier program's database, and a new one made from the schema alone to
        // compare it with.
        loadFile(QStringLiteral("tests/app/old_database.sql"));
        loadFile(QStringLiteral("db/schema.sql"), QStringLiteral("nueva"));
        makeAccount();
        if (HasFatalFailure()) return;

        const QString readme = readmeSection();
        ASSERT_FALSE(readme.isEmpty()) << "README has no section on moving an existing database";

        // The README's queries list the numbers two documents share: the expense number 500
        // and the cash-operation number 900; the login names and project numbers held
        // twice: none here.
        const QStringList queries = codeBlocks(readme, QStringLiteral("sql"));
        ASSERT_EQ(queries.size(), 2);
        EXPECT_EQ(sql(queries[0], true), QStringLiteral("Lanz\tdocumentos\n500\t2\nLanz_Caja\tcajas\n900\t2\n"));
        EXPECT_EQ(sql(queries[1]), QString());

        // The files the README loads, in its order.
        QStringList files;
        for (const QString& block : codeBlocks(readme, QStringLiteral("sh"))) {
            const QRegularExpression loaded(QStringLiteral("< (db/[A-Za-z0-9_.-]+\\.sql)"));
            for (auto it = loaded.globalMatch(block); it.hasNext();) files << it.next().captured(1);
        }
        ASSERT_EQ(files, (QStringList{"db/schema.sql", "db/adopt-existing.sql", "db/reference.sql"}));

        // db/schema.sql leaves the existing tables and their rows as they are, and adds the
        // tables the database lacks.
        const QString oldTables =
            QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT "
                           "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'marvo' "
                           "AND TABLE_NAME NOT IN ('numeradores', 'estructura', 'marcas_escritura', 'mensages_propios') "
                           "ORDER BY TABLE_NAME, ORDINAL_POSITION; "
                           "CHECKSUM TABLE Movimientos, Usuarios, Usuario_Permisos, Cuentas;");
        const QString before = sql(oldTables);
        ASSERT_FALSE(before.isEmpty());
        EXPECT_EQ(sql(QStringLiteral("SHOW TABLES LIKE 'numeradores'")), QString());
        loadFile(files[0]);
        EXPECT_EQ(sql(oldTables), before);
        EXPECT_EQ(sql(QStringLiteral("SHOW TABLES LIKE 'numeradores'")), QStringLiteral("numeradores\n"));

        // db/adopt-existing.sql (loaded twice: the second time changes nothing) leaves the
        // tables as a new database has them, column by column and key by key ...
        loadFile(files[1]);
        loadFile(files[1]);
        expectTheTablesOfANewDatabase();
        // ... with the rows kept: NULLs become the defaults, cents stay, codes become numbers.
        EXPECT_EQ(sql(QStringLiteral("SELECT Serie, Lanz, Cod_Proveedor, Valor, Valor_Pago, Cod_Tipo_Gasto, Cuenta_Salida "
                                     "FROM Movimientos WHERE Serie = 'G' ORDER BY Cod_Movimientos")),
                  QStringLiteral("G\t500\t10\t100000.50\t0.00\t0\t0.00\n"
                                 "G\t500\t11\t250000.00\t0.00\t0\t0.00\n"));
        EXPECT_EQ(sql(QStringLiteral("SELECT Usuario, Estado, Password FROM Usuarios ORDER BY Cod_Usuario; "
                                     "SELECT Permisos FROM Usuario_Permisos ORDER BY Permisos")),
                  QStringLiteral("GERENTE\t0\tClave1\nCAJERO\t0\tCAJA22\n16\n31\n"));

        loadFile(files[2]);
        EXPECT_EQ(sql(QStringLiteral("SELECT MAX(Version) FROM version")), QString::number(Login::kVersion) + QLatin1Char('\n'));

        useSettings();
        ready_ = true;
    }

    // A server of the company's reached by host and port, its administrator, and two empty
    // databases: `marvo` for the earlier program's tables, `nueva` for a new installation.
    void startServer()
    {
        ASSERT_TRUE(dir_.isValid());
        server_ = dir_.path() + QStringLiteral("/server");
        port_ = freePort();
        ASSERT_GT(port_, 0);
        Salida r = run(script_, QStringList{QStringLiteral("start"), server_, QStringLiteral("--skip-networking=0"),
                                            QStringLiteral("--bind-address=127.0.0.1"),
                                            QStringLiteral("--port=%1").arg(port_)} +
                                    testsupport::tlsServerOptions() + serverOptions_);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = run(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + server_ + QStringLiteral("/root.cnf")},
                (QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY %1;\n"
                                "GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION;\n"
                                "CREATE DATABASE marvo;\nCREATE DATABASE nueva;\n")
                     .arg(sqlText(adminPassword_)))
                    .toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    // The program's account.
    void makeAccount()
    {
        programPassword_ = randomPassword() + QStringLiteral("'x\\");
        const Salida r = run(script_,
                             {QStringLiteral("account"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--port"), QString::number(port_), QStringLiteral("--admin"),
                              QStringLiteral("instalador"), QStringLiteral("-")},
                             (adminPassword_ + QLatin1Char('\n') + programPassword_ + QLatin1Char('\n')).toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    // The settings file names the server and the program's account.
    void useSettings()
    {
        rt::DbSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = port_;
        s.ca = testsupport::tls().ca;
        s.user = QStringLiteral("marvo");
        s.password = programPassword_;
        const QString settings = dir_.path() + QStringLiteral("/marvo.ini");
        ASSERT_TRUE(rt::Settings::write(settings, s, QString()));
        rt::Settings::setFile(settings);
    }

    // The README's step that loads the files, run as it is written, from the checkout's folder,
    // by a shell: its `mariadb` is the client pointed at this server as its administrator.
    Salida runReadmeStep()
    {
        const QStringList blocks = codeBlocks(readmeSection(), QStringLiteral("sh"));
        EXPECT_EQ(blocks.size(), 1);
        if (blocks.isEmpty()) return {};
        return runAsWritten(blocks[0], testsupport::sourceDir());
    }

    // Shell commands of the README run as they are written, in a folder, by a shell whose
    // `mariadb` is the client pointed at this server as its administrator.
    Salida runAsWritten(const QString& commands, const QString& folder)
    {
        const QString bin = dir_.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        QFile client(bin + QStringLiteral("/mariadb"));
        if (!client.exists()) {
            const QString real = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
            EXPECT_FALSE(real.isEmpty());
            EXPECT_TRUE(client.open(QIODevice::WriteOnly));
            client.write(QStringLiteral("#!/bin/bash\n"
                                        "args=()\n"
                                        "for a in \"$@\"; do case \"$a\" in --host=*|--port=*|--user=*|-p|--no-defaults|--protocol=*|--ssl*) ;; "
                                        "*) args+=(\"$a\") ;; esac; done\n"
                                        "exec %1 --no-defaults --protocol=TCP %3 --host=127.0.0.1 --port=%2 "
                                        "--user=instalador \"${args[@]}\"\n")
                             .arg(real)
                             .arg(port_)
                             .arg(testsupport::tlsClientOptions().join(QLatin1Char(' ')))
                             .toUtf8());
            client.close();
            client.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // A command that asks the administrator's password reads it from the first line of
        // its standard input, as the terminal would give it.
        return run(QStringLiteral("bash"),
                   {QStringLiteral("-c"), QStringLiteral("cd \"$1\" || exit 1; eval \"$2\""), QStringLiteral("bash"),
                    folder, commands},
                   (adminPassword_ + QLatin1Char('\n')).toUtf8(),
                   {{QStringLiteral("MYSQL_PWD"), adminPassword_}, {QStringLiteral("MARVO_SETTINGS"), caSettings()},
                    {QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH")}});
    }

    // The tables of `marvo` are those of a new database, column by column (type, NULL,
    // default, collation, "on update") and key by key (its columns, each ascending or
    // descending), and every table is InnoDB with the schema's collation.
    void expectTheTablesOfANewDatabase()
    {
        EXPECT_EQ(sql(QStringLiteral(
                      "SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                      "WHERE TABLE_SCHEMA IN ('marvo', 'nueva') "
                      "GROUP BY TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, "
                      "COLLATION_NAME, EXTRA HAVING COUNT(DISTINCT TABLE_SCHEMA) <> 2")),
                  QString());
        EXPECT_EQ(sql(QStringLiteral(
                      "SELECT TABLE_NAME, INDEX_NAME FROM (SELECT TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, NON_UNIQUE, "
                      "GROUP_CONCAT(COLUMN_NAME, ' ', COALESCE(COLLATION, '') ORDER BY SEQ_IN_INDEX) AS cols "
                      "FROM information_schema.STATISTICS "
                      "WHERE TABLE_SCHEMA IN ('marvo', 'nueva') GROUP BY TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, NON_UNIQUE) k "
                      "GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE, cols HAVING COUNT(*) <> 2")),
                  QString());
        EXPECT_EQ(sql(QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                                     "WHERE TABLE_SCHEMA IN ('marvo', 'nueva') "
                                     "AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION <> 'utf8mb4_general_ci')")),
                  QString());
    }

    // Loads a file of the checkout into a database, as the server's administrator.
    void loadFile(const QString& file, const QString& database = QStringLiteral("marvo"))
    {
        QFile f(testsupport::sourceDir() + QLatin1Char('/') + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const Salida r = run(QStringLiteral("mariadb"), client(database), f.readAll(),
                             {{QStringLiteral("MYSQL_PWD"), adminPassword_}});
        ASSERT_EQ(r.code, 0) << file.toStdString() << ": " << r.err.toStdString();
    }

    // What the command-line client prints for statements, as the server's administrator
    // (tab-separated, with the column names when asked).
    QString sql(const QString& statements, bool names = false)
    {
        QStringList args = client(QStringLiteral("marvo"));
        args << QStringLiteral("--batch") << QStringLiteral("--default-character-set=utf8mb4");
        if (!names) args << QStringLiteral("--skip-column-names");
        const Salida r = run(QStringLiteral("mariadb"), args, statements.toUtf8(), {{QStringLiteral("MYSQL_PWD"), adminPassword_}});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }

    QStringList client(const QString& database) const
    {
        return QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP")} + testsupport::tlsClientOptions() +
               QStringList{QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(port_),
                           QStringLiteral("--user=instalador"), database};
    }

    // Logs in as the earlier program's manager; whether the main window opened.
    bool logsIn()
    {
        fixtures::entrar(QStringLiteral("GERENTE"), QStringLiteral("CLAVE1"));
        return Menu_Principal::get()->isVisible();
    }

    QString server_;
    QStringList serverOptions_;  // besides those of a company's server reached by TCP
    int port_ = 0;
    const QString adminPassword_ = randomPassword() + QStringLiteral("'\"#\\");
    QString programPassword_;
    bool ready_ = false;
};

TEST_F(InstallOldDatabase, TheReadmeStepsOpenTheOldDataInEveryScreen)
{
    prepare();
    ASSERT_TRUE(ready_);

    // A user of the earlier program logs in with his password as he always typed it; the
    // clear text is replaced by its hash there.
    fixtures::entrar(QStringLiteral("GERENTE"), QStringLiteral("clave1"));
    Menu_Principal* menu = Menu_Principal::get();
    ASSERT_TRUE(menu->isVisible()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(menu->Label6->Caption(), QStringLiteral("MARTA GOMEZ"));
    EXPECT_EQ(menu->Label7->Caption(), QStringLiteral("QUELMA"));
    const QString stored = sql(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'GERENTE'")).trimmed();
    EXPECT_TRUE(Passwords::isHash(stored)) << stored.toStdString();
    EXPECT_TRUE(Passwords::verify(QStringLiteral("CLAVE1"), stored));
    EXPECT_EQ(sql(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'CAJERO'")), QStringLiteral("CAJA22\n"));

    // The old boxes are the ones the cash screen offers, with the travel-allowance boxes of
    // the reference rows.
    {
        QStringList boxes;
        for (int i = 0; i < Ing_Egre_Caja::get()->Combo1->count(); ++i) boxes << Ing_Egre_Caja::get()->Combo1->itemText(i);
        EXPECT_EQ(boxes, (QStringList{"CAJA CENTRAL G$ QLM", "CAJA CHICA G$ QLM", "CAJA VIATICOS G$ QLM",
                                      "CAJA VIATICOS U$D QLM"}));
        Ing_Egre_Caja::get()->Unload();
    }

    openEveryScreenOfTheMenu(menu);
}

TEST_F(InstallOldDatabase, SharedNumberActionConfined)
{
    prepare();
    ASSERT_TRUE(ready_);
    fixtures::entrar(QStringLiteral("GERENTE"), QStringLiteral("CLAVE1"));
    ASSERT_TRUE(Menu_Principal::get()->isVisible()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();

    // ELIMINAR of the expense 500 of FERRETERIA CENTRAL: the other expense of that number,
    // of MADERAS DEL SUR, keeps its row whatever the answer (deleted alone, or refused).
    const QString documents = QStringLiteral(
        "SELECT Cod_Proveedor, Proveedor, Valor, Moneda, Confirmado_Pendiente FROM Movimientos "
        "WHERE Serie = 'G' AND Lanz = 500 ORDER BY Cod_Movimientos");
    const QString before = sql(documents);
    const QString other = QStringLiteral("11\tMADERAS DEL SUR\t250000.00\tG$\t0\n");
    ASSERT_TRUE(before.endsWith(other)) << before.toStdString();
    const QString cash = QStringLiteral("SELECT Lanz_Caja, Cod_Cuenta, Cuenta_Entrada FROM Movimientos WHERE Lanz_Caja = 900 "
                                        "ORDER BY Cod_Movimientos");
    const QString cashBefore = sql(cash);

    Lanz_Gasto* f = Lanz_Gasto::get();
    f->Show();
    f->Timer1->fireIfArmed();
    int line = -1;
    for (int r = 1; r < f->MSHFlexGrid1->Rows() && line < 0; ++r) {
        if (f->MSHFlexGrid1->TextMatrix(r, 0) != QLatin1String("500")) continue;
        for (int c = 0; c < f->MSHFlexGrid1->Cols(); ++c)
            if (f->MSHFlexGrid1->TextMatrix(r, c) == QLatin1String("FERRETERIA CENTRAL")) line = r;
    }
    ASSERT_GT(line, 0) << "the expense 500 of FERRETERIA CENTRAL is not listed on a line of its own";
    f->MSHFlexGrid1->clickCell(line, 1);
    testsupport::Boxes::answerAll(rt::vbYes);
    f->Command4->click();
    const QString said = testsupport::Boxes::texts().join(QStringLiteral(" | "));

    const QString after = sql(documents);
    EXPECT_TRUE(after.contains(other)) << "the other document of the number lost its row: " << after.toStdString()
                                       << "\nmessages: " << said.toStdString();
    if (after == before) {
        EXPECT_TRUE(said.contains(QStringLiteral("EL NUMERO 500 ESTA REPETIDO EN LA BASE DE DATOS"))) << said.toStdString();
    } else {
        EXPECT_EQ(after, other) << said.toStdString();
    }
    EXPECT_EQ(sql(cash), cashBefore);
}


// ------------------------------------------------- a dump of an older MySQL server on Windows

// The README's command that makes the dump on the earlier server.
QString readmeDumpCommand()
{
    for (const QString& block : codeBlocks(readmeSection(QStringLiteral("Taking the database from the earlier server")),
                                           QStringLiteral("sh")))
        if (block.trimmed().startsWith(QStringLiteral("mysqldump "))) return block.trimmed();
    return {};
}

// The dump an older MySQL server on Windows writes of the earlier program's database with
// the README's command: the tables of tests/app/old_database.sql as that server kept them
// (latin1 MyISAM tables, dates NOT NULL with a default of zeros, `hora_registro` a TIMESTAMP
// kept "on update", project numbers held as text, a ledger without its last column), with
// the rows of tests/app/old_mysql_rows.sql (zeros in the dates, codes with trailing spaces,
// accents and ñ in the Windows code page, clear-text passwords). That server kept
// Asunción's time: mysqldump writes a TIMESTAMP as the earlier program showed it with
// --skip-tz-utc, and otherwise in UTC, after its line SET TIME_ZONE='+00:00'.
QByteArray oldMySqlDump()
{
    QFile tablesFile(testsupport::sourceDir() + QStringLiteral("/tests/app/old_database.sql"));
    QFile rowsFile(testsupport::sourceDir() + QStringLiteral("/tests/app/old_mysql_rows.sql"));
    if (!tablesFile.open(QIODevice::ReadOnly) || !rowsFile.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromUtf8(tablesFile.readAll());
    const qsizetype from = all.indexOf(QStringLiteral("CREATE TABLE version"));
    const qsizetype to = all.indexOf(QStringLiteral("\n-- The rows.\n"));
    if (from < 0 || to < from) return {};
    QString tables = all.mid(from, to - from);
    tables.replace(QStringLiteral("hora_registro DATETIME NULL DEFAULT NULL"),
                   QStringLiteral("hora_registro timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP"))
        .replace(QRegularExpression(QStringLiteral("\\bDATE NULL DEFAULT NULL")),
                 QStringLiteral("date NOT NULL DEFAULT '0000-00-00'"))
        .replace(QRegularExpression(QStringLiteral("\\bDATETIME NULL DEFAULT NULL")),
                 QStringLiteral("datetime NOT NULL DEFAULT '0000-00-00 00:00:00'"))
        .replace(QStringLiteral("ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"), QStringLiteral("ENGINE=MyISAM DEFAULT CHARSET=latin1"))
        .replace(QStringLiteral("  Cod_Proyecto INT NULL DEFAULT NULL,"), QStringLiteral("  Cod_Proyecto VARCHAR(10) NULL DEFAULT NULL,"))
        .replace(QStringLiteral("  Internet_Venta_Servicio VARCHAR(60) NULL DEFAULT NULL,\n"), QString());
    // Windows-1252, as the server wrote it: one character a byte.
    QString rows = QString::fromLatin1(rowsFile.readAll());
    if (readmeDumpCommand().contains(QStringLiteral("--skip-tz-utc"))) {
        rows.remove(QRegularExpression(QStringLiteral("^.*TIME_ZONE.*\\n"), QRegularExpression::MultilineOption));
    } else {
        // The ledger's rows end with `hora_registro` and `Fecha_Generado`; the first is the
        // TIMESTAMP. A time of zeros stays zeros.
        const QTimeZone asuncion("America/Asuncion");
        const QRegularExpression times(QStringLiteral("'(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)'(,'[^']*'\\)[,;])"));
        QString out;
        qsizetype at = 0;
        for (auto it = times.globalMatch(rows); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QDateTime wall = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            out += rows.mid(at, m.capturedStart(0) - at);
            out += QLatin1Char('\'') +
                   (wall.isValid() ? QDateTime(wall.date(), wall.time(), asuncion).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   : m.captured(1)) +
                   QLatin1Char('\'') + m.captured(2);
            at = m.capturedEnd(0);
        }
        rows = out + rows.mid(at);
    }
    const qsizetype at = rows.indexOf(QStringLiteral("\n-- The rows.\n"));
    if (at < 0) return {};
    return rows.insert(at, tables).toLatin1();
}

class InstallOldMySqlDump : public InstallOldDatabase {
protected:
    // The company's new server keeps UTC; its stations keep -03:00.
    InstallOldMySqlDump() { serverOptions_ = {QStringLiteral("--default-time-zone=+00:00")}; }
    void SetUp() override
    {
        InstallOldDatabase::SetUp();
        const char* tz = std::getenv("TZ");
        hadZone_ = tz != nullptr;
        if (tz) zone_ = tz;
        setenv("TZ", "<-03>3", 1);
        tzset();
    }
    void TearDown() override
    {
        InstallOldDatabase::TearDown();
        if (hadZone_)
            setenv("TZ", zone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    void prepareDump()
    {
        startServer();
        if (HasFatalFailure()) return;
        loadDump();
        loadFile(QStringLiteral("db/schema.sql"), QStringLiteral("nueva"));
        makeAccount();
        if (HasFatalFailure()) return;
        useSettings();
    }

    // The old database anew, in place of what is there.
    void reloadDump()
    {
        const Salida r =
            run(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + server_ + QStringLiteral("/root.cnf")},
                QByteArrayLiteral("DROP DATABASE marvo; CREATE DATABASE marvo;\n"));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        loadDump();
    }

    // The dump as the README's command makes it, loaded as the README loads it.
    void loadDump()
    {
        const QByteArray dump = oldMySqlDump();
        ASSERT_TRUE(dump.contains("ENGINE=MyISAM DEFAULT CHARSET=latin1"));
        ASSERT_TRUE(dump.contains("hora_registro timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP"));
        ASSERT_TRUE(dump.contains("Fecha_Cobro date NOT NULL DEFAULT '0000-00-00'"));
        ASSERT_FALSE(dump.contains("Internet_Venta_Servicio"));
        const QString folder = dir_.path() + QStringLiteral("/dump");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/marvo-old.sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dump);
        file.close();
        QString load;
        for (const QString& block :
             codeBlocks(readmeSection(QStringLiteral("Taking the database from the earlier server")), QStringLiteral("sh")))
            if (block.trimmed().startsWith(QStringLiteral("mariadb ")) && block.contains(QStringLiteral("< marvo-old.sql")))
                load = block.trimmed();
        ASSERT_FALSE(load.isEmpty()) << "README has no command that loads marvo-old.sql";
        const Salida r = runAsWritten(load, folder);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    // The README's queries of the values the unique keys meet (its second SQL block).
    QString duplicateQueries()
    {
        const QStringList queries = codeBlocks(readmeSection(), QStringLiteral("sql"));
        EXPECT_EQ(queries.size(), 2);
        return queries.value(1);
    }

    static QString times() { return QStringLiteral("SELECT Cod_Movimientos, hora_registro FROM Movimientos ORDER BY 1"); }

    bool hadZone_ = false;
    std::string zone_;
};

TEST_F(InstallOldMySqlDump, TheMoveKeepsEveryRecordedTimeEveryFigureAndEveryLetter)
{
    prepareDump();
    ASSERT_FALSE(HasFatalFailure());

    // The README's step runs to its end, saying where it is, and a second time changes
    // nothing.
    Salida r = runReadmeStep();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const char* line : {"db/schema.sql: the tables the database lacks\n",
                             "db/adopt-existing.sql: table movimientos, 7 rows: engine, character set and dates\n",
                             "db/adopt-existing.sql: table Movimientos, 7 rows: columns, types and keys\n",
                             "db/adopt-existing.sql: table Proveedores, 2 rows: columns, types and keys\n",
                             "db/reference.sql: the rows every installation needs\n"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(line))) << line << "\n" << r.out.toStdString();
    const QString rowsAfter = sql(QStringLiteral("CHECKSUM TABLE Movimientos, Usuarios, Clientes, Proveedores, Cambio"));
    r = runReadmeStep();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(sql(QStringLiteral("CHECKSUM TABLE Movimientos, Usuarios, Clientes, Proveedores, Cambio")), rowsAfter);

    // Every row keeps its recorded time as the earlier program showed it, in summer (-03:00
    // there) and in winter (-04:00) alike, on a server that keeps UTC; a time of zeros is no
    // time.
    const QString wallClock = QStringLiteral("1\t2015-12-31 08:00:00\n2\t2016-03-01 17:45:00\n3\t2016-01-04 07:30:00\n"
                                             "4\t2016-06-10 09:15:00\n5\t2016-02-20 10:05:00\n6\t2016-07-15 11:20:00\n"
                                             "7\tNULL\n");
    EXPECT_EQ(sql(times()), wallClock);
    EXPECT_EQ(sql(QStringLiteral("SELECT @@global.time_zone")), QStringLiteral("+00:00\n"));
    // A date of zeros is now empty in every column, never the day of the move; the box code
    // typed "1 " is the box's own code.
    EXPECT_EQ(sql(QStringLiteral("SELECT Cod_Movimientos, Fecha, Venc, Fecha_Cobro, Cod_Cuenta, Fecha_Generado FROM Movimientos "
                                 "WHERE Cod_Movimientos IN (1, 5, 7) ORDER BY 1")),
              QStringLiteral("1\tNULL\tNULL\tNULL\t1\t2015-12-31 08:00:00\n5\t2016-02-20\tNULL\tNULL\t0\tNULL\n"
                             "7\t2016-02-25\tNULL\tNULL\t0\t2016-02-25 16:00:00\n"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Cod_Proveedores, Fecha_Registro FROM Proveedores WHERE Cod_Proveedores IN (10, 11) ORDER BY 1")),
              QStringLiteral("10\tNULL\n11\t2015-07-01 08:00:00\n"));
    // The columns the server fills still fill a new row with the time of its writing.
    EXPECT_EQ(sql(QStringLiteral("START TRANSACTION; "
                                 "INSERT INTO Movimientos (Serie) VALUES ('X'); "
                                 "INSERT INTO Proveedores (Proveedor) VALUES ('NUEVO'); "
                                 "SELECT hora_registro > '2020-01-01', Fecha_Generado > '2020-01-01' FROM Movimientos "
                                 "WHERE Serie = 'X'; "
                                 "SELECT Fecha_Registro > '2020-01-01' FROM Proveedores WHERE Proveedor = 'NUEVO'; "
                                 "ROLLBACK")),
              QStringLiteral("1\t1\n1\n"));

    // The tables are those of a new database: InnoDB, utf8mb4, no text column in another
    // character set; every accent and ñ as the old program wrote it.
    expectTheTablesOfANewDatabase();
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'marvo' "
                                 "AND CHARACTER_SET_NAME <> 'utf8mb4'")),
              QStringLiteral("0\n"));
    EXPECT_EQ(sql(QStringLiteral("SELECT Nombre, Direccion FROM Clientes; "
                                 "SELECT Proveedor, Ciudad, Obs FROM Proveedores WHERE Cod_Proveedores IN (10, 11) ORDER BY 1; "
                                 "SELECT Nombre FROM Funcionarios ORDER BY Cod_Funcionario; "
                                 "SELECT Obs FROM Movimientos WHERE Cod_Movimientos = 2")),
              QStringLiteral("ÑANDUTÍ S.A.\tAVDA. ESPAÑA\n"
                             "FERRETERÍA PEÑA\t\tPAGO – CONTADO\nMADERAS DEL SUR\tENCARNACIÓN\t\n"
                             "MARTA PEÑA\nPEDRO RAMÍREZ\n"
                             "PAGO – PEÑA\n"));

    // The program on the moved database, at a station that keeps -03:00: the recorded
    // times as its screens show them (the cash screen's "dd-mm-yyyy hh:mm").
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), -3 * 3600);
    ASSERT_TRUE(logsIn()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    {
        QStringList shown;
        QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(),
                                   QStringLiteral("SELECT hora_registro FROM Movimientos WHERE Cod_Movimientos IN (1, 4, 6) "
                                                  "ORDER BY Cod_Movimientos"));
        while (q.next()) shown << rt::Format(rt::db::wallClock(q.value(0)), QStringLiteral("dd-mm-yyyy hh:mm"));
        EXPECT_EQ(shown, (QStringList{"31-12-2015 08:00", "10-06-2016 09:15", "15-07-2016 11:20"}));
    }

    // A customer with a Guaraní letter is stored, and found by a search that holds it.
    {
        const QString nombre = QStringLiteral("KARAI ỸVY");
        rt::db::exec(Comandos_Consultas::BD_S(), QStringLiteral("INSERT INTO Clientes (Nombre, Sucursal) VALUES (?, ?)"),
                     {nombre, QStringLiteral("QUELMA")});
        QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(),
                                   QStringLiteral("SELECT Nombre FROM Clientes WHERE Nombre LIKE ? ORDER BY Cod_Cliente"),
                                   {QStringLiteral("%ỸVY%")});
        QStringList found;
        while (q.next()) found << q.value(0).toString();
        EXPECT_EQ(found, QStringList{nombre});
    }

    // The figures the earlier program showed on these rows. The central box: an opening
    // balance of 1.000.000 whose collection date was zeros (before every day on the old
    // server) and a payment of 50.000 on 01/03/2016.
    struct BoxCase {
        const char* what;
        QDate desde, hasta;  // invalid: the day view (today)
        const char *anterior, *entradas, *salidas, *actual;
    };
    const BoxCase boxCases[] = {
        {"day view", {}, {}, "950.000", "0", "0", "950.000"},
        {"period of the payment", QDate(2016, 3, 1), QDate(2016, 3, 1), "1.000.000", "0", "50.000", "950.000"},
        {"period before the payment", QDate(2016, 1, 1), QDate(2016, 2, 29), "1.000.000", "0", "0", "1.000.000"},
    };
    for (const BoxCase& c : boxCases) {
        SCOPED_TRACE(c.what);
        Ing_Egre_Caja* f = Ing_Egre_Caja::get();
        f->Show();
        const int i = f->Combo1->findText(QStringLiteral("CAJA CENTRAL G$ QLM"));
        ASSERT_GE(i, 0);
        f->Combo1->setCurrentIndex(i);
        emit f->Combo1->activated(i);
        if (c.desde.isValid()) {
            f->Command10->press();
            f->MaskEdBox9->setText(rt::FormatDate(c.desde));
            f->Maskedbox1->setText(rt::FormatDate(c.hasta));
            f->Command12->press();
        }
        EXPECT_EQ(f->Label14->Caption(), QString::fromUtf8(c.anterior));
        EXPECT_EQ(f->Label15->Caption(), QString::fromUtf8(c.entradas));
        EXPECT_EQ(f->Label3->Caption(), QString::fromUtf8(c.salidas));
        EXPECT_EQ(f->Label17->Caption(), QString::fromUtf8(c.actual));
        f->Unload();
    }
    // The box balance the payment screens count is the same.
    EXPECT_EQ(ledger::boxBalance(Comandos_Consultas::MYCONEX(), QStringLiteral("1")), rt::Decimal(950000));

    // What each supplier and the customer owe: the totals as before. A document whose due
    // date was zeros has no due date now and counts among those not yet due.
    struct DebtCase {
        const char* what;
        cash::Deudas* screen;
        const char* code;
        const char *total, *vencido, *aVencer;
    };
    const DebtCase debtCases[] = {
        {"supplier without a due date", Pagar_Cuentas::get(), "10", "100.001", "0", "100.001"},
        {"supplier due on 15/03/2016", Pagar_Cuentas::get(), "11", "250.000", "250.000", "0"},
        {"customer without a due date", Cobrar_Cuentas::get(), "21", "300.000", "0", "300.000"},
    };
    for (const DebtCase& c : debtCases) {
        SCOPED_TRACE(c.what);
        cash::Deudas* s = c.screen;
        s->Show();
        s->Text1->setText(QString::fromLatin1(c.code));
        rt::arm(s->Timer3);
        s->Timer3->fireIfArmed();
        EXPECT_EQ(s->Label26->Caption(), QString::fromUtf8(c.total));
        EXPECT_EQ(s->Label25->Caption(), QString::fromUtf8(c.vencido));
        EXPECT_EQ(s->Label24->Caption(), QString::fromUtf8(c.aVencer));
        s->Unload();
    }
    EXPECT_EQ(testsupport::Boxes::seen().size(), 0) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
}

// The login's refusal of a database whose move or installation did not finish.
const QString kMoveNotFinished = QStringLiteral(
    "LA BASE DE DATOS NO TERMINO DE RECIBIR LAS TABLAS DE ESTE SISTEMA: EJECUTE scripts/marvo-db move, O CARGUE "
    "db/schema.sql, DESPUES db/adopt-existing.sql Y DESPUES db/reference.sql. NO ES POSIBLE INICIAR LA SESION");

TEST_F(InstallOldMySqlDump, TheProgramRefusesADatabaseWhoseMoveDidNotFinish)
{
    // Moves that stopped half-way, of the earlier program's database and of one already
    // moved (a later version's move), and a new installation that stopped before its
    // reference rows: each file after the one that stopped is left out, every login is
    // refused with the message, and the README's step run again opens the login.
    enum Base { Dump, Moved, Empty };
    struct Case {
        const char* what;
        Base base;
        const char* before;      // what breaks the move, before the files
        QStringList files;       // the files loaded; none: the README's step, which fails
        const char* mend;        // what mends the rows before the step runs again
    };
    const Case cases[] = {
        {"stopped after db/schema.sql", Dump, "", {"db/schema.sql"}, ""},
        {"stopped by names held twice", Dump,
         "SET SESSION sql_mode = ''; INSERT INTO Usuarios (Cod_Usuario, Usuario, Password) VALUES (3, NULL, 'x'), (4, '', 'y')",
         {}, "DELETE FROM Usuarios WHERE Cod_Usuario IN (3, 4)"},
        {"stopped before db/reference.sql", Dump, "", {"db/schema.sql", "db/adopt-existing.sql"}, ""},
        {"a later move stopped after db/schema.sql", Moved, "", {"db/schema.sql"}, ""},
        {"a later move stopped in db/adopt-existing.sql", Moved,
         "DROP TABLE menu; CREATE VIEW menu AS SELECT 1 AS Cod_Permiso", {}, "DROP VIEW menu"},
        {"a new installation stopped before db/reference.sql", Empty, "", {"db/schema.sql"},
         ""},
    };
    prepareDump();
    ASSERT_FALSE(HasFatalFailure());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgram();
        if (c.base == Empty) {
            sql(QStringLiteral("DROP DATABASE marvo; CREATE DATABASE marvo"));
        } else {
            reloadDump();
            ASSERT_FALSE(HasFatalFailure());
            if (c.base == Moved) {
                const Salida r = runReadmeStep();
                ASSERT_EQ(r.code, 0) << r.err.toStdString();
                ASSERT_TRUE(logsIn()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
                testsupport::resetProgram();
            }
        }
        if (*c.before) sql(QString::fromUtf8(c.before));
        if (c.files.isEmpty()) {
            const Salida r = runReadmeStep();
            EXPECT_NE(r.code, 0);
        } else {
            for (const QString& file : c.files) loadFile(file);
        }
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM estructura WHERE Nivel >= 1")), QStringLiteral("0\n"));

        testsupport::Boxes::expect(Login::mensajeEstructura());
        EXPECT_FALSE(logsIn());
        EXPECT_EQ(testsupport::Boxes::texts(), QStringList{kMoveNotFinished});
        testsupport::resetProgram();

        // The rows mended, the README's step run again: the login opens.
        if (*c.mend) sql(QString::fromUtf8(c.mend));
        const Salida r = runReadmeStep();
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        if (c.base == Empty)
            sql(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password) VALUES ('GERENTE', 'TODOS', 'CLAVE1')"));
        EXPECT_TRUE(logsIn()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(InstallOldMySqlDump, NoPasswordStaysInClearTextAfterAMoveNorInACopyOfIt)
{
    // The earlier program's users kept their passwords in clear text: GERENTE's "Clave1",
    // CAJERO's "CAJA22", who never logged in since, and a disabled user's, who never will.
    // Each way of moving the database README gives hashes them all before it ends; each
    // user logs in with his password as he always typed it.
    struct Way {
        const char* what;
        bool readmeStep;  // README's four commands; otherwise `marvo-db move --host`
    };
    const Way ways[] = {{"README's step 4, the client and `marvo-db passwords`", true},
                        {"marvo-db move --host", false}};
    prepareDump();
    ASSERT_FALSE(HasFatalFailure());
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        testsupport::resetProgram();
        reloadDump();
        ASSERT_FALSE(HasFatalFailure());
        sql(QStringLiteral("SET SESSION sql_mode = ''; INSERT INTO Usuarios (Cod_Usuario, Usuario, Sucursal, Password, Estado) "
                           "VALUES (3, 'BAJA', 'QUELMA', 'Baja.33 ', '1')"));
        const QString clear = QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Password NOT LIKE '$argon2%' "
                                             "AND TRIM(Password) <> ''");
        ASSERT_EQ(sql(clear), QStringLiteral("3\n"));
        Salida r;
        if (w.readmeStep) {
            r = runReadmeStep();
        } else {
            r = run(testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                    {QStringLiteral("move"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                     QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador")},
                    (adminPassword_ + QLatin1Char('\n')).toUtf8());
        }
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Usuarios: 3 clear-text passwords replaced by their hash"))) << r.out.toStdString();
        EXPECT_EQ(sql(clear), QStringLiteral("0\n"));
        const QString hashes = sql(QStringLiteral("SELECT Password FROM Usuarios ORDER BY Cod_Usuario"));
        for (const QString& h : hashes.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) EXPECT_TRUE(Passwords::isHash(h)) << h.toStdString();
        EXPECT_TRUE(Passwords::verify(QStringLiteral("baja.33"), hashes.split(QLatin1Char('\n')).value(2)));

        // The users log in with their old passwords, whatever their capitals and trailing spaces.
        for (const auto& [user, password] : {std::pair{"CAJERO", "caja22"}, std::pair{"GERENTE", "CLAVE1  "}}) {
            testsupport::resetProgram();
            fixtures::entrar(QString::fromLatin1(user), QString::fromLatin1(password));
            EXPECT_TRUE(Menu_Principal::get()->isVisible())
                << user << ": " << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
        }
        testsupport::resetProgram();

        // A copy made now holds none of them.
        const QString copy = dir_.path() + QStringLiteral("/marvo-copia.sql");
        r = run(testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                {QStringLiteral("copy"), copy, QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                 QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador")},
                (adminPassword_ + QLatin1Char('\n')).toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.contains("'GERENTE'"));
        for (const char* password : {"Clave1", "CAJA22", "Baja.33"}) EXPECT_FALSE(bytes.contains(password)) << password;
        EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        // Restored on the company's server over a user deleted since: he is back and logs in.
        sql(QStringLiteral("DELETE FROM Usuarios WHERE Usuario = 'CAJERO'"));
        r = run(testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                {QStringLiteral("restore"), copy, QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                 QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador")},
                (adminPassword_ + QLatin1Char('\n')).toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("marvo-db restore: the database marvo was restored from ") + copy))
            << r.out.toStdString();
        EXPECT_EQ(sql(QStringLiteral("SHOW TABLES LIKE 'restauracion'")), QString());
        testsupport::resetProgram();
        fixtures::entrar(QStringLiteral("CAJERO"), QStringLiteral("CAJA22"));
        EXPECT_TRUE(Menu_Principal::get()->isVisible()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
        testsupport::resetProgram();
    }
}

TEST_F(InstallOldMySqlDump, TheDuplicateQueriesListWhatTheUniqueKeysMeet)
{
    prepareDump();
    ASSERT_FALSE(HasFatalFailure());
    // Rows the old server held apart and the unique keys meet as one: a NULL and an empty
    // login name, a name with a trailing space and in small letters, a NULL and a 0 project
    // number, "12", "012" and "12 " held as text, two branch names that differ in an accent.
    sql(QStringLiteral("SET SESSION sql_mode = ''; "
                       "INSERT INTO Usuarios (Cod_Usuario, Usuario, Password) VALUES "
                       "(3, NULL, 'x'), (4, '', 'y'), (5, 'cajero ', 'z'), (6, 'OTRO', 'w'); "
                       "INSERT INTO proyectos (Cod_Mov, Cod_Proyecto) VALUES (2, NULL), (3, '0'), (4, '12'), (5, '012'), "
                       "(6, '12 '), (7, '13'); "
                       "INSERT INTO Sucursal (Sucursal) VALUES ('SAN GÜILLERMO'), ('SAN GUILLERMO')"));
    EXPECT_EQ(sql(duplicateQueries()), QStringLiteral("\t3=NULL 4=''\n"
                                                      "CAJERO\t2='CAJERO' 5='cajero '\n"
                                                      "0\t2=NULL 3='0'\n"
                                                      "12\t4='12' 5='012' 6='12 '\n"
                                                      "SAN GÜILLERMO\t'SAN GUILLERMO' 'SAN GÜILLERMO'\n"));
    // ... and these are what stop the move.
    const Salida r = runReadmeStep();
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Duplicate entry"))) << r.err.toStdString();
}

// The files that moved a database before the record of a finished move existed: those of
// a2ed856 when the checkout's history holds them; in a checkout without that history, this
// version's files followed by the removal of the record, which leaves the same kind of
// database (the program's tables, no `estructura`).
QList<QByteArray> filesBeforeTheRecord()
{
    QList<QByteArray> files;
    for (const char* file : {"db/schema.sql", "db/adopt-existing.sql", "db/reference.sql"}) {
        const Salida r = run(QStringLiteral("git"), {QStringLiteral("-C"), testsupport::sourceDir(), QStringLiteral("show"),
                                                     QStringLiteral("a2ed856:") + QString::fromLatin1(file)});
        if (r.code == 0 && !r.out.isEmpty() && !r.out.contains(QStringLiteral("estructura"))) {
            files << r.out.toUtf8();
            continue;
        }
        std::cerr << "no a2ed856:" << file << " in the checkout's history: this version's files, less the record\n";
        files.clear();
        for (const char* now : {"db/schema.sql", "db/adopt-existing.sql", "db/reference.sql"}) {
            QFile f(testsupport::sourceDir() + QLatin1Char('/') + QString::fromLatin1(now));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << now;
            files << f.readAll();
        }
        files << QByteArrayLiteral("DROP TABLE estructura;\n");
        break;
    }
    return files;
}

TEST_F(InstallOldDatabase, TheLoginsAdviceFinishesADatabaseMovedBeforeTheRecordOfAFinishedMove)
{
    // The earlier program's database moved with the files of a2ed856, which kept no record
    // of a finished move: the login refuses it, and what its message says, done word for
    // word (the command it names, or the files it names in the order it names them), opens
    // the login.
    struct Case {
        const char* what;
        bool command;
    };
    const Case cases[] = {{"the command it names", true}, {"the files it names, in its order", false}};
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    makeAccount();
    ASSERT_FALSE(HasFatalFailure());
    useSettings();
    const QList<QByteArray> before = filesBeforeTheRecord();
    for (const QByteArray& file : before) ASSERT_FALSE(file.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgram();
        sql(QStringLiteral("DROP DATABASE marvo; CREATE DATABASE marvo"));
        loadFile(QStringLiteral("tests/app/old_database.sql"));
        for (const QByteArray& file : before) {
            const Salida r = run(QStringLiteral("mariadb"), client(QStringLiteral("marvo")), file,
                                 {{QStringLiteral("MYSQL_PWD"), adminPassword_}});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
        ASSERT_EQ(sql(QStringLiteral("SHOW TABLES LIKE 'estructura'")), QString());

        testsupport::Boxes::expect(Login::mensajeEstructura());
        EXPECT_FALSE(logsIn());
        const QStringList said = testsupport::Boxes::texts();
        ASSERT_EQ(said, QStringList{kMoveNotFinished});
        testsupport::resetProgram();

        if (c.command) {
            // The command, on this server by host and port, as README gives it.
            ASSERT_TRUE(said[0].contains(QStringLiteral(" scripts/marvo-db move,")));
            const Salida r = run(testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                                 {QStringLiteral("move"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("--port"), QString::number(port_), QStringLiteral("--admin"),
                                  QStringLiteral("instalador")},
                                 (adminPassword_ + QLatin1Char('\n')).toUtf8());
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        } else {
            QStringList files;
            const QRegularExpression named(QStringLiteral("\\b(db/[a-z-]+\\.sql)\\b"));
            for (auto it = named.globalMatch(said[0]); it.hasNext();) files << it.next().captured(1);
            ASSERT_FALSE(files.isEmpty());
            for (const QString& file : files) loadFile(file);
        }
        EXPECT_TRUE(logsIn()) << testsupport::Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    }
}

}  // namespace

// The earlier server's dump as built above, for the test that moves it onto a cluster.
QByteArray oldMySqlDumpOfTheEarlierServer()
{
    return oldMySqlDump();
}
