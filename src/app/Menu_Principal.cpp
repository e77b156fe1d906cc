/*
 * Builds the main window and connects its menu items, buttons and timers to the screens they open.
 * The constructor creates the controls first and wires them afterwards, because the wiring uses
 * the pointers that menu and leaf have filled in. Session code reaches the window through
 * session::MainWindow, registered during static initialisation as a function that fetches the
 * window when asked, and writes the user's data and the unread count into its controls. Those
 * controls are also the state: the caption of Label10 decides whether the message button blinks,
 * and the hidden text boxes hold the connection values.
 */
#include "app/Menu_Principal.h"

#include "allowances/Control_Viaticos.h"
#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "cash/Cobrar_Cuentas.h"
#include "cash/Pagar_Cuentas.h"
#include "cash/Ing_Egre_Caja.h"
#include "catalogs/Cat_Cental_Costo.h"
#include "catalogs/Cat_Productos.h"
#include "catalogs/Cat_Proveedores.h"
#include "customers/Clientes.h"
#include "expenses/Lanz_Gasto.h"
#include "projects/Control_De_Proyectos.h"
#include "purchasing/Control_Orden_Compra.h"
#include "purchasing/Crm_Conferencia.h"
#include "hr/Ajuste_Lanzamiento_Rrhh.h"
#include "hr/RRHH.h"
#include "reports/Informes_Balance_General.h"
#include "reports/Informes_Balance_General_1.h"
#include "reports/Informes_Proyectos_Costos.h"
#include "reports/Reporte_Cuentas_a_Cobrar.h"
#include "reports/Reporte_Gastos.h"
#include "reports/Reporte_Gastos_con_Fobrix.h"
#include "session/Actualizador.h"
#include "session/Aut_Menu.h"
#include "session/Central_Mensajes.h"
#include "session/Panel_Lembretes.h"
#include "session/Usuario_Cambiar_Clave.h"

#include "runtime/MsgBox.h"
#include "runtime/Settings.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

using namespace rt;

