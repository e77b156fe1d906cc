// The releases of the program already out, built from the project's history: their own
// login screen, connections and checks (tests/app/station/release_login.cpp), run against a
// database as a station still on that release runs it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

namespace releases {

// The releases already out, oldest first: a2ed856 kept no record of a finished move;
// 8471ac3 keeps it, and stores no write mark.
inline const QStringList kOut = {QStringLiteral("a2ed856"), QStringLiteral("8471ac3"), QStringLiteral("5046a8d"),
                                 QStringLiteral("633d67e")};

// A database file of release `commit` (`path`: "db/schema.sql", "db/reference.sql"), as the
// release shipped it: kept beside these tests (tests/app/releases/COMMIT/), so that a
// checkout without the history (a shallow clone, a copy of the files) has it too.
QByteArray fileOf(const QString& commit, const QString& path);

// Whether the checkout's history holds release `commit`, which loginProgram() builds from;
// when not, `why` says so (a shallow clone, a copy of the files without git's folder).
bool inHistory(const QString& commit, QString* why);

// The login program of release `commit`, built from the checkout's history once per build
// folder and driver (MARVO_BUILD_DIR/releases/COMMIT-DRIVER/marvo_login; a later run takes it
// as built, and ccache keeps its objects for other build folders). Empty, with the reason in `why`, when
// the history does not hold the release or its build failed.
QString loginProgram(const QString& commit, QString* why);

// What the release's login did with a user and password on a settings file.
struct Login {
    int code = -1;          // the program's exit status
    QStringList boxes;      // the message boxes, in order
    QStringList shells;     // the programs it started (the settings' updater)
    int ends = 0;           // how often it would have ended the program
    bool in = false;        // it opened the main window
    QString err;            // what it printed on stderr
};
Login logIn(const QString& program, const QString& settings, const QString& user, const QString& password);

// A station of a release logged in and left open: the release's login run with the user and
// password, waiting, once in, for its next write.
class OpenStation {
public:
    OpenStation(const QString& program, const QString& settings, const QString& user, const QString& password);
    ~OpenStation();
    // It logged in and waits (what it printed so far in `sofar`).
    bool in(QString* sofar);
    // Its next write, sent now: "stored", or "refused<TAB>why", and the boxes it showed.
    Login writeNow(QString* wrote);

private:
    QProcess* p_;
    QString out_;
};

}  // namespace releases
