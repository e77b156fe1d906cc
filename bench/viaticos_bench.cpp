// The travel-allowance screen on 20,000 allowances and 1,000,000 ledger rows
// (benchdata::ledgerRows()): the branch's list and the movements of one allowance, each
// measured from arming the screen's timer to the filled grid, beside the bare query over the
// same rows (executed and every value read), with the ratio of the two. The movement query must
// use the `Cod_Viatico` index.
#include "BenchData.h"

#include "allowances/Control_Viaticos.h"
#include "allowances/Viaticos.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int kViaticos = 20000;
const int kMovimientos = benchdata::ledgerRows();
constexpr int kElegido = 7777;  // the allowance whose movements are measured

void preparar()
{
    // Another benchmark may have rebuilt the database meanwhile: the data is checked, not remembered.
    Comandos_Consultas::Abrir_MYCONEX();
    if (testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM control_viaticos")).toInt() == kViaticos &&
        testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt() == kMovimientos)
        return;
    testsupport::exec(QStringLiteral("TRUNCATE TABLE control_viaticos"));
    testsupport::exec(QStringLiteral("TRUNCATE TABLE Movimientos"));
    testsupport::exec(QStringLiteral("TRUNCATE TABLE saldos_cuentas"));
    // Half of the allowances belong to QUELMA; one in ten is pending.
    testsupport::exec(QStringLiteral(
        "INSERT INTO control_viaticos (Cod_Mov_Viatico, Sucursal, Fecha_Viatico, Cod_Caja, CAJA, VALOR, MONEDA, OBS, "
        "ESTADO, USUARIO, Cod_Responsable, RESPONSABLE, Lanz_Caja) "
        "SELECT seq, IF(seq % 2 = 0, 'QUELMA', 'ENCARNACION'), '2026-01-01' + INTERVAL seq MINUTE, '1', 'CAJA CENTRAL', "
        "seq * 1000, IF(seq % 3 = 0, 'U$D', 'G$'), CONCAT('VIAJE ', seq), IF(seq % 10 = 0, '0', '1'), 'ANA', '12', "
        "CONCAT('FUNCIONARIO ', seq % 300), seq FROM seq_1_to_%1").arg(kViaticos));
    // Every fifth ledger row belongs to an allowance (about ten rows each), the rest to none.
    benchdata::fillLedger([] {
        testsupport::exec(QStringLiteral(
            "INSERT INTO Movimientos (Serie, Fecha, Lanz, Cod_Proveedor, Proveedor, Obs, Valor, Cuenta_Salida, Cod_Cuenta, "
            "Lanz_Caja, Lanz_rh, Funcionario, Produto, Cod_Viatico, Confirmado_Pendiente) "
            "SELECT ELT(1 + seq % 5, 'C_G', 'RH_A', 'TR_V_E', 'G', 'TR_C'), '2026-01-01' + INTERVAL seq % 300 DAY, seq, "
            "'31', 'HOTEL SUR', 'NOCHE', 1000 + seq % 997, 1000 + seq % 997, '7', 1000000 + seq, seq, 'FUNCIONARIO', "
            "'ENVIADO A CAJA CENTRAL', IF(seq % 5 < 3, CAST(1 + (seq DIV 5) % %2 AS CHAR), '0'), '1' "
            "FROM seq_1_to_%1").arg(kMovimientos).arg(kViaticos));
    });
    testsupport::exec(QStringLiteral("ANALYZE TABLE control_viaticos, Movimientos"));
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("BENCH"), QStringLiteral("TODOS"));
    Comandos_Consultas::Abrir_MYCONEX();
}

bool usaIndice()
{
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("EXPLAIN ") + viaticos::movementsSql(),
                               {QString::number(kElegido), 0});
    while (q.next())
        if (q.record().indexOf(QStringLiteral("key")) >= 0 &&
            q.value(q.record().indexOf(QStringLiteral("key"))).toString() == QLatin1String("idx_mov_viatico"))
            return true;
    return false;
}

void BM_ViaticosLista(benchmark::State& state)
{
    preparar();
    Control_Viaticos* f = Control_Viaticos::get();
    f->Timer2->fireIfArmed();
    const int filas = kViaticos / 2;
    benchdata::measureAgainstBare(
        state, {viaticos::listSql(), {QStringLiteral("QUELMA")}},
        [f] {
            QElapsedTimer t;
            t.start();
            f->Combo3_Click();
            f->Timer2->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
            return t.nsecsElapsed();
        },
        filas, "screen", "allowance list of a branch");
    if (f->MSHFlexGrid1->Rows() != filas + 1) state.SkipWithError("the list does not show the branch's allowances");
    f->Unload();
}

void BM_ViaticosMovimientos(benchmark::State& state)
{
    preparar();
    const bool indice = usaIndice();
    if (!indice) state.SkipWithError("the movement query does not use idx_mov_viatico");
    Control_Viaticos* f = Control_Viaticos::get();
    f->Timer2->fireIfArmed();
    f->Label6->setCaption(QString::number(kElegido));
    f->Text28->setText(QStringLiteral("0"));
    f->Text9->setText(QStringLiteral("G$"));
    const int filas = int(rt::db::scalar(Comandos_Consultas::MYCONEX(),
                                         QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Cod_Viatico = ? AND "
                                                        "Serie IN ('C_G', 'RH_A', 'TR_V_E')"),
                                         {QString::number(kElegido)})
                              .toInt());
    benchdata::measureAgainstBare(
        state, {viaticos::movementsSql(), {QString::number(kElegido), 0}},
        [f] {
            QElapsedTimer t;
            t.start();
            rt::arm(f->Timer1);
            f->Timer1->fireIfArmed();
            benchmark::DoNotOptimize(f->Label1->Caption());
            return t.nsecsElapsed();
        },
        filas, "screen", indice ? "movements of one allowance (idx_mov_viatico used)" : "movements of one allowance");
    state.counters["index"] = indice ? 1 : 0;
    f->Unload();
}

}  // namespace

MARVO_BENCHMARK(BM_ViaticosLista)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
MARVO_BENCHMARK(BM_ViaticosMovimientos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
