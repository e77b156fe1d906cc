// The cash-box screen's operations on movements: the detail of a movement, transfers and
// exchanges, the confirmation of a transfer, and the deletion of a cash document.
#include "cash/Ing_Egre_Caja.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "session/Permisos.h"

#include <algorithm>
#include <QSqlQuery>
#include <stdexcept>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

const QString kTitulo = QStringLiteral(" MARVO ");
const QString kCompleteCajas = QStringLiteral("POR FAVOR COMPLETE CORRECTAMENTE LOS CAJAS");
const QString kValorInvalido = QStringLiteral("VALOR INVALIDO");
const QString kValorIncorrecto = QStringLiteral("VALOR INCORRECTO");
const QString kSaldoInsuficiente = QStringLiteral("SALDO INSUFICIENTE");
const QString kSinCotizacion = QStringLiteral("NO HAY COTIZACION REGISTRADA");
const QString kSinPermiso = QStringLiteral("NO TIENES PERMISO");
const QString kCajaNoExiste = QStringLiteral("LA CAJA YA NO EXISTE, ELIJALA DE NUEVO");
const QString kCajaCambiada = QStringLiteral("LA CAJA HA CAMBIADO, ELIJALA DE NUEVO");

// A refusal decided inside a write: the transaction rolls back and the text is shown.
struct Rechazo : std::runtime_error {
    explicit Rechazo(QString t) : std::runtime_error("refused"), texto(std::move(t)) {}
    QString texto;
};

// Runs the write of a document in one transaction on BD_S; a refusal is shown and gives
// false.
bool escribir(const db::Document& doc, const std::function<void()>& work)
{
    try {
        db::transact(BD_S(), doc, work);
    } catch (const Rechazo& r) {
        MsgBox(r.texto, vbOKOnly);
        return false;
    }
    return true;
}

// amount ÷ rate in cents, rounded half away from zero, without an intermediate rounding.
Decimal dividirEnCentavos(const Decimal& amount, const Decimal& rate)
{
    const __int128 num = __int128(amount.raw()) * 100;
    const __int128 den = rate.raw();
    __int128 q = num / den;
    const __int128 r = num % den;
    if (2 * (r < 0 ? -r : r) >= den) q += (num < 0 ? -1 : 1);
    return Decimal::fromRaw(qint64(q * (Decimal::One / 100)));
}

}  // namespace

// ------------------------------------------------------------------ amount fields

void Ing_Egre_Caja::Text9_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        if (const auto v = ParseAmount(Text9->Text()))
            Text9->setText(Format(AsCurrency(*v, Label18->Caption()), formato(Label18->Caption())));
        const auto v = ParseAmount(Text9->Text());
        if (v && v->sign() > 0) focusIfPossible(Command6);
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

