#include "session/Login.h"

#include "session/Central_Mensajes.h"

#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Actualizador.h"
#include "session/Admision.h"
#include "session/Comandos_Consultas.h"
#include "session/MainWindow.h"
#include "session/Passwords.h"
#include "session/Permisos.h"
#include "session/Session.h"
#include "session/Vigencia.h"

#include <QAction>
#include <QSqlRecord>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace rt;
using namespace Comandos_Consultas;

namespace {

// The menu items bound to permissions, by name, in the order they are hidden at login
// (menu_rrhh stands twice, at its two places).
const char* const kItemsConPermiso[] = {
    "Menu_Proyectos_Titulos",   "Menu_Financiero",
    "Menu_Cobrar_Cuentas",      "menu_pagar_cuentas",
    "Menu_Flujo_Cajas",         "Menu_Orden_Compra",
    "Menu_gastos_Titulo",       "menu_control_viaticos",
    "menu_vale_Combustible",    "Menu_Central_Costos",
    "Menu_Crm",                 "Menu_Crm_Servicios",
    "menu_rrhh",                "menu_control_comisiones",
    "menu_reporte_Gastos",      "menu_rrhh",
    "Menu_Administrador",       "menu_informes",
    "menu_resumen_general_fobrix", "menu_resumen_general",
    "menu_informes_reportes",
};

// The codes that show items again, in the order they are tested.
struct CodigoMenu {
    int code;
    std::vector<const char*> items;
};
const std::vector<CodigoMenu>& codigosDelMenu()
{
    namespace C = Permisos::Codigo;
    static const std::vector<CodigoMenu> t = {
        {C::MENU_PROYECTOS, {"Menu_Proyectos_Titulos"}},
        {C::MENU_FINANCIERO, {"Menu_Financiero"}},
        {C::MENU_COBRAR_CUENTAS, {"Menu_Cobrar_Cuentas"}},
        {C::MENU_PAGAR_CUENTAS, {"menu_pagar_cuentas"}},
        {C::MENU_CAJA, {"Menu_Flujo_Cajas"}},
        {C::MENU_GASTOS, {"Menu_gastos_Titulo", "Menu_Lanz_Gastos"}},
        {C::MENU_ORDEN_COMPRA, {"Menu_Orden_Compra"}},
        {C::MENU_CONTROL_VIATICOS, {"menu_control_viaticos"}},
        {C::MENU_VALE_COMBUSTIBLE, {"menu_vale_Combustible"}},
        {C::MENU_REPORTES_FINANCIERO, {"Menu_Reportes_Financiero"}},
        {C::MENU_RRHH, {"menu_rrhh"}},
        {C::MENU_RESUMEN_GENERAL, {"menu_resumen_general"}},
    };
    return t;
}

// A menu item of the main window; a name the window does not have is a fault of the program.
QAction* itemDelMenu(session::MainWindow& m, const char* nombre)
{
    QAction* a = m.item(QString::fromLatin1(nombre));
    if (!a) throw std::logic_error(std::string("the main window has no menu item ") + nombre);
    return a;
}

void rechazar(const QString& text)
{
    MsgBox(text, vbOKOnly | vbCritical, QStringLiteral("MARVO"));
}

// A login whose connection failed: what failed, in place of the runtime's words for a press
// that may store ("... LA OPERACION NO FUE GUARDADA"), since the login stores nothing the
// user asked for. Empty for any other failure (a database error, a write left pending).
QString sinConexion(const DbError& e)
{
    const QString noGuardada = QStringLiteral(". LA OPERACION NO FUE GUARDADA");
    QString texto = e.message();
    if (texto.endsWith(noGuardada)) texto.chop(noGuardada.size());
    const bool conexion = texto.contains(QLatin1String("SE PERDIO LA CONEXION CON LA BASE DE DATOS")) ||
                          texto.startsWith(QLatin1String("NO HAY CONEXION CON LA BASE DE DATOS"));
    if (!conexion || texto.contains(QLatin1String("GUARDADA")) || texto.contains(QLatin1String("PENDIENTE"))) return {};
    texto += QStringLiteral(". NO ES POSIBLE INICIAR LA SESION");
    return e.driverText().isEmpty() ? texto : texto + QStringLiteral("\n") + e.driverText();
}

}  // namespace

