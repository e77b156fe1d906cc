// The printer object: the print position model (columns, line ends, vertical
// position, pages), fonts, Code 39 bar codes, pictures, discarding documents, and real
// PDF output read back with poppler's tools.
#include "runtime/PrintBackend.h"
#include "runtime/Printer.h"
#include "support/FileSizeLimit.h"
#include "support/PdfReading.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

using rt::PrintedDocument;
using rt::PrintItem;
using rt::Printer;

namespace {

// Code 39 as the standard tabulates it: nine elements, bar first, 1 = wide.
const std::map<QString, QChar>& code39Table()
{
    // The table is built on the first call and kept, with the element pattern as the key. Decoding
    // is then one lookup: "100100001" gives '1', and a pattern that is not listed is not Code 39.
    static const std::map<QString, QChar> table = [] {
        const char* rows[][2] = {
            {"0", "000110100"}, {"1", "100100001"}, {"2", "001100001"}, {"3", "101100000"},
            {"4", "000110001"}, {"5", "100110000"}, {"6", "001110000"}, {"7", "000100101"},
            {"8", "100100100"}, {"9", "001100100"}, {"A", "100001001"}, {"B", "001001001"},
            {"C", "101001000"}, {"D", "000011001"}, {"E", "100011000"}, {"F", "001011000"},
            {"G", "000001101"}, {"H", "100001100"}, {"I", "001001100"}, {"J", "000011100"},
            {"K", "100000011"}, {"L", "001000011"}, {"M", "101000010"}, {"N", "000010011"},
            {"O", "100010010"}, {"P", "001010010"}, {"Q", "000000111"}, {"R", "100000110"},
            {"S", "001000110"}, {"T", "000010110"}, {"U", "110000001"}, {"V", "011000001"},
            {"W", "111000000"}, {"X", "010010001"}, {"Y", "110010000"}, {"Z", "011010000"},
            {"-", "010000101"}, {".", "110000100"}, {" ", "011000100"}, {"*", "010010100"},
            {"$", "010101000"}, {"/", "010100010"}, {"+", "010001010"}, {"%", "000101010"},
        };
        std::map<QString, QChar> t;
        for (auto& r : rows) t[QString::fromLatin1(r[1])] = QLatin1Char(r[0][0]);
        return t;
    }();
    return table;
}

// Reads a symbol from the widths of its elements (bars and spaces alternating, first a
// bar). Widths above the midpoint of the narrowest and widest are wide. Returns the
// characters with start and stop, or "" when the elements are not Code 39.
QString decodeCode39(const QVector<int>& widths)
{
    // min_element and max_element return the end iterator for an empty vector, which must not be
    // dereferenced.
    if (widths.isEmpty()) return {};
    const int lo = *std::min_element(widths.begin(), widths.end());
    const int hi = *std::max_element(widths.begin(), widths.end());
    // Widths that are all nearly alike cannot be split into narrow and wide, so they are refused
    // instead of guessed at. Bars of 15 and 38 twips pass, as 38 >= 30, and give a midpoint of 26.
    if (hi < lo * 2) return {};
    const int mid = (lo + hi) / 2;
    QString out;
    // Characters of nine elements, each followed by a narrow gap (but the last).
    for (int i = 0; i + 9 <= widths.size(); i += 10) {
        QString key;
        // Bars and spaces go into one key in reading order, so a narrow bar, wide space, narrow
        // bar and so on reads "010...", the order in which the table's rows are written.
        for (int k = 0; k < 9; ++k) key += widths[i + k] > mid ? QLatin1Char('1') : QLatin1Char('0');
        auto it = code39Table().find(key);
        if (it == code39Table().end()) return {};
        out += it->second;
        // The tenth element is the gap between two characters. The last character has none, so the
        // index is tested before it is read.
        if (i + 9 < widths.size() && widths[i + 9] > mid) return {};  // gaps are narrow
    }
    // n characters take 9n elements and n - 1 gaps, 10n - 1 in all; 22 characters give 219. Any
    // other count means that elements were left over or cut off, even if the characters read so
    // far were good.
    if ((widths.size() + 1) % 10 != 0) return {};
    return out;
}

// Element widths of recorded bars: each bar and the space after it.
QVector<int> elementsOf(const QVector<QRect>& bars)
{
    QVector<int> w;
    for (int i = 0; i < bars.size(); ++i) {
        w << bars[i].width();
        // QRect::right() is the last column inside the bar, left + width - 1. A bar at 0 of width
        // 15 has right 14, so a next bar at 30 leaves 30 - 14 - 1 = 15. The last bar has no space
        // after it.
        if (i + 1 < bars.size()) w << bars[i + 1].left() - bars[i].right() - 1;
    }
    return w;
}

// Runs a tool to its end and returns its standard output as text. A tool that does not start,
// takes over a minute or exits with an error marks the test as failed but does not stop it: the
// caller goes on with an empty string.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// All tests share the one Printer that get() returns, with its output route, open document and
// recorder. The fixture puts these back both before and after each test, so a test that stops
// early at an ASSERT leaves nothing behind for the next.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        // Discarding comes before clearing, because a discarded document adds to the recorder's
        // killed() count and tests below expect that count to start at zero.
        P().KillDoc();
        Printer::recorder().clear();
    }
    void TearDown() override
    {
        P().KillDoc();
        Printer::cancelDialogs(false);
        Printer::useRecorder(true);
        Printer::recorder().clear();
    }
    static Printer& P() { return Printer::get(); }
};

// ---------------------------------------------------------------- position model

struct Expect {
    QString text;
    int page;     // 1-based
    int column;   // x = where Tab(column) puts text; 0: use xAfter
    QString xAfter;  // when column is 0: x = width of this text (in the case's font)
    int line;     // y = line * line height; -1: use y
    // Read only when line is -1. A negative y then stands for 5000 plus one line, which cannot be
    // a constant here because the line height is known only once the font is set.
    int y = 0;
};

// One printing sequence and the text items it must leave. The function gets a printer already
// chosen and set to ARIAL 8, and must not end the document, as the loop below does that and reads
// the result.
struct Case {
    const char* name;
    std::function<void(Printer&)> print;
    std::vector<Expect> expect;
};

