// The expense report's printouts: IMPRIMIR (the summary grid and its total) and IMPRIMIR
// DETALLES (one line per payment of the printed criteria, the grand total), their page
// breaks, cuts and cancel, and one real PDF of each rendered to a picture.
#include "ReportsFixture.h"

#include "print/PrintedPage.h"
#include "reports/Reporte_Gastos.h"
#include "reports/Reporte_Gastos_con_Fobrix.h"
#include "runtime/Settings.h"

#include "support/PdfReading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

namespace reportes {
namespace {

using rt::Printer;

const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

class ImpresionGastos : public Fixture {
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
    // `n` payments of type 1 on consecutive days of March from the 1st, numbered from 1,
    // of 1.000 each.
    static void pagos(int n, const QString& fobrix = "0")
    {
        testsupport::exec(
            "INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Lanz, Cod_Proveedor, Proveedor, Tipo_Gasto, Obs, "
            "Valor_Pago, Moneda, Cod_Tipo_Gasto, Sucursal, Fobrix) "
            "SELECT 'C_G', DATE('2024-03-01') + INTERVAL (seq % 31) DAY, DATE('2024-03-01') + INTERVAL (seq % 31) DAY, "
            "seq, seq, CONCAT('PROVEEDOR ', seq), 'LUZ', CONCAT('PAGO ', seq), 1000, 'G$', '1', 'QUELMA', ? "
            "FROM seq_1_to_" + QString::number(n),
            {fobrix});
    }
    static Reporte_Gastos* pantalla()
    {
        return abrir<Reporte_Gastos>(kDesde, kHasta);
    }
    // The text printed right after `label` on its line.
    static QString despues(const rt::PrintedPage& page, const QString& label)
    {
        for (qsizetype i = 0; i + 1 < page.items.size(); ++i)
            if (page.items[i].text == label) return page.items[i + 1].text;
        return "(none)";
    }
};

TEST_F(ImpresionGastos, SummaryWithItsHeaderColumnsAndTotal)
{
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    tipo(2, "AGUA", 1, "ADMINISTRACION");
    tipo(3, "NAFTA", 2, "VEHICULOS");
    mov(pago("1", "60"));
    mov(pago("2", "40"));
    mov(pago("3", "50"));
    Reporte_Gastos* f = pantalla();
    EXPECT_FALSE(f->Command2->isEnabled());  // IMPRIMIR prints a calculation
    f->Command1->press();
    f->Command2->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pageCount(), 1);
    const rt::PrintedPage& p = doc.pages[0];
    EXPECT_EQ(doc.find("REPORTE DE GASTOS")->column, 20);
    EXPECT_EQ(doc.find("REPORTE DE GASTOS")->fontName, "Consolas");
    EXPECT_EQ(despues(p, "- DESDE: "), "   ");
    EXPECT_NE(doc.find("01/03/2024"), nullptr);
    EXPECT_NE(doc.find("31/03/2024"), nullptr);
    EXPECT_NE(doc.find("GUARANIES"), nullptr);
    EXPECT_EQ(despues(p, "SUCURSAL:  "), "TODAS");
    EXPECT_EQ(despues(p, "USUARIO:  "), "ANA");
    EXPECT_NE(doc.find("www.marvo.com.py"), nullptr);
    const QStringList lines = p.lines();
    EXPECT_TRUE(lines.contains("CENTRO DE COSTO | TIPO DE GASTO | VALOR | TOTAL"));
    EXPECT_TRUE(lines.contains("ADMINISTRACION"));
    EXPECT_TRUE(lines.contains("AGUA | 40"));
    EXPECT_TRUE(lines.contains("100"));
    EXPECT_EQ(doc.find("ADMINISTRACION")->column, 15);
    EXPECT_EQ(doc.find("AGUA")->column, 75);
    EXPECT_EQ(doc.find("40")->column, 155);
    EXPECT_EQ(doc.find("100")->column, 175);
    // The closing line: the total of every centre at 165, no page number on one page.
    EXPECT_EQ(doc.find("TOTAL:  150")->column, 165);
    EXPECT_EQ(doc.find("PAGINA: "), nullptr);
    EXPECT_EQ(p.items.last().text, cash::PrintedPage::rule());
}

// A figure prints whole when it fits before the next column, else its leading characters
// and "…": a cut figure never reads as another (1.234.567.890 is not "1.234.567.89").
TEST_F(ImpresionGastos, FiguresAreWholeOrVisiblyCut)
{
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    tipo(2, "AGUA", 2, "VEHICULOS");
    mov(pago("1", "1234567890"));
    // A row stored beyond the bound of amounts still opens and prints.
    mov(pago("2", "123456789012345"));
    Reporte_Gastos* f = pantalla();
    f->Command1->press();
    f->Command2->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    const rt::PrintedPage& p = doc.pages[0];
    const QStringList lines = p.lines();
    EXPECT_TRUE(lines.contains("LUZ | 1.234.567.890")) << lines.join("\n").toStdString();
    EXPECT_EQ(doc.find("1.234.567.890")->column, 155);
    EXPECT_EQ(doc.findContaining("1.234.567.89")->text, "1.234.567.890") << "never cut into another figure";

    // The centre's total line holds the same figure in TOTAL.
    int totales = 0;
    for (const rt::PrintItem& it : p.items)
        if (it.text == "1.234.567.890" && it.column == 175) ++totales;
    EXPECT_EQ(totales, 1);

    // Too wide for VALOR: its leading characters and "…", ending before TOTAL begins.
    const rt::PrintItem* cortado = nullptr;
    for (const rt::PrintItem& it : p.items)
        if (it.column == 155 && it.text.startsWith("123.456")) cortado = &it;
    ASSERT_NE(cortado, nullptr);
    EXPECT_TRUE(cortado->text.endsWith(QChar(0x2026))) << cortado->text.toStdString();
    EXPECT_TRUE(QString("123.456.789.012.345").startsWith(cortado->text.chopped(1)));
    EXPECT_LT(cortado->text.size(), 20);
    EXPECT_LT(cortado->x + cortado->width, doc.find("TOTAL")->x);
    // The closing total has the line to itself: whole.
    EXPECT_NE(doc.find("TOTAL:  123.458.023.580.235"), nullptr);

    // IMPRIMIR DETALLES: each amount is the last item of its line and prints whole.
    Printer::recorder().clear();
    f->Command4->press();
    const rt::PrintedDocument& detalle = Printer::recorder().last();
    EXPECT_EQ(detalle.find("1.234.567.890")->column, 185);
    EXPECT_EQ(detalle.find("123.456.789.012.345")->column, 185);
    EXPECT_NE(detalle.find("TOTAL DE GASTOS;   123.458.023.580.235"), nullptr);
}

TEST_F(ImpresionGastos, SummaryOfTwoPagesAndTheFobrixTitle)
{
    // 98 types of one centre: the title row, the heading, 98 type rows and the subtotal
    // make 101 grid rows.
    for (int t = 1; t <= 98; ++t) {
        tipo(t, QStringLiteral("TIPO %1").arg(t, 3, 10, QLatin1Char('0')), 1, "ADMINISTRACION");
        Mov m = pago(QString::number(t), "10");
        m.fobrix = "1";
        mov(m);
    }
    Reporte_Gastos_con_Fobrix* f = abrir<Reporte_Gastos_con_Fobrix>(kDesde, kHasta);
    f->Command1->press();
    ASSERT_EQ(f->MSFlexGrid1->Rows(), 101);
    f->Command2->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NE(doc.find("REPORTE DE GASTOS CON FOBRIX"), nullptr);
    // Page 1 ends where the next row and the footer would no longer fit the printable
    // height: rows 0 to 98 and the footer numbered 1; page 2: rows 99 and 100, the closing.
    EXPECT_NE(doc.pages[0].find("TIPO 097"), nullptr);
    EXPECT_EQ(doc.pages[0].find("TIPO 098"), nullptr);
    EXPECT_EQ(despues(doc.pages[0], "PAGINA: "), " 1");
    EXPECT_NE(doc.pages[1].find("TIPO 098"), nullptr);
    EXPECT_NE(doc.pages[1].find("980"), nullptr);
    EXPECT_EQ(despues(doc.pages[1], "PAGINA: "), " 2");
    EXPECT_EQ(doc.pages[1].find("TOTAL:  980")->column, 165);
}

// A page of the detail ends when the next movement and the footer would no longer fit the
// printable height (16120 twips on the test route's A4 page: 98 movements under the header),
// or after its 100th movement on a later page; a count break after the last movement leaves
// the closing lines alone on the next page.
TEST_F(ImpresionGastos, DetailOfOnePageAndOfMore)
{
    struct Case {
        int payments;
        QList<int> perPage;  // payments printed on each page
    };
    for (const Case& c : {Case{98, {98}}, Case{99, {98, 1}}, Case{198, {98, 100, 0}}}) {
        SCOPED_TRACE(c.payments);
        testsupport::truncate({"Movimientos"});
        pagos(c.payments);
        Printer::recorder().clear();
        Reporte_Gastos* f = pantalla();
        f->Command4->press();
        ASSERT_EQ(Printer::recorder().count(), 1);
        const rt::PrintedDocument& doc = Printer::recorder().last();
        ASSERT_EQ(doc.pageCount(), c.perPage.size());
        const QString total = rt::Format(Decimal(1000 * c.payments), "#,##0");
        const rt::PrintItem* t = doc.find("TOTAL DE GASTOS;   " + total);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->column, 150);
        EXPECT_TRUE(doc.pages[0].lines().contains("FECHA | LANZ | COD | CLIENTE | TIPO DE GASTO | OBSERVACION | VALOR"));
        for (int i = 0; i < doc.pageCount(); ++i) {
            EXPECT_EQ(doc.pages[i].texts().filter("PROVEEDOR ").size(), c.perPage[i]) << "page " << i + 1;
            for (const rt::PrintItem& it : doc.pages[i].items) EXPECT_LE(it.y + it.height, Printer::get().ScaleHeight());
            if (i + 1 < doc.pageCount()) EXPECT_EQ(despues(doc.pages[i], "PAGINA: "), QStringLiteral(" %1").arg(i + 1));
        }
        if (doc.pageCount() == 1) EXPECT_EQ(doc.find("PAGINA: "), nullptr);
        if (c.perPage.last() == 0) {
            const QString last = QStringLiteral(" %1").arg(doc.pageCount());
            EXPECT_EQ(doc.pages.last().texts(), QStringList({cash::PrintedPage::rule(), "PAGINA: ", last, "TOTAL DE GASTOS;   " + total, cash::PrintedPage::rule()}));
        }
        f->Command3->press();
    }
}

