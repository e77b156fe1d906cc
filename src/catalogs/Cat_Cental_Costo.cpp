/*
 * Runs a master and detail screen: the centre picked in Combo1 puts its code in Text2, and Timer2
 * then lists that centre's types in the grid, whose clicks fill the type panel. Handlers that
 * change data do not refresh the lists themselves; they arm Timer1 for the centres or Timer2 for
 * the types, and the timers read the database again. Reads for display and the first check for use
 * go through MYCONEX, while writes go through BD_S inside db::transact, where deletions and type
 * saves take the centre's turn and look at the rows again before changing them.
 */
#include "catalogs/Cat_Cental_Costo.h"

#include "catalogs/CatalogSupport.h"
#include "catalogs/FixedCodes.h"
#include "ledger/TiposGasto.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

#include <QStyle>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// Doubles as the mark for no stored code: Label6 shows it while a type is being added or none is
// chosen, and Command4_Click refuses to delete while it stands there.
const QString kNuevo = QStringLiteral("NUEVO");
// The captions OK and SALVAR of Command3 also carry the panel's mode. Command5_Click sets the
// first and Command8_Click the second, and Command3_Click inserts on OK and updates otherwise, so
// all three must go on sharing these constants.
const QString kOk = QStringLiteral("OK");
const QString kSalvar = QStringLiteral("SALVAR");
const QString kAdicionar = QStringLiteral("  ADICIONAR TIPO GASTO ");
const QString kModificarTipo = QStringLiteral("  MODIFICAR TIPO GASTO ");

QString pregunta() { return QStringLiteral("Esta seguro que desea ELIMINAR "); }
QString tituloPregunta() { return QStringLiteral(" MARVO "); }

// Inside a transaction, the reads of the rows that name a code lock what they find (and
// the gap where a new one would go), so that no writer adds one before the deletion ends.
QString bloqueo(bool bloquear)
{
    return bloquear ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
}

// True when a code that other rows still name: a fixed type, a ledger row of the type, a
// fuel voucher of the type, or an HR entry type that posts with it.
bool tipoEnUso(QSqlDatabase conn, const QString& tipo, bool bloquear = false)
{
    const QString b = bloqueo(bloquear);
    // The tests run left to right and stop at the first that holds, so a fixed type is answered
    // without a query. LIMIT 1 is enough because one row naming the code already keeps it: a type
    // 57 with a single fuel voucher and no ledger row is found by the third test.
    return catalogs::fixed::esTipoFijo(tipo) ||
           db::exists(conn, QStringLiteral("SELECT 1 FROM Movimientos WHERE Cod_Tipo_Gasto = ? LIMIT 1") + b, {tipo}) ||
           db::exists(conn, QStringLiteral("SELECT 1 FROM control_vale_combustibles WHERE Cod_Tipo_Gasto = ? LIMIT 1") + b,
                      {tipo}) ||
           db::exists(conn, QStringLiteral("SELECT 1 FROM rrhh_Servicios WHERE Cod_Tipo_Gasto = ? LIMIT 1") + b, {tipo});
}

// True when the centre is fixed, the ledger carries it, or one of its types is in use.
bool centroEnUso(QSqlDatabase conn, const QString& centro, bool bloquear = false)
{
    if (catalogs::fixed::esCentroFijo(centro)) return true;
    QStringList tipos;
    QSqlQuery q = db::exec(conn,
                           QStringLiteral("SELECT Cod_Tipo_Gasto FROM Tipo_Gasto WHERE Cod_Central_Costo = ?") +
                               (bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                           {centro});
    while (q.next()) tipos << q.value(0).toString();
    // One type in use is enough to keep the whole centre, because its types would be deleted with
    // it. With types 4 and 9, where only 9 stands in the ledger, the loop passes 4 and returns
    // true at 9.
    for (const QString& t : tipos)
        if (tipoEnUso(conn, t, bloquear)) return true;
    return db::exists(conn, QStringLiteral("SELECT 1 FROM Movimientos WHERE Cod_Central_Costo = ? LIMIT 1"), {centro});
}

}  // namespace

