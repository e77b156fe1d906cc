// The program's sessions keep the station's zone on a server that keeps another: NOW() and
// CURDATE() name the station's day and hour, on both connections, inside a transaction,
// after a lost connection is opened again, and after the station's offset changes while the
// program runs.
#include "zona_estacion.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

using namespace Comandos_Consultas;

namespace {

// The station's zone for the rest of a scope, then Asunción's again.
struct ZonaEstacion {
    explicit ZonaEstacion(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZonaEstacion()
    {
        setenv("TZ", "America/Asuncion", 1);
        tzset();
    }
};

class Sesion : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgram(); }
    void TearDown() override { testsupport::resetProgram(); }
};

TEST_F(Sesion, NowAndTodayOfEveryConnectionAreTheStations)
{
    ASSERT_NE(zona::hoyServidor(), zona::hoyEstacion())
        << "the server (" << zona::zonaServidor().toStdString() << ") must be on another day than the station";

    struct Caso {
        const char* what;
        std::function<QSqlDatabase()> conexion;
        const char* tz;  // the station's zone from this case on (nullptr: Asunción)
        std::function<void(QSqlDatabase)> antes;
        bool enTransaccion = false;
    };
    const Caso casos[] = {
        {"MYCONEX", [] { return MYCONEX(); }, nullptr, {}},
        {"BD_S", [] { return BD_S(); }, nullptr, {}},
        {"MYCONEX opened again after the server dropped it", [] { return MYCONEX(); }, nullptr,
         [](QSqlDatabase c) {
             const qint64 id = rt::db::scalar(c, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
             testsupport::exec(QStringLiteral("KILL CONNECTION %1").arg(id));
         }},
        {"BD_S inside a transaction", [] { return BD_S(); }, nullptr, {}, true},
        {"the station's offset changed while the connection was open", [] { return MYCONEX(); }, "<+05>-5", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        Abrir_MYCONEX();
        Abrir_BD_S();
        QSqlDatabase conn = c.conexion();
        ASSERT_TRUE(conn.isOpen());
        // A first statement: the session is set up and in use before the case changes anything.
        rt::db::scalar(conn, QStringLiteral("SELECT 1"));
        if (c.antes) c.antes(conn);
        std::optional<ZonaEstacion> zona;
        if (c.tz) zona.emplace(c.tz);

        const int offsetMinutos = QDateTime::currentDateTime().offsetFromUtc() / 60;
        if (c.tz) {
            ASSERT_EQ(offsetMinutos, 300) << "the station's zone did not change";
        }
        QDate hoy;
        int minutos = 0;
        auto leer = [&] {
            // One statement: NOW() and UTC_TIMESTAMP() are the same instant.
            QSqlQuery q = rt::db::exec(conn, QStringLiteral("SELECT CURDATE(), TIMESTAMPDIFF(MINUTE, UTC_TIMESTAMP(), NOW())"));
            ASSERT_TRUE(q.next());
            hoy = q.value(0).toDate();
            minutos = q.value(1).toInt();
        };
        if (c.enTransaccion)
            rt::db::transact(conn, {}, leer);
        else
            leer();
        EXPECT_EQ(minutos, offsetMinutos);
        EXPECT_EQ(hoy, QDate::currentDate());
        testsupport::resetProgram();
    }
}

}  // namespace