TEST_F(PrinterTest, PositionsFollowTheColumnAndLineModel)
{
    const std::vector<Case> cases = {
        {"tabbed items stay on one line",
         [](Printer& p) { p.Tab(20).PrintNoNewline("MARVO S.A.").Tab(165).Print("www"); },
         {{"MARVO S.A.", 1, 20, {}, 0}, {"www", 1, 165, {}, 0}}},
        {"a column behind the position starts the next line",
         [](Printer& p) { p.Tab(40).PrintNoNewline("A").Tab(20).PrintNoNewline("B"); },
         {{"A", 1, 40, {}, 0}, {"B", 1, 20, {}, 1}}},
        {"a column exactly at the position stays on the line",
         [](Printer& p) { p.Tab(20).PrintNoNewline("").Tab(20).PrintNoNewline("B"); },
         {{"B", 1, 20, {}, 0}}},
        {"Print ends the line",
         [](Printer& p) { p.Print("A").Print("B"); },
         {{"A", 1, 1, {}, 0}, {"B", 1, 1, {}, 1}}},
        {"empty prints leave empty lines",
         [](Printer& p) { p.Print().Print().Print("A"); },
         {{"A", 1, 1, {}, 2}}},
        {"text items follow each other",
         [](Printer& p) { p.PrintNoNewline("AB").PrintNoNewline("C"); },
         {{"AB", 1, 1, {}, 0}, {"C", 1, 0, "AB", 0}}},
        {"setting the vertical position keeps x",
         [](Printer& p) {
             // "B" must land right of "A" although y jumps to 1000 between them: setting y neither
             // returns x to the left edge nor ends the line.
             p.PrintNoNewline("A");
             p.setCurrentY(1000);
             p.PrintNoNewline("B");
         },
         {{"A", 1, 1, {}, 0}, {"B", 1, 0, "A", -1, 1000}}},
        {"a line end after a set position goes down one line from there",
         [](Printer& p) {
             // Here the set position is followed by a line end, not by text, so the expected y is
             // 5000 plus the ARIAL 8 line height and not a multiple of it.
             p.setCurrentY(5000);
             p.Print();
             p.PrintNoNewline("A");
         },
         {{"A", 1, 1, {}, -1, -1}}},  // y checked below: 5000 + one line
        {"a new page starts at the top left",
         [](Printer& p) {
             p.Tab(30).Print("A");
             p.NewPage();
             p.Tab(30).PrintNoNewline("B");
         },
         {{"A", 1, 30, {}, 0}, {"B", 2, 30, {}, 0}}},
        {"a line break inside the text ends the line",
         [](Printer& p) { p.Tab(10).PrintNoNewline("A\r\nB"); },
         {{"A", 1, 10, {}, 0}, {"B", 1, 1, {}, 1}}},
        {"column 0 is the left edge",
         [](Printer& p) { p.Tab(0).PrintNoNewline("A"); },
         {{"A", 1, 1, {}, 0}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing in each round makes the count of one document below speak for this case alone.
        Printer::recorder().clear();
        Printer& p = P();
        ASSERT_TRUE(p.choose());
        // The font is set after choose() because a new document starts with the printer's own
        // font, and before the measuring below because columns and line heights depend on it.
        p.setFontName("ARIAL");
        p.setFontSize(8);
        // Line height, text widths and column places are all taken before the case prints. After
        // EndDoc the font is back at 10 points, where a line is 230 twips instead of 184.
        const int line = p.TextHeight();
        std::map<QString, int> widths;
        for (const Expect& e : c.expect)
            if (!e.xAfter.isEmpty()) widths[e.xAfter] = p.TextWidth(e.xAfter);
        std::map<int, int> cols;
        for (const Expect& e : c.expect)
            if (e.column) cols[e.column] = p.columnX(e.column);
        c.print(p);
        ASSERT_TRUE(p.EndDoc());
        ASSERT_EQ(Printer::recorder().count(), 1);
        const PrintedDocument& doc = Printer::recorder().last();
        // The total over all pages catches items that no expectation names, such as a text printed
        // twice. An empty text must leave no item: the case that prints "" expects "B" alone.
        int texts = 0;
        for (const auto& pg : doc.pages) texts += int(pg.texts().size());
        EXPECT_EQ(texts, int(c.expect.size()));
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.text.toStdString());
            ASSERT_GE(doc.pageCount(), e.page);
            // Pages are counted from 1 in the expectations and from 0 in the document, and the
            // assertion above keeps the index inside the list.
            const PrintItem* item = doc.pages[e.page - 1].find(e.text);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->x, e.column ? cols[e.column] : widths[e.xAfter]);
            const int y = e.line >= 0 ? e.line * line : e.y >= 0 ? e.y : 5000 + line;
            EXPECT_EQ(item->y, y);
            // A text at the left edge mostly got there without a Tab, so the recorded column is
            // compared only where the case names a later one.
            if (e.column > 1) {
                EXPECT_EQ(item->column, e.column);
            }
            EXPECT_EQ(item->fontName, "ARIAL");
            EXPECT_EQ(item->fontSize, 8);
        }
    }
}

TEST_F(PrinterTest, ColumnsAndLinesKeepTheMetricsOfTheOriginalFaces)
{
    // Average character width and line height in twips, as the original faces give
    // them (Arial: ascent 1854, descent 434, leading 67, average 904 of 2048 units;
    // Calibri: 1950, 550, 0 and 1048), whatever stand-in prints them.
    struct Row {
        const char* face;
        double size;
        int column;
        int line;
    };
    // The numbers follow from size * 20 twips over 2048 units. ARIAL 8 is 160 twips: 904 * 160 /
    // 2048 = 70.6, so 71, and (1854 + 434 + 67) * 160 / 2048 = 184. CALIBRI 8 gives 81.9, so 82,
    // and 2500 * 160 / 2048 = 195. The bar-code face at 16 points fits Arial's figures: 141 and
    // 368.
    const Row rows[] = {
        {"ARIAL", 6, 53, 138},    {"ARIAL", 8, 71, 184},    {"Arial", 10, 88, 230},
        {"CALIBRI", 6, 61, 146},  {"CALIBRI", 8, 82, 195},  {"CALIBRI", 10, 102, 244},
        {"CALIBRI", 14, 143, 342}, {"barcod39", 16, 141, 368},
    };
    Printer& p = P();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.face) + " " + std::to_string(r.size));
        p.setFontName(r.face);
        p.setFontSize(r.size);
        EXPECT_EQ(p.columnX(1), 0);
        EXPECT_EQ(p.columnX(2), r.column);
        // The column width is rounded once and then multiplied, so no rounding builds up across
        // the line: at ARIAL 8 column 105 is 104 * 71 = 7384, while the unrounded average would
        // give about 7345.
        EXPECT_EQ(p.columnX(105), 104 * r.column);
        EXPECT_EQ(p.TextHeight(), r.line);
        EXPECT_EQ(p.TextHeight("A\nB"), 2 * r.line);
    }
    // The widest columns of the reports (ARIAL 6, column 190 and 15 characters) stay
    // on the page, and 100 body lines leave room for the header.
    p.setFontName("ARIAL");
    p.setFontSize(6);
    // Column 190 starts at 189 * 53 = 10017 of 11180 twips, which leaves 1163 for the number. For
    // the height, 100 * 138 + 2000 = 15800 stays under 16120.
    EXPECT_LT(p.columnX(190) + p.TextWidth("999.999.999.999"), p.ScaleWidth());
    EXPECT_LT(100 * p.TextHeight() + 2000, p.ScaleHeight());

    // A text item moves x by its own width, which grows with its length.
    p.setFontSize(8);
    EXPECT_GT(p.TextWidth("MARVO S.A."), p.TextWidth("MARVO"));
    // A text of several lines is as wide as its widest line, not as the sum of its lines.
    EXPECT_EQ(p.TextWidth("AB\nABCD"), p.TextWidth("ABCD"));
    p.KillDoc();
}

