/*
 * Shows the movements of one cash box or bank account, for the server's current day or for a
 * period, with the balance before, the entries, the exits and the resulting balance. The chosen
 * box lives in the form's own fields: cargarMovimientos reads its code from Text1 and its currency
 * from Text7, so a choice has to fill them before it loads. Vista_Periodo, desde_ and hasta_
 * record which view to repeat, while vistaDesde_ and vistaHasta_ record what the grid holds. The
 * transfer and exchange frames take the place of the main view, and closing them brings it back.
 * Printing runs no query on movements: it copies the grid's cells and the total labels as they
 * stand.
 */
#include "cash/Ing_Egre_Caja.h"

#include "print/PrintedPage.h"
#include "expenses/Lanz_Gasto.h"
#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <QSqlQuery>
#include <QTimer>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

// Whole units with thousands separators: 1234567 shows as 1,234,567.
const QString Ing_Egre_Caja::kFmtGs = QStringLiteral("#,##0");
const QString Ing_Egre_Caja::kFmtUsd = QStringLiteral("#,##0.#0");

// A two-way choice: the code equal to ledger::kUsd gets decimals, and whatever else comes in, an
// empty text included, gets the whole-number format.
QString Ing_Egre_Caja::formato(const QString& moneda)
{
    return moneda == ledger::kUsd ? kFmtUsd : kFmtGs;
}

namespace {

// Set as the combo's text while its index is -1. It is not a list item, so no box code goes with
// it.
const QString kSeleccionar = QStringLiteral("SELECCIONAR CAJA");
// The 20 is a literal of the mask, so six typed digits make a full date: 050324 fills 05/03/2024.
const QString kMascaraFecha = QStringLiteral("##/##/20##");
const QString kSinConexion = QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS");
const QString kSinPermiso = QStringLiteral("NO TIENES PERMISO");
constexpr quint32 kYellow = 0x80FFFF;
constexpr quint32 kDarkBlue = 0xC00000;
// Must equal the number of columns selected in consultaMovimientos. The last three,
// Cod_Movimientos, Serie and Confirmado_Pendiente, are carried in the grid with width 0.
constexpr int kGridCols = 13;

// Widths of the box grid, guaraníes and dollars.
const int kAnchoGs[kGridCols] = {900, 1100, 700, 1300, 750, 4300, 4600, 800, 1150, 1150, 0, 0, 0};
// A dollar box gives no room to CAMBIO: its 800 twips go half to CLIENTE (4300 to 4700) and half
// to DESCRIPCION (4600 to 5000), so both tables add up to the same 16750.
const int kAnchoUsd[kGridCols] = {900, 1100, 700, 1300, 750, 4700, 5000, 0, 1150, 1150, 0, 0, 0};
// Ten titles for columns 0 to 9; the loop that writes them stops at 10, so a new visible column
// needs a title here and a higher limit there.
const char* const kTitulos[] = {"DOC", "FECHA", "HORA", "USUARIO", "COD", "CLIENTE", "DESCRIPCION", "CAMBIO", "ENTRADA",
                                "SALIDA"};

// Builds one of the bold total labels of Frame1, starting at a formatted zero so that the row
// reads as figures before a box has been loaded.
Label* valor(QWidget* parent, const char* name, int left, int top, quint32 color)
{
    auto* l = new Label(parent, name, left, top, 1815, 315, Format(Decimal(), QStringLiteral("#,##0.00")));
    l->setForeColor(color);
    l->setFont(QString(), 10, true);
    return l;
}

}  // namespace

