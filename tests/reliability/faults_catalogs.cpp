// The cost-centre register's writes (a centre deleted with its types, a type changed, a
// type deleted), each with every statement of its transaction failing in turn.
#include "faults_harness.h"

#include "catalogs/Cat_Cental_Costo.h"
#include "catalogs/Cat_Productos.h"
#include "catalogs/Cat_Proveedores.h"
#include "runtime/FlexGrid.h"
#include "session/Login.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Drives three registers (cost centres, products, suppliers) through faults::run and judges each
// write by counting rows with contar(). The setups log ADMIN in on a reset program, open the
// screen, fire its timers by hand and fill in the fields, so that only the final click is left to
// the step under test. The cost-centre tests share a fixture that owns centre 950 and its two
// types. The product and supplier tests have no fixture and clear their own rows before and after.
int contar(const QString& sql)
{
    return testsupport::scalar(sql).toInt();
}

// A fresh program with ADMIN (scope "TODOS") logged in.
void entrarComoAdmin()
{
    // The reset has to come first: the session and the login name set below belong to the new
    // program and must agree on ADMIN.
    testsupport::resetProgram();
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("ADMIN"), QStringLiteral("TODOS"));
    Login::get()->Text1->setText(QStringLiteral("ADMIN"));
}

// The register open on the centre TALLER, as a user of scope "TODOS" leaves it.
Cat_Cental_Costo* abrirTaller()
{
    entrarComoAdmin();
    Cat_Cental_Costo* f = Cat_Cental_Costo::get();
    f->Show();
    // The timers are fired by hand so that the test does not wait for them. The order matters: the
    // screen's start-up timer first, then the choice of centre, then the timer that follows the
    // choice.
    f->Timer1->fireIfArmed();
    f->Combo1->setText(QStringLiteral("TALLER"));
    // The handler is called directly after the text is set, to act as the user's choice of TALLER
    // would.
    f->Combo1_Click();
    f->Timer2->fireIfArmed();
    return f;
}

// Clicks the row whose first column holds the type's code, starting below the heading. If no row
// matches, nothing is clicked and the check on Label6 fails, so a missing type shows up here and
// not as a puzzling result after the press.
void elegirTipo(Cat_Cental_Costo* f, const QString& tipo)
{
    for (int r = 1; r < f->MSHFlexGrid1->Rows(); ++r)
        if (f->MSHFlexGrid1->TextMatrix(r, 0) == tipo) f->MSHFlexGrid1->clickCell(r, 1);
    ASSERT_EQ(f->Label6->Caption(), tipo);
}

class CatalogFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset and delete before inserting: rows left by an interrupted run would otherwise clash
        // with the fixed codes 950, 9500 and 9501.
        testsupport::resetProgram();
        testsupport::exec("DELETE FROM Tipo_Gasto WHERE Cod_Central_Costo = '950'");
        testsupport::exec("DELETE FROM Central_Costo WHERE Cod_Central_Costos = 950");
        testsupport::exec("INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES (950, 'TALLER')");
        testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) VALUES "
                          "(9500, 'HERRAMIENTAS', '950', 'TALLER'), (9501, 'PINTURA', '950', 'TALLER')");
    }
    void TearDown() override
    {
        // The program is reset before its rows are deleted, so no screen is still open on them.
        testsupport::resetProgram();
        testsupport::exec("DELETE FROM Tipo_Gasto WHERE Cod_Central_Costo = '950'");
        testsupport::exec("DELETE FROM Central_Costo WHERE Cod_Central_Costos = 950");
    }
};

TEST_F(CatalogFaults, EveryStatementOfTheRegistersWrites)
{
    faults::record(faults::run({"expense type change (SALVAR)",
                                [] {
                                    Cat_Cental_Costo* f = abrirTaller();
                                    elegirTipo(f, QStringLiteral("9500"));
                                    // Command8 comes before the new text, and Command3 then saves
                                    // it; the change follows the same steps as a user's.
                                    f->Command8->click();
                                    f->Text3->setText(QStringLiteral("HERRAMIENTAS MANUALES"));
                                },
                                [] { Cat_Cental_Costo::get()->Command3->click(); },
                                [] {
                                    return contar("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = 9500 "
                                                  "AND Descripcion = 'HERRAMIENTAS MANUALES'") == 1;
                                }}));
    // Uses type 9501, not the 9500 changed above, so neither case depends on the result of the
    // other.
    faults::record(faults::run({"expense type deletion",
                                [] { elegirTipo(abrirTaller(), QStringLiteral("9501")); },
                                [] { Cat_Cental_Costo::get()->Command4->click(); },
                                [] { return contar("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = 9501") == 0; }}));
    faults::record(faults::run({"cost centre deletion (with its types)",
                                [] { abrirTaller(); },
                                [] { Cat_Cental_Costo::get()->Command10->click(); },
                                [] {
                                    // Both tables must be empty of the centre. A centre deleted
                                    // with its types left behind, or the reverse, does not count
                                    // as done.
                                    return contar("SELECT COUNT(*) FROM Central_Costo WHERE Cod_Central_Costos = 950") == 0 &&
                                           contar("SELECT COUNT(*) FROM Tipo_Gasto WHERE Cod_Central_Costo = '950'") == 0;
                                }}));
}

