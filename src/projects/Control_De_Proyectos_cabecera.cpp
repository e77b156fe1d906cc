// The header: its fields and look-ups, the Enter order through the screen, NUEVO, the
// creation of a project with its first ambiente (and of further ambientes), and SALVAR.
#include "projects/Control_De_Proyectos.h"

#include "lookup/Buscar_Cliente.h"
#include "lookup/Buscar_Funcionario.h"
#include "lookup/Buscar_Proveedores.h"
#include "lookup/Lookup.h"
#include "projects/Proyectos_Registro.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;

namespace {

// Label4 shows this text while the project has no number yet. Command35_Click, Command10_Click and
// Command28_Click compare the caption with it to choose their path, so the text that is set and
// the text that is tested must stay one constant.
const QString kNuevo = QStringLiteral("NUEVO");
// The placeholder of Combo6. While it is shown, Enter does not leave the list and Command35_Click
// returns at once.
const QString kSeleccione = QStringLiteral("SELECCIONE TIPO DE PRODUCTO");

// The supplier's name for the code in `code`, into `name`; a code that names no supplier
// leaves the name as it was.
void supplierName(const TextBox* code, TextBox* name)
{
    // The Change handlers call this, so it meets half-typed and empty codes too. A text without a
    // code ends here, before the database is asked.
    const auto c = lookup::codeOf(code->Text());
    if (!c) return;
    const QVariant v = db::scalar(MYCONEX(),
                                  QStringLiteral("SELECT Proveedor FROM Proveedores WHERE Cod_Proveedores = ? "
                                                 "ORDER BY Proveedor"),
                                  {*c});
    if (v.isValid()) name->setText(v.toString());
}

// A commission typed in a "COM %" field: empty is "not given"; anything else must be a number.
bool comision(const TextBox* t, std::optional<Decimal>& out)
{
    // The reset comes first, so that an empty field ends with no value, whatever `out` held
    // before.
    out.reset();
    if (t->Text().trimmed().isEmpty()) return true;
    out = ParseBoundedAmount(t->Text());
    return out.has_value();
}

}  // namespace

// ---------------------------------------------------------------- field wiring

