// A company's server installed as the README says, where each person logs into the server as
// himself: the tables, the program's two roles (`marvo-db roles`), a settings file that names
// no account and no password, and the first administrator made by `marvo --create-admin`
// as the server's administrator. What a clerk's own account can do outside the program, in
// a plain client, is what the server lets its role do; the users screen makes, locks, drops
// and re-passwords the person's account; a move gives every user of the database his own
// account, locked until the users screen gives it a password.
#include "support/Processes.h"
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "cash/Ing_Egre_Caja.h"
#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/Settings.h"
#include "session/Aut_Menu.h"
#include "session/Comandos_Consultas.h"
#include "session/Crear_Usuario.h"
#include "session/Login.h"
#include "session/Passwords.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <map>

namespace {

using testsupport::Boxes;
using Salida = testsupport::ProcessOut;

// The scripts use the program built beside the tests.
Salida run(const QString& program, const QStringList& args, const QByteArray& input = {},
           std::map<QString, QString> env = {})
{
    env.emplace(QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1"));
    return testsupport::runWith(program, args, input, env);
}

class CompanyAccounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        ASSERT_TRUE(dir_.isValid());
        server_ = dir_.path() + QStringLiteral("/server");
        audit_ = dir_.path() + QStringLiteral("/audit.log");
        port_ = testsupport::freePort();
        ASSERT_GT(port_, 0);
        // The company's server, reached by TCP, recording every write with its account
        // (MariaDB's audit plugin, as README's installation sets it).
        Salida r = run(script_, QStringList{QStringLiteral("start"), server_, QStringLiteral("--skip-networking=0"),
                                 QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=%1").arg(port_),
                                 QStringLiteral("--plugin-load-add=server_audit"), QStringLiteral("--server-audit-logging=ON"),
                                 QStringLiteral("--server-audit-events=QUERY_DML"),
                                 QStringLiteral("--server-audit-file-path=") + audit_} +
                                    testsupport::tlsServerOptions());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = run(QStringLiteral("mariadb"), {QStringLiteral("--defaults-file=") + server_ + QStringLiteral("/root.cnf")},
                QStringLiteral("CREATE USER 'instalador'@'127.0.0.1' IDENTIFIED BY '%1';\n"
                               "GRANT ALL PRIVILEGES ON *.* TO 'instalador'@'127.0.0.1' WITH GRANT OPTION;\n"
                               "CREATE DATABASE marvo CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;\n")
                    .arg(adminPassword_)
                    .toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        for (const char* file : {"schema", "reference", "company-example"}) {
            QFile f(testsupport::sourceDir() + QStringLiteral("/db/%1.sql").arg(QLatin1String(file)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            r = admin(f.readAll());
            ASSERT_EQ(r.code, 0) << file << ": " << r.err.toStdString();
        }
        antesDeLosRoles();
        ASSERT_FALSE(HasFatalFailure());
        r = run(script_,
                {QStringLiteral("roles"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                 QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador"), QStringLiteral("--from"),
                 QStringLiteral("127.0.0.1"), QStringLiteral("--ca"), testsupport::tls().ca},
                (adminPassword_ + QLatin1Char('\n')).toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        rolesSaid_ = r.out;

        // The station's settings name the server, and no account and no password.
        rt::DbSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = port_;
        s.ca = testsupport::tls().ca;
        s.user = QString();
        s.password = QString();
        settings_ = dir_.path() + QStringLiteral("/marvo.ini");
        ASSERT_TRUE(rt::Settings::write(settings_, s, QString()));

        // The first administrator, made by the server's administrator.
        const QString program = qEnvironmentVariable("MARVO_BUILD_DIR") + QStringLiteral("/marvo");
        r = run(program,
                {QStringLiteral("--settings"), settings_, QStringLiteral("--create-admin"), QStringLiteral("ADMIN"),
                 QStringLiteral("--admin"), QStringLiteral("instalador")},
                (adminPassword_ + QLatin1Char('\n')).toUtf8(), {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QRegularExpressionMatch m = QRegularExpression(
                                              QStringLiteral("\\AUsuario ADMIN, clave: ([A-Z0-9]{12})\\nClave especial "
                                                             "\\(ADMINISTRADOR > USUARIOS\\): ([0-9]{8}[A-Z0-9]{12})\\n"))
                                              .match(r.out);
        ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
        adminClave_ = m.captured(1);
        especial_ = m.captured(2);
        rt::Settings::setFile(settings_);
    }
    void TearDown() override
    {
        testsupport::resetProgram();
        for (const QString& n : abiertas_) QSqlDatabase::removeDatabase(n);
        fixtures::restoreSettings();
        run(script_, {QStringLiteral("stop"), server_});
    }
    // What a test puts in the database before the roles are made (the rows of a database
    // the company brings).
    virtual void antesDeLosRoles() {}

    // Statements run as the server's administrator on database marvo.
    Salida admin(const QByteArray& sql)
    {
        return run(QStringLiteral("mariadb"),
                   QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP")} + testsupport::tlsClientOptions() +
                       QStringList{QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(port_),
                                   QStringLiteral("--user=instalador"), QStringLiteral("--default-character-set=utf8mb4"),
                                   QStringLiteral("--batch"),
                                   QStringLiteral("--skip-column-names"), QStringLiteral("marvo")},
                   sql, {{QStringLiteral("MYSQL_PWD"), adminPassword_}});
    }
    QString adminValor(const QString& sql)
    {
        const Salida r = admin(sql.toUtf8());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out.trimmed();
    }
    // A user row and his account with the password given, as the users screen leaves them.
    qint64 persona(const QString& nombre, const QString& alcance, const QString& clave)
    {
        const Salida r = admin(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES ('%1', '%2', '', '0');\n"
                                              "CALL cuenta_usuario(NULL, LAST_INSERT_ID(), '%3');\n"
                                              "SELECT Cod_Usuario FROM Usuarios WHERE Usuario = '%1';\n")
                                   .arg(nombre, alcance, Comandos_Consultas::claveDeCuenta(clave))
                                   .toUtf8());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out.trimmed().toLongLong();
    }
    // A plain client's connection as a person's own account (what a clerk's station holds:
    // the server's name and port, and his own name and password).
    QSqlDatabase cliente(const QString& usuario, const QString& clave, bool* abierta = nullptr)
    {
        const QString nombre = QStringLiteral("cliente_%1").arg(abiertas_.size());
        abiertas_ << nombre;
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
        c.setHostName(QStringLiteral("127.0.0.1"));
        c.setPort(port_);
        c.setConnectOptions(QStringLiteral("SSL_CA=") + testsupport::tls().ca);
        c.setDatabaseName(QStringLiteral("marvo"));
        c.setUserName(usuario);
        c.setPassword(clave);
        const bool ok = c.open();
        if (abierta)
            *abierta = ok;
        else
            EXPECT_TRUE(ok) << usuario.toStdString() << ": " << c.lastError().text().toStdString();
        return c;
    }
    static bool vive(QSqlDatabase c)
    {
        QSqlQuery q(c);
        return q.exec(QStringLiteral("SELECT 1"));
    }
    // The login screen's answer to a name and password: "" when the main window opened,
    // else the box it showed.
    QString entra(const QString& usuario, const QString& clave)
    {
        testsupport::resetProgram();
        Boxes::reset();
        Boxes::answerAll(rt::vbOK);
        fixtures::entrar(usuario, clave);
        const QStringList dijo = Boxes::texts();
        Boxes::reset();
        if (Menu_Principal::get()->isVisible()) return dijo.isEmpty() ? QString() : dijo.join(QStringLiteral(" | "));
        return dijo.isEmpty() ? QStringLiteral("(nothing told, no main window)") : dijo.join(QStringLiteral(" | "));
    }
    // A statement on a connection: "" when it ran, else the server's message.
    static QString corre(QSqlDatabase c, const QString& sql)
    {
        QSqlQuery q(c);
        return q.exec(sql) ? QString() : q.lastError().databaseText();
    }
    // A ledger row's history read from the record of writes with README's own query, on
    // connection `c`: one line a write, "account action value box -> value box Usuario"
    // (empty when the query is refused).
    static QStringList historia(QSqlDatabase c, qint64 clave)
    {
        QFile f(testsupport::sourceDir() + QStringLiteral("/README.md"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QRegularExpression bloque(QStringLiteral("```sql\\n(SELECT [^`]*FROM registro_escrituras[^`]*)```"));
        const QString consultas = bloque.match(QString::fromUtf8(f.readAll())).captured(1);
        const QString primera = consultas.section(QLatin1Char(';'), 0, 0);
        EXPECT_TRUE(primera.contains(QLatin1String("clave = 1234"))) << consultas.toStdString();
        QString sql = primera;
        sql.replace(QLatin1String("clave = 1234"), QStringLiteral("clave = ?"));
        QSqlQuery q(c);
        QStringList out;
        if (!q.prepare(sql)) return out;
        q.addBindValue(clave);
        if (!q.exec()) return out;
        const auto v = [&q](const char* nombre) {
            const QVariant x = q.value(QString::fromLatin1(nombre));
            return x.isNull() ? QStringLiteral("NULL") : x.toString();
        };
        while (q.next()) {
            const QString antes = q.value(QStringLiteral("antes")).isNull()
                                      ? QString()
                                      : v("valor_antes") + QLatin1Char(' ') + v("caja_antes") + QLatin1Char(' ');
            out << v("cuenta") + QLatin1Char(' ') + v("accion") + QLatin1Char(' ') + antes + QStringLiteral("-> ") +
                       v("valor_despues") + QLatin1Char(' ') + v("caja_despues") + QLatin1Char(' ') + v("usuario");
        }
        return out;
    }
    QString cuentaBloqueada(const QString& usuario)
    {
        return adminValor(QStringLiteral("SELECT CONCAT(JSON_VALUE(Priv, '$.account_locked'), '/', "
                                         "COALESCE(JSON_VALUE(Priv, '$.default_role'), '')) FROM mysql.global_priv "
                                         "WHERE User = '%1'")
                              .arg(usuario));
    }

    // The program's accounts on the server (those holding one of its roles), by name as the
    // server orders them: "NAME=locked/role" each.
    QString cuentas()
    {
        return adminValor(QStringLiteral(
            "SELECT COALESCE(GROUP_CONCAT(CONCAT(m.User, '=', JSON_VALUE(g.Priv, '$.account_locked'), '/', m.Role) "
            "ORDER BY m.User SEPARATOR ' '), '') FROM mysql.roles_mapping m JOIN mysql.global_priv g "
            "ON g.User = m.User AND g.Host = m.Host WHERE m.Admin_option = 'N' AND m.Role IN ('marvo_estacion', 'marvo_todos')"));
    }
    // The program's accounts that a plain client opens with an empty password.
    QStringList sinClave()
    {
        QStringList out;
        const QString nombres = adminValor(QStringLiteral(
            "SELECT COALESCE(GROUP_CONCAT(DISTINCT User ORDER BY User SEPARATOR '|'), '') FROM mysql.roles_mapping "
            "WHERE Admin_option = 'N' AND Role IN ('marvo_estacion', 'marvo_todos')"));
        for (const QString& n : nombres.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            bool abierta = false;
            cliente(n, QString(), &abierta);
            if (abierta) out << n;
        }
        return out;
    }
    bool abre(const QString& usuario, const QString& clave)
    {
        bool abierta = false;
        cliente(usuario, clave, &abierta);
        return abierta;
    }
    // ADMIN, logged in, picks user `cod` on ADMINISTRADOR > USUARIOS and saves him with the
    // name, state and scope given (empty: as loaded) and the new password typed, or deletes
    // him (logged in afresh, unless `entrar` is false); the boxes shown after the question.
    QStringList guarda(qint64 cod, const QString& nombre, const QString& estado, const QString& alcance,
                       const QString& clave, bool eliminar = false, bool entrar = true)
    {
        if (entrar) {
            EXPECT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
        }
        Crear_Usuario* g = Crear_Usuario::get();
        g->Show();
        EXPECT_TRUE(g->Timer1->fireIfArmed());
        int fila = -1;
        for (int r = 1; r < g->MSHFlexGrid1->Rows(); ++r)
            if (g->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(cod)) fila = r;
        EXPECT_GT(fila, 0) << cod;
        if (fila < 0) return {QStringLiteral("(no such user)")};
        g->MSHFlexGrid1->clickCell(fila, 1);
        EXPECT_TRUE(g->Timer2->fireIfArmed());
        Boxes::reset();
        if (eliminar) {
            Boxes::expect(QStringLiteral("Esta seguro que desea ELIMINAR "), rt::vbYes);
            Boxes::answerAll(rt::vbOK);
            g->Command2->click();
        } else {
            g->Command6->click();
            if (!nombre.isEmpty()) g->Text6->setText(nombre);
            if (!estado.isEmpty()) g->Combo3->setText(estado);
            if (!alcance.isEmpty()) g->Combo1->setText(alcance);
            if (!clave.isEmpty()) QTest::keyClicks(g->Text7, clave);
            Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
            Boxes::answerAll(rt::vbOK);
            g->Command1->click();
        }
        QStringList dijo = Boxes::texts();
        if (!dijo.isEmpty()) dijo.removeFirst();
        Boxes::reset();
        return dijo;
    }

    QTemporaryDir dir_;
    QString server_, audit_, settings_, adminClave_, especial_, rolesSaid_;
    int port_ = 0;
    QStringList abiertas_;
    const QString script_ = testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db");
    const QString adminPassword_ = QString::number(QRandomGenerator::system()->generate64(), 36);
};

TEST_F(CompanyAccounts, WhatTheProgramDoesNotLetAPersonDoTheServerRefusesHisOwnAccount)
{
    // The settings file of the station holds no password.
    {
        QFile f(settings_);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(?m)^password=$")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(?m)^user=$")))) << text.toStdString();
    }
    const qint64 cajero = persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("CAJA1"));
    persona(QStringLiteral("JEFE"), QStringLiteral("TODOS"), QStringLiteral("JEFE1"));
    ASSERT_GT(cajero, 0);
    // ADMIN logged in at his station (his sessions are there to be ended); a message to him.
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    const QString sesionAdmin =
        adminValor(QStringLiteral("SELECT MIN(ID) FROM information_schema.PROCESSLIST WHERE USER = 'ADMIN'"));
    ASSERT_FALSE(sesionAdmin.isEmpty());
    const QString admin0 = adminValor(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'ADMIN'"));

    struct Caso {
        const char* quien;
        const char* que;
        QString sql;
    };
    const std::vector<Caso> rechazados = {
        {"CAJERO", "reads the password digests", QStringLiteral("SELECT Password FROM Usuarios")},
        {"CAJERO", "reads every column of the users", QStringLiteral("SELECT * FROM Usuarios")},
        {"CAJERO", "gives himself the scope TODOS", QStringLiteral("UPDATE Usuarios SET Sucursal = 'TODOS' WHERE Usuario = 'CAJERO'")},
        {"CAJERO", "gives himself permission 18",
         QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (%1, 18)").arg(cajero)},
        {"CAJERO", "gives himself a cash box",
         QStringLiteral("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES ('1', %1, 'X', 'X')")
             .arg(cajero)},
        {"CAJERO", "gives himself a deposit",
         QStringLiteral("INSERT INTO Usuarios_Permisos_Depositos (Cod_Usuario, Cod_Deposito, Acceder, Transferir) VALUES (%1, '1', 'X', 'X')")
             .arg(cajero)},
        {"CAJERO", "puts his digest on ADMIN", QStringLiteral("UPDATE Usuarios SET Password = 'x' WHERE Usuario = 'ADMIN'")},
        {"CAJERO", "stamps ADMIN's login time", QStringLiteral("UPDATE Usuarios SET Online = NOW() WHERE Usuario = 'ADMIN'")},
        {"CAJERO", "writes a ledger row naming ADMIN",
         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor, Usuario) VALUES ('TR_C', CURDATE(), 1, 5000000, 'ADMIN')")},
        {"CAJERO", "deletes the write marks", QStringLiteral("DELETE FROM marcas_escritura")},
        {"CAJERO", "ends ADMIN's session", QStringLiteral("KILL CONNECTION %1").arg(sesionAdmin)},
        {"CAJERO", "raises the version", QStringLiteral("UPDATE version SET Version = Version + 1")},
        {"CAJERO", "deletes the structure's row", QStringLiteral("DELETE FROM estructura")},
        {"CAJERO", "sets the restore mark", QStringLiteral("CREATE TABLE restauracion (desde DATETIME)")},
        {"CAJERO", "makes himself an account", QStringLiteral("CALL cuenta_usuario(NULL, %1, 'X')").arg(cajero)},
        {"CAJERO", "gives himself the other role", QStringLiteral("GRANT marvo_todos TO CURRENT_USER")},
        {"CAJERO", "reads where the accounts connect from", QStringLiteral("SELECT * FROM cuentas_acceso")},
        {"CAJERO", "changes another's password", QStringLiteral("ALTER USER 'JEFE'@'127.0.0.1' IDENTIFIED BY 'x'")},
        {"CAJERO", "reads another's mail", QStringLiteral("SELECT Mensage FROM Mensages WHERE Receptor = 'ADMIN'")},
        {"CAJERO", "reads another's subjects", QStringLiteral("SELECT Asunto FROM Mensages")},
        {"CAJERO", "sends a message as ADMIN",
         QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES (NOW(), 'ADMIN', 'JEFE', 'x', 'x')")},
        {"CAJERO", "rewrites a message", QStringLiteral("UPDATE Mensages SET Mensage = 'x'")},
        {"JEFE", "reads the password digests", QStringLiteral("SELECT Password FROM Usuarios")},
        {"JEFE", "reads another's mail", QStringLiteral("SELECT Mensage FROM Mensages WHERE Receptor = 'ADMIN'")},
        {"JEFE", "sends a message as ADMIN",
         QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES (NOW(), 'ADMIN', 'JEFE', 'x', 'x')")},
        {"JEFE", "writes a ledger row naming ADMIN",
         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor, Usuario) VALUES ('TR_C', CURDATE(), 1, 5000000, 'ADMIN')")},
        {"JEFE", "renames a ledger row to ADMIN", QStringLiteral("UPDATE Movimientos SET Usuario = 'ADMIN' WHERE Serie = 'TR_B'")},
        {"JEFE", "ends ADMIN's session", QStringLiteral("KILL CONNECTION %1").arg(sesionAdmin)},
        {"JEFE", "reads where the accounts connect from", QStringLiteral("SELECT * FROM cuentas_acceso")},
        {"JEFE", "changes another's password", QStringLiteral("ALTER USER 'CAJERO'@'127.0.0.1' IDENTIFIED BY 'x'")},
    };
    ASSERT_EQ(admin(QByteArrayLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES "
                                      "(NOW(), 'JEFE', 'ADMIN', 'CLAVE DEL BANCO 9911', 'BANCO'), "
                                      "(NOW(), 'ADMIN', 'CAJERO', 'ARQUEO A LAS 5', 'CAJA');\n"))
                  .code,
              0);
    QSqlDatabase clerk = cliente(QStringLiteral("CAJERO"), QStringLiteral("CAJA1"));
    QSqlDatabase jefe = cliente(QStringLiteral("JEFE"), QStringLiteral("JEFE1"));
    const QString antes = adminValor(QStringLiteral(
        "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM marcas_escritura), (SELECT MAX(Version) FROM version), "
        "(SELECT COUNT(*) FROM estructura), (SELECT COUNT(*) FROM Usuario_Permisos), (SELECT COUNT(*) FROM Movimientos), "
        "(SELECT GROUP_CONCAT(Sucursal, Password ORDER BY Cod_Usuario) FROM Usuarios))"));
    for (const Caso& c : rechazados) {
        SCOPED_TRACE(std::string(c.quien) + " " + c.que);
        QSqlQuery q(QString::fromLatin1(c.quien) == QLatin1String("CAJERO") ? clerk : jefe);
        EXPECT_FALSE(q.exec(c.sql)) << "the server let it through";
    }
    EXPECT_TRUE(vive(Comandos_Consultas::MYCONEX())) << "ADMIN's session was ended";
    // Nothing of it is stored.
    EXPECT_EQ(adminValor(QStringLiteral(
                  "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM marcas_escritura), (SELECT MAX(Version) FROM version), "
                  "(SELECT COUNT(*) FROM estructura), (SELECT COUNT(*) FROM Usuario_Permisos), (SELECT COUNT(*) FROM Movimientos), "
                  "(SELECT GROUP_CONCAT(Sucursal, Password ORDER BY Cod_Usuario) FROM Usuarios))")),
              antes);
    EXPECT_EQ(adminValor(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' "
                                        "AND TABLE_NAME = 'restauracion'")),
              QStringLiteral("0"));
    // Another station's sessions are not his to list.
    {
        QSqlQuery q(clerk);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER <> 'CAJERO'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    (void)admin0;
    // The messages he reads whole are his own, as the mailbox shows them.
    {
        QSqlQuery q(clerk);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT GROUP_CONCAT(Mensage) FROM mensages_propios")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ARQUEO A LAS 5"));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES "
                                          "(NOW(), 'CAJERO', 'ADMIN', 'LISTO', 'CAJA')")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Mensages SET Estado = '1' WHERE Receptor = 'CAJERO'")))
            << q.lastError().text().toStdString();
    }

    // What his screens do, his own account does: a ledger row of his, changed and deleted;
    // each write recorded with the account that sent it, where his role cannot reach.
    qint64 propio = 0;
    {
        QSqlQuery q(clerk);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor, Usuario, Obs) "
                                          "VALUES ('E_C', CURDATE(), 1, 1000, 'CAJERO', 'PROPIO 4471')")))
            << q.lastError().text().toStdString();
        propio = q.lastInsertId().toLongLong();
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Movimientos SET Valor = 2000 WHERE Obs = 'PROPIO 4471'")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor, Usuario, Obs) "
                                          "VALUES ('E_C', CURDATE(), 1, 1000, '', 'SIN NOMBRE 4472')")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM Movimientos WHERE Obs IN ('PROPIO 4471', 'SIN NOMBRE 4472')")))
            << q.lastError().text().toStdString();
    }
    // The server writes its audit as the statements end: read until all four are there.
    const auto suyas = [this] {
        QFile log(audit_);
        QStringList out;
        if (!log.open(QIODevice::ReadOnly)) return out;
        // (the server's own record of each write is written by its triggers, not by him)
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
            if ((line.contains(QLatin1String("4471")) || line.contains(QLatin1String("4472"))) &&
                !line.contains(QLatin1String("registro_escrituras")))
                out << line.section(QLatin1Char(','), 2, 2) + QLatin1Char(' ') +
                           line.section(QLatin1Char(','), 8).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('\''));
        return out;
    };
    testsupport::waitFor([&] { return suyas().size() >= 4; }, 10000);
    EXPECT_EQ(suyas(), (QStringList{"CAJERO INSERT", "CAJERO UPDATE", "CAJERO INSERT", "CAJERO DELETE"}));
    EXPECT_FALSE(QFileInfo(audit_).permissions() & (QFile::ReadOther | QFile::WriteOther));

    // The server's record of them holds their values, read by a "TODOS" account as README
    // says; the clerk reads none of it.
    EXPECT_EQ(historia(jefe, propio),
              (QStringList{"CAJERO A -> 1000.00 1 CAJERO", "CAJERO C 1000.00 1 -> 2000.00 1 CAJERO",
                           "CAJERO B 2000.00 1 -> NULL NULL NULL"}));
    EXPECT_TRUE(historia(clerk, propio).isEmpty());
}

