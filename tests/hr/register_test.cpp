// The employee list, its filters and totals, the seniority text, and the register.
#include "hr_fixture.h"

#include <QApplication>
#include <QTest>

using testsupport::Boxes;
using namespace rt;

namespace {

struct CasoPeriodo {
    const char* entrada;
    const char* hoy;
    const char* texto;
};

// Periodo shows days only while no whole month has passed; after that it gives years and months
// and drops the leftover days. The dash stays even when one side is empty, so " - 1 MES" and "1
// AÑO - " are complete results.
TEST(Periodo, CalendarYearsMonthsAndDays)
{
    // From 2023-02-10 the year completes on 2024-02-10 and one more month on 2024-03-10; the 6
    // days left until 2024-03-16 do not appear.
    const CasoPeriodo casos[] = {
        {"2024-03-01", "2024-03-18", "17 DIAS "},           // 17 days in one month
        {"2024-03-10", "2024-04-19", " - 1 MES"},           // 40 days across one boundary
        {"2023-02-10", "2024-03-16", "1 AÑO - 1 MES"},      // 400 days across 13 boundaries
        {"2023-03-01", "2024-02-29", " - 11 MESES"},        // 365 days, a day short of the year
        {"2023-01-10", "2024-01-11", "1 AÑO - "},           // 366 days across 12 boundaries
        {"2023-01-01", "2024-01-02", "1 AÑO - "},           // not "1 AÑO - 12 MESES"
        {"2024-01-31", "2024-02-01", "1 DIAS "},            // one day is no month
        {"2024-01-31", "2024-02-29", " - 1 MES"},           // the end of a shorter month completes it
        {"2021-01-05", "2023-04-05", "2 AÑOS - 3 MESES"},
        {"2022-06-05", "2024-06-05", "2 AÑOS - "},
        {"2024-05-05", "2024-05-05", "0 DIAS "},
    };
    // The expected texts are UTF-8 because of the Ñ. All rows share this one assertion, so the two
    // dates are streamed to tell which one failed.
    for (const auto& c : casos)
        EXPECT_EQ(RRHH::Periodo(QDate::fromString(c.entrada, Qt::ISODate), QDate::fromString(c.hoy, Qt::ISODate)),
                  QString::fromUtf8(c.texto))
            << c.entrada << " -> " << c.hoy;
}

// Tests that reset the program in mid-run log the administrator in again, which is why the id
// returned by preparar is kept in admin.
class Register : public ::testing::Test {
protected:
    void SetUp() override { admin = hr::preparar(); }
    void TearDown() override
    {
        // A box that a test expected but the program never showed still counts here and fails the
        // test.
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::resetProgram();
    }
    qint64 admin = 0;
};

// DORA, with Habilitado 2, is left out of the list and of both totals, while EX, whose exit date
// has passed, stays in both.
TEST_F(Register, ListTotalsAndSeniorityOfWorkingEmployees)
{
    hr::empleado({.nombre = "ANA", .sueldo = "1500000"});
    hr::empleado({.nombre = "BETO", .sueldo = "1000", .moneda = "U$D"});
    hr::empleado({.nombre = "CARLA", .sueldo = "200", .moneda = ""});
    hr::empleado({.nombre = "DORA", .habilitado = "2"});
    const qint64 ido = hr::empleado({.nombre = "EX", .salida = "2020-01-01"});
    // A marker text that no calculation could produce, to prove that the row of an employee who
    // has left shows the stored Periodo.
    testsupport::exec("UPDATE Funcionarios SET Periodo = 'GUARDADO' WHERE Cod_Funcionario = ?", {ido});
    // Hired 17 days ago.
    testsupport::exec("UPDATE Funcionarios SET Fecha_Entrada = CURDATE() - INTERVAL 17 DAY WHERE Nombre = 'ANA'");

    RRHH* f = hr::abrir();
    EXPECT_EQ(hr::nombres(f), (QStringList{"ANA", "BETO", "CARLA", "EX"}));
    EXPECT_TRUE(f->Frame13->isVisible());
    EXPECT_EQ(f->Label49->Caption(), "4");
    // EX was created without a salary and so has the fixture's 1.000.000: 1.500.000 + 1.000.000 =
    // 2.500.000.
    EXPECT_EQ(f->Label51->Caption(), "2.500.000");  // ANA and EX
    // 1000 in dollars plus 200 with no currency gives 1.200,00; an empty currency is not counted
    // as guaraníes.
    EXPECT_EQ(f->Label53->Caption(), "1.200,00");   // the dollar and the empty currency
    const int ana = hr::fila(f->MSHFlexGrid1, "ANA", 1);
    const QDate hoy = QDate::currentDate();
    const QDate entrada = hoy.addDays(-17);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(ana, 14), RRHH::Periodo(entrada, hoy));
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(hr::fila(f->MSHFlexGrid1, "EX", 1), 14), "GUARDADO");
    EXPECT_EQ(f->MSHFlexGrid1->ColWidth(14), 1900);
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(0, 14), "PERIODO");
}

