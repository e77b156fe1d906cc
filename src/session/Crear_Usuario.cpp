#include "session/Crear_Usuario.h"

#include "lookup/Buscar_Funcionario.h"
#include "lookup/Lookup.h"

#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Passwords.h"
#include "session/Permisos.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <optional>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {
constexpr quint32 kYellow = 0xC0FFFF;
constexpr quint32 kGreen = 0x00C000;
const QString kElegir = QStringLiteral("Elegir Sucursal");
const QString kAcceso = QStringLiteral("PERMISO DE ACCESO");
const QString kCajas = QStringLiteral("PERMISO A CAJAS");
const QString kDepositos = QStringLiteral("PERMISO A DEPOSITOS");
const QString kMarca = QStringLiteral("X");
constexpr int kGridLeft = 2280;

// What a user without an employee stores in Cod_Funcionario: NULL, never an empty code.
QVariant sinFuncionario()
{
    return QVariant();  // binds as NULL
}
constexpr int kGridTop = 2400;

// Toggles a mark of a data row; the empty row of an empty list has nothing to mark.
void toggle(FlexGrid* g, int row, int col)
{
    if (row < 1 || row >= g->Rows() || g->TextMatrix(row, 0).trimmed().isEmpty()) return;
    g->setTextMatrix(row, col, g->TextMatrix(row, col) == kMarca ? QString() : kMarca);
}

// "X" or an empty text (never a null one, which would reach the database as NULL).
QString marca(const QString& cell)
{
    return cell == kMarca ? kMarca : QStringLiteral("");
}


// The codes in column 0 of a grid's data rows, as numbers: the grids list the numbered
// codes of the menu, the boxes and the deposits, and a stored code ("01" from an earlier
// program) is the same code when the database compares it with the number.
QVariantList codigos(const FlexGrid* g)
{
    QVariantList out;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString c = g->TextMatrix(r, 0).trimmed();
        if (c.isEmpty()) continue;
        bool numero = false;
        const qint64 n = c.toLongLong(&numero);
        out << (numero ? QVariant(n) : QVariant(c));
    }
    return out;
}

// Separates the columns of one stored permission row in the texts compared below.
const QChar kSeparador(0x1F);

// A user's three lists as stored, one sorted text per row: the menu code; box, use and
// transfer; deposit, access and transfer. Inside a transaction `bloquear` locks the rows.
struct Listas {
    QStringList menu, cajas, depositos;
};

Listas listasDe(QSqlDatabase c, const QVariant& codUsuario, bool bloquear)
{
    const QString lock = bloquear ? QStringLiteral(" FOR UPDATE") : QString();
    const auto leer = [&](const QString& sql, int columnas) {
        QStringList out;
        QSqlQuery q = db::exec(c, sql + lock, {codUsuario});
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < columnas; ++i) v << q.value(i).toString();
            out << v.join(kSeparador);
        }
        out.sort();
        return out;
    };
    Listas l;
    l.menu = leer(QStringLiteral("SELECT Permisos FROM Usuario_Permisos WHERE Cod_Usuario = ?"), 1);
    l.cajas = leer(QStringLiteral("SELECT Cod_Caja, Acceso, Transferencia FROM usuarios_permisos_cajas WHERE Cod_Usuario = ?"), 3);
    l.depositos = leer(
        QStringLiteral("SELECT Cod_Deposito, Acceder, Transferir FROM Usuarios_Permisos_Depositos WHERE Cod_Usuario = ?"), 3);
    return l;
}

// What a deleted user's name becomes in the rows that named him: his code (0 when the
// account is not known any more) and his name behind a leading space, which no login name
// has (the register trims every name), so the rows stay stored, hidden from every list,
// and no later user of the same name reads them.
QString nombreBorrado(qint64 codUsuario, const QString& usuario)
{
    return (QStringLiteral(" #") + QString::number(codUsuario) + QLatin1Char(' ') + usuario).left(60);
}

// The rows keyed by a login name: the messages' sender and recipient, and the user who
// last changed a project (the project list of a user without code 32).
void moverNombre(QSqlDatabase c, const QString& de, const QString& a)
{
    db::exec(c, QStringLiteral("UPDATE Mensages SET Emisor = ? WHERE Emisor = ?"), {a, de});
    db::exec(c, QStringLiteral("UPDATE Mensages SET Receptor = ? WHERE Receptor = ?"), {a, de});
    db::exec(c, QStringLiteral("UPDATE proyectos SET Usuario_Modificado = ? WHERE Usuario_Modificado = ?"), {a, de});
}

// What the three permission grids grant, row by row, as the save writes it.
QVariantList marcasDe(const FlexGrid* menu, const FlexGrid* cajas, const FlexGrid* depositos)
{
    QVariantList out;
    const auto filas = [&out](const FlexGrid* g, std::initializer_list<int> columnas) {
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList fila{g->TextMatrix(r, 0).trimmed()};
            if (fila.first().isEmpty()) continue;
            for (int c : columnas) fila << g->TextMatrix(r, c);
            out << QVariant(fila);
        }
    };
    filas(menu, {2});
    filas(cajas, {4, 5});
    filas(depositos, {3, 4});
    return out;
}