Login::Login()
    : FormOf("Login", QStringLiteral("MARVO - LOGIN"), 6180, 2475)
{
    setBackColor(0xC0FFFF);
    Label1 = new Label(this, "Label1", 240, 420, 1095, 255, QStringLiteral("LOGIN"));
    Text1 = new TextBox(this, "Text1", 1440, 360, 4335, 375);
    Label2 = new Label(this, "Label2", 240, 1020, 1095, 255, QStringLiteral("SENHA"));
    Text2 = new TextBox(this, "Text2", 1440, 960, 4335, 375);
    Text2->setPasswordChar(QStringLiteral("*"));
    Label5 = new Label(this, "Label5", 4200, 2040, 855, 255, QStringLiteral("Version:"));
    Label7 = new Label(this, "Label7", 5100, 2040, 615, 255, QString::number(kVersion));
    Text3 = new TextBox(this, "Text3", 240, 1680, 615, 285);
    Text4 = new TextBox(this, "Text4", 960, 1680, 1215, 285);
    Text5 = new TextBox(this, "Text5", 2280, 1680, 1215, 285);
    Label3 = new Label(this, "Label3", 240, 1440, 855, 255, QStringLiteral("Sucursal"));
    Label4 = new Label(this, "Label4", 1440, 1440, 855, 255, QStringLiteral("Menu"));
    for (QWidget* w : {static_cast<QWidget*>(Text3), static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->setVisible(false);
    for (Label* l : {Label1, Label2}) l->setFontBold(true);
    for (TextBox* t : {Text1, Text2}) t->setFontSize(11);
    upperCase({Text1, Text2});
    setTabOrder(Text1, Text2);
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text2->KeyPress = [this](int& k) { Text2_KeyPress(k); };
}

void Login::Form_Load()
{
    Text1->SetFocus();
}

void Login::Form_Unload(int& cancel)
{
    (void)cancel;
    End();
}

void Login::Text1_KeyPress(int& KeyAscii)
{
    enterMovesOn(KeyAscii, Text2);
}

void Login::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    try {
        iniciarSesion();
    } catch (const Admision::Rechazo& r) {
        // The database takes no session of this program now (a connection asked as it
        // opened, or the check above). Another version: its message, then the updater, and
        // the program ends.
        if (r.motivo() != Admision::Motivo::Version) {
            rechazar(Admision::mensaje(r.motivo()));
            return;
        }
        MsgBox(mensajeVersion(), vbOKOnly);
        if (Actualizador::iniciar() == Actualizador::Resultado::Fallo)
            MsgBox(Actualizador::mensajeFallo(), vbCritical, QStringLiteral("MARVO"));
        End();
    } catch (const DbError& e) {
        const QString texto = sinConexion(e);
        if (texto.isEmpty()) throw;
        rechazar(texto);
    }
}

QString Login::mensajeClaveIncorrecta()
{
    return QStringLiteral("EL USUARIO O LA CLAVE ESTA INCORRECTOS");
}

QString Login::mensajeDeshabilitado()
{
    return QStringLiteral("ESTE USUARIO ESTA DESABILITADO TEMPORALMENTE");
}

QString Login::mensajeVersion()
{
    return QStringLiteral("POR FAVOR, REVISE LA VERSION DE TU SISTEMA.");
}

QString Login::mensajeRestauracion()
{
    return QStringLiteral("LA BASE DE DATOS SE ESTA RESTAURANDO DE UNA COPIA, O SU RESTAURACION NO TERMINO: "
                          "EJECUTE DE NUEVO scripts/marvo-db restore CON UNA COPIA ENTERA. NO ES POSIBLE INICIAR "
                          "LA SESION");
}

QString Login::mensajeEstructura()
{
    // The way it names works on every database it is shown for: one that never had the
    // record, one whose move or installation stopped in any of the files.
    return QStringLiteral("LA BASE DE DATOS NO TERMINO DE RECIBIR LAS TABLAS DE ESTE SISTEMA: EJECUTE "
                          "scripts/marvo-db move, O CARGUE db/schema.sql, DESPUES db/adopt-existing.sql Y "
                          "DESPUES db/reference.sql. NO ES POSIBLE INICIAR LA SESION");
}

QString Login::mensajeSinConexion()
{
    return QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS. NO ES POSIBLE INICIAR LA SESION");
}

// Everything is read and checked first; the session record, the main window and the
// menu are written only when every read succeeded, so a failure (reported by the
// runtime around this handler) never leaves a half-made session.
void Login::iniciarSesion()
{
    session::MainWindow* const m = session::mainWindow();
    if (!m) throw std::logic_error("the program has no main window");

    // 1-2. Connections, server clock, and whether the database takes this program's
    // session: no copy is being restored into it (nor was a restore left half-way), its
    // tables are the program's (an installation or a move ran to its end) and its version
    // is this program's. Each connection asks as it opens (session/Admision.h), before any
    // statement runs on it, and again whenever it opens after it broke or was ended; the
    // login asks at every Enter. A refusal reaches Text2_KeyPress.
    // On a company's server the connections open as the person's own account: the server
    // checks his name and password, and a locked account is a disabled user.
    const bool propia = cuentasPropias();
    if (propia) usarCuenta(Text1->Text().trimmed(), claveDeCuenta(Text2->Text()));
    const auto sinConexion = [this] {
        switch (rechazoDeCuenta()) {
        case Comandos_Consultas::Rechazo::Clave: rechazar(mensajeClaveIncorrecta()); break;
        case Comandos_Consultas::Rechazo::Bloqueada: rechazar(mensajeDeshabilitado()); break;
        case Comandos_Consultas::Rechazo::Ninguno:
            rechazar(faltaDeConexiones().isEmpty() ? mensajeSinConexion()
                                                   : faltaDeConexiones() + QStringLiteral(" NO ES POSIBLE INICIAR LA SESION"));
            break;
        }
    };
    Abrir_MYCONEX();
    if (!MYCONEX().isOpen()) {
        sinConexion();
        return;
    }
    Abrir_BD_S();
    if (!BD_S().isOpen()) {
        sinConexion();
        return;
    }
    Hora_Servidor();
    if (const std::optional<Admision::Motivo> motivo = Admision::motivo(MYCONEX())) throw Admision::Rechazo(*motivo);

    // 3. User: the stored password is a salted hash checked here; a stored clear-text
    // password, or the hash of one with trailing spaces, is accepted and replaced by the
    // hash of the password below.
    const QString typed = Text2->Text();
    std::optional<QSqlRecord> user;
    Passwords::Match coincide = Passwords::Match::None;
    {
        // A person's own account reads no stored password: the server checked it.
        QSqlQuery q = db::exec(BD_S(),
                               QStringLiteral("SELECT Cod_Usuario, Usuario, Sucursal, %1, Estado, Cod_Funcionario, Online "
                                              "FROM Usuarios WHERE Usuario = ? ORDER BY Cod_Usuario")
                                   .arg(propia ? QStringLiteral("'' AS Password") : QStringLiteral("Password")),
                               {Text1->Text()});
        while (q.next()) {
            coincide = propia ? Passwords::Match::Current : Passwords::match(typed, q.value(3).toString());
            if (coincide != Passwords::Match::None) {
                user = q.record();
                break;
            }
        }
    }
    if (!user) {
        rechazar(mensajeClaveIncorrecta());
        return;
    }
    if (user->value(4).toString() == QLatin1String("1")) {
        rechazar(mensajeDeshabilitado());
        return;
    }
    const QVariant codUsuario = user->value(0);
    const QString scope = user->value(2).toString();

    // 6. Employee.
    QString nombre = QStringLiteral("NO REGISTRADO"), sucursal = QStringLiteral("NO REGISTRADO"),
            codFuncionario = QStringLiteral("0");
    bool esNumero = false;
    const qint64 funcionario = user->value(5).toString().trimmed().toLongLong(&esNumero);
    if (esNumero) {
        QSqlQuery f = db::exec(MYCONEX(),
                               QStringLiteral("SELECT Nombre, Sucursal, Cod_Funcionario FROM Funcionarios "
                                              "WHERE Cod_Funcionario = ?"),
                               {funcionario});
        if (f.next()) {
            nombre = f.value(0).toString();
            sucursal = f.value(1).toString();
            codFuncionario = f.value(2).toString();
        }
    }

    // 12 (read ahead). The user's permission codes.
    std::vector<std::optional<int>> codigos;
    {
        QSqlQuery p = db::exec(MYCONEX(),
                               QStringLiteral("SELECT Cod_Usuario, Permisos FROM Usuario_Permisos WHERE Cod_Usuario = ? "
                                              "ORDER BY Cod_Usuario_Permiso"),
                               {codUsuario});
        while (p.next()) {
            if (p.value(0).toString() == codUsuario.toString()) codigos.push_back(Permisos::codigo(p.value(1)));
        }
    }

    // The writes this station left pending (their answer lost while the server could not
    // be reached, the program closed since) are found out now, and the user told of each.
    // Those of this user only: another's are named and wait for him.
    db::setPerson(codUsuario.toString(), Text1->Text());
    db::settlePending(BD_S());

    // 5. Login time (and the hash in place of a clear-text password or of an outdated
    // hash), one statement, written only once every read of the login has succeeded.
    const QString stored = user->value(3).toString();
    if (coincide == Passwords::Match::Current) {
        db::exec(BD_S(), QStringLiteral("UPDATE Usuarios SET Online = ? WHERE Cod_Usuario = ?"),
                 {FECHA_SERVIDOR, codUsuario});
    } else {
        // Only the value just checked is replaced, never a password changed meanwhile.
        db::exec(BD_S(),
                 QStringLiteral("UPDATE Usuarios SET Online = ?, Password = IF(Password = ?, ?, Password) "
                                "WHERE Cod_Usuario = ?"),
                 {FECHA_SERVIDOR, stored, Passwords::hash(typed), codUsuario});
    }

    // 4. Session record: the session value, shown in the hidden fields. The typed
    // password is not kept: what needs it again checks the stored hash.
    const bool todos = scope == QLatin1String("TODOS");
    session::Session ses;
    ses.userCode = codUsuario.toString();
    ses.login = Text1->Text();
    ses.scope = scope;
    ses.branch = todos ? QStringLiteral("QUELMA") : scope;
    ses.employeeCode = codFuncionario;
    ses.employeeName = nombre;
    ses.employeeBranch = sucursal;
    // What every write of this session holds him to (session/Vigencia.h).
    ses.permisosLeidos = Vigencia::permisosDe(codigos);
    session::Session::begin(ses);
    Text3->setText(ses.userCode);
    Text5->setText(ses.scope);
    Text4->setText(ses.branch);
    Text2->setText(QString());

    // 6-8. Session labels of the main window.
    m->mostrarSesion(nombre, sucursal, codFuncionario, Text1->Text(), FormatDateTime(FECHA_SERVIDOR));

    // 9. Permission-bound items: all shown for "TODOS", hidden otherwise.
    for (const char* item : kItemsConPermiso) itemDelMenu(*m, item)->setVisible(todos);

    // 10-11.
    m->form()->Show();
    Hide();

    // 12. Items of the codes the user holds are shown again (never hidden here).
    for (const std::optional<int>& held : codigos) {
        for (const CodigoMenu& c : codigosDelMenu()) {
            if (todos || (held && *held == c.code))
                for (const char* item : c.items) itemDelMenu(*m, item)->setVisible(true);
        }
    }

    // The unread messages are counted now, so the button blinks without opening the mailbox.
    Central_Mensajes_ContarNoLeidos();
}
