// The controls every screen is built from: thin wrappers over Qt widgets with the
// properties and events the screens were written against (Text, Caption, Change,
// KeyPress, ...). Coordinates are twips, 15 to a pixel.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QListWidget>
#include <functional>
#include <iterator>

#include "runtime/Entry.h"
#include "runtime/Errors.h"


namespace rt {

constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr int twips(int pixels) { return pixels * kTwipsPerPixel; }

// VB colour values are &HBBGGRR.
QColor vbColor(quint32 bgr);
quint32 toVbColor(const QColor& c);

constexpr quint32 vbWhite = 0xFFFFFF;
constexpr quint32 vbBlack = 0x000000;
constexpr quint32 vbRed = 0x0000FF;
constexpr quint32 vbFocusYellow = 0xC0FFFF;
// &H80000003, the system colour of inactive title bars, as the screens show it: the back
// of the lookup dialogs and of the fields that are only read.
constexpr quint32 vbInactiveTitleBar = 0xDBCDBF;

// Common VB-style properties on top of any QWidget.
template <class W>
class Control : public W, public Events {
public:
    template <class... A>
    explicit Control(QWidget* parent, const char* name, int left, int top, int width, int height, A&&... a)
        : W(std::forward<A>(a)..., parent)
    {
        this->setObjectName(QString::fromLatin1(name));
        Move(left, top, width, height);
    }

    void Move(int left, int top, int width, int height)
    {
        this->setGeometry(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
    }
    int Left() const { return twips(this->x()); }
    int Top() const { return twips(this->y()); }
    int Width() const { return twips(this->width()); }
    int Height() const { return twips(this->height()); }
    void setLeft(int t) { this->move(px(t), this->y()); }
    void setTop(int t) { this->move(this->x(), px(t)); }
    void setWidth(int t) { this->resize(std::max(1, px(t)), this->height()); }
    void setHeight(int t) { this->resize(this->width(), std::max(1, px(t))); }

    bool Enabled() const { return this->isEnabled(); }
    void setEnabled(bool on)
    {
        W::setEnabled(on);
        keepLookInDisabledFrame();
    }
    // VB's Visible is the control's own flag, not whether its window shows now.
    bool Visible() const { return !this->isHidden(); }
    void setVisible(bool on) override { W::setVisible(on); }

    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }

    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 c)
    {
        backColor_ = c;
        applyColors();
    }
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 c)
    {
        foreColor_ = c;
        hasFore_ = true;
        applyColors();
    }

    void setFont(const QString& family, double size, bool bold = false)
    {
        QFont f = this->font();
        if (!family.isEmpty()) f.setFamily(family);
        if (size > 0) f.setPointSizeF(size);
        f.setBold(bold);
        W::setFont(f);
    }
    void setFontBold(bool b)
    {
        QFont f = this->font();
        f.setBold(b);
        W::setFont(f);
    }
    void setFontSize(double s)
    {
        QFont f = this->font();
        f.setPointSizeF(s);
        W::setFont(f);
    }

    QString Tag;
    int TabIndex = 0;

