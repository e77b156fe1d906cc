/*
 * Implements a grid as a compact table model and a view with a current cell, sizes in twips and
 * click handlers. The model packs a row's texts into one UTF-8 block and keeps looks as indices
 * into a shared palette. A bind goes from the view to the model, which reads the records through
 * one reused buffer and lets an optional hook edit each before it is packed. In the view, row_ and
 * col_ hold the current cell and Qt's selection follows them, usually through a queued sync;
 * syncing_ stops signals caused by the grid's own changes from overwriting them.
 */
#include "runtime/FlexGrid.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "runtime/Db.h"
#include "runtime/Errors.h"
#include "runtime/Formats.h"
#include "runtime/FlexGridModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringConverter>
#include <QStyledItemDelegate>
#include <QtDebug>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

namespace rt {

namespace {

// The colour of fixed cells: the "button face" grey of the grids this program replaces.
const QColor kFixedBack(0xF0, 0xF0, 0xF0);

// Default sizes: a row of 240 twips, a column of 960 twips.
constexpr int kRowPixels = 16;
// Both sizes follow from 15 twips to a pixel (1440 twips to the inch at 96 dpi): 240 / 15 = 16 and
// 960 / 15 = 64.
constexpr int kColPixels = 64;

const QFont& boldFont()
{
    // Only the weight is set: the view resolves the rest from its own font.
    static const QFont f = [] {
        QFont b;
        b.setBold(true);
        return b;
    }();
    return f;
}

// VB's "general" alignment shows numbers on the right and texts on the left.
bool looksNumeric(QStringView t)
{
    // Takes leading spaces, one sign, then digits mixed with points, commas and spaces, with at
    // least one digit. "-1.500,50" passes; "-" and "12/05" do not. Only the look is tested, so
    // "1,2,3" passes too.
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    bool digit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit())
            digit = true;
        else if (c != u'.' && c != u',' && c != u' ')
            return false;
    }
    return digit;
}

// A number as the generic and numeric sorts read it: the Spanish form first ("1.500,5"),
// then the database's form with a decimal point ("1500.50").
std::optional<double> numberOf(const QString& t)
{
    if (const auto d = ParseAmount(t)) return d->toDouble();
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (ok) return v;
    // No value, rather than 0, lets the generic sort tell a text from a real zero.
    return std::nullopt;
}

// Grows `buf` so that `need` more bytes fit after `pos`; returns the write position.
inline char* reserveAt(std::string& buf, size_t pos, size_t need)
{
    // Doubling keeps reallocations few over a long result. The size of the buffer is room, not
    // text length, which callers track as a position. Growing may move the bytes, so a pointer
    // taken before this call must not be used after it.
    if (buf.size() < pos + need) buf.resize(std::max(buf.size() * 2, pos + need));
    return buf.data() + pos;
}

// Writes exactly two digits, so 7 becomes "07"; v must lie between 0 and 99.
inline char* two(char* p, int v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
    return p + 2;
}

inline char* writeDate(char* p, const QDate& d)
{
    int y = 0, m = 0, dd = 0;
    d.getDate(&y, &m, &dd);
    p = two(p, dd);
    *p++ = '/';
    p = two(p, m);
    *p++ = '/';
    // Years of up to four digits are padded by halves: 987 gives 9 and 87, written "0987". Other
    // years go out unpadded in at most 12 characters, so a date needs at most 6 + 12 = 18 bytes,
    // within the room both callers reserve.
    if (y >= 0 && y <= 9999) {
        p = two(p, y / 100);
        return two(p, y % 100);
    }
    return std::to_chars(p, p + 12, y).ptr;
}

inline char* writeTime(char* p, const QTime& t)
{
    // Writes exactly 8 bytes; fractions of a second are dropped.
    p = two(p, t.hour());
    *p++ = ':';
    p = two(p, t.minute());
    *p++ = ':';
    return two(p, t.second());
}

// Appends the display text of one value to buf at pos; returns the new end position.
// `decimals` is the scale of a DECIMAL column (-1 for other columns).
size_t appendValue(std::string& buf, size_t pos, const QVariant& v, int decimals, QStringEncoder& utf8)
{
    // NULL adds no bytes, so its cell ends where it began and reads back as an empty text.
    if (v.isNull()) return pos;
    switch (v.typeId()) {
    case QMetaType::QString: {
        // The type id has just been checked, so the stored string can be read in place without a
        // copy.
        const QString& s = *static_cast<const QString*>(v.constData());
        // requiredSpace is an upper bound; the pointer returned by the encoder marks the real end
        // of the text.
        char* p = reserveAt(buf, pos, size_t(utf8.requiredSpace(s.size())));
        return size_t(utf8.appendToBuffer(p, s) - buf.data());
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        // The longest 64-bit value, with its sign, takes 20 characters. One-byte integers also
        // land here and print as numbers, not as characters.
        char* p = reserveAt(buf, pos, 24);
        return size_t(std::to_chars(p, p + 24, v.toLongLong()).ptr - buf.data());
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        char* p = reserveAt(buf, pos, 24);
        return size_t(std::to_chars(p, p + 24, v.toULongLong()).ptr - buf.data());
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // The driver hands DECIMAL columns over as doubles unless asked for high
        // precision; the column's scale gives back the text the database wrote.
        const double d = v.toDouble();
        // The widest fixed form is a sign, 309 digits, a point and the 30 decimals that bind
        // allows, 341 characters in all, so 400 are enough.
        char* p = reserveAt(buf, pos, 400);
        // With a scale of 2, 1500.5 is written "1500.50". Without a scale, to_chars gives the
        // shortest text that reads back as the same double.
        const auto r = decimals >= 0 ? std::to_chars(p, p + 400, d, std::chars_format::fixed, decimals)
                                     : std::to_chars(p, p + 400, d);
        return r.ec == std::errc() ? size_t(r.ptr - buf.data()) : pos;
    }
    case QMetaType::QDate: {
        const QDate& d = *static_cast<const QDate*>(v.constData());
        // A variant can hold an invalid date without being null; its cell is left empty as for
        // NULL.
        if (!d.isValid()) return pos;
        char* p = reserveAt(buf, pos, 24);
        return size_t(writeDate(p, d) - buf.data());
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = db::wallClock(v);
        if (!dt.isValid()) return pos;
        char* p = reserveAt(buf, pos, 40);
        p = writeDate(p, dt.date());
        *p++ = ' ';
        return size_t(writeTime(p, dt.time()) - buf.data());
    }
    case QMetaType::QTime: {
        const QTime& t = *static_cast<const QTime*>(v.constData());
        if (!t.isValid()) return pos;
        char* p = reserveAt(buf, pos, 12);
        return size_t(writeTime(p, t) - buf.data());
    }
    case QMetaType::QByteArray: {
        // Binary columns: their bytes as they are (shown as UTF-8).
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        char* p = reserveAt(buf, pos, size_t(b.size()));
        if (!b.isEmpty()) std::memcpy(p, b.constData(), size_t(b.size()));
        return pos + size_t(b.size());
    }
    default: {
        const QString s = v.toString();
        char* p = reserveAt(buf, pos, size_t(utf8.requiredSpace(s.size())));
        return size_t(utf8.appendToBuffer(p, s) - buf.data());
    }
    }
}

