// The login: a table of cases through the real screen, then the password upgrade, the
// failures that must stop without a session, and the field behaviours.
#include "support/session_fixtures.h"

#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/Settings.h"
#include "session/Central_Mensajes.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"
#include "app/Menu_Principal.h"
#include "session/Passwords.h"
#include "session/Permisos.h"
#include "support/password_hashes.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <optional>
#include <tuple>

using testsupport::Boxes;
using testsupport::ProgramEvents;

namespace {

// Items a user limited to one branch reaches with no permission code at all: the case
// SucursalSinCodigos expects exactly this set, and the cases with codes add to it.
const QSet<QString> kBase = {QStringLiteral("Menu_Cadastro_titulo"), QStringLiteral("Menu_Clientes"),
                             QStringLiteral("Menu_proveedores"), QStringLiteral("Menu_Productos"),
                             QStringLiteral("Menu_Salir")};

// Copies kBase and adds the names given, so the shared constant stays as it is. A name already in
// the set changes nothing, as a QSet holds no duplicates.
QSet<QString> base(std::initializer_list<const char*> more)
{
    QSet<QString> s = kBase;
    for (const char* m : more) s.insert(QString::fromLatin1(m));
    return s;
}

// Written to the settings by the version cases and then expected back from ProgramEvents::shells()
// as one string, so the argument after the path is part of what is compared.
const QString kUpdater = QStringLiteral("/opt/marvo/bin/actualizar --version 12");

// One row of the table. The defaults describe a refused login with no boxes and no program end,
// for a user without an employee, so a row names just what differs. Designated initializers must
// follow the order of the fields here; moving a field breaks the rows that use it.
struct Caso {
    const char* nombre = "";
    // Deferred work: the table is built when gtest registers the tests, before any SetUp, so the
    // database changes of a row wait in this function until the test body runs it.
    std::function<void()> preparar = {};
    QString usuario = {};
    QString clave = {};
    QStringList cajas = {};  // texts of the boxes shown, in order
    bool entra = false;
    QString sucursal = {};   // Login.Text4 after a login
    QString label6 = QStringLiteral("NO REGISTRADO");
    QString label7 = QStringLiteral("NO REGISTRADO");
    QString label9 = QStringLiteral("0");
    // Three meanings: no value leaves the menu unchecked, an empty set stands for every item, and
    // any other set must match the reachable items exactly.
    std::optional<QSet<QString>> menu = {};  // the items the user can reach
    int fines = 0;
    QStringList programas = {};  // external programs started
};

// Creates the user that most rows log in as and grants the codes to the code number just returned.
// Codes are passed as text so that a row can use a form such as "022".
void usuarioAna(const QString& sucursal = QStringLiteral("TODOS"), std::initializer_list<QString> codigos = {})
{
    const int cod = fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO"),
                                            .sucursal = sucursal});
    fixtures::darPermisos(cod, codigos);
}

