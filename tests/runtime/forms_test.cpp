// The form model and the controls' event semantics the screens rely on.
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"
#include "runtime/Formats.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

using testsupport::Boxes;

namespace {

// A small form with one control of each kind the tests drive. Text1 logs its Change events in
// changes, and loads counts Form_Load runs. Probe::get() creates and loads the form on first use
// and then returns that same instance until Unload, so a test can call it again without building a
// second screen.
class Probe : public rt::FormOf<Probe> {
public:
    Probe()
        : FormOf("Probe", "PROBE", 6000, 4000)
    {
        Text1 = new rt::TextBox(this, "Text1", 120, 120, 3000, 315);
        Text2 = new rt::TextBox(this, "Text2", 120, 600, 3000, 315);
        Combo1 = new rt::ComboBox(this, "Combo1", 120, 1080, 3000, 315, rt::ComboBox::DropdownList);
        Combo2 = new rt::ComboBox(this, "Combo2", 120, 1560, 3000, 315, rt::ComboBox::DropdownCombo);
        Date1 = new rt::MaskEdBox(this, "Date1", 120, 2040, 1500, 315, "##/##/20##");
        Timer1 = new rt::Timer(this, "Timer1", 0);
        Text1->Change = [this] { changes << Text1->Text(); };
        // Setting the interval to 0 first makes the timer one-shot: it has to be armed again
        // before it can run again, so timerRuns counts armings that really fired.
        Timer1->OnTimer = [this] {
            Timer1->setInterval(0);
            ++timerRuns;
        };
    }
    void Form_Load() override
    {
        ++loads;
        // This assignment runs Text1's Change too, so changes already holds "LOADED" after the
        // first get(). Tests that check the log clear it first.
        Text1->setText("LOADED");
    }
    rt::TextBox* Text1;
    rt::TextBox* Text2;
    rt::ComboBox* Combo1;
    rt::ComboBox* Combo2;
    rt::MaskEdBox* Date1;
    rt::Timer* Timer1;
    QStringList changes;
    int timerRuns = 0;
    // Static, so the count survives the unloading of one instance and the building of the next. It
    // also survives from test to test, which is why SetUp sets it to zero.
    static inline int loads = 0;
};

// Resets the program before and after every test, so a form left loaded by one test cannot be the
// instance the next one gets from Probe::get().
class Forms : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        Probe::loads = 0;
    }
    void TearDown() override { testsupport::resetProgram(); }
    // For tests that need the keyboard focus. Qt gives the focus to a widget only inside the
    // active window, so without setActiveWindow the hasFocus checks could fail. Tests that only
    // read state or text call Probe::get() and leave the form hidden.
    static Probe* shown()
    {
        Probe* p = Probe::get();
        p->Show();
        QApplication::setActiveWindow(p);
        return p;
    }
};

TEST_F(Forms, LoadedOnFirstUseHiddenAndFreshAfterUnload)
{
    EXPECT_FALSE(Probe::isLoaded());
    Probe* p = Probe::get();
    EXPECT_TRUE(Probe::isLoaded());
    EXPECT_FALSE(p->isVisible());  // touching a screen loads it without showing it
    EXPECT_EQ(Probe::get(), p);
    EXPECT_EQ(Probe::loads, 1);
    EXPECT_EQ(p->objectName(), "Probe");
    EXPECT_EQ(p->findChild<QWidget*>("Text2"), p->Text2);

    // Differs from what Form_Load writes, so the "LOADED" check below fails if the old screen or
    // its text is brought back.
    p->Text1->setText("TYPED BY THE USER");
    EXPECT_TRUE(p->Unload());
    EXPECT_FALSE(Probe::isLoaded());
    // After Unload p is used as an address to look up and is not dereferenced.
    EXPECT_FALSE(rt::Form::loadedForms().contains(p));
    Probe* again = Probe::get();
    EXPECT_EQ(Probe::loads, 2);
    EXPECT_EQ(again->Text1->Text(), "LOADED");
}

