#include "runtime/Controls.h"

#include "runtime/Errors.h"
#include "runtime/Formats.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextCursor>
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
    // Tab and Shift+Tab go to the next and previous control, as from any other field.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
}

void TextArea::setText(const QString& t)
{
    if (t == toPlainText()) return;
    setPlainText(t);
}

void TextArea::keyPressEvent(QKeyEvent* e)
{
    // No key types a tab (Ctrl+Tab included): the text is stored and printed as typed.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->text().contains(u'\t')) {
        e->ignore();
        return;
    }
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

// A run of places and digits the mask fixes between its separators ("20##" in
// "##/##/20##"): where the mask's own digits are, and its places.
struct FixedGroup {
    int from = 0;
    QList<int> places;
};

// The groups of the mask that fix a digit and leave places to type.
QList<FixedGroup> fixedGroups(const QString& mask)
{
    QList<FixedGroup> groups;
    int i = 0;
    while (i < mask.size()) {
        const QChar m = mask.at(i);
        if (m != u'#' && !m.isDigit()) {
            ++i;
            continue;
        }
        FixedGroup g{i, {}};
        bool fixes = false;
        for (; i < mask.size() && (mask.at(i) == u'#' || mask.at(i).isDigit()); ++i) {
            if (mask.at(i) == u'#') g.places << i;
            else fixes = true;
        }
        if (fixes && !g.places.isEmpty()) groups << g;
    }
    return groups;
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

void MaskEdBox::pasteWhole(const QString& shown)
{
    if (held_) return;  // read-only until a key is typed
    selectAll();
    insert(shown);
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

bool MaskEdBox::typeInFixedGroup(const QKeyEvent* k)
{
    if (mask_.isEmpty() || held_ || isReadOnly()) return false;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    if (t.size() != 1 || !t.at(0).isDigit() || t.at(0).unicode() > 127) return false;
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool goesOn = run_.group >= 0 && !hasSelectedText() && at == run_.caret && displayText() == run_.text;
    const QList<FixedGroup> groups = fixedGroups(mask_);
    int gi = -1;
    if (goesOn) {
        gi = run_.group;
    } else {
        run_ = {};
        for (int i = 0; i < groups.size(); ++i)
            if (at >= groups[i].from && at <= groups[i].places.first()) gi = i;
    }
    if (gi < 0 || gi >= groups.size()) return false;
    const FixedGroup& g = groups[gi];
    if (!goesOn && hasSelectedText()) del();
    const QString typed = run_.digits + t;
    const int size = int(g.places.last() - g.from + 1);
    // The digits typed into the group: as many as its places (the two-digit year), or the
    // whole group with the digits the mask fixes ("2026"); anything else cannot be shown.
    QString places = displayText().mid(g.from, size);
    int taken = 0;
    if (typed.size() <= g.places.size()) {
        for (int i = 0; i < typed.size(); ++i) places[g.places[i] - g.from] = typed.at(i);
        taken = int(typed.size());
    } else if (typed.size() <= size) {
        bool matches = true;
        for (int i = 0; i < typed.size(); ++i) {
            const QChar m = mask_.at(g.from + i);
            if (m == u'#') places[i] = typed.at(i);
            else matches = matches && typed.at(i) == m;
            if (m == u'#' && matches) ++taken;
        }
        for (int i = int(typed.size()); i < size; ++i)
            if (mask_.at(g.from + i) == u'#') places[i] = QChar(u'_');
        if (!matches) {
            // A year the mask cannot show: its places are left empty, so the field holds no
            // date until one is typed again.
            for (int p : g.places) places[p - g.from] = QChar(u'_');
            taken = 0;
            gi = -1;
        }
    } else {
        return true;  // past the group's digits, as past the mask's end
    }
    for (int p : g.places) {
        const QChar want = places.at(p - g.from);
        if (displayText().at(p) == want) continue;
        if (want == u'_') {
            setSelection(p, 1);
            del();
        } else {
            setCursorPosition(p);
            insert(QString(want));
        }
    }
    setCursorPosition(taken == 0 ? g.places.first() : std::min(int(g.places.at(taken - 1)) + 1, int(displayText().size())));
    if (gi < 0) {
        run_ = {};
    } else {
        run_.group = gi;
        run_.digits = typed;
        run_.caret = cursorPosition();
        run_.text = displayText();
    }
    return true;
}

void MaskEdBox::keyPressEvent(QKeyEvent* e)
{
    const auto type = [this](QKeyEvent* k) {
        if (held_ && !readOnlyBefore_ && typesInField(k)) {
            release();
            setCursorPosition(0);
        }
        if (typeInFixedGroup(k)) return;
        QLineEdit::keyPressEvent(k);
    };
    if (!dispatchKey(this, *this, e, type)) type(e);
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent* e)
{
    // A letter the field takes brings the mask back, as a typed key does.
    const auto take = [this](QInputMethodEvent* m) {
        if (held_ && !readOnlyBefore_ && !m->commitString().isEmpty()) {
            release();
            setCursorPosition(0);
        }
        // A digit the input method gives goes into the year as a typed one does.
        const QString digit = m->commitString();
        if (m->preeditString().isEmpty() && m->replacementLength() == 0 && digit.size() == 1) {
            const QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, digit);
            if (typeInFixedGroup(&typed)) {
                m->accept();
                return;
            }
        }
        QLineEdit::inputMethodEvent(m);
    };
    if (!inputMethodTyped(this, *this, e, take)) take(e);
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
        fireCommand(Click);
    });
}

void CommandButton::keyPressEvent(QKeyEvent* e)
{
    // Enter on the focused button presses it, as Space does; a held key presses it once.
    const auto key = [this](QKeyEvent* k) {
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!enter || (k->modifiers() & ~Qt::KeypadModifier)) {
            QPushButton::keyPressEvent(k);
            return;
        }
        k->accept();
        if (!k->isAutoRepeat()) click();
    };
    if (!dispatchKey(this, *this, e, key)) key(e);
}

void CommandButton::press()
{
    if (isEnabled()) fireCommand(Click);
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
    connect(&t_, &QTimer::timeout, this, [this] { fireTimer(OnTimer, background_); });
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
    fireTimer(OnTimer, background_);
    return true;
}

}  // namespace rt
