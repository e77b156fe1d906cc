/*
 * Builds the supplier screen and drives it through three states: browsing the list, viewing one
 * record and editing it. Which state holds is kept in the widgets: Frame1 is visible when nothing
 * is being edited, and the captions of Command1 and Command8 tell a new supplier from a change.
 * Timer1 fills the grid after loading, a click on a row copies the row into the fields, Command1
 * unlocks them and Command8 checks and stores them. Reads go through MYCONEX and the saving
 * transaction through BD_S. One ordinal, 1 to 20, ties together grid column, field and table
 * column.
 */
#include "catalogs/Cat_Proveedores.h"

#include "catalogs/CatalogSupport.h"
#include "catalogs/RucSet.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// Columns of ordinals 1 to 20 of `Proveedores`, in order.
const char* const kColumnas[21] = {
    "Cod_Proveedores", "Ci", "Ruc", "Ruc_Id", "Proveedor", "Proveedor_Fantasia", "Produtos",
    "Telefone_1", "Telefone_2", "Telefone_3", "Email", "Ciudad", "Contacto_1", "Contacto_1_Dato",
    "Contacto_2", "Contacto_2_Dato", "Contacto_3", "Contacto_3_Dato", "Contacto_4", "Contacto_4_Dato", "Obs"};

// These ordinals index kColumnas and campos_ alike. kOrdObs is also the last ordinal, so loops
// with <= take in the observations and loops with < leave them out.
constexpr int kOrdCedula = 1;
constexpr int kOrdRuc = 2;
constexpr int kOrdObs = 20;

// These captions are compared as well as shown: Command1 branches on NUEVO, and Command8 takes
// GUARDAR for an insert and any other caption for an update.
const QString kNuevo = QStringLiteral("NUEVO");
const QString kModificar = QStringLiteral("MODIFICAR");
const QString kGuardar = QStringLiteral("GUARDAR");
const QString kOk = QStringLiteral("OK");

QString mensajeDuplicado() { return QStringLiteral("CLIENTE JA CADASTRADO"); }
QString mensajeYaNoExiste() { return QStringLiteral("ESTE PROVEEDOR YA NO EXISTE"); }

}  // namespace

