// A printed PDF read back by readers this program did not write: the words with their
// boxes (poppler's pdftotext -bbox), the plain text, and the bar codes a common reader
// (zbar's zbarimg) finds on the pages rendered at a given resolution (pdftoppm).
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// One word of a page: its text and its box, in points from the page's top-left corner.
struct PdfWord {
    int page = 0;  // 1 on the first page
    QString text;
    QRectF box;
    QSizeF pageSize;  // points
};

// Runs `print` with every document going to the PDF file `pdf` (an older file of that name
// removed first), then routes the printer back to its dialog; whether the file was written.
bool printPdf(const QString& pdf, const std::function<void()>& print);

// The words of every page, in the reader's order; empty when the file cannot be read.
QList<PdfWord> pdfWords(const QString& pdf);

// Pairs of words of one page whose boxes overlap by more than a hair (`slack` points on
// each side are forgiven) and share their line (more than half the shorter one's height),
// described as "page n: 'A' [box] over 'B' [box]".
QStringList overlappingWords(const QList<PdfWord>& words, double slack = 0.1);

// The words a text splits into at blanks: what pdfWords() should find of it.
QStringList wordsOf(const QString& text);

// Of `expected`, the words that no word of the PDF equals.
QStringList missingWords(const QList<PdfWord>& words, const QStringList& expected);

// What a reader finds wrong in a printed PDF: the overlapping words, the words that run
// off their page, then the words of `printed` (texts split at blanks) that no word of the
// PDF equals; empty when it reads back.
QStringList readBackFaults(const QString& pdf, const QStringList& printed);

// The whole text (pdftotext -layout).
QString pdfText(const QString& pdf);

// The bar codes zbarimg decodes on each page rendered at `dpi` (the data of each, all
// pages in order); `png` names the rendered pictures' prefix (kept for a look).
QStringList pdfBarcodes(const QString& pdf, int dpi, const QString& png);

}  // namespace testsupport
