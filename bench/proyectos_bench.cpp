// The project screen on a large database: 100,000 projects of 10 ambientes in 3 versions
// each (3,000,000 ambiente rows). The list with a search that matches 1,000 projects and
// with one that matches none, and the load of one project (header, ambientes and plan),
// each measured beside the bare queries over the same rows (executed and every value
// read), with the ratio of the two.
//
//   marvo_bench --benchmark_filter=Proyectos
#include "projects/Control_De_Proyectos.h"
#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include "BenchData.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The other figures follow from this count: 100,000 projects give 1,000 descriptions with "ZQX"
// (one in a hundred) and 100,000 × 10 × 3 = 3,000,000 ambiente rows.
constexpr int kProyectos = 100000;
// The project that BM_ProyectosCarga loads. It must lie between 51 and kProyectos - 50, because
// the payment plans are filled for the 50 codes on either side of it.
constexpr int kCargado = 54321;

void prepareTables()
{
    // Each benchmark calls this function, and the library may enter one more than once, so the
    // flag keeps the long fill to one run per process.
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::resetDatabase(false);
    // Every hundredth project's description carries "ZQX": 1,000 projects.
    testsupport::exec(QStringLiteral(
        "INSERT INTO proyectos (Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Descripcion, Cod_Proyectista, "
        "PROYECTISTA, Estado, Usuario_Modificado, Sucursal, Moneda) "
        "SELECT seq, '2024-01-01' + INTERVAL (seq % 700) DAY, seq % 5000 + 1, CONCAT('CLIENTE ', seq % 5000), "
        "CONCAT('PROYECTO ', seq, IF(seq % 100 = 0, ' ZQX', '')), '3', 'PROYECTISTA', "
        "ELT(1 + seq % 6, 'PENDIENTE', 'AJUSTANDO', 'AGUARDANDO', 'APROVADO', 'RECUSADO', 'FACTURADO'), "
        "'ANA', 'QUELMA', 'G$' FROM seq_1_to_%1").arg(kProyectos));
    // Codes 1 to 5000 cover each value of seq % 5000 + 1 used as Cod_Cliente above, so the
    // customer query of a load finds its row: project 54321 has customer 4322.
    testsupport::exec(QStringLiteral(
        "INSERT INTO Clientes (Cod_Cliente, Nombre, Ruc, Ruc_Id, Ciudad, Sucursal) "
        "SELECT seq, CONCAT('CLIENTE ', seq), seq, '1', 'ASUNCION', 'QUELMA' FROM seq_1_to_5000"));
    // The ORDER BY writes version 1 of a project's ten ambientes, then 2, then 3. Cod_Ord is left
    // to the server, and loadQueries takes the highest one per Cod_Iten as the current version, so
    // the insertion order decides which rows are read. The price tells the versions apart:
    // ambiente 4 in version 3 costs 4003.
    testsupport::exec(QStringLiteral(
        "INSERT INTO proyectos_itens (Cod_Proyecto, TIPO, Orden_Produto, AMBIENTE, LINEA, CANT, Precio_Unit, "
        "Valor_total, Cod_Iten, Habilitado, Plazo_entrega) "
        "SELECT p.seq, '2', CONCAT(i.seq), CONCAT('AMBIENTE ', i.seq, ' V', v.seq), 'LINEA MODERNA', 1, "
        "1000 * i.seq + v.seq, 1000 * i.seq + v.seq, i.seq, '0', '45' "
        "FROM seq_1_to_%1 p JOIN seq_1_to_10 i JOIN seq_1_to_3 v ORDER BY p.seq, v.seq, i.seq").arg(kProyectos));
    // Projects 54271 to 54371 get two plans of four columns each. Column 0 is the 30% entry and
    // columns 1 to 3 are the instalments of 23.333%.
    testsupport::exec(QStringLiteral(
        "INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago, Porcentaje_Entrada, Cantidad_Cuotas, "
        "Fecha_Plan, Columna, Porcentaje, Valor, Vencimiento) "
        "SELECT p.seq, f.seq, 30, 3, '2024-04-10', c.seq - 1, IF(c.seq = 1, '30,000%', '23,333%'), 1000 * c.seq, "
        "'2024-04-10' + INTERVAL c.seq MONTH FROM seq_%1_to_%2 p JOIN seq_1_to_2 f JOIN seq_1_to_4 c")
                          .arg(kCargado - 50)
                          .arg(kCargado + 50));
    // Brings the optimiser's statistics up to date after the bulk inserts, so that plans are
    // chosen from the real table sizes.
    testsupport::exec(QStringLiteral("ANALYZE TABLE proyectos, proyectos_itens, proyectos_forma_pago, Clientes"));
    Comandos_Consultas::Abrir_MYCONEX();
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("TODOS"));
}

using benchdata::Query;

