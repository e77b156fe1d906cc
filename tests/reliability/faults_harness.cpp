#include "faults_harness.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "runtime/MsgBox.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"
#include "runtime/Controls.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <cstdlib>

using testsupport::Boxes;

namespace faults {

namespace {

QSqlQuery query(const QString& sql)
{
    QSqlQuery q(testsupport::db());
    if (!q.exec(sql)) throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    return q;
}

QStringList tables()
{
    QStringList out;
    QSqlQuery q = query(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' "
                                       "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"));
    while (q.next()) out << q.value(0).toString();
    return out;
}

QList<Result>& results()
{
    static QList<Result> r;
    return r;
}

bool isFailureBox(const rt::MsgBoxCall& b)
{
    return (b.buttons & 0x70) == rt::vbCritical;
}

QString describe(const QList<rt::MsgBoxCall>& boxes)
{
    QStringList out;
    for (const auto& b : boxes) out << QStringLiteral("[%1|%2|%3]").arg(b.text, b.title).arg(b.buttons);
    return out.join(QLatin1Char(' '));
}

int failureBoxes(const QList<rt::MsgBoxCall>& boxes)
{
    int n = 0;
    for (const auto& b : boxes) n += isFailureBox(b) ? 1 : 0;
    return n;
}

// The first button of a screen whose Click ran during the last act(): the press itself.
QPointer<rt::CommandButton>& pressedButton()
{
    static QPointer<rt::CommandButton> b;
    return b;
}

// The last button the user pressed during the last act(): the last Click that ran from the
// act itself, not from inside another button's Click (the press that ends the operation,
// where the act presses more than one).
QPointer<rt::CommandButton>& lastPress()
{
    static QPointer<rt::CommandButton> b;
    return b;
}

// Every button of the loaded screens tells pressedButton() and lastPress() when its Click runs.
void watchButtons()
{
    static int depth = 0;
    for (rt::Form* f : rt::Form::loadedForms())
        for (rt::CommandButton* b : f->findChildren<rt::CommandButton*>()) {
            if (b->property("faultsWatched").toBool() || !b->Click) continue;
            b->setProperty("faultsWatched", true);
            b->Click = [b, click = b->Click] {
                if (!pressedButton()) pressedButton() = b;
                if (depth == 0) lastPress() = b;
                ++depth;
                struct Out {
                    ~Out() { --depth; }
                } out;
                click();
            };
        }
}

// The event loop's next turn: the screens' short timers armed by a press run (a list
// reloaded, a view changed), as they do right after a click in the program.
void runShortTimers()
{
    for (rt::Form* f : rt::Form::loadedForms())
        for (QObject* o : f->findChildren<QObject*>())
            if (auto* t = dynamic_cast<rt::Timer*>(o); t && t->Interval() <= 100) t->fireIfArmed();
}

// Runs the action once with every box answered Yes; the boxes it showed. `queued`, when
// given, runs after the action's handler returned and before the short timers: the input
// the event loop delivers first.
QList<rt::MsgBoxCall> act(const Operation& op, const std::function<void()>& queued = {})
{
    Boxes::reset();
    Boxes::answerAll(rt::vbYes);
    watchButtons();
    pressedButton() = nullptr;
    lastPress() = nullptr;
    op.act();
    if (queued) queued();
    runShortTimers();
    const auto seen = Boxes::seen();
    Boxes::reset();
    return seen;
}

// Whether the user can press the action's button again: it is still there, shown on its
// screen and takes clicks. An action without a button (a timer, a list's click) can.
bool pressable(const QPointer<rt::CommandButton>& b, bool hadOne)
{
    if (!hadOne) return true;
    if (!b) return false;
    QWidget* w = b->window();
    return b->isVisibleTo(w) && b->isEnabled();
}

// Transactions of the program's connections still open on the server.
int openTransactions()
{
    QSqlQuery q = query(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX t "
                                       "JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id "
                                       "WHERE p.USER = 'marvo'"));
    return q.next() ? q.value(0).toInt() : -1;
}

// Sets each table's next AUTO_INCREMENT value back to one past its highest row (the server
// takes the lowest it may), so that every try of an operation numbers its rows alike and
// the screens show the same numbers.
void renumber(const QStringList& names)
{
    for (const QString& t : names) query(QStringLiteral("ALTER TABLE marvo.`%1` AUTO_INCREMENT = 1").arg(t));
}

