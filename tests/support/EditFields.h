// The text fields as a user edits them: the line a field edits, the text it shows, its
// right-click menu and a text dropped on it; a fixture that shows a small form of fields.
#pragma once

#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace testsupport {

// A field that takes a drop as its window would hand it over.
template <class C>
class Droppable : public C {
public:
    using C::C;
    void drop(QDropEvent* e) { this->dropEvent(e); }
};

// A test over the fields of a small form F: each case starts with F loaded, shown and
// active, and no message box pending at its end.
template <class F>
class FieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgram();
        Boxes::reset();
        f = F::get();
        f->Show();
        QApplication::setActiveWindow(f);
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0);
        resetProgram();
    }
    F* f = nullptr;
};

// The line a text box, a masked field or an editable combo edits; null for anything else.
QLineEdit* lineOf(QWidget* field);
// What the field shows (a masked field with its blanks as "_").
QString shownText(QWidget* field);
// The field's right-click menu, as it shows: the names of its entries, "(no menu)" when
// none shows; a click on the entry named `click` when it is offered and enabled.
QStringList menuEntries(QWidget* field, const QString& click = {});

// The name of the control that has the focus ("(none)").
QString focusedName();
// The names of the controls Tab (Shift+Tab when `back`) reaches from the focused one, that
// one first, until the focus comes back to it.
QStringList tabWalk(bool back = false);

}  // namespace testsupport
