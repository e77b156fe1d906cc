#pragma once
// What the statement runner (Db.cpp) and the deciding of a lost answer (LostAnswer.cpp)
// share of each connection: its transaction, its server session and the database it
// reaches. Only these two files include it.

#include "runtime/Db.h"
#include "runtime/PendingWrites.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace rt::db::detail {

// The transaction state of each connection (by its name): a transaction is open on it,
// and whether the connection broke inside it.
struct TxState {
    bool open = false;
    bool broken = false;
    // The transaction's write mark: drawn when it begins, stored before its first write.
    QString token;
    bool marked = false;
    Kept kept;  // what the work kept for the screen (keep())
};
QHash<QString, TxState>& txStates();

// Opens a connection again (the settings' own opening, or a test's).
std::function<bool(QSqlDatabase&)>& reopener();

// Sessions of each connection that it stopped waiting for and that may still run on the
// server: the next opening of the connection ends them.
QHash<QString, ServerSession>& abandoned();

// Ends a session the station left behind, when it is of the same run of the same server.
void endSession(QSqlDatabase& conn, const ServerSession& old);

// The message with "LA BASE DE DATOS NO RESPONDIO EN n SEGUNDOS. " before it, when the
// statement waited its whole time-out.
QString withoutAnswer(const QString& message, bool timedOut);

// The database a connection reaches: as an earlier release named it (its address), and as
// the writes left pending name it (its identity, or the address when it holds none).
QString addressOf(const QSqlDatabase& conn);
QString databaseOf(const QSqlDatabase& conn);

// What became of a write whose answer was lost.
enum class Outcome { Stored, NotStored, Unknown };

// Opens the connection again; false when it could not be opened or its opening was refused.
bool reopenForAsking(QSqlDatabase& conn);

// The answer of a COMMIT was lost: returns when the write is stored (after telling the
// user); throws when it is not, or when it cannot be known yet and the user leaves it for
// later (kept on the disk).
void settleLostCommit(QSqlDatabase& conn, const Document& doc, const TxState& state, const ServerSession& session,
                      const DbError& lost);

// Finds out the writes of the connection's database left pending and tells what became of
// each; the answer of `doc`'s own (or `own`'s) is returned.
Outcome settle(QSqlDatabase& conn, const Document* doc, Kept* kept, bool refusals, const Document* own = nullptr);

}  // namespace rt::db::detail
