// The human-resources screen on 2,000 employees and 1,000,000 ledger rows
// (benchdata::ledgerRows()), 200,000 of them payroll (100 per employee: 40 salary items, 10
// advances, 40 settlement lines and 10 settlements): one employee's account, his payment
// history with one settlement's detail, and the monthly salary run for everybody, each beside
// the bare statements over the same rows, with the ratio of the two.
#include "BenchData.h"

#include "hr/RRHH.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

constexpr int kEmpleados = 2000;
const int kMovimientos = benchdata::ledgerRows();
constexpr int kNomina = 200000;
constexpr int kElegido = 777;                  // the employee whose account and history are read
constexpr int kLiquidacion = kElegido * 10 + 6;  // one of his settlements (four lines)

void preparar()
{
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
    session::Session s;
    s.userCode = QStringLiteral("1");
    s.login = QStringLiteral("BENCH");
    s.scope = QStringLiteral("TODOS");
    s.branch = QStringLiteral("QUELMA");
    s.employeeCode = QStringLiteral("0");
    session::Session::begin(s);
    if (testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Funcionarios")).toInt() == kEmpleados &&
        testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt() == kMovimientos &&
        testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Lanz_rh <> 0")).toInt() ==
            kNomina - kEmpleados * 10)
        return;
    testsupport::exec(QStringLiteral("TRUNCATE TABLE Funcionarios"));
    testsupport::exec(QStringLiteral("TRUNCATE TABLE Movimientos"));
    testsupport::exec(QStringLiteral("TRUNCATE TABLE saldos_cuentas"));
    testsupport::exec(QStringLiteral("TRUNCATE TABLE numeradores"));
    testsupport::exec(QStringLiteral("TRUNCATE TABLE Cambio"));
    testsupport::exec(QStringLiteral("INSERT INTO Cambio (Fecha, USD_GS) VALUES ('2026-01-01', 7300.4)"));
    // One employee in ten is paid in dollars.
    testsupport::exec(QStringLiteral(
        "INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Fecha_Entrada, Fecha_Salida, Sueldo, Moneda, Habilitado, "
        "Hierarquia, Sucursal, Cargo, Mes_Sueldo) SELECT seq, CONCAT('FUNCIONARIO ', seq), '2020-01-01', '2099-12-31', "
        "IF(seq % 10 = 0, 900, 2500000 + seq), IF(seq % 10 = 0, 'U$D', 'G$'), '1', 'B', "
        "IF(seq % 2 = 0, 'QUELMA', 'ENCARNACION'), 'TECNICO', 0 FROM seq_1_to_%1").arg(kEmpleados));
    // Payroll, position k (0..99) of employee e: 0-39 salary items, 40-49 advances out of a
    // box, 50-89 settlement lines (four per settlement, each paying half of salary item
    // k - 50), 90-99 the cash rows of the employee's ten settlements (the first before June 2014).
    benchdata::fillLedger([] {
        testsupport::exec(QStringLiteral(
            "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Funcionario, Funcionario, Lanz_rh, Lanz_Caja, "
            "RH_Credito, RH_Debito, Valor_Pago, Cuenta_Salida, Debito_Credito_rh, Cod_Asiento_rh, Asiento_rh, Obs, "
            "Confirmado_Pendiente, Cod_Cuenta, Cuenta, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Central_Costo, Central_Costo) "
            "SELECT ELT(1 + (k >= 40) + (k >= 50) + (k >= 90), 'RH', 'RH_A', 'RH_L', 'RH_LC'), "
            "  IF(k = 90, '2014-05-01', '2024-01-01' + INTERVAL k DAY), "
            "  IF(k = 90, '2014-05-01', '2024-01-01' + INTERVAL k DAY), e, CONCAT('FUNCIONARIO ', e), "
            "  CASE WHEN k < 50 THEN k * %2 + e WHEN k < 90 THEN (k - 50) * %2 + e ELSE 0 END, "
            "  CASE WHEN k < 40 THEN 0 WHEN k < 50 THEN 1000000 + n WHEN k < 90 THEN e * 10 + (k - 50) DIV 4 "
            "       ELSE e * 10 + (k - 90) END, "
            "  IF(k < 40, 1000000, 0), CASE WHEN k BETWEEN 40 AND 49 THEN 100000 WHEN k BETWEEN 50 AND 89 THEN 500000 "
            "       ELSE 0 END, IF(k BETWEEN 50 AND 89, 500000, 0), "
            "  CASE WHEN k BETWEEN 40 AND 49 THEN 100000 WHEN k >= 90 THEN 2000000 ELSE 0 END, "
            "  IF(k BETWEEN 40 AND 49, '1', '0'), '10', IF(k BETWEEN 40 AND 49, 'ANTECIPO', 'SUELDO'), "
            "  CONCAT('OBSERVACION ', k), '1', '1', 'CAJA CENTRAL', '53', 'SUELDO BASE', '7', 'GASTOS CON FUNCIONARIOS' "
            "FROM (SELECT seq AS n, 1 + (seq - 1) % %2 AS e, (seq - 1) DIV %2 AS k FROM seq_1_to_%1) s")
                              .arg(kNomina)
                              .arg(kEmpleados));
        // The rest of the ledger: expenses and their payments, no employee.
        testsupport::exec(QStringLiteral(
            "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Lanz, Valor, Cuenta_Salida, Cod_Cuenta, Cuenta, Obs, "
            "Confirmado_Pendiente, Lanz_Caja) SELECT ELT(1 + seq % 4, 'G', 'C_G', 'PC', 'TR_C'), "
            "'2024-01-01' + INTERVAL seq % 700 DAY, '2024-01-01' + INTERVAL seq % 700 DAY, seq, 1000 + seq % 997, "
            "1000 + seq % 997, '1', 'CAJA CENTRAL', 'GASTO', '1', IF(seq % 4 = 1, 2000000 + seq, 0) FROM seq_1_to_%1")
                              .arg(kMovimientos - kNomina));
    });
    testsupport::exec(QStringLiteral("ANALYZE TABLE Funcionarios, Movimientos"));
}

