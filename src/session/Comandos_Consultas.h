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
// What a failed opening of `c` says, told before the question: the channel refused (no CA
// named, a server without TLS, a certificate of another authority or of another host, a
// method that would send the password, a server that takes only TLS) or the account
// refused (mensajeCuentaRechazada); empty for any other failure.
QString mensajeDeApertura(const QSqlDatabase& c);
// The server refuses every new connection: all it permits (max_connections) are in use.
QString mensajeServidorLleno();
// The server refuses the account more connections: it holds all its limit permits
// (max_user_connections, or its limits per hour).
QString mensajeCuentaLlena(const QString& cuenta);
// Why the last opening that Abrir_MYCONEX or Abrir_BD_S gave up on failed, when the server
// refused it for want of connections (one of the two above); empty otherwise.
QString faltaDeConexiones();
// The write marks past their days (rt::db::kMarkDays) deleted by one call, the oldest first.
constexpr int kMarcasPorVez = 1000;
// Deletes one batch of the write marks past their days through `c`, when it is open and
// outside a transaction, on a company's server through the procedure every person's role
// may call. Returns the marks deleted (0 when none, or when the server did not take it);
// tells nothing. The first opening of BD_S of a program run deletes a few batches, and the
// main window a batch a minute, so the marks go as fast as thirty busy stations write them.
int borrarMarcasViejas(QSqlDatabase c);
// Reads the server clock into FECHA_SERVIDOR.
void Hora_Servidor();

// Closes the connections (the program's end, and tests between cases).
void closeAll();
// The program starts again in the same process (as the tests do): its next opening of BD_S
// is the run's first, which deletes the old write marks.
void beginRun();

// A company's server where each person logs in as himself: the settings file names no
// account, and the connections open as the account the login screen was given (its LOGIN
// and SENHA), held in memory only. The private server keeps the one account of its
// settings file.
bool cuentasPropias();
// The account the connections open as from now on (when the settings name none); the
// connections open with another account are closed. `clave` is given as the server takes
// it (claveDeCuenta() of what a user typed).
void usarCuenta(const QString& usuario, const QString& clave);
// A typed password as the person's server account has it: upper case, its trailing spaces
// never counting, as everywhere a password is asked.
QString claveDeCuenta(const QString& tecleada);
// Why the server refused the last opening of a connection as the person's account.
enum class Rechazo { Ninguno, Clave, Bloqueada };
Rechazo rechazoDeCuenta();
// True when the server takes `tecleada` as the password of the account `usuario` (a
// connection of its own, opened and closed): the check of a password without any station
// reading a stored one.
bool claveDeLaCuenta(const QString& usuario, const QString& tecleada);
// A save of user `codUsuario` reaches the server's accounts (a company's server): his
// account renamed from `anterior` (his name before the save) when his name changed, given
// the new password `tecleada` when not empty, and then every account of the program made to
// match every row of the users (made, locked while disabled or without a password, its
// scope's role, dropped once its row is gone), whatever account the station uses (the
// person's own, or the one account of an earlier installation). Does nothing on a server
// without the program's accounts (the private one). Through BD_S, or the connection given.
// On a Galera cluster the sessions the step ended on its node are ended on every other node
// too (a node ends only its own), each reached as the station reaches its own at the address
// it gives its clients. Returns whose sessions could not be ended on which nodes, and why ("" when none:
// no cluster, or every node done), for mensajeSesionesEnOtrosNodos. Raises rt::DbError.
QString ajustarCuenta(const QString& anterior, qint64 codUsuario, const QString& tecleada);
QString ajustarCuenta(QSqlDatabase c, const QString& anterior, qint64 codUsuario, const QString& tecleada);
// The same for a save found stored later, whose typed password is gone with its press: when
// it gave a new one (`claveNueva`), the account loses its old one and waits, locked, for the
// users screen to give it one.
QString ajustarCuentaSinClave(QSqlDatabase c, const QString& anterior, qint64 codUsuario, bool claveNueva);
// What the users screen tells when the sessions of `usuario` could not be ended on the
// nodes `faltan` (as ajustarCuenta returns them).
QString mensajeSesionesEnOtrosNodos(const QString& usuario, const QString& faltan);
// True when `nombre`, as a login name, is an account of the server that is not one of the
// program's: no user may be given that name. False on a server without the program's
// accounts.
bool cuentaAjena(QSqlDatabase c, const QString& nombre);
// What a save of a user keeps for his account (rt::db::keep), so that one found stored
// later still reaches it: his code, his name before the save ("" for a new one), his name
// now, and whether a new password was typed.
void guardarParaCuenta(QSqlDatabase c, qint64 codUsuario, const QString& anterior, const QString& nombre,
                       bool claveNueva);

}  // namespace Comandos_Consultas
