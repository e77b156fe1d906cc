#include "runtime/Settings.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSaveFile>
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

namespace {

// The lines of one [group] of the file, by key: each value exactly as written after the first
// "=" of its line (every character: ";", ",", quotes, "\\", "#", "=", spaces at either end),
// the line's end ("\n", or "\r\n") set aside. The key is the text before that "=", without
// the blanks around it; a key written twice keeps its first value, as the scripts read it.
// `spacedKeys`: the keys written with a blank before their "=".
QHash<QString, QString> exactGroup(const QString& path, const QString& group, QSet<QString>* spacedKeys = nullptr)
{
    QHash<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return values;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    for (QByteArray raw : f.readAll().split('\n')) {
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            inGroup = t == header;
            continue;
        }
        if (!inGroup) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty() || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#'))) continue;
        if (values.contains(key)) continue;
        values.insert(key, line.mid(eq + 1));
        if (spacedKeys && eq > 0 && line.at(eq - 1).isSpace()) spacedKeys->insert(key);
    }
    return values;
}

}  // namespace

DbSettings Settings::database()
{
    warnIfReadableByOthers(file());
    const QHash<QString, QString> v = exactGroup(file(), QStringLiteral("database"));
    DbSettings d;
    d.server = v.value(QStringLiteral("server"), d.server);
    d.socket = v.value(QStringLiteral("socket"), d.socket);
    if (v.contains(QStringLiteral("port"))) d.port = v.value(QStringLiteral("port")).trimmed().toInt();
    d.database = v.value(QStringLiteral("database"), d.database);
    d.user = v.value(QStringLiteral("user"), d.user);
    d.password = v.value(QStringLiteral("password"), d.password);
    d.ca = v.value(QStringLiteral("ca"), d.ca).trimmed();
    bool ok = false;
    const int timeout = v.value(QStringLiteral("timeout")).trimmed().toInt(&ok);
    if (ok && timeout > 0) d.timeout = timeout;
    return d;
}

DbSettings Settings::databaseAsEarlierRead()
{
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

bool Settings::writtenForTheEarlierReading(const QString& key)
{
    QSet<QString> spaced;
    const QHash<QString, QString> v = exactGroup(file(), QStringLiteral("database"), &spaced);
    const QString value = v.value(key).trimmed();
    return spaced.contains(key) ||
           (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')));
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
    // Each value is written as the reader reads it: the whole rest of its line, as it is.
    // A value that holds a line break cannot be one line: nothing is written.
    const QList<std::pair<QString, QString>> database = {
        {QStringLiteral("server"), db.server},     {QStringLiteral("socket"), db.socket},
        {QStringLiteral("port"), QString::number(db.port)}, {QStringLiteral("database"), db.database},
        {QStringLiteral("user"), db.user},         {QStringLiteral("password"), db.password},
        {QStringLiteral("ca"), db.ca},
    };
    QByteArray text = "[database]\n";
    for (const auto& [key, value] : database) {
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) return false;
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    }
    if (updater.contains(QLatin1Char('\n')) || updater.contains(QLatin1Char('\r'))) return false;
    text += "\n[program]\nupdater=" + updater.toUtf8() + '\n';

    QDir().mkpath(QFileInfo(path).absolutePath());
    // Created private before anything secret is written into it; the older file of that
    // name stays whole until the new one reached the disk.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (!f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || f.write(text) != text.size()) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) return false;
    return QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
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
