// The list grid: its own rows and columns (title row 0 included), the current cell,
// widths, colours, row editing, mouse and keys, and binding to a query result.
#include "support/TestServer.h"

#include "runtime/Db.h"
#include "runtime/FlexGrid.h"
#include "runtime/FlexGridModel.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using testsupport::Boxes;

namespace {

// A grid on a shown window, so that mouse positions mean something.
struct GridWindow {
    GridWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(700, 500);
        grid = new rt::FlexGrid(window.get(), "MSHFlexGrid1", 0, 0, 9000, 6000);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QPoint centre(int row, int col) const
    {
        return grid->visualRect(grid->gridModel()->index(row, col)).center();
    }
    std::unique_ptr<QWidget> window;
    rt::FlexGrid* grid;
};

// Fills a grid with "r,c" texts.
void fill(rt::FlexGrid& g)
{
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

QStringList rowTexts(const rt::FlexGrid& g, int row)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c) out << g.TextMatrix(row, c);
    return out;
}

class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override { Boxes::reset(); }
    void TearDown() override { EXPECT_EQ(Boxes::pending(), 0); }
};

// ---------------------------------------------------------------- plain grid

TEST_F(FlexGridTest, NewGridHasTwoRowsTwoColumnsAndATitleRow)
{
    GridWindow w;
    rt::FlexGrid& g = *w.grid;
    EXPECT_EQ(g.objectName(), "MSHFlexGrid1");
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 0);
    // Qt's own headers never show: row 0 is a row of the model.
    EXPECT_TRUE(g.horizontalHeader()->isHidden());
    EXPECT_TRUE(g.verticalHeader()->isHidden());
    EXPECT_EQ(g.gridModel()->rowCount(), 2);
}

TEST_F(FlexGridTest, GrowingAndShrinkingKeepsTheRemainingTexts)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(3);
    g.setCols(3);
    fill(g);
    g.setRows(5);
    g.setCols(4);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(rowTexts(g, 0), QStringList({"0,0", "0,1", "0,2", ""}));
    EXPECT_EQ(rowTexts(g, 2), QStringList({"2,0", "2,1", "2,2", ""}));
    EXPECT_EQ(rowTexts(g, 4), QStringList({"", "", "", ""}));

    // Cells cut off by a shrink are gone: growing again shows them empty.
    g.setRows(2);
    g.setCols(2);
    EXPECT_EQ(rowTexts(g, 1), QStringList({"1,0", "1,1"}));
    g.setRows(3);
    g.setCols(3);
    EXPECT_EQ(rowTexts(g, 1), QStringList({"1,0", "1,1", ""}));
    EXPECT_EQ(rowTexts(g, 2), QStringList({"", "", ""}));
    EXPECT_EQ(g.gridModel()->rowCount(), 3);
    EXPECT_EQ(g.gridModel()->columnCount(), 3);
}

TEST_F(FlexGridTest, TextMatrixKeepsAnyTextExactly)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setCols(5);
    const QStringList texts = {"ÑANDÚ AÇAÍ", "", "  blancos  ", "a\tb", QString(300, QChar(u'x'))};
    for (int c = 0; c < texts.size(); ++c) g.setTextMatrix(1, c, texts[c]);
    EXPECT_EQ(rowTexts(g, 1), texts);
    // Rewriting a middle cell leaves its neighbours alone.
    g.setTextMatrix(1, 2, "otro");
    EXPECT_EQ(g.TextMatrix(1, 0), texts[0]);
    EXPECT_EQ(g.TextMatrix(1, 2), "otro");
    EXPECT_EQ(g.TextMatrix(1, 4), texts[4]);
    EXPECT_EQ(g.gridModel()->data(g.gridModel()->index(1, 0), Qt::DisplayRole).toString(), texts[0]);
    // Outside the grid: reads give "", writes change nothing.
    EXPECT_EQ(g.TextMatrix(2, 0), "");
    EXPECT_EQ(g.TextMatrix(-1, 0), "");
    EXPECT_EQ(g.TextMatrix(0, 5), "");
    g.setTextMatrix(2, 0, "x");
    EXPECT_EQ(g.Rows(), 2);
}

