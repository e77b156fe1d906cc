// Editing the payment plan in its grid: percentages and amounts spread over the later
// instalments, refusals, due dates.
#include "ProyectosFixture.h"

using testsupport::Boxes;

namespace {

// The tests load a project with a stored plan, click a cell of MSHFlexGrid4, type into the text
// box that appears over it and press Enter, then compare the grid. Row 0 holds the titles, row 1
// the percentages, row 2 the amounts and row 3 the due dates; column 0 is the entry and the later
// columns are the instalments. The header has to be opened for editing first, which
// proyectoConPlan does for all of them. An accepted value closes the editor, a refused one shows a
// box and leaves it open.
class Plan : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A box scripted with Boxes::expect that never appears would otherwise go unnoticed, since
        // the remaining checks could still pass.
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
};

// One project worth 10.000.000 G$ with the plan: the entry and three instalments, each
// column given as its percentage text and amount; the header opened for editing.
Control_De_Proyectos* proyectoConPlan(std::initializer_list<proy::ColumnaPlan> cols, const QString& habilitado = "0",
                                      const QString& entrada = "30")
{
    proy::limpiar("TODOS");
    proy::proyecto({.numero = 1});
    proy::version(1, 1, "A1", "COCINA", "10000000", habilitado);
    // The entry is a column but not an instalment, so four columns make three instalments.
    proy::plan(1, 1, entrada, int(cols.size()) - 1, cols);
    Control_De_Proyectos* f = proy::abrir();
    proy::cargar(f, 1);
    f->Command4->click();
    // EXPECT and not ASSERT: an ASSERT of GoogleTest returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(f->Frame17->isEnabled());
    return f;
}

Control_De_Proyectos* planBase(const QString& habilitado = "0")
{
    // The 70 % left after the entry does not divide by three, so the last instalment carries the
    // remainder: 23,33 + 23,33 + 23,34 = 70 and 2.333.333 + 2.333.333 + 2.333.334 = 7.000.000.
    return proyectoConPlan({{0, "30,00%", "3000000"}, {1, "23,33%", "2333333"}, {2, "23,33%", "2333333"},
                            {3, "23,34%", "2333334"}},
                           habilitado);
}

// Each editable row has its own text box: 1 percentages, 2 amounts, anything else the due dates.
// The pointer is valid whether or not the box is showing.
rt::TextBox* editor(Control_De_Proyectos* f, int fila)
{
    return fila == 1 ? f->Text30 : fila == 2 ? f->Text33 : f->Text32;
}

// Clicks the cell, types into its editor and presses Enter.
void escribir(Control_De_Proyectos* f, int fila, int col, const QString& texto)
{
    f->MSHFlexGrid4->clickCell(fila, col);
    rt::TextBox* e = editor(f, fila);
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(e->Visible());
    testsupport::type(e, texto);
    testsupport::press(e, Qt::Key_Return);
}

// The whole row with the entry column, so each comparison also proves that the entry was not
// touched.
QStringList fila(Control_De_Proyectos* f, int r)
{
    QStringList out;
    for (int c = 0; c < f->MSHFlexGrid4->Cols(); ++c) out << f->MSHFlexGrid4->TextMatrix(r, c);
    return out;
}

TEST_F(Plan, EditsSpreadOverTheLaterInstalments)
{
    struct Caso {
        const char* nombre;
        int fila, col;
        const char* texto;
        const char* mensaje;  // nullptr: none
        QStringList porcentajes, montos;
    };
    // What the entry, the earlier instalments and the typed value leave is shared equally by the
    // later ones. Typing 40 leaves 100 - 30 - 40 = 30, so 15 each; 23,5 leaves 46,5, so 23,25
    // each. An amount of 1.000.000 in the second is 10 % and leaves 36,67 % and 3.666.667 to the
    // last. The last has nobody after it, so the plan may then add up to less than 100. 8.000.000
    // plus the entry exceeds 10.000.000 and is refused, though the grid keeps showing the typed
    // amount.
    const Caso casos[] = {
        {"40 % in the first", 1, 1, "40", nullptr,
         {"30,00%", "40,00%", "15,00%", "15,00%"}, {"3.000.000", "4.000.000", "1.500.000", "1.500.000"}},
        {"5.000.000 in the first", 2, 1, "5000000", nullptr,
         {"30,00%", "50%", "10,00%", "10,00%"}, {"3.000.000", "5.000.000", "1.000.000", "1.000.000"}},
        {"8.000.000 in the first is too much", 2, 1, "8000000", "EL VALOR DEL PAGO NO ES VALIDO",
         {"30,00%", "23,33%", "23,33%", "23,34%"}, {"3.000.000", "8.000.000", "2.333.333", "2.333.334"}},
        {"an amount in the second keeps the first", 2, 2, "1000000", nullptr,
         {"30,00%", "23,33%", "10%", "36,67%"}, {"3.000.000", "2.333.333", "1.000.000", "3.666.667"}},
        {"the percentage of the last changes it alone", 1, 3, "20", nullptr,
         {"30,00%", "23,33%", "23,33%", "20,00%"}, {"3.000.000", "2.333.333", "2.333.333", "2.000.000"}},
        {"the amount of the last changes it alone", 2, 3, "2000000", nullptr,
         {"30,00%", "23,33%", "23,33%", "20,00%"}, {"3.000.000", "2.333.333", "2.333.333", "2.000.000"}},
        {"23,5 % written with two decimals", 1, 1, "23,5", nullptr,
         {"30,00%", "23,50%", "23,25%", "23,25%"}, {"3.000.000", "2.350.000", "2.325.000", "2.325.000"}},
        {"a percentage that is no number", 1, 1, "1,2,3", "EL VALOR DE LA PORCENTAGE NO ES VALIDO",
         {"30,00%", "23,33%", "23,33%", "23,34%"}, {"3.000.000", "2.333.333", "2.333.333", "2.333.334"}},
        {"an amount that is no number", 2, 1, "1,,5", "EL VALOR DEL PAGO NO ES VALIDO",
         {"30,00%", "23,33%", "23,33%", "23,34%"}, {"3.000.000", "2.333.333", "2.333.333", "2.333.334"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh plan for each case, because an accepted edit changes the figures the next one
        // would start from.
        Control_De_Proyectos* f = planBase();
        if (c.mensaje) Boxes::expect(c.mensaje);
        escribir(f, c.fila, c.col, c.texto);
        EXPECT_EQ(fila(f, 1), c.porcentajes);
        EXPECT_EQ(fila(f, 2), c.montos);
        EXPECT_EQ(editor(f, c.fila)->Visible(), c.mensaje != nullptr) << "the editor stays open after a refusal";
        EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(0, 0), "ENTRADA");
        EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(0, 3), "3º PARCELA");
        testsupport::resetProgram();
    }
}

