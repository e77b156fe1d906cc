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
#include <memory>
#include <vector>

class QSqlQuery;

namespace rt {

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
