// The travel-allowance screen: layout, the list, the pick, and a new allowance.
// Movements, settling, returns and advances are in Control_Viaticos_movimientos.cpp, the
// printed order in Control_Viaticos_orden.cpp.
#include "allowances/Control_Viaticos.h"

#include "allowances/Viaticos.h"
#include "cash/CashRights.h"
#include "ledger/Ledger.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/FlexGridModel.h"
#include "runtime/Formats.h"
#include "runtime/Look.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using namespace Comandos_Consultas;

namespace {
// Text of the first Combo1 item. llenarCajas adds it with an empty code, and the Combo1 key
// handler compares against it, so both must use this one constant.
const QString kSeleccionarCaja = QStringLiteral("SELECCIONAR CAJA");
const QString kTitulo = QStringLiteral(" MARVO ");
}  // namespace

// Builds the controls and then wires their events; the boxes and the list are loaded later, from
// Form_Load. A control's parent decides what goes with it: hiding or disabling a frame takes all
// its children along, and the other methods rely on that instead of switching the fields one by
// one.
Control_Viaticos::Control_Viaticos()
    // 945 twips wider than drawn, so that the button column (NUEVO, SALIR) and the branch
    // filter at 16200 + 2175 are inside the window.
    : FormOf("Control_Viaticos", QStringLiteral("MARVO - CONTROL DE VIATICOS "), 18375, 10950)
{
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 165, 15975, 9375);

    Frame2 = new Frame(this, "Frame2", 16200, 120, 2175, 1575);
    Frame2->setBackColor(0xC0E0FF);
    Command6 = new CommandButton(Frame2, "Command6", 120, 240, 1935, 555, QStringLiteral("NUEVO"));
    Command1 = new CommandButton(Frame2, "Command1", 120, 840, 1935, 555, QStringLiteral("SALIR"));

    Frame6 = new Frame(this, "Frame6", 16200, 4080, 2175, 1095, QStringLiteral("SUCURSAL"));
    Combo3 = new ComboBox(Frame6, "Combo3", 120, 480, 1935, 315, ComboBox::DropdownList);
    Combo3->setPlaceholderText(QStringLiteral("ELEGIR"));

    // ---- the detail panel, over the list
    Frame3 = new Frame(this, "Frame3", 120, 120, 17055, 9495);
    // Stays hidden until a row is picked or NUEVO is pressed. Both use this same panel and differ
    // in which of its inner frames they show or enable.
    Frame3->setVisible(false);

    // Frame1 lies under Frame5 and the movement grid: created first.
    Frame1 = new Frame(Frame3, "Frame1", 1680, 240, 12735, 8175);
    Command4 = new CommandButton(Frame1, "Command4", 240, 7200, 855, 735);
    setPicture(Command4, QStringLiteral("list-add"), QStringLiteral("TIPO DE SERVICIOS"));
    Frame7 = new Frame(Frame1, "Frame7", 8520, 6840, 3735, 1095);
    Label3 = new Label(Frame7, "Label3", 120, 360, 855, 375, QStringLiteral("VALOR"));
    Label1 = new Label(Frame7, "Label1", 1080, 240, 2535, 615, QStringLiteral("0"));
    Label1->setForeColor(vbRed);
    Label1->setAlignmentVb(2);
    Label1->setFont({}, 14, true);

    // Holds the data of the allowance. NUEVO enables the whole frame for typing, while a pick
    // disables it, so a stored allowance can be read but not edited here.
    Frame5 = new Frame(Frame3, "Frame5", 3120, 360, 10095, 3015, QStringLiteral(" DATOS DE VIATICO "));
    Label2 = new Label(Frame5, "Label2", 240, 390, 735, 255, QStringLiteral("FECHA"));
    Text3 = new MaskEdBox(Frame5, "Text3", 1680, 360, 1335, 285, QStringLiteral("##/##/20##"));
    Label27 = new Label(Frame5, "Label27", 3240, 390, 615, 255, QStringLiteral("HORA"));
    MaskEdBox2 = new MaskEdBox(Frame5, "MaskEdBox2", 3840, 360, 735, 285, QStringLiteral("##:##"));
    Label10 = new Label(Frame5, "Label10", 6240, 390, 855, 255, QStringLiteral("CODIGO"));
    Label6 = new Label(Frame5, "Label6", 7200, 360, 1455, 285);
    Label6->setForeColor(vbRed);
    Label13 = new Label(Frame5, "Label13", 240, 750, 735, 255, QStringLiteral("CAJA"));
    Text1 = readOnly(new TextBox(Frame5, "Text1", 1680, 720, 855, 285));
    Text1->UpperCase = true;
    Combo1 = new ComboBox(Frame5, "Combo1", 2640, 720, 4335, 315, ComboBox::DropdownList);
    Label23 = new Label(Frame5, "Label23", 7200, 750, 735, 255, QStringLiteral("SALDO"));
    Label18 = new Label(Frame5, "Label18", 8040, 720, 1815, 285, QStringLiteral("0"));
    Label22 = new Label(Frame5, "Label22", 240, 1110, 1335, 255, QStringLiteral("RESPONSABLE"));
    Text18 = new TextBox(Frame5, "Text18", 1680, 1080, 855, 285);
    // Locked because the code is not typed: Escape in this field opens the search, see
    // Text18_KeyPress.
    Text18->setLocked(true);
    Text16 = readOnly(new TextBox(Frame5, "Text16", 2640, 1080, 7215, 285));
    Label24 = new Label(Frame5, "Label24", 240, 1470, 735, 255, QStringLiteral("VALOR"));
    Text8 = new TextBox(Frame5, "Text8", 1680, 1440, 1815, 285);
    Label28 = new Label(Frame5, "Label28", 240, 1830, 855, 255, QStringLiteral(" MOTIVO"));
    Text19 = new TextArea(Frame5, "Text19", 1680, 1800, 6255, 1035);
    Text19->UpperCase = true;
    Text19->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command14 = new CommandButton(Frame5, "Command14", 8160, 1800, 1695, 495, QStringLiteral("OK"));
    Command15 = new CommandButton(Frame5, "Command15", 8160, 2340, 1695, 495, QStringLiteral("CANCELAR"));
    // Hidden, but much depends on it: it holds the currency of the allowance or of the chosen box.
    // The decimals of the amount fields, formatearValor and the checks in Command14_Click all read
    // it.
    Text9 = new TextBox(Frame5, "Text9", 3600, 1440, 495, 285);
    Text9->setVisible(false);
    // Hidden holder of the Lanz_Caja number of the picked allowance; NUEVO empties it.
    Text28 = new TextBox(Frame5, "Text28", 4200, 1440, 495, 285);
    Text28->setVisible(false);

    Frame12 = new Frame(Frame3, "Frame12", 14640, 240, 2055, 2775);
    Frame12->setVisible(false);
    Command5 = new CommandButton(Frame12, "Command5", 120, 240, 1815, 555, QStringLiteral("FINALIZAR"));
    Command8 = new CommandButton(Frame12, "Command8", 120, 840, 1815, 555, QStringLiteral("&RE-IMPRIMIR"));
    Command9 = new CommandButton(Frame12, "Command9", 120, 1440, 1815, 555, QStringLiteral("&ELIMINAR"));
    Command10 = new CommandButton(Frame12, "Command10", 120, 2040, 1815, 555, QStringLiteral("VOLVER"));
    Command8->setEnabled(false);
    Command9->setEnabled(false);

    MSHFlexGrid2 = new FlexGrid(Frame3, "MSHFlexGrid2", 1920, 3600, 11775, 3375);

    // Frame9, Frame11 and Frame4 are drawn over the same part of the movement grid, so they would
    // cover one another. They start hidden, and ocultarPaneles closes all three together.
    Frame9 = new Frame(Frame3, "Frame9", 6120, 3960, 3615, 1695, QStringLiteral("TIPO DE SERVICIOS"));
    Frame9->setVisible(false);
    Combo2 = new ComboBox(Frame9, "Combo2", 240, 360, 3135, 315, ComboBox::DropdownCombo);
    Command2 = new CommandButton(Frame9, "Command2", 240, 960, 1455, 495, QStringLiteral("OK"));
    Command3 = new CommandButton(Frame9, "Command3", 1920, 960, 1455, 495, QStringLiteral("CANCELAR"));

    Frame11 = new Frame(Frame3, "Frame11", 3960, 3960, 8175, 2895, QStringLiteral(" DATOS DE ANTICIPO "));
    Frame11->setFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    Frame11->setVisible(false);
    Label_Responsable = new Label(Frame11, "Label_Responsable", 240, 510, 1335, 255, QStringLiteral("RESPONSABLE"));
    Text14 = new TextBox(Frame11, "Text14", 1680, 480, 855, 285);
    Text14->setLocked(true);
    Text20 = readOnly(new TextBox(Frame11, "Text20", 2640, 480, 5295, 285));
    Label_Valor_Antecipo = new Label(Frame11, "Label_Valor_Antecipo", 240, 870, 1335, 255, QStringLiteral("VALOR"));
    Text26 = new TextBox(Frame11, "Text26", 1680, 840, 1815, 285);
    Label_Obs_Antecipo = new Label(Frame11, "Label_Obs_Antecipo", 240, 1230, 1335, 255, QStringLiteral(" OBS"));
    Text27 = new TextArea(Frame11, "Text27", 1680, 1200, 4335, 1335);
    Text27->UpperCase = true;
    Text27->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command13 = new CommandButton(Frame11, "Command13", 6240, 1200, 1695, 555, QStringLiteral("OK"));
    Command16 = new CommandButton(Frame11, "Command16", 6240, 1920, 1695, 555, QStringLiteral("CANCELAR"));

    Frame4 = new Frame(Frame3, "Frame4", 4800, 3960, 7215, 1935, QStringLiteral(" DEVOLUCION DE VIATICO "));
    Frame4->setVisible(false);
    Label8 = new Label(Frame4, "Label8", 240, 510, 735, 255, QStringLiteral("CAJA"));
    Text7 = readOnly(new TextBox(Frame4, "Text7", 1080, 480, 735, 285));
    Text7->UpperCase = true;
    Combo4 = new ComboBox(Frame4, "Combo4", 1920, 480, 5055, 315, ComboBox::DropdownList);
    Label9 = new Label(Frame4, "Label9", 240, 990, 735, 255, QStringLiteral("VALOR"));
    Text10 = new TextBox(Frame4, "Text10", 1080, 960, 1815, 285);
    Text10->UpperCase = true;
    Command18 = new CommandButton(Frame4, "Command18", 3720, 1200, 1455, 495, QStringLiteral("OK"));
    Command17 = new CommandButton(Frame4, "Command17", 5400, 1200, 1455, 495, QStringLiteral("CANCELAR"));

    crearImagenes();
    // Interval 0 leaves both timers idle until arm() is called. Timer1 loads the movements of one
    // allowance and Timer2 the list.
    Timer1 = new Timer(this, "Timer1", 0);
    Timer2 = new Timer(this, "Timer2", 0);

    // ---- handlers
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    Combo3->Click = [this] { Combo3_Click(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command18->Click = [this] { Command18_Click(); };
    Command17->Click = [this] { Command17_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    Command8->Click = [this] { Command8_Click(); };

    // These handlers make Enter walk through the new allowance in order: date, time, box,
    // responsible person, value, motive, OK.
    Text3->KeyPress = [this](int& k) { enterMovesOn(k, MaskEdBox2); };
    MaskEdBox2->KeyPress = [this](int& k) { enterMovesOn(k, Combo1); };
    // Enter leaves the box field only once a real box is chosen. The Enter test must come before
    // NAO_DIJITAR, because that call replaces the key code.
    Combo1->KeyPress = [this](int& k) {
        if (k == vbKeyReturn && Combo1->Text() != kSeleccionarCaja) focusIfPossible(Text18);
        k = NAO_DIJITAR(k);
    };
    Text18->KeyPress = [this](int& k) { Text18_KeyPress(k); };
    Text8->KeyPress = [this](int& k) { Text8_KeyPress(k); };
    Text19->KeyPress = [this](int& k) { Text19_KeyPress(k); };
    Combo2->KeyPress = [this](int& k) {
        enterMovesOn(k, Command2);
        k = NAO_DIJITAR(k);
    };
    Text10->KeyPress = [this](int& k) { Text10_KeyPress(k); };
    Text14->KeyPress = [this](int& k) { Text14_KeyPress(k); };
    Text26->KeyPress = [this](int& k) { Text26_KeyPress(k); };
    Text27->KeyPress = [this](int& k) { Text27_KeyPress(k); };
    // The allowance, its movements and its advances keep the decimals of its currency.
    for (TextBox* t : {Text8, Text10, Text26}) t->setQuantity([this] { return CurrencyDecimals(Text9->Text()); });
    blockDeleteOn({Combo1, Combo2});
}

void Control_Viaticos::Mostrar()
{
    // The menu item is hidden without permission 11; the screen asks again itself.
    Abrir_MYCONEX();
    if (!Permisos::tiene(Permisos::Codigo::MENU_CONTROL_VIATICOS)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly | vbExclamation, kTitulo);
        return;
    }
    get()->Show();
}

// Opens both connections used by the screen: MYCONEX for reading lists and single rows, BD_S for
// the transaction that writes. The list itself is not queried here; Timer2 does that after the
// branch filter has been filled.
void Control_Viaticos::Form_Load()
{
    Abrir_MYCONEX();
    Abrir_BD_S();
    arm(Timer2);
    llenarCajas();
    // The branch filter holds the default branch only.
    Combo3->Clear();
    Combo3->AddItem(QStringLiteral("QUELMA"));
    if (Combo3->ListCount() > 0) {
        Combo3->setListIndex(0);
        Combo3_Click();
    }
}

// Fills Combo1 with the boxes that the current user may use, each item carrying its box code. Runs
// on load and again for every new allowance. Clearing first also drops any box that a pick added
// only to display an older allowance.
void Control_Viaticos::llenarCajas()
{
    const session::Session& s = session::Session::current();
    Combo1->Clear();
    // The first item is the prompt; it carries no box.
    Combo1->addItem(kSeleccionarCaja, QString());
    cash::fillBoxList(Combo1, cash::usableBoxes(MYCONEX(), {s.userCode, s.isTodos()}));
    // Selecting the prompt means no box is chosen yet, as its code is empty.
    Combo1->setListIndex(0);
}

// ---------------------------------------------------------------- list

void Control_Viaticos::Combo3_Click()
{
    // Only arms the timer, so a change of branch and a return after saving load the list by the
    // same path, Timer2_Timer.
    arm(Timer2);
}

// Puts the screen back into its list state and reads the branch's allowances again. It can run
// while the detail panel is open, so it closes that panel and brings back the buttons and the
// branch filter.
void Control_Viaticos::Timer2_Timer()
{
    // Makes the timer fire once per arming; with the interval left on, the list would be queried
    // again and again.
    Timer2->setInterval(0);
    MSHFlexGrid1->setVisible(false);
    Frame6->setVisible(true);
    ocultarPaneles();
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    // The grid is hidden while it fills. The destructor shows it again on every way out, including
    // an exception from the query, which would otherwise leave the screen without its list.
    struct Show {
        FlexGrid* g;
        ~Show() { g->setVisible(true); }
    } show{MSHFlexGrid1};

    QSqlQuery q = db::exec(MYCONEX(), viaticos::listSql(), {Combo3->Text()});
    // Each row is formatted as it is bound: the value in its currency's format, the state
    // as its word, a pending allowance in red.
    bindRows(MSHFlexGrid1, q, [](BoundRow& r) {
        // An empty list still has one blank row, which has nothing to format.
        if (r.textIs(0, u"")) return;
        // The column numbers here, the titles below and the columns of viaticos::listSql() must
        // agree: 4 is the value, 5 its currency, 7 the state. A currency without a format leaves
        // the value as the query returned it.
        const QString fmt = viaticos::amountFormat(r.text(5));
        const auto valor = Decimal::fromSql(r.text(4));
        if (valor && !fmt.isEmpty()) r.setText(4, Format(*valor, fmt));
        // The state has to be translated before the colour is chosen, because the colour test
        // looks for the word. A stored 0 becomes PENDIENTE and then red; 1 becomes FINALIZADO and
        // keeps the normal colour; any other value is shown as stored.
        if (r.textIs(7, u"0")) r.setText(7, QStringLiteral("PENDIENTE"));
        else if (r.textIs(7, u"1")) r.setText(7, QStringLiteral("FINALIZADO"));
        if (r.textIs(7, u"PENDIENTE")) r.setColors(vbRed, 0);
    });
    static const char* titles[] = {"COD VIA.", "FECHA", "RESPONSABLE", "CAJA", "VALOR", "MONEDA", "OBS", "ESTADO", "USUARIO"};
    static const int widths[] = {1000, 1600, 3000, 2000, 1100, 800, 3500, 1200, 1400};
    for (int c = 0; c < 9; ++c) {
        MSHFlexGrid1->setColWidth(c, widths[c]);
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(titles[c]));
    }
}