void Ing_Egre_Caja::Text6_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn && convertirCambio()) {
        Command5->setEnabled(true);
        focusIfPossible(Command5);
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

bool Ing_Egre_Caja::convertirCambio()
{
    const bool usd = Label18->Caption() == ledger::kUsd;
    // The amount as its currency keeps it: whole guaraníes, dollars with cents; the field
    // then shows it so, and that is what leaves the box.
    const std::optional<Decimal> monto = ParseBoundedAmount(Text6->Text());
    if (!monto || AsCurrency(*monto, Label18->Caption()).sign() <= 0) {
        MsgBox(kValorIncorrecto, vbOKOnly);
        return false;
    }
    // The rate is the whole number the screen shows.
    const std::optional<Decimal> rate = ParseAmount(Label19->Caption());
    if (!rate || rate->sign() <= 0) {
        MsgBox(kSinCotizacion, vbOKOnly);
        return false;
    }
    if (usd) {
        const Decimal dolares = AsCurrency(*monto, ledger::kUsd);
        const auto guaranies = BoundedProduct(*rate, dolares);
        if (!guaranies) {
            MsgBox(kValorIncorrecto, vbOKOnly);
            return false;
        }
        Text6->setText(Format(dolares, kFmtUsd));
        Label20->setCaption(Format(guaranies->round(0), kFmtGs));
    } else {
        const Decimal guaranies = AsCurrency(*monto, ledger::kGs);
        Text6->setText(Format(guaranies, kFmtGs));
        Label20->setCaption(Format(dividirEnCentavos(guaranies, *rate), kFmtUsd));
    }
    return true;
}

// ------------------------------------------------------------------ transfer and exchange

void Ing_Egre_Caja::Command6_Click()
{
    if (!Combo2->inList() || !Combo3->inList() || Text2->Text().isEmpty() ||
        Text3->Text().isEmpty() || Text9->Text().isEmpty()) {
        MsgBox(kCompleteCajas, vbOKOnly);
        return;
    }
    // The amount as its currency's field shows it (whole guaraníes, dollars with cents): the
    // field shows it so before the question, and that is what moves.
    const QString moneda = Label18->Caption();
    const std::optional<Decimal> tecleado = ParseBoundedAmount(Text9->Text());
    const Decimal monto = tecleado ? AsCurrency(*tecleado, moneda) : Decimal();
    if (!tecleado || monto.sign() <= 0) {
        MsgBox(kValorInvalido, vbOKOnly);
        return;
    }
    Text9->setText(Format(monto, formato(moneda)));
    if (MsgBox(QStringLiteral("Esta seguro que desea TRANSFERIR"), vbYesNo, kTitulo) != vbYes) return;
    if (Label22->Caption().isEmpty()) {
        MsgBox(kValorInvalido, vbOKOnly);
        return;
    }
    guardarPar(false);
}

void Ing_Egre_Caja::Command5_Click()
{
    if (!convertirCambio()) return;
    if (!Combo4->inList() || !Combo5->inList() || Text4->Text().isEmpty() ||
        Text5->Text().isEmpty() || Text6->Text().isEmpty()) {
        MsgBox(kCompleteCajas, vbOKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea REALIZAR EL CAMBIO"), vbYesNo, kTitulo) != vbYes) return;
    if (Label20->Caption().isEmpty()) {
        MsgBox(kValorInvalido, vbOKOnly);
        return;
    }
    guardarPar(true);
}

void Ing_Egre_Caja::guardarPar(bool cambio)
{
    const QString origen = cambio ? Text5->Text() : Text2->Text();
    const QString destino = cambio ? Text4->Text() : Text3->Text();
    const QString monedaOrigen = Label18->Caption();
    const bool usd = monedaOrigen == ledger::kUsd;
    // The field shows the amount as its currency keeps it already (OK wrote it so).
    const Decimal monto =
        AsCurrency((cambio ? ParseAmount(Text6->Text()) : ParseAmount(Text9->Text())).value_or(Decimal()), monedaOrigen);
    const Decimal convertido = cambio ? ParseAmount(Label20->Caption()).value_or(Decimal()) : monto;
    const QString monedaDestino = cambio ? (usd ? ledger::kGs : ledger::kUsd) : monedaOrigen;

    // The movement takes the server's time now.
    Comandos_Consultas::Hora_Servidor();
    const QDateTime ahora = Comandos_Consultas::FECHA_SERVIDOR;
    const session::Session& sesion = session::Session::current();
    const QString usuarioLogin = sesion.login;
    const QString sucursal = sesion.branch;
    const cash::BoxUser u = usuario();

    // The document is the one the frame was opened for, holding its boxes and amounts and
    // the user who moves them. The same frame pressed again is the same transfer on any day
    // (the rows take the day of the press that stores them, never a part of what the
    // transfer is); another amount, pair of boxes or user is another, and so is the same one
    // typed in a frame opened again (told first when it looks like one left pending).
    const QString nombreOrigen = (cambio ? Combo5 : Combo2)->Text();
    const QString nombreDestino = (cambio ? Combo4 : Combo3)->Text();
    const db::Document doc{
        db::documentKey(cambio ? QStringLiteral("CAMBIO") : QStringLiteral("TRANSFERENCIA"),
                        {usuarioLogin, origen, destino, monto.toSql(2), monedaOrigen, convertido.toSql(2)}),
        QStringLiteral("%1 DE %2 %3 DE %4 A %5")
            .arg(cambio ? QStringLiteral("CAMBIO") : QStringLiteral("TRANSFERENCIA"),
                 Format(monto, formato(monedaOrigen)), monedaOrigen, nombreOrigen, nombreDestino),
        cambio ? &cambio_ : &transferencia_};

    const bool ok = escribir(doc, [&] {
        QSqlDatabase c = BD_S();
        const auto o = cash::boxByCode(c, origen);
        const auto d = cash::boxByCode(c, destino);
        // A box taken out of the register, or whose currency changed, since the frame was
        // filled is told as such, not as a field left empty.
        if (!o || !d) throw Rechazo(kCajaNoExiste);
        if (o->code == d->code) throw Rechazo(kCompleteCajas);
        if (o->moneda != monedaOrigen || (cambio ? d->moneda == o->moneda : d->moneda != o->moneda))
            throw Rechazo(kCajaCambiada);
        if (!cash::mayUseBox(c, u, o->code) ||
            !(cambio ? cash::mayUseBox(c, u, d->code) : cash::mayTransferTo(c, u, d->code)))
            throw Rechazo(kSinPermiso);
        // The balance of the box now, whatever the screen shows; an equal balance passes.
        if (ledger::lockedBoxBalance(c, o->code) < monto) throw Rechazo(kSaldoInsuficiente);

        const qint64 lanzCaja = ledger::next(c, ledger::Number::LanzCaja);
        const QString cliente = cambio ? QStringLiteral("CAMBIO DE MONEDAS") : QStringLiteral("TRANSFERENCIA ENTRE CAJAS");
        const auto fila = [&](const cash::Box& caja, const QString& produto, const Decimal& valor, bool entrada,
                              const QString& moneda) {
            ledger::Row r(ledger::serie::TR_C);
            r.set("Fecha", ahora.date())
                .set("Venc", ahora.date())
                .set("Cod_Cliente", "0")
                .set("Cliente", cliente)
                .set("Cod_Produto", "0")
                .setComposed("Produto", produto)
                .set("Confirmado_Pendiente", cambio ? "1" : "0")
                .set("Usuario", usuarioLogin)
                .set("Sucursal", sucursal)
                .set("Cod_Cuenta", caja.code)
                .set("Cuenta", caja.name)
                .setComposed("Obs", produto)
                .set("Valor_Pago", valor)
                .set(entrada ? "Cuenta_Entrada" : "Cuenta_Salida", valor)
                .set("Fecha_Cobro", ahora.date())
                .set("Hora", ahora.time())
                .set("Moneda", moneda)
                .set("Lanz_Caja", lanzCaja);
            r.insert(c);
        };
        fila(*o, QStringLiteral("ENVIADO A ") + d->name, monto, false, monedaOrigen);
        fila(*d, QStringLiteral("RECIBIDO DE ") + o->name, convertido, true, monedaDestino);
    });
    if (!ok) return;
    Cargar_Dia_Caja();
    Mostrar_Panel_Caja();
    (cambio ? Frame4 : Frame3)->setVisible(false);
}

// ------------------------------------------------------------------ transfer pairs

namespace {

// The rows of one transfer (or exchange) between boxes: the row clicked in a box's list and
// the row on the other box. The program gives each cash document its own number, but an
// old database may hold two transfers of one number; the other side is then the row whose
// texts name the clicked row's box and are named by it ("ENVIADO A <box>" / "RECIBIDO DE
// <box>"), of the same day, and, when that still leaves more than one, of the same amount
// and currency.
struct Transferencia {
    struct Fila {
        qint64 clave = 0;
        QString codCuenta;
        QString cuenta;
        QString produto;
        Decimal entrada;
        Decimal salida;
        Decimal valor;
        QString moneda;
        QDate fecha;
        bool confirmada = false;
    };
    std::vector<Fila> filas;  // every "TR_C" row of the number
    std::vector<Fila> par;    // the rows of the transfer clicked
    bool repetida = false;    // the number holds more than one transfer and the clicked one cannot be told
    bool borrada = false;     // the row clicked is no longer there
};

Transferencia leerTransferencia(QSqlDatabase c, qint64 doc, qint64 clave, bool lock)
{
    Transferencia t;
    if (doc == 0) return t;
    QSqlQuery q = db::exec(c,
                           QStringLiteral("SELECT Cod_Movimientos, Cod_Cuenta, Cuenta, Produto, Cuenta_Entrada, Cuenta_Salida, "
                                          "Valor_Pago, Moneda, Fecha_Cobro, Confirmado_Pendiente FROM Movimientos "
                                          "WHERE Serie = 'TR_C' AND Lanz_Caja = ? AND Lanz_Caja <> 0 ORDER BY Cod_Movimientos") +
                               (lock ? QStringLiteral(" FOR UPDATE") : QString()),
                           {doc});
    while (q.next()) {
        Transferencia::Fila f;
        f.clave = q.value(0).toLongLong();
        f.codCuenta = q.value(1).toString();
        f.cuenta = q.value(2).toString();
        f.produto = q.value(3).toString();
        f.entrada = Decimal::fromVariant(q.value(4));
        f.salida = Decimal::fromVariant(q.value(5));
        f.valor = Decimal::fromVariant(q.value(6));
        f.moneda = q.value(7).toString();
        f.fecha = q.value(8).toDate();
        f.confirmada = q.value(9).toString() != QLatin1String("0");
        t.filas.push_back(std::move(f));
    }
    const auto clic = std::find_if(t.filas.begin(), t.filas.end(), [&](const auto& f) { return f.clave == clave; });
    // The row clicked is gone (deleted at another station): no other row stands for it.
    if (clave != 0 && clic == t.filas.end()) {
        t.borrada = true;
        return t;
    }
    // One pair (or what is left of it): the number names it.
    if (t.filas.size() <= 2) {
        t.par = t.filas;
        return t;
    }
    if (clic == t.filas.end()) {
        t.repetida = true;
        return t;
    }
    const bool recibe = clic->entrada.sign() != 0;
    std::vector<Transferencia::Fila> otros;
    for (const auto& f : t.filas) {
        if (f.clave == clic->clave || f.codCuenta == clic->codCuenta) continue;
        if ((recibe ? f.salida : f.entrada).sign() == 0 || f.fecha != clic->fecha) continue;
        const auto& envia = recibe ? f : *clic;
        const auto& recibido = recibe ? *clic : f;
        if (envia.produto != ledger::cutToColumn("Produto", QStringLiteral("ENVIADO A ") + recibido.cuenta) ||
            recibido.produto != ledger::cutToColumn("Produto", QStringLiteral("RECIBIDO DE ") + envia.cuenta))
            continue;
        otros.push_back(f);
    }
    if (otros.size() > 1) {
        std::vector<Transferencia::Fila> iguales;
        for (const auto& f : otros)
            if (f.moneda == clic->moneda && f.valor == clic->valor) iguales.push_back(f);
        otros = std::move(iguales);
    }
    if (otros.size() != 1) {
        t.repetida = true;
        return t;
    }
    t.par = {*clic, otros.front()};
    return t;
}

}  // namespace

// ------------------------------------------------------------------ movement detail

void Ing_Egre_Caja::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    const int r = g->MouseRow();
    const int c = g->MouseCol();
    if (r < 1 || r >= g->Rows()) return;
    g->setRow(r);
    if (g->TextMatrix(r, c).isEmpty()) return;
    mostrarDetalle(r);
}

void Ing_Egre_Caja::mostrarDetalle(int row)
{
    const FlexGrid* g = MSHFlexGrid1;
    const QString doc = g->TextMatrix(row, 0);
    const QString cod = g->TextMatrix(row, 4);
    const QString clave = g->TextMatrix(row, 10);
    const QString serie = g->TextMatrix(row, 11);
    const QString box = Text1->Text();
    Label25->setCaption(doc);
    serieDetalle_ = serie;
    claveDetalle_ = clave.toLongLong();

    // The detail never keeps the rows of a movement shown before.
    FlexGrid* d = MSHFlexGrid2;
    d->setRows(2);
    d->setCols(6);
    d->Clear();

    const QString cols = QStringLiteral("SELECT Lanz AS LANZ, Factura_Legal AS FACTURA, Obs AS OBSERVACION, %1, "
                                        "Moneda AS MONEDA, Serie%2 FROM Movimientos WHERE %3 ORDER BY Cod_Movimientos");
    QString sql;
    QVariantList binds;
    QList<int> montos = {3};
    const auto es = [&](std::initializer_list<const char*> series) {
        for (const char* s : series)
            if (serie == QLatin1String(s)) return true;
        return false;
    };
    if (serie == ledger::serie::TR_C) {
        // The two rows of the transfer clicked, also where an old database gave its number
        // to another transfer too.
        const Transferencia t = leerTransferencia(MYCONEX(), doc.toLongLong(), claveDetalle_, false);
        if (t.filas.size() > 2 && t.par.size() == 2) {
            sql = cols.arg(QStringLiteral("Valor_Pago AS VALOR"),
                           QStringLiteral(", Funcionario, hora_registro AS hora_Registro, Confirmado_Pendiente"),
                           QStringLiteral("Serie = 'TR_C' AND Cod_Movimientos IN (?, ?)"));
            binds = {t.par[0].clave, t.par[1].clave};
        } else {
            sql = cols.arg(QStringLiteral("Valor_Pago AS VALOR"),
                           QStringLiteral(", Funcionario, hora_registro AS hora_Registro, Confirmado_Pendiente"),
                           QStringLiteral("Serie = 'TR_C' AND Lanz_Caja = ?"));
            binds = {doc};
        }
    } else if (es({"L_CC"})) {
        sql = cols.arg(QStringLiteral("Valor_Pago AS VALOR"), QString(),
                       QStringLiteral("Cod_Cliente = ? AND Lanz_Caja = ? AND Cod_Movimientos <> ?"));
        binds = {cod, doc, clave};
    } else if (es({"PA"})) {
        sql = cols.arg(QStringLiteral("Pago_Adelantado_Credito AS VALOR"), QString(),
                       QStringLiteral("Cod_Cliente = ? AND Lanz_Caja = ?"));
        binds = {cod, doc};
    } else if (es({"L_PC"})) {
        sql = cols.arg(QStringLiteral("Cuenta_Salida AS VALOR"), QString(),
                       QStringLiteral("Serie = 'L_PC' AND Cod_Cuenta = ? AND Lanz_Caja = ?"));
        binds = {box, doc};
    } else if (es({"C_G", "P_DM", "C_C_C", "C_V_C"})) {
        sql = cols.arg(QStringLiteral("Valor_Pago AS VALOR"), QString(), QStringLiteral("Cod_Cuenta = ? AND Lanz_Caja = ?"));
        binds = {box, doc};
    } else if (es({"RH_A", "RH_L", "RH_LC"})) {
        sql = cols.arg(QStringLiteral("Cuenta_Salida AS VALOR"), QString(),
                       QStringLiteral("Cod_Cuenta = ? AND Lanz_Caja = ?"));
        binds = {box, doc};
    } else if (ParseAmount(doc).value_or(Decimal()).sign() != 0) {
        // Bank transfers, and any other series: every row of the cash document.
        sql = cols.arg(QStringLiteral("Cuenta_Entrada AS ENTRADA"), QStringLiteral(", Cuenta_Salida AS SALIDA"),
                       QStringLiteral("Lanz_Caja = ? AND Lanz_Caja <> 0"));
        binds = {doc};
        montos = {3, 6};
    }
    if (!sql.isEmpty()) {
        QSqlQuery q = db::exec(MYCONEX(), sql, binds);
        if (q.next()) {
            d->bind(q);
            for (int r = 1; r < d->Rows(); ++r) {
                const QString fmt = formato(d->TextMatrix(r, 4));
                for (int c : montos)
                    if (const auto v = Decimal::fromSql(d->TextMatrix(r, c))) d->setTextMatrix(r, c, Format(*v, fmt));
            }
        }
    }

    if (serie == ledger::serie::TR_C)
        detalleTransferencia();
    else
        Frame7->setVisible(false);

    const int anchos[] = {1100, 1500, 6000, 1400, 0, 0};
    for (int c = 0; c < 6 && c < d->Cols(); ++c) d->setColWidth(c, anchos[c]);
    if (serie == ledger::serie::TR_C)
        for (int c = 6; c < d->Cols(); ++c) d->setColWidth(c, 0);
    else if (d->Cols() > 6)
        d->setColWidth(6, 1400);
    Frame5->Move(1920, 1560, Frame5->Width(), Frame5->Height());
    Frame5->setVisible(true);
    Frame5->raise();
}

void Ing_Egre_Caja::detalleTransferencia()
{
    const QString doc = Label25->Caption();
    // The state of the row clicked (the number alone may name another transfer's rows too).
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Confirmado_Pendiente, Cuenta_Entrada FROM Movimientos "
                                          "WHERE Serie = 'TR_C' AND Lanz_Caja = ? AND Cod_Cuenta = ? "
                                          "AND (? = 0 OR Cod_Movimientos = ?) ORDER BY Cod_Movimientos LIMIT 1"),
                           {doc, Text1->Text(), claveDetalle_, claveDetalle_});
    Command30->setVisible(false);
    if (q.next() && q.value(0).toString() == QLatin1String("0")) {
        // Pending: nobody has confirmed it yet, so there is no confirmation time either.
        Label28->setCaption(QString());
        Label30->setCaption(QStringLiteral("PENDIENTE"));
        if (Decimal::fromVariant(q.value(1)).sign() != 0) Command30->setVisible(true);
    } else {
        QSqlQuery p = db::exec(MYCONEX(),
                               QStringLiteral("SELECT hora_registro, Funcionario FROM Movimientos "
                                              "WHERE Serie = 'TR_C' AND Lanz_Caja = ? AND (? = 0 OR Cod_Movimientos = ?) "
                                              "ORDER BY Cod_Movimientos LIMIT 1"),
                               {doc, claveDetalle_, claveDetalle_});
        const bool hay = p.next();
        Label28->setCaption(hay ? Format(db::wallClock(p.value(0)), QStringLiteral("dd-mm-yyyy hh:mm")) : QString());
        Label30->setCaption(hay ? p.value(1).toString() : QString());
    }
    Frame7->setVisible(true);
}

