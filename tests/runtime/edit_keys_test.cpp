// The editing keys, the right-click menu and the field lengths: copying and selecting all
// work in every field; a paste takes what the key filter lets through of each character;
// what a filter refuses to type it refuses to cut or undo too; a pasted text is never cut.
#include "support/EditFields.h"
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <memory>

using testsupport::Boxes;

namespace {

template <class C>
using Soltable = testsupport::Droppable<C>;

class Teclas : public rt::FormOf<Teclas> {
public:
    Teclas()
        : FormOf("Teclas", "TECLAS", 8000, 4000)
    {
        // A currency list that takes no typing but Backspace, as in the expense entry.
        Moneda = new Soltable<rt::ComboBox>(this, "Moneda", 120, 120, 2000, 315);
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
        Numero = new Soltable<rt::TextBox>(this, "Numero", 120, 1080, 2000, 315);
        Numero->KeyPress = [gasto](int& k) { k = gasto.SOLONUMERO(k); };
        // An ordinary field whose handler only moves on with Enter.
        Libre = new rt::TextBox(this, "Libre", 120, 1560, 2000, 315);
        Libre->KeyPress = [this](int& k) {
            vistos << k;
            rt::enterMovesOn(k, Numero);
        };
        Largo = new Soltable<rt::TextBox>(this, "Largo", 120, 2040, 2000, 315);
        Largo->setMaxLength(5, "TELEFONO");
        Nota = new rt::TextArea(this, "Nota", 2400, 120, 3000, 795);
        Nota->MaxLength = 6;
        Nota->FieldName = "OBSERVACION";
        // A screen's own digit filter, written as the screens write theirs: digits and
        // Backspace, nothing else.
        Codigo = new rt::TextBox(this, "Codigo", 2400, 1080, 2000, 315);
        Codigo->KeyPress = [](int& k) {
            if (!(k >= '0' && k <= '9') && k != rt::vbKeyBack) k = 0;
        };
        // A date with the digits filter.
        Fecha = new rt::MaskEdBox(this, "Fecha", 2400, 1560, 1455, 315, "##/##/20##");
        Fecha->KeyPress = [gasto](int& k) { k = gasto.SOLONUMERO(k); };
        // A name its handler upper-cases as it is typed.
        Mayus = new Soltable<rt::TextBox>(this, "Mayus", 2400, 2040, 2000, 315);
        Mayus->KeyPress = [](int& k) {
            if (k >= 32) k = QChar(char16_t(k)).toUpper().unicode();
        };
        // A city typed into an editable list: letters and spaces, upper-cased.
        Ciudad = new rt::ComboBox(this, "Ciudad", 5400, 1080, 2000, 315);
        Ciudad->AddItem("ASUNCION");
        Ciudad->KeyPress = [](int& k) {
            const QChar c{char16_t(k)};
            if (k == rt::vbKeyBack || k == rt::vbKeyReturn) return;
            k = k >= 32 && (c.isLetter() || c == ' ') ? c.toUpper().unicode() : 0;
        };
    }
    void Form_Load() override {}
    rt::ComboBox* Moneda;
    rt::ComboBox* Sucursal;
    rt::TextBox* Numero;
    rt::TextBox* Libre;
    rt::TextBox* Largo;
    rt::TextArea* Nota;
    rt::TextBox* Codigo;
    rt::MaskEdBox* Fecha;
    rt::TextBox* Mayus;
    rt::ComboBox* Ciudad;
    QList<int> vistos;
};

using EditKeys = testsupport::FieldsTest<Teclas>;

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
        {"Numero", "", "12", Pegar, "12X", "1212"},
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
        EXPECT_EQ(testsupport::shownText(w), c.despues) << c.campo << " action " << c.accion;
    }
}

