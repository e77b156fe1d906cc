// The server's plan of a statement, as the tests of a list's or a report's keys check it.
#pragma once

#include "support/TestServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace testsupport {

// The key the server reads the statement's first table through, followed by ", sorting: "
// and the plan's extra when it builds a table of groups or sorts ("temporary", "filesort").
inline QString plan(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(QStringLiteral("EXPLAIN ") + sql);
    for (const QVariant& b : binds) q.addBindValue(b);
    if (!q.exec() || !q.next()) return QStringLiteral("EXPLAIN failed: ") + q.lastError().text();
    const QString extra = q.value(QStringLiteral("Extra")).toString();
    return q.value(QStringLiteral("key")).toString() +
           (extra.contains(QLatin1String("filesort")) || extra.contains(QLatin1String("temporary"))
                ? QStringLiteral(", sorting: ") + extra
                : QString());
}

}  // namespace testsupport
