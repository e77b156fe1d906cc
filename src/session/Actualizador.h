// The external updater named in the settings: started by the login when the database asks
// for another version, and by the main window's ACTUALIZAR SISTEMA.
#pragma once

#include <QString>

namespace Actualizador {

enum class Resultado { Iniciado, NoConfigurado, Fallo };

// Starts the updater without waiting for it.
Resultado iniciar();
QString mensajeFallo();
QString mensajeSinActualizador();

}  // namespace Actualizador
