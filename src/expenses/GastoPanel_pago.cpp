// Paying a cash expense from a box or by cheque: the payment frame `Frame4`.
#include "expenses/GastoPanel.h"

#include "allowances/Viaticos.h"
#include "cash/CashRights.h"
#include "expenses/GastoSesion.h"
#include "runtime/Db.h"
#include "runtime/Form.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

// The travel boxes, by the currency of the allowance.
const QString kCajaViaticosGs = QStringLiteral("7");
const QString kCajaViaticosUsd = QStringLiteral("8");

struct Caja {
    QString codigo;
    QString nombre;
};

// The boxes and bank accounts the session's user may pay from, one item per rights row with
// the access mark, by name. (The cash rights service lists cash boxes only, by their order;
// a payment also offers the bank accounts, so it reads the same rights rows here.)
std::vector<Caja> cajasPermitidas()
{
    std::vector<Caja> cajas;
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT c.Cod_Cuenta, c.Descripcion FROM Cuentas c "
                                          "JOIN usuarios_permisos_cajas p ON p.Cod_Caja = c.Cod_Cuenta "
                                          "WHERE p.Cod_Usuario = ? AND p.Acceso = 'X' ORDER BY c.Descripcion, p.Cod_Permiso_Caja"),
                           {gasto::codUsuario()});
    while (q.next()) cajas.push_back({q.value(0).toString(), q.value(1).toString()});
    return cajas;
}

cash::BoxUser usuarioCaja()
{
    return {gasto::codUsuario(), gasto::todos()};
}

}  // namespace

void GastoPanel::prepararMontos()
{
    pagoGs_.reset();
    pagoUsd_.reset();
    const Decimal v = valor();
    if (Combo2->Text() == ledger::kUsd) {
        pagoUsd_ = v.round(2);
        // A value stored before amounts were bounded may not convert: the document still
        // opens, and only its payment is refused.
        if (rate_)
            if (const auto gs = BoundedProduct(*pagoUsd_, *rate_)) pagoGs_ = gs->round(0);
    } else if (Combo2->Text() == ledger::kGs) {
        pagoGs_ = v.round(0);
        // Without a rate of the day there is no dollar amount (and nothing divides by it).
        if (rate_)
            if (const auto usd = BoundedQuotient(*pagoGs_, *rate_)) pagoUsd_ = usd->round(2);
    }
    Label21->setCaption(pagoGs_ ? Format(*pagoGs_, QStringLiteral("#,##0")) : QString());
    Label18->setCaption(pagoUsd_ ? Format(*pagoUsd_, QStringLiteral("#,###.#0")) : QString());
}

void GastoPanel::llenarCajas()
{
    Combo1->Clear();
    Combo1->setText(QString());
    cajas_.clear();
    const QString viatico = Label30->Caption();
    auto add = [this](const QString& codigo, const QString& nombre) {
        Combo1->AddItem(nombre);
        cajas_.push_back(codigo);
    };
    if (travel() || (!viatico.isEmpty() && viatico != QLatin1String("0"))) {
        const QVariant moneda = db::scalar(MYCONEX(), QStringLiteral("SELECT MONEDA FROM control_viaticos WHERE Cod_Mov_Viatico = ?"),
                                           {viatico});
        if (!moneda.isValid()) return;
        const QString codigo = moneda.toString() == ledger::kGs ? kCajaViaticosGs : kCajaViaticosUsd;
        // On the general screen the travel box is a box like any other: the user needs its right.
        if (!travel() && !cash::mayUseBox(MYCONEX(), usuarioCaja(), codigo)) return;
        if (const auto caja = cash::boxByCode(MYCONEX(), codigo)) add(caja->code, caja->name);
    } else if (gasto::todos()) {
        QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Cod_Cuenta, Descripcion FROM Cuentas ORDER BY Descripcion"));
        while (q.next()) add(q.value(0).toString(), q.value(1).toString());
    } else {
        for (const Caja& c : cajasPermitidas()) add(c.codigo, c.nombre);
    }
    Combo1->setCurrentIndex(-1);
    Combo1->setText(QString());
}

void GastoPanel::Command2_Click()
{
    Frame4->setLeft(1800);
    Frame4->setTop(2280);
    mostrarVista(Vista::Pago);
    Frame4->raise();
    if (travel()) prepararMontos();
    Label11->setCaption(QString());
    llenarCajas();
    focusIfPossible(Combo1);
}

