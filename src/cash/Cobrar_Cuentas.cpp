/*
 * Loads a customer's open documents in one currency at a time and posts the marked ones as
 * collected into a cash box. A new customer code arms Timer3, whose tick shows the guaraní list or
 * passes on to the dollar one; COBRAR opens the summary, where a box, a rate and a date are given
 * before OK checks and writes. `Moneda_Lista` says which list is on screen and therefore the
 * currency of the marked amounts, so it has to be set before a list is filled. The writing is one
 * transaction: a "CC" row per document and a single "L_CC" row for the money entering the box.
 */
#include "cash/Cobrar_Cuentas.h"

#include "ledger/Ledger.h"
#include "lookup/Buscar_Cliente.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "cash/CashRights.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using namespace cash;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// The values are matched to the fields of `Deudas::Config` by position alone, so a field added or
// moved there must be added or moved here at the same place.
const Deudas::Config kConfig = {
    "Cobrar_Cuentas",
    QStringLiteral(" DATOS DEL CLIENTE "),
    "Label_Cliente",
    QStringLiteral("CLIENTE ....."),
    QStringLiteral(" G$ "),
    QStringLiteral(" U$D "),
    QStringLiteral("COBRAR"),
    QStringLiteral(" COBRAR"),
    QStringLiteral("CAJA A COBRAR......:"),
    QStringLiteral("VALOR A COBRAR U$D"),
    QStringLiteral("VALOR A COBRAR G$"),
    14,
    12,
    13,
    true,
    QStringLiteral("HISTORICO DE COBROS "),
    QStringLiteral("'CC', 'CC_C'"),
    QStringLiteral("Cod_Cliente"),
    QStringLiteral("FECHA COBRO"),
    QStringLiteral("VALOR"),
    0,
};

}  // namespace

QString Cobrar_Cuentas::preguntaCobrar() { return QStringLiteral("Esta seguro que desea COBRAR ESTA CUENTA "); }
QString Cobrar_Cuentas::mensajeSinCliente() { return QStringLiteral("CLIENTE NO ENCONTRADO"); }

Cobrar_Cuentas::Cobrar_Cuentas()
    : FormOf("Cobrar_Cuentas", QStringLiteral("MARVO - COBRAR CUENTAS"), kConfig)
{
    // A second name for the label the base already made, not another control.
    Label_Cliente = Label_Parte;
    Label3 = new Label(Frame5, "Label3", 6000, 360, 495, 255);
    // Never shown: it carries the currency of the chosen box from Text14_Click to Command4_Click.
    Label3->setVisible(false);
    Label_Fecha = new Label(Frame5, "Label_Fecha", 120, 2760, 2055, 255, QStringLiteral("FECHA DE COBRO"));
    // The century is part of the mask; only its last two digits are typed.
    Text4 = new MaskEdBox(Frame5, "Text4", 2280, 2730, 1335, 285, QStringLiteral("##/##/20##"));
    Label_Obs = new Label(Frame4, "Label_Obs", 120, 3720, 2055, 255, QStringLiteral("OBSERVACION"));
    Text5 = new TextBox(Frame4, "Text5", 120, 3990, 14175, 285);
    Text5->UpperCase = true;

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
    Text4->KeyPress = [this](int& k) { Text4_KeyPress(k); };
    Text5->KeyPress = [this](int& k) { Text5_KeyPress(k); };
}

void Cobrar_Cuentas::Form_Load()
{
    // Without a connection, the rate, the boxes and the grid titles are not loaded.
    if (!conectar()) return;
    leerCambio();
    llenarCajas();
    titulosDeudas();
}

std::vector<Documento> Cobrar_Cuentas::consultar(const QString& moneda) const
{
    return leerDocumentos(lado(), codigoParte(), moneda);
}

void Cobrar_Cuentas::recargarLista()
{
    // Reloads directly instead of arming the timer, so the list is already renewed on return. The
    // guaraní branch may still end in the dollar list when no guaraní document is left.
    if (Moneda_Lista == USD)
        Command7_Click();
    else
        Timer3_Timer();
}