Menu_Principal::Menu_Principal()
    : FormOf("Menu_Principal", QStringLiteral("MARVO - MENU"), 15360, 11520)
{
    setBackColor(0xC0C0C0);
    setMaximized(true);

    // The menu bar stands above the client area; controls are placed on the client area.
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    auto* layout = new QVBoxLayout(this);
    // Without margins or spacing the client area begins at the window's left edge, directly under
    // the menu bar, so the positions given to its controls count from there.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MenuBar);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    layout->addWidget(Client);

    // Each call of menu stores the entry in the field passed by reference and returns the QMenu
    // that the following leaf calls fill. The variable m is reused for each group, so a leaf
    // belongs to the menu opened last above it.
    QMenu* m = menu(MenuBar, Menu_Cadastro_titulo, "Menu_Cadastro_titulo", QStringLiteral("CADASTRO"));
    Menu_Clientes = leaf(m, "Menu_Clientes", QStringLiteral("CLIENTES"));
    Menu_proveedores = leaf(m, "Menu_proveedores", QStringLiteral("PROVEEDORES"));
    Menu_Productos = leaf(m, "Menu_Productos", QStringLiteral("PRODUCTOS"));

    m = menu(MenuBar, Menu_Proyectos_Titulos, "Menu_Proyectos_Titulos", QStringLiteral("PROYECTOS"));
    Menu_Control_Proyectos = leaf(m, "Menu_Control_Proyectos", QStringLiteral("CONTROL DE PROYECTOS"));

    m = menu(MenuBar, Menu_Financiero, "Menu_Financiero", QStringLiteral("FINANCIERO"));
    Menu_Cobrar_Cuentas = leaf(m, "Menu_Cobrar_Cuentas", QStringLiteral("COBRAR CUENTAS"));
    menu_pagar_cuentas = leaf(m, "menu_pagar_cuentas", QStringLiteral("PAGAR CUENTAS"));
    Menu_Flujo_Cajas = leaf(m, "Menu_Flujo_Cajas", QStringLiteral("CAJA"));
    // The parent is a menu here, not the bar, so menu hangs this one inside FINANCIERO as a
    // submenu.
    QMenu* sub = menu(m, Menu_Reportes_Financiero, "Menu_Reportes_Financiero", QStringLiteral("REPORTES"));
    Menu_reportes_Cuentas_a_Cobrar = leaf(sub, "Menu_reportes_Cuentas_a_Cobrar", QStringLiteral("CUENTAS A COBRAR"));

    m = menu(MenuBar, Menu_gastos_Titulo, "Menu_gastos_Titulo", QStringLiteral("GASTOS"));
    Menu_Orden_Compra = leaf(m, "Menu_Orden_Compra", QStringLiteral("ORDENS DE COMPRA"));
    menu_control_viaticos = leaf(m, "menu_control_viaticos", QStringLiteral("CONTROL VIATICOS"));
    menu_vale_Combustible = leaf(m, "menu_vale_Combustible", QStringLiteral("VALE COMBUSTIBLE"));
    Menu_Lanz_Gastos = leaf(m, "Menu_Lanz_Gastos", QStringLiteral("LANZ. DE GASTOS"));
    Menu_Central_Costos = leaf(m, "Menu_Central_Costos", QStringLiteral("CENTRAL DE COSTOS"));

    m = menu(MenuBar, Menu_Crm, "Menu_Crm", QStringLiteral("CRM"));
    Menu_Crm_Servicios = leaf(m, "Menu_Crm_Servicios", QStringLiteral("CONTROL DE SERVICIOS"));
    Menu_Crm_Conferencia = leaf(m, "Menu_Crm_Conferencia", QStringLiteral("CONFERENCIA"));

    m = menu(MenuBar, menu_rrhh, "menu_rrhh", QStringLiteral("RRHH"));
    menu_control_comisiones = leaf(m, "menu_control_comisiones", QStringLiteral("CONTROL DE COMISIONES"));
    menu_Funcionarios = leaf(m, "menu_Funcionarios", QStringLiteral("CONTROL FUNCIONARIOS"));

    m = menu(MenuBar, menu_informes, "menu_informes", QStringLiteral("INFORMES"));
    menu_resumen_general_fobrix = leaf(m, "menu_resumen_general_fobrix", QStringLiteral("RESUMEN GENERAL FOBRIX"));
    menu_resumen_general = leaf(m, "menu_resumen_general", QStringLiteral("RESUMEN GENERAL"));
    Informe_Proyectos_Costo = leaf(m, "Informe_Proyectos_Costo", QStringLiteral("RESUMEN POR PROYECTO"));
    sub = menu(m, menu_informes_reportes, "menu_informes_reportes", QStringLiteral("REPORTES"));
    menu_reporte_Gastos = leaf(sub, "menu_reporte_Gastos", QStringLiteral("REPORTE DE GASTOS"));
    menu_reporte_Gastos_Fobrix = leaf(sub, "menu_reporte_Gastos_Fobrix", QStringLiteral("REPORTE DE GASTOS CON FOBRIX"));

    m = menu(MenuBar, Menu_Administrador, "Menu_Administrador", QStringLiteral("ADMINISTRADOR"));
    Menu_Control_Usuarios = leaf(m, "Menu_Control_Usuarios", QStringLiteral("USUARIOS"));
    menu_corrigir_sistema = leaf(m, "menu_corrigir_sistema", QStringLiteral("CORRIGE SISTEMA"));

    // This entry is a plain action placed on the bar itself, with no menu under it, so a click
    // triggers it directly.
    Menu_Salir = new QAction(QStringLiteral("SALIR"), MenuBar);
    Menu_Salir->setObjectName(QStringLiteral("Menu_Salir"));
    MenuBar->addAction(Menu_Salir);

    // Left column: unread messages, password change, session.
    Frame5 = new Frame(Client, "Frame5", 120, 6120, 3495, 1095);
    Frame5->setBackColor(0xC0C0C0);
    Command3 = new CommandButton(Frame5, "Command3", 120, 180, 2415, 795, QStringLiteral("MENSAGES NUEVOS"));
    Command3->setBackColor(kColorMensajes);
    Command3->setFontBold(true);
    // The caption is more than display: Timer10_Timer reads the count back from it. It starts at
    // "0", so the button does not blink before a count arrives.
    Label10 = new Label(Frame5, "Label10", 2640, 180, 735, 795, QStringLiteral("0"));
    Label10->setFont(QString(), 24, true);
    Label10->setAlignment(Qt::AlignCenter);
    Command18 = new CommandButton(Client, "Command18", 120, 7560, 3495, 375, QStringLiteral("CAMBIAR CLAVE DE ACESSO"));
    Line1 = new Line(Client, "Line1", 120, 7950, 3630, 7950);

    // The two helpers below fix the columns, captions at 120 and values at 1440, so a caption and
    // its value line up by being given the same top.
    auto caption = [this](const char* name, int top, const QString& text) {
        auto* l = new Label(Client, name, 120, top, 1275, 375, text);
        l->setFontBold(true);
        return l;
    };
    auto value = [this](const char* name, int top) {
        auto* l = new Label(Client, name, 1440, top, 2175, 375);
        l->setFontBold(true);
        l->setForeColor(vbWhite);
        l->setTransparent(true);  // white letters straight on the window's grey
        return l;
    };
    Label1 = caption("Label1", 8160, QStringLiteral("USUARIO:"));
    Label6 = value("Label6", 8160);
    Label4 = caption("Label4", 8640, QStringLiteral("SUCURSAL:"));
    Label7 = value("Label7", 8640);
    Label2 = caption("Label2", 9120, QStringLiteral("SESION:"));
    Label8 = value("Label8", 9120);
    Label9 = new Label(Client, "Label9", 120, 9600, 1275, 255);
    Label9->setVisible(false);

    // Right-hand panel: no border, light orange; its left edge is placed at load.
    Frame13 = new Frame(Client, "Frame13", 12105, 0, 3615, 10935);
    // Colours are written blue, green, red: 0xC0E0FF is red FF, green E0, blue C0.
    Frame13->setBackColor(0xC0E0FF);
    // The selector names Frame13, so group boxes inside the panel keep their own border. The
    // background is repeated in the sheet, where vbColor turns the value into the usual order:
    // "#ffe0c0".
    Frame13->setStyleSheet(QStringLiteral("QGroupBox#Frame13 { border: none; margin: 0; padding: 0; "
                                          "background-color: %1; }")
                               .arg(vbColor(0xC0E0FF).name()));
    Command15 = new CommandButton(Frame13, "Command15", 120, 9480, 3015, 735, QStringLiteral(" ACTUALIZAR SISTEMA   "));
    Command15->setBackColor(0x0080FF);
    Command15->setFontBold(true);
    new Panel_Lembretes(Frame13);

    // Hidden connection fields (never shown).
    const DbSettings s = Settings::database();
    Frame1 = new Frame(Client, "Frame1", 120, 120, 3135, 2175, QStringLiteral("Conexion SIS"));
    // These boxes start with the stored settings, but the account does not stay so: mostrarSesion
    // replaces the text of Text6 with the session's account.
    Text5 = new TextBox(Frame1, "Text5", 120, 240, 2895, 285, s.server);
    Text4 = new TextBox(Frame1, "Text4", 120, 600, 2895, 285, s.database);
    Text6 = new TextBox(Frame1, "Text6", 120, 960, 2895, 285, s.user);
    Text3 = new TextBox(Frame1, "Text3", 120, 1320, 2895, 285, s.password);
    Text3->setPasswordChar(QStringLiteral("*"));
    Text7 = new TextBox(Frame1, "Text7", 120, 1680, 2895, 285, QStringLiteral("3306"));
    // Hiding the frame hides the boxes in it as well; their texts can still be read and written.
    Frame1->setVisible(false);

    // The timer is created already enabled, so it can tick before anyone has logged in; with a
    // count of 0 a tick just sets the normal colour.
    Timer10 = new Timer(this, "Timer10", 500, true);
    Timer10->OnTimer = [this] { Timer10_Timer(); };
    // Every minute while the window shows, the unread messages are counted again.
    TimerMensajes = new Timer(this, "TimerMensajes", 60000, true);
    // No one presses it: a server that is away or silent leaves the count as it was, says
    // nothing, and holds the window a few seconds at most.
    TimerMensajes->setBackground(true);
    TimerMensajes->OnTimer = [this] { TimerMensajes_Timer(); };

    // Handlers that work on this window capture it; the others fetch their screen inside the
    // lambda, so a screen is asked for at the click and not while this window is being built.
    onClick(Menu_Salir, [this] { Menu_Salir_Click(); });
    onClick(Menu_Control_Usuarios, [this] { Menu_Control_Usuarios_Click(); });
    onClick(Menu_Cobrar_Cuentas, [] {
        Cobrar_Cuentas* s = Cobrar_Cuentas::get();
        s->Show();
        // The field is emptied after Show, so it ends up blank even if opening the screen wrote
        // something into it.
        s->Text1->setText(QString());
    });
    onClick(menu_pagar_cuentas, [] { Pagar_Cuentas::get()->Show(); });
    onClick(Menu_Flujo_Cajas, [] { Ing_Egre_Caja::abrir(); });
    onClick(Menu_Control_Proyectos, [] { Control_De_Proyectos::get()->Show(); });
    onClick(Menu_proveedores, [] { Cat_Proveedores::get()->Show(); });
    onClick(Menu_Central_Costos, [] { Cat_Cental_Costo::get()->Show(); });
    onClick(Menu_Productos, [] { Cat_Productos::get()->Show(); });
    onClick(Menu_Clientes, [] { Clientes::Mostrar(); });
    onClick(menu_control_viaticos, [] { Control_Viaticos::Mostrar(); });
    onClick(menu_Funcionarios, [] { RRHH::get()->Show(); });
    onClick(menu_corrigir_sistema, [] { Ajuste_Lanzamiento_Rrhh::get()->Show(); });
    onClick(menu_vale_Combustible, [] { Vehiculos_Vale_Combustibles::get()->Show(); });
    onClick(Menu_Lanz_Gastos, [] { Lanz_Gasto::get()->Show(); });
    onClick(Menu_Orden_Compra, [] { Control_Orden_Compra::get()->Show(); });
    onClick(Menu_Crm_Conferencia, [] { Crm_Conferencia::get()->Show(); });
    onClick(menu_resumen_general, [] { Informes_Balance_General::Mostrar(); });
    onClick(menu_resumen_general_fobrix, [] { Informes_Balance_General_1::Mostrar(); });
    onClick(Informe_Proyectos_Costo, [] { Informes_Proyectos_Costos::Mostrar(); });
    onClick(menu_reporte_Gastos, [] { Reporte_Gastos::Mostrar(); });
    onClick(menu_reporte_Gastos_Fobrix, [] { Reporte_Gastos_con_Fobrix::Mostrar(); });
    onClick(Menu_reportes_Cuentas_a_Cobrar, [] { Reporte_Cuentas_a_Cobrar::Mostrar(); });
    Command18->Click = [this] { Command18_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command15->Click = [this] { Command15_Click(); };
}

// The parent must be a QMenuBar or a QMenu, as the second cast is used without a check. The object
// name goes on the menu's action and not on the QMenu, which is what lets item find a menu's entry
// by the same kind of name as a leaf.
QMenu* Menu_Principal::menu(QWidget* parent, QAction*& item, const char* name, const QString& caption)
{
    auto* m = new QMenu(caption, parent);
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(m);
    else
        qobject_cast<QMenu*>(parent)->addMenu(m);
    item = m->menuAction();
    item->setObjectName(QString::fromLatin1(name));
    return m;
}

// The action belongs to its menu and is deleted with it. Its object name is the key that item
// searches for, so renaming it here breaks a lookup by the old name without a compile error.
QAction* Menu_Principal::leaf(QMenu* parent, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    parent->addAction(a);
    return a;
}

void Menu_Principal::onClick(QAction* item, std::function<void()> handler)
{
    // Passing this as the context ends the connection when the window is destroyed, so a handler
    // that captured the window cannot run after it. The handler is moved into the lambda, which
    // keeps it for as long as the connection lasts.
    connect(item, &QAction::triggered, this, [handler = std::move(handler)] { fire(handler); });
}

void Menu_Principal::Menu_Control_Usuarios_Click()
{
    // The caption is set before Show, so the screen already carries it when it appears.
    Aut_Menu::get()->Label2->setCaption(QStringLiteral("USUARIOS"));
    Aut_Menu::get()->Show();
}

void Menu_Principal::Command3_Click()
{
    Central_Mensajes::get()->Show();
}

void Menu_Principal::TimerMensajes_Timer()
{
    // The timer runs from construction on, so this test keeps a hidden window from querying the
    // server.
    if (!isVisible()) return;
    Central_Mensajes_ContarNoLeidos(Comandos_Consultas::FONDO());
    // On the same short-waited connection, once the count opened it.
    Comandos_Consultas::borrarMarcasViejas(Comandos_Consultas::FONDO());
}

void Menu_Principal::Command18_Click()
{
    Usuario_Cambiar_Clave::get()->Show();
}

namespace {
// The session screens reach the window through session::MainWindow.
const bool kRegistrada = (session::registrarMainWindow([]() -> session::MainWindow* { return Menu_Principal::get(); }),
                          true);
}  // namespace

// Called with the data of a session to fill the left column. Two of the values are not for the
// eye: the employee code goes to the hidden Label9 and the account to Text6, one of the connection
// fields, so the call changes more than the display.
void Menu_Principal::mostrarSesion(const QString& nombre, const QString& sucursal, const QString& codFuncionario,
                                   const QString& cuenta, const QString& hora)
{
    Label6->setCaption(nombre);
    Label7->setCaption(sucursal);
    Label9->setCaption(codFuncionario);
    Text6->setText(cuenta);
    Label8->setCaption(hora);
}

QAction* Menu_Principal::item(const QString& nombre)
{
    // The search goes through all descendants by exact object name, with case counting:
    // "menu_rrhh" is found, "Menu_rrhh" is not. A name that matches no action gives a null
    // pointer, which the caller has to expect.
    return findChild<QAction*>(nombre);
}

void Menu_Principal::setNoLeidos(qint64 n)
{
    // Only the caption changes here; the button's colour follows at the next tick of Timer10,
    // about half a second later at most.
    Label10->setCaption(QString::number(n));
}

void Menu_Principal::Form_Load()
{
    placeFrame13(ScreenWidth());
}

void Menu_Principal::placeFrame13(int screenWidthTwips)
{
    // On a screen 15360 twips wide the left edge lands at 12105, the place the constructor gives
    // it. The update button ends 3135 twips into the panel (120 + 3015), so it fits within the
    // 3255 left on the screen. The offset counts from the screen and not from the window, which
    // relies on the window being maximized.
    Frame13->setLeft(screenWidthTwips - 3255);
}

void Menu_Principal::Form_Unload(int& cancel)
{
    (void)cancel;
    // Closing the window ends the program just as SALIR does; cancel is left as it came, so this
    // handler does not hold the closing back.
    End();
}

void Menu_Principal::Menu_Salir_Click()
{
    End();
}

void Menu_Principal::Command15_Click()
{
    // Only an explicit yes goes on; any other answer leaves without starting anything.
    if (MsgBox(QStringLiteral("Esta seguro que desea ACTUALIZAR EL SISTEMA"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes)
        return;
    // A successful start says nothing. The two other results are told apart by icon and text: a
    // missing configuration is a warning, a failed start an error.
    switch (Actualizador::iniciar()) {
    case Actualizador::Resultado::Iniciado: break;
    case Actualizador::Resultado::NoConfigurado:
        MsgBox(Actualizador::mensajeSinActualizador(), vbExclamation, QStringLiteral("MARVO"));
        break;
    case Actualizador::Resultado::Fallo: MsgBox(Actualizador::mensajeFallo(), vbCritical, QStringLiteral("MARVO")); break;
    }
}

namespace {
// VB's Val on a caption: leading blanks, an optional sign, then the leading digits.
qint64 valorInicial(const QString& text)
{
    // Reading stops at the first character that does not fit and never fails: " -12x" gives -12,
    // while an empty text or "abc" gives 0.
    int i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    // isDigit also accepts the digits of other scripts, for which subtracting '0' would give a
    // wrong value; the test below 128 keeps only 0 to 9.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        // Digits are dropped once v reaches 1000000000000. The largest value that can still grow
        // is 999999999999, which becomes at most 9999999999999, so a long run of digits cannot
        // overflow the qint64.
        if (v < 1000000000000LL) v = v * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -v : v;
}
}  // namespace

// The button's own colour is the only record of the blink's phase: with a count of 3 each tick
// swaps the two colours, a full cycle taking about a second. When the count falls to 0 the normal
// colour is set outright, so the button cannot stay in the warning colour if the blink stops
// halfway.
void Menu_Principal::Timer10_Timer()
{
    if (valorInicial(Label10->Caption()) > 0)
        Command3->setBackColor(Command3->BackColor() == kColorAviso ? kColorMensajes : kColorAviso);
    else
        Command3->setBackColor(kColorMensajes);
}