void Control_De_Proyectos::conectarCampos()
{
    for (TextBox* t : {Text1, Text2, Text3, Text5, Text7, Text8, Text9, Text10, Text12, Text18, Text21, Text24, Text29,
                       Text31, Text34, Text35, Text37, Text51})
        t->UpperCase = true;
    for (TextArea* t : {Text6, Text16, Text23, Text25, Text26}) t->UpperCase = true;
    Text20->UpperCase = true;
    Combo2->UpperCase = true;

    // Enter moves on.
    auto siguiente = [](auto* from, QWidget* to) {
        // The target is captured when the screen is wired, so this suits only fields whose next
        // stop is fixed. Where it depends on the state of the screen, the field gets its own
        // handler further down.
        from->KeyPress = [to](int& k) { enterMovesOn(k, to); };
    };
    // The five fields wired through this one are text areas, where Enter is also an editing key
    // and not just a way to move on.
    auto siguienteSinSalto = [](auto* from, QWidget* to) {
        from->KeyPress = [to](int& k) { enterDiscarded(k, to); };
    };
    siguiente(MaskEdBox2, Text27);
    siguiente(MaskEdBox3, Command29);
    siguiente(MaskEdBox4, Text24);
    siguiente(MaskEdBox5, Check1);
    siguiente(Option1, Text7);
    siguiente(Option2, Text7);
    for (OptionButton* o : {Option3, Option4, Option5, Option6}) siguiente(o, Command11);
    siguiente(Option13, Text26);
    siguiente(Option14, Text26);
    siguiente(Check1, Check2);
    siguiente(Check2, Command38);
    siguiente(Text2, Text1);
    siguiente(Text1, Text3);
    siguiente(Text31, Text29);
    siguiente(Text29, Text34);
    siguiente(Text34, Text51);
    siguiente(Text51, Command9);
    siguiente(Text7, Text18);
    siguiente(Text18, Combo2);
    siguiente(Text8, Text10);
    siguiente(Text10, Text9);
    siguiente(Text9, Text12);
    siguiente(Text12, Text6);
    siguiente(Text24, Text25);
    siguiente(Text35, Text47);
    siguiente(Text36, Combo3);
    siguiente(Combo3, MaskEdBox3);
    siguienteSinSalto(Text6, Text23);
    siguienteSinSalto(Text23, Command27);
    siguienteSinSalto(Text25, Option3);
    siguienteSinSalto(Text26, Command20);
    siguienteSinSalto(Text16, Text36);

    // Frame29 is tested at the moment Enter is pressed. While it is visible the path runs Text3,
    // Text21, Combo1; otherwise it takes in Text45, Text50 and Text11 as well.
    Text3->KeyPress = [this](int& k) { enterMovesOn(k, Frame29->Visible() ? static_cast<QWidget*>(Text21) : Text45); };
    // The cast gives both branches one type: a ComboBox pointer and a TextBox pointer do not
    // convert to each other in a conditional expression.
    Text21->KeyPress = [this](int& k) { enterMovesOn(k, Frame29->Visible() ? static_cast<QWidget*>(Combo1) : Text11); };
    Text50->KeyPress = [this](int& k) {
        // The move is decided on the key as pressed, before SOLONUMERO may replace it. With the
        // two calls swapped, Enter would depend on what the filter lets through.
        enterMovesOn(k, Text21);
        k = keys_.SOLONUMERO(k);
    };
    Text37->KeyPress = [this](int& k) {
        enterMovesOn(k, Combo1);
        k = keys_.SOLONUMERO(k);
    };

    // The list-only combos: Enter moves on, every other key is dropped.
    auto lista = [this](ComboBox* c, std::function<QWidget*()> next) {
        // `next` is held by value, since the parameter is gone once the wiring ends, and it is
        // asked again at each Enter. A null result leaves the focus where it is.
        c->KeyPress = [this, next](int& k) {
            if (k == vbKeyReturn) {
                if (QWidget* w = next()) focusIfPossible(w);
            }
            k = keys_.NAO_DIJITAR(k);
        };
    };
    // Enter stays on Combo1 until something other than ELEGIR, the text NUEVO puts there, has been
    // chosen.
    lista(Combo1, [this]() -> QWidget* { return Combo1->Text() != QStringLiteral("ELEGIR") ? Combo7 : nullptr; });
    lista(Combo7, [this]() -> QWidget* { return !Combo1->Text().isEmpty() ? Text31 : nullptr; });
    lista(Combo2, [this]() -> QWidget* { return Text8; });
    lista(Combo5, [this]() -> QWidget* { return Text20; });
    lista(Combo6, [this]() -> QWidget* { return Combo6->Text() != kSeleccione ? Command35 : nullptr; });
    lista(Combo8, [this]() -> QWidget* { return Command24; });
    lista(Combo4, []() -> QWidget* { return nullptr; });
    // Text20 is a combo in spite of its name, as `lista` takes nothing else. Its text therefore
    // comes from the list or from code, not from typing.
    lista(Text20, [this]() -> QWidget* { return Text7; });
    blockDeleteOn({Combo2, Combo4, Combo6, Combo8});

    Text27->KeyPress = [this](int& k) { Text27_KeyPress(k); };
    Text11->KeyPress = [this](int& k) { Text11_KeyPress(k); };
    Text41->KeyPress = [this](int& k) { Text41_KeyPress(k); };
    Text45->KeyPress = [this](int& k) { Text45_KeyPress(k); };
    Text46->KeyPress = [this](int& k) { Text46_KeyPress(k); };
    Text41->Change = [this] { Text41_Change(); };
    // Text45 and Text46 drop typed characters in KeyPress, so a new code can be noticed only
    // through Change.
    Text45->Change = [this] { Text45_Change(); };
    Text46->Change = [this] { Text46_Change(); };
    Text47->KeyPress = [this](int& k) { Text47_KeyPress(k); };
    Text49->KeyPress = [this](int& k) { Text49_KeyPress(k); };
    Text47->Change = [this] { Text47_Change(); };
    Text49->Change = [this] { Text49_Change(); };

    Text19->KeyPress = [this](int& k) { Text19_KeyPress(k); };
    Text22->KeyPress = [this](int& k) { Text22_KeyPress(k); };
    Text28->KeyPress = [this](int& k) { Text28_KeyPress(k); };
    Text19->Change = [this] { Text19_Change(); };
    Text22->Change = [this] { Text22_Change(); };

    Text30->KeyPress = [this](int& k) { Text30_KeyPress(k); };
    Text33->KeyPress = [this](int& k) { Text33_KeyPress(k); };
    Text32->KeyPress = [this](int& k) { Text32_KeyPress(k); };

    // The quantities: commissions, percentages and quantities keep two decimals; the prices,
    // totals and instalments those of the project's currency.
    for (TextBox* t : {Text50, Text37, Text30, Text19, Text47}) t->setQuantity(2);
    // The decimals are passed as a function and not as a number, because the currency in Combo1
    // can be chosen or changed long after this wiring has run.
    for (TextBox* t : {Text22, Text28, Text49, Text33})
        t->setQuantity([this] { return CurrencyDecimals(Combo1->Text()); });
}

