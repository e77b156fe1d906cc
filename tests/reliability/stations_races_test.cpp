// Races on one document: two stations press the same button on the same document at once.
// The test holds the document's rows locked until both stations wait on them, so that both
// have passed every check made before the write; then exactly one may succeed, and the
// other is told and writes nothing.
#include "stations_support.h"

#include "reliability/station/Guion.h"
#include "runtime/Db.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace stations;
namespace db = rt::db;

class Carreras : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::resetDatabase(false);
        sembrar(testsupport::db(), 2);
    }
    void TearDown() override
    {
        testsupport::exec("ROLLBACK");
        testsupport::resetProgram();
    }

    static QStringList ajustes() { return QStringList(2, testsupport::settingsFile()); }

    // One operation of one station, alone (to make the document of the race).
    static Operacion sola(const QStringList& args)
    {
        const Corrida c = correrUna(ajustes(), {{1, args}}, 120);
        EXPECT_TRUE(c.errores.isEmpty()) << c.errores.join('\n').toStdString();
        EXPECT_EQ(c.ops.size(), 1u);
        return c.ops.empty() ? Operacion{} : c.ops.front();
    }

    // Both stations run `args` while the test holds `bloqueo` (a locking read of the
    // document's rows); released once both wait on it. Returns the two results; `ambas`
    // says whether both were seen waiting.
    static Corrida carrera(const QStringList& args, const QString& bloqueo, const QVariantList& binds, bool& ambas)
    {
        QSqlDatabase c = testsupport::db();
        db::exec(c, QStringLiteral("START TRANSACTION"));
        db::exec(c, bloqueo, binds);
        ambas = false;
        const Corrida r = correrUna(ajustes(), {{1, args}, {2, args}}, 180, [&] {
            ambas = esperan(c, 2);
            db::exec(c, QStringLiteral("COMMIT"));
        });
        return r;
    }

    // Station 1 runs `uno` and waits on `bloqueo` first; only then station 2 starts `otro`.
    // Released once both wait, station 1 goes first: station 2 acts on what station 1 left.
    static Corrida carreraEnOrden(const QStringList& uno, const QStringList& otro, const QString& bloqueo,
                                  const QVariantList& binds, bool& ambas)
    {
        QSqlDatabase c = testsupport::db();
        db::exec(c, QStringLiteral("START TRANSACTION"));
        db::exec(c, bloqueo, binds);
        ambas = false;
        Corrida segunda;
        Corrida r = correrUna(ajustes(), {{1, uno}}, 180, [&] {
            if (esperan(c, 1))
                segunda = correrUna(ajustes(), {{2, otro}}, 180, [&] {
                    ambas = esperan(c, 2);
                    db::exec(c, QStringLiteral("COMMIT"));
                });
            else
                db::exec(c, QStringLiteral("COMMIT"));
        });
        r.ops.insert(r.ops.end(), segunda.ops.begin(), segunda.ops.end());
        r.errores << segunda.errores;
        return r;
    }

    // Waits (at most 90 s) until `n` stations wait on the test's lock.
    static bool esperan(QSqlDatabase c, int n)
    {
        QElapsedTimer t;
        t.start();
        // A station waits once its press's write waits: its transaction waits on a lock, or
        // (a transaction whose first statement waits is not always listed) a locking
        // statement or a write of it is held past a second, on this test's locks or behind
        // the other station's (the counter it took first). A plain read of a station (its
        // login, the list it loads), however slow beside other work, is no wait on the
        // document: counted, the document would be let go before the station pressed.
        while (t.elapsed() < 90000) {
            const int esperando =
                db::scalar(c, QStringLiteral(
                                  "SELECT COUNT(DISTINCT id) FROM ("
                                  "SELECT trx_mysql_thread_id AS id FROM information_schema.INNODB_TRX "
                                  "WHERE trx_state = 'LOCK WAIT' "
                                  "UNION SELECT ID FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
                                  "AND COMMAND IN ('Query', 'Execute') AND TIME_MS > 1000 "
                                  "AND (INFO LIKE '%FOR UPDATE%' OR INFO LIKE '%LOCK IN SHARE MODE%' "
                                  "OR INFO REGEXP '^[[:space:]]*(UPDATE|INSERT|DELETE|REPLACE)')) AS t"))
                    .toInt();
            if (esperando >= n) return true;
            QThread::msleep(50);
        }
        return false;
    }

    // An allowance spent whole: one travel expense of `monto` paid out of the travel box.
    static void gastarEntero(qint64 viatico, int monto)
    {
        testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Lanz, Cod_Proveedor, Proveedor, Obs, Valor, Cuenta_Salida, "
                          "Lanz_Caja, Cod_Viatico, Cod_Cuenta, Confirmado_Pendiente, Usuario) VALUES ('C_G', CURDATE(), 0, '1', "
                          "'FERRETERIA CENTRAL', 'HOTEL', ?, ?, 0, ?, '7', '1', 'SEMILLA')",
                          {monto, monto, QString::number(viatico)});
    }

    // The operation `tipo` was refused with `aviso` as its last message.
    static void expectAviso(const Corrida& r, const QString& tipo, const QString& aviso)
    {
        for (const Operacion& op : r.ops)
            if (op.tipo() == tipo) {
                EXPECT_EQ(op.estado(), "refused") << qPrintable(tipo);
                EXPECT_EQ(op.o.value(QStringLiteral("boxes")).toVariant().toStringList().value(1), aviso) << qPrintable(tipo);
            }
    }

    // A pending order of one line of 3.000 (no project); returns its code.
    static qint64 ordenPendiente()
    {
        testsupport::exec("INSERT INTO orden_compra (Sucursal, Fecha_Orden, Cod_Provedor, Proveedor, Obs, Estado, USUARIO) "
                          "VALUES ('QUELMA', CURDATE(), '1', 'FERRETERIA CENTRAL', '', '0', 'SEMILLA')");
        const qint64 orden = testsupport::scalar("SELECT MAX(Cod_Mov_Orden) FROM orden_compra").toLongLong();
        testsupport::exec("INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, Total, "
                          "Cod_proyecto, Proyecto, Cod_Cliente, Cliente) VALUES (?, '', 'TORNILLO', 2, 1500, 3000, '', "
                          "'', '', '')",
                          {orden});
        return orden;
    }

    // Exactly one done, the other refused with a message and no row.
    static void unaSola(const char* que, const Corrida& r, bool ambas, int filasEscritas, int filasEsperadas)
    {
        EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join('\n').toStdString();
        ASSERT_EQ(r.ops.size(), 2u);
        int hechas = 0, rechazadas = 0, filasRechazo = 0;
        QStringList mensajes;
        for (const Operacion& op : r.ops) {
            if (op.hecha()) ++hechas;
            else if (op.estado() == QLatin1String("refused")) {
                ++rechazadas;
                filasRechazo += int(op.o.value(QStringLiteral("filas")).toArray().size());
                mensajes << op.o.value(QStringLiteral("boxes")).toVariant().toStringList().join(QStringLiteral(" / "));
            }
        }
        std::printf("race %-20s done %d, refused %d (\"%s\"), rows written %d of %d, both waited %s\n", que, hechas,
                    rechazadas, qPrintable(mensajes.join(QStringLiteral("; "))), filasEscritas, filasEsperadas,
                    ambas ? "yes" : "no");
        std::fflush(stdout);
        EXPECT_EQ(hechas, 1) << que;
        EXPECT_EQ(rechazadas, 1) << que;
        EXPECT_EQ(filasRechazo, 0) << que;
        EXPECT_EQ(filasEscritas, filasEsperadas) << que;
        EXPECT_TRUE(ambas) << que << ": the two stations never waited on the document together";
    }
};

