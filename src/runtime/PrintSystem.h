// The questions the printer object asks the station's print system (CUPS, through
// libcups): which printers there are and which one is the default, and handing a finished
// document over as a job. Every question goes over a connection of its own whose connect
// and every answer wait a bounded time (answerWaitMs()); a server that does not answer in
// that time is told as such, never waited for. A document handed over whole waits longer for
// its answer (documentAnswerWaitMs()), and one still unanswered then is told as one the print
// server may still print, never as not printed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace rt::print {

// What a printer that does not answer in time is told as.
QString noAnswerText();
// How long one question waits for the print system: connecting, and each answer.
int answerWaitMs();
// How long, in all, the answer to a document handed over whole is waited for.
int documentAnswerWaitMs();
// What a document handed over whole to `queue` and never answered is told as.
QString mayStillPrintText(const QString& queue);

// A printer (queue) of the print system, with its default paper as CUPS names it
// ("na_letter_8.5x11in", "iso_a4_210x297mm"; empty when the printer names none).
struct Queue {
    QString name;
    QString mediaDefault;
};

struct Station {
    // false: the print system did not answer in time (error says so). A station where no
    // print system runs at all answers at once, with no printers.
    bool answered = false;
    QString error;
    QList<Queue> queues;
    QString defaultName;    // the user's or the server's default printer; empty when none
    const Queue* find(const QString& name) const;
};

// The printers of the station and its default printer.
Station askStation();

// Size of a paper named as CUPS names it, in millimetres; an empty size when unknown.
struct MediaSize {
    double widthMm = 0;
    double heightMm = 0;
    bool valid() const { return widthMm > 0 && heightMm > 0; }
};
MediaSize mediaSize(const QString& pwgName);

// The hand-over of a document to a queue.
struct Submission {
    // NoAnswer: the print server did not take the request in time (no job can come of it);
    // MayStillPrint: it had the whole document and did not answer within its wait.
    enum Outcome { Taken, Refused, NoAnswer, MayStillPrint };
    Outcome outcome = Refused;
    int job = 0;     // the job the print system created for it (Taken)
    QString reason;  // what the print system said when it did not take it
};
using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// Sends the PDF file `path` to `queue` as one job named `title`, the whole file in the one
// request that creates the job. Taken only when the print system answered that it made the
// job; a refusal carries its reason, a request the print server did not take in time is
// NoAnswer, and one it had whole without answering is MayStillPrint (reason names the queue).
Submission submit(const QString& queue, const QString& path, const QString& title, const JobOptions& options);

}  // namespace rt::print
