/*
 * Shows the purchase orders of one branch in a grid and, in a panel over it, one order with its
 * lines, from entry through changes to the finalisation that turns it into payables. Display
 * queries read through MYCONEX, while writes run as documents in db::transact on BD_S. The mode
 * lives in captions: Label6 holds the order's number or NUEVO, Command3 chooses between saving the
 * header and finalising, and Command11 between adding and changing a line. Handlers don't refill
 * the grids themselves but arm Timer1 for the lines or Timer2 for the list. An order is first
 * stored together with its first line, and later writes go through only while its Estado is '0'.
 */
#include "purchasing/Control_Orden_Compra.h"

#include "catalogs/Cat_Productos.h"
#include "ledger/Ledger.h"
#include "lookup/Lookup.h"
#include "purchasing/OrdenCompraComun.h"
#include "purchasing/PanelLinea.h"
#include "runtime/Db.h"
#include "runtime/Errors.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/Look.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// These captions are compared as well as shown: Command3_Click, Command11_Click and
// MSHFlexGrid2_Click branch on them. Set a button's text through the constant, because a literal
// that differs by one letter leaves the button without a matching branch.
const QString kNuevo = QStringLiteral("NUEVO");
const QString kAdicionar = QStringLiteral("ADICIONAR");
const QString kConfirmar = QStringLiteral("CONFIRMAR");
const QString kFinalizar = QStringLiteral("FINALIZAR");
const QString kModificar = QStringLiteral("MODIFICAR");
const QString kMascara = QStringLiteral("##/##/20##");
const QString kFmtPrecio = QStringLiteral("#,###.##");
// Has to stay the same pattern as kFmtValorEnter. Enter rewrites Text7 with that one and finalizar
// compares the text with Label1, written with this one; if they drifted apart, a right amount
// would be refused.
const QString kFmtValor = QStringLiteral("#,##0");

// Every grid of the screen: amounts arrive as the database writes them.
Decimal valorDe(const QString& cell)
{
    // A cell that gives no number counts as zero, so it adds nothing to a total and doesn't stop
    // the filling of the grid.
    return Decimal::fromSql(cell).value_or(Decimal());
}

// Inside a writing transaction: true when the order is still pending; its row stays locked
// until the transaction ends, so a finalisation cannot slip in between. The order's turn is
// taken too: the lock holds writers back on this server only, while the turn is a write,
// so two nodes of a cluster changing the same order (a line and its finalisation, two new
// lines) conflict and one of them runs again and finds what the other did.
bool pendiente(QSqlDatabase conn, qint64 orden)
{
    QSqlQuery q = db::exec(conn, QStringLiteral("SELECT Estado FROM orden_compra WHERE Cod_Mov_Orden = ? FOR UPDATE"),
                           {orden});
    // An order that no longer exists is treated like one that is not pending, and no turn is taken
    // for it.
    if (!q.next()) return false;
    // The turn is named after the order, "orden_compra.57" for order 57, so work on different
    // orders asks for different turns. It is taken before Estado is looked at, so a refused caller
    // has taken it too.
    db::takeTurn(conn, QStringLiteral("orden_compra.") + QString::number(orden));
    return q.value(0).toString() == QLatin1String("0");
}

// Inside a writing transaction that holds the order's turn: the lines the order has now.
int lineasDe(QSqlDatabase conn, qint64 orden)
{
    // A locking read returns the latest committed rows instead of the transaction's snapshot. With
    // a plain SELECT, a line committed by another station after the snapshot could be left out of
    // the count and the limit passed.
    return db::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM orden_compra_itens WHERE Cod_Orden = ? LOCK IN SHARE MODE"),
                      {orden})
        .toInt();
}

// Runs one statement on a line of the order, as the document `doc`, when the order is still
// pending; false when it was not (nothing written). What it found is kept with the write, so
// that an earlier press whose answer was lost gives it back.
bool enOrdenPendiente(const db::Document& doc, qint64 orden, const QString& sql, const QVariantList& binds)
{
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // The check comes first because it also locks the order's row; the statement then runs
        // under that lock, in the same transaction.
        const bool sigue = pendiente(BD_S(), orden);
        db::keep(BD_S(), QStringLiteral("pendiente"), sigue);
        if (sigue) db::exec(BD_S(), sql, binds);
    });
    return kept.value(QStringLiteral("pendiente")).toBool();
}

// A NULL date, such as the invoice date of an order without one, becomes empty text instead of a
// formatted null date.
QString fechaTexto(const QVariant& v)
{
    return v.isNull() ? QString() : FormatDate(v.toDate());
}

}  // namespace

QString Control_Orden_Compra::mensajeLimite() { return orden_compra::mensajeLimiteLineas(); }
QString Control_Orden_Compra::mensajeDescripcion()
{
    return QStringLiteral("POR FAVOR INFORME LA DESCRIPCION DEL PRODUTO CORRECTAMENTE");
}
QString Control_Orden_Compra::mensajeFecha() { return QStringLiteral("LA FECHA ESTA INCORRECTA"); }
QString Control_Orden_Compra::mensajeNumeros()
{
    return QStringLiteral("POR FAVOR INFORME LA CANTIDAD Y EL PRECIO CORRECTAMENTE");
}
QString Control_Orden_Compra::mensajeProveedor() { return QStringLiteral("ERROR, NO ENCONTRAMOS EL PROVEEDOR"); }
QString Control_Orden_Compra::mensajeCampos() { return QStringLiteral("POR FAVOR COMPLETE TODOS OS CAMPOS"); }
QString Control_Orden_Compra::mensajeValor() { return QStringLiteral("EL VALOR DEL VALE NO COINCIDE"); }
// The text promises that nothing was written, so it may follow only paths that left the order
// alone: a refusal by pendiente(), a header update that found no pending row, or a finalisation
// whose order is gone.
QString Control_Orden_Compra::mensajeNoPendiente()
{
    return QStringLiteral("ESTA ORDEN YA NO ESTA PENDIENTE, NO SE GRABO NINGUN CAMBIO");
}
QString Control_Orden_Compra::mensajeProyecto() { return QStringLiteral("ERROR, NO ENCONTRAMOS EL PROYECTO"); }
// Given when the header is saved while Label6 holds no order number. The header alone is never
// inserted; Command11_Click stores it with the first line.
QString Control_Orden_Compra::mensajeSinItems()
{
    return QStringLiteral("LA ORDEN SE GRABA CON SU PRIMER PRODUCTO, POR FAVOR ADICIONE UN PRODUCTO");
}
QString Control_Orden_Compra::preguntaEliminar() { return QStringLiteral("Esta seguro que desea ELIMINAR "); }