TEST_F(Carreras, ElMismoGastoPagadoDesdeDosEstaciones)
{
    const Operacion g = sola({QStringLiteral("gasto"), QStringLiteral("50000")});
    ASSERT_TRUE(g.hecha());
    const qint64 lanz = g.o.value(QStringLiteral("filas")).toArray().at(0).toArray().at(2).toInteger();
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("pago_gasto"), QString::number(lanz), station::guion::kCentral},
                              QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'G' AND Lanz = ? FOR UPDATE"), {lanz},
                              ambas);
    unaSola("expense payment", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'C_G' AND Lanz = ?", {lanz}).toInt(), 1);
}

// One station changes the amount of a pending expense (MODIFICAR) while the other pays it:
// the change goes first, and the payment, whose panel still shows the old amount, is told
// and pays nothing.
TEST_F(Carreras, ElGastoModificadoMientrasOtraEstacionLoPaga)
{
    const Operacion g = sola({QStringLiteral("gasto"), QStringLiteral("50000")});
    ASSERT_TRUE(g.hecha());
    const qint64 lanz = g.o.value(QStringLiteral("filas")).toArray().at(0).toArray().at(2).toInteger();
    bool ambas = false;
    const Corrida r =
        carreraEnOrden({QStringLiteral("modificar_gasto"), QString::number(lanz), QStringLiteral("65000")},
                       {QStringLiteral("pago_gasto"), QString::number(lanz), station::guion::kCentral},
                       QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'G' AND Lanz = ? FOR UPDATE"), {lanz}, ambas);
    const int pagos = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'C_G' AND Lanz = ?", {lanz}).toInt();
    const int cambios =
        testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Lanz = ? AND Valor = 65000", {lanz}).toInt();
    unaSola("expense changed and paid", r, ambas, pagos + cambios, 1);
    EXPECT_EQ(cambios, 1);
    expectAviso(r, QStringLiteral("pago_gasto"), QStringLiteral("EL GASTO FUE MODIFICADO EN OTRA ESTACION"));
}

// One station closes an allowance (FINALIZAR) while the other pays a travel expense into
// it: the closing goes first, and the payment, into an allowance no longer pending, is told
// and pays nothing.
TEST_F(Carreras, ElViaticoFinalizadoMientrasOtraEstacionLePagaUnGasto)
{
    const Operacion v = sola({QStringLiteral("viatico"), QStringLiteral("40000")});
    ASSERT_TRUE(v.hecha());
    const qint64 viatico = v.o.value(QStringLiteral("numeros")).toObject().value(QStringLiteral("viatico")).toInteger();
    ASSERT_GT(viatico, 0);
    // Spent whole by one paid travel expense; a second one, of 1000, still to be paid, and
    // money in the travel box for it.
    gastarEntero(viatico, 40000);
    const qint64 lanz = 700001;
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Venc, Lanz, Produto, Sucursal, Credito_contado, Cod_Proveedor, "
                      "Proveedor, Ruc, Ciudad, Obs, Valor, Moneda, Cod_Central_Costo, Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, "
                      "Reg_Status, Confirmado_Pendiente, Cod_Viatico, Usuario) VALUES ('G', CURDATE(), CURDATE(), ?, "
                      "'GASTO - Nº 700001', 'QUELMA', '0', '1', 'FERRETERIA CENTRAL', '80012345-6', 'ASUNCION', 'CENA', 1000, "
                      "'G$', '1', 'ADMINISTRACION', '10', 'COMBUSTIBLE VEHICULOS', '1', '0', ?, 'SEMILLA')",
                      {lanz, QString::number(viatico)});
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Cod_Cuenta, Cuenta, Cuenta_Entrada, Moneda, Confirmado_Pendiente, "
                      "Fecha_Cobro, Usuario) VALUES ('TR_C', CURDATE(), '7', 'FONDO', 100000, 'G$', '1', CURDATE(), 'SEMILLA')");
    bool ambas = false;
    const Corrida r =
        carreraEnOrden({QStringLiteral("finalizar_viatico"), QString::number(viatico)},
                       {QStringLiteral("pago_gasto"), QString::number(lanz), station::guion::kViaticos},
                       QStringLiteral("SELECT * FROM control_viaticos WHERE Cod_Mov_Viatico = ? FOR UPDATE"), {viatico}, ambas);
    const int pagos = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'C_G' AND Lanz = ?", {lanz}).toInt();
    const int cerrado =
        testsupport::scalar("SELECT COUNT(*) FROM control_viaticos WHERE Cod_Mov_Viatico = ? AND ESTADO = '1'", {viatico}).toInt();
    unaSola("allowance closed and paid into", r, ambas, pagos + cerrado, 1);
    EXPECT_EQ(cerrado, 1);
    expectAviso(r, QStringLiteral("pago_gasto"), QStringLiteral("ESTE VIATICO YA NO ESTA PENDIENTE"));
}

