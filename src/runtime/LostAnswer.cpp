// Deciding what became of a write whose answer was lost: the finding-out by the write's
// mark, the writes left pending on the station's disk and what each press is told of them.
#include "runtime/Db.h"
#include "runtime/DbState.h"
#include "runtime/Errors.h"
#include "runtime/MsgBox.h"
#include "runtime/PendingWrites.h"

#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <algorithm>

namespace rt::db {

using namespace detail;

namespace {

// What the program does once a write left pending is found stored (setStoredLater).
std::function<void(QSqlDatabase&, const Kept&)>& storedLater()
{
    static std::function<void(QSqlDatabase&, const Kept&)> f;
    return f;
}

// What the mark of a write says, read with a locking read on the connection (see findOut).
enum class Mark { Stored, Void, Missing, Unreadable };
Mark readMark(QSqlDatabase& conn, const QString& token)
{
    QSqlQuery q(conn);
    if (!q.prepare(QStringLiteral("SELECT anulada FROM marcas_propias WHERE marca = ? LOCK IN SHARE MODE"))) return Mark::Unreadable;
    q.addBindValue(token);
    if (!q.exec()) return Mark::Unreadable;
    if (!q.next()) return Mark::Missing;
    return q.value(0).toString() == QLatin1String("1") ? Mark::Void : Mark::Stored;
}

// Whether the write marked `token` is stored, asked on the connection opened afresh. The
// session the write ran in is ended first (when it is of the same run of the same server:
// after a restart its number is another session's, and the write's went with the old
// run), and the mark, of the session's own account (`marcas_propias`: no other account's
// mark is taken for it), is read with a locking read: a COMMIT still under way there holds
// the mark's row until it ends, so the answer is its final one. Unknown when the server
// cannot be reached or does not answer in time. `refusals`: an opening refused by the
// program's own checks is thrown, not taken for an unknown answer.
//
// No mark is not yet "not stored": the COMMIT may still be on its way, held in the network,
// to a session this station cannot end (on another node of a cluster, which a KILL does not
// reach). So the station stores the mark itself first, void, under the write's key: from
// then on that COMMIT cannot land (it waits on the key and fails, or fails the cluster's
// certification), and the answer is final. When the write's own mark comes first, the void
// one is refused and the mark read again tells it stored.
Outcome findOut(QSqlDatabase& conn, const QString& token, const ServerSession& session, bool refusals = false)
{
    abandoned().remove(conn.connectionName());
    if (refusals ? !reopener()(conn) : !reopenForAsking(conn)) return Outcome::Unknown;
    endSession(conn, session);
    QSqlQuery q(conn);
    // A COMMIT under way ends at once once its session is killed; a lock held longer is not
    // waited for here.
    q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
    // On a node of a Galera cluster, the read first waits until the node has applied every
    // write the cluster certified before it (causal reads): the write may have been sent to
    // another node, whose answer was lost.
    const bool cluster = q.exec(QStringLiteral("SELECT @@wsrep_on")) && q.next() && q.value(0).toInt() == 1;
    const bool causal = !cluster || q.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    Mark mark = causal ? readMark(conn, token) : Mark::Unreadable;
    if (mark == Mark::Missing) {
        QSqlQuery v(conn);
        const bool voided = v.prepare(QStringLiteral("INSERT INTO marcas_escritura (marca, hora, anulada) VALUES (?, NOW(), '1')")) &&
                            (v.addBindValue(token), v.exec());
        // Refused (the write's own mark came first, here or by the cluster's certification):
        // the mark read again tells which.
        mark = voided ? Mark::Void : readMark(conn, token);
        if (mark == Mark::Missing) mark = Mark::Unreadable;
    }
    QSqlQuery(conn).exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = DEFAULT"));
    switch (mark) {
    case Mark::Stored: return Outcome::Stored;
    case Mark::Void: return Outcome::NotStored;
    default: return Outcome::Unknown;
    }
}

QString storedAfterAll()
{
    return QStringLiteral("SE PERDIO LA CONEXION CON LA BASE DE DATOS, PERO LA OPERACION FUE GUARDADA");
}

// " (NAME)" after "LA OPERACION ...", or nothing for a write without a name.
QString named(const QString& name)
{
    return name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name);
}

// Pending writes found stored by a press of this program, by their token, and the press
// that told it: the press of their own document, when it is that same press (a press of
// two writes, whose second was the one left pending), is not told again.
QHash<QString, quint64>& toldInPress()
{
    thread_local QHash<QString, quint64> t;
    return t;
}

// Writes found stored, by their token, during a press of their own screen's action for
// another document (the same kind, another key): that frame went on with the other
// document, so once the press has ended no frame holds them.
QHash<QString, quint64>& movedOn()
{
    thread_local QHash<QString, quint64> t;
    return t;
}

// The action a document's key names (what precedes its data).
QString kindOf(const QString& key)
{
    const qsizetype bar = key.lastIndexOf(QLatin1Char('|'));
    return bar < 0 ? key : key.left(bar);
}

// Forgets the writes whose frame went on with another document, once that press ended.
void forgetMovedOn()
{
    for (auto it = movedOn().begin(); it != movedOn().end();) {
        if (it.value() == currentPress()) {
            ++it;
            continue;
        }
        pendingstore::remove(it.key());
        toldInPress().remove(it.key());
        it = movedOn().erase(it);
    }
}

// The earliest the write can have been left pending: when it was, or, for a record of an
// earlier release that holds no date, when the server's run its COMMIT was sent in started
// (0: nothing tells).
qint64 leftAtTheEarliest(const PendingWrite& p)
{
    return p.left > 0 ? p.left : p.session.started;
}

// True when the write's mark may be gone: the marks older than kMarkDays are deleted, and
// the station's clock and the server's may differ by a day.
bool markMayBeGone(const PendingWrite& p)
{
    const qint64 since = leftAtTheEarliest(p);
    return since <= 0 || QDateTime::currentMSecsSinceEpoch() - since > qint64(kMarkDays - 1) * 24 * 3600 * 1000;
}

// What is told of a write whose mark may be gone: how long ago it was left, when the record
// says so; a record that holds no date is never given one.
QString unknowable(const PendingWrite& p)
{
    return p.left > 0 ? pendingUnknowableMessage(p.name) : pendingUndatedUnknowableMessage(p.name);
}

// True when the write was left by the person logged in (or names no person: an earlier
// release's record, a write before any login): only he is told of it and settles it.
bool personsOwn(const PendingWrite& p)
{
    return p.person.isEmpty() || p.person == personCode();
}

// A pending file that cannot be read stops every write until the user decides: a press
// (`doc`) is asked whether to go on, knowing that a write left pending cannot be known;
// the answer No, or a file that cannot even be opened, sends nothing. The login's finding
// out (no `doc`) leaves the question to its own write.
void facePendingDamage(const pendingstore::Contents& c, const Document* doc)
{
    if (c.damage == pendingstore::Damage::None || !doc) return;
    if (c.damage == pendingstore::Damage::Unreadable) throw DbError(pendingUnreadableMessage());
    if (MsgBox(pendingDamagedQuestion(c.aside), vbYesNo + vbExclamation, QStringLiteral(" MARVO ")) != vbYes)
        throw DbError(QStringLiteral("NO SE GUARDO NADA: VERIFIQUE LA OPERACION QUE QUEDO PENDIENTE ANTES DE CARGARLA "
                                     "DE NUEVO"));
    pendingstore::decided();
}

// Finds out the writes of the connection's database left pending, oldest first, and tells
// what became of each by its name, but for one of `doc` (when given): that one's answer is
// returned (Stored with what it kept, NotStored, or Unknown with nothing told). Throws,
// sending nothing more, when one of another document cannot be found out yet.
//
// A write is `doc`'s own when it has its key and was left by this run of the program, or by
// one that ended (whose frames are gone; the same document pressed again is the same). One
// found stored for another press, screen or program waits in the file, with its answer,
// for its own document's press while its program runs: a frame of it may still hold it.
}  // namespace

