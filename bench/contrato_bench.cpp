// The PROMOB import of a 5,000-item file through SUBIR, beside reading the same file and one
// bare multi-row INSERT of its rows; and the time to render an 18-ambiente contract (front
// page and clause pages) to a PDF file through IMPRIMIR.
//
//   marvo_bench --benchmark_filter='Promob|Contrato'
#include "BenchData.h"
#include "projects/Control_De_Proyectos.h"
#include "projects/Proyectos_Xml.h"
#include "runtime/CommonDialog.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Times two buttons of the project screen, Command33 for the import and Command38 for the
// contract, on one seeded project, 230. Both benchmarks call prepare and then bring the screen to
// the needed state by firing its timers and clicking in a fixed order. The import gets a generated
// XML file through a preset answer to the file dialog and alternates with bare, which writes to
// the same table. Each button is clicked once untimed before the loop, queued clicks are released
// after every click, and counts taken around each timed click check that the work was done.
constexpr int kItems = 5000;

// Only the first call resets and seeds: a second benchmark in the same process finds the rows the
// first one left, so neither may count on empty tables.
void prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::resetDatabase(false);
    testsupport::exec("INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Ruc_Id, Nombre, Sucursal, Nascimiento) "
                      "VALUES (15, '1', '4567890', '3', 'CARLOS BENITEZ', 'QUELMA', '1980-03-15')");
    testsupport::exec("INSERT INTO proyectos (Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Estado, "
                      "Usuario_Modificado, Sucursal, Moneda, Tipo_Contrato) "
                      "VALUES (230, '2024-03-05', '15', 'CARLOS BENITEZ', 'PENDIENTE', 'ANA', 'QUELMA', 'G$', 'NORMAL')");
    // 18 enabled ambientes of 500.000 with tall details and an observation each.
    testsupport::exec("INSERT INTO proyectos_itens (Cod_Proyecto, TIPO, Orden_Produto, AMBIENTE, LINEA, CANT, "
                      "Precio_Unit, Valor_total, Cod_Iten, Habilitado, Plazo_entrega, Cuerpo, Puerta, Obs) "
                      "SELECT 230, '1', CONCAT('A', LPAD(seq, 2, '0')), CONCAT('AMBIENTE ', seq), 'LINEA MODERNA', 1, "
                      "500000, 500000, seq, '0', '45', 'MDF BLANCO TEXTURADO 18MM CANTOS ABS', 'VIDRIO', "
                      "'COLOR A CONFIRMAR' FROM seq_1_to_18");
    // The two instalments add up to the contract: 18 ambientes of 500,000 make 9,000,000, of which
    // 30% is 2,700,000 and 70% is 6,300,000. A change to the number or price of the items must be
    // carried over here.
    testsupport::exec("INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago, Porcentaje_Entrada, "
                      "Cantidad_Cuotas, Fecha_Plan, Columna, Porcentaje, Valor, Vencimiento) VALUES "
                      "(230, 1, 30, 1, '2024-04-10', 0, '30,000%', 2700000, '2024-04-10'), "
                      "(230, 1, 30, 1, '2024-04-10', 1, '70,000%', 6300000, '2024-05-10')");
    testsupport::beginSession(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("TODOS"));
}

// Spreads the items evenly over ten categories, 500 each for 5,000. The division drops any
// remainder, so a count that is not a multiple of ten would give a shorter file and fail the
// import check against kItems.
QString promob(int items)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LISTING>");
    for (int c = 0; c < 10; ++c) {
        x += QStringLiteral("<CATEGORY NAME=\"C%1\"><ITEMS>\n").arg(c);
        // For c = 3 and i = 60 the item is R3-60 at 110.25, since 60 % 50 adds 10 to 100. The
        // second arg call fills both places marked %2.
        for (int i = 0; i < items / 10; ++i)
            x += QStringLiteral("<ITEM GROUP=\"MODULOS\" FAMILY=\"BAJOS\" REFERENCE=\"R%1-%2\" QUANTITY=\"1\" "
                                "DESCRIPTION=\"MODULO BAJO 2 PUERTAS %2\" DEPTH=\"580\" HEIGHT=\"720\" WIDTH=\"800\">"
                                "<PRICE><ORDER UNIT=\"%3.25\"/></PRICE></ITEM>\n")
                     .arg(c)
                     .arg(i)
                     .arg(100 + i % 50);
        x += QStringLiteral("</ITEMS></CATEGORY>\n");
    }
    return x + QStringLiteral("</LISTING>\n");
}

// The screen with project 230 loaded.
Control_De_Proyectos* cargado()
{
    Control_De_Proyectos* f = Control_De_Proyectos::get();
    f->Show();
    f->Timer1->fireIfArmed();
    // The project code goes into the caption before Timer10 and Timer2 are fired, so that the
    // loading steps find 230 there.
    f->Label4->setCaption(QStringLiteral("230"));
    f->Timer10->setInterval(1);
    f->Timer10->fireIfArmed();
    f->Timer2->fireIfArmed();
    return f;
}

// The same with ambiente 1 opened for changes.
Control_De_Proyectos* pantalla()
{
    Control_De_Proyectos* f = cargado();
    f->Command4->click();
    f->MSHFlexGrid2->clickCell(1, 2);
    f->Timer3->fireIfArmed();
    f->Command18->click();
    return f;
}

