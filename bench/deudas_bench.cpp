// The receivables and payables screens over a large ledger: 1,000,000 rows
// (benchdata::ledgerRows()), a customer with 5,000 documents and a supplier with 5,000
// payables, nine in ten of them settled. Times the load of the open debts (the list of one
// currency and the totals of both) and the history, each beside the bare queries over the same
// rows.
//
//   marvo_bench --benchmark_filter=Deudas
//
// prints "<what>: screen X ms, bare queries Y ms, ratio Z" (target: ratio <= 1.5).
#include "BenchData.h"
#include "support/TestServer.h"

#include "cash/Cobrar_Cuentas.h"
#include "cash/Pagar_Cuentas.h"
#include "runtime/Db.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Builds one ledger holding a heavy customer, a heavy supplier and filler rows, then times the two
// debt screens against direct queries. Both benchmarks share the data through ensureData, which
// fills it once and begins the session before a screen is obtained. Inside an iteration, best
// keeps the fastest of five runs, first for the screen and then for the bare queries, and report
// turns the pair into counters and a printed line. Those counters are the figures to read: the
// library's own time covers the whole iteration, repeats and bare queries included.
const int kLedgerRows = benchdata::ledgerRows();
constexpr int kDocs = 5000;

void ensureData()
{
    static bool done = false;
    if (done) return;
    done = true;
    // A million wide rows: room for them in memory, and no flush at every commit.
    testsupport::exec("SET GLOBAL innodb_buffer_pool_size = 1073741824");
    // Both settings are global, so they stay in force on this server for whatever runs after these
    // benchmarks.
    testsupport::exec("SET GLOBAL innodb_flush_log_at_trx_commit = 0");
    testsupport::truncate({QStringLiteral("Movimientos"), QStringLiteral("Clientes"), QStringLiteral("Proveedores"),
                           QStringLiteral("Cuentas"), QStringLiteral("Cambio")});
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, Nombre, Ruc, Ruc_Id, CI, Ciudad) VALUES (777, 'CLIENTE GRANDE', "
                      "'800', '1', '', 'ASUNCION')");
    testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Proveedor, Ciudad) VALUES (888, 'PROVEEDOR GRANDE', 'LUQUE')");
    testsupport::exec("INSERT INTO Cambio (Fecha, USD_GS) VALUES (CURDATE(), 7300)");
    // The party's documents, half in each currency; nine in ten settled by a payment row.
    const QString docs = QStringLiteral(
        "INSERT INTO Movimientos (Serie, Fecha, Venc, %1, Lanz, Factura_Legal, Valor, Obs, Confirmado_Pendiente, "
        "Credito_contado, Moneda, Vendedor) SELECT '%2', '2024-01-01' + INTERVAL (seq % 700) DAY, "
        "'2024-02-01' + INTERVAL (seq % 900) DAY, '%3', %4 + seq, CONCAT('F-', seq), 1000 + seq, CONCAT('DOC ', seq), "
        "'1', '1', IF(seq DIV 10 % 2 = 0, 'G$', 'U$D'), 'VEND' FROM seq_1_to_%5");
    // A payment carries its document's Lanz, amount and currency: seq 7 gives Lanz 1000007 with a
    // value of 1,007 and a payment of 1,007. Multiples of ten get no payment. The currency goes by
    // seq DIV 10, not by seq itself: 10 is U$D and 20 is G$, so the 500 unpaid documents split
    // into 250 of each, where odd and even numbers would put them all in one.
    const QString pays = QStringLiteral(
        "INSERT INTO Movimientos (Serie, Fecha, Venc, %1, Lanz, Valor_Pago, Obs, Confirmado_Pendiente, Credito_contado, "
        "Moneda, Usuario, Fecha_Cobro, Cuenta, Lanz_Caja) SELECT '%2', '2024-03-01', '2024-02-01' + INTERVAL (seq % 900) DAY, "
        "'%3', %4 + seq, 1000 + seq, 'PAGO', '1', '1', IF(seq DIV 10 % 2 = 0, 'G$', 'U$D'), 'ANA', '2024-03-01', 'CAJA', seq "
        "FROM seq_1_to_%5 WHERE seq % 10 <> 0");
    benchdata::fillLedger([&] {
        // The first arg call fills %1 to %3 together, the next two the base of Lanz and the count.
        // The modulo signs survive because a space follows them, so Qt does not take them for
        // place markers. Bases of 1,000,000 and 2,000,000, with filler from 3,000,000, keep the
        // groups from sharing a Lanz.
        testsupport::exec(docs.arg("Cod_Cliente", "VM", "777").arg(1000000).arg(kDocs));
        testsupport::exec(pays.arg("Cod_Cliente", "CC", "777").arg(1000000).arg(kDocs));
        testsupport::exec(docs.arg("Cod_Proveedor", "G", "888").arg(2000000).arg(kDocs));
        testsupport::exec(pays.arg("Cod_Proveedor", "PC", "888").arg(2000000).arg(kDocs));
        // The parties make 19,000 rows, twice 5,000 documents and 4,500 payments, so a ledger of
        // 1,000,000 takes 981,000 more. Filler codes run over 777 and 888 too, but the series
        // follows seq % 6, and 3,000 and 1,500 are multiples of 6: customer 777 gets only PC and
        // supplier 888 only VM, which the bare queries for them do not ask for. Changing either
        // modulus can break this.
        const qint64 have = testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toLongLong();
        // Everybody else's rows, up to the ledger's size.
        testsupport::exec(QStringLiteral(
                              "INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Cliente, Cod_Proveedor, Lanz, Valor, Valor_Pago, "
                              "Obs, Confirmado_Pendiente, Credito_contado, Moneda, Cod_Cuenta, Cuenta_Entrada, Fecha_Cobro) "
                              "SELECT ELT(1 + seq % 6, 'VM', 'CC', 'G', 'PC', 'L_CC', 'C_G'), '2024-01-01' + INTERVAL (seq % 700) DAY, "
                              "'2024-02-01' + INTERVAL (seq % 700) DAY, CAST(seq % 3000 AS CHAR), CAST(seq % 1500 AS CHAR), "
                              "3000000 + seq DIV 2, 1000, IF(seq % 3 = 0, 1000, 0), 'OTRO', '1', '1', IF(seq % 2 = 0, 'G$', 'U$D'), "
                              "CAST(seq % 20 AS CHAR), 10, '2024-01-01' + INTERVAL (seq % 700) DAY FROM seq_1_to_%1")
                              .arg(kLedgerRows - have));
    });
    testsupport::exec("ANALYZE TABLE Movimientos");
    session::Session s;
    s.userCode = QStringLiteral("1");
    s.login = QStringLiteral("BENCH");
    s.scope = QStringLiteral("TODOS");
    session::Session::begin(s);
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Taking the minimum drops a slow first run on cold caches and chance delays, for the screen and
// the bare side alike. At least one run is needed, or the starting 1e300 comes back.
double best(int runs, const std::function<void()>& work)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        b = std::min(b, msSince(t0));
    }
    return b;
}

