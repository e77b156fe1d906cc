// The payment plan: DISEÑAR lays it out from the entry, the instalments and the date; a
// click opens the editor of the clicked cell's row and Enter writes the cell, spreading
// what remains over the later instalments; the save stores the whole plan anew.
//
// The grid shows texts; the values behind them (each column's percentage and amount) are
// kept beside the grid, so that sums never read formatted cells back.
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

using namespace rt;

namespace {

const QString kPctInvalido = QStringLiteral("EL VALOR DE LA PORCENTAGE NO ES VALIDO");
const QString kPagoInvalido = QStringLiteral("EL VALOR DEL PAGO NO ES VALIDO");

QString pctTexto(const Decimal& v)
{
    return Format(v, QStringLiteral("#,###.#0")) + QLatin1Char('%');
}

// A number written plainly: no grouping, no trailing decimals ("50", "33,3333").
QString simple(const Decimal& v)
{
    return Format(v, v.round(0) == v ? QStringLiteral("0") : QStringLiteral("0.0###"));
}

}  // namespace

// ---------------------------------------------------------------- the values behind the cells

void Control_De_Proyectos::planLimpiar(int cols)
{
    planPct_.assign(size_t(std::max(0, cols)), Decimal());
    planMonto_.assign(size_t(std::max(0, cols)), Decimal());
}

void Control_De_Proyectos::planPonerPorcentaje(int col, const Decimal& pct, const QString& texto)
{
    if (col < 0) return;
    if (size_t(col) >= planPct_.size()) {
        planPct_.resize(size_t(col) + 1);
        planMonto_.resize(size_t(col) + 1);
    }
    planPct_[size_t(col)] = pct;
    MSHFlexGrid4->setTextMatrix(1, col, texto);
}

void Control_De_Proyectos::planPonerMonto(int col, const Decimal& monto)
{
    if (col < 0) return;
    if (size_t(col) >= planMonto_.size()) {
        planPct_.resize(size_t(col) + 1);
        planMonto_.resize(size_t(col) + 1);
    }
    planMonto_[size_t(col)] = monto;
    MSHFlexGrid4->setTextMatrix(2, col, formatoPlan(monto));
}

Decimal Control_De_Proyectos::planPorcentaje(int col) const
{
    return col >= 0 && size_t(col) < planPct_.size() ? planPct_[size_t(col)] : Decimal();
}

Decimal Control_De_Proyectos::planMonto(int col) const
{
    return col >= 0 && size_t(col) < planMonto_.size() ? planMonto_[size_t(col)] : Decimal();
}

// ---------------------------------------------------------------- opening an editor

void Control_De_Proyectos::MSHFlexGrid4_Click()
{
    const int r = MSHFlexGrid4->MouseRow();
    const int c = MSHFlexGrid4->MouseCol();
    if (r >= 0) MSHFlexGrid4->setRow(r);
    Label28->setCaption(QString::number(c));
    if (r < 1 || c < 1 || r > 3) return;
    mostrarEditor(r == 1 ? Text30 : r == 2 ? Text33 : Text32, c);
    Text30->setVisible(r == 1);
    Text33->setVisible(r == 2);
    Text32->setVisible(r == 3);
    focusIfPossible(r == 1 ? Text30 : r == 2 ? Text33 : Text32);
}

void Control_De_Proyectos::mostrarEditor(TextBox* editor, int col)
{
    int row = editor == Text30 ? 1 : editor == Text33 ? 2 : 3;
    int top = MSHFlexGrid4->Top();
    for (int r = 0; r < row; ++r) top += MSHFlexGrid4->RowHeight(r);
    editor->Move(3300 + 1215 * col, top, 1215, editor->Height());
    editor->setText(QString());
    editor->setVisible(true);
    editor->raise();
}

// ---------------------------------------------------------------- percentage

void Control_De_Proyectos::Text30_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) {
        KeyAscii = keys_.SOLONUMERO(KeyAscii);
        return;
    }
    KeyAscii = 0;
    const QString t = Text30->Text();
    if (t.isEmpty()) return;
    const Decimal total = total_;
    if (total <= 0) {
        MsgBox(kPagoInvalido);
        return;
    }
    const auto pct = ParseBoundedAmount(t);
    if (!pct || !Bounded([&] { return total * *pct / 100; })) {
        MsgBox(kPctInvalido);
        return;
    }
    const int c = Label28->Caption().toInt();
    const int cols = MSHFlexGrid4->Cols();
    if (c < 1 || c >= cols) return;

    planPonerPorcentaje(c, *pct, Format(*pct, QStringLiteral("#,##0.#0")) + QLatin1Char('%'));
    Text30->setVisible(false);
    Decimal antes;
    for (int i = 0; i < c; ++i) antes += planPorcentaje(i);
    if (antes >= 100) {
        MsgBox(kPctInvalido);
        Text30->setVisible(true);
        Text30->setText(t);
        focusIfPossible(Text30);
        return;
    }
    const Decimal resto = Decimal(100) - (antes + *pct);
    const int siguientes = cols - c - 1;
    const bool reparte = resto > 0 && siguientes > 0;
    const Decimal parte = reparte ? resto / siguientes : Decimal();
    const int decimales = esGuaranies() ? 0 : 2;
    for (int i = c; i < cols; ++i) {
        MSHFlexGrid4->setColWidth(i, 1200);
        MSHFlexGrid4->setColAlignment(i, 2);
        MSHFlexGrid4->setTextMatrix(0, i, QString::number(i) + QStringLiteral("º PARCELA"));
        if (i == c) {
            planPonerMonto(i, Decimal::mulDiv(total, *pct, 100, decimales));
        } else {
            // Each of the following columns: T × rest / (100 × their count), rounded once.
            planPonerPorcentaje(i, parte, pctTexto(parte));
            planPonerMonto(i, reparte ? Decimal::mulDiv(total, resto, Decimal(100) * siguientes, decimales) : Decimal());
        }
    }
}

