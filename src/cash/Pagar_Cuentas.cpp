/*
 * Lists a supplier's open documents in dollars or guaraníes and pays the ticked ones from a cash
 * box or, by cheque, from a bank account. A code typed in Text1 arms Timer3, whose handler loads
 * the supplier and the list; Command3_Click then opens the summary, elegirCaja fixes the paying
 * box and its currency, and Command4_Click checks and writes the payment. Two currencies run
 * through it: Moneda_Lista for the documents and Moneda_Caja for the box, joined by the rate in
 * Label19. The checks made on screen are repeated inside the transaction, because balances, funds
 * and cheques can change in between. List, totals and summary controls that are not created here
 * come from the shared debts form, set up with kConfig.
 */
#include "cash/Pagar_Cuentas.h"

#include "ledger/Ledger.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "cash/CashRights.h"
#include "session/Session.h"
#include "session/Permisos.h"

#include <QSet>
#include <QSqlQuery>

using namespace rt;
using namespace cash;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// Filled by position, so the order must follow the fields of Deudas::Config; two texts of the same
// type swapped here would still compile. The quotes inside 'PC' are part of the value.
const Deudas::Config kConfig = {
    "Pagar_Cuentas",
    QStringLiteral(" DATOS DEL PROVEEDOR "),
    "Label_Proveedor",
    QStringLiteral("PROVEEDOR "),
    QStringLiteral("G$"),
    QStringLiteral("U$D"),
    QStringLiteral("PAGAR"),
    QStringLiteral(" PAGAR "),
    QStringLiteral("CAJA A PAGAR......:"),
    QStringLiteral("VALOR A PAGAR U$D"),
    QStringLiteral("VALOR A PAGAR G$"),
    11,
    9,
    10,
    false,
    QStringLiteral("HISTORICO DE PAGOS"),
    QStringLiteral("'PC'"),
    QStringLiteral("Cod_Proveedor"),
    QStringLiteral("FECHA PAGO"),
    QStringLiteral("VALOR PAGO"),
    1100,
};

}  // namespace

QString Pagar_Cuentas::preguntaPagar() { return QStringLiteral("Esta seguro que desea PAGAR ESTA CUENTA"); }
// Shown from two places in Command4_Click: the early check against the box balance and the refusal
// that comes back from the transaction.
QString Pagar_Cuentas::mensajeSinFondos() { return QStringLiteral("EL CAJA NO TIENE FONDOS"); }
QString Pagar_Cuentas::mensajeDescuentoMayor() { return QStringLiteral("EL VALOR PAGO ES MAYOR QUE LA DEUDA"); }
QString Pagar_Cuentas::mensajeChequeraNoExiste() { return QStringLiteral("LA CHEQUERA SELECCIONADA NO EXISTE"); }
QString Pagar_Cuentas::mensajeSinChequera() { return QStringLiteral("POR FAVOR SELECCIONE LA CHEQUERA"); }
QString Pagar_Cuentas::mensajeSinCheque() { return QStringLiteral("POR FAVOR SELECCIONE EL Nº DE CHEQUE"); }
QString Pagar_Cuentas::mensajeChequeUsado() { return QStringLiteral("EL CHEQUE SELECCIONADO YA FUE UTILIZADO"); }
QString Pagar_Cuentas::mensajeSinFactura() { return QStringLiteral("POR FAVOR INFORME EL Nº DE FACTURA"); }
QString Pagar_Cuentas::mensajeSinProveedor() { return QStringLiteral("PROVEEDOR NO ENCONTRADO"); }