TEST_F(PrinterTest, PageNumbersCountPagesAndRestartWithEachDocument)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    // The first page exists as soon as the document is chosen, before anything is printed on it.
    EXPECT_EQ(p.Page(), 1);
    p.Print("UNO");
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_EQ(p.CurrentY(), 0);
    p.Print("DOS");
    p.NewPage();
    p.Print("TRES");
    EXPECT_EQ(p.Page(), 3);
    ASSERT_TRUE(p.EndDoc());
    // Ending the document puts the counter back to 1 at once, not only when the next document
    // starts.
    EXPECT_EQ(p.Page(), 1);

    const PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pages[0].texts(), QStringList{"UNO"});
    EXPECT_EQ(doc.pages[1].texts(), QStringList{"DOS"});
    EXPECT_EQ(doc.pages[2].texts(), QStringList{"TRES"});
    EXPECT_EQ(doc.deviceName, "(recorder)");
}

TEST_F(PrinterTest, LinesGroupTheTextsOfOneLine)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.setFontSize(6);
    p.Tab(165).PrintNoNewline("web");   // out of order on purpose: sorted by x
    // After a text at column 165, Tab(20) would lie behind the position and start a new line.
    // Setting x to 0 first goes back without leaving the line, so both texts keep the same y.
    p.setCurrentX(0);
    p.Tab(20).PrintNoNewline("MARVO S.A.");
    p.Print();
    p.Tab(25).Print("CRITERIOS DE BUSQUEDA:");
    ASSERT_TRUE(p.EndDoc());
    // Texts that share a y come out as one string joined by " | ", left to right by place and not
    // in the order of printing.
    EXPECT_EQ(Printer::recorder().last().pages[0].lines(),
              (QStringList{"MARVO S.A. | web", "CRITERIOS DE BUSQUEDA:"}));
}

// ---------------------------------------------------------------- documents

TEST_F(PrinterTest, KillDocDiscardsTheDocument)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.Print("NO DEBE SALIR");
    // The new page makes sure that a page which has already ended is thrown away too, not just the
    // one being filled.
    p.NewPage();
    p.KillDoc();
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(p.Page(), 1);
    EXPECT_TRUE(p.EndDoc());  // nothing left to send
    EXPECT_EQ(Printer::recorder().count(), 0);
    // The EndDoc that finds no document counts neither as a printed one nor as a second discarded
    // one.
    EXPECT_EQ(Printer::recorder().killed(), 1);
}

TEST_F(PrinterTest, AnUnfinishedDocumentIsDiscardedWhenTheNextStarts)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.Print("VIEJO");  // a failed print that never reached EndDoc
    // Choosing again while a document is open discards it first, which is why killed() is 1 below
    // and "VIEJO" does not turn up in the second document.
    ASSERT_TRUE(p.choose());
    p.Print("NUEVO");
    ASSERT_TRUE(p.EndDoc());
    ASSERT_EQ(Printer::recorder().count(), 1);
    EXPECT_EQ(Printer::recorder().last().texts(), QStringList{"NUEVO"});
    EXPECT_EQ(Printer::recorder().killed(), 1);
}

TEST_F(PrinterTest, CancelledDialogStartsNothing)
{
    Printer& p = P();
    Printer::cancelDialogs(true);
    EXPECT_FALSE(p.choose());
    EXPECT_FALSE(p.isOpen());
    // A cancelled dialog still counts as shown, so the second choose() below brings the count to
    // 2.
    EXPECT_EQ(Printer::recorder().dialogsShown(), 1);
    EXPECT_TRUE(p.EndDoc());
    EXPECT_EQ(Printer::recorder().count(), 0);

    Printer::cancelDialogs(false);
    EXPECT_TRUE(p.choose());
    EXPECT_EQ(Printer::recorder().dialogsShown(), 2);
    // A chosen printer with nothing printed sends nothing.
    EXPECT_TRUE(p.EndDoc());
    EXPECT_EQ(Printer::recorder().count(), 0);
}

TEST_F(PrinterTest, BeginDocUsesNoDialog)
{
    Printer& p = P();
    ASSERT_TRUE(p.BeginDoc());
    p.Print("RECIBO");
    ASSERT_TRUE(p.EndDoc());
    // BeginDoc opens a document as choose() does but never asks, so the dialog count stays at
    // zero.
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
    EXPECT_EQ(Printer::recorder().last().texts(), QStringList{"RECIBO"});
}

TEST_F(PrinterTest, PageIsTheA4PrintableAreaUnderTheTestRoutes)
{
    // A4 is 595 x 842 points; a quarter inch off each side.
    EXPECT_EQ(P().ScaleWidth(), (595 - 36) * 20);
    // Two margins of 18 points take 36 off each dimension, and a point is 20 twips: the height is
    // 806 * 20 = 16120 and the width above 559 * 20 = 11180.
    EXPECT_EQ(P().ScaleHeight(), (842 - 36) * 20);
}

// ---------------------------------------------------------------- fonts

