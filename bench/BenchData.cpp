/*
 * Fills the tables the benchmarks read and times a piece of work beside the bare statements it
 * stands for. The fills write through the test server's own connection, while the plans and bare
 * queries read through MYCONEX, which must be open before they are called. A measure takes a list
 * of statements down to one timed read of each, adds up the times and rows, and sets them against
 * the time the caller's function returns. Errors travel as exceptions up to the guard, which turns
 * them into a failed benchmark.
 */
#include "BenchData.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace benchdata {

void guard(benchmark::State& state, const std::function<void()>& body)
{
    // The error set on the state is what the reporter in bench_main.cpp collects, so a throw here
    // ends in exit code 1 after the remaining benchmarks have run.
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    } catch (...) {
        state.SkipWithError("the benchmark failed");
    }
}

int ledgerRows()
{
    // Worked out on the first call and kept, so every benchmark gets the same size and the notice
    // is printed once. Unset, not a number, 0 or -5 gives 1000000; 50000 prints the notice and
    // gives 210000; 300000 is taken as it is.
    static const int rows = [] {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("MARVO_BENCH_LEDGER_ROWS", &ok);
        const int asked = ok && n > 0 ? n : 1000000;
        if (asked >= kSmallestLedgerRows) return asked;
        std::printf("ledger of %d rows: the smallest every benchmark's own rows fit in\n", kSmallestLedgerRows);
        return kSmallestLedgerRows;
    }();
    return rows;
}

void fillLedger(const std::function<void()>& fill)
{
    // The keys as the server shows them, one line each: "KEY `name` (`a`,`b` DESC)".
    QSqlQuery show(testsupport::db());
    QStringList drops, adds;
    if (show.exec(QStringLiteral("SHOW CREATE TABLE Movimientos")) && show.next())
        for (QString line : show.value(1).toString().split(QLatin1Char('\n'))) {
            line = line.trimmed();
            // Primary and unique keys begin with other words, so they stay in place during the
            // fill.
            if (!line.startsWith(QLatin1String("KEY "))) continue;
            // The comma only separates lines of the CREATE TABLE. What is left is reused word for
            // word, so column order and DESC survive: "KEY `name` (`a`,`b` DESC)," gives "DROP KEY
            // `name`" and "ADD KEY `name` (`a`,`b` DESC)".
            if (line.endsWith(QLatin1Char(','))) line.chop(1);
            const QString name = line.section(QLatin1Char('`'), 1, 1);
            drops << QStringLiteral("DROP KEY `%1`").arg(name);
            adds << QStringLiteral("ADD ") + line;
        }
    // The box balances' triggers too, as db/schema.sql made them: the balances are counted
    // from the rows once, as a move counts them.
    QStringList triggers, creates;
    QSqlQuery list(testsupport::db());
    if (list.exec(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() "
                                 "AND EVENT_OBJECT_TABLE = 'Movimientos' AND TRIGGER_NAME LIKE 'movimientos\\_saldo\\_%'")))
        while (list.next()) triggers << list.value(0).toString();
    for (const QString& t : triggers) {
        QSqlQuery c(testsupport::db());
        // The trigger's text has to be read before the drop, since the server no longer has it
        // afterwards.
        if (c.exec(QStringLiteral("SHOW CREATE TRIGGER `%1`").arg(t)) && c.next())
            creates << c.value(c.record().indexOf(QStringLiteral("SQL Original Statement"))).toString();
        testsupport::exec(QStringLiteral("DROP TRIGGER `%1`").arg(t));
    }
    // All keys go in one ALTER, and come back in one, so the table is altered once each way rather
    // than once per key.
    if (!drops.isEmpty()) testsupport::exec(QStringLiteral("ALTER TABLE Movimientos ") + drops.join(QStringLiteral(", ")));
    fill();
    if (!adds.isEmpty()) testsupport::exec(QStringLiteral("ALTER TABLE Movimientos ") + adds.join(QStringLiteral(", ")));
    if (!triggers.isEmpty()) {
        // The old balances go first and are summed again from the whole table, rows from before
        // the fill included. The triggers return last, when the rows are already counted. Without
        // triggers the balances are left alone.
        testsupport::exec(QStringLiteral("DELETE FROM saldos_cuentas"));
        testsupport::exec(QStringLiteral("INSERT INTO saldos_cuentas (Cod_Cuenta, Saldo) SELECT Cod_Cuenta, "
                                         "SUM(Cuenta_Entrada - Cuenta_Salida) FROM Movimientos GROUP BY Cod_Cuenta"));
        for (const QString& c : creates) testsupport::exec(c);
    }
}