// Builds the controls in their starting state and connects the handlers, without touching the
// database; lists, permissions and the exchange rate are filled in by Form_Load. The frames for
// transfer, exchange, detail and period start hidden.
Ing_Egre_Caja::Ing_Egre_Caja()
    // The day grid's columns take 16750 twips: the grid is 2070 twips wider than drawn,
    // the window with it, so that ENTRADA and SALIDA show without scrolling.
    : FormOf("Ing_Egre_Caja", QStringLiteral("MARVO - MOVIMIENTO DE CAJA"), 17430, 9600)
{
    setBackColor(0xC0C0C0);

    // ---- main view ----
    Label1 = new Label(this, "Label1", 120, 180, 615, 255, QStringLiteral("CAJA"));
    Combo1 = new ComboBox(this, "Combo1", 720, 120, 4935, 315);
    Combo1->setText(kSeleccionar);
    Text1 = new TextBox(this, "Text1", 5760, 120, 855, 315);
    Text1->setEnabled(false);
    Text7 = new TextBox(this, "Text7", 6720, 120, 735, 315);
    Text7->setEnabled(false);
    Text7->setVisible(false);  // holds the currency of the chosen box for the views
    Label_Banco = new Label(this, "Label_Banco", 7560, 180, 1815, 255, QStringLiteral("CUENTA BANCARIA"));
    Combo_Banco = new ComboBox(this, "Combo_Banco", 9360, 120, 3975, 315);
    Command1 = new CommandButton(this, "Command1", 13440, 60, 1695, 435, QStringLiteral("SALIR"));
    Command1->setBackColor(vbRed);
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 600, 17085, 6255);
    MSHFlexGrid1->setSelectionByRow(true);
    MSHFlexGrid1->setFixedCols(0);

    Frame1 = new Frame(this, "Frame1", 120, 6960, 15015, 735);
    Label12 = new Label(Frame1, "Label12", 120, 300, 1935, 255, QStringLiteral("SALDO ANTERIOR..:"));
    Label14 = valor(Frame1, "Label14", 1980, 240, vbRed);
    Label11 = new Label(Frame1, "Label11", 3840, 300, 1935, 255, QStringLiteral("ENTRADAS DEL DIA..:"));
    Label15 = valor(Frame1, "Label15", 5760, 240, vbRed);
    Label2 = new Label(Frame1, "Label2", 7620, 300, 1935, 255, QStringLiteral("SALIDAS DEL DIA..:"));
    Label3 = valor(Frame1, "Label3", 9480, 240, vbRed);
    Label13 = new Label(Frame1, "Label13", 11340, 300, 1815, 255, QStringLiteral("SALDO ACTUAL..:"));
    Label17 = valor(Frame1, "Label17", 13080, 240, kDarkBlue);

    Frame2 = new Frame(this, "Frame2", 120, 7800, 15015, 855);
    Command3 = new CommandButton(Frame2, "Command3", 120, 240, 2415, 495, QStringLiteral("TRANSFERENCIA"));
    Command2 = new CommandButton(Frame2, "Command2", 2640, 240, 2415, 495, QStringLiteral("CAMBIO"));
    Command4 = new CommandButton(Frame2, "Command4", 5160, 240, 2415, 495, QStringLiteral("GASTOS"));
    Command11 = new CommandButton(Frame2, "Command11", 7680, 240, 2415, 495, QStringLiteral("IMPRIMIR"));
    Command10 = new CommandButton(Frame2, "Command10", 10200, 240, 2415, 495, QStringLiteral("REPORTE"));
    for (CommandButton* b : {Command3, Command2, Command4, Command11, Command10}) b->setBackColor(kYellow);
    // IMPRIMIR is not in this list, but disabling Frame2 below blocks it too, because a disabled
    // parent disables its children. It becomes usable as soon as the frame is enabled.
    for (CommandButton* b : {Command3, Command2, Command4, Command10}) b->setEnabled(false);
    Frame2->setEnabled(false);

    // ---- transfer ----
    Frame3 = new Frame(this, "Frame3", 3480, 600, 8415, 3375);
    Frame3->setTitle(QStringLiteral(" TRANSFERENCIA ENTRE CAJAS "));
    Label4 = new Label(Frame3, "Label4", 240, 480, 1215, 255, QStringLiteral("ORIGEN..:"));
    Combo2 = new ComboBox(Frame3, "Combo2", 1440, 420, 5175, 315);
    Text2 = new TextBox(Frame3, "Text2", 6720, 420, 1335, 315);
    Text2->setEnabled(false);
    Label5 = new Label(Frame3, "Label5", 240, 960, 1215, 255, QStringLiteral("DESTINO..:"));
    Combo3 = new ComboBox(Frame3, "Combo3", 1440, 900, 5175, 315);
    Text3 = new TextBox(Frame3, "Text3", 6720, 900, 1335, 315);
    Text3->setEnabled(false);
    Label6 = new Label(Frame3, "Label6", 240, 1440, 1215, 255, QStringLiteral("VALOR.....:"));
    Text9 = new TextBox(Frame3, "Text9", 1440, 1380, 2415, 315);
    Label18 = new Label(Frame3, "Label18", 3960, 1440, 735, 255);
    Label23 = new Label(Frame3, "Label23", 4800, 1440, 735, 255, QStringLiteral("SALDO:"));
    Label22 = new Label(Frame3, "Label22", 5520, 1440, 2175, 255);
    Command6 = new CommandButton(Frame3, "Command6", 2640, 2280, 1575, 615, QStringLiteral("OK"));
    Command7 = new CommandButton(Frame3, "Command7", 4320, 2280, 1575, 615, QStringLiteral("CANCELAR"));
    Command6->setEnabled(false);
    Frame3->setVisible(false);

    // ---- exchange ----
    Frame4 = new Frame(this, "Frame4", 3480, 600, 8415, 3855);
    Frame4->setTitle(QStringLiteral("CAMBIO DE MONEDA"));
    Label7 = new Label(Frame4, "Label7", 240, 480, 1215, 255, QStringLiteral("ORIGEN..:"));
    Combo5 = new ComboBox(Frame4, "Combo5", 1440, 420, 5175, 315);
    Text5 = new TextBox(Frame4, "Text5", 6720, 420, 1335, 315);
    Text5->setEnabled(false);
    Label16 = new Label(Frame4, "Label16", 240, 960, 1215, 255, QStringLiteral("DESTINO..:"));
    Combo4 = new ComboBox(Frame4, "Combo4", 1440, 900, 5175, 315);
    Text4 = new TextBox(Frame4, "Text4", 6720, 900, 1335, 315);
    Text4->setEnabled(false);
    Label8 = new Label(Frame4, "Label8", 240, 1440, 1215, 255, QStringLiteral("VALOR..:"));
    Text6 = new TextBox(Frame4, "Text6", 1440, 1380, 2415, 315);
    Label21 = new Label(Frame4, "Label21", 3960, 1440, 735, 255);
    Label9 = new Label(Frame4, "Label9", 240, 1920, 1215, 255, QStringLiteral("CAMBIO:"));
    Label19 = new Label(Frame4, "Label19", 1440, 1920, 2415, 255);
    Label10 = new Label(Frame4, "Label10", 240, 2400, 1215, 255, QStringLiteral("VALOR..:"));
    Label20 = new Label(Frame4, "Label20", 1440, 2400, 2415, 255);
    Command5 = new CommandButton(Frame4, "Command5", 2640, 2880, 1575, 615, QStringLiteral("OK"));
    Command8 = new CommandButton(Frame4, "Command8", 4320, 2880, 1575, 615, QStringLiteral("CANCELAR"));
    Command5->setEnabled(false);
    Frame4->setVisible(false);

    // ---- movement detail ----
    Frame5 = new Frame(this, "Frame5", 1920, 1560, 11535, 5175);
    Frame5->setTitle(QStringLiteral("DETALLES DEL LANZAMIENTO"));
    Label26 = new Label(Frame5, "Label26", 240, 360, 1215, 255, QStringLiteral("LANZ CAJA"));
    Label25 = new Label(Frame5, "Label25", 1440, 360, 1575, 255);
    MSHFlexGrid2 = new FlexGrid(Frame5, "MSHFlexGrid2", 240, 720, 11055, 2895);
    MSHFlexGrid2->setSelectionByRow(true);
    MSHFlexGrid2->setFixedCols(0);
    Frame7 = new Frame(Frame5, "Frame7", 240, 3720, 6015, 1215);
    Frame7->setTitle(QStringLiteral("CONFIMACION "));
    Label27 = new Label(Frame7, "Label27", 120, 300, 975, 255, QStringLiteral("FECHA"));
    Label28 = new Label(Frame7, "Label28", 1080, 300, 2175, 255, QStringLiteral("01/01/2000 00:00"));
    Label29 = new Label(Frame7, "Label29", 120, 720, 975, 255, QStringLiteral("USUARIO"));
    Label30 = new Label(Frame7, "Label30", 1080, 720, 2895, 255);
    Command30 = new CommandButton(Frame7, "Command30", 4560, 240, 1335, 855, QStringLiteral("CONFIRMAR"));
    Command14 = new CommandButton(Frame5, "Command14", 6480, 4200, 2535, 615, QStringLiteral("ELIMINAR LANZAMIENTO"));
    Command14->setBackColor(vbRed);
    Command14->setVisible(false);
    Command9 = new CommandButton(Frame5, "Command9", 9120, 4200, 2175, 615, QStringLiteral("CERRAR"));
    // Frame7 and MSHFlexGrid2 are children of this frame, so they appear and disappear with it and
    // need no call of their own.
    Frame5->setVisible(false);

    // ---- period ----
    Frame6 = new Frame(this, "Frame6", 4440, 3000, 4695, 2055);
    Frame6->setTitle(QStringLiteral(" DATOS PARA REPORTE "));
    Label42 = new Label(Frame6, "Label42", 240, 420, 855, 255, QStringLiteral("DESDE"));
    MaskEdBox9 = new MaskEdBox(Frame6, "MaskEdBox9", 1080, 360, 1455, 315, kMascaraFecha);
    Label24 = new Label(Frame6, "Label24", 240, 900, 855, 255, QStringLiteral("HASTA"));
    Maskedbox1 = new MaskEdBox(Frame6, "Maskedbox1", 1080, 840, 1455, 315, kMascaraFecha);
    Command12 = new CommandButton(Frame6, "Command12", 2760, 360, 1695, 495, QStringLiteral("OK"));
    Command13 = new CommandButton(Frame6, "Command13", 2760, 960, 1695, 495, QStringLiteral("CANCELAR"));
    Frame6->setVisible(false);

    // The frames that open over the main view cover it.
    for (Frame* fr : {Frame3, Frame4, Frame5, Frame6}) fr->setBackColor(0xC0C0C0);
    Frame7->setBackColor(0xC0C0C0);
    MSHFlexGrid2->setBackColor(vbWhite);
    for (TextBox* t : {Text2, Text3, Text4, Text5, Text6, Text9}) t->setBackColor(vbWhite);
    for (ComboBox* c : {Combo2, Combo3, Combo4, Combo5}) c->setBackColor(vbWhite);
    for (MaskEdBox* m : {MaskEdBox9, Maskedbox1}) m->setBackColor(vbWhite);

    // ---- handlers ----
    Combo1->Click = [this] { Combo1_Click(); };
    Combo1->KeyPress = [this](int& k) { Combo1_KeyPress(k); };
    Combo_Banco->Click = [this] { Combo_Banco_Click(); };
    // The key arrives by reference: what is written back replaces the key that was typed.
    Combo_Banco->KeyPress = [](int& k) { k = NAO_DIJITAR(k); };
    Combo2->KeyPress = [this](int& k) { Combo2_KeyPress(k); };
    Combo3->Click = [this] { Combo3_Click(); };
    Combo3->KeyPress = [this](int& k) { Combo3_KeyPress(k); };
    Combo4->Click = [this] { Combo4_Click(); };
    Combo4->KeyPress = [this](int& k) { Combo4_KeyPress(k); };
    Combo5->KeyPress = [](int& k) { k = NAO_DIJITAR(k); };
    // The KeyPress filters deal with typed characters; Delete is blocked separately, on the same
    // six combos, so that a list's text cannot be erased with it.
    blockDeleteOn({Combo1, Combo_Banco, Combo2, Combo3, Combo4, Combo5});
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command30->Click = [this] { Command30_Click(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Text6->KeyPress = [this](int& k) { Text6_KeyPress(k); };
    Text9->KeyPress = [this](int& k) { Text9_KeyPress(k); };
    // The amounts moved keep the decimals of the box's currency.
    for (TextBox* t : {Text6, Text9}) t->setQuantity([this] { return CurrencyDecimals(Label18->Caption()); });
    MaskEdBox9->KeyPress = [this](int& k) { enterMovesOn(k, Maskedbox1); };
    Maskedbox1->KeyPress = [this](int& k) { enterMovesOn(k, Command12); };
}

// Returns nullptr, after unloading the form, when conectado_ is false, which is how Form_Load
// reports a failed connection. A caller has to test the result before using it.
Ing_Egre_Caja* Ing_Egre_Caja::abrir()
{
    Ing_Egre_Caja* f = get();
    if (!f->conectado_) {
        f->Unload();
        return nullptr;
    }
    f->Show();
    return f;
}

void Ing_Egre_Caja::Form_Load()
{
    // A screen without its connections says so and closes.
    Comandos_Consultas::Abrir_MYCONEX();
    // The second connection is tried only once the first is open, so one failure leads to one
    // message.
    if (MYCONEX().isOpen()) Comandos_Consultas::Abrir_BD_S();
    if (!MYCONEX().isOpen() || !BD_S().isOpen()) {
        MsgBox(kSinConexion, vbOKOnly);
        conectado_ = false;
        // Leaves the lists and the rate unfilled; abrir sees conectado_ and unloads the form.
        return;
    }
    Command10->setEnabled(Permisos::tiene(Permisos::Codigo::CAJA_REPORTE));
    // Without the permission the delete button is not shown at all, while REPORTE above stays
    // visible but disabled.
    Command14->setVisible(Permisos::tiene(Permisos::Codigo::CAJA_ELIMINAR_LANZAMIENTO));

    // The latest rate is the last one registered.
    const QVariant rate =
        db::scalar(MYCONEX(), QStringLiteral("SELECT USD_GS FROM Cambio ORDER BY Cod_Cambio DESC LIMIT 1"));
    // Without a valid rate Label19 stays blank, as it was built.
    if (rate.isValid()) Label19->setCaption(Format(Decimal::fromVariant(rate), kFmtGs));

    cash::fillBoxList(Combo1, cash::usableBoxes(MYCONEX(), usuario()));
    // The index goes to -1 first and the prompt is written after it, so that no box counts as
    // chosen while the prompt is showing.
    Combo1->setCurrentIndex(-1);
    Combo1->setText(kSeleccionar);
    QList<cash::Box> bancos;
    // usableAccounts can return entries that are not banks; only those marked as bank go into this
    // list, since Combo1 has the boxes.
    for (const cash::Box& b : cash::usableAccounts(MYCONEX(), usuario()))
        if (b.bank) bancos << b;
    cash::fillBoxList(Combo_Banco, bancos);
    Combo_Banco->setCurrentIndex(-1);
    Label_Banco->setVisible(!bancos.isEmpty());
    Combo_Banco->setVisible(!bancos.isEmpty());
    // No box is chosen yet, so Text1 is empty and this load runs no movement query: it lays out
    // the headings, the widths and zero totals.
    Cargar_Dia_Caja();
}

// Built from the session on each call, not kept in the form, so the box queries work with whoever
// is the session's user at that moment.
cash::BoxUser Ing_Egre_Caja::usuario() const
{
    const session::Session& s = session::Session::current();
    return {s.userCode, s.isTodos()};
}

int Ing_Egre_Caja::NAO_DIJITAR(int KeyAscii)
{
    // A function-local static: the filters are built on the first key pressed and reused for the
    // later ones.
    static const KeyFilters filtros = KeyFilters::of(QStringLiteral("Ing_Egre_Caja"));
    return filtros.NAO_DIJITAR(KeyAscii);
}

int Ing_Egre_Caja::SOLONUMERO(int KeyAscii)
{
    static const KeyFilters filtros = KeyFilters::of(QStringLiteral("Ing_Egre_Caja"));
    return filtros.SOLONUMERO(KeyAscii);
}

// Follows Text7, the currency held for the views, and not Label18, which belongs to the transfer
// frame.
QString Ing_Egre_Caja::formatoCaja() const
{
    return formato(Text7->Text());
}

// ------------------------------------------------------------------ box choice

void Ing_Egre_Caja::Combo1_Click()
{
    // At most one of the two lists may hold a choice: Command11_Click takes the printed account
    // name from Combo_Banco whenever its index is not -1, so a choice left there would head a
    // box's report with the bank's name.
    Combo_Banco->setCurrentIndex(-1);
    elegirCaja(true);
}

// Shows a bank account through the same fields and the same load as a box. An entry without a
// code, or a code no longer found, leaves the current view as it is.
void Ing_Egre_Caja::Combo_Banco_Click()
{
    const QString code = cash::boxCodeAt(Combo_Banco, Combo_Banco->currentIndex());
    const std::optional<cash::Box> box = code.isEmpty() ? std::nullopt : cash::boxByCode(MYCONEX(), code);
    if (!box) return;
    // The account's movements, as a box's are shown; no money is moved out of it here.
    Combo1->setCurrentIndex(-1);
    Combo1->setText(kSeleccionar);
    // Removes the origins and destinations of the box chosen before, which do not apply to a bank
    // account.
    for (ComboBox* c : {Combo2, Combo3, Combo4, Combo5}) c->Clear();
    Text1->setText(box->code);
    Text7->setText(box->moneda);
    Label18->setCaption(box->moneda);
    Label21->setCaption(box->moneda);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    // Back to the day view, so that recargarVista does not repeat a period listed for another box.
    Vista_Periodo = 0;
    Frame2->setEnabled(true);
    // Comes last because the load reads the code from Text1 and the currency from Text7, both set
    // above.
    Cargar_Dia_Caja();
}

void Ing_Egre_Caja::Combo1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        Command5->setEnabled(true);
        Command6->setEnabled(true);
        elegirCaja(false);
    }
    // Enter goes through the filter as well, after its action has been carried out.
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

