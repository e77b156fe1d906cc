// The printed cash report of the day or the period: header, columns, page lines, totals,
// a cancelled dialog, and one real PDF rendered to a picture for a person to look at.
#include "caja_fixture.h"

#include "runtime/Printer.h"
#include "runtime/Settings.h"
#include "support/FileSizeLimit.h"
#include "support/PdfReading.h"
#include "support/PrintServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace caja {
namespace {

using rt::Printer;

class ReporteCaja : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::get().KillDoc();
        Printer::recorder().clear();
        QSettings(rt::Settings::file(), QSettings::IniFormat).setValue("program/Web_Empresa", "www.marvo.com.py");
    }
    void TearDown() override
    {
        Printer::get().KillDoc();
        Printer::usePdf(QString());
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::recorder().clear();
        QSettings(rt::Settings::file(), QSettings::IniFormat).remove("program/Web_Empresa");
        Fixture::TearDown();
    }
    // `n` movements of box 1 today, numbered from 1.
    static void movimientos(int n)
    {
        testsupport::exec(
            "INSERT INTO Movimientos (Serie, Cod_Cuenta, Fecha, Fecha_Cobro, Hora, Lanz_Caja, Cuenta_Entrada, "
            "Confirmado_Pendiente, Usuario, Cliente, Produto) "
            "SELECT 'L_CC', '1', CURDATE(), CURDATE(), '14:30', seq, 1000, '1', 'ANA', "
            "CONCAT('CLIENTE CON UN NOMBRE MUY LARGO DE PRUEBA ', seq), 'COBRO' FROM seq_1_to_" +
            QString::number(n));
    }
};

TEST_F(ReporteCaja, DayReportHeaderColumnsAndTotals)
{
    movimientos(2);
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "500", .serie = "C_G", .lanzCaja = 7});
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    f->Command11->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    EXPECT_EQ(doc.pageCount(), 1);
    const QString dia = rt::FormatDate(hoy());
    for (const QString& t : {QString("REPORTE DE CAJA"), QString("CAJA:      CAJA CENTRAL G$"), "DESDE:  " + dia,
                             "HASTA:   " + dia, QString("USUARIO:  ANA"), QString("SUCURSAL:  QUELMA"),
                             QString("VERS. SIST:   15"), QString("ENTRADA:  2.000"), QString("SALIDA:  500"),
                             QString("SALDO:  1.500"), QString("www.marvo.com.py")})
        EXPECT_NE(doc.find(t), nullptr) << t.toStdString();
    EXPECT_NE(doc.findContaining("EMITIDO EL:  " + dia + " "), nullptr);
    // The title row and the movements: DOC, FECHA, HORA, USUARIO, CLIENTE (cut to 32, and
    // to the room before DESCRIPCION), DESCRIPCION, ENTRADA, SALIDA; COD and CAMBIO are not
    // printed.
    const QStringList lines = doc.pages[0].lines();
    EXPECT_TRUE(lines.contains("DOC | FECHA | HORA | USUARIO | CLIENTE | DESCRIPCION | ENTRADA | SALIDA"));
    const rt::PrintItem* cliente = doc.findContaining("CLIENTE CON UN NOMBRE");
    ASSERT_NE(cliente, nullptr);
    EXPECT_EQ(cliente->column, 66);
    const QString ellipsis(QChar(0x2026));
    ASSERT_TRUE(cliente->text.endsWith(ellipsis)) << cliente->text.toStdString();
    EXPECT_TRUE(QString("CLIENTE CON UN NOMBRE MUY LARGO ").startsWith(cliente->text.chopped(1)));
    EXPECT_LT(cliente->x + cliente->width, doc.find("DESCRIPCION")->x) << "the client ends before DESCRIPCION";
    EXPECT_TRUE(lines.contains("2 | " + dia + " | 14:30 | ANA | " + cliente->text + " | COBRO | 1.000 | 0"))
        << lines.join("\n").toStdString();
    EXPECT_EQ(doc.find("SALIDA")->column, 190);
    EXPECT_EQ(doc.texts().filter("PAGINA").size(), 0);
}

