// FACTURAR of a project with a four-payment plan on a ledger of 1,000,000 rows
// (benchdata::ledgerRows()), while another process (the command-line client) posts expenses one
// by one with the same numbering, beside the bare inserts of the same four rows in one
// transaction. The document number is an index read under the counter's lock, never a scan.
//
//   marvo_bench --benchmark_filter=Facturar
#include "BenchData.h"

#include "ledger/Ledger.h"
#include "projects/Proyectos_Flujo.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

const int kLedger = benchdata::ledgerRows();
constexpr int kProyecto = 777;

void prepareTables()
{
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::resetDatabase(false);
    benchdata::fillLedger([] {
        testsupport::exec(QStringLiteral(
            "INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Cliente, Cliente, Lanz, Valor, Usuario, Sucursal, Obs, "
            "Confirmado_Pendiente, Moneda) "
            "SELECT ELT(1 + seq % 4, 'G', 'C_G', 'VM', 'CC'), '2024-01-01' + INTERVAL (seq % 700) DAY, "
            "'2024-02-01' + INTERVAL (seq % 700) DAY, seq % 5000 + 1, CONCAT('CLIENTE ', seq % 5000), seq, "
            "1000 * (seq % 97 + 1), 'ANA', 'QUELMA', CONCAT('MOVIMIENTO ', seq), '1', 'G$' FROM seq_1_to_%1")
                              .arg(kLedger));
    });
    testsupport::exec(QStringLiteral("INSERT INTO proyectos (Cod_Proyecto, Cod_Cliente, Cliente, Descripcion, Estado, "
                                     "Sucursal, Moneda) VALUES (?, '1', 'CLIENTE 1', 'COCINA', 'APROVADO', 'QUELMA', 'G$')"),
                      {kProyecto});
    testsupport::exec(QStringLiteral("ANALYZE TABLE Movimientos, proyectos, numeradores"));
}

proyectos::Factura factura()
{
    proyectos::Factura f;
    f.proyecto = kProyecto;
    f.fecha = QDate(2024, 4, 10);
    f.codCliente = QStringLiteral("1");
    f.cliente = QStringLiteral("CLIENTE 1");
    f.usuario = QStringLiteral("ANA");
    f.sucursal = QStringLiteral("QUELMA");
    f.ciudad = QStringLiteral("ASUNCION");
    f.codVendedor = QStringLiteral("3");
    f.vendedor = QStringLiteral("PROYECTISTA");
    f.ruc = QStringLiteral("800111-5");
    f.moneda = QStringLiteral("G$");
    f.alias = QStringLiteral("COCINA");
    f.cuotas = {{rt::Decimal(1500000), QDate(2024, 4, 10), QStringLiteral("30%")},
                {rt::Decimal(1166667), QDate(2024, 5, 10), QStringLiteral("23,33%")},
                {rt::Decimal(1166667), QDate(2024, 6, 10), QStringLiteral("23,33%")},
                {rt::Decimal(1166666), QDate(2024, 7, 10), QStringLiteral("23,33%")}};
    return f;
}

// The same four rows, numbered by the caller, inserted in one transaction.
void bareInserts(QSqlDatabase conn, const proyectos::Factura& f, qint64 lanz)
{
    rt::db::transact(conn, {}, [&] {
        for (size_t i = 0; i < f.cuotas.size(); ++i)
            proyectos::filaVenta(f, int(i), lanz + qint64(i)).insert(conn);
    });
}

// The same rows with the work FACTURAR cannot leave out, bare: the project's row read under
// its lock (its state and deletion mark decide whether it may be invoiced), the project's
// turn (the write that makes two nodes of a cluster conflict), the state moved, and the
// numbers taken under the ledger's counter, in one transaction.
void bareWithGuard(QSqlDatabase conn, const proyectos::Factura& f)
{
    rt::db::transact(conn, {}, [&] {
        QSqlQuery q = rt::db::exec(conn, QStringLiteral("SELECT Estado, Activo FROM proyectos WHERE Cod_Proyecto = ? FOR UPDATE"),
                                   {f.proyecto});
        q.next();
        rt::db::takeTurn(conn, QStringLiteral("proyectos.") + QString::number(f.proyecto));
        rt::db::exec(conn, QStringLiteral("UPDATE proyectos SET Estado = 'FACTURADO' WHERE Cod_Proyecto = ?"), {f.proyecto});
        const qint64 primero = ledger::next(conn, ledger::Number::Lanz, int(f.cuotas.size()));
        for (size_t i = 0; i < f.cuotas.size(); ++i)
            proyectos::filaVenta(f, int(i), primero + qint64(i)).insert(conn);
    });
}

