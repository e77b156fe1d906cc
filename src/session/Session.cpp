#include "session/Session.h"

#include "runtime/Db.h"

namespace session {

namespace {
Session& the()
{
    static Session s;
    return s;
}
}  // namespace

const Session& Session::current()
{
    return the();
}

void Session::begin(const Session& s)
{
    the() = s;
    // The writes this session leaves pending are his.
    rt::db::setPerson(s.userCode, s.login);
}

void Session::end()
{
    the() = Session{};
    rt::db::setPerson({}, {});
}

}  // namespace session