// ---------------------------------------------------------------- amount

void Control_De_Proyectos::Text33_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) {
        KeyAscii = keys_.SOLONUMERO(KeyAscii);
        return;
    }
    KeyAscii = 0;
    const QString t = Text33->Text();
    if (t.isEmpty()) return;
    const Decimal total = total_;
    const auto monto = ParseBoundedAmount(t);
    if (total <= 0 || !monto) {
        MsgBox(kPagoInvalido);
        return;
    }
    const int c = Label28->Caption().toInt();
    const int cols = MSHFlexGrid4->Cols();
    if (c < 1 || c >= cols) return;

    planPonerMonto(c, *monto);
    Text33->setVisible(false);
    Decimal hastaAqui;
    for (int i = 0; i <= c; ++i) hastaAqui += planMonto(i);
    if (total < hastaAqui) {
        MsgBox(kPagoInvalido);
        Text33->setVisible(true);
        Text33->setText(t);
        focusIfPossible(Text33);
        return;
    }
    Decimal antes;
    for (int i = 0; i < c; ++i) antes += planMonto(i);
    const int k = cols - c - 1;
    const int decimales = esGuaranies() ? 0 : 2;
    Decimal parte;
    for (int i = c; i < cols; ++i) {
        MSHFlexGrid4->setColWidth(i, 1200);
        MSHFlexGrid4->setColAlignment(i, 2);
        MSHFlexGrid4->setTextMatrix(0, i, QString::number(i) + QStringLiteral("º PARCELA"));
        if (i == c && k > 0) {
            parte = Decimal::mulDiv(total - (antes + *monto), 1, k, decimales);
            const Decimal p = *monto * 100 / total;
            planPonerPorcentaje(i, p, simple(p) + QLatin1Char('%'));
            planPonerMonto(i, *monto);  // total x p / 100, without the rounding of p
        } else {
            if (i == c) parte = *monto;
            const Decimal p = parte * 100 / total;
            planPonerPorcentaje(i, p, pctTexto(p));
            planPonerMonto(i, parte);
        }
    }
}

// ---------------------------------------------------------------- due date

void Control_De_Proyectos::Text32_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    const auto fecha = ParseDate(Text32->Text());
    if (!fecha) {
        MsgBox(QStringLiteral("INFORME UNA FECHA CORRECTA"));
        return;
    }
    const int c = Label28->Caption().toInt();
    MSHFlexGrid4->setTextMatrix(3, c, FormatDate(*fecha));
    Text32->setVisible(false);
}

// ---------------------------------------------------------------- DISEÑAR, save and reload

namespace {

// The entry percentage: the number typed, or the leading number of the text (point as
// decimal separator); 0 when the text starts with none.
Decimal entradaDe(const QString& texto)
{
    if (const auto v = ParseAmount(texto)) return *v;
    QString n;
    const QString t = texto.trimmed();
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() || (c == QLatin1Char('.') && !n.contains(QLatin1Char('.')))) {
            n += c;
        } else {
            break;
        }
    }
    return Decimal::fromSql(n).value_or(Decimal());
}

}  // namespace

