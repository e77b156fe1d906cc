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
#include <optional>

namespace rt::db {

// Runs one statement with bound values (positional "?" placeholders). An empty text binds
// as '' even when it is a null QString; pass an invalid QVariant() for NULL. A write
// (INSERT, UPDATE, DELETE, REPLACE) outside a transaction runs in a transaction of its own,
// which stores its mark (see transact); the statement and its values are its document.
QSqlQuery exec(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {});
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {});
// True when the statement returns at least one row.
bool exists(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {});
// Rows affected by an INSERT/UPDATE/DELETE.
int execAffected(QSqlDatabase conn, const QString& sql, const QVariantList& binds = {});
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
    bool done_ = false;
};

// True while a Transaction is open on the connection. A second Transaction on it throws
// std::logic_error: the server cannot nest them.

bool inTransaction(QSqlDatabase conn);

class DocumentIdentity;

// What a write stores, as the station and the user know it. Two presses with the same key
// look like one intent: the same action on the same document with the same data (a
// transfer's user, boxes and amount; an expense's number and the action taken on it). The
// key is made of what the screen holds (a date typed in it too), never of the moment of the
// press. The name tells it to the user: "TRANSFERENCIA DE 1.000 G$ DE CAJA CENTRAL A CAJA
// CHICA".
//
// A new document (a transfer, an expense, an entry) is what its person began, not what it
// holds: its `identity` is the frame's (DocumentIdentity), so that the same frame pressed
// again, today or tomorrow, is the same document, and a new frame with the same content is
// another one that only looks like it. An action on an existing document (its deletion, its
// confirmation, a month's salary run) has no identity: its key is the document.
//
// `task` is what the press must still do that the key does not tell (a salary run's month):
// it goes with the write left pending, so that the screen's press can still do it after the
// program was closed (pendingTask()).
struct Document {
    Document() = default;
    Document(QString key, QString name, const DocumentIdentity* identity = nullptr, QVariantMap task = {})
        : key(std::move(key)), name(std::move(name)), identity(identity), task(std::move(task))
    {
    }
    QString key;
    QString name;
    const DocumentIdentity* identity = nullptr;
    QVariantMap task;
};
// A document's key from what tells it from any other: its kind (the action) and its data,
// each value as it is (a number, a date, a text).
QString documentKey(const QString& kind, const QVariantList& data);

// The identity of the new document a frame holds: drawn when its person begins it (the
// frame opened for a new document, NUEVO), kept while the frame holds that work, and drawn
// again once it was stored (transact renews it) or when the person begins another. A write
// left pending keeps it with the person who left it; what became of it is then the frame's
// own while the frame holds it. The screen that holds it names itself (`screen`).
class DocumentIdentity {
public:
    explicit DocumentIdentity(const QString& screen);
    ~DocumentIdentity();
    DocumentIdentity(const DocumentIdentity&) = delete;
    DocumentIdentity& operator=(const DocumentIdentity&) = delete;
    // The person begins a new document in the frame: the one it held is let go (a write
    // of it found stored and waiting for this frame is forgotten).
    void begin() const;
    const QString& id() const { return id_; }
    const QString& screen() const { return screen_; }
    // True while a frame of this program holds the document `id`.
    static bool held(const QString& id);

private:
    QString screen_;
    mutable QString id_;
};

// The person logged in on this program (his user code and login name): a write left pending
// is his, told to him and settled by him only. Empty before a login.
void setPerson(const QString& userCode, const QString& login);
QString personCode();
QString personLogin();

// What a write of the action `kind` (the kind given to documentKey) that this person left
// pending still has to do (its Document::task), while it waits to be found out or was found
// not stored: the screen's press does that first. Empty when none.
QVariantMap pendingTask(QSqlDatabase conn, const QString& kind);

