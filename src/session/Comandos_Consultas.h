// The two database connections of the program and the server clock.
// MYCONEX serves reads, BD_S serves writes; both live from their first opening to the end.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace Comandos_Consultas {

QSqlDatabase MYCONEX();
QSqlDatabase BD_S();

// The server's date and time at the last call of Hora_Servidor (invalid before the first).
extern QDateTime FECHA_SERVIDOR;

// Open their connection when it is closed; on failure ask to retry ("No" leaves it closed).
void Abrir_MYCONEX();
void Abrir_BD_S();
// Reads the server clock into FECHA_SERVIDOR.
void Hora_Servidor();

// Closes both connections (the program's end, and tests between cases).
void closeAll();

}  // namespace Comandos_Consultas