// Runs at registration, so the Login::mensaje functions called here must work before any screen or
// connection exists.
std::vector<Caso> casos()
{
    std::vector<Caso> t;
    t.push_back({.nombre = "ClaveIncorrecta",
                 .preparar = [] { usuarioAna(); },
                 .usuario = QStringLiteral("ana"),
                 .clave = QStringLiteral("otra"),
                 .cajas = {Login::mensajeClaveIncorrecta()}});
    // An unknown user gets the same text as a wrong password; the box does not tell which of the
    // two fields failed.
    t.push_back({.nombre = "UsuarioIncorrecto",
                 .preparar = [] { usuarioAna(); },
                 .usuario = QStringLiteral("NADIE"),
                 .clave = QStringLiteral("SECRETO"),
                 .cajas = {Login::mensajeClaveIncorrecta()}});
    // Empty fields are not a separate error: they go through the same check and end in the same
    // box as a wrong password.
    t.push_back({.nombre = "CamposVacios",
                 .preparar = [] { usuarioAna(); },
                 .usuario = QString(),
                 .clave = QString(),
                 .cajas = {Login::mensajeClaveIncorrecta()}});
    // The estado "1" blocks the account even though the password is right, and with its own
    // message.
    t.push_back({.nombre = "Deshabilitado",
                 .preparar =
                     [] {
                         fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO"),
                                                 .estado = QStringLiteral("1")});
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .cajas = {Login::mensajeDeshabilitado()}});
    // With both faults at once the password message wins, so the disabled state is told just to
    // someone who typed the right password.
    t.push_back({.nombre = "DeshabilitadoConClaveIncorrecta",
                 .preparar =
                     [] {
                         fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO"),
                                                 .estado = QStringLiteral("1")});
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("MAL"),
                 .cajas = {Login::mensajeClaveIncorrecta()}});
    t.push_back({.nombre = "Todos",
                 .preparar = [] { usuarioAna(); },
                 .usuario = QStringLiteral("ana"),
                 .clave = QStringLiteral("secreto"),
                 .entra = true,
                 .sucursal = QStringLiteral("QUELMA"),
                 .menu = QSet<QString>{}});  // filled in the test: every item
    // Code 22 accounts for the two project items, as the row CodigoConCeroDelante shows; 26 and 28
    // bring the other four. The titles are listed too, since an item under a hidden title could
    // not be reached.
    t.push_back({.nombre = "SucursalConCodigos22_26_28",
                 .preparar = [] { usuarioAna(QStringLiteral("ENCARNACION"), {"22", "26", "28"}); },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .entra = true,
                 .sucursal = QStringLiteral("ENCARNACION"),
                 .menu = base({"Menu_Proyectos_Titulos", "Menu_Control_Proyectos", "Menu_Financiero",
                               "menu_pagar_cuentas", "Menu_Reportes_Financiero", "Menu_reportes_Cuentas_a_Cobrar"})});
    t.push_back({.nombre = "SucursalSinCodigos",
                 .preparar = [] { usuarioAna(QStringLiteral("QUELMA")); },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .entra = true,
                 .sucursal = QStringLiteral("QUELMA"),
                 .menu = kBase});
    // The expected set is that of code 22, so the leading zero must make no difference. The same
    // rule with a text column is tested further down, where the server does not turn the value
    // into a number.
    t.push_back({.nombre = "CodigoConCeroDelante",
                 .preparar = [] { usuarioAna(QStringLiteral("QUELMA"), {"022"}); },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .entra = true,
                 .sucursal = QStringLiteral("QUELMA"),
                 .menu = base({"Menu_Proyectos_Titulos", "Menu_Control_Proyectos"})});
    // The user points to employee 77, which does not exist. The login still goes through and the
    // labels keep the defaults of Caso: Label9 must read "0", not the dangling 77.
    t.push_back({.nombre = "FuncionarioInexistente",
                 .preparar =
                     [] {
                         fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO"),
                                                 .funcionario = QStringLiteral("77")});
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .entra = true,
                 .sucursal = QStringLiteral("QUELMA")});
    // The employee's branch differs from the user's on purpose: Label7 must show ENCARNACION and
    // Text4 QUELMA, so swapping the two sources would fail the row.
    t.push_back({.nombre = "ConFuncionario",
                 .preparar =
                     [] {
                         const int f = fixtures::crearFuncionario(QStringLiteral("ANA BENITEZ"), QStringLiteral("ENCARNACION"));
                         // The row fixes the employee code as "1" both in the user it creates and
                         // in label9, so the first employee after the cleanup must get that
                         // number.
                         ASSERT_EQ(f, 1);
                         fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO"),
                                                 .sucursal = QStringLiteral("QUELMA"), .funcionario = QStringLiteral("1")});
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .entra = true,
                 .sucursal = QStringLiteral("QUELMA"),
                 .label6 = QStringLiteral("ANA BENITEZ"),
                 .label7 = QStringLiteral("ENCARNACION"),
                 .label9 = QStringLiteral("1"),
                 .menu = kBase});
    // With no row to compare against, the version check does not stop the login.
    t.push_back({.nombre = "VersionVacia",
                 .preparar =
                     [] {
                         testsupport::truncate({QStringLiteral("version")});
                         usuarioAna();
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .entra = true,
                 .sucursal = QStringLiteral("QUELMA")});
    // The older number is added next to the current one, which the fixtures leave in the table.
    // The highest row counts, so kVersion - 1 does not block the login.
    t.push_back({.nombre = "VersionAnteriorYActual",
                 .preparar =
                     [] {
                         testsupport::exec(QStringLiteral("INSERT INTO version (Version) VALUES (?)"), {Login::kVersion - 1});
                         usuarioAna();
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .entra = true,
                 .sucursal = QStringLiteral("QUELMA")});
    // The newer row becomes the highest and no longer equals kVersion. The password is right, yet
    // the outcome is one box, the updater started once, one program end and no session.
    t.push_back({.nombre = "VersionDistintaConActualizador",
                 .preparar =
                     [] {
                         testsupport::exec(QStringLiteral("INSERT INTO version (Version) VALUES (?)"), {Login::kVersion + 1});
                         fixtures::usarSettings(kUpdater);
                         usuarioAna();
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .cajas = {Login::mensajeVersion()},
                 .fines = 1,
                 .programas = {kUpdater}});
    // Without an updater in the settings the program still ends after the box; nothing is started.
    t.push_back({.nombre = "VersionDistintaSinActualizador",
                 .preparar =
                     [] {
                         testsupport::exec(QStringLiteral("INSERT INTO version (Version) VALUES (?)"), {Login::kVersion + 1});
                         usuarioAna();
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .cajas = {Login::mensajeVersion()},
                 .fines = 1});
    // The check is for a different version, not just for a newer one: a database behind the
    // program is refused as well. The table is emptied first, because the current row would
    // otherwise remain the highest and let the user in.
    t.push_back({.nombre = "VersionMenorQueLaDelPrograma",
                 .preparar =
                     [] {
                         testsupport::exec(QStringLiteral("DELETE FROM version"));
                         testsupport::exec(QStringLiteral("INSERT INTO version (Version) VALUES (?)"), {Login::kVersion - 3});
                         fixtures::usarSettings(kUpdater);
                         usuarioAna();
                     },
                 .usuario = QStringLiteral("ANA"),
                 .clave = QStringLiteral("SECRETO"),
                 .cajas = {Login::mensajeVersion()},
                 .fines = 1,
                 .programas = {kUpdater}});
    return t;
}

// Shared start and end state for the tests: program, settings and tables are put back before each
// test, so a test may leave rows behind but must itself undo changes to the schema or to the
// server's accounts.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        fixtures::restoreSettings();
        fixtures::limpiar();
    }
    void TearDown() override
    {
        // Must come before resetProgram, which also clears the record of the boxes; after it a
        // scripted box that did not appear would go unnoticed.
        EXPECT_EQ(Boxes::pending(), 0) << "a scripted message box was not shown";
        fixtures::restoreSettings();
        testsupport::resetProgram();
    }
};

// Adds the table row as a parameter to the same fixture, so SetUp and TearDown run around each
// row.
class LoginCasos : public LoginTest, public ::testing::WithParamInterface<Caso> {};

// Runs one row from end to end: prepare the data, script the boxes, log in through the screen,
// then compare boxes, program events, fields, session, main window and database with the row.
TEST_P(LoginCasos, Entrar)
{
    const Caso& c = GetParam();
    c.preparar();
    // Answers are queued before the login because the boxes come up while it runs, and a box waits
    // for its answer there and then.
    for (const QString& text : c.cajas) Boxes::expect(text, rt::vbOK);

    fixtures::entrar(c.usuario, c.clave);

    // The whole list is compared, so an extra box, a missing one or a different order fails, not
    // just a wrong text.
    EXPECT_EQ(Boxes::texts(), c.cajas);
    for (const rt::MsgBoxCall& box : Boxes::seen()) {
        if (box.text == Login::mensajeVersion()) {
            EXPECT_EQ(box.buttons, rt::vbOKOnly);  // no icon, the application's title
            EXPECT_EQ(box.title, rt::appTitle());
        } else {
            EXPECT_EQ(box.buttons, rt::vbOKOnly | rt::vbCritical);
            EXPECT_EQ(box.title, QStringLiteral("MARVO"));
        }
    }
    EXPECT_EQ(ProgramEvents::ends(), c.fines);
    EXPECT_EQ(ProgramEvents::shells(), c.programas);

    Login* l = Login::get();
    // The fields turn typed letters into upper case, so a row that types "ana" is read back, and
    // found in the table, as ANA.
    const QString nombre = c.usuario.toUpper();
    if (c.entra) {
        // The code and the scope are read from the row instead of being fixed in the table, since
        // the database assigns the number when the user is created.
        const QVariant cod = testsupport::scalar(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?"), {nombre});
        const QString scope = testsupport::scalar(QStringLiteral("SELECT Sucursal FROM Usuarios WHERE Usuario = ?"), {nombre}).toString();
        EXPECT_EQ(l->Text1->Text(), nombre);
        // The typed password is not kept once the user is in.
        EXPECT_EQ(l->Text2->Text(), QString());
        EXPECT_EQ(l->Text3->Text(), cod.toString());
        EXPECT_EQ(l->Text5->Text(), scope);
        EXPECT_EQ(l->Text4->Text(), c.sucursal);
        // The session value holds what the hidden fields show.
        const session::Session& ses = session::Session::current();
        EXPECT_EQ(ses.userCode, cod.toString());
        EXPECT_EQ(ses.login, nombre);
        EXPECT_EQ(ses.scope, scope);
        EXPECT_EQ(ses.branch, c.sucursal);
        EXPECT_EQ(ses.employeeCode, c.label9);
        EXPECT_EQ(ses.employeeName, c.label6);
        EXPECT_EQ(ses.employeeBranch, c.label7);
        EXPECT_FALSE(l->isVisible());
        // The login is hidden but stays loaded, because its fields go on holding the session's
        // values after the main window opens.
        EXPECT_TRUE(Login::isLoaded());

        Menu_Principal* m = Menu_Principal::get();
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(m->Label6->Caption(), c.label6);
        EXPECT_EQ(m->Label7->Caption(), c.label7);
        EXPECT_EQ(m->Label9->Caption(), c.label9);
        EXPECT_EQ(m->Text6->Text(), nombre);
        // Stops here if the server time was not read: the label and the Online column are compared
        // with it below, and an invalid date would make those checks meaningless.
        ASSERT_TRUE(Comandos_Consultas::FECHA_SERVIDOR.isValid());
        EXPECT_EQ(m->Label8->Caption(), rt::FormatDateTime(Comandos_Consultas::FECHA_SERVIDOR));
        const QDateTime online =
            testsupport::scalar(QStringLiteral("SELECT Online FROM Usuarios WHERE Usuario = ?"), {nombre}).toDateTime();
        // The stamp in the row equals the time shown in Label8, so both must come from one reading
        // of the server clock; two readings could differ by a second.
        EXPECT_EQ(online, Comandos_Consultas::FECHA_SERVIDOR);

        if (c.menu) {
            // The full list of items is asked for here and not in the table, since the table is
            // built before any window exists. An empty set in a row is the sign for it.
            const QSet<QString> expected = c.menu->isEmpty() ? fixtures::todosLosItems() : *c.menu;
            EXPECT_EQ(fixtures::alcanzables(), expected);
        }
    } else {
        // Nothing of a session: fields as typed, session fields empty, no main window shown.
        EXPECT_EQ(l->Text1->Text(), nombre);
        // A refused password stays in the field, in upper case, unlike after a successful login,
        // where the field is emptied.
        EXPECT_EQ(l->Text2->Text(), c.clave.toUpper());
        EXPECT_EQ(l->Text3->Text(), QString());
        EXPECT_EQ(l->Text4->Text(), QString());
        EXPECT_EQ(l->Text5->Text(), QString());
        EXPECT_FALSE(session::Session::current().active());
        // isLoaded is asked first so that get() is called just for a window that already exists; a
        // main window that is loaded but hidden is also accepted.
        EXPECT_FALSE(Menu_Principal::isLoaded() && Menu_Principal::get()->isVisible());
        // The login time belongs to a completed login, so no refused row may leave one, whichever
        // check refused it.
        EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Online IS NOT NULL")).toInt(), 0);
        // When the version check has ended the program, whether the login is still on screen does
        // not matter; after any other refusal it must stay up for another try.
        if (c.fines == 0) {
            EXPECT_TRUE(l->isVisible());
        }
    }
}

// The row's name becomes the end of the test name, so it must be unique and made of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Tabla, LoginCasos, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

TEST_F(LoginTest, ClaveEnClaroSeReemplazaPorSuHash)
{
    // claveEnClaro stores the password as it is; without it the fixture stores a hash, and there
    // would be nothing to upgrade.
    fixtures::crearUsuario({.nombre = QStringLiteral("LUIS"), .clave = QStringLiteral("VIEJA1"), .claveEnClaro = true});

    // A wrong password changes nothing.
    Boxes::expect(Login::mensajeClaveIncorrecta());
    fixtures::entrar(QStringLiteral("LUIS"), QStringLiteral("VIEJA2"));
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'LUIS'")).toString(),
              QStringLiteral("VIEJA1"));

    // Typed in lower case and still accepted. The hash made from it is that of the upper-case
    // text, which the verify call below confirms with VIEJA1.
    fixtures::entrar(QStringLiteral("luis"), QStringLiteral("vieja1"));
    ASSERT_TRUE(Menu_Principal::get()->isVisible());
    const QString stored = testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'LUIS'")).toString();
    EXPECT_TRUE(Passwords::isHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("VIEJA1")));
    EXPECT_TRUE(Passwords::verify(QStringLiteral("VIEJA1"), stored));

    // The next login checks the hash.
    testsupport::resetProgram();
    fixtures::entrar(QStringLiteral("LUIS"), QStringLiteral("VIEJA1"));
    EXPECT_TRUE(Menu_Principal::get()->isVisible());
    // The stored text must be the very same string: a hash that already matches is left alone and
    // not written again at each login.
    EXPECT_EQ(testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'LUIS'")).toString(), stored);
    // The wrong password at the start did show a box; the list is empty here because resetProgram
    // cleared it, so this covers the last login alone.
    EXPECT_TRUE(Boxes::texts().isEmpty());
}

// A clear-text password is checked as the earlier server compared it: case and the spaces
// that end the stored or the typed password do not count, any other difference does. Once
// in, the row holds the hash of the password as typed, without its trailing spaces.
TEST_F(LoginTest, ClaveEnClaroSeComparaSinLosEspaciosDelFinal)
{
    struct Caso {
        const char* guardada;
        const char* tecleada;
        bool entra;
    };
    // Only the end of the text is forgiving. "CLAVE " opens with "clave ", but a space in front, a
    // space in the middle as in "CLA VE", one letter more or one letter less is refused.
    const Caso casos[] = {
        {"CLAVE ", "CLAVE", true},   {"CLAVE ", "clave ", true},   {"CLAVE", "clave  ", true},
        {"CLAVE  ", "Clave ", true}, {"CLAVE ", " CLAVE", false},  {"CLAVE ", "CLAVES", false},
        {"CLAVE ", "CLAV", false},   {"CLA VE", "CLAVE", false},
    };
    for (const Caso& c : casos) {
        // The quotes make the trailing spaces visible in a failure message, where they are the one
        // difference between several rows.
        SCOPED_TRACE(std::string("'") + c.guardada + "' / '" + c.tecleada + "'");
        testsupport::resetProgram();
        fixtures::limpiar();
        const QString guardada = QString::fromLatin1(c.guardada), tecleada = QString::fromLatin1(c.tecleada);
        fixtures::crearUsuario({.nombre = QStringLiteral("LUIS"), .clave = guardada, .claveEnClaro = true});
        if (!c.entra) Boxes::expect(Login::mensajeClaveIncorrecta());

        fixtures::entrar(QStringLiteral("LUIS"), tecleada);

        const QString stored =
            testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'LUIS'")).toString();
        EXPECT_EQ(Boxes::pending(), 0);
        if (c.entra) {
            EXPECT_TRUE(Menu_Principal::isLoaded() && Menu_Principal::get()->isVisible());
            EXPECT_EQ(Login::get()->Text4->Text(), QStringLiteral("QUELMA"));
            EXPECT_TRUE(Boxes::texts().isEmpty());
            EXPECT_TRUE(Passwords::isHash(stored)) << stored.toStdString();
            // trimmed() cuts both ends, but no accepted row has a space in front, so here it drops
            // just the trailing ones: "clave  " gives CLAVE.
            EXPECT_TRUE(testsupport::isHashOf(stored, tecleada.trimmed().toUpper()));
            // Checks that the space was dropped before hashing. For the row "CLAVE " a hash that
            // kept it would match this text and fail the test.
            EXPECT_FALSE(testsupport::isHashOf(stored, tecleada.trimmed().toUpper() + QLatin1Char(' ')));
        } else {
            EXPECT_EQ(Boxes::texts(), QStringList{Login::mensajeClaveIncorrecta()});
            EXPECT_EQ(Login::get()->Text3->Text(), QString());
            EXPECT_FALSE(session::Session::current().active());
            // A refused login leaves the clear text untouched, its trailing space included; the
            // change to a hash happens after a match and not before.
            EXPECT_EQ(stored, guardada);
        }
    }
}

// Trailing spaces of a password never count, stored in clear or hashed: two logins in a
// row, each row of the table saying whether each opens and what the row then holds. A
// hash of a password with a trailing space (as the previous version stored what was typed)
// opens with or without it, and is replaced by the hash without it.
TEST_F(LoginTest, LosEspaciosDelFinalDeUnaClaveNoCuentan)
{
    // A stored password: clear text, or a hash of exactly this text.
    struct Guardada {
        bool hash;
        const char* texto;
    };
    // antes is the row at the start; trasPrimera and trasSegunda are what it must hold after each
    // of the two logins, whether the login was accepted or not.
    struct Caso {
        const char* nombre;
        Guardada antes;
        const char* primera;
        bool entraPrimera;
        Guardada trasPrimera;
        const char* segunda;
        bool entraSegunda;
        Guardada trasSegunda;
    };
    constexpr bool claro = false, hash = true;
    // Example: a hash of "CLAVE " is opened with "CLAVE", the row then holds a hash of "CLAVE",
    // and "CLAVE " opens that one too. In the last row the password is nothing but a space, which
    // is empty once cut, and neither " " nor an empty field opens it.
    const Caso casos[] = {
        {"claro, con espacio y al dia siguiente sin el", {claro, "CLAVE"}, "CLAVE ", true, {hash, "CLAVE"}, "CLAVE", true,
         {hash, "CLAVE"}},
        {"claro con espacio, sin el y con dos", {claro, "CLAVE "}, "clave", true, {hash, "CLAVE"}, "CLAVE  ", true,
         {hash, "CLAVE"}},
        {"hash, con espacio y sin el", {hash, "CLAVE"}, "CLAVE ", true, {hash, "CLAVE"}, "CLAVE", true, {hash, "CLAVE"}},
        {"hash con espacio, sin el y con el", {hash, "CLAVE "}, "CLAVE", true, {hash, "CLAVE"}, "CLAVE ", true,
         {hash, "CLAVE"}},
        {"hash con espacio, con el y sin el", {hash, "CLAVE "}, "CLAVE ", true, {hash, "CLAVE"}, "clave", true,
         {hash, "CLAVE"}},
        {"hash con espacio, con dos", {hash, "CLAVE "}, "CLAVE  ", true, {hash, "CLAVE"}, "CLAVE", true, {hash, "CLAVE"}},
        {"hash con dos espacios, con ellos y sin ellos", {hash, "CLAVE  "}, "CLAVE  ", true, {hash, "CLAVE"}, "CLAVE",
         true, {hash, "CLAVE"}},
        {"claro, espacio delante y otra", {claro, "CLAVE"}, " CLAVE", false, {claro, "CLAVE"}, "CLAVEX", false,
         {claro, "CLAVE"}},
        {"hash, espacio delante y luego bien", {hash, "CLAVE"}, " CLAVE", false, {hash, "CLAVE"}, "CLAVE ", true,
         {hash, "CLAVE"}},
        {"hash, otra con y sin espacio", {hash, "CLAVE"}, "CLAVEX", false, {hash, "CLAVE"}, "CLAVEX ", false,
         {hash, "CLAVE"}},
        {"hash con espacio, espacio delante y otra", {hash, "CLAVE "}, " CLAVE ", false, {hash, "CLAVE "}, "CLAVEX ",
         false, {hash, "CLAVE "}},
        {"claro solo espacios", {claro, " "}, " ", false, {claro, " "}, "", false, {claro, " "}},
    };
    const auto guardada = [] {
        return testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'LUIS'")).toString();
    };
    // The row holds what `g` says; a hash is kept as it was when `g` is what was there.
    const auto comprobar = [](const QString& stored, const Guardada& g, const QString& anterior, const Guardada& antes) {
        const QString texto = QString::fromLatin1(g.texto);
        // Clear text is compared to the letter, so a stored trailing space must still be there
        // after a refusal.
        if (!g.hash) {
            EXPECT_EQ(stored, texto);
            return;
        }
        EXPECT_TRUE(testsupport::isHashOf(stored, texto)) << "not a hash of '" << g.texto << "': " << stored.toStdString();
        // When the row already held a hash of this text, the string itself must not change.
        // Example: a hash of CLAVE opened with "CLAVE " stays as it was, while one of "CLAVE " is
        // replaced, so there just the text behind the new hash is checked.
        if (antes.hash && QString::fromLatin1(antes.texto) == texto) EXPECT_EQ(stored, anterior);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::resetProgram();
        fixtures::limpiar();
        const QString inicial = QString::fromLatin1(c.antes.texto);
        // Created in clear even for the hash rows; the UPDATE that follows then puts in a hash of
        // exactly this text, trailing spaces included, with no rule of the fixture in between.
        fixtures::crearUsuario({.nombre = QStringLiteral("LUIS"), .clave = inicial, .claveEnClaro = true});
        if (c.antes.hash)
            testsupport::exec(QStringLiteral("UPDATE Usuarios SET Password = ? WHERE Usuario = 'LUIS'"),
                              {testsupport::hashOf(inicial)});
        QString antes = guardada();
        Guardada estado = c.antes;
        // Packs the two logins into tuples of one type so that a single body checks both. They run
        // in order, and the second starts from the row the first one left.
        for (const auto& [tecleada, entra, despues] :
             {std::tuple{c.primera, c.entraPrimera, c.trasPrimera}, std::tuple{c.segunda, c.entraSegunda, c.trasSegunda}}) {
            SCOPED_TRACE(std::string("'") + tecleada + "'");
            // Ends the session and clears the boxes but leaves the user's row alone. Without it a
            // second login that must be refused would find the first one's session still active.
            testsupport::resetProgram();
            if (!entra) Boxes::expect(Login::mensajeClaveIncorrecta());
            fixtures::entrar(QStringLiteral("LUIS"), QString::fromLatin1(tecleada));
            EXPECT_EQ(Boxes::pending(), 0);
            EXPECT_EQ(session::Session::current().active(), entra);
            EXPECT_EQ(Menu_Principal::isLoaded() && Menu_Principal::get()->isVisible(), entra);
            const QString ahora = guardada();
            comprobar(ahora, despues, antes, estado);
            // Carries the stored string and its meaning over to the next login, so that comprobar
            // compares with the state just before that login and not with the initial one.
            antes = ahora;
            estado = despues;
        }
    }
}

TEST_F(LoginTest, UnaClaveGuardadaEnClaroNoSeComparaConElHash)
{
    // A stored hash is never accepted as a typed password.
    fixtures::crearUsuario({.nombre = QStringLiteral("LUIS"), .clave = QStringLiteral("CLAVE")});
    const QString stored = testsupport::scalar(QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = 'LUIS'")).toString();
    Boxes::expect(Login::mensajeClaveIncorrecta());
    fixtures::entrar(QStringLiteral("LUIS"), stored);
    EXPECT_EQ(Login::get()->Text3->Text(), QString());
}

// An earlier program's `version` table may keep the number as text or with decimals: the
// highest number counts, not the highest text, and "13.00" is version 13.
TEST_F(LoginTest, LaVersionSeComparaComoNumeroEnUnaTablaDeOtroTipo)
{
    // The type given to the column, the rows put in it and whether the login must go through.
    struct Forma {
        const char* columna;
        QStringList filas;
        bool entra;
    };
    const QString actual = QString::number(Login::kVersion);
    // Taking 13 as the current version: as text "9" sorts above "13", so a text maximum would
    // refuse the first form. In the second, 130 is the highest number and differs. "13.00" equals
    // 13, but "13.50" does not, so the decimals may not simply be cut off.
    const Forma formas[] = {
        {"VARCHAR(10)", {QStringLiteral("9"), actual}, true},
        {"VARCHAR(10)", {QStringLiteral("9"), actual + QStringLiteral("0")}, false},
        {"DECIMAL(6,2)", {QStringLiteral("9"), actual + QStringLiteral(".00")}, true},
        {"DECIMAL(6,2)", {actual + QStringLiteral(".50")}, false},
    };
    // Puts the column and its row back from a destructor, so it also happens when the test leaves
    // early. The rows go before the type changes, because a value such as one ending in ".50" has
    // no exact INT form, and the other tests need the row with kVersion.
    struct Restaurar {
        ~Restaurar()
        {
            testsupport::exec(QStringLiteral("DELETE FROM version"));
            testsupport::exec(QStringLiteral("ALTER TABLE version MODIFY Version INT NOT NULL"));
            testsupport::exec(QStringLiteral("INSERT INTO version (Version) VALUES (?)"), {Login::kVersion});
        }
    } restaurar;
    usuarioAna();
    for (const Forma& f : formas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(f.columna), f.filas.join(QLatin1Char(','))).toStdString());
        testsupport::resetProgram();
        // Emptied before the type changes, so no row of the previous form has to be converted to
        // the new one.
        testsupport::exec(QStringLiteral("DELETE FROM version"));
        testsupport::exec(QStringLiteral("ALTER TABLE version MODIFY Version %1 NOT NULL").arg(QLatin1String(f.columna)));
        for (const QString& v : f.filas) testsupport::exec(QStringLiteral("INSERT INTO version (Version) VALUES (?)"), {v});
        if (!f.entra) Boxes::expect(Login::mensajeVersion(), rt::vbOK);
        fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
        EXPECT_EQ(Boxes::pending(), 0);
        // Text3 is filled with the user code at login, so an empty field means that no session
        // began.
        EXPECT_EQ(!Login::get()->Text3->Text().isEmpty(), f.entra);
        EXPECT_EQ(ProgramEvents::ends(), f.entra ? 0 : 1);
        // Clears boxes and program ends after each form; the checks above compare with the count
        // of one form, not with a running total.
        Boxes::reset();
        ProgramEvents::reset();
    }
}

