/*
 * Prints listings line by line on an rt::Printer, whose font and print position carry over from
 * one call to the next. A caller prints the header, then the grid through rows(), then the closing
 * lines; document() wraps such a run and turns exceptions into an error text. Before printing a
 * further row or the closing lines, the code tries them out with measure() and breaks the page
 * when they would pass the printable height. The count of finished pages links the grid's page
 * lines to the number in the closing.
 */
#include "print/PrintedPage.h"

#include "runtime/Formats.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"

#include <QSettings>
#include <exception>

namespace cash {

// A count below 1 becomes 1: rows() compares for equality after at least one row, so a 0 would
// never match and only the height would end a page.
PrintedPage::PrintedPage(rt::Printer& printer, QList<TabColumn> columns, int rowsPerPage)
    : p_(printer), columns_(std::move(columns)), rowsPerPage_(rowsPerPage > 0 ? rowsPerPage : 1)
{
}

QString PrintedPage::companyName()
{
    return QStringLiteral("MARVO S.A.");
}

QString PrintedPage::webEmpresa()
{
    QSettings s(rt::Settings::file(), QSettings::IniFormat);
    return s.value(QStringLiteral("program/Web_Empresa")).toString().trimmed();
}

QString PrintedPage::rule()
{
    return QString(240, QLatin1Char('-'));
}

QString PrintedPage::cut(const QString& text, int keep)
{
    return keep > 0 ? text.left(keep) : text;
}

QString PrintedPage::fit(const rt::Printer& p, const QString& figure, int room)
{
    if (figure.isEmpty() || p.TextWidth(figure) <= room) return figure;
    const QString ellipsis(QChar(0x2026));
    // Drops one character at a time from the end: "123456" is tried as "12345…", then "1234…",
    // until one fits. When not even one character fits, the ellipsis stands alone, even if it is
    // wider than the room.
    for (qsizetype n = figure.size() - 1; n > 0; --n) {
        const QString shown = figure.left(n) + ellipsis;
        if (p.TextWidth(shown) <= room) return shown;
    }
    return ellipsis;
}

int PrintedPage::room(const rt::Printer& p, int tab, int next)
{
    const int x = p.columnX(tab);
    if (next <= 0) return p.ScaleWidth() - x;
    return p.columnX(next) - x - p.TextWidth(QStringLiteral(" "));
}

QString PrintedPage::fitColumn(const rt::Printer& p, const QString& figure, int tab, int next)
{
    return fit(p, figure, room(p, tab, next));
}

QString PrintedPage::fitBefore(const rt::Printer& p, const QString& text, int next)
{
    // The room starts at the current print position, so the caption must already be printed. A
    // position past the end gives a negative room, and the text shrinks to the ellipsis.
    const int end = next <= 0 ? p.ScaleWidth() : p.columnX(next) - p.TextWidth(QStringLiteral(" "));
    return fit(p, text, end - p.CurrentX());
}

bool PrintedPage::isFigure(const QString& text)
{
    // Separators alone are no figure, so "-" and an empty text give false. The order of the
    // characters is not checked: "1.234,50" passes, and so does a date such as "12-05-2024", while
    // "12 kg" does not.
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-') && c != QLatin1Char(' '))
            return false;
    }
    return digit;
}

QString PrintedPage::cell(const rt::Printer& p, const QString& text, int keep, bool figure, int tab, int next)
{
    if (!figure || !isFigure(text)) return cut(text, keep);
    // A figure the column's count of characters holds prints whole, as it always did; a
    // longer one is whole when it fits its room, else visibly cut.
    if (keep <= 0 || text.size() <= keep) return text;
    return fitColumn(p, text, tab, next);
}

QString PrintedPage::gridCell(const rt::Printer& p, const QString& text, int keep, bool figure, int tab, int next)
{
    // The row stays one line and no cell reaches the next column: what the count of
    // characters keeps is cut again, visibly, to the room the printer's font leaves it.
    const QString kept = figure && isFigure(text) ? text : cut(text, keep);
    return fitColumn(p, kept, tab, next);
}

void PrintedPage::font(const QString& name, double size, bool bold)
{
    if (!name.isEmpty()) p_.setFontName(name);
    p_.setFontSize(size);
    p_.setFontBold(bold);
}

void PrintedPage::emptyLine()
{
    p_.Print();
}

void PrintedPage::companyLine()
{
    p_.setFontSize(6);
    p_.Tab(20).PrintNoNewline(companyName());
    const QString web = webEmpresa();
    p_.Tab(165);
    if (!web.isEmpty()) p_.PrintNoNewline(web);
    p_.Print();
}

void PrintedPage::titleLine(const QString& title, int column)
{
    font(QStringLiteral("Consolas"), 18, true);
    p_.Tab(column).Print(title);
}

void PrintedPage::criteriaTitle()
{
    font(QStringLiteral("ARIAL"), 8, true);
    p_.Tab(25).PrintNoNewline(QStringLiteral("CRITERIOS DE BUSQUEDA:"));
}

void PrintedPage::criteriaLine(const QString& left, const QString& right)
{
    font(QStringLiteral("ARIAL"), 8, false);
    if (!left.isEmpty()) p_.Tab(20).PrintNoNewline(left);
    if (!right.isEmpty()) p_.Tab(105).PrintNoNewline(right);
    p_.Print();
}

void PrintedPage::ruleLine()
{
    font(QStringLiteral("ARIAL"), 6, false);
    p_.Tab(15).Print(rule());
}