// Reads every value of a statement over the bench server's connection.
qint64 readAll(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = rt::db::exec(testsupport::db(), sql, binds);
    // Summing the text lengths gives each value a use, so every column is fetched and converted;
    // the callers ignore the total.
    qint64 n = 0;
    const int cols = q.record().count();
    while (q.next())
        for (int c = 0; c < cols; ++c) n += q.value(c).toString().size();
    return n;
}

// The open documents of a party in one currency, grouped, as a bare query.
qint64 bareDebts(const QString& party, const QString& code, const QString& series, const QString& moneda,
                 const QString& extra = QString())
{
    // Column name, series list and extra condition are pasted into the statement, since only
    // values can be bound; extra must bring its own leading space and AND. HAVING leaves out a
    // document once its payments equal its value.
    return readAll(QStringLiteral("SELECT Lanz, SUM(Valor), SUM(Valor_Pago), SUM(Valor - Valor_Pago), MIN(Venc) "
                                  "FROM Movimientos WHERE %1 = ? AND Serie IN (%2) AND Moneda = ? AND "
                                  "Confirmado_Pendiente = '1'%3 GROUP BY Lanz HAVING SUM(Valor - Valor_Pago) <> 0")
                       .arg(party, series, extra),
                   {code, moneda});
}

qint64 bareHistory(const QString& party, const QString& code, const QString& series)
{
    return readAll(QStringLiteral("SELECT Lanz, Usuario, Fecha_Cobro, Venc, Factura_Legal, Recibo, Cuenta, Obs, Valor_Pago, "
                                  "Moneda FROM Movimientos WHERE %1 = ? AND Serie IN (%2) AND Valor_Pago <> 0 "
                                  "ORDER BY hora_registro DESC")
                       .arg(party, series),
                   {code});
}

