// The two database connections of the program and the server clock.
// MYCONEX serves reads, BD_S serves writes; both live from their first opening to the end.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace Comandos_Consultas {

QSqlDatabase MYCONEX();
QSqlDatabase BD_S();
// The reads no one pressed for (a count read every minute): a connection of their own,
// whose every wait is short, so that a server that went silent holds the window a few
// seconds, not a statement's whole time-out.
QSqlDatabase FONDO();
// Seconds a read of FONDO waits for the server.
constexpr int kEsperaFondo = 3;

// The server's date and time at the last call of Hora_Servidor (invalid before the first).
extern QDateTime FECHA_SERVIDOR;

// Points a connection at the database of the settings file (account, server or socket,
// exact decimals); a connect time-out in seconds when > 0. Every connection of the
// program is set up here, and opened by abrir(): the first time, and every time the
// runtime opens it again after it broke or was ended. A statement waits the settings'
// time-out, or `statementSeconds` when > 0.
void configurar(QSqlDatabase& c, int timeoutSeconds, int statementSeconds = 0);
// Opens a connection set up by configurar() (rt::db::open) and asks the database whether
// it takes the program's session now (session/Admision.h), before anything else runs on
// it. True when it is open; false when it could not be opened. When the database refuses
// it (a restore or a move under way, another version), the connection is left closed and
// Admision::Rechazo is thrown, with the step's message.
bool abrir(QSqlDatabase& c);

// Open their connection when it is closed; on failure ask to retry ("No" leaves it closed).
// When the server refused the account or its password, the question says so first
// (mensajeCuentaRechazada) and names the settings file.
void Abrir_MYCONEX();
void Abrir_BD_S();
// "EL SERVIDOR DE LA BASE DE DATOS RECHAZO LA CUENTA "<cuenta>" O SU CLAVE: REVISE user= Y
// password= EN [database] DEL ARCHIVO <settings file>."
QString mensajeCuentaRechazada(const QString& cuenta);
// Reads the server clock into FECHA_SERVIDOR.
void Hora_Servidor();

// Closes the connections (the program's end, and tests between cases).
void closeAll();

}  // namespace Comandos_Consultas