// The next AUTO_INCREMENT value of each table that has one.
QMap<QString, qint64> counters()
{
    QMap<QString, qint64> out;
    QSqlQuery q = query(QStringLiteral("SELECT TABLE_NAME, AUTO_INCREMENT FROM information_schema.TABLES "
                                       "WHERE TABLE_SCHEMA = 'marvo' AND AUTO_INCREMENT IS NOT NULL"));
    while (q.next()) out.insert(q.value(0).toString(), q.value(1).toLongLong());
    return out;
}

// What the loaded screens show: each field's text, each button's caption and state, each
// grid's cells, each box's visibility and whether it takes input.
QStringList screenState()
{
    QStringList out;
    for (rt::Form* f : rt::Form::loadedForms()) {
        const QString form = QString::fromLatin1(f->metaObject()->className()) + QLatin1Char('/') + f->objectName();
        out << form + QStringLiteral(" visible=%1 caption=%2").arg(f->isVisible()).arg(f->windowTitle());
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
            QString v;
            if (auto* g = dynamic_cast<rt::FlexGrid*>(w)) {
                QStringList cells;
                for (int r = 0; r < g->Rows(); ++r) {
                    QStringList row;
                    for (int c = 0; c < g->Cols(); ++c) row << g->TextMatrix(r, c);
                    cells << row.join(QLatin1Char('|'));
                }
                v = cells.join(QStringLiteral(" / "));
            } else if (auto* e = dynamic_cast<QLineEdit*>(w)) {
                v = e->text();
            } else if (auto* t = dynamic_cast<QPlainTextEdit*>(w)) {
                v = t->toPlainText();
            } else if (auto* l = dynamic_cast<QLabel*>(w)) {
                v = l->text();
            } else if (auto* b = dynamic_cast<QAbstractButton*>(w)) {
                v = b->text() + (b->isCheckable() ? QStringLiteral(" checked=%1").arg(b->isChecked()) : QString());
            } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
                v = c->currentText() + QStringLiteral(" (%1 items)").arg(c->count());
            } else if (auto* lw = dynamic_cast<QListWidget*>(w)) {
                QStringList items;
                for (int i = 0; i < lw->count(); ++i) items << lw->item(i)->text();
                v = items.join(QLatin1Char('|'));
            } else if (auto* tab = dynamic_cast<QTabWidget*>(w)) {
                v = QString::number(tab->currentIndex());
            } else if (auto* gb = dynamic_cast<QGroupBox*>(w)) {
                v = gb->title();
            } else {
                continue;
            }
            // A clock time read when the screen filled differs between two tries.
            static const QRegularExpression clock(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\b"));
            v.replace(clock, QStringLiteral("hh:mm"));
            out << form + QLatin1Char('.') + w->objectName() +
                       QStringLiteral(" [%1%2] ").arg(w->isVisibleTo(f) ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                                      w->isEnabled() ? QString() : QStringLiteral(", disabled")) +
                       v;
        }
    }
    return out;
}

}  // namespace

QStringList dataChanged(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList out = changed(before, after);
    out.removeAll(QStringLiteral("marcas_escritura"));
    return out;
}

namespace {

// The lines of `b` that `a` does not have, and those of `a` that `b` does not have.
QStringList screenDiff(const QStringList& a, const QStringList& b)
{
    QStringList out;
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = a.value(i), y = b.value(i);
        if (x != y) out << QStringLiteral("answered: %1\n      lost answer: %2").arg(x, y);
    }
    return out;
}

// Each table's rows, the write marks left out (each write draws its own token) and so are
// the columns of a time of day (two runs store two moments) and a password's hash (salted
// anew each time): its count of rows and the sum of their checksums, to compare what two
// runs of one operation stored.
QMap<QString, QString> contents()
{
    QMap<QString, QStringList> columns;
    QSqlQuery c = query(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                       "'marvo' AND DATA_TYPE NOT IN ('time', 'datetime', 'timestamp') "
                                       // a password's hash draws a salt of its own each time
                                       "AND NOT (LOWER(TABLE_NAME) = 'usuarios' AND COLUMN_NAME = 'Password') "
                                       "ORDER BY TABLE_NAME, ORDINAL_POSITION"));
    while (c.next()) columns[c.value(0).toString()] << QStringLiteral("QUOTE(`%1`)").arg(c.value(1).toString());
    QMap<QString, QString> out;
    for (const QString& t : tables()) {
        if (t == QLatin1String("marcas_escritura") || !columns.contains(t)) continue;
        QSqlQuery q = query(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CRC32(CONCAT_WS(',', %1))), 0) FROM marvo.`%2`")
                                .arg(columns[t].join(QStringLiteral(", ")), t));
        if (q.next()) out.insert(t, q.value(0).toString() + QLatin1Char('/') + q.value(1).toString());
    }
    return out;
}