// Collects the cells of one row before they are packed into a block.
struct RowBuilder {
    // The bytes of all cells lie end to end in text, and ends holds where each cell stops. Adding
    // "AB", "" and "C" gives the ends 2, 2, 3. The last end is the used length; anything beyond it
    // in text is left over from earlier rows.
    std::string text;
    std::vector<quint32> ends;
    QStringEncoder utf8{QStringEncoder::Utf8};

    void reset()
    {
        // Only the ends are cleared. The next cell then starts at 0 and the buffer keeps its room
        // for the following row.
        ends.clear();
    }
    size_t size() const { return ends.empty() ? 0 : ends.back(); }
    void add(QByteArrayView bytes)
    {
        const size_t pos = size();
        char* p = reserveAt(text, pos, size_t(bytes.size()));
        // An empty view may carry a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!bytes.isEmpty()) std::memcpy(p, bytes.data(), size_t(bytes.size()));
        ends.push_back(quint32(pos + size_t(bytes.size())));
    }
    void add(QStringView s)
    {
        const size_t pos = size();
        char* p = reserveAt(text, pos, size_t(utf8.requiredSpace(s.size())));
        ends.push_back(quint32(utf8.appendToBuffer(p, s) - text.data()));
    }
};

}  // namespace

// ======================================================================= the model

FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    rows_.resize(2);
    // Entry 0 is the plain style and must exist from the start: styleOf returns it for cells with
    // no style of their own and for positions outside the grid.
    palette_.emplace_back();
    align_.assign(size_t(cols_), -1);
}