Control_Orden_Compra::Control_Orden_Compra()
    : FormOf("Control_Orden_Compra", QStringLiteral("MARVO - ORDEN DE COMPRAS"), 17445, 9990),
      CamposOrden(QStringLiteral("Control_Orden_Compra"), QStringLiteral("Orden_Compra"))
{
    setBackColor(0xC0E0FF);

    // ---- list
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 165, 14775, 9375);
    // The seven columns follow the SELECT of Timer2_Timer. Column 0 is the order's number, which a
    // click on the row reads back, so a new column must not go before it.
    MSHFlexGrid1->setCols(7);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setSelectionByRow(true);
    Frame2 = new Frame(this, "Frame2", 15000, 120, 2175, 1575);
    Frame2->setBackColor(0xC0E0FF);
    Command6 = new CommandButton(Frame2, "Command6", 120, 240, 1935, 555, kNuevo);
    Command1 = new CommandButton(Frame2, "Command1", 120, 900, 1935, 555, QStringLiteral("SALIR"));
    Frame6 = new Frame(this, "Frame6", 15120, 4080, 2175, 1095, QStringLiteral("SUCURSAL"));
    Combo3 = new ComboBox(Frame6, "Combo3", 120, 480, 1935, 315, ComboBox::DropdownList);
    Combo3->setText(QStringLiteral("ELEGIR"));

    // ---- order panel
    Frame3 = new Frame(this, "Frame3", -2400, 240, 17055, 9495, QStringLiteral("  ADICIONAR ORDEN"));
    // Stays hidden until an order is opened or started. abrirOrden moves it from this position to
    // 120, 120 before showing it.
    Frame3->setVisible(false);
    Frame1 = new Frame(Frame3, "Frame1", 1800, 480, 12735, 8175);
    Frame5 = new Frame(Frame1, "Frame5", 1080, 240, 10575, 1815, QStringLiteral(" DATOS DE ORDEN "));
    Label10 = new Label(Frame5, "Label10", 120, 330, 1335, 255, QStringLiteral("CODIGO"));
    Label6 = new Label(Frame5, "Label6", 1560, 300, 1455, 285, kNuevo);
    Label6->setForeColor(0xFF);
    Label6->setFontBold(true);
    Label2 = new Label(Frame5, "Label2", 3240, 330, 855, 255, QStringLiteral("FECHA"));
    Text3 = new MaskEdBox(Frame5, "Text3", 4200, 300, 1335, 285, kMascara);
    Label13 = new Label(Frame5, "Label13", 120, 750, 1335, 255, QStringLiteral("PROVEEDOR"));
    Text9 = new TextBox(Frame5, "Text9", 1560, 720, 855, 285);
    Text1 = readOnly(new TextBox(Frame5, "Text1", 2520, 720, 4815, 285));
    Label18 = new Label(Frame5, "Label18", 7440, 750, 735, 255, QStringLiteral("TELEF."));
    Text8 = readOnly(new TextBox(Frame5, "Text8", 8280, 720, 2175, 285));
    Text8->setMaxLength(60, QStringLiteral("TELEFONO"));  // the width of orden_compra.Telefone
    Label22 = new Label(Frame5, "Label22", 120, 1140, 1335, 255, QStringLiteral("RESPONSABLE"));
    Text18 = new TextBox(Frame5, "Text18", 1560, 1110, 855, 285);
    Text18->setLocked(true);
    Text16 = readOnly(new TextBox(Frame5, "Text16", 2520, 1110, 4815, 285));
    Label21 = new Label(Frame1, "Label21", 1080, 5790, 435, 255, QStringLiteral("OBS"));
    Text14 = new TextArea(Frame1, "Text14", 1560, 5760, 7335, 555);
    Text14->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Frame7 = new Frame(Frame1, "Frame7", 9000, 5640, 2655, 735);
    Label3 = new Label(Frame7, "Label3", 120, 300, 735, 255, QStringLiteral("VALOR"));
    Label1 = new Label(Frame7, "Label1", 960, 270, 1575, 315, kNuevo);
    Label1->setForeColor(0xFF);
    Label1->setFontBold(true);
    Command4 = new CommandButton(Frame1, "Command4", 11760, 2160, 855, 615);
    setPicture(Command4, QStringLiteral("list-add"), QStringLiteral("NUEVO ITEN"));
    // A child of Frame3 and not of Frame1. abrirOrden disables Frame1 to lock the order, and the
    // lines must still take clicks then, so that they can be looked at.
    MSHFlexGrid2 = new FlexGrid(Frame3, "MSHFlexGrid2", 2040, 2640, 11775, 3375);
    MSHFlexGrid2->setCols(7);
    MSHFlexGrid2->setRows(2);
    MSHFlexGrid2->setFixedRows(1);
    MSHFlexGrid2->setFixedCols(0);
    MSHFlexGrid2->setSelectionByRow(true);

    // ---- item panel
    orden_compra::construirPanelLinea(this);

    // ---- invoice data
    Frame4 = new Frame(Frame3, "Frame4", 2760, 6960, 9855, 975, QStringLiteral(" COMPROVAR ORDEN "));
    Frame4->setBackColor(0xC0FFC0);
    // The invoice data appear in two cases: locked, for an order already finalised, and open for
    // typing, after Command5 starts a finalisation.
    Frame4->setVisible(false);
    Label9 = new Label(Frame4, "Label9", 120, 420, 615, 255, QStringLiteral("FECHA"));
    Maskedbox1 = new MaskEdBox(Frame4, "Maskedbox1", 780, 390, 1335, 285, kMascara);
    Label14 = new Label(Frame4, "Label14", 2280, 420, 2055, 255, QStringLiteral("Nº N. LEGAL O RECIBO"));
    Text10 = new TextBox(Frame4, "Text10", 4380, 390, 1815, 285);
    Text10->setMaxLength(60, QStringLiteral("N. LEGAL O RECIBO"));  // the width of Nro_Factura and Factura_Legal
    Label8 = new Label(Frame4, "Label8", 6300, 420, 1695, 255, QStringLiteral("VALOR ABASTECIDO"));
    Text7 = new TextBox(Frame4, "Text7", 8040, 390, 1335, 285);
    Label12 = new Label(Frame4, "Label12", 9420, 420, 375, 255, QStringLiteral("G$"));

    // Command3 and Command2 take turns with the menu in Frame12: abrirOrden hides the pair and
    // shows the menu, while Command13 and Command5 do the reverse. Showing both would let a second
    // mode start in the middle of the first.
    Command3 = new CommandButton(Frame3, "Command3", 14640, 6960, 1935, 615, kConfirmar);
    Command3->setBackColor(0xC000);
    Command2 = new CommandButton(Frame3, "Command2", 14640, 7680, 1935, 615, QStringLiteral("CANCELAR"));
    Command2->setBackColor(0xFF);
    Frame12 = new Frame(Frame3, "Frame12", 14640, 480, 2175, 3975);
    Frame12->setVisible(false);
    Command5 = new CommandButton(Frame12, "Command5", 120, 240, 1935, 615, kFinalizar);
    Command13 = new CommandButton(Frame12, "Command13", 120, 960, 1935, 615, kModificar);
    Command8 = new CommandButton(Frame12, "Command8", 120, 1680, 1935, 615, QStringLiteral("&RE-IMPRIMIR"));
    Command8->setEnabled(false);
    Command9 = new CommandButton(Frame12, "Command9", 120, 2400, 1935, 615, QStringLiteral("&ELIMINAR"));
    Command9->setEnabled(false);
    Command10 = new CommandButton(Frame12, "Command10", 120, 3120, 1935, 615, QStringLiteral("VOLVER"));

    // Both timers are created idle with interval 0. Their handlers put the interval back to 0
    // before any other work, so one arm() gives one run.
    Timer1 = new Timer(this, "Timer1", 0);
    Timer2 = new Timer(this, "Timer2", 0);

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    // Qt emits activated for a choice made by the user, not for an index set from code, which is
    // why Form_Load calls Combo3_Click itself.
    connect(Combo3, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { fire(std::function<void()>([this] { Combo3_Click(); })); });
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    MSHFlexGrid2->Click = [this] { MSHFlexGrid2_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command25->Click = [this] { Command25_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Maskedbox1->KeyPress = [this](int& k) { enterMovesOn(k, Text10); };
    // Must come last: it dereferences the controls of the header, the invoice and the item panel,
    // and the latter exist only after construirPanelLinea.
    conectarCampos();
}

// ------------------------------------------------------------------ list

void Control_Orden_Compra::Form_Load()
{
    Comandos_Consultas::Abrir_MYCONEX();
    // The writing connection is opened only once the reading one is open, so a failed first
    // connection is not followed by a second attempt.
    if (MYCONEX().isOpen()) Comandos_Consultas::Abrir_BD_S();
    arm(Timer2);
    Combo3->Clear();
    Combo3->AddItem(QStringLiteral("QUELMA"));
    if (Combo3->ListCount() > 0) {
        Combo3->setListIndex(0);
        Combo3_Click();
    }
}

// Doesn't query here: Timer2_Timer reads the branch from Combo3 when it runs, so the list follows
// the choice standing at that moment.
void Control_Orden_Compra::Combo3_Click()
{
    arm(Timer2);
}

// Fills the list for the branch in Combo3. The inner join leaves out an order that has no lines,
// for example one whose last line was deleted, even though its header row is still stored.
void Control_Orden_Compra::Timer2_Timer()
{
    // Reset before the query, so that a failing query is not repeated by the timer over and over.
    Timer2->setInterval(0);
    MSHFlexGrid1->setVisible(false);
    // Also brings the branch selector back after guardarCabecera and finalizar, which close the
    // order panel without showing Frame6 themselves.
    Frame6->setVisible(true);
    try {
        // Sorting by Estado puts the pending orders ('0') before the finalised ones ('1'), and
        // within each state the highest number comes first.
        QSqlQuery q = db::exec(
            MYCONEX(),
            QStringLiteral("SELECT o.Cod_Mov_Orden, DATE_FORMAT(o.Fecha_Orden, '%d/%m/%Y'), o.Proveedor, o.Obs, "
                           "SUM(i.Total), o.Estado, o.USUARIO "
                           "FROM orden_compra o JOIN orden_compra_itens i ON i.Cod_Orden = o.Cod_Mov_Orden "
                           "WHERE o.Sucursal = ? "
                           "GROUP BY o.Cod_Mov_Orden, o.Fecha_Orden, o.Proveedor, o.Obs, o.Estado, o.USUARIO "
                           "ORDER BY o.Estado, o.Cod_Mov_Orden DESC"),
            {Combo3->Text()});
        MSHFlexGrid1->bind(q);
    } catch (...) {
        // The grid was hidden for the filling; without this, an error would leave the screen with
        // no list at all. The error itself still goes up to the caller.
        MSHFlexGrid1->setVisible(true);
        throw;
    }
    MSHFlexGrid1->setCols(7);
    for (int r = 1; r < MSHFlexGrid1->Rows(); ++r) {
        // When nothing was found, a blank row can remain; formatting it would show an amount
        // beside no order.
        if (MSHFlexGrid1->TextMatrix(r, 0).isEmpty()) continue;
        MSHFlexGrid1->setTextMatrix(r, 4, Format(valorDe(MSHFlexGrid1->TextMatrix(r, 4)), kFmtValor));
    }
    // Column 5 is o.Estado, passed with the code of a pending order and then that of a finalised
    // one.
    orden_compra::estadosEnLista(MSHFlexGrid1, 5, u"0", u"1");
    lookup::setWidths(MSHFlexGrid1, {1000, 1200, 3000, 4500, 1500, 1500, 1500});
    lookup::setTitles(MSHFlexGrid1, {"COD ORD.", "FECHA", "PROVEEDOR", "OBS", "VALOR", "ESTADO", "USUARIO"});
    MSHFlexGrid1->setVisible(true);
}

// Takes the row under the mouse, not the selected one, so a click on the titles (row 0) or outside
// the rows opens nothing.
void Control_Orden_Compra::MSHFlexGrid1_Click()
{
    const int fila = MSHFlexGrid1->MouseRow();
    if (fila < 1 || fila >= MSHFlexGrid1->Rows()) return;
    MSHFlexGrid1->setRow(fila);
    abrirOrden(MSHFlexGrid1->TextMatrix(fila, 0));
}

// Shows a stored order locked, with the menu of Frame12 beside it. Command2_Click uses it too, to
// drop unsaved changes by loading the order again. When the code is no number or the order is not
// found, it returns with the fields cleared and the frames left much as they were.
void Control_Orden_Compra::abrirOrden(const QString& codigo)
{
    Limpiar_Orden();
    // Set before the query because the rest works from this caption: Timer1_Timer loads the lines
    // of the order it names, and the saves take their key from it.
    Label6->setCaption(codigo);
    const auto cod = lookup::codeOf(codigo);
    if (!cod) return;
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Fecha_Orden, Cod_Provedor, Proveedor, Obs, Telefone, Cod_Responsable, "
                                          "Responsable, Estado, Fecha_Factura, Nro_Factura, Valor_Abastecido "
                                          "FROM orden_compra WHERE Cod_Mov_Orden = ?"),
                           {*cod});
    if (!q.next()) return;
    Text3->setText(fechaTexto(q.value(0)));
    // A change of this field runs the supplier look-up, so the stored name and phone are written
    // after it. In the reverse order, the look-up could replace what the order was saved with.
    Text9->setText(q.value(1).toString());
    Text1->setText(q.value(2).toString());
    Text14->setText(q.value(3).toString());
    Text8->setText(q.value(4).toString());
    Text18->setText(q.value(5).toString());
    Text16->setText(q.value(6).toString());
    const bool pend = q.value(7).toString() == QLatin1String("0");
    if (pend) {
        Frame4->setVisible(false);
    } else {
        Maskedbox1->setText(fechaTexto(q.value(8)));
        Text10->setText(q.value(9).toString());
        Text7->setText(Format(Decimal::fromVariant(q.value(10)), kFmtValor));
        // A finalised order shows its invoice for reading only; Command5_Click enables the frame
        // again when a finalisation starts.
        Frame4->setEnabled(false);
        Frame4->setVisible(true);
    }
    // Finalising, reprinting and changing are offered for a pending order alone. This is a
    // convenience of the screen: the state is checked again in the database at each write, as
    // another station may have finalised the order since.
    Command5->setEnabled(pend);
    Command8->setEnabled(pend);
    Command13->setEnabled(pend);
    Frame1->setEnabled(false);
    // The lines and their total come a moment later, from Timer1_Timer; until then Label1 is
    // empty.
    arm(Timer1);
    Command3->setVisible(false);
    Command2->setVisible(false);
    Frame6->setVisible(false);
    Frame5->setEnabled(false);
    Frame12->setVisible(true);
    Frame3->Move(120, 120, Frame3->Width(), Frame3->Height());
    Frame3->setVisible(true);
}