// Where a second click of the button lands when the event loop delivers it: on the button
// only when its screen is still loaded (a button gone went with its screen) and shows it,
// enabled.
QString offered(const QPointer<rt::CommandButton>& b)
{
    if (!b || !rt::Form::loadedForms().contains(dynamic_cast<rt::Form*>(b->window()))) return QStringLiteral("screen left");
    if (!b->isVisibleTo(b->window())) return QStringLiteral("button hidden");
    if (!b->isEnabled()) return QStringLiteral("button disabled");
    return QStringLiteral("REACHED THE BUTTON");
}

bool blamesOthers(const QString& text)
{
    return text.contains(QLatin1String("OTRA ESTACION")) || text.contains(QLatin1String("OTRO USUARIO"));
}

// The press, and a second click of the button the act pressed last, which waited in the
// queue while the write ran (the user clicked again as nothing seemed to happen): the real
// event loop delivers it after the handler returned and before any timer the handler
// armed. It reaches the button only where the screen still offers it; every question is
// answered Yes; then the timers run. What is stored must be what one press stores, and no
// box may blame another station or user for this station's own work.
void queuedSecondClick(const Operation& op, const std::function<void()>& fresh, Result& r)
{
    const std::string name = op.name.toStdString() + ", a second click queued during the write";
    fresh();
    QStringList single;
    for (const auto& b : act(op)) single << b.text;
    const auto once = contents();
    fresh();
    const auto boxes = act(op, [&] {
        const QPointer<rt::CommandButton> button = lastPress();
        r.queuedClick = offered(button);
        if (r.queuedClick == QLatin1String("REACHED THE BUTTON")) button->click();
    });
    const QStringList twice = changed(once, contents());
    EXPECT_TRUE(twice.isEmpty()) << name << ": stored more than one press, tables " << twice.join(", ").toStdString() << ": "
                                 << describe(boxes).toStdString();
    r.queuedStored = twice.isEmpty() ? QStringLiteral("once") : QStringLiteral("TWICE: ") + twice.join(QLatin1Char(','));
    QStringList told;
    for (const auto& b : boxes) told << b.text;
    bool blames = false;
    for (const QString& t : told) blames = blames || blamesOthers(t);
    EXPECT_FALSE(blames) << name << ": " << describe(boxes).toStdString();
    // What the second click added to the boxes of one press.
    QStringList added = told;
    for (const QString& t : single) added.removeOne(t);
    r.queuedTold = blames ? QStringLiteral("BLAMES ANOTHER STATION: ") + added.join(QStringLiteral(" / "))
                   : added.isEmpty() ? QStringLiteral("as one press")
                                     : added.join(QStringLiteral(" / "));
}

}  // namespace

QMap<QString, QString> checksums()
{
    QMap<QString, QString> out;
    const QStringList names = tables();
    QStringList quoted;
    for (const QString& t : names) quoted << QStringLiteral("`%1`").arg(t);
    QSqlQuery q = query(QStringLiteral("CHECKSUM TABLE ") + quoted.join(QStringLiteral(", ")));
    while (q.next()) out.insert(q.value(0).toString().section(QLatin1Char('.'), 1), q.value(1).toString());
    return out;
}

QStringList changed(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value()) out << it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key())) out << it.key();
    return out;
}

// The database's identity (the row the program's first write draws when it finds none) is
// there, the same for every try: a fixture that empties `numeradores` would otherwise have
// each try draw another one.
namespace {
void keepIdentity()
{
    query(QStringLiteral("INSERT IGNORE INTO numeradores (nombre, ultimo) VALUES ('base_de_datos', -1)"));
}
}  // namespace

Snapshot::Snapshot()
{
    keepIdentity();
    query(QStringLiteral("DROP DATABASE IF EXISTS faultsnap"));
    query(QStringLiteral("CREATE DATABASE faultsnap"));
    for (const QString& t : tables()) {
        query(QStringLiteral("CREATE TABLE faultsnap.`%1` LIKE marvo.`%1`").arg(t));
        query(QStringLiteral("INSERT INTO faultsnap.`%1` SELECT * FROM marvo.`%1`").arg(t));
    }
    sums_ = checksums();
    renumber(counters().keys());
    counters_ = counters();
}

