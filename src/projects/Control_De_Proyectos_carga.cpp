// Loading a project: the header and the state buttons, the ambientes grid with the total,
// the payment plan, the detail of one ambiente with its PROMOB item total, and the
// reservations of that ambiente.
#include "projects/Control_De_Proyectos.h"

#include "projects/Proyectos_Flujo.h"
#include "projects/Listado_Items_XML.h"
#include "projects/Proyectos_Xml.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

// Colours follow the VB order, with red in the low byte: 0x0000FF is red here, not blue.
// Cargar_Total_XML paints Label41 with these two.
constexpr quint32 kVerde = 0x00FF00;
constexpr quint32 kRojo = 0x0000FF;

// A stored value as a field shows it: NULL is empty, a date "dd/mm/yyyy".
QString texto(const QVariant& v)
{
    // The null test comes before the type switch because a null variant still carries its column
    // type. A NULL date would otherwise reach FormatDate.
    if (v.isNull()) return QString();
    switch (v.metaType().id()) {
    case QMetaType::QDate: return FormatDate(v.toDate());
    // A date with time is reduced to its calendar day through db::wallClock; the time of day is
    // dropped from the field.
    case QMetaType::QDateTime: return FormatDate(db::wallClock(v).date());
    default: break;
    }
    return v.toString();
}

// A stored number as a field shows it, without trailing decimals ("10", "10,5").
QString numero(const QVariant& v)
{
    if (v.isNull()) return QString();
    const Decimal d = Decimal::fromVariant(v);
    // Rounding to zero decimals tells whole numbers from the rest. 10.00 equals its rounding and
    // takes "0"; 2.125 does not and takes "0.0###", which gives one to four decimals.
    return Format(d, d.round(0) == d ? QStringLiteral("0") : QStringLiteral("0.0###"));
}

// For stored numbers that are added, compared or formatted as money. There is no null test here:
// the variant goes to Decimal::fromVariant as it is, including the empty one Timer2_Timer passes
// when a plan has no rows.
Decimal valor(const QVariant& v)
{
    return Decimal::fromVariant(v);
}

// Clears the box when there is no valid date, so the date of the project shown before does not
// stay on screen under the new one.
void ponerFecha(MaskEdBox* m, const QVariant& v)
{
    if (v.isNull() || !v.toDate().isValid())
        m->Clear();
    else
        m->setText(FormatDate(v.toDate()));
}

// An unknown or empty code gives an empty string, not a null pointer, so the grid cell is simply
// blank. The name ends up in column 3 of MSHFlexGrid2, from which the contract run takes the type
// of the ambiente.
const char* tipoNombre(const QString& tipo)
{
    if (tipo == QStringLiteral("1")) return "DORVEL";
    if (tipo == QStringLiteral("2")) return "MARVO";
    if (tipo == QStringLiteral("3")) return "KORVENSTAL";
    return "";
}

}  // namespace

// ---------------------------------------------------------------- project load

