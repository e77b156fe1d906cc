// The storage behind FlexGrid: a table of short texts kept compactly.
//
// Every row owns at most two small blocks: its texts (one allocation holding the UTF-8
// bytes of all its cells, preceded by their end offsets) and, only when some cell of the
// row was given a colour or bold font, one style index per cell. An empty row allocates
// nothing; trailing empty cells are not stored. Styles are kept once in a small palette.
// The model's rows and columns are the grid's own, fixed ones included (row 0 = title).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

namespace rt {

class FlexGrid;

// One data row while a query result is bound (bindRows): its cells as the bind wrote them,
// in the grid's columns, which the hook may replace, and the colours of the whole row.
class BoundRow {
public:
    int row() const { return row_; }
    // The cell's text as bound (or as replaced by this hook); "" outside the row.
    QString text(int col) const;
    // text(col) == s, without making the text.
    bool textIs(int col, QStringView s) const;
    void setText(int col, const QString& text);
    // Every cell of the row, as setColors on each column.
    void setColors(quint32 back, quint32 fore);

private:
    friend class FlexGridModel;
    int row_ = 0;
    int cols_ = 0;
    const char* bytes_ = nullptr;
    const quint32* ends_ = nullptr;
    std::vector<std::pair<int, QString>> texts_;
    bool coloured_ = false;
    quint32 back_ = 0;
    quint32 fore_ = 0;
};

// FlexGrid::bind with a hook called once per record, in order, with the row just bound: it
// may replace cell texts and colour the row, and the grid ends as setTextMatrix and
// setRowColors would leave it after a plain bind, without the cost of each edit's signals
// and repacking on long lists.
void bindRows(FlexGrid* grid, QSqlQuery& query, const std::function<void(BoundRow&)>& eachRow);

class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(QObject* parent = nullptr);
    ~FlexGridModel() override;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int rows() const { return int(rows_.size()); }
    int cols() const { return cols_; }
    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < rows() && col < cols_; }

    // Size changes keep the texts and styles of the cells that remain.
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);

    QString text(int row, int col) const;
    void setText(int row, int col, QStringView text);

    // Cell styles. Colours are VB values (&HBBGGRR); 0 means "the grid's default".
    quint32 backColor(int row, int col) const;
    quint32 foreColor(int row, int col) const;
    bool bold(int row, int col) const;
    void setBackColor(int row, int col, quint32 c);
    void setForeColor(int row, int col, quint32 c);
    void setBold(int row, int col, bool on);
    void setColors(int row, int col, quint32 back, quint32 fore);

    // Grid-wide colours, VB values; 0 keeps the default (fixed cells grey, other cells
    // the view's base colour). A cell's own colour comes first.
    quint32 fixedBack() const { return fixedBack_; }
    void setFixedBack(quint32 c);
    void setCellBack(quint32 c);

    // Empties every text and style; the size stays.
    void clearAll();
    // Appends one row; the cells are given from column 0 on (extra ones are dropped).
    void appendRow(const QList<QStringView>& cells);
    void removeRow(int row);

    // Replaces the whole content by a query result, in one model reset (see FlexGrid::bind).
    void bind(QSqlQuery& query);

    // 0 left, 1 right, 2 centre; -1 the VB "general" alignment (numbers right, texts left).
    int alignment(int col) const;
    void setAlignment(int col, int align);

    // Sorts the rows from `first` to the last by column `col` (VB's Sort values 1 to 8).
    void sortRows(int first, int col, int how);

    // Bytes held for the content (rows, texts, styles, palette), allocator overhead included.
    qint64 memoryBytes() const;

private:
    friend void bindRows(FlexGrid*, QSqlQuery&, const std::function<void(BoundRow&)>&);
    std::function<void(BoundRow&)> nextHook_;  // for the next bind only (bindRows)

    struct Style {
        quint32 back = 0;
        quint32 fore = 0;
        bool bold = false;
        bool operator==(const Style&) const = default;
    };
    // Texts: [quint32 count][quint32 end offset per cell][UTF-8 bytes]; null = all empty.
    using Block = std::unique_ptr<char[]>;
    struct Row {
        Block cells;
        std::unique_ptr<std::vector<quint32>> styles;  // palette index per column; null = none
    };

    static quint32 cellCount(const Block& b);
    static QByteArrayView cellBytes(const Block& b, int col);
    static Block makeBlock(const char* text, const quint32* ends, quint32 count);
    static qint64 blockSize(const Block& b);

    // Every cell changed (all roles when none are named).
    void allChanged(const QList<int>& roles = {});
    const Style& styleOf(int row, int col) const;
    void setStyle(int row, int col, const Style& s);
    quint32 styleIndex(const Style& s);

    std::vector<Row> rows_;
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    quint32 fixedBack_ = 0;
    quint32 cellBack_ = 0;
    std::vector<Style> palette_;  // [0] is the default style
    std::vector<signed char> align_;
};

}  // namespace rt
