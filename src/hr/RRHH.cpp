/*
 * Runs the employee screen in two states: a searchable list with salary totals, and one employee's
 * card with the open items of the payroll account below it. One-shot timers load both, Timer1 the
 * list and Timer3 the account of the employee whose code is in Label15. A click on a list row
 * fills the card from the grid, partly from hidden columns, so query, grid and column enums share
 * one order. Rights read in Form_Load decide what is shown. Writes go through db::transact, and
 * once an employee is saved the form is unloaded and opened again, which resets its state.
 */
#include "hr/RRHH.h"

#include "cash/CashRights.h"
#include "ledger/Ledger.h"
#include "lookup/Buscar_Proyectos.h"
#include "lookup/Lookup.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/Look.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;
namespace P = Permisos::Codigo;

namespace {
constexpr quint32 kLightGreen = 0xC0FFC0;
const QString kMarca = QStringLiteral("X");
const QString kG = QStringLiteral("G$");
const QString kUsd = QStringLiteral("U$D");

// Employee list columns (the table's own order).
enum ColF {
    // These positions serve the SELECT in Timer1_Timer, its title and width arrays, and the cells
    // MSHFlexGrid1_Click reads back. A column added or moved here has to be moved in all of them,
    // since fields are copied to cells by position alone.
    F_Cod = 0, F_Nombre, F_Nasc, F_Entrada, F_Salida, F_Sueldo, F_Vendedor, F_Montador, F_Cargo,
    F_Mes, F_Telefono, F_Sucursal, F_Ci, F_Moneda, F_Periodo, F_Habilitado, F_Dpto, F_Hierarquia,
    F_Proyectista, F_Gerencia, F_Financiero, F_Obs, F_Comercial, F_HoraExtra, F_Cols
};
// Account grid columns.
enum ColA {
    // Columns 9 to 18 have no name: they hold the ten fields Timer3_Timer copies from query
    // positions 7 to 16, which makes up the 19 of A_Cols. From A_Tipo on the width is 0 and the
    // columns only carry data.
    A_Fecha = 0, A_Desc, A_Obs, A_Credito, A_Debito, A_Sel, A_Valor, A_Tipo, A_Lanz, A_Cols = 19
};

// The number a grid cell shows ("1.500", "0", ""): empty or unreadable counts as 0.
Decimal numero(const QString& cell)
{
    if (auto d = ParseAmount(cell)) return *d;
    return Decimal();
}

QString mostrarSueldo(const Decimal& v, const QString& moneda)
{
    // Guaraníes have no cents, so 1500000 shows as 1.500.000; any other currency text, even an
    // empty one, takes the form with decimals.
    return Format(v, moneda == kG ? QStringLiteral("#,##0") : QStringLiteral("#,##0.#0"));
}

// A typed salary in the Spanish form ("1.500.000", "1500,50"), within the amount bound. A
// dollar salary may also be typed with a decimal point and its cents ("1500.5", "1500.50");
// any other point ("1500.000" in guaraníes, "1500.000" in dollars) is refused, never read as
// a decimal point that would store a thousandth of the salary.
std::optional<Decimal> leerSueldo(const QString& text, const QString& moneda)
{
    // Stored as the field shows it: whole guaraníes, dollars with their cents.
    if (auto d = ParseBoundedAmount(text)) return AsCurrency(*d, moneda);
    // Reached only when the Spanish reading failed. One or two digits after the point can only be
    // cents, since a thousands group has three, so 1500.5 is clear while 1500.000 does not match.
    static const QRegularExpression kCentavos(QStringLiteral("^[0-9]+\\.[0-9]{1,2}$"));
    const QString t = text.trimmed();
    if (moneda != kUsd || !kCentavos.match(t).hasMatch()) return std::nullopt;
    const auto d = Decimal::fromSql(t);
    // This path does not pass through ParseBoundedAmount, so the bound is checked here.
    if (!d || !InBound(*d)) return std::nullopt;
    return d;
}

QVariant fecha(MaskEdBox* m)
{
    if (auto d = ParseDate(m->Text())) return *d;
    // An unreadable date becomes a NULL that keeps the date type for binding. The saving handlers
    // test the masks with ParseDate beforehand, so they do not get this far.
    return QVariant(QMetaType::fromType<QDate>());
}

QString flag(const CheckBox* c) { return c->Value() ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

QString RRHH::Periodo(const QDate& entrada, const QDate& hoy)
{
    // A missing date, or an entry date after today, gives an empty text and not a negative count.
    if (!entrada.isValid() || !hoy.isValid() || hoy < entrada) return QString();
    int meses = (hoy.year() - entrada.year()) * 12 + (hoy.month() - entrada.month());
    // A month is complete on the same day of the month, or on the last day of a shorter month.
    const bool finDeMes = hoy.day() == hoy.daysInMonth();
    // From 15/03/2023 to 10/05/2024 the months differ by 14, but the 10th lies before the 15th, so
    // 13 are complete: "1 AÑO - 1 MES". From 31/01 to 28/02 of a common year the last-day rule
    // keeps the month.
    if (hoy.day() < entrada.day() && !finDeMes) --meses;
    // Below one complete month the period is told in days; the entry day itself counts as 0.
    if (meses <= 0) return QString::number(entrada.daysTo(hoy)) + QStringLiteral(" DIAS ");
    const int anos = meses / 12;
    const int resto = meses % 12;
    QString a, m;
    if (anos == 1) a = QStringLiteral("1 AÑO");
    else if (anos > 1) a = QString::number(anos) + QStringLiteral(" AÑOS");
    if (resto == 1) m = QStringLiteral("1 MES");
    else if (resto > 1) m = QString::number(resto) + QStringLiteral(" MESES");
    return a + QStringLiteral(" - ") + m;
}

// Builds the controls first and wires the handlers after them. The rights are applied in
// Form_Load, so the frames and buttons that depend on one start hidden here.
RRHH::RRHH()
    : FormOf("RRHH", QStringLiteral("MARVO - FUNCIONARIOS"), 20160, 10710)
{
    MSHFlexGrid1 = new FlexGrid(this, "MSHFlexGrid1", 120, 240, 15255, 9015);
    Frame7 = new Frame(this, "Frame7", 120, 9480, 15255, 735);
    Label36 = new Label(Frame7, "Label36", 120, 300, 1000, 255, QStringLiteral("BUSCAR"));
    Text20 = new TextBox(Frame7, "Text20", 1200, 240, 6000, 315);
    Frame2 = new Frame(this, "Frame2", 15480, 120, 2000, 1500);
    Command1 = new CommandButton(Frame2, "Command1", 120, 240, 1700, 555, QStringLiteral("NUEVO"));
    Command5 = new CommandButton(Frame2, "Command5", 120, 840, 1700, 555, QStringLiteral("SALIR"));
    Frame11 = new Frame(this, "Frame11", 13320, 120, 2000, 800);
    Command12 = new CommandButton(Frame11, "Command12", 120, 180, 1700, 555, QStringLiteral("VOLVER"));
    Frame11->setVisible(false);
    Frame12 = new Frame(this, "Frame12", 15480, 7560, 2800, 900);
    Command15 = new CommandButton(Frame12, "Command15", 120, 240, 2500, 555, QStringLiteral("GENERAR SUELDO"));
    Frame12->setVisible(false);
    Frame13 = new Frame(this, "Frame13", 15480, 5280, 4500, 1900, QStringLiteral("DATOS"));
    Label48 = new Label(Frame13, "Label48", 120, 300, 2200, 255, QStringLiteral("CANT. FUNCIONARIOS:"));
    Label49 = new Label(Frame13, "Label49", 2400, 300, 1900, 255);
    Label50 = new Label(Frame13, "Label50", 120, 720, 2200, 255, QStringLiteral("TOTAL SUEDOS G$:"));
    Label51 = new Label(Frame13, "Label51", 2400, 720, 1900, 255);
    Label52 = new Label(Frame13, "Label52", 120, 1140, 2200, 255, QStringLiteral("TOTAL SUEDOS U$D:"));
    Label53 = new Label(Frame13, "Label53", 2400, 1140, 1900, 255);
    Frame13->setVisible(false);
    // A hidden label used as a flag: Form_Load sets it to "1" for a user who may also find
    // employees who are not enabled, and Timer1_Timer reads it.
    Label66 = new Label(this, "Label66", 0, 0, 100, 100);
    Label66->setVisible(false);
    // Starts armed, so the first list load comes from the timer and needs no call in Form_Load.
    // Timer3 starts at 0 and waits until a row of the list is clicked.
    Timer1 = new Timer(this, "Timer1", 1);
    Timer3 = new Timer(this, "Timer3", 0);
    Command17 = new CommandButton(this, "Command17", 120, 10800, 1200, 400, QStringLiteral("FILTRO"));

    // New employee
    Frame1 = new Frame(this, "Frame1", 19680, 360, 9255, 6735, QStringLiteral(" CADASTRAR FUNCIONARIO "));
    Frame1->setVisible(false);
    auto lab = [](QWidget* p, const char* n, int l, int t, const QString& c) { new Label(p, n, l, t, 1500, 255, c); };
    lab(Frame1, "Label1", 120, 360, QStringLiteral("CI - RUC"));
    Text19 = new TextBox(Frame1, "Text19", 1800, 330, 2500, 315);
    lab(Frame1, "Label2", 120, 760, QStringLiteral("NOMBRE"));
    Text1 = new TextBox(Frame1, "Text1", 1800, 730, 7000, 315);
    lab(Frame1, "Label3", 120, 1160, QStringLiteral("FECHA NASC"));
    MaskEdBox1 = new MaskEdBox(Frame1, "MaskEdBox1", 1800, 1130, 1400, 315, QStringLiteral("##/##/####"));
    lab(Frame1, "Label4", 120, 1560, QStringLiteral("FECHA ENTRADA"));
    MaskEdBox2 = new MaskEdBox(Frame1, "MaskEdBox2", 1800, 1530, 1400, 315, QStringLiteral("##/##/20##"));
    lab(Frame1, "Label5", 120, 1960, QStringLiteral("FECHA SALIDA"));
    MaskEdBox3 = new MaskEdBox(Frame1, "MaskEdBox3", 1800, 1930, 1400, 315, QStringLiteral("##/##/20##"));
    lab(Frame1, "Label6", 120, 2360, QStringLiteral("SUELDO"));
    Text2 = new TextBox(Frame1, "Text2", 1800, 2330, 2000, 315);
    lab(Frame1, "Label7", 3900, 2360, QStringLiteral("MONEDA"));
    Combo5 = new ComboBox(Frame1, "Combo5", 5000, 2330, 1200, 315);
    lab(Frame1, "Label8", 120, 2760, QStringLiteral("DEPARTAMENTO"));
    Combo11 = new ComboBox(Frame1, "Combo11", 1800, 2730, 2000, 315);
    lab(Frame1, "Label9", 3900, 2760, QStringLiteral("HIERARQUIA"));
    Combo10 = new ComboBox(Frame1, "Combo10", 5000, 2730, 1200, 315);
    lab(Frame1, "Label10", 120, 3160, QStringLiteral("CARGO"));
    Text3 = new TextBox(Frame1, "Text3", 1800, 3130, 5000, 315);
    lab(Frame1, "Label11", 120, 3560, QStringLiteral("TELEFONO"));
    Text4 = new TextBox(Frame1, "Text4", 1800, 3530, 3000, 315);
    lab(Frame1, "Label12", 120, 3960, QStringLiteral("SUCURSAL"));
    Combo3 = new ComboBox(Frame1, "Combo3", 1800, 3930, 3000, 315);
    Check1 = new CheckBox(Frame1, "Check1", 120, 4440, 1300, 255, QStringLiteral("PROY."));
    Check2 = new CheckBox(Frame1, "Check2", 1500, 4440, 1300, 255, QStringLiteral("MONT."));
    Check6 = new CheckBox(Frame1, "Check6", 2880, 4440, 1300, 255, QStringLiteral("VEND."));
    Check9 = new CheckBox(Frame1, "Check9", 4260, 4440, 1300, 255, QStringLiteral("FINAN"));
    Check10 = new CheckBox(Frame1, "Check10", 5640, 4440, 1300, 255, QStringLiteral("GER."));
    Check12 = new CheckBox(Frame1, "Check12", 7020, 4440, 1300, 255, QStringLiteral("COMER."));
    Command21 = new CommandButton(Frame1, "Command21", 5400, 5800, 1600, 555, QStringLiteral("OK"));
    Command20 = new CommandButton(Frame1, "Command20", 7100, 5800, 1600, 555, QStringLiteral("CANCELAR"));

    // Employee state
    Frame4 = new Frame(this, "Frame4", 120, 120, 13095, 9135);
    Frame4->setVisible(false);
    Frame5 = new Frame(Frame4, "Frame5", 360, 120, 11895, 3615, QStringLiteral("DATOS DEL FUNCIONARIO"));
    // A disabled frame disables everything in it, so the card is read-only until Command10_Click
    // enables the frame. Frame8 with its two buttons lies inside and follows it too.
    Frame5->setEnabled(false);
    lab(Frame5, "Label14", 120, 300, QStringLiteral("Nº"));
    Label15 = new Label(Frame5, "Label15", 1000, 300, 900, 255);
    lab(Frame5, "LabelNombre", 2000, 300, QStringLiteral("NOMBRE"));
    Text5 = new TextBox(Frame5, "Text5", 3000, 270, 5500, 315);
    lab(Frame5, "LabelCi", 8600, 300, QStringLiteral("CI OU RUC"));
    Text18 = new TextBox(Frame5, "Text18", 9800, 270, 1900, 315);
    lab(Frame5, "LabelNasc", 120, 700, QStringLiteral("FECHA NASC"));
    MaskEdBox4 = new MaskEdBox(Frame5, "MaskEdBox4", 1600, 670, 1300, 315, QStringLiteral("##/##/####"));
    lab(Frame5, "Label19", 3000, 700, QStringLiteral("FECHA ENTRADA"));
    MaskEdBox5 = new MaskEdBox(Frame5, "MaskEdBox5", 4500, 670, 1300, 315, QStringLiteral("##/##/####"));
    lab(Frame5, "Label20", 5900, 700, QStringLiteral("SUCURSAL"));
    Combo4 = new ComboBox(Frame5, "Combo4", 7000, 670, 2000, 315);
    lab(Frame5, "LabelTelefono", 120, 1100, QStringLiteral("TELEFONO"));
    Text8 = new TextBox(Frame5, "Text8", 1600, 1070, 2000, 315);
    lab(Frame5, "LabelSalida", 3700, 1100, QStringLiteral("FECHA SALIDA"));
    MaskEdBox6 = new MaskEdBox(Frame5, "MaskEdBox6", 5000, 1070, 1300, 315, QStringLiteral("##/##/####"));
    lab(Frame5, "LabelSueldo", 6400, 1100, QStringLiteral("SUELDO"));
    Text6 = new TextBox(Frame5, "Text6", 7400, 1070, 1800, 315);
    lab(Frame5, "LabelMoneda", 9300, 1100, QStringLiteral("MONEDA"));
    Combo6 = new ComboBox(Frame5, "Combo6", 10300, 1070, 1000, 315);
    // Covers Text6 and Combo6 together: it starts at the same 7400, and its width of 3900 ends at
    // 11300, where Combo6 ends (10300 + 1000). Form_Load hides it only for a user who may see
    // salaries.
    Text17 = new TextBox(Frame5, "Text17", 7400, 1070, 3900, 315, QStringLiteral("***********"));
    lab(Frame5, "LabelDpto", 120, 1500, QStringLiteral("DPTO"));
    Combo8 = new ComboBox(Frame5, "Combo8", 1600, 1470, 2000, 315);
    lab(Frame5, "LabelH", 3700, 1500, QStringLiteral("H"));
    Combo9 = new ComboBox(Frame5, "Combo9", 4000, 1470, 800, 315);
    lab(Frame5, "LabelCargo", 5000, 1500, QStringLiteral("CARGO"));
    Text7 = new TextBox(Frame5, "Text7", 6000, 1470, 5000, 315);
    Check8 = new CheckBox(Frame5, "Check8", 120, 1900, 1300, 255, QStringLiteral("GEREN."));
    Check11 = new CheckBox(Frame5, "Check11", 1500, 1900, 1300, 255, QStringLiteral("COMER."));
    Check7 = new CheckBox(Frame5, "Check7", 2880, 1900, 1300, 255, QStringLiteral("FINAN."));
    Check3 = new CheckBox(Frame5, "Check3", 4260, 1900, 1300, 255, QStringLiteral("PROY."));
    Check5 = new CheckBox(Frame5, "Check5", 5640, 1900, 1300, 255, QStringLiteral("VEND."));
    Check4 = new CheckBox(Frame5, "Check4", 7020, 1900, 1500, 255, QStringLiteral("MONTADOR"));
    Check13 = new CheckBox(Frame5, "Check13", 8600, 1900, 1600, 255, QStringLiteral("HORA EXTRA"));
    lab(Frame5, "Label30b", 120, 2300, QStringLiteral("HAB:"));
    Combo7 = new ComboBox(Frame5, "Combo7", 1600, 2270, 1000, 315);
    lab(Frame5, "Label31", 2800, 2300, QStringLiteral("OBS"));
    Text29 = new TextArea(Frame5, "Text29", 3600, 2270, 6000, 1000);
    Frame8 = new Frame(Frame5, "Frame8", 9700, 2200, 2100, 1300);
    Command3 = new CommandButton(Frame8, "Command3", 100, 150, 1900, 500, QStringLiteral("GUARDAR"));
    Command3->setEnabled(false);
    Command2 = new CommandButton(Frame8, "Command2", 100, 700, 1900, 500, QStringLiteral("CANCELAR"));
    Frame8->setVisible(false);

    Command10 = new CommandButton(Frame4, "Command10", 12360, 480, 600, 555);
    Command10->setVisible(false);
    Command24 = new CommandButton(Frame4, "Command24", 12360, 1080, 600, 555);
    Command30 = new CommandButton(Frame4, "Command30", 12360, 3960, 600, 555);
    // Command16 and Command30 share one place; botonesAsiento shows at most one of them.
    Command16 = new CommandButton(Frame4, "Command16", 12360, 3960, 600, 555);
    setPicture(Command10, QStringLiteral("document-edit"), QStringLiteral("EDITAR FUNCIONARIO"));
    setPicture(Command24, QStringLiteral("document-open-recent"), QStringLiteral("HISTORIAL DE PAGOS"));
    setPicture(Command30, QStringLiteral("document-new"), QStringLiteral("ADICIONAR ASIENTO"));
    setPicture(Command16, QStringLiteral("edit-delete"), QStringLiteral("ELIMINAR ASIENTO"));
    Command16->setVisible(false);
    Command16->setEnabled(false);
    Label67 = new Label(Frame4, "Label67", 12360, 4600, 600, 255, QStringLiteral("LANZ"));
    Label25 = new Label(Frame4, "Label25", 12360, 4900, 600, 255);

    Frame6 = new Frame(Frame4, "Frame6", 360, 3840, 11895, 5055, QStringLiteral("DATOS DE LIQUIDACION"));
    MSHFlexGrid2 = new FlexGrid(Frame6, "MSHFlexGrid2", 120, 360, 11655, 3975);
    MSHFlexGrid2->setEnabled(false);
    Label22 = new Label(Frame6, "Label22", 7000, 4500, 1200, 255, QStringLiteral("SALDO G$"));
    Label33 = new Label(Frame6, "Label33", 8300, 4450, 2000, 345, QStringLiteral("0"));
    Text30 = new TextBox(Frame6, "Text30", 10430, 360, 1100, 285);
    Text30->setVisible(false);
    Command4 = new CommandButton(Frame6, "Command4", 120, 4400, 1600, 500, QStringLiteral("LIQUIDACION"));
    Command14 = new CommandButton(Frame6, "Command14", 1800, 4400, 1600, 500, QStringLiteral("LIQUIDAR"));
    Command14->setVisible(false);
    Command13 = new CommandButton(Frame6, "Command13", 3500, 4400, 1600, 500, QStringLiteral("CANCELAR"));
    Command13->setVisible(false);
    Command9 = new CommandButton(Frame6, "Command9", 5200, 4400, 1600, 500, QStringLiteral("IMPRIMIR"));
    Command9->setVisible(false);

    // Both calls come before the wiring below, which already needs Text32 to exist.
    crearAsientos();
    crearLiquidacion();

    // Handlers
    upperCase({Text19, Text1, Text3, Text4, Text5, Text18, Text8, Text6, Text7, Text20});
    Text29->UpperCase = true;
    Text19->KeyPress = [this](int& k) { enterMovesOn(k, Text1); };
    Text1->KeyPress = [this](int& k) { enterMovesOn(k, MaskEdBox1); };
    MaskEdBox1->KeyPress = [this](int& k) { enterMovesOn(k, MaskEdBox2); };
    MaskEdBox2->KeyPress = [this](int& k) { enterMovesOn(k, MaskEdBox3); };
    MaskEdBox3->KeyPress = [this](int& k) { enterMovesOn(k, Text2); };
    Text2->KeyPress = [this](int& k) { enterMovesOn(k, Combo5); };
    // On Enter the optional step runs first, while the focus is still on this list, and then the
    // focus moves on. NAO_DIJITAR filters whatever key is left after that.
    auto combo = [this](ComboBox* c, QWidget* next, std::function<void()> before = {}) {
        c->KeyPress = [this, next, before](int& k) {
            if (k == vbKeyReturn && before) before();
            enterMovesOn(k, next);
            k = keys_.NAO_DIJITAR(k);
        };
    };
    // The currency decides how the salary is read, so Text2 is put in form only when Enter leaves
    // the currency: 1500000 with G$ becomes 1.500.000. An amount that cannot be read stays as
    // typed, and Command21_Click refuses it.
    combo(Combo5, Combo11, [this] {
        if (auto v = leerSueldo(Text2->text(), Combo5->Text())) Text2->setText(mostrarSueldo(*v, Combo5->Text()));
    });
    combo(Combo11, Combo10);
    combo(Combo10, Text3);
    Text3->KeyPress = [this](int& k) { enterMovesOn(k, Text4); };
    Text4->KeyPress = [this](int& k) { enterMovesOn(k, Combo3); };
    combo(Combo3, Check1);
    Check1->KeyPress = [this](int& k) { enterMovesOn(k, Check2); };
    Check2->KeyPress = [this](int& k) { enterMovesOn(k, Check6); };
    Check6->KeyPress = [this](int& k) { enterMovesOn(k, Command21); };
    Text5->KeyPress = [this](int& k) { enterMovesOn(k, Text18); };
    Text18->KeyPress = [this](int& k) { enterMovesOn(k, MaskEdBox4); };
    MaskEdBox4->KeyPress = [this](int& k) { enterMovesOn(k, MaskEdBox5); };
    MaskEdBox5->KeyPress = [this](int& k) { enterMovesOn(k, Combo4); };
    combo(Combo4, Text8);
    Text8->KeyPress = [this](int& k) { enterMovesOn(k, MaskEdBox6); };
    // Without the salary right the salary fields are skipped.
    MaskEdBox6->KeyPress = [this](int& k) { enterMovesOn(k, verSueldo_ ? static_cast<QWidget*>(Text6) : Combo8); };
    Text6->KeyPress = [this](int& k) { enterMovesOn(k, Combo6); };
    combo(Combo6, Combo8, [this] {
        if (auto v = leerSueldo(Text6->text(), Combo6->Text())) Text6->setText(mostrarSueldo(*v, Combo6->Text()));
    });
    Text17->KeyPress = [this](int& k) { enterMovesOn(k, Combo8); };
    combo(Combo8, Combo9);
    combo(Combo9, Text7);
    Text7->KeyPress = [this](int& k) { enterMovesOn(k, Check8); };
    Check8->KeyPress = [this](int& k) { enterMovesOn(k, Check11); };
    Check11->KeyPress = [this](int& k) { enterMovesOn(k, Check7); };
    Check7->KeyPress = [this](int& k) { enterMovesOn(k, Check3); };
    Check3->KeyPress = [this](int& k) { enterMovesOn(k, Check5); };
    Check5->KeyPress = [this](int& k) { enterMovesOn(k, Check4); };
    Check4->KeyPress = [this](int& k) { enterMovesOn(k, Combo7); };
    Combo7->KeyPress = [this](int& k) {
        enterMovesOn(k, Text29);
        k = keys_.NAO_DIJITAR(k);
    };
    for (ComboBox* c : {Combo5, Combo11, Combo10, Combo3, Combo4, Combo6, Combo8, Combo9})
        c->KeyDown = [](int& code, int) { blockDelete(code); };

    Text20->Change = [this] { Text20_Change(); };
    MSHFlexGrid1->Click = [this] { MSHFlexGrid1_Click(); };
    MSHFlexGrid2->Click = [this] { MSHFlexGrid2_Click(); };
    Text30->KeyPress = [this](int& k) { Text30_KeyPress(k); };
    Command1->Click = [this] { Command1_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command21->Click = [this] { Command21_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    Command20->Click = [this] { Command20_Click(); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer3->OnTimer = [this] { Timer3_Timer(); };
    Text32->KeyPress = [this](int& k) { Text32_KeyPress(k); };
    // The salaries keep the decimals of their currencies; the amount typed over an item is
    // in whole guaraníes.
    Text2->setQuantity([this] { return CurrencyDecimals(Combo5->Text()); });
    Text6->setQuantity([this] { return CurrencyDecimals(Combo6->Text()); });
    Text30->setQuantity(0);
    construirPagos();
}

void RRHH::Form_Load()
{
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
    Comandos_Consultas::Hora_Servidor();
    const session::Session& s = session::Session::current();

    // Timer1_Timer leaves out the employees whose Hierarquia equals this value. The lists offer A
    // to D, so "1" leaves out none of these levels, while "A" hides that level except for the
    // user's own record.
    Filtro_Hierarquia = Permisos::tiene(P::RRHH_LISTAR_JERARQUIA_A) ? QStringLiteral("1") : QStringLiteral("A");
    Label66->setCaption(Permisos::tiene(P::RRHH_BUSCAR_NO_HABILITADOS) ? QStringLiteral("1") : QStringLiteral("0"));

    QSqlQuery t = db::exec(MYCONEX(), QStringLiteral("SELECT Cod_Servicios, Descripcion FROM rrhh_Servicios ORDER BY Descripcion"));
    while (t.next()) Text14->AddItem(t.value(1).toString());

    for (ComboBox* c : {Combo5, Combo6}) {
        c->AddItem(kG);
        c->AddItem(kUsd);
    }
    Combo7->AddItem(QStringLiteral("SI"));
    Combo7->AddItem(QStringLiteral("NO"));
    for (ComboBox* c : {Combo8, Combo11}) {
        c->AddItem(QStringLiteral("OPERATIVO"));
        c->AddItem(QStringLiteral("COMERCIAL"));
    }
    for (ComboBox* c : {Combo9, Combo10})
        for (const char* h : {"A", "B", "C", "D"}) c->AddItem(QString::fromLatin1(h));
    // Nothing is preselected. The checks in Command21_Click fail on a list left without a choice,
    // so a new employee is not saved with a value nobody picked.
    for (ComboBox* c : {Combo5, Combo6, Combo7, Combo8, Combo11, Combo9, Combo10, Combo3, Combo4}) c->setListIndex(-1);

    // Guaraní boxes the user may use (cash boxes and bank accounts), one entry per matching
    // rights row; every item carries its box code.
    QList<cash::Box> cajas;
    for (const cash::Box& b : cash::usableAccounts(MYCONEX(), {s.userCode, s.isTodos()}))
        if (b.moneda == kG) cajas << b;
    cash::fillBoxList(Combo2, cajas);
    cash::fillBoxList(Combo1, cajas);
    Combo1->setListIndex(-1);
    Combo2->setListIndex(-1);

    // A user without all branches is offered only the session's branch. The card of an employee of
    // another branch can still be saved, because MSHFlexGrid1_Click holds the stored branch in
    // Combo4.
    QSqlQuery suc = s.isTodos()
        ? db::exec(MYCONEX(), QStringLiteral("SELECT Sucursal FROM Sucursal"))
        : db::exec(MYCONEX(), QStringLiteral("SELECT Sucursal FROM Sucursal WHERE Sucursal = ?"), {s.branch});
    while (suc.next()) {
        Combo3->AddItem(suc.value(0).toString());
        Combo4->AddItem(suc.value(0).toString());
    }
    Combo3->setListIndex(-1);
    Combo4->setListIndex(-1);

    if (Permisos::tiene(P::RRHH_VER_TOTALES)) Frame13->setVisible(true);
    // The right has to be stored before botonesAsiento reads it. Command16 is still disabled at
    // this point, so the button for a new entry is the one that shows.
    eliminaAsientos_ = Permisos::tiene(P::RRHH_ELIMINAR_ASIENTO);
    botonesAsiento();
    if (Permisos::tiene(P::RRHH_MODIFICAR_FUNCIONARIO)) Command10->setVisible(true);
    // Kept for display only: the list and the card leave the salary empty without it.
    // Command3_Click asks Permisos again before it writes a salary.
    verSueldo_ = Permisos::tiene(P::RRHH_VER_SUELDO);
    if (verSueldo_) Text17->setVisible(false);
    if (Permisos::tiene(P::RRHH_GENERAR_SUELDO)) Frame12->setVisible(true);
}

void RRHH::Timer1_Timer()
{
    // Back to 0 first, so the load runs once for each arming: at the start, and again when
    // Text20_Change sets the interval.
    Timer1->setInterval(0);
    MSHFlexGrid1->move(px(120), MSHFlexGrid1->y());
    MSHFlexGrid1->setVisible(false);
    MSHFlexGrid1->Clear();
    // The title row and one blank row are what remains when nothing is found. The first record
    // found cuts this back to one row, so that it lands directly under the titles.
    MSHFlexGrid1->setRows(2);

    const QString buscar = Text20->text();
    // The level filter lets the user's own record through at any level. Its brackets are needed
    // because the name and state conditions are joined on with AND; without them the OR would let
    // that record skip those conditions.
    QString sql = QStringLiteral(
        "SELECT Cod_Funcionario, Nombre, Fecha_Nascimiento, Fecha_Entrada, Fecha_Salida, Sueldo, Vendedor, "
        "Montador, Cargo, Mes_Sueldo, Telefono, Sucursal, Ci_Ruc, Moneda, Periodo, Habilitado, Departamento, "
        "Hierarquia, Proyectista, Gerencia, Financiero, Obs, Comercial, Hora_Extra FROM Funcionarios "
        "WHERE (Hierarquia <> ? OR Cod_Funcionario = ?) AND ");
    QVariantList binds{Filtro_Hierarquia, session::Session::current().employeeCode};
    // An empty search lists only enabled employees, whatever the user's rights. With a text, the
    // flag in Label66 widens the search to every state but '3'; without the flag it stays at '1'.
    if (buscar.isEmpty()) {
        sql += QStringLiteral("Habilitado = '1'");
    } else {
        sql += QStringLiteral("Nombre LIKE ? AND ");
        binds << db::likeContains(buscar);
        sql += Label66->Caption() == QLatin1String("1") ? QStringLiteral("Habilitado <> '3'") : QStringLiteral("Habilitado = '1'");
    }
    QSqlQuery q = db::exec(MYCONEX(), sql, binds);
    // The server's date counts, so a wrong clock on the workstation does not shift the periods;
    // the local date is used only when the server's is not valid.
    const QDate hoy = Comandos_Consultas::FECHA_SERVIDOR.isValid() ? Comandos_Consultas::FECHA_SERVIDOR.date()
                                                                   : QDate::currentDate();
    int cantidad = 0;
    Decimal totalG, totalOtro;
    bool hay = false;
    MSHFlexGrid1->setCols(F_Cols);
    while (q.next()) {
        if (!hay) {
            MSHFlexGrid1->setRows(1);
            hay = true;
        }
        QStringList cells;
        for (int c = 0; c < F_Cols; ++c) {
            const QVariant v = q.value(c);
            // The cells are also the source of the card. Dates are written in ISO form and the
            // salary in SQL form because MSHFlexGrid1_Click parses them back that way. Without the
            // salary right the amount is not put in the grid at all, not even in the hidden
            // column.
            if (v.isNull()) cells << QString();
            else if (c == F_Nasc || c == F_Entrada || c == F_Salida) cells << Format(v.toDate(), QStringLiteral("yyyy-mm-dd"));
            else if (c == F_Sueldo) cells << (verSueldo_ ? Decimal::fromVariant(v).toSql() : QString());
            else cells << v.toString();
        }
        const QDate salida = q.value(F_Salida).toDate();
        // An exit date after today means the employee still works, so the period is worked out
        // afresh up to today. With an earlier date, today's date or none, the Periodo stored in
        // the record is shown.
        if (salida.isValid() && salida > hoy) cells[F_Periodo] = Periodo(q.value(F_Entrada).toDate(), hoy);
        // The totals take the salary from the query and not from the cell, which is empty for a
        // user without the salary right. What is not G$, a missing currency included, goes into
        // the second total.
        ++cantidad;
        (q.value(F_Moneda).toString() == kG ? totalG : totalOtro) += Decimal::fromVariant(q.value(F_Sueldo));
        MSHFlexGrid1->AddItem(cells.join(QLatin1Char('\t')));
    }
    if (hay) {
        Label49->setCaption(QString::number(cantidad));
        Label51->setCaption(Format(totalG, QStringLiteral("#,##0")));
        Label53->setCaption(Format(totalOtro, QStringLiteral("#,###.#0")));
    }
    static const char* const titulos[F_Cols] = {"COD", "NOMBRE", "FECHA NASC", "FECHA ENTR", "FECHA SALID", "SUELDO",
                                                "", "", "CARGO", "ESTADO MES", "TELEFONO", "SUCURSAL", "", "",
                                                "PERIODO", "", "", "", "", "", "", "", "", ""};
    // A width of 0 hides a column but keeps its text, which the card needs: salary, currency and
    // the role flags travel this way.
    static const int anchos[F_Cols] = {800, 5200, 1200, 0, 0, 0, 0, 0, 3050, 0, 1500, 1300, 0, 0, 1900,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < F_Cols; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
        MSHFlexGrid1->setColWidth(c, anchos[c]);
    }
    MSHFlexGrid1->setVisible(true);
}

void RRHH::Text20_Change()
{
    // A change of the text only arms the timer; Timer1_Timer then reads the list with whatever the
    // field holds at that moment.
    Timer1->setInterval(1);
}

void RRHH::MSHFlexGrid1_Click()
{
    FlexGrid* g = MSHFlexGrid1;
    const int r = g->MouseRow();
    g->setRow(r);
    // The titles and the blank row of an empty list open nothing. The test comes before any frame
    // is switched, so such a click leaves the list state as it is.
    if (r < 1 || r >= g->Rows() || g->TextMatrix(r, F_Cod).isEmpty()) return;
    auto cell = [&](int c) { return g->TextMatrix(r, c); };

    Frame2->setVisible(false);
    Frame11->setVisible(true);
    Frame12->setVisible(false);
    g->setVisible(false);
    MSHFlexGrid2->setVisible(false);

    Label15->setCaption(cell(F_Cod));
    Text5->setText(cell(F_Nombre));
    // Timer1_Timer wrote the dates in ISO form and the masks want the screen's form; an empty or
    // unreadable cell empties the mask.
    auto fechaCampo = [](const QString& iso) {
        const QDate d = QDate::fromString(iso, Qt::ISODate);
        return d.isValid() ? FormatDate(d) : QString();
    };
    MaskEdBox4->setText(fechaCampo(cell(F_Nasc)));
    MaskEdBox5->setText(fechaCampo(cell(F_Entrada)));
    // The exit date is the one field read again from the table and not from the list; a NULL
    // leaves the mask empty.
    const QVariant salida = db::scalar(MYCONEX(), QStringLiteral("SELECT Fecha_Salida FROM Funcionarios WHERE Cod_Funcionario = ?"),
                                       {cell(F_Cod)});
    MaskEdBox6->setText(salida.toDate().isValid() ? FormatDate(salida.toDate()) : QString());
    Text7->setText(cell(F_Cargo));
    Text8->setText(cell(F_Telefono));
    // What the record holds stays valid without a new choice in the lists.
    Combo4->hold(cell(F_Sucursal));
    Check5->setValue(cell(F_Vendedor).toInt());
    Check4->setValue(cell(F_Montador).toInt());
    Text18->setText(cell(F_Ci));
    // Only '2' shows as NO. Any other state shows as SI, and Command3_Click writes SI back as '1'.
    Combo7->setText(cell(F_Habilitado) == QLatin1String("2") ? QStringLiteral("NO") : QStringLiteral("SI"));
    Combo8->hold(cell(F_Dpto));
    Combo9->hold(cell(F_Hierarquia));
    Check3->setValue(cell(F_Proyectista).toInt());
    Check8->setValue(cell(F_Gerencia).toInt());
    Check7->setValue(cell(F_Financiero).toInt());
    Text29->setPlainText(cell(F_Obs));
    Check11->setValue(cell(F_Comercial).toInt());
    Check13->setValue(cell(F_HoraExtra).toInt());
    if (verSueldo_) {
        Combo6->setText(cell(F_Moneda));
        // Reads back what toSql wrote into the cell. A NULL salary arrives as an empty cell and
        // shows as 0.
        const auto v = Decimal::fromSql(cell(F_Sueldo));
        Text6->setText(mostrarSueldo(v.value_or(Decimal()), Combo6->Text()));
    } else {
        Combo6->setListIndex(-1);
        Text6->clear();
    }

    MSHFlexGrid2->Clear();
    MSHFlexGrid2->setRows(2);
    // The account is read on the timer, after this handler has put the card in place; until then
    // its grid stays hidden. Label15 must already hold the code, since the query is bound to it.
    Timer3->setInterval(1);
    Frame7->setVisible(false);
    Frame4->setVisible(true);
}

// The background of the twelve fields an edit opens.
void RRHH::fondoEdicion(quint32 color)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Text5, Text6, Text7, Text8, Text18, Combo6, Combo8, Combo9,
                                                      MaskEdBox4, MaskEdBox5, MaskEdBox6, Combo4}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, vbColor(color));
        w->setPalette(p);
    }
}

void RRHH::Command10_Click()
{
    if (!Command10->isEnabled()) return;
    // The right is asked at the press too, not only when Form_Load shows the button, and once more
    // in Command3_Click when the card is saved.
    if (!Permisos::tiene(P::RRHH_MODIFICAR_FUNCIONARIO)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        return;
    }
    Command10->setEnabled(false);
    Frame5->setEnabled(true);
    fondoEdicion(vbWhite);
    Command3->setEnabled(true);
    Frame8->setVisible(true);
    focusIfPossible(Text5);
}

// Closes what Command10_Click opened: the frame is locked, the background changes back and the
// edit button is offered again. The database is not touched.
void RRHH::Command2_Click()
{
    Frame5->setEnabled(false);
    fondoEdicion(vbInactiveTitleBar);
    Command3->setEnabled(false);
    Command10->setEnabled(true);
    Frame8->setVisible(false);
}

void RRHH::Command3_Click()
{
    if (!Permisos::tiene(P::RRHH_MODIFICAR_FUNCIONARIO)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        return;
    }
    // The exit date is as compulsory as the other two, also for someone still employed, whose exit
    // date then lies after today (see Timer1_Timer). Document number, post, telephone and notes
    // may stay empty.
    if (Text5->text().trimmed().isEmpty() || !ParseDate(MaskEdBox4->Text()) || !ParseDate(MaskEdBox5->Text()) ||
        !ParseDate(MaskEdBox6->Text()) || !Combo4->inList(true) || !Combo7->inList(true) || !Combo8->inList(true) ||
        !Combo9->inList(true)) {
        MsgBox(QStringLiteral("POR FAVOR COMPLETE TODOS OS CAMPOS"), vbOKOnly);
        return;
    }
    // Without the right the salary fields on the card are blank, so they are neither checked here
    // nor written below.
    const bool sueldo = Permisos::tiene(P::RRHH_VER_SUELDO);
    std::optional<Decimal> monto;
    if (sueldo) {
        monto = leerSueldo(Text6->text(), Combo6->Text());
        if (!monto || (Combo6->Text() != kG && Combo6->Text() != kUsd)) {
            MsgBox(QStringLiteral("POR FAVOR COMPLETE TODOS OS CAMPOS"), vbOKOnly);
            return;
        }
    }
    QString sql = QStringLiteral(
        "UPDATE Funcionarios SET Nombre = ?, Fecha_Nascimiento = ?, Fecha_Entrada = ?, Fecha_Salida = ?, "
        "Vendedor = ?, Montador = ?, Cargo = ?, Telefono = ?, Sucursal = ?, Ci_Ruc = ?, Habilitado = ?, "
        "Departamento = ?, Hierarquia = ?, Proyectista = ?, Gerencia = ?, Financiero = ?, Obs = ?, Comercial = ?, "
        "Hora_Extra = ?");
    // The values follow the question marks of the SET list one by one; a new column has to go in
    // the same place in both.
    QVariantList b{Text5->text(), fecha(MaskEdBox4), fecha(MaskEdBox5), fecha(MaskEdBox6), flag(Check5), flag(Check4),
                   Text7->text(), Text8->text(), Combo4->Text(), Text18->text(),
                   Combo7->Text() == QLatin1String("SI") ? QStringLiteral("1") : QStringLiteral("2"), Combo8->Text(),
                   Combo9->Text(), flag(Check3), flag(Check8), flag(Check7), Text29->toPlainText(), flag(Check11),
                   flag(Check13)};
    // Without the salary right the stored salary and currency stay as they are.
    if (sueldo) {
        // The two optional columns and their values are added together and before the WHERE, so
        // that marks and values stay in step.
        sql += QStringLiteral(", Sueldo = ?, Moneda = ?");
        b << monto->toSql() << Combo6->Text();
    }
    sql += QStringLiteral(" WHERE Cod_Funcionario = ?");
    // The code goes in before the key is made, so equal data saved for two employees makes two
    // different documents.
    b << Label15->Caption();
    const db::Document doc{db::documentKey(QStringLiteral("MODIFICAR FUNCIONARIO"), b),
                           QStringLiteral("DATOS DEL FUNCIONARIO %1").arg(Text5->text())};
    db::transact(BD_S(), doc, [&] { db::exec(BD_S(), sql, b); });
    reiniciar();
}

void RRHH::Command21_Click()
{
    // A new employee needs a salary whatever the user's rights, unlike an edit, because there is
    // no stored one to keep.
    const auto sueldo = leerSueldo(Text2->text(), Combo5->Text());
    if (Text1->text().trimmed().isEmpty() || !ParseDate(MaskEdBox1->Text()) || !ParseDate(MaskEdBox2->Text()) ||
        !ParseDate(MaskEdBox3->Text()) || !sueldo || (Combo5->Text() != kG && Combo5->Text() != kUsd) ||
        !Combo3->inList(true) || !Combo11->inList(true) || !Combo10->inList(true)) {
        MsgBox(QStringLiteral("POR FAVOR COMPLETE TODOS OS CAMPOS"), vbOKOnly);
        return;
    }
    // Eighteen values for the eighteen marks of the INSERT. Habilitado is not among them: it is
    // the fixed '1' between Moneda and Departamento, so a new employee starts enabled.
    const QVariantList ficha = {Text1->text(),  fecha(MaskEdBox1), fecha(MaskEdBox2), fecha(MaskEdBox3),
                                sueldo->toSql(), flag(Check6),     flag(Check2),      Text3->text(),
                                Text4->text(),   Combo3->Text(),   Text19->text(),    Combo5->Text(),
                                Combo11->Text(), Combo10->Text(),  flag(Check1),      flag(Check10),
                                flag(Check9),    flag(Check12)};
    // The new employee the card was opened for, as it holds it: the same card pressed again is
    // one intent.
    const db::Document doc{db::documentKey(QStringLiteral("NUEVO FUNCIONARIO"), ficha),
                           QStringLiteral("NUEVO FUNCIONARIO %1").arg(Text1->text()), &nuevoFuncionario_};
    db::transact(BD_S(), doc, [&] {
        db::exec(BD_S(),
                 QStringLiteral("INSERT INTO Funcionarios (Nombre, Fecha_Nascimiento, Fecha_Entrada, Fecha_Salida, Sueldo, "
                                "Vendedor, Montador, Cargo, Telefono, Sucursal, Ci_Ruc, Moneda, Habilitado, Departamento, "
                                "Hierarquia, Proyectista, Gerencia, Financiero, Comercial) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, ?)"),
                 ficha);
    });
    reiniciar();
}

void RRHH::Command20_Click()
{
    reiniciar();
}

void RRHH::Command1_Click()
{
    // Starts a new intent for the card being opened. The document in Command21_Click points to it,
    // so it has to begin before OK can be pressed.
    nuevoFuncionario_.begin();
    Frame1->setVisible(true);
    Frame2->setVisible(false);
    Frame12->setVisible(false);
    MSHFlexGrid1->setVisible(false);
    Frame1->move(px(4500), px(1000));
    Frame7->setVisible(false);
    focusIfPossible(Text19);
}

void RRHH::Command5_Click()
{
    Unload();
}

void RRHH::Command12_Click()
{
    reiniciar();
}

// Brings the form back to its starting state without resetting each control: it is unloaded, and
// the form RRHH::get() then returns is shown. The showing waits for the event loop so that the
// click handler that called this can return first; ShowModal called directly would run inside that
// handler.
void RRHH::reiniciar()
{
    Unload();
    QPointer<RRHH> fresco = RRHH::get();
    // The call is tied to the form, so Qt drops it when the form is gone by then. The visibility
    // test keeps a form that is already open from being shown again.
    QTimer::singleShot(0, fresco, [fresco] {
        if (fresco && !fresco->isVisible()) fresco->ShowModal();
    });
}

// Gives one row for each item number of the employee whose confirmed movements do not net to zero.
// Settlement lines carry the number of the item they settle, so the sum is what is still open: a
// credit of 100.000 with 40.000 settled gives 60.000, and once the rest is settled HAVING drops
// the item. The descriptive fields come from the first row of the number, the one with the lowest
// Cod_Movimientos.
QString RRHH::cuentaSql()
{
    return QStringLiteral(
        "SELECT e.Fecha, e.Asiento_rh, e.Obs, t.credito, t.debito, t.Lanz_rh, e.Debito_Credito_rh, e.Cod_Asiento_rh, "
        "e.Asiento_rh, e.Cod_Central_Costo, e.Central_Costo, e.Cod_Tipo_Gasto, e.Tipo_Gasto, e.Cod_Cliente, e.Cliente, "
        "e.Cod_proyecto, e.Proyecto FROM ("
        "  SELECT Lanz_rh, MIN(Cod_Movimientos) AS primero, SUM(RH_Credito - RH_Debito) AS credito, "
        "         SUM(RH_Debito - RH_Credito) AS debito FROM Movimientos "
        "  WHERE Cod_Funcionario = ? AND Serie IN ('RH', 'RH_L', 'RH_A') AND Confirmado_Pendiente = '1' "
        "  GROUP BY Lanz_rh HAVING SUM(RH_Credito - RH_Debito) <> 0) t "
        "JOIN Movimientos e ON e.Cod_Movimientos = t.primero ORDER BY t.Lanz_rh");
}

// Chooses between the two buttons that share a place. Deleting needs the right and an item picked
// in MSHFlexGrid2_Click, which enables Command16; otherwise a new entry is offered, but only while
// the grid is disabled. With the grid enabled and nothing picked, neither shows. Call it after
// changing any of these states.
void RRHH::botonesAsiento()
{
    // The settlement's selection mode (the grid takes clicks) offers no new entry.
    const bool eliminar = eliminaAsientos_ && Command16->isEnabled();
    Command16->setVisible(eliminar);
    Command30->setVisible(!eliminar && !MSHFlexGrid2->isEnabled());
}

void RRHH::Timer3_Timer()
{
    Timer3->setInterval(0);
    // The item picked before may not be in the account about to be read, so deleting stays closed
    // until a row is clicked again.
    Command16->setEnabled(false);
    botonesAsiento();
    FlexGrid* g = MSHFlexGrid2;
    g->setVisible(false);
    g->Clear();
    g->setRows(2);
    g->setCols(A_Cols);
    // The map has to describe the rows of the grid. A number left over from another employee could
    // lend its amounts to an item of this one.
    abiertos_.clear();

    QSqlQuery q = db::exec(MYCONEX(), cuentaSql(), {Label15->Caption()});
    bool hay = false;
    while (q.next()) {
        if (!hay) {
            g->Clear();
            g->setRows(1);
            hay = true;
        }
        // An empty side is read as credit. The query gives the net with both signs and the item
        // takes the one of its own side: a debit of 80.000 with 30.000 settled shows 50.000 under
        // DEBITO and 0 under CREDITO.
        const bool credito = q.value(6).toString().trimmed() == QLatin1String("0") || q.value(6).toString().isEmpty();
        QStringList c(A_Cols);
        const QDate f = q.value(0).toDate();
        c[A_Fecha] = f.isValid() ? FormatDate(f) : QString();
        c[A_Desc] = q.value(1).toString();
        c[A_Obs] = q.value(2).toString();
        c[A_Credito] = credito ? Decimal::fromVariant(q.value(3)).toSql() : QStringLiteral("0");
        c[A_Debito] = credito ? QStringLiteral("0") : Decimal::fromVariant(q.value(4)).toSql();
        c[A_Tipo] = q.value(6).toString();
        c[A_Lanz] = q.value(5).toString();
        for (int i = 0; i < 10; ++i) c[9 + i] = q.value(7 + i).toString();
        // The exact amounts are kept by item number because the cells are rounded to whole
        // guaraníes further down; abiertoExacto looks them up here.
        abiertos_[c[A_Lanz]] = {Decimal::fromSql(c[A_Credito]).value_or(Decimal()),
                                Decimal::fromSql(c[A_Debito]).value_or(Decimal())};
        g->AddItem(c.join(QLatin1Char('\t')));
    }
    g->setCols(A_Cols);
    static const char* const titulos[] = {"FECHA", "DESCRIPCION", "OBSERVACION", "CREDITO", "DEBITO", "SEL", "VALOR"};
    static const int anchos[A_Cols] = {1100, 2000, 4200, 1200, 1200, 650, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < 7; ++c) g->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    for (int c = 0; c < A_Cols; ++c) g->setColWidth(c, anchos[c]);
    g->setColAlignment(A_Obs, 0);

    Decimal totalC, totalD;
    for (int r = 1; r < g->Rows(); ++r) {
        // In an account without items the only row is the blank one, which has no date and is
        // passed over.
        if (g->TextMatrix(r, A_Fecha).isEmpty()) continue;
        const Decimal cr = Decimal::fromSql(g->TextMatrix(r, A_Credito)).value_or(Decimal());
        const Decimal db_ = Decimal::fromSql(g->TextMatrix(r, A_Debito)).value_or(Decimal());
        // The balance is the net of the exact open amounts, shown in whole guaraníes only
        // once summed: items of 10,50 and of 5,25 twice owed back net 0, not 11 - 5 - 5.
        totalC += cr;
        totalD += db_;
        g->setTextMatrix(r, A_Credito, Format(cr, QStringLiteral("#,##0")));
        g->setTextMatrix(r, A_Debito, Format(db_, QStringLiteral("#,##0")));
        // Each item starts marked and with its whole open amount as value, so a settlement begins
        // with everything and the user takes out what is not wanted. A net that is not above zero
        // leaves the value at 0.
        g->setTextMatrix(r, A_Sel, kMarca);
        Decimal valor;
        if (cr > 0) valor = cr;
        if (db_ > 0) valor = db_;
        g->setTextMatrix(r, A_Valor, Format(valor, QStringLiteral("#,##0")));
    }
    Label33->setCaption(Format(AsCurrency(totalC - totalD, kG), QStringLiteral("#,##0")));
    for (int c = 0; c < A_Cols; ++c) {
        g->setRow(0);
        g->setCol(c);
        g->setCellBackColor(kLightGreen);
        g->setCellFontBold(true);
    }
    g->setVisible(true);
    Frame4->setVisible(true);
}

// The open amount of an item row: its credit, or its debit when that is above zero.
Decimal RRHH::abierto(int row) const
{
    // Works on the rounded amounts the grid shows. This is the limit for a typed amount and the
    // value a new mark puts back. At most one side is above zero, since Timer3_Timer writes 0 on
    // the other.
    const Decimal cr = numero(MSHFlexGrid2->TextMatrix(row, A_Credito));
    const Decimal db_ = numero(MSHFlexGrid2->TextMatrix(row, A_Debito));
    Decimal v;
    if (cr > 0) v = cr;
    if (db_ > 0) v = db_;
    return v;
}

RRHH::Abierto RRHH::abiertoExacto(int row) const
{
    // The map has the amounts before rounding; a row whose number is not in it falls back on its
    // cells.
    const auto i = abiertos_.find(MSHFlexGrid2->TextMatrix(row, A_Lanz));
    if (i != abiertos_.end()) return i->second;
    return {numero(MSHFlexGrid2->TextMatrix(row, A_Credito)), numero(MSHFlexGrid2->TextMatrix(row, A_Debito))};
}

Decimal RRHH::aLiquidar(int row) const
{
    const Decimal valor = numero(MSHFlexGrid2->TextMatrix(row, A_Valor));
    const Abierto a = abiertoExacto(row);
    Decimal exacto;
    if (a.credito > 0) exacto = a.credito;
    if (a.debito > 0) exacto = a.debito;
    // A value equal to the rounded open amount stands for the whole item, so the exact amount is
    // taken and no cents stay open: an item of 10,50 shows 11, and 11 gives 10,50. A typed 6
    // differs from 11 and is taken as it is.
    return exacto > 0 && AsCurrency(exacto, kG) == valor ? exacto : valor;
}

Decimal RRHH::seleccion() const
{
    FlexGrid* g = MSHFlexGrid2;
    Decimal total;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, A_Fecha).isEmpty() || g->TextMatrix(r, A_Sel) != kMarca) continue;
        const Decimal v = aLiquidar(r);
        const Abierto a = abiertoExacto(r);
        if (a.credito > 0) total += v;
        if (a.debito > 0) total -= v;
    }
    return AsCurrency(total, kG);
}