// The statements the screen runs, with their bound values.
QList<Query> listQueries(const QString& text)
{
    // LIMIT 0, 100 caps the result at one page, so a text that matches 1,000 projects still
    // returns 100 rows. That is why match_1000 expects 100.
    QString sql = QStringLiteral(
        "SELECT Cod_Proyecto AS `Nº PROY.`, DATE_FORMAT(Fecha_Ini_Proyecto, '%d/%m/%Y') AS FECHA, "
        "Cod_Cliente AS COD, Cliente AS CLIENTE, Descripcion AS DESCRIPCION, PROYECTISTA, Estado AS ESTADO "
        "FROM proyectos WHERE Sucursal = ? AND Activo = '0' "
        "AND (Cliente LIKE ? OR Cod_Cliente = ? OR Cod_Proyecto = ? OR Descripcion LIKE ?) "
        "ORDER BY Estado DESC, Cod_Proyecto DESC LIMIT 0, 100");
    const QString p = rt::db::likeContains(text);
    // The values follow the order of the question marks. The project number is bound as -1, which
    // no filled project has, since the texts searched here are not numbers.
    return {{sql, {QStringLiteral("QUELMA"), p, text, -1, p}}};
}

QList<Query> loadQueries(int proyecto)
{
    // Two values repeat what the fill wrote instead of being read from an earlier result: the
    // customer code (proyecto % 5000 + 1) and plan number 2, the highest Cod_Forma_pago filled. If
    // the fill changes, both must change with it.
    return {
        {QStringLiteral("SELECT * FROM proyectos WHERE Cod_Proyecto = ?"), {proyecto}},
        {QStringLiteral("SELECT Ruc, Ruc_Id, CI, Ciudad, Email, Nombre FROM Clientes WHERE Cod_Cliente = ?"),
         {proyecto % 5000 + 1}},
        {QStringLiteral("SELECT i.Cod_Ord, i.Orden_Produto, i.AMBIENTE, i.TIPO, i.LINEA, i.CANT, i.Precio_Unit, "
                        "i.Valor_total, i.Habilitado, i.Cod_Iten, i.Plazo_entrega FROM proyectos_itens i "
                        "JOIN (SELECT MAX(Cod_Ord) AS Cod_Ord FROM proyectos_itens "
                        "WHERE Cod_Proyecto = ? AND Orden_Produto <> '' GROUP BY Cod_Iten) v ON v.Cod_Ord = i.Cod_Ord "
                        "ORDER BY i.Cod_Iten"),
         {proyecto}},
        {QStringLiteral("SELECT MAX(Cod_Forma_pago) FROM proyectos_forma_pago WHERE Cod_Proyecto = ?"), {proyecto}},
        {QStringLiteral("SELECT Porcentaje_Entrada, Cantidad_Cuotas, Fecha_Plan, Porcentaje, Valor, Vencimiento "
                        "FROM proyectos_forma_pago WHERE Cod_Forma_pago = ? AND Cod_Proyecto = ? "
                        "ORDER BY Columna, Cod_Mov"),
         {2, proyecto}},
    };
}

void BM_ProyectosLista(benchmark::State& state, const char* text, int expectedRows)
{
    prepareTables();
    Control_De_Proyectos* f = Control_De_Proyectos::get();
    // If creating the screen left Timer1 armed, its work is done here and does not fall into the
    // first timed run.
    f->Timer1->fireIfArmed();
    const QString t = QString::fromLatin1(text);
    benchdata::measureAgainstBare(
        state, listQueries(t),
        [f, t] {
            {
                // The box is emptied without a change signal, so no search starts for the empty
                // text. Without this step the second run would set the text already there, which
                // is no change. The blocker ends with the block, so the timed setText does signal.
                const QSignalBlocker quiet(f->Maskedbox1);
                f->Maskedbox1->setText(QString());
            }
            QElapsedTimer e;
            e.start();
            f->Maskedbox1->setText(t);
            // Runs the pending search at once, so the timer's waiting interval is not part of the
            // figure.
            f->Timer1->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid1->Rows());
            return e.nsecsElapsed();
        },
        expectedRows, "screen", text);
    f->Unload();
}

void BM_ProyectosCarga(benchmark::State& state)
{
    prepareTables();
    Control_De_Proyectos* f = Control_De_Proyectos::get();
    f->Timer1->fireIfArmed();
    // The expected total is the sum of the rows of the five statements in loadQueries, 17 in all,
    // and must follow any change to the ambientes or plan columns in the fill.
    benchdata::measureAgainstBare(
        state, loadQueries(kCargado),
        [f] {
            QElapsedTimer e;
            e.start();
            // The caption carries the project code, so it is set before Timer10 runs. Timer2 is
            // fired last and inside the timed span, so that work left to it counts as part of the
            // load.
            f->Label4->setCaption(QString::number(kCargado));
            f->Timer10->setInterval(1);
            f->Timer10->fireIfArmed();
            f->Timer2->fireIfArmed();
            benchmark::DoNotOptimize(f->MSHFlexGrid2->Rows());
            return e.nsecsElapsed();
        },
        // header, customer, 10 ambientes, the plan number, 4 plan columns
        1 + 1 + 10 + 1 + 4, "screen", "load of one project");
    f->Unload();
}

}  // namespace

// UseManualTime makes the library report the times handed to it by the measuring code instead of
// the whole loop, which also holds the bare queries.
MARVO_BENCHMARK_CAPTURE(BM_ProyectosLista, match_1000, "ZQX", 100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
MARVO_BENCHMARK_CAPTURE(BM_ProyectosLista, match_none, "NADA COINCIDE", 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
MARVO_BENCHMARK(BM_ProyectosCarga)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