TEST_F(LoginTest, SinConexionPrincipalNoHaySesion)
{
    fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO")});
    // The socket path does not exist, so opening MYCONEX fails at once without touching the
    // server.
    fixtures::usarSettings(QString(), QStringLiteral("/nonexistent/marvo.sock"));
    // The connection asks first whether to try again. Answering No makes it give up, and the login
    // then shows its own message; answering Yes would start another attempt at the same missing
    // socket.
    Boxes::expect(QStringLiteral("ERROR EN LA CONEXION MYCONEX, DESEA REINTENTAR?"), rt::vbNo);
    Boxes::expect(Login::mensajeSinConexion());
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
    EXPECT_EQ(Login::get()->Text3->Text(), QString());
    EXPECT_TRUE(Login::get()->isVisible());
    EXPECT_FALSE(Menu_Principal::isLoaded() && Menu_Principal::get()->isVisible());

    // With the settings right again, the next Enter logs in.
    fixtures::restoreSettings();
    // No reset in between: this is the same login screen after its failure, so nothing left over
    // from the failed try may block the next one.
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
    EXPECT_TRUE(Menu_Principal::get()->isVisible());
    EXPECT_EQ(Login::get()->Text4->Text(), QStringLiteral("QUELMA"));
}

TEST_F(LoginTest, SinConexionSecundariaNoHaySesion)
{
    fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO")});
    // MYCONEX is open; the account is then locked, so only BD_S cannot be opened.
    Comandos_Consultas::Abrir_MYCONEX();
    // Locking an account refuses new connections but keeps those already open, which is how the
    // first connection goes on working while the second cannot be made.
    testsupport::exec(QStringLiteral("ALTER USER 'marvo'@'localhost' ACCOUNT LOCK"));
    Boxes::expect(QStringLiteral("ERROR EN LA CONEXION BD_S, DESEA REINTENTAR?"), rt::vbNo);
    Boxes::expect(Login::mensajeSinConexion());
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
    // Unlocked right after the login and before the checks, since the program connects with this
    // account and later tests would fail at their first connection.
    testsupport::exec(QStringLiteral("ALTER USER 'marvo'@'localhost' ACCOUNT UNLOCK"));
    EXPECT_EQ(Login::get()->Text3->Text(), QString());
    EXPECT_FALSE(session::Session::current().active());
    EXPECT_FALSE(Menu_Principal::get()->isVisible());
    // By then the password had been accepted, but the login time must not have been written. The
    // table has a single user, so the query needs no condition.
    EXPECT_TRUE(testsupport::scalar(QStringLiteral("SELECT Online FROM Usuarios")).isNull());
}