// Empties the header, the lines and most of the item fields. It leaves alone Label6 and the
// captions that hold the mode, so the caller has to set those, as abrirOrden does with Label6
// right after.
void Control_Orden_Compra::Limpiar_Orden()
{
    Text3->Clear();
    Maskedbox1->Clear();
    for (TextBox* t : {Text9, Text1, Text8, Text6, Text5, Text2, Text21, Text12, Text4, Text18, Text16}) t->setText({});
    Text14->setText({});
    MSHFlexGrid2->Clear();
    // One title row and one blank row, as when the grid was built.
    MSHFlexGrid2->setRows(2);
    Frame4->setVisible(false);
    lookup::setWidths(MSHFlexGrid2, {0, 900, 4500, 800, 1450, 1450, 2500});
    lookup::setTitles(MSHFlexGrid2, {"COD VALE", "COD", "PRODUCTO", "CANT", "PRECIO", "TOTAL", "PROYECTO"});
    Label1->setCaption({});
}

void Control_Orden_Compra::Command6_Click()
{
    orden_compra::abrirPanelNuevo(this);
    Limpiar_Orden();
    // From here Enter leads through the header: the date, the supplier, the responsible employee
    // once the supplier is found, and then Command4 for the first line.
    focusIfPossible(Text3);
}

