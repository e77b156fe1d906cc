#include "runtime/Printer.h"

#include "runtime/PrintBackend.h"
#include "runtime/PrintSystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace rt {

namespace {

enum class Route { Dialog, Recorder, Pdf, Queue };

const QString kDefaultFont = QStringLiteral("Arial");
constexpr double kDefaultSize = 10;

struct Routing {
    Route route = Route::Dialog;
    QString pdfPath;
    QString queue;  // Route::Queue: the printer the dialog would have given
    bool cancel = false;
    PrintRecorder recorder;
};

Routing& routing()
{
    static Routing r;
    return r;
}

const PrintItem* findIn(const QList<PrintItem>& items, const QString& text, bool whole)
{
    for (const PrintItem& item : items) {
        if (item.kind == PrintItem::Picture) continue;
        if (whole ? item.text == text : item.text.contains(text)) return &item;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- recorded pages

QStringList PrintedPage::texts() const
{
    QStringList out;
    for (const PrintItem& item : items)
        if (item.kind != PrintItem::Picture) out << item.text;
    return out;
}

QStringList PrintedPage::lines() const
{
    std::map<int, QList<const PrintItem*>> byY;
    for (const PrintItem& item : items)
        if (item.kind != PrintItem::Picture) byY[item.y].append(&item);
    QStringList out;
    for (auto& [y, row] : byY) {
        std::stable_sort(row.begin(), row.end(),
                         [](const PrintItem* a, const PrintItem* b) { return a->x < b->x; });
        QStringList parts;
        for (const PrintItem* item : row) parts << item->text;
        out << parts.join(QStringLiteral(" | "));
    }
    return out;
}

const PrintItem* PrintedPage::find(const QString& text) const { return findIn(items, text, true); }
const PrintItem* PrintedPage::findContaining(const QString& part) const { return findIn(items, part, false); }

QStringList PrintedDocument::texts() const
{
    QStringList out;
    for (const PrintedPage& p : pages) out << p.texts();
    return out;
}

const PrintItem* PrintedDocument::find(const QString& text) const
{
    for (const PrintedPage& p : pages)
        if (const PrintItem* item = p.find(text)) return item;
    return nullptr;
}

const PrintItem* PrintedDocument::findContaining(const QString& part) const
{
    for (const PrintedPage& p : pages)
        if (const PrintItem* item = p.findContaining(part)) return item;
    return nullptr;
}

const PrintedDocument& PrintRecorder::last() const
{
    static const PrintedDocument empty;
    return documents_.isEmpty() ? empty : documents_.last();
}

void PrintRecorder::clear()
{
    documents_.clear();
    dialogs_ = 0;
    killed_ = 0;
}

// ---------------------------------------------------------------- metrics

struct Printer::Metrics {
    Metrics(const QString& name, double points, bool bold, bool italic)
        : widths(print::textWidths(name, points, bold, italic))
    {
        const print::FaceMetrics face = print::faceMetrics(name, points, bold, italic);
        line = face.lineHeight;
        avg = face.averageWidth;
    }
    print::TextWidths& widths;
    int line = 0;  // line height, twips
    int avg = 0;   // average character width, twips
};

const Printer::Metrics& Printer::metrics() const
{
    if (!metrics_) metrics_ = std::make_unique<Metrics>(fontName_, fontSize_, bold_, italic_);
    return *metrics_;
}

bool Printer::barcodeFont() const { return print::isBarcodeFont(fontName_); }

// Bar-code font geometry: bars one em high, narrow elements 3/4 twip per point but never
// narrower than kNarrowestBar, wide ones 2.5 times as wide. 15 twips (0.26 mm) is at least
// the 0.254 mm that common readers ask of a narrow bar, and still 1.5 pixels of a page
// scanned or faxed at 150 dpi, which a reader decodes at any phase of the pixel grid.
constexpr int kNarrowestBar = 15;
static int barcodeModule(double points) { return std::max(kNarrowestBar, qRound(points * 0.75)); }
static int barcodeHeight(double points) { return std::max(1, qRound(points * print::kTwipsPerPoint)); }
static int wideOf(int module) { return qRound(module * 2.5); }

// ---------------------------------------------------------------- object

Printer& Printer::get()
{
    // Never destroyed: it may hold Qt objects that must go before the application
    // does, so a post routine empties it instead.
    static Printer* instance = [] {
        auto* p = new Printer;
        qAddPostRoutine([] {
            Printer& me = Printer::get();
            me.resetDocument();
            me.metrics_.reset();
        });
        return p;
    }();
    return *instance;
}

Printer::Printer()
{
    print::installFontSubstitutes();
    fontName_ = kDefaultFont;
    fontSize_ = kDefaultSize;
}

Printer::~Printer() = default;

void Printer::resetDocument()
{
    // A document still being written to its file is not finished: the painting ends and
    // the file goes (a finished one took its target's name already).
    stream_.reset();
    streamPdf_.reset();
    streamFile_.reset();
    streamTarget_.clear();
    streamFailed_ = false;
    sent_.clear();
    held_ = 0;
    doc_ = PrintedDocument();
    started_ = false;
    targetChosen_ = false;
    printer_.reset();
    pdfPath_.clear();
    page_ = 1;
    x_ = y_ = 0;
    column_ = 0;
    barcodeText_.clear();
    // Every document starts with the printer's own font.
    fontName_ = kDefaultFont;
    fontSize_ = kDefaultSize;
    bold_ = italic_ = false;
    metrics_.reset();
}

PrintedPage& Printer::page()
{
    if (doc_.pages.isEmpty()) doc_.pages.append(PrintedPage());
    return doc_.pages.last();
}

// ---------------------------------------------------------------- starting

bool Printer::choose(QWidget* parent)
{
    if (isOpen()) KillDoc();
    lastError_.clear();
    systemReason_.clear();
    mayStillPrint_ = false;
    lastJob_ = 0;
    heldPeak_ = 0;
    Routing& r = routing();
    if (r.route == Route::Recorder || r.route == Route::Pdf) {
        ++r.recorder.dialogs_;
        if (r.cancel) return false;
        route_ = int(r.route);
        pdfPath_ = r.pdfPath;
        targetChosen_ = true;
        return true;
    }
    // The dialog asks the print system for its printers with no bound of its own: it opens
    // only once the print system has answered within the program's wait.
    const print::Station station = print::askStation();
    if (!station.answered) {
        lastError_ = systemReason_ = station.error;
        return false;
    }
    return pick(station, parent);
}

bool Printer::pick(const print::Station& station, QWidget* parent)
{
    Routing& r = routing();
    if (r.route == Route::Queue) {
        ++r.recorder.dialogs_;
        if (r.cancel) return false;
        return openQueue(station, r.queue);
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    // The documents print whole, once per copy asked for: no page ranges.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return false;
    printer_ = std::move(printer);
    route_ = int(Route::Dialog);
    targetChosen_ = true;
    return true;
}

bool Printer::openQueue(const print::Station& station, const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    const print::Queue* queue = station.find(name);
    if (info.isNull() || !queue) {
        lastError_ = QStringLiteral("LA IMPRESORA ") + name + QStringLiteral(" NO ESTA INSTALADA");
        return false;
    }
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The printer's own default paper, as the print system names it; the page's printable
    // area (ScaleWidth, ScaleHeight) follows it.
    QPageSize paper;
    if (const print::MediaSize m = print::mediaSize(queue->mediaDefault); m.valid())
        paper = QPageSize(QSizeF(m.widthMm, m.heightMm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    if (!paper.isValid()) paper = info.defaultPageSize();
    if (paper.isValid()) printer_->setPageSize(paper);
    route_ = int(Route::Dialog);
    targetChosen_ = true;
    return true;
}

bool Printer::BeginDoc()
{
    if (isOpen()) KillDoc();
    lastError_.clear();
    systemReason_.clear();
    mayStillPrint_ = false;
    lastJob_ = 0;
    heldPeak_ = 0;
    Routing& r = routing();
    if (r.route == Route::Recorder || r.route == Route::Pdf) {
        route_ = int(r.route);
        pdfPath_ = r.pdfPath;
        targetChosen_ = true;
        return true;
    }
    const print::Station station = print::askStation();
    if (!station.answered) {
        lastError_ = systemReason_ = station.error;
        return false;
    }
    if (station.queues.isEmpty()) {
        lastError_ = QStringLiteral("NO HAY IMPRESORA INSTALADA");
        return false;
    }
    // Printers and none of them the default: the station is asked which.
    if (station.defaultName.isEmpty()) return pick(station, QApplication::activeWindow());
    return openQueue(station, station.defaultName);
}

QString Printer::DeviceName() const
{
    const Route route = targetChosen_ ? Route(route_) : routing().route;
    switch (route) {
    case Route::Recorder:
        return QStringLiteral("(recorder)");
    case Route::Pdf:
        return targetChosen_ ? pdfPath_ : routing().pdfPath;
    case Route::Dialog:
    case Route::Queue:
        break;
    }
    if (!printer_) return {};
    if (!streamTarget_.isEmpty()) return streamTarget_;
    if (printer_->outputFormat() == QPrinter::PdfFormat) return printer_->outputFileName();
    return printer_->printerName();
}

void Printer::ensureStarted()
{
    if (!targetChosen_) {
        // Output without a printer chosen goes to the default printer; when there is
        // none, the document is still built and EndDoc() reports the failure.
        if (!BeginDoc()) {
            route_ = int(Route::Dialog);
            targetChosen_ = true;
        }
    }
    started_ = true;
    page();
}

// ---------------------------------------------------------------- font

void Printer::fontChanged() { metrics_.reset(); }

// Setting the font in force again keeps its measures (listings set the size on every line).
void Printer::setFontName(const QString& name)
{
    flushBarcode();
    if (name == fontName_) return;
    fontName_ = name;
    fontChanged();
}

void Printer::setFontSize(double points)
{
    if (!(points > 0)) return;
    flushBarcode();
    if (points == fontSize_) return;
    fontSize_ = points;
    fontChanged();
}

void Printer::setFontBold(bool on)
{
    flushBarcode();
    if (on == bold_) return;
    bold_ = on;
    fontChanged();
}

void Printer::setFontItalic(bool on)
{
    flushBarcode();
    italic_ = on;
    fontChanged();
}

// ---------------------------------------------------------------- position

int Printer::CurrentX() const
{
    if (!barcodeText_.isEmpty()) {
        const int width = pendingBarcodeWidth();
        return barcodeLeft(barcodeX_, width) + width;
    }
    return x_;
}

int Printer::barcodeLeft(int x, int width) const
{
    // A bar code is read whole or not at all: one that would run past the printable width
    // starts so far to the left that it ends there.
    return std::max(0, std::min(x, ScaleWidth() - width));
}

int Printer::CurrentY() const { return barcodeText_.isEmpty() ? y_ : barcodeY_; }

void Printer::setCurrentX(int twips)
{
    flushBarcode();
    x_ = twips;
    column_ = 0;
}

void Printer::setCurrentY(int twips)
{
    flushBarcode();
    y_ = twips;
}

// ---------------------------------------------------------------- output

void Printer::newLine()
{
    flushBarcode();
    x_ = 0;
    y_ += metrics().line;
    column_ = 0;
}

Printer& Printer::Print(const QString& text)
{
    PrintNoNewline(text);
    newLine();
    return *this;
}

Printer& Printer::Print()
{
    ensureStarted();
    newLine();
    return *this;
}

Printer& Printer::PrintNoNewline(const QString& text)
{
    ensureStarted();
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        emitText(text);
        return *this;
    }
    QString t = text;
    t.remove(QLatin1Char('\r'));
    const QStringList parts = t.split(QLatin1Char('\n'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) newLine();
        emitText(parts[i]);
    }
    return *this;
}

void Printer::emitText(const QString& text)
{
    if (text.isEmpty()) return;
    if (barcodeFont()) {
        // Runs of text in the bar-code font become one symbol, drawn when the run ends.
        if (barcodeText_.isEmpty()) {
            barcodeX_ = x_;
            barcodeY_ = y_;
            barcodeColumn_ = column_;
        }
        barcodeText_ += text;
        column_ = 0;
        return;
    }
    const Metrics& m = metrics();
    PrintItem item;
    item.kind = PrintItem::Text;
    item.text = text;
    item.x = x_;
    item.y = y_;
    item.width = qRound(m.widths.advance(text));
    item.height = m.line;
    item.column = column_;
    item.fontName = fontName_;
    item.fontSize = fontSize_;
    item.bold = bold_;
    item.italic = italic_;
    x_ += item.width;
    column_ = 0;
    page().items.append(std::move(item));
    held();
}

Printer& Printer::Tab(int column)
{
    flushBarcode();
    ensureStarted();
    column = std::max(1, column);
    const int target = columnX(column);
    if (x_ > target) newLine();
    x_ = target;
    column_ = column;
    return *this;
}

int Printer::pendingBarcodeWidth() const
{
    QVector<bool> wide;
    if (barcodeText_.isEmpty() || !print::encodeCode39(barcodeText_, nullptr, &wide, nullptr)) return 0;
    int width = 0;
    const int module = barcodeModule(fontSize_);
    print::code39Bars(wide, 0, 0, 1, module, wideOf(module), &width);
    return width;
}

void Printer::flushBarcode()
{
    if (barcodeText_.isEmpty()) return;
    const QString data = barcodeText_;
    barcodeText_.clear();
    int right = barcodeX_;
    drawBarcode(data, barcodeX_, barcodeY_, barcodeHeight(fontSize_), barcodeModule(fontSize_),
                barcodeColumn_, &right);
    x_ = right;
    y_ = barcodeY_;
}

bool Printer::drawBarcode(const QString& data, int x, int y, int height, int module, int column,
                          int* right)
{
    *right = x;
    QString encoded;
    QVector<bool> wide;
    QString error;
    if (!print::encodeCode39(data, &encoded, &wide, &error)) {
        lastError_ = error;
        return false;
    }
    PrintItem item;
    item.kind = PrintItem::Barcode;
    item.text = data;
    item.encoded = encoded;
    int width = 0;
    print::code39Bars(wide, 0, 0, 1, module, wideOf(module), &width);
    x = barcodeLeft(x, width);
    item.x = x;
    item.y = y;
    item.height = height;
    item.column = column;
    item.fontName = fontName_;
    item.fontSize = fontSize_;
    item.bold = bold_;
    item.italic = italic_;
    item.bars = print::code39Bars(wide, x, y, height, module, wideOf(module), &item.width);
    page().items.append(item);
    held();
    *right = x + item.width;
    return true;
}

bool Printer::PrintBarcode39(const QString& data, int heightTwips, int moduleTwips)
{
    flushBarcode();
    ensureStarted();
    int right = x_;
    const bool ok = drawBarcode(data, x_, y_, std::max(1, heightTwips), std::max(1, moduleTwips),
                                column_, &right);
    x_ = right;
    column_ = 0;
    return ok;
}

void Printer::PaintPicture(const QImage& picture, int x, int y, int width, int height, const QString& name)
{
    flushBarcode();
    ensureStarted();
    PrintItem item;
    item.kind = PrintItem::Picture;
    item.text = name;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.image = picture;
    page().items.append(item);
    held();
}

void Printer::PaintPicture(const QPixmap& picture, int x, int y, int width, int height, const QString& name)
{
    PaintPicture(picture.toImage(), x, y, width, height, name);
}

QString Printer::numberItem(qlonglong n)
{
    return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(n < 0 ? -n : n);
}

// ---------------------------------------------------------------- measures

int Printer::TextWidth(const QString& text) const
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    int widest = 0;
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        int w = 0;
        if (barcodeFont()) {
            QVector<bool> wide;
            if (!line.isEmpty() && print::encodeCode39(line, nullptr, &wide, nullptr)) {
                const int module = barcodeModule(fontSize_);
                print::code39Bars(wide, 0, 0, 1, module, wideOf(module), &w);
            }
        } else {
            w = qRound(metrics().widths.advance(line));
        }
        widest = std::max(widest, w);
    }
    return widest;
}

int Printer::TextHeight(const QString& text) const
{
    return metrics().line * int(text.count(QLatin1Char('\n')) + 1);
}

int Printer::columnX(int column) const { return (std::max(1, column) - 1) * metrics().avg; }

int Printer::ScaleWidth() const
{
    const QPageLayout layout = printer_ ? printer_->pageLayout() : print::defaultPageLayout();
    return print::printableTwips(layout).width();
}

int Printer::ScaleHeight() const
{
    const QPageLayout layout = printer_ ? printer_->pageLayout() : print::defaultPageLayout();
    return print::printableTwips(layout).height();
}

int Printer::measure(const std::function<void()>& body)
{
    flushBarcode();
    ensureStarted();
    // What the trial may move, kept to be put back.
    const int x = x_, y = y_, column = column_, held = held_, peak = heldPeak_;
    const QString name = fontName_, error = lastError_;
    const double size = fontSize_;
    const bool bold = bold_, italic = italic_;
    const qsizetype pages = doc_.pages.size();
    const qsizetype items = page().items.size();
    ++measuring_;
    int bottom = y_;
    auto restore = [&] {
        barcodeText_.clear();
        while (doc_.pages.size() > pages) doc_.pages.removeLast();
        QList<PrintItem>& placed = page().items;
        for (qsizetype i = items; i < placed.size(); ++i) bottom = std::max(bottom, placed[i].y + placed[i].height);
        placed.resize(items);
        x_ = x, y_ = y, column_ = column, held_ = held, heldPeak_ = peak;
        lastError_ = error;
        if (fontName_ != name || fontSize_ != size || bold_ != bold || italic_ != italic) {
            fontName_ = name, fontSize_ = size, bold_ = bold, italic_ = italic;
            fontChanged();
        }
        --measuring_;
    };
    try {
        body();
        flushBarcode();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return bottom;
}

// ---------------------------------------------------------------- document

void Printer::held()
{
    ++held_;
    heldPeak_ = std::max(heldPeak_, held_);
}

bool Printer::streamsPages() const
{
    if (Route(route_) == Route::Pdf) return true;
    return Route(route_) == Route::Dialog && printer_ && printer_->outputFormat() == QPrinter::PdfFormat;
}

void Printer::startStream()
{
    const bool testRoute = Route(route_) == Route::Pdf;
    streamTarget_ = testRoute ? pdfPath_ : printer_->outputFileName();
    // Written until the document ends under a name of its own beside the target: a file
    // made for it alone, so that no other file is ever overwritten by the pages.
    streamFile_ = std::make_unique<print::FileReplacement>(streamTarget_);
    if (!streamFile_->create()) {
        streamFailed_ = true;
        lastError_ = QStringLiteral("NO SE PUDO ESCRIBIR ") + streamTarget_;
        return;
    }
    streamPdf_ = std::make_unique<QPdfWriter>(streamFile_.get());
    if (testRoute) {
        streamPdf_->setPageLayout(print::defaultPageLayout());
        streamPdf_->setResolution(1200);
        streamPdf_->setCreator(QCoreApplication::applicationName());
    } else {
        // The page, resolution and document name the printer dialog settled.
        streamPdf_->setPageLayout(printer_->pageLayout());
        streamPdf_->setResolution(printer_->resolution());
        streamPdf_->setCreator(printer_->creator());
        streamPdf_->setTitle(printer_->docName());
        streamPdf_->setPdfVersion(printer_->pdfVersion());
    }
    stream_ = std::make_unique<print::PageRenderer>();
    if (!stream_->begin(*streamPdf_, streamTarget_, &lastError_)) streamFailed_ = true;
}

void Printer::sendPage(PrintedPage&& done)
{
    held_ -= int(done.items.size());
    if (!streamFailed_) {
        if (!stream_) startStream();
        if (!streamFailed_ && !stream_->page(done, &lastError_)) streamFailed_ = true;
        // A write that did not reach the file ends the document: the rest would be lost too.
        if (!streamFailed_ && !streamFile_->intact()) {
            streamFailed_ = true;
            lastError_ = QStringLiteral("NO SE PUDO ESCRIBIR ") + streamTarget_;
        }
    }
    // The test route keeps its copy of every page.
    if (Route(route_) == Route::Pdf) sent_.append(std::move(done));
}

void Printer::NewPage()
{
    if (measuring_ > 0) throw std::logic_error("Printer::measure: a trial cannot start a new page");
    flushBarcode();
    ensureStarted();
    if (streamsPages()) {
        PrintedPage done = std::move(doc_.pages.last());
        doc_.pages.removeLast();
        sendPage(std::move(done));
    }
    doc_.pages.append(PrintedPage());
    ++page_;
    x_ = y_ = 0;
    column_ = 0;
}

bool Printer::endStream()
{
    while (!doc_.pages.isEmpty()) {
        PrintedPage last = std::move(doc_.pages.first());
        doc_.pages.removeFirst();
        sendPage(std::move(last));
    }
    // A document that failed is removed with its file by resetDocument().
    if (streamFailed_) return false;
    std::unique_ptr<print::PageRenderer> done = std::move(stream_);
    if (!done->end(&lastError_)) return false;
    done.reset();
    streamPdf_.reset();
    // The finished file takes the target's place in one step, and only when every byte of
    // it reached the disk: an older file of that name is either still there whole or
    // replaced, never lost with the new one.
    if (!streamFile_->commit()) {
        lastError_ = QStringLiteral("NO SE PUDO ESCRIBIR ") + streamTarget_;
        return false;
    }
    return true;
}

namespace {

// The job's options as the printer dialog settled them: the paper, copies, two-sided
// printing, the orientation and the options of the dialog's own page.
print::JobOptions jobOptions(QPrinter& printer)
{
    print::JobOptions options;
    auto add = [&options](const QByteArray& name, const QByteArray& value) { options.append({name, value}); };
    const QPageLayout layout = printer.pageLayout();
    add("media", layout.pageSize().key().toUtf8());
    const int copies = printer.copyCount();
    if (copies > 1) {
        add("copies", QByteArray::number(copies));
        if (printer.collateCopies()) add("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        add("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        add("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add("sides", "two-sided-short-edge");
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape) add("landscape", "");
    // The dialog's option page keeps its choices on the print engine as name, value, ...
    constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList extra = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < extra.size(); i += 2) add(extra[i].toUtf8(), extra[i + 1].toUtf8());
    return options;
}

}  // namespace

bool Printer::sendJob()
{
    // The document goes to the print system as one PDF job, laid out on the page the printer
    // dialog (or the printer's default paper) settled, and counts as printed only when the
    // print system took the whole job.
    print::FileReplacement spool(QDir::tempPath() + QStringLiteral("/marvo-job"));
    if (!spool.create()) {
        lastError_ = QStringLiteral("NO SE PUDO ESCRIBIR ") + QDir::tempPath();
        return false;
    }
    const QString title = printer_->docName().isEmpty() ? QCoreApplication::applicationName() : printer_->docName();
    {
        QPdfWriter pdf(&spool);
        pdf.setPageLayout(printer_->pageLayout());
        pdf.setResolution(printer_->resolution());
        pdf.setCreator(printer_->creator());
        pdf.setTitle(title);
        print::PageRenderer renderer;
        if (!renderer.begin(pdf, doc_.deviceName, &lastError_)) return false;
        for (const PrintedPage& p : doc_.pages)
            if (!renderer.page(p, &lastError_)) return false;
        if (!renderer.end(&lastError_)) return false;
    }
    if (!spool.intact()) {
        lastError_ = QStringLiteral("NO SE PUDO ESCRIBIR ") + spool.temporaryName();
        return false;
    }
    const print::Submission sent = print::submit(printer_->printerName(), spool.temporaryName(), title,
                                                 jobOptions(*printer_));
    if (sent.outcome != print::Submission::Taken) {
        lastError_ = systemReason_ = sent.reason;
        mayStillPrint_ = sent.outcome == print::Submission::MayStillPrint;
        return false;
    }
    lastJob_ = sent.job;
    return true;
}

bool Printer::EndDoc()
{
    flushBarcode();
    if (!started_) {
        // Nothing was printed: nothing goes to the printer.
        resetDocument();
        return true;
    }
    Routing& r = routing();
    doc_.deviceName = DeviceName();
    bool ok = true;
    switch (Route(route_)) {
    case Route::Recorder:
        r.recorder.documents_.append(doc_);
        break;
    case Route::Pdf: {
        ok = endStream();
        PrintedDocument copy = doc_;
        copy.pages = sent_ + doc_.pages;
        r.recorder.documents_.append(copy);
        break;
    }
    case Route::Dialog:
    case Route::Queue:
        if (streamsPages()) {
            ok = endStream();
        } else if (!printer_) {
            if (lastError_.isEmpty()) lastError_ = QStringLiteral("NO HAY IMPRESORA INSTALADA");
            ok = false;
        } else {
            ok = sendJob();
            if (r.route == Route::Queue) r.recorder.documents_.append(doc_);
        }
        break;
    }
    const QString error = lastError_;
    resetDocument();
    lastError_ = error;
    return ok;
}

QString Printer::withReason(const QString& message) const
{
    return failureTold(systemReason_.isEmpty() ? message : message + QLatin1Char('\n') + systemReason_);
}

QString Printer::failureTold(const QString& told) const { return mayStillPrint_ ? lastError_ : told; }

void Printer::KillDoc()
{
    if (started_ && Route(route_) != Route::Dialog) ++routing().recorder.killed_;
    resetDocument();
}

// ---------------------------------------------------------------- routes

void Printer::useRecorder(bool on)
{
    Routing& r = routing();
    r.route = on ? Route::Recorder : Route::Dialog;
    r.pdfPath.clear();
}

void Printer::useQueue(const QString& name)
{
    Routing& r = routing();
    r.route = name.isEmpty() ? Route::Dialog : Route::Queue;
    r.pdfPath.clear();
    r.queue = name;
}

void Printer::usePdf(const QString& path)
{
    Routing& r = routing();
    r.route = path.isEmpty() ? Route::Dialog : Route::Pdf;
    r.pdfPath = path;
}

PrintRecorder& Printer::recorder() { return routing().recorder; }

void Printer::cancelDialogs(bool cancel) { routing().cancel = cancel; }

}  // namespace rt
