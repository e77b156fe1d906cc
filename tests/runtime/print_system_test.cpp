// The printer object on a real print system: a private CUPS server with queues that work,
// that refuse jobs, that are stopped, whose backend fails, of A4 and of Letter paper, and a
// server that never answers. What the program is told, the job CUPS made of the document,
// its pages and paper, and how long a silent server is waited for.
#include "runtime/PrintSystem.h"
#include "runtime/Printer.h"
#include "support/PrintServer.h"
#include "support/Processes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

#include <cups/ipp.h>

using rt::Printer;
using testsupport::PrintServer;

namespace {

const QString kA4 = PrintServer::kA4;
const QString kCarta = PrintServer::kLetter;
const QString kRechaza = PrintServer::kRefusing;
const QString kParada = PrintServer::kStopped;
const QString kFalla = PrintServer::kFailing;

// A document of `pages` pages, one line each.
void twoLines(Printer& p, int pages)
{
    for (int i = 1; i <= pages; ++i) {
        if (i > 1) p.NewPage();
        p.setFontSize(12);
        p.Print(QStringLiteral("PAGINA %1").arg(i));
    }
}

class PrintSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrintServer::get().standardQueues();
        Printer::recorder().clear();
        Printer::cancelDialogs(false);
    }
    void TearDown() override
    {
        Printer::get().KillDoc();
        Printer::cancelDialogs(false);
        Printer::useQueue({});
        Printer::useRecorder(true);
        PrintServer::get().use();
    }
    static int jobCount() { return int(PrintServer::get().jobs().size()); }
    // EndDoc of the open document is refused: false, the print system's reason, no job left.
    static void expectRefused(Printer& p)
    {
        const int before = jobCount();
        EXPECT_FALSE(p.EndDoc());
        EXPECT_FALSE(p.lastError().isEmpty());
        EXPECT_EQ(p.lastJob(), 0);
        EXPECT_EQ(jobCount(), before) << "a refused document leaves no job";
    }
};

struct QueueCase {
    QString queue;
    bool taken;  // EndDoc's answer
    // The job's state once CUPS is done with it (taken): IPP job states; 0 for a job that
    // failed in the print system (stopped or aborted, as its error policy decides).
    int state;
};

TEST_F(PrintSystem, EndDocIsTrueOnlyForAJobThePrintSystemTook)
{
    const QueueCase cases[] = {
        {kA4, true, IPP_JSTATE_COMPLETED},
        {kCarta, true, IPP_JSTATE_COMPLETED},
        {kParada, true, IPP_JSTATE_PENDING},  // kept until the printer is started again
        {kFalla, true, 0},                    // taken; the print system reports the failure
        {kRechaza, false, 0},
    };
    PrintServer& s = PrintServer::get();
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        Printer& p = Printer::get();
        Printer::useQueue(c.queue);
        ASSERT_TRUE(p.choose());
        EXPECT_EQ(p.DeviceName(), c.queue);
        twoLines(p, 2);
        if (!c.taken) {
            expectRefused(p);
            continue;
        }
        const int before = jobCount();
        EXPECT_TRUE(p.EndDoc()) << p.lastError().toStdString();
        EXPECT_TRUE(p.lastError().isEmpty()) << p.lastError().toStdString();
        const int job = p.lastJob();
        ASSERT_GT(job, 0);
        EXPECT_EQ(jobCount(), before + 1);
        EXPECT_EQ(s.job(job).queue, c.queue);
        // The whole document reached the print system.
        EXPECT_EQ(testsupport::pdfInfo(s.document(job)).pages, 2);
        if (c.state == IPP_JSTATE_PENDING) {
            EXPECT_EQ(s.job(job).state, IPP_JSTATE_PENDING);
        } else if (c.state == 0) {
            const int state = s.waitEnded(job).state;
            EXPECT_TRUE(state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_ABORTED) << state;
        } else {
            EXPECT_EQ(s.waitEnded(job).state, c.state);
        }
        if (c.state == IPP_JSTATE_COMPLETED) EXPECT_EQ(testsupport::pdfInfo(s.output(c.queue)).pages, 2);
    }
}

TEST_F(PrintSystem, AQueueRemovedWhileTheStationKeepsItsNameRefusesTheJob)
{
    PrintServer& s = PrintServer::get();
    s.addQueue("MARVO_QUITADA", "A4");
    Printer& p = Printer::get();
    Printer::useQueue("MARVO_QUITADA");
    ASSERT_TRUE(p.choose());
    twoLines(p, 1);
    s.removeQueue("MARVO_QUITADA");
    expectRefused(p);
}