// A new cost centre (NUEVO, OK): one row, written in a transaction of its own with its mark.
TEST_F(CatalogFaults, EveryStatementOfANewCostCentre)
{
    faults::record(faults::run({"new cost centre (NUEVO, OK)",
                                [] {
                                    Cat_Cental_Costo* f = abrirTaller();
                                    f->Command9->click();
                                    // Sent as keystrokes, not with setText, so that the field's
                                    // key handling takes part: deposito is typed in small letters
                                    // and DEPOSITO is what the check looks for.
                                    QTest::keyClicks(f->Text1, QStringLiteral("deposito"));
                                },
                                [] { Cat_Cental_Costo::get()->Command6->click(); },
                                [] { return contar("SELECT COUNT(*) FROM Central_Costo WHERE Descripcion = 'DEPOSITO'") == 1; }}));
    // The new centre does not have code 950, so the fixture's clean-up would miss it; it is
    // removed by its description.
    testsupport::exec("DELETE FROM Central_Costo WHERE Descripcion = 'DEPOSITO'");
}

// A new product (NUEVO, OK): one row, written in a transaction of its own with its mark.
TEST(ProductFaults, EveryStatementOfANewProduct)
{
    // Removes the product by name, because its code is not fixed here, and the sub-group and
    // supplier by the codes this test gives them. It runs at both ends of the test, so that a
    // product left by an interrupted run is not counted.
    const auto limpiar = [] {
        testsupport::exec("DELETE FROM produtos WHERE Produto = 'TORNILLO 3/8'");
        testsupport::exec("DELETE FROM Sub_Grupo WHERE Cod_Sub_Grupo = 9301");
        testsupport::exec("DELETE FROM Proveedores WHERE Cod_Proveedores = 9302");
    };
    limpiar();
    testsupport::exec("INSERT INTO Sub_Grupo (Cod_Sub_Grupo, Sub_Grupo, Cod_Grupo, Grupo) VALUES "
                      "(9301, 'TORNILLOS', '10', 'PRODUTO P/ MONTAGE')");
    // The new product refers to this supplier by its code, 9302, which the check reads back from
    // the product's row.
    testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Proveedor) VALUES (9302, 'MADERAS DEL SUR')");
    faults::record(faults::run({"new product (NUEVO, OK)",
                                [] {
                                    entrarComoAdmin();
                                    Cat_Productos* f = Cat_Productos::get();
                                    f->Show();
                                    f->Timer1->fireIfArmed();
                                    f->Command8->click();
                                    f->Text1->setText(QStringLiteral("PRODUTO P/ MONTAGE"));
                                    // The group is chosen before the sub-group, and each handler
                                    // is called by hand after its text is set. TORNILLOS was
                                    // seeded under this group, so the two choices agree.
                                    f->Text1_Click();
                                    f->Combo1->setText(QStringLiteral("TORNILLOS"));
                                    f->Combo1_Click();
                                    QTest::keyClicks(f->Text2, QStringLiteral("tornillo 3/8"));
                                    f->Text6->setText(QStringLiteral("1500,6"));
                                    f->Text4->setText(QStringLiteral("PCS"));
                                    f->Text23->setText(QStringLiteral("9302"));
                                },
                                [] { Cat_Productos::get()->Command21->click(); },
                                [] {
                                    return contar("SELECT COUNT(*) FROM produtos WHERE Produto = 'TORNILLO 3/8' "
                                                  "AND Cod_Provedor = '9302'") == 1;
                                }}));
    // The screen is closed down before the seeded sub-group and supplier it refers to are deleted.
    testsupport::resetProgram();
    limpiar();
}

// A new supplier with a RUC: the register's turn, the duplicate test and the row, with every
// statement failing in turn.
TEST(SupplierFaults, EveryStatementOfTheSaveWithARuc)
{
    // Keyed on the RUC, the same value that the duplicate test looks at: a supplier left from an
    // earlier run would make the save find a duplicate.
    const auto limpiar = [] { testsupport::exec("DELETE FROM Proveedores WHERE Ruc = '80077777'"); };
    limpiar();
    faults::record(faults::run({"supplier save with a RUC (GUARDAR)",
                                [] {
                                    entrarComoAdmin();
                                    Cat_Proveedores* f = Cat_Proveedores::get();
                                    f->Show();
                                    f->Timer1->fireIfArmed();
                                    f->Command1->click();
                                    f->Text1->setText(QStringLiteral("7777777"));
                                    // The RUC is what brings in the duplicate test, and it is also
                                    // what the check counts by: exactly one row, so a save written
                                    // twice does not pass.
                                    f->Text8->setText(QStringLiteral("80077777"));
                                    f->Text26->setText(QStringLiteral("1"));
                                    f->Text2->setText(QStringLiteral("PROVEEDOR DE PRUEBA"));
                                },
                                [] { Cat_Proveedores::get()->Command8->click(); },
                                [] { return contar("SELECT COUNT(*) FROM Proveedores WHERE Ruc = '80077777'") == 1; }}));
    testsupport::resetProgram();
    limpiar();
}

}  // namespace
