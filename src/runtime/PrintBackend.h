// What the printer object needs below it: fonts in twips, the Code 39 encoding, the
// default page, and drawing a document's pages onto a printer or a PDF writer.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QVector>

class QPagedPaintDevice;

namespace rt {

struct PrintedDocument;
struct PrintedPage;

namespace print {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;

// Font names the printed documents ask for that this machine may lack get their
// metric-compatible stand-ins ("CALIBRI" prints in Carlito). Runs once.
void installFontSubstitutes();

// True for the bar-code font name ("barcod39", any case).
bool isBarcodeFont(const QString& name);

// The font for a name as the program sets it, sized in twips (its pixel size is the
// size in twips, so metrics read in twips and a painter scaled to twips draws it at
// the right size on any device). The bar-code font measures as "ARIAL".
QFont font(const QString& name, double points, bool bold, bool italic);

// The measures of a face that place printed text, in twips, as the old printer's
// font metrics gave them: ascent (top of the line to the baseline), the line height
// (ascent, descent and external leading) and the average character width that
// columns are counted in. Arial and Times New Roman, which print in width-compatible
// stand-ins here, keep their own vertical metrics and their average width (the
// weighted average of the lower-case letters and the space, taken from the stand-in's
// widths); other faces take the values of their font file's OS/2 and hhea tables the
// same way the old printer did.
struct FaceMetrics {
    int ascent = 0;
    int lineHeight = 0;
    int averageWidth = 0;
};
FaceMetrics faceMetrics(const QString& name, double points, bool bold, bool italic);

// Advances of texts in one font (as font() makes it), in twips: exactly what
// QFontMetricsF::horizontalAdvance gives, at a fraction of its cost on listings, which
// measure thousands of short texts. A text of capitals, digits and signs is the sum of its
// characters' advances corrected by each pair of neighbours (the font's ligatures and
// pairs act on two characters; lower-case letters, which can join in longer runs, are
// measured whole), each advance and pair measured once; any other text is measured whole
// and remembered.
class TextWidths {
public:
    explicit TextWidths(const QFont& font);
    qreal advance(const QString& text);

private:
    qreal single(char16_t c);
    qreal pair(char16_t a, char16_t b);
    QFontMetricsF fm_;
    QHash<char16_t, qreal> singles_;
    QHash<quint32, qreal> pairs_;
    QHash<QString, qreal> texts_;
};

// The shared measures of one font, kept for the life of the program.
TextWidths& textWidths(const QString& name, double points, bool bold, bool italic);

// Page used when no printer decides it (recorder and PDF routes): A4 portrait with
// quarter-inch margins.
QPageLayout defaultPageLayout();
// Size of the printable area of a layout, in twips.
QSize printableTwips(const QPageLayout& layout);

// Code 39 of data, start and stop characters added by the encoder. On success,
// encoded holds the symbol's characters ("*DATA*") and wide one flag per element,
// bars and spaces alternating from the first bar (inter-character gaps included).
bool encodeCode39(const QString& data, QString* encoded, QVector<bool>* wide, QString* error);
// The bars of an encoded symbol whose top-left corner is (x, y); width gets the
// symbol's whole width.
QVector<QRect> code39Bars(const QVector<bool>& wide, int x, int y, int height, int narrow,
                          int wideWidth, int* width);

// Draws a document onto a printer (or a PDF writer) page by page, as its pages are
// finished: begin() starts the job, page() draws one page (on a new sheet after the first),
// end() ends the job. A failure ends the painting; error says what failed.
class PageRenderer {
public:
    PageRenderer() = default;
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;
    ~PageRenderer();
    bool begin(QPagedPaintDevice& printer, const QString& deviceName, QString* error);
    bool page(const PrintedPage& page, QString* error);
    bool end(QString* error);
    bool active() const { return painter_.isActive(); }

private:
    QPainter painter_;
    QPagedPaintDevice* printer_ = nullptr;
    QString device_;
    int pages_ = 0;
};

// A file that replaces its target only once it is whole on the disk. It is written under a
// name of its own beside the target (made for it alone, so no other file is overwritten),
// and every write is checked: a full disk or a file-size limit marks it failed instead of
// being lost in silence. commit() then flushes it to the disk, gives it its mode (the one
// of the file it replaces, or the one any new file of the user gets) and renames it over
// the target; when anything failed, the older target stays as it was and the partial file
// is removed. A file neither committed nor discarded is removed when the object goes.
class FileReplacement : public QIODevice {
public:
    explicit FileReplacement(const QString& target);
    ~FileReplacement() override;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary file and opens the device for writing. False when it cannot be made.
    bool create();
    // True when every write so far reached the file.
    bool intact() const { return fd_ >= 0 && !failed_; }
    // Flushes, closes and renames the file over the target. False (and the file removed,
    // the target untouched) when any write, the flush, the close or the rename failed.
    bool commit();
    // Removes the temporary file; the target is untouched.
    void discard();
    QString target() const { return target_; }
    QString temporaryName() const { return temp_; }

    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 len) override;

private:
    QString target_;
    QString temp_;
    int fd_ = -1;
    bool failed_ = false;
    qint64 end_ = 0;
};

}  // namespace print
}  // namespace rt
