// A write left pending as a user meets it: the answer of its COMMIT is lost while the server
// cannot be reached (the program's account is locked and its connection ended), and the
// question that follows is answered CANCELAR. The COMMIT reached the server (stored) or
// not (not stored).
#pragma once

#include <QString>
#include <functional>

namespace testsupport {

// Runs `press` with a COMMIT it sends so left pending: the first one, or the one at
// `statement` among the statements the press sends inside transactions (counted from 1 as
// rt::db::failpoint counts them). The boxes the press shows before that write are the
// caller's to script first. Afterwards the server can be reached again; the test fails
// unless the user was told, by `name`, that the write is pending.
void leavePending(bool stored, const QString& name, const std::function<void()>& press, int statement = 0);
// Forgets every write left pending and lets the program's account in again (a test's end).
void forgetPending();

}  // namespace testsupport
