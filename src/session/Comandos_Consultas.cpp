#include "session/Comandos_Consultas.h"

#include "runtime/Db.h"
#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/MainWindow.h"

#include <QSqlError>

namespace Comandos_Consultas {

QDateTime FECHA_SERVIDOR;

namespace {

const QString kMyconex = QStringLiteral("MYCONEX");
const QString kBdS = QStringLiteral("BD_S");

QSqlDatabase named(const QString& name)
{
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
}

// Opens the connection; on failure asks whether to retry. Returns when it is open or
// the user said No.
void openWithRetry(QSqlDatabase& c, const QString& question)
{
    for (;;) {
        if (rt::db::open(c)) return;
        if (rt::MsgBox(question, rt::vbYesNo, QStringLiteral(" MARVO ")) != rt::vbYes) return;
    }
}

}  // namespace

void configurar(QSqlDatabase& c, int timeoutSeconds)
{
    const rt::DbSettings s = rt::Settings::database();
    c.setHostName(s.server.trimmed());
    c.setDatabaseName(s.database.trimmed());
    c.setUserName(s.user.trimmed());
    c.setPassword(s.password.trimmed());
    c.setPort(s.port > 0 ? s.port : 3306);
    // DECIMAL columns arrive as exact text, never as binary floating point.
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QStringList options;
    if (!s.socket.trimmed().isEmpty()) options << QStringLiteral("UNIX_SOCKET=") + s.socket.trimmed();
    if (timeoutSeconds > 0) options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeoutSeconds);
    c.setConnectOptions(options.join(QLatin1Char(';')));
}

QSqlDatabase MYCONEX()
{
    return named(kMyconex);
}

QSqlDatabase BD_S()
{
    return named(kBdS);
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
    for (const QString& n : {kMyconex, kBdS})
        if (QSqlDatabase::contains(n)) QSqlDatabase::database(n, false).close();
}

}  // namespace Comandos_Consultas