void Control_De_Proyectos::Timer10_Timer()
{
    // Zeroed before anything else, so the early returns below leave the timer this way too and the
    // load runs once for each arm().
    Timer10->setInterval(0);
    const auto codigo = lookup::codeOf(Label4->Caption());
    // Nothing on screen has changed yet at this point. A caption without a code, or a code without
    // a row, leaves the previous contents as they were.
    if (!codigo) return;
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT * FROM proyectos WHERE Cod_Proyecto = ?"), {*codigo});
    if (!q.next()) return;
    const QSqlRecord p = q.record();
    // Columns are read by their position in SELECT *, counted from 0. A column added to or moved
    // within proyectos, other than at its end, shifts what the fields below receive.
    auto col = [&p](int i) { return p.value(i); };

    // The customer's own data; a code without a customer row shows them empty.
    Text5->setText(QString());
    Text13->setText(QString());
    Text4->setText(QString());
    if (const auto cliente = lookup::codeOf(col(3).toString())) {
        QSqlQuery c = db::exec(MYCONEX(),
                               QStringLiteral("SELECT Ruc, Ruc_Id, CI, Ciudad, Email, Nombre FROM Clientes "
                                              "WHERE Cod_Cliente = ?"),
                               {*cliente});
        if (c.next()) {
            Text5->setText(c.value(5).toString());
            // The two parts of the RUC are joined with a hyphen: "1234567" and "8" show as
            // "1234567-8".
            Text13->setText(c.value(0).toString() + QLatin1Char('-') + c.value(1).toString());
            Text4->setText(c.value(3).toString());
        }
    }

    // The caption is written back from the stored row. The other methods take the project code
    // from this label through lookup::codeOf, so it must keep a form that codeOf can read.
    Label4->setCaption(texto(col(1)));
    Text27->setText(texto(col(3)));
    Text2->setText(texto(col(5)));
    Text1->setText(texto(col(6)));
    Text3->setText(texto(col(7)));
    ponerFecha(MaskEdBox2, col(2));
    Text21->setText(texto(col(8)));
    Text11->setText(texto(col(9)));
    Text14->setText(texto(col(10)));
    const QString estado = texto(col(11));
    Label30->setCaption(estado);
    // What the project holds: a later save writes it back unchanged, also when its list
    // does not offer it.
    Combo1->hold(texto(col(17)));
    Text16->setText(texto(col(18)));
    Text45->setText(texto(col(25)));
    Text43->setText(texto(col(26)));
    Text50->setText(numero(col(27)));
    Text37->setText(numero(col(28)));
    Text31->setText(texto(col(29)));
    Text29->setText(texto(col(30)));
    Text34->setText(texto(col(31)));
    Text51->setText(texto(col(32)));
    Combo7->hold(texto(col(33)));
    // The contract run parses this box and refuses to print while it holds no valid date, so a
    // project without a stored contract date needs one typed in first.
    ponerFecha(MaskEdBox5, col(34));

    botonesPorEstado(estado);

    // Frame12 being visible marks that the project is being viewed, not edited: abrirAmbiente
    // reads it to decide whether Command18 is enabled. The frames disabled below keep their fields
    // closed to typing in the meantime.
    Frame12->setVisible(true);
    Frame9->setVisible(false);
    Frame1->setVisible(false);
    Frame21->setVisible(false);
    Frame18->setEnabled(false);
    Frame3->setEnabled(false);
    Command9->setEnabled(false);
    Frame17->setEnabled(false);
    Frame29->setVisible(true);
    Label29->setVisible(true);
    Label30->setVisible(true);
    // Armed last, because Timer2_Timer reads the project code from Label4 and the currency from
    // Combo1, both filled above.
    arm(Timer2);
}

// The command column by the project's state. MODIFICAR and ELIMINAR follow the state table
// that their writes check again: MODIFICAR while the project can still be presented
// (PENDIENTE, AJUSTANDO, AGUARDANDO), ELIMINAR until it is refused or invoiced.
void Control_De_Proyectos::botonesPorEstado(const QString& estado)
{
    // The buttons are first put in a base state, then adjusted. This undoes what the state of the
    // project shown before left behind; a state not named below, such as PENDIENTE or AJUSTANDO,
    // keeps the base with APRESENTAR.
    habilitar(Command32, false);
    Command2->setCaption(QStringLiteral("APRESENTAR"));
    habilitar(Command2, true);
    Command3->setEnabled(true);
    Command14->setEnabled(true);
    Command8->setEnabled(proyectos::permite(estado, proyectos::Comando::Eliminar));
    Command4->setEnabled(proyectos::permite(estado, proyectos::Comando::Modificar));

    if (estado == QStringLiteral("APROVADO")) {
        habilitar(Command32, true);
        Command32->setCaption(QStringLiteral("FACTURAR"));
        Command2->setEnabled(false);
    } else if (estado == QStringLiteral("AGUARDANDO")) {
        Command2->setCaption(QStringLiteral("APROVACION"));
        habilitar(Command2, true);
    } else if (estado == QStringLiteral("RECUSADO") || estado == QStringLiteral("FACTURADO")) {
        // Command4 and Command8 are not in this list: the state table has already decided them
        // above.
        for (CommandButton* b : {Command32, Command2, Command3, Command14}) b->setEnabled(false);
    }
}

