/*
 * Fills the user, permission and staff tables, signs in through the real login form and reads the
 * main menu that results, so tests can compare granted permissions with visible entries. limpiar()
 * must come before the rows a test makes, and entrar() after them. Rows are written through the
 * testsupport connection, so the private server must be running. usarSettings() moves the program
 * to a changed copy of the settings until restoreSettings() is called.
 */
#include "support/session_fixtures.h"

#include "runtime/Settings.h"
#include "session/Login.h"
#include "app/Menu_Principal.h"
#include "session/Passwords.h"

#include <QMenu>
#include <functional>
#include <QMenuBar>
#include <QTest>

namespace fixtures {

void limpiar()
{
    testsupport::truncate({QStringLiteral("Usuarios"), QStringLiteral("Usuario_Permisos"), QStringLiteral("Funcionarios"),
                           QStringLiteral("version"), QStringLiteral("Cambio")});
    // The truncate has emptied this table too, so the row with the login's own version is put
    // back.
    testsupport::exec(QStringLiteral("INSERT INTO version (Version) VALUES (?)"), {Login::kVersion});
}

int crearUsuario(const Usuario& u)
{
    // With claveEnClaro the password is stored just as given, otherwise as its hash.
    const QString stored = u.claveEnClaro ? u.clave : Passwords::hash(u.clave);
    testsupport::exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado, Cod_Funcionario) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {u.nombre, u.sucursal, stored, u.estado, u.funcionario});
    // Looks the new code up by name, so a test must give each user a different one.
    return testsupport::scalar(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?"), {u.nombre}).toInt();
}

void darPermisos(int codUsuario, std::initializer_list<QString> codigos)
{
    for (const QString& c : codigos)
        testsupport::exec(QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, ?)"),
                          {codUsuario, c});
}

int crearFuncionario(const QString& nombre, const QString& sucursal)
{
    testsupport::exec(QStringLiteral("INSERT INTO Funcionarios (Nombre, Sucursal) VALUES (?, ?)"), {nombre, sucursal});
    // Relies on codes that rise with each insert. Unlike a search by name, it also works for two
    // rows with the same name.
    return testsupport::scalar(QStringLiteral("SELECT MAX(Cod_Funcionario) FROM Funcionarios")).toInt();
}

void entrar(const QString& usuario, const QString& clave)
{
    Login* l = Login::get();
    l->Show();
    l->Text1->setText(usuario);
    l->Text2->setText(clave);
    // The key is handled before keyClick() returns, so any message box the login shows must be
    // scripted before entrar() is called.
    QTest::keyClick(l->Text2, Qt::Key_Return);
}

namespace {
void recorrer(const QList<QAction*>& actions, bool visibles, QSet<QString>& out)
{
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        // Skipping a hidden menu skips all below it: an entry that is itself visible but sits
        // under a hidden menu is not counted.
        if (visibles && !a->isVisible()) continue;
        out.insert(a->objectName());
        if (a->menu()) recorrer(a->menu()->actions(), visibles, out);
    }
}
}  // namespace

QSet<QString> alcanzables()
{
    QSet<QString> out;
    recorrer(Menu_Principal::get()->MenuBar->actions(), true, out);
    return out;
}

// Only entries that open no submenu, in menu order, hidden ones included.
QList<QAction*> hojas()
{
    QList<QAction*> out;
    // A std::function because the lambda calls itself by name.
    const std::function<void(const QList<QAction*>&)> bajar = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            if (a->menu())
                bajar(a->menu()->actions());
            else
                out << a;
        }
    };
    bajar(Menu_Principal::get()->MenuBar->actions());
    return out;
}

QSet<QString> todosLosItems()
{
    QSet<QString> out;
    recorrer(Menu_Principal::get()->MenuBar->actions(), false, out);
    return out;
}

void usarSettings(const QString& updater, const QString& socket)
{
    // Starts again from the original file, so changes do not pile up: a call with an empty socket
    // after one with another socket is back on the private server's.
    rt::Settings::setFile(testsupport::settingsFile());
    rt::DbSettings s = rt::Settings::database();
    if (!socket.isEmpty()) s.socket = socket;
    // Lies beside the original, in the server's folder, and is removed with it; the original stays
    // unchanged.
    const QString path = testsupport::settingsFile() + QStringLiteral(".variante.ini");
    rt::Settings::write(path, s, updater);
    rt::Settings::setFile(path);
}

void restoreSettings()
{
    rt::Settings::setFile(testsupport::settingsFile());
}

}  // namespace fixtures
