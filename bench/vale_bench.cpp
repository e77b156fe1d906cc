// Fuel vouchers on large tables: 50,000 vouchers of one branch and 1,000,000 ledger rows
// (benchdata::ledgerRows()). The voucher list (the screen's loader filling its grid) is
// measured beside the bare query over the same rows, and a finalisation (the press of FINALIZAR
// with its checks, the station look-up, the locked voucher, the document number, the "G" row
// and the voucher update) beside the bare insert and update in one transaction, and beside the
// same bare statements with the work the finalisation cannot leave out; the ratios are
// reported.
#include "BenchData.h"
#include "allowances/Vehiculos_Vale_Combustibles.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

constexpr int kVales = 50000;
const int kMovimientos = benchdata::ledgerRows();

void prepareTables()
{
    static bool done = false;
    if (done && testsupport::scalar("SELECT COUNT(*) FROM control_vale_combustibles").toInt() >= kVales) return;
    done = true;
    // Only the tables of the vouchers are refilled: the catalog benchmarks keep theirs.
    testsupport::truncate({"control_vale_combustibles", "Movimientos", "numeradores", "Vehiculos", "Tipo_Gasto",
                           "Funcionarios"});
    testsupport::exec("INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Chapa_Vehiculo, Habilitado) "
                      "SELECT seq, CONCAT('VEHICULO ', seq), CONCAT('AAA ', seq), '1' FROM seq_1_to_50");
    // Supplier 7 is the station whatever an earlier benchmark left under that code (the
    // catalogs' suppliers fill it again when they next run).
    testsupport::exec("INSERT INTO Proveedores (Cod_Proveedores, Ruc, Ruc_Id, Proveedor, Ciudad) VALUES "
                      "(7, '80012345', '6', 'ESTACION SAN JORGE', 'LUQUE') ON DUPLICATE KEY UPDATE Ruc = '80012345', "
                      "Ruc_Id = '6', Proveedor = 'ESTACION SAN JORGE', Ciudad = 'LUQUE'");
    testsupport::exec("INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) VALUES "
                      "(10, 'COMBUSTIBLE VEHICULOS', '1', 'ADMINISTRACION')");
    testsupport::exec("INSERT INTO Funcionarios (Cod_Funcionario, Nombre) VALUES (5, 'JUAN BENITEZ')");
    // Every third voucher is finished; all belong to the listed branch.
    testsupport::exec(QStringLiteral(
        "INSERT INTO control_vale_combustibles (Fecha_Vale, Cod_Vehiculo, Vehiculo, Chapa, Valor_Vale, Kilometrage, "
        "Combustible, Cod_Funcionario, Funcionario, Cod_Surtidor, Surtidor, Estado, Usuario, Sucursal, Cod_Tipo_Gasto) "
        "SELECT DATE_ADD('2020-01-01', INTERVAL seq % 1500 DAY), 1 + seq % 50, CONCAT('VEHICULO ', 1 + seq % 50), "
        "'AAA 1', 100000 + seq, seq, 'DIESEL COMUN', '5', 'JUAN BENITEZ', '7', 'ESTACION SAN JORGE', "
        "IF(seq % 3 = 0, '1', '0'), 'ANA', 'QUELMA', '10' FROM seq_1_to_%1").arg(kVales));
    benchdata::fillLedger([] {
        testsupport::exec(QStringLiteral(
            "INSERT INTO Movimientos (Serie, Fecha, Venc, Produto, Lanz, Valor, Usuario, Sucursal, Cod_Proveedor, "
            "Proveedor, Moneda, Credito_contado, Reg_Status) "
            "SELECT 'G', DATE_ADD('2020-01-01', INTERVAL seq % 1500 DAY), DATE_ADD('2020-01-01', INTERVAL seq % 1500 DAY), "
            "CONCAT('GASTO ', seq), seq, 1000 + seq % 9000, 'ANA', 'QUELMA', '7', 'ESTACION SAN JORGE', 'G$', '1', '1' "
            "FROM seq_1_to_%1").arg(kMovimientos));
    });
    testsupport::exec("ANALYZE TABLE control_vale_combustibles, Movimientos");
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();
}

void session()
{
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("TODOS"));
}

// The list as the screen asks for it; the bare query reads the same rows.
const benchdata::Query kLista = {
    QStringLiteral("SELECT Cod_Vale, Fecha_Vale, Vehiculo, Valor_Vale, Funcionario, Surtidor, Estado, Usuario "
                   "FROM control_vale_combustibles WHERE Sucursal = ? ORDER BY Estado, Cod_Vale DESC"),
    {QStringLiteral("QUELMA")}};

