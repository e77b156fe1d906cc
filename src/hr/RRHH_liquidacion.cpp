// Salary settlement: the items marked in the employee account are paid in one operation
// from a guaraní cash box or by cheque from a bank account. Each item gets one "RH_L" line
// on the side opposite to its entry, and the money leaving the box one "RH_LC" row; all of
// them share one new cash document number.
#include "hr/RRHH.h"
#include "hr/RRHH_cuenta.h"

#include "cash/CashRights.h"
#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Cambio.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using namespace rrhh;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

const QString kMarca = QStringLiteral("X");
const QString kLiquidacion = QStringLiteral("LIQUIDACION DE SUELDO");

const QString kNegativo = QStringLiteral("NO PUEDES PAGAR SALDO NEGATIVO");
const QString kSinCheques = QStringLiteral("SELECCIONE LOS CHEQUES");
const QString kSinSeleccion = QStringLiteral("POR FAVOR SELECCIONE ALGUN VALOR");
const QString kSinFondo = QStringLiteral("EL CAJA NO TIENE FONDO");
const QString kSinCaja = QStringLiteral("POR FAVOR SELECCIONE EL CAJA");
const QString kSinPermiso = QStringLiteral("NO TIENES PERMISO");
const QString kFecha = QStringLiteral("FECHA INCORRETA");
const QString kChequeUsado = QStringLiteral("EL CHEQUE SELECCIONADO YA FUE UTILIZADO");
const QString kChequeraNoExiste = QStringLiteral("LA CHEQUERA SELECCIONADA NO EXISTE");
const QString kCuentaCambio =
    QStringLiteral("LA CUENTA DEL FUNCIONARIO FUE MODIFICADA. POR FAVOR CANCELE Y VUELVA A INTENTAR");

// One item marked for the settlement, as the grid holds it.
struct Marcado {
    qint64 lanz = 0;
    bool debito = false;
    Decimal valor;
    QString descripcion, observacion;
    QString codAsiento, asiento, codCentral, central, codTipoGasto, tipoGasto;
    QString codCliente, cliente, codProyecto, proyecto;
};

std::vector<Marcado> marcados(FlexGrid* g)
{
    std::vector<Marcado> m;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, C_Fecha).isEmpty() || g->TextMatrix(r, C_Sel) != kMarca) continue;
        auto c = [&](int col) { return g->TextMatrix(r, col); };
        Marcado x;
        x.lanz = c(C_Lanz).toLongLong();
        x.debito = esDebito(c(C_DebitoCredito));
        x.valor = monto(c(C_Valor));
        x.descripcion = c(C_Descripcion);
        x.observacion = c(C_Observacion);
        x.codAsiento = c(C_CodAsiento);
        x.asiento = c(C_Asiento);
        x.codCentral = c(C_CodCentral);
        x.central = c(C_Central);
        x.codTipoGasto = c(C_CodTipoGasto);
        x.tipoGasto = c(C_TipoGasto);
        x.codCliente = c(C_CodCliente);
        x.cliente = c(C_Cliente);
        x.codProyecto = c(C_CodProyecto);
        x.proyecto = c(C_Proyecto);
        m.push_back(std::move(x));
    }
    return m;
}

}  // namespace