TEST_F(FlexGridTest, ColWidthInTwipsAndZeroHides)
{
    GridWindow w;
    rt::FlexGrid& g = *w.grid;
    g.setCols(4);
    g.setColWidth(0, 0);
    g.setColWidth(1, 2500);
    g.setColWidth(2, 1500);
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.ColWidth(1), 2500);
    EXPECT_EQ(g.columnWidth(1), 167);  // 15 twips to a pixel
    EXPECT_EQ(g.columnWidth(2), 100);
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.ColWidth(3), g.horizontalHeader()->defaultSectionSize() * 15);

    // A hidden column comes back with a width; the widths survive a change of Cols.
    g.setColWidth(0, 600);
    EXPECT_FALSE(g.isColumnHidden(0));
    EXPECT_EQ(g.columnWidth(0), 40);
    g.setColWidth(2, 0);
    g.setCols(6);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(g.ColWidth(1), 2500);
    EXPECT_FALSE(g.isColumnHidden(5));
    // A column that is hidden takes no place: the next column starts where it would.
    EXPECT_EQ(g.columnViewportPosition(3), g.columnViewportPosition(1) + 167);
    // Column -1 is every column.
    g.setColWidth(-1, 900);
    for (int c = 0; c < g.Cols(); ++c) {
        EXPECT_EQ(g.ColWidth(c), 900) << c;
        EXPECT_EQ(g.columnWidth(c), 60) << c;
    }
}

TEST_F(FlexGridTest, CurrentCellRowColAndText)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(4);
    g.setCols(3);
    fill(g);
    g.setRow(2);
    g.setCol(1);
    EXPECT_EQ(g.Text(), "2,1");
    g.setText("NUEVO");
    EXPECT_EQ(g.TextMatrix(2, 1), "NUEVO");
    // The view shows the move once the program is back in the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.currentIndex(), g.gridModel()->index(2, 1));

    // The title row can be the current row, as in VB.
    g.setRow(0);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Text(), "0,1");

    // Moves outside the grid are refused; a shrink pulls the current cell back in.
    g.setRow(4);
    g.setCol(-1);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Col(), 1);
    g.setRow(3);
    g.setCol(2);
    g.setRows(2);
    g.setCols(2);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    // An emptied grid has no current cell; growing it again gives one back.
    g.setRows(0);
    EXPECT_EQ(g.Text(), "");
    g.setRows(3);
    EXPECT_EQ(g.Row(), 0);
    g.setText("X");
    EXPECT_EQ(g.TextMatrix(0, 1), "X");
}

TEST_F(FlexGridTest, WholeRowSelectionFollowsTheCurrentRow)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(4);
    g.setCols(3);
    g.setRow(2);
    QCoreApplication::processEvents();
    const QModelIndexList sel = g.selectionModel()->selectedIndexes();
    EXPECT_EQ(sel.size(), 3);
    for (const QModelIndex& i : sel) EXPECT_EQ(i.row(), 2);
    // The title row is never shown selected.
    g.setRow(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g.selectionModel()->selectedIndexes().isEmpty());
    g.setSelectionByRow(false);
    g.setRow(3);
    g.setCol(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.selectionModel()->selectedIndexes(), QModelIndexList{g.gridModel()->index(3, 1)});
}

TEST_F(FlexGridTest, CellColoursAndBoldPerCell)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(4);
    g.setCols(3);
    rt::FlexGridModel* m = g.gridModel();
    g.setRow(1);
    g.setCol(2);
    g.setCellBackColor(rt::vbRed);
    g.setCellForeColor(0xFFFFFF);
    g.setCellFontBold(true);
    EXPECT_EQ(g.CellBackColor(), rt::vbRed);
    EXPECT_EQ(g.CellForeColor(), 0xFFFFFFu);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_EQ(m->data(m->index(1, 2), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(m->data(m->index(1, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 255, 255));
    EXPECT_TRUE(m->data(m->index(1, 2), Qt::FontRole).value<QFont>().bold());
    // Its neighbours keep the defaults.
    EXPECT_EQ(g.cellBackColor(1, 1), 0u);
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m->data(m->index(2, 2), Qt::FontRole).isValid());

    // Fixed cells are grey; the title row draws in the grid's own font.
    const QColor grey = m->data(m->index(0, 1), Qt::BackgroundRole).value<QBrush>().color();
    EXPECT_EQ(grey, QColor(0xF0, 0xF0, 0xF0));
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::FontRole).isValid());
    g.setFixedCols(1);
    EXPECT_EQ(m->data(m->index(3, 0), Qt::BackgroundRole).value<QBrush>().color(), grey);

    // A whole row, another cell without moving, and 0 back to the default.
    g.setRowColors(3, 0x00FFFF, 0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.cellBackColor(3, c), 0x00FFFFu) << c;
    g.setCellColors(2, 1, 0xC0FFFF, rt::vbRed);
    EXPECT_EQ(g.cellBackColor(2, 1), 0xC0FFFFu);
    EXPECT_EQ(g.cellForeColor(2, 1), rt::vbRed);
    EXPECT_EQ(g.Row(), 1);
    g.setCellBackColor(0);
    EXPECT_EQ(g.CellBackColor(), 0u);
    EXPECT_FALSE(m->data(m->index(1, 2), Qt::BackgroundRole).isValid());
    EXPECT_EQ(g.CellForeColor(), 0xFFFFFFu);
}

