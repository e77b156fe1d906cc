// The cost-centre register: centres and their types added, changed and deleted; fixed codes
// and codes the ledger carries are kept.
#include "CatalogFixture.h"

#include "catalogs/Cat_Cental_Costo.h"

#include <QTest>

using namespace catalogtest;
using testsupport::Boxes;

namespace {

// Starts each test from the same four centres and three types, which the literal counts in the
// tests rely on: adding a row to SetUp changes them. The helpers drive the form as a user would,
// but fire its timers by hand instead of waiting.
class CentroCosto : public CatalogTest {
protected:
    void SetUp() override
    {
        // The base set-up truncates both tables, so it must run before the rows are inserted.
        CatalogTest::SetUp();
        // Centres 2 and 7 are fixed; 10 and 11 are free. Types: 53 (fixed) in 7, 200 and 201 in 10.
        testsupport::exec("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES "
                          "(2, 'GASTOS OPERATIVOS'), (7, 'GASTOS CON FUNCIONARIOS'), (10, 'OFICINA'), (11, 'DEPOSITO')");
        // A type carries its centre's code and also a copy of the centre's name. Type 201 has
        // neither classification nor module, so blank values are covered as well.
        testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo, "
                          "Clasificacion_Contable, Modulo_Custo) VALUES "
                          "(53, 'SUELDO BASE', '7', 'GASTOS CON FUNCIONARIOS', 'PASIVO', 'FIXO'),"
                          "(200, 'PAPELERIA', '10', 'OFICINA', 'ACTIVO', 'VARIABLE'),"
                          "(201, 'AGUA', '10', 'OFICINA', '', '')");
    }
    static Cat_Cental_Costo* abrir()
    {
        Cat_Cental_Costo* f = Cat_Cental_Costo::get();
        f->Show();
        // Timer1 loads the centre list. The expectation also proves that showing the form armed
        // the timer, without which the list would stay empty.
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        return f;
    }
    // Picks a centre by name: it sets the text, runs the click handler itself and fires Timer2,
    // which fills the type grid. The ASSERT leaves only this helper on failure, so the calling
    // test goes on with no centre chosen.
    static void elegirCentro(Cat_Cental_Costo* f, const QString& nombre)
    {
        f->Combo1->setText(nombre);
        ASSERT_EQ(f->Combo1->Text(), nombre);
        f->Combo1_Click();
        f->Timer2->fireIfArmed();
    }
    // Finds the grid row of a type code, starting at 1 because row 0 is the header. An unknown
    // code fails the test and gives -1, which is no valid row to click.
    static int fila(Cat_Cental_Costo* f, const QString& cod)
    {
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
            if (f->MSHFlexGrid1->TextMatrix(r, 0) == cod) return r;
        ADD_FAILURE() << "no type " << cod.toStdString();
        return -1;
    }
    // Reads the descriptions in grid order, so comparing the result checks the sorting too. An
    // empty grid still has its blank row and gives one empty text.
    static QStringList tipos(Cat_Cental_Costo* f)
    {
        QStringList out;
        for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r) out << f->MSHFlexGrid1->TextMatrix(r, 1);
        return out;
    }
    static int contar(const char* tabla)
    {
        // The table name is pasted into the SQL because a name cannot be a bound value; callers
        // pass only literals.
        return testsupport::scalar(QString("SELECT COUNT(*) FROM %1").arg(tabla)).toInt();
    }
};

TEST_F(CentroCosto, AbreConLosCentrosOrdenados)
{
    Cat_Cental_Costo* f = abrir();
    EXPECT_EQ(f->windowTitle(), "MARVO - CENTRAL DE COSTOS");
    ASSERT_EQ(f->Combo1->ListCount(), 4);
    // The centres were inserted in code order, so DEPOSITO (11) first and OFICINA (10) last shows
    // that the list is sorted by name.
    EXPECT_EQ(f->Combo1->List(0), "DEPOSITO");
    EXPECT_EQ(f->Combo1->List(3), "OFICINA");
    EXPECT_FALSE(f->Command10->isEnabled());
    EXPECT_FALSE(f->Command5->isEnabled());
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 3), "MODULO");
    EXPECT_EQ(f->MSHFlexGrid1->ColWidth(0), 800);
    // Enter in the centre list with no centre picked moves nowhere and ends nothing.
    f->Combo1->setFocus();
    enter(f->Combo1);
    EXPECT_TRUE(Cat_Cental_Costo::isLoaded());
}