void Snapshot::restore()
{
    const QStringList diff = changed(sums_, checksums());
    // A try that was rolled back used numbers too: every counter that moved is set back.
    QStringList numbered;
    const auto now = counters();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (counters_.value(it.key()) != it.value() || diff.contains(it.key())) numbered << it.key();
    if (diff.isEmpty()) {
        renumber(numbered);
        return;
    }
    query(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    for (const QString& t : diff) {
        // DELETE rather than TRUNCATE: the tables are small, and TRUNCATE makes the table anew.
        query(QStringLiteral("DELETE FROM marvo.`%1`").arg(t));
        query(QStringLiteral("INSERT INTO marvo.`%1` SELECT * FROM faultsnap.`%1`").arg(t));
    }
    query(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
    renumber(numbered);
}

void dropProgramConnections()
{
    QList<qint64> ids;
    {
        QSqlQuery q = query(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'marvo'"));
        while (q.next()) ids << q.value(0).toLongLong();
    }
    for (qint64 id : ids) {
        QSqlQuery k(testsupport::db());
        k.exec(QStringLiteral("KILL CONNECTION %1").arg(id));  // one may have ended meanwhile
    }
    // The server ends a killed connection shortly after KILL returns: wait until it has.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        QSqlQuery q = query(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'marvo'"));
        if (q.next() && q.value(0).toInt() == 0) return;
        QThread::msleep(2);
    }
    ADD_FAILURE() << "the program's connections did not end";
}

namespace {

// The server out of reach for the program's account (a network down), or back.
void reachable(bool yes)
{
    query(yes ? QStringLiteral("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK")
              : QStringLiteral("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK"));
}

// "LA OPERACION QUE QUEDO PENDIENTE (<name>) FUE GUARDADA" (or NO FUE): the name given.
bool namesPending(const QString& text, bool stored, QString* name = nullptr)
{
    static const QRegularExpression told(QStringLiteral("^LA OPERACION QUE QUEDO PENDIENTE \\((.+)\\) (NO )?FUE GUARDADA$"));
    const auto m = told.match(text);
    if (!m.hasMatch() || m.captured(2).isEmpty() != stored) return false;
    if (name) *name = m.captured(1);
    return true;
}

enum class Next { SamePress, OtherDocument, Restarted };

// One write left pending at COMMIT k, then what comes next; "ok" or the faults seen.
QString leftPending(const Operation& op, const std::function<void()>& fresh, int k, bool stored, Next next,
                    const QStringList& okScreen, const QList<rt::MsgBoxCall>& okBoxes, const QStringList& againTables,
                    bool oneCommit, const std::string& where)
{
    namespace fp = rt::db::failpoint;
    QStringList faults;
    const auto fault = [&](bool holds, const QString& what) {
        if (!holds) {
            faults << what;
            ADD_FAILURE() << where << ": " << what.toStdString();
        }
        return holds;
    };
    fresh();
    QFile::remove(rt::db::pendingFile());
    const auto before = checksums();
    fp::setDropper([](QSqlDatabase&) {
        reachable(false);
        dropProgramConnections();
    });
    fp::arm(stored ? fp::Mode::LoseAnswer : fp::Mode::Drop, k);
    const auto boxes = act(op);  // the question "... TODAVIA NO SE PUEDE SABER ..." answered as CANCELAR
    fp::disarm();
    fp::setDropper([](QSqlDatabase&) { dropProgramConnections(); });
    reachable(true);
    QString name;
    fault(fp::fired(), QStringLiteral("took another path"));
    fault(!boxes.isEmpty() && boxes.last().text.startsWith(QLatin1String("LA OPERACION (")) &&
              boxes.last().text.contains(QLatin1String(") QUEDO PENDIENTE")),
          QStringLiteral("not left pending by name: ") + describe(boxes));
    fault(rt::db::pending(Comandos_Consultas::BD_S()), QStringLiteral("nothing pending"));
    const auto left = checksums();
    const bool storedNow = !dataChanged(before, left).isEmpty() && (!op.stored || op.stored());
    if (stored) fault(storedNow, QStringLiteral("the stored COMMIT is not there"));
    if (!faults.isEmpty()) return faults.join(QStringLiteral("; "));
    // Keys the rolled-back write drew are given again, as after an answered save.
    if (!stored) renumber(counters().keys());

    QList<rt::MsgBoxCall> told;
    QStringList screen;
    switch (next) {
    case Next::SamePress:
        told = act(op);
        screen = screenState();
        break;
    case Next::OtherDocument: {
        // Another document's write on the same connection (another window's press).
        Boxes::reset();
        Boxes::answerAll(rt::vbOK);
        rt::db::transact(Comandos_Consultas::BD_S(),
                         rt::db::Document{rt::db::documentKey(QStringLiteral("OTRO"), {}), QStringLiteral("OTRO")},
                         [] {
                             rt::db::exec(Comandos_Consultas::BD_S(),
                                          QStringLiteral("DELETE FROM marcas_escritura WHERE marca = 'ninguna'"));
                         });
        told = Boxes::seen();
        Boxes::reset();
        break;
    }
    case Next::Restarted: {
        // The program closed and opened again: the same person's login finds out what was left.
        const session::Session person = session::Session::current();
        testsupport::resetProgram();
        session::Session::begin(person);
        Boxes::answerAll(rt::vbOK);
        Comandos_Consultas::Abrir_BD_S();
        rt::db::settlePending(Comandos_Consultas::BD_S());
        told = Boxes::seen();
        Boxes::reset();
        break;
    }
    }
    QStringList namedIt, others;
    const auto sortBoxes = [&](const QList<rt::MsgBoxCall>& l) {
        namedIt.clear();
        others.clear();
        for (const auto& b : l) (namesPending(b.text, stored) ? namedIt : others) << b.text;
    };
    sortBoxes(told);
    fault(namedIt.size() == 1, QStringLiteral("told %1 times by name: %2").arg(namedIt.size()).arg(describe(told)));
    fault(failureBoxes(told) == 0, QStringLiteral("a failure: ") + describe(told));
    // Found stored by another document's press, it waits for its own frame's press.
    fault(rt::db::pending(Comandos_Consultas::BD_S()) == (stored && next == Next::OtherDocument),
          QStringLiteral("still pending"));
    const auto after = checksums();
    const QStringList wrote = dataChanged(left, after);
    // The press of the pending document, as after an answered save: stored once, the same
    // boxes, the same screen; `named`: it names the pending write (as found now, or again).
    const auto asAnswered = [&](const QStringList& wrote, bool named) {
        fault(namedIt.size() == (named ? 1 : 0),
              QStringLiteral("told %1 times by name: %2").arg(namedIt.size()).arg(describe(told)));
        QStringList answered;
        for (const auto& b : okBoxes) answered << b.text;
        fault(others == answered, QStringLiteral("other boxes than an answered save's: ") + describe(told));
        // An operation of several writes writes again what its other writes write when it
        // is pressed again after an answered save.
        const bool onlyTheOthers = !oneCommit && std::all_of(wrote.cbegin(), wrote.cend(), [&](const QString& t) {
            return againTables.contains(t);
        });
        if (stored) fault(wrote.isEmpty() || onlyTheOthers, QStringLiteral("stored again: ") + wrote.join(QLatin1Char(',')));
        else fault(!wrote.isEmpty() && (!op.stored || op.stored()), QStringLiteral("not stored by the press"));
        const QStringList differs = screenDiff(okScreen, screen);
        fault(differs.isEmpty(), QStringLiteral("%1 fields differ from an answered save's:\n    ").arg(differs.size()) +
                                     differs.join(QStringLiteral("\n    ")));
    };
    switch (next) {
    case Next::SamePress:
        asAnswered(wrote, true);
        break;
    case Next::OtherDocument:
    case Next::Restarted:
        // The pending document is stored once or not at all; nothing else of it is written.
        fault(wrote.isEmpty(), QStringLiteral("wrote: ") + wrote.join(QLatin1Char(',')));
        fault(stored == !dataChanged(before, after).isEmpty(), QStringLiteral("the pending document is %1")
                                                                   .arg(stored ? QStringLiteral("gone") : QStringLiteral("stored")));
        fault(others.isEmpty(), QStringLiteral("other boxes: ") + describe(told));
        break;
    }
    if (next == Next::OtherDocument) {
        // Then the frame, which still holds the pending document, is pressed: a stored one
        // is named again and stored nothing; one not stored is stored once, as by any press.
        told = act(op);
        screen = screenState();
        sortBoxes(told);
        asAnswered(dataChanged(after, checksums()), stored);
        fault(!rt::db::pending(Comandos_Consultas::BD_S()), QStringLiteral("still pending after its own press"));
    }
    return faults.isEmpty() ? QStringLiteral("ok") : faults.join(QStringLiteral("; "));
}

}  // namespace

Result run(const Operation& op)
{
    namespace fp = rt::db::failpoint;
    Result r;
    r.name = op.name;
    const std::string name = op.name.toStdString();
    Snapshot snap;
    const auto fresh = [&] {
        testsupport::resetProgram();
        snap.restore();
        op.prepare();
        keepIdentity();
    };

    // The operation as it runs without failures: its statements and its boxes.
    fresh();
    auto before = checksums();
    fp::arm(fp::Mode::Count);
    const auto okBoxes = act(op);
    fp::disarm();
    const QStringList okScreen = screenState();
    r.statements = fp::counted();
    const QStringList statements = fp::statements();
    bool ok = true;
    const auto check = [&ok](bool holds) {
        ok = ok && holds;
        return holds;
    };
    EXPECT_TRUE(check(failureBoxes(okBoxes) == 0)) << name << " fails without a failure: " << describe(okBoxes).toStdString();
    EXPECT_TRUE(check(!dataChanged(before, checksums()).isEmpty())) << name << " stored nothing";
    if (op.stored) {
        EXPECT_TRUE(check(op.stored())) << name << " stored not what it should";
    }
    EXPECT_TRUE(check(r.statements >= 2)) << name << " wrote outside a transaction (" << r.statements << " statements)";
    if (!ok) return r;
    QList<rt::MsgBoxCall> againAnswered;
    // The button the action pressed, and whether the screen still offers it after the save.
    const QPointer<rt::CommandButton> button = pressedButton();
    const bool hadButton = !button.isNull();
    r.pressableAgain = pressable(button, hadButton);
    if (r.pressableAgain) {
        // What the same press stores once a save was answered, and what it says.
        const auto stored = checksums();
        againAnswered = act(op);
        r.pressedAgainTables = dataChanged(stored, checksums());
        r.pressedAgainStores = !r.pressedAgainTables.isEmpty();
    }

    queuedSecondClick(op, fresh, r);

    fp::setDropper([](QSqlDatabase&) { dropProgramConnections(); });
    for (fp::Mode mode : {fp::Mode::ServerError, fp::Mode::Drop}) {
        const char* how = mode == fp::Mode::ServerError ? "server error at" : "connection dropped before";
        for (int k = 1; k <= r.statements; ++k) {
            const std::string where =
                name + ", " + how + " statement " + std::to_string(k) + ": " + statements.value(k - 1).left(160).toStdString();
            fresh();
            before = checksums();
            fp::arm(mode, k);
            const auto boxes = act(op);
            fp::disarm();
            ++r.tried;
            EXPECT_TRUE(fp::fired()) << where << ": the operation took another path (" << fp::counted() << " statements)";
            // The marks of the writes the operation stored before the failing transaction (a
            // single-row write of its own, committed) are no part of the failing one.
            const QStringList diff = dataChanged(before, checksums());
            const bool beganAnew = mode == fp::Mode::Drop &&
                                   statements.value(k - 1).startsWith(QLatin1String("START TRANSACTION"), Qt::CaseInsensitive);
            if (beganAnew && failureBoxes(boxes) == 0) {
                // Nothing was sent yet: the connection is opened again and the operation done.
                ++r.reopened;
                EXPECT_FALSE(diff.isEmpty()) << where << ": no message and nothing stored";
                if (op.stored) {
                    EXPECT_TRUE(op.stored()) << where;
                }
                continue;
            }
            // No transaction of the program stays open (the next one would commit it).
            const int open = openTransactions();
            if (open != 0) {
                ++r.halfWrites;
                ADD_FAILURE() << where << ": a transaction was left open (its work would be committed later)";
            }
            if (!diff.isEmpty() && open == 0) {
                ++r.halfWrites;
                ADD_FAILURE() << where << ": half-written, tables changed: " << diff.join(", ").toStdString();
            }
            // Exactly one failure box, the last one shown; before it only what the run without a
            // failure showed before its end (the questions).
            EXPECT_EQ(failureBoxes(boxes), 1) << where << ": " << describe(boxes).toStdString();
            if (!boxes.isEmpty()) {
                const auto& last = boxes.last();
                EXPECT_TRUE(isFailureBox(last)) << where << ": the last box is not the failure: " << describe(boxes).toStdString();
                EXPECT_EQ(last.title.toStdString(), " MARVO ") << where;
                for (int i = 0; i + 1 < boxes.size(); ++i)
                    EXPECT_TRUE(i < okBoxes.size() && okBoxes[i].text == boxes[i].text)
                        << where << ": box " << i << " differs from the run without failure: " << describe(boxes).toStdString();
            }
            // The same screen, the same action: now it is done.
            const auto again = act(op);
            EXPECT_EQ(failureBoxes(again), 0) << where << ", then again: " << describe(again).toStdString();
            EXPECT_FALSE(changed(before, checksums()).isEmpty()) << where << ", then again: nothing stored";
            if (op.stored) {
                EXPECT_TRUE(op.stored()) << where << ", then again: stored not what it should";
            }
            if (::testing::Test::HasFatalFailure()) return r;
        }
    }

    // Each COMMIT reaches the server and its answer is lost on the way back.
    QStringList lostStored, lostScreen, lostAgain;
    for (int k = 1; k <= r.statements; ++k) {
        if (!statements.value(k - 1).startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) continue;
        const std::string where = name + ", answer of COMMIT (statement " + std::to_string(k) + ") lost";
        fresh();
        before = checksums();
        fp::arm(fp::Mode::LoseAnswer, k);
        const auto boxes = act(op);
        fp::disarm();
        const QStringList screen = screenState();
        ++r.answersLost;
        EXPECT_TRUE(fp::fired()) << where << ": the operation took another path (" << fp::counted() << " statements)";
        const auto after = checksums();
        const bool stored = !dataChanged(before, after).isEmpty();
        const bool storedRight = !op.stored || op.stored();
        EXPECT_TRUE(stored) << where << ": nothing stored";
        EXPECT_TRUE(storedRight) << where << ": stored not what it should";
        lostStored << (!stored ? QStringLiteral("NOTHING") : storedRight ? QStringLiteral("once") : QStringLiteral("WRONG"));
        EXPECT_EQ(openTransactions(), 0) << where << ": a transaction was left open";
        // Told once that it was stored; every other box as after an answered save; every field,
        // list and button as after an answered save.
        EXPECT_EQ(failureBoxes(boxes), 0) << where << ": " << describe(boxes).toStdString();
        QStringList told, others;
        for (const auto& b : boxes) (b.text == rt::db::storedMessage() ? told : others) << b.text;
        EXPECT_EQ(told.size(), 1) << where << ": " << describe(boxes).toStdString();
        QStringList answered;
        for (const auto& b : okBoxes) answered << b.text;
        EXPECT_EQ(others, answered) << where << ": " << describe(boxes).toStdString();
        const QStringList differs = screenDiff(okScreen, screen);
        EXPECT_TRUE(differs.isEmpty()) << where << ": the screen is not as after an answered save:\n    "
                                       << differs.join(QStringLiteral("\n    ")).toStdString();
        QStringList shows;
        shows << (differs.isEmpty() ? QStringLiteral("as answered") : QStringLiteral("%1 FIELDS DIFFER").arg(differs.size()));
        if (failureBoxes(boxes) > 0) shows << QStringLiteral("A FAILURE");
        shows << (told.size() == 1 ? QStringLiteral("\"stored\" once") : QStringLiteral("\"stored\" x%1").arg(told.size()));
        if (others != answered) shows << QStringLiteral("OTHER MESSAGES");
        lostScreen << shows.join(QStringLiteral(", "));
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S())) << where;
        // The screen offers the same press again exactly when it does after an answered save
        // (a button hidden or disabled cannot be pressed).
        const bool offered = pressable(pressedButton(), hadButton);
        EXPECT_EQ(offered, r.pressableAgain) << where << ": the button is " << (offered ? "offered" : "gone")
                                             << ", unlike after an answered save";
        if (!offered) {
            lostAgain << (r.pressableAgain ? QStringLiteral("BUTTON GONE, UNLIKE ANSWERED") : QStringLiteral("(button gone)"));
            if (::testing::Test::HasFatalFailure()) return r;
            continue;
        }
        // The same press again: what it stores and says after an answered save, never the
        // document twice, never a message that blames another station for this one's write.
        const auto againBoxes = act(op);
        EXPECT_EQ(describe(againBoxes).toStdString(), describe(againAnswered).toStdString())
            << where << ", then again: not what the same press says after an answered save";
        bool blames = false;
        for (const auto& b : againBoxes) blames = blames || b.text.contains(QLatin1String("OTRA ESTACION"));
        EXPECT_FALSE(blames) << where << ", then again: " << describe(againBoxes).toStdString();
        const bool again = !dataChanged(after, checksums()).isEmpty();
        EXPECT_EQ(again, r.pressedAgainStores)
            << where << ", then again: " << (r.pressedAgainStores ? "stored nothing" : "stored it a second time") << " "
            << describe(againBoxes).toStdString();
        if (blames) lostAgain << QStringLiteral("BLAMES ANOTHER STATION");
        else if (describe(againBoxes) != describe(againAnswered)) lostAgain << QStringLiteral("SAYS OTHERWISE");
        lostAgain << (again == r.pressedAgainStores ? (again ? QStringLiteral("as answered: ") + r.pressedAgainTables.join(QLatin1Char(','))
                                                             : QStringLiteral("nothing"))
                                                    : (again ? QStringLiteral("IT AGAIN") : QStringLiteral("NOTHING, UNLIKE ANSWERED")));
        if (::testing::Test::HasFatalFailure()) return r;
    }
    // Each COMMIT's answer lost while the server cannot be reached: the write is left
    // pending, and found out by the next write, or by the next start of the program.
    for (int k = 1; k <= r.statements; ++k) {
        if (!statements.value(k - 1).startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) continue;
        for (const bool stored : {true, false})
            for (const Next next : {Next::SamePress, Next::OtherDocument, Next::Restarted}) {
                const char* how[] = {"the same press", "another document's press and then its own",
                                     "the program opened again"};
                const std::string where = name + ", COMMIT (statement " + std::to_string(k) + ") left pending, " +
                                          (stored ? "stored" : "not stored") + ", then " + how[int(next)];
                const QString got = leftPending(op, fresh, k, stored, next, okScreen, okBoxes, r.pressedAgainTables,
                                                statements.filter(QRegularExpression(QStringLiteral("^COMMIT"))).size() == 1,
                                                where);
                QString& cell = (stored ? r.pendingStored : r.pendingNotStored)[int(next)];
                if (cell.isEmpty() || cell == QLatin1String("ok")) cell = got;
                if (::testing::Test::HasFatalFailure()) return r;
            }
    }
    QFile::remove(rt::db::pendingFile());

    // One line per operation: the first of its COMMITs that went wrong, else the first.
    const auto worst = [](const QStringList& l, const QStringList& fine) {
        for (const QString& x : l)
            if (!fine.contains(x)) return x;
        return l.isEmpty() ? QStringLiteral("-") : l.first();
    };
    r.lostStored = worst(lostStored, {QStringLiteral("once")});
    r.lostScreen = worst(lostScreen, {QStringLiteral("as answered, \"stored\" once")});
    r.lostAgain = worst(lostAgain, {QStringLiteral("nothing"), QStringLiteral("(button gone)"),
                                    QStringLiteral("as answered: ") + r.pressedAgainTables.join(QLatin1Char(','))});
    fp::setDropper({});
    testsupport::resetProgram();
    snap.restore();
    return r;
}

