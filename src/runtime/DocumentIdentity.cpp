// The identity of the new document a frame holds, and the person logged in: what tells a
// write left pending as a frame's own and a person's own.
#include "runtime/Db.h"
#include "runtime/PendingWrites.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSet>

namespace rt::db {

namespace {

QSet<QString>& heldIds()
{
    static QSet<QString> s;
    return s;
}

QString draw()
{
    QRandomGenerator* g = QRandomGenerator::system();
    return QStringLiteral("%1%2").arg(g->generate64(), 16, 16, QLatin1Char('0')).arg(g->generate64(), 16, 16, QLatin1Char('0'));
}

struct Person {
    QString code;
    QString login;
};
Person& person()
{
    static Person p;
    return p;
}

}  // namespace

DocumentIdentity::DocumentIdentity(const QString& screen) : screen_(screen), id_(draw())
{
    heldIds().insert(id_);
}

DocumentIdentity::~DocumentIdentity()
{
    heldIds().remove(id_);
    // A screen deleted while the program ends forgets nothing: the program's end does.
    if (QCoreApplication::instance()) pendingstore::forgetFound(id_);
}

void DocumentIdentity::begin() const
{
    const QString old = id_;
    heldIds().remove(old);
    id_ = draw();
    heldIds().insert(id_);
    pendingstore::forgetFound(old);
}

bool DocumentIdentity::held(const QString& id)
{
    return !id.isEmpty() && heldIds().contains(id);
}

void setPerson(const QString& userCode, const QString& login)
{
    person() = {userCode, login};
}

QString personCode()
{
    return person().code;
}

QString personLogin()
{
    return person().login;
}

}  // namespace rt::db
