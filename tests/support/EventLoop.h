// Input as the windowing system queues it, and the turns of the real event loop that
// deliver it: for the tests of what a screen does with a click that waited in the queue
// while a handler ran.
#pragma once

#include <QEvent>
#include <QWidget>
#include <functional>

namespace testsupport {

// Queues a press and a release of the left button at the middle of `w` for its window, as
// the windowing system queues a click: the window finds the control under the pointer when
// the event loop delivers them, not now.
void queueClick(QWidget* w);
// Delivers one key event to `w` as the keyboard does: a press goes to the shortcuts first
// (Alt+S answers SI through the button's shortcut), and `repeat` marks the presses and
// releases a key held past the repeat delay sends.
void keyboardKey(QWidget* w, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 bool repeat = false);
// Runs turns of the event loop until `done` holds, at most `turns` of them; whether it holds.
bool turnsUntil(const std::function<bool()>& done, int turns = 200);

}  // namespace testsupport