// PEDRO starts with permission 1 alone and sees the C employees and himself, but not JEFE, who has
// the same level A as he does.
TEST_F(Register, HierarchyFilterKeepsTheOwnRecordAndSearchEscapesWildcards)
{
    hr::empleado({.nombre = "JEFE", .hierarquia = "A"});
    const qint64 propio = hr::empleado({.nombre = "YO MISMO", .hierarquia = "A"});
    hr::empleado({.nombre = "OBRERO", .hierarquia = "C"});
    hr::empleado({.nombre = "OBRERO 100%", .hierarquia = "C"});
    hr::empleado({.nombre = "OBRERO VIEJO", .hierarquia = "C", .habilitado = "2"});
    hr::empleado({.nombre = "OCULTO", .hierarquia = "C", .habilitado = "3"});

    const qint64 u = usuarios::crearUsuario("PEDRO", "X", "QUELMA");
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 1)", {u});
    // The last argument ties the session to an employee record; it is what keeps YO MISMO in the
    // list despite his level.
    usuarios::iniciarSesion("PEDRO", "X", u, "QUELMA", QString::number(propio));
    RRHH* f = hr::abrir();
    EXPECT_EQ(hr::nombres(f), (QStringList{"OBRERO", "OBRERO 100%", "YO MISMO"}));
    EXPECT_FALSE(f->Frame13->isVisible());
    EXPECT_FALSE(f->Frame12->isVisible());
    EXPECT_EQ(f->Label66->Caption(), "0");

    f->Text20->setText("obrero");
    EXPECT_EQ(f->Text20->text(), "OBRERO");
    // Changing the text only arms Timer1; the list is filtered when the timer fires. The returned
    // true also proves that the change armed it.
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(hr::nombres(f), (QStringList{"OBRERO", "OBRERO 100%"}));
    // The text matches anywhere in the name, here at the end of OBRERO 100%.
    f->Text20->setText("0%");
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    EXPECT_EQ(hr::nombres(f), (QStringList{"OBRERO 100%"}));

    // Permission 3: a name search also lists disabled employees, never hidden ones.
    testsupport::resetProgram();
    // resetProgram ends the session but leaves the tables alone, so PEDRO keeps permission 1 and
    // these two are added to it.
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 3), (?, 2)", {u, u});
    usuarios::iniciarSesion("PEDRO", "X", u, "QUELMA", QString::number(propio));
    f = hr::abrir();
    EXPECT_EQ(f->Label66->Caption(), "1");
    EXPECT_EQ(hr::nombres(f), (QStringList{"JEFE", "OBRERO", "OBRERO 100%", "YO MISMO"}));
    f->Text20->setText("O");
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    // OCULTO contains an O too, but Habilitado 3 keeps it out. JEFE, listed a moment ago, has no
    // O.
    EXPECT_EQ(hr::nombres(f), (QStringList{"OBRERO", "OBRERO 100%", "OBRERO VIEJO", "YO MISMO"}));
}

