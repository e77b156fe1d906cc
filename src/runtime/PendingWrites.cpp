#include "runtime/PendingWrites.h"

#include "runtime/Settings.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>

namespace rt::db {

bool ServerSession::sameRun(const ServerSession& other) const
{
    // The start is read as the server's clock (@@timestamp: seconds since 1970 to the
    // microsecond, whatever the session's zone and its daylight-saving change) less its
    // uptime (in whole seconds), so two readings of one run differ by less than a second,
    // and two runs by the time the server took to stop and start again.
    return id > 0 && !node.isEmpty() && node == other.node && std::llabs(started - other.started) < 1000;
}

namespace pendingstore {

namespace {

// Writes that could not be kept on the disk: this program's memory keeps them.
QList<PendingWrite>& inMemory()
{
    static QList<PendingWrite> l;
    return l;
}

QString encodeKept(const QVariantMap& kept)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kept;
    return QString::fromLatin1(bytes.toBase64());
}

QVariantMap decodeKept(const QString& text)
{
    QVariantMap kept;
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    in >> kept;
    return in.status() == QDataStream::Ok ? kept : QVariantMap();
}

QJsonObject toJson(const PendingWrite& w)
{
    return QJsonObject{{QStringLiteral("marca"), w.token},
                       {QStringLiteral("base"), w.database},
                       {QStringLiteral("documento"), w.key},
                       {QStringLiteral("nombre"), w.name},
                       {QStringLiteral("datos"), encodeKept(w.kept)},
                       {QStringLiteral("sesion"), QString::number(w.session.id)},
                       {QStringLiteral("servidor"), w.session.node},
                       {QStringLiteral("inicio"), QString::number(w.session.started)}};
}

PendingWrite fromJson(const QJsonObject& o)
{
    PendingWrite w;
    w.token = o.value(QStringLiteral("marca")).toString();
    w.database = o.value(QStringLiteral("base")).toString();
    w.key = o.value(QStringLiteral("documento")).toString();
    w.name = o.value(QStringLiteral("nombre")).toString();
    w.kept = decodeKept(o.value(QStringLiteral("datos")).toString());
    w.session.id = o.value(QStringLiteral("sesion")).toString().toLongLong();
    w.session.node = o.value(QStringLiteral("servidor")).toString();
    w.session.started = o.value(QStringLiteral("inicio")).toString().toLongLong();
    return w;
}

// The file's records; a file that cannot be read as the program writes it holds none (it
// is left as it is until a record is added or removed).
QList<PendingWrite> readFile()
{
    QList<PendingWrite> out;
    QFile f(file());
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    for (const QJsonValue& v : doc.array()) {
        const PendingWrite w = fromJson(v.toObject());
        if (!w.token.isEmpty()) out << w;
    }
    return out;
}

// Replaces the file whole: written under a temporary name, on the disk, then renamed, so a
// cut write leaves the older file as it was.
bool writeFile(const QList<PendingWrite>& all)
{
    const QString path = file();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (all.isEmpty()) return !QFile::exists(path) || QFile::remove(path);
    QJsonArray a;
    for (const PendingWrite& w : all) a.append(toJson(w));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = QJsonDocument(a).toJson(QJsonDocument::Indented);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// Runs `change` on the file's records with the file locked against the station's other
// programs; false when the result could not be written.
template <class F>
bool update(F change)
{
    QDir().mkpath(QFileInfo(file()).absolutePath());
    QLockFile lock(file() + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(10000)) return false;
    QList<PendingWrite> all = readFile();
    change(all);
    return writeFile(all);
}

}  // namespace

QString file()
{
    return Settings::file() + QStringLiteral(".pendientes");
}

QList<PendingWrite> of(const QString& database)
{
    QList<PendingWrite> out;
    for (const PendingWrite& w : readFile())
        if (w.database == database) out << w;
    for (const PendingWrite& w : inMemory())
        if (w.database == database) out << w;
    return out;
}

bool add(const PendingWrite& w)
{
    const bool written = update([&](QList<PendingWrite>& all) { all << w; });
    if (!written) {
        std::fprintf(stderr, "marvo: the pending write could not be kept in %s; it is kept until the program ends\n",
                     qPrintable(file()));
        inMemory() << w;
    }
    return written;
}

void remove(const QString& token)
{
    for (qsizetype i = inMemory().size() - 1; i >= 0; --i)
        if (inMemory()[i].token == token) inMemory().removeAt(i);
    if (!QFile::exists(file())) return;
    update([&](QList<PendingWrite>& all) {
        all.removeIf([&](const PendingWrite& w) { return w.token == token; });
    });
}

}  // namespace pendingstore

}  // namespace rt::db