TEST_F(PrintSystem, WithoutADialogTheDefaultPrintersOwnPaperIsUsed)
{
    struct Case {
        QString queue;
        QString pageSize;  // as pdfinfo reads the document handed over
        int printableWidth, printableHeight;  // twips: the driver's printable area of that paper
    };
    const Case cases[] = {{kCarta, "612 x 792 pts (letter)", 576 * 20, 720 * 20},
                          {kA4, "595 x 842 pts (A4)", 559 * 20, 770 * 20}};
    PrintServer& s = PrintServer::get();
    Printer::useQueue(kParada);  // what a dialog would answer: none is shown
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        s.setDefault(c.queue);
        Printer& p = Printer::get();
        ASSERT_TRUE(p.BeginDoc()) << p.lastError().toStdString();
        EXPECT_EQ(p.DeviceName(), c.queue);
        EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
        // The pages are laid out in the printable area of that paper.
        EXPECT_NEAR(p.ScaleWidth(), c.printableWidth, 20);
        EXPECT_NEAR(p.ScaleHeight(), c.printableHeight, 20);
        twoLines(p, 3);
        ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();
        const testsupport::PdfInfo sent = testsupport::pdfInfo(s.document(p.lastJob()));
        EXPECT_EQ(sent.pages, 3);
        EXPECT_EQ(sent.pageSize, c.pageSize);
        ASSERT_EQ(s.waitEnded(p.lastJob()).state, IPP_JSTATE_COMPLETED);
        const testsupport::PdfInfo printed = testsupport::pdfInfo(s.output(c.queue));
        EXPECT_EQ(printed.pages, 3);
        EXPECT_EQ(printed.pageSize, c.pageSize);
    }
}

TEST_F(PrintSystem, PrintersAndNoDefaultAskWhich)
{
    Printer& p = Printer::get();
    Printer::useQueue(kCarta);  // what the dialog would answer
    ASSERT_TRUE(p.BeginDoc()) << p.lastError().toStdString();
    EXPECT_EQ(Printer::recorder().dialogsShown(), 1);
    EXPECT_EQ(p.DeviceName(), kCarta);
    twoLines(p, 1);
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(testsupport::pdfInfo(PrintServer::get().document(p.lastJob())).pageSize, "612 x 792 pts (letter)");

    // Cancelled: nothing starts, and no printer is said to be missing.
    Printer::cancelDialogs(true);
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(p.lastError(), "");
    EXPECT_EQ(Printer::recorder().dialogsShown(), 2);
}

TEST_F(PrintSystem, NoPrinterOrNoPrintSystemIsNoPrinterInstalled)
{
    Printer& p = Printer::get();
    Printer::useQueue(kA4);
    PrintServer::get().clear();
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(p.lastError(), "NO HAY IMPRESORA INSTALADA");

    // A station where no print system runs: told at once.
    PrintServer::useSocket(PrintServer::get().folder() + "/none.sock");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(p.lastError(), "NO HAY IMPRESORA INSTALADA");
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
}

TEST_F(PrintSystem, ASilentPrintServerIsWaitedForABoundedTime)
{
    testsupport::SilentPrintServer silent;
    Printer& p = Printer::get();
    Printer::useQueue(kA4);
    const int wait = rt::print::answerWaitMs();
    ASSERT_LE(wait, 5000) << "a few seconds";
    auto bounded = [&](const char* what, const std::function<bool()>& call, const QString& told = "LA IMPRESORA NO RESPONDE",
                       int waited = rt::print::answerWaitMs()) {
        SCOPED_TRACE(what);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(call());
        const qint64 took = clock.elapsed();
        EXPECT_EQ(p.lastError(), told);
        EXPECT_GE(took, waited - 500) << "the print system was asked";
        EXPECT_LT(took, waited + wait + 2000);
    };
    PrintServer::useSocket(silent.socket());
    bounded("choose", [&] { return p.choose(); });
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0) << "no dialog opens on a silent print system";
    bounded("BeginDoc", [&] { return p.BeginDoc(); });

    // A server that falls silent once the printer was chosen, with the document written whole
    // to its connection: not told printed, nor not printed, since it may still take it.
    PrintServer::get().use();
    ASSERT_TRUE(p.choose());
    twoLines(p, 1);
    PrintServer::useSocket(silent.socket());
    bounded("EndDoc", [&] { return p.EndDoc(); }, rt::print::mayStillPrintText(kA4), rt::print::documentAnswerWaitMs());
    EXPECT_TRUE(p.mayStillPrint());
}

