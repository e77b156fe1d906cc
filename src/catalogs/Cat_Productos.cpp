/*
 * Runs one form in two views, a product grid and a record panel, swapped by showing and hiding
 * frames. The timer tick is where the grid is read: loading, searching and saving arm it. A row
 * click reads the product afresh and shows it locked until MODIFICAR; NUEVO opens the same fields
 * blank. Command21's caption tells the save whether to insert or update, while precioMostrado_ and
 * grupoElegido_ remember what was loaded, to tell a real change from none. Reads for display use
 * MYCONEX; the save writes through BD_S inside db::transact.
 */
#include "catalogs/Cat_Productos.h"

#include "catalogs/CatalogSupport.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

const QString kNuevo = QStringLiteral("NUEVO");
// This caption and kAtualizar are also the record's mode: Command21_Click inserts when its button
// reads kOk and updates otherwise, so the two texts must stay different.
const QString kOk = QStringLiteral("OK");
const QString kAtualizar = QStringLiteral("ATUALIZAR");
// For the purchase price alone. It shows no decimals, so the text on screen can differ from the
// stored amount; Command21_Click allows for that.
const QString kFormatoCosto = QStringLiteral("#,##0");
// For the sale prices and percentages worked out in porcentajeAPrecio and precioAPorcentaje.
const QString kFormatoVenta = QStringLiteral("#,##0.#0");
constexpr quint32 kVerdeClaro = 0x80FF80;  // RGB(128, 255, 128)
constexpr quint32 kGrisCodigo = 0xE0E0E0;

const QString kDigitos = QStringLiteral("0123456789");

// The shown purchase price: whole guaraníes with thousands points.
QString costoMostrado(const QString& stored)
{
    // A stored text that does not read as a number is shown as it is, so the user sees what the
    // column holds instead of a blank.
    const auto v = Decimal::fromSql(stored);
    return v ? Format(*v, kFormatoCosto) : stored;
}

}  // namespace

QString Cat_Productos::mensajeValorProducto()
{
    return QStringLiteral("POR FAVOR INFORME VALOR DEL PRODUCTO");
}

QString Cat_Productos::mensajeValorIncorrecto()
{
    return QStringLiteral("VALOR INCORRECTO");
}