// ---------------------------------------------------------------- look-ups of the header

void Control_De_Proyectos::Text27_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        lookup::open(&Buscar_Cliente::Label10, QStringLiteral("Control_De_Proyectos"));
        return;
    }
    // Any key but Enter passes through unchanged, so a customer code can be typed here, unlike the
    // codes in Text11, Text45 and Text46.
    if (KeyAscii != vbKeyReturn || Text27->Text().isEmpty()) return;
    const auto codigo = lookup::codeOf(Text27->Text());
    if (!codigo) return;
    QSqlQuery q = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Ruc, Ruc_Id, Ciudad, Email, Nombre FROM Clientes WHERE Cod_Cliente = ?"),
                           {*codigo});
    // An unknown code leaves the customer fields, Command9 and the focus as they were.
    if (!q.next()) return;
    // The columns are read by their position in the SELECT: 0 Ruc, 1 Ruc_Id, 2 Ciudad, 3 Email, 4
    // Nombre. A column added in the middle would shift the ones after it.
    Text5->setText(q.value(4).toString());
    // The two parts are joined with a hyphen: Ruc 1234567 and Ruc_Id 8 show as 1234567-8. The
    // hyphen is there even when both parts are empty.
    Text13->setText(q.value(0).toString() + QLatin1Char('-') + q.value(1).toString());
    Text4->setText(q.value(2).toString());
    Text3->setText(q.value(3).toString());
    Command9->setVisible(true);
    focusIfPossible(Text2);
}

// The text passed to the search names the purpose it was opened for. Escape does not return early,
// so that key goes through the filter at the end like the others.
void Control_De_Proyectos::Text11_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape)
        lookup::open(&Buscar_Funcionario::Label2, QStringLiteral("Proyectista_Proyectos"));
    enterMovesOn(KeyAscii, Text37);
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

// Keys are not filtered here, so the code may be typed as well as searched for; Text41_Change then
// looks up the name.
void Control_De_Proyectos::Text41_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Cliente::Label10, QStringLiteral("Presupuesto_Duplicar"));
}

void Control_De_Proyectos::Text45_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape)
        lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Control_Proyectos_Indicador"));
    enterMovesOn(KeyAscii, Text50);
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

void Control_De_Proyectos::Text46_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) lookup::open(&Buscar_Proveedores::Label2, QStringLiteral("Control_Proyectos_Reserva"));
    enterMovesOn(KeyAscii, Text35);
    KeyAscii = keys_.NAO_DIJITAR(KeyAscii);
}

// This runs at each change of the text, so typing 123 asks for customers 1, 12 and 123 in turn. A
// code that finds no customer leaves Text42 as it was.
void Control_De_Proyectos::Text41_Change()
{
    if (Text41->Text().isEmpty()) return;
    const auto code = lookup::codeOf(Text41->Text());
    if (!code) return;
    const QVariant v = db::scalar(MYCONEX(), QStringLiteral("SELECT Nombre FROM Clientes WHERE Cod_Cliente = ?"), {*code});
    if (v.isValid()) Text42->setText(v.toString());
}

void Control_De_Proyectos::Text45_Change()
{
    supplierName(Text45, Text43);
}

void Control_De_Proyectos::Text46_Change()
{
    supplierName(Text46, Text44);
}

// ---------------------------------------------------------------- reservation entry fields

void Control_De_Proyectos::Text47_KeyPress(int& KeyAscii)
{
    enterMovesOn(KeyAscii, Text49);
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
}

void Control_De_Proyectos::Text49_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // Enter rewrites the price in the format of the amounts. A text that does not read as an
        // amount is left as typed, and the focus moves on all the same.
        if (const auto v = ParseAmount(Text49->Text())) Text49->setText(formatoMoneda(*v));
        focusIfPossible(Combo8);
    }
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
}