TEST_F(PrinterTest, CalibriPrintsInCarlito)
{
    const QFont f = rt::print::font("CALIBRI", 8, false, false);
    // QFontInfo tells the family that was really matched, while the QFont itself would only repeat
    // the name it was asked for. The test therefore needs Carlito to be installed.
    EXPECT_EQ(QFontInfo(f).family(), "Carlito");
    EXPECT_EQ(f.pixelSize(), 160);  // 8 points in twips
}

TEST_F(PrinterTest, FontSettingsAreRecordedAndResetWithEachDocument)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.setFontName("CALIBRI");
    p.setFontSize(6);
    p.setFontItalic(true);
    p.PrintNoNewline("version");
    p.setFontItalic(false);
    p.setFontSize(8);
    p.setFontBold(true);
    p.Print("TOTAL:");
    // A size of zero leaves the last size standing, so the 8 set before "TOTAL:" must still be
    // reported.
    p.setFontSize(0);  // ignored
    EXPECT_EQ(p.FontSize(), 8);
    ASSERT_TRUE(p.EndDoc());

    const PrintedDocument& doc = Printer::recorder().last();
    const PrintItem* v = doc.find("version");
    const PrintItem* t = doc.find("TOTAL:");
    ASSERT_TRUE(v && t);
    EXPECT_EQ(v->fontName, "CALIBRI");
    EXPECT_EQ(v->fontSize, 6);
    EXPECT_TRUE(v->italic);
    EXPECT_FALSE(v->bold);
    EXPECT_EQ(t->fontSize, 8);
    EXPECT_TRUE(t->bold);
    EXPECT_FALSE(t->italic);
    // "version" starts at x 0, so its width is where "TOTAL:" begins. Changing size, bold and
    // italic between the two moves nothing, and the width is that of the font it was printed in.
    EXPECT_EQ(t->x, v->width);

    // The next document starts with the printer's own font.
    EXPECT_EQ(p.FontName(), "Arial");
    // The settings left by this document were CALIBRI 8 bold, so each of these checks would fail
    // if EndDoc kept them.
    EXPECT_EQ(p.FontSize(), 10);
    EXPECT_FALSE(p.FontBold());
    EXPECT_FALSE(p.FontItalic());
}

TEST_F(PrinterTest, DifferentFacesMeasureDifferently)
{
    Printer& p = P();
    p.setFontSize(10);
    p.setFontName("CALIBRI");
    const int calibri = p.TextWidth("DEPARTAMENTO DE COMPRAS");
    p.setFontName("Consolas");
    const int mono = p.TextWidth("DEPARTAMENTO DE COMPRAS");
    EXPECT_NE(calibri, mono);
    // A monospaced face: every character is one column wide.
    EXPECT_EQ(p.TextWidth("iiii"), p.TextWidth("MMMM"));
    // The text has 23 characters and columnX(2) is the width of one column. The column width is
    // rounded to whole twips, which allows an error of up to about one twip a character, hence the
    // tolerance of 23.
    EXPECT_NEAR(mono, 23 * p.columnX(2), 23);
    p.KillDoc();
}

// ---------------------------------------------------------------- bar codes

TEST_F(PrinterTest, BarcodeFontTurnsARunOfTextIntoOneCode39Symbol)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.setFontName("CALIBRI");
    p.setFontSize(8);
    p.Tab(78).Print("Firma Automatica:");
    p.setFontName("barcod39");
    p.setFontSize(16);
    // Column places depend on the current font, so this one is read after switching to the
    // bar-code face: 41 * 141 = 5781 twips.
    const int x42 = p.columnX(42);
    const int line16 = p.TextHeight();
    const int yBar = p.CurrentY();
    p.Tab(42).PrintNoNewline("VALE COMBUSTIBLE ");
    // The second text continues the first, so both must end up in one symbol with one pair of
    // start and stop characters, not in two symbols side by side.
    p.PrintNoNewline("123");
    // Asking for x in the middle of the line must already count the whole symbol, start and stop
    // included, although the line has not ended yet.
    const int after = p.CurrentX();
    // The line ends while the bar-code font is still set, so it goes down 368 twips. Under CALIBRI
    // 8, set afterwards, it would be 195 and the next line would run into the bars, which are 320
    // high.
    p.Print();
    EXPECT_EQ(p.CurrentY(), yBar + line16);
    p.setFontName("CALIBRI");
    p.setFontSize(8);
    p.Tab(75).PrintNoNewline("Departamento Administrativo");
    ASSERT_TRUE(p.EndDoc());

    const PrintedDocument& doc = Printer::recorder().last();
    int barcodes = 0;
    for (const PrintItem& i : doc.pages[0].items) barcodes += i.kind == PrintItem::Barcode;
    EXPECT_EQ(barcodes, 1);
    const PrintItem* bc = doc.find("VALE COMBUSTIBLE 123");
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(bc->kind, PrintItem::Barcode);
    EXPECT_EQ(bc->encoded, "*VALE COMBUSTIBLE 123*");
    EXPECT_EQ(bc->x, x42);
    EXPECT_EQ(bc->y, yBar);
    EXPECT_EQ(bc->column, 42);
    EXPECT_EQ(bc->height, 320);  // one em of 16 points
    EXPECT_EQ(after, bc->x + bc->width);
    // 22 characters with start and stop: 3 wide and 6 narrow elements and a gap each.
    EXPECT_EQ(bc->bars.size(), 22 * 5);
    // 110 bars and the 109 spaces between them make 219 widths, the 10n - 1 that the decoder asks
    // for with n = 22.
    EXPECT_EQ(decodeCode39(elementsOf(bc->bars)), "*VALE COMBUSTIBLE 123*");
    EXPECT_LE(bc->x + bc->width, p.ScaleWidth());
    // The caption above and the line below keep their own places.
    EXPECT_LT(doc.find("Firma Automatica:")->y, bc->y);
    EXPECT_EQ(doc.find("Departamento Administrativo")->y, bc->y + line16);
}