namespace detail {

// Opens the connection again; false when it could not be opened or its opening was refused
// (the refusal is not the answer being looked for here).
bool reopenForAsking(QSqlDatabase& conn)
{
    try {
        return reopener()(conn);
    } catch (const DbError&) {
        return false;
    }
}

// The answer of a COMMIT was lost: finds out whether the write is stored. Returns when it
// is (after telling the user); throws when it is not, or when it cannot be known yet and
// the user leaves it for later (kept on the disk: the next write finds out first).
void settleLostCommit(QSqlDatabase& conn, const Document& doc, const TxState& state, const ServerSession& session,
                      const DbError& lost)
{
    const bool timedOut = lost.message().startsWith(QLatin1String("LA BASE DE DATOS NO RESPONDIO"));
    for (;;) {
        switch (findOut(conn, state.token, session)) {
        case Outcome::Stored:
            noteWriteStored();
            MsgBox(withoutAnswer(storedAfterAll(), timedOut), vbInformation, QStringLiteral(" MARVO "));
            return;
        case Outcome::NotStored:
            throw DbError(withoutAnswer(notStoredMessage(), timedOut), lost.driverText(), lost.nativeCode());
        case Outcome::Unknown:
            break;
        }
        if (MsgBox(withoutAnswer(unknownQuestion(), timedOut), vbRetryCancel + vbExclamation, QStringLiteral(" MARVO ")) ==
            vbRetry)
            continue;
        PendingWrite w{state.token, databaseOf(conn), doc.key, doc.name, state.kept, session};
        w.left = QDateTime::currentMSecsSinceEpoch();
        w.run = pendingstore::thisRun();
        if (doc.identity) {
            w.identity = doc.identity->id();
            w.screen = doc.identity->screen();
        }
        w.person = personCode();
        w.personLogin = personLogin();
        w.task = doc.task;
        if (!pendingstore::add(w)) throw DbError(pendingNotKeptMessage(doc.name), lost.driverText(), lost.nativeCode());
        throw DbError(pendingMessage(doc.name), lost.driverText(), lost.nativeCode());
    }
}

Outcome settle(QSqlDatabase& conn, const Document* doc, Kept* kept, bool refusals, const Document* own)
{
    if (!own) own = doc;
    Outcome mine = Outcome::NotStored;
    forgetMovedOn();
    const pendingstore::Contents contents = pendingstore::of(databaseOf(conn), addressOf(conn));
    facePendingDamage(contents, doc);
    // The frame's document that presses (none for an action on an existing document).
    const QString ownId = own && own->identity ? own->identity->id() : QString();
    QStringList others;  // the persons whose writes wait here for them
    for (const PendingWrite& p : contents.writes) {
        if (!personsOwn(p)) {
            if (!others.contains(p.personLogin)) others << p.personLogin;
            continue;
        }
        const bool ours = p.run == pendingstore::thisRun();
        const bool sameKey = own && !own->key.isEmpty() && p.key == own->key;
        // The press's own write: of the frame that holds it, with what it held then; for an
        // action on an existing document, its key, left by this run of the program or by one
        // that ended (whose frames are gone).
        const bool same = !ownId.isEmpty() ? sameKey && p.identity == ownId
                                           : sameKey && (ours || !pendingstore::runs(p.run));
        // Its content, from another frame, window or run of the program (for an action on an
        // existing document, from another program that still runs): it only looks alike.
        const bool lookAlike = sameKey && !same;
        // This press is its own frame's, for another document.
        const bool frameWentOn = !same && own && currentPress() != 0 &&
                                 (!ownId.isEmpty() ? !p.identity.isEmpty() && p.identity == ownId
                                                   : ours && p.identity.isEmpty() && kindOf(p.key) == kindOf(own->key));
        // A frame may still hold it: of this program, while a frame holds its document (a
        // record of an earlier release names none); of another program, while that runs.
        const bool heldElsewhere = ours ? p.identity.isEmpty() || DocumentIdentity::held(p.identity)
                                        : pendingstore::runs(p.run);
        // Not stored, and a frame of another program of the station still holds it: that
        // frame's press stores it, so a press of the same content here is asked first.
        const bool elsewhere = !ours && !p.identity.isEmpty() && pendingstore::runs(p.run);
        const auto askHeldElsewhere = [&] {
            if (MsgBox(pendingLookAlikeHeldQuestion(p.name), vbYesNo + vbQuestion, QStringLiteral(" MARVO ")) != vbYes)
                throw DbError(pendingLookAlikeHeldRefusedMessage(p.name));
        };
        const auto waitOrGo = [&] {
            if (heldElsewhere) pendingstore::markStored(p.token);
            else pendingstore::remove(p.token);
        };
        const auto stored = [&](bool told) {
            if (lookAlike) {
                // Told what became of it, and asked: the person says whether this is another.
                if (MsgBox(pendingLookAlikeQuestion(p.name), vbYesNo + vbQuestion, QStringLiteral(" MARVO ")) != vbYes) {
                    // The same one: it stores nothing. Its own frame, where one still holds
                    // it, keeps it; else this frame holds it now.
                    if (heldElsewhere) pendingstore::markStored(p.token);
                    else pendingstore::adopt(p.token, ownId);
                    throw DbError(pendingLookAlikeRefusedMessage(p.name));
                }
                waitOrGo();
                return;
            }
            if (!told) MsgBox(pendingStoredMessage(p.name), vbInformation, QStringLiteral(" MARVO "));
            if (same) {
                pendingstore::remove(p.token);
                toldInPress().remove(p.token);
                movedOn().remove(p.token);
                if (kept) *kept = p.kept;
                mine = Outcome::Stored;
            } else if (heldElsewhere) {
                pendingstore::markStored(p.token);
                if (currentPress() != 0) toldInPress()[p.token] = currentPress();
                if (frameWentOn) movedOn()[p.token] = currentPress();
            } else {
                pendingstore::remove(p.token);
            }
        };
        if (p.notStored) {
            // Found not stored and told before: its own screen's or frame's press stores it.
            if (same) pendingstore::remove(p.token);
            else if (lookAlike && elsewhere) askHeldElsewhere();
            continue;
        }
        if (p.stored) {
            // Found out and told before: only its own document's press has it.
            if (same) stored(currentPress() != 0 && toldInPress().value(p.token) == currentPress());
            else if (lookAlike) stored(false);
            else if (frameWentOn) movedOn()[p.token] = currentPress();
            continue;
        }
        const Outcome o = findOut(conn, p.token, p.session, refusals);
        switch (o) {
        case Outcome::Stored:
            stored(false);
            // Its own press goes on as after an answered save; any other finding does it here.
            if (!same && storedLater()) storedLater()(conn, p.kept);
            break;
        case Outcome::NotStored:
            if (markMayBeGone(p)) {
                pendingstore::remove(p.token);
                // Its mark may have been deleted with the old ones: what became of it can no
                // longer be known. Its own press stores nothing now; the user checks first.
                if (same) throw DbError(unknowable(p));
                MsgBox(unknowable(p), vbExclamation, QStringLiteral(" MARVO "));
                break;
            }
            // One with a task still to do waits for its own screen's press, and one that a
            // frame of another program holds for that frame's; any other is stored by its
            // frame's next press, and leaves the file.
            if (!same && (!p.task.isEmpty() || elsewhere)) pendingstore::markNotStored(p.token);
            else pendingstore::remove(p.token);
            if (lookAlike && elsewhere) askHeldElsewhere();
            else MsgBox(pendingNotStoredMessage(p.name), vbExclamation, QStringLiteral(" MARVO "));
            break;
        case Outcome::Unknown:
            if (!doc) break;  // stays, for the next press
            throw DbError(pendingUnknownMessage(p.name));
        }
    }
    // At a login: each other person whose writes wait here is named, and nothing of them told.
    if (!doc && (!own || own->key.isEmpty()))
        for (const QString& login : others) MsgBox(pendingOfAnotherMessage(login), vbInformation, QStringLiteral(" MARVO "));
    return mine;
}

}  // namespace detail

