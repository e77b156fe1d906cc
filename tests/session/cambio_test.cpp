// The exchange-rate readers: the latest rate is the highest key, a day's rate is that
// day's or the latest before it, and a missing or non-positive rate is "no rate".
#include "support/session_fixtures.h"

#include "session/Cambio.h"
#include "session/Comandos_Consultas.h"

#include <gtest/gtest.h>

namespace {

class CambioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::limpiar();
        Comandos_Consultas::Abrir_MYCONEX();
    }
    void TearDown() override { testsupport::resetProgram(); }

    static void fila(int cod, const QDate& fecha, const QString& tasa)
    {
        testsupport::exec(QStringLiteral("INSERT INTO Cambio (Cod_Cambio, Fecha, USD_GS) VALUES (?, ?, ?)"),
                          {cod, fecha, tasa});
    }
};

const QDate kDia(2024, 3, 15);

TEST_F(CambioTest, DosFilasElMismoDia)
{
    // Recorded out of order: the higher key is the later record of the day.
    fila(7, kDia, QStringLiteral("7350"));
    fila(3, kDia, QStringLiteral("7290.50"));
    fila(2, kDia.addDays(-1), QStringLiteral("7200"));

    EXPECT_EQ(Cambio::ultimo(), rt::Decimal(7350));
    EXPECT_EQ(Cambio::hasta(kDia), rt::Decimal(7350));
    EXPECT_EQ(Cambio::delDia(kDia), rt::Decimal(7350));
    EXPECT_EQ(Cambio::hasta(kDia.addDays(-1)), rt::Decimal(7200));
    EXPECT_EQ(Cambio::hasta(kDia.addDays(10)), rt::Decimal(7350));  // the latest day before it
    EXPECT_EQ(Cambio::delDia(kDia.addDays(10)), std::nullopt);
    EXPECT_EQ(Cambio::hasta(kDia.addDays(-2)), std::nullopt);       // before the first day
    EXPECT_EQ(Cambio::texto(Cambio::ultimo()), QStringLiteral("7.350"));
}

TEST_F(CambioTest, ElUltimoEsLaClaveMasAltaAunqueSuFechaSeaAnterior)
{
    fila(1, kDia.addDays(5), QStringLiteral("7400"));
    fila(2, kDia, QStringLiteral("7300"));
    EXPECT_EQ(Cambio::ultimo(), rt::Decimal(7300));
    EXPECT_EQ(Cambio::hasta(kDia.addDays(5)), rt::Decimal(7400));
}

TEST_F(CambioTest, TablaVacia)
{
    EXPECT_EQ(Cambio::ultimo(), std::nullopt);
    EXPECT_EQ(Cambio::hasta(kDia), std::nullopt);
    EXPECT_EQ(Cambio::delDia(kDia), std::nullopt);
    EXPECT_EQ(Cambio::texto(Cambio::ultimo()), QString());
    EXPECT_EQ(Cambio::hasta(QDate()), std::nullopt);
}

TEST_F(CambioTest, UnaTasaQueNoEsMayorQueCeroNoEsTasa)
{
    fila(1, kDia.addDays(-1), QStringLiteral("7200"));
    fila(2, kDia, QStringLiteral("0"));
    EXPECT_EQ(Cambio::ultimo(), std::nullopt);
    EXPECT_EQ(Cambio::delDia(kDia), std::nullopt);
    EXPECT_EQ(Cambio::hasta(kDia), std::nullopt);
    EXPECT_EQ(Cambio::hasta(kDia.addDays(-1)), rt::Decimal(7200));

    fila(3, kDia.addDays(1), QStringLiteral("-5"));
    EXPECT_EQ(Cambio::ultimo(), std::nullopt);
    EXPECT_EQ(Cambio::texto(Cambio::ultimo()), QString());
}

TEST_F(CambioTest, ElAvisoDeSinCambio)
{
    testsupport::Boxes::expect(Cambio::mensajeSinCambio());
    Cambio::avisarSinCambio();
    EXPECT_EQ(testsupport::Boxes::pending(), 0);
}

}  // namespace