// Creates the widgets, fills campos_ in table order, then applies lengths, key handling and events
// by ordinal. No data is read here; that waits for Timer1.
Cat_Proveedores::Cat_Proveedores()
    : FormOf("Cat_Proveedores", QStringLiteral("MARVO - PROVEEDORES"), 15720, 9900)
{
    SSTab1 = new SSTab(this, "SSTab1", 120, 120, 12840, 9480,
                       {QStringLiteral("LISTADO DE PROVEEDORES"), QStringLiteral("DATOS DEL PROVEEDOR")});
    QWidget* lista = SSTab1->Page(0);
    QWidget* datos = SSTab1->Page(1);

    MSHFlexGrid1 = new FlexGrid(lista, "MSHFlexGrid1", 120, 120, 12480, 7920);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setSelectionByRow(true);
    Label_Buscar = new Label(lista, "Label_Buscar", 120, 8220, 1095, 375, QStringLiteral("BUSCAR"));
    Label_Buscar->setFont(QStringLiteral("MS Sans Serif"), 12, true);
    Text16 = new TextBox(lista, "Text16", 1320, 8160, 6855, 435);
    Text16->setFont(QStringLiteral("MS Sans Serif"), 12, true);
    Text16->UpperCase = true;

    // The record fields are children of Frame2, so enabling or disabling the frame opens or locks
    // them all at once.
    Frame2 = new Frame(datos, "Frame2", 120, 60, 12480, 7680);
    Frame2->setEnabled(false);
    constexpr int kEtiqueta = 120, kCampo = 2280, kAlto = 315, kPaso = 420;
    // The lambda reads y by reference, so each label follows the current row, 30 units lower than
    // its field. Rows are 420 apart: the code sits at 300, CEDULA at 720, and OBS, the fourteenth
    // row, at 5760, ending at 7095 inside the frame's 7680.
    int y = 300;
    auto etiqueta = [&](const char* name, const char* caption) {
        new Label(Frame2, name, kEtiqueta, y + 30, 2040, kAlto, QString::fromUtf8(caption));
    };
    etiqueta("Label_Codigo", "CODIGO:");
    Label41 = new Label(Frame2, "Label41", kCampo, y, 1935, kAlto, kNuevo);
    Label41->setFontBold(true);
    Label41->setForeColor(vbRed);
    y += kPaso;
    etiqueta("Label_Cedula", "CEDULA ID:");
    Text1 = new TextBox(Frame2, "Text1", kCampo, y, 2535, kAlto);
    y += kPaso;
    etiqueta("Label_Ruc", " RUC:");
    Text8 = new TextBox(Frame2, "Text8", kCampo, y, 2535, kAlto);
    Text26 = new TextBox(Frame2, "Text26", kCampo + 2640, y, 495, kAlto);
    y += kPaso;
    etiqueta("Label_Nombre", "NOMBRE:");
    Text2 = new TextBox(Frame2, "Text2", kCampo, y, 9855, kAlto);
    Text2->setFontBold(true);
    y += kPaso;
    etiqueta("Label_Fantasia", "NOMBRE FANTASIA:");
    Text10 = new TextBox(Frame2, "Text10", kCampo, y, 9855, kAlto);
    y += kPaso;
    etiqueta("Label_Produtos", "PRODUTOS:");
    Text13 = new TextBox(Frame2, "Text13", kCampo, y, 9855, kAlto);
    y += kPaso;
    etiqueta("Label_Telefono", "TELEFONO:");
    Text11 = new TextBox(Frame2, "Text11", kCampo, y, 3195, kAlto);
    Text5 = new TextBox(Frame2, "Text5", kCampo + 3330, y, 3195, kAlto);
    Text6 = new TextBox(Frame2, "Text6", kCampo + 6660, y, 3195, kAlto);
    y += kPaso;
    etiqueta("Label_Email", "E-MAIL:");
    Text28 = new TextBox(Frame2, "Text28", kCampo, y, 9855, kAlto);
    y += kPaso;
    etiqueta("Label_Ciudad", "CIUDAD:");
    Text14 = new ComboBox(Frame2, "Text14", kCampo, y, 4935, kAlto);
    Text14->UpperCase = true;
    y += kPaso;
    // Holds the addresses of the member pointers, so the loop below assigns the members
    // themselves. Each pair is the wide and the narrow field of one contact.
    TextBox** contactos[4][2] = {{&Text12, &Text9}, {&Text4, &Text3}, {&Text7, &Text23}, {&Text24, &Text27}};
    const char* nombres[4][2] = {{"Text12", "Text9"}, {"Text4", "Text3"}, {"Text7", "Text23"}, {"Text24", "Text27"}};
    const char* etiquetas[4] = {"CONTATO 1 :", "CONTATO 2 :", "CONTATO 3 :", "CONTATO 4 :"};
    const char* nombresEtiqueta[4] = {"Label_Contato1", "Label_Contato2", "Label_Contato3", "Label_Contato4"};
    for (int i = 0; i < 4; ++i) {
        etiqueta(nombresEtiqueta[i], etiquetas[i]);
        *contactos[i][0] = new TextBox(Frame2, nombres[i][0], kCampo, y, 6495, kAlto);
        *contactos[i][1] = new TextBox(Frame2, nombres[i][1], kCampo + 6630, y, 3225, kAlto);
        y += kPaso;
    }
    etiqueta("Label_Obs", "OBS:");
    Text15 = new TextArea(Frame2, "Text15", kCampo, y, 9855, 1335);
    Text15->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text15->UpperCase = true;

    // Hidden until Command1_Click starts an edit, which also gives Command8 the caption the save
    // depends on.
    Frame3 = new Frame(datos, "Frame3", 120, 7800, 12480, 1215);
    Frame3->setVisible(false);
    Command8 = new CommandButton(Frame3, "Command8", 6960, 240, 2655, 735, QStringLiteral("OKS"));
    Command8->setBackColor(0x00C000);
    Command3 = new CommandButton(Frame3, "Command3", 9720, 240, 2655, 735, QStringLiteral("CANCELAR"));
    Command3->setBackColor(vbRed);

    Frame1 = new Frame(this, "Frame1", 13080, 480, 2535, 1815);
    Command1 = new CommandButton(Frame1, "Command1", 120, 240, 2295, 615, kNuevo);
    Command1->setBackColor(0xC0FFFF);
    Command2 = new CommandButton(Frame1, "Command2", 120, 960, 2295, 615, QStringLiteral("SALIR"));
    Command2->setBackColor(0xC0FFFF);

    // Its first tick runs Timer1_Timer, which loads the list or closes the screen if Form_Load
    // found no connection.
    Timer1 = new Timer(this, "Timer1", 1);

    // The order must follow kColumnas: the save pairs kColumnas[o] with campo(o), and the grid
    // click puts column o into field o. Swapping two entries would store values in the wrong
    // columns.
    campos_ = {nullptr, Text1, Text8, Text26, Text2, Text10, Text13, Text11, Text5, Text6, Text28, Text14,
               Text12, Text9, Text4, Text3, Text7, Text23, Text24, Text27, Text15};
    // Field lengths as the columns hold them, so that nothing typed is refused by the table.
    const int largos[21] = {0, 30, 30, 5, 255, 255, 500, 60, 60, 60, 255, 100,
                            255, 255, 255, 255, 255, 255, 255, 255, 0};
    // How the save names a text too long for its column.
    const char* titulos[21] = {"", "CEDULA ID", "RUC", "RUC DV", "NOMBRE", "NOMBRE FANTASIA", "PRODUTOS",
                               "TELEFONO", "TELEFONO 2", "TELEFONO 3", "E-MAIL", "CIUDAD", "CONTATO 1",
                               "CONTATO 1 DATO", "CONTATO 2", "CONTATO 2 DATO", "CONTATO 3", "CONTATO 3 DATO",
                               "CONTATO 4", "CONTATO 4 DATO", "OBS"};
    // Stops before OBS, which gets no length limit. The first three fields are the numeric ones
    // and are not set to upper case.
    for (int o = 1; o < kOrdObs; ++o) {
        if (auto* t = dynamic_cast<TextBox*>(campos_[o])) t->setMaxLength(largos[o], QString::fromLatin1(titulos[o]));
        if (auto* t = dynamic_cast<TextBox*>(campos_[o]); t && o > 3) t->UpperCase = true;
    }
    // Text14 is a ComboBox, so the casts to TextBox in the loop pass it over and its limit is set
    // here.
    Text14->setMaxLength(largos[11], QString::fromLatin1(titulos[11]));

    focusColours({Text1, Text8, Text26, Text2, Text10, Text13, Text11, Text5, Text6, Text28, Text14, Text12, Text9,
                  Text4, Text3, Text7, Text23, Text24, Text27, Text15});

    // Enter walks the fields in ordinal order; the RUC looks the registry up instead.
    const KeyFilters filtros = KeyFilters::of(QStringLiteral("Cat_Proveedores"));
    // The last pass is ordinal 19, whose next field is OBS at 20, so campos_[o + 1] stays within
    // the array. The handlers outlive the constructor, hence the captures by value.
    for (int o = 1; o < kOrdObs; ++o) {
        if (o == kOrdRuc) continue;
        Events* ev = dynamic_cast<Events*>(campos_[o]);
        QWidget* siguiente = campos_[o + 1];
        const bool digitos = o <= 3;
        // Enter is handled first, on the key as it was typed; the digit filter comes after it and
        // applies only to CEDULA, RUC and check digit.
        ev->KeyPress = [siguiente, digitos, filtros](int& k) {
            enterMovesOn(k, siguiente);
            if (digitos) k = filtros.SOLONUMERO(k);
        };
    }
    Text8->KeyPress = [this, filtros](int& k) {
        Text8_KeyPress(k);
        k = filtros.SOLONUMERO(k);
    };
    Text15->KeyPress = [this](int& k) { enterDiscarded(k, Command8); };
    blockDeleteOn({Text14});

    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Text16->Change = [this] { Text16_Change(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    SSTab1->Click = [this] { SSTab1_Click(); };
}

// Only notes a failed connection. Timer1_Timer does the closing, and Text16_Change runs no query
// while the flag is set.
void Cat_Proveedores::Form_Load()
{
    sinConexion_ = !catalogs::conectar();
}

// Tries the three widget kinds campos_ holds. Ordinal 0 is a null entry and gives an empty text;
// the index is not checked, so it must stay within 0 to 20.
QString Cat_Proveedores::campo(int ordinal) const
{
    QWidget* w = campos_[ordinal];
    if (auto* t = dynamic_cast<TextBox*>(w)) return t->Text();
    if (auto* c = dynamic_cast<ComboBox*>(w)) return c->Text();
    if (auto* a = dynamic_cast<TextArea*>(w)) return a->Text();
    return {};
}

// The counterpart of campo(), with the same ordinals; for the null entry 0 it does nothing.
void Cat_Proveedores::setCampo(int ordinal, const QString& text)
{
    QWidget* w = campos_[ordinal];
    if (auto* t = dynamic_cast<TextBox*>(w)) t->setText(text);
    else if (auto* c = dynamic_cast<ComboBox*>(w)) c->setText(text);
    else if (auto* a = dynamic_cast<TextArea*>(w)) a->setText(text);
}

// Empties the twenty fields but leaves the code in Label41, which callers set themselves.
void Cat_Proveedores::limpiarRegistro()
{
    for (int o = 1; o <= kOrdObs; ++o) setCampo(o, QString());
}

// Shared by the full list and the search. Both select every column, because MSHFlexGrid1_Click
// later reads the whole record from the grid instead of querying again.
void Cat_Proveedores::mostrarLista(QSqlQuery& q)
{
    FlexGrid* g = MSHFlexGrid1;
    // Hidden while it is bound and laid out, so that the half-built grid is not shown.
    g->setVisible(false);
    g->bind(q);
    const int anchos[6] = {1400, 1400, 1400, 0, 3600, 3000};
    const char* titulos[6] = {"COD", "CEDULA", "RUC", "", "PROVEEDOR", "FANTASIA"};
    for (int c = 0; c < g->Cols(); ++c) {
        // Width 0 hides a column without removing its text: the check digit in column 3 and
        // everything from column 6 on stay readable for the record page.
        g->setColWidth(c, c < 6 ? anchos[c] : 0);
        if (c < 6 && anchos[c] > 0) g->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    }
    g->setVisible(true);
}

void Cat_Proveedores::Timer1_Timer()
{
    // Stops the timer, so that the list is read once per arming. The save arms it again when the
    // supplier turns out to be gone.
    Timer1->setInterval(0);
    if (sinConexion_) {
        Unload();
        return;
    }
    SSTab1->setTab(0);
    QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT * FROM Proveedores ORDER BY Cod_Proveedores"));
    mostrarLista(q);
}

// Runs at each change of the search text. The same pattern is bound three times, once for each of
// code, name and trade name, and a match in one of them is enough.
void Cat_Proveedores::Text16_Change()
{
    if (sinConexion_) return;
    const QString patron = db::likeContains(Text16->Text());
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT * FROM Proveedores WHERE Cod_Proveedores LIKE ? OR Proveedor LIKE ? "
                                          "OR Proveedor_Fantasia LIKE ? ORDER BY Cod_Proveedores"),
                           {patron, patron, patron});
    mostrarLista(q);
}

