/*
 * Holds what the lookup dialogs share: search timing, grid filling, key handling, code checks and
 * delivery of the pick. Receiving screens register a write function under a dialog name and a
 * caller tag; pickRow checks the chosen row, copies its cells and hands them to the function found
 * under that pair. A row counts as pickable only with text in its code column, which is why the
 * blank row left by an empty search cannot be delivered.
 */
#include "lookup/Lookup.h"

#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "session/Comandos_Consultas.h"

#include <QHash>
#include <QSqlQuery>

namespace lookup {

namespace {
// Pick targets by dialog, then by tag. Filled by static objects of the receiving screens
// before main, so built on first use.
QHash<QString, QHash<QString, Write>>& registry()
{
    static QHash<QString, QHash<QString, Write>> r;
    return r;
}
}  // namespace

PickTarget::PickTarget(const char* dialog, const char* tag, Write write)
{
    QHash<QString, Write>& tags = registry()[QString::fromLatin1(dialog)];
    const QString t = QString::fromLatin1(tag);
    // A second target for the same pair would make the receiver ambiguous, so qFatal ends the
    // program.
    if (tags.contains(t)) qFatal("pick target %s registered twice for %s", tag, dialog);
    tags.insert(t, std::move(write));
}

// False means that no screen registered this pair and nothing was written.
bool deliver(const QString& dialog, const QString& tag, const Row& row)
{
    const auto d = registry().constFind(dialog);
    if (d == registry().constEnd()) return false;
    const auto t = d->constFind(tag);
    if (t == d->constEnd()) return false;
    (*t)(row);
    return true;
}

QStringList pickTags(const QString& dialog)
{
    // value() yields an empty table for an unknown dialog without adding an entry. The sort is
    // needed because QHash has no fixed order.
    QStringList tags = registry().value(dialog).keys();
    tags.sort();
    return tags;
}

Row rowOf(const rt::FlexGrid* grid, int row)
{
    Row cells;
    // Title rows and rows past the end give an empty Row, so a reader must check its size before
    // indexing.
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
    // Eighteen digits stay below the qlonglong maximum of about 9.2 times 10 to the 18th, so the
    // conversion cannot overflow. " 046 " gives 46, while "-5", "3M" and a blank text give
    // nothing.
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return t.toLongLong();
}

// Returns the code as the register stores it, not as typed: "007" is looked up as 7. Only
// existence is checked, so a disabled employee is found too.
std::optional<QString> partyCode(QSqlDatabase conn, Register reg, const QString& typed)
{
    const auto n = codeOf(typed);
    if (!n) return std::nullopt;
    QString sql;
    // Table names cannot be bound as parameters, hence one fixed statement per register. There is
    // no default, so a new Register value needs its own case.
    switch (reg) {
    case Register::Proveedores: sql = QStringLiteral("SELECT Cod_Proveedores FROM Proveedores WHERE Cod_Proveedores = ?"); break;
    case Register::Clientes: sql = QStringLiteral("SELECT Cod_Cliente FROM Clientes WHERE Cod_Cliente = ?"); break;
    case Register::Funcionarios: sql = QStringLiteral("SELECT Cod_Funcionario FROM Funcionarios WHERE Cod_Funcionario = ?"); break;
    case Register::Cuentas: sql = QStringLiteral("SELECT Cod_Cuenta FROM Cuentas WHERE Cod_Cuenta = ?"); break;
    case Register::Central_Costo:
        sql = QStringLiteral("SELECT Cod_Central_Costos FROM Central_Costo WHERE Cod_Central_Costos = ?");
        break;
    case Register::Tipo_Gasto: sql = QStringLiteral("SELECT Cod_Tipo_Gasto FROM Tipo_Gasto WHERE Cod_Tipo_Gasto = ?"); break;
    case Register::proyectos: sql = QStringLiteral("SELECT Cod_Proyecto FROM proyectos WHERE Cod_Proyecto = ? LIMIT 1"); break;
    case Register::produtos: sql = QStringLiteral("SELECT Cod_Produtos FROM produtos WHERE Cod_Produtos = ?"); break;
    case Register::Vehiculos: sql = QStringLiteral("SELECT Cod_Vehiculo FROM Vehiculos WHERE Cod_Vehiculo = ?"); break;
    case Register::Depositos: sql = QStringLiteral("SELECT Cod_Deposito FROM Depositos WHERE Cod_Deposito = ?"); break;
    }
    const QVariant v = rt::db::scalar(conn, sql, {*n});
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString().trimmed();
}

std::optional<QString> partyCode(Register reg, const QString& typed)
{
    return partyCode(Comandos_Consultas::MYCONEX(), reg, typed);
}

// Leaves a title row and one blank data row. The titles are erased as well, so callers that set
// their own must do so afterwards.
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
        // Surplus values are ignored, and columns without a value keep their width.
        if (c >= grid->Cols()) break;
        grid->setColWidth(c++, w);
    }
}

