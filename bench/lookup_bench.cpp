// Lookup dialogs on large tables: 100,000 suppliers and 100,000 products. For a search
// that matches 1,000 rows and one that matches every row, the time from the typed text to
// the filled grid is measured beside the bare query over the same rows (executed and
// every value read), and the ratio of the two is reported.
#include "BenchData.h"
#include "lookup/Buscar_Produto.h"
#include "lookup/Buscar_Proveedores.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int kRows = benchdata::kCatalogRows;

void prepareTables()
{
    benchdata::fillCatalogTables();
}

using Search = benchdata::Query;

Search supplierSearch(const QString& text)
{
    const QString p = rt::db::likeContains(text);
    return {QStringLiteral("SELECT Cod_Proveedores AS COD, Proveedor AS PROVEEDOR, Proveedor_Fantasia AS FANTASIA, "
                           "Produtos AS PRODUTOS FROM Proveedores WHERE Proveedor LIKE ? OR Cod_Proveedores LIKE ? "
                           "OR Proveedor_Fantasia LIKE ? OR Produtos LIKE ? ORDER BY Cod_Proveedores"),
            {p, p, p, p}};
}

Search productSearch(const QString& text)
{
    return {QStringLiteral("SELECT Cod_Produtos, Produto, Grupo, Unidad, Precio_Venta_Contado, Precio_Venta_Credito "
                           "FROM produtos WHERE Produto LIKE ? ORDER BY Produto"),
            {rt::db::likeContains(text)}};
}

using benchdata::bareQuery;

// From the typed text to the filled grid: the text changes, the search timer fires.
template <class Dialog, class Field>
qint64 dialogSearch(Dialog* d, Field* field, rt::Timer* timer, const QString& text)
{
    {
        const QSignalBlocker quiet(field);
        field->setText(QString());
    }
    QElapsedTimer t;
    t.start();
    field->setText(text);
    timer->fireIfArmed();
    benchmark::DoNotOptimize(d->MSHFlexGrid1->Rows());
    return t.nsecsElapsed();
}

template <class Run>
void measure(benchmark::State& state, const Search& search, Run dialogRun, int expectedRows)
{
    prepareTables();
    benchdata::measureAgainstBare(state, search, dialogRun, expectedRows, "dialog");
}

void BM_SupplierSearch(benchmark::State& state, const char* text, int expectedRows)
{
    prepareTables();
    Buscar_Proveedores* d = Buscar_Proveedores::get();
    const QString t = QString::fromLatin1(text);
    measure(state, supplierSearch(t), [d, t] { return dialogSearch(d, d->Text2, d->Timer2, t); }, expectedRows);
    d->Unload();
}

void BM_ProductSearch(benchmark::State& state, const char* text, int expectedRows)
{
    prepareTables();
    Buscar_Produto* d = Buscar_Produto::get();
    const QString t = QString::fromLatin1(text);
    measure(state, productSearch(t), [d, t] { return dialogSearch(d, d->Text1, d->Timer2, t); }, expectedRows);
    d->Unload();
}

}  // namespace

MARVO_BENCHMARK_CAPTURE(BM_SupplierSearch, match_1000, "ZQX", 1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
MARVO_BENCHMARK_CAPTURE(BM_SupplierSearch, match_all, "PROVEEDOR", kRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
MARVO_BENCHMARK_CAPTURE(BM_ProductSearch, match_1000, "ZQX", 1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
MARVO_BENCHMARK_CAPTURE(BM_ProductSearch, match_all, "PRODUCTO", kRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