void GastoPanel::Combo1_Click()
{
    const int i = Combo1->currentIndex();
    if (i < 0 || i >= int(cajas_.size()) || Combo1->List(i) != Combo1->Text()) return;
    if (const auto caja = cash::boxByCode(MYCONEX(), cajas_[size_t(i)])) {
        Text13->setText(caja->code);
        Text14->setText(caja->moneda);
        if (caja->bank) {
            Combo100->Clear();
            Combo100->setText(QString());
            chequeras_.clear();
            for (const ledger::ChequeBook& b : ledger::chequeBooks(MYCONEX(), Text13->Text())) {
                Combo100->AddItem(b.numero);
                chequeras_.push_back(b.codChequera);
            }
            Combo100->setCurrentIndex(-1);
            Combo100->setText(QString());
            Label100->setVisible(false);
            MaskEdBox100->setVisible(false);
            Frame100->setVisible(true);
        } else {
            Combo100->setText(QString());
            MaskEdBox100->Clear();
            Label100->setVisible(false);
            MaskEdBox100->setVisible(false);
            Frame100->setVisible(false);
        }
    }
    // The balance is always the chosen box's own, an empty box reading 0.
    const Decimal saldo = ledger::boxBalance(MYCONEX(), Text13->Text());
    Label11->setCaption(Format(saldo, Text14->Text() == ledger::kGs ? QStringLiteral("#,##0") : QStringLiteral("#,###.#0")));
}

void GastoPanel::Combo100_Click()
{
    // The book of that number at the chosen bank account, in use.
    const auto codigo = ledger::chequeBookCode(MYCONEX(), Combo100->Text(), Text13->Text());
    if (!codigo) {
        MsgBox(QStringLiteral("LA CHEQUERA SELECCIONADA NO EXISTE"));
        return;
    }
    Text200->setText(QString::number(*codigo));
    Label100->setVisible(true);
    MaskEdBox100->setVisible(true);
    Combo101->Clear();
    Combo101->setText(QString());
    for (qint64 n : ledger::freeCheques(MYCONEX(), *codigo, Text13->Text())) Combo101->AddItem(QString::number(n));
    Combo101->setCurrentIndex(-1);
    Combo101->setText(QString());
}

void GastoPanel::Command7_Click()
{
    Frame4->setVisible(false);
    Frame3->setVisible(true);
    Frame8->setVisible(true);
}

