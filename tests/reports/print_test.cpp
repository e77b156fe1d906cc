// IMPRIMIR of the general balance through the recording printer: the page header with
// the criteria of the calculation, the grid print with its page breaks (when the next row
// no longer fits, or after 100 rows), the closing lines, the cuts, Cancel and a failed
// print; once as a real PDF, rendered to a picture under the build folder.
#include "ReportsFixture.h"

#include "reports/ReportPrint.h"
#include "session/Login.h"
#include "runtime/Settings.h"
#include "support/PdfReading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

namespace reportes {
namespace {

using rt::Printer;

class Impresion : public Fixture {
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
    // The general balance calculated, then its grid made `rows` rows long (title included),
    // line r reading "LINEA r" in column 1.
    static Informes_Balance_General* calculada(int rows)
    {
        Informes_Balance_General* f = abrir<Informes_Balance_General>(QDate(2024, 1, 1), QDate(2024, 12, 31));
        f->Command1->press();
        rt::FlexGrid* g = f->MSFlexGrid1;
        g->setRows(rows);
        for (int r = 1; r < rows; ++r) {
            for (int c = 0; c < 6; ++c) g->setTextMatrix(r, c, QString());
            g->setTextMatrix(r, 1, QStringLiteral("LINEA %1").arg(r));
        }
        return f;
    }
    static int count(const rt::PrintedPage& p, const QString& text)
    {
        int n = 0;
        for (const rt::PrintItem& i : p.items)
            if (i.text == text) ++n;
        return n;
    }
    // The text printed right after "PAGINA: " on a page ("" when none).
    static QString pagina(const rt::PrintedPage& p)
    {
        for (qsizetype i = 0; i + 1 < p.items.size(); ++i)
            if (p.items[i].text == "PAGINA: ") return p.items[i + 1].text;
        return {};
    }
};

TEST_F(Impresion, HeaderWithTheCriteriaOfTheCalculation)
{
    cliente(1);
    Mov v;
    v.cliente = "UN CLIENTE CON UN NOMBRE MUY LARGO QUE PASA DE LOS CINCUENTA CARACTERES X";
    v.proyecto = "UN PROYECTO DE NOMBRE LARGO DE CUARENTA C";
    v.valor = "1500000";
    mov(v);
    Informes_Balance_General* f = abrir<Informes_Balance_General>(QDate(2024, 1, 1), QDate(2024, 12, 31));
    sucursal(f, "CENTRO");
    f->Command1->press();
    // Edited after CALCULAR: the document states what was calculated.
    f->MaskEdBox2->setText("01/01/2030");
    sucursal(f, "QUELMA");
    f->Command2->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    const rt::PrintedDocument& doc = Printer::recorder().last();
    ASSERT_EQ(doc.pageCount(), 1);
    const rt::PrintedPage& p = doc.pages[0];
    const rt::PrintItem* titulo = p.find("BALANCE GENERAL");
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->fontName, "Consolas");
    EXPECT_EQ(titulo->fontSize, 18);
    EXPECT_TRUE(titulo->bold);
    EXPECT_EQ(titulo->column, 20);
    const rt::PrintItem* empresa = p.find("MARVO S.A.");
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(empresa->fontSize, 6);
    ASSERT_NE(p.find("www.marvo.com.py"), nullptr);
    EXPECT_EQ(p.find("www.marvo.com.py")->column, 165);
    const rt::PrintItem* crit = p.find("CRITERIOS DE BUSQUEDA:");
    ASSERT_NE(crit, nullptr);
    EXPECT_TRUE(crit->bold);
    EXPECT_EQ(crit->column, 25);
    const QStringList lines = p.lines();
    const auto linea = [](const QStringList& items) { return items.join(" | "); };
    EXPECT_TRUE(lines.contains(linea({"- DESDE: ", "   ", "01/01/2024", "USUARIO:  ", "ANA"})))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains(linea({"- HASTA: ", "   ", "31/12/2024", "SUCURSAL:  ", "CENTRO"})));
    bool moneda = false, version = false, ventas = false, gastos = false;
    for (const QString& l : lines) {
        moneda |= l.startsWith(linea({"- MONEDA: ", "   ", "GUARANIES", "EMITIDO EL:  ", ""}));
        version |= l.contains(linea({"VERS. SIST:   ", QString::number(Login::kVersion)}));
        ventas |= l.startsWith(linea({"- VENTAS: ", "   ", "10/01/2018 AL 31/12/2024"}));
        gastos |= l.startsWith(linea({"- GASTOS: ", "   ", "30/12/2017 AL 31/12/2024"}));
    }
    EXPECT_TRUE(moneda && version && ventas && gastos) << lines.join("\n").toStdString();
    // The grid: the title row, its rule, the rows; cells cut to their widths, bold cells
    // in the regular weight.
    const rt::PrintItem* cod = p.find("COD");
    ASSERT_NE(cod, nullptr);
    EXPECT_EQ(cod->column, 20);
    EXPECT_EQ(cod->fontSize, 6);
    EXPECT_EQ(cod->fontName, "ARIAL");
    EXPECT_EQ(p.find("PROYECTO")->column, 95);
    EXPECT_EQ(p.find("RESTANTE")->column, 175);
    const rt::PrintItem* ventasRow = p.find("REPORTE DE VENTAS");
    ASSERT_NE(ventasRow, nullptr);
    EXPECT_FALSE(ventasRow->bold);
    EXPECT_EQ(ventasRow->column, 35);
    EXPECT_NE(p.find(v.cliente.left(50)), nullptr);
    EXPECT_NE(p.find(v.proyecto.left(30)), nullptr);
    EXPECT_NE(p.find("1.500.000"), nullptr);
    EXPECT_EQ(count(p, QString(240, '-')), 4);  // header, title row, two closing rules
    EXPECT_EQ(pagina(p), "");
    EXPECT_EQ(f->MSFlexGrid1->Row(), f->MSFlexGrid1->Rows() - 1);
    EXPECT_EQ(f->MSFlexGrid1->Col(), 5);
}