void Control_Orden_Compra::Command10_Click()
{
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    Frame6->setVisible(true);
}

void Control_Orden_Compra::Command2_Click()
{
    // Any caption other than ADICIONAR means that a stored order is on screen. With ADICIONAR, the
    // code below just closes the panel: nothing is undone, so an order already stored with its
    // first line stays stored.
    if (Command3->Caption() != kAdicionar) {
        // What was typed in change or finalisation mode is thrown away: the order shows
        // again as stored.
        abrirOrden(Label6->Caption());
        return;
    }
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    Frame6->setVisible(true);
    Frame1->setEnabled(true);
}

void Control_Orden_Compra::Command13_Click()
{
    Frame1->setEnabled(true);
    Frame12->setVisible(false);
    // abrirOrden disabled Frame5 itself as well as its parent Frame1. A child disabled on its own
    // stays so when the parent is enabled, so both need enabling or the header would remain
    // locked.
    Frame5->setEnabled(true);
    Command2->setVisible(true);
    Command3->setVisible(true);
    Command3->setCaption(kConfirmar);
}

// Starts the finalisation. Frame1 stays disabled as abrirOrden left it, so the header can't be
// edited while the invoice is typed.
void Control_Orden_Compra::Command5_Click()
{
    Command3->setVisible(true);
    Command2->setVisible(true);
    Frame12->setVisible(false);
    Frame4->setVisible(true);
    Frame4->setEnabled(true);
    Command3->setCaption(kFinalizar);
    // The invoice fields start empty, so that the amount compared with the order's total is one
    // typed now and not one left from an order shown earlier.
    Maskedbox1->Clear();
    Text10->setText({});
    Text7->setText({});
    focusIfPossible(Maskedbox1);
}

void Control_Orden_Compra::Command1_Click()
{
    Unload();
}

void Control_Orden_Compra::Command25_Click()
{
    Cat_Productos::get()->Show();
}

// ------------------------------------------------------------------ lines

void Control_Orden_Compra::Command4_Click()
{
    orden_compra::abrirLineaNueva(this);
}

// Opens a stored line in the item panel, for changing or only for reading according to the mode.
void Control_Orden_Compra::MSHFlexGrid2_Click()
{
    const int fila = MSHFlexGrid2->MouseRow();
    if (fila < 1 || fila >= MSHFlexGrid2->Rows()) return;
    MSHFlexGrid2->setRow(fila);
    // Column 0 has width 0 and holds Cod_Mov, the line's key. Command11_Click and Command7_Click
    // take the line to write from this label, not from the grid, which may have been refilled
    // meanwhile.
    Label16->setCaption(MSHFlexGrid2->TextMatrix(fila, 0));
    const auto cod = lookup::codeOf(Label16->Caption());
    if (!cod) return;
    // The line is read again from its table because the grid lacks the project's code and the
    // customer.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Produto, Produto, Cantidad, Precio, Total, Cod_proyecto, Proyecto, "
                                          "Cod_Cliente, Cliente FROM orden_compra_itens WHERE Cod_Mov = ?"),
                           {*cod});
    if (!q.next()) return;
    // A change of this field runs the look-up of the last purchase price, so the price and total
    // stored with the line are written after it.
    Text6->setText(q.value(0).toString());
    Text5->setText(q.value(1).toString());
    Text4->setText(Format(Decimal::fromVariant(q.value(2)), QString()));
    Text11->setText(Format(Decimal::fromVariant(q.value(3)), kFmtPrecio));
    Text13->setText(Format(Decimal::fromVariant(q.value(4)), kFmtPrecio));
    Text23->setText(q.value(5).toString());
    Text22->setText(q.value(6).toString());
    Text24->setText(q.value(7).toString());
    Text25->setText(q.value(8).toString());
    // Remembered so that Command11_Click can tell a project left as it was from one typed now: the
    // first is accepted even when the register no longer has it.
    proyectoCargado_ = q.value(5).toString();
    Frame8->Move(2040, 2400, Frame8->Width(), Frame8->Height());
    Frame8->setVisible(true);
    // Both conditions are needed: Command3 is created with CONFIRMAR and may keep it while hidden,
    // when the order is only being viewed. While a new order is entered the caption is ADICIONAR,
    // so its stored lines open for reading only.
    const bool cambio = Command3->Caption() == kConfirmar && Command3->Visible();
    if (cambio) {
        Command11->setCaption(kModificar);
        focusIfPossible(Text6);
    }
    Command11->setEnabled(cambio);
    Command7->setEnabled(cambio);
}

