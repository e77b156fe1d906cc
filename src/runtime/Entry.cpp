#include "runtime/Entry.h"

#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/Formats.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace rt {

namespace {

// The VB key code of a physical key, for KeyDown/KeyUp.
int vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    return k & 0xFF;
}

int shiftState(const QKeyEvent* e)
{
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= 1;
    if (e->modifiers() & Qt::ControlModifier) s |= 2;
    if (e->modifiers() & Qt::AltModifier) s |= 4;
    return s;
}

QString fromCode(int code)
{
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

// The character code a key press delivers (0 when it delivers no character, or several).
// The editing shortcuts deliver the control characters of their letters, as Ctrl+letter
// always does; any other character gives its own code, beyond Latin-1 too (8364 for "€").
int asciiOf(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) return vbKeyPaste;
    if (e->matches(QKeySequence::Cut)) return vbKeyCut;
    if (e->matches(QKeySequence::Copy)) return vbKeyCopy;
    if (e->matches(QKeySequence::Redo)) return vbKeyRedo;
    if (e->matches(QKeySequence::Undo)) return vbKeyUndo;
    if (e->matches(QKeySequence::SelectAll)) return vbKeySelectAll;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return mods & Qt::ControlModifier ? 127 : 8;  // Ctrl+Backspace deletes a word
    default: break;
    }
    if (mods == Qt::ControlModifier && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 1 + (e->key() - Qt::Key_A);
    const QList<uint> t = e->text().toUcs4();
    if (t.size() != 1) return 0;
    const uint u = t.at(0);
    if (u < 32 && u != 8 && u != 13 && u != 27) return 0;
    return int(u);
}

// A key press that types several characters at once (what some keyboards compose).
bool typesSeveral(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    return t.toUcs4().size() > 1 && t.at(0).unicode() >= 32;
}

// The widget a text field edits: a line (a text box, a masked field, an editable combo's
// line) or a text area; null for anything else.
QLineEdit* lineOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

QPlainTextEdit* areaOf(QWidget* field)
{
    return qobject_cast<QPlainTextEdit*>(field);
}

bool textTarget(QWidget* field)
{
    return lineOf(field) || areaOf(field);
}

// A masked field with its mask (an unmasked one takes text as a text box does).
MaskEdBox* maskedOf(QWidget* field)
{
    auto* m = dynamic_cast<MaskEdBox*>(field);
    return m && !m->Mask().isEmpty() ? m : nullptr;
}

std::optional<int> quantityOf(QWidget* field)
{
    auto* q = dynamic_cast<QuantityField*>(field);
    return q ? q->QuantityDecimals() : std::nullopt;
}

int maxLengthOf(QWidget* field)
{
    if (auto* t = dynamic_cast<TextBox*>(field)) return t->MaxLength();
    if (auto* a = dynamic_cast<TextArea*>(field)) return a->MaxLength;
    if (auto* c = dynamic_cast<ComboBox*>(field)) return c->MaxLength();
    return 0;
}

// Whether the runtime pastes into the field itself: a text field with a key handler to ask,
// a masked field, a quantity, a text area (which takes no tab).
bool ownPaste(QWidget* field, Events& ev)
{
    return textTarget(field) && (ev.KeyPress || dynamic_cast<MaskEdBox*>(field) || quantityOf(field) || areaOf(field));
}

bool isEditCode(int code)
{
    return code > 0 && code < 32 && code != 8 && code != 13 && code != 27;
}

bool readOnlyField(QWidget* field)
{
    if (QLineEdit* line = lineOf(field)) return line->isReadOnly();
    if (auto* area = areaOf(field)) return area->isReadOnly();
    return true;
}

// Asks the handler of each character as if typed: true when it lets every one through, as
// it is where `unchanged` (a number or a date must stay what it was), changed or not else.
bool takesEach(Events& ev, const QString& text, bool unchanged)
{
    if (!ev.KeyPress) return true;
    for (const char32_t c : text.toUcs4()) {
        int code = int(c);
        fire<int&>(ev.KeyPress, code);
        if (unchanged ? code != int(c) : code < 32 || code == 127) return false;
    }
    return true;
}

// A tab or a line break between the characters of a pasted text: more than one cell or
// line. A text area takes line breaks.
bool severalCells(const QString& text, bool multiLine)
{
    for (const QChar c : text.trimmed()) {
        if (c == u'\t') return true;
        if (!multiLine && (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))) return true;
    }
    return false;
}