void Control_Viaticos::ocultarPaneles()
{
    Frame9->setVisible(false);
    Frame11->setVisible(false);
    Frame4->setVisible(false);
}

// Leaves the detail panel after a change. The old rows stay hidden until Timer2_Timer has read the
// list again and shows the grid, the buttons and the filter.
void Control_Viaticos::volverALista()
{
    ocultarPaneles();
    Frame3->setVisible(false);
    MSHFlexGrid1->setVisible(false);
    arm(Timer2);
}

// Number of the allowance shown, or 0 when there is none. A caption of 7777 gives 7777, while
// NUEVO, an empty caption or a number below 1 gives 0, so callers can test for 0 alone.
qint64 Control_Viaticos::viaticoEnPantalla() const
{
    bool ok = false;
    const qint64 n = Label6->Caption().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// Rewrites a typed amount in the format of the currency in Text9. Without a known currency, or
// when the text is not an amount, the field keeps what was typed.
void Control_Viaticos::formatearValor(TextBox* field)
{
    const QString fmt = viaticos::amountFormat(Text9->Text());
    if (fmt.isEmpty()) return;
    if (const auto v = ParseAmount(field->Text())) field->setText(Format(*v, fmt));
}

// Opens the allowance of the clicked row. Only the number is taken from the grid; the rest is read
// again from the table, since the grid holds formatted text and may be older than the stored row.
void Control_Viaticos::MSHFlexGrid1_Click()
{
    const int r = MSHFlexGrid1->MouseRow();
    if (r < 0) return;
    MSHFlexGrid1->setRow(r);
    // Row 0 holds the titles: it may be selected but opens nothing.
    if (r == 0) return;
    const QString codigo = MSHFlexGrid1->TextMatrix(r, 0);
    bool ok = false;
    const qint64 n = codigo.toLongLong(&ok);
    if (!ok) return;  // the empty row of an empty list
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Mov_Viatico, Sucursal, Fecha_Viatico, Cod_Caja, CAJA, VALOR, MONEDA, OBS, "
                                          "Fecha_Cierre, Reservado_9, ESTADO, USUARIO, Cod_Responsable, RESPONSABLE, "
                                          "Lanz_Caja FROM control_viaticos WHERE Cod_Mov_Viatico = ?"),
                           {n});
    // The allowance may have disappeared since the list was read; the list then stays as it is.
    if (!q.next()) return;
    Label6->setCaption(codigo);
    const QDateTime fecha = db::wallClock(q.value(2));
    Text3->setText(FormatDate(fecha.date()));
    MaskEdBox2->setText(Format(fecha.time(), QStringLiteral("hh:mm")));
    Text1->setText(q.value(3).toString());
    const QString caja = q.value(4).toString();
    // The stored box may not be among those this user can use, and a dropdown list shows only its
    // own items. It is therefore added with its code, for display. The comparison covers the whole
    // name and ignores case, so a box already listed is not added twice.
    if (Combo1->findText(caja, Qt::MatchFixedString) < 0) Combo1->addItem(caja, q.value(3).toString());
    Combo1->setText(caja);
    const QString moneda = q.value(6).toString();
    // The currency goes in before the value, because the decimals of Text8 are taken from Text9.
    Text9->setText(moneda);
    const QString fmt = viaticos::amountFormat(moneda);
    // Keeps the value as a number beside the formatted text in Text8.
    valor_ = Decimal::fromVariant(q.value(5));
    if (!fmt.isEmpty()) Text8->setText(Format(valor_, fmt));
    Text18->setText(q.value(12).toString());
    Text16->setText(q.value(13).toString());
    Text19->setText(q.value(7).toString());
    Text28->setText(q.value(14).toString());

    // State 0 is pending. The action buttons and Frame1 work only in that state; for a finished
    // allowance they are disabled, though its data and movements can still be viewed.
    const bool pendiente = q.value(10).toString() == QLatin1String("0");
    Command9->setEnabled(pendiente);
    Command8->setEnabled(pendiente);
    Command5->setEnabled(pendiente);
    Frame1->setEnabled(pendiente);
    // NUEVO hides this button, so a pick has to bring it back. For a finished allowance that is
    // not needed, as the button sits inside the disabled Frame1.
    if (pendiente) Command4->setVisible(true);

    // A panel opened for another allowance never stays open over this one.
    ocultarPaneles();
    Frame1->setVisible(true);
    // The balance, OK and CANCELAR serve only the entry of a new allowance.
    Label23->setVisible(false);
    Label18->setVisible(false);
    Command14->setVisible(false);
    Command15->setVisible(false);
    Frame2->setVisible(false);
    MSHFlexGrid2->setVisible(true);
    // Armed after the number, currency and Lanz_Caja are on the screen, so the movements are
    // loaded for this allowance and not for the previous one.
    arm(Timer1);
    Frame6->setVisible(false);
    Frame5->setEnabled(false);
    Frame12->setVisible(true);
    Frame3->setTop(120);
    Frame3->setLeft(120);
    Frame3->setVisible(true);
}

