// The travel-allowance screen: the movements of the allowance on show, the movement-kind
// chooser, FINALIZAR, returns and advances.
#include "allowances/Control_Viaticos.h"

#include "allowances/Viaticos.h"
#include "expenses/Lanz_Gasto_Viaticos.h"
#include "ledger/Ledger.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Cambio.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using namespace Comandos_Consultas;

namespace {
// Both confirmation boxes of this screen's movements and FINALIZAR use this title. The refusal
// texts below are shared by the early checks made on the screen's figures and by the checks
// repeated under the lock, so a user reads the same words whichever one refuses.
const QString kTitulo = QStringLiteral(" MARVO ");
const QString kNoPendiente = QStringLiteral("ESTE VIATICO YA NO ESTA PENDIENTE");
const QString kNoCierra = QStringLiteral("ERROR, EL VALOR DE ESTE VIATICO AUN NO CIERRA");
const QString kExcede = QStringLiteral("ESTE VALOR NO CORRESPONDE AL VALOR QUE RESTA DEL VIATICO");
const QString kCompleteCampos = QStringLiteral("POR FAVOR COMPLETE CORRECTAMENTE LOS CAMPOS");
const QString kSinCotizacion = QStringLiteral("NO HAY COTIZACION REGISTRADA");

// An amount field: empty, a number above zero, or wrong (typed but not a number above 0).
struct Monto {
    // Exactly one of three states holds: empty (vacio), usable (valor set, above zero), or typed
    // but unusable (invalido). Callers must rule out the other two before dereferencing valor.
    bool vacio = true;
    std::optional<Decimal> valor;
    bool invalido() const { return !vacio && !valor; }
};
// The amount as the field of the allowance's currency `moneda` shows it (whole guaraníes,
// cents for dollars): what is stored is what the screen shows and compares.
Monto leerMonto(const QString& texto, const QString& moneda)
{
    Monto m;
    m.vacio = texto.trimmed().isEmpty();
    if (m.vacio) return m;
    // The rounding to the currency comes before the test against zero, so an amount that shows as
    // nothing is refused: 0,4 typed for a G$ allowance becomes 0, valor stays unset and invalido()
    // is true.
    auto v = ParseBoundedAmount(texto);
    if (v) v = AsCurrency(*v, moneda);
    if (v && *v > Decimal()) m.valor = v;
    return m;
}

// What a writer found when it re-read the allowance inside its transaction.
enum class Estado { Ok, NoPendiente, Excede };
}  // namespace

// ---------------------------------------------------------------- movements

