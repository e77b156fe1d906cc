// What every lookup dialog shares: its skeleton (the search frame, the list, VOLVER and the
// hidden caller tag, laid out alike), the keys of the search field, the picked row, the
// table of caller tags and the fields each tag writes, and the grid after a search; and,
// for the screens that open a dialog, the opening itself.
//
// The pick targets are not the dialogs' business: each receiving screen registers, in its
// own files, what a dialog's pick writes into its fields for a caller tag (PickTarget).
// The receiving screen is reached through its global instance, so a screen that is not
// loaded is loaded hidden first, and every write raises the field's change handler at
// once, inside the pick.
#pragma once

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

class QSqlQuery;
class QWidget;

namespace lookup {

// The cells of the picked grid row, column 0 first.
using Row = QStringList;

// What a pick writes into the receiving screen's fields, in order.
using Write = std::function<void(const Row& row)>;

// A pick target, registered by the receiving screen at program start: a pick made in
// `dialog` (the dialog's kName) while its caller tag equals `tag` (exactly, letter case
// counts) runs `write`. Declare them at namespace scope in the receiving screen's files:
//
//   const lookup::PickTarget kPicks[] = {
//       {Buscar_Proveedores::kName, "Lanz_Gasto", [](const lookup::Row& r) { Lanz_Gasto::get()->Text5->setText(r[0]); }},
//   };
//
// A tag registered twice for one dialog is a programming error and stops the program.
class PickTarget {
public:
    PickTarget(const char* dialog, const char* tag, Write write);
};

// Writes `row` through the target registered for `dialog` and `tag`. Returns false (and
// writes nothing) when there is none.
bool deliver(const QString& dialog, const QString& tag, const Row& row);
// The tags registered for a dialog, sorted.
QStringList pickTags(const QString& dialog);

// The cells of a data row of the grid; an empty row for the title row or a row that
// does not exist.
Row rowOf(const rt::FlexGrid* grid, int row);

// True when `row` is a data row whose cell in `codeCol` holds something: only such a
// row can be picked (the empty row of an empty list picks nothing).
bool pickable(const rt::FlexGrid* grid, int row, int codeCol);

// A typed code read as a whole number: digits only (blanks at both ends ignored),
// small enough for 64 bits. Anything else is no code.
std::optional<qlonglong> codeOf(const QString& text);

// The registers whose parties a screen finds by a typed number.
enum class Register {
    Proveedores,    // suppliers, `Cod_Proveedores`
    Clientes,       // customers, `Cod_Cliente`
    Funcionarios,   // employees, `Cod_Funcionario`
    Cuentas,        // boxes and bank accounts, `Cod_Cuenta`
    Central_Costo,  // cost centres, `Cod_Central_Costos`
    Tipo_Gasto,     // expense types, `Cod_Tipo_Gasto`
    proyectos,      // projects, `Cod_Proyecto`
    produtos,       // products, `Cod_Produtos`
    Vehiculos,      // vehicles, `Cod_Vehiculo`
    Depositos,      // deposits, `Cod_Deposito`
};

// The register's own code of the party a typed code finds by number ("007", " 7" and "7 "
// find supplier 7 and give "7"), asked of the register; none when the text is no number or
// no party holds it. Whatever stores the party, or looks up its rows, takes this code, never
// the typed text, so that every comparison of the stored codes finds the party.
std::optional<QString> partyCode(QSqlDatabase conn, Register reg, const QString& typed);
// The same on the reading connection.
std::optional<QString> partyCode(Register reg, const QString& typed);

// The grid after a search: one title row with the result's column names and one row per
// record; a result without rows leaves the title row and one empty data row, with the
// titles blanked (each dialog writes its own titles afterwards where it has some).
void fill(rt::FlexGrid* grid, QSqlQuery& query);
// The title row and one empty data row, every text blanked.
void clearToEmptyRow(rt::FlexGrid* grid);

void setWidths(rt::FlexGrid* grid, std::initializer_list<int> twips);
// Titles of row 0 from column 0 on.
void setTitles(rt::FlexGrid* grid, std::initializer_list<const char*> titles);

// The grid's focus rectangle (none, light, heavy) and the system highlight colour.
constexpr int kFocusRectNone = rt::FlexGrid::kFocusRectNone;
constexpr int kFocusRectLight = rt::FlexGrid::kFocusRectLight;
constexpr int kFocusRectHeavy = rt::FlexGrid::kFocusRectHeavy;
constexpr quint32 kHighlight = 0x8000000Du;

// After every search: a light focus rectangle, and the current cell back on the title
// row, column 0.
void home(rt::FlexGrid* grid);

// Enter in a dialog's search field: with a data row whose code cell is filled, row 1
// becomes current, whole rows are selected and the grid takes the focus, so that a
// second Enter picks that row (selected in the system highlight colour, without focus
// rectangle); otherwise the focus stays in the search field. The key itself is always
// consumed.
void enterInSearch(rt::FlexGrid* grid, int codeCol, QWidget* searchField, int& keyAscii);

// Keystrokes arm the search timer; the search runs once, with the latest text, when
// the typing pauses long enough for the timer to fire.
void armSearch(rt::Timer* timer);
// Runs a search that is still waiting for its timer (before Enter acts on the list).
void flushSearch(rt::Timer* timer);

// A price cell of a list (the plain text of a DECIMAL column, "1234.50") as the lists show
// prices: "#,##0.#0", Spanish separators ("1.234,50"). An empty cell, or one that holds no
// number, shows 0.
QString priceText(QStringView cell);

// The back colour of the dialogs: the system colour of inactive title bars.
constexpr quint32 kDialogBackColor = rt::vbInactiveTitleBar;

// ---------------------------------------------------------------- the skeleton

// Where a dialog's parts stand, in twips. Every dialog is laid out alike: the search frame
// `Frame1` at the top with the search field in it; "Resultados:" (`Label1`) and the list
// `MSHFlexGrid1` under it; along the bottom, the hidden caller-tag label at the left and
// "VOLVER" (`Command6`) under the right end of the list. The rest is given per dialog.
struct Layout {
    const char* searchCaption;  // the search frame's caption, blanks included
    int width;                  // of the list, and of the search frame unless searchWidth says
    int cols;                   // the list's columns
    int fixedCols = 0;
    int listHeight = 5535;
    int searchWidth = 0;        // a search frame narrower than the list (0: as wide)

