#include "runtime/Controls.h"

#include "runtime/Errors.h"
#include "runtime/Formats.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <utility>

namespace rt {

QColor vbColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 toVbColor(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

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

// The character code a key press delivers (0 when it delivers no character). The editing
// shortcuts deliver the control characters of their letters, as Ctrl+letter always does.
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
    const QString t = e->text();
    if (t.size() != 1) return 0;
    const ushort u = t.at(0).unicode();
    if (u < 32 && u != 8 && u != 13 && u != 27) return 0;
    return u <= 255 ? int(u) : 0;
}

// The widget a text field edits: a line (a text box, a masked field, an editable combo's
// line) or a text area; null for anything else.
QLineEdit* lineOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

bool textTarget(QWidget* field)
{
    return lineOf(field) || qobject_cast<QPlainTextEdit*>(field);
}

// Whether the runtime pastes into the field itself, character by character: a text field
// with a key handler to ask, and a masked field (whose places a paste fills as typing does).
bool ownPaste(QWidget* field, Events& ev)
{
    return textTarget(field) && (ev.KeyPress || dynamic_cast<MaskEdBox*>(field));
}

bool isEditCode(int code)
{
    return code > 0 && code < 32 && code != 8 && code != 13 && code != 27;
}

// A typed character that adds text (not a control or editing key).
bool addsText(const QKeyEvent* k)
{
    if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127;
}

// Whether a typed character still has room in a field of the given length.
bool hasRoom(const QKeyEvent* k, int maxLength, qsizetype length, qsizetype selected)
{
    return maxLength <= 0 || !addsText(k) || length - selected + k->text().size() <= maxLength;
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
    if (ascii == 0 || !ev.KeyPress) return false;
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
        text = QString(QChar(ushort(code)));
        key = QChar(ushort(code)).toUpper().unicode();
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
    if (!ev.KeyPress) return text;
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n' && multiLine) {
            kept += QLatin1Char('\n');
            continue;
        }
        if (c < 32 || c == 127) continue;
        int code = int(c);
        fire<int&>(ev.KeyPress, code);
        if (code >= 32 && code != 127) {
            const char32_t out = char32_t(code);
            kept += QString::fromUcs4(&out, 1);
        }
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

namespace {
bool readOnlyField(QWidget* field)
{
    if (QLineEdit* line = lineOf(field)) return line->isReadOnly();
    if (auto* area = qobject_cast<QPlainTextEdit*>(field)) return area->isReadOnly();
    return true;
}
}  // namespace

bool pasteTyped(QWidget* field, Events& ev, const QString& text)
{
    if (!textTarget(field) || readOnlyField(field)) return false;
    QPointer<QWidget> guard(field);
    auto* area = qobject_cast<QPlainTextEdit*>(field);
    const QString kept = typedText(ev, text, area != nullptr);
    if (!guard || kept.isEmpty()) return false;
    if (area)
        area->insertPlainText(kept);
    else if (auto* masked = dynamic_cast<MaskEdBox*>(field))
        masked->insertPasted(kept);
    else
        lineOf(field)->insert(kept);
    return true;
}

bool acceptsDrop(QWidget* field, Events& ev, const QDropEvent* e)
{
    if (!ev.KeyPress || !textTarget(field)) return true;
    const QMimeData* data = e->mimeData();
    return data && data->hasText() && !typedText(ev, data->text(), qobject_cast<QPlainTextEdit*>(field) != nullptr).isEmpty();
}

bool dropTyped(QWidget* field, Events& ev, QDropEvent* e, const std::function<void(QDropEvent*)>& drop)
{
    if (!ev.KeyPress || !textTarget(field)) return false;
    const QMimeData* data = e->mimeData();
    const QString dropped = data && data->hasText() ? data->text() : QString();
    QPointer<QWidget> guard(field);
    const QString kept = typedText(ev, dropped, qobject_cast<QPlainTextEdit*>(field) != nullptr);
    if (!guard) return true;
    if (kept.isEmpty()) {
        refuseEvent(e);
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
    if (!ev.KeyPress || !textTarget(field)) return false;
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) return false;  // the widget pastes nothing either
    // As the widgets do it: at the place clicked, over no selection.
    if (auto* area = qobject_cast<QPlainTextEdit*>(field))
        area->setTextCursor(area->cursorForPosition(e->position().toPoint()));
    else
        lineOf(field)->deselect();
    pasteTyped(field, ev, clipboard->text(QClipboard::Selection));
    return true;
}

QMenu* editMenu(QWidget* field, Events& ev)
{
    auto* combo = qobject_cast<QComboBox*>(field);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(field);
    auto* area = qobject_cast<QPlainTextEdit*>(field);
    if (!line && !area) return nullptr;
    const bool readOnly = line ? line->isReadOnly() : area->isReadOnly();
    const bool selected = line ? line->hasSelectedText() : area->textCursor().hasSelection();
    const bool shown = !line || line->echoMode() == QLineEdit::Normal;
    const bool empty = line ? line->text().isEmpty() : area->document()->isEmpty();
    const bool canUndo = line ? line->isUndoAvailable() : area->document()->isUndoAvailable();
    const bool canRedo = line ? line->isRedoAvailable() : area->document()->isRedoAvailable();
    // A paste is offered where the field takes typing, and can be chosen when it would
    // take some of what the clipboard holds.
    const bool pastes = takesTyping(ev);
    const bool clipboard = pastes && !typedText(ev, QApplication::clipboard()->text(), area != nullptr).isEmpty();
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

// ---- TextBox

TextBox::TextBox(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& text)
    : Control<QLineEdit>(parent, name, left, top, width, height)
{
    QLineEdit::setText(text);
    setFrame(true);
    connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

void TextBox::setText(const QString& t)
{
    QLineEdit::setText(t);
}

void TextBox::onTextChanged()
{
    if (UpperCase && !inUpper_) {
        const QString up = text().toUpper();
        if (up != text()) {
            // The change handling runs once, on the upper-case text.
            inUpper_ = true;
            QLineEdit::setText(up);
            inUpper_ = false;
            setCursorPosition(int(up.size()));
            fire(Change);
            return;
        }
        setCursorPosition(int(text().size()));
    }
    if (inUpper_) return;
    fire(Change);
}

void TextBox::setMaxLength(int n, const QString& fieldName)
{
    maxLength_ = n > 0 ? n : 0;
    if (!fieldName.isEmpty()) FieldName = fieldName;
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const auto type = [this](QKeyEvent* k) {
        if (hasRoom(k, maxLength_, text().size(), selectedText().size())) QLineEdit::keyPressEvent(k);
    };
    if (!dispatchKey(this, *this, e, type)) type(e);
}

void TextBox::setPasswordChar(const QString& c)
{
    setEchoMode(c.isEmpty() ? Normal : Password);
    setStyleSheet(c.isEmpty() ? QString() : QStringLiteral("lineedit-password-character: %1;").arg(int(c.at(0).unicode())));
}

void TextBox::setAlignmentVb(int a)
{
    setAlignment(a == 1 ? Qt::AlignRight | Qt::AlignVCenter
                        : a == 2 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void TextBox::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    fire(Click);
}

TextBox* readOnly(TextBox* t)
{
    t->setLocked(true);
    t->setBackColor(vbInactiveTitleBar);
    return t;
}

// ---- TextArea

TextArea::TextArea(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& text)
    : Control<QPlainTextEdit>(parent, name, left, top, width, height)
{
    setPlainText(text);
    last_ = text;
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
}

void TextArea::setText(const QString& t)
{
    if (t == toPlainText()) return;
    setPlainText(t);
}

void TextArea::keyPressEvent(QKeyEvent* e)
{
    const auto type = [this](QKeyEvent* k) {
        if (hasRoom(k, MaxLength, toPlainText().size(), textCursor().selectedText().size()))
            QPlainTextEdit::keyPressEvent(k);
    };
    if (!dispatchKey(this, *this, e, type)) type(e);
}

void TextArea::onTextChanged()
{
    if (inUpper_) return;
    QString t = toPlainText();
    if (UpperCase && t.toUpper() != t) {
        inUpper_ = true;
        t = t.toUpper();
        setPlainText(t);
        inUpper_ = false;
    }
    if (UpperCase) moveCursor(QTextCursor::End);
    if (t == last_) return;
    last_ = t;
    fire(Change);
}

// ---- MaskEdBox

namespace {
// "##/##/20##" -> Qt input mask "99/99/2\0 99;_" (a literal 0 must be escaped).
QString qtMask(const QString& vb)
{
    if (vb.isEmpty()) return {};
    QString m;
    for (QChar c : vb) {
        if (c == QLatin1Char('#'))
            m += QLatin1Char('9');
        else if (QStringLiteral("90AaNnXx<>!\\;{}[]HhBbDd#").contains(c))
            m += QLatin1Char('\\') + c;
        else
            m += c;
    }
    return m + QStringLiteral(";_");
}

// Whether t is a whole date in the mask's shape whose digits differ from a digit the mask
// fixes: "31/12/1999" under "##/##/20##".
bool dateOutsideMask(const QString& mask, const QString& t)
{
    const QString s = t.trimmed();
    if (s.size() != mask.size() || !ParseDate(s)) return false;
    bool differs = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar m = mask.at(i);
        const QChar c = s.at(i);
        if (m == QLatin1Char('#') || m.isDigit()) {
            if (!c.isDigit()) return false;
            if (m.isDigit() && c != m) differs = true;
        } else if (c != m) {
            return false;
        }
    }
    return differs;
}

// A key that types in a line edit: a printable character, Backspace or Delete (the
// clipboard's keys do nothing in a read-only field).
bool typesInField(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) return true;
    if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint();
}
}  // namespace

MaskEdBox::MaskEdBox(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& mask)
    : Control<QLineEdit>(parent, name, left, top, width, height)
{
    setMask(mask);
    connect(this, &QLineEdit::textChanged, this, [this] {
        fire(Change);
    });
}

void MaskEdBox::setMask(const QString& vbMask)
{
    // A held date stays held under a mask that cannot show it either, and is shown through
    // one that can.
    const QString held = held_ ? text() : QString();
    if (held_) release();
    mask_ = vbMask;
    setInputMask(qtMask(vbMask));
    if (!held.isEmpty()) setText(held);
}

QString MaskEdBox::Text() const
{
    return mask_.isEmpty() || held_ ? text() : displayText();
}

void MaskEdBox::setText(const QString& t)
{
    if (!mask_.isEmpty() && dateOutsideMask(mask_, t)) {
        hold(t.trimmed());
        return;
    }
    if (held_) release();
    if (mask_.isEmpty()) {
        QLineEdit::setText(t);
        return;
    }
    // Only the characters typed into the mask's places count.
    QString typed;
    int pos = 0;
    for (int i = 0; i < mask_.size() && pos <= t.size(); ++i) {
        const QChar m = mask_.at(i);
        if (m == QLatin1Char('#')) {
            while (pos < t.size() && !t.at(pos).isDigit() && t.at(pos) != QLatin1Char('_')) ++pos;
            if (pos < t.size()) typed += t.at(pos) == QLatin1Char('_') ? QChar(' ') : t.at(pos);
            ++pos;
        } else {
            typed += m;
            if (pos < t.size() && t.at(pos) == m) ++pos;
        }
    }
    QLineEdit::setText(typed);
}

void MaskEdBox::insertPasted(const QString& t)
{
    if (mask_.isEmpty()) {
        insert(t);
        return;
    }
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    QString places;  // the mask from the caret on, each place filled by the next digit
    qsizetype digit = 0;
    bool fills = true;
    for (int i = from; i < mask_.size(); ++i) {
        if (mask_.at(i) != QLatin1Char('#')) {
            places += mask_.at(i);
            continue;
        }
        if (digit >= t.size() || !t.at(digit).isDigit()) {
            fills = false;
            break;
        }
        places += t.at(digit++);
    }
    insert(fills && digit == t.size() ? places : t);
}

void MaskEdBox::Clear()
{
    if (held_) release();
    const QString m = mask_;
    setMask(QString());
    QLineEdit::setText(QString());
    setMask(m);
}

void MaskEdBox::hold(const QString& date)
{
    if (!held_) readOnlyBefore_ = isReadOnly();
    held_ = true;
    setInputMask(QString());
    setReadOnly(true);
    QLineEdit::setText(date);
}

void MaskEdBox::release()
{
    held_ = false;
    setReadOnly(readOnlyBefore_);
    setInputMask(qtMask(mask_));
    QLineEdit::setText(QString());
}

void MaskEdBox::keyPressEvent(QKeyEvent* e)
{
    const auto type = [this](QKeyEvent* k) {
        if (held_ && !readOnlyBefore_ && typesInField(k)) {
            release();
            setCursorPosition(0);
        }
        QLineEdit::keyPressEvent(k);
    };
    if (!dispatchKey(this, *this, e, type)) type(e);
}

// ---- Label

Label::Label(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption)
    : Control<QLabel>(parent, name, left, top, width, height)
{
    setText(caption);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& c)
{
    if (c == text()) return;
    setText(c);
    fire(Change);
}

void Label::setAlignmentVb(int a)
{
    setAlignment(a == 1 ? Qt::AlignRight | Qt::AlignTop : a == 2 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
}

void Label::setTransparent(bool on)
{
    setAutoFillBackground(!on);
}

void Label::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    fire(Click);
}

// ---- CommandButton

CommandButton::CommandButton(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption)
    : Control<QPushButton>(parent, name, left, top, width, height)
{
    setText(caption);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        fire(Click);
    });
}

