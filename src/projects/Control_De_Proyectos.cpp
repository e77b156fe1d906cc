// The project screen's controls, its opening, and the commands of the panel.
#include "projects/Control_De_Proyectos.h"

#include "lookup/Lookup.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/Look.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// The three bytes are equal, so the grey is the same whether the colour is read as red-green-blue
// or in the reverse order.
constexpr quint32 kGris = 0xE0E0E0;

// Takes the picture from the application's current style, so the QApplication must exist before
// the form is built.
QIcon icono(QStyle::StandardPixmap p)
{
    return QApplication::style()->standardIcon(p);
}

// The icon is a standard one from the style. Command30 and Command31 are given another picture
// right after this call.
CommandButton* botonImagen(QWidget* parent, const char* name, int left, int top, int w, int h, QStyle::StandardPixmap p)
{
    auto* b = new CommandButton(parent, name, left, top, w, h);
    b->setIcon(icono(p));
    return b;
}

}  // namespace

// Builds the whole screen before anything is loaded. The order matters: Frame5 is the parent of
// what the later build methods create, and the handlers are attached once the controls they refer
// to exist.
Control_De_Proyectos::Control_De_Proyectos()
    : FormOf("Control_De_Proyectos", QStringLiteral("MARVO - CONTROL DE  PROYECTOS"), 20160, 10950)
{
    construirLista();
    // Holds the project view and starts hidden, leaving the list on screen. It has the same left
    // edge and width as the list, so the two take turns in the same area.
    Frame5 = new Frame(this, "Frame5", 120, -2040, 18015, 10455);
    Frame5->setVisible(false);
    construirCabecera();
    construirAmbientes();
    construirDetalle();
    construirVentanas();

    Timer1 = new Timer(this, "Timer1", 1);
    Timer10 = new Timer(this, "Timer10");
    Timer2 = new Timer(this, "Timer2");
    Timer3 = new Timer(this, "Timer3");

    // Handlers come before the loop that ends this constructor, because habilitar looks at whether
    // a button has one. A button given its handler later stays off until habilitar is called for
    // it again.
    conectar();
    conectarCampos();
    conectarXmlYContrato();
    conectarFlujo();

    // The panel and the frames that open over it hide what lies under them.
    for (Frame* fr : findChildren<Frame*>()) fr->setAutoFillBackground(true);

    // The workflow buttons built elsewhere stay off until their handlers are assigned.
    for (CommandButton* b : {Command32, Command2, Command11, Command20, Command38, Command33, Command25, Command15,
                             Command24, Command26, Command27, Command29, Command30, Command31})
        habilitar(b, b->Enabled());
}

// These controls belong to the form itself, not to Frame5, so hiding the project view is enough to
// uncover the list.
void Control_De_Proyectos::construirLista()
{
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 120, 18015, 9015);
    // Row 0 is a fixed heading row and no column is fixed.
    MSHFlexGrid1->setCols(7);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);

    Frame10 = new Frame(this, "Frame10", 120, 9240, 18015, 1095, QStringLiteral("   FILTRO   "));
    Label19 = new Label(Frame10, "Label19", 240, 450, 1095, 255, QStringLiteral("BUSCAR"));
    Maskedbox1 = new TextBox(Frame10, "Maskedbox1", 1440, 360, 9000, 405);
    Maskedbox1->setFont(QStringLiteral("Arial"), 10, true);

    // Stands to the right of the list, which ends at 120 + 18015 = 18135, so the project view does
    // not cover it. Its visibility is therefore switched separately.
    Frame2 = new Frame(this, "Frame2", 18240, 120, 1815, 1695);
    Command1 = new CommandButton(Frame2, "Command1", 120, 240, 1575, 615, QStringLiteral("&NUEVO"));
    Command13 = new CommandButton(Frame2, "Command13", 120, 960, 1575, 615, QStringLiteral("&SALIR"));

    Frame25 = new Frame(this, "Frame25", 18240, 4200, 1815, 855, QStringLiteral("SUCURSAL"));
    Combo4 = new ComboBox(Frame25, "Combo4", 120, 360, 1575, 315);
}

