// The printer object on a real print system: a private CUPS server with queues that work,
// that refuse jobs, that are stopped, whose backend fails, of A4 and of Letter paper, and a
// server that never answers. What the program is told, the job CUPS made of the document,
// its pages and paper, and how long a silent server is waited for.
#include "runtime/PrintSystem.h"
#include "runtime/Printer.h"
#include "support/PrintServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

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
    auto bounded = [&](const char* what, const std::function<bool()>& call) {
        SCOPED_TRACE(what);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(call());
        const qint64 took = clock.elapsed();
        EXPECT_EQ(p.lastError(), "LA IMPRESORA NO RESPONDE");
        EXPECT_GE(took, wait - 500) << "the print system was asked";
        EXPECT_LT(took, 2 * wait + 2000);
    };
    PrintServer::useSocket(silent.socket());
    bounded("choose", [&] { return p.choose(); });
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0) << "no dialog opens on a silent print system";
    bounded("BeginDoc", [&] { return p.BeginDoc(); });

    // A server that falls silent once the printer was chosen: the job is not told printed.
    PrintServer::get().use();
    ASSERT_TRUE(p.choose());
    twoLines(p, 1);
    PrintServer::useSocket(silent.socket());
    bounded("EndDoc", [&] { return p.EndDoc(); });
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