TEST_F(LoginTest, BdSSeAbreDeNuevoTrasElLoginConLaCuentaDeLaConfiguracion)
{
    // The login writes the login name into the hidden account field; the connection is
    // built from the settings file, so it opens again after the login, as the program's
    // account, whatever the hidden fields hold.
    fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO")});
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
    Menu_Principal* m = Menu_Principal::get();
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->Text6->Text(), QStringLiteral("ANA"));
    // Wrong values on purpose: if opening the connection read these fields, it would fail or go to
    // another server.
    m->Text3->setText(QStringLiteral("no-es-la-clave"));
    m->Text5->setText(QStringLiteral("otro-servidor"));
    // Closed first, so that the next call really has to connect again instead of finding an open
    // connection.
    Comandos_Consultas::BD_S().close();
    Comandos_Consultas::Abrir_BD_S();
    ASSERT_TRUE(Comandos_Consultas::BD_S().isOpen());
    // CURRENT_USER() gives the account as name@host; cutting at the first "@" leaves the name. It
    // must be the program's account and not ANA, the name now in Text6.
    EXPECT_EQ(rt::db::scalar(Comandos_Consultas::BD_S(), QStringLiteral("SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', 1)"))
                  .toString(),
              QStringLiteral("marvo"));
    EXPECT_TRUE(Boxes::texts().isEmpty());
}

