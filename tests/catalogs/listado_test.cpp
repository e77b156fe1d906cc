// The printed product list: header, the grid's header row, the products, a footer every 100
// rows and the closing total, through the recording printer and once as a real PDF.
#include "CatalogFixture.h"

#include "catalogs/Cat_Productos.h"
#include "runtime/Printer.h"
#include "session/Login.h"
#include "support/PdfReading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

using namespace catalogtest;
using rt::Printer;
using testsupport::Boxes;

namespace {

// The rule is one text of 240 hyphens, so the tests compare it as a whole entry.
const QString kRegla = QString(240, QLatin1Char('-'));
// SetUp writes it to the settings, and the pages must show it in the header and in the footer.
const QString kWeb = QStringLiteral("www.marvo.com.py");

// The tests fill produtos, print through the screen's own button and then read the recorded
// document as texts with a column, a font and a position. The recorder and the settings file
// outlive a test, so both are put back at the end.
class Listado : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::recorder().clear();
        // The temporary QSettings writes the file when it is destroyed at the end of this
        // statement, so the value is there before a screen reads it.
        QSettings(testsupport::settingsFile(), QSettings::IniFormat).setValue("program/Web_Empresa", kWeb);
    }
    void TearDown() override
    {
        Printer::get().KillDoc();
        // One test turns cancelling on. Left on, it would cancel the prints of the tests after it.
        Printer::cancelDialogs(false);
        Printer::useRecorder(true);
        Printer::recorder().clear();
        QSettings(testsupport::settingsFile(), QSettings::IniFormat).remove("program/Web_Empresa");
        CatalogTest::TearDown();
    }
    // Inserts codes 1 to n, each with a cost of 1000 times its code, so a printed price tells its
    // product: code 99 costs 99000 and prints as 99.000.
    static void productos(int n)
    {
        QStringList filas;
        for (int i = 1; i <= n; ++i)
            filas << QString("(%1, 'PRODUCTO %1', 'GRUPO %1', 'SUB %1', 'UN', %2, 99)").arg(i).arg(i * 1000);
        // With n at 0 the statement would end after VALUES, which is not valid SQL.
        if (!filas.isEmpty())
            testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Subgrupo, Unidad, Precio_Compra, "
                              "Precio_Venta_Contado) VALUES " + filas.join(","));
    }
    // Opens the screen, loads the list, narrows it when a search is given, and prints. The result
    // refers to the recorder's own last document and is not a copy. The checks inside are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    static const rt::PrintedDocument& imprimir(const QString& busqueda = {})
    {
        Cat_Productos* f = Cat_Productos::get();
        f->Show();
        EXPECT_TRUE(f->Timer1->fireIfArmed());
        if (!busqueda.isEmpty()) {
            f->Text16->setText(busqueda);
            // The new search text arms the timer again, and the grid holds the narrowed list after
            // this second run.
            EXPECT_TRUE(f->Timer1->fireIfArmed());
        }
        f->Command10->click();
        return Printer::recorder().last();
    }
    // The body lines of a page: the lines printed in ARIAL 6 from the first column 15.
    static QStringList textos(const rt::PrintedPage& p) { return p.texts(); }
};