TEST_F(ImpresionGastos, DetailLinesTheirColumnsCutsAndTheBranchPrinted)
{
    cambio(QDate(2024, 3, 1), "7000");
    Mov m = pago("1", "150000", QDate(2024, 3, 2));
    m.lanz = 1234567;
    m.proveedor = "PROVEEDOR CON UN NOMBRE MUY LARGO DE VERDAD";
    m.obs = "OBSERVACION QUE PASA LOS TREINTA CARACTERES";
    mov(m);
    testsupport::exec("UPDATE Movimientos SET Cod_Proveedor = '9876543', Tipo_Gasto = 'LUZ' ORDER BY Cod_Movimientos DESC LIMIT 1");
    m = pago("1", "2", QDate(2024, 3, 3));
    m.serie = "RH_L";
    m.moneda = "U$D";
    m.funcionario = "JUAN PEREZ";
    m.lanz = 55;
    mov(m);  // 14.000 at the table rate
    testsupport::exec("UPDATE Movimientos SET Lanz_rh = 77, Cod_Funcionario = '31', Tipo_Gasto = 'SUELDOS' "
                      "ORDER BY Cod_Movimientos DESC LIMIT 1");
    m = pago("1", "3", QDate(2024, 3, 4));
    m.moneda = "U$D";
    m.cambio = "6500";  // its own rate: 19.500
    m.sucursal = "CENTRO";
    mov(m);
    m = pago("1", "500", QDate(2024, 3, 5));
    m.fobrix = "1";  // on the other report
    mov(m);

    Reporte_Gastos* f = pantalla();
    f->Command4->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    const QStringList lines = doc.pages[0].lines();
    // A code of six digits reaches past the next column: the rest of the line goes below.
    EXPECT_TRUE(lines.contains("02/03/2024 | 123456 | 987654")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("PROVEEDOR CON UN NOMBRE MUY | LUZ | OBSERVACION QUE PASA LOS TREIN | 150.000"));
    EXPECT_TRUE(lines.contains("03/03/2024 | 77 | 31 | JUAN PEREZ | SUELDOS | 14.000"));
    EXPECT_TRUE(lines.contains("04/03/2024 | 1 | 0 | 19.500"));
    EXPECT_EQ(doc.find("02/03/2024")->column, 15);
    EXPECT_EQ(doc.find("123456")->column, 30);
    EXPECT_EQ(doc.find("987654")->column, 38);
    EXPECT_EQ(doc.find("PROVEEDOR CON UN NOMBRE MUY")->column, 45);
    EXPECT_EQ(doc.find("LUZ")->column, 88);
    EXPECT_EQ(doc.find("OBSERVACION QUE PASA LOS TREIN")->column, 135);
    EXPECT_EQ(doc.find("150.000")->column, 185);
    EXPECT_NE(doc.find("TOTAL DE GASTOS;   183.500"), nullptr);

    // A branch chosen: the header names it and the lines are that branch's only.
    Printer::recorder().clear();
    sucursal(f, "CENTRO");
    f->Command4->press();
    const rt::PrintedDocument& rama = Printer::recorder().last();
    EXPECT_EQ(despues(rama.pages[0], "SUCURSAL:  "), "CENTRO");
    EXPECT_NE(rama.find("TOTAL DE GASTOS;   19.500"), nullptr);
    EXPECT_EQ(rama.find("150.000"), nullptr);

    // The FOBRIX report prints its own payments under its own title.
    Printer::recorder().clear();
    Reporte_Gastos_con_Fobrix* g = abrir<Reporte_Gastos_con_Fobrix>(kDesde, kHasta);
    g->Command4->press();
    const rt::PrintedDocument& fobrix = Printer::recorder().last();
    EXPECT_NE(fobrix.find("REPORTE DE GASTOS CON FOBRIX"), nullptr);
    EXPECT_NE(fobrix.find("TOTAL DE GASTOS;   500"), nullptr);
}