TEST_F(LoginTest, ConsultaFallidaNoDejaSesion)
{
    fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO")});
    // With the table out of the way the password check still succeeds and the query for the
    // permissions fails, so the error comes in the middle of a login.
    testsupport::exec(QStringLiteral("RENAME TABLE Usuario_Permisos TO Usuario_Permisos_fuera"));
    Boxes::expect(QString());  // the database error, whatever the driver says
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
    // Renamed back before the first ASSERT, which would leave the test and keep the table missing
    // for the following ones.
    testsupport::exec(QStringLiteral("RENAME TABLE Usuario_Permisos_fuera TO Usuario_Permisos"));

    ASSERT_EQ(Boxes::seen().size(), 1);
    EXPECT_TRUE(Boxes::seen().at(0).text.startsWith(QStringLiteral("ERROR EN LA BASE DE DATOS")))
        << Boxes::seen().at(0).text.toStdString();
    // The user had already been identified when the query failed, so these two fields show that a
    // login broken off halfway is undone and not left half filled.
    EXPECT_EQ(Login::get()->Text3->Text(), QString());
    EXPECT_EQ(Login::get()->Text5->Text(), QString());
    EXPECT_TRUE(Login::get()->isVisible());
    EXPECT_FALSE(Menu_Principal::get()->isVisible());
    // A login that did not finish stamps no login time.
    EXPECT_TRUE(testsupport::scalar(QStringLiteral("SELECT Online FROM Usuarios")).isNull());
}

