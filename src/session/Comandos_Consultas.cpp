#include "session/Comandos_Consultas.h"

#include "runtime/Db.h"
#include "runtime/DbTransport.h"
#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/Admision.h"
#include "session/MainWindow.h"
#include "session/Passwords.h"
#include "session/Vigencia.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Comandos_Consultas {

QDateTime FECHA_SERVIDOR;

QString mensajeCuentaRechazada(const QString& cuenta)
{
    return QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS RECHAZO LA CUENTA \"%1\" O SU CLAVE: REVISE user= Y "
                          "password= EN [database] DEL ARCHIVO %2.")
        .arg(cuenta, QFileInfo(rt::Settings::file()).absoluteFilePath());
}

QString mensajeServidorLleno()
{
    return QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS NO ACEPTA MAS CONEXIONES: TODAS LAS QUE PERMITE ESTAN EN USO. "
                          "EL ADMINISTRADOR DEBE AUMENTAR max_connections EN LA CONFIGURACION DEL SERVIDOR (CUATRO POR "
                          "ESTACION, MAS LAS SUYAS), O CERRAR EL PROGRAMA EN LAS ESTACIONES QUE NO LO USAN.");
}

QString mensajeCuentaLlena(const QString& cuenta)
{
    return QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS NO ACEPTA MAS CONEXIONES DE LA CUENTA \"%1\": LLEGO AL LIMITE "
                          "QUE EL ADMINISTRADOR LE DIO (max_user_connections). EL ADMINISTRADOR DEBE AUMENTARLO, CUATRO "
                          "POR CADA ESTACION EN QUE LA CUENTA SE USA, O CERRAR EL PROGRAMA EN LAS ESTACIONES QUE NO LO USAN.")
        .arg(cuenta);
}

namespace {

QString archivoDeAjustes()
{
    return QFileInfo(rt::Settings::file()).absoluteFilePath();
}

// Why the last opening was not tried: a server reached by TCP with no CA to check it
// against, or a CA file that cannot be read (the text told; empty when it was tried).
QString noIntentada;

}  // namespace

QString mensajeDeApertura(const QSqlDatabase& c)
{
    if (!noIntentada.isEmpty()) return noIntentada;
    const QString servidor = c.hostName().isEmpty() ? QStringLiteral("LOCAL") : c.hostName();
    const QString archivo = archivoDeAjustes();
    switch (rt::db::transportFailure(c.lastError())) {
    case rt::db::TransportFailure::NoTls:
        return QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS %1 NO OFRECE UNA CONEXION CIFRADA (TLS): SU "
                              "ADMINISTRADOR LE DA SU CERTIFICADO (ssl_cert, ssl_key). NO SE LE ENVIO NINGUNA CLAVE.")
            .arg(servidor);
    case rt::db::TransportFailure::Untrusted:
        return QStringLiteral("EL CERTIFICADO DEL SERVIDOR DE LA BASE DE DATOS %1 NO ES DE LA AUTORIDAD QUE NOMBRA ca= "
                              "EN [database] DEL ARCHIVO %2 (%3). NO SE LE ENVIO NINGUNA CLAVE.")
            .arg(servidor, archivo, c.lastError().databaseText());
    case rt::db::TransportFailure::HostName:
        return QStringLiteral("EL CERTIFICADO DEL SERVIDOR DE LA BASE DE DATOS NO ES DE %1: REVISE server= EN "
                              "[database] DEL ARCHIVO %2 (EL NOMBRE QUE LLEVA EL CERTIFICADO DEL SERVIDOR). NO SE LE "
                              "ENVIO NINGUNA CLAVE.")
            .arg(servidor, archivo);
    case rt::db::TransportFailure::Method:
        return QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS %1 PIDIO LA CLAVE POR UN METODO QUE LA ENVIARIA COMO "
                              "ES: NO SE LE ENVIO.")
            .arg(servidor);
    case rt::db::TransportFailure::TransportRequired:
        return QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS %1 SOLO ADMITE CONEXIONES CIFRADAS: REVISE server= Y "
                              "ca= EN [database] DEL ARCHIVO %2.")
            .arg(servidor, archivo);
    case rt::db::TransportFailure::None: break;
    }
    if (c.lastError().nativeErrorCode() == QLatin1String("1045")) return mensajeCuentaRechazada(c.userName());
    return QString();
}

