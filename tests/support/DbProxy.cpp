/*
 * Relays database connections between a station and a server over loopback, so that a test can
 * delay traffic, hold back a COMMIT, cut an answer midway or silence the line. One thread accepts
 * stations, splits what either side sends into whole packets, decides on each and queues it for
 * the other side with a due time. The public methods leave their requests in a state shared under
 * one mutex, wake the thread through a pipe where it must act at once, and wait on a condition
 * variable where the caller needs the effect.
 */
#include "support/DbProxy.h"

#include "runtime/Failpoint.h"
#include "support/TestServer.h"

#include "runtime/Settings.h"

#include <QSettings>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// The protocol's commands the relay looks at (the first byte of a command packet).
constexpr unsigned char kQuery = 0x03;
constexpr unsigned char kPrepare = 0x16;
constexpr unsigned char kExecute = 0x17;

// TCP_NODELAY keeps the system from holding small packets back to join them, which would add waits
// of its own to the delay a test sets.
void nonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Connects while the socket still blocks and only then makes it non-blocking, so the caller gets a
// descriptor ready for use, or -1 with nothing left open.
int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    nonBlocking(fd);
    return fd;
}

// Bytes on their way one direction of a connection, each chunk with the moment it may go on.
struct Way {
    // Kept in order of arrival, and only the front is looked at, so bytes never overtake each
    // other even when the delay is lowered meanwhile.
    std::deque<std::pair<Clock::time_point, std::string>> queued;
    std::string writing;  // the part of a chunk the socket did not take yet
    std::string parsed;   // bytes read, not yet a whole packet
    // Leaves out `parsed`: an incomplete packet cannot be sent on and must not keep a closing
    // connection open.
    bool pendingOut() const { return !writing.empty() || !queued.empty(); }
};

// One station's connection with its two sockets; -1 means not open. The server side stays -1 until
// the relay loop connects it, and the client side becomes -1 when the station goes while its
// COMMIT is held.
struct Conn {
    int client = -1;
    int server = -1;
    Way up;    // station to server
    Way down;  // server to station
    bool held = false;        // a COMMIT (and what follows) waits in `heldBytes`
    std::string heldBytes;
    bool clientGone = false;  // the station left while its COMMIT was held
    bool released = false;    // the held COMMIT went on to a station that had left
    Clock::time_point releasedAt;
    bool prepareCut = false;  // the next execution's answer is cut
    int cutAfter = -1;        // packets of the answer still let through (-1: none cut)
    bool closing = false;     // closed once what is on its way to the station went
    bool dead = false;
};

}  // namespace

// `m` guards what the test's threads and the relay thread share. `stop` is atomic because the loop
// reads it without the lock; `port` and `wake` are set before the thread starts. Connections are
// added, closed and removed by the relay thread alone until the destructor has joined it, which is
// why it may keep pointers to them while it polls unlocked.
struct DbProxy::State {
    mutable std::mutex m;
    mutable std::condition_variable changed;
    int listener = -1;
    int port = 0;
    // A pipe whose read end is among the polled descriptors: a byte written to it ends the wait,
    // so a request need not sit until the poll times out.
    int wake[2] = {-1, -1};
    std::thread thread;
    std::atomic<bool> stop{false};

    int target = 0;
    int delayMs = 0;
    bool holdArmed = false;
    DbProxy::OnHold onHold = DbProxy::OnHold::Nothing;
    bool heldNow = false;
    bool releaseAsked = false;
    std::string cutText;
    int cutPackets = 0;
    int cutTimes = 0;
    int cut = 0;
    // While set, connection sockets are neither read, written nor polled, yet they stay open, so
    // neither side sees a close.
    bool silent = false;
    bool refusing = false;
    // Raised by each cutAll() and set back to 0 by the relay thread, which is what the callers
    // wait for.
    int cutAllAsked = 0;
    int taken = 0;
    std::list<Conn> conns;

    void poke()
    {
        const char c = 0;
        (void)::write(wake[1], &c, 1);
    }

