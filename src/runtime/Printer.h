// The program's printer object: what the screens print with, in the manner of the
// classic printer object they were written against.
//
// Units are twips (1440 per inch) from the top-left corner of the page's printable
// area. A print position (CurrentX, CurrentY) moves as text is printed:
//   - PrintNoNewline(text) draws the text with its top-left corner at the position and
//     leaves the position just after it, on the same line;
//   - Print(text) does the same and then ends the line; Print() only ends the line:
//     x goes back to 0 and y grows by the line height of the current font;
//   - Tab(n) moves x to column n, that is (n - 1) average character widths of the
//     current font; when x is already past that point, the line ends first.
// Pages never break by themselves: NewPage() does that. A page that runs past its
// bottom is clipped, as on paper.
//
// A document starts with choose() (the printer dialog; false = cancelled, nothing is
// printed) or BeginDoc() (the default printer, no dialog), and ends with EndDoc(),
// which sends it; KillDoc() throws it away. Output printed without either goes to the
// default printer. A document that is killed, or left unfinished when the next one
// starts, never reaches a printer: a system printer gets the whole document at EndDoc(),
// handed to the print system (CUPS) as one job, and the document counts as printed only
// when the print system took that job (PrintSystem.h); a PDF file is written page by page
// as each page ends, under a temporary name, and takes its own name only at EndDoc() (see
// peakItems()), once every byte of it is on the disk. A PDF that could not be written whole (a full disk) fails
// with "NO SE PUDO ESCRIBIR <file>" and leaves an older file of its name as it was. A new
// PDF gets the mode of any new file of the user; a replaced one keeps the older file's.
//
// Fonts: "CALIBRI" prints in the metric-compatible Carlito. The bar-code font
// "barcod39" is not a font here: text printed while FontName is "barcod39" becomes one
// Code 39 symbol (start and stop characters added) per run of text on a line, drawn
// as bars whose narrow ones are never under 0.26 mm, so that a reader decodes a page
// scanned at 150 dpi; PrintBarcode39() does the same directly.
//
// Tests route every document to an in-memory recorder (useRecorder) or to a PDF file
// (usePdf), where no dialog is shown; recorder() then holds each ended document with
// every text, bar code and picture, its position, size and font.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QPdfWriter;
class QPixmap;
class QPrinter;
class QWidget;

namespace rt {

namespace print {
class FileReplacement;
class PageRenderer;
struct Station;
}

// One thing printed on a page.
struct PrintItem {
    enum Kind { Text, Barcode, Picture };
    Kind kind = Text;
    QString text;       // Text: the text; Barcode: the data encoded; Picture: the name given
    int x = 0;          // top-left corner, twips
    int y = 0;
    int width = 0;      // Text: advance of the text; Barcode and Picture: their extent
    int height = 0;     // Text: the font's line height
    int column = 0;     // the Tab column that placed the item; 0 when none did
    QString fontName;   // the font as the program set it ("CALIBRI", "ARIAL", "barcod39")
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    QString encoded;     // Barcode: the symbol's characters with start and stop ("*...*")
    QVector<QRect> bars; // Barcode: the bars, twips
    QImage image;        // Picture: the picture drawn, stretched into (x, y, width, height)
};

struct PrintedPage {
    QList<PrintItem> items;

    // Texts of the text items (and the data of bar codes), in printing order.
    QStringList texts() const;
    // The page's lines from top to bottom: the texts that share one y, left to right,
    // joined by " | ".
    QStringList lines() const;
    // First text or bar-code item whose text equals / contains the given text.
    const PrintItem* find(const QString& text) const;
    const PrintItem* findContaining(const QString& part) const;
};

struct PrintedDocument {
    QString deviceName;  // printer name, PDF file, or "(recorder)"
    QList<PrintedPage> pages;

