// The administrator's steps while a station works: a restore, and the move of a later
// release. Each keeps the program's sessions out of the database before it changes
// anything: the station, logged in with its work on three screens, meets the step's
// refusal at its next press, keeps its work and stores nothing; once the step ended it
// works again, or, on a database a later release moved, is told to update.
#include "EstacionTrabajando.h"

#include "support/Processes.h"
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "runtime/Settings.h"
#include "session/Admision.h"
#include "session/Login.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>


namespace estacion {
namespace {

using testsupport::Boxes;

// The private server's folder, as `scripts/marvo-db` names it.
QString serverDir()
{
    return QFileInfo(testsupport::socketPath()).path();
}

QProcessEnvironment scriptEnvironment()
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("MARVO_SETTINGS"), testsupport::settingsFile());
    e.insert(QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1"));
    return e;
}

testsupport::ProcessOut marvoDb(const QString& script, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(scriptEnvironment());
    return testsupport::runToEnd(p, script, args, {}, 600000);
}

// Another administrator's session on the private server, which holds a table while the
// step runs.
class OtroAdministrador {
public:
    OtroAdministrador()
    {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(testsupport::db(), kNombre);
        EXPECT_TRUE(c.open()) << c.lastError().text().toStdString();
    }
    ~OtroAdministrador()
    {
        QSqlDatabase::database(kNombre, false).close();
        QSqlDatabase::removeDatabase(kNombre);
    }
    void exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(kNombre, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

private:
    static inline const QString kNombre = QStringLiteral("otro_administrador");
};

// Whether a statement of the step waits for the table another administrator holds.
bool esperaPor(const QString& tabla)
{
    return testsupport::waitFor(
        [&] {
            return testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE LIKE "
                                                      "'Waiting for table metadata lock' AND INFO LIKE ?"),
                                       {QStringLiteral("%") + tabla + QStringLiteral("%")})
                       .toInt() > 0;
        },
        120000);
}

// The ledger, the counters and the write marks, as one text.
// The ledger, the counters and the marks. The database's identity aside: a restored copy that
// holds none gets one from the restore's move.
QString libros()
{
    QSqlQuery q(testsupport::db());
    EXPECT_TRUE(q.exec(QStringLiteral("CHECKSUM TABLE Movimientos, marcas_escritura")));
    QStringList out;
    while (q.next()) out << q.value(1).toString();
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(nombre, '=', ultimo ORDER BY nombre), '') FROM numeradores "
                                      "WHERE nombre <> 'base_de_datos'")) &&
                q.next());
    out.insert(1, q.value(0).toString());
    return out.join(QLatin1Char(' '));
}

class StepsWhileStationsWork : public EstacionTest {
protected:
    void TearDown() override
    {
        EstacionTest::TearDown();
        rt::Settings::setFile(testsupport::settingsFile());
        // What the steps left (the reference rows, a raised version) goes with the database.
        testsupport::resetDatabase(false);
    }

    // Every press refused with `message`, the work kept, nothing stored.
    static void expectRefused(const QList<Press>& presses, const QString& message, const QStringList& held)
    {
        for (const Press& p : presses) {
            SCOPED_TRACE(p.what.toStdString());
            EXPECT_TRUE(p.failed());
            EXPECT_EQ(p.told(), message);
            int failures = 0;
            for (const rt::MsgBoxCall& b : p.boxes) failures += (b.buttons & 0x70) == rt::vbCritical;
            EXPECT_EQ(failures, 1) << textos(p);
        }
        EXPECT_EQ(trabajo(), held) << "a screen dropped its work";
        EXPECT_EQ(guardado(), (QStringList{"expense 0", "payment 0", "transfer 0"}));
    }
    // Every read told once, in the step's words alone (no operation, no login), the work
    // kept; or, once the step ended, told nothing.
    static void expectReadsTold(const QList<Press>& reads, const QString& message, const QStringList& held)
    {
        for (const Press& p : reads) {
            SCOPED_TRACE(p.what.toStdString());
            QStringList t;
            for (const rt::MsgBoxCall& b : p.boxes) t << b.text;
            EXPECT_EQ(t, message.isEmpty() ? QStringList() : QStringList{message});
        }
        EXPECT_EQ(trabajo(), held) << "a screen dropped its work";
    }
    static std::string textos(const Press& p)
    {
        QStringList t;
        for (const rt::MsgBoxCall& b : p.boxes) t << b.text;
        return t.join(QStringLiteral(" | ")).toStdString();
    }
};

