// While it lives, this process writes no file past a size, as on a disk that fills up
// there: a write beyond it fails (the signal it would raise is ignored). The limit before
// it, and the signal's handling, come back when it goes.
#pragma once

#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*handler_)(int) = nullptr;
};

// The size of a lock file of this program (who holds it: its process, name, machine), which
// differs from machine to machine. A limit past it lets the program take its lock and cuts
// the file it then writes: a disk that fills in the middle of the record, on every machine.
inline rlim_t lockFileSize()
{
    QTemporaryDir dir;
    QLockFile lock(dir.path() + QStringLiteral("/size.lock"));
    if (!lock.lock()) return 0;
    return rlim_t(QFileInfo(dir.path() + QStringLiteral("/size.lock")).size());
}

// A limit that cuts the program's record written under its lock, some bytes into it.
inline rlim_t cutAfterTheLock() { return lockFileSize() + 16; }

}  // namespace testsupport