// Needs at least one run, as the middle element is read without a check. 15 runs give v[7], the
// eighth fastest; an even count gives the upper of the two middle times.
double medianMs(const std::function<void()>& work, int runs)
{
    std::vector<double> v;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        v.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fillCatalogTables()
{
    // Other benchmarks reset the database between runs: the tables are filled again
    // whenever they no longer hold this data.
    const QString filled = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Proveedores WHERE Proveedor LIKE 'PROVEEDOR %') = %1 "
        "AND (SELECT COUNT(*) FROM produtos WHERE Produto LIKE 'PRODUCTO %') = %1 "
        "AND (SELECT COUNT(*) FROM Proveedores) = %1 AND (SELECT COUNT(*) FROM produtos) = %1").arg(kCatalogRows);
    if (testsupport::scalar(filled).toInt() == 1) {
        Comandos_Consultas::Abrir_MYCONEX();
        return;
    }
    testsupport::resetDatabase(false);
    testsupport::exec(QStringLiteral(
        "INSERT INTO Proveedores (Cod_Proveedores, Proveedor, Proveedor_Fantasia, Produtos, Ciudad) "
        "SELECT seq, CONCAT('PROVEEDOR ', seq, IF(seq % 100 = 0, ' ZQX', '')), CONCAT('FANTASIA ', seq), "
        "'MADERAS, HERRAJES Y TORNILLOS', 'ASUNCION' FROM seq_1_to_%1").arg(kCatalogRows));
    testsupport::exec(QStringLiteral(
        "INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Unidad, Precio_Compra, Precio_Venta_Contado, "
        "Precio_Venta_Credito, Cod_Provedor, Provedor) "
        "SELECT seq, CONCAT('PRODUCTO ', seq, IF(seq % 100 = 0, ' ZQX', '')), 'PRODUTO P/ VENTA', 'UN', "
        "seq * 7.25, seq * 10.5, seq * 12.75, '1', 'PROVEEDOR 1' FROM seq_1_to_%1").arg(kCatalogRows));
    // Refreshes the optimizer's statistics, so that plans are chosen for the rows just inserted.
    testsupport::exec(QStringLiteral("ANALYZE TABLE Proveedores, produtos"));
    Comandos_Consultas::Abrir_MYCONEX();
}

void printPlan(const char* label, const Query& q)
{
    // The statement keeps its binds, so the plan is the one for these very values.
    QSqlQuery e = rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("EXPLAIN ") + q.sql, q.binds);
    const QSqlRecord r = e.record();
    std::printf("EXPLAIN of %s:\n", label);
    while (e.next())
        std::printf("  table=%s type=%s key=%s rows=%s extra=%s\n", qPrintable(e.value(r.indexOf("table")).toString()),
                    qPrintable(e.value(r.indexOf("type")).toString()), qPrintable(e.value(r.indexOf("key")).toString()),
                    qPrintable(e.value(r.indexOf("rows")).toString()), qPrintable(e.value(r.indexOf("Extra")).toString()));
    std::fflush(stdout);
}

qint64 bareQuery(const Query& s, int& rows)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), s.sql, s.binds);
    const int cols = q.record().count();
    rows = 0;
    while (q.next()) {
        // Reading each value is part of the cost a screen also pays; DoNotOptimize keeps the
        // compiler from dropping reads whose result is unused.
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return t.nsecsElapsed();
}

// The bare queries of one operation, one after the other; rows receives the rows of all.
qint64 bareQueries(const QList<Query>& queries, int& rows)
{
    qint64 ns = 0;
    int total = 0;
    for (const Query& q : queries) {
        // bareQuery sets its count back to 0, so each statement needs its own; passing rows
        // straight through would leave only the last one's.
        int r = 0;
        ns += bareQuery(q, r);
        total += r;
    }
    rows = total;
    return ns;
}

void measureAgainstBare(benchmark::State& state, const QList<Query>& queries, const std::function<qint64()>& run,
                        int expectedRows, const char* side, const char* label)
{
    int rows = 0;
    bareQueries(queries, rows);  // warm the server's caches for both
    run();
    // Set before the loop, the error keeps the timed iterations from running, so no figure is made
    // from the wrong rows.
    if (rows != expectedRows) state.SkipWithError("the query does not return the expected rows");
    double bareNs = 0;
    double sideNs = 0;
    for (auto _ : state) {
        bareNs += double(bareQueries(queries, rows));
        const qint64 d = run();
        sideNs += double(d);
        // Only the time run() reports counts, in seconds, and not the bare queries of the same
        // iteration. It takes effect for benchmarks registered with UseManualTime.
        state.SetIterationTime(double(d) / 1e9);
    }
    // Totals become milliseconds per iteration: over 3 iterations, 30,000,000 ns bare and
    // 45,000,000 ns for the side give 10 ms, 15 ms and a ratio of 1.5.
    const double n = double(state.iterations());
    const double ratio = bareNs > 0 ? sideNs / bareNs : 0;
    state.counters["rows"] = rows;
    state.counters["bare_ms"] = bareNs / n / 1e6;
    state.counters[std::string(side) + "_ms"] = sideNs / n / 1e6;
    state.counters["ratio"] = ratio;
    if (label)
        std::printf("%s: %d rows, %s %.1f ms, bare query %.1f ms, ratio %.2f (goal 1.5)\n", label, rows, side,
                    sideNs / n / 1e6, bareNs / n / 1e6, ratio);
}

void measureAgainstBare(benchmark::State& state, const Query& query, const std::function<qint64()>& run,
                        int expectedRows, const char* side, const char* label)
{
    measureAgainstBare(state, QList<Query>{query}, run, expectedRows, side, label);
}

}  // namespace benchdata
