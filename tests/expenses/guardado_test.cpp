// What the saves store: an expense type that belongs to the chosen cost centre, and a
// confirmation that keeps the description of the payment it rewrites.
#include "GastoFixture.h"

#include "runtime/MsgBox.h"

using testsupport::Boxes;

namespace gastotest {
namespace {

class Saving : public GastoTest {};

TEST_F(Saving, TheExpenseTypeMustBelongToTheChosenCostCentre)
{
    struct Case {
        const char* centro;
        const char* tipo;       // typed into TIPO GASTO after its Enter, without Enter again
        const char* guardado;   // the description stored; nullptr: refused
    };
    const Case cases[] = {
        {"ADMINISTRACION", "999", nullptr},          // no such type
        {"ADMINISTRACION", "121", nullptr},          // a type of the vehicles cost centre
        {"ADMINISTRACION", "046", nullptr},          // "046" is not type 46
        {"ADMINISTRACION", "", nullptr},
        {"VEHICULOS", "50", "MANTENIMIENTO"},        // its description comes with it
        {"ADMINISTRACION", "46", "COMBUSTIBLE"},
    };
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        Entrada e;
        e.centro = c.centro;
        e.tipo = QString(c.centro) == "VEHICULOS" ? "121" : "10";
        e.vehiculo = "CAMION MB";
        e.kilometraje = "1000";
        llenar(f, e);
        f->Text11->setText(c.tipo);
        if (c.guardado)
            Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        else
            Boxes::expect("POR FAVOR INFORME EL TIPO DE GASTO");
        const qint64 antes = filas();
        f->Command21->click();
        if (!c.guardado) {
            EXPECT_EQ(filas(), antes) << c.centro << "/" << c.tipo;
            continue;
        }
        ASSERT_EQ(filas(), antes + 1) << c.centro << "/" << c.tipo;
        f->Timer1->fireIfArmed();
        auto r = fila("Lanz = (SELECT MAX(Lanz) FROM Movimientos)");
        EXPECT_EQ(r["Cod_Tipo_Gasto"], c.tipo);
        EXPECT_EQ(r["Tipo_Gasto"], c.guardado);
        EXPECT_EQ(r["Central_Costo"], c.centro);
    }
}

TEST_F(Saving, ConfirmationKeepsThePaymentsDescription)
{
    struct Case {
        const char* centro;
        const char* tipo;
        const char* proyecto;
        const char* clientePago;  // `Cliente` of the payment row after CONFIRMAR
        const char* clienteGasto;
    };
    const Case cases[] = {
        {"ADMINISTRACION", "10", "", "PAGO PROVEEDOR: FERRETERIA CENTRAL", ""},
        {"PROYECTOS", "60", "10", "JUAN PEREZ", "JUAN PEREZ"},
    };
    fondo("1", "900000");
    Lanz_Gasto* f = abrir();
    for (const Case& c : cases) {
        Entrada e;
        e.centro = c.centro;
        e.tipo = c.tipo;
        e.proyecto = c.proyecto;
        const qint64 lanz = guardar(f, e);
        pagar(f, lanz, "CAJA CENTRAL");
        ASSERT_EQ(fila("Serie = 'C_G' AND Lanz = ?", {lanz})["Cliente"], "PAGO PROVEEDOR: FERRETERIA CENTRAL");
        cargar(f, lanz);
        f->Command10->click();
        Boxes::expect("Esta seguro que desea CONFIRMAR", rt::vbYes);
        f->Command21->click();
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        EXPECT_EQ(estado(lanz), "11") << c.centro;
        EXPECT_EQ(fila("Serie = 'C_G' AND Lanz = ?", {lanz})["Cliente"], c.clientePago) << c.centro;
        EXPECT_EQ(fila("Serie = 'G' AND Lanz = ?", {lanz})["Cliente"], c.clienteGasto) << c.centro;
    }
}

}  // namespace
}  // namespace gastotest