TEST_F(LoginTest, CampoDeTextoDePermisosConCeroDelante)
{
    // An older database keeps the codes as text: "022" still shows the item of code 22,
    // and the screens' check agrees with the menu.
    testsupport::exec(QStringLiteral("ALTER TABLE Usuario_Permisos MODIFY Permisos VARCHAR(10) NOT NULL DEFAULT '0'"));
    const int cod = fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO"),
                                            .sucursal = QStringLiteral("QUELMA")});
    // The second code has a space in front; both forms must count as the numbers 22 and 26.
    fixtures::darPermisos(cod, {QStringLiteral("022"), QStringLiteral(" 26")});
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("SECRETO"));
    // The menu and the checks are read while the column still holds text, and the results are
    // kept. The column then returns to INT before anything is compared, so a failed check does not
    // leave it changed.
    const QSet<QString> reach = fixtures::alcanzables();
    const bool tiene22 = Permisos::tiene(22), tiene26 = Permisos::tiene(26), tiene27 = Permisos::tiene(27);
    testsupport::exec(QStringLiteral("ALTER TABLE Usuario_Permisos MODIFY Permisos INT NOT NULL DEFAULT 0"));

    EXPECT_TRUE(reach.contains(QStringLiteral("Menu_Proyectos_Titulos")));
    EXPECT_TRUE(reach.contains(QStringLiteral("Menu_Financiero")));
    EXPECT_TRUE(tiene22);
    EXPECT_TRUE(tiene26);
    // Code 27 was not granted; it shows that the check does not simply say yes to any code while
    // the column is text.
    EXPECT_FALSE(tiene27);
}

