// Injected database failures, for the reliability tests. Built only into the test
// programs (MARVO_FAILPOINTS); the program itself has none of it.
//
// Once armed, the failpoint counts the statements sent inside a transaction (its
// START TRANSACTION and COMMIT included) on any connection, and makes statement k
// - ServerError: fail with an error of the server (the statement is replaced by one the
//   server refuses, so the failure comes back from the server like any other);
// - Drop: run after the connection was dropped (the dropper ends it on the server), so
//   that the runtime's lost-connection path runs;
// - Deadlock: fail as the victim of a deadlock (error 1213, SQLSTATE 40001): the
//   transaction is rolled back first, as the server does with a deadlock's victim, then
//   the hook set by setMeanwhile() runs (what another station does while this one waits
//   to run its transaction again).
// - LoseAnswer: run on the server, then the connection is dropped before its answer is
//   read (the answer lost on its way back).
// - NodeLost: fail as a cluster node that lost the others does (error 1047), before it ran;
//   NodeLostAfter: the same error once it ran (its write may have reached the others).
// With k = 0, in every mode, the statement is the first COMMIT. Count only counts. The
// failpoint fires once, then only counts.
#pragma once

#ifdef MARVO_FAILPOINTS

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace rt::db::failpoint {

enum class Mode { Count, ServerError, Drop, Deadlock, LoseAnswer, NodeLost, NodeLostAfter };

void arm(Mode mode, int k = 0);
void disarm();
// Statements counted since arm(), and their texts.
int counted();
QStringList statements();
// True once statement k has been made to fail.
bool fired();
// Ends the connection on the server before statement k (Drop). Without one, the
// connection ends itself (KILL CONNECTION CONNECTION_ID()).
void setDropper(std::function<void(QSqlDatabase&)> drop);
// Runs between a Deadlock's rollback and its error (none: nothing runs).
void setMeanwhile(std::function<void()> work);
// Lets connections to 127.0.0.1 go without TLS (a relay of the protocol that reads what it
// holds back), for the tests that drive a station through one.
void allowPlainLoopback(bool on);

}  // namespace rt::db::failpoint

#endif
