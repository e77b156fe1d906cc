#include "support/PendingWrite.h"

#include "support/TestServer.h"

#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "session/Comandos_Consultas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

namespace testsupport {

void leavePending(bool stored, const QString& name, const std::function<void()>& press, int statement)
{
    namespace fp = rt::db::failpoint;
    fp::setDropper([](QSqlDatabase& c) {
        exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
        QSqlQuery(c).exec(QStringLiteral("KILL CONNECTION CONNECTION_ID()"));
    });
    fp::arm(stored ? fp::Mode::LoseAnswer : fp::Mode::Drop, statement);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
    Boxes::expect(QString());  // the failure: left pending, by its name
    press();
    fp::disarm();
    fp::setDropper({});
    exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
    EXPECT_TRUE(fp::fired()) << "no COMMIT was sent";
    const QStringList told = Boxes::texts();
    EXPECT_TRUE(!told.isEmpty() && told.last().startsWith(rt::db::pendingMessage(name)))
        << "not told pending by its name (" << name.toStdString() << "): " << told.join(" / ").toStdString();
    EXPECT_TRUE(rt::db::pending(Comandos_Consultas::BD_S()));
}

void forgetPending()
{
    rt::db::failpoint::disarm();
    rt::db::failpoint::setDropper({});
    exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
    QFile::remove(rt::db::pendingFile());
}

}  // namespace testsupport
