// Three branches on one Galera cluster: eight stations spread over three nodes never share
// a number, lose no row, and every node ends holding the same rows.
#include "stations_cluster.h"
#include "stations_support.h"

#include "ledger/Ledger.h"
#include "runtime/Db.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <vector>
#include <cstdio>
#include <memory>

namespace {

using namespace stations;

int operacionesPorEstacion()
{
    const int n = qEnvironmentVariableIntValue("MARVO_STATION_OPS");
    return n > 0 ? n : 40;
}

// What a table holds, as one figure per node.
QString suma(QSqlDatabase c, const QString& tabla)
{
    QSqlQuery q = rt::db::exec(c, QStringLiteral("CHECKSUM TABLE `%1`").arg(tabla));
    return q.next() ? q.value(1).toString() : QStringLiteral("?");
}

TEST(EstacionesEnCluster, TresNodosOchoEstacionesSinNumerosCompartidosNiFilasPerdidas)
{
    constexpr int kEstaciones = 8;
    std::unique_ptr<Cluster> cluster;
    try {
        cluster = std::make_unique<Cluster>(3, [](QSqlDatabase c) { sembrar(c, kEstaciones); });
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    std::printf("cluster of %d nodes started in %.1f s\n", cluster->nodos(), cluster->segundosInicio());
    const qint64 semillaHasta =
        rt::db::scalar(cluster->admin(0), QStringLiteral("SELECT COALESCE(MAX(Cod_Movimientos), 0) FROM Movimientos"))
            .toLongLong();
    const qint64 conflictosAntes = cluster->conflictos();
    // Stations 1, 4, 7 on the first node, 2, 5, 8 on the second, 3 and 6 on the third.
    QStringList ajustes;
    for (int i = 0; i < kEstaciones; ++i) ajustes << cluster->settings(i % cluster->nodos());
    const Corrida c = correr(ajustes, operacionesPorEstacion(), 11, 420);
    EXPECT_TRUE(c.errores.isEmpty()) << c.errores.join('\n').toStdString();
    EXPECT_EQ(int(c.ops.size()), kEstaciones * operacionesPorEstacion());

    const Verificacion v = verificar(cluster->admin(1), c, semillaHasta, kEstaciones);
    // Every node holds the same rows (each read waits until the node has applied everything).
    bool iguales = true;
    QStringList difieren;
    for (const QString& t : {QStringLiteral("Movimientos"), QStringLiteral("numeradores"), QStringLiteral("control_viaticos"),
                             QStringLiteral("orden_compra"), QStringLiteral("orden_compra_itens"),
                             QStringLiteral("control_vale_combustibles"), QStringLiteral("Usuarios")}) {
        const QString primero = suma(cluster->admin(0), t);
        for (int n = 1; n < cluster->nodos(); ++n) {
            const QString otro = suma(cluster->admin(n), t);
            if (otro != primero) {
                iguales = false;
                difieren << QStringLiteral("%1 on node %2: %3 against %4").arg(t).arg(n).arg(otro, primero);
            }
        }
    }
    const qint64 conflictos = cluster->conflictos() - conflictosAntes;
    std::printf("%s", qPrintable(resumen(c)));
    std::printf("operations %d, conflicts retried %d (the nodes counted %lld certification conflicts)\n", int(c.ops.size()),
                reintentos(c), conflictos);
    std::printf("duplicated numbers %d, lost rows %d, nodes equal %s\n", v.duplicados, v.perdidas, iguales ? "yes" : "no");
    std::printf("balance differences %d, cheques used twice %d\n", v.diferencias, v.cheques);
    for (const QString& f : v.faltas + difieren) std::printf("  fault: %s\n", qPrintable(f));
    std::fflush(stdout);
    EXPECT_EQ(v.duplicados, 0);
    EXPECT_EQ(v.perdidas, 0);
    EXPECT_EQ(v.diferencias, 0);
    EXPECT_EQ(v.cheques, 0);
    EXPECT_TRUE(iguales);
    int fallidas = 0;
    for (const Operacion& op : c.ops) fallidas += op.estado() == QLatin1String("failed");
    EXPECT_EQ(fallidas, 0) << "a cluster conflict reached a user instead of being retried";

    // The cash-document counter alone, taken as fast as possible by four writers on every
    // node at once: every number once, and none lost.
    constexpr int kHilos = 4, kCada = 40;
    const int antes = rt::db::retries();
    std::atomic<int> errores{0};
    std::vector<std::unique_ptr<QThread>> hilos;
    for (int n = 0; n < cluster->nodos(); ++n)
        for (int h = 0; h < kHilos; ++h) {
            const QSqlDatabase base = cluster->admin(n);
            const QString nombre = QStringLiteral("contador_%1_%2").arg(n).arg(h);
            hilos.emplace_back(QThread::create([base, nombre, &errores] {
                {
                    QSqlDatabase c = QSqlDatabase::cloneDatabase(base, nombre);
                    if (!c.open()) {
                        ++errores;
                        return;
                    }
                    for (int i = 0; i < kCada; ++i) {
                        try {
                            rt::db::transact(c, [&] {
                                const qint64 n = ledger::next(c, ledger::Number::LanzCaja);
                                ledger::Row(ledger::serie::TR_C).set("Lanz_Caja", n).set("Usuario", "CONTADOR").insert(c);
                            });
                        } catch (...) {
                            ++errores;
                        }
                    }
                    c.close();
                }
                QSqlDatabase::removeDatabase(nombre);
            }));
        }
    for (auto& t : hilos) t->start();
    for (auto& t : hilos) t->wait();
    const int filas = rt::db::scalar(cluster->admin(2), QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Usuario = 'CONTADOR'")).toInt();
    const int distintos = rt::db::scalar(cluster->admin(2), QStringLiteral("SELECT COUNT(DISTINCT Lanz_Caja) FROM Movimientos "
                                                                            "WHERE Usuario = 'CONTADOR'")).toInt();
    // A number of the counter's writers that any other row of the run carries too.
    const int compartidos =
        rt::db::scalar(cluster->admin(2), QStringLiteral("SELECT COUNT(*) FROM Movimientos a JOIN Movimientos b "
                                                         "ON a.Lanz_Caja = b.Lanz_Caja AND a.Cod_Movimientos <> b.Cod_Movimientos "
                                                         "WHERE a.Usuario = 'CONTADOR' AND a.Lanz_Caja <> 0"))
            .toInt();
    std::printf("counter alone: %d numbers taken on %d nodes, %d conflicts retried, %d failed (told, nothing written), duplicated numbers %d\n",
                filas, cluster->nodos(), rt::db::retries() - antes, errores.load(), compartidos);
    std::fflush(stdout);
    // Twelve writers with no pause between transactions may exhaust the guard's attempts
    // now and then: such a writer is told, and writes nothing.
    EXPECT_LE(errores.load(), cluster->nodos() * kHilos * kCada / 20);
    EXPECT_EQ(filas + errores.load(), cluster->nodos() * kHilos * kCada);
    EXPECT_EQ(distintos, filas);
    EXPECT_EQ(compartidos, 0);
}

// LIQUIDAR of an employee's account on one node while ELIMINAR ASIENTO of its item runs on
// another. Each node holds the item's rows locked until its station waits on them, then
// both are let go at once: both have passed every check made before their transaction,
// and a lock on one node holds nobody back on the other. One is done, the other refused
// with its message and nothing written, and no settlement line is left on an item that is
// gone.
TEST(EstacionesEnCluster, LiquidacionYEliminacionDelMismoAsientoEnDosNodos)
{
    std::unique_ptr<Cluster> cluster;
    try {
        cluster = std::make_unique<Cluster>(3, [](QSqlDatabase c) { sembrar(c, 2); });
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    const qint64 empleado = 101;  // station 1's employee: his account opens with salary item 1
    const qint64 item = 1;
    const QString bloqueo = QStringLiteral("SELECT * FROM Movimientos WHERE Lanz_rh = ? FOR UPDATE");
    // Station 1 settles on node 0, station 2 deletes on node 1.
    const QStringList ajustes{cluster->settings(0), cluster->settings(1)};
    std::vector<QSqlDatabase> nodo;
    for (int n = 0; n < 2; ++n) {
        nodo.push_back(QSqlDatabase::cloneDatabase(cluster->admin(n), QStringLiteral("carrera_asiento_%1").arg(n)));
        ASSERT_TRUE(nodo.back().open());
        rt::db::exec(nodo.back(), QStringLiteral("START TRANSACTION"));
        rt::db::exec(nodo.back(), bloqueo, {item});
    }
    const auto esperando = [](QSqlDatabase c) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 90000) {
            const int n = rt::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> "
                                                           "CONNECTION_ID() AND COMMAND IN ('Query', 'Execute') AND "
                                                           "INFO IS NOT NULL AND TIME_MS > 1000"))
                              .toInt();
            if (n >= 1) return true;
            QThread::msleep(50);
        }
        return false;
    };
    bool ambas = false;
    const Corrida r = correrUna(ajustes,
                                {{1, {QStringLiteral("liquidacion"), QString::number(empleado)}},
                                 {2, {QStringLiteral("eliminar_asiento"), QString::number(empleado), QString::number(item)}}},
                                240, [&] {
                                    ambas = esperando(nodo[0]) && esperando(nodo[1]);
                                    for (QSqlDatabase& c : nodo) rt::db::exec(c, QStringLiteral("COMMIT"));
                                });
    for (QSqlDatabase& c : nodo) c.close();
    nodo.clear();
    for (int n = 0; n < 2; ++n) QSqlDatabase::removeDatabase(QStringLiteral("carrera_asiento_%1").arg(n));

    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join('\n').toStdString();
    ASSERT_EQ(r.ops.size(), 2u);
    QSqlDatabase c = cluster->admin(2);
    const int entrada =
        rt::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH' AND Lanz_rh = ?"), {item}).toInt();
    const int lineas =
        rt::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_L' AND Lanz_rh = ?"), {item}).toInt();
    const int salidas = rt::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_LC' "
                                                         "AND Cod_Funcionario = ?"),
                                       {QString::number(empleado)})
                            .toInt();
    int hechas = 0, rechazadas = 0, filasRechazo = 0;
    QString hecha;
    QStringList mensajes;
    for (const Operacion& op : r.ops) {
        if (op.hecha()) {
            ++hechas;
            hecha = op.tipo();
        } else if (op.estado() == QLatin1String("refused")) {
            ++rechazadas;
            filasRechazo += int(op.o.value(QStringLiteral("filas")).toArray().size());
            mensajes << op.o.value(QStringLiteral("boxes")).toVariant().toStringList().value(1);
        }
    }
    std::printf("race %-20s done %d (%s), refused %d (\"%s\"), item entry %d, settlement lines %d, cash rows %d, "
                "both waited %s, on the cluster\n",
                "settlement / item delete", hechas, qPrintable(hecha), rechazadas, qPrintable(mensajes.join("; ")), entrada,
                lineas, salidas, ambas ? "yes" : "no");
    std::fflush(stdout);
    EXPECT_EQ(hechas, 1);
    EXPECT_EQ(rechazadas, 1);
    EXPECT_EQ(filasRechazo, 0);
    EXPECT_TRUE(ambas) << "the two stations never waited on the item together";
    if (hecha == QLatin1String("liquidacion")) {
        EXPECT_EQ(entrada, 1);
        EXPECT_EQ(lineas, 1);
        EXPECT_EQ(salidas, 1);
        EXPECT_EQ(mensajes, QStringList{"ESTE ASIENTO YA TIENE PAGOS O MOVIMIENTOS DE CAJA Y NO PUEDE SER ELIMINADO"});
    } else {
        EXPECT_EQ(hecha, "eliminar_asiento");
        EXPECT_EQ(entrada + lineas + salidas, 0);
        EXPECT_EQ(mensajes,
                  QStringList{"LA CUENTA DEL FUNCIONARIO FUE MODIFICADA. POR FAVOR CANCELE Y VUELVA A INTENTAR"});
    }
    // Every node holds the same ledger.
    const QString primero = suma(cluster->admin(0), QStringLiteral("Movimientos"));
    for (int n = 1; n < cluster->nodos(); ++n) EXPECT_EQ(suma(cluster->admin(n), QStringLiteral("Movimientos")), primero);
}

}  // namespace