// Fills the form from the item selected in Combo1 and returns whether a box was found. A click
// without a box stops early and leaves the destinations empty, while Enter goes on to fill them in
// any case. The way in also sets their order: Orden for a click, Descripcion for Enter.
bool Ing_Egre_Caja::elegirCaja(bool porClick)
{
    // The origin lists get one item per choice. Without clearing them, a second choice would leave
    // two items, and index 0, selected below, would still be the first box.
    for (ComboBox* c : {Combo2, Combo3, Combo4, Combo5}) c->Clear();
    // The box is the one the list item carries, never another box of the same name.
    const QString code = cash::boxCodeAt(Combo1, Combo1->currentIndex());
    const std::optional<cash::Box> box = code.isEmpty() ? std::nullopt : cash::boxByCode(MYCONEX(), code);
    if (box) {
        Text1->setText(box->code);
        if (porClick) Text7->setText(box->moneda);
        if (!porClick) Cargar_Dia_Caja();
        Label18->setCaption(box->moneda);
        Label21->setCaption(box->moneda);
        Command2->setEnabled(true);
        Command3->setEnabled(true);
        // The origin combos hold just the chosen box, so money can leave no other box than the one
        // on screen.
        Combo2->addItem(box->name, box->code);
        Combo5->addItem(box->name, box->code);
        Text5->setText(box->code);
        Text2->setText(box->code);
        Combo2->setCurrentIndex(0);
        Combo5->setCurrentIndex(0);
        if (porClick) {
            Vista_Periodo = 0;
            Frame2->setEnabled(true);
            // Text1, Text7 and the reset of Vista_Periodo must come before this load, which reads
            // the two fields.
            Cargar_Dia_Caja();
        }
    } else if (porClick) {
        return false;
    }
    // Has to follow the assignments above: the destinations are worked out from Text1 and Label18.
    llenarDestinos(porClick ? cash::BoxOrder::Orden : cash::BoxOrder::Descripcion);
    return bool(box);
}