TEST_F(CentroCosto, SoloParaAlcanceTodos)
{
    // Replaces the ADMIN session of the set-up before the form is created. The timer's result is
    // not checked, so the refusal may come either on showing the form or on its first tick.
    sesion(5, "PEDRO", "QUELMA");
    Boxes::expect("NO TIENES PERMISO");
    Cat_Cental_Costo* f = Cat_Cental_Costo::get();
    f->Show();
    f->Timer1->fireIfArmed();
    EXPECT_FALSE(Cat_Cental_Costo::isLoaded());
}

// Compares a centre that has types with one that has none. Clicking a type fills the panel and
// enables changing and deleting, while the header row or the blank row leaves both disabled.
// Adding stays possible in an empty centre, as it needs only a centre.
TEST_F(CentroCosto, CentroConTiposYSinTipos)
{
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, "OFICINA");
    EXPECT_EQ(f->Text2->Text(), "10");
    EXPECT_TRUE(f->Command10->isEnabled());
    EXPECT_TRUE(f->Command5->isEnabled());
    EXPECT_EQ(tipos(f), QStringList({"AGUA", "PAPELERIA"}));
    // The code column is 700 wide with types listed, against 800 when the form opens.
    EXPECT_EQ(f->MSHFlexGrid1->ColWidth(0), 700);
    f->MSHFlexGrid1->clickCell(fila(f, "200"), 1);
    EXPECT_EQ(f->Label6->Caption(), "200");
    EXPECT_EQ(f->Text3->Text(), "PAPELERIA");
    EXPECT_EQ(f->Combo2->Text(), "ACTIVO");
    EXPECT_EQ(f->Combo3->Text(), "VARIABLE");
    EXPECT_TRUE(f->Command8->isEnabled());
    EXPECT_TRUE(f->Command4->isEnabled());
    f->MSHFlexGrid1->clickCell(0, 1);  // the header row empties the panel
    EXPECT_EQ(f->Label6->Caption(), "NUEVO");
    EXPECT_EQ(f->Text3->Text(), "");
    EXPECT_FALSE(f->Command8->isEnabled());

    elegirCentro(f, "DEPOSITO");
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 0), "");
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 1), "DESCRIPCION");
    f->MSHFlexGrid1->clickCell(1, 1);
    EXPECT_FALSE(f->Command8->isEnabled());
    EXPECT_FALSE(f->Command4->isEnabled());
    EXPECT_TRUE(f->Command5->isEnabled());
}

// While the name panel is open the main frame is disabled, so the centre cannot be switched
// halfway. An empty name is refused with nothing stored: the count stays at 4.
TEST_F(CentroCosto, NuevoCentroYSuNombreVacio)
{
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, "OFICINA");
    f->Command9->click();
    EXPECT_TRUE(f->Frame2->Visible());
    EXPECT_FALSE(f->Frame1->isEnabled());
    Boxes::expect("POR FAVOR INFORME LA DESCRIPCION");
    f->Command6->click();
    EXPECT_EQ(contar("Central_Costo"), 4);
    // Real key events are sent because the field turns letters into capitals as they are typed.
    QTest::keyClicks(f->Text1, "taller");
    EXPECT_EQ(f->Text1->Text(), "TALLER");
    f->Command6->click();
    EXPECT_FALSE(f->Frame2->Visible());
    EXPECT_TRUE(f->Frame1->isEnabled());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Central_Costo WHERE Descripcion = 'TALLER'"), "1");
    // No centre is shown now: no type can be added until one is picked.
    EXPECT_EQ(f->Text2->Text(), "");
    EXPECT_FALSE(f->Command5->isEnabled());
    EXPECT_FALSE(f->Command10->isEnabled());
    // Saving does not refill the list by itself at once; Timer1 does, taking it from 4 to 5
    // centres.
    f->Timer1->fireIfArmed();
    EXPECT_EQ(f->Combo1->ListCount(), 5);
}

