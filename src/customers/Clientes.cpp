/*
 * Runs a customer screen in two tabs: a search list, and the fields of one customer, which stay
 * locked except during an entry or a change. One table, campos(), ties columns to controls, and
 * the pick, the clearing, the length limits and the save all walk through it. Searches and picks
 * read through MYCONEX; deletions and saves run as transactions on BD_S. The mode is kept in the
 * captions of Command1, Command8 and Label41, and in which button frame is visible. Loading,
 * deleting and saving end by arming Timer2, whose handler searches again and puts the screen back
 * in its browsing state.
 */
#include "customers/Clientes.h"

#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <optional>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// These captions double as the screen's mode: Command1_Click compares its button with the first
// two and Command8_Click with the other two. A button given any other text does nothing when
// clicked.
const QString kNuevo = QStringLiteral("NUEVO");
const QString kModificar = QStringLiteral("MODIFICAR");
const QString kOk = QStringLiteral("OK");
const QString kSalvar = QStringLiteral("SALVAR");
const QString kSinSucursal = QStringLiteral("NO EXISTENTE");  // names no branch
// The save reads the date box as it stands, so a box left untouched stores 1 January 2000 rather
// than a null.
const QString kFechaVacia = QStringLiteral("01-01-2000");       // a birth date not given
const QString kMascaraFecha = QStringLiteral("##-##-####");
constexpr int kFilasBusqueda = 50;

// Colours of the state notice.
constexpr quint32 kAzulOscuro = 8388608;  // &H800000
// Blue is in the high byte and red in the low one: 8388608 is blue 128, 192 is red 192.
constexpr quint32 kRojoOscuro = 192;      // &HC0

// The tab pages start below the tab strip's own row of tabs.
constexpr int kFilaPestanas = 360;

// One customer field and the column that stores it. The ordinal is the column's place in
// Clientes; the maximum length is the column's, so the database never refuses a text.
struct Campo {
    int ordinal;
    const char* columna;
    // A function that finds the control, not a pointer to it: the table is built once and serves
    // each instance of the screen, including the fresh one loaded by Command3_Click.
    QWidget* (*campo)(const Clientes*);
    int largo;
};

// The lambda captures nothing, so it converts to the plain function pointer in Campo. The control
// argument is pasted in as a member name and must be a member of Clientes.
#define CAMPO(ordinal, columna, control, largo) \
    Campo { ordinal, columna, [](const Clientes* f) -> QWidget* { return f->control; }, largo }

// Every field the save writes and the pick shows, in column order; the birth date aside.
const std::vector<Campo>& campos()
{
    // The pick reads its result by position in this list: with these 26 rows, the birth date is
    // value 26 and the state value 27. A row added here joins the SELECT, the INSERT, the UPDATE,
    // the clearing and the length limits at once, so its column must exist in Clientes.
    static const std::vector<Campo> c = {
        CAMPO(1, "CI", Text1, 30),
        CAMPO(2, "Ruc", Text8, 30),
        CAMPO(3, "Nombre", Text2, 255),
        CAMPO(4, "Sucursal", Text9, 60),
        CAMPO(5, "Fantasia", Text10, 255),
        CAMPO(6, "Telefono", Text11, 60),
        CAMPO(7, "Direccion", Text29, 20000),
        CAMPO(8, "Barrio", Text13, 100),
        CAMPO(9, "Ciudad", Text14, 100),
        CAMPO(10, "Observacion", Text15, 20000),
        CAMPO(11, "Ruc_Id", Text26, 5),
        CAMPO(12, "Telefono_2", Text5, 60),
        CAMPO(13, "Telefono_3", Text6, 60),
        CAMPO(14, "Email", Text28, 255),
        CAMPO(15, "Firmante", Text34, 255),
        CAMPO(16, "Referencia_Per_1", Text7, 255),
        CAMPO(17, "Referencia_Per_2", Text24, 255),
        CAMPO(18, "Referencia_Per_1_Dato", Text23, 255),
        CAMPO(19, "Referencia_Per_2_Dato", Text27, 255),
        CAMPO(20, "Nacionalidad", Text4, 60),
        CAMPO(25, "Referencia_Com_1", Text400, 255),
        CAMPO(26, "Referencia_Com_1_Dato", Text401, 255),
        CAMPO(27, "Referencia_Com_2", Text402, 255),
        CAMPO(28, "Referencia_Com_2_Dato", Text403, 255),
        CAMPO(31, "Departamento", Text3, 100),
        CAMPO(32, "Profesion", Text12, 100),
    };
    return c;
}

// The table holds its controls as plain QWidget, so each class is tried in turn. Any other class
// gives an empty text without a warning; a new kind of control needs a branch here, in ponerTexto
// and in limitar.
QString textoDe(QWidget* w)
{
    if (auto* t = dynamic_cast<TextBox*>(w)) return t->Text();
    if (auto* a = dynamic_cast<TextArea*>(w)) return a->Text();
    if (auto* c = dynamic_cast<ComboBox*>(w)) return c->Text();
    return {};
}