void RRHH::crearLiquidacion()
{
    Frame10 = new Frame(this, "Frame10", 13560, 3120, 9255, 4335, QStringLiteral("FINALIZAR LIQUIDACION"));
    Frame10->setVisible(false);
    Label18 = new Label(Frame10, "Label18", 120, 360, 1200, 255, QStringLiteral("CAJA"));
    Combo2 = new ComboBox(Frame10, "Combo2", 1400, 330, 3600, 315);
    Label44 = new Label(Frame10, "Label44", 5200, 360, 900, 255, QStringLiteral("SALDO"));
    Label45 = new Label(Frame10, "Label45", 6200, 360, 2800, 255);
    Label21 = new Label(Frame10, "Label21", 120, 840, 2200, 255, QStringLiteral("SALDO A PAGAR G$"));
    Label28 = new Label(Frame10, "Label28", 2400, 840, 2000, 255);
    Label27 = new Label(Frame10, "Label27", 4600, 840, 1800, 255, QStringLiteral("CAMBIO DEL DIA"));
    Label29 = new Label(Frame10, "Label29", 6500, 840, 1500, 255);
    Label26 = new Label(Frame10, "Label26", 120, 1260, 2200, 255, QStringLiteral("SALDO A PAGAR U$S"));
    Label30 = new Label(Frame10, "Label30", 2400, 1260, 2000, 255);
    Text11 = campoOculto(Frame10, "Text11");
    Text16 = campoOculto(Frame10, "Text16");

    Frame100 = new Frame(Frame10, "Frame100", 120, 1680, 9015, 1695);
    Frame100->setVisible(false);
    Label54 = new Label(Frame100, "Label54", 120, 300, 1500, 255, QStringLiteral("CHEQUERA Nº:"));
    Combo100 = new ComboBox(Frame100, "Combo100", 1700, 270, 2000, 315);
    Label100 = new Label(Frame100, "Label100", 3900, 300, 800, 255, QStringLiteral("FECHA:"));
    MaskEdBox100 = new MaskEdBox(Frame100, "MaskEdBox100", 4800, 270, 1400, 315, QStringLiteral("##/##/20##"));
    Label100->setVisible(false);
    MaskEdBox100->setVisible(false);
    Label55 = new Label(Frame100, "Label55", 120, 900, 1500, 255, QStringLiteral("CHEQUE Nº:"));
    Combo101 = new ComboBox(Frame100, "Combo101", 1700, 870, 2000, 315);
    Text200 = campoOculto(Frame100, "Text200");

    Command8 = new CommandButton(Frame10, "Command8", 5400, 3600, 1700, 555, QStringLiteral("OK"));
    Command11 = new CommandButton(Frame10, "Command11", 7250, 3600, 1700, 555, QStringLiteral("CANCELAR"));

    Command4->Click = [this] { Command4_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Combo2->Click = [this] { Combo2_Click(); };
    Combo100->Click = [this] { Combo100_Click(); };
    Combo2->KeyDown = [](int& code, int) { blockDelete(code); };
    Combo2->KeyPress = [this](int& k) {
        enterMovesOn(k, Frame100->Visible() ? static_cast<QWidget*>(Combo100) : Command8);
        k = keys_.NAO_DIJITAR(k);
    };
    Combo100->KeyPress = [this](int& k) {
        enterMovesOn(k, MaskEdBox100->Visible() ? static_cast<QWidget*>(MaskEdBox100) : Combo101);
        k = keys_.NAO_DIJITAR(k);
    };
    MaskEdBox100->KeyPress = [this](int& k) {
        enterMovesOn(k, Combo101);
        k = keys_.SOLONUMERO(k);
    };
    Combo101->KeyPress = [this](int& k) {
        enterMovesOn(k, Command8);
        k = keys_.NAO_DIJITAR(k);
    };
}

void RRHH::Command4_Click()
{
    MSHFlexGrid2->setEnabled(true);
    botonesAsiento();
    Command4->setVisible(false);
    Command13->setVisible(true);
    Command14->setVisible(true);
    Command9->setVisible(true);
}

void RRHH::Command13_Click()
{
    Command4->setVisible(true);
    Command13->setVisible(false);
    Command14->setVisible(false);
    Command16->setEnabled(false);
    Command9->setVisible(false);
    Text30->setVisible(false);
    MSHFlexGrid2->setEnabled(false);
    botonesAsiento();
    Timer3->setInterval(1);
}

void RRHH::Command14_Click()
{
    liquidacion_.begin();
    // No box is chosen yet: the cheque panel goes with the box.
    Combo2->setListIndex(-1);
    Label45->setCaption(QString());
    Text11->clear();
    Text16->clear();
    Frame100->setVisible(false);

    const Cambio::Tasa tasa = Cambio::ultimo();
    if (tasa) Label29->setCaption(Cambio::texto(tasa));
    const Decimal total = seleccion();
    Label28->setCaption(Format(total, QStringLiteral("#,##0")));
    // The dollar figure is divided by the rate as shown; without a rate it stays empty.
    if (tasa && tasa->round(0) > Decimal(0))
        Label30->setCaption(Format(total / tasa->round(0), QStringLiteral("#,##0.#0")));
    else
        Label30->setCaption(QString());

    Frame10->move(px(2160), px(3240));
    Frame10->setVisible(true);
    Frame4->setVisible(false);
    focusIfPossible(Combo2);
}

void RRHH::Command11_Click()
{
    Frame10->setVisible(false);
    Frame4->setVisible(true);
    Command10->setEnabled(true);
}

void RRHH::Combo2_Click()
{
    const auto box = cajaElegida(MYCONEX(), Combo2);
    if (box) {
        Text11->setText(box->code);
        Text16->setText(box->moneda);
        if (box->bank) {
            Combo100->Clear();
            for (const ledger::ChequeBook& b : ledger::chequeBooks(MYCONEX(), box->code)) Combo100->AddItem(b.numero);
            Combo100->setListIndex(-1);
            Combo101->Clear();
            Text200->clear();
            Label100->setVisible(false);
            MaskEdBox100->setVisible(false);
            Frame100->setVisible(true);
        } else {
            Combo100->setListIndex(-1);
            Combo101->setListIndex(-1);
            MaskEdBox100->Clear();
            Label100->setVisible(false);
            MaskEdBox100->setVisible(false);
            Frame100->setVisible(false);
        }
    }
    if (Text11->text().isEmpty()) return;
    // A box without movements has a balance of 0.
    Label45->setCaption(Format(ledger::boxBalance(MYCONEX(), Text11->text()), QStringLiteral("#,##0")));
}

void RRHH::Combo100_Click()
{
    const auto code = ledger::chequeBookCode(MYCONEX(), Combo100->Text(), Text11->text());
    if (!code) {
        MsgBox(kChequeraNoExiste, vbOKOnly);
        return;
    }
    Text200->setText(QString::number(*code));
    Label100->setVisible(true);
    MaskEdBox100->setVisible(true);
    Combo101->Clear();
    for (qint64 n : ledger::freeCheques(MYCONEX(), *code, Text11->text())) Combo101->AddItem(QString::number(n));
    Combo101->setListIndex(-1);
}

void RRHH::Command8_Click()
{
    FlexGrid* g = MSHFlexGrid2;
    const Decimal aPagar = seleccion();
    const std::vector<Marcado> items = marcados(g);
    const bool cheque = Frame100->Visible();

    if (aPagar < Decimal(0)) {
        MsgBox(kNegativo, vbOKOnly);
        return;
    }
    qint64 nCheque = 0;
    QDate fechaCheque;
    if (cheque) {
        bool ok = false;
        nCheque = Combo101->Text().toLongLong(&ok);
        if (!Combo100->inList() || !Combo101->inList() || Text200->text().isEmpty() || !ok) {
            MsgBox(kSinCheques, vbOKOnly);
            return;
        }
        const auto f = ParseDate(MaskEdBox100->Text());
        if (!f) {
            MsgBox(kFecha, vbOKOnly);
            return;
        }
        fechaCheque = *f;
    }
    if (items.empty()) {
        MsgBox(kSinSeleccion, vbOKOnly);
        return;
    }
    // The box is the chosen list item, never a code left from an earlier choice.
    const QString code = cash::boxCodeAt(Combo2, Combo2->ListIndex());
    const auto box = code.isEmpty() ? std::nullopt : cash::boxByCode(MYCONEX(), code);
    if (!box || box->code != Text11->text()) {
        MsgBox(kSinCaja, vbOKOnly);
        return;
    }
    const session::Session& s = session::Session::current();
    if (!cash::mayUseBox(MYCONEX(), {s.userCode, s.isTodos()}, box->code)) {
        MsgBox(kSinPermiso, vbOKOnly);
        return;
    }
    const Decimal saldo = ledger::boxBalance(MYCONEX(), box->code);
    Label45->setCaption(Format(saldo, QStringLiteral("#,##0")));
    if (aPagar > saldo) {
        MsgBox(kSinFondo, vbOKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("Esta seguro que desea LIQUIDAR"), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes)
        return;

    const QString empleado = Label15->Caption();
    const QString nombre = Text5->text();
    const QString sucursal = Combo4->Text();
    const QString chequera = Text200->text();
    const QString nChequera = Combo100->Text();

    enum class Fin { Hecho, SinFondo, ChequeUsado, CuentaCambio };
    QSqlDatabase conn = BD_S();
    // What the write found is kept with it.
    const auto hallado = [&conn](Fin f) { db::keep(conn, QStringLiteral("fin"), int(f)); };
    // The settlement of these items of this employee out of this box (and cheque): each
    // item's number with the amount marked on it.
    QVariantList datos = {empleado, box->code, aPagar.toSql(), cheque, chequera, nCheque, fechaCheque};
    for (const Marcado& m : items) datos << m.lanz << m.debito << m.valor.toSql();
    const db::Document doc{db::documentKey(QStringLiteral("LIQUIDAR RRHH"), datos),
                           QStringLiteral("LIQUIDACION DE %1 POR %2 %3 DE %4")
                               .arg(nombre, Format(aPagar, QStringLiteral("#,##0")), ledger::kGs, box->name),
                           &liquidacion_};
    const db::Kept kept = db::transact(conn, doc, [&] {
        // The employee's account takes its turn first: a deletion of one of its items, or
        // another settlement of them, on any node of a cluster waits for this one or runs
        // again after it.
        ledger::takeAccountTurn(conn, empleado);
        // Then the cash documents' counter, before the items are read under lock: a writer of
        // cash documents that holds it never waits for these reads (ledger::lockedBoxBalance).
        // The settlement's rows carry the items' numbers: the employee accounts' counter too,
        // so that the writer of the next item's number, which reads the highest under lock,
        // never waits for these reads either.
        ledger::holdCounters(conn, {ledger::Number::LanzCaja, ledger::Number::LanzRh});
        // Each item as it stands now: still open for at least the amount paid on it. An
        // item marked at its open amount as the grid shows it ("10.955.151" for an open
        // 10.955.150,50) is settled for its exact open amount, so that no cents stay open.
        std::vector<QDate> fechas;
        std::vector<Decimal> valores;
        Decimal neto;
        for (const Marcado& m : items) {
            QSqlQuery q = db::exec(conn,
                                   QStringLiteral("SELECT Fecha, RH_Credito - RH_Debito FROM Movimientos "
                                                  "WHERE Lanz_rh = ? AND Lanz_rh <> 0 AND Cod_Funcionario = ? "
                                                  "AND Serie IN ('RH', 'RH_L', 'RH_A') AND Confirmado_Pendiente = '1' "
                                                  "ORDER BY Cod_Movimientos FOR UPDATE"),
                                   {m.lanz, empleado});
            Decimal abierto;
            QDate fecha;
            bool primera = true;
            while (q.next()) {
                if (primera) fecha = q.value(0).toDate();
                primera = false;
                abierto += Decimal::fromVariant(q.value(1));
            }
            if (m.debito) abierto = -abierto;
            if (primera) {
                hallado(Fin::CuentaCambio);
                return;
            }
            Decimal valor = m.valor;
            if (abierto > Decimal(0) && AsCurrency(abierto, ledger::kGs) == m.valor) valor = abierto;
            else if (m.valor > abierto) {
                hallado(Fin::CuentaCambio);
                return;
            }
            fechas.push_back(fecha);
            valores.push_back(valor);
            if (m.debito) neto -= valor;
            else neto += valor;
        }
        // The money leaving the box is whole guaraníes: the exact net of what the lines
        // settle, taken to whole guaraníes as the panel's amount to pay shows it.
        const Decimal salida = AsCurrency(neto, ledger::kGs);
        // The box's turn, and for a cheque its book's, hold every other payment out of them
        // until this one is written.
        if (salida > ledger::lockedBoxBalance(conn, box->code)) {
            hallado(Fin::SinFondo);
            return;
        }
        if (cheque) {
            if (ledger::chequeUsed(conn, chequera.toLongLong(), box->code, nCheque)) {
                hallado(Fin::ChequeUsado);
                return;
            }
        }

        Comandos_Consultas::Hora_Servidor();
        const QDateTime ahora = Comandos_Consultas::FECHA_SERVIDOR;
        const qint64 lanzCaja = ledger::next(conn, ledger::Number::LanzCaja);
        // What every row of the settlement carries: the employee, the box and the time.
        auto comun = [&](ledger::Row& r) {
            r.set("Cod_Cliente", "0")
                .set("Cliente", nombre)
                .set("Cod_Produto", "0")
                .set("Usuario", s.login)
                .set("Sucursal", sucursal)
                .set("Cod_Cuenta", box->code)
                .set("Cuenta", box->name)
                .set("Lanz_Caja", lanzCaja)
                .set("Fecha_Cobro", ahora.date())
                .set("Hora", ahora.time())
                .set("Moneda", ledger::kGs)
                .set("Cod_Funcionario", empleado)
                .set("Funcionario", nombre);
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const Marcado& m = items[i];
            ledger::Row r(ledger::serie::RH_L);
            r.set("Fecha", fechas[i]).set("Venc", fechas[i]);
            comun(r);
            r.set("Produto", m.descripcion)
                .set("Obs", m.observacion)
                .set("Confirmado_Pendiente", "1");
            // The line goes on the side opposite to the item's entry.
            if (m.debito)
                r.set("RH_Credito", valores[i]).set("RH_Debito", Decimal()).set("Debito_Credito_rh", "1");
            else
                r.set("RH_Debito", valores[i])
                    .set("RH_Credito", Decimal())
                    .set("Debito_Credito_rh", "0")
                    .set("Valor_Pago", valores[i]);
            r.set("Lanz_rh", m.lanz)
                .set("Cod_Asiento_rh", m.codAsiento)
                .set("Asiento_rh", m.asiento)
                .set("Cod_Central_Costo", m.codCentral)
                .set("Central_Costo", m.central)
                .set("Cod_Tipo_Gasto", m.codTipoGasto)
                .set("Tipo_Gasto", m.tipoGasto);
            if (m.codTipoGasto == kTipoComision)
                r.set("Cod_Cliente", m.codCliente)
                    .set("Cliente", m.cliente)
                    .set("Cod_proyecto", m.codProyecto)
                    .set("Proyecto", m.proyecto);
            r.insert(conn);
        }

        ledger::Row c(ledger::serie::RH_LC);
        c.set("Fecha", ahora.date()).set("Venc", cheque ? fechaCheque : ahora.date());
        comun(c);
        c.set("Produto", kLiquidacion)
            .set("Obs", kLiquidacion)
            .set("Confirmado_Pendiente", cheque ? "0" : "1")
            .set("Cuenta_Salida", salida)
            .set("Asiento_rh", kLiquidacion);
        if (cheque)
            c.set("Pago_Cheque", "1")
                .set("Cod_Chequera", chequera)
                .set("N_chequera", nChequera)
                .set("N_cheque", QString::number(nCheque));
        c.insert(conn);
        hallado(Fin::Hecho);
    });
    switch (Fin(kept.value(QStringLiteral("fin"), int(Fin::Hecho)).toInt())) {
    case Fin::SinFondo:
        Label45->setCaption(Format(ledger::boxBalance(MYCONEX(), box->code), QStringLiteral("#,##0")));
        MsgBox(kSinFondo, vbOKOnly);
        return;
    case Fin::ChequeUsado: MsgBox(kChequeUsado, vbOKOnly); return;
    case Fin::CuentaCambio: MsgBox(kCuentaCambio, vbOKOnly); return;
    case Fin::Hecho: break;
    }
    reiniciar();
}