void GastoPanel::Command6_Click()
{
    if (!Combo1->inList() || Text13->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR SELECCIONE CAJA"));
        return;
    }
    const bool cheque = Frame100->Visible();
    const QString monedaCaja = Text14->Text();
    const std::optional<Decimal> montoCaja = monedaCaja == ledger::kGs    ? pagoGs_
                                             : monedaCaja == ledger::kUsd ? pagoUsd_
                                                                          : std::optional<Decimal>(Decimal());
    const std::optional<Decimal> montoGasto = Combo2->Text() == ledger::kUsd ? pagoUsd_ : pagoGs_;
    if (cheque && (!Combo100->inList() || !Combo101->inList())) {
        MsgBox(QStringLiteral("SELECCIONE LOS CHEQUES"));
        return;
    }
    QDate fechaCheque;
    if (cheque) {
        const auto d = ParseDate(MaskEdBox100->Text());
        if (!d) {
            MsgBox(QStringLiteral("FECHA INCORRETA"));
            return;
        }
        fechaCheque = *d;
    }
    if (!InBound(valor())) {
        MsgBox(QStringLiteral("VALOR INVALIDO"));
        return;
    }
    // A payment in the other currency needs the day's rate.
    if (!montoCaja || !montoGasto) {
        MsgBox(QStringLiteral("NO HAY COTIZACION DEL DIA, NO SE PUEDE CONVERTIR EL VALOR"));
        return;
    }
    const QString caja = Text13->Text();
    // A payment of this station left pending may be this very press, stored already: the
    // box's balance is then checked by the write alone, which finds it out first.
    if (!cheque && !db::pending(Comandos_Consultas::BD_S()) && *montoCaja > ledger::boxBalance(MYCONEX(), caja)) {
        MsgBox(QStringLiteral("EL CAJA NO TIENE FONDO"));
        return;
    }
    const qint64 lanz = Text12->Text().toLongLong();
    // The document, the allowance and the box as they are now: what changed since the panel
    // was shown is refused before the question (and checked again inside the write).
    Hallado antes = viaticoPendiente(MYCONEX(), false);
    if (antes == Hecho) {
        const auto linea = ledger::expenseLine(MYCONEX(), lanz, linea_);
        const auto doc = gasto::leerDocumento(MYCONEX(), lanz, linea_, false);
        if (!linea || !doc)
            antes = Borrado;
        else if (linea->repeated)
            antes = Repetido;
        else if (linea->pending())
            antes = revisarPago(MYCONEX(), *doc);
    }
    if (antes != Hecho) {
        avisoPago(antes, lanz);
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea COBRAR"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes) return;

    Comandos_Consultas::Hora_Servidor();
    const QDateTime ahora = Comandos_Consultas::FECHA_SERVIDOR;
    const qint64 chequera = Text200->Text().toLongLong();
    const qint64 numeroCheque = Combo101->Text().toLongLong();

    // What the payment itself adds: the box, the amounts paid, the cheque, the day and the
    // user. The document's own columns are copied inside the write from the document read
    // under its lock.
    ledger::Row r(ledger::serie::C_G);
    r.set("Usuario", gasto::usuario()).set("Sucursal", gasto::sucursal()).set("Clase_Movimiento", "4");
    r.set("Cod_Cuenta", caja).set("Cuenta", Combo1->Text());
    r.set("Reg_Status", "1").set("Confirmado_Pendiente", cheque ? "0" : "1");
    r.set("Cuenta_Salida", *montoCaja).set("Valor_Pago", *montoGasto);
    r.set("Fecha_Cobro", ahora.date()).set("Hora", ahora.time());
    if (cheque) {
        r.set("Pago_Cheque", "1").set("Cod_Chequera", Text200->Text());
        r.set("N_chequera", Combo100->Text()).set("N_cheque", Combo101->Text());
    }
    r.set("Cambio", rate_.value_or(Decimal()));

    // Paid once, even from two stations: only a pending document is paid, and only as the
    // panel showed it, every column the payment books compared.
    // The payment of this document from this box of these amounts (and this cheque).
    const db::Document pago = documento(
        QStringLiteral("PAGO GASTO"),
        QStringLiteral("PAGO DEL GASTO %1 (%2)").arg(lanz).arg(valorConMoneda()),
        {caja, montoCaja->toSql(4), montoGasto->toSql(4), cheque, chequera, numeroCheque, fechaCheque});
    const Hallado h = enDocumento(
        pago, lanz, [](const ledger::ExpenseLine& l) { return l.pending(); },
        [&](QSqlDatabase conn, const ledger::ExpenseLine& l) {
            const auto doc = gasto::leerDocumento(conn, lanz, l.codMovimientos, true);
            if (!doc) return Borrado;
            if (const Hallado r = revisarPago(conn, *doc); r != Hecho) return r;
            if (cheque ? ledger::chequeUsed(conn, chequera, caja, numeroCheque)
                       : *montoCaja > ledger::lockedBoxBalance(conn, caja))
                return Rehusado;
            ledger::setExpenseState(conn, l.doc(), QStringLiteral("0"), QStringLiteral("1"));
            ledger::Row row = r;
            gasto::copiarAlPago(row, lanz, *doc);
            if (cheque) row.set("Venc", fechaCheque);
            row.set("Lanz_Caja", ledger::next(conn, ledger::Number::LanzCaja));
            row.insert(conn);
            return Hecho;
        },
        // The allowance before the document, as every writer of the allowance takes it.
        [this](QSqlDatabase conn) { return viaticoPendiente(conn, true); }, false, nullptr,
        // The payment's row carries the document's number and goes into the box: both
        // counters are held before the document's rows are locked (ledger::lockedBoxBalance).
        {ledger::Number::Lanz, ledger::Number::LanzCaja});
    if (h == Hecho)
        despuesDePagar();
    else if (h == Rehusado)
        MsgBox(cheque ? QStringLiteral("ESTE CHEQUE YA FUE UTILIZADO, SELECCIONE OTRO") : QStringLiteral("EL CAJA NO TIENE FONDO"));
    else
        avisoPago(h, lanz);
}

GastoPanel::Hallado GastoPanel::revisarPago(QSqlDatabase conn, const gasto::Documento& doc)
{
    if (!comoSeMostro(doc)) return Modificado;
    // The travel screen offers the allowance's box whatever the user's rights.
    if (!travel() && !cash::mayUseBox(conn, usuarioCaja(), Text13->Text())) return SinPermiso;
    return Hecho;
}

GastoPanel::Hallado GastoPanel::viaticoPendiente(QSqlDatabase conn, bool bloquear)
{
    const QString viatico = Label30->Caption();
    if (viatico.isEmpty() || viatico == QLatin1String("0")) return Hecho;
    bool pendiente = false;
    if (bloquear) {
        const auto v = viaticos::lockAllowance(conn, viatico.toLongLong());
        pendiente = v && v->pending();
    } else {
        pendiente = db::scalar(conn, QStringLiteral("SELECT ESTADO FROM control_viaticos WHERE Cod_Mov_Viatico = ?"), {viatico})
                        .toString() == QLatin1String("0");
    }
    return pendiente ? Hecho : ViaticoCerrado;
}

void GastoPanel::avisoPago(Hallado h, qint64 lanz)
{
    switch (h) {
    case Modificado:
        MsgBox(QStringLiteral("EL GASTO FUE MODIFICADO EN OTRA ESTACION"));
        recargarDocumento(lanz);
        break;
    case ViaticoCerrado:
        MsgBox(QStringLiteral("ESTE VIATICO YA NO ESTA PENDIENTE"));
        break;
    case SinPermiso:
        MsgBox(QStringLiteral("NO TIENES PERMISO"));
        break;
    default:
        avisoDocumento(h, QStringLiteral("PAGAR"));
    }
}
