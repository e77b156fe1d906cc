// The entry panel by keyboard alone: a date typed whole is stored as typed, Tab walks the
// screen in its order and never enters OBS, Enter on OK asks and saves.
#include "GastoFixture.h"
#include "support/EditFields.h"

#include "runtime/Formats.h"
#include "runtime/MsgBox.h"

#include <QApplication>
#include <QTest>

using testsupport::Boxes;

namespace gastotest {
namespace {

class Keyboard : public GastoTest {
protected:
    static Lanz_Gasto* abrirActiva()
    {
        Lanz_Gasto* f = abrir();
        QApplication::setActiveWindow(f);
        return f;
    }
};

// FECHA typed with its whole year, with or without the slashes, or with two digits, is
// stored as that date; a year the field cannot show is refused at Enter.
TEST_F(Keyboard, ADateTypedWholeIsTheDateStored)
{
    const struct {
        const char* keys;
        const char* fecha;  // nullptr: refused
    } cases[] = {
        {"25122026", "2026-12-25"},
        {"25/12/2026", "2026-12-25"},
        {"251226", "2026-12-25"},
        {"25/12/26", "2026-12-25"},
        {"01022020", "2020-02-01"},
        {"25121999", nullptr},
        {"25122126", nullptr},
    };
    Lanz_Gasto* f = abrirActiva();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        llenar(f, {});
        f->Text3->Clear();
        f->Text3->setFocus();
        f->Text3->setCursorPosition(0);
        QTest::keyClicks(f->Text3, c.keys);
        if (!c.fecha) {
            Boxes::expect("FECHA INCORRETA");
            QTest::keyClick(f->Text3, Qt::Key_Return);
            EXPECT_FALSE(rt::IsDate(f->Text3->Text())) << f->Text3->Text().toStdString();
            f->Command20->click();
            f->Timer1->fireIfArmed();
            continue;
        }
        QTest::keyClick(f->Text3, Qt::Key_Return);
        EXPECT_EQ(f->Text4->Text(), f->Text3->Text()) << "CONTADO: VENC is the date";
        const qint64 antes = filas();
        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        f->Command21->click();
        f->Timer1->fireIfArmed();
        ASSERT_EQ(filas(), antes + 1);
        const auto row = fila("Lanz = (SELECT MAX(Lanz) FROM Movimientos)");
        EXPECT_EQ(row.at("Fecha"), c.fecha);
        EXPECT_EQ(row.at("Venc"), c.fecha);
    }
}

// From NUEVO the walk goes as the screen's order gives it, through OBS and on (the hidden
// controls passed over), FOBRIX last; back the same way; and OBS typed between the Tabs
// is stored without a tab. Enter on OK then asks and saves.
TEST_F(Keyboard, TheTabWalkFollowsTheScreensOrderAndOBSStoresNoTab)
{
    Lanz_Gasto* f = abrirActiva();
    EXPECT_EQ(testsupport::focusedName(), "Command1") << "NUEVO has the focus when the screen opens";
    EXPECT_EQ(testsupport::tabWalk().mid(0, 4), (QStringList{"Command1", "Command5", "Command17", "Text21"}));

    // NUEVO by Enter.
    f->Command1->setFocus();
    QTest::keyClick(f->Command1, Qt::Key_Return);
    ASSERT_TRUE(f->Frame3->isEnabled());
    EXPECT_EQ(testsupport::focusedName(), "Option2");
    llenar(f, {});
    f->Text18->setText(QString());
    f->Option2->setFocus();
    const QStringList order = {"Option2", "Text3",   "Text4",     "Option6",   "Text1",  "Text6", "Combo2",
                               "Text5",   "Combo3",  "Text11",    "Text18",    "Command21", "Command20", "Text12",
                               "Text2",   "Text19",  "Text8",     "Text7",     "Combo6"};
    EXPECT_EQ(testsupport::tabWalk(), order);
    QStringList back = order;
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(testsupport::tabWalk(true), back);

    // OBS typed between Tabs and Shift+Tabs: the focus leaves it and comes back, nothing else.
    f->Text18->setFocus();
    QTest::keyClicks(f->Text18, "compra");
    QTest::keyClick(f->Text18, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focusedName(), "Command21");
    QTest::keyClick(f->Command21, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(testsupport::focusedName(), "Text18");
    f->Text18->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->Text18, " de papel");
    QTest::keyClick(f->Text18, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->Text18->Text(), "COMPRA DE PAPEL");
    QTest::keyClick(f->Text18, Qt::Key_Tab);
    ASSERT_EQ(testsupport::focusedName(), "Command21");

    // Enter on OK asks; NO stores nothing, SI stores the expense once.
    const qint64 antes = filas();
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbNo);
    QTest::keyClick(f->Command21, Qt::Key_Return);
    EXPECT_EQ(filas(), antes);
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    QTest::keyClick(f->Command21, Qt::Key_Return);
    f->Timer1->fireIfArmed();
    ASSERT_EQ(filas(), antes + 1);
    EXPECT_EQ(fila("Lanz = (SELECT MAX(Lanz) FROM Movimientos)").at("Obs"), "COMPRA DE PAPEL");
    EXPECT_EQ(Boxes::pending(), 0);
}

// The Enter chain of the panel ends on OK without pressing it; the next Enter presses it.
TEST_F(Keyboard, TheEnterChainEndsOnOKAndEnterThereAsks)
{
    Lanz_Gasto* f = abrirActiva();
    llenar(f, {});
    f->Text18->setFocus();
    QTest::keyClick(f->Text18, Qt::Key_Return);
    EXPECT_EQ(testsupport::focusedName(), "Command21");
    EXPECT_TRUE(Boxes::seen().isEmpty()) << "the Enter that reached OK pressed it";
    EXPECT_EQ(f->Text18->Text(), "COMPRA DE PAPEL");
    const qint64 antes = filas();
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    QTest::keyClick(f->Command21, Qt::Key_Enter, Qt::KeypadModifier);
    f->Timer1->fireIfArmed();
    EXPECT_EQ(filas(), antes + 1);
}

}  // namespace
}  // namespace gastotest