// Another process posting expenses: the command-line client runs a script of expense
// documents, each numbered as the ledger service numbers them, in its own transaction.
class PostingProcess {
public:
    PostingProcess()
    {
        const QString cnf = dir_.filePath(QStringLiteral("client.cnf"));
        QFile c(cnf);
        c.open(QIODevice::WriteOnly);
        c.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        c.write(QStringLiteral("[client]\nuser=root\npassword=%1\nsocket=%2\n")
                    .arg(testsupport::rootPassword(), testsupport::socketPath())
                    .toUtf8());
        c.close();
        QByteArray script;
        const QByteArray one =
            "START TRANSACTION;\n"
            "INSERT INTO numeradores (nombre, ultimo) VALUES ('Movimientos.Lanz', 0) "
            "ON DUPLICATE KEY UPDATE ultimo = ultimo;\n"
            "SELECT ultimo INTO @c FROM numeradores WHERE nombre = 'Movimientos.Lanz' FOR UPDATE;\n"
            "SELECT Lanz INTO @u FROM Movimientos WHERE Lanz IS NOT NULL ORDER BY Lanz DESC LIMIT 1 FOR UPDATE;\n"
            "SET @n = GREATEST(@c, @u) + 1;\n"
            "UPDATE numeradores SET ultimo = @n WHERE nombre = 'Movimientos.Lanz';\n"
            "INSERT INTO Movimientos (Serie, Fecha, Cod_Proveedor, Proveedor, Lanz, Valor, Usuario, Sucursal, Obs, "
            "Moneda) VALUES ('G', CURDATE(), '1', 'PROVEEDOR', @n, 150000, 'LUIS', 'QUELMA', 'GASTO', 'G$');\n"
            "COMMIT;\n";
        for (int i = 0; i < 100000; ++i) script += one;
        const QString sql = dir_.filePath(QStringLiteral("gastos.sql"));
        QFile s(sql);
        s.open(QIODevice::WriteOnly);
        s.write(script);
        s.close();
        proc_.setProgram(QStringLiteral("mariadb"));
        proc_.setArguments({QStringLiteral("--defaults-file=") + cnf, QStringLiteral("marvo")});
        proc_.setStandardInputFile(sql);
        proc_.setStandardOutputFile(QProcess::nullDevice());
        proc_.setStandardErrorFile(dir_.filePath(QStringLiteral("error.txt")));
        proc_.start();
        proc_.waitForStarted();
    }
    ~PostingProcess()
    {
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    QByteArray errors() const
    {
        QFile e(dir_.filePath(QStringLiteral("error.txt")));
        return e.open(QIODevice::ReadOnly) ? e.readAll() : QByteArray();
    }
    qint64 posted() const
    {
        return testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Obs = 'GASTO'")).toLongLong();
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
};

void BM_Facturar(benchmark::State& state)
{
    prepareTables();
    Comandos_Consultas::Abrir_BD_S();
    QSqlDatabase conn = Comandos_Consultas::BD_S();
    const proyectos::Factura f = factura();
    auto reabrir = [] {
        testsupport::exec(QStringLiteral("UPDATE proyectos SET Estado = 'APROVADO' WHERE Cod_Proyecto = ?"), {kProyecto});
    };
    PostingProcess otro;
    // Warm up, and wait until the other process is posting.
    reabrir();
    proyectos::facturar(conn, f);
    QElapsedTimer espera;
    espera.start();
    while (otro.posted() == 0 && espera.elapsed() < 5000) QThread::msleep(10);
    if (otro.posted() == 0) std::printf("the posting process does not post: %s\n", otro.errors().constData());

    qint64 facturarNs = 0, bareNs = 0, guardNs = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reabrir();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const auto numeros = proyectos::facturar(conn, f);
        facturarNs += t.nsecsElapsed();
        if (!numeros || numeros->size() != f.cuotas.size()) state.SkipWithError("FACTURAR wrote nothing");

        state.PauseTiming();
        // Numbers below zero: the bare rows never move the ledger's highest number.
        const qint64 base = -(qint64(n) + 1) * 10;
        t.restart();
        bareInserts(conn, f, base);
        bareNs += t.nsecsElapsed();
        reabrir();
        t.restart();
        bareWithGuard(conn, f);
        guardNs += t.nsecsElapsed();
        state.ResumeTiming();
        ++n;
    }
    const qint64 posted = otro.posted();
    if (posted == 0) std::printf("the posting process posted nothing: %s\n", otro.errors().constData());
    const double fact = double(facturarNs) / n / 1e6;
    const double bare = double(bareNs) / n / 1e6;
    state.counters["facturar_ms"] = fact;
    state.counters["bare_ms"] = bare;
    state.counters["ratio"] = bare > 0 ? fact / bare : 0;
    const double guard = double(guardNs) / n / 1e6;
    state.counters["bare_guard_ms"] = guard;
    state.counters["ratio_guard"] = guard > 0 ? fact / guard : 0;
    state.counters["expenses_posted"] = double(posted);
    std::printf("Facturar: 4 payments on %d ledger rows while another process posted %lld expenses, FACTURAR %.2f ms, "
                "bare inserts %.2f ms, ratio %.2f; bare with the locked state, the turn, the state moved and the "
                "numbering %.2f ms, ratio %.2f (goal 1.5)\n",
                kLedger, static_cast<long long>(posted), fact, bare, bare > 0 ? fact / bare : 0.0, guard,
                guard > 0 ? fact / guard : 0.0);
    testsupport::exec(QStringLiteral("DELETE FROM Movimientos WHERE Lanz < 0"));
}

MARVO_BENCHMARK(BM_Facturar)->Name("Facturar/cuatro_cuotas")->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