// Stores the item panel by one of three ways: a new order with its first line, one more line on a
// stored order, or a change to a line. The description, numbers and project are checked before any
// of them, so a refusal there leaves the database untouched and the panel open for correction.
void Control_Orden_Compra::Command11_Click()
{
    if (Text5->Text().isEmpty()) {
        MsgBox(mensajeDescripcion(), vbOKOnly);
        return;
    }
    // The quantity is stored as typed and the price as its field shows it ("#,###.##");
    // the line total is their product in whole guaraníes, which must be an amount within the
    // bound; anything else is refused.
    const auto cant = ParseBoundedAmount(Text4->Text());
    auto precio = ParseBoundedAmount(Text11->Text());
    // Rounded before multiplying, so that the total agrees with the price shown. A price of 10.126
    // becomes 10.13, and 1000 units then cost 10130 instead of 10126.
    if (precio) precio = precioMostrado(*precio);
    const auto producto = cant && precio ? BoundedProduct(*cant, *precio) : std::nullopt;
    // The product is tested first because it exists only when both numbers do; the signs could not
    // be read otherwise. A price of zero is accepted, while a quantity must be above zero.
    if (!producto || cant->sign() <= 0 || precio->sign() < 0) {
        MsgBox(mensajeNumeros(), vbOKOnly);
        return;
    }
    // The project a line is bought for is one of the register, found by its number and
    // stored as the register's code with its description and customer; no project is none.
    orden_compra::ProyectoLinea proyecto;
    // True only when a stored line is changed and its project code is still the one loaded with
    // it.
    const bool proyectoGuardado = Command11->Caption() == kModificar && Text23->Text() == proyectoCargado_;
    if (!Text23->Text().trimmed().isEmpty()) {
        const auto p = orden_compra::proyectoLinea(Text23->Text());
        // The register no longer knows the project, but the line already had it: the copy stored
        // with the line is kept, so that its quantity or price can still be changed. A new line,
        // or a project code typed now, is refused instead.
        if (!p && proyectoGuardado) {
            proyecto = {Text23->Text(), Text22->Text(), Text24->Text(), Text25->Text()};
        } else if (!p) {
            MsgBox(mensajeProyecto(), vbOKOnly);
            return;
        } else {
            proyecto = *p;
        }
        Text23->setText(proyecto.codigo);
        Text22->setText(proyecto.descripcion);
        Text24->setText(proyecto.codCliente);
        Text25->setText(proyecto.cliente);
    } else {
        // Without a code, the description and the customer of an earlier project must not stay on
        // screen, since the line is stored with all four empty.
        for (TextBox* t : {Text23, Text22, Text24, Text25}) t->setText(QString());
    }
    // A registered product is stored under the register's code.
    if (const auto codigo = lookup::partyCode(lookup::Register::produtos, Text6->Text()))
        if (Text6->Text() != *codigo) Text6->setText(*codigo);
    // Brings the price and total fields in step with what is stored. The values written come from
    // the numbers checked above, not from this text.
    recalcular(kFmtPrecio);
    // For example, 2.5 at 1500.25 makes 3750.625, stored as 3751.
    const Decimal total = totalLinea(*producto);
    // The nine values follow the column list below and the SET list of the UPDATE. Adding or
    // moving one means changing all three and the placeholders of both INSERTs.
    const QVariantList linea = {Text6->Text(), Text5->Text(), cant->toSql(), precio->toSql(),
                                total.toSql(), proyecto.codigo, proyecto.descripcion, proyecto.codCliente,
                                proyecto.cliente};
    const QString cols = QStringLiteral("Cod_Produto, Produto, Cantidad, Precio, Total, Cod_proyecto, Proyecto, "
                                        "Cod_Cliente, Cliente");

    if (Command11->Caption() == kAdicionar) {
        if (Label6->Caption() == kNuevo) {
            const auto fecha = ParseDate(Text3->Text());
            if (!fecha) {
                MsgBox(mensajeFecha(), vbOKOnly);
                return;
            }
            if (!lengthsFit(Frame5)) return;
            // Looked up again at the moment of saving, so the code stored is the register's; an
            // unknown supplier stops the order here.
            const auto prov = orden_compra::proveedor(Text9->Text());
            if (!prov) {
                MsgBox(mensajeProveedor(), vbOKOnly);
                return;
            }
            // Nine values in the order of the INSERT's columns. An empty responsible employee is
            // stored as code "0".
            const QVariantList cabecera = {Combo3->Text(), *fecha, prov->codigo, Text1->Text(), Text14->Text(),
                                           Text8->Text(), session::Session::current().login,
                                           Text18->Text().isEmpty() ? QStringLiteral("0") : Text18->Text(),
                                           Text16->Text()};
            // The new order with its first line, as the screen holds them: the same ones
            // pressed again are one intent.
            const db::Document doc{db::documentKey(QStringLiteral("NUEVA ORDEN"), cabecera + linea),
                                   QStringLiteral("ORDEN DE COMPRA DE %1 CON %2").arg(Text1->Text(), Text5->Text())};
            // Header and first line share one transaction: if the line fails, the header goes too,
            // and no order without lines remains, which the list would not show.
            const db::Kept kept = db::transact(BD_S(), doc, [&] {
                // Estado is not among the columns, so a new order starts with that column's
                // default.
                QSqlQuery ins = db::exec(
                    BD_S(),
                    QStringLiteral("INSERT INTO orden_compra (Sucursal, Fecha_Orden, Cod_Provedor, Proveedor, Obs, "
                                   "Telefone, USUARIO, Cod_Responsable, Responsable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    cabecera);
                // Read before the line is inserted, because the line needs this number as its
                // Cod_Orden.
                const qint64 orden = ins.lastInsertId().toLongLong();
                // Kept with the write, so that a repeated press whose first answer was lost
                // receives the number of the order already made.
                db::keep(BD_S(), QStringLiteral("orden"), orden);
                QVariantList b = {orden};
                b += linea;
                db::exec(BD_S(), QStringLiteral("INSERT INTO orden_compra_itens (Cod_Orden, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(cols),
                         b);
            });
            // From here on the screen is on a stored order: if the number is 57, Label6 changes
            // from NUEVO to 57 and the next line added takes the branch below instead of creating
            // another order.
            Label6->setCaption(QString::number(kept.value(QStringLiteral("orden")).toLongLong()));
        } else {
            const auto orden = lookup::codeOf(Label6->Caption());
            if (!orden) return;
            // Kept as its number (0, 1 or 2) and turned back by a cast, so the order of these
            // names is part of what is stored.
            enum class Linea { Hecha, NoPendiente, Limite };
            // What the order was found as is kept with the write.
            const auto hallada = [](Linea l) { db::keep(BD_S(), QStringLiteral("linea"), int(l)); };
            // The same list gives the document's key and the values inserted, so what identifies
            // the press is exactly what it writes.
            QVariantList b = {*orden};
            b += linea;
            const db::Document doc{db::documentKey(QStringLiteral("NUEVA ORDEN LINEA"), b),
                                   QStringLiteral("%1 EN LA ORDEN DE COMPRA Nº %2").arg(Text5->Text(), QString::number(*orden))};
            const db::Kept kept = db::transact(BD_S(), doc, [&] {
                // Goes before the count: it takes the lock and the turn of the order, and without
                // them two stations could both count one line below the limit and both add theirs.
                if (!pendiente(BD_S(), *orden)) {
                    hallada(Linea::NoPendiente);
                    return;
                }
                // The limit counts the lines stored now, not the grid this screen loaded.
                if (lineasDe(BD_S(), *orden) >= orden_compra::kMaxLineas) {
                    hallada(Linea::Limite);
                    return;
                }
                db::exec(BD_S(), QStringLiteral("INSERT INTO orden_compra_itens (Cod_Orden, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(cols),
                         b);
                hallada(Linea::Hecha);
            });
            // The default matters: a missing value would otherwise convert to 0, which is Hecha,
            // and the user would believe that the line was stored.
            const auto hecho = Linea(kept.value(QStringLiteral("linea"), int(Linea::NoPendiente)).toInt());
            if (hecho == Linea::NoPendiente) {
                MsgBox(mensajeNoPendiente(), vbOKOnly);
                return;
            }
            if (hecho == Linea::Limite) {
                // Another station filled the order meanwhile: nothing written, the lines
                // are shown as they are now.
                MsgBox(mensajeLimite(), vbOKOnly);
                Frame8->setVisible(false);
                arm(Timer1);
                return;
            }
        }
        // Shared by the first line and the later ones: the panel closes, the lines are read again
        // with their total, and the focus returns to the button for the next line.
        Frame8->setVisible(false);
        arm(Timer1);
        focusIfPossible(Command4);
        return;
    }
    if (Command11->Caption() == kModificar) {
        const auto orden = lookup::codeOf(Label6->Caption());
        const auto item = lookup::codeOf(Label16->Caption());
        bool rechazado = false;
        if (orden && item) {
            QVariantList b = linea;
            // The WHERE takes the line and the order together, so a line can be changed only under
            // the order whose row enOrdenPendiente has locked.
            b << *item << *orden;
            const db::Document doc{db::documentKey(QStringLiteral("MODIFICAR ORDEN LINEA"), b),
                                   QStringLiteral("CAMBIO DE LA LINEA %1 DE LA ORDEN DE COMPRA Nº %2")
                                       .arg(Text5->Text(), QString::number(*orden))};
            rechazado = !enOrdenPendiente(
                doc, *orden,
                QStringLiteral("UPDATE orden_compra_itens SET Cod_Produto = ?, Produto = ?, Cantidad = ?, "
                               "Precio = ?, Total = ?, Cod_proyecto = ?, Proyecto = ?, Cod_Cliente = ?, "
                               "Cliente = ? WHERE Cod_Mov = ? AND Cod_Orden = ?"),
                b);
        }
        // After a refusal the panel closes and the lines are loaded again all the same, so the
        // grid shows what is stored and not the change that was turned down.
        if (rechazado) MsgBox(mensajeNoPendiente(), vbOKOnly);
        Frame8->setVisible(false);
        arm(Timer1);
    }
}

void Control_Orden_Compra::Command7_Click()
{
    if (MsgBox(preguntaEliminar(), vbYesNo, QStringLiteral(" MARVO S.A. ")) != vbYes) return;
    const auto orden = lookup::codeOf(Label6->Caption());
    const auto item = lookup::codeOf(Label16->Caption());
    bool rechazado = false;
    if (orden && item) {
        // The key names the order and then the line, while the binds further down go the other way
        // round, as the WHERE asks for Cod_Mov first.
        const db::Document doc{db::documentKey(QStringLiteral("ELIMINAR ORDEN LINEA"), {*orden, *item}),
                               QStringLiteral("ELIMINACION DE LA LINEA %1 DE LA ORDEN DE COMPRA Nº %2")
                                   .arg(Text5->Text(), QString::number(*orden))};
        rechazado = !enOrdenPendiente(
            doc, *orden, QStringLiteral("DELETE FROM orden_compra_itens WHERE Cod_Mov = ? AND Cod_Orden = ?"),
            {*item, *orden});
    }
    if (rechazado) MsgBox(mensajeNoPendiente(), vbOKOnly);
    Frame8->setVisible(false);
    arm(Timer1);
    focusIfPossible(Command4);
}

void Control_Orden_Compra::Command12_Click()
{
    Frame8->setVisible(false);
}

void Control_Orden_Compra::Timer1_Timer()
{
    // Fills the lines of the order in Label6 and adds up their total. The interval is reset first,
    // so a failing query is not run again by itself.
    Timer1->setInterval(0);
    MSHFlexGrid2->setVisible(false);
    Decimal total;
    try {
        const auto orden = lookup::codeOf(Label6->Caption());
        QSqlQuery q = db::exec(MYCONEX(),
                               QStringLiteral("SELECT Cod_Mov, Cod_Produto, Produto, Cantidad, Precio, Total, Proyecto "
                                              "FROM orden_compra_itens WHERE Cod_Orden = ? ORDER BY Cod_Mov DESC"),
                               {orden.value_or(-1)});
        // For a caption that is no number, such as NUEVO, the query ran with order -1, which gives
        // a grid without lines.
        MSHFlexGrid2->bind(q);
    } catch (...) {
        MSHFlexGrid2->setVisible(true);
        throw;
    }
    MSHFlexGrid2->setCols(7);
    for (int r = 1; r < MSHFlexGrid2->Rows(); ++r) {
        if (MSHFlexGrid2->TextMatrix(r, 0).isEmpty()) continue;
        MSHFlexGrid2->setTextMatrix(r, 3, Format(valorDe(MSHFlexGrid2->TextMatrix(r, 3)), QString()));
        MSHFlexGrid2->setTextMatrix(r, 4, Format(valorDe(MSHFlexGrid2->TextMatrix(r, 4)), kFmtPrecio));
        // Taken before the cell is overwritten with its formatted text, since valorDe reads
        // amounts as the database writes them.
        const Decimal linea = valorDe(MSHFlexGrid2->TextMatrix(r, 5));
        MSHFlexGrid2->setTextMatrix(r, 5, Format(linea, kFmtPrecio));
        total = total + linea;
    }
    // finalizar accepts the invoice amount only when it reads exactly like this caption. Lines of
    // 3751 and 1200 give 4951 here, in this format.
    Label1->setCaption(Format(total, kFmtValor));
    lookup::setWidths(MSHFlexGrid2, {0, 700, 4500, 800, 1450, 1450, 2500});
    lookup::setTitles(MSHFlexGrid2, {"COD VALE", "COD", "PRODUCTO", "CANT", "PRECIO", "TOTAL", "PROYECTO"});
    MSHFlexGrid2->setVisible(true);
}

// ------------------------------------------------------------------ header save, finalisation, print

void Control_Orden_Compra::Command3_Click()
{
    // ADICIONAR and CONFIRMAR lead to the same save, because a new order has already been inserted
    // with its first line and only its header is left to update.
    const QString modo = Command3->Caption();
    if (modo == kAdicionar || modo == kConfirmar) guardarCabecera();
    else if (modo == kFinalizar) finalizar();
}

void Control_Orden_Compra::guardarCabecera()
{
    const auto fecha = ParseDate(Text3->Text());
    if (!fecha) {
        MsgBox(mensajeFecha(), vbOKOnly);
        return;
    }
    // No number in Label6 means that no line was added yet, so there is no row to update.
    const auto orden = lookup::codeOf(Label6->Caption());
    if (!orden) {
        MsgBox(mensajeSinItems(), vbOKOnly);
        return;
    }
    const auto prov = orden_compra::proveedor(Text9->Text());
    if (!prov) {
        MsgBox(mensajeProveedor(), vbOKOnly);
        return;
    }
    if (!lengthsFit(Frame5)) return;
    // Nine header values in the order of the SET list, then the order's number for the WHERE.
    const QVariantList cabecera = {Combo3->Text(), *fecha, prov->codigo, Text1->Text(), Text14->Text(), Text8->Text(),
                                   session::Session::current().login,
                                   Text18->Text().isEmpty() ? QStringLiteral("0") : Text18->Text(), Text16->Text(), *orden};
    const db::Document doc{db::documentKey(QStringLiteral("DATOS ORDEN"), cabecera),
                           QStringLiteral("DATOS DE LA ORDEN DE COMPRA Nº %1").arg(*orden)};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // The test of Estado is part of the UPDATE itself, so a finalisation from another station
        // can't come between the check and the write.
        int cambiadas = db::execAffected(
            BD_S(),
            QStringLiteral("UPDATE orden_compra SET Sucursal = ?, Fecha_Orden = ?, Cod_Provedor = ?, Proveedor = ?, "
                           "Obs = ?, Telefone = ?, USUARIO = ?, Cod_Responsable = ?, Responsable = ? "
                           "WHERE Cod_Mov_Orden = ? AND Estado = '0'"),
            cabecera);
        // MySQL may count only rows whose values really changed, so confirming an untouched header
        // can report 0. The order is then looked for: if it is still pending, the result becomes 1
        // and the save counts as done; if not, it stays 0 and is refused.
        if (cambiadas == 0)
            cambiadas = db::exists(BD_S(), QStringLiteral("SELECT 1 FROM orden_compra WHERE Cod_Mov_Orden = ? AND Estado = '0'"),
                                   {*orden})
                            ? 1
                            : 0;
        db::keep(BD_S(), QStringLiteral("cambiadas"), cambiadas);
    });
    const int cambiadas = kept.value(QStringLiteral("cambiadas")).toInt();
    if (cambiadas == 0) {
        MsgBox(mensajeNoPendiente(), vbOKOnly);
        return;
    }
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    arm(Timer2);
}

// Checks the invoice on the screen, then in one transaction marks the order as finalised and
// writes a payable for each of its projects. If any step fails, the order stays pending and no
// payable remains.
void Control_Orden_Compra::finalizar()
{
    const auto fechaFactura = ParseDate(Maskedbox1->Text());
    if (Text7->Text().isEmpty() || Text10->Text().isEmpty() || !fechaFactura) {
        MsgBox(mensajeCampos(), vbOKOnly);
        return;
    }
    // Compared as text and not as numbers, so the amount must be written the way the total is;
    // Enter in Text7 puts it in that form.
    if (Text7->Text() != Label1->Caption()) {
        MsgBox(mensajeValor(), vbOKOnly);
        return;
    }
    if (!lengthsFit(Frame4)) return;
    const auto orden = lookup::codeOf(Label6->Caption());
    if (!orden) return;
    const auto valor = ParseAmount(Text7->Text()).value_or(Decimal());

    // The header as stored: what was typed and cancelled never reaches the ledger.
    QSqlQuery cab = db::exec(MYCONEX(),
                             QStringLiteral("SELECT Sucursal, Cod_Provedor, Proveedor, Obs FROM orden_compra "
                                            "WHERE Cod_Mov_Orden = ?"),
                             {*orden});
    // The order was deleted meanwhile, which is answered like one no longer pending.
    if (!cab.next()) {
        MsgBox(mensajeNoPendiente(), vbOKOnly);
        return;
    }
    const QString sucursal = cab.value(0).toString();
    const QString codProv = cab.value(1).toString();
    const QString nomProv = cab.value(2).toString();
    const QString obs = cab.value(3).toString();
    // Searched by the code stored with the order, not by Text9. The payables need the city and the
    // RUC, which the order itself doesn't hold.
    const auto prov = orden_compra::proveedor(codProv);
    if (!prov) {
        MsgBox(mensajeProveedor(), vbOKOnly);
        return;
    }
    Comandos_Consultas::Hora_Servidor();
    const QTime hora = Comandos_Consultas::FECHA_SERVIDOR.time();
    const QString texto = QStringLiteral("ORDEN COMPRA Nº ") + QString::number(*orden);
    const QString login = session::Session::current().login;

    // One copy of the typed amount serves both the document's description and the comparison
    // inside the transaction.
    const QString tecleado = Text7->Text();

    enum class Final { Hecho, NoPendiente, ValorCambiado };
    // What the order was found as is kept with the write.
    const auto hallada = [](Final f) { db::keep(BD_S(), QStringLiteral("final"), int(f)); };
    // The order finalised with this invoice and amount.
    const db::Document doc{
        db::documentKey(QStringLiteral("FINALIZAR ORDEN"), {*orden, *fechaFactura, Text10->Text(), valor.toSql()}),
        QStringLiteral("FINALIZACION DE LA ORDEN DE COMPRA Nº %1 (%2 %3)").arg(QString::number(*orden), tecleado, ledger::kGs)};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // The order's lock holds every change of its lines (each takes it first) until the
        // payables are written; only the station that finds the order pending goes on.
        if (!pendiente(BD_S(), *orden)) {
            hallada(Final::NoPendiente);
            return;
        }
        // The lines as they are now, not as the screen loaded them: the typed amount must be
        // their sum as the total shows it, and the payables are these groups.
        QSqlQuery g = db::exec(BD_S(),
                               QStringLiteral("SELECT Cod_proyecto, MAX(Proyecto), MAX(Cod_Cliente), MAX(Cliente), "
                                              "SUM(Total), MAX(Cod_Mov) AS ultimo FROM orden_compra_itens "
                                              "WHERE Cod_Orden = ? GROUP BY Cod_proyecto ORDER BY ultimo DESC FOR UPDATE"),
                               {*orden});
        // Lines of the same project code become one payable, and MAX picks one text where their
        // names differ. Lines of 3751 and 1200 for project 8 and one of 500 for project 9 give two
        // groups, 4951 and 500, and a total of 5451.
        struct Grupo {
            QString codProyecto, proyecto, codCliente, cliente;
            Decimal valor;
        };
        std::vector<Grupo> grupos;
        Decimal total;
        while (g.next()) {
            grupos.push_back({g.value(0).toString(), g.value(1).toString(), g.value(2).toString(),
                              g.value(3).toString(), Decimal::fromVariant(g.value(4))});
            total += grupos.back().valor;
        }
        // The earlier comparison was with the total on screen; this one is with the locked lines.
        // A line changed on another station since the screen was loaded shows up here, before
        // anything is written.
        if (Format(total, kFmtValor) != tecleado) {
            hallada(Final::ValorCambiado);
            return;
        }
        db::exec(BD_S(),
                 QStringLiteral("UPDATE orden_compra SET Estado = '1', Fecha_Factura = ?, Nro_Factura = ?, "
                                "Valor_Abastecido = ? WHERE Cod_Mov_Orden = ? AND Estado = '0'"),
                 {*fechaFactura, Text10->Text(), valor.toSql(), *orden});
        // Keeps the number of the last payable written, or 0 when there were no groups.
        qint64 lanz = 0;
        for (const Grupo& gr : grupos) {
            lanz = ledger::next(BD_S(), ledger::Number::Lanz);
            // The payable falls due 30 days after the invoice date: an invoice of 10 March is due
            // on 9 April. The group's sum goes into both Valor and Valor_Iva_10. The supplier's
            // code, city and RUC come from the register, while the name is the one stored with the
            // order.
            ledger::Row(ledger::serie::G)
                .set("Fecha", *fechaFactura)
                .set("Venc", fechaFactura->addDays(30))
                .set("Cod_Cliente", gr.codCliente)
                .set("Cliente", gr.cliente)
                .set("Produto", texto)
                .set("Lanz", lanz)
                .set("Factura_Legal", Text10->Text())
                .set("Valor", gr.valor)
                .set("Recibo", "0")
                .set("Usuario", login)
                .set("Sucursal", sucursal)
                .set("Clase_Movimiento", "4")
                .setComposed("Obs", texto + QStringLiteral(" - ") + obs)
                .set("Reg_Status", "1")
                .set("Ciudad", prov->ciudad)
                .set("Valor_Iva_10", gr.valor)
                .set("Cod_Central_Costo", "2")
                .set("Central_Costo", "GASTOS OPERATIVOS")
                .set("Cod_Tipo_Gasto", "117")
                .set("Tipo_Gasto", "HERRAJES Y OTROS")
                .set("Hora", hora)
                .set("Moneda", ledger::kGs)
                .set("Credito_contado", "1")
                .set("Cod_Proveedor", prov->codigo)
                .set("Proveedor", nomProv)
                .set("Cod_proyecto", gr.codProyecto)
                .set("Proyecto", gr.proyecto)
                .set("Ruc", prov->ruc)
                .insert(BD_S());
        }
        // The order holds a single number: with several projects it is that of the last group, the
        // one whose newest line is the oldest, as the groups come newest first.
        db::exec(BD_S(), QStringLiteral("UPDATE orden_compra SET Lanz_Gasto = ? WHERE Cod_Mov_Orden = ?"), {lanz, *orden});
        // Set after all the writes, so the result Hecho is kept only together with them.
        hallada(Final::Hecho);
    });
    // As with the lines, an absent result is read as not pending, because a plain 0 would mean
    // Hecho.
    switch (Final(kept.value(QStringLiteral("final"), int(Final::NoPendiente)).toInt())) {
    case Final::NoPendiente:
        MsgBox(mensajeNoPendiente(), vbOKOnly);
        return;
    case Final::ValorCambiado:
        // The lines changed meanwhile: they are shown again with their total, nothing written.
        MsgBox(mensajeValor(), vbOKOnly);
        // The panel stays open in finalisation mode with the invoice as typed, so the amount can
        // be corrected against the new total.
        arm(Timer1);
        return;
    case Final::Hecho:
        break;
    }
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    // The list is read again, so the order moves from the pending ones to the finalised ones.
    arm(Timer2);
}

// abrirOrden enables this button for a pending order alone, and it sits in Frame12, which is
// hidden while the order is being changed or finalised, so unsaved edits are not printed from
// here.
void Control_Orden_Compra::Command8_Click()
{
    orden_compra::imprimirOrdenMostrada(this, Login::kVersion);
}