TEST_F(StepsWhileStationsWork, ARestoreHeldPartWayRefusesEveryPressAndTheStationWorksOnceItEnded)
{
    const QString script = testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db");
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString copia = tmp.path() + QStringLiteral("/marvo-copia.sql");
    testsupport::ProcessOut r = marvoDb(script, {QStringLiteral("copy"), copia, serverDir()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString librosDeLaCopia = libros();
    // The copy replaces its tables in order; the station writes into tables it has replaced
    // already when it stops before the last but one.
    const QByteArray dump = [&] {
        QFile f(copia);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(dump.indexOf("DROP TABLE IF EXISTS `vehiculos`"), dump.indexOf("DROP TABLE IF EXISTS `movimientos`"));
    ASSERT_GT(dump.indexOf("DROP TABLE IF EXISTS `movimientos`"), 0);

    prepararTrabajo();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList held = trabajo();

    // Another administrator reads the vehicles in a transaction left open: the restore
    // stops there, its mark set, the ledger replaced already.
    auto otro = std::make_unique<OtroAdministrador>();
    otro->exec(QStringLiteral("START TRANSACTION"));
    otro->exec(QStringLiteral("SELECT COUNT(*) FROM Vehiculos"));
    QProcess restore;
    restore.setProcessEnvironment(scriptEnvironment());
    restore.start(script, {QStringLiteral("restore"), copia, serverDir()});
    ASSERT_TRUE(esperaPor(QStringLiteral("vehiculos"))) << restore.readAllStandardError().toStdString();
    ASSERT_EQ(testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                                 "WHERE TABLE_SCHEMA = 'marvo' AND TABLE_NAME = 'restauracion'"))
                  .toInt(),
              1);

    // Each press of the station meets the restore's refusal before it sends anything, in
    // words for a station at work, once per press.
    const QString restaurando = Admision::mensajeEnTrabajo(Admision::Motivo::Restauracion);
    EXPECT_FALSE(restaurando.contains(QStringLiteral("INICIAR LA SESION"))) << restaurando.toStdString();
    const QList<Press> during = presionar();
    expectRefused(during, restaurando + QStringLiteral(". LA OPERACION NO FUE GUARDADA"), held);
    // Pressed again, the same.
    expectRefused(presionar(), restaurando + QStringLiteral(". LA OPERACION NO FUE GUARDADA"), held);
    // A lookup and a list store nothing: the restore is told, no operation.
    expectReadsTold(leer(), restaurando, held);

    otro->exec(QStringLiteral("COMMIT"));
    otro.reset();
    ASSERT_TRUE(restore.waitForFinished(300000));
    const QString said = QString::fromUtf8(restore.readAllStandardOutput());
    ASSERT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("marvo-db restore: the program's sessions on the database marvo ended on 1 "
                                             "server(s); a station's next press is refused until the restore ends\n")))
        << said.toStdString();
    // The database is the copy's: nothing of the presses is in it.
    EXPECT_EQ(libros(), librosDeLaCopia);
    EXPECT_EQ(guardado(), (QStringList{"expense 0", "payment 0", "transfer 0"}));

    // The restore ended: the same presses, on the same screens, store once each.
    expectReadsTold(leer(), QString(), held);
    const QList<Press> after = presionar();
    for (const Press& p : after) EXPECT_FALSE(p.failed()) << p.what.toStdString() << ": " << textos(p);
    EXPECT_EQ(guardado(), (QStringList{"expense 1", "payment 1", "transfer 1"}));
    // And the user logs in again.
    QString dijo;
    EXPECT_TRUE(entraDeNuevo(&dijo)) << dijo.toStdString();

    printTable(QStringLiteral("A station's presses while a restore is held part-way (private server)"),
               QStringLiteral("the restore"), during, after, QStringLiteral("stored once"));
}