void report(benchmark::State& state, const char* what, double screen, double bare)
{
    state.counters[std::string(what) + "_ms"] = screen;
    state.counters[std::string(what) + "_bare_ms"] = bare;
    state.counters[std::string(what) + "_ratio"] = screen / bare;
    std::printf("%s: screen %.1f ms, bare queries %.1f ms, ratio %.2f\n", what, screen, bare, screen / bare);
}

void BM_Deudas_Cobrar(benchmark::State& state)
{
    ensureData();
    Cobrar_Cuentas* s = Cobrar_Cuentas::get();
    const QString series = QStringLiteral("'VM', 'CC', 'CC_C'");
    for (auto _ : state) {
        const double load = best(5, [&] {
            s->Text1->setText(QStringLiteral("777"));
            // From the second run on the text is already 777, so the timer is armed by hand to
            // make each run reload.
            rt::arm(s->Timer3);
            s->Timer3->fireIfArmed();
        });
        const double bare = best(5, [&] {
            bareDebts("Cod_Cliente", "777", series, "G$");
            bareDebts("Cod_Cliente", "777", series, "U$D");
        });
        report(state, "receivables load", load, bare);
        const double hist = best(5, [&] { s->Command1->press(); });
        // VM is left out here: the history lists payments, and this customer's were seeded as CC.
        const double bareH = best(5, [&] { bareHistory("Cod_Cliente", "777", "'CC', 'CC_C'"); });
        report(state, "receivables history", hist, bareH);
        std::printf("receivables: %d documents listed, %d history lines\n", s->MSHFlexGrid1->Rows() - 1,
                    s->MSHFlexGrid2->Rows() - 1);
    }
    s->Unload();
}
MARVO_BENCHMARK(BM_Deudas_Cobrar)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Deudas_Pagar(benchmark::State& state)
{
    ensureData();
    Pagar_Cuentas* s = Pagar_Cuentas::get();
    const QString series = QStringLiteral("'G', 'C', 'CH', 'PC'");
    for (auto _ : state) {
        const double load = best(5, [&] {
            s->Text1->setText(QStringLiteral("888"));
            rt::arm(s->Timer3);
            s->Timer3->fireIfArmed();
        });
        const double bare = best(5, [&] {
            // Every row seeded for this supplier has Credito_contado '1', so the extra condition
            // removes none of them.
            bareDebts("Cod_Proveedor", "888", series, "U$D", " AND Credito_contado = '1'");
            bareDebts("Cod_Proveedor", "888", series, "G$", " AND Credito_contado = '1'");
        });
        report(state, "payables load", load, bare);
        const double hist = best(5, [&] { s->Command1->press(); });
        const double bareH = best(5, [&] { bareHistory("Cod_Proveedor", "888", "'PC'"); });
        report(state, "payables history", hist, bareH);
    }
    s->Unload();
}
MARVO_BENCHMARK(BM_Deudas_Pagar)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
