#include "runtime/Db.h"
#include "runtime/DbState.h"
#include "runtime/DbTransport.h"
#include "runtime/Failpoint.h"
#include "runtime/MsgBox.h"
#include "runtime/PendingWrites.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <QSet>
#include <QMessageAuthenticationCode>
#include <QTimeZone>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace rt::db {

using namespace detail;

namespace detail {

QHash<QString, TxState>& txStates()
{
    thread_local QHash<QString, TxState> states;
    return states;
}

std::function<bool(QSqlDatabase&)>& reopener()
{
    static std::function<bool(QSqlDatabase&)> r = [](QSqlDatabase& c) {
        c.close();
        return rt::db::open(c);
    };
    return r;
}

// True when running the statement a second time cannot change anything: it only reads.
bool onlyReads(const QString& sql)
{
    static const QStringList kReads = {QStringLiteral("SELECT"), QStringLiteral("SHOW"), QStringLiteral("DESCRIBE"),
                                       QStringLiteral("EXPLAIN"), QStringLiteral("START TRANSACTION")};
    QString head = sql.trimmed();
    while (head.startsWith(QLatin1Char('('))) head = head.mid(1).trimmed();
    for (const QString& r : kReads)
        if (head.startsWith(r, Qt::CaseInsensitive)) return true;
    return false;
}

// True for a statement that changes rows: it runs inside a transaction that stores the
// write's mark with it.
bool isWrite(const QString& sql)
{
    static const QStringList kWrites = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("REPLACE")};
    QString head = sql.trimmed();
    while (head.startsWith(QLatin1Char('('))) head = head.mid(1).trimmed();
    for (const QString& w : kWrites)
        if (head.startsWith(w, Qt::CaseInsensitive)) return true;
    return false;
}

// The error a Galera node gives every statement while it is not ready for use (1047,
// "WSREP has not yet prepared node for application use").
constexpr int kNodeNotReady = 1047;

// A read whose connection was lost: nothing was asked to be stored.
QString readLostMessage()
{
    return QStringLiteral("SE PERDIO LA CONEXION CON LA BASE DE DATOS");
}

QString lostMessage()
{
    return QStringLiteral("SE PERDIO LA CONEXION CON LA BASE DE DATOS. LA OPERACION NO PUDO SER CONFIRMADA, "
                          "VERIFIQUE SI FUE GUARDADA");
}

// The server's session of each connection (by connection name), read when it was opened:
// the session a lost COMMIT or a statement left behind may still be running in.
QHash<QString, ServerSession>& sessions()
{
    thread_local QHash<QString, ServerSession> s;
    return s;
}

// Sessions of each connection that it stopped waiting for (its answer lost, or past the
// time-out) and that may still run on the server, holding their locks: the next opening of
// the connection ends them, when they are of the same run of the same server.
QHash<QString, ServerSession>& abandoned()
{
    thread_local QHash<QString, ServerSession> s;
    return s;
}

// Seconds a statement waits for its answer (the connections' read time-out), for telling a
// server that did not answer from one that went away.
std::atomic<int> statementLimit{0};

// True while transact runs on this thread: a failure is then a save's, told as not stored.
thread_local bool saving = false;

// True when the failed statement waited its whole time-out.
bool waitedItsLimit(const QElapsedTimer& t)
{
    const int limit = statementLimit.load();
    return limit > 0 && t.elapsed() >= qint64(limit) * 1000 - 500;
}

QString withoutAnswer(const QString& message, bool timedOut)
{
    if (!timedOut) return message;
    return QStringLiteral("LA BASE DE DATOS NO RESPONDIO EN %1 SEGUNDOS. ").arg(statementLimit.load()) + message;
}

// A read the station stopped waiting for: the statement was stopped (on the server too),
// nothing was lost and nothing was to be stored. What to do about it.
QString readTimedOutMessage()
{
    return withoutAnswer(QStringLiteral("LA CONSULTA SE DETUVO: VUELVA A INTENTARLO, O PIDA AL ADMINISTRADOR UN timeout "
                                        "MAYOR EN LA SECCION [database] DE LA CONFIGURACION"),
                         true);
}

// The database a connection reaches, as an earlier release named it in the writes left
// pending: the address the settings give.
QString addressOf(const QSqlDatabase& conn)
{
    QString socket;
    for (const QString& o : conn.connectOptions().split(QLatin1Char(';')))
        if (o.trimmed().startsWith(QLatin1String("UNIX_SOCKET="))) socket = o.trimmed().mid(12);
    return QStringLiteral("%1:%2/%3|%4").arg(conn.hostName()).arg(conn.port()).arg(conn.databaseName(), socket);
}