// Returns to the list without reading it again, unlike volverALista: the grid underneath still
// holds the rows last loaded.
void Control_Viaticos::Command10_Click()
{
    ocultarPaneles();
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    Frame6->setVisible(true);
}

void Control_Viaticos::Command1_Click()
{
    Unload();
}

void Control_Viaticos::Command9_Click()
{
    // No allowance is ever deleted from this screen.
}

// ---------------------------------------------------------------- a new allowance

void Control_Viaticos::Command6_Click()
{
    // The proposed date and time come from the server, so a wrong clock on the workstation does
    // not reach the new allowance.
    Hora_Servidor();
    Text3->setText(FormatDate(FECHA_SERVIDOR.date()));
    MaskEdBox2->setText(Format(FECHA_SERVIDOR.time(), QStringLiteral("hh:mm")));
    // This is not a number, so viaticoEnPantalla gives 0 until the allowance is saved.
    Label6->setCaption(QStringLiteral("NUEVO"));
    // Starts a new intent to save, which Command14_Click hands to the transaction. Pressing OK
    // twice in this panel counts as one allowance; opening the panel again allows another one with
    // the same data.
    nuevo_.begin();
    Text1->setText(QString());
    Label18->setCaption(QString());
    Text9->setText(QString());
    Text18->setText(QString());
    Text16->setText(QString());
    Text8->setText(QString());
    valor_ = Decimal();
    Text19->setText(QString());
    Text28->setText(QString());
    // The list is read afresh: a right given or taken away counts now.
    llenarCajas();

    Label23->setVisible(true);
    Label18->setVisible(true);
    Command14->setVisible(true);
    Command15->setVisible(true);
    Command4->setVisible(false);
    Frame2->setVisible(false);
    MSHFlexGrid2->setVisible(false);
    Frame12->setVisible(false);
    Frame1->setVisible(false);
    ocultarPaneles();
    Frame6->setVisible(false);
    Frame3->setTop(120);
    Frame3->setLeft(120);
    Frame5->setEnabled(true);
    Frame3->setVisible(true);
    focusIfPossible(Text3);
}

