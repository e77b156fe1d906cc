// OK and SALVAR: the refusals in their order, the duplicate test over every state, the
// columns each field reaches, the birth date, and two stations registering at once.
#include "ClientesFixture.h"

#include "runtime/Db.h"
#include "session/Comandos_Consultas.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

#include <atomic>
#include <thread>

using namespace clientestest;
using testsupport::Boxes;

namespace {

// The message is spelled out here and not taken from the form, so a changed wording or spacing
// fails the tests. Both values are filled in by one arg call, so a % in the first could not be
// taken for the second placeholder.
QString yaCadastrado(const char* codigo, const char* sucursal)
{
    return QStringLiteral("ESTE CLIENTE YA ESTA CADASTRADO, EL CODIGO DEL CLIENTE ES EL  -   %1   - Y SU SUCURSAL ES DE %2")
        .arg(QString::fromLatin1(codigo), QString::fromLatin1(sucursal));
}

struct CasoGuardar {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores, as GoogleTest demands.
    const char* nombre;
    const char* modificar;  // code picked and changed; nullptr: a new customer
    const char* sucursal;   // the branch field
    const char* ci;
    const char* ruc;
    const char* razon;
    QString mensaje;        // empty: saved
};

const std::vector<CasoGuardar>& casos()
{
    // Built on the first call, so the table is ready whenever the suite asks for its size. The
    // first case breaks two rules at once, and the message it expects fixes their order: the
    // branch comes before CI and RUC. The duplicate cases each match another customer in one value
    // only, so the message shows which comparison found him.
    static const std::vector<CasoGuardar> c = {
        {"EmptyBranchAndCiTheBranchFirst", nullptr, "", "", "", "NUEVO SA", "POR FAVOR INFORME LA SUCURSAL"},
        {"CiWithoutRuc", nullptr, "QUELMA", "555", "", "NUEVO SA", "POR FAVOR INFORME LA CEDULA Y EL RUC CORRECTAMENTE"},
        {"RucWithoutCi", nullptr, "QUELMA", "", "555", "NUEVO SA", "POR FAVOR INFORME LA CEDULA Y EL RUC CORRECTAMENTE"},
        {"RucOfADeletedCustomer", nullptr, "QUELMA", "555", "7777777", "NUEVO SA", yaCadastrado("7", "QUELMA")},
        {"CiOfACustomerOfAnotherBranch", nullptr, "QUELMA", "CI8", "555", "NUEVO SA", yaCadastrado("8", "CIUDAD DEL ESTE")},
        {"AnotherCustomersName", nullptr, "QUELMA", "555", "555", "MARIA GOMEZ", yaCadastrado("12", "QUELMA")},
        {"TwoEmptyNamesAreNoDuplicates", nullptr, "QUELMA", "556", "556", "", {}},
        {"OwnRowUnchanged", "12", "QUELMA", "CI12", "RUC12", "MARIA GOMEZ", {}},
        {"RenameToAnothersName", "12", "QUELMA", "CI12", "RUC12", "JUAN PEREZ", yaCadastrado("5", "QUELMA")},
        {"ChangeToAnothersRuc", "12", "QUELMA", "CI12", "RUC5", "MARIA GOMEZ", yaCadastrado("5", "QUELMA")},
    };
    return c;
}

// The parameter is an index into casos(), so a new row in that table becomes a new test without
// further changes.
class Guardar : public ClientesTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(Guardar, RefusesOrStores)
{
    const CasoGuardar& c = casos()[GetParam()];
    // A customer without a name already exists.
    crear({13, "", "QUELMA", "0"});
    abrir();
    if (c.modificar) elegir(QString::fromLatin1(c.modificar));
    // The same button serves both modes: without a pick it opens a new entry, and after a pick it
    // opens the change of that customer.
    f->Command1->click();
    f->Text9->setText(QString::fromLatin1(c.sucursal));
    f->Text1->setText(QString::fromLatin1(c.ci));
    f->Text8->setText(QString::fromLatin1(c.ruc));
    f->Text2->setText(QString::fromLatin1(c.razon));
    const int antes = testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt();
    // Taken before the save. A refused change must leave the row equal to this, and so must the
    // accepted case, which saves the same values again.
    const QStringList filaAntes = c.modificar ? filaCompleta(QString::fromLatin1(c.modificar).toInt()) : QStringList();
    if (!c.mensaje.isEmpty()) Boxes::expect(c.mensaje);
    f->Command8->click();
    if (!c.mensaje.isEmpty()) {
        // Exactly one box, even where the input breaks several rules: the first refusal ends the
        // save.
        ASSERT_EQ(Boxes::seen().size(), 1);
        EXPECT_EQ(Boxes::seen().first().title, rt::appTitle());
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt(), antes);
        if (c.modificar) EXPECT_EQ(filaCompleta(QString::fromLatin1(c.modificar).toInt()), filaAntes);
        // The panel stays as it was, to be corrected.
        EXPECT_FALSE(f->Timer2->fireIfArmed());
        EXPECT_TRUE(f->Frame22->isEnabled());
        EXPECT_TRUE(f->Frame16->Visible());
        return;
    }
    EXPECT_TRUE(Boxes::seen().isEmpty());
    if (c.modificar) {
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt(), antes);
        // Saving without changes must not alter any column, including those that the test does not
        // fill in, such as the birth date and the state.
        EXPECT_EQ(filaCompleta(QString::fromLatin1(c.modificar).toInt()), filaAntes);
    } else {
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt(), antes + 1);
        EXPECT_EQ(columna("SELECT Estado_Cliente FROM Clientes WHERE CI = ?", {QString::fromLatin1(c.ci)}),
                  QStringList{"1"});
    }
    // The list reloads and the screen is back at its start.
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_EQ(f->Label41->Caption(), "NUEVO");
    EXPECT_EQ(f->Command1->Caption(), "NUEVO");
    EXPECT_FALSE(f->Frame16->Visible());
}

