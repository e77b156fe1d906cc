// The report screen frame on the general balance screens: the date checks, the keys the
// fields take, the buttons they enable, SALIR and a fresh opening, the branch list and
// the grid clicks that arm the drill-down.
#include "ReportsFixture.h"

#include "app/Menu_Principal.h"

#include <QTest>

namespace reportes {
namespace {

using Frame = Fixture;

// Of the date fields and buttons, only DESDE (MaskEdBox1) and SALIR are enabled at the start. The
// rest opens in steps: a valid DESDE enables HASTA, a valid HASTA enables CALCULAR, and a finished
// calculation enables IMPRIMIR.
TEST_F(Frame, OpensInItsStartState)
{
    Informes_Balance_General* f = Informes_Balance_General::get();
    EXPECT_EQ(f->objectName(), "Informes_Balance_General");
    EXPECT_EQ(f->windowTitle(), "MARVO - BALANCE GENERAL");
    EXPECT_TRUE(f->MaskEdBox1->isEnabled());
    EXPECT_FALSE(f->MaskEdBox2->isEnabled());
    EXPECT_FALSE(f->Command1->isEnabled());
    EXPECT_FALSE(f->Command2->isEnabled());
    EXPECT_TRUE(f->Command3->isEnabled());
    EXPECT_EQ(f->Command1->text(), "CALCULAR");
    EXPECT_EQ(f->Command3->text(), "SALIR");
    // The balance screens have no fourth button, while on the expense screens Command4 is IMPRIMIR
    // DETALLES. Code that serves both kinds of screen has to allow for a null pointer here.
    EXPECT_EQ(f->Command4, nullptr);
    EXPECT_TRUE(f->Option2->isChecked());
    EXPECT_FALSE(f->Option1->isChecked());
    EXPECT_FALSE(f->Frame4->isEnabled());
    EXPECT_EQ(f->MSFlexGrid1->BackColorFixed(), 0x00C0FFC0u);
    EXPECT_EQ(f->MSHFlexGrid2->BackColorFixed(), 0x00FFC0C0u);
    // The form has not been shown, so isVisible() would be false for its children whatever their
    // own state. isVisibleTo(f) asks whether the frame would appear once the form does.
    EXPECT_FALSE(f->Frame6->isVisibleTo(f));
    EXPECT_EQ(f->MaskEdBox1->Text(), "__/__/20__");
    QStringList lista;
    for (int i = 0; i < f->Combo1->count(); ++i) lista << f->Combo1->itemText(i);
    EXPECT_EQ(lista.first(), "TODAS");
    // TODAS plus the two branches. The order of the two is left open, only TODAS has a fixed
    // place.
    EXPECT_EQ(lista.size(), 3);
    EXPECT_TRUE(lista.contains("QUELMA") && lista.contains("CENTRO"));
    EXPECT_EQ(f->Combo1->Text(), "TODAS");
    EXPECT_EQ(f->MSFlexGrid1->Cols(), 6);
    // The title row and one blank row, which stay until a calculation fills the grid.
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 0), "CENTRO DE COSTO");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 1), "TIPO DE GASTO");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 2), "VALOR");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 3), "TOTAL");
    EXPECT_EQ(f->MSFlexGrid1->ColWidth(0), 4800);

    Informes_Balance_General_1* g = Informes_Balance_General_1::get();
    EXPECT_EQ(g->windowTitle(), "MARVO - BALANCE GENERAL FOBRIX");
    EXPECT_FALSE(g->Frame6->isVisibleTo(g));
}

// Enter in DESDE: which texts are dates.
TEST_F(Frame, DateTableOfDesde)
{
    // The 13 in 01/13/2021 is refused because the order is day, month, year. 29 February passes in
    // 2024 and fails in 2023, and 1_/01/2021 still holds a placeholder of the mask.
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"", false},           {"31/02/2021", false}, {"29/02/2024", true}, {"29/02/2023", false},
        {"01/13/2021", false}, {"1_/01/2021", false}, {"31/12/2021", true}, {"00/01/2021", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Informes_Balance_General* f = Informes_Balance_General::get();
        f->Show();
        // The box is announced before Enter is sent, because it comes up while the key is being
        // handled. Zero pending afterwards proves that it did come up.
        if (!c.accepted) Boxes::expect("FECHA INCORRETA");
        Fixture::fecha(f->MaskEdBox1, QString::fromLatin1(c.text));
        EXPECT_EQ(f->MaskEdBox2->isEnabled(), c.accepted);
        EXPECT_EQ(Boxes::pending(), 0);
        if (!c.accepted) {
            // Calling last() on an empty list is undefined, so the test stops here if no box was
            // recorded.
            ASSERT_FALSE(Boxes::seen().isEmpty());
            EXPECT_EQ(Boxes::seen().last().buttons, rt::vbOKOnly);
        }
        // Each case needs a form of its own: HASTA enabled by an accepted date would otherwise
        // still be enabled in the next, refused case.
        f->Unload();
    }
}

