// Errors that handlers raise: a database failure or a refusal. The runtime catches them
// around every event handler, rolls nothing back itself (the transaction guard does) and
// shows one message box, so the screen stays usable.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace rt {

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& driverText = {}, int nativeCode = 0);
    const QString& message() const { return message_; }
    const QString& driverText() const { return driverText_; }
    int nativeCode() const { return nativeCode_; }

private:
    QString message_;
    QString driverText_;
    int nativeCode_;
};

// The database takes no session of the program for now (a copy is being restored into it,
// it is being moved, it is of another version of the program): a connection met this when
// it was opened, before any statement of the operation ran on it, and was left closed. Its
// message says why, in words for a station at work; the failure box adds that the operation
// was not stored at a command's press that stored nothing before it, and says nothing of an
// operation at any other event (a lookup, a list: reads). A press is told once, however
// many of its reads met the refusal (see fire()).
class SessionRefused : public DbError {
public:
    using DbError::DbError;
};

// Shows the failure in the system's style. `storedNothing`: the handler that failed stored
// no write before it; `command`: it is a command's press (a button), which may store (see
// fire()).
void reportError(const std::exception& e, bool storedNothing = false, bool command = false);

// Writes whose COMMIT was answered (or found stored after its answer was lost) on this
// thread since the program started; the transaction guard counts them.
void noteWriteStored();
quint64 writesStored();

// The press being handled: a number of its own while the outermost handler of an event runs
// (the handlers it runs in turn, a Change set by code, are the same press), 0 between events.
quint64 currentPress();
struct Press {
    Press();
    ~Press();
    Press(const Press&) = delete;
    Press& operator=(const Press&) = delete;
};

// Runs a press's handler; a failure inside it is reported, never thrown into Qt (see fire()).
void runPress(bool command, const std::function<void()>& body);

// Runs an event handler; a failure inside it is reported, never thrown into Qt. A handler
// whose connection failed before it stored anything is told so: its message says that the
// operation was not stored, whatever statement (a read first, or the transaction's start)
// met the closed connection. A connection refused (SessionRefused) says so at a command's
// press only (fireCommand); at other events it speaks of no operation. Of the refusals
// one press meets, in its own handler or in those it runs in turn (a Change set by code),
// the first is told.
template <class... A>
void fire(const std::function<void(A...)>& handler, A... args)
{
    if (!handler) return;
    runPress(false, [&] { handler(std::forward<A>(args)...); });
}

// Runs a command's handler (a button pressed): a press that may store.
void fireCommand(const std::function<void()>& handler);

// Runs a timer's handler: no one pressed anything, so its failure speaks of no operation.
// A background timer (a count read every minute) shows nothing at all, and does not run
// while a message box or a question is open.
void fireTimer(const std::function<void()>& handler, bool background);

}  // namespace rt
