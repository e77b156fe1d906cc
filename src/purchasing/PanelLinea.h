// The order-line panel "ADICIONAR PRODUCTO" (`Frame8` and its fields) and the two look-ups
// of its header and line fields, built alike on every screen that carries them: the
// purchase-order screen and the project checking screen, whose controls bear the same names.
#pragma once

#include "purchasing/OrdenCompraComun.h"
#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"

namespace orden_compra {

// IMPRIMIR of the order shown on either screen: its number, supplier, date, items, total,
// person in charge and observations, printed as one document.
template <class S>
void imprimirOrdenMostrada(S* s, int version)
{
    Impresion d;
    d.numero = s->Label6->Caption();
    d.proveedor = s->Text1->Text();
    d.fecha = s->Text3->Text();
    d.filas = filasDe(s->MSHFlexGrid2);
    d.total = s->Label1->Caption();
    d.responsable = s->Text16->Text();
    d.obs = s->Text14->Text();
    d.version = QString::number(version);
    QString error;
    if (!imprimir(s, d, &error) && !error.isEmpty()) rt::MsgBox(error, rt::vbCritical);
}

template <class S>
void construirPanelLinea(S* s)
{
    using namespace rt;
    auto etiqueta = [s](const char* name, int left, int top, int width, const char* caption) {
        new Label(s->Frame8, name, left, top, width, 255, QString::fromUtf8(caption));
    };
    s->Frame8 = new Frame(s->Frame3, "Frame8", 1920, 2640, 12375, 6015, QStringLiteral("ADICIONAR PRODUCTO"));
    s->Frame8->setVisible(false);
    s->Option1 = new OptionButton(s->Frame8, "Option1", 1560, 360, 1815, 255, QStringLiteral("CADASTRADO"));
    s->Option2 = new OptionButton(s->Frame8, "Option2", 3480, 360, 1815, 255, QStringLiteral("A VULSO"));
    etiqueta("Label_Producto", 240, 870, 1215, "PRODUCTO");
    s->Text6 = new TextBox(s->Frame8, "Text6", 1560, 840, 975, 285);
    s->Text5 = readOnly(new TextBox(s->Frame8, "Text5", 2640, 840, 8895, 285));
    s->Text5->UpperCase = true;
    s->Command25 = new CommandButton(s->Frame8, "Command25", 11640, 780, 495, 375, QStringLiteral("..."));
    etiqueta("Label_UltPrecio", 240, 1260, 1215, "ULT. PRECIO");
    s->Text2 = readOnly(new TextBox(s->Frame8, "Text2", 1560, 1230, 1455, 285));
    etiqueta("Label_Proveedor", 3240, 1260, 1095, "PROVEEDOR");
    s->Text21 = readOnly(new TextBox(s->Frame8, "Text21", 4440, 1230, 855, 285));
    s->Text12 = readOnly(new TextBox(s->Frame8, "Text12", 5400, 1230, 6735, 285));
    etiqueta("Label_Cant", 240, 1860, 1215, "CANT");
    s->Text4 = new TextBox(s->Frame8, "Text4", 1560, 1830, 975, 285);
    etiqueta("Label_Precio", 2760, 1860, 855, "PRECIO");
    s->Text11 = new TextBox(s->Frame8, "Text11", 3720, 1830, 1455, 285);
    etiqueta("Label_Total", 5400, 1860, 855, "TOTAL");
    s->Text13 = readOnly(new TextBox(s->Frame8, "Text13", 6360, 1830, 1815, 285));
    etiqueta("Label_Proyecto", 240, 3150, 1215, "PROYECTO");
    s->Text23 = new TextBox(s->Frame8, "Text23", 1560, 3120, 975, 285);
    s->Text23->setFocusPolicy(Qt::ClickFocus);
    s->Text22 = readOnly(new TextBox(s->Frame8, "Text22", 2640, 3120, 9495, 285));
    etiqueta("Label_Cliente", 240, 3540, 1215, "CLIENTE");
    s->Text24 = readOnly(new TextBox(s->Frame8, "Text24", 1560, 3510, 975, 285));
    s->Text25 = readOnly(new TextBox(s->Frame8, "Text25", 2640, 3510, 9495, 285));
    s->Label16 = new Label(s->Frame8, "Label16", 240, 4200, 975, 255, QStringLiteral("NUEVO"));
    s->Label16->setVisible(false);
    s->Command11 = new CommandButton(s->Frame8, "Command11", 3480, 4920, 1815, 615, QStringLiteral("ADICIONAR"));
    s->Command11->setBackColor(0xC000);
    s->Command12 = new CommandButton(s->Frame8, "Command12", 5400, 4920, 1815, 615, QStringLiteral("CANCELAR"));
    s->Command12->setBackColor(0xC0FFFF);
    s->Command7 = new CommandButton(s->Frame8, "Command7", 7320, 4920, 1815, 615, QStringLiteral("ELIMINAR"));
    s->Command7->setBackColor(0x80C0FF);
}

// The supplier of the code in Text9: its name into Text1, its telephone into Text8; a code
// not found changes nothing. True when the supplier was found.
template <class S>
bool mostrarProveedor(S* s)
{
    if (s->Text9->Text().isEmpty()) return false;
    const auto p = proveedor(s->Text9->Text());
    if (!p) return false;
    s->Text1->setText(p->nombre);
    s->Text8->setText(p->telefono);
    return true;
}

// "ULT. PRECIO" of the product in Text6 with its supplier.
template <class S>
void mostrarUltimoPrecio(S* s)
{
    const auto u = ultimoPrecio(s->Text6->Text());
    if (!u) return;
    s->Text2->setText(u->precio);
    s->Text21->setText(u->codProveedor);
    s->Text12->setText(u->proveedor);
}

// The most lines an order holds.
inline constexpr int kMaxLineas = 15;

inline QString mensajeLimiteLineas()
{
    return QStringLiteral("YA SE LLEGO AL LIMITE DE LINEAS EN ESTA ORDEN");
}

// The new-line button of both screens: refused once the lines grid holds 15 rows below
// its title (storing the line counts the stored lines again); otherwise the line panel
// opens empty (and, on a new order, without the project of the last line) on "CADASTRADO".
template <class S>
void abrirLineaNueva(S* s)
{
    if (s->MSHFlexGrid2->Rows() > kMaxLineas) {
        rt::MsgBox(mensajeLimiteLineas(), rt::vbOKOnly);
        return;
    }
    const QString nuevo = QStringLiteral("NUEVO");
    s->Label16->setCaption(nuevo);
    for (rt::TextBox* t : {s->Text6, s->Text5, s->Text2, s->Text21, s->Text12, s->Text4, s->Text11, s->Text13})
        t->setText({});
    if (s->Label6->Caption() == nuevo)
        for (rt::TextBox* t : {s->Text23, s->Text22, s->Text24, s->Text25}) t->setText({});
    s->Command11->setEnabled(true);
    s->Command11->setCaption(QStringLiteral("ADICIONAR"));
    s->Frame8->Move(1920, 2640, s->Frame8->Width(), s->Frame8->Height());
    s->Frame8->setVisible(true);
    s->Option1->setValue(true);
    s->Option1_Click();
    rt::focusIfPossible(s->Option1);
}

// NUEVO of both screens: the order panel comes forward as a new order, ready for its
// header. Clearing the fields is left to the caller (the checking screen keeps them).
template <class S>
void abrirPanelNuevo(S* s)
{
    Comandos_Consultas::Hora_Servidor();
    s->Frame2->setVisible(false);
    s->Frame3->Move(120, 120, s->Frame3->Width(), s->Frame3->Height());
    s->Frame4->setVisible(false);
    s->Frame5->setEnabled(true);
    s->Frame12->setVisible(false);
    s->Frame1->setEnabled(true);
    s->Frame6->setVisible(false);
    s->Frame3->setVisible(true);
    s->Command3->setVisible(true);
    s->Command2->setVisible(true);
    s->Command3->setCaption(QStringLiteral("ADICIONAR"));
    s->Frame3->setCaption(QStringLiteral(" ADICIONAR ORDEN DE COMPRA"));
    s->Label6->setCaption(QStringLiteral("NUEVO"));
}

}  // namespace orden_compra
