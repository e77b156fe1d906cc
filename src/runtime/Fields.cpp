/*
 * Supplies the keyboard, focus, length and date behaviour that screens attach to their controls.
 * The key filters answer a character code with itself or with 0, using settings looked up by
 * screen name. The handler wrappers copy the KeyDown, GotFocus or LostFocus already present and
 * call it, so a screen must set its own handlers before applying them. A check that fails shows
 * one message, tries to move the focus to the field and returns false for the caller to stop on.
 * The last two functions hold controls disabled until a one-shot timer releases them.
 */
#include "runtime/Fields.h"

#include "runtime/Formats.h"
#include "runtime/MsgBox.h"

#include <QHash>
#include <QPointer>

namespace rt {

namespace {
struct Row {
    bool naoBackspace;
    const char* soloAllows;
    int extra;
};

const QHash<QString, Row>& table()
{
    // Built on the first call and shared afterwards. Names match exactly, case included; a name
    // not found leaves KeyFilters with its defaults.
    static const QHash<QString, Row> t = {
        {QStringLiteral("Lanz_Gasto"), {true, "0123456789", 0}},
        {QStringLiteral("Lanz_Gasto_Viaticos"), {true, "0123456789", 0}},
        {QStringLiteral("Ing_Egre_Caja"), {true, "0123456789,", 0}},
        {QStringLiteral("Cat_Cental_Costo"), {true, "0123456789", 0}},
        {QStringLiteral("Cat_Proveedores"), {false, "0123456789", 0}},
        {QStringLiteral("Cat_Productos"), {false, "0123456789,", 0}},
        {QStringLiteral("Clientes"), {true, "0123456789,", 0}},
        {QStringLiteral("Cobrar_Cuentas"), {false, "0123456789", vbKeyComma}},
        {QStringLiteral("Pagar_Cuentas"), {false, "0123456789", vbKeyComma}},
        {QStringLiteral("Control_De_Proyectos"), {false, "0123456789,", 0}},
        {QStringLiteral("Control_Orden_Compra"), {true, "0123456789,", 0}},
        {QStringLiteral("Crm_Conferencia"), {true, "0123456789,", 0}},
        {QStringLiteral("Control_Viaticos"), {true, "0123456789,", 0}},
        {QStringLiteral("Vehiculos_Vale_Combustibles"), {true, "0123456789,", 0}},
        {QStringLiteral("RRHH"), {false, "0123456789", 46}},
        {QStringLiteral("Central_Mensajes"), {false, "0123456789", 0}},
        {QStringLiteral("Informes_Balance_General"), {false, "0123456789", 0}},
        {QStringLiteral("Informes_Balance_General_1"), {false, "0123456789", 0}},
        {QStringLiteral("Informes_Proyectos_Costos"), {false, "0123456789", 0}},
        {QStringLiteral("Reporte_Cuentas_a_Cobrar"), {false, "0123456789", 0}},
        {QStringLiteral("Reporte_Gastos"), {false, "0123456789", 0}},
        {QStringLiteral("Reporte_Gastos_con_Fobrix"), {false, "0123456789", 0}},
    };
    return t;
}
}  // namespace

KeyFilters KeyFilters::of(const QString& screen)
{
    KeyFilters k;
    auto it = table().constFind(screen);
    if (it != table().constEnd()) {
        k.naoDijitarPassesBackspace = it->naoBackspace;
        k.soloNumeroAllows = QString::fromLatin1(it->soloAllows);
        k.soloNumeroExtra = it->extra;
    }
    return k;
}

// Yields the code itself or 0, which swallows the key. With digits allowed and extra 44, code 53
// ("5") gives 53, 44 gives 44 and 65 ("A") gives 0.
int KeyFilters::filter(int code, const QString& allowed, bool passBackspace, int extra)
{
    int result = 0;
    // The range is tested before the cast to ushort, so that a code such as 65589 cannot wrap
    // round to 53 and pass as "5".
    if (code > 0 && code <= 255 && allowed.contains(QChar(ushort(code)))) result = code;
    if (code == vbKeyBack && passBackspace) result = vbKeyBack;
    if (code == vbKeyReturn) result = vbKeyReturn;
    if (extra != 0 && code == extra) result = extra;
    return result;
}

int KeyFilters::NAO_DIJITAR(int code) const
{
    // With an empty allowed set only Enter survives, and Backspace where the screen's row lets it
    // pass.
    return filter(code, QString(), naoDijitarPassesBackspace, 0);
}

int KeyFilters::SOLONUMERO(int code) const
{
    return filter(code, soloNumeroAllows, true, soloNumeroExtra);
}

int KeyFilters::SOLONUMERO2(int code) const
{
    return filter(code, QStringLiteral("0123456789,"), true, 0);
}

void focusIfPossible(QWidget* w)
{
    // A field inside a hidden frame cannot take the focus either: keys would go to a
    // field the user cannot see.
    if (w && w->isEnabled() && w->isVisibleTo(w->window())) w->setFocus(Qt::TabFocusReason);
}

void enterMovesOn(int code, QWidget* next)
{
    if (code == vbKeyReturn) focusIfPossible(next);
}

void enterDiscarded(int& code, QWidget* next)
{
    if (code != vbKeyReturn) return;
    code = 0;
    focusIfPossible(next);
}

void blockDeleteOn(std::initializer_list<Events*> controls)
{
    for (Events* c : controls) {
        // The earlier handler is copied: a reference to KeyDown would make the wrapper call
        // itself. A blocked Delete reaches 0 and never gets to the earlier handler.
        auto previous = c->KeyDown;
        c->KeyDown = [previous](int& k, int shift) {
            blockDelete(k);
            if (k != 0 && previous) previous(k, shift);
        };
    }
}

void focusColours(std::initializer_list<QWidget*> fields)
{
    for (QWidget* w : fields) {
        // Events is a separate base from QWidget, so this is a cross cast; a widget without it has
        // no handlers to wrap and is skipped.
        auto* ev = dynamic_cast<Events*>(w);
        if (!ev) continue;
        auto setColour = [w](quint32 c) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, vbColor(c));
            w->setPalette(p);
        };
        auto gotPrev = ev->GotFocus;
        auto lostPrev = ev->LostFocus;
        // The colour is set before the earlier handler runs, so that handler can still choose
        // another one.
        ev->GotFocus = [setColour, gotPrev] {
            setColour(vbFocusYellow);
            if (gotPrev) gotPrev();
        };
        ev->LostFocus = [setColour, lostPrev] {
            setColour(vbWhite);
            if (lostPrev) lostPrev();
        };
    }
}