void CommandButton::press()
{
    if (isEnabled()) fire(Click);
}

QRect CommandButton::captionRect() const
{
    // The caption keeps clear of the button's two-pixel bevel on each side.
    return rect().adjusted(3, 2, -3, -2);
}

void CommandButton::paintEvent(QPaintEvent* e)
{
    if (!icon().isNull() || text().isEmpty()) {
        QPushButton::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    QRect r = captionRect();
    if (isDown() || isChecked()) r.translate(1, 1);
    style()->drawItemText(&p, r, kCaptionFlags, opt.palette, isEnabled(), caption, QPalette::ButtonText);
}

// ---- ComboBox

ComboBox::ComboBox(QWidget* parent, const char* name, int left, int top, int width, int height, Style style)
    : Control<QComboBox>(parent, name, left, top, width, height)
{
    setEditable(style == DropdownCombo);
    setInsertPolicy(QComboBox::NoInsert);
    if (style == DropdownCombo) lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::currentTextChanged, this, [this] { onTextChanged(); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        fire(Click);
    });
}

void ComboBox::setText(const QString& t)
{
    if (isEditable()) {
        setEditText(t);
        return;
    }
    const int i = findText(t, Qt::MatchFixedString);
    setCurrentIndex(i);
}

bool ComboBox::inList(bool orEmpty) const
{
    const QString t = currentText();
    if (orEmpty && t.isEmpty()) return true;
    if (holding()) return true;
    return findText(t, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
}

void ComboBox::hold(const QString& t)
{
    held_ = t;
    setText(t);
    // As the control shows it (in upper case where it forces it).
    held_ = currentText();
}

void ComboBox::setMaxLength(int n, const QString& fieldName)
{
    maxLength_ = n > 0 ? n : 0;
    if (!fieldName.isEmpty()) FieldName = fieldName;
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    const auto type = [this](QKeyEvent* k) {
        if (!lineEdit() || hasRoom(k, maxLength_, lineEdit()->text().size(), lineEdit()->selectedText().size()))
            QComboBox::keyPressEvent(k);
    };
    if (!dispatchKey(this, *this, e, type)) type(e);
}

void ComboBox::onTextChanged()
{
    if (UpperCase && isEditable() && !inUpper_) {
        const QString up = currentText().toUpper();
        if (up != currentText()) {
            inUpper_ = true;
            setEditText(up);
            inUpper_ = false;
            lineEdit()->setCursorPosition(int(up.size()));
            fire(Change);
            return;
        }
        // As in the text boxes: the caret goes after the last character.
        lineEdit()->setCursorPosition(int(up.size()));
    }
    if (inUpper_) return;
    fire(Change);
}

// ---- Frame, options, check boxes, lists

Frame::Frame(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption)
    : Control<QGroupBox>(parent, name, left, top, width, height)
{
    setTitle(caption);
    // A frame hides what lies under it: its own back colour, else its form's.
    setAutoFillBackground(true);
}

OptionButton::OptionButton(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption)
    : Control<QRadioButton>(parent, name, left, top, width, height)
{
    setText(caption);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) fire(Click);
    });
    // A user's click on the selected option runs Click again, and the option stays
    // selected (also one that is a group of its own); no toggle reports such a click.
    // setValue(true) on a selected option runs nothing.
    auto selectedAtPress = std::make_shared<bool>(false);
    connect(this, &QAbstractButton::pressed, this, [this, selectedAtPress] { *selectedAtPress = isChecked(); });
    connect(this, &QAbstractButton::clicked, this, [this, selectedAtPress] {
        if (!std::exchange(*selectedAtPress, false)) return;
        if (isChecked()) fire(Click);
        else setChecked(true);  // selecting it again runs Click
    });
}