TEST_F(Listado, NoventaYNueveProductosEnUnaPagina)
{
    // 99 is the largest count that stays on one page: the title row and 99 products make 100 grid
    // rows. One product more brings the footer and a second page, as the next test shows.
    productos(99);
    const rt::PrintedDocument& d = imprimir();
    ASSERT_EQ(d.pageCount(), 1);
    const QStringList t = textos(d.pages[0]);
    // Header block.
    ASSERT_GE(t.size(), 12);
    EXPECT_EQ(t[0], "MARVO S.A.");
    EXPECT_EQ(t[1], kWeb);
    EXPECT_EQ(d.find(kWeb)->column, 165);
    EXPECT_EQ(d.find(kWeb)->fontSize, 6);
    const rt::PrintItem* titulo = d.find("LISTADO DE PRODUTOS");
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->fontName, "Consolas");
    EXPECT_EQ(titulo->fontSize, 18);
    EXPECT_TRUE(titulo->bold);
    EXPECT_EQ(titulo->column, 22);
    const rt::PrintItem* criterios = d.find("CRITERIOS DE BUSQUEDA:");
    ASSERT_NE(criterios, nullptr);
    EXPECT_TRUE(criterios->bold);
    EXPECT_EQ(criterios->column, 25);
    const rt::PrintItem* usuario = d.find("USUARIO:  ADMIN");
    ASSERT_NE(usuario, nullptr);
    EXPECT_FALSE(usuario->bold);
    EXPECT_EQ(usuario->column, 105);
    // The same y means that the user stands on the line of the search criteria, further to the
    // right.
    EXPECT_EQ(usuario->y, criterios->y);
    EXPECT_NE(d.find("SUCURSAL:  QUELMA"), nullptr);
    EXPECT_NE(d.findContaining("EMITIDO EL:  "), nullptr);
    EXPECT_NE(d.find("VERS. SIST:   15"), nullptr);
    // The grid's header row, its rule, the products highest code first.
    const int cab = int(t.indexOf("GRUPO"));
    // indexOf gives -1 when the title is missing, and 0 would mean that no header block came
    // before the grid.
    ASSERT_GT(cab, 0);
    // Seven entries: the six column titles and the rule below them. The first product's six cells
    // follow directly.
    EXPECT_EQ(t.mid(cab, 7), QStringList({"GRUPO", "SUBGRUPO", "COD", "DESCRIPCION", "UNIDAD", "P. COMPRA", kRegla}));
    EXPECT_EQ(t.mid(cab + 7, 6), QStringList({"GRUPO 99", "SUB 99", "99", "PRODUCTO 99", "UN", "99.000"}));
    // find compares the whole text, so this is the code cell and not "GRUPO 99" or "PRODUCTO 99".
    const rt::PrintItem* cod = d.find("99");
    ASSERT_NE(cod, nullptr);
    EXPECT_EQ(cod->column, 65);
    EXPECT_EQ(cod->fontName, "ARIAL");
    EXPECT_EQ(cod->fontSize, 6);
    // The closing: rule, total without page number, rule.
    EXPECT_EQ(t.mid(t.size() - 3), QStringList({kRegla, "TOTAL DE PRODUTOS:  99", kRegla}));
    EXPECT_EQ(d.find("TOTAL DE PRODUTOS:  99")->column, 135);
    // A list of one page carries no page number, neither in a footer nor beside the total.
    EXPECT_EQ(d.findContaining("PAGINA: "), nullptr);
}

TEST_F(Listado, CienProductosEnDosPaginas)
{
    productos(100);
    const rt::PrintedDocument& d = imprimir();
    ASSERT_EQ(d.pageCount(), 2);
    const QStringList p1 = textos(d.pages[0]);
    const QStringList p2 = textos(d.pages[1]);
    // Page 1: header row and products 100 to 2 (99 of them), then the footer with page 1.
    EXPECT_TRUE(p1.contains("PRODUCTO 2"));
    // contains on a list compares whole entries, so "PRODUCTO 10" does not count as "PRODUCTO 1".
    EXPECT_FALSE(p1.contains("PRODUCTO 1"));
    // "2.000" is the price of product 2, the last cell on the page. The rule and the three footer
    // texts come after it.
    EXPECT_EQ(p1.mid(p1.size() - 5), QStringList({"2.000", kRegla, "MARVO S.A.", "PAGINA: 1", kWeb}));
    // An empty line between the rule and the footer.
    const auto& items = d.pages[0].items;
    // Counted from the end, the third item is the company name and the fourth is the rule. One
    // empty line between them puts their y two line heights apart.
    EXPECT_EQ(items[items.size() - 3].y - items[items.size() - 4].y, 2 * items.last().height);
    const rt::PrintItem* pie = d.pages[0].find("PAGINA: 1");
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->column, 95);
    // Page 2: five empty lines, product 1 alone, no header, the closing with page 2.
    EXPECT_FALSE(p2.contains("LISTADO DE PRODUTOS"));
    EXPECT_FALSE(p2.contains("GRUPO"));
    EXPECT_EQ(p2.first(), "GRUPO 1");
    const rt::PrintItem* primero = d.pages[1].find("GRUPO 1");
    // y is 0 at the top of the page, so a row after five empty lines starts at five line heights.
    EXPECT_EQ(primero->y, 5 * primero->height);
    EXPECT_EQ(p2.mid(p2.size() - 4), QStringList({kRegla, "PAGINA: 2", "TOTAL DE PRODUTOS:  100", kRegla}));
    // The page number is printed first and the total on the same line, where the closing of a
    // single page has the total alone.
    EXPECT_EQ(d.pages[1].find("PAGINA: 2")->y, d.pages[1].find("TOTAL DE PRODUTOS:  100")->y);
}

