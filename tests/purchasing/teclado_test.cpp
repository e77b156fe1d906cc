// The order by keyboard alone: NUEVO by Enter, the date typed whole stored as typed, the
// Tab walk through OBS and on, and no tab in the stored observation.
#include "OrdenFixture.h"
#include "support/EditFields.h"

#include "runtime/MsgBox.h"

#include <QApplication>
#include <QTest>
#include <algorithm>

using namespace ordentest;
using testsupport::Boxes;

namespace {

class Keyboard : public OrdenTest {
protected:
    void SetUp() override
    {
        OrdenTest::SetUp();
        proveedor(1, "FERRETERIA SUR");
        producto(50, "BISAGRA 35MM", 1, "FERRETERIA SUR");
    }
    // NUEVO by Enter, then the date and the supplier typed, each ended by Enter.
    void nuevoPorTeclado(const char* fecha)
    {
        abrir();
        QApplication::setActiveWindow(f);
        f->Command6->setFocus();
        QTest::keyClick(f->Command6, Qt::Key_Return);
        ASSERT_EQ(testsupport::focusedName(), "Text3");
        f->Text3->setCursorPosition(0);
        QTest::keyClicks(f->Text3, fecha);
        QTest::keyClick(f->Text3, Qt::Key_Return);
        ASSERT_EQ(testsupport::focusedName(), "Text9");
        QTest::keyClicks(f->Text9, "1");
        QTest::keyClick(f->Text9, Qt::Key_Return);
        ASSERT_EQ(f->Text1->Text(), "FERRETERIA SUR");
    }
};

TEST_F(Keyboard, TheDateTypedWholeIsTheOrdersDate)
{
    const struct {
        const char* keys;
        const char* fecha;
    } cases[] = {
        {"25122026", "2026-12-25"},
        {"25/12/2026", "2026-12-25"},
        {"251226", "2026-12-25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        testsupport::truncate({"orden_compra", "orden_compra_itens"});
        nuevoPorTeclado(c.keys);
        EXPECT_EQ(f->Text3->Text(), "25/12/2026");
        linea("50", {}, "3", "1500");
        EXPECT_EQ(uno("SELECT Fecha_Orden FROM orden_compra"), c.fecha);
        testsupport::resetProgram();
    }
}

// From the date the walk goes through the header, OBS and on to the buttons and the list
// (the project code is not a stop), and back the same way; OBS typed between the Tabs is
// stored without a tab.
TEST_F(Keyboard, TheTabWalkLeavesOBSAndStoresNoTab)
{
    nuevoPorTeclado("01032026");
    f->Text3->setFocus();
    const QStringList order = {"Text3",   "Text9",        "Text1",    "Text8",    "Text18",   "Text16",
                               "Text14",  "Command4",     "MSHFlexGrid2", "Command3", "Command2", "MSHFlexGrid1"};
    EXPECT_EQ(testsupport::tabWalk(), order);
    QStringList back = order;
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(testsupport::tabWalk(true), back);

    f->Text14->setFocus();
    QTest::keyClicks(f->Text14, "urgente");
    QTest::keyClick(f->Text14, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focusedName(), "Command4");
    QTest::keyClick(f->Command4, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(testsupport::focusedName(), "Text14");
    f->Text14->moveCursor(QTextCursor::End);
    QTest::keyClick(f->Text14, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(f->Text14, " ya");
    QTest::keyClick(f->Text14, Qt::Key_Tab);
    EXPECT_EQ(f->Text14->Text(), "URGENTE YA");
    linea("50", {}, "3", "1500");
    EXPECT_EQ(uno("SELECT Obs FROM orden_compra"), "URGENTE YA");
}

}  // namespace
