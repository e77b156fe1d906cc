// The cash-box screen on a large ledger: 1,000,000 rows (benchdata::ledgerRows()) over 200
// boxes, one box holding a tenth of them (about 137 a day over two years at 1,000,000). The day
// view of that box and its one-year period listing are measured beside the bare statements they
// run (the listing, the period sums, the balance before), and the listing's plan is shown.
#include "BenchData.h"

#include "cash/Ing_Egre_Caja.h"
#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int kRows = benchdata::ledgerRows();
constexpr int kBoxes = 200;
// Kept as text because it is compared with the screen's Text1. It has to match the '1' that the
// fill gives every tenth row and the "CAJA 001" that screen() looks for.
const QString kBusiest = QStringLiteral("1");

// The server's date, not the program's, because the rows are dated from CURDATE() as well.
QDate today()
{
    return testsupport::scalar(QStringLiteral("SELECT CURDATE()")).toDate();
}

void fillOnce()
{
    // The library may call a benchmark function several times to settle its iteration count; the
    // flag keeps those calls, and the other benchmarks, on the same rows.
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::truncate({QStringLiteral("Movimientos"), QStringLiteral("Cuentas"), QStringLiteral("numeradores")});
    // Codes 1 to 200 become 'CAJA 001' to 'CAJA 200', all in the branch the session below is
    // opened for.
    testsupport::exec(QStringLiteral("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Banco, Orden) "
                                     "SELECT seq, CONCAT('CAJA ', LPAD(seq, 3, '0')), 'G$', 'QUELMA', '0', seq "
                                     "FROM seq_1_to_%1")
                          .arg(kBoxes));
    // Row n: every tenth on the busiest box, the rest spread over the other 199; the day
    // goes back one day every 200 rows over two years, so every box has rows every day.
    QElapsedTimer t;
    t.start();
    const int batch = 200000;
    benchdata::fillLedger([&] {
        // Rows are numbered from 0, so the last is kRows - 1: a ledger of 210,000 takes
        // seq_0_to_199999 and seq_200000_to_209999. Row 30 is a 'C_G' of today on box 1, with an
        // exit of 530 and Lanz_Caja 31. Dates start over every 730 * 200 = 146,000 rows; 1,000,000
        // rows reach today seven times, with 20 rows of the busiest box each time, 140 in all.
        for (int from = 0; from < kRows; from += batch)
            testsupport::exec(
                QStringLiteral(
                    "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Hora, Cod_Cuenta, Cuenta_Entrada, Cuenta_Salida, "
                    "Valor_Pago, Lanz_Caja, Confirmado_Pendiente, Usuario, Cliente, Produto, Moneda) "
                    "SELECT IF(seq % 3 = 0, 'C_G', 'L_CC'), CURDATE() - INTERVAL (seq DIV 200) % 730 DAY, "
                    "CURDATE() - INTERVAL (seq DIV 200) % 730 DAY, SEC_TO_TIME(seq % 86400), "
                    "IF(seq % 10 = 0, '1', CAST(2 + seq % 199 AS CHAR)), IF(seq % 3 = 0, 0, 1000 + seq % 5000), "
                    "IF(seq % 3 = 0, 500 + seq % 3000, 0), 1000 + seq % 5000, seq + 1, IF(seq % 50 = 0, '0', '1'), "
                    "'ANA', CONCAT('CLIENTE ', seq % 997), CONCAT('MOVIMIENTO ', seq), 'G$' "
                    "FROM seq_%1_to_%2")
                    .arg(from)
                    .arg(std::min(from + batch, kRows) - 1));
    });
    testsupport::exec(QStringLiteral("ANALYZE TABLE Movimientos, Cuentas"));
    std::printf("Movimientos: %d rows over %d boxes, %d on box %s (%d today), generated in %.1f s\n",
                testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(), kBoxes,
                testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Cod_Cuenta = ?"), {kBusiest})
                    .toInt(),
                qPrintable(kBusiest),
                testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Cod_Cuenta = ? AND "
                                                   "Fecha_Cobro = CURDATE()"),
                                    {kBusiest})
                    .toInt(),
                t.elapsed() / 1000.0);

    // Begun inside the fill because each benchmark calls fillOnce() before screen(), so the form
    // is first asked for with a session in place.
    session::Session s;
    s.userCode = QStringLiteral("1");
    s.login = QStringLiteral("ANA");
    s.branch = QStringLiteral("QUELMA");
    s.scope = QStringLiteral("TODOS");
    session::Session::begin(s);
}

Ing_Egre_Caja* screen()
{
    Ing_Egre_Caja* f = Ing_Egre_Caja::get();
    // The box is chosen only when the form is not on it yet, which spares later callers the
    // reload. Combo1_Click is called by hand after the index is set.
    if (f->Text1->Text() != kBusiest) {
        const int i = f->Combo1->findText(QStringLiteral("CAJA 001"));
        f->Combo1->setCurrentIndex(i);
        f->Combo1_Click();
    }
    return f;
}

