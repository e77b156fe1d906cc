/*
 * Shows the projects open for checking and, for the one clicked, its header data, the newest
 * version of each of its ambientes and their sale total; the queries here only read. Two one-shot
 * timers do the loading: Timer1 fills the project list, Timer2 the ambientes grid. Text9 (project
 * code) and Label42 (currency) are the state they share with the click handler, which must set
 * both before Timer2 ticks. The line panel and the field handlers come from code shared with the
 * purchase-order screen, so some controls used here are not built here.
 */
#include "purchasing/Crm_Conferencia.h"

#include "catalogs/Cat_Productos.h"
#include "lookup/Lookup.h"
#include "purchasing/OrdenCompraComun.h"
#include "purchasing/PanelLinea.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/Errors.h"
#include "runtime/Formats.h"
#include "runtime/Look.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

const QString kNuevo = QStringLiteral("NUEVO");
// Differs from "Orden_Compra", the tag under which the lookup picks land in Control_Orden_Compra.
const QString kTag = QStringLiteral("Crm_Conferencia");

// A null date becomes an empty text, so it never reaches FormatDate.
QString fechaTexto(const QVariant& v)
{
    return v.isNull() ? QString() : FormatDate(v.toDate());
}

// Gives the text shown for a stored TIPO; a value other than 1, 2 or 3 leaves the cell blank.
QString tipo(const QString& t)
{
    if (t == QLatin1String("1")) return QStringLiteral("DORVEL");
    if (t == QLatin1String("2")) return QStringLiteral("MARVO");
    if (t == QLatin1String("3")) return QStringLiteral("KORVENSTAL");
    return {};
}

}  // namespace

QString Crm_Conferencia::mensajeNoGraba()
{
    return QStringLiteral("ESTA PANTALLA NO GRABA ORDENES DE COMPRA");
}