void Cat_Proveedores::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    const int fila = g->MouseRow();
    // Row 0 is the heading, and a click outside the rows selects nothing.
    if (fila < 1 || fila >= g->Rows()) return;
    // The empty row of an empty list is no supplier.
    if (g->TextMatrix(fila, 0).trimmed().isEmpty()) return;
    g->setRow(fila);
    Command1->setCaption(kModificar);
    // The page changes before the code and the fields are filled: SSTab1_Click empties the record
    // while Frame1 is visible, so a Click raised after the filling would wipe it.
    SSTab1->setTab(1);
    Label41->setCaption(g->TextMatrix(fila, 0));
    for (int o = 1; o <= kOrdObs; ++o) setCampo(o, g->TextMatrix(fila, o));
}

// Starts an edit. For a new supplier the fields are emptied; for a change they keep what the grid
// click put there, and Label41 keeps the code the save will use.
void Cat_Proveedores::Command1_Click()
{
    if (Command1->Caption() == kNuevo) {
        Label41->setCaption(kNuevo);
        Command8->setCaption(kGuardar);
        SSTab1->setTab(1);
        Frame1->setVisible(false);
        Frame2->setEnabled(true);
        Frame3->setVisible(true);
        focusIfPossible(Text1);
        limpiarRegistro();
    } else {
        Command8->setCaption(kOk);
        SSTab1->setTab(1);
        Text16->setEnabled(false);
        Frame1->setVisible(false);
        Frame2->setEnabled(true);
        Frame3->setVisible(true);
        focusIfPossible(Text1);
    }
}