TEST_F(FlexGridTest, ClearEmptiesTextsAndColoursButKeepsTheSize)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(4);
    g.setCols(3);
    fill(g);
    g.setColWidth(1, 0);
    g.setRowColors(2, rt::vbRed, 0);
    g.Clear();
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.ColWidth(1), 0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(rowTexts(g, r), QStringList({"", "", ""})) << r;
    EXPECT_EQ(g.cellBackColor(2, 0), 0u);
    // The screens' "clear to the title row and one empty row".
    g.setRows(2);
    EXPECT_EQ(g.Rows(), 2);
}

TEST_F(FlexGridTest, AddItemAppendsTabSeparatedCells)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(1);
    g.setCols(3);
    struct Case {
        QString item;
        QStringList cells;
    };
    const Case cases[] = {
        {"A\tB\tC", {"A", "B", "C"}},
        {"SOLO", {"SOLO", "", ""}},
        {"\t\tULTIMA", {"", "", "ULTIMA"}},
        {"1\t2\t3\t4\t5", {"1", "2", "3"}},  // beyond Cols: dropped
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        g.AddItem(c.item);
        EXPECT_EQ(rowTexts(g, g.Rows() - 1), c.cells) << c.item.toStdString();
    }
    EXPECT_EQ(g.Rows(), 1 + int(std::size(cases)));
}

TEST_F(FlexGridTest, RemoveItemShiftsRowsWithTheirColours)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(4);
    g.setCols(2);
    fill(g);
    g.setRowColors(3, rt::vbRed, 0);
    g.RemoveItem(2);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(rowTexts(g, 1), QStringList({"1,0", "1,1"}));
    EXPECT_EQ(rowTexts(g, 2), QStringList({"3,0", "3,1"}));
    EXPECT_EQ(g.cellBackColor(2, 1), rt::vbRed);
    EXPECT_EQ(g.cellBackColor(1, 1), 0u);

    // The title row stays; the last data rows can go, leaving the title alone.
    g.RemoveItem(0);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "0,0");
    g.setRow(2);
    g.RemoveItem(2);
    EXPECT_EQ(g.Row(), 1);
    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Row(), 0);
    g.AddItem("NUEVO\tFILA");
    EXPECT_EQ(rowTexts(g, 1), QStringList({"NUEVO", "FILA"}));
}

TEST_F(FlexGridTest, GenericSortPutsNumbersByValueBeforeTexts)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(1);
    g.setCols(2);
    g.setTextMatrix(0, 1, "ORDEN");
    const QStringList orders = {"10", "b", "2", "", "A", "1", "1.500", "2,5"};
    for (int i = 0; i < orders.size(); ++i) g.AddItem(QString::number(i) + "\t" + orders[i]);
    g.setRowColors(1, rt::vbRed, 0);  // the "10" row keeps its colour when it moves
    g.setCol(1);
    g.setSort(1);
    QStringList sorted;
    for (int r = 1; r < g.Rows(); ++r) sorted << g.TextMatrix(r, 1);
    EXPECT_EQ(sorted, QStringList({"", "1", "2", "2,5", "10", "1.500", "A", "b"}));
    EXPECT_EQ(g.TextMatrix(0, 1), "ORDEN");
    EXPECT_EQ(g.cellBackColor(5, 0), rt::vbRed);
    EXPECT_EQ(g.TextMatrix(5, 0), "0");
    g.setSort(2);
    EXPECT_EQ(g.TextMatrix(1, 1), "b");
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 1), "");
}

// ---------------------------------------------------------------- mouse and keys