void setTitles(rt::FlexGrid* grid, std::initializer_list<const char*> titles)
{
    int c = 0;
    for (const char* t : titles) {
        if (c >= grid->Cols()) break;
        // Titles are read as UTF-8, which "Nº PROY." needs.
        grid->setTextMatrix(0, c++, QString::fromUtf8(t));
    }
}

void home(rt::FlexGrid* grid)
{
    grid->setFocusRect(kFocusRectLight);
    grid->setRow(0);
    grid->setCol(0);
}

// Moves from the search text to the first result, ready for a pick but not yet picked. Without a
// pickable first row the focus stays with the search text.
void enterInSearch(rt::FlexGrid* grid, int codeCol, QWidget* searchField, int& keyAscii)
{
    // Zero swallows the key, even when there is no row to go to.
    keyAscii = 0;
    if (grid->Rows() <= 1) return;
    if (pickable(grid, 1, codeCol)) {
        grid->setRow(1);
        grid->setCol(codeCol);
        grid->setBackColorSel(kHighlight);
        grid->setFocusRect(kFocusRectNone);
        grid->setSelectionByRow(true);
        grid->setFocus(Qt::OtherFocusReason);
    } else {
        searchField->setFocus(Qt::OtherFocusReason);
    }
}

QString priceText(QStringView cell)
{
    // A cell that cannot be read as a decimal is shown as a formatted zero.
    return rt::Format(rt::Decimal::fromSql(cell).value_or(rt::Decimal()), QStringLiteral("#,##0.#0"));
}

// The hidden label carries the caller's tag, which later selects the pick target. It sits on the
// layout's bottom line.
rt::Label* addTagLabel(rt::Form* d, const Layout& l, const char* name, const QString& caption)
{
    auto* tag = new rt::Label(d, name, Layout::kLeft, l.bottomTop(), 2535, 255, caption);
    tag->setVisible(false);
    return tag;
}

void searchKeyPress(rt::Form* dialog, rt::Timer* search, rt::FlexGrid* grid, int codeCol, QWidget* searchField,
                    int& keyAscii)
{
    if (keyAscii == rt::vbKeyReturn) {
        // The waiting search must run before the list is entered, or Enter would land on results
        // of an older text.
        flushSearch(search);
        enterInSearch(grid, codeCol, searchField, keyAscii);
    } else if (keyAscii == rt::vbKeyEscape) {
        keyAscii = 0;
        dialog->Unload();
    }
}

// False covers both an unpickable row and a tag without target. In the second case the row has
// already become current.
bool pickRow(rt::FlexGrid* grid, int row, int codeCol, const QString& dialog, const QString& tag,
             std::optional<int> currentCol)
{
    if (!pickable(grid, row, codeCol)) return false;
    grid->setRow(row);
    // The current column can differ from the code column; without a given one, the code column is
    // used.
    grid->setCol(currentCol.value_or(codeCol));
    return deliver(dialog, tag, rowOf(grid, row));
}

void armSearch(rt::Timer* timer)
{
    rt::arm(timer);
}

void flushSearch(rt::Timer* timer)
{
    // Runs a pending search now. Once the tick has set its interval to 0, a second flush finds
    // nothing to run.
    timer->fireIfArmed();
}

}  // namespace lookup
