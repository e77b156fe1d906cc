// Typing on the data tab: the Enter chain, upper case, the key filters, the focus colours,
// the tax-number lookup and the branch field.
#include "ClientesFixture.h"

#include "runtime/Controls.h"

#include <QApplication>
#include <QTest>

using namespace clientestest;
using testsupport::Boxes;

namespace {

class Campos : public ClientesTest {
protected:
    // Opens the register in new entry.
    void nuevo()
    {
        abrir();
        f->Command1->click();
        ASSERT_TRUE(f->Text8->hasFocus());
    }
    static quint32 fondo(QWidget* w) { return rt::toVbColor(w->palette().color(QPalette::Base)); }
};

TEST_F(Campos, EnterWalksTheChainFromTheTaxNumberToTheSaveButton)
{
    nuevo();
    const QStringList cadena = {"Text8",  "Text2",   "Text10",  "Text1",   "Text34",     "Text11", "Text5",
                                "Text6",  "Text12",  "Text28",  "Text13",  "Text14",     "Text3",  "Text29",
                                "Text9",  "MaskEdBox1", "Text4", "Text7",  "Text23",     "Text24", "Text27",
                                "Text400", "Text401", "Text402", "Text403", "Text15",    "Command8"};
    QStringList recorrido{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
    for (int i = 1; i < cadena.size(); ++i) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        // An editable combo keeps its text in an inner line edit; the key goes to the combo.
        if (w->parentWidget() && w->parentWidget()->objectName() == "Text9") w = w->parentWidget();
        testsupport::press(w, Qt::Key_Return);
        QWidget* ahora = QApplication::focusWidget();
        if (ahora && ahora->parentWidget() && ahora->parentWidget()->objectName() == "Text9") ahora = ahora->parentWidget();
        recorrido << (ahora ? ahora->objectName() : QString());
    }
    EXPECT_EQ(recorrido, cadena);
    EXPECT_FALSE(recorrido.contains("Text26"));
    // The two boxes of several lines took no line break.
    EXPECT_EQ(f->Text29->Text(), "");
    EXPECT_EQ(f->Text15->Text(), "");
    EXPECT_TRUE(Boxes::seen().isEmpty());
}

TEST_F(Campos, UpperCaseWhereTheFieldAsksForIt)
{
    nuevo();
    struct Caso {
        QWidget* campo;
        const char* esperado;
    };
    const Caso casos[] = {
        {f->Text2, "ABC"},  {f->Text28, "ABC@X.COM"}, {f->Text29, "ABC"}, {f->Text15, "ABC"}, {f->Text403, "ABC"},
        {f->Text1, "abc"},  {f->Text26, "abc"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        c.campo->setFocus();
        testsupport::type(c.campo, QString::fromLatin1(c.esperado).toLower());
        QString texto;
        if (auto* t = dynamic_cast<rt::TextBox*>(c.campo)) texto = t->Text();
        if (auto* a = dynamic_cast<rt::TextArea*>(c.campo)) texto = a->Text();
        EXPECT_EQ(texto, c.esperado);
    }
}

TEST_F(Campos, TaxNumberAndBirthDateTakeDigitsAndTheCommaOnly)
{
    nuevo();
    testsupport::type(f->Text8, "12a.-,3");
    EXPECT_EQ(f->Text8->Text(), "12,3");
    f->MaskEdBox1->setText(QString());
    f->MaskEdBox1->setFocus();
    f->MaskEdBox1->setCursorPosition(0);
    testsupport::type(f->MaskEdBox1, "1a5.0-3");
    EXPECT_EQ(f->MaskEdBox1->Text(), "15-03-____");
}

TEST_F(Campos, FocusColours)
{
    nuevo();
    EXPECT_EQ(fondo(f->Text8), rt::vbFocusYellow);
    f->Text2->setFocus();
    EXPECT_EQ(fondo(f->Text8), rt::vbWhite);
    EXPECT_EQ(fondo(f->Text2), rt::vbFocusYellow);
    f->Text13->setFocus();
    EXPECT_EQ(fondo(f->Text13), rt::vbWhite) << "the neighbourhood never turns yellow";
    f->Text9->setFocus();
    EXPECT_EQ(fondo(f->Text9), rt::vbFocusYellow);
    f->Text26->setFocus();
    EXPECT_EQ(fondo(f->Text26), rt::vbWhite);
    f->Text16->setFocus();
    EXPECT_EQ(fondo(f->Text16), rt::vbWhite);
}

// The registry fills the name and the check digit: a number it holds (leading zeros do
// not matter, the last row wins), one it does not hold, and an empty field.
TEST_F(Campos, TaxNumberLookup)
{
    struct Caso {
        const char* ruc;
        const char* nombre;
        const char* digito;
    };
    const Caso casos[] = {
        {"80012345", "EMPRESA DEL SUR S.A.", "6"},
        {"0080012345", "EMPRESA DEL SUR S.A.", "6"},
        {"4444444", "NOMBRE ACTUAL", "2"},
        {"123", "PREVIO", "9"},
        {"", "PREVIO", "9"},
        {"800,12345", "PREVIO", "9"},
    };
    nuevo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruc);
        f->Text2->setText("previo");
        f->Text26->setText("9");
        f->Text8->setText(QString());
        f->Text8->setFocus();
        testsupport::type(f->Text8, QString::fromLatin1(c.ruc));
        testsupport::press(f->Text8, Qt::Key_Return);
        EXPECT_EQ(f->Text2->Text(), c.nombre);
        EXPECT_EQ(f->Text26->Text(), c.digito);
        EXPECT_TRUE(f->Text2->hasFocus());
        EXPECT_EQ(f->Text8->Text(), c.ruc);
    }
    EXPECT_TRUE(Boxes::seen().isEmpty());
}