// ---------------------------------------------------------------- ambientes, total and plan

void Control_De_Proyectos::Timer2_Timer()
{
    Timer2->setInterval(0);
    // A caption without a code becomes -1, a code no project should have, so the method still runs
    // to its end and redraws both grids empty instead of leaving old rows.
    const qlonglong proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);

    // The current version of each ambiente: its highest version that carries an order code.
    MSHFlexGrid2->setVisible(false);
    MSHFlexGrid2->Clear();
    // The title row plus one blank line, which stays when the project has no ambientes.
    // abrirAmbiente recognises that line by its empty column 0.
    MSHFlexGrid2->setRows(2);
    // The inner query picks one version per Cod_Iten. If an ambiente has Cod_Ord 40 and 52 with an
    // order code and 60 with a blank one, 52 is listed. A NULL Orden_Produto is left out as well,
    // since NULL <> '' is not true in SQL.
    QSqlQuery q = db::exec(
        MYCONEX(),
        QStringLiteral("SELECT i.Cod_Ord, i.Orden_Produto, i.AMBIENTE, i.TIPO, i.LINEA, i.CANT, i.Precio_Unit, "
                       "i.Valor_total, i.Habilitado, i.Cod_Iten, i.Plazo_entrega FROM proyectos_itens i "
                       "JOIN (SELECT MAX(Cod_Ord) AS Cod_Ord FROM proyectos_itens "
                       "WHERE Cod_Proyecto = ? AND Orden_Produto <> '' GROUP BY Cod_Iten) v ON v.Cod_Ord = i.Cod_Ord "
                       "ORDER BY i.Cod_Iten"),
        {proyecto});
    Decimal total;
    int fila = 1;
    while (q.next()) {
        if (fila >= MSHFlexGrid2->Rows()) MSHFlexGrid2->setRows(fila + 1);
        const Decimal valorTotal = valor(q.value(7));
        // The flag is inverted: "0" means enabled. Another value, or NULL, shows NO and keeps the
        // line out of the total. With 100 marked "0" and 50 marked "1", both lines are listed and
        // the total is 100.
        const bool habilitado = q.value(8).toString() == QStringLiteral("0");
        // The order of these cells is relied on elsewhere: abrirAmbiente takes Cod_Ord from column
        // 0, and contratoEnPantalla reads the grid by column number, including the "SI" of column
        // 8 and the Cod_Iten of column 9. Move a cell and those readers must move with it, as must
        // the widths and titles below.
        const QStringList celdas = {q.value(0).toString(),
                                    q.value(1).toString(),
                                    q.value(2).toString(),
                                    QString::fromLatin1(tipoNombre(q.value(3).toString())),
                                    q.value(4).toString(),
                                    numero(q.value(5)),
                                    formatoMoneda(valor(q.value(6))),
                                    formatoMoneda(valorTotal),
                                    habilitado ? QStringLiteral("SI") : QStringLiteral("NO"),
                                    q.value(9).toString(),
                                    q.value(10).toString()};
        for (int c = 0; c < celdas.size(); ++c) MSHFlexGrid2->setTextMatrix(fila, c, celdas[c]);
        if (habilitado) total += valorTotal;
        ++fila;
    }
    // The exact sum is kept beside the caption, which holds only its formatted text.
    total_ = total;
    Label49->setCaption(formatoMoneda(total));

    // A width of 0 hides columns 0, 9 and 10. They carry the codes and the delivery term for other
    // methods, not for the user.
    lookup::setWidths(MSHFlexGrid2, {0, 800, 2800, 1200, 2500, 600, 1100, 1100, 600, 0, 0});
    lookup::setTitles(MSHFlexGrid2, {"", "ORDEN", "AMBIENTE", "TIPO", "LINEA", "CANT", "UNIT", "VALOR", "HAB", "", ""});
    MSHFlexGrid2->setRowColors(0, 0xC0FFC0, 0);
    // The counter ends one past the last filled row, so above 2 means at least two ambientes; one
    // line needs no sorting. The sort works on the current column, which is why ORDEN is selected
    // first, and it replaces the Cod_Iten order of the query.
    if (fila > 2) {
        MSHFlexGrid2->setCol(1);
        MSHFlexGrid2->setSort(1);
    }

    // The current plan: the rows of its highest number, one grid column each.
    MSHFlexGrid4->Clear();
    // Row 0 holds the titles and row 3 the due dates. The contract run takes its payments from
    // rows 2 and 3 and refuses to print while row 1 of the first column is empty.
    MSHFlexGrid4->setRows(4);
    const QVariant plan = db::scalar(
        MYCONEX(), QStringLiteral("SELECT MAX(Cod_Forma_pago) FROM proyectos_forma_pago WHERE Cod_Proyecto = ?"),
        {proyecto});
    // MAX over no rows still returns one row, holding NULL, so a project without a plan is caught
    // by the null test and not by a missing result.
    if (!plan.isValid() || plan.isNull()) {
        Text36->setText(QString());
        MaskEdBox3->Clear();
        MaskEdBox3->setMask(QStringLiteral("##/##/20##"));
        Combo3->setText(QString());
        MSHFlexGrid4->setCols(1);
        planLimpiar(1);
    } else {
        QSqlQuery r = db::exec(MYCONEX(),
                               QStringLiteral("SELECT Porcentaje_Entrada, Cantidad_Cuotas, Fecha_Plan, Porcentaje, "
                                              "Valor, Vencimiento FROM proyectos_forma_pago "
                                              "WHERE Cod_Forma_pago = ? AND Cod_Proyecto = ? ORDER BY Columna, Cod_Mov"),
                               {plan, proyecto});
        // The rows are collected before the grid is touched, because their number decides how many
        // columns it gets. At least one column is kept even for an empty result.
        QList<QSqlRecord> filas;
        while (r.next()) filas << r.record();
        const int cols = std::max(1, int(filas.size()));
        MSHFlexGrid4->setCols(cols);
        // The plan is cleared after the column count is set and before the values go in. Swapping
        // this with the loop below would wipe what the loop loads.
        planLimpiar(cols);
        if (!filas.isEmpty()) {
            // The entry percentage, the number of instalments and the plan date belong to the
            // whole plan, so they are taken from its first row.
            Text36->setText(numero(filas[0].value(0)));
            Combo3->setText(texto(filas[0].value(1)));
            MaskEdBox3->setMask(QStringLiteral("##/##/20##"));
            ponerFecha(MaskEdBox3, filas[0].value(2));
        }
        // An entry percentage above zero makes the first row the down payment. With 30 stored
        // there, column 0 is titled ENTRADA and column 1 becomes "1º PARCELA".
        const bool conEntrada = valor(filas.isEmpty() ? QVariant() : filas[0].value(0)) > 0;
        for (int i = 0; i < filas.size(); ++i) {
            const QSqlRecord& f = filas[i];
            MSHFlexGrid4->setColWidth(i, 1200);
            MSHFlexGrid4->setColAlignment(i, 2);
            if (i == 0 && conEntrada) {
                MSHFlexGrid4->setTextMatrix(0, 0, QStringLiteral("ENTRADA"));
                MSHFlexGrid4->setColWidth(0, 1350);
            } else {
                MSHFlexGrid4->setTextMatrix(0, i, QString::number(i) + QStringLiteral("º PARCELA"));
            }
            const QString pctTexto = f.value(3).toString();
            QString sinSigno = pctTexto;
            // The stored percentage is text and may end in a sign: "25%" is parsed as 25 while the
            // text passed on keeps its sign. Text that is no number counts as zero.
            if (sinSigno.endsWith(QLatin1Char('%'))) sinSigno.chop(1);
            planPonerPorcentaje(i, ParseAmount(sinSigno).value_or(Decimal()), pctTexto);
            const Decimal monto = valor(f.value(4));
            if (i == 0 && conEntrada && !esGuaranies() && Combo1->Text() != QStringLiteral("U$D")) {
                // The entry of a project in neither currency shows no amount.
                planMonto_[0] = monto;
            } else {
                planPonerMonto(i, monto);
            }
            MSHFlexGrid4->setTextMatrix(3, i, texto(f.value(5)));
        }
    }
    MSHFlexGrid4->setRowColors(0, 0xC0E0FF, 0);

    Text30->setVisible(false);
    Text33->setVisible(false);
    Text32->setVisible(false);
    Frame2->setVisible(false);
    Frame25->setVisible(false);
    Frame5->Move(120, 120, Frame5->Width(), Frame5->Height());
    Frame5->setVisible(true);
    // Shown again once both grids are filled; it was hidden at the start so that the refill is not
    // seen line by line.
    MSHFlexGrid2->setVisible(true);
}

