/*
 * Builds the expense screen and drives it while the user types. The constructor creates the
 * controls and then connects them; loadLists fills the lists and the exchange rate in a separate
 * step. mostrarVista switches between list, entry, loaded document and payment by showing and
 * hiding frames, and the buttons go through it. During entry the codes steer the flow: the chosen
 * cost centre puts its code in the hidden Text9, the expense type in Text11 is checked against it,
 * and the two together decide which fields appear and where Enter goes next. mostrado_ and linea_
 * tie the screen to the loaded document, and a new entry resets both.
 */
#include "expenses/GastoPanel.h"

#include "catalogs/FixedCodes.h"
#include "catalogs/VehiculosDepositos.h"
#include "expenses/GastoDocumento.h"
#include "expenses/GastoSesion.h"
#include "lookup/Buscar_Central_Costo.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Buscar_Tipo_Gasto.h"
#include "ledger/Ledger.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Form.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

// The colours are written blue-green-red, with red in the lowest byte: 0x000080 is a dark red here
// and would be a dark blue if read as red-green-blue.
constexpr quint32 kFrameGrey = 0xE0E0E0;
constexpr quint32 kPaidOrange = 0xC0E0FF;
constexpr quint32 kPayGreen = 0xC0FFC0;
constexpr quint32 kButtonYellow = 0xC0FFFF;
constexpr quint32 kDarkRed = 0x000080;
constexpr quint32 kGreen = 0x00C000;

// The prompt shown while no currency is chosen. Combo2_KeyPress compares the list's text with it
// to refuse Enter, so loadLists and Limpiar_Gasto must put back exactly this text.
const QString kMoneda = QStringLiteral("MONEDA");

// The codes are compared as the texts they are: "046" is not type 46.
bool isVehicleRow(const QString& costCentre, const QString& type)
{
    // copiarAlPago asks the same function, so the vehicle row shown here and the vehicle columns
    // booked with the payment follow one rule.
    return gasto::conVehiculo(costCentre, type);
}

// Text11_Change asks this only after isVehicleRow has said yes, so a code in the list brings up
// the kilometrage only on an expense that has a vehicle.
bool needsKilometrage(const QString& type)
{
    for (int code : catalogs::fixed::kTiposConKilometraje)
        if (type == catalogs::fixed::texto(code)) return true;
    return false;
}

// Gives the side buttons one size and look, so that callers choose only the top. In Frame8 the
// tops go up by 630 (120, 750, 1380), which leaves 75 between buttons 555 high.
CommandButton* sideButton(QWidget* parent, const char* name, int top, const QString& caption)
{
    auto* b = new CommandButton(parent, name, 120, top, 1815, 555, caption);
    b->setBackColor(kButtonYellow);
    b->setFont(QStringLiteral("Arial"), 11.25, true);
    return b;
}

}  // namespace

GastoPanel::GastoPanel(rt::Form* form, const QString& tag)
    : form_(form), tag_(tag), keys_(KeyFilters::of(tag)), nuevo_(tag)
{
    // The order matters: wire assigns handlers to controls that build creates. The lists are still
    // empty after both.
    build();
    wire();
}

