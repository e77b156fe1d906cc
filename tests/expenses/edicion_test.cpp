// The entry's filtered fields under the editing keys and the right-click menu: every field
// copies and selects all; a paste takes what the field's filter lets through.
#include "GastoFixture.h"

#include "support/EditFields.h"

#include "runtime/Formats.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

using testsupport::Boxes;

namespace gastotest {
namespace {

// Sends Ctrl+A, Ctrl+C, Ctrl+V and input-method text to the expense form's fields and compares
// what each then shows with tables of expected results. The first test stays on the form and also
// checks the clipboard, the selection and the menu. The others go on to press Command21, confirm
// the question, fire Timer1 and read the newest Movimientos row, so a filtered value is followed
// into the database. The clipboard is shared by the whole application, so it is loaded anew before
// each paste.
class Edicion : public GastoTest {};

using testsupport::lineOf;
using testsupport::menuEntries;
using testsupport::shownText;

TEST_F(Edicion, FilteredFieldsCopySelectAllAndTakeThePastedCharactersTheirFiltersAllow)
{
    Lanz_Gasto* f = abrir();
    enum Tecla { SelTodo, Copiar, CtrlV };
    // One row is one key on one freshly filled field. The "X" in the copy and select-all rows is a
    // marker: Ctrl+C has to replace it with the field's text, while Ctrl+A has to leave it in
    // place.
    const struct {
        QWidget* campo;
        Tecla tecla;
        const char* portapapeles;
        const char* despues;  // the field's text; null: as it was
        const char* portapapelesDespues;
        // Whether the old text is still wholly selected after the key. A refused paste leaves the
        // selection made before it, so "12,50 U$D" expects true, while an accepted paste replaces
        // the selected text and leaves nothing selected.
        bool todoSeleccionado;
        QStringList menu;
    } casos[] = {
        // the amount: digits and the decimal comma
        {f->Text6, SelTodo, "X", nullptr, "X", true, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text6, Copiar, "X", nullptr, "250.000", true, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text6, CtrlV, "1.500.000", "1500000", "1.500.000", false, {"edit-copy", "edit-paste", "select-all"}},
        // a dollar figure into the guaraní amount: one number the field cannot hold
        {f->Text6, CtrlV, "12,50 U$D", nullptr, "12,50 U$D", true, {"edit-copy", "edit-paste", "select-all"}},
        // the document number: digits
        {f->Text1, Copiar, "X", nullptr, "123", true, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text1, CtrlV, "001-001-0000555", "0010010000555", "001-001-0000555", false,
         {"edit-copy", "edit-paste", "select-all"}},
        // the document date: a masked field with the digits filter
        {f->Text3, Copiar, "X", nullptr, "15/01/2018", true, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text3, CtrlV, "31/12/2026", "31/12/2026", "31/12/2026", false, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text3, CtrlV, "311226", "31/12/2026", "311226", false, {"edit-copy", "edit-paste", "select-all"}},
        // the expense type, filled by its pick: copied, never pasted into
        {f->Text7, SelTodo, "X", nullptr, "X", true, {"edit-copy", "select-all"}},
        {f->Text7, Copiar, "X", nullptr, "PAPELERIA", true, {"edit-copy", "select-all"}},
        // the currency list: copied and selected, never pasted into
        {f->Combo2, SelTodo, "X", nullptr, "X", true, {"edit-copy", "select-all"}},
        {f->Combo2, Copiar, "X", nullptr, "G$", true, {"edit-copy", "select-all"}},
    };
    for (const auto& c : casos) {
        // Refilling undoes the previous row's paste; the copy rows depend on the values set here,
        // such as "250.000" and "123".
        llenar(f, Entrada{});
        QLineEdit* linea = lineOf(c.campo);
        ASSERT_NE(linea, nullptr) << c.campo->objectName().toStdString();
        const QString antes = shownText(c.campo);
        const std::string caso = c.campo->objectName().toStdString() + " key " + std::to_string(c.tecla) +
                                 " clipboard " + c.portapapeles;
        QApplication::clipboard()->setText(QString::fromUtf8(c.portapapeles));
        EXPECT_EQ(menuEntries(c.campo), c.menu) << caso;
        c.campo->setFocus();
        if (c.tecla == SelTodo) {
            // Ctrl+A has to start with nothing selected, or a selection already there would
            // satisfy the check without the key doing anything.
            linea->deselect();
            linea->end(false);
        } else {
            // Copy needs a selection to act on, and paste has to replace the old text; otherwise
            // "1.500.000" would be inserted next to the existing amount.
            linea->selectAll();
        }
        QTest::keyClick(c.campo, c.tecla == SelTodo ? Qt::Key_A : c.tecla == Copiar ? Qt::Key_C : Qt::Key_V,
                        Qt::ControlModifier);
        EXPECT_EQ(shownText(c.campo), c.despues ? QString::fromUtf8(c.despues) : antes) << caso;
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.portapapelesDespues)) << caso;
        EXPECT_EQ(linea->selectedText(), c.todoSeleccionado ? antes : QString()) << caso;
    }
}

