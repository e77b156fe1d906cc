/*
 * Lists the fuel vouchers of a branch in a grid and shows one voucher at a time in a panel laid
 * over it, blank for a new one or filled from the row clicked. Form_Load fills the choice lists
 * and arms Timer2, whose tick queries the grid; choosing a branch or calling volverALista arms it
 * again. The caption of Command3 holds the mode, ADICIONAR or FINALIZAR, and Command2 reads it to
 * know what to undo. Click and change handlers keep the grey code and name fields in step with the
 * choices beside them.
 */
#include "allowances/Vehiculos_Vale_Combustibles.h"

#include "allowances/Vale_Catalogos.h"
#include "catalogs/VehiculosDepositos.h"
#include "ledger/Ledger.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/FlexGridModel.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"

#include <QPainter>
#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

constexpr quint32 kGrey = 0xE0E0E0;
constexpr quint32 kGreen = 0x00C000;
constexpr quint32 kInvoiceBack = 0xC0FFC0;
// The century is part of the mask, so a date takes six typed digits: day, month and the last two
// of the year.
const QString kDateMask = QStringLiteral("##/##/20##");
// Has to equal the word that the CASE in Timer2_Timer gives for state '0'; otherwise no pending
// row turns red.
const QString kPendiente = QStringLiteral("PENDIENTE");

// Hands back the same box, so that the constructor can wrap it around the creation of a field.
TextBox* grey(TextBox* t)
{
    t->setBackColor(kGrey);
    return t;
}

// The pictures the voucher prints, drawn once: the company logo, the brand logo and a thin
// double rule.
QImage textPicture(const QString& text, QSize size, int pointSize, bool bold)
{
    // pointSize is applied as a pixel size, so it is measured against the image height: 96 of 240
    // rows for the large logo, 36 of 46 for the small one.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("Carlito"));
    f.setPixelSize(pointSize);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x3A, 0x68));
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

QImage rulePicture()
{
    QImage img(935, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Filled rectangles one pixel high give exact rows 0 and 3, with two white rows left between
    // them.
    p.fillRect(0, 0, 935, 1, Qt::black);
    p.fillRect(0, 3, 935, 1, Qt::black);
    return img;
}

}  // namespace