FlexGridModel::~FlexGridModel() = default;

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell, and a table has none.
    return parent.isValid() ? 0 : rows();
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const int r = index.row(), c = index.column();
    if (!index.isValid() || !contains(r, c)) return {};
    const bool fixed = r < fixedRows_ || c < fixedCols_;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(r, c);
    case Qt::BackgroundRole: {
        // The cell's own colour wins, then the fixed cells' grey or its replacement, then the
        // colour common to data cells. A value of 0 means "not set" at each level, and an empty
        // answer lets the view's palette show.
        const Style& s = styleOf(r, c);
        if (s.back) return QBrush(vbColor(s.back));
        if (fixed) return QBrush(fixedBack_ ? vbColor(fixedBack_) : kFixedBack);
        if (cellBack_) return QBrush(vbColor(cellBack_));
        return {};
    }
    case Qt::ForegroundRole: {
        const Style& s = styleOf(r, c);
        if (s.fore) return QBrush(vbColor(s.fore));
        return {};
    }
    case Qt::FontRole:
        // The title row draws in the grid's own font, as the cells do.
        if (styleOf(r, c).bold) return boldFont();
        return {};
    case Qt::TextAlignmentRole: {
        if (fixed) return int(Qt::AlignLeft | Qt::AlignVCenter);
        const int a = alignment(c);
        if (a == 1) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (a == 2) return int(Qt::AlignHCenter | Qt::AlignVCenter);
        if (a == 0) return int(Qt::AlignLeft | Qt::AlignVCenter);
        // Alignment -1 is decided cell by cell from the text: "1.500" goes right, "Total" goes
        // left, even within one column.
        const QByteArrayView b = cellBytes(rows_[size_t(r)].cells, c);
        return int((looksNumeric(QString::fromUtf8(b)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

// ---- blocks of cell texts

quint32 FlexGridModel::cellCount(const Block& b)
{
    // A block is one allocation: a 32-bit cell count n, n 32-bit end offsets, then the UTF-8
    // bytes. "AB", "" and "C" are stored as 3, then 2, 2, 3, then ABC, in 4 + 12 + 3 = 19 bytes. A
    // null block is a row with no texts.
    if (!b) return 0;
    quint32 n;
    std::memcpy(&n, b.get(), sizeof n);
    return n;
}

// A cell runs from the end of the one before it (0 for the first) to its own end. Columns past the
// stored count read as empty, which gives back the trailing cells that makeBlock left out. The
// result points into the block and dies with it.
QByteArrayView FlexGridModel::cellBytes(const Block& b, int col)
{
    const quint32 n = cellCount(b);
    if (col < 0 || quint32(col) >= n) return {};
    const char* p = b.get();
    quint32 start = 0, end = 0;
    if (col > 0) std::memcpy(&start, p + 4 + 4 * (col - 1), 4);
    std::memcpy(&end, p + 4 + 4 * col, 4);
    return QByteArrayView(p + 4 + 4 * n + start, qsizetype(end - start));
}

qint64 FlexGridModel::blockSize(const Block& b)
{
    const quint32 n = cellCount(b);
    if (n == 0) return 0;
    quint32 end;
    // The last end offset sits at 4 + 4 * (n - 1) = 4 * n and equals the length of all the texts.
    std::memcpy(&end, b.get() + 4 * n, 4);
    return 4 + 4 * qint64(n) + end;
}

// The ends must be offsets into text that never decrease. Ends 2, 2, 3, 3 lose the last cell,
// which starts and stops at 3, while the empty one in the middle stays because its place gives the
// later cells their column. A row of empty cells gives a null block.
FlexGridModel::Block FlexGridModel::makeBlock(const char* text, const quint32* ends, quint32 count)
{
    // Trailing empty cells are not kept.
    while (count > 0 && ends[count - 1] == (count > 1 ? ends[count - 2] : 0)) --count;
    if (count == 0) return nullptr;
    const quint32 len = ends[count - 1];
    Block b(new char[4 + 4 * size_t(count) + len]);
    char* p = b.get();
    std::memcpy(p, &count, 4);
    std::memcpy(p + 4, ends, 4 * size_t(count));
    if (len) std::memcpy(p + 4 + 4 * size_t(count), text, len);
    return b;
}

QString FlexGridModel::text(int row, int col) const
{
    if (!contains(row, col)) return {};
    return QString::fromUtf8(cellBytes(rows_[size_t(row)].cells, col));
}

void FlexGridModel::setText(int row, int col, QStringView t)
{
    if (!contains(row, col)) return;
    Row& r = rows_[size_t(row)];
    const QByteArrayView old = cellBytes(r.cells, col);
    // An unchanged text returns here or just below, without a rebuilt block or a signal.
    if (old.isEmpty() && t.isEmpty()) return;
    const QByteArray bytes = t.toUtf8();
    if (old == QByteArrayView(bytes)) return;
    thread_local RowBuilder b;
    b.reset();
    // Writing past the stored cells extends the row: column 4 in a row with 2 stored cells
    // rebuilds 5, with columns 2 and 3 empty.
    const int n = std::max(int(cellCount(r.cells)), col + 1);
    for (int c = 0; c < n; ++c) b.add(c == col ? QByteArrayView(bytes) : cellBytes(r.cells, c));
    // The new block is complete before the assignment frees the old one, from which cellBytes was
    // still reading; `old` must not be used after this.
    r.cells = makeBlock(b.text.data(), b.ends.data(), quint32(b.ends.size()));
    const QModelIndex i = index(row, col);
    // The alignment role is included because a column with general alignment may move the new text
    // to the other side.
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, Qt::TextAlignmentRole});
}

// ---- size

void FlexGridModel::setRows(int n)
{
    if (n < 0 || n == rows()) return;
    if (n > rows()) {
        // Qt wants the range, with both ends included, before the rows change: growing from 2 to 5
        // rows announces 2 to 4.
        beginInsertRows({}, rows(), n - 1);
        rows_.resize(size_t(n));
        endInsertRows();
    } else {
        beginRemoveRows({}, n, rows() - 1);
        rows_.resize(size_t(n));
        endRemoveRows();
    }
    // The fixed rows can never outnumber the rows, and setRows(0) leaves none.
    fixedRows_ = std::min(fixedRows_, n);
}

void FlexGridModel::setCols(int n)
{
    if (n < 0 || n == cols_) return;
    if (n > cols_) {
        beginInsertColumns({}, cols_, n - 1);
        cols_ = n;
        align_.resize(size_t(n), -1);
        endInsertColumns();
    } else {
        beginRemoveColumns({}, n, cols_ - 1);
        // The texts and styles of the columns that go are dropped, so that growing
        // again shows empty cells.
        thread_local RowBuilder b;
        for (Row& r : rows_) {
            // Rows that store no more than n cells are left alone, since nothing in them lies
            // beyond the new edge.
            if (cellCount(r.cells) > quint32(n)) {
                b.reset();
                for (int c = 0; c < n; ++c) b.add(cellBytes(r.cells, c));
                r.cells = makeBlock(b.text.data(), b.ends.data(), quint32(b.ends.size()));
            }
            if (r.styles && r.styles->size() > size_t(n)) r.styles->resize(size_t(n));
        }
        cols_ = n;
        align_.resize(size_t(n));
        endRemoveColumns();
    }
    fixedCols_ = std::min(fixedCols_, n);
}

void FlexGridModel::setFixedRows(int n)
{
    n = std::clamp(n, 0, rows());
    if (n == fixedRows_) return;
    fixedRows_ = n;
    allChanged();
}

void FlexGridModel::setFixedCols(int n)
{
    n = std::clamp(n, 0, cols_);
    if (n == fixedCols_) return;
    fixedCols_ = n;
    allChanged();
}

int FlexGridModel::alignment(int col) const
{
    return col >= 0 && col < cols_ ? align_[size_t(col)] : -1;
}

void FlexGridModel::setAlignment(int col, int align)
{
    if (col < 0 || col >= cols_) return;
    // 0 is left, 1 right and 2 centred; any other value becomes -1, general alignment.
    align_[size_t(col)] = static_cast<signed char>(align >= 0 && align <= 2 ? align : -1);
    // Without rows there is no valid index to name in the signal.
    if (rows() > 0) emit dataChanged(index(0, col), index(rows() - 1, col), {Qt::TextAlignmentRole});
}

// ---- styles

const FlexGridModel::Style& FlexGridModel::styleOf(int row, int col) const
{
    if (!contains(row, col)) return palette_[0];
    const auto& s = rows_[size_t(row)].styles;
    if (!s || size_t(col) >= s->size()) return palette_[0];
    // A style list may be shorter than the row, and the cells beyond it are plain. The reference
    // points into palette_, so it is not to be held across a call that may add a style.
    return palette_[(*s)[size_t(col)]];
}

quint32 FlexGridModel::styleIndex(const Style& s)
{
    // The palette holds the few distinct looks a grid uses.
    for (size_t i = 0; i < palette_.size(); ++i)
        if (palette_[i] == s) return quint32(i);
    // Styles no longer in use stay in the palette until clearAll or bind cuts it back to the plain
    // one.
    palette_.push_back(s);
    return quint32(palette_.size() - 1);
}

void FlexGridModel::setStyle(int row, int col, const Style& s)
{
    if (!contains(row, col)) return;
    // Returning here keeps an unchanged cell from allocating a style list for its row.
    if (styleOf(row, col) == s) return;
    auto& st = rows_[size_t(row)].styles;
    const quint32 i = styleIndex(s);
    if (!st) st = std::make_unique<std::vector<quint32>>();
    if (st->size() <= size_t(col)) st->resize(size_t(col) + 1, 0);
    (*st)[size_t(col)] = i;
    // Once every cell of the row is plain again the list is dropped, and the row is back to
    // costing a null pointer.
    if (std::all_of(st->begin(), st->end(), [](quint32 v) { return v == 0; })) st.reset();
    const QModelIndex x = index(row, col);
    emit dataChanged(x, x, {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}

quint32 FlexGridModel::backColor(int row, int col) const
{
    return styleOf(row, col).back;
}

quint32 FlexGridModel::foreColor(int row, int col) const
{
    return styleOf(row, col).fore;
}

bool FlexGridModel::bold(int row, int col) const
{
    return styleOf(row, col).bold;
}

void FlexGridModel::setBackColor(int row, int col, quint32 c)
{
    // This has to be a copy: setStyle may grow the palette, and a reference into it could then
    // dangle. The other setters below copy for the same reason.
    Style s = styleOf(row, col);
    s.back = c;
    setStyle(row, col, s);
}

void FlexGridModel::setForeColor(int row, int col, quint32 c)
{
    Style s = styleOf(row, col);
    s.fore = c;
    setStyle(row, col, s);
}

void FlexGridModel::setBold(int row, int col, bool on)
{
    Style s = styleOf(row, col);
    s.bold = on;
    setStyle(row, col, s);
}

void FlexGridModel::setColors(int row, int col, quint32 back, quint32 fore)
{
    // Bold is carried over from the present style, and both colours change with a single signal.
    Style s = styleOf(row, col);
    s.back = back;
    s.fore = fore;
    setStyle(row, col, s);
}

// ---- whole-grid operations

void FlexGridModel::clearAll()
{
    for (Row& r : rows_) {
        r.cells.reset();
        r.styles.reset();
    }
    // The palette may shrink only after the rows have dropped their lists, whose indices would
    // otherwise point past its end.
    palette_.resize(1);
    allChanged();
}

void FlexGridModel::appendRow(const QList<QStringView>& cells)
{
    thread_local RowBuilder b;
    b.reset();
    // Cells beyond the last column are discarded; a shorter list leaves the remaining columns
    // empty.
    const int n = std::min(int(cells.size()), cols_);
    for (int c = 0; c < n; ++c) b.add(cells[c]);
    beginInsertRows({}, rows(), rows());
    rows_.push_back(Row{makeBlock(b.text.data(), b.ends.data(), quint32(b.ends.size())), nullptr});
    endInsertRows();
}

void FlexGridModel::removeRow(int row)
{
    if (row < 0 || row >= rows()) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    fixedRows_ = std::min(fixedRows_, rows());
}

QString BoundRow::text(int col) const
{
    // Replaced texts take precedence over the bound ones. The bound bytes lie in the buffer that
    // bind overwrites at the next record, so a BoundRow is good only inside the hook.
    for (auto it = texts_.rbegin(); it != texts_.rend(); ++it)
        if (it->first == col) return it->second;
    if (col < 0 || col >= cols_) return {};
    const quint32 start = col > 0 ? ends_[col - 1] : 0;
    return QString::fromUtf8(bytes_ + start, qsizetype(ends_[col] - start));
}

bool BoundRow::textIs(int col, QStringView s) const
{
    for (auto it = texts_.rbegin(); it != texts_.rend(); ++it)
        if (it->first == col) return it->second == s;
    // Outside the row a cell counts as empty, in agreement with text().
    if (col < 0 || col >= cols_) return s.isEmpty();
    const quint32 start = col > 0 ? ends_[col - 1] : 0;
    // Compares UTF-8 with UTF-16 directly, so a hook can test a column on every record without
    // building a QString.
    return QAnyStringView::equal(QUtf8StringView(bytes_ + start, qsizetype(ends_[col] - start)), s);
}

void BoundRow::setText(int col, const QString& text)
{
    // Columns are counted from the grid's first, fixed ones included: with one fixed column, the
    // first field of the query is column 1.
    if (col < 0 || col >= cols_) return;
    // One entry per column is kept, so a second change to the same column replaces the first.
    for (auto& t : texts_)
        if (t.first == col) {
            t.second = text;
            return;
        }
    texts_.emplace_back(col, text);
}

void BoundRow::setColors(quint32 back, quint32 fore)
{
    // The flag, not the colour values, tells bind that the hook asked for colours, since they stay
    // in the reused object from an earlier row.
    coloured_ = true;
    back_ = back;
    fore_ = fore;
}

void bindRows(FlexGrid* grid, QSqlQuery& query, const std::function<void(BoundRow&)>& eachRow)
{
    FlexGridModel* m = grid->gridModel();
    // FlexGrid::bind takes only the query, so the hook travels to the model through this field.
    m->nextHook_ = eachRow;
    // A bind that fails before it reads the rows must not leave the hook to the next one.
    struct Forget {
        FlexGridModel* m;
        ~Forget() { m->nextHook_ = {}; }
    } forget{m};
    grid->bind(query);
}

void FlexGridModel::bind(QSqlQuery& q)
{
    // The hook is taken out at once, so it serves this bind and no later one. A moved-from
    // std::function has no specified content, which is why the field is also emptied by hand.
    const std::function<void(BoundRow&)> eachRow = std::move(nextHook_);
    nextHook_ = {};
    const QSqlRecord rec = q.record();
    const int n = int(rec.count());
    const int fc = fixedCols_;
    const int width = fc + n;
    // The scale of each DECIMAL column (the driver may deliver it as a double).
    std::vector<int> decimals(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        const int p = f.precision();
        const int t = f.metaType().id();
        // Only a floating value with a scale from 0 to 30 gets fixed decimals; the upper bound
        // also keeps the text within the room appendValue reserves.
        if ((t == QMetaType::Double || t == QMetaType::Float) && p >= 0 && p <= 30) decimals[size_t(i)] = p;
    }

    beginResetModel();
    rows_.clear();
    palette_.resize(1);
    cols_ = width;
    // The columns that remain keep the alignment set before the bind; new ones start as general.
    align_.resize(size_t(width), -1);
    // Row 0 takes the titles even when no row is fixed. With two fixed rows the second stays empty
    // and the records start at row 2.
    const int first = std::max(1, fixedRows_);
    // The driver gives -1 when it does not know the size, as with a forward-only query; then room
    // for one record is reserved and the list grows as it is read.
    const int expected = q.size();
    rows_.reserve(size_t(first) + (expected > 0 ? size_t(expected) : 1));

    RowBuilder b;
    // Title row: the result's column names after the fixed columns.
    for (int c = 0; c < fc; ++c) b.ends.push_back(0);
    for (int i = 0; i < n; ++i) b.add(QStringView(rec.fieldName(i)));
    rows_.push_back(Row{makeBlock(b.text.data(), b.ends.data(), quint32(b.ends.size())), nullptr});
    rows_.resize(size_t(first));

    // One row per record: every value is written straight into one buffer and packed
    // into the row's single block.
    std::string& buf = b.text;
    // The entries of the fixed columns stay 0, so those cells are empty in each record. With one
    // fixed column and the values "12" and "AB" the ends are 0, 2, 4.
    std::vector<quint32> ends(size_t(width), 0);
    QStringEncoder& utf8 = b.utf8;
    BoundRow bound;  // one for every row: its list of replaced texts keeps its room
    const auto readRecord = [&] {
        // Each record overwrites the bytes of the one before, which already has its own packed
        // copy.
        size_t pos = 0;
        for (int i = 0; i < n; ++i) {
            pos = appendValue(buf, pos, q.value(i), decimals[size_t(i)], utf8);
            ends[size_t(fc + i)] = quint32(pos);
        }
        if (!eachRow) {
            rows_.push_back(Row{makeBlock(buf.data(), ends.data(), quint32(width)), nullptr});
            return;
        }
        BoundRow& r = bound;
        // The index the row will have once it is pushed, counting the title and fixed rows.
        r.row_ = int(rows_.size());
        r.cols_ = width;
        r.bytes_ = buf.data();
        r.ends_ = ends.data();
        r.texts_.clear();
        r.coloured_ = false;
        // The hook runs in the middle of the model reset, before this row is in the grid; its
        // changes are gathered in the BoundRow and applied below.
        eachRow(r);
        Row row;
        if (r.texts_.empty()) {
            row.cells = makeBlock(buf.data(), ends.data(), quint32(width));
        } else {
            // The row's cells again, the replaced ones in place of their bound texts.
            thread_local RowBuilder edited;
            edited.reset();
            for (int c = 0; c < width; ++c) {
                const auto t = std::find_if(r.texts_.begin(), r.texts_.end(), [c](const auto& e) { return e.first == c; });
                if (t != r.texts_.end()) {
                    edited.add(QStringView(t->second));
                } else {
                    const quint32 start = c > 0 ? ends[size_t(c - 1)] : 0;
                    edited.add(QByteArrayView(buf.data() + start, qsizetype(ends[size_t(c)] - start)));
                }
            }
            row.cells = makeBlock(edited.text.data(), edited.ends.data(), quint32(edited.ends.size()));
        }
        if (r.coloured_) {
            const quint32 style = styleIndex(Style{r.back_, r.fore_, false});
            // The colour covers the whole width, fixed columns included. Style 0 is the plain look
            // and needs no list.
            if (style != 0) row.styles = std::make_unique<std::vector<quint32>>(size_t(width), style);
        }
        rows_.push_back(std::move(row));
    };
    // Where the query stands decides how it is read: a fresh one is walked with next(); one
    // already on a record is first rewound if it can go back, and otherwise read from that record
    // on.
    if (q.at() == QSql::BeforeFirstRow) {
        while (q.next()) readRecord();
    } else if (q.isValid()) {
        // A caller that looked whether there are rows stands on the first record.
        if (!q.isForwardOnly()) q.first();
        readRecord();
        while (q.next()) readRecord();
    } else if (!q.isForwardOnly() && q.first()) {
        // Reached by a scrollable query that was already read to its end: it is rewound and read
        // again. A forward-only one in that state yields no records.
        readRecord();
        while (q.next()) readRecord();
    }
    if (rows_.size() == size_t(first)) rows_.emplace_back();  // no record: one empty row
    fixedRows_ = std::min(fixedRows_, rows());
    endResetModel();
}

void FlexGridModel::sortRows(int first, int col, int how)
{
    // The modes go in pairs: 1 and 2 generic, 3 and 4 numeric, 5 and 6 text ignoring case, 7 and 8
    // text with case; the odd one ascends and the even one descends. Other values, a column
    // outside the grid or fewer than two rows to sort leave everything as it is.
    if (how < 1 || how > 8 || col < 0 || col >= cols_ || first >= rows() - 1) return;
    first = std::max(first, 0);
    const size_t count = rows_.size() - size_t(first);
    struct Key {
        QString text;
        std::optional<double> number;
    };
    // Texts are decoded and parsed once per row here, not at every comparison of the sort.
    std::vector<Key> keys(count);
    const bool numericKeys = how <= 4;
    for (size_t i = 0; i < count; ++i) {
        keys[i].text = text(first + int(i), col);
        if (numericKeys) keys[i].number = numberOf(keys[i].text);
    }
    const bool descending = how % 2 == 0;
    // Generic order: empty cells, then numbers by value, then texts ignoring case (a
    // total order, so mixed columns sort consistently).
    const auto less = [&](const Key& a, const Key& b) -> bool {
        switch (how) {
        case 1:
        case 2: {
            // Ascending, the cells "abc", "10", "" and "9" come out as "", "9", "10", "abc": the
            // rank decides first, and only cells of equal rank are compared by content.
            const int ra = a.text.isEmpty() ? 0 : a.number ? 1 : 2;
            const int rb = b.text.isEmpty() ? 0 : b.number ? 1 : 2;
            if (ra != rb) return ra < rb;
            if (ra == 1) return *a.number < *b.number;
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        }
        case 3:
        case 4:
            // A cell that is not a number counts as 0, so it sorts between the negative and the
            // positive figures.
            return a.number.value_or(0.0) < b.number.value_or(0.0);
        case 5:
        case 6:
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        default:
            return a.text.compare(b.text, Qt::CaseSensitive) < 0;
        }
    };
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        // Descending swaps the arguments instead of reversing the result, so rows with equal keys
        // keep their earlier order in both directions.
        return descending ? less(keys[y], keys[x]) : less(keys[x], keys[y]);
    });
    emit layoutAboutToBeChanged();
    std::vector<Row> sorted;
    sorted.reserve(count);
    // Whole rows are moved, so colours and bold travel with the texts and no block is copied.
    for (size_t i : order) sorted.push_back(std::move(rows_[size_t(first) + i]));
    std::move(sorted.begin(), sorted.end(), rows_.begin() + first);
    emit layoutChanged();
}

qint64 FlexGridModel::memoryBytes() const
{
    // What the allocator hands out for a block of n bytes: n plus its 8-byte header,
    // rounded up to 16, at least 32.
    const auto chunk = [](qint64 n) { return n == 0 ? 0 : std::max<qint64>(32, (n + 8 + 15) & ~qint64(15)); };
    // By that rule a 19-byte block counts (19 + 23) & ~15 = 32 bytes and a 30-byte one 48. Vectors
    // are counted by capacity, which is what they hold, not by the entries in use.
    qint64 total = qint64(sizeof(*this)) + chunk(qint64(rows_.capacity() * sizeof(Row)));
    for (const Row& r : rows_) {
        total += chunk(blockSize(r.cells));
        if (r.styles) total += chunk(sizeof(std::vector<quint32>)) + chunk(qint64(r.styles->capacity() * sizeof(quint32)));
    }
    total += chunk(qint64(palette_.capacity() * sizeof(Style))) + chunk(qint64(align_.capacity()));
    return total;
}

// ======================================================================= the grid

namespace {
// Cells without Qt's own focus frame (the grid draws its FocusRect itself), their text
// FlexGrid::kCellMargin pixels from the cell's sides; a text wider than its column ends in
// "…" (FlexGrid::fitText), so that a cut figure never reads as another.
class NoFocusFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        o.state &= ~QStyle::State_HasFocus;
        // The text is taken out of the option before the style draws, so the style paints only the
        // background and the selection, and the text is drawn below with the grid's own cut.
        const QString text = o.text;
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        if (text.isEmpty()) return;
        const QPalette::ColorGroup group = (o.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setFont(o.font);
        painter->setPen(o.palette.color(group, (o.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        const QRect r = o.rect.adjusted(FlexGrid::kCellMargin, 0, -FlexGrid::kCellMargin, 0);
        // The clip is the full cell, margins included, so that no glyph spills into a neighbouring
        // column.
        painter->setClipRect(o.rect);
        painter->drawText(r, int(o.displayAlignment) | Qt::TextSingleLine,
                          FlexGrid::fitText(QFontMetrics(o.font), text, r.width()));
        painter->restore();
    }
};
}  // namespace

FlexGrid::FlexGrid(QWidget* parent, const char* name, int left, int top, int width, int height)
    : Control<QTableView>(parent, name, left, top, width, height),
      model_(std::make_unique<FlexGridModel>())
{
    setModel(model_.get());
    setItemDelegate(new NoFocusFrame(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The style's own minimum would otherwise widen columns that are set to only a few twips.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kColPixels);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowPixels);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setAutoScroll(true);
    // Tracking makes move events arrive with no button down, so MouseRow and MouseCol follow the
    // pointer.
    viewport()->setMouseTracking(true);
    // -1 stands for a column still at the default width.
    colWidth_.assign(size_t(model_->cols()), -1);

    // Keyboard moves of the view's current cell are the grid's Row and Col.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        // Signals raised while the grid itself changes the model or the selection are ignored;
        // otherwise Qt's choice of a new current cell would replace row_ and col_.
        if (syncing_ || !cur.isValid()) return;
        row_ = cur.row();
        col_ = cur.column();
    });
    syncCurrent();
}

FlexGrid::~FlexGrid()
{
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

// ---- size

int FlexGrid::Rows() const
{
    return model_->rows();
}

void FlexGrid::setRows(int n)
{
    if (n < 0) return;
    syncing_ = true;
    model_->setRows(n);
    syncing_ = false;
    // The current row stays within the grid: row 7 becomes 4 when 5 rows remain, and an empty grid
    // has row -1. Growing again from empty brings it back to 0.
    row_ = std::clamp(row_, n > 0 ? 0 : -1, n - 1);
    scheduleSync();
}

int FlexGrid::Cols() const
{
    return model_->cols();
}

void FlexGrid::setCols(int n)
{
    if (n < 0) return;
    syncing_ = true;
    model_->setCols(n);
    syncing_ = false;
    col_ = std::clamp(col_, n > 0 ? 0 : -1, n - 1);
    // Columns that have just been added get their width entry and default size here.
    applyColumns();
    scheduleSync();
}

int FlexGrid::FixedRows() const
{
    return model_->fixedRows();
}

void FlexGrid::setFixedRows(int n)
{
    model_->setFixedRows(n);
    scheduleSync();
}

int FlexGrid::FixedCols() const
{
    return model_->fixedCols();
}

void FlexGrid::setFixedCols(int n)
{
    model_->setFixedCols(n);
    scheduleSync();
}

// ---- texts and the current cell

QString FlexGrid::fitText(const QFontMetrics& fm, const QString& text, int room)
{
    // A text may take one of its margins: it still shows whole inside the cell.
    if (fm.horizontalAdvance(text) <= room + kCellMargin) return text;
    // The leading characters stay (a figure keeps its highest digits) and the mark shows
    // where the rest was cut; a column too narrow even for the mark shows the mark alone.
    const QString cut = fm.elidedText(text, Qt::ElideRight, room);
    return cut.isEmpty() ? QString(QChar(0x2026)) : cut;
}

QString FlexGrid::shownText(int row, int col) const
{
    const QString text = TextMatrix(row, col);
    if (text.isEmpty() || !model_->contains(row, col)) return text;
    // The measure uses the font the delegate draws with: bold for a bold cell, otherwise the
    // grid's own.
    const QVariant f = model_->data(model_->index(row, col), Qt::FontRole);
    const QFont font = f.isValid() ? f.value<QFont>() : this->font();
    // The grid line takes the column's last pixel.
    return fitText(QFontMetrics(font), text, columnWidth(col) - (showGrid() ? 1 : 0) - 2 * kCellMargin);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return model_->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    // Writing outside the grid is logged and dropped, while reading outside it quietly gives an
    // empty text.
    if (!model_->contains(row, col)) {
        qWarning("FlexGrid %s: TextMatrix(%d, %d) is outside the grid", qPrintable(objectName()), row, col);
        return;
    }
    model_->setText(row, col, text);
}

int FlexGrid::Row() const
{
    return row_;
}

void FlexGrid::setRow(int r)
{
    if (r < 0 || r >= Rows()) {
        qWarning("FlexGrid %s: Row %d is outside the grid", qPrintable(objectName()), r);
        return;
    }
    // The new row counts at once for Text and the Cell properties; only the visible selection
    // waits for the queued sync.
    row_ = r;
    scheduleSync();
}

int FlexGrid::Col() const
{
    return col_;
}

void FlexGrid::setCol(int c)
{
    if (c < 0 || c >= Cols()) {
        qWarning("FlexGrid %s: Col %d is outside the grid", qPrintable(objectName()), c);
        return;
    }
    col_ = c;
    scheduleSync();
}

QString FlexGrid::Text() const
{
    return model_->text(row_, col_);
}

void FlexGrid::setText(const QString& t)
{
    setTextMatrix(row_, col_, t);
}

void FlexGrid::setCurrentCell(int row, int col)
{
    if (!model_->contains(row, col)) return;
    row_ = row;
    col_ = col;
    // Synced at once, unlike setRow and setCol, so the selection already shows the cell when a
    // click handler runs next.
    syncCurrent();
}

void FlexGrid::scheduleSync()
{
    if (syncPending_) return;
    // Code that sets Row and Col in a long loop queues a single sync, which shows the last cell
    // set. The queued call looks at the flag again because a key, a focus change or setCurrentCell
    // may have synced first, and Qt drops it if the grid is gone.
    syncPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (syncPending_) syncCurrent();
        },
        Qt::QueuedConnection);
}

void FlexGrid::syncCurrent()
{
    syncPending_ = false;
    QItemSelectionModel* sel = selectionModel();
    if (!sel) return;
    syncing_ = true;
    const QModelIndex idx = model_->index(row_, col_);
    // An empty grid has row or column -1, which gives no valid index, so nothing stays current or
    // selected.
    if (!idx.isValid()) {
        sel->clearSelection();
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else if (row_ < model_->fixedRows()) {
        // A fixed row can be current (VB's Row = 0) but is never shown selected.
        sel->clearSelection();
        sel->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    } else {
        sel->setCurrentIndex(idx, byRow_ ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                         : QItemSelectionModel::ClearAndSelect);
    }
    syncing_ = false;
}

// ---- columns and rows

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    const int w = colWidth_[size_t(col)];
    // The width is given back in the twips that were set, without the loss of a trip through
    // pixels. Only a default column is measured on the screen.
    if (w >= 0) return w;
    return twips(columnWidth(col));
}

void FlexGrid::setColWidth(int col, int tw)
{
    if (col == -1) {
        // Every column at once.
        for (int c = 0; c < Cols(); ++c) setColWidth(c, tw);
        return;
    }
    if (col < 0 || col >= Cols()) {
        qWarning("FlexGrid %s: ColWidth(%d) is outside the grid", qPrintable(objectName()), col);
        return;
    }
    // Any negative width means the default and is kept as -1; 0 hides the column.
    colWidth_[size_t(col)] = tw < 0 ? -1 : tw;
    const int w = colWidth_[size_t(col)];
    setColumnHidden(col, w == 0);
    // A width above 0 but under one pixel is raised to 1, so only an exact 0 makes a column
    // disappear.
    if (w != 0) setColumnWidth(col, w < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, px(w)));
}

void FlexGrid::applyColumns()
{
    // The list follows the column count: widths beyond the last column are forgotten, so a column
    // added later starts at the default.
    colWidth_.resize(size_t(Cols()), -1);
    for (int c = 0; c < Cols(); ++c) {
        const int w = colWidth_[size_t(c)];
        setColumnHidden(c, w == 0);
        if (w != 0) setColumnWidth(c, w < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, px(w)));
    }
}

void FlexGrid::setColAlignment(int col, int align)
{
    model_->setAlignment(col, align);
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows()) return 0;
    return isRowHidden(row) ? 0 : twips(rowHeight(row));
}

