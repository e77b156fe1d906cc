// The editing keys, the right-click menu and the field lengths: what a key filter refuses
// to type it refuses to paste, cut or undo too; a pasted text is never cut.
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

using testsupport::Boxes;

namespace {

class Teclas : public rt::FormOf<Teclas> {
public:
    Teclas()
        : FormOf("Teclas", "TECLAS", 8000, 4000)
    {
        // A currency list that takes no typing but Backspace, as in the expense entry.
        Moneda = new rt::ComboBox(this, "Moneda", 120, 120, 2000, 315);
        Moneda->AddItem("U$D");
        Moneda->AddItem("G$");
        const rt::KeyFilters gasto = rt::KeyFilters::of("Lanz_Gasto");
        Moneda->KeyPress = [gasto](int& k) { k = gasto.NAO_DIJITAR(k); };
        rt::blockDeleteOn({Moneda});
        // A branch combo without a list, as in the customer register.
        Sucursal = new rt::ComboBox(this, "Sucursal", 120, 600, 2000, 315);
        const rt::KeyFilters clientes = rt::KeyFilters::of("Clientes");
        Sucursal->KeyPress = [clientes](int& k) { k = clientes.NAO_DIJITAR(k); };
        rt::blockDeleteOn({Sucursal});
        // Digits only.
        Numero = new rt::TextBox(this, "Numero", 120, 1080, 2000, 315);
        Numero->KeyPress = [gasto](int& k) { k = gasto.SOLONUMERO(k); };
        // An ordinary field whose handler only moves on with Enter.
        Libre = new rt::TextBox(this, "Libre", 120, 1560, 2000, 315);
        Libre->KeyPress = [this](int& k) {
            vistos << k;
            rt::enterMovesOn(k, Numero);
        };
        Largo = new rt::TextBox(this, "Largo", 120, 2040, 2000, 315);
        Largo->setMaxLength(5, "TELEFONO");
        Nota = new rt::TextArea(this, "Nota", 2400, 120, 3000, 795);
        Nota->MaxLength = 6;
        Nota->FieldName = "OBSERVACION";
    }
    void Form_Load() override {}
    rt::ComboBox* Moneda;
    rt::ComboBox* Sucursal;
    rt::TextBox* Numero;
    rt::TextBox* Libre;
    rt::TextBox* Largo;
    rt::TextArea* Nota;
    QList<int> vistos;
};

class EditKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        Boxes::reset();
        f = Teclas::get();
        f->Show();
        QApplication::setActiveWindow(f);
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes::pending(), 0);
        testsupport::resetProgram();
    }
    Teclas* f = nullptr;
};

enum Accion { Pegar, PegarShiftInsert, Cortar, Deshacer };

void hacer(QWidget* w, Accion a)
{
    w->setFocus();
    switch (a) {
    case Pegar: QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); break;
    case PegarShiftInsert: QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); break;
    case Cortar:
        // What is cut is the whole text, selected as a mouse selects it.
        if (auto* c = qobject_cast<QComboBox*>(w)) c->lineEdit()->selectAll();
        if (auto* t = qobject_cast<QLineEdit*>(w)) t->selectAll();
        QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
        break;
    case Deshacer: QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); break;
    }
}

QString textoDe(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<QLineEdit*>(w)) return t->text();
    return {};
}

// Each kind of filtered field against each editing key: what the field holds afterwards.
TEST_F(EditKeys, FilteredFieldsRefusePasteCutAndUndoAsTheyRefuseTyping)
{
    const struct {
        const char* campo;
        const char* antes;   // set by the program, all selected
        const char* tecleado;  // typed after that (through the filter)
        Accion accion;
        const char* portapapeles;
        const char* despues;
    } casos[] = {
        {"Moneda", "U$D", "", Pegar, "G$EUR", "U$D"},
        {"Moneda", "U$D", "", PegarShiftInsert, "G$EUR", "U$D"},
        {"Moneda", "U$D", "", Cortar, "", "U$D"},
        {"Sucursal", "ENCARNACION", "", Pegar, "QUELMA", "ENCARNACION"},
        {"Sucursal", "ENCARNACION", "", Cortar, "", "ENCARNACION"},
        {"Numero", "", "12", Pegar, "12X", "12"},
        {"Numero", "", "12", Deshacer, "", "12"},
        {"Numero", "", "12", Cortar, "", "12"},
        // An ordinary field keeps its clipboard and its undo.
        {"Libre", "", "", Pegar, "ABC 123", "ABC 123"},
        {"Libre", "", "AB", Deshacer, "", ""},
    };
    for (const auto& c : casos) {
        QWidget* w = f->findChild<QWidget*>(c.campo);
        ASSERT_NE(w, nullptr) << c.campo;
        if (auto* combo = dynamic_cast<rt::ComboBox*>(w)) {
            combo->setText(c.antes);
            combo->lineEdit()->selectAll();
        } else if (auto* t = dynamic_cast<rt::TextBox*>(w)) {
            t->setText(c.antes);
            t->selectAll();
        }
        if (*c.tecleado) {
            w->setFocus();
            QTest::keyClicks(w, c.tecleado);
        }
        QApplication::clipboard()->setText(c.portapapeles);
        hacer(w, c.accion);
        EXPECT_EQ(textoDe(w), c.despues) << c.campo << " action " << c.accion;
    }
}

