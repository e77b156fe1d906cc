/*
 * Runs the expense screen: it lists one branch's expenses, searches them, loads a picked one into
 * the panel, and invoices, cancels or deletes it. Reads of the list go through Timer1: handlers
 * arm it, and Timer1_Timer takes the plain list or a search depending on the text in Text21. A
 * click on a line passes its number and its key to cargarDocumento, which fills the panel shared
 * with GastoPanel, keeps the key in linea_ and enables the buttons that state and permissions
 * allow. The action buttons ask for confirmation, do their write through enDocumento, and then
 * return to the list or reopen the screen.
 */
#include "expenses/Lanz_Gasto.h"

#include "expenses/GastoSesion.h"
#include "runtime/Db.h"
#include "runtime/FlexGridModel.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

// Colours keep red in the lowest byte: 255 is 0x0000FF, full red, and 65535 is 0x00FFFF, red and
// green together, which gives yellow.
constexpr quint32 kRojo = 255;
constexpr quint32 kAmarillo = 65535;
const QString kTitulo = QStringLiteral(" MARVO ");

// The list's columns, one document per line: a document has one "G" line, and two documents
// an existing database holds under one number are two lines. The line's key, in a hidden
// column, is what a click loads.
const QString kColumnas = QStringLiteral(
    "SELECT Lanz, Sucursal, Fecha, Credito_contado, Cod_Proveedor, Proveedor, Obs, Valor, Moneda, "
    "Confirmado_Pendiente, Usuario, Reg_Status, Cod_Movimientos FROM Movimientos ");
// Holds one placeholder, the branch, so that value comes first in the binds of each query built on
// it. The trailing space matters, because conditions are appended directly.
const QString kRama = QStringLiteral("WHERE Sucursal = ? AND Serie = 'G' ");
// Built from the two strings above, so it has to stay below them: constants in one source file are
// initialised in the order they are written.
const QString kListaColumnas = kColumnas + kRama;
// Zero-based place of Cod_Movimientos in kColumnas: Lanz is 0, Reg_Status 11, the key 12. A column
// added or moved there shifts this index and those used in Timer1_Timer.
constexpr int kColClave = 12;

}  // namespace