// Builds the controls with each frame before its children, then the shared line panel, and
// connects the handlers last, when everything they refer to exists. The panels that depend on a
// picked project start hidden.
Crm_Conferencia::Crm_Conferencia()
    : FormOf("Crm_Conferencia", QStringLiteral("MARVO  - CONFERENCIA"), 19980, 10950),
      CamposOrden(QStringLiteral("Crm_Conferencia"), kTag)
{
    setBackColor(0xC0E0FF);

    // ---- list
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 165, 17655, 9375);
    MSHFlexGrid1->setCols(7);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setSelectionByRow(true);
    Frame2 = new Frame(this, "Frame2", 17880, 120, 1935, 1575);
    Command6 = new CommandButton(Frame2, "Command6", 120, 240, 1695, 555, kNuevo);
    Command1 = new CommandButton(Frame2, "Command1", 120, 900, 1695, 555, QStringLiteral("SALIR"));
    Frame6 = new Frame(this, "Frame6", 17880, 4080, 1935, 1095, QStringLiteral("SUCURSAL"));
    Combo3 = new ComboBox(Frame6, "Combo3", 120, 480, 1695, 315, ComboBox::DropdownList);
    Frame10 = new Frame(this, "Frame10", 120, 9600, 9000, 735, QStringLiteral("   FILTRO   "));
    Frame10->setVisible(false);
    new Label(Frame10, "Label_Buscar", 120, 330, 855, 255, QStringLiteral("BUSCAR"));
    Maskedbox1 = new TextBox(Frame10, "Maskedbox1", 1080, 300, 7695, 285);

    // ---- detail panel
    Frame3 = new Frame(this, "Frame3", -2400, 240, 19575, 10455);
    Frame3->setVisible(false);
    Frame1 = new Frame(Frame3, "Frame1", 1800, 360, 12735, 9855);
    Frame5 = new Frame(Frame1, "Frame5", 240, 120, 12255, 2295, QStringLiteral(" DATOS DE LA CONFERENCIA"));
    // The label starts 30 lower than its box and is 30 shorter, so both end on the same line: for
    // top 300 the label runs from 330 to 585 and the box from 300 to 585.
    auto etiqueta = [this](const char* name, int left, int top, int width, const QString& caption) {
        return new Label(Frame5, name, left, top + 30, width, 255, caption);
    };
    auto campo = [this](const char* name, int left, int top, int width) {
        return new TextBox(Frame5, name, left, top, width, 285);
    };
    Label6 = etiqueta("Label6", 120, 300, 1695, QStringLiteral("FECHA CONTRATO"));
    Text27 = readOnly(campo("Text27", 1920, 300, 1335));
    Label_Termino = etiqueta("Label_Termino", 3480, 300, 2055, QStringLiteral("FECHA TERMINO CONF."));
    Text20 = campo("Text20", 5640, 300, 1335);
    Label_Prevista = etiqueta("Label_Prevista", 7200, 300, 1695, QStringLiteral("FECHA PREVISTA"));
    Text1 = campo("Text1", 9000, 300, 1335);
    Label_Cliente = etiqueta("Label_Cliente", 120, 690, 1695, QStringLiteral("CLIENTE"));
    Text7 = campo("Text7", 1920, 690, 975);
    Text3 = readOnly(campo("Text3", 3000, 690, 9015));
    Label_Proyecto = etiqueta("Label_Proyecto", 120, 1080, 1695, QStringLiteral("PROYECTO"));
    Text9 = campo("Text9", 1920, 1080, 975);
    Text8 = campo("Text8", 3000, 1080, 9015);
    Label_Proyectista = etiqueta("Label_Proyectista", 120, 1470, 1695, QStringLiteral("PROYECTISTA"));
    Text28 = campo("Text28", 1920, 1470, 975);
    Text29 = campo("Text29", 3000, 1470, 4095);
    Label_Conferente = etiqueta("Label_Conferente", 7200, 1470, 1335, QStringLiteral("CONFERENTE"));
    Text18 = campo("Text18", 8640, 1470, 735);
    Text16 = campo("Text16", 9480, 1470, 2535);
    Label_CustoFinal = etiqueta("Label_CustoFinal", 120, 1860, 2295, QStringLiteral("CUSTO FABRICA FINAL"));
    Text19 = campo("Text19", 2520, 1860, 1815);
    Label_CustoInicial = etiqueta("Label_CustoInicial", 4560, 1860, 2295, QStringLiteral("CUSTO FABRICA INICIAL"));
    Text10 = campo("Text10", 6960, 1860, 1815);
    Text10->setVisible(false);
    // Hidden, but not idle: it keeps the currency of the open project, and Timer2_Timer reads it
    // to choose the number format.
    Label42 = etiqueta("Label42", 9000, 1860, 735, {});
    Label42->setVisible(false);
    Label_Ambientes = new Label(Frame1, "Label_Ambientes", 240, 2520, 6000, 255,
                                QStringLiteral("DATOS DE LOS AMBIENTES A CONFERIR:"));
    Label_TotalVenta = new Label(Frame1, "Label_TotalVenta", 8400, 5580, 1335, 255, QStringLiteral("TOTAL VENTA"));
    // Reads "NUEVO" only until the first run of Timer2_Timer, which writes the sale total here.
    Label1 = new Label(Frame1, "Label1", 9840, 5550, 2175, 285, kNuevo);
    Label1->setForeColor(0xFF);
    Label1->setFontBold(true);
    Label_Compras = new Label(Frame1, "Label_Compras", 240, 5940, 9000, 255,
                              QStringLiteral("DATOS DE LA LISTA DE PRODUCTOS QUE SE TIENE COMPRAR PARA ESTE PROYECTO:"));
    MSHFlexGrid3 = new FlexGrid(Frame1, "MSHFlexGrid3", 240, 6240, 11775, 2055);
    MSHFlexGrid3->setRows(2);
    MSHFlexGrid3->setFixedRows(1);
    Label_TotalCompra = new Label(Frame1, "Label_TotalCompra", 8400, 8340, 1335, 255, QStringLiteral("TOTAL COMPRA"));
    Label_ValorCompra = new Label(Frame1, "Label_ValorCompra", 9840, 8310, 2175, 285, {});
    Label_ValorCompra->setForeColor(0xFF);
    Label_Obs = new Label(Frame1, "Label_Obs", 240, 8790, 555, 255, QStringLiteral("OBS:"));
    Text14 = new TextArea(Frame1, "Text14", 840, 8760, 8055, 795);
    Command4 = new CommandButton(Frame1, "Command4", 12120, 2520, 495, 495);
    setPicture(Command4, QStringLiteral("list-add"), QStringLiteral("NUEVO ITEN"));
    Command14 = new CommandButton(Frame1, "Command14", 12120, 3120, 495, 495, QStringLiteral("..."));
    Command14->setEnabled(false);
    Frame7 = new Frame(Frame1, "Frame7", 9120, 8760, 3495, 855);
    Frame7->setVisible(false);
    Command3 = new CommandButton(Frame7, "Command3", 120, 180, 1575, 555, QStringLiteral("SALVAR"));
    Command2 = new CommandButton(Frame7, "Command2", 1800, 180, 1575, 555, QStringLiteral("CANCELAR"));
    // A child of Frame3, not of Frame1, so it is outside the frame that view mode disables. Its
    // position counts from Frame3: left 2040 less Frame1's 1800 gives 240, in line with
    // MSHFlexGrid3.
    MSHFlexGrid2 = new FlexGrid(Frame3, "MSHFlexGrid2", 2040, 2880, 11775, 2775);
    MSHFlexGrid2->setCols(8);
    MSHFlexGrid2->setRows(2);
    MSHFlexGrid2->setFixedRows(1);
    MSHFlexGrid2->setFixedCols(0);

    Frame12 = new Frame(Frame3, "Frame12", 14640, 480, 2175, 3975);
    Frame12->setVisible(false);
    Command5 = new CommandButton(Frame12, "Command5", 120, 240, 1935, 615, QStringLiteral("FINALIZAR"));
    Command13 = new CommandButton(Frame12, "Command13", 120, 960, 1935, 615, QStringLiteral("MODIFICAR"));
    Command8 = new CommandButton(Frame12, "Command8", 120, 1680, 1935, 615, QStringLiteral("IMPRIMIR"));
    Command8->setEnabled(false);
    Command9 = new CommandButton(Frame12, "Command9", 120, 2400, 1935, 615, QStringLiteral("&ELIMINAR"));
    Command9->setEnabled(false);
    Command10 = new CommandButton(Frame12, "Command10", 120, 3120, 1935, 615, QStringLiteral("VOLVER"));

    Frame4 = new Frame(Frame3, "Frame4", 2760, 6960, 9855, 975, QStringLiteral("  DATOS DEL PROYECTO "));
    Frame4->setVisible(false);
    Combo2 = new ComboBox(Frame4, "Combo2", 120, 360, 2535, 315, ComboBox::DropdownList);

    // ---- line panel, as on the purchase-order screen
    orden_compra::construirPanelLinea(this);
    // construirPanelLinea creates Label16, as it does Frame8 and the panel's buttons, so this and
    // the connections to those buttons must come after it.
    Label16->setCaption(QStringLiteral("COD"));

    // Interval 0 means stopped; arm() starts a timer and its handler sets 0 again. The roles are
    // the reverse of Control_Orden_Compra: there Timer1 loads the lines and Timer2 the list, here
    // Timer1 loads the list and Timer2 the lines.
    Timer1 = new Timer(this, "Timer1", 0);
    Timer2 = new Timer(this, "Timer2", 0);
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };

    // Qt emits activated only when the user chooses an entry, not when code sets the index; that
    // is why Form_Load calls Combo3_Click itself.
    connect(Combo3, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { fire(std::function<void()>([this] { Combo3_Click(); })); });
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command25->Click = [this] { Command25_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    conectarCampos();
}