// A password given to an account travels to the server over the station's verified TLS
// connection and is kept by ed25519: the statement carries no native digest of it, and the
// stored value is none (a recording of the change and of a login does not log in).
TEST_F(CompanyAccounts, APasswordChangeCarriesNoCredentialOfTheServer)
{
    const qint64 cajero = persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("CAJA1"));
    ASSERT_GT(cajero, 0);
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    // The users screen's account step and the person's own change, as the station runs them.
    ASSERT_NO_THROW(Comandos_Consultas::ajustarCuenta(QString(), cajero, QStringLiteral("nueva clave 7  ")));
    const auto nativo = [](const QString& clave) {
        const QByteArray una = QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha1);
        return QString::fromLatin1(QCryptographicHash::hash(una, QCryptographicHash::Sha1).toHex().toUpper());
    };
    struct Cuenta {
        const char* quien;
        QString clave;  // as the login gives it
    };
    for (const Cuenta& c : {Cuenta{"CAJERO", QStringLiteral("NUEVA CLAVE 7")}, Cuenta{"ADMIN", adminClave_}}) {
        SCOPED_TRACE(c.quien);
        EXPECT_EQ(adminValor(QStringLiteral("SELECT CONCAT(plugin, '/', LENGTH(authentication_string) = 43) FROM mysql.user "
                                            "WHERE User = '%1'")
                                 .arg(QLatin1String(c.quien))),
                  QStringLiteral("ed25519/1"));
        EXPECT_FALSE(adminValor(QStringLiteral("SELECT authentication_string FROM mysql.user WHERE User = '%1'")
                                    .arg(QLatin1String(c.quien)))
                         .contains(nativo(c.clave)));
    }
    // The change as the server recorded its statement: the password's native digest is
    // nowhere in it.
    QFile log(audit_);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registro = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(registro.contains(QLatin1String("cuenta_usuario"))) << "the change was not recorded";
    EXPECT_FALSE(registro.contains(nativo(QStringLiteral("NUEVA CLAVE 7")))) << "a native digest crossed";
    // The new password logs in (ed25519 over TLS), upper case and trailing blanks as ever;
    // the old one does not.
    bool abierta = false;
    cliente(QStringLiteral("CAJERO"), QStringLiteral("NUEVA CLAVE 7"), &abierta);
    EXPECT_TRUE(abierta);
    cliente(QStringLiteral("CAJERO"), QStringLiteral("CAJA1"), &abierta);
    EXPECT_FALSE(abierta);
    EXPECT_TRUE(Comandos_Consultas::claveDeLaCuenta(QStringLiteral("CAJERO"), QStringLiteral("nueva clave 7 ")));
}