// One panel serves both adding and changing, and the caption of Command3 tells which: OK inserts,
// SALVAR updates. After each save the stored row is read back from the database and not from the
// screen.
TEST_F(CentroCosto, TiposAgregadosCambiadosYRechazados)
{
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, "OFICINA");
    f->Command5->click();
    EXPECT_EQ(f->Frame3->Caption(), "  ADICIONAR TIPO GASTO ");
    EXPECT_EQ(f->Command3->Caption(), "OK");
    Boxes::expect("POR FAVOR INFORME LA DESCRIPCION");
    f->Command3->click();  // an empty description is refused
    EXPECT_EQ(contar("Tipo_Gasto"), 3);
    QTest::keyClicks(f->Text3, "luz");
    f->Combo2->setText("PASIVO");
    f->Command3->click();
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(tipos(f), QStringList({"AGUA", "LUZ", "PAPELERIA"}));
    // The new code is not known beforehand, so it is looked up by description and used for the
    // checks and the change below.
    const QString cod = valor("SELECT Cod_Tipo_Gasto FROM Tipo_Gasto WHERE Descripcion = 'LUZ'");
    EXPECT_EQ(valor("SELECT Cod_Central_Costo FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?", {cod}), "10");
    EXPECT_EQ(valor("SELECT Central_Costo FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?", {cod}), "OFICINA");
    EXPECT_EQ(valor("SELECT Clasificacion_Contable FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?", {cod}), "PASIVO");
    // Combo3 was left alone, and a type without a module is accepted and stored as empty text.
    EXPECT_EQ(valor("SELECT Modulo_Custo FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?", {cod}), "");

    f->MSHFlexGrid1->clickCell(fila(f, cod), 1);
    f->Command8->click();
    EXPECT_EQ(f->Frame3->Caption(), "  MODIFICAR TIPO GASTO ");
    EXPECT_EQ(f->Command3->Caption(), "SALVAR");
    f->Text3->setText("ENERGIA");
    f->Combo3->setText("FIXO");
    f->Command3->click();
    EXPECT_EQ(valor("SELECT Descripcion FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?", {cod}), "ENERGIA");
    EXPECT_EQ(valor("SELECT Modulo_Custo FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?", {cod}), "FIXO");
    // Three types at the start plus LUZ make 4; the change to ENERGIA updated that row and added
    // none.
    EXPECT_EQ(contar("Tipo_Gasto"), 4);
}

TEST_F(CentroCosto, ElTipoGuardaElNombreDelCentroConElQueSeGuardo)
{
    // A type saved earlier keeps the centre name it was saved with; a new one takes today's.
    testsupport::exec("UPDATE Tipo_Gasto SET Central_Costo = 'OFICINA VIEJA' WHERE Cod_Tipo_Gasto = 201");
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, "OFICINA");
    f->Command5->click();
    f->Text3->setText("GAS");
    f->Command3->click();
    // Saving GAS under the same centre must not rewrite the name copied into type 201, so types of
    // one centre may hold different centre names.
    EXPECT_EQ(valor("SELECT Central_Costo FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = 201"), "OFICINA VIEJA");
    EXPECT_EQ(valor("SELECT Central_Costo FROM Tipo_Gasto WHERE Descripcion = 'GAS'"), "OFICINA");
}

// One deletion attempt: what is picked, what else uses it, and whether it may go.
struct BorrarCaso {
    const char* name;
    const char* centro;      // centre picked
    const char* tipo;        // type clicked before deleting it; nullptr deletes the centre
    const char* movimiento;  // SQL that gives the ledger a row, or nullptr
    bool borrado;
};

class Borrar : public CentroCosto, public ::testing::WithParamInterface<BorrarCaso> {};