// ---------------------------------------------------------------- ambiente detail

void Control_De_Proyectos::MSHFlexGrid2_Click()
{
    // The row comes from the mouse position, so a click on the titles gives 0, which abrirAmbiente
    // turns away.
    abrirAmbiente(MSHFlexGrid2->MouseRow());
}

// Enter on the ambientes grid opens the current line, as a click does.
void Control_De_Proyectos::MSHFlexGrid2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    // KeyAscii is passed by reference; zeroing it swallows the Enter so that it is not handled
    // further.
    KeyAscii = 0;
    abrirAmbiente(MSHFlexGrid2->Row());
}

// Shared by click and Enter. The grid supplies just the Cod_Ord; the fields come from a fresh read
// of the stored line. The PROMOB total is then loaded directly and the reservations through
// Timer3.
void Control_De_Proyectos::abrirAmbiente(int row)
{
    if (row < 1 || row >= MSHFlexGrid2->Rows()) return;
    MSHFlexGrid2->setRow(row);
    Label38->setCaption(MSHFlexGrid2->TextMatrix(row, 0));
    if (Label38->Caption().isEmpty()) return;

    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT * FROM proyectos_itens WHERE Cod_Ord = ?"),
                           {Label38->Caption().toLongLong()});
    if (q.next()) {
        const QSqlRecord r = q.record();
        Text20->setText(texto(r.value(12)));
        const QString tipo = r.value(2).toString();
        // Type "2" works without the PROMOB controls, so they are hidden for it and shown for "1"
        // and "3". An unknown type changes neither the option buttons nor the visibility of those
        // controls.
        const bool conXml = tipo != QStringLiteral("2");
        if (tipo == QStringLiteral("1")) Option1->setValue(true);
        if (tipo == QStringLiteral("2")) Option2->setValue(true);
        if (tipo == QStringLiteral("3")) Option7->setValue(true);
        if (tipo == QStringLiteral("1") || tipo == QStringLiteral("2") || tipo == QStringLiteral("3")) {
            Command33->setVisible(conXml);
            Command34->setVisible(conXml);
            Label41->setVisible(conXml);
        }
        Text7->setText(texto(r.value(3)));
        Text18->setText(texto(r.value(4)));
        Combo2->hold(texto(r.value(5)));
        Text8->setText(texto(r.value(6)));
        Text10->setText(texto(r.value(7)));
        Text9->setText(texto(r.value(8)));
        Text12->setText(texto(r.value(9)));
        Text6->setText(texto(r.value(10)));
        Text23->setText(texto(r.value(11)));
        Text19->setText(numero(r.value(13)));
        Text22->setText(formatoMoneda(valor(r.value(14))));
        Text28->setText(formatoMoneda(valor(r.value(15))));
        // Label60 is the ambiente code that Cargar_Total_XML, Timer3_Timer and Command34_Click
        // look up, so it has to be set before the first two are started below.
        Label60->setCaption(texto(r.value(16)));
        const int descuento = r.value(22).toInt();
        // The flag is up just while the code moves the slider, so that a change made here can be
        // told from one made by the user.
        sliderPorCodigo_ = true;
        Slider1->setValue(descuento);
        sliderPorCodigo_ = false;
        Label39->setCaption(QString::number(descuento) + QLatin1Char('%'));
        // "0" means SI, the same inverted sense as the HAB column of the grid. The flags of the
        // reservations work the other way round, with "1" for SI.
        Combo5->setText(r.value(20).toString() == QStringLiteral("0") ? QStringLiteral("SI") : QStringLiteral("NO"));
    }
    // Enabled just when Frame12 is hidden, that is, when the project is not merely being viewed.
    Command18->setEnabled(!Frame12->Visible());
    Frame9->setVisible(false);
    Frame19->setEnabled(false);
    Frame16->setVisible(true);
    Frame11->setVisible(false);
    Cargar_Total_XML();
    arm(Timer3);
    Frame1->Move(2160, 2400, Frame1->Width(), Frame1->Height());
    Frame1->setVisible(true);
    Frame1->raise();
}