void Ing_Egre_Caja::llenarDestinos(cash::BoxOrder order)
{
    // Only the code and the currency of the origin are filled in; the other members keep their
    // defaults, so the destination queries must not depend on them.
    cash::Box from;
    from.code = Text1->Text();
    from.moneda = Label18->Caption();
    const cash::BoxUser u = usuario();
    cash::fillBoxList(Combo4, cash::exchangeDestinations(MYCONEX(), u, from, order));
    cash::fillBoxList(Combo3, cash::transferDestinations(MYCONEX(), u, from, order));
    // No destination is preselected, so the user has to pick one; otherwise the first item of the
    // list could be taken by mistake.
    Combo3->setCurrentIndex(-1);
    Combo4->setCurrentIndex(-1);
}

void Ing_Egre_Caja::Combo2_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        const QString code = cash::boxCodeAt(Combo2, Combo2->currentIndex());
        if (const auto box = code.isEmpty() ? std::nullopt : cash::boxByCode(MYCONEX(), code)) {
            Label18->setCaption(box->moneda);
            Combo3->Clear();
            Combo3->SetFocus();
        }
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void Ing_Egre_Caja::Combo3_Click()
{
    Text3->setText(cash::boxCodeAt(Combo3, Combo3->currentIndex()));
    // Picking a destination enables OK, and cerrarMarco disables it again when the frame is
    // cancelled.
    Command6->setEnabled(true);
}