void Control_Viaticos::Timer1_Timer()
{
    // Interval 0 switches the timer off, so one arm(Timer1) gives one reload. The handlers arm it
    // instead of calling this directly, and the reload runs after they have returned.
    Timer1->setInterval(0);
    MSHFlexGrid2->setVisible(false);
    // The destructor shows the grid again on any way out, including an exception from the query;
    // without it a failed reload would leave the grid hidden.
    struct Show {
        FlexGrid* g;
        ~Show() { g->setVisible(true); }
    } show{MSHFlexGrid2};
    // This handler rebuilds total_, which restante() and through it tomar() and FINALIZAR rely on.
    // It starts from zero because the loop below adds to it row by row.
    total_ = Decimal();
    Label1->setCaption(QStringLiteral("0"));

    const qint64 numero = viaticoEnPantalla();
    if (numero > 0) {
        // The hidden Text28 supplies the funding transfer's cash document beside the allowance
        // number. The writers give movementsTotal the same pair, with the document taken from the
        // locked row, so both sums must keep covering the same movements.
        QSqlQuery q = db::exec(MYCONEX(), viaticos::movementsSql(), {QString::number(numero), Text28->Text().toLongLong()});
        MSHFlexGrid2->bind(q);
    } else {
        // With no allowance on show the grid keeps its heading and one blank row. That row has no
        // series, so the loop skips it and the total stays at zero.
        MSHFlexGrid2->Clear();
        MSHFlexGrid2->setRows(2);
    }
    FlexGrid* g = MSHFlexGrid2;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString serie = g->TextMatrix(r, 0);
        if (serie.isEmpty()) continue;
        // The query brings the series in column 0 and the alternatives for each kind in columns 7
        // to 10. An advance takes its destination from 7 and its number from 8; a return takes its
        // number from 9 and its destination from 10; an expense keeps columns 1 and 4 as read. A
        // series not named here keeps its code and still counts in the total.
        if (serie == ledger::serie::C_G) {
            g->setTextMatrix(r, 0, QStringLiteral("GASTO"));
        } else if (serie == ledger::serie::RH_A) {
            g->setTextMatrix(r, 0, QStringLiteral("ANTECIPO"));
            g->setTextMatrix(r, 4, g->TextMatrix(r, 7));
            g->setTextMatrix(r, 1, g->TextMatrix(r, 8));
        } else if (serie == ledger::serie::TR_V_E) {
            g->setTextMatrix(r, 0, QStringLiteral("DEVOLUCION"));
            g->setTextMatrix(r, 1, g->TextMatrix(r, 9));
            g->setTextMatrix(r, 4, g->TextMatrix(r, 10));
        }
        // Only the text of column 6 is rounded to a whole number: 12,60 shows as 13. The sum reads
        // column 11 instead, so the rows as displayed need not add up to the total beside them.
        const auto valor = Decimal::fromSql(g->TextMatrix(r, 6));
        if (valor && *valor > Decimal()) g->setTextMatrix(r, 6, Format(valor->round(0), QStringLiteral("#,###")));
        // The total counts what left the travel box, in the allowance's currency, exactly.
        total_ += Decimal::fromVariant(g->TextMatrix(r, 11));
    }
    // A currency without a format of its own falls back to whole numbers. A total of zero keeps
    // the "0" set at the start.
    const QString fmt = viaticos::amountFormat(Text9->Text());
    if (total_ > Decimal()) Label1->setCaption(fmt.isEmpty() ? Format(total_, QStringLiteral("#,##0")) : Format(total_, fmt));

    static const char* titles[] = {"TIPO", "LANZ", "FECHA", "COD", "DESTINO", "OBS", "VALOR"};
    // Width 0 hides columns 7 to 11, which the loop above reads. They must stay in the query, in
    // this order, though nobody sees them.
    static const int widths[] = {1100, 700, 1100, 700, 3200, 3500, 1150, 0, 0, 0, 0, 0};
    for (int c = 0; c < 12; ++c) g->setColWidth(c, widths[c]);
    for (int c = 0; c < 7; ++c) g->setTextMatrix(0, c, QString::fromLatin1(titles[c]));
}

Decimal Control_Viaticos::restante() const
{
    // Correct only as of the last Timer1 reload, since total_ is filled there. It serves for early
    // refusals and for recognising the whole remainder; the writers work the figure out again from
    // the locked allowance.
    return valor_ - total_;
}

Control_Viaticos::Importe Control_Viaticos::tomar(const Decimal& tecleado) const
{
    Importe i;
    i.tecleado = tecleado;
    i.resta = restante();
    // An allowance stored with cents (100.000,50 G$ shows "100.001") is returned in full by
    // the value the screen shows, or by its exact remainder typed, which shows the same.
    i.todo = i.resta > Decimal() && AsCurrency(i.resta, Text9->Text()) == tecleado;
    return i;
}

bool Control_Viaticos::sigue_pendiente()
{
    const qint64 numero = viaticoEnPantalla();
    // A fresh read without a lock, meant to refuse early, before the user fills in or confirms
    // anything. No number on show, or no such row, gives an empty state and counts as not pending.
    // The state may still change afterwards, so the transactions check it again.
    const QVariant estado =
        numero > 0 ? db::scalar(MYCONEX(), QStringLiteral("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?"), {numero})
                   : QVariant();
    if (estado.toString() == QLatin1String("0")) return true;
    ocultarPaneles();
    MsgBox(kNoPendiente);
    return false;
}