TEST_F(Carreras, LaMismaTransferenciaConfirmadaDesdeDosEstaciones)
{
    const Operacion t = sola({QStringLiteral("transferencia"), QStringLiteral("7000")});
    ASSERT_TRUE(t.hecha());
    const qint64 lc = t.o.value(QStringLiteral("filas")).toArray().at(0).toArray().at(3).toInteger();
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("confirmacion"), QString::number(lc), station::guion::kChica},
                              QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'TR_C' AND Lanz_Caja = ? FOR UPDATE"),
                              {lc}, ambas);
    QString quien;
    for (const Operacion& op : r.ops)
        if (op.hecha()) quien = station::guion::login(op.estacion);
    unaSola("transfer confirmation", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'TR_C' AND Lanz_Caja = ? "
                                "AND Confirmado_Pendiente = '1' AND Funcionario = ?",
                                {lc, quien})
                .toInt(),
            2);
}

TEST_F(Carreras, LaMismaOrdenFinalizadaDesdeDosEstaciones)
{
    const qint64 orden = ordenPendiente();
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("finalizar_orden"), QString::number(orden), QStringLiteral("3000")},
                              QStringLiteral("SELECT * FROM orden_compra WHERE Cod_Mov_Orden = ? FOR UPDATE"), {orden}, ambas);
    unaSola("order finalisation", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Usuario LIKE 'ESTACION%'").toInt(), 1);
    EXPECT_EQ(testsupport::scalar("SELECT Estado FROM orden_compra WHERE Cod_Mov_Orden = ?", {orden}).toString(), "1");
}

TEST_F(Carreras, ElMismoValeFinalizadoDesdeDosEstaciones)
{
    const qint64 vale = station::guion::vale(1, 1);
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("finalizar_vale"), QString::number(vale), QStringLiteral("80000")},
                              QStringLiteral("SELECT * FROM control_vale_combustibles WHERE Cod_Vale = ? FOR UPDATE"), {vale},
                              ambas);
    unaSola("voucher finalisation", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Usuario LIKE 'ESTACION%'").toInt(), 1);
}