TEST_F(LoginTest, EnterEnElUsuarioSoloPasaALaClave)
{
    fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("SECRETO")});
    Login* l = Login::get();
    l->Show();
    l->activateWindow();
    // Qt gives the keyboard focus to a field just in the active window, so without this wait the
    // hasFocus check below could fail for no fault of the login.
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    l->Text1->setFocus();
    QTest::keyClicks(l->Text1, QStringLiteral("ana"));
    // The right password is filled in before Enter is pressed in the user field. If that Enter
    // tried to log in, it would succeed and load the main window, which the checks below would
    // show.
    QTest::keyClicks(l->Text2, QStringLiteral("secreto"));
    QTest::keyClick(l->Text1, Qt::Key_Return);
    EXPECT_TRUE(l->Text2->hasFocus());
    EXPECT_FALSE(Menu_Principal::isLoaded());
    EXPECT_EQ(l->Text3->Text(), QString());

    // Typed letters are upper case, the caret at the end; the password shows only "*".
    EXPECT_EQ(l->Text1->Text(), QStringLiteral("ANA"));
    EXPECT_EQ(l->Text1->cursorPosition(), 3);
    EXPECT_EQ(l->Text2->Text(), QStringLiteral("SECRETO"));
    EXPECT_EQ(l->Text2->displayText(), QStringLiteral("*******"));
    EXPECT_EQ(l->Label7->Caption(), QStringLiteral("15"));
    EXPECT_EQ(l->windowTitle(), QStringLiteral("MARVO - LOGIN"));

    // Enter in the password field logs in; the Enter itself does not reach the field.
    QTest::keyClick(l->Text2, Qt::Key_Return);
    EXPECT_TRUE(Menu_Principal::get()->isVisible());
    // Once in, the typed password is not kept.
    EXPECT_EQ(l->Text2->Text(), QString());
}