void BM_VoucherList(benchmark::State& state)
{
    prepareTables();
    session();
    Vehiculos_Vale_Combustibles* f = Vehiculos_Vale_Combustibles::get();
    f->Timer2->fireIfArmed();
    benchdata::measureAgainstBare(
        state, kLista,
        [f] {
            QElapsedTimer t;
            t.start();
            f->Combo3_Click();
            f->Timer2->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
            return t.nsecsElapsed();
        },
        kVales, "screen", "fuel-voucher list, 50,000 vouchers");
    if (f->MSHFlexGrid1->Rows() != kVales + 1) state.SkipWithError("the list does not hold every voucher");
    f->Unload();
}

// The bare statements of a finalisation: the next Lanz, one "G" row and the voucher update,
// in one transaction.
qint64 bareFinalisation(qint64 vale)
{
    QSqlDatabase c = Comandos_Consultas::BD_S();
    QElapsedTimer t;
    t.start();
    rt::db::transact(c, {}, [&] {
        const qint64 lanz =
            rt::db::scalar(c, QStringLiteral("SELECT COALESCE(MAX(Lanz), 0) + 1 FROM Movimientos FOR UPDATE")).toLongLong();
        rt::db::exec(c,
                     QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Venc, Produto, Lanz, Valor, Valor_Exenta, "
                                    "Usuario, Sucursal, Cod_Proveedor, Moneda, Credito_contado, Reg_Status) "
                                    "VALUES ('G', '2024-03-07', '2024-03-07', 'VALE', ?, 1000, 1000, 'ANA', 'QUELMA', "
                                    "'7', 'G$', '1', '1')"),
                     {lanz});
        rt::db::exec(c,
                     QStringLiteral("UPDATE control_vale_combustibles SET Fecha_Abastecido = '2024-03-07', "
                                    "Nota_Legal = '1', Valor_Abastecido = 1000, Litros = 10, Precio_Litro = 100, "
                                    "Estado = '1', Lanz = ? WHERE Cod_Vale = ? AND Estado = '0'"),
                     {lanz, vale});
    });
    return t.nsecsElapsed();
}

// The same with the work a finalisation cannot do without, bare: the station's row (its tax
// number and city go into the ledger row), the voucher locked and its state read again
// inside the transaction (another station may have finalised it meanwhile), the document
// number taken from its counter row (which serialises the writers of the number on one
// server and across a cluster) in place of the bare maximum, and the ledger row and the
// voucher update with every column the finalisation writes, their values bound.
qint64 bareFinalisationWithChecks(qint64 vale)
{
    QSqlDatabase c = Comandos_Consultas::BD_S();
    QElapsedTimer t;
    t.start();
    QSqlQuery s = rt::db::exec(c,
                               QStringLiteral("SELECT Cod_Proveedores, Proveedor, Ciudad, Ruc, Ruc_Id FROM Proveedores "
                                              "WHERE Cod_Proveedores = ?"),
                               {7});
    if (!s.next()) return t.nsecsElapsed();
    const QString ciudad = s.value(2).toString();
    const QString ruc = s.value(3).toString() + QLatin1Char('-') + s.value(4).toString();
    const QString texto = QStringLiteral("VALE COMBUSTIBLE Nº %1, PARA VEHICULO 1").arg(vale);
    const QDate fecha(2024, 3, 7);
    rt::db::transact(c, {}, [&] {
        QSqlQuery v = rt::db::exec(c,
                                   QStringLiteral("SELECT Estado, NOW() FROM control_vale_combustibles "
                                                  "WHERE Cod_Vale = ? FOR UPDATE"),
                                   {vale});
        if (!v.next() || v.value(0).toString() != QLatin1String("0")) return;
        const QTime hora = v.value(1).toDateTime().time();
        const qint64 lanz = rt::db::nextNumber(c, QStringLiteral("Movimientos"), QStringLiteral("Lanz"));
        rt::db::exec(c,
                     QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Produto, Produto, Factura_Legal, "
                                    "Cantidad, Precio_Unitario, Valor, Usuario, Sucursal, Clase_Movimiento, Obs, "
                                    "Reg_Status, Ciudad, Credito_contado, Con_Factura, Valor_Exenta, Cod_Central_Costo, "
                                    "Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Vehiculo, Vehiculo, Moneda, "
                                    "Cod_Proveedor, Proveedor, Ruc, Kilometrage, Lanz, Hora) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?)"),
                     {QStringLiteral("G"), fecha, fecha, QStringLiteral("0"), texto, QStringLiteral("1"),
                      QStringLiteral("1.00"), QStringLiteral("1000.00"), QStringLiteral("1000.00"),
                      QStringLiteral("ANA"), QStringLiteral("QUELMA"), QStringLiteral("4"), texto,
                      QStringLiteral("1"), ciudad, QStringLiteral("1"), QStringLiteral("S"),
                      QStringLiteral("1000.00"), QStringLiteral("1"), QStringLiteral("ADMINISTRACION"),
                      QStringLiteral("10"), QStringLiteral("COMBUSTIBLE VEHICULOS"), QStringLiteral("1"),
                      QStringLiteral("VEHICULO 1"), QStringLiteral("G$"), QStringLiteral("7"),
                      QStringLiteral("ESTACION SAN JORGE"), ruc, QStringLiteral("1000"), lanz, hora});
        rt::db::exec(c,
                     QStringLiteral("UPDATE control_vale_combustibles SET Fecha_Abastecido = ?, Nota_Legal = ?, "
                                    "Valor_Abastecido = ?, Litros = ?, Precio_Litro = ?, Estado = '1', Lanz = ? "
                                    "WHERE Cod_Vale = ? AND Estado = '0'"),
                     {fecha, QStringLiteral("1"), QStringLiteral("1000.00"), QStringLiteral("10.00"),
                      QStringLiteral("100.00"), lanz, vale});
    });
    return t.nsecsElapsed();
}