void Crm_Conferencia::Form_Load()
{
    Comandos_Consultas::Abrir_MYCONEX();
    // The second connection is tried only once MYCONEX is open.
    if (MYCONEX().isOpen()) Comandos_Consultas::Abrir_BD_S();
    arm(Timer2);
    Combo3->Clear();
    // The list has one fixed entry, and neither the project query nor the ambientes query takes
    // the branch as a filter.
    Combo3->AddItem(QStringLiteral("QUELMA"));
    if (Combo3->ListCount() > 0) {
        Combo3->setListIndex(0);
        Combo3_Click();
    }
    // The list loads once, when the screen opens.
    arm(Timer1);
}

// Reloads the ambientes of the project in Text9; the project list stays as it is.
void Crm_Conferencia::Combo3_Click()
{
    arm(Timer2);
}

// Fills the project list, one row per project and at most 100, with the highest ESTADO_CONF first
// and then the newest codes.
void Crm_Conferencia::Timer1_Timer()
{
    // Stopped before the query, so that a failing query is not repeated on every tick.
    Timer1->setInterval(0);
    MSHFlexGrid1->setVisible(false);
    Frame6->setVisible(true);
    MSHFlexGrid1->Clear();
    MSHFlexGrid1->setRows(2);
    // The table can hold several rows per project. Each MAX is taken on its own, so the cells of
    // one list row may come from different rows, while MSHFlexGrid1_Click reads a single row, the
    // one with the highest Cod_Mov. A null ESTADO_CONF fails the <> test too, so such rows are
    // left out.
    try {
        // Deleted projects are not checked.
        QSqlQuery q = db::exec(
            MYCONEX(),
            QStringLiteral("SELECT Cod_Proyecto, DATE_FORMAT(MAX(Fecha_Ini_Proyecto), '%d/%m/%Y'), MAX(Cod_Cliente), "
                           "MAX(Cliente), MAX(Descripcion), MAX(PROYECTISTA), MAX(ESTADO_CONF) AS ESTADO "
                           "FROM proyectos WHERE ESTADO_CONF <> '0' AND Activo = '0' GROUP BY Cod_Proyecto "
                           "ORDER BY ESTADO DESC, Cod_Proyecto DESC LIMIT 100"));
        MSHFlexGrid1->bind(q);
    } catch (...) {
        // The grid was hidden for the loading; without this it would stay hidden after a failed
        // query.
        MSHFlexGrid1->setVisible(true);
        throw;
    }
    MSHFlexGrid1->setCols(7);
    // Works on the ESTADO cells in column 6, so it has to follow bind.
    orden_compra::estadosEnLista(MSHFlexGrid1, 6, u"1", u"2");
    lookup::setWidths(MSHFlexGrid1, {900, 1100, 700, 4500, 4500, 4300, 1300});
    lookup::setTitles(MSHFlexGrid1, {"Nº PROY.", "FECHA", "COD", "CLIENTE", "DESCRIPCION", "PROYECTISTA", "ESTADO"});
    MSHFlexGrid1->setVisible(true);
}