void FlexGrid::setRowHeight(int row, int tw)
{
    if (row < 0 || row >= Rows()) return;
    setRowHidden(row, tw == 0);
    // Heights follow the rule of the widths: 0 hides the row and a negative value restores the
    // default. They are kept only by the view, so RowHeight returns the value after rounding to
    // pixels.
    if (tw != 0) QTableView::setRowHeight(row, tw < 0 ? kRowPixels : std::max(1, px(tw)));
}

// ---- colours

quint32 FlexGrid::CellBackColor() const
{
    return model_->backColor(row_, col_);
}

void FlexGrid::setCellBackColor(quint32 c)
{
    // Acts on row_ and col_, so it is right even while the selection has yet to catch up.
    model_->setBackColor(row_, col_, c);
}

quint32 FlexGrid::CellForeColor() const
{
    return model_->foreColor(row_, col_);
}

void FlexGrid::setCellForeColor(quint32 c)
{
    model_->setForeColor(row_, col_, c);
}

bool FlexGrid::CellFontBold() const
{
    return model_->bold(row_, col_);
}

void FlexGrid::setCellFontBold(bool b)
{
    model_->setBold(row_, col_, b);
}

void FlexGrid::setCellColors(int row, int col, quint32 back, quint32 fore)
{
    model_->setColors(row, col, back, fore);
}