TEST_F(Forms, ChangeRunsForTextSetByCodeButNotForTheSameText)
{
    Probe* p = Probe::get();
    // Drops the "LOADED" entry that loading the form has just logged.
    p->changes.clear();
    p->Text1->setText("A");
    p->Text1->setText("A");
    p->Text1->setText("B");
    // Three assignments give two entries: the second "A" changes nothing and so does not run
    // Change.
    EXPECT_EQ(p->changes, QStringList({"A", "B"}));
}

TEST_F(Forms, UpperCaseOnChangeWithTheCaretAtTheEnd)
{
    Probe* p = shown();
    p->Text1->UpperCase = true;
    // Emptying the field is itself a change, so it comes before the log is cleared. After that,
    // the five typed characters alone account for the five entries.
    p->Text1->setText("");
    p->changes.clear();
    p->Text1->setFocus();
    testsupport::type(p->Text1, QString::fromUtf8("ñandú"));
    EXPECT_EQ(p->Text1->Text(), QString::fromUtf8("ÑANDÚ"));
    EXPECT_EQ(p->Text1->cursorPosition(), 5);
    // Each keystroke ran the change handling once, on upper-case text only.
    EXPECT_EQ(p->changes.size(), 5);
    for (const QString& c : p->changes) EXPECT_EQ(c, c.toUpper());
    // Typing in the middle still leaves the caret at the end.
    p->Text1->setCursorPosition(1);
    // The x goes in at position 1, after the Ñ. A plain insertion would leave the caret at 2; the
    // field is expected to move it to 6, the length of the new text.
    QTest::keyClick(p->Text1, 'x');
    EXPECT_EQ(p->Text1->Text(), QString::fromUtf8("ÑXANDÚ"));
    EXPECT_EQ(p->Text1->cursorPosition(), 6);
}

TEST_F(Forms, UpperCaseInAnEditableComboWithTheCaretAtTheEnd)
{
    Probe* p = shown();
    p->Combo2->UpperCase = true;
    p->Combo2->setFocus();
    testsupport::type(p->Combo2, QStringLiteral("ab"));
    EXPECT_EQ(p->Combo2->Text(), "AB");
    EXPECT_EQ(p->Combo2->lineEdit()->cursorPosition(), 2);
    p->Combo2->lineEdit()->setCursorPosition(0);
    // A digit has no upper case, so the text needs no conversion, yet the caret is still expected
    // at 3 and not at 1. The letter below checks the same for a key that is converted.
    QTest::keyClick(p->Combo2, '7');
    EXPECT_EQ(p->Combo2->Text(), "7AB");
    EXPECT_EQ(p->Combo2->lineEdit()->cursorPosition(), 3);
    p->Combo2->lineEdit()->setCursorPosition(0);
    QTest::keyClick(p->Combo2, 'c');
    EXPECT_EQ(p->Combo2->Text(), "C7AB");
    EXPECT_EQ(p->Combo2->lineEdit()->cursorPosition(), 4);
}

TEST_F(Forms, KeyPressCanDropOrReplaceTheCharacter)
{
    Probe* p = shown();
    // The handler gets the character code by reference: 0 drops the key and another code replaces
    // it. Of "abab1" both a's vanish, both b's become c and the 1 passes, which gives "cc1".
    p->Text2->KeyPress = [](int& k) {
        if (k == 'a') k = 0;
        if (k == 'b') k = 'c';
    };
    p->Text2->setFocus();
    QTest::keyClicks(p->Text2, "abab1");
    EXPECT_EQ(p->Text2->Text(), "cc1");
}