QString notStoredMessage()
{
    return QStringLiteral("SE PERDIO LA CONEXION CON LA BASE DE DATOS. LA OPERACION NO FUE GUARDADA");
}

QString storedMessage()
{
    return storedAfterAll();
}

QString unknownQuestion()
{
    return QStringLiteral("SE PERDIO LA CONEXION CON LA BASE DE DATOS Y TODAVIA NO SE PUEDE SABER SI LA OPERACION FUE "
                          "GUARDADA. REINTENTAR: VERIFICARLO AHORA. CANCELAR: VERIFICARLO AL VOLVER A PRESIONAR EL BOTON");
}

QString pendingMessage(const QString& name)
{
    return QStringLiteral("LA OPERACION%1 QUEDO PENDIENTE: AL VOLVER A PRESIONAR EL BOTON, EL SISTEMA VERIFICARA PRIMERO "
                          "SI FUE GUARDADA")
        .arg(named(name));
}

QString pendingStoredMessage(const QString& name)
{
    return QStringLiteral("LA OPERACION QUE QUEDO PENDIENTE%1 FUE GUARDADA").arg(named(name));
}

QString pendingNotStoredMessage(const QString& name)
{
    return QStringLiteral("LA OPERACION QUE QUEDO PENDIENTE%1 NO FUE GUARDADA").arg(named(name));
}

