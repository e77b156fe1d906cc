#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "runtime/Translations.h"
#include "session/Administrador.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Passwords.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>
#include <memory>

namespace {

// Runs without windows (no display needed): creating the administrator, or the help.
bool wantsCommandLineOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--create-admin" || a.startsWith("--create-admin=") || a == "--hash-passwords" || a == "--help" ||
            a == "-h" || a == "--help-all")
            return true;
    }
    return false;
}

// `--create-admin NAME`: the first account of a new database, with its employee. Prints
// its password and its special password once; a name already taken fails and changes
// nothing.
int createAdmin(const QString& name, const QString& admin)
{
    if (name.trimmed().isEmpty()) {
        std::fprintf(stderr, "--create-admin needs a user name\n");
        return 2;
    }
    // No windows here: a connection failure is told on the terminal, not retried.
    rt::setMsgBoxResponder([](const rt::MsgBoxCall& call) {
        std::fprintf(stderr, "%s\n", qPrintable(call.text));
        return int(rt::vbNo);
    });
    // On a company's server (the settings name no account) the server's administrator
    // makes the first person: his name given with --admin, his password asked on the
    // terminal or read from the first line of standard input, never on the command line.
    if (Comandos_Consultas::cuentasPropias()) {
        if (admin.trimmed().isEmpty()) {
            std::fprintf(stderr, "The settings name no account (a company's server where each person logs in as "
                                 "himself): name the server's administrator with --admin USER\n");
            return 2;
        }
        QTextStream in(stdin);
        termios antes{};
        const bool terminal = isatty(0) && tcgetattr(0, &antes) == 0;
        if (terminal) {
            std::fprintf(stderr, "Clave de %s: ", qPrintable(admin));
            std::fflush(stderr);
            termios sinEco = antes;
            sinEco.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(0, TCSANOW, &sinEco);
        }
        const QString clave = in.readLine();
        if (terminal) {
            tcsetattr(0, TCSANOW, &antes);
            std::fprintf(stderr, "\n");
        }
        Comandos_Consultas::usarCuenta(admin.trimmed(), clave);
    }
    try {
        Comandos_Consultas::Abrir_MYCONEX();
    } catch (const std::exception& e) {
        // The database refused the program's session (a move or a restore under way).
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!Comandos_Consultas::MYCONEX().isOpen()) {
        // The server's refusal of the administrator's own account (any other failure was
        // told by the connection's question above).
        const QString cuenta = admin.trimmed();
        switch (Comandos_Consultas::rechazoDeCuenta()) {
        case Comandos_Consultas::Rechazo::Clave:
            std::fprintf(stderr, "EL SERVIDOR DE LA BASE DE DATOS RECHAZO LA CUENTA \"%s\" (--admin) O SU CLAVE; NO SE "
                                 "CAMBIA NADA.\n", qPrintable(cuenta));
            break;
        case Comandos_Consultas::Rechazo::Bloqueada:
            std::fprintf(stderr, "LA CUENTA \"%s\" (--admin) ESTA BLOQUEADA EN EL SERVIDOR DE LA BASE DE DATOS; NO SE "
                                 "CAMBIA NADA.\n", qPrintable(cuenta));
            break;
        case Comandos_Consultas::Rechazo::Ninguno: break;
        }
        return 1;
    }
    try {
        const std::optional<Administrador::Creado> creado = Administrador::crear(name);
        const QString user = name.trimmed().toUpper();
        if (!creado) {
            std::fprintf(stderr, "El usuario %s ya existe; no se cambia nada.\n", qPrintable(user));
            Comandos_Consultas::closeAll();
            return 1;
        }
        std::printf("Usuario %s, clave: %s\nClave especial (ADMINISTRADOR > USUARIOS): %s\n", qPrintable(user),
                    qPrintable(creado->clave), qPrintable(creado->claveEspecial));
        std::fflush(stdout);
        if (!creado->sesiones.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(Comandos_Consultas::mensajeSesionesEnOtrosNodos(user, creado->sesiones)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Comandos_Consultas::closeAll();
        return 1;
    }
    Comandos_Consultas::closeAll();
    return 0;
}

// `--hash-passwords`: the hash of every clear-text password of `Usuarios`, as the login
// would store it at that user's next login (the end of a move). Reads the rows as the
// command-line client prints `SELECT Cod_Usuario, HEX(Password)` (one a line, a tab
// between), and writes the statements that put each hash in place of its clear text, for
// that client to run: one transaction, each row changed only while it still holds the
// value read. Nothing but digits, hex digits and the hash's own letters reaches the text.
int hashPasswords()
{
    static const QRegularExpression row(QStringLiteral("^([0-9]+)\t((?:[0-9A-F]{2})*)$"));
    static const QRegularExpression hashed(QStringLiteral("^[A-Za-z0-9$=,+/.-]+$"));
    QTextStream in(stdin);
    QTextStream out(stdout);
    out << "START TRANSACTION;\n";
    for (QString line; in.readLineInto(&line);) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) {
            std::fprintf(stderr, "--hash-passwords: a line that is no user's code and password (not shown)\n");
            return 1;
        }
        const QByteArray hex = m.captured(2).toLatin1();
        const QString stored = QString::fromUtf8(QByteArray::fromHex(hex));
        if (Passwords::isHash(stored) || Passwords::significant(stored).isEmpty()) continue;
        const QString h = Passwords::hash(stored);
        if (!hashed.match(h).hasMatch()) {
            std::fprintf(stderr, "--hash-passwords: an unexpected hash\n");
            return 1;
        }
        out << "UPDATE Usuarios SET Password = '" << h << "' WHERE Cod_Usuario = " << m.captured(1)
            << " AND Password = " << (hex.isEmpty() ? QStringLiteral("''") : QStringLiteral("UNHEX('%1')").arg(QString::fromLatin1(hex)))
            << ";\n";
    }
    out << "COMMIT;\n";
    out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    rt::prepareEnvironment();
    std::unique_ptr<QCoreApplication> app(wantsCommandLineOnly(argc, argv) ? new QCoreApplication(argc, argv)
                                                                           : new QApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("marvo"));
    QCoreApplication::setApplicationVersion(QString::number(Login::kVersion));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Settings file to use."), QStringLiteral("FILE"));
    QCommandLineOption createAdminOption(QStringLiteral("create-admin"),
                                         QStringLiteral("Creates the administrator NAME (scope TODOS) and its "
                                                        "employee when NAME does not exist, and prints its password "
                                                        "and special password once."),
                                         QStringLiteral("NAME"));
    QCommandLineOption hashPasswordsOption(QStringLiteral("hash-passwords"),
                                           QStringLiteral("Reads users' codes and hexadecimal clear-text "
                                                          "passwords and writes the SQL that stores their hashes "
                                                          "(used by scripts/marvo-db)."));
    QCommandLineOption adminOption(QStringLiteral("admin"),
                                   QStringLiteral("With --create-admin on a company's server: the server's "
                                                  "administrator who makes the first person's account (its password "
                                                  "asked, or the first line of standard input)."),
                                   QStringLiteral("USER"));
    parser.addOption(settings);
    parser.addOption(createAdminOption);
    parser.addOption(adminOption);
    parser.addOption(hashPasswordsOption);
    parser.process(*app);
    if (parser.isSet(settings)) rt::Settings::setFile(parser.value(settings));

    if (parser.isSet(createAdminOption)) return createAdmin(parser.value(createAdminOption), parser.value(adminOption));
    if (parser.isSet(hashPasswordsOption)) return hashPasswords();

    rt::loadSpanish();
    // The program ends only by closing the login or the main window, or SALIR.
    QApplication::setQuitOnLastWindowClosed(false);
    Login::get()->Show();
    const int rc = app->exec();
    Comandos_Consultas::closeAll();
    return rc;
}
