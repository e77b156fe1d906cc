/*
 * Lists a party's open documents, lets the user mark them in full or in part, and prepares what a
 * posting needs. cargarParte() finds the party typed in Text1, leerHora() fixes the clock, and
 * listarConTotales() fills the grid and both sets of totals. Clicks and the Text29 editor write
 * marks and amounts into grid cells, and marcados() reads them back, so grid rows and docs_ must
 * stay in step. abrirResumen() freezes the grid and converts the selection at the rate in Label19.
 * comprobar(), revisarSaldos() and documentoPosteo() then give a posting its checks, the present
 * balances and its key.
 */
#include "cash/Deudas.h"

#include "cash/CashRights.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Cambio.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QSqlQuery>
#include <QTimer>

#include <algorithm>

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace cash {

namespace {

const QString kFmtGs = QStringLiteral("#,##0");
const QString kFmtUsd = QStringLiteral("#,##0.#0");
// These two patterns write the VALOR, PAGO and SALDO columns; the total captions and the V. SELEC.
// cells use the two patterns above.
const QString kGridGs = QStringLiteral("#,###0");
const QString kGridUsd = QStringLiteral("#,###0.#0");
constexpr quint32 kTitulo = 0xC0FFC0;
constexpr quint32 kVencido = 255;
// Colours are in Visual Basic order, with blue in the high byte: 0xFF is red and 0xC00000 a dark
// blue.
constexpr quint32 kRojo = 0xFF;
constexpr quint32 kAzul = 0xC00000;

QString fmtTotal(const Decimal& v, int moneda)
{
    return Format(v, moneda == GS ? kFmtGs : kFmtUsd);
}

// A frame drawn over the grid hides it: its own back is painted, its fields stay white.
void opaco(Frame* f)
{
    QPalette p = f->palette();
    p.setColor(QPalette::Window, vbColor(0xE0E0E0));
    f->setPalette(p);
    // A Qt child widget does not fill its own background by default; without this the new palette
    // colour would not be painted and the grid would show through.
    f->setAutoFillBackground(true);
}

}  // namespace

QString monedaTexto(int moneda)
{
    // A number other than GS gives the dollar text, so the argument has to be one of the two
    // Moneda values.
    return moneda == GS ? QStringLiteral("G$") : QStringLiteral("U$D");
}

// The way back from monedaTexto(). The match is exact, case included, and an unknown text gives
// nothing rather than falling back to a currency.
std::optional<int> monedaDe(const QString& texto)
{
    if (texto == QLatin1String("G$")) return GS;
    if (texto == QLatin1String("U$D")) return USD;
    return std::nullopt;
}

// A document due on 10 March is not overdue at 00:00 of that day, but is at 08:00 of the same day.
// If the server clock could not be read, nothing counts as overdue.
bool vencido(const QDate& venc, const QDateTime& servidor)
{
    if (!venc.isValid() || !servidor.isValid()) return false;
    return servidor > QDateTime(venc, QTime(0, 0));
}

bool dolarVisible(const Decimal& saldo)
{
    // A balance of 0.004 rounds to 0.00 and is left out; a credit of -0.01 is kept, since the test
    // is for zero and not for sign.
    return !saldo.round(2).isZero();
}

Decimal redondear(const Decimal& v, int moneda)
{
    return v.round(moneda == GS ? 0 : 2);
}

// Dollars are multiplied by the rate and guaraníes divided by it: at 7300, 100 dollars give 730000
// guaraníes, and 10000 guaraníes give 1.3698..., rounded to 1.37. With equal currencies the amount
// comes back as it is, unrounded. The rate must be above 0, which tasa() ensures for the calls
// made here.
std::optional<Decimal> convertir(const Decimal& v, int de, int a, const Decimal& tasa)
{
    if (de == a) return v;
    const auto r = de == USD ? BoundedProduct(v, tasa) : BoundedQuotient(v, tasa);
    if (!r) return std::nullopt;
    return redondear(*r, a);
}

// Example: 5 guaraníes over amounts of 7, 2 and 1. The exact shares 3.5, 1 and 0.5 are cut to 3, 1
// and 0. One unit is left; the first and third lost equally, so the first gets it and the result
// is 4, 1 and 0.
std::vector<Decimal> repartir(const Decimal& total, const std::vector<Decimal>& montos, int moneda)
{
    // Counted in the currency's units (a guaraní, a cent): each document first gets the
    // whole units of its exact share, then the units left over go one each to the documents
    // whose shares lost the most to that cut (the first of equal ones first). No document
    // gets less than nothing or more than the whole units of its own amount.
    std::vector<Decimal> partes(montos.size());
    // Raw Decimal units in one guaraní or one cent. The amounts stay in raw units as weights,
    // while what is handed out is counted in these whole units.
    const qint64 unidad = moneda == GS ? Decimal::One : Decimal::One / 100;
    const qint64 aRepartir = redondear(total, moneda).raw() / unidad;
    // A total that is zero, negative or rounds to zero gives a share of zero to each amount; the
    // result still has one entry per amount.
    if (montos.empty() || aRepartir <= 0) return partes;
    using Ancho = __int128;
    Ancho suma = 0;
    std::vector<qint64> tope(montos.size());
    for (size_t i = 0; i < montos.size(); ++i) {
        // A negative amount weighs nothing and gets a cap of 0, so it can neither take a share nor
        // shrink the sum the others are measured against.
        const qint64 m = std::max<qint64>(montos[i].raw(), 0);
        suma += m;
        tope[i] = m / unidad;
    }
    // Guards the division below: with no positive amount there is nothing to be in proportion to.
    if (suma == 0) return partes;
    std::vector<qint64> dado(montos.size());
    std::vector<Ancho> resto(montos.size());
    qint64 quedan = aRepartir;
    for (size_t i = 0; i < montos.size(); ++i) {
        // The product of two 64-bit values needs the 128-bit type. Dividing it by suma fits 64
        // bits again, because one amount is at most the whole sum.
        const Ancho exacto = Ancho(aRepartir) * std::max<qint64>(montos[i].raw(), 0);
        dado[i] = std::min<qint64>(qint64(exacto / suma), tope[i]);
        // What the cut took away, still multiplied by suma, so remainders are compared exactly
        // without fractions. A share held down by its cap also leaves its excess here.
        resto[i] = exacto - Ancho(dado[i]) * suma;
        quedan -= dado[i];
    }
    std::vector<size_t> orden(montos.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    // The sort has to be stable: it is what puts the first of equal remainders first, and so makes
    // the same input give the same shares.
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return resto[a] > resto[b]; });
    // One round in that order; a discount above what the amounts hold in whole units keeps
    // giving where there is still room, and what finds none is not given.
    while (quedan > 0) {
        bool puesto = false;
        for (size_t i : orden) {
            if (quedan == 0) break;
            if (dado[i] >= tope[i]) continue;
            ++dado[i];
            --quedan;
            puesto = true;
        }
        // A full round that placed nothing means every amount is at its cap. Without this exit, a
        // total of 10 over three amounts of 1 would loop forever with 7 units left.
        if (!puesto) break;
    }
    for (size_t i = 0; i < partes.size(); ++i) partes[i] = Decimal::fromRaw(dado[i] * unidad);
    return partes;
}