// The currency words and signs a copied amount may carry at one end, longest first.
const QStringList& currencyWords()
{
    static const QStringList words = {QStringLiteral("U$D"), QStringLiteral("U$S"), QStringLiteral("US$"),
                                      QStringLiteral("USD"), QStringLiteral("Gs."), QStringLiteral("G$"),
                                      QStringLiteral("Gs"),  QStringLiteral("\u20B2"), QStringLiteral("$")};
    return words;
}

QString withoutCurrency(const QString& text)
{
    const QString s = text.trimmed();
    for (const QString& w : currencyWords())
        if (s.startsWith(w, Qt::CaseInsensitive)) return s.mid(w.size()).trimmed();
    for (const QString& w : currencyWords())
        if (s.endsWith(w, Qt::CaseInsensitive)) return s.chopped(w.size()).trimmed();
    return s;
}

// Where a paste puts its text: the selection, else the caret.
struct Span {
    int from = 0;
    int length = 0;
};

Span pasteSpan(QLineEdit* line)
{
    if (line->hasSelectedText()) return {line->selectionStart(), int(line->selectedText().size())};
    return {line->cursorPosition(), 0};
}

}  // namespace

bool dispatchKey(QWidget* w, Events& ev, QKeyEvent* e, const std::function<void(QKeyEvent*)>& deliver)
{
    if (ev.KeyDown) {
        int code = vbKeyCode(e);
        const int before = code;
        fire<int&, int>(ev.KeyDown, code, shiftState(e));
        if (code == 0 && before != 0) return true;  // the key has no effect
    }
    const int ascii = asciiOf(e);
    if (ascii == vbKeyPaste && ownPaste(w, ev)) {
        QPointer<QWidget> guard(w);
        int code = ascii;
        fire<int&>(ev.KeyPress, code);
        if (guard) pasteTyped(w, ev, QApplication::clipboard()->text());
        return true;
    }
    if (!ev.KeyPress) return false;
    if (ascii == 0) {
        if (!typesSeveral(e)) return false;
        // Each character asked as typed; the widget types what the handler lets through.
        QPointer<QWidget> guard(w);
        const QString kept = typedText(ev, e->text(), false);
        if (!guard) return true;
        if (kept == e->text()) return false;
        if (!kept.isEmpty()) {
            QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, e->modifiers(), kept);
            deliver(&replaced);
        }
        return true;
    }
    int code = ascii;
    QPointer<QWidget> guard(w);
    fire<int&>(ev.KeyPress, code);
    if (!guard) return true;  // the handler closed the screen
    // Selecting and copying change nothing, whatever a filter says of their codes.
    if (ascii == vbKeySelectAll || ascii == vbKeyCopy) return false;
    if (code == 0) return true;
    if (code == ascii || isEditCode(ascii)) return false;
    // The handler replaced the character: deliver the new one instead.
    int key = 0;
    QString text;
    if (code == 13) {
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (code == 8) {
        key = Qt::Key_Backspace;
        text = QStringLiteral("\b");
    } else if (code == 27) {
        key = Qt::Key_Escape;
        text = QString(QChar(27));
    } else {
        text = fromCode(code);
        key = code <= 0xFFFF ? int(QChar(char16_t(code)).toUpper().unicode()) : int(Qt::Key_unknown);
    }
    QKeyEvent replaced(QEvent::KeyPress, key, e->modifiers(), text);
    deliver(&replaced);
    return true;
}

void dispatchKeyUp(Events& ev, QKeyEvent* e)
{
    if (!ev.KeyUp) return;
    int code = vbKeyCode(e);
    fire<int&, int>(ev.KeyUp, code, shiftState(e));
}

bool inputMethodTyped(QWidget* field, Events& ev, QInputMethodEvent* e,
                      const std::function<void(QInputMethodEvent*)>& deliver)
{
    const int maxLength = maxLengthOf(field);
    if (!ev.KeyPress && maxLength <= 0) return false;
    QPointer<QWidget> guard(field);
    const QString commit = e->commitString();
    QString kept = typedText(ev, commit, false);
    if (!guard) return true;
    if (maxLength > 0 && !kept.isEmpty()) {
        // Within the field's length, as typed characters are.
        qsizetype length = 0;
        qsizetype selected = 0;
        if (QLineEdit* line = lineOf(field)) {
            length = line->text().size();
            selected = line->selectedText().size();
        } else if (auto* area = areaOf(field)) {
            length = area->toPlainText().size();
            selected = area->textCursor().selectedText().size();
        }
        QString fitting;
        for (const char32_t c : kept.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            if (length - selected + fitting.size() + one.size() > maxLength) break;
            fitting += one;
        }
        kept = fitting;
    }
    // The letter being composed shows only where the field would take it.
    const QString preedit = e->preeditString();
    const bool showPreedit = preedit.isEmpty() || takesEach(ev, preedit, false);
    if (!guard) return true;
    if (kept == commit && showPreedit) return false;
    QInputMethodEvent filtered(showPreedit ? preedit : QString(),
                               showPreedit ? e->attributes() : QList<QInputMethodEvent::Attribute>{});
    if (kept.isEmpty())
        filtered.setCommitString(QString());
    else
        filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
    deliver(&filtered);
    e->setAccepted(filtered.isAccepted());
    return true;
}