void RRHH::recalcular()
{
    // After loading, this label shows the balance of the whole account; from the first change of a
    // mark or value on, it shows the net of the marked rows.
    Label33->setCaption(Format(seleccion(), QStringLiteral("#,##0")));
}

void RRHH::MSHFlexGrid2_Click()
{
    FlexGrid* g = MSHFlexGrid2;
    Text30->clear();
    // Remembered for Text30_KeyPress, which runs later and has to know the row its amount belongs
    // to.
    filaClic_ = g->MouseRow();
    const int col = g->MouseCol();
    if (filaClic_ == 0) {
        g->setVisible(true);
        return;
    }
    Text30->setVisible(false);
    // The empty row of an account without items takes no mark and no amount.
    if (filaClic_ < 1 || filaClic_ >= g->Rows() || g->TextMatrix(filaClic_, A_Fecha).isEmpty()) return;
    if (col == A_Valor) {
        // Lays the field over the VALOR cell: 360 is the top of the grid in its frame and each row
        // counts 270, so row 3 puts it at 1170.
        Text30->move(px(10430), px(360 + 270 * filaClic_));
        Text30->setVisible(true);
        Text30->setFocus();
    }
    if (col == A_Sel) {
        g->setVisible(false);
        if (g->TextMatrix(filaClic_, A_Sel) == kMarca) {
            g->setTextMatrix(filaClic_, A_Sel, QString());
        } else {
            // A new mark starts again from the whole open amount, replacing a part typed earlier.
            // Taking a mark off leaves the value in its cell, where seleccion ignores it.
            g->setTextMatrix(filaClic_, A_Sel, kMarca);
            g->setTextMatrix(filaClic_, A_Valor, Format(abierto(filaClic_), QStringLiteral("#,##0")));
        }
        recalcular();
    }
    // The cell is read after the toggle above. A click that takes the mark off finds it empty and
    // leaves the picked item as it was; a click that sets the mark, or hits any other filled cell,
    // picks the row's item for Command16_Click.
    if (!g->TextMatrix(filaClic_, col).isEmpty()) {
        Label25->setCaption(g->TextMatrix(filaClic_, A_Lanz));
        Command16->setEnabled(true);
        botonesAsiento();
    }
    g->setVisible(true);
}