namespace {
// What became of the pending one, then the question whether the press's is another.
QString isItAnother(const QString& told, const QString& yes, const QString& no)
{
    return told + QStringLiteral(". LA QUE VA A GUARDAR AHORA ES IGUAL: ES OTRA OPERACION? SI: %1. NO: %2").arg(yes, no);
}
}  // namespace

QString pendingLookAlikeQuestion(const QString& name)
{
    return isItAnother(pendingStoredMessage(name), QStringLiteral("GUARDARLA TAMBIEN"), QStringLiteral("NO GUARDAR NADA"));
}

QString pendingLookAlikeRefusedMessage(const QString& name)
{
    return QStringLiteral("NO SE GUARDO NADA DE NUEVO: LA OPERACION QUE QUEDO PENDIENTE%1 YA FUE GUARDADA").arg(named(name));
}

QString pendingLookAlikeHeldQuestion(const QString& name)
{
    return isItAnother(pendingNotStoredMessage(name) +
                           QStringLiteral(", Y OTRA VENTANA DEL SISTEMA EN ESTA ESTACION LA TIENE TODAVIA"),
                       QStringLiteral("GUARDARLA AQUI"), QStringLiteral("NO GUARDAR NADA AQUI"));
}

QString pendingLookAlikeHeldRefusedMessage(const QString& name)
{
    return QStringLiteral("NO SE GUARDO NADA: PARA GUARDAR LA OPERACION QUE QUEDO PENDIENTE%1, PRESIONE DE NUEVO EL BOTON "
                          "EN LA VENTANA QUE LA TIENE")
        .arg(named(name));
}