// Range leaves out its end, so ten cases give the indexes 0 to 9. The function turns each index
// into the case's name, which makes a failure readable in the test report.
INSTANTIATE_TEST_SUITE_P(Clientes, Guardar, ::testing::Range<size_t>(0, casos().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(casos()[i.param].nombre); });

using Columnas = ClientesTest;

// Every field reaches its own column, the uncaptioned boxes included; the new customer
// takes the key the database gives, starts in state "1" and heads the reloaded list.
TEST_F(Columnas, NewCustomerFillsEveryColumnByPosition)
{
    // Fixes the key of the next row, so it can be read back by number. 500 is above the fixture's
    // highest code, 120.
    testsupport::exec("ALTER TABLE Clientes AUTO_INCREMENT = 500");
    abrir();
    f->Command1->click();
    const std::pair<QWidget*, QString> valores[] = {
        {f->Text1, "1234567"}, {f->Text8, "80012345"}, {f->Text2, "EMPRESA NUEVA"}, {f->Text10, "FANTASIA N"},
        {f->Text11, "T1"},     {f->Text29, "DIRECCION"}, {f->Text13, "BARRIO N"},    {f->Text14, "CIUDAD N"},
        {f->Text15, "OBS"},    {f->Text26, "6"},         {f->Text5, "T2"},           {f->Text6, "T3"},
        {f->Text28, "A@B.COM"}, {f->Text34, "FIRMANTE"}, {f->Text7, "RP1"},          {f->Text24, "RP2"},
        {f->Text23, "RP1B"},   {f->Text27, "RP2B"},      {f->Text4, "NAC"},          {f->Text400, "RC1"},
        {f->Text401, "RC1B"},  {f->Text402, "RC2"},      {f->Text403, "RC2B"},       {f->Text3, "DPTO"},
        {f->Text12, "PROF"},
    };
    for (const auto& [w, v] : valores) {
        // QWidget has no setText, so the cast finds the real type. A widget of a third type would
        // be passed over here without a message and would fail only in the column check.
        if (auto* t = dynamic_cast<rt::TextBox*>(w)) t->setText(v);
        if (auto* a = dynamic_cast<rt::TextArea*>(w)) a->setText(v);
    }
    f->MaskEdBox1->setText("15-03-1980");
    f->Command8->click();
    ASSERT_TRUE(Boxes::seen().isEmpty());
    const QStringList fila = filaCompleta(500);
    ASSERT_EQ(fila.size(), 33);
    // The personal references are stored as both names and then both data, 16 to 19, while the
    // commercial ones alternate, 25 to 28. Positions 21, 23, 24 and 29 have no box in this test
    // and must hold an empty text, since a NULL would read "<NULL>". The branch at 4 comes from
    // the session.
    const std::map<int, QString> esperado = {
        {0, "500"},   {1, "1234567"}, {2, "80012345"}, {3, "EMPRESA NUEVA"}, {4, "QUELMA"}, {5, "FANTASIA N"},
        {6, "T1"},    {7, "DIRECCION"}, {8, "BARRIO N"}, {9, "CIUDAD N"},   {10, "OBS"},    {11, "6"},
        {12, "T2"},   {13, "T3"},     {14, "A@B.COM"},  {15, "FIRMANTE"},   {16, "RP1"},    {17, "RP2"},
        {18, "RP1B"}, {19, "RP2B"},   {20, "NAC"},      {21, ""},           {22, "1"},      {23, ""},
        {24, ""},     {25, "RC1"},    {26, "RC1B"},     {27, "RC2"},        {28, "RC2B"},   {29, ""},
        {30, "1980-03-15"}, {31, "DPTO"}, {32, "PROF"},
    };
    for (const auto& [ordinal, valor] : esperado) EXPECT_EQ(fila[ordinal], valor) << "column " << ordinal;
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 0), "500");
    elegir("500");
    EXPECT_EQ(f->Label49->Caption(), "FALTA AUTORIZAR ESTE CADASTRO");
    EXPECT_TRUE(f->Label49->Visible());
}