TEST_F(Carreras, ElMismoViaticoFinalizadoDesdeDosEstaciones)
{
    const Operacion v = sola({QStringLiteral("viatico"), QStringLiteral("40000")});
    ASSERT_TRUE(v.hecha());
    const qint64 viatico = v.o.value(QStringLiteral("numeros")).toObject().value(QStringLiteral("viatico")).toInteger();
    ASSERT_GT(viatico, 0);
    // Spent whole: one travel expense paid out of the travel box.
    gastarEntero(viatico, 40000);
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("finalizar_viatico"), QString::number(viatico)},
                              QStringLiteral("SELECT * FROM control_viaticos WHERE Cod_Mov_Viatico = ? FOR UPDATE"), {viatico},
                              ambas);
    int hechas = 0;
    for (const Operacion& op : r.ops) hechas += op.hecha();
    QString quien;
    for (const Operacion& op : r.ops)
        if (op.hecha()) quien = station::guion::login(op.estacion);
    unaSola("allowance FINALIZAR", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM control_viaticos WHERE Cod_Mov_Viatico = ? AND ESTADO = '1' "
                                "AND Usuario_Cierre = ?",
                                {viatico, quien})
                .toInt(),
            1);
}

TEST_F(Carreras, ElMismoProyectoFacturadoDesdeDosEstaciones)
{
    const qint64 proyecto = station::guion::proyecto(1, 1);
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("facturar"), QString::number(proyecto)},
                              QStringLiteral("SELECT * FROM proyectos WHERE Cod_Proyecto = ? FOR UPDATE"), {proyecto}, ambas);
    unaSola("project FACTURAR", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'VM' AND Cod_proyecto = ?",
                                {QString::number(proyecto)})
                .toInt(),
            3);
    EXPECT_EQ(testsupport::scalar("SELECT Estado FROM proyectos WHERE Cod_Proyecto = ?", {proyecto}).toString(), "FACTURADO");
    // The receivables carry three numbers of their own, and the refused station was told
    // that another user had changed the project.
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(DISTINCT Lanz) FROM Movimientos WHERE Serie = 'VM' AND Cod_proyecto = ?",
                                  {QString::number(proyecto)})
                  .toInt(),
              3);
    for (const Operacion& op : r.ops)
        if (!op.hecha())
            EXPECT_EQ(op.o.value(QStringLiteral("boxes")).toVariant().toStringList().value(1),
                      "EL ESTADO DEL PROYECTO FUE CAMBIADO POR OTRO USUARIO");
}

// A line added to an order while another station finalises it with the total it loaded:
// the line goes first, and the finalisation then finds the lines changed and writes
// nothing.
TEST_F(Carreras, UnaLineaAgregadaMientrasOtraEstacionFinaliza)
{
    const qint64 orden = ordenPendiente();
    bool ambas = false;
    const Corrida r = carreraEnOrden({QStringLiteral("linea_orden"), QString::number(orden), QStringLiteral("500")},
                             {QStringLiteral("finalizar_orden"), QString::number(orden), QStringLiteral("3000")},
                             QStringLiteral("SELECT * FROM orden_compra WHERE Cod_Mov_Orden = ? FOR UPDATE"), {orden},
                             ambas);
    unaSola("order line / FINALIZAR", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Usuario LIKE 'ESTACION%'").toInt(), 0);
    EXPECT_EQ(testsupport::scalar("SELECT CONCAT_WS('|', Estado, Lanz_Gasto) FROM orden_compra WHERE Cod_Mov_Orden = ?",
                                  {orden})
                  .toString(),
              "0|0");
    EXPECT_EQ(testsupport::scalar("SELECT SUM(Total) FROM orden_compra_itens WHERE Cod_Orden = ?", {orden}).toInt(), 3500);
    for (const Operacion& op : r.ops) {
        EXPECT_EQ(op.tipo(), op.hecha() ? "linea_orden" : "finalizar_orden");
        if (!op.hecha())
            EXPECT_EQ(op.o.value(QStringLiteral("boxes")).toVariant().toStringList(), QStringList{"EL VALOR DEL VALE NO COINCIDE"});
    }
}

// ELIMINAR of a project that another station invoices at the same moment: the invoice goes
// first, and the project, now invoiced, is not deleted while its receivables stand.
TEST_F(Carreras, ElProyectoFacturadoNoSeEliminaDesdeOtraEstacion)
{
    const qint64 proyecto = station::guion::proyecto(1, 2);
    bool ambas = false;
    const Corrida r = carreraEnOrden({QStringLiteral("facturar"), QString::number(proyecto)},
                             {QStringLiteral("eliminar_proyecto"), QString::number(proyecto)},
                             QStringLiteral("SELECT * FROM proyectos WHERE Cod_Proyecto = ? FOR UPDATE"), {proyecto}, ambas);
    unaSola("project FACTURAR / ELIMINAR", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'VM' AND Cod_proyecto = ?",
                                {QString::number(proyecto)})
                .toInt(),
            3);
    EXPECT_EQ(testsupport::scalar("SELECT CONCAT_WS('|', Estado, Activo) FROM proyectos WHERE Cod_Proyecto = ?", {proyecto})
                  .toString(),
              "FACTURADO|0");
    for (const Operacion& op : r.ops) {
        EXPECT_EQ(op.tipo(), op.hecha() ? "facturar" : "eliminar_proyecto");
        if (!op.hecha())
            EXPECT_EQ(op.o.value(QStringLiteral("boxes")).toVariant().toStringList().value(1),
                      "EL ESTADO DEL PROYECTO FUE CAMBIADO POR OTRO USUARIO");
    }
}

