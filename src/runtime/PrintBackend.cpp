/*
 * Measures and draws printed pages in twips, encodes Code 39 bars and writes an output file that
 * takes its target's place when complete. Measuring and drawing both build their fonts through
 * font(), whose pixel size is a count of twips, so a text takes the room on paper that was
 * measured for it. PageRenderer scales the painter from twips to the device, which lets positions,
 * bars and pictures be used as they come. A job runs begin(), page() for each page, then end(); a
 * replaced file runs create(), writes, then commit() or discard(). Shared text widths last until
 * the application object goes.
 */
#include "runtime/PrintBackend.h"

#include "runtime/Printer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QtEndian>

#include <zint.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::print {

void installFontSubstitutes()
{
    static bool done = false;
    if (done) return;
    done = true;
    // Carlito has Calibri's metrics and Liberation those of Arial and Times New Roman, so
    // columns and line ends fall where they did.
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")});
    // A misspelt face that some documents ask for.
    QFont::insertSubstitutions(QStringLiteral("Times News Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                                QStringLiteral("DejaVu Serif")});
}

bool isBarcodeFont(const QString& name)
{
    return name.trimmed().compare(QLatin1String("barcod39"), Qt::CaseInsensitive) == 0;
}

QFont font(const QString& name, double points, bool bold, bool italic)
{
    installFontSubstitutes();
    QFont f(isBarcodeFont(name) ? QStringLiteral("ARIAL") : name);
    // A pixel stands for a twip: 8.25 points become 165 pixels. The lower bound of 1 is there
    // because Qt refuses a pixel size of zero or less.
    f.setPixelSize(std::max(1, qRound(points * kTwipsPerPoint)));
    f.setBold(bold);
    f.setItalic(italic);
    // The old printer placed glyphs by their design widths, without kerning pairs.
    f.setKerning(false);
    // Hinting would fit glyphs to the pixel grid of one device, and the advances would no longer
    // scale evenly to another.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Nor did it join letters into ligatures ("fi", "ti" as one glyph): a PDF's text must
    // read, search and copy as printed. Latin text needs no shaping, so the advances stay
    // those of the single glyphs.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::ForceOutline | QFont::PreferNoShaping));
    return f;
}

namespace {

// Characters measured by their advances and pairs: no lower-case letter, nothing that
// combines with its neighbours or is not printed.
bool measuredByPairs(char16_t c)
{
    // Leaves out control characters, the soft hyphen and everything from U+0180 up, where
    // combining marks and surrogate halves lie; what passes is one whole character in one 16-bit
    // unit.
    if (c < 0x20 || c >= 0x180 || (c >= 0x7F && c < 0xA0) || c == 0xAD) return false;
    return !QChar::isLower(c);
}

}  // namespace

TextWidths::TextWidths(const QFont& font)
    : fm_(font)
{
}

qreal TextWidths::single(char16_t c)
{
    const auto it = singles_.constFind(c);
    if (it != singles_.cend()) return *it;
    const qreal w = fm_.horizontalAdvance(QString(QChar(c)));
    singles_.insert(c, w);
    return w;
}

qreal TextWidths::pair(char16_t a, char16_t b)
{
    // Both characters go into one key, the left one in the high half: "AV" is 0x00410056 and "VA"
    // is 0x00560041, since the order changes the correction.
    const quint32 key = (quint32(a) << 16) | b;
    const auto it = pairs_.constFind(key);
    if (it != pairs_.cend()) return *it;
    const QChar both[2] = {QChar(a), QChar(b)};
    // What the two together measure beyond their separate advances: if they take 240 and the
    // singles are 130 and 120, the correction is -10. It is zero for neighbours that do not affect
    // each other.
    const qreal w = fm_.horizontalAdvance(QString(both, 2)) - single(a) - single(b);
    pairs_.insert(key, w);
    return w;
}

// Two routes lead to the same width: a sum of remembered parts when each character passes
// measuredByPairs(), otherwise one measurement of the whole text. A single character that fails
// the test sends the whole text down the second route.
qreal TextWidths::advance(const QString& text)
{
    const qsizetype n = text.size();
    // The sum below starts from the first character, so an empty text must leave here.
    if (n == 0) return 0;
    bool byPairs = true;
    for (QChar c : text)
        if (!measuredByPairs(c.unicode())) {
            byPairs = false;
            break;
        }
    if (byPairs) {
        // Advances and pair corrections are multiples of 1/64: their sum is exact.
        qreal w = single(text[0].unicode());
        // "ABC" comes to A + B + pair(A,B) + C + pair(B,C).
        for (qsizetype i = 1; i < n; ++i) w += single(text[i].unicode()) + pair(text[i - 1].unicode(), text[i].unicode());
        return w;
    }
    const auto it = texts_.constFind(text);
    if (it != texts_.cend()) return *it;
    const qreal w = fm_.horizontalAdvance(text);
    // A long listing of distinct texts must not grow this without end.
    if (texts_.size() >= 20000) texts_.clear();
    texts_.insert(text, w);
    return w;
}

namespace {

// Font objects must go before the application does: a post routine empties this.
QHash<QString, std::shared_ptr<TextWidths>>& textWidthsRegistry()
{
    // The table is on the heap and is never deleted, only emptied, so static destruction at exit
    // cannot destroy fonts after the application object has gone.
    static auto* all = [] {
        auto* h = new QHash<QString, std::shared_ptr<TextWidths>>;
        qAddPostRoutine([] { textWidthsRegistry().clear(); });
        return h;
    }();
    return *all;
}

}  // namespace

TextWidths& textWidths(const QString& name, double points, bool bold, bool italic)
{
    auto& all = textWidthsRegistry();
    // Bold 10-point Arial has the key "Arial|10|10". The name goes in as given, so another
    // spelling or case of it gets measures of its own.
    const QString key = name + QLatin1Char('|') + QString::number(points) + QLatin1Char('|') + QLatin1Char(bold ? '1' : '0') +
                        QLatin1Char(italic ? '1' : '0');
    auto& w = all[key];
    if (!w) w = std::make_shared<TextWidths>(font(name, points, bold, italic));
    // The reference stays good when the table grows, because the table moves shared pointers and
    // not the measures. It ends when the post routine empties the table.
    return *w;
}

namespace {

// Vertical metrics of the faces that print in stand-ins with other vertical metrics
// (font units: ascent, descent, external leading).
struct KnownFace {
    const char* name;
    int unitsPerEm;
    int ascent;
    int descent;
    int externalLeading;
};
// Names must be in lower case here, as faceMetrics() lowers the requested name before comparing.
// The bar-code font is looked up as "arial".
const KnownFace kKnownFaces[] = {
    {"arial", 2048, 1854, 434, 67},
    {"times new roman", 2048, 1825, 443, 87},
    {"times news roman", 2048, 1825, 443, 87},
};

// The classic average character width: lower-case letters and the space weighted by
// their frequency in text.
double weightedAverageWidth(const QFontMetricsF& fm)
{
    // Entries 0 to 25 are the letters a to z and entry 26 is the space. They add up to 1000, hence
    // the division below; changing one weight means keeping that sum.
    static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                    56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    double sum = 0;
    for (int i = 0; i < 26; ++i) sum += weights[i] * fm.horizontalAdvance(QChar(u'a' + i));
    sum += weights[26] * fm.horizontalAdvance(QChar(u' '));
    return sum / 1000.0;
}

// Font files store their numbers with the high byte first. Neither reader checks bounds: the
// caller must have checked the table's size.
int s16(const QByteArray& b, int at) { return qint16(qFromBigEndian<quint16>(b.constData() + at)); }
int u16(const QByteArray& b, int at) { return qFromBigEndian<quint16>(b.constData() + at); }

}  // namespace

// Tries three sources in order: the table of known faces, the font file's own tables, then Qt's
// metrics. Each one leaves through finish(), so no measure is below 1 and a line is never lower
// than its ascent.
FaceMetrics faceMetrics(const QString& name, double points, bool bold, bool italic)
{
    const QFont f = font(name, points, bold, italic);
    const double px = f.pixelSize();
    const QFontMetricsF fm(f);
    const QString key = isBarcodeFont(name) ? QStringLiteral("arial") : name.trimmed().toLower();
    FaceMetrics m;
    // Each part is rounded by itself before being added. Arial at 10 points has px = 200: ascent
    // 1854 * 200 / 2048 gives 181, descent 42, external leading 7, so the line height is 230.
    auto scaled = [px](int units, int upm) { return qRound(units * px / upm); };
    auto finish = [&m] {
        m.ascent = std::max(1, m.ascent);
        m.lineHeight = std::max(m.ascent, m.lineHeight);
        m.averageWidth = std::max(1, m.averageWidth);
        return m;
    };

    for (const KnownFace& k : kKnownFaces) {
        if (key != QLatin1String(k.name)) continue;
        m.ascent = scaled(k.ascent, k.unitsPerEm);
        m.lineHeight = m.ascent + scaled(k.descent, k.unitsPerEm) + scaled(k.externalLeading, k.unitsPerEm);
        m.averageWidth = qRound(weightedAverageWidth(fm));
        return finish();
    }

    // A face also counts as fixed pitch when its "i" is as wide as its "M", even if the font does
    // not declare it.
    const bool fixedPitch = QFontInfo(f).fixedPitch()
                            || qFuzzyCompare(fm.horizontalAdvance(QChar(u'i')), fm.horizontalAdvance(QChar(u'M')));
    const QRawFont raw = QRawFont::fromFont(f);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray head = raw.fontTable("head");
    // The sizes cover the last byte read below in each table: 76 + 2, 8 + 2 and 18 + 2. A font
    // lacking one of them gives an empty array and falls through to Qt's metrics.
    if (os2.size() >= 78 && hhea.size() >= 10 && head.size() >= 20) {
        const int upm = u16(head, 18);
        const int winAscent = u16(os2, 74);
        const int winDescent = u16(os2, 76);
        if (upm > 0 && winAscent + winDescent > 0) {
            const int lineGap = s16(hhea, 8);
            // The hhea descent is signed and normally negative, so subtracting it adds its depth
            // to the height.
            const int hheaHeight = s16(hhea, 4) - s16(hhea, 6);
            // The line gap counts only for what the win height does not already cover: with a gap
            // of 200, a win height of 2400 and an hhea height of 2300, 100 units remain.
            const int external = std::max(0, lineGap - ((winAscent + winDescent) - hheaHeight));
            const int avg = s16(os2, 2);
            m.ascent = scaled(winAscent, upm);
            m.lineHeight = m.ascent + scaled(winDescent, upm) + scaled(external, upm);
            m.averageWidth = fixedPitch ? qRound(fm.horizontalAdvance(QChar(u'0')))
                             : avg > 0  ? scaled(avg, upm)
                                        : qRound(fm.averageCharWidth());
            return finish();
        }
    }

    m.ascent = qRound(fm.ascent());
    m.lineHeight = m.ascent + qRound(fm.descent()) + std::max(0, qRound(fm.leading()));
    m.averageWidth = fixedPitch ? qRound(fm.horizontalAdvance(QChar(u'0'))) : qRound(fm.averageCharWidth());
    return finish();
}

QPageLayout defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

QSize printableTwips(const QPageLayout& layout)
{
    const QRectF r = layout.paintRect(QPageLayout::Point);
    // A printable width of 559 points becomes 11180 twips.
    return QSize(qRound(r.width() * kTwipsPerPoint), qRound(r.height() * kTwipsPerPoint));
}

bool encodeCode39(const QString& data, QString* encoded, QVector<bool>* wide, QString* error)
{
    // Code 39 has no lower-case letters, so they are raised first. A character outside Latin-1
    // turns into "?", which the symbology does not have either.
    const QByteArray bytes = data.toUpper().toLatin1();
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        if (error) *error = QStringLiteral("Code 39: sin memoria");
        return false;
    }
    symbol->symbology = BARCODE_CODE39;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    // zint's codes below ZINT_ERROR are warnings that still leave a usable symbol, so they pass.
    if (rc >= ZINT_ERROR || symbol->width <= 0) {
        if (error) *error = QStringLiteral("Code 39: ") + QString::fromLatin1(symbol->errtxt);
        return false;
    }
    // One row of modules; an element (bar or space) is one module when narrow, two
    // when wide.
    QVector<bool> elements;
    int run = 0;
    // The symbol opens with a bar. Starting from "set" makes element 0 that bar, which
    // code39Bars() relies on when it takes even elements as bars.
    bool current = true;
    auto moduleSet = [&](int col) {
        // Eight modules to a byte, lowest bit first: column 10 is bit 2 of byte 1.
        return ((symbol->encoded_data[0][col >> 3] >> (col & 7)) & 1) != 0;
    };
    for (int col = 0; col < symbol->width; ++col) {
        const bool set = moduleSet(col);
        if (set == current) {
            ++run;
            continue;
        }
        // A change of colour closes an element: modules 100101 give narrow, wide, narrow, narrow,
        // narrow.
        elements.append(run > 1);
        current = set;
        run = 1;
    }
    // No change of colour follows the last bar, so it is closed here.
    elements.append(run > 1);
    if (encoded) *encoded = QString::fromLatin1(reinterpret_cast<const char*>(symbol->text));
    if (wide) *wide = elements;
    return true;
}

QVector<QRect> code39Bars(const QVector<bool>& wide, int x, int y, int height, int narrow,
                          int wideWidth, int* width)
{
    QVector<QRect> bars;
    int at = x;
    for (int i = 0; i < wide.size(); ++i) {
        const int w = wide[i] ? wideWidth : narrow;
        // Spaces only move the position. From x = 100 with narrow 10, wide 25 and flags narrow,
        // wide, narrow, bars fall at 100 and 135 and the whole width is 45.
        if (i % 2 == 0) bars.append(QRect(at, y, w, height));
        at += w;
    }
    if (width) *width = at - x;
    return bars;
}

PageRenderer::~PageRenderer()
{
    // Ending the painter still uses the device, which is not owned here: it must outlive a
    // renderer whose job is open.
    if (painter_.isActive()) painter_.end();
}

bool PageRenderer::begin(QPagedPaintDevice& printer, const QString& deviceName, QString* error)
{
    printer_ = &printer;
    device_ = deviceName;
    pages_ = 0;
    if (!painter_.begin(&printer)) {
        if (error) *error = QStringLiteral("NO SE PUDO ABRIR LA IMPRESORA ") + device_;
        return false;
    }
    return true;
}

bool PageRenderer::page(const PrintedPage& page, QString* error)
{
    if (!painter_.isActive()) return false;
    // Starting the painter already opened the first sheet, so a new one is asked for from the
    // second page on.
    if (pages_ > 0 && !printer_->newPage()) {
        // With the painter ended, later calls to page() and end() return false, and they leave the
        // error text alone.
        painter_.end();
        if (error) *error = QStringLiteral("NO SE PUDO PASAR DE PAGINA EN ") + device_;
        return false;
    }
    ++pages_;
    QPainter& p = painter_;
    const double sx = printer_->logicalDpiX() / double(kTwipsPerInch);
    const double sy = printer_->logicalDpiY() / double(kTwipsPerInch);
    // Without the reset, each page's scale would multiply the one before it.
    p.resetTransform();
    p.scale(sx, sy);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const PrintItem& item : page.items) {
        switch (item.kind) {
        case PrintItem::Text: {
            p.setFont(font(item.fontName, item.fontSize, item.bold, item.italic));
            p.setPen(Qt::black);
            // An item's y is the top of its line while drawText() wants the baseline: Arial at 10
            // points with y = 1000 is drawn at 1181.
            const int ascent = faceMetrics(item.fontName, item.fontSize, item.bold, item.italic).ascent;
            p.drawText(QPointF(item.x, item.y + ascent), item.text);
            break;
        }
        case PrintItem::Barcode:
            for (const QRect& bar : item.bars) p.fillRect(bar, Qt::black);
            break;
        case PrintItem::Picture:
            if (!item.image.isNull()) p.drawImage(QRect(item.x, item.y, item.width, item.height), item.image);
            break;
        }
    }
    return true;
}

