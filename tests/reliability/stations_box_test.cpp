// A box of many rows written from five stations at once: two collect into CAJA CENTRAL
// press after press while three others keep transferring out of it, each transfer reading the
// box's balance. No press waits for another in a circle (none is run again, none fails),
// every one is done, and the boxes hold the script's arithmetic and the ledger's sums.
#include "stations_support.h"

#include "runtime/Decimal.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

namespace {

using namespace stations;

constexpr int kEstaciones = 5;
// The box's history: entries and exits of two years that leave its balance as it was.
constexpr int kHistoria = 20000;
constexpr int kCobros = 12;  // every document of a station
constexpr int kTransferencias = 30;

class CajaConHistoria : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::resetDatabase(false);
        sembrar(testsupport::db(), kEstaciones);
        testsupport::exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta, "
                                         "Cuenta_Entrada, Cuenta_Salida, Usuario, Moneda, Confirmado_Pendiente) "
                                         "SELECT 'TR_C', CURDATE() - INTERVAL seq % 730 DAY, CURDATE() - INTERVAL seq % 730 DAY, "
                                         "'1', 'CAJA CENTRAL', IF(seq % 2 = 0, 1000, 0), IF(seq % 2 = 1, 1000, 0), "
                                         "'HISTORIA', 'G$', '1' FROM seq_1_to_%1")
                              .arg(kHistoria));
        semillaHasta = testsupport::scalar("SELECT COALESCE(MAX(Cod_Movimientos), 0) FROM Movimientos").toLongLong();
    }
    void TearDown() override { testsupport::resetProgram(); }

    qint64 semillaHasta = 0;
};

TEST_F(CajaConHistoria, CobrosMientrasOtrasEstacionesPaganDeLaCajaSinInterbloqueo)
{
    ASSERT_GE(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Cod_Cuenta = '1'").toInt(), kHistoria);
    const Corrida c = correrUna(QStringList(kEstaciones, testsupport::settingsFile()),
                                {{1, {"cobros", QString::number(kCobros)}},
                                 {2, {"cobros", QString::number(kCobros)}},
                                 {3, {"transferencias", QString::number(kTransferencias), "1000"}},
                                 {4, {"transferencias", QString::number(kTransferencias), "1000"}},
                                 {5, {"transferencias", QString::number(kTransferencias), "1000"}}},
                                480);
    std::printf("%s", qPrintable(resumen(c)));
    EXPECT_TRUE(c.errores.isEmpty()) << c.errores.join('\n').toStdString();
    ASSERT_EQ(int(c.ops.size()), 2 * kCobros + 3 * kTransferencias);
    QStringList fallidas;
    for (const Operacion& op : c.ops)
        if (!op.hecha())
            fallidas << QStringLiteral("station %1, %2: %3 %4")
                            .arg(op.estacion)
                            .arg(op.tipo(), op.estado(),
                                 op.o.value(QStringLiteral("boxes")).toVariant().toStringList().join(QLatin1String(" / ")));
    EXPECT_TRUE(fallidas.isEmpty()) << fallidas.join('\n').toStdString();
    // The payments read the box's balance row after the cash counter, so a collection and a
    // payment never wait for each other in a circle; a rare clash on a press's other reads may
    // still be run again (the old order lost every one of them on a box of this size).
    EXPECT_LE(reintentos(c), 3) << "presses run again after a deadlock or a lock wait";
    const Verificacion v = verificar(testsupport::db(), c, semillaHasta, kEstaciones);
    for (const QString& f : v.faltas) std::printf("  fault: %s\n", qPrintable(f));
    EXPECT_EQ(v.duplicados, 0);
    EXPECT_EQ(v.perdidas, 0);
    EXPECT_EQ(v.diferencias, 0);
}

// The clash itself, made to happen: a collection into the box holds the cash documents'
// counter (another program's, sent here statement by statement) while a station's transfer
// out of the box presses; once the transfer waits, the collection writes the box's row and
// commits. The transfer waits for the counter before it reads the box's balance, so neither
// waits for the other: the collection's row goes in at once and the transfer is done on its
// first try, the balance it read including the collection.
TEST_F(CajaConHistoria, ElCobroQueTieneElNumeradorNoSeTrabaConElPagoQueLeeElSaldo)
{
    QSqlDatabase otra;
    ASSERT_EQ(otroProgramaConElNumeradorDeCaja(testsupport::db(), QStringLiteral("cobro_directo"), otra).toStdString(), "");
    QString insertado = QStringLiteral("not tried");
    const Corrida c = correrUna(QStringList(1, testsupport::settingsFile()),
                                {{1, {"transferencias", "1", "1000"}}}, 240, [&] {
                                    // Until the transfer waits for the counter (its login comes first).
                                    const QDeadlineTimer hasta(180000);
                                    while (!hasta.hasExpired() &&
                                           testsupport::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                               "WHERE ID <> CONNECTION_ID() AND INFO LIKE '%numeradores%'")
                                                   .toInt() == 0)
                                        QThread::msleep(20);
                                    QSqlQuery w(otra);
                                    const bool ok =
                                        w.exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, "
                                                              "Cuenta, Cuenta_Entrada, Usuario, Moneda) VALUES ('L_CC', "
                                                              "CURDATE(), CURDATE(), '1', 'CAJA CENTRAL', 5000, 'OTRO', 'G$')")) &&
                                        w.exec(QStringLiteral("COMMIT"));
                                    insertado = ok ? QStringLiteral("stored") : w.lastError().text();
                                    if (!ok) w.exec(QStringLiteral("ROLLBACK"));
                                });
    otra.close();
    EXPECT_TRUE(c.errores.isEmpty()) << c.errores.join('\n').toStdString();
    EXPECT_EQ(insertado.toStdString(), "stored");
    ASSERT_EQ(int(c.ops.size()), 1);
    EXPECT_TRUE(c.ops[0].hecha()) << c.ops[0].estado().toStdString();
    EXPECT_EQ(reintentos(c), 0) << "the transfer was run again after a deadlock";
    // The ledger's sum and the box's balance row agree.
    EXPECT_EQ(testsupport::scalar("SELECT (SELECT Saldo FROM saldos_cuentas WHERE Cod_Cuenta = '1') = "
                                  "(SELECT SUM(Cuenta_Entrada - Cuenta_Salida) FROM Movimientos WHERE Cod_Cuenta = '1')")
                  .toInt(),
              1);
}

}  // namespace