void Cobrar_Cuentas::Text1_Change()
{
    // Set before the load so that a customer who owes only dollars is taken to the dollar list.
    Carga_Por_Cliente = 1;
    arm(Timer3);
}

void Cobrar_Cuentas::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        // The key is consumed here, since Escape only serves to open the customer lookup.
        KeyAscii = 0;
        lookup::open(&Buscar_Cliente::Label10, QStringLiteral("Cobrar_Cuentas"));
    } else if (KeyAscii == vbKeyReturn) {
        // Return asks for the load again even if the code has not changed.
        arm(Timer3);
    } else {
        KeyAscii = codeKey(KeyAscii);
    }
}

void Cobrar_Cuentas::Timer3_Timer()
{
    Timer3->setInterval(0);
    // An empty code leaves here before the grid, the totals and the list's currency are touched.
    if (Text1->Text().isEmpty()) return;
    MSHFlexGrid1->setVisible(false);
    Moneda_Lista = GS;
    ceroTotales();
    vaciarGrilla();
    cargarParte(QStringLiteral("SELECT Ruc, CI, Ruc_Id, Nombre, Ciudad FROM Clientes WHERE Cod_Cliente = ? LIMIT 1"));
    Command1->setEnabled(true);
    leerHora();
    std::vector<Documento> gs = consultar(ledger::kGs);
    // With no guaraní documents and the flag at 1, the dollar list replaces this one, clearing
    // grid and totals again. With the flag at 0, as Command8_Click leaves it, the empty guaraní
    // list stays.
    if (gs.empty() && Carga_Por_Cliente != 0) {
        Command7_Click();
        return;
    }
    listarConTotales(std::move(gs), GS);
}

void Cobrar_Cuentas::Command7_Click()
{
    Carga_Por_Cliente = 1;
    ceroTotales();
    MSHFlexGrid1->setVisible(false);
    Command1->setEnabled(true);
    // Must precede the reading of totals and documents on screen, because Command4_Click later
    // converts from this currency.
    Moneda_Lista = USD;
    vaciarGrilla();
    leerHora();
    // `mostrar` runs first, and what it returns for the dollar documents is what the totals are
    // written from.
    escribirTotales(USD, mostrar(consultar(ledger::kUsd), USD));
    titulosDeudas();
    MSHFlexGrid1->setVisible(true);
}

void Cobrar_Cuentas::Command8_Click()
{
    // The user asked for guaraníes, so an empty result must not jump to dollars; the next change
    // of code sets the flag back to 1.
    Carga_Por_Cliente = 0;
    arm(Timer3);
}

void Cobrar_Cuentas::Command3_Click()
{
    if (!abrirResumen()) return;
    // Forgets the box currency of an earlier collection. Command4_Click counts an empty one as a
    // missing choice, so a box has to be picked again.
    Label3->setCaption(QString());
    Text5->setText(QString());
    Text14->SetFocus();
}

void Cobrar_Cuentas::Text14_Click()
{
    const auto box = cajaActual();
    // With no box selected, the code and currency already shown stay as they were.
    if (!box) return;
    Text3->setText(box->sucursal);
    Text13->setText(box->code);
    Command4->setEnabled(true);
    Label3->setCaption(box->moneda);
}

