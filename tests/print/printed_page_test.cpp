// The shared printed page: header lines, tab columns with cut cells, a page line after
// every so many grid rows, the closing lines, and a cancelled dialog.
#include "support/TestServer.h"

#include "print/PrintedPage.h"
#include "runtime/Printer.h"
#include "runtime/Settings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSettings>

using cash::PrintedPage;
using rt::Printer;

namespace {

const QList<cash::TabColumn> kCols = {{15, 6}, {24, 12}, {66, 32}, {110, 55}, {175, 15}};

class PrintedPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Printer::useRecorder(true);
        Printer::cancelDialogs(false);
        Printer::get().KillDoc();
        Printer::recorder().clear();
        QSettings s(rt::Settings::file(), QSettings::IniFormat);
        s.setValue("program/Web_Empresa", "www.marvo.com.py");
    }
    void TearDown() override
    {
        Printer::get().KillDoc();
        Printer::cancelDialogs(false);
        Printer::recorder().clear();
        QSettings s(rt::Settings::file(), QSettings::IniFormat);
        s.remove("program/Web_Empresa");
    }

    // A grid of `rows` rows: the title row and numbered lines.
    static QList<QStringList> grid(int rows)
    {
        QList<QStringList> g = {{"DOC", "FECHA", "CLIENTE", "DESCRIPCION", "ENTRADA"}};
        for (int i = 1; i < rows; ++i) g << QStringList{QString::number(i), "01/02/2024", "C", "D", "1.000"};
        return g;
    }

    static const rt::PrintedDocument& print(int rows)
    {
        const bool ok = PrintedPage::document(nullptr, [&](Printer& p) {
            PrintedPage page(p, kCols, 90);
            page.header({.title = "REPORTE DE CAJA",
                         .criteria = {"CAJA:      CAJA CENTRAL", "DESDE:  01/02/2024", "HASTA:   29/02/2024"},
                         .user = "ANA",
                         .branch = "QUELMA",
                         .issued = QDateTime(QDate(2024, 3, 5), QTime(16, 7, 30)),
                         .version = "12"});
            page.rows(grid(rows));
            page.closing({{66, "ENTRADA:  5.000"}, {120, "SALIDA:  1.000"}, {170, "SALDO:  4.000"}}, 20);
        });
        EXPECT_TRUE(ok);
        return Printer::recorder().last();
    }
};

TEST_F(PrintedPageTest, HeaderLinesFontsAndColumns)
{
    const rt::PrintedDocument& doc = print(3);
    ASSERT_EQ(doc.pageCount(), 1);
    struct Item {
        const char* text;
        int column;
        const char* font;  // "" = not checked
        double size;
        bool bold;
    };
    const Item expected[] = {
        {"MARVO S.A.", 20, "", 6, false},
        {"www.marvo.com.py", 165, "", 6, false},
        {"REPORTE DE CAJA", 22, "Consolas", 18, true},
        {"CRITERIOS DE BUSQUEDA:", 25, "ARIAL", 8, true},
        {"CAJA:      CAJA CENTRAL", 20, "ARIAL", 8, false},
        {"USUARIO:  ANA", 105, "ARIAL", 8, false},
        {"DESDE:  01/02/2024", 20, "ARIAL", 8, false},
        {"SUCURSAL:  QUELMA", 105, "ARIAL", 8, false},
        {"HASTA:   29/02/2024", 20, "ARIAL", 8, false},
        {"EMITIDO EL:  05/03/2024 16:07", 105, "ARIAL", 8, false},
        {"VERS. SIST:   12", 105, "ARIAL", 8, false},
        {"DOC", 15, "ARIAL", 6, false},
        {"ENTRADA:  5.000", 66, "ARIAL", 6, false},
        {"SALIDA:  1.000", 120, "ARIAL", 6, false},
        {"SALDO:  4.000", 170, "ARIAL", 6, false},
    };
    for (const Item& e : expected) {
        SCOPED_TRACE(e.text);
        const rt::PrintItem* it = doc.find(QString::fromUtf8(e.text));
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->column, e.column);
        if (*e.font) {
            EXPECT_EQ(it->fontName, e.font);
        }
        EXPECT_EQ(it->fontSize, e.size);
        EXPECT_EQ(it->bold, e.bold);
    }
    // Criteria and right column share lines; the rule stands under the header, under the
    // title row and twice in the closing.
    const QStringList lines = doc.pages[0].lines();
    EXPECT_TRUE(lines.contains("CAJA:      CAJA CENTRAL | USUARIO:  ANA"));
    EXPECT_TRUE(lines.contains("HASTA:   29/02/2024 | EMITIDO EL:  05/03/2024 16:07"));
    EXPECT_EQ(doc.texts().count(QString(240, '-')), 4);
    EXPECT_EQ(doc.texts().filter("PAGINA").size(), 0);
    // The title row, the rule, then the movements, then the closing rule and totals.
    const int title = int(lines.indexOf(QRegularExpression("^DOC \\|.*")));
    ASSERT_GE(title, 0);
    EXPECT_EQ(lines[title + 1], QString(240, '-'));
    EXPECT_TRUE(lines[title + 2].startsWith("1 | 01/02/2024"));
    EXPECT_EQ(lines.last(), QString(240, '-'));
    EXPECT_EQ(lines[lines.size() - 2], "ENTRADA:  5.000 | SALIDA:  1.000 | SALDO:  4.000");
}