// An account an earlier release gave its password (the server's native method) keeps it
// until its next password: the administrator's steps name it until then.
TEST_F(CompanyAccounts, TheStepsNameTheAccountsStillKeptByTheOlderMethod)
{
    const qint64 cajero = persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("CAJA1"));
    persona(QStringLiteral("JEFE"), QStringLiteral("TODOS"), QStringLiteral("JEFE1"));
    ASSERT_EQ(admin(QByteArrayLiteral("ALTER USER 'CAJERO'@'127.0.0.1' IDENTIFIED BY 'CAJA1';\n")).code, 0);
    const auto mover = [this] {
        const Salida r = run(script_,
                             {QStringLiteral("move"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                              QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador"),
                              QStringLiteral("--ca"), testsupport::tls().ca},
                             (adminPassword_ + QLatin1Char('\n')).toUtf8());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    };
    const QString linea = QStringLiteral("marvo-db move: these users' passwords are kept by the server's older method until "
                                         "ADMINISTRADOR > USUARIOS, or the user himself, gives each a new one: ");
    EXPECT_TRUE(mover().contains(linea + QStringLiteral("CAJERO\n")));
    // The next password moves it to ed25519; the steps say nothing of it then.
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    ASSERT_NO_THROW(Comandos_Consultas::ajustarCuenta(QString(), cajero, QStringLiteral("CAJA2")));
    EXPECT_FALSE(mover().contains(linea));
    EXPECT_EQ(adminValor(QStringLiteral("SELECT plugin FROM mysql.user WHERE User = 'CAJERO'")), QStringLiteral("ed25519"));
}

TEST_F(CompanyAccounts, TheUsersScreenMakesLocksRePasswordsAndDropsThePersonsAccount)
{
    // The administrator logs in as his own account, and his special password is checked by
    // the server.
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    EXPECT_EQ(entra(QStringLiteral("ADMIN"), QStringLiteral("OTRA")), Login::mensajeClaveIncorrecta());
    EXPECT_EQ(entra(QStringLiteral("NADIE"), adminClave_), Login::mensajeClaveIncorrecta());
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_.toLower() + QStringLiteral("  ")), QString());
    EXPECT_TRUE(Aut_Menu::claveEspecialCorrecta(especial_));
    EXPECT_FALSE(Aut_Menu::claveEspecialCorrecta(especial_.left(8) + QStringLiteral("OTRA")));

    // A new user, stored in the users screen: he logs in with the password given.
    Crear_Usuario* f = Crear_Usuario::get();
    f->Show();
    ASSERT_TRUE(f->Timer1->fireIfArmed());
    f->Command6->click();
    QTest::keyClicks(f->Text6, "nuevo");
    QTest::keyClicks(f->Text7, "clave1");
    f->Combo1->setText("QUELMA");
    f->Command1->click();
    EXPECT_TRUE(Boxes::texts().isEmpty()) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    const QString cod = adminValor(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'NUEVO'"));
    ASSERT_FALSE(cod.isEmpty());
    EXPECT_EQ(cuentaBloqueada(QStringLiteral("NUEVO")), QStringLiteral("0/marvo_estacion"));
    EXPECT_EQ(entra(QStringLiteral("NUEVO"), QStringLiteral("clave1")), QString());
    EXPECT_EQ(session::Session::current().login, QStringLiteral("NUEVO"));

    // Each change of the administrator, and what it leaves: the account's state, the
    // person's open session, and his login.
    struct Paso {
        const char* que;
        QString estado;      // HABILITADO / DESABILITADO
        QString alcance;     // the scope given
        QString clave;       // a new password, or none
        bool eliminar;
        QString cuenta;      // locked/role, "" once dropped
        int sesionViva;      // his session opened before: 1 still answers, 0 ended, -1 none (locked)
        QString claveLogin;  // the password he logs in with
        QString login;       // what the login tells ("" opens)
    };
    const std::vector<Paso> pasos = {
        {"disabled", "DESABILITADO", "QUELMA", "", false, "1/marvo_estacion", 0, "CLAVE1", Login::mensajeDeshabilitado()},
        {"enabled again", "HABILITADO", "QUELMA", "", false, "0/marvo_estacion", -1, "CLAVE1", ""},
        {"made TODOS", "HABILITADO", "TODOS", "", false, "0/marvo_todos", 0, "CLAVE1", ""},
        {"a new password", "HABILITADO", "TODOS", "clave2", false, "0/marvo_todos", 1, "CLAVE1",
         Login::mensajeClaveIncorrecta()},
        {"logs in with it", "HABILITADO", "TODOS", "", false, "0/marvo_todos", 1, "CLAVE2", ""},
        {"no longer TODOS", "HABILITADO", "QUELMA", "", false, "0/marvo_estacion", 0, "CLAVE2", ""},
        {"deleted", "", "", "", true, "", 0, "CLAVE2", Login::mensajeClaveIncorrecta()},
    };
    QString clave = QStringLiteral("CLAVE1");
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        bool abierta = false;
        QSqlDatabase suya = cliente(QStringLiteral("NUEVO"), clave, &abierta);
        ASSERT_EQ(abierta, p.sesionViva >= 0) << suya.lastError().text().toStdString();
        ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
        Crear_Usuario* g = Crear_Usuario::get();
        g->Show();
        ASSERT_TRUE(g->Timer1->fireIfArmed());
        int fila = -1;
        for (int r = 1; r < g->MSHFlexGrid1->Rows(); ++r)
            if (g->MSHFlexGrid1->TextMatrix(r, 0) == cod) fila = r;
        ASSERT_GT(fila, 0);
        g->MSHFlexGrid1->clickCell(fila, 1);
        ASSERT_TRUE(g->Timer2->fireIfArmed());
        Boxes::reset();
        if (p.eliminar) {
            Boxes::expect(QStringLiteral("Esta seguro que desea ELIMINAR "), rt::vbYes);
            g->Command2->click();
        } else {
            ASSERT_EQ(g->Command6->Caption(), "MODIFICAR");
            g->Command6->click();
            g->Combo3->setText(p.estado);
            g->Combo1->setText(p.alcance);
            if (!p.clave.isEmpty()) QTest::keyClicks(g->Text7, p.clave);
            Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
            g->Command1->click();
            if (!p.clave.isEmpty()) clave = p.clave.toUpper();
        }
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Boxes::seen().size(), 1) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(cuentaBloqueada(QStringLiteral("NUEVO")), p.cuenta);
        if (p.sesionViva >= 0) {
            EXPECT_EQ(vive(suya), p.sesionViva == 1);
        }
        EXPECT_EQ(entra(QStringLiteral("NUEVO"), p.claveLogin), p.login);
    }
}

