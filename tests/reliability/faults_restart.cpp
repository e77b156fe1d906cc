// The server restarted between two operations, and during one: the program opens its
// connections again, nothing is half-written, the user is told, and the next operation
// goes through.
#include "faults_harness.h"

#include "cash/caja_fixture.h"
#include "runtime/Failpoint.h"

namespace caja {
namespace {

class RestartFaults : public Fixture {
protected:
    static void transferir()
    {
        Ing_Egre_Caja* f = Ing_Egre_Caja::get();
        Fixture::transferir(f, "CAJA CHICA G$", "1000");
        f->Command6->press();
    }
    static int transfers() { return int(cuenta("Serie = 'TR_C' AND Cuenta_Salida = 1000")); }
};

TEST_F(RestartFaults, BetweenTwoOperationsTheNextOneReopensAndSucceeds)
{
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "100000", .serie = "L_CC", .lanzCaja = 1});
    abrirCaja("CAJA CENTRAL G$");
    Boxes::answerAll(rt::vbYes);
    transferir();
    ASSERT_EQ(transfers(), 1);
    ASSERT_TRUE(Boxes::seen().size() == 1) << Boxes::texts().join("; ").toStdString();

    testsupport::restartServer();
    Boxes::reset();
    Boxes::answerAll(rt::vbYes);
    transferir();
    EXPECT_EQ(transfers(), 2) << "the transfer after the restart";
    // Only the question: no failure was shown.
    EXPECT_EQ(Boxes::texts(), QStringList{"Esta seguro que desea TRANSFERIR"});
    std::printf("server restarted between two transfers: the second one stored, %d message(s) besides the question\n",
                int(Boxes::seen().size()) - 1);
}

TEST_F(RestartFaults, DuringAnOperationNothingIsHalfWrittenAndTheNextOneSucceeds)
{
    namespace fp = rt::db::failpoint;
    mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "100000", .serie = "L_CC", .lanzCaja = 1});
    abrirCaja("CAJA CENTRAL G$");
    // The counters exist, as on a server in use: every transfer then sends the same statements
    // (a counter's first use adds the statements that make its row).
    testsupport::exec("INSERT IGNORE INTO numeradores (nombre, ultimo) VALUES ('Movimientos.Lanz_Caja', 1), "
                      "('Movimientos.Lanz', 0)");
    // The transfer's statements, counted once.
    Boxes::answerAll(rt::vbYes);
    fp::arm(fp::Mode::Count);
    transferir();
    fp::disarm();
    const int n = fp::counted();
    ASSERT_GE(n, 4);
    ASSERT_EQ(transfers(), 1);

    // The server goes down in the middle of the transaction: after the first row is written.
    int tried = 0, halfWritten = 0;
    for (int k : {n / 2, n}) {
        Boxes::reset();
        Boxes::answerAll(rt::vbYes);
        const auto before = faults::checksums();
        const QString marks = "SELECT COUNT(*) FROM marcas_escritura WHERE anulada = '0'";
        const int marksBefore = testsupport::scalar(marks).toInt();
        fp::setDropper([](QSqlDatabase&) { testsupport::restartServer(); });
        fp::arm(fp::Mode::Drop, k);
        transferir();
        fp::disarm();
        fp::setDropper({});
        ++tried;
        EXPECT_TRUE(fp::fired());
        // Nothing of it stored, its mark neither: a station that found no mark stores it
        // void, before it tells the write as not stored.
        const QStringList diff = faults::dataChanged(before, faults::checksums());
        const int marksAfter = testsupport::scalar(marks).toInt();
        halfWritten += diff.isEmpty() && marksAfter == marksBefore ? 0 : 1;
        EXPECT_TRUE(diff.isEmpty()) << "statement " << k << ": " << diff.join(", ").toStdString();
        EXPECT_EQ(marksAfter, marksBefore) << "statement " << k << ": a mark of the write was stored";
        EXPECT_EQ(transfers(), 1);
        const auto seen = Boxes::seen();
        ASSERT_EQ(seen.size(), 2) << Boxes::texts().join("; ").toStdString();
        EXPECT_EQ(seen[1].buttons & 0x70, rt::vbCritical);
        EXPECT_TRUE(seen[1].text.startsWith("SE PERDIO LA CONEXION CON LA BASE DE DATOS")) << seen[1].text.toStdString();

        // The same screen: the next transfer goes through on reopened connections.
        Boxes::reset();
        Boxes::answerAll(rt::vbYes);
        const int stored = transfers();
        Ing_Egre_Caja* f = Ing_Egre_Caja::get();
        f->Command6->press();
        EXPECT_EQ(transfers(), stored + 1) << "after the restart at statement " << k;
        EXPECT_EQ(Boxes::texts(), QStringList{"Esta seguro que desea TRANSFERIR"});
        testsupport::exec("DELETE FROM Movimientos WHERE Serie = 'TR_C' AND Lanz_Caja > 2");
    }
    std::printf("server restarted during a transfer: %d points tried, %d half-written\n", tried, halfWritten);
}

}  // namespace
}  // namespace caja
