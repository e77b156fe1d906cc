/*
 * Holds one process-wide loader function: registering replaces it, and each lookup calls it, or
 * yields nullptr while none is stored.
 */
#include "session/MainWindow.h"

namespace session {

namespace {
using Cargador = MainWindow* (*)();
Cargador& cargador()
{
    static Cargador c = nullptr;
    return c;
}
}  // namespace

MainWindow* mainWindow()
{
    return cargador() ? cargador()() : nullptr;
}

void registrarMainWindow(MainWindow* (*cargar)())
{
    cargador() = cargar;
}

}  // namespace session