// Fills the upper block of the project view: identity, customer and people on the left, contact
// and delivery on the right.
void Control_De_Proyectos::construirCabecera()
{
    Frame3 = new Frame(Frame5, "Frame3", 2400, 120, 12015, 3015, QStringLiteral(" DATOS DEL CLIENTE "));
    Label_NroProyecto = new Label(Frame3, "Label_NroProyecto", 120, 360, 1335, 255, QStringLiteral("Nº PROYECTO"));
    // More than a display: Command8_Click reads the project to delete from this caption, and
    // Command9_Click recognises a new project by the word NUEVO in it.
    Label4 = new Label(Frame3, "Label4", 1440, 330, 1095, 285, QStringLiteral("00000"));
    Label4->setForeColor(vbRed);
    Label4->setAlignmentVb(2);
    Label4->setFontBold(true);
    Label29 = new Label(Frame3, "Label29", 2640, 360, 735, 255, QStringLiteral("ESTADO"));
    Label30 = new Label(Frame3, "Label30", 3360, 330, 2055, 285);
    Label30->setAlignmentVb(2);
    Label30->setFontBold(true);

    Label_Cliente = new Label(Frame3, "Label_Cliente", 120, 750, 855, 255, QStringLiteral("CLIENTE"));
    // Holds the customer's code. Command9_Click takes an empty box as no customer chosen.
    Text27 = readOnly(new TextBox(Frame3, "Text27", 1080, 720, 855, 285));
    Text5 = readOnly(new TextBox(Frame3, "Text5", 2040, 720, 3735, 285));
    // Click focus takes the box out of the Tab order, while a mouse click can still enter it, for
    // instance to select its text.
    Text5->setFocusPolicy(Qt::ClickFocus);
    Label_Ruc = new Label(Frame3, "Label_Ruc", 120, 1110, 855, 255, QStringLiteral("RUC"));
    Text13 = readOnly(new TextBox(Frame3, "Text13", 1080, 1080, 1695, 285));
    Text13->setFocusPolicy(Qt::ClickFocus);
    Label_Ciud = new Label(Frame3, "Label_Ciud", 2880, 1110, 615, 255, QStringLiteral("CIUD."));
    Text4 = readOnly(new TextBox(Frame3, "Text4", 3480, 1080, 2295, 285));
    Text4->setFocusPolicy(Qt::ClickFocus);

    Label_RT = new Label(Frame3, "Label_RT", 120, 1500, 855, 255, QStringLiteral("RT"));
    Text45 = readOnly(new TextBox(Frame3, "Text45", 1080, 1470, 855, 285));
    Text43 = readOnly(new TextBox(Frame3, "Text43", 2040, 1470, 2415, 285));
    Text43->setFocusPolicy(Qt::ClickFocus);
    Label_ComRT = new Label(Frame3, "Label_ComRT", 4500, 1500, 735, 255, QStringLiteral("COM %"));
    Text50 = new TextBox(Frame3, "Text50", 5220, 1470, 555, 285);
    Command39 = botonImagen(Frame3, "Command39", 5880, 1440, 375, 345, QStyle::SP_TitleBarShadeButton);
    Label_Proyec = new Label(Frame3, "Label_Proyec", 120, 1890, 855, 255, QStringLiteral("PROYEC."));
    // Command9_Click refuses to add an ambiente while this box is empty.
    Text11 = readOnly(new TextBox(Frame3, "Text11", 1080, 1860, 855, 285));
    Text14 = readOnly(new TextBox(Frame3, "Text14", 2040, 1860, 2415, 285));
    Text14->setFocusPolicy(Qt::ClickFocus);
    Label_ComProyec = new Label(Frame3, "Label_ComProyec", 4500, 1890, 735, 255, QStringLiteral("COM %"));
    Text37 = new TextBox(Frame3, "Text37", 5220, 1860, 555, 285);

    // A cover over the two rows above it. It spans 120 to 5775 across and 1440 to 2295 down, which
    // takes in the RT and PROYEC boxes with their percentages. Being created after them, it lies
    // on top. Command39 stands at 5880, outside the cover, and so stays reachable to toggle it.
    Frame29 = new Frame(Frame3, "Frame29", 120, 1440, 5655, 855);
    Frame29->setBackColor(kGris);
    Label69 = new Label(Frame29, "Label69", 0, 120, 5655, 615, QStringLiteral("MARVO S.A."));
    Label69->setFont(QStringLiteral("Gadugi"), 18, true);
    Label69->setAlignmentVb(2);

    Label_Moneda = new Label(Frame3, "Label_Moneda", 120, 2430, 855, 255, QStringLiteral("MONEDA"));
    // The currency chosen here selects the number pattern in formatoMoneda and formatoPlan.
    Combo1 = new ComboBox(Frame3, "Combo1", 1080, 2400, 1215, 315);
    Label_Contrato = new Label(Frame3, "Label_Contrato", 2520, 2430, 975, 255, QStringLiteral("CONTRATO"));
    Combo7 = new ComboBox(Frame3, "Combo7", 3600, 2400, 1575, 315);

    Label_Fecha = new Label(Frame3, "Label_Fecha", 6480, 360, 1575, 255, QStringLiteral("FECHA"));
    // The 20 of the year is part of the mask, which leaves only the last two digits open.
    MaskEdBox2 = new MaskEdBox(Frame3, "MaskEdBox2", 8160, 330, 1335, 285, QStringLiteral("##/##/20##"));
    Label_AC = new Label(Frame3, "Label_AC", 6480, 750, 1575, 255, QStringLiteral("A/C."));
    Text2 = new TextBox(Frame3, "Text2", 8160, 720, 3735, 285);
    Label_Tel = new Label(Frame3, "Label_Tel", 6480, 1110, 1575, 255, QStringLiteral("TEL"));
    Text1 = new TextBox(Frame3, "Text1", 8160, 1080, 3735, 285);
    Label_Mail = new Label(Frame3, "Label_Mail", 6480, 1500, 1575, 255, QStringLiteral("MAIL"));
    Text3 = new TextBox(Frame3, "Text3", 8160, 1470, 3735, 285);
    Label_Alias = new Label(Frame3, "Label_Alias", 6480, 1890, 1575, 255, QStringLiteral("ALIAS"));
    Text21 = new TextBox(Frame3, "Text21", 8160, 1860, 3735, 285);
    Label_Direccion = new Label(Frame3, "Label_Direccion", 5400, 2250, 2655, 255, QStringLiteral("DIRECCION ENTREGA"));
    Label_Direccion->setAlignmentVb(1);
    Text31 = new TextBox(Frame3, "Text31", 8160, 2220, 3735, 285);
    Label_Barrio = new Label(Frame3, "Label_Barrio", 5280, 2640, 855, 255, QStringLiteral("BARRIO"));
    Text29 = new TextBox(Frame3, "Text29", 6120, 2610, 1335, 285);
    Label_Ciudad = new Label(Frame3, "Label_Ciudad", 7560, 2640, 855, 255, QStringLiteral("CIUDAD"));
    Text34 = new TextBox(Frame3, "Text34", 8400, 2610, 1215, 285);
    Label_Depto = new Label(Frame3, "Label_Depto", 9720, 2640, 1455, 255, QStringLiteral("DEPARTAMENTO"));
    Text51 = new TextBox(Frame3, "Text51", 11160, 2610, 735, 285);

    // Column widths of the stored texts: a longer text is refused by typing, not by the server.
    for (auto [t, n, nombre] : {std::tuple{Text2, 255, "A/C."}, {Text1, 60, "TEL"}, {Text3, 255, "MAIL"},
                                {Text21, 255, "ALIAS"}, {Text31, 255, "DIRECCION ENTREGA"}, {Text29, 100, "BARRIO"},
                                {Text34, 100, "CIUDAD"}, {Text51, 100, "DEPARTAMENTO"}})
        t->setMaxLength(n, QString::fromLatin1(nombre));
}

