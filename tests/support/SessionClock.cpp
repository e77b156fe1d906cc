#include "SessionClock.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

#include <QSqlQuery>

namespace testsupport {

SessionClock::~SessionClock()
{
    // Never a throw from here: a connection already closed forgot the moment by itself.
    QSqlQuery(Comandos_Consultas::MYCONEX()).exec(QStringLiteral("SET timestamp = DEFAULT"));
}

void SessionClock::set(const QString& when)
{
    rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("SET timestamp = UNIX_TIMESTAMP(?)"), {when});
}

QDate SessionClock::afterMidnight(int minutes)
{
    rt::db::exec(Comandos_Consultas::MYCONEX(),
                 QStringLiteral("SET timestamp = UNIX_TIMESTAMP(CURDATE() + INTERVAL 1 DAY + INTERVAL ? MINUTE)"),
                 {minutes});
    return rt::db::scalar(Comandos_Consultas::MYCONEX(), QStringLiteral("SELECT CURDATE()")).toDate();
}

void SessionClock::reset()
{
    rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("SET timestamp = DEFAULT"));
}

}  // namespace testsupport
