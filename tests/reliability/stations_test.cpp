// Eight stations writing at once on one server: every number belongs to one operation,
// every done operation holds all its rows and a refused one none, and the boxes and the
// parties hold what the script's arithmetic says.
#include "stations_support.h"

#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cstdio>

namespace {

using namespace stations;

// Operations per station (the script's size); MARVO_STATION_OPS changes it.
int operacionesPorEstacion()
{
    const int n = qEnvironmentVariableIntValue("MARVO_STATION_OPS");
    return n > 0 ? n : 40;
}

constexpr int kEstaciones = 8;

class Estaciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::resetDatabase(false);
        sembrar(testsupport::db(), kEstaciones);
        semillaHasta = testsupport::scalar("SELECT COALESCE(MAX(Cod_Movimientos), 0) FROM Movimientos").toLongLong();
    }
    void TearDown() override { testsupport::resetProgram(); }

    static QStringList ajustes(int n) { return QStringList(n, testsupport::settingsFile()); }

    qint64 semillaHasta = 0;
};

TEST_F(Estaciones, OchoALaVezNoCompartenNumerosNiPierdenFilas)
{
    const Corrida c = correr(ajustes(kEstaciones), operacionesPorEstacion(), 7, 480);
    EXPECT_TRUE(c.errores.isEmpty()) << c.errores.join('\n').toStdString();
    EXPECT_EQ(int(c.ops.size()), kEstaciones * operacionesPorEstacion());
    const Verificacion v = verificar(testsupport::db(), c, semillaHasta, kEstaciones);
    std::printf("%s", qPrintable(resumen(c)));
    std::printf("duplicated numbers %d, lost rows %d, balance differences %d\n", v.duplicados, v.perdidas, v.diferencias);
    std::printf("cheques used twice %d\n", v.cheques);
    for (const QString& f : v.faltas) std::printf("  fault: %s\n", qPrintable(f));
    std::fflush(stdout);
    EXPECT_EQ(v.duplicados, 0);
    EXPECT_EQ(v.perdidas, 0);
    EXPECT_EQ(v.diferencias, 0);
    EXPECT_EQ(v.cheques, 0);
    // The script did real work: most operations went through.
    int hechas = 0;
    for (const Operacion& op : c.ops) hechas += op.hecha();
    EXPECT_GT(hechas, int(c.ops.size()) * 3 / 4);
}

}  // namespace