// Returns and advances both write through here and differ only in `escribir`. The transaction just
// records which case it met; the messages come after it has ended, so the allowance is not kept
// locked while a box waits for an answer.
void Control_Viaticos::registrarMovimiento(
    const db::Document& doc, const Importe& importe, Frame* panel,
    const std::function<void(const viaticos::Allowance&, const viaticos::TravelBox&, const Decimal&)>& escribir)
{
    const qint64 numero = viaticoEnPantalla();
    // What the allowance was found as is kept with the write: an earlier press whose answer
    // was lost gives it back.
    const auto hallado = [](Estado e) { db::keep(BD_S(), QStringLiteral("estado"), int(e)); };
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // Decided on the allowance as it is now, whatever another station did meanwhile.
        const auto v = viaticos::lockAllowance(BD_S(), numero);
        // Returning early ends the body before any ledger row is added; only the state found is
        // kept.
        if (!v || !v->pending()) {
            hallado(Estado::NoPendiente);
            return;
        }
        // The whole remainder is taken only as the screen showed it; any other amount must
        // fit in what remains now.
        const Decimal resta = v->valor - viaticos::movementsTotal(BD_S(), numero, v->lanzCaja);
        // Say the screen showed 100.000,50 and another station has since taken 20.000, leaving
        // 80.000,50. A request for the whole remainder is refused, as 80.000,50 is not the figure
        // the user saw, while a typed 50.000 still fits. An amount equal to the remainder is
        // accepted.
        if (importe.todo ? resta != importe.resta : resta < importe.tecleado) {
            hallado(Estado::Excede);
            return;
        }
        // Checked before `escribir` runs, so an allowance in a currency without a travel box gets
        // no rows.
        const auto viaje = viaticos::travelBox(v->moneda);
        if (!viaje) throw DbError(QStringLiteral("ESTE VIATICO NO ES EN G$ NI EN U$D"));
        escribir(*v, *viaje, importe.monto());
        hallado(Estado::Ok);
    });
    const Estado estado = Estado(kept.value(QStringLiteral("estado"), int(Estado::Ok)).toInt());
    if (estado == Estado::NoPendiente) {
        ocultarPaneles();
        MsgBox(kNoPendiente);
        return;
    }
    // The panel stays open with the typed amount, and the reload brings the movements and the
    // total up to date so that the user can correct it.
    if (estado == Estado::Excede) {
        MsgBox(kExcede);
        arm(Timer1);
        return;
    }
    // total_ still lacks the new movement here; the timer's reload brings it in, and with it the
    // remainder that the next return or advance is compared with.
    panel->setVisible(false);
    arm(Timer1);
}

// ---------------------------------------------------------------- the chooser

void Control_Viaticos::Command4_Click()
{
    Combo2->Clear();
    Combo2->AddItem(QStringLiteral("GASTO"));
    Combo2->AddItem(QStringLiteral("ANTECIPO"));
    Combo2->AddItem(QStringLiteral("DEVOLUCION"));
    Frame9->setTop(3960);
    Frame9->setLeft(6120);
    Frame9->setVisible(true);
    Frame9->raise();
    // This text is not one of the three items, so pressing OK without choosing does nothing in
    // Command2_Click.
    Combo2->setText(QStringLiteral("SELECCIONE"));
    focusIfPossible(Combo2);
}

void Control_Viaticos::Command3_Click()
{
    Frame9->setVisible(false);
    focusIfPossible(Command4);
}

void Control_Viaticos::Command2_Click()
{
    const QString elegido = Combo2->Text();
    if (elegido != QLatin1String("GASTO") && elegido != QLatin1String("ANTECIPO") && elegido != QLatin1String("DEVOLUCION"))
        return;
    if (!sigue_pendiente()) return;
    if (elegido == QLatin1String("GASTO")) {
        // The travel-expense screen is prepared for this allowance: its number, an empty
        // entry, the notice and the code it stores on the expense and its payment.
        const QString numero = Label6->Caption();
        Lanz_Gasto_Viaticos* gasto = Lanz_Gasto_Viaticos::get();
        gasto->Label99->setCaption(numero);
        if (gasto->Command1->Click) gasto->Command1->Click();
        gasto->Label31->setCaption(QStringLiteral("VIATICO Nº ") + numero);
        gasto->Label31->setVisible(true);
        gasto->Label30->setCaption(numero);
        // Once it has paid the expense, the movements of the allowance are listed again.
        Lanz_Gasto_Viaticos::recargarViatico = [] {
            // The expense may be paid long after this screen was closed, so the callback captures
            // nothing and looks for the loaded form each time.
            if (Control_Viaticos::isLoaded()) arm(Control_Viaticos::get()->Timer1);
        };
        gasto->Show();
        if (gasto->Option2->isEnabled()) gasto->Option2->setFocus();
        Frame9->setVisible(false);
    } else if (elegido == QLatin1String("ANTECIPO")) {
        Frame11->setTop(3960);
        Frame11->setLeft(3960);
        // The responsible employee is proposed as the receiver; another can be entered or looked
        // up in Text14.
        Text14->setText(Text18->Text());
        Text20->setText(Text16->Text());
        Text26->setText(QString());
        // A new identity for each opening of the panel: pressing OK again in the same panel
        // repeats the same advance, while reopening it allows a second one of equal amount to the
        // same employee. The return's panel works alike.
        antecipo_.begin();
        Frame9->setVisible(false);
        Frame11->setVisible(true);
        Frame11->raise();
        focusIfPossible(Text14);
    } else {
        Frame4->setTop(3960);
        Frame4->setLeft(4800);
        Text7->setText(Text1->Text());
        // The money goes back to the allowance's own box only.
        Combo4->Clear();
        Combo4->addItem(Combo1->Text(), Text1->Text());
        Combo4->setListIndex(0);
        Text10->setText(QString());
        devolucion_.begin();
        Frame9->setVisible(false);
        Frame4->setVisible(true);
        Frame4->raise();
        focusIfPossible(Text10);
    }
}

