// The saves of the entry panel: a new expense, a modification, a confirmation, and the
// expense shared across projects.
#include "expenses/GastoPanel.h"

#include "expenses/GastoSesion.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Lookup.h"
#include "ledger/TiposGasto.h"
#include "runtime/Db.h"
#include "runtime/Form.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// Checks the entry panel's fields, turns them into a ledger row and stores it through
// db::transact, either inserting new documents or rewriting stored ones. Both save buttons run
// checkFechasMonedaObs and checkDatos first, and checkDatos also refreshes the supplier and type
// texts that filaGasto then copies into the row. Changes to a stored document pass through
// enDocumento, which locks the line, tests its state and returns a Hallado that the caller turns
// into a message. New and shared expenses take their numbers inside the transaction. What the
// panel needs afterwards is mostly handed out with db::keep and read from the returned Kept.
const QString kTitulo = QStringLiteral(" MARVO ");

// Only an explicit Yes counts; with another answer the saves return before anything is written.
bool pregunta(const QString& texto)
{
    return MsgBox(texto, vbYesNo, kTitulo) == vbYes;
}

// Calls Hora_Servidor before reading FECHA_SERVIDOR and drops the seconds, so 14:35:52 becomes
// 14:35:00.
QTime horaServidor()
{
    Comandos_Consultas::Hora_Servidor();
    const QTime t = Comandos_Consultas::FECHA_SERVIDOR.time();
    return QTime(t.hour(), t.minute());
}

// Used when typeStillUnderCentre fails at write time although checkDatos had found the type
// shortly before.
void avisoTipoEliminado()
{
    MsgBox(QStringLiteral("EL TIPO DE GASTO FUE ELIMINADO EN OTRA ESTACION"));
}

}  // namespace

// Runs one guarded change on line linea_ of document lanz. The steps are primero, the lock, the
// repeated-number test, vigente and trabajo, and the first outcome other than Hecho ends the run.
// Passing unaFila as true accepts a repeated number, which suits only work that touches the one
// locked row. The optional datos receives everything kept in the transaction.
GastoPanel::Hallado GastoPanel::enDocumento(const db::Document& doc, qint64 lanz,
                                            const std::function<bool(const ledger::ExpenseLine&)>& vigente,
                                            const std::function<Hallado(QSqlDatabase, const ledger::ExpenseLine&)>& trabajo,
                                            const std::function<Hallado(QSqlDatabase)>& primero, bool unaFila,
                                            db::Kept* datos, const std::vector<ledger::Number>& contadores)
{
    const qint64 linea = linea_;
    QSqlDatabase conn = BD_S();
    const db::Kept kept = db::transact(conn, doc, [&] {
        // primero runs before the document is locked, so a lock it takes comes first; the payment
        // locks the allowance here. An empty primero counts as Hecho.
        Hallado h = primero ? primero(conn) : Hecho;
        if (h == Hecho) {
            // vigente and trabajo both receive this locked line, so the decision and the work rest
            // on the same read. A repeated number is reported ahead of a changed state when both
            // apply.
            const auto line = ledger::lockExpenseLine(conn, lanz, linea, contadores);
            if (!line)
                h = Borrado;
            else if (line->repeated && !unaFila)
                h = Repetido;
            else if (!vigente(*line))
                h = Cambiado;
            else
                h = trabajo(conn, *line);
        }
        // A refusal is an ordinary return here, not an exception, so trabajo should decide to
        // refuse before its first write.
        db::keep(conn, QStringLiteral("hallado"), int(h));
    });
    if (datos) *datos = kept;
    // A missing entry would read as 0 and pass for an outcome, which is why the lambda keeps its
    // result after every branch.
    return Hallado(kept.value(QStringLiteral("hallado")).toInt());
}

// Identifies an action on a stored document by number, line, supplier code and the given data. No
// nuevo_ goes in, unlike the new expenses, because number and line already tell the document
// apart.
db::Document GastoPanel::documento(const QString& tipo, const QString& nombre, const QVariantList& datos) const
{
    QVariantList clave{Text12->Text().toLongLong(), linea_, Text5->Text()};
    // QList appends the elements of datos one by one here, so the key stays a flat list.
    clave << datos;
    return {db::documentKey(tipo, clave), nombre};
}

