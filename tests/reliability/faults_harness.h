// Injected failures in the operations that write several rows: each operation is run once
// per statement of its transaction with that statement failing (an error of the server, or
// the connection dropped just before it), and must leave every table as it was, say so in
// one message box, and then succeed on the same screen.
#pragma once

#include "support/TestServer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace faults {

struct Operation {
    QString name;
    // Brings the data and the screen to the moment just before the action (called again
    // before every try, on the database as it was when the operation's run began).
    std::function<void()> prepare;
    // The action as the user takes it; every question is answered Yes.
    std::function<void()> act;
    // What only the stored operation shows (checked after every success); optional.
    std::function<bool()> stored = {};
};

// The checksum of every table of the database.
QMap<QString, QString> checksums();
// Tables whose checksum differs between two takes.
QStringList changed(const QMap<QString, QString>& before, const QMap<QString, QString>& after);
// The same, the write marks left out: what a write stored besides its mark.
QStringList dataChanged(const QMap<QString, QString>& before, const QMap<QString, QString>& after);

// Copies every table aside, and brings back the ones that changed since, with their
// AUTO_INCREMENT counters, so that each try numbers its rows as the first one did.
class Snapshot {
public:
    Snapshot();
    void restore();

private:
    QMap<QString, QString> sums_;
    QMap<QString, qint64> counters_;  // each table's next AUTO_INCREMENT value
};

// Ends every connection of the program on the server (a dropped network or server).
void dropProgramConnections();

struct Result {
    QString name;
    int statements = 0;
    int tried = 0;
    int halfWrites = 0;
    int reopened = 0;  // drops before START TRANSACTION: opened again and done
    int answersLost = 0;       // COMMITs whose answer was lost: found stored, told, went on
    bool pressedAgainStores = false;  // after an answered save, the same press stores again
    QStringList pressedAgainTables;   // the tables it writes then
    bool pressableAgain = true;       // the screen still offers the action's button
    // With the answer of a COMMIT lost (the worst of its COMMITs when it has several):
    QString lostStored;  // what is stored: "once", or what went wrong
    QString lostScreen;  // what the screen shows and tells
    QString lostAgain;   // what the same press then stores
    // With the answer of a COMMIT lost while the server cannot be reached, the write left
    // pending (the question answered CANCELAR), stored or not; then the same press, a
    // press of another document on the connection, or the program closed and opened again:
    // "ok", or what went wrong.
    QString pendingStored[3];
    QString pendingNotStored[3];
    // A second click of the button queued during the write, delivered before the timers:
    QString queuedClick = QStringLiteral("-");   // where it lands: the button, or why not
    QString queuedStored = QStringLiteral("-");  // "once" (as one press), or the tables stored twice
    QString queuedTold = QStringLiteral("-");    // the messages it added to those of one press
};

// Runs the operation with every failure point; failures are reported through GoogleTest.
// Besides the failures that leave nothing stored, every COMMIT of the operation reaches the
// server and loses its answer on the way back: the station must find the write stored, say
// so once, show every other box as after an answered save, and the same press must then
// store what it stores after an answered save (nothing, where the screen cleared its work).
// A second click of the same button queued during the write must store nothing more.
Result run(const Operation& op);

// Kept for the table printed at the end of the run.
void record(const Result& r);
void printTable();
// The table of the second click queued during the write.
void printQueuedTable();

}  // namespace faults
