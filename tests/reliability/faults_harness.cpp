#include "faults_harness.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "session/Comandos_Consultas.h"
#include "runtime/MsgBox.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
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

// Runs the action once with every box answered Yes; the boxes it showed.
QList<rt::MsgBoxCall> act(const Operation& op)
{
    Boxes::reset();
    Boxes::answerAll(rt::vbYes);
    op.act();
    const auto seen = Boxes::seen();
    Boxes::reset();
    return seen;
}

// Transactions of the program's connections still open on the server.
int openTransactions()
{
    QSqlQuery q = query(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX t "
                                       "JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id "
                                       "WHERE p.USER = 'marvo'"));
    return q.next() ? q.value(0).toInt() : -1;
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

Snapshot::Snapshot()
{
    query(QStringLiteral("DROP DATABASE IF EXISTS faultsnap"));
    query(QStringLiteral("CREATE DATABASE faultsnap"));
    for (const QString& t : tables()) {
        query(QStringLiteral("CREATE TABLE faultsnap.`%1` LIKE marvo.`%1`").arg(t));
        query(QStringLiteral("INSERT INTO faultsnap.`%1` SELECT * FROM marvo.`%1`").arg(t));
    }
    sums_ = checksums();
}

void Snapshot::restore()
{
    const QStringList diff = changed(sums_, checksums());
    if (diff.isEmpty()) return;
    query(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    for (const QString& t : diff) {
        // DELETE rather than TRUNCATE: the tables are small, and TRUNCATE makes the table anew.
        query(QStringLiteral("DELETE FROM marvo.`%1`").arg(t));
        query(QStringLiteral("INSERT INTO marvo.`%1` SELECT * FROM faultsnap.`%1`").arg(t));
    }
    query(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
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
    };

    // The operation as it runs without failures: its statements and its boxes.
    fresh();
    auto before = checksums();
    fp::arm(fp::Mode::Count);
    const auto okBoxes = act(op);
    fp::disarm();
    r.statements = fp::counted();
    const QStringList statements = fp::statements();
    bool ok = true;
    const auto check = [&ok](bool holds) {
        ok = ok && holds;
        return holds;
    };
    EXPECT_TRUE(check(failureBoxes(okBoxes) == 0)) << name << " fails without a failure: " << describe(okBoxes).toStdString();
    EXPECT_TRUE(check(!changed(before, checksums()).isEmpty())) << name << " stored nothing";
    if (op.stored) {
        EXPECT_TRUE(check(op.stored())) << name << " stored not what it should";
    }
    EXPECT_TRUE(check(r.statements >= 2)) << name << " wrote outside a transaction (" << r.statements << " statements)";
    if (!ok) return r;
    {
        // What the same press stores once a save was answered.
        const auto stored = checksums();
        act(op);
        r.pressedAgainStores = !changed(stored, checksums()).isEmpty();
    }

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
            const QStringList diff = changed(before, checksums());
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
    for (int k = 1; k <= r.statements; ++k) {
        if (!statements.value(k - 1).startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) continue;
        const std::string where = name + ", answer of COMMIT (statement " + std::to_string(k) + ") lost";
        fresh();
        before = checksums();
        fp::arm(fp::Mode::LoseAnswer, k);
        const auto boxes = act(op);
        fp::disarm();
        ++r.answersLost;
        EXPECT_TRUE(fp::fired()) << where << ": the operation took another path (" << fp::counted() << " statements)";
        const auto after = checksums();
        EXPECT_FALSE(changed(before, after).isEmpty()) << where << ": nothing stored";
        if (op.stored) {
            EXPECT_TRUE(op.stored()) << where << ": stored not what it should";
        }
        EXPECT_EQ(openTransactions(), 0) << where << ": a transaction was left open";
        // Told once that it was stored; every other box as after an answered save.
        EXPECT_EQ(failureBoxes(boxes), 0) << where << ": " << describe(boxes).toStdString();
        QStringList told, others;
        for (const auto& b : boxes) (b.text == rt::db::storedMessage() ? told : others) << b.text;
        EXPECT_EQ(told.size(), 1) << where << ": " << describe(boxes).toStdString();
        QStringList answered;
        for (const auto& b : okBoxes) answered << b.text;
        EXPECT_EQ(others, answered) << where << ": " << describe(boxes).toStdString();
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S())) << where;
        // The same press again: what it stores after an answered save, never the document twice.
        act(op);
        EXPECT_EQ(!changed(after, checksums()).isEmpty(), r.pressedAgainStores)
            << where << ", then again: " << (r.pressedAgainStores ? "stored nothing" : "stored it a second time");
        if (::testing::Test::HasFatalFailure()) return r;
    }
    fp::setDropper({});
    testsupport::resetProgram();
    snap.restore();
    return r;
}

void record(const Result& r)
{
    results().append(r);
}

void printTable()
{
    if (results().isEmpty()) return;
    std::printf("\n%-44s %10s %14s %11s %11s %12s %14s\n", "operation", "statements", "points tried", "reopened",
                "half-writes", "answer lost", "pressed again");
    int tried = 0, half = 0, lost = 0;
    for (const Result& r : results()) {
        std::printf("%-44s %10d %14d %11d %11d %12s %14s\n", r.name.toUtf8().constData(), r.statements, r.tried,
                    r.reopened, r.halfWrites, r.answersLost ? qPrintable(QStringLiteral("stored x%1").arg(r.answersLost)) : "-",
                    r.pressedAgainStores ? "new document" : "nothing");
        tried += r.tried;
        half += r.halfWrites;
        lost += r.answersLost;
    }
    std::printf("%-44s %10s %14d %11s %11d %12d\n\n", "total", "", tried, "", half, lost);
    std::fflush(stdout);
}

}  // namespace faults