TEST_F(Register, NewEmployeeNeedsNameDatesSalaryAndCurrency)
{
    // Each row spoils one thing in an otherwise valid form. 31/02 is no calendar date, "1500.000"
    // is neither grouped thousands nor cents, and ten thousand million is refused in both
    // currencies.
    struct Caso {
        const char* nombre;
        const char* entrada;
        const char* sueldo;
        const char* moneda;
    } malos[] = {
        {"", "01/02/2024", "1000", "G$"},
        {"JUAN", "31/02/2024", "1000", "G$"},
        {"JUAN", "01/02/2024", "MIL", "G$"},
        {"JUAN", "01/02/2024", "1000", ""},
        {"JUAN", "01/02/2024", "1500.000", "G$"},
        {"JUAN", "01/02/2024", "1500.000", "U$D"},
        {"JUAN", "01/02/2024", "1500.5", "G$"},
        {"JUAN", "01/02/2024", "10.000.000.000", "G$"},
        {"JUAN", "01/02/2024", "10000000000.00", "U$D"},
    };
    for (const Caso& c : malos) {
        RRHH* f = hr::abrir();
        f->Command1->click();
        EXPECT_TRUE(f->Frame1->isVisible());
        EXPECT_FALSE(f->MSHFlexGrid1->isVisible());
        EXPECT_FALSE(f->Frame7->isVisible());
        f->Text1->setText(c.nombre);
        f->MaskEdBox1->setText("05/05/1990");
        f->MaskEdBox2->setText(c.entrada);
        f->MaskEdBox3->setText("31/12/2099");
        f->Text2->setText(c.sueldo);
        f->Combo5->setText(c.moneda);
        // The expected box is registered before the click, because the click itself raises it.
        Boxes::expect("POR FAVOR COMPLETE TODOS OS CAMPOS", vbOK);
        f->Command21->click();
        EXPECT_TRUE(f->Frame1->isVisible()) << c.nombre << c.moneda;
        // No round may write a row, so the count stays 0 through the whole loop.
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Funcionarios").toInt(), 0);
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "0");
    }

    RRHH* f = hr::abrir();
    hr::llenarNuevo(f);
    f->Check6->setValue(1);
    f->Command21->click();
    // Mes_Sueldo starts at 0, which equals no month number, so the salary run will find the new
    // employee due.
    EXPECT_EQ(usuarios::columna("SELECT CONCAT_WS('|', Nombre, Fecha_Entrada, Fecha_Salida, Sueldo, Moneda, Habilitado, "
                                "Hierarquia, Vendedor, Mes_Sueldo) FROM Funcionarios"),
              (QStringList{"JUAN PEREZ|2024-02-01|2099-12-31|2500000.00|G$|1|B|1|0"}));
    // Saving leaves another RRHH as the current form; steps added after this point should use the
    // one from peek, not f.
    RRHH* fresco = RRHH::peek();
    ASSERT_NE(fresco, nullptr);
    EXPECT_NE(fresco, f);
}

TEST_F(Register, APointDecimalServesDollarCentsOnly)
{
    struct Caso {
        const char* sueldo;
        const char* moneda;
        const char* guardado;  // nullptr: refused
    };
    // Three digits after a point are thousands, so "1.500" is 1500 even in dollars, while one or
    // two are cents: "1500.5" becomes 1500.50. A comma is a decimal mark in both currencies, and
    // the excess is rounded: 1500000,5 guaraníes become 1500001.
    const Caso casos[] = {
        {"1500.50", "U$D", "1500.50"}, {"1500.5", "U$D", "1500.50"}, {"1.500", "U$D", "1500.00"},
        {"1500,75", "U$D", "1500.75"}, {"1.500.000", "G$", "1500000.00"}, {"1500.000", "G$", nullptr},
        {"1500.000", "U$D", nullptr},  {"1500.5", "G$", nullptr},          {"9.999.999.999", "G$", "9999999999.00"},
        // Stored as the field shows it: whole guaraníes, dollars with their cents.
        {"1500000,5", "G$", "1500001.00"}, {"1.500.000,49", "G$", "1500000.00"}, {"1500,555", "U$D", "1500.56"},
    };
    const qint64 cod = hr::empleado({.nombre = "ANA", .sueldo = "1000"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sueldo) + " " + c.moneda);
        // Every row starts again from 1000 G$, so a refused one must leave exactly "1000.00G$" and
        // no earlier row's value can pass for it.
        testsupport::exec("UPDATE Funcionarios SET Sueldo = 1000, Moneda = 'G$' WHERE Cod_Funcionario = ?", {cod});
        RRHH* f = hr::elegir(cod);
        f->Command10->click();
        f->Text6->setText(c.sueldo);
        f->Combo6->setText(c.moneda);
        if (!c.guardado) Boxes::expect("POR FAVOR COMPLETE TODOS OS CAMPOS", vbOK);
        f->Command3->click();
        EXPECT_EQ(testsupport::scalar("SELECT CONCAT(Sueldo, Moneda) FROM Funcionarios WHERE Cod_Funcionario = ?", {cod})
                      .toString(),
                  c.guardado ? QString(c.guardado) + c.moneda : QString("1000.00G$"));
        // Checked inside the loop so that the trace names the row whose box never came.
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::resetProgram();
        usuarios::iniciarSesion("ADMIN", "ADMIN", admin, "TODOS", "0");
    }
}

