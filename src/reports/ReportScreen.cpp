/*
 * Builds the controls the report screens share and leads the user through them in a fixed order.
 * Enter on a valid DESDE opens HASTA, and Enter on a valid HASTA enables the calculation. A
 * screen's Command1_Click() then reads criteria(), does its work through runCalculation() and
 * hands the criteria to calculated(), which keeps them in last_ and enables printing. A click on
 * the main grid stores its row and arms Timer1, whose handler the screen overrides. Work that a
 * screen passes in runs inside runRead(), which turns exceptions into message boxes and a false
 * result.
 */
#include "reports/ReportScreen.h"

#include "reports/Rates.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

#include <QSqlQuery>

using namespace rt;

namespace reports {

namespace {

constexpr quint32 kGrey = 0xE0E0E0;
constexpr quint32 kGridArea = 0xC0C0C0;
constexpr quint32 kButton = 0xC0FFFF;
// Colours are 0xBBGGRR, so the high byte is blue: 0xFF0000 is pure blue here, not red.
constexpr quint32 kBlue = 0xFF0000;
// The literal "20" fixes the century, so the user types only the last two digits of the year.
const QString kMascara = QStringLiteral("##/##/20##");

}  // namespace

QString errorConsulta()
{
    return QStringLiteral("ERROR EN LA CONSULTA");
}

// The results are 0xBBGGRR as well: 0xD1B499 means blue D1, green B4, red 99. A plain colour such
// as 0x0080C0FF falls through to the default, so callers can pass either kind.
quint32 sysColor(quint32 c)
{
    switch (c) {
    case 0x80000002: return 0xD1B499;  // active title bar
    case 0x80000003: return vbInactiveTitleBar;
    case 0x8000000A: return 0xB4B4B4;  // active border
    case 0x8000000F: return 0xF0F0F0;  // button face
    default: return c;
    }
}

void sinPermiso()
{
    MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
}

bool puedeInformes()
{
    return Permisos::esTodos();
}

bool puedeCuentasACobrar()
{
    // The item stands under FINANCIERO, whose "REPORTES" the login never hides: whoever
    // sees FINANCIERO reaches it, whatever code 19 says.
    return Permisos::tiene(Permisos::Codigo::MENU_FINANCIERO);
}

// Two flags choose the layout: receivables moves and resizes the frames, expense adds a button and
// hides the currency frame, and with both false the common layout results. Positions are in twips,
// relative to the parent control; at 15 twips to the pixel a width of 630 gives 42 pixels.
ReportScreen::ReportScreen(const ReportLook& look)
    : Form(look.name, look.caption, look.width, look.height), look_(look)
{
    const bool rcc = look.receivables;
    const bool exp = look.expense;
    // The button-face code means "leave the window as the system paints it", so no colour is set
    // for it.
    if (look.backColor != 0x8000000F) setBackColor(sysColor(look.backColor));
    if (look.maximized) setMaximized(true);
    // CustomizeWindowHint switches off the default decorations, so only the title and close button
    // listed here appear.
    if (look.fixedSize)
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    const quint32 strip = sysColor(look.stripColor);

    // The criteria strip.
    Frame1 = rcc ? new Frame(this, "Frame1", 120, 0, 12735, 975) : new Frame(this, "Frame1", 120, 120, 12975, 975);
    Frame1->setBackColor(strip);
    auto stripLabel = [&](const char* name, int left, const QString& text) {
        // 630 wide, not 600: "DESDE" in bold Arial 9 takes 42 pixels.
        auto* l = new Label(Frame1, name, left, 420, 630, 255, text);
        l->setFont(QStringLiteral("Arial"), 9, true);
        l->setBackColor(strip);
        return l;
    };
    Label1 = stripLabel("Label1", 120, QStringLiteral("DESDE"));
    MaskEdBox1 = new MaskEdBox(Frame1, "MaskEdBox1", 720, 360, 1455, 375, kMascara);
    MaskEdBox1->setFont(QStringLiteral("MS Sans Serif"), 9.75);
    Label2 = stripLabel("Label2", 2280, QStringLiteral("HASTA"));
    MaskEdBox2 = new MaskEdBox(Frame1, "MaskEdBox2", 2880, 360, 1455, 375, kMascara);
    MaskEdBox2->setFont(QStringLiteral("MS Sans Serif"), 9.75);
    // HASTA stays closed until Enter confirms a valid DESDE in MaskEdBox1_KeyPress().
    MaskEdBox2->setEnabled(false);
    Label4 = stripLabel("Label4", 4560, QStringLiteral("SUCURSAL"));
    Label4->setWidth(1000);
    // Chosen from the list only: nothing typed or pasted reaches the criteria.
    Combo1 = new ComboBox(Frame1, "Combo1", 5640, 360, 1935, 375, ComboBox::DropdownList);
    Combo1->setFont(QStringLiteral("MS Sans Serif"), 9.75);

    Frame4 = new Frame(Frame1, "Frame4", 7800, 240, exp ? 7920 : 4815, 615);
    Frame4->setBackColor(kGrey);
    Option1 = new OptionButton(Frame4, "Option1", exp ? 480 : 600, 120, 1815, 375, QStringLiteral("DOLAR"));
    Option2 = new OptionButton(Frame4, "Option2", 2760, 120, 1815, 375, QStringLiteral("GUARANI"));
    for (OptionButton* o : {Option1, Option2}) {
        o->setFont(QStringLiteral("Arial"), 12, true);
        o->setBackColor(kGrey);
    }
    // Selected in code because the frame is hidden or disabled just below, and disabling a frame
    // also disables the options inside it.
    Option2->setValue(true);
    if (exp)
        Frame4->setVisible(false);
    else
        Frame4->setEnabled(false);

    // The button column.
    Frame3 = rcc ? new Frame(this, "Frame3", 12960, 0, 2055, 2175)
                 : new Frame(this, "Frame3", 13200, 120, 2055, exp ? 2775 : 2055);
    Frame3->setBackColor(kGrey);
    auto button = [&](const char* name, int top, int height, const QString& caption) {
        auto* b = new CommandButton(Frame3, name, 120, top, 1815, height, caption);
        b->setFont(QStringLiteral("Arial"), 12, true);
        b->setBackColor(kButton);
        return b;
    };
    Command1 = button("Command1", 240, 495, look.command1Caption);
    Command2 = button("Command2", 840, 495, QStringLiteral("IMPRIMIR"));
    // Null except on expense screens, so each use must test the pointer first.
    Command4 = exp ? button("Command4", 1440, 615, QStringLiteral("IMPRIMIR DETALLES")) : nullptr;
    // SALIR moves down to 2160 when Command4 is present, since that button fills 1440 to 2055.
    Command3 = button("Command3", exp ? 2160 : 1440, 495, QStringLiteral("SALIR"));
    // The buttons open in stages: a confirmed HASTA enables Command1 and Command4, and
    // calculated() enables Command2.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    if (Command4) Command4->setEnabled(false);

    // The grid area.
    Frame2 = rcc ? new Frame(this, "Frame2", 120, 1080, 12735, 8535) : new Frame(this, "Frame2", 120, 1200, 12975, 9015);
    Frame2->setBackColor(kGridArea);
    MSFlexGrid1 = rcc ? grid(Frame2, "MSFlexGrid1", 0, 0, 12735, 8535, look.gridCols, 0x00C0FFC0)
                      : grid(Frame2, "MSFlexGrid1", 120, 240, 12735, exp ? 8055 : 8535, look.gridCols, 0x00C0FFC0);
    MSFlexGrid1->setFont(QStringLiteral("Arial"), 9);
    MSFlexGrid1->setBackColorBkg(0x00E0E0E0);
    MSFlexGrid1->setGridColor(0x00C0C0C0);

    // An interval of 0 keeps both timers idle until arm() starts them.
    Timer1 = new Timer(this, "Timer1", 0);
    Timer2 = new Timer(this, "Timer2", 0);

    // Tab runs from SALIR to IMPRIMIR, CALCULAR, SUCURSAL, DESDE and HASTA, matching the initial
    // focus that Form_Load() puts on SALIR.
    if (rcc) {
        setTabOrder(Command3, Command2);
        setTabOrder(Command2, Command1);
        setTabOrder(Command1, Combo1);
        setTabOrder(Combo1, MaskEdBox1);
        setTabOrder(MaskEdBox1, MaskEdBox2);
    }

    // Handlers: the virtual ones reach the screen's own.
    MaskEdBox1->KeyPress = [this](int& k) { MaskEdBox1_KeyPress(k); };
    MaskEdBox2->KeyPress = [this](int& k) { MaskEdBox2_KeyPress(k); };
    Combo1->KeyPress = [this](int& k) { Combo1_KeyPress(k); };
    // The virtual call is resolved at the click, when the derived object is complete, so
    // connecting it in this base constructor still reaches the override.
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    if (Command4) Command4->Click = [this] { Command4_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    MSFlexGrid1->Click = [this] { MSFlexGrid1_Click(); };
    // The interval is zeroed before the handler runs, so one click gives one call even if the
    // handler opens a message box that keeps events flowing.
    Timer1->OnTimer = [this] {
        Timer1->setInterval(0);
        Timer1_Timer();
    };
    Timer2->OnTimer = [this] {
        Timer2->setInterval(0);
        Timer2_Timer();
    };
}

// Needs at least four columns. With the default six, columns 4 and 5 get no title here and wait
// for the screen's own calculation to write them.
void ReportScreen::writeLoadHeader()
{
    MSFlexGrid1->setRow(0);
    static const struct {
        const char* title;
        int width;
    } kCols[] = {{"CENTRO DE COSTO", 4800}, {"TIPO DE GASTO", 4800}, {"VALOR", 1300}, {"TOTAL", 1300}};
    for (int c = 0; c < 4; ++c) {
        MSFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(kCols[c].title));
        MSFlexGrid1->setColWidth(c, kCols[c].width);
    }
}

void ReportScreen::Form_Load()
{
    // Added and selected before the query, so "TODAS" is at index 0 and remains chosen if reading
    // the branches fails.
    Combo1->AddItem(QStringLiteral("TODAS"));
    Combo1->setListIndex(0);
    // A branch list that cannot be read leaves "TODAS" alone; the screen stays usable.
    try {
        QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("SELECT Sucursal FROM Sucursal"));
        while (q.next()) Combo1->AddItem(q.value(0).toString());
    } catch (const std::exception& e) {
        reportError(e);
    }
    writeLoadHeader();
    if (look_.receivables)
        Command3->setFocus(Qt::OtherFocusReason);
    else
        MaskEdBox1->setFocus(Qt::OtherFocusReason);
}

