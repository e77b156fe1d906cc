#include "runtime/PendingWrites.h"

#include "runtime/Settings.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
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

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString encodeKept(const QVariantMap& kept)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kept;
    return QString::fromLatin1(bytes.toBase64());
}

QVariantMap decodeKept(const QString& text, bool& ok)
{
    QVariantMap kept;
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    in >> kept;
    ok = in.status() == QDataStream::Ok;
    return ok ? kept : QVariantMap();
}

QJsonObject toJson(const PendingWrite& w)
{
    QJsonObject o{{QStringLiteral("marca"), w.token},
                  {QStringLiteral("base"), w.database},
                  {QStringLiteral("documento"), w.key},
                  {QStringLiteral("nombre"), w.name},
                  {QStringLiteral("datos"), encodeKept(w.kept)},
                  {QStringLiteral("sesion"), QString::number(w.session.id)},
                  {QStringLiteral("servidor"), w.session.node},
                  {QStringLiteral("inicio"), QString::number(w.session.started)},
                  {QStringLiteral("pendiente_desde"), QString::number(w.left)},
                  {QStringLiteral("programa"), w.run}};
    if (w.stored) o.insert(QStringLiteral("guardada_desde"), QString::number(w.found));
    // Fields an earlier release's records lack: read as empty.
    if (!w.identity.isEmpty()) o.insert(QStringLiteral("identidad"), w.identity);
    if (!w.screen.isEmpty()) o.insert(QStringLiteral("pantalla"), w.screen);
    if (!w.person.isEmpty()) {
        o.insert(QStringLiteral("cod_usuario"), w.person);
        o.insert(QStringLiteral("usuario"), w.personLogin);
    }
    if (!w.task.isEmpty()) o.insert(QStringLiteral("tarea"), encodeKept(w.task));
    if (w.notStored) o.insert(QStringLiteral("no_guardada_desde"), QString::number(w.found));
    return o;
}

// False when the object is not a record as the program writes it.
bool fromJson(const QJsonObject& o, PendingWrite& w)
{
    w.token = o.value(QStringLiteral("marca")).toString();
    w.database = o.value(QStringLiteral("base")).toString();
    w.key = o.value(QStringLiteral("documento")).toString();
    w.name = o.value(QStringLiteral("nombre")).toString();
    bool kept = false;
    w.kept = decodeKept(o.value(QStringLiteral("datos")).toString(), kept);
    w.session.id = o.value(QStringLiteral("sesion")).toString().toLongLong();
    w.session.node = o.value(QStringLiteral("servidor")).toString();
    w.session.started = o.value(QStringLiteral("inicio")).toString().toLongLong();
    w.left = o.value(QStringLiteral("pendiente_desde")).toString().toLongLong();
    w.run = o.value(QStringLiteral("programa")).toString();
    w.stored = o.contains(QStringLiteral("guardada_desde"));
    w.found = o.value(QStringLiteral("guardada_desde")).toString().toLongLong();
    w.identity = o.value(QStringLiteral("identidad")).toString();
    w.screen = o.value(QStringLiteral("pantalla")).toString();
    w.person = o.value(QStringLiteral("cod_usuario")).toString();
    w.personLogin = o.value(QStringLiteral("usuario")).toString();
    bool task = true;
    if (o.contains(QStringLiteral("tarea"))) w.task = decodeKept(o.value(QStringLiteral("tarea")).toString(), task);
    w.notStored = !w.stored && o.contains(QStringLiteral("no_guardada_desde"));
    if (w.notStored) w.found = o.value(QStringLiteral("no_guardada_desde")).toString().toLongLong();
    return kept && task && !w.token.isEmpty() && !w.database.isEmpty();
}

// The file as read: its records, and the damaged file it stands for, when one was put aside.
struct Read {
    QList<PendingWrite> writes;
    Damage damage = Damage::None;
    bool damagedHere = false;  // the file itself is damaged (not yet put aside)
    QString aside;
};