TEST_F(ImpresionGastos, AnEmptyPeriodAndTheTotalEqualToTheSummary)
{
    Reporte_Gastos* f = pantalla();
    f->Command4->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    EXPECT_NE(Printer::recorder().last().find("TOTAL DE GASTOS;   0"), nullptr);
    EXPECT_EQ(Printer::recorder().last().find("PAGINA: "), nullptr);

    // Centres of 100 and 50: the printed total is the summary's.
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    tipo(2, "NAFTA", 2, "VEHICULOS");
    mov(pago("1", "100"));
    mov(pago("2", "50"));
    f->Command1->press();
    EXPECT_EQ(f->Text1->Text(), "150");
    Printer::recorder().clear();
    f->Command4->press();
    EXPECT_NE(Printer::recorder().last().find("TOTAL DE GASTOS;   150"), nullptr);
}

TEST_F(ImpresionGastos, CancelAndAMissingRatePrintNothing)
{
    pagos(3);
    Reporte_Gastos* f = pantalla();
    f->Command1->press();
    Printer::cancelDialogs(true);
    for (rt::CommandButton* b : {f->Command2, f->Command4}) {
        Boxes::expect("LA IMPRESION SE CANCELO");
        b->press();
        EXPECT_EQ(Printer::recorder().count(), 0);
    }
    Printer::cancelDialogs(false);
    // A dollar payment and no rate at all: the document is thrown away, nothing printed.
    Mov m = pago("1", "5");
    m.moneda = "U$D";
    mov(m);
    Boxes::expect("LA IMPRESION SE CANCELO");
    f->Command4->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_GE(Printer::recorder().killed(), 1);
}