QString Cat_Cental_Costo::mensajeEnUso()
{
    return QStringLiteral("NO SE PUEDE ELIMINAR, EXISTEN LANZAMIENTOS CON ESTE CODIGO");
}

QString Cat_Cental_Costo::mensajeTipoEliminado()
{
    return QStringLiteral("EL TIPO DE GASTO FUE ELIMINADO EN OTRA ESTACION");
}

QString Cat_Cental_Costo::mensajeCentroEliminado()
{
    return QStringLiteral("LA CENTRAL DE COSTOS FUE ELIMINADA EN OTRA ESTACION");
}

// Builds the controls and wires the handlers, but reads no data: the lists are filled later by the
// timers. Frame2 and Frame3 are children of the form, not of Frame1, so they stay usable while
// Frame1 is disabled beneath them.
Cat_Cental_Costo::Cat_Cental_Costo()
    : FormOf("Cat_Cental_Costo", QStringLiteral("MARVO - CENTRAL DE COSTOS"), 9660, 8280)
{
    Frame1 = new Frame(this, "Frame1", 120, 0, 9375, 7815);
    Label3 = new Label(Frame1, "Label3", 240, 240, 3000, 255, QStringLiteral("CENTRAL DE COSTOS"));
    // Read only, because this code is the key that the type list, the type saves and the centre's
    // deletion use; it changes only through Combo1_Click and sinCentro.
    Text2 = readOnly(new TextBox(Frame1, "Text2", 240, 540, 855, 315));
    Combo1 = new ComboBox(Frame1, "Combo1", 1200, 540, 6255, 315, ComboBox::DropdownList);
    Command9 = new CommandButton(Frame1, "Command9", 7560, 480, 735, 435);
    Command10 = new CommandButton(Frame1, "Command10", 8400, 480, 735, 435);
    Command10->setEnabled(false);
    Label4 = new Label(Frame1, "Label4", 240, 1080, 3000, 255, QStringLiteral("TIPOS DE GASTOS"));
    MSHFlexGrid1 = new FlexGrid(Frame1, "MSHFlexGrid1", 240, 1380, 8895, 5535);
    MSHFlexGrid1->setCols(4);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setSelectionByRow(true);
    Command5 = new CommandButton(Frame1, "Command5", 240, 7080, 735, 435);
    Command5->setEnabled(false);
    Command8 = new CommandButton(Frame1, "Command8", 1080, 7080, 735, 435);
    Command8->setEnabled(false);
    Command4 = new CommandButton(Frame1, "Command4", 1920, 7080, 735, 435);
    Command4->setEnabled(false);
    Command7 = new CommandButton(Frame1, "Command7", 7680, 7080, 1455, 435, QStringLiteral("SALIR"));
    // The two add buttons share one picture, the two delete buttons another.
    Command9->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    Command10->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Command4->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Command8->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    Frame2 = new Frame(this, "Frame2", 360, 360, 6135, 1935, QStringLiteral("  ADICIONAR CENTRAL DE COSTOS"));
    Frame2->setVisible(false);
    Label1 = new Label(Frame2, "Label1", 240, 360, 3000, 255, QStringLiteral("NUEVO COSTO"));
    Text1 = new TextBox(Frame2, "Text1", 240, 660, 5655, 315);
    Text1->setMaxLength(255, QStringLiteral("NUEVO COSTO"));
    Text1->UpperCase = true;
    Command6 = new CommandButton(Frame2, "Command6", 3000, 1200, 1335, 435, kOk);
    Command1 = new CommandButton(Frame2, "Command1", 4560, 1200, 1335, 435, QStringLiteral("CANCELAR"));

    Frame3 = new Frame(this, "Frame3", 360, 360, 7335, 3135, kAdicionar);
    Frame3->setVisible(false);
    Label5 = new Label(Frame3, "Label5", 240, 360, 1000, 255, QStringLiteral("CODIGO"));
    Label6 = new Label(Frame3, "Label6", 1320, 360, 1500, 255, kNuevo);
    Label2 = new Label(Frame3, "Label2", 240, 720, 3000, 255, QStringLiteral("NOMBRE COSTO"));
    Text3 = new TextBox(Frame3, "Text3", 240, 1000, 6855, 315);
    Text3->setMaxLength(255, QStringLiteral("NOMBRE COSTO"));
    Text3->UpperCase = true;
    Label7 = new Label(Frame3, "Label7", 240, 1440, 2000, 255, QStringLiteral("CONTABLE"));
    Combo2 = new ComboBox(Frame3, "Combo2", 240, 1720, 2400, 315, ComboBox::DropdownList);
    Label8 = new Label(Frame3, "Label8", 2880, 1440, 2000, 255, QStringLiteral("MODULO"));
    Combo3 = new ComboBox(Frame3, "Combo3", 2880, 1720, 2400, 315, ComboBox::DropdownList);
    Command3 = new CommandButton(Frame3, "Command3", 4200, 2400, 1335, 435, kOk);
    Command2 = new CommandButton(Frame3, "Command2", 5760, 2400, 1335, 435, QStringLiteral("CANCELAR"));

    // Interval 0 keeps both timers idle until arm() starts them; each handler sets 0 again first,
    // so one arming gives one run.
    Timer1 = new Timer(this, "Timer1", 0);
    Timer2 = new Timer(this, "Timer2", 0);

    const KeyFilters filtros = KeyFilters::of(QStringLiteral("Cat_Cental_Costo"));
    Text1->KeyPress = [this](int& k) { enterMovesOn(k, Command6); };
    Text3->KeyPress = [this](int& k) { enterMovesOn(k, Combo2); };
    Combo1->KeyPress = [this, filtros](int& k) {
        enterMovesOn(k, Command5);  // only when a centre is picked: the button is disabled before
        k = filtros.NAO_DIJITAR(k);
    };
    Combo2->KeyPress = [this, filtros](int& k) {
        enterMovesOn(k, Combo3);
        k = filtros.NAO_DIJITAR(k);
    };
    Combo3->KeyPress = [this, filtros](int& k) {
        enterMovesOn(k, Command3);
        k = filtros.NAO_DIJITAR(k);
    };
    blockDeleteOn({Combo1, Combo2, Combo3});

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    Combo1->Click = [this] { Combo1_Click(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command7->Click = [this] { Command7_Click(); };
}

// Prepares the fixed lists and titles and decides whether the screen may stay open. A failed
// connection or a missing scope only sets cerrar_; the closing itself is left to Timer1, so
// loading runs to its end first, and in that case no centre is read.
void Cat_Cental_Costo::Form_Load()
{
    if (!catalogs::conectar()) {
        cerrar_ = true;
    } else if (!Permisos::esTodos()) {
        // The menu offers the screen only to the scope "TODOS"; the screen asks again.
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        cerrar_ = true;
    }
    arm(Timer1);
    const int anchos[4] = {800, 5000, 1300, 1300};
    const char* titulos[4] = {"COD", "DESCRIPCION", "CONTABLE", "MODULO"};
    for (int c = 0; c < 4; ++c) {
        MSHFlexGrid1->setColWidth(c, anchos[c]);
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    }
    Combo2->AddItem(QStringLiteral("PASIVO"));
    Combo2->AddItem(QStringLiteral("ACTIVO"));
    Combo3->AddItem(QStringLiteral("FIXO"));
    Combo3->AddItem(QStringLiteral("VARIABLE"));
    Combo2->setListIndex(-1);
    Combo3->setListIndex(-1);
}

// Reloads the centre list, or closes the screen when Form_Load refused it. The test on cerrar_
// must stay ahead of the query, since the refusal may be that there is no connection.
void Cat_Cental_Costo::Timer1_Timer()
{
    Timer1->setInterval(0);
    if (cerrar_) {
        Unload();
        return;
    }
    Combo1->Clear();
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Descripcion FROM Central_Costo ORDER BY Descripcion"));
    while (q.next()) Combo1->AddItem(q.value(0).toString());
    Combo1->setListIndex(-1);
}

// Empties the code and disables the two buttons that need a centre. The grid is not touched here,
// so each caller also arms Timer2 to bring the type list in line with the emptied code.
void Cat_Cental_Costo::sinCentro()
{
    Text2->setText(QString());
    Command10->setEnabled(false);
    Command5->setEnabled(false);
}

// Turns the picked description into its code. When several centres share a description, the
// ordering makes the first code win, so the same pick gives the same centre each time.
void Cat_Cental_Costo::Combo1_Click()
{
    const QString nombre = Combo1->Text();
    const QVariant codigo = db::scalar(MYCONEX(),
                                       QStringLiteral("SELECT Cod_Central_Costos FROM Central_Costo WHERE Descripcion = ? "
                                                      "ORDER BY Descripcion, Cod_Central_Costos LIMIT 1"),
                                       {nombre});
    if (!codigo.isValid()) {
        // Deleted from another station: no centre is shown, the list is read again.
        sinCentro();
        arm(Timer1);
        arm(Timer2);
        return;
    }
    Text2->setText(codigo.toString());
    Command10->setEnabled(true);
    Command5->setEnabled(true);
    arm(Timer2);
}

void Cat_Cental_Costo::limpiarPanelTipo()
{
    Text3->setText(QString());
    Frame3->setCaption(kAdicionar);
    Label6->setCaption(kNuevo);
    Combo2->setListIndex(-1);
    Combo3->setListIndex(-1);
}

void Cat_Cental_Costo::sinTipo()
{
    Command8->setEnabled(false);
    Command4->setEnabled(false);
    limpiarPanelTipo();
}

// Lists the types of the centre in Text2. The chosen type is dropped first, since its row may be
// gone or elsewhere after the reading, and the grid stays hidden while it is rebuilt. The
// deletions, which hide the grid, rely on this handler to show it again.
void Cat_Cental_Costo::Timer2_Timer()
{
    Timer2->setInterval(0);
    sinTipo();
    FlexGrid* g = MSHFlexGrid1;
    g->setVisible(false);
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Tipo_Gasto AS COD, Descripcion AS DESCRIPCION, "
                                          "Clasificacion_Contable AS CONTABLE, Modulo_Custo AS TIPO FROM Tipo_Gasto "
                                          "WHERE Cod_Central_Costo = ? ORDER BY Descripcion, Cod_Tipo_Gasto"),
                           {Text2->Text()});
    if (q.next()) {
        g->bind(q);
        Command5->setEnabled(!Text2->Text().isEmpty());
    } else {
        g->Clear();
        g->setRows(2);
    }
    const int anchos[4] = {700, 5000, 1300, 1300};
    const char* titulos[4] = {"COD", "DESCRIPCION", "CONTABLE", "MODULO"};
    for (int c = 0; c < 4; ++c) {
        g->setColWidth(c, anchos[c]);
        g->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    }
    g->setVisible(true);
}