    // Moves whole packets out of `w.parsed`; each is given to `each`.
    template <typename F>
    static void packets(Way& w, F each)
    {
        for (;;) {
            if (w.parsed.size() < 4) return;
            const auto* b = reinterpret_cast<const unsigned char*>(w.parsed.data());
            // The header is a length of three bytes, lowest first, and a sequence byte. A header
            // of 05 00 00 00 therefore announces 4 + 5 = 9 bytes; with fewer at hand the rest is
            // awaited in `parsed`.
            const size_t len = size_t(b[0]) | size_t(b[1]) << 8 | size_t(b[2]) << 16;
            if (w.parsed.size() < 4 + len) return;
            std::string p = w.parsed.substr(0, 4 + len);
            w.parsed.erase(0, 4 + len);
            each(p);
        }
    }

    void queue(Way& w, std::string bytes)
    {
        if (bytes.empty()) return;
        // The due time is fixed here, so a later change of the delay does not touch what is
        // already queued.
        w.queued.emplace_back(Clock::now() + std::chrono::milliseconds(delayMs), std::move(bytes));
    }

    // Looks for the wanted text anywhere in the packet after `from`, ignoring case. Callers pass 5
    // to skip the four header bytes and the command byte. Once the cuts asked for are used up
    // nothing matches.
    bool matches(const std::string& packet, size_t from) const
    {
        if (cutTimes <= 0 || packet.size() <= from) return false;
        std::string text = packet.substr(from);
        std::string want = cutText;
        std::transform(text.begin(), text.end(), text.begin(), ::toupper);
        std::transform(want.begin(), want.end(), want.begin(), ::toupper);
        return text.find(want) != std::string::npos;
    }

    // A packet from the station.
    void fromStation(Conn& c, const std::string& p)
    {
        // Whatever follows a held COMMIT on the same connection waits behind it, so the server
        // later gets the bytes in their order.
        if (c.held) {
            c.heldBytes += p;
            return;
        }
        const auto seq = static_cast<unsigned char>(p[3]);
        const unsigned char cmd = p.size() > 4 ? static_cast<unsigned char>(p[4]) : 0;
        // Sequence 0 marks the first packet of a command; the station's login packets carry higher
        // numbers and are not mistaken for a query.
        if (seq == 0 && cmd == kQuery && holdArmed) {
            std::string text = p.substr(5);
            text.erase(0, text.find_first_not_of(" \t\r\n"));
            std::transform(text.begin(), text.end(), text.begin(), ::toupper);
            if (text.rfind("COMMIT", 0) == 0) {
                // Disarmed at the first match: one request holds one COMMIT, whichever connection
                // sends it.
                holdArmed = false;
                heldNow = true;
                c.held = true;
                c.heldBytes = p;
                if (onHold == DbProxy::OnHold::CutCable) silent = true;
                // Only the station's socket is closed. The server's stays open, so its session
                // still has the transaction pending.
                if (onHold == DbProxy::OnHold::CutStation) {
                    ::close(c.client);
                    c.client = -1;
                    c.clientGone = true;
                }
                changed.notify_all();
                return;
            }
        }
        if (seq == 0 && cmd == kQuery && matches(p, 5)) {
            c.cutAfter = cutPackets;
            --cutTimes;
        } else if (seq == 0 && cmd == kPrepare && matches(p, 5)) {
            // The SQL text travels in the prepare packet alone, so the match is remembered on the
            // connection and the cut applies to its next execution. The prepare itself is answered
            // in full, and the count is used up here.
            c.prepareCut = true;
            --cutTimes;
        } else if (seq == 0 && cmd == kExecute && c.prepareCut) {
            c.prepareCut = false;
            c.cutAfter = cutPackets;
        }
        queue(c.up, p);
    }

    // A packet from the server.
    void fromServer(Conn& c, const std::string& p)
    {
        if (c.closing) return;
        queue(c.down, p);
        // With `cutAfter` 2 the first packet brings it to 1 and the second to 0: both are already
        // queued and still reach the station, and later ones are dropped by the check on
        // `closing`.
        if (c.cutAfter > 0 && --c.cutAfter == 0) {
            // The answer goes no further: the connection is cut once what came goes on.
            c.cutAfter = -1;
            c.closing = true;
            ++cut;
            changed.notify_all();
        }
    }

    // Only marks the connection dead and leaves it in the list, because callers are iterating over
    // it or hold pointers to it; the loop removes it on its next turn. Bytes still queued or held
    // are lost, so a held COMMIT never reaches the server. Call it with `m` locked, or after the
    // thread has ended.
    void closeConn(Conn& c)
    {
        if (c.client >= 0) ::close(c.client);
        if (c.server >= 0) ::close(c.server);
        c.client = c.server = -1;
        c.dead = true;
        if (c.held) heldNow = false;
        changed.notify_all();
    }

