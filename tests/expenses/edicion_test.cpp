// The entry's filtered fields under the editing keys and the right-click menu: every field
// copies and selects all; a paste takes what the field's filter lets through.
#include "GastoFixture.h"

#include "support/EditFields.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using testsupport::Boxes;

namespace gastotest {
namespace {

class Edicion : public GastoTest {};

using testsupport::lineOf;
using testsupport::menuEntries;
using testsupport::shownText;

TEST_F(Edicion, FilteredFieldsCopySelectAllAndTakeThePastedCharactersTheirFiltersAllow)
{
    Lanz_Gasto* f = abrir();
    enum Tecla { SelTodo, Copiar, CtrlV };
    const struct {
        QWidget* campo;
        Tecla tecla;
        const char* portapapeles;
        const char* despues;  // the field's text; null: as it was
        const char* portapapelesDespues;
        bool todoSeleccionado;
        QStringList menu;
    } casos[] = {
        // the amount: digits and the decimal comma
        {f->Text6, SelTodo, "X", nullptr, "X", true, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text6, Copiar, "X", nullptr, "250.000", true, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text6, CtrlV, "1.500.000", "1500000", "1.500.000", false, {"edit-copy", "edit-paste", "select-all"}},
        {f->Text6, CtrlV, "12,50 U$D", "12,50", "12,50 U$D", false, {"edit-copy", "edit-paste", "select-all"}},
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
            linea->deselect();
            linea->end(false);
        } else {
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
    Lanz_Gasto* f = abrir();
    Entrada e;
    e.valor = "1";
    e.numero = "1";
    llenar(f, e);
    for (auto [campo, pegado] : {std::pair<rt::TextBox*, const char*>{f->Text6, "Gs. 250.000"}, {f->Text1, "Nº 555"}}) {
        campo->setFocus();
        campo->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(pegado));
        QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(f->Text6->Text(), "250000");
    EXPECT_EQ(f->Text1->Text(), "555");
    Boxes::expect("Esta seguro que desea GUARDAR", rt::vbYes);
    f->Command21->click();
    EXPECT_TRUE(f->Timer1->fireIfArmed());
    auto r = fila("Lanz = (SELECT MAX(Lanz) FROM Movimientos)");
    EXPECT_EQ(dec(r["Valor"]), dec("250000"));
    EXPECT_EQ(r["Recibo"], "555");
}

}  // namespace
}  // namespace gastotest