    int pageCount() const { return int(pages.size()); }
    QStringList texts() const;  // all pages, in order
    const PrintItem* find(const QString& text) const;
    const PrintItem* findContaining(const QString& part) const;
};

// What the test routes keep.
class PrintRecorder {
public:
    const QList<PrintedDocument>& documents() const { return documents_; }
    int count() const { return int(documents_.size()); }
    // The last ended document; an empty one when there is none.
    const PrintedDocument& last() const;
    int dialogsShown() const { return dialogs_; }  // printer choices asked for
    int killed() const { return killed_; }          // documents thrown away
    void clear();

private:
    friend class Printer;
    QList<PrintedDocument> documents_;
    int dialogs_ = 0;
    int killed_ = 0;
};

class Printer {
public:
    // The one printer object of the program.
    static Printer& get();

    // ---- starting a document ----
    // Shows the printer dialog (a system printer or a PDF file). False when the user
    // cancels (lastError() empty) or the print system does not answer within its wait
    // (lastError() says so): no document is started. An unfinished document is thrown away
    // first. Choosing a printer never changes the system's default printer.
    bool choose(QWidget* parent = nullptr);
    // Starts a document on the default printer without a dialog, on the printer's own
    // default paper. With printers installed and none of them the default, the printer
    // dialog asks which. False (lastError() says why) when no printer is installed, the
    // print system does not answer, or the dialog is cancelled (lastError() empty).
    bool BeginDoc();
    // The printer the document goes to ("" before one is chosen).
    QString DeviceName() const;

    // ---- font ----
    QString FontName() const { return fontName_; }
    void setFontName(const QString& name);
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);  // sizes of 0 or less are ignored
    bool FontBold() const { return bold_; }
    void setFontBold(bool on);
    bool FontItalic() const { return italic_; }
    void setFontItalic(bool on);

    // ---- print position ----
    int CurrentX() const;
    void setCurrentX(int twips);
    int CurrentY() const;
    void setCurrentY(int twips);

    // ---- output ----
    Printer& Print(const QString& text);  // text, then end of line
    Printer& Print();                     // end of line
    Printer& PrintNoNewline(const QString& text);
    Printer& Tab(int column);
    // Code 39 symbol of data (start and stop characters added) at the print position,
    // bars heightTwips high, narrow bars moduleTwips wide (wide ones 2.5 times that);
    // the position moves past it. A symbol that would run past the printable width starts
    // so far to the left that it ends there. False, and nothing drawn, when data holds
    // characters that Code 39 cannot encode (letters are upper-cased).
    bool PrintBarcode39(const QString& data, int heightTwips, int moduleTwips = 15);
    // Draws a picture stretched into a rectangle; the print position does not move.
    void PaintPicture(const QImage& picture, int x, int y, int width, int height,
                      const QString& name = {});
    void PaintPicture(const QPixmap& picture, int x, int y, int width, int height,
                      const QString& name = {});
    // A number as a print item: a leading blank in place of the sign ("-" when negative).
    static QString numberItem(qlonglong n);

