// The product list through the printer choice onto a private print server (CUPS): the pages
// each printer got and on which paper, and what the station says when the printer refuses
// the job or the print server does not answer.
#include "CatalogFixture.h"

#include "catalogs/Cat_Productos.h"
#include "runtime/Printer.h"
#include "support/PrintServer.h"

#include <QElapsedTimer>

#include <cups/ipp.h>

using namespace catalogtest;
using rt::Printer;
using testsupport::Boxes;
using testsupport::PrintServer;

namespace {

// Each test starts with 150 products in the table and prints to a queue of the private print
// server. The Printer, its recorder and the server's address are shared by the whole program, so
// TearDown puts each of them back for the suites that run afterwards.
class ListadoOnCups : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        PrintServer::get().standardQueues();
        Printer::cancelDialogs(false);
        Printer::recorder().clear();
        QStringList filas;
        // The screen lists the 100 highest codes, so 150 products give a list of 100, one more
        // than the 99 that fit on the first page. The check for at least two pages rests on this.
        for (int i = 1; i <= 150; ++i)
            filas << QString("(%1, 'PRODUCTO %1', 'GRUPO', 'SUB', 'UN', 1000, 99)").arg(i);
        testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Subgrupo, Unidad, Precio_Compra, "
                          "Precio_Venta_Contado) VALUES " + filas.join(","));
    }
    void TearDown() override
    {
        // An open document is dropped first, while the queue it was meant for is still the chosen
        // one.
        Printer::get().KillDoc();
        Printer::useQueue({});
        Printer::useRecorder(true);
        Printer::recorder().clear();
        PrintServer::get().use();
        CatalogTest::TearDown();
    }
    // Runs the whole path from an open screen to the print button. When click() returns, the tests
    // read the result at once.
    static void imprimir()
    {
        Cat_Productos* f = Cat_Productos::get();
        f->Show();
        f->Timer1->fireIfArmed();  // the list is read when the screen opens
        f->Command10->click();
    }
};

TEST_F(ListadoOnCups, EachPrinterGetsTheWholeListOnItsPaperOrTheStationIsTold)
{
    struct Case {
        QString queue;
        QString pageSize;  // the paper of the pages handed over; empty: the job is refused
    };
    const Case cases[] = {
        {PrintServer::kA4, "595 x 842 pts (A4)"},
        {PrintServer::kLetter, "612 x 792 pts (letter)"},
        {PrintServer::kRefusing, ""},
    };
    PrintServer& s = PrintServer::get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        Printer::useQueue(c.queue);
        Printer::recorder().clear();
        Boxes::reset();
        // The server keeps the jobs of the earlier cases, so a refusal is proved by an unchanged
        // count, not by an empty list.
        const int before = int(s.jobs().size());
        // The box comes up during the click, so it has to be announced before imprimir. Its words
        // are checked afterwards from Boxes::texts().
        if (c.pageSize.isEmpty()) Boxes::expect("");
        imprimir();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(Printer::recorder().dialogsShown(), 1);
        if (c.pageSize.isEmpty()) {
            // The list's own words first, then the print system's reason.
            EXPECT_TRUE(testsupport::toldWithReason(Boxes::texts(), "LA IMPRESION SE CANCELO"))
                << Boxes::texts().join(" / ").toStdString();
            EXPECT_EQ(int(s.jobs().size()), before);
            continue;
        }
        EXPECT_TRUE(Boxes::texts().isEmpty());
        const int job = Printer::get().lastJob();
        // The number is used below to fetch the job and its document, so the test stops here
        // without one.
        ASSERT_GT(job, 0);
        EXPECT_EQ(s.job(job).queue, c.queue);
        // The recorder keeps its pages when a queue is in use too, which gives a page count to
        // hold the two PDFs against.
        const rt::PrintedDocument& doc = Printer::recorder().last();
        ASSERT_GE(doc.pageCount(), 2);
        EXPECT_TRUE(doc.pages.last().findContaining("TOTAL DE PRODUTOS:  "));
        const testsupport::PdfInfo sent = testsupport::pdfInfo(s.document(job));
        EXPECT_EQ(sent.pages, doc.pageCount());
        EXPECT_EQ(sent.pageSize, c.pageSize);
        // The queue's output is read next, so the job must have ended first.
        ASSERT_EQ(s.waitEnded(job).state, IPP_JSTATE_COMPLETED);
        const testsupport::PdfInfo printed = testsupport::pdfInfo(s.output(c.queue));
        EXPECT_EQ(printed.pages, doc.pageCount());
        EXPECT_EQ(printed.pageSize, c.pageSize);
    }
}

TEST_F(ListadoOnCups, APrintServerThatDoesNotAnswerIsToldWithinSeconds)
{
    Printer::useQueue(PrintServer::kA4);
    testsupport::SilentPrintServer silent;
    // The queue stays kA4 and just the server behind it changes, so the silence is what is tested.
    // TearDown's use() comes after silent has been destroyed.
    PrintServer::useSocket(silent.socket());
    Boxes::expect("LA IMPRESION SE CANCELO\nLA IMPRESORA NO RESPONDE");
    QElapsedTimer clock;
    clock.start();
    imprimir();
    // The clock, in milliseconds, also covers opening the screen and reading the list.
    EXPECT_LT(clock.elapsed(), 8000);
    // The failure is told before the printer dialog would open, and no document is left in the
    // recorder.
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
    EXPECT_EQ(Printer::recorder().count(), 0);
}

}  // namespace