// The statements of one view, run bare: the listing read whole, the sums, the balance before.
int bareView(const QDate& from, const QDate& to, bool period)
{
    // Not timed here, unlike benchdata::bareQuery: the benchmark loop or medianMs around it does
    // that. The count returned is the listing's alone.
    const QSqlDatabase c = Comandos_Consultas::MYCONEX();
    QSqlQuery q = rt::db::exec(c, Ing_Egre_Caja::consultaMovimientos(period), {kBusiest, from, to});
    const int cols = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < cols; ++i) benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    // The screen's view needs these two figures as well, so leaving them out would make the bare
    // side look faster than the work compared with it.
    benchmark::DoNotOptimize(ledger::boxPeriod(c, kBusiest, from, to));
    benchmark::DoNotOptimize(ledger::boxBalanceBefore(c, kBusiest, from));
    return rows;
}

// Works on whichever box the form holds, so f has to come from screen().
void dayView(Ing_Egre_Caja* f)
{
    f->Cargar_Dia_Caja();
}

void yearView(Ing_Egre_Caja* f, const QDate& d0)
{
    // The extra day keeps the same date from being counted at both ends: for 2023-06-15 the period
    // is 2022-06-16 to 2023-06-15, 365 days. The bare listing is given the same bounds, so both
    // sides read the same rows. Both dates are typed before the click that lists them.
    f->MaskEdBox9->setText(rt::FormatDate(d0.addYears(-1).addDays(1)));
    f->Maskedbox1->setText(rt::FormatDate(d0));
    f->Command12_Click();
}

void report()
{
    // Called from a benchmark function that may run more than once, yet the figures are taken and
    // printed a single time.
    static bool shown = false;
    if (shown) return;
    shown = true;
    const QDate d0 = today();
    Ing_Egre_Caja* f = screen();
    benchdata::printPlan("the listing", {Ing_Egre_Caja::consultaMovimientos(true), {kBusiest, d0.addYears(-1), d0}});

    // Medians, so one slow run does not shift the ratio. The short day view gets 15 runs and the
    // year 5, which picks the eighth and the third fastest.
    const double dayScreen = benchdata::medianMs([&] { dayView(f); }, 15);
    const double dayBare = benchdata::medianMs([&] { bareView(d0, d0, false); }, 15);
    const double yearScreen = benchdata::medianMs([&] { yearView(f, d0); }, 5);
    const double yearBare = benchdata::medianMs([&] { bareView(d0.addYears(-1).addDays(1), d0, true); }, 5);
    // This extra bareView call only supplies the row count; it lies outside the times taken above.
    std::printf("day view (%d rows): screen %.2f ms, bare statements %.2f ms, ratio %.2f\n", bareView(d0, d0, false),
                dayScreen, dayBare, dayScreen / dayBare);
    std::printf("one-year listing (%d rows): screen %.2f ms, bare statements %.2f ms, ratio %.2f (goal 1.5)\n",
                bareView(d0.addYears(-1).addDays(1), d0, true), yearScreen, yearBare, yearScreen / yearBare);
}

void BM_Caja_DayView(benchmark::State& state)
{
    // Filling and choosing the box come before the loop, so neither enters the measured time.
    fillOnce();
    Ing_Egre_Caja* f = screen();
    for (auto _ : state) dayView(f);
    // Read after the loop, from the grid as the last view left it.
    state.counters["rows"] = f->MSHFlexGrid1->Rows() - 1;
}
MARVO_BENCHMARK(BM_Caja_DayView)->Unit(benchmark::kMillisecond);

void BM_Caja_DayView_Bare(benchmark::State& state)
{
    fillOnce();
    const QDate d0 = today();
    // One day is both bounds, with the day form of the statement (period false), to match the day
    // view.
    for (auto _ : state) benchmark::DoNotOptimize(bareView(d0, d0, false));
}
MARVO_BENCHMARK(BM_Caja_DayView_Bare)->Unit(benchmark::kMillisecond);

void BM_Caja_YearListing(benchmark::State& state)
{
    fillOnce();
    Ing_Egre_Caja* f = screen();
    // Asked once ahead of the loop, so the query for the date is not timed with the listing.
    const QDate d0 = today();
    for (auto _ : state) yearView(f, d0);
    state.counters["rows"] = f->MSHFlexGrid1->Rows() - 1;
}
MARVO_BENCHMARK(BM_Caja_YearListing)->Unit(benchmark::kMillisecond);

void BM_Caja_YearListing_Bare(benchmark::State& state)
{
    fillOnce();
    const QDate d0 = today();
    for (auto _ : state) benchmark::DoNotOptimize(bareView(d0.addYears(-1).addDays(1), d0, true));
    // After the loop, so its own runs stay out of this benchmark's time. It relies on the fill
    // above and fetches the screen itself, which means it also works when this benchmark is the
    // only one selected.
    report();
}
MARVO_BENCHMARK(BM_Caja_YearListing_Bare)->Unit(benchmark::kMillisecond);

}  // namespace