// An amount and a number pasted into the entry are the ones saved.
TEST_F(Edicion, PastedAmountAndNumberAreSaved)
{
    // The entry starts with "1" in both fields, so the later checks on 250000 and 555 cannot pass
    // on values left from the filling.
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.valor = "1";
    e.numero = "1";
    llenar(f, e);
    // Both texts carry characters that the filters drop. In "Gs. 250.000" the letters, the space
    // and both dots go, leaving 250000; "Nº 555" leaves 555.
    for (auto [campo, pegado] : {std::pair<rt::TextBox*, const char*>{f->Text6, "Gs. 250.000"}, {f->Text1, "Nº 555"}}) {
        campo->setFocus();
        campo->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(pegado));
        QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(f->Text6->Text(), "250000");
    EXPECT_EQ(f->Text1->Text(), "555");
    // The answer is registered before the click because the click itself raises the question.
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    // A true result shows that the save left the timer armed; the test fires it by hand instead of
    // waiting.
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    auto r = fila("Lanz = (SELECT MAX(Lanz) FROM Movimientos)");
    EXPECT_EQ(dec(r["Valor"]), dec("250000"));
    EXPECT_EQ(r["Recibo"], "555");
}

// A paste into the amount, the date or the number: the field shows one value or stays as it
// was, and the save stores what it shows.
TEST_F(Edicion, APasteGivesTheEntryOneValueAndTheSaveStoresWhatTheFieldShows)
{
    Lanz_Gasto* f = abrir();
    enum Campo { Valor, Fecha, Numero };
    // The currency changes how an amount is read: "1.500,50" is refused in G$ but becomes
    // "1500,50" in U$D. Text holding two values is refused rather than run together, so "555\n556"
    // never becomes 555556. For a refused paste, guardado is the value the entry was filled with,
    // for example 250000.
    const struct {
        Campo campo;
        const char* moneda;
        const char* pegado;
        const char* muestra;  // null: as it was
        const char* guardado;
    } casos[] = {
        {Valor, "G$", "1.500.000 Gs", "1500000", "1500000"},
        {Valor, "G$", "Gs. 250.000", "250000", "250000"},
        {Valor, "G$", "1500\t2000", nullptr, "250000"},
        {Valor, "G$", "1.500,50", nullptr, "250000"},
        {Valor, "U$D", "1.500,50", "1500,50", "1500.50"},
        {Valor, "U$D", "U$D 12,50", "12,50", "12.50"},
        {Valor, "U$D", "1,500.50", nullptr, "250000"},
        {Valor, "U$D", "12,5,0", nullptr, "250000"},
        {Fecha, "G$", "31122026", "31/12/2026", "2026-12-31"},
        {Fecha, "G$", "311226", "31/12/2026", "2026-12-31"},
        {Fecha, "G$", "31/12/1999", nullptr, "2018-01-15"},
        {Fecha, "G$", "05/03/1998", nullptr, "2018-01-15"},
        {Numero, "G$", "001-001-0000555", "0010010000555", "0010010000555"},
        {Numero, "G$", "555\n556", nullptr, "123"},
    };
    for (const auto& c : casos) {
        Entrada e;
        // The currency has to be on the form before the paste, since the same clipboard text is
        // accepted or refused according to it.
        e.moneda = c.moneda;
        llenar(f, e);
        // The casts give the three branches one common pointer type.
        QWidget* campo = c.campo == Valor ? static_cast<QWidget*>(f->Text6)
                         : c.campo == Fecha ? static_cast<QWidget*>(f->Text3)
                                            : static_cast<QWidget*>(f->Text1);
        const QString pegado = QString::fromUtf8(c.pegado);
        const std::string caso = c.moneda + std::string(" pasted ") + c.pegado;
        const QString antes = shownText(campo);
        campo->setFocus();
        lineOf(campo)->selectAll();
        QApplication::clipboard()->setText(pegado);
        QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
        // Read before Command21 is pressed, so the stored row is compared with what the user saw
        // when saving.
        const QString muestra = shownText(campo);
        EXPECT_EQ(muestra, c.muestra ? QString::fromUtf8(c.muestra) : antes) << caso;
        Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
        f->Command21->click();
        EXPECT_TRUE(f->Timer1->fireIfArmed()) << caso;
        auto r = fila("Lanz = (SELECT MAX(Lanz) FROM Movimientos)");
        switch (c.campo) {
        case Valor:
            EXPECT_EQ(dec(r["Valor"]), dec(c.guardado)) << caso;
            // Checks the round trip apart from the table: the shown "1500,50" has to parse to the
            // stored 1500.50, and after a refusal the untouched text has to parse to the stored
            // amount.
            EXPECT_EQ(rt::ParseAmount(muestra), dec(r["Valor"])) << caso;
            break;
        case Fecha:
            EXPECT_EQ(r["Fecha"], c.guardado) << caso;
            EXPECT_EQ(rt::ParseDate(muestra), QDate::fromString(r["Fecha"], Qt::ISODate)) << caso;
            break;
        case Numero:
            EXPECT_EQ(r["Recibo"], c.guardado) << caso;
            // Compared as text, so the leading zeros of "0010010000555" have to survive the save.
            EXPECT_EQ(muestra, r["Recibo"]) << caso;
            break;
        }
    }
}