bool editAllowed(Events& ev, int code)
{
    if (code == vbKeyDelete) {
        if (!ev.KeyDown) return true;
        int k = vbKeyDelete;
        fire<int&, int>(ev.KeyDown, k, 0);
        return k != 0;
    }
    if (!ev.KeyPress) return true;
    int k = code;
    fire<int&>(ev.KeyPress, k);
    return k != 0;
}

QString typedText(Events& ev, const QString& text, bool multiLine)
{
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n' && multiLine) {
            kept += QLatin1Char('\n');
            continue;
        }
        if (c < 32 || c == 127) continue;
        if (!ev.KeyPress) {
            kept += fromCode(int(c));
            continue;
        }
        int code = int(c);
        fire<int&>(ev.KeyPress, code);
        if (code >= 32 && code != 127) kept += fromCode(code);
    }
    return kept;
}

bool takesTyping(Events& ev)
{
    if (!ev.KeyPress) return true;
    for (int c = 32; c <= 255; ++c) {
        if (c == 127) continue;
        int code = c;
        fire<int&>(ev.KeyPress, code);
        if (code >= 32 && code != 127) return true;
    }
    return false;
}

std::optional<QString> pastedQuantity(const QString& text, int decimals)
{
    const QString s = withoutCurrency(text);
    for (const QChar c : s)
        if (c.isSpace()) return std::nullopt;
    if (!ParseAmount(s)) return std::nullopt;
    const bool signed_ = s.startsWith(u'-') || s.startsWith(u'+');
    const QString body = signed_ ? s.mid(1) : s;
    const qsizetype comma = body.indexOf(u',');
    QString whole = comma < 0 ? body : body.left(comma);
    whole.remove(u'.');
    QString frac = comma < 0 ? QString() : body.mid(comma + 1);
    while (frac.size() > decimals && frac.endsWith(u'0')) frac.chop(1);
    if (frac.size() > decimals) return std::nullopt;
    QString out = s.startsWith(u'-') ? QStringLiteral("-") : QString();
    out += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!frac.isEmpty()) out += u',' + frac;
    return out;
}

std::optional<QString> pastedMasked(const QString& mask, const QString& text)
{
    const QString s = text.trimmed();
    if (mask.isEmpty() || s.isEmpty()) return std::nullopt;
    // The mask's groups: runs of places ("#") and fixed digits between its literals.
    struct Group {
        qsizetype from;
        qsizetype size;
        qsizetype places;
    };
    QList<Group> groups;
    qsizetype allPlaces = 0;
    qsizetype allDigits = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar m = mask.at(i);
        const bool place = m == u'#';
        if (!place && !m.isDigit()) continue;
        if (groups.isEmpty() || groups.last().from + groups.last().size != i) groups.append({i, 0, 0});
        ++groups.last().size;
        if (place) ++groups.last().places;
        allPlaces += place;
        ++allDigits;
    }
    if (groups.isEmpty()) return std::nullopt;
    QString out = mask;
    // Puts the digits t into group g: all its digits (the fixed ones matched), its places
    // alone, or (between separators) fewer digits padded with zeros in a group of places.
    const auto fill = [&](const Group& g, QString t, bool padded) {
        if (padded && g.places == g.size && t.size() < g.size) t = t.rightJustified(g.size, u'0');
        if (t.size() != g.size && t.size() != g.places) return false;
        const bool placesOnly = t.size() != g.size;
        qsizetype next = 0;
        for (qsizetype i = 0; i < g.size; ++i) {
            const QChar m = mask.at(g.from + i);
            if (m == u'#') {
                out[g.from + i] = t.at(next++);
            } else if (!placesOnly) {
                if (t.at(next++) != m) return false;
            }
        }
        return true;
    };
    bool digitsOnly = true;
    for (const QChar c : s)
        if (!c.isDigit() || c.unicode() > 127) digitsOnly = false;
    if (digitsOnly) {
        if (s.size() != allPlaces && s.size() != allDigits) return std::nullopt;
        const bool placesOnly = s.size() == allPlaces && allPlaces != allDigits;
        qsizetype at = 0;
        for (const Group& g : groups) {
            const qsizetype n = placesOnly ? g.places : g.size;
            if (!fill(g, s.mid(at, n), false)) return std::nullopt;
            at += n;
        }
    } else {
        // Groups of digits, each pair apart by one separator.
        QStringList runs;
        QString run;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c.isDigit() && c.unicode() <= 127) {
                run += c;
                continue;
            }
            if (run.isEmpty() || !QStringLiteral("/-.:").contains(c)) return std::nullopt;
            runs << run;
            run.clear();
        }
        if (run.isEmpty()) return std::nullopt;
        runs << run;
        if (runs.size() != groups.size()) return std::nullopt;
        for (qsizetype g = 0; g < groups.size(); ++g)
            if (!fill(groups[g], runs[g], true)) return std::nullopt;
    }
    // A date or a time must be a real one.
    if (mask.contains(u':')) {
        if (!ParseTime(out)) return std::nullopt;
    } else if (groups.size() == 3 && (mask.contains(u'/') || mask.contains(u'-'))) {
        if (!ParseDate(out)) return std::nullopt;
    }
    return out;
}