// Fills the middle and lower parts of the project view: the ambientes grid, the observation, the
// total, the payment plan and the command panel at the right.
void Control_De_Proyectos::construirAmbientes()
{
    Frame14 = new Frame(Frame5, "Frame14", 2280, 3240, 12135, 2415);
    MSHFlexGrid2 = new FlexGrid(Frame14, "MSHFlexGrid2", 120, 120, 11295, 2175);
    MSHFlexGrid2->setCols(11);
    MSHFlexGrid2->setFixedRows(1);
    MSHFlexGrid2->setFixedCols(0);
    Command9 = botonImagen(Frame14, "Command9", 11520, 120, 495, 495, QStyle::SP_FileDialogNewFolder);

    Frame18 = new Frame(Frame5, "Frame18", 2400, 5760, 8535, 975, QStringLiteral(" OBSERVACION "));
    Text16 = new TextArea(Frame18, "Text16", 120, 240, 8295, 615);
    Frame20 = new Frame(Frame5, "Frame20", 11040, 5760, 3375, 975, QStringLiteral(" TOTAL "));
    // The total is kept as formatted text in a caption, and the contract prints it from there as
    // shown.
    Label49 = new Label(Frame20, "Label49", 120, 300, 3135, 495, QStringLiteral("00000"));
    Label49->setFont(QString(), 14, true);
    Label49->setAlignmentVb(1);

    Frame17 = new Frame(Frame5, "Frame17", 2400, 6840, 12015, 1575, QStringLiteral(" FORMA DE PAGO "));
    Label_Entrada = new Label(Frame17, "Label_Entrada", 120, 270, 855, 255, QStringLiteral("ENTRADA"));
    // Together with the two signs and Combo3 this reads as one line: an entry percentage plus a
    // number of instalments.
    Text36 = new TextBox(Frame17, "Text36", 960, 240, 615, 285);
    Label_Pct = new Label(Frame17, "Label_Pct", 1600, 270, 195, 255, QStringLiteral("%"));
    Label_Mas = new Label(Frame17, "Label_Mas", 1830, 270, 195, 255, QStringLiteral("+"));
    Combo3 = new ComboBox(Frame17, "Combo3", 2040, 240, 855, 315);
    Label_FechaPlan = new Label(Frame17, "Label_FechaPlan", 120, 660, 855, 255, QStringLiteral("FECHA"));
    MaskEdBox3 = new MaskEdBox(Frame17, "MaskEdBox3", 960, 630, 1335, 285, QStringLiteral("##/##/20##"));
    Command29 = new CommandButton(Frame17, "Command29", 120, 1020, 1335, 405, QStringLiteral("DISEÑAR"));
    Command30 = botonImagen(Frame17, "Command30", 1560, 1020, 615, 405, QStyle::SP_DialogSaveButton);
    Command31 = botonImagen(Frame17, "Command31", 2280, 1020, 615, 405, QStyle::SP_BrowserReload);
    setPicture(Command30, QStringLiteral("document-save"), QStringLiteral("GUARDAR FORMA DE PAGO"));
    setPicture(Command31, QStringLiteral("view-refresh"), QStringLiteral("RECARGAR FORMA DE PAGO"));
    // The plan lies on its side: payments are columns, and the rows hold their parts, with the
    // amount in row 2 and the due date in row 3. It starts with one column.
    MSHFlexGrid4 = new FlexGrid(Frame17, "MSHFlexGrid4", 3120, 120, 7335, 1335);
    MSHFlexGrid4->setRows(4);
    MSHFlexGrid4->setCols(1);
    MSHFlexGrid4->setFixedRows(1);
    MSHFlexGrid4->setFixedCols(0);
    // Here a single cell has to be selectable, since a whole row would run across different
    // payments.
    MSHFlexGrid4->setSelectionByRow(false);
    Text30 = new TextBox(Frame17, "Text30", 3300, 420, 1215, 285);
    Text33 = new TextBox(Frame17, "Text33", 3300, 720, 1215, 285);
    Text32 = new TextBox(Frame17, "Text32", 3300, 1020, 1215, 285);
    // These boxes lie over the left part of the plan grid, 300 twips apart, and have to start
    // hidden or they would cover its cells.
    for (TextBox* t : {Text30, Text33, Text32}) {
        t->setBackColor(0x80FF80);
        t->setVisible(false);
    }
    Label28 = new Label(Frame17, "Label28", 10560, 240, 615, 255, QStringLiteral("col"));
    Label28->setVisible(false);

    // The command panel, just right of the blocks that end at 2400 + 12015 = 14415. Command4_Click
    // hides it while the project is being edited.
    Frame12 = new Frame(Frame5, "Frame12", 14520, 120, 3375, 4935);
    Frame12->setBackColor(kGris);
    Command32 = new CommandButton(Frame12, "Command32", 120, 120, 3135, 675, QStringLiteral("FACTURAR"));
    Command2 = new CommandButton(Frame12, "Command2", 120, 900, 3135, 675, QStringLiteral("APRESENTAR"));
    Command4 = new CommandButton(Frame12, "Command4", 120, 1680, 3135, 675, QStringLiteral("MODIFICAR"));
    Command14 = new CommandButton(Frame12, "Command14", 120, 2460, 3135, 675, QStringLiteral("IMPRIMIR"));
    Command8 = new CommandButton(Frame12, "Command8", 120, 3240, 3135, 675, QStringLiteral("ELIMINAR"));
    Command5 = new CommandButton(Frame12, "Command5", 120, 4020, 3135, 675, QStringLiteral("VOLVER"));

    // Takes the panel's place during editing: Command4_Click shows it when the panel goes away,
    // and modoLista puts both back.
    Frame21 = new Frame(Frame5, "Frame21", 2400, 8520, 12015, 855);
    Frame21->setVisible(false);
    Command10 = new CommandButton(Frame21, "Command10", 120, 120, 2175, 615, QStringLiteral("SALVAR"));
    Command28 = new CommandButton(Frame21, "Command28", 2400, 120, 2175, 615, QStringLiteral("VOLVER"));
}

