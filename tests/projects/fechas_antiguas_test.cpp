// A project of the earlier program shows the dates it holds, also those before 2000
// (30/12/1899 is that program's day for an empty date), never another century, and its
// payment plan saved again keeps the plan date nobody touched.
#include "ProyectosFixture.h"

#include <QTest>

using testsupport::Boxes;

namespace {

class FechasAntiguas : public ::testing::Test {
protected:
    // Both tests number their projects from 1, so rows left by an earlier test would collide with
    // theirs.
    void SetUp() override { proy::limpiar("TODOS"); }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "scripted boxes that never showed";
        testsupport::resetProgram();
    }
};

// Loads the three projects one after another in the same form, so a date left over from the
// previous one would show up as a wrong text.
TEST_F(FechasAntiguas, ElProyectoMuestraLasFechasQueGuarda)
{
    const struct {
        const char* inicio;    // Fecha_Ini_Proyecto
        const char* contrato;  // Fecha_Contrato
        const char* plan;      // Fecha_Plan
        const char* mostradas;  // project | contract | plan
    } casos[] = {
        {"1999-12-31", "1899-12-30", "1999-12-20", "31/12/1999|30/12/1899|20/12/1999"},
        {"2024-03-05", "1999-12-31", "1899-12-30", "05/03/2024|31/12/1999|30/12/1899"},
        {"2024-03-05", "2024-03-06", "2024-04-10", "05/03/2024|06/03/2024|10/04/2024"},
    };
    int numero = 0;
    for (const auto& c : casos) {
        ++numero;
        proy::proyecto({.numero = numero});
        proy::plan(numero, 1, "0", 1, {{0, "100,000%", "500"}});
        // Written straight into the table, so that the old dates reach the screen without having
        // passed through its date fields.
        testsupport::exec("UPDATE proyectos SET Fecha_Ini_Proyecto = ?, Fecha_Contrato = ? WHERE Cod_Proyecto = ?",
                          {c.inicio, c.contrato, numero});
        testsupport::exec("UPDATE proyectos_forma_pago SET Fecha_Plan = ? WHERE Cod_Proyecto = ?", {c.plan, numero});
    }
    Control_De_Proyectos* f = proy::abrir();
    // Starts again so that ++numero pairs each case with the project inserted for it: 1, 2, 3.
    numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostradas);
        proy::cargar(f, ++numero);
        EXPECT_EQ(f->MaskEdBox2->Text() + "|" + f->MaskEdBox5->Text() + "|" + f->MaskEdBox3->Text(), c.mostradas);
        f->Command5->click();
    }
}

// Saves the plan once per case, three times with the date untouched and once with a new one typed
// over a 1999 date.
TEST_F(FechasAntiguas, ElPlanGuardadoDeNuevoConservaLaFechaQueNoSeToco)
{
    const struct {
        const char* fecha;    // Fecha_Plan stored before
        const char* teclado;  // typed in the plan date after MODIFICAR; nullptr: untouched
        const char* mostrada;
        const char* guardada;
    } casos[] = {
        {"1999-12-31", nullptr, "31/12/1999", "1999-12-31"},
        {"1899-12-30", nullptr, "30/12/1899", "1899-12-30"},
        {"2024-04-10", nullptr, "10/04/2024", "2024-04-10"},
        {"1999-12-31", "150324", "31/12/1999", "2024-03-15"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + (c.teclado ? " typed" : ""));
        // Each round uses project 1 again and expects its new plan row to be number 2, so the rows
        // of the round before must go first.
        proy::limpiar("TODOS");
        proy::proyecto({.numero = 1});
        proy::version(1, 1, "A1", "COCINA", "1000");
        proy::plan(1, 1, "100", 1, {{0, "100,000%", "1000"}});
        testsupport::exec("UPDATE proyectos_forma_pago SET Fecha_Plan = ? WHERE Cod_Proyecto = 1", {c.fecha});
        Control_De_Proyectos* f = proy::abrir();
        proy::cargar(f, 1);
        f->Command4->click();
        EXPECT_EQ(f->MaskEdBox3->Text(), c.mostrada);
        if (c.teclado) {
            f->MaskEdBox3->setFocus();
            // Typed key by key, as a user would, and not set from code. The six digits 150324 fill
            // day, month and a two-digit year, and must be stored as 2024-03-15 although the field
            // held a date of 1999.
            QTest::keyClicks(f->MaskEdBox3, c.teclado);
        }
        f->Command30->click();
        // Saving adds a row. Row 1 is the one stored by proy::plan and dated by the UPDATE above,
        // so reading row 2 checks what the screen wrote.
        EXPECT_EQ(proy::columna("SELECT Fecha_Plan FROM proyectos_forma_pago WHERE Cod_Forma_pago = 2"),
                  QStringList{c.guardada});
        testsupport::resetProgram();
    }
}

}  // namespace
