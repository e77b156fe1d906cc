#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace testsupport {

void queueClick(QWidget* w)
{
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    if (!window) {
        ADD_FAILURE() << "the screen of " << w->objectName().toStdString() << " is not shown";
        return;
    }
    const QPointF at = QPointF(w->mapTo(top, w->rect().center()));
    const QPointF global = QPointF(top->mapToGlobal(at.toPoint()));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

bool turnsUntil(const std::function<bool()>& done, int turns)
{
    for (int i = 0; i < turns && !done(); ++i) {
        // A turn with nothing to deliver is woken after a while.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(50);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

}  // namespace testsupport