void Ing_Egre_Caja::Combo3_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        Text3->setText(cash::boxCodeAt(Combo3, Combo3->currentIndex()));
        // Enter takes the destination's code and moves on to the amount, so the transfer can be
        // entered from the keyboard.
        focusIfPossible(Text9);
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void Ing_Egre_Caja::Combo4_Click()
{
    Text4->setText(cash::boxCodeAt(Combo4, Combo4->currentIndex()));
    Command5->setEnabled(true);
}

void Ing_Egre_Caja::Combo4_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        Text4->setText(cash::boxCodeAt(Combo4, Combo4->currentIndex()));
        focusIfPossible(Text6);
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

// ------------------------------------------------------------------ frames

void Ing_Egre_Caja::mostrarPrincipal(bool visible)
{
    // Text7 is not in this list, so it stays hidden when the main view returns.
    for (QWidget* w : std::initializer_list<QWidget*>{MSHFlexGrid1, Frame1, Combo1, Text1, Label1, Frame2, Command1})
        w->setVisible(visible);
    // The bank list shows only to a user who may use a bank account.
    const bool bancos = visible && Combo_Banco->count() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label_Banco, Combo_Banco}) w->setVisible(bancos);
}

// Brings the main view back with the focus on the box list; unlike cerrarMarco, it leaves the
// fields and buttons of the frames alone.
void Ing_Egre_Caja::Mostrar_Panel_Caja()
{
    mostrarPrincipal(true);
    focusIfPossible(Combo1);
}