// The base is built first with kConfig, and the controls added here hang from its Frame4 and
// Frame5. Handlers are connected last, once the controls they use exist.
Pagar_Cuentas::Pagar_Cuentas()
    : FormOf("Pagar_Cuentas", QStringLiteral("MARVO - PAGO DE CUENTAS"), kConfig)
{
    Label_Proveedor = Label_Parte;
    Label3 = new Label(Frame5, "Label3", 120, 840, 2055, 255, QStringLiteral("SALDO"));
    Label4 = new Label(Frame5, "Label4", 2280, 840, 1815, 255, QStringLiteral("0"));
    Label4->setAlignmentVb(1);
    Label4->setFontBold(true);

    // Holds the cheque controls. It stays hidden until elegirCaja finds that the chosen box is a
    // bank account, and its visibility also tells Label19_KeyPress where to send the focus.
    Frame18 = new Frame(Frame4, "Frame18", 6840, 240, 7455, 1695);
    Frame18->setVisible(false);
    Label_Chequera = new Label(Frame18, "Label_Chequera", 120, 300, 1455, 255, QStringLiteral("CHEQUERA Nº:"));
    Combo8 = new ComboBox(Frame18, "Combo8", 1680, 240, 2175, 315, ComboBox::DropdownList);
    // Never shown: it holds the code of the chosen cheque book, while Combo8 shows the book's
    // number. Empty means that no book has been accepted yet.
    Text22 = new TextBox(Frame18, "Text22", 6840, 240, 495, 285);
    Text22->setVisible(false);
    Label53 = new Label(Frame18, "Label53", 4080, 300, 855, 255, QStringLiteral("FECHA:"));
    Label53->setVisible(false);
    MaskEdBox7 = new MaskEdBox(Frame18, "MaskEdBox7", 5040, 240, 1335, 285, QStringLiteral("##/##/20##"));
    MaskEdBox7->setVisible(false);
    Label_Cheque = new Label(Frame18, "Label_Cheque", 120, 900, 1455, 255, QStringLiteral("CHEQUE Nº:"));
    Combo9 = new ComboBox(Frame18, "Combo9", 1680, 840, 2175, 315, ComboBox::DropdownList);

    Frame6 = new Frame(Frame4, "Frame6", 120, 3600, 14175, 2655, QStringLiteral(" INFORMACIONES DE DOCUMENTO DE PAGO "));
    Label_Recibo = new Label(Frame6, "Label_Recibo", 120, 360, 1335, 255, QStringLiteral("RECIBO Nº"));
    Text8 = new TextBox(Frame6, "Text8", 1560, 330, 2415, 285);
    Label_Factura = new Label(Frame6, "Label_Factura", 120, 840, 1335, 255, QStringLiteral("FACTURA Nº"));
    Text4 = new TextBox(Frame6, "Text4", 1560, 810, 2415, 285);
    Check1 = new CheckBox(Frame6, "Check1", 4200, 810, 2655, 285, QStringLiteral("Atualizar Nº FACTURA"));
    Frame7 = new Frame(Frame6, "Frame7", 7080, 240, 6855, 2175, QStringLiteral("DESCUENTO"));
    Option1 = new OptionButton(Frame7, "Option1", 120, 360, 855, 255, QStringLiteral("NO"));
    // Set before Click is connected further down, so Option1_Click cannot be relied on to hide the
    // discount fields; the loop below does it for the starting state.
    Option1->setValue(true);
    Option2 = new OptionButton(Frame7, "Option2", 1080, 360, 855, 255, QStringLiteral("SI"));
    Label32 = new Label(Frame7, "Label32", 120, 900, 1935, 255, QStringLiteral("VALOR:"));
    Text5 = new TextBox(Frame7, "Text5", 2160, 870, 2055, 285);
    Label33 = new Label(Frame7, "Label33", 120, 1380, 1935, 255, QStringLiteral("DOC DEL DESC Nº"));
    Text10 = new TextBox(Frame7, "Text10", 2160, 1350, 2055, 285);
    for (QWidget* w : std::initializer_list<QWidget*>{Label32, Text5, Label33, Text10}) w->setVisible(false);

    Text1->Change = [this] { Text1_Change(); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Timer3->OnTimer = [this] { Timer3_Timer(); };
    Command7->Click = [this] { Command7_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Text14->Click = [this] { Text14_Click(); };
    Text14->KeyPress = [this](int& k) { Text14_KeyPress(k); };
    Label19->Change = [this] { Label19_Change(); };
    Label19->KeyPress = [this](int& k) { Label19_KeyPress(k); };
    Combo8->Click = [this] { Combo8_Click(); };
    Combo8->KeyPress = [this](int& k) { Combo8_KeyPress(k); };
    MaskEdBox7->KeyPress = [this](int& k) { MaskEdBox7_KeyPress(k); };
    Combo9->KeyPress = [this](int& k) { Combo9_KeyPress(k); };
    Option1->Click = [this] { Option1_Click(); };
    Option2->Click = [this] { Option2_Click(); };
    Text5->KeyPress = [this](int& k) { Text5_KeyPress(k); };
    // The discount keeps the decimals of the box's currency.
    Text5->setQuantity([this] { return CurrencyDecimals(monedaTexto(Moneda_Caja)); });
    // Enter walks through the entry fields: receipt, invoice, the update check, then the discount
    // choice. NO goes straight to Command4, while SI passes through Text5 and Text10 first.
    Text8->KeyPress = [this](int& k) { enterMovesOn(k, Text4); };
    Text4->KeyPress = [this](int& k) { enterMovesOn(k, Check1); };
    Check1->KeyPress = [this](int& k) { enterMovesOn(k, Option1); };
    Option1->KeyPress = [this](int& k) { enterMovesOn(k, Command4); };
    Option2->KeyPress = [this](int& k) { enterMovesOn(k, Text5); };
    Text10->KeyPress = [this](int& k) { enterMovesOn(k, Command4); };
}

// Nothing is loaded when the connection fails. The exchange rate can be read by anyone who opens
// the form but edited only with the PAGAR_MODIFICAR_CAMBIO permission.
void Pagar_Cuentas::Form_Load()
{
    if (!conectar()) return;
    leerHora();
    leerCambio();
    Label19->setLocked(!Permisos::tiene(Permisos::Codigo::PAGAR_MODIFICAR_CAMBIO));
    llenarCajas();
    titulosDeudas();
}

std::vector<Documento> Pagar_Cuentas::consultar(const QString& moneda) const
{
    return leerDocumentos(lado(), codigoParte(), moneda);
}

// Repeats the search for the currency now listed. The dollar branch may still end in guaraníes,
// because Timer3_Timer falls back to them when the supplier has no dollar documents.
void Pagar_Cuentas::recargarLista()
{
    if (Moneda_Lista == GS)
        Command8_Click();
    else
        Timer3_Timer();
}

// The search is left to Timer3_Timer instead of being run here, so typing a code does not query
// the database from within the change event itself.
void Pagar_Cuentas::Text1_Change()
{
    arm(Timer3);
}

// Escape opens the supplier search and is swallowed by setting the key to 0. Enter asks for the
// list again even if the code has not changed; other keys pass through codeKey.
void Pagar_Cuentas::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        KeyAscii = 0;
        lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Pagar_Cuentas"));
    } else if (KeyAscii == vbKeyReturn) {
        arm(Timer3);
    } else {
        KeyAscii = codeKey(KeyAscii);
    }
}