// A name written otherwise is another account to the server: every rename on the users
// screen renames the person's account (his password with it), or is refused before anything
// is stored when the new name is an account of the server that is not the system's; after
// each save, DESABILITADO and ELIMINAR, the program's accounts are the rows, and none opens
// without its password.
TEST_F(CompanyAccounts, EveryRenameOnTheUsersScreenRenamesTheAccountAndTheAccountsAreTheRows)
{
    const qint64 pena = persona(QStringLiteral("PENA"), QStringLiteral("QUELMA"), QStringLiteral("P1"));
    const qint64 nunez = persona(QStringLiteral("NUNEZ"), QStringLiteral("TODOS"), QStringLiteral("N1"));
    const qint64 maria = persona(QStringLiteral("maria"), QStringLiteral("QUELMA"), QStringLiteral("M1"));
    const qint64 viejo = persona(QStringLiteral("VIEJO"), QStringLiteral("QUELMA"), QStringLiteral("V1"));
    // An account of the server that is not the system's.
    ASSERT_EQ(admin(QByteArrayLiteral("CREATE USER 'AJENO'@'127.0.0.1' IDENTIFIED BY 'ajena';\n"
                                      "GRANT SELECT ON marvo.version TO 'AJENO'@'127.0.0.1';\n"))
                  .code,
              0);
    ASSERT_EQ(cuentas(), QStringLiteral("ADMIN=0/marvo_todos MARIA=0/marvo_estacion NUNEZ=0/marvo_todos "
                                        "PENA=0/marvo_estacion VIEJO=0/marvo_estacion"));
    const QString ajena = QStringLiteral("ESTE NOMBRE ES YA UNA CUENTA DEL SERVIDOR QUE NO ES DEL SISTEMA: ELIJA OTRO NOMBRE");

    struct Paso {
        const char* que;
        qint64 cod;
        QString nombre, estado, clave;
        bool eliminar;
        QStringList dijo;     // the boxes after the question
        QString fila;         // his row's name after it ("" once deleted)
        QString cuentas;      // the program's accounts after it
        QString entra, con;   // who opens then, with which password
        QString yaNo, yaNoCon;  // an account that opens no more with that password
    };
    const std::vector<Paso> pasos = {
        {"accents only", pena, "PEÑA", "", "", false, {}, "PEÑA",
         "ADMIN=0/marvo_todos MARIA=0/marvo_estacion NUNEZ=0/marvo_todos PEÑA=0/marvo_estacion VIEJO=0/marvo_estacion",
         "PEÑA", "P1", "PENA", "P1"},
        {"accents, TODOS, a new password", nunez, "NÚÑEZ", "", "n2", false, {}, "NÚÑEZ",
         "ADMIN=0/marvo_todos MARIA=0/marvo_estacion NÚÑEZ=0/marvo_todos PEÑA=0/marvo_estacion VIEJO=0/marvo_estacion",
         "NÚÑEZ", "N2", "NUNEZ", "N1"},
        {"case only", maria, "MARIA", "", "", false, {}, "MARIA",
         "ADMIN=0/marvo_todos MARIA=0/marvo_estacion NÚÑEZ=0/marvo_todos PEÑA=0/marvo_estacion VIEJO=0/marvo_estacion",
         "MARIA", "M1", "", ""},
        {"another user's name before @", viejo, "ADMIN@QUELMA", "", "", false, {}, "ADMIN@QUELMA",
         "ADMIN=0/marvo_todos ADMIN@QUELMA=0/marvo_estacion MARIA=0/marvo_estacion NÚÑEZ=0/marvo_todos PEÑA=0/marvo_estacion",
         "ADMIN@QUELMA", "V1", "VIEJO", "V1"},
        {"an account of the server", pena, "AJENO", "", "", false, {ajena}, "PEÑA",
         "ADMIN=0/marvo_todos ADMIN@QUELMA=0/marvo_estacion MARIA=0/marvo_estacion NÚÑEZ=0/marvo_todos PEÑA=0/marvo_estacion",
         "PEÑA", "P1", "AJENO", "P1"},
        {"a name another user had", maria, "VIEJO", "", "", false, {}, "VIEJO",
         "ADMIN=0/marvo_todos ADMIN@QUELMA=0/marvo_estacion NÚÑEZ=0/marvo_todos PEÑA=0/marvo_estacion VIEJO=0/marvo_estacion",
         "VIEJO", "M1", "MARIA", "M1"},
        {"disabled", maria, "", "DESABILITADO", "", false, {}, "VIEJO",
         "ADMIN=0/marvo_todos ADMIN@QUELMA=0/marvo_estacion NÚÑEZ=0/marvo_todos PEÑA=0/marvo_estacion VIEJO=1/marvo_estacion",
         "PEÑA", "P1", "VIEJO", "M1"},
        {"deleted", maria, "", "", "", true, {}, "",
         "ADMIN=0/marvo_todos ADMIN@QUELMA=0/marvo_estacion NÚÑEZ=0/marvo_todos PEÑA=0/marvo_estacion",
         "ADMIN@QUELMA", "V1", "VIEJO", "M1"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        EXPECT_EQ(guarda(p.cod, p.nombre, p.estado, QString(), p.clave, p.eliminar), p.dijo);
        EXPECT_EQ(adminValor(QStringLiteral("SELECT COALESCE(MAX(Usuario), '') FROM Usuarios WHERE Cod_Usuario = %1").arg(p.cod)),
                  p.fila);
        EXPECT_EQ(cuentas(), p.cuentas);
        EXPECT_EQ(sinClave(), QStringList());
        EXPECT_TRUE(abre(p.entra, p.con)) << p.entra.toStdString();
        if (!p.yaNo.isEmpty()) {
            EXPECT_FALSE(abre(p.yaNo, p.yaNoCon));
        }
        // The account that the server of the name "AJENO" holds is not touched.
        EXPECT_TRUE(abre(QStringLiteral("AJENO"), QStringLiteral("ajena")));
    }
    // The login screen opens a renamed person under his new spelling with his password,
    // and no one with an empty one.
    EXPECT_EQ(entra(QStringLiteral("NÚÑEZ"), QStringLiteral("N2")), QString());
    EXPECT_EQ(session::Session::current().login, QStringLiteral("NÚÑEZ"));
    EXPECT_EQ(entra(QStringLiteral("NÚÑEZ"), QString()), Login::mensajeClaveIncorrecta());
    EXPECT_EQ(entra(QStringLiteral("PEÑA"), QStringLiteral("P1")), QString());

    // The clerk named "ADMIN@QUELMA" is himself to the server: his own password changes his
    // account, not ADMIN's; the mail he reads is his own, and he writes as himself only.
    ASSERT_EQ(admin(QByteArrayLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES "
                                      "(NOW(), 'NÚÑEZ', 'ADMIN', 'PARA ADMIN', 'A'), (NOW(), 'ADMIN', 'ADMIN@QUELMA', 'PARA EL', 'B');\n"))
                  .code,
              0);
    {
        QSqlDatabase suya = cliente(QStringLiteral("ADMIN@QUELMA"), QStringLiteral("V1"));
        QSqlQuery q(suya);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT GROUP_CONCAT(Mensage) FROM mensages_propios")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("PARA EL"));
        EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES "
                                           "(NOW(), 'ADMIN', 'NÚÑEZ', 'x', 'x')")));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES "
                                          "(NOW(), 'ADMIN@QUELMA', 'NÚÑEZ', 'x', 'x')")))
            << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("CALL clave_propia('OTRA')")))
            << q.lastError().text().toStdString();
    }
    EXPECT_TRUE(abre(QStringLiteral("ADMIN"), adminClave_));
    EXPECT_FALSE(abre(QStringLiteral("ADMIN"), QStringLiteral("OTRA")));
    EXPECT_TRUE(abre(QStringLiteral("ADMIN@QUELMA"), QStringLiteral("OTRA")));
    EXPECT_FALSE(abre(QStringLiteral("ADMIN@QUELMA"), QStringLiteral("V1")));
    EXPECT_EQ(entra(QStringLiteral("ADMIN@QUELMA"), QStringLiteral("OTRA")), QString());
    EXPECT_EQ(session::Session::current().login, QStringLiteral("ADMIN@QUELMA"));
}

// A copy restored on the server it was made on: the server's accounts are the copy's users
// again. An account made, or renamed, since the copy (whose user the copy does not hold) is
// dropped; a user of the copy whose account went since gets one, locked until the users
// screen gives it a password; a user made again gets his account as any new one.
TEST_F(CompanyAccounts, ARestoreOnTheSameServerLeavesTheAccountsOfTheCopysUsersOnly)
{
    const qint64 viejo = persona(QStringLiteral("VIEJO"), QStringLiteral("QUELMA"), QStringLiteral("V1"));
    const qint64 baja = persona(QStringLiteral("BAJA"), QStringLiteral("QUELMA"), QStringLiteral("B1"));
    const qint64 borrado = persona(QStringLiteral("BORRADO"), QStringLiteral("QUELMA"), QStringLiteral("X1"));
    const QString copia = dir_.path() + QStringLiteral("/copia.sql");
    const QStringList servidor = {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                  QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador"),
                                  QStringLiteral("--ca"), testsupport::tls().ca};
    Salida r = run(script_, QStringList{QStringLiteral("copy"), copia} + servidor, (adminPassword_ + QLatin1Char('\n')).toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // Since the copy: a user made, one renamed, one disabled, one deleted.
    persona(QStringLiteral("TARDE"), QStringLiteral("TODOS"), QStringLiteral("T1"));
    ASSERT_EQ(admin(QStringLiteral("UPDATE Usuarios SET Usuario = 'RENOMBRADO' WHERE Cod_Usuario = %1;\n"
                                   "CALL cuenta_usuario('VIEJO', %1, NULL);\n"
                                   "UPDATE Usuarios SET Estado = '1' WHERE Cod_Usuario = %2;\n"
                                   "CALL cuenta_usuario(NULL, %2, NULL);\n"
                                   "DELETE FROM Usuarios WHERE Cod_Usuario = %3;\n"
                                   "CALL cuenta_usuario('BORRADO', %3, NULL);\n")
                        .arg(viejo)
                        .arg(baja)
                        .arg(borrado)
                        .toUtf8())
                  .code,
              0);
    ASSERT_EQ(cuentas(), QStringLiteral("ADMIN=0/marvo_todos BAJA=1/marvo_estacion RENOMBRADO=0/marvo_estacion "
                                        "TARDE=0/marvo_todos"));

    r = run(script_, QStringList{QStringLiteral("restore"), copia} + servidor, (adminPassword_ + QLatin1Char('\n')).toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("wait, locked, for the password that ADMINISTRADOR > USUARIOS gives each: "
                                              "BORRADO, VIEJO")))
        << r.out.toStdString();
    EXPECT_EQ(cuentas(), QStringLiteral("ADMIN=0/marvo_todos BAJA=0/marvo_estacion BORRADO=1/marvo_estacion "
                                        "VIEJO=1/marvo_estacion"));
    EXPECT_EQ(sinClave(), QStringList());
    struct Entra {
        const char* quien;
        const char* clave;
        bool abre;
    };
    for (const Entra& e : {Entra{"TARDE", "T1", false}, Entra{"RENOMBRADO", "V1", false}, Entra{"VIEJO", "V1", false},
                           Entra{"BORRADO", "X1", false}, Entra{"BAJA", "B1", true}, Entra{"ADMIN", nullptr, true}}) {
        SCOPED_TRACE(e.quien);
        EXPECT_EQ(abre(QString::fromLatin1(e.quien), e.clave ? QString::fromLatin1(e.clave) : adminClave_), e.abre);
    }

    // TARDE made again, as a clerk of QUELMA: his account is made as any new user's.
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    Crear_Usuario* f = Crear_Usuario::get();
    f->Show();
    ASSERT_TRUE(f->Timer1->fireIfArmed());
    f->Command6->click();
    QTest::keyClicks(f->Text6, "tarde");
    QTest::keyClicks(f->Text7, "t2");
    f->Combo1->setText("QUELMA");
    Boxes::reset();
    Boxes::answerAll(rt::vbOK);
    f->Command1->click();
    EXPECT_EQ(Boxes::texts(), QStringList());
    EXPECT_EQ(cuentas(), QStringLiteral("ADMIN=0/marvo_todos BAJA=0/marvo_estacion BORRADO=1/marvo_estacion "
                                        "TARDE=0/marvo_estacion VIEJO=1/marvo_estacion"));
    EXPECT_FALSE(abre(QStringLiteral("TARDE"), QStringLiteral("T1")));
    EXPECT_EQ(entra(QStringLiteral("TARDE"), QStringLiteral("T2")), QString());
    EXPECT_EQ(adminValor(QStringLiteral("SELECT JSON_VALUE(Priv, '$.default_role') FROM mysql.global_priv WHERE User = 'TARDE'")),
              QStringLiteral("marvo_estacion"));
}