TEST_F(PrinterTest, BarcodeRunsEndAtColumnsAndFontChanges)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.setFontName("barcod39");
    p.setFontSize(16);
    p.PrintNoNewline("A1");
    // Moving to a column ends the first run, so "A1" and "B2" become separate symbols, each with
    // its own start and stop. The change of font below ends the second run in the same way.
    p.Tab(60).PrintNoNewline("B2");
    p.setFontName("ARIAL");
    p.PrintNoNewline("texto");
    ASSERT_TRUE(p.EndDoc());
    const PrintedDocument& doc = Printer::recorder().last();
    const PrintItem* a = doc.find("A1");
    const PrintItem* b = doc.find("B2");
    const PrintItem* t = doc.find("texto");
    ASSERT_TRUE(a && b && t);
    EXPECT_EQ(a->encoded, "*A1*");
    EXPECT_EQ(b->encoded, "*B2*");
    EXPECT_EQ(b->column, 60);
    // Ordinary text after a bar code starts at the right end of the symbol and on the same y, so
    // the change of font alone does not end the line.
    EXPECT_EQ(t->x, b->x + b->width);
    EXPECT_EQ(t->y, b->y);
}

TEST_F(PrinterTest, PrintBarcode39DrawsAtThePositionWithTheGivenHeight)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.setCurrentY(2000);
    p.Tab(10);
    const int x = p.CurrentX();
    // The data is in small letters, which Code 39 does not have; the encoded form checked below
    // shows that they are turned into capitals instead of being refused.
    EXPECT_TRUE(p.PrintBarcode39("orden de compra 77", 400));
    const int after = p.CurrentX();
    // A refused text must change nothing: the call returns false and sets lastError(), x stays
    // where the first symbol ended, and the page below holds a single item.
    EXPECT_FALSE(p.PrintBarcode39("Nº 5", 400));  // º has no Code 39 character
    EXPECT_FALSE(p.lastError().isEmpty());
    EXPECT_EQ(p.CurrentX(), after);
    ASSERT_TRUE(p.EndDoc());

    const PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pages[0].items.size(), 1);
    const PrintItem& bc = doc.pages[0].items[0];
    EXPECT_EQ(bc.encoded, "*ORDEN DE COMPRA 77*");
    EXPECT_EQ(bc.x, x);
    EXPECT_EQ(bc.y, 2000);
    EXPECT_EQ(bc.height, 400);
    EXPECT_EQ(after, x + bc.width);
    for (const QRect& bar : bc.bars) {
        EXPECT_EQ(bar.top(), 2000);
        EXPECT_EQ(bar.height(), 400);
        // The narrow width is 14.4 twips taken up to the whole twip 15, and the wide one 15 * 2.5
        // = 37.5, rounded to 38.
        EXPECT_TRUE(bar.width() == 15 || bar.width() == 38) << bar.width();
    }
    EXPECT_EQ(decodeCode39(elementsOf(bc.bars)), "*ORDEN DE COMPRA 77*");
}

// A narrow bar is never under the 0.254 mm (14.4 twips) that readers ask for, whatever the
// bar-code font's size, wide ones 2.5 times as wide; a symbol that would run past the
// printable width ends there instead, whole, and the print position follows it.
TEST_F(PrinterTest, BarcodeBarsAreReadableAndTheSymbolStaysOnThePage)
{
    struct Case {
        double points;
        int column;
        QString data;
        int narrow;
        int wide;
    };
    // At 8 and 16 points the lower limit decides, so both give 15 and 38; at 24 points the size
    // does, with 18 * 2.5 = 45. The second case has to move left: its 29 characters span 29 * 204
    // + 28 * 15 = 6336 twips, which from column 42 at 5781 would reach 12117, past the 11180 of
    // the page.
    const QList<Case> cases = {
        {16, 42, "VALE COMBUSTIBLE 1", 15, 38},
        {16, 42, "VALE COMBUSTIBLE 2147483647", 15, 38},
        {16, 1, "ORDEN DE COMPRA 2147483647", 15, 38},
        {8, 42, "ORDEN DE COMPRA 7", 15, 38},
        {24, 60, "ORDEN DE COMPRA 2147483647", 18, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toStdString() + " at " + std::to_string(c.points));
        Printer::recorder().clear();
        Printer& p = P();
        ASSERT_TRUE(p.choose());
        p.setFontName("barcod39");
        p.setFontSize(c.points);
        p.Tab(c.column);
        // This is where the symbol would start if it had room. It is kept to be compared with the
        // place where the symbol was really put.
        const int tab = p.CurrentX();
        p.PrintNoNewline(c.data);
        const int end = p.CurrentX();
        // Under the bar-code font TextWidth gives the width of the symbol, not of letters. It is
        // read before EndDoc, which resets the font.
        const int width = p.TextWidth(c.data);
        const int scale = p.ScaleWidth();
        ASSERT_TRUE(p.EndDoc());
        const PrintItem* bc = Printer::recorder().last().find(c.data);
        ASSERT_NE(bc, nullptr);
        std::set<int> widths;
        for (int i = 0; i < bc->bars.size(); ++i) {
            widths.insert(bc->bars[i].width());
            if (i + 1 < bc->bars.size()) widths.insert(bc->bars[i + 1].left() - bc->bars[i].right() - 1);
        }
        // Comparing whole sets also covers the spaces: a single bar or gap that was rounded
        // differently would add a third width and fail.
        EXPECT_EQ(widths, (std::set<int>{c.narrow, c.wide}));
        EXPECT_EQ(bc->width, width);
        // The place is the smaller of the two starts: the asked column where the symbol fits,
        // otherwise the one that makes it end exactly at the printable width.
        EXPECT_EQ(bc->x, std::min(tab, scale - width));
        EXPECT_LE(bc->x + bc->width, scale);
        EXPECT_EQ(end, bc->x + bc->width);
        EXPECT_EQ(decodeCode39(elementsOf(bc->bars)), "*" + c.data + "*");
    }
}