RRHH* abrirEmpleado()
{
    RRHH* f = RRHH::get();
    f->Timer1->fireIfArmed();
    f->Label15->setCaption(QString::number(kElegido));
    return f;
}

void BM_RrhhCuenta(benchmark::State& state)
{
    preparar();
    RRHH* f = abrirEmpleado();
    const QString emp = QString::number(kElegido);
    benchdata::measureAgainstBare(
        state, {RRHH::cuentaSql(), {emp}},
        [f] {
            QElapsedTimer t;
            t.start();
            f->Timer3->setInterval(1);
            f->Timer3->fireIfArmed();
            benchmark::DoNotOptimize(f->Label33->Caption());
            return t.nsecsElapsed();
        },
        40 + 10, "screen", "account of one employee");
    if (f->MSHFlexGrid2->Rows() != 51) state.SkipWithError("the account does not show the open items");
    f->Unload();
}

void BM_RrhhHistorial(benchmark::State& state)
{
    preparar();
    RRHH* f = abrirEmpleado();
    const QString emp = QString::number(kElegido);
    const QString lanz = QString::number(kLiquidacion);
    benchdata::measureAgainstBare(
        state,
        QList<benchdata::Query>{
            {RRHH::historialSql(), {emp, emp}},
            {QStringLiteral("SELECT Cuenta_Salida FROM Movimientos WHERE Serie = 'RH_LC' AND Lanz_Caja = ? "
                            "AND Cod_Funcionario = ? ORDER BY Cod_Movimientos LIMIT 1"),
             {lanz, emp}},
            {RRHH::detalleSql(), {emp, emp, lanz}}},
        [f] {
            QElapsedTimer t;
            t.start();
            f->Command24_Click();
            const int r = [f] {
                for (int i = 1; i < f->MSHFlexGrid4->Rows(); ++i)
                    if (f->MSHFlexGrid4->TextMatrix(i, 0) == QString::number(kLiquidacion)) return i;
                return -1;
            }();
            f->MSHFlexGrid4->clickCell(r, 1);
            f->Timer4->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid5->Rows());
            return t.nsecsElapsed();
        },
        9 + 1 + 4, "screen", "payment history and one settlement's detail");
    if (f->MSHFlexGrid4->Rows() != 10 || f->MSHFlexGrid5->Rows() != 5)
        state.SkipWithError("the history or the detail does not show the settlements");
    f->Unload();
}

