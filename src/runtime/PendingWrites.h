// The writes whose answer was lost and that could not be found out yet, kept on the
// station's disk until they are: closing the program forgets none of them. One file
// beside the settings file, readable by its owner only; every program of the station that
// uses those settings shares it.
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
};

namespace pendingstore {

// The pending writes of `database`, oldest first.
QList<PendingWrite> of(const QString& database);
// Keeps one more; false when it could not be written to the disk (it is then kept in
// this program's memory only).
bool add(const PendingWrite& w);
// Forgets the one of that token.
void remove(const QString& token);
// The file (beside the settings file).
QString file();

}  // namespace pendingstore

}  // namespace rt::db
