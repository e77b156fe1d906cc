#include "lookup/Lookup.h"

#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"
#include "runtime/Formats.h"

#include <QSqlQuery>

namespace lookup {

bool deliver(std::span<const Target> table, const QString& tag, const Row& row)
{
    for (const Target& t : table) {
        if (tag == QLatin1String(t.tag)) {
            t.write(row);
            return true;
        }
    }
    return false;
}

Row rowOf(const rt::FlexGrid* grid, int row)
{
    Row cells;
    if (row < grid->FixedRows() || row >= grid->Rows()) return cells;
    const int cols = grid->Cols();
    cells.reserve(cols);
    for (int c = 0; c < cols; ++c) cells << grid->TextMatrix(row, c);
    return cells;
}

bool pickable(const rt::FlexGrid* grid, int row, int codeCol)
{
    if (row < grid->FixedRows() || row >= grid->Rows() || codeCol >= grid->Cols()) return false;
    return !grid->TextMatrix(row, codeCol).trimmed().isEmpty();
}

std::optional<qlonglong> codeOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

void clearToEmptyRow(rt::FlexGrid* grid)
{
    grid->Clear();
    grid->setRows(2);
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->setTextMatrix(0, c, QString());
        grid->setTextMatrix(1, c, QString());
    }
}

void fill(rt::FlexGrid* grid, QSqlQuery& query)
{
    // The grid binds a query that stands on its first record.
    if (query.isActive() && query.next())
        grid->bind(query);
    else
        clearToEmptyRow(grid);
}

void setWidths(rt::FlexGrid* grid, std::initializer_list<int> twips)
{
    int c = 0;
    for (int w : twips) {
        if (c >= grid->Cols()) break;
        grid->setColWidth(c++, w);
    }
}

void setTitles(rt::FlexGrid* grid, std::initializer_list<const char*> titles)
{
    int c = 0;
    for (const char* t : titles) {
        if (c >= grid->Cols()) break;
        grid->setTextMatrix(0, c++, QString::fromUtf8(t));
    }
}

void home(rt::FlexGrid* grid)
{
    grid->setRow(0);
    grid->setCol(0);
}

void enterInSearch(rt::FlexGrid* grid, int codeCol, QWidget* searchField, int& keyAscii)
{
    keyAscii = 0;
    if (grid->Rows() <= 1) return;
    if (pickable(grid, 1, codeCol)) {
        grid->setRow(1);
        grid->setCol(codeCol);
        grid->setSelectionByRow(true);
        grid->setFocus(Qt::OtherFocusReason);
    } else {
        searchField->setFocus(Qt::OtherFocusReason);
    }
}

QString priceText(QStringView cell)
{
    // Fast path for "-1234.50": optional sign, digits without leading zero, point, two digits.
    const qsizetype n = cell.size();
    const qsizetype sign = (n > 0 && cell[0] == QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = n - sign - 3;
    bool plain = digits >= 1 && cell[n - 3] == QLatin1Char('.') && !(digits > 1 && cell[sign] == QLatin1Char('0'));
    bool zero = true;
    for (qsizetype i = sign; plain && i < n; ++i) {
        if (i == n - 3) continue;
        const QChar c = cell[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) plain = false;
        if (c != QLatin1Char('0')) zero = false;
    }
    if (!plain) {
        const auto d = rt::Decimal::fromSql(cell);
        return rt::Format(d.value_or(rt::Decimal()), QStringLiteral("#,##0.#0"));
    }
    QString out;
    out.reserve(n + digits / 3 + 1);
    if (sign && !zero) out += QLatin1Char('-');
    for (qsizetype i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) out += QLatin1Char('.');
        out += cell[sign + i];
    }
    out += QLatin1Char(',');
    out += cell.mid(n - 2);
    return out;
}

void armSearch(rt::Timer* timer)
{
    rt::arm(timer);
}

void flushSearch(rt::Timer* timer)
{
    timer->fireIfArmed();
}

}  // namespace lookup