    // Reads what `fd` has; false when it closed.
    static bool readInto(int fd, Way& w)
    {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                w.parsed.append(buf, size_t(n));
                continue;
            }
            if (n == 0) return false;
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
    }

    // Writes what is due; false when the socket failed.
    static bool writeDue(int fd, Way& w, Clock::time_point now)
    {
        for (;;) {
            if (w.writing.empty()) {
                if (w.queued.empty() || w.queued.front().first > now) return true;
                w.writing = std::move(w.queued.front().second);
                w.queued.pop_front();
            }
            const ssize_t n = ::send(fd, w.writing.data(), w.writing.size(), MSG_NOSIGNAL);
            if (n > 0) {
                w.writing.erase(0, size_t(n));
                continue;
            }
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        }
    }

    // Each turn first carries out requests and sends what is due, then builds the poll list, waits
    // without the lock and finally handles what arrived. `fds` and `who` run in parallel: entry 0
    // is the wake pipe, entry 1 the listener, and the connections' sockets follow.
    void run()
    {
        while (!stop) {
            std::vector<pollfd> fds;
            std::vector<std::pair<Conn*, bool>> who;  // the connection, and whether it is its server side
            int waitMs = 200;
            {
                std::unique_lock lock(m);
                const Clock::time_point now = Clock::now();
                if (cutAllAsked > 0) {
                    for (Conn& c : conns)
                        if (!c.dead) closeConn(c);
                    cutAllAsked = 0;
                    changed.notify_all();
                }
                if (releaseAsked) {
                    releaseAsked = false;
                    for (Conn& c : conns) {
                        if (!c.held || c.dead) continue;
                        c.held = false;
                        heldNow = false;
                        // The held bytes are only queued here; with the line silent they leave
                        // after it is mended.
                        queue(c.up, std::move(c.heldBytes));
                        c.heldBytes.clear();
                        // For a station that has left, the server's bytes pile up unread in
                        // `parsed`. Emptied now, it shows by its first new byte that the server
                        // has answered the COMMIT.
                        c.down.parsed.clear();
                        if (c.clientGone) {
                            c.released = true;
                            c.releasedAt = now;
                        }
                    }
                    changed.notify_all();
                }
                for (Conn& c : conns) {
                    if (c.dead) continue;
                    if (!silent) {
                        // The server side is opened on the connection's first turn with the line
                        // working, so a connection accepted during silence goes to the target set
                        // by then.
                        if (c.server < 0) {
                            c.server = connectTo(target);
                            if (c.server < 0) {
                                closeConn(c);
                                continue;
                            }
                        }
                        const Clock::time_point t0 = now;
                        // The station's socket failed, so its pending bytes are dropped; with
                        // nothing left to send, the check on `closing` below ends the connection
                        // in this same turn.
                        if (c.client >= 0 && !writeDue(c.client, c.down, t0)) c.closing = true, c.down = Way{};
                        if (!writeDue(c.server, c.up, t0)) {
                            closeConn(c);
                            continue;
                        }
                        if (c.closing && !c.down.pendingOut()) {
                            closeConn(c);
                            continue;
                        }
                        // A station that left while its COMMIT was held: its session goes once the
                        // server answered the COMMIT (or did not, within a while).
                        if (c.released && !c.up.pendingOut() &&
                            (!c.down.parsed.empty() || now - c.releasedAt > std::chrono::seconds(30))) {
                            closeConn(c);
                            continue;
                        }
                        for (const Way* w : {&c.up, &c.down})
                            if (!w->queued.empty() && w->writing.empty()) {
                                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(w->queued.front().first - now)
                                                    .count();
                                // The conversion cuts off fractions, so one millisecond is added:
                                // a chunk due in 4.7 ms gives 4 + 1 = 5, and the poll does not
                                // wake just before it may go.
                                waitMs = std::max<int>(0, std::min<int>(waitMs, int(ms) + 1));
                            }
                    }
                }
                // Dead connections go before `who` is filled, so its pointers refer to list
                // entries that last through this turn.
                conns.remove_if([](const Conn& c) { return c.dead; });
                fds.push_back({wake[0], POLLIN, 0});
                who.emplace_back(nullptr, false);
                fds.push_back({listener, POLLIN, 0});
                who.emplace_back(nullptr, true);
                if (!silent)
                    for (Conn& c : conns) {
                        if (c.client >= 0 && !c.clientGone) {
                            short ev = c.closing ? 0 : POLLIN;
                            // Asked for only with a half-written chunk. A socket is nearly always
                            // writable, so asking each time would make the poll return at once,
                            // over and over.
                            if (!c.down.writing.empty()) ev |= POLLOUT;
                            fds.push_back({c.client, ev, 0});
                            who.emplace_back(&c, false);
                        }
                        if (c.server >= 0) {
                            short ev = POLLIN;
                            if (!c.up.writing.empty()) ev |= POLLOUT;
                            fds.push_back({c.server, ev, 0});
                            who.emplace_back(&c, true);
                        }
                    }
            }
            ::poll(fds.data(), nfds_t(fds.size()), waitMs);
            std::unique_lock lock(m);
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                if (i == 0) {
                    char b[64];
                    while (::read(wake[0], b, sizeof b) > 0) {
                    }
                    continue;
                }
                if (i == 1) {
                    const int fd = ::accept(listener, nullptr, nullptr);
                    if (fd < 0) continue;
                    // Counted before the check below, so refused connections are included.
                    ++taken;
                    if (refusing) {
                        ::close(fd);
                        continue;
                    }
                    nonBlocking(fd);
                    Conn c;
                    c.client = fd;
                    conns.push_back(std::move(c));
                    changed.notify_all();
                    continue;
                }
                Conn& c = *who[i].first;
                // A connection can have two entries in this round, and handling the first may have
                // closed it.
                if (c.dead) continue;
                const bool serverSide = who[i].second;
                // Being writable needs no action here: the next turn's writeDue() sends the rest.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (serverSide) {
                    const bool open = readInto(c.server, c.down);
                    if (c.clientGone) {
                        if (!open) closeConn(c);
                        continue;  // nobody to tell
                    }
                    packets(c.down, [&](const std::string& p) { fromServer(c, p); });
                    // What the server sent before closing is still delivered; the loop closes the
                    // station's side once that is out.
                    if (!open) c.closing = true;
                } else {
                    const bool open = readInto(c.client, c.up);
                    // Packets are handled before the close, so a COMMIT sent just before the
                    // station left is still caught and held.
                    packets(c.up, [&](const std::string& p) { fromStation(c, p); });
                    if (!open) {
                        if (c.held) {
                            // The COMMIT is still in the network: the server's side of the
                            // connection knows nothing of the station's leaving.
                            ::close(c.client);
                            c.client = -1;
                            c.clientGone = true;
                        } else {
                            closeConn(c);
                        }
                    }
                }
            }
        }
    }
};