qint64 screenFinalisation(Vehiculos_Vale_Combustibles* f, qint64 vale)
{
    // Not timed: the voucher is shown as a pick leaves it, and FINALIZAR opens the invoice.
    f->Limpiar_Vale();
    f->Label6->setCaption(QString::number(vale));
    f->Text3->setText(QStringLiteral("05/03/2024"));
    f->Text1->setText(QStringLiteral("1"));
    f->Combo2->setText(QStringLiteral("VEHICULO 1"));
    f->Text5->setText(QStringLiteral("100.000"));
    f->Text4->setText(QStringLiteral("1000"));
    f->Text2->setText(QStringLiteral("DIESEL COMUN"));
    f->Text13->setText(QStringLiteral("5"));
    f->Text9->setText(QStringLiteral("7"));
    f->Combo1->setText(QStringLiteral("ESTACION SAN JORGE"));
    f->Text6->setText(QStringLiteral("10"));
    f->Text15->setText(QStringLiteral("1"));
    f->Command3->setCaption(QStringLiteral("FINALIZAR"));
    f->MaskEdBox1->setText(QStringLiteral("07/03/2024"));
    f->Text10->setText(QStringLiteral("1"));
    f->Text7->setText(QStringLiteral("1.000"));
    f->Text8->setText(QStringLiteral("10"));
    f->Text11->setText(QStringLiteral("100"));
    QElapsedTimer t;
    t.start();
    f->Command3_Click();
    return t.nsecsElapsed();
}

void BM_Finalisation(benchmark::State& state)
{
    prepareTables();
    session();
    Vehiculos_Vale_Combustibles* f = Vehiculos_Vale_Combustibles::get();
    // Pending vouchers, three per iteration (one for each side).
    QList<qint64> pendientes;
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(),
                               QStringLiteral("SELECT Cod_Vale FROM control_vale_combustibles WHERE Estado = '0' "
                                              "ORDER BY Cod_Vale LIMIT 3000"));
    while (q.next()) pendientes << q.value(0).toLongLong();
    int next = 0;
    double bareNs = 0;
    double checkedNs = 0;
    double screenNs = 0;
    const int antes = testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt();
    for (auto _ : state) {
        if (next + 3 > pendientes.size()) {
            state.SkipWithError("not enough pending vouchers");
            break;
        }
        bareNs += double(bareFinalisation(pendientes[next++]));
        checkedNs += double(bareFinalisationWithChecks(pendientes[next++]));
        const qint64 s = screenFinalisation(f, pendientes[next++]);
        screenNs += double(s);
        state.SetIterationTime(double(s) / 1e9);
    }
    const int despues = testsupport::scalar("SELECT COUNT(*) FROM Movimientos").toInt();
    if (despues - antes != 3 * int(state.iterations())) state.SkipWithError("a finalisation wrote no row");
    const double n = double(state.iterations());
    state.counters["bare_ms"] = bareNs / n / 1e6;
    state.counters["checked_ms"] = checkedNs / n / 1e6;
    state.counters["screen_ms"] = screenNs / n / 1e6;
    state.counters["ratio"] = bareNs > 0 ? screenNs / bareNs : 0;
    state.counters["ratio_checked"] = checkedNs > 0 ? screenNs / checkedNs : 0;
    std::printf("fuel-voucher finalisation, %d ledger rows: screen %.2f ms, bare insert and update %.2f ms, "
                "ratio %.2f; bare with the station read, the locked voucher, the counter and the whole row %.2f ms, "
                "ratio %.2f (goal 1.5)\n",
                kMovimientos, screenNs / n / 1e6, bareNs / n / 1e6, bareNs > 0 ? screenNs / bareNs : 0, checkedNs / n / 1e6,
                checkedNs > 0 ? screenNs / checkedNs : 0);
    f->Unload();
}

}  // namespace

MARVO_BENCHMARK(BM_VoucherList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
MARVO_BENCHMARK(BM_Finalisation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