// Leaves the editing state without writing anything. The visible Frame1 is what tells SSTab1_Click
// that the tabs may be changed again.
void Cat_Proveedores::Command3_Click()
{
    Frame2->setEnabled(false);
    Frame3->setVisible(false);
    Frame1->setVisible(true);
}

void Cat_Proveedores::Command2_Click()
{
    Unload();
}

// During an edit Frame1 is hidden, so the user is sent back to the record page and the typed data
// stays. Otherwise a tab change drops the record shown, and returning to the list turns Command1
// back to NUEVO.
void Cat_Proveedores::SSTab1_Click()
{
    if (!Frame1->Visible()) SSTab1->setTab(1);
    if (SSTab1->Tab() == 0) Command1->setCaption(kNuevo);
    if (Frame1->Visible()) {
        Label41->setCaption(kNuevo);
        limpiarRegistro();
    }
}

// Acts only on Enter with a RUC typed. A hit overwrites check digit and name and moves to the
// name; a miss changes neither and moves to the check digit, to be typed by hand.
void Cat_Proveedores::Text8_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn || Text8->Text().isEmpty()) return;
    const auto r = catalogs::buscarRuc(Text8->Text());
    if (r) {
        Text26->setText(r->digito);
        Text2->setText(r->nombre);
        focusIfPossible(Text2);
    } else {
        focusIfPossible(Text26);
    }
}

