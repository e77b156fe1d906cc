#include "runtime/Form.h"

#include "runtime/Controls.h"
#include "runtime/Look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace rt {

namespace {
QList<Form*>& registry()
{
    static QList<Form*> forms;
    return forms;
}

std::function<void()>& endAction()
{
    static std::function<void()> action = [] {
        // Leave every event loop, modal ones included, without running closing handlers.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::exit(0);
    };
    return action;
}
}  // namespace

Form::Form(const char* name, const QString& caption, int widthTwips, int heightTwips)
    // The look is set before the first window is made, so that it starts in its font.
    : QWidget((applyLook(), nullptr))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    resize(px(widthTwips), px(heightTwips));
    setAttribute(Qt::WA_DeleteOnClose, false);
    registry().append(this);
}

Form::~Form()
{
    registry().removeAll(this);
    if (loop_) loop_->quit();
}

void Form::setBackColor(quint32 c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, vbColor(c));
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::runLoad()
{
    Form_Load();
}

void Form::discard()
{
    unloading_ = true;
    forget();
    registry().removeAll(this);
    hide();
    if (loop_) {
        loop_->quit();
        loop_ = nullptr;
    }
    deleteLater();
}

QMargins Form::frameMargins()
{
    // The window's frame as its platform tells it; a window system that tells it only once
    // the window shows adds a title bar above it.
    create();
    const QMargins told = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (!told.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")) return told;
    return QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

void Form::fitScreen()
{
    if (fitted_) return;
    fitted_ = true;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    // The room of the screen's work area inside the window's frame.
    const QRect room = s->availableGeometry().marginsRemoved(maximized_ ? QMargins() : frameMargins());
    const QSize design = size();
    if (design.width() <= room.width() && design.height() <= room.height()) return;

    // Larger than the screen (a small screen, or a large display scaling): the screen's
    // controls keep their places and sizes, and scroll, so that every one can be reached.
    // The Tab order the screen set goes with them, and the control it gave the focus.
    const QPointer<QWidget> focused = focusWidget();
    QList<QWidget*> tabOrder;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) tabOrder << w;
    auto scrolling = [this] {
        auto* area = new QScrollArea(this);
        area->setObjectName(objectName() + QStringLiteral("_desplazable"));
        area->setFocusPolicy(Qt::NoFocus);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        // The screen's own background shows through.
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        return area;
    };
    if (QLayout* l = layout()) {
        // A screen laid out (a menu bar above its client area): each part under the menu bar
        // scrolls, at least as large as what it holds.
        for (int i = 0; i < l->count(); ++i) {
            QWidget* part = l->itemAt(i)->widget();
            if (!part || part == l->menuBar()) continue;
            const QRect held = part->childrenRect();
            part->setMinimumSize(std::max(held.right() + 1, part->minimumWidth()),
                                 std::max(held.bottom() + 1, part->minimumHeight()));
            QScrollArea* area = scrolling();
            delete l->replaceWidget(part, area);
            area->setWidget(part);
        }
    } else {
        // Every control moves, with its place, onto one surface of the screen's size.
        auto* surface = new QWidget;
        surface->setObjectName(objectName() + QStringLiteral("_superficie"));
        surface->setMinimumSize(design);
        const QObjectList kids = children();
        for (QObject* o : kids) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow()) continue;
            const QRect at = w->geometry();
            const bool hidden = w->isHidden();
            w->setParent(surface);
            w->setGeometry(at);
            w->setHidden(hidden);
        }
        QScrollArea* area = scrolling();
        area->setWidget(surface);
        auto* whole = new QVBoxLayout(this);
        whole->setContentsMargins(0, 0, 0, 0);
        whole->addWidget(area);
    }
    QWidget* previous = this;
    for (QWidget* w : tabOrder) {
        setTabOrder(previous, w);
        previous = w;
    }
    if (focused) focused->setFocus();
    if (!maximized_) resize(std::min(design.width(), room.width()), std::min(design.height(), room.height()));
}

void Form::Show()
{
    fitScreen();
    if (maximized_) {
        showMaximized();
    } else {
        if (!placed_) {
            // First showing: the middle of the screen.
            placed_ = true;
            if (QScreen* s = QGuiApplication::primaryScreen()) {
                const QRect r = s->availableGeometry();
                const QSize outer = size().grownBy(frameMargins());
                move(r.x() + std::max(0, (r.width() - outer.width()) / 2),
                     r.y() + std::max(0, (r.height() - outer.height()) / 2));
            }
        }
        show();
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

void Form::ShowModal()
{
    if (loop_) return;
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    loop_ = &loop;
    QPointer<Form> self(this);
    loop.exec();
    if (self) {
        loop_ = nullptr;
        setWindowModality(Qt::NonModal);
    }
}

void Form::Hide()
{
    hide();
    if (loop_) loop_->quit();
}

bool Form::Unload()
{
    if (unloading_) return true;
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel) return false;
    discard();
    return true;
}

void Form::closeEvent(QCloseEvent* e)
{
    // The window's close box unloads the screen, as in the original program.
    if (unloading_) {
        e->accept();
        return;
    }
    if (Unload())
        e->accept();
    else
        e->ignore();
}

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Form_Activate();
}

QList<Form*> Form::loadedForms()
{
    return registry();
}

void Form::unloadAll(const QList<Form*>& keep)
{
    const QList<Form*> forms = registry();
    for (Form* f : forms)
        if (!keep.contains(f)) f->Unload();
}

void End()
{
    endAction()();
}

void setEndAction(std::function<void()> action)
{
    endAction() = std::move(action);
}

int ScreenWidth()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return twips(s ? s->geometry().width() : 1366);
}

int ScreenHeight()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return twips(s ? s->geometry().height() : 768);
}

}  // namespace rt