// The print server takes the document and its answer is held back, then let go while the
// program still waits for it or after it stopped waiting; or the server is held (stopped)
// before it had the whole document: what the printout is told, and what the printer prints,
// once.
class LateAnswer : public PrintSystem {
protected:
    void TearDown() override
    {
        if (release_.joinable()) release_.join();
        PrintServer::get().letGo();
        PrintSystem::TearDown();
        way_.reset();
    }
    // The program reaches the print server through a way that can hold its answers, the A4
    // printer chosen and a document of `pages` pages printed.
    Printer& throughHeldAnswers(int pages)
    {
        way_ = std::make_unique<testsupport::HeldAnswers>(PrintServer::get().socket());
        PrintServer::useSocket(way_->socket());
        Printer& p = Printer::get();
        Printer::useQueue(kA4);
        EXPECT_TRUE(p.choose());
        twoLines(p, pages);
        return p;
    }
    // The server's answers are held now and let go after ms, while the program waits.
    void holdAnswersFor(int ms)
    {
        way_->hold();
        release_ = std::thread([way = way_.get(), ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            way->letGo();
        });
    }
    static QSet<int> jobIds()
    {
        QSet<int> ids;
        for (const PrintServer::Job& j : PrintServer::get().jobs()) ids.insert(j.id);
        return ids;
    }
    // The jobs that are not among `before`, once the print system made `count` of them (or
    // a while passed).
    static QList<PrintServer::Job> newJobs(const QSet<int>& before, int count)
    {
        QList<PrintServer::Job> made;
        testsupport::waitFor(
            [&] {
                made.clear();
                for (const PrintServer::Job& j : PrintServer::get().jobs())
                    if (!before.contains(j.id)) made.append(j);
                return made.size() >= count;
            },
            20000);
        return made;
    }
    static qint64 endDoc(Printer& p, bool& printed)
    {
        QElapsedTimer clock;
        clock.start();
        printed = p.EndDoc();
        return clock.elapsed();
    }
    std::thread release_;
    std::unique_ptr<testsupport::HeldAnswers> way_;
};

TEST_F(LateAnswer, AnAnswerWithinTheLongerWaitIsAPrintout)
{
    PrintServer& s = PrintServer::get();
    Printer& p = throughHeldAnswers(2);
    const QSet<int> before = jobIds();
    holdAnswersFor(rt::print::answerWaitMs() + 2000);
    bool printed = false;
    const qint64 took = endDoc(p, printed);
    EXPECT_GE(took, rt::print::answerWaitMs()) << "the answer came after the wait of a question";
    EXPECT_TRUE(printed) << p.lastError().toStdString();
    EXPECT_FALSE(p.mayStillPrint());
    EXPECT_EQ(p.lastError(), "");
    const QList<PrintServer::Job> made = newJobs(before, 1);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].id, p.lastJob());
    EXPECT_EQ(s.waitEnded(p.lastJob()).state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(testsupport::pdfInfo(s.output(kA4)).pages, 2);
}

TEST_F(LateAnswer, AnAnswerPastTheWaitIsToldAsADocumentThatMayStillPrint)
{
    PrintServer& s = PrintServer::get();
    Printer& p = throughHeldAnswers(3);
    const QSet<int> before = jobIds();
    QFile::remove(s.output(kA4));
    way_->hold();
    bool printed = true;
    const qint64 took = endDoc(p, printed);
    EXPECT_FALSE(printed);
    EXPECT_GE(took, rt::print::documentAnswerWaitMs() - 500);
    EXPECT_LT(took, rt::print::documentAnswerWaitMs() + rt::print::answerWaitMs() + 2000);
    const QString told = "LA IMPRESORA NO RESPONDIO A TIEMPO Y EL DOCUMENTO PUEDE IMPRIMIRSE TODAVIA: MIRE LA COLA "
                         "DE MARVO_A4 ANTES DE IMPRIMIR DE NUEVO";
    EXPECT_TRUE(p.mayStillPrint());
    EXPECT_EQ(p.lastError(), told);
    EXPECT_EQ(p.lastJob(), 0);
    // Whatever a printout says of a failure, this one says only that.
    EXPECT_EQ(p.withReason("LA IMPRESION SE CANCELO"), told);
    EXPECT_EQ(p.failureTold("ERROR AL IMPRIMIR: " + p.lastError()), told);

    // The server made the job and prints it, once; its answer, let go, reaches no one.
    way_->letGo();
    const QList<PrintServer::Job> made = newJobs(before, 1);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].queue, kA4);
    EXPECT_EQ(s.waitEnded(made[0].id).state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(testsupport::pdfInfo(s.output(kA4)).pages, 3);
    EXPECT_EQ(jobCount(), before.size() + 1);

    // The next printout starts with nothing of it.
    ASSERT_TRUE(p.choose());
    EXPECT_FALSE(p.mayStillPrint());
    EXPECT_EQ(p.withReason("LA IMPRESION SE CANCELO"), "LA IMPRESION SE CANCELO");
}