// Loads the supplier, then tries dollars first. With no dollar documents it hands over to listaGs,
// which also switches Moneda_Lista, so that field names the currency really shown. An empty code
// leaves a cleared list, with dollars as the current currency.
void Pagar_Cuentas::Timer3_Timer()
{
    Timer3->setInterval(0);
    Moneda_Lista = USD;
    ceroTotales();
    MSHFlexGrid1->setVisible(false);
    vaciarGrilla();
    if (Text1->Text().isEmpty()) return;
    cargarParte(QStringLiteral("SELECT Ruc, Ci, Ruc_Id, Proveedor, Ciudad FROM Proveedores WHERE Cod_Proveedores = ? "
                               "ORDER BY Proveedor"));
    Command1->setEnabled(true);
    leerHora();
    std::vector<Documento> usd = consultar(ledger::kUsd);
    if (usd.empty()) {
        listaGs();
        return;
    }
    listarConTotales(std::move(usd), USD);
}

void Pagar_Cuentas::Command7_Click()
{
    arm(Timer3);
}

// Goes to the guaraní list without the timer and without reading the supplier again, unlike
// Command7_Click, which repeats the whole search.
void Pagar_Cuentas::Command8_Click()
{
    leerHora();
    listaGs();
}

// Reached from the Command8 button and from Timer3_Timer when there are no dollar documents. It
// clears totals and grid itself, since the button comes here with the previous list still loaded.
// An empty result leaves just the headings.
void Pagar_Cuentas::listaGs()
{
    ceroTotales();
    Moneda_Lista = GS;
    MSHFlexGrid1->setVisible(false);
    vaciarGrilla();
    if (Text1->Text().isEmpty()) return;
    Command1->setEnabled(true);
    std::vector<Documento> gs = consultar(ledger::kGs);
    if (gs.empty()) {
        titulosDeudas();
        return;
    }
    listarConTotales(std::move(gs), GS);
}

// Each opening of the summary starts blank, so receipt, invoice and discount from an earlier
// attempt cannot slip into this payment. If abrirResumen refuses, the fields keep what they had.
void Pagar_Cuentas::Command3_Click()
{
    if (!abrirResumen()) return;
    for (TextBox* t : {Text4, Text8, Text5, Text10}) t->setText(QString());
    // No box until one is chosen in this summary.
    Moneda_Caja = USD;
    Label4->setCaption(QStringLiteral("0"));
    ocultarCheques();
    Text14->SetFocus();
}