// GENERAR SUELDO pressed on two stations at once: every enabled employee gets one salary
// row, all of them written by one press. The other press found them due, then paid by the
// first one: it writes nothing and says so.
TEST_F(Carreras, ElSueldoGeneradoDesdeDosEstaciones)
{
    const int empleados = testsupport::scalar("SELECT COUNT(*) FROM Funcionarios WHERE Habilitado = '1'").toInt();
    ASSERT_GE(empleados, 4);
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("sueldo")},
                              QStringLiteral("SELECT * FROM Funcionarios WHERE Habilitado = '1' FOR UPDATE"), {}, ambas);
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join('\n').toStdString();
    ASSERT_EQ(r.ops.size(), 2u);
    std::vector<int> filas;
    QStringList mensajes;
    int hechas = 0;
    for (const Operacion& op : r.ops) {
        hechas += op.hecha();
        if (!op.hecha()) EXPECT_EQ(op.estado(), "refused");
        filas.push_back(int(op.o.value(QStringLiteral("filas")).toArray().size()));
        mensajes << op.o.value(QStringLiteral("boxes")).toVariant().toStringList();
    }
    std::sort(filas.begin(), filas.end());
    const int escritas = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH' AND Usuario LIKE 'ESTACION%'")
                             .toInt();
    const int dobles = testsupport::scalar("SELECT COUNT(*) FROM (SELECT Cod_Funcionario FROM Movimientos WHERE Serie = 'RH' "
                                           "AND Usuario LIKE 'ESTACION%' GROUP BY Cod_Funcionario HAVING COUNT(*) > 1) t")
                           .toInt();
    std::printf("race %-20s rows of the two presses %d and %d, employees %d, paid twice %d, messages %d, both waited %s\n",
                "salary run", filas[0], filas[1], empleados, dobles, int(mensajes.size()), ambas ? "yes" : "no");
    std::fflush(stdout);
    EXPECT_EQ(hechas, 1);
    EXPECT_EQ(filas, (std::vector<int>{0, empleados}));
    EXPECT_EQ(escritas, empleados);
    EXPECT_EQ(dobles, 0);
    EXPECT_EQ(mensajes, QStringList{"LOS SUELDOS DEL MES FUERON GENERADOS POR OTRO USUARIO"});
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Funcionarios WHERE Habilitado = '1' AND Mes_Sueldo <> MONTH(NOW())")
                  .toInt(),
              0);
    EXPECT_TRUE(ambas) << "the two presses never waited on the employees together";
}

// COBRAR and PAGAR of the same whole document at once: the second one finds it settled by
// the first when it writes, and is told.
TEST_F(Carreras, ElMismoDocumentoCobradoOPagadoDesdeDosEstaciones)
{
    struct Caso {
        const char* que;
        const char* operacion;
        qint64 lanz;
        int parte;
        const char* serie;
    };
    using namespace station::guion;
    for (const Caso& c : {Caso{"collection COBRAR", "cobro", venta(1, 1), cliente(1), "CC"},
                          Caso{"payment PAGAR", "pago", compra(1, 1), proveedor(1), "PC"}}) {
        SCOPED_TRACE(c.que);
        bool ambas = false;
        const Corrida r = carrera({QString::fromLatin1(c.operacion), QString::number(c.lanz), QString::number(c.parte)},
                                  QStringLiteral("SELECT * FROM Movimientos WHERE Lanz = ? FOR UPDATE"), {c.lanz}, ambas);
        unaSola(c.que, r, ambas,
                testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = ? AND Lanz = ?",
                                    {QString::fromLatin1(c.serie), c.lanz})
                    .toInt(),
                1);
        for (const Operacion& op : r.ops) {
            if (op.hecha()) continue;
            EXPECT_EQ(op.o.value(QStringLiteral("boxes")).toVariant().toStringList().value(1),
                      "EL SALDO DE UN DOCUMENTO FUE CAMBIADO EN OTRA ESTACION");
        }
        EXPECT_EQ(testsupport::scalar("SELECT SUM(Valor - Valor_Pago) FROM Movimientos WHERE Lanz = ? AND Serie IN (?, 'VM', 'G', 'C')",
                                      {c.lanz, QString::fromLatin1(c.serie)})
                      .toInt(),
                  0);
    }
}