// A successful login hides this window and counts no program end, as the table checks; closing it
// is what ends the program.
TEST_F(LoginTest, CerrarElLoginTerminaElPrograma)
{
    Login* l = Login::get();
    l->Show();
    l->close();
    EXPECT_EQ(ProgramEvents::ends(), 1);
}

TEST_F(LoginTest, UnNuevoLoginSobreElMenuCargadoReescribeTodo)
{
    // This employee gives the first user values in Label6 and Label9 that the second login has to
    // overwrite.
    const int f = fixtures::crearFuncionario(QStringLiteral("ADMINISTRADOR"), QStringLiteral("QUELMA"));
    fixtures::crearUsuario({.nombre = QStringLiteral("JEFE"), .clave = QStringLiteral("UNO"),
                            .funcionario = QString::number(f)});
    const int ana = fixtures::crearUsuario({.nombre = QStringLiteral("ANA"), .clave = QStringLiteral("DOS"),
                                            .sucursal = QStringLiteral("ENCARNACION")});
    fixtures::darPermisos(ana, {QStringLiteral("31")});

    fixtures::entrar(QStringLiteral("JEFE"), QStringLiteral("UNO"));
    Menu_Principal* m = Menu_Principal::get();
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(fixtures::alcanzables(), fixtures::todosLosItems());

    // What the password change does: hide the main window, empty the session fields.
    m->Hide();
    Login* l = Login::get();
    for (rt::TextBox* t : {l->Text1, l->Text2, l->Text3, l->Text4}) t->setText(QString());
    session::Session::end();

    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("DOS"));
    // It is the same window and not a new one, so anything the second login failed to write would
    // still show the first user's data.
    EXPECT_EQ(Menu_Principal::get(), m);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(l->Text4->Text(), QStringLiteral("ENCARNACION"));
    // ANA has no employee, so the defaults must be written out; leaving the label alone would keep
    // ADMINISTRADOR on the screen.
    EXPECT_EQ(m->Label6->Caption(), QStringLiteral("NO REGISTRADO"));
    EXPECT_EQ(m->Label9->Caption(), QStringLiteral("0"));
    EXPECT_EQ(session::Session::current().login, QStringLiteral("ANA"));
    EXPECT_EQ(session::Session::current().employeeCode, QStringLiteral("0"));
    // The base items plus the two that code 31 brings. JEFE reached the whole menu in this same
    // window, so the login must also take items away and not just add them.
    QSet<QString> expected = {QStringLiteral("Menu_Cadastro_titulo"), QStringLiteral("Menu_Clientes"),
                              QStringLiteral("Menu_proveedores"),     QStringLiteral("Menu_Productos"),
                              QStringLiteral("Menu_Salir"),           QStringLiteral("Menu_gastos_Titulo"),
                              QStringLiteral("Menu_Lanz_Gastos")};
    EXPECT_EQ(fixtures::alcanzables(), expected);
}

}  // namespace

TEST_F(LoginTest, ElLoginCuentaLosMensajesSinLeerYElMenuLosVuelveACadaMinuto)
{
    // The count is compared with exact numbers, so messages left by other tests have to go first.
    testsupport::truncate({QStringLiteral("Mensages")});
    fixtures::crearUsuario({QStringLiteral("ANA"), QStringLiteral("CLAVE")});
    // The one open value is Estado. The expected counts show its meaning: rows with "0" are unread
    // and the row with "1" is not counted.
    const QString insert = QStringLiteral("INSERT INTO Mensages (Emisor, Receptor, Asunto, Mensage, Estado, Fecha_Envio) "
                                          "VALUES ('ANA', 'ANA', 'A', 'B', ?, NOW())");
    testsupport::exec(insert, {QStringLiteral("0")});
    testsupport::exec(insert, {QStringLiteral("0")});
    testsupport::exec(insert, {QStringLiteral("1")});
    fixtures::entrar(QStringLiteral("ANA"), QStringLiteral("CLAVE"));
    Menu_Principal* m = Menu_Principal::get();
    // Two of the three messages are unread. The count appears without the message window being
    // loaded, as the next check confirms.
    EXPECT_EQ(m->Label10->Caption(), QStringLiteral("2"));
    EXPECT_FALSE(Central_Mensajes::isLoaded());

    testsupport::exec(insert, {QStringLiteral("0")});
    // The interval is in milliseconds: 60000 is one minute.
    EXPECT_EQ(m->TimerMensajes->Interval(), 60000);
    // Fires the timer by hand instead of waiting a minute; it reports failure if the login did not
    // leave the timer running.
    ASSERT_TRUE(m->TimerMensajes->fireIfArmed());
    // The fourth message is unread as well, so the count goes from 2 to 3. It was added straight
    // in the table, which means the timer has to query again and not repeat the number from the
    // login.
    EXPECT_EQ(m->Label10->Caption(), QStringLiteral("3"));
    testsupport::truncate({QStringLiteral("Mensages")});
}
