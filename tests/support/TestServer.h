// The private database server of one test program, and small helpers for tests.
#pragma once

#include "runtime/MsgBox.h"

#include <QSqlDatabase>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace testsupport {

// Starts the private server in a temporary folder, creates the program's account and
// settings file, loads the schema, and replaces message boxes, the program's end and
// external programs with recorders. stopServer() stops it and removes the folder.
void startServer();
// Options a test program adds to its private server's before it starts (a server that keeps
// another time zone than the stations: "--default-time-zone=-12:00").
void addServerOptions(const QStringList& options);
void stopServer();
// Stops the private server and starts it again on the same folder and options (the
// program's connections break as in a real restart; the test's own ones are opened anew).
// `whileDown` runs while the server is stopped.
void restartServer(const std::function<void()>& whileDown = {});
// Stops the private server's process where it stands (SIGSTOP) or lets it go on (SIGCONT):
// a server that holds every answer back, as a hung machine or a silent network does.
void freezeServer(bool frozen);
// Thaws the server when the scope that froze it ends, a failed assertion included: set
// `frozen` on freezing, clear it on thawing.
struct ThawOnExit {
    bool frozen = false;
    ~ThawOnExit()
    {
        if (frozen) freezeServer(false);
    }
};
// Puts the tests' responder back in place of the real message boxes (the server's start
// installs it; a test of the real boxes takes it away for a while).
void installResponder();
// Registers start and stop around a GoogleTest run (the test main does this).
void installServerEnvironment();

// Certificates of a company's server reached by TCP, made once per test program with
// openssl in a folder of its own: the company's CA, the server's certificate for
// "127.0.0.1" and "localhost" signed by it, a certificate the same CA signed for another
// host, and another authority's CA with a certificate it signed for "127.0.0.1".
struct Tls {
    QString ca, cert, key;                  // the company's CA; the server's certificate and key
    QString otherHostCert, otherHostKey;    // signed by the company's CA for "otro.example.com"
    QString otherCa, otherCaCert, otherCaKey;  // another authority, and its certificate for 127.0.0.1
};
const Tls& tls();
// A server's options to serve TLS with `cert` and `key` (the server's own when empty), and
// to take no connection by TCP without it when `require` is set.
QStringList tlsServerOptions(bool require = true, const QString& cert = {}, const QString& key = {});
// The command-line client's options to reach a server by TCP as the scripts do: TLS, its
// certificate checked against the company's CA and the host name.
QStringList tlsClientOptions();

// The repository root.
QString sourceDir();
// A free TCP port on loopback, for a server reached by host and port.
int freePort();
// Socket of the private server, and the settings file that points the program at it.
QString socketPath();
// The private server's root password (for a test that opens a second station's connection).
QString rootPassword();
QString settingsFile();

// An administrator connection to database "marvo" on the private server.
QSqlDatabase db();
void exec(const QString& sql, const QVariantList& binds = {});
QVariant scalar(const QString& sql, const QVariantList& binds = {});
// Drops and creates "marvo" from db/schema.sql (and db/reference.sql with db/demo.sql when
// asked). The tests' own fixtures insert the rows each needs.
void resetDatabase(bool withDemo = false);
// Runs a .sql file through the command-line client.
void loadSqlFile(const QString& path);
// Empties tables (counters included when listed).
void truncate(const QStringList& tables);

// Makes the n-th `event` ("INSERT", "UPDATE" or "DELETE") on `table` from now on fail once
// as a deadlock (error 1213, SQLSTATE 40001), as a second station's lock would. A trigger
// counts the rows in a table the rollback does not reach (the count survives the failed
// transaction), so the run again passes. Undone by clearDeadlocks().
void deadlockOnce(const QString& table, const QString& event, int n = 1);
void clearDeadlocks();

// Types text into a widget one key event per character, accented letters included
// (QTest's key clicks take ASCII only).
void type(QWidget* w, const QString& text);
// Presses one key (Qt::Key_Return, Qt::Key_Escape, ...) in a widget.
void press(QWidget* w, int qtKey);
// Begins the session a login leaves, without the login screen: the user's code, login name
// and scope (the scope "TODOS" works in the branch "QUELMA").
void beginSession(const QString& userCode, const QString& login, const QString& scope);

// Unloads every screen and closes the program's connections (between tests).
void resetProgram();

// Message boxes: every box is recorded; each takes the next scripted answer. A box with
// no answer scripted fails the test (and is answered OK / No).
class Boxes {
public:
    // Scripts the next boxes: the text each must show (empty = any) and the answer.
    static void expect(const QString& text, int answer = rt::vbOK);
    // The same, running `before` when the box shows (to change the world between retries).
    static void expect(const QString& text, int answer, std::function<void()> before);
    static void answerAll(int answer);  // answer every further box (no failures)
    static QList<rt::MsgBoxCall> seen();
    static QStringList texts();
    static void reset();
    static int pending();
};

// Records the program's end and the external programs it starts instead of doing either.
struct ProgramEvents {
    static int ends();
    static QStringList shells();
    static void reset();
};

}  // namespace testsupport