// Builds the detail view of one ambiente: its data, its invoicing figures and its reservations.
void Control_De_Proyectos::construirDetalle()
{
    // Lies over the grid, the observation and the payment plan, from 2400 down to 9495, and also
    // over Frame21 at 8520. That is why Command4_Click hides it before showing Frame21.
    Frame1 = new Frame(Frame5, "Frame1", 2280, 2400, 12255, 7095, QStringLiteral("  DATOS DEL PROYECTO "));
    Frame1->setVisible(false);

    // Groups the data fields and the invoicing block so that they can be enabled together:
    // disabling a Qt parent disables its children, and Command18_Click opens them with one call.
    Frame19 = new Frame(Frame1, "Frame19", 120, 240, 12015, 3855);
    Frame7 = new Frame(Frame19, "Frame7", 120, 0, 3975, 615, QStringLiteral("TIPO"));
    Option1 = new OptionButton(Frame7, "Option1", 120, 240, 1215, 255, QStringLiteral("DORVEL"));
    Option2 = new OptionButton(Frame7, "Option2", 1320, 240, 1095, 255, QStringLiteral("MARVO"));
    Option7 = new OptionButton(Frame7, "Option7", 2400, 240, 1455, 255, QStringLiteral("KORVENSTAL"));
    Label_Habilitado = new Label(Frame19, "Label_Habilitado", 4200, 270, 1095, 255, QStringLiteral("HABILITADO "));
    Combo5 = new ComboBox(Frame19, "Combo5", 5280, 240, 735, 315);
    Label_Ambiente = new Label(Frame19, "Label_Ambiente", 120, 750, 1095, 255, QStringLiteral("AMBIENTE"));
    Text7 = new TextBox(Frame19, "Text7", 1320, 720, 735, 285);
    Text18 = new TextBox(Frame19, "Text18", 2160, 720, 3855, 285);
    Label_Plazo = new Label(Frame19, "Label_Plazo", 120, 1110, 1095, 255, QStringLiteral("PLAZO"));
    // A combo box in spite of its name. Form_Load gives it the terms 45 and 60 and selects 60.
    Text20 = new ComboBox(Frame19, "Text20", 1320, 1080, 735, 315);
    Label_Linea = new Label(Frame19, "Label_Linea", 2160, 1110, 615, 255, QStringLiteral("LINEA"));
    Combo2 = new ComboBox(Frame19, "Combo2", 2760, 1080, 3255, 315);
    Label_Cuerpo = new Label(Frame19, "Label_Cuerpo", 60, 1470, 1375, 255, QStringLiteral("CUERPO"));
    Text8 = new TextBox(Frame19, "Text8", 1440, 1440, 4575, 285);
    Label_Puerta = new Label(Frame19, "Label_Puerta", 60, 1830, 1375, 255, QStringLiteral("PUERTA"));
    Text10 = new TextBox(Frame19, "Text10", 1440, 1800, 4575, 285);
    Label_Complemento = new Label(Frame19, "Label_Complemento", 60, 2190, 1375, 255, QStringLiteral("COMPLEMENTO"));
    Text9 = new TextBox(Frame19, "Text9", 1440, 2160, 4575, 285);
    Label_Tirador = new Label(Frame19, "Label_Tirador", 60, 2550, 1375, 255, QStringLiteral("TIRADOR"));
    Text12 = new TextBox(Frame19, "Text12", 1440, 2520, 4575, 285);
    Label_Accesorios = new Label(Frame19, "Label_Accesorios", 60, 2910, 1375, 255, QStringLiteral("ACCESORIOS"));
    Text6 = new TextArea(Frame19, "Text6", 1440, 2880, 2175, 855);
    Label_Obs = new Label(Frame19, "Label_Obs", 3720, 2910, 495, 255, QStringLiteral("OBS"));
    Text23 = new TextArea(Frame19, "Text23", 4200, 2880, 1815, 855);
    // This label and the next share one place and are both hidden, so they do not disturb the
    // fields around them.
    Label38 = new Label(Frame19, "Label38", 5280, 600, 735, 255);
    Label38->setVisible(false);
    Label60 = new Label(Frame19, "Label60", 5280, 600, 735, 255);
    Label60->setVisible(false);

    Frame8 = new Frame(Frame19, "Frame8", 6240, 0, 5655, 3735, QStringLiteral(" DETALLES DE FACTURACION "));
    // Hidden until F1 is held down; the key handlers at the end switch it on and off.
    Label31 = new Label(Frame8, "Label31", 120, 390, 1335, 255, QStringLiteral("CANT. "));
    Label31->setVisible(false);
    Text19 = new TextBox(Frame8, "Text19", 1440, 360, 1335, 285);
    Label_PrecioUnit = new Label(Frame8, "Label_PrecioUnit", 120, 750, 1335, 255, QStringLiteral("PRECIO UNIT. "));
    // Form_Load locks this price and the total below it for users without the permission for
    // invoicing values.
    Text22 = new TextBox(Frame8, "Text22", 1440, 720, 1935, 285);
    Label_Total = new Label(Frame8, "Label_Total", 120, 1110, 1335, 255, QStringLiteral("TOTAL "));
    Text28 = new TextBox(Frame8, "Text28", 1440, 1080, 1935, 285);
    Label_Descuento = new Label(Frame8, "Label_Descuento", 120, 1590, 1335, 255, QStringLiteral("DESCUENTO"));
    // The discount runs from 0 to 20 in whole steps.
    Slider1 = new Slider(Frame8, "Slider1", 1440, 1500, 2895, 435);
    Slider1->setMin(0);
    Slider1->setMax(20);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(1);
    // A click beside the handle moves the slider by its page step. Qt's default is 10, half of
    // this range, so it is reduced to 1.
    Slider1->setPageStep(1);
    // Starts at 0 to agree with the slider's lowest position.
    Label39 = new Label(Frame8, "Label39", 4440, 1590, 735, 255, QStringLiteral("0"));
    Label41 = new Label(Frame8, "Label41", 3480, 360, 2055, 285, QStringLiteral(" ESTADO XML"));
    Label41->setBackColor(vbRed);
    Label41->setAlignmentVb(2);
    Label100 = new Label(Frame8, "Label100", 3480, 720, 2055, 285);
    Label100->setVisible(false);
    Command33 = new CommandButton(Frame8, "Command33", 120, 2160, 1695, 495, QStringLiteral("SUBIR"));
    Command34 = botonImagen(Frame8, "Command34", 1920, 2160, 615, 495, QStyle::SP_FileDialogDetailedView);
    Command25 = new CommandButton(Frame8, "Command25", 2640, 2160, 1695, 495, QStringLiteral("CALCULAR"));

    // The reservations occupy the left part, up to 9615, leaving the space from 9720 for the two
    // button pairs built last.
    Frame22 = new Frame(Frame1, "Frame22", 120, 4200, 9495, 2775, QStringLiteral(" RESERVAS "));
    MSHFlexGrid3 = new FlexGrid(Frame22, "MSHFlexGrid3", 120, 240, 9255, 1935);
    MSHFlexGrid3->setCols(7);
    MSHFlexGrid3->setFixedRows(1);
    MSHFlexGrid3->setFixedCols(0);
    Label_TotalReserva = new Label(Frame22, "Label_TotalReserva", 5280, 2310, 1815, 255, QStringLiteral("TOTAL RESERVA"));
    Label59 = new Label(Frame22, "Label59", 7200, 2280, 2175, 285, QStringLiteral("0"));
    Label59->setAlignmentVb(1);
    Command27 = botonImagen(Frame22, "Command27", 120, 2250, 495, 405, QStyle::SP_FileIcon);

    // A child of the reservations frame with its exact size, so showing it covers the list and
    // hiding it brings the list back. Nothing else has to be switched.
    Frame27 = new Frame(Frame22, "Frame27", 0, 0, 9495, 2775, QStringLiteral(" DATOS DE RESERVA "));
    Frame27->setVisible(false);
    Label_Proveedor = new Label(Frame27, "Label_Proveedor", 120, 390, 1095, 255, QStringLiteral("PROVEEDOR"));
    Text46 = readOnly(new TextBox(Frame27, "Text46", 1320, 360, 855, 285));
    Text44 = readOnly(new TextBox(Frame27, "Text44", 2280, 360, 4935, 285));
    Text44->setFocusPolicy(Qt::ClickFocus);
    Label_DescReserva = new Label(Frame27, "Label_DescReserva", 120, 750, 1095, 255, QStringLiteral("DESCRIPCION"));
    Text35 = new TextBox(Frame27, "Text35", 1320, 720, 5895, 285);
    Text35->setMaxLength(255, QStringLiteral("DESCRIPCION"));
    Label_CantReserva = new Label(Frame27, "Label_CantReserva", 120, 1110, 1095, 255, QStringLiteral("CANT."));
    Text47 = new TextBox(Frame27, "Text47", 1320, 1080, 855, 285);
    Label_PrecioReserva = new Label(Frame27, "Label_PrecioReserva", 2280, 1110, 1215, 255, QStringLiteral("PRECIO UNIT."));
    Text49 = new TextBox(Frame27, "Text49", 3480, 1080, 1455, 285);
    Label_TotalRes = new Label(Frame27, "Label_TotalRes", 5040, 1110, 615, 255, QStringLiteral("TOTAL"));
    // Passed through readOnly, unlike the quantity and the unit price before it.
    Text48 = readOnly(new TextBox(Frame27, "Text48", 5640, 1080, 1575, 285));
    Label_Comisiona = new Label(Frame27, "Label_Comisiona", 120, 1470, 1095, 255, QStringLiteral("COMISIONA"));
    Combo8 = new ComboBox(Frame27, "Combo8", 1320, 1440, 855, 315);
    Label54 = new Label(Frame27, "Label54", 7320, 360, 1095, 255);
    Label54->setVisible(false);
    Command24 = new CommandButton(Frame27, "Command24", 7320, 720, 1935, 495, QStringLiteral("SALVAR"));
    Command26 = botonImagen(Frame27, "Command26", 7320, 1320, 615, 495, QStyle::SP_TrashIcon);
    Command19 = new CommandButton(Frame27, "Command19", 8040, 1320, 1215, 495, QStringLiteral("VOLVER"));

    // Shares its rectangle with Frame11. This pair, modify and return, is the one seen at first;
    // Command18_Click swaps it for the other.
    Frame16 = new Frame(Frame1, "Frame16", 9720, 5625, 2415, 1335);
    Command18 = new CommandButton(Frame16, "Command18", 120, 120, 2175, 495, QStringLiteral("MODIFICAR"));
    Command12 = new CommandButton(Frame16, "Command12", 120, 720, 2175, 495, QStringLiteral("VOLVER"));
    Frame11 = new Frame(Frame1, "Frame11", 9720, 5625, 2415, 1335);
    Frame11->setVisible(false);
    // One button for two tasks: it starts as ADICIONAR, and Command18_Click renames it SALVAR when
    // an existing ambiente is being changed.
    Command15 = new CommandButton(Frame11, "Command15", 120, 120, 2175, 495, QStringLiteral("ADICIONAR"));
    Command16 = new CommandButton(Frame11, "Command16", 120, 720, 2175, 495, QStringLiteral("VOLVER"));
}