// The printed fonts join no letters into ligatures: a PDF's text reads, searches and copies
// as printed, and a text measures as its letters do one by one.
TEST_F(PrinterTest, PrintedTextKeepsEveryLetter)
{
    // The words contain fi, ff, ti, fl and ffi, the pairs and triples measured below, so both the
    // widths and the text read from the file meet the usual ligatures.
    const QString words = "Firma Automatica: Departamento Administrativo oficina Estigarribia affiliate fluffy";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("letras.pdf");
    // The route is set before choose(), as in the other PDF tests here, so that the document is
    // opened on the file and not on the recorder.
    Printer::usePdf(pdf);
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    for (const char* face : {"CALIBRI", "ARIAL", "Times New Roman", "Consolas"}) {
        p.setFontName(face);
        p.setFontSize(10);
        p.Tab(10).Print(words);
        for (const char* pair : {"fi", "ff", "ti", "fl", "ffi"}) {
            int sum = 0;
            for (const QChar ch : QString(pair)) sum += p.TextWidth(QString(ch));
            // Each TextWidth is a whole number of twips, so a sum of separately rounded letters
            // may differ from the joined width by one.
            EXPECT_NEAR(p.TextWidth(pair), sum, 1) << face << " " << pair;
        }
    }
    ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();
    const QList<testsupport::PdfWord> read = testsupport::pdfWords(pdf);
    QStringList all;
    for (const auto& w : read) all << w.text;
    // The same line is printed once for each of the four faces, so it must be read four times.
    // Joining words by single spaces keeps the comparison free of how the PDF spaces or breaks its
    // lines.
    EXPECT_EQ(all.join(' '), QStringList(4, words).join(' '));
    // U+FB00 to U+FB06 are Unicode's ready-made Latin ligatures such as "ﬁ". Finding one would
    // mean that letters had been joined in the file, and a search for "fi" could miss them.
    EXPECT_FALSE(testsupport::pdfText(pdf).contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]"))));
}

// ---------------------------------------------------------------- pictures

TEST_F(PrinterTest, PicturesAreDrawnIntoTheirRectangleWithoutMovingThePosition)
{
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.Tab(10).PrintNoNewline("A");
    const int x = p.CurrentX();
    const int y = p.CurrentY();
    // The picture's size in pixels has nothing to do with its rectangle of 3500 by 1200 twips. The
    // item must hold both: the rectangle as given and the image unscaled.
    QImage logo(341, 229, QImage::Format_RGB32);
    logo.fill(Qt::red);
    p.PaintPicture(logo, 1000, 300, 3500, 1200, "Image1");
    EXPECT_EQ(p.CurrentX(), x);
    EXPECT_EQ(p.CurrentY(), y);
    ASSERT_TRUE(p.EndDoc());
    const auto& items = Printer::recorder().last().pages[0].items;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].kind, PrintItem::Picture);
    EXPECT_EQ(items[1].text, "Image1");
    EXPECT_EQ(QRect(items[1].x, items[1].y, items[1].width, items[1].height), QRect(1000, 300, 3500, 1200));
    EXPECT_EQ(items[1].image.size(), QSize(341, 229));
}

// ---------------------------------------------------------------- real PDF

