// A transfer of 1.000 from CAJA CENTRAL to CAJA CHICA left pending (its answer lost while
// the server could not be reached, the question answered CANCELAR; the frame keeps the
// work), then what the station meets next: another screen's press, a second program's
// login, the frame pressed again after midnight, the same transfer typed again in a new
// frame, the screen opened again, the next day, a second window or after the program was
// closed (asked whether it is another), a cut pending file, a disk that takes no record, a
// mark deleted with the old ones, two persons leaving writes pending on one station in turn;
// and a login left pending with a password stored in clear. Each case says how many ledger
// rows the transfer has and what the user was told; the table is printed at the end.
#include "faults_server_down.h"

#include "cash/caja_fixture.h"
#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "runtime/PendingWrites.h"
#include "runtime/Settings.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Passwords.h"
#include "session/Session.h"
#include "support/FileSizeLimit.h"
#include "support/Pending.h"
#include "support/SessionClock.h"
#include "support/session_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace caja {
namespace {

const QString kName = QStringLiteral("TRANSFERENCIA DE 1.000 G$ DE CAJA CENTRAL G$ A CAJA CHICA G$");
const QString kAsk = QStringLiteral("Esta seguro que desea TRANSFERIR");

QString told(bool stored)
{
    return (stored ? rt::db::pendingStoredMessage(kName) : rt::db::pendingNotStoredMessage(kName));
}

// The table printed at the end: the case, the transfer's ledger rows, the boxes of each step.
struct Line {
    std::string what;
    qint64 rows;
    QString boxes;
};
std::vector<Line>& lines()
{
    static std::vector<Line> l;
    return l;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList asideFiles()
{
    const QFileInfo f(rt::db::pendingFile());
    QStringList out;
    for (const QFileInfo& i : QDir(f.absolutePath()).entryInfoList({f.fileName() + ".danado-*"}, QDir::Files))
        out << i.absoluteFilePath();
    return out;
}

class PendingCases : public Fixture {
protected:
    testsupport::PendingScope scope_;
    void SetUp() override
    {
        Fixture::SetUp();
        opening();
    }
    // The central box's balance before the transfer: the ledger's only row.
    static void opening()
    {
        mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "100000", .serie = "L_CC", .lanzCaja = 1});
    }
    // A case of a table from the start: the ledger as the fixture leaves it, the program
    // opened again and logged in.
    void restart()
    {
        testsupport::truncate({"Movimientos"});
        opening();
        testsupport::resetProgram();
        sesion(true);
    }
    void TearDown() override
    {
        for (const QString& a : asideFiles()) QFile::remove(a);
        Fixture::TearDown();
    }
    static void TearDownTestSuite()
    {
        std::printf("\nA transfer of 1.000 left pending, then:\n%-62s %5s  %s\n", "case", "rows", "boxes, step by step");
        for (const Line& l : lines())
            std::printf("%-62s %5lld  %s\n", l.what.c_str(), static_cast<long long>(l.rows), qPrintable(l.boxes));
        std::printf("\n");
        std::fflush(stdout);
    }
    // The transfer's ledger rows (the outgoing and the incoming one, for each one stored).
    static qint64 rows()
    {
        return cuenta("Serie = 'TR_C' AND ((Cod_Cuenta = '1' AND Cuenta_Salida = 1000) OR "
                      "(Cod_Cuenta = '2' AND Cuenta_Entrada = 1000))");
    }
    // The frame filled and its press left pending; the server is reachable again after.
    Ing_Egre_Caja* leave(bool stored, const QString& tell = {})
    {
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        transferir(f, "CAJA CHICA G$", "1000");
        Boxes::expect(kAsk, rt::vbYes);
        const QString last = testsupport::leavePending(stored, [f] { f->Command6->press(); });
        // The box's first line (the driver's words follow).
        EXPECT_EQ(last.section('\n', 0, 0).toStdString(),
                  (tell.isEmpty() ? rt::db::pendingMessage(kName) : tell).toStdString());
        EXPECT_EQ(rows(), stored ? 2 : 0);
        EXPECT_TRUE(f->Frame3->Visible()) << "the frame dropped its work";
        testsupport::reachable();
        Boxes::reset();
        return f;
    }
    // The frame's own press, its boxes answered by `answers` in turn (then OK).
    static QStringList press(Ing_Egre_Caja* f, const QList<int>& answers = {rt::vbYes})
    {
        Boxes::reset();
        for (int a : answers) Boxes::expect(QString(), a);
        Boxes::answerAll(rt::vbOK);
        f->Command6->press();
        const QStringList seen = Boxes::texts();
        Boxes::reset();
        return seen;
    }
    static void record(const std::string& what, const QStringList& steps, qint64 rowsNow = -1)
    {
        lines().push_back({what, rowsNow < 0 ? rows() : rowsNow, steps.join(QStringLiteral(" || "))});
    }
    // As after an answered transfer: the frame closed, the box's list shown.
    static void expectAnswered(Ing_Egre_Caja* f)
    {
        EXPECT_FALSE(f->Frame3->Visible());
        EXPECT_TRUE(f->MSHFlexGrid1->Visible());
    }
};

