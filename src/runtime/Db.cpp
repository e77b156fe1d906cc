#include "runtime/Db.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

namespace rt::db {

namespace {

thread_local int inTransaction = 0;

std::function<bool(QSqlDatabase&)>& reopener()
{
    static std::function<bool(QSqlDatabase&)> r = [](QSqlDatabase& c) {
        c.close();
        return c.open();
    };
    return r;
}

int nativeCode(const QSqlError& e)
{
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    return ok ? n : 0;
}

// A text that is empty binds as the empty text, also when Qt holds it as a null string
// (a QString() from code); only an invalid QVariant binds as NULL.
QVariant bindable(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull()) return QVariant(QStringLiteral(""));
    return v;
}

QSqlQuery runOnce(QSqlDatabase& conn, const QString& sql, const QVariantList& binds, QSqlError& err)
{
    QSqlQuery q(conn);
    q.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : binds) q.addBindValue(bindable(v));
            ok = q.exec();
        }
    }
    err = ok ? QSqlError() : q.lastError();
    return q;
}

}  // namespace

bool isConnectionLost(int code)
{
    // 2006 server has gone away, 2013 lost connection during query, 2002/2003 cannot
    // connect, 4031 disconnected by the server for inactivity, 1927 connection killed.
    return code == 2006 || code == 2013 || code == 2002 || code == 2003 || code == 4031 || code == 1927;
}

void setReopener(std::function<bool(QSqlDatabase&)> reopen)
{
    reopener() = std::move(reopen);
}

QSqlQuery exec(QSqlDatabase conn, const QString& sql, const QVariantList& binds)
{
    if (!conn.isValid() || !conn.isOpen())
        throw DbError(QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS (%1)").arg(conn.connectionName()));
    QSqlError err;
    QSqlQuery q = runOnce(conn, sql, binds, err);
    if (err.isValid() && isConnectionLost(nativeCode(err)) && inTransaction == 0) {
        // The connection broke after it was opened: open it again and run the statement once more.
        if (reopener()(conn)) q = runOnce(conn, sql, binds, err);
    }
    if (err.isValid())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"), err.databaseText().isEmpty() ? err.text() : err.databaseText(),
                      nativeCode(err));
    return q;
}

QVariant scalar(QSqlDatabase conn, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = exec(conn, sql, binds);
    if (q.next()) return q.value(0);
    return {};
}

bool exists(QSqlDatabase conn, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = exec(conn, sql, binds);
    return q.next();
}

int execAffected(QSqlDatabase conn, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = exec(conn, sql, binds);
    return q.numRowsAffected();
}

QString likeEscape(const QString& typed)
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeContains(const QString& typed)
{
    return QStringLiteral("%") + likeEscape(typed) + QStringLiteral("%");
}

QString likeStarts(const QString& typed)
{
    return likeEscape(typed) + QStringLiteral("%");
}

Transaction::Transaction(QSqlDatabase conn)
    : conn_(conn)
{
    if (!conn_.isValid() || !conn_.isOpen())
        throw DbError(QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS (%1)").arg(conn_.connectionName()));
    // Begin through exec so that a connection that broke is opened again first.
    exec(conn_, QStringLiteral("START TRANSACTION"));
    ++inTransaction;
}

Transaction::~Transaction()
{
    if (!done_) {
        --inTransaction;
        QSqlQuery q(conn_);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    if (done_) return;
    done_ = true;
    --inTransaction;
    exec(conn_, QStringLiteral("COMMIT"));
}

void transact(QSqlDatabase conn, const std::function<void()>& work)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(conn);
            work();
            tx.commit();
            return;
        } catch (const DbError& e) {
            // 1213 deadlock, 1205 lock wait time-out, 1180/1614 commit conflicts of a cluster.
            const bool retry = e.nativeCode() == 1213 || e.nativeCode() == 1205 || e.nativeCode() == 1180 ||
                               e.nativeCode() == 1614;
            if (!retry || attempt >= 5) throw;
            QThread::msleep(20 * attempt);
        }
    }
}

qint64 nextNumber(QSqlDatabase conn, const QString& table, const QString& column)
{
    // table and column are constants of the calling code, never typed text.
    const QString key = table + QLatin1Char('.') + column;
    exec(conn, QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES (?, 0) "
                              "ON DUPLICATE KEY UPDATE ultimo = ultimo"),
         {key});
    // The update takes the counter row's lock; other writers wait here until we commit.
    exec(conn, QStringLiteral("UPDATE numeradores SET ultimo = ultimo WHERE nombre = ?"), {key});
    const qint64 counter = scalar(conn, QStringLiteral("SELECT ultimo FROM numeradores WHERE nombre = ?"), {key}).toLongLong();
    const qint64 inUse =
        scalar(conn, QStringLiteral("SELECT COALESCE(MAX(`%1`), 0) FROM `%2`").arg(column, table)).toLongLong();
    const qint64 next = std::max(counter, inUse) + 1;
    exec(conn, QStringLiteral("UPDATE numeradores SET ultimo = ? WHERE nombre = ?"), {next, key});
    return next;
}

}  // namespace rt::db
