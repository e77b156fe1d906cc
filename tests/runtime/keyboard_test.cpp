// The keyboard as the screens expect it: a date typed whole is that date in every mask the
// program uses, Tab leaves a multi-line field and never enters its text, Enter on a focused
// button presses it.
#include "support/EditFields.h"
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Entry.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"
#include "runtime/Formats.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

using testsupport::shownText;

namespace {

class Teclado : public rt::FormOf<Teclado> {
public:
    Teclado()
        : FormOf("Teclado", "TECLADO", 9000, 5000)
    {
        Antes = new rt::TextBox(this, "Antes", 120, 120, 2000, 315);
        Obs = new testsupport::Droppable<rt::TextArea>(this, "Obs", 120, 600, 4000, 900);
        Obs->UpperCase = true;
        ObsFiltrada = new testsupport::Droppable<rt::TextArea>(this, "ObsFiltrada", 120, 1620, 4000, 900);
        ObsFiltrada->KeyPress = [](int& k) {
            if (k >= 'a' && k <= 'z') k -= 32;
        };
        Boton = new rt::CommandButton(this, "Boton", 120, 2640, 1200, 400, "OK");
        Boton->Click = [this] { ++clics; };
        Despues = new rt::TextBox(this, "Despues", 1440, 2640, 2000, 315);
        // Enter in this field moves the focus to the button, as the screens' chains do.
        Antes->KeyPress = [this](int& k) { rt::enterMovesOn(k, Boton); };
    }
    void Form_Load() override {}
    rt::TextBox* Antes;
    testsupport::Droppable<rt::TextArea>* Obs;
    testsupport::Droppable<rt::TextArea>* ObsFiltrada;
    rt::CommandButton* Boton;
    rt::TextBox* Despues;
    int clics = 0;
};

using Keyboard = testsupport::FieldsTest<Teclado>;

// Every mask the screens use, typed whole, with and without the separators, and the
// two-digit year where the mask fixes the century; with the screens' digits filter (which
// drops the separators) and without any.
TEST_F(Keyboard, ADateTypedWholeIsThatDateInEveryMask)
{
    const rt::KeyFilters gasto = rt::KeyFilters::of("Lanz_Gasto");
    const struct {
        const char* mask;
        const char* keys;
        const char* shown;
    } cases[] = {
        {"##/##/20##", "25122026", "25/12/2026"},
        {"##/##/20##", "25/12/2026", "25/12/2026"},
        {"##/##/20##", "251226", "25/12/2026"},
        {"##/##/20##", "25/12/26", "25/12/2026"},
        {"##/##/20##", "25122020", "25/12/2020"},
        {"##/##/20##", "251220", "25/12/2020"},
        {"##/##/20##", "01012000", "01/01/2000"},
        {"##/##/20##", "01012099", "01/01/2099"},
        // A key past the year's digits is dropped, as past the end of any mask.
        {"##/##/20##", "251220265", "25/12/2026"},
        // A year the mask cannot show leaves the year empty, never another year.
        {"##/##/20##", "25121999", "25/12/209_"},
        {"##/##/20##", "25122126", "25/12/206_"},
        {"##/##/20##", "2512212", "25/12/20__"},
        {"##/##/####", "25122026", "25/12/2026"},
        {"##/##/####", "25/12/2026", "25/12/2026"},
        {"##/##/####", "25121999", "25/12/1999"},
        {"##-##-####", "25122026", "25-12-2026"},
        {"##-##-####", "25-12-2026", "25-12-2026"},
        {"##:##", "1230", "12:30"},
        {"##:##", "12:30", "12:30"},
    };
    for (const bool filtered : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.mask) + " " + c.keys + (filtered ? " filtered" : ""));
            auto* m = new rt::MaskEdBox(f, "Fecha", 4440, 120, 1455, 315, QString::fromLatin1(c.mask));
            if (filtered) m->KeyPress = [gasto](int& k) { k = gasto.SOLONUMERO(k); };
            m->show();
            m->setFocus();
            m->setCursorPosition(0);
            QTest::keyClicks(m, c.keys);
            EXPECT_EQ(m->Text(), QString::fromLatin1(c.shown));
            // As a paste of the same text reads it, where a paste takes it.
            if (const auto pasted = rt::pastedMasked(m->Mask(), QString::fromLatin1(c.keys));
                pasted && QString::fromLatin1(c.shown).count(u'_') == 0) {
                EXPECT_EQ(*pasted, m->Text());
            }
            delete m;
        }
    }
}