void PrintedPage::header(const PageHeader& h)
{
    emptyLine();
    companyLine();
    titleLine(h.title, h.titleColumn);
    criteriaTitle();
    const QStringList right = {
        QStringLiteral("USUARIO:  ") + h.user,
        QStringLiteral("SUCURSAL:  ") + h.branch,
        QStringLiteral("EMITIDO EL:  ") + rt::Format(h.issued, QStringLiteral("dd/mm/yyyy hh:mm")),
        QStringLiteral("VERS. SIST:   ") + h.version,
    };
    // The shorter column is padded with empty texts: two criteria still give four lines, and six
    // criteria leave the right side empty on the last two.
    const qsizetype lines = std::max(h.criteria.size(), right.size());
    for (qsizetype i = 0; i < lines; ++i)
        criteriaLine(i < h.criteria.size() ? h.criteria[i] : QString(), i < right.size() ? right[i] : QString());
    ruleLine();
}

void PrintedPage::printRow(const QStringList& cells)
{
    font(QStringLiteral("ARIAL"), 6, false);
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const TabColumn& c = columns_[i];
        // Cells missing at the end of a short row print as empty, and cells beyond the columns are
        // ignored. The line stays open after the last cell; rows() ends it after the title row,
        // footer() at the end of a page.
        p_.Tab(c.tab);
        const QString text = gridCell(p_, i < cells.size() ? cells[i] : QString(), c.keep, c.figure, c.tab,
                                      i + 1 < columns_.size() ? columns_[i + 1].tab : 0);
        if (!text.isEmpty()) p_.PrintNoNewline(text);
    }
}

void PrintedPage::pageLine()
{
    p_.setFontSize(6);
    p_.Tab(20).PrintNoNewline(companyName());
    p_.Tab(95).PrintNoNewline(QStringLiteral("PAGINA: ") + QString::number(pages_));
    const QString web = webEmpresa();
    p_.Tab(165);
    if (!web.isEmpty()) p_.PrintNoNewline(web);
    p_.Print();
}

void PrintedPage::footer()
{
    p_.Print();
    ruleLine();
    p_.Print();
    pageLine();
}

void PrintedPage::breakPage()
{
    // Counted before the footer prints, so the first finished page reads "PAGINA: 1".
    ++pages_;
    footer();
    p_.NewPage();
    for (int i = 0; i < 5; ++i) p_.Print();
}

void PrintedPage::rows(const QList<QStringList>& rows)
{
    int row = 0;
    // Index of the first row on the current page. With 50 rows per page, rows 0 to 49 fill the
    // first page; at row 50 the difference is 50, the page breaks and base becomes 50. A row is
    // printed before each check, so even a row too tall for a page cannot stall the loop.
    int base = 0;
    bool end = rows.isEmpty();
    while (!end) {
        printRow(rows[row]);
        if (row == 0) {
            p_.Print();
            ruleLine();
        }
        if (row + 1 < rows.size())
            ++row;
        else
            end = true;
        // The page ends after its most rows, or before a row that would leave no room for
        // itself and the page line within the printable height.
        if (!end && (row - base == rowsPerPage_ || !fits(rows[row]))) {
            base = row;
            breakPage();
        }
    }
}

bool PrintedPage::fits(const QStringList& row)
{
    // A row is one line; far enough from the bottom (the row on the next line, four lines
    // of footer), no trial is needed.
    font(QStringLiteral("ARIAL"), 6, false);
    if (p_.CurrentY() + 6 * p_.TextHeight() <= p_.ScaleHeight()) return true;
    // The trial calls footer(), not breakPage(), so the page count stays unchanged.
    return p_.measure([&] {
        printRow(row);
        footer();
    }) <= p_.ScaleHeight();
}

void PrintedPage::closingLines(const QList<TabItem>& items, int pageColumn)
{
    font(QStringLiteral("ARIAL"), 6, false);
    p_.Tab(15).PrintNoNewline(rule());
    // The closing stands on the page after the finished ones: two page breaks give "PAGINA: 3". A
    // break made by closing() itself counts too, so a one-page grid whose closing moves on shows
    // "PAGINA: 2".
    if (pages_ > 0) p_.Tab(pageColumn).PrintNoNewline(QStringLiteral("PAGINA: ") + QString::number(pages_ + 1));
    for (const TabItem& it : items) p_.Tab(it.first).PrintNoNewline(it.second);
    p_.Tab(15).Print(rule());
}

void PrintedPage::closing(const QList<TabItem>& items, int pageColumn)
{
    // Closing lines that would run past the printable height go to a page of their own.
    if (p_.measure([&] { closingLines(items, pageColumn); }) > p_.ScaleHeight()) breakPage();
    closingLines(items, pageColumn);
}

bool PrintedPage::document(QWidget* parent, const std::function<void(rt::Printer&)>& body, QString* error)
{
    rt::Printer& p = rt::Printer::get();
    if (!p.choose(parent)) {
        // A print system that did not answer says so; a cancelled dialog has no reason.
        if (error) *error = p.lastError().isEmpty() ? QStringLiteral("cancelled") : p.lastError();
        return false;
    }
    // Nothing thrown by the body leaves this function: the job is dropped with KillDoc() and the
    // caller gets false. The error pointer may be null, hence the test before each write.
    try {
        body(p);
    } catch (const std::exception& e) {
        p.KillDoc();
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    } catch (...) {
        p.KillDoc();
        if (error) *error = QStringLiteral("printing failed");
        return false;
    }
    if (!p.EndDoc()) {
        if (error) *error = p.lastError();
        return false;
    }
    return true;
}

}  // namespace cash
