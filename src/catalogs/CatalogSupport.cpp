/*
 * Opens the read connection and then the write one for a register, with one message for a failure
 * of either.
 */
#include "catalogs/CatalogSupport.h"

#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"

namespace catalogs {

QString mensajeSinConexion()
{
    return QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS");
}

bool conectar()
{
    Comandos_Consultas::Abrir_MYCONEX();
    // The write connection is not tried when the read one stayed closed.
    if (Comandos_Consultas::MYCONEX().isOpen()) Comandos_Consultas::Abrir_BD_S();
    if (Comandos_Consultas::MYCONEX().isOpen() && Comandos_Consultas::BD_S().isOpen()) return true;
    rt::MsgBox(mensajeSinConexion(), rt::vbOKOnly);
    return false;
}

}  // namespace catalogs