Cat_Productos::Cat_Productos()
    : FormOf("Cat_Productos", QStringLiteral("MARVO  -  CATASTRO DE PRODUCTOS"), 20160, 10950)
{
    // ---- list view
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 120, 12375, 8535);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setSelectionByRow(true);
    Label31 = new Label(this, "Label31", 120, 8820, 1095, 375, QStringLiteral("BUSCAR"));
    Label31->setFont(QStringLiteral("MS Sans Serif"), 12, true);
    Text16 = new TextBox(this, "Text16", 1320, 8760, 6855, 435);
    Text16->setFont(QStringLiteral("MS Sans Serif"), 12, true);
    Text16->UpperCase = true;
    Frame4 = new Frame(this, "Frame4", 12720, 120, 2535, 2775);
    Command8 = new CommandButton(Frame4, "Command8", 120, 240, 2295, 615, kNuevo);
    Command10 = new CommandButton(Frame4, "Command10", 120, 1080, 2295, 615, QStringLiteral("IMPRIMIR"));
    Command9 = new CommandButton(Frame4, "Command9", 120, 1920, 2295, 615, QStringLiteral("&SALIR"));

    // ---- record view
    Frame3 = new Frame(this, "Frame3", 120, 120, 11775, 8175);
    Frame3->setVisible(false);
    Frame3->setEnabled(false);
    Frame1 = new Frame(Frame3, "Frame1", 120, 120, 11535, 6615);
    Frame1->setEnabled(false);
    // Left edge of the captions, left edge of the fields and height of a one-line field, shared by
    // the rows of the record.
    constexpr int kEt = 240, kCampo = 1800, kAlto = 315;
    new Label(Frame1, "Label_Codigo", kEt, 270, 1455, 255, QStringLiteral("CODIGO"));
    Label41 = new Label(Frame1, "Label41", kCampo, 240, 2000, 315, kNuevo);
    Label41->setForeColor(vbRed);
    Label41->setFontBold(true);
    new Label(Frame1, "Label_Grupo", kEt, 750, 1455, 255, QStringLiteral("GRUPO"));
    Text10 = readOnly(new TextBox(Frame1, "Text10", kCampo, 720, 900, kAlto));
    Text10->setBackColor(kGrisCodigo);
    Text1 = new ComboBox(Frame1, "Text1", kCampo + 1020, 720, 5000, kAlto);
    new Label(Frame1, "Label_SubGrupo", kEt, 1230, 1455, 255, QStringLiteral("SUB - GRUPO"));
    Text3 = readOnly(new TextBox(Frame1, "Text3", kCampo, 1200, 900, kAlto));
    Text3->setBackColor(kGrisCodigo);
    Combo1 = new ComboBox(Frame1, "Combo1", kCampo + 1020, 1200, 5000, kAlto);
    new Label(Frame1, "Label_Clasificacion", kCampo, 1680, 6000, 255,
              QStringLiteral("CLASIFICACION   -   MARCA   -   DETALLES"));
    new Label(Frame1, "Label_Descripcion", kEt, 1980, 1455, 255, QStringLiteral("DESCRIPCION"));
    Text2 = new TextBox(Frame1, "Text2", kCampo, 1950, 9495, kAlto);
    Text2->setMaxLength(255, QStringLiteral("DESCRIPCION"));
    Text2->UpperCase = true;
    new Label(Frame1, "Label_Precio", kEt, 2460, 1680, 255, QStringLiteral("PRECIO  COMPRA"));
    Text6 = new TextBox(Frame1, "Text6", kCampo, 2430, 1935, kAlto);
    new Label(Frame1, "Label_Gs", kCampo + 2040, 2460, 400, 255, QStringLiteral("G$"));
    new Label(Frame1, "Label_Unidad", 5040, 2460, 900, 255, QStringLiteral("UNIDAD"));
    Text4 = new ComboBox(Frame1, "Text4", 6000, 2430, 1500, kAlto);
    auto gris = [](Label* l) {
        l->setEnabled(false);
        return l;
    };
    gris(new Label(Frame1, "Label_PctContado", kEt, 2940, 1455, 255, QStringLiteral("% CONTADO")));
    Text5 = new MaskEdBox(Frame1, "Text5", kCampo, 2910, 1215, kAlto);
    gris(new Label(Frame1, "Label_VenContado", 3240, 2940, 1860, 255, QStringLiteral("PRE VEN CONTADO")));
    Text7 = new TextBox(Frame1, "Text7", 5160, 2910, 1935, kAlto);
    Text7->setEnabled(false);
    gris(new Label(Frame1, "Label_PctCredito", kEt, 3420, 1455, 255, QStringLiteral("% CREDITO")));
    Text11 = new MaskEdBox(Frame1, "Text11", kCampo, 3390, 1215, kAlto);
    gris(new Label(Frame1, "Label_VenCredito", 3240, 3420, 1860, 255, QStringLiteral("PRE VEN CREDITO")));
    Text8 = new TextBox(Frame1, "Text8", 5160, 3390, 1935, kAlto);
    Text8->setEnabled(false);
    new Label(Frame1, "Label_Obs", kEt, 3900, 1455, 255, QStringLiteral("OBS"));
    Text15 = new TextArea(Frame1, "Text15", kCampo, 3870, 9495, 1215);
    Text15->setFont(QStringLiteral("Courier New"), 9);
    Text15->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text15->UpperCase = true;
    gris(new Label(Frame1, "Label_Stock", kEt, 5280, 1455, 255, QStringLiteral("STOCK MINIMO")));
    Text9 = new TextBox(Frame1, "Text9", kCampo, 5250, 1215, kAlto);
    Text9->setEnabled(false);
    Label_Proveedor = new Label(Frame1, "Label_Proveedor", kEt, 5790, 1455, 255, QStringLiteral("PROVEEDOR"));
    Text23 = new TextBox(Frame1, "Text23", kCampo, 5760, 975, 285);
    Text23->setMaxLength(18, QStringLiteral("PROVEEDOR"));
    Text22 = readOnly(new TextBox(Frame1, "Text22", 2880, 5760, 8415, 285));

    Frame2 = new Frame(Frame3, "Frame2", 120, 6840, 11535, 1095);
    Frame2->setVisible(false);
    Command21 = new CommandButton(Frame2, "Command21", 6480, 240, 2295, 615, kOk);
    Command21->setBackColor(0x00C000);
    Command20 = new CommandButton(Frame2, "Command20", 9000, 240, 2295, 615, QStringLiteral("CANCELAR"));
    Command20->setBackColor(vbRed);

    // This frame belongs to the form and not to Frame3, so MODIFICAR and VOLVER can be used while
    // the record's own frames are disabled.
    Frame5 = new Frame(this, "Frame5", 12000, 120, 2535, 3615);
    Frame5->setVisible(false);
    Command6 = new CommandButton(Frame5, "Command6", 120, 240, 2295, 615, QStringLiteral("AUTORIZAR"));
    Command6->setEnabled(false);
    Command3 = new CommandButton(Frame5, "Command3", 120, 1080, 2295, 615, QStringLiteral("HISTORICO"));
    Command3->setEnabled(false);
    Command2 = new CommandButton(Frame5, "Command2", 120, 1920, 2295, 615, QStringLiteral("MODIFICAR"));
    Command2->setEnabled(false);
    Command1 = new CommandButton(Frame5, "Command1", 120, 2760, 2295, 615, QStringLiteral("VOLVER"));

    Timer1 = new Timer(this, "Timer1", 1);

    // ---- keys
    const KeyFilters filtros = KeyFilters::of(QStringLiteral("Cat_Productos"));
    // The handler runs before the filter because the filter overwrites k: the handler has to see
    // the Return key as it was typed. The same order holds for the other filtered fields below.
    Text1->KeyPress = [this, filtros](int& k) {
        Text1_KeyPress(k);
        k = filtros.NAO_DIJITAR(k);
    };
    Combo1->KeyPress = [this, filtros](int& k) {
        Combo1_KeyPress(k);
        k = filtros.NAO_DIJITAR(k);
    };
    Text4->KeyPress = [this, filtros](int& k) {
        enterMovesOn(k, Text15);
        k = filtros.NAO_DIJITAR(k);
    };
    blockDeleteOn({Text1, Combo1, Text4});
    Text2->KeyPress = [this](int& k) { enterMovesOn(k, Text6); };
    Text15->KeyPress = [this](int& k) { enterDiscarded(k, Text23); };
    Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
    // Wraps a price handler so that the number filter runs after it. Both handler and filtros are
    // captured by value, since the returned closure is called long after this constructor has
    // ended.
    auto precio = [filtros](std::function<void(int&)> handler) {
        return [handler, filtros](int& k) {
            handler(k);
            k = filtros.SOLONUMERO(k);
        };
    };
    Text6->KeyPress = precio([this](int& k) { Text6_KeyPress(k); });
    Text5->KeyPress = precio([this](int& k) { Text5_KeyPress(k); });
    Text11->KeyPress = precio([this](int& k) { Text11_KeyPress(k); });
    Text7->KeyPress = precio([this](int& k) { Text7_KeyPress(k); });
    Text8->KeyPress = precio([this](int& k) { Text8_KeyPress(k); });
    // The purchase and sale prices and their percentages keep the two decimals of their columns.
    for (QuantityField* q : std::initializer_list<QuantityField*>{Text6, Text7, Text8, Text5, Text11}) q->setQuantity(2);
    focusColours({Text1, Combo1, Text2, Text4, Text6, Text7, Text8, Text15, Text5, Text11});
    // The sub-group field refills its list as it takes the focus (after the colour).
    auto colorCombo1 = Combo1->GotFocus;
    // Assigning GotFocus replaces the handler already there, so the earlier one is saved first and
    // called from the new one. This has to come after focusColours, or there would be no colour
    // handler to save.
    Combo1->GotFocus = [this, colorCombo1] {
        if (colorCombo1) colorCombo1();
        Combo1_GotFocus();
    };

    // ---- events
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Text16->Change = [this] { Text16_Change(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command21->Click = [this] { Command21_Click(); };
    Command20->Click = [this] { Command20_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Text1->Click = [this] { Text1_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
}

void Cat_Productos::Form_Load()
{
    // A failed connection is only noted here. The rest of the load needs no database, and
    // Timer1_Timer closes the form on its first tick.
    sinConexion_ = !catalogs::conectar();
    for (const char* u : {"UN", "MTS", "PCS"}) Text4->AddItem(QString::fromLatin1(u));
    // listarSubGrupos looks these texts up in Sub_Grupo.Grupo exactly as written. With a spelling
    // the table does not have, the group finds no sub-groups and no code, and Command21_Click then
    // refuses the record.
    for (const char* g : {"PRODUTO P/ MONTAGE", "PRODUTO P/ VENTA"}) Text1->AddItem(QString::fromLatin1(g));
    // Both lists start with no choice made, whatever filling them may have selected.
    Text4->setText(QString());
    Text1->setText(QString());
    arm(Timer1);
}

// ---- list

void Cat_Productos::vistaLista()
{
    // Switches the frames and the search box only. The grid is left alone, so a caller that leaves
    // the record view must also make MSHFlexGrid1 visible, as Command20_Click and Command21_Click
    // do.
    Frame4->setVisible(true);
    Frame3->setVisible(false);
    Frame5->setVisible(false);
    Label31->setVisible(true);
    Text16->setVisible(true);
}

// Loads the grid from the current search text and brings the list view back, whichever view was
// showing. Code that wants a fresh list arms the timer instead of calling this directly.
void Cat_Productos::Timer1_Timer()
{
    // Set to zero before any other work, so that one arming stands for one load and not for a
    // repeating tick; the next load needs arm() again.
    Timer1->setInterval(0);
    if (sinConexion_) {
        Unload();
        return;
    }
    FlexGrid* g = MSHFlexGrid1;
    // Hidden while the rows, the prices and the titles are being replaced, and shown again once
    // they are all in place.
    g->setVisible(false);
    vistaLista();
    const QString texto = Text16->Text();
    static const QString kColumnas = QStringLiteral(
        "SELECT Cod_Produtos, Produto, Unidad, Precio_Compra, Precio_Venta_Contado, Precio_Venta_Credito FROM produtos ");
    QSqlQuery q;
    // Without a search text the highest codes come first, which puts newly added products at the
    // top when codes grow.
    if (texto.isEmpty()) {
        q = db::exec(MYCONEX(), kColumnas + QStringLiteral("ORDER BY Cod_Produtos DESC LIMIT 100"));
    } else {
        // The code is compared only with a text that is a code.
        const auto codigo = lookup::codeOf(texto);
        // One pattern serves description, group and sub-group, so a search for a group's name
        // lists its products too.
        const QString patron = db::likeContains(texto);
        // With "12" the code comparison gets 12 and the patterns look for the same text in the
        // names. With "12 " the text differs from its trimmed form, so -1 is bound in place of a
        // code and the LIKE comparisons are left to find the rows.
        q = db::exec(MYCONEX(),
                     kColumnas + QStringLiteral("WHERE (Cod_Produtos = ? OR Produto LIKE ? OR Grupo LIKE ? OR Subgrupo LIKE ?) "
                                                "ORDER BY Cod_Produtos DESC LIMIT 100"),
                     {codigo && texto == texto.trimmed() ? QVariant(*codigo) : QVariant(qlonglong(-1)), patron, patron,
                      patron});
    }
    g->bind(q);
    // Starts at 1 because row 0 holds the titles. Column 3 is Precio_Compra, by its place in
    // kColumnas; moving a column there means changing this index, the widths and the titles as
    // well.
    for (int r = 1; r < g->Rows(); ++r) {
        const QString c = g->TextMatrix(r, 3);
        if (!c.isEmpty()) g->setTextMatrix(r, 3, costoMostrado(c));
    }
    // Widths and titles follow the order of the six columns selected in kColumnas.
    const int anchos[6] = {1000, 6000, 1000, 1200, 1200, 1200};
    const char* titulos[6] = {"COD", "DESCRIPCION", "UNIDAD", "P. COMPRA", "P. VENTA CON", "P. VENTA CRE"};
    for (int c = 0; c < 6; ++c) {
        g->setColWidth(c, anchos[c]);
        g->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    }
    g->setRowColors(0, kVerdeClaro, vbBlack);
    g->setVisible(true);
    // Parks the current cell on the title row, so no product looks chosen after a load.
    // MSHFlexGrid1_Click does not depend on it: it takes the row under the mouse.
    g->setRow(0);
    g->setCol(0);
}

// Typing does not query directly. The tick reads Text16 when it runs, so it searches for the text
// as it stands by then.
void Cat_Productos::Text16_Change()
{
    arm(Timer1);
}

// ---- record

void Cat_Productos::limpiarRegistro()
{
    // Runs before a record is filled or started, so nothing from the product shown earlier is
    // carried into the next one.
    for (TextBox* t : {Text2, Text6, Text7, Text8, Text9, Text23, Text22, Text10, Text3}) t->setText(QString());
    Text5->setText(QString());
    Text11->setText(QString());
    Text15->setText(QString());
    Text1->setText(QString());
    Text4->setText(QString());
    // Only this list loses its items, because they belong to one group. Text1 and Text4 keep the
    // fixed items added in Form_Load.
    Combo1->Clear();
    Combo1->setText(QString());
    // A text held for the earlier product must not pass the inList() checks of Command21_Click for
    // the next one.
    for (ComboBox* c : {Text1, Combo1, Text4}) c->forget();
    grupoElegido_.clear();
    precioMostrado_.clear();
}

// The cost, both percentages and both sale prices are switched together, since each is either an
// input or a result of the same markup sums.
void Cat_Productos::habilitarPrecios(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Text6, Text5, Text11, Text7, Text8}) w->setEnabled(on);
}

// Opens the blank record. The fields are cleared only here and when a product is opened, so what
// was typed before a CANCELAR stays in the hidden fields until then.
void Cat_Productos::Command8_Click()
{
    MSHFlexGrid1->setVisible(false);
    Frame3->setVisible(true);
    Frame3->setEnabled(true);
    Frame4->setVisible(false);
    Frame1->setEnabled(true);
    Text16->setVisible(false);
    Label31->setVisible(false);
    Frame2->setVisible(true);
    habilitarPrecios(true);
    limpiarRegistro();
    // Puts the save in insert mode; Command2_Click sets the other caption for an update.
    Command21->setCaption(kOk);
    Label41->setCaption(kNuevo);
    focusIfPossible(Text1);
}

// Opens the clicked product for viewing. The grid gives only the code; the fields come from a new
// read, because the row may have changed or gone since the list was loaded.
void Cat_Productos::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    const int fila = g->MouseRow();
    // Row 0 is the titles, and a click below the last row gives no product.
    if (fila < 1 || fila >= g->Rows()) return;
    const QString codigo = g->TextMatrix(fila, 0);
    if (codigo.trimmed().isEmpty()) return;  // the empty row of an empty list
    g->setRow(fila);
    g->setCol(0);

    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Produto, Cod_Grupo, Grupo, Cod_Sub_Grupo, Subgrupo, Unidad, Precio_Compra, "
                                          "Obs, Cod_Provedor, Provedor FROM produtos WHERE Cod_Produtos = ?"),
                           {codigo});
    // The product was removed after the list was read: the view stays on the list, which is loaded
    // again to drop the row.
    if (!q.next()) {
        MsgBox(QStringLiteral("ESTE PRODUCTO YA NO EXISTE"), vbOKOnly);
        arm(Timer1);
        return;
    }

    // With Frame1 disabled its fields take no input, even those switched on just below.
    // Command2_Click opens them.
    Frame1->setEnabled(false);
    Frame2->setVisible(false);
    habilitarPrecios(true);
    // Must come before the fields are filled: it also empties grupoElegido_ and precioMostrado_,
    // which are set further down.
    limpiarRegistro();
    Command2->setEnabled(true);
    Frame4->setVisible(false);
    Frame3->setVisible(true);
    Label41->setCaption(codigo);

    Text2->setText(q.value(0).toString());
    Text10->setText(q.value(1).toString());
    // What the product holds stays valid without a choice in the lists.
    Text1->hold(q.value(2).toString());
    // Remembered so that choosing this same group again in Text1_Click keeps the product's
    // sub-group.
    grupoElegido_ = q.value(2).toString();
    Text3->setText(q.value(3).toString());
    Combo1->hold(q.value(4).toString());
    Text4->hold(q.value(5).toString());
    Text6->setText(costoMostrado(q.value(6).toString()));
    // Taken back from the field, not from the query, so that Command21_Click compares like with
    // like: the text shown then and the text there at the save.
    precioMostrado_ = Text6->Text();
    Text15->setText(q.value(7).toString());
    Text23->setText(q.value(8).toString());
    Text22->setText(q.value(9).toString());

    Text16->setVisible(false);
    Label31->setVisible(false);
    Frame5->setVisible(true);
    g->setRow(0);
    g->setCol(0);
    g->setVisible(false);
}