QString Deudas::mensajeMayorDeuda() { return QStringLiteral("EL VALOR INFORMADO ES MAYOR A LA DEUDA"); }
QString Deudas::mensajeValorIncorrecto() { return QStringLiteral("VALOR INCORRECTO"); }
QString Deudas::mensajeSinCaja() { return QStringLiteral("POR FAVOR SELECCIONE EL CAJA"); }
QString Deudas::mensajeSinCambio() { return QStringLiteral("POR FAVOR INFORME EL CAMBIO"); }
QString Deudas::mensajeSinDocumentos() { return QStringLiteral("POR FAVOR SELECCIONE LOS DOCUMENTOS"); }
QString Deudas::mensajeFecha() { return QStringLiteral("FECHA INCORRETA"); }
QString Deudas::mensajeSaldoCambiado() { return QStringLiteral("EL SALDO DE UN DOCUMENTO FUE CAMBIADO EN OTRA ESTACION"); }
QString Deudas::mensajeDocumentoEliminado()
{
    return QStringLiteral("UN DOCUMENTO YA NO EXISTE, FUE ELIMINADO EN OTRA ESTACION");
}
QString Deudas::mensajeSinConexion() { return QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS"); }

// The second connection is tried only once the first is open, and both must be open for true. On
// false the caller has to stop loading, since the form is about to close.
bool Deudas::conectar()
{
    Comandos_Consultas::Abrir_MYCONEX();
    if (MYCONEX().isOpen()) Comandos_Consultas::Abrir_BD_S();
    if (MYCONEX().isOpen() && Comandos_Consultas::BD_S().isOpen()) return true;
    MsgBox(mensajeSinConexion(), vbOKOnly);
    // Unload waits for the event loop, so the form is not closed while the load code that called
    // this is still running on it. With `this` as context, the call is dropped if the form is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { Unload(); });
    return false;
}

// Keys other than digits and Backspace come back as 0. That includes Enter, so a handler that acts
// on Enter has to test for it before calling this.
int Deudas::codeKey(int KeyAscii)
{
    if (KeyAscii == vbKeyBack || (KeyAscii >= '0' && KeyAscii <= '9')) return KeyAscii;
    return 0;
}

// Builds the controls and connects the shared events without loading the party, rate, boxes or
// documents. Those loads reach lado() or consultar() in places, which are pure virtual here, so
// they cannot be moved into this constructor.
Deudas::Deudas(const char* name, const QString& caption, const Config& config)
    : Form(name, caption, 20160, 10950), config_(config), filters_(KeyFilters::of(QString::fromLatin1(config.screen)))
{
    // Party frame (its first caption is the screen's own).
    Frame1 = new Frame(this, "Frame1", 120, 120, 9975, 1575, config_.frameParte);
    Label_Parte = new Label(Frame1, config_.etiquetaParteName, 120, 330, 1335, 255, config_.etiquetaParte);
    Text1 = new TextBox(Frame1, "Text1", 1560, 300, 1095, 285);
    Text7 = readOnly(new TextBox(Frame1, "Text7", 2760, 300, 7095, 285));
    Label_Ruc = new Label(Frame1, "Label_Ruc", 120, 720, 1335, 255, QStringLiteral("RUC ..........."));
    Text2 = readOnly(new TextBox(Frame1, "Text2", 1560, 690, 2895, 285));
    Label_Ciudad = new Label(Frame1, "Label_Ciudad", 120, 1110, 1335, 255, QStringLiteral("CIUDAD ....."));
    Text9 = readOnly(new TextBox(Frame1, "Text9", 1560, 1080, 2895, 285));
    Timer3 = new Timer(this, "Timer3", 0);

    // Totals frames: four captions, four values, DETALLE.
    auto totales = [this](const char* frame, int left, const QString& cap, std::initializer_list<const char*> labels,
                          const char* button, Label** out, CommandButton*& detalle) {
        auto* f = new Frame(this, frame, left, 120, 4935, 1575, cap);
        const QString caps[] = {QStringLiteral("TOTAL"), QStringLiteral("VENCIDO"), QStringLiteral("A VENCER"),
                                QStringLiteral("SELECCION")};
        // Position i ties a name in `labels` to its caption, its place in `out` and its colour.
        // The list must hold exactly four names, the size of `caps` and of the arrays passed as
        // `out`.
        int i = 0;
        for (const char* l : labels) {
            const int top = 240 + i * 315;
            // The fixed captions get built names such as Frame11_Cap0, and no pointer to them is
            // kept, as their text does not change here.
            new Label(f, QStringLiteral("%1_Cap%2").arg(QLatin1String(frame)).arg(i).toLatin1().constData(), 120, top,
                      1215, 255, caps[i]);
            out[i] = new Label(f, l, 1440, top, 1935, 255);
            out[i]->setAlignmentVb(1);
            out[i]->setFontBold(true);
            out[i]->setForeColor(i == 3 ? kAzul : kRojo);
            ++i;
        }
        detalle = new CommandButton(f, button, 3480, 600, 1335, 495, QStringLiteral("DETALLE"));
        return f;
    };
    Label* gs[4];
    Label* usd[4];
    // The order of the names follows the captions: total, overdue, not yet due, selection. The G$
    // labels run down from Label26 and the U$D ones up from Label14, so one list cannot be copied
    // from the other.
    Frame11 = totales("Frame11", 10200, config_.frameGs, {"Label26", "Label25", "Label24", "Label23"}, "Command8", gs, Command8);
    Frame9 = totales("Frame9", 15135, config_.frameUsd, {"Label14", "Label15", "Label16", "Label17"}, "Command7", usd, Command7);
    Label26 = gs[0]; Label25 = gs[1]; Label24 = gs[2]; Label23 = gs[3];
    Label14 = usd[0]; Label15 = usd[1]; Label16 = usd[2]; Label17 = usd[3];

    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 2475, 19935, 6855);
    MSHFlexGrid1->setCols(config_.cols);
    // Column 0 gets its width here because titulosDeudas() starts at column 1.
    MSHFlexGrid1->setColWidth(0, 1215);
    Text29 = new TextBox(this, "Text29", 14540, 2760, 1220, 285);
    Text29->setBackColor(vbFocusYellow);
    Text29->setVisible(false);

    Command1 = new CommandButton(this, "Command1", 120, 9480, 2175, 615, QStringLiteral("HISTORIAL"));
    Command1->setEnabled(false);
    Command3 = new CommandButton(this, "Command3", 15600, 9480, 2175, 615, config_.boton);
    Command2 = new CommandButton(this, "Command2", 17880, 9480, 2175, 615, QStringLiteral("SALIR"));

    // Summary frame (hidden until COBRAR / PAGAR).
    Frame4 = new Frame(this, "Frame4", 120, 2040, 14415, 7215);
    opaco(Frame4);  // covers the grid while it shows
    Frame4->setVisible(false);
    Frame5 = new Frame(Frame4, "Frame5", 120, 240, 6615, 3255, config_.frameResumen);
    Label_Caja = new Label(Frame5, "Label_Caja", 120, 360, 2055, 255, config_.etiquetaCaja);
    Text14 = new ComboBox(Frame5, "Text14", 2280, 300, 4215, 315, ComboBox::DropdownList);
    // cajaPermitida() checks the code held here and not the row picked in Text14, so a change of
    // box has to update both.
    Text13 = new TextBox(Frame5, "Text13", 6000, 0, 495, 285);
    Text13->setVisible(false);
    Text3 = new TextBox(Frame5, "Text3", 6000, 0, 495, 285);
    Text3->setVisible(false);
    Label_Cambio = new Label(Frame5, "Label_Cambio", 120, 1320, 2055, 255, QStringLiteral("CAMBIO DEL DIA"));
    Label19 = new TextBox(Frame5, "Label19", 2280, 1290, 1815, 285);
    Label19->setAlignmentVb(1);
    Label_Usd = new Label(Frame5, "Label_Usd", 120, 1800, 2055, 255, config_.etiquetaUsd);
    Label18 = new Label(Frame5, "Label18", 2280, 1800, 1815, 255, QStringLiteral("0,00"));
    Label18->setAlignmentVb(1);
    Label18->setFontBold(true);
    Label_Gs = new Label(Frame5, "Label_Gs", 120, 2280, 2055, 255, config_.etiquetaGs);
    Label21 = new Label(Frame5, "Label21", 2280, 2280, 1815, 255, QStringLiteral("0"));
    Label21->setAlignmentVb(1);
    Label21->setFontBold(true);
    Command4 = new CommandButton(Frame4, "Command4", 10560, 6360, 1695, 615, QStringLiteral("OK"));
    Command4->setEnabled(false);
    Command5 = new CommandButton(Frame4, "Command5", 12360, 6360, 1695, 615, QStringLiteral("VOLVER"));

    // History frame.
    Frame10 = new Frame(this, "Frame10", 120, 2040, 19935, 7215, config_.historialCaption);
    opaco(Frame10);
    Frame10->setVisible(false);
    MSHFlexGrid2 = new FlexGrid(Frame10, "MSHFlexGrid2", 120, 240, 19695, 6135);
    Command6 = new CommandButton(Frame10, "Command6", 17880, 6480, 1935, 615, QStringLiteral("CERRAR"));

    // Command3, Command4, Command7, Command8 and Timer3 get no handler in this constructor.
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Text29->KeyPress = [this](int& k) { Text29_KeyPress(k); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Text14->KeyDown = [](int& k, int) { blockDelete(k); };
    Label19->KeyPress = [this](int& k) { k = SOLONUMERO(k); };
    // The amount typed over a line keeps the decimals of the list's currency; the day's rate
    // keeps the four of every figure.
    Text29->setQuantity([this] { return CurrencyDecimals(monedaTexto(Moneda_Lista)); });
    Label19->setQuantity(4);
}

// The value is rounded before it is tested: 7300.4 gives 7300, while 0.4 becomes 0 and is refused.
// Testing first would let a rate of 0 reach the division in convertir().
std::optional<Decimal> Deudas::tasa() const
{
    const auto v = ParseAmount(Label19->Text());
    if (!v) return std::nullopt;
    const Decimal entera = v->round(0);
    if (entera <= Decimal(0)) return std::nullopt;
    return entera;
}

// Lets comprobar() tell a wrong value from a missing one. A typed 0 is readable, so it leads to
// the missing-rate message.
bool Deudas::cambioIlegible() const
{
    return !Label19->Text().trimmed().isEmpty() && !ParseAmount(Label19->Text());
}

// Built anew from Text1 and Moneda_Lista at each call, so it follows the screen as it is now and
// not as it was when the list was loaded.
ledger::OpenScope Deudas::alcance() const
{
    ledger::OpenScope a;
    a.side = lado();
    a.party = codigoParte();
    a.moneda = monedaTexto(Moneda_Lista);
    return a;
}

std::vector<Documento> Deudas::leerDocumentos(ledger::OpenScope::Side lado, const QString& codigo,
                                             const QString& moneda)
{
    std::vector<Documento> docs;
    // The inner query makes one line per Lanz: rows of 100 with 40 paid and 50 with 0 paid give
    // total 150, paid 40, open 110. The join then takes invoice, dates and the rest from the row
    // with the lowest Cod_Movimientos. Documents without a due date come first, as MySQL sorts
    // NULL lowest. The condition put in for %1 must take the party code and then the currency, the
    // order in which they are bound.
    QSqlQuery q = db::exec(
        MYCONEX(),
        QStringLiteral("SELECT t.Lanz, f.Factura_Legal, f.Fecha, f.Venc, f.Obs, t.Total, t.Pago, t.Saldo, "
                       "f.Cod_Vendedor, f.Vendedor, f.Cod_proyecto, f.Proyecto FROM ("
                       "SELECT Lanz, MIN(Cod_Movimientos) AS Primero, SUM(Valor) AS Total, SUM(Valor_Pago) AS Pago, "
                       "SUM(Valor - Valor_Pago) AS Saldo FROM Movimientos WHERE %1 "
                       "GROUP BY Lanz HAVING SUM(Valor - Valor_Pago) <> 0) t "
                       "JOIN Movimientos f ON f.Cod_Movimientos = t.Primero ORDER BY f.Venc, t.Lanz")
            .arg(ledger::openCondition(lado)),
        {codigo, moneda});
    while (q.next()) {
        Documento d;
        // Fields are read by position, so a change in the SELECT list has to be matched here.
        d.lanz = q.value(0).toLongLong();
        d.factura = q.value(1).toString();
        d.fecha = q.value(2).toDate();
        d.venc = q.value(3).toDate();
        d.obs = q.value(4).toString();
        d.total = Decimal::fromVariant(q.value(5));
        d.pago = Decimal::fromVariant(q.value(6));
        d.saldo = Decimal::fromVariant(q.value(7));
        d.codVendedor = q.value(8).toString();
        d.vendedor = q.value(9).toString();
        d.codProyecto = q.value(10).toString();
        d.proyecto = q.value(11).toString();
        docs.push_back(std::move(d));
    }
    return docs;
}

// Looks the code up at each call instead of keeping it, so it follows what stands in Text1 even
// before cargarParte() has run for it. lado() decides which register is searched.
QString Deudas::codigoParte() const
{
    const QString typed = Text1->Text().trimmed();
    const auto reg = lado() == ledger::OpenScope::Receivable ? lookup::Register::Clientes : lookup::Register::Proveedores;
    return lookup::partyCode(MYCONEX(), reg, typed).value_or(typed);
}

// The query must take one parameter, the code, and return five columns: tax number, the text shown
// when that is empty, the suffix joined with a dash, name and city. A tax number 800123 with
// suffix 4 is shown as 800123-4.
bool Deudas::cargarParte(const QString& sql)
{
    // Cleared first, so every way out except a found row leaves the party as not found and
    // comprobar() refuses to post.
    parte_ = false;
    bool ok = false;
    // The text is turned into a number and back, so "007" is searched as 7. Empty text, letters,
    // zero, negative numbers and values too large for 64 bits run no query.
    const qlonglong code = Text1->Text().trimmed().toLongLong(&ok);
    if (ok && code > 0) {
        QSqlQuery q = db::exec(MYCONEX(), sql, {QString::number(code)});
        if (q.next()) {
            const QString ruc = q.value(0).toString();
            Text2->setText(ruc.isEmpty() ? q.value(1).toString() : ruc + QLatin1Char('-') + q.value(2).toString());
            Text7->setText(q.value(3).toString());
            Text9->setText(q.value(4).toString());
            parte_ = true;
            return true;
        }
    }
    // A code that names no party leaves no other party's data on the screen.
    Text2->setText(QString());
    Text7->setText(QString());
    Text9->setText(QString());
    return false;
}

void Deudas::leerCambio()
{
    const Cambio::Tasa t = Cambio::ultimo();
    // With no stored rate the field keeps what it had.
    if (t) Label19->setText(Format(*t, kFmtGs));
}

void Deudas::llenarCajas()
{
    // Cash boxes and bank accounts alike: a bank account pays by cheque.
    const session::Session& s = session::Session::current();
    Text14->Clear();
    fillBoxList(Text14, usableAccounts(MYCONEX(), BoxUser{s.userCode, s.isTodos()}));
    // No box is preselected, so the user has to pick one.
    Text14->setCurrentIndex(-1);
}

QString Deudas::cajaElegida() const
{
    return boxCodeAt(Text14, Text14->currentIndex());
}

// The row is read from the database at each call, not taken from the list, so it shows the box as
// it stands now.
std::optional<Box> Deudas::cajaActual() const
{
    const QString code = cajaElegida();
    if (code.isEmpty()) return std::nullopt;
    return boxByCode(MYCONEX(), code);
}

bool Deudas::cajaPermitida() const
{
    const session::Session& s = session::Session::current();
    return mayUseBox(MYCONEX(), BoxUser{s.userCode, s.isTodos()}, Text13->Text());
}

void Deudas::leerHora()
{
    Comandos_Consultas::Hora_Servidor();
    // The time is copied once per load so that mostrar() and sumar() judge both currencies at the
    // same instant. It has to be read before them.
    hora_ = Comandos_Consultas::FECHA_SERVIDOR;
}

void Deudas::vaciarGrilla()
{
    Text29->setVisible(false);
    Text29->setText(QString());
    editorRow_ = -1;
    // Marcado entries point into docs_, so a result of marcados() must not be used after this.
    docs_.clear();
    Total_Seleccion = Decimal();
    MSHFlexGrid1->Clear();
    MSHFlexGrid1->setRows(2);
    // A load drops the selection the summary was opened on.
    cerrarResumen();
}

// Also resets the two selection captions, which escribirTotales() does not touch.
void Deudas::ceroTotales()
{
    for (Label* l : {Label14, Label15, Label16, Label17}) l->setCaption(QStringLiteral("0,00"));
    for (Label* l : {Label23, Label24, Label25, Label26}) l->setCaption(QStringLiteral("0"));
}

void Deudas::escribirTotales(int moneda, const Totales& t)
{
    if (moneda == GS) {
        Label25->setCaption(fmtTotal(t.vencido, GS));
        Label24->setCaption(fmtTotal(t.aVencer, GS));
        Label26->setCaption(fmtTotal(t.vencido + t.aVencer, GS));
    } else {
        Label15->setCaption(fmtTotal(t.vencido, USD));
        Label16->setCaption(fmtTotal(t.aVencer, USD));
        Label14->setCaption(fmtTotal(t.vencido + t.aVencer, USD));
    }
}

// Adds balances by due state without keeping the documents. A credit balance lowers its sum, and
// dollar balances under a cent, which the grid leaves out, are counted.
Deudas::Totales Deudas::sumar(const std::vector<Documento>& docs, int moneda) const
{
    (void)moneda;
    Totales t;
    for (const Documento& d : docs) {
        if (d.saldo.isZero()) continue;
        (vencido(d.venc, hora_) ? t.vencido : t.aVencer) += d.saldo;
    }
    return t;
}

// Keeps the documents worth showing in docs_ and writes docs_[r - 1] to row r, the link that
// marking, editing and marcados() rely on. It does not write the SELECCION and V. SELEC. cells, so
// old marks have to be cleared before, as vaciarGrilla() does.
Deudas::Totales Deudas::mostrar(std::vector<Documento> docs, int moneda)
{
    FlexGrid* g = MSHFlexGrid1;
    const QString fmt = moneda == GS ? kGridGs : kGridUsd;
    docs_.clear();
    for (Documento& d : docs) {
        if (d.saldo.isZero() || (moneda == USD && !dolarVisible(d.saldo))) continue;
        docs_.push_back(std::move(d));
    }
    // At least the title row and one blank row remain when nothing is listed; handlers compare a
    // row with docs_.size() so that the blank one is not taken for a document.
    g->setRows(std::max<int>(2, int(docs_.size()) + 1));
    Totales t;
    for (int r = 1; r <= int(docs_.size()); ++r) {
        const Documento& d = docs_[size_t(r - 1)];
        g->setTextMatrix(r, 0, QString::number(d.lanz));
        g->setTextMatrix(r, 1, d.factura);
        g->setTextMatrix(r, 2, FormatDate(d.fecha));
        g->setTextMatrix(r, 3, FormatDate(d.venc));
        g->setTextMatrix(r, 4, d.obs);
        g->setTextMatrix(r, 5, Format(d.total, fmt));
        g->setTextMatrix(r, 6, Format(d.pago, fmt));
        // More than 11 columns marks the wider layout, which has the seller's code here and the
        // name in column 9; the narrower one puts the name here.
        g->setTextMatrix(r, 7, config_.cols > 11 ? d.codVendedor : d.vendedor);
        g->setTextMatrix(r, 8, Format(d.saldo, fmt));
        if (config_.cols > 11) {
            g->setTextMatrix(r, 9, d.vendedor);
            g->setTextMatrix(r, 10, d.codProyecto);
            g->setTextMatrix(r, 11, d.proyecto);
        }
        if (vencido(d.venc, hora_)) {
            t.vencido += d.saldo;
            g->setRowColors(r, kVencido, 0);
        } else {
            t.aVencer += d.saldo;
        }
    }
    g->setRowColors(0, kTitulo, 0);
    return t;
}

// Moneda_Lista is not set here. The caller has to set it to the same currency, since marking,
// editing and the summary read it from there.
void Deudas::listarConTotales(std::vector<Documento> docs, int moneda)
{
    const int otra = moneda == GS ? USD : GS;
    escribirTotales(moneda, mostrar(std::move(docs), moneda));
    // The other currency is queried again at each listing, so both totals frames are renewed
    // together.
    escribirTotales(otra, sumar(consultar(monedaTexto(otra)), otra));
    titulosDeudas();
    MSHFlexGrid1->setVisible(true);
}

// Works from the screen, the rate and the user's right to the box. It does not compare balances
// with the database; revisarSaldos() does that. The order decides which single message the user
// sees when several things are wrong.
std::optional<Deudas::Comprobado> Deudas::comprobar(bool sinCaja, const QString& mensajeSinParte)
{
    auto refuse = [](const QString& text) {
        MsgBox(text, vbOKOnly);
        return std::nullopt;
    };
    if (sinCaja || !cajaPermitida()) return refuse(mensajeSinCaja());
    if (!parteEncontrada()) return refuse(mensajeSinParte);
    const auto t = tasa();
    // Text that is no amount is called a wrong value; an empty field or a rate that rounds to 0 or
    // less is called a missing rate.
    if (!t) return refuse(cambioIlegible() ? mensajeValorIncorrecto() : mensajeSinCambio());
    const std::vector<Marcado> m = marcados();
    if (m.empty()) return refuse(mensajeSinDocumentos());
    if (!cambioCalculable(*t)) return refuse(mensajeValorIncorrecto());
    Decimal total;
    for (const Marcado& x : m) total += x.monto();
    return Comprobado{*t, total};
}

void Deudas::titulosDeudas()
{
    FlexGrid* g = MSHFlexGrid1;
    const bool rec = config_.cols > 11;
    // Width 0 hides a column whose data is still filled in: column 7 in both layouts and 9 to 11
    // in the wider one. The wider layout may have at most 14 columns, the length of this table;
    // the -2 at index 0 is not used, as the loop starts at 1.
    const int widths[] = {-2, 1200, 1200, 1200, 5000, 1200, 1200, 0, 1200, 0, 0, 0, 1200, 1200};
    for (int c = 1; c < config_.cols; ++c) {
        int w = rec ? widths[c] : (c <= 8 ? widths[c] : 1200);
        g->setColWidth(c, w);
    }
    const QStringList heads = {QStringLiteral("LANZ"),  QStringLiteral("FACTURA"), QStringLiteral("FECHA"),
                               QStringLiteral("VENC"),  QStringLiteral("OBS"),     QStringLiteral("VALOR"),
                               QStringLiteral("PAGO"),  QStringLiteral("VENDEDOR"), QStringLiteral("SALDO")};
    for (int c = 0; c < heads.size(); ++c) g->setTextMatrix(0, c, heads[c]);
    g->setTextMatrix(0, config_.colSel, QStringLiteral("SELECCION"));
    g->setTextMatrix(0, config_.colVal, QStringLiteral("V. SELEC."));
    if (g->Rows() < 2) g->setRows(2);
    g->setColAlignment(4, 0);
    g->setRowColors(0, kTitulo, 0);
}

// The grid cells are the one place where marks and amounts are kept. Each entry points to its
// document in docs_, so the result is good until the list is next loaded.
std::vector<Deudas::Marcado> Deudas::marcados() const
{
    std::vector<Marcado> m;
    for (int r = 1; r <= int(docs_.size()); ++r) {
        if (MSHFlexGrid1->TextMatrix(r, config_.colSel) != QLatin1String("X")) continue;
        const Documento& d = docs_[size_t(r - 1)];
        const Decimal v = ParseAmount(MSHFlexGrid1->TextMatrix(r, config_.colVal)).value_or(Decimal());
        // Example: a balance of 1500.40 guaraníes shows as 1500. A cell holding 1500 equals the
        // rounded balance, so the line is complete and monto() gives 1500.40, leaving no 0.40
        // open. The test for a positive balance keeps a small credit that rounds to 0 from
        // counting as complete.
        m.push_back({r, &d, v, d.saldo > Decimal(0) && v == redondear(d.saldo, Moneda_Lista)});
    }
    return m;
}

bool Deudas::cambioCalculable(const Decimal& tasa) const
{
    Decimal total;
    for (const Marcado& m : marcados()) total += m.monto();
    return InBound(tasa) && convertir(total, Moneda_Lista, Moneda_Lista == GS ? USD : GS, tasa).has_value();
}

// Compares the listed balances with the database. A full line listed at 1000 needs exactly 1000
// open, so 600 or 1200 both count as changed. A part of 400 passes while 400 or more is open, even
// if the balance moved.
Deudas::Saldos Deudas::revisarSaldos(QSqlDatabase conn, const ledger::OpenScope& alcance,
                                     const std::vector<Marcado>& lineas, bool lock)
{
    std::vector<qint64> docs;
    for (const Marcado& m : lineas) docs.push_back(m.doc->lanz);
    // A collection or payment adds rows carrying the documents' numbers and moves a box: both
    // counters are held before the documents' rows are locked.
    const std::map<qint64, ledger::OpenDocument> abierto =
        ledger::openDocuments(conn, alcance, docs, lock, {ledger::Number::Lanz, ledger::Number::LanzCaja});
    // All lines are checked for existence before any balance is compared, so a deleted document is
    // reported as deleted even when an earlier line has merely changed.
    for (const Marcado& m : lineas)
        if (!abierto.at(m.doc->lanz).exists) return Saldos::Eliminados;
    for (const Marcado& m : lineas) {
        const Decimal ahora = abierto.at(m.doc->lanz).open;
        if (m.completo ? ahora != m.doc->saldo : m.valor > ahora) return Saldos::Cambiados;
    }
    return Saldos::Iguales;
}

rt::db::Document Deudas::documentoPosteo(const QString& tipo, const QString& nombre, const std::vector<Marcado>& lineas,
                                         const Decimal& monto, int moneda, const QVariantList& datos) const
{
    // codigoParte() is used and not the typed text, so "007" and "7" give the same key for the
    // same supplier. The balance is the one the list showed, so after a reload with a new balance
    // the key differs.
    QVariantList clave{codigoParte(), monedaTexto(Moneda_Lista)};
    for (const Marcado& m : lineas) clave << m.doc->lanz << m.doc->saldo.toSql(4) << m.monto().toSql(4);
    clave << monto.toSql(4) << monedaTexto(moneda) << datos;
    // The result carries a pointer to posteo_, a member of this form, and so must not outlive it.
    return {rt::db::documentKey(tipo, clave),
            QStringLiteral("%1 (%2 %3)").arg(nombre, fmtTotal(monto, moneda), monedaTexto(moneda)), &posteo_};
}

// The reload replaces docs_, so the caller must drop the lines it got from marcados() and must not
// go on with the posting.
void Deudas::avisarSaldos(Saldos estado)
{
    MsgBox(estado == Saldos::Eliminados ? mensajeDocumentoEliminado() : mensajeSaldoCambiado(), vbOKOnly);
    cerrarResumen();
    recargarLista();
}

// Rebuilds the sum from the marked cells instead of adding and subtracting at each click, so it
// cannot drift from the grid. It uses monto(), so full lines count with their exact balance.
void Deudas::recalcular()
{
    Total_Seleccion = Decimal();
    for (const Marcado& m : marcados()) Total_Seleccion += m.monto();
    if (Moneda_Lista == USD)
        Label17->setCaption(fmtTotal(Total_Seleccion, USD));
    else
        Label23->setCaption(fmtTotal(Total_Seleccion, GS));
    Label18->setCaption(fmtTotal(Total_Seleccion, USD));
}

void Deudas::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    // Any click on the grid first closes the editor, so an amount typed but not confirmed with
    // Enter is dropped and the cell keeps its old value.
    Text29->setVisible(false);
    Text29->setText(QString());
    editorRow_ = -1;
    const int row = g->MouseRow();
    const int col = g->MouseCol();
    // The selection is frozen while the summary is open on it.
    if (Frame4->Visible()) return;
    if (row <= 0 || row > int(docs_.size())) return;
    const Documento& d = docs_[size_t(row - 1)];
    const bool marcado = g->TextMatrix(row, config_.colSel) == QLatin1String("X");
    // An amount can be edited only on a marked row; clicking V. SELEC. on an unmarked row does
    // nothing.
    if (col == config_.colVal && marcado) {
        abrirEditor(row);
        return;
    }
    if (col != config_.colSel) return;
    if (!marcado) {
        // A credit balance is shown but cannot be collected or paid.
        if (d.saldo <= Decimal(0)) return;
        Saldo_Linea = d.saldo;
        // The cell gets the rounded balance, which is what marcados() recognises as settling the
        // whole document.
        g->setTextMatrix(row, config_.colVal, fmtTotal(Saldo_Linea, Moneda_Lista));
        g->setTextMatrix(row, config_.colSel, QStringLiteral("X"));
    } else {
        const bool vaciar = config_.vaciarNoMarcadoGs && Moneda_Lista == GS;
        // marcados() skips rows without an X, so whether "0" or an empty text is left here does
        // not change a sum.
        g->setTextMatrix(row, config_.colVal, vaciar ? QString() : QStringLiteral("0"));
        g->setTextMatrix(row, config_.colSel, QString());
    }
    recalcular();
    g->setRow(row);
}