TEST_P(Borrar, Caso)
{
    const BorrarCaso& c = GetParam();
    // The use is stored before the form opens, so the check ahead of the question can already see
    // it.
    if (c.movimiento) testsupport::exec(QString::fromUtf8(c.movimiento));
    const int centros = contar("Central_Costo");
    const int tiposAntes = contar("Tipo_Gasto");
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, QString::fromUtf8(c.centro));
    if (c.tipo) f->MSHFlexGrid1->clickCell(fila(f, QString::fromUtf8(c.tipo)), 1);
    // A refused case scripts only the in-use message: the user is not asked to confirm a deletion
    // that cannot happen. The question appears only once the first check has passed.
    if (c.borrado)
        Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    else
        Boxes::expect(Cat_Cental_Costo::mensajeEnUso());
    (c.tipo ? f->Command4 : f->Command10)->click();
    if (c.borrado && !c.tipo) {
        EXPECT_EQ(Boxes::seen().last().title, " MARVO ");
        EXPECT_EQ(contar("Central_Costo"), centros - 1);
        // The figure 2 fits OFICINA, the one centre deleted in the table, with types 200 and 201.
        // A new case that deletes a centre with another number of types would need its own figure.
        EXPECT_EQ(contar("Tipo_Gasto"), tiposAntes - 2);  // its two types went with it
        EXPECT_EQ(f->Text2->Text(), "");
        EXPECT_FALSE(f->Command5->isEnabled());
    } else if (c.borrado) {
        EXPECT_EQ(contar("Tipo_Gasto"), tiposAntes - 1);
        EXPECT_EQ(contar("Central_Costo"), centros);
    } else {
        // A refusal must leave both tables whole, so a centre never loses its types while staying
        // itself.
        EXPECT_EQ(contar("Central_Costo"), centros);
        EXPECT_EQ(contar("Tipo_Gasto"), tiposAntes);
    }
}

// A centre is blocked by its own use and also by that of its types. In CentroConTipoUsado the
// ledger row names centre 99 and type 201, so only the type ties it to OFICINA. In
// CentroUsadoEnElLibro type '0' matches none of the types, so the centre's code alone blocks. The
// name field becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    CentroCosto, Borrar,
    ::testing::Values(
        BorrarCaso{"CentroFijo", "GASTOS OPERATIVOS", nullptr, nullptr, false},
        BorrarCaso{"CentroConTipoFijo", "GASTOS CON FUNCIONARIOS", nullptr, nullptr, false},
        BorrarCaso{"CentroUsadoEnElLibro", "DEPOSITO", nullptr,
                   "INSERT INTO Movimientos (Cod_Central_Costo, Cod_Tipo_Gasto) VALUES ('11', '0')", false},
        BorrarCaso{"CentroConTipoUsado", "OFICINA", nullptr,
                   "INSERT INTO Movimientos (Cod_Central_Costo, Cod_Tipo_Gasto) VALUES ('99', '201')", false},
        BorrarCaso{"CentroLibreConSusTipos", "OFICINA", nullptr, nullptr, true},
        BorrarCaso{"TipoFijo", "GASTOS CON FUNCIONARIOS", "53", nullptr, false},
        BorrarCaso{"TipoUsado", "OFICINA", "200",
                   "INSERT INTO Movimientos (Cod_Central_Costo, Cod_Tipo_Gasto) VALUES ('10', '200')", false},
        BorrarCaso{"TipoLibre", "OFICINA", "201", nullptr, true},
        // A fuel voucher and an HR entry type name a type as the ledger does.
        BorrarCaso{"TipoDeUnValePendiente", "OFICINA", "200",
                   "INSERT INTO control_vale_combustibles (Cod_Tipo_Gasto, Estado) VALUES ('200', '0')", false},
        BorrarCaso{"TipoDeUnAsientoDeRRHH", "OFICINA", "201",
                   "INSERT INTO rrhh_Servicios (Descripcion, Cod_Tipo_Gasto) VALUES ('BONO', '201')", false},
        BorrarCaso{"CentroConTipoDeUnVale", "OFICINA", nullptr,
                   "INSERT INTO control_vale_combustibles (Cod_Tipo_Gasto, Estado) VALUES ('201', '0')", false},
        BorrarCaso{"CentroConTipoDeUnAsientoDeRRHH", "OFICINA", nullptr,
                   "INSERT INTO rrhh_Servicios (Descripcion, Cod_Tipo_Gasto) VALUES ('BONO', '200')", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CentroCosto, BorrarCentroLibreSeLlevaSusTipos)
{
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, "OFICINA");
    // Answering No keeps everything, and the same centre stays chosen, so the second click can
    // delete it without picking it again.
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbNo);
    f->Command10->click();
    EXPECT_EQ(contar("Central_Costo"), 4);
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes);
    f->Command10->click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Central_Costo WHERE Cod_Central_Costos = 10"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Central_Costo = '10'"), "0");
    // Of the three types only 53 is left, as it belongs to centre 7.
    EXPECT_EQ(contar("Tipo_Gasto"), 1);
    f->Timer1->fireIfArmed();
    f->Timer2->fireIfArmed();
    EXPECT_EQ(f->Combo1->ListCount(), 3);
    // With no centre chosen the grid goes back to its header and one blank row.
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 2);
}