// ENTRADA and SALIDA are figures: whole when the column holds them, else visibly cut, never
// cut into another figure (9.999.999.999,99 is not "9.999.999.999,9").
TEST_F(ReporteCaja, TheLargestFiguresAreWholeOrVisiblyCut)
{
    mov({.caja = "3", .fechaCobro = hoy(), .entrada = "9999999999.99", .serie = "C_G", .lanzCaja = 7, .moneda = "U$D"});
    mov({.caja = "3", .fechaCobro = hoy(), .salida = "1234.5", .serie = "C_G", .lanzCaja = 8, .moneda = "U$D"});
    Ing_Egre_Caja* f = abrirCaja("CAJA DOLARES");
    f->Command11->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    EXPECT_EQ(doc.findContaining("9.999.999.999,9"), doc.find("ENTRADA:  9.999.999.999,99"))
        << "the closing line holds the whole figure; no cell holds a shorter one";
    const rt::PrintItem* entrada = nullptr;
    for (const rt::PrintItem& it : doc.pages[0].items)
        if (it.column == 175 && it.text.startsWith("9.999")) entrada = &it;
    ASSERT_NE(entrada, nullptr);
    EXPECT_TRUE(entrada->text.endsWith(QChar(0x2026))) << entrada->text.toStdString();
    EXPECT_TRUE(QString("9.999.999.999,99").startsWith(entrada->text.chopped(1)));
    EXPECT_LT(entrada->x + entrada->width, doc.find("SALIDA")->x) << "the cut figure ends before SALIDA";
    // A figure the column holds stays whole.
    EXPECT_NE(doc.find("1.234,50"), nullptr);
    EXPECT_EQ(doc.find("1.234,50")->column, 190);
}

// No cell runs into the next printed column: with every column at its longest cut, in
// wide capitals, the words a PDF reader finds do not overlap and every figure reads whole
// (a long description once printed "DEL SU1R.2S5O0C.0I00" over the entry 1.250.000).
TEST_F(ReporteCaja, EveryCellStaysInItsColumnAtTheLongestCuts)
{
    struct Case {
        const char* name;
        QString usuario;
        QString cliente;      // 32 characters printed
        QString descripcion;  // 55 characters printed
    };
    const QList<Case> cases = {
        {"an invoice collected", "CAJERO01", "CONSTRUCTORA DEL SUR SOCIEDAD ANONIMA",
         "COBRO FACTURA 001-001-0001234 CONSTRUCTORA DEL SUR SOCIEDAD ANONIMA"},
        {"the widest capitals", QString(8, 'W'), QString(40, 'W'), QString(60, 'M')},
        {"words of wide capitals", "MWMWMWMW", "WWW MMM WWW MMM WWW MMM WWW MMM WWW",
         "MMMMMMMMMM WWWWWWWWWW MMMMMMMMMM WWWWWWWWWW MMMMMMMMMM WWWWWWWWWW"},
    };
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/printed";
    QDir().mkpath(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::truncate({"Movimientos"});
        mov({.caja = kCentral, .fechaCobro = hoy(), .entrada = "1250000", .serie = "C_G", .lanzCaja = 999998});
        mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "987654321", .serie = "C_G", .lanzCaja = 999999});
        testsupport::exec("UPDATE Movimientos SET Usuario = ?, Cliente = ?, Produto = ?",
                          {c.usuario, c.cliente, c.descripcion});
        const QString pdf = dir + "/reporte_de_caja_cortes.pdf";
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        ASSERT_TRUE(testsupport::printPdf(pdf, [&] { f->Command11->press(); }));
        EXPECT_EQ(testsupport::readBackFaults(pdf, {"REPORTE DE CAJA", "DOC FECHA HORA USUARIO CLIENTE DESCRIPCION ENTRADA SALIDA",
                                                    "999998", "999999", "1.250.000", "987.654.321", "09:30",
                                                    "ENTRADA: 1.250.000", "SALIDA: 987.654.321"}),
                  QStringList());
        // Each cut that the room made shows itself.
        const QString t = testsupport::pdfText(pdf);
        EXPECT_TRUE(t.contains(QChar(0x2026))) << t.toStdString();
    }
}