namespace {

const QString kMyconex = QStringLiteral("MYCONEX");
const QString kBdS = QStringLiteral("BD_S");
const QString kFondo = QStringLiteral("FONDO");
// Seconds an opening of MYCONEX waits for the server (BD_S gives its own).
constexpr int kConnectTimeout = 60;

QSqlDatabase named(const QString& name)
{
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
}

// The person's account of the connections (a company's server), and why the server
// refused it last.
struct Cuenta {
    QString usuario;
    QString clave;
};
Cuenta& cuenta()
{
    static Cuenta c;
    return c;
}
Rechazo ultimoRechazo = Rechazo::Ninguno;
// What the server's refusal of the last opening said of its connections (empty: none).
QString ultimaFaltaDeLugar;

// The server's refusal of an opening for want of connections, told as such: all of the
// server's are in use (1040), or all the account may hold (1203, and 1226 for its limits
// per hour). Empty for any other failure.
QString faltaDeLugar(const QSqlDatabase& c)
{
    const QString code = c.lastError().nativeErrorCode();
    if (code == QLatin1String("1040")) return mensajeServidorLleno();
    if (code == QLatin1String("1203") || code == QLatin1String("1226")) return mensajeCuentaLlena(c.userName());
    return {};
}

void cuentaDeUnaEscrituraEncontrada(QSqlDatabase& c, const rt::db::Kept& kept);

// What the server's refusal of an opening says of the account: a wrong name or password
// (or an account the database does not take), or a locked one.
Rechazo rechazoDe(const QSqlDatabase& c)
{
    const QString code = c.lastError().nativeErrorCode();
    if (code == QLatin1String("1045") || code == QLatin1String("1044") || code == QLatin1String("1698"))
        return Rechazo::Clave;
    if (code == QLatin1String("4151")) return Rechazo::Bloqueada;
    return Rechazo::Ninguno;
}

// Opens the connection; on failure asks whether to retry. Returns when it is open or
// the user said No; a refusal of the database is thrown (retrying cannot mend it). A
// person's account the server refused is not retried: the login tells why. The
// program's own account refused (1045) is told so, and where the station names it,
// before the question.
void openWithRetry(QSqlDatabase& c, const QString& question)
{
    ultimoRechazo = Rechazo::Ninguno;
    ultimaFaltaDeLugar.clear();
    for (;;) {
        if (abrir(c)) {
            ultimaFaltaDeLugar.clear();
            return;
        }
        if (cuentasPropias()) {
            ultimoRechazo = rechazoDe(c);
            if (ultimoRechazo != Rechazo::Ninguno) return;
        }
        QString text = question;
        ultimaFaltaDeLugar = faltaDeLugar(c);
        if (const QString por = mensajeDeApertura(c); !por.isEmpty()) text = por + QLatin1Char(' ') + question;
        else if (!ultimaFaltaDeLugar.isEmpty())
            text = ultimaFaltaDeLugar + QLatin1Char(' ') + question;
        if (rt::MsgBox(text, rt::vbYesNo, QStringLiteral(" MARVO ")) != rt::vbYes) return;
    }
}

// The names of the program's connections (those configurar() set up), from any thread.
QMutex programaMutex;
QSet<QString>& programa()
{
    static QSet<QString> nombres;
    return nombres;
}
bool dePrograma(const QString& nombre)
{
    const QMutexLocker lock(&programaMutex);
    return programa().contains(nombre);
}

// The account of the settings file as the releases before its exact reading read it, for
// each connection whose file names it otherwise (by connection name): a file written for
// them ("password = \"Clave;2026\"") connected then, and connects the same.
QMutex anterioresMutex;
QHash<QString, std::pair<QString, QString>>& cuentasAnteriores()
{
    static QHash<QString, std::pair<QString, QString>> c;
    return c;
}

// The server refused the settings' account as the file is read now: it is tried once more as
// the earlier releases read the file, and when that opens, the connection keeps it and the
// program's log says which lines to write again and how.
bool abrirComoAntes(QSqlDatabase& c)
{
    if (c.lastError().nativeErrorCode() != QLatin1String("1045")) return false;
    std::pair<QString, QString> antes;
    {
        const QMutexLocker lock(&anterioresMutex);
        const auto it = cuentasAnteriores().constFind(c.connectionName());
        if (it == cuentasAnteriores().constEnd()) return false;
        antes = *it;
    }
    const QString usuario = c.userName(), clave = c.password();
    c.setUserName(antes.first);
    c.setPassword(antes.second);
    if (!rt::db::open(c)) {
        c.setUserName(usuario);
        c.setPassword(clave);
        return false;
    }
    {
        const QMutexLocker lock(&anterioresMutex);
        cuentasAnteriores().remove(c.connectionName());
    }
    qWarning("marvo: the settings file %s names the account as the earlier versions of the program read it "
             "(blanks around \"=\", the value in quotes): write its user= and password= lines again as the "
             "value alone right after \"=\" (for instance password=Clave;2026), as this version reads them",
             qPrintable(archivoDeAjustes()));
    return true;
}

// How the runtime opens a connection again after it broke or was ended: a connection of the
// program is asked again whether the database takes it, so that a press after a restore or
// a move began meets the step's refusal before it sends anything.
bool reabrir(QSqlDatabase& c)
{
    c.close();
    return dePrograma(c.connectionName()) ? abrir(c) : rt::db::open(c);
}

// The write marks of the stations are kept rt::db::kMarkDays days (a write left pending
// longer is told as not known); older ones are deleted at the first opening of a program
// run, a few bounded batches, and then a batch a minute while the main window is open (see
// borrarMarcasViejas), so that they go as fast as the stations write them.
bool marcasViejasBorradas = false;
void forgetOldMarks(QSqlDatabase& c)
{
    if (marcasViejasBorradas) return;
    marcasViejasBorradas = true;
    int lotes = 0;
    while (++lotes <= 10 && borrarMarcasViejas(c) >= kMarcasPorVez) continue;
}

}  // namespace