// Builds the controls first and connects the handlers last. Frame3 is the voucher panel and holds
// Frame12 with the actions on a stored voucher and Frame1 with the data: Frame5 for the voucher
// itself, Frame4 for the fill. Later code shows, hides, enables or disables whole frames, so a
// control's parent decides in which modes it can be used.
Vehiculos_Vale_Combustibles::Vehiculos_Vale_Combustibles()
    : FormOf("Vehiculos_Vale_Combustibles", QStringLiteral("MARVO - CONTROL DE VALES COMBUSTIBLES"), 17445, 9990)
{
    setBackColor(0xC0E0FF);

    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 165, 14775, 9375);
    MSHFlexGrid1->setSelectionByRow(true);

    Frame2 = new Frame(this, "Frame2", 15000, 120, 2175, 1575);
    Command6 = new CommandButton(Frame2, "Command6", 120, 240, 1935, 555, QStringLiteral("NUEVO"));
    Command1 = new CommandButton(Frame2, "Command1", 120, 900, 1935, 555, QStringLiteral("SALIR"));
    Frame6 = new Frame(this, "Frame6", 15000, 3720, 2175, 1095, QStringLiteral("SUCURSAL"));
    Combo3 = new ComboBox(Frame6, "Combo3", 120, 480, 1935, 315, ComboBox::DropdownList);

    // The voucher panel stands over the list; NUEVO and SALIR stay reachable beside it.
    Frame3 = new Frame(this, "Frame3", 120, 120, 14775, 9495, QStringLiteral("  ADICIONAR VALE COMBUSTIBLE"));
    Frame3->setVisible(false);

    Frame12 = new Frame(Frame3, "Frame12", 120, 480, 1575, 2895);
    Command5 = new CommandButton(Frame12, "Command5", 120, 240, 1335, 555, QStringLiteral("FINALIZAR"));
    Command8 = new CommandButton(Frame12, "Command8", 120, 900, 1335, 555, QStringLiteral("&RE-IMPRIMIR"));
    // Stays disabled until MSHFlexGrid1_Click opens a pending voucher.
    Command8->setEnabled(false);
    Command9 = new CommandButton(Frame12, "Command9", 120, 1560, 1335, 555, QStringLiteral("&ELIMINAR"));
    Command9->setEnabled(false);
    Command10 = new CommandButton(Frame12, "Command10", 120, 2220, 1335, 555, QStringLiteral("VOLVER"));
    Frame12->setVisible(false);

    Frame1 = new Frame(Frame3, "Frame1", 1800, 480, 12735, 8175);
    Frame5 = new Frame(Frame1, "Frame5", 1080, 240, 10575, 4935, QStringLiteral(" DATOS DE VALE COMBUSTIBLE "));

    Label_Codigo = new Label(Frame5, "Label_Codigo", 120, 390, 1335, 255, QStringLiteral("CODIGO"));
    Label6 = new Label(Frame5, "Label6", 1560, 360, 1575, 285);
    Label6->setForeColor(vbRed);
    Label6->setFontBold(true);
    Label_Fecha = new Label(Frame5, "Label_Fecha", 6600, 390, 855, 255, QStringLiteral("FECHA"));
    Text3 = new MaskEdBox(Frame5, "Text3", 7560, 360, 1335, 285, kDateMask);

    Label_Vehiculo = new Label(Frame5, "Label_Vehiculo", 120, 810, 1335, 255, QStringLiteral("VEHICULO"));
    Combo2 = new ComboBox(Frame5, "Combo2", 1560, 780, 4095, 315);
    Text1 = grey(new TextBox(Frame5, "Text1", 5760, 780, 735, 285));
    Text1->setEnabled(false);
    Label_Chapa = new Label(Frame5, "Label_Chapa", 6600, 810, 855, 255, QStringLiteral("CHAPA"));
    Text12 = grey(new TextBox(Frame5, "Text12", 7560, 780, 1335, 285));
    Text12->setEnabled(false);

    Label_Valor = new Label(Frame5, "Label_Valor", 120, 1230, 1335, 255, QStringLiteral("VALOR VALE"));
    Text5 = new TextBox(Frame5, "Text5", 1560, 1200, 1575, 285);
    Label_Km = new Label(Frame5, "Label_Km", 3240, 1230, 1335, 255, QStringLiteral("KILOMETRAJE"));
    Text4 = new TextBox(Frame5, "Text4", 4560, 1200, 1095, 285);
    Text4->setMaxLength(30, QStringLiteral("KILOMETRAJE"));  // the width of Kilometrage
    Label_Combustible = new Label(Frame5, "Label_Combustible", 6000, 1230, 1455, 255, QStringLiteral("COMBUSTIBLE"));
    Text2 = new ComboBox(Frame5, "Text2", 7560, 1200, 2895, 315);

    Label_Motorista = new Label(Frame5, "Label_Motorista", 120, 1890, 1335, 255, QStringLiteral("MOTORISTA"));
    Text13 = new TextBox(Frame5, "Text13", 1560, 1860, 855, 285);
    // The code is not typed: Escape in this field opens the employee lookup, and Text13_Change
    // finds the name for Text14.
    Text13->setLocked(true);
    Text14 = grey(new TextBox(Frame5, "Text14", 2520, 1860, 7935, 285));
    Text14->setEnabled(false);

    Label_Surtidor = new Label(Frame5, "Label_Surtidor", 120, 2310, 1335, 255, QStringLiteral("SURTIDOR"));
    Combo1 = new ComboBox(Frame5, "Combo1", 1560, 2280, 7935, 315);
    Text9 = grey(new TextBox(Frame5, "Text9", 9600, 2280, 855, 285));
    Text9->setEnabled(false);

    Label_Motivo = new Label(Frame5, "Label_Motivo", 120, 2730, 1335, 255, QStringLiteral("MOTIVO"));
    Combo4 = new ComboBox(Frame5, "Combo4", 1560, 2700, 7935, 315);
    Text6 = grey(new TextBox(Frame5, "Text6", 9600, 2700, 855, 285));
    Text6->setEnabled(false);
    // Never shown, yet needed: it carries the cost centre code of the chosen expense type, which
    // centroConProyecto compares.
    Text15 = grey(new TextBox(Frame5, "Text15", 9600, 3060, 855, 285));
    Text15->setEnabled(false);
    Text15->setVisible(false);
    Combo5 = new ComboBox(Frame5, "Combo5", 1560, 3060, 7935, 315);
    Combo5->setVisible(false);

    Frame7 = new Frame(Frame5, "Frame7", 120, 3480, 10335, 1095);
    // Project and customer appear only when the expense type belongs to the cost centre charged to
    // a project.
    Frame7->setVisible(false);
    Label_Proyecto = new Label(Frame7, "Label_Proyecto", 0, 150, 1335, 255, QStringLiteral("PROYECTO"));
    Text23 = new TextBox(Frame7, "Text23", 1440, 120, 855, 285);
    Text22 = grey(new TextBox(Frame7, "Text22", 2400, 120, 7935, 285));
    Text22->setLocked(true);
    Label_Cliente = new Label(Frame7, "Label_Cliente", 0, 540, 1335, 255, QStringLiteral("CLIENTE"));
    Text24 = grey(new TextBox(Frame7, "Text24", 1440, 510, 855, 285));
    Text24->setLocked(true);
    Text25 = grey(new TextBox(Frame7, "Text25", 2400, 510, 7935, 285));
    Text25->setLocked(true);

    Frame4 = new Frame(Frame1, "Frame4", 1080, 5280, 10575, 1815, QStringLiteral(" COMPROVAR VALE "));
    Frame4->setBackColor(kInvoiceBack);
    // The fill data come into view when a voucher is being finalized or when one that is no longer
    // pending is opened.
    Frame4->setVisible(false);
    Label_Fecha_Abastecido = new Label(Frame4, "Label_Fecha_Abastecido", 120, 390, 1335, 255, QStringLiteral("FECHA"));
    MaskEdBox1 = new MaskEdBox(Frame4, "MaskEdBox1", 1560, 360, 1335, 285, kDateMask);
    Label_Nota = new Label(Frame4, "Label_Nota", 3240, 390, 1575, 255, QStringLiteral("Nº NOTA LEGAL"));
    Text10 = new TextBox(Frame4, "Text10", 4920, 360, 2175, 285);
    Text10->setMaxLength(60, QStringLiteral("NOTA LEGAL"));  // the width of Nota_Legal and Factura_Legal
    Label_Abastecido = new Label(Frame4, "Label_Abastecido", 120, 870, 1815, 255, QStringLiteral("VALOR ABASTECIDO"));
    Text7 = new TextBox(Frame4, "Text7", 1920, 840, 1575, 285);
    Label_Gs = new Label(Frame4, "Label_Gs", 3600, 870, 495, 255, QStringLiteral("G$"));
    Label_Litros = new Label(Frame4, "Label_Litros", 4320, 870, 1455, 255, QStringLiteral("CANT. LITROS"));
    Text8 = new TextBox(Frame4, "Text8", 5760, 840, 1095, 285);
    Label_Precio = new Label(Frame4, "Label_Precio", 7200, 870, 1095, 255, QStringLiteral("PRECIO LT"));
    Text11 = grey(new TextBox(Frame4, "Text11", 8400, 840, 1335, 285));
    // The price per litre is worked out from value and litres when Enter is pressed in Text8, so
    // it takes no typing.
    Text11->setEnabled(false);

    // One button serves both modes. Its caption is not mere text: Command2_Click compares it with
    // "ADICIONAR", so a new wording must be changed there as well.
    Command3 = new CommandButton(Frame1, "Command3", 6240, 7320, 2535, 615, QStringLiteral("ADICIONAR"));
    Command3->setBackColor(kGreen);
    Command2 = new CommandButton(Frame1, "Command2", 9000, 7320, 2535, 615, QStringLiteral("CANCELAR"));
    Command2->setBackColor(vbRed);

    Picture2 = new PictureBox(this, "Picture2", 0, 0, 9350, 32);
    Picture2->setPicture(QPixmap::fromImage(rulePicture()));
    Picture2->setVisible(false);
    Image1 = new PictureBox(this, "Image1", 0, 0, 3500, 1200);
    Image1->setPicture(QPixmap::fromImage(textPicture(QStringLiteral("MARVO S.A."), QSize(700, 240), 96, true)));
    Image1->setVisible(false);
    Image2 = new PictureBox(this, "Image2", 0, 0, 1450, 230);
    Image2->setPicture(QPixmap::fromImage(textPicture(QStringLiteral("MARVO"), QSize(290, 46), 36, true)));
    Image2->setVisible(false);

    // An interval of 0 keeps the timer still; arm() starts it and Timer2_Timer sets it back to 0.
    Timer2 = new Timer(this, "Timer2", 0);

    upperCase({Text1, Text5, Text7, Text8, Text10});

    // Keys: Enter moves on; the lists take no typing (Backspace and Enter pass) and no Delete.
    Text3->KeyPress = [this](int& k) { enterMovesOn(k, Combo2); };
    Combo2->KeyPress = [this](int& k) {
        // The key is filtered before enterMovesOn sees it. Enter passes the filter, so it still
        // moves the focus.
        k = keys_.NAO_DIJITAR(k);
        enterMovesOn(k, Text5);
    };
    Text5->KeyPress = [this](int& k) { Text5_KeyPress(k); };
    Text4->KeyPress = [this](int& k) {
        k = keys_.SOLONUMERO(k);
        enterMovesOn(k, Text2);
    };
    Text2->KeyPress = [this](int& k) {
        k = keys_.NAO_DIJITAR(k);
        enterMovesOn(k, Text13);
    };
    Text13->KeyPress = [this](int& k) { Text13_KeyPress(k); };
    Combo1->KeyPress = [this](int& k) {
        k = keys_.NAO_DIJITAR(k);
        enterMovesOn(k, Combo4);
    };
    Combo4->KeyPress = [this](int& k) { Combo4_KeyPress(k); };
    Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
    MaskEdBox1->KeyPress = [this](int& k) { enterMovesOn(k, Text10); };
    Text10->KeyPress = [this](int& k) { enterMovesOn(k, Text7); };
    Text7->KeyPress = [this](int& k) { Text7_KeyPress(k); };
    Text8->KeyPress = [this](int& k) { Text8_KeyPress(k); };
    // Delete does not arrive as a KeyPress, so the filters above cannot stop it and it is blocked
    // separately.
    blockDeleteOn({Combo1, Combo2, Combo4, Text2});
    // The voucher's and the fill's values are whole guaraníes, the kilometrage whole, the
    // litres keep the two decimals of their column.
    for (TextBox* t : {Text5, Text7, Text4}) t->setQuantity(0);
    Text8->setQuantity(2);

    Text13->Change = [this] { Text13_Change(); };
    Combo1->Click = [this] { Combo1_Click(); };
    Combo2->Click = [this] { Combo2_Click(); };
    Combo3->Click = [this] { Combo3_Click(); };
    Combo4->Click = [this] { Combo4_Click(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
}

QString Vehiculos_Vale_Combustibles::mensajeIncompleto()
{
    return QStringLiteral("POR FAVOR COMPLETE TODOS OS CAMPOS");
}

QString Vehiculos_Vale_Combustibles::mensajeSinProveedor()
{
    return QStringLiteral("ERROR, NO ENCONTRAMOS EL PROVEEDOR");
}

QString Vehiculos_Vale_Combustibles::mensajeYaFinalizado()
{
    return QStringLiteral("ESTE VALE YA FUE FINALIZADO");
}

QString Vehiculos_Vale_Combustibles::mensajeSinVale()
{
    return QStringLiteral("ERROR, NO ENCONTRAMOS EL VALE");
}

QString Vehiculos_Vale_Combustibles::mensajeImpresion()
{
    return QStringLiteral("LA IMPRESION SE CANCELO");
}

// The connections are opened first because the lists below are queried through them. Each list is
// left with an empty text after filling, so that nothing counts as chosen until the user chooses.
void Vehiculos_Vale_Combustibles::Form_Load()
{
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
    arm(Timer2);
    for (const char* fuel : {"ALCOHOL", "DIESEL COMUN", "DIESEL SUPER", "NAFTA COMUN", "NAFTA SUPER"})
        Text2->AddItem(QString::fromLatin1(fuel));
    Text2->setText(QString());
    // The vehicles are kept as well as listed: Combo2_Click looks up the code and the plate in
    // vehiculos_ without another query.
    vehiculos_ = catalogs::vehiculosHabilitados(MYCONEX());
    catalogs::llenarVehiculos(Combo2, vehiculos_);
    Combo2->setText(QString());
    for (const QString& s : vale::surtidores(MYCONEX())) Combo1->AddItem(s);
    Combo1->setText(QString());
    for (const QString& t : vale::tiposDeCombustible(MYCONEX())) Combo4->AddItem(t);
    Combo4->setText(QString());
    Combo3->AddItem(vale::kSucursal);
    // The grid query filters by the text of Combo3, so the branch has to be set before the timer
    // ticks.
    Combo3->setListIndex(0);
    Combo3_Click();
}

void Vehiculos_Vale_Combustibles::Combo3_Click()
{
    // The grid is not read here; the query waits for the tick, and arming an already armed timer
    // still leads to one reload.
    arm(Timer2);
}

// Reloads the grid from the table. The ORDER BY names the table before Estado so that it sorts by
// the stored code and not by the alias: '0' comes before '1', while the words would put FINALIZADO
// before PENDIENTE.
void Vehiculos_Vale_Combustibles::Timer2_Timer()
{
    // Makes the timer fire once per arming; without it the query would run again at every
    // interval.
    Timer2->setInterval(0);
    FlexGrid* g = MSHFlexGrid1;
    // The grid stays hidden while rows, widths and titles change, so the half-built state is not
    // seen.
    g->setVisible(false);
    // Opening a voucher hides the branch frame, and the reload brings it back.
    Frame6->setVisible(true);
    // The state comes as its word; pending vouchers first (by the stored code), newest first.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Vale, Fecha_Vale, Vehiculo, Valor_Vale, Funcionario, Surtidor, "
                                          "CASE Estado WHEN '0' THEN 'PENDIENTE' WHEN '1' THEN 'FINALIZADO' "
                                          "ELSE Estado END AS Estado, Usuario FROM control_vale_combustibles "
                                          "WHERE Sucursal = ? ORDER BY control_vale_combustibles.Estado, Cod_Vale DESC"),
                           {Combo3->Text()});
    // Each row is formatted as it is bound: the value "#,##0", a pending voucher in red.
    bindRows(g, q, [](BoundRow& r) {
        // Columns are numbered as in the SELECT: 3 is Valor_Vale and 6 is Estado, already turned
        // into its word. Moving a column in the query means changing these numbers, the widths and
        // the titles.
        r.setText(3, Format(Decimal::fromVariant(r.text(3)), QStringLiteral("#,##0")));
        if (r.textIs(6, kPendiente)) r.setColors(vbRed, 0);
    });
    // With no vouchers the grid keeps its title row and one blank row. A click on the blank row
    // finds no code in it and opens nothing. The row count is tested first, so that row 1 is read
    // only if it exists.
    if (g->Rows() <= 1 || g->TextMatrix(1, 0).isEmpty()) {
        g->Clear();
        g->setRows(2);
    }
    // Columns, widths and titles are set after the binding and after a possible Clear, either of
    // which may have changed them.
    g->setCols(8);
    const int widths[] = {900, 1200, 2500, 1150, 2600, 3000, 1500, 1500};
    const char* titles[] = {"COD VALE", "FECHA", "VEHICULO", "VALOR VALE", "MOTORISTA", "SURTIDOR", "ESTADO", "USUARIO"};
    for (int c = 0; c < 8; ++c) {
        g->setColWidth(c, widths[c]);
        g->setTextMatrix(0, c, QString::fromLatin1(titles[c]));
    }
    g->setVisible(true);
}