// Takes the code from the selected item and fills in the box code, currency and current balance.
// The prompt has no code, so selecting it empties all three, and Command14_Click then refuses to
// save.
void Control_Viaticos::Combo1_Click()
{
    const QString codigo = cash::boxCodeAt(Combo1, Combo1->ListIndex());
    if (codigo.isEmpty()) {
        Text1->setText(QString());
        Text9->setText(QString());
        Label18->setCaption(QString());
        return;
    }
    const auto box = cash::boxByCode(MYCONEX(), codigo);
    if (!box) return;
    Text1->setText(box->code);
    Text9->setText(box->moneda);
    const QString fmt = viaticos::amountFormat(box->moneda);
    // A box of another currency shows no balance: OK refuses it.
    Label18->setCaption(fmt.isEmpty() ? QString() : Format(ledger::boxBalance(MYCONEX(), box->code), fmt));
}

// Saves a new allowance. Checks on the typed data come first, then the question, then the checks
// on missing data and on the balance shown. The transaction repeats the checks on right, box and
// balance against the database, because the screen may be out of date by then, and writes one
// allowance row and two ledger rows.
void Control_Viaticos::Command14_Click()
{
    const session::Session& s = session::Session::current();
    // Refusals decided from the screen come before the question.
    const auto dia = ParseDate(Text3->Text());
    if (!dia) {
        MsgBox(QStringLiteral("FECHA INCORRETA"));
        focusIfPossible(Text3);
        return;
    }
    const auto hora = ParseTime(MaskEdBox2->Text());
    if (!hora) {
        MsgBox(QStringLiteral("HORA INCORRETA"));
        focusIfPossible(MaskEdBox2);
        return;
    }
    const QString codCaja = cash::boxCodeAt(Combo1, Combo1->ListIndex());
    // Tested only when a box is chosen; a missing box is reported after the question.
    if (!codCaja.isEmpty() && !viaticos::travelBox(Text9->Text())) {
        MsgBox(QStringLiteral("ESTA CAJA NO ES EN G$ NI EN U$D"));
        return;
    }
    // The value as its currency's field shows it: whole guaraníes, cents for dollars.
    auto valorTecleado = ParseBoundedAmount(Text8->Text());
    if (valorTecleado) valorTecleado = AsCurrency(*valorTecleado, Text9->Text());
    // An empty value passes here and is refused after the question. The amount is tested after it
    // is fitted to its currency, so one that becomes zero there is refused too.
    if (!Text8->Text().trimmed().isEmpty() && (!valorTecleado || *valorTecleado <= Decimal())) {
        MsgBox(QStringLiteral("VALOR INVALIDO"));
        focusIfPossible(Text8);
        return;
    }

    if (MsgBox(QStringLiteral("Esta seguro que desea TRANSFERIR ESTE VIATICO"), vbYesNo, kTitulo) != vbYes) return;
    if (Text16->Text().isEmpty() || codCaja.isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR COMPLETE CORRECTAMENTE LOS CAJAS"));
        return;
    }
    if (Label18->Caption().isEmpty() || Text8->Text().isEmpty()) {
        MsgBox(QStringLiteral("VALOR INVALIDO"));
        return;
    }
    const Decimal valor = *valorTecleado;
    const auto saldoMostrado = ParseAmount(Label18->Caption());
    // A quick refusal based on the balance shown, which dates from when the box was chosen. A
    // value equal to the balance is accepted. The check that decides is the one inside the
    // transaction.
    if (!saldoMostrado || *saldoMostrado < valor) {
        MsgBox(QStringLiteral("SALDO INSUFICIENTE"));
        return;
    }

    const QString moneda = Text9->Text();
    // The currency has a travel box at this point: codCaja is not empty, and the earlier check
    // refused any chosen box whose currency has none.
    const viaticos::TravelBox destino = *viaticos::travelBox(moneda);
    const QString sucursal = Combo3->Text();
    const QString obs = Text19->Text();
    const QString codResponsable = Text18->Text();
    const QString responsable = Text16->Text();
    const QDateTime fechaViatico(*dia, *hora);
    // The ledger rows are dated with the server's current day, while the typed day goes into
    // Fecha_Viatico and Fecha_Cobro. An allowance typed for the 5th and saved on the 7th is booked
    // on the 7th.
    Hora_Servidor();
    const QDate hoy = FECHA_SERVIDOR.date();

    // The new allowance the panel was opened for, as it holds it: the same one pressed again
    // is one intent; the same content in a panel opened again only looks like it.
    const db::Document doc{
        db::documentKey(QStringLiteral("NUEVO VIATICO"),
                        {sucursal, fechaViatico, codCaja, valor.toSql(2), moneda, obs, codResponsable}),
        QStringLiteral("VIATICO DE %1 POR %2 %3").arg(responsable, Format(valor, viaticos::amountFormat(moneda)), moneda),
        &nuevo_};
    // What the code after the write uses is kept with it: an earlier press whose answer was
    // lost gives it back.
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // The list of boxes was filled when the panel was opened, and the right may have been
        // withdrawn since. Throwing here ends the transaction before anything is inserted.
        if (!cash::mayUseBox(BD_S(), {s.userCode, s.isTodos()}, codCaja))
            throw DbError(QStringLiteral("NO TIENES PERMISO EN ESTA CAJA"));
        // The box name is the one stored for the code.
        const auto caja = cash::boxByCode(BD_S(), codCaja);
        // The value was rounded and the destination box chosen for the currency on the screen, so
        // a box whose currency has changed must not be used with them.
        if (!caja || caja->moneda != moneda) throw DbError(QStringLiteral("LA CAJA HA CAMBIADO, ELIJALA DE NUEVO"));
        // Reads the balance again inside the transaction, since another station may have taken
        // money meanwhile. If the screen showed 500.000 but only 100.000 is left, a value of
        // 400.000 passes the first check and is stopped here.
        const bool insuficiente = ledger::lockedBoxBalance(BD_S(), codCaja) < valor;
        // Kept before the return, so the refusal also reaches the code after the transaction,
        // which reads its results from kept and not from local variables.
        db::keep(BD_S(), QStringLiteral("insuficiente"), insuficiente);
        if (insuficiente) return;
        // One number for the whole transfer: the allowance row and both ledger rows carry it in
        // Lanz_Caja, which ties them together.
        const qint64 lanzCaja = ledger::next(BD_S(), ledger::Number::LanzCaja);
        // The allowance row first: its key is the number the ledger rows carry.
        QSqlQuery ins = db::exec(BD_S(),
                                 QStringLiteral("INSERT INTO control_viaticos (Sucursal, Fecha_Viatico, Cod_Caja, CAJA, VALOR, "
                                                "MONEDA, OBS, USUARIO, Cod_Responsable, RESPONSABLE, Lanz_Caja) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {sucursal, fechaViatico, codCaja, caja->name, valor.toSql(2), moneda, obs, s.login,
                                  codResponsable, responsable, lanzCaja});
        // The key the database gave to the row just inserted. It is the allowance's number, and
        // both ledger rows store it in Cod_Viatico, the column by which its movements are found.
        const qint64 numero = ins.lastInsertId().toLongLong();
        db::keep(BD_S(), QStringLiteral("numero"), numero);
        const QString cod = QString::number(numero);
        // Sets the columns that both ledger rows share, so the two sides of the transfer cannot
        // differ in date, value, currency or numbers.
        auto comun = [&](ledger::Row& r) {
            r.set("Fecha", hoy).set("Venc", hoy).set("Cod_Cliente", "0").set("Cliente", "TRANSFERENCIA DE VIATICOS")
                .set("Cod_Produto", "0").set("Confirmado_Pendiente", "1").set("Usuario", s.login)
                .set("Sucursal", sucursal).set("Valor_Pago", valor).set("Fecha_Cobro", *dia).set("Hora", *hora)
                .set("Moneda", moneda).set("Lanz_Caja", lanzCaja).set("Cod_Viatico", cod);
        };
        // The outgoing side, booked on the chosen box as Cuenta_Salida. The row below books the
        // same value as Cuenta_Entrada on the travel box of that currency: for 400.000, one box
        // gives 400.000 and the other receives 400.000. Both are in one transaction because a
        // single side would unbalance the boxes.
        ledger::Row e(ledger::serie::TR_V_E);
        comun(e);
        const QString envio = QStringLiteral("ENVIADO A VIATICO Nº") + cod;
        e.set("Produto", envio).set("Cod_Cuenta", codCaja).set("Cuenta", caja->name).set("Obs", envio)
            .set("Cuenta_Salida", valor);
        e.insert(BD_S());
        ledger::Row r(ledger::serie::TR_V_R);
        comun(r);
        const QString recibo = QStringLiteral("RECIBIDO DE CAJA") + caja->name;
        r.setComposed("Produto", recibo).set("Cod_Cuenta", destino.code).set("Cuenta", destino.name).setComposed("Obs", recibo)
            .set("Cuenta_Entrada", valor);
        r.insert(BD_S());
    });
    if (kept.value(QStringLiteral("insuficiente")).toBool()) {
        MsgBox(QStringLiteral("SALDO INSUFICIENTE"));
        // Reads the box again so the panel shows the balance that caused the refusal; the other
        // typed data stays for a correction.
        Combo1_Click();
        return;
    }
    Label6->setCaption(QString::number(kept.value(QStringLiteral("numero")).toLongLong()));
    Frame2->setVisible(true);
    // Reloads the list, so the new allowance appears in it.
    volverALista();
}

void Control_Viaticos::Command15_Click()
{
    Frame3->setVisible(false);
    Frame2->setVisible(true);
}

// Escape opens the search for the responsible person, as the field itself is locked; Enter goes on
// to the value. SOLONUMERO comes last because it replaces the key code that the other two steps
// read.
void Control_Viaticos::Text18_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Control_Viatico"));
    enterMovesOn(KeyAscii, Text8);
    KeyAscii = SOLONUMERO(KeyAscii);
}

// Enter formats the amount in the box's currency before moving to the motive, so the user sees the
// value as it was understood. Other keys only pass through the number filter.
void Control_Viaticos::Text8_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        formatearValor(Text8);
        focusIfPossible(Text19);
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

// Enter goes to OK and adds no line, so a typed motive stays in one paragraph; other keys are left
// unchanged.
void Control_Viaticos::Text19_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 12;
        focusIfPossible(Command14);
        KeyAscii = 0;  // no line break enters the text
    }
}