// The reservation total follows the quantity as well as the price.
void Control_De_Proyectos::Text47_Change()
{
    recalcularTotalReserva();
}

void Control_De_Proyectos::Text49_Change()
{
    recalcularTotalReserva();
}

// Multiplies quantity by price into Text48: 3 at 150000 gives 450000, shown in the currency's
// format. When either field is empty or unreadable, or the product is out of bounds, Text48 keeps
// its last value.
void Control_De_Proyectos::recalcularTotalReserva()
{
    if (Text49->Text().isEmpty() || Text47->Text().isEmpty()) return;
    const auto cantidad = ParseAmount(Text47->Text());
    const auto precio = ParseAmount(Text49->Text());
    if (!cantidad || !precio) return;
    if (const auto total = BoundedProduct(*cantidad, *precio)) Text48->setText(formatoMoneda(*total));
}

// ---------------------------------------------------------------- NUEVO

void Control_De_Proyectos::Command1_Click()
{
    // NUEVO only prepares the screen. The project gets its number later, when Command35_Click
    // creates it together with its first ambiente.
    Frame2->setVisible(false);
    Frame12->setVisible(false);

    MSHFlexGrid2->Clear();
    MSHFlexGrid2->setRows(2);
    // Widths and titles are set again after Clear and have to match in number and order, eight
    // each. The first column has width 0 and no title, so it stays out of sight.
    lookup::setWidths(MSHFlexGrid2, {0, 800, 3000, 1000, 2500, 600, 1100, 1100});
    lookup::setTitles(MSHFlexGrid2, {"", "ORDEN", "AMBIENTE", "TIPO", "LINEA", "CANT", "UNIT", "VALOR"});
    MSHFlexGrid4->Clear();
    MSHFlexGrid4->setRows(2);
    MSHFlexGrid4->setCols(1);
    planLimpiar(1);

    Frame18->setEnabled(true);
    Frame3->setEnabled(true);
    Command9->setEnabled(true);
    Frame17->setEnabled(true);
    Frame9->setVisible(false);
    Combo1->setText(QStringLiteral("ELEGIR"));
    for (ComboBox* c : {Combo1, Combo7}) c->forget();
    Combo3->setText(QString());
    // From here on the screen counts as a new project: Command35_Click will create one,
    // Command10_Click refuses to save and Command28_Click just goes back.
    Label4->setCaption(kNuevo);
    // Command35_Click hands this object to crearProyecto, so it is begun anew with each NUEVO,
    // together with the caption above.
    nuevoProyecto_.begin();
    Label29->setVisible(false);
    Label30->setVisible(false);
    for (TextBox* t : {Text11, Text14, Text13, Text36}) t->setText(QString());
    Text16->setText(QString());
    Label49->setCaption(QString());
    total_ = Decimal();
    // An empty text does not fit the mask ##/##/####, so the mask is taken off for the assignment
    // and put back afterwards.
    MaskEdBox3->setMask(QString());
    MaskEdBox3->setText(QString());
    MaskEdBox3->setMask(QStringLiteral("##/##/####"));
    for (TextBox* t : {Text31, Text29, Text34, Text51, Text27, Text5, Text4, Text2, Text1, Text3}) t->setText(QString());
    // The date of today, as the server tells it now.
    Comandos_Consultas::Hora_Servidor();
    // The same order of mask, text, mask as for MaskEdBox3. The call to Hora_Servidor has to stay
    // before it, as FECHA_SERVIDOR is read here.
    MaskEdBox2->setMask(QString());
    MaskEdBox2->setText(FormatDate(Comandos_Consultas::FECHA_SERVIDOR.date()));
    MaskEdBox2->setMask(QStringLiteral("##/##/####"));
    Text21->setText(QString());
    Frame5->Move(120, 120, Frame5->Width(), Frame5->Height());
    Frame5->setVisible(true);
    Frame1->setVisible(false);
    Frame21->Move(2400, 8520, Frame21->Width(), Frame21->Height());
    Frame21->setVisible(true);
    Frame29->setVisible(false);
    focusIfPossible(MaskEdBox2);
}

// ---------------------------------------------------------------- the header as typed

