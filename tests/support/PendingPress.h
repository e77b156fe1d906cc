// A press whose write is left pending, as a station meets it: the answer of its COMMIT is
// lost while the server cannot be reached, and the user answers CANCELAR to the question
// "... TODAVIA NO SE PUEDE SABER SI LA OPERACION FUE GUARDADA ...".
#pragma once

#include <QString>
#include <functional>

namespace testsupport {

// While it lives the program's writes left pending are the test's: none is there when it
// starts, and when it ends the server can be reached again and none is left for the next test.
class PendingPress {
public:
    PendingPress();
    ~PendingPress();
    PendingPress(const PendingPress&) = delete;
    PendingPress& operator=(const PendingPress&) = delete;

    // Runs `press` with its first COMMIT run on the server and its answer lost (`stored`), or
    // the connection dropped just before it (not stored), while the program's account is
    // locked so that the station cannot find out; the question is answered CANCELAR. The boxes
    // the press shows before its write are scripted by the caller. The press must end with
    // the pending message naming `name`, and the write stay pending. The server stays out of
    // reach until reachAgain().
    void leave(bool stored, const QString& name, const std::function<void()>& press);
    // The program's account unlocked: the server can be reached again.
    static void reachAgain();
};

}  // namespace testsupport