// Unlocks the product already on screen. It reads nothing again, so the values edited are those
// loaded by the row click.
void Cat_Productos::Command2_Click()
{
    // Frame3 starts disabled and the row click does not enable it, so both it and Frame1 inside it
    // have to be opened here.
    Frame3->setEnabled(true);
    Frame1->setEnabled(true);
    Frame2->setVisible(true);
    Frame5->setVisible(false);
    Command21->setCaption(kAtualizar);
    // Without the permission the price fields are shown but closed, and the rest of the record can
    // still be edited.
    habilitarPrecios(Permisos::tiene(Permisos::Codigo::PRODUCTOS_MODIFICAR_PRECIOS));
    focusIfPossible(Text1);
}

// Gives nullopt both for a text that is not a code and for a code with no supplier. A supplier
// whose name is blank still gives a value, so callers must test the optional and not the text.
std::optional<QString> Cat_Productos::nombreProveedor(const QString& codigo)
{
    const auto n = lookup::codeOf(codigo);
    if (!n) return std::nullopt;
    const QVariant v = db::scalar(MYCONEX(), QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ?"),
                                  {*n});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

// Checks the whole record before writing: a failed check shows its message and returns with the
// record still open. After the write, both insert and update go back to the list and reload it.
void Cat_Productos::Command21_Click()
{
    if (Text9->Text().isEmpty()) Text9->setText(QStringLiteral("0"));
    // A list's text is one of its items, or what the product was loaded with.
    if (Text10->Text().isEmpty() || !Text1->inList()) {
        MsgBox(QStringLiteral("POR FAVOR, INFORME EL GRUPO"), vbOKOnly);
        return;
    }
    // The key in Text3 and the name in Combo1 must both be there. Text1_Click empties them when
    // the group changes, so a sub-group of the old group cannot be saved under the new one.
    if (Text3->Text().isEmpty() || !Combo1->inList()) {
        MsgBox(QStringLiteral("POR FAVOR, INFORME EL SUB-GRUPO"), vbOKOnly);
        return;
    }
    // The unit may stay empty; a unit given is one of the list's.
    if (!Text4->inList(true)) {
        MsgBox(QStringLiteral("POR FAVOR, INFORME LA UNIDAD"), vbOKOnly);
        return;
    }
    if (!lengthsFit(Frame1)) return;
    const bool nuevo = Command21->Caption() == kOk;

    // The supplier's name is taken with its code, whatever the name field shows.
    QString codProveedor = Text23->Text().trimmed();
    QString proveedor;
    if (!codProveedor.isEmpty()) {
        // Looked up again at the save because Text23 can be edited without pressing Return, which
        // leaves the name of another supplier in Text22.
        const auto nombre = nombreProveedor(codProveedor);
        if (!nombre) {
            MsgBox(QStringLiteral("PROVEEDOR NO ENCONTRADO"), vbOKOnly);
            focusIfPossible(Text23);
            return;
        }
        proveedor = *nombre;
        Text22->setText(proveedor);
        // Found by number ("007" is supplier 7): the product keeps the register's own code.
        codProveedor = lookup::partyCode(lookup::Register::Proveedores, codProveedor).value_or(codProveedor);
        Text23->setText(codProveedor);
    } else {
        // A product without a supplier is stored with code 0.
        codProveedor = QStringLiteral("0");
    }

    // The purchase price: always for a new product; on a change only when it was changed,
    // and only by a user who may change prices.
    bool escribirPrecio = nuevo;
    // The field shows no decimals. If 1500.25 is stored, the screen shows the amount without its
    // .25, and saving just a new description would overwrite it; with the text unchanged,
    // Precio_Compra is left out of the update.
    if (!nuevo && Text6->Text() != precioMostrado_) {
        // A different text may still be the same amount, such as one retyped without its thousands
        // separator. That counts as no change. If either text does not parse, it counts as a
        // change.
        const auto antes = ParseAmount(precioMostrado_);
        const auto ahora = ParseAmount(Text6->Text());
        escribirPrecio = !(antes && ahora && *antes == *ahora) &&
                         Permisos::tiene(Permisos::Codigo::PRODUCTOS_MODIFICAR_PRECIOS);
    }
    Decimal precio;
    // A blank price is not refused: it skips the check and precio keeps its default value.
    if (escribirPrecio && !Text6->Text().trimmed().isEmpty()) {
        const auto p = ParseBoundedAmount(Text6->Text());
        // Zero is accepted here, unlike in costo(), because nothing is divided by this price.
        if (!p || *p < Decimal(0)) {
            MsgBox(mensajeValorProducto(), vbOKOnly);
            focusIfPossible(Text6);
            return;
        }
        precio = *p;
    }

    // columnas and valores run in parallel: the value at position i belongs to the column at
    // position i. Anything added to or removed from one must be matched at the same place in the
    // other.
    QStringList columnas = {QStringLiteral("Produto"), QStringLiteral("Cod_Grupo"), QStringLiteral("Grupo"),
                            QStringLiteral("Cod_Sub_Grupo"), QStringLiteral("Subgrupo"), QStringLiteral("Unidad")};
    QVariantList valores = {Text2->Text(), Text10->Text(), Text1->Text(), Text3->Text(), Combo1->Text(), Text4->Text()};
    // With the price there are ten columns, without it nine. An insert has the ten, since
    // escribirPrecio starts out true for a new product.
    if (escribirPrecio) {
        columnas << QStringLiteral("Precio_Compra");
        valores << precio.toSql();
    }
    columnas << QStringLiteral("Obs") << QStringLiteral("Cod_Provedor") << QStringLiteral("Provedor");
    valores << Text15->Text() << codProveedor << proveedor;

    bool existe = true;
    if (nuevo) {
        QStringList marcas;
        // One placeholder per column. The column names joined into the SQL are the literals above;
        // what the user typed is only bound.
        for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
        // A new product is what it stores.
        db::transact(BD_S(),
                     db::Document{db::documentKey(QStringLiteral("NUEVO PRODUCTO"), QVariantList{columnas} + valores),
                                  QStringLiteral("PRODUCTO NUEVO %1").arg(Text2->Text().toUpper())},
                     [&] {
                         db::exec(BD_S(), QStringLiteral("INSERT INTO produtos (%1) VALUES (%2)")
                                              .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                  valores);
                     });
    } else {
        // The code comes from the caption set by the row click, as the record has no field for it.
        const QString codigo = Label41->Caption();
        const db::Document doc{
            db::documentKey(QStringLiteral("CAMBIAR PRODUCTO"), QVariantList{codigo, columnas} + valores),
            QStringLiteral("CAMBIO DEL PRODUCTO %1 (%2)").arg(codigo, Text2->Text().toUpper())};
        const db::Kept kept = db::transact(BD_S(), doc, [&] {
            // FOR UPDATE locks the row until the transaction ends, so the product cannot be
            // deleted by another session between this check and the UPDATE.
            const bool existe = db::exists(
                BD_S(), QStringLiteral("SELECT Cod_Produtos FROM produtos WHERE Cod_Produtos = ? FOR UPDATE"), {codigo});
            // The answer leaves the transaction through db::keep and is read from kept afterwards.
            // This local existe hides the outer one, so setting it alone would not reach the code
            // below.
            db::keep(BD_S(), QStringLiteral("existe"), existe);
            if (!existe) return;
            // Built afresh on every run: a run again after a deadlock starts from the full list.
            QStringList cols = columnas;
            QVariantList binds = valores;
            // Asked again as it is written: a price change needs the right now, not only when the field opened.
            if (escribirPrecio && !Permisos::tiene(Permisos::Codigo::PRODUCTOS_MODIFICAR_PRECIOS)) {
                // The column is certain to be found, because escribirPrecio is what put it in the
                // list. The index serves both lists, which keeps columns and values in step.
                const qsizetype i = cols.indexOf(QStringLiteral("Precio_Compra"));
                cols.removeAt(i);
                binds.removeAt(i);
            }
            QStringList asignaciones;
            for (const QString& c : cols) asignaciones << c + QStringLiteral(" = ?");
            // The code goes last because the WHERE placeholder follows those of the SET list.
            binds << codigo;
            db::exec(BD_S(), QStringLiteral("UPDATE produtos SET %1 WHERE Cod_Produtos = ?")
                                 .arg(asignaciones.join(QStringLiteral(", "))),
                     binds);
        });
        existe = kept.value(QStringLiteral("existe")).toBool();
    }
    // Only an update can get here with false; for a new product existe stays true. The list is
    // reloaded in both cases, so a product that has gone drops out of it.
    if (!existe) {
        MsgBox(QStringLiteral("ESTE PRODUCTO YA NO EXISTE"), vbOKOnly);
    }
    vistaLista();
    MSHFlexGrid1->setVisible(true);
    arm(Timer1);
    focusIfPossible(Text16);
}

// Goes back without reading the list again, as nothing was written; the grid still holds its rows.
void Cat_Productos::Command20_Click()
{
    vistaLista();
    MSHFlexGrid1->setVisible(true);
}

void Cat_Productos::Command1_Click()
{
    Command20_Click();
}

void Cat_Productos::Command9_Click()
{
    Unload();
}

// ---- group and sub-group

void Cat_Productos::listarSubGrupos()
{
    // Clear() comes first because the rows of the new group are added one by one. Callers that
    // want to keep the sub-group's text must save it before calling.
    Combo1->Clear();
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Sub_Grupo, Cod_Grupo FROM Sub_Grupo WHERE Grupo = ? "
                                                     "ORDER BY Cod_Sub_Grupo"),
                           {Text1->Text()});
    QString codGrupo;
    while (q.next()) {
        Combo1->AddItem(q.value(0).toString());
        codGrupo = q.value(1).toString();
    }
    // The group's code comes from its sub-group rows. A group with none leaves Text10 empty, and
    // Command21_Click then asks for the group.
    Text10->setText(codGrupo);
}