void OptionButton::setValue(bool on)
{
    setChecked(on);
}

CheckBox::CheckBox(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption)
    : Control<QCheckBox>(parent, name, left, top, width, height)
{
    setText(caption);
    connect(this, &QCheckBox::toggled, this, [this](bool) {
        fire(Click);
    });
}

void CheckBox::setValue(int v)
{
    setChecked(v != 0);
}

ListBox::ListBox(QWidget* parent, const char* name, int left, int top, int width, int height)
    : Control<QListWidget>(parent, name, left, top, width, height)
{
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        fire(Click);
    });
}

SSTab::SSTab(QWidget* parent, const char* name, int left, int top, int width, int height, const QStringList& tabs)
    : Control<QTabWidget>(parent, name, left, top, width, height)
{
    int i = 0;
    for (const QString& t : tabs) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("%1_Tab%2").arg(QString::fromLatin1(name)).arg(i++));
        addTab(page, t);
    }
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        fire(Click);
    });
}

Slider::Slider(QWidget* parent, const char* name, int left, int top, int width, int height)
    : Control<QSlider>(parent, name, left, top, width, height, Qt::Horizontal)
{
    connect(this, &QSlider::valueChanged, this, [this](int) {
        fire(Change);
    });
}

ProgressBar::ProgressBar(QWidget* parent, const char* name, int left, int top, int width, int height)
    : Control<QProgressBar>(parent, name, left, top, width, height)
{
}