// Positions are relative to the parent given to each control, so moving a frame moves what it
// holds. Several controls share a place on purpose and take turns being visible; check the
// handlers that show them before moving one.
void GastoPanel::build()
{
    Form* f = form_;

    // ---- the entry panel
    Frame3 = new Frame(f, "Frame3", 1680, 120, 9495, 6375);
    Frame3->setBackColor(kFrameGrey);
    // Starts hidden and closed to input. mostrarVista opens it for the entry views and shows it
    // disabled when a document is only being looked at.
    Frame3->setVisible(false);
    Frame3->setEnabled(false);

    Label17_1 = new Label(Frame3, "Label17_1", 600, 270, 1000, 255, QStringLiteral("LANZ Nº"));
    Text12 = readOnly(new TextBox(Frame3, "Text12", 1680, 240, 1575, 285));
    Text12->setFont(QStringLiteral("Arial"), 9.75, true);
    Text12->setForeColor(kDarkRed);
    Label29 = new Label(Frame3, "Label29", 3360, 315, 900, 255, QStringLiteral("FOBRIX"));
    Combo6 = new ComboBox(Frame3, "Combo6", 4320, 270, 1335, 315);
    Combo6->setText(QStringLiteral("NO"));
    Label31 = new Label(Frame3, "Label31", 6480, 285, 1935, 255, QStringLiteral("VIATICO Nº"));
    Label31->setForeColor(kDarkRed);
    Label31->setAlignmentVb(2);
    Label31->setVisible(false);
    Label30 = new Label(Frame3, "Label30", 480, 5040, 975, 255);
    Label30->setVisible(false);

    Frame5 = new Frame(Frame3, "Frame5", 600, 720, 2055, 1335, QStringLiteral("TIPO"));
    Option2 = new OptionButton(Frame5, "Option2", 240, 360, 1600, 300, QStringLiteral("CONTADO"));
    Option1 = new OptionButton(Frame5, "Option1", 240, 800, 1600, 300, QStringLiteral("CREDITO"));
    // Checked before wire has assigned a Click handler, so Option2_Click does not run for this
    // line.
    Option2->setChecked(true);

    Frame7 = new Frame(Frame3, "Frame7", 2880, 720, 2775, 1335, QStringLiteral("FECHA"));
    Label2 = new Label(Frame7, "Label2", 120, 390, 900, 255, QStringLiteral("FECHA"));
    // The century is a fixed part of the mask, so the user fills in only six digits.
    Text3 = new MaskEdBox(Frame7, "Text3", 1080, 360, 1455, 315, QStringLiteral("##/##/20##"));
    Label3 = new Label(Frame7, "Label3", 120, 830, 900, 255, QStringLiteral("VENC"));
    Text4 = new MaskEdBox(Frame7, "Text4", 1080, 800, 1455, 315, QStringLiteral("##/##/20##"));

    Frame1 = new Frame(Frame3, "Frame1", 5880, 720, 3015, 1335, QStringLiteral("TRIBUTACION "));
    Option6 = new OptionButton(Frame1, "Option6", 120, 280, 1400, 255, QStringLiteral("Sin Factura"));
    Option3 = new OptionButton(Frame1, "Option3", 120, 580, 1400, 255, QStringLiteral("Exenta"));
    Option4 = new OptionButton(Frame1, "Option4", 120, 880, 1400, 255, QStringLiteral("IVA 5 %"));
    Option5 = new OptionButton(Frame1, "Option5", 1560, 280, 1400, 255, QStringLiteral("IVA 10 %"));
    Option7 = new OptionButton(Frame1, "Option7", 1560, 580, 1400, 255, QStringLiteral("IVA 100 %"));

    Label1 = new Label(Frame3, "Label1", 600, 2190, 1000, 255, QStringLiteral("FACTURA"));
    Text1 = new TextBox(Frame3, "Text1", 1680, 2160, 3135, 285);
    Text1->setFont(QStringLiteral("Arial"), 9.75, true);
    Text1->setForeColor(vbRed);
    Label6 = new Label(Frame3, "Label6", 4920, 2190, 900, 255, QStringLiteral("VALOR"));
    Text6 = new TextBox(Frame3, "Text6", 5880, 2160, 1575, 285);
    Text6->setFont(QStringLiteral("Arial"), 9.75, true);
    Text6->setForeColor(vbRed);
    Combo2 = new ComboBox(Frame3, "Combo2", 7560, 2160, 1335, 315);

    Label4 = new Label(Frame3, "Label4", 120, 2790, 1455, 255, QStringLiteral("PROVEEDOR"));
    Text5 = new TextBox(Frame3, "Text5", 1680, 2760, 615, 285);
    Text2 = readOnly(new TextBox(Frame3, "Text2", 2400, 2760, 6495, 285));
    Label5 = new Label(Frame3, "Label5", 120, 3150, 1455, 255, QStringLiteral("RUC"));
    Text19 = readOnly(new TextBox(Frame3, "Text19", 1680, 3120, 7215, 285));
    Label14 = new Label(Frame3, "Label14", 120, 3510, 1455, 255, QStringLiteral("CIUDAD"));
    Text8 = readOnly(new TextBox(Frame3, "Text8", 1680, 3480, 7215, 285));

    Label13 = new Label(Frame3, "Label13", 120, 3870, 1455, 255, QStringLiteral("CENTRAL COSTO"));
    // Holds the code of the cost centre whose description Combo3 shows at the same place. The
    // rules and queries of the panel read this code, not the list's text.
    Text9 = new TextBox(Frame3, "Text9", 1680, 3840, 615, 285);
    Text9->setVisible(false);
    Combo3 = new ComboBox(Frame3, "Combo3", 1680, 3840, 7215, 315);
    Combo3->setText(QStringLiteral("Seleccionar Central de Costos"));

    Label8 = new Label(Frame3, "Label8", 120, 4275, 1455, 255, QStringLiteral("TIPO GASTO"));
    Text11 = new TextBox(Frame3, "Text11", 1680, 4245, 615, 285);
    Text7 = readOnly(new TextBox(Frame3, "Text7", 2400, 4245, 6495, 285));
    Option8 = new OptionButton(Frame3, "Option8", 6480, 4260, 1035, 255, QStringLiteral("SIMPLES"));
    // 1395 wide, not 1335: the least that holds "COMPARTIDO" beside its circle in the dialog face.
    Option9 = new OptionButton(Frame3, "Option9", 7560, 4260, 1395, 255, QStringLiteral("COMPARTIDO"));
    // SIMPLES and COMPARTIDO are a group of their own.
    Option8->setAutoExclusive(false);
    Option9->setAutoExclusive(false);
    Option8->setVisible(false);
    Option9->setVisible(false);

    Label10 = new Label(Frame3, "Label10", 120, 4710, 1455, 255, QStringLiteral("VEHICULO"));
    Label10->setVisible(false);
    // Holds the code of the vehicle picked in Combo4, which covers the same place. Combo4_Click
    // and Combo4_KeyPress fill it.
    Text10 = new TextBox(Frame3, "Text10", 1680, 4680, 855, 285);
    Text10->setVisible(false);
    Combo4 = new ComboBox(Frame3, "Combo4", 1680, 4680, 7215, 315);
    Combo4->setText(QStringLiteral("Seleccionar Vehiculo"));
    Combo4->setVisible(false);

    Label7 = new Label(Frame3, "Label7", 1200, 4690, 435, 255, QStringLiteral("OBS"));
    // Shares its place with the vehicle row. Text11_Change moves it down when Combo4 appears and
    // up again when it goes.
    Text18 = new TextArea(Frame3, "Text18", 1680, 4680, 7215, 680);
    Text18->UpperCase = true;
    Text18->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The kilometrage stands at the right end of the vehicle row, which is why Text11_Change
    // narrows Combo4 when it shows this frame.
    Frame14 = new Frame(Frame3, "Frame14", 6480, 4680, 2535, 315);
    Frame14->setFlat(true);
    Frame14->setVisible(false);
    Label27 = new Label(Frame14, "Label27", 0, 30, 1275, 255, QStringLiteral("KILOMETRAGE"));
    Text15 = new TextBox(Frame14, "Text15", 1320, 0, 1095, 285);

    Label25 = new Label(Frame3, "Label25", 120, 5505, 1455, 255, QStringLiteral("PROYECTO"));
    Text23 = new TextBox(Frame3, "Text23", 1680, 5475, 855, 285);
    Text22 = readOnly(new TextBox(Frame3, "Text22", 2640, 5475, 6255, 285));
    Label26 = new Label(Frame3, "Label26", 120, 5910, 1455, 255, QStringLiteral("CLIENTE"));
    Text24 = readOnly(new TextBox(Frame3, "Text24", 1680, 5880, 855, 285));
    Text25 = readOnly(new TextBox(Frame3, "Text25", 2640, 5880, 6255, 285));
    // The project and customer fields belong to cost centre "2"; Combo3_Click shows them when that
    // centre is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{Label25, Text23, Text22, Label26, Text24, Text25})
        w->setVisible(false);

    Label16 = new Label(Frame3, "Label16", 6000, -240, 900, 255, QStringLiteral("SUCURSAL"));
    Label16->setVisible(false);
    // The branch is kept as a value although the list starts hidden: Command1_Click sets it from
    // gasto::sucursal().
    Combo5 = new ComboBox(Frame3, "Combo5", 6960, -240, 1935, 315);
    Combo5->setText(QStringLiteral("QUELMA"));
    Combo5->setVisible(false);
    Combo5->setEnabled(false);

    // ---- OK and CANCELAR of the entry
    Frame6 = new Frame(f, "Frame6", 1680, 6600, 9495, 975);
    Frame6->setBackColor(kFrameGrey);
    Frame6->setVisible(false);
    Command21 = new CommandButton(Frame6, "Command21", 2640, 240, 1815, 555, QStringLiteral("OK"));
    Command21->setBackColor(kGreen);
    Command20 = new CommandButton(Frame6, "Command20", 5520, 240, 1815, 555, QStringLiteral("CANCELAR"));
    Command20->setBackColor(vbRed);

    // ---- the loaded-expense buttons
    Frame8 = new Frame(f, "Frame8", 11280, 120, 2055, 4575);
    Frame8->setBackColor(kFrameGrey);
    Frame8->setVisible(false);
    Command8 = sideButton(Frame8, "Command8", 120, QStringLiteral("FATURAR"));
    Command2 = sideButton(Frame8, "Command2", 750, QStringLiteral("PAGAR"));
    Command9 = sideButton(Frame8, "Command9", 1380, QStringLiteral("MODIFICAR"));
    Command10 = sideButton(Frame8, "Command10", 2010, QStringLiteral("CONFIRMAR"));
    Command4 = sideButton(Frame8, "Command4", 2640, QStringLiteral("ELIMINAR"));
    Command11 = sideButton(Frame8, "Command11", 3270, QStringLiteral("CANCELAR"));
    Command3 = sideButton(Frame8, "Command3", 3900, QStringLiteral("VOLVER"));
    // VOLVER is left out of the loop, so there is a way back to the list from any loaded document.
    for (CommandButton* b : {Command8, Command2, Command9, Command10, Command4, Command11}) b->setEnabled(false);

    Frame2 = new Frame(f, "Frame2", 17520, 120, 2055, 1575);
    Frame2->setBackColor(kFrameGrey);
    Command1 = sideButton(Frame2, "Command1", 120, QStringLiteral("NUEVO"));
    Command5 = sideButton(Frame2, "Command5", 840, QStringLiteral("SALIR"));

    Frame10 = new Frame(f, "Frame10", 0, 9360, 17295, 1095, QStringLiteral("   FILTRO   "));
    Frame10->setBackColor(kFrameGrey);
    Frame10->setVisible(false);
    // FILTRO stands over the filter frame's top edge: created after it, it stays on top.
    Command17 = new CommandButton(f, "Command17", 120, 9120, 1335, 495, QStringLiteral("FILTRO"));
    Text21 = new TextBox(Frame10, "Text21", 1560, 360, 15495, 435);
    Text21->UpperCase = true;
    // This hint and the one in Frame13 lie over the search box, white and without a border, a
    // little to the right of its left edge (1600 against 1560). Both start hidden.
    Frame11 = new Frame(Frame10, "Frame11", 1600, 390, 4000, 375);
    Frame11->setFlat(true);
    Frame11->setBackColor(vbWhite);
    Frame11->setVisible(false);
    Label24 = new Label(Frame11, "Label24", 60, 60, 3800, 255, QStringLiteral("INFORME EL PROVEEDOR"));
    Label24->setForeColor(0x808080);
    Frame13 = new Frame(Frame10, "Frame13", 1600, 390, 4000, 375);
    Frame13->setFlat(true);
    Frame13->setBackColor(vbWhite);
    Frame13->setVisible(false);
    Label23 = new Label(Frame13, "Label23", 60, 60, 3800, 255, QStringLiteral("INFORME ORDEN - FECHA O CLIENTE"));
    Label23->setForeColor(0x808080);

    // ---- payment data of a loaded expense
    Frame9 = new Frame(f, "Frame9", 1680, 7680, 9495, 1095, QStringLiteral("DATOS DEL PAGO A CONTADO"));
    Frame9->setBackColor(kPaidOrange);
    Frame9->setVisible(false);
    Label17_0 = new Label(Frame9, "Label17_0", 120, 330, 1100, 255, QStringLiteral("FECHA PAGO"));
    Text16 = readOnly(new TextBox(Frame9, "Text16", 1320, 300, 1455, 285));
    Label17_2 = new Label(Frame9, "Label17_2", 2900, 330, 600, 255, QStringLiteral("CAJA "));
    Text17 = readOnly(new TextBox(Frame9, "Text17", 3540, 300, 2775, 285));
    Label17_3 = new Label(Frame9, "Label17_3", 6420, 330, 900, 255, QStringLiteral("USUARIO"));
    Text20 = readOnly(new TextBox(Frame9, "Text20", 7380, 300, 1935, 285));
    Frame12 = new Frame(f, "Frame12", 1680, 7680, 9495, 1695, QStringLiteral("DATOS DEL PAGO A CREDITO"));
    Frame12->setBackColor(kPaidOrange);
    Frame12->setVisible(false);
    MSHFlexGrid2 = new FlexGrid(Frame12, "MSHFlexGrid2", 120, 240, 9255, 1335);
    MSHFlexGrid2->setCols(8);

    // ---- payment frame
    Frame4 = new Frame(f, "Frame4", 11400, 4080, 9255, 4575, QStringLiteral("REALIZAR PAGO"));
    Frame4->setBackColor(kPayGreen);
    Frame4->setVisible(false);
    Label9 = new Label(Frame4, "Label9", 240, 480, 2000, 255, QStringLiteral("CAJA A PAGAR....:"));
    Combo1 = new ComboBox(Frame4, "Combo1", 2280, 420, 4095, 315);
    Text13 = new TextBox(Frame4, "Text13", 6480, 420, 615, 285);
    Text13->setVisible(false);
    Text13->setEnabled(false);
    Text14 = new TextBox(Frame4, "Text14", 7200, 420, 615, 285);
    Text14->setVisible(false);
    Label12 = new Label(Frame4, "Label12", 240, 960, 2000, 255, QStringLiteral("SALDO"));
    Label11 = new Label(Frame4, "Label11", 2280, 960, 2000, 255, QStringLiteral("0"));
    Label22 = new Label(Frame4, "Label22", 240, 1380, 2000, 255, QStringLiteral("VALOR A PAGAR G$"));
    Label21 = new Label(Frame4, "Label21", 2280, 1380, 2000, 255);
    Label15 = new Label(Frame4, "Label15", 240, 1800, 2000, 255, QStringLiteral("VALOR A PAGAR U$D"));
    Label18 = new Label(Frame4, "Label18", 2280, 1800, 2000, 255);
    Label20 = new Label(Frame4, "Label20", 4560, 1380, 1800, 255, QStringLiteral("CAMBIO DEL DIA"));
    Label19 = new Label(Frame4, "Label19", 6480, 1380, 1500, 255);
    // The cheque part of the payment. Its visibility also steers the keyboard: Enter in Combo1
    // goes to the chequebook list when this frame is shown and straight to CONFIRMAR when it is
    // not.
    Frame100 = new Frame(Frame4, "Frame100", 120, 2220, 9015, 1335);
    Frame100->setBackColor(kPayGreen);
    Frame100->setVisible(false);
    Label54 = new Label(Frame100, "Label54", 120, 300, 1500, 255, QStringLiteral("CHEQUERA Nº:"));
    Text200 = new TextBox(Frame100, "Text200", 1680, 240, 615, 285);
    // Created after Text200 at the same left and top, and wider, so the list covers the text box.
    Combo100 = new ComboBox(Frame100, "Combo100", 1680, 240, 2055, 315);
    Label100 = new Label(Frame100, "Label100", 4080, 300, 800, 255, QStringLiteral("FECHA:"));
    MaskEdBox100 = new MaskEdBox(Frame100, "MaskEdBox100", 4920, 240, 1455, 315, QStringLiteral("##/##/20##"));
    Label100->setVisible(false);
    MaskEdBox100->setVisible(false);
    Label55 = new Label(Frame100, "Label55", 120, 780, 1500, 255, QStringLiteral("CHEQUE Nº:"));
    Combo101 = new ComboBox(Frame100, "Combo101", 1680, 720, 2055, 315);
    Command6 = new CommandButton(Frame4, "Command6", 2280, 3720, 1815, 555, QStringLiteral("CONFIRMAR"));
    Command6->setBackColor(kGreen);
    Command7 = new CommandButton(Frame4, "Command7", 4800, 3720, 1815, 555, QStringLiteral("VOLVER"));
    Command7->setBackColor(vbRed);

    // ---- shared-expense frame
    Frame15 = new Frame(f, "Frame15", 1680, 5520, 9495, 2055);
    Frame15->setBackColor(kFrameGrey);
    Frame15->setVisible(false);
    // Option10 is 2955 wide, not 2800, and its frame 3075, not 3000: the least that holds
    // "REFENTES A CUSTO DE FABRICA" beside its circle in the dialog face (the frame still ends
    // left of the projects' list).
    Frame16 = new Frame(Frame15, "Frame16", 120, 120, 3075, 855, QStringLiteral(" TIPO DE CUSTOS "));
    Option11 = new OptionButton(Frame16, "Option11", 120, 240, 2800, 255, QStringLiteral("IGUALES"));
    Option10 = new OptionButton(Frame16, "Option10", 120, 540, 2955, 255, QStringLiteral("REFENTES A CUSTO DE FABRICA"));
    Option11->setChecked(true);
    MSHFlexGrid4 = new FlexGrid(Frame15, "MSHFlexGrid4", 3240, 120, 5535, 1815);
    MSHFlexGrid4->setCols(5);
    // With one fixed row out of two, the grid starts with a single ordinary row.
    MSHFlexGrid4->setRows(2);
    MSHFlexGrid4->setFixedRows(1);
    MSHFlexGrid4->setFixedCols(0);
    Command14 = new CommandButton(Frame15, "Command14", 8880, 120, 495, 495, QStringLiteral("+"));
    Command14->setBackColor(kGreen);
    Command14->setToolTip(QStringLiteral("ADICIONAR PROYECTO"));
    Command15 = new CommandButton(Frame15, "Command15", 8880, 720, 495, 495, QStringLiteral("-"));
    Command15->setBackColor(vbRed);
    Command15->setEnabled(false);
    Command13 = new CommandButton(Frame15, "Command13", 120, 1080, 1395, 495, QStringLiteral("OK"));
    Command13->setBackColor(kGreen);
    Command12 = new CommandButton(Frame15, "Command12", 1680, 1080, 1395, 495, QStringLiteral("CANCELAR"));
    Command12->setBackColor(vbRed);
    Label28 = new Label(Frame15, "Label28", 120, 1680, 900, 255, QStringLiteral("Label28"));
    Label28->setVisible(false);
    MSFlexGrid1 = new FlexGrid(Frame15, "MSFlexGrid1", 1080, 1680, 900, 255);
    MSFlexGrid1->setCols(4);
    MSFlexGrid1->setVisible(false);

    // Tab order: from the payment kind down to the project, then OK and CANCELAR, the payment
    // panel, the kilometrage, the fields that are only read, the shared-expense panel and,
    // last, FOBRIX.
    QWidget* chain[] = {Option2, Option1, Text3, Text4, Option6, Option3, Option4, Option5, Option7, Text1,
                        Text6, Combo2, Text5, Combo3, Text11, Option8, Option9, Combo4, Text18, Text23,
                        Command21, Command20, Combo1, Text13, Text14, Text200, Combo100, MaskEdBox100, Combo101,
                        Command6, Command7, Text15, Text12, Text2, Text19, Text8, Text7, Text22, Text24, Text25,
                        Text16, Text17, Text20, MSHFlexGrid2, Option11, Option10, MSHFlexGrid4, Command14,
                        Command15, Command13, Command12, Combo6};
    // Each call places the second control right after the first, so the links have to be made from
    // the front of the chain. The loop starts at 1 because each step looks back at chain[i - 1].
    for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// The handlers capture this, so the panel must live for as long as its controls can raise events.
// Handlers that need no more than a filter or a move of the focus are written in place; the others
// call a method.
void GastoPanel::wire()
{
    Command1->Click = [this] { Command1_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command20->Click = [this] { Command20_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Option1->Click = [this] { Option1_Click(); };
    Option2->Click = [this] { Option2_Click(); };
    for (OptionButton* o : {Option1, Option2})
        o->KeyPress = [this](int& k) { enterMovesOn(k, Text3); };

    Combo2->Click = [this] { Combo2_Click(); };
    Combo2->KeyPress = [this](int& k) { Combo2_KeyPress(k); };
    Combo3->Click = [this] { Combo3_Click(); };
    Combo3->KeyPress = [this](int& k) { Combo3_KeyPress(k); };
    Combo4->Click = [this] { Combo4_Click(); };
    Combo4->KeyPress = [this](int& k) { Combo4_KeyPress(k); };
    // These lists are meant to be chosen from, not edited. Their KeyPress handlers pass typed keys
    // through NAO_DIJITAR, and the Delete key is dealt with apart.
    blockDeleteOn({Combo2, Combo3, Combo4, Combo1});
    for (ComboBox* c : {Combo5, Combo6}) c->KeyPress = [this](int& k) { k = NAO_DIJITAR(k); };
    Text7->KeyPress = [this](int& k) { k = NAO_DIJITAR(k); };
    // The five tax options share one pair of handlers. TaxOption_Click needs no argument because
    // it looks at Option6 to learn whether the document has an invoice.
    for (OptionButton* o : {Option6, Option3, Option4, Option5, Option7}) {
        o->Click = [this] { TaxOption_Click(); };
        o->KeyPress = [this](int& k) { TaxOption_KeyPress(k); };
    }
    Text3->KeyPress = [this](int& k) { Text3_KeyPress(k); };
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text6->KeyPress = [this](int& k) { Text6_KeyPress(k); };
    Text5->KeyPress = [this](int& k) { Text5_KeyPress(k); };
    Text9->KeyPress = [this](int& k) { Text9_KeyPress(k); };
    Text11->KeyPress = [this](int& k) { Text11_KeyPress(k); };
    Text11->Change = [this] { Text11_Change(); };
    Text15->KeyPress = [this](int& k) { Text15_KeyPress(k); };
    Text18->KeyPress = [this](int& k) { Text18_KeyPress(k); };
    // The lengths of the columns the typed texts are stored in.
    Text18->MaxLength = kLargoObs;
    Text18->FieldName = QStringLiteral("OBS");
    Text1->setMaxLength(60, QStringLiteral("FACTURA"));
    Text15->setMaxLength(30, QStringLiteral("KILOMETRAGE"));
    // The amount keeps the decimals of its currency (whole guaraníes, cents of a dollar), as
    // the save stores it; the kilometrage is whole.
    Text6->setQuantity([this] { return CurrencyDecimals(Combo2->Text()); });
    Text15->setQuantity(0);
    Text23->KeyPress = [this](int& k) { Text23_KeyPress(k); };
    Text25->KeyPress = [this](int& k) { Text25_KeyPress(k); };

    Command21->Click = [this] { Command21_Click(); };

    // Qt does not keep this pair exclusive, because build turned that off. Each handler therefore
    // unchecks the other option itself before it reacts; without that line both could stay
    // checked.
    Option9->Click = [this] {
        Option8->setChecked(false);
        Option9_Click();
    };
    Option8->Click = [this] {
        Option9->setChecked(false);
        Option8_Click();
    };
    for (OptionButton* o : {Option8, Option9})
        o->KeyPress = [this](int& k) {
            // Enter is consumed here and moves on to the observation, whichever of the two options
            // has the focus.
            if (k == vbKeyReturn) {
                k = 0;
                focusIfPossible(Text18);
            }
        };
    for (OptionButton* o : {Option10, Option11}) o->KeyPress = [this](int& k) { enterMovesOn(k, Command14); };
    Command14->Click = [this] { Command14_Click(); };
    MSHFlexGrid4->Click = [this] { MSHFlexGrid4_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command13->Click = [this] { Command13_Click(); };

    Command2->Click = [this] { Command2_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
    Combo100->Click = [this] { Combo100_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Combo1->KeyPress = [this](int& k) {
        // The cast gives both branches of the conditional a common pointer type, since a ComboBox
        // and a CommandButton have none that the compiler would pick by itself.
        if (k == vbKeyReturn) focusIfPossible(Frame100->Visible() ? static_cast<QWidget*>(Combo100) : Command6);
        k = NAO_DIJITAR(k);
    };
    Combo100->KeyPress = [this](int& k) {
        // The cheque date is a stop on the way only while its box is visible; otherwise Enter goes
        // from the chequebook straight to the cheque number.
        if (k == vbKeyReturn) focusIfPossible(MaskEdBox100->Visible() ? static_cast<QWidget*>(MaskEdBox100) : Combo101);
        k = NAO_DIJITAR(k);
    };
    MaskEdBox100->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) focusIfPossible(Combo101);
        k = SOLONUMERO(k);
    };
    Combo101->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) focusIfPossible(Command6);
        k = NAO_DIJITAR(k);
    };
}

// ---------------------------------------------------------------- loading

void GastoPanel::loadLists()
{
    // Nothing here empties the lists first, so this is meant to run once for each panel; a second
    // run would add the same entries again.
    const QSqlDatabase db = MYCONEX();
    // Cleared before the query, so that an earlier rate does not survive when the table is empty
    // or the newest rate is not positive.
    rate_.reset();
    // The newest rate is the row with the highest Cod_Cambio.
    QSqlQuery c = db::exec(db, QStringLiteral("SELECT USD_GS FROM Cambio ORDER BY Cod_Cambio DESC LIMIT 1"));
    if (c.next()) {
        // Rounded once, for both uses: a stored 7350.60 becomes 7351 in the label and in rate_. A
        // stored 0.4 becomes 0 and leaves rate_ empty.
        const Decimal r = Decimal::fromVariant(c.value(0)).round(0);
        Label19->setCaption(Format(r, QStringLiteral("#,##0")));
        // The conversions use the whole-number rate shown; none at all without a positive one.
        if (r > 0) rate_ = r;
    }
    QSqlQuery cc = db::exec(db, QStringLiteral("SELECT Descripcion FROM Central_Costo ORDER BY Descripcion"));
    while (cc.next()) Combo3->AddItem(cc.value(0).toString());
    for (const catalogs::Vehiculo& v : catalogs::vehiculosHabilitados(db)) Combo4->AddItem(v.descripcion);
    Combo2->AddItem(QStringLiteral("U$D"));
    Combo2->AddItem(QStringLiteral("G$"));
    Combo6->AddItem(QStringLiteral("SI"));
    Combo6->AddItem(QStringLiteral("NO"));
    QSqlQuery s = db::exec(db, QStringLiteral("SELECT Sucursal FROM Sucursal"));
    while (s.next()) Combo5->AddItem(s.value(0).toString());
    // The design texts show again after the lists were filled.
    Combo3->setText(QStringLiteral("Seleccionar Central de Costos"));
    Combo4->setText(QStringLiteral("Seleccionar Vehiculo"));
    Combo2->setText(kMoneda);
    // ELEGIR is neither of the two entries, so on a travel expense the text tells an open choice
    // from an answer; other expenses begin with NO.
    Combo6->setText(travel() ? QStringLiteral("ELEGIR") : QStringLiteral("NO"));
    Combo5->setText(QStringLiteral("QUELMA"));
    Combo5->setEnabled(Permisos::tiene(Permisos::Codigo::GASTO_ELEGIR_SUCURSAL));
}

// ---------------------------------------------------------------- views and buttons

void GastoPanel::mostrarVista(Vista v)
{
    // Each frame's visibility is worked out again from v, so a view does not depend on which one
    // came before it. Pago matches neither lista nor entrada, and so it hides the list, the entry
    // and the document's buttons and leaves Frame4.
    const bool lista = v == Vista::Lista;
    // These three views share the entry panel and its two buttons, and differ in the caption of
    // Command21.
    const bool entrada = v == Vista::Nuevo || v == Vista::Modificar || v == Vista::Confirmar;
    Frame2->setVisible(lista);
    Frame10->setVisible(lista);
    Command17->setVisible(lista);
    // There may be no list grid, so the pointer is tested before use.
    if (FlexGrid* g = listaGastos()) g->setVisible(lista);
    Frame3->setVisible(entrada || v == Vista::Documento);
    // The list hides the panel without changing whether it takes input.
    if (entrada || v == Vista::Documento) Frame3->setEnabled(entrada);
    Frame6->setVisible(entrada);
    if (v == Vista::Nuevo) Command21->setCaption(QStringLiteral("OK"));
    if (v == Vista::Modificar) Command21->setCaption(QStringLiteral("SALVAR"));
    if (v == Vista::Confirmar) Command21->setCaption(QStringLiteral("CONFIRMAR"));
    Frame8->setVisible(v == Vista::Documento);
    // The payment data belongs to a loaded document; the other views keep what it showed.
    if (lista || v == Vista::Nuevo) {
        Frame9->setVisible(false);
        Frame12->setVisible(false);
    }
    Frame4->setVisible(v == Vista::Pago);
    // The shared-expense frame closes on each change of view, including a change into an entry
    // view; it has to be opened again after this call.
    Frame15->setVisible(false);
}

// On refusal the user gets the message and the button is switched off, so the same attempt cannot
// be repeated at once. boton may be null when there is no button to switch off. Callers must
// return when this gives false.
bool GastoPanel::conPermiso(int codigo, CommandButton* boton)
{
    if (Permisos::tiene(codigo)) return true;
    MsgBox(QStringLiteral("NO TIENES PERMISO"));
    if (boton) boton->setEnabled(false);
    return false;
}

// The document's number is not used: going back to the list takes the place of reloading.
void GastoPanel::recargarDocumento(qint64)
{
    volverALista();
}

// False when no document was shown, since the empty optional is tested before it is read.
// Otherwise all the fields are compared, so a change in the observation alone is enough to make
// the two differ.
bool GastoPanel::comoSeMostro(const gasto::Documento& d) const
{
    return mostrado_ && d == *mostrado_;
}

void GastoPanel::Command1_Click()
{
    // Starts a fresh entry before the screen changes. The lines after it drop the loaded document:
    // mostrado_ is emptied, linea_ goes back to 0 and the fields are cleared.
    nuevo_.begin();
    mostrarVista(Vista::Nuevo);
    mostrado_.reset();
    linea_ = 0;
    Limpiar_Gasto();
    // Leaves both options unchecked, so a new expense starts as neither simple nor shared. Qt
    // would not allow that for a pair it keeps exclusive.
    Option8->setChecked(false);
    Option9->setChecked(false);
    Text12->setText(QStringLiteral("NUEVO"));
    // Command10_Click disables these three when a posted document is confirmed, so a new entry has
    // to open them again.
    for (QWidget* w : {static_cast<QWidget*>(Text6), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Text5)})
        w->setEnabled(true);
    tipoDePagoEditable(true);
    Combo5->setText(gasto::sucursal());
    Label31->setVisible(false);
    if (!travel()) {
        // The focus comes first and the check after it, only if the option is still unchecked;
        // Text11_KeyPress and Text18_KeyPress follow the same order for their options.
        Option2->SetFocus();
        if (!Option2->Value()) Option2->setChecked(true);
    }
}

// Brings the entry back to its blank state: optional rows hidden, texts empty, no invoice, and the
// layout of an expense without vehicle or project. It leaves the document's number, linea_ and
// mostrado_ alone; Command1_Click resets those.
void GastoPanel::Limpiar_Gasto()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, Frame14, Frame12, Frame9, Label25, Label26, Text23, Text22,
                                                      Text24, Text25})
        w->setVisible(false);
    Text1->setText(QString());
    Text3->Clear();
    Text4->Clear();
    if (!Option6->Value()) Option6->setChecked(true);
    Label30->setCaption(QString());
    Text6->setText(QString());
    Combo2->setText(kMoneda);
    for (TextBox* t : {Text5, Text2, Text19, Text11, Text7, Text10}) t->setText(QString());
    Text18->setText(QString());
    Combo3->setText(QString());
    Combo4->setText(QString());
    for (ComboBox* c : {Combo2, Combo3, Combo4}) c->forget();
    for (TextBox* t : {Text9, Text22, Text23, Text24, Text25, Text15, Text8}) t->setText(QString());
    Combo6->setText(travel() ? QStringLiteral("ELEGIR") : QStringLiteral("NO"));
    Combo4->setVisible(false);
    // The layout is set after the texts are emptied, so it ends in this state whatever the
    // handlers of those fields did meanwhile. 4635 and 4615 are the same tops that Text11_Change
    // uses without a vehicle; change them together.
    Text18->setTop(4635);
    Label7->setTop(4615);
    Label10->setVisible(false);
    Option8->setVisible(false);
    Option9->setVisible(false);
    // The place and full width that Combo3_Click also gives the description when the cost centre
    // is not "2".
    Text7->setTop(4245);
    Text7->setWidth(6495);
}