TEST_F(Frame, HastaEnablesCalcularButNotImprimirAndMayPrecedeDesde)
{
    Informes_Balance_General* f = Informes_Balance_General::get();
    f->Show();
    // This one refusal belongs to 30/02/2024 in HASTA; the DESDE of 10/05/2024 is accepted.
    Boxes::expect("FECHA INCORRETA");
    fecha(f->MaskEdBox1, "10/05/2024");
    fecha(f->MaskEdBox2, "30/02/2024");
    EXPECT_FALSE(f->Command1->isEnabled());
    fecha(f->MaskEdBox2, "01/01/2024");  // earlier than DESDE: accepted
    EXPECT_TRUE(f->Command1->isEnabled());
    // IMPRIMIR prints what a calculation computed: it waits for one.
    EXPECT_FALSE(f->Command2->isEnabled());
    // The period now runs backwards, from 10/05 to 01/01, and the calculation still completes and
    // enables IMPRIMIR.
    f->Command1->press();
    EXPECT_TRUE(f->Command2->isEnabled());
}

TEST_F(Frame, DateFieldsTakeDigitsAndBackspaceOnly)
{
    Informes_Balance_General* f = Informes_Balance_General::get();
    f->Show();
    f->MaskEdBox1->setFocus();
    f->MaskEdBox1->setCursorPosition(0);
    // From position 0 the letter, the dash and the dot are dropped and the 1 and the 5 fill the
    // day.
    testsupport::type(f->MaskEdBox1, "1a-5.");
    EXPECT_EQ(f->MaskEdBox1->Text(), "15/__/20__");
    int k = 'x';
    // The handler takes the key code by reference: it refuses a key by setting it to 0 and accepts
    // it by leaving it as it was.
    f->MaskEdBox1_KeyPress(k);
    EXPECT_EQ(k, 0);
    k = 8;
    f->MaskEdBox2_KeyPress(k);
    EXPECT_EQ(k, 8);
    k = '7';
    f->MaskEdBox2_KeyPress(k);
    EXPECT_EQ(k, '7');
    // Nothing can be typed into the branch list; Enter passes.
    k = 'Q';
    f->Combo1_KeyPress(k);
    EXPECT_EQ(k, 0);
    k = 8;
    // Backspace is swallowed here, unlike in the date fields, since it would otherwise eat into
    // the chosen branch.
    f->Combo1_KeyPress(k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(f->Combo1->Text(), "TODAS");
}

TEST_F(Frame, DesdeClearedAfterItsConfirmationIsRefusedByCalcularAndImprimir)
{
    cliente(1);
    mov({});
    Informes_Balance_General* f = abrir<Informes_Balance_General>(QDate(2024, 1, 1), QDate(2024, 12, 31));
    f->Command1->press();
    // Kept to show that a refused run leaves the figures of the previous one in the grid.
    const QStringList antes = filas(f->MSFlexGrid1);
    // The field is emptied after its confirmation: the buttons stay enabled...
    f->MaskEdBox1->setText("");
    EXPECT_EQ(f->MaskEdBox1->Text(), "__/__/20__");
    EXPECT_TRUE(f->Command1->isEnabled());
    // ...and CALCULAR checks the date again instead of running with no date.
    Boxes::expect("FECHA INCORRETA");
    f->Command1->press();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(filas(f->MSFlexGrid1), antes);
    // Keyboard focus depends on the window being active, which a test run may not grant. The
    // form's own focusWidget() remembers the field that was given the focus either way.
    EXPECT_TRUE(f->MaskEdBox1->hasFocus() || QApplication::focusWidget() == f->MaskEdBox1 || f->focusWidget() == f->MaskEdBox1);
    // The same for HASTA.
    f->MaskEdBox1->setText("01/01/2024");
    // DESDE is whole again, so the refusal can only come from the placeholder left in HASTA.
    f->MaskEdBox2->setText("31/1_/2024");
    Boxes::expect("FECHA INCORRETA");
    f->Command1->press();
    EXPECT_EQ(f->focusWidget(), f->MaskEdBox2);
    // IMPRIMIR prints the criteria of the last calculation, not the edited fields.
    rt::Printer::useRecorder(true);
    rt::Printer::cancelDialogs(false);
    rt::Printer::recorder().clear();
    f->Command2->press();
    ASSERT_EQ(rt::Printer::recorder().count(), 1);
    // The HASTA field still reads 31/1_/2024, so a printed 31/12/2024 can only come from the
    // criteria kept by the calculation.
    EXPECT_NE(rt::Printer::recorder().last().find("31/12/2024"), nullptr);
    rt::Printer::recorder().clear();
}

TEST_F(Frame, SalirUnloadsAndTheNextOpeningStartsAfresh)
{
    Informes_Balance_General* f = abrir<Informes_Balance_General>(QDate(2024, 1, 1), QDate(2024, 2, 1));
    f->Command1->press();
    f->Command3->press();
    EXPECT_FALSE(Informes_Balance_General::isLoaded());
    // Opened again from the menu.
    Menu_Principal* m = Menu_Principal::get();
    m->menu_resumen_general->trigger();
    ASSERT_TRUE(Informes_Balance_General::isLoaded());
    // The earlier pointer belongs to the unloaded form and must not be used again.
    f = Informes_Balance_General::peek();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->MaskEdBox1->Text(), "__/__/20__");
    EXPECT_EQ(f->MaskEdBox2->Text(), "__/__/20__");
    EXPECT_FALSE(f->MaskEdBox2->isEnabled());
    EXPECT_FALSE(f->Command1->isEnabled());
    EXPECT_FALSE(f->Command2->isEnabled());
    EXPECT_EQ(f->Combo1->count(), 3);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 0), "CENTRO DE COSTO");
    // A screen already open comes to the front unchanged.
    fecha(f->MaskEdBox1, "01/01/2024");
    // The date typed above is the mark to look for: a form built anew would show the bare mask
    // again.
    m->menu_resumen_general->trigger();
    EXPECT_EQ(Informes_Balance_General::peek(), f);
    EXPECT_EQ(f->MaskEdBox1->Text(), "01/01/2024");
    m->menu_resumen_general_fobrix->trigger();
    EXPECT_TRUE(Informes_Balance_General_1::isLoaded());
}

