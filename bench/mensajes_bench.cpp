// The mailbox on a large message table: 100,000 messages, 2,000 of them to the user.
// Opening the first page of the received list (the page query, the unread count and the
// grid) is measured beside the bare page query, and the page query's plan is shown.
#include "BenchData.h"
#include "runtime/Db.h"
#include "session/Central_Mensajes.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"
#include "app/Menu_Principal.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMessages = 100000;
constexpr int kToUser = 2000;  // every 50th message
constexpr int kUsers = 200;
const QString kUser = QStringLiteral("JUAN");

void fillOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::truncate({QStringLiteral("Mensages"), QStringLiteral("Usuarios")});
    testsupport::exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES (?, 'QUELMA', 'x', '0')"),
                      {kUser});
    for (int u = 0; u < kUsers; ++u)
        testsupport::exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES (?, 'QUELMA', 'x', ?)"),
                          {QStringLiteral("USER%1").arg(u, 3, 10, QLatin1Char('0')), u % 20 == 19 ? QStringLiteral("1") : QStringLiteral("0")});
    // Message i: from USER(i mod 200), to JUAN when i is a multiple of 50, otherwise to
    // another user; about one in twenty unread; one minute apart.
    const int batch = 1000;
    for (int start = 1; start <= kMessages; start += batch) {
        QStringList rows;
        QVariantList binds;
        for (int i = start; i < start + batch && i <= kMessages; ++i) {
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?)");
            const QString to = i % (kMessages / kToUser) == 0 ? kUser : QStringLiteral("USER%1").arg((i * 7 + 3) % kUsers, 3, 10, QLatin1Char('0'));
            binds << QDateTime(QDate(2023, 1, 1), QTime(0, 0)).addSecs(60LL * i)
                  << QStringLiteral("USER%1").arg(i % kUsers, 3, 10, QLatin1Char('0')) << to
                  << QStringLiteral("Mensaje numero %1\nsegunda linea").arg(i) << (i % 19 == 0 ? QStringLiteral("0") : QStringLiteral("1"))
                  << QStringLiteral("ASUNTO %1").arg(i);
        }
        testsupport::exec(QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) VALUES ") +
                              rows.join(QStringLiteral(", ")),
                          binds);
    }
    testsupport::exec(QStringLiteral("ANALYZE TABLE Mensages, Usuarios"));

    Login::get()->Text1->setText(kUser);
    // The mailbox is the session's person's.
    session::Session s;
    s.userCode = QStringLiteral("1");
    s.login = kUser;
    s.branch = QStringLiteral("QUELMA");
    s.scope = QStringLiteral("TODOS");
    session::Session::begin(s);
    Comandos_Consultas::Abrir_MYCONEX();
    Comandos_Consultas::Abrir_BD_S();

    std::printf("Mensages: %d rows, %d to %s (%d unread from enabled senders)\n",
                testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Mensages")).toInt(),
                testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Receptor = ?"), {kUser}).toInt(),
                qPrintable(kUser),
                testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Mensages m JOIN Usuarios u ON u.Usuario = m.Emisor "
                                                   "WHERE m.Receptor = ? AND m.Estado = '0' AND u.Estado = '0'"),
                                    {kUser})
                    .toInt());
}

QVariantList pageBinds()
{
    return {kUser, Central_Mensajes::kPageRows, 0};
}

// The bare page query: run it and read every value of its 50 rows.
int barePage()
{
    QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), Central_Mensajes::consultaRecibidas(false), pageBinds());
    int rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

// Opening the first page as the mailbox does it: the page query into the grid, the
// colours, and the unread count written into the main window.
void openFirstPage(Central_Mensajes* f)
{
    rt::arm(f->Timer8);
    f->Timer8->fireIfArmed();
}