void GastoPanel::Command9_Click()
{
    mostrarVista(Vista::Modificar);
    // Opens the fields that a confirmation of a posted document may have left disabled.
    for (QWidget* w : {static_cast<QWidget*>(Text6), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Text5)})
        w->setEnabled(true);
    tipoDePagoEditable(true);
}

// Used by the three entry views, so that the rule for travel expenses stands in one place: even
// when editing is allowed, CREDITO stays closed for them.
void GastoPanel::tipoDePagoEditable(bool editable)
{
    Option2->setEnabled(editable);
    // A travel expense is always a cash expense.
    Option1->setEnabled(editable && !travel());
}

void GastoPanel::Command10_Click()
{
    // Tested before the view changes, so a refusal leaves the loaded document on the screen as it
    // was.
    if (!conPermiso(Permisos::Codigo::GASTO_CONFIRMAR, Command10)) return;
    mostrarVista(Vista::Confirmar);
    // A posted document may be paid already: its amount, currency, supplier and payment kind
    // (cash, or owed on credit) stay as they were paid.
    for (QWidget* w : {static_cast<QWidget*>(Text6), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Text5)})
        w->setEnabled(false);
    tipoDePagoEditable(false);
}

void GastoPanel::Command20_Click()
{
    volverALista();
}

void GastoPanel::Command3_Click()
{
    volverALista();
}

