/*
 * Builds the login program of an earlier release out of the git history and drives it as a
 * separate process, so a test can see what that release does with given settings. loginProgram
 * confirms the commit through inHistory, unpacks and compiles it, and returns the path that logIn
 * and OpenStation take. logIn runs the program to its end in one call, while OpenStation holds it
 * between login and a later write, so in has to come before writeNow. Both turn printed lines into
 * a Login through readLogin. A failed build gives an empty path, with the reason in why.
 */
#include "releases.h"

#include "support/Processes.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

namespace releases {

namespace {

// The default limit of 900000 ms is 15 minutes, long enough for a build; quicker callers pass
// their own. Separate channels keep error text out of the standard output that readLogin parses.
testsupport::ProcessOut run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int ms = 900000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    return testsupport::runToEnd(p, program, args, {}, ms);
}

// Keeps the end of the text, where a failed build usually names its error; shorter text comes back
// whole.
QString tail(const QString& text, int chars = 3000)
{
    return text.right(chars);
}

}  // namespace

// A file that cannot be opened and an empty file give the same empty result.
QByteArray fileOf(const QString& commit, const QString& path)
{
    QFile f(testsupport::sourceDir() + QStringLiteral("/tests/app/releases/") + commit + QLatin1Char('/') + path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ^{commit} suffix makes git resolve the name to a commit, so the id of a file or tree does
// not pass. why is written only on failure, and a negative exit code is reported as git not
// starting.
bool inHistory(const QString& commit, QString* why)
{
    const testsupport::ProcessOut r =
        run(QStringLiteral("git"),
            {QStringLiteral("-C"), testsupport::sourceDir(), QStringLiteral("cat-file"), QStringLiteral("-e"),
             commit + QStringLiteral("^{commit}")},
            QProcessEnvironment::systemEnvironment(), 60000);
    if (r.code == 0) return true;
    *why = r.code < 0 ? QStringLiteral("git cannot be started (the set-up installs it) to read release %1 from the "
                                       "checkout's history")
                            .arg(commit)
                      : QStringLiteral("the checkout's history does not hold release %1 (a shallow clone, or a copy of "
                                       "the files without git's folder)")
                            .arg(commit);
    return false;
}

QString loginProgram(const QString& commit, QString* why)
{
    const QString build = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (build.isEmpty()) {
        *why = QStringLiteral("MARVO_BUILD_DIR is not set");
        return {};
    }
    // Kept under the release and the driver it was built with: a changed driver builds anew.
    QCryptographicHash driver(QCryptographicHash::Sha1);
    // Both files feed one digest, so a change in either gives a new folder. They are read before
    // the kept program is looked for, so an unreadable driver fails even when a build exists.
    for (const char* f : {"/tests/app/station/release_login.cpp", "/tests/app/station/CMakeLists.txt"}) {
        QFile file(testsupport::sourceDir() + QString::fromLatin1(f));
        if (!file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("cannot read ") + file.fileName();
            return {};
        }
        driver.addData(file.readAll());
    }
    const QString place = build + QStringLiteral("/releases/") + commit + QLatin1Char('-') +
                          QString::fromLatin1(driver.result().toHex().left(12));
    const QString program = place + QStringLiteral("/marvo_login");
    // A kept program is returned before git is asked, so a checkout without history can still use
    // it.
    if (QFileInfo(program).isExecutable()) return program;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString source = testsupport::sourceDir();
    if (!inHistory(commit, why)) return {};
    // The release's files as the history holds them, in a folder of their own.
    const QString tree = place + QStringLiteral("/src");
    // Leftovers of an interrupted attempt go first, since tar would unpack over them and files
    // foreign to the release could be compiled in.
    QDir(tree).removeRecursively();
    QDir().mkpath(tree);
    // The word after the script becomes $0, so source, commit and tree arrive as $1, $2 and $3;
    // quoted there, paths with spaces stay whole.
    testsupport::ProcessOut r = run(QStringLiteral("bash"),
            {QStringLiteral("-c"), QStringLiteral("git -C \"$1\" archive \"$2\" src | tar -x -C \"$3\""), QStringLiteral("bash"), source,
             commit, tree},
            env);
    if (r.code != 0) {
        *why = QStringLiteral("git archive %1 failed: %2").arg(commit, tail(r.err));
        return {};
    }
    // Paths relative to the release's folder and no build folder in the objects' hashes, as
    // the test command builds: another build folder takes the objects from the cache.
    env.insert(QStringLiteral("CCACHE_BASEDIR"), tree);
    env.insert(QStringLiteral("CCACHE_NOHASHDIR"), QStringLiteral("1"));
    const QString out = place + QStringLiteral("/build");
    r = run(QStringLiteral("cmake"),
            {QStringLiteral("-S"), source + QStringLiteral("/tests/app/station"), QStringLiteral("-B"), out, QStringLiteral("-G"),
             QStringLiteral("Ninja"), QStringLiteral("-DCMAKE_BUILD_TYPE=RelWithDebInfo"), QStringLiteral("-DRELEASE_SOURCE=") + tree},
            env);
    // Standard error is joined last, so the cut to 3000 characters drops the oldest ordinary
    // output first.
    if (r.code != 0) {
        *why = QStringLiteral("configuring release %1 failed: %2").arg(commit, tail(r.out + r.err));
        return {};
    }
    // With 16 threads this gives 8 jobs, with 4 it gives 4.
    const int jobs = std::clamp(QThread::idealThreadCount(), 1, 8);
    r = run(QStringLiteral("cmake"), {QStringLiteral("--build"), out, QStringLiteral("-j"), QString::number(jobs)}, env);
    if (r.code != 0) {
        *why = QStringLiteral("building release %1 failed: %2").arg(commit, tail(r.out + r.err));
        return {};
    }
    // Its name only once it is whole.
    QFile::remove(program + QStringLiteral(".new"));
    // QFile::copy refuses an existing target, hence the removal just before. Copying under another
    // name in the same folder means an interrupted copy is never taken for a finished program by
    // the check at the top.
    if (!QFile::copy(out + QStringLiteral("/marvo_login"), program + QStringLiteral(".new")) ||
        !QFile::rename(program + QStringLiteral(".new"), program)) {
        *why = QStringLiteral("the program of release %1 could not be kept in %2").arg(commit, place);
        return {};
    }
    return program;
}

namespace {

// What the release's login printed, line by line.
Login readLogin(const QString& out, Login l = {})
{
    // Each line is a keyword, then a tab and its text; only the first tab splits, so later tabs
    // stay in the text. Boxes and shells keep their printed order, and unknown keywords are
    // skipped.
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString what = line.section(QLatin1Char('\t'), 0, 0), text = line.section(QLatin1Char('\t'), 1);
        if (what == QLatin1String("box")) l.boxes << text;
        else if (what == QLatin1String("shell")) l.shells << text;
        else if (what == QLatin1String("end")) ++l.ends;
        else if (what == QLatin1String("in")) l.in = true;
    }
    return l;
}

}  // namespace

// The exit code and error text are set first and pass through readLogin, which adds only what the
// lines tell.
Login logIn(const QString& program, const QString& settings, const QString& user, const QString& password)
{
    const testsupport::ProcessOut r =
        run(program, {settings, user, password}, QProcessEnvironment::systemEnvironment(), 120000);
    Login l;
    l.code = r.code;
    l.err = r.err;
    return readLogin(r.out, l);
}

// Returns without waiting for the start; a program that could not start shows up in the first call
// of in, as a process not running.
OpenStation::OpenStation(const QString& program, const QString& settings, const QString& user, const QString& password)
    : p_(new QProcess)
{
    p_->setProcessChannelMode(QProcess::SeparateChannels);
    p_->start(program, {settings, user, password, QStringLiteral("--then-write")});
}

// Ends a program still waiting for its order, so a test that stops early leaves no process behind.
OpenStation::~OpenStation()
{
    if (p_->state() != QProcess::NotRunning) {
        p_->kill();
        p_->waitForFinished(30000);
    }
    delete p_;
}

// Polls in steps of 200 ms for up to two minutes, and stops early if the program ends. The marker
// must be a whole line with another before it. Output gathers in out_, so a marker split between
// two reads is still found.
bool OpenStation::in(QString* sofar)
{
    testsupport::waitFor(
        [&] {
            p_->waitForReadyRead(200);
            out_ += QString::fromUtf8(p_->readAllStandardOutput());
            return out_.contains(QLatin1String("\nwaiting\n")) || p_->state() == QProcess::NotRunning;
        },
        120000);
    // Picks up what arrived after the last poll. Reading both channels here empties them, so
    // writeNow sees only later output.
    out_ += QString::fromUtf8(p_->readAllStandardOutput());
    *sofar = out_ + QString::fromUtf8(p_->readAllStandardError());
    return out_.contains(QLatin1String("\nwaiting\n"));
}

// Sends the order and closes the input, so the program reads end of file after it. The Login
// therefore covers the write alone, not the boxes of the login. wrote gets the last line starting
// with "stored" or "refused", and stays empty if neither was printed.
Login OpenStation::writeNow(QString* wrote)
{
    p_->write("escribir\n");
    p_->closeWriteChannel();
    p_->waitForFinished(120000);
    const QString after = QString::fromUtf8(p_->readAllStandardOutput());
    Login l;
    l.code = p_->exitCode();
    l.err = QString::fromUtf8(p_->readAllStandardError());
    wrote->clear();
    for (const QString& line : after.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("stored")) || line.startsWith(QLatin1String("refused"))) *wrote = line;
    return readLogin(after, l);
}

}  // namespace releases