// A users' save whose answer was lost and left pending reaches the account once it is found
// stored, at the next login or by another press, as after an answered save: the state, the
// new name, the deletion. A new password never travels with a pending write: the account
// then has none, stays locked and the administrator is told to give one.
TEST_F(CompanyAccounts, AUsersSaveFoundStoredLaterReachesTheAccount)
{
    QFile::remove(rt::db::pendingFile());
    namespace fp = rt::db::failpoint;
    const QString admin127 = QStringLiteral("'ADMIN'@'127.0.0.1'");
    struct Caso {
        const char* que;
        QString nombre, estado, clave;
        bool eliminar, nuevo;
        bool porOtraPresion;  // found by another user's save, else by the next login
        QString cuenta;       // the program's accounts but ADMIN's and JEFE's
        QStringList dijo;     // what the finding tells
        QString abre, con;    // who opens then (none: "")
    };
    const QString bloqueada = QStringLiteral("LA CLAVE NUEVA DEL USUARIO %1 NO LLEGO A SU CUENTA DEL SERVIDOR: LA CUENTA "
                                             "QUEDA BLOQUEADA HASTA QUE ADMINISTRADOR > USUARIOS LE DE UNA CLAVE");
    const std::vector<Caso> casos = {
        {"disabled, found at the login", "", "DESABILITADO", "", false, false, false, "CAJERO=1/marvo_estacion", {}, "", ""},
        {"disabled, found by another press", "", "DESABILITADO", "", false, false, true, "CAJERO=1/marvo_estacion", {}, "", ""},
        {"renamed, found at the login", "CAJERA", "", "", false, false, false, "CAJERA=0/marvo_estacion", {}, "CAJERA", "C1"},
        {"renamed, found by another press", "CAJERA", "", "", false, false, true, "CAJERA=0/marvo_estacion", {}, "CAJERA",
         "C1"},
        {"deleted, found at the login", "", "", "", true, false, false, "", {}, "", ""},
        {"a new password, found at the login", "", "", "c2", false, false, false, "CAJERO=1/marvo_estacion",
         {bloqueada.arg("CAJERO")}, "", ""},
        {"a new user, found by another press", "NUEVO", "", "n1", false, true, true, "CAJERO=0/marvo_estacion NUEVO=1/marvo_estacion",
         {bloqueada.arg("NUEVO")}, "CAJERO", "C1"},
    };
    const qint64 jefe = persona(QStringLiteral("JEFE"), QStringLiteral("TODOS"), QStringLiteral("J1"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // CAJERO as he was before each case.
        ASSERT_EQ(admin("DELETE FROM Usuarios WHERE Usuario IN ('CAJERO', 'CAJERA', 'NUEVO'); CALL cuentas_de_todos();\n").code, 0);
        const qint64 cajero = persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("C1"));
        ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
        Crear_Usuario* g = Crear_Usuario::get();
        g->Show();
        ASSERT_TRUE(g->Timer1->fireIfArmed());
        QString documento;
        Boxes::reset();
        if (c.nuevo) {
            g->Command6->click();
            QTest::keyClicks(g->Text6, c.nombre);
            QTest::keyClicks(g->Text7, c.clave);
            g->Combo1->setText("QUELMA");
            documento = QStringLiteral("USUARIO NUEVO %1").arg(c.nombre);
        } else {
            int fila = -1;
            for (int r = 1; r < g->MSHFlexGrid1->Rows(); ++r)
                if (g->MSHFlexGrid1->TextMatrix(r, 0) == QString::number(cajero)) fila = r;
            ASSERT_GT(fila, 0);
            g->MSHFlexGrid1->clickCell(fila, 1);
            ASSERT_TRUE(g->Timer2->fireIfArmed());
            if (c.eliminar) {
                Boxes::expect(QStringLiteral("Esta seguro que desea ELIMINAR "), rt::vbYes);
                documento = QStringLiteral("ELIMINACION DEL USUARIO %1 (CAJERO)").arg(cajero);
            } else {
                g->Command6->click();
                if (!c.nombre.isEmpty()) g->Text6->setText(c.nombre);
                if (!c.estado.isEmpty()) g->Combo3->setText(c.estado);
                if (!c.clave.isEmpty()) QTest::keyClicks(g->Text7, c.clave);
                Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
                documento = QStringLiteral("CAMBIO DEL USUARIO %1 (%2)").arg(cajero).arg(c.nombre.isEmpty() ? "CAJERO" : c.nombre);
            }
        }
        // The COMMIT reaches the server, its answer is lost, and the server stays out of
        // reach (ADMIN's account locked meanwhile): CANCELAR leaves it pending.
        fp::setDropper([&](QSqlDatabase& conn) {
            admin(QStringLiteral("ALTER USER %1 ACCOUNT LOCK;\n").arg(admin127).toUtf8());
            QSqlQuery(conn).exec(QStringLiteral("KILL CONNECTION CONNECTION_ID()"));
        });
        fp::arm(fp::Mode::LoseAnswer);
        Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
        Boxes::expect(QString(), rt::vbOK);
        (c.eliminar ? g->Command2 : g->Command1)->click();
        fp::disarm();
        fp::setDropper({});
        ASSERT_TRUE(fp::fired());
        ASSERT_FALSE(Boxes::texts().isEmpty());
        EXPECT_TRUE(Boxes::texts().last().startsWith(rt::db::pendingMessage(documento))) << Boxes::texts().last().toStdString();
        ASSERT_EQ(admin(QStringLiteral("ALTER USER %1 ACCOUNT UNLOCK;\n").arg(admin127).toUtf8()).code, 0);
        // The row is stored; the account has not followed it yet.
        Boxes::reset();

        QStringList dijo;
        if (c.porOtraPresion) {
            // ADMIN's next save, of JEFE, in the same program, finds it out first.
            g->Unload();
            dijo = guarda(jefe, QString(), QString(), QString(), QString(), false, false);
        } else {
            const QString todo = entra(QStringLiteral("ADMIN"), adminClave_);
            dijo = todo.split(QStringLiteral(" | "));
        }
        ASSERT_FALSE(dijo.isEmpty());
        EXPECT_EQ(dijo.takeFirst(), rt::db::pendingStoredMessage(documento));
        EXPECT_EQ(dijo, c.dijo);
        QStringList otras = cuentas().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_TRUE(otras.removeOne(QStringLiteral("ADMIN=0/marvo_todos")));
        EXPECT_TRUE(otras.removeOne(QStringLiteral("JEFE=0/marvo_todos")));
        EXPECT_EQ(otras.join(QLatin1Char(' ')), c.cuenta);
        EXPECT_EQ(sinClave(), QStringList());
        for (const char* antes : {"C1", "C2"}) {
            if (c.abre.isEmpty() || c.con != QLatin1String(antes)) {
                EXPECT_FALSE(abre(QStringLiteral("CAJERO"), QString::fromLatin1(antes))) << antes;
            }
        }
        if (!c.abre.isEmpty()) {
            EXPECT_TRUE(abre(c.abre, c.con));
        }
        QFile::remove(rt::db::pendingFile());
    }
}

// A statement the clerk's station stopped waiting for (past the settings' time-out) is
// stopped on the server by his own account, as on the private server: nothing of it still
// runs, its row lock is gone, and the same row is free at once. Another person's session is
// not his to end: the server refuses the same KILL as not his.
TEST_F(CompanyAccounts, AStatementPastTheLimitIsEndedByThePersonsOwnAccountAndNoOneElses)
{
    persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("CAJA1"));
    persona(QStringLiteral("JEFE"), QStringLiteral("TODOS"), QStringLiteral("JEFE1"));
    // The station's settings with a time-out of 2 seconds.
    {
        QFile f(settings_);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray text = f.readAll();
        ASSERT_TRUE(text.startsWith("[database]\n"));
        text.insert(qsizetype(sizeof("[database]\n") - 1), "timeout=2\n");
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(text), text.size());
    }
    ASSERT_EQ(rt::Settings::database().timeout, 2);
    ASSERT_TRUE(rt::Settings::database().user.isEmpty());
    ASSERT_EQ(entra(QStringLiteral("CAJERO"), QStringLiteral("CAJA1")), QString());
    using Comandos_Consultas::MYCONEX;
    const auto corre = [this] {
        // The server ends a killed statement within moments.
        for (int i = 0; i < 50; ++i) {
            if (adminValor(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'CAJERO' "
                                          "AND INFO LIKE 'SELECT SLEEP(%'")) == QLatin1String("0"))
                return false;
            QThread::msleep(20);
        }
        return true;
    };
    const auto falla = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::DbError& e) {
            return e.message();
        }
        return QStringLiteral("(no failure)");
    };
    const QString sinRespuesta = QStringLiteral("LA BASE DE DATOS NO RESPONDIO EN 2 SEGUNDOS. ");

    // A read longer than the limit.
    EXPECT_TRUE(falla([] { rt::db::scalar(MYCONEX(), QStringLiteral("SELECT SLEEP(8)")); })
                    .startsWith(sinRespuesta + QStringLiteral("LA CONSULTA SE DETUVO")));
    EXPECT_FALSE(corre()) << "the abandoned read still runs";

    // A write: its row stays locked while its statement runs on.
    const QString dijo = falla([] {
        rt::db::transact(MYCONEX(), {}, [] {
            rt::db::exec(MYCONEX(), QStringLiteral("UPDATE tipo_mueble_linea SET Descripcion = 'OTRA' WHERE Cod_Linea = 1"));
            rt::db::scalar(MYCONEX(), QStringLiteral("SELECT SLEEP(8)"));
        });
    });
    EXPECT_EQ(dijo.toStdString(), (sinRespuesta + rt::db::notStoredMessage()).toStdString());
    EXPECT_FALSE(corre()) << "the abandoned write still runs";
    // Nothing of it stored, and the row free for another station at once.
    EXPECT_EQ(adminValor(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1; UPDATE tipo_mueble_linea "
                                        "SET Descripcion = CONCAT(Descripcion, ' 2') WHERE Cod_Linea = 1; "
                                        "SELECT Descripcion FROM tipo_mueble_linea WHERE Cod_Linea = 1")),
              QStringLiteral("LINEA CLASICA 2"));

    // The same statement on another person's session, running or not: refused as not his.
    QSqlDatabase jefe = cliente(QStringLiteral("JEFE"), QStringLiteral("JEFE1"));
    QSqlQuery id(jefe);
    ASSERT_TRUE(id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next());
    const QString suya = id.value(0).toString();
    for (const char* kill : {"KILL CONNECTION %1", "KILL QUERY %1", "KILL %1"}) {
        SCOPED_TRACE(kill);
        QSqlQuery q(MYCONEX());
        EXPECT_FALSE(q.exec(QString::fromLatin1(kill).arg(suya)));
        EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("1095")) << q.lastError().text().toStdString();
    }
    EXPECT_TRUE(vive(jefe)) << "the clerk ended another person's session";
}

// The first opening of a program run deletes the write marks older than their days, whatever
// the person's role: a clerk's login deletes them through the procedure his role may call,
// which leaves the recent ones, and the server refuses no statement of it (his own DELETE
// of the marks is refused, as WhatTheProgramDoesNotLetAPersonDoTheServerRefusesHisOwnAccount shows).
TEST_F(CompanyAccounts, TheOldMarksAreDeletedByEveryRoleThroughTheProcedureAndTheRecentOnesStay)
{
    persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("CAJA1"));
    persona(QStringLiteral("JEFE"), QStringLiteral("TODOS"), QStringLiteral("JEFE1"));
    const auto sembrar = [this] {
        return admin(QStringLiteral("INSERT IGNORE INTO marcas_escritura (marca, hora) VALUES "
                                   "('VIEJA1', NOW() - INTERVAL %1 DAY - INTERVAL 1 HOUR), "
                                   "('VIEJA2', NOW() - INTERVAL %2 DAY), "
                                   "('RECIENTE1', NOW() - INTERVAL %1 DAY + INTERVAL 1 HOUR), ('RECIENTE2', NOW());\n")
                      .arg(rt::db::kMarkDays)
                      .arg(rt::db::kMarkDays + 40)
                      .toUtf8())
                  .code;
    };
    const auto marcas = [this] {
        return adminValor(QStringLiteral("SELECT GROUP_CONCAT(marca ORDER BY marca) FROM marcas_escritura "
                                         "WHERE marca LIKE 'VIEJA%' OR marca LIKE 'RECIENTE%'"));
    };
    const auto rechazos = [this] {
        // The refused DELETEs the audit recorded, by account.
        QFile log(audit_);
        QStringList out;
        if (!log.open(QIODevice::ReadOnly)) return out;
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("DELETE FROM marcas_escritura")) && !line.endsWith(QLatin1String(",0")))
                out << line.section(QLatin1Char(','), 2, 2);
        return out;
    };
    struct Caso {
        const char* quien;
        const char* clave;
        bool nuevaEjecucion;     // the program started again before the login
        QString quedan;          // the marks left
        QStringList rechazadas;  // the refused DELETEs so far
    };
    const Caso casos[] = {
        {"CAJERO", "CAJA1", true, "RECIENTE1,RECIENTE2", {}},
        {"JEFE", "JEFE1", true, "RECIENTE1,RECIENTE2", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quien);
        ASSERT_EQ(sembrar(), 0);
        if (c.nuevaEjecucion) Comandos_Consultas::beginRun();
        EXPECT_EQ(entra(QString::fromLatin1(c.quien), QString::fromLatin1(c.clave)), QString());
        EXPECT_EQ(session::Session::current().login, QString::fromLatin1(c.quien));
        EXPECT_EQ(marcas(), c.quedan);
        testsupport::waitFor([&] { return rechazos().size() >= c.rechazadas.size(); }, 5000);
        EXPECT_EQ(rechazos(), c.rechazadas);
    }
}