QString pendingOfAnotherMessage(const QString& login)
{
    return QStringLiteral("UNA OPERACION DEL USUARIO %1 QUEDO PENDIENTE EN ESTA ESTACION: SE VERIFICARA CUANDO ESE "
                          "USUARIO ENTRE DE NUEVO EN ELLA")
        .arg(login);
}

QString pendingNotKeptMessage(const QString& name)
{
    return QStringLiteral("LA OPERACION%1 QUEDO PENDIENTE, PERO NO SE PUDO GUARDAR EN EL DISCO (%2): SOLO ESTE PROGRAMA "
                          "LA RECUERDA. ANTES DE CERRARLO, VUELVA A PRESIONAR EL BOTON PARA QUE EL SISTEMA VERIFIQUE SI FUE "
                          "GUARDADA, Y REVISE EL ESPACIO LIBRE Y LOS PERMISOS DE ESA CARPETA; SI LO CIERRA ANTES, "
                          "VERIFIQUELA ANTES DE CARGARLA DE NUEVO")
        .arg(named(name), QDir::toNativeSeparators(pendingstore::file()));
}

QString pendingUnknowableMessage(const QString& name)
{
    return QStringLiteral("NO SE PUEDE SABER SI LA OPERACION QUE QUEDO PENDIENTE%1 FUE GUARDADA: QUEDO PENDIENTE HACE "
                          "MAS DE %2 DIAS Y SU MARCA YA NO SE GUARDA. VERIFIQUELA ANTES DE CARGARLA DE NUEVO")
        .arg(named(name))
        .arg(kMarkDays - 1);
}