std::optional<proyectos::Cabecera> Control_De_Proyectos::cabeceraValida()
{
    // Both the creation in Command35_Click and the save in Command10_Click go through this method,
    // so a test added here binds both. The first test that fails ends it with no value, and the
    // callers then store nothing.
    proyectos::Cabecera c;
    // The lists' texts as they offer them, and every text as its column holds it.
    if (!Combo1->inList()) {
        MsgBox(QStringLiteral("PRIMERO TENES QUE INFORMAR LA MONEDA"));
        return std::nullopt;
    }
    if (!Combo4->inList()) {
        MsgBox(QStringLiteral("PRIMERO TENES QUE INFORMAR LA SUCURSAL"));
        return std::nullopt;
    }
    if (!lengthsFit(Frame3)) return std::nullopt;
    // The name stored with the project is the customer's own, read by the code now.
    // The customer found by number is stored under the register's own code.
    const auto numero = lookup::codeOf(Text27->Text());
    // Without a number the query is never executed. The test of `numero` below comes first, so
    // next() is not called on it in that case.
    QSqlQuery cliente;
    if (numero)
        cliente = db::exec(MYCONEX(), QStringLiteral("SELECT Nombre, Cod_Cliente FROM Clientes WHERE Cod_Cliente = ?"),
                           {*numero});
    if (!numero || !cliente.next()) {
        MsgBox(QStringLiteral("EL CLIENTE NO EXISTE"));
        return std::nullopt;
    }
    // Name and code are written back to the screen before `c` is filled, because `c` takes them
    // from Text5 and Text27. A name changed by hand is replaced here.
    Text5->setText(cliente.value(0).toString());
    const QString codigo = cliente.value(1).toString();
    if (Text27->Text() != codigo) Text27->setText(codigo);
    if (!comision(Text50, c.comisionIndicador) || !comision(Text37, c.comisionProyectista)) {
        MsgBox(QStringLiteral("EL VALOR DE LA COMISION NO ES VALIDO"));
        return std::nullopt;
    }
    // The date is not refused here: an unreadable one becomes a null QDate. For a new project
    // Command35_Click has tested it beforehand.
    c.fecha = ParseDate(MaskEdBox2->Text()).value_or(QDate());
    c.codCliente = Text27->Text();
    c.cliente = Text5->Text();
    c.contacto = Text2->Text();
    c.telefono = Text1->Text();
    c.email = Text3->Text();
    c.alias = Text21->Text();
    c.codProyectista = Text11->Text();
    c.proyectista = Text14->Text();
    // This is the user logged in now, so a save carries the one who saves, not the one who created
    // the project.
    c.usuario = session::Session::current().login;
    c.sucursal = Combo4->Text();
    c.moneda = Combo1->Text();
    c.obs = Text16->Text();
    c.codIndicador = Text45->Text();
    c.indicador = Text43->Text();
    c.direccion = Text31->Text();
    c.barrio = Text29->Text();
    c.ciudad = Text34->Text();
    c.departamento = Text51->Text();
    c.contrato = Combo7->Text();
    return c;
}

// ---------------------------------------------------------------- OK of the product type

void Control_De_Proyectos::Command35_Click()
{
    if (Combo6->Text() == kSeleccione) return;
    const QString tipoTexto = Combo6->Text();
    // Command15_Click derives the same codes from Option1, Option2 and Option7, and the options
    // are set from them below. A new type has to be added in all these places; a text without a
    // code ends the method silently.
    const QString tipo = tipoTexto == QStringLiteral("DORVEL")       ? QStringLiteral("1")
                         : tipoTexto == QStringLiteral("KORVENSTAL") ? QStringLiteral("3")
                         : tipoTexto == QStringLiteral("MARVO")      ? QStringLiteral("2")
                                                                     : QString();
    if (tipo.isEmpty()) return;

    if (Label4->Caption() == kNuevo) {
        // Tested before cabeceraValida, which lets an unreadable date pass.
        if (!ParseDate(MaskEdBox2->Text())) {
            MsgBox(QStringLiteral("INFORME UNA FECHA CORRECTA"));
            return;
        }
        const auto cab = cabeceraValida();
        if (!cab) return;
        const proyectos::Alta alta = proyectos::crearProyecto(BD_S(), *cab, tipo, &nuevoProyecto_);
        // The number replaces the NUEVO caption, so the next OK takes the other branch and adds an
        // ambiente to this project instead of creating a second one.
        Label4->setCaption(QString::number(alta.proyecto));
        Label60->setCaption(QString::number(alta.ambiente));
    } else {
        const auto proyecto = lookup::codeOf(Label4->Caption());
        // Without a project code nothing is added, and aceptado judges a default result instead.
        const proyectos::Agregado nuevo =
            proyecto ? proyectos::agregarAmbiente(BD_S(), *proyecto, tipo, session::Session::current().login)
                     : proyectos::Agregado{};
        // On a refusal Label60 keeps its number and the empty detail is not opened.
        if (!aceptado(nuevo.acceso, Frame9)) return;
        // Command15_Click reads the ambiente's number back from Label60 when it stores a version,
        // so it must be in place before the detail is used.
        Label60->setCaption(QString::number(nuevo.item));
    }

    // Types 1 and 3 show Command33, Command34 and Label41; type 2 hides them.
    const bool conXml = tipo != QStringLiteral("2");
    // All three options are set, not just the chosen one, so none is left over from the ambiente
    // shown before. Command15_Click takes the type to store from them.
    Option1->setValue(tipo == QStringLiteral("1"));
    Option7->setValue(tipo == QStringLiteral("3"));
    Option2->setValue(tipo == QStringLiteral("2"));
    Command33->setVisible(conXml);
    Command34->setVisible(conXml);
    Label41->setVisible(conXml);
    arm(Timer3);
    prepararAmbienteNuevo();
}