TEST_F(Register, PickShowsTheDataAndSaveKeepsTheSalaryWithoutTheRight)
{
    const qint64 cod = hr::empleado({.nombre = "ANA", .sueldo = "1500000"});
    RRHH* f = hr::elegir(cod);
    EXPECT_TRUE(f->Frame4->isVisible());
    EXPECT_TRUE(f->Frame11->isVisible());
    EXPECT_FALSE(f->MSHFlexGrid1->isVisible());
    EXPECT_EQ(f->Label15->Caption(), QString::number(cod));
    EXPECT_EQ(f->MaskEdBox5->Text(), "15/01/2020");
    EXPECT_EQ(f->MaskEdBox6->Text(), "31/12/2099");
    EXPECT_EQ(f->Text6->text(), "1.500.000");
    EXPECT_EQ(f->Combo7->Text(), "SI");
    EXPECT_FALSE(f->Text17->isVisible());

    // A user with permission 6 but not 7: no salary anywhere, and GUARDAR keeps it.
    const qint64 u = usuarios::crearUsuario("PEDRO", "X", "QUELMA");
    testsupport::exec("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, 1), (?, 6)", {u, u});
    testsupport::resetProgram();
    usuarios::iniciarSesion("PEDRO", "X", u, "QUELMA", "0");
    f = hr::elegir(cod);
    EXPECT_TRUE(f->Text6->text().isEmpty());
    EXPECT_TRUE(f->MSHFlexGrid1->TextMatrix(hr::fila(f->MSHFlexGrid1, "ANA", 1), 5).isEmpty());
    // isVisibleTo asks whether the field would show if Frame5 did, whatever the state of the
    // window around it.
    EXPECT_TRUE(f->Text17->isVisibleTo(f->Frame5));
    f->Command10->click();
    EXPECT_TRUE(f->Frame5->isEnabled());
    f->Text7->setText("jefe");
    f->Combo7->setText("NO");
    // Text6 is empty for this user, yet saving must neither refuse the form nor write the blank
    // over the stored 1500000.00 and G$.
    f->Command3->click();
    EXPECT_EQ(usuarios::columna("SELECT CONCAT_WS('|', Cargo, Sueldo, Moneda, Habilitado) FROM Funcionarios"),
              (QStringList{"JEFE|1500000.00|G$|2"}));
}

}  // namespace

namespace {

// The employee's fields in edit mode: what typing leaves in each and where Enter goes.
// OBS, several lines long, takes capitals as typed like the others, and keeps them when
// the pick fills it with a text stored in small letters.
TEST_F(Register, EditedFieldsTypeInCapitalsAndEnterMovesOn)
{
    const qint64 cod = hr::empleado({.nombre = "ANA"});
    testsupport::exec("UPDATE Funcionarios SET Obs = 'llega tarde' WHERE Cod_Funcionario = ?", {cod});
    RRHH* f = hr::elegir(cod);
    EXPECT_EQ(f->Text29->Text(), "LLEGA TARDE");
    f->Command10->click();
    ASSERT_TRUE(f->Frame5->isEnabled());
    QApplication::setActiveWindow(f);
    // QApplication::focusWidget returns null while no window of the program is active, so the
    // focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    struct Caso {
        QWidget* campo;
        const char* teclas;  // typed after the text is emptied; "\r" is Enter
        const char* texto;
        QWidget* foco;
    };
    // Any widget that is not a TextBox is taken for a TextArea without a check; a row with another
    // kind of field needs its own branch here and in the loop.
    auto texto = [](QWidget* w) {
        if (auto* t = dynamic_cast<TextBox*>(w)) return t->Text();
        return static_cast<TextArea*>(w)->Text();
    };
    // The Text29 row has no Enter, so the focus is expected to stay where it was.
    const Caso casos[] = {
        {f->Text5, "ana maria\r", "ANA MARIA", f->Text18},
        {f->Text18, "ci 123\r", "CI 123", f->MaskEdBox4},
        {f->Text8, "int 5a\r", "INT 5A", f->MaskEdBox6},
        {f->Text7, "jefe\r", "JEFE", f->Check8},
        {f->Text29, "obs ñandú", "OBS ÑANDÚ", f->Text29},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        if (auto* t = dynamic_cast<TextBox*>(c.campo)) t->setText({});
        else static_cast<TextArea*>(c.campo)->setText({});
        c.campo->setFocus();
        // Decoding first makes ñ and ú one character each; going through the raw bytes would type
        // halves of them.
        for (QChar ch : QString::fromUtf8(c.teclas)) {
            if (ch == QLatin1Char('\r')) testsupport::press(c.campo, Qt::Key_Return);
            else testsupport::type(c.campo, QString(ch));
        }
        EXPECT_EQ(texto(c.campo), QString::fromUtf8(c.texto));
        EXPECT_EQ(QApplication::focusWidget(), c.foco);
    }
    f->Command3->click();
    EXPECT_EQ(usuarios::columna("SELECT Obs FROM Funcionarios"), QStringList{QString::fromUtf8("OBS ÑANDÚ")});
}

}  // namespace