void GastoPanel::Command5_Click()
{
    form_->Unload();
}

void GastoPanel::Option1_Click()
{
    // Only a credit document has a due date of its own to type.
    Text4->setEnabled(true);
}

void GastoPanel::Option2_Click()
{
    // For a cash document the due date is not typed: Text3_KeyPress copies the document's date
    // into Text4.
    Text4->setEnabled(false);
}

// ---------------------------------------------------------------- field reactions

void GastoPanel::Combo2_Click()
{
    // Rewrites the amount in the format of the chosen currency. Text that does not parse as an
    // amount is left as typed. Guaraníes are shown without decimals; any other text in the list,
    // the prompt included, takes the format with decimals.
    const auto v = ParseAmount(Text6->Text());
    if (!v) return;
    Text6->setText(Format(*v, Combo2->Text() == ledger::kGs ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0")));
}

void GastoPanel::Combo2_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // Called here as well as on a click, so the amount is in its currency's format before the
        // focus leaves, even when the currency was not picked with the mouse.
        Combo2_Click();
        if (Combo2->Text() != kMoneda)
            focusIfPossible(Text5);
        else
            MsgBox(QStringLiteral("POR FAVOR SELECCIONAR MONEDA."));
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void GastoPanel::Combo3_Click()
{
    // A type belongs to one cost centre, so a type entered for the previous centre is dropped
    // together with its description.
    Text11->setText(QString());
    Text7->setText(QString());
    // The list holds descriptions only, so the code has to be looked up. When several centres
    // share a description, the lowest code is taken.
    const QVariant code = db::scalar(MYCONEX(),
                                     QStringLiteral("SELECT Cod_Central_Costos FROM Central_Costo WHERE Descripcion = ? "
                                                    "ORDER BY Cod_Central_Costos LIMIT 1"),
                                     {Combo3->Text()});
    if (code.isValid()) Text9->setText(code.toString());
    // The project fields are hidden first and shown again only for centre "2", so a change from
    // that centre to another also takes them away.
    for (QWidget* w : std::initializer_list<QWidget*>{Label26, Text24, Text25, Label25, Text23, Text22, Option8, Option9})
        w->setVisible(false);
    Text7->setTop(4245);
    Text7->setWidth(6495);
    if (Text9->Text() == QLatin1String("2")) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{Label26, Text24, Text25, Label25, Text23, Text22, Option8, Option9})
            w->setVisible(true);
        // Narrowed to make room for SIMPLES and COMPARTIDO: from 2400 the box now ends at 6375,
        // left of Option8 at 6480. At its full width of 6495 it would reach 8895 and run under
        // them.
        Text7->setWidth(3975);
    }
}