protected:
    void applyColors()
    {
        QPalette p = this->palette();
        if (frameLook_)
            for (size_t i = 0; i < std::size(kLookRoles); ++i)
                p.setColor(QPalette::Disabled, kLookRoles[i], savedDisabled_[i]);
        p.setColor(QPalette::Base, vbColor(backColor_));
        p.setColor(QPalette::Window, vbColor(backColor_));
        p.setColor(QPalette::Button, vbColor(backColor_));
        if (hasFore_) {
            p.setColor(QPalette::Text, vbColor(foreColor_));
            p.setColor(QPalette::WindowText, vbColor(foreColor_));
            p.setColor(QPalette::ButtonText, vbColor(foreColor_));
        }
        if (frameLook_) {
            // Inside a disabled frame the control keeps the colours it now has.
            for (size_t i = 0; i < std::size(kLookRoles); ++i) {
                savedDisabled_[i] = p.color(QPalette::Disabled, kLookRoles[i]);
                p.setColor(QPalette::Disabled, kLookRoles[i], p.color(QPalette::Active, kLookRoles[i]));
            }
        }
        this->setPalette(p);
        this->setAutoFillBackground(true);
    }

    // A control disabled only because its frame is disabled takes no input but draws its
    // text in its normal colours, so a locked panel stays readable; one disabled on its
    // own keeps the disabled look.
    void keepLookInDisabledFrame()
    {
        const bool throughFrame = !this->isEnabled() && !this->testAttribute(Qt::WA_ForceDisabled);
        if (throughFrame == frameLook_) return;
        QPalette p = this->palette();
        for (size_t i = 0; i < std::size(kLookRoles); ++i) {
            if (throughFrame) {
                savedDisabled_[i] = p.color(QPalette::Disabled, kLookRoles[i]);
                p.setColor(QPalette::Disabled, kLookRoles[i], p.color(QPalette::Active, kLookRoles[i]));
            } else {
                p.setColor(QPalette::Disabled, kLookRoles[i], savedDisabled_[i]);
            }
        }
        frameLook_ = throughFrame;
        this->setPalette(p);
    }
    void changeEvent(QEvent* e) override
    {
        W::changeEvent(e);
        if (e->type() == QEvent::EnabledChange) keepLookInDisabledFrame();
    }

    void focusInEvent(QFocusEvent* e) override
    {
        W::focusInEvent(e);
        fire(GotFocus);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        W::focusOutEvent(e);
        fire(LostFocus);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!dispatchKey(this, *this, e, [this](QKeyEvent* k) { W::keyPressEvent(k); }))
            W::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        dispatchKeyUp(*this, e);
        W::keyReleaseEvent(e);
    }
    // A letter composed with a dead key or an input method meets KeyPress as a typed one.
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (!inputMethodTyped(this, *this, e, [this](QInputMethodEvent* m) { W::inputMethodEvent(m); }))
            W::inputMethodEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        W::mouseDoubleClickEvent(e);
        fire(DblClick);
    }
    // The right-click menu, a dropped text and the middle-button paste of a text field go
    // through the same key handlers as Ctrl+V.
    void contextMenuEvent(QContextMenuEvent* e) override { if (!showEditMenu(this, *this, e)) W::contextMenuEvent(e); }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (acceptsDrop(this, *this, e)) W::dragEnterEvent(e);
        else refuseEvent(e);
    }
    void dropEvent(QDropEvent* e) override
    {
        if (!dropTyped(this, *this, e, [this](QDropEvent* d) { W::dropEvent(d); })) W::dropEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (isMiddleButton(e) && middlePasteTyped(this, *this, e)) return;
        W::mouseReleaseEvent(e);
    }

    quint32 backColor_ = vbWhite;
    quint32 foreColor_ = vbBlack;
    bool hasFore_ = false;

private:
    static constexpr QPalette::ColorRole kLookRoles[] = {QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
                                                          QPalette::Base, QPalette::Window, QPalette::Button};
    QColor savedDisabled_[std::size(kLookRoles)];
    bool frameLook_ = false;
};

// Text box (also multi-line). Change runs on every change of the text, typed or set by
// code; UpperCase forces upper case with the caret at the end; PasswordChar "*" echoes stars.
class TextBox : public Control<QLineEdit>, public QuantityField {
public:
    TextBox(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& text = {});
    QString Text() const { return text(); }
    void setText(const QString& t);
    bool UpperCase = false;
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    // Every character shows as the given one ("*"), whatever the platform's style.
    void setPasswordChar(const QString& c);
    // The length of the column the text is stored in (0: no limit). A typed character
    // beyond it is dropped; a pasted text is kept whole and the save names the field
    // (`rt::lengthsFit`). FieldName is how that message names it.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n, const QString& fieldName = {});
    QString FieldName;
    int SelStart() const { return cursorPosition(); }
    void setSelStart(int p) { setCursorPosition(p); }
    void setSelLength(int n) { setSelection(cursorPosition(), n); }
    // The text alignment as VB numbers it: 0 left, 1 right, 2 centre.
    void setAlignmentVb(int a);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onTextChanged();
    bool inUpper_ = false;
    int maxLength_ = 0;
};

