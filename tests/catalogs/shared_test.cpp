// The shared readers of the catalogs: the tax-number registry, the enabled vehicles and
// deposits, and the fixed codes.
#include "catalogs/FixedCodes.h"
#include "catalogs/RucSet.h"
#include "catalogs/VehiculosDepositos.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

// Each test fills the three tables itself and calls the readers over the program's own connection,
// without any form. The tables are emptied first because the tests expect exact counts and
// positions.
class SharedReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::truncate({"ruc_set", "Vehiculos", "Depositos"});
        Comandos_Consultas::Abrir_MYCONEX();
    }
    void TearDown() override { testsupport::resetProgram(); }

    // The name is a QVariant so that a test can pass a null one.
    static void ruc(qlonglong ci, const QVariant& nombre, const QString& digito)
    {
        testsupport::exec(QStringLiteral("INSERT INTO ruc_set (ci, Razon_Social, Digito_Verificador) VALUES (?, ?, ?)"),
                          {ci, nombre, digito});
    }
};

TEST_F(SharedReaders, RucSet)
{
    ruc(80012345, QStringLiteral("Ferreteria Sol S.A."), QStringLiteral("6"));
    ruc(123, QStringLiteral("PRIMERA"), QStringLiteral("1"));
    ruc(123, QStringLiteral("SEGUNDA"), QStringLiteral("2"));  // entered later: wins

    struct Case {
        const char* typed;
        bool found;
        const char* nombre;
        const char* digito;
    };
    // The typed text is compared as a number: "0123" and "000000123" both become 123 and find
    // SEGUNDA, the later of its two rows. Text that is no number, or too large for one, gives no
    // result just like an unknown RUC.
    const Case cases[] = {
        {"80012345", true, "Ferreteria Sol S.A.", "6"},
        {"123", true, "SEGUNDA", "2"},
        {"0123", true, "SEGUNDA", "2"},        // leading zeros do not matter
        {"000000123", true, "SEGUNDA", "2"},
        {"80012346", false, "", ""},
        {"", false, "", ""},
        {"12a3", false, "", ""},               // not a number: nothing, no failure
        {"123' OR '1'='1", false, "", ""},
        {"99999999999999999999999", false, "", ""},  // beyond any stored number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto r = catalogs::buscarRuc(QString::fromUtf8(c.typed));
        // Has to stop the test on a mismatch, because the result is dereferenced below.
        ASSERT_EQ(r.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(r->nombre, QString::fromUtf8(c.nombre));
            EXPECT_EQ(r->digito, QString::fromUtf8(c.digito));
        }
    }
}

TEST_F(SharedReaders, RucSetConNombreNulo)
{
    // Rows come from outside: a registry loaded with nulls gives empty texts, not a failure.
    testsupport::exec(QStringLiteral("ALTER TABLE ruc_set MODIFY Razon_Social VARCHAR(255) NULL DEFAULT NULL, "
                                     "MODIFY Digito_Verificador VARCHAR(2) NULL DEFAULT NULL"));
    ruc(555, QVariant(), QString());
    // Makes sure the digit is a real NULL in the table, however the null QString above was bound.
    testsupport::exec(QStringLiteral("UPDATE ruc_set SET Digito_Verificador = NULL WHERE ci = 555"));
    const auto r = catalogs::buscarRuc(QStringLiteral("555"));
    // The row with nulls goes before the columns become NOT NULL again, as it would not fit them.
    // Both steps come before the first ASSERT, which could otherwise leave the table altered for
    // later tests.
    testsupport::exec(QStringLiteral("DELETE FROM ruc_set"));
    testsupport::exec(QStringLiteral("ALTER TABLE ruc_set MODIFY Razon_Social VARCHAR(255) NOT NULL DEFAULT '', "
                                     "MODIFY Digito_Verificador VARCHAR(2) NOT NULL DEFAULT ''"));
    ASSERT_TRUE(r.has_value());
    // A null QString equals an empty one, so either result is accepted.
    EXPECT_EQ(r->nombre, QString());
    EXPECT_EQ(r->digito, QString());
}