void Cobrar_Cuentas::Text14_KeyPress(int& KeyAscii)
{
    // The key is filtered first, and Return is then tested on the filtered value.
    KeyAscii = NAO_DIJITAR(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    Text14_Click();
    Label19->SetFocus();
}

void Cobrar_Cuentas::Label19_Change()
{
    // Writing the formatted rate below changes the text again; the flag makes that nested call
    // return at once instead of formatting without end.
    if (enCambio_) return;
    const auto t = tasa();
    if (!t) return;
    enCambio_ = true;
    // A typed 7300 is rewritten with its thousands separator. The text is replaced only if it
    // differs, and the cursor goes to the end so that typing continues there.
    const QString shown = Format(*t, QStringLiteral("#,###"));
    if (shown != Label19->Text()) {
        Label19->setText(shown);
        Label19->setCursorPosition(shown.size());
    }
    enCambio_ = false;
    // The amount of the list's currency stays the selection; the other one follows.
    if (Frame4->Visible()) montosResumen(*tasa());
}

void Cobrar_Cuentas::Label19_KeyPress(int& KeyAscii)
{
    KeyAscii = SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    if (Label19->Text().isEmpty()) {
        MsgBox(mensajeSinCambio(), vbOKOnly);
        return;
    }
    // A text that gives no rate is caught by `cambioIlegible`; `cambioCalculable` is asked only
    // when a rate exists. Either failure keeps the focus on the rate.
    if (const auto t = tasa(); cambioIlegible() || (t && !cambioCalculable(*t))) {
        MsgBox(mensajeValorIncorrecto(), vbOKOnly);
        return;
    }
    Text4->SetFocus();
}

void Cobrar_Cuentas::Text4_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) Text5->SetFocus();
}

void Cobrar_Cuentas::Text5_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 12;
    Command4->SetFocus();
}

