/*
 * Drives widgets through Qt events and reports what they show as plain strings that a test can
 * compare. The helpers keep no state between calls. They read the application's focus widget and
 * active popup, so a form has to be shown and active before its menu, focus or Tab order is asked
 * for.
 */
#include "support/EditFields.h"

#include "runtime/Controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace testsupport {

QLineEdit* lineOf(QWidget* field)
{
    if (auto* c = qobject_cast<QComboBox*>(field)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

QString shownText(QWidget* field)
{
    // The masked field is asked through its own Text() before the plain line edit case can take
    // it.
    if (auto* m = dynamic_cast<rt::MaskEdBox*>(field)) return m->Text();
    if (auto* c = qobject_cast<QComboBox*>(field)) return c->currentText();
    if (auto* t = qobject_cast<QLineEdit*>(field)) return t->text();
    return {};
}

QStringList menuEntries(QWidget* field, const QString& click)
{
    QStringList names;
    bool shown = false;
    // The menu runs its own loop: the timer looks at it from inside, and dies with this call
    // when no menu showed.
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        shown = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            names << a->objectName();
            if (a->objectName() == click && a->isEnabled()) chosen = a;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            chosen->trigger();
        }
        menu->close();
    });
    // Started before the click is sent, because sendEvent() does not return while a menu's own
    // loop runs. The timer fires inside that loop, and its closing of the menu is what lets
    // sendEvent() return.
    look.start(0);
    // A text area takes the right click on the page it shows, as a user's click lands.
    QWidget* clicked = field;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) clicked = area->viewport();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), clicked->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(clicked, &ev);
    if (!shown) names << QStringLiteral("(no menu)");
    return names;
}

QString focusedName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

QStringList tabWalk(bool back)
{
    QStringList names;
    QWidget* first = QApplication::focusWidget();
    // The 100 steps bound a walk whose focus never comes back to the first control. From B in a
    // ring A, B, C the result is B, C, A.
    for (int i = 0; i < 100 && QApplication::focusWidget(); ++i) {
        names << focusedName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (QApplication::focusWidget() == first) break;
    }
    return names;
}

}  // namespace testsupport