void GastoPanel::Combo3_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Cod_Central_Costos FROM Central_Costo WHERE Descripcion = ?"),
                               {Combo3->Text()});
        bool found = false;
        while (q.next()) {
            Text9->setText(q.value(0).toString());
            found = true;
        }
        // The focus moves on only when the text names a cost centre; with the prompt still
        // showing, Enter stays in the list.
        if (found) focusIfPossible(Text11);
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void GastoPanel::Combo4_Click()
{
    // The lookup gives nothing for a text that is not a vehicle's description, and Text10 is then
    // not written.
    if (const auto v = catalogs::vehiculoPorDescripcion(MYCONEX(), Combo4->Text())) Text10->setText(v->codigo);
}

void GastoPanel::Combo4_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        if (const auto v = catalogs::vehiculoPorDescripcion(MYCONEX(), Combo4->Text())) {
            Text10->setText(v->codigo);
            // The kilometrage comes next when its frame is shown, which Text11_Change decides from
            // the type; otherwise Enter goes to the observation.
            focusIfPossible(Frame14->Visible() ? static_cast<QWidget*>(Text15) : Text18);
        }
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void GastoPanel::TaxOption_Click()
{
    Label1->setCaption(Option6->Value() ? QStringLiteral("RECIBO") : QStringLiteral("FACTURA"));
    // The field's name follows the label, so both call the number RECIBO without an invoice and
    // FACTURA with one.
    Text1->FieldName = Label1->Caption();
}

