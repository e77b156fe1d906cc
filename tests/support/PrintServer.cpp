#include "support/PrintServer.h"

#include "support/Processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <vector>
#include <cstdlib>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) != text.toUtf8().size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

}  // namespace

struct PrintServer::State {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/marvo-cups-XXXXXX")};
    pid_t pid = -1;
};

PrintServer& PrintServer::get()
{
    static PrintServer server;
    return server;
}

PrintServer::PrintServer()
    : st_(new State)
{
    if (!st_->dir.isValid()) throw std::runtime_error("cannot make the print server's folder");
    const QString d = st_->dir.path();
    // The scheduler runs the filters as its own user: they walk into the folder.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                 QFileDevice::ExeOther);
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out"}) QDir(d).mkpath(QString::fromLatin1(sub));
    // Its own socket only: no network port, no browsing, no web pages.
    writeFile(d + "/cupsd.conf", QStringLiteral("Listen %1\n"
                                                "Browsing No\n"
                                                "WebInterface No\n"
                                                "LogLevel warn\n"
                                                "DefaultAuthType None\n"
                                                "PreserveJobFiles Yes\n"
                                                "PreserveJobHistory Yes\n"
                                                "MaxJobs 0\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                                "</Policy>\n")
                                     .arg(socket()));
    writeFile(d + "/cups-files.conf", QStringLiteral("ServerRoot %1\n"
                                                     "RequestRoot %1/spool\n"
                                                     "TempDir %1/tmp\n"
                                                     "CacheDir %1/cache\n"
                                                     "StateDir %1/state\n"
                                                     "ErrorLog %1/log/error_log\n"
                                                     "AccessLog %1/log/access_log\n"
                                                     "PageLog %1/log/page_log\n"
                                                     "FileDevice Yes\n"
                                                     "ServerBin /usr/lib/cups\n"
                                                     "DataDir /usr/share/cups\n")
                                          .arg(d));
    const QByteArray conf = QFile::encodeName(d + "/cupsd.conf");
    const QByteArray files = QFile::encodeName(d + "/cups-files.conf");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start cupsd");
    if (pid == 0) {
        // The scheduler goes with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execlp("cupsd", "cupsd", "-f", "-c", conf.constData(), "-s", files.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    st_->pid = pid;
    use();
    const bool up = waitFor(
        [&] {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) throw std::runtime_error("cupsd stopped at its start");
            http_t* http = httpConnect2(socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER,
                                        1, 500, nullptr);
            if (!http) return false;
            httpClose(http);
            return true;
        },
        20000);
    if (!up) throw std::runtime_error("cupsd did not start");
}

PrintServer::~PrintServer()
{
    if (st_->pid > 0) {
        ::kill(st_->pid, SIGCONT);  // a held scheduler takes its signal only once let go
        ::kill(st_->pid, SIGTERM);
        int status = 0;
        ::waitpid(st_->pid, &status, 0);
    }
    delete st_;
}

QString PrintServer::folder() const { return st_->dir.path(); }
QString PrintServer::socket() const { return st_->dir.path() + QStringLiteral("/cups.sock"); }
QString PrintServer::output(const QString& name) const { return folder() + "/out/" + name + ".pdf"; }
QString PrintServer::document(int job) const { return folder() + QStringLiteral("/spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')); }

void PrintServer::use() const { useSocket(socket()); }

void PrintServer::useSocket(const QString& path)
{
    // The commands the tests run read the environment; the program's print system setting
    // is the library's own, set here for this thread (the one the program prints from).
    qputenv("CUPS_SERVER", path.toUtf8());
    cupsSetServer(path.toUtf8().constData());
}

void PrintServer::lp(const QString& program, const QStringList& args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket());
    p.setProcessEnvironment(env);
    const ProcessOut out = runToEnd(p, program, args, {}, 30000);
    if (out.code != 0)
        throw std::runtime_error((program + " " + args.join(' ') + ": " + out.err + out.out).toStdString());
}

void PrintServer::addQueue(const QString& name, const QString& paper)
{
    lp("lpadmin", {"-p", name, "-E", "-v", "file://" + output(name), "-P", kPpd, "-o", "PageSize=" + paper});
}

void PrintServer::addFailingQueue(const QString& name)
{
    lp("lpadmin", {"-p", name, "-E", "-v", "file://" + folder() + "/no-such-folder/" + name + ".pdf", "-P", kPpd});
}

void PrintServer::removeQueue(const QString& name) { lp("lpadmin", {"-x", name}); }
void PrintServer::reject(const QString& name) { lp("cupsreject", {name}); }
void PrintServer::disable(const QString& name) { lp("cupsdisable", {name}); }
void PrintServer::setDefault(const QString& name) { lp("lpadmin", {"-d", name}); }
void PrintServer::hold() { ::kill(st_->pid, SIGSTOP); }
void PrintServer::letGo() { ::kill(st_->pid, SIGCONT); }

void PrintServer::clear()
{
    http_t* http = httpConnect2(socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http) throw std::runtime_error("print server not reachable");
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(http, &dests);
    QStringList names;
    for (int i = 0; i < n; ++i) names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(n, dests);
    httpClose(http);
    for (const QString& name : names) removeQueue(name);
}

void PrintServer::standardQueues()
{
    use();
    clear();
    addQueue(kA4, QStringLiteral("A4"));
    addQueue(kLetter, QStringLiteral("Letter"));
    addQueue(kRefusing, QStringLiteral("A4"));
    reject(kRefusing);
    addQueue(kStopped, QStringLiteral("A4"));
    disable(kStopped);
    addFailingQueue(kFailing);
}

QList<PrintServer::Job> PrintServer::jobs() const
{
    QList<Job> out;
    http_t* http = httpConnect2(socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http) throw std::runtime_error("print server not reachable");
    cups_job_t* list = nullptr;
    const int n = cupsGetJobs2(http, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i) out.append({list[i].id, QString::fromUtf8(list[i].dest), int(list[i].state)});
    cupsFreeJobs(n, list);
    httpClose(http);
    return out;
}

PrintServer::Job PrintServer::job(int id) const
{
    for (const Job& j : jobs())
        if (j.id == id) return j;
    return {};
}

PrintServer::Job PrintServer::waitEnded(int id, int ms) const
{
    Job j;
    waitFor(
        [&] {
            j = job(id);
            return j.state >= IPP_JSTATE_STOPPED;
        },
        ms);
    return j;
}

// ---------------------------------------------------------------- silent server

SilentPrintServer::SilentPrintServer()
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/marvo-silent-XXXXXX"));
    dir.setAutoRemove(false);
    dir_ = dir.path();
    path_ = dir_ + QStringLiteral("/cups.sock");
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path_);
    if (fd_ < 0 || p.size() >= qsizetype(sizeof addr.sun_path)) throw std::runtime_error("cannot make a socket");
    memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    // Connections wait in the backlog: taken, never read, never answered.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 64) != 0)
        throw std::runtime_error("cannot listen on " + p.toStdString());
}