// The bind asks for port 0, so the system picks a free one and getsockname() tells which. The
// thread starts last, when the pipe, listener and port it relies on are ready.
DbProxy::DbProxy(int serverPort)
    : s_(std::make_unique<State>())
{
    s_->target = serverPort;
    if (::pipe(s_->wake) != 0) throw std::runtime_error("the relay's pipe");
    ::fcntl(s_->wake[0], F_SETFL, O_NONBLOCK);
    s_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(s_->listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(s_->listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s_->listener, 64) != 0 ||
        ::getsockname(s_->listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("the relay cannot listen on loopback");
    nonBlocking(s_->listener);
    s_->port = ntohs(a.sin_port);
    s_->thread = std::thread([this] { s_->run(); });
}

// The thread is woken and joined before any descriptor is closed, so nothing is closed under a
// running poll; from then on no lock is needed.
DbProxy::~DbProxy()
{
    s_->stop = true;
    s_->poke();
    s_->thread.join();
    for (Conn& c : s_->conns) s_->closeConn(c);
    ::close(s_->listener);
    ::close(s_->wake[0]);
    ::close(s_->wake[1]);
}

int DbProxy::port() const
{
    return s_->port;
}

// Applies to each direction: with 50 ms a question and its answer take at least 100 ms together.
void DbProxy::setDelay(int ms)
{
    const std::lock_guard lock(s_->m);
    s_->delayMs = ms;
    s_->poke();
}

void DbProxy::holdNextCommit(OnHold then)
{
    const std::lock_guard lock(s_->m);
    s_->holdArmed = true;
    s_->onHold = then;
}

// Waits until no live connection has a COMMIT left behind by its station, held or released but
// still open. It is true at once when there is none and false when the time runs out.
bool DbProxy::waitReleasedAnswered(int ms) const
{
    std::unique_lock lock(s_->m);
    return s_->changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        return std::none_of(s_->conns.begin(), s_->conns.end(), [](const Conn& c) { return !c.dead && (c.released || (c.held && c.clientGone)); });
    });
}