// One station corrects the project and the type of a pending project expense (MODIFICAR)
// while the other pays it: the correction goes first, and the payment, whose panel still
// shows the old project and type, is told and books nothing.
TEST_F(Carreras, ElGastoCorregidoMientrasOtraEstacionLoPaga)
{
    using namespace station::guion;
    const qint64 lanz = 700002;
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Venc, Lanz, Produto, Sucursal, Credito_contado, Cod_Proveedor, "
                      "Proveedor, Ruc, Ciudad, Obs, Valor, Valor_Iva_10, Factura_Legal, Moneda, Cod_Central_Costo, "
                      "Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Reg_Status, "
                      "Confirmado_Pendiente, Fobrix, Usuario) VALUES ('G', CURDATE(), CURDATE(), ?, 'GASTO - Nº 700002', "
                      "'QUELMA', '0', '1', 'FERRETERIA CENTRAL', '80012345-6', 'ASUNCION', 'HERRAJES', 50000, 50000, '77', "
                      "'G$', '2', 'PROYECTOS', '176', 'GASTO DE FABRICA', ?, 'CLIENTE', ?, 'COCINA', '1', '0', '0', 'SEMILLA')",
                      {lanz, QString::number(cliente(1)), QString::number(proyecto(1, 1))});
    bool ambas = false;
    const Corrida r = carreraEnOrden(
        {QStringLiteral("corregir_gasto"), QString::number(lanz), QString::number(proyecto(1, 2))},
        {QStringLiteral("pago_gasto"), QString::number(lanz), kCentral},
        QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'G' AND Lanz = ? FOR UPDATE"), {lanz}, ambas);
    const int pagos = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'C_G' AND Lanz = ?", {lanz}).toInt();
    const int corregidos = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Lanz = ? "
                                               "AND Cod_proyecto = ? AND Cod_Tipo_Gasto = '60'",
                                               {lanz, QString::number(proyecto(1, 2))})
                               .toInt();
    unaSola("expense corrected and paid", r, ambas, pagos + corregidos, 1);
    EXPECT_EQ(corregidos, 1);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Cod_proyecto = ? AND Cod_Tipo_Gasto = '176'",
                                  {QString::number(proyecto(1, 1))})
                  .toInt(),
              0)
        << "nothing is booked to the old project's factory cost";
    expectAviso(r, QStringLiteral("pago_gasto"), QStringLiteral("EL GASTO FUE MODIFICADO EN OTRA ESTACION"));
}

// The 15th line of an order added from two stations at once (each grid shows 14 lines):
// the count is made under the order's lock in the write, so one line is stored and the
// other station is told the order is full.
TEST_F(Carreras, LaLineaQuinceAgregadaDesdeDosEstaciones)
{
    const qint64 orden = ordenPendiente();
    for (int i = 2; i <= 14; ++i)
        testsupport::exec("INSERT INTO orden_compra_itens (Cod_Orden, Cod_Produto, Produto, Cantidad, Precio, Total, "
                          "Cod_proyecto, Proyecto, Cod_Cliente, Cliente) VALUES (?, '', 'ARANDELA', 1, 10, 10, '', '', '', '')",
                          {orden});
    bool ambas = false;
    const Corrida r = carrera({QStringLiteral("linea_orden"), QString::number(orden), QStringLiteral("500")},
                              QStringLiteral("SELECT * FROM orden_compra WHERE Cod_Mov_Orden = ? FOR UPDATE"), {orden}, ambas);
    const int lineas = testsupport::scalar("SELECT COUNT(*) FROM orden_compra_itens WHERE Cod_Orden = ?", {orden}).toInt();
    unaSola("order 15th line twice", r, ambas, lineas - 14, 1);
    EXPECT_EQ(lineas, 15);
    for (const Operacion& op : r.ops) {
        if (op.hecha()) continue;
        EXPECT_EQ(op.o.value(QStringLiteral("boxes")).toVariant().toStringList(),
                  QStringList{"YA SE LLEGO AL LIMITE DE LINEAS EN ESTA ORDEN"});
    }
}

