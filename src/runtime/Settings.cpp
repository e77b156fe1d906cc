#include "runtime/Settings.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QDir>
#include <QFileInfo>

namespace rt {

namespace {
QString& current()
{
    static QString f;
    return f;
}
std::function<bool(const QString&)>& shellAction()
{
    static std::function<bool(const QString&)> a = [](const QString& cmd) {
        QStringList args = QProcess::splitCommand(cmd);
        if (args.isEmpty()) return false;
        const QString program = args.takeFirst();
        return QProcess::startDetached(program, args);
    };
    return a;
}
}  // namespace

QString Settings::defaultFile()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config");
    return dir + QStringLiteral("/marvo/marvo.ini");
}

QString Settings::file()
{
    return current().isEmpty() ? defaultFile() : current();
}

void Settings::setFile(const QString& path)
{
    current() = path;
}

DbSettings Settings::database()
{
    warnIfReadableByOthers(file());
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("database"));
    DbSettings d;
    d.server = s.value(QStringLiteral("server"), d.server).toString();
    d.socket = s.value(QStringLiteral("socket"), d.socket).toString();
    d.port = s.value(QStringLiteral("port"), d.port).toInt();
    d.database = s.value(QStringLiteral("database"), d.database).toString();
    d.user = s.value(QStringLiteral("user"), d.user).toString();
    d.password = s.value(QStringLiteral("password"), d.password).toString();
    bool ok = false;
    const int timeout = s.value(QStringLiteral("timeout")).toInt(&ok);
    if (ok && timeout > 0) d.timeout = timeout;
    return d;
}

bool Settings::warnIfReadableByOthers(const QString& path)
{
    // The file holds the database password: only its owner should read it.
    const QFileInfo info(path);
    if (!info.exists()) return false;
    if (!(info.permissions() & (QFile::ReadGroup | QFile::ReadOther))) return false;
    qWarning("marvo: the settings file %s can be read by other users; make it private (chmod 600)",
             qPrintable(info.absoluteFilePath()));
    return true;
}

QString Settings::updater()
{
    QSettings s(file(), QSettings::IniFormat);
    return s.value(QStringLiteral("program/updater")).toString().trimmed();
}

QString Settings::text(const QString& key)
{
    QSettings s(file(), QSettings::IniFormat);
    return s.value(key).toString();
}

bool Settings::write(const QString& path, const DbSettings& db, const QString& updater)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // Create the file private before anything secret is written into it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("database"));
    s.setValue(QStringLiteral("server"), db.server);
    s.setValue(QStringLiteral("socket"), db.socket);
    s.setValue(QStringLiteral("port"), db.port);
    s.setValue(QStringLiteral("database"), db.database);
    s.setValue(QStringLiteral("user"), db.user);
    s.setValue(QStringLiteral("password"), db.password);
    s.endGroup();
    s.setValue(QStringLiteral("program/updater"), updater);
    s.sync();
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return s.status() == QSettings::NoError;
}

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

bool Shell(const QString& commandLine)
{
    return shellAction()(commandLine);
}

void setShellAction(std::function<bool(const QString&)> action)
{
    shellAction() = std::move(action);
}

}  // namespace rt