// The counterpart of textoDe. A null string empties the control, which is how Limpiar_Cliente uses
// it.
void ponerTexto(QWidget* w, const QString& text)
{
    if (auto* t = dynamic_cast<TextBox*>(w)) t->setText(text);
    else if (auto* a = dynamic_cast<TextArea*>(w)) a->setText(text);
    else if (auto* c = dynamic_cast<ComboBox*>(w)) {
        // The branch has no list: the one the screen sets is the only one the save takes.
        c->hold(text);
    }
}

// The save names a text too long for its column by the column ("TELEFONO 2").
void limitar(QWidget* w, int largo, const char* columna)
{
    const QString nombre = QString::fromLatin1(columna).toUpper().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (auto* t = dynamic_cast<TextBox*>(w)) {
        t->setMaxLength(largo, nombre);
    } else if (auto* a = dynamic_cast<TextArea*>(w)) {
        a->MaxLength = largo;
        a->FieldName = nombre;
    } else if (auto* c = dynamic_cast<ComboBox*>(w)) {
        c->setMaxLength(largo, nombre);
    }
}

// The session's effective branch: the branch a new customer starts with.
QString sucursalDeSesion()
{
    return session::Session::current().branch;
}

// A customer code as the screen holds it (a grid cell, the code label) read as a number.
std::optional<qlonglong> codigoDe(const QString& text)
{
    // The result is empty when the text holds no code. The search then compares with -1, while the
    // pick, the deletion and the save answer that the customer does not exist.
    return lookup::codeOf(text);
}

// The disabled data frame still shows its fields legibly: they are read, not edited.
void legibleSinHabilitar(QWidget* w)
{
    // Only the Disabled group is overwritten, each role taking its own Active colour, so the
    // enabled look does not change.
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    w->setPalette(p);
}

}  // namespace

QString Clientes::mensajeNoExiste()
{
    return QStringLiteral("EL CLIENTE NO EXISTE");
}

// The code and the branch are those of the customer found by the save's duplicate query, not the
// ones on the screen.
QString Clientes::mensajeYaCadastrado(const QString& codigo, const QString& sucursal)
{
    return QStringLiteral("ESTE CLIENTE YA ESTA CADASTRADO, EL CODIGO DEL CLIENTE ES EL  -   ") + codigo +
           QStringLiteral("   - Y SU SUCURSAL ES DE ") + sucursal;
}

QString Clientes::mensajeSinConexion()
{
    return QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS");
}