void FlexGrid::setRowColors(int row, quint32 back, quint32 fore)
{
    for (int c = 0; c < Cols(); ++c) model_->setColors(row, c, back, fore);
}

quint32 FlexGrid::cellBackColor(int row, int col) const
{
    return model_->backColor(row, col);
}

quint32 FlexGrid::cellForeColor(int row, int col) const
{
    return model_->foreColor(row, col);
}

void FlexGridModel::allChanged(const QList<int>& roles)
{
    // The corner indices exist only when there is at least one cell. An empty role list tells Qt
    // that every role may have changed.
    if (rows() > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows() - 1, cols_ - 1), roles);
}

void FlexGridModel::setFixedBack(quint32 c)
{
    fixedBack_ = c;
    allChanged({Qt::BackgroundRole});
}

void FlexGridModel::setCellBack(quint32 c)
{
    cellBack_ = c;
    allChanged({Qt::BackgroundRole});
}

quint32 FlexGrid::BackColorFixed() const
{
    return model_->fixedBack();
}

void FlexGrid::setBackColorFixed(quint32 c)
{
    model_->setFixedBack(c);
}

void FlexGrid::setBackColorBkg(quint32 c)
{
    // The area beyond the last row and column takes the colour; the cells stay white, as
    // the grid's own back colour is.
    QPalette p = palette();
    p.setColor(QPalette::Base, vbColor(c));
    setPalette(p);
    // White is not 0, so it counts as set, and cells with no colour of their own stop showing the
    // palette base changed above.
    model_->setCellBack(0xFFFFFF);
}

