#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/Administrador.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <memory>

namespace {

// Runs without windows (no display needed): creating the administrator, or the help.
bool wantsCommandLineOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--create-admin" || a.startsWith("--create-admin=") || a == "--help" || a == "-h" ||
            a == "--help-all")
            return true;
    }
    return false;
}

// `--create-admin NAME`: the first account of a new database, with its employee. Prints
// its password and its special password once; a name already taken fails and changes
// nothing.
int createAdmin(const QString& name)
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
    Comandos_Consultas::Abrir_MYCONEX();
    if (!Comandos_Consultas::MYCONEX().isOpen()) return 1;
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Comandos_Consultas::closeAll();
        return 1;
    }
    Comandos_Consultas::closeAll();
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
    parser.addOption(settings);
    parser.addOption(createAdminOption);
    parser.process(*app);
    if (parser.isSet(settings)) rt::Settings::setFile(parser.value(settings));

    if (parser.isSet(createAdminOption)) return createAdmin(parser.value(createAdminOption));

    // The program ends only by closing the login or the main window, or SALIR.
    QApplication::setQuitOnLastWindowClosed(false);
    Login::get()->Show();
    const int rc = app->exec();
    Comandos_Consultas::closeAll();
    return rc;
}