TEST_F(FlexGridTest, ClickCellMovesTheCurrentCellThenRaisesClick)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(5);
    g.setCols(3);
    fill(g);
    struct Seen {
        int row, col, mouseRow, mouseCol;
        QString text;
    };
    QList<Seen> clicks;
    int dbl = 0;
    g.Click = [&] { clicks.append({g.Row(), g.Col(), g.MouseRow(), g.MouseCol(), g.Text()}); };
    g.DblClick = [&] { ++dbl; };

    g.clickCell(3, 2);
    g.clickCell(0, 1);  // the title row
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0].row, 3);
    EXPECT_EQ(clicks[0].col, 2);
    EXPECT_EQ(clicks[0].mouseRow, 3);
    EXPECT_EQ(clicks[0].mouseCol, 2);
    EXPECT_EQ(clicks[0].text, "3,2");
    EXPECT_EQ(clicks[1].row, 0);
    EXPECT_EQ(clicks[1].mouseRow, 0);
    EXPECT_EQ(clicks[1].text, "0,1");

    g.dblClickCell(4, 0);
    EXPECT_EQ(clicks.size(), 3);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(g.Row(), 4);

    // Outside the grid nothing happens.
    g.clickCell(5, 0);
    EXPECT_EQ(clicks.size(), 3);
}

TEST_F(FlexGridTest, RealMouseClicksMoveRowAndRaiseClickOnce)
{
    GridWindow w;
    rt::FlexGrid& g = *w.grid;
    g.setRows(4);
    g.setCols(3);
    fill(g);
    QList<std::pair<int, int>> clicks;  // (Row, MouseRow) at each Click
    int dbl = 0;
    g.Click = [&] { clicks.append({g.Row(), g.MouseRow()}); };
    g.DblClick = [&] { ++dbl; };

    struct Case {
        int row, col;
    };
    for (const Case c : {Case{2, 1}, Case{0, 2}, Case{3, 0}}) {
        clicks.clear();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, w.centre(c.row, c.col));
        ASSERT_EQ(clicks.size(), 1) << c.row;
        EXPECT_EQ(clicks[0], std::make_pair(c.row, c.row));
        EXPECT_EQ(g.Col(), c.col);
        EXPECT_EQ(g.MouseCol(), c.col);
    }

    // A double click as the window system delivers it (press, release, press, double
    // click, release): one Click, then DblClick.
    clicks.clear();
    const QPoint p = w.centre(1, 1);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, p);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(g.Row(), 1);

    // Below the last row: no cell, no Click, and no row under the mouse.
    clicks.clear();
    const QPoint below(w.centre(3, 0).x(), g.viewport()->height() - 2);
    ASSERT_FALSE(g.indexAt(below).isValid());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(g.MouseRow(), -1);
    EXPECT_EQ(g.Row(), 1);

    // Moving the mouse updates MouseRow without a click.
    QTest::mouseMove(g.viewport(), w.centre(2, 2));
    EXPECT_EQ(g.MouseRow(), 2);
    EXPECT_EQ(g.MouseCol(), 2);
}

TEST_F(FlexGridTest, KeysReachKeyPressAndArrowsMoveTheCurrentRow)
{
    GridWindow w;
    rt::FlexGrid& g = *w.grid;
    g.setRows(4);
    g.setCols(2);
    fill(g);
    QList<int> keys;
    g.KeyPress = [&](int& k) { keys << k; };
    g.SetFocus();
    g.setRow(1);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_A);
    EXPECT_EQ(keys, QList<int>({13, 'a'}));
    EXPECT_EQ(g.Row(), 2);  // typing does not jump to a matching row
}

// ---------------------------------------------------------------- binding

class FlexGridBindTest : public FlexGridTest {
protected:
    static void SetUpTestSuite()
    {
        testsupport::exec("DROP TABLE IF EXISTS fg_items");
        testsupport::exec(
            "CREATE TABLE fg_items (Cod_Item INT PRIMARY KEY, Descripcion VARCHAR(40) NULL, Fecha DATE NULL, "
            "Creado DATETIME NULL, Monto DECIMAL(18,2) NULL, Hora TIME NULL, Factor DOUBLE NULL, Estado CHAR(1) NULL)");
        testsupport::exec(
            "INSERT INTO fg_items VALUES "
            "(1, 'ÑANDÚ S.A.', '2024-03-05', '2024-03-05 14:07:09', 1234.50, '08:30:00', 2.5, '0'),"
            "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(3, '', '1999-12-31', '2000-01-01 00:00:00', -0.75, '23:59:59', 0.1, '1'),"
            "(4, 'CON\tTAB', '2024-02-29', '2024-02-29 23:59:59', 0, '00:00:00', -1234.5678, 'X')");
    }
    static QString selectAll() { return QStringLiteral("SELECT * FROM fg_items ORDER BY Cod_Item"); }
};