// Loads the clicked line into the type panel, which stays hidden until Command8_Click opens it.
// Command4_Click takes the code from Label6, so that caption, and not the grid row, is the chosen
// type. A click on the title row 0 clears the choice instead.
void Cat_Cental_Costo::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    const int fila = g->MouseRow();
    if (fila < 0 || fila >= g->Rows()) return;
    g->setRow(fila);
    if (fila >= 1) {
        Label6->setCaption(g->TextMatrix(fila, 0));
        Text3->setText(g->TextMatrix(fila, 1));
        Combo2->setText(g->TextMatrix(fila, 2));
        Combo3->setText(g->TextMatrix(fila, 3));
        g->setCol(0);
        // The blank line that Timer2_Timer leaves for a centre without types has no code: NUEVO
        // goes back and the buttons are not enabled, so there is nothing to change or delete.
        if (Label6->Caption().isEmpty()) {
            Label6->setCaption(kNuevo);
            return;
        }
        Command4->setEnabled(true);
        Command8->setEnabled(true);
    } else {
        sinTipo();
    }
}

// Opens the new centre panel over Frame1, which is disabled so that the centre and its types
// cannot be changed or picked underneath. Command6_Click and Command1_Click enable it again.
void Cat_Cental_Costo::Command9_Click()
{
    Frame1->setEnabled(false);
    Frame2->Move(360, 360, Frame2->Width(), Frame2->Height());
    Frame2->setVisible(true);
    Frame2->raise();
    Text1->setText(QString());
    focusIfPossible(Text1);
}