Read readFile()
{
    Read r;
    QFile f(file());
    if (!f.exists()) return r;
    if (!f.open(QIODevice::ReadOnly)) {
        r.damage = Damage::Unreadable;
        return r;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    const auto damaged = [&r] {
        r.writes.clear();
        r.damage = Damage::Cut;
        r.damagedHere = true;
        return r;
    };
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return damaged();
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("danado"))) {
            // The mark of a damaged file put aside, until the user decides.
            r.damage = Damage::Cut;
            r.aside = o.value(QStringLiteral("danado")).toString();
            continue;
        }
        PendingWrite w;
        if (!fromJson(o, w)) return damaged();
        r.writes << w;
    }
    return r;
}

// A write found stored whose frame can no longer be pressed: the program that left it
// ended, or it waited its days.
bool done(const PendingWrite& w)
{
    const bool waited = now() - w.found > qint64(kFoundDays) * 24 * 3600 * 1000;
    // One found not stored waits for its screen's press after its program ended too when it
    // has a task still to do; else only while that program's frame may press it.
    return (w.stored && (!runs(w.run) || waited)) || (w.notStored && (waited || (w.task.isEmpty() && !runs(w.run))));
}

// Replaces the file whole: written under a temporary name, on the disk, then renamed, so a
// cut write leaves the older file as it was.
bool writeFile(const QList<PendingWrite>& all, const QString& aside)
{
    const QString path = file();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (all.isEmpty() && aside.isEmpty()) return !QFile::exists(path) || QFile::remove(path);
    QJsonArray a;
    if (!aside.isEmpty())
        a.append(QJsonObject{{QStringLiteral("danado"), aside}, {QStringLiteral("desde"), QString::number(now())}});
    for (const PendingWrite& w : all) a.append(toJson(w));
    return writePrivateFile(path, QJsonDocument(a).toJson(QJsonDocument::Indented));
}