// A letter composed with a dead key and a character beyond Latin-1 meet the filters of the
// receipt number (digits) and of the project code (filled only by its dialog).
TEST_F(Edicion, ComposedAndAltGrCharactersMeetTheNumberAndProjectFilters)
{
    Lanz_Gasto* f = abrir();
    Entrada e;
    // The project fields show only under the PROYECTOS cost centre, and the number starts empty so
    // that Text1 ends up holding just what is typed below.
    e.centro = "PROYECTOS";
    e.tipo = "60";
    e.proyecto = "11";
    e.numero = "";
    llenar(f, e);
    // componer depends on keyboard focus, which a widget holds only while its window is the active
    // one.
    QApplication::setActiveWindow(f);
    // Delivers the letter as an input method's commit string, which arrives without a key press
    // and so takes another route than typed keys. It goes to whichever widget has the focus, hence
    // the check first; a failed ASSERT leaves only this lambda, not the test.
    const auto componer = [](QWidget* w, const char* letra) {
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
        QInputMethodEvent compuesta;
        compuesta.setCommitString(QString::fromUtf8(letra));
        QApplication::sendEvent(QApplication::focusWidget(), &compuesta);
    };
    // Builds a key press whose text is the character itself, with the AltGr group modifier, and
    // sends it straight to the widget.
    const auto altGr = [](QWidget* w, const char* letra) {
        const QString t = QString::fromUtf8(letra);
        QKeyEvent down(QEvent::KeyPress, t.at(0).unicode(), Qt::GroupSwitchModifier, t);
        QApplication::sendEvent(w, &down);
    };
    f->Text1->setFocus();
    testsupport::type(f->Text1, "123");
    componer(f->Text1, "\u00E9");
    altGr(f->Text1, "\u20AC");
    // A digit after the two refused characters shows that the field still accepts input: 123, then
    // 4, gives 1234.
    testsupport::type(f->Text1, "4");
    EXPECT_EQ(f->Text1->Text(), "1234");
    f->Text23->setFocus();
    f->Text23->end(false);
    componer(f->Text23, "\u00F3");
    altGr(f->Text23, "\u20AC");
    // Even a plain digit is refused here, so the code stays "11" instead of becoming "115".
    testsupport::type(f->Text23, "5");
    EXPECT_EQ(f->Text23->Text(), "11");
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    auto r = fila("Lanz = (SELECT MAX(Lanz) FROM Movimientos)");
    EXPECT_EQ(r["Recibo"], "1234");
    EXPECT_EQ(r["Cod_proyecto"], "11");
    EXPECT_EQ(r["Proyecto"], "DORMITORIO");
}

}  // namespace
}  // namespace gastotest