// Over a date the field already shows, from wherever the caret stands in it.
TEST_F(Keyboard, ADateTypedOverAnotherIsTheDateTyped)
{
    const struct {
        const char* name;
        std::function<void(rt::MaskEdBox*)> before;
        const char* keys;
        const char* shown;
    } cases[] = {
        {"all selected", [](rt::MaskEdBox* m) { m->selectAll(); }, "25122026", "25/12/2026"},
        {"caret at the start", [](rt::MaskEdBox* m) { m->setCursorPosition(0); }, "25/12/2026", "25/12/2026"},
        {"year typed on its places", [](rt::MaskEdBox* m) { m->setCursorPosition(8); }, "2026", "01/03/2026"},
        {"two-digit year on its places", [](rt::MaskEdBox* m) { m->setCursorPosition(8); }, "31", "01/03/2031"},
        {"caret brought back by the arrows",
         [](rt::MaskEdBox* m) {
             m->end(false);
             QTest::keyClick(m, Qt::Key_Left);
             QTest::keyClick(m, Qt::Key_Left);
         },
         "2026", "01/03/2026"},
        {"year selected", [](rt::MaskEdBox* m) { m->setSelection(6, 4); }, "2030", "01/03/2030"},
        {"a click ends the year", [](rt::MaskEdBox* m) { m->setCursorPosition(8); }, "20", "01/03/2020"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = new rt::MaskEdBox(f, "Fecha", 4440, 120, 1455, 315, "##/##/20##");
        m->show();
        m->setText("01/03/2024");
        m->setFocus();
        c.before(m);
        QTest::keyClicks(m, c.keys);
        EXPECT_EQ(m->Text(), QString::fromLatin1(c.shown));
        delete m;
    }
    // A run of year digits ends where the caret is moved: the next digits start the year
    // again instead of reading on.
    auto* m = new rt::MaskEdBox(f, "Fecha", 4440, 120, 1455, 315, "##/##/20##");
    m->show();
    m->setText("01/03/2024");
    m->setFocus();
    m->setCursorPosition(8);
    QTest::keyClicks(m, "20");
    m->setCursorPosition(8);
    QTest::keyClicks(m, "31");
    EXPECT_EQ(m->Text(), "01/03/2031");
    // Digits an input method gives go the same way.
    m->setCursorPosition(8);
    for (const char* d : {"2", "0", "2", "7"}) {
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromLatin1(d));
        QApplication::sendEvent(m, &composed);
    }
    EXPECT_EQ(m->Text(), "01/03/2027");
    // Ctrl+Z takes a typed year back, as any typed key.
    m->setCursorPosition(8);
    QTest::keyClicks(m, "2025");
    EXPECT_EQ(m->Text(), "01/03/2025");
    m->undo();
    EXPECT_NE(m->Text(), "01/03/2025");
    delete m;
}

