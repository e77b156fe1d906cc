// Statements on the two connections: every value is bound, every failure raises a
// DbError, a connection that broke is opened again on its next use, and writes of
// several rows run inside one transaction guard.
#pragma once

#include "runtime/Errors.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <source_location>

namespace rt::db {

// Runs one statement with bound values (positional "?" placeholders). An empty text binds
// as '' even when it is a null QString; pass an invalid QVariant() for NULL. A write
// (INSERT, UPDATE, DELETE, REPLACE) outside a transaction runs in a transaction of its own,
// which stores its mark (see transact); `at` names the place of the program that runs it.
QSqlQuery exec(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {},
               std::source_location at = std::source_location::current());
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {},
                std::source_location at = std::source_location::current());
// True when the statement returns at least one row.
bool exists(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {},
            std::source_location at = std::source_location::current());
// Rows affected by an INSERT/UPDATE/DELETE.
int execAffected(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {},
                 std::source_location at = std::source_location::current());
// "?, ?, ?": the placeholders of `n` bound values (a list for IN or VALUES).
QString placeholders(qsizetype n);

// A LIKE pattern that matches the typed text literally ("%" and "_" and "\" escaped).
QString likeEscape(const QString& typed);
QString likeContains(const QString& typed);  // %typed%
QString likeStarts(const QString& typed);    // typed%

// Scoped transaction: commit() at the end, rolled back when left without it.
class Transaction {
public:
    explicit Transaction(QSqlDatabase conn);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    // Forgets the transaction; true when its connection broke inside it.
    bool end();
    // Ends it without committing: rolled back, autocommit on again.
    void abandon();
    QSqlDatabase conn_;
    QString place_;       // the place of the program that runs it (see transact)
    qint64 session_ = 0;  // the server's id of the session it runs in
    bool done_ = false;
};

// True while a Transaction is open on the connection. A second Transaction on it throws
// std::logic_error: the server cannot nest them.

bool inTransaction(QSqlDatabase conn);

// Runs work inside one transaction; a deadlock or lock time-out is retried a few times.
//
// Every transaction that writes stores a mark of its own with its first write (a row of
// `marcas_escritura` keyed by a token drawn for it), so that a COMMIT whose answer is lost
// (the connection broke, or the server did not answer within the statement time-out) is
// found out instead of guessed: the connection is opened again and the mark read.
// - stored: the user is told so (storedMessage()) and transact returns as after an
//   answered COMMIT, so the screen goes on exactly as after a save;
// - not stored: transact throws notStoredMessage(); the same press then stores it once;
// - not known yet (the server cannot be reached): the user is asked to try again
//   (unknownQuestion(), Retry/Cancel); on Cancel the write stays pending for its place of
//   the program (`at`: the source line of this call, on this connection) and transact
//   throws pendingMessage(). The next run of that place finds out first: stored, it throws
//   pendingStoredMessage() and sends nothing; not stored, it runs; still unknown, it throws
//   pendingUnknownMessage().
void transact(QSqlDatabase conn, const std::function<void()>& work,
              std::source_location at = std::source_location::current());
QString notStoredMessage();
QString storedMessage();
QString unknownQuestion();
QString pendingMessage();
QString pendingStoredMessage();
QString pendingUnknownMessage();
// True while a write on the connection waits to be found out.
bool pending(QSqlDatabase conn);
// The statement time-out the connections were given (seconds; 0: none), for telling a
// server that did not answer from one that went away in the messages.
void setStatementLimit(int seconds);
// Transactions that transact() ran again after a deadlock, a lock time-out or a cluster
// conflict, since the program started (for the program's log and its tests).
int retries();

// The next document number for `column` of `table`: the greater of the counter row plus
// one and the highest number in use plus one. Must run inside a transaction; the counter
// row's update serialises the writers until the transaction ends.
qint64 nextNumber(QSqlDatabase conn, const QString& table, const QString& column);
// `count` consecutive numbers taken at once, the same way; returns the first. The counter
// row then holds the last, so the others are this transaction's alone.
qint64 nextNumbers(QSqlDatabase conn, const QString& table, const QString& column, int count);
// Takes this transaction's turn on `key` (a row of `numeradores`): every other transaction
// taking the same turn waits until this one ends. The row is changed, not only locked, so
// that on a cluster two nodes that took the turn at once conflict and one is run again;
// a locking read holds writers on one server only.
void takeTurn(QSqlDatabase conn, const QString& key);

// A stored DATETIME (or DATE) as the wall-clock value it holds, for showing and printing.
// The driver reads it in the station's zone, where a time of a summer-time gap (00:30 on a
// night whose clocks went from 00:00 to 01:00) does not exist and its QDateTime is invalid;
// the result keeps the stored date and time as they are, in UTC, which no gap touches.
// Invalid for NULL.
QDateTime wallClock(const QVariant& stored);

// True when a statement failed because the server went away (the caller may reopen).
bool isConnectionLost(int nativeCode);

// The SQL mode every connection of the program runs in, whatever the server's own
// configuration: strict (a value that does not fit fails instead of being cut or
// mangled), and without NO_BACKSLASH_ESCAPES, so that the escapes of likeEscape() work.
extern const char* const kSessionMode;

// Opens the connection and sets its session up: kSessionMode, and the station's time zone
// (its offset from UTC now, "-03:00"), so that NOW(), CURDATE() and the defaults of the
// server's clock name the day and hour of the station's calendar, whatever zone the server
// keeps. False when a step failed; the connection is then left closed, so that no statement
// runs in a session that is not the program's. Every opening of a connection goes through
// here, the reopening after a lost connection included. When the station's offset changes
// while the program runs (summer time), the next statement on the connection sets the
// session's zone again first.
bool open(QSqlDatabase& conn);

// Hooks the program sets to (re)open its named connections.
void setReopener(std::function<bool(QSqlDatabase&)> reopen);

}  // namespace rt::db