// The identity each connection's database gave when it was last opened (see open()).
QHash<QString, QString>& identities()
{
    thread_local QHash<QString, QString> ids;
    return ids;
}

// The database a connection reaches, as the writes left pending name it: a write is found
// out only on the database it was sent to, whichever node of a cluster or name of the server
// the settings give. Its own identity (a number drawn once and stored in the database, so
// that it moves, is copied and is restored with its rows) and its name; the address when
// the database holds none yet.
QString databaseOf(const QSqlDatabase& conn)
{
    const QString id = identities().value(conn.connectionName());
    return id.isEmpty() ? addressOf(conn) : id;
}

const QString kIdentity = QStringLiteral("base_de_datos");

// Connections whose database held no identity when they were opened: their first write
// draws it (see exec()).
QSet<QString>& withoutIdentity()
{
    thread_local QSet<QString> names;
    return names;
}

// Reads the database's identity on a connection just opened: a row of `numeradores` of its
// own, a negative number, which no counter takes. Only read here: a connection is opened
// before the program asks whether the database takes its sessions (a restore may be under
// way), so the identity is drawn by the connection's first write, in its transaction. A
// database that gives none yet is named by its address.
void readIdentity(QSqlDatabase& conn)
{
    QSqlQuery q(conn);
    const bool read = q.prepare(QStringLiteral("SELECT ultimo FROM numeradores WHERE nombre = ?")) &&
                      (q.addBindValue(kIdentity), q.exec());
    if (read && q.next()) {
        identities()[conn.connectionName()] = QStringLiteral("base %1/%2").arg(q.value(0).toString(), conn.databaseName());
        withoutIdentity().remove(conn.connectionName());
    } else if (read) {
        identities().remove(conn.connectionName());
        withoutIdentity().insert(conn.connectionName());
    }
    // Not read (the server went away meanwhile): the connection's last known one stands.
}

// In the first write's transaction of a connection whose database held no identity: draws
// it. Two stations at once keep one (the other's insert is ignored, or run again after a
// cluster's conflict, as its transaction).
void drawIdentity(QSqlDatabase& conn)
{
    if (!withoutIdentity().remove(conn.connectionName())) return;
    QSqlQuery q(conn);
    const qint64 drawn = -qint64(QRandomGenerator::system()->generate64() >> 2) - 1;
    if (q.prepare(QStringLiteral("INSERT IGNORE INTO numeradores (nombre, ultimo) VALUES (?, ?)"))) {
        q.addBindValue(kIdentity);
        q.addBindValue(drawn);
        q.exec();  // a database without the table yet keeps its address
    }
}

}  // namespace detail

void giveIdentity(QSqlDatabase conn)
{
    if (!withoutIdentity().contains(conn.connectionName()) || !conn.isOpen()) return;
    // A statement of the connection's own set-up, before any write: no mark, no failpoint.
    // The identity is read back: the one drawn, or another station's drawn meanwhile (when
    // the database took none, the reading leaves the first write to draw it).
    drawIdentity(conn);
    readIdentity(conn);
}

QString documentKey(const QString& kind, const QVariantList& data)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << data;
    return kind + QLatin1Char('|') + QString::fromLatin1(bytes.toBase64());
}

