// The main window as the session screens reach it. The window (app/Menu_Principal) opens
// every screen of the system and so stands above them all; it registers itself here when
// the program starts, and the login, the connections, the password change and the mailbox
// load, fill, show and hide it through this face, without knowing the screens.
#pragma once

#include <QString>

class QAction;

namespace rt {
class Form;
}

namespace session {

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // The window itself.
    virtual rt::Form* form() = 0;
    // The session labels (employee name, branch and code, time of the login) and the
    // hidden account field, as the login writes them.
    virtual void mostrarSesion(const QString& nombre, const QString& sucursal, const QString& codFuncionario,
                               const QString& cuenta, const QString& hora) = 0;
    // A menu item by its name ("Menu_Proyectos_Titulos"); nullptr when there is none.
    virtual QAction* item(const QString& nombre) = 0;
    // The unread-message count that makes the messages button blink.
    virtual void setNoLeidos(qint64 n) = 0;
};

// The window, loaded (hidden) on first use; nullptr in a program that has none.
MainWindow* mainWindow();
// How the window is reached; the window registers once, at program start.
void registrarMainWindow(MainWindow* (*cargar)());

}  // namespace session