// Empties the fields of both the voucher and the fill, so that nothing of the voucher shown before
// stays in the next one. Callers run it before they write their own values.
void Vehiculos_Vale_Combustibles::Limpiar_Vale()
{
    for (TextBox* t : {Text1, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12, Text13, Text14,
                       Text15, Text22, Text23, Text24, Text25})
        t->setText(QString());
    for (ComboBox* c : {Text2, Combo1, Combo2, Combo4, Combo5}) {
        c->setText(QString());
        // Goes with hold() in MSHFlexGrid1_Click: emptying the text alone would leave the value
        // kept from an earlier voucher.
        c->forget();
    }
    Text3->Clear();
    MaskEdBox1->Clear();
}

// Lays the panel over the grid at a fixed place without changing its size. raise() is needed
// because both are children of the form and share the same area.
void Vehiculos_Vale_Combustibles::mostrarPanel()
{
    Frame3->Move(120, 120, Frame3->Width(), Frame3->Height());
    Frame3->setVisible(true);
    Frame3->raise();
}

// Closes the panel and has the grid read again, which suits a return after a stored change.
// Command10_Click and the ADICIONAR branch of Command2_Click close it without a reload.
void Vehiculos_Vale_Combustibles::volverALista()
{
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    arm(Timer2);
}

