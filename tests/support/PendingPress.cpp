/*
 * Leaves a write pending through a fixture object, whose lifetime bounds the effects. leave() arms
 * the failure, runs the press and checks the message and the pending state. The account stays
 * locked after it, so a test calls reachAgain() before a press that needs the server. The pending
 * file is removed at both ends.
 */
#include "support/PendingPress.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

namespace testsupport {

namespace fp = rt::db::failpoint;

PendingPress::PendingPress()
{
    QFile::remove(rt::db::pendingFile());
}

// Also covers a test that stops early: the failpoint is disarmed and the account unlocked even
// when reachAgain() was not called.
PendingPress::~PendingPress()
{
    fp::disarm();
    fp::setDropper({});
    reachAgain();
    QFile::remove(rt::db::pendingFile());
}

void PendingPress::leave(bool stored, const QString& name, const std::function<void()>& press)
{
    fp::setDropper([](QSqlDatabase& c) {
        exec(QStringLiteral("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK"));
        QSqlQuery(c).exec(QStringLiteral("KILL CONNECTION CONNECTION_ID()"));
    });
    // LoseAnswer stands for a COMMIT that reached the server, Drop for a connection lost before
    // it.
    fp::arm(stored ? fp::Mode::LoseAnswer : fp::Mode::Drop, 0);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
    Boxes::expect({}, rt::vbOK);  // the pending message, checked below with the connection's words after it
    press();
    fp::disarm();
    fp::setDropper({});
    EXPECT_TRUE(fp::fired()) << "the press wrote nothing";
    // The pending message has to be the last box told, so a press that shows another box after it
    // fails here.
    const QStringList told = Boxes::texts();
    EXPECT_TRUE(!told.isEmpty() && told.last().startsWith(rt::db::pendingMessage(name)))
        << "not left pending as " << name.toStdString() << ": " << told.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(rt::db::pending(Comandos_Consultas::BD_S()));
}

void PendingPress::reachAgain()
{
    exec(QStringLiteral("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK"));
}

}  // namespace testsupport
