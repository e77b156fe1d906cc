// The customer register's search on 100,000 customers over five branches: a text that
// matches 1,000 names, and the exact code after Enter, each measured from the keystroke to
// the filled grid, beside the bare query over the same rows (executed and every value
// read), with the ratio of the two.
#include "BenchData.h"
#include "customers/Clientes.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int kClientes = 100000;

void prepararClientes()
{
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    testsupport::exec(QStringLiteral("TRUNCATE TABLE Clientes"));
    // Every hundredth name carries "ZQX": 1,000 names, spread over the five branches.
    testsupport::exec(QStringLiteral(
        "INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Nombre, Sucursal, Fantasia, Ciudad, Estado_Cliente) "
        "SELECT seq, CONCAT('CI', seq), CONCAT('R', seq), CONCAT('CLIENTE ', seq, IF(seq % 100 = 0, ' ZQX', '')), "
        "ELT(1 + seq % 5, 'QUELMA', 'ENCARNACION', 'CIUDAD DEL ESTE', 'CONCEPCION', 'PILAR'), "
        "CONCAT('FANTASIA ', seq), 'ASUNCION', IF(seq % 7 = 0, '1', '0') FROM seq_1_to_%1").arg(kClientes));
    testsupport::exec(QStringLiteral("ANALYZE TABLE Clientes"));
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("BENCH"), QStringLiteral("TODOS"));
    Comandos_Consultas::Abrir_MYCONEX();
}

qint64 consultaDesnuda(const Clientes::Consulta& c, int& filas)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), c.sql, c.binds);
    const int cols = q.record().count();
    filas = 0;
    while (q.next()) {
        for (int i = 0; i < cols; ++i) benchmark::DoNotOptimize(q.value(i));
        ++filas;
    }
    return t.nsecsElapsed();
}

// From the keystroke to the filled grid: the text changes (or Enter is pressed), the
// search timer fires.
qint64 busquedaEnPantalla(Clientes* f, const QString& texto, bool enter)
{
    {
        const QSignalBlocker quieto(f->Text16);
        f->Text16->setText(QString());
    }
    QElapsedTimer t;
    t.start();
    f->Text16->setText(texto);
    if (enter) {
        int k = rt::vbKeyReturn;
        f->Text16_KeyPress(k);
    }
    f->Timer2->fireIfArmed();
    benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
    return t.nsecsElapsed();
}

void BM_ClientesBusqueda(benchmark::State& state, const char* texto, bool enter, int filasEsperadas)
{
    prepararClientes();
    Clientes* f = Clientes::get();
    f->Timer2->fireIfArmed();
    const QString t = QString::fromLatin1(texto);
    busquedaEnPantalla(f, t, enter);  // warms the server's caches for both
    const Clientes::Consulta consulta = f->consultaBusqueda();
    int filas = 0;
    consultaDesnuda(consulta, filas);
    if (filas != filasEsperadas) state.SkipWithError("the search does not list the expected rows");

    double desnudaNs = 0;
    double pantallaNs = 0;
    for (auto _ : state) {
        desnudaNs += double(consultaDesnuda(consulta, filas));
        const qint64 p = busquedaEnPantalla(f, t, enter);
        pantallaNs += double(p);
        state.SetIterationTime(double(p) / 1e9);
    }
    const double n = double(state.iterations());
    state.counters["rows"] = filas;
    state.counters["bare_ms"] = desnudaNs / n / 1e6;
    state.counters["screen_ms"] = pantallaNs / n / 1e6;
    state.counters["ratio"] = desnudaNs > 0 ? pantallaNs / desnudaNs : 0;
    f->Unload();
}

}  // namespace

// 1,000 names carry the text; 400 of them belong to the two branches listed, 50 are shown.
MARVO_BENCHMARK_CAPTURE(BM_ClientesBusqueda, match_1000_names, "ZQX", false, 50)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
// Code 54320 is a QUELMA customer; its name contains the code as well.
MARVO_BENCHMARK_CAPTURE(BM_ClientesBusqueda, exact_code_after_enter, "54320", true, 1)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