// The total of the ambiente's latest PROMOB upload, in the project's currency.
void Control_De_Proyectos::Cargar_Total_XML()
{
    const qlonglong proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);
    const qlonglong ambiente = lookup::codeOf(Label60->Caption()).value_or(-1);
    // Ambiente and project appear in both the outer and the inner query, hence the four
    // parameters. If the ambiente has uploads 3 and 5, the prices of 5 are summed and those of 3
    // ignored.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT SUM(x.PRECIO) FROM lista_produtos_xml x "
                                          "WHERE x.Cod_Ambiente = ? AND x.Cod_Proyecto = ? AND x.Cod_Ord_xml = "
                                          "(SELECT MAX(m.Cod_Ord_xml) FROM lista_produtos_xml m "
                                          "WHERE m.Cod_Ambiente = ? AND m.Cod_Proyecto = ?)"),
                           {ambiente, proyecto, ambiente, proyecto});
    // SUM over no rows gives one row with NULL, so the null test is what detects an ambiente
    // without an upload.
    if (q.next() && !q.value(0).isNull()) {
        // An upload stored before the prices were bounded may give no total the price can
        // use: the ambiente opens with the total empty, and only the price asks for it.
        const Decimal suma = valor(q.value(0));
        // In dollars the quotient is rounded once, to the cents the label shows.
        const auto total = esGuaranies() ? BoundedProduct(suma, proyectos::xml::kGuaraniesPorPrecio)
                                         : Bounded([&] { return Decimal::mulDiv(suma, 1, proyectos::xml::kPreciosPorDolar, 2); });
        Label100->setCaption(total ? Format(*total, esGuaranies() ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0"))
                                   : QString());
        // Green says that an upload exists, even when its total could not be worked out; red says
        // that there is none.
        Label41->setBackColor(kVerde);
    } else {
        Label41->setBackColor(kRojo);
        Label100->setCaption(QString());
    }
}

