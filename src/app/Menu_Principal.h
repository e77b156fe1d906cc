// The main window: the hub of the program. Its menu bar opens the screens, its left
// column shows the session and the unread-message count, the panel on its right holds
// the reminders and the update button, and a hidden frame holds the connection fields
// from which BD_S is opened.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Form.h"
#include "session/MainWindow.h"

#include <QAction>
#include <functional>

class QMenu;
class QMenuBar;

class Menu_Principal : public rt::FormOf<Menu_Principal>, public session::MainWindow {
public:
    Menu_Principal();

    // What the session screens reach of the window (session/MainWindow.h).
    rt::Form* form() override { return this; }
    void mostrarSesion(const QString& nombre, const QString& sucursal, const QString& codFuncionario,
                       const QString& cuenta, const QString& hora) override;
    QAction* item(const QString& nombre) override;
    void setNoLeidos(qint64 n) override;

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // Menu bar. Every item is a QAction named as the item; a menu's item is its
    // menuAction(). Items whose screens are not built yet have no handler.
    QMenuBar* MenuBar;
    QAction* Menu_Cadastro_titulo;
    QAction* Menu_Clientes;
    QAction* Menu_proveedores;
    QAction* Menu_Productos;
    QAction* Menu_Proyectos_Titulos;
    QAction* Menu_Control_Proyectos;
    QAction* Menu_Financiero;
    QAction* Menu_Cobrar_Cuentas;
    QAction* menu_pagar_cuentas;
    QAction* Menu_Flujo_Cajas;
    QAction* Menu_Reportes_Financiero;
    QAction* Menu_reportes_Cuentas_a_Cobrar;
    QAction* Menu_gastos_Titulo;
    QAction* Menu_Orden_Compra;
    QAction* menu_control_viaticos;
    QAction* menu_vale_Combustible;
    QAction* Menu_Lanz_Gastos;
    QAction* Menu_Central_Costos;
    QAction* Menu_Crm;
    QAction* Menu_Crm_Servicios;
    QAction* Menu_Crm_Conferencia;
    QAction* menu_rrhh;
    QAction* menu_control_comisiones;
    QAction* menu_Funcionarios;
    QAction* menu_informes;
    QAction* menu_resumen_general_fobrix;
    QAction* menu_resumen_general;
    QAction* Informe_Proyectos_Costo;
    QAction* menu_informes_reportes;
    QAction* menu_reporte_Gastos;
    QAction* menu_reporte_Gastos_Fobrix;
    QAction* Menu_Administrador;
    QAction* Menu_Control_Usuarios;
    QAction* menu_corrigir_sistema;
    QAction* Menu_Salir;

    // The client area below the menu bar; every control stands on it.
    QWidget* Client;

    // Left column.
    rt::Frame* Frame5;
    rt::CommandButton* Command3;   // "MENSAGES NUEVOS": opens the mailbox, blinks while Label10 > 0
    rt::Label* Label10;            // unread-message count, written by the mailbox
    rt::CommandButton* Command18;  // "CAMBIAR CLAVE DE ACESSO"
    rt::Line* Line1;
    rt::Label* Label1;             // "USUARIO:"
    rt::Label* Label6;             // employee's name
    rt::Label* Label4;             // "SUCURSAL:"
    rt::Label* Label7;             // employee's branch
    rt::Label* Label2;             // "SESION:"
    rt::Label* Label8;             // server time of the login
    rt::Label* Label9;             // employee code of the session (never shown)

    // Right-hand panel: the reminders, and the update button at its foot.
    rt::Frame* Frame13;
    rt::CommandButton* Command15;  // " ACTUALIZAR SISTEMA   "

    // Hidden connection frame "Conexion SIS": the source of the BD_S connection.
    rt::Frame* Frame1;
    rt::TextBox* Text5;  // server
    rt::TextBox* Text4;  // database
    rt::TextBox* Text6;  // account
    rt::TextBox* Text3;  // password
    rt::TextBox* Text7;  // port, read by nothing

    rt::Timer* Timer10;  // 500 ms blink of Command3
    rt::Timer* TimerMensajes;  // counts the unread messages every minute

    // Handlers.
    void Menu_Salir_Click();
    void Command15_Click();
    void Command18_Click();
    void Command3_Click();
    void TimerMensajes_Timer();
    void Menu_Control_Usuarios_Click();
    void Timer10_Timer();

    // Moves the right-hand panel so that its left edge stands 3255 twips left of the
    // right edge of a screen that wide (twips).
    void placeFrame13(int screenWidthTwips);

    // Wires a menu item's click to a handler (reported like every event handler).
    void onClick(QAction* item, std::function<void()> handler);

    // Colours of the new-messages button.
    static constexpr quint32 kColorMensajes = 0x80C0FF;
    static constexpr quint32 kColorAviso = 255;

private:
    // A menu under the menu bar or under another menu; `item` is its entry there.
    QMenu* menu(QWidget* parent, QAction*& item, const char* name, const QString& caption);
    QAction* leaf(QMenu* parent, const char* name, const QString& caption);
};