TEST_F(Forms, EnterMovesOnAndEscReachesTheHandler)
{
    Probe* p = shown();
    int escapes = 0;
    p->Text1->KeyPress = [&](int& k) {
        // Counted before enterMovesOn gets k, so the count depends on the key as it was typed.
        if (k == rt::vbKeyEscape) ++escapes;
        rt::enterMovesOn(k, p->Text2);
    };
    p->Text1->setFocus();
    QTest::keyClick(p->Text1, Qt::Key_Escape);
    QTest::keyClick(p->Text1, Qt::Key_Return);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(p->Text2->hasFocus());

    // A hidden successor cannot take the focus: it stays where it is.
    p->Text2->setVisible(false);
    // The first Enter moved the focus to Text2, so it has to be put back before the refusal can be
    // checked.
    p->Text1->setFocus();
    QTest::keyClick(p->Text1, Qt::Key_Return);
    EXPECT_TRUE(p->Text1->hasFocus());

    // Nor can a successor whose own flag is visible but whose frame is hidden.
    auto* frame = new rt::Frame(p, "FrameOculto", 3300, 120, 2000, 1000);
    auto* inFrame = new rt::TextBox(frame, "TextEnFrame", 120, 240, 1500, 315);
    frame->setVisible(false);
    // Replaces the earlier handler, so from here Enter aims at the field inside the frame and no
    // longer at Text2.
    p->Text1->KeyPress = [&](int& k) { rt::enterMovesOn(k, inFrame); };
    p->Text1->setFocus();
    QTest::keyClick(p->Text1, Qt::Key_Return);
    EXPECT_TRUE(p->Text1->hasFocus());
    EXPECT_NE(QApplication::focusWidget(), inFrame);
    // Once the frame shows, Enter moves into it.
    frame->setVisible(true);
    QTest::keyClick(p->Text1, Qt::Key_Return);
    EXPECT_TRUE(inFrame->hasFocus());
}

TEST_F(Forms, ListOnlyCombosCannotBeShortenedAndDeleteCanBeBlocked)
{
    Probe* p = shown();
    p->Combo1->addItems({"G$", "U$D"});
    p->Combo1->setText("U$D");
    EXPECT_EQ(p->Combo1->Text(), "U$D");
    p->Combo1->setFocus();
    // A list-only combo has no text to edit, so Backspace must leave the chosen entry whole and
    // not cut it to "U$".
    QTest::keyClick(p->Combo1, Qt::Key_Backspace);
    EXPECT_EQ(p->Combo1->Text(), "U$D");

    // Editable combo: NAO_DIJITAR with Backspace passing (the expense screens) deletes
    // the last character; Delete is blocked.
    const rt::KeyFilters keys = rt::KeyFilters::of("Lanz_Gasto");
    p->Combo2->addItems({"EFECTIVO"});
    p->Combo2->setText("EFECTIVO");
    // The filter's result is written back into k, so a 0 from it drops the key. keys is a local
    // captured by reference, so this handler must not run after the test body ends.
    p->Combo2->KeyPress = [&](int& k) { k = keys.NAO_DIJITAR(k); };
    rt::blockDeleteOn({p->Combo2});
    p->Combo2->setFocus();
    // With the caret at the start, Delete has an E to remove. At the end of the text it would do
    // nothing and the check would prove nothing.
    p->Combo2->lineEdit()->setCursorPosition(0);
    QTest::keyClick(p->Combo2, Qt::Key_Delete);
    EXPECT_EQ(p->Combo2->Text(), "EFECTIVO");
    QTest::keyClick(p->Combo2, 'x');
    EXPECT_EQ(p->Combo2->Text(), "EFECTIVO");
    // Position 8 is the end of "EFECTIVO", so Backspace takes the final O.
    p->Combo2->lineEdit()->setCursorPosition(8);
    QTest::keyClick(p->Combo2, Qt::Key_Backspace);
    EXPECT_EQ(p->Combo2->Text(), "EFECTIV");
}

