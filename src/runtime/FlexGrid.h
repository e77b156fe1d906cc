// The grid of every list screen (stand-in for MSHFlexGrid / MSFlexGrid): a QTableView over
// a compact model of its own. The model's rows and columns are the grid's, fixed ones
// included: row 0 is the title row and TextMatrix(r, c) is cell (r, c). Qt's own headers
// stay hidden; fixed rows and columns are drawn as grey cells.
//
// A new grid has 2 rows and 2 columns, one fixed (title) row and no fixed column; the
// current cell is (1, 0). Indexes out of range are not errors: reading gives "" (or 0),
// writing and moving there does nothing.
#pragma once

#include "runtime/Controls.h"

#include <QTableView>
#include <memory>
#include <vector>

class QFontMetrics;
class QSqlQuery;

namespace rt {

class FlexGridModel;

class FlexGrid : public Control<QTableView> {
public:
    FlexGrid(QWidget* parent, const char* name, int left, int top, int width, int height);
    ~FlexGrid() override;

    // Pixels between a cell's text and its sides.
    static constexpr int kCellMargin = 2;

    int Rows() const;
    void setRows(int n);
    int Cols() const;
    void setCols(int n);
    int FixedRows() const;
    void setFixedRows(int n);
    int FixedCols() const;
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The text of cell (row, col) as the grid draws it: whole where its column holds it,
    // else its leading characters followed by "…" (never silently cut at the cell's edge).
    QString shownText(int row, int col) const;
    // `text` as a cell draws it in `fm`'s font, `room` being the pixels between the cell's
    // margins: whole where it fits (it may take one margin), else cut and ended with "…".
    static QString fitText(const QFontMetrics& fm, const QString& text, int room);

    // The current cell.
    int Row() const;
    void setRow(int r);
    int Col() const;
    void setCol(int c);
    QString Text() const;  // text of the current cell
    void setText(const QString& t);

    // Column width in twips; 0 hides the column. -1 restores the default width (960
    // twips). Column -1 sets every column. Widths stay through Cols changes and binds.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // 0 left, 1 right, 2 centre (VB's flexAlignLeft.../RightCenter... are mapped by callers).
    void setColAlignment(int col, int align);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Colours and boldness of the current cell (Row, Col), VB colour values. As in VB, a
    // colour of 0 means "the grid's default" (reading a cell never coloured gives 0).
    quint32 CellBackColor() const;
    void setCellBackColor(quint32 c);
    quint32 CellForeColor() const;
    void setCellForeColor(quint32 c);
    bool CellFontBold() const;
    void setCellFontBold(bool b);
    // Colours of any cell, without moving the current cell.
    void setCellColors(int row, int col, quint32 back, quint32 fore);
    // Colours of a whole row (every column).
    void setRowColors(int row, quint32 back, quint32 fore);
    quint32 cellBackColor(int row, int col) const;
    quint32 cellForeColor(int row, int col) const;

    // As VB's Clear: empties every text (the titles included) and every cell colour and
    // bold mark; Rows, Cols, fixed rows and columns and widths stay. Screens that want
    // "the title row and one empty row" set Rows = 2 afterwards.
    void Clear();
    void AddItem(const QString& tabSeparated);  // appends a row; cells split on '\t'
    // Removes a data row (a fixed row is never removed); the last data row may go too.
    void RemoveItem(int row);

    // VB's Sort: sorts the data rows (all rows below the fixed ones) by column Col.
    // 1/2 generic ascending/descending (empty cells, then numbers by value, then other
    // texts alphabetically, case ignored), 3/4 numeric, 5/6 text ignoring case, 7/8 text
    // with case. Rows keep their colours; equal keys keep their order.
    void setSort(int how);

    // Colours of the grid as a whole (VB BackColorFixed, BackColorBkg, GridColor): the
    // fixed cells, the empty area beyond the cells, the grid lines. A cell's own colour
    // comes first.
    quint32 BackColorFixed() const;
    void setBackColorFixed(quint32 c);
    void setBackColorBkg(quint32 c);
    void setGridColor(quint32 c);

    // Look of the selection and of the current cell (VB BackColorSel, FocusRect 0 none,
    // 1 light, 2 heavy). A system colour (&H8000000D) restores the default highlight.
    // While the grid has the focus, the current cell is framed as FocusRect says: nothing,
    // a dotted line (light) or a solid line two pixels wide (heavy).
    void setBackColorSel(quint32 c);
    static constexpr int kFocusRectNone = 0;
    static constexpr int kFocusRectLight = 1;
    static constexpr int kFocusRectHeavy = 2;
    int FocusRect() const { return focusRect_; }
    void setFocusRect(int f);
    void Refresh();

    // Binds the grid to a query result: one title row (row 0) with the result's column
    // names, then one row per record; Cols = the result's columns (+ FixedCols when
    // a fixed column is kept; the data then starts after it). An empty result leaves the
    // title row and one empty row. Reads the query to its end; use forward-only queries
    // (rt::db::exec makes them), which cost the least. A forward-only query may already
    // stand on its first record (a caller that looked whether it has rows): that record
    // is shown too. Cell styles are cleared; column widths and alignments are kept.
    // Values show as text: NULL "", DATE "dd/MM/yyyy", DATETIME "dd/MM/yyyy hh:mm:ss",
    // TIME "hh:mm:ss", numbers as the database writes them ("1234.50", a point before the
    // decimals): the screens format their own amount columns.
    // An inactive (failed) query raises DbError and leaves the grid as it was.
    void bind(QSqlQuery& query);

    // The cell under the mouse pointer at the last mouse press or move (MouseRow/MouseCol);
    // a click on the title row gives row 0; -1 when the pointer was over no cell.
    int MouseRow() const;
    int MouseCol() const;

    // Selection: whole rows (the grids of this system select by row; on by default);
    // off, the current cell alone is selected. A fixed current row is never shown selected.
    void setSelectionByRow(bool on);

    // Simulates a user click / double click on a cell: MouseRow/MouseCol and Row/Col move
    // there, then Click runs (a double click runs Click, then DblClick, as the mouse does).
    // A click outside every cell raises nothing. Tests and keyboard picks use these.
    void clickCell(int row, int col);
    void dblClickCell(int row, int col);

    // Approximate bytes the model holds (benchmarks).
    qint64 memoryBytes() const;

    FlexGridModel* gridModel() const { return model_.get(); }

    // Typing in the grid goes to KeyPress only (no jump to a matching row as Qt does).
    void keyboardSearch(const QString&) override {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setCurrentCell(int row, int col);
    // Shows (Row, Col) as the view's current cell and selection: at once, or once after
    // a run of moves by code (loops that walk the cells through Row and Col stay cheap).
    void syncCurrent();
    void scheduleSync();
    void applyColumns();    // widths and hidden columns after the columns changed
    bool cellAt(const QPoint& pos, int& row, int& col) const;

    std::unique_ptr<FlexGridModel> model_;
    int mouseRow_ = 0;
    int mouseCol_ = 0;
    int row_ = 1;
    int col_ = 0;
    std::vector<int> colWidth_;  // twips as set; -1 default width
    bool byRow_ = true;
    int focusRect_ = 1;
    bool syncing_ = false;       // the view's current cell is being moved by the grid itself
    bool syncPending_ = false;   // Row/Col moved by code; the view follows from the event loop
    bool pressed_ = false;       // a left press on a cell waits for its release (Click)
    bool afterDouble_ = false;   // the release that ends a double click raises no Click
};

}  // namespace rt