// Used when a summary opens and when a box that is not a bank is chosen. Text22 and Combo9 are
// left as they are; elegirCaja empties them when a bank account is next picked.
void Pagar_Cuentas::ocultarCheques()
{
    Combo8->Clear();
    MaskEdBox7->Clear();
    Label53->setVisible(false);
    MaskEdBox7->setVisible(false);
    Frame18->setVisible(false);
}

// Takes over the box picked in Text14. Text13 must receive its code before the queries below,
// which read the account from there. With mover the focus goes on to the receipt, as after Enter;
// a mouse click leaves it in place.
void Pagar_Cuentas::elegirCaja(bool mover)
{
    const auto box = cajaActual();
    if (!box) return;
    Text3->setText(box->sucursal);
    Text13->setText(box->code);
    Command4->setEnabled(true);
    const QString moneda = box->moneda;
    // A currency text that monedaDe does not recognise leaves Moneda_Caja at its previous value.
    if (const auto m = monedaDe(moneda)) Moneda_Caja = *m;
    if (box->bank) {
        // A bank account: its enabled cheque books, newest first.
        Combo8->Clear();
        Text22->setText(QString());
        Combo9->Clear();
        QSqlQuery b = db::exec(MYCONEX(),
                               QStringLiteral("SELECT Cod_Chequera, N_chequera FROM Chequeras WHERE Habilitada = '1' "
                                              "AND Cod_Banco = ? ORDER BY Fecha_Adquisicion DESC, Cod_Chequera DESC"),
                               {Text13->Text()});
        while (b.next()) Combo8->addItem(b.value(1).toString(), b.value(0));
        // No book is preselected: Command4_Click refuses an index below 0, so the user has to
        // choose one. The date stays hidden until Combo8_Click accepts that choice.
        Combo8->setCurrentIndex(-1);
        Label53->setVisible(false);
        MaskEdBox7->setVisible(false);
        Frame18->setVisible(true);
    } else {
        ocultarCheques();
    }
    const Decimal saldo = ledger::boxBalance(MYCONEX(), Text13->Text());
    // Guaraníes are shown whole and other currencies with decimals, following the text of the
    // box's currency.
    Label4->setCaption(Format(saldo, moneda == QLatin1String("G$") ? QStringLiteral("#,##0") : QStringLiteral("#,###.#0")));
    if (mover) Text8->SetFocus();
}

void Pagar_Cuentas::Text14_Click()
{
    elegirCaja(false);
}

void Pagar_Cuentas::Text14_KeyPress(int& KeyAscii)
{
    KeyAscii = NAO_DIJITAR(KeyAscii);
    if (KeyAscii == vbKeyReturn) elegirCaja(true);
}

void Pagar_Cuentas::Label19_Change()
{
    // The summary follows every key of the rate, so that what PAGAR asks about is what it
    // pays, whether Enter was pressed or not.
    if (!Frame4->Visible()) return;
    // Without a usable rate the converted amount is blanked, so a figure worked out with the
    // previous rate does not stay on screen. Which caption that is depends on the currency listed.
    if (const auto t = tasa())
        montosResumen(*t);
    else
        (Moneda_Lista == USD ? Label21 : Label18)->setCaption(QString());
}

// Digits are filtered on each key, but the rate is judged on Enter: text that cannot be read and a
// missing rate get different messages, and a rate too extreme to calculate with is refused as
// well. A good one is rewritten with thousands separators, and the focus moves to the cheque book
// if there is one to choose, otherwise to the receipt.
void Pagar_Cuentas::Label19_KeyPress(int& KeyAscii)
{
    KeyAscii = SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    const auto t = tasa();
    if (!t) {
        MsgBox(cambioIlegible() ? mensajeValorIncorrecto() : mensajeSinCambio(), vbOKOnly);
        return;
    }
    if (!cambioCalculable(*t)) {
        MsgBox(mensajeValorIncorrecto(), vbOKOnly);
        return;
    }
    Label19->setText(Format(*t, QStringLiteral("#,###")));
    if (Frame4->Visible()) montosResumen(*t);
    if (Frame18->Visible())
        Combo8->SetFocus();
    else
        Text8->SetFocus();
}

// Collects the cheque numbers already recorded for one book of one account; the same number in
// another book does not count. Values are trimmed and those that are not whole numbers are
// skipped, so " 105 " gives 105 and an empty value gives nothing.
QSet<qint64> Pagar_Cuentas::chequesUsados(QSqlDatabase conn, const QString& chequera, const QString& cuenta)
{
    QSet<qint64> usados;
    QSqlQuery q = db::exec(conn,
                           QStringLiteral("SELECT N_cheque FROM Movimientos WHERE Cod_Chequera = ? AND Cod_Cuenta = ? "
                                          "ORDER BY Cod_Movimientos DESC"),
                           {chequera, cuenta});
    while (q.next()) {
        bool ok = false;
        const qint64 n = q.value(0).toString().trimmed().toLongLong(&ok);
        if (ok) usados.insert(n);
    }
    return usados;
}

