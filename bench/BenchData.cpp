#include "BenchData.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

namespace benchdata {

void fillCatalogTables()
{
    static bool done = false;
    if (done) return;
    done = true;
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
    testsupport::exec(QStringLiteral("ANALYZE TABLE Proveedores, produtos"));
    Comandos_Consultas::Abrir_MYCONEX();
}

qint64 bareQuery(const Query& s, int& rows)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), s.sql, s.binds);
    const int cols = q.record().count();
    rows = 0;
    while (q.next()) {
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return t.nsecsElapsed();
}

}  // namespace benchdata