bool Vehiculos_Vale_Combustibles::centroConProyecto() const
{
    // Depends on Text15, so the expense type has to be written to the fields before this is asked.
    return Text15->Text() == vale::kCentroConProyecto;
}

// Opens the clicked voucher for viewing. The row gives only the code; the fields are read afresh
// from the table. The state then decides which actions are offered, and the panel is shown last,
// once it is filled.
void Vehiculos_Vale_Combustibles::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    const int row = g->MouseRow();
    // Row 0 holds the titles, so a click there opens nothing.
    if (row <= 0) return;
    g->setRow(row);
    Limpiar_Vale();
    Label6->setCaption(g->TextMatrix(row, 0));
    const auto cod = lookup::codeOf(Label6->Caption());
    // A row without a usable code, such as the blank one of an empty list, ends here with the
    // panel still closed.
    if (!cod) return;
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Fecha_Vale, Cod_Vehiculo, Vehiculo, Chapa, Valor_Vale, Kilometrage, "
                                          "Combustible, Cod_Funcionario, Funcionario, Cod_Surtidor, Surtidor, "
                                          "Fecha_Abastecido, Nota_Legal, Valor_Abastecido, Litros, Precio_Litro, "
                                          "Estado, Cod_Tipo_Gasto, Cod_Cliente, Cliente, Cod_Proyecto, Proyecto "
                                          "FROM control_vale_combustibles WHERE Cod_Vale = ?"),
                           {*cod});
    // The voucher may have gone since the list was read; then nothing opens.
    if (!q.next()) return;
    // Values are fetched by column name, so the order of the SELECT does not matter here, unlike
    // in the grid.
    auto text = [&q](const char* column) { return q.value(column).toString(); };
    auto amount = [&q](const char* column) {
        return Format(Decimal::fromVariant(q.value(column)), QStringLiteral("#,##0"));
    };
    Text3->setText(FormatDate(q.value("Fecha_Vale").toDate()));
    Text1->setText(text("Cod_Vehiculo"));
    // What the voucher holds stays valid without a new choice in the lists.
    Combo2->hold(text("Vehiculo"));
    Text12->setText(text("Chapa"));
    Text5->setText(amount("Valor_Vale"));
    Text4->setText(text("Kilometrage"));
    Text2->hold(text("Combustible"));
    // The code goes before the name: writing it runs Text13_Change, which puts the employee's
    // present name in Text14. The next line then replaces that with the name stored in the
    // voucher. In the opposite order the stored name would be lost.
    Text13->setText(text("Cod_Funcionario"));
    Text14->setText(text("Funcionario"));
    Text9->setText(text("Cod_Surtidor"));
    Combo1->hold(text("Surtidor"));

    // The voucher stores only the code of its expense type, so description and cost centre come
    // from the catalog as it is now. If the type no longer exists, these fields stay empty.
    if (const auto tipo = vale::tipoGasto(MYCONEX(), text("Cod_Tipo_Gasto"))) {
        Text6->setText(tipo->codigo);
        Combo4->hold(tipo->descripcion);
        Text15->setText(tipo->codCentro);
        Combo5->setText(tipo->centro);
        // Comes after Text15 is written, since the test reads the cost centre from there.
        Frame7->setVisible(centroConProyecto());
    }
    Text24->setText(text("Cod_Cliente"));
    Text25->setText(text("Cliente"));
    Text23->setText(text("Cod_Proyecto"));
    Text22->setText(text("Proyecto"));

    // State '0' is a pending voucher: it can be finalized or printed again, and it has no fill
    // data to show. In any other state the fill is shown but locked, and both buttons are
    // disabled.
    if (text("Estado") == QLatin1String("0")) {
        Frame4->setVisible(false);
        Command5->setEnabled(true);
        Command8->setEnabled(true);
    } else {
        MaskEdBox1->setText(FormatDate(q.value("Fecha_Abastecido").toDate()));
        Text10->setText(text("Nota_Legal"));
        Text7->setText(amount("Valor_Abastecido"));
        // Litres as typed: the decimal comma, decimals only where there are some.
        QString litros = Format(Decimal::fromVariant(q.value("Litros")), QStringLiteral("0.##"));
        // The format leaves a bare comma on whole litres: 40 comes out as "40," and is cut to
        // "40", while 35.5 stays "35,5".
        if (litros.endsWith(QLatin1Char(','))) litros.chop(1);
        Text8->setText(litros);
        Text11->setText(amount("Precio_Litro"));
        Frame4->setEnabled(false);
        Frame4->setVisible(true);
        Command5->setEnabled(false);
        Command8->setEnabled(false);
    }
    // Viewing has nothing to confirm or cancel. Command5_Click brings both buttons back when
    // finalizing starts.
    Command3->setVisible(false);
    Command2->setVisible(false);
    Frame6->setVisible(false);
    // The voucher's own data are read-only once stored, also while it is being finalized;
    // Command6_Click enables them again for a new voucher.
    Frame5->setEnabled(false);
    Frame12->setVisible(true);
    mostrarPanel();
}