// A user of the register (password CLAVE1X, the reliability stations' own), and this
// program's session as his.
int usuarioDe(const QString& login)
{
    testsupport::exec("DELETE FROM Usuarios WHERE Usuario = ?", {login});
    testsupport::exec("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES (?, 'TODOS', ?, '0')",
                      {login, Passwords::hash("CLAVE1X")});
    return testsupport::scalar("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?", {login}).toInt();
}
void sesionDe(const QString& login)
{
    session::Session s;
    s.userCode = QString::number(usuarioDe(login));
    s.login = login;
    s.branch = "QUELMA";
    s.scope = "TODOS";
    session::Session::begin(s);
}

// Another program of the station, on the same settings (a second window of the person
// ESTACION1): its login alone, or with one operation; a
// question whose text begins with `no` is answered No.
QStringList secondProgram(const QStringList& una = {"entrar"}, const QString& no = {})
{
    QTemporaryDir dir;
    const QString log = dir.path() + "/estacion.log";
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{"--settings", rt::Settings::file(), "--estacion", "1", "--log", log};
    if (!no.isEmpty()) args << "--no" << no;
    p.start(QCoreApplication::applicationDirPath() + "/marvo_station", args << "--una" << una);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    QStringList boxes;
    for (const QByteArray& line : bytesOf(log).split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("error")) ADD_FAILURE() << o.value("error").toString().toStdString();
        for (const QJsonValue& b : o.value("boxes").toArray()) boxes << b.toString();
    }
    return boxes;
}

