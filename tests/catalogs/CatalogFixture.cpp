/*
 * Gives each catalog test emptied tables and a known ADMIN session, and clears the program
 * afterwards. SetUp resets the program, truncates the tables and then calls sesion, which a test
 * may call again to become another user. sesion writes the same user to the global session and to
 * the Login form's fields, so the two must be kept in step.
 */
#include "CatalogFixture.h"

#include "session/Login.h"
#include "session/Session.h"

#include <QTest>

namespace catalogtest {

void sesion(int codUsuario, const QString& usuario, const QString& alcance)
{
    session::Session s;
    s.userCode = QString::number(codUsuario);
    s.login = usuario;
    s.scope = alcance;
    s.branch = alcance == QLatin1String("TODOS") ? QStringLiteral("QUELMA") : alcance;
    session::Session::begin(s);
    Login* l = Login::get();
    l->Text1->setText(usuario);
    l->Text3->setText(QString::number(codUsuario));
    l->Text5->setText(alcance);
    l->Text4->setText(alcance == QLatin1String("TODOS") ? QStringLiteral("QUELMA") : alcance);
}

void permiso(int codUsuario, int codigo)
{
    testsupport::exec(QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, ?)"),
                      {codUsuario, codigo});
}

QStringList columna(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(testsupport::db());
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    // A failed query is reported without stopping the test; next() then yields nothing and the
    // caller gets an empty list.
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

QString valor(const QString& sql, const QVariantList& binds)
{
    return testsupport::scalar(sql, binds).toString();
}

void enter(QWidget* w)
{
    testsupport::press(w, Qt::Key_Return);
}

void CatalogTest::SetUp()
{
    testsupport::resetProgram();
    testsupport::truncate({"Proveedores", "ruc_set", "Central_Costo", "Tipo_Gasto", "Movimientos", "produtos",
                           "Sub_Grupo", "Usuario_Permisos", "control_vale_combustibles", "rrhh_Servicios"});
    sesion(1, QStringLiteral("ADMIN"), QStringLiteral("TODOS"));
}

void CatalogTest::TearDown()
{
    // The check is non-fatal, so the reset below still runs when a scripted box never showed.
    EXPECT_EQ(testsupport::Boxes::pending(), 0) << "scripted boxes that never showed";
    testsupport::resetProgram();
}

}  // namespace catalogtest
