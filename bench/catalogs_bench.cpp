// The catalog registers on large tables: 100,000 products and 100,000 suppliers. The
// product list (empty search: the 100 highest codes; a search matching 1,000 products,
// cut at 100) and the supplier register's full list and a search matching 1,000 suppliers
// are timed from the change to the filled grid, beside the bare query over the same rows
// (executed and every value read); the ratio of the two is reported (goal 1.5).
//
//   marvo_bench --benchmark_filter=Catalog
#include "BenchData.h"
#include "catalogs/Cat_Productos.h"
#include "catalogs/Cat_Proveedores.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace {

// Drives two register screens by changing a control and reading the filled grid, and hands each
// timed run to the shared measuring helper together with a plain query meant to return the same
// rows. Each benchmark fills the tables and opens the connection first, then gets its screen, and
// unloads it at the end. The timed work sits in a lambda that returns nanoseconds, and any reset
// of the search box happens before its clock starts. The expected row count passed along must
// agree with the query's LIMIT and the seeded data.
constexpr int kRows = benchdata::kCatalogRows;
using benchdata::Query;
using benchdata::bareQuery;

void prepareTables()
{
    benchdata::fillCatalogTables();
    Comandos_Consultas::Abrir_BD_S();
}

const QString kProductCols = QStringLiteral(
    "SELECT Cod_Produtos, Produto, Unidad, Precio_Compra, Precio_Venta_Contado, Precio_Venta_Credito FROM produtos ");

// Without a text the statement has no placeholders and so no binds; with one, the four binds
// follow the order of the question marks. The code is compared with -1 whatever the text is, so a
// numeric text would not be looked up as a code here.
Query productList(const QString& text)
{
    if (text.isEmpty()) return {kProductCols + QStringLiteral("ORDER BY Cod_Produtos DESC LIMIT 100"), {}};
    const QString p = rt::db::likeContains(text);
    return {kProductCols + QStringLiteral("WHERE (Cod_Produtos = ? OR Produto LIKE ? OR Grupo LIKE ? OR Subgrupo LIKE ?) "
                                          "ORDER BY Cod_Produtos DESC LIMIT 100"),
            {qlonglong(-1), p, p, p}};
}

// Neither form has a LIMIT, so the bare side reads every supplier that qualifies, the whole table
// for an empty text.
Query supplierList(const QString& text)
{
    if (text.isEmpty()) return {QStringLiteral("SELECT * FROM Proveedores ORDER BY Cod_Proveedores"), {}};
    const QString p = rt::db::likeContains(text);
    return {QStringLiteral("SELECT * FROM Proveedores WHERE Cod_Proveedores LIKE ? OR Proveedor LIKE ? "
                           "OR Proveedor_Fantasia LIKE ? ORDER BY Cod_Proveedores"),
            {p, p, p}};
}

void measure(benchmark::State& state, const char* label, const Query& query, const std::function<qint64()>& screenRun,
             int expectedRows)
{
    benchdata::measureAgainstBare(state, query, screenRun, expectedRows, "screen", label);
}

void BM_CatalogProductList(benchmark::State& state, const char* text)
{
    prepareTables();
    Cat_Productos* f = Cat_Productos::get();
    f->Timer1->fireIfArmed();
    const QString t = QString::fromLatin1(text);
    auto run = [f, t]() -> qint64 {
        {
            // The box must hold something other than the text to be searched, or setting it would
            // be no change. Signals are blocked so that this reset starts no search, and the
            // blocker's scope ends before the timed change, which needs them.
            const QSignalBlocker quiet(f->Text16);
            f->Text16->setText(t.isEmpty() ? QStringLiteral("X") : QString());
        }
        QElapsedTimer e;
        e.start();
        f->Text16->setText(t);
        f->Timer1->fireIfArmed();
        benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
        return e.nsecsElapsed();
    };
    measure(state, t.isEmpty() ? "product list, empty search" : "product list, search of 1,000", productList(t), run,
            100);
    f->Unload();
}

void BM_CatalogSupplierList(benchmark::State& state)
{
    prepareTables();
    Cat_Proveedores* f = Cat_Proveedores::get();
    auto run = [f]() -> qint64 {
        QElapsedTimer e;
        e.start();
        // No text changes here: the list is reloaded through the timer, whose interval is set
        // again in every run before it is fired.
        f->Timer1->setInterval(1);
        f->Timer1->fireIfArmed();
        benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
        return e.nsecsElapsed();
    };
    measure(state, "supplier register, whole list", supplierList({}), run, kRows);
    f->Unload();
}

void BM_CatalogSupplierSearch(benchmark::State& state)
{
    prepareTables();
    Cat_Proveedores* f = Cat_Proveedores::get();
    f->Timer1->fireIfArmed();
    const QString t = QStringLiteral("ZQX");
    auto run = [f, t]() -> qint64 {
        {
            const QSignalBlocker quiet(f->Text16);
            f->Text16->setText(QString());
        }
        QElapsedTimer e;
        e.start();
        // Timer1 is not fired after this change, so the clock covers only what the setText call
        // itself sets off, plus reading the row count.
        f->Text16->setText(t);
        benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
        return e.nsecsElapsed();
    };
    measure(state, "supplier register, search of 1,000", supplierList(t), run, 1000);
    f->Unload();
}

}  // namespace

MARVO_BENCHMARK_CAPTURE(BM_CatalogProductList, empty, "")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
MARVO_BENCHMARK_CAPTURE(BM_CatalogProductList, match_1000, "ZQX")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
MARVO_BENCHMARK(BM_CatalogSupplierList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
MARVO_BENCHMARK(BM_CatalogSupplierSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