namespace {

// False, with the reason kept for mensajeDeApertura(), when a connection is not to be
// tried at all: a server reached by TCP with no CA named, or one that cannot be read.
bool intentable(const QSqlDatabase& c)
{
    noIntentada.clear();
    if (!rt::db::byTcp(c.hostName()) || rt::db::plainTcpAllowed(c.hostName())) return true;
    const QString ca = c.connectOptions().section(QLatin1String("SSL_CA="), 1).section(QLatin1Char(';'), 0, 0);
    if (ca.isEmpty())
        noIntentada = QStringLiteral("EL SERVIDOR DE LA BASE DE DATOS %1 SE ALCANZA POR LA RED, Y SOLO CON SU "
                                     "CERTIFICADO VERIFICADO: FALTA ca= (EL CERTIFICADO DE LA AUTORIDAD DE LA EMPRESA) "
                                     "EN [database] DEL ARCHIVO %2. NO SE LE ENVIO NINGUNA CLAVE.")
                          .arg(c.hostName(), archivoDeAjustes());
    else if (!QFileInfo(ca).isReadable())
        noIntentada = QStringLiteral("NO SE PUEDE LEER EL CERTIFICADO DE LA AUTORIDAD %1: REVISE ca= EN [database] DEL "
                                     "ARCHIVO %2. NO SE LE ENVIO NINGUNA CLAVE AL SERVIDOR %3.")
                          .arg(ca, archivoDeAjustes(), c.hostName());
    return noIntentada.isEmpty();
}

}  // namespace