TEST_F(LateAnswer, ADocumentTheServerNeverHadWholeIsNotPrinted)
{
    PrintServer& s = PrintServer::get();
    Printer& p = Printer::get();
    Printer::useQueue(kA4);
    ASSERT_TRUE(p.choose());
    // A picture of noise: a document far larger than what a connection holds unread.
    QImage noise(1600, 1600, QImage::Format_RGB32);
    quint32 seed = 77;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) line[x] = seed = seed * 1664525u + 1013904223u;
    }
    p.PaintPicture(noise, 0, 0, 8000, 8000);
    const QSet<int> before = jobIds();
    s.hold();
    bool printed = true;
    const qint64 took = endDoc(p, printed);
    EXPECT_FALSE(printed);
    EXPECT_LT(took, rt::print::documentAnswerWaitMs()) << "not waited for as a document handed over";
    EXPECT_FALSE(p.mayStillPrint());
    EXPECT_EQ(p.lastError(), "LA IMPRESORA NO RESPONDE");
    EXPECT_EQ(p.withReason("LA IMPRESION SE CANCELO"), "LA IMPRESION SE CANCELO\nLA IMPRESORA NO RESPONDE");

    // Let go, the server finds a request cut short and makes no job of it: a printout after
    // it is the only new job.
    s.letGo();
    ASSERT_TRUE(p.choose());
    twoLines(p, 1);
    ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();
    EXPECT_EQ(s.waitEnded(p.lastJob()).state, IPP_JSTATE_COMPLETED);
    const QList<PrintServer::Job> made = newJobs(before, 1);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].id, p.lastJob());
}

// The real printer dialog on the private server: it opens on the default printer with its own
// paper, and the job it leads to is the print system's.
TEST_F(PrintSystem, TheRealDialogPrintsOnThePrinterItShowsWithItsPaper)
{
    PrintServer& s = PrintServer::get();
    s.setDefault(kCarta);
    Printer::useQueue({});
    Printer::useRecorder(false);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = dialog->printer()->printerName();
        dialog->accept();
    });
    Printer& p = Printer::get();
    ASSERT_TRUE(p.choose());
    EXPECT_EQ(shown, kCarta);
    EXPECT_EQ(p.DeviceName(), kCarta);
    twoLines(p, 2);
    ASSERT_TRUE(p.EndDoc()) << p.lastError().toStdString();
    const testsupport::PdfInfo sent = testsupport::pdfInfo(s.document(p.lastJob()));
    EXPECT_EQ(sent.pages, 2);
    EXPECT_EQ(sent.pageSize, "612 x 792 pts (letter)");

    // A refusing printer chosen in the dialog: not printed, with the print system's reason.
    s.setDefault(kRechaza);
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    ASSERT_TRUE(p.choose());
    EXPECT_EQ(p.DeviceName(), kRechaza);
    twoLines(p, 1);
    expectRefused(p);
}

TEST_F(PrintSystem, MediaNamesOfThePrintSystem)
{
    struct Case {
        QString name;
        double width, height;  // mm; 0 for unknown
    };
    const Case cases[] = {{"na_letter_8.5x11in", 215.9, 279.4}, {"iso_a4_210x297mm", 210, 297}, {"Letter", 215.9, 279.4},
                          {"A4", 210, 297}, {"", 0, 0}, {"no-such-paper", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const rt::print::MediaSize m = rt::print::mediaSize(c.name);
        EXPECT_NEAR(m.widthMm, c.width, 0.01);
        EXPECT_NEAR(m.heightMm, c.height, 0.01);
    }
}

}  // namespace