void Deudas::abrirEditor(int row)
{
    FlexGrid* g = MSHFlexGrid1;
    // Remembers which document the typed amount belongs to; Text29_KeyPress() uses this and not
    // the grid's current row.
    editorRow_ = row;
    g->setRow(row);
    g->setCol(config_.colVal);
    // Over the V. SELEC. cell of the row.
    const QRect cell = g->visualRect(g->model()->index(row, config_.colVal));
    // visualRect() answers in the viewport's coordinates, while Text29 is a child of the form, so
    // the corner has to be mapped before the move.
    const QPoint at = g->viewport()->mapTo(this, cell.topLeft());
    // The cell is measured in pixels, so the design size 1220 by 285 goes through px() to be
    // comparable. The editor is never smaller than that, even over a narrow cell.
    Text29->setGeometry(at.x(), at.y(), std::max(cell.width(), px(1220)), std::max(cell.height(), px(285)));
    Text29->setText(QString());
    Text29->setVisible(true);
    Text29->raise();
    Text29->SetFocus();
}

// Nothing happens until Enter. Then the editor closes whether the amount is taken or refused;
// after a refusal the cell keeps its earlier amount.
void Deudas::Text29_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    const int row = editorRow_;
    // The row is tested again because it is -1 when no editor is open, and the amount must land on
    // a listed, marked document.
    if (row > 0 && row <= int(docs_.size()) &&
        MSHFlexGrid1->TextMatrix(row, config_.colSel) == QLatin1String("X")) {
        Saldo_Linea = docs_[size_t(row - 1)].saldo;
        // What is typed counts as its currency's field shows it; the balance is compared as
        // the grid shows it, so the amount shown there can be typed and settles it in full.
        const auto typed = ParseBoundedAmount(Text29->Text());
        const QString moneda = monedaTexto(Moneda_Lista);
        const std::optional<Decimal> v = typed ? std::optional<Decimal>(AsCurrency(*typed, moneda)) : std::nullopt;
        // Zero is refused as well, so a document is taken out of the selection by clearing its
        // mark and not by typing 0.
        if (!v || *v <= Decimal(0)) {
            MsgBox(mensajeValorIncorrecto(), vbOKOnly);
        } else if (*v > AsCurrency(Saldo_Linea, moneda)) {
            MsgBox(mensajeMayorDeuda(), vbOKOnly);
        } else {
            MSHFlexGrid1->setTextMatrix(row, config_.colVal, fmtTotal(*v, Moneda_Lista));
        }
    }
    Text29->setText(QString());
    Text29->setVisible(false);
    editorRow_ = -1;
    recalcular();
}

