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
                            rt::db::transact(c, {}, [&] {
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
    Bloqueo b0(*cluster, 0, bloqueo, {item});
    Bloqueo b1(*cluster, 1, bloqueo, {item});
    bool ambas = false;
    const Corrida r = correrUna(ajustes,
                                {{1, {QStringLiteral("liquidacion"), QString::number(empleado)}},
                                 {2, {QStringLiteral("eliminar_asiento"), QString::number(empleado), QString::number(item)}}},
                                240, [&] {
                                    ambas = b0.esperaUnaEstacion() && b1.esperaUnaEstacion();
                                    b0.soltar();
                                    b1.soltar();
                                });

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

// The test's own lock on a node, taken away by a write replicated from another node (the
// node aborts the local holder): the holder's next statement fails as a deadlock, and the
// lock is gone, which is what releasing it would have done. That is no failure of a race
// test; a lock that nothing took is released as such.
TEST(EstacionesEnCluster, UnBloqueoDelTestQuitadoPorLaEscrituraDeOtroNodoQuedaSuelto)
{
    std::unique_ptr<Cluster> cluster;
    try {
        cluster = std::make_unique<Cluster>(3);
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    rt::db::exec(cluster->admin(0), QStringLiteral("INSERT INTO Movimientos (Serie, Obs, Usuario) VALUES ('G', 'ANTES', 'SEMILLA')"));
    const qint64 fila =
        rt::db::scalar(cluster->admin(0), QStringLiteral("SELECT MAX(Cod_Movimientos) FROM Movimientos")).toLongLong();
    const QString bloqueo = QStringLiteral("SELECT * FROM Movimientos WHERE Cod_Movimientos = ? FOR UPDATE");
    {
        Bloqueo b(*cluster, 0, bloqueo, {fila});
        rt::db::exec(cluster->admin(1), QStringLiteral("UPDATE Movimientos SET Obs = 'NODO 1' WHERE Cod_Movimientos = ?"),
                     {fila});
        // Read once node 0 has applied the write: the holder is aborted by then.
        EXPECT_EQ(rt::db::scalar(cluster->admin(0), QStringLiteral("SELECT Obs FROM Movimientos WHERE Cod_Movimientos = ?"),
                                 {fila})
                      .toString(),
                  "NODO 1");
        EXPECT_NO_THROW(b.soltar());
        EXPECT_TRUE(b.abortado());
    }
    {
        Bloqueo b(*cluster, 0, bloqueo, {fila});
        EXPECT_NO_THROW(b.soltar());
        EXPECT_FALSE(b.abortado());
        // Released: a write on the same node is no longer held back.
        EXPECT_EQ(rt::db::execAffected(cluster->admin(0),
                                       QStringLiteral("UPDATE Movimientos SET Obs = 'NODO 0' WHERE Cod_Movimientos = ?"), {fila}),
                  1);
    }
}

}  // namespace

// ---------------------------------------------------------------- races across nodes
// Two stations on two nodes act on one allowance or one order at once. A locking read
// holds writers back on its own node only, so each station is held on its node just after
// it has read what its decision rests on (a test transaction there locks the rows it reads
// next); released together, both commit at the same moment. Exactly one may succeed: the
// other conflicts with it, runs again, and is told.
#include "reliability/station/Guion.h"

#include <QElapsedTimer>
#include <QJsonArray>

namespace {

using namespace stations;

struct Retencion {
    QString sql;
    QVariantList binds;
};

// Station 1 on node 0 runs `uno`, station 2 on node 1 runs `otro`; each is held by its
// node's `retencion` until both wait, then both go at once.
Corrida enDosNodos(Cluster& cl, const QStringList& uno, const QStringList& otro, const Retencion& r0, const Retencion& r1,
                   bool& ambas)
{
    Bloqueo b0(cl, 0, r0.sql, r0.binds);
    Bloqueo b1(cl, 1, r1.sql, r1.binds);
    ambas = false;
    return correrUna({cl.settings(0), cl.settings(1)}, {{1, uno}, {2, otro}}, 240, [&] {
        ambas = b0.esperaUnaEstacion() && b1.esperaUnaEstacion();
        b0.soltar();
        b1.soltar();
    });
}

// Exactly one done and one refused with no ledger row; returns the refused one's messages
// (its questions left out).
QStringList unaEnCluster(const char* que, const Corrida& r, bool ambas, int filasEscritas, int filasEsperadas)
{
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join('\n').toStdString();
    int hechas = 0, rechazadas = 0, filasRechazo = 0, reintentadas = 0;
    QStringList mensajes;
    for (const Operacion& op : r.ops) {
        reintentadas += op.o.value(QStringLiteral("reintentos")).toInt();
        if (op.hecha()) ++hechas;
        else if (op.estado() == QLatin1String("refused")) {
            ++rechazadas;
            filasRechazo += int(op.o.value(QStringLiteral("filas")).toArray().size());
            for (const QString& b : op.o.value(QStringLiteral("boxes")).toVariant().toStringList())
                if (!b.startsWith(QLatin1String("Esta seguro"), Qt::CaseInsensitive)) mensajes << b;
        }
    }
    std::printf("race cluster %-20s done %d, refused %d (\"%s\"), rows written %d of %d, conflicts retried %d, "
                "both waited %s\n",
                que, hechas, rechazadas, qPrintable(mensajes.join(QStringLiteral(" / "))), filasEscritas, filasEsperadas,
                reintentadas, ambas ? "yes" : "no");
    std::fflush(stdout);
    EXPECT_EQ(hechas, 1) << que;
    EXPECT_EQ(rechazadas, 1) << que;
    EXPECT_EQ(filasRechazo, 0) << que;
    EXPECT_EQ(filasEscritas, filasEsperadas) << que;
    EXPECT_TRUE(ambas) << que << ": the two stations were never held together";
    return mensajes;
}

TEST(CarrerasEnCluster, ElViaticoYLaOrdenNoSeDesbordanDesdeDosNodos)
{
    std::unique_ptr<Cluster> cluster;
    try {
        cluster = std::make_unique<Cluster>(3, [](QSqlDatabase c) { sembrar(c, 2); });
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    QSqlDatabase a = cluster->admin(0);
    auto valor = [&](const QString& sql, const QVariantList& binds = {}) { return rt::db::scalar(cluster->admin(2), sql, binds); };

    // Money in the travel box for the travel expenses below.
    rt::db::exec(a, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Cuenta, Cuenta_Entrada, Moneda, "
                                   "Confirmado_Pendiente, Fecha_Cobro, Usuario) VALUES ('TR_C', CURDATE(), '7', 'FONDO', "
                                   "100000, 'G$', '1', CURDATE(), 'SEMILLA')"));
    // Two nodes that certify at the same moment never see each other's locks: the race is
    // run several times, so that such a moment is met.
    for (int vuelta = 1; vuelta <= 4; ++vuelta) {
        SCOPED_TRACE("allowance FINALIZAR on one node, a travel expense paid into it on another, run " +
                     std::to_string(vuelta));
        // An allowance of 40.000 spent whole and a travel expense of 1.000 still to be paid
        // into it.
        const Corrida v = correrUna({cluster->settings(0)}, {{1, {QStringLiteral("viatico"), QStringLiteral("40000")}}}, 120);
        ASSERT_EQ(v.ops.size(), 1u);
        ASSERT_TRUE(v.ops.front().hecha());
        const qint64 viatico =
            v.ops.front().o.value(QStringLiteral("numeros")).toObject().value(QStringLiteral("viatico")).toInteger();
        ASSERT_GT(viatico, 0);
        rt::db::exec(a, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Lanz, Cod_Proveedor, Proveedor, Obs, Valor, "
                                       "Cuenta_Salida, Lanz_Caja, Cod_Viatico, Cod_Cuenta, Confirmado_Pendiente, Usuario) VALUES "
                                       "('C_G', CURDATE(), 0, '1', 'FERRETERIA CENTRAL', 'HOTEL', 40000, 40000, 0, ?, '7', '1', "
                                       "'SEMILLA')"),
                     {QString::number(viatico)});
        const qint64 lanz = 700000 + vuelta;
        rt::db::exec(a, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Venc, Lanz, Produto, Sucursal, Credito_contado, "
                                       "Cod_Proveedor, Proveedor, Ruc, Ciudad, Obs, Valor, Moneda, Cod_Central_Costo, Central_Costo, "
                                       "Cod_Tipo_Gasto, Tipo_Gasto, Reg_Status, Confirmado_Pendiente, Cod_Viatico, Usuario) VALUES "
                                       "('G', CURDATE(), CURDATE(), ?, 'GASTO', 'QUELMA', '0', '1', "
                                       "'FERRETERIA CENTRAL', '80012345-6', 'ASUNCION', 'CENA', 1000, 'G$', '1', 'ADMINISTRACION', "
                                       "'10', 'COMBUSTIBLE VEHICULOS', '1', '0', ?, 'SEMILLA')"),
                     {lanz, QString::number(viatico)});
        bool ambas = false;
        // FINALIZAR is held where it adds up the movements, the payment where it locks the
        // expense: both after reading the allowance pending.
        const Corrida r = enDosNodos(
            *cluster, {QStringLiteral("finalizar_viatico"), QString::number(viatico)},
            {QStringLiteral("pago_gasto"), QString::number(lanz), station::guion::kViaticos},
            {QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'C_G' AND Cod_Viatico = ? FOR UPDATE"),
             {QString::number(viatico)}},
            {QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'G' AND Lanz = ? FOR UPDATE"), {lanz}}, ambas);
        const int pagos = valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'C_G' AND Lanz = ?"), {lanz}).toInt();
        const int cerrado = valor(QStringLiteral("SELECT COUNT(*) FROM control_viaticos WHERE Cod_Mov_Viatico = ? AND ESTADO = '1'"),
                                  {viatico})
                                .toInt();
        const QStringList aviso = unaEnCluster("allowance closed and paid into", r, ambas, pagos + cerrado, 1);
        // Whichever went first, the other was told why: the allowance is closed, or the
        // payment no longer lets it add up.
        ASSERT_EQ(aviso.size(), 1);
        EXPECT_EQ(aviso.front(), cerrado ? QStringLiteral("ESTE VIATICO YA NO ESTA PENDIENTE")
                                         : QStringLiteral("ERROR, EL VALOR DE ESTE VIATICO AUN NO CIERRA"));
    }

    {
        SCOPED_TRACE("the 15th line of an order added on two nodes");
        rt::db::exec(a, QStringLiteral("INSERT INTO orden_compra (Sucursal, Fecha_Orden, Cod_Provedor, Proveedor, Obs, Estado, "
                                       "USUARIO) VALUES ('QUELMA', CURDATE(), '1', 'FERRETERIA CENTRAL', '', '0', 'SEMILLA')"));
        const qint64 orden = rt::db::scalar(a, QStringLiteral("SELECT MAX(Cod_Mov_Orden) FROM orden_compra")).toLongLong();
        for (int i = 1; i <= 14; ++i)
            rt::db::exec(a, QStringLiteral("INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, "
                                           "Total, Cod_proyecto, Proyecto, Cod_Cliente, Cliente) VALUES (?, '', 'ARANDELA', 1, "
                                           "10, 10, '', '', '', '')"),
                         {orden});
        bool ambas = false;
        // Each station is held where it counts the order's lines, after reading it pending.
        const Retencion lineas{QStringLiteral("SELECT * FROM orden_compra_itens WHERE Cod_Orden = ? FOR UPDATE"), {orden}};
        const QStringList linea = {QStringLiteral("linea_orden"), QString::number(orden), QStringLiteral("500")};
        const Corrida r = enDosNodos(*cluster, linea, linea, lineas, lineas, ambas);
        const int n = valor(QStringLiteral("SELECT COUNT(*) FROM orden_compra_itens WHERE Cod_Orden = ?"), {orden}).toInt();
        const QStringList aviso = unaEnCluster("order 15th line twice", r, ambas, n - 14, 1);
        EXPECT_EQ(aviso, QStringList{"YA SE LLEGO AL LIMITE DE LINEAS EN ESTA ORDEN"});
    }
}

}  // namespace

// ---------------------------------------------------------------- a document cancelled on one node, paid on another
// CANCELAR of a posted credit expense on node 0 and PAGAR of it through the payables on node
// 1, each held where it locks the document's "G" row (after its checks before the question),
// released together. PAGAR only reads that row, so the two conflict on the document's turn,
// which both take: one is done, the other refused with nothing written.
namespace {

TEST(CarrerasEnCluster, ElGastoCanceladoEnUnNodoYPagadoEnOtro)
{
    using namespace stations;
    std::unique_ptr<Cluster> cluster;
    try {
        cluster = std::make_unique<Cluster>(3, [](QSqlDatabase c) { sembrar(c, 2); });
    } catch (const std::exception& e) {
        FAIL() << "the Galera cluster could not run: " << e.what();
    }
    QSqlDatabase a = cluster->admin(0);
    auto valor = [&](const QString& sql, const QVariantList& binds = {}) { return rt::db::scalar(cluster->admin(2), sql, binds); };
    // Two nodes that certify at the same moment never see each other's locks: the race is
    // run several times, so that such a moment is met.
    for (int vuelta = 1; vuelta <= 4; ++vuelta) {
        SCOPED_TRACE("CANCELAR on one node, PAGAR on another, run " + std::to_string(vuelta));
        const qint64 lanz = 710000 + vuelta;
        rt::db::exec(a, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Venc, Lanz, Produto, Sucursal, Credito_contado, "
                                       "Cod_Proveedor, Proveedor, Ruc, Ciudad, Obs, Valor, Valor_Exenta, Factura_Legal, Moneda, "
                                       "Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Reg_Status, "
                                       "Confirmado_Pendiente, Fobrix, Usuario) VALUES ('G', CURDATE(), CURDATE(), ?, 'GASTO', "
                                       "'QUELMA', '1', '1', 'FERRETERIA CENTRAL', '80012345-6', 'ASUNCION', 'HERRAJES', 5000, "
                                       "5000, '79', 'G$', '1', 'ADMINISTRACION', '10', 'COMBUSTIBLE VEHICULOS', '0', '1', '0', "
                                       "'SEMILLA')"),
                     {lanz});
        bool ambas = false;
        const Retencion fila{QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'G' AND Lanz = ? FOR UPDATE"), {lanz}};
        const Corrida r = enDosNodos(*cluster, {QStringLiteral("cancelar_gasto"), QString::number(lanz)},
                                     {QStringLiteral("pago"), QString::number(lanz), QStringLiteral("1")}, fila, fila, ambas);
        const int pagos = valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'PC' AND Lanz = ?"), {lanz}).toInt();
        const int cancelado = valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Lanz = ? "
                                                   "AND Confirmado_Pendiente = '0'"),
                                    {lanz})
                                  .toInt();
        const QStringList aviso = unaEnCluster("expense cancelled and paid", r, ambas, pagos + cancelado, 1);
        ASSERT_EQ(aviso.size(), 1);
        EXPECT_EQ(aviso.front(), cancelado ? QStringLiteral("EL SALDO DE UN DOCUMENTO FUE CAMBIADO EN OTRA ESTACION")
                                           : QStringLiteral("OPS, NO SE PUEDE CANCELAR ESTE GASTO POR QUE SE PAGO, POR FAVOR "
                                                            "ELIMINAR EL PAGO DEL CAJA"));
    }
}

}  // namespace