Lanz_Gasto::Lanz_Gasto()
    : FormOf("Lanz_Gasto", QStringLiteral("MARVO - LANZAMIENTO DE GASTOS"), 20160, 10950),
      GastoPanel(this, QStringLiteral("Lanz_Gasto"))
{
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 11160, 120, 17295, 8895);
    MSHFlexGrid1->setVisible(false);
    MSHFlexGrid1->setCols(12);
    Timer1 = new Timer(this, "Timer1", 1);
    MSHFlexGrid1->lower();

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Command17->Click = [this] { Command17_Click(); };
    Text21->Change = [this] { Text21_Change(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command4->Click = [this] { Command4_Click(); };
}

// The connections are opened before loadLists. The list's branch is taken once here, and later
// reads use the stored value rather than asking the session again.
void Lanz_Gasto::Form_Load()
{
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
    MSHFlexGrid1->setLeft(100);
    loadLists();
    // The list shows the expenses of the branch new ones are saved under.
    listaSucursal_ = gasto::sucursal();
}

// The screen leaves the document or the entry at once, before the handler returns: a click
// that waited in the queue while a write ran (the event loop delivers it before any timer)
// finds neither the stored panel nor the old list. The list, read afresh, shows on the timer.
void Lanz_Gasto::volverALista()
{
    mostrarVista(Vista::Lista);
    // Comes after the view switch, so the grid ends up hidden whatever that did to it.
    // MSHFlexGrid1_Click ignores clicks while it is hidden, and Timer1_Timer shows it again once
    // filled.
    MSHFlexGrid1->setVisible(false);
    arm(Timer1);
}

void Lanz_Gasto::despuesDeGuardar(qint64)
{
    volverALista();
}

void Lanz_Gasto::despuesDePagar()
{
    volverALista();
}

void Lanz_Gasto::despuesDeCompartido()
{
    volverALista();
}

// ---------------------------------------------------------------- the list

QString Lanz_Gasto::listaSql()
{
    // Pending documents (0) sort before posted ones (1), so when a branch has more than 300 lines
    // the limit drops posted ones first. Within a state the highest numbers come first.
    return kListaColumnas +
           QStringLiteral("ORDER BY Confirmado_Pendiente, Reg_Status, Lanz DESC, Fecha DESC, Cod_Movimientos DESC LIMIT 300");
}

namespace {

// Takes eight values after the branch, in the order written here. A null bound to an equality
// makes that comparison unknown in SQL, so the term simply finds nothing and the other terms still
// count. The limit of 100 is the figure Timer1_Timer compares the result size with.
const QString kBusquedaCondicion =
    QStringLiteral("AND (Fecha = ? OR Obs LIKE ? OR Valor = ? OR Lanz = ? OR Recibo LIKE ? OR Factura_Legal LIKE ? OR "
                   "Proveedor LIKE ? OR Cod_Proveedor LIKE ?) "
                   "ORDER BY Confirmado_Pendiente, Reg_Status, Fecha DESC, Cod_Movimientos DESC LIMIT 100");

}  // namespace

QString Lanz_Gasto::busquedaSql()
{
    return kListaColumnas + kBusquedaCondicion;
}

QString Lanz_Gasto::busquedaVentanaSql()
{
    // ROWS EXAMINED extends the LIMIT clause that ends the search, so it must stay last. When the
    // server reaches that many rows it stops and returns what it has found so far, which may be
    // fewer than 100 lines even though more exist.
    return busquedaSql() + QStringLiteral(" ROWS EXAMINED %1").arg(kVentanaBusqueda);
}

QString Lanz_Gasto::busquedaCompletaSql()
{
    // The index hint has to stand between the table name and WHERE, which is why this query is put
    // together from kColumnas and kRama instead of kListaColumnas. Its placeholders are the same,
    // so the same binds serve.
    return kColumnas + QStringLiteral("FORCE INDEX (PRIMARY) ") + kRama + kBusquedaCondicion;
}

QString Lanz_Gasto::ramaLargaSql()
{
    // Skips as many lines as the window holds and asks for one more. A branch with exactly that
    // many gives no row, and one line more gives a row, so the length is tested without counting
    // the whole branch.
    return QStringLiteral("SELECT 1 FROM Movimientos WHERE Sucursal = ? AND Serie = 'G' LIMIT 1 OFFSET %1")
        .arg(kVentanaBusqueda);
}

void Lanz_Gasto::Timer1_Timer()
{
    // Stops the timer before the read, so one arming gives one read of the list.
    Timer1->setInterval(0);
    mostrarVista(Vista::Lista);
    MSHFlexGrid1->setVisible(false);

    const QString t = Text21->Text();
    QSqlQuery q;
    if (t.isEmpty()) {
        q = db::exec(MYCONEX(), listaSql(), {listaSucursal_});
    } else {
        // A date, an amount and a number are compared only when the text reads as one.
        QVariant fecha;
        // Anything but ten characters leaves the date null. The text "1500" is thus no date, but
        // it does read as an amount and a number, so it is looked for in Valor, in Lanz and inside
        // the text columns.
        if (t.size() == 10)
            if (const auto d = ParseDate(t)) fecha = *d;
        QVariant monto;
        if (const auto v = Decimal::fromSql(t)) monto = v->toSql(2);
        QVariant numero;
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok) numero = n;
        const QString like = db::likeContains(t);
        // The order follows the placeholders: the branch from kRama, then the eight of
        // kBusquedaCondicion. Changing either side means changing the other.
        const QVariantList binds{listaSucursal_, fecha, like, monto, numero, like, like, like, like};
        // A branch of no more lines than the window is read in the list's order to its 100th
        // found line. A longer one is so read only as far as the window: when its first lines
        // hold 100 found ones, they are the first 100; otherwise the text is looked for in one
        // pass over the ledger in the order it is stored, which reads each page once, where
        // the list's order would read a page for every line of the branch.
        if (!db::exec(MYCONEX(), ramaLargaSql(), {listaSucursal_}).next()) {
            q = db::exec(MYCONEX(), busquedaSql(), binds);
        } else {
            q = db::exec(MYCONEX(), busquedaVentanaSql(), binds);
            // Exactly 100 lines means the limit was filled. With fewer, a search that found
            // everything looks the same as one stopped at the window, so the full pass decides. An
            // unknown size, which Qt reports as -1, also leads there.
            if (q.size() != 100) q = db::exec(MYCONEX(), busquedaCompletaSql(), binds);
        }
    }
    // Each line is formatted as it is bound: its kind and its state as words, the value in
    // its currency's format, a pending line red and a line not yet posted yellow.
    bindRows(MSHFlexGrid1, q, [](BoundRow& r) {
        if (r.textIs(0, u"")) return;
        r.setText(3, r.textIs(3, u"0") ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"));
        // Read while the column still holds its 0 or 1, because the next line replaces it with a
        // word and the colour below needs the state too.
        const bool pendiente = r.textIs(9, u"0");
        r.setText(9, pendiente ? QStringLiteral("PENDIENTE") : QStringLiteral("LANZADO"));
        const Decimal v = Decimal::fromSql(r.text(7)).value_or(Decimal());
        r.setText(7, Format(v, r.textIs(8, ledger::kGs) ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0")));
        quint32 back = 0;
        if (pendiente) back = kRojo;
        // Tested after red, so yellow wins when both apply: a line with Confirmado_Pendiente 0 and
        // Reg_Status 0 turns yellow. With both at 1, back stays 0 and the line keeps its usual
        // colours.
        if (r.textIs(11, u"0")) back = kAmarillo;
        if (back) r.setColors(back, 0);
    });
    // Keeps a blank line under the headings when nothing was found. Clicking it does nothing,
    // since MSHFlexGrid1_Click refuses an empty cell.
    if (MSHFlexGrid1->Rows() < 2) MSHFlexGrid1->setRows(2);
    int col = 0;
    // Twelve widths for columns 0 to 11, the last being 0 to hide Reg_Status. The loop below hides
    // column 12, the key, whose text can still be read by the click.
    for (int w : {1000, 1050, 1050, 950, 700, 4200, 4200, 1000, 600, 1000, 1200, 0}) MSHFlexGrid1->setColWidth(col++, w);
    for (int c = 12; c < MSHFlexGrid1->Cols(); ++c) MSHFlexGrid1->setColWidth(c, 0);
    col = 0;
    for (const char* title : {"LANZ", "SUCURSAL", "FECHA", "TIPO", "COD", "CLIENTE", "OBS", "VALOR", "MON", "ESTADO", "USUARIO"})
        MSHFlexGrid1->setTextMatrix(0, col++, QString::fromUtf8(title));
    MSHFlexGrid1->setVisible(true);
}

void Lanz_Gasto::Command17_Click()
{
    if (!Frame10->Visible()) {
        Frame10->setVisible(true);
        Text21->setText(QString());
        focusIfPossible(Text21);
        // Shown after the text is cleared, because Text21_Change hides this frame and would undo
        // it if it ran later.
        Frame11->setVisible(true);
    } else {
        // Armed here as well as through Text21_Change, since clearing a box that is already empty
        // need not raise a change. By the time the timer runs the text is empty, so the plain list
        // comes back.
        arm(Timer1);
        Text21->setText(QString());
        Frame10->setVisible(false);
    }
}

void Lanz_Gasto::Text21_Change()
{
    Frame11->setVisible(false);
    arm(Timer1);
}

// ---------------------------------------------------------------- loading a document

void Lanz_Gasto::MSHFlexGrid1_Click()
{
    // Only the list view takes a document from the list.
    if (!MSHFlexGrid1->Visible()) return;
    const int row = MSHFlexGrid1->MouseRow();
    // Row 0 holds the headings, and a negative row is no line at all.
    if (row < 1) return;
    MSHFlexGrid1->setRow(row);
    const int col = std::max(0, MSHFlexGrid1->MouseCol());
    if (MSHFlexGrid1->TextMatrix(row, col).isEmpty()) return;
    // The number alone is not enough, as two documents can share it; the key tells which of them
    // was clicked.
    cargarDocumento(MSHFlexGrid1->TextMatrix(row, 0).toLongLong(), MSHFlexGrid1->TextMatrix(row, kColClave).toLongLong());
}

// Fills the panel from one stored document and sets the buttons for it. Both the key and the
// number must match a "G" line; otherwise the user gets the notice for a deleted document and the
// fields are left as they were.
void Lanz_Gasto::cargarDocumento(qint64 lanz, qint64 linea)
{
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Sucursal, Credito_contado, Fecha, Venc, Valor_Exenta, Valor_Iva_5, "
                                          "Valor_Iva_10, Valor_Iva_100, Recibo, Factura_Legal, Moneda, Valor, Cod_Proveedor, "
                                          "Proveedor, Ruc, Ciudad, Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, "
                                          "Tipo_Gasto, Cod_Vehiculo, Vehiculo, Obs, Cod_Cliente, Cliente, Cod_proyecto, "
                                          "Proyecto, Kilometrage, Fobrix, Cod_Viatico, Confirmado_Pendiente, Reg_Status "
                                          "FROM Movimientos WHERE Cod_Movimientos = ? AND Serie = 'G' AND Lanz = ?"),
                           {linea, lanz});
    if (!q.next()) {
        // Deleted at another station since the list was read.
        avisoDocumento(Borrado);
        return;
    }
    auto val = [&](const char* c) { return q.value(c).toString(); };
    auto monto = [&](const char* c) { return Decimal::fromVariant(q.value(c)); };

    Label31->setCaption(QString());
    Limpiar_Gasto();
    Text12->setText(QString::number(lanz));
    mostrado_ = gasto::Documento::de(q);
    // Kept for later steps on the same document: recargarDocumento reads it again by this key, and
    // Command4_Click uses it to find the line.
    linea_ = linea;
    // The payments shown are this document's: they carry its number and its supplier.
    const QString proveedor = val("Cod_Proveedor");

    Combo5->setText(val("Sucursal"));
    if (val("Credito_contado") == QLatin1String("0")) {
        Option2->setChecked(true);
        Option2_Click();
    } else {
        Option1->setChecked(true);
        Option1_Click();
    }
    Text3->setText(FormatDate(q.value("Fecha").toDate()));
    Text4->setText(FormatDate(q.value("Venc").toDate()));
    // Option6 is the choice when all four amounts are zero, and Text1 then shows the receipt
    // number. With an amount in Valor_Iva_10, for instance, Option5 is checked and Text1 shows
    // Factura_Legal instead.
    Option6->setChecked(true);
    if (!monto("Valor_Exenta").isZero()) Option3->setChecked(true);
    if (!monto("Valor_Iva_5").isZero()) Option4->setChecked(true);
    if (!monto("Valor_Iva_10").isZero()) Option5->setChecked(true);
    if (!monto("Valor_Iva_100").isZero()) Option7->setChecked(true);
    Text1->setText(Option6->Value() ? val("Recibo") : val("Factura_Legal"));
    // What the document holds stays valid without a new choice in the lists.
    Combo2->hold(val("Moneda"));
    // The format depends on the currency in Combo2, so the currency has to be set first.
    Text6->setText(Format(monto("Valor"), Combo2->Text() == ledger::kGs ? QStringLiteral("#,##0") : QStringLiteral("#,####.#0")));
    Text5->setText(val("Cod_Proveedor"));
    Text2->setText(val("Proveedor"));
    Text19->setText(val("Ruc"));
    Text8->setText(val("Ciudad"));
    Text9->setText(val("Cod_Central_Costo"));
    Combo3->hold(val("Central_Costo"));
    // The code goes in before its description, the order the lookup's pick also keeps: the code's
    // change handler runs first, and the stored description then replaces whatever it left.
    Text11->setText(val("Cod_Tipo_Gasto"));
    Text7->setText(val("Tipo_Gasto"));
    Text10->setText(val("Cod_Vehiculo"));
    Combo4->hold(val("Vehiculo"));
    Text18->setText(val("Obs"));
    Text24->setText(val("Cod_Cliente"));
    Text25->setText(val("Cliente"));
    Text23->setText(val("Cod_proyecto"));
    Text22->setText(val("Proyecto"));
    Text15->setText(val("Kilometrage"));
    Combo6->setText(val("Fobrix") == QLatin1String("0") ? QStringLiteral("NO") : QStringLiteral("SI"));
    const QString viatico = val("Cod_Viatico");
    if (viatico != QLatin1String("0")) {
        Label30->setCaption(viatico);
        Label31->setCaption(QStringLiteral("VIATICO Nº ") + viatico);
        Label31->setVisible(true);
    } else {
        Label31->setVisible(false);
    }
    // Cost centre 2 is the one for which the project and client fields are brought into view here.
    if (Text9->Text() == QLatin1String("2"))
        for (QWidget* w : std::initializer_list<QWidget*>{Label25, Text23, Text22, Label26, Text24, Text25}) w->setVisible(true);

    // The buttons by the document's state and the user's permissions.
    const bool posted = val("Confirmado_Pendiente") == QLatin1String("1");
    const bool credito = val("Credito_contado") == QLatin1String("1");
    using namespace Permisos::Codigo;
    // All six start disabled and the branches below enable what applies. A posted cash document
    // with Reg_Status 1 therefore ends with none of them enabled.
    for (CommandButton* b : {Command8, Command2, Command9, Command10, Command4, Command11}) b->setEnabled(false);
    if (!posted) {
        // While pending, a cash document gets Command2 and a credit one gets Command8, the latter
        // subject to permission.
        Command2->setEnabled(!credito);
        Command9->setEnabled(true);
        Command4->setEnabled(Permisos::tiene(GASTO_ELIMINAR));
        if (credito) Command8->setEnabled(Permisos::tiene(GASTO_FATURAR));
    } else {
        const bool cancelar = Permisos::tiene(GASTO_CANCELAR);
        Command11->setEnabled(credito && cancelar);
        if (val("Reg_Status") == QLatin1String("0")) Command10->setEnabled(Permisos::tiene(GASTO_CONFIRMAR));
        if (!credito) {
            QSqlQuery p = db::exec(MYCONEX(),
                                   QStringLiteral("SELECT Fecha, Cuenta, Usuario FROM Movimientos WHERE Serie = 'C_G' "
                                                  "AND Lanz = ? AND Cod_Proveedor = ? ORDER BY Cod_Movimientos"),
                                   {lanz, proveedor});
            // A cash expense shows one payment, the earliest line by key; any further lines are
            // not read.
            if (p.next()) {
                Text16->setText(FormatDate(p.value(0).toDate()));
                Text17->setText(p.value(1).toString());
                Text20->setText(p.value(2).toString());
                Frame9->setVisible(true);
            } else {
                Frame9->setVisible(false);
            }
        } else {
            QSqlQuery p = db::exec(MYCONEX(),
                                   QStringLiteral("SELECT Fecha, Recibo, Lanz_Caja, Cuenta, Descuento_Valor, Doc_descuento, "
                                                  "Usuario, Moneda FROM Movimientos WHERE Serie = 'PC' AND Lanz = ? "
                                                  "AND Cod_Proveedor = ? ORDER BY Cod_Movimientos"),
                                   {lanz, proveedor});
            if (p.next()) {
                MSHFlexGrid2->bind(p);
                // Starts at 1 to skip the headings. Column 4 is the discount and column 7 its
                // currency, which stays in the grid for this test but gets width 0 below.
                for (int r = 1; r < MSHFlexGrid2->Rows(); ++r) {
                    const Decimal d = Decimal::fromSql(MSHFlexGrid2->TextMatrix(r, 4)).value_or(Decimal());
                    MSHFlexGrid2->setTextMatrix(r, 4, Format(d, MSHFlexGrid2->TextMatrix(r, 7) == ledger::kGs
                                                                    ? QStringLiteral("#,####")
                                                                    : QStringLiteral("#,####.#0")));
                }
                int col = 0;
                for (int w : {1100, 1200, 1200, 1800, 1100, 1100, 1200, 0}) MSHFlexGrid2->setColWidth(col++, w);
                col = 0;
                for (const char* t : {"FECHA", "N RECIBO", "LANZ CAJA", "CAJA", "DESCUENTO", "Nº DESC", "USUARIO"})
                    MSHFlexGrid2->setTextMatrix(0, col++, QString::fromUtf8(t));
                Frame12->setVisible(true);
            } else {
                Frame12->setVisible(false);
            }
        }
    }
    prepararMontos();
    // The view changes last, once fields, payments and buttons all belong to this document.
    mostrarVista(Vista::Documento);
}

// ---------------------------------------------------------------- invoicing, cancelling, deleting

void Lanz_Gasto::recargarDocumento(qint64 lanz)
{
    cargarDocumento(lanz, linea_);
}

// Invoices a pending credit expense. The condition is tested on the line enDocumento supplies, not
// on the screen's fields, because another station may have changed the document since it was
// loaded.
void Lanz_Gasto::Command8_Click()
{
    if (!conPermiso(Permisos::Codigo::GASTO_FATURAR, Command8)) return;
    const qint64 lanz = Text12->Text().toLongLong();
    if (!sinRepetir(lanz, QStringLiteral("FACTURAR"))) return;
    if (MsgBox(QStringLiteral("Esta seguro que desea FACTURAR"), vbYesNo, kTitulo) != vbYes) return;
    const Hallado h = enDocumento(
        documento(QStringLiteral("FACTURAR GASTO"), QStringLiteral("FACTURACION DEL GASTO %1").arg(lanz)), lanz,
        [](const ledger::ExpenseLine& l) { return l.pending() && l.credito == QLatin1String("1"); },
        [](QSqlDatabase conn, const ledger::ExpenseLine& l) {
            ledger::setExpenseState(conn, l.doc(), QStringLiteral("0"), QStringLiteral("1"));
            return Hecho;
        });
    if (h != Hecho) {
        avisoDocumento(h, QStringLiteral("FACTURAR"));
        return;
    }
    // Closes this screen and opens it again through the static get(), so the list and the fields
    // start afresh. Cancelling and deleting stay on the same screen and use volverALista instead.
    Unload();
    Lanz_Gasto::get()->Show();
}

// Takes a posted expense back to pending, unless a payment made through the payables exists. That
// check sits inside the action, next to the write it guards.
void Lanz_Gasto::Command11_Click()
{
    if (!conPermiso(Permisos::Codigo::GASTO_CANCELAR, Command11)) return;
    const qint64 lanz = Text12->Text().toLongLong();
    if (!sinRepetir(lanz, QStringLiteral("CANCELAR"))) return;
    if (MsgBox(QStringLiteral("Esta seguro que desea CANCELAR ESTE GASTO?"), vbYesNo, kTitulo) != vbYes) return;
    const Hallado h = enDocumento(
        documento(QStringLiteral("CANCELAR GASTO"), QStringLiteral("CANCELACION DEL GASTO %1").arg(lanz)), lanz,
        [](const ledger::ExpenseLine& l) { return !l.pending(); },
        [](QSqlDatabase conn, const ledger::ExpenseLine& l) {
            // A payment made through the payables keeps the document posted.
            if (ledger::hasPayablePayments(conn, l.doc())) return Rehusado;
            // The same call as in invoicing with its two values swapped, which undoes that step.
            ledger::setExpenseState(conn, l.doc(), QStringLiteral("1"), QStringLiteral("0"));
            return Hecho;
        });
    // A refusal has its own message, as the user must first delete the payment from the cash box;
    // the other outcomes share avisoDocumento.
    if (h == Rehusado) {
        MsgBox(QStringLiteral("OPS, NO SE PUEDE CANCELAR ESTE GASTO POR QUE SE PAGO, POR FAVOR ELIMINAR EL PAGO DEL CAJA"),
               vbOKOnly, kTitulo);
        return;
    }
    if (h != Hecho)
        avisoDocumento(h, QStringLiteral("CANCELAR"));
    else
        volverALista();
}

// Deletes a pending expense. Its origin is looked up twice: before the question, to spare the user
// a pointless confirmation, and again inside the action, because a link may have appeared while
// the question was open.
void Lanz_Gasto::Command4_Click()
{
    if (!conPermiso(Permisos::Codigo::GASTO_ELIMINAR, Command4)) return;
    const qint64 lanz = Text12->Text().toLongLong();
    if (!sinRepetir(lanz, QStringLiteral("ELIMINAR"))) return;
    // The payable a finished purchase order or fuel voucher wrote stays while they name it.
    if (const auto linea = ledger::expenseLine(MYCONEX(), lanz, linea_))
        if (const auto origen = ledger::expenseOrigin(MYCONEX(), *linea, false)) {
            MsgBox(*origen, vbOKOnly, kTitulo);
            return;
        }
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR"), vbYesNo, kTitulo) != vbYes) return;
    // Carries the refusal's text out of the action, whose return value can only say that it
    // refused.
    db::Kept kept;
    const Hallado h = enDocumento(
        documento(QStringLiteral("ELIMINAR GASTO"), QStringLiteral("ELIMINACION DEL GASTO %1").arg(lanz)), lanz,
        [](const ledger::ExpenseLine& l) { return l.pending(); },
        [](QSqlDatabase conn, const ledger::ExpenseLine& l) {
            if (const auto origen = ledger::expenseOrigin(conn, l, true)) {
                db::keep(conn, QStringLiteral("origen"), *origen);
                return Rehusado;
            }
            ledger::deleteExpenseDocument(conn, l.doc());
            return Hecho;
        },
        {}, false, &kept);
    // The stored text is shown only if the action left one; a refusal without it falls through to
    // the general notice.
    if (h == Rehusado && kept.contains(QStringLiteral("origen")))
        MsgBox(kept.value(QStringLiteral("origen")).toString(), vbOKOnly, kTitulo);
    else if (h != Hecho)
        avisoDocumento(h, QStringLiteral("ELIMINAR"));
    else
        volverALista();
}