// Reads the book again, since it may have been disabled after the list was filled, and offers its
// unused cheques. Clearing the combo can leave no selection, hence the early return.
void Pagar_Cuentas::Combo8_Click()
{
    if (Combo8->currentIndex() < 0) return;
    const QString code = Combo8->currentData().toString();
    // The book is taken by its code among the account's enabled books.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Chequera, N_ch_Inicio, N_Ch_Fin FROM Chequeras WHERE Cod_Chequera = ? "
                                          "AND Cod_Banco = ? AND Habilitada = '1'"),
                           {code, Text13->Text()});
    if (!q.next()) {
        MsgBox(mensajeChequeraNoExiste(), vbOKOnly);
        return;
    }
    Text22->setText(q.value(0).toString());
    Label53->setVisible(true);
    MaskEdBox7->setVisible(true);
    Combo9->Clear();
    const qint64 desde = q.value(1).toLongLong();
    const qint64 hasta = q.value(2).toLongLong();
    const QSet<qint64> usados = chequesUsados(MYCONEX(), Text22->Text(), Text13->Text());
    // Both ends of the range belong to the book: from 101 to 105 with 102 used, the list gets 101,
    // 103, 104 and 105. A last number below the first gives an empty list.
    for (qint64 n = desde; n <= hasta; ++n)
        if (!usados.contains(n)) Combo9->AddItem(QString::number(n));
    Combo9->setCurrentIndex(-1);
}

