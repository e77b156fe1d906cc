/*
 * Builds the ledger the report benchmarks read and wraps the reports' own SQL builders as
 * statements that can be timed bare. The preparation comes first: it empties the database, fills
 * the small tables and then the ledger, and ends by opening the session and the read connection.
 * The statement functions touch no data; they pass the same criteria to the builders, and their
 * result can go to benchdata's plan and measure functions.
 */
#include "ReportsLedger.h"

#include "BenchData.h"

#include "reports/Blocks.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <QString>

namespace reportsbench {

void prepareLedger()
{
    // Later calls return at once, so a benchmark that resets the database in between would leave
    // the others without this ledger.
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::resetDatabase(false);
    // 536870912 bytes are 512 MiB, set for the whole server and not just this connection.
    testsupport::exec(QStringLiteral("SET GLOBAL innodb_buffer_pool_size = 536870912"));
    testsupport::exec(QStringLiteral("INSERT IGNORE INTO Sucursal (Sucursal) SELECT ELT(seq, 'QUELMA', 'CENTRO', 'SUCURSAL 3', 'SUCURSAL 4', "
                                     "'SUCURSAL 5', 'SUCURSAL 6', 'SUCURSAL 7', 'SUCURSAL 8') FROM seq_1_to_8"));
    testsupport::exec(QStringLiteral(
        "INSERT INTO Clientes (Cod_Cliente, Nombre) SELECT seq, CONCAT('CLIENTE ', seq) FROM seq_1_to_500"));
    // Ten types fall to each centre: type 20 goes to 1 + 20 % 20 = 1, "CENTRO 01".
    testsupport::exec(QStringLiteral(
        "INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo) "
        "SELECT seq, CONCAT('TIPO DE GASTO ', seq), 1 + seq % 20, CONCAT('CENTRO ', LPAD(1 + seq % 20, 2, '0')) "
        "FROM seq_1_to_200"));
    // Day one gets 7000 + 13 = 7013; the rates stay between 7000 and 7599. The 730 days end on
    // 2024-12-30, like the ledger's dates.
    testsupport::exec(QStringLiteral("INSERT INTO Cambio (Fecha, USD_GS) SELECT DATE '2023-01-01' + INTERVAL seq - 1 DAY, "
                                     "7000 + (seq * 13) % 600 FROM seq_1_to_730"));
    // Two fifths sales and collections of 2,000 projects, half expense payments of 200
    // types, the rest expense documents; one row in seven in dollars, some with their rate.
    // A dollar row holds dollars (the guaraní amount over 7,000), so that the sums of a
    // ledger of 10,000,000 rows stay within the program's amounts.
    benchdata::fillLedger([] {
        // The series follows seq % 10, so customer, project and type use seq DIV 10: ten rows in a
        // row share them and cover the whole series list. With seq % 500 a customer would only
        // ever see one entry of it. Row 21 is a 'CC' of 2023-01-22 for customer 3, type 3, at
        // 'SUCURSAL 8'; 21 divides by 7 and by 21, so it is in dollars with rate 7100. Cash dates
        // run three days later and wrap to the start of the period.
        testsupport::exec(QStringLiteral(
            "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Lanz, "
            "Valor, Valor_Pago, Moneda, Cambio, Confirmado_Pendiente, Cod_Tipo_Gasto, Sucursal, Fobrix, Proveedor, Obs) "
            "SELECT ELT(1 + seq % 10, 'VM', 'CC', 'VM', 'CC', 'C_G', 'PC', 'RH_L', 'C_C_C', 'C_G', 'G'), "
            "DATE '2023-01-01' + INTERVAL seq % 730 DAY, DATE '2023-01-01' + INTERVAL (seq + 3) % 730 DAY, "
            "1 + (seq DIV 10) % 500, CONCAT('CLIENTE ', 1 + (seq DIV 10) % 500), 1 + (seq DIV 10) % 2000, "
            "CONCAT('PROYECTO ', 1 + (seq DIV 10) % 2000), "
            "1 + seq % 90000, IF(seq % 7 = 0, ROUND((seq * 7) % 500000 / 7000, 2), (seq * 7) % 500000), "
            "IF(seq % 7 = 0, ROUND(((seq * 3) % 300000 + (seq % 100) / 100) / 7000, 2), "
            "(seq * 3) % 300000 + (seq % 100) / 100), "
            "IF(seq % 7 = 0, 'U$D', 'G$'), IF(seq % 21 = 0, 7100, 0), IF(seq % 13 = 0, '0', '1'), 1 + (seq DIV 10) % 200, "
            "ELT(1 + (seq DIV 3) % 8, 'QUELMA', 'CENTRO', 'SUCURSAL 3', 'SUCURSAL 4', 'SUCURSAL 5', 'SUCURSAL 6', "
            "'SUCURSAL 7', 'SUCURSAL 8'), IF(seq % 17 = 0, '1', '0'), CONCAT('PROVEEDOR ', seq % 300), "
            "CONCAT('GASTO ', seq) FROM seq_1_to_%1")
                              .arg(benchdata::ledgerRows()));
    });
    testsupport::exec(QStringLiteral("ANALYZE TABLE Movimientos, Tipo_Gasto, Cambio, Clientes"));
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("ADMIN"), QStringLiteral("TODOS"));
    Comandos_Consultas::Abrir_MYCONEX();
}

reports::ExpenseQuery expenseQuery(const QDate& desde, const QDate& hasta, const QString& sucursal, QChar fobrix)
{
    reports::ExpenseQuery q;
    q.desde = desde;
    q.hasta = hasta;
    q.sucursal = sucursal;
    q.fobrix = fobrix;
    return q;
}

benchdata::Query expenseTotals(const QDate& desde, const QDate& hasta, const QString& sucursal, QChar fobrix)
{
    benchdata::Query out;
    // The builder receives out.binds along with the criteria, so the text and its values stay
    // together in one Query and cannot come from different periods.
    out.sql = reports::expenseTotalsSql(expenseQuery(desde, hasta, sucursal, fobrix), out.binds);
    return out;
}

benchdata::Query expenseDiscounts(const QDate& desde, const QDate& hasta, const QString& sucursal, QChar fobrix)
{
    benchdata::Query out;
    out.sql = reports::discountsSql(expenseQuery(desde, hasta, sucursal, fobrix), out.binds);
    return out;
}

}  // namespace reportsbench