    // ---- measures of the current font ----
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text = {}) const;  // line height times the lines of text
    int columnX(int column) const;                    // where Tab(column) puts the text
    int ScaleWidth() const;   // printable area of the page the document goes to
    int ScaleHeight() const;
    // Runs `body` as a trial: what it prints is placed as it would be, then taken back, and
    // the print position, the font and the page are as before. Returns the lowest bottom edge
    // (y + height, twips) of what it placed (empty lines place nothing), or the print
    // position's y when that is lower; a printout asks it whether the next line and what must follow it still fit the
    // printable height. Trials may nest; `body` must not start a new page (a
    // std::logic_error says so).
    int measure(const std::function<void()>& body);

    // ---- document ----
    int Page() const { return page_; }  // 1 on the first page
    void NewPage();
    // Sends the document. False when it could not be printed (lastError() says why): for
    // a system printer, true only when the print system took the whole document as one job
    // (a queue that refuses jobs, is gone or does not answer gives false, with the print
    // system's reason). A document with no output sends nothing. A document the print
    // server had whole but did not answer for within its wait is not known printed: false,
    // and mayStillPrint() says it may still come out (lastError() names its queue).
    bool EndDoc();
    bool mayStillPrint() const { return mayStillPrint_; }
    // The print system's job of the last document a system printer took; 0 when none.
    int lastJob() const { return lastJob_; }
    // A failure message of a printout: its own text, then, when the print system refused
    // the job or did not answer, its reason on a line of its own (a cancelled dialog, a
    // failing PDF file or a failure of the printout itself add nothing). A document that may
    // still print is told as that alone: the printout's own words would say it did not print.
    QString withReason(const QString& message) const;
    // What a printout whose EndDoc() failed tells: `told`, its own message as it composed it,
    // or, for a document that may still print, lastError() alone.
    QString failureTold(const QString& told) const;
    // Throws the document away; nothing of it is printed.
    void KillDoc();
    bool isOpen() const { return started_ || targetChosen_; }
    // The most items (texts, bar codes, pictures) the document held in memory at once, the
    // copy the test routes keep not counted. A document for a PDF file is written page by
    // page: it holds only the page being printed. A system printer gets the whole document
    // at EndDoc(), since a job sent to it could not be withdrawn by KillDoc().
    int peakItems() const { return heldPeak_; }
    QString lastError() const { return lastError_; }

    // ---- routes for tests ----
    // Every document goes to recorder() and no dialog shows (on = true), or back to
    // the printer dialog (on = false).
    static void useRecorder(bool on);
    // Every document is written to this PDF file (replacing it) and kept in
    // recorder(); no dialog shows. An empty path goes back to the printer dialog.
    static void usePdf(const QString& path);
    // choose() takes this printer of the print system as if the dialog had chosen it (no
    // dialog shows; cancelDialogs() still cancels it); the document goes to the real print
    // system as from the dialog, and is kept in recorder() too. BeginDoc() goes to the
    // station's real default printer. An empty name goes back to the printer dialog.
    static void useQueue(const QString& name);
    static PrintRecorder& recorder();
    // Under the test routes, choose() answers as if the user pressed Cancel.
    static void cancelDialogs(bool cancel);

    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer();

private:
    Printer();
    struct Metrics;
    const Metrics& metrics() const;
    bool barcodeFont() const;
    void fontChanged();
    void ensureStarted();
    void newLine();
    void emitText(const QString& text);
    void flushBarcode();
    int pendingBarcodeWidth() const;
    bool drawBarcode(const QString& data, int x, int y, int height, int module, int column,
                     int* right);
    int barcodeLeft(int x, int width) const;
    void resetDocument();
    bool pick(const print::Station& station, QWidget* parent);
    bool openQueue(const print::Station& station, const QString& name);
    bool sendJob();
    PrintedPage& page();
    void held();
    bool streamsPages() const;
    void startStream();
    void sendPage(PrintedPage&& done);
    bool endStream();

    // font
    QString fontName_;
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    mutable std::unique_ptr<Metrics> metrics_;

    // position and pages
    int x_ = 0;
    int y_ = 0;
    int page_ = 1;
    int column_ = 0;  // Tab column waiting for the next item

    // text waiting to become one bar code (font "barcod39")
    QString barcodeText_;
    int barcodeX_ = 0;
    int barcodeY_ = 0;
    int barcodeColumn_ = 0;

    int measuring_ = 0;  // trials under way (measure() may run inside another)

    // the document
    bool targetChosen_ = false;  // choose()/BeginDoc() picked where it goes
    bool started_ = false;       // something was printed
    int route_ = 0;              // where it goes (dialog's printer, recorder, PDF file)
    QString pdfPath_;
    std::unique_ptr<QPrinter> printer_;
    PrintedDocument doc_;
    int held_ = 0;       // items held in doc_
    int heldPeak_ = 0;
    // Pages sent one by one (a PDF file): the painter on the PDF writer, whose file is
    // written under a temporary name, every write checked, until EndDoc() gives it the
    // target's; the test route's copy of the pages sent.
    std::unique_ptr<print::PageRenderer> stream_;
    std::unique_ptr<QPdfWriter> streamPdf_;
    std::unique_ptr<print::FileReplacement> streamFile_;
    QString streamTarget_;
    bool streamFailed_ = false;
    QList<PrintedPage> sent_;
    QString lastError_;
    QString systemReason_;  // the print system's refusal or silence, for withReason()
    bool mayStillPrint_ = false;
    int lastJob_ = 0;
};

}  // namespace rt
