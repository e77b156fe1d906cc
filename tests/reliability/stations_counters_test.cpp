// Saves that meet at the counters. Another program holds the cash documents' counter (sent
// here statement by statement) while a station's payment of an expense, collection of a
// sale, payment of a purchase, confirmation of a transfer or deletion of a payment out of a
// box presses; once the station waits, the other program writes what it writes under that
// counter (an expense of a new number, a payment of the document numbered just below, a
// transfer's row, a transfer of the cash number it took before the press or once the
// station waits, the rows of the document the deleted payment sets back, whose turn it took
// before the press) and commits. The station's save waits for the counters and turns before
// it locks the document's rows, so neither waits for the other: the other program's rows go
// in at once and the press is done on its first try.
#include "stations_support.h"

#include "reliability/station/Guion.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

namespace {

using namespace stations;

// What the other program writes while it holds the cash documents' counter.
enum class Escribe {
    GastoNuevo,       // an expense of the next number (the number taken as the ledger takes it)
    PagoDelAnterior,  // a payment out of CAJA CENTRAL of the document numbered just below
    Transferencia,    // a transfer's row into CAJA CENTRAL, of no document
    // a transfer of the next cash number, the number taken (as the ledger takes it) before
    // the press
    TransferenciaNumerada,
    // a transfer of the next cash number, the number taken (as the ledger takes it) once the
    // station waits
    SiguienteTransferencia,
    // the rows of the document the press sets back, read under lock and rewritten, as every
    // writer of a document does once it holds the document's turn (taken before the press)
    ElDocumento,
};

struct Caso {
    const char* nombre;
    // "pago_gasto" of a new expense, "cobro" of the lowest-numbered sale, "pago" of a purchase,
    // "confirmacion" of a new transfer into CAJA CHICA, "eliminar_lanzamiento" of the payment
    // of a new expense out of CAJA CENTRAL, the newest cash document
    const char* press;
    Escribe escribe;
};

class Contadores : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgram(); }
    void TearDown() override { testsupport::resetProgram(); }

    static bool ejecutar(QSqlQuery& q, const QString& sql, const QVariantList& binds = {})
    {
        if (!q.prepare(sql)) return false;
        for (const QVariant& b : binds) q.addBindValue(b);
        return q.exec();
    }

    static void choque(const Caso& caso)
    {
        SCOPED_TRACE(caso.nombre);
        testsupport::resetProgram();
        testsupport::resetDatabase(false);
        sembrar(testsupport::db(), 1);
        const QStringList ajustes(1, testsupport::settingsFile());

        QStringList press;
        qint64 documento = 0;
        qint64 fuente = 0;  // the document a deletion of a payment sets back
        if (QLatin1String(caso.press) == QLatin1String("pago_gasto")) {
            // A new expense of the station, the newest document of the ledger.
            const Corrida g = correrUna(ajustes, {{1, {"gasto", "50000"}}}, 120);
            ASSERT_EQ(g.ops.size(), 1u) << g.errores.join('\n').toStdString();
            ASSERT_TRUE(g.ops[0].hecha()) << g.ops[0].estado().toStdString();
            documento = g.ops[0].o.value(QStringLiteral("filas")).toArray().at(0).toArray().at(2).toInteger();
            press = QStringList{QStringLiteral("pago_gasto"), QString::number(documento), station::guion::kCentral};
        } else if (QLatin1String(caso.press) == QLatin1String("cobro")) {
            // The lowest number in use: its rows sit next to the rows of no document.
            documento = station::guion::venta(1, 1);
            ASSERT_EQ(testsupport::scalar("SELECT MIN(Lanz) FROM Movimientos WHERE Lanz <> 0").toLongLong(), documento);
            press = QStringList{QStringLiteral("cobro"), QString::number(documento),
                                QString::number(station::guion::cliente(1))};
        } else if (QLatin1String(caso.press) == QLatin1String("confirmacion")) {
            // A transfer of the station, the newest cash document, pending in the box it went to.
            const Corrida t = correrUna(ajustes, {{1, {"transferencia", "7000"}}}, 120);
            ASSERT_EQ(t.ops.size(), 1u) << t.errores.join('\n').toStdString();
            ASSERT_TRUE(t.ops[0].hecha()) << t.ops[0].estado().toStdString();
            documento = t.ops[0].o.value(QStringLiteral("filas")).toArray().at(0).toArray().at(3).toInteger();
            press = QStringList{QStringLiteral("confirmacion"), QString::number(documento), station::guion::kChica};
        } else if (QLatin1String(caso.press) == QLatin1String("eliminar_lanzamiento")) {
            const Corrida g = correrUna(ajustes, {{1, {"gasto", "50000"}}}, 120);
            ASSERT_EQ(g.ops.size(), 1u) << g.errores.join('\n').toStdString();
            ASSERT_TRUE(g.ops[0].hecha()) << g.ops[0].estado().toStdString();
            const qint64 gasto = fuente = g.ops[0].o.value(QStringLiteral("filas")).toArray().at(0).toArray().at(2).toInteger();
            const Corrida p = correrUna(ajustes, {{1, {"pago_gasto", QString::number(gasto), station::guion::kCentral}}}, 120);
            ASSERT_EQ(p.ops.size(), 1u) << p.errores.join('\n').toStdString();
            ASSERT_TRUE(p.ops[0].hecha()) << p.ops[0].estado().toStdString();
            documento = testsupport::scalar("SELECT MAX(Lanz_Caja) FROM Movimientos").toLongLong();
            ASSERT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'C_G' AND Lanz = ? AND Lanz_Caja = ?",
                                          {gasto, documento})
                          .toInt(),
                      1);
            press = QStringList{QStringLiteral("eliminar_lanzamiento"), QString::number(documento), station::guion::kCentral};
        } else {
            documento = station::guion::compra(1, 1);
            press = QStringList{QStringLiteral("pago"), QString::number(documento),
                                QString::number(station::guion::proveedor(1))};
        }
        const qint64 anterior =
            testsupport::scalar("SELECT COALESCE(MAX(Lanz), 0) FROM Movimientos WHERE Lanz < ? AND Lanz <> 0", {documento})
                .toLongLong();
        if (caso.escribe == Escribe::PagoDelAnterior) {
            ASSERT_GT(anterior, 0);
        }

        {
            QSqlDatabase otra;
            ASSERT_EQ(otroProgramaConElNumeradorDeCaja(testsupport::db(), QStringLiteral("otro_programa"), otra).toStdString(),
                      "");
            QString escrito = QStringLiteral("not tried");
            const QString numero = QStringLiteral(
                "UPDATE numeradores SET ultimo = LAST_INSERT_ID(GREATEST(ultimo, COALESCE((SELECT %1 FROM Movimientos "
                "WHERE %1 IS NOT NULL ORDER BY %1 DESC LIMIT 1), 0)) + 1) WHERE nombre = 'Movimientos.%1'");
            if (caso.escribe == Escribe::TransferenciaNumerada) {
                QSqlQuery n(otra);
                ASSERT_TRUE(n.exec(numero.arg(QStringLiteral("Lanz_Caja")))) << n.lastError().text().toStdString();
            }
            if (caso.escribe == Escribe::ElDocumento) {
                ASSERT_GT(fuente, 0);
                QSqlQuery n(otra);
                ASSERT_TRUE(ejecutar(n, QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES (?, 1) "
                                                       "ON DUPLICATE KEY UPDATE ultimo = ultimo + 1"),
                                     {QStringLiteral("Movimientos.documento.%1").arg(fuente)}))
                    << n.lastError().text().toStdString();
            }
            const Corrida c = correrUna(ajustes, {{1, press}}, 240, [&] {
                // Until the station's save waits for a lock the other program holds (its
                // login comes first; nothing else waits here).
                const QDeadlineTimer hasta(180000);
                while (!hasta.hasExpired() &&
                       testsupport::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
                                           "AND COMMAND <> 'Sleep' AND TIME_MS > 300 AND INFO IS NOT NULL")
                               .toInt() == 0)
                    QThread::msleep(20);
                EXPECT_FALSE(hasta.hasExpired()) << "the station never waited for the other program";
                QSqlQuery w(otra);
                bool ok = false;
                switch (caso.escribe) {
                case Escribe::GastoNuevo:
                    ok = ejecutar(w, QStringLiteral("INSERT INTO numeradores (nombre, ultimo) VALUES ('Movimientos.Lanz', 0) "
                                                    "ON DUPLICATE KEY UPDATE ultimo = ultimo")) &&
                         ejecutar(w, numero.arg(QStringLiteral("Lanz"))) &&
                         ejecutar(w, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Cod_Proveedor, Proveedor, Lanz, "
                                                    "Valor, Usuario, Moneda, Confirmado_Pendiente) VALUES ('G', CURDATE(), "
                                                    "'1', 'FERRETERIA CENTRAL', LAST_INSERT_ID(), 7000, 'OTRO', 'G$', '1')"));
                    break;
                case Escribe::PagoDelAnterior:
                    ok = ejecutar(w, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta, "
                                                    "Cuenta_Salida, Valor_Pago, Lanz, Usuario, Moneda) VALUES ('C_G', "
                                                    "CURDATE(), CURDATE(), '1', 'CAJA CENTRAL', 7000, 7000, ?, 'OTRO', 'G$')"),
                                  {anterior});
                    break;
                case Escribe::SiguienteTransferencia:
                    ok = ejecutar(w, numero.arg(QStringLiteral("Lanz_Caja")));
                    [[fallthrough]];
                case Escribe::TransferenciaNumerada:
                    ok = (caso.escribe == Escribe::TransferenciaNumerada || ok) &&
                         ejecutar(w, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta, "
                                                    "Cuenta_Entrada, Lanz_Caja, Usuario, Moneda) VALUES ('TR_C', CURDATE(), "
                                                    "CURDATE(), '1', 'CAJA CENTRAL', 5000, LAST_INSERT_ID(), 'OTRO', 'G$')"));
                    break;
                case Escribe::ElDocumento:
                    ok = ejecutar(w, QStringLiteral("SELECT Cod_Movimientos FROM Movimientos WHERE Lanz = ? FOR UPDATE"), {fuente}) &&
                         ejecutar(w, QStringLiteral("UPDATE Movimientos SET Obs = 'OTRO' WHERE Lanz = ? AND Serie = 'G'"),
                                  {fuente});
                    break;
                case Escribe::Transferencia:
                    ok = ejecutar(w, QStringLiteral("INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cuenta, Cuenta, "
                                                    "Cuenta_Entrada, Usuario, Moneda) VALUES ('TR_C', CURDATE(), CURDATE(), "
                                                    "'1', 'CAJA CENTRAL', 5000, 'OTRO', 'G$')"));
                    break;
                }
                ok = ok && w.exec(QStringLiteral("COMMIT"));
                escrito = ok ? QStringLiteral("stored") : w.lastError().text();
                if (!ok) w.exec(QStringLiteral("ROLLBACK"));
            });
            std::printf("%-45s press %s, other program's rows: %s, retries %d\n", caso.nombre,
                        c.ops.empty() ? "none" : qPrintable(c.ops[0].estado()), qPrintable(escrito), reintentos(c));
            EXPECT_TRUE(c.errores.isEmpty()) << c.errores.join('\n').toStdString();
            EXPECT_EQ(escrito.toStdString(), "stored");
            ASSERT_EQ(int(c.ops.size()), 1);
            EXPECT_TRUE(c.ops[0].hecha()) << c.ops[0].estado().toStdString();
            EXPECT_EQ(reintentos(c), 0) << "the press was run again after a deadlock";
            otra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otro_programa"));
        // The press stored its row once, and the box's balance row agrees with the ledger.
        if (QLatin1String(caso.press) == QLatin1String("eliminar_lanzamiento")) {
            EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Lanz_Caja = ?", {documento}).toInt(), 0);
            // The expense it paid is pending again.
            EXPECT_EQ(testsupport::scalar("SELECT CONCAT(Reg_Status, Confirmado_Pendiente) FROM Movimientos WHERE Serie = 'G' "
                                          "AND Lanz = ?",
                                          {fuente})
                          .toString()
                          .toStdString(),
                      "10");
        } else if (QLatin1String(caso.press) == QLatin1String("confirmacion")) {
            EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Serie = 'TR_C' AND Lanz_Caja = ? "
                                          "AND Confirmado_Pendiente = '1'",
                                          {documento})
                          .toInt(),
                      2);
        } else {
            const QString serie = QLatin1String(caso.press) == QLatin1String("cobro")  ? QStringLiteral("CC")
                                  : QLatin1String(caso.press) == QLatin1String("pago") ? QStringLiteral("PC")
                                                                                       : QStringLiteral("C_G");
            EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Lanz = ? AND Serie = ?", {documento, serie})
                          .toInt(),
                      1);
        }
        EXPECT_EQ(testsupport::scalar("SELECT (SELECT Saldo FROM saldos_cuentas WHERE Cod_Cuenta = '1') = "
                                      "(SELECT SUM(Cuenta_Entrada - Cuenta_Salida) FROM Movimientos WHERE Cod_Cuenta = '1')")
                      .toInt(),
                  1);
    }
};

TEST_F(Contadores, CadaGuardadoTomaLosNumeradoresAntesDeBloquearSusDocumentos)
{
    const Caso casos[] = {
        {"expense paid while another takes the next number", "pago_gasto", Escribe::GastoNuevo},
        {"expense paid while another pays the one below", "pago_gasto", Escribe::PagoDelAnterior},
        {"sale collected while another transfers", "cobro", Escribe::Transferencia},
        {"purchase paid while another pays the one below", "pago", Escribe::PagoDelAnterior},
        {"transfer confirmed while another numbers the next", "confirmacion", Escribe::TransferenciaNumerada},
        {"newest cash document deleted while another numbers the next", "eliminar_lanzamiento",
         Escribe::SiguienteTransferencia},
        {"expense's payment deleted while another writes the expense", "eliminar_lanzamiento", Escribe::ElDocumento},
    };
    for (const Caso& caso : casos) choque(caso);
}

}  // namespace
