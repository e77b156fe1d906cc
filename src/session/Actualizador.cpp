/*
 * Runs the command kept in the settings, telling an empty setting apart from a start that failed,
 * and holds the message texts for those two outcomes.
 */
#include "session/Actualizador.h"

#include "runtime/Settings.h"

namespace Actualizador {

QString mensajeSinActualizador()
{
    return QStringLiteral("NO HAY PROGRAMA DE ACTUALIZACION CONFIGURADO");
}

QString mensajeFallo()
{
    return QStringLiteral("NO SE PUDO INICIAR EL PROGRAMA DE ACTUALIZACION");
}

Resultado iniciar()
{
    const QString cmd = rt::Settings::updater();
    if (cmd.isEmpty()) return Resultado::NoConfigurado;
    return rt::Shell(cmd) ? Resultado::Iniciado : Resultado::Fallo;
}

}  // namespace Actualizador
