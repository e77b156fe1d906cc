/*
 * Feeds input to widgets at two depths and runs the event loop for a test. A click is posted to
 * the native window and waits there, so it has no effect until turnsUntil() or another loop
 * delivers it. A key is sent at once, and its handlers have run when the call returns.
 */
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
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

void keyboardKey(QWidget* w, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat)
{
    QString text;
    // Key_A is 65, so adding 32 gives 97, a small "a"; with Shift the code stays 65, "A". With
    // Ctrl or Alt a letter carries no text.
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        text = QChar(modifiers & Qt::ShiftModifier ? int(key) : int(key) + 32);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
    else if (key == Qt::Key_Escape) text = QStringLiteral("\x1b");
    // A press taken by a shortcut ends here and the widget gets no key event. A release skips this
    // step.
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(w, 0, key, modifiers, text, repeat, 1)) return;
    QKeyEvent e(type, key, modifiers, text, repeat);
    QCoreApplication::sendEvent(w, &e);
}

bool turnsUntil(const std::function<bool()>& done, int turns)
{
    for (int i = 0; i < turns && !done(); ++i) {
        // A turn with nothing to deliver is woken after a while.
        QTimer wake;
        wake.setSingleShot(true);
        // WaitForMoreEvents blocks while the queue is empty, so this timer ends an idle turn after
        // about 50 ms: 200 idle turns take some 10 seconds.
        wake.start(50);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

}  // namespace testsupport