// The item list of the ambiente's latest upload, read afresh on every request.
void Control_De_Proyectos::Command34_Click()
{
    // Checked before any query, so a user without the permission causes no read and the list
    // window is left untouched.
    if (!Permisos::tiene(Permisos::Codigo::PROYECTOS_LISTADO_ITENS)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO PARA VER EL LISTADO DE ITENS"));
        return;
    }
    const qlonglong proyecto = lookup::codeOf(Label4->Caption()).value_or(-1);
    const qlonglong ambiente = lookup::codeOf(Label60->Caption()).value_or(-1);
    const QVariant ultima = db::scalar(MYCONEX(),
                                       QStringLiteral("SELECT MAX(Cod_Ord_xml) FROM lista_produtos_xml "
                                                      "WHERE Cod_Ambiente = ? AND Cod_Proyecto = ?"),
                                       {ambiente, proyecto});
    // An ambiente without upload has no upload number: its list is empty.
    Listado_Items_XML* l = Listado_Items_XML::get();
    // The upload, ambiente and project are handed over through these three captions, so they are
    // filled before the timer of the list is armed.
    l->Label1->setCaption(ultima.isNull() ? QString() : ultima.toString());
    l->Label2->setCaption(Label60->Caption());
    l->Label3->setCaption(Label4->Caption());
    arm(l->Timer1);
    l->Show();
}

// ---------------------------------------------------------------- reservations