void Ing_Egre_Caja::Command1_Click()
{
    Unload();
}

void Ing_Egre_Caja::Command2_Click()
{
    mostrarPrincipal(false);
    Frame4->setVisible(true);
    // The destination, the amount and the result start blank each time. The origin in Combo5 and
    // Text5 stays as elegirCaja set it.
    Text4->setText(QString());
    Combo4->setCurrentIndex(-1);
    Text6->setText(QString());
    Label20->setCaption(QString());
    Frame4->setTop(600);
    // Over whatever else is open (a movement's detail): the frame just opened is on top.
    Frame4->raise();
    focusIfPossible(Combo4);
}

void Ing_Egre_Caja::Command3_Click()
{
    Text3->setText(QString());
    Combo3->setCurrentIndex(-1);
    Text9->setText(QString());
    mostrarPrincipal(false);
    Frame3->setVisible(true);
    // Over whatever else is open (a movement's detail): the frame just opened is on top.
    Frame3->raise();
    focusIfPossible(Combo3);
    // The balance is copied as text from the main view, so it is the one computed by the last
    // load; no query runs here.
    Label22->setCaption(Label17->Caption());
}

void Ing_Egre_Caja::Command4_Click()
{
    Lanz_Gasto::get()->Show();
}

// Shared by both CANCELAR buttons. It empties the entry fields of the two frames, whichever is
// closing, and disables both OK buttons, so nothing typed in one attempt carries over to the next.
void Ing_Egre_Caja::cerrarMarco(Frame* frame)
{
    frame->setVisible(false);
    mostrarPrincipal(true);
    Combo3->setCurrentIndex(-1);
    Combo4->setCurrentIndex(-1);
    for (TextBox* t : {Text3, Text4, Text6, Text9}) t->setText(QString());
    Command5->setEnabled(false);
    Command6->setEnabled(false);
}

void Ing_Egre_Caja::Command7_Click()
{
    cerrarMarco(Frame3);
}

void Ing_Egre_Caja::Command8_Click()
{
    cerrarMarco(Frame4);
}

void Ing_Egre_Caja::Command9_Click()
{
    Frame5->setVisible(false);
}

void Ing_Egre_Caja::Command10_Click()
{
    // The button's state was fixed when the form loaded; the permission is asked again at the
    // moment of use.
    if (!Permisos::tiene(Permisos::Codigo::CAJA_REPORTE)) {
        MsgBox(kSinPermiso, vbOKOnly);
        return;
    }
    // SALIR and the button row stay disabled while the dates are being asked for. Each way out has
    // to enable them again: Command13_Click does it on cancel and listarPeriodo on OK.
    Command1->setEnabled(false);
    Frame2->setEnabled(false);
    Frame6->Move(4440, 3000, Frame6->Width(), Frame6->Height());
    Frame6->setVisible(true);
    Frame6->raise();
    MaskEdBox9->Clear();
    Maskedbox1->Clear();
    focusIfPossible(MaskEdBox9);
}

void Ing_Egre_Caja::Command13_Click()
{
    // The grid, Vista_Periodo and the stored period are not touched, so the listing from before
    // REPORTE remains the current view.
    Frame6->setVisible(false);
    Frame2->setEnabled(true);
    Command1->setEnabled(true);
}

// ------------------------------------------------------------------ day and period

void Ing_Egre_Caja::Cargar_Dia_Caja()
{
    // The day is the server's day now, not the one of the last clock read.
    Comandos_Consultas::Hora_Servidor();
    dia_ = Comandos_Consultas::FECHA_SERVIDOR.date();
    // A day is a period whose two ends are the same date; false asks for the newest movement
    // first.
    cargarMovimientos(dia_, dia_, false);
}