// The damaged file renamed beside it, under a name of its own: kept, never overwritten.
// Empty when it could not be renamed.
QString putAside()
{
    const QString base = file() + QStringLiteral(".danado-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    for (int n = 2; QFile::exists(aside); ++n) aside = base + QStringLiteral("-%1").arg(n);
    return QFile::rename(file(), aside) ? aside : QString();
}

// Runs `change` on the file's records with the file locked against the station's other
// programs; false when the result could not be written. A file that cannot be opened is
// never written over; a damaged one is put aside first.
template <class F>
bool update(F change)
{
    QDir().mkpath(QFileInfo(file()).absolutePath());
    QLockFile lock(file() + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(10000)) return false;
    Read r = readFile();
    if (r.damage == Damage::Unreadable) return false;
    if (r.damagedHere) {
        r.aside = putAside();
        if (r.aside.isEmpty()) return false;
        std::fprintf(stderr, "marvo: the pending writes' file %s could not be read; it was kept as %s\n",
                     qPrintable(file()), qPrintable(r.aside));
    }
    r.writes.removeIf(done);
    change(r.writes);
    return writeFile(r.writes, r.aside);
}

// This machine's boot, and when a process of it started (clock ticks since the boot), as
// the system tells them: a process number is given again after a program ended.
QString bootId()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

QString processStart(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = f.readAll();
    // The fields after the program's name (which may hold spaces), from the third on.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

QString& run()
{
    static QString r;
    return r;
}

}  // namespace

QString file()
{
    return Settings::file() + QStringLiteral(".pendientes");
}

Contents of(const QString& database, const QString& address)
{
    Read r = readFile();
    if (r.damagedHere) {
        update([](QList<PendingWrite>&) {});
        r = readFile();
        if (r.damagedHere) r.damage = Damage::Unreadable;  // it could not be put aside
    }
    // Answers no frame can have any more leave the file (the file is left alone when only
    // read and nothing of it is done).
    if (r.damage == Damage::None && std::any_of(r.writes.cbegin(), r.writes.cend(), done)) {
        update([](QList<PendingWrite>&) {});
        r = readFile();
    }
    Contents out;
    out.damage = r.damage;
    out.aside = r.aside;
    const auto mine = [&](const PendingWrite& w) {
        return (w.database == database || (!address.isEmpty() && w.database == address)) && !done(w);
    };
    for (const PendingWrite& w : r.writes)
        if (mine(w)) out.writes << w;
    for (const PendingWrite& w : inMemory())
        if (mine(w)) out.writes << w;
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
    inMemory().removeIf([&](const PendingWrite& w) { return w.token == token; });
    if (!QFile::exists(file())) return;
    update([&](QList<PendingWrite>& all) {
        all.removeIf([&](const PendingWrite& w) { return w.token == token; });
    });
}

void markStored(const QString& token)
{
    const auto mark = [&](QList<PendingWrite>& all) {
        for (PendingWrite& w : all)
            if (w.token == token && !w.stored) {
                w.stored = true;
                w.found = now();
            }
    };
    mark(inMemory());
    if (QFile::exists(file())) update(mark);
}

namespace {
// Changes the records that `pick` chooses with `change`, in the memory's and the file's.
template <class P, class C>
void changeWhere(P pick, C change)
{
    const auto apply = [&](QList<PendingWrite>& all) {
        for (PendingWrite& w : all)
            if (pick(w)) change(w);
    };
    apply(inMemory());
    if (!QFile::exists(file())) return;
    // The file is rewritten only when a record of it is chosen.
    const Read r = readFile();
    if (std::none_of(r.writes.cbegin(), r.writes.cend(), pick)) return;
    update(apply);
}
}  // namespace

void markNotStored(const QString& token)
{
    changeWhere([&](const PendingWrite& w) { return w.token == token && !w.stored && !w.notStored; },
                [](PendingWrite& w) {
                    w.notStored = true;
                    w.found = now();
                });
}

void adopt(const QString& token, const QString& identity)
{
    changeWhere([&](const PendingWrite& w) { return w.token == token; },
                [&](PendingWrite& w) {
                    w.identity = identity;
                    w.run = thisRun();
                    if (!w.stored) w.found = now();
                    w.stored = true;
                    w.notStored = false;
                });
}

void forgetFound(const QString& identity)
{
    if (identity.isEmpty()) return;
    const auto pick = [&](const PendingWrite& w) { return w.stored && w.identity == identity && w.run == thisRun(); };
    inMemory().removeIf(pick);
    if (!QFile::exists(file())) return;
    const Read r = readFile();
    if (std::none_of(r.writes.cbegin(), r.writes.cend(), pick)) return;
    update([&](QList<PendingWrite>& all) { all.removeIf(pick); });
}

void decided()
{
    if (!QFile::exists(file())) return;
    QLockFile lock(file() + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(10000)) return;
    Read r = readFile();
    if (r.damage != Damage::Cut || r.damagedHere) return;
    r.writes.removeIf(done);
    writeFile(r.writes, QString());
}

QString thisRun()
{
    if (run().isEmpty()) beginRun();
    return run();
}

bool runs(const QString& other)
{
    if (other == thisRun()) return true;
    const QStringList o = other.split(QLatin1Char('|'));
    const QStringList me = thisRun().split(QLatin1Char('|'));
    if (o.size() != 5) return false;  // no program named: an earlier release's
    if (o[0] != me[0]) return true;   // another machine's: it cannot be told from here
    if (o[1] != me[1]) return false;  // this machine started again since
    if (o[2] == me[2]) return false;  // this very process, in an earlier run
    return !o[3].isEmpty() && processStart(o[2].toLongLong()) == o[3];
}

void beginRun()
{
    inMemory().clear();
    const qint64 pid = QCoreApplication::applicationPid();
    run() = QStringList{QSysInfo::machineHostName(), bootId(), QString::number(pid), processStart(pid),
                        QString::number(QRandomGenerator::system()->generate(), 16)}
                .join(QLatin1Char('|'));
}

}  // namespace pendingstore

}  // namespace rt::db