void encabezados(FlexGrid* g, const QStringList& titulos, const QList<int>& anchos)
{
    if (g->Cols() < anchos.size()) g->setCols(int(anchos.size()));
    for (int c = 0; c < anchos.size(); ++c) {
        g->setColWidth(c, anchos[c]);
        g->setTextMatrix(0, c, c < titulos.size() ? titulos[c] : QString());
    }
}
}  // namespace

Crear_Usuario::Crear_Usuario()
    : FormOf("Crear_Usuario", QStringLiteral("MARVO - CREAR USUARIO"), 11520, 8040)
{
    setBackColor(0xC0C0C0);

    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 120, 9135, 6735);
    MSHFlexGrid1->setSelectionByRow(true);

    Frame2 = new Frame(this, "Frame2", 0, 0, 9375, 6975);
    Text1 = new TextBox(Frame2, "Text1", 5160, 660, 1095, 315);
    Text1->setVisible(false);
    Label1 = new Label(Frame2, "Label1", 240, 300, 1455, 255, QStringLiteral("USUARIO"));
    Text6 = new TextBox(Frame2, "Text6", 1800, 240, 3015, 315);
    Text6->setMaxLength(60, QStringLiteral("USUARIO"));  // the width of Usuarios.Usuario
    Label2 = new Label(Frame2, "Label2", 240, 700, 1455, 255, QStringLiteral("PASSWORD"));
    Text7 = new TextBox(Frame2, "Text7", 1800, 640, 3015, 315);
    Text7->setPasswordChar(QStringLiteral("*"));
    Label3 = new Label(Frame2, "Label3", 240, 1100, 1455, 255, QStringLiteral("SUCURSAL"));
    Combo1 = new ComboBox(Frame2, "Combo1", 1800, 1040, 3015, 315);
    Label4 = new Label(Frame2, "Label4", 5160, 300, 1095, 255, QStringLiteral("ESTADO"));
    Combo3 = new ComboBox(Frame2, "Combo3", 6360, 240, 2535, 315, ComboBox::DropdownList);
    Label5 = new Label(Frame2, "Label5", 240, 1500, 1455, 255, QStringLiteral("FUNCIONARIO "));
    Text2 = new TextBox(Frame2, "Text2", 1800, 1440, 1095, 315);
    Text2->setLocked(true);  // filled by the employee dialog or by picking a user
    Text3 = new TextBox(Frame2, "Text3", 3000, 1440, 5895, 315);
    Text3->setLocked(true);
    Label4->setVisible(false);
    Combo3->setVisible(false);
    Frame2->setVisible(false);
    Frame2->setEnabled(false);
    // A picked user's data is shown in the locked panel: it must stay readable, so the
    // locked panel draws its labels and fields as the open one does.
    QPalette legible = Frame2->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base,
                                     QPalette::Button})
        legible.setColor(QPalette::Disabled, role, legible.color(QPalette::Active, role));
    Frame2->setPalette(legible);

    // The selector and the grids stand over the panel but outside it, so that the marks
    // can be looked at (and scrolled) while the panel is locked.
    Combo2 = new ComboBox(this, "Combo2", kGridLeft, 1980, 4095, 315, ComboBox::DropdownList);
    Combo2->setPlaceholderText(QStringLiteral("SELECCIONAR TIPOS DE PERMISOS"));
    Combo2->setVisible(false);
    MSHFlexGrid2 = new FlexGrid(this, "MSHFlexGrid2", kGridLeft, kGridTop, 6975, 4455);
    MSHFlexGrid3 = new FlexGrid(this, "MSHFlexGrid3", kGridLeft, kGridTop, 6975, 4455);
    MSHFlexGrid4 = new FlexGrid(this, "MSHFlexGrid4", kGridLeft, kGridTop, 6975, 4455);
    for (FlexGrid* g : {MSHFlexGrid2, MSHFlexGrid3, MSHFlexGrid4}) {
        g->setSelectionByRow(true);
        g->setVisible(false);
    }

    Frame3 = new Frame(this, "Frame3", 9600, 120, 1695, 2295);
    Command6 = new CommandButton(Frame3, "Command6", 120, 240, 1455, 555, QStringLiteral("NUEVO"));
    Command2 = new CommandButton(Frame3, "Command2", 120, 900, 1455, 555, QStringLiteral("ELIMINAR"));
    Command5 = new CommandButton(Frame3, "Command5", 120, 1560, 1455, 555, QStringLiteral("SALIR"));
    for (CommandButton* b : {Command6, Command2, Command5}) b->setBackColor(kYellow);
    Command2->setEnabled(false);

    Command1 = new CommandButton(this, "Command1", 5880, 7200, 1575, 555, QStringLiteral("OK"));
    Command1->setBackColor(kGreen);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Command1->setVisible(false);
    Command1->setEnabled(false);
    Command7 = new CommandButton(this, "Command7", 7560, 7200, 1575, 555, QStringLiteral("CANCELAR"));
    Command7->setBackColor(vbRed);
    Command7->setVisible(false);

    Timer1 = new Timer(this, "Timer1", 1);
    Timer2 = new Timer(this, "Timer2", 0);

    upperCase({Text6, Text7});
    Text6->KeyPress = [this](int& k) { enterMovesOn(k, Text7); };
    Text7->KeyPress = [this](int& k) { enterMovesOn(k, Combo1); };
    Combo1->KeyPress = [this](int& k) { enterMovesOn(k, Text2); };
    Combo3->KeyPress = [this](int& k) { enterMovesOn(k, Text2); };
    Text2->KeyPress = [this](int& k) { Text2_KeyPress(k); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    MSHFlexGrid2->Click = [this] { MSHFlexGrid2_Click(); };
    MSHFlexGrid3->Click = [this] { MSHFlexGrid3_Click(); };
    MSHFlexGrid4->Click = [this] { MSHFlexGrid4_Click(); };
    Combo2->Change = [this] { Combo2_Change(); };
    Command6->Click = [this] { Command6_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
}

void Crear_Usuario::Form_Load()
{
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Sucursal FROM Sucursal ORDER BY Sucursal"));
    while (q.next()) Combo1->AddItem(q.value(0).toString());
    Combo1->AddItem(QStringLiteral("TODOS"));
    Combo1->setText(kElegir);
    for (const QString& s : {kAcceso, kCajas, kDepositos}) Combo2->AddItem(s);
    Combo2->setListIndex(-1);
    Combo3->AddItem(QStringLiteral("HABILITADO"));
    Combo3->AddItem(QStringLiteral("DESABILITADO"));
}

bool Crear_Usuario::permitido()
{
    if (Permisos::esTodos()) return true;
    MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
    return false;
}

void Crear_Usuario::Timer1_Timer()
{
    Timer1->setInterval(0);
    if (!permitido()) {
        Unload();
        return;
    }
    FlexGrid* g = MSHFlexGrid1;
    g->setVisible(false);
    // The stored password never leaves the database: its column stays empty here.
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Cod_Usuario, Usuario, Sucursal, '' AS Password, Estado, "
                                                     "Cod_Funcionario, Online FROM Usuarios ORDER BY Cod_Usuario"));
    g->bind(q);
    g->setFixedCols(0);
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, 0).isEmpty()) continue;  // the empty row of an empty table
        const bool habilitado = g->TextMatrix(r, 4) == QLatin1String("0");
        g->setTextMatrix(r, 4, habilitado ? QStringLiteral("HABILITADO") : QStringLiteral("DESABILITADO"));
        if (!habilitado) g->setRowColors(r, vbRed, vbBlack);
    }
    encabezados(g, {QStringLiteral("CODIGO"), QStringLiteral("USUARIO"), QStringLiteral("SUCURSAL"),
                    QStringLiteral("PASSWORD"), QStringLiteral("ESTADO"), QString(), QString()},
                {1100, 2500, 2500, 0, 1300, 0, 0});
    g->setVisible(true);
}

