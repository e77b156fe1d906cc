#include "Pending.h"

#include "TestServer.h"
#include "runtime/Db.h"
#include "runtime/Failpoint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

namespace testsupport {

QString leavePending(bool stored, const std::function<void()>& press)
{
    namespace fp = rt::db::failpoint;
    fp::setDropper([](QSqlDatabase& c) {
        exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
        QSqlQuery(c).exec("KILL CONNECTION CONNECTION_ID()");
    });
    fp::arm(stored ? fp::Mode::LoseAnswer : fp::Mode::Drop, 0);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
    Boxes::expect(QString(), rt::vbOK);
    press();
    fp::disarm();
    fp::setDropper({});
    EXPECT_TRUE(fp::fired()) << "the press wrote nothing";
    const QStringList told = Boxes::texts();
    return told.isEmpty() ? QString() : told.last();
}

void reachable()
{
    exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
}

PendingScope::PendingScope()
{
    QFile::remove(rt::db::pendingFile());
}

PendingScope::~PendingScope()
{
    reachable();
    QFile::remove(rt::db::pendingFile());
}

}  // namespace testsupport
