// Marking documents, the amount editor and the amounts of the summary in both currencies.
#include "Deudas_fixture.h"

#include <QApplication>
#include <QMouseEvent>

using namespace deudas;
using testsupport::Boxes;

namespace {

// Each test starts on the collection screen with the guaraní list of client 12 loaded. The tests
// address documents by grid row, not by number: rows 1, 2 and 3 hold documents 1, 2 and 4, while
// document 3, in dollars, appears only once the list is switched to that currency.
class Seleccion : public DeudasTest {
protected:
    void SetUp() override
    {
        DeudasTest::SetUp();
        cliente(12, "JUAN PEREZ");
        cambio("7300");
        caja(1, "CAJA CENTRAL", "G$");
        venta({1, 12, "G$", "100000", hoy()});
        venta({2, 12, "G$", "250000", hoy().addDays(3)});
        venta({3, 12, "U$D", "1000", hoy()});
        // A credit balance: more collected than sold.
        venta({4, 12, "G$", "1000", hoy().addDays(4), "", "VM", "3000"});
        s = Cobrar_Cuentas::get();
        cargar(s, "12");
        // A fatal failure in SetUp keeps the test body from running, so no test marks rows of a
        // list that differs from the one its row numbers assume.
        ASSERT_EQ(columna(s->MSHFlexGrid1, 0), (QStringList{"1", "2", "4"}));
    }
    Cobrar_Cuentas* s = nullptr;
};

// A refused amount leaves the cell as it was, so cell then holds the balance the row was marked
// with.
struct EditCase {
    const char* typed;
    const char* message;  // nullptr: accepted
    const char* cell;     // V. SELEC. after Enter
};

}  // namespace

TEST_F(Seleccion, MarkingTakesTheWholeBalanceAndUnmarkingDropsIt)
{
    marcar(s, 1);
    marcar(s, 2);
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, 12), "X");
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, 13), "100.000");
    EXPECT_EQ(s->Label23->Caption(), "350.000");
    EXPECT_EQ(s->Label18->Caption(), "350.000,00");
    EXPECT_EQ(s->Label17->Caption(), "0,00");
    // marcar toggles: a second call on a marked row unmarks it, and the total falls from 350.000
    // to 250.000.
    marcar(s, 1);
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, 12), "");
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, 13), "") << "the G$ list empties an unmarked amount";
    EXPECT_EQ(s->Label23->Caption(), "250.000");
    // An edited amount goes back to the whole balance when the row is marked again.
    editar(s, 2, "1000");
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(2, 13), "1.000");
    marcar(s, 2);
    marcar(s, 2);
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(2, 13), "250.000");
    EXPECT_EQ(s->Label23->Caption(), "250.000");
    // A credit balance is listed but cannot be marked.
    marcar(s, 3);
    // Row 3 is document 4, sold for 1000 with 3000 collected, a balance of -2000.
    EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(3, 12), "");
    EXPECT_EQ(s->Label23->Caption(), "250.000");
}

TEST_F(Seleccion, TheEditorTakesOnlyAnAmountUpToTheBalance)
{
    // The balance itself is the highest amount accepted; one guaraní more is refused. The point
    // separates thousands and the comma decimals, so "40.000,5" is 40000.5 and is rounded up to
    // 40.001, as guaraníes have no cents.
    const std::vector<EditCase> cases = {
        {"100000", nullptr, "100.000"},
        {"100001", "EL VALOR INFORMADO ES MAYOR A LA DEUDA", "100.000"},
        {"0", "VALOR INCORRECTO", "100.000"},
        {"-5", "VALOR INCORRECTO", "100.000"},
        {"1,2,3", "VALOR INCORRECTO", "100.000"},
        {"", "VALOR INCORRECTO", "100.000"},
        {"40.000,5", nullptr, "40.001"},
    };
    marcar(s, 1);
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The box has to be announced before the edit that raises it; the pending count below then
        // shows that it really came up.
        if (c.message) Boxes::expect(QString::fromUtf8(c.message));
        editar(s, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(s->MSHFlexGrid1->TextMatrix(1, 13), QString::fromUtf8(c.cell));
        EXPECT_FALSE(s->Text29->Visible());
        EXPECT_EQ(Boxes::pending(), 0);
        if (c.message == nullptr) {
            // Back to the whole balance for the next case.
            marcar(s, 1);
            marcar(s, 1);
        }
    }
}