// A row naming the code that another station writes after the question is found again
// inside the deletion: nothing is deleted.
TEST_F(CentroCosto, ElUsoNacidoDespuesDeLaPreguntaSeVeDentroDelBorrado)
{
    // The callbacks write a row while the question is on screen, after the first check has passed
    // and before the deletion starts. Two boxes are therefore scripted for each attempt: the
    // question answered Yes, then the in-use message.
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, "OFICINA");
    f->MSHFlexGrid1->clickCell(fila(f, "200"), 1);
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes, [] {
        testsupport::exec("INSERT INTO control_vale_combustibles (Cod_Tipo_Gasto, Estado) VALUES ('200', '0')");
    });
    Boxes::expect(Cat_Cental_Costo::mensajeEnUso());
    f->Command4->click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = 200"), "1");

    // The same race for a whole centre: the new row names type 201, so the check inside the
    // deletion has to cover the centre's types too.
    Boxes::expect("Esta seguro que desea ELIMINAR ", rt::vbYes, [] {
        testsupport::exec("INSERT INTO rrhh_Servicios (Descripcion, Cod_Tipo_Gasto) VALUES ('BONO', '201')");
    });
    Boxes::expect(Cat_Cental_Costo::mensajeEnUso());
    // The voucher from the first half names type 200. Left in place, it would refuse the centre
    // before the question and the second callback would never run.
    testsupport::exec("DELETE FROM control_vale_combustibles");
    f->Command10->click();
    EXPECT_EQ(contar("Central_Costo"), 4);
    EXPECT_EQ(contar("Tipo_Gasto"), 3);
}

// A type saved after another station deleted it, or a new type under a centre deleted
// meanwhile, is told and stores nothing.
TEST_F(CentroCosto, ElTipoOElCentroBorradosEnOtraEstacion)
{
    // The form still shows rows that are gone from the database, so saving has to notice this by
    // itself. In both halves the user gets a message, the stale data is dropped and a timer is
    // armed to reload the list concerned.
    Cat_Cental_Costo* f = abrir();
    elegirCentro(f, "OFICINA");
    f->MSHFlexGrid1->clickCell(fila(f, "201"), 1);
    f->Command8->click();
    f->Text3->setText("AGUA POTABLE");
    testsupport::exec("DELETE FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = 201");
    Boxes::expect(Cat_Cental_Costo::mensajeTipoEliminado());
    f->Command3->click();
    // Three types less the deleted one leave 2: saving the change did not bring type 201 back as a
    // new row.
    EXPECT_EQ(contar("Tipo_Gasto"), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Tipo_Gasto WHERE Descripcion = 'AGUA POTABLE'"), "0");
    // The panel closes although nothing was saved, since there is no longer a type to change.
    EXPECT_FALSE(f->Frame3->Visible());
    EXPECT_TRUE(f->Frame1->isEnabled());
    EXPECT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(tipos(f), QStringList{"PAPELERIA"});

    f->Command5->click();
    f->Text3->setText("LUZ");
    // Both the types and their centre are removed, just as the form itself deletes a centre, while
    // the add panel is open with its code.
    testsupport::exec("DELETE FROM Tipo_Gasto WHERE Cod_Central_Costo = '10'");
    testsupport::exec("DELETE FROM Central_Costo WHERE Cod_Central_Costos = 10");
    Boxes::expect(Cat_Cental_Costo::mensajeCentroEliminado());
    f->Command3->click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Central_Costo = '10'"), "0");
    // Only type 53 remains; storing LUZ would have left a type pointing to a centre that no longer
    // exists.
    EXPECT_EQ(contar("Tipo_Gasto"), 1);
    EXPECT_EQ(f->Text2->Text(), "");
    // Here Timer1 is the one armed, because it is the centre list that went stale: 4 centres less
    // OFICINA make 3.
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(f->Combo1->ListCount(), 3);
}

}  // namespace