// Tab and Shift+Tab leave a text area for the next and previous control; no key puts a tab
// in its text.
TEST_F(Keyboard, TabLeavesATextAreaAndNeverEntersIt)
{
    for (rt::TextArea* area : {static_cast<rt::TextArea*>(f->Obs), static_cast<rt::TextArea*>(f->ObsFiltrada)}) {
        SCOPED_TRACE(area->objectName().toStdString());
        area->setText(QString());
        area->setFocus();
        QTest::keyClicks(area, "compra de papel");
        QTest::keyClick(area, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), area);
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), area);
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), area);
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        QTest::keyClick(area, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_Tab, Qt::AltModifier);
        EXPECT_EQ(area->Text(), "COMPRA DE PAPEL");
    }
    // The walk passes through the text areas both ways.
    f->Antes->setFocus();
    QTest::keyClick(f->Antes, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Obs);
    QTest::keyClick(f->Obs, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->ObsFiltrada);
    QTest::keyClick(f->ObsFiltrada, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Boton);
    QTest::keyClick(f->Boton, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->ObsFiltrada);
    QTest::keyClick(f->ObsFiltrada, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Obs);
    QTest::keyClick(f->Obs, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Antes);
}

// A paste or a drop puts no tab in a text area, filtered or not: a text of several cells is
// refused, a tab at its ends is left out; line breaks stay.
TEST_F(Keyboard, APasteOrADropPutsNoTabInATextArea)
{
    const struct {
        const char* pasted;
        const char* kept;  // after "OBS "
    } cases[] = {
        {"COMPRA DE PAPEL\t", "OBS COMPRA DE PAPEL"},
        {"\tCOMPRA", "OBS COMPRA"},
        {"COMPRA\tDE PAPEL", "OBS "},
        {"1\t2\n3\t4", "OBS "},
        {"PRIMERA\nSEGUNDA", "OBS PRIMERA\nSEGUNDA"},
    };
    QClipboard* clipboard = QApplication::clipboard();
    for (auto* area : {f->Obs, f->ObsFiltrada}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(area->objectName().toStdString() + " " + c.pasted);
            const QString kept = QString::fromLatin1(c.kept);
            // Ctrl+V and Shift+Insert.
            for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key_V),
                                              QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert)}) {
                area->setText("OBS ");
                area->setFocus();
                area->moveCursor(QTextCursor::End);
                clipboard->setText(QString::fromLatin1(c.pasted));
                QTest::keyClick(area, key.key(), key.keyboardModifiers());
                EXPECT_EQ(area->Text(), kept);
            }
            // The right-click menu's paste.
            area->setText("OBS ");
            area->moveCursor(QTextCursor::End);
            testsupport::menuEntries(area, "edit-paste");
            EXPECT_EQ(area->Text(), kept);
            // A drop at the end of the text.
            area->setText("OBS ");
            QMimeData data;
            data.setText(QString::fromLatin1(c.pasted));
            // Below the last line: the text goes at its end.
            const QPointF end(area->viewport()->width() - 4, area->viewport()->height() - 4);
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            area->drop(&drop);
            EXPECT_EQ(area->Text(), kept);
        }
    }
}

// Enter on the focused button presses it once, as Space does; a disabled button is not
// pressed; Enter in a field whose handler moves the focus to the button moves it there
// and does not press it too.
TEST_F(Keyboard, EnterOnAFocusedButtonPressesIt)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clics;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f->clics = 0;
        f->Boton->setFocus();
        QTest::keyClick(f->Boton, c.key, c.modifiers);
        EXPECT_EQ(f->clics, c.clics);
    }
    // A key held down presses it once.
    f->clics = 0;
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QApplication::sendEvent(f->Boton, &repeated);
    EXPECT_EQ(f->clics, 0);

    f->Boton->setEnabled(false);
    f->clics = 0;
    f->Boton->press();
    QTest::keyClick(f->Boton, Qt::Key_Return);
    EXPECT_EQ(f->clics, 0);
    f->Boton->setEnabled(true);

    // The Enter chain reaches the button without pressing it; the next Enter presses it.
    f->clics = 0;
    f->Antes->setFocus();
    QTest::keyClick(f->Antes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Boton);
    EXPECT_EQ(f->clics, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->clics, 1);
}

}  // namespace