// The date can take the focus only after a book has been accepted, because Combo8_Click is what
// makes it visible; before that Enter goes to the cheque list.
void Pagar_Cuentas::Combo8_KeyPress(int& KeyAscii)
{
    KeyAscii = NAO_DIJITAR(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    if (MaskEdBox7->Visible())
        MaskEdBox7->SetFocus();
    else
        Combo9->SetFocus();
}

void Pagar_Cuentas::MaskEdBox7_KeyPress(int& KeyAscii)
{
    KeyAscii = SOLONUMERO(KeyAscii);
    if (KeyAscii == vbKeyReturn) Combo9->SetFocus();
}

void Pagar_Cuentas::Combo9_KeyPress(int& KeyAscii)
{
    KeyAscii = NAO_DIJITAR(KeyAscii);
    if (KeyAscii == vbKeyReturn) Text8->SetFocus();
}

// Acts only when NO is the option now set. Both texts are emptied as well as hidden, because
// Command4_Click reads the discount document number whichever option is chosen.
void Pagar_Cuentas::Option1_Click()
{
    if (!Option1->Value()) return;
    Label32->setVisible(false);
    Label33->setVisible(false);
    for (TextBox* t : {Text5, Text10}) {
        t->setText(QString());
        t->setVisible(false);
    }
}

void Pagar_Cuentas::Option2_Click()
{
    if (!Option2->Value()) return;
    Label32->setVisible(true);
    Label33->setVisible(true);
    for (TextBox* t : {Text5, Text10}) {
        t->setText(QString());
        t->setVisible(true);
    }
}

// Enter rewrites the discount with the decimals of the box's currency. Text that cannot be read
// stays as typed and the focus moves on regardless; Command4_Click is where it is refused.
void Pagar_Cuentas::Text5_KeyPress(int& KeyAscii)
{
    KeyAscii = SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    if (const auto v = ParseAmount(Text5->Text()))
        Text5->setText(Format(*v, Moneda_Caja == GS ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0")));
    Text10->SetFocus();
}

// Runs in three stages: checks on what was entered, the question to the user, and one transaction
// that repeats the checks on balances, funds and cheque before writing. Returning before the
// transaction leaves the database unchanged and the form open with its entries.
void Pagar_Cuentas::Command4_Click()
{
    const auto ok = comprobar(Text13->Text().isEmpty() || Text14->Text().isEmpty(), mensajeSinProveedor());
    if (!ok) return;
    // Points into ok, which lives until the function ends. The bool also called ok in the cheque
    // block hides that name there but does not affect this pointer.
    const Decimal* rate = &ok->tasa;
    // Taken once, so the balance checks, the description of the payment and the rows written work
    // from the same selection.
    const std::vector<Marcado> lineas = marcados();
    const bool cheque = porCheque();
    // A payment of this station left pending may be this very press, stored already: what it
    // changed (the documents' balances, the box, the cheque) is then checked by the write
    // alone, which finds it out first and reads them again under lock.
    const bool pendiente = db::pending(BD_S());
    std::optional<QDate> fechaCheque;
    qint64 nCheque = 0;
    if (cheque) {
        if (Text22->Text().isEmpty() || Combo8->currentIndex() < 0) {
            MsgBox(mensajeSinChequera(), vbOKOnly);
            return;
        }
        bool ok = false;
        // With no cheque picked the text is empty and the conversion fails, which is how a missing
        // choice is noticed.
        nCheque = Combo9->Text().toLongLong(&ok);
        if (!ok) {
            MsgBox(mensajeSinCheque(), vbOKOnly);
            return;
        }
        fechaCheque = ParseDate(MaskEdBox7->Text());
        if (!fechaCheque) {
            MsgBox(mensajeFecha(), vbOKOnly);
            return;
        }
        if (!pendiente && chequesUsados(MYCONEX(), Text22->Text(), Text13->Text()).contains(nCheque)) {
            MsgBox(mensajeChequeUsado(), vbOKOnly);
            return;
        }
    }
    const bool actualizar = Check1->Value() == 1;
    // The number would overwrite Factura_Legal on the documents being paid, so a blank one is
    // refused before it can erase what they hold.
    if (actualizar && Text4->Text().trimmed().isEmpty()) {
        MsgBox(mensajeSinFactura(), vbOKOnly);
        return;
    }
    const bool conDescuento = !Option1->Value();
    Decimal descuento;
    if (conDescuento) {
        // Zero is accepted, a negative or unreadable amount is not. Without a discount the
        // variable keeps its default of zero, and the sums below need no special case.
        const auto d = ParseBoundedAmount(Text5->Text());
        if (!d || *d < Decimal(0)) {
            MsgBox(mensajeValorIncorrecto(), vbOKOnly);
            return;
        }
        descuento = AsCurrency(*d, monedaTexto(Moneda_Caja));
    }

    // The amounts written: the lines in the list's currency, the box's exit in its own.
    const int monedaCaja = Moneda_Caja;
    const int monedaLista = Moneda_Lista;
    // The box's currency is the list's or the other one, which the checks converted to.
    // A box of guaraníes pays whole guaraníes, whatever cents the settled documents held.
    const Decimal aPagar = redondear(convertir(ok->total, monedaLista, monedaCaja, *rate).value(), monedaCaja);
    // What really leaves the box. For example, 100 dollars at a rate of 7,300 paid from a guaraní
    // box make aPagar 730,000, and a discount of 30,000 leaves 700,000 here.
    const Decimal salida = aPagar - descuento;
    const QString cuenta = Text13->Text();

    // An early answer for the user, without a lock; the transaction compares again with
    // lockedBoxBalance. Cheque payments skip the comparison in both places.
    if (!pendiente && !cheque && salida > ledger::boxBalance(MYCONEX(), cuenta)) {
        MsgBox(mensajeSinFondos(), vbOKOnly);
        return;
    }
    const ledger::OpenScope abiertos = alcance();
    if (const Saldos e = pendiente ? Saldos::Iguales : revisarSaldos(MYCONEX(), abiertos, lineas, false);
        e != Saldos::Iguales) {
        avisarSaldos(e);
        return;
    }
    if (MsgBox(preguntaPagar(), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes) return;
    // Keeps salida from going below zero. A discount equal to the amount passes and gives an exit
    // of 0.
    if (conDescuento && descuento > aPagar) {
        MsgBox(mensajeDescuentoMayor(), vbOKOnly);
        return;
    }

    // The discount is entered in the box's currency but stored on the document rows, which are in
    // the list's. The 30,000 guaraníes of the example become about 4.11 dollars at 7,300.
    const auto descuentoConvertido = convertir(descuento, monedaCaja, monedaLista, *rate);
    if (!descuentoConvertido) {
        MsgBox(mensajeValorIncorrecto(), vbOKOnly);
        return;
    }
    const Decimal descuentoLista = *descuentoConvertido;
    // The screen is copied into locals before writing, so the transaction does not depend on
    // controls, and the supplier code is still at hand after Unload.
    const QString proveedor = codigoParte();
    const QString nombre = Text7->Text();
    const QString usuario = session::Session::current().login;
    const QString caja = Text14->Text();
    const QString sucursalCaja = Text3->Text();
    // Rows store the rate as a whole number; the conversions above used it unrounded.
    const qint64 cambio = rate->toInt64Rounded();
    const QString recibo = Text8->Text();
    const QString factura = Text4->Text().trimmed();
    const QString docDescuento = Text10->Text();
    const QString chequera = Text22->Text();
    const QString nChequera = Combo8->Text();

    // Leaves the transaction as an int through db::keep and is cast back afterwards. Reordering
    // the names would change the meaning of a number already kept.
    enum class Fin { Hecho, Saldos, SinFondos, ChequeUsado };
    // Describes the payment by the values that define it. The invoice number is included only when
    // it will be written, and the date is a null value when there is no cheque.
    const db::Document doc = documentoPosteo(
        QStringLiteral("PAGO DE CUENTAS"), QStringLiteral("PAGO DE CUENTAS A ") + nombre, lineas, salida, monedaCaja,
        {cuenta, descuento.toSql(4), docDescuento, recibo, actualizar ? factura : QString(), cheque, chequera, nCheque,
         fechaCheque ? QVariant(*fechaCheque) : QVariant(), cambio});
    QSqlDatabase conn = BD_S();
    const db::Kept kept = db::transact(conn, doc, [&] {
        // The loop below adds to this member, so it starts from zero inside the body; otherwise a
        // total from an earlier payment would be carried along.
        Total_Seleccion = Decimal();
        const auto fin = [&](Fin f, Saldos e = Saldos::Iguales) {
            db::keep(conn, QStringLiteral("fin"), int(f));
            db::keep(conn, QStringLiteral("estado"), int(e));
        };
        // Each document is paid at most up to what it still owes, as read now; the discount
        // is spread over the amounts of these documents.
        const Saldos estado = revisarSaldos(conn, abiertos, lineas, true);
        // The three refusals, for balances, cheque and funds, all return before a number is taken
        // or a row inserted, so a refused payment leaves only its outcome.
        if (estado != Saldos::Iguales) {
            fin(Fin::Saldos, estado);
            return;
        }
        std::vector<Decimal> pagos;
        for (const Marcado& m : lineas) pagos.push_back(m.monto());
        // The result is matched by position: descuentos[i] and pagos[i] belong to lineas[i] in the
        // loop below, so the three must keep the same order and length.
        const std::vector<Decimal> descuentos = repartir(descuentoLista, pagos, monedaLista);
        if (cheque) {
            // The book's turn holds every other payment with it until this one is written.
            if (ledger::chequeUsed(conn, chequera.toLongLong(), cuenta, nCheque)) {
                fin(Fin::ChequeUsado);
                return;
            }
        } else if (salida > ledger::lockedBoxBalance(conn, cuenta)) {
            fin(Fin::SinFondos);
            return;
        }
        fin(Fin::Hecho);
        leerHora();
        const QDateTime ahora = hora_;
        // One number and one time for the whole payment. Lanz_Caja is what ties the document rows
        // to the box row: three documents paid together give three PC rows and one L_PC row, all
        // with the same number.
        const qint64 lanzCaja = ledger::next(conn, ledger::Number::LanzCaja);
        for (size_t i = 0; i < lineas.size(); ++i) {
            const Documento& d = *lineas[i].doc;
            ledger::Row r(ledger::serie::PC);
            r.set("Fecha", ahora.date());
            // A document without a due date gets an explicit null instead of an invalid date.
            d.venc.isValid() ? r.set("Venc", d.venc) : r.setNull("Venc");
            // Cost centre, expense type, customer, project and branch of the paid document:
            // its own rows, the number with the supplier and the currency listed (another
            // supplier's document of the same number in an old database is not this one).
            QSqlQuery o = db::exec(conn,
                                   QStringLiteral("SELECT Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, "
                                                  "Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Sucursal, Fobrix "
                                                  "FROM Movimientos WHERE Serie IN ('G', 'C', 'CH') AND ") +
                                       ledger::documentCondition(abiertos.side) +
                                       QStringLiteral(" ORDER BY Cod_Movimientos LIMIT 1"),
                                   {d.lanz, abiertos.party, abiertos.moneda});
            // If no original row is found the payment is still written, with these classification
            // fields left unset.
            if (o.next()) {
                r.set("Cod_Central_Costo", o.value(0).toString())
                    .set("Central_Costo", o.value(1).toString())
                    .set("Cod_Tipo_Gasto", o.value(2).toString())
                    .set("Tipo_Gasto", o.value(3).toString())
                    .set("Cod_Cliente", o.value(4).toString())
                    .set("Cliente", o.value(5).toString())
                    .set("Cod_proyecto", o.value(6).toString())
                    .set("Proyecto", o.value(7).toString())
                    .set("Sucursal", o.value(8).toString())
                    .set("Fobrix", o.value(9).toString());
            }
            // Valor_Pago and Moneda are in the list's currency here, whichever box pays. The
            // invoice number is the new one when it is being updated, otherwise the document's
            // own.
            r.set("Cod_Produto", "0")
                .set("Produto", "PAGO DE CUENTA")
                .set("Lanz", d.lanz)
                .set("Factura_Legal", actualizar ? factura : d.factura)
                .set("Recibo", recibo)
                .set("Usuario", usuario)
                .set("Cod_Cuenta", cuenta)
                .set("Cuenta", caja)
                .set("Obs", d.obs)
                .set("Confirmado_Pendiente", "1")
                .set("Vendedor", d.vendedor)
                .set("Valor_Pago", pagos[i])
                .set("Fecha_Cobro", ahora.date())
                .set("Hora", ahora.time())
                .set("Moneda", monedaTexto(monedaLista))
                .set("Credito_contado", "1")
                .set("Lanz_Caja", lanzCaja)
                .set("Cambio", cambio)
                .set("Cod_Proveedor", proveedor)
                .set("Proveedor", nombre);
            if (conDescuento) r.set("Descuento_Valor", descuentos[i]).set("Doc_descuento", docDescuento);
            r.insert(conn);
            // Carries the new number back to the document's own G rows; the other series read
            // above are not touched. The values are bound in the order of the placeholders, the
            // new number first and then the three of documentCondition.
            if (actualizar)
                db::execAffected(conn,
                                 QStringLiteral("UPDATE Movimientos SET Factura_Legal = ? WHERE Serie = 'G' AND ") +
                                     ledger::documentCondition(abiertos.side),
                                 {factura, d.lanz, abiertos.party, abiertos.moneda});
            Total_Seleccion += pagos[i];
        }
        const QString texto = QStringLiteral("PAGO DE CUENTA - PAGO Nº ") + QString::number(lanzCaja);
        // The single exit from the box, in the box's currency and already net of the discount,
        // while the PC rows carry the amounts before it.
        ledger::Row c(ledger::serie::L_PC);
        // A cheque makes the row fall due on the cheque's date and leaves Confirmado_Pendiente at
        // 0; a payment without one falls due today and is written with 1.
        c.set("Fecha", ahora.date())
            .set("Venc", cheque ? *fechaCheque : ahora.date())
            .set("Cliente", "PAGO DE CUENTA - CREDITO")
            .set("Cod_Produto", "0")
            .set("Produto", texto)
            .set("Usuario", usuario)
            .set("Sucursal", sucursalCaja)
            .set("Cod_Cuenta", cuenta)
            .set("Cuenta", caja)
            .set("Obs", texto)
            .set("Confirmado_Pendiente", cheque ? "0" : "1")
            .set("Cuenta_Salida", salida)
            .set("Fecha_Cobro", ahora.date())
            .set("Hora", ahora.time())
            .set("Moneda", monedaTexto(monedaCaja))
            .set("Lanz_Caja", lanzCaja)
            .set("Cambio", cambio)
            .set("Cod_Proveedor", proveedor)
            .set("Proveedor", nombre);
        // Together with Cod_Cuenta, the book and number stored here are what chequesUsados looks
        // for, so this cheque is no longer offered the next time the book is chosen.
        if (cheque)
            c.set("Cod_Chequera", chequera)
                .set("N_chequera", nChequera)
                .set("N_cheque", QString::number(nCheque))
                .set("Pago_Cheque", "1");
        c.insert(conn);
    });
    // Messages wait until the transaction is over, so no dialog is open while its locks are held.
    // A refusal leaves the form and its entries in place to be corrected.
    const Fin fin = Fin(kept.value(QStringLiteral("fin")).toInt());
    if (fin == Fin::Saldos) {
        avisarSaldos(Saldos(kept.value(QStringLiteral("estado")).toInt()));
        return;
    }
    if (fin == Fin::SinFondos) {
        MsgBox(mensajeSinFondos(), vbOKOnly);
        return;
    }
    if (fin == Fin::ChequeUsado) {
        MsgBox(mensajeChequeUsado(), vbOKOnly);
        return;
    }
    // A fresh screen with the supplier's debts as they now stand.
    Unload();
    Pagar_Cuentas* s = Pagar_Cuentas::get();
    // Setting the code fires Text1_Change on the new form, which arms its timer and so loads the
    // list. From Unload onwards only locals are used, not members of the old form.
    s->Text1->setText(proveedor);
    s->Show();
}
