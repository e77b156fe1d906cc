// The releases already out meet this one: a station still on the program of any of them
// logs in on a database that this version moved (their programs built from the
// checkout's history, skipped, saying so, where it does not hold them), and a station
// updated before its server logs in on the database of one of those releases (their files
// kept under tests/app/releases, so that it runs on any checkout). Each is refused at its login,
// before it writes anything, with the version's message (and the settings' updater run) or
// the move's own refusal, which names the command that finishes it; never with a server's
// error.
#include "releases.h"

#include "support/Processes.h"
#include "support/session_fixtures.h"

#include "app/Menu_Principal.h"
#include "session/Login.h"
#include "session/Passwords.h"
#include "runtime/Settings.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <iostream>

namespace {

using testsupport::Boxes;
using testsupport::ProgramEvents;

const QString kUpdater = QStringLiteral("/opt/marvo/bin/actualizar");

// Every table of the database and its checksum: whatever a login wrote shows here. The
// write marks aside, with `marks` false: the login of 5046a8d and later sends its first write
// (which changes no row on this database) with its mark before it compares the version.
QString everyTable(bool marks = true)
{
    QSqlQuery q(testsupport::db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' %1"
                                      "ORDER BY TABLE_NAME")
                           .arg(marks ? QString() : QStringLiteral("AND TABLE_NAME <> 'marcas_escritura' "))));
    QStringList tables;
    while (q.next()) tables << q.value(0).toString();
    QString out;
    for (const QString& t : tables) {
        QSqlQuery c(testsupport::db());
        EXPECT_TRUE(c.exec(QStringLiteral("CHECKSUM TABLE `%1`").arg(t)));
        out += t + QLatin1Char('\t') + (c.next() ? c.value(1).toString() : QStringLiteral("?")) + QLatin1Char('\n');
    }
    return out;
}

void loadText(const QByteArray& sql)
{
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write(sql);
    f.flush();
    testsupport::loadSqlFile(f.fileName());
}

// This version's move of the test server's database (`marvo-db move` on its folder): the
// database at this version's tables, reference rows and version.
void moveToThisVersion()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARVO_NO_BUILD"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    const testsupport::ProcessOut moved =
        testsupport::runToEnd(p, testsupport::sourceDir() + QStringLiteral("/scripts/marvo-db"),
                              {QStringLiteral("move"), QFileInfo(testsupport::socketPath()).path()}, {}, 600000);
    ASSERT_EQ(moved.code, 0) << moved.err.toStdString();
    ASSERT_EQ(testsupport::scalar(QStringLiteral("SELECT MAX(Version) FROM version")).toInt(), Login::kVersion);
}

class ReleasesOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        ProgramEvents::reset();
        Boxes::reset();
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0) << "a scripted message box was not shown";
        testsupport::resetProgram();
        fixtures::restoreSettings();
        testsupport::resetDatabase(false);
    }
};

TEST_F(ReleasesOut, TheirLoginOnADatabaseThisVersionMovedIsToldTheVersionAndWritesNothing)
{
    // Their programs are built from the checkout's history; a checkout without it cannot.
    for (const QString& commit : releases::kOut) {
        QString why;
        if (!releases::inHistory(commit, &why)) GTEST_SKIP() << why.toStdString() << ": their programs are built from it";
    }
    // The database as this version's move leaves it, with a user who may log in.
    testsupport::resetDatabase(false);
    moveToThisVersion();
    ASSERT_FALSE(HasFatalFailure());
    fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO")});
    fixtures::usarSettings(kUpdater);
    const QString settings = testsupport::settingsFile() + QStringLiteral(".variante.ini");
    const QString before = everyTable(false);

    std::cout << "\nThe login of a release already out on a database this version moved:\n"
              << "| release | boxes | updater | ends | main window | tables |\n|---|---|---|---|---|---|\n";
    for (const QString& commit : releases::kOut) {
        SCOPED_TRACE(commit.toStdString());
        QString why;
        const QString program = releases::loginProgram(commit, &why);
        ASSERT_FALSE(program.isEmpty()) << why.toStdString();
        const releases::Login l = releases::logIn(program, settings, QStringLiteral("ANA"), QStringLiteral("SECRETO"));
        EXPECT_EQ(l.code, 0) << l.err.toStdString();
        EXPECT_EQ(l.boxes, QStringList{Login::mensajeVersion()});
        EXPECT_EQ(l.shells, QStringList{kUpdater});
        EXPECT_EQ(l.ends, 1);
        EXPECT_FALSE(l.in);
        const QString after = everyTable(false);
        EXPECT_EQ(after.toStdString(), before.toStdString());
        std::cout << "| " << commit.toStdString() << " | " << l.boxes.join(QStringLiteral(" / ")).toStdString() << " | "
                  << l.shells.join(QStringLiteral(" / ")).toStdString() << " | " << l.ends << " | "
                  << (l.in ? "OPENED" : "not opened") << " | " << (after == before ? "unchanged" : "CHANGED") << " |\n";
    }
    std::cout << std::flush;
}

