/*
 * Prints a report as one document: job opens the printer document, makes a fresh ReportPrint and
 * runs the caller's body, which is meant to print header, grid and closing in that order. Text
 * goes out mostly through item, which places it at a print column and leaves the line open. pages_
 * counts the page breaks done and is shared by grid, fits and closing, so the open page has the
 * number pages_ + 1. Trial prints through measure decide whether content still fits before it is
 * really printed.
 */
#include "reports/ReportPrint.h"

#include "print/PrintedPage.h"
#include "runtime/FlexGrid.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"

namespace reports {

using cash::PrintedPage;

// The limit is at least 1 because grid tests row - base for equality after moving on to the next
// row: a difference of 0 does not occur there, so a limit of 0 would never end a page.
ReportPrint::ReportPrint(rt::Printer& printer, int rowsPerPage)
    : p_(printer), rowsPerPage_(rowsPerPage > 0 ? rowsPerPage : 1)
{
}

PrintHeader ReportPrint::standardHeader(const QString& title, const Criteria& c, const QList<QStringList>& extraLines)
{
    PrintHeader h;
    h.title = title;
    h.criteria = {
        {QStringLiteral("- DESDE: "), QStringLiteral("   "), rt::FormatDate(c.desde)},
        {QStringLiteral("- HASTA: "), QStringLiteral("   "), rt::FormatDate(c.hasta)},
        {QStringLiteral("- MONEDA: "), QStringLiteral("   "), QStringLiteral("GUARANIES")},
    };
    h.criteria += extraLines;
    h.user = session::Session::current().login;
    h.branch = c.sucursal;
    h.version = QString::number(Login::kVersion);
    return h;
}

void ReportPrint::font(const QString& name, double size, bool bold)
{
    // An empty name keeps the current font.
    if (!name.isEmpty()) p_.setFontName(name);
    p_.setFontSize(size);
    p_.setFontBold(bold);
}

void ReportPrint::item(int column, const QString& text)
{
    p_.Tab(column);
    if (!text.isEmpty()) p_.PrintNoNewline(text);
}

void ReportPrint::endLine()
{
    p_.Print();
}

void ReportPrint::ruleLine()
{
    p_.setFontSize(6);
    p_.Tab(15).Print(PrintedPage::rule());
}

void ReportPrint::header(const PrintHeader& h)
{
    endLine();
    p_.setFontSize(6);
    item(20, PrintedPage::companyName());
    item(165, PrintedPage::webEmpresa());
    endLine();
    font(QStringLiteral("Consolas"), 18, true);
    item(20, h.title);
    endLine();
    p_.setFontSize(8);
    p_.setFontName(QStringLiteral("ARIAL"));
    item(25, QStringLiteral("CRITERIOS DE BUSQUEDA:"));
    p_.setFontBold(false);
    // At least four lines, because the right-hand block has four entries: with only the three
    // standard criteria, the fourth line carries just the program version.
    const int lines = std::max<int>(int(h.criteria.size()), 4);
    for (int i = 0; i < lines; ++i) {
        p_.setFontSize(8);
        if (i < h.criteria.size()) {
            const QStringList& items = h.criteria[i];
            for (int k = 0; k < items.size(); ++k) {
                if (k == 0)
                    item(20, items[k]);
                else
                    p_.PrintNoNewline(items[k]);
            }
        }
        switch (i) {
        case 0: item(105, QStringLiteral("USUARIO:  ")), p_.PrintNoNewline(h.user); break;
        case 1: item(105, QStringLiteral("SUCURSAL:  ")), p_.PrintNoNewline(h.branch); break;
        case 2:
            // The time of issue is the server's, read now.
            Comandos_Consultas::Hora_Servidor();
            item(105, QStringLiteral("EMITIDO EL:  "));
            p_.PrintNoNewline(rt::FormatDateTime(Comandos_Consultas::FECHA_SERVIDOR));
            break;
        case 3: item(105, QStringLiteral("VERS. SIST:   ")), p_.PrintNoNewline(h.version); break;
        default: break;
        }
        endLine();
    }
    p_.setFontName(QStringLiteral("ARIAL"));
    ruleLine();
}

void ReportPrint::printRow(const std::function<QString(int)>& cellOfCol, const QList<PrintColumn>& columns)
{
    p_.setFontSize(6);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const PrintColumn& c = columns[i];
        // The last argument is where the next printed column starts, the limit for a whole figure;
        // 0 stands for no further column. The line is left open: the next row's first print
        // column, being lower, moves the output to a new line.
        item(c.tab, PrintedPage::cell(p_, cellOfCol(c.col), c.keep, c.figure, c.tab,
                                      i + 1 < columns.size() ? columns[i + 1].tab : 0));
    }
}

