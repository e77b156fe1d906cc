#include "session/Session.h"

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
}

void Session::end()
{
    the() = Session{};
}

}  // namespace session
