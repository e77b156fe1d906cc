// Child processes of the tests: a command run to its end, the processes running a command
// line, and a wait on a condition.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace testsupport {

// What a command left: its exit status (-1 when it did not end normally) and its output.
struct ProcessOut {
    int code = -1;
    QString out;
    QString err;
};

// Starts `program` on `p` (set up by the caller: environment, folder), writes `input` to it,
// closes its input and waits up to `ms` for its end.
ProcessOut runToEnd(QProcess& p, const QString& program, const QStringList& args, const QByteArray& input, int ms);
// The same for a command of the scripts or the program, in this process's environment with
// `env` added, for up to five minutes; a server it starts stops by itself if this test
// program ends without stopping it (MARVO_DB_OWNER).
ProcessOut runWith(const QString& program, const QStringList& args, const QByteArray& input = {},
                   const std::map<QString, QString>& env = {});

// Processes whose command line (arguments joined by blanks) holds `needle`, or is exactly
// `needle` when asked.
QList<qint64> processesWith(const QString& needle, bool exactly = false);

// Polls `cond` every 50 ms for up to `ms`; its last answer.
bool waitFor(const std::function<bool()>& cond, int ms);

}  // namespace testsupport