void GastoPanel::TaxOption_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // A disabled control cannot take the focus, so the number field is enabled before the
        // move.
        Text1->setEnabled(true);
        focusIfPossible(Text1);
    }
}

void GastoPanel::Text3_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // Enter is taken out here and the method returns, so the digit filter below sees only the
        // other keys.
        KeyAscii = 0;
        const auto d = ParseDate(Text3->Text());
        if (!d) {
            MsgBox(QStringLiteral("FECHA INCORRETA"));
            return;
        }
        // A cash document falls due on its own date, a credit one 30 days later: 15 January gives
        // 14 February. The user can still change the credit date, since Option1_Click leaves Text4
        // enabled.
        Text4->setText(Option2->Value() ? Text3->Text() : FormatDate(d->addDays(30)));
        focusIfPossible(Option6);
        return;
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

void GastoPanel::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        focusIfPossible(Text6);
        return;
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

void GastoPanel::Text6_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        // Only an empty field is stopped here; the text itself is parsed later, in Combo2_Click,
        // once the currency is known.
        if (!Text6->Text().isEmpty())
            focusIfPossible(Combo2);
        else
            MsgBox(QStringLiteral("POR FAVOR SELECCIONAR VALOR."));
        return;
    }
    KeyAscii = SOLONUMERO2(KeyAscii);
}

