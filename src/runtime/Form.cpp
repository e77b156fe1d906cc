#include "runtime/Form.h"

#include "runtime/Controls.h"
#include "runtime/Look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>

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

void Form::Show()
{
    if (maximized_) {
        showMaximized();
    } else {
        if (!placed_) {
            // First showing: the middle of the screen.
            placed_ = true;
            if (QScreen* s = QGuiApplication::primaryScreen()) {
                const QRect r = s->availableGeometry();
                move(r.x() + std::max(0, (r.width() - width()) / 2), r.y() + std::max(0, (r.height() - height()) / 2));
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