TEST_F(Listado, ListaVacia)
{
    // No product is inserted. The grid then still holds one blank row below its titles.
    const rt::PrintedDocument& d = imprimir();
    ASSERT_EQ(d.pageCount(), 1);
    const QStringList t = textos(d.pages[0]);
    const int cab = int(t.indexOf("P. COMPRA"));
    ASSERT_GT(cab, 0);
    // Compares everything after the last title up to the end of the page, so a text printed for
    // the blank row would show up here.
    EXPECT_EQ(t.mid(cab + 1), QStringList({kRegla, kRegla, "TOTAL DE PRODUTOS:  0", kRegla}));
    // The empty row prints as an empty line between the two rules.
    const auto& items = d.pages[0].items;
    // The blank row leaves no item, so the item after the first rule is already the second one,
    // two line heights lower.
    const int regla1 = int(cab + 1);
    EXPECT_EQ(items[regla1 + 1].y - items[regla1].y, 2 * items[regla1].height);
}

TEST_F(Listado, CamposCortados)
{
    // Each text but the unit is longer than its cut: 60 D are cut to 50, 25 G and 22 S to 20, and
    // the seven digits of the code to six. The unit has ten characters and stays whole.
    testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Subgrupo, Unidad, Precio_Compra) VALUES "
                      "(1234567, ?, ?, ?, 'UNIDADESXX', 12345678901)",
                      {QString(60, 'D'), QString("G").repeated(25), QString("S").repeated(22)});
    const rt::PrintedDocument& d = imprimir();
    const QStringList t = textos(d.pages[0]);
    // The row is found by its cut code. The code is the third cell, so the row starts at i - 2,
    // which needs i to be at least 2.
    const int i = int(t.indexOf("123456"));
    ASSERT_GT(i, 1);
    // The texts are cut to their counts of characters, then, visibly, to the room before the
    // next column; the price is a figure, whole in the room it has.
    const QStringList cortados = {QString(20, 'G'), QString(20, 'S'), "123456", QString(50, 'D'), "UNIDADESXX",
                                  "12.345.678.901"};
    const int cols[6] = {15, 35, 65, 75, 145, 160};
    const QString ellipsis(QChar(0x2026));
    // The column limits are asked from the Printer with the list's own font set, ARIAL 6, so that
    // they are measured as the cells were.
    rt::Printer& p = rt::Printer::get();
    p.setFontName("ARIAL");
    p.setFontSize(6);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const QString impreso = t.value(i - 2 + k);
        // A cell shows either its full cut or a shorter piece with an ellipsis. Without the
        // ellipsis, that piece must be the beginning of the cut, so nothing is altered or lost in
        // the middle.
        if (impreso != cortados[k]) {
            ASSERT_TRUE(impreso.endsWith(ellipsis)) << impreso.toStdString();
            EXPECT_TRUE(cortados[k].startsWith(impreso.chopped(1))) << impreso.toStdString();
        }
        const rt::PrintItem* item = d.find(impreso);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->column, cols[k]);
        // The last cell has no column after it, so its limit is the paper width. The added 1 lets
        // a cell that ends exactly at the edge pass the strict comparison.
        EXPECT_LT(item->x + item->width, k < 5 ? p.columnX(cols[k + 1]) : p.ScaleWidth() + 1);
    }
    // The Printer was used here just to measure, so a document that this may have begun is
    // dropped.
    p.KillDoc();
    // Without this check the loop would also pass if no cell had been shortened. The code and the
    // price, being figures, must be whole.
    EXPECT_TRUE(t.value(i - 2).endsWith(ellipsis)) << "20 G are wider than their column";
    EXPECT_EQ(t.value(i), "123456");
    EXPECT_EQ(t.value(i + 3), "12.345.678.901");
}