// Stores a new centre by its description alone; no code is passed, so the table has to supply one.
// Blanks alone are refused, yet the text is stored as the box holds it, without trimming. The new
// centre is not selected afterwards: the code is emptied, and the user picks from the reloaded
// list.
void Cat_Cental_Costo::Command6_Click()
{
    if (Text1->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME LA DESCRIPCION"), vbOKOnly);
        focusIfPossible(Text1);
        return;
    }
    if (!lengthsFit(Text1)) return;
    const QString descripcion = Text1->Text();
    db::transact(BD_S(),
                 db::Document{db::documentKey(QStringLiteral("NUEVA CENTRAL DE COSTOS"), {descripcion}),
                              QStringLiteral("CENTRAL DE COSTOS NUEVA %1").arg(descripcion.toUpper())},
                 [&] {
                     db::exec(BD_S(), QStringLiteral("INSERT INTO Central_Costo (Descripcion) VALUES (?)"), {descripcion});
                 });
    Frame2->setVisible(false);
    arm(Timer1);
    Frame1->setEnabled(true);
    sinCentro();
    arm(Timer2);
}

void Cat_Cental_Costo::Command1_Click()
{
    Frame2->setVisible(false);
    Frame1->setEnabled(true);
}

// Deletes the centre on show together with its types. The use is checked twice: first outside the
// transaction, so that no question is put for a centre that must stay, then inside it, because
// rows may be added while the question waits for an answer.
void Cat_Cental_Costo::Command10_Click()
{
    const QString centro = Text2->Text();
    if (centro.isEmpty()) return;
    if (centroEnUso(MYCONEX(), centro)) {
        MsgBox(mensajeEnUso(), vbOKOnly);
        return;
    }
    if (MsgBox(pregunta(), vbYesNo, tituloPregunta()) != vbYes) return;
    const db::Document doc{db::documentKey(QStringLiteral("ELIMINAR CENTRAL DE COSTOS"), {centro}),
                           QStringLiteral("ELIMINACION DE LA CENTRAL DE COSTOS %1 (%2)").arg(centro, Combo1->Text())};
    const db::Kept hecho = db::transact(BD_S(), doc, [&] {
        // Asked again inside, in the centre's turn: a row naming it meanwhile keeps it.
        ledger::takeCentreTurn(BD_S(), centro);
        const bool enUso = centroEnUso(BD_S(), centro, true);
        // Kept before the return, so that the code after the transaction can tell a refusal from a
        // deletion and show the message only then.
        db::keep(BD_S(), QStringLiteral("enUso"), enUso);
        if (enUso) return;
        // Types go first, within the same transaction as their centre, so none is left naming a
        // centre that no longer exists.
        db::exec(BD_S(), QStringLiteral("DELETE FROM Tipo_Gasto WHERE Cod_Central_Costo = ?"), {centro});
        db::exec(BD_S(), QStringLiteral("DELETE FROM Central_Costo WHERE Cod_Central_Costos = ?"), {centro});
    });
    if (hecho.value(QStringLiteral("enUso")).toBool()) {
        MsgBox(mensajeEnUso(), vbOKOnly);
        return;
    }
    // The deleted centre and its types are no longer offered, not even to a click queued
    // during the write: the grid shows again, read afresh, on Timer2.
    arm(Timer1);
    sinCentro();
    sinTipo();
    MSHFlexGrid1->setVisible(false);
    arm(Timer2);
}