void ReportPrint::footer(int page)
{
    endLine();
    ruleLine();
    endLine();
    p_.setFontSize(6);
    item(20, PrintedPage::companyName());
    item(95, QStringLiteral("PAGINA: "));
    p_.PrintNoNewline(rt::Printer::numberItem(page));
    item(165, PrintedPage::webEmpresa());
}

void ReportPrint::pageBreak()
{
    // Counted first, so the footer bears the number of the page it closes: 0 becomes 1 at the
    // first break.
    ++pages_;
    footer(pages_);
    p_.NewPage();
    for (int i = 0; i < 5; ++i) endLine();
}

bool ReportPrint::fits(const std::function<void()>& line, int maxLines)
{
    // Far enough from the bottom, no trial is needed: the line may start on the next line
    // and take at most maxLines, and the footer takes three more.
    if (maxLines > 0 && p_.CurrentY() + (maxLines + 4) * p_.TextHeight() <= p_.ScaleHeight()) return true;
    // The trial footer uses pages_ + 1, the number a break would give it, without changing pages_.
    return p_.measure([&] {
        line();
        footer(pages_ + 1);
    }) <= p_.ScaleHeight();
}

void ReportPrint::grid(int rowCount, const std::function<QString(int, int)>& cell, const QList<PrintColumn>& columns)
{
    p_.setFontName(QStringLiteral("ARIAL"));
    p_.setFontBold(false);
    p_.setFontSize(6);
    int row = 0;
    // First row of the current page. With a limit of 100 and enough room, rows 0 to 99 fill the
    // first page and row 100 becomes the new base; a grid of exactly 100 rows ends without a
    // break.
    int base = 0;
    bool end = rowCount <= 0;
    auto print = [&](int r) { printRow([&](int col) { return cell(r, col); }, columns); };
    while (!end) {
        print(row);
        // Row 0 holds the column titles, so its line is ended and ruled off from the data.
        if (row == 0) {
            endLine();
            ruleLine();
        }
        if (row < rowCount - 1)
            ++row;
        else
            end = true;
        // The page ends after its most rows, or before a row that would leave no room for
        // itself (a long cell pushes the rest of it onto a second line) and the footer.
        if (!end && (row - base == rowsPerPage_ || !fits([&] { print(row); }, int(columns.size())))) {
            base = row;
            pageBreak();
        }
    }
}

void ReportPrint::grid(rt::FlexGrid* g, const QList<PrintColumn>& columns)
{
    const int rows = g->Rows();
    grid(rows, [g](int r, int c) { return g->TextMatrix(r, c); }, columns);
    // The grid's current cell ends on the last row and the last printed column.
    if (rows > 0 && !columns.isEmpty()) {
        g->setRow(rows - 1);
        g->setCol(columns.back().col);
    }
}

void ReportPrint::closingLines(const QList<PrintItem>& items)
{
    p_.setFontName(QStringLiteral("ARIAL"));
    p_.setFontBold(false);
    // ruleLine also leaves size 6 in force for the items below.
    ruleLine();
    if (pages_ > 0) {
        item(95, QStringLiteral("PAGINA: "));
        p_.PrintNoNewline(rt::Printer::numberItem(pages_ + 1));
    } else if (items.isEmpty()) {
        p_.Tab(165);
    }
    for (const PrintItem& it : items) item(it.first, it.second);
    p_.Tab(15).Print(PrintedPage::rule());
}

// closingLines runs twice, as a trial and for real, so it must leave pages_ alone. A page break
// between the two raises the page number that the real run prints.
void ReportPrint::closing(const QList<PrintItem>& items)
{
    // Closing lines that would run past the printable height go to a page of their own.
    if (p_.measure([&] { closingLines(items); }) > p_.ScaleHeight()) pageBreak();
    closingLines(items);
}

bool ReportPrint::job(QWidget* parent, const std::function<void(ReportPrint&)>& body)
{
    const bool ok = PrintedPage::document(parent, [&](rt::Printer& p) {
        // Every printout starts from the same font, whatever the last one left.
        p.setFontName(QStringLiteral("ARIAL"));
        p.setFontBold(false);
        p.setFontSize(8);
        // A new object for each document, so page numbers start again at 1.
        ReportPrint r(p);
        body(r);
    });
    if (!ok) rt::MsgBox(rt::Printer::get().withReason(cancelText()), rt::vbOKOnly);
    return ok;
}

}  // namespace reports