void configurar(QSqlDatabase& c, int timeoutSeconds, int statementSeconds)
{
    static const bool reopenerSet = (rt::db::setReopener(reabrir), true);
    (void)reopenerSet;
    // Every write of the program's connections holds the user to his rights.
    static const bool conditionSet = (rt::db::setWriteCondition([](QSqlDatabase& conn) {
                                          return dePrograma(conn.connectionName()) ? Vigencia::condicion() : std::nullopt;
                                      }),
                                      true);
    (void)conditionSet;
    // A users' save found stored later reaches the accounts as an answered one does.
    static const bool storedLaterSet = (rt::db::setStoredLater(cuentaDeUnaEscrituraEncontrada), true);
    (void)storedLaterSet;
    {
        const QMutexLocker lock(&programaMutex);
        programa().insert(c.connectionName());
    }
    const rt::DbSettings s = rt::Settings::database();
    c.setHostName(s.server.trimmed());
    c.setDatabaseName(s.database.trimmed());
    if (s.user.trimmed().isEmpty()) {
        c.setUserName(cuenta().usuario);
        c.setPassword(cuenta().clave);
    } else {
        c.setUserName(s.user.trimmed());
        // The password is every character written after "password=": the server
        // compares them all, a blank at either end included.
        c.setPassword(s.password);
    }
    {
        const rt::DbSettings antes = rt::Settings::databaseAsEarlierRead();
        const QMutexLocker lock(&anterioresMutex);
        const bool comoAntes = rt::Settings::writtenForTheEarlierReading(QStringLiteral("user")) ||
                               rt::Settings::writtenForTheEarlierReading(QStringLiteral("password"));
        if (comoAntes && !s.user.trimmed().isEmpty() && !antes.user.trimmed().isEmpty() &&
            (antes.user.trimmed() != c.userName() || antes.password != c.password()))
            cuentasAnteriores()[c.connectionName()] = {antes.user.trimmed(), antes.password};
        else
            cuentasAnteriores().remove(c.connectionName());
    }
    c.setPort(s.port > 0 ? s.port : 3306);
    // DECIMAL columns arrive as exact text, never as binary floating point.
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QStringList options;
    if (!s.socket.trimmed().isEmpty()) options << QStringLiteral("UNIX_SOCKET=") + s.socket.trimmed();
    // A server reached by TCP: over TLS, its certificate checked against the company's CA
    // and the server's name (runtime/DbTransport.h); abrir() tries none without a CA.
    if (rt::db::byTcp(c.hostName()) && !s.ca.isEmpty()) options << QStringLiteral("SSL_CA=") + s.ca;
    // Every wait on the server is bounded: the connect by the screen's time-out (never
    // longer than a statement's), every statement by the settings' time-out, so that a
    // server or network that goes silent never freezes the program.
    const int limit = statementSeconds > 0 ? statementSeconds : s.timeout > 0 ? s.timeout : rt::DbSettings::kDefaultTimeout;
    const int connect = timeoutSeconds > 0 ? std::min(timeoutSeconds, limit) : std::min(kConnectTimeout, limit);
    if (statementSeconds <= 0) rt::db::setStatementLimit(limit);
    options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(connect)
            << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(limit)
            << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(limit);
    c.setConnectOptions(options.join(QLatin1Char(';')));
}

bool abrir(QSqlDatabase& c)
{
    if (!intentable(c)) return false;
    if (!rt::db::open(c) && !abrirComoAntes(c)) return false;
    std::optional<Admision::Motivo> motivo;
    try {
        motivo = Admision::motivo(c);
    } catch (const rt::DbError& e) {
        // The server went away between the opening and the question: the opening failed.
        c.close();
        if (rt::db::isConnectionLost(e.nativeCode())) return false;
        throw;
    }
    if (motivo) {
        c.close();
        throw Admision::Rechazo(*motivo);
    }
    rt::db::giveIdentity(c);
    return true;
}

QSqlDatabase MYCONEX()
{
    return named(kMyconex);
}

QSqlDatabase BD_S()
{
    return named(kBdS);
}

QSqlDatabase FONDO()
{
    const bool nueva = !QSqlDatabase::contains(kFondo);
    QSqlDatabase c = named(kFondo);
    // Opened at its first use, by the statement itself (a closed connection opens again on
    // every use).
    if (nueva || c.databaseName().isEmpty()) configurar(c, kEsperaFondo, kEsperaFondo);
    return c;
}

