#include "purchasing/Control_Orden_Compra.h"

#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

using namespace rt;

Control_Orden_Compra::Control_Orden_Compra()
    : FormOf("Control_Orden_Compra", QStringLiteral("MARVO - ORDEN DE COMPRAS"), 17445, 9990)
{
    setBackColor(0xC0E0FF);
    Frame3 = new Frame(this, "Frame3", -2400, 240, 17055, 9495, QStringLiteral("  ADICIONAR ORDEN"));
    Frame3->setVisible(false);
    Frame1 = new Frame(Frame3, "Frame1", 1800, 480, 12735, 8175);
    Frame5 = new Frame(Frame1, "Frame5", 1080, 240, 10575, 1815, QStringLiteral(" DATOS DE ORDEN "));
    Label13 = new Label(Frame5, "Label13", 120, 750, 1335, 255, QStringLiteral("PROVEEDOR"));
    Text9 = new TextBox(Frame5, "Text9", 1560, 720, 855, 285);
    Text1 = readOnly(new TextBox(Frame5, "Text1", 2520, 720, 4815, 285));
    Label18 = new Label(Frame5, "Label18", 7440, 750, 735, 255, QStringLiteral("TELEF."));
    Text8 = readOnly(new TextBox(Frame5, "Text8", 8280, 720, 2175, 285));
    Label22 = new Label(Frame5, "Label22", 120, 1140, 1335, 255, QStringLiteral("RESPONSABLE"));
    Text18 = new TextBox(Frame5, "Text18", 1560, 1110, 855, 285);
    Text18->setLocked(true);
    Text16 = readOnly(new TextBox(Frame5, "Text16", 2520, 1110, 4815, 285));

    Frame8 = new Frame(Frame3, "Frame8", 1920, 2640, 12375, 6015, QStringLiteral("ADICIONAR PRODUCTO"));
    Frame8->setVisible(false);
    Label_Producto = new Label(Frame8, "Label_Producto", 240, 870, 1215, 255, QStringLiteral("PRODUCTO"));
    Text6 = new TextBox(Frame8, "Text6", 1560, 840, 975, 285);
    Text5 = readOnly(new TextBox(Frame8, "Text5", 2640, 840, 9495, 285));
    Label_UltPrecio = new Label(Frame8, "Label_UltPrecio", 240, 1260, 1215, 255, QStringLiteral("ULT. PRECIO"));
    Text2 = readOnly(new TextBox(Frame8, "Text2", 1560, 1230, 1455, 285));
    Label_Proveedor = new Label(Frame8, "Label_Proveedor", 3240, 1260, 1095, 255, QStringLiteral("PROVEEDOR"));
    Text21 = readOnly(new TextBox(Frame8, "Text21", 4440, 1230, 855, 285));
    Text12 = readOnly(new TextBox(Frame8, "Text12", 5400, 1230, 6735, 285));
    Label_Proyecto = new Label(Frame8, "Label_Proyecto", 240, 3150, 1215, 255, QStringLiteral("PROYECTO"));
    Text23 = new TextBox(Frame8, "Text23", 1560, 3120, 975, 285);
    Text23->setFocusPolicy(Qt::ClickFocus);
    Text22 = readOnly(new TextBox(Frame8, "Text22", 2640, 3120, 9495, 285));
    Label_Cliente = new Label(Frame8, "Label_Cliente", 240, 3540, 1215, 255, QStringLiteral("CLIENTE"));
    Text24 = readOnly(new TextBox(Frame8, "Text24", 1560, 3510, 975, 285));
    Text25 = readOnly(new TextBox(Frame8, "Text25", 2640, 3510, 9495, 285));

    Text9->KeyPress = [this](int& k) { Text9_KeyPress(k); };
    Text18->KeyPress = [this](int& k) { Text18_KeyPress(k); };
    Text6->KeyPress = [this](int& k) { Text6_KeyPress(k); };
    Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
    Text9->Change = [this] { Text9_Change(); };
    Text6->Change = [this] { Text6_Change(); };
}

void Control_Orden_Compra::Text9_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Orden_Compra"));
}

void Control_Orden_Compra::Text18_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Orden_Compra"));
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
}

void Control_Orden_Compra::Text6_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Produto::Label10, QStringLiteral("Orden_Compra"));
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
}

void Control_Orden_Compra::Text23_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proyectos::Label2, QStringLiteral("Orden_Compra"));
}

void Control_Orden_Compra::Text9_Change()
{
    if (Text9->Text().isEmpty()) return;
    const auto code = lookup::codeOf(Text9->Text());
    if (!code) return;
    QSqlQuery q = db::exec(Comandos_Consultas::MYCONEX(),
                           QStringLiteral("SELECT Proveedor, Telefone_1 FROM Proveedores WHERE Cod_Proveedores = ? "
                                          "ORDER BY Proveedor"),
                           {*code});
    if (!q.next()) return;
    Text1->setText(q.value(0).toString());
    Text8->setText(q.value(1).toString());
}

void Control_Orden_Compra::Text6_Change()
{
    const QString product = Text6->Text();
    if (product.isEmpty()) return;
    // The latest finished order that bought the product gives the last price.
    QSqlQuery last = db::exec(Comandos_Consultas::MYCONEX(),
                              QStringLiteral("SELECT i.Precio, o.Cod_Provedor, o.Proveedor "
                                             "FROM orden_compra_itens i "
                                             "JOIN orden_compra o ON o.Cod_Mov_Orden = i.Cod_Orden "
                                             "WHERE o.Estado = ? AND i.Cod_Produto = ? "
                                             "ORDER BY o.Cod_Mov_Orden DESC, i.Cod_Mov DESC LIMIT 1"),
                              {QStringLiteral("1"), product});
    if (last.next()) {
        Text2->setText(Format(Decimal::fromVariant(last.value(0)), QString()));
        Text21->setText(last.value(1).toString());
        Text12->setText(last.value(2).toString());
        return;
    }
    const auto code = lookup::codeOf(product);
    if (!code) return;
    QSqlQuery own = db::exec(Comandos_Consultas::MYCONEX(),
                             QStringLiteral("SELECT Cod_Provedor, Provedor FROM produtos WHERE Cod_Produtos = ?"),
                             {*code});
    if (!own.next()) return;
    Text2->setText(QStringLiteral("SIN REGISTRO"));
    Text21->setText(own.value(0).toString());
    Text12->setText(own.value(1).toString());
}