    static constexpr int kLeft = 120;
    static constexpr int kListTop = 1290;
    constexpr int searchFrameWidth() const { return searchWidth > 0 ? searchWidth : width; }
    // The top of the bottom row: VOLVER and the tag label.
    constexpr int bottomTop() const { return kListTop + listHeight + 135; }
};

// The search frame `Frame1` and the search field in it, named `fieldName`. A text box keeps
// its text in upper case by itself; the masked field of the cost-centre dialog does it in
// its change handler.
template <class D, class Field>
void addSearch(D* d, const Layout& l, Field*& field, const char* fieldName)
{
    const int w = l.searchFrameWidth();
    d->Frame1 = new rt::Frame(d, "Frame1", Layout::kLeft, 60, w, 855, QString::fromLatin1(l.searchCaption));
    field = new Field(d->Frame1, fieldName, 120, 300, w - 240, 375);
    if constexpr (std::is_same_v<Field, rt::TextBox>) field->UpperCase = true;
}

// "Resultados:" (`Label1`), the list (`MSHFlexGrid1`: the title row and one data row) and
// VOLVER (`Command6`); VOLVER and the list's key press and click go to the dialog's
// handlers of those names.
template <class D>
void addList(D* d, const Layout& l)
{
    d->Label1 = new rt::Label(d, "Label1", Layout::kLeft, 1020, 1500, 255, QStringLiteral("Resultados:"));
    d->MSHFlexGrid1 = new rt::FlexGrid(d, "MSHFlexGrid1", Layout::kLeft, Layout::kListTop, l.width, l.listHeight);
    d->MSHFlexGrid1->setRows(2);
    d->MSHFlexGrid1->setCols(l.cols);
    d->MSHFlexGrid1->setFixedRows(1);
    d->MSHFlexGrid1->setFixedCols(l.fixedCols);
    constexpr int volverWidth = 1755;  // its right edge is the list's
    const int volverLeft = Layout::kLeft + l.width - volverWidth;
    d->Command6 = new rt::CommandButton(d, "Command6", volverLeft, l.bottomTop(), volverWidth, 615, QStringLiteral("VOLVER"));

    d->Command6->Click = [d] { d->Command6_Click(); };
    d->MSHFlexGrid1->KeyPress = [d](int& k) { d->MSHFlexGrid1_KeyPress(k); };
    d->MSHFlexGrid1->Click = [d] { d->MSHFlexGrid1_Click(); };
}

// The hidden label that holds the caller tag, at the left of the bottom row; `caption` is
// its design caption, which matches no tag.
rt::Label* addTagLabel(rt::Form* d, const Layout& l, const char* name, const QString& caption = {});

// ---------------------------------------------------------------- the dialogs' handlers

// Enter and Esc in a dialog's search field. Enter runs a search still waiting for its
// timer and then goes to the list (enterInSearch); Esc closes the dialog. Both keys are
// consumed; any other key passes unchanged.
void searchKeyPress(rt::Form* dialog, rt::Timer* search, rt::FlexGrid* grid, int codeCol, QWidget* searchField,
                    int& keyAscii);

// The pick of grid row `row`: a data row whose cell in `codeCol` holds something becomes
// the current row, with `currentCol` (the code column unless given) the current column,
// and its cells are written through the target of `dialog` for `tag`. Returns true when a
// target wrote; a title row, an empty row or an unknown tag writes nothing.
bool pickRow(rt::FlexGrid* grid, int row, int codeCol, const QString& dialog, const QString& tag,
             std::optional<int> currentCol = std::nullopt);

// The base of every lookup dialog: `class Buscar_Cliente : public lookup::Dialog<Buscar_Cliente>`.
// It holds the skeleton's controls and the handlers the dialogs share: VOLVER closes; Enter
// in the list and a click on it pick the row (the current one, the one clicked) and close.
// The dialog gives its name (`kName`, also its objectName), its code column and its caller
// tag (`callerTag()`); it declares a handler of the same name where its own differs.
template <class D>
class Dialog : public rt::FormOf<D> {
public:
    Dialog(const QString& caption, int widthTwips, int heightTwips, int codeCol,
           std::optional<int> currentCol = std::nullopt)
        : rt::FormOf<D>(D::kName, caption, widthTwips, heightTwips), codeCol_(codeCol), currentCol_(currentCol)
    {
    }