// What the work found that the screen needs once the write is stored (a new document's
// number): the work keeps it with keep(), and transact returns it, also when the write was
// stored by an earlier press whose answer was lost.
using Kept = QVariantMap;
void keep(QSqlDatabase conn, const QString& name, const QVariant& value);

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
//   (unknownQuestion(), Retry/Cancel); on Cancel the write stays pending, with its document,
//   on the station's disk (beside the settings file), and transact throws pendingMessage().
//
// Before it sends anything, transact finds out every write of the database that the person
// logged in left pending (by this run of the program or an earlier one) and tells the user
// what became of each, by its name; another person's stay, untold, for him. A pending write
// of the same document (the same frame's with the same key; for a document without identity,
// the same key) that was stored is not stored again: transact returns what it kept, as after
// an answered save. One that was not stored is told so and this press stores it once. One
// found stored whose content this press's document has, from another frame, window or run
// of the program, is told and the user asked whether this is another
// (pendingLookAlikeQuestion()): Yes stores it, No throws pendingLookAlikeRefusedMessage()
// and stores nothing (the frame then holds the stored one). Another document's press goes on
// and stores its own. While one cannot be found out yet, nothing is sent
// (pendingUnknownMessage()). A document stored (or found stored) draws its frame's next
// identity.
Kept transact(QSqlDatabase conn, const Document& doc, const std::function<void()>& work);
// Finds out the writes of the connection's database left pending and tells what became of
// each (the login does this, once the database can be reached). Those not known yet stay.
// A press that finds them out before it reads what it will write gives its document (`own`):
// one of it found stored has then had its answer, as by its transact.
void settlePending(QSqlDatabase conn, const Document& own = {});
// The database's identity, drawn now on a connection the database took whose database holds
// none yet (the install, the move and the restore give it one), so that every write left
// pending on it is filed under it from its first write.
void giveIdentity(QSqlDatabase conn);
QString notStoredMessage();
// A write that met other stations' locks (a deadlock, a lock wait past its time, a cluster's
// conflict) on every one of its tries: rolled back, nothing stored, press again.
QString busyMessage();
QString storedMessage();
QString unknownQuestion();
QString pendingMessage(const QString& name = {});
QString pendingStoredMessage(const QString& name = {});
QString pendingNotStoredMessage(const QString& name = {});
QString pendingUnknownMessage(const QString& name = {});
// A press whose document looks like a write left pending and found stored (the same
// content, another frame): is this another one? Yes stores it; No stores nothing.
QString pendingLookAlikeQuestion(const QString& name = {});
QString pendingLookAlikeRefusedMessage(const QString& name = {});
// The same, when the pending one was not stored and a window of another program of the
// station still holds it (its press there stores it): is this another? No stores nothing.
QString pendingLookAlikeHeldQuestion(const QString& name = {});
QString pendingLookAlikeHeldRefusedMessage(const QString& name = {});
// At a login: another person left a write pending on this station; it waits for him.
QString pendingOfAnotherMessage(const QString& login);
// A write left pending that could not be kept on the disk: it goes with the program.
QString pendingNotKeptMessage(const QString& name = {});
// A write left pending whose mark may have been deleted (it waited past kMarkDays).
QString pendingUnknowableMessage(const QString& name = {});
// The same for a write an earlier release left pending without its date, whose server run
// started more than the marks' days ago.
QString pendingUndatedUnknowableMessage(const QString& name = {});
// The pending file cannot be opened: nothing is sent.
QString pendingUnreadableMessage();
// The pending file was damaged and put aside at `aside`: go on?
QString pendingDamagedQuestion(const QString& aside);
// Days the write marks are kept; a write left pending longer is told as not known.
inline constexpr int kMarkDays = 30;
// True while a write of the connection's database waits to be found out, or was found
// stored and waits for its own document's press in this program.
bool pending(QSqlDatabase conn);
// Where the writes left pending are kept: beside the settings file, readable by its owner.
QString pendingFile();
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
// Holds the counter row of `column` of `table` for this transaction without taking a number:
// every other writer of that number waits from here on, as after nextNumber, and none is
// used up when the transaction takes none (a refusal that still commits). Locks on this
// server; on a cluster the writer's nextNumber, or a turn, is what conflicts.
void holdNumber(QSqlDatabase conn, const QString& table, const QString& column);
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

// What a write transaction must still find true when it stores its mark, with its first
// write: the mark is inserted from the rows that `from` selects (a FROM clause with its
// conditions and LIMIT 1, read with the shared locks of an INSERT ... SELECT, so the rows
// as they are now), and when it selects none, `refused` throws why; the transaction is then
// rolled back with nothing stored. The session layer holds the user to his rights so: the
// statement is the mark's own, so a write sends no statement more.
struct WriteCondition {
    QString from;
    QVariantList binds;
    std::function<void(QSqlDatabase&)> refused;
};
// The condition of a connection's writes now (none: the mark is inserted as it is).
void setWriteCondition(std::function<std::optional<WriteCondition>(QSqlDatabase&)> condition);

// What the program does once a write left pending is found stored, besides telling it (a
// press of another document, or the login, found it): what the write's press would have
// done after an answered save, from what it kept. Runs on the connection that found it out.
void setStoredLater(std::function<void(QSqlDatabase&, const Kept&)> after);

}  // namespace rt::db
