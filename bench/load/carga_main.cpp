// A busy company on one server: N station programs at once (each a person with his own
// login, each running the reliability program's script of every kind of operation on the
// real screens), for N = 1, 5, 10, 30 and 60, then the reliability checker on what they
// left; beside them, the same server taking the bare transactions of a transfer between
// boxes from N connections at once, as fast as it can. Prints, for each N, the company's
// rate, the time per press (median and 99th percentile), the presses run again after a
// deadlock or a lock wait, the failures, and the checker's findings; exits 1 when the
// checker found a fault or a station failed.
//
//   marvo_load [--estaciones 1,5,10,30,60] [--operaciones K] [--transacciones K]
//   marvo_load --corto      (two stations of a few presses: the test command's run)
//   marvo_load --detalle    (also the time of each kind of press, and the server's last
//                            deadlock where a press was run again)
//   marvo_load --interbloqueos FILE   (the server's report of every deadlock, appended to FILE)
#include "stations_support.h"

#include "runtime/Decimal.h"
#include "runtime/Settings.h"
#include "support/TestServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>
#include <cstdio>
#include <vector>

namespace {

using namespace stations;

QString arg(const QStringList& a, const QString& name, const QString& def)
{
    const int i = a.indexOf(name);
    return i >= 0 && i + 1 < a.size() ? a.at(i + 1) : def;
}

qint64 percentil(std::vector<qint64> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Bare {
    int hechas = 0;
    int reintentos = 0;
    int fallas = 0;
    qint64 ms = 0;
};

// The statements of a transfer of 1 G$ from box 1 to box 2, as the screen's save sends them:
// the write's mark, the box's turn, the cash documents' counter, the balance read under lock,
// the number, the two rows. A deadlock or a lock wait is run again, as the guard does.
Bare transaccionesDesnudas(int conexiones, int porConexion)
{
    std::atomic<int> hechas{0}, reintentos{0}, fallas{0};
    const QString modelo = testsupport::db().connectionName();
    std::vector<QThread*> hilos;
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < conexiones; ++k) {
        const QString nombre = QStringLiteral("desnuda%1").arg(k);
        hilos.push_back(QThread::create([=, &hechas, &reintentos, &fallas] {
            {
                // Each connection belongs to its thread.
                QSqlDatabase c = QSqlDatabase::cloneDatabase(modelo, nombre);
                if (!c.open()) {
                    fallas += porConexion;
                    return;
                }
                QSqlQuery q(c);
                const auto x = [&q](const QString& sql, const QVariantList& binds = {}) {
                    if (!q.prepare(sql)) return false;
                    for (const QVariant& b : binds) q.addBindValue(b);
                    return q.exec();
                };
                for (int i = 0; i < porConexion; ++i) {
                    for (int intento = 1;; ++intento) {
                        const QString marca = QStringLiteral("D%1-%2-%3").arg(k).arg(i).arg(intento);
                        const bool ok =
                            x(QStringLiteral("START TRANSACTION")) &&
                            x(QStringLiteral("INSERT INTO marcas_escritura (marca, hora) VALUES (?, NOW())"), {marca}) &&
                            x(QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES ('Cuentas.1', 1) "
                                             "ON DUPLICATE KEY UPDATE ultimo = ultimo + 1")) &&
                            x(QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES ('Movimientos.Lanz_Caja', 0) "
                                             "ON DUPLICATE KEY UPDATE ultimo = ultimo")) &&
                            x(QStringLiteral("SELECT COALESCE(MAX(Saldo), 0) FROM saldos_cuentas WHERE Cod_Cuenta = '1' "
                                             "FOR UPDATE")) &&
                            q.next() &&
                            x(QStringLiteral("UPDATE numeradores SET ultimo = LAST_INSERT_ID(GREATEST(ultimo, COALESCE(("
                                             "SELECT Lanz_Caja FROM Movimientos WHERE Lanz_Caja IS NOT NULL ORDER BY "
                                             "Lanz_Caja DESC LIMIT 1), 0)) + 1) WHERE nombre = 'Movimientos.Lanz_Caja'")) &&
                            x(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Cuenta_Salida, Valor_Pago, "
                                             "Lanz_Caja, Usuario, Moneda) VALUES ('TR_C', CURDATE(), '1', 1, 1, "
                                             "LAST_INSERT_ID(), 'DESNUDA', 'G$')")) &&
                            x(QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Cuenta_Entrada, Valor_Pago, "
                                             "Lanz_Caja, Usuario, Moneda) SELECT 'TR_C', CURDATE(), '2', 1, 1, Lanz_Caja, "
                                             "'DESNUDA', 'G$' FROM Movimientos WHERE Cod_Movimientos = LAST_INSERT_ID()")) &&
                            x(QStringLiteral("COMMIT"));
                        if (ok) {
                            ++hechas;
                            break;
                        }
                        const int code = q.lastError().nativeErrorCode().toInt();
                        x(QStringLiteral("ROLLBACK"));
                        if ((code == 1213 || code == 1205) && intento < 10) {
                            ++reintentos;
                            continue;
                        }
                        ++fallas;
                        break;
                    }
                }
            }
        }));
        hilos.back()->start();
    }
    for (QThread* h : hilos) {
        h->wait();
        delete h;
    }
    for (int k = 0; k < conexiones; ++k)
        if (QSqlDatabase::contains(QStringLiteral("desnuda%1").arg(k)))
            QSqlDatabase::removeDatabase(QStringLiteral("desnuda%1").arg(k));
    return {hechas.load(), reintentos.load(), fallas.load(), t.elapsed()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const bool corto = a.contains(QStringLiteral("--corto"));
    // The last deadlock's text, after a size with presses run again.
    const bool detalle = a.contains(QStringLiteral("--detalle"));
    QList<int> estaciones;
    for (const QString& n : arg(a, QStringLiteral("--estaciones"), corto ? QStringLiteral("2") : QStringLiteral("1,5,10,30,60"))
                                .split(QLatin1Char(',')))
        if (n.toInt() > 0) estaciones << n.toInt();
    const int operaciones = arg(a, QStringLiteral("--operaciones"), corto ? QStringLiteral("8") : QStringLiteral("40")).toInt();
    const int transacciones = arg(a, QStringLiteral("--transacciones"), corto ? QStringLiteral("50") : QStringLiteral("300")).toInt();

    // Every deadlock the server meets goes to its error log, copied to the file after each size.
    const QString interbloqueos = arg(a, QStringLiteral("--interbloqueos"), QString());
    if (!interbloqueos.isEmpty()) testsupport::addServerOptions({QStringLiteral("--innodb-print-all-deadlocks=ON")});

    testsupport::startServer();
    testsupport::Boxes::answerAll(rt::vbOK);
    const QString bitacora = testsupport::scalar(QStringLiteral("SELECT @@log_error")).toString();
    qint64 leidoHasta = 0;
    bool sano = true;
    std::printf("%9s %10s %9s %9s %9s %9s %12s %9s %9s\n", "stations", "ops/s", "p50 ms", "p99 ms", "retries", "failures",
                "bare tx/s", "bare rt", "checker");
    for (const int n : estaciones) {
        testsupport::resetProgram();
        testsupport::resetDatabase(false);
        // Sized as README says: four a station, and the administrator's and the bare ones.
        testsupport::exec(QStringLiteral("SET GLOBAL max_connections = ?"), {std::max(151, 5 * n + 20)});
        sembrar(testsupport::db(), n);
        const qint64 semillaHasta =
            testsupport::scalar(QStringLiteral("SELECT COALESCE(MAX(Cod_Movimientos), 0) FROM Movimientos")).toLongLong();
        const Corrida c = correr(QStringList(n, testsupport::settingsFile()), operaciones, 7, 3600);
        std::vector<qint64> tiempos;
        int fallas = int(c.errores.size());
        for (const Operacion& op : c.ops) {
            tiempos.push_back(op.o.value(QStringLiteral("ms")).toInteger());
            if (op.estado() == QLatin1String("failed")) ++fallas;
        }
        const Verificacion v = verificar(testsupport::db(), c, semillaHasta, n);
        const int faltas = v.duplicados + v.perdidas + v.diferencias + v.cheques;
        // The same server, the bare transactions from as many connections.
        const Bare b = transaccionesDesnudas(n, std::max(transacciones / n, 20));
        std::printf("%9d %10.1f %9lld %9lld %9d %9d %12.1f %9d %9s\n", n,
                    c.ms > 0 ? double(c.ops.size()) * 1000.0 / double(c.ms) : 0.0, percentil(tiempos, 0.5),
                    percentil(tiempos, 0.99), reintentos(c), fallas, b.ms > 0 ? b.hechas * 1000.0 / double(b.ms) : 0.0,
                    b.reintentos, faltas == 0 ? "sound" : "FAULTS");
        for (const QString& e : c.errores) std::printf("  station error: %s\n", qPrintable(e.left(300)));
        for (const Operacion& op : c.ops)
            if (op.estado() == QLatin1String("failed"))
                std::printf("  failed: station %d %s: %s\n", op.estacion, qPrintable(op.tipo()),
                            qPrintable(op.o.value(QStringLiteral("boxes")).toVariant().toStringList().join(QLatin1String(" / "))));
        for (const QString& f : v.faltas) std::printf("  fault: %s\n", qPrintable(f));
        // The presses run again, by kind, and the last deadlock the server saw.
        std::map<QString, int> porTipo;
        for (const Operacion& op : c.ops)
            if (const int r = op.o.value(QStringLiteral("reintentos")).toInt(); r > 0) porTipo[op.tipo()] += r;
        for (const auto& [tipo, r] : porTipo) std::printf("  run again: %s %d\n", qPrintable(tipo), r);
        if (detalle) {
            // The time of each kind of press, to tell which ones wait.
            std::map<QString, std::vector<qint64>> msPorTipo;
            for (const Operacion& op : c.ops) msPorTipo[op.tipo()].push_back(op.o.value(QStringLiteral("ms")).toInteger());
            for (const auto& [tipo, ms] : msPorTipo)
                std::printf("  time: %-22s %5zu presses, p50 %6lld ms, p99 %6lld ms\n", qPrintable(tipo), ms.size(),
                            percentil(ms, 0.5), percentil(ms, 0.99));
        }
        if (detalle && !porTipo.empty()) {
            QSqlQuery estado(testsupport::db());
            if (estado.exec(QStringLiteral("SHOW ENGINE INNODB STATUS")) && estado.next()) {
                const QString texto = estado.value(2).toString();
                const int i = texto.indexOf(QLatin1String("LATEST DETECTED DEADLOCK"));
                if (i >= 0) std::printf("%s\n", qPrintable(texto.mid(i, texto.indexOf(QLatin1String("TRANSACTIONS\n"), i) - i)));
            }
        }
        if (!interbloqueos.isEmpty()) {
            QFile desde(bitacora), hacia(interbloqueos);
            if (desde.open(QIODevice::ReadOnly) && hacia.open(QIODevice::Append)) {
                desde.seek(leidoHasta);
                const QByteArray nuevo = desde.readAll();
                leidoHasta += nuevo.size();
                hacia.write(QStringLiteral("==== %1 stations\n").arg(n).toUtf8() + nuevo);
                if (!hacia.flush()) std::printf("  the deadlocks could not be written to %s\n", qPrintable(interbloqueos));
            } else {
                std::printf("  the server's log %s could not be copied to %s\n", qPrintable(bitacora), qPrintable(interbloqueos));
            }
        }
        if (b.fallas > 0) std::printf("  bare transactions failed: %d\n", b.fallas);
        std::fflush(stdout);
        sano = sano && faltas == 0 && fallas == 0 && b.fallas == 0;
    }
    testsupport::resetProgram();
    testsupport::stopServer();
    return sano ? 0 : 1;
}
