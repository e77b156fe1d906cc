// Connection and program settings, from an INI file readable only by its owner.
// Default file: <config folder>/marvo/marvo.ini; `marvo --settings FILE` uses another.
// A [database] value is the whole rest of its line after the first "=", exactly as written
// (";", ",", quotes, "\\", "#", "=" and blanks at either end are part of it).
#pragma once

#include <QString>
#include <functional>

namespace rt {

struct DbSettings {
    QString server;    // host name; empty with a socket
    QString socket;    // Unix socket path (a private server)
    int port = 3306;
    QString database = QStringLiteral("marvo");
    QString user = QStringLiteral("marvo");
    QString password;
    // The company's certificate authority (a PEM file): a server reached by TCP is reached
    // only over TLS, its certificate signed by it and naming `server`.
    QString ca;
    // Seconds a statement waits for the server's answer (read and write time-out of both
    // connections); past it the statement fails as a lost connection. Above the longest
    // statement the program runs (a report over a large ledger).
    int timeout = kDefaultTimeout;
    static constexpr int kDefaultTimeout = 60;
};

class Settings {
public:
    static QString defaultFile();
    static QString file();
    static void setFile(const QString& path);

    // Reads the [database] group; warns (once per read) when the file can be read by others.
    static DbSettings database();
    // The same, as the releases before this reading read the file (Qt's INI reading: blanks
    // around "=" left out, a value in double quotes taken out of them, "," and ";" as that
    // reading takes them): a file written for them may name the account so.
    static DbSettings databaseAsEarlierRead();
    // True when the [database] line of `key` is written in a form that reading took apart from
    // this one: a blank between the key and its "=", or the value in double quotes.
    static bool writtenForTheEarlierReading(const QString& key);
    // Warns on the program's log when the file can be read by its group or others.
    // Returns true when it warned.
    static bool warnIfReadableByOthers(const QString& path);
    // The external program that installs a new version of the system.
    static QString updater();
    // Any further text setting, by its key ("program/Ruc_Empresa"); empty when the file has none.
    static QString text(const QString& key);

    // Writes the file (owner read/write only), each value as database() reads it back;
    // false (nothing written) for a value holding a line break.
    static bool write(const QString& path, const DbSettings& db, const QString& updater);
};

// Process-wide settings made before the application starts: with TZ unset the C library
// looks at /etc/localtime again for every date-time value read from the database.
void prepareEnvironment();

// Starts an external program without waiting for it (VB Shell). Returns false when it
// could not be started. Tests replace the action.
bool Shell(const QString& commandLine);
void setShellAction(std::function<bool(const QString&)> action);

}  // namespace rt