// A field that shows what the screen fills in and takes no typing: locked, on the back
// colour of inactive title bars. Returns the field, so that it is declared in one line.
TextBox* readOnly(TextBox* t);

// Multi-line text box. Tab and Shift+Tab go to the next and previous control; no key, paste
// or drop puts a tab in its text.
class TextArea : public Control<QPlainTextEdit> {
public:
    TextArea(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& text = {});
    QString Text() const { return toPlainText(); }
    void setText(const QString& t);
    bool UpperCase = false;
    void setLocked(bool on) { setReadOnly(on); }
    // As a text box's: a typed character beyond it is dropped, a paste is kept whole.
    int MaxLength = 0;
    QString FieldName;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onTextChanged();
    bool inUpper_ = false;
    QString last_;
};

// Masked edit box: "##/##/20##", "##/##/####", "##-##-####", "##:##", prompt "_".
// Text() returns what the field shows, blanks as "_" ("__/__/20__" when empty).
//
// A whole date that the mask's fixed digits cannot show (31/12/1999 or 30/12/1899 under
// "##/##/20##") is held, never read through the mask as another date: the field shows it
// whole ("31/12/1999"), read-only, and Text() gives it as shown, so a save that did not
// touch the field stores the date it held. The first key that types in the field (a
// character the field's KeyPress lets through, Backspace, Delete) drops it: the field is
// empty with its mask again and takes the key, so what the user types follows the mask.
// Until then the field is read-only: a paste or a cut changes nothing.
//
// A date typed whole is that date: the digits typed one after another into the year's
// "20##" are its two places ("26") or the whole year with the mask's own digits ("2026");
// a year the mask cannot show ("1999") leaves the places empty, never another year.
class MaskEdBox : public Control<QLineEdit>, public QuantityField {
public:
    MaskEdBox(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& mask = {});
    QString Mask() const { return mask_; }
    void setMask(const QString& vbMask);
    QString Text() const;
    void setText(const QString& t);
    // Empties the field the way the screens do it: no mask, empty text, mask back.
    void Clear();
    // Puts a pasted or dropped whole value, as the mask shows it ("31/12/2026"), in place of
    // what the field shows; Ctrl+Z takes it back. What a paste may give is in runtime/Entry.h.
    void pasteWhole(const QString& shown);
    // Whether the field holds a date its mask cannot show (see above).
    bool holdsDate() const { return held_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void hold(const QString& date);
    void release();
    // A digit typed where the mask fixes digits of its own; false when the key is not one.
    bool typeInFixedGroup(const QKeyEvent* k);
    QString mask_;
    // The digits typed one after another into a group with fixed digits, and where they
    // left the field (another key, a click or a paste ends the run).
    struct Run {
        int group = -1;
        QString digits;
        int caret = 0;
        QString text;
    } run_;
    bool held_ = false;
    bool readOnlyBefore_ = false;
};

class Label : public Control<QLabel> {
public:
    Label(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption = {});
    QString Caption() const { return text(); }
    void setCaption(const QString& c);
    // The text alignment as VB numbers it: 0 left, 1 right, 2 centre.
    void setAlignmentVb(int a);
    void setTransparent(bool on);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Command button: Enter on it, when it has the focus, presses it as Space does.
class CommandButton : public Control<QPushButton> {
public:
    CommandButton(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption = {});
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    // Runs Click as a user click would (only when enabled and visible, like VB's Value = True).
    void press();
    // Where the caption is drawn and how: centred, wrapped onto a second line when the
    // button is tall enough for it.
    QRect captionRect() const;
    static constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Combo box: Style 0 (editable text) or 2 (list only: not editable).
class ComboBox : public Control<QComboBox> {
public:
    enum Style { DropdownCombo = 0, DropdownList = 2 };
    ComboBox(QWidget* parent, const char* name, int left, int top, int width, int height, Style style = DropdownCombo);
    QString Text() const { return currentText(); }
    void setText(const QString& t);
    void AddItem(const QString& item) { addItem(item); }
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int i) { setCurrentIndex(i); }
    bool UpperCase = false;
    // Whether the text is one of the list's items, exactly, or the value the document
    // already holds (or empty, for an optional choice): an editable combo's text may have
    // been typed or pasted, and a save stores only what its list offers or what the
    // document held before.
    bool inList(bool orEmpty = false) const;
    // Shows a value the document already holds (read from its row, or preset by the
    // program) and keeps it as held: `inList` takes it as it is, even when today's list no
    // longer offers it, until the screen starts another document (`forget`). An editable
    // combo shows any value; a list-only one shows only its items.
    void hold(const QString& t);
    void forget() { held_.clear(); }
    QString Held() const { return held_; }
    // Whether the text shown is the held value.
    bool holding() const { return !held_.isEmpty() && currentText() == held_; }
    // As a text box's (an editable combo only).
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n, const QString& fieldName = {});
    QString FieldName;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onTextChanged();
    bool inUpper_ = false;
    int maxLength_ = 0;
    QString held_;
};

class Frame : public Control<QGroupBox> {
public:
    Frame(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption = {});
    QString Caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }
};