// LIQUIDAR of an employee's account while another station deletes one of its items
// (ELIMINAR ASIENTO), in either order: the settlement leaves the item settled and the
// deletion refused, or the deletion leaves no item and the settlement refused; never
// settlement lines of an item that is gone.
TEST_F(Carreras, ElAsientoLiquidadoMientrasOtraEstacionLoElimina)
{
    struct Caso {
        const char* que;
        bool liquidaPrimero;
        const char* aviso;  // the refusal of the second
    };
    const Caso casos[] = {
        {"settlement / item delete", true, "ESTE ASIENTO YA TIENE PAGOS O MOVIMIENTOS DE CAJA Y NO PUEDE SER ELIMINADO"},
        {"item delete / settlement", false, "LA CUENTA DEL FUNCIONARIO FUE MODIFICADA. POR FAVOR CANCELE Y VUELVA A INTENTAR"},
    };
    const qint64 empleado = station::guion::empleado(1);
    const qint64 item = 1;  // the salary item the seed opens his account with
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SetUp();
        const QStringList liquidar{QStringLiteral("liquidacion"), QString::number(empleado)};
        const QStringList eliminar{QStringLiteral("eliminar_asiento"), QString::number(empleado), QString::number(item)};
        bool ambas = false;
        const Corrida r = carreraEnOrden(c.liquidaPrimero ? liquidar : eliminar, c.liquidaPrimero ? eliminar : liquidar,
                                         QStringLiteral("SELECT * FROM Movimientos WHERE Lanz_rh = ? FOR UPDATE"), {item},
                                         ambas);
        const int entrada =
            testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH' AND Lanz_rh = ?", {item}).toInt();
        const int lineas = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_L' AND Lanz_rh = ?", {item})
                               .toInt();
        const int salidas = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'RH_LC' AND Cod_Funcionario = ?",
                                                {QString::number(empleado)})
                                .toInt();
        unaSola(c.que, r, ambas, lineas + salidas, c.liquidaPrimero ? 2 : 0);
        EXPECT_EQ(entrada, c.liquidaPrimero ? 1 : 0);
        for (const Operacion& op : r.ops)
            EXPECT_EQ(op.tipo(), op.hecha() == c.liquidaPrimero ? "liquidacion" : "eliminar_asiento");
        expectAviso(r, c.liquidaPrimero ? QStringLiteral("eliminar_asiento") : QStringLiteral("liquidacion"), c.aviso);
        TearDown();
    }
}

// Two administrators change the same user: one disables him, the other, whose screen
// loaded him enabled, changes his branch. The first goes first; the second finds the user
// changed, writes nothing and says so, so the user stays disabled.
TEST_F(Carreras, ElUsuarioModificadoDesdeDosEstaciones)
{
    testsupport::exec("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES ('PEDRO', 'QUELMA', '', '0')");
    const qint64 pedro = testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'PEDRO'").toLongLong();
    bool ambas = false;
    const Corrida r = carreraEnOrden({QStringLiteral("modificar_usuario"), QString::number(pedro), QStringLiteral("DESABILITADO")},
                                     {QStringLiteral("modificar_usuario"), QString::number(pedro), QStringLiteral("TODOS")},
                                     QStringLiteral("SELECT * FROM Usuarios WHERE Cod_Usuario = ? FOR UPDATE"), {pedro}, ambas);
    unaSola("user GUARDAR", r, ambas,
            testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Cod_Usuario = ? AND Estado = '1' AND Sucursal = 'QUELMA'",
                                {pedro})
                .toInt(),
            1);
    for (const Operacion& op : r.ops)
        if (!op.hecha() && op.o.value(QStringLiteral("datos")).toObject().value(QStringLiteral("cambio")).toString() == "TODOS")
            EXPECT_EQ(op.o.value(QStringLiteral("boxes")).toVariant().toStringList().value(1),
                      "EL USUARIO FUE MODIFICADO EN OTRA ESTACION");
    EXPECT_EQ(testsupport::scalar("SELECT Estado FROM Usuarios WHERE Cod_Usuario = ?", {pedro}).toString(), "1");
}