void Vehiculos_Vale_Combustibles::Combo2_Click()
{
    // The vehicle of the item chosen (two vehicles may share a description).
    const QString codigo = catalogs::codigoElegido(Combo2);
    // The search goes by code, so the plate belongs to the very item chosen. If no vehicle has
    // that code, both fields keep what they held.
    for (const catalogs::Vehiculo& v : vehiculos_) {
        if (v.codigo != codigo) continue;
        Text1->setText(v.codigo);
        Text12->setText(v.chapa);
        return;
    }
}

void Vehiculos_Vale_Combustibles::Combo1_Click()
{
    // Only the name is known from the list, so equal names lead to the first code. A name that is
    // not found leaves Text9 as it was.
    if (const auto cod = vale::codigoSurtidor(MYCONEX(), Combo1->Text())) Text9->setText(*cod);
}

// Carries the chosen description over to the type code and to the hidden cost centre fields, on
// which the project fields depend.
void Vehiculos_Vale_Combustibles::Combo4_Click()
{
    if (const auto tipo = vale::tipoGastoPorDescripcion(MYCONEX(), Combo4->Text())) {
        Text6->setText(tipo->codigo);
        Text15->setText(tipo->codCentro);
        Combo5->setText(tipo->centro);
    }
    // Has to follow the writing of Text15; asked earlier, it would answer for the type chosen
    // before.
    Frame7->setVisible(centroConProyecto());
}