class OptionButton : public Control<QRadioButton> {
public:
    OptionButton(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption = {});
    bool Value() const { return isChecked(); }
    void setValue(bool on);
    QString Caption() const { return text(); }
};

class CheckBox : public Control<QCheckBox> {
public:
    CheckBox(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption = {});
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int v);
    QString Caption() const { return text(); }
};

class ListBox : public Control<QListWidget> {
public:
    ListBox(QWidget* parent, const char* name, int left, int top, int width, int height);
    void AddItem(const QString& item) { addItem(item); }
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int i) const { return item(i) ? item(i)->text() : QString(); }
    int ListIndex() const { return currentRow(); }
    void setListIndex(int i) { setCurrentRow(i); }
    QString Text() const { return currentItem() ? currentItem()->text() : QString(); }
};

// Tabbed dialog: controls are placed on a tab's page (Page(i)).
class SSTab : public Control<QTabWidget> {
public:
    SSTab(QWidget* parent, const char* name, int left, int top, int width, int height, const QStringList& tabs);
    QWidget* Page(int i) const { return widget(i); }
    int Tab() const { return currentIndex(); }
    void setTab(int i) { setCurrentIndex(i); }
    void setTabEnabled(int i, bool on) { QTabWidget::setTabEnabled(i, on); }
    void setTabVisible(int i, bool on) { QTabWidget::setTabVisible(i, on); }
};

class Slider : public Control<QSlider> {
public:
    Slider(QWidget* parent, const char* name, int left, int top, int width, int height);
    int Value() const { return value(); }
    void setValue(int v) { QSlider::setValue(v); }
    void setMin(int v) { setMinimum(v); }
    void setMax(int v) { setMaximum(v); }
};

class ProgressBar : public Control<QProgressBar> {
public:
    ProgressBar(QWidget* parent, const char* name, int left, int top, int width, int height);
    int Value() const { return value(); }
    void setValue(int v) { QProgressBar::setValue(v); }
    void setMax(int v) { setMaximum(v); }
    void setMin(int v) { setMinimum(v); }
};

// Picture box / image: a plain panel that can hold a picture or other controls.
class PictureBox : public Control<QLabel> {
public:
    PictureBox(QWidget* parent, const char* name, int left, int top, int width, int height);
    void setPicture(const QPixmap& p) { setPixmap(p); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A line drawn on the form.
class Line : public QFrame {
public:
    Line(QWidget* parent, const char* name, int x1, int y1, int x2, int y2);
};

// Timer: Interval in ms and Enabled, as VB's. Interval 0 disarms it; the handler of a
// one-shot timer sets its own Interval to 0 first.
class Timer : public QObject {
public:
    Timer(QObject* parent, const char* name, int interval = 0, bool enabled = true);
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    std::function<void()> OnTimer;
    // Runs the timer's handler now if it is armed (tests use this instead of waiting).
    bool fireIfArmed();
    // A timer no one's press armed (a count read every minute): its handler never speaks of
    // an operation, shows nothing when it fails, and waits while a box is open.
    void setBackground(bool on) { background_ = on; }
    bool background() const { return background_; }

private:
    void update();
    QTimer t_;
    int interval_ = 0;
    bool enabled_ = true;
    bool background_ = false;
};

}  // namespace rt