// A price of 100.000.000 or more is printed whole, never cut into another figure
// ("100.000.00"), up to the largest price a product holds.
TEST_F(Listado, PreciosEnterosHastaElMayor)
{
    const char* precios[] = {"99999999", "100000000", "123456789", "9999999999"};
    const char* impresos[] = {"99.999.999", "100.000.000", "123.456.789", "9.999.999.999"};
    QStringList filas;
    for (int k = 0; k < 4; ++k)
        filas << QString("(%1, 'PRODUCTO %1', 'GRUPO', 'SUB', 'UN', %2)").arg(k + 1).arg(precios[k]);
    testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Subgrupo, Unidad, Precio_Compra) VALUES " +
                      filas.join(","));
    const rt::PrintedDocument& d = imprimir();
    for (const char* impreso : impresos) {
        SCOPED_TRACE(impreso);
        const rt::PrintItem* precio = d.find(impreso);
        ASSERT_NE(precio, nullptr) << d.texts().join(" | ").toStdString();
        EXPECT_EQ(precio->column, 160);
        EXPECT_LE(precio->x + precio->width, rt::Printer::get().ScaleWidth());
    }
    EXPECT_EQ(d.find("100.000.00"), nullptr);
    EXPECT_EQ(d.find("9.999.999."), nullptr);
}

TEST_F(Listado, ImprimeLosProductosListados)
{
    productos(5);
    // The print follows the grid and not the table: five products are stored, the search leaves
    // one, and the total says 1.
    const rt::PrintedDocument& d = imprimir("PRODUCTO 3");
    const QStringList t = textos(d.pages[0]);
    EXPECT_TRUE(t.contains("GRUPO 3"));
    EXPECT_FALSE(t.contains("GRUPO 4"));
    EXPECT_TRUE(t.contains("TOTAL DE PRODUTOS:  1"));
    // The trailing space is deliberate: the name must be printed as it is, without padding.
    EXPECT_FALSE(t.contains("PRODUCTO 3 "));
}

TEST_F(Listado, CancelarElDialogo)
{
    productos(3);
    Printer::cancelDialogs(true);
    Boxes::expect("LA IMPRESION SE CANCELO");
    imprimir();
    // A cancelled dialog leaves no document at all, not even an empty one.
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_EQ(Boxes::seen().last().buttons, rt::vbOKOnly);
}