void Cat_Productos::Text1_Click()
{
    // Read before listarSubGrupos empties the list, so it can be put back when the group is the
    // same.
    const QString subGrupo = Combo1->Text();
    // Compared before grupoElegido_ is updated below; afterwards the two would be equal every
    // time. For a product loaded with "PRODUTO P/ VENTA", choosing that group again keeps its
    // sub-group, while "PRODUTO P/ MONTAGE" empties Text3 and Combo1.
    const bool otroGrupo = Text1->Text() != grupoElegido_;
    listarSubGrupos();
    grupoElegido_ = Text1->Text();
    // Another group: the sub-group chosen for the old one no longer applies.
    if (otroGrupo) {
        Text3->setText(QString());
        Combo1->setText(QString());
    } else {
        Combo1->setText(subGrupo);
    }
}

void Cat_Productos::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) focusIfPossible(Combo1);
}

// Needed for a product opened from the grid: its sub-group is only held as text and the list is
// empty until this runs. It refills the list alone and leaves the group code in Text10 and the key
// in Text3 as they are.
void Cat_Productos::Combo1_GotFocus()
{
    // The list follows the group; the sub-group shown stays until another is chosen.
    const QString subGrupo = Combo1->Text();
    Combo1->Clear();
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Sub_Grupo FROM Sub_Grupo WHERE Grupo = ? ORDER BY Cod_Sub_Grupo"),
                           {Text1->Text()});
    while (q.next()) Combo1->AddItem(q.value(0).toString());
    Combo1->setText(subGrupo);
}