const QStringList kTitles = {"Cod_Item", "Descripcion", "Fecha", "Creado", "Monto", "Hora", "Factor", "Estado"};
const QList<QStringList> kRows = {
    {"1", "ÑANDÚ S.A.", "05/03/2024", "05/03/2024 14:07:09", "1234.50", "08:30:00", "2.5", "0"},
    {"2", "", "", "", "", "", "", ""},
    {"3", "", "31/12/1999", "01/01/2000 00:00:00", "-0.75", "23:59:59", "0.1", "1"},
    {"4", "CON\tTAB", "29/02/2024", "29/02/2024 23:59:59", "0.00", "00:00:00", "-1234.5678", "X"},
};

TEST_F(FlexGridBindTest, ShowsTitlesAndValuesAsTextWhateverTheQueryKind)
{
    struct Case {
        const char* name;
        std::function<QSqlQuery()> open;
    };
    const Case cases[] = {
        {"forward-only text query", [] { return rt::db::exec(testsupport::db(), selectAll()); }},
        {"prepared with a bound value",
         [] {
             return rt::db::exec(testsupport::db(), "SELECT * FROM fg_items WHERE Cod_Item > ? ORDER BY Cod_Item", {0});
         }},
        {"scrollable, high precision",
         [] {
             QSqlQuery q(testsupport::db());
             q.setNumericalPrecisionPolicy(QSql::HighPrecision);
             EXPECT_TRUE(q.exec(selectAll()));
             return q;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
        QSqlQuery q = c.open();
        g.bind(q);
        ASSERT_EQ(g.Rows(), 1 + int(kRows.size()));
        ASSERT_EQ(g.Cols(), int(kTitles.size()));
        EXPECT_EQ(rowTexts(g, 0), kTitles);
        for (int r = 0; r < kRows.size(); ++r) EXPECT_EQ(rowTexts(g, r + 1), kRows[r]) << "row " << r + 1;
        EXPECT_EQ(g.FixedRows(), 1);
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 0);
    }
}

TEST_F(FlexGridBindTest, AliasesAreTheTitlesAndTheDataFollowsAFixedColumn)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setFixedCols(1);
    QSqlQuery q = rt::db::exec(testsupport::db(),
                               "SELECT Cod_Item AS CODIGO, Descripcion AS NOMBRE FROM fg_items WHERE Cod_Item = 1");
    g.bind(q);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(rowTexts(g, 0), QStringList({"", "CODIGO", "NOMBRE"}));
    EXPECT_EQ(rowTexts(g, 1), QStringList({"", "1", "ÑANDÚ S.A."}));
    EXPECT_EQ(g.Col(), 1);
}

TEST_F(FlexGridBindTest, AnEmptyResultLeavesTheTitlesAndOneEmptyRow)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    g.setRows(10);
    fill(g);
    QSqlQuery q = rt::db::exec(testsupport::db(), "SELECT Cod_Item, Descripcion FROM fg_items WHERE Cod_Item < 0");
    g.bind(q);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(rowTexts(g, 0), QStringList({"Cod_Item", "Descripcion"}));
    EXPECT_EQ(rowTexts(g, 1), QStringList({"", ""}));
}

TEST_F(FlexGridBindTest, ARecordAlreadyReachedIsShownToo)
{
    // Callers look whether the result has rows before they bind it.
    {
        rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
        QSqlQuery q = rt::db::exec(testsupport::db(), selectAll());
        ASSERT_TRUE(q.next());
        g.bind(q);
        EXPECT_EQ(g.Rows(), 5);
        EXPECT_EQ(g.TextMatrix(1, 0), "1");
        EXPECT_EQ(g.TextMatrix(4, 0), "4");
    }
    // A scrollable query that was read to its end is bound from its start.
    {
        rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
        QSqlQuery q(testsupport::db());
        ASSERT_TRUE(q.exec(selectAll()));
        while (q.next()) {
        }
        g.bind(q);
        EXPECT_EQ(g.Rows(), 5);
        EXPECT_EQ(g.TextMatrix(1, 0), "1");
    }
}