// A station of each release left logged in on its database while this version's move brings
// the database to it (the version raised): 633d67e asks whether the database takes it when its
// connection opens again, and its next write is refused, storing nothing; the releases before
// it ask only at their login and write on by their own rules, which is why README has them
// closed before a move or a restore.
TEST_F(ReleasesOut, TheirStationLeftLoggedInAcrossTheMoveIsRefusedOrWritesOnAsReadmeSays)
{
    const struct {
        const char* release;
        bool writesOn;  // README: close it before the move
    } cases[] = {{"a2ed856", true}, {"8471ac3", true}, {"5046a8d", true}, {"633d67e", false}};
    const QString row = QStringLiteral("SELECT COUNT(*) FROM Sub_Grupo WHERE Sub_Grupo = 'DE LA ESTACION QUE QUEDO ABIERTA'");
    std::cout << "\nA station of a release already out left logged in across this version's move:\n"
              << "| release | its next write | stored |\n|---|---|---|\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        const QString commit = QString::fromLatin1(c.release);
        QString why;
        if (!releases::inHistory(commit, &why)) GTEST_SKIP() << why.toStdString() << ": their programs are built from it";
        const QString program = releases::loginProgram(commit, &why);
        ASSERT_FALSE(program.isEmpty()) << why.toStdString();
        {
            QSqlQuery q(testsupport::db());
            ASSERT_TRUE(q.exec(QStringLiteral("DROP DATABASE marvo")) && q.exec(QStringLiteral("CREATE DATABASE marvo")));
        }
        testsupport::db().close();
        testsupport::resetProgram();
        for (const char* file : {"db/schema.sql", "db/reference.sql"}) {
            loadText(releases::fileOf(commit, QString::fromLatin1(file)));
            ASSERT_FALSE(HasFatalFailure());
        }
        // A password still in clear: every release takes it at its login.
        testsupport::exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES ('ANA', 'TODOS', "
                                         "'SECRETO', '0')"));
        fixtures::usarSettings(kUpdater);
        releases::OpenStation station(program, rt::Settings::file(), QStringLiteral("ANA"), QStringLiteral("SECRETO"));
        QString sofar;
        ASSERT_TRUE(station.in(&sofar)) << sofar.toStdString();

        moveToThisVersion();
        ASSERT_FALSE(HasFatalFailure());

        QString wrote;
        const releases::Login l = station.writeNow(&wrote);
        const int stored = testsupport::scalar(row).toInt();
        if (c.writesOn) {
            EXPECT_EQ(wrote.toStdString(), "stored") << l.boxes.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(stored, 1);
        } else {
            EXPECT_EQ(stored, 0);
            EXPECT_TRUE(wrote.startsWith(QLatin1String("refused")) || !l.boxes.isEmpty()) << wrote.toStdString();
            EXPECT_TRUE((wrote + l.boxes.join(QLatin1Char(' '))).contains(QStringLiteral("REVISE LA VERSION DE TU SISTEMA")))
                << wrote.toStdString() << " / " << l.boxes.join(QStringLiteral(" / ")).toStdString();
        }
        std::cout << "| " << c.release << " | " << (wrote + QLatin1Char(' ') + l.boxes.join(QStringLiteral(" / "))).toStdString()
                  << " | " << stored << " |\n";
        fixtures::restoreSettings();
    }
    std::cout << std::flush;
}