QString pendingUndatedUnknowableMessage(const QString& name)
{
    return QStringLiteral("NO SE PUEDE SABER SI LA OPERACION QUE QUEDO PENDIENTE%1 FUE GUARDADA: LA DEJO PENDIENTE UNA "
                          "VERSION ANTERIOR DEL SISTEMA, QUE NO ANOTO CUANDO, Y SU MARCA PUEDE YA NO GUARDARSE. VERIFIQUELA "
                          "ANTES DE CARGARLA DE NUEVO")
        .arg(named(name));
}

QString pendingUnreadableMessage()
{
    return QStringLiteral("EL ARCHIVO DE LAS OPERACIONES PENDIENTES DE ESTA ESTACION (%1) NO SE PUEDE LEER: SI UNA "
                          "OPERACION QUEDO PENDIENTE, NO SE PUEDE SABER SI FUE GUARDADA. NO SE GUARDO NADA: PIDA AL "
                          "ADMINISTRADOR QUE REVISE EL ARCHIVO (SU DUEÑO Y SUS PERMISOS) Y VERIFIQUE LAS OPERACIONES "
                          "ANTES DE CARGARLAS DE NUEVO")
        .arg(QDir::toNativeSeparators(pendingstore::file()));
}

QString pendingDamagedQuestion(const QString& aside)
{
    return QStringLiteral("EL ARCHIVO DE LAS OPERACIONES PENDIENTES DE ESTA ESTACION ESTABA DAÑADO Y SE GUARDO APARTE (%1): "
                          "SI UNA OPERACION QUEDO PENDIENTE, NO SE PUEDE SABER SI FUE GUARDADA: VERIFIQUELA ANTES DE "
                          "CARGARLA DE NUEVO. DESEA CONTINUAR?")
        .arg(QDir::toNativeSeparators(aside));
}

QString pendingUnknownMessage(const QString& name)
{
    return QStringLiteral("TODAVIA NO SE PUEDE SABER SI LA OPERACION QUE QUEDO PENDIENTE%1 FUE GUARDADA. NO SE GUARDO "
                          "NADA DE NUEVO")
        .arg(named(name));
}

bool pending(QSqlDatabase conn)
{
    forgetMovedOn();
    const pendingstore::Contents c = pendingstore::of(databaseOf(conn), addressOf(conn));
    return std::any_of(c.writes.cbegin(), c.writes.cend(), [](const PendingWrite& p) {
        return personsOwn(p) && !p.notStored && (!p.stored || p.run == pendingstore::thisRun());
    });
}

QVariantMap pendingTask(QSqlDatabase conn, const QString& kind)
{
    if (!conn.isValid()) return {};
    const pendingstore::Contents c = pendingstore::of(databaseOf(conn), addressOf(conn));
    for (const PendingWrite& p : c.writes)
        if (personsOwn(p) && !p.stored && !p.task.isEmpty() && kindOf(p.key) == kind) return p.task;
    return {};
}

QString pendingFile()
{
    return pendingstore::file();
}

void settlePending(QSqlDatabase conn, const Document& own)
{
    if (!conn.isValid() || inTransaction(conn) || pendingstore::of(databaseOf(conn), addressOf(conn)).writes.isEmpty()) return;
    settle(conn, nullptr, nullptr, false, &own);
}

void setStoredLater(std::function<void(QSqlDatabase&, const Kept&)> after)
{
    storedLater() = std::move(after);
}
}  // namespace rt::db