// The salary run for every employee beside the bare statements: the same salary row and
// marker per employee, sent one after the other without locks or transactions.
void BM_RrhhGenerarSueldo(benchmark::State& state)
{
    preparar();
    QSqlDatabase conn = Comandos_Consultas::BD_S();
    const QDateTime ahora = rt::db::scalar(conn, QStringLiteral("SELECT NOW()")).toDateTime();
    const std::optional<rt::Decimal> tasa = rt::Decimal(7300);
    auto limpiar = [] {
        testsupport::exec(QStringLiteral("DELETE FROM Movimientos WHERE Serie = 'RH' AND Usuario = 'BENCH'"));
        testsupport::exec(QStringLiteral("UPDATE Funcionarios SET Mes_Sueldo = 0"));
    };
    auto bare = [&] {
        QElapsedTimer t;
        t.start();
        QSqlQuery q = rt::db::exec(conn, QStringLiteral("SELECT Cod_Funcionario, Nombre, Sueldo, Moneda, Sucursal "
                                                        "FROM Funcionarios WHERE Habilitado = '1' AND Mes_Sueldo <> ?"),
                                   {ahora.date().month()});
        qint64 lanz = rt::db::scalar(conn, QStringLiteral("SELECT MAX(Lanz_rh) FROM Movimientos")).toLongLong();
        while (q.next()) {
            const rt::Decimal sueldo = rt::Decimal::fromVariant(q.value(2));
            const rt::Decimal gs = q.value(3).toString() == QLatin1String("G$") ? sueldo : *tasa * sueldo;
            rt::db::exec(conn,
                         QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Cliente, Cliente, Cod_Produto, "
                                        "Produto, Lanz, Factura_Legal, Cantidad, Precio_Unitario, Confirmado_Pendiente, "
                                        "Usuario, Sucursal, Obs, Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, "
                                        "Tipo_Gasto, Fecha_Cobro, Moneda, Cod_Funcionario, Funcionario, Cod_Asiento_rh, "
                                        "Asiento_rh, RH_Credito, Valor, RH_Debito, Lanz_rh) VALUES ('RH', ?, ?, '0', ?, "
                                        "'0', 'SUELDO', 0, '0', 0, 0, '1', 'BENCH', ?, 'SUELDO', '7', "
                                        "'GASTOS CON FUNCIONARIOS', '53', 'SUELDO BASE', ?, 'G$', ?, ?, '10', "
                                        "'SUELDO BASE', ?, ?, 0, ?)"),
                         {ahora.date(), ahora.date(), q.value(1), q.value(4), ahora.date(), q.value(0), q.value(1),
                          gs.toSql(), gs.toSql(), ++lanz});
            rt::db::exec(conn, QStringLiteral("UPDATE Funcionarios SET Mes_Sueldo = ? WHERE Cod_Funcionario = ?"),
                         {ahora.date().month(), q.value(0)});
        }
        return t.nsecsElapsed();
    };
    auto run = [&] {
        QElapsedTimer t;
        t.start();
        const RRHH::Sueldos r = RRHH::generarSueldos(conn, ahora, QStringLiteral("BENCH"), tasa);
        benchmark::DoNotOptimize(r.generados);
        const qint64 ns = t.nsecsElapsed();
        if (r.generados != kEmpleados) state.SkipWithError("the run did not pay every employee");
        return ns;
    };
    limpiar();
    double bareNs = 0, runNs = 0;
    for (auto _ : state) {
        bareNs += double(bare());
        limpiar();
        const qint64 d = run();
        runNs += double(d);
        state.SetIterationTime(double(d) / 1e9);
        limpiar();
    }
    const double n = double(state.iterations());
    const double ratio = bareNs > 0 ? runNs / bareNs : 0;
    state.counters["rows"] = kEmpleados;
    state.counters["bare_ms"] = bareNs / n / 1e6;
    state.counters["run_ms"] = runNs / n / 1e6;
    state.counters["ratio"] = ratio;
    std::printf("salary run for all: %d employees, run %.1f ms, bare inserts %.1f ms, ratio %.2f (goal 1.5)\n", kEmpleados,
                runNs / n / 1e6, bareNs / n / 1e6, ratio);
}

}  // namespace

MARVO_BENCHMARK(BM_RrhhCuenta)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
MARVO_BENCHMARK(BM_RrhhHistorial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
MARVO_BENCHMARK(BM_RrhhGenerarSueldo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