// Turns the chosen name into its key. The comparison (Grupo = ?) is 1 for a row of the group shown
// and 0 for others, so descending order puts that group first, and the lowest Cod_Sub_Grupo
// settles a tie.
void Cat_Productos::Combo1_Click()
{
    // A name found in several groups takes the row of the group shown.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Sub_Grupo FROM Sub_Grupo WHERE Sub_Grupo = ? "
                                          "ORDER BY (Grupo = ?) DESC, Cod_Sub_Grupo LIMIT 1"),
                           {Combo1->Text(), Text1->Text()});
    if (q.next()) Text3->setText(q.value(0).toString());
}

void Cat_Productos::Combo1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) focusIfPossible(Text2);
}

// ---- supplier

void Cat_Productos::recibirProveedor(const QString& codigo)
{
    Text23->setText(codigo);
    // A code that finds no supplier leaves the name blank, so the name of the supplier before it
    // does not stay beside the new code.
    Text22->setText(nombreProveedor(codigo).value_or(QString()));
}

void Cat_Productos::Text23_KeyPress(int& KeyAscii)
{
    // Escape opens the supplier search instead of leaving the field; the pick comes back through
    // recibirProveedor.
    if (KeyAscii == vbKeyEscape) {
        lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Cat_Productos"));
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        // Moves on to the save button only when the supplier exists. Otherwise the focus stays in
        // the field, without a message; Command21_Click gives one if the code is still wrong at
        // the save.
        if (const auto nombre = nombreProveedor(Text23->Text())) {
            Text22->setText(*nombre);
            focusIfPossible(Command21);
        }
        return;
    }
    // Only digits make a supplier code.
    KeyAscii = KeyFilters::filter(KeyAscii, kDigitos, true, 0);
}