TEST_F(EditKeys, KeyPressSeesTheControlCodesOfTheEditingKeys)
{
    QApplication::clipboard()->clear();  // the paste asks no character of its own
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

QStringList menuDe(QWidget* w, const QString& pulsar = {})
{
    return testsupport::menuEntries(w, pulsar);
}

TEST_F(EditKeys, RightClickMenuOffersNothingTheFiltersRefuse)
{
    QApplication::clipboard()->setText("G$EUR");
    f->Moneda->setText("U$D");
    // A list that takes no typing refuses every key that changes its text: its menu only
    // copies and selects.
    EXPECT_EQ(menuDe(f->Moneda, "edit-paste"), (QStringList{"edit-copy", "select-all"}));
    EXPECT_EQ(f->Moneda->Text(), "U$D");

    // Digits only: its filter refuses cut, undo and delete; it takes no letter of the paste.
    f->Numero->setText("12");
    EXPECT_EQ(menuDe(f->Numero, "edit-paste"), (QStringList{"edit-copy", "edit-paste", "select-all"}));
    EXPECT_EQ(f->Numero->Text(), "12");

    QApplication::clipboard()->setText("QUELMA");
    f->Sucursal->setText("ENCARNACION");
    EXPECT_EQ(menuDe(f->Sucursal, "edit-paste"), (QStringList{"edit-copy", "select-all"}));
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

using testsupport::lineOf;
using testsupport::shownText;

// Copying and selecting all work in every filtered field; a paste takes, character by
// character, what the field's filter lets through, as the filter leaves it.
TEST_F(EditKeys, CopySelectAllAndPasteTakeWhatEachFilterLetsThrough)
{
    enum Tecla { SelTodo, Copiar, CtrlV, ShiftInsert };
    const struct {
        const char* campo;
        const char* antes;  // set by the program; all selected, except for Ctrl+A
        Tecla tecla;
        const char* portapapeles;
        const char* despues;
        const char* portapapelesDespues;
        const char* seleccion;
    } casos[] = {
        // SOLONUMERO
        {"Numero", "12345", SelTodo, "X", "12345", "X", "12345"},
        {"Numero", "12345", Copiar, "X", "12345", "12345", "12345"},
        {"Numero", "12", CtrlV, "250000", "250000", "250000", ""},
        {"Numero", "12", CtrlV, "1.500.000 Gs", "1500000", "1.500.000 Gs", ""},
        {"Numero", "12", ShiftInsert, "Nº 77\n", "77", "Nº 77\n", ""},
        // a screen's own digit filter
        {"Codigo", "0042", SelTodo, "X", "0042", "X", "0042"},
        {"Codigo", "0042", Copiar, "X", "0042", "0042", "0042"},
        {"Codigo", "", CtrlV, "CI 1.234.567", "1234567", "CI 1.234.567", ""},
        // a pick-only list: it copies and selects, and takes no paste
        {"Moneda", "U$D", SelTodo, "X", "U$D", "X", "U$D"},
        {"Moneda", "U$D", Copiar, "X", "U$D", "U$D", "U$D"},
        // a masked date with the digits filter: the digits fill its places
        {"Fecha", "15/01/2018", SelTodo, "X", "15/01/2018", "X", "15/01/2018"},
        {"Fecha", "15/01/2018", Copiar, "X", "15/01/2018", "15/01/2018", "15/01/2018"},
        {"Fecha", "", CtrlV, "31/12/2026", "31/12/2026", "31/12/2026", ""},
        {"Fecha", "", CtrlV, "31122026", "31/12/2026", "31122026", ""},
        {"Fecha", "15/01/2018", CtrlV, "311226", "31/12/2026", "311226", ""},
        {"Fecha", "", ShiftInsert, " 01-02-2027 ", "01/02/2027", " 01-02-2027 ", ""},
        // a text its handler upper-cases
        {"Mayus", "", CtrlV, "juan pérez", "JUAN PÉREZ", "juan pérez", ""},
        {"Mayus", "X", ShiftInsert, "ñandutí", "ÑANDUTÍ", "ñandutí", ""},
        // an editable list typed into: letters and spaces, upper-cased
        {"Ciudad", "ASUNCION", SelTodo, "X", "ASUNCION", "X", "ASUNCION"},
        {"Ciudad", "ASUNCION", Copiar, "X", "ASUNCION", "ASUNCION", "ASUNCION"},
        {"Ciudad", "ASUNCION", CtrlV, "San Lorenzo 2", "SAN LORENZO ", "San Lorenzo 2", ""},
    };
    for (const auto& c : casos) {
        QWidget* w = f->findChild<QWidget*>(c.campo);
        ASSERT_NE(w, nullptr) << c.campo;
        QLineEdit* linea = lineOf(w);
        ASSERT_NE(linea, nullptr) << c.campo;
        if (auto* m = dynamic_cast<rt::MaskEdBox*>(w)) {
            m->Clear();
            if (*c.antes) m->setText(c.antes);
        } else if (auto* combo = dynamic_cast<rt::ComboBox*>(w)) {
            combo->setText(c.antes);
        } else {
            static_cast<rt::TextBox*>(w)->setText(c.antes);
        }
        w->setFocus();
        if (c.tecla == SelTodo) {
            linea->deselect();
            linea->end(false);
        } else {
            linea->selectAll();
        }
        QApplication::clipboard()->setText(QString::fromUtf8(c.portapapeles));
        switch (c.tecla) {
        case SelTodo: QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); break;
        case Copiar: QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier); break;
        case CtrlV: QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); break;
        case ShiftInsert: QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); break;
        }
        const std::string caso = std::string(c.campo) + " key " + std::to_string(c.tecla) + " clipboard " + c.portapapeles;
        EXPECT_EQ(shownText(w), QString::fromUtf8(c.despues)) << caso;
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.portapapelesDespues)) << caso;
        EXPECT_EQ(linea->selectedText(), QString::fromUtf8(c.seleccion)) << caso;
    }
}