// Enter is tested before the filter because the last line replaces KeyAscii, and the caller gets
// the changed key back through the reference.
void ReportScreen::MaskEdBox1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn && dateCheck(MaskEdBox1)) {
        MaskEdBox2->setEnabled(true);
        MaskEdBox2->setFocus(Qt::OtherFocusReason);
    }
    KeyAscii = KeyFilters::of(QString::fromLatin1(look_.name)).SOLONUMERO(KeyAscii);
}

// This class never disables Command1 again once it is enabled here, which is why criteria() has to
// check both dates on every run.
void ReportScreen::MaskEdBox2_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn && dateCheck(MaskEdBox2)) {
        // IMPRIMIR waits for a calculation: it prints what was calculated.
        Command1->setEnabled(true);
        if (Command4) Command4->setEnabled(true);
        Combo1->setFocus(Qt::OtherFocusReason);
    }
    KeyAscii = KeyFilters::of(QString::fromLatin1(look_.name)).SOLONUMERO(KeyAscii);
}

void ReportScreen::Combo1_KeyPress(int& KeyAscii)
{
    // With the action still disabled the focus stays in the list.
    if (KeyAscii == vbKeyReturn) focusIfPossible(Command1);
    KeyAscii = KeyFilters::of(QString::fromLatin1(look_.name)).NAO_DIJITAR(KeyAscii);
}

