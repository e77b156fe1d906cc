// Purchase orders on large tables: 10,000 orders with 100,000 lines. The order list of one
// branch (2,000 orders) is timed from the branch choice to the filled grid, and the
// "ULT. PRECIO" look-up from the typed product code to the filled fields, each beside its
// bare query; the plans are printed so that the use of the lines' indexes on `Cod_Orden`
// and `Cod_Produto` shows (goal 1.5).
//
//   marvo_bench --benchmark_filter=Purchasing
#include "BenchData.h"
#include "purchasing/Control_Orden_Compra.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace {

using benchdata::Query;

constexpr int kOrders = 10000;
constexpr int kLines = 100000;

void prepareOrders()
{
    static bool done = false;
    if (done) return;
    done = true;
    benchdata::fillCatalogTables();
    // One order in five belongs to QUELMA, 2,000 in all. One in three has Estado '0' and no
    // invoice date; the others have '1' and a date. The space after each SQL % matters, because
    // QString::arg would take a % followed by a digit as a place to fill.
    testsupport::exec(QStringLiteral(
        "INSERT INTO orden_compra (Cod_Mov_Orden, Sucursal, Fecha_Orden, Cod_Provedor, Proveedor, Obs, Estado, USUARIO, "
        "Fecha_Factura) SELECT seq, IF(seq % 5 = 0, 'QUELMA', 'ENCARNACION'), '2024-01-01' + INTERVAL (seq % 365) DAY, "
        "seq % 1000 + 1, CONCAT('PROVEEDOR ', seq % 1000 + 1), 'ENTREGA EN OBRA', IF(seq % 3 = 0, '0', '1'), 'ANA', "
        "IF(seq % 3 = 0, NULL, '2024-01-05' + INTERVAL (seq % 365) DAY) FROM seq_1_to_%1")
                          .arg(kOrders));
    testsupport::exec(QStringLiteral(
        "INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, Total, Cod_proyecto, Proyecto) "
        "SELECT (seq - 1) DIV 10 + 1, seq % 5000 + 1, CONCAT('PRODUCTO ', seq % 5000 + 1), seq % 7 + 1, "
        "seq % 900 + 100, (seq % 7 + 1) * (seq % 900 + 100), seq % 50, CONCAT('PROYECTO ', seq % 50) "
        "FROM seq_1_to_%1")
                          .arg(kLines));
    testsupport::exec(QStringLiteral("ANALYZE TABLE orden_compra, orden_compra_itens"));
    Comandos_Consultas::Abrir_BD_S();
}

// The inner join would drop an order without lines, but the fill gives each one ten, so the result
// is one row per QUELMA order, summed from 20,000 lines.
const Query kList{QStringLiteral("SELECT o.Cod_Mov_Orden, DATE_FORMAT(o.Fecha_Orden, '%d/%m/%Y'), o.Proveedor, o.Obs, "
                                 "SUM(i.Total), o.Estado, o.USUARIO "
                                 "FROM orden_compra o JOIN orden_compra_itens i ON i.Cod_Orden = o.Cod_Mov_Orden "
                                 "WHERE o.Sucursal = ? "
                                 "GROUP BY o.Cod_Mov_Orden, o.Fecha_Orden, o.Proveedor, o.Obs, o.Estado, o.USUARIO "
                                 "ORDER BY o.Estado, o.Cod_Mov_Orden DESC"),
                  {QStringLiteral("QUELMA")}};

// Estado '1' leaves out the orders filled without an invoice date. Cod_Mov settles equal dates,
// and LIMIT 1 keeps a single row.
Query lastPrice(const QString& product)
{
    return {QStringLiteral("SELECT i.Precio, o.Cod_Provedor, o.Proveedor FROM orden_compra_itens i "
                           "JOIN orden_compra o ON o.Cod_Mov_Orden = i.Cod_Orden "
                           "WHERE o.Estado = '1' AND i.Cod_Produto = ? "
                           "ORDER BY o.Fecha_Factura DESC, i.Cod_Mov DESC LIMIT 1"),
            {product}};
}

void BM_PurchasingOrderList(benchmark::State& state)
{
    prepareOrders();
    benchdata::printPlan("the order list", kList);
    Control_Orden_Compra* f = Control_Orden_Compra::get();
    f->Timer2->fireIfArmed();
    auto run = [f]() -> qint64 {
        QElapsedTimer e;
        e.start();
        // The handler is called directly and the combo box keeps the branch it holds. The 2,000
        // expected rows fit QUELMA only, since ENCARNACION has 8,000 orders.
        f->Combo3_Click();
        f->Timer2->fireIfArmed();
        benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
        return e.nsecsElapsed();
    };
    // kOrders / 5 mirrors the seq % 5 test of the fill; the two must change together.
    benchdata::measureAgainstBare(state, kList, run, kOrders / 5, "screen", "order list of a branch");
    f->Unload();
}

void BM_PurchasingLastPrice(benchmark::State& state)
{
    prepareOrders();
    const QString product = QStringLiteral("1234");
    benchdata::printPlan("the last price", lastPrice(product));
    Control_Orden_Compra* f = Control_Orden_Compra::get();
    f->Timer2->fireIfArmed();
    auto run = [f, product]() -> qint64 {
        {
            // Emptied silently, so that the clearing starts no look-up and the timed setText is a
            // real change in every run.
            const QSignalBlocker quiet(f->Text6);
            f->Text6->setText(QString());
        }
        QElapsedTimer e;
        e.start();
        // Unlike the order list, no timer is fired here: the time covers what setText itself sets
        // off, up to the reading of Text2.
        f->Text6->setText(product);
        benchmark::DoNotOptimize(f->Text2->Text());
        return e.nsecsElapsed();
    };
    benchdata::measureAgainstBare(state, lastPrice(product), run, 1, "screen", "last price of a product");
    f->Unload();
}

}  // namespace

MARVO_BENCHMARK(BM_PurchasingOrderList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
MARVO_BENCHMARK(BM_PurchasingLastPrice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