// Pages end when the next row and the footer would no longer fit the printable height
// (16120 twips on the test route's A4 page): under this report's header, with its sales and
// expense period lines, page 1 holds grid rows 0 to 97; a later page, with room for more,
// ends after its 100th row. Grids of 1, 98, 99, 198 and 199 rows: pages, footers and the
// last page number.
TEST_F(Impresion, PageBreaksWhenTheNextRowNoLongerFitsOrAfterAHundredRows)
{
    struct Case {
        int rows;
        int pages;
        QStringList footers;  // page number after "PAGINA: " on each page
    } cases[] = {
        {1, 1, {""}},
        {98, 1, {""}},
        {99, 2, {" 1", " 2"}},
        {198, 2, {" 1", " 2"}},
        {199, 3, {" 1", " 2", " 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Printer::recorder().clear();
        Informes_Balance_General* f = calculada(c.rows);
        f->Command2->press();
        ASSERT_EQ(Printer::recorder().count(), 1);
        const rt::PrintedDocument& doc = Printer::recorder().last();
        ASSERT_EQ(doc.pageCount(), c.pages);
        for (int i = 0; i < c.pages; ++i) EXPECT_EQ(pagina(doc.pages[i]), c.footers[i]) << "page " << i;
        for (const rt::PrintedPage& page : doc.pages)
            for (const rt::PrintItem& i : page.items) EXPECT_LE(i.y + i.height, Printer::get().ScaleHeight()) << i.text.toStdString();
        if (c.rows > 1) {
            // The last row of each page and the first of the next.
            EXPECT_NE(doc.pages[0].find(QStringLiteral("LINEA %1").arg(std::min(97, c.rows - 1))), nullptr);
            EXPECT_EQ(doc.pages[0].find("LINEA 98"), nullptr);
        }
        if (c.pages >= 2) {
            const rt::PrintedPage& p2 = doc.pages[1];
            EXPECT_NE(p2.find("LINEA 98"), nullptr);
            EXPECT_EQ(p2.find("BALANCE GENERAL"), nullptr);  // no header again
            EXPECT_EQ(p2.find("COD"), nullptr);              // no title row again
            // Five empty lines before the first row of the page.
            const rt::PrintItem* first = p2.find("LINEA 98");
            EXPECT_EQ(first->y, 5 * first->height);
            // Page 1's footer stands between its last rule and the end of the page.
            EXPECT_EQ(count(doc.pages[0], "MARVO S.A."), 2);
            EXPECT_EQ(doc.pages[0].findContaining("www.marvo")->column, 165);
        }
        if (c.rows >= 198) {
            // Page 2 takes its 100 rows, 98 to 197.
            EXPECT_NE(doc.pages[1].find("LINEA 197"), nullptr);
            EXPECT_EQ(doc.pages[1].find("LINEA 198"), nullptr);
        }
        if (c.pages == 3) EXPECT_NE(doc.pages[2].find("LINEA 198"), nullptr);
        f->Unload();
    }
}

// A grid of its title row alone: the title row, its rule, the closing rule right under
// it, an empty line, the final rule.
TEST_F(Impresion, TitleRowAloneClosesUnderItsRule)
{
    Informes_Balance_General* f = calculada(1);
    f->Command2->press();
    const rt::PrintedPage& p = Printer::recorder().last().pages[0];
    QList<const rt::PrintItem*> rules;
    for (const rt::PrintItem& i : p.items)
        if (i.text == QString(240, '-')) rules << &i;
    ASSERT_EQ(rules.size(), 4);
    const int h = rules[1]->height;
    EXPECT_EQ(rules[1]->y, p.find("COD")->y + h);
    EXPECT_EQ(rules[2]->y, rules[1]->y + h);
    EXPECT_EQ(rules[3]->y, rules[2]->y + 2 * h);
}

TEST_F(Impresion, FobrixTitleAndPrintOnlyAfterACalculation)
{
    Informes_Balance_General_1* f = abrir<Informes_Balance_General_1>(QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_FALSE(f->Command2->isEnabled());
    f->Command2_Click();  // even called directly, nothing is printed before a calculation
    EXPECT_EQ(Printer::recorder().count(), 0);
    f->Command1->press();
    f->Command2->press();
    ASSERT_EQ(Printer::recorder().count(), 1);
    EXPECT_NE(Printer::recorder().last().find("BALANCE GENERAL FOBRIX"), nullptr);
    EXPECT_NE(Printer::recorder().last().find("- GASTOS: "), nullptr);
    bool periodo = false;
    for (const QString& l : Printer::recorder().last().pages[0].lines())
        periodo |= l.startsWith(QStringList({"- VENTAS: ", "   ", "01/01/2024 AL 30/12/2017"}).join(" | "));
    EXPECT_TRUE(periodo);
}

TEST_F(Impresion, CancelPrintsNothing)
{
    Informes_Balance_General* f = calculada(5);
    Printer::cancelDialogs(true);
    Boxes::expect("LA IMPRESION SE CANCELO");
    f->Command2->press();
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_EQ(Printer::recorder().dialogsShown(), 1);
}

// A failure after printing began throws the unfinished document away.
TEST_F(Impresion, AFailedPrintAbortsItsJob)
{
    Boxes::expect("LA IMPRESION SE CANCELO");
    const bool ok = reports::ReportPrint::job(nullptr, [](reports::ReportPrint& r) {
        r.item(20, "ANTES DEL ERROR");
        r.pageBreak();
        throw rt::DbError("EL SERVIDOR NO RESPONDE");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_EQ(Printer::recorder().killed(), 1);
    EXPECT_FALSE(Printer::get().isOpen());
}

// A report's row whose cells run past the next column goes on with the rest of its cells on
// the next line: at each column's longest cut, in wide capitals, a PDF reader finds no two
// words over each other or off the page, and every figure whole.
TEST_F(Impresion, EveryCellStaysInItsColumnAtTheLongestCuts)
{
    struct Case {
        const char* name;
        QStringList cells;  // the six columns of a grid row
    };
    const QList<Case> cases = {
        {"the widest capitals", {QString(10, 'W'), QString(50, 'W'), QString(30, 'W'), "1.250.000", "987.654.321", "5.000"}},
        {"words of wide capitals",
         {"WWWW MMMMM", "WWWWWWWWW MMMMMMMMM WWWWWWWWW MMMMMMMMM WWWWWWWWW", "MMMMMMMMM WWWWWWWWW MMMMMMMMM",
          "1.250.000", "987.654.321", "5.000"}},
        {"the largest figures", {"MMMMMMMMMM", "PROYECTO", "9.999.999.999.999.999", "99.999.999.999.999",
                                 "-9.999.999.999.999", "999.999.999.999.999"}},
    };
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::currentPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Informes_Balance_General* f = calculada(3);
        for (int r = 1; r < 3; ++r)
            for (int k = 0; k < 6; ++k) f->MSFlexGrid1->setTextMatrix(r, k, c.cells[k]);
        const QString pdf = dir + "/reports_balance_cortes.pdf";
        ASSERT_TRUE(testsupport::printPdf(pdf, [&] { f->Command2->press(); }));
        QStringList words = {"MARVO S.A.", "CRITERIOS DE BUSQUEDA:", "USUARIO:", "VERS. SIST:"};
        for (int k = 3; k < 6; ++k) words << c.cells[k];
        EXPECT_EQ(testsupport::readBackFaults(pdf, words), QStringList());
    }
}

TEST_F(Impresion, RealPdfAndPicture)
{
    cliente(1);
    cambio(QDate(2024, 1, 1), "7300");
    // Enough projects for a second page.
    for (int i = 1; i <= 110; ++i) {
        Mov v;
        v.codCliente = "1";
        v.codProyecto = QString::number(100 + i);
        v.proyecto = QStringLiteral("PROYECTO %1").arg(100 + i);
        v.valor = QString::number(1000000 * i);
        v.fecha = QDate(2024, 1, 1).addDays(i);
        mov(v);
        v.serie = "CC";
        v.valor = "0";
        v.valorPago = QString::number(400000 * i);
        mov(v);
    }
    tipo(11, "LUZ", 1, "ADMINISTRACION");
    tipo(21, "VIATICOS", 2, "VENTAS");
    mov(pago("11", "150000"));
    mov(pago("21", "80000"));
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::currentPath());
    const QString pdf = dir + "/reports_balance_general.pdf";
    QFile::remove(pdf);
    Printer::usePdf(pdf);
    Informes_Balance_General* f = abrir<Informes_Balance_General>(QDate(2024, 1, 1), QDate(2024, 12, 31));
    f->Command1->press();
    f->Command2->press();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_EQ(Printer::recorder().last().pageCount(), 2);
    QProcess::execute("pdftoppm", {"-png", "-r", "80", pdf, dir + "/reports_balance_general"});
    EXPECT_TRUE(QFile::exists(dir + "/reports_balance_general-1.png"));
    EXPECT_TRUE(QFile::exists(dir + "/reports_balance_general-2.png"));
}

}  // namespace
}  // namespace reportes