void Ing_Egre_Caja::Command12_Click()
{
    // ParseDate gives an empty optional for text that is not a date, which the test below relies
    // on.
    const std::optional<QDate> desde = ParseDate(MaskEdBox9->Text());
    const std::optional<QDate> hasta = ParseDate(Maskedbox1->Text());
    if (!desde || !hasta) {
        MsgBox(QStringLiteral("FECHA INCORRETA"), vbOKOnly);
        // The focus goes to the first wrong field: HASTA only when DESDE could be read, so with
        // both wrong DESDE is corrected first.
        focusIfPossible(desde ? static_cast<QWidget*>(Maskedbox1) : MaskEdBox9);
        return;
    }
    listarPeriodo(*desde, *hasta);
}

// Reached both from the period frame's OK and from recargarVista. It closes the frame, undoes what
// Command10_Click disabled, and stores the dates so that the same listing can be repeated without
// the date fields.
void Ing_Egre_Caja::listarPeriodo(const QDate& desde, const QDate& hasta)
{
    Vista_Periodo = 1;
    Command1->setEnabled(true);
    Frame2->setEnabled(true);
    Frame6->setVisible(false);
    desde_ = desde;
    hasta_ = hasta;
    cargarMovimientos(desde_, hasta_, true);
}

// Rebuilds the grid and the four totals for the box in Text1. Everything is reset first, so an
// empty box code, or a box without movements, leaves a clean layout and not the rows of the
// previous box. The last argument sets the order of the rows and whether totals are asked for when
// no row is found.
void Ing_Egre_Caja::cargarMovimientos(const QDate& desde, const QDate& hasta, bool periodo)
{
    FlexGrid* g = MSHFlexGrid1;
    // Hidden while its rows change, so that half-built contents are not painted; the end of this
    // method decides whether it shows again.
    g->setVisible(false);
    for (Label* l : {Label14, Label15, Label3, Label17}) l->setCaption(Format(Decimal(), QStringLiteral("#,##0.00")));
    // One heading row and one blank row, which is what remains when no movement is found.
    g->setRows(2);
    g->setCols(kGridCols);
    g->Clear();

    const QString box = Text1->Text();
    const bool usd = Text7->Text() == ledger::kUsd;
    // What the grid and the totals now show, for the printout.
    vistaDesde_ = desde;
    vistaHasta_ = hasta;
    if (!box.isEmpty()) {
        // The values are bound in the order of the question marks: the account, the first day, the
        // last day.
        QSqlQuery q = db::exec(MYCONEX(), consultaMovimientos(periodo), {box, desde, hasta});
        const bool hayFilas = q.next();
        if (hayFilas) g->bind(q);

        ledger::DayTotals t;
        // A day without listed rows keeps the default totals and saves a query; a period asks for
        // them in every case.
        if (periodo || hayFilas) t = ledger::boxPeriod(MYCONEX(), box, desde, hasta);
        const Decimal anterior = ledger::boxBalanceBefore(MYCONEX(), box, desde);
        // The balance before the first day, plus what came in, minus what went out: 500,000 +
        // 200,000 - 150,000 gives 550,000.
        const Decimal actual = anterior + t.entrada - t.salida;

        const QString fmt = usd ? kFmtUsd : kFmtGs;
        if (hayFilas) {
            // Starts at 1 because row 0 holds the headings.
            for (int r = 1; r < g->Rows(); ++r) {
                // Columns 7 to 9 are CAMBIO, ENTRADA and SALIDA. A dollar box starts at 8, since
                // its CAMBIO column has no width.
                for (int c = usd ? 8 : 7; c <= 9; ++c) {
                    // A cell that cannot be read as a number keeps the text it came with.
                    if (const auto v = Decimal::fromSql(g->TextMatrix(r, c))) g->setTextMatrix(r, c, Format(*v, fmt));
                }
                // Column 12 is Confirmado_Pendiente, which has no width, so the row's colour is
                // what tells the user that it holds 0.
                if (g->TextMatrix(r, 12) == QLatin1String("0")) g->setRowColors(r, vbRed, vbBlack);
            }
        }
        Label14->setCaption(Format(anterior, fmt));
        Label15->setCaption(Format(t.entrada, fmt));
        Label3->setCaption(Format(t.salida, fmt));
        Label17->setCaption(Format(actual, fmt));
        // The exact figure is kept beside the label, whose text has been formatted and may have
        // lost decimals.
        saldoVista_ = actual;
    }
    // The widths below are set for all 13 columns, so the count is restored in case binding the
    // query left fewer.
    if (g->Cols() < kGridCols) g->setCols(kGridCols);
    for (int c = 0; c < kGridCols; ++c) g->setColWidth(c, usd ? kAnchoUsd[c] : kAnchoGs[c]);
    for (int c = 0; c < 10; ++c) g->setTextMatrix(0, c, QString::fromLatin1(kTitulos[c]));
    // While a transfer or exchange frame has hidden the main view, a reload leaves the grid hidden
    // too, instead of bringing it up alone.
    g->setVisible(Combo1->isVisible() || Frame1->isVisible());
    if (Combo1->currentText().isEmpty()) Combo1->setText(kSeleccionar);
}