// Checks the fields, then inserts or updates in one transaction and acts on its outcome. Each
// failed check returns with the edit still open and the typed data in place.
void Cat_Proveedores::Command8_Click()
{
    const bool nuevo = Command8->Caption() == kGuardar;
    const QString ruc = Text8->Text();
    const QString codigo = nuevo ? QString() : Label41->Caption();

    // A supplier without RUC is no duplicate of another one without it.
    const QString sqlDuplicado = nuevo
        ? QStringLiteral("SELECT Ruc FROM Proveedores WHERE Ruc = ? LIMIT 1")
        : QStringLiteral("SELECT Ruc FROM Proveedores WHERE Ruc = ? AND Cod_Proveedores <> ? LIMIT 1");
    // A change leaves its own row out of the test. Changing supplier 12 with RUC 555 binds 555 and
    // 12: its own row does not count, but supplier 15 with 555 would.
    const QVariantList bindsDuplicado = nuevo ? QVariantList{ruc} : QVariantList{ruc, codigo};
    // While a write of this station waits to be found out, the test is left to the save,
    // which finds that write out first: it may be this very supplier, stored.
    if (!ruc.isEmpty() && !db::pending(BD_S()) && db::exists(MYCONEX(), sqlDuplicado, bindsDuplicado)) {
        MsgBox(mensajeDuplicado(), vbOKOnly);
        return;
    }
    if (Text1->Text().isEmpty() && ruc.isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME CEDULA O RUC"), vbOKOnly);
        return;
    }
    if (Text2->Text().isEmpty()) {
        MsgBox(QStringLiteral("POR FAVOR INFORME EL NOMBRE DEL CLIENTE"), vbOKOnly);
        return;
    }
    if (!lengthsFit(Frame2)) return;

    // An emptied CEDULA keeps what is stored (a new supplier: the column's default).
    const int desde = Text1->Text().isEmpty() ? kOrdRuc : kOrdCedula;
    // Names and values are added in step, so position i of one belongs to position i of the other.
    // With CEDULA filled there are 20 of each, with it empty 19, starting at Ruc.
    QStringList columnas;
    QVariantList valores;
    for (int o = desde; o <= kOrdObs; ++o) {
        columnas << QString::fromLatin1(kColumnas[o]);
        valores << campo(o);
    }

    // The outcome leaves the transaction as a number under "resultado". Guardado is kept first,
    // and the early returns replace it before anything is written.
    enum class Resultado { Guardado, Duplicado, NoExiste };
    // A new supplier is what it stores; a change is the supplier's code with it.
    const QString nombre = Text2->Text().toUpper();
    const db::Document doc =
        nuevo ? db::Document{db::documentKey(QStringLiteral("NUEVO PROVEEDOR"), QVariantList{columnas} + valores),
                             QStringLiteral("PROVEEDOR NUEVO %1").arg(nombre)}
              : db::Document{db::documentKey(QStringLiteral("CAMBIAR PROVEEDOR"), QVariantList{codigo, columnas} + valores),
                             QStringLiteral("CAMBIO DEL PROVEEDOR %1 (%2)").arg(codigo, nombre)};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::Guardado));
        // The same test again, locked, so that two stations never store one RUC twice. The
        // register's turn comes first: a lock holds back the other stations of one server
        // only, the turn those of every node of a cluster.
        if (!ruc.isEmpty()) db::takeTurn(BD_S(), QStringLiteral("Proveedores.ruc"));
        // The clause can simply be appended because the duplicate query ends in LIMIT 1, which
        // comes before FOR UPDATE.
        if (!ruc.isEmpty() && db::exists(BD_S(), sqlDuplicado + QStringLiteral(" FOR UPDATE"), bindsDuplicado)) {
            db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::Duplicado));
            return;
        }
        if (nuevo) {
            QStringList marcas;
            for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
            // Cod_Proveedores is not among the columns, so the new code is left to the table.
            db::exec(BD_S(), QStringLiteral("INSERT INTO Proveedores (%1) VALUES (%2)")
                                 .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                     valores);
        } else {
            // Locks the row until the transaction ends, so the supplier cannot be deleted between
            // this test and the UPDATE.
            if (!db::exists(BD_S(), QStringLiteral("SELECT Cod_Proveedores FROM Proveedores WHERE Cod_Proveedores = ? "
                                                   "FOR UPDATE"),
                            {codigo})) {
                db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::NoExiste));
                return;
            }
            QStringList asignaciones;
            for (const QString& c : columnas) asignaciones << c + QStringLiteral(" = ?");
            QVariantList binds = valores;
            // The code goes last because its marker, in the WHERE, follows those of the SET: 20
            // columns make 21 binds.
            binds << codigo;
            db::exec(BD_S(), QStringLiteral("UPDATE Proveedores SET %1 WHERE Cod_Proveedores = ?")
                                 .arg(asignaciones.join(QStringLiteral(", "))),
                     binds);
        }
    });

    switch (Resultado(kept.value(QStringLiteral("resultado")).toInt())) {
    case Resultado::Duplicado:
        MsgBox(mensajeDuplicado(), vbOKOnly);
        return;
    case Resultado::NoExiste:
        // Deleted from another station meanwhile: nothing to change; the list shows what is left.
        MsgBox(mensajeYaNoExiste(), vbOKOnly);
        // The edit must end before the timer fires: with Frame1 still hidden, SSTab1_Click would
        // force the record page back when Timer1_Timer selects the list.
        Command3_Click();
        Text16->setEnabled(true);
        arm(Timer1);
        return;
    case Resultado::Guardado:
        reiniciar();
        return;
    }
}

// Unloads this screen, so Command8_Click returns straight after calling it.
void Cat_Proveedores::reiniciar()
{
    catalogs::reabrirModal(this);
}
