// What a reader of a screen meets: captions and values cut by their control, controls
// past their frame or window, frames that let what lies under them show through,
// disabled fields drawn too pale to read, controls partly under a frame shown over
// them, and enabled controls a click on their centre does not reach. Counted on a shown
// window.
#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class QWidget;

namespace look {

enum class Kind { Caption, Value, Outside, SeeThrough, Pale, Covered, Unreachable };
constexpr int kKinds = 7;
const char* kindName(Kind k);

struct Fault {
    Kind kind;
    QString control;  // the control's name ("Label7"), or the window's
    QString detail;   // what is cut or where
};

// The faults of a window as it shows now. `screen` is the size of the screen it is
// shown on: a window larger than it cannot be seen whole.
QList<Fault> faultsOf(QWidget* window, QSize screen);

// The contrast of two colours as readers measure it (1 to 21).
double contrast(const QColor& a, const QColor& b);

}  // namespace look