void Vehiculos_Vale_Combustibles::Combo4_KeyPress(int& KeyAscii)
{
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    // Enter goes to the project only when the cost centre calls for one, which is also when Frame7
    // is shown; otherwise it goes straight to the confirm button.
    if (centroConProyecto())
        focusIfPossible(Text23);
    else
        focusIfPossible(Command3);
}

void Vehiculos_Vale_Combustibles::Text13_KeyPress(int& KeyAscii)
{
    // The text passed tells the lookup which screen asked, so that the pick lands in this voucher
    // and not in another form that uses the same dialog.
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Vale_Combustibles"));
    enterMovesOn(KeyAscii, Combo1);
}

void Vehiculos_Vale_Combustibles::Text23_KeyPress(int& KeyAscii)
{
    // Escape is tested before the filter, which lets only Backspace and Enter through and would
    // swallow it.
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proyectos::Label2, QStringLiteral("Vale_Combustibles"));
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
    enterMovesOn(KeyAscii, Command3);
}

void Vehiculos_Vale_Combustibles::Text13_Change()
{
    // Any employee, enabled or not; no such employee empties the name.
    QString name;
    // An empty or unusable code skips the query and leaves name empty.
    if (const auto code = lookup::codeOf(Text13->Text())) {
        const QVariant v = db::scalar(MYCONEX(),
                                      QStringLiteral("SELECT Nombre FROM Funcionarios WHERE Cod_Funcionario = ? "
                                                     "ORDER BY Vendedor LIMIT 1"),
                                      {*code});
        if (v.isValid()) name = v.toString();
    }
    // Written in every case, so the name of a former employee code never stays beside a new one.
    Text14->setText(name);
}

