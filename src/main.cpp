/*
 * Starts the Qt application, lets a command-line option replace the settings file, then opens two
 * connections through Comandos_Consultas and closes them before returning 0.
 */
#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("marvo"));
    QApplication::setApplicationVersion(QStringLiteral("12"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Settings file to use."), QStringLiteral("FILE"));
    parser.addOption(settings);
    parser.process(app);
    // Stands before the connections open, so that the chosen file is already in force for whatever
    // they read through rt::Settings.
    if (parser.isSet(settings)) rt::Settings::setFile(parser.value(settings));

    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
    Comandos_Consultas::closeAll();
    return 0;
}