Clientes::Clientes()
    : FormOf("Clientes", QStringLiteral("MARVO - CLIENTES"), 16140, 10500)
{
    SSTab1 = new SSTab(this, "SSTab1", 120, 120, 14055, 8895,
                       {QStringLiteral("LISTADO DE CLIENTES"), QStringLiteral("DATOS DE CLIENTES")});
    QWidget* lista = SSTab1->Page(0);
    QWidget* datos = SSTab1->Page(1);

    // ---- list tab
    MSHFlexGrid1 = new FlexGrid(lista, "MSHFlexGrid1", 120, 480 - kFilaPestanas, 13815, 7575);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setCols(6);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setSelectionByRow(true);
    // 1050 wide, not 1000: "BUSCAR" in bold Arial 12 takes 68 to 70 pixels.
    Label31 = new Label(lista, "Label31", 120, 8190 - kFilaPestanas, 1050, 300, QStringLiteral("BUSCAR"));
    Label31->setFont(QStringLiteral("Arial"), 12, true);
    Text16 = new TextBox(lista, "Text16", 1200, 8130 - kFilaPestanas, 9975, 405);
    Text16->setFont(QStringLiteral("Arial"), 12, true);
    Text16->UpperCase = true;
    // The interval 0 leaves the timer idle until arm() starts it.
    Timer2 = new Timer(this, "Timer2", 0);

    // ---- data tab
    Frame22 = new Frame(datos, "Frame22", 1800, 360 - kFilaPestanas, 10215, 8415);
    Frame22->setStyleSheet(QStringLiteral("QGroupBox#Frame22 { border: none; margin: 0; padding: 0; }"));
    legibleSinHabilitar(Frame22);
    QWidget* f = Frame22;

    auto etiqueta = [f](const char* name, int left, int top, int width, const QString& caption) {
        // The 45 added here lets a caption and its field be given the same top: row 960 puts the
        // caption at 1005, about level with the middle of the 315-high field.
        auto* l = new Label(f, name, left, top + 45, width, 255, caption);
        l->setFont(QStringLiteral("Arial"), 8.25, true);
        return l;
    };
    auto texto = [f](const char* name, int left, int top, int width) {
        auto* t = new TextBox(f, name, left, top, width, 315);
        t->setFont(QStringLiteral("Verdana"), 8.25);
        return t;
    };
    auto area = [f](const char* name, int top) {
        auto* a = new TextArea(f, name, 2160, top, 7815, 795);
        a->setFont(QStringLiteral("Verdana"), 8.25);
        a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return a;
    };
    // The long captions take two lines beside their field.
    auto dosLineas = [](Label* l) {
        l->setWordWrap(true);
        // Takes back the 45 added by etiqueta and goes 30 above the field. For the row at 1440 the
        // caption moves from 1485 to 1410 and ends at 1815, clear of the next row at 1860.
        l->Move(l->Left(), l->Top() - 75, l->Width(), 405);
        return l;
    };
    constexpr int L = 120;    // labels
    constexpr int W = 1995;   // label width
    constexpr int X = 2160;   // fields
    constexpr int Full = 7815;

    Label40 = etiqueta("Label40", L, 360, W, QStringLiteral("CODIGO"));
    Label41 = new Label(f, "Label41", X, 360, 1815, 375, kNuevo);
    Label41->setFont(QStringLiteral("Arial"), 12, true);
    Label49 = new Label(f, "Label49", 4080, 360, 5895, 375, QStringLiteral("FALTA AUTORIZAR ESTE  CADASTRO"));
    Label49->setFont(QStringLiteral("Arial"), 12, true);
    Label49->setForeColor(kRojoOscuro);
    Label49->setVisible(false);

    Label1 = etiqueta("Label1", L, 960, W, QStringLiteral(" RUC"));
    Text8 = texto("Text8", X, 960, 2175);
    Text26 = texto("Text26", X + 2235, 960, 375);
    Label2 = dosLineas(etiqueta("Label2", L, 1440, W, QStringLiteral("RAZON SOCIAL O NOMBRE")));
    Text2 = texto("Text2", X, 1440, Full);
    Text2->setFontBold(true);
    Label3 = etiqueta("Label3", L, 1860, W, QStringLiteral("FANTASIA"));
    Text10 = texto("Text10", X, 1860, Full);
    Label4 = etiqueta("Label4", L, 2280, W, QStringLiteral("CEDULA ID"));
    Text1 = texto("Text1", X, 2280, 2175);
    Label5 = dosLineas(etiqueta("Label5", L, 2740, W, QStringLiteral("FIRMANTE RESPONSABLE")));
    Label5->setForeColor(0x404040);
    Label5->setTransparent(true);
    Text34 = texto("Text34", X, 2740, Full);
    Label6 = etiqueta("Label6", L, 3180, W, QStringLiteral("TELEFONO"));
    Text11 = texto("Text11", X, 3180, 2535);
    Text5 = texto("Text5", X + 2640, 3180, 2535);
    Text6 = texto("Text6", X + 5280, 3180, 2535);
    Label7 = etiqueta("Label7", L, 3645, W, QStringLiteral("PROFESION"));
    Text12 = texto("Text12", X, 3645, 3135);
    Label8 = etiqueta("Label8", 5400, 3645, 855, QStringLiteral("E-MAIL"));
    Text28 = texto("Text28", 6240, 3645, 3735);
    Label9 = etiqueta("Label9", L, 4080, W, QStringLiteral("BARRIO"));
    Text13 = texto("Text13", X, 4080, 2295);
    Label10 = etiqueta("Label10", 4560, 4080, 855, QStringLiteral("CIUDAD"));
    Text14 = texto("Text14", 5400, 4080, 2055);
    Label11 = etiqueta("Label11", 7560, 4080, 615, QStringLiteral("DPTO."));
    Text3 = texto("Text3", 8160, 4080, 1815);
    Label12 = etiqueta("Label12", L, 4500, W, QStringLiteral("DIRECCION ACTUAL"));
    Text29 = area("Text29", 4500);
    Label13 = etiqueta("Label13", L, 5430, W, QStringLiteral("SUCURSAL"));
    Text9 = new ComboBox(f, "Text9", X, 5430, 2295, 315, ComboBox::DropdownCombo);
    Text9->setFont(QStringLiteral("Verdana"), 8.25);
    Label14 = etiqueta("Label14", 4560, 5430, 1215, QStringLiteral("NASCIMIENTO"));
    MaskEdBox1 = new MaskEdBox(f, "MaskEdBox1", 5820, 5430, 1335, 315, kMascaraFecha);
    MaskEdBox1->setFont(QStringLiteral("Verdana"), 8.25);
    Label15 = etiqueta("Label15", 7260, 5430, 1335, QStringLiteral("NACIONALIDAD"));
    Text4 = texto("Text4", 8640, 5430, 1335);
    Label16 = etiqueta("Label16", L, 5880, W, QStringLiteral("REFERENCIA PER. 1"));
    Text7 = texto("Text7", X, 5880, 4455);
    Text23 = texto("Text23", X + 4560, 5880, 3255);
    Label17 = etiqueta("Label17", L, 6300, W, QStringLiteral("REFERENCIA PER. 2"));
    Text24 = texto("Text24", X, 6300, 4455);
    Text27 = texto("Text27", X + 4560, 6300, 3255);
    Label18 = etiqueta("Label18", L, 6720, W, QStringLiteral("REFERENCIA COM. 1"));
    Text400 = texto("Text400", X, 6720, 4455);
    Text401 = texto("Text401", X + 4560, 6720, 3255);
    Label19 = etiqueta("Label19", L, 7140, W, QStringLiteral("REFERENCIA COM. 2"));
    Text402 = texto("Text402", X, 7140, 4455);
    Text403 = texto("Text403", X + 4560, 7140, 3255);
    Label20 = etiqueta("Label20", L, 7620, W, QStringLiteral("OBSERVACION"));
    Text15 = area("Text15", 7620);
    Frame22->setEnabled(false);

    // Must come after the last field is created, because each entry of campos() reads a member
    // pointer that the lines above have set.
    for (const Campo& c : campos()) limitar(c.campo(this), c.largo, c.columna);

    // ---- buttons
    Frame1 = new Frame(this, "Frame1", 14280, 360, 1695, 2295);
    Command1 = new CommandButton(Frame1, "Command1", 120, 240, 1455, 555, kNuevo);
    Command27 = new CommandButton(Frame1, "Command27", 120, 900, 1455, 555, QStringLiteral("ELIMINAR"));
    // Only a pick enables this button, and only for a user with the right to delete.
    Command27->setEnabled(false);
    Command5 = new CommandButton(Frame1, "Command5", 120, 1560, 1455, 555, QStringLiteral("&SALIR"));
    Frame16 = new Frame(this, "Frame16", 120, 9360, 3375, 795);
    Command8 = new CommandButton(Frame16, "Command8", 120, 180, 1455, 495, kOk);
    Command3 = new CommandButton(Frame16, "Command3", 1800, 180, 1455, 495, QStringLiteral("CANCELAR"));
    // Frame16 and Frame1 trade places: one holds the buttons of an open entry, the other those for
    // browsing.
    Frame16->setVisible(false);

    conectarCampos();
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command27->Click = [this] { Command27_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    // QTabWidget emits currentChanged for a change made by code as well as for a click, so
    // SSTab1_Click has to hold for both.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { fire(std::function<void()>([this] { SSTab1_Click(); })); });
}

// ------------------------------------------------------------------ loading and the list

void Clientes::Form_Load()
{
    SSTab1->setTab(0);
    Comandos_Consultas::Abrir_MYCONEX();
    // The second connection is tried only when the first is open; the screen needs both, one to
    // read and one to write.
    if (MYCONEX().isOpen()) Comandos_Consultas::Abrir_BD_S();
    // Mostrar and Command3_Click read this flag after loading and unload the screen instead of
    // showing it when it is false.
    conectado_ = MYCONEX().isOpen() && BD_S().isOpen();
    if (!conectado_) {
        MsgBox(mensajeSinConexion(), vbCritical, QStringLiteral(" MARVO "));
        // Leaves before the timer is armed, so no search runs without a connection.
        return;
    }
    Frame16->Move(120, 9360, Frame16->Width(), Frame16->Height());
    try {
        llenarSucursales();
    } catch (const std::exception& e) {
        // The branches are asked again by every search; the screen stays open.
        reportError(e);
    }
    arm(Timer2);
}

void Clientes::Mostrar()
{
    Clientes* f = get();
    if (!f->conectado_) {
        // Unloading the failed screen lets the next call load a new one and try the connections
        // again.
        f->Unload();
        return;
    }
    f->Show();
}

void Clientes::llenarSucursales()
{
    // Permission 73 is asked afresh, so a right taken away counts at the next search.
    const bool encarnacion = Permisos::tiene(Permisos::Codigo::CLIENTES_VER_ENCARNACION);
    // The search has four placeholders for branches, so all four places must be filled. Without
    // the permission the second place takes the name that matches no branch, and the statement
    // keeps its shape.
    Sucursales_Busqueda = {QStringLiteral("QUELMA"), encarnacion ? QStringLiteral("ENCARNACION") : kSinSucursal,
                           kSinSucursal, kSinSucursal};
}

void Clientes::Timer2_Timer()
{
    // Stopped before anything can fail, so that a failing search is not repeated by the timer.
    Timer2->setInterval(0);
    // Hidden while it is refilled; the normal path and the catch below must both show it again.
    MSHFlexGrid1->setVisible(false);
    try {
        llenarSucursales();
        // Built after llenarSucursales because it binds the branch names set there.
        const Consulta c = consultaBusqueda();
        QSqlQuery q = db::exec(MYCONEX(), c.sql, c.binds);
        lookup::fill(MSHFlexGrid1, q);
    } catch (...) {
        // The list keeps what it showed; the failure is reported by the caller of the handler.
        MSHFlexGrid1->setVisible(true);
        // A change in progress has disabled the search box; it is given back here too, so the user
        // can search again after a failure.
        Text16->setEnabled(true);
        throw;
    }
    Formato_Grilla();
    Limpiar_Cliente();
    // Must come before setTab(0) below: while Frame1 is hidden, SSTab1_Click refuses the list tab
    // and goes back to the previous one.
    Frame1->setVisible(true);
    Frame16->setVisible(false);
    // A pick leaves MODIFICAR on this button; with the fields cleared there is no customer left to
    // change.
    Command1->setCaption(kNuevo);
    Command1->setEnabled(true);
    MSHFlexGrid1->setVisible(true);
    MSHFlexGrid1->setEnabled(true);
    SSTab1->setTab(0);
    Text16->setEnabled(true);
    focusIfPossible(Text16);
}

Clientes::Consulta Clientes::consultaBusqueda() const
{
    // The binds must follow the order of the question marks: four branches, two name patterns,
    // then the code. An empty search text adds no condition and lists the latest codes of the
    // allowed branches.
    QString sql = QStringLiteral(
        "SELECT Cod_Cliente, CI, Ruc, Nombre AS `RAZON SOCIAL`, Fantasia AS NOMBRE, Ciudad FROM Clientes "
        "WHERE Estado_Cliente <> '2' AND Sucursal IN (?, ?, ?, ?)");
    QVariantList binds;
    for (const QString& s : Sucursales_Busqueda) binds << s;
    const QString t = Text16->Text();
    if (!t.isEmpty()) {
        const QString patron = db::likeContains(t);
        binds << patron << patron;
        if (Modo_Busqueda == 1) {
            // After Enter the code must be the text itself; a text that is no number is no code.
            sql += QStringLiteral(" AND (Nombre LIKE ? OR Fantasia LIKE ? OR Cod_Cliente = ?)");
            binds << codigoDe(t).value_or(-1);
        } else {
            // The cast lets part of a code match: "12" finds 12, 120 and 312, where the exact mode
            // finds only 12. The parentheses matter in both modes; without them a match on
            // Fantasia or the code would bypass the state and branch conditions and list deleted
            // customers. The starting mode -1 also comes here.
            sql += QStringLiteral(" AND (Nombre LIKE ? OR Fantasia LIKE ? OR CAST(Cod_Cliente AS CHAR) LIKE ?)");
            binds << patron;
        }
    }
    // Highest codes first, so when more than 50 customers match, the lower codes are the ones left
    // out.
    sql += QStringLiteral(" ORDER BY Cod_Cliente DESC LIMIT %1").arg(kFilasBusqueda);
    return {sql, binds};
}

void Clientes::Formato_Grilla()
{
    // Widths and titles follow the column order of the SELECT in consultaBusqueda. The code has to
    // stay in column 0, where the pick reads it.
    lookup::setWidths(MSHFlexGrid1, {1100, 1100, 1100, 5000, 3500, 1700});
    lookup::setTitles(MSHFlexGrid1, {"COD", "CEDULA", "RUC", "RAZON SOCIAL O NOMBRE", "FANTASIA", "CIUDAD"});
    MSHFlexGrid1->setRow(0);
    MSHFlexGrid1->setCol(0);
    MSHFlexGrid1->setVisible(true);
}

// ------------------------------------------------------------------ picking a customer

void Clientes::MSHFlexGrid1_Click()
{
    const int fila = MSHFlexGrid1->MouseRow();
    // Row 0 holds the titles, and the pointer may be outside the rows; such clicks pick nothing.
    if (fila < MSHFlexGrid1->FixedRows() || fila >= MSHFlexGrid1->Rows()) return;
    MSHFlexGrid1->setRow(fila);
    const QString codigo = MSHFlexGrid1->TextMatrix(fila, 0);

    // Everything is read first, so that a failing read leaves the screen as it was.
    const bool eliminar = Permisos::tiene(Permisos::Codigo::CLIENTES_ELIMINAR);
    QStringList columnas;
    for (const Campo& c : campos()) columnas << QString::fromLatin1(c.columna);
    // Added after the fields of campos(), so they are read below at positions n and n + 1.
    columnas << QStringLiteral("Nascimiento") << QStringLiteral("Estado_Cliente");
    // Stays empty both when the cell holds no code and when no row has that code; the two cases
    // get the same message.
    std::optional<QSqlQuery> fila_;
    if (const auto cod = codigoDe(codigo)) {
        QSqlQuery q = db::exec(MYCONEX(),
                               QStringLiteral("SELECT %1 FROM Clientes WHERE Cod_Cliente = ?").arg(columnas.join(u", ")),
                               {*cod});
        // Moved out only after next() has succeeded, so the kept query already stands on its row
        // and can be read later without another step.
        if (q.next()) fila_ = std::move(q);
    }

    // Has to precede the captions below, because it sets Label41 back to NUEVO and would wipe the
    // picked code.
    Limpiar_Cliente();
    Command1->setCaption(kModificar);
    if (eliminar) Command27->setEnabled(true);
    Label41->setCaption(codigo);
    if (!fila_) {
        MsgBox(mensajeNoExiste(), vbOKOnly);
        // Undoes the captions and the button set just above. The list tab stays in front, since
        // the change of tab is not reached.
        volverAlInicio();
        return;
    }
    const QSqlQuery& q = *fila_;
    const int n = int(campos().size());
    for (int i = 0; i < n; ++i) ponerTexto(campos()[i].campo(this), q.value(i).toString());
    const QDate nacimiento = q.value(n).toDate();
    MaskEdBox1->setMask(kMascaraFecha);
    // A null date in the table gives an invalid QDate and shows the placeholder; 7 March 1985
    // shows as 07-03-1985.
    MaskEdBox1->setText(nacimiento.isValid() ? Format(nacimiento, QStringLiteral("dd-mm-yyyy")) : kFechaVacia);

    // Only '0' hides the notice. The save inserts new customers with '1', so they show it in blue
    // until their state is changed.
    const QString estado = q.value(n + 1).toString();
    if (estado == QLatin1String("0")) {
        Label49->setVisible(false);
    } else {
        Label49->setVisible(true);
        if (estado == QLatin1String("1") || estado == QLatin1String("3")) {
            Label49->setCaption(QStringLiteral("FALTA AUTORIZAR ESTE CADASTRO"));
            Label49->setForeColor(kAzulOscuro);
        } else if (estado == QLatin1String("4")) {
            Label49->setCaption(QStringLiteral("CLIENTE SIN AUTORIZACION DE CREDITO"));
            Label49->setForeColor(kRojoOscuro);
        }
    }
    SSTab1->setTab(1);
    SSTab1->setFocus(Qt::OtherFocusReason);
}

// Does not touch the fields: a failed pick has already cleared them, and after a deletion the
// timer's refresh does.
void Clientes::volverAlInicio()
{
    Label41->setCaption(kNuevo);
    Command1->setCaption(kNuevo);
    Command1->setEnabled(true);
    Command27->setEnabled(false);
}

// ------------------------------------------------------------------ modes

void Clientes::Command1_Click()
{
    const QString modo = Command1->Caption();
    if (modo == kNuevo) {
        Label41->setCaption(kNuevo);
        Limpiar_Cliente();
        Command1->setEnabled(false);
        SSTab1->setTab(1);
        // The hidden Frame1 is also the mark by which SSTab1_Click knows that an entry is open.
        Frame1->setVisible(false);
        Frame16->setVisible(true);
        // Enabling the fields and setting the branch must follow Limpiar_Cliente, which locks the
        // frame and empties the branch.
        Frame22->setEnabled(true);
        Command8->setCaption(kOk);
        Text9->hold(sucursalDeSesion());
        Text8->SetFocus();
    } else if (modo == kModificar) {
        // Nothing is cleared or read again here: the change works on the fields loaded by the
        // pick, and Label41 keeps the code that the save will write to.
        MSHFlexGrid1->setEnabled(false);
        Command1->setEnabled(false);
        SSTab1->setTab(1);
        Text16->setEnabled(false);
        Frame1->setVisible(false);
        Frame22->setEnabled(true);
        Frame16->setVisible(true);
        Command8->setCaption(kSalvar);
        Text8->SetFocus();
    }
}

void Clientes::SSTab1_Click()
{
    const int nueva = SSTab1->Tab();
    // Tab_Anterior is updated only at the end of an accepted change, so it still names the tab to
    // return to.
    if (nueva == 0 && !Frame1->Visible()) {
        // While a customer is entered or changed the list cannot be reached.
        SSTab1->setTab(Tab_Anterior);
        return;
    }
    // Back on the list no customer counts as picked, so the button offers NUEVO again and deleting
    // needs a new pick.
    if (nueva == 0) {
        Command1->setCaption(kNuevo);
        Command27->setEnabled(false);
        MSHFlexGrid1->setEnabled(true);
    }
    Tab_Anterior = nueva;
}

// Leaves the data tab empty and locked. A caller that wants entry or a code in Label41 must set
// them after this call.
void Clientes::Limpiar_Cliente()
{
    for (const Campo& c : campos()) ponerTexto(c.campo(this), QString());
    Label41->setCaption(kNuevo);
    MaskEdBox1->setMask(kMascaraFecha);
    MaskEdBox1->setText(kFechaVacia);
    Frame22->setEnabled(false);
}

void Clientes::Command3_Click()
{
    // Cancelling discards the whole screen instead of restoring fields one by one; nothing typed
    // has been written yet. From here on only the new instance is used.
    Unload();
    // A fresh screen, loaded now and shown modal as soon as this event is over.
    QPointer<Clientes> fresco = Clientes::get();
    if (!fresco->conectado_) {
        fresco->Unload();
        return;
    }
    // The QPointer becomes null if the new screen is destroyed before the event loop gets here,
    // and the visibility test avoids showing it a second time.
    QTimer::singleShot(0, fresco, [fresco] {
        if (fresco && !fresco->isVisible()) fresco->ShowModal();
    });
}

void Clientes::Command5_Click()
{
    Unload();
}

// ------------------------------------------------------------------ deletion

void Clientes::Command27_Click()
{
    // The right is asked again now: it may have been taken away since the pick.
    if (!Permisos::tiene(Permisos::Codigo::CLIENTES_ELIMINAR)) {
        // The stale button is disabled as well, so the refusal is not met again on this customer.
        Command27->setEnabled(false);
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR ESTE CLIENTE?"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes)
        return;
    // Stays false when Label41 holds no code; the transaction is then skipped and the user is told
    // that the customer does not exist.
    bool existe = false;
    if (const auto cod = codigoDe(Label41->Caption())) {
        const db::Document doc{db::documentKey(QStringLiteral("ELIMINAR CLIENTE"), {*cod}),
                               QStringLiteral("ELIMINACION DEL CLIENTE %1 (%2)").arg(*cod).arg(Text2->Text().toUpper())};
        const db::Kept kept = db::transact(BD_S(), doc, [&] {
            // FOR UPDATE locks the row until the transaction ends, so it cannot vanish or change
            // between this test and the UPDATE.
            const bool hay = db::exists(
                BD_S(), QStringLiteral("SELECT Cod_Cliente FROM Clientes WHERE Cod_Cliente = ? FOR UPDATE"), {*cod});
            db::keep(BD_S(), QStringLiteral("existe"), hay);
            // The row is kept and only marked '2', the state that the search leaves out.
            if (hay)
                db::exec(BD_S(), QStringLiteral("UPDATE Clientes SET Estado_Cliente = '2' WHERE Cod_Cliente = ?"), {*cod});
        });
        existe = kept.value(QStringLiteral("existe")).toBool();
    }
    // The deleted customer's ELIMINAR and MODIFICAR take no click queued during the write;
    // the list, read afresh, shows on the timer.
    volverAlInicio();
    if (!existe) MsgBox(mensajeNoExiste(), vbOKOnly);
    arm(Timer2);
}

// ------------------------------------------------------------------ saving

void Clientes::Command8_Click()
{
    // The tests from here to the transaction return before anything is written. All but the last,
    // for a missing code, leave the entry open so that it can be corrected.
    if (!Text9->inList()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME LA SUCURSAL"), vbOKOnly);
        return;
    }
    // Both are also needed by the duplicate query, which joins them with OR: an empty value would
    // match each customer stored with an empty one.
    if (Text1->Text().isEmpty() || Text8->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME LA CEDULA Y EL RUC CORRECTAMENTE"), vbOKOnly);
        return;
    }
    const QString modo = Command8->Caption();
    const bool nuevo = modo == kOk;
    if (!nuevo && modo != kSalvar) return;
    // The birth date is checked again: it may have been typed without Enter.
    const std::optional<QDate> nacimiento = ParseDate(MaskEdBox1->Text());
    if (!nacimiento) {
        MsgBox(QStringLiteral("FECHA INCORRETA"), vbOKOnly);
        MaskEdBox1->SetFocus();
        return;
    }
    // Stops on a text longer than the limit its control was given in the constructor, before it
    // can reach the database.
    if (!lengthsFit(Frame22)) return;
    // Holds a code only for a change. The transaction uses it to leave the customer out of its own
    // duplicate test and to address the UPDATE.
    std::optional<qlonglong> propio;
    if (!nuevo) {
        propio = codigoDe(Label41->Caption());
        if (!propio) {
            MsgBox(mensajeNoExiste(), vbOKOnly);
            arm(Timer2);
            return;
        }
    }

    // Names and values are built side by side with the birth date last; the INSERT and the UPDATE
    // both depend on the two lists having the same order and length.
    QStringList columnas;
    QVariantList valores;
    for (const Campo& c : campos()) {
        columnas << QString::fromLatin1(c.columna);
        valores << textoDe(c.campo(this));
    }
    columnas << QStringLiteral("Nascimiento");
    valores << *nacimiento;
    const QString nombre = Text2->Text();

    enum class Resultado { Guardado, Duplicado, NoExiste };
    // A new customer is what it stores; a change is the customer's code with it.
    const db::Document doc =
        nuevo ? db::Document{db::documentKey(QStringLiteral("NUEVO CLIENTE"), QVariantList{columnas} + valores),
                             QStringLiteral("CLIENTE NUEVO %1").arg(nombre.toUpper())}
              : db::Document{db::documentKey(QStringLiteral("CAMBIAR CLIENTE"), QVariantList{*propio, columnas} + valores),
                             QStringLiteral("CAMBIO DEL CLIENTE %1 (%2)").arg(*propio).arg(nombre.toUpper())};
    // The transaction shows no message itself. It hands its outcome out through db::keep, and the
    // dialogs come after it ends, so no other station waits on a lock while a message is open.
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // Kept first as the default; the two failing outcomes below replace it before they return.
        db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::Guardado));
        // Registrations take turns: the counter row of the register is held until the end,
        // so two stations never register the same CI or RUC at once.
        db::takeTurn(BD_S(), QStringLiteral("Clientes.registro"));
        // Neither state nor branch is tested, so a deleted customer, or one in a branch the user
        // cannot list, still counts as a duplicate. That is why the message gives both code and
        // branch.
        QString sql = QStringLiteral("SELECT Cod_Cliente, Sucursal FROM Clientes WHERE (CI = ? OR Ruc = ?");
        QVariantList binds{Text1->Text(), Text8->Text()};
        if (!nombre.isEmpty()) {
            // Customers without a name are no duplicates of each other.
            sql += QStringLiteral(" OR Nombre = ?");
            binds << nombre;
        }
        // Closes the OR group before the exclusion is added. Without it, AND would bind only to
        // the last comparison, and changing customer 15 would report customer 15 as its own
        // duplicate through its CI.
        sql += QStringLiteral(")");
        if (propio) {
            sql += QStringLiteral(" AND Cod_Cliente <> ?");
            binds << *propio;
        }
        // When several customers match, the one with the lowest code is reported.
        sql += QStringLiteral(" ORDER BY Cod_Cliente LIMIT 1");
        QSqlQuery dup = db::exec(BD_S(), sql, binds);
        if (dup.next()) {
            db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::Duplicado));
            db::keep(BD_S(), QStringLiteral("dupCodigo"), dup.value(0).toString());
            db::keep(BD_S(), QStringLiteral("dupSucursal"), dup.value(1).toString());
            return;
        }
        if (nuevo) {
            // One mark for each value; the state is written into the statement as '1' and has
            // none. The customer code is not among the columns, so the table has to supply it.
            QStringList marcas;
            for (qsizetype i = 0; i < valores.size(); ++i) marcas << QStringLiteral("?");
            db::exec(BD_S(),
                     QStringLiteral("INSERT INTO Clientes (%1, Estado_Cliente) VALUES (%2, '1')")
                         .arg(columnas.join(u", "), marcas.join(u", ")),
                     valores);
            return;
        }
        // An UPDATE that matches no row raises no error, so a missing customer has to be detected
        // here. The lock holds the row until the UPDATE is done.
        if (!db::exists(BD_S(), QStringLiteral("SELECT Cod_Cliente FROM Clientes WHERE Cod_Cliente = ? FOR UPDATE"),
                        {*propio})) {
            db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::NoExiste));
            return;
        }
        // Estado_Cliente is not in the list, so changing a customer leaves its state, and with it
        // the notice, as it was.
        QStringList asignaciones;
        for (const QString& c : columnas) asignaciones << c + QStringLiteral(" = ?");
        QVariantList binds2 = valores;
        // The code goes last because its question mark is in the WHERE, after all the assignments.
        binds2 << *propio;
        db::exec(BD_S(),
                 QStringLiteral("UPDATE Clientes SET %1 WHERE Cod_Cliente = ?").arg(asignaciones.join(u", ")), binds2);
    });

    const Resultado resultado = Resultado(kept.value(QStringLiteral("resultado")).toInt());
    // Returns with the entry still open and the fields as typed, so the user can correct the CI,
    // RUC or name and save again.
    if (resultado == Resultado::Duplicado) {
        MsgBox(mensajeYaCadastrado(kept.value(QStringLiteral("dupCodigo")).toString(),
                                   kept.value(QStringLiteral("dupSucursal")).toString()),
               vbOKOnly);
        return;
    }
    // The entry is left at once: a click queued during the write finds no OK to store it
    // again; the list, read afresh, shows on the timer.
    Frame16->setVisible(false);
    Frame22->setEnabled(false);
    if (resultado == Resultado::NoExiste) MsgBox(mensajeNoExiste(), vbOKOnly);
    arm(Timer2);
}