// Opens the clicked project in view mode. Clicks on the title row or below the last row do
// nothing, and neither does the blank row of an empty list, because its cell gives no code.
void Crm_Conferencia::MSHFlexGrid1_Click()
{
    const int fila = MSHFlexGrid1->MouseRow();
    if (fila < 1 || fila >= MSHFlexGrid1->Rows()) return;
    MSHFlexGrid1->setRow(fila);
    // Text9 is more than display: Timer2_Timer takes from it the project whose ambientes it loads.
    Text9->setText(MSHFlexGrid1->TextMatrix(fila, 0));
    const auto cod = lookup::codeOf(Text9->Text());
    if (!cod) return;
    // The row with the highest Cod_Mov is the project's current state. If none is found, the list
    // stays on screen and no panel opens.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Fecha_Contrato_Conf, Cod_Proyecto, Descripcion, Cod_Cliente, Cliente, "
                                          "Cod_Proyectista, PROYECTISTA, Cod_Conferente, Fecha_Prevista, Moneda, "
                                          "Conf_Habilitada FROM proyectos WHERE Cod_Proyecto = ? "
                                          "ORDER BY Cod_Mov DESC LIMIT 1"),
                           {*cod});
    if (!q.next()) return;
    Text27->setText(fechaTexto(q.value(0)));
    Text9->setText(q.value(1).toString());
    Text8->setText(q.value(2).toString());
    Text7->setText(q.value(3).toString());
    Text3->setText(q.value(4).toString());
    Text28->setText(q.value(5).toString());
    Text29->setText(q.value(6).toString());
    Text18->setText(q.value(7).toString());
    // 1 January 2000 counts as "no date": it is shown blank, just like a null.
    const QDate prevista = q.value(8).toDate();
    Text1->setText(q.value(8).isNull() || prevista == QDate(2000, 1, 1) ? QString() : FormatDate(prevista));
    Label42->setCaption(q.value(9).toString());
    // Only the value "1" enables FINALIZAR and IMPRIMIR; it is set again on each click, so nothing
    // carries over from the project opened before.
    const bool habilitada = q.value(10).toString() == QLatin1String("1");
    Command5->setEnabled(habilitada);
    Command8->setEnabled(habilitada);
    // Armed after Text9 and Label42 are filled, since the handler reads both.
    arm(Timer2);
    // View mode: the header can be read but not edited until Command13_Click enables Frame1 again.
    Frame1->setEnabled(false);
    Frame7->setVisible(false);
    Frame6->setVisible(false);
    Frame2->setVisible(false);
    Frame10->setVisible(false);
    Frame12->setVisible(true);
    // The constructor places Frame3 at left -2400; here it moves into view with its size kept. The
    // project grid is not hidden: Frame3, created later and larger, covers it.
    Frame3->Move(120, 120, Frame3->Width(), Frame3->Height());
    Frame3->setVisible(true);
}