TEST_F(Forms, DateFieldMaskAndCheck)
{
    Probe* p = shown();
    EXPECT_EQ(p->Date1->Text(), "__/__/20__");
    const rt::KeyFilters keys = rt::KeyFilters::of("Lanz_Gasto");
    p->Date1->KeyPress = [&](int& k) { k = keys.SOLONUMERO(k); };
    p->Date1->setFocus();
    p->Date1->setCursorPosition(0);
    // The filter drops the a, and the digits 3, 1, 0, 2, 2, 4 fill the open places, passing over
    // the separators and the fixed 20. The result is complete in shape, but February has no day
    // 31, so dateCheck must refuse it.
    QTest::keyClicks(p->Date1, "3a10224");
    EXPECT_EQ(p->Date1->Text(), "31/02/2024");
    // The expected box is queued before the call that raises it. The pending count at the end
    // shows that both queued boxes really appeared.
    Boxes::expect("FECHA INCORRETA", rt::vbOK);
    EXPECT_FALSE(rt::dateCheck(p->Date1));
    EXPECT_TRUE(p->Date1->hasFocus());

    p->Date1->setText("29/02/2024");
    // 2024 is a leap year, so the 29th of February passes, and no box is queued for it.
    EXPECT_TRUE(rt::dateCheck(p->Date1));
    p->Date1->Clear();
    EXPECT_EQ(p->Date1->Text(), "__/__/20__");
    Boxes::expect("FECHA INCORRETA", rt::vbOK);
    EXPECT_FALSE(rt::dateCheck(p->Date1));
    EXPECT_EQ(Boxes::pending(), 0);
}