namespace {
// What the field takes of a pasted text; `span` is where it goes in a line (for a quantity,
// whose text must then still be one number).
QString takenOf(QWidget* field, Events& ev, const QString& text, std::optional<Span> span)
{
    QPlainTextEdit* area = areaOf(field);
    if (ownPaste(field, ev) && severalCells(text, area != nullptr)) return {};
    if (MaskEdBox* masked = maskedOf(field)) {
        const auto value = pastedMasked(masked->Mask(), text);
        if (!value) return {};
        // Each digit it puts in a place is asked as typed.
        QString typed;
        for (qsizetype i = 0; i < value->size(); ++i)
            if (masked->Mask().at(i) == u'#') typed += value->at(i);
        return takesEach(ev, typed, true) ? *value : QString();
    }
    if (const auto decimals = quantityOf(field)) {
        const auto number = pastedQuantity(text, *decimals);
        if (!number || !takesEach(ev, *number, true)) return {};
        QLineEdit* line = lineOf(field);
        if (!line) return *number;
        const Span at = span.value_or(pasteSpan(line));
        QString after = line->text();
        after.replace(at.from, at.length, *number);
        return pastedQuantity(after, *decimals) ? *number : QString();
    }
    return typedText(ev, text, area != nullptr);
}
}  // namespace

QString pastedText(QWidget* field, Events& ev, const QString& text)
{
    return takenOf(field, ev, text, std::nullopt);
}

bool pasteTyped(QWidget* field, Events& ev, const QString& text)
{
    if (!textTarget(field) || readOnlyField(field)) return false;
    QPointer<QWidget> guard(field);
    const QString kept = pastedText(field, ev, text);
    if (!guard || kept.isEmpty()) return false;
    if (auto* area = areaOf(field))
        area->insertPlainText(kept);
    else if (MaskEdBox* masked = maskedOf(field))
        masked->pasteWhole(kept);
    else
        lineOf(field)->insert(kept);
    return true;
}

bool acceptsDrop(QWidget* field, Events& ev, const QDropEvent* e)
{
    if (!ownPaste(field, ev)) return true;
    const QMimeData* data = e->mimeData();
    return data && data->hasText() && !pastedText(field, ev, data->text()).isEmpty();
}

bool dropTyped(QWidget* field, Events& ev, QDropEvent* e, const std::function<void(QDropEvent*)>& drop)
{
    if (!ownPaste(field, ev)) return false;
    const QMimeData* data = e->mimeData();
    const QString dropped = data && data->hasText() ? data->text() : QString();
    QPointer<QWidget> guard(field);
    std::optional<Span> at;
    if (QLineEdit* line = lineOf(field)) at = Span{line->cursorPositionAt(line->mapFrom(field, e->position().toPoint())), 0};
    const QString kept = readOnlyField(field) ? QString() : takenOf(field, ev, dropped, at);
    if (!guard) return true;
    if (kept.isEmpty()) {
        refuseEvent(e);
        return true;
    }
    if (MaskEdBox* masked = maskedOf(field)) {
        // A whole value, wherever it was let go.
        masked->pasteWhole(kept);
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    if (kept == dropped) {
        drop(e);
        return true;
    }
    // The widget drops what the field takes, where the text was let go.
    QMimeData taken;
    taken.setText(kept);
    QDropEvent filtered(e->position(), e->possibleActions(), &taken, e->buttons(), e->modifiers());
    filtered.setDropAction(e->proposedAction());
    drop(&filtered);
    e->setDropAction(filtered.dropAction());
    e->setAccepted(filtered.isAccepted());
    return true;
}

bool middlePasteTyped(QWidget* field, Events& ev, QMouseEvent* e)
{
    if (!ownPaste(field, ev)) return false;
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) return false;  // the widget pastes nothing either
    // As the widgets do it: at the place clicked, over no selection.
    if (auto* area = areaOf(field))
        area->setTextCursor(area->cursorForPosition(e->position().toPoint()));
    else
        lineOf(field)->deselect();
    pasteTyped(field, ev, clipboard->text(QClipboard::Selection));
    return true;
}