TEST_F(PrinterTest, PdfHoldsTheTextsInOrderTheBarcodeAndThePictureOnTwoPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("doc.pdf");
    Printer::usePdf(pdf);
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    EXPECT_EQ(p.DeviceName(), pdf);

    p.Print();
    p.setFontName("CALIBRI");
    p.setFontSize(14);
    p.Tab(47).Print("ORDEN DE COMPRA Nº 15");
    p.setFontSize(10);
    p.Tab(10).PrintNoNewline("PROVEEDOR:    ACME").Tab(78).Print("FECHA: 01/02/2024");
    p.setFontSize(8);
    p.setFontName("barcod39");
    p.setFontSize(16);
    // The bar code's line is noted before it is printed, because the Print that follows moves y
    // on.
    const int barY = p.CurrentY();
    p.Tab(42).Print("ORDEN DE COMPRA 15");
    QImage box(20, 20, QImage::Format_RGB32);
    box.fill(Qt::black);
    p.PaintPicture(box, 600, 6000, 1440, 1440, "cuadro");
    p.NewPage();
    p.setFontName("ARIAL");
    p.setFontSize(8);
    p.Tab(20).Print("SEGUNDA PAGINA");
    p.Tab(143).Print("Aclaración");
    ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();

    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = run("pdfinfo", {pdf});
    // The word boundary after the 2 keeps a count such as 20 from passing.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();

    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    const QStringList want = {"ORDEN DE COMPRA Nº 15", "PROVEEDOR:", "ACME", "FECHA: 01/02/2024",
                              "SEGUNDA PAGINA", "Aclaración"};
    int at = 0;
    for (const QString& w : want) {
        // Each search begins where the last hit ended, so a text that is present but printed too
        // early counts as missing. When one is not found the start stays put, and the remaining
        // texts are still checked properly.
        const int found = text.indexOf(w, at);
        EXPECT_GE(found, 0) << w.toStdString() << " missing or out of order in:\n" << text.toStdString();
        if (found >= 0) at = found + int(w.size());
    }
    // The page break lies between the first page's texts and the second's.
    const int ff = text.indexOf(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the first one marks the end of page 1.
    EXPECT_GT(ff, text.indexOf("FECHA"));
    EXPECT_LT(ff, text.indexOf("SEGUNDA PAGINA"));
    // The bar code is bars, not text: only the heading reads "ORDEN DE COMPRA".
    EXPECT_EQ(text.count("ORDEN DE COMPRA"), 1);

    // Render page 1 and read the bar code back from its pixels.
    const int dpi = 300;
    // With -singlefile the tool adds no page number to the name, so the prefix "page" becomes
    // page.png, the file opened next.
    run("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                     dir.filePath("page")});
    QImage img(dir.filePath("page.png"));
    ASSERT_FALSE(img.isNull());
    const PrintItem* bc = Printer::recorder().last().find("ORDEN DE COMPRA 15");
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(bc->y, barY);
    // Recorded positions count from the corner of the printable area and pixels from the edge of
    // the paper, so the margin is added before converting.
    const double margin = 360;  // quarter inch, twips
    // The row runs through the middle of the bars, so small shifts in height do no harm. With 1440
    // twips to the inch, a narrow bar of 15 twips is about 3 pixels at 300 dpi and a wide one of
    // 38 about 8, far enough apart for the decoder.
    const int row = qRound((margin + bc->y + bc->height / 2) * dpi / 1440.0);
    // The scan starts 100 twips left of the symbol, on white paper, which matches dark being false
    // at the start. It also ends 100 twips beyond the symbol, so that the last bar is closed by a
    // change to white.
    const int x0 = qRound((margin + bc->x - 100) * dpi / 1440.0);
    const int x1 = qRound((margin + bc->x + bc->width + 100) * dpi / 1440.0);
    QVector<int> runs;
    bool dark = false;
    int len = 0;
    for (int x = x0; x <= x1; ++x) {
        // Rendering smooths the edges of the bars into greys; halfway between black and white
        // decides which side a pixel belongs to.
        const bool d = qGray(img.pixel(x, row)) < 128;
        if (d == dark) {
            ++len;
            continue;
        }
        // The white run before the first bar is dropped, since the decoder expects a bar first: it
        // is the only run that ends while dark is false and runs is still empty.
        if (dark || !runs.isEmpty()) runs << len;
        dark = d;
        len = 1;
    }
    // runs now holds bar, space, bar, ... up to the last bar (the quiet zone after it
    // is still open in len).
    EXPECT_EQ(decodeCode39(runs), "*ORDEN DE COMPRA 15*");

    // The picture is there too: the middle of its square is black, left of it white.
    const int py = qRound((margin + 6000 + 720) * dpi / 1440.0);
    // The middle of the square is at x (360 + 600 + 720) * 300 / 1440 = 350 and y 7080 * 300 /
    // 1440 = 1475 pixels. The limits of 64 and 192 leave room for smoothing without letting grey
    // pass for either colour.
    EXPECT_LT(qGray(img.pixel(qRound((margin + 600 + 720) * dpi / 1440.0), py)), 64);
    EXPECT_GT(qGray(img.pixel(qRound((margin + 300) * dpi / 1440.0), py)), 192);

    // The document was also kept for tests.
    EXPECT_EQ(Printer::recorder().last().pageCount(), 2);
    EXPECT_EQ(Printer::recorder().last().deviceName, pdf);
}

TEST_F(PrinterTest, PdfThatCannotBeWrittenReportsTheFailure)
{
    QTemporaryDir dir;
    Printer::usePdf(dir.filePath("no/such/folder/doc.pdf"));
    Printer& p = P();
    // Choosing succeeds although the folder does not exist: the failure is reported by EndDoc,
    // which returns false, sets the message and still closes the document.
    ASSERT_TRUE(p.choose());
    p.Print("X");
    EXPECT_FALSE(p.EndDoc());
    EXPECT_FALSE(p.lastError().isEmpty());
    EXPECT_FALSE(p.isOpen());
}

TEST_F(PrinterTest, KilledPdfDocumentWritesNoFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("killed.pdf");
    Printer::usePdf(pdf);
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.Print("X");
    p.KillDoc();
    EXPECT_FALSE(QFile::exists(pdf));
}

// ---------------------------------------------------------------- pages held at once

TEST_F(PrinterTest, APdfIsWrittenPageByPageWhileTheRecorderKeepsTheWholeDocument)
{
    // Three pages of 40 lines. The recorder keeps every page; a PDF file gets each page as
    // it ends, so only one page's items are held at once (the test route's copy aside).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("tres.pdf");
    struct Case {
        const char* route;
        std::function<void()> use;
        // The most items held at one time: 3 * 40 = 120 when the whole document is kept, 40 when
        // each page is let go as it ends.
        int peak;
    };
    const Case cases[] = {
        {"recorder", [] { Printer::useRecorder(true); }, 120},
        {"pdf", [&] { Printer::usePdf(pdf); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // The route is switched inside the loop, so both rounds print the same document with the
        // same shared Printer, and peakItems() must start afresh with each of them.
        c.use();
        Printer& p = P();
        ASSERT_TRUE(p.choose());
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) p.NewPage();
            for (int line = 1; line <= 40; ++line) p.Tab(10).Print(QStringLiteral("PAGINA %1 LINEA %2").arg(page).arg(line));
        }
        ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();
        EXPECT_EQ(p.peakItems(), c.peak);
        const PrintedDocument& doc = Printer::recorder().last();
        ASSERT_EQ(doc.pageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(doc.pages[page].items.size(), 40);
            EXPECT_EQ(doc.pages[page].texts().first(), QStringLiteral("PAGINA %1 LINEA 1").arg(page + 1));
        }
    }
    // A temporary file left beside the finished PDF would show up in this listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tres.pdf"});
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\b")));
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3) << text.toStdString();
    EXPECT_LT(text.indexOf("PAGINA 1 LINEA 40"), text.indexOf("PAGINA 2 LINEA 1"));
    EXPECT_LT(text.indexOf("PAGINA 2 LINEA 40"), text.indexOf("PAGINA 3 LINEA 1"));
    EXPECT_TRUE(text.contains("PAGINA 3 LINEA 40"));
}

TEST_F(PrinterTest, AKilledPdfLeavesNoFileAfterItsFirstPagesWereWritten)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("killed.pdf");
    // An older file of that name stays as it was.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older);
        if (older) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("OLD");
        }
        Printer::usePdf(pdf);
        Printer& p = P();
        ASSERT_TRUE(p.choose());
        p.Print("UNO");
        p.NewPage();
        p.Print("DOS");
        // Two pages have ended by now and were already handed over for writing, so KillDoc must
        // clear away real output, not just forget items in memory.
        p.NewPage();
        p.Print("TRES");
        p.KillDoc();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), older ? QStringList{"killed.pdf"} : QStringList{});
        EXPECT_EQ(QFile::exists(pdf), older);
        if (older) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("OLD"));
        }
    }
}

TEST_F(PrinterTest, AWrittenPdfReplacesItsTargetInOneStepAndTouchesNoOtherFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("caja.pdf");
    const auto write = [](const QString& path, const QByteArray& data) {
        // The QFile closes at the end of the lambda, which flushes the bytes to disk before
        // printing starts.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    const auto read = [](const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty, which then fails the comparison with the
        // expected content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A file of the user's that happens to carry the name a temporary file could have had.
    write(pdf + ".part", "MINE");
    write(pdf, "OLD");
    Printer::usePdf(pdf);
    Printer& p = P();
    ASSERT_TRUE(p.choose());
    p.Print("UNO");
    p.NewPage();
    p.Print("DOS");
    ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();
    EXPECT_EQ(read(pdf + ".part"), QByteArray("MINE"));
    EXPECT_TRUE(read(pdf).startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"caja.pdf", "caja.pdf.part"}));

    // When the finished file cannot take the target's place, what stood there stays whole
    // and the document is told as not written.
    const QString busy = dir.filePath("ocupado.pdf");
    // A folder that is not empty now stands where the PDF should go. A file cannot be renamed over
    // it, so the pages can be written but the last step has to fail.
    ASSERT_TRUE(QDir(dir.path()).mkpath("ocupado.pdf/dentro"));
    Printer::usePdf(busy);
    Printer& q = P();
    ASSERT_TRUE(q.choose());
    q.Print("UNO");
    q.NewPage();
    q.Print("DOS");
    EXPECT_FALSE(q.EndDoc());
    EXPECT_EQ(q.lastError(), QStringLiteral("NO SE PUDO ESCRIBIR ") + busy);
    EXPECT_TRUE(QDir(busy + "/dentro").exists());
    // QDir::Files leaves folders out, so the blocked target is not listed. The finished pages that
    // found no place must be gone as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"caja.pdf", "caja.pdf.part"}));
}

