// What the server's record of writes costs a write of the ledger: one cash row stored as the
// program stores it (its write mark, the row, the COMMIT, in one transaction), by a person's
// own account, measured bare (the tables without the server's triggers) and with the
// company's server's checks and record (db/roles.sql loaded: the mark's account, the row's
// writer, the record of its values). A change of one row's amount is measured the same way.
// The triggers are taken away again when a measure ends, so no other benchmark meets them.
#include "BenchData.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace {

const QString kBox = QStringLiteral("9999");

// The server's triggers of the people's accounts, taken away.
void bare()
{
    QSqlQuery q(testsupport::db());
    q.exec(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'marvo' "
                          "AND DEFINER = 'marvo_cuentas@localhost'"));
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    for (const QString& n : names) testsupport::exec(QStringLiteral("DROP TRIGGER IF EXISTS `%1`").arg(n));
}

// The roles of a company's server and a clerk's account, and his connection.
QSqlDatabase clerk(bool recorded)
{
    static bool made = false;
    if (!made) {
        testsupport::loadSqlFile(testsupport::sourceDir() + QStringLiteral("/db/roles.sql"));
        testsupport::exec(QStringLiteral("DELETE FROM Usuarios WHERE Usuario = 'BANCA'"));
        testsupport::exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES ('BANCA', 'QUELMA', '', '0')"));
        testsupport::exec(QStringLiteral("CALL cuenta_usuario(NULL, LAST_INSERT_ID(), 'BANCA1')"));
        made = true;
    } else if (recorded) {
        testsupport::loadSqlFile(testsupport::sourceDir() + QStringLiteral("/db/roles.sql"));
    }
    if (!recorded) bare();
    QSqlDatabase c = QSqlDatabase::contains(QStringLiteral("banca")) ? QSqlDatabase::database(QStringLiteral("banca"), false)
                                                                     : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"),
                                                                                                 QStringLiteral("banca"));
    if (!c.isOpen()) {
        c.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + testsupport::socketPath());
        c.setDatabaseName(QStringLiteral("marvo"));
        c.setUserName(QStringLiteral("BANCA"));
        c.setPassword(QStringLiteral("BANCA1"));
        if (!c.open()) throw std::runtime_error(c.lastError().text().toStdString());
    }
    return c;
}

void run(QSqlQuery& q, const QString& sql, const QVariantList& binds = {})
{
    if (!q.prepare(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    for (const QVariant& v : binds) q.addBindValue(v);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

// One write as the program makes it: its mark, the row, the COMMIT.
void insertOne(QSqlDatabase c, int n)
{
    QSqlQuery q(c);
    run(q, QStringLiteral("START TRANSACTION"));
    run(q, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES (?, NOW())"),
        {QUuid::createUuid().toString(QUuid::Id128)});
    run(q,
        QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Hora, Cod_Cuenta, Cuenta, Cuenta_Entrada, "
                       "Valor_Pago, Usuario, Sucursal, Cliente, Produto, Obs, Moneda) "
                       "VALUES ('E_C', CURDATE(), CURDATE(), CURTIME(), ?, 'CAJA DE PRUEBA', ?, ?, 'BANCA', 'QUELMA', "
                       "'CLIENTE', 'INGRESO', ?, 'G$')"),
        {kBox, 1000 + n % 5000, 1000 + n % 5000, QStringLiteral("INGRESO %1").arg(n)});
    run(q, QStringLiteral("COMMIT"));
}

void updateOne(QSqlDatabase c, qint64 key, int n)
{
    QSqlQuery q(c);
    run(q, QStringLiteral("START TRANSACTION"));
    run(q, QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES (?, NOW())"),
        {QUuid::createUuid().toString(QUuid::Id128)});
    run(q, QStringLiteral("UPDATE Movimientos SET Cuenta_Entrada = ?, Valor_Pago = ? WHERE Cod_Movimientos = ?"),
        {2000 + n, 2000 + n, key});
    run(q, QStringLiteral("COMMIT"));
}

// The rows a measure wrote, taken away with the triggers.
void cleanUp()
{
    bare();
    testsupport::exec(QStringLiteral("DELETE FROM Movimientos WHERE Cod_Cuenta = ?"), {kBox});
    testsupport::exec(QStringLiteral("DELETE FROM registro_escrituras WHERE cuenta = 'BANCA'"));
    testsupport::exec(QStringLiteral("DELETE FROM marcas_escritura WHERE cuenta = 'BANCA'"));
}

void measureInsert(benchmark::State& state, bool recorded)
{
    QSqlDatabase c = clerk(recorded);
    int n = 0;
    for (auto _ : state) insertOne(c, ++n);
    state.counters["recorded"] = testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM registro_escrituras "
                                                                    "WHERE cuenta = 'BANCA'"))
                                     .toDouble();
    state.counters["bytes/record"] =
        testsupport::scalar(QStringLiteral("SELECT COALESCE(AVG(LENGTH(COALESCE(antes, '')) + LENGTH(COALESCE(despues, ''))), 0) "
                                           "FROM registro_escrituras WHERE cuenta = 'BANCA'"))
            .toDouble();
    cleanUp();
}

void measureUpdate(benchmark::State& state, bool recorded)
{
    QSqlDatabase c = clerk(recorded);
    insertOne(c, 0);
    const qint64 key =
        testsupport::scalar(QStringLiteral("SELECT MAX(Cod_Movimientos) FROM Movimientos WHERE Cod_Cuenta = ?"), {kBox})
            .toLongLong();
    int n = 0;
    for (auto _ : state) updateOne(c, key, ++n);
    cleanUp();
}

void BM_Registro_LedgerInsert_Bare(benchmark::State& state)
{
    measureInsert(state, false);
}
MARVO_BENCHMARK(BM_Registro_LedgerInsert_Bare)->Unit(benchmark::kMicrosecond);

void BM_Registro_LedgerInsert_Recorded(benchmark::State& state)
{
    measureInsert(state, true);
}
MARVO_BENCHMARK(BM_Registro_LedgerInsert_Recorded)->Unit(benchmark::kMicrosecond);

void BM_Registro_LedgerUpdate_Bare(benchmark::State& state)
{
    measureUpdate(state, false);
}
MARVO_BENCHMARK(BM_Registro_LedgerUpdate_Bare)->Unit(benchmark::kMicrosecond);

void BM_Registro_LedgerUpdate_Recorded(benchmark::State& state)
{
    measureUpdate(state, true);
}
MARVO_BENCHMARK(BM_Registro_LedgerUpdate_Recorded)->Unit(benchmark::kMicrosecond);

}  // namespace