bool PageRenderer::end(QString* error)
{
    if (!painter_.isActive()) return false;
    if (!painter_.end()) {
        if (error) *error = QStringLiteral("NO SE PUDO IMPRIMIR EN ") + device_;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- file replacement

namespace {

// The permission bits the user's new files lose.
mode_t userUmask()
{
    // The umask call can only tell the mask by changing it, which for a moment affects files made
    // by other threads. Reading it from /proc avoids that; the call is the fallback.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return mode_t(mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

FileReplacement::FileReplacement(const QString& target)
    : target_(target)
{
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::create()
{
    discard();
    failed_ = false;
    end_ = 0;
    // Being in the target's own folder keeps both names on one file system, which rename() needs.
    QByteArray name = QFile::encodeName(target_) + QByteArrayLiteral(".XXXXXX.part");
    // The 5 is the length of ".part", which follows the X's that the call replaces in place. The
    // file starts out open to its owner only; commit() sets the final mode.
    const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    temp_ = QFile::decodeName(name);
    // Unbuffered, so each write reaches writeData() at once and its caller sees the failure.
    if (!QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        discard();
        return false;
    }
    return true;
}

qint64 FileReplacement::size() const { return end_; }

qint64 FileReplacement::readData(char*, qint64) { return -1; }

qint64 FileReplacement::writeData(const char* data, qint64 len)
{
    if (fd_ < 0 || failed_) return -1;
    // The device allows seeking, so bytes go to the device's own position and not to the end of
    // the file.
    const qint64 at = pos();
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = ::pwrite(fd_, data + done, size_t(len - done), off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Out of space, over the size limit, an I/O error: the file is not whole, and
            // stays failed even if a later write would fit.
            failed_ = true;
            return -1;
        }
        done += n;
    }
    // Rewriting earlier bytes does not shrink the size: 20 bytes written at 100 in a file of 500
    // leave it at 500.
    end_ = std::max(end_, at + done);
    return done;
}

bool FileReplacement::commit()
{
    if (fd_ < 0) return false;
    bool ok = !failed_;
    const QByteArray target = QFile::encodeName(target_);
    const QByteArray temp = QFile::encodeName(temp_);
    // A replaced file keeps its mode; a new one gets the mode of any new file of the user.
    struct stat older {};
    // Only the nine permission bits are carried over. For a new file, a mask of 022 gives 0644.
    const mode_t mode = ::stat(target.constData(), &older) == 0 ? (older.st_mode & 0777) : (0666 & ~userUmask());
    if (ok && ::fchmod(fd_, mode) != 0) ok = false;
    // The data must be on the disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (ok && ::fsync(fd_) != 0) ok = false;
    if (::close(fd_) != 0) ok = false;
    // Cleared even when close() reports an error, so that discard() does not close the same number
    // again.
    fd_ = -1;
    QIODevice::close();
    if (ok && ::rename(temp.constData(), target.constData()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.constData());
        temp_.clear();
        return false;
    }
    // The temporary name no longer exists; forgetting it keeps the destructor's discard() from
    // trying to remove it.
    temp_.clear();
    // The new name reaches the disk with its folder.
    const int dir = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced by now, so a folder that cannot be opened or flushed does not
    // change the result.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Each step checks its own state, so this may be called at any time: before create(), twice in a
// row, or after commit(), when it finds nothing to do.
void FileReplacement::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
    if (isOpen()) QIODevice::close();
}

}  // namespace rt::print