TEST_F(Frame, InformesNeedTheScopeTodos)
{
    sesion(false);
    // Mostrar checks the scope before it loads the form, so a refusal leaves nothing loaded behind
    // it.
    Boxes::expect("NO TIENES PERMISO");
    Informes_Balance_General::Mostrar();
    EXPECT_FALSE(Informes_Balance_General::isLoaded());
    Boxes::expect("NO TIENES PERMISO");
    Informes_Balance_General_1::Mostrar();
    EXPECT_FALSE(Informes_Balance_General_1::isLoaded());
}

TEST_F(Frame, GridClicksArmTheTimerOutsideTheTitleRowOnly)
{
    Informes_Balance_General* f = Informes_Balance_General::get();
    f->Show();
    f->MSFlexGrid1->clickCell(0, 1);
    EXPECT_EQ(f->Timer1->Interval(), 0);
    f->MSFlexGrid1->clickCell(1, 1);
    // The click just notes the row and arms the timer with an interval of 1; the drill-down itself
    // runs when the timer fires. An interval of 0 means disarmed.
    EXPECT_EQ(f->Timer1->Interval(), 1);
    EXPECT_EQ(f->clickedRow(), 1);
    // Before any calculation nothing opens; the timer disarms itself.
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(f->Timer1->Interval(), 0);
    EXPECT_FALSE(f->Frame6->isVisibleTo(f));
}

TEST_F(Frame, EmptyBranchTableLeavesTodasAlone)
{
    // The table is emptied before get(), because the list is already filled by the time get()
    // returns.
    testsupport::truncate({"Sucursal"});
    Informes_Balance_General* f = Informes_Balance_General::get();
    EXPECT_EQ(f->Combo1->count(), 1);
    EXPECT_EQ(f->Combo1->itemText(0), "TODAS");
}

}  // namespace
}  // namespace reportes
