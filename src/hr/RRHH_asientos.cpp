// Account entries: the panel "ADICIONAR ASIENTO" that posts one amount to the open
// employee's account, in his favour (salary, commission) or against him (advance). The
// types "I.P.S." and "ANTECIPO" are money paid out of a cash box.
#include "hr/RRHH.h"
#include "hr/RRHH_cuenta.h"

#include "cash/CashRights.h"
#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::BD_S;
using Comandos_Consultas::MYCONEX;
using rrhh::campoOculto;

namespace {

// These texts are compared with what Text14 shows, which is also looked up in
// rrhh_Servicios.Descripcion. The match is exact, so renaming a type in the table alone would stop
// it being paid from a box, or stop it marking the salary month.
const QString kIps = QStringLiteral("I.P.S.");
const QString kAntecipo = QStringLiteral("ANTECIPO");
const QString kSueldo = QStringLiteral("SUELDO");

bool pagaDeCaja(const QString& tipo) { return tipo == kIps || tipo == kAntecipo; }

QString formatoCaja(const QString& moneda)
{
    return moneda == ledger::kUsd ? QStringLiteral("#,###.#0") : QStringLiteral("#,##0");
}

const QString kSinValor = QStringLiteral("VALOR INCORRECTO");
const QString kSinCaja = QStringLiteral("POR FAVOR SELECCIONE EL CAJA");
const QString kSinFondos = QStringLiteral("EL CAJA SELECCIONADO NO TIENE FONDOS");
const QString kSinPermiso = QStringLiteral("NO TIENES PERMISO");

}  // namespace