TEST_F(FlexGridBindTest, RebindingKeepsWidthsAndDropsColoursAndRows)
{
    GridWindow w;
    rt::FlexGrid& g = *w.grid;
    QSqlQuery q = rt::db::exec(testsupport::db(), selectAll());
    g.bind(q);
    g.setColWidth(0, 0);
    g.setColWidth(1, 3000);
    g.setRowColors(2, rt::vbRed, 0);
    g.setRow(4);

    QSqlQuery again = rt::db::exec(testsupport::db(), "SELECT * FROM fg_items WHERE Cod_Item >= 3 ORDER BY Cod_Item");
    g.bind(again);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.ColWidth(1), 3000);
    EXPECT_EQ(g.columnWidth(1), 200);
    EXPECT_EQ(g.cellBackColor(2, 0), 0u);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.TextMatrix(1, 0), "3");
}

TEST_F(FlexGridBindTest, AFailedQueryRaisesAndKeepsTheGrid)
{
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    fill(g);
    QSqlQuery q(testsupport::db());
    EXPECT_FALSE(q.exec("SELECT nothing FROM no_such_table"));
    EXPECT_THROW(g.bind(q), rt::DbError);
    EXPECT_EQ(g.TextMatrix(1, 1), "1,1");
}

TEST_F(FlexGridBindTest, StorageStaysCompact)
{
    testsupport::exec("DROP TABLE IF EXISTS fg_many");
    testsupport::exec("CREATE TABLE fg_many (a INT, b VARCHAR(20), c DATE, d DECIMAL(18,2), e INT, f CHAR(1), "
                      "g VARCHAR(20), h DATETIME)");
    testsupport::exec("INSERT INTO fg_many SELECT seq, CONCAT('P', seq), '2024-01-01' + INTERVAL seq DAY, seq * 1.25, "
                      "seq % 7, '0', CONCAT('PRODUCTO ', seq % 97), '2024-01-01 10:00:00' FROM seq_1_to_2000");
    rt::FlexGrid g(nullptr, "G", 0, 0, 3000, 3000);
    QSqlQuery q = rt::db::exec(testsupport::db(), "SELECT * FROM fg_many ORDER BY a");
    g.bind(q);
    ASSERT_EQ(g.Rows(), 2001);
    EXPECT_EQ(g.TextMatrix(2000, 1), "P2000");
    EXPECT_EQ(g.TextMatrix(2000, 3), "2500.00");
    const double perCell = double(g.memoryBytes()) / (2001.0 * 8);
    EXPECT_LT(perCell, 40.0) << perCell;
}

}  // namespace