// ---------------------------------------------------------------- FINALIZAR

void Control_Viaticos::Command5_Click()
{
    if (MsgBox(QStringLiteral("Esta seguro que desea FINALIZAR ESTE VIATICO?"), vbYesNo, kTitulo) != vbYes) return;
    // What remains must show as nothing: a guaraní remainder below one half (left by
    // movements stored with cents) is one no return can take.
    if (!AsCurrency(restante(), Text9->Text()).isZero()) {
        MsgBox(kNoCierra);
        return;
    }
    const qint64 numero = viaticoEnPantalla();
    const QString login = session::Session::current().login;
    enum class Fin { Hecho, NoPendiente, NoCierra };
    const auto hallado = [](Fin f) { db::keep(BD_S(), QStringLiteral("fin"), int(f)); };
    // The key is the allowance number alone, with no identity drawn for it, because an allowance
    // is finished once.
    const db::Document doc{db::documentKey(QStringLiteral("FINALIZAR VIATICO"), {numero}),
                           QStringLiteral("FINALIZACION DEL VIATICO Nº %1").arg(numero)};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        const auto v = viaticos::lockAllowance(BD_S(), numero);
        if (!v || !v->pending()) {
            hallado(Fin::NoPendiente);
            return;
        }
        // The same test as on the screen, now on the locked value and a fresh total, since a
        // movement may have been added while the confirmation box was open.
        if (!AsCurrency(v->valor - viaticos::movementsTotal(BD_S(), numero, v->lanzCaja), v->moneda).isZero()) {
            hallado(Fin::NoCierra);
            return;
        }
        // The condition on ESTADO lets the update touch only a pending allowance, so the closing
        // date and user of a finished one are not overwritten; anything but one changed row is
        // reported as no longer pending.
        const int n = db::execAffected(BD_S(),
                                       QStringLiteral("UPDATE control_viaticos SET ESTADO = '1', Fecha_Cierre = NOW(), "
                                                      "Usuario_Cierre = ? WHERE Cod_Mov_Viatico = ? AND ESTADO = '0'"),
                                       {login, numero});
        hallado(n == 1 ? Fin::Hecho : Fin::NoPendiente);
    });
    const Fin fin = Fin(kept.value(QStringLiteral("fin"), int(Fin::Hecho)).toInt());
    if (fin == Fin::NoCierra) {
        // Another station added a movement meanwhile.
        MsgBox(kNoCierra);
        arm(Timer1);
        return;
    }
    if (fin == Fin::NoPendiente) MsgBox(kNoPendiente);
    volverALista();
}

// ---------------------------------------------------------------- returns

void Control_Viaticos::Text10_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        formatearValor(Text10);
        focusIfPossible(Command18);
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

void Control_Viaticos::Command17_Click()
{
    Frame4->setVisible(false);
}

