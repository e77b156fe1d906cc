// The server goes away while a screen holds its work: stopped, or holding every answer
// back. A press while it is down says that nothing was stored and keeps the work; once the
// server is back, the same press on the same screen stores it once. A server that does
// not answer gives the press back within the statement time-out, and the write is found
// out once it answers again.
#include "faults_server_down.h"

#include "cash/caja_fixture.h"
#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace serverdown;

namespace caja {
namespace {

class ServerDownCash : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "100000", .serie = "L_CC", .lanzCaja = 1});
    }
    void TearDown() override
    {
        rt::db::failpoint::disarm();
        rt::db::failpoint::setDropper({});
        rt::Settings::setFile(testsupport::settingsFile());
        Fixture::TearDown();
    }
    // The transfer frame filled: 1000 from the central box to the small one.
    static Ing_Egre_Caja* llenarTransferencia()
    {
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        Fixture::transferir(f, "CAJA CHICA G$", "1.000");  // as the press shows it before its question
        return f;
    }
    static QList<rt::MsgBoxCall> transferir()
    {
        Boxes::reset();
        Boxes::answerAll(rt::vbYes);
        Ing_Egre_Caja::get()->Command6->press();
        const auto seen = Boxes::seen();
        Boxes::reset();
        return seen;
    }
    static int transfers() { return int(cuenta("Serie = 'TR_C' AND Cuenta_Salida = 1000")); }
    // What the transfer frame holds.
    static QString trabajo(Ing_Egre_Caja* f)
    {
        return QStringList{f->Combo3->currentText(), f->Text9->Text(), f->Text9->isVisibleTo(f) ? "shown" : "hidden"}.join('|');
    }
};

TEST_F(ServerDownCash, ATransferPressedWhileTheServerIsDownIsStoredOnceWhenItIsBack)
{
    Ing_Egre_Caja* f = llenarTransferencia();
    const QString held = trabajo(f);
    QList<rt::MsgBoxCall> down;
    QString heldWhileDown;
    testsupport::restartServer([&] {
        down = transferir();
        heldWhileDown = trabajo(Ing_Egre_Caja::get());
        // Pressed again while still down: the same answer, nothing waits to be found out.
        const auto again = transferir();
        expectNothingStoredTold(again);
    });
    expectNothingStoredTold(down);
    EXPECT_EQ(heldWhileDown.toStdString(), held.toStdString()) << "the screen dropped its work";
    EXPECT_EQ(transfers(), 0);
    EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));

    // The server is back: the same screen, the same press, stored once, no failure.
    ASSERT_EQ(Ing_Egre_Caja::get(), f) << "the screen was closed";
    const auto back = transferir();
    EXPECT_EQ(transfers(), 1);
    EXPECT_EQ(describe(back).toStdString(), "Esta seguro que desea TRANSFERIR");
}

// A server that holds the answer to the transfer's COMMIT back longer than the statement
// time-out: the press returns within the limit and a margin, says the server did not
// answer, and once the server answers again the write is found out: stored once, or not
// stored and then stored once by the same press.
TEST_F(ServerDownCash, ATransferWhoseCommitIsNotAnsweredReturnsWithinTheLimitAndIsFoundOut)
{
    namespace fp = rt::db::failpoint;
    constexpr int kLimit = 2;
    QTemporaryDir dir;
    const QString file = dir.path() + "/marvo.ini";
    ASSERT_TRUE(QFile::copy(testsupport::settingsFile(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue("database/timeout", kLimit);
    }
    rt::Settings::setFile(file);
    testsupport::resetProgram();
    sesion(true);
    Ing_Egre_Caja* f = llenarTransferencia();
    const QString held = trabajo(f);

    testsupport::ThawOnExit thaw;
    QElapsedTimer t;
    qint64 toldAfter = -1;
    // The server stops answering just as the COMMIT is sent.
    fp::setDropper([&](QSqlDatabase&) {
        testsupport::freezeServer(true);
        thaw.frozen = true;
        t.start();
    });
    fp::arm(fp::Mode::Drop, 0);  // at the COMMIT
    const QString noAnswer = QStringLiteral("LA BASE DE DATOS NO RESPONDIO EN %1 SEGUNDOS. ").arg(kLimit);
    Boxes::expect("Esta seguro que desea TRANSFERIR", rt::vbYes);
    // Asked whether to find out now: the user sees the question within the limit and the
    // reopening's wait; the server answers again, and Retry finds the write out.
    Boxes::expect(noAnswer + rt::db::unknownQuestion(), rt::vbRetry, [&] {
        toldAfter = t.elapsed();
        testsupport::freezeServer(false);
        thaw.frozen = false;
    });
    Boxes::answerAll(rt::vbOK);
    f->Command6->press();
    fp::disarm();
    fp::setDropper({});
    ASSERT_TRUE(fp::fired());
    EXPECT_GE(toldAfter, kLimit * 1000 - 100);
    EXPECT_LE(toldAfter, 2 * kLimit * 1000 + 1500) << "the press was not given back within the limit";
    const QStringList told = Boxes::texts();
    ASSERT_EQ(told.size(), 3) << told.join(" | ").toStdString() << "\nstatements: " << fp::statements().join("; ").toStdString();
    if (transfers() == 1) {
        // Stored: said so (the screen goes on as after an answered transfer; the reliability
        // program's table compares it field by field).
        EXPECT_EQ(told[2].toStdString(), (noAnswer + rt::db::storedMessage()).toStdString());
    } else {
        // Not stored: said so; the work is kept and the same press stores it once.
        EXPECT_EQ(transfers(), 0);
        EXPECT_TRUE(told[2].startsWith(noAnswer + rt::db::notStoredMessage())) << told[2].toStdString();
        EXPECT_EQ(trabajo(Ing_Egre_Caja::get()).toStdString(), held.toStdString());
        const auto again = transferir();
        EXPECT_EQ(transfers(), 1);
        EXPECT_EQ(describe(again).toStdString(), "Esta seguro que desea TRANSFERIR");
    }
    EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
    std::printf("server held the COMMIT's answer back: the station asked after %lld ms (limit %d s); the transfer was %s\n",
                static_cast<long long>(toldAfter), kLimit, transfers() == 1 ? "found stored" : "found not stored");
}

}  // namespace
}  // namespace caja