// A whole date the mask cannot show is held and shown as it is, never read through the
// mask's fixed century as another date; what the mask can show goes through it as before.
TEST_F(Forms, DateFieldHoldsADateItsMaskCannotShow)
{
    Probe* p = shown();
    // held tells whether the field keeps the date outside its mask. With the century fixed at 20,
    // 1999, 1899 and 2100 must be held, while 2018 fits. An empty or half-filled text is no whole
    // date and goes through the mask, and a mask with four open year places has nothing to hold.
    const struct {
        const char* mask;
        const char* set;
        const char* shown;
        bool held;
    } cases[] = {
        {"##/##/20##", "31/12/1999", "31/12/1999", true},
        {"##/##/20##", "30/12/1899", "30/12/1899", true},
        {"##/##/20##", " 01/01/2100 ", "01/01/2100", true},
        {"##/##/20##", "15/01/2018", "15/01/2018", false},
        {"##/##/20##", "", "__/__/20__", false},
        {"##/##/20##", "3_/1_/20__", "3_/1_/20__", false},
        {"##/##/####", "30/12/1899", "30/12/1899", false},
        {"##-##-####", "31-12-1999", "31-12-1999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.set);
        auto* m = new rt::MaskEdBox(p, "Fecha", 120, 2520, 1500, 315, c.mask);
        m->setText(c.set);
        EXPECT_EQ(m->Text(), c.shown);
        EXPECT_EQ(m->holdsDate(), c.held);
        EXPECT_EQ(m->isReadOnly(), c.held);
        // Compares the meaning as well as the text: whatever ParseDate makes of the input, it must
        // make the same of what the field shows.
        EXPECT_EQ(rt::ParseDate(m->Text()), rt::ParseDate(QString::fromLatin1(c.set)));
        delete m;
    }
}

// A held date stays through the keys that edit nothing (Enter reaches the handler, which
// reads the held date) and through a mask set again; the first key that edits the field
// gives the mask back, empty, and takes the key; Clear and a date the mask can show end it.
TEST_F(Forms, HeldDateGivesWayToWhatTheUserTypes)
{
    Probe* p = shown();
    QStringList leidas;
    const rt::KeyFilters keys = rt::KeyFilters::of("Lanz_Gasto");
    // Enter is logged before the filter changes k, so leidas records what a handler reads from the
    // field at that moment.
    p->Date1->KeyPress = [&](int& k) {
        if (k == rt::vbKeyReturn) leidas << p->Date1->Text();
        k = keys.SOLONUMERO(k);
    };
    p->Date1->setFocus();

    // Each act starts from a held 31/12/1999. The letter is dropped by the filter, so it edits
    // nothing and the date stays. In "typed" the 1 empties the mask and takes the first place, and
    // the rest of 150324 completes 15/03/2024.
    const struct {
        const char* name;
        std::function<void(rt::MaskEdBox*)> act;
        const char* shown;
        bool held;
    } cases[] = {
        {"enter", [](rt::MaskEdBox* m) { QTest::keyClick(m, Qt::Key_Return); }, "31/12/1999", true},
        {"arrows", [](rt::MaskEdBox* m) { QTest::keyClick(m, Qt::Key_Left); QTest::keyClick(m, Qt::Key_End); },
         "31/12/1999", true},
        {"letter dropped", [](rt::MaskEdBox* m) { QTest::keyClick(m, 'a'); }, "31/12/1999", true},
        {"cut", [](rt::MaskEdBox* m) { m->selectAll(); QTest::keyClick(m, Qt::Key_X, Qt::ControlModifier); },
         "31/12/1999", true},
        {"mask set again", [](rt::MaskEdBox* m) { m->setMask("##/##/20##"); }, "31/12/1999", true},
        {"mask that shows it", [](rt::MaskEdBox* m) { m->setMask("##/##/####"); }, "31/12/1999", false},
        {"typed", [](rt::MaskEdBox* m) { QTest::keyClicks(m, "150324"); }, "15/03/2024", false},
        {"backspace", [](rt::MaskEdBox* m) { QTest::keyClick(m, Qt::Key_Backspace); }, "__/__/20__", false},
        {"delete", [](rt::MaskEdBox* m) { QTest::keyClick(m, Qt::Key_Delete); }, "__/__/20__", false},
        {"clear", [](rt::MaskEdBox* m) { m->Clear(); }, "__/__/20__", false},
        {"date it shows", [](rt::MaskEdBox* m) { m->setText("02/01/2020"); }, "02/01/2020", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mask is restored before the text because one case leaves four open year places
        // behind. Under that mask 31/12/1999 would not be held and the next case would start from
        // the wrong state.
        p->Date1->setMask("##/##/20##");
        p->Date1->setText("31/12/1999");
        ASSERT_EQ(p->Date1->Text(), "31/12/1999");
        c.act(p->Date1);
        EXPECT_EQ(p->Date1->Text(), c.shown);
        EXPECT_EQ(p->Date1->holdsDate(), c.held);
        EXPECT_EQ(p->Date1->isReadOnly(), c.held);
    }
    // One case alone presses Enter, so there is exactly one reading, and it is the held date.
    EXPECT_EQ(leidas, QStringList{"31/12/1999"});
    EXPECT_EQ(Boxes::pending(), 0);
}

// An option answers every click of the user, also on the option already selected (which
// stays selected, in a group of its own too); selecting from code runs the reaction only
// when the option was not selected already.
TEST_F(Forms, OptionClickRunsOnEveryUserClick)
{
    Probe* p = shown();
    auto* grupo = new rt::Frame(p, "FrameOpciones", 3300, 120, 2500, 1200);
    auto* no = new rt::OptionButton(grupo, "OptionNo", 120, 240, 1500, 255, "NO");
    auto* si = new rt::OptionButton(grupo, "OptionSi", 120, 600, 1500, 255, "SI");
    auto* solo = new rt::OptionButton(p, "OptionSolo", 3300, 1500, 1500, 255, "SOLO");
    // Takes solo out of automatic exclusion. In Qt such a button, when checked, unchecks on the
    // next click, so the repeated click below proves that the option keeps itself selected.
    solo->setAutoExclusive(false);
    // Qt does not show children added to an already visible parent by itself. Showing the frame
    // brings up NO and SI with it; solo sits directly on the form and needs its own call.
    grupo->show();
    solo->show();
    QStringList runs;
    for (rt::OptionButton* o : {no, si, solo})
        o->Click = [&runs, o] { runs << o->objectName(); };
    // Starts with NO selected, so that the first step is a real change to SI. The run this may log
    // is cleared before the first step.
    no->setValue(true);
    // Clicks near the left edge at mid-height, where the option's mark is, since a click on the
    // blank part of a wide option may not count.
    auto clic = [](rt::OptionButton* o) { QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2)); };
    struct Paso {
        const char* nombre;
        std::function<void()> accion;
        QStringList corridas;
        rt::OptionButton* elegida;
    };
    // The steps build on one another: each begins with the selection the previous one left, so
    // reordering them changes what is expected. An empty list means that Click must not run.
    const Paso pasos[] = {
        {"code selects SI", [&] { si->setValue(true); }, {"OptionSi"}, si},
        {"code on the selected SI", [&] { si->setValue(true); }, {}, si},
        {"user clicks the selected SI", [&] { clic(si); }, {"OptionSi"}, si},
        {"user clicks it once more", [&] { si->click(); }, {"OptionSi"}, si},
        {"user clicks NO", [&] { clic(no); }, {"OptionNo"}, no},
        {"space on the selected NO",
         [&] {
             no->setFocus();
             QTest::keyClick(no, Qt::Key_Space);
         },
         {"OptionNo"}, no},
        {"user clicks an option of its own", [&] { clic(solo); }, {"OptionSolo"}, solo},
        {"and clicks it again", [&] { clic(solo); }, {"OptionSolo"}, solo},
        {"code on it", [&] { solo->setValue(true); }, {}, solo},
    };
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        runs.clear();
        paso.accion();
        EXPECT_EQ(runs, paso.corridas);
        EXPECT_TRUE(paso.elegida->Value());
    }
    // The clicks on solo must not disturb the frame's group: NO took the selection from SI, and SI
    // stays unselected.
    EXPECT_FALSE(si->Value());
}

