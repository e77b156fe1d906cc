// Every way into a field, on one path: a typed key, a letter composed with a dead key or an
// input method (Qt delivers it as an input-method commit, not a key press), a character
// beyond Latin-1, a paste (Ctrl+V, Shift+Insert, the right-click menu, the middle button)
// and a drop. Each meets the field's KeyPress handler, which sees the character's own code
// and may change it or drop it (0); only what it lets through reaches the field.
//
// A paste gives the field one value or nothing:
//  - a field that holds one quantity (`TextBox::setQuantity`) takes it only when the pasted
//    text, spaces and one currency word or sign at either end set aside, reads as one number
//    in the program's writing ("250.000", "1.500,50") that the field can hold: thousands
//    points dropped, the decimal comma kept where the field takes decimals, each character
//    let through by the field's handler, and the field's text then still one number;
//  - a masked field takes it only when it is one whole value of the mask: a real date the
//    mask can show ("31/12/2026", "31122026", "311226" where the mask fixes the century);
//  - every other filtered field takes what its handler lets through of each character,
//    so separators between the digits of a telephone or a code are dropped;
//  - in every filtered field and every text area a paste holding a tab or a line break
//    between its characters (more than one cell or line) is refused whole; a text area
//    takes line breaks, and never a tab.
// A refused paste leaves the field exactly as it was.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QContextMenuEvent;
class QDropEvent;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWidget;

namespace rt {

// Key codes as the handlers see them.
enum KeyCodes : int {
    vbKeyBack = 8,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeyComma = 44,
    vbKeyDelete = 46,  // KeyDown code of the Delete key
    vbKeyF1 = 112,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
};

// The events a control can raise; a screen assigns the ones it handles.
struct Events {
    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    std::function<void(int& KeyCode, int Shift)> KeyUp;
};

// The editing keys as KeyPress sees them: Ctrl+A 1, Ctrl+C 3, Ctrl+V 22, Ctrl+X 24,
// Ctrl+Y 25, Ctrl+Z 26. Select-all and copy change nothing: they work whatever the handler
// does with their codes. A paste follows the rule above. A handler that drops cut, redo or
// undo cancels it.
enum EditCodes : int {
    vbKeySelectAll = 1,
    vbKeyCopy = 3,
    vbKeyPaste = 22,
    vbKeyCut = 24,
    vbKeyRedo = 25,
    vbKeyUndo = 26,
};

// A field that holds one quantity (an amount, a price, a quantity, a rate, a kilometrage, a
// percentage) with at most so many decimals: a paste or a drop is taken only when it reads
// as one number the field can hold (above). Text boxes and unmasked fields are declared so
// in the screen's constructor; an amount whose decimals follow its currency gives them as a
// function: `Text6->setQuantity([this] { return CurrencyDecimals(Combo2->Text()); });`.
class QuantityField {
public:
    void setQuantity(int decimals)
    {
        quantity_ = [decimals] { return decimals; };
    }
    void setQuantity(std::function<int()> decimals) { quantity_ = std::move(decimals); }
    // The decimals the field takes now; nullopt for a field that holds no quantity.
    std::optional<int> QuantityDecimals() const
    {
        if (!quantity_) return std::nullopt;
        return quantity_();
    }

private:
    std::function<int()> quantity_;
};

// Runs the KeyPress/KeyDown protocol for one Qt key event. A character is asked with its
// own code, beyond Latin-1 too (8364 for "€"). Returns true when the event was consumed
// (dropped, or replaced and delivered) and the widget must not see it.
bool dispatchKey(QWidget* w, Events& ev, QKeyEvent* e, const std::function<void(QKeyEvent*)>& deliver);
void dispatchKeyUp(Events& ev, QKeyEvent* e);

// An input-method event (a letter composed with a dead key, an input method's text): each
// character of its commit string is asked of KeyPress as a typed key is, and only what the
// handler lets through, as it leaves it, is committed, within the field's maximum length;
// its preedit shows only where the handler would take each of its characters. Returns true
// when it delivered a filtered event (`deliver`), false when the widget takes the event as
// it is.
bool inputMethodTyped(QWidget* field, Events& ev, QInputMethodEvent* e,
                      const std::function<void(QInputMethodEvent*)>& deliver);

// Whether the control's KeyPress (and, for Delete, KeyDown) lets the code through, asked
// as if the key had been pressed.
bool editAllowed(Events& ev, int code);

// What the handler lets through of a text, each character asked as if typed and kept as the
// handler leaves it (upper case, say). Line breaks stay in a text area and no other control
// character is typed (a tab neither). Without a KeyPress handler every other character is
// taken as it is.
QString typedText(Events& ev, const QString& text, bool multiLine);
// Whether the field takes any typed character at all (a pick-only field takes none).
bool takesTyping(Events& ev);

// The number a pasted text holds, as a field with `decimals` decimals shows it: spaces and
// one currency word or sign ("Gs", "Gs.", "G$", "U$D", "US$", "$", ...) at either end set
// aside, one number in the program's writing, thousands points dropped ("Gs. 1.500.000" is
// "1500000", "12,50" stays "12,50"); zeros beyond the field's decimals are dropped
// ("250.000,00" is "250000" in a field without decimals). Anything else, or a number with
// more decimals than the field takes, gives nullopt.
std::optional<QString> pastedQuantity(const QString& text, int decimals);
// The value a pasted text gives a masked field, as the field then shows it: one whole value
// of the mask, its places filled (digits alone, as many as the places or as the places and
// the digits the mask fixes, or groups between separators), a real date or time where the
// mask is one, and the digits the mask fixes matched: "311226", "31122026" and "31/12/2026"
// give "31/12/2026" in "##/##/20##"; "31/12/1999" gives nullopt there.
std::optional<QString> pastedMasked(const QString& mask, const QString& text);
// What a field takes of a pasted or dropped text under the rule above: the text to put in
// (in place of the whole value for a masked field, at the caret otherwise), empty when the
// field takes nothing of it. Asks the field's handlers.
QString pastedText(QWidget* field, Events& ev, const QString& text);
// Pastes into a text field what it takes of the text (above), at the caret (over the
// selection), never cut to the field's length. False when the field took nothing.
bool pasteTyped(QWidget* field, Events& ev, const QString& text);

// The right-click menu of a text field (a text box, a text area, an editable combo): the
// program's own editing entries. Copying and selecting all are always offered; the entries
// that change the text only when the field's key handlers let their key through (cut,
// undo, delete, ...) and a paste only when the field takes some typing. The caller owns it.
QMenu* editMenu(QWidget* field, Events& ev);
// Shows the field's edit menu; false when the widget has none of its own.
bool showEditMenu(QWidget* field, Events& ev, QContextMenuEvent* e);

void refuseEvent(QEvent* e);
bool isMiddleButton(const QMouseEvent* e);
// A dragged text enters a field when the field takes it (the paste rule above).
bool acceptsDrop(QWidget* field, Events& ev, const QDropEvent* e);
// Drops into a filtered text field what it takes of the dropped text, through the widget's
// own drop (`drop`) where the text was let go (a masked field takes it whole); false when
// the field has no handler to ask and the widget drops it as it is.
bool dropTyped(QWidget* field, Events& ev, QDropEvent* e, const std::function<void(QDropEvent*)>& drop);
// The middle-button paste of the selection into a filtered text field; false when the
// widget pastes as it does.
bool middlePasteTyped(QWidget* field, Events& ev, QMouseEvent* e);

}  // namespace rt