TEST_F(PrintedPageTest, CellsAreCutToTheirWidths)
{
    PrintedPage::document(nullptr, [](Printer& p) {
        PrintedPage page(p, kCols, 90);
        page.rows({{"DOC", "FECHA", "CLIENTE", "DESCRIPCION", "ENTRADA"},
                   {"1234567", "01/02/2024 10:00", QString(40, 'C'), QString(60, 'd'), "123.456.789.012,50"}});
        page.closing({}, 20);
    });
    const rt::PrintedDocument& doc = Printer::recorder().last();
    EXPECT_NE(doc.find("123456"), nullptr);
    EXPECT_NE(doc.find("01/02/2024 1"), nullptr);
    EXPECT_NE(doc.find("123.456.789.012"), nullptr);
    EXPECT_EQ(doc.findContaining(QString(33, 'C')), nullptr);
    EXPECT_EQ(doc.findContaining("012,"), nullptr);
    // 32 capitals and 55 letters are wider than their columns: cut again, visibly, before
    // the next column; the row stays one line.
    Printer& p = Printer::get();
    p.setFontName("ARIAL");
    p.setFontSize(6);
    struct Cut {
        QString kept;  // what the count of characters keeps
        int column;
        int next;
    };
    const rt::PrintItem* doc1 = doc.find("123456");
    for (const Cut& c : {Cut{QString(32, 'C'), 66, 110}, Cut{QString(55, 'd'), 110, 175}}) {
        SCOPED_TRACE(c.column);
        const rt::PrintItem* it = nullptr;
        for (const rt::PrintItem& i : doc.pages[0].items)
            if (i.column == c.column && i.y == doc1->y) it = &i;
        ASSERT_NE(it, nullptr);
        ASSERT_TRUE(it->text.endsWith(QChar(0x2026))) << it->text.toStdString();
        EXPECT_TRUE(c.kept.startsWith(it->text.chopped(1))) << it->text.toStdString();
        EXPECT_LT(it->x + it->width, p.columnX(c.next));
        EXPECT_GT(it->text.size(), 10) << "the room is used";
    }
}

