// What every lookup dialog shares: the picked row, the table of caller tags and the
// fields each tag writes, the grid after a search, and the Enter of the search field.
//
// A dialog keeps one table of targets: a caller tag and the function that writes the
// picked row into the receiving screen's fields, in order. The receiving screen is
// reached through its global instance, so a screen that is not loaded is loaded hidden
// first, and every write raises the field's change handler at once, inside the pick.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <span>

class QSqlQuery;
class QWidget;

namespace rt {
class FlexGrid;
class Timer;
}  // namespace rt

namespace lookup {

// The cells of the picked grid row, column 0 first.
using Row = QStringList;

// One line of a dialog's target table.
struct Target {
    const char* tag;                // the caller tag, compared exactly (letter case counts)
    void (*write)(const Row& row);  // writes the picked values into the receiving fields
};

// Writes `row` through the first target whose tag equals `tag`. Returns false (and
// writes nothing) when no tag matches.
bool deliver(std::span<const Target> table, const QString& tag, const Row& row);

// The cells of a data row of the grid; an empty row for the title row or a row that
// does not exist.
Row rowOf(const rt::FlexGrid* grid, int row);

// True when `row` is a data row whose cell in `codeCol` holds something: only such a
// row can be picked (the empty row of an empty list picks nothing).
bool pickable(const rt::FlexGrid* grid, int row, int codeCol);

// A typed code read as a whole number: digits only (blanks at both ends ignored),
// small enough for 64 bits. Anything else is no code.
std::optional<qlonglong> codeOf(const QString& text);

// The grid after a search: one title row with the result's column names and one row per
// record; a result without rows leaves the title row and one empty data row, with the
// titles blanked (each dialog writes its own titles afterwards where it has some).
void fill(rt::FlexGrid* grid, QSqlQuery& query);
// The title row and one empty data row, every text blanked.
void clearToEmptyRow(rt::FlexGrid* grid);

void setWidths(rt::FlexGrid* grid, std::initializer_list<int> twips);
// Titles of row 0 from column 0 on.
void setTitles(rt::FlexGrid* grid, std::initializer_list<const char*> titles);
// The current cell back on the title row, column 0 (after every search).
void home(rt::FlexGrid* grid);

// Enter in a dialog's search field: with a data row whose code cell is filled, row 1
// becomes current, whole rows are selected and the grid takes the focus, so that a
// second Enter picks that row; otherwise the focus stays in the search field. The key
// itself is always consumed.
void enterInSearch(rt::FlexGrid* grid, int codeCol, QWidget* searchField, int& keyAscii);

// Keystrokes arm the search timer; the search runs once, with the latest text, when
// the typing pauses long enough for the timer to fire.
void armSearch(rt::Timer* timer);
// Runs a search that is still waiting for its timer (before Enter acts on the list).
void flushSearch(rt::Timer* timer);

// A price cell of a list, as the lists show prices ("#,##0.#0", Spanish separators): the
// text a DECIMAL column with two decimals arrives as ("1234.50") is rewritten directly,
// any other text goes through the formatting module; an empty cell shows 0.
QString priceText(QStringView cell);

// The back colour of the dialogs: the system colour of inactive title bars.
constexpr quint32 kDialogBackColor = 0xDBCDBF;

}  // namespace lookup
