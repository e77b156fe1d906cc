// Editing the payment plan in its grid: a click opens the editor of the clicked cell's
// row; Enter writes the cell and spreads what remains over the later instalments.
//
// The grid shows texts; the values behind them (each column's percentage and amount) are
// kept beside the grid, so that sums never read formatted cells back.
#include "projects/Control_De_Proyectos.h"

#include "runtime/Formats.h"
#include "runtime/MsgBox.h"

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
    const auto pct = ParseAmount(t);
    if (!pct) {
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
    const Decimal parte = resto > 0 && c < cols - 1 ? resto / (cols - c - 1) : Decimal();
    for (int i = c; i < cols; ++i) {
        MSHFlexGrid4->setColWidth(i, 1200);
        MSHFlexGrid4->setColAlignment(i, 2);
        MSHFlexGrid4->setTextMatrix(0, i, QString::number(i) + QStringLiteral("º PARCELA"));
        if (i == c) {
            planPonerMonto(i, total * *pct / 100);
        } else {
            planPonerPorcentaje(i, parte, pctTexto(parte));
            planPonerMonto(i, total * parte / 100);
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
    const auto monto = ParseAmount(t);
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
    Decimal parte;
    for (int i = c; i < cols; ++i) {
        MSHFlexGrid4->setColWidth(i, 1200);
        MSHFlexGrid4->setColAlignment(i, 2);
        MSHFlexGrid4->setTextMatrix(0, i, QString::number(i) + QStringLiteral("º PARCELA"));
        if (i == c && k > 0) {
            parte = (total - (antes + *monto)) / k;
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