// Found out by another screen's press, or by the login of a second program of the station,
// while the frame still holds the transfer: its answer waits in the pending file, and the
// frame's own press stores nothing more when it was stored (told again by name), and the
// transfer once when it was not.
TEST_F(PendingCases, FoundOutElsewhereThenTheFramesOwnPress)
{
    const struct {
        const char* what;
        bool secondProgram;  // else another screen's press in this program
        bool stored;
    } cases[] = {
        {"stored, found out by another screen's press", false, true},
        {"not stored, found out by another screen's press", false, false},
        {"stored, found out by a second program's login", true, true},
        {"not stored, found out by a second program's login", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The second program is the same person's.
        if (c.secondProgram) sesionDe("ESTACION1");
        Ing_Egre_Caja* f = leave(c.stored);
        QStringList found;
        if (c.secondProgram) {
            found = secondProgram().filter("PENDIENTE");
        } else {
            Boxes::answerAll(rt::vbOK);
            rt::fire(std::function<void()>([] {
                rt::db::transact(Comandos_Consultas::BD_S(),
                                 {rt::db::documentKey("ORDEN DE CAJAS", {4}), "ORDEN DE LA CUENTA 4"}, [] {
                                     rt::db::exec(Comandos_Consultas::BD_S(),
                                                  "UPDATE Cuentas SET Orden = Orden + 1 WHERE Cod_Cuenta = 4");
                                 });
            }));
            found = Boxes::texts();
            Boxes::reset();
        }
        EXPECT_EQ(found, QStringList{told(c.stored)});
        EXPECT_EQ(rows(), c.stored ? 2 : 0);
        EXPECT_EQ(rt::db::pending(Comandos_Consultas::BD_S()), c.stored) << "the answer is not kept for the frame";
        ASSERT_EQ(Ing_Egre_Caja::get(), f);
        ASSERT_TRUE(f->Frame3->Visible());

        const QStringList own = press(f);
        EXPECT_EQ(own, (c.stored ? QStringList{kAsk, told(true)} : QStringList{kAsk}));
        EXPECT_EQ(rows(), 2) << "stored twice, or not at all";
        expectAnswered(f);
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
        record(std::string(c.what) + ", then its own press", {found.join(" | "), own.join(" | ")});
    }
}

// The frame left pending late in the day and pressed again after midnight (the clock the
// program reads on the next day): the same transfer, told by its name, stored once and dated
// the day of the press that stored it; never a second one dated the new day.
TEST_F(PendingCases, TheFramePressedAgainAfterMidnight)
{
    for (const auto& c : testsupport::kPendingFates) {
        SCOPED_TRACE(c.what);
        restart();
        Ing_Egre_Caja* f = leave(c.stored);
        const QDate today = hoy();
        testsupport::SessionClock clock;
        ASSERT_EQ(clock.afterMidnight(5), today.addDays(1));

        const QStringList own = press(f);
        EXPECT_EQ(own, (QStringList{kAsk, told(c.stored)}));
        EXPECT_EQ(rows(), 2) << "stored twice, or not at all";
        EXPECT_EQ(cuenta("Serie = 'TR_C' AND Fecha = ?", {c.stored ? today : today.addDays(1)}), 2)
            << "not dated the day of the press that stored it";
        expectAnswered(f);
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
        record(std::string(c.stored ? "stored" : "not stored") +
                   ", the frame pressed again after midnight (the session clock moved)",
               {own.join(" | ")});
    }
}

// A pending file cut in half is kept aside as it was, and the frame's press asks before it
// sends anything: NO stores nothing, and every later press asks again; SI (the user checked
// the ledger) goes on.
TEST_F(PendingCases, ACutPendingFileIsToldAndKeptAside)
{
    Ing_Egre_Caja* f = leave(true);
    const QByteArray whole = bytesOf(rt::db::pendingFile());
    const QByteArray half = whole.left(whole.size() / 2);
    {
        QFile cut(rt::db::pendingFile());
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(half);
    }
    const QStringList no = press(f, {rt::vbYes, rt::vbNo});
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(bytesOf(aside.first()), half) << "the damaged file was not kept as it was";
    const QString question = rt::db::pendingDamagedQuestion(aside.first());
    EXPECT_EQ(no, (QStringList{kAsk, question,
                               "NO SE GUARDO NADA: VERIFIQUE LA OPERACION QUE QUEDO PENDIENTE ANTES DE CARGARLA DE NUEVO"}));
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(f->Frame3->Visible()) << "the frame dropped its work";
    record("stored, its file cut in half, its press answered NO", {no.join(" | ")});

    const QStringList yes = press(f, {rt::vbYes, rt::vbYes});
    EXPECT_EQ(yes, (QStringList{kAsk, question}));
    EXPECT_EQ(rows(), 4) << "the user, told, chose to store it";
    EXPECT_EQ(asideFiles(), aside);
    EXPECT_EQ(bytesOf(aside.first()), half);
    record("then pressed again, answered SI (the user checked)", {yes.join(" | ")});
}

// A record the disk does not take (full, or its folder read-only) is told as going with the
// program, with what to do before closing it; the frame's press finds it out all the same.
TEST_F(PendingCases, APendingFileThatCannotBeWrittenIsToldAsGoingWithTheProgram)
{
    Ing_Egre_Caja* f = nullptr;
    {
        const testsupport::FileSizeLimit full(testsupport::cutAfterTheLock());
        f = leave(true, rt::db::pendingNotKeptMessage(kName));
    }
    EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
    EXPECT_TRUE(rt::db::pending(Comandos_Consultas::BD_S()));
    const QStringList own = press(f);
    EXPECT_EQ(own, (QStringList{kAsk, told(true)}));
    EXPECT_EQ(rows(), 2);
    expectAnswered(f);
    record("stored, the disk full, then its own press", {rt::db::pendingNotKeptMessage(kName), own.join(" | ")});
}

// A mark deleted with the old ones (the write waited past the marks' days): the frame's
// press is told that it cannot be known, never "NO FUE GUARDADA", and stores nothing.
TEST_F(PendingCases, AWriteOlderThanTheMarksIsToldAsNotKnown)
{
    Ing_Egre_Caja* f = leave(true);
    testsupport::exec("DELETE FROM marcas_escritura");
    QJsonArray a = QJsonDocument::fromJson(bytesOf(rt::db::pendingFile())).array();
    ASSERT_EQ(a.size(), 1);
    QJsonObject o = a[0].toObject();
    o["pendiente_desde"] = QString::number(QDateTime::currentMSecsSinceEpoch() -
                                           qint64(rt::db::kMarkDays) * 24 * 3600 * 1000);
    a[0] = o;
    {
        QFile w(rt::db::pendingFile());
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(QJsonDocument(a).toJson());
    }
    const QStringList own = press(f);
    EXPECT_EQ(own, (QStringList{kAsk, rt::db::pendingUnknowableMessage(kName)}));
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
    record("stored, its mark deleted after the marks' days, then its own press", {own.join(" | ")});
}

// The login's own write (the hash in place of a password stored in clear) left pending:
// the file holds neither the password nor its hash; the next login finds it out.
TEST_F(PendingCases, ALoginLeftPendingKeepsNoPasswordOnTheDisk)
{
    namespace fp = rt::db::failpoint;
    const auto clear = [] {
        testsupport::exec("DELETE FROM Usuarios WHERE Usuario = 'LUIS'");
        testsupport::exec("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado) VALUES ('LUIS', 'TODOS', 'VIEJA1', '0')");
    };
    const auto password = [] { return testsupport::scalar("SELECT Password FROM Usuarios WHERE Usuario = 'LUIS'").toString(); };
    // Where the login's write commits, once the first login of the run has done its own
    // cleaning up.
    int commit = 0;
    for (int run = 0; run < 2; ++run) {
        clear();
        testsupport::resetProgram();
        fp::arm(fp::Mode::Count);
        fixtures::entrar("LUIS", "VIEJA1");
        fp::disarm();
        const QStringList st = fp::statements();
        const qsizetype update = st.indexOf(QRegularExpression("^UPDATE Usuarios SET Online = \\?, Password.*"));
        ASSERT_GE(update, 0) << st.join("; ").toStdString();
        commit = int(st.indexOf(QRegularExpression("^COMMIT.*"), update)) + 1;
    }
    clear();
    testsupport::resetProgram();
    Boxes::reset();
    const QString last = testsupport::leavePending(true, [] { fixtures::entrar("LUIS", "VIEJA1"); }, {}, commit);
    EXPECT_EQ(last.section('\n', 0, 0).toStdString(), rt::db::pendingMessage().toStdString());
    const QString stored = password();
    EXPECT_TRUE(Passwords::isHash(stored) && Passwords::verify("VIEJA1", stored)) << stored.toStdString();
    const QByteArray file = bytesOf(rt::db::pendingFile());
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(testsupport::pendingFileHolds(file, "VIEJA1")) << "the password in clear is on the disk";
    EXPECT_FALSE(testsupport::pendingFileHolds(file, stored)) << "the password's hash is on the disk";
    EXPECT_TRUE(testsupport::pendingFileHolds(file, "UPDATE Usuarios")) << "the check reads nothing";
    record("a login's write, the password stored in clear (rows: of the user)", {last.section('\n', 0, 0)},
           testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'LUIS'").toLongLong());

    // The program opened again: its login finds it out, and the hash stays.
    testsupport::reachable();
    testsupport::resetProgram();
    Boxes::reset();
    Boxes::answerAll(rt::vbOK);
    fixtures::entrar("LUIS", "VIEJA1");
    const QStringList next = Boxes::texts();
    Boxes::reset();
    EXPECT_EQ(next, QStringList{rt::db::pendingStoredMessage()});
    EXPECT_EQ(password(), stored);
    EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
    record("then the next login (rows: of the user)", {next.join(" | ")},
           testsupport::scalar("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'LUIS'").toLongLong());
}

// The same transfer typed again after the pending one's frame was left: a new frame, the
// screen opened again, the next day (a new frame), the program closed and opened again. It
// only looks like the pending one: when that was stored the press says so and asks whether
// this is another, SI storing it and NO storing nothing (the frame keeps the work, and is
// then the stored one's: its next press goes on as after a save); when it was not stored,
// the press says so and stores it once.
TEST_F(PendingCases, TheSameContentFromAnotherFrameIsAskedAbout)
{
    enum class Way { NewFrame, Reopened, NextDay, Restarted, EarlierRelease };
    const struct {
        const char* what;
        Way way;
    } ways[] = {
        {"a new frame", Way::NewFrame},
        {"the screen opened again", Way::Reopened},
        {"the next day, a new frame", Way::NextDay},
        {"after the program was closed", Way::Restarted},
        {"after the program was closed, its record as an earlier release wrote it", Way::EarlierRelease},
    };
    const struct {
        const char* what;
        bool stored;
        int answer;  // to the question, when it is asked
    } fates[] = {
        {"stored, answered SI", true, rt::vbYes},
        {"stored, answered NO", true, rt::vbNo},
        {"not stored", false, rt::vbYes},
    };
    for (const auto& w : ways)
        for (const auto& c : fates) {
            const std::string what = std::string(c.what) + ", the same transfer from " + w.what;
            SCOPED_TRACE(what);
            restart();
            Ing_Egre_Caja* f = leave(c.stored);
            std::optional<testsupport::SessionClock> clock;
            switch (w.way) {
            case Way::NewFrame:
                f->Command7->press();  // CANCELAR: the frame is left
                break;
            case Way::Reopened:
                f->Unload();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                f = abrirCaja("CAJA CENTRAL G$");
                break;
            case Way::NextDay:
                f->Command7->press();
                clock.emplace();
                clock->afterMidnight(480);
                break;
            case Way::Restarted:
                testsupport::resetProgram();
                sesion(true);
                f = abrirCaja("CAJA CENTRAL G$");
                break;
            case Way::EarlierRelease: {
                // No frame, person or task, and a program run named as that release named it.
                QJsonArray a = QJsonDocument::fromJson(bytesOf(rt::db::pendingFile())).array();
                ASSERT_EQ(a.size(), 1);
                QJsonObject o = a[0].toObject();
                for (const char* k : {"identidad", "pantalla", "cod_usuario", "usuario", "tarea"}) {
                    EXPECT_TRUE(o.contains(k) || std::string(k) == "tarea") << k;
                    o.remove(k);
                }
                o["programa"] = QStringLiteral("estacion|%1").arg(QCoreApplication::applicationPid());
                a[0] = o;
                testsupport::resetProgram();
                {
                    QFile w(rt::db::pendingFile());
                    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    w.write(QJsonDocument(a).toJson());
                }
                sesion(true);
                f = abrirCaja("CAJA CENTRAL G$");
                break;
            }
            }
            ASSERT_FALSE(f->Frame3->Visible());
            transferir(f, "CAJA CHICA G$", "1000");
            const QStringList first = press(f, {rt::vbYes, c.answer});
            const QStringList steps{first.join(" | ")};
            if (!c.stored) {
                EXPECT_EQ(first, (QStringList{kAsk, told(false)}));
                EXPECT_EQ(rows(), 2) << "not stored once";
                expectAnswered(f);
            } else if (c.answer == rt::vbYes) {
                EXPECT_EQ(first, (QStringList{kAsk, rt::db::pendingLookAlikeQuestion(kName)}));
                EXPECT_EQ(rows(), 4) << "the other transfer, said to be another, was not stored";
                expectAnswered(f);
            } else {
                EXPECT_EQ(first, (QStringList{kAsk, rt::db::pendingLookAlikeQuestion(kName),
                                              rt::db::pendingLookAlikeRefusedMessage(kName)}));
                EXPECT_EQ(rows(), 2) << "stored although the user said it is the same";
                EXPECT_TRUE(f->Frame3->Visible()) << "the frame dropped its work";
                // The frame is now the stored one's: pressed again, it goes on as after a save.
                const QStringList again = press(f);
                EXPECT_EQ(again, (QStringList{kAsk, told(true)}));
                EXPECT_EQ(rows(), 2);
                expectAnswered(f);
                record(what + ", then pressed again", {first.join(" | "), again.join(" | ")});
            }
            if (!c.stored || c.answer == rt::vbYes) record(what, steps);
            EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
            EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
        }
}

// One person, two windows (a second program of the station, a real process): the first
// leaves the transfer pending and the person types it again in the second, whose login finds
// it out. Stored: its press asks whether this is another (SI stores it, NO nothing), and the
// first window's frame, pressed again, is the stored one: it goes on as after a save, storing
// nothing more. Not stored: the first window still holds it, so the second's press asks
// whether this is another (SI stores it there, NO nothing); the first window's press stores
// its own once.
TEST_F(PendingCases, TheSameTransferTypedAgainInASecondWindow)
{
    const struct {
        bool stored;
        bool another;  // the answer in the second window
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.stored ? "stored" : "not stored") +
                                 ", typed again in a second window, answered " + (c.another ? "SI" : "NO");
        SCOPED_TRACE(what);
        restart();
        sesionDe("ESTACION1");
        Ing_Egre_Caja* f = leave(c.stored);
        const QString question =
            c.stored ? rt::db::pendingLookAlikeQuestion(kName) : rt::db::pendingLookAlikeHeldQuestion(kName);
        const QString refused =
            c.stored ? rt::db::pendingLookAlikeRefusedMessage(kName) : rt::db::pendingLookAlikeHeldRefusedMessage(kName);
        const QStringList second = secondProgram({"transferencia", "1000", "CAJA CENTRAL G$", "CAJA CHICA G$"},
                                                 c.another ? QString() : question.left(40));
        // (The boxes of its press; its login's are left out.)
        EXPECT_EQ(second, (c.another ? QStringList{kAsk, question} : QStringList{kAsk, question, refused}))
            << second.join(" / ").toStdString();
        const qint64 there = (c.stored ? 2 : 0) + (c.another ? 2 : 0);
        EXPECT_EQ(rows(), there);
        EXPECT_EQ(rt::db::pending(Comandos_Consultas::BD_S()), c.stored) << "the answer is not kept for the first window";

        const QStringList own = press(f);
        EXPECT_EQ(own, (c.stored ? QStringList{kAsk, told(true)} : QStringList{kAsk}));
        EXPECT_EQ(rows(), there + (c.stored ? 0 : 2)) << "the first window stored it again, or not at all";
        expectAnswered(f);
        EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
        EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
        record(what + ", then the first window's press", {second.join(" | "), own.join(" | ")});
    }
}

// One station, two persons in turn, each leaving a write pending and closing the program: a
// pending write is told to its own person at his next login, and the other is told only that
// a write of that user waits; nothing of it is found out or forgotten meanwhile.
TEST_F(PendingCases, TwoPersonsInTurnEachLeavingAWritePending)
{
    const QString kBeto = QStringLiteral("TRANSFERENCIA DE 2.000 G$ DE CAJA CENTRAL G$ A CAJA CHICA G$");
    const auto beto = [] {
        return cuenta("Serie = 'TR_C' AND ((Cod_Cuenta = '1' AND Cuenta_Salida = 2000) OR "
                      "(Cod_Cuenta = '2' AND Cuenta_Entrada = 2000))");
    };
    const auto records = [] { return QJsonDocument::fromJson(bytesOf(rt::db::pendingFile())).array().size(); };
    // The program opened again and the person logged in: what the login told.
    const auto login = [](const QString& who) {
        testsupport::resetProgram();
        Boxes::reset();
        Boxes::answerAll(rt::vbOK);
        fixtures::entrar(who, "CLAVE1X");
        const QStringList seen = Boxes::texts();
        Boxes::reset();
        EXPECT_EQ(session::Session::current().login, who) << seen.join(" / ").toStdString();
        return seen;
    };
    testsupport::truncate({"Movimientos"});
    opening();
    usuarioDe("ANA");
    usuarioDe("BETO");

    // ANA's transfer of 1.000, stored, its answer lost; she closes the program.
    EXPECT_EQ(login("ANA"), QStringList{});
    leave(true);
    // BETO logs in on the same station: told that a write of ANA waits, and no more.
    const QStringList b1 = login("BETO");
    EXPECT_EQ(b1, QStringList{rt::db::pendingOfAnotherMessage("ANA")});
    EXPECT_EQ(records(), 1) << "ANA's write was settled by BETO's login";
    EXPECT_FALSE(rt::db::pending(Comandos_Consultas::BD_S()));
    // His own transfer of 2.000, not stored, left pending: ANA's is not told at his press.
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    transferir(f, "CAJA CHICA G$", "2000");
    Boxes::expect(kAsk, rt::vbYes);
    const QString left = testsupport::leavePending(false, [f] { f->Command6->press(); }, kBeto);
    testsupport::reachable();
    Boxes::reset();
    EXPECT_EQ(records(), 2);
    record("ANA's transfer left pending, stored; BETO logs in (rows: ANA's)", {b1.join(" | ")});

    // ANA logs in again: told hers, and that a write of BETO waits.
    const QStringList a2 = login("ANA");
    EXPECT_EQ(a2, (QStringList{told(true), rt::db::pendingOfAnotherMessage("BETO")}));
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(rows(), 2);
    record("BETO's of 2.000 left pending, not stored; then ANA logs in", {left.section('\n', 0, 0), a2.join(" | ")});

    // BETO logs in again: told his, not stored; nothing is left in the file.
    const QStringList b2 = login("BETO");
    EXPECT_EQ(b2, QStringList{rt::db::pendingNotStoredMessage(kBeto)});
    EXPECT_FALSE(QFile::exists(rt::db::pendingFile()));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(beto(), 0);
    record("then BETO logs in (rows: ANA's; BETO's: 0)", {b2.join(" | ")});
}

}  // namespace
}  // namespace caja