TEST_F(ImpresionGastos, ADateClearedAfterItsConfirmationIsRefused)
{
    pagos(2);
    Reporte_Gastos* f = pantalla();
    f->MaskEdBox1->setText("");
    Boxes::expect("FECHA INCORRETA");
    f->Command4->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_EQ(Printer::recorder().dialogsShown(), 0);
}

TEST_F(ImpresionGastos, APaymentWithoutAmountCountsZero)
{
    // The ledger of another program may leave the amount paid empty.
    testsupport::exec("ALTER TABLE Movimientos MODIFY Valor_Pago DECIMAL(18,2) NULL DEFAULT 0");
    struct Restore {
        ~Restore()
        {
            testsupport::truncate({"Movimientos"});
            testsupport::exec("ALTER TABLE Movimientos MODIFY Valor_Pago DECIMAL(18,2) NOT NULL DEFAULT 0");
        }
    } restore;
    tipo(1, "LUZ", 1, "ADMINISTRACION");
    mov(pago("1", "100"));
    mov(pago("1", "0", QDate(2024, 3, 6)));
    testsupport::exec("UPDATE Movimientos SET Valor_Pago = NULL WHERE Fecha = '2024-03-06'");
    Reporte_Gastos* f = pantalla();
    f->Command1->press();
    EXPECT_EQ(f->Text1->Text(), "100");
    f->MSFlexGrid1->clickCell(2, 1);
    f->Timer1->fireIfArmed();
    EXPECT_EQ(f->Label41->Caption(), "100 GS");
    ASSERT_EQ(f->MSHFlexGrid3->Rows(), 3);
    EXPECT_EQ(f->MSHFlexGrid3->TextMatrix(2, 3), "");
    f->Command4->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    EXPECT_NE(Printer::recorder().last().find("TOTAL DE GASTOS;   100"), nullptr);
    EXPECT_TRUE(Printer::recorder().last().pages[0].lines().contains("06/03/2024 | 1 | 0 | 0"));
}