void Control_De_Proyectos::Timer3_Timer()
{
    Timer3->setInterval(0);
    MSHFlexGrid3->setVisible(false);
    // The currency is recognised by the exact text of Combo1. Anything but "U$D" is formatted
    // without decimals in this grid.
    const bool dolares = Combo1->Text() == QStringLiteral("U$D");
    // The newest reservation comes first. Cod_Mov has to stay in column 0, since
    // MSHFlexGrid3_Click uses it to find the stored row.
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Mov AS `COD RES.`, Proveedor, Produto, Cantidad, Precio, Total, "
                                          "Comisiona FROM proyectos_reservas WHERE Cod_Ambiente = ? AND Cod_proyecto = ? "
                                          "ORDER BY Cod_Mov DESC"),
                           {lookup::codeOf(Label60->Caption()).value_or(-1),
                            lookup::codeOf(Label4->Caption()).value_or(-1)});
    MSHFlexGrid3->Clear();
    MSHFlexGrid3->setRows(2);
    Decimal total;
    int fila = 1;
    const QString fmt = dolares ? QStringLiteral("#,###.##") : QStringLiteral("#,###");
    while (q.next()) {
        if (fila >= MSHFlexGrid3->Rows()) MSHFlexGrid3->setRows(fila + 1);
        const Decimal precio = valor(q.value(4));
        const Decimal tot = valor(q.value(5));
        // The stored Total is added as it is, not recalculated from price and quantity, and every
        // listed reservation counts, with or without commission.
        total += tot;
        const QStringList celdas = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    numero(q.value(3)),     Format(precio, fmt),   Format(tot, fmt),
                                    q.value(6).toString() == QStringLiteral("1") ? QStringLiteral("SI")
                                                                                 : QStringLiteral("NO")};
        for (int c = 0; c < celdas.size(); ++c) MSHFlexGrid3->setTextMatrix(fila, c, celdas[c]);
        ++fila;
    }
    Label59->setCaption(Format(total, dolares ? QStringLiteral("#,###.#0") : QStringLiteral("#,##0")));
    lookup::setWidths(MSHFlexGrid3, {0, 2800, 4000, 750, 1000, 1000, 550});
    lookup::setTitles(MSHFlexGrid3, {"COD", "PROVEEDOR", "PRODUCTO", "CANT", "PRECIO", "TOTAL", "COM"});
    MSHFlexGrid3->setRowColors(0, 0xC0FFC0, 0);
    MSHFlexGrid3->setVisible(true);
    // The entry panel is closed on each reload, because the reservation in it may belong to the
    // ambiente shown before.
    Frame27->setVisible(false);
}

// A reservation of the list into the entry panel; works while viewing and while editing.
void Control_De_Proyectos::MSHFlexGrid3_Click()
{
    const int row = MSHFlexGrid3->MouseRow();
    // Row 0 holds the titles, so a click there is ignored, as is a row outside the grid.
    if (row < 1 || row >= MSHFlexGrid3->Rows()) return;
    MSHFlexGrid3->setRow(row);
    Label54->setCaption(MSHFlexGrid3->TextMatrix(row, 0));
    // An ambiente without reservations still shows one blank line; clicking it ends here with
    // Label54 empty.
    if (Label54->Caption().isEmpty()) return;
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT * FROM proyectos_reservas WHERE Cod_Mov = ?"),
                           {Label54->Caption().toLongLong()});
    // A reservation deleted since the list was read fills no fields and does not open the panel.
    if (!q.next()) return;
    const QSqlRecord r = q.record();
    // The fields are again taken by position from SELECT *, so the column order of
    // proyectos_reservas matters here. It is not the order of the grid, whose query names its
    // columns.
    Text46->setText(texto(r.value(6)));
    Text44->setText(texto(r.value(11)));
    Text35->setText(texto(r.value(1)));
    Text47->setText(numero(r.value(2)));
    Text49->setText(formatoMoneda(valor(r.value(3))));
    Text48->setText(formatoMoneda(valor(r.value(4))));
    // Here "1" means SI, in line with the COM column of the grid; any other value, NULL included,
    // shows NO.
    Combo8->setText(r.value(12).toString() == QStringLiteral("1") ? QStringLiteral("SI") : QStringLiteral("NO"));
    Command24->setCaption(QStringLiteral("OK"));
    // Placed at the corner of its container and raised last, so that it lies above the controls it
    // shares that space with.
    Frame27->Move(0, 0, Frame27->Width(), Frame27->Height());
    Frame27->setVisible(true);
    Frame27->raise();
}