namespace {
// Enter in an amount field shows the amount "#,##0"; a text that is no amount stays as typed
// (storing refuses it).
void formatAmount(TextBox* t)
{
    if (const auto v = ParseAmount(t->Text())) t->setText(Format(*v, QStringLiteral("#,##0")));
}
}  // namespace

void Vehiculos_Vale_Combustibles::Text5_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    // The amount is formatted before the focus leaves, so the user sees how it was read. Other
    // keys return above, and leaving the field without Enter does not format it.
    formatAmount(Text5);
    focusIfPossible(Text4);
}

void Vehiculos_Vale_Combustibles::Text7_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    formatAmount(Text7);
    focusIfPossible(Text8);
}

// Works out the whole price per litre from the two texts. The result is empty when either text is
// no amount, when either value is zero or negative, or when the litres round to nothing. It
// touches no field, so it can be called with any pair of texts.
std::optional<Decimal> Vehiculos_Vale_Combustibles::precioLitro(const QString& valor, const QString& litros)
{
    auto v = ParseBoundedAmount(valor);
    // The value in whole guaraníes, as its field shows it and the voucher stores it.
    if (v) v = AsCurrency(*v, ledger::kGs);
    const auto l = ParseBoundedAmount(litros);
    // Both are checked before they are dereferenced; the order of the tests matters.
    if (!v || !l || *v <= 0 || *l <= 0) return std::nullopt;
    // The litres as they are stored (two decimals), so that the price matches the row.
    const Decimal stored = l->round(2);
    // A positive quantity can still round to zero: 0.004 litres becomes 0.00, and the division
    // below would fail.
    if (stored <= 0) return std::nullopt;
    // 350000 for 40.5 litres is 8641.97..., which gives 8642. Rounding comes after the division,
    // so that no precision is lost on the way.
    return Bounded([&] { return (*v / stored).round(0); });
}