void Crear_Usuario::Llenar_Permisos(const QString& codUsuario)
{
    const bool nuevo = codUsuario.isEmpty();

    // Menu codes. The mark column is filled only from the user's own rows.
    QSqlQuery m = db::exec(MYCONEX(), QStringLiteral("SELECT Cod_Permiso, Descripcion, '' AS Autor, orden, Modulo "
                                                     "FROM menu ORDER BY orden, Cod_Permiso"));
    MSHFlexGrid2->bind(m);
    MSHFlexGrid2->setFixedCols(0);

    QSqlQuery c = db::exec(MYCONEX(), QStringLiteral("SELECT Cod_Cuenta, Descripcion, Moneda, Sucursal, '' AS GUARDAR, "
                                                     "'' AS TRANF FROM Cuentas ORDER BY Cod_Cuenta"));
    MSHFlexGrid3->bind(c);
    MSHFlexGrid3->setFixedCols(0);

    QSqlQuery d = db::exec(MYCONEX(), QStringLiteral("SELECT Cod_Deposito, Descripcion, Sucursal, '' AS ACCEDER, "
                                                     "'' AS TRANSFER FROM Depositos WHERE Habilitado = '1' "
                                                     "ORDER BY Cod_Deposito"));
    MSHFlexGrid4->bind(d);
    MSHFlexGrid4->setFixedCols(0);

    cargado_.menu.clear();
    cargado_.cajas.clear();
    cargado_.depositos.clear();
    if (!nuevo) {
        // One read of the three lists: the grids are marked from it, and a change is later
        // saved only over these same lists.
        const Listas l = listasDe(MYCONEX(), codUsuario, false);
        cargado_.menu = l.menu;
        cargado_.cajas = l.cajas;
        cargado_.depositos = l.depositos;

        QSet<QString> codigosUsuario;
        for (const QString& e : l.menu) codigosUsuario.insert(e.trimmed());
        for (int r = 1; r < MSHFlexGrid2->Rows(); ++r)
            if (codigosUsuario.contains(MSHFlexGrid2->TextMatrix(r, 0).trimmed())) MSHFlexGrid2->setTextMatrix(r, 2, kMarca);

        // The marks of a box or a deposit, by its code as the box and deposit tables hold
        // it: a stored code is a text ("01" from an earlier program), and the database
        // matches it with the number, as the cash rights do, so the grid finds it the same
        // way.
        const auto marcas = [&](const QString& sql) {
            QHash<QString, std::pair<QString, QString>> out;
            QSqlQuery q = db::exec(MYCONEX(), sql, {codUsuario});
            while (q.next()) {
                auto& m = out[q.value(0).toString().trimmed()];
                if (q.value(1).toString() == kMarca) m.first = kMarca;
                if (q.value(2).toString() == kMarca) m.second = kMarca;
            }
            return out;
        };
        const auto cajas = marcas(QStringLiteral("SELECT c.Cod_Cuenta, p.Acceso, p.Transferencia FROM usuarios_permisos_cajas p "
                                                 "JOIN Cuentas c ON c.Cod_Cuenta = p.Cod_Caja WHERE p.Cod_Usuario = ?"));
        for (int r = 1; r < MSHFlexGrid3->Rows(); ++r) {
            const auto it = cajas.constFind(MSHFlexGrid3->TextMatrix(r, 0).trimmed());
            if (it == cajas.constEnd()) continue;
            MSHFlexGrid3->setTextMatrix(r, 4, it->first);
            MSHFlexGrid3->setTextMatrix(r, 5, it->second);
        }
        const auto depositos = marcas(QStringLiteral(
            "SELECT d.Cod_Deposito, p.Acceder, p.Transferir FROM Usuarios_Permisos_Depositos p "
            "JOIN Depositos d ON d.Cod_Deposito = p.Cod_Deposito WHERE p.Cod_Usuario = ?"));
        for (int r = 1; r < MSHFlexGrid4->Rows(); ++r) {
            const auto it = depositos.constFind(MSHFlexGrid4->TextMatrix(r, 0).trimmed());
            if (it == depositos.constEnd()) continue;
            MSHFlexGrid4->setTextMatrix(r, 3, it->first);
            MSHFlexGrid4->setTextMatrix(r, 4, it->second);
        }
    }
    arm(Timer2);
}