TEST_F(ReporteCaja, PeriodReportPrintsTheTypedDates)
{
    movimientos(1);
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    periodo(f, hoy().addDays(-30), hoy());
    f->Command11->press();
    const rt::PrintedDocument& doc = Printer::recorder().last();
    EXPECT_NE(doc.find("DESDE:  " + rt::FormatDate(hoy().addDays(-30))), nullptr);
    EXPECT_NE(doc.find("HASTA:   " + rt::FormatDate(hoy())), nullptr);

    // An empty period: the header, the title row, its rule, one empty row and the totals.
    periodo(f, hoy().addDays(-60), hoy().addDays(-31));
    Printer::recorder().clear();
    f->Command11->press();
    const rt::PrintedDocument& vacio = Printer::recorder().last();
    EXPECT_NE(vacio.find("ENTRADA:  0"), nullptr);
    EXPECT_NE(vacio.find("SALDO:  0"), nullptr);
    EXPECT_EQ(vacio.texts().filter("COBRO").size(), 0);
}

TEST_F(ReporteCaja, NinetyRowsAPage)
{
    struct Case {
        int movimientos;
        int paginas;
        QStringList numeros;
    };
    // 89 movements and the title row fill one page; one more opens a second one.
    for (const Case& c : {Case{89, 1, {}}, Case{90, 2, {"PAGINA: 1", "PAGINA: 2"}}}) {
        SCOPED_TRACE(c.movimientos);
        testsupport::truncate({"Movimientos"});
        movimientos(c.movimientos);
        testsupport::resetProgram();
        sesion(true);
        Printer::recorder().clear();
        Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
        ASSERT_EQ(f->MSHFlexGrid1->Rows(), c.movimientos + 1);
        f->Command11->press();
        const rt::PrintedDocument& doc = Printer::recorder().last();
        EXPECT_EQ(doc.pageCount(), c.paginas);
        EXPECT_EQ(doc.texts().filter("PAGINA: "), c.numeros);
        if (c.paginas == 2) {
            EXPECT_EQ(doc.pages[0].find("PAGINA: 1")->column, 95);
            EXPECT_EQ(doc.pages[1].find("PAGINA: 2")->column, 20);
            EXPECT_NE(doc.pages[1].find("1"), nullptr);  // the oldest movement, last in the day view
        }
    }
}

TEST_F(ReporteCaja, CancelledDialog)
{
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    Printer::cancelDialogs(true);
    Boxes::expect("LA IMPRESION SE CANCELO");
    f->Command11->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
}

// On a real print system: told printed only when the printer took the job; a printer that
// refuses it, or a print server that does not answer, cancels the report with the reason.
TEST_F(ReporteCaja, APrinterThatRefusesOrDoesNotAnswerCancelsTheReportWithTheReason)
{
    using testsupport::PrintServer;
    struct Case {
        QString queue;
        bool silent;      // the print server does not answer
        QString message;  // "": the report is printed, no box; "?": the reason is the print system's
    };
    const Case cases[] = {
        {PrintServer::kA4, false, ""},
        {PrintServer::kRefusing, false, "LA IMPRESION SE CANCELO\n?"},
        {PrintServer::kA4, true, "LA IMPRESION SE CANCELO\nLA IMPRESORA NO RESPONDE"},
    };
    PrintServer& server = PrintServer::get();
    server.standardQueues();
    movimientos(3);
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    for (const Case& c : cases) {
        SCOPED_TRACE((c.queue + (c.silent ? " silent" : "")).toStdString());
        Printer::useQueue(c.queue);
        Boxes::reset();
        testsupport::SilentPrintServer silent;
        if (c.silent) PrintServer::useSocket(silent.socket());
        const int before = int(server.jobs().size());
        if (!c.message.isEmpty()) Boxes::expect(c.message.endsWith('?') ? QString() : c.message);
        f->Command11->press();
        server.use();
        EXPECT_EQ(Boxes::pending(), 0);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Boxes::texts().isEmpty());
            ASSERT_GT(Printer::get().lastJob(), 0);
            EXPECT_EQ(server.job(Printer::get().lastJob()).queue, c.queue);
            continue;
        }
        EXPECT_TRUE(testsupport::toldWithReason(Boxes::texts(), "LA IMPRESION SE CANCELO"))
            << Boxes::texts().join(" / ").toStdString();
        EXPECT_EQ(int(server.jobs().size()), before);
    }
    Printer::useQueue({});
}

