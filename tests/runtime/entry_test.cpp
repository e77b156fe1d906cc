// Every way into a field meets its handler: a typed key, a letter composed with a dead key
// or an input method, a character beyond Latin-1, a paste and a drop. A paste gives a
// quantity one number or nothing, a masked date one whole date or nothing.
#include "support/EditFields.h"
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Entry.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"
#include "runtime/Formats.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

using testsupport::Boxes;
using testsupport::lineOf;
using testsupport::shownText;

namespace {

template <class C>
using Soltable = testsupport::Droppable<C>;

class Entradas : public rt::FormOf<Entradas> {
public:
    Entradas()
        : FormOf("Entradas", "ENTRADAS", 9000, 4000)
    {
        const rt::KeyFilters gasto = rt::KeyFilters::of("Lanz_Gasto");
        // An amount of the currency beside it: digits and the decimal comma, as typed.
        Moneda = new rt::ComboBox(this, "Moneda", 2400, 120, 1000, 315, rt::ComboBox::DropdownList);
        Moneda->AddItem("G$");
        Moneda->AddItem("U$D");
        Monto = new Soltable<rt::TextBox>(this, "Monto", 120, 120, 2000, 315);
        Monto->KeyPress = [gasto](int& k) { k = gasto.SOLONUMERO2(k); };
        Monto->setQuantity([this] { return rt::CurrencyDecimals(Moneda->Text()); });
        // A balance that may be negative.
        Saldo = new rt::TextBox(this, "Saldo", 120, 600, 2000, 315);
        Saldo->KeyPress = [](int& k) {
            if (k != '-') k = rt::KeyFilters::filter(k, "0123456789,", true, 0);
        };
        Saldo->setQuantity(2);
        // A code of digits (not a quantity).
        Codigo = new rt::TextBox(this, "Codigo", 120, 1080, 2000, 315);
        Codigo->KeyPress = [gasto](int& k) { k = gasto.SOLONUMERO(k); };
        // A date with the digits filter.
        Fecha = new Soltable<rt::MaskEdBox>(this, "Fecha", 120, 1560, 1455, 315, "##/##/20##");
        Fecha->KeyPress = [gasto](int& k) { k = gasto.SOLONUMERO(k); };
        // A code that only its dialog fills.
        Elegido = new rt::TextBox(this, "Elegido", 120, 2040, 2000, 315);
        Elegido->KeyPress = [gasto](int& k) { k = gasto.NAO_DIJITAR(k); };
        // A pick-only editable combo and a list-only one, as the screens guard them.
        Sucursal = new rt::ComboBox(this, "Sucursal", 2400, 600, 2500, 315);
        Sucursal->AddItem("QUELMA");
        Sucursal->KeyPress = [gasto](int& k) { k = gasto.NAO_DIJITAR(k); };
        Area = new rt::ComboBox(this, "Area", 2400, 1080, 2500, 315, rt::ComboBox::DropdownList);
        Area->AddItem("ADMINISTRACION");
        Area->AddItem("\u00C1REA T\u00C9CNICA");
        Area->KeyPress = [gasto](int& k) { k = gasto.NAO_DIJITAR(k); };
        Area->Click = [this] { ++clicsArea; };
        rt::blockDeleteOn({Sucursal, Area});
        // A name in upper case, as the registers have it.
        Nombre = new rt::TextBox(this, "Nombre", 2400, 1560, 2500, 315);
        Nombre->UpperCase = true;
        Nombre->Change = [this] { ++cambiosNombre; };
        // A telephone of five characters.
        Corto = new rt::TextBox(this, "Corto", 2400, 2040, 2500, 315);
        Corto->setMaxLength(5, "TELEFONO");
        Libre = new rt::TextBox(this, "Libre", 5400, 120, 2500, 315);
        // A percentage in an unmasked field, as the product register has it.
        const rt::KeyFilters productos = rt::KeyFilters::of("Cat_Productos");
        Porcentaje = new rt::MaskEdBox(this, "Porcentaje", 5400, 600, 1215, 315);
        Porcentaje->KeyPress = [productos](int& k) { k = productos.SOLONUMERO(k); };
        Porcentaje->setQuantity(2);
    }
    void Form_Load() override {}
    rt::ComboBox* Moneda;
    Soltable<rt::TextBox>* Monto;
    rt::TextBox* Saldo;
    rt::TextBox* Codigo;
    Soltable<rt::MaskEdBox>* Fecha;
    rt::TextBox* Elegido;
    rt::ComboBox* Sucursal;
    rt::ComboBox* Area;
    rt::TextBox* Nombre;
    rt::TextBox* Corto;
    rt::TextBox* Libre;
    rt::MaskEdBox* Porcentaje;
    int clicsArea = 0;
    int cambiosNombre = 0;
};

using EntryWays = testsupport::FieldsTest<Entradas>;

void poner(QWidget* w, const QString& texto)
{
    if (auto* m = dynamic_cast<rt::MaskEdBox*>(w)) {
        m->Clear();
        if (!texto.isEmpty()) m->setText(texto);
    } else if (auto* c = dynamic_cast<rt::ComboBox*>(w)) {
        c->setText(texto);
    } else {
        static_cast<rt::TextBox*>(w)->setText(texto);
    }
}

// The pure rules, as a pasted text reads.
TEST(PasteRule, AQuantityReadsAsOneNumberAndAMaskedDateAsOneWholeDate)
{
    const struct {
        const char* pegado;
        int decimales;
        const char* numero;  // null: not one number the field can hold
    } cantidades[] = {
        {"250000", 0, "250000"},         {"250.000", 0, "250000"},         {"1.500.000", 0, "1500000"},
        {"Gs. 1.500.000", 0, "1500000"}, {"1.500.000 Gs", 0, "1500000"},  {"G$250.000", 0, "250000"},
        {"\u20B2 250.000", 0, "250000"}, {"250.000,00", 0, "250000"},     {"1.500,50", 0, nullptr},
        {"1.500,50", 2, "1500,50"},      {"12,50", 2, "12,50"},           {"U$D 12,50", 2, "12,50"},
        {"12,50 US$", 2, "12,50"},       {"$12,5", 2, "12,5"},            {"12,500", 2, "12,50"},
        {"12,505", 2, nullptr},          {"-250.000", 0, "-250000"},      {"1,500.50", 2, nullptr},
        {"1500\t2000", 0, nullptr},      {"12,5,0", 2, nullptr},          {"1.5OO", 0, nullptr},
        {"12.50", 2, nullptr},           {"250 000", 0, nullptr},         {"Gs 250 Gs", 0, nullptr},
        {"Gs", 0, nullptr},              {"", 0, nullptr},
    };
    for (const auto& c : cantidades) {
        const auto v = rt::pastedQuantity(QString::fromUtf8(c.pegado), c.decimales);
        EXPECT_EQ(v.value_or("(none)"), c.numero ? QString::fromUtf8(c.numero) : QString("(none)"))
            << c.pegado << " decimals " << c.decimales;
    }
    const struct {
        const char* mascara;
        const char* pegado;
        const char* valor;
    } fechas[] = {
        {"##/##/20##", "31/12/2026", "31/12/2026"}, {"##/##/20##", "31122026", "31/12/2026"},
        {"##/##/20##", "311226", "31/12/2026"},     {"##/##/20##", " 01-02-2027 ", "01/02/2027"},
        {"##/##/20##", "5/3/2026", "05/03/2026"},   {"##/##/20##", "31/12/26", "31/12/2026"},
        {"##/##/20##", "31/12/1999", nullptr},      {"##/##/20##", "31121999", nullptr},
        {"##/##/20##", "05/03/1998", nullptr},      {"##/##/20##", "31/02/2026", nullptr},
        {"##/##/20##", "3112", nullptr},            {"##/##/20##", "31/12/2026 10:00", nullptr},
        {"##/##/20##", "31/12/2O26", nullptr},      {"##/##/####", "31/12/1999", "31/12/1999"},
        {"##/##/####", "311299", nullptr},          {"##-##-####", "31/12/1999", "31-12-1999"},
        {"##:##", "14:30", "14:30"},                {"##:##", "1430", "14:30"},
        {"##:##", "25:00", nullptr},
    };
    for (const auto& c : fechas) {
        const auto v = rt::pastedMasked(c.mascara, QString::fromUtf8(c.pegado));
        EXPECT_EQ(v.value_or("(none)"), c.valor ? QString(c.valor) : QString("(none)")) << c.mascara << " " << c.pegado;
    }
}

// A paste over each kind of field: the field shows one value or stays exactly as it was.
TEST_F(EntryWays, APasteGivesTheFieldOneValueOrLeavesItAsItWas)
{
    enum Donde { Todo, AlFinal };  // over the whole text, or at the caret after it
    const struct {
        const char* campo;
        const char* moneda;  // of the amount
        const char* antes;
        Donde donde;
        const char* pegado;
        const char* despues;
    } casos[] = {
        // an amount in guaraníes
        {"Monto", "G$", "7", Todo, "250000", "250000"},
        {"Monto", "G$", "7", Todo, "250.000", "250000"},
        {"Monto", "G$", "7", Todo, "Gs. 1.500.000", "1500000"},
        {"Monto", "G$", "7", Todo, "1.500.000 Gs", "1500000"},
        {"Monto", "G$", "7", Todo, "250.000,00", "250000"},
        {"Monto", "G$", "7", Todo, " 250.000 \n", "250000"},
        {"Monto", "G$", "7", Todo, "1.500,50", "7"},
        {"Monto", "G$", "7", Todo, "12,50 U$D", "7"},
        {"Monto", "G$", "7", Todo, "1500\t2000", "7"},
        {"Monto", "G$", "7", Todo, "1500\n2000", "7"},
        {"Monto", "G$", "7", Todo, "1.5OO", "7"},
        {"Monto", "G$", "7", Todo, "-250.000", "7"},
        {"Monto", "G$", "12", AlFinal, "3", "123"},
        {"Monto", "G$", "250.000", AlFinal, "5", "250.000"},
        // an amount in dollars
        {"Monto", "U$D", "7", Todo, "1.500,50", "1500,50"},
        {"Monto", "U$D", "7", Todo, "12,50", "12,50"},
        {"Monto", "U$D", "7", Todo, "U$D 12,50", "12,50"},
        {"Monto", "U$D", "7", Todo, "US$ 12,5", "12,5"},
        {"Monto", "U$D", "7", Todo, "1,500.50", "7"},
        {"Monto", "U$D", "7", Todo, "12.50", "7"},
        {"Monto", "U$D", "7", Todo, "12,5,0", "7"},
        {"Monto", "U$D", "7", Todo, "12,505", "7"},
        {"Monto", "U$D", "12,5", AlFinal, ",5", "12,5"},
        // a balance takes its minus
        {"Saldo", "", "7", Todo, "-1.250,75", "-1250,75"},
        // a code of digits drops the separators between its digits
        {"Codigo", "", "7", Todo, "001-001-0000555", "0010010000555"},
        {"Codigo", "", "7", Todo, "0981 123 456", "0981123456"},
        {"Codigo", "", "7", Todo, "1.500.000 Gs", "1500000"},
        {"Codigo", "", "7", Todo, "80012345/6", "800123456"},
        {"Codigo", "", "7", Todo, "12\t34", "7"},
        {"Codigo", "", "7", Todo, "12\r\n34", "7"},
        // a masked date
        {"Fecha", "", "", Todo, "31/12/2026", "31/12/2026"},
        {"Fecha", "", "", Todo, "31122026", "31/12/2026"},
        {"Fecha", "", "15/01/2018", Todo, "311226", "31/12/2026"},
        {"Fecha", "", "15/01/2018", AlFinal, "311226", "31/12/2026"},
        {"Fecha", "", "15/01/2018", Todo, "31/12/1999", "15/01/2018"},
        {"Fecha", "", "15/01/2018", Todo, "31121999", "15/01/2018"},
        {"Fecha", "", "15/01/2018", Todo, "05/03/1998", "15/01/2018"},
        {"Fecha", "", "15/01/2018", Todo, "31/02/2026", "15/01/2018"},
        {"Fecha", "", "15/01/2018", Todo, "12", "15/01/2018"},
        {"Fecha", "", "15/01/2018", Todo, "31/12/2026\t01/01/2027", "15/01/2018"},
        {"Fecha", "", "", Todo, "31/12/1999", "__/__/20__"},
        // a percentage in an unmasked field
        {"Porcentaje", "", "30", Todo, "12,5", "12,5"},
        {"Porcentaje", "", "30", Todo, "12.5", "30"},
        {"Porcentaje", "", "30", Todo, "12,555", "30"},
        // a pick-only field takes nothing
        {"Elegido", "", "11", Todo, "12", "11"},
    };
    for (const auto& c : casos) {
        QWidget* w = f->findChild<QWidget*>(c.campo);
        ASSERT_NE(w, nullptr) << c.campo;
        if (*c.moneda) f->Moneda->setText(c.moneda);
        poner(w, QString::fromUtf8(c.antes));
        w->setFocus();
        QLineEdit* linea = lineOf(w);
        if (c.donde == Todo) linea->selectAll();
        else linea->end(false);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        const std::string caso = std::string(c.campo) + " " + c.moneda + " pasted " + c.pegado;
        EXPECT_EQ(shownText(w), QString::fromUtf8(c.despues)) << caso;
    }
}

// The right-click menu's paste and a drop follow the same rule.
TEST_F(EntryWays, TheMenuPasteAndADropFollowThePasteRule)
{
    const struct {
        const char* campo;
        const char* moneda;
        const char* texto;
        const char* despues;
        bool tomado;
    } casos[] = {
        {"Monto", "U$D", "1.500,50", "1500,50", true},
        {"Monto", "U$D", "1,500.50", "7", false},
        {"Monto", "G$", "1500\t2000", "7", false},
        {"Fecha", "", "31122026", "31/12/2026", true},
        {"Fecha", "", "31/12/1999", "15/01/2018", false},
    };
    for (const auto& c : casos) {
        QWidget* w = f->findChild<QWidget*>(c.campo);
        const std::string caso = std::string(c.campo) + " " + c.moneda + " " + c.texto;
        if (*c.moneda) f->Moneda->setText(c.moneda);
        const QString antes = QString::fromUtf8(c.campo == std::string("Fecha") ? "15/01/2018" : "7");
        // The menu: Pegar is offered, and can be chosen only when the field takes the text.
        poner(w, antes);
        w->setFocus();
        lineOf(w)->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.texto));
        testsupport::menuEntries(w, "edit-paste");
        EXPECT_EQ(shownText(w), QString::fromUtf8(c.despues)) << "menu " << caso;
        // A drop where the text ends.
        poner(w, antes);
        lineOf(w)->deselect();
        QMimeData datos;
        datos.setText(QString::fromUtf8(c.texto));
        QDropEvent suelta(QPointF(w->width() - 2, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        suelta.setAccepted(false);
        if (auto* m = dynamic_cast<Soltable<rt::MaskEdBox>*>(w)) m->drop(&suelta);
        else static_cast<Soltable<rt::TextBox>*>(w)->drop(&suelta);
        const QString tras = c.tomado && c.campo == std::string("Monto") ? QString("7") + c.despues : QString::fromUtf8(c.despues);
        EXPECT_EQ(shownText(w), tras) << "drop " << caso;
        EXPECT_EQ(suelta.isAccepted(), c.tomado) << "drop " << caso;
    }
}

enum Via { Tecla, Compuesta, FueraDeLatin1 };

// Sends one character to the focused field the way a keyboard on Linux does: a plain key
// press, a letter composed with a dead key (one input-method commit, the key presses
// swallowed by the compose context) or an AltGr character whose text lies beyond Latin-1.
void enviar(Via via, const QString& texto)
{
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    if (via == Compuesta) {
        QInputMethodEvent compuesta;
        compuesta.setCommitString(texto);
        QApplication::sendEvent(foco, &compuesta);
        return;
    }
    const QChar c = texto.at(0);
    const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(c.unicode());
    const Qt::KeyboardModifiers mods = via == FueraDeLatin1 ? Qt::GroupSwitchModifier : Qt::NoModifier;
    QKeyEvent down(QEvent::KeyPress, key, mods, texto);
    QApplication::sendEvent(foco, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, texto);
    QApplication::sendEvent(foco, &up);
}

// Each kind of field against each way a Spanish keyboard types: what the field shows.
TEST_F(EntryWays, EveryWayInMeetsTheFieldsFilter)
{
    const struct {
        const char* campo;
        const char* antes;
        Via via;
        const char* enviado;
        const char* despues;
    } casos[] = {
        // digits only
        {"Codigo", "12", Tecla, "3", "123"},
        {"Codigo", "12", Tecla, "a", "12"},
        {"Codigo", "12", Compuesta, "\u00E1", "12"},
        {"Codigo", "12", Compuesta, "3", "123"},
        {"Codigo", "12", FueraDeLatin1, "\u20AC", "12"},
        // a pick-only text
        {"Elegido", "11", Tecla, "o", "11"},
        {"Elegido", "11", Compuesta, "\u00F3", "11"},
        {"Elegido", "11", FueraDeLatin1, "\u20AC", "11"},
        // a pick-only editable combo
        {"Sucursal", "QUELMA", Tecla, "a", "QUELMA"},
        {"Sucursal", "QUELMA", Compuesta, "\u00F3", "QUELMA"},
        {"Sucursal", "QUELMA", FueraDeLatin1, "\u201C", "QUELMA"},
        // a list-only combo
        {"Area", "ADMINISTRACION", Tecla, "a", "ADMINISTRACION"},
        {"Area", "ADMINISTRACION", Compuesta, "\u00E1", "ADMINISTRACION"},
        {"Area", "ADMINISTRACION", FueraDeLatin1, "\u20AC", "ADMINISTRACION"},
        // a name in upper case takes every letter
        {"Nombre", "GONZ", Tecla, "a", "GONZA"},
        {"Nombre", "GONZ", Compuesta, "\u00E1", "GONZ\u00C1"},
        {"Nombre", "PE", Compuesta, "\u00F1", "PE\u00D1"},
        {"Nombre", "M", Compuesta, "\u00FC", "M\u00DC"},
        {"Nombre", "A", Tecla, "@", "A@"},
        {"Nombre", "N", Tecla, "\u00BA", "N\u00BA"},
        {"Nombre", "N", FueraDeLatin1, "#", "N#"},
        {"Nombre", "GONZ", FueraDeLatin1, "\u20AC", "GONZ\u20AC"},
        {"Nombre", "GONZ", FueraDeLatin1, "\u0142", "GONZ\u0141"},
        // a masked date
        {"Fecha", "", Tecla, "3", "3_/__/20__"},
        {"Fecha", "", Tecla, "a", "__/__/20__"},
        {"Fecha", "", Compuesta, "\u00E9", "__/__/20__"},
        {"Fecha", "", Compuesta, "3", "3_/__/20__"},
        {"Fecha", "", FueraDeLatin1, "\u20AC", "__/__/20__"},
        // an amount
        {"Monto", "12", Compuesta, "\u00E9", "12"},
        {"Monto", "12", FueraDeLatin1, "\u20AC", "12"},
    };
    for (const auto& c : casos) {
        QWidget* w = f->findChild<QWidget*>(c.campo);
        ASSERT_NE(w, nullptr) << c.campo;
        poner(w, QString::fromUtf8(c.antes));
        w->setFocus();
        if (QLineEdit* linea = lineOf(w)) {
            linea->deselect();
            if (dynamic_cast<rt::MaskEdBox*>(w)) linea->home(false);
            else linea->end(false);
        }
        f->clicsArea = 0;
        enviar(c.via, QString::fromUtf8(c.enviado));
        const std::string caso = std::string(c.campo) + " way " + std::to_string(c.via) + " sent " + c.enviado;
        EXPECT_EQ(shownText(w), QString::fromUtf8(c.despues)) << caso;
        EXPECT_EQ(f->clicsArea, 0) << caso;
    }
}

// A field's length holds for a composed letter as for a typed one.
TEST_F(EntryWays, AComposedLetterStopsAtTheFieldsLength)
{
    f->Corto->setText("1234");
    f->Corto->setFocus();
    f->Corto->end(false);
    enviar(Compuesta, QString::fromUtf8("\u00E9"));
    EXPECT_EQ(f->Corto->Text(), QString::fromUtf8("1234\u00E9"));
    enviar(Compuesta, QString::fromUtf8("\u00F3"));
    enviar(FueraDeLatin1, QString::fromUtf8("\u20AC"));
    EXPECT_EQ(f->Corto->Text(), QString::fromUtf8("1234\u00E9"));
    // A commit of several letters takes those that fit.
    f->Corto->setText("123");
    f->Corto->end(false);
    enviar(Compuesta, QString::fromUtf8("\u00E1\u00E9\u00ED"));
    EXPECT_EQ(f->Corto->Text(), QString::fromUtf8("123\u00E1\u00E9"));
}

// The accent a dead key shows while it waits for its letter shows only in a field that
// takes it.
TEST_F(EntryWays, ThePendingAccentShowsOnlyWhereTheFieldTakesIt)
{
    QApplication::setCursorFlashTime(0);  // a steady caret, so that two pictures compare
    const auto foto = [](QWidget* w) {
        QApplication::processEvents();
        return w->grab().toImage();
    };
    for (auto [campo, muestra] : {std::pair<rt::TextBox*, bool>{f->Codigo, false}, {f->Elegido, false}, {f->Libre, true}}) {
        campo->setText("12");
        campo->setFocus();
        campo->end(false);
        const QImage antes = foto(campo);
        QInputMethodEvent acento(QString::fromUtf8("\u00B4"), {});
        QApplication::sendEvent(campo, &acento);
        EXPECT_EQ(foto(campo) != antes, muestra) << campo->objectName().toStdString();
        // The letter then composed: taken where the filter takes it.
        QInputMethodEvent letra;
        letra.setCommitString(QString::fromUtf8("\u00E9"));
        QApplication::sendEvent(campo, &letra);
        EXPECT_EQ(campo->Text(), muestra ? QString::fromUtf8("12\u00E9") : QString("12")) << campo->objectName().toStdString();
    }
    QApplication::setCursorFlashTime(1000);
}

// A list-only combo changes only by a pick: a composed letter does not search its list.
TEST_F(EntryWays, AListOnlyComboChangesOnlyByAPick)
{
    f->Area->setText("ADMINISTRACION");
    f->Area->setFocus();
    f->clicsArea = 0;
    for (const char* letra : {"\u00E1", "\u00C1", "a"}) {
        enviar(Compuesta, QString::fromUtf8(letra));
        EXPECT_EQ(f->Area->Text(), "ADMINISTRACION") << letra;
    }
    EXPECT_EQ(f->clicsArea, 0);
    // A list without a filter keeps Qt's search by letter.
    f->Moneda->setText("G$");
    f->Moneda->setFocus();
    enviar(Compuesta, "U");
    EXPECT_EQ(f->Moneda->Text(), "U$D");
}

// A held date (one the mask cannot show) comes back to its mask when a composed digit is
// taken, as with a typed one, and stays when the letter is refused.
TEST_F(EntryWays, AHeldDateTakesAComposedDigitAsATypedOne)
{
    f->Fecha->setText("31/12/1999");
    ASSERT_TRUE(f->Fecha->holdsDate());
    f->Fecha->setFocus();
    enviar(Compuesta, QString::fromUtf8("\u00E9"));
    EXPECT_TRUE(f->Fecha->holdsDate());
    EXPECT_EQ(f->Fecha->Text(), "31/12/1999");
    enviar(Compuesta, "3");
    EXPECT_FALSE(f->Fecha->holdsDate());
    EXPECT_EQ(f->Fecha->Text(), "3_/__/20__");
}

}  // namespace