void RRHH::Text30_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) {
        KeyAscii = keys_.SOLONUMERO(KeyAscii);
        return;
    }
    FlexGrid* g = MSHFlexGrid2;
    const QString typed = Text30->text().trimmed();
    Text30->setVisible(false);
    // The field is already hidden here, so Enter without an amount just closes it and keeps the
    // old value.
    if (typed.isEmpty() || filaClic_ < 1 || filaClic_ >= g->Rows()) return;
    g->setRow(filaClic_);
    // Only an amount above zero and up to the item's open amount is taken, in whole
    // guaraníes as the cell shows it.
    auto v = ParseAmount(typed);
    if (v) v = AsCurrency(*v, kG);
    const Decimal limite = abierto(filaClic_);
    // A refused amount leaves the cell as it was. The limit is the amount shown: for an item of
    // 10,50, shown as 11, a typed 11 passes and aLiquidar turns it back into 10,50, while 12 is
    // refused. Rounding came first, so an amount that rounds to 0 is refused too.
    if (!v || *v <= 0 || *v > limite) return;
    g->setTextMatrix(filaClic_, A_Valor, Format(*v, QStringLiteral("#,##0")));
    Text30->clear();
    recalcular();
}

void RRHH::Text32_KeyPress(int& KeyAscii)
{
    // Escape opens the project search from this field. Every key, Escape included, then passes
    // through NAO_DIJITAR.
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proyectos::Label2, QStringLiteral("RRHH_Comision"));
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void RRHH::Command16_Click()
{
    // A click queued before the button was disabled can still arrive, so its state is tested here
    // again.
    if (!Command16->isEnabled()) return;
    if (!Permisos::tiene(P::RRHH_ELIMINAR_ASIENTO)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        return;
    }
    // This local flag hides the helper function numero for the rest of the handler.
    bool numero = false;
    const qint64 lanz = Label25->Caption().trimmed().toLongLong(&numero);
    // A caption that holds no positive number ends the handler here, before the user is asked
    // anything.
    if (!numero || lanz <= 0) return;
    if (MsgBox(QStringLiteral("Esta seguro que desea ELIMINAR "), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes) return;
    const QString empleado = Label15->Caption();
    // Number and employee together identify the item, here as in the DELETE: another employee's
    // item may carry the same number, and it must stay.
    const db::Document doc{db::documentKey(QStringLiteral("ELIMINAR ASIENTO RRHH"), {lanz, empleado}),
                           QStringLiteral("ELIMINACION DEL ASIENTO %1 DE %2").arg(QString::number(lanz), Text5->text())};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // An item already settled in part, paid out of a box or tied to an allowance stays:
        // deleting it would change boxes, receipts and history after the fact. The locked
        // read takes the account's turn, which a settlement of the item takes too, so that
        // the two never both commit on two nodes of a cluster. What it found is kept with
        // the write.
        const bool pagado = ledger::accountItemPaid(BD_S(), lanz, empleado, 0, true);
        db::keep(BD_S(), QStringLiteral("pagado"), pagado);
        if (!pagado)
            db::exec(BD_S(), QStringLiteral("DELETE FROM Movimientos WHERE Lanz_rh = ? AND Cod_Funcionario = ?"),
                     {lanz, empleado});
    });
    // The answer is taken from the values kept with the write and not from a variable set inside
    // the block, so it does not depend on the block having run at this press.
    if (kept.value(QStringLiteral("pagado")).toBool()) {
        MsgBox(ledger::paidItemMessage(), vbOKOnly);
        return;
    }
    // The deleted item is no longer offered, not even to a click queued during the write;
    // the account, read afresh, shows on the timer.
    Command16->setEnabled(false);
    Timer3->setInterval(1);
}