// The releases' database files kept beside the tests are those the history holds.
TEST_F(ReleasesOut, TheirKeptDatabaseFilesAreTheReleasesOwn)
{
    for (const QString& commit : releases::kOut) {
        QString why;
        if (!releases::inHistory(commit, &why))
            GTEST_SKIP() << why.toStdString() << ": nothing to compare the files kept under tests/app/releases with";
        for (const char* file : {"db/schema.sql", "db/reference.sql"}) {
            SCOPED_TRACE(commit.toStdString() + ":" + file);
            QProcess p;
            const testsupport::ProcessOut r = testsupport::runToEnd(
                p, QStringLiteral("git"),
                {QStringLiteral("-C"), testsupport::sourceDir(), QStringLiteral("show"), commit + QLatin1Char(':') + QString::fromLatin1(file)},
                {}, 60000);
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const QByteArray kept = releases::fileOf(commit, QString::fromLatin1(file));
            EXPECT_FALSE(kept.isEmpty());
            EXPECT_TRUE(kept == r.out.toUtf8()) << "tests/app/releases/" << commit.toStdString() << "/" << file
                                                << " differs from the release's own";
        }
    }
}

TEST_F(ReleasesOut, ThisLoginOnTheirDatabasesSaysTheVersionOrTheMoveNeverAServerError)
{
    // The database each release's own files make, with a user; this program logs in on it.
    struct Case {
        const char* release;
        QString told;  // a2ed856 kept no record of a finished move: the move's refusal
        bool version;
    };
    const Case cases[] = {
        {"a2ed856", Login::mensajeEstructura(), false},
        {"8471ac3", Login::mensajeVersion(), true},
        {"5046a8d", Login::mensajeVersion(), true},
        {"633d67e", Login::mensajeVersion(), true},
    };
    std::cout << "\nThis version's login on the database of a release already out:\n"
              << "| release | boxes | updater | tables |\n|---|---|---|---|\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        const QString commit = QString::fromLatin1(c.release);
        {
            QSqlQuery q(testsupport::db());
            ASSERT_TRUE(q.exec(QStringLiteral("DROP DATABASE marvo")) && q.exec(QStringLiteral("CREATE DATABASE marvo")));
        }
        testsupport::db().close();
        testsupport::resetProgram();
        for (const char* file : {"db/schema.sql", "db/reference.sql"}) {
            const QByteArray text = releases::fileOf(commit, QString::fromLatin1(file));
            ASSERT_FALSE(text.isEmpty()) << "no " << file << " of release " << c.release << " under tests/app/releases";
            loadText(text);
            ASSERT_FALSE(HasFatalFailure());
        }
        testsupport::exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES ('ANA', 'TODOS', ?, '0')"),
                          {Passwords::hash(QStringLiteral("SECRETO"))});
        fixtures::usarSettings(kUpdater);
        ProgramEvents::reset();
        const QString before = everyTable();
        Boxes::expect(c.told);
        fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
        EXPECT_EQ(Boxes::texts(), QStringList{c.told});
        EXPECT_EQ(ProgramEvents::ends(), c.version ? 1 : 0);
        EXPECT_EQ(ProgramEvents::shells(), c.version ? QStringList{kUpdater} : QStringList{});
        EXPECT_FALSE(Menu_Principal::isLoaded() && Menu_Principal::get()->isVisible());
        const QString after = everyTable();
        EXPECT_EQ(after, before);
        std::cout << "| " << c.release << " | " << Boxes::texts().join(QStringLiteral(" / ")).toStdString() << " | "
                  << ProgramEvents::shells().join(QStringLiteral(" / ")).toStdString() << " | "
                  << (after == before ? "unchanged" : "CHANGED") << " |\n";
        Boxes::reset();
        testsupport::resetProgram();
        fixtures::restoreSettings();
    }
    std::cout << std::flush;
}

}  // namespace