void Crear_Usuario::Timer2_Timer()
{
    Timer2->setInterval(0);
    encabezados(MSHFlexGrid2, {QStringLiteral("COD"), QStringLiteral("DESCRIPCION"), QStringLiteral("AUTOR")},
                {1000, 5000, 700, 0, 0});
    MSHFlexGrid3->setCols(6);
    encabezados(MSHFlexGrid3,
                {QStringLiteral("COD"), QStringLiteral("DESCRIPCION"), QStringLiteral("MONEDA"), QStringLiteral("SUC"),
                 QStringLiteral("GUARDAR"), QStringLiteral("TRANF")},
                {700, 2400, 850, 1100, 900, 900});
    encabezados(MSHFlexGrid4,
                {QStringLiteral("COD"), QStringLiteral("DEPOSITO"), QStringLiteral("SUCURSAL"), QStringLiteral("ACCEDER"),
                 QStringLiteral("TRANSFER.")},
                {700, 2800, 1300, 1000, 1000});
}

void Crear_Usuario::Combo2_Change()
{
    FlexGrid* elegido = nullptr;
    const QString t = Combo2->Text();
    if (t == kAcceso)
        elegido = MSHFlexGrid2;
    else if (t == kCajas)
        elegido = MSHFlexGrid3;
    else if (t == kDepositos)
        elegido = MSHFlexGrid4;
    if (!elegido) return;
    for (FlexGrid* g : {MSHFlexGrid2, MSHFlexGrid3, MSHFlexGrid4}) {
        if (g == elegido) {
            g->setLeft(kGridLeft);
            g->setTop(kGridTop);
            g->setVisible(true);
            g->raise();
        } else {
            g->setVisible(false);
        }
    }
}

void Crear_Usuario::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    const int r = g->Row();
    if (r < 1 || r >= g->Rows() || g->TextMatrix(r, 0).isEmpty()) return;
    if (!permitido()) return;
    Text1->setText(g->TextMatrix(r, 0));
    Text6->setText(g->TextMatrix(r, 1));
    Text7->setText(QString());  // a stored password is never loaded
    Combo1->setText(g->TextMatrix(r, 2));
    Combo3->setText(g->TextMatrix(r, 4));
    Text2->setText(g->TextMatrix(r, 5));
    cargado_.usuario = g->TextMatrix(r, 1);
    cargado_.sucursal = g->TextMatrix(r, 2);
    cargado_.estado = g->TextMatrix(r, 4);
    cargado_.funcionario = g->TextMatrix(r, 5);

    Frame2->setVisible(true);
    Frame2->setEnabled(false);
    g->setVisible(false);
    Label4->setVisible(true);
    Combo3->setVisible(true);
    Combo2->setVisible(true);
    Command6->setCaption(QStringLiteral("MODIFICAR"));
    Command5->setCaption(QStringLiteral("VOLVER"));
    Command1->setCaption(QStringLiteral("GUARDAR"));
    Command2->setEnabled(true);

    const QVariant nombre = db::scalar(MYCONEX(), QStringLiteral("SELECT Nombre FROM Funcionarios WHERE Cod_Funcionario = ?"),
                                       {Text2->Text().trimmed()});
    if (nombre.isValid()) Text3->setText(nombre.toString());

    Llenar_Permisos(Text1->Text());
}

void Crear_Usuario::MSHFlexGrid2_Click()
{
    if (!Frame2->isEnabled()) return;
    const int r = MSHFlexGrid2->Row();
    if (r < 1 || r >= MSHFlexGrid2->Rows()) return;
    toggle(MSHFlexGrid2, r, 2);
}