QMenu* editMenu(QWidget* field, Events& ev)
{
    QLineEdit* line = lineOf(field);
    QPlainTextEdit* area = areaOf(field);
    if (!line && !area) return nullptr;
    const bool readOnly = line ? line->isReadOnly() : area->isReadOnly();
    const bool selected = line ? line->hasSelectedText() : area->textCursor().hasSelection();
    const bool shown = !line || line->echoMode() == QLineEdit::Normal;
    const bool empty = line ? line->text().isEmpty() : area->document()->isEmpty();
    const bool canUndo = line ? line->isUndoAvailable() : area->document()->isUndoAvailable();
    const bool canRedo = line ? line->isRedoAvailable() : area->document()->isRedoAvailable();
    // A paste is offered where the field takes typing, and can be chosen when the field
    // would take what the clipboard holds.
    const bool pastes = takesTyping(ev);
    const bool clipboard = pastes && !pastedText(field, ev, QApplication::clipboard()->text()).isEmpty();
    // Each entry is the key that does the same, and the field's handlers decide as for the
    // key; Delete is a cut without the clipboard, so it needs both.
    const bool cut = editAllowed(ev, vbKeyCut);
    const struct {
        const char* name;
        const char* caption;
        bool allowed;
        bool enabled;
        std::function<void()> run;
    } entries[] = {
        {"edit-undo", "Deshacer", editAllowed(ev, vbKeyUndo), !readOnly && canUndo,
         [line, area] { line ? line->undo() : area->undo(); }},
        {"edit-redo", "Rehacer", editAllowed(ev, vbKeyRedo), !readOnly && canRedo,
         [line, area] { line ? line->redo() : area->redo(); }},
        {nullptr, nullptr, true, true, {}},
        {"edit-cut", "Cortar", cut, !readOnly && selected && shown, [line, area] { line ? line->cut() : area->cut(); }},
        {"edit-copy", "Copiar", true, selected && shown, [line, area] { line ? line->copy() : area->copy(); }},
        {"edit-paste", "Pegar", pastes, !readOnly && clipboard,
         [field, &ev, line, area] {
             if (ownPaste(field, ev)) pasteTyped(field, ev, QApplication::clipboard()->text());
             else line ? line->paste() : area->paste();
         }},
        {"edit-delete", "Eliminar", cut && editAllowed(ev, vbKeyDelete), !readOnly && selected,
         [line, area] {
             if (line) {
                 line->del();
                 return;
             }
             QTextCursor c = area->textCursor();
             c.removeSelectedText();
             area->setTextCursor(c);
         }},
        {nullptr, nullptr, true, true, {}},
        {"select-all", "Seleccionar todo", true, !empty,
         [line, area] { line ? line->selectAll() : area->selectAll(); }},
    };
    auto* menu = new QMenu(field);
    menu->setObjectName(QStringLiteral("editMenu"));
    for (const auto& en : entries) {
        if (!en.name) {
            // No separator at the top or twice in a row.
            if (!menu->actions().isEmpty() && !menu->actions().constLast()->isSeparator()) menu->addSeparator();
            continue;
        }
        if (!en.allowed) continue;
        QAction* a = menu->addAction(QString::fromLatin1(en.caption));
        a->setObjectName(QString::fromLatin1(en.name));
        a->setEnabled(en.enabled);
        QObject::connect(a, &QAction::triggered, field, en.run);
    }
    if (!menu->actions().isEmpty() && menu->actions().constLast()->isSeparator())
        menu->removeAction(menu->actions().constLast());
    return menu;
}

bool showEditMenu(QWidget* field, Events& ev, QContextMenuEvent* e)
{
    std::unique_ptr<QMenu> menu(editMenu(field, ev));
    if (!menu) return false;
    if (!menu->actions().isEmpty()) menu->exec(e->globalPos());
    e->accept();
    return true;
}

void refuseEvent(QEvent* e)
{
    e->ignore();
}

bool isMiddleButton(const QMouseEvent* e)
{
    return e->button() == Qt::MiddleButton;
}

}  // namespace rt
