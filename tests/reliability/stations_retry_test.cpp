// A deadlock or a lock wait that times out is retried by the transaction guard a few times
// before the user sees a message: provoked on purpose, on the real expense screen and on
// two writers crossing each other.
#include "stations_support.h"

#include "expenses/Lanz_Gasto.h"
#include "runtime/Db.h"
#include "session/Login.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QSqlError>
#include <QThread>
#include <atomic>
#include <cstdio>

namespace {

using namespace stations;
using testsupport::Boxes;
namespace db = rt::db;

// Another station holding the expense counter's row for `ms` milliseconds, on its own
// connection in its own thread; `tomado` is released once it holds it.
class Retenedor {
public:
    Retenedor(int ms, QSemaphore& tomado)
    {
        const QSqlDatabase base = testsupport::db();
        hilo_.reset(QThread::create([base, ms, &tomado] {
            {
                QSqlDatabase c = QSqlDatabase::cloneDatabase(base, QStringLiteral("retenedor"));
                if (c.open()) {
                    db::exec(c, QStringLiteral("START TRANSACTION"));
                    db::exec(c, QStringLiteral("SELECT ultimo FROM numeradores WHERE nombre = 'Movimientos.Lanz' FOR UPDATE"));
                    tomado.release();
                    QThread::msleep(ms);
                    db::exec(c, QStringLiteral("COMMIT"));
                    c.close();
                } else {
                    tomado.release();
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("retenedor"));
        }));
        hilo_->start();
    }
    ~Retenedor() { hilo_->wait(); }

private:
    std::unique_ptr<QThread> hilo_;
};

class Reintentos : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        testsupport::resetDatabase(false);
        sembrar(testsupport::db(), 1);
        testsupport::exec("INSERT INTO numeradores (nombre, ultimo) VALUES ('Movimientos.Lanz', 0)");
        // Lock waits of one second, for the connections the program opens from now on.
        testsupport::exec("SET GLOBAL innodb_lock_wait_timeout = 1");
        session::Session s;
        s.userCode = testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = 'ESTACION1'").toString();
        s.login = QStringLiteral("ESTACION1");
        s.scope = QStringLiteral("TODOS");
        s.branch = QStringLiteral("QUELMA");
        session::Session::begin(s);
        Login* l = Login::get();
        l->Text1->setText(s.login);
        l->Text3->setText(s.userCode);
        l->Text5->setText(s.scope);
        l->Text4->setText(s.branch);
    }
    void TearDown() override
    {
        testsupport::exec("SET GLOBAL innodb_lock_wait_timeout = 50");
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::resetProgram();
    }

    // A new cash expense typed as a user types it, then OK.
    static void guardar(Lanz_Gasto* f)
    {
        f->Command1->click();
        f->Option2->setChecked(true);
        f->Text3->setText(QDate::currentDate().toString("dd/MM/yyyy"));
        testsupport::press(f->Text3, Qt::Key_Return);
        f->Option6->setChecked(true);
        f->Text1->setText("77");
        f->Text6->setText("15000");
        const int i = f->Combo2->findText("G$");
        f->Combo2->setCurrentIndex(i);
        emit f->Combo2->activated(i);
        f->Text5->setText("1");
        testsupport::press(f->Text5, Qt::Key_Return);
        const int k = f->Combo3->findText("ADMINISTRACION");
        f->Combo3->setCurrentIndex(k);
        emit f->Combo3->activated(k);
        f->Text11->setText("10");
        testsupport::press(f->Text11, Qt::Key_Return);
        f->Text18->setText("REINTENTO");
        f->Combo6->setText("NO");
        f->Command21->click();
        f->Timer1->fireIfArmed();
    }
    static int gastos() { return testsupport::scalar("SELECT COUNT(*) FROM Movimientos WHERE Usuario = 'ESTACION1'").toInt(); }
};