// The empty detail of an ambiente just created.
void Control_De_Proyectos::prepararAmbienteNuevo()
{
    Label41->setBackColor(0x0000FF);
    // Command15_Click reads this caption as an optional amount, and empty means that no XML total
    // is given.
    Label100->setCaption(QString());
    Label39->setCaption(QStringLiteral("0"));
    Text20->setText(QString());
    // Command15_Click stores what these fields hold, so a text left from another ambiente would
    // end up in the new one.
    for (TextBox* t : {Text7, Text18, Text8, Text10, Text9, Text12, Text19, Text22, Text28}) t->setText(QString());
    Combo2->setText(QString());
    Combo2->forget();
    Text6->setText(QString());
    Text23->setText(QString());
    Frame16->setVisible(false);
    Label38->setCaption(kNuevo);
    Frame19->setEnabled(true);
    Label59->setCaption(QStringLiteral("0"));
    Frame11->Move(9720, 5625, Frame11->Width(), Frame11->Height());
    Frame11->setVisible(true);
    // The caption is also the mode: Command15_Click acts only on ADICIONAR or SALVAR, and with
    // ADICIONAR it requires Text20 to consist of digits.
    Command15->setCaption(QStringLiteral("ADICIONAR"));
    Frame9->setVisible(false);
    Cargar_Total_XML();
    Frame1->Move(2040, 2400, Frame1->Width(), Frame1->Height());
    Frame1->setVisible(true);
    // Making the frame visible does not change its place in the stack, so it is also raised above
    // its siblings.
    Frame1->raise();
    focusIfPossible(Combo5);
}

// ---------------------------------------------------------------- SALVAR and VOLVER of the edit bar

void Control_De_Proyectos::Command10_Click()
{
    if (Label4->Caption() == kNuevo) {
        // A new project is stored with its first ambiente; until then there is nothing to save.
        MsgBox(QStringLiteral("PRIMERO TENES QUE ADICIONAR UN AMBIENTE"));
        return;
    }
    // A caption that holds no code skips the save and goes straight back to the list.
    const auto proyecto = lookup::codeOf(Label4->Caption());
    if (proyecto) {
        const auto cab = cabeceraValida();
        if (!cab) return;
        // A refused save leaves the edit view open with the header as typed. No frame is passed,
        // unlike in the calls made from the ambiente detail and the type choice.
        if (!aceptado(proyectos::guardarCabecera(BD_S(), *proyecto, *cab), nullptr)) return;
    }
    volverALista();
}

// For a project not yet stored this takes back what NUEVO did to the frames: its two are hidden,
// and the list's frames are shown again. Nothing has to be undone in the database, as the project
// has no row before Command35_Click.
void Control_De_Proyectos::Command28_Click()
{
    if (Label4->Caption() == kNuevo) {
        Frame5->setVisible(false);
        Frame21->setVisible(false);
        Frame2->setVisible(true);
        Frame25->setVisible(true);
        Frame12->setVisible(true);
        return;
    }
    // VOLVER of the command column (hidden while the header is edited).
    Command5_Click();
}