// Both calls to arm come before the event loop runs, so the second must leave a single pending run
// and not add another.
TEST_F(Forms, OneShotTimerArmedTwiceRunsOnce)
{
    Probe* p = Probe::get();
    rt::arm(p->Timer1);
    rt::arm(p->Timer1);
    // A loaded machine may be late to fire: wait for the first run, then long enough for
    // a second one to show up if there were one.
    for (int waited = 0; p->timerRuns == 0 && waited < 5000; waited += 10) QTest::qWait(10);
    EXPECT_EQ(p->timerRuns, 1);
    QTest::qWait(100);
    EXPECT_EQ(p->timerRuns, 1);
}

// The key filters, as one table: screen, filter, typed character, what passes.
TEST(KeyFilters, TableOfScreensAndCharacters)
{
    enum F { Nao, Solo, Solo2 };
    // An expected 0 means the key is dropped. Codes 8, 13 and 27 are Backspace, Enter and Escape.
    // The same filter differs by screen: SOLONUMERO passes the comma for Cobrar_Cuentas, the point
    // for RRHH and neither for Lanz_Gasto, so a change to one screen's rules must not spread to
    // the others.
    const struct {
        const char* screen;
        F filter;
        int code;
        int expected;
    } cases[] = {
        {"Lanz_Gasto", Solo, '7', '7'},       {"Lanz_Gasto", Solo, 'a', 0},
        {"Lanz_Gasto", Solo, '-', 0},         {"Lanz_Gasto", Solo, ' ', 0},
        {"Lanz_Gasto", Solo, ',', 0},         {"Lanz_Gasto", Solo, '.', 0},
        {"Lanz_Gasto", Solo, 8, 8},           {"Lanz_Gasto", Solo, 13, 13},
        {"Lanz_Gasto", Solo, 27, 0},          {"Lanz_Gasto", Solo2, ',', ','},
        {"Lanz_Gasto", Solo2, '.', 0},        {"Lanz_Gasto", Nao, 8, 8},
        {"Lanz_Gasto", Nao, 13, 13},          {"Lanz_Gasto", Nao, 'A', 0},
        {"Ing_Egre_Caja", Solo, ',', ','},    {"Cobrar_Cuentas", Solo, ',', ','},
        {"Cobrar_Cuentas", Solo, '.', 0},     {"Pagar_Cuentas", Solo, ',', ','},
        {"Cobrar_Cuentas", Nao, 8, 0},        {"RRHH", Solo, '.', '.'},
        {"RRHH", Solo, ',', 0},               {"RRHH", Nao, 8, 0},
        {"Central_Mensajes", Nao, 8, 0},      {"Central_Mensajes", Nao, 13, 13},
        {"Control_De_Proyectos", Nao, 8, 0},  {"Clientes", Solo, ',', ','},
        {"Clientes", Nao, 8, 8},              {"Cat_Productos", Solo, ',', ','},
        {"Reporte_Gastos", Solo, ',', 0},     {"Reporte_Gastos", Solo, '9', '9'},
        {"Control_Viaticos", Nao, 8, 8},      {"Cat_Cental_Costo", Nao, 8, 8},
    };
    for (const auto& c : cases) {
        const rt::KeyFilters k = rt::KeyFilters::of(c.screen);
        const int got = c.filter == Nao ? k.NAO_DIJITAR(c.code) : c.filter == Solo ? k.SOLONUMERO(c.code) : k.SOLONUMERO2(c.code);
        // The filter prints as its number in a failure message: 0 for Nao, 1 for Solo, 2 for
        // Solo2.
        EXPECT_EQ(got, c.expected) << c.screen << " filter " << c.filter << " code " << c.code;
    }
}

}  // namespace

