// A company installs the system on its own server, as the README says: a server reached by
// host and port, the database made from db/schema.sql and db/reference.sql alone, the
// program's account made by `marvo-db account --host`, the settings file, and the first
// administrator made by `marvo --create-admin`. The administrator then logs in and opens
// every screen of the menu without a message box.
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "cash/Ing_Egre_Caja.h"
#include "runtime/Db.h"
#include "runtime/Form.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A free TCP port on loopback.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

struct Salida {
    int code = -1;
    QString out;
    QString err;
};

// Runs a program to its end; `env` is added to this process's environment.
Salida run(const QString& program, const QStringList& args, const QByteArray& input = {},
        const std::map<QString, QString>& env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // A server started here stops by itself if this test program ends without stopping it.
    e.insert(QStringLiteral("MARVO_DB_OWNER"), QString::number(QCoreApplication::applicationPid()));
    for (const auto& [k, v] : env) e.insert(k, v);
    p.setProcessEnvironment(e);
    p.start(program, args);
    if (!p.waitForStarted(30000)) return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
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
    Salida r = run(script_, {QStringLiteral("start"), server, QStringLiteral("--skip-networking=0"),
                          QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=%1").arg(port)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString adminPassword = randomPassword() + QStringLiteral("'\"#\\");
    r = run(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + server + QStringLiteral("/root.cnf")},
            (QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY %1;\n"
                            "GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION;\n")
                 .arg(sqlText(adminPassword)))
                .toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The database and the program's account, its password read from standard input after
    // the administrator's.
    const QString programPassword = randomPassword() + QStringLiteral("'x\\");
    r = run(script_,
            {QStringLiteral("account"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
             QString::number(port), QStringLiteral("--admin"), QStringLiteral("instalador"), QStringLiteral("--from"),
             QStringLiteral("127.0.0.1"), QStringLiteral("-")},
            (adminPassword + QLatin1Char('\n') + programPassword + QLatin1Char('\n')).toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The schema, the reference rows and the company's own rows that no screen writes, as
    // the commented example gives them (loaded twice: the second time changes nothing).
    for (const char* file : {"schema", "reference", "company-example", "company-example"}) {
        QFile f(testsupport::sourceDir() + QStringLiteral("/db/%1.sql").arg(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        r = run(QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("--host=127.0.0.1"),
                 QStringLiteral("--port=%1").arg(port), QStringLiteral("--user=instalador"), QStringLiteral("marvo")},
                f.readAll(), {{QStringLiteral("MYSQL_PWD"), adminPassword}});
        ASSERT_EQ(r.code, 0) << file << ": " << r.err.toStdString();
    }

    // The settings file names the server by host and port.
    rt::DbSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = port;
    s.user = QStringLiteral("marvo");
    s.password = programPassword;
    const QString settings = dir_.path() + QStringLiteral("/marvo.ini");
    ASSERT_TRUE(rt::Settings::write(settings, s, QString()));

    // The first administrator.
    r = run(program, {QStringLiteral("--settings"), settings, QStringLiteral("--create-admin"), QStringLiteral("ADMIN")},
            {}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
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
         "marvo-db: unknown command (not shown)\nusage: marvo-db start|stop|running|socket|account DIR [...]\n"},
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

}  // namespace