// A change rewrites the fields and never the state.
TEST_F(Columnas, ChangeKeepsTheState)
{
    abrir();
    elegir("112");
    f->Command1->click();
    // Given in lower case and expected in capitals in the table, so the change also covers the
    // conversion.
    f->Text14->setText("encarnacion");
    f->Text5->setText("0985 555");
    f->Command8->click();
    ASSERT_TRUE(Boxes::seen().isEmpty());
    // CONCAT gives NULL if one of its parts is NULL, so one text checks all three columns. The
    // state must still be 4; a new customer would have 1.
    EXPECT_EQ(columna("SELECT CONCAT(Ciudad, '|', Telefono_2, '|', Estado_Cliente) FROM Clientes WHERE Cod_Cliente = 112"),
              QStringList{"ENCARNACION|0985 555|4"});
}

// A new customer starts in the user's own branch, which the list may not show.
TEST_F(Columnas, NewCustomerOfABranchTheListDoesNotShow)
{
    sesion("CIUDAD DEL ESTE");
    abrir();
    f->Command1->click();
    EXPECT_EQ(f->Text9->Text(), "CIUDAD DEL ESTE");
    f->Text1->setText("6060");
    f->Text8->setText("6060");
    f->Text2->setText("CLIENTE DEL ESTE");
    f->Command8->click();
    EXPECT_EQ(columna("SELECT CONCAT(Sucursal, '|', Estado_Cliente) FROM Clientes WHERE CI = '6060'"),
              QStringList{"CIUDAD DEL ESTE|1"});
    ASSERT_TRUE(f->Timer2->fireIfArmed());
    // The new name contains this text and the row has just been found in the table, so an empty
    // list can only come from the branch being left out.
    buscar("DEL ESTE");
    EXPECT_TRUE(codigos().isEmpty());
}

// ---------------------------------------------------------------- the birth date

struct CasoFecha {
    const char* texto;
    const char* guardada;  // nullptr: refused
};

using Fechas = ClientesTest;

