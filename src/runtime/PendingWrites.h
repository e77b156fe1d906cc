// The writes whose answer was lost and that could not be found out yet, kept on the
// station's disk until they are: closing the program forgets none of them. One file
// beside the settings file, readable by its owner only; every program of the station that
// uses those settings shares it. A write found stored stays there, with its answer, until
// the press of its own document in the program that left it pending has had it.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace rt::db {

// A session of the server, as a station can tell it from any other: its number is given
// again after the server starts again, so the run of the server goes with it: the node, the
// time it started, and the clock sequence its UUID() draws when it starts (fourteen random
// bits, which tell apart two runs started within the same second).
struct ServerSession {
    qint64 id = 0;
    QString node;      // the server's host name and port, and its run's UUID clock sequence
    qint64 started = 0;  // when that run of the server started (milliseconds since 1970, UTC)
    // True when both name one session of one run of one server.
    bool sameRun(const ServerSession& other) const;
};

struct PendingWrite {
    QString token;     // the write's mark (`marcas_escritura.marca`)
    QString database;  // the database it was sent to (see databaseOf())
    QString key;       // its document (see Document)
    QString name;
    QVariantMap kept;  // what the work kept for the screen
    ServerSession session;  // the session its COMMIT was sent in
    qint64 left = 0;   // when it was left pending (milliseconds since 1970, the station's clock)
    QString run;       // the program run that left it pending (pendingstore::thisRun())
    // Found out stored (by any press, screen or program of the station), and when: it waits
    // for the press of its own document, never to be stored again.
    bool stored = false;
    qint64 found = 0;
    // The new document it stores, as its frame holds it (DocumentIdentity; empty for an
    // action on an existing document, and in the records of earlier releases).
    QString identity;
    QString screen;
    // The person who left it (user code and login; empty in the records of earlier
    // releases and for a write before any login): told to him, settled by him only.
    QString person;
    QString personLogin;
    // What the press must still do (Document::task).
    QVariantMap task;
    // Found out not stored while it has a task, or while a frame of another program that
    // runs holds it: it waits, since `found`, for its own screen's or frame's press.
    bool notStored = false;
};

namespace pendingstore {

// Days a write found stored waits for its own document's press, at most, while the
// program that left it pending still runs (once it ended, no frame of it can be pressed).
inline constexpr int kFoundDays = 30;

// A file that cannot be read as the program writes it.
enum class Damage {
    None,
    Cut,         // not what the program writes (cut in half, overwritten): it was put aside
    Unreadable,  // it cannot be opened (another system user's, a folder in its place)
};

struct Contents {
    QList<PendingWrite> writes;  // oldest first
    Damage damage = Damage::None;
    QString aside;  // Cut: where the damaged file is kept
};

// The pending writes of the database named `database` (or, as an earlier release named
// it, `address`), and whether the file could be read. A damaged file is put aside at once
// (renamed, never overwritten), and until the user has decided (decided()) every reading
// tells it.
Contents of(const QString& database, const QString& address = {});
// Keeps one more; false when it could not be written to the disk (it is then kept in
// this program's memory only), also when the file is there but cannot be read.
bool add(const PendingWrite& w);
// Forgets the one of that token.
void remove(const QString& token);
// The one of that token was found stored: kept with its answer for its own document's press.
void markStored(const QString& token);
// The one of that token was found not stored: kept for its own screen's press (its task).
void markNotStored(const QString& token);
// The one of that token, found stored, is now the document of the frame `identity` of this
// program run (its person said that this frame's document is that one, and no other frame
// holds it).
void adopt(const QString& token, const QString& identity);
// A frame let go of the document `identity`: the writes of it found stored that waited for
// its press are forgotten.
void forgetFound(const QString& identity);
// The user was told of the damaged file and goes on: the file stays aside, and the writes
// are sent again.
void decided();
// The file (beside the settings file).
QString file();

// This run of this program, as the writes it leaves pending name it.
QString thisRun();
// True while the program run `run` may still hold the frame of a write it left pending: it
// is this one, or a program of this machine that still runs (a program of another machine
// sharing the file is taken as running).
bool runs(const QString& run);
// The program starts again in the same process (as the tests do): a new run, which
// remembers none of the writes the last one kept in its memory.
void beginRun();

}  // namespace pendingstore

}  // namespace rt::db