// What the clerk's plain client does to what is not his: a ledger row another person's
// screen wrote, changed three ways, is stored (the screens change rows others wrote) and
// keeps its writer's name, and the server records the change as the clerk's, with its
// values; the record is no person's to write. Another account's write mark is not his to
// read while its transaction runs, nor to write in its name: one he plants is his own and
// the other station's finding-out does not take it. Another person's messages are not his
// to mark read, and no account rewrites a message's sender or recipient.
TEST_F(CompanyAccounts, WhatAClerkDoesToAnotherPersonsRowsMarksAndMessagesIsRefusedOrRecordedAsHis)
{
    persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("CAJA1"));
    persona(QStringLiteral("JEFE"), QStringLiteral("TODOS"), QStringLiteral("JEFE1"));
    // ADMIN's screen moves money from the central box to the bank: a screen's write.
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    Ing_Egre_Caja* f = Ing_Egre_Caja::abrir();
    ASSERT_NE(f, nullptr);
    const int desde = f->Combo1->findText(QStringLiteral("CAJA CENTRAL G$ QLM"));
    ASSERT_GE(desde, 0);
    f->Combo1->setCurrentIndex(desde);
    emit f->Combo1->activated(desde);
    f->Command3->press();
    const int hacia = f->Combo3->findText(QStringLiteral("BANCO G$"));
    ASSERT_GE(hacia, 0);
    f->Combo3->setCurrentIndex(hacia);
    emit f->Combo3->activated(hacia);
    f->Text9->setText(QStringLiteral("150000"));
    Boxes::reset();
    Boxes::expect(QStringLiteral("Esta seguro que desea TRANSFERIR"), rt::vbYes);
    f->Command6->press();
    EXPECT_EQ(Boxes::pending(), 0);
    const qint64 salida = adminValor(QStringLiteral("SELECT Cod_Movimientos FROM Movimientos WHERE Serie = 'TR_C' "
                                                    "AND Cod_Cuenta = '1' AND Cuenta_Salida = 150000"))
                              .toLongLong();
    ASSERT_GT(salida, 0);
    QSqlDatabase clerk = cliente(QStringLiteral("CAJERO"), QStringLiteral("CAJA1"));
    QSqlDatabase jefe = cliente(QStringLiteral("JEFE"), QStringLiteral("JEFE1"));
    // (a transfer's amount is in its box's columns, its `Valor` 0)
    EXPECT_EQ(historia(jefe, salida), QStringList{QStringLiteral("ADMIN A -> 0.00 1 ADMIN")});

    // The clerk changes ADMIN's row, each way SQL has: stored, still by ADMIN, recorded his.
    struct Cambio {
        const char* como;
        QString sql;
        QString queda;  // "Valor Cod_Cuenta Usuario" of the row
        QString registro;
    };
    const QString k = QString::number(salida);
    const std::vector<Cambio> cambios = {
        {"an UPDATE", QStringLiteral("UPDATE Movimientos SET Valor = 9000000, Cod_Cuenta = 2 WHERE Cod_Movimientos = %1").arg(k),
         "9000000.00 2 ADMIN", "CAJERO C 0.00 1 -> 9000000.00 2 ADMIN"},
        {"an INSERT that updates",
         QStringLiteral("INSERT INTO Movimientos (Cod_Movimientos, Serie) VALUES (%1, 'TR_C') "
                        "ON DUPLICATE KEY UPDATE Valor = 8000000, Cod_Cuenta = 3")
             .arg(k),
         "8000000.00 3 ADMIN", "CAJERO C 9000000.00 2 -> 8000000.00 3 ADMIN"},
        {"a multi-table UPDATE",
         QStringLiteral("UPDATE Movimientos m JOIN Cuentas c ON c.Cod_Cuenta = 10 SET m.Valor = 7000000, m.Cod_Cuenta = "
                        "c.Cod_Cuenta WHERE m.Cod_Movimientos = %1")
             .arg(k),
         "7000000.00 10 ADMIN", "CAJERO C 8000000.00 3 -> 7000000.00 10 ADMIN"},
    };
    QStringList esperada = historia(jefe, salida);
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.como);
        EXPECT_EQ(corre(clerk, c.sql), QString());
        EXPECT_EQ(adminValor(QStringLiteral("SELECT CONCAT_WS(' ', Valor, Cod_Cuenta, Usuario) FROM Movimientos "
                                            "WHERE Cod_Movimientos = %1")
                                 .arg(k)),
                  c.queda);
        esperada << c.registro;
        EXPECT_EQ(historia(jefe, salida), esperada);
    }

    // No account writes the record, nor a mark in another's name, nor reads another's.
    QSqlQuery abierta(jefe);
    ASSERT_TRUE(abierta.exec(QStringLiteral("START TRANSACTION")));
    ASSERT_TRUE(abierta.exec(QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('MARCAJEFE7731', NOW())")))
        << abierta.lastError().text().toStdString();
    ASSERT_EQ(corre(clerk, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")), QString());
    struct Rechazo {
        const char* quien;
        const char* que;
        QString sql;
    };
    const std::vector<Rechazo> rechazados = {
        {"CAJERO", "writes the record", QStringLiteral("INSERT INTO registro_escrituras (cuenta, tabla, clave, accion) "
                                                       "VALUES ('ADMIN', 'Movimientos', %1, 'C')").arg(k)},
        {"CAJERO", "reads the record", QStringLiteral("SELECT COUNT(*) FROM registro_escrituras")},
        {"JEFE", "writes the record", QStringLiteral("INSERT INTO registro_escrituras (cuenta, tabla, clave, accion) "
                                                     "VALUES ('ADMIN', 'Movimientos', %1, 'C')").arg(k)},
        {"JEFE", "rewrites the record", QStringLiteral("UPDATE registro_escrituras SET cuenta = 'ADMIN'")},
        {"JEFE", "deletes the record", QStringLiteral("DELETE FROM registro_escrituras")},
        {"CAJERO", "reads the marks", QStringLiteral("SELECT marca FROM marcas_escritura")},
        {"JEFE", "reads the marks", QStringLiteral("SELECT marca FROM marcas_escritura")},
        {"CAJERO", "writes a mark in JEFE's name",
         QStringLiteral("INSERT INTO marcas_escritura (marca, hora, cuenta) VALUES ('OTRA7732', NOW(), 'JEFE')")},
        {"CAJERO", "renames a mark", QStringLiteral("UPDATE marcas_escritura SET cuenta = 'CAJERO'")},
        {"JEFE", "deletes a recent mark", QStringLiteral("DELETE FROM marcas_escritura WHERE hora > NOW() - INTERVAL 1 DAY")},
        {"CAJERO", "marks ADMIN's messages read",
         QStringLiteral("UPDATE Mensages SET Estado = '1', Fecha_Lectura = NOW() WHERE Receptor = 'ADMIN'")},
        {"JEFE", "marks ADMIN's messages read",
         QStringLiteral("UPDATE Mensages SET Estado = '1', Fecha_Lectura = NOW() WHERE Receptor = 'ADMIN'")},
        {"JEFE", "takes ADMIN's messages", QStringLiteral("UPDATE Mensages SET Receptor = 'JEFE' WHERE Receptor = 'ADMIN'")},
        {"JEFE", "signs ADMIN's messages", QStringLiteral("UPDATE Mensages SET Emisor = 'JEFE' WHERE Emisor = 'ADMIN'")},
        {"JEFE", "rewrites a message", QStringLiteral("UPDATE Mensages SET Mensage = 'OTRO' WHERE Receptor = 'ADMIN'")},
    };
    ASSERT_EQ(admin(QByteArrayLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Asunto) VALUES "
                                      "(NOW(), 'ADMIN', 'CAJERO', 'ARQUEO', 'CAJA'), (NOW(), 'CAJERO', 'ADMIN', 'LISTO', 'CAJA'), "
                                      "(NOW(), 'ADMIN', 'ADMIN', 'NOTA', 'YO');\n"))
                  .code,
              0);
    const QString antes = adminValor(QStringLiteral(
        "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM registro_escrituras), (SELECT GROUP_CONCAT(marca, cuenta ORDER BY marca) "
        "FROM marcas_escritura), (SELECT GROUP_CONCAT(Emisor, Receptor, Estado, Mensage ORDER BY Cod_Mensage) FROM Mensages))"));
    for (const Rechazo& r : rechazados) {
        SCOPED_TRACE(std::string(r.quien) + " " + r.que);
        EXPECT_NE(corre(QString::fromLatin1(r.quien) == QLatin1String("CAJERO") ? clerk : jefe, r.sql), QString())
            << "the server let it through";
    }
    EXPECT_EQ(adminValor(QStringLiteral(
                  "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM registro_escrituras), (SELECT GROUP_CONCAT(marca, cuenta "
                  "ORDER BY marca) FROM marcas_escritura), (SELECT GROUP_CONCAT(Emisor, Receptor, Estado, Mensage ORDER BY "
                  "Cod_Mensage) FROM Mensages))")),
              antes);
    // What the finding-out of a lost answer reads: his own account's marks; another's, even
    // read uncommitted, are not there.
    {
        QSqlQuery q(clerk);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM marcas_propias")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    const auto propia = [](QSqlDatabase c, const QString& marca) {
        QSqlQuery q(c);
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT 1 FROM marcas_propias WHERE marca = ? LOCK IN SHARE MODE")));
        q.addBindValue(marca);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.next();
    };
    // JEFE's write rolls back; the clerk plants its mark: it is stored as his, and JEFE's
    // finding-out tells the truth, not stored.
    ASSERT_TRUE(abierta.exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(corre(clerk, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('MARCAJEFE7731', NOW())")),
              QString());
    EXPECT_EQ(adminValor(QStringLiteral("SELECT cuenta FROM marcas_escritura WHERE marca = 'MARCAJEFE7731'")),
              QStringLiteral("CAJERO"));
    EXPECT_FALSE(propia(jefe, QStringLiteral("MARCAJEFE7731")));
    EXPECT_TRUE(propia(clerk, QStringLiteral("MARCAJEFE7731")));
    // A mark JEFE stores is his, and his finding-out finds it.
    EXPECT_EQ(corre(jefe, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('MARCAJEFE7733', NOW())")),
              QString());
    EXPECT_TRUE(propia(jefe, QStringLiteral("MARCAJEFE7733")));
    EXPECT_FALSE(propia(clerk, QStringLiteral("MARCAJEFE7733")));

    // His own message he marks read; ADMIN's unread ones stay unread.
    EXPECT_EQ(corre(clerk, QStringLiteral("UPDATE Mensages SET Estado = '1', Fecha_Lectura = NOW() WHERE Receptor = 'CAJERO'")),
              QString());
    EXPECT_EQ(adminValor(QStringLiteral("SELECT GROUP_CONCAT(Receptor, Estado ORDER BY Cod_Mensage) FROM Mensages")),
              QStringLiteral("CAJERO1,ADMIN0,ADMIN0"));
    // The users screen's rename still takes a person's messages with him.
    EXPECT_EQ(corre(jefe, QStringLiteral("UPDATE Usuarios SET Usuario = 'CAJERO2' WHERE Usuario = 'CAJERO'")), QString());
    EXPECT_EQ(corre(jefe, QStringLiteral("UPDATE Mensages SET Receptor = 'CAJERO2' WHERE Receptor = 'CAJERO'")), QString());
    EXPECT_EQ(corre(jefe, QStringLiteral("UPDATE Mensages SET Emisor = 'CAJERO2' WHERE Emisor = 'CAJERO'")), QString());
    // ... and gives no one's back to another.
    EXPECT_NE(corre(jefe, QStringLiteral("UPDATE Mensages SET Receptor = 'JEFE' WHERE Receptor = 'CAJERO2'")), QString());
    EXPECT_EQ(adminValor(QStringLiteral("SELECT GROUP_CONCAT(Emisor, '>', Receptor ORDER BY Cod_Mensage) FROM Mensages")),
              QStringLiteral("ADMIN>CAJERO2,CAJERO2>ADMIN,ADMIN>ADMIN"));
}


// A session that outlives a change of its person's account (on a cluster, his session on a
// node the users screen's KILL does not reach: here the change is made as it reaches that
// node, the row and the account but not the KILL) stores nothing from then on, and cannot
// give the change back: disabled, deleted or renamed, no write mark and no money row; no
// longer "TODOS", no user, right, menu or account of anyone, his own row included. What
// he may still do as a clerk he does.
TEST_F(CompanyAccounts, ASessionThatOutlivesAChangeOfItsAccountStoresNothingAndCannotGiveItBack)
{
    const qint64 cajero = persona(QStringLiteral("CAJERO"), QStringLiteral("QUELMA"), QStringLiteral("CAJA1"));
    const qint64 jefe = persona(QStringLiteral("JEFE"), QStringLiteral("TODOS"), QStringLiteral("JEFE1"));
    persona(QStringLiteral("BAJA"), QStringLiteral("QUELMA"), QStringLiteral("BAJA1"));
    persona(QStringLiteral("VIEJO"), QStringLiteral("QUELMA"), QStringLiteral("VIEJO1"));
    ASSERT_GT(cajero, 0);
    ASSERT_GT(jefe, 0);
    std::map<QString, QSqlDatabase> sesion;
    for (const auto& [quien, clave] : std::map<QString, QString>{{"CAJERO", "CAJA1"}, {"JEFE", "JEFE1"},
                                                                 {"BAJA", "BAJA1"}, {"VIEJO", "VIEJO1"}}) {
        sesion[quien] = cliente(quien, clave);
        // Until the change, each stores as his screens do.
        EXPECT_EQ(corre(sesion[quien], QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('ANTES%1', NOW())")
                                           .arg(quien)),
                  QString())
            << quien.toStdString();
    }
    // ADMIN's changes, as another node receives them.
    const Salida r = admin(QByteArrayLiteral(
        "UPDATE Usuarios SET Estado = '1' WHERE Usuario = 'CAJERO';\n"
        "ALTER USER 'CAJERO'@'127.0.0.1' ACCOUNT LOCK;\n"
        "UPDATE Usuarios SET Sucursal = 'QUELMA' WHERE Usuario = 'JEFE';\n"
        "REVOKE marvo_todos FROM 'JEFE'@'127.0.0.1';\n"
        "GRANT marvo_estacion TO 'JEFE'@'127.0.0.1';\n"
        "SET DEFAULT ROLE marvo_estacion FOR 'JEFE'@'127.0.0.1';\n"
        "DELETE FROM Usuarios WHERE Usuario = 'BAJA';\n"
        "DROP USER 'BAJA'@'127.0.0.1';\n"
        "UPDATE Usuarios SET Usuario = 'NUEVO' WHERE Usuario = 'VIEJO';\n"
        "RENAME USER 'VIEJO'@'127.0.0.1' TO 'NUEVO'@'127.0.0.1';\n"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const auto& [quien, c] : sesion) EXPECT_TRUE(vive(c)) << quien.toStdString() << ": no session outlived it";

    struct Caso {
        const char* quien;
        const char* que;
        QString sql;
    };
    const std::vector<Caso> rechazados = {
        {"CAJERO", "stores a write mark", QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES1', NOW())")},
        {"CAJERO", "stores a cash row",
         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor) VALUES ('E_C', CURDATE(), 1, 5000)")},
        {"CAJERO", "changes a cash row", QStringLiteral("UPDATE Movimientos SET Valor = 1 WHERE Serie = 'TR_B'")},
        {"CAJERO", "deletes a cash row", QStringLiteral("DELETE FROM Movimientos WHERE Serie = 'TR_B'")},
        {"CAJERO", "adds a box", QStringLiteral("INSERT INTO Cuentas (Descripcion, Moneda, Sucursal) VALUES ('OTRA', 'G$', 'QUELMA')")},
        {"CAJERO", "enables himself", QStringLiteral("UPDATE Usuarios SET Estado = '0' WHERE Usuario = 'CAJERO'")},
        {"CAJERO", "adds a supplier", QStringLiteral("INSERT INTO Proveedores (Proveedor) VALUES ('DESPUES DE LA BAJA')")},
        {"CAJERO", "takes a number", QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES ('despues', 1)")},
        {"BAJA", "adds a customer", QStringLiteral("INSERT INTO Clientes (Nombre) VALUES ('DESPUES DE LA BAJA')")},
        {"VIEJO", "sends a message", QStringLiteral("INSERT INTO Mensages (Emisor, Receptor, Mensage) VALUES ('VIEJO', 'JEFE', 'X')")},
        {"JEFE", "sets the version", QStringLiteral("UPDATE version SET Version = Version + 1")},
        {"JEFE", "marks the structure", QStringLiteral("UPDATE estructura SET Nivel = 0")},
        {"BAJA", "stores a write mark", QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES2', NOW())")},
        {"BAJA", "stores a cash row",
         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor) VALUES ('E_C', CURDATE(), 1, 5000)")},
        {"VIEJO", "stores a write mark", QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES3', NOW())")},
        {"VIEJO", "stores a cash row",
         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Valor) VALUES ('E_C', CURDATE(), 1, 5000)")},
        {"JEFE", "writes a right",
         QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (%1, 18)").arg(cajero)},
        {"JEFE", "gives a box", QStringLiteral("INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) "
                                               "VALUES ('1', %1, 'X', 'X')")
                                    .arg(jefe)},
        {"JEFE", "takes back TODOS", QStringLiteral("UPDATE Usuarios SET Sucursal = 'TODOS' WHERE Usuario = 'JEFE'")},
        {"JEFE", "enables CAJERO", QStringLiteral("UPDATE Usuarios SET Estado = '0' WHERE Usuario = 'CAJERO'")},
        {"JEFE", "makes a user", QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal) VALUES ('OTRO', 'TODOS')")},
        {"JEFE", "deletes a user", QStringLiteral("DELETE FROM Usuarios WHERE Usuario = 'CAJERO'")},
        {"JEFE", "gives himself his account's role back", QStringLiteral("CALL cuenta_usuario(NULL, %1, NULL)").arg(jefe)},
        {"JEFE", "unlocks CAJERO's account", QStringLiteral("CALL cuenta_usuario(NULL, %1, NULL)").arg(cajero)},
        {"JEFE", "changes the menu", QStringLiteral("UPDATE menu SET Descripcion = 'X' WHERE Cod_Permiso = 1")},
    };
    const QString estado = QStringLiteral(
        "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM marcas_escritura), "
        "(SELECT GROUP_CONCAT(Cod_Movimientos, Valor ORDER BY Cod_Movimientos) FROM Movimientos), "
        "(SELECT COUNT(*) FROM Cuentas), (SELECT COUNT(*) FROM Usuario_Permisos), (SELECT COUNT(*) FROM usuarios_permisos_cajas), "
        "(SELECT GROUP_CONCAT(Usuario, Sucursal, Estado ORDER BY Cod_Usuario) FROM Usuarios), (SELECT MAX(Version) FROM version), "
        "(SELECT GROUP_CONCAT(Descripcion ORDER BY Cod_Permiso) FROM menu), "
        "(SELECT COUNT(*) FROM Proveedores), (SELECT COUNT(*) FROM numeradores), (SELECT COUNT(*) FROM Clientes), "
        "(SELECT COUNT(*) FROM Mensages), (SELECT GROUP_CONCAT(Nivel) FROM estructura), "
        "(SELECT GROUP_CONCAT(User, JSON_VALUE(Priv, '$.account_locked'), COALESCE(JSON_VALUE(Priv, '$.default_role'), '') "
        "ORDER BY User) FROM mysql.global_priv), (SELECT GROUP_CONCAT(User, Role ORDER BY User, Role) FROM mysql.roles_mapping))");
    const QString antes = adminValor(estado);
    for (const Caso& c : rechazados) {
        SCOPED_TRACE(std::string(c.quien) + " " + c.que);
        EXPECT_NE(corre(sesion[QString::fromLatin1(c.quien)], c.sql), QString()) << "the server let it through";
    }
    EXPECT_EQ(adminValor(estado), antes);
    // JEFE, a clerk now, still stores what a clerk's screens store.
    EXPECT_EQ(corre(sesion[QStringLiteral("JEFE")],
                    QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES ('DESPUES4', NOW())")),
              QString());
    EXPECT_EQ(corre(sesion[QStringLiteral("JEFE")], QStringLiteral("UPDATE Usuarios SET Online = NOW() WHERE Usuario = 'JEFE'")),
              QString());
    EXPECT_EQ(adminValor(QStringLiteral("SELECT GROUP_CONCAT(marca ORDER BY marca) FROM marcas_escritura WHERE marca LIKE 'DESPUES%'")),
              QStringLiteral("DESPUES4"));
}

// A database the company brings, with its users: the move gives each his account, locked
// until the administrator gives him a password in the users screen.
class CompanyAccountsMoved : public CompanyAccounts {
protected:
    void antesDeLosRoles() override
    {
        const Salida r = admin(QByteArrayLiteral(
            "INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES "
            "('maria', 'QUELMA', 'CLAVE VIEJA', '0'), ('GERENTE', 'TODOS', 'OTRA', '0'), ('BAJA', 'QUELMA', 'X', '1');\n"));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
};

TEST_F(CompanyAccountsMoved, EveryUserOfTheDatabaseGetsALockedAccountUntilTheUsersScreenGivesItAPassword)
{
    // The roles' command gave each his account; the move, run again, keeps them.
    EXPECT_TRUE(rolesSaid_.contains(QStringLiteral("wait, locked, for the password that ADMINISTRADOR > USUARIOS gives each: "
                                                   "BAJA, GERENTE, MARIA")))
        << rolesSaid_.toStdString();
    const QString triggers = adminValor(QStringLiteral("SELECT GROUP_CONCAT(TRIGGER_NAME ORDER BY TRIGGER_NAME) FROM "
                                                       "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'marvo'"));
    EXPECT_TRUE(triggers.contains(QLatin1String("registro_movimientos_cambio"))) << triggers.toStdString();
    const Salida r = run(script_,
                         {QStringLiteral("move"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                          QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador"), QStringLiteral("--ca"),
                          testsupport::tls().ca},
                         (adminPassword_ + QLatin1Char('\n')).toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("BAJA, GERENTE, MARIA"))) << r.out.toStdString();
    // The move recorded none of its repairs, and the checks and the record go on after it.
    EXPECT_EQ(adminValor(QStringLiteral("SELECT COUNT(*) FROM registro_escrituras")), QStringLiteral("0"));
    EXPECT_EQ(adminValor(QStringLiteral("SELECT GROUP_CONCAT(TRIGGER_NAME ORDER BY TRIGGER_NAME) FROM "
                                        "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'marvo'")),
              triggers);
    EXPECT_EQ(adminValor(QStringLiteral("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), 7300); "
                                        "SELECT CONCAT_WS(' ', cuenta, tabla, accion, JSON_VALUE(despues, '$.USD_GS')) "
                                        "FROM registro_escrituras")),
              QStringLiteral("instalador cambio A 7300.00"));
    for (const auto& [usuario, cuenta] : std::map<QString, QString>{{"MARIA", "1/marvo_estacion"},
                                                                    {"GERENTE", "1/marvo_todos"},
                                                                    {"BAJA", "1/marvo_estacion"},
                                                                    {"ADMIN", "0/marvo_todos"}})
        EXPECT_EQ(cuentaBloqueada(usuario), cuenta) << usuario.toStdString();
    // Her account has no password yet: her old one opens nothing.
    EXPECT_EQ(entra(QStringLiteral("MARIA"), QStringLiteral("CLAVE VIEJA")), Login::mensajeClaveIncorrecta());
    bool abierta = true;
    cliente(QStringLiteral("MARIA"), QString(), &abierta);
    EXPECT_FALSE(abierta);

    // The administrator gives MARIA a password: she logs in with it.
    ASSERT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    Crear_Usuario* g = Crear_Usuario::get();
    g->Show();
    ASSERT_TRUE(g->Timer1->fireIfArmed());
    const QString cod = adminValor(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'MARIA'"));
    int fila = -1;
    for (int i = 1; i < g->MSHFlexGrid1->Rows(); ++i)
        if (g->MSHFlexGrid1->TextMatrix(i, 0) == cod) fila = i;
    ASSERT_GT(fila, 0);
    g->MSHFlexGrid1->clickCell(fila, 1);
    ASSERT_TRUE(g->Timer2->fireIfArmed());
    g->Command6->click();
    QTest::keyClicks(g->Text7, "nueva1");
    Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
    g->Command1->click();
    EXPECT_EQ(cuentaBloqueada(QStringLiteral("MARIA")), QStringLiteral("0/marvo_estacion"));
    EXPECT_EQ(entra(QStringLiteral("MARIA"), QStringLiteral("NUEVA1")), QString());
    // The disabled one stays locked whatever he is given, until he is enabled.
    EXPECT_EQ(cuentaBloqueada(QStringLiteral("BAJA")), QStringLiteral("1/marvo_estacion"));
}

// A database whose users include one named like an account of the server that is not the
// system's: the roles' command gives every other user his account, past him, and names him
// with what to do; `--create-admin` refuses such a name before storing anything; the roles'
// command run again with another --from moves every account there.
class CompanyAccountsForeignName : public CompanyAccounts {
protected:
    void antesDeLosRoles() override
    {
        const Salida r = admin(QByteArrayLiteral(
            "CREATE USER 'AJENO'@'127.0.0.1' IDENTIFIED BY 'ajena';\n"
            "CREATE USER 'OTRO'@'%' IDENTIFIED BY 'otra';\n"
            "INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES "
            "('ANTES', 'QUELMA', '', '0'), ('ajeno', 'QUELMA', '', '0'), ('DESPUES', 'TODOS', '', '0');\n"));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
};

TEST_F(CompanyAccountsForeignName, TheStepsGoOnPastAUserNamedLikeAServersAccountAndNameHim)
{
    EXPECT_TRUE(rolesSaid_.contains(QStringLiteral(
        "these users have no account, for their name is an account of the server that is not the program's: AJENO; "
        "rename each in ADMINISTRADOR > USUARIOS")))
        << rolesSaid_.toStdString();
    EXPECT_TRUE(rolesSaid_.contains(QStringLiteral("gives each: ANTES, DESPUES\n"))) << rolesSaid_.toStdString();
    EXPECT_EQ(cuentas(), QStringLiteral("ADMIN=0/marvo_todos ANTES=1/marvo_estacion DESPUES=1/marvo_todos"));
    EXPECT_EQ(adminValor(QStringLiteral("SELECT COUNT(*) FROM mysql.roles_mapping WHERE User = 'AJENO'")), QStringLiteral("0"));

    // The first administrator under the name of a server's account: refused, nothing stored.
    const QString antes = adminValor(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM Usuarios), '/', (SELECT COUNT(*) FROM Funcionarios))"));
    const QString program = qEnvironmentVariable("MARVO_BUILD_DIR") + QStringLiteral("/marvo");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const Salida r = run(program,
                             {QStringLiteral("--settings"), settings_, QStringLiteral("--create-admin"), QStringLiteral("otro"),
                              QStringLiteral("--admin"), QStringLiteral("instalador")},
                             (adminPassword_ + QLatin1Char('\n')).toUtf8(),
                             {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("EL NOMBRE OTRO ES YA UNA CUENTA DEL SERVIDOR QUE NO ES DEL SISTEMA: "
                                                  "ELIJA OTRO NOMBRE. NO SE CAMBIO NADA")))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(adminValor(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM Usuarios), '/', (SELECT COUNT(*) FROM Funcionarios))")),
                  antes);
    }
    EXPECT_EQ(adminValor(QStringLiteral("SELECT COUNT(*) FROM mysql.roles_mapping WHERE User = 'OTRO'")), QStringLiteral("0"));

    // The roles again, the stations now anywhere in 127.0.0.*: every account moves there,
    // with its password, and the user named like a server's account is named again.
    const Salida r = run(script_,
                         {QStringLiteral("roles"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                          QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador"), QStringLiteral("--from"),
                          QStringLiteral("127.0.0.%"), QStringLiteral("--ca"), testsupport::tls().ca},
                         (adminPassword_ + QLatin1Char('\n')).toUtf8());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("AJENO; rename each"))) << r.out.toStdString();
    EXPECT_EQ(adminValor(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT(User, '@', Host) ORDER BY User SEPARATOR ' ') "
                                        "FROM mysql.roles_mapping WHERE Admin_option = 'N'")),
              QStringLiteral("ADMIN@127.0.0.% ANTES@127.0.0.% DESPUES@127.0.0.%"));
    EXPECT_EQ(cuentas(), QStringLiteral("ADMIN=0/marvo_todos ANTES=1/marvo_estacion DESPUES=1/marvo_todos"));
    EXPECT_EQ(entra(QStringLiteral("ADMIN"), adminClave_), QString());
    EXPECT_EQ(sinClave(), QStringList());
}

// A company of the previous release, every station running as the one account `marvo`,
// follows README from it to the people's accounts: the roles, a password for each user on
// ADMINISTRADOR > USUARIOS at a station still running as `marvo`, the settings emptied, the
// shared account dropped. Every user then logs in with the password given, nobody else.
class CompanyAccountsShared : public CompanyAccounts {
protected:
    void antesDeLosRoles() override
    {
        Salida r = run(script_,
                       {QStringLiteral("account"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                        QString::number(port_), QStringLiteral("--admin"), QStringLiteral("instalador"), QStringLiteral("--from"),
                        QStringLiteral("127.0.0.1"), QStringLiteral("--ca"), testsupport::tls().ca, QStringLiteral("-")},
                       (adminPassword_ + QLatin1Char('\n') + compartida_ + QLatin1Char('\n')).toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = admin(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES "
                                 "('JEFE', 'TODOS', '%1', '0'), ('CAJERO', 'QUELMA', '%2', '0');\n")
                      .arg(Passwords::hash(QStringLiteral("J0")), Passwords::hash(QStringLiteral("C0")))
                      .toUtf8());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    void conCuenta(const QString& usuario, const QString& clave)
    {
        rt::DbSettings s = rt::Settings::database();
        s.user = usuario;
        s.password = clave;
        ASSERT_TRUE(rt::Settings::write(settings_, s, QString()));
        rt::Settings::setFile(settings_);
    }
    const QString compartida_ = QStringLiteral("Compartida-") + QString::number(QRandomGenerator::system()->generate(), 36);
};

TEST_F(CompanyAccountsShared, ThePreviousReleasesSharedAccountCompanyFollowsReadmeToItsPeoplesAccounts)
{
    EXPECT_TRUE(rolesSaid_.contains(QStringLiteral("the stations' one account ('marvo'@'127.0.0.1') makes the people's "
                                                   "accounts follow ADMINISTRADOR > USUARIOS until it is dropped")))
        << rolesSaid_.toStdString();
    EXPECT_TRUE(rolesSaid_.contains(QStringLiteral("gives each: CAJERO, JEFE"))) << rolesSaid_.toStdString();
    // JEFE, at a station still running as `marvo`, gives himself and CAJERO a password.
    conCuenta(QStringLiteral("marvo"), compartida_);
    const QString jefe = adminValor(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'JEFE'"));
    const QString cajero = adminValor(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'CAJERO'"));
    for (const auto& [cod, clave] : std::vector<std::pair<QString, QString>>{{cajero, "c1"}, {jefe, "j1"}}) {
        SCOPED_TRACE(cod.toStdString());
        ASSERT_EQ(entra(QStringLiteral("JEFE"), QStringLiteral("J0")), QString());
        Crear_Usuario* g = Crear_Usuario::get();
        g->Show();
        ASSERT_TRUE(g->Timer1->fireIfArmed());
        int fila = -1;
        for (int r = 1; r < g->MSHFlexGrid1->Rows(); ++r)
            if (g->MSHFlexGrid1->TextMatrix(r, 0) == cod) fila = r;
        ASSERT_GT(fila, 0);
        g->MSHFlexGrid1->clickCell(fila, 1);
        ASSERT_TRUE(g->Timer2->fireIfArmed());
        g->Command6->click();
        QTest::keyClicks(g->Text7, clave);
        Boxes::reset();
        Boxes::expect(QStringLiteral("Esta seguro que desea Modificar"), rt::vbYes);
        Boxes::answerAll(rt::vbOK);
        g->Command1->click();
        EXPECT_EQ(Boxes::texts().size(), 1) << Boxes::texts().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(cuentas(), QStringLiteral("ADMIN=0/marvo_todos CAJERO=0/marvo_estacion JEFE=0/marvo_todos"));
    // The settings emptied, the shared account dropped: each logs in as himself.
    conCuenta(QString(), QString());
    ASSERT_EQ(admin(QByteArrayLiteral("DROP USER 'marvo'@'127.0.0.1';\n")).code, 0);
    EXPECT_EQ(entra(QStringLiteral("JEFE"), QStringLiteral("J1")), QString());
    EXPECT_EQ(session::Session::current().login, QStringLiteral("JEFE"));
    EXPECT_EQ(entra(QStringLiteral("CAJERO"), QStringLiteral("C1")), QString());
    EXPECT_EQ(entra(QStringLiteral("CAJERO"), QStringLiteral("C0")), Login::mensajeClaveIncorrecta());
    EXPECT_EQ(entra(QStringLiteral("JEFE"), QStringLiteral("J0")), Login::mensajeClaveIncorrecta());
    EXPECT_EQ(sinClave(), QStringList());
    bool abierta = true;
    cliente(QStringLiteral("marvo"), compartida_, &abierta);
    EXPECT_FALSE(abierta);
}

}  // namespace