// ELIMINAR LANZAMIENTO of a travel expense's payment while another station finishes its
// allowance (FINALIZAR), in either order. The allowance rests on the payment and the
// deletion on the allowance being pending: whichever goes second finds what the first did
// and is refused, so an allowance is never finished over a payment that is gone.
TEST_F(Carreras, ElPagoDeUnViaticoEliminadoMientrasOtraEstacionLoFinaliza)
{
    struct Caso {
        const char* que;
        bool finalizaPrimero;
        const char* aviso;  // of the station that goes second
    };
    for (const Caso& c : {Caso{"allowance FINALIZAR / payment deleted", true,
                               "ESTE LANZAMIENTO PERTENECE A UN VIATICO Y NO PUEDE SER ELIMINADO"},
                          Caso{"payment deleted / allowance FINALIZAR", false,
                               "ERROR, EL VALOR DE ESTE VIATICO AUN NO CIERRA"}}) {
        SCOPED_TRACE(c.que);
        const Operacion v = sola({QStringLiteral("viatico"), QStringLiteral("40000")});
        ASSERT_TRUE(v.hecha());
        const qint64 viatico = v.o.value(QStringLiteral("numeros")).toObject().value(QStringLiteral("viatico")).toInteger();
        ASSERT_GT(viatico, 0);
        // Spent whole by one travel expense, paid out of the travel box by its own cash
        // document today.
        const qint64 lanz = 710000 + viatico;
        const qint64 lanzCaja = testsupport::scalar("SELECT MAX(Lanz_Caja) + 1 FROM Movimientos").toLongLong();
        testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Venc, Lanz, Produto, Sucursal, Credito_contado, Cod_Proveedor, "
                          "Proveedor, Obs, Valor, Moneda, Reg_Status, Confirmado_Pendiente, Cod_Viatico, Usuario) VALUES ('G', "
                          "CURDATE(), CURDATE(), ?, 'GASTO', 'QUELMA', '0', '1', 'FERRETERIA CENTRAL', 'HOTEL', 40000, 'G$', '0', "
                          "'1', ?, 'SEMILLA')",
                          {lanz, QString::number(viatico)});
        testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Hora, Lanz, Cod_Proveedor, Proveedor, Cliente, Obs, "
                          "Valor, Valor_Pago, Cuenta_Salida, Lanz_Caja, Cod_Viatico, Cod_Cuenta, Cuenta, Moneda, "
                          "Confirmado_Pendiente, Usuario) VALUES ('C_G', CURDATE(), CURDATE(), CURTIME(), ?, '1', "
                          "'FERRETERIA CENTRAL', 'FERRETERIA CENTRAL', 'HOTEL', 40000, 40000, 40000, ?, ?, '7', "
                          "'CAJA VIATICOS G$ QLM', 'G$', '1', 'SEMILLA')",
                          {lanz, lanzCaja, QString::number(viatico)});
        const QStringList finalizar = {QStringLiteral("finalizar_viatico"), QString::number(viatico)};
        const QStringList eliminar = {QStringLiteral("eliminar_lanzamiento"), QString::number(lanzCaja),
                                      station::guion::kViaticos};
        bool ambas = false;
        const Corrida r = carreraEnOrden(c.finalizaPrimero ? finalizar : eliminar, c.finalizaPrimero ? eliminar : finalizar,
                                         QStringLiteral("SELECT * FROM control_viaticos WHERE Cod_Mov_Viatico = ? FOR UPDATE"),
                                         {viatico}, ambas);
        const int cerrado =
            testsupport::scalar("SELECT COUNT(*) FROM control_viaticos WHERE Cod_Mov_Viatico = ? AND ESTADO = '1'", {viatico})
                .toInt();
        const int borrado =
            1 - testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Lanz_Caja = ?", {lanzCaja}).toInt();
        unaSola(c.que, r, ambas, cerrado + borrado, 1);
        EXPECT_EQ(cerrado, c.finalizaPrimero ? 1 : 0);
        // The expense is pending again exactly when its payment went.
        EXPECT_EQ(testsupport::scalar("SELECT CONCAT(Reg_Status, Confirmado_Pendiente) FROM Movimientos WHERE Serie = 'G' "
                                      "AND Lanz = ?",
                                      {lanz})
                      .toString(),
                  c.finalizaPrimero ? "01" : "10");
        expectAviso(r, c.finalizaPrimero ? eliminar.first() : finalizar.first(), QString::fromUtf8(c.aviso));
    }
}

// One station cancels a posted credit expense (CANCELAR) while the other pays it through the
// payables (PAGAR): the cancellation goes first, and the payment is told the document changed
// and pays nothing. Both take the document's turn, so the same holds on two nodes of a cluster.
TEST_F(Carreras, ElGastoCanceladoMientrasOtraEstacionLoPagaEnCuentas)
{
    const qint64 lanz = 700003;
    testsupport::exec("INSERT INTO Movimientos (Serie, Fecha, Venc, Lanz, Produto, Sucursal, Credito_contado, Cod_Proveedor, "
                      "Proveedor, Ruc, Ciudad, Obs, Valor, Valor_Exenta, Factura_Legal, Moneda, Cod_Central_Costo, "
                      "Central_Costo, Cod_Tipo_Gasto, Tipo_Gasto, Reg_Status, Confirmado_Pendiente, Fobrix, Usuario) VALUES "
                      "('G', CURDATE(), CURDATE(), ?, 'GASTO - Nº 700003', 'QUELMA', '1', '1', 'FERRETERIA CENTRAL', "
                      "'80012345-6', 'ASUNCION', 'HERRAJES', 50000, 50000, '78', 'G$', '1', 'ADMINISTRACION', '10', "
                      "'COMBUSTIBLE VEHICULOS', '0', '1', '0', 'SEMILLA')",
                      {lanz});
    bool ambas = false;
    const Corrida r = carreraEnOrden({QStringLiteral("cancelar_gasto"), QString::number(lanz)},
                                     {QStringLiteral("pago"), QString::number(lanz), QStringLiteral("1")},
                                     QStringLiteral("SELECT * FROM Movimientos WHERE Serie = 'G' AND Lanz = ? FOR UPDATE"),
                                     {lanz}, ambas);
    const int pagos = testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'PC' AND Lanz = ?", {lanz}).toInt();
    const int cancelados =
        testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'G' AND Lanz = ? AND Confirmado_Pendiente = '0'",
                            {lanz})
            .toInt();
    unaSola("expense cancelled and paid", r, ambas, pagos + cancelados, 1);
    EXPECT_EQ(cancelados, 1);
    expectAviso(r, QStringLiteral("pago"), QStringLiteral("EL SALDO DE UN DOCUMENTO FUE CAMBIADO EN OTRA ESTACION"));
}

}  // namespace
