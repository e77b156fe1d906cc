// Input as the windowing system queues it, and the turns of the real event loop that
// deliver it: for the tests of what a screen does with a click that waited in the queue
// while a handler ran.
#pragma once

#include <QWidget>
#include <functional>

namespace testsupport {

// Queues a press and a release of the left button at the middle of `w` for its window, as
// the windowing system queues a click: the window finds the control under the pointer when
// the event loop delivers them, not now.
void queueClick(QWidget* w);
// Runs turns of the event loop until `done` holds, at most `turns` of them; whether it holds.
bool turnsUntil(const std::function<bool()>& done, int turns = 200);

}  // namespace testsupport
