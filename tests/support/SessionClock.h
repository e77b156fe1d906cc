// The server's clock as the program reads it, moved for a test: the program's reading
// connection, where the screens take the server's date and time, is told another moment (its
// session's `timestamp`); the server and its other sessions keep their own. Back to the
// server's own when it goes, or when the program's connections are opened again.
#pragma once

#include <QDate>
#include <QString>

namespace testsupport {

class SessionClock {
public:
    SessionClock() = default;
    ~SessionClock();
    SessionClock(const SessionClock&) = delete;
    SessionClock& operator=(const SessionClock&) = delete;

    // The clock reads `when`, a date and time of the session's zone ("2026-12-31 23:59:00").
    void set(const QString& when);
    // The clock reads the next day, `minutes` after its midnight; returns the day it reads.
    QDate afterMidnight(int minutes = 5);
    // The server's own clock again.
    void reset();
};

}  // namespace testsupport
