/*
 * Prints to a PDF file and checks the result through external command line tools. Each reader runs
 * a tool with output(), then parses its standard output into words, text or bar codes.
 * readBackFaults() joins the word checks into one list of messages, where an empty list means that
 * nothing was found wrong. A tool that cannot start or does not finish gives empty output, so
 * callers see "nothing read" and not an error.
 */
#include "support/PdfReading.h"

#include "runtime/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace testsupport {

namespace {

// Waits up to two minutes for the program. The exit code is not looked at: whatever a finished
// program wrote to standard output is returned, and its error output is dropped.
QByteArray output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed process to end, since a QProcess must not be destroyed while its
        // program still runs.
        p.waitForFinished();
        return {};
    }
    return p.readAllStandardOutput();
}

QString unescape(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The ampersand comes last, so that text is unescaped once: "&amp;lt;" becomes "&lt;". Done
    // first, it would go on to become "<".
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

QString describe(const PdfWord& w)
{
    return QStringLiteral("'%1' [%2..%3 x %4..%5]")
        .arg(w.text)
        .arg(w.box.left(), 0, 'f', 1)
        .arg(w.box.right(), 0, 'f', 1)
        .arg(w.box.top(), 0, 'f', 1)
        .arg(w.box.bottom(), 0, 'f', 1);
}

}  // namespace

bool printPdf(const QString& pdf, const std::function<void()>& print)
{
    // Without this, a file left by an earlier run would make the final exists() true although
    // nothing was printed.
    QFile::remove(pdf);
    rt::Printer::usePdf(pdf);
    print();
    rt::Printer::usePdf(QString());
    return QFile::exists(pdf);
}

QList<PdfWord> pdfWords(const QString& pdf)
{
    const QString html = QString::fromUtf8(output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // One pattern matches both kinds of tag, in document order. Groups 1 and 2 hold a page's size,
    // 3 to 6 a word's box and 7 its text.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([0-9.]+)" height="([0-9.]+)"|<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    QList<PdfWord> out;
    int page = 0;
    QSizeF size;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            // A page tag comes before its words, so the number and size kept here apply to each
            // word until the next page tag.
            ++page;
            size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        PdfWord w;
        w.page = page;
        w.pageSize = size;
        w.text = unescape(m.captured(7));
        w.box = QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                       QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        out << w;
    }
    return out;
}

// Compares each pair once, the earlier word first, so the work grows with the square of the word
// count.
QStringList overlappingWords(const QList<PdfWord>& words, double slack)
{
    QStringList out;
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype k = i + 1; k < words.size(); ++k) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[k];
            if (a.page != b.page) continue;
            // Both boxes shrink, so the slack counts twice: at 0.1, words that overlap by 0.15
            // points across pass.
            const QRectF ia = a.box.adjusted(slack, slack, -slack, -slack);
            const QRectF ib = b.box.adjusted(slack, slack, -slack, -slack);
            // A box runs from the font's ascent to its descent: a line set close under a
            // taller one touches its descent without any letter over another. Two words
            // collide when they share a line: more than half the shorter one's height.
            const QRectF both = ia.intersected(ib);
            // With heights of 12 and 10 points the limit is 5: a shared height of 3 passes, one of
            // 6 is reported.
            if (ia.intersects(ib) && both.height() > std::min(ia.height(), ib.height()) / 2)
                out << QStringLiteral("page %1: %2 over %3").arg(a.page).arg(describe(a), describe(b));
        }
    return out;
}

QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Looks for presence, not for counts: a word expected twice is satisfied by one occurrence, and is
// listed twice when it is absent. The match is exact, case included.
QStringList missingWords(const QList<PdfWord>& words, const QStringList& expected)
{
    QSet<QString> found;
    for (const PdfWord& w : words) found.insert(w.text);
    QStringList out;
    for (const QString& e : expected)
        if (!found.contains(e)) out << e;
    return out;
}

QStringList readBackFaults(const QString& pdf, const QStringList& printed)
{
    const QList<PdfWord> words = pdfWords(pdf);
    // An unreadable file has to be a fault in itself. With no words and nothing expected, the
    // checks below would find nothing to report.
    if (words.isEmpty()) return {QStringLiteral("no words read from ") + pdf};
    QStringList expected;
    for (const QString& t : printed) expected << wordsOf(t);
    QStringList out = overlappingWords(words);
    for (const PdfWord& w : words)
        if (!QRectF(QPointF(0, 0), w.pageSize).contains(w.box))
            out << QStringLiteral("page %1: %2 off the page").arg(w.page).arg(describe(w));
    for (const QString& m : missingWords(words, expected)) out << QStringLiteral("missing word '%1'").arg(m);
    return out;
}

QString pdfText(const QString& pdf)
{
    return QString::fromUtf8(output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

QStringList pdfBarcodes(const QString& pdf, int dpi, const QString& png)
{
    QDir().mkpath(QFileInfo(png).absolutePath());
    QDir dir = QFileInfo(png).absoluteDir();
    const QString prefix = QFileInfo(png).fileName();
    // Pictures of an earlier run go first, because the listing below takes every file with this
    // prefix. An old three-page run would otherwise add its third page to a two-page one.
    for (const QString& old : dir.entryList({prefix + QStringLiteral("-*.png")})) dir.remove(old);
    output(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, png});
    QStringList out;
    // pdftoppm pads page numbers with zeros to equal width, so the order by name is the order of
    // the pages.
    for (const QString& page : dir.entryList({prefix + QStringLiteral("-*.png")}, QDir::Files, QDir::Name)) {
        // All symbologies are switched off before Code 39 is switched on, so other kinds of bar
        // code are not reported. Raw output puts each decoded value on a line of its own, which
        // the split below relies on.
        const QString decoded = QString::fromUtf8(output(
            QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("-q"), QStringLiteral("--raw"),
                                        QStringLiteral("-Sdisable"), QStringLiteral("-Scode39.enable"), dir.filePath(page)}));
        out << decoded.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return out;
}

}  // namespace testsupport
