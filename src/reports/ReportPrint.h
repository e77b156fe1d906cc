// The printed report: page header, grid print with its page breaks, closing lines, and
// the print job around them. Built on the printer object and the shared printed page.
//
// Layout unit: print columns of the current font (rt::Printer::Tab); an item placed at a
// column the line has already passed goes to that column of the next line.
//
//   ReportPrint::job(screen, [&](ReportPrint& r) {
//       r.header(ReportPrint::standardHeader("BALANCE GENERAL", criteria));
//       r.grid(screen->MSFlexGrid1, columns);        // at most 100 grid rows a page
//       r.closing();                                 // or closing({{165, "TOTAL:  1.000"}})
//   });
//
// job() shows the printer dialog, runs the body and ends the document. Cancel, or any
// failure of the body (a query, the server clock, the printer), throws the unfinished
// document away and shows "LA IMPRESION SE CANCELO"; nothing of it is printed.
//
// Page header (first page only):
//   1  an empty line
//   2  size 6:            20 "MARVO S.A."; 165 the company web address (setting)
//   3  "Consolas" 18 bold: 20 the title
//   4  "ARIAL" 8 bold:    25 "CRITERIOS DE BUSQUEDA:" (the line stays open)
//   5+ "ARIAL" 8:         20 the criteria lines, each a run of items ("- DESDE: ", "   ",
//                         the date); 105 "USUARIO:  " login, "SUCURSAL:  " branch,
//                         "EMITIDO EL:  " server clock (read while this line prints),
//                         "VERS. SIST:   " version
//   last "ARIAL" 6:       15 the rule (240 "-")
// A page ends after its 100th grid row, or earlier, before a row that would not end, with
// the footer that follows it, within the printer's printable height (ScaleHeight).
// Page break: the open line ends, the rule, an empty line, the footer ("MARVO S.A." at 20,
// "PAGINA: " and the page number at 95, the web address at 165), a new page, five empty
// lines.
// Closing lines (on a page of their own when they would not fit below the last row): the rule; "PAGINA: " and the last page number at 95 when the document
// ran over more than one page (else the position moves to 165), then the caller's items;
// the rule again.
#pragma once

#include "reports/ReportScreen.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace rt {
class Printer;
class FlexGrid;
}  // namespace rt

namespace reports {

// A printed grid column: the grid column read, the print column, the characters kept.
// In a figure column a figure is never cut to `keep` characters: it is whole when `keep`
// holds it or when it fits the room up to the next printed column, else visibly cut
// (cash::PrintedPage::cell); the column's other texts are cut to `keep`.
struct PrintColumn {
    int col = 0;
    int tab = 0;
    int keep = 0;
    bool figure = false;
};

// An item of a closing line: print column and text.
using PrintItem = std::pair<int, QString>;

struct PrintHeader {
    QString title;
    QList<QStringList> criteria;  // left column, one line each: its items in order
    QString user;                 // login name
    QString branch;               // "TODAS" or the branch name used
    QString version;              // program version
};

class ReportPrint {
public:
    explicit ReportPrint(rt::Printer& printer, int rowsPerPage = 100);

    rt::Printer& printer() { return p_; }

    // The header of the report screens: the title, DESDE, HASTA and MONEDA ("GUARANIES")
    // as the calculation used them, then any further criteria lines; the session's user
    // and the program's version.
    static PrintHeader standardHeader(const QString& title, const Criteria& c,
                                      const QList<QStringList>& extraLines = {});
    void header(const PrintHeader& h);

    // ---- grid print ----
    // Every row of the grid, title row included, with a page break after every
    // rowsPerPage rows that are followed by another, and before any row that would leave
    // no room for itself and the footer.
    void grid(rt::FlexGrid* g, const QList<PrintColumn>& columns);
    // The same from any source of cells: rows 0..rowCount-1, cell(row, col).
    void grid(int rowCount, const std::function<QString(int, int)>& cell, const QList<PrintColumn>& columns);

    // ---- pieces, for printouts of their own ----
    void font(const QString& name, double size, bool bold);
    void item(int column, const QString& text);  // at the column; the line stays open
    void endLine();                              // an empty print
    void ruleLine();                             // the rule at 15, size 6, ending its line
    void pageBreak();                            // the page break and footer
    // Whether a line printed by `line`, and the footer below it, end within the printable
    // height; nothing is printed. maxLines, when given, is the most lines (of the current
    // font) that `line` can take: far from the bottom it answers without a trial.
    bool fits(const std::function<void()>& line, int maxLines = 0);
    int pages() const { return pages_; }         // page breaks so far

    // ---- closing ----
    void closing(const QList<PrintItem>& items = {});

    // One document: printer dialog, body, end of document; see above.
    static bool job(QWidget* parent, const std::function<void(ReportPrint&)>& body);
    static QString cancelText() { return QStringLiteral("LA IMPRESION SE CANCELO"); }

private:
    void printRow(const std::function<QString(int)>& cellOfCol, const QList<PrintColumn>& columns);
    void footer(int page);
    void closingLines(const QList<PrintItem>& items);

    rt::Printer& p_;
    int rowsPerPage_;
    int pages_ = 0;
};

}  // namespace reports
