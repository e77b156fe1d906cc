// The expense screen on a ledger of 1,000,000 rows (benchdata::ledgerRows()): the list of one
// branch and its search (from the armed list timer to the formatted grid) and the balance of
// a box chosen for a payment (from the choice to the shown balance), each beside the bare
// queries over the same rows (executed and every value read), and the ratio of the two; the
// search also beside its one statement in the list's order, which reads every line of the
// branch for a text no line holds.
#include "BenchData.h"

#include "expenses/Lanz_Gasto.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <cstdio>

namespace {

void prepareLedger()
{
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::resetDatabase(false);
    // The private server starts with a small buffer pool; a ledger of this size fills faster
    // in a larger one.
    testsupport::exec(QStringLiteral("SET GLOBAL innodb_buffer_pool_size = 536870912"));
    // A quarter of the rows are expense lines spread over ten branches, the rest payments,
    // transfers and payable payments spread over twenty boxes.
    benchdata::fillLedger([] {
        testsupport::exec(QStringLiteral(
            "INSERT INTO Movimientos (Serie, Fecha, Lanz, Sucursal, Credito_contado, Cod_Proveedor, Proveedor, Obs, Valor, "
            "Moneda, Confirmado_Pendiente, Reg_Status, Usuario, Cod_Cuenta, Cuenta_Entrada, Cuenta_Salida, Valor_Pago, "
            "Fecha_Cobro) "
            "SELECT ELT(seq % 4 + 1, 'G', 'C_G', 'TR_C', 'PC'), DATE('2020-01-01') + INTERVAL (seq % 1500) DAY, seq, "
            "IF(seq % 10 = 0, 'QUELMA', CONCAT('SUCURSAL ', seq % 10)), IF(seq % 3 = 0, '1', '0'), seq % 500, "
            "CONCAT('PROVEEDOR ', seq % 500), CONCAT('GASTO ', seq), seq % 100000, IF(seq % 7 = 0, 'U$D', 'G$'), "
            "IF(seq % 5 = 0, '0', '1'), IF(seq % 11 = 0, '0', '1'), 'ADMIN', IF(seq % 4 = 0, '0', seq % 20 + 1), "
            "IF(seq % 4 = 2, seq % 1000, 0), IF(seq % 4 = 1, seq % 700, 0), IF(seq % 4 = 0, 0, seq % 700), "
            "DATE('2020-01-01') + INTERVAL (seq % 1500) DAY FROM seq_1_to_%1")
                              .arg(benchdata::ledgerRows()));
    });
    testsupport::exec(QStringLiteral("INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda) "
                                     "SELECT seq, CONCAT('CAJA ', LPAD(seq, 2, '0')), 'G$' FROM seq_1_to_20"));
    testsupport::exec(QStringLiteral("INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')"));
    testsupport::exec(QStringLiteral("ANALYZE TABLE Movimientos, Cuentas"));
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("ADMIN"), QStringLiteral("TODOS"));
    Login* l = Login::get();
    l->Text1->setText(QStringLiteral("ADMIN"));
    l->Text3->setText(QStringLiteral("1"));
    l->Text5->setText(QStringLiteral("TODOS"));
    l->Text4->setText(QStringLiteral("QUELMA"));
    Comandos_Consultas::Abrir_MYCONEX();
}

void BM_ExpenseListOfOneBranch(benchmark::State& state)
{
    prepareLedger();
    Lanz_Gasto* f = Lanz_Gasto::get();
    const benchdata::Query list{Lanz_Gasto::listaSql(), {QStringLiteral("QUELMA")}};
    benchdata::printPlan("the expense list of one branch", list);
    benchdata::measureAgainstBare(
        state, list,
        [f] {
            QElapsedTimer t;
            t.start();
            rt::arm(f->Timer1);
            f->Timer1->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
            return t.nsecsElapsed();
        },
        300, "screen", "expense list of one branch");
}
MARVO_BENCHMARK(BM_ExpenseListOfOneBranch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The search of the list by a text that more than 100 lines hold (the first 100 found, read
// in the list's order within the window) and by one that no line holds (the window read, then
// one pass over the ledger), beside the statements the search runs.
void BM_ExpenseSearchOfOneBranch(benchmark::State& state, const char* texto, const char* label)
{
    prepareLedger();
    Lanz_Gasto* f = Lanz_Gasto::get();
    const QString like = QStringLiteral("%") + QString::fromLatin1(texto) + QStringLiteral("%");
    // As the screen binds them: a text that reads as no date, amount or number binds NULL for
    // each (an amount bound as an empty text would match every amount of 0).
    const QVariantList binds{QStringLiteral("QUELMA"), QVariant(QMetaType(QMetaType::QDate)), like, QVariant(),
                             QVariant(QMetaType(QMetaType::LongLong)), like, like, like, like};
    QList<benchdata::Query> searches{{Lanz_Gasto::ramaLargaSql(), {QStringLiteral("QUELMA")}},
                                     {Lanz_Gasto::busquedaVentanaSql(), binds}};
    benchdata::printPlan(label, searches[1]);
    // The row that tells a long branch (none on a ledger whose branch is short).
    int total = 0;
    benchdata::bareQuery(searches[0], total);
    int rows = 0;
    benchdata::bareQuery(searches[1], rows);
    if (rows < 100) {
        searches.append({Lanz_Gasto::busquedaCompletaSql(), binds});
        benchdata::printPlan("the same search in one pass over the ledger", searches[2]);
        benchdata::bareQuery(searches[2], rows);
    }
    total += rows;
    int ordered = 0;
    std::printf("the same search in the list's order alone: %.1f ms\n",
                double(benchdata::bareQuery({Lanz_Gasto::busquedaSql(), binds}, ordered)) / 1e6);
    benchdata::measureAgainstBare(
        state, searches,
        [f, texto] {
            QElapsedTimer t;
            t.start();
            f->Text21->setText(QString::fromLatin1(texto));
            rt::arm(f->Timer1);
            f->Timer1->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
            return t.nsecsElapsed();
        },
        total, "screen", label);
    f->Text21->setText(QString());
}
MARVO_BENCHMARK_CAPTURE(BM_ExpenseSearchOfOneBranch, many, "PROVEEDOR 2", "expense search of one branch, 100 found")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
MARVO_BENCHMARK_CAPTURE(BM_ExpenseSearchOfOneBranch, none, "NADA COINCIDE", "expense search of one branch, a text no line holds")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_BoxBalanceForAPayment(benchmark::State& state)
{
    prepareLedger();
    Lanz_Gasto* f = Lanz_Gasto::get();
    f->Command2_Click();  // the payment frame with every box
    const int item = f->Combo1->findText(QStringLiteral("CAJA 07"));
    const benchdata::Query balance{
        QStringLiteral("SELECT COALESCE(SUM(Cuenta_Entrada - Cuenta_Salida), 0) FROM Movimientos WHERE Cod_Cuenta = ?"),
        {QStringLiteral("7")}};
    benchdata::measureAgainstBare(
        state, balance,
        [f, item] {
            QElapsedTimer t;
            t.start();
            f->Combo1->setCurrentIndex(item);
            emit f->Combo1->activated(item);
            benchmark::DoNotOptimize(f->Label11->Caption());
            return t.nsecsElapsed();
        },
        1, "screen", "box balance for a payment");
}
MARVO_BENCHMARK(BM_BoxBalanceForAPayment)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