// ---------------------------------------------------------------- a full disk, file modes

// The permission bits of a file.
int modeOf(const QString& path)
{
    // Only the permission bits are kept, without the file type. A file that cannot be examined
    // gives -1, which equals no mode a test expects.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Three pages of lines: far more than 4 KB of PDF.
void printThreePages(Printer& p)
{
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) p.NewPage();
        for (int line = 1; line <= 40; ++line) p.Tab(10).Print(QStringLiteral("PAGINA %1 LINEA %2").arg(page).arg(line));
    }
}

TEST_F(PrinterTest, APdfThatDoesNotFitOnTheDiskIsNotPrintedAndLeavesTheOlderFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("informe.pdf");
    const QByteArray older = "%PDF-1.4 older report";
    // Both rounds use the same path; the remove at the top of each round keeps the file of the
    // first from counting as an older one in the second.
    for (const bool hadOlder : {true, false}) {
        SCOPED_TRACE(hadOlder ? "over an older file" : "a new file");
        QFile::remove(pdf);
        if (hadOlder) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(older);
            f.close();
            // These flags add up to 0664, the mode checked after the failed print. Setting it
            // explicitly makes the check independent of the umask under which the test runs.
            ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                         QFile::ReadOther));
        }
        Printer::usePdf(pdf);
        Printer& p = P();
        ASSERT_TRUE(p.choose());
        // It starts as true so that only EndDoc can make the check below pass, and is declared
        // outside the block so that it outlives the limit.
        bool printed = true;
        {
            // The block confines the limit to printing and EndDoc. The checks afterwards, and the
            // full print at the end of the test, run without it.
            const testsupport::FileSizeLimit full(4096);
            printThreePages(p);
            printed = p.EndDoc();
        }
        EXPECT_FALSE(printed);
        EXPECT_EQ(p.lastError(), QStringLiteral("NO SE PUDO ESCRIBIR ") + pdf);
        EXPECT_FALSE(p.isOpen());
        // The older file is there as it was, its mode too; nothing partial is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), hadOlder ? QStringList{"informe.pdf"} : QStringList{});
        if (hadOlder) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), older);
            EXPECT_EQ(modeOf(pdf), 0664);
        }
    }

    // With room on the disk the same document is written whole.
    Printer& p = P();
    // The route still points at the same PDF, so choosing again is enough. The failed attempts
    // before must not keep this document from being written.
    ASSERT_TRUE(p.choose());
    printThreePages(p);
    ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\b")));
}

TEST_F(PrinterTest, ANewPdfGetsTheUsersModeForNewFilesAndAReplacedOneKeepsItsMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        mode_t umask;
        int olderMode;  // -1: no older file
        int mode;
    };
    // A new file gets 0666 without the bits of the umask: 022 gives 0644, 002 gives 0664 and 077
    // gives 0600. A replaced file keeps its own mode, whether the umask is stricter (077 with
    // 0664) or looser (000 with 0600).
    const Case cases[] = {
        {"new, umask 022", 022, -1, 0644},
        {"new, umask 002", 002, -1, 0664},
        {"new, umask 077", 077, -1, 0600},
        {"shared file replaced", 077, 0664, 0664},
        {"private file replaced", 000, 0600, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name).replace(' ', '_') + ".pdf");
        if (c.olderMode >= 0) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("OLD");
            f.close();
            // chmod sets the bits exactly, while the mode from creating the file above depends on
            // the current umask.
            ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), mode_t(c.olderMode)), 0);
        }
        // The umask belongs to the whole process. Results are therefore stored in chosen and
        // printed and asserted only after it is put back, because an ASSERT returns at once and
        // would leave the changed umask to later tests.
        const mode_t before = ::umask(c.umask);
        Printer::usePdf(pdf);
        Printer& p = P();
        const bool chosen = p.choose();
        p.Print("UNO");
        p.NewPage();
        p.Print("DOS");
        const bool printed = p.EndDoc();
        ::umask(before);
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(printed) << p.lastError().toStdString();
        EXPECT_EQ(modeOf(pdf), c.mode);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    }
}

TEST_F(PrinterTest, RememberedWidthsAreTheWidthsOfTheFont)
{
    // Texts of capitals, digits and signs are summed from their characters and pairs; any
    // other is measured whole. Both must give the font's own width, the first time and
    // when asked again.
    const QStringList texts = {"05/03/2024",        "1.234.567",   "-12.345,50", "PROVEEDOR 123 S.A.",
                               "ÑANDÚ & CÍA. (PY)", "AVATAR WAVE", "TOTAL DE GASTOS;   ", "office affiliate",
                               "Aclaración",        "ﬁn",          "x",          "",
                               "AV\tTAB",           "ÆŒ ĀŁ €"};
    struct Face {
        const char* name;
        double points;
        bool bold;
    };
    const Face faces[] = {{"ARIAL", 6, false}, {"ARIAL", 8, true}, {"CALIBRI", 10, false},
                          {"CALIBRI", 14, true}, {"Consolas", 18, true}, {"Times New Roman", 9, false}};
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        const QFontMetricsF fm(rt::print::font(f.name, f.points, f.bold, false));
        rt::print::TextWidths& widths = rt::print::textWidths(f.name, f.points, f.bold, false);
        // The first round has to work the widths out and the second may answer from what was
        // remembered. Both are compared with the font's metrics exactly, without a tolerance, so a
        // sum that drifts even slightly from the whole measurement fails.
        for (int round = 0; round < 2; ++round)
            for (const QString& t : texts) EXPECT_EQ(widths.advance(t), fm.horizontalAdvance(t)) << t.toStdString();
    }
}

TEST_F(PrinterTest, NumberItemsCarryASignPlace)
{
    // Numbers that are not negative get a space where the minus would stand, so 3 and -3 take two
    // characters each; zero counts as not negative.
    EXPECT_EQ(Printer::numberItem(3), " 3");
    EXPECT_EQ(Printer::numberItem(-12), "-12");
    EXPECT_EQ(Printer::numberItem(0), " 0");
}

}  // namespace