// Both printouts read back by a PDF reader: with every column at its longest cut in wide
// capitals no two words overlap or leave the page, and the figures read whole.
TEST_F(ImpresionGastos, ThePdfsReadAsPrintedAtTheLongestCuts)
{
    tipo(1, QString(30, 'W'), 1, QString(30, 'M'));
    mov(pago("1", "1250000"));
    mov(pago("1", "987654321", QDate(2024, 3, 6)));
    testsupport::exec("UPDATE Movimientos SET Proveedor = ?, OBS = ?, Tipo_Gasto = ?, Cod_Proveedor = '999999', "
                      "Lanz = 999999",
                      {QString("WWWW MMMM ").repeated(4), QString(40, 'W'), QString(40, 'M')});
    Reporte_Gastos* f = pantalla();
    f->Command1->press();
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/printed/";
    QDir().mkpath(dir);
    const QString resumen = dir + "reporte_de_gastos_cortes.pdf";
    ASSERT_TRUE(testsupport::printPdf(resumen, [&] { f->Command2->press(); }));
    EXPECT_EQ(testsupport::readBackFaults(resumen, {"REPORTE DE GASTOS", "TOTAL: 988.904.321"}), QStringList());
    const QString detalles = dir + "reporte_de_gastos_detalles_cortes.pdf";
    ASSERT_TRUE(testsupport::printPdf(detalles, [&] { f->Command4->press(); }));
    EXPECT_EQ(testsupport::readBackFaults(detalles, {"REPORTE DE GASTOS", "FECHA LANZ COD CLIENTE",
                                                     "TIPO DE GASTO OBSERVACION VALOR", "05/03/2024", "06/03/2024",
                                                     "999999", "1.250.000", "987.654.321",
                                                     "TOTAL DE GASTOS; 988.904.321"}),
              QStringList());
}

TEST_F(ImpresionGastos, RealPdfsAndPictures)
{
    tipo(1, "ENERGIA ELECTRICA", 1, "ADMINISTRACION");
    tipo(2, "NAFTA", 2, "VEHICULOS");
    pagos(120);
    mov(pago("2", "350000"));
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/printed";
    QDir().mkpath(dir);
    Reporte_Gastos* f = pantalla();
    f->Command1->press();
    struct Doc {
        rt::CommandButton* button;
        const char* name;
        const char* expected;
    };
    for (const Doc& d : {Doc{f->Command2, "reporte_de_gastos", "TOTAL: 470.000"},
                         Doc{f->Command4, "reporte_de_gastos_detalles", "TOTAL DE GASTOS; 470.000"}}) {
        const QString pdf = dir + "/" + d.name + ".pdf";
        QFile::remove(pdf);
        Printer::usePdf(pdf);
        d.button->press();
        Printer::usePdf(QString());
        ASSERT_TRUE(QFile::exists(pdf)) << d.name;
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(out.contains("REPORTE DE GASTOS")) << d.name;
        EXPECT_TRUE(out.simplified().contains(QString::fromLatin1(d.expected))) << out.toStdString();
        QProcess png;
        png.start("pdftoppm", {"-png", "-r", "80", pdf, dir + "/" + d.name});
        ASSERT_TRUE(png.waitForFinished(60000));
        EXPECT_TRUE(QFile::exists(dir + "/" + d.name + "-1.png"));
    }
}

}  // namespace
}  // namespace reportes