namespace {

// A lone write's document: the statement and its values (the same statement with the same
// values is the same intent within a run of the program). The values are kept by a keyed
// digest whose key never leaves this program's memory: a lone write may bind a password,
// and the key goes to the disk with a write left pending.
QString statementKey(const QString& sql, const QVariantList& binds)
{
    static const QByteArray secret = [] {
        QByteArray k(32, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(k.data()), k.size() / 4);
        return k;
    }();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << binds;
    return QStringLiteral("SQL ") + sql + QLatin1Char('|') +
           QString::fromLatin1(QMessageAuthenticationCode::hash(bytes, secret, QCryptographicHash::Sha256).toHex());
}

QString drawToken()
{
    QString t;
    for (int i = 0; i < 4; ++i) t += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return t;
}

// The savepoint every transaction of the guard sets first. A transaction that the server
// ended without the error reaching us (a cluster node aborting it in favour of a
// replicated one can do this) has lost it; see Transaction::commit().
const QString kMark = QStringLiteral("marvo_transaccion");

// A statement of the guard's own on its way out of a transaction: no failpoint counts it,
// and a failure changes nothing more (the server ends the transaction with the session).
void quiet(QSqlDatabase& conn, const QString& sql)
{
    QSqlQuery q(conn);
    q.exec(sql);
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

// True for a statement whose answer is a result, an empty one included: a SELECT (not one
// that stores its values INTO variables), SHOW, DESCRIBE, EXPLAIN.
bool answersWithRows(const QString& sql)
{
    if (!onlyReads(sql) || sql.trimmed().startsWith(QLatin1String("START"), Qt::CaseInsensitive)) return false;
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
    return !sql.contains(into);
}

// The error of an answer that did not come whole.
QSqlError cutAnswer()
{
    return QSqlError(QStringLiteral("Lost connection to server during query"),
                     QStringLiteral("Lost connection to server during query (the answer came without its rows)"),
                     QSqlError::ConnectionError, QStringLiteral("2013"));
}

// Runs the statement once. The driver reads every answer whole before it returns (a result
// cut on its way fails it), but for a plain statement it takes a connection lost while the
// rows came for a statement that gives none: a read whose answer has no result was cut, and
// fails as a lost connection, never as an empty list.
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
    if (ok && !q.isSelect() && answersWithRows(sql)) err = cutAnswer();
    return q;
}

#ifdef MARVO_FAILPOINTS
struct Failpoint {
    failpoint::Mode mode = failpoint::Mode::Count;
    std::atomic<bool> armed{false};  // read by every statement of every thread
    bool fired = false;
    int k = 0;
    QStringList statements;
    std::function<void(QSqlDatabase&)> dropper;
    std::function<void()> meanwhile;
    bool loseAnswer = false;  // the statement now running loses its answer (LoseAnswer)
    bool nodeLostAfter = false;  // the statement now running is answered 1047 (NodeLostAfter)
};

Failpoint& fp()
{
    static Failpoint f;
    return f;
}

// Counts a statement sent inside a transaction; at statement k, makes it fail. Returns the
// text to send instead (empty: send the statement itself).
QString failpointBefore(QSqlDatabase& conn, const QString& sql, bool inTx)
{
    Failpoint& f = fp();
    if (!f.armed) return {};
    if (!inTx && !sql.trimmed().startsWith(QLatin1String("START TRANSACTION"), Qt::CaseInsensitive)) return {};
    f.statements << sql.simplified();
    if (f.fired || f.mode == failpoint::Mode::Count) return {};
    const bool deadlock = f.mode == failpoint::Mode::Deadlock;
    const bool atCommit = f.k == 0;
    if (atCommit ? !sql.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)
                             : int(f.statements.size()) != f.k)
        return {};
    f.fired = true;
    if (f.mode == failpoint::Mode::LoseAnswer) {
        f.loseAnswer = true;
        return {};
    }
    if (f.mode == failpoint::Mode::ServerError)
        return QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure'");
    if (f.mode == failpoint::Mode::NodeLost)
        return QStringLiteral("SIGNAL SQLSTATE '08S01' SET MYSQL_ERRNO = 1047, MESSAGE_TEXT = 'injected: WSREP has not yet "
                              "prepared node for application use'");
    if (f.mode == failpoint::Mode::NodeLostAfter) {
        f.nodeLostAfter = true;
        return {};
    }
    if (deadlock) {
        QSqlQuery rollback(conn);
        rollback.exec(QStringLiteral("ROLLBACK"));
        if (f.meanwhile) f.meanwhile();
        return QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'injected deadlock'");
    }
    if (f.dropper) {
        f.dropper(conn);
    } else {
        QSqlQuery q(conn);
        q.exec(QStringLiteral("KILL CONNECTION CONNECTION_ID()"));
    }
    return {};
}

// LoseAnswer: the statement ran on the server; its answer is lost on the way back, as when
// the network or the server's machine fails right then.
void failpointAfter(QSqlDatabase& conn, const QString& sql, QSqlError& err)
{
    Q_UNUSED(sql);
    Failpoint& f = fp();
    if (f.nodeLostAfter) {
        f.nodeLostAfter = false;
        err = QSqlError(QStringLiteral("WSREP has not yet prepared node for application use"),
                        QStringLiteral("WSREP has not yet prepared node for application use (injected)"),
                        QSqlError::StatementError, QStringLiteral("1047"));
        return;
    }
    if (!f.loseAnswer) return;
    f.loseAnswer = false;
    if (f.dropper) {
        f.dropper(conn);
    } else {
        QSqlQuery q(conn);
        q.exec(QStringLiteral("KILL CONNECTION CONNECTION_ID()"));
    }
    err = QSqlError(QStringLiteral("Lost connection to server during query"),
                    QStringLiteral("Lost connection to server during query (injected)"), QSqlError::ConnectionError,
                    QStringLiteral("2013"));
}
#endif

}  // namespace