TEST_F(Fechas, StoredAsYearMonthDayOrRefusedAtEnterAndAtSave)
{
    // 31-02-2000 fills the mask but is no real day, and 12-0 leaves it unfinished. Both must be
    // refused, so neither a full mask nor a valid start is enough.
    const CasoFecha casos[] = {
        {"01-01-2000", "2000-01-01"},
        {"15-03-1980", "1980-03-15"},
        {"31-02-2000", nullptr},
        {"12-0", nullptr},
    };
    int ci = 900;
    for (const CasoFecha& c : casos) {
        SCOPED_TRACE(c.texto);
        abrir();
        f->Command1->click();
        f->Text1->setText(QString::number(++ci));
        f->Text8->setText(QString::number(ci));
        f->MaskEdBox1->setText(QString());
        f->MaskEdBox1->setFocus();
        f->MaskEdBox1->setCursorPosition(0);
        // The dashes are taken out because the mask supplies them: 15-03-1980 is typed as
        // 15031980.
        testsupport::type(f->MaskEdBox1, QString::fromLatin1(c.texto).remove('-'));
        // A bad date is refused twice in this test, here on Return and again by the save, so each
        // step scripts its own box just before it.
        if (!c.guardada) Boxes::expect("FECHA INCORRETA");
        testsupport::press(f->MaskEdBox1, Qt::Key_Return);
        // Return moves on to Text4 only with a good date; with a bad one the cursor stays, so the
        // date can be corrected.
        EXPECT_EQ(f->Text4->hasFocus(), c.guardada != nullptr);
        EXPECT_EQ(f->MaskEdBox1->hasFocus(), c.guardada == nullptr);
        // Saved without Enter after the date: the date is checked again.
        f->Text4->setFocus();
        if (!c.guardada) Boxes::expect("FECHA INCORRETA");
        f->Command8->click();
        if (c.guardada) {
            EXPECT_EQ(columna("SELECT Nascimiento FROM Clientes WHERE CI = ?", {QString::number(ci)}),
                      QStringList{QString::fromLatin1(c.guardada)});
        } else {
            EXPECT_TRUE(f->MaskEdBox1->hasFocus());
            EXPECT_EQ(columna("SELECT COUNT(*) FROM Clientes WHERE CI = ?", {QString::number(ci)}), QStringList{"0"});
        }
        for (const rt::MsgBoxCall& b : Boxes::seen()) EXPECT_EQ(b.title, rt::appTitle());
        // The next case opens the form again and needs the fixture's rows and an empty record of
        // boxes.
        testsupport::resetProgram();
        SetUp();
    }
}

TEST_F(Fechas, StoredDateShownDayMonthYearAndClearedShowsTheEmptyDate)
{
    testsupport::exec("UPDATE Clientes SET Nascimiento = '1985-07-03' WHERE Cod_Cliente = 12");
    abrir();
    EXPECT_EQ(f->MaskEdBox1->Text(), "01-01-2000");
    elegir("12");
    EXPECT_EQ(f->MaskEdBox1->Text(), "03-07-1985");
    EXPECT_EQ(f->MaskEdBox1->Mask(), "##-##-####");
    f->SSTab1->setTab(0);
    // The date of the last pick must not carry over into a new entry: 03-07-1985 gives way to the
    // starting date.
    f->Command1->click();
    EXPECT_EQ(f->MaskEdBox1->Text(), "01-01-2000");
}

// ---------------------------------------------------------------- two stations

