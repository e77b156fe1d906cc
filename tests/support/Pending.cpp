/*
 * Makes a press lose its connection around a COMMIT and leaves the program's account locked, so
 * that the write stays pending. leavePending() sets up the failure and the scripted boxes, runs
 * the press and checks what it told. The lock outlasts that call: reachable() or forgetPending()
 * has to lift it before the program can connect again. PendingScope does so at the end of a test.
 */
#include "Pending.h"

#include "TestServer.h"
#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "session/Comandos_Consultas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <QSqlQuery>

namespace testsupport {

QString leavePending(bool stored, const std::function<void()>& press, const QString& name, int statement)
{
    namespace fp = rt::db::failpoint;
    // The account is locked before the session is killed. In the other order the program could
    // connect again in between.
    fp::setDropper([](QSqlDatabase& c) {
        exec("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK");
        QSqlQuery(c).exec("KILL CONNECTION CONNECTION_ID()");
    });
    fp::arm(stored ? fp::Mode::LoseAnswer : fp::Mode::Drop, statement);
    Boxes::expect(rt::db::unknownQuestion(), rt::vbCancel);
    // This box is scripted without a text; its words are checked below, as the last box told.
    Boxes::expect(QString(), rt::vbOK);
    press();
    fp::disarm();
    fp::setDropper({});
    EXPECT_TRUE(fp::fired()) << "the press wrote nothing";
    const QStringList told = Boxes::texts();
    const QString last = told.isEmpty() ? QString() : told.last();
    if (!name.isEmpty()) {
        EXPECT_TRUE(last.startsWith(rt::db::pendingMessage(name)))
            << "not left pending as " << name.toStdString() << ": " << told.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(rt::db::pending(Comandos_Consultas::BD_S()));
    }
    return last;
}

bool pendingFileHolds(const QByteArray& file, const QString& text)
{
    QList<QByteArray> fields{file};
    // Each field is split at "|" and each part decoded by itself. The raw file is already in the
    // list, so a file that is not a JSON array is still searched as written.
    for (const QJsonValue& v : QJsonDocument::fromJson(file).array())
        for (const QJsonValue& f : v.toObject())
            for (const QString& part : f.toString().split(QLatin1Char('|'))) fields << QByteArray::fromBase64(part.toLatin1());
    QByteArray utf16;
    // High byte first, the order in which QDataStream writes a QString by default: "A" becomes the
    // bytes 00 41.
    for (QChar ch : text) utf16 += char(ch.unicode() >> 8), utf16 += char(ch.unicode() & 0xff);
    return std::any_of(fields.cbegin(), fields.cend(),
                       [&](const QByteArray& f) { return f.contains(text.toUtf8()) || f.contains(utf16); });
}

void reachable()
{
    exec("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK");
}

void forgetPending()
{
    rt::db::failpoint::disarm();
    rt::db::failpoint::setDropper({});
    reachable();
    QFile::remove(rt::db::pendingFile());
}

PendingScope::PendingScope()
{
    QFile::remove(rt::db::pendingFile());
}

PendingScope::~PendingScope()
{
    forgetPending();
}

}  // namespace testsupport