// ---- prices

std::optional<Decimal> Cat_Productos::costo(bool volverAlCosto)
{
    const auto c = ParseBoundedAmount(Text6->Text());
    // Zero is refused as well as negatives, because precioAPorcentaje divides by this cost.
    if (!c || *c <= Decimal(0)) {
        MsgBox(mensajeValorProducto(), vbOKOnly);
        if (volverAlCosto) focusIfPossible(Text6);
        return std::nullopt;
    }
    return c;
}

// Reads a percentage or a sale price and returns the user to the field that failed. The sign is
// not checked here, so a negative value that parses is passed on to the sums.
std::optional<Decimal> Cat_Productos::valorDe(QWidget* field, const QString& text)
{
    const auto v = ParseBoundedAmount(text);
    if (!v) {
        MsgBox(mensajeValorIncorrecto(), vbOKOnly);
        focusIfPossible(field);
    }
    return v;
}

// Return checks the cost, rewrites it in the display format and goes on to the unit. Zero passes
// here, but costo() refuses it once a markup is worked out.
void Cat_Productos::Text6_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    const auto c = ParseBoundedAmount(Text6->Text());
    if (!c || *c < Decimal(0)) {
        MsgBox(mensajeValorProducto(), vbOKOnly);
        return;
    }
    Text6->setText(Format(*c, kFormatoCosto));
    focusIfPossible(Text4);
}