void GastoPanel::Text5_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        lookup::open(&Buscar_Proveedores::Label2, tag_);
        return;
    }
    // Keys other than Esc and Enter pass unchanged. What was typed is judged on Enter, when
    // refrescarProveedor looks the supplier up.
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    // A code that names no supplier leaves no other supplier's data beside it.
    if (refrescarProveedor())
        focusIfPossible(Combo3);
    else
        for (TextBox* t : {Text2, Text19, Text8}) t->setText(QString());
}

bool GastoPanel::refrescarProveedor()
{
    // Found by number ("007" is supplier 7); the field then holds the supplier's own code,
    // the one the expense stores and the payments screen finds.
    const auto number = lookup::codeOf(Text5->Text());
    // On both failures, a text that is no code and a code without a supplier, the method returns
    // before it writes any field. Clearing the old supplier's data is left to Text5_KeyPress.
    if (!number) return false;
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Ci, Ruc, Ruc_Id, Proveedor, Ciudad, Cod_Proveedores FROM Proveedores "
                                          "WHERE Cod_Proveedores = ? ORDER BY Proveedor"),
                           {*number});
    if (!q.next()) return false;
    const QString code = q.value(5).toString();
    // Written only when it differs, so a code that is already right is not set again.
    if (Text5->Text() != code) Text5->setText(code);
    const QString ruc = q.value(1).toString();
    // The number and its check digit are joined: a Ruc of 1234567 and a Ruc_Id of 8 show as
    // 1234567-8. A supplier without a Ruc shows the Ci instead. The positions follow the select
    // list above, so a column added there in the middle shifts them.
    Text19->setText(!ruc.isEmpty() ? ruc + QLatin1Char('-') + q.value(2).toString() : q.value(0).toString());
    Text8->setText(q.value(4).toString());
    Text2->setText(q.value(3).toString());
    return true;
}