// Selects the movements by Fecha_Cobro, both ends included, though the FECHA column shows Fecha,
// so a row can carry a date outside the period asked for. Rows whose entry equals their exit are
// left out. The direction applies to Cod_Movimientos alone; Fecha_Cobro is ascending in both
// cases.
QString Ing_Egre_Caja::consultaMovimientos(bool periodo)
{
    // The order of the columns is relied on elsewhere: the titles, the widths, the amount columns,
    // the colour test on column 12 and the columns picked for printing all go by index. The
    // DATE_FORMAT patterns survive arg() because it replaces only a percent sign followed by a
    // number.
    return QStringLiteral("SELECT Lanz_Caja AS DOC, DATE_FORMAT(Fecha,'%d/%m/%Y') AS FECHA, "
                          "DATE_FORMAT(Hora,'%H:%i') AS HORA, Usuario AS USUARIO, Cod_Cliente AS COD, "
                          "Cliente AS CLIENTE, Produto AS DESCRIPCION, Cambio AS CAMBIO, Cuenta_Entrada AS ENTRADA, "
                          "Cuenta_Salida AS SALIDA, Cod_Movimientos, Serie, Confirmado_Pendiente "
                          "FROM Movimientos WHERE Cod_Cuenta = ? AND Fecha_Cobro BETWEEN ? AND ? "
                          "AND Cuenta_Entrada - Cuenta_Salida <> 0 ORDER BY Fecha_Cobro, Cod_Movimientos %1")
        .arg(periodo ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

// Repeats whichever view is current, so changed data can be shown without the user choosing again.
// The day view asks the server for its date once more, so after midnight it moves on to the new
// day.
void Ing_Egre_Caja::recargarVista()
{
    // The period listed last, whatever the date fields hold since (REPORTE empties them,
    // and CANCELAR leaves them as typed).
    if (Vista_Periodo == 1 && desde_.isValid() && hasta_.isValid())
        listarPeriodo(desde_, hasta_);
    else
        Cargar_Dia_Caja();
}

// ------------------------------------------------------------------ printing

void Ing_Egre_Caja::Command11_Click()
{
    // The issue time is the server's clock now.
    Comandos_Consultas::Hora_Servidor();
    // A copy, so that the issue time and the dates taken from it below come from one reading of
    // the clock.
    const QDateTime emitido = Comandos_Consultas::FECHA_SERVIDOR;
    // The rows are headed by the days they belong to: the period listed, or the day shown.
    const QString primero = FormatDate(vistaDesde_.isValid() ? vistaDesde_ : emitido.date());
    // When no view has set its dates yet, the day of issue stands in for both ends.
    const QString ultimo = FormatDate(vistaHasta_.isValid() ? vistaHasta_ : emitido.date());
    QList<QStringList> filas;
    const FlexGrid* g = MSHFlexGrid1;
    // Starts at row 0, unlike the formatting loop, so the headings are printed as the first line
    // of the table.
    for (int r = 0; r < g->Rows(); ++r) {
        QStringList cells;
        // Leaves out COD (4), CAMBIO (7) and the three columns without width. These eight cells
        // must match, in number and order, the eight column entries given to PrintedPage below.
        for (int c : {0, 1, 2, 3, 5, 6, 8, 9}) cells << g->TextMatrix(r, c);
        filas << cells;
    }
    const session::Session& sesion = session::Session::current();
    cash::PageHeader h;
    h.title = QStringLiteral("REPORTE DE CAJA");
    // An account chosen in Combo_Banco takes precedence; this works because choosing a box clears
    // that list.
    const QString cuenta = Combo_Banco->currentIndex() >= 0 ? Combo_Banco->currentText() : Combo1->currentText();
    h.criteria = {QStringLiteral("CAJA:   ") + QStringLiteral("   ") + cuenta,
                  QStringLiteral("DESDE:  ") + primero, QStringLiteral("HASTA:   ") + ultimo};
    h.user = sesion.login;
    h.branch = sesion.branch;
    h.issued = emitido;
    h.version = QString::number(Login::kVersion);
    // The totals are the texts of the labels, so the paper shows the same figures, with the same
    // decimals, as the screen.
    const QList<cash::TabItem> cierre = {{66, QStringLiteral("ENTRADA:  ") + Label15->Caption()},
                                         {120, QStringLiteral("SALIDA:  ") + Label3->Caption()},
                                         {170, QStringLiteral("SALDO:  ") + Label17->Caption()}};
    // The function draws in page order: the header, then the rows, then the closing line with the
    // totals. It captures by reference, so the data prepared above must outlive the call, as it
    // does here with the result awaited.
    const bool ok = cash::PrintedPage::document(this, [&](Printer& p) {
        // ENTRADA and SALIDA are figures: whole when they fit their room, else visibly cut.
        cash::PrintedPage page(
            p, {{15, 6}, {24, 12}, {39, 10}, {51, 8}, {66, 32}, {110, 55}, {175, 15, true}, {190, 15, true}}, 90);
        page.header(h);
        page.rows(filas);
        page.closing(cierre, 20);
    });
    // When the document was not printed, the user is told so, with the printer's own reason added
    // to the message.
    if (!ok) MsgBox(Printer::get().withReason(QStringLiteral("LA IMPRESION SE CANCELO")), vbOKOnly);
}