void Abrir_MYCONEX()
{
    QSqlDatabase c = MYCONEX();
    if (c.isOpen()) return;
    configurar(c, 0);
    openWithRetry(c, QStringLiteral("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?"));
}

void Abrir_BD_S()
{
    // The main window is loaded (hidden) as before: its hidden connection fields show the
    // settings, but the connection itself is always built from the settings file.
    session::mainWindow();
    QSqlDatabase c = BD_S();
    if (c.isOpen()) return;
    configurar(c, 60);
    openWithRetry(c, QStringLiteral("ERROR EN LA CONEXION BD_S, DESEA REINTENTAR?"));
    if (c.isOpen()) forgetOldMarks(c);
}

void Hora_Servidor()
{
    // A plain statement: the driver returns no row for a prepared one without a table.
    const QVariant now = rt::db::scalar(MYCONEX(), QStringLiteral("SELECT NOW()"));
    if (!now.isValid()) throw rt::DbError(QStringLiteral("NO SE PUDO LEER LA HORA DEL SERVIDOR"));
    FECHA_SERVIDOR = now.toDateTime();
}

void closeAll()
{
    for (const QString& n : {kMyconex, kBdS, kFondo})
        if (QSqlDatabase::contains(n)) QSqlDatabase::database(n, false).close();
}

void beginRun()
{
    marcasViejasBorradas = false;
}

bool cuentasPropias()
{
    return rt::Settings::database().user.trimmed().isEmpty();
}

void usarCuenta(const QString& usuario, const QString& clave)
{
    if (cuenta().usuario == usuario && cuenta().clave == clave) return;
    cuenta() = Cuenta{usuario, clave};
    for (const QString& n : {kMyconex, kBdS, kFondo}) {
        if (!QSqlDatabase::contains(n)) continue;
        QSqlDatabase c = QSqlDatabase::database(n, false);
        c.close();
        c.setUserName(usuario);
        c.setPassword(clave);
    }
}

QString claveDeCuenta(const QString& tecleada)
{
    return Passwords::significant(tecleada).toUpper();
}

Rechazo rechazoDeCuenta()
{
    return ultimoRechazo;
}

QString faltaDeConexiones()
{
    return ultimaFaltaDeLugar;
}

int borrarMarcasViejas(QSqlDatabase c)
{
    if (!c.isOpen() || rt::db::inTransaction(c)) return 0;
    // The housekeeping of the marks themselves: sent as it is, with no mark of its own and
    // never sent again; a batch that fails (the server away, a database being moved) is
    // the next one's. On a company's server every person deletes them through the
    // procedure, which deletes no mark of fewer days; the private server's account may
    // delete them itself.
    QSqlQuery q(c);
    const bool ok =
        cuentasPropias()
            ? q.exec(QStringLiteral("CALL marcas_escritura_viejas()"))
            : q.exec(QStringLiteral("DELETE FROM marcas_escritura WHERE hora < NOW() - INTERVAL %1 DAY ORDER BY hora LIMIT %2")
                         .arg(rt::db::kMarkDays)
                         .arg(kMarcasPorVez));
    return ok ? std::max(q.numRowsAffected(), 0) : 0;
}

bool claveDeLaCuenta(const QString& usuario, const QString& tecleada)
{
    const QString nombre = QStringLiteral("CUENTA_CLAVE");
    bool abierta = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
        const Cuenta antes = cuenta();
        cuenta() = Cuenta{usuario, claveDeCuenta(tecleada)};
        configurar(c, kConnectTimeout);
        cuenta() = antes;
        {
            const QMutexLocker lock(&programaMutex);
            programa().remove(nombre);
        }
        abierta = !claveDeCuenta(tecleada).isEmpty() && intentable(c) && c.open();
        c.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return abierta;
}

