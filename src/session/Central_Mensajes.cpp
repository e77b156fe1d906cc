/*
 * Shows a user's received and sent messages, and lets him read, answer and write them. Frames
 * inside Frame6 take turns in front: the lists, the viewer, the compose frame and two
 * confirmations. Clicks on the tabs and the end of most actions don't load a list directly but arm
 * Timer8 (received) or Timer9 (sent), whose handlers do it. The hidden Label17 carries the code of
 * the message open in the viewer to the steps that mark or answer it. Sending goes from
 * Command8_Click, which checks the entries, to enviar, which writes a row per recipient in one
 * transaction.
 */
#include "session/Central_Mensajes.h"

#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "session/MainWindow.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QSqlQuery>
#include <QStyle>
#include <algorithm>
#include <optional>

using namespace rt;
using namespace Comandos_Consultas;

namespace {

// Colours written as numbers keep red in the lowest byte, so 0x0000FF is red; the QColor values
// below take red, green and blue in that order.
constexpr quint32 kFormBack = 0xC0E0FF;
// The system colours the screen uses: window (fields and grids), inactive title bar
// (the compose frame and the viewer's heading fields).
const QColor kWindowColor(255, 255, 255);
const QColor kInactiveCaption(191, 205, 219);
constexpr quint32 kUnread = 0x0000FF;  // red rows: unread messages

// These texts are compared as well as shown: Command8_Click refuses the first, the combo handlers
// look for the second, and the viewer learns from kNoLeido in the grid whether a message is
// unread. Writer and reader must keep using the same constant.
const QString kSeleccione = QStringLiteral("SELECCIONE");
const QString kGrupo = QStringLiteral("GRUPO");
const QString kNoLeido = QStringLiteral("NO LEIDO");
const QString kLeido = QStringLiteral("LEIDO");

// The session's login name: sender of what is written, recipient of what is read.
QString usuarioSesion()
{
    return session::Session::current().login;
}

// Received list of the session user, messages from enabled users only. The condition on
// the recipient and the order use the index on (Receptor, Estado, Fecha_Envio); the
// sender's row is found by its unique login name.
const QString kRecibidasSql = QStringLiteral(
    "SELECT DATE_FORMAT(m.Fecha_Envio, '%d/%m/%Y') AS FECHA, DATE_FORMAT(m.Fecha_Envio, '%H:%i') AS HORA, "
    "m.Emisor AS `RECIBIDO DE:`, m.Asunto AS ASUNTO, m.Estado AS ESTADO, m.Cod_Mensage AS Cod_Mensage "
    "FROM mensages_propios m JOIN Usuarios u ON u.Usuario = m.Emisor "
    "WHERE m.Receptor = ? AND u.Estado = '0'%1 "
    "ORDER BY m.Estado ASC, m.Fecha_Envio DESC, m.Cod_Mensage DESC LIMIT ? OFFSET ?");

// Sent list: messages to enabled users only.
const QString kEnviadasSql = QStringLiteral(
    "SELECT DATE_FORMAT(m.Fecha_Envio, '%d/%m/%Y %H:%i:%s') AS `FECHA ENVIO`, m.Receptor AS `ENVIADO PARA:`, "
    "m.Asunto AS ASUNTO, m.Estado AS ESTADO, DATE_FORMAT(m.Fecha_Lectura, '%d/%m/%Y %H:%i:%s') AS `FECHA LECTURA`, "
    "m.Cod_Mensage AS Cod_Mensage "
    "FROM mensages_propios m JOIN Usuarios u ON u.Usuario = m.Receptor "
    "WHERE m.Emisor = ? AND u.Estado = '0'%1 "
    "ORDER BY m.Estado ASC, m.Fecha_Envio DESC, m.Cod_Mensage DESC LIMIT ?");

// Takes the same messages as the received list (this recipient, enabled senders) but only the
// unread ones and without a page limit, so the count may include messages that lie beyond the page
// on show.
const QString kContarSql = QStringLiteral(
    "SELECT COUNT(*) FROM Mensages m JOIN Usuarios u ON u.Usuario = m.Emisor "
    "WHERE m.Receptor = ? AND m.Estado = '0' AND u.Estado = '0'");

// A row per recipient; the sending time is the same for every row of one send.
constexpr int kInsertChunk = 100;

// Hides a grid while it is filled; it shows again also when the filling failed.
class HiddenWhileFilled {
public:
    // The grid is borrowed, not owned: it must outlive this object, whose destructor uses it
    // again.
    explicit HiddenWhileFilled(QWidget* w)
        : w_(w)
    {
        w_->setVisible(false);
    }
    ~HiddenWhileFilled() { w_->setVisible(true); }
    // A copy would show the grid when it was destroyed, while the first object still meant it to
    // stay hidden.
    HiddenWhileFilled(const HiddenWhileFilled&) = delete;
    HiddenWhileFilled& operator=(const HiddenWhileFilled&) = delete;

private:
    QWidget* w_;
};

// Changes one colour role on a copy of the widget's palette, so its other colours stay. The
// automatic fill is needed because a plain child widget such as a label otherwise lets its parent
// show through.
void setPlainBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The background of a field or grid (the frames' colours are not theirs).
void setFieldBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The main window's unread count

void Central_Mensajes_ContarNoLeidos(QSqlDatabase conn)
{
    // The count is asked for even when there is no main window; the number is then dropped.
    const qint64 n = db::scalar(conn, kContarSql, {usuarioSesion()}).toLongLong();
    if (session::MainWindow* m = session::mainWindow()) m->setNoLeidos(n);
}

// ---------------------------------------------------------------------------------------
// Screen

Central_Mensajes::Central_Mensajes()
    : FormOf("Central_Mensajes", QStringLiteral("MARVO - MENSAJES"), 12660, 8130)
{
    // Builds each frame and its controls once; later steps only show, hide, enable and move them.
    // Frame7, Frame8, Frame9, Frame11 and Frame12 are all children of Frame6, and Qt stacks a
    // later child above an earlier one, so this order of creation lets the compose frame cover the
    // lists and the confirmations cover both. Of these five only Frame7 starts visible.
    setBackColor(kFormBack);
    QStyle* st = style();

    Frame6 = new Frame(this, "Frame6", 120, 60, 12420, 7980, QStringLiteral("CENTRO DE MENSAGES"));
    Frame6->setBackColor(kFormBack);

    // ---- Frame7: the lists
    Frame7 = new Frame(Frame6, "Frame7", 120, 240, 12180, 7620);
    Frame7->setBackColor(kFormBack);
    SSTab1 = new SSTab(Frame7, "SSTab1", 120, 120, 11940, 6780, {QStringLiteral("RECIBIDAS"), QStringLiteral("ENVIADAS")});
    Command10 = new CommandButton(Frame7, "Command10", 8520, 7020, 1695, 495, QStringLiteral("NUEVO"));
    Command10->setBackColor(0xFFC0C0);
    Command4 = new CommandButton(Frame7, "Command4", 10320, 7020, 1695, 495, QStringLiteral("VOLVER"));
    Command4->setBackColor(0xC0FFFF);

    QWidget* tab0 = SSTab1->Page(0);
    MSHFlexGrid1 = new FlexGrid(tab0, "MSHFlexGrid1", 120, 120, 11580, 5760);
    Label1 = new Label(tab0, "Label1", 10140, 6000, 255, 255, QStringLiteral("1"));
    Label2 = new Label(tab0, "Label2", 10440, 6000, 255, 255, QStringLiteral("2"));
    Label3 = new Label(tab0, "Label3", 10740, 6000, 255, 255, QStringLiteral("3"));
    Label4 = new Label(tab0, "Label4", 11040, 6000, 255, 255, QStringLiteral("4"));
    Label5 = new Label(tab0, "Label5", 11340, 6000, 255, 255, QStringLiteral("5"));
    for (Label* l : {Label1, Label2, Label3, Label4, Label5}) {
        l->setAlignmentVb(2);
        l->setCursor(Qt::PointingHandCursor);
        setPlainBack(l, palette().color(QPalette::Button));
        // Gives its thickness to the sunken border that marcarPagina puts on the chosen label.
        l->setLineWidth(1);
    }
    Command20 = new CommandButton(tab0, "Command20", 120, 5955, 375, 375);
    Command20->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    Label19 = new Label(tab0, "Label19", 600, 6015, 735, 255, QStringLiteral("BUSCAR"));
    Maskedbox1 = new TextBox(tab0, "Maskedbox1", 1380, 5970, 3615, 315);
    Maskedbox1->UpperCase = true;
    Command19 = new CommandButton(tab0, "Command19", 5040, 5955, 375, 375);
    Command19->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    // The casts give the braced list a single element type; with three different control classes
    // the loop could not deduce one. The search controls start hidden, and Command20 swaps places
    // with them.
    for (QWidget* w : {static_cast<QWidget*>(Label19), static_cast<QWidget*>(Maskedbox1), static_cast<QWidget*>(Command19)})
        w->setVisible(false);

    QWidget* tab1 = SSTab1->Page(1);
    MSHFlexGrid2 = new FlexGrid(tab1, "MSHFlexGrid2", 120, 120, 11580, 5760);
    Command1 = new CommandButton(tab1, "Command1", 120, 5955, 375, 375);
    Command1->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    Label6 = new Label(tab1, "Label6", 600, 6015, 735, 255, QStringLiteral("BUSCAR"));
    Text1 = new TextBox(tab1, "Text1", 1380, 5970, 3615, 315);
    Text1->UpperCase = true;
    Command2 = new CommandButton(tab1, "Command2", 5040, 5955, 375, 375);
    Command2->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Command2)})
        w->setVisible(false);

    // Both grids have one title row and six columns. The sixth, index 5, holds the message code at
    // width 0: the user doesn't see it, and the click handlers read it to know which message to
    // open.
    for (FlexGrid* g : {MSHFlexGrid1, MSHFlexGrid2}) {
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setCols(6);
        g->setRows(2);
        g->setSelectionByRow(true);
        setFieldBack(g, kWindowColor);
    }
    for (TextBox* t : {Maskedbox1, Text1}) setFieldBack(t, kWindowColor);

    // ---- Frame8: viewer
    Frame8 = new Frame(Frame6, "Frame8", 240, 240, 11940, 7380, QStringLiteral(" VISUALISADOR DE MENSAGES "));
    Frame8->setBackColor(0xE0E0E0);
    Label11 = new Label(Frame8, "Label11", 240, 420, 1500, 255, QStringLiteral("FECHA Y HORA:"));
    Text8 = new TextBox(Frame8, "Text8", 1740, 360, 2100, 315);
    Label12 = new Label(Frame8, "Label12", 4020, 420, 1440, 255, QStringLiteral("ENVIADO POR:"));
    Text9 = new TextBox(Frame8, "Text9", 5460, 360, 1920, 315);
    Label18 = new Label(Frame8, "Label18", 7560, 420, 855, 255, QStringLiteral("ASUNTO:"));
    Text12 = new TextBox(Frame8, "Text12", 8400, 360, 3300, 315);
    // The heading fields only display the open message. Text9 and Text12 are read again later, for
    // the recipient and the subject of an answer and for the description of the read mark.
    for (TextBox* t : {Text8, Text9, Text12}) {
        t->setLocked(true);
        setFieldBack(t, kInactiveCaption);
    }
    Text2 = new TextArea(Frame8, "Text2", 240, 840, 11460, 5700);
    Text2->setLocked(true);
    setFieldBack(Text2, kWindowColor);
    Text2->setFont(QStringLiteral("Lucida Console"), 10);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command14 = new CommandButton(Frame8, "Command14", 6000, 6720, 1815, 495, QStringLiteral("RESPONDER"));
    Command14->setBackColor(0x80C0FF);
    Command7 = new CommandButton(Frame8, "Command7", 7920, 6720, 2055, 495, QStringLiteral("MARCAR COMO LIDA"));
    Command7->setBackColor(0xC0FFC0);
    Command5 = new CommandButton(Frame8, "Command5", 10080, 6720, 1620, 495, QStringLiteral("VOLVER"));
    Command5->setBackColor(0xC0FFFF);
    Label17 = new Label(Frame8, "Label17", 240, 6780, 1215, 255);
    Label17->setVisible(false);
    Frame8->setVisible(false);

    // ---- Frame9: compose
    // Tall enough to cover the lists (and their buttons) that a reply's reload shows
    // again behind it.
    Frame9 = new Frame(Frame6, "Frame9", 240, 360, 11940, 7500, QStringLiteral(" NUEVO MENSAGE"));
    setPlainBack(Frame9, kInactiveCaption);
    Label14 = new Label(Frame9, "Label14", 240, 420, 1335, 255, QStringLiteral("ENVIAR PARA:"));
    Combo1 = new ComboBox(Frame9, "Combo1", 1620, 360, 2415, 315, ComboBox::DropdownCombo);
    // Only list choices and texts the screen puts in: nothing can be typed or pasted.
    Combo1->lineEdit()->setReadOnly(true);
    // Combo1 starts at 1620 and is 2415 wide, so it reaches 4035, over the place of this list at
    // 3255. The handlers therefore narrow Combo1 to 1575 when they show Combo2: it then ends at
    // 3195, 60 before this one.
    Combo2 = new ComboBox(Frame9, "Combo2", 3255, 360, 1695, 315, ComboBox::DropdownList);
    Combo2->setVisible(false);
    Label16 = new Label(Frame9, "Label16", 5160, 420, 855, 255, QStringLiteral("ASUNTO:"));
    Text11 = new TextBox(Frame9, "Text11", 6060, 360, 5640, 315);
    Text11->UpperCase = true;
    Text11->setMaxLength(255, QStringLiteral("ASUNTO"));  // the subject column's size
    Text11->setFont(QStringLiteral("Consolas"), 10);
    Text10 = new TextArea(Frame9, "Text10", 240, 840, 11460, 5700);
    Text10->setFont(QStringLiteral("Lucida Console"), 10);
    Text10->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Text11),
                       static_cast<QWidget*>(Text10)})
        setFieldBack(w, kWindowColor);
    {
        // A list without typing is drawn as a button: its face is the field's colour too.
        QPalette p = Combo2->palette();
        p.setColor(QPalette::Button, kWindowColor);
        Combo2->setPalette(p);
    }
    Command8 = new CommandButton(Frame9, "Command8", 8280, 6720, 1620, 495, QStringLiteral("ENVIAR"));
    Command8->setBackColor(0xC0FFC0);
    Command9 = new CommandButton(Frame9, "Command9", 10080, 6720, 1620, 495, QStringLiteral("VOLVER"));
    Command9->setBackColor(0xC0FFFF);
    Frame9->setVisible(false);

    // ---- Frame11: sent confirmation
    Frame11 = new Frame(Frame6, "Frame11", 3960, 3000, 4095, 1575);
    Frame11->setBackColor(kFormBack);
    Label13 = new Label(Frame11, "Label13", 240, 360, 3615, 375, QStringLiteral("MENSAGE ENVIADA"));
    Label13->setAlignmentVb(2);
    Label13->setFontBold(true);
    Command6 = new CommandButton(Frame11, "Command6", 1320, 900, 1455, 495, QStringLiteral("OK"));
    Command6->setBackColor(kFormBack);
    Frame11->setVisible(false);

    // ---- Frame12: read confirmation
    Frame12 = new Frame(Frame6, "Frame12", 3360, 2760, 5295, 1815);
    Frame12->setBackColor(kFormBack);
    Label15 = new Label(Frame12, "Label15", 240, 300, 4815, 615,
                        QStringLiteral("ESTA SEGURO QUE QUIERE MARCAR ESTE MENSAGE COMO LEIDA?"));
    Label15->setAlignmentVb(2);
    Command11 = new CommandButton(Frame12, "Command11", 960, 1080, 1455, 495, QStringLiteral("OK"));
    Command11->setBackColor(kFormBack);
    Command12 = new CommandButton(Frame12, "Command12", 2880, 1080, 1455, 495, QStringLiteral("CANCELAR"));
    Command12->setBackColor(0x0000FF);
    Frame12->setVisible(false);

    // Both timers start with interval 0, the value their handlers put back before loading, so that
    // one arming gives one load.
    Timer8 = new Timer(this, "Timer8", 0);
    Timer9 = new Timer(this, "Timer9", 0);

    // ---- wiring
    Timer8->OnTimer = [this] { Timer8_Timer(); };
    Timer9->OnTimer = [this] { Timer9_Timer(); };
    Label1->Click = [this] { Label1_Click(); };
    Label2->Click = [this] { Label2_Click(); };
    Label3->Click = [this] { Label3_Click(); };
    Label4->Click = [this] { Label4_Click(); };
    Label5->Click = [this] { Label5_Click(); };
    SSTab1->Click = [this] { SSTab1_Click(); };
    Command20->Click = [this] { Command20_Click(); };
    Command19->Click = [this] { Command19_Click(); };
    Maskedbox1->Change = [this] { Maskedbox1_Change(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Text1->Change = [this] { Text1_Change(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    MSHFlexGrid2->Click = [this] { MSHFlexGrid2_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
    Combo1->Change = [this] { Combo1_Change(); };
    Combo1->KeyPress = [this](int& k) { Combo1_KeyPress(k); };
    Combo2->KeyPress = [this](int& k) { Combo2_KeyPress(k); };
    Text11->KeyPress = [this](int& k) { Text11_KeyPress(k); };
    Command8->Click = [this] { Command8_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command9->Click = [this] { Command9_Click(); };
}

void Central_Mensajes::Form_Load()
{
    // Centres the form in the part of the screen that the desktop leaves free; without a primary
    // screen it stays where it is.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    Abrir_BD_S();
    // The first page is loaded by Timer8's handler, after this method has ended, and not while the
    // form is still loading.
    arm(Timer8);
}

const QStringList& Central_Mensajes::grupos()
{
    // The group names Combo1_Click offers. Each needs its own branch in consultaGrupo: a name
    // without one gives an empty statement there, and Command8_Click refuses it as if no recipient
    // had been chosen.
    static const QStringList g = {QStringLiteral("NOC"),        QStringLiteral("TORRES"),   QStringLiteral("COMERCIAL"),
                                  QStringLiteral("FINANCIERO"), QStringLiteral("GERENCIA"), QStringLiteral("GENERAL")};
    return g;
}

int Central_Mensajes::NAO_DIJITAR(int KeyAscii) const
{
    return KeyFilters::of(QStringLiteral("Central_Mensajes")).NAO_DIJITAR(KeyAscii);
}

// Page numbers run from 1 to 5, and any other gives null. marcarPagina uses the result unchecked
// for 1 to kPages, so kPages may not grow without a label and a case here.
Label* Central_Mensajes::pageLabel(int page) const
{
    switch (page) {
    case 1: return Label1;
    case 2: return Label2;
    case 3: return Label3;
    case 4: return Label4;
    case 5: return Label5;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Lists

void Central_Mensajes::marcarPagina(int page)
{
    // The chosen page label looks sunken with a border, the others flat.
    for (int k = 1; k <= kPages; ++k) {
        Label* l = pageLabel(k);
        const int style = k == page ? (QFrame::Panel | QFrame::Sunken) : int(QFrame::NoFrame);
        // Labels that already have the right style are left alone; normally just the old and the
        // new page change.
        if (l->frameStyle() != style) l->setFrameStyle(style);
    }
}

// Fills a grid from an executed query and turns the stored states into words. estadoCol and
// lecturaCol are column positions in that query's SELECT, so they must move with it; a negative
// lecturaCol means that the list has no reading date.
void Central_Mensajes::mostrarResultado(FlexGrid* grid, QSqlQuery& q, int estadoCol, int lecturaCol)
{
    grid->bind(q);
    if (grid->Rows() <= 1) {
        // No message: the title row and one empty row.
        grid->setRows(2);
        for (int c = 0; c < grid->Cols(); ++c) grid->setTextMatrix(1, c, QString());
        return;
    }
    for (int r = 1; r < grid->Rows(); ++r) {
        // The comparison works on the stored value, so it has to come before the cell is
        // overwritten. "0" becomes NO LEIDO, with the row coloured and its reading date blanked;
        // anything else becomes LEIDO.
        if (grid->TextMatrix(r, estadoCol) == QLatin1String("0")) {
            grid->setTextMatrix(r, estadoCol, kNoLeido);
            if (lecturaCol >= 0) grid->setTextMatrix(r, lecturaCol, QString());
            grid->setRowColors(r, kUnread, vbBlack);
        } else {
            grid->setTextMatrix(r, estadoCol, kLeido);
        }
    }
}

// Runs after the bind, so the widths and titles written here are the ones that stay. The order
// follows the columns of kRecibidasSql; the visible widths add up to 11200 of the grid's 11580,
// and the last column, the code, gets 0.
void Central_Mensajes::formatearRecibidas()
{
    static const int widths[] = {1300, 1000, 2000, 5400, 1500, 0};
    static const char* titles[] = {"FECHA", "HORA", "RECIBIDO DE:", "ASUNTO", "ESTADO", ""};
    for (int c = 0; c < 6; ++c) {
        if (MSHFlexGrid1->ColWidth(c) != widths[c]) MSHFlexGrid1->setColWidth(c, widths[c]);
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(titles[c]));
    }
}

// The counterpart for kEnviadasSql, in its column order. The visible widths add up to 11150, again
// inside the grid's 11580.
void Central_Mensajes::formatearEnviadas()
{
    static const int widths[] = {1800, 1800, 4650, 1200, 1700, 0};
    static const char* titles[] = {"FECHA ENVIO", "ENVIADO PARA:", "ASUNTO", "ESTADO", "FECHA LECTURA", ""};
    for (int c = 0; c < 6; ++c) {
        if (MSHFlexGrid2->ColWidth(c) != widths[c]) MSHFlexGrid2->setColWidth(c, widths[c]);
        MSHFlexGrid2->setTextMatrix(0, c, QString::fromLatin1(titles[c]));
    }
}

// Loads one page of received messages, or the first page of those matching a search, then
// refreshes the unread count. The grid is shown again at the end of the inner block and Frame7
// when the method ends, after the count. Callers such as Command11_Click rely on this to bring the
// lists back, since they don't show Frame7 themselves.
void Central_Mensajes::cargarRecibidas(int page, const QString& search)
{
    page = std::clamp(page, 1, kPages);
    // The lists come back also when the load fails, so the screen never stays empty.
    struct ShowLists {
        Frame* f;
        ~ShowLists() { f->setVisible(true); }
    } showLists{Frame7};
    {
        HiddenWhileFilled hidden(MSHFlexGrid1);
        // The values must be added in the order of the question marks in kRecibidasSql: recipient,
        // the two search patterns if there is a search, the number of rows, the offset.
        QVariantList binds{usuarioSesion()};
        if (!search.isEmpty()) {
            const QString pattern = db::likeContains(search);
            binds << pattern << pattern;
            // Search results have no further pages: whatever page was asked for, the offset
            // becomes 0.
            page = 1;
        }
        // Page 1 skips nothing and page 3 skips 2 * kPageRows rows, the ones that pages 1 and 2
        // show.
        binds << kPageRows << (page - 1) * kPageRows;
        QSqlQuery q = db::exec(MYCONEX(), consultaRecibidas(!search.isEmpty()), binds);
        // State is column 4 of this query, counted from 0, and there is no reading date.
        mostrarResultado(MSHFlexGrid1, q, 4, -1);
        formatearRecibidas();
        // While the flag is set SSTab1_Click returns at once. Otherwise a Click raised by this
        // setTab would arm a timer and start another load.
        selectingTab_ = true;
        SSTab1->setTab(0);
        selectingTab_ = false;
    }
    Contar_Mensages_Nuevos();
}

// Loads the newest sent messages, unread ones first, up to kPageRows and with no further pages.
// Unlike cargarRecibidas it neither shows Frame7 nor refreshes the unread count, so it suits calls
// made while the lists are already in front.
void Central_Mensajes::cargarEnviadas(const QString& search)
{
    {
        HiddenWhileFilled hidden(MSHFlexGrid2);
        QVariantList binds{usuarioSesion()};
        QString extra;
        if (!search.isEmpty()) {
            extra = QStringLiteral(" AND (m.Receptor LIKE ? OR m.Asunto LIKE ?)");
            const QString pattern = db::likeContains(search);
            binds << pattern << pattern;
        }
        binds << kPageRows;
        QSqlQuery q = db::exec(MYCONEX(), kEnviadasSql.arg(extra), binds);
        // Here the state is column 3 and the reading date column 4, which is blanked for messages
        // not read yet.
        mostrarResultado(MSHFlexGrid2, q, 3, 4);
        formatearEnviadas();
    }
    selectingTab_ = true;
    SSTab1->setTab(1);
    selectingTab_ = false;
}

QString Central_Mensajes::consultaRecibidas(bool conBusqueda)
{
    // arg() replaces only the %1 marker; the %d, %m, %Y, %H and %i of DATE_FORMAT have no digit
    // and stay as they are. With a search the added condition brings two more question marks,
    // placed before those of LIMIT and OFFSET.
    return kRecibidasSql.arg(conBusqueda ? QStringLiteral(" AND (m.Emisor LIKE ? OR m.Asunto LIKE ?)") : QString());
}

void Central_Mensajes::Contar_Mensages_Nuevos()
{
    Central_Mensajes_ContarNoLeidos();
}

void Central_Mensajes::Timer8_Timer()
{
    // Switched off before the load, so a slow or failing query isn't started again by the same
    // timer.
    Timer8->setInterval(0);
    // The load below is of page 1, so the mark has to go back to label 1 whatever page was chosen
    // before.
    marcarPagina(1);
    cargarRecibidas(1);
}

void Central_Mensajes::Timer9_Timer()
{
    Timer9->setInterval(0);
    cargarEnviadas();
}

// Like the four handlers after it, marks its own label and loads that page without passing a
// search text, whatever the search box holds.
void Central_Mensajes::Label1_Click()
{
    marcarPagina(1);
    cargarRecibidas(1);
}

void Central_Mensajes::Label2_Click()
{
    marcarPagina(2);
    cargarRecibidas(2);
}

void Central_Mensajes::Label3_Click()
{
    marcarPagina(3);
    cargarRecibidas(3);
}

void Central_Mensajes::Label4_Click()
{
    marcarPagina(4);
    cargarRecibidas(4);
}

void Central_Mensajes::Label5_Click()
{
    marcarPagina(5);
    cargarRecibidas(5);
}

void Central_Mensajes::SSTab1_Click()
{
    // Only a tab the user selects reloads its list; the lists select their own tab.
    if (selectingTab_) return;
    // Tab 1 is the sent list. Both lists are read afresh when the user changes tabs, so nothing
    // depends on how old the hidden one is.
    if (SSTab1->Tab() == 1)
        arm(Timer9);
    else
        arm(Timer8);
}

// Opens the search for the received list: the button gives way to the box, which starts empty.
void Central_Mensajes::Command20_Click()
{
    Command20->setVisible(false);
    Label19->setVisible(true);
    Maskedbox1->setVisible(true);
    Command19->setVisible(true);
    Maskedbox1->setText(QString());
    Maskedbox1->SetFocus();
}

// Only puts the button back in place of the search controls. No list is loaded here, so the grid
// keeps the last result until something else loads it.
void Central_Mensajes::Command19_Click()
{
    Label19->setVisible(false);
    Maskedbox1->setVisible(false);
    Command19->setVisible(false);
    Command20->setVisible(true);
}

void Central_Mensajes::Maskedbox1_Change()
{
    // Each change of the text runs a query. Emptying the box brings back the unfiltered first
    // page, because an empty search adds no condition.
    cargarRecibidas(1, Maskedbox1->Text());
}

void Central_Mensajes::Command1_Click()
{
    Command1->setVisible(false);
    Label6->setVisible(true);
    Text1->setVisible(true);
    Command2->setVisible(true);
    Text1->setText(QString());
    Text1->SetFocus();
}

void Central_Mensajes::Command2_Click()
{
    Label6->setVisible(false);
    Text1->setVisible(false);
    Command2->setVisible(false);
    Command1->setVisible(true);
}

void Central_Mensajes::Text1_Change()
{
    cargarEnviadas(Text1->Text());
}

// ---------------------------------------------------------------------------------------
// Viewer and read state

void Central_Mensajes::MSHFlexGrid1_Click()
{
    const int row = MSHFlexGrid1->Row();
    // Row 0 holds the titles. The empty row of an empty list is stopped by the test on the code
    // below.
    if (row < 1) return;
    const QString code = MSHFlexGrid1->TextMatrix(row, 5);
    if (code.isEmpty()) return;
    // Read first: when the read fails or finds nothing, the list stays in front.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Mensage, Fecha_Envio, Emisor, Mensage, Asunto FROM mensages_propios "
                                          "WHERE Cod_Mensage = ? AND Receptor = ?"),
                           {code, usuarioSesion()});
    if (!q.next()) return;
    Frame7->setVisible(false);
    Text8->setText(FormatDateTime(db::wallClock(q.value(1))));
    // Kept for marcarLeida and Command14_Click, which take the message code from this hidden
    // label.
    Label17->setCaption(q.value(0).toString());
    Text9->setText(q.value(2).toString());
    Text2->setText(q.value(3).toString());
    Text12->setText(q.value(4).toString());
    // The state comes from the grid's text, so it is the one of the last load. Answering and
    // marking are offered only for unread messages, since both end in marcarLeida.
    const bool unread = MSHFlexGrid1->TextMatrix(row, 4) == kNoLeido;
    Command14->setEnabled(unread);
    Command7->setEnabled(unread);
    Frame8->Move(240, 240, Frame8->Width(), Frame8->Height());
    Frame8->setVisible(true);
}

// Leaves the viewer without marking anything. Label17 and Text12 keep their old values, which the
// next message opened replaces before the viewer is shown.
void Central_Mensajes::Command5_Click()
{
    Text8->setText(QString());
    Text9->setText(QString());
    Text2->setText(QString());
    Frame8->setVisible(false);
    Frame7->setVisible(true);
}

void Central_Mensajes::Command7_Click()
{
    Frame12->Move(3360, 2760, Frame12->Width(), Frame12->Height());
    Frame12->setVisible(true);
    // Disabling the viewer keeps its buttons from being pressed while the question is open.
    // Frame12 is its sibling and not its child, so OK and CANCELAR keep working; both must enable
    // the viewer again.
    Frame8->setEnabled(false);
}

void Central_Mensajes::Command12_Click()
{
    Frame12->setVisible(false);
    Frame8->setEnabled(true);
}

// Stores that the session user has read the message whose code is in Label17. FECHA_SERVIDOR is
// used only after Hora_Servidor has been called, so that order has to stay.
void Central_Mensajes::marcarLeida()
{
    Abrir_BD_S();
    Hora_Servidor();
    // Read time: the server's full date and time. Only a message addressed to the
    // session user is marked.
    const QString mensaje = Label17->Caption();
    // The key is made of the message code and the reader, so marking the same message again as the
    // same user gives the same key. The second text only describes the operation, with subject and
    // sender.
    const db::Document doc{db::documentKey(QStringLiteral("MENSAJE LEIDO"), {mensaje, usuarioSesion()}),
                           QStringLiteral("LECTURA DEL MENSAJE %1 DE %2").arg(Text12->Text().toUpper(), Text9->Text().toUpper())};
    db::transact(BD_S(), doc, [&] {
        db::exec(BD_S(),
                 QStringLiteral("UPDATE Mensages SET Estado = '1', Fecha_Lectura = ? WHERE Cod_Mensage = ? AND Receptor = ?"),
                 {FECHA_SERVIDOR, mensaje, usuarioSesion()});
    });
}

void Central_Mensajes::Command11_Click()
{
    // The write comes first: if it throws, the question and the viewer stay as they are and
    // nothing on screen says that the message was read.
    marcarLeida();
    Frame12->setVisible(false);
    Frame8->setEnabled(true);
    Frame8->setVisible(false);
    // Frame7 is still hidden at this point. The load that Timer8 starts shows it again, with the
    // new state and the new unread count.
    arm(Timer8);
}

// Turns the open message into an answer: finds the sender's code, marks the message as read
// without asking, and opens the compose frame with recipient and subject filled in. Timer8 reloads
// the lists behind that frame in the meantime.
void Central_Mensajes::Command14_Click()
{
    Combo1->Clear();
    // The answer goes to the user who sent the message, by his code.
    codigosDestino_.clear();
    QSqlQuery remitente = db::exec(MYCONEX(),
                                   QStringLiteral("SELECT u.Cod_Usuario FROM Mensages m JOIN Usuarios u ON u.Usuario = m.Emisor "
                                                  "WHERE m.Cod_Mensage = ? AND m.Receptor = ?"),
                                   {Label17->Caption(), usuarioSesion()});
    // Stored under the name shown in Text9, the same text Combo1 holds below, so that enviar finds
    // the code by it. Without a row the map stays empty and enviar looks the name up instead.
    if (remitente.next()) codigosDestino_.insert(Text9->Text(), remitente.value(0).toLongLong());
    marcarLeida();
    Frame8->setEnabled(true);
    Frame8->setVisible(false);
    arm(Timer8);
    // An answer has no list to choose from, so the sender's name is held in the emptied combo;
    // Command8_Click accepts it through inList().
    Combo1->hold(Text9->Text());
    Command8->setCaption(QStringLiteral("ENVIAR"));
    Command8->setEnabled(true);
    Text11->setText(Text12->Text());
    Text10->setText(QString());
    Frame7->setVisible(false);
    Frame9->Move(240, 360, Frame9->Width(), Frame9->Height());
    Frame9->setVisible(true);
    Text10->SetFocus();
}

// Shows a sent message in the compose frame, which serves as its viewer. Only a message written by
// the session user is found.
void Central_Mensajes::MSHFlexGrid2_Click()
{
    const int row = MSHFlexGrid2->Row();
    if (row < 1) return;
    const QString code = MSHFlexGrid2->TextMatrix(row, 5);
    if (code.isEmpty()) return;
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Receptor, Mensage, Asunto FROM mensages_propios WHERE Cod_Mensage = ? AND Emisor = ?"),
                           {code, usuarioSesion()});
    if (!q.next()) return;
    Frame7->setVisible(false);
    Combo1->setText(q.value(0).toString());
    Text10->setText(q.value(1).toString());
    Text11->setText(q.value(2).toString());
    Command8->setCaption(QStringLiteral("ENVIADO"));
    // The button must be off here, or the message on show could be sent again. Command10_Click and
    // Command14_Click restore its caption and enable it.
    Command8->setEnabled(false);
    Frame9->Move(240, 240, Frame9->Width(), Frame9->Height());
    Frame9->setVisible(true);
}

void Central_Mensajes::Command4_Click()
{
    Unload();
}

// ---------------------------------------------------------------------------------------
// Compose frame

void Central_Mensajes::Command10_Click()
{
    // Gives the message about to be written an identity of its own; enviar hands it over with the
    // document.
    nuevo_.begin();
    Combo2->setVisible(false);
    Combo1->setWidth(2415);
    Combo1->Clear();
    Combo1->AddItem(kGrupo);
    codigosDestino_.clear();
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Usuario, Cod_Usuario FROM Usuarios WHERE Estado = ? ORDER BY Usuario"),
                           {QStringLiteral("0")});
    while (q.next()) {
        Combo1->AddItem(q.value(0).toString());
        // The code is remembered with the name, so a user renamed between this moment and the
        // sending is still reached: enviar uses the code and reads the name he has by then. The
        // list holds all enabled users, the sender included if he is one; only groups leave him
        // out.
        codigosDestino_.insert(q.value(0).toString(), q.value(1).toLongLong());
    }
    Combo1->setText(kSeleccione);
    Combo1->forget();
    Command8->setCaption(QStringLiteral("ENVIAR"));
    Command8->setEnabled(true);
    Text11->setText(QString());
    Text10->setText(QString());
    Frame7->setVisible(false);
    Frame9->Move(240, 360, Frame9->Width(), Frame9->Height());
    Frame9->setVisible(true);
    Combo1->SetFocus();
}

void Central_Mensajes::Combo1_Click()
{
    if (Combo1->Text() == kGrupo) {
        Combo1->setWidth(1575);
        Combo2->Clear();
        for (const QString& g : grupos()) Combo2->AddItem(g);
        // No group is preselected. While none is chosen Combo2's text matches no group, and
        // Command8_Click refuses to send.
        Combo2->setListIndex(-1);
        Combo2->setVisible(true);
    } else {
        Combo2->setVisible(false);
        Combo1->setWidth(2415);
    }
}

void Central_Mensajes::Combo1_Change()
{
    if (Combo1->Text() != kGrupo) {
        Combo2->setVisible(false);
        Combo1->setWidth(2415);
        return;
    }
    Combo1->setWidth(1575);
    Combo2->Clear();
    for (const char* g : {"NOC", "FINANCIERO", "GENERAL"}) Combo2->AddItem(QString::fromLatin1(g));
    Combo2->setListIndex(-1);
    Combo2->setVisible(true);
}

void Central_Mensajes::Combo1_KeyPress(int& KeyAscii)
{
    // Enter is tested before the filter below, whose answer replaces the key. It moves on to the
    // group list when GRUPO is chosen and to the subject otherwise.
    if (KeyAscii == vbKeyReturn) {
        if (Combo1->Text() == kGrupo)
            focusIfPossible(Combo2);
        else
            focusIfPossible(Text11);
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void Central_Mensajes::Combo2_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) focusIfPossible(Text11);
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void Central_Mensajes::Text11_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) focusIfPossible(Text10);
}

// Builds the statement that lists a group's members: column 0 is the user's code, column 1 his
// name. sinEmisor is an SQL condition with one question mark that the caller must bind, by name in
// miembrosGrupo and by code in enviar. The group name is only compared with fixed texts and never
// becomes part of the statement. Command8_Click passes an empty condition just to learn whether
// the group is known; that text must not be run.
QString Central_Mensajes::consultaGrupo(const QString& grupo, const QString& sinEmisor)
{
    // The sender is never a member; each user is taken once, however many rows (a
    // permission granted twice) make him a member.
    static const QString byEmployee = QStringLiteral(
        "SELECT DISTINCT u.Cod_Usuario, u.Usuario FROM Usuarios u "
        "JOIN Funcionarios f ON f.Cod_Funcionario = u.Cod_Funcionario WHERE %1 AND %2 ORDER BY u.Usuario");
    // NOC looks at whether the employee is enabled (Habilitado); the other groups look at the
    // user's own Estado.
    if (grupo == QLatin1String("NOC"))
        return byEmployee.arg(sinEmisor, QStringLiteral("f.Noc = '1' AND f.Habilitado = '1'"));
    if (grupo == QLatin1String("GERENCIA"))
        return byEmployee.arg(sinEmisor, QStringLiteral("f.Gerencia = '1' AND u.Estado = '0'"));
    if (grupo == QLatin1String("FINANCIERO"))
        return byEmployee.arg(sinEmisor, QStringLiteral("f.Financiero = '1' AND u.Estado = '0'"));
    // Membership comes from a permission row here, not from a mark on the employee, so a user
    // without an employee can belong to it.
    if (grupo == QLatin1String("TORRES"))
        return QStringLiteral("SELECT DISTINCT u.Cod_Usuario, u.Usuario FROM Usuarios u "
                              "JOIN Usuario_Permisos p ON p.Cod_Usuario = u.Cod_Usuario "
                              "WHERE %1 AND p.Permisos = 181 AND u.Estado = '0' ORDER BY u.Usuario")
            .arg(sinEmisor);
    if (grupo == QLatin1String("COMERCIAL"))
        return byEmployee.arg(sinEmisor, QStringLiteral("f.Comercial = '1' AND u.Estado = '0'"));
    // Everyone enabled, but still through the join: a user whose Cod_Funcionario matches no
    // employee is left out.
    if (grupo == QLatin1String("GENERAL")) return byEmployee.arg(sinEmisor, QStringLiteral("u.Estado = '0'"));
    // An unknown or empty name gives an empty statement, which callers have to test before running
    // it.
    return {};
}

// Gives the members' names, leaving the sender out by name. An unknown group gives an empty list
// without a query.
QStringList Central_Mensajes::miembrosGrupo(const QString& grupo, const QString& emisor)
{
    const QString sql = consultaGrupo(grupo, QStringLiteral("u.Usuario <> ?"));
    if (sql.isEmpty()) return {};
    QStringList out;
    QSqlQuery q = db::exec(MYCONEX(), sql, {emisor});
    while (q.next()) out << q.value(1).toString();
    return out;
}

// Stores one message for a single recipient or for a whole group, and tells how it went. The
// caller fills either grupo or para and leaves the other empty; a filled grupo wins. Inside the
// transaction it collects the recipients' codes, locks those users and the sender, confirms the
// sender's name, and inserts a row for each recipient that still exists. Each refusal leaves
// before the first INSERT.
Central_Mensajes::Envio Central_Mensajes::enviar(const QString& grupo, const QString& para)
{
    Hora_Servidor();
    // Copied once before the transaction, so all rows carry this time even if they are inserted in
    // several statements.
    const QDateTime enviado = FECHA_SERVIDOR;
    const session::Session& sesion = session::Session::current();
    bool conCodigo = false;
    const qint64 codEmisor = sesion.userCode.toLongLong(&conCodigo);
    // An empty code, or one that is not a number, stops here before the database is touched.
    if (!conCodigo) return Envio::SinEmisor;
    const QString login = sesion.login;
    const QString texto = Text10->Text();
    const QString asunto = Text11->Text();
    // The recipient chosen from the list (or answered) is known by his code; a name put in
    // otherwise is looked up as it stands.
    const auto conocido = codigosDestino_.constFind(para);
    const std::optional<qint64> codPara =
        conocido != codigosDestino_.constEnd() ? std::optional<qint64>(*conocido) : std::nullopt;
    // A message is the one NUEVO began, with its sender, its recipients, its subject and its
    // text: the same one pressed again (after midnight too) is the same message, another
    // user's is another, and the same text after another NUEVO only looks like it.
    const db::Document doc{
        db::documentKey(QStringLiteral("MENSAJE"),
                        {codEmisor, grupo, codPara ? QVariant(*codPara) : QVariant(para), asunto, texto}),
        QStringLiteral("MENSAJE %1 PARA %2")
            .arg(asunto.toUpper(), grupo.isEmpty() ? para.toUpper() : QStringLiteral("EL GRUPO ") + grupo.toUpper()),
        &nuevo_};
    // Every row of one send, or none: one transaction, one sending time.
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // The outcome is stored with db::keep and read back from what transact returns, not from a
        // captured variable. It starts as Enviado, and each refusal below stores its own value
        // under the same name before leaving.
        const auto fin = [](Envio e) { db::keep(BD_S(), QStringLiteral("resultado"), int(e)); };
        fin(Envio::Enviado);
        QSqlDatabase c = BD_S();
        QList<qint64> destinos;
        if (!grupo.isEmpty()) {
            QSqlQuery m = db::exec(c, consultaGrupo(grupo, QStringLiteral("u.Cod_Usuario <> ?")), {codEmisor});
            while (m.next()) destinos << m.value(0).toLongLong();
        } else if (codPara) {
            destinos << *codPara;
        } else {
            // If nobody has the name, destinos stays empty and the refusal below applies.
            const QVariant cod = db::scalar(c, QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?"), {para});
            if (cod.isValid()) destinos << cod.toLongLong();
        }
        if (destinos.isEmpty()) {
            fin(grupo.isEmpty() ? Envio::SinDestinatario : Envio::SinMiembros);
            return;
        }

        // The sender and the recipients as they are now, locked in the order of their codes,
        // each under the turn that a rename or a deletion of that user takes: a message is
        // stored under the name its user holds when it is written, never under one he left.
        QList<qint64> usuarios = destinos;
        usuarios << codEmisor;
        // Sorting has to come first, as std::unique removes only neighbouring duplicates.
        // Recipients 9 and 3 with sender 7 give 3, 7, 9; a user writing to himself gives his code
        // once. With one common order, two sends that share users don't each hold a row the other
        // waits for.
        std::sort(usuarios.begin(), usuarios.end());
        usuarios.erase(std::unique(usuarios.begin(), usuarios.end()), usuarios.end());
        QVariantList binds;
        // The list always holds at least the sender, so the IN below is never empty.
        for (qint64 u : usuarios) binds << u;
        QHash<qint64, QString> nombres;
        QSqlQuery u = db::exec(c,
                               QStringLiteral("SELECT Cod_Usuario, Usuario FROM Usuarios WHERE Cod_Usuario IN (%1) "
                                              "ORDER BY Cod_Usuario FOR UPDATE")
                                   .arg(db::placeholders(binds.size())),
                               binds);
        while (u.next()) nombres.insert(u.value(0).toLongLong(), u.value(1).toString());
        for (qint64 cod : usuarios)
            if (nombres.contains(cod)) db::takeTurn(c, QStringLiteral("Usuarios.") + QString::number(cod));

        // The session's name must still be the sender's own, compared as the lists compare
        // it (the table's collation): a session whose user was renamed or deleted since
        // its login writes nothing.
        const QVariant emisor =
            db::scalar(c, QStringLiteral("SELECT Usuario FROM Usuarios WHERE Cod_Usuario = ? AND Usuario = ?"),
                       {codEmisor, login});
        // When found, the value is the name as the table spells it, and that spelling is stored as
        // Emisor, not the one in the session.
        if (!emisor.isValid()) {
            fin(Envio::SinEmisor);
            return;
        }
        // Names come from the locked rows. A recipient deleted meanwhile is dropped: a group of
        // three with one gone gets two rows, while a single recipient gone leaves the list empty
        // and the send is refused.
        QStringList receptores;
        for (qint64 cod : destinos)
            if (nombres.contains(cod)) receptores << nombres.value(cod);
        if (receptores.isEmpty()) {
            fin(grupo.isEmpty() ? Envio::SinDestinatario : Envio::SinMiembros);
            return;
        }
        // Splits the rows into statements of at most kInsertChunk: 250 recipients become 100, 100
        // and 50 rows, with 600, 600 and 300 bound values.
        for (qsizetype i = 0; i < receptores.size(); i += kInsertChunk) {
            const qsizetype n = std::min<qsizetype>(kInsertChunk, receptores.size() - i);
            QStringList rows;
            QVariantList valores;
            for (qsizetype j = 0; j < n; ++j) {
                rows << QStringLiteral("(?, ?, ?, ?, ?, ?)");
                // The six values follow the column order of the INSERT. The "0" is the unread
                // state that the lists and the count look for.
                valores << enviado << emisor << receptores.at(i + j) << texto << QStringLiteral("0") << asunto;
            }
            db::exec(c,
                     QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) VALUES ") +
                         rows.join(QStringLiteral(", ")),
                     valores);
        }
    });
    return Envio(kept.value(QStringLiteral("resultado")).toInt());
}