void Control_De_Proyectos::Command29_Click()
{
    const auto fecha = ParseDate(MaskEdBox3->Text());
    if (!fecha) {
        MsgBox(QStringLiteral("COMPLETE CORRECTAMENTE LA FECHA"));
        return;
    }
    const Decimal p = entradaDe(Text36->Text());
    bool cuotasOk = false;
    const int n = Combo3->Text().trimmed().toInt(&cuotasOk);
    // A plan that would divide the rest by no instalments cannot be laid out.
    if (p < 100 && (!cuotasOk || n < 0 || (n == 0 && p <= 0))) {
        MsgBox(QStringLiteral("COMPLETE CORRECTAMENTE LA FORMA DE PAGO"));
        return;
    }
    const int cols = p > 0 && p < 100 ? n + 1 : 1;
    const Decimal total = total_;
    const int decimales = esGuaranies() ? 0 : 2;

    MSHFlexGrid4->setRows(4);
    MSHFlexGrid4->Clear();
    MSHFlexGrid4->setCols(cols);
    planLimpiar(cols);
    // What the columns before the current one take. When the grid holds the entry and
    // every instalment, the last one takes the rest, so that the plan adds up to the total
    // exactly.
    const bool conEntradaYCuotas = cols > 1;
    Decimal repartido;
    for (int i = 0; i < cols; ++i) {
        MSHFlexGrid4->setColWidth(i, 1200);
        MSHFlexGrid4->setColAlignment(i, 2);
        if (p > 0 && i == 0) {
            MSHFlexGrid4->setColWidth(0, 1350);
            MSHFlexGrid4->setTextMatrix(0, 0, QStringLiteral("ENTRADA"));
            planPonerPorcentaje(0, p, Text36->Text() + QLatin1Char('%'));
            planPonerMonto(0, Decimal::mulDiv(total, p, 100, decimales));
            repartido += planMonto(0);
            MSHFlexGrid4->setTextMatrix(3, 0, MaskEdBox3->Text());
        } else {
            // The share is shown rounded; each instalment is T × (100 − p) / (100 × N),
            // rounded once, and the last one what the others leave of T.
            const Decimal s = (Decimal(100) - p) / n;
            MSHFlexGrid4->setTextMatrix(0, i, QString::number(i) + QStringLiteral("º PARCELA"));
            planPonerPorcentaje(i, s, pctTexto(s));
            const Decimal monto = conEntradaYCuotas && i == cols - 1 ? total.round(decimales) - repartido
                                                : Decimal::mulDiv(total, Decimal(100) - p, Decimal(100) * n, decimales);
            planPonerMonto(i, monto);
            repartido += monto;
            MSHFlexGrid4->setTextMatrix(3, i, FormatDate(fecha->addMonths(i)));
        }
    }
    MSHFlexGrid4->setRowColors(0, 0xC0E0FF, 0);
    MSHFlexGrid4->setVisible(true);
}

std::optional<std::vector<Control_De_Proyectos::PagoPlan>>
Control_De_Proyectos::pagosDelPlan(const QString& sinPago, const QString& sumaInvalida, TextBox* editor,
                                   const Decimal& tolerancia)
{
    const int decimales = esGuaranies() ? 0 : 2;
    std::vector<PagoPlan> pagos;
    Decimal suma;
    for (int i = 0; i < MSHFlexGrid4->Cols(); ++i) {
        const auto venc = ParseDate(MSHFlexGrid4->TextMatrix(3, i));
        if (MSHFlexGrid4->TextMatrix(2, i).trimmed().isEmpty() || !venc) {
            MsgBox(sinPago);
            return std::nullopt;
        }
        PagoPlan p;
        p.etiqueta = MSHFlexGrid4->TextMatrix(0, i);
        p.porcentaje = MSHFlexGrid4->TextMatrix(1, i);
        QString sinSigno = p.porcentaje;
        if (sinSigno.endsWith(QLatin1Char('%'))) sinSigno.chop(1);
        p.pct = ParseAmount(sinSigno).value_or(planPorcentaje(i));
        p.monto = planMonto(i).round(decimales);
        p.vencimiento = *venc;
        suma += p.monto;
        pagos.push_back(p);
    }
    if (pagos.empty()) {
        MsgBox(sinPago);
        return std::nullopt;
    }
    // Compared as numbers, within the tolerance either way.
    if ((suma - total_.round(decimales)).abs() > tolerancia) {
        MsgBox(sumaInvalida);
        if (editor) editor->setVisible(true);
        return std::nullopt;
    }
    return pagos;
}

void Control_De_Proyectos::Command30_Click()
{
    const auto fecha = ParseDate(MaskEdBox3->Text());
    if (!fecha) {
        MsgBox(QStringLiteral("INFORME UNA FECHA CORRECTA"));
        return;
    }
    // The plan may differ from the total by one unit of its currency: 1 G$, 0,01 U$D.
    const Decimal unidad = esGuaranies() ? Decimal(1) : Decimal::fromRaw(Decimal::One / 100);
    const auto pagos = pagosDelPlan(QStringLiteral("COMPLETE CORRECTAMENTE LA FORMA DE PAGO"), kPagoInvalido, Text33,
                                    unidad);
    if (!pagos) return;

    proyectos::FormaPago f;
    f.proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);
    f.entrada = entradaDe(Text36->Text());
    bool ok = false;
    const int cuotas = Combo3->Text().trimmed().toInt(&ok);
    if (ok) f.cuotas = cuotas;
    f.fecha = *fecha;
    f.usuario = session::Session::current().login;
    for (const PagoPlan& p : *pagos)
        f.columnas.push_back({Format(p.pct, QStringLiteral("##.##0")) + QLatin1Char('%'), p.monto, p.vencimiento});
    if (!aceptado(proyectos::guardarFormaPago(Comandos_Consultas::BD_S(), f), nullptr)) return;
    Timer2->setInterval(2);
    // The plan just stored is not stored again by a click queued during the write.
    refuseQueuedClicks(this, {Command30});
}

// Reloads the stored plan, discarding what was changed in the grid.
void Control_De_Proyectos::Command31_Click()
{
    Timer2->setInterval(2);
    Frame12->setVisible(false);
}