namespace {

// A screen whose load reads the database and can fail half-way.
class FailingLoad : public rt::FormOf<FailingLoad> {
public:
    FailingLoad()
        : FormOf("FailingLoad", "FAILING", 4000, 3000)
    {
        Text1 = new rt::TextBox(this, "Text1", 120, 120, 3000, 315);
        ++built;
    }
    void Form_Load() override
    {
        // Written before the possible throw, so a screen left over from a failed load would be
        // recognisable by "HALF".
        Text1->setText("HALF");
        if (fail) throw rt::DbError("ERROR EN LA BASE DE DATOS", "Table 'marvo.missing' doesn't exist", 1146);
        Text1->setText("WHOLE");
    }
    rt::TextBox* Text1;
    // Static, so that a test can choose the outcome before any instance exists; get() builds and
    // loads in one call.
    static inline bool fail = false;
    static inline int built = 0;
};

// Runs without the Forms fixture, so it resets the program itself at both ends and sets its static
// counters by hand.
TEST(FormLoad, AFailedLoadLeavesNothingLoadedAndTheNextOpeningLoadsAfresh)
{
    testsupport::resetProgram();
    FailingLoad::fail = true;
    FailingLoad::built = 0;
    // Opened from a handler: the error shows once and the handler stops there.
    bool shown = false;
    // shown turns true only if get() and Show() both return. An exception from the load leaves the
    // function before that line.
    std::function<void()> open = [&] {
        FailingLoad::get()->Show();
        shown = true;
    };
    // The box joins the two texts of the DbError with a line break; the error number is not part
    // of it.
    Boxes::expect("ERROR EN LA BASE DE DATOS\nTable 'marvo.missing' doesn't exist");
    rt::fire(open);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(FailingLoad::isLoaded());
    for (rt::Form* f : rt::Form::loadedForms()) EXPECT_NE(f->objectName(), "FailingLoad");
    // No event loop runs between the two openings, so deletions Qt has postponed are carried out
    // here, before the second screen is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Once the cause is gone, the next opening builds and loads a new screen.
    FailingLoad::fail = false;
    rt::fire(open);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(FailingLoad::isLoaded());
    EXPECT_EQ(FailingLoad::get()->Text1->Text(), "WHOLE");
    // One construction for the failed load and one for the good one. The get() just above returned
    // the loaded screen and built no third.
    EXPECT_EQ(FailingLoad::built, 2);
    EXPECT_EQ(Boxes::pending(), 0);
    testsupport::resetProgram();
}

}  // namespace
