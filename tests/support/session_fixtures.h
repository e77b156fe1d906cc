// Builders and helpers shared by the session tests: users, permissions, employees,
// logging in through the real login screen, and the menu items a user can reach.
#pragma once

#include "support/QStringPrinter.h"
#include "support/TestServer.h"

#include <QSet>
#include <QString>
#include <initializer_list>
#include <ostream>


namespace fixtures {

// Empties the session tables and leaves the version row of this program (Login::kVersion).
void limpiar();

struct Usuario {
    QString nombre = {};
    QString clave = {};
    QString sucursal = QStringLiteral("TODOS");
    QString estado = QStringLiteral("0");
    QString funcionario = QStringLiteral("0");
    bool claveEnClaro = false;  // store the password as clear text (an old row)
};
// Inserts the user; returns its Cod_Usuario.
int crearUsuario(const Usuario& u);
// Grants codes to a user (texts as they would be stored: "22", "022").
void darPermisos(int codUsuario, std::initializer_list<QString> codigos);
// Inserts an employee; returns its Cod_Funcionario.
int crearFuncionario(const QString& nombre, const QString& sucursal);

// Shows the login screen, types user and password and presses Enter in the password field.
void entrar(const QString& usuario, const QString& clave);

// Names of the menu items a user can reach: visible, under visible menus.
QSet<QString> alcanzables();
// Every menu item of the main window.
QSet<QString> todosLosItems();
// The items of the main window's menu that open something (no submenu), in menu order.
QList<QAction*> hojas();

// Writes a settings file like the test server's, with an updater command and/or another
// socket, and makes the program use it (restoreSettings() goes back).
void usarSettings(const QString& updater, const QString& socket = {});
void restoreSettings();

}  // namespace fixtures