void FlexGrid::setGridColor(quint32 c)
{
    // The grid line colour is reached through a style sheet, and this call replaces any sheet the
    // grid already had.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(vbColor(c).name()));
}

void FlexGrid::setBackColorSel(quint32 c)
{
    QPalette p = palette();
    // The high bit marks a VB system colour, which is an index and not an RGB value; the
    // application's own highlight is used in its place.
    if (c & 0x80000000u)
        p.setColor(QPalette::Highlight, QApplication::palette(this).color(QPalette::Highlight));
    else
        p.setColor(QPalette::Highlight, vbColor(c));
    setPalette(p);
}

void FlexGrid::setFocusRect(int f)
{
    focusRect_ = f;
    viewport()->update();
}

void FlexGrid::paintEvent(QPaintEvent* e)
{
    Control<QTableView>::paintEvent(e);
    if (focusRect_ == 0 || !hasFocus()) return;
    const QRect cell = visualRect(model_->index(row_, col_));
    // A hidden or scrolled-out current cell gets no frame.
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) return;
    QPainter p(viewport());
    QPen pen(palette().color(QPalette::WindowText));
    if (focusRect_ == 1) {
        pen.setStyle(Qt::DotLine);
        pen.setWidth(1);
        p.setPen(pen);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // drawn one smaller to stay in the cell.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    } else {
        pen.setWidth(2);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        // Half of the two-pixel stroke falls on each side of the line, so an inset of 1 keeps all
        // of it inside the cell.
        p.drawRect(cell.adjusted(1, 1, -1, -1));
    }
}