TEST_F(EditKeys, KeyPressSeesTheControlCodesOfTheEditingKeys)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
    } casos[] = {
        {Qt::Key_A, Qt::ControlModifier, 1},   {Qt::Key_C, Qt::ControlModifier, 3},
        {Qt::Key_V, Qt::ControlModifier, 22},  {Qt::Key_Insert, Qt::ShiftModifier, 22},
        {Qt::Key_X, Qt::ControlModifier, 24},  {Qt::Key_Z, Qt::ControlModifier, 26},
        {Qt::Key_Backspace, Qt::NoModifier, 8},
    };
    for (const auto& c : casos) {
        f->vistos.clear();
        f->Libre->setFocus();
        QTest::keyClick(f->Libre, c.key, c.mods);
        EXPECT_EQ(f->vistos, QList<int>{c.code}) << c.key;
    }
}

// The right-click menu of a field, as it shows: the names of its entries, and a click on
// one of them.
QStringList menuDe(QWidget* w, const QString& pulsar = {})
{
    QStringList nombres;
    bool mostrado = false;
    // The menu runs its own loop: the timer looks at it from inside, and dies with this call
    // when no menu showed.
    QTimer mirar;
    mirar.setSingleShot(true);
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        mostrado = true;
        QAction* elegida = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            nombres << a->objectName();
            if (a->objectName() == pulsar && a->isEnabled()) elegida = a;
        }
        if (elegida) menu->setActiveAction(elegida);
        if (elegida) elegida->trigger();
        menu->close();
    });
    mirar.start(0);
    QWidget* destino = w;
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(destino, &ev);
    if (!mostrado) nombres << "(no menu)";
    return nombres;
}

TEST_F(EditKeys, RightClickMenuOffersNothingTheFiltersRefuse)
{
    QApplication::clipboard()->setText("G$EUR");
    f->Moneda->setText("U$D");
    // A list that takes no typing refuses every editing key: no menu shows.
    EXPECT_EQ(menuDe(f->Moneda, "edit-paste"), QStringList{"(no menu)"});
    EXPECT_EQ(f->Moneda->Text(), "U$D");

    // Digits only: its filter refuses every editing key, Ctrl+C included, so no menu shows.
    f->Numero->setText("12");
    EXPECT_EQ(menuDe(f->Numero, "edit-paste"), QStringList{"(no menu)"});
    EXPECT_EQ(f->Numero->Text(), "12");

    QApplication::clipboard()->setText("QUELMA");
    f->Sucursal->setText("ENCARNACION");
    EXPECT_EQ(menuDe(f->Sucursal, "edit-paste"), QStringList{"(no menu)"});
    EXPECT_EQ(f->Sucursal->Text(), "ENCARNACION");

    // A filter that lets copying through (and refuses the rest) offers copying alone.
    f->Numero->KeyPress = [](int& k) {
        if (k != rt::vbKeyCopy && k != rt::vbKeySelectAll) k = 0;
    };
    f->Numero->selectAll();
    EXPECT_EQ(menuDe(f->Numero), (QStringList{"edit-copy", "select-all"}));

    // An ordinary field keeps its menu, and its paste pastes.
    QApplication::clipboard()->setText("ABC");
    f->Libre->setText(QString());
    const QStringList libre = menuDe(f->Libre, "edit-paste");
    for (const char* entrada : {"edit-paste", "edit-cut", "edit-copy", "select-all"})
        EXPECT_TRUE(libre.contains(entrada)) << entrada << " not in " << libre.join(',').toStdString();
    EXPECT_EQ(f->Libre->Text(), "ABC");
}

TEST_F(EditKeys, TypingStopsAtTheColumnsLengthAPasteIsKeptWholeAndTheSaveSaysWhichFieldIsTooLong)
{
    f->Largo->setFocus();
    QTest::keyClicks(f->Largo, "1234567");
    EXPECT_EQ(f->Largo->Text(), "12345");
    EXPECT_TRUE(rt::lengthsFit(f));

    f->Largo->setText(QString());
    QApplication::clipboard()->setText("0981 111 222 / 0982 333 444");
    hacer(f->Largo, Pegar);
    EXPECT_EQ(f->Largo->Text(), "0981 111 222 / 0982 333 444");
    Boxes::expect("EL CAMPO TELEFONO ES DEMASIADO LARGO (MAXIMO 5 CARACTERES)");
    EXPECT_FALSE(rt::lengthsFit(f));
    EXPECT_TRUE(f->Largo->hasFocus());

    // A text area likewise.
    f->Largo->setText("1");
    f->Nota->setText("UNA NOTA LARGA");
    EXPECT_EQ(f->Nota->Text(), "UNA NOTA LARGA");
    Boxes::expect("EL CAMPO OBSERVACION ES DEMASIADO LARGO (MAXIMO 6 CARACTERES)");
    EXPECT_FALSE(rt::lengthsFit(f));

    EXPECT_EQ(rt::tooLongMessage("OBS", 1000), "EL CAMPO OBS ES DEMASIADO LARGO (MAXIMO 1000 CARACTERES)");
}

TEST_F(EditKeys, AComboTextIsInItsListOnlyExactly)
{
    const struct {
        const char* texto;
        bool enLista;
    } casos[] = {{"U$D", true}, {"G$", true}, {"U$", false}, {"G$EUR", false}, {"", false}, {"u$d", false}};
    for (const auto& c : casos) {
        f->Moneda->setText(c.texto);
        EXPECT_EQ(f->Moneda->inList(), c.enLista) << c.texto;
    }
}

}  // namespace