// No cell runs into the next printed column: at each column's longest cut, in wide
// capitals, a PDF reader finds no two words over each other and every figure whole (a
// group once printed over the sub-group, a description into the unit).
TEST_F(Listado, CadaCeldaEnSuColumnaConLosCortesMasLargos)
{
    struct Caso {
        const char* nombre;
        QString grupo, subgrupo, producto, unidad;
    };
    // The group and sub-group of the first case have 21 characters, one more than their cut. The
    // other two cases take the widest letters, once as a single word and once with spaces, because
    // a PDF reader tells words apart by the gaps between them.
    const QList<Caso> casos = {
        {"a board of a long name", "MUEBLES DE DORMITORIO", "PLACAS MELAMINICAS DE", 
         "PLACA MDF MELAMINICA BLANCO 18MM 2750X1830 MARCA MASISA", "UNIDADESXX"},
        {"the widest capitals", QString(25, 'W'), QString(25, 'W'), QString(60, 'M'), QString(10, 'W')},
        {"words of wide capitals", "WWWW MMMM WWWW MMMM WW", "MMMM WWWW MMMM WWWW MM",
         "WWWWWWWWW MMMMMMMMM WWWWWWWWW MMMMMMMMM WWWWWWWWW MMMMMMMMM", "WWWWW MMMM"},
    };
    // The PDF stays on disk after the run. Each case writes the same file, so the last one, or the
    // one that failed, is what remains.
    const QString dir = qEnvironmentVariable("MARVO_BUILD_DIR", QDir::tempPath()) + "/printed";
    QDir().mkpath(dir);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one test, so each starts with a new program, session and table.
        // Otherwise the screen and the rows of the case before would still be there.
        testsupport::resetProgram();
        sesion(1, QStringLiteral("ADMIN"), QStringLiteral("TODOS"));
        testsupport::truncate({"produtos"});
        // Two rows with the same texts put long cells directly below each other. The codes have
        // six digits, the most that is printed, and the first price is the largest a product
        // holds.
        testsupport::exec("INSERT INTO produtos (Cod_Produtos, Produto, Grupo, Subgrupo, Unidad, Precio_Compra) VALUES "
                          "(999998, ?, ?, ?, ?, 9999999999), (999999, ?, ?, ?, ?, 1250000)",
                          {c.producto, c.grupo, c.subgrupo, c.unidad, c.producto, c.grupo, c.subgrupo, c.unidad});
        const QString pdf = dir + "/listado_produtos_cortes.pdf";
        ASSERT_TRUE(testsupport::printPdf(pdf, [&] { imprimir(); }));
        // The list names the texts that must be read back whole. The answer is the faults found,
        // so an empty list is the pass.
        EXPECT_EQ(testsupport::readBackFaults(pdf, {"LISTADO DE PRODUTOS", "GRUPO SUBGRUPO COD DESCRIPCION UNIDAD P. COMPRA",
                                                    "999998", "999999", "9.999.999.999", "1.250.000",
                                                    "TOTAL DE PRODUTOS: 2"}),
                  QStringList());
    }
}

TEST_F(Listado, PdfYSuImagen)
{
    // Of 120 products the screen lists the 100 highest, 120 down to 21. Page 1 takes 99 of them,
    // down to 22, and page 2 has product 21 alone. That is why the total checked below is 100.
    productos(120);
    QString base = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (base.isEmpty()) base = QDir::tempPath();
    const QString dir = base + "/printed";
    QDir().mkpath(dir);
    const QString pdf = dir + "/listado_produtos.pdf";
    ASSERT_TRUE(testsupport::printPdf(pdf, [&] { imprimir(); }));
    QProcess text;
    // -layout keeps texts of one printed line together, which the search for the page number
    // followed by the total relies on. The "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    // Also false when pdftotext cannot be started, so the test fails here and not on an empty
    // text.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* w : {"MARVO S.A.", "LISTADO DE PRODUTOS", "CRITERIOS DE BUSQUEDA:", "PRODUCTO 120", "PAGINA: 1"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(w))) << w;
    EXPECT_TRUE(out.contains(QRegularExpression("PAGINA: 2\\s+TOTAL DE PRODUTOS:\\s+100")));
    const QString png = dir + "/listado_produtos";
    // Draws page 1 alone. -singlefile leaves the page number out of the name, so the file is
    // exactly the given path with .png added.
    QProcess::execute("pdftoppm", {"-r", "80", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, png});
    EXPECT_TRUE(QFile::exists(png + ".png"));
}

}  // namespace