void FlexGrid::Refresh()
{
    viewport()->update();
}

// ---- rows

void FlexGrid::Clear()
{
    model_->clearAll();
}

void FlexGrid::AddItem(const QString& tabSeparated)
{
    syncing_ = true;
    // The pieces between tabs fill the row from column 0, fixed columns included.
    model_->appendRow(QStringView(tabSeparated).split(u'\t'));
    syncing_ = false;
    scheduleSync();
}

void FlexGrid::RemoveItem(int row)
{
    if (row < FixedRows() || row >= Rows()) {
        qWarning("FlexGrid %s: RemoveItem(%d) is not a data row", qPrintable(objectName()), row);
        return;
    }
    syncing_ = true;
    model_->removeRow(row);
    syncing_ = false;
    // The current row keeps its number, so after a removal at or above it the record that moved up
    // becomes current; only the end of the grid pulls it back.
    if (row_ >= Rows()) row_ = Rows() - 1;
    scheduleSync();
}

void FlexGrid::setSort(int how)
{
    syncing_ = true;
    // The sort key is the current column, so Col must be set before Sort. The current row stays at
    // its position and does not follow its record.
    model_->sortRows(FixedRows(), col_, how);
    syncing_ = false;
    scheduleSync();
}

void FlexGrid::bind(QSqlQuery& query)
{
    // A query that did not run is reported by an exception before the grid is touched, so the old
    // rows stay.
    if (!query.isActive())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"), query.lastError().text(),
                      query.lastError().nativeErrorCode().toInt());
    syncing_ = true;
    model_->bind(query);
    syncing_ = false;
    // The first record becomes current, or the empty row when there is none. Row 0 is skipped even
    // without fixed rows, because it holds the titles.
    row_ = std::min(std::max(1, FixedRows()), Rows() - 1);
    col_ = std::min(FixedCols(), Cols() - 1);
    applyColumns();
    scheduleSync();
}