void Crear_Usuario::MSHFlexGrid3_Click()
{
    if (!Frame2->isEnabled()) return;
    const int r = MSHFlexGrid3->Row();
    const int c = MSHFlexGrid3->Col();
    if (r < 1 || r >= MSHFlexGrid3->Rows()) return;
    if (c == 4 || c == 5) toggle(MSHFlexGrid3, r, c);
}

void Crear_Usuario::MSHFlexGrid4_Click()
{
    if (!Frame2->isEnabled()) return;
    const int r = MSHFlexGrid4->Row();
    const int c = MSHFlexGrid4->Col();
    if (r < 1 || r >= MSHFlexGrid4->Rows()) return;
    if (c == 3 || c == 4) toggle(MSHFlexGrid4, r, c);
}

void Crear_Usuario::Command6_Click()
{
    if (!permitido()) return;
    if (Command6->Caption() == QLatin1String("NUEVO")) {
        // The new user's code is the one the database gives the row at OK.
        nuevo_.begin();
        Text1->setText(QString());
        Llenar_Permisos(QString());
        Frame2->setVisible(true);
        Frame2->setEnabled(true);
        Frame3->setVisible(false);
        MSHFlexGrid1->setVisible(false);
        Command1->setCaption(QStringLiteral("OK"));
        Command1->setVisible(true);
        Command1->setEnabled(true);
        Command7->setCaption(QStringLiteral("VOLVER"));
        Command7->setVisible(true);
        Combo2->setVisible(true);
        Text6->SetFocus();
    } else if (Command6->Caption() == QLatin1String("MODIFICAR")) {
        Frame2->setEnabled(true);
        Command1->setCaption(QStringLiteral("GUARDAR"));
        Command1->setVisible(true);
        Command1->setEnabled(true);
        Command7->setCaption(QStringLiteral("CANCELAR"));
        Command7->setVisible(true);
        Frame3->setVisible(false);
    }
}

void Crear_Usuario::Command7_Click()
{
    if (Command7->Caption() == QLatin1String("CANCELAR")) {
        Command7->setVisible(false);
        Command1->setVisible(false);
        Frame2->setEnabled(false);
        Frame3->setVisible(true);
    } else {
        reiniciar();
    }
}

void Crear_Usuario::Command5_Click()
{
    if (Command5->Caption() == QLatin1String("SALIR"))
        Unload();
    else
        reiniciar();
}

void Crear_Usuario::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        abrirBuscarFuncionario();
        return;
    }
    if (KeyAscii != vbKeyReturn) return;
    if (Text2->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME FUNCIONARIO"), vbOKOnly);
        return;
    }
    KeyAscii = 0;
    const QVariant nombre = db::scalar(MYCONEX(), QStringLiteral("SELECT Nombre FROM Funcionarios WHERE Cod_Funcionario = ?"),
                                       {Text2->Text().trimmed()});
    Text3->setText(nombre.isValid() ? nombre.toString() : QString());
    focusIfPossible(Combo2);
}

void Crear_Usuario::abrirBuscarFuncionario()
{
    // The employee dialog answers the tag "Crear_Usuario" with the employee's code in Text2.
    lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Crear_Usuario"));
}

bool Crear_Usuario::validar(bool nuevo, QString& sucursal)
{
    if (Text6->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME EL USUARIO"), vbOKOnly);
        focusIfPossible(Text6);
        return false;
    }
    // The login is stored trimmed.
    if (!fits(Text6->Text().trimmed(), Text6->MaxLength(), Text6->FieldName, Text6)) return false;
    if (nuevo && Passwords::significant(Text7->Text()).isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME UNA CLAVE"), vbOKOnly);
        focusIfPossible(Text7);
        return false;
    }
    // The scope must be one of the listed branches, or "TODOS".
    sucursal.clear();
    const QString typed = Combo1->Text().trimmed();
    for (int i = 0; i < Combo1->ListCount(); ++i)
        if (Combo1->List(i).compare(typed, Qt::CaseInsensitive) == 0) sucursal = Combo1->List(i);
    if (sucursal.isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR ELIJA UNA SUCURSAL"), vbOKOnly);
        focusIfPossible(Combo1);
        return false;
    }
    return true;
}