// Rebuilds the ambientes grid and the sale total for the project in Text9. Without a usable code
// the grid gets only its titles and the total is that of no lines.
void Crm_Conferencia::Timer2_Timer()
{
    Timer2->setInterval(0);
    MSHFlexGrid2->setVisible(false);
    MSHFlexGrid2->Clear();
    MSHFlexGrid2->setCols(8);
    MSHFlexGrid2->setRows(2);
    // Amounts in G$ are shown without decimals, those in another currency with them.
    const QString fmt = Label42->Caption() == QLatin1String("G$") ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0");
    Decimal total;
    const auto proyecto = lookup::codeOf(Text9->Text());
    if (proyecto) {
        // The newest version of every ambiente of the project; the sale total is the sum
        // of the VALOR cells shown.
        QSqlQuery v = db::exec(MYCONEX(),
                               QStringLiteral("SELECT MAX(Cod_Ord) FROM proyectos_itens WHERE Cod_Proyecto = ? "
                                              "GROUP BY Cod_Proyecto, Cod_Iten"),
                               {*proyecto});
        // The codes are read out first, and only then is each row fetched by its own query. If one
        // item was stored under Cod_Ord 10 and later 25, only 25 is in the list.
        QList<qlonglong> versiones;
        while (v.next()) versiones << v.value(0).toLongLong();
        // Row 0 holds the titles, so the first ambiente goes to row 1.
        int fila = 0;
        for (qlonglong ord : versiones) {
            QSqlQuery q = db::exec(MYCONEX(),
                                   QStringLiteral("SELECT Cod_Ord, Orden_Produto, AMBIENTE, TIPO, LINEA, CANT, Precio_Unit, "
                                                  "Valor_total FROM proyectos_itens WHERE Cod_Ord = ?"),
                                   {ord});
            // A version that is gone by now is skipped before the row counter moves, so it leaves
            // no gap in the grid.
            if (!q.next()) continue;
            ++fila;
            // The grid starts with two rows, titles and one blank. The first ambiente (row 1)
            // fits; the second (row 2) makes it grow to three.
            if (fila >= MSHFlexGrid2->Rows()) MSHFlexGrid2->setRows(fila + 1);
            // The stored line total is used as it is, not worked out again from CANT and
            // Precio_Unit.
            const Decimal valor = Decimal::fromVariant(q.value(7));
            MSHFlexGrid2->setTextMatrix(fila, 0, q.value(0).toString());
            MSHFlexGrid2->setTextMatrix(fila, 1, q.value(1).toString());
            MSHFlexGrid2->setTextMatrix(fila, 2, q.value(2).toString());
            MSHFlexGrid2->setTextMatrix(fila, 3, tipo(q.value(3).toString()));
            MSHFlexGrid2->setTextMatrix(fila, 4, q.value(4).toString());
            MSHFlexGrid2->setTextMatrix(fila, 5, Format(Decimal::fromVariant(q.value(5)), QString()));
            MSHFlexGrid2->setTextMatrix(fila, 6, Format(Decimal::fromVariant(q.value(6)), fmt));
            MSHFlexGrid2->setTextMatrix(fila, 7, Format(valor, fmt));
            // Adds the value itself, not the formatted text, so rounding in the cells does not
            // build up in the total.
            total += valor;
        }
    }
    Label1->setCaption(Format(total, fmt));
    // Width 0 hides column 0, which keeps the Cod_Ord of each row.
    lookup::setWidths(MSHFlexGrid2, {0, 800, 3000, 1000, 2500, 600, 1100, 1100});
    MSHFlexGrid2->setTextMatrix(0, 1, QStringLiteral("ORDEN"));
    // True when at least one ambiente was written: more than two rows, or a filled first row. The
    // lone blank row is not sorted.
    if (MSHFlexGrid2->Rows() > 2 || !MSHFlexGrid2->TextMatrix(1, 0).isEmpty()) {
        // The sort acts on the current column, so ORDEN must be selected first.
        MSHFlexGrid2->setCol(1);
        MSHFlexGrid2->setSort(1);
    }
    lookup::setTitles(MSHFlexGrid2, {"", "ORDEN", "AMBIENTE", "TIPO", "LINEA", "CANT", "UNIT", "VALOR"});
    MSHFlexGrid2->setVisible(true);
}