#ifdef MARVO_FAILPOINTS
namespace failpoint {
void arm(Mode mode, int k)
{
    Failpoint& f = fp();
    f.mode = mode;
    f.k = k;
    f.armed = true;
    f.fired = false;
    f.statements.clear();
}
void disarm()
{
    fp().armed = false;
}
int counted()
{
    return int(fp().statements.size());
}
QStringList statements()
{
    return fp().statements;
}
bool fired()
{
    return fp().fired;
}
void setDropper(std::function<void(QSqlDatabase&)> drop)
{
    fp().dropper = std::move(drop);
}
void setMeanwhile(std::function<void()> work)
{
    fp().meanwhile = std::move(work);
}
namespace {
std::atomic<bool> plainLoopback{false};
}
void allowPlainLoopback(bool on)
{
    plainLoopback = on;
}
}  // namespace failpoint
#endif

bool plainTcpAllowed(const QString& host)
{
#ifdef MARVO_FAILPOINTS
    return failpoint::plainLoopback.load() && host.trimmed() == QLatin1String("127.0.0.1");
#else
    Q_UNUSED(host);
    return false;
#endif
}

const char* const kSessionMode =
    "STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE,NO_ENGINE_SUBSTITUTION";

namespace {

// The station's offset from UTC now, in seconds.
int stationOffset()
{
    return QDateTime::currentDateTime().offsetFromUtc();
}

// An offset as the server takes it: "+hh:mm", "-03:00".
QString zoneOffset(int seconds)
{
    const int minutes = (seconds < 0 ? -seconds : seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The station's offset each connection's session was last set to (by connection name).
QHash<QString, int>& sessionZones()
{
    thread_local QHash<QString, int> zones;
    return zones;
}

// Sets the session's time zone to the station's offset now. The server takes an offset
// between -12:59 and +13:00 without its time-zone tables; a station beyond that range is
// named by its zone instead, which needs the tables. A statement of the connection's own
// set-up: no failpoint counts it.
bool setSessionZone(QSqlDatabase& conn)
{
    const int offset = stationOffset();
    QSqlQuery q(conn);
    bool ok = q.exec(QStringLiteral("SET SESSION time_zone = '%1'").arg(zoneOffset(offset)));
    if (!ok) {
        const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        ok = !zone.isEmpty() && q.prepare(QStringLiteral("SET SESSION time_zone = ?"));
        if (ok) {
            q.addBindValue(zone);
            ok = q.exec();
        }
    }
    if (ok) sessionZones()[conn.connectionName()] = offset;
    return ok;
}

// Before a statement: when the station's offset changed since the session's zone was set
// (summer time began or ended while the program runs), the session follows it.
void keepSessionZone(QSqlDatabase& conn)
{
    const auto it = sessionZones().constFind(conn.connectionName());
    if (it != sessionZones().constEnd() && *it != stationOffset()) setSessionZone(conn);
}

}  // namespace

namespace detail {

// Ends a session the station left behind, when it is known to be of the same run of the
// same server as the connection's own: after a restart its number may be another
// station's. A statement of the connection's own: no failpoint counts it.
void endSession(QSqlDatabase& conn, const ServerSession& old)
{
    const ServerSession now = sessions().value(conn.connectionName());
    if (old.id <= 0 || old.id == now.id || !old.sameRun(now)) return;
    QSqlQuery(conn).exec(QStringLiteral("KILL CONNECTION %1").arg(old.id));  // gone already: nothing to do
}

// Seconds the connection waits for a statement's answer (its read time-out), or the
// settings' time-out when its options give none.
int answerLimit(const QSqlDatabase& conn)
{
    for (const QString& o : conn.connectOptions().split(QLatin1Char(';'))) {
        const QString t = o.trimmed();
        if (t.startsWith(QLatin1String("MYSQL_OPT_READ_TIMEOUT="))) return t.mid(23).toInt();
    }
    return statementLimit.load();
}

// A session the station stopped talking to inside a transaction (its network gone silent,
// its machine off, a COMMIT lost on its way) is ended by the server once it has waited
// about as long as the station waits for an answer, and its locks go with it, without the
// station's help. Only the wait between two statements counts: a statement that runs long
// is not idle, and the station sends the statements of a transaction one after the other.
// The server takes the setting of a transaction's own kind (one that wrote, one that only
// read) before the general one, so the three are given alike. A server that does not know
// them (not MariaDB 10.3 or later) keeps its sessions as before.
void boundIdleTransactions(QSqlDatabase& conn)
{
    const int limit = answerLimit(conn);
    if (limit <= 0) return;
    QSqlQuery q(conn);
    q.exec(QStringLiteral("SET SESSION idle_transaction_timeout = %1, idle_write_transaction_timeout = %1, "
                          "idle_readonly_transaction_timeout = %1")
               .arg(limit));
}

}  // namespace

bool open(QSqlDatabase& conn)
{
    sessionZones().remove(conn.connectionName());
    if (!conn.open()) return false;
    // A statement of the connection's own set-up: no failpoint counts it.
    QSqlQuery q(conn);
    if (!q.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(kSessionMode))) ||
        !setSessionZone(conn) ||
        !q.exec(QStringLiteral("SELECT CONNECTION_ID(), CONCAT(@@hostname, ':', @@port, '/', SUBSTRING(UUID(), 20, 4)), "
                               "ROUND(1000 * (@@timestamp - (SELECT VARIABLE_VALUE FROM "
                               "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME'))), @@wsrep_on, "
                               "(SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                               "WHERE VARIABLE_NAME = 'WSREP_LOCAL_STATE')")) ||
        !q.next()) {
        conn.close();
        return false;
    }
    sessions()[conn.connectionName()] = ServerSession{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong()};
    const bool cluster = q.value(3).toInt() == 1;
    // A node of a cluster that is not applying what the cluster certifies (it gives or takes a
    // state transfer: 4 is "Synced") would show figures of some time ago as current: it is
    // taken as a server out of reach. On a synced node every read first waits until the node
    // applied what the cluster certified before it (causal reads): a write told stored through
    // another node is read here too.
    if (cluster && q.value(4).toInt() != 4) {
        conn.close();
        return false;
    }
    q.finish();
    if (cluster && !q.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"))) {
        conn.close();
        return false;
    }
    boundIdleTransactions(conn);
    readIdentity(conn);
    // A statement this connection stopped waiting for is stopped on the server too, so that
    // its locks go with it.
    if (abandoned().contains(conn.connectionName())) endSession(conn, abandoned().take(conn.connectionName()));
    return true;
}

QDateTime wallClock(const QVariant& stored)
{
    // An invalid QDateTime of a gap still holds the date and time it was built from.
    QDate day;
    QTime time(0, 0);
    if (stored.metaType().id() == QMetaType::QDate) {
        day = stored.toDate();
    } else {
        const QDateTime dt = stored.toDateTime();
        day = dt.date();
        if (dt.time().isValid()) time = dt.time();
    }
    if (stored.isNull() || !day.isValid()) return {};
    return QDateTime(day, time, Qt::UTC);
}

bool isConnectionLost(int code)
{
    // 2006 server has gone away, 2013 lost connection during query, 2002/2003 cannot
    // connect, 4031 disconnected by the server for inactivity, 1927 connection killed, 2026
    // the TLS channel broken (over TLS a time-out or a dropped peer is told so).
    return code == 2006 || code == 2013 || code == 2002 || code == 2003 || code == 4031 || code == 1927 || code == 2026;
}

namespace {
std::function<std::optional<WriteCondition>(QSqlDatabase&)>& writeCondition()
{
    static std::function<std::optional<WriteCondition>(QSqlDatabase&)> c;
    return c;
}
}  // namespace

void setWriteCondition(std::function<std::optional<WriteCondition>(QSqlDatabase&)> condition)
{
    writeCondition() = std::move(condition);
}

void setReopener(std::function<bool(QSqlDatabase&)> reopen)
{
    reopener() = std::move(reopen);
}

QSqlQuery exec(QSqlDatabase conn, const QString& sql, const QVariantList& binds)
{
    if (!conn.isValid())
        throw DbError(QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS (%1)").arg(conn.connectionName()));
    TxState& tx = txStates()[conn.connectionName()];
    // What a failure is told as: a save (transact, or a transaction that has written) was not
    // stored; a report's or a login's reads store nothing, and are told what failed.
    const bool save = saving || tx.marked;
    if (tx.open && tx.broken) throw DbError(save ? notStoredMessage() : readLostMessage());
    if (!conn.isOpen()) {
        // A connection that closed (a reopening that failed, a server that was down) is
        // opened again on every use, so that the screen works again once the server is
        // back. Nothing was sent: a write says that nothing was stored.
        if (conn.databaseName().isEmpty() || !reopener()(conn)) {
            const QString none = QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS (%1)").arg(conn.connectionName());
            throw DbError((onlyReads(sql) && !sql.trimmed().startsWith(QLatin1String("START"), Qt::CaseInsensitive)) || !save
                              ? none
                              : none + QStringLiteral(". LA OPERACION NO FUE GUARDADA"));
        }
    }
    // A write outside a transaction runs in one of its own, which stores its mark, so that
    // a lost answer can be found out like any other write's.
    if (!tx.open && isWrite(sql)) {
        QSqlQuery result;
        transact(conn, Document{statementKey(sql, binds), QString()}, [&] { result = exec(conn, sql, binds); });
        return result;
    }
    if (tx.open && !tx.marked && isWrite(sql)) {
        // The write's mark goes first: what follows is stored with it or not at all.
        tx.marked = true;
        const std::optional<WriteCondition> cond = writeCondition() ? writeCondition()(conn) : std::nullopt;
        if (!cond) {
            exec(conn, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES (?, NOW())"), {tx.token});
        } else {
            const QSqlQuery m = exec(conn, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) SELECT ?, NOW() FROM ") + cond->from,
                                     QVariantList{tx.token} + cond->binds);
            if (m.numRowsAffected() < 1) {
                if (cond->refused) cond->refused(conn);
                throw DbError(notStoredMessage());
            }
        }
        drawIdentity(conn);
    }
    keepSessionZone(conn);
    QSqlError err;
    QElapsedTimer took;
    took.start();
#ifdef MARVO_FAILPOINTS
    const QString injected = failpointBefore(conn, sql, tx.open);
    QSqlQuery q = injected.isEmpty() ? runOnce(conn, sql, binds, err) : runOnce(conn, injected, {}, err);
    failpointAfter(conn, sql, err);
#else
    QSqlQuery q = runOnce(conn, sql, binds, err);
#endif
    if (err.isValid() && isConnectionLost(nativeCode(err))) {
        const int code = nativeCode(err);
        const QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
        const bool timedOut = waitedItsLimit(took);
        // The session may still run the statement, holding its locks: the connection's next
        // opening ends it.
        abandoned()[conn.connectionName()] = sessions().value(conn.connectionName());
        const bool starts = sql.trimmed().startsWith(QLatin1String("START"), Qt::CaseInsensitive);
        // A read past the time-out, outside a write or in a transaction that has written
        // nothing (a report's reads): it was stopped, no connection was lost.
        const bool readStopped = timedOut && onlyReads(sql) && !starts && !tx.marked;
        if (tx.open) {
            // The server rolls the transaction back when the connection ends; nothing of it
            // may run again on a fresh connection, COMMIT least of all. A COMMIT whose answer
            // was lost may have been applied: the transaction guard finds it out by its mark.
            tx.broken = true;
            if (readStopped) throw DbError(readTimedOutMessage(), {}, code);
            throw DbError(withoutAnswer(save ? notStoredMessage() : readLostMessage(), timedOut), text, code);
        }
        // Open it again for this and later statements. A statement that never reached the
        // server (2006), or one that only reads, runs once more; one that waited its whole
        // time-out is not sent again (the wait would only double).
        const bool reopened = reopener()(conn);
        if (readStopped) throw DbError(readTimedOutMessage(), {}, code);
        if (!reopened || timedOut)
            throw DbError(withoutAnswer(starts && save ? notStoredMessage() : readLostMessage(),
                                        timedOut),
                          text, code);
        if (code != 2006 && !onlyReads(sql)) throw DbError(lostMessage(), text, code);
        q = runOnce(conn, sql, binds, err);
        if (err.isValid() && isConnectionLost(nativeCode(err)))
            throw DbError(readLostMessage(), err.databaseText().isEmpty() ? err.text() : err.databaseText(), nativeCode(err));
    }
    if (err.isValid() && nativeCode(err) == kNodeNotReady) {
        // A cluster node that is not ready for the program (it receives its state from the
        // others, or it lost the cluster's quorum) takes nothing: as a server that cannot be
        // reached. Inside a transaction the guard rolls it back. The connection is opened
        // afresh at its next use: whatever the cluster did meanwhile (a restore or a move
        // begun on the others), the opening asks again whether the database takes it.
        const QString none = QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS (%1)").arg(conn.connectionName());
        const bool starts = sql.trimmed().startsWith(QLatin1String("START"), Qt::CaseInsensitive);
        if (tx.open) tx.broken = true;
        else conn.close();
        throw DbError((onlyReads(sql) && !starts && !tx.open) || !save ? none : none + QStringLiteral(". LA OPERACION NO FUE GUARDADA"),
                      {}, kNodeNotReady);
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

QString placeholders(qsizetype n)
{
    QStringList p;
    for (qsizetype i = 0; i < n; ++i) p << QStringLiteral("?");
    return p.join(QStringLiteral(", "));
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

bool inTransaction(QSqlDatabase conn)
{
    return txStates().value(conn.connectionName()).open;
}

QString busyMessage()
{
    return QStringLiteral("LA BASE DE DATOS ESTA OCUPADA CON LAS OPERACIONES DE OTRAS ESTACIONES. "
                          "LA OPERACION NO FUE GUARDADA: VUELVA A PRESIONAR EL BOTON");
}


void setStatementLimit(int seconds)
{
    statementLimit = seconds;
}

void keep(QSqlDatabase conn, const QString& name, const QVariant& value)
{
    const auto it = txStates().find(conn.connectionName());
    if (it == txStates().end() || !it->open) throw std::logic_error(("keep outside a transaction: " + name).toStdString());
    it->kept.insert(name, value);
}

Transaction::Transaction(QSqlDatabase conn)
    : conn_(conn)
{
    if (!conn_.isValid())
        throw DbError(QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS (%1)").arg(conn_.connectionName()));
    // A transaction inside another one on the same connection would commit the outer one
    // early (the server has no nesting): a fault of the calling code.
    if (inTransaction(conn_))
        throw std::logic_error(QStringLiteral("transaction already open on connection %1")
                                   .arg(conn_.connectionName())
                                   .toStdString());
    // Begin through exec so that a connection that broke or closed is opened again first.
    exec(conn_, QStringLiteral("START TRANSACTION"));
    TxState state;
    state.open = true;
    state.token = drawToken();
    txStates()[conn_.connectionName()] = state;
    // Should the server end the transaction without the error reaching us, the statements
    // that follow must not be stored one by one: with autocommit off they wait for a COMMIT
    // that the savepoint's check refuses.
    try {
        exec(conn_, QStringLiteral("SET autocommit = 0"));
        exec(conn_, QStringLiteral("SAVEPOINT ") + kMark);
    } catch (...) {
        abandon();
        throw;
    }
}

Transaction::~Transaction()
{
    if (!done_) abandon();
}

void Transaction::abandon()
{
    if (!end()) {
        quiet(conn_, QStringLiteral("ROLLBACK"));
        quiet(conn_, QStringLiteral("SET autocommit = 1"));
    }
}

bool Transaction::end()
{
    done_ = true;
    const bool broken = txStates().value(conn_.connectionName()).broken;
    txStates().remove(conn_.connectionName());
    // A connection that broke inside the transaction is opened afresh for later use (which
    // ends the session it left, should that still run); a failed or refused opening is
    // tried again at the next use.
    if (broken) reopenForAsking(conn_);
    return broken;
}

namespace {
// The document of the transaction being committed (set by transact()).
thread_local const Document* committing = nullptr;
}  // namespace

void Transaction::commit()
{
    if (done_) return;
    // A transaction that wrote nothing has nothing to store: when its connection is lost at
    // its end (the server ended a session left idle while the station printed what it read),
    // what it read stands, whole.
    const bool wrote = txStates().value(conn_.connectionName()).marked;
    // The savepoint must still be there: if the server ended the transaction on the way,
    // what ran since then is a new transaction holding a part of the work, and it is rolled
    // back instead of committed. Reported as a deadlock, so that the guard runs it again.
    try {
        exec(conn_, QStringLiteral("RELEASE SAVEPOINT ") + kMark);
    } catch (const DbError& e) {
        abandon();
        if (!wrote && isConnectionLost(e.nativeCode())) return;
        if (e.nativeCode() == 1305)  // SAVEPOINT does not exist
            throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                          QStringLiteral("the server ended the transaction without reporting it"), 1213);
        throw;
    }
    const TxState state = txStates().value(conn_.connectionName());
    const ServerSession session = sessions().value(conn_.connectionName());
    // COMMIT is sent while the transaction is still marked open, so a lost connection
    // fails it instead of running it on a fresh, empty connection.
    try {
        exec(conn_, QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        // A COMMIT refused because its node lost the cluster (1047 not ready, 1180 the commit
        // failed there) may have reached the others before: as a lost answer, its mark tells,
        // once a node of the majority answers.
        const bool nodeLost = e.nativeCode() == kNodeNotReady || e.nativeCode() == 1180;
        if ((!isConnectionLost(e.nativeCode()) && !nodeLost) || !state.marked) {
            // A COMMIT the server refused leaves the transaction open on the connection: it
            // is rolled back here, or the next START TRANSACTION would commit it without a
            // word. A transaction that wrote nothing has nothing to find out.
            abandon();
            if (!state.marked && isConnectionLost(e.nativeCode())) return;
            throw;
        }
        // The COMMIT was sent and its answer lost: the write may be stored. Its mark tells.
        done_ = true;
        txStates().remove(conn_.connectionName());
        settleLostCommit(conn_, committing ? *committing : Document{}, state, session, e);
        return;
    }
    end();
    quiet(conn_, QStringLiteral("SET autocommit = 1"));
    if (state.marked) noteWriteStored();
}

namespace {
std::atomic<int> retryCount{0};

// Sets `saving` while a transact runs.
struct Saving {
    bool was = saving;
    Saving() { saving = true; }
    ~Saving() { saving = was; }
};
}  // namespace

int retries()
{
    return retryCount.load();
}

Kept transact(QSqlDatabase conn, const Document& doc, const std::function<void()>& work)
{
    const Saving asSave;
    if (conn.isValid() && !inTransaction(conn)) {
        // The writes left pending are found out before anything is sent again: one of this
        // document that was stored (found now, or by an earlier press, screen or program) is
        // not stored twice, and no other goes without a word.
        Kept kept;
        const pendingstore::Contents left = pendingstore::of(databaseOf(conn), addressOf(conn));
        if ((!left.writes.isEmpty() || left.damage != pendingstore::Damage::None) &&
            settle(conn, &doc, &kept, true) == Outcome::Stored) {
            noteWriteStored();
            if (doc.identity) doc.identity->begin();  // stored: the frame's next one is another
            return kept;
        }
    }
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(conn);
            work();
            Kept kept = txStates().value(conn.connectionName()).kept;
            committing = &doc;
            try {
                tx.commit();
            } catch (...) {
                committing = nullptr;
                throw;
            }
            committing = nullptr;
            if (doc.identity) doc.identity->begin();  // stored: the frame's next one is another
            return kept;
        } catch (const DbError& e) {
            // 1213 deadlock (also a cluster's certification conflict), 1205 lock wait time-out,
            // 1180/1614 commit conflicts of a cluster. A lock wait has already cost its time-out,
            // so it is tried five times in all; a conflict fails at once and is tried ten times,
            // as writers on several nodes of a cluster meet on the same counter row often.
            const int code = e.nativeCode();
            const bool retry = code == 1213 || code == 1205 || code == 1180 || code == 1614;
            if (!retry) throw;
            // Its tries spent, the press is told in the program's words: the guard rolled the
            // transaction back, so nothing of it is stored, and the same press may store it.
            if (attempt >= (code == 1205 ? 5 : 10)) throw DbError(busyMessage(), {}, code);
            ++retryCount;
            // A pause that grows and differs between stations, so that writers who
            // collided do not meet again at the same moment.
            QThread::msleep(20 * attempt + QRandomGenerator::global()->bounded(20 * attempt));
        }
    }
}

void takeTurn(QSqlDatabase conn, const QString& key)
{
    if (!inTransaction(conn)) throw std::logic_error(("takeTurn outside a transaction: " + key).toStdString());
    exec(conn, QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES (?, 1) "
                              "ON DUPLICATE KEY UPDATE ultimo = ultimo + 1"),
         {key});
}

void holdNumber(QSqlDatabase conn, const QString& table, const QString& column)
{
    if (!inTransaction(conn))
        throw std::logic_error(("holdNumber outside a transaction: " + table + "." + column).toStdString());
    // The row is made when missing (a counter of 0 takes nothing from the highest in use),
    // and locked either way; its value stays.
    exec(conn, QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES (?, 0) ON DUPLICATE KEY UPDATE ultimo = ultimo"),
         {table + QLatin1Char('.') + column});
}

qint64 nextNumber(QSqlDatabase conn, const QString& table, const QString& column)
{
    return nextNumbers(conn, table, column, 1);
}

qint64 nextNumbers(QSqlDatabase conn, const QString& table, const QString& column, int count)
{
    if (count < 1) throw std::logic_error("nextNumbers needs a count of at least 1");
    if (!inTransaction(conn))
        throw std::logic_error(("nextNumber outside a transaction: " + table + "." + column).toStdString());
    // table and column are constants of the calling code, never typed text.
    const QString key = table + QLatin1Char('.') + column;
    // One statement: the counter row is locked by the update, and the highest number in use
    // is read inside it with the locks an update's subquery takes, so it is the latest
    // committed one and not the snapshot this transaction may have taken with an earlier
    // read; every other writer of this number waits on the counter row. The new value is
    // computed from the row as it stands, so it is always a real change of the row: on a
    // cluster, two nodes giving the same number conflict here and one is run again.
    const QString update = QStringLiteral("UPDATE numeradores SET ultimo = LAST_INSERT_ID(GREATEST(ultimo, COALESCE(("
                                          "SELECT `%1` FROM `%2` WHERE `%1` IS NOT NULL ORDER BY `%1` DESC LIMIT 1), 0)) + ?) "
                                          "WHERE nombre = ?")
                               .arg(column, table);
    QSqlQuery q = exec(conn, update, {count, key});
    if (q.numRowsAffected() == 0) {
        // The number's first use: its counter row is made, then taken as above.
        exec(conn, QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES (?, 0) "
                                  "ON DUPLICATE KEY UPDATE ultimo = ultimo"),
             {key});
        q = exec(conn, update, {count, key});
    }
    // The server returns the value given to LAST_INSERT_ID() with the update's result.
    qint64 last = q.lastInsertId().toLongLong();
    if (last <= 0) last = scalar(conn, QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    return last - count + 1;
}

}  // namespace rt::db