// Works out a sale price from the cost and a markup percentage when Return is pressed. Cost 1000
// with 30 gives 1000 + 1000 * 30 / 100 = 1300. Other keys pass through untouched to the number
// filter.
void Cat_Productos::porcentajeAPrecio(int& KeyAscii, QWidget* pct, const QString& texto, TextBox* precio)
{
    if (KeyAscii != vbKeyReturn) return;
    const auto c = costo(true);
    if (!c) return;
    const auto p = valorDe(pct, texto);
    if (!p) return;
    // Two valid inputs can still give a result that Bounded does not accept. The message then
    // points at the percentage, and the price field keeps its earlier text.
    const auto venta = Bounded([&] { return *c + *c * *p / Decimal(100); });
    if (!venta) {
        MsgBox(mensajeValorIncorrecto(), vbOKOnly);
        focusIfPossible(pct);
        return;
    }
    precio->setText(Format(*venta, kFormatoVenta));
    focusIfPossible(precio);
}

// The reverse of porcentajeAPrecio: a sale price typed by hand gives its percentage over the cost.
// Cost 1000 with price 1300 gives (1300 / 1000 - 1) * 100 = 30, and price 900 gives -10.
void Cat_Productos::precioAPorcentaje(int& KeyAscii, TextBox* precio, MaskEdBox* pct, QWidget* siguiente)
{
    if (KeyAscii != vbKeyReturn) return;
    const auto c = costo(true);
    if (!c) return;
    const auto v = valorDe(precio, precio->Text());
    if (!v) return;
    // The division is sound because costo() has already turned away a cost of zero.
    const auto porcentaje = Bounded([&] { return (*v / *c - Decimal(1)) * Decimal(100); });
    if (!porcentaje) {
        MsgBox(mensajeValorIncorrecto(), vbOKOnly);
        focusIfPossible(precio);
        return;
    }
    pct->setText(Format(*porcentaje, kFormatoVenta));
    focusIfPossible(siguiente);
}

// Return leads from the cash percentage to its price, from there to the credit percentage and its
// price, and then to the unit.
void Cat_Productos::Text5_KeyPress(int& KeyAscii)
{
    porcentajeAPrecio(KeyAscii, Text5, Text5->Text(), Text7);
}

void Cat_Productos::Text11_KeyPress(int& KeyAscii)
{
    porcentajeAPrecio(KeyAscii, Text11, Text11->Text(), Text8);
}

// The percentage just used is worked out again from the price as it stands, so a price rounded by
// hand corrects Text5.
void Cat_Productos::Text7_KeyPress(int& KeyAscii)
{
    precioAPorcentaje(KeyAscii, Text7, Text5, Text11);
}

// Ends the markup steps by going to the unit list.
void Cat_Productos::Text8_KeyPress(int& KeyAscii)
{
    precioAPorcentaje(KeyAscii, Text8, Text11, Text4);
}

void Cat_Productos::Command10_Click()
{
    imprimirListado();
}