bool Deudas::abrirResumen()
{
    // A selection of what shows as 0 (a guaraní document left with cents) still settles it.
    recalcular();
    const auto usd = ParseAmount(Label17->Caption()).value_or(Decimal());
    const auto gs = ParseAmount(Label23->Caption()).value_or(Decimal());
    // Total_Seleccion is tested beside the captions for the sake of tiny balances: 0.30 guaraníes
    // shows as 0 but is still above zero. Without any selection the method returns without a
    // message.
    if (!(usd > Decimal(0)) && !(gs > Decimal(0)) && !(Total_Seleccion > Decimal(0))) return false;
    const auto t = tasa();
    if (!t) {
        MsgBox(mensajeSinCambio(), vbOKOnly);
        return false;
    }
    // Each opening starts without a box and with OK disabled, so a choice made for an earlier
    // selection is not carried over.
    Text14->setCurrentIndex(-1);
    Text13->setText(QString());
    Text3->setText(QString());
    Command4->setEnabled(false);
    Text29->setVisible(false);
    Frame4->Move(120, 2040, Frame4->Width(), Frame4->Height());
    // Called once per opening, before the frame shows; documentoPosteo() hands this same object on
    // with the posting.
    posteo_.begin();
    Frame4->setVisible(true);
    Frame4->raise();
    // Keeps the marks from changing under the summary; cerrarResumen() enables the grid again, so
    // each way of closing has to go through it.
    MSHFlexGrid1->setEnabled(false);
    montosResumen(*t);
    return true;
}

