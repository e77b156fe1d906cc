// The printed page shared by the system's listings (the cash report, the product list,
// the reports): the page header, a grid printed in tab columns with each cell cut to its
// width, a page line after every so many grid rows, and the closing lines.
//
// Header, first page only:
//   1  an empty line (the printer's current font)
//   2  size 6:              20 "MARVO S.A."; 165 the company's web address (setting)
//   3  "Consolas" 18 bold:  the title (column 22 unless told)
//   4  "ARIAL" 8 bold:      25 "CRITERIOS DE BUSQUEDA:" (the line stays open)
//   5+ "ARIAL" 8:           20 each criterion; 105 "USUARIO:  ", "SUCURSAL:  ",
//                           "EMITIDO EL:  " (dd/mm/yyyy hh:mm), "VERS. SIST:   "
//   9  "ARIAL" 6:           15 the rule (240 "-")
// Grid: "ARIAL" 6, not bold; the title row, then the rule on a line of its own, then one
// line per row: every cell, cut to its count of characters, is cut again to the room up to
// the next column in the font it prints in, with "…" showing the cut (gridCell()), so that
// no text runs into the next column and a row stays one line. After every `rowsPerPage` grid rows that are followed by another (the
// title row counts), or earlier, before a row that would not end, with the page line that
// follows it, within the printer's printable height (ScaleHeight), the page ends with the
// rule, an empty line and the page line (20 "MARVO S.A."; 95 "PAGINA: " n; 165 the web
// address); the next page starts with five empty lines, without header or title row.
// Closing (on a page of its own when it would not fit below the last row): the rule; a line with "PAGINA: " and the last page number when the grid ran
// over more than one page, and the caller's items; the rule again.
//
// The web address is the setting `Web_Empresa` of the settings file's [program] group.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QWidget;

namespace rt {
class Printer;
}

namespace cash {

struct PageHeader {
    QString title;
    int titleColumn = 22;
    // The left column of the criteria, one text per line (column 20); the right column
    // holds the user, branch, issue time and version on the lines that follow the
    // criteria title, as many lines as the longer column needs.
    QStringList criteria;
    QString user;         // login name
    QString branch;       // effective branch
    QDateTime issued;     // the server's clock read for this printout
    QString version;      // program version
};

// A printed grid column: its tab column and how many characters of a cell are kept
// (0 keeps the whole text). In a figure column (amounts, prices, quantities) a figure is
// never cut to a count of characters: it is whole when it fits the room up to the next
// column and visibly cut otherwise; the column's other texts (the title, a caption) are
// cut to `keep`, and then to the room as well (gridCell()).
struct TabColumn {
    int tab = 0;
    int keep = 0;
    bool figure = false;
};

// An item of a closing line: tab column and text.
using TabItem = std::pair<int, QString>;

class PrintedPage {
public:
    PrintedPage(rt::Printer& printer, QList<TabColumn> columns, int rowsPerPage);

    static QString companyName();   // "MARVO S.A."
    static QString webEmpresa();    // the company's web address (setting)
    static QString rule();          // 240 "-"
    static QString cut(const QString& text, int keep);

    // ---- figures ----
    // A figure in `room` twips of the printer's current font: whole when it fits, else its
    // leading characters and "…", so that a cut figure never reads as another figure.
    static QString fit(const rt::Printer& p, const QString& figure, int room);
    // The room of an item printed at tab column `tab` when the next item of its line
    // starts at tab column `next`: up to that column, less a blank between the two; with
    // `next` 0 nothing follows and the room runs to the printable width.
    static int room(const rt::Printer& p, int tab, int next = 0);
    // fit() into room(): every printed figure goes through here.
    static QString fitColumn(const rt::Printer& p, const QString& figure, int tab, int next = 0);
    // fit() into the room from the print position to tab column `next` (less a blank; to
    // the printable width when `next` is 0): a value printed after its caption that must
    // not reach the item that follows it on the line.
    static QString fitBefore(const rt::Printer& p, const QString& text, int next = 0);
    // Whether a text is a figure: digits with their separators and sign, nothing else.
    static bool isFigure(const QString& text);
    // A cell of a grid column at `tab`, the next printed column at `next` (0: none). In a
    // figure column a figure is whole when `keep` holds it (or keeps everything), else it
    // goes through fitColumn(); any other text is cut to `keep`.
    static QString cell(const rt::Printer& p, const QString& text, int keep, bool figure, int tab, int next);
    // A cell of a grid whose rows are one line each: cell() of a figure column's figure or
    // the text cut to `keep`, then fit() into the room up to the next printed column (to
    // the printable width after the last one) in the printer's current font.
    static QString gridCell(const rt::Printer& p, const QString& text, int keep, bool figure, int tab, int next);

    // ---- header pieces ----
    void emptyLine();
    void companyLine();
    void titleLine(const QString& title, int column = 22);
    // "CRITERIOS DE BUSQUEDA:" in bold; the line stays open.
    void criteriaTitle();
    // One line of criteria, not bold: `left` at 20, `right` at 105 (either may be empty;
    // an empty left keeps a right item on the line left open before).
    void criteriaLine(const QString& left, const QString& right);
    // The rule at 15, in "ARIAL" 6, on a line of its own.
    void ruleLine();
    // The whole header, lines 1 to 9.
    void header(const PageHeader& h);

    // ---- grid ----
    // Prints the rows (the first is the title row) with their page lines.
    void rows(const QList<QStringList>& rows);
    // Grid rows printed on pages that ended with a page line.
    int finishedPages() const { return pages_; }

    // ---- closing ----
    // The rule, the closing line (the last page number at `pageColumn` when a page line
    // was printed, then the items) and the rule again.
    void closing(const QList<TabItem>& items, int pageColumn);

    // Runs one document: the printer dialog, `body`, the end of the document. False when
    // the dialog was cancelled ("cancelled") or printing failed (anything thrown by `body`
    // included, a job the print system did not take, a print system that did not answer);
    // nothing is printed then and `error` says why.
    static bool document(QWidget* parent, const std::function<void(rt::Printer&)>& body,
                         QString* error = nullptr);

private:
    void font(const QString& name, double size, bool bold);
    void printRow(const QStringList& cells);
    void pageLine();
    void footer();     // the open line ends, the rule, an empty line, the page line
    // Whether the row and the footer below it end within the printable height.
    bool fits(const QStringList& row);
    void breakPage();  // the footer, a new page, five empty lines
    void closingLines(const QList<TabItem>& items, int pageColumn);

    rt::Printer& p_;
    QList<TabColumn> columns_;
    int rowsPerPage_;
    int pages_ = 0;
};

}  // namespace cash