// Builds the panel hidden and connects its handlers. Command30, which opens it, is not created
// here and must exist before this runs, since its Click is assigned below.
void RRHH::crearAsientos()
{
    Frame9 = new Frame(this, "Frame9", 18600, 360, 9735, 5535, QStringLiteral("ADICIONAR ASIENTO"));
    Frame9->setVisible(false);
    Label16 = new Label(Frame9, "Label16", 120, 360, 1600, 255, QStringLiteral("TIPO DE ASIENTO"));
    Text14 = new ComboBox(Frame9, "Text14", 1800, 330, 4000, 315);
    Label24 = new Label(Frame9, "Label24", 120, 760, 1600, 255, QStringLiteral("VALOR G$"));
    Text9 = new TextBox(Frame9, "Text9", 1800, 730, 2000, 315);
    Label17 = new Label(Frame9, "Label17", 120, 1160, 1600, 255, QStringLiteral("CAJA"));
    Combo1 = new ComboBox(Frame9, "Combo1", 1800, 1130, 3000, 315);
    Label47 = new Label(Frame9, "Label47", 5000, 1160, 800, 255, QStringLiteral("SALDO"));
    Label46 = new Label(Frame9, "Label46", 5900, 1160, 2000, 255);
    for (QWidget* w : std::initializer_list<QWidget*>{Label17, Combo1, Label47, Label46}) w->setVisible(false);
    Label23 = new Label(Frame9, "Label23", 120, 1560, 1600, 255, QStringLiteral("OBS"));
    Text10 = new TextArea(Frame9, "Text10", 1800, 1530, 7700, 1455);
    Text10->UpperCase = true;

    Frame19 = new Frame(Frame9, "Frame19", 120, 3120, 9495, 1095);
    Frame19->setVisible(false);
    Label68 = new Label(Frame19, "Label68", 120, 270, 1215, 255, QStringLiteral("PROYECTO"));
    Text32 = new TextBox(Frame19, "Text32", 1440, 240, 855, 285);
    Text33 = readOnly(new TextBox(Frame19, "Text33", 2400, 240, 6975, 285));
    Label69 = new Label(Frame19, "Label69", 120, 660, 1215, 255, QStringLiteral("CLIENTE"));
    Text35 = readOnly(new TextBox(Frame19, "Text35", 1440, 630, 855, 285));
    Text34 = readOnly(new TextBox(Frame19, "Text34", 2400, 630, 6975, 285));

    Command6 = new CommandButton(Frame9, "Command6", 6000, 4560, 1600, 555, QStringLiteral("OK"));
    Command6->setEnabled(false);
    Command7 = new CommandButton(Frame9, "Command7", 7800, 4560, 1600, 555, QStringLiteral("CANCELAR"));

    // Values the type and box choices leave for the save.
    Text12 = campoOculto(Frame9, "Text12");
    // Text13 and Text15 take the type's code and debit flag, Text12 and Text21 the box's code and
    // currency, and Text22 to Text25 the expense type and its cost centre, each as code then name.
    Text13 = campoOculto(Frame9, "Text13");
    Text15 = campoOculto(Frame9, "Text15");
    Text21 = campoOculto(Frame9, "Text21");
    Text22 = campoOculto(Frame9, "Text22");
    Text23 = campoOculto(Frame9, "Text23");
    Text24 = campoOculto(Frame9, "Text24");
    Text25 = campoOculto(Frame9, "Text25");

    Command30->Click = [this] { Command30_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Text14->Click = [this] { Text14_Click(); };
    Combo1->Click = [this] { Combo1_Click(); };
    Text14->KeyPress = [this](int& k) {
        enterMovesOn(k, Text9);
        k = keys_.NAO_DIJITAR(k);
    };
    Combo1->KeyPress = [this](int& k) {
        enterMovesOn(k, Text10);
        k = keys_.NAO_DIJITAR(k);
    };
    for (ComboBox* c : {Text14, Combo1}) c->KeyDown = [](int& code, int) { blockDelete(code); };
    Text9->KeyPress = [this](int& k) { Text9_KeyPress(k); };
    Text9->setQuantity(0);  // whole guaraníes
    Text10->KeyPress = [this](int& k) { Text10_KeyPress(k); };
}

// Opens the panel for a new entry: visible fields, both lists and the project frame are reset
// first, and OK is disabled until a type is picked again.
void RRHH::Command30_Click()
{
    for (TextBox* t : {Text22, Text23, Text24, Text25, Text9, Text32, Text33, Text34, Text35}) t->clear();
    Text14->setListIndex(-1);
    Combo1->setListIndex(-1);
    Text10->setText(QString());
    Label46->setCaption(QString());
    Frame19->setVisible(false);
    Command6->setEnabled(false);
    // Each opening starts a new intent. The save hands asiento_ to the document, so without this
    // call a second, equal advance entered later could be taken for the first one pressed again.
    asiento_.begin();
    Frame9->move(px(2760), px(3360));
    Frame9->setVisible(true);
    // Frame4 and Frame11 stay hidden while the panel is open. Both ways out, Command7_Click and a
    // finished save, show them again, and a new way out must do the same.
    Frame4->setVisible(false);
    Frame11->setVisible(false);
    focusIfPossible(Text14);
}

void RRHH::Command7_Click()
{
    Frame9->setVisible(false);
    Frame4->setVisible(true);
    Frame11->setVisible(true);
}

// Turns the chosen type into what the save needs: its own row first, then the row of its expense
// type, which also decides whether the project frame shows.
void RRHH::Text14_Click()
{
    const QString tipo = Text14->Text();
    const bool caja = pagaDeCaja(tipo);
    for (QWidget* w : std::initializer_list<QWidget*>{Label17, Label46, Label47, Combo1}) w->setVisible(caja);
    Command6->setCaption(caja ? QStringLiteral("PAGAR") : QStringLiteral("OK"));

    // The list gives only the description, so the row is found by it. If two types share one, the
    // lowest code wins each time.
    QSqlQuery t = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Cod_Servicios, Debito_Credito, Cod_Tipo_Gasto FROM rrhh_Servicios "
                                          "WHERE Descripcion = ? ORDER BY Cod_Servicios LIMIT 1"),
                           {tipo});
    if (t.next()) {
        Text13->setText(t.value(0).toString());
        Text15->setText(t.value(1).toString());
        Text22->setText(t.value(2).toString());
        Command6->setEnabled(true);
    }
    // Reads Text22, which the lookup above has just filled, so the two queries cannot change
    // places.
    QSqlQuery g = db::exec(MYCONEX(),
                           QStringLiteral("SELECT Descripcion, Cod_Central_Costo, Central_Costo FROM Tipo_Gasto "
                                          "WHERE Cod_Tipo_Gasto = ?"),
                           {Text22->text()});
    if (g.next()) {
        Text23->setText(g.value(0).toString());
        Text24->setText(g.value(1).toString());
        Text25->setText(g.value(2).toString());
    } else {
        for (TextBox* x : {Text23, Text24, Text25}) x->setText(QStringLiteral("0"));
    }
    Frame19->setVisible(Text22->text() == rrhh::kTipoComision);
}