void Crear_Usuario::Command1_Click()
{
    if (!permitido()) return;
    const bool nuevo = Command1->Caption() == QLatin1String("OK");
    if (!nuevo && Command1->Caption() != QLatin1String("GUARDAR")) return;
    QString sucursal;
    if (!validar(nuevo, sucursal)) return;
    if (!nuevo &&
        MsgBox(QStringLiteral("Esta seguro que desea Modificar"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes)
        return;

    const QString usuario = Text6->Text().trimmed();
    // An employee found by number ("007" is employee 7) is stored under the register's own code.
    const QString tecleado = Text2->Text().trimmed();
    const QString empleado = lookup::partyCode(lookup::Register::Funcionarios, tecleado).value_or(tecleado);
    const QVariant codEmpleado = empleado.isEmpty() ? sinFuncionario() : QVariant(empleado);
    // Trailing spaces of a password never count: only spaces is no new password.
    const QString clave =
        Passwords::significant(Text7->Text()).isEmpty() ? QString() : Passwords::hash(Text7->Text());
    const QString codigo = Text1->Text().trimmed();

    enum class Resultado { Guardado, Duplicado, NoExiste, Modificado };
    Resultado res = Resultado::Guardado;
    const Cargado cargado = cargado_;
    // A name that is an account of the server that is not the system's can have no account
    // of its own: refused before anything is stored (the server compares account names byte
    // for byte, so a name written otherwise than the one loaded is another account).
    if ((nuevo || usuario.toUpper() != cargado.usuario.trimmed().toUpper()) &&
        Comandos_Consultas::cuentaAjena(BD_S(), usuario)) {
        MsgBox(QStringLiteral("ESTE NOMBRE ES YA UNA CUENTA DEL SERVIDOR QUE NO ES DEL SISTEMA: ELIJA OTRO NOMBRE"), vbOKOnly);
        focusIfPossible(Text6);
        return;
    }
    // The user as the save writes him: a new one by his data, a change by his code with
    // it; a new password typed by its digest of this run (never the password itself).
    const QVariantList datos = {usuario,       sucursal, Combo3->Text(), codEmpleado,
                                clave.isEmpty() ? QString() : Passwords::pressDigest(Text7->Text()),
                                marcasDe(MSHFlexGrid2, MSHFlexGrid3, MSHFlexGrid4)};
    const db::Document doc =
        nuevo ? db::Document{db::documentKey(QStringLiteral("NUEVO USUARIO"), datos),
                             QStringLiteral("USUARIO NUEVO %1").arg(usuario.toUpper()), &nuevo_}
              : db::Document{db::documentKey(QStringLiteral("CAMBIAR USUARIO"), QVariantList{codigo} + datos),
                             QStringLiteral("CAMBIO DEL USUARIO %1 (%2)").arg(codigo, usuario.toUpper())};
    try {
        const db::Kept kept = db::transact(BD_S(), doc, [&] {
            const auto fin = [&](Resultado r) { db::keep(BD_S(), QStringLiteral("res"), int(r)); };
            fin(Resultado::Guardado);
            QSqlDatabase c = BD_S();
            qint64 cod = 0;
            if (nuevo) {
                if (db::exists(c, QStringLiteral("SELECT 1 FROM Usuarios WHERE Usuario = ?"), {usuario})) {
                    fin(Resultado::Duplicado);
                    return;
                }
                // Rows still keyed by this name belong to an account gone before (or were
                // written to it after it went): the new user never reads them.
                moverNombre(c, usuario, nombreBorrado(0, usuario));
                const QVariant online = Comandos_Consultas::FECHA_SERVIDOR.isValid()
                                            ? QVariant(Comandos_Consultas::FECHA_SERVIDOR)
                                            : QVariant(QMetaType::fromType<QDateTime>());
                QSqlQuery ins = db::exec(c,
                                         QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, "
                                                        "Cod_Funcionario, Online) VALUES (?, ?, ?, ?, ?)"),
                                         {usuario, sucursal, clave, codEmpleado, online});
                // The key the database gave the new row.
                cod = ins.lastInsertId().toLongLong();
                if (cod <= 0) cod = db::scalar(c, QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
                if (cod <= 0) throw DbError(QStringLiteral("NO SE PUDO LEER EL CODIGO DEL NUEVO USUARIO"));
            } else {
                cod = codigo.toLongLong();
                // The user as he is now, locked: the change is saved only over what the
                // screen loaded (his row and his three lists), never over another
                // administrator's change made meanwhile.
                QSqlQuery actual = db::exec(c,
                                            QStringLiteral("SELECT Usuario, Sucursal, Estado, Cod_Funcionario FROM Usuarios "
                                                           "WHERE Cod_Usuario = ? FOR UPDATE"),
                                            {cod});
                if (!actual.next()) {
                    fin(Resultado::NoExiste);
                    return;
                }
                const QString nombreAnterior = actual.value(0).toString();
                const bool habilitado = actual.value(2).toString() == QLatin1String("0");
                const Listas listas = listasDe(c, cod, true);
                if (nombreAnterior != cargado.usuario || actual.value(1).toString() != cargado.sucursal ||
                    habilitado != (cargado.estado == QLatin1String("HABILITADO")) ||
                    actual.value(3).toString().trimmed() != cargado.funcionario.trimmed() || listas.menu != cargado.menu ||
                    listas.cajas != cargado.cajas || listas.depositos != cargado.depositos) {
                    fin(Resultado::Modificado);
                    return;
                }
                // The changes of one user take turns on every node of a cluster.
                db::takeTurn(c, QStringLiteral("Usuarios.") + QString::number(cod));
                if (db::exists(c, QStringLiteral("SELECT 1 FROM Usuarios WHERE Usuario = ? AND Cod_Usuario <> ?"),
                               {usuario, cod})) {
                    fin(Resultado::Duplicado);
                    return;
                }
                // Whether the typed name is still his, asked of the database: the rows keyed
                // by a name are found in its collation (PENA and PEÑA, JOSE and José are one
                // name there), so the rename decides in that same collation.
                const bool mismoNombre = db::exists(
                    c, QStringLiteral("SELECT 1 FROM Usuarios WHERE Cod_Usuario = ? AND Usuario = ?"), {cod, usuario});
                const QString estado =
                    Combo3->Text() == QLatin1String("DESABILITADO") ? QStringLiteral("1") : QStringLiteral("0");
                db::exec(c,
                         QStringLiteral("UPDATE Usuarios SET Usuario = ?, Sucursal = ?, Estado = ?, Cod_Funcionario = ? "
                                        "WHERE Cod_Usuario = ?"),
                         {usuario, sucursal, estado, codEmpleado, cod});
                // The password changes only when a new one was typed.
                if (!clave.isEmpty())
                    db::exec(c, QStringLiteral("UPDATE Usuarios SET Password = ? WHERE Cod_Usuario = ?"), {clave, cod});
                // A new name: the rows keyed by the old one follow the user, and rows still
                // keyed by the new one (of an account gone before) are never his.
                // A name written only otherwise (its case or its accents) is the same name:
                // his rows take the new spelling.
                if (!mismoNombre) {
                    moverNombre(c, usuario, nombreBorrado(0, usuario));
                    moverNombre(c, nombreAnterior, usuario);
                } else if (nombreAnterior != usuario) {
                    moverNombre(c, nombreAnterior, usuario);
                }
            }
            Guardar_Permisos(cod);
            db::keep(BD_S(), QStringLiteral("cod"), cod);
            Comandos_Consultas::guardarParaCuenta(BD_S(), cod, nuevo ? QString() : cargado.usuario, usuario,
                                                  !clave.isEmpty());
        });
        res = Resultado(kept.value(QStringLiteral("res")).toInt());
        // On a company's server the person's own account follows his row (made, renamed,
        // locked, its role, its new password), once the row is stored.
        if (res == Resultado::Guardado)
            ajustarCuentaDe(nuevo ? QString() : cargado.usuario, kept.value(QStringLiteral("cod")).toLongLong(), Text7->Text());
    } catch (const DbError& e) {
        if (e.nativeCode() != 1062) throw;  // 1062: the name was taken meanwhile
        res = Resultado::Duplicado;
    }
    if (res == Resultado::Duplicado) {
        MsgBox(QStringLiteral("ESTE USUARIO YA EXISTE"), vbOKOnly);
        focusIfPossible(Text6);
        return;
    }
    if (res == Resultado::NoExiste) {
        MsgBox(QStringLiteral("ESTE USUARIO YA NO EXISTE"), vbOKOnly);
        return;
    }
    if (res == Resultado::Modificado) {
        MsgBox(QStringLiteral("EL USUARIO FUE MODIFICADO EN OTRA ESTACION"), vbOKOnly);
        recargarUsuario(codigo);
        return;
    }
    reiniciar();
}

void Crear_Usuario::recargarUsuario(const QString& codUsuario)
{
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Usuario, Sucursal, Estado, Cod_Funcionario FROM Usuarios WHERE Cod_Usuario = ?"),
                           {codUsuario});
    if (!q.next()) {
        reiniciar();
        return;
    }
    cargado_.usuario = q.value(0).toString();
    cargado_.sucursal = q.value(1).toString();
    cargado_.estado =
        q.value(2).toString() == QLatin1String("0") ? QStringLiteral("HABILITADO") : QStringLiteral("DESABILITADO");
    cargado_.funcionario = q.value(3).toString();
    Text6->setText(cargado_.usuario);
    Text7->setText(QString());
    Combo1->setText(cargado_.sucursal);
    Combo3->setText(cargado_.estado);
    Text2->setText(cargado_.funcionario);
    const QVariant nombre = db::scalar(MYCONEX(), QStringLiteral("SELECT Nombre FROM Funcionarios WHERE Cod_Funcionario = ?"),
                                       {cargado_.funcionario.trimmed()});
    Text3->setText(nombre.isValid() ? nombre.toString() : QString());
    Llenar_Permisos(codUsuario);
    // Back in the picked-user state: MODIFICAR starts a change over the data as it now is.
    Command7->setVisible(false);
    Command1->setVisible(false);
    Frame2->setEnabled(false);
    Frame3->setVisible(true);
}

namespace {

// One permission grid written for a user: the rows of the codes the grid lists are
// replaced (any other code the user holds stays), then one row is inserted for each grid
// row that grants something. `fila` gives the values of the columns for grid row r, or
// nothing when that row grants nothing.
void reemplazarPermisos(QSqlDatabase c, const FlexGrid* grid, qint64 codUsuario, const QString& tabla,
                        const QString& columnaCodigo, const QString& columnas,
                        const std::function<std::optional<QVariantList>(int)>& fila)
{
    const QVariantList listados = codigos(grid);
    if (!listados.isEmpty()) {
        QVariantList binds{codUsuario};
        binds += listados;
        db::exec(c,
                 QStringLiteral("DELETE FROM %1 WHERE Cod_Usuario = ? AND %2 IN (%3)")
                     .arg(tabla, columnaCodigo, db::placeholders(listados.size())),
                 binds);
    }
    for (int r = 1; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 0).trimmed().isEmpty()) continue;
        const std::optional<QVariantList> valores = fila(r);
        if (!valores) continue;
        db::exec(c,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, db::placeholders(valores->size())),
                 *valores);
    }
}

}  // namespace