TEST_F(SharedReaders, SoloVehiculosYDepositosHabilitados)
{
    testsupport::exec(QStringLiteral(
        "INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Sucursal, Chapa_Vehiculo, Es_Deposito, Habilitado) VALUES "
        "(1, 'TOYOTA HILUX', 'ASUNCION', 'ABC 123', '1', '1'),"
        "(2, 'FIAT STRADA', 'ASUNCION', 'XYZ 999', '0', '0'),"
        "(3, 'CAMION MB', 'ENCARNACION', 'MB 001', '0', '1'),"
        "(4, 'CAMION MB', 'ASUNCION', 'MB 002', '0', '1')"));
    testsupport::exec(QStringLiteral(
        "INSERT INTO Depositos (Cod_Deposito, Descripcion, Sucursal, Cod_Vehiculo, Es_Vehiculo, Habilitado) VALUES "
        "(10, 'TOYOTA HILUX', 'ASUNCION', '1', '1', '1'),"
        "(11, 'CENTRAL', 'ASUNCION', '0', '0', '1'),"
        "(12, 'VIEJO', 'ASUNCION', '0', '0', '0')"));

    const auto v = catalogs::vehiculosHabilitados();
    // Four vehicles less the disabled FIAT STRADA leave three. They come sorted by description,
    // and the two CAMION MB follow in code order, 3 before 4.
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].descripcion, QStringLiteral("CAMION MB"));
    EXPECT_EQ(v[0].codigo, QStringLiteral("3"));
    EXPECT_EQ(v[1].codigo, QStringLiteral("4"));
    EXPECT_EQ(v[2].descripcion, QStringLiteral("TOYOTA HILUX"));
    EXPECT_EQ(v[2].chapa, QStringLiteral("ABC 123"));

    // A disabled vehicle is not found even by its exact description.
    EXPECT_FALSE(catalogs::vehiculoPorDescripcion(QStringLiteral("FIAT STRADA")).has_value());
    const auto hilux = catalogs::vehiculoPorDescripcion(QStringLiteral("TOYOTA HILUX"));
    ASSERT_TRUE(hilux.has_value());
    EXPECT_EQ(hilux->codigo, QStringLiteral("1"));
    EXPECT_EQ(hilux->chapa, QStringLiteral("ABC 123"));

    // Two vehicles of one name: the list item carries each code, so the pick is exact.
    QComboBox combo;
    catalogs::llenarVehiculos(&combo, v);
    ASSERT_EQ(combo.count(), 3);
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("CAMION MB"));
    EXPECT_EQ(catalogs::codigoElegido(&combo), QStringLiteral("4"));
    // With no item selected the code is an empty text.
    combo.setCurrentIndex(-1);
    EXPECT_EQ(catalogs::codigoElegido(&combo), QString());

    const auto d = catalogs::depositosHabilitados();
    // Deposit 12 is disabled. The order follows the description and not the code: CENTRAL (11)
    // comes before TOYOTA HILUX (10).
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].descripcion, QStringLiteral("CENTRAL"));
    EXPECT_EQ(d[1].codigo, QStringLiteral("10"));
    EXPECT_EQ(d[1].codVehiculo, QStringLiteral("1"));
    // The combo still holds the vehicles. Item 0 must now give 11 and not the vehicle code 3, so
    // filling has to clear the old items first.
    catalogs::llenarDepositos(&combo, d);
    combo.setCurrentIndex(0);
    EXPECT_EQ(catalogs::codigoElegido(&combo), QStringLiteral("11"));
}

TEST(FixedCodes, CodigosFijos)
{
    using namespace catalogs::fixed;
    // Codes are compared by their number, so "07" and " 7" count as 7.
    for (const char* c : {"2", "3", "7", "07", " 7"}) EXPECT_TRUE(esCentroFijo(QString::fromUtf8(c))) << c;
    // 53 is a fixed type but not a fixed centre: the two sets are separate. Empty and non-numeric
    // texts are simply not fixed.
    for (const char* c : {"1", "4", "", "X", "53"}) EXPECT_FALSE(esCentroFijo(QString::fromUtf8(c))) << c;
    for (int t : {34, 35, 46, 53, 54, 87, 97, 117, 119, 121, 149, 176}) EXPECT_TRUE(esTipoFijo(texto(t))) << t;
    // Mostly neighbours of fixed codes, such as 33 and 36 around 34 and 35, or 175 and 177 around
    // 176, to catch a test by range.
    for (int t : {1, 2, 33, 36, 118, 175, 177}) EXPECT_FALSE(esTipoFijo(texto(t))) << t;
    for (int t : {34, 35, 87, 119, 121, 149}) EXPECT_TRUE(pideKilometraje(texto(t))) << t;
    // These are fixed types as well, so being fixed is not enough to ask for the kilometraje.
    for (int t : {46, 53, 176}) EXPECT_FALSE(pideKilometraje(texto(t))) << t;
    EXPECT_EQ(texto(proveedor::ESTACION_SERVICIO), QStringLiteral("7"));
}

}  // namespace