void Cat_Cental_Costo::Command5_Click()
{
    Frame1->setEnabled(false);
    Command3->setCaption(kOk);
    Frame3->Move(360, 360, Frame3->Width(), Frame3->Height());
    Frame3->setVisible(true);
    Frame3->raise();
    Text3->setText(QString());
    Frame3->setCaption(kAdicionar);
    Label6->setCaption(kNuevo);
    Combo2->setListIndex(-1);
    Combo3->setListIndex(-1);
    focusIfPossible(Text3);
}

// Reads nothing from the database: the panel opens with the values it holds, and the caption
// SALVAR turns Command3_Click into an update.
void Cat_Cental_Costo::Command8_Click()
{
    Frame1->setEnabled(false);
    Frame3->setCaption(kModificarTipo);
    Frame3->Move(360, 360, Frame3->Width(), Frame3->Height());
    Frame3->setVisible(true);
    Frame3->raise();
    Command3->setCaption(kSalvar);
    focusIfPossible(Text3);
}

// Saves the type panel, as an insert or an update. The checks on the fields run before the
// transaction and leave the panel open for correction; inside it, the centre and the type are
// looked up again, and the result travels out as the number of a Fin value.
void Cat_Cental_Costo::Command3_Click()
{
    if (Text2->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR SELECCIONE LA CENTRAL DE COSTOS"), vbOKOnly);
        return;
    }
    if (Text3->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME LA DESCRIPCION"), vbOKOnly);
        focusIfPossible(Text3);
        return;
    }
    if (!lengthsFit(Text3)) return;
    const bool nuevo = Command3->Caption() == kOk;
    const QString centro = Text2->Text();
    const QString tipo = Label6->Caption();
    enum class Fin { Hecho, SinCentro, SinTipo };
    // The type with every value it stores: a new one by its content, a change by its code.
    const QVariantList datos = {Text3->Text(), centro, Combo2->Text(), Combo3->Text()};
    const db::Document doc =
        nuevo ? db::Document{db::documentKey(QStringLiteral("NUEVO TIPO DE GASTO"), datos),
                             QStringLiteral("TIPO DE GASTO NUEVO %1").arg(Text3->Text().toUpper())}
              : db::Document{db::documentKey(QStringLiteral("CAMBIAR TIPO DE GASTO"), QVariantList{tipo} + datos),
                             QStringLiteral("CAMBIO DEL TIPO DE GASTO %1 (%2)").arg(tipo, Text3->Text().toUpper())};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        db::keep(BD_S(), QStringLiteral("fin"), int(Fin::Hecho));
        QSqlDatabase c = BD_S();
        // The centre as it is now, in its turn: a type is never stored under a centre that
        // another station deleted, and its name is copied from the centre's row.
        ledger::takeCentreTurn(c, centro);
        const QVariant nombreCentro = db::scalar(
            c, QStringLiteral("SELECT Descripcion FROM Central_Costo WHERE Cod_Central_Costos = ? FOR UPDATE"), {centro});
        // The type is tested ahead of the centre. Deleting a centre removes its types too, so a
        // change to a type deleted with its centre reports the type as gone, while a new type,
        // which skips this test, reports the centre.
        if (!nuevo && !db::exists(c, QStringLiteral("SELECT 1 FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ? FOR UPDATE"), {tipo})) {
            db::keep(c, QStringLiteral("fin"), int(Fin::SinTipo));
            return;
        }
        if (!nombreCentro.isValid()) {
            db::keep(c, QStringLiteral("fin"), int(Fin::SinCentro));
            return;
        }
        // The order must follow the placeholders of both statements. The insert uses these five
        // values; the update needs the type's code as a sixth, for its WHERE, and gets it appended
        // last.
        QVariantList valores = {Text3->Text(), centro, nombreCentro.toString(), Combo2->Text(), Combo3->Text()};
        if (nuevo) {
            db::exec(c, QStringLiteral("INSERT INTO Tipo_Gasto (Descripcion, Cod_Central_Costo, Central_Costo, "
                                       "Clasificacion_Contable, Modulo_Custo) VALUES (?, ?, ?, ?, ?)"),
                     valores);
        } else {
            valores << tipo;
            db::exec(c, QStringLiteral("UPDATE Tipo_Gasto SET Descripcion = ?, Cod_Central_Costo = ?, Central_Costo = ?, "
                                       "Clasificacion_Contable = ?, Modulo_Custo = ? WHERE Cod_Tipo_Gasto = ?"),
                     valores);
        }
    });
    const Fin fin = Fin(kept.value(QStringLiteral("fin")).toInt());
    if (fin != Fin::Hecho) {
        MsgBox(fin == Fin::SinTipo ? mensajeTipoEliminado() : mensajeCentroEliminado(), vbOKOnly);
        Frame3->setVisible(false);
        Frame1->setEnabled(true);
        if (fin == Fin::SinCentro) {
            // The centre is gone: the list is read again and no centre is shown.
            sinCentro();
            arm(Timer1);
        }
        arm(Timer2);
        return;
    }
    // After a save only the types are read again; the centre in Text2 stays chosen.
    Frame3->setVisible(false);
    Frame1->setEnabled(true);
    arm(Timer2);
}