void ReportScreen::Command3_Click()
{
    Unload();
}

// A click outside the rows gives a negative row and is ignored. The title row becomes the current
// row, and Fila_Seleccionada on expense screens, but opens nothing: row 0 arms no timer, while row
// 3 sets clicked1_ to 3 and arms Timer1.
void ReportScreen::MSFlexGrid1_Click()
{
    const int row = MSFlexGrid1->MouseRow();
    if (row < 0) return;
    MSFlexGrid1->setRow(row);
    if (look_.expense) Fila_Seleccionada = row;
    if (row != 0) {
        clicked1_ = row;
        arm(Timer1);
    }
}

void ReportScreen::armTimer2(int row)
{
    // The row is stored before arming, so Timer2's handler finds it in clickedRow2().
    clicked2_ = row;
    arm(Timer2);
}

// DESDE is checked first, so when both dates are wrong only DESDE is reported and focused. Each
// refusal returns before c is filled, so a caller never sees half-read criteria.
std::optional<Criteria> ReportScreen::criteria()
{
    Criteria c;
    const auto desde = ParseDate(MaskEdBox1->Text());
    if (!desde) {
        MsgBox(QStringLiteral("FECHA INCORRETA"), vbOKOnly);
        MaskEdBox1->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    const auto hasta = ParseDate(MaskEdBox2->Text());
    if (!hasta) {
        MsgBox(QStringLiteral("FECHA INCORRETA"), vbOKOnly);
        MaskEdBox2->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    c.desde = *desde;
    c.hasta = *hasta;
    c.desdeText = MaskEdBox1->Text();
    c.hastaText = MaskEdBox2->Text();
    c.sucursal = Combo1->Text().isEmpty() ? QStringLiteral("TODAS") : Combo1->Text();
    return c;
}

// Call it only after runCalculation() has returned true. The criteria may differ from the fields:
// the receivables screen passes its cut-off day as the end.
void ReportScreen::calculated(const Criteria& c)
{
    last_ = c;
    Command2->setEnabled(true);
}

// The commit is reached only if `work` returns normally. On an exception, tx is destroyed before
// the handler starts, so no transaction stays open while the user reads the message. The specific
// handlers stand before the std::exception one, which would otherwise catch any type derived from
// it.
bool ReportScreen::runRead(const std::function<void()>& work)
{
    try {
        db::Transaction tx(Comandos_Consultas::MYCONEX());
        work();
        tx.commit();
        return true;
    } catch (const SinCotizacion&) {
        MsgBox(SinCotizacion::texto(), vbOKOnly | vbExclamation);
    } catch (const DbError& e) {
        QString text = errorConsulta() + QStringLiteral("\n") + e.message();
        if (!e.driverText().isEmpty()) text += QStringLiteral("\n") + e.driverText();
        MsgBox(text, vbOKOnly | vbCritical);
    } catch (const std::exception& e) {
        MsgBox(errorConsulta() + QStringLiteral("\n") + QString::fromLocal8Bit(e.what()), vbOKOnly | vbCritical);
    }
    return false;
}

bool ReportScreen::runCalculation(const std::function<void()>& work, int emptyCols)
{
    MSFlexGrid1->setVisible(false);
    const bool done = runRead(work);
    if (!done) {
        // Nothing calculated stands: IMPRIMIR waits for the next calculation.
        last_.reset();
        Command2->setEnabled(false);
        // The grid keeps its titles and nothing else.
        QStringList titles;
        // The titles are copied first because Clear() wipes the title row along with the data.
        for (int c = 0; c < MSFlexGrid1->Cols(); ++c) titles << MSFlexGrid1->TextMatrix(0, c);
        MSFlexGrid1->Clear();
        // The default of -1 leaves the column count as it is.
        if (emptyCols > 0) MSFlexGrid1->setCols(emptyCols);
        // One title row and one empty row, the same shape grid() creates.
        MSFlexGrid1->setRows(2);
        for (int c = 0; c < titles.size(); ++c) MSFlexGrid1->setTextMatrix(0, c, titles[c]);
    }
    MSFlexGrid1->setVisible(true);
    return done;
}

Frame* ReportScreen::detailFrame(QWidget* parent, const char* name, const QString& caption, int width, int height,
                                 quint32 color)
{
    auto* f = new Frame(parent, name, 0, 0, width, height, caption);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    // The qualified name selects the Qt function that takes a QFont, whatever setFont() Frame
    // itself declares.
    f->QGroupBox::setFont(font);
    f->setBackColor(sysColor(color));
    f->setVisible(false);
    return f;
}

// Two rows are set before one of them is fixed, so an ordinary row remains below the titles.
FlexGrid* ReportScreen::grid(QWidget* parent, const char* name, int left, int top, int width, int height, int cols,
                             quint32 fixedColor)
{
    auto* g = new FlexGrid(parent, name, left, top, width, height);
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(cols);
    g->setBackColorFixed(fixedColor);
    return g;
}

// No handler is attached here; the caller must set Click or the button does nothing.
CommandButton* ReportScreen::volverButton(QWidget* parent, const char* name, int left, int top)
{
    auto* b = new CommandButton(parent, name, left, top, 1815, 495, QStringLiteral("VOLVER"));
    b->setFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    b->setBackColor(kButton);
    return b;
}

// `blue` changes two things: the text colour and the alignment, which becomes centred.
Label* ReportScreen::detailLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                                 const QString& caption, bool blue)
{
    auto* l = new Label(parent, name, left, top, width, height, caption);
    l->setBackColor(kGrey);
    l->setFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    if (blue) {
        l->setForeColor(kBlue);
        l->setAlignment(Qt::AlignCenter);
    }
    return l;
}

// Takes top before left, the reverse of the creation helpers. The frame is moved and raised while
// still hidden, so it appears in its final place.
void ReportScreen::showAt(Frame* f, int top, int left)
{
    f->setTop(top);
    f->setLeft(left);
    f->raise();
    f->setVisible(true);
}

}  // namespace reports
