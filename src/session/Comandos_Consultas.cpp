#include "session/Comandos_Consultas.h"

#include "runtime/Db.h"
#include "runtime/MsgBox.h"
#include "runtime/Settings.h"
#include "session/Menu_Principal.h"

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

struct Target {
    QString server, database, user, password;
};

void configure(QSqlDatabase& c, const Target& t, const rt::DbSettings& s, int timeoutSeconds)
{
    c.setHostName(t.server.trimmed());
    c.setDatabaseName(t.database.trimmed());
    c.setUserName(t.user.trimmed());
    c.setPassword(t.password.trimmed());
    c.setPort(s.port > 0 ? s.port : 3306);
    // DECIMAL columns arrive as exact text, never as binary floating point.
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QStringList options;
    if (!s.socket.trimmed().isEmpty()) options << QStringLiteral("UNIX_SOCKET=") + s.socket.trimmed();
    if (timeoutSeconds > 0) options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeoutSeconds);
    c.setConnectOptions(options.join(QLatin1Char(';')));
}

// Opens the connection; on failure asks whether to retry. Returns when it is open or
// the user said No.
void openWithRetry(QSqlDatabase& c, const QString& question)
{
    for (;;) {
        if (c.open()) return;
        if (rt::MsgBox(question, rt::vbYesNo, QStringLiteral(" MARVO ")) != rt::vbYes) return;
    }
}

}  // namespace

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
    const rt::DbSettings s = rt::Settings::database();
    configure(c, Target{s.server, s.database, s.user, s.password}, s, 0);
    openWithRetry(c, QStringLiteral("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?"));
}

void Abrir_BD_S()
{
    // The hidden fields of the main window are read on every call (and load it, hidden).
    Menu_Principal* m = Menu_Principal::get();
    const Target t{m->Text5->Text(), m->Text4->Text(), m->Text6->Text(), m->Text3->Text()};
    QSqlDatabase c = BD_S();
    if (c.isOpen()) return;
    configure(c, t, rt::Settings::database(), 60);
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