// The field values that tell one press from another in a document key. A field added to the panel
// and saved by filaGasto belongs here too, or two saves differing only in it would get the same
// key. The amount goes in as valor() gives it, so typing the same value in another form changes
// nothing, and a hidden vehicle counts as empty.
QVariantList GastoPanel::contenido() const
{
    // Becomes the position of the checked class in the list: with Option4 checked, Option6 and
    // Option3 are passed over and clase ends at 2. With none checked it ends at 5.
    int clase = 0;
    for (const OptionButton* o : {Option6, Option3, Option4, Option5, Option7}) {
        if (o->Value()) break;
        ++clase;
    }
    return {Option1->Value(), Text3->Text(), Text4->Text(), clase, Text1->Text(), valor().toSql(4), Combo2->Text(),
            Text5->Text(), Text9->Text(), Text11->Text(), Combo4->Visible() ? Text10->Text() : QString(),
            Text15->Text(), Text18->Text(), Text23->Text(), Text24->Text(), Combo5->Text(), Combo6->Text(),
            Label30->Caption()};
}

QString GastoPanel::valorConMoneda() const
{
    return Format(valor(), Combo2->Text() == ledger::kGs ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0")) +
           QLatin1Char(' ') + Combo2->Text();
}

// Repetido leaves the panel as it is, since the document still stands; the other outcomes return
// to the list because what is shown no longer matches what is stored. Anything but Repetido and
// Borrado gets the changed-state text, so callers must deal with outcomes of their own, such as
// Rehusado, beforehand.
void GastoPanel::avisoDocumento(Hallado h, const QString& accion)
{
    if (h == Repetido) {
        MsgBox(ledger::repeatedNumberMessage(Text12->Text().toLongLong(), accion));
        return;
    }
    MsgBox(h == Borrado ? QStringLiteral("ESTE GASTO YA NO EXISTE, FUE ELIMINADO EN OTRA ESTACION")
                        : QStringLiteral("EL ESTADO DE ESTE GASTO FUE CAMBIADO EN OTRA ESTACION"));
    volverALista();
}

// An early check, read without a lock, that spares the user a pointless question. A line that is
// gone returns true on purpose: enDocumento reports it as Borrado.
bool GastoPanel::sinRepetir(qint64 lanz, const QString& accion)
{
    const auto line = ledger::expenseLine(MYCONEX(), lanz, linea_);
    if (!line || !line->repeated) return true;
    MsgBox(ledger::repeatedNumberMessage(lanz, accion));
    return false;
}

// Text that cannot be parsed counts as zero, so code that must refuse it has to test for that, as
// checkDatos does.
Decimal GastoPanel::valor() const
{
    // As the field of its currency shows it: whole guaraníes, cents of a dollar.
    return AsCurrency(ParseAmount(Text6->Text()).value_or(Decimal()), Combo2->Text());
}

// Later calls of valor() parse this rewritten text, and the shared expense copies it into its
// observation.
void GastoPanel::mostrarValorGuardado()
{
    Text6->setText(Format(valor(), Combo2->Text() == ledger::kGs ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0")));
}

// Builds the row from the fields. With rewrite the row already exists, so columns that no longer
// apply are emptied explicitly; on an insert they are simply left out. With confirmacion the user,
// time, currency and payment kind are not set and keep their stored values, and monto then
// replaces the amount in the field.
ledger::Row GastoPanel::filaGasto(const QString& serie, bool rewrite, bool confirmacion,
                                  const std::optional<Decimal>& monto) const
{
    ledger::Row r(serie);
    // A payment row keeps its own dates on confirmation: a cheque payment stores the cheque's date
    // in Venc.
    if (!confirmacion || serie == ledger::serie::G) {
        r.set("Fecha", fecha());
        r.set("Venc", venc());
    }
    r.set("Cod_Proveedor", Text5->Text()).set("Proveedor", Text2->Text());
    const Decimal v = monto ? *monto : valor();
    r.set("Valor", v);
    if (!confirmacion) r.set("Usuario", gasto::usuario());
    // guardarConfirmacion accepts only a line whose status is 0, so writing 1 here is also what
    // makes a second confirmation fail as Cambiado.
    r.set("Sucursal", Combo5->Text()).set("Obs", Text18->Text()).set("Reg_Status", "1");
    r.set("Ruc", Text19->Text()).set("Ciudad", Text8->Text());
    // A posted document may be owed or paid already: its payment kind stays as stored.
    if (!confirmacion) r.set("Credito_contado", Option1->Value() ? "1" : "0");

    // The whole amount goes to the column of its class; a rewrite empties the others.
    const bool sinFactura = Option6->Value();
    // Must run before the class is set below, or it would wipe the new amount. Moving 110000 from
    // Valor_Iva_10 to Valor_Exenta first zeroes all four columns, then fills only Valor_Exenta.
    if (rewrite)
        for (const char* c : {"Valor_Exenta", "Valor_Iva_5", "Valor_Iva_10", "Valor_Iva_100"}) r.set(c, Decimal());
    // Without an invoice the number in Text1 goes to Recibo and no class column is filled, so the
    // amount stands in Valor alone.
    if (sinFactura) {
        r.set("Factura_Legal", "0").set("Recibo", Text1->Text()).set("Con_Factura", "N");
    } else {
        r.set("Factura_Legal", Text1->Text()).set("Con_Factura", "S");
        // Otherwise an expense changed from receipt to invoice would keep its old receipt number.
        if (rewrite) r.set("Recibo", QString());
        if (Option3->Value()) r.set("Valor_Exenta", v).set("Valor_Iva_100", Decimal());
        if (Option4->Value()) r.set("Valor_Iva_5", v);
        if (Option5->Value()) r.set("Valor_Iva_10", v);
        if (Option7->Value()) r.set("Valor_Iva_100", v);
    }
    r.set("Cod_Central_Costo", Text9->Text()).set("Central_Costo", Combo3->Text());
    r.set("Cod_Tipo_Gasto", Text11->Text()).set("Tipo_Gasto", Text7->Text());
    if (!confirmacion) r.set("Hora", horaServidor());
    // A visible list without a code stores vehicle 0. A hidden list clears the stored vehicle on a
    // rewrite and sets nothing on an insert.
    if (Combo4->Visible())
        r.set("Cod_Vehiculo", Text10->Text().isEmpty() ? QStringLiteral("0") : Text10->Text()).set("Vehiculo", Combo4->Text());
    else if (rewrite)
        r.set("Cod_Vehiculo", "0").set("Vehiculo", QString());
    if (!confirmacion) r.set("Moneda", Combo2->Text());
    if (!Text15->Text().isEmpty())
        r.set("Kilometrage", Text15->Text());
    else if (rewrite)
        r.set("Kilometrage", QString());
    if (Text9->Text() == QLatin1String("2")) {
        r.set("Cod_Cliente", Text24->Text()).set("Cliente", Text25->Text());
        r.set("Cod_proyecto", Text23->Text()).set("Proyecto", Text22->Text());
    } else if (rewrite) {
        r.set("Cod_Cliente", "0").set("Cod_proyecto", "0").set("Proyecto", QString());
        // On a payment row `Cliente` is the payment's description ("PAGO PROVEEDOR: ..."),
        // not a customer: only the projects cost centre writes a customer there.
        if (serie == ledger::serie::G) r.set("Cliente", QString());
    }
    // Anything but NO is stored as 1, which holds because checkDatos lets only SI and NO through.
    r.set("Fobrix", Combo6->Text() == QLatin1String("NO") ? "0" : "1");
    // Unlike the optional columns above, an empty allowance is not cleared on a rewrite, so the
    // stored link remains.
    if (!Label30->Caption().isEmpty()) r.set("Cod_Viatico", Label30->Caption());
    return r;
}

// The checks that need no database read of their own here, shared by both save buttons. The first
// failure stops them, so the user gets one message at a time.
bool GastoPanel::checkFechasMonedaObs()
{
    if (!IsDate(Text3->Text()) || !IsDate(Text4->Text())) {
        MsgBox(QStringLiteral("ERROR EN LAS FECHAS"), vbExclamation, QStringLiteral("MARVO"));
        return false;
    }
    if (!Combo2->inList()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME LA MONEDA"));
        return false;
    }
    if (Text18->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME LA OBSERVACION"));
        return false;
    }
    return lengthsFit(Frame3);
}

// More than a test: it refreshes the supplier and overwrites Text7 with the stored type
// description. It must therefore run before filaGasto and contenido read the fields.
bool GastoPanel::checkDatos()
{
    const auto typed = ParseAmount(Text6->Text());
    // The test uses the amount as its currency holds it, so 0.4 guaraníes counts as 0 and is
    // refused although something was typed.
    const std::optional<Decimal> v = typed ? std::optional<Decimal>(valor()) : std::nullopt;
    if (!v || *v <= 0) {
        MsgBox(QStringLiteral("POR FAVOR INFORME EL VALOR"));
        return false;
    }
    if (!InBound(*v)) {
        MsgBox(QStringLiteral("VALOR INVALIDO"));
        return false;
    }
    // The supplier as stored now: the code and the name written beside it always agree.
    if (!refrescarProveedor()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME EL PROVEEDOR"));
        return false;
    }
    if (Text9->Text().isEmpty() || !Combo3->inList()) {
        MsgBox(QStringLiteral("POR FAVOR SELECCIONE LA CENTRAL DE COSTO"));
        return false;
    }
    // The type as stored now, of the chosen cost centre; its description goes with it.
    const auto tipo = tipoDelCentro();
    if (!tipo) {
        MsgBox(QStringLiteral("POR FAVOR INFORME EL TIPO DE GASTO"));
        return false;
    }
    Text7->setText(*tipo);
    if (Combo6->Text() != QLatin1String("SI") && Combo6->Text() != QLatin1String("NO")) {
        MsgBox(QStringLiteral("POR FAVOR SELECCIONE FOBRIX"));
        return false;
    }
    // The vehicle stored beside its code is one its list offers, or none was chosen.
    if (Combo4->Visible() && !Combo4->inList(true) && Combo4->Text() != QLatin1String("Seleccionar Vehiculo")) {
        MsgBox(QStringLiteral("POR FAVOR SELECCIONE EL VEHICULO"));
        return false;
    }
    return true;
}

// One button serves three saves, chosen by its caption: OK inserts, SALVAR modifies and CONFIRMAR
// confirms. With another caption the checks still run but nothing is saved.
void GastoPanel::Command21_Click()
{
    const QString caption = Command21->Caption();
    // The travel screen may only enter new expenses through this button.
    if (travel() && caption != QLatin1String("OK")) return;
    // A blank project becomes 0, together with its customer code, so the row gets a number; the
    // projects cost centre test below still treats 0 as missing.
    if (Text23->Text().isEmpty()) {
        Text23->setText(QStringLiteral("0"));
        Text24->setText(QStringLiteral("0"));
    }
    if (!checkFechasMonedaObs()) return;
    // An expense of the projects cost centre belongs to a project.
    if (Text9->Text() == QLatin1String("2") &&
        (Text23->Text().isEmpty() || Text23->Text() == QLatin1String("0"))) {
        MsgBox(QStringLiteral("POR FAVOR INFORME EL PROYECTO"));
        return;
    }
    if (!checkDatos()) return;
    // The amount is stored as its field shows it, and the field shows what is stored.
    if (caption != QLatin1String("CONFIRMAR")) mostrarValorGuardado();
    if (caption == QLatin1String("OK"))
        guardarNuevo();
    else if (caption == QLatin1String("SALVAR"))
        guardarModificacion();
    else if (caption == QLatin1String("CONFIRMAR"))
        guardarConfirmacion();
}

// Inserts one pending expense and leaves the panel showing it as stored.
void GastoPanel::guardarNuevo()
{
    if (!pregunta(QStringLiteral("Esta seguro que desea GUARDAR"))) return;
    // The reading is required only while its frame is shown.
    if (Frame14->Visible() && Text15->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME KILOMETRAGE"));
        return;
    }
    // Built before the transaction and still without a number, which is set on a copy inside it.
    ledger::Row row = filaGasto(ledger::serie::G, false, false);
    const QString centro = Text9->Text();
    const QString tipo = Text11->Text();
    // The new expense NUEVO began, with its content: the same fields pressed again are the
    // same expense; the same content after another NUEVO only looks like it.
    const db::Document doc{db::documentKey(QStringLiteral("NUEVO GASTO"), contenido()),
                           QStringLiteral("GASTO DE %1 POR %2").arg(Text2->Text(), valorConMoneda()), &nuevo_};
    QSqlDatabase conn = BD_S();
    const db::Kept kept = db::transact(conn, doc, [&] {
        // Repeated inside the transaction because another station may have removed the type since
        // checkDatos read it. It comes before the number is taken, so a refused save uses none up.
        const bool sinTipo = !ledger::typeStillUnderCentre(conn, centro, tipo);
        db::keep(conn, QStringLiteral("sinTipo"), sinTipo);
        if (sinTipo) return;
        const qint64 lanz = ledger::next(conn, ledger::Number::Lanz);
        ledger::Row r = row;
        r.set("Lanz", lanz).set("Cod_Produto", "0").set("Produto", QStringLiteral("GASTO - Nº %1").arg(lanz));
        // The key returned by the insert becomes linea_, which later changes use to find this
        // exact line.
        const qint64 clave = r.insert(conn);
        db::keep(conn, QStringLiteral("lanz"), lanz);
        db::keep(conn, QStringLiteral("clave"), clave);
        // The document as stored is what the panel now shows (and what the travel screen's
        // payment that follows pays).
        if (const auto guardado = gasto::leerDocumento(conn, lanz, clave, true))
            db::keep(conn, QStringLiteral("guardado"), guardado->comoDato());
    });
    if (kept.value(QStringLiteral("sinTipo")).toBool()) {
        avisoTipoEliminado();
        return;
    }
    const QVariant guardado = kept.value(QStringLiteral("guardado"));
    // With nothing kept, mostrado_ is emptied rather than left describing the previous document.
    mostrado_ = guardado.isValid() ? std::optional(gasto::Documento::deDato(guardado.toMap())) : std::nullopt;
    // Set before despuesDeGuardar, so that call already finds the new line in place.
    linea_ = kept.value(QStringLiteral("clave")).toLongLong();
    despuesDeGuardar(kept.value(QStringLiteral("lanz")).toLongLong());
}

// Rewrites a line that is still pending. The type is checked in primero, before the lock, and a
// line that stopped being pending in the meantime comes back as Cambiado.
void GastoPanel::guardarModificacion()
{
    if (!pregunta(QStringLiteral("Esta seguro que desea MODIFICAR"))) return;
    const qint64 lanz = Text12->Text().toLongLong();
    // Built with rewrite true, so fields the user emptied are cleared in the stored row as well.
    const ledger::Row row = filaGasto(ledger::serie::G, true, false);
    const QString centro = Text9->Text();
    const QString tipo = Text11->Text();
    // The line alone is rewritten, by its key: another document of the same number keeps
    // its rows.
    const Hallado h = enDocumento(
        documento(QStringLiteral("MODIFICAR GASTO"), QStringLiteral("MODIFICACION DEL GASTO %1").arg(lanz), contenido()),
        lanz, [&](const ledger::ExpenseLine& l) { return l.pending(); },
        [&](QSqlDatabase conn, const ledger::ExpenseLine& l) {
            row.update(conn, l.codMovimientos);
            return Hecho;
        },
        [&](QSqlDatabase conn) { return ledger::typeStillUnderCentre(conn, centro, tipo) ? Hecho : Rehusado; }, true);
    // Tested first because avisoDocumento would report Rehusado as a changed state.
    if (h == Rehusado)
        avisoTipoEliminado();
    else if (h != Hecho)
        avisoDocumento(h);
    else
        volverALista();
}

// Permission, repeated number and question come first, without locks; the state that really
// decides is tested again on the locked line.
void GastoPanel::guardarConfirmacion()
{
    if (!conPermiso(Permisos::Codigo::GASTO_CONFIRMAR, nullptr)) return;
    const qint64 lanz = Text12->Text().toLongLong();
    if (!sinRepetir(lanz, QStringLiteral("CONFIRMAR"))) return;
    if (!pregunta(QStringLiteral("Esta seguro que desea CONFIRMAR"))) return;
    // Only a posted document awaits its confirmation, and it is confirmed once.
    // Its amount and payment kind stay as stored (the fields are locked in this view): the
    // rows are rewritten with the amount of the document read under its lock.
    Decimal monto;
    // Also captures the amount. That works because enDocumento calls vigente with the locked line
    // before trabajo, which needs monto.
    auto vigente = [&](const ledger::ExpenseLine& l) {
        monto = l.valor;
        return !l.pending() && l.regStatus == QLatin1String("0");
    };
    const QString centro = Text9->Text();
    const QString tipo = Text11->Text();
    const auto conTipo = [&](QSqlDatabase conn) { return ledger::typeStillUnderCentre(conn, centro, tipo) ? Hecho : Rehusado; };
    const db::Document doc =
        documento(QStringLiteral("CONFIRMAR GASTO"), QStringLiteral("CONFIRMACION DEL GASTO %1").arg(lanz), contenido());
    const Hallado h = enDocumento(doc, lanz, vigente, [&](QSqlDatabase conn, const ledger::ExpenseLine& l) {
        // The document's line and its payment, never another document's of the same number.
        const auto rows = ledger::lockExpenseRows(conn, l.doc(), {ledger::serie::G, ledger::serie::C_G});
        // Each row is built for its own series, since filaGasto treats dates and Cliente
        // differently on the expense and on its payment.
        for (const auto& [key, serie] : rows) filaGasto(serie, true, true, monto).update(conn, key);
        return Hecho;
    }, conTipo);
    if (h == Rehusado)
        avisoTipoEliminado();
    else if (h != Hecho)
        avisoDocumento(h, QStringLiteral("CONFIRMAR"));
    else
        volverALista();
}

// ---------------------------------------------------------------- the shared expense

void GastoPanel::reiniciarListaCompartida()
{
    // Two rows are the heading and one blank line; the code reading the list skips lines without a
    // project number.
    MSHFlexGrid4->Clear();
    MSHFlexGrid4->setRows(2);
    int col = 0;
    // The columns are customer code, customer name, project number, project name and factory cost.
    // Those of width 0 are hidden but still hold data that the save reads.
    for (int w : {0, 2500, 0, 2930, 0}) MSHFlexGrid4->setColWidth(col++, w);
    MSHFlexGrid4->setTextMatrix(0, 1, QStringLiteral("CLIENTE"));
    MSHFlexGrid4->setTextMatrix(0, 3, QStringLiteral("PROYECTOS"));
}

// Opens the list empty each time, so choosing this option again drops the projects listed before.
void GastoPanel::Option9_Click()
{
    reiniciarListaCompartida();
    Frame15->setLeft(1680);
    Frame15->setTop(5520);
    Frame15->setVisible(true);
    Frame15->raise();
}

// Only hides the frame; the rows stay in the grid until Option9_Click resets it.
void GastoPanel::Option8_Click()
{
    Frame15->setVisible(false);
}

void GastoPanel::Command14_Click()
{
    lookup::open(&Buscar_Proyectos::Label2, tag_ + QStringLiteral("_Compartilhado"));
}

// Remembers the clicked row in Label28 for Command15_Click. Clicks on the heading or on an empty
// cell change nothing there.
void GastoPanel::MSHFlexGrid4_Click()
{
    const int row = MSHFlexGrid4->MouseRow();
    const int col = MSHFlexGrid4->MouseCol();
    if (row < 1 || col < 0) return;
    MSHFlexGrid4->setRow(row);
    if (MSHFlexGrid4->TextMatrix(row, col).isEmpty()) return;
    Label28->setCaption(QString::number(row));
    Command15->setEnabled(true);
}

// Removes a project by collecting the rows to keep and refilling both grids. With rows 1 to 3
// filled and 2 selected, rows 1 and 3 become 1 and 2.
void GastoPanel::Command15_Click()
{
    // An empty caption reads as 0, which matches no data row, so then only blank rows are removed.
    const int selected = Label28->Caption().toInt();
    std::vector<QStringList> kept;
    for (int r = 1; r < MSHFlexGrid4->Rows(); ++r) {
        // Only the selected row goes, and blank rows (no project number) with it.
        if (r == selected || MSHFlexGrid4->TextMatrix(r, 2).trimmed().isEmpty()) continue;
        // The cost in column 4 is not carried over; Command13_Click fills it again when it divides
        // by cost.
        kept.push_back({MSHFlexGrid4->TextMatrix(r, 0), MSHFlexGrid4->TextMatrix(r, 1), MSHFlexGrid4->TextMatrix(r, 2),
                        MSHFlexGrid4->TextMatrix(r, 3)});
    }
    MSFlexGrid1->setRows(int(kept.size()) + 1);
    for (size_t i = 0; i < kept.size(); ++i)
        for (int c = 0; c < 4; ++c) MSFlexGrid1->setTextMatrix(int(i) + 1, c, kept[i][c]);
    MSHFlexGrid4->Clear();
    // Never fewer than two rows, so an emptied list looks like a fresh one: three projects give 4
    // rows, none gives 2.
    MSHFlexGrid4->setRows(std::max<int>(2, int(kept.size()) + 1));
    for (size_t i = 0; i < kept.size(); ++i)
        for (int c = 0; c < 4; ++c) MSHFlexGrid4->setTextMatrix(int(i) + 1, c, kept[i][c]);
    int col = 0;
    for (int w : {0, 2500, 0, 2930}) MSHFlexGrid4->setColWidth(col++, w);
    MSHFlexGrid4->setTextMatrix(0, 1, QStringLiteral("CLIENTE"));
    MSHFlexGrid4->setTextMatrix(0, 3, QStringLiteral("PROYECTOS"));
}

void GastoPanel::Command12_Click()
{
    Option8->SetFocus();
    if (!Option8->Value()) Option8->setChecked(true);
}

// Saves one expense per listed project, all in one transaction, each with its share of the amount.
// Every check and the question come before the split, and the fields are read into base once for
// all the documents.
void GastoPanel::Command13_Click()
{
    if (!checkFechasMonedaObs()) return;
    // The projects listed (blank rows carry none).
    std::vector<int> filas;
    for (int r = 1; r < MSHFlexGrid4->Rows(); ++r)
        if (!MSHFlexGrid4->TextMatrix(r, 2).trimmed().isEmpty()) filas.push_back(r);
    if (filas.empty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME EL PROYECTO"));
        return;
    }
    if (!checkDatos()) return;
    // Has to precede the observation below, which quotes Text6 as the total.
    mostrarValorGuardado();

    // Equal weights share the amount evenly. With Option10 each weight is the project's factory
    // cost, so costs of 300 and 100 ask for a split of three to one.
    std::vector<Decimal> pesos(filas.size(), Decimal(1));
    if (Option10->Value()) {
        Decimal total;
        for (size_t i = 0; i < filas.size(); ++i) {
            const int r = filas[i];
            const auto costo = ledger::factoryCost(MYCONEX(), MSHFlexGrid4->TextMatrix(r, 2));
            // One project without a cost stops the whole save, since its share could not be worked
            // out.
            if (!costo) {
                MsgBox(QStringLiteral("EL PROYECTO ") + MSHFlexGrid4->TextMatrix(r, 3) + QStringLiteral(" DEL CLIENTE ") +
                           MSHFlexGrid4->TextMatrix(r, 1) + QStringLiteral(" NO TIENE GASTO DE FABRICA"),
                       vbCritical, QStringLiteral("QOR INTERNET"));
                return;
            }
            MSHFlexGrid4->setTextMatrix(r, 4, costo->toSql(2));
            pesos[i] = *costo;
            total += *costo;
        }
        // Shares are proportional to the weights, and a total of zero gives no proportion.
        if (total <= 0) {
            MsgBox(QStringLiteral("EL GASTO DE FABRICA DE LOS PROYECTOS SUMA CERO, NO SE PUEDE DIVIDIR EL GASTO"));
            return;
        }
    }
    // Each document's observation carries the whole amount after the typed text (which its
    // field keeps within the column), cut where the column ends.
    const QString obs = Text18->Text() + QStringLiteral(" - G.C. TOTAL: ") + Text6->Text() + QLatin1Char(' ') + Combo2->Text();
    if (!pregunta(QStringLiteral("Esta seguro que desea GUARDAR"))) return;

    // Guaraníes are split in whole units and other currencies in cents, matching how valor() holds
    // the amount.
    const int decimales = Combo2->Text() == ledger::kGs ? 0 : 2;
    const std::vector<Decimal> partes = ledger::splitAmount(valor(), pesos, decimales);
    const ledger::Row base = filaGasto(ledger::serie::G, false, false);
    // Must name the same column filaGasto fills for each option, because base already holds the
    // whole amount there and the share has to replace it. With none of these options checked it is
    // null and the share stands in Valor alone.
    const char* columnaClase = Option3->Value()   ? "Valor_Exenta"
                               : Option4->Value() ? "Valor_Iva_5"
                               : Option5->Value() ? "Valor_Iva_10"
                               : Option7->Value() ? "Valor_Iva_100"
                                                  : nullptr;
    const QString centro = Text9->Text();
    const QString tipo = Text11->Text();
    // The new documents are their content: the panel's fields and the projects listed, each
    // with its share.
    QVariantList contenidoCompartido = contenido();
    // The way of dividing belongs to the key, so an even split and one by cost are distinct saves.
    contenidoCompartido << Option10->Value();
    for (size_t i = 0; i < filas.size(); ++i)
        contenidoCompartido << MSHFlexGrid4->TextMatrix(filas[i], 0) << MSHFlexGrid4->TextMatrix(filas[i], 2)
                            << partes[i].toSql(4);
    const db::Document doc{db::documentKey(QStringLiteral("GASTO COMPARTIDO"), contenidoCompartido),
                           QStringLiteral("GASTO COMPARTIDO DE %1 POR %2").arg(Text2->Text(), valorConMoneda()),
                           &nuevo_};
    QSqlDatabase conn = BD_S();
    const db::Kept kept = db::transact(conn, doc, [&] {
        // Checked once, before any number is taken, because all the documents share the same cost
        // centre and type.
        const bool sinTipo = !ledger::typeStillUnderCentre(conn, centro, tipo);
        db::keep(conn, QStringLiteral("sinTipo"), sinTipo);
        if (sinTipo) return;
        for (size_t i = 0; i < filas.size(); ++i) {
            const int f = filas[i];
            const qint64 lanz = ledger::next(conn, ledger::Number::Lanz);
            // Each pass replaces the value, so after numbers 501, 502 and 503 it holds 503.
            db::keep(conn, QStringLiteral("ultimo"), lanz);
            // A fresh copy of base for each project, so nothing set for one document carries into
            // the next.
            ledger::Row r = base;
            r.set("Lanz", lanz).set("Cod_Produto", "0").set("Produto", QStringLiteral("GASTO - Nº %1").arg(lanz));
            // Replaces the customer and project that filaGasto may have taken from the panel's own
            // fields.
            r.set("Cod_Cliente", MSHFlexGrid4->TextMatrix(f, 0)).set("Cliente", MSHFlexGrid4->TextMatrix(f, 1));
            r.set("Cod_proyecto", MSHFlexGrid4->TextMatrix(f, 2)).set("Proyecto", MSHFlexGrid4->TextMatrix(f, 3));
            r.set("Valor", partes[i]).setComposed("Obs", obs);
            // Each document carries its own share in its class; the whole amount stays in OBS.
            if (columnaClase) r.set(columnaClase, partes[i]);
            r.insert(conn);
        }
    });
    if (kept.value(QStringLiteral("sinTipo")).toBool()) {
        avisoTipoEliminado();
        return;
    }
    const qint64 ultimo = kept.value(QStringLiteral("ultimo")).toLongLong();
    // The travel screen continues with the last document created; 0 means no number was kept, and
    // the field is then left alone.
    if (travel() && ultimo != 0) Text12->setText(QString::number(ultimo));
    despuesDeCompartido();
}