// Earlier percentages count with their fractions: 53,34 + 23,33 + 23,33 is 100, so the
// last instalment has nothing left to take.
TEST_F(Plan, EarlierFractionsCount)
{
    Control_De_Proyectos* f = proyectoConPlan({{0, "53,34%", "5334000"}, {1, "23,33%", "2333000"},
                                               {2, "23,33%", "2333000"}, {3, "0,00%", "0"}});
    Boxes::expect("EL VALOR DE LA PORCENTAGE NO ES VALIDO");
    escribir(f, 1, 3, "5");
    EXPECT_TRUE(f->Text30->Visible());
    EXPECT_EQ(f->Text30->Text(), "5");
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(2, 3), "0") << "nothing but the typed percentage changes";
}

TEST_F(Plan, TotalOfZeroRefusesBothEditors)
{
    Control_De_Proyectos* f = planBase("1");  // the only ambiente is disabled: total 0
    EXPECT_EQ(f->Label49->Caption(), "0");
    // With a total of zero the percentage editor gives the message of the amounts, not the one
    // about the percentage.
    Boxes::expect("EL VALOR DEL PAGO NO ES VALIDO");
    escribir(f, 1, 1, "40");
    Boxes::expect("EL VALOR DEL PAGO NO ES VALIDO");
    escribir(f, 2, 1, "1000");
    EXPECT_EQ(fila(f, 1), QStringList({"30,00%", "23,33%", "23,33%", "23,34%"}));
    EXPECT_EQ(fila(f, 2), QStringList({"3.000.000", "2.333.333", "2.333.333", "2.333.334"}));
}

TEST_F(Plan, DueDatesAndClicksThatOpenNothing)
{
    Control_De_Proyectos* f = planBase();
    Boxes::expect("INFORME UNA FECHA CORRECTA");
    // The date has a valid shape but does not exist, so checking the pattern alone would let it
    // through.
    escribir(f, 3, 2, "31/02/2025");
    EXPECT_TRUE(f->Text32->Visible());
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(3, 2), "10/06/2024");
    // The refusal left the editor open, so the correction goes into it without another click.
    f->Text32->setText("28/02/2025");
    testsupport::press(f->Text32, Qt::Key_Return);
    EXPECT_FALSE(f->Text32->Visible());
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(3, 2), "28/02/2025");
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(3, 3), "10/07/2024") << "later dates are not shifted";

    // The title row and the entry column open no editor but record the column.
    f->MSHFlexGrid4->clickCell(0, 2);
    EXPECT_EQ(f->Label28->Caption(), "2");
    f->MSHFlexGrid4->clickCell(2, 0);
    EXPECT_EQ(f->Label28->Caption(), "0");
    EXPECT_FALSE(f->Text30->Visible());
    EXPECT_FALSE(f->Text33->Visible());
    EXPECT_FALSE(f->Text32->Visible());

    // An empty editor: Enter changes nothing and the editor stays.
    f->MSHFlexGrid4->clickCell(1, 2);
    testsupport::press(f->Text30, Qt::Key_Return);
    EXPECT_TRUE(f->Text30->Visible());
    EXPECT_EQ(f->MSHFlexGrid4->TextMatrix(1, 2), "23,33%");
    // One editor at a time, over the clicked column.
    f->MSHFlexGrid4->clickCell(2, 3);
    EXPECT_FALSE(f->Text30->Visible());
    EXPECT_TRUE(f->Text33->Visible());
    // The expected place is 3300 for column 0 plus three columns of 1215, 6945 in all, taken
    // through pixels and back so that it is rounded as a control position is.
    EXPECT_EQ(f->Text33->Left(), rt::twips(rt::px(3300 + 1215 * 3)));
    // The letter and the point are dropped while typing, which leaves 125 and not 12,5.
    testsupport::type(f->Text33, "12a.5");
    EXPECT_EQ(f->Text33->Text(), "125");
}

}  // namespace
