// A private print server (CUPS) of one test program, as TestServer starts a private
// database: its own folder, configuration and socket, run in the foreground by the test
// program and stopped at its end. The program is pointed at it (CUPS_SERVER for the commands
// the tests run, the print system's server setting for the program itself); the station's
// own print server and default printer are never touched.
//
// Queues print through CUPS's own filters onto a file (one file per queue, the last job's
// pages), and every job's document is kept as it was handed over, so a test reads both what
// the program sent and what the printer got.
#pragma once

#include <QList>
#include <QString>

namespace testsupport {

class PrintServer {
public:
    // The one server of the test program, started on first use.
    static PrintServer& get();

    // A queue on the generic PDF driver whose default paper is `paper` ("A4", "Letter"),
    // accepting and enabled, printing to output(name).
    void addQueue(const QString& name, const QString& paper);
    // A queue whose device cannot be written (its backend fails every job).
    void addFailingQueue(const QString& name);
    void removeQueue(const QString& name);
    void reject(const QString& name);   // cupsreject: takes no job
    void disable(const QString& name);  // cupsdisable: takes jobs and holds them
    void setDefault(const QString& name);
    // The scheduler stopped (SIGSTOP) and let go again: a held server takes connections
    // and what is written to them, and reads and answers nothing until it is let go.
    void hold();
    void letGo();
    // Removes every queue (and so the default).
    void clear();
    // The queues the tests print on, and no default printer: one of A4 paper that works, one
    // of Letter paper, one that refuses jobs, one stopped, one whose backend fails. The
    // program is pointed at this server.
    static inline const QString kA4 = QStringLiteral("MARVO_A4");
    static inline const QString kLetter = QStringLiteral("MARVO_CARTA");
    static inline const QString kRefusing = QStringLiteral("MARVO_RECHAZA");
    static inline const QString kStopped = QStringLiteral("MARVO_PARADA");
    static inline const QString kFailing = QStringLiteral("MARVO_FALLA");
    void standardQueues();

    // The file the queue's device writes.
    QString output(const QString& name) const;
    // The document of a job as the program handed it over.
    QString document(int job) const;

    struct Job {
        int id = 0;
        QString queue;
        int state = 0;  // IPP job state: 3 pending, 4 held, 5 processing, 6 stopped, 7 canceled, 8 aborted, 9 completed
    };
    QList<Job> jobs() const;
    Job job(int id) const;
    // Waits until the job stopped or reached an end (completed, aborted, canceled) or ms
    // passed; the job then.
    Job waitEnded(int id, int ms = 20000) const;

    // Points the program at this server again (after a test pointed it elsewhere).
    void use() const;
    // Points the program at another socket (a server that does not answer, or none).
    static void useSocket(const QString& path);

    QString socket() const;
    QString folder() const;

    ~PrintServer();

private:
    PrintServer();
    void lp(const QString& program, const QStringList& args) const;
    struct State;
    State* st_;
};

// A print server that takes the connection and never answers: a socket that listens and
// is never read.
class SilentPrintServer {
public:
    SilentPrintServer();
    ~SilentPrintServer();
    SilentPrintServer(const SilentPrintServer&) = delete;
    SilentPrintServer& operator=(const SilentPrintServer&) = delete;
    QString socket() const { return path_; }

private:
    QString dir_;
    QString path_;
    int fd_ = -1;
};

// A way to the print server that holds back its answers while held: what the program writes
// reaches the server at once, so the server takes the whole document and makes its job, and
// what the server answers waits until let go (a busy server, a slow network). A connection
// the program closed meanwhile gets nothing.
class HeldAnswers {
public:
    explicit HeldAnswers(const QString& server);
    ~HeldAnswers();
    HeldAnswers(const HeldAnswers&) = delete;
    HeldAnswers& operator=(const HeldAnswers&) = delete;
    QString socket() const { return path_; }
    void hold();
    // Only the answers to a document handed over (a print job) are held.
    void holdJobs();
    void letGo();

private:
    void run();
    struct State;
    State* st_;
    QString dir_;
    QString path_;
};

// The boxes a printout showed were one: its own words `own` on the first line and a reason
// of the print system on the second.
bool toldWithReason(const QStringList& boxes, const QString& own);

// Pages and paper of a PDF file as pdfinfo reads them.
struct PdfInfo {
    int pages = 0;
    QString pageSize;  // "612 x 792 pts (letter)"
};
PdfInfo pdfInfo(const QString& path);

}  // namespace testsupport