void Control_Viaticos::Command18_Click()
{
    const Monto monto = leerMonto(Text10->Text(), Text9->Text());
    if (monto.invalido()) {
        MsgBox(QStringLiteral("VALOR INVALIDO"));
        focusIfPossible(Text10);
        return;
    }
    if (!sigue_pendiente()) return;
    if (MsgBox(QStringLiteral("Esta seguro que desea ADICIONAR ESTA DEVOLUCION?"), vbYesNo, kTitulo) != vbYes) return;
    // Past this point monto.valor is set: wrong amounts were turned away above and empty ones are
    // here. tomar() below dereferences it.
    if (Text7->Text().isEmpty() || monto.vacio) {
        MsgBox(kCompleteCampos);
        return;
    }
    const Importe pedido = tomar(*monto.valor);
    // The whole remainder is exempt because its displayed value can exceed it: 100.001 typed
    // against 100.000,50 would otherwise be refused.
    if (!pedido.todo && restante() < pedido.tecleado) {
        MsgBox(kExcede);
        return;
    }

    const session::Session& s = session::Session::current();
    const QString cod = QString::number(viaticoEnPantalla());
    const QString codDestino = Text7->Text();
    const QString destino = Combo4->Text();
    const QString sucursal = Combo3->Text();
    Hora_Servidor();
    // Copied once after the server time is asked for, so both rows of the return carry the same
    // date and hour.
    const QDateTime ahora = FECHA_SERVIDOR;
    // The return of this amount from this allowance to its box.
    const db::Document doc{
        db::documentKey(QStringLiteral("DEVOLUCION VIATICO"),
                        {cod, codDestino, pedido.monto().toSql(), pedido.todo}),
        QStringLiteral("DEVOLUCION DE %1 %2 DEL VIATICO Nº %3 A %4")
            .arg(Format(pedido.tecleado, viaticos::amountFormat(Text9->Text())), Text9->Text(), cod, destino),
        &devolucion_};
    registrarMovimiento(doc, pedido, Frame4, [&](const viaticos::Allowance& v, const viaticos::TravelBox& viaje,
                                             const Decimal& tomado) {
        // One cash number for both rows ties the money leaving the travel box to the money
        // entering the allowance's box. Both are inserted in the caller's transaction, so neither
        // side should be written outside it.
        const qint64 lanzCaja = ledger::next(BD_S(), ledger::Number::LanzCaja);
        auto comun = [&](ledger::Row& r) {
            r.set("Fecha", ahora.date()).set("Venc", ahora.date()).set("Cod_Cliente", "0").set("Cod_Produto", "0")
                .set("Confirmado_Pendiente", "1").set("Usuario", s.login).set("Sucursal", sucursal)
                .set("Fecha_Cobro", ahora.date()).set("Hora", ahora.time()).set("Moneda", v.moneda)
                .set("Lanz_Caja", lanzCaja);
        };
        // The sending row takes the amount out of the travel box and alone carries Cod_Viatico;
        // its series is the one the movements grid shows as DEVOLUCION.
        ledger::Row e(ledger::serie::TR_V_E);
        comun(e);
        const QString envio = QStringLiteral("ENVIADO A ") + destino;
        e.set("Cliente", "DEVOLUCION DE VIATICOS").setComposed("Produto", envio).set("Valor", tomado)
            .set("Cod_Cuenta", viaje.code).set("Cuenta", viaje.name).setComposed("Obs", envio).set("Cuenta_Salida", tomado)
            .set("Cod_Viatico", cod);
        e.insert(BD_S());
        // The receiving row enters the same amount in the box the allowance was funded from, and
        // names the allowance only in its text.
        ledger::Row r(ledger::serie::TR_V_R);
        comun(r);
        const QString recibo = QStringLiteral("RECIBIDO DEV. VIATICO Nº ") + cod;
        r.set("Cliente", "RECEBIDO DE VIATICOS").set("Produto", recibo).set("Cod_Cuenta", codDestino)
            .set("Cuenta", destino).set("Obs", recibo).set("Cuenta_Entrada", tomado);
        r.insert(BD_S());
    });
}

// ---------------------------------------------------------------- advances

void Control_Viaticos::Text14_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Control_Viatico_Antecipo"));
    enterMovesOn(KeyAscii, Text26);
    KeyAscii = SOLONUMERO(KeyAscii);
}

void Control_Viaticos::Text26_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        formatearValor(Text26);
        focusIfPossible(Text27);
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

void Control_Viaticos::Text27_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 12;
        focusIfPossible(Command13);
        KeyAscii = 0;  // no line break enters the text
    }
}

void Control_Viaticos::Command16_Click()
{
    Frame11->setVisible(false);
}