void Cat_Cental_Costo::Command2_Click()
{
    Frame3->setVisible(false);
    Frame1->setEnabled(true);
}

// Deletes the chosen type under the same double check as Command10_Click. Label6 decides which
// type that is, so the handler ends at once when it shows NUEVO or nothing.
void Cat_Cental_Costo::Command4_Click()
{
    const QString tipo = Label6->Caption();
    if (tipo.isEmpty() || tipo == kNuevo) return;
    if (tipoEnUso(MYCONEX(), tipo)) {
        MsgBox(mensajeEnUso(), vbOKOnly);
        return;
    }
    if (MsgBox(pregunta(), vbYesNo, tituloPregunta()) != vbYes) return;
    const db::Document doc{db::documentKey(QStringLiteral("ELIMINAR TIPO DE GASTO"), {tipo}),
                           QStringLiteral("ELIMINACION DEL TIPO DE GASTO %1 (%2)").arg(tipo, Text3->Text().toUpper())};
    const db::Kept hecho = db::transact(BD_S(), doc, [&] {
        // The centre comes from the type's own row and not from Text2, so the turn taken is that
        // of the centre the type belongs to now. If the row has gone, nothing is kept, enUso reads
        // as false and the screen refreshes as after a deletion.
        const QVariant centro =
            db::scalar(BD_S(), QStringLiteral("SELECT Cod_Central_Costo FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ? FOR UPDATE"),
                       {tipo});
        if (!centro.isValid()) return;  // deleted meanwhile: nothing left to do
        ledger::takeCentreTurn(BD_S(), centro.toString());
        const bool enUso = tipoEnUso(BD_S(), tipo, true);
        db::keep(BD_S(), QStringLiteral("enUso"), enUso);
        if (!enUso) db::exec(BD_S(), QStringLiteral("DELETE FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?"), {tipo});
    });
    if (hecho.value(QStringLiteral("enUso")).toBool()) {
        MsgBox(mensajeEnUso(), vbOKOnly);
        return;
    }
    // The deleted type is no longer offered, not even to a click queued during the write on
    // its grid line: the grid shows again, read afresh, on Timer2.
    sinTipo();
    MSHFlexGrid1->setVisible(false);
    arm(Timer2);
}

void Cat_Cental_Costo::Command7_Click()
{
    Unload();
}