// Works from the cheapest test to the write: fields and rate, date, balances, the user's
// confirmation, then the transaction, which checks the balances again because they may have
// changed while the question was open.
void Cobrar_Cuentas::Command4_Click()
{
    const auto ok = comprobar(Label3->Caption().isEmpty() || Text14->Text().isEmpty() || Text13->Text().isEmpty(),
                              mensajeSinCliente());
    if (!ok) return;
    // Points into `ok`, which lives until the end of the method.
    const Decimal* rate = &ok->tasa;
    const auto fechaCobro = ParseDate(Text4->Text());
    if (!fechaCobro) {
        MsgBox(mensajeFecha(), vbOKOnly);
        return;
    }
    const std::vector<Marcado> lineas = marcados();
    const ledger::OpenScope abiertos = alcance();
    // A collection of this station left pending may be this very press, stored already: the
    // documents' balances are then checked by the write alone, which finds it out first.
    if (const Saldos e = db::pending(BD_S()) ? Saldos::Iguales : revisarSaldos(MYCONEX(), abiertos, lineas, false);
        e != Saldos::Iguales) {
        avisarSaldos(e);
        return;
    }
    // Asked before the transaction begins, so no transaction waits for the answer.
    if (MsgBox(preguntaCobrar(), vbYesNo, QStringLiteral(" MARVO ")) != vbYes) return;

    // The box may hold another currency than the list; a caption that names none counts as
    // guaraníes.
    const int monedaCaja = monedaDe(Label3->Caption()).value_or(GS);
    const QString cliente = codigoParte();
    const QString nombre = Text7->Text();
    const QString usuario = session::Session::current().login;
    const QString cuenta = Text13->Text();
    const QString caja = Text14->Text();
    // Only the rate stored in the rows is rounded, so 7300.4 is written as 7300; the conversion
    // below uses the rate as given.
    const qint64 cambio = rate->toInt64Rounded();
    const QString obs = Text5->Text();
    // The box's currency is the list's or the other one, which the checks converted to.
    // A box of guaraníes takes whole guaraníes, whatever cents the settled documents held.
    const Decimal entrada = redondear(convertir(ok->total, Moneda_Lista, monedaCaja, *rate).value(), monedaCaja);
    const db::Document doc = documentoPosteo(QStringLiteral("COBRO DE CUENTAS"), QStringLiteral("COBRO DE CUENTAS DE ") + nombre,
                                             lineas, entrada, monedaCaja, {cuenta, *fechaCobro, obs, cambio});
    QSqlDatabase conn = BD_S();
    // The body's outcome comes back through `kept`, not through a captured variable. The selection
    // total is zeroed inside the body, so running it again would not add the amounts twice.
    const db::Kept kept = db::transact(conn, doc, [&] {
        Total_Seleccion = Decimal();
        // Each document is collected at most up to what it still owes, as read now.
        const Saldos estado = revisarSaldos(conn, abiertos, lineas, true);
        // Kept before the return, so a refusal also reaches the code after the transaction.
        db::keep(conn, QStringLiteral("estado"), int(estado));
        // Leaves before any number is taken or row inserted.
        if (estado != Saldos::Iguales) return;
        leerHora();
        const QDateTime ahora = hora_;
        // One cash number joins the whole collection: three documents give three "CC" rows and one
        // "L_CC" row with the same `Lanz_Caja`.
        const qint64 lanzCaja = ledger::next(conn, ledger::Number::LanzCaja);
        for (const Marcado& m : lineas) {
            const Documento& d = *m.doc;
            ledger::Row r(ledger::serie::CC);
            // A document without a valid date is stored with a null one.
            d.fecha.isValid() ? r.set("Fecha", d.fecha) : r.setNull("Fecha");
            d.venc.isValid() ? r.set("Venc", d.venc) : r.setNull("Venc");
            // `Lanz`, dates and remark are the document's own, which ties the row to the debt; the
            // typed remark goes to the "L_CC" row. `Valor_Pago` is in the list's currency, while
            // the cash row is in the box's: 12 and 8 dollars at 7300 give two dollar rows and one
            // entry of 146000 guaraníes.
            r.set("Cod_Cliente", cliente)
                .set("Cliente", nombre)
                .set("Cod_Produto", "0")
                .set("Produto", "COBRO DE CUENTA")
                .set("Lanz", d.lanz)
                .set("Usuario", usuario)
                .set("Cod_Cuenta", cuenta)
                .set("Cuenta", caja)
                .set("Obs", d.obs)
                .set("Confirmado_Pendiente", "1")
                .set("Cod_Vendedor", d.codVendedor)
                .set("Vendedor", d.vendedor)
                .set("Valor_Pago", m.monto())
                .set("Cod_Central_Costo", "0")
                .set("Fecha_Cobro", *fechaCobro)
                .set("Hora", ahora.time())
                .set("Moneda", monedaTexto(Moneda_Lista))
                .set("Lanz_Caja", lanzCaja)
                .set("Cod_Asiento_rh", "1")
                .set("Cambio", cambio)
                .set("Cod_proyecto", d.codProyecto)
                .set("Proyecto", d.proyecto)
                .insert(conn);
            Total_Seleccion += m.monto();
        }
        // The money entering the box: the lines' sum, in the box's currency.
        ledger::Row(ledger::serie::L_CC)
            .set("Fecha", ahora.date())
            .set("Venc", ahora.date())
            .set("Cod_Cliente", cliente)
            .set("Cliente", nombre)
            .set("Cod_Produto", "0")
            .set("Produto", "COBRO DE CUENTA")
            .set("Usuario", usuario)
            .set("Cod_Cuenta", cuenta)
            .set("Cuenta", caja)
            .setComposed("Obs", QStringLiteral("COBRO  - OBS: ") + obs)
            .set("Confirmado_Pendiente", "1")
            .set("Cuenta_Entrada", entrada)
            .set("Fecha_Cobro", *fechaCobro)
            .set("Hora", ahora.time())
            .set("Moneda", monedaTexto(monedaCaja))
            .set("Lanz_Caja", lanzCaja)
            .set("Cambio", cambio)
            .insert(conn);
    });
    // After a refusal the summary stays open and the list is not reloaded, so the user sees the
    // warning with his data still there.
    if (const Saldos estado = Saldos(kept.value(QStringLiteral("estado")).toInt()); estado != Saldos::Iguales) {
        avisarSaldos(estado);
        return;
    }
    Total_Seleccion = Decimal();
    cerrarResumen();
    // The reload starts from guaraníes even after a dollar collection, and reaches the dollar list
    // only by the rule of Timer3_Timer.
    arm(Timer3);
}