void Control_Viaticos::Command13_Click()
{
    const Monto monto = leerMonto(Text26->Text(), Text9->Text());
    if (monto.invalido()) {
        MsgBox(QStringLiteral("VALOR INVALIDO"));
        focusIfPossible(Text26);
        return;
    }
    if (!sigue_pendiente()) return;
    // A dollar advance is owed by the employee in guaraníes at the latest rate.
    const bool dolares = Text9->Text() == ledger::kUsd;
    Cambio::Tasa tasa;
    if (dolares) {
        // The rate is read before the confirmation and reused inside the transaction, so the debt
        // is worked out with one rate throughout. Without a rate a dollar advance cannot be
        // entered.
        tasa = Cambio::ultimo();
        if (!tasa) {
            MsgBox(kSinCotizacion);
            return;
        }
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea ADICIONAR ESTE ANTECIPO?"), vbYesNo, kTitulo) != vbYes) return;
    if (Text14->Text().isEmpty() || monto.vacio) {
        MsgBox(kCompleteCampos);
        return;
    }
    const Importe pedido = tomar(*monto.valor);
    if (!pedido.todo && restante() < pedido.tecleado) {
        MsgBox(kExcede);
        return;
    }

    const session::Session& s = session::Session::current();
    const qint64 numero = viaticoEnPantalla();
    const QString codFuncionario = Text14->Text();
    const QString funcionario = Text20->Text();
    const QString obs = Text27->Text();
    Hora_Servidor();
    const QDateTime ahora = FECHA_SERVIDOR;
    // The advance of this amount out of this allowance to this employee.
    const db::Document doc{
        db::documentKey(QStringLiteral("ANTECIPO VIATICO"),
                        {numero, codFuncionario, pedido.monto().toSql(), pedido.todo, obs}),
        QStringLiteral("ANTECIPO DE %1 %2 DEL VIATICO Nº %3 A %4")
            .arg(Format(pedido.tecleado, viaticos::amountFormat(Text9->Text())), Text9->Text(), QString::number(numero),
                 funcionario),
        &antecipo_};
    registrarMovimiento(doc, pedido, Frame11, [&](const viaticos::Allowance& v, const viaticos::TravelBox& viaje,
                                              const Decimal& tomado) {
        // The rate was fetched or skipped according to the currency on the screen; should the
        // locked allowance disagree, the advance stops here before a row is written.
        if ((v.moneda == ledger::kUsd) != dolares) throw DbError(QStringLiteral("LA MONEDA DEL VIATICO NO CORRESPONDE"));
        // Example: 10,25 U$D at 7.315 gives 74.978,75, owed as 74.979 G$, while the travel box
        // still pays out 10,25. A G$ advance is owed exactly as taken.
        const Decimal debito = dolares ? (tomado * *tasa).round(0) : tomado;
        // A single row does both jobs: Cuenta_Salida takes the money out of the travel box in the
        // allowance's currency, and RH_Debito charges the employee in guaraníes. Its cash and
        // staff numbers are drawn inside the transaction that inserts it.
        ledger::Row a(ledger::serie::RH_A);
        a.set("Fecha", ahora.date()).set("Venc", ahora.date()).set("Cod_Cliente", "0").set("Cliente", funcionario)
            .set("Cod_Produto", "0").set("Produto", "ANTECIPO").set("Confirmado_Pendiente", "1").set("Valor", tomado)
            .set("Usuario", s.login).set("Sucursal", s.branch).set("Cod_Cuenta", viaje.code)
            .set("Cuenta", viaje.name).set("Cuenta_Salida", tomado)
            .set("Lanz_Caja", ledger::next(BD_S(), ledger::Number::LanzCaja)).set("Fecha_Cobro", ahora.date())
            .set("Hora", ahora.time()).set("Moneda", v.moneda).set("Cod_Funcionario", codFuncionario)
            .set("Funcionario", funcionario).set("Cod_Asiento_rh", "9").set("Asiento_rh", "ANTECIPO")
            .set("Cod_Central_Costo", "7").set("Central_Costo", "GASTOS CON FUNCIONARIOS").set("Cod_Tipo_Gasto", "97")
            .set("Tipo_Gasto", "ANTECIPOS").set("RH_Debito", debito).set("RH_Credito", Decimal())
            .set("Debito_Credito_rh", "1").set("Lanz_rh", ledger::next(BD_S(), ledger::Number::LanzRh)).set("Obs", obs)
            .set("Cod_Viatico", QString::number(numero));
        if (dolares) a.set("Cambio", *tasa);
        a.insert(BD_S());
    });
}