TEST_F(Reintentos, UnaEsperaQueVenceSeReintentaSinMolestarAlUsuario)
{
    Lanz_Gasto* f = Lanz_Gasto::get();
    f->Show();
    f->Timer1->fireIfArmed();
    const int antes = db::retries();
    QSemaphore tomado;
    {
        // Held for two and a half seconds: the first attempts time out after one second each.
        Retenedor otro(2500, tomado);
        tomado.acquire();
        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        guardar(f);
    }
    const int hechos = db::retries() - antes;
    std::printf("lock wait: retried %d times, then saved without a message\n", hechos);
    EXPECT_GE(hechos, 1);
    EXPECT_EQ(Boxes::texts(), QStringList{"Esta seguro que desea GUARDAR"});
    EXPECT_EQ(gastos(), 1);
}

TEST_F(Reintentos, UnaEsperaQueNoTerminaSeDiceDespuesDeVariosIntentos)
{
    Lanz_Gasto* f = Lanz_Gasto::get();
    f->Show();
    f->Timer1->fireIfArmed();
    const int antes = db::retries();
    QSemaphore tomado;
    {
        // Held longer than every attempt together.
        Retenedor otro(12000, tomado);
        tomado.acquire();
        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        Boxes::expect("");  // what failed, once, after the attempts
        guardar(f);
        const int hechos = db::retries() - antes;
        std::printf("lock held: %d retries before the message \"%s\"\n", hechos,
                    qPrintable(Boxes::texts().value(1).left(120)));
        EXPECT_EQ(hechos, 4) << "five attempts in all";
        EXPECT_EQ(Boxes::texts().size(), 2);
        EXPECT_EQ(Boxes::texts().value(1), db::busyMessage());
        EXPECT_EQ(gastos(), 0);
    }
    // The screen stays usable: once the other station is done, the same save goes through.
    Boxes::reset();
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    f->Timer1->fireIfArmed();
    EXPECT_EQ(gastos(), 1);
}

TEST_F(Reintentos, UnInterbloqueoSeReintentaYAmbosEscritoresTerminan)
{
    testsupport::exec("INSERT INTO numeradores (nombre, ultimo) VALUES ('prueba.a', 0), ('prueba.b', 0)");
    const QSqlDatabase base = testsupport::db();
    const int antes = db::retries();
    std::atomic<int> listos{0};
    std::atomic<int> errores{0};
    // Each writer takes one row, waits for the other to take the other row, then asks for
    // it: the server chooses a victim, whose guard runs the work again.
    auto escritor = [&](const QString& nombre, const QString& primero, const QString& segundo) {
        {
            QSqlDatabase c = QSqlDatabase::cloneDatabase(base, nombre);
            if (!c.open()) {
                ++errores;
                return;
            }
            db::exec(c, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 20"));
            int intento = 0;
            try {
                db::transact(c, {}, [&] {
                    ++intento;
                    db::exec(c, QStringLiteral("UPDATE numeradores SET ultimo = ultimo + 1 WHERE nombre = ?"), {primero});
                    if (intento == 1) {
                        ++listos;
                        while (listos.load() < 2) QThread::msleep(5);
                        QThread::msleep(100);
                    }
                    db::exec(c, QStringLiteral("UPDATE numeradores SET ultimo = ultimo + 1 WHERE nombre = ?"), {segundo});
                });
            } catch (...) {
                ++errores;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    };
    std::unique_ptr<QThread> a(QThread::create(escritor, QStringLiteral("cruce_a"), QStringLiteral("prueba.a"),
                                               QStringLiteral("prueba.b")));
    std::unique_ptr<QThread> b(QThread::create(escritor, QStringLiteral("cruce_b"), QStringLiteral("prueba.b"),
                                               QStringLiteral("prueba.a")));
    a->start();
    b->start();
    a->wait();
    b->wait();
    const int hechos = db::retries() - antes;
    std::printf("deadlock: %d retried, both writers done\n", hechos);
    EXPECT_EQ(errores.load(), 0);
    EXPECT_GE(hechos, 1);
    // Both increments of both rows are in: nothing was lost to the victim's rollback.
    EXPECT_EQ(testsupport::scalar("SELECT SUM(ultimo) FROM numeradores WHERE nombre LIKE 'prueba.%'").toInt(), 4);
}

}  // namespace
