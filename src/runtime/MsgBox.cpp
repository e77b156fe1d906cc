#include "runtime/MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QPointer>
#include <QSet>
#include <QStylePainter>

namespace rt {

namespace {
std::function<int(const MsgBoxCall&)>& responder()
{
    static std::function<int(const MsgBoxCall&)> r;
    return r;
}
std::function<QString(const QString&)>& inputResponder()
{
    static std::function<QString(const QString&)> r;
    return r;
}
QString& title()
{
    static QString t = QStringLiteral("MARVO");
    return t;
}
// A box's button: its caption as the program's texts name it ("SI"), drawn with its first
// letter underlined, and that letter answers the box, alone or with Alt (S for SI, N for NO).
class LetterButton : public QPushButton {
public:
    explicit LetterButton(const QString& caption)
        : QPushButton(caption)
    {
        setShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(caption.at(0).unicode()))));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.prepend(QLatin1Char('&'));
        p.drawControl(QStyle::CE_PushButton, opt);
    }
};

// A box answers only a key pressed while it shows: the repeats of a held key, and the presses
// of a key that was already down when the box showed (the Enter that pressed the button that
// asked, an S still held from the box before), reach no box. The application's key presses
// and releases are followed from its start, so a box knows which keys are down when it shows.
class FreshKeys : public QObject {
public:
    static FreshKeys* get()
    {
        static QPointer<FreshKeys> keys;
        if (!keys && qApp) {
            keys = new FreshKeys(qApp);
            qApp->installEventFilter(keys);
        }
        return keys;
    }

    // While a box shows (the guard lives), its keys are filtered.
    class Guard {
    public:
        explicit Guard(QWidget* box)
        {
            if (FreshKeys* k = get()) k->boxes_.append({box, k->down_});
        }
        ~Guard()
        {
            if (FreshKeys* k = get()) k->boxes_.removeLast();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };

protected:
    bool eventFilter(QObject* target, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type == QEvent::ApplicationDeactivate) {
            down_.clear();  // a key let go in another program is not told to this one
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        Box* box = boxOf(target);
        const int key = k->key();
        const bool stale = box && (k->isAutoRepeat() || box->downBefore.contains(key));
        if (type == QEvent::KeyRelease && !k->isAutoRepeat()) {
            down_.remove(key);
            if (box) box->downBefore.remove(key);
            return false;
        }
        if (type == QEvent::KeyPress && !k->isAutoRepeat() && !stale) down_.insert(key);
        if (!stale) return false;
        // Taken here: no shortcut of the box fires, no button or the box itself sees it.
        e->accept();
        return true;
    }

private:
    using QObject::QObject;
    struct Box {
        QPointer<QWidget> window;
        QSet<int> downBefore;  // keys down when the box showed and not let go since
    };
    Box* boxOf(QObject* target)
    {
        auto* w = qobject_cast<QWidget*>(target);
        if (!w || boxes_.isEmpty()) return nullptr;
        QWidget* window = w->window();
        for (Box& b : boxes_)
            if (b.window == window) return &b;
        return nullptr;
    }
    QSet<int> down_;
    QList<Box> boxes_;
};

void followKeys() { FreshKeys::get(); }
Q_COREAPP_STARTUP_FUNCTION(followKeys)

// Boxes shown now (one inside another's loop counts twice).
int openBoxes = 0;
struct Showing {
    Showing() { ++openBoxes; }
    ~Showing() { --openBoxes; }
};
}  // namespace

bool boxOpen()
{
    return openBoxes > 0 || QApplication::activeModalWidget() != nullptr;
}

QString buttonCaption(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("ACEPTAR");
    case vbCancel: return QStringLiteral("CANCELAR");
    case vbAbort: return QStringLiteral("ANULAR");
    case vbRetry: return QStringLiteral("REINTENTAR");
    case vbIgnore: return QStringLiteral("OMITIR");
    case vbYes: return QStringLiteral("SI");
    case vbNo: return QStringLiteral("NO");
    default: return {};
    }
}

QString appTitle()
{
    return title();
}

void setAppTitle(const QString& t)
{
    title() = t;
}

int MsgBox(const QString& text, int buttons, const QString& boxTitle)
{
    const QString shownTitle = boxTitle.isEmpty() ? appTitle() : boxTitle;
    const Showing showing;
    if (responder()) return responder()(MsgBoxCall{text, buttons, shownTitle});

    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(shownTitle);
    const int icon = buttons & 0x70;
    box.setIcon(icon == vbCritical ? QMessageBox::Critical
                : icon == vbQuestion ? QMessageBox::Question
                : icon == vbExclamation ? QMessageBox::Warning
                : icon == vbInformation ? QMessageBox::Information : QMessageBox::NoIcon);
    // Each button in the place and role of the platform's own (Escape answers CANCELAR,
    // NO, or the only button).
    struct Btn {
        QMessageBox::ButtonRole role;
        int result;
    };
    QList<Btn> list;
    switch (buttons & 0x7) {
    case vbOKCancel: list = {{QMessageBox::AcceptRole, vbOK}, {QMessageBox::RejectRole, vbCancel}}; break;
    case vbAbortRetryIgnore:
        list = {{QMessageBox::RejectRole, vbAbort}, {QMessageBox::AcceptRole, vbRetry}, {QMessageBox::AcceptRole, vbIgnore}};
        break;
    case vbYesNoCancel:
        list = {{QMessageBox::YesRole, vbYes}, {QMessageBox::NoRole, vbNo}, {QMessageBox::RejectRole, vbCancel}};
        break;
    case vbYesNo: list = {{QMessageBox::YesRole, vbYes}, {QMessageBox::NoRole, vbNo}}; break;
    case vbRetryCancel: list = {{QMessageBox::AcceptRole, vbRetry}, {QMessageBox::RejectRole, vbCancel}}; break;
    default: list = {{QMessageBox::AcceptRole, vbOK}}; break;
    }
    QList<QPushButton*> shown;
    for (const Btn& b : list) {
        auto* button = new LetterButton(buttonCaption(b.result));
        box.addButton(button, b.role);
        shown << button;
    }
    box.setDefaultButton(shown.first());
    const FreshKeys::Guard freshKeys(&box);
    box.exec();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (box.clickedButton() == shown.at(i)) return list.at(i).result;
    return list.size() == 1 ? vbOK : list.last().result;
}

void setMsgBoxResponder(std::function<int(const MsgBoxCall&)> r)
{
    responder() = std::move(r);
}

QString InputBox(const QString& prompt, const QString& boxTitle, const QString& defaultText)
{
    const Showing showing;
    if (inputResponder()) return inputResponder()(prompt);
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(boxTitle.isEmpty() ? appTitle() : boxTitle);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(buttonCaption(vbOK));
    dialog.setCancelButtonText(buttonCaption(vbCancel));
    const FreshKeys::Guard freshKeys(&dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void setInputBoxResponder(std::function<QString(const QString&)> r)
{
    inputResponder() = std::move(r);
}

}  // namespace rt