// Reading the file and the bare multi-row INSERT of its rows, in one transaction: two
// statements of half the rows each, as one statement may carry at most 65,535 values.
qint64 bare(const QString& path, int subida)
{
    QElapsedTimer e;
    e.start();
    const proyectos::xml::Lectura l = proyectos::xml::leerArchivo(path);
    const QDateTime ahora = QDateTime::currentDateTime();
    QSqlDatabase conn = Comandos_Consultas::BD_S();
    // Rounding up keeps it at two statements: 5,001 items split into 2,501 and 2,500, where
    // rounding down would leave a third. At 14 values a row, 2,500 rows carry 35,000 values, while
    // all 5,000 together would carry 70,000. A half may hold at most 4,681 rows, so files above
    // 9,362 items need more parts. With no items the loop is not entered.
    const size_t mitad = (l.items.size() + 1) / 2;
    rt::db::transact(conn, {}, [&] {
        for (size_t desde = 0; desde < l.items.size(); desde += mitad) {
            QStringList filas;
            QVariantList binds;
            for (size_t i = desde; i < std::min(l.items.size(), desde + mitad); ++i) {
                const proyectos::xml::Item& it = l.items[i];
                filas << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                binds << 9 << 230 << subida << it.grupo << it.familia << it.referencia << it.cantidad
                      << it.descripcion << it.depth << it.height << it.width << it.precio.toSql(0)
                      << QStringLiteral("ANA") << ahora;
            }
            rt::db::exec(conn,
                         QStringLiteral("INSERT INTO lista_produtos_xml (Cod_Ambiente, Cod_Proyecto, Cod_Ord_xml, "
                                        "GRUPO, FAMILIA, REFERENCIA, CANTIDAD, DESCRIPCION, Depth, Height, Width, "
                                        "PRECIO, USUARIO, Fecha_Registro) VALUES ") +
                             filas.join(QStringLiteral(", ")),
                         binds);
        }
    });
    return e.nsecsElapsed();
}

void BM_PromobImport(benchmark::State& state)
{
    prepare();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/promob.xml");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(promob(kItems).toUtf8());
    }
    Control_De_Proyectos* f = pantalla();
    rt::setOpenFileAnswer([path](const QString&) { return path; });
    Comandos_Consultas::Abrir_BD_S();
    bare(path, 1);  // warm
    f->Command33->click();
    rt::releaseQueuedClicks(f);  // as the screen's timer does once the press is over
    const QString filas = QStringLiteral("SELECT COUNT(*) FROM lista_produtos_xml");
    qint64 pantallaNs = 0, bareNs = 0;
    int n = 0;
    for (auto _ : state) {
        // The table keeps growing, as every pass adds 5,000 rows through the screen and 5,000
        // through bare, so the check compares with a fresh count and not a fixed total. Both
        // counts stay outside the timed stretch.
        const int antes = testsupport::scalar(filas).toInt();
        QElapsedTimer e;
        e.start();
        f->Command33->click();
        const qint64 t = e.nsecsElapsed();
        rt::releaseQueuedClicks(f);
        if (testsupport::scalar(filas).toInt() != antes + kItems) state.SkipWithError("SUBIR did not import the file");
        // Runs after the imported rows have been counted, since its own rows go to the same table.
        // Each pass writes under its own number, 100 to 104 in five iterations.
        const qint64 b = bare(path, 100 + n);
        state.SetIterationTime(double(t) / 1e9);
        pantallaNs += t;
        bareNs += b;
        ++n;
    }
    rt::setOpenFileAnswer({});
    const double pm = double(pantallaNs) / n / 1e6, bm = double(bareNs) / n / 1e6;
    state.counters["rows"] = kItems;
    state.counters["import_ms"] = pm;
    state.counters["bare_ms"] = bm;
    state.counters["ratio"] = pm / bm;
    std::printf("PROMOB import of %d items: SUBIR %.1f ms, read + bare multi-row INSERT %.1f ms, ratio %.2f\n", kItems, pm,
                bm, pm / bm);
    f->Unload();
}

void BM_ContratoPdf(benchmark::State& state)
{
    prepare();
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/contrato.pdf");
    Control_De_Proyectos* f = cargado();
    f->Command14->click();
    f->MaskEdBox5->setText(QStringLiteral("15/03/2024"));
    f->Check1->setValue(1);
    f->Check2->setValue(1);
    // The target is set before the first click, so the untimed print goes to the file as well and
    // the loop repeats the same work.
    rt::Printer::usePdf(pdf);
    f->Command38->click();  // warm
    rt::releaseQueuedClicks(f);  // as the screen's timer does once the press is over
    qint64 total = 0;
    int n = 0, paginas = 0;
    for (auto _ : state) {
        // Exactly one more recorded document must appear for each click, so a press that prints
        // nothing is reported as an error and not as a very fast run.
        const int antes = rt::Printer::recorder().count();
        QElapsedTimer e;
        e.start();
        f->Command38->click();
        const qint64 t = e.nsecsElapsed();
        rt::releaseQueuedClicks(f);
        if (rt::Printer::recorder().count() != antes + 1) state.SkipWithError("IMPRIMIR printed no contract");
        state.SetIterationTime(double(t) / 1e9);
        total += t;
        ++n;
        paginas = rt::Printer::recorder().last().pageCount();
    }
    rt::Printer::usePdf(QString());
    const double ms = double(total) / n / 1e6;
    state.counters["pages"] = paginas;
    state.counters["pdf_ms"] = ms;
    std::printf("Contract of 18 ambientes (%d pages) to PDF: %.1f ms\n", paginas, ms);
    f->Unload();
}

}  // namespace

MARVO_BENCHMARK(BM_PromobImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
MARVO_BENCHMARK(BM_ContratoPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
