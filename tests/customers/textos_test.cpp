// What the keyboard, the clipboard and the right-click menu can leave in the fields, and
// what the save makes of it: the branch is the one the screen set, a text longer than its
// column is told and not cut.
#include "ClientesFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace clientestest;
using testsupport::Boxes;

namespace {

using Textos = ClientesTest;

// A user of ENCARNACION registers a customer: the branch field cannot be pasted into, and a
// branch other than the preset one is no branch at the save.
TEST_F(Textos, TheBranchIsTheOneTheScreenSetPastedOrTypedTextIsRefused)
{
    sesion(QStringLiteral("ENCARNACION"));
    abrir();
    f->Command1->click();
    ASSERT_EQ(f->Text9->Text(), "ENCARNACION");
    QApplication::clipboard()->setText("QUELMA");
    f->Text9->setFocus();
    f->Text9->lineEdit()->selectAll();
    QTest::keyClick(f->Text9, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->Text9->Text(), "ENCARNACION") << "the paste is refused as typing is";
    QTest::keyClick(f->Text9, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f->Text9->Text(), "ENCARNACION");

    f->Text1->setText("7070");
    f->Text8->setText("7070");
    f->Text2->setText("CLIENTE DE ENCARNACION");
    const int antes = testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt();
    // Whatever else the field comes to hold is refused as a missing branch.
    for (const char* otra : {"QUELMA", "ENCARNACIONQUELMA", "ENCARNACIO"}) {
        f->Text9->setText(QString::fromLatin1(otra));
        Boxes::expect("POR FAVOR INFORME LA SUCURSAL");
        f->Command8->click();
        EXPECT_EQ(Boxes::pending(), 0) << otra;
        EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes").toInt(), antes) << otra;
    }
    f->Text9->setText("ENCARNACION");
    f->Command8->click();
    EXPECT_EQ(columna("SELECT Sucursal FROM Clientes WHERE CI = '7070'"), QStringList{"ENCARNACION"});
}

// A change keeps the customer's own branch, the only one the field takes.
TEST_F(Textos, AChangeKeepsTheStoredBranchAndRefusesAnother)
{
    crear({130, "CLIENTE DEL SUR", "ENCARNACION", "0"});
    abrir();
    buscar("CLIENTE DEL SUR");
    elegir("130");
    f->Command1->click();
    ASSERT_EQ(f->Text9->Text(), "ENCARNACION");
    f->Text9->setText("QUELMA");
    Boxes::expect("POR FAVOR INFORME LA SUCURSAL");
    f->Command8->click();
    EXPECT_EQ(columna("SELECT Sucursal FROM Clientes WHERE Cod_Cliente = 130"), QStringList{"ENCARNACION"});
}

// Three telephone numbers pasted into TELEFONO (70 characters, the column holds 60) stay
// whole in the field and the save says which field is too long.
TEST_F(Textos, ATextLongerThanItsColumnIsToldNotCut)
{
    abrir();
    f->Command1->click();
    f->Text1->setText("8080");
    f->Text8->setText("8080");
    f->Text2->setText("CLIENTE CON TRES TELEFONOS");
    const QString telefonos = "0981 111 111 - 0982 222 222 - 0983 333 333 - 021 444 444 - 021 555 555";
    ASSERT_EQ(telefonos.size(), 70);
    QApplication::clipboard()->setText(telefonos);
    f->Text11->setFocus();
    QTest::keyClick(f->Text11, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->Text11->Text(), telefonos) << "the paste is kept whole";

    Boxes::expect("EL CAMPO TELEFONO ES DEMASIADO LARGO (MAXIMO 60 CARACTERES)");
    f->Command8->click();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes WHERE CI = '8080'").toInt(), 0);
    EXPECT_TRUE(f->Text11->hasFocus());
    EXPECT_EQ(f->Text11->Text(), telefonos);

    // The other fields of a column's length are told by their column.
    f->Text11->setText("0981 111 111");
    f->Text6->setText(QString(61, QLatin1Char('9')));
    Boxes::expect("EL CAMPO TELEFONO 3 ES DEMASIADO LARGO (MAXIMO 60 CARACTERES)");
    f->Command8->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes WHERE CI = '8080'").toInt(), 0);

    // Typing stops at the column's length; what fits is stored as typed.
    f->Text6->setText(QString());
    f->Text6->setFocus();
    QTest::keyClicks(f->Text6, QString(65, QLatin1Char('7')));
    EXPECT_EQ(f->Text6->Text(), QString(60, QLatin1Char('7')));
    f->Command8->click();
    EXPECT_EQ(columna("SELECT CONCAT(Telefono, '|', Telefono_3) FROM Clientes WHERE CI = '8080'"),
              QStringList{"0981 111 111|" + QString(60, QLatin1Char('7'))});
}

}  // namespace