TEST_F(ReporteCaja, RealPdfAndPicture)
{
    movimientos(95);
    mov({.caja = kCentral, .fechaCobro = hoy(), .salida = "12345", .serie = "C_G", .confirmado = "0", .lanzCaja = 200});
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/printed";
    QDir().mkpath(dir);
    const QString pdf = dir + "/reporte_de_caja.pdf";
    QFile::remove(pdf);
    Printer::usePdf(pdf);
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    f->Command11->press();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("REPORTE DE CAJA"));
    EXPECT_TRUE(out.contains("PAGINA: 2"));
    EXPECT_TRUE(out.simplified().contains("SALDO: 82.655"));
    QProcess png;
    png.start("pdftoppm", {"-png", "-r", "80", pdf, dir + "/reporte_de_caja"});
    ASSERT_TRUE(png.waitForFinished(60000));
    EXPECT_TRUE(QFile::exists(dir + "/reporte_de_caja-1.png"));
}

// A report that cannot be written whole (the disk fills up) is not printed: the screen says
// so and the older report of that name stays as it was.
TEST_F(ReporteCaja, AReportThatDoesNotFitOnTheDiskIsCancelledAndTheOlderOneStays)
{
    movimientos(95);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("reporte_de_caja.pdf");
    {
        QFile older(pdf);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("%PDF-1.4 REPORTE DE AYER");
    }
    Printer::usePdf(pdf);
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    Boxes::expect("LA IMPRESION SE CANCELO");
    {
        const testsupport::FileSizeLimit full(4096);
        f->Command11->press();
    }
    EXPECT_EQ(Boxes::pending(), 0);
    QFile older(pdf);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("%PDF-1.4 REPORTE DE AYER"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"reporte_de_caja.pdf"});
}

// The printout heads the rows with the days the grid shows: the period listed, however
// REPORTE was left afterwards, and the day once the day view is shown again.
TEST_F(ReporteCaja, ThePrintoutHeadsTheRowsWithTheirDays)
{
    movimientos(1);
    const QDate d0 = hoy();
    const QString desde = rt::FormatDate(d0.addDays(-30));
    const QString hasta = rt::FormatDate(d0.addDays(-1));
    Ing_Egre_Caja* f = abrirCaja("CAJA CENTRAL G$");
    periodo(f, d0.addDays(-30), d0.addDays(-1));
    struct Case {
        const char* name;
        std::function<void()> despues;  // what the user does after the listing
        QString desde, hasta;
    };
    const std::vector<Case> cases = {
        {"REPORTE left with CANCELAR", [f] { f->Command10->press(); f->Command13->press(); }, desde, hasta},
        {"other dates typed, then CANCELAR",
         [f, d0] {
             f->Command10->press();
             f->MaskEdBox9->setText(rt::FormatDate(d0.addDays(-3)));
             f->Maskedbox1->setText(rt::FormatDate(d0));
             f->Command13->press();
         },
         desde, hasta},
        {"the day shown again by Enter in the box list",
         [f] {
             int enter = rt::vbKeyReturn;
             f->Combo1_KeyPress(enter);
         },
         rt::FormatDate(d0), rt::FormatDate(d0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.despues();
        Printer::recorder().clear();
        f->Command11->press();
        ASSERT_EQ(Printer::recorder().count(), 1);
        const rt::PrintedDocument& doc = Printer::recorder().last();
        EXPECT_NE(doc.find("DESDE:  " + c.desde), nullptr) << doc.texts().filter("DESDE").join('|').toStdString();
        EXPECT_NE(doc.find("HASTA:   " + c.hasta), nullptr) << doc.texts().filter("HASTA").join('|').toStdString();
        // The rows printed are the ones the grid shows: today's collection only in the day.
        EXPECT_EQ(doc.texts().filter("COBRO").size(), c.desde == desde ? 0 : 1);
    }
}

}  // namespace
}  // namespace caja