// ---- mouse

bool FlexGrid::cellAt(const QPoint& pos, int& row, int& col) const
{
    const QModelIndex idx = indexAt(pos);
    row = idx.isValid() ? idx.row() : -1;
    col = idx.isValid() ? idx.column() : -1;
    return idx.isValid();
}

int FlexGrid::MouseRow() const
{
    return mouseRow_;
}

int FlexGrid::MouseCol() const
{
    return mouseCol_;
}

void FlexGrid::setSelectionByRow(bool on)
{
    byRow_ = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Setting the current cell again redraws the selection in its new shape, a whole row or a
    // single cell.
    syncCurrent();
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    // Keys move from the current cell that code has set.
    if (syncPending_) syncCurrent();
    Control<QTableView>::keyPressEvent(e);
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    // Qt's view picks a current cell for itself when it takes the focus without one; syncing first
    // makes it start from the cell that code set.
    if (syncPending_) syncCurrent();
    Control<QTableView>::focusInEvent(e);
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    int r, c;
    const bool onCell = cellAt(e->position().toPoint(), r, c);
    // Recorded before the button is checked, so a press of the right button also updates them;
    // both are -1 outside the cells.
    mouseRow_ = r;
    mouseCol_ = c;
    // The base class is not called: the grid handles the press itself, so Qt starts no selection
    // or drag of its own.
    if (e->button() != Qt::LeftButton) return;
    pressed_ = false;
    afterDouble_ = false;
    if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
    if (!onCell) return;
    setCurrentCell(r, c);
    pressed_ = true;
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // Qt sends press, release, double click, release. The second release finds afterDouble_ set
    // and fires no further Click, and a release whose press missed the cells fires none either.
    const bool click = pressed_ && !afterDouble_;
    pressed_ = false;
    afterDouble_ = false;
    if (click) fire(Click);  // last use of this grid: the handler may close the screen
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    int r, c;
    const bool onCell = cellAt(e->position().toPoint(), r, c);
    mouseRow_ = r;
    mouseCol_ = c;
    if (e->button() != Qt::LeftButton || !onCell) return;
    setCurrentCell(r, c);
    // Both flags are set before the handler runs, since the handler may destroy the grid.
    pressed_ = false;
    afterDouble_ = true;
    fire(DblClick);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    int r, c;
    cellAt(e->position().toPoint(), r, c);
    mouseRow_ = r;
    mouseCol_ = c;
    // No drag selection: VB's Row stays where the button went down.
    if (e->buttons() == Qt::NoButton) QTableView::mouseMoveEvent(e);
}

void FlexGrid::clickCell(int row, int col)
{
    if (!model_->contains(row, col)) return;
    mouseRow_ = row;
    mouseCol_ = col;
    // Repeats in code what a press and release on the cell do, apart from taking the focus.
    setCurrentCell(row, col);
    fire(Click);
}

void FlexGrid::dblClickCell(int row, int col)
{
    if (!model_->contains(row, col)) return;
    QPointer<FlexGrid> guard(this);
    // Click comes before DblClick, in the order a real double click raises them.
    clickCell(row, col);
    if (!guard) return;  // the click closed the screen
    fire(DblClick);
}

qint64 FlexGrid::memoryBytes() const
{
    return model_->memoryBytes();
}

}  // namespace rt