// ------------------------------------------------------------------ confirmation

void Ing_Egre_Caja::Command30_Click()
{
    const qint64 doc = Label25->Caption().trimmed().toLongLong();
    const qint64 clave = claveDetalle_;
    // A number that two transfers of an old database share, where the clicked one cannot be
    // told from the other, is refused before the question.
    if (leerTransferencia(MYCONEX(), doc, clave, false).repetida) {
        MsgBox(ledger::repeatedNumberMessage(doc, QStringLiteral("CONFIRMAR")), vbOKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea CONFIRMAR ESTA OPERACION "), vbYesNo, kTitulo) != vbYes) return;
    const QString box = Text1->Text();
    const QString usuarioLogin = session::Session::current().login;
    // What the pair was found to be when the confirmation was written, or refused.
    enum class Fin { Hecho, Confirmada, Borrada, NoRecibe, Repetida };
    // The confirmation of this transfer (its number and the row clicked) on this box.
    const db::Document confirmacion{db::documentKey(QStringLiteral("CONFIRMAR TRANSFERENCIA"), {doc, clave, box}),
                                    QStringLiteral("CONFIRMACION DE LA TRANSFERENCIA %1").arg(doc)};
    const db::Kept kept = db::transact(BD_S(), confirmacion, [&] {
        QSqlDatabase c = BD_S();
        const Fin fin = [&] {
            // The pair as it is now: only a pending pair whose incoming row is on this box; its
            // own two rows, not another transfer's of the same number. The cash documents'
            // counter is held first: the writer of the next cash number, which holds it, reads
            // the newest one under lock and then inserts beside it, so it must not meet this
            // read's locks.
            ledger::holdCashCounter(c);
            const Transferencia t = leerTransferencia(c, doc, clave, true);
            if (t.filas.empty() || t.borrada) return Fin::Borrada;
            if (t.repetida) return Fin::Repetida;
            bool entrante = false;
            bool confirmado = false;
            QVariantList claves;
            for (const auto& f : t.par) {
                if (f.confirmada) confirmado = true;
                if (f.codCuenta == box && f.entrada.sign() != 0) entrante = true;
                claves << f.clave;
            }
            if (confirmado) return Fin::Confirmada;
            if (!entrante) return Fin::NoRecibe;
            QVariantList binds{usuarioLogin};
            binds << claves;
            db::exec(c,
                     QStringLiteral("UPDATE Movimientos SET Confirmado_Pendiente = '1', Funcionario = ? "
                                    "WHERE Serie = 'TR_C' AND Cod_Movimientos IN (%1)")
                         .arg(db::placeholders(claves.size())),
                     binds);
            return Fin::Hecho;
        }();
        db::keep(c, QStringLiteral("fin"), int(fin));
    });
    const Fin fin = Fin(kept.value(QStringLiteral("fin")).toInt());
    if (fin == Fin::Repetida) {
        MsgBox(ledger::repeatedNumberMessage(doc, QStringLiteral("CONFIRMAR")), vbOKOnly);
        return;
    }
    if (fin == Fin::NoRecibe) {
        MsgBox(QStringLiteral("SOLO LA CAJA QUE RECIBE PUEDE CONFIRMAR ESTA OPERACION"), vbOKOnly);
        return;
    }
    // A pair confirmed or deleted at another station meanwhile: the user is told which, and
    // the view shows the box as it now is.
    if (fin == Fin::Borrada)
        MsgBox(QStringLiteral("ESTA OPERACION YA NO EXISTE, FUE ELIMINADA EN OTRA ESTACION"), vbOKOnly);
    else if (fin == Fin::Confirmada)
        MsgBox(QStringLiteral("ESTA OPERACION YA FUE CONFIRMADA"), vbOKOnly);
    recargarVista();
    Frame5->setVisible(false);
}

// ------------------------------------------------------------------ deletion

void Ing_Egre_Caja::Command14_Click()
{
    if (!Permisos::tiene(Permisos::Codigo::CAJA_ELIMINAR_LANZAMIENTO)) {
        MsgBox(kSinPermiso, vbOKOnly);
        return;
    }
    const qint64 doc = Label25->Caption().trimmed().toLongLong();
    // An allowance's money moves only through the allowance screen: its funding, its
    // advances and returns, and the payment of a travel expense once the allowance is closed
    // stay as they are.
    if (doc != 0 && ledger::cashOperationOfAllowance(MYCONEX(), doc, false)) {
        MsgBox(ledger::allowanceDocumentMessage(), vbOKOnly);
        return;
    }
    // An employee's advance (or any account entry) that a settlement has netted stays with
    // its item: without it the settlement lines would be left on an item that can then never
    // be settled or deleted.
    if (doc != 0 && ledger::cashOperationOpensPaidItem(MYCONEX(), doc, false)) {
        MsgBox(ledger::paidItemMessage(), vbOKOnly);
        return;
    }
    // The operation is the document's rows on this box (a transfer's other side with them):
    // another operation an existing database holds under the same number stays.
    const QString box = Text1->Text();
    if (doc != 0)
        if (const qint64 n = ledger::cashOperation(MYCONEX(), doc, box, false).repeatedNumber; n != 0) {
            MsgBox(ledger::repeatedNumberMessage(n, QStringLiteral("ELIMINAR")), vbOKOnly);
            return;
        }
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR "), vbYesNo, kTitulo) != vbYes) return;
    enum class Fin { Hecho, Viatico, Pagado, Borrado, Repetido };
    Fin fin = Fin::Hecho;
    qint64 repetido = 0;
    if (doc != 0) {
        // The deletion of this cash document on this box, whichever of its rows was clicked.
        const db::Document eliminacion{
            db::documentKey(QStringLiteral("ELIMINAR LANZAMIENTO CAJA"), {doc, box}),
            QStringLiteral("ELIMINACION DEL LANZAMIENTO DE CAJA %1").arg(doc)};
        const db::Kept kept = db::transact(BD_S(), eliminacion, [&] {
            QSqlDatabase c = BD_S();
            qint64 numero = 0;
            const Fin hallado = [&] {
                // Decided again on what is committed now: an allowance closed, or an item
                // settled, by another station while the question was on screen keeps the
                // document.
                if (ledger::cashOperationOfAllowance(c, doc, true)) return Fin::Viatico;
                // Every turn, and the cash documents' counter, before the first row is locked.
                ledger::takeCashOperationTurns(c, doc, box);
                if (ledger::cashOperationOpensPaidItem(c, doc, true)) return Fin::Pagado;
                // The rows of the operation as they are now, not as the detail showed them,
                // and the documents it sets back to pending, each under its turn (in
                // ascending order, as the payables and receivables take them), so that a
                // payment or collection of one of them on another node of a cluster
                // conflicts with this deletion.
                const ledger::CashOperation op = ledger::cashOperation(c, doc, box, true);
                if (op.repeatedNumber != 0) {
                    numero = op.repeatedNumber;
                    return Fin::Repetido;
                }
                // Deleted by another station meanwhile: nothing is left to delete or set back.
                if (op.rows.empty()) return Fin::Borrado;
                ledger::deleteCashOperation(c, op);
                return Fin::Hecho;
            }();
            db::keep(c, QStringLiteral("fin"), int(hallado));
            db::keep(c, QStringLiteral("repetido"), numero);
        });
        fin = Fin(kept.value(QStringLiteral("fin")).toInt());
        repetido = kept.value(QStringLiteral("repetido")).toLongLong();
    }
    if (fin == Fin::Repetido) {
        MsgBox(ledger::repeatedNumberMessage(repetido, QStringLiteral("ELIMINAR")), vbOKOnly);
        return;
    }
    if (fin == Fin::Viatico || fin == Fin::Pagado) {
        MsgBox(fin == Fin::Viatico ? ledger::allowanceDocumentMessage() : ledger::paidItemMessage(), vbOKOnly);
        return;
    }
    if (fin == Fin::Borrado) MsgBox(QStringLiteral("ESTE LANZAMIENTO YA NO EXISTE, FUE ELIMINADO EN OTRA ESTACION"), vbOKOnly);
    recargarVista();
    Frame5->setVisible(false);
}
