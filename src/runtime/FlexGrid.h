// The grid of every list screen (stand-in for MSHFlexGrid / MSFlexGrid): a QTableView over
// a compact model of its own. The model's rows and columns are the grid's, fixed ones
// included: row 0 is the title row and TextMatrix(r, c) is cell (r, c). Qt's own headers
// stay hidden; fixed rows and columns are drawn as grey cells.
#pragma once

#include "runtime/Controls.h"

#include <QTableView>
#include <memory>

class QSqlQuery;

namespace rt {

class FlexGridModel;

class FlexGrid : public Control<QTableView> {
public:
    FlexGrid(QWidget* parent, const char* name, int left, int top, int width, int height);
    ~FlexGrid() override;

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

    // The current cell.
    int Row() const;
    void setRow(int r);
    int Col() const;
    void setCol(int c);
    QString Text() const;  // text of the current cell
    void setText(const QString& t);

    // Column width in twips; 0 hides the column. -1 restores the default width.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // 0 left, 1 right, 2 centre (VB's flexAlignLeft.../RightCenter... are mapped by callers).
    void setColAlignment(int col, int align);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Colours and boldness of the current cell (Row, Col), VB colour values.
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

    // Removes every row but the fixed ones and empties the texts (VB Clear empties all
    // texts and keeps the size; ClearRows keeps only the title row).
    void Clear();
    void AddItem(const QString& tabSeparated);  // appends a row; cells split on '\t'
    void RemoveItem(int row);

    // Binds the grid to a query result: one fixed title row with the result's column
    // names, then one row per record; Cols = the result's columns (+ FixedCols when
    // a fixed column is kept). Reads the query to its end.
    void bind(QSqlQuery& query);

    // The row under the mouse pointer at the last mouse event (MouseRow/MouseCol).
    int MouseRow() const;
    int MouseCol() const;

    // Selection: whole rows (the grids of this system select by row).
    void setSelectionByRow(bool on);

    // Simulates a user click / double click on a cell: moves Row/Col there, then runs
    // Click / DblClick (tests and keyboard picks use these).
    void clickCell(int row, int col);
    void dblClickCell(int row, int col);

    // Approximate bytes the model holds (benchmarks).
    qint64 memoryBytes() const;

    FlexGridModel* gridModel() const { return model_.get(); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    std::unique_ptr<FlexGridModel> model_;
    int mouseRow_ = 0;
    int mouseCol_ = 0;
};

}  // namespace rt
