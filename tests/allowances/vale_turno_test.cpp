// ADICIONAR stores the chosen expense type under its centre's turn (the one the cost-centre
// register takes to delete the centre or its types), and only while the type is there: a
// voucher never names a type deleted meanwhile, on any node of a cluster.
#include "vale_fixture.h"

using namespace valetest;
using testsupport::Boxes;

TEST_F(ValeTest, AdicionarStoresOnlyATypeStillThereUnderItsCentresTurn)
{
    const auto turno = [] {
        return testsupport::scalar("SELECT COALESCE(MAX(ultimo), 0) FROM numeradores WHERE nombre = 'Central_Costo.1'")
            .toLongLong();
    };
    Vehiculos_Vale_Combustibles* f = abrir();
    llenarNuevo(f);
    // Deleted at another station after it was chosen.
    testsupport::exec("DELETE FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = 10");
    Boxes::expect("EL TIPO DE GASTO FUE ELIMINADO EN OTRA ESTACION");
    f->Command3->press();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles"), 0);
    EXPECT_TRUE(f->Frame3->isVisible()) << "the voucher's fields stay for another type";

    testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) VALUES "
                      "(10, 'COMBUSTIBLE VEHICULOS', '1', 'ADMINISTRACION')");
    const qint64 antes = turno();
    f->Command3->press();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM control_vale_combustibles WHERE Cod_Tipo_Gasto = '10'"), 1);
    EXPECT_GT(turno(), antes);
}
