// A write left pending, as a station leaves it when the answer of its COMMIT is lost and
// the server cannot be reached again: for the screen tests of what the next press does.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace testsupport {

// Runs `press` so that its write stays pending: its first COMMIT reaches the server and its
// answer is lost (`stored`), or the connection drops just before it; the program's account
// is locked meanwhile (the server out of reach), and the question "... TODAVIA NO SE PUEDE
// SABER ..." is answered CANCELAR. The boxes the press shows before its write are scripted
// by the caller. Returns the text of the box that told the write pending; given `name`, that
// box must name it and the write be pending. `statement` chooses another COMMIT than the
// first: its place among the statements the press sends inside transactions, counted from 1
// as rt::db::failpoint counts them. The server stays out of reach until reachable().
QString leavePending(bool stored, const std::function<void()>& press, const QString& name = {}, int statement = 0);
// The program's account may connect again.
void reachable();

// The two fates of a write left pending, and the words the next press tells each with,
// after "LA OPERACION QUE QUEDO PENDIENTE (<its name>) ".
struct PendingFate {
    const char* what;
    bool stored;  // its COMMIT reached the server
    const char* told;
};
inline constexpr PendingFate kPendingFates[] = {
    {"left pending, stored", true, "FUE GUARDADA"},
    {"left pending, not stored", false, "NO FUE GUARDADA"},
};

// True when the pending file's text holds `text`: as written, or inside the encoding of any
// of its fields (base64 of a stream of values, which keeps a text as UTF-16).
bool pendingFileHolds(const QByteArray& file, const QString& text);

// Forgets every write left pending and lets the program's account in again (a test's end).
void forgetPending();

// For a test that leaves writes pending: none is kept on the station's disk when it starts,
// and when it ends the server can be reached again and none is kept.
struct PendingScope {
    PendingScope();
    ~PendingScope();
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;
};

}  // namespace testsupport