// The dialogs of this screen are hidden frames inside Frame5, not windows of their own. Opening
// one does not block the rest of the form, so the commands hide or disable what must not be used
// meanwhile.
void Control_De_Proyectos::construirVentanas()
{
    Frame6 = new Frame(Frame5, "Frame6", 3720, 2760, 7335, 3255, QStringLiteral(" DATOS DE PRESENTACION"));
    Frame6->setVisible(false);
    // No pointer is kept for labels like this one whose text does not change; the parent frame is
    // enough to hold them.
    new Label(Frame6, "Label_FechaPresentacion", 120, 390, 1695, 255, QStringLiteral("FECHA:"));
    MaskEdBox4 = new MaskEdBox(Frame6, "MaskEdBox4", 1920, 360, 1335, 285, QStringLiteral("##/##/20##"));
    new Label(Frame6, "Label_PresentadoPor", 120, 750, 1695, 255, QStringLiteral("PRESENTADO POR:"));
    Text24 = new TextBox(Frame6, "Text24", 1920, 720, 5295, 285);
    new Label(Frame6, "Label_Detalhes", 120, 1110, 1695, 255, QStringLiteral("DETALHES:"));
    Text25 = new TextArea(Frame6, "Text25", 1920, 1080, 5295, 855);
    // A frame of its own for the customer's answer, apart from the presentation data above it.
    Frame15 = new Frame(Frame6, "Frame15", 120, 1980, 7095, 615, QStringLiteral(" DATOS DE RESPUESTA DEL CLIENTE "));
    Option3 = new OptionButton(Frame15, "Option3", 120, 270, 1860, 255, QStringLiteral("Ajustar proyecto"));
    Option4 = new OptionButton(Frame15, "Option4", 2040, 270, 2160, 255, QStringLiteral("Aguardar respuesta"));
    Option5 = new OptionButton(Frame15, "Option5", 4260, 270, 1335, 255, QStringLiteral("Aprovado"));
    Option6 = new OptionButton(Frame15, "Option6", 5640, 270, 1335, 255, QStringLiteral("Recusado"));
    Command11 = new CommandButton(Frame6, "Command11", 3720, 2670, 1695, 495, QStringLiteral("OK"));
    Command21 = new CommandButton(Frame6, "Command21", 5520, 2670, 1695, 495, QStringLiteral("CANCELAR"));

    // Opens at the same spot as the presentation frame, so the two are meant to be shown one at a
    // time.
    Frame23 = new Frame(Frame5, "Frame23", 3720, 2760, 7335, 2655, QStringLiteral(" DATOS DE APROVACION "));
    Frame23->setVisible(false);
    Label40 = new Label(Frame23, "Label40", 120, 390, 1695, 255, QStringLiteral("APROVADO"));
    Option13 = new OptionButton(Frame23, "Option13", 1920, 360, 855, 255, QStringLiteral("SI"));
    Option14 = new OptionButton(Frame23, "Option14", 2880, 360, 855, 255, QStringLiteral("NO"));
    new Label(Frame23, "Label_DetalhesAprov", 120, 750, 1695, 255, QStringLiteral("DETALHES"));
    Text26 = new TextArea(Frame23, "Text26", 1920, 720, 5295, 975);
    Command20 = new CommandButton(Frame23, "Command20", 3720, 1920, 1695, 495, QStringLiteral("OK"));
    Command3 = new CommandButton(Frame23, "Command3", 5520, 1920, 1695, 495, QStringLiteral("CANCELAR"));

    Frame28 = new Frame(Frame5, "Frame28", 5520, 3360, 5535, 2175, QStringLiteral(" DATOS DE IMPRESION "));
    Frame28->setVisible(false);
    new Label(Frame28, "Label_FechaContrato", 120, 390, 2055, 255, QStringLiteral("FECHA DEL CONTRATO"));
    MaskEdBox5 = new MaskEdBox(Frame28, "MaskEdBox5", 2280, 360, 1335, 285, QStringLiteral("##/##/20##"));
    // The two boxes correspond to the portada and clausulas flags of the contract. Either part can
    // be printed without the other.
    Check1 = new CheckBox(Frame28, "Check1", 120, 840, 2535, 255, QStringLiteral("IMPRIMIR PORTADA"));
    Check2 = new CheckBox(Frame28, "Check2", 2760, 840, 2535, 255, QStringLiteral("IMPRIMIR CONTRATO"));
    Command38 = new CommandButton(Frame28, "Command38", 1320, 1440, 1935, 495, QStringLiteral("IMPRIMIR"));
    Command37 = new CommandButton(Frame28, "Command37", 3360, 1440, 1935, 495, QStringLiteral("VOLVER"));

    Frame9 = new Frame(Frame5, "Frame9", 6360, 3600, 4935, 1455, QStringLiteral("TIPO DE PRODUCTO"));
    Frame9->setVisible(false);
    // Offers the three kinds of product. Command9_Click puts it back to its prompt each time the
    // frame opens.
    Combo6 = new ComboBox(Frame9, "Combo6", 120, 360, 4695, 315);
    Command35 = new CommandButton(Frame9, "Command35", 1200, 840, 1695, 495, QStringLiteral("OK"));
    Command36 = new CommandButton(Frame9, "Command36", 3000, 840, 1695, 495, QStringLiteral("CANCELAR"));

    Frame26 = new Frame(Frame5, "Frame26", 3720, 2760, 7335, 1335, QStringLiteral(" DATOS DE DUPLICACION "));
    Frame26->setVisible(false);
    Text41 = new TextBox(Frame26, "Text41", 120, 360, 855, 285);
    Text42 = readOnly(new TextBox(Frame26, "Text42", 1080, 360, 6015, 285));
}

