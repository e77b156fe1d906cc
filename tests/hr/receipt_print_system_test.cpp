// The settlement receipt on the station's real print system (a private CUPS server): on the
// default printer's own paper, laid out for it, and what the station says when the default
// printer refuses the job, when no printer is the default, when there is none, and when the
// print server does not answer.
#include "recibo_fixture.h"

#include "support/PrintServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <cups/ipp.h>

using rt::Printer;
using testsupport::Boxes;
using testsupport::PrintServer;

namespace {

constexpr int kItems = 120;  // more than one Letter page of items

class ReceiptOnCups : public hr::ReciboTest {
protected:
    void SetUp() override
    {
        ReciboTest::SetUp();
        PrintServer::get().standardQueues();
        // The dialog's answer when the station is asked for a printer (no dialog shows).
        Printer::useQueue(PrintServer::kA4);
        const qint64 cod = empleadoConCi("ANA GOMEZ");
        for (int i = 1; i <= kItems; ++i)
            hr::movimiento(cod, i, "RH", "10000", "0", "0", QStringLiteral("ITEM %1").arg(i));
        f = hr::elegir(cod);
        // Selection mode, as LIQUIDACION leaves it: every item marked.
        f->MSHFlexGrid2->setEnabled(true);
        f->Command9->setVisible(true);
    }
    void TearDown() override
    {
        Printer::useQueue({});
        PrintServer::get().use();
        ReciboTest::TearDown();
    }
    // IMPRIMIR, answered SI, and the boxes that must follow ("" for any text).
    void imprimir(const QStringList& then = {})
    {
        Boxes::expect("Desea Imprimir la LIQUIDACION?", rt::vbYes);
        for (const QString& text : then) Boxes::expect(text);
        f->Command9->click();
    }
    static int jobCount() { return int(PrintServer::get().jobs().size()); }
    RRHH* f = nullptr;
};

QString pdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ReceiptOnCups, PrintsWholeOnTheDefaultPrintersLetterPaper)
{
    PrintServer& s = PrintServer::get();
    s.setDefault(PrintServer::kLetter);
    imprimir();
    EXPECT_EQ(Boxes::pending(), 0);
    EXPECT_EQ(Boxes::texts(), QStringList{"Desea Imprimir la LIQUIDACION?"}) << "a receipt taken is told nothing";
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    EXPECT_EQ(doc.deviceName, PrintServer::kLetter);
    ASSERT_GE(doc.pageCount(), 2);
    // Every page holds only what fits Letter's printable height (720 points).
    for (int i = 0; i < doc.pageCount(); ++i)
        for (const rt::PrintItem& item : doc.pages[i].items)
            EXPECT_LE(item.y + item.height, 720 * 20) << "page " << i + 1 << ": " << item.text.toStdString();
    EXPECT_TRUE(doc.pages.last().find("Cedula"));

    const int job = Printer::get().lastJob();
    ASSERT_GT(job, 0);
    EXPECT_EQ(s.job(job).queue, PrintServer::kLetter);
    const testsupport::PdfInfo sent = testsupport::pdfInfo(s.document(job));
    EXPECT_EQ(sent.pages, doc.pageCount());
    EXPECT_EQ(sent.pageSize, "612 x 792 pts (letter)");
    ASSERT_EQ(s.waitEnded(job).state, IPP_JSTATE_COMPLETED);
    // What the printer got: every item and the closing lines.
    EXPECT_EQ(testsupport::pdfInfo(s.output(PrintServer::kLetter)).pages, doc.pageCount());
    const QString printed = pdfText(s.output(PrintServer::kLetter));
    EXPECT_TRUE(printed.contains(QStringLiteral("ITEM %1 ").arg(kItems)));
    EXPECT_TRUE(printed.contains("TOTAL G$: 1.200.000"));
    EXPECT_TRUE(printed.contains("Son en Guaranies: "));
    EXPECT_TRUE(printed.contains("Cedula"));
}

TEST_F(ReceiptOnCups, ADefaultPrinterThatRefusesTheJobIsTold)
{
    PrintServer::get().setDefault(PrintServer::kRefusing);
    const int before = jobCount();
    imprimir({""});  // the print system's reason follows the receipt's own words
    const QStringList seen = Boxes::texts();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].startsWith("ERROR AL IMPRIMIR: ")) << seen[1].toStdString();
    EXPECT_GT(seen[1].size(), QString("ERROR AL IMPRIMIR: ").size()) << "with the print system's reason";
    EXPECT_EQ(jobCount(), before);
    EXPECT_EQ(Printer::get().lastJob(), 0);
}

// The print server took the receipt and answers past the program's wait: the receipt is not
// told "not printed", and it prints once.
TEST_F(ReceiptOnCups, AReceiptThePrintServerTookButAnsweredLateIsToldAsOneThatMayStillPrint)
{
    PrintServer& s = PrintServer::get();
    s.setDefault(PrintServer::kLetter);
    testsupport::HeldAnswers way(s.socket());
    PrintServer::useSocket(way.socket());
    way.holdJobs();
    QSet<int> before;
    for (const PrintServer::Job& j : s.jobs()) before.insert(j.id);
    imprimir({"LA IMPRESORA NO RESPONDIO A TIEMPO Y EL DOCUMENTO PUEDE IMPRIMIRSE TODAVIA: MIRE LA COLA DE "
              "MARVO_CARTA ANTES DE IMPRIMIR DE NUEVO"});
    way.letGo();
    EXPECT_EQ(Boxes::pending(), 0);
    QList<PrintServer::Job> made;
    for (const PrintServer::Job& j : s.jobs())
        if (!before.contains(j.id)) made.append(j);
    ASSERT_EQ(made.size(), 1) << "the receipt is one job";
    EXPECT_EQ(made[0].queue, PrintServer::kLetter);
    ASSERT_EQ(s.waitEnded(made[0].id).state, IPP_JSTATE_COMPLETED);
    EXPECT_TRUE(pdfText(s.output(PrintServer::kLetter)).contains("TOTAL G$: 1.200.000"));
}

TEST_F(ReceiptOnCups, PrintersAndNoDefaultAskWhichOneAndNoneSaysSo)
{
    // No default: the station is asked (the dialog's answer is the A4 printer).
    imprimir();
    EXPECT_EQ(Boxes::texts(), QStringList{"Desea Imprimir la LIQUIDACION?"});
    EXPECT_EQ(Printer::recorder().dialogsShown(), 1);
    const int job = Printer::get().lastJob();
    ASSERT_GT(job, 0);
    EXPECT_EQ(PrintServer::get().job(job).queue, PrintServer::kA4);
    EXPECT_EQ(testsupport::pdfInfo(PrintServer::get().document(job)).pageSize, "595 x 842 pts (A4)");

    // The choice cancelled: nothing printed, and said so.
    Printer::cancelDialogs(true);
    imprimir({"LA IMPRESION SE CANCELO"});
    Printer::cancelDialogs(false);
    EXPECT_EQ(Printer::get().lastJob(), 0);

    // No printer at all.
    PrintServer::get().clear();
    imprimir({"NO HAY IMPRESORA INSTALADA"});
}

TEST_F(ReceiptOnCups, APrintServerThatDoesNotAnswerIsToldWithinSeconds)
{
    PrintServer::get().setDefault(PrintServer::kLetter);
    testsupport::SilentPrintServer silent;
    PrintServer::useSocket(silent.socket());
    QElapsedTimer clock;
    clock.start();
    imprimir({"ERROR AL IMPRIMIR: LA IMPRESORA NO RESPONDE"});
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(Printer::recorder().count(), 0);
}

}  // namespace