PictureBox::PictureBox(QWidget* parent, const char* name, int left, int top, int width, int height)
    : Control<QLabel>(parent, name, left, top, width, height)
{
    setScaledContents(true);
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    fire(Click);
}

Line::Line(QWidget* parent, const char* name, int x1, int y1, int x2, int y2)
    : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name));
    const bool horizontal = std::abs(y2 - y1) < std::abs(x2 - x1);
    setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Plain);
    const int l = std::min(x1, x2), t = std::min(y1, y2);
    setGeometry(px(l), px(t), std::max(1, px(std::abs(x2 - x1))), std::max(1, px(std::abs(y2 - y1))));
}

// ---- Timer

Timer::Timer(QObject* parent, const char* name, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled)
{
    setObjectName(QString::fromLatin1(name));
    connect(&t_, &QTimer::timeout, this, [this] {
        fire(OnTimer);
    });
    update();
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    update();
}

void Timer::setEnabled(bool on)
{
    enabled_ = on;
    update();
}

void Timer::update()
{
    if (enabled_ && interval_ > 0) {
        if (!t_.isActive() || t_.interval() != interval_) t_.start(interval_);
    } else {
        t_.stop();
    }
}

bool Timer::fireIfArmed()
{
    if (!(enabled_ && interval_ > 0)) return false;
    fire(OnTimer);
    return true;
}

}  // namespace rt