    rt::Frame* Frame1 = nullptr;
    rt::Label* Label1 = nullptr;
    rt::FlexGrid* MSHFlexGrid1 = nullptr;
    rt::CommandButton* Command6 = nullptr;  // VOLVER

    void Command6_Click() { this->Unload(); }
    void MSHFlexGrid1_KeyPress(int& KeyAscii)
    {
        if (KeyAscii != rt::vbKeyReturn) return;
        KeyAscii = 0;
        self()->pick(MSHFlexGrid1->Row());
    }
    void MSHFlexGrid1_Click() { self()->pick(MSHFlexGrid1->MouseRow()); }

    // The pick of one grid row: a data row with a code is written to the target of the
    // caller tag; then the dialog closes.
    void pick(int row)
    {
        write(row);
        this->Unload();
    }
    // Writes a data row with a code to the target of the caller tag, and nothing else.
    // Returns true when a target wrote.
    bool write(int row)
    {
        return pickRow(MSHFlexGrid1, row, codeCol_, QString::fromLatin1(D::kName), self()->callerTag(), currentCol_);
    }
    // The tags that receiving screens registered for this dialog.
    static QStringList targetTags() { return pickTags(QString::fromLatin1(D::kName)); }

private:
    D* self() { return static_cast<D*>(this); }
    int codeCol_;
    std::optional<int> currentCol_;
};

// ---------------------------------------------------------------- opening a dialog

// What a caller does on Esc in one of its code fields: writes its caller tag into the
// dialog's tag label (the dialog is loaded first when it is not, so its Form_Load has run)
// and shows the dialog modally. Returns when the dialog has closed; the pick has reached
// the caller through its fields by then.
template <class D>
void open(rt::Label* D::*tagLabel, const QString& tag)
{
    D* dialog = D::get();
    (dialog->*tagLabel)->setCaption(tag);
    dialog->ShowModal();
}

// The same, with one further value for the dialog written into its parameter label after
// the tag (the expense-type dialog's cost centre).
template <class D>
void open(rt::Label* D::*tagLabel, const QString& tag, rt::Label* D::*paramLabel, const QString& param)
{
    D* dialog = D::get();
    (dialog->*tagLabel)->setCaption(tag);
    (dialog->*paramLabel)->setCaption(param);
    dialog->ShowModal();
}

}  // namespace lookup