TEST_F(Campos, BranchFieldTakesNoTypingButBackspace)
{
    nuevo();
    EXPECT_EQ(f->Text9->Text(), "QUELMA");
    EXPECT_EQ(f->Text9->count(), 0) << "the branch list is never filled";
    f->Text9->setFocus();
    f->Text9->lineEdit()->setCursorPosition(3);
    testsupport::type(f->Text9, "xy");
    testsupport::press(f->Text9, Qt::Key_Delete);
    EXPECT_EQ(f->Text9->Text(), "QUELMA");
    f->Text9->lineEdit()->end(false);
    testsupport::press(f->Text9, Qt::Key_Backspace);
    EXPECT_EQ(f->Text9->Text(), "QUELM");
    for (int i = 0; i < 5; ++i) testsupport::press(f->Text9, Qt::Key_Backspace);
    EXPECT_EQ(f->Text9->Text(), "");
    // An emptied branch is refused by the save.
    f->Text1->setText("1");
    f->Text8->setText("1");
    Boxes::expect("POR FAVOR INFORME LA SUCURSAL");
    f->Command8->click();
}

TEST_F(Campos, FieldsTakeNoMoreThanTheirColumns)
{
    nuevo();
    f->Text1->setFocus();
    testsupport::type(f->Text1, QString(40, QLatin1Char('9')));
    EXPECT_EQ(f->Text1->Text().size(), 30);
    // A text put in whole (a paste) is kept whole: the save tells it is too long.
    f->Text26->setText("123456789");
    EXPECT_EQ(f->Text26->Text(), "123456789");
    f->Text8->setText("1");
    Boxes::expect("EL CAMPO RUC ID ES DEMASIADO LARGO (MAXIMO 5 CARACTERES)");
    f->Command8->click();
    EXPECT_EQ(testsupport::scalar("SELECT COUNT(*) FROM Clientes WHERE CI = ?", {f->Text1->Text()}).toInt(), 0);
}

}  // namespace