// Checks the entries, sends, and opens the confirmation only after Envio::Enviado. Each refusal
// returns with the compose frame as it was, so the user can correct the message without typing it
// again.
void Central_Mensajes::Command8_Click()
{
    const QString para = Combo1->Text();
    // A recipient is one the list offers; an answer's only one is its sender, held with an
    // empty list.
    if (para == kSeleccione || !Combo1->inList()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME DESTINATARIO"), vbOKOnly);
        return;
    }
    if (Text10->Text().isEmpty() || Text11->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR DIGITE ALGUN MENSAGE"), vbOKOnly);
        return;
    }
    if (!lengthsFit(Text11)) return;
    const bool aGrupo = para == kGrupo;
    // No group chosen: nobody to write to.
    if (aGrupo && consultaGrupo(Combo2->Text(), QString()).isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME DESTINATARIO"), vbOKOnly);
        return;
    }
    // enviar runs its transaction on BD_S, so that connection is opened first.
    Abrir_BD_S();
    switch (enviar(aGrupo ? Combo2->Text() : QString(), aGrupo ? QString() : para)) {
    case Envio::Enviado:
        break;
    case Envio::SinMiembros:
        // A group without members.
        MsgBox(QStringLiteral("POR FAVOR INFORME DESTINATARIO"), vbOKOnly);
        return;
    case Envio::SinDestinatario:
        MsgBox(QStringLiteral("EL DESTINATARIO YA NO EXISTE"), vbOKOnly);
        return;
    case Envio::SinEmisor:
        MsgBox(QStringLiteral("SU USUARIO FUE MODIFICADO, POR FAVOR INGRESE NUEVAMENTE AL SISTEMA"), vbOKOnly);
        return;
    }
    Frame11->Move(3960, 3000, Frame11->Width(), Frame11->Height());
    Frame11->setVisible(true);
    // Blocks a second press of ENVIAR while the confirmation is open. Frame11 is a sibling of this
    // frame, so its OK button still works, and Command6_Click enables the frame again.
    Frame9->setEnabled(false);
}

// Closes the confirmation together with the compose frame. Enabling Frame9 here matters, as the
// next message would otherwise open in a disabled frame. The subject is not cleared, but each way
// into the compose frame sets it anew.
void Central_Mensajes::Command6_Click()
{
    Combo1->setText(kSeleccione);
    Text10->setText(QString());
    Frame9->setEnabled(true);
    Frame11->setVisible(false);
    Frame9->setVisible(false);
    arm(Timer8);
    Frame7->setVisible(true);
}

// Leaves the compose frame without sending, and also closes a sent message shown in it. Nothing
// was written, so the lists come back as they were, with no timer armed.
void Central_Mensajes::Command9_Click()
{
    Combo1->setText(kSeleccione);
    Text10->setText(QString());
    Frame9->setEnabled(true);
    Frame11->setVisible(false);
    Frame9->setVisible(false);
    Frame7->setVisible(true);
}