// The code field lies hidden under the cost-centre list and never takes the focus; Esc
// there would open the cost-centre dialog.
void GastoPanel::Text9_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) Buscar_Central_Costo::get()->ShowModalFor(form_);
}

void GastoPanel::Text11_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        // The dialog lists the expense types of the cost centre in Text9.
        lookup::open(&Buscar_Tipo_Gasto::Label2, tag_, &Buscar_Tipo_Gasto::Label100, Text9->Text());
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        // Emptied before the check, so a refused code does not stand beside the description of the
        // type before it.
        Text7->setText(QString());
        // Only a type of the chosen cost centre is taken.
        const auto tipo = tipoDelCentro();
        if (!tipo) return;
        Text7->setText(*tipo);
        // The later test wins: the observation is the default, SIMPLES comes next for centre "2",
        // and the vehicle list takes precedence over both when the expense asks for a vehicle.
        QWidget* next = Text18;
        if (Text9->Text() == QLatin1String("2") && Option8->Visible()) next = Option8;
        if (isVehicleRow(Text9->Text(), Text11->Text())) next = Combo4;
        if (next == Option8) {
            Option8->SetFocus();
            if (!Option8->Value()) Option8->setChecked(true);
        } else {
            focusIfPossible(next);
        }
        return;
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

std::optional<QString> GastoPanel::tipoDelCentro() const
{
    if (Text11->Text().isEmpty()) return std::nullopt;
    // The cast makes the comparison one of texts; a comparison of numbers would let "046" find
    // type 46, which the vehicle rules do not recognise as the same code. The cost centre is part
    // of the condition, so a type of another centre finds nothing.
    const QVariant d = db::scalar(MYCONEX(),
                                  QStringLiteral("SELECT Descripcion FROM Tipo_Gasto WHERE CAST(Cod_Tipo_Gasto AS CHAR) = ? "
                                                 "AND Cod_Central_Costo = ? ORDER BY Descripcion LIMIT 1"),
                                  {Text11->Text(), Text9->Text()});
    // A type whose description is NULL is treated like one that does not exist.
    if (!d.isValid() || d.isNull()) return std::nullopt;
    return d.toString();
}

void GastoPanel::Text11_Change()
{
    // Starts from the layout without a vehicle and then adds the vehicle row if the codes ask for
    // it. This runs while the code is being typed, so the row can come and go from one digit to
    // the next.
    Combo4->setVisible(false);
    Label10->setVisible(false);
    Text18->setTop(4635);
    Label7->setTop(4615);
    if (isVehicleRow(Text9->Text(), Text11->Text())) {
        Combo4->setVisible(true);
        Label10->setVisible(true);
        // The vehicle row starts at 4680 and is 315 high, so it ends at 4995; the observation at
        // 5115 lies clear below it.
        Text18->setTop(5115);
        Label7->setTop(5100);
        if (needsKilometrage(Text11->Text())) {
            // Shortened to leave the right end of the row to the kilometrage frame, which starts
            // at 6480; types without kilometrage get the wide list back.
            Combo4->setWidth(4815);
            Frame14->setVisible(true);
        } else {
            Frame14->setVisible(false);
            Combo4->setWidth(7335);
        }
    }
}

void GastoPanel::Text15_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // An empty kilometrage holds Enter here. The field is reached by keyboard only when the
        // type asks for it, so there is no case for skipping it.
        if (!Text15->Text().isEmpty())
            focusIfPossible(Text18);
        else
            MsgBox(QStringLiteral("POR FAVOR INFORME KILOMETRAGE"));
    }
    KeyAscii = SOLONUMERO(KeyAscii);
}

void GastoPanel::Text18_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    // OK is the next stop for most cost centres, so the focus goes there first. Centre "2" then
    // moves it on: to the kind of split when the expense is shared, or to the project when it is
    // not.
    focusIfPossible(Command21);
    if (Text9->Text() == QLatin1String("2")) {
        if (Option9->Value()) {
            Option11->SetFocus();
            if (!Option11->Value()) Option11->setChecked(true);
        } else {
            focusIfPossible(Text23);
        }
    }
}

void GastoPanel::Text23_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        lookup::open(&Buscar_Proyectos::Label2, tag_);
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        // Enter does not look the project up; it only goes on to OK. Esc is the key that opens the
        // search for projects.
        KeyAscii = 0;
        focusIfPossible(Command21);
        return;
    }
    KeyAscii = NAO_DIJITAR(KeyAscii);
}

void GastoPanel::Text25_KeyPress(int& KeyAscii)
{
    // The customer's name is only read here, so Enter is the one key that needs an answer.
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        focusIfPossible(Command21);
    }
}

QDate GastoPanel::fecha() const
{
    // A text that is not a date gives a null QDate, so callers have to test isValid before they
    // use the result.
    return ParseDate(Text3->Text()).value_or(QDate());
}

QDate GastoPanel::venc() const
{
    // Follows the same rule as fecha. For a cash document the text is the copy that Text3_KeyPress
    // made when Enter was pressed in the date.
    return ParseDate(Text4->Text()).value_or(QDate());
}