void Deudas::montosResumen(const Decimal& t)
{
    // Must come before the captions are set: recalcular() writes the list's total into Label18
    // whatever its currency, and the lines below put the proper dollar amount there.
    recalcular();
    const int otra = Moneda_Lista == USD ? GS : USD;
    // With 1460000 guaraníes selected at 7300, Label21 shows that total and Label18 200 dollars.
    const auto convertido = convertir(Total_Seleccion, Moneda_Lista, otra, t);
    (Moneda_Lista == USD ? Label18 : Label21)->setCaption(fmtTotal(Total_Seleccion, Moneda_Lista));
    (otra == USD ? Label18 : Label21)->setCaption(convertido ? fmtTotal(*convertido, otra) : QString());
}

// Leaves the marks and amounts in the grid, so after VOLVER the user can change the selection and
// open the summary again.
void Deudas::cerrarResumen()
{
    Frame4->setVisible(false);
    MSHFlexGrid1->setEnabled(true);
}

void Deudas::Command5_Click()
{
    cerrarResumen();
}

void Deudas::Command2_Click()
{
    Unload();
}

void Deudas::Command6_Click()
{
    Frame10->setVisible(false);
}

void Deudas::Command1_Click()
{
    if (Text1->Text().trimmed().isEmpty()) return;
    const QString code = codigoParte();
    FlexGrid* g = MSHFlexGrid2;
    g->setVisible(false);
    // arg() replaces %1 to %3 and leaves %d, %m and %Y to MySQL, as no digit follows their percent
    // sign. The column name and the Serie list come from Config as SQL text, because they cannot
    // be bound; the party code is bound. Newest entries come first, with Cod_Movimientos settling
    // equal times.
    QSqlQuery q = db::exec(
        MYCONEX(),
        QStringLiteral("SELECT Lanz AS LANZ, Usuario, DATE_FORMAT(Fecha_Cobro,'%d/%m/%Y') AS `%1`, "
                       "DATE_FORMAT(Venc,'%d/%m/%Y') AS `FECHA VENC`, Factura_Legal AS FACTURA, Recibo, "
                       "Cuenta AS CAJA, Obs AS OBSERVACION, Valor_Pago AS VALOR, Moneda FROM Movimientos "
                       "WHERE %2 = ? AND Serie IN (%3) AND Valor_Pago <> 0 ORDER BY hora_registro DESC, "
                       "Cod_Movimientos DESC")
            .arg(config_.historialFecha, config_.historialParte, config_.historialSeries),
        {code});
    g->bind(q);
    // An empty result that shows as one blank row is cut to the title row, so the loop below has
    // no row to format.
    if (g->Rows() == 2 && g->TextMatrix(1, 0).isEmpty()) g->setRows(1);
    for (int r = 1; r < g->Rows(); ++r) {
        // The cell holds the amount as the database wrote it, so it is read with fromSql() and
        // then replaced by the display format of its own row's currency; a history can mix both.
        const auto v = Decimal::fromSql(g->TextMatrix(r, 8)).value_or(Decimal());
        const bool gs = g->TextMatrix(r, 9) == QLatin1String("G$");
        g->setTextMatrix(r, 8, Format(v, gs ? QStringLiteral("#,####") : QStringLiteral("#,####.#0")));
    }
    // Widths and titles follow the ten columns of the SELECT by position, so all three have to
    // change together.
    const int widths[] = {1100, 1200, 1200, 1200, 2000, config_.historialReciboWidth, 1700, 2500, 1200, 900};
    for (int c = 0; c < 10; ++c) g->setColWidth(c, widths[c]);
    const QStringList heads = {QStringLiteral("LANZ"),    QStringLiteral("USUARIO"), config_.historialFecha,
                               QStringLiteral("FECHA VENC"), QStringLiteral("FACTURA"), QStringLiteral("RECIBO"),
                               QStringLiteral("CAJA"),    QStringLiteral("OBS"),     config_.historialValor,
                               QStringLiteral("MONEDA")};
    for (int c = 0; c < heads.size(); ++c) g->setTextMatrix(0, c, heads[c]);
    g->setVisible(true);
    Frame10->Move(120, 2040, Frame10->Width(), Frame10->Height());
    Frame10->setVisible(true);
    Frame10->raise();
}

}  // namespace cash
