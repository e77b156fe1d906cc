// A payment out of a box on a box of many rows, beside the same payment out of a fresh box:
// the transaction of a transfer's save (the box's turn, the cash counter, the balance read
// under lock, the number, the two rows, the commit), as the cash screen runs it through the
// ledger, on a box of MARVO_BENCH_BOX_ROWS rows (300,000 when not set: two years of a busy
// central box; 3,000,000 for its tenth year) and on a box of ten. Printed beside the locking
// sum of the box's whole history that a payment read before, and the plain one.
#include "BenchData.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

int boxRows()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("MARVO_BENCH_BOX_ROWS", &ok);
    return ok && n > 0 ? n : 300000;
}

const QString kGrande = QStringLiteral("1");
const QString kNueva = QStringLiteral("2");
const QString kDestino = QStringLiteral("3");

void fillOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::resetDatabase(false);
    testsupport::exec(QStringLiteral("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) VALUES "
                                     "(1, 'CAJA CENTRAL', 'G$', 'QUELMA', '0', 1), (2, 'CAJA NUEVA', 'G$', 'QUELMA', '0', 2), "
                                     "(3, 'CAJA CHICA', 'G$', 'QUELMA', '0', 3)"));
    QElapsedTimer t;
    t.start();
    const int rows = boxRows();
    const int batch = 200000;
    // Entries and exits over ten years, every row a cash document of its own.
    benchdata::fillLedger([&] {
        for (int from = 1; from <= rows; from += batch)
            testsupport::exec(QStringLiteral(
                                  "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta_Entrada, Cuenta_Salida, "
                                  "Valor_Pago, Lanz_Caja, Confirmado_Pendiente, Usuario, Moneda) "
                                  "SELECT IF(seq % 2 = 0, 'L_CC', 'C_G'), CURDATE() - INTERVAL seq % 3650 DAY, "
                                  "CURDATE() - INTERVAL seq % 3650 DAY, '1', IF(seq % 2 = 0, 1000, 0), IF(seq % 2 = 1, 500, 0), "
                                  "1000, seq, '1', 'ANA', 'G$' FROM seq_%1_to_%2")
                                  .arg(from)
                                  .arg(std::min(from + batch - 1, rows)));
        testsupport::exec(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta_Entrada, "
                                         "Lanz_Caja, Usuario, Moneda) SELECT 'TR_B', CURDATE(), CURDATE(), '2', 1000000, "
                                         "%1 + seq, 'ANA', 'G$' FROM seq_1_to_10")
                              .arg(rows));
    });
    testsupport::exec(QStringLiteral("ANALYZE TABLE Movimientos"));
    std::printf("box %s: %d rows, box %s: 10 rows, filled in %.1f s\n", qPrintable(kGrande), rows, qPrintable(kNueva),
                t.elapsed() / 1000.0);
    session::Session s;
    s.userCode = QStringLiteral("1");
    s.login = QStringLiteral("ANA");
    s.branch = QStringLiteral("QUELMA");
    s.scope = QStringLiteral("TODOS");
    session::Session::begin(s);
    Comandos_Consultas::Abrir_BD_S();
}

// The transfer's save of 500 G$ out of `box`.
void pagar(const QString& box)
{
    static int n = 0;
    QSqlDatabase c = Comandos_Consultas::BD_S();
    ++n;
    rt::db::transact(c, {rt::db::documentKey(QStringLiteral("BENCH PAGO"), {box, n}), QStringLiteral("PAGO")}, [&] {
        if (ledger::lockedBoxBalance(c, box) < rt::Decimal(qint64(500))) throw std::runtime_error("the box is empty");
        const qint64 lanzCaja = ledger::next(c, ledger::Number::LanzCaja);
        for (const auto& [caja, entrada] : {std::pair{box, false}, std::pair{kDestino, true}}) {
            ledger::Row r(ledger::serie::TR_C);
            r.set("Fecha", QDate::currentDate())
                .set("Cod_Cuenta", caja)
                .set(entrada ? "Cuenta_Entrada" : "Cuenta_Salida", rt::Decimal(qint64(500)))
                .set("Valor_Pago", rt::Decimal(qint64(500)))
                .set("Usuario", "ANA")
                .set("Moneda", ledger::kGs)
                .set("Lanz_Caja", lanzCaja);
            r.insert(c);
        }
    });
}

// The sum of the box's whole history, with and without the shared locks.
void sumar(const QString& box, bool locking)
{
    QSqlDatabase c = Comandos_Consultas::BD_S();
    rt::db::Transaction tx(c);
    benchmark::DoNotOptimize(rt::db::scalar(
        c,
        QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) FROM Movimientos WHERE Cod_Cuenta = ?") +
            (locking ? QStringLiteral(" LOCK IN SHARE MODE") : QString()),
        {box}));
    tx.commit();
}

void report()
{
    static bool shown = false;
    if (shown) return;
    shown = true;
    const double grande = benchdata::medianMs([] { pagar(kGrande); }, 21);
    const double nueva = benchdata::medianMs([] { pagar(kNueva); }, 21);
    const double conCerrojos = benchdata::medianMs([] { sumar(kGrande, true); }, 5);
    const double sinCerrojos = benchdata::medianMs([] { sumar(kGrande, false); }, 5);
    std::printf("payment out of a box of %d rows: %.2f ms; out of a box of 10 rows: %.2f ms; ratio %.2f (goal 1.5)\n",
                boxRows(), grande, nueva, grande / nueva);
    std::printf("the sum of the big box's history a payment no longer reads: %.2f ms with shared locks, %.2f ms plain\n",
                conCerrojos, sinCerrojos);
    std::fflush(stdout);
}

void BM_Caja_PagoCajaGrande(benchmark::State& state)
{
    fillOnce();
    for (auto _ : state) pagar(kGrande);
}
MARVO_BENCHMARK(BM_Caja_PagoCajaGrande)->Unit(benchmark::kMillisecond);

void BM_Caja_PagoCajaNueva(benchmark::State& state)
{
    fillOnce();
    for (auto _ : state) pagar(kNueva);
    report();
}
MARVO_BENCHMARK(BM_Caja_PagoCajaNueva)->Unit(benchmark::kMillisecond);

}  // namespace