// Every cell stays before the next column, whatever its letters: a text the count of
// characters holds is still cut to the room the font leaves it; one that fits is whole.
TEST_F(PrintedPageTest, NoCellReachesTheNextColumn)
{
    const QList<cash::TabColumn> cols = {{15, 20}, {35, 20}, {65, 6}};
    struct Caso {
        QString texto;
        bool cortada;  // whether the first column, of 20 average widths, cuts it
    };
    const Caso casos[] = {
        {"GRUPO 1", false}, {QString(20, 'i'), false}, {"MUEBLES DE DORMITORIO", true},
        {QString(20, 'W'), true}, {QString(20, 'M'), true}, {"1.250.000.000.000.000", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        Printer::recorder().clear();
        ASSERT_TRUE(PrintedPage::document(nullptr, [&](Printer& p) {
            PrintedPage page(p, cols, 90);
            page.rows({{"GRUPO", "SUBGRUPO", "COD"}, {c.texto, c.texto, "123456"}});
        }));
        const rt::PrintedPage& page = Printer::recorder().last().pages[0];
        const rt::PrintItem* cod = page.find("123456");
        ASSERT_NE(cod, nullptr);
        QList<const rt::PrintItem*> fila;
        for (const rt::PrintItem& it : page.items)
            if (it.y == cod->y) fila << &it;
        ASSERT_EQ(fila.size(), 3) << "one line";
        const QString kept = c.texto.left(20);
        EXPECT_EQ(fila[0]->text != kept, c.cortada) << fila[0]->text.toStdString();
        for (int k = 0; k < 2; ++k) {
            if (fila[k]->text != kept) {
                ASSERT_TRUE(fila[k]->text.endsWith(QChar(0x2026))) << fila[k]->text.toStdString();
                EXPECT_TRUE(kept.startsWith(fila[k]->text.chopped(1)));
            }
            EXPECT_LT(fila[k]->x + fila[k]->width, fila[k + 1]->x);
        }
    }
}

// A figure column: a figure is whole when it fits the room up to the next column (to the
// printable width in the last column), else its leading characters and "…" within that
// room; the title and any other text keep their count of characters.
TEST_F(PrintedPageTest, FiguresAreWholeOrVisiblyCutInTheirRoom)
{
    const QList<cash::TabColumn> cols = {{15, 6}, {175, 15, true}, {190, 15, true}};
    struct Caso {
        const char* entrada;
        const char* salida;
    };
    const Caso casos[] = {
        {"1.000", "0"},
        {"9.999.999.999,99", "9.999.999.999,99"},
        {"-9.999.999.999,99", "123.456.789.012.345,67"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        Printer::recorder().clear();
        ASSERT_TRUE(PrintedPage::document(nullptr, [&](Printer& p) {
            PrintedPage page(p, cols, 90);
            page.rows({{"DOCUMENTO", "ENTRADA DEL DIA DE HOY", "SALIDA"}, {"1", c.entrada, c.salida}});
        }));
        const rt::PrintedPage& page = Printer::recorder().last().pages[0];
        EXPECT_NE(page.find("DOCUME"), nullptr);
        // A title keeps its count of characters, then, visibly, the room before SALIDA.
        const rt::PrintItem* titulo = page.findContaining("ENTRADA");
        ASSERT_NE(titulo, nullptr);
        EXPECT_EQ(titulo->text.endsWith(QChar(0x2026)) ? QString("ENTRADA DEL DIA").startsWith(titulo->text.chopped(1))
                                                       : titulo->text == "ENTRADA DEL DIA",
                  true)
            << titulo->text.toStdString();
        const rt::PrintItem* salidaTitulo = page.find("SALIDA");
        ASSERT_NE(salidaTitulo, nullptr);
        const rt::PrintItem* entrada = nullptr;
        const rt::PrintItem* salida = nullptr;
        for (const rt::PrintItem& it : page.items) {
            if (it.y == salidaTitulo->y) continue;
            if (it.column == 175) entrada = &it;
            if (it.column == 190) salida = &it;
        }
        ASSERT_NE(entrada, nullptr);
        ASSERT_NE(salida, nullptr);
        EXPECT_EQ(entrada->y, salida->y) << "one line";
        for (const auto& [item, figura] : {std::pair{entrada, QString(c.entrada)}, std::pair{salida, QString(c.salida)}}) {
            if (item->text != figura) {
                ASSERT_TRUE(item->text.endsWith(QChar(0x2026))) << item->text.toStdString();
                EXPECT_TRUE(figura.startsWith(item->text.chopped(1))) << item->text.toStdString();
            }
        }
        // Whatever ENTRADA shows ends before SALIDA begins, a blank apart.
        EXPECT_LT(entrada->x + entrada->width, salida->x);
        if (QString(c.entrada) == "1.000") {
            EXPECT_EQ(entrada->text, "1.000");
            EXPECT_EQ(salida->text, "0");
        }
        if (QString(c.salida).size() < 20) EXPECT_EQ(salida->text, c.salida) << "the last column has the line's room";
    }
}

// fit(): whole when it fits, else the most leading characters that fit with "…"; the
// room is measured in the printer's current font.
TEST_F(PrintedPageTest, FitKeepsTheMostLeadingCharactersThatFit)
{
    ASSERT_TRUE(PrintedPage::document(nullptr, [](Printer& p) {
        p.setFontName("ARIAL");
        p.setFontSize(6);
        const QString figura = "1.234.567.890";
        const int ancho = p.TextWidth(figura);
        EXPECT_EQ(PrintedPage::fit(p, figura, ancho), figura);
        const QString cortada = PrintedPage::fit(p, figura, ancho - 1);
        EXPECT_TRUE(cortada.endsWith(QChar(0x2026)));
        EXPECT_LE(p.TextWidth(cortada), ancho - 1);
        const QString unoMas = figura.left(cortada.size()) + QChar(0x2026);
        EXPECT_GT(p.TextWidth(unoMas), ancho - 1) << "the most characters that fit";
        EXPECT_EQ(PrintedPage::fit(p, figura, 0), QString(QChar(0x2026)));
        EXPECT_EQ(PrintedPage::fit(p, QString(), 0), QString());
        // The room of a column runs to the next one, less a blank.
        EXPECT_EQ(PrintedPage::room(p, 155, 175), p.columnX(175) - p.columnX(155) - p.TextWidth(" "));
        EXPECT_EQ(PrintedPage::room(p, 160), p.ScaleWidth() - p.columnX(160));
        EXPECT_TRUE(PrintedPage::isFigure("-1.234,50"));
        EXPECT_FALSE(PrintedPage::isFigure("01/02/2024"));
        EXPECT_FALSE(PrintedPage::isFigure("A COBRAR"));
        EXPECT_FALSE(PrintedPage::isFigure("."));
        p.Print("x");
    }));
}

TEST_F(PrintedPageTest, PageLineAfterEveryNinetyGridRows)
{
    struct Case {
        int rows;
        int pages;
        QStringList pageTexts;  // "PAGINA: n" texts in order
    };
    const Case cases[] = {
        {90, 1, {}},
        {91, 2, {"PAGINA: 1", "PAGINA: 2"}},
        {181, 3, {"PAGINA: 1", "PAGINA: 2", "PAGINA: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Printer::recorder().clear();
        const rt::PrintedDocument& doc = print(c.rows);
        ASSERT_EQ(doc.pageCount(), c.pages);
        EXPECT_EQ(doc.texts().filter("PAGINA: "), c.pageTexts);
        if (c.pages < 2) continue;
        // The first page holds the title row and 89 movements and ends with the page line.
        const QStringList first = doc.pages[0].texts();
        EXPECT_TRUE(first.contains("89"));
        EXPECT_FALSE(first.contains("90"));
        const QStringList lines0 = doc.pages[0].lines();
        EXPECT_EQ(lines0.last(), "MARVO S.A. | PAGINA: 1 | www.marvo.com.py");
        EXPECT_EQ(lines0[lines0.size() - 2], QString(240, '-'));
        EXPECT_EQ(doc.find("PAGINA: 1")->column, 95);
        // The next page starts with the next movement, no header and no title row.
        const QStringList second = doc.pages[1].texts();
        EXPECT_EQ(second.first(), "90");
        EXPECT_FALSE(second.contains("DOC"));
        EXPECT_FALSE(second.contains("REPORTE DE CAJA"));
        // The closing line carries the last page number at its own column.
        const QString last = "PAGINA: " + QString::number(c.pages);
        EXPECT_EQ(doc.pages.last().find(last)->column, 20);
        EXPECT_GT(doc.pages[1].items.first().y, doc.pages[0].items.first().y);  // five empty lines on top
    }
}

TEST_F(PrintedPageTest, CancelledDialogOrFailurePrintsNothing)
{
    Printer::cancelDialogs(true);
    int bodies = 0;
    QString error;
    EXPECT_FALSE(PrintedPage::document(nullptr, [&](Printer&) { ++bodies; }, &error));
    EXPECT_EQ(bodies, 0);
    EXPECT_EQ(Printer::recorder().count(), 0);

    Printer::cancelDialogs(false);
    EXPECT_FALSE(PrintedPage::document(nullptr, [](Printer& p) {
        p.Print("half a page");
        throw std::runtime_error("no paper");
    }, &error));
    EXPECT_EQ(error, "no paper");
    EXPECT_EQ(Printer::recorder().count(), 0);
    EXPECT_EQ(Printer::recorder().killed(), 1);
}

TEST_F(PrintedPageTest, NoWebAddressSetPrintsTheCompanyAlone)
{
    QSettings(rt::Settings::file(), QSettings::IniFormat).remove("program/Web_Empresa");
    EXPECT_EQ(PrintedPage::webEmpresa(), "");
    const rt::PrintedDocument& doc = print(2);
    EXPECT_NE(doc.find("MARVO S.A."), nullptr);
    EXPECT_EQ(doc.find("www.marvo.com.py"), nullptr);
}

}  // namespace