void record(const Result& r)
{
    results().append(r);
}

void printQueuedTable()
{
    if (results().isEmpty()) return;
    std::printf("\nA second click queued during the write, delivered before the screen's timers:\n");
    std::printf("%-52s %-20s %-24s %s\n", "operation", "second click", "stored", "messages it added");
    for (const Result& r : results())
        std::printf("%-52s %-20s %-24s %s\n", r.name.left(52).toUtf8().constData(), qPrintable(r.queuedClick),
                    qPrintable(r.queuedStored), qPrintable(r.queuedTold));
    std::printf("\n");
    std::fflush(stdout);
}

void printTable()
{
    if (results().isEmpty()) return;
    std::printf("\n%-52s %5s %6s %5s %5s | %-40s\n", "", "", "", "", "", "the answer of a COMMIT lost:");
    std::printf("%-52s %5s %6s %5s %5s | %-10s %-30s %s\n", "operation", "stmts", "points", "reop.", "half", "stored",
                "screen shows and tells", "same press then writes");
    int tried = 0, half = 0, lost = 0;
    for (const Result& r : results()) {
        std::printf("%-52s %5d %6d %5d %5d | %-10s %-30s %s\n", r.name.left(52).toUtf8().constData(), r.statements, r.tried,
                    r.reopened, r.halfWrites,
                    r.answersLost ? qPrintable(QStringLiteral("%1 (x%2)").arg(r.lostStored).arg(r.answersLost)) : "-",
                    r.answersLost ? qPrintable(r.lostScreen) : "-", r.answersLost ? qPrintable(r.lostAgain) : "-");
        tried += r.tried;
        half += r.halfWrites;
        lost += r.answersLost;
    }
    std::printf("%-52s %5s %6d %5s %5d | %d COMMIT answers lost\n\n", "total", "", tried, "", half, lost);

    // The writes left pending: each cell "ok" when the pending document was named once, stored
    // once or not at all as the server had it, and the press went on as after an answered save.
    std::printf("%-52s | %-32s | %-32s\n", "", "left pending, stored:", "left pending, not stored:");
    std::printf("%-52s | %-10s %-10s %-10s | %-10s %-10s %-10s\n", "operation", "same press", "other+own", "reopened",
                "same press", "other+own", "reopened");
    const auto cell = [](const QString& c) {
        return (c.isEmpty() ? QStringLiteral("-") : c == QLatin1String("ok") ? c : QStringLiteral("FAULT")).toUtf8();
    };
    for (const Result& r : results())
        std::printf("%-52s | %-10s %-10s %-10s | %-10s %-10s %-10s\n", r.name.left(52).toUtf8().constData(),
                    cell(r.pendingStored[0]).constData(), cell(r.pendingStored[1]).constData(),
                    cell(r.pendingStored[2]).constData(), cell(r.pendingNotStored[0]).constData(),
                    cell(r.pendingNotStored[1]).constData(), cell(r.pendingNotStored[2]).constData());
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace faults