void upperCase(std::initializer_list<TextBox*> fields)
{
    for (TextBox* t : fields) t->UpperCase = true;
}

QString tooLongMessage(const QString& field, int maxLength)
{
    return QStringLiteral("EL CAMPO %1 ES DEMASIADO LARGO (MAXIMO %2 CARACTERES)").arg(field).arg(maxLength);
}

bool fits(const QString& text, int maxLength, const QString& field, QWidget* focus)
{
    // A maximum of 0 or less means no limit. Length is counted in UTF-16 units.
    if (maxLength <= 0 || text.size() <= maxLength) return true;
    MsgBox(tooLongMessage(field, maxLength), vbOKOnly);
    focusIfPossible(focus);
    return false;
}

namespace {
template <class C>
bool fieldFits(QWidget* w, int maxLength, const QString& text, const C* c)
{
    const QString name = c->FieldName.isEmpty() ? c->objectName() : c->FieldName;
    return fits(text, maxLength, name, w);
}

bool oneFits(QWidget* w)
{
    if (auto* t = dynamic_cast<TextBox*>(w)) return fieldFits(w, t->MaxLength(), t->Text(), t);
    if (auto* a = dynamic_cast<TextArea*>(w)) return fieldFits(w, a->MaxLength, a->Text(), a);
    if (auto* c = dynamic_cast<ComboBox*>(w); c && c->isEditable()) return fieldFits(w, c->MaxLength(), c->Text(), c);
    return true;
}
}  // namespace

bool lengthsFit(QWidget* within)
{
    if (!within) return true;
    if (!oneFits(within)) return false;
    for (QWidget* w : within->findChildren<QWidget*>())
        if (!oneFits(w)) return false;
    return true;
}

namespace {
constexpr char kHoldTimer[] = "TimerClicsEnCola";
}  // namespace

void refuseQueuedClicks(QObject* screen, std::initializer_list<QWidget*> controls)
{
    QList<QPointer<QWidget>> held;
    for (QWidget* w : controls) {
        // Only a control enabled of its own is held: one disabled by itself stays disabled.
        if (w->testAttribute(Qt::WA_ForceDisabled)) continue;
        // This also sets WA_ForceDisabled, so a second call made while the hold lasts skips the
        // control and the first timer still releases it.
        w->setEnabled(false);
        held << w;
    }
    if (held.isEmpty()) return;
    auto* t = new Timer(screen, kHoldTimer, 1);
    t->OnTimer = [t, held] {
        // Interval 0 disarms the timer, so the release happens once. A control destroyed in the
        // meantime has become a null QPointer and is passed over.
        t->setInterval(0);
        for (const QPointer<QWidget>& w : held)
            if (w) w->setEnabled(true);
        // The running handler is stored in the timer itself, so deleting the timer at once would
        // destroy the handler under its own feet.
        t->deleteLater();
    };
}

void releaseQueuedClicks(QObject* screen)
{
    for (Timer* t : screen->findChildren<Timer*>(QString::fromLatin1(kHoldTimer), Qt::FindDirectChildrenOnly))
        t->fireIfArmed();
}

bool dateCheck(MaskEdBox* field)
{
    if (IsDate(field->Text())) return true;
    MsgBox(QStringLiteral("FECHA INCORRETA"), vbOKOnly);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

}  // namespace rt