void explainPage()
{
    static bool shown = false;
    if (shown) return;
    shown = true;
    // The plan and the server's times are asked as the database's owner: the page query reads
    // the messages through a view, and the server explains a view only to an account that
    // may read the tables under it, which the program's account may not. The owner's plan is
    // the program's: the view's rows are the same for both on the private server.
    const QSqlDatabase owner = testsupport::db();
    QSqlQuery q = rt::db::exec(owner, QStringLiteral("EXPLAIN ") + Central_Mensajes::consultaRecibidas(false), pageBinds());
    const QSqlRecord rec = q.record();
    bool fullScan = false;
    bool indexOnMensages = false;
    std::printf("EXPLAIN of the page query:\n");
    while (q.next()) {
        const QString table = q.value(rec.indexOf(QStringLiteral("table"))).toString();
        const QString type = q.value(rec.indexOf(QStringLiteral("type"))).toString();
        const QString key = q.value(rec.indexOf(QStringLiteral("key"))).toString();
        const QString rows = q.value(rec.indexOf(QStringLiteral("rows"))).toString();
        const QString extra = q.value(rec.indexOf(QStringLiteral("Extra"))).toString();
        std::printf("  table=%s type=%s key=%s rows=%s extra=%s\n", qPrintable(table), qPrintable(type),
                    qPrintable(key.isEmpty() ? QStringLiteral("(none)") : key), qPrintable(rows), qPrintable(extra));
        if (type == QLatin1String("ALL") || type == QLatin1String("index")) fullScan = true;
        // The view merged into the statement: the plan names the table under it.
        if ((table == QLatin1String("m") || table.compare(QLatin1String("mensages"), Qt::CaseInsensitive) == 0) &&
            !key.isEmpty())
            indexOnMensages = true;
    }
    std::printf("  page query uses an index on Mensages: %s; full scan: %s\n", indexOnMensages ? "yes" : "NO",
                fullScan ? "YES" : "no");

    // The server's own time for each statement (free of the client and of round trips).
    // (ANALYZE returns no row through the driver's prepared statements: it is prepared and
    // executed on the server, the values passed in user variables.)
    const auto serverMs = [&owner](const QString& sql, const QVariantList& binds) {
        const QSqlDatabase& c = owner;
        rt::db::exec(c, QStringLiteral("SET @analizar = ?"), {QStringLiteral("ANALYZE FORMAT=JSON ") + sql});
        QStringList vars;
        for (int i = 0; i < binds.size(); ++i) {
            vars << QStringLiteral("@v%1").arg(i);
            rt::db::exec(c, QStringLiteral("SET @v%1 = ?").arg(i), {binds.at(i)});
        }
        rt::db::exec(c, QStringLiteral("PREPARE analizar FROM @analizar"));
        QSqlQuery a = rt::db::exec(c, QStringLiteral("EXECUTE analizar USING ") + vars.join(QStringLiteral(", ")));
        double total = -1;
        if (a.next()) {
            // Optimisation and execution times, added.
            const QString json = a.value(0).toString();
            const QString key = QStringLiteral("\"r_total_time_ms\":");
            total = 0;
            for (int at = 0, n = 0; n < 2 && (at = int(json.indexOf(key, at))) >= 0; ++n) {
                at += int(key.size());
                total += json.mid(at, 24).section(QLatin1Char(','), 0, 0).section(QLatin1Char('\n'), 0, 0).trimmed().toDouble();
            }
        }
        rt::db::exec(c, QStringLiteral("DEALLOCATE PREPARE analizar"));
        return total;
    };
    std::printf("  server time: page query %.2f ms, unread count %.2f ms\n",
                serverMs(Central_Mensajes::consultaRecibidas(false), pageBinds()),
                serverMs(QStringLiteral("SELECT COUNT(*) FROM Mensages m JOIN Usuarios u ON u.Usuario = m.Emisor "
                                        "WHERE m.Receptor = ? AND m.Estado = '0' AND u.Estado = '0'"),
                         {kUser}));

    // Statements one opening runs on MYCONEX.
    const auto selects = [] {
        QSqlQuery q = rt::db::exec(Comandos_Consultas::MYCONEX(), QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'"));
        return q.next() ? q.value(1).toInt() : -1;
    };
    Central_Mensajes* f = Central_Mensajes::get();
    const int before = selects();
    openFirstPage(f);
    std::printf("  statements per opening of the first page: %d\n", selects() - before);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Mensajes_BarePageQuery(benchmark::State& state)
{
    fillOnce();
    for (auto _ : state) benchmark::DoNotOptimize(barePage());
}
MARVO_BENCHMARK(BM_Mensajes_BarePageQuery)->Unit(benchmark::kMicrosecond);

void BM_Mensajes_OpenFirstPage(benchmark::State& state)
{
    fillOnce();
    Central_Mensajes* f = Central_Mensajes::get();
    f->Timer8->fireIfArmed();
    for (auto _ : state) openFirstPage(f);
    state.counters["rows"] = f->MSHFlexGrid1->Rows() - 1;
}
MARVO_BENCHMARK(BM_Mensajes_OpenFirstPage)->Unit(benchmark::kMicrosecond);

// The unread count alone (the second statement of every received-list load).
void BM_Mensajes_UnreadCount(benchmark::State& state)
{
    fillOnce();
    for (auto _ : state) Central_Mensajes_ContarNoLeidos();
    state.counters["unread"] = Menu_Principal::get()->Label10->Caption().toInt();
}
MARVO_BENCHMARK(BM_Mensajes_UnreadCount)->Unit(benchmark::kMicrosecond);

// The screen loaded from nothing: built, loaded, first page shown, unloaded again.
void BM_Mensajes_LoadScreenAndFirstPage(benchmark::State& state)
{
    fillOnce();
    if (Central_Mensajes::isLoaded()) Central_Mensajes::get()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto _ : state) {
        Central_Mensajes* f = Central_Mensajes::get();
        f->Timer8->fireIfArmed();
        state.PauseTiming();
        f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
MARVO_BENCHMARK(BM_Mensajes_LoadScreenAndFirstPage)->Unit(benchmark::kMicrosecond);

// Both side by side, interleaved, medians and their ratio (goal: at most 1.5).
void BM_Mensajes_OpenVersusBareRatio(benchmark::State& state)
{
    fillOnce();
    explainPage();
    Central_Mensajes* f = Central_Mensajes::get();
    f->Timer8->fireIfArmed();
    std::vector<double> bare, open;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        benchmark::DoNotOptimize(barePage());
        bare.push_back(double(t.nsecsElapsed()) / 1000.0);
        t.start();
        openFirstPage(f);
        open.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    // Both read the whole first page, or the figure is no figure.
    if (barePage() != Central_Mensajes::kPageRows || f->MSHFlexGrid1->Rows() - 1 != Central_Mensajes::kPageRows) {
        state.SkipWithError("the first page does not hold a page of messages");
        return;
    }
    const double b = median(bare), o = median(open);
    state.counters["bare_us"] = b;
    state.counters["open_us"] = o;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    static bool printed = false;
    if (!printed) {
        printed = true;
#ifdef NDEBUG
        const char* build = "optimised build";
#else
        const char* build = "debug build";
#endif
        std::printf("first page (%s, medians of %lld): bare query %.0f us, mailbox open %.0f us, ratio %.2f (goal <= 1.5)\n",
                    build, static_cast<long long>(state.iterations()), b, o, b > 0 ? o / b : 0.0);
    }
}
MARVO_BENCHMARK(BM_Mensajes_OpenVersusBareRatio)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