// The balance shown here only informs; Command6_Click reads it again before it decides.
void RRHH::Combo1_Click()
{
    const auto box = rrhh::cajaElegida(MYCONEX(), Combo1);
    if (!box) return;
    Text12->setText(box->code);
    Text21->setText(box->moneda);
    // A box without movements has a balance of 0.
    Label46->setCaption(Format(ledger::boxBalance(MYCONEX(), box->code), formatoCaja(box->moneda)));
}

// Filters each key; Enter rewrites the amount with thousands separators (1500 becomes 1.500) and
// moves on. Text that cannot be parsed stays as typed, and the save checks the amount again.
void RRHH::Text9_KeyPress(int& KeyAscii)
{
    KeyAscii = keys_.SOLONUMERO(KeyAscii);
    if (KeyAscii != vbKeyReturn) return;
    if (const auto v = ParseAmount(Text9->text())) Text9->setText(Format(*v, QStringLiteral("#,##0")));
    focusIfPossible(Combo1->Visible() ? static_cast<QWidget*>(Combo1) : Text10);
}

void RRHH::Text10_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    // Enter ends the observation without a line break.
    KeyAscii = 0;
    focusIfPossible(Frame19->Visible() ? static_cast<QWidget*>(Text32) : Command6);
}

// Posts the entry in three stages: checks that only read, the user's confirmation, then one
// transaction that tests the balance again and writes. A failed check returns with the panel open
// and its fields kept.
void RRHH::Command6_Click()
{
    if (!Command6->isEnabled() || Text13->text().isEmpty() || !Text14->inList()) return;
    const QString tipo = Text14->Text();
    const bool caja = pagaDeCaja(tipo);

    // The amount: a number above zero, in whole guaraníes as the field shows it.
    auto leido = ParseBoundedAmount(Text9->text());
    // Rounded before the test against zero, so a fraction that rounds to 0 is refused rather than
    // posted as an empty entry.
    if (leido) leido = AsCurrency(*leido, ledger::kGs);
    if (!leido || *leido <= Decimal(0)) {
        MsgBox(kSinValor, vbOKOnly);
        return;
    }
    const Decimal valor = *leido;

    const session::Session& s = session::Session::current();
    cash::Box box;
    if (caja) {
        const QString code = Text12->text();
        const auto b = code.isEmpty() ? std::nullopt : cash::boxByCode(MYCONEX(), code);
        // Text12 alone is not enough, since it can be left from an earlier opening; a selected
        // item in Combo1 is required too.
        if (!b || Combo1->ListIndex() < 0) {
            MsgBox(kSinCaja, vbOKOnly);
            return;
        }
        if (!cash::mayUseBox(MYCONEX(), {s.userCode, s.isTodos()}, b->code)) {
            MsgBox(kSinPermiso, vbOKOnly);
            return;
        }
        box = *b;
        // The balance as it stands now, not as it was when the box was chosen.
        const Decimal saldo = ledger::boxBalance(MYCONEX(), box.code);
        Label46->setCaption(Format(saldo, formatoCaja(box.moneda)));
        // An amount equal to the balance passes. This is an early answer for the user; the test
        // that binds is repeated under lock inside the transaction.
        if (valor > saldo) {
            MsgBox(kSinFondos, vbOKOnly);
            return;
        }
    }
    // Asked before the transaction opens, so no lock is held while the dialog waits.
    if (MsgBox(QStringLiteral("Esta seguro que desea Agregar ASIENTO"), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes)
        return;

    bool debito = false;
    {
        bool ok = false;
        // "0" gives a credit, any other number a debit, and text that is not a number, empty
        // included, also a debit. esDebito in RRHH_cuenta.h reads an empty kind as a credit, so
        // the two are not interchangeable.
        debito = Text15->text().trimmed().toLongLong(&ok) != 0 || !ok;
    }
    const QString empleado = Label15->Caption();
    const QString nombre = Text5->text();
    // Despite its name this is the expense type code of whatever entry is posted; only the value
    // kTipoComision makes it a commission.
    const QString comision = Text22->text();

    QSqlDatabase conn = BD_S();
    // The entry the panel was opened for, as it holds it: the same one pressed again is one
    // intent; the same content in the panel opened again only looks like it.
    const db::Document doc{
        db::documentKey(QStringLiteral("ASIENTO RRHH"), {empleado, Text13->text(), tipo, valor.toSql(),
                                                         caja ? box.code : QString(), Text10->Text(), Combo4->Text(),
                                                         Text32->text()}),
        QStringLiteral("ASIENTO %1 DE %2 %3 DE %4").arg(tipo, Format(valor, QStringLiteral("#,##0")), ledger::kGs, nombre),
        &asiento_};
    // The balance check, the numbers, the entry and the month mark all go through conn, so they
    // stand or fall together. The outcome comes back in kept, not in a captured variable.
    const db::Kept kept = db::transact(conn, doc, [&] {
        // Whether the box had the money is kept with the write.
        const bool sinFondos = caja && valor > ledger::lockedBoxBalance(conn, box.code);
        // Stored before the early return, so the code after the transaction can tell a refusal
        // from a written entry.
        db::keep(conn, QStringLiteral("sinFondos"), sinFondos);
        if (sinFondos) return;
        Comandos_Consultas::Hora_Servidor();
        const QDateTime ahora = Comandos_Consultas::FECHA_SERVIDOR;
        // The series separates entries paid from a box from the rest. The settlement and the
        // payment detail select items by these two series, so an entry under a third one would be
        // missed there.
        ledger::Row r(caja ? ledger::serie::RH_A : ledger::serie::RH);
        r.set("Fecha", ahora.date())
            .set("Venc", ahora.date())
            .set("Cod_Cliente", "0")
            .set("Cliente", nombre)
            .set("Cod_Produto", "0")
            .set("Produto", tipo)
            .set("Confirmado_Pendiente", "1")
            .set("Usuario", s.login)
            .set("Sucursal", Combo4->Text());
        if (caja)
            r.set("Cod_Cuenta", box.code)
                .set("Cuenta", box.name)
                .set("Cuenta_Salida", valor)
                .set("Lanz_Caja", ledger::next(conn, ledger::Number::LanzCaja));
        r.set("Obs", Text10->Text())
            .set("Fecha_Cobro", ahora.date())
            .set("Hora", ahora.time())
            .set("Moneda", ledger::kGs)
            .set("Cod_Funcionario", empleado)
            .set("Funcionario", nombre)
            .set("Cod_Asiento_rh", Text13->text())
            .set("Asiento_rh", tipo)
            .set("Cod_Central_Costo", Text24->text())
            .set("Central_Costo", Text25->text())
            .set("Cod_Tipo_Gasto", comision)
            .set("Tipo_Gasto", Text23->text());
        if (comision == rrhh::kTipoComision)
            r.set("Cod_Cliente", Text35->text())
                .set("Cliente", Text34->text())
                .set("Cod_proyecto", Text32->text())
                .set("Proyecto", Text33->text());
        // One side carries the amount and the other an explicit zero, because an item's open
        // amount is computed as credits minus debits. A salary of 2.000.000 counts as +2.000.000,
        // an advance of 500.000 flagged as debit as -500.000.
        if (debito)
            r.set("RH_Debito", valor).set("RH_Credito", Decimal()).set("Debito_Credito_rh", "1");
        else
            r.set("RH_Credito", valor).set("RH_Debito", Decimal()).set("Debito_Credito_rh", "0").set("Valor", valor);
        // This number identifies the item from now on: settlement lines repeat it, and the open
        // amount is the sum over the rows sharing it. It is taken after the cash number, the order
        // in which the settlement holds both counters; reversing it could make the two block each
        // other.
        r.set("Lanz_rh", ledger::next(conn, ledger::Number::LanzRh));
        r.insert(conn);
        // A salary entered by hand marks the month as paid, as the monthly run does.
        if (tipo == kSueldo)
            db::exec(conn, QStringLiteral("UPDATE Funcionarios SET Mes_Sueldo = ? WHERE Cod_Funcionario = ?"),
                     {ahora.date().month(), empleado});
    });
    if (kept.value(QStringLiteral("sinFondos")).toBool()) {
        Label46->setCaption(Format(ledger::boxBalance(MYCONEX(), box.code), formatoCaja(box.moneda)));
        MsgBox(kSinFondos, vbOKOnly);
        return;
    }

    Frame11->setVisible(true);
    for (TextBox* t : {Text9, Text12, Text13, Text15}) t->clear();
    Text10->setText(QString());
    Text14->setListIndex(-1);
    Combo1->setListIndex(-1);
    // No box is chosen any more: no balance is shown for one.
    Label46->setCaption(QString());
    Frame4->setVisible(true);
    Frame9->setVisible(false);
    Timer3->setInterval(1);
}