SilentPrintServer::~SilentPrintServer()
{
    if (fd_ >= 0) ::close(fd_);
    QDir(dir_).removeRecursively();
}

// ---------------------------------------------------------------- answers held back

namespace {

int connectTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    if (fd < 0 || p.size() >= qsizetype(sizeof addr.sun_path)) throw std::runtime_error("cannot make a socket");
    memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

struct HeldAnswers::State {
    QString server;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::atomic<bool> held{false};
    std::atomic<bool> jobsHeld{false};
    std::atomic<bool> stop{false};
    std::thread thread;
};

HeldAnswers::HeldAnswers(const QString& server)
    : st_(new State)
{
    st_->server = server;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/marvo-held-XXXXXX"));
    dir.setAutoRemove(false);
    dir_ = dir.path();
    path_ = dir_ + QStringLiteral("/cups.sock");
    st_->listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path_);
    if (st_->listener < 0 || p.size() >= qsizetype(sizeof addr.sun_path)) throw std::runtime_error("cannot make a socket");
    memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    if (::bind(st_->listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(st_->listener, 64) != 0 ||
        ::pipe2(st_->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot listen on " + p.toStdString());
    st_->thread = std::thread([this] { run(); });
}

HeldAnswers::~HeldAnswers()
{
    st_->stop = true;
    letGo();
    st_->thread.join();
    ::close(st_->listener);
    ::close(st_->wake[0]);
    ::close(st_->wake[1]);
    delete st_;
    QDir(dir_).removeRecursively();
}

void HeldAnswers::hold() { st_->held = true; }
void HeldAnswers::holdJobs() { st_->jobsHeld = true; }

void HeldAnswers::letGo()
{
    st_->held = false;
    st_->jobsHeld = false;
    const char c = 1;
    (void)!::write(st_->wake[1], &c, 1);
}

void HeldAnswers::run()
{
    struct Link {
        int program = -1;  // -1 once the program closed its side
        int server = -1;
        QByteArray answer;  // what the server said and the program did not get yet
        bool serverDone = false;
        bool job = false;  // the program handed a document over on it
        bool held(const State& st) const { return st.held || (st.jobsHeld && job); }
    };
    std::vector<Link> links;
    char buf[65536];
    while (!st_->stop) {
        std::vector<pollfd> fds = {{st_->wake[0], POLLIN, 0}, {st_->listener, POLLIN, 0}};
        for (const Link& l : links) {
            const short out = !l.held(*st_) && !l.answer.isEmpty() && l.program >= 0 ? POLLOUT : 0;
            fds.push_back({l.program, short((l.program >= 0 ? POLLIN : 0) | out), 0});
            fds.push_back({l.serverDone ? -1 : l.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) return;
        if (fds[0].revents) while (::read(st_->wake[0], buf, sizeof buf) > 0) {}
        if (fds[1].revents & POLLIN) {
            const int program = ::accept4(st_->listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (program >= 0) {
                const int server = connectTo(st_->server);
                if (server < 0) ::close(program);
                else links.push_back({program, server, {}, false});
            }
        }
        for (size_t i = 0; i < links.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
            Link& l = links[i];
            const pollfd& pf = fds[2 + 2 * i];
            const pollfd& sf = fds[2 + 2 * i + 1];
            if (l.program >= 0 && (pf.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(l.program, buf, sizeof buf, 0);
                if (n > 0) {
                    if (QByteArray::fromRawData(buf, n).contains("application/pdf")) l.job = true;
                    writeAll(l.server, buf, n);
                }
                else if (n == 0 || errno != EAGAIN) {
                    ::close(l.program);
                    l.program = -1;
                    l.answer.clear();
                    ::shutdown(l.server, SHUT_WR);
                }
            }
            if (!l.serverDone && (sf.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(l.server, buf, sizeof buf, 0);
                if (n > 0 && l.program >= 0) l.answer.append(buf, n);
                else if (n <= 0) l.serverDone = true;
            }
            if (l.program >= 0 && (pf.revents & POLLOUT) && !l.held(*st_)) {
                if (writeAll(l.program, l.answer.constData(), l.answer.size())) l.answer.clear();
                else {
                    ::close(l.program);
                    l.program = -1;
                    l.answer.clear();
                }
            }
            if (l.program >= 0 && l.serverDone && l.answer.isEmpty()) {
                ::close(l.program);
                l.program = -1;
            }
        }
        // A link ends once the server is done with it and the program has had its answer.
        for (auto it = links.begin(); it != links.end();) {
            if (it->serverDone && it->program < 0) {
                ::close(it->server);
                it = links.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Link& l : links) {
        if (l.program >= 0) ::close(l.program);
        ::close(l.server);
    }
}

bool toldWithReason(const QStringList& boxes, const QString& own)
{
    if (boxes.size() != 1) return false;
    const QStringList said = boxes[0].split(QLatin1Char('\n'));
    return said.size() == 2 && said[0] == own && !said[1].trimmed().isEmpty();
}

// ---------------------------------------------------------------- pdfinfo

PdfInfo pdfInfo(const QString& path)
{
    QProcess p;
    const ProcessOut out = runToEnd(p, QStringLiteral("pdfinfo"), {path}, {}, 30000);
    PdfInfo info;
    if (out.code != 0) return info;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpression size(QStringLiteral("^Page size:\\s+(.+)$"), QRegularExpression::MultilineOption);
    if (const auto m = pages.match(out.out); m.hasMatch()) info.pages = m.captured(1).toInt();
    if (const auto m = size.match(out.out); m.hasMatch()) info.pageSize = m.captured(1).trimmed();
    return info;
}

}  // namespace testsupport