void Crear_Usuario::Guardar_Permisos(qint64 codUsuario)
{
    QSqlDatabase c = BD_S();
    const auto codigo = [](const FlexGrid* g, int r) { return QVariant(g->TextMatrix(r, 0).trimmed()); };

    // Menu codes: a marked row grants its code.
    reemplazarPermisos(c, MSHFlexGrid2, codUsuario, QStringLiteral("Usuario_Permisos"), QStringLiteral("Permisos"),
                       QStringLiteral("Cod_Usuario, Permisos"), [&](int r) -> std::optional<QVariantList> {
                           if (MSHFlexGrid2->TextMatrix(r, 2) != kMarca) return std::nullopt;
                           return QVariantList{codUsuario, codigo(MSHFlexGrid2, r)};
                       });
    // Cash boxes: use and transfer.
    reemplazarPermisos(c, MSHFlexGrid3, codUsuario, QStringLiteral("usuarios_permisos_cajas"), QStringLiteral("Cod_Caja"),
                       QStringLiteral("Cod_Caja, Cod_Usuario, Acceso, Transferencia"),
                       [&](int r) -> std::optional<QVariantList> {
                           const QString usar = marca(MSHFlexGrid3->TextMatrix(r, 4));
                           const QString transferir = marca(MSHFlexGrid3->TextMatrix(r, 5));
                           if (usar.isEmpty() && transferir.isEmpty()) return std::nullopt;
                           return QVariantList{codigo(MSHFlexGrid3, r), codUsuario, usar, transferir};
                       });
    // Deposits: access and transfer.
    reemplazarPermisos(c, MSHFlexGrid4, codUsuario, QStringLiteral("Usuarios_Permisos_Depositos"),
                       QStringLiteral("Cod_Deposito"), QStringLiteral("Cod_Usuario, Cod_Deposito, Acceder, Transferir"),
                       [&](int r) -> std::optional<QVariantList> {
                           const QString acceder = marca(MSHFlexGrid4->TextMatrix(r, 3));
                           const QString transferir = marca(MSHFlexGrid4->TextMatrix(r, 4));
                           if (acceder.isEmpty() && transferir.isEmpty()) return std::nullopt;
                           return QVariantList{codUsuario, codigo(MSHFlexGrid4, r), acceder, transferir};
                       });
}