// Ties controls to the methods of the form. The lambdas keep a plain pointer to it, which is valid
// as long as the controls do not outlive the form. Buttons missing here, such as Command32 or
// Command38, are the ones the constructor passes to habilitar.
void Control_De_Proyectos::conectar()
{
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer10->OnTimer = [this] { Timer10_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    Timer3->OnTimer = [this] { Timer3_Timer(); };

    // Makes the filter upper case, so the text searched for does not depend on how it was typed.
    Maskedbox1->UpperCase = true;
    Maskedbox1->Change = [this] { Maskedbox1_Change(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    Combo4->Click = [this] { Combo4_Click(); };
    MSHFlexGrid2->Click = [this] { MSHFlexGrid2_Click(); };
    // The key is passed by reference, which lets the handler change it before the grid uses it.
    MSHFlexGrid2->KeyPress = [this](int& k) { MSHFlexGrid2_KeyPress(k); };
    MSHFlexGrid3->Click = [this] { MSHFlexGrid3_Click(); };
    MSHFlexGrid4->Click = [this] { MSHFlexGrid4_Click(); };

    Command1->Click = [this] { Command1_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command39->Click = [this] { Command39_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command28->Click = [this] { Command28_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command37->Click = [this] { Command37_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    Command18->Click = [this] { Command18_Click(); };
    Command19->Click = [this] { Command19_Click(); };
    Command21->Click = [this] { Command21_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command34->Click = [this] { Command34_Click(); };
    Command35->Click = [this] { Command35_Click(); };
    Command36->Click = [this] { Command36_Click(); };

    // While sliderPorCodigo_ is set, a change of position is not passed on. Code that moves the
    // slider can set the flag first and so avoid being treated as a discount chosen by the user.
    Slider1->Change = [this] {
        if (!sliderPorCodigo_) Slider1_Scroll();
    };
}

// Opens the connections and fills the choices and starting texts. It comes after the constructor,
// since it uses the finished controls.
void Control_De_Proyectos::Form_Load()
{
    fire(std::function<void()>([this] {
        // The connections have to be open before the query for the furniture lines, which runs on
        // MYCONEX.
        Comandos_Consultas::Abrir_MYCONEX();
        Comandos_Consultas::Abrir_BD_S();
        // Emptied here and filled further down, after the database part.
        Combo1->Clear();
        Combo2->Clear();
        QSqlQuery q = db::exec(MYCONEX(), QStringLiteral("SELECT Descripcion FROM tipo_mueble_linea ORDER BY Descripcion"));
        while (q.next()) Combo2->AddItem(q.value(0).toString());
        // The prompt is shown as text and is not added to the list as a choice.
        Combo2->setText(QStringLiteral("ELEGIR"));
        // The permission is kept as one of two words, so code that tests it has to compare with
        // exactly these.
        Acceso_Proyectos = Permisos::tiene(Permisos::Codigo::PROYECTOS_VER_TODOS) ? QStringLiteral("PERMITIDO")
                                                                                  : QStringLiteral("DENEGADO");
        // The branch box has this one entry, so that it can show it.
        Combo4->Clear();
        Combo4->AddItem(QStringLiteral("QUELMA"));
        Combo4->setText(QStringLiteral("QUELMA"));
        // Read once at loading: a permission granted later has no effect on these two boxes until
        // the form is loaded again.
        const bool precios = Permisos::tiene(Permisos::Codigo::PROYECTOS_VALORES_FACTURACION);
        Text22->setLocked(!precios);
        Text28->setLocked(!precios);
    }));
    Combo1->AddItem(QStringLiteral("G$"));
    // Since ELEGIR is not an entry of the list, the inList test in Command9_Click refuses to go on
    // until a real currency is chosen.
    Combo1->setText(QStringLiteral("ELEGIR"));
    Text20->Clear();
    Text20->AddItem(QStringLiteral("45"));
    Text20->AddItem(QStringLiteral("60"));
    Text20->setText(QStringLiteral("60"));
    Combo8->Clear();
    Combo8->AddItem(QStringLiteral("SI"));
    Combo8->AddItem(QStringLiteral("NO"));
    Combo8->setText(QStringLiteral("SI"));
    Combo3->Clear();
    // The number of instalments besides the entry. The contract prints 0 as CONTADO and 3 as "1 +
    // 3".
    for (const char* n : {"0", "1", "2", "3"}) Combo3->AddItem(QString::fromLatin1(n));
    // Left blank, not 0, because 0 is itself a valid choice.
    Combo3->setText(QString());
    Combo7->Clear();
    Combo7->AddItem(QStringLiteral("NORMAL"));
    Combo7->AddItem(QStringLiteral("FUTURO"));
    Combo7->setText(QStringLiteral("ELEGIR"));
    Combo6->Clear();
    Combo6->AddItem(QStringLiteral("DORVEL"));
    Combo6->AddItem(QStringLiteral("KORVENSTAL"));
    Combo6->AddItem(QStringLiteral("MARVO"));
    Combo6->setText(QStringLiteral("SELECCIONE TIPO DE PRODUCTO"));
    Combo5->Clear();
    Combo5->AddItem(QStringLiteral("SI"));
    Combo5->AddItem(QStringLiteral("NO"));
    Combo5->setText(QStringLiteral("SI"));
}

// Use this instead of calling setEnabled directly: a request to switch on is ignored for a button
// without a Click handler, so it cannot look usable and do nothing. Switching off works in both
// cases.
void Control_De_Proyectos::habilitar(CommandButton* b, bool on)
{
    b->setEnabled(on && bool(b->Click));
}

// True for the exact text G$. The prompt ELEGIR therefore counts as another currency, and amounts
// get decimals until the choice is made.
bool Control_De_Proyectos::esGuaranies() const
{
    return Combo1->Text() == QStringLiteral("G$");
}

// Guaraní amounts are shown without decimals, so 1500000 becomes 1,500,000. The pattern for other
// currencies adds a decimal part and keeps a zero before the point.
QString Control_De_Proyectos::formatoMoneda(const Decimal& v) const
{
    return Format(v, esGuaranies() ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0"));
}

// Differs from formatoMoneda only outside guaraníes: this pattern has no 0 before the point, so by
// the usual pattern rules an amount below one is written without its leading zero.
QString Control_De_Proyectos::formatoPlan(const Decimal& v) const
{
    return Format(v, esGuaranies() ? QStringLiteral("#,##0") : QStringLiteral("#,###.#0"));
}

// Puts the frames back as they are when no project is open, including the swap made by
// Command4_Click. It does not reload the list and does not close Frame1.
void Control_De_Proyectos::modoLista()
{
    Frame5->setVisible(false);
    Frame21->setVisible(false);
    Frame2->setVisible(true);
    Frame25->setVisible(true);
    // The panel is inside Frame5, which has just been hidden, so nothing appears now. The setting
    // takes effect the next time a project is shown.
    Frame12->setVisible(true);
}

// Use this when the list has changed. It hides the grid and arms Timer1; showing the grid again is
// not done here but left to what follows the timer.
void Control_De_Proyectos::volverALista()
{
    modoLista();
    MSHFlexGrid1->setVisible(false);
    arm(Timer1);
}

// ---------------------------------------------------------------- commands of the panel

void Control_De_Proyectos::Command4_Click()
{
    // The panel goes away while editing, so that commands such as FACTURAR or ELIMINAR cannot be
    // started on half-changed data.
    Frame12->setVisible(false);
    Frame1->setVisible(false);
    // From here on, the blocks of the header, observation and payment plan accept input, together
    // with the button that adds an ambiente.
    Frame18->setEnabled(true);
    Frame3->setEnabled(true);
    Command9->setEnabled(true);
    Frame17->setEnabled(true);
    // Restores the place it was built at and keeps its size, in case it was moved meanwhile.
    Frame21->Move(2400, 8520, Frame21->Width(), Frame21->Height());
    Frame21->setVisible(true);
}

// Leaves without arming Timer1, so the list appears as it was last loaded. Frame12 needs no
// attention, since this button sits inside it and it is therefore visible.
void Control_De_Proyectos::Command5_Click()
{
    Frame5->setVisible(false);
    Frame2->setVisible(true);
    Frame25->setVisible(true);
}

void Control_De_Proyectos::Command8_Click()
{
    // Checked before the question, so a user without the right is not asked to confirm something
    // that will be refused.
    if (!Permisos::tiene(Permisos::Codigo::PROYECTOS_ELIMINAR)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"));
        return;
    }
    // Closing the box or answering no ends here with nothing changed; only an explicit yes goes
    // on.
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR"), vbYesNo, QStringLiteral(" MARVO ")) != vbYes) return;
    // An invoiced, refused or already deleted project is not deleted from a screen loaded before.
    if (!aceptado(proyectos::eliminar(BD_S(), lookup::codeOf(Label4->Caption()).value_or(-1)), nullptr)) return;
    // Reached only after the deletion was accepted. modoLista does not hide the detail view, which
    // would otherwise still lie over the next project opened.
    Frame1->setVisible(false);
    volverALista();
}

// Asks for the kind of a new ambiente, but first requires a customer, a designer and a currency.
// The checks stop at the first one missing, so the user sees one message at a time.
void Control_De_Proyectos::Command9_Click()
{
    if (Text27->Text().isEmpty()) {
        MsgBox(QStringLiteral("PRIMERO TENES QUE INFORMAR EL CLIENTE"));
        return;
    }
    if (Text11->Text().isEmpty()) {
        MsgBox(QStringLiteral("PRIMERO TENES QUE INFORMAR EL PROYECTISTA"));
        return;
    }
    // Tests for a real entry of the list and not for empty text, because the box starts out
    // showing a prompt.
    if (!Combo1->inList()) {
        MsgBox(QStringLiteral("PRIMERO TENES QUE INFORMAR LA MONEDA"));
        return;
    }
    // A new project takes its date from the header: a date that does not exist is refused
    // before the product type is asked.
    if (Label4->Caption() == QStringLiteral("NUEVO") && !IsDate(MaskEdBox2->Text())) {
        MsgBox(QStringLiteral("INFORME UNA FECHA CORRECTA"));
        // The cursor goes to the wrong field, so the date can be corrected at once.
        focusIfPossible(MaskEdBox2);
        return;
    }
    // Clears the kind chosen last time, so OK cannot silently reuse it.
    Combo6->setText(QStringLiteral("SELECCIONE TIPO DE PRODUCTO"));
    Frame9->Move(6360, 3600, Frame9->Width(), Frame9->Height());
    Frame9->setVisible(true);
    // Lifts the frame above the others in Frame5, which could otherwise cover it after they were
    // raised themselves.
    Frame9->raise();
    focusIfPossible(Combo6);
}

// Shows or hides the cover over the RT and designer rows; the values beneath it are not changed.
void Control_De_Proyectos::Command39_Click()
{
    Frame29->setVisible(!Frame29->Visible());
}

void Control_De_Proyectos::Command13_Click()
{
    Unload();
}

// Only opens the print options. The panel stays visible, so Command37_Click has nothing to restore
// besides hiding the frame.
void Control_De_Proyectos::Command14_Click()
{
    Frame28->Move(5520, 3360, Frame28->Width(), Frame28->Height());
    Frame28->setVisible(true);
    Frame28->raise();
    // The first of January 2000 is treated as no date given, and the box is emptied so that a real
    // one has to be typed.
    if (MaskEdBox5->Text() == QStringLiteral("01/01/2000")) MaskEdBox5->Clear();
    focusIfPossible(MaskEdBox5);
}

void Control_De_Proyectos::Command37_Click()
{
    Frame28->setVisible(false);
}

// Closes the detail view from the reading buttons. Like Command16_Click, it does not undo the swap
// of button pairs, so whatever opens the view has to choose the pair.
void Control_De_Proyectos::Command12_Click()
{
    Frame1->setVisible(false);
}

void Control_De_Proyectos::Command16_Click()
{
    Frame1->setVisible(false);
}

// Turns the detail view from reading to editing for an ambiente that already exists.
void Control_De_Proyectos::Command18_Click()
{
    // Tells the user that the shared button will now save changes instead of adding a new
    // ambiente.
    Command15->setCaption(QStringLiteral("SALVAR"));
    Frame11->setVisible(true);
    Frame16->setVisible(false);
    Frame19->setEnabled(true);
    // Comes after the fields are enabled, because a disabled control cannot take the focus.
    focusIfPossible(Text18);
}

// Uncovers the reservations list again; what was typed in the boxes is left as it is.
void Control_De_Proyectos::Command19_Click()
{
    Frame27->setVisible(false);
}

void Control_De_Proyectos::Command21_Click()
{
    Frame6->setVisible(false);
    // Shows the panel again, unlike Command37_Click. It must be back when the dialog closes, or no
    // command could be reached.
    Frame12->setVisible(true);
}

void Control_De_Proyectos::Command3_Click()
{
    Frame23->setVisible(false);
    // Same return as in Command21_Click, for the approval dialog.
    Frame12->setVisible(true);
}

void Control_De_Proyectos::Command36_Click()
{
    Frame9->setVisible(false);
}

// F1 held shows the caption of the ambiente's quantity.
void Control_De_Proyectos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) Label31->setVisible(true);
    // Passed on in every case, so that F1 and the other keys keep whatever handling the base form
    // gives them.
    FormOf::keyPressEvent(e);
}

void Control_De_Proyectos::keyReleaseEvent(QKeyEvent* e)
{
    // On some platforms a held key sends repeated release and press events. Ignoring the repeated
    // releases keeps the caption from flickering until the key is really let go.
    if (e->key() == Qt::Key_F1 && !e->isAutoRepeat()) Label31->setVisible(false);
    FormOf::keyReleaseEvent(e);
}