void Vehiculos_Vale_Combustibles::Text8_KeyPress(int& KeyAscii)
{
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    const auto precio = precioLitro(Text7->Text(), Text8->Text());
    // When no price can be worked out the field is emptied, so an old price does not stay beside
    // new figures.
    Text11->setText(precio ? Format(*precio, QStringLiteral("#,##0")) : QString());
    focusIfPossible(Command3);
}

// Turns the panel into a blank form for a new voucher. It undoes what viewing one leaves behind:
// Frame5 disabled, the action frame visible, the confirm buttons hidden and the fill data possibly
// on show.
void Vehiculos_Vale_Combustibles::Command6_Click()
{
    nuevo_.begin();
    // Brings FECHA_SERVIDOR up to date, so it has to run before that date is proposed below.
    Comandos_Consultas::Hora_Servidor();
    Frame2->setVisible(false);
    Frame4->setVisible(false);
    Frame5->setEnabled(true);
    Frame12->setVisible(false);
    mostrarPanel();
    Command3->setVisible(true);
    Command2->setVisible(true);
    Command3->setCaption(QStringLiteral("ADICIONAR"));
    Frame3->setCaption(QStringLiteral(" ADICIONAR VALE COMBUSTIBLE "));
    Label6->setCaption(QStringLiteral("NUEVO"));
    Limpiar_Vale();
    // Set after Limpiar_Vale, which empties Text3 too. The date proposed is the server's, not that
    // of this computer.
    Text3->setText(FormatDate(Comandos_Consultas::FECHA_SERVIDOR.date()));
    // Comes last, because a control can take the focus only once its panel is visible and its
    // frame enabled.
    Text3->SetFocus();
}

// Switches the voucher on view to finalizing: the fill data open for typing and the two confirm
// buttons take the place of the action frame. Nothing is stored yet.
void Vehiculos_Vale_Combustibles::Command5_Click()
{
    Command3->setVisible(true);
    Command2->setVisible(true);
    Frame12->setVisible(false);
    Frame4->setVisible(true);
    // Viewing a voucher that is no longer pending disables this frame, so showing it is not
    // enough; it must be enabled before the date takes the focus.
    Frame4->setEnabled(true);
    Command3->setCaption(QStringLiteral("FINALIZAR"));
    MaskEdBox1->SetFocus();
}

void Vehiculos_Vale_Combustibles::Command2_Click()
{
    // Cancelling a new voucher closes the panel, and the grid needs no reload since nothing was
    // added. Cancelling a finalization goes back to viewing the same voucher. The fill values
    // typed so far stay in the hidden fields until Limpiar_Vale runs for the next voucher.
    if (Command3->Caption() == QLatin1String("ADICIONAR")) {
        Frame3->setVisible(false);
        Frame2->setVisible(true);
        return;
    }
    Frame12->setVisible(true);
    Frame4->setVisible(false);
    Command3->setVisible(false);
    Command2->setVisible(false);
}

void Vehiculos_Vale_Combustibles::Command10_Click()
{
    // Viewing changes no data, so the panel closes without arming the timer and the grid keeps its
    // rows.
    Frame3->setVisible(false);
    Frame2->setVisible(true);
}

void Vehiculos_Vale_Combustibles::Command1_Click()
{
    Unload();
}