namespace {

// The focus rectangle is drawn around the current cell while the grid has the focus:
// none, a dotted line (light) or a solid line (heavy).
TEST_F(FlexGridTest, GridColoursPaintTheTitleRowTheEmptyAreaAndTheLines)
{
    GridWindow w;
    rt::FlexGrid* g = w.grid;
    g->setRows(4);
    g->setCols(2);
    g->setBackColorFixed(0x00C0FFC0);  // VB values: blue, green, red bytes
    g->setBackColorBkg(0x00E0E0E0);
    g->setGridColor(0x000000C0);
    g->setCellColors(3, 1, 0x00FF0000, 0);
    QApplication::processEvents();
    EXPECT_EQ(g->BackColorFixed(), 0x00C0FFC0u);
    const QImage img = g->viewport()->grab().toImage();
    auto at = [&](int row, int col) {
        const QRect r = g->visualRect(g->gridModel()->index(row, col));
        return QColor(img.pixel(r.center()));
    };
    EXPECT_EQ(at(0, 0), QColor(0xC0, 0xFF, 0xC0));  // the title row
    EXPECT_EQ(at(0, 1), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(at(2, 0), QColor(Qt::white));         // a cell keeps the grid's white (row 1 is selected)
    EXPECT_EQ(at(3, 1), QColor(0x00, 0x00, 0xFF));  // a cell's own colour comes first
    // Beyond the last row and column: the empty area's colour.
    const QRect last = g->visualRect(g->gridModel()->index(3, 1));
    ASSERT_LT(last.bottom() + 10, img.height());
    EXPECT_EQ(QColor(img.pixel(last.left() + 5, last.bottom() + 10)), QColor(0xE0, 0xE0, 0xE0));
    // The line under an unselected data row.
    const QRect first = g->visualRect(g->gridModel()->index(2, 0));
    EXPECT_EQ(QColor(img.pixel(first.center().x(), first.bottom() + 1)), QColor(0xC0, 0x00, 0x00));
}

TEST_F(FlexGridTest, FocusRectangleIsDrawnAsItsKindSays)
{
    GridWindow w;
    rt::FlexGrid* g = w.grid;
    g->setRows(4);
    g->setCols(3);
    g->setBackColorSel(0xFFFFFF);  // a white selection: only the frame is dark
    g->setRow(2);
    g->setCol(1);
    w.window->activateWindow();
    g->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(g->hasFocus());
    const QRect cell = g->visualRect(g->gridModel()->index(2, 1));
    ASSERT_GT(cell.height(), 8);

    // Dark pixels down one pixel column of the current cell, away from its corners.
    auto darkDown = [&](int kind, int x) {
        g->setFocusRect(kind);
        const QImage img = g->viewport()->grab().toImage();
        int dark = 0;
        for (int y = cell.top() + 3; y <= cell.bottom() - 3; ++y)
            if (qGray(img.pixel(x, y)) < 80) ++dark;
        return dark;
    };
    const int span = cell.height() - 6;
    EXPECT_EQ(darkDown(rt::FlexGrid::kFocusRectNone, cell.left()), 0);
    EXPECT_EQ(darkDown(rt::FlexGrid::kFocusRectNone, cell.left() + 1), 0);
    const int light = darkDown(rt::FlexGrid::kFocusRectLight, cell.left());
    EXPECT_GT(light, 0);
    EXPECT_LT(light, span);  // dotted
    EXPECT_EQ(darkDown(rt::FlexGrid::kFocusRectHeavy, cell.left() + 1), span);  // solid
    g->viewport()->grab().save(qEnvironmentVariable("MARVO_BUILD_DIR", ".") + "/flexgrid_focus_heavy.png");

    // Without the focus nothing is drawn.
    w.window->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(g->hasFocus());
    EXPECT_EQ(darkDown(rt::FlexGrid::kFocusRectHeavy, cell.left() + 1), 0);
}

// A figure wider than its column never draws as another figure: the cell keeps its leading
// digits and ends in "…", wherever the column cuts it; one that fits is drawn whole.
TEST_F(FlexGridTest, AFigureWiderThanItsColumnShowsThatItIsCut)
{
    GridWindow w;
    rt::FlexGrid* g = w.grid;
    g->setRows(3);
    g->setCols(2);
    const QFontMetrics fm(g->font());
    const QString big = QStringLiteral("1.500.000.000");
    auto cellImage = [&](int align, const QString& text) {
        g->setColAlignment(1, align);
        g->setTextMatrix(2, 1, text);
        QApplication::processEvents();
        return g->viewport()->grab(g->visualRect(g->gridModel()->index(2, 1))).toImage();
    };
    // Columns that hold every tail of the figure, down to its last digits.
    for (int keep = 3; keep < big.size(); ++keep) {
        const QString tail = big.right(keep);
        const QString head = big.left(keep);
        // The grid line takes a column's last pixel.
        const int pixels = std::max(fm.horizontalAdvance(tail), fm.horizontalAdvance(head)) + 2 * rt::FlexGrid::kCellMargin + 1;
        g->setColWidth(1, pixels * 15);
        ASSERT_EQ(g->columnWidth(1), pixels);
        EXPECT_NE(cellImage(1, big), cellImage(1, tail)) << "right-aligned " << big.toStdString() << " drawn as "
                                                           << tail.toStdString();
        EXPECT_NE(cellImage(0, big), cellImage(0, head)) << "left-aligned " << big.toStdString() << " drawn as "
                                                          << head.toStdString();
        g->setTextMatrix(2, 1, big);
        const QString shown = g->shownText(2, 1);
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(big.startsWith(shown.chopped(1))) << shown.toStdString();
    }
    // Room for the whole figure: drawn whole, as the same text in a wide column.
    g->setColWidth(1, (fm.horizontalAdvance(big) + 2 * rt::FlexGrid::kCellMargin + 1) * 15);
    g->setTextMatrix(2, 1, big);
    EXPECT_EQ(g->shownText(2, 1), big);
}

}  // namespace

TEST_F(FlexGridBindTest, ARowHookLeavesWhatEditsAfterAPlainBindWouldLeave)
{
    // The same edits, once made by the hook on each row as it is bound (reading the bound
    // texts and its own replacements) and once after a plain bind through setTextMatrix and
    // setRowColors: the grids must end alike, with or without a fixed column.
    using Text = std::function<QString(int)>;
    using Set = std::function<void(int, const QString&)>;
    using Colour = std::function<void(quint32, quint32)>;
    const auto edit = [](const Text& text, const Set& set, const Colour& colour) {
        set(1, text(1).isEmpty() ? QStringLiteral("(SIN NOMBRE)") : text(1) + QStringLiteral("!"));
        if (text(7) == QLatin1String("0")) set(7, QStringLiteral("PENDIENTE"));
        if (text(7) == QLatin1String("PENDIENTE")) colour(rt::vbRed, rt::vbWhite);
        if (text(7) == QLatin1String("1")) {
            colour(rt::vbRed, 0);
            colour(0, 0);  // back to the default look
        }
    };
    for (const int fixedCols : {0, 1}) {
        SCOPED_TRACE(fixedCols);
        rt::FlexGrid hooked(nullptr, "G", 0, 0, 3000, 3000);
        rt::FlexGrid plain(nullptr, "H", 0, 0, 3000, 3000);
        hooked.setFixedCols(fixedCols);
        plain.setFixedCols(fixedCols);
        QSqlQuery a = rt::db::exec(testsupport::db(), selectAll());
        QSqlQuery b = rt::db::exec(testsupport::db(), selectAll());
        QList<int> rows;
        rt::bindRows(&hooked, a, [&](rt::BoundRow& r) {
            rows << r.row();
            edit([&](int c) { return r.text(c); }, [&](int c, const QString& t) { r.setText(c, t); },
                 [&](quint32 back, quint32 fore) { r.setColors(back, fore); });
            // Cells outside the row are neither read nor written.
            r.setText(-1, QStringLiteral("FUERA"));
            r.setText(8 + fixedCols, QStringLiteral("FUERA"));
            EXPECT_EQ(r.text(8 + fixedCols), "");
            // textIs agrees with text, bound and replaced cells alike.
            for (int c = -1; c <= 8 + fixedCols; ++c) {
                EXPECT_TRUE(r.textIs(c, r.text(c))) << c;
                EXPECT_FALSE(r.textIs(c, r.text(c) + QStringLiteral("Ñ"))) << c;
            }
        });
        plain.bind(b);
        for (int r = 1; r < plain.Rows(); ++r)
            edit([&](int c) { return plain.TextMatrix(r, c); },
                 [&](int c, const QString& t) { plain.setTextMatrix(r, c, t); },
                 [&](quint32 back, quint32 fore) { plain.setRowColors(r, back, fore); });

        EXPECT_EQ(rows, QList<int>({1, 2, 3, 4}));
        ASSERT_EQ(hooked.Rows(), plain.Rows());
        ASSERT_EQ(hooked.Cols(), plain.Cols());
        for (int r = 0; r < plain.Rows(); ++r) {
            EXPECT_EQ(rowTexts(hooked, r), rowTexts(plain, r)) << "row " << r;
            for (int c = 0; c < plain.Cols(); ++c) {
                EXPECT_EQ(hooked.cellBackColor(r, c), plain.cellBackColor(r, c)) << r << "," << c;
                EXPECT_EQ(hooked.cellForeColor(r, c), plain.cellForeColor(r, c)) << r << "," << c;
            }
        }
        if (fixedCols == 0) {
            EXPECT_EQ(rowTexts(hooked, 1), QStringList({"1", "ÑANDÚ S.A.!", "05/03/2024", "05/03/2024 14:07:09",
                                                        "1234.50", "08:30:00", "2.5", "PENDIENTE"}));
            EXPECT_EQ(hooked.TextMatrix(2, 1), "(SIN NOMBRE)");
            EXPECT_EQ(hooked.cellBackColor(1, 7), rt::vbRed);
            EXPECT_EQ(hooked.cellForeColor(1, 0), rt::vbWhite);
            EXPECT_EQ(hooked.cellBackColor(3, 0), 0u);
        }
    }
}