// ------------------------------------------------------------------ order buttons

void Crm_Conferencia::Command6_Click()
{
    // Opens the order panel without clearing it: the fields keep the last project.
    orden_compra::abrirPanelNuevo(this);
    focusIfPossible(Text3);
}

void Crm_Conferencia::Command1_Click()
{
    Unload();
}

// Returns to the list without reading it again, so it shows the rows of its last loading.
void Crm_Conferencia::Command10_Click()
{
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    Frame6->setVisible(true);
}

// Leaves view mode by enabling the header that MSHFlexGrid1_Click disabled and hiding the button
// column.
void Crm_Conferencia::Command13_Click()
{
    Frame1->setEnabled(true);
    Frame12->setVisible(false);
    Frame5->setEnabled(true);
    Command2->setVisible(true);
    Command3->setVisible(true);
    Command3->setCaption(QStringLiteral("CONFIRMAR"));
}

void Crm_Conferencia::Command5_Click()
{
    // The checking has no finalisation of its own yet.
}

void Crm_Conferencia::Command4_Click()
{
    // The limit counts the rows of this screen's grid, which lists the ambientes.
    orden_compra::abrirLineaNueva(this);
}

void Crm_Conferencia::Command11_Click()
{
    // The fields of this screen hold project data: nothing of it becomes an order.
    MsgBox(mensajeNoGraba(), vbOKOnly);
    Frame8->setVisible(false);
}

// Closes the line panel; what was typed in it is not stored.
void Crm_Conferencia::Command12_Click()
{
    Frame8->setVisible(false);
}

void Crm_Conferencia::Command7_Click()
{
    // Any answer but Yes leaves the panel open with its contents.
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR "), vbYesNo, QStringLiteral(" MARVO S.A. ")) != vbYes)
        return;
    // The open line is always a new one here: there is no stored line to delete.
    Frame8->setVisible(false);
    // On this screen Timer1 reloads the project list, not the lines.
    arm(Timer1);
    focusIfPossible(Command4);
}

void Crm_Conferencia::Command25_Click()
{
    Cat_Productos::get()->Show();
}

// Command8 starts disabled; MSHFlexGrid1_Click enables it for a project whose Conf_Habilitada is
// 1.
void Crm_Conferencia::Command8_Click()
{
    orden_compra::imprimirOrdenMostrada(this, Login::kVersion);
}