// The hold may already be over if it began and ended before the call, since `heldNow` falls on a
// release and when the connection closes.
bool DbProxy::waitCommitHeld(int ms) const
{
    std::unique_lock lock(s_->m);
    return s_->changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s_->heldNow; });
}

bool DbProxy::commitHeld() const
{
    const std::lock_guard lock(s_->m);
    return s_->heldNow;
}

// Returns once the relay has taken the request, or after 10 seconds. The COMMIT is queued by then,
// not necessarily answered; waitReleasedAnswered() waits for that when the station has left.
void DbProxy::releaseCommit()
{
    std::unique_lock lock(s_->m);
    s_->releaseAsked = true;
    s_->poke();
    s_->changed.wait_for(lock, std::chrono::seconds(10), [&] { return !s_->releaseAsked; });
}

void DbProxy::cutAnswer(const QString& text, int packets, int times)
{
    const std::lock_guard lock(s_->m);
    s_->cutText = text.toStdString();
    // At least one packet is let through, because `cutAfter` 0 would never count down to a cut.
    s_->cutPackets = std::max(1, packets);
    s_->cutTimes = times;
}

int DbProxy::answersCut() const
{
    const std::lock_guard lock(s_->m);
    return s_->cut;
}

void DbProxy::cutCable()
{
    const std::lock_guard lock(s_->m);
    s_->silent = true;
    s_->poke();
}

// Chunks that came due during the silence go out at once, in their order.
void DbProxy::mendCable()
{
    const std::lock_guard lock(s_->m);
    s_->silent = false;
    s_->poke();
}

// A refused station is accepted and closed immediately; connections already open are not touched.
void DbProxy::refuseNew(bool refuse)
{
    const std::lock_guard lock(s_->m);
    s_->refusing = refuse;
}

// Counts the live connections under the same lock that records the request, then leaves the
// closing to the relay thread. The wait gives up the lock, without which that thread could not
// proceed.
int DbProxy::cutAll()
{
    std::unique_lock lock(s_->m);
    const int n = int(std::count_if(s_->conns.begin(), s_->conns.end(), [](const Conn& c) { return !c.dead; }));
    ++s_->cutAllAsked;
    s_->poke();
    s_->changed.wait_for(lock, std::chrono::seconds(10), [&] { return s_->cutAllAsked == 0; });
    return n;
}

// Connections already joined to a server stay with it.
void DbProxy::sendNewTo(int serverPort)
{
    const std::lock_guard lock(s_->m);
    s_->target = serverPort;
}

int DbProxy::connectionsTaken() const
{
    const std::lock_guard lock(s_->m);
    return s_->taken;
}

// Switches TCP on for the server, on the loopback address only, and gives the caller the same port
// that goes into the options.
int serverOnLoopback()
{
    const int port = freePort();
    addServerOptions({QStringLiteral("--skip-networking=0"), QStringLiteral("--bind-address=127.0.0.1"),
                      QStringLiteral("--port=%1").arg(port)});
    return port;
}

void settingsThrough(const DbProxy& proxy, const QString& file, int timeout)
{
    // The relay reads the statements it holds back: the station reaches it without TLS, as
    // only a test program may.
    rt::db::failpoint::allowPlainLoopback(true);
    const rt::DbSettings own = rt::Settings::database();
    exec(QStringLiteral("CREATE USER IF NOT EXISTS 'marvo'@'127.0.0.1' IDENTIFIED BY '%1'").arg(own.password));
    exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON marvo.* TO 'marvo'@'127.0.0.1'"));
    rt::DbSettings s = own;
    s.server = QStringLiteral("127.0.0.1");
    // The address and port of the relay take the socket's place, so that the traffic passes
    // through it.
    s.socket.clear();
    s.port = proxy.port();
    if (!rt::Settings::write(file, s, QString())) throw std::runtime_error("the station's settings cannot be written");
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/timeout"), timeout);
}

}  // namespace testsupport