// The right-click menu of each kind of filtered field: what it offers, and what a click on
// an entry does.
TEST_F(EditKeys, RightClickMenuCopiesAndSelectsEverywhereAndPastesWhatTheFilterTakes)
{
    const struct {
        const char* campo;
        const char* antes;  // set by the program, all selected
        const char* portapapeles;
        QStringList ofrecidas;
        const char* pulsar;
        const char* despues;
        const char* seleccion;
    } casos[] = {
        {"Numero", "12", "250000", {"edit-copy", "edit-paste", "select-all"}, "edit-paste", "250000", ""},
        // Letters alone: the paste shows, and cannot be chosen.
        {"Numero", "12", "ABC", {"edit-copy", "edit-paste", "select-all"}, "edit-paste", "12", "12"},
        {"Codigo", "0042", "X", {"edit-copy", "edit-paste", "select-all"}, "edit-copy", "0042", "0042"},
        {"Moneda", "U$D", "G$", {"edit-copy", "select-all"}, "edit-copy", "U$D", "U$D"},
        {"Sucursal", "ENCARNACION", "QUELMA", {"edit-copy", "select-all"}, "edit-paste", "ENCARNACION", "ENCARNACION"},
        {"Fecha", "15/01/2018", "31/12/2026", {"edit-copy", "edit-paste", "select-all"}, "edit-paste", "31/12/2026", ""},
        {"Ciudad", "ASUNCION", "luque 1", {"edit-copy", "edit-paste", "select-all"}, "edit-paste", "LUQUE ", ""},
    };
    for (const auto& c : casos) {
        QWidget* w = f->findChild<QWidget*>(c.campo);
        ASSERT_NE(w, nullptr) << c.campo;
        QLineEdit* linea = lineOf(w);
        if (auto* m = dynamic_cast<rt::MaskEdBox*>(w)) m->setText(c.antes);
        else if (auto* combo = dynamic_cast<rt::ComboBox*>(w)) combo->setText(c.antes);
        else static_cast<rt::TextBox*>(w)->setText(c.antes);
        w->setFocus();
        linea->selectAll();
        QApplication::clipboard()->setText(c.portapapeles);
        const std::string caso = std::string(c.campo) + " clipboard " + c.portapapeles;
        EXPECT_EQ(menuDe(w, c.pulsar), c.ofrecidas) << caso;
        EXPECT_EQ(shownText(w), QString::fromUtf8(c.despues)) << caso;
        EXPECT_EQ(linea->selectedText(), QString::fromUtf8(c.seleccion)) << caso;
        const QString copiado = QString(c.pulsar) == "edit-copy" ? QString(c.antes) : QString(c.portapapeles);
        EXPECT_EQ(QApplication::clipboard()->text(), copiado) << caso;
    }
    // Select all from the menu of a pick-only list, caret at the end.
    f->Moneda->setText("U$D");
    f->Moneda->lineEdit()->deselect();
    menuDe(f->Moneda, "select-all");
    EXPECT_EQ(f->Moneda->lineEdit()->selectedText(), "U$D");
}

// A text dropped on a field is a paste: the field takes what its filter lets through.
TEST_F(EditKeys, ADroppedTextGivesTheFieldWhatItsFilterTakes)
{
    const struct {
        const char* campo;
        const char* antes;
        const char* soltado;
        const char* despues;
        bool aceptado;
    } casos[] = {
        {"Numero", "", "Gs. 250.000", "250000", true},
        {"Mayus", "", "luque", "LUQUE", true},
        {"Moneda", "U$D", "G$", "U$D", false},
    };
    for (const auto& c : casos) {
        QWidget* w = f->findChild<QWidget*>(c.campo);
        ASSERT_NE(w, nullptr) << c.campo;
        if (auto* combo = dynamic_cast<rt::ComboBox*>(w)) combo->setText(c.antes);
        else static_cast<rt::TextBox*>(w)->setText(c.antes);
        QMimeData datos;
        datos.setText(QString::fromUtf8(c.soltado));
        QDropEvent suelta(QPointF(2, 2), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        suelta.setAccepted(false);
        // What the window hands to the field under the mouse when the text is let go.
        if (auto* combo = dynamic_cast<Soltable<rt::ComboBox>*>(w)) combo->drop(&suelta);
        else static_cast<Soltable<rt::TextBox>*>(w)->drop(&suelta);
        EXPECT_EQ(testsupport::shownText(w), QString::fromUtf8(c.despues)) << c.campo;
        EXPECT_EQ(suelta.isAccepted(), c.aceptado) << c.campo;
    }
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