// While another station holds the registration turn, the save waits for it; once that
// station has stored the same CI, the waiting save finds it and refuses.
TEST_F(Columnas, TwoStationsCannotRegisterTheSameCi)
{
    abrir();
    f->Command1->click();
    f->Text1->setText("4242");
    f->Text8->setText("4242");
    f->Text2->setText("PRIMERO");

    std::atomic<bool> listo{false};
    std::atomic<bool> fallo{false};
    // Only the name is taken to the other thread. A Qt connection may be used only in the thread
    // that opened it, so that thread clones its own from the name.
    const QString origen = Comandos_Consultas::BD_S().connectionName();
    std::thread otra([&] {
        {
            // The inner block ends the life of c before removeDatabase below, because Qt wants no
            // object left that uses the connection being removed.
            QSqlDatabase c = QSqlDatabase::cloneDatabase(origen, QStringLiteral("otra_estacion"));
            if (!c.open()) {
                fallo = true;
                listo = true;
                return;
            }
            try {
                rt::db::exec(c, "START TRANSACTION");
                // Writing this row locks it until the transaction ends. The form's save needs the
                // same row, and that is where it waits.
                rt::db::exec(c, "INSERT INTO numeradores (nombre, ultimo) VALUES ('Clientes.registro', 1) "
                                "ON DUPLICATE KEY UPDATE ultimo = ultimo + 1");
                // Only the CI equals that of the entry on the screen; RUC and name differ, so the
                // refusal must come from the CI.
                rt::db::exec(c, "INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Nombre, Sucursal, Estado_Cliente) "
                                "VALUES (777, '4242', '9999', 'OTRA ESTACION', 'QUELMA', '1')");
                // Set only when the lock is held and the row is written but not yet committed. The
                // pause then leaves time for the other thread to press the button while the
                // transaction is still open.
                listo = true;
                QThread::msleep(400);
                rt::db::exec(c, "COMMIT");
            } catch (...) {
                // The test waits for listo, so a failure has to set it too, or the loop would
                // never end.
                fallo = true;
                listo = true;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otra_estacion"));
    });
    while (!listo) QThread::msleep(5);
    ASSERT_FALSE(fallo);
    Boxes::expect(Clientes::mensajeYaCadastrado("777", "QUELMA"));
    // The duplicate test has to come after the wait. Made earlier, it would not see the
    // uncommitted customer 777, and a second row with CI 4242 would be stored.
    f->Command8->click();  // waits for the other station's turn to end
    otra.join();
    EXPECT_FALSE(fallo);
    EXPECT_EQ(columna("SELECT Cod_Cliente FROM Clientes WHERE CI = '4242'"), QStringList{"777"});
}

// ---------------------------------------------------------------- database failures

using Fallos = ClientesTest;

// A statement that fails is reported; nothing is half-written and the screen stays usable.
TEST_F(Fallos, FailedSaveAndSearchAreReportedAndTheScreenStaysUsable)
{
    abrir();
    f->Command1->click();
    f->Text1->setText("3131");
    f->Text8->setText("3131");
    f->Text2->setText("CLIENTE NUEVO");
    // The trigger makes the database refuse every insert into Clientes with a known text, which
    // the box must pass on. It is created after the fixture's rows are in.
    testsupport::exec("CREATE TRIGGER falla_clientes BEFORE INSERT ON Clientes FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'REGISTRO RECHAZADO'");
    const int antes = testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt();
    Boxes::expect({});
    f->Command8->click();
    // Dropped before the checks, because a failed ASSERT leaves the test at once and the trigger
    // would then spoil the tests that follow.
    testsupport::exec("DROP TRIGGER IF EXISTS falla_clientes");
    ASSERT_EQ(Boxes::seen().size(), 1);
    EXPECT_TRUE(Boxes::seen().first().text.contains("REGISTRO RECHAZADO"));
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt(), antes);
    EXPECT_TRUE(f->Frame16->Visible());
    EXPECT_EQ(f->Text2->Text(), "CLIENTE NUEVO");
    EXPECT_FALSE(f->Timer2->fireIfArmed());
    // Pressed again once the database takes it, the same entry is stored.
    f->Command8->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes WHERE CI = '3131'").toInt(), 1);
    ASSERT_TRUE(f->Timer2->fireIfArmed());

    // Without its table the search query fails. The name is restored before anything is checked,
    // so later tests find the table again.
    testsupport::exec("RENAME TABLE Clientes TO Clientes_fuera");
    Boxes::expect({});
    buscar("JUAN");
    testsupport::exec("RENAME TABLE Clientes_fuera TO Clientes");
    // The record runs on through the test: one box from the save and one from the search.
    EXPECT_EQ(Boxes::seen().size(), 2);
    EXPECT_TRUE(f->MSHFlexGrid1->isVisible());
    EXPECT_TRUE(f->Text16->isEnabled());
    buscar("JUAN");
    EXPECT_EQ(codigos(), QStringList{"5"});
}

}  // namespace