namespace {

// The server's error when the account may not run a procedure or function (or the database
// holds none of that name, which the server does not tell such an account).
constexpr int kSinPermiso = 1370;

// Whether the server keeps the people's accounts of the program: a person's own account
// says so, and another account (the one account an earlier installation gave every
// station) sees where those accounts connect from; the private server has none of it.
bool hayCuentas(QSqlDatabase c)
{
    return cuentasPropias() ||
           rt::db::exists(c, QStringLiteral("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                            "AND TABLE_NAME = 'cuentas_acceso'"));
}

// Only where the server keeps the people's accounts (hayCuentas, which the callers ask first).
void llamarCuentaUsuario(QSqlDatabase c, const QString& anterior, qint64 codUsuario, const QVariant& clave)
{
    rt::db::exec(c, QStringLiteral("CALL cuenta_usuario(?, ?, ?)"),
                 {anterior.isEmpty() ? QVariant() : QVariant(anterior), codUsuario, clave});
}

// A status variable of the connection's server ("" when it has none: no cluster). A failed
// read raises rt::DbError: the step is not told done on what it could not read.
QString estadoDelServidor(QSqlDatabase c, const QString& variable)
{
    QSqlQuery q = rt::db::exec(c, QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'").arg(variable));
    return q.next() ? q.value(1).toString().trimmed() : QString();
}

// One other node of the cluster, reached as the station reaches its own (the same account,
// over TLS with the company's CA): the sessions of `nombres` ended there. Returns why it
// could not be done ("" when done); `propia` is the station's node, which is not done again,
// and `alcanzado` is set when the node answered as another node of the cluster.
QString terminarEnNodo(const QString& host, int puerto, const QString& propia, const QString& estadoCluster,
                       const QStringList& nombres, bool& alcanzado)
{
    alcanzado = false;
    const QString nombre = QStringLiteral("CUENTA_NODO");
    QString porque;
    {
        QSqlDatabase n = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
        configurar(n, kConnectTimeout);
        {
            const QMutexLocker lock(&programaMutex);
            programa().remove(nombre);
        }
        n.setHostName(host);
        n.setPort(puerto);
        // The node by TCP, never by the station's own socket.
        QStringList opciones = n.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        opciones.removeIf([](const QString& o) { return o.startsWith(QLatin1String("UNIX_SOCKET=")); });
        const QString ca = rt::Settings::database().ca;
        if (!ca.isEmpty() && !opciones.contains(QStringLiteral("SSL_CA=") + ca)) opciones << QStringLiteral("SSL_CA=") + ca;
        n.setConnectOptions(opciones.join(QLatin1Char(';')));
        if (!intentable(n)) {
            porque = noIntentada;
        } else if (!rt::db::open(n)) {
            porque = n.lastError().databaseText().isEmpty() ? n.lastError().text() : n.lastError().databaseText();
            if (porque.trimmed().isEmpty()) porque = QStringLiteral("NO RESPONDE");
        } else {
            try {
                if (estadoDelServidor(n, QStringLiteral("wsrep_cluster_state_uuid")) != estadoCluster) {
                    porque = QStringLiteral("NO ES UN NODO DE ESTE CLUSTER");
                } else if (estadoDelServidor(n, QStringLiteral("wsrep_gcomm_uuid")) != propia) {
                    alcanzado = true;
                    // What the cluster certified before is applied there first (a causal
                    // read): the account is locked, dropped or given its new role on that
                    // node before its sessions end, so none opens again as before.
                    rt::db::scalar(n, QStringLiteral("SELECT COUNT(Cod_Usuario) FROM Usuarios"));
                    for (const QString& cuenta : nombres)
                        rt::db::exec(n, QStringLiteral("CALL cuenta_terminar_aqui(?)"), {cuenta});
                }
            } catch (const rt::DbError& e) {
                porque = e.driverText().isEmpty() ? e.message() : e.driverText();
            }
        }
        n.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return porque;
}

// On a Galera cluster a node ends only its own sessions: the sessions the account step
// ended on the station's node (the accounts it names in @cuentas_terminadas) are ended on
// every other node too, reached at the address each gives its clients
// (wsrep_incoming_addresses). Returns whose sessions could not be ended on which nodes, and
// why, as the message tells it ("" when there is no cluster, or every node was done).
QString terminarEnLosOtrosNodos(QSqlDatabase c)
{
    QStringList nombres;
    {
        const QVariant lista = rt::db::scalar(c, QStringLiteral("SELECT @cuentas_terminadas"));
        if (!lista.isValid() || lista.isNull()) return {};
        for (const QJsonValue v : QJsonDocument::fromJson(lista.toString().toUtf8()).array())
            if (!v.toString().isEmpty() && !nombres.contains(v.toString())) nombres << v.toString();
    }
    if (nombres.isEmpty()) return {};
    const int nodos = estadoDelServidor(c, QStringLiteral("wsrep_cluster_size")).toInt();
    if (nodos <= 1) return {};
    const QString propia = estadoDelServidor(c, QStringLiteral("wsrep_gcomm_uuid"));
    const QString estadoCluster = estadoDelServidor(c, QStringLiteral("wsrep_cluster_state_uuid"));
    QStringList faltan;
    int alcanzados = 0;
    bool sinDireccion = false;
    for (QString direccion : estadoDelServidor(c, QStringLiteral("wsrep_incoming_addresses")).split(QLatin1Char(','))) {
        direccion = direccion.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (direccion.isEmpty()) continue;
        const int dos = direccion.lastIndexOf(QLatin1Char(':'));
        bool numero = false;
        const int puerto = dos > 0 ? direccion.mid(dos + 1).toInt(&numero) : 0;
        const QString host = dos > 0 ? direccion.left(dos) : direccion;
        // A node whose address for clients is left to the server ("AUTO") cannot be reached.
        if (!numero || host.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0) {
            sinDireccion = true;
            continue;
        }
        bool alcanzado = false;
        const QString porque = terminarEnNodo(host, puerto, propia, estadoCluster, nombres, alcanzado);
        if (!porque.isEmpty())
            faltan << QStringLiteral("EL NODO %1 (%2)").arg(direccion, porque);
        else if (alcanzado)
            ++alcanzados;
    }
    const int resto = nodos - 1 - alcanzados - int(faltan.size());
    if (resto > 0) {
        const QString cuales = resto == 1 ? QStringLiteral("OTRO NODO DEL CLUSTER") : QStringLiteral("OTROS %1 NODOS DEL CLUSTER").arg(resto);
        if (sinDireccion)
            faltan << cuales + (resto == 1 ? QStringLiteral(", QUE NO DA SU DIRECCION") : QStringLiteral(", QUE NO DAN SU DIRECCION")) +
                          QStringLiteral(" A LOS CLIENTES (SU wsrep_node_incoming_address QUEDO EN MANOS DEL SERVIDOR),");
        else
            faltan << cuales + (resto == 1 ? QStringLiteral(", QUE NO SE ALCANZO,") : QStringLiteral(", QUE NO SE ALCANZARON,"));
    }
    if (faltan.isEmpty()) return {};
    return QStringLiteral("LAS SESIONES DE %1 EN %2").arg(nombres.join(QStringLiteral(", ")), faltan.join(QStringLiteral(" Y EN ")));
}

const QString kCuentaCod = QStringLiteral("cuenta_cod");
const QString kCuentaAnterior = QStringLiteral("cuenta_anterior");
const QString kCuentaNombre = QStringLiteral("cuenta_nombre");
const QString kCuentaClave = QStringLiteral("cuenta_clave");

// A users' save found stored later: the account as after its answered save.
void cuentaDeUnaEscrituraEncontrada(QSqlDatabase& c, const rt::db::Kept& kept)
{
    if (!kept.contains(kCuentaCod)) return;
    const QString nombre = kept.value(kCuentaNombre).toString().trimmed().toUpper();
    const bool claveNueva = kept.value(kCuentaClave).toBool();
    QString faltan;
    try {
        faltan = ajustarCuentaSinClave(c, kept.value(kCuentaAnterior).toString(), kept.value(kCuentaCod).toLongLong(), claveNueva);
    } catch (const rt::DbError& e) {
        rt::MsgBox(QStringLiteral("LA CUENTA DEL SERVIDOR DEL USUARIO %1 NO SE PUDO AJUSTAR: %2. GUARDELO DE NUEVO EN "
                                  "ADMINISTRADOR > USUARIOS")
                       .arg(nombre, e.driverText().isEmpty() ? e.message() : e.driverText()),
                   rt::vbOKOnly | rt::vbCritical, QStringLiteral("MARVO"));
        return;
    }
    if (!faltan.isEmpty())
        rt::MsgBox(mensajeSesionesEnOtrosNodos(nombre.isEmpty() ? kept.value(kCuentaAnterior).toString() : nombre, faltan),
                   rt::vbOKOnly | rt::vbExclamation, QStringLiteral("MARVO"));
    if (claveNueva && !nombre.isEmpty() &&
        rt::db::exists(c, QStringLiteral("SELECT 1 FROM Usuarios WHERE Cod_Usuario = ?"), {kept.value(kCuentaCod)}))
        rt::MsgBox(QStringLiteral("LA CLAVE NUEVA DEL USUARIO %1 NO LLEGO A SU CUENTA DEL SERVIDOR: LA CUENTA QUEDA "
                                  "BLOQUEADA HASTA QUE ADMINISTRADOR > USUARIOS LE DE UNA CLAVE")
                       .arg(nombre),
                   rt::vbOKOnly | rt::vbExclamation, QStringLiteral("MARVO"));
}

}  // namespace

QString mensajeSesionesEnOtrosNodos(const QString& usuario, const QString& faltan)
{
    return QStringLiteral("LA CUENTA DEL USUARIO %1 FUE AJUSTADA, PERO %2 NO SE PUDIERON TERMINAR: LAS QUE HAYA ALLI "
                          "SIGUEN ABIERTAS, SIN PODER GUARDAR NADA QUE SU CUENTA YA NO PERMITA, HASTA QUE SE CIERREN O "
                          "EL ADMINISTRADOR DE LA BASE DE DATOS LAS TERMINE")
        .arg(usuario, faltan);
}

QString ajustarCuenta(const QString& anterior, qint64 codUsuario, const QString& tecleada)
{
    return ajustarCuenta(BD_S(), anterior, codUsuario, tecleada);
}

QString ajustarCuenta(QSqlDatabase c, const QString& anterior, qint64 codUsuario, const QString& tecleada)
{
    if (!hayCuentas(c)) return {};
    const QString clave = claveDeCuenta(tecleada);
    llamarCuentaUsuario(c, anterior, codUsuario, clave.isEmpty() ? QVariant() : QVariant(clave));
    return terminarEnLosOtrosNodos(c);
}

QString ajustarCuentaSinClave(QSqlDatabase c, const QString& anterior, qint64 codUsuario, bool claveNueva)
{
    if (!hayCuentas(c)) return {};
    llamarCuentaUsuario(c, anterior, codUsuario, QVariant());
    // The password stored in the row never reached the account, which so has none.
    if (claveNueva) rt::db::exec(c, QStringLiteral("CALL cuenta_sin_clave(?)"), {codUsuario});
    return terminarEnLosOtrosNodos(c);
}

bool cuentaAjena(QSqlDatabase c, const QString& nombre)
{
    if (!hayCuentas(c)) return false;
    try {
        return rt::db::scalar(c, QStringLiteral("SELECT cuenta_ajena(?)"), {nombre}).toInt() == 1;
    } catch (const rt::DbError& e) {
        // Not asked where it may not be: the account step, after the save, says why.
        if (e.nativeCode() != kSinPermiso) throw;
        return false;
    }
}

void guardarParaCuenta(QSqlDatabase c, qint64 codUsuario, const QString& anterior, const QString& nombre, bool claveNueva)
{
    rt::db::keep(c, kCuentaCod, codUsuario);
    rt::db::keep(c, kCuentaAnterior, anterior);
    rt::db::keep(c, kCuentaNombre, nombre);
    rt::db::keep(c, kCuentaClave, claveNueva);
}

}  // namespace Comandos_Consultas