// The amount goes to the row the editor was opened on, even after the pointer passed
// over another marked row.
TEST_F(Seleccion, TheEditorWritesToItsOwnRow)
{
    marcar(s, 1);
    marcar(s, 2);
    rt::FlexGrid* g = s->MSHFlexGrid1;
    g->clickCell(1, 13);
    ASSERT_TRUE(s->Text29->Visible());
    const QRect other = g->visualRect(g->model()->index(2, 5));
    // sendEvent delivers the move at once, so the grid's MouseRow is already 2 when the amount is
    // typed into the editor opened on row 1.
    QMouseEvent move(QEvent::MouseMove, QPointF(other.center()), g->viewport()->mapToGlobal(QPointF(other.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &move);
    // Without the pointer over row 2 the test would pass without trying anything.
    ASSERT_EQ(g->MouseRow(), 2);
    testsupport::type(s->Text29, "5000");
    testsupport::press(s->Text29, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, 13), "5.000");
    EXPECT_EQ(g->TextMatrix(2, 13), "250.000");
    // 5.000 of row 1 plus 250.000 of row 2. Had the amount gone to row 2, the total would be
    // 105.000.
    EXPECT_EQ(s->Label23->Caption(), "255.000");
}

TEST_F(Seleccion, SummaryAmountsInBothCurrencies)
{
    // G$ 7.300.000 at 7300 is 1.000,00 dollars; a rate edit keeps the guaraníes.
    venta({5, 12, "G$", "7200000", hoy().addDays(8)});
    // The list is read again to take in document 5, which falls due last and so lands on row 4:
    // 100.000 + 7.200.000 = 7.300.000.
    cargar(s, "12");
    marcar(s, 1);
    marcar(s, 4);
    ASSERT_EQ(s->Label23->Caption(), "7.300.000");
    s->Command3->press();
    ASSERT_TRUE(s->Frame4->Visible());
    EXPECT_EQ(s->Label21->Caption(), "7.300.000");
    EXPECT_EQ(s->Label18->Caption(), "1.000,00");
    EXPECT_FALSE(s->MSHFlexGrid1->isEnabled()) << "the selection is frozen while the summary is open";
    // Setting the text is enough to recalculate, without Enter: 7.300.000 / 8000 = 912,50.
    s->Label19->setText("8000");
    EXPECT_EQ(s->Label19->Text(), "8.000");
    EXPECT_EQ(s->Label21->Caption(), "7.300.000");
    EXPECT_EQ(s->Label18->Caption(), "912,50");
    s->Command5->press();
    EXPECT_FALSE(s->Frame4->Visible());
    EXPECT_TRUE(s->MSHFlexGrid1->isEnabled());

    // U$D 1000 at 7300 is 7.300.000 guaraníes.
    s->Label19->setText("7300");
    // Command7 switches to the dollar list, where row 1 is document 3. The rate was put back to
    // 7300 first, since the 8000 typed above would give 8.000.000 guaraníes.
    s->Command7->press();
    ASSERT_EQ(s->Moneda_Lista, 0);
    marcar(s, 1);
    EXPECT_EQ(s->Label17->Caption(), "1.000,00");
    s->Command3->press();
    EXPECT_EQ(s->Label18->Caption(), "1.000,00");
    EXPECT_EQ(s->Label21->Caption(), "7.300.000");
    EXPECT_EQ(s->Text13->Text(), "") << "no box is preset";
    // Posting stays disabled while no box is chosen.
    EXPECT_FALSE(s->Command4->isEnabled());
}

TEST_F(Seleccion, NoSummaryWithoutSelectionOrRate)
{
    // With nothing marked the button does nothing and no message is announced. A row is marked
    // next, so that the rate is the only thing left to stop the summary; an empty rate and a zero
    // one get the same message.
    s->Command3->press();
    EXPECT_FALSE(s->Frame4->Visible());
    marcar(s, 1);
    s->Label19->setText("");
    Boxes::expect("POR FAVOR INFORME EL CAMBIO");
    s->Command3->press();
    EXPECT_FALSE(s->Frame4->Visible());
    s->Label19->setText("0");
    Boxes::expect("POR FAVOR INFORME EL CAMBIO");
    s->Command3->press();
    EXPECT_FALSE(s->Frame4->Visible());
}