void Crear_Usuario::Command2_Click()
{
    if (!permitido()) return;
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR "), vbYesNo, QStringLiteral(" MARVO ")) != vbYes) return;
    const qint64 cod = Text1->Text().trimmed().toLongLong();
    const db::Document doc{db::documentKey(QStringLiteral("ELIMINAR USUARIO"), {cod}),
                           QStringLiteral("ELIMINACION DEL USUARIO %1 (%2)").arg(cod).arg(Text6->Text().trimmed().toUpper())};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        QSqlDatabase c = BD_S();
        const QVariant nombre =
            db::scalar(c, QStringLiteral("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ? FOR UPDATE"), {cod});
        db::takeTurn(c, QStringLiteral("Usuarios.") + QString::number(cod));
        // His messages and projects stay stored under a name no later user can take.
        if (nombre.isValid()) moverNombre(c, nombre.toString(), nombreBorrado(cod, nombre.toString()));
        for (const char* tabla : {"Usuarios", "Usuario_Permisos", "usuarios_permisos_cajas", "Usuarios_Permisos_Depositos"})
            db::exec(c, QStringLiteral("DELETE FROM %1 WHERE Cod_Usuario = ?").arg(QLatin1String(tabla)), {cod});
        db::keep(c, QStringLiteral("nombre"), nombre.isValid() ? nombre.toString() : QString());
        Comandos_Consultas::guardarParaCuenta(c, cod, nombre.isValid() ? nombre.toString() : QString(), QString(), false);
    });
    // His server account goes with his row, his sessions ended.
    ajustarCuentaDe(kept.value(QStringLiteral("nombre")).toString(), cod, QString());
    reiniciar();
}

void Crear_Usuario::ajustarCuentaDe(const QString& anterior, qint64 codUsuario, const QString& clave)
{
    try {
        const QString faltan = Comandos_Consultas::ajustarCuenta(anterior, codUsuario, clave);
        if (!faltan.isEmpty())
            MsgBox(Comandos_Consultas::mensajeSesionesEnOtrosNodos(Text6->Text().trimmed().toUpper(), faltan),
                   vbOKOnly | vbExclamation, QStringLiteral("MARVO"));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("EL USUARIO FUE GUARDADO, PERO SU CUENTA DEL SERVIDOR NO SE PUDO AJUSTAR: %1. "
                              "GUARDELO DE NUEVO")
                   .arg(e.driverText().isEmpty() ? e.message() : e.driverText()),
               vbOKOnly | vbCritical, QStringLiteral("MARVO"));
    }
}

void Crear_Usuario::reiniciar()
{
    Unload();
    // A fresh screen, loaded now and shown modal as soon as this event is over.
    QPointer<Crear_Usuario> fresco = Crear_Usuario::get();
    QTimer::singleShot(0, fresco, [fresco] {
        if (fresco && !fresco->isVisible()) fresco->ShowModal();
    });
}