TEST_F(StepsWhileStationsWork, ALaterReleasesMoveEndsTheSessionsAndTheStationIsToldToUpdateBeforeItStoresAnything)
{
    // A checkout of a later release: this one's scripts and files, its version one higher.
    QTemporaryDir later;
    ASSERT_TRUE(later.isValid());
    ASSERT_TRUE(QDir().mkpath(later.path() + QStringLiteral("/scripts")) && QDir().mkpath(later.path() + QStringLiteral("/db")));
    for (const char* f : {"scripts/marvo-db", "scripts/marvo-db-lib.sh", "scripts/common.sh", "db/schema.sql",
                          "db/adopt-existing.sql", "db/roles.sql"})
        ASSERT_TRUE(QFile::copy(testsupport::sourceDir() + QLatin1Char('/') + QString::fromLatin1(f),
                                later.path() + QLatin1Char('/') + QString::fromLatin1(f)))
            << f;
    {
        QFile in(testsupport::sourceDir() + QStringLiteral("/db/reference.sql"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        const QByteArray ours = "INSERT INTO version (Version) VALUES (" + QByteArray::number(Login::kVersion) + ")";
        ASSERT_TRUE(text.contains(ours));
        text.replace(ours, "INSERT INTO version (Version) VALUES (" + QByteArray::number(Login::kVersion + 1) + ")");
        QFile out(later.path() + QStringLiteral("/db/reference.sql"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    prepararTrabajo();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList held = trabajo();

    // Another administrator holds the version's table: the move stops before it raises it,
    // its mark set.
    auto otro = std::make_unique<OtroAdministrador>();
    otro->exec(QStringLiteral("LOCK TABLES version WRITE"));
    QProcess move;
    move.setProcessEnvironment(scriptEnvironment());
    move.start(later.path() + QStringLiteral("/scripts/marvo-db"), {QStringLiteral("move"), serverDir()});
    ASSERT_TRUE(esperaPor(QStringLiteral("version"))) << move.readAllStandardError().toStdString();
    ASSERT_EQ(testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM estructura")).toInt(), 0);

    // During the move: the move's refusal, nothing stored.
    const QList<Press> during = presionar();
    expectRefused(during, Admision::mensajeEnTrabajo(Admision::Motivo::Estructura) + QStringLiteral(". LA OPERACION NO FUE GUARDADA"),
                  held);
    expectReadsTold(leer(), Admision::mensajeEnTrabajo(Admision::Motivo::Estructura), held);

    otro->exec(QStringLiteral("UNLOCK TABLES"));
    otro.reset();
    ASSERT_TRUE(move.waitForFinished(300000));
    ASSERT_EQ(move.exitCode(), 0) << move.readAllStandardError().toStdString();
    ASSERT_EQ(testsupport::scalar(QStringLiteral("SELECT MAX(Version) FROM version")).toInt(), Login::kVersion + 1);

    // After it: the version's refusal, nothing stored, the work kept.
    const QList<Press> after = presionar();
    expectRefused(after, Admision::mensajeEnTrabajo(Admision::Motivo::Version) + QStringLiteral(". LA OPERACION NO FUE GUARDADA"),
                  held);
    // The login says the same, runs the updater and ends the program.
    testsupport::resetProgram();
    testsupport::ProgramEvents::reset();
    Boxes::reset();
    Boxes::expect(Login::mensajeVersion());
    fixtures::entrar(QStringLiteral("ADMIN"), kClave);
    EXPECT_EQ(testsupport::ProgramEvents::ends(), 1);
    EXPECT_FALSE(Menu_Principal::isLoaded() && Menu_Principal::get()->isVisible());

    printTable(QStringLiteral("A station's presses while a later release's move is held part-way, and after it"),
               QStringLiteral("the move"), during, after, QStringLiteral("STORED"));
}

}  // namespace
}  // namespace estacion
