/*
 * Exercises a grid widget from outside through its public calls, signals and painted pixels. Tests
 * that need only stored state build a bare grid and read the values back, while tests of painting,
 * scrolling or the mouse show one and wait until it is exposed. Painted results are sampled from a
 * grabbed picture, at points derived from the rectangle the grid reports for a cell, and compared
 * as colour numbers. Because that rectangle depends on the scroll position and sizes, it is asked
 * for after the grid is in the state under test. Lengths set on the grid are in twips, 15 to a
 * pixel, whereas rectangles and pictures are in pixels.
 */
#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

// A grid on the (offscreen) screen, so that its geometry and painting are real.
std::unique_ptr<FlexGrid> shownGrid(int rows, int cols, int fixedRows, int fixedCols, QSize size = {600, 300})
{
    auto g = std::make_unique<FlexGrid>();
    g->setCols(cols);
    g->setRows(rows);
    // The fixed counts come after the row and column counts because a fixed count larger than the
    // grid is refused: a new grid has only two rows and two columns.
    g->setFixedRows(fixedRows);
    g->setFixedCols(fixedCols);
    g->resize(size);
    g->show();
    // EXPECT rather than ASSERT, since the fatal form returns without a value and would not
    // compile in a function that returns the grid.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    return g;
}

QImage picture(FlexGrid& g)
{
    // Layout and repaint requests are queued, so they are run first; otherwise the grab could show
    // the grid before its last changes took effect. The picture has the grid's own coordinates, so
    // cell rectangles index it directly as long as one logical pixel is one image pixel.
    QApplication::processEvents();
    return g.grab().toImage();
}

// Converts to the same red-in-the-low-byte number that RGB() and the colour getters give, so that
// pixels and properties can be compared as plain integers.
int32_t pixel(const QImage& img, QPoint p) { return FromQColor(img.pixelColor(p)); }
// A point inside a cell that no text or grid line covers.
QPoint clearOf(const QRect& cell) { return cell.topLeft() + QPoint(2, 2); }

QPixmap tick()
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so the transparent fill must come first. The green
    // square then covers pixels 2 to 13 each way, leaving a clear margin of two pixels.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(2, 2, 12, 12, QColor(0, 255, 0));
    return pm;
}

// QPixmap has no comparison of contents, so both are turned into images, whose equality is by size
// and pixels.
bool samePixmap(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

} // namespace

TEST(FlexGrid, TextsAddressEveryCellTheFixedRowsIncluded)
{
    // A new grid is 2 by 2 with one fixed row and one fixed column; the counts below start from
    // that shape.
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    ASSERT_TRUE(g.setCols(8));
    ASSERT_TRUE(g.setRows(5));

    EXPECT_TRUE(g.setTextMatrix(0, 3, "Гарант."));
    EXPECT_EQ(g.TextMatrix(0, 3), "Гарант.");
    // With 5 rows and 8 columns the valid indexes end at 4 and 7, so these pairs lie one step
    // outside each edge. A write there must report failure and a read must give an empty string.
    for (auto [r, c] : {std::pair{5, 0}, {0, 8}, {-1, 0}, {0, -1}}) {
        EXPECT_FALSE(g.setTextMatrix(r, c, "x")) << r << "," << c;
        EXPECT_EQ(g.TextMatrix(r, c), QString());
    }

    // setText and Text work on the current cell, so the text must turn up at (2, 4) when that cell
    // is addressed by its indexes.
    ASSERT_TRUE(g.setRow(2));
    ASSERT_TRUE(g.setCol(4));
    EXPECT_TRUE(g.setText("224 p."));
    EXPECT_EQ(g.TextMatrix(2, 4), "224 p.");
    EXPECT_EQ(g.Text(), "224 p.");

    // Writes that hop between rows, and a whole row written over a longer one.
    g.setTextMatrix(1, 1, "a");
    g.setTextMatrix(3, 1, "b");
    g.setTextMatrix(1, 2, "c");
    // Fills the last column so that the two-text row written below has something to wipe: columns
    // 2 to 7 must come back empty, not keep their former text.
    g.setTextMatrix(3, 7, "длинный текст в последней колонке");
    EXPECT_EQ(g.TextMatrix(1, 1), "a");
    EXPECT_EQ(g.TextMatrix(1, 2), "c");
    EXPECT_EQ(g.TextMatrix(3, 1), "b");
    EXPECT_TRUE(g.setRowTexts(3, {"1", "Монитор"}));
    EXPECT_EQ(g.TextMatrix(3, 0), "1");
    EXPECT_EQ(g.TextMatrix(3, 1), "Монитор");
    EXPECT_EQ(g.TextMatrix(3, 7), QString());
    // Emptying one cell must not shift its neighbours: column 0 still reads "1" afterwards.
    g.setTextMatrix(3, 1, QString());
    EXPECT_EQ(g.TextMatrix(3, 1), QString());
    EXPECT_EQ(g.TextMatrix(3, 0), "1");

    // Shrinking keeps what remains; growing again brings empty cells, not old ones.
    ASSERT_TRUE(g.setCols(3));
    EXPECT_EQ(g.TextMatrix(1, 2), "c");
    // The current column was 4. With three columns left it is pulled back to the last one, 2, and
    // the current row goes from 2 to 1 in the same way further down.
    EXPECT_EQ(g.Col(), 2);
    ASSERT_TRUE(g.setCols(8));
    EXPECT_EQ(g.TextMatrix(0, 3), QString());
    EXPECT_EQ(g.TextMatrix(2, 4), QString());
    ASSERT_TRUE(g.setRows(2));
    EXPECT_EQ(g.Row(), 1);
    ASSERT_TRUE(g.setRows(4));
    // This cell held "1" before the grid shrank to two rows, so an old row brought back by the
    // growth would show here.
    EXPECT_EQ(g.TextMatrix(3, 0), QString());
    EXPECT_EQ(g.TextMatrix(1, 1), "a");

    // The row count may not fall below the fixed rows, nor the fixed rows exceed the row count.
    // With 4 rows and 2 fixed, both 1 row and 5 fixed rows are refused, and a refused call leaves
    // the count at 4.
    ASSERT_TRUE(g.setFixedRows(2));
    EXPECT_FALSE(g.setRows(1));
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_FALSE(g.setFixedRows(5));
}

// Two rounds run on one grid so that the second load writes over storage that has already been
// edited, widened, narrowed and cut to ten rows.
TEST(FlexGrid, BulkRowsSurviveEditsShapeChangesAndTheNextClear)
{
    // A load's rows written whole from UTF-8, then edited, moved and cleared as the program
    // does between two loads.
    FlexGrid g;
    g.setCols(4);
    const int rows = 3000;
    const QByteArray name = QString(u"Системный блок Intel Core i5 / SSD"_qs).toUtf8();
    const QByteArray warranty = QString(u"12 мес."_qs).toUtf8(), longText(5000, 'x');
    for (int round = 0; round < 2; ++round) {
        g.Clear();
        g.setRows(rows);
        for (int r = 1; r < rows; ++r) {
            // Adding the round number makes the second load's texts differ from the first's: row 1
            // reads "1" and then "2", so a stale row cannot pass for a fresh one.
            const QByteArray pos = QByteArray::number(r + round);
            // The views own no text, and pos dies at the end of each pass, so the grid has to take
            // its own copy. Rows 500, 1000 and so on up to 2500 carry 5000 characters, to mix very
            // long rows with short ones.
            const QUtf8StringView cells[] = {pos, name, "V", r % 500 == 0 ? longText : warranty};
            ASSERT_TRUE(g.setRowTexts(r, cells, 4));
        }
        // Read back only after the whole load, when the buffers that held the numbers are gone.
        // ASSERT stops at the first bad row instead of reporting thousands.
        for (int r = 1; r < rows; ++r)
            ASSERT_EQ(g.TextMatrix(r, 0), QString::number(r + round)) << r;
        g.setTextMatrix(7, 2, u"m1"_qs);
        // Inserting at 5 moves each row from 5 on down by one: the edit in row 7 is read at 8, the
        // long text of row 500 at 501, and the former last row, 2999, at index 3000.
        g.insertRow(5);
        EXPECT_EQ(g.TextMatrix(8, 2), u"m1"_qs);
        EXPECT_EQ(g.TextMatrix(6, 1), QString::fromUtf8(name));
        EXPECT_EQ(g.TextMatrix(501, 3), QString(5000, 'x'));
        EXPECT_EQ(g.TextMatrix(rows, 3), u"12 мес."_qs);
        // A change in the number of columns must keep the texts of both kinds of row, those only
        // loaded and the one edited since.
        g.setCols(5);
        EXPECT_EQ(g.TextMatrix(2, 1), QString::fromUtf8(name));
        EXPECT_EQ(g.TextMatrix(8, 2), u"m1"_qs);
        g.setCols(4);
        g.setRows(10);
    }
    g.Clear();
    // Row 8 is among the ten rows kept and held the edited "m1" until the clear, so an edit that
    // outlived it would be seen here.
    EXPECT_EQ(g.TextMatrix(8, 2), QString());
    const QUtf8StringView cells[] = {"1", "again"};
    ASSERT_TRUE(g.setRowTexts(8, cells, 2));
    EXPECT_EQ(g.TextMatrix(8, 1), u"again"_qs);
}

// Sets a full group of looks on cell (2, 3), then visits the 20 cells of the grid to see that the
// others report only defaults.
TEST(FlexGrid, CellLooksLandOnTheCurrentCellAndOnlyThere)
{
    FlexGrid g;
    g.setCols(5);
    g.setRows(4);
    // A cell without a font size of its own reports the grid's, so 9 is set here to give the other
    // cells a known answer.
    g.setFontSize(9);
    const QPixmap mark = tick();
    g.setRow(2);
    g.setCol(3);
    EXPECT_TRUE(g.setCellBackColor(RGB(250, 250, 167)));
    EXPECT_TRUE(g.setCellForeColor(RGB(47, 81, 251)));
    EXPECT_TRUE(g.setCellFontBold(true));
    EXPECT_TRUE(g.setCellFontSize(12));
    EXPECT_TRUE(g.setCellAlignment(flex::CenterCenter));
    EXPECT_TRUE(g.setCellPicture(mark));
    EXPECT_TRUE(g.setCellPictureAlignment(flex::CenterTop));
    // An alignment outside the known values is refused and must leave the earlier one in place,
    // which the loop confirms on the target cell.
    EXPECT_FALSE(g.setCellAlignment(10));
    // The column's alignment is what cells without their own report. Column 1 therefore reads
    // RightCenter in its heading too, and the remaining cells read General.
    g.setColAlignment(1, flex::RightCenter);

    for (int r = 0; r < g.Rows(); ++r) {
        for (int c = 0; c < g.Cols(); ++c) {
            // The Cell properties have no indexes, so the current cell has to be moved onto a cell
            // before it can be read; moving must not carry the looks along.
            g.setRow(r);
            g.setCol(c);
            const bool target = r == 2 && c == 3;
            SCOPED_TRACE(QString("cell %1,%2").arg(r).arg(c).toStdString());
            EXPECT_EQ(g.CellBackColor(), target ? RGB(250, 250, 167) : 0);
            EXPECT_EQ(g.CellForeColor(), target ? RGB(47, 81, 251) : 0);
            EXPECT_EQ(g.CellFontBold(), target);
            EXPECT_EQ(g.CellFontSize(), target ? 12.0 : 9.0);
            EXPECT_EQ(g.CellAlignment(), target ? flex::CenterCenter : c == 1 ? flex::RightCenter : flex::General);
            EXPECT_EQ(g.CellPicture().isNull(), !target);
            EXPECT_EQ(g.CellPictureAlignment(), target ? flex::CenterTop : flex::LeftCenter);
        }
    }
    EXPECT_TRUE(samePixmap(g.cellPicture(2, 3), mark));
    // The same cell addressed directly, without moving the current cell.
    g.setRow(1);
    // A null pixmap takes the picture away. The background colour of the same cell has to survive
    // that, and the current row stays at 1.
    EXPECT_TRUE(g.setCellPicture(2, 3, QPixmap()));
    EXPECT_TRUE(g.cellPicture(2, 3).isNull());
    EXPECT_EQ(g.cellBackColor(2, 3), RGB(250, 250, 167));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_FALSE(g.setCellBackColor(4, 0, 1));
}

// Copies row 1's looks to two other rows, then changes source and copies one at a time to see that
// none of them shares its looks with another.
TEST(FlexGrid, RowLooksHandedOnStayTheRowsOwn)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(5);
    g.setCellBackColor(1, 0, RGB(220, 220, 220));
    g.setCellFontBold(1, 1, true);
    g.setCellForeColor(1, 2, RGB(150, 150, 150));
    g.setCellForeColor(3, 0, RGB(1, 2, 3));
    EXPECT_TRUE(g.setRowLooks(2, 1));
    // Row 3 had a text colour in column 0 where row 1 has none. It must read 0 afterwards, so the
    // call replaces the row's looks and does not merge them.
    EXPECT_TRUE(g.setRowLooks(3, 1));  // replaces what the row had
    for (const int r : {2, 3}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.cellBackColor(r, 0), RGB(220, 220, 220));
        EXPECT_EQ(g.cellForeColor(r, 0), 0);
        EXPECT_TRUE(g.cellFontBold(r, 1));
        EXPECT_EQ(g.cellForeColor(r, 2), RGB(150, 150, 150));
    }
    // A look changed afterwards belongs to its row alone.
    g.setCellBackColor(2, 0, QBColor(1));
    EXPECT_EQ(g.cellBackColor(1, 0), RGB(220, 220, 220));
    EXPECT_EQ(g.cellBackColor(3, 0), RGB(220, 220, 220));
    // Changes the source after the copy was made; row 3 must stay bold.
    g.setCellFontBold(1, 1, false);
    EXPECT_TRUE(g.cellFontBold(3, 1));
    // A row without looks hands on none.
    EXPECT_TRUE(g.setRowLooks(3, 4));
    EXPECT_EQ(g.cellBackColor(3, 0), 0);
    EXPECT_FALSE(g.cellFontBold(3, 1));
    // Row 5 is one past the end as the target, and -1 is no source row; both calls are refused.
    EXPECT_FALSE(g.setRowLooks(5, 1));
    EXPECT_FALSE(g.setRowLooks(1, -1));
}

// Checks each colour twice, as the number read back and as the pixel painted, because 0 is a
// special value that reads as 0 but does not paint black.
TEST(FlexGrid, ColourNumbersReadBackExactlyAndPaint)
{
    auto g = shownGrid(5, 3, 1, 0);
    g->setBackColor(RGB(255, 255, 255));
    g->setCellBackColor(1, 1, 1);  // a category row: the number 1 itself
    g->setCellBackColor(2, 1, QBColor(1));
    g->setCellBackColor(3, 1, RGB(143, 224, 134));
    g->setCellBackColor(4, 1, RGB(143, 224, 134));
    // Writing 0 takes away the green set just before it: the cell reads 0 and is painted in the
    // grid's background, white here.
    g->setCellBackColor(4, 1, 0);
    EXPECT_EQ(g->cellBackColor(1, 1), 1);
    EXPECT_EQ(g->cellBackColor(2, 1), RGB(0, 0, 128));
    EXPECT_EQ(g->cellBackColor(4, 1), 0);
    const QImage img = picture(*g);
    img.save(test::screenshotPath("flexgrid_colours"));
    // The number 1 has only the lowest bit of red set, so it paints as a black with red 1 and not
    // as entry 1 of the QBColor palette.
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(1, 1))), RGB(1, 0, 0));
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(2, 1))), RGB(0, 0, 128));
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(3, 1))), RGB(143, 224, 134));
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(4, 1))), RGB(255, 255, 255));  // 0: the grid's colour
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(0, 1))), g->BackColorFixed());
}

TEST(FlexGrid, ClearEmptiesTextsPicturesAndLooksButKeepsTheShape)
{
    auto g = shownGrid(4, 3, 1, 0);
    for (int r = 0; r < 4; ++r)
        g->setRowTexts(r, {"a", "b", "c"});
    // Looks are put on a fixed cell as well as on an ordinary one, since the clear has to reach
    // both.
    g->setCellBackColor(0, 1, QBColor(1));
    g->setCellFontBold(0, 1, true);
    g->setCellPicture(2, 2, tick());
    g->setCellBackColor(2, 2, RGB(250, 250, 167));
    g->setCellAlignment(2, 2, flex::CenterCenter);
    g->setRowHeight(2, 500);
    g->setColWidth(1, 2000);
    g->setRow(2);
    g->setCol(1);

    // Clearing touches contents only: row heights, column widths, the counts and the current cell
    // must read as they did before.
    g->Clear();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(g->TextMatrix(r, c), QString());
            EXPECT_EQ(g->cellBackColor(r, c), 0);
            EXPECT_FALSE(g->cellFontBold(r, c));
            EXPECT_TRUE(g->cellPicture(r, c).isNull());
            EXPECT_EQ(g->cellAlignment(r, c), flex::General);
        }
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->RowHeight(2), 500);
    EXPECT_EQ(g->ColWidth(1), 2000);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    const QImage img = picture(*g);
    const QRect cell = g->cellRect(2, 2);
    // The point lies 8 pixels in and at mid-height, where a 16-pixel picture aligned to the left
    // centre would show its green square.
    EXPECT_EQ(pixel(img, QPoint(cell.x() + 8, cell.center().y())), g->BackColor());  // no picture left
}

// Gives rows 2 and 3 different marks, so that after an insertion at 2 each mark must be found
// exactly one row lower and the new row must have none.
TEST(FlexGrid, InsertedRowPushesTheRowsBelowDownWithTheirLooks)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(5);
    for (int r = 0; r < 5; ++r)
        g.setRowTexts(r, {QString("r%1").arg(r), "x", "y"});
    g.setCellBackColor(3, 1, 1);
    g.setCellFontBold(3, 1, true);
    g.setRowHeight(3, 450);
    g.setCellPicture(2, 2, tick());
    g.setTextMatrix(2, 0, "changed");  // written just before the insertion

    ASSERT_TRUE(g.insertRow(2));
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(1, 0), "r1");
    EXPECT_EQ(g.TextMatrix(2, 0), QString());
    EXPECT_EQ(g.cellBackColor(2, 1), 0);
    EXPECT_TRUE(g.cellPicture(2, 2).isNull());
    EXPECT_EQ(g.TextMatrix(3, 0), "changed");
    EXPECT_FALSE(g.cellPicture(3, 2).isNull());
    EXPECT_EQ(g.TextMatrix(4, 0), "r3");
    EXPECT_EQ(g.cellBackColor(4, 1), 1);
    EXPECT_TRUE(g.cellFontBold(4, 1));
    EXPECT_EQ(g.RowHeight(4), 450);
    // The height of 450 has moved on to row 4 with its row, so the new row and the one pushed down
    // from 2 both have the default height.
    EXPECT_EQ(g.RowHeight(3), g.RowHeight(2));
    EXPECT_EQ(g.TextMatrix(5, 0), "r4");

    // The valid positions run from 0 to Rows() inclusive. With six rows, 6 appends and makes
    // seven, after which 8 is past the end and refused.
    EXPECT_TRUE(g.insertRow(6));  // at the end
    EXPECT_FALSE(g.insertRow(8));
    EXPECT_FALSE(g.insertRow(-1));
    EXPECT_EQ(g.Rows(), 7);
    // Tabs split the item into cells from column 0 on. With an index the row is inserted there,
    // and without one it goes to the end.
    EXPECT_TRUE(g.AddItem("a\tb\tc", 1));
    EXPECT_EQ(g.TextMatrix(1, 0), "a");
    EXPECT_EQ(g.TextMatrix(1, 2), "c");
    EXPECT_EQ(g.TextMatrix(2, 0), "r1");
    EXPECT_TRUE(g.AddItem("z"));
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), "z");
}

TEST(FlexGrid, FixedRowsStayPutWhileTopRowMoves)
{
    auto g = shownGrid(200, 4, 2, 0);
    g->setCellBackColor(0, 0, QBColor(1));
    g->setCellBackColor(1, 0, RGB(143, 224, 134));
    g->setRowHeight(0, 300);
    // Gives each scrolling row a colour of its own, so a pixel tells which row is painted: row 2
    // is (2, 253, 100) and row 50 is (50, 205, 100).
    for (int r = 2; r < 200; ++r)
        g->setCellBackColor(r, 0, RGB(r, 255 - r, 100));
    const QRect head0 = g->cellRect(0, 0), head1 = g->cellRect(1, 0), first = g->cellRect(2, 0);
    // Spans both fixed rows from column 0 to the right edge of column 3, by pushing the corner of
    // the second row's first cell to the right. Comparing this strip before and after catches any
    // change in the headings.
    const QRect strip(head0.topLeft(), head1.bottomRight() + QPoint(g->cellRect(1, 3).right() - head1.right(), 0));
    const QImage before = picture(*g);
    EXPECT_EQ(pixel(before, clearOf(first)), RGB(2, 253, 100));

    EXPECT_TRUE(g->setTopRow(50));
    EXPECT_EQ(g->TopRow(), 50);
    const QImage after = picture(*g);
    after.save(test::screenshotPath("flexgrid_toprow50"));
    EXPECT_EQ(g->cellRect(0, 0), head0);
    EXPECT_EQ(g->cellRect(1, 0), head1);
    // The scrolling rows have equal heights, so row 50 must take over precisely the rectangle that
    // row 2 had.
    EXPECT_EQ(g->cellRect(50, 0), first);
    EXPECT_EQ(before.copy(strip), after.copy(strip));
    EXPECT_EQ(pixel(after, clearOf(head0)), RGB(0, 0, 128));
    EXPECT_EQ(pixel(after, clearOf(head1)), RGB(143, 224, 134));
    EXPECT_EQ(pixel(after, clearOf(first)), RGB(50, 205, 100));

    // A fixed column holds its place the same way while LeftCol moves.
    // The heading row goes along with the scrolling columns.
    auto w = shownGrid(5, 30, 1, 1);
    w->setCellBackColor(2, 0, QBColor(2));
    for (int c = 1; c < 30; ++c) {
        // The factor 8 keeps neighbouring columns apart and still fits a colour byte: column 10
        // gives 80 and the last column, 29, gives 232.
        w->setCellBackColor(2, c, RGB(c * 8, 0, 200));
        w->setCellBackColor(0, c, RGB(0, c * 8, 0));
        w->setTextMatrix(0, c, QString::number(c));
    }
    const QRect col0 = w->cellRect(2, 0), firstCol = w->cellRect(2, 1), firstHead = w->cellRect(0, 1);
    EXPECT_TRUE(w->setLeftCol(10));
    EXPECT_EQ(w->LeftCol(), 10);
    const QImage shifted = picture(*w);
    shifted.save(test::screenshotPath("flexgrid_leftcol10"));
    EXPECT_EQ(w->cellRect(2, 0), col0);
    EXPECT_EQ(w->cellRect(2, 10), firstCol);
    // The heading cell of column 10 must move together with the body cell below it, though the
    // heading row itself never scrolls vertically.
    EXPECT_EQ(w->cellRect(0, 10), firstHead);
    EXPECT_EQ(pixel(shifted, clearOf(col0)), QBColor(2));
    EXPECT_EQ(pixel(shifted, clearOf(firstCol)), RGB(80, 0, 200));
    EXPECT_EQ(pixel(shifted, clearOf(firstHead)), RGB(0, 80, 0));
}

TEST(FlexGrid, TopRowStaysWithinTheGrid)
{
    auto g = shownGrid(100, 3, 2, 0);
    int scrolls = 0;
    QObject::connect(g.get(), &FlexGrid::Scroll, [&] { ++scrolls; });
    // A refused top row changes nothing and emits no Scroll, so the counter is still 0 after both
    // calls.
    EXPECT_FALSE(g->setTopRow(1));  // a fixed row cannot be the top row
    EXPECT_FALSE(g->setTopRow(100));
    EXPECT_EQ(g->TopRow(), 2);
    EXPECT_EQ(scrolls, 0);

    // Asking for the last row shows the end of the grid, with the last row whole.
    EXPECT_TRUE(g->setTopRow(99));
    const int top = g->TopRow();
    EXPECT_GT(top, 2);
    EXPECT_LT(top, 99);
    EXPECT_LE(g->cellRect(99, 0).bottom(), g->contentsRect().bottom());
    // Makes sure the grid scrolled no further than needed: if the row above the top one were shown
    // too, its height, turned from twips to pixels, would push the last row over the lower edge.
    EXPECT_GT(g->cellRect(99, 0).bottom() + g->RowHeight(top - 1) / 15, g->contentsRect().bottom());
    EXPECT_EQ(scrolls, 1);
    // At the end already, so there is nothing to move: the call returns false and the signal stays
    // silent.
    EXPECT_FALSE(g->scrollByRows(1));
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(g->scrollByRows(-10));
    EXPECT_EQ(g->TopRow(), top - 10);
    // A step that is too long stops at the first row below the fixed ones, 2. It still counts as
    // one scroll, the third.
    EXPECT_TRUE(g->scrollByRows(-1000));
    EXPECT_EQ(g->TopRow(), 2);
    EXPECT_EQ(scrolls, 3);

    // The user's scroll bar moves the same top row.
    QScrollBar* bar = nullptr;
    // The grid's child views can have bars of their own, so the vertical one that is visible is
    // picked out.
    for (QScrollBar* b : g->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical && b->isVisible())
            bar = b;
    ASSERT_NE(bar, nullptr);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The bar counts in rows, so one page moves the top row by exactly the page step.
    EXPECT_EQ(g->TopRow(), 2 + bar->pageStep());
    EXPECT_EQ(scrolls, 4);

    // A grid that is not on the screen keeps its top row too.
    FlexGrid hidden;
    hidden.resize(600, 300);
    hidden.setRows(1000);
    EXPECT_TRUE(hidden.setTopRow(500));
    EXPECT_EQ(hidden.TopRow(), 500);
}

// A cell's text as UTF-8 is its text, however the grid keeps it: ASCII, Latin-1 beyond ASCII,
// Cyrillic, a character outside the basic plane, empty, and a row being edited.
TEST(FlexGrid, TextAsUtf8IsTheTextHoweverItIsKept)
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(6);
    const QStringList texts{u"Plain 12"_qs, u"Caf\u00e9 5\u00b0"_qs, u"\u041a\u0430\u0431\u0435\u043b\u044c 2 \u043c"_qs,
                            u"\U0001F4BB x"_qs, QString(), u"\u00ff"_qs};
    g.setRowTexts(1, texts);
    // Kept in a named variable because the view made from it on the next line only points into its
    // bytes.
    const QByteArray loaded = texts[2].toUtf8();
    const QUtf8StringView views[2] = {QUtf8StringView("ascii"), QUtf8StringView(loaded)};
    // Row 1 was written from QString texts and this one from UTF-8, and it fills only two of six
    // columns, so the loop also compares cells that were never given a text.
    g.setRowTexts(2, views, 2);
    g.setTextMatrix(0, 3, u"edited \u00e9"_qs);  // the row stays open for more edits
    std::string scratch;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
            // The view may point into scratch, which the next call can overwrite, so it is
            // compared before the loop goes on.
            const QUtf8StringView v = g.TextUtf8(r, c, scratch);
            EXPECT_EQ(QByteArray(v.data(), v.size()), g.TextMatrix(r, c).toUtf8()) << r << "," << c;
        }
    // Row 5 lies outside the three rows; such a cell gives an empty view.
    EXPECT_TRUE(g.TextUtf8(5, 0, scratch).isEmpty());
}

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The comparison adds 1 for a paint event and 0 for others. Returning false passes the
        // event on, so the watched widget still paints itself.
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

TEST(FlexGrid, NoCellPaintsWhileRedrawIsOffAndOnAgainShowsTheWhole)
{
    auto g = shownGrid(10, 3, 1, 0);
    PaintCounter counter;
    // The cells: the scroll bars and the frame may repaint what they show meanwhile.
    for (QAbstractItemView* v : g->findChildren<QAbstractItemView*>())
        v->viewport()->installEventFilter(&counter);
    // Runs the paints left over from showing the grid, so that the count starts from a quiet
    // state.
    QApplication::processEvents();
    counter.paints = 0;

    g->setRedraw(false);
    EXPECT_FALSE(g->Redraw());
    g->setRows(2000);
    for (int r = 1; r < 2000; ++r) {
        g->setTextMatrix(r, 0, QString::number(r));
        g->setCellBackColor(r, 1, RGB(r % 256, 0, 0));
    }
    // Valid only because the rows were added first, as the grid began with 10. The position set
    // while the redraw is off must still hold once it is on.
    g->setTopRow(700);
    // Neither an explicit refresh nor a plain widget update may get through to the cells while the
    // redraw is off.
    g->Refresh();
    g->update();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    g->setRedraw(true);
    const QImage img = picture(*g);
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(g->TopRow(), 700);
    // Row 700 has red 700 % 256 = 188, a value set while nothing was painted.
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(700, 1))), RGB(700 % 256, 0, 0));
}

// A reload that ends with the rows it began with leaves the scroll bars as they were: they are
// not painted again (on a long grid their repaint cost more than the cells').
TEST(FlexGrid, ReloadToTheSameRowsRepaintsNoScrollBar)
{
    auto g = shownGrid(2000, 3, 1, 0);
    // Bars and cells are counted apart, since the cells must be painted after a reload while the
    // bars must not.
    PaintCounter bars, cells;
    for (QScrollBar* b : g->findChildren<QScrollBar*>())
        b->installEventFilter(&bars);
    for (QAbstractItemView* v : g->findChildren<QAbstractItemView*>())
        v->viewport()->installEventFilter(&cells);
    QApplication::processEvents();
    bars.paints = cells.paints = 0;

    g->setRedraw(false);
    // Going down to 2 rows and back up takes the scroll range away and restores it. With the
    // redraw off, that passing state must not reach the bars.
    g->setRows(2);
    g->setRows(2000);
    for (int r = 1; r < 2000; ++r)
        g->setTextMatrix(r, 0, QString::number(r));
    g->setRedraw(true);
    QApplication::processEvents();
    EXPECT_GT(cells.paints, 0);
    EXPECT_EQ(bars.paints, 0);

    // The views lay out their new shape when the redraw goes on: the cells are painted once,
    // not again at the next turn of the message loop.
    cells.paints = 0;
    g->setRedraw(false);
    g->setRows(2);
    g->setRows(1500);
    g->setRedraw(true);
    QApplication::processEvents();
    // The paints of the first turn are the measure: two more turns must add none, and a Refresh
    // later on must cost the same number.
    const int once = cells.paints;
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(once, 0);
    EXPECT_EQ(cells.paints, once);
    cells.paints = 0;
    g->Refresh();
    QApplication::processEvents();
    EXPECT_EQ(cells.paints, once) << "a second paint of every view";

    // Rows that change the range repaint the bar.
    g->setRedraw(false);
    g->setRows(4000);
    g->setRedraw(true);
    QApplication::processEvents();
    EXPECT_GT(bars.paints, 0);
}

TEST(FlexGrid, MouseMovesTheCurrentCellBeforeItsEvents)
{
    auto g = shownGrid(10, 4, 1, 1);
    QStringList log;
    // Reads the current cell at the moment a signal fires, so the log shows whether the move came
    // before or after each event.
    auto cell = [&] { return QString("%1,%2").arg(g->Row()).arg(g->Col()); };
    QObject::connect(g.get(), &FlexGrid::LeaveCell, [&] { log << "leave " + cell(); });
    QObject::connect(g.get(), &FlexGrid::EnterCell, [&] { log << "enter " + cell(); });
    QObject::connect(g.get(), &FlexGrid::Click, [&] { log << "click " + cell(); });
    QObject::connect(g.get(), &FlexGrid::DblClick, [&] { log << "dblclick " + cell(); });
    float x = -1, y = -1;
    QObject::connect(g.get(), &FlexGrid::MouseDown, [&](int button, int shift, float mx, float my) {
        log << QString("down %1 %2 ").arg(button).arg(shift) + cell();
        x = mx;
        y = my;
    });
    // Finds the child widget that really shows the cell and the point in its own coordinates,
    // because QTest delivers to the widget it is given and the grid has child views in front.
    auto at = [&](int r, int c) {
        const QPoint p = g->cellRect(r, c).center();
        QWidget* w = g->childAt(p);
        return std::pair{w, w->mapFrom(g.get(), p)};
    };

    auto [w, p] = at(3, 2);
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, p);
    // The first free cell, (1, 1), is current at the start. LeaveCell still sees the old cell,
    // EnterCell and what follows see the new one; "1 1" stands for the left button with Shift
    // held.
    EXPECT_EQ(log, QStringList({"leave 1,1", "enter 3,2", "down 1 1 3,2", "click 3,2"}));
    const QPoint inGrid = w->mapTo(g.get(), p);
    // Mouse positions arrive in twips measured from the grid's corner, not from that of the child
    // that took the click, hence the mapping and the factor 15.
    EXPECT_EQ(x, inGrid.x() * 15.0f);
    EXPECT_EQ(y, inGrid.y() * 15.0f);

    // The right button and the fixed cells leave the current cell where it is.
    log.clear();
    std::tie(w, p) = at(5, 3);
    QTest::mousePress(w, Qt::RightButton, {}, p);
    QTest::mouseRelease(w, Qt::RightButton, {}, p);
    std::tie(w, p) = at(0, 2);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    std::tie(w, p) = at(4, 0);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    // The right button is number 2 and gives no Click. A left press on a fixed cell gives both
    // events, yet (3, 2) stays current and no LeaveCell or EnterCell is logged.
    EXPECT_EQ(log, QStringList({"down 2 0 3,2", "down 1 0 3,2", "click 3,2", "down 1 0 3,2", "click 3,2"}));

    log.clear();
    std::tie(w, p) = at(6, 1);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    EXPECT_TRUE(log.contains("dblclick 6,1")) << log.join("; ").toStdString();
    // A double click also brings ordinary presses and clicks, so only the DblClick entries are
    // counted.
    EXPECT_EQ(log.count("dblclick 6,1"), 1);

    // Code moves fire the same pair; staying put fires nothing.
    log.clear();
    g->setRow(8);
    g->setRow(8);
    g->setCol(1);
    // Only the first of the three calls changes the cell: the row is already 8 at the second, and
    // the column is already 1 at the third.
    EXPECT_EQ(log, QStringList({"leave 6,1", "enter 8,1"}));
}

TEST(FlexGrid, KeysReportTheOldKeyCodes)
{
    // One key stroke and the events expected from it. KeyDown gives the key's code with a shift
    // mask of 1 for Shift and 2 for Ctrl, while KeyPress gives the character typed.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int keyDown;  // 0: no KeyDown
        int shift;
        int keyPress;  // 0: no KeyPress
    };
    // The two codes differ on purpose: "a" is 65 down and 97 pressed, and Ctrl+C is 67 down and 67
    // - 64 = 3 pressed. Delete and the arrows type no character and so give no KeyPress, while the
    // Cyrillic letter has no KeyDown and gives its Unicode value, 0x436.
    const Case cases[] = {
        {Qt::Key_Return, {}, "\r", 13, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        {Qt::Key_Escape, {}, "\x1b", 27, 0, 27},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 67, 2, 3},
        {Qt::Key_V, Qt::ControlModifier, "\x16", 86, 2, 22},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", 90, 2, 26},
        {Qt::Key_Delete, {}, "", 46, 0, 0},
        {Qt::Key_Left, {}, "", 37, 0, 0},
        {Qt::Key_Up, {}, "", 38, 0, 0},
        {Qt::Key_Right, {}, "", 39, 0, 0},
        {Qt::Key_Down, Qt::ShiftModifier, "", 40, 1, 0},
        {Qt::Key_A, {}, "a", 65, 0, 'a'},
        {Qt::Key_5, {}, "5", 53, 0, '5'},
        {Qt::Key(0x416), {}, "ж", 0, 0, 0x436},
    };
    FlexGrid g;
    int downs = 0, downCode = 0, downShift = -1, presses = 0, pressCode = 0;
    QObject::connect(&g, &FlexGrid::KeyDown, [&](int& code, int shift) {
        ++downs;
        downCode = code;
        downShift = shift;
    });
    QObject::connect(&g, &FlexGrid::KeyPress, [&](int& code) {
        ++presses;
        pressCode = code;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " key " + std::to_string(int(c.key)));
        // Only the counters start afresh. The codes keep their last values, which is why they are
        // compared only where an event is expected.
        downs = presses = 0;
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        QApplication::sendEvent(&g, &e);
        EXPECT_EQ(downs, c.keyDown ? 1 : 0);
        if (c.keyDown) {
            EXPECT_EQ(downCode, c.keyDown);
            EXPECT_EQ(downShift, c.shift);
        }
        EXPECT_EQ(presses, c.keyPress ? 1 : 0);
        if (c.keyPress) {
            EXPECT_EQ(pressCode, c.keyPress);
        }
    }
}

// Sends key events straight to the grid, so the moves do not depend on which widget has the focus.
TEST(FlexGrid, ArrowsMoveTheCurrentCellUnlessTheHandlerTakesTheKey)
{
    auto g = shownGrid(100, 4, 2, 1);
    auto press = [&](Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, {});
        QApplication::sendEvent(g.get(), &e);
    };
    g->setRow(2);
    g->setCol(1);
    press(Qt::Key_Up);  // the fixed rows are out of reach
    press(Qt::Key_Left);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 2);

    // Walking down past the window scrolls so that the current row stays in view.
    for (int i = 0; i < 40; ++i)
        press(Qt::Key_Down);
    // Row 3 and 40 steps down give 43. The checks that follow want this row whole between the last
    // fixed row and the lower edge.
    EXPECT_EQ(g->Row(), 43);
    EXPECT_GT(g->TopRow(), 2);
    EXPECT_LE(g->cellRect(43, 1).bottom(), g->contentsRect().bottom());
    EXPECT_GE(g->cellRect(43, 1).top(), g->cellRect(1, 1).bottom());

    // The code is passed by reference, so a handler that sets it to 0 takes the key and the move
    // is dropped. Connected last, because the presses before it have to work.
    QObject::connect(g.get(), &FlexGrid::KeyDown, [](int& code, int) { code = 0; });
    press(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 43);
}

// The window around decides which grid a wheel turn scrolls: the grid takes none, so that a
// turn from the platform travels on to its parents.
TEST(FlexGrid, TheWheelIsLeftToTheWindowAround)
{
    auto g = shownGrid(500, 3, 1, 0);
    const QPoint p = g->cellRect(5, 1).center();
    // Tries both places where a turn can arrive: the child under the pointer and the grid itself.
    for (QWidget* target : {g->childAt(p), static_cast<QWidget*>(g.get())}) {
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(g.get(), p);
        // One notch of the wheel, -120, turned towards the user, which would normally scroll down.
        QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
        EXPECT_FALSE(e.isAccepted());
    }
    EXPECT_EQ(g->TopRow(), 1);
}

TEST(FlexGrid, CurrentCellGeometryInTwips)
{
    auto g = shownGrid(40, 4, 2, 1);
    g->setColWidth(0, 600);
    g->setColWidth(1, 1500);
    g->setColWidth(2, 900);
    g->setRowHeight(0, 300);
    g->setRowHeight(3, 450);
    g->setRow(5);
    g->setCol(2);
    const QRect cr = g->contentsRect();
    // Row 1 keeps the default height, as do the other rows except 0 and 3, so the sums below can
    // use this one value for them.
    const int rh = g->RowHeight(1);
    EXPECT_EQ(g->CellWidth(), 900);
    EXPECT_EQ(g->CellHeight(), rh);
    // The left edge is the contents offset in twips plus the widths of columns 0 and 1: 600 + 1500
    // = 2100.
    EXPECT_EQ(g->CellLeft(), cr.x() * 15 + 600 + 1500);
    // Adds up rows 0 to 4, which lie above the current row 5: 300, two default rows, the 450 of
    // row 3 and one more default row.
    EXPECT_EQ(g->CellTop(), cr.y() * 15 + 300 + rh + rh + 450 + rh);
    g->setTopRow(4);
    // With row 4 on top, rows 2 and 3 are scrolled away, so only the two fixed rows and row 4
    // remain above the cell.
    EXPECT_EQ(g->CellTop(), cr.y() * 15 + 300 + rh + rh);
    g->setTopRow(6);
    EXPECT_EQ(g->CellTop(), cr.y() * 15 + 300 + rh - rh);  // above the scrolling area

    // The rectangle is where the cell is painted.
    g->setTopRow(4);
    g->setCellBackColor(RGB(255, 0, 0));
    const QImage img = picture(*g);
    const QRect r = g->cellRect(5, 2);
    EXPECT_EQ(pixel(img, clearOf(r)), RGB(255, 0, 0));
    // Two pixels inside the far corner is still red, and two pixels outside the near edges is not,
    // which ties the reported rectangle to the painted cell on each side sampled.
    EXPECT_EQ(pixel(img, r.bottomRight() - QPoint(2, 2)), RGB(255, 0, 0));
    EXPECT_NE(pixel(img, r.topLeft() - QPoint(2, 0)), RGB(255, 0, 0));
    EXPECT_NE(pixel(img, r.topLeft() - QPoint(0, 2)), RGB(255, 0, 0));
}

// The warehouse shape: two fixed header rows, the first merging equal neighbours into three
// blocks, then goods and category rows.
TEST(FlexGrid, WarehouseHeaderMergesEqualNeighbours)
{
    // The nine column widths add up to 12900 twips, or 860 pixels; the extra 25 leave room beside
    // them, so no column needs scrolling yet.
    auto g = shownGrid(3, 9, 2, 0, {12900 / 15 + 25, 4935 / 15});
    const int widths[] = {6000, 975, 975, 450, 1050, 450, 1050, 975, 975};
    const int32_t blue = QBColor(1), white = QBColor(15), green = RGB(143, 224, 134),
                  sky = RGB(110, 185, 253), yellow = RGB(250, 250, 147);
    g->setRedraw(false);
    g->setFontName("Arial");
    g->setFontSize(9);
    for (int c = 0; c < 9; ++c) {
        g->setColWidth(c, widths[c]);
        g->setColAlignment(c, c == 0 ? flex::LeftCenter : flex::CenterCenter);
        // Equal texts side by side make the blocks: columns 0 to 5, column 6 alone, and columns 7
        // and 8.
        g->setTextMatrix(0, c, c < 6 ? "Товар на складе." : c == 6 ? "Приход" : "Расход");
        // Column 8 gets no looks on purpose. If it is painted blue all the same, the block took
        // its looks from its first cell, column 7.
        if (c < 8) {
            g->setCellBackColor(0, c, blue);
            g->setCellForeColor(0, c, white);
            g->setCellFontSize(0, c, 10);
            g->setCellFontBold(0, c, true);
            g->setCellAlignment(0, c, flex::CenterCenter);
        }
    }
    // Merging needs both the grid-wide mode and the flag of the row; row 1 is not flagged and
    // stays unmerged.
    g->setMergeCells(flex::MergeFree);
    g->setMergeRow(0, true);
    g->setRowHeight(0, 300);
    const QStringList titles = {"Наименование", "Цена", "Цена с НП", "Кол", "Заказ", "Кол", "15.11.2003", "Цена", "Цена с НП"};
    for (int c = 0; c < 9; ++c) {
        g->setTextMatrix(1, c, titles[c]);
        g->setCellBackColor(1, c, c < 4 ? green : c < 6 ? sky : yellow);
        g->setCellFontBold(1, c, true);
        g->setCellAlignment(1, c, flex::CenterCenter);
    }
    for (int r = 2; r < 14; ++r) {
        // Twelve rows go in at 2 to 13 and push the blank third row down to index 14, which gives
        // the 15 rows checked below.
        g->insertRow(r);
        // True for rows 2, 7 and 12; row 7 is the one sampled in the picture.
        const bool category = r % 5 == 2;
        const QStringList goods = {QString("Монитор 17\" модель %1").arg(r), "4500 p.", "4725 p.", "3", "", "", "", "", ""};
        for (int c = 0; c < 9; ++c) {
            g->setRow(r);
            g->setCol(c);
            g->setText(category ? (c == 0 ? "Мониторы" : "") : goods[c]);
            // The order decides: columns 3 and 5 keep their colours in category rows too, and only
            // then does column 0 of such a row get the colour number 1.
            const int32_t back = c == 3 ? green : c == 5 ? sky : category && c == 0 ? 1 : white;
            g->setCellBackColor(back);
            g->setCellForeColor(category && (c == 0 || c == 3 || c == 5) ? white : 0);
        }
    }
    g->setRow(4);
    g->setCol(4);
    g->setCellPicture(tick());
    g->setCellPictureAlignment(flex::LeftCenter);
    g->setCellAlignment(flex::CenterCenter);
    g->setCellFontBold(true);
    g->setCellBackColor(RGB(250, 250, 167));
    g->setCellForeColor(RGB(47, 81, 251));
    g->setText("Заказ");
    g->setRedraw(true);
    EXPECT_EQ(g->Rows(), 15);
    EXPECT_TRUE(g->MergeRow(0));
    EXPECT_FALSE(g->MergeRow(1));

    QImage img = picture(*g);
    img.save(test::screenshotPath("flexgrid_warehouse"));
    // Samples the rightmost pixel column of a heading cell, a little below its top. The fixed grid
    // line there means that a block ends; the block's own colour means that it runs on into the
    // next cell.
    auto boundary = [&](const QImage& im, int leftCol) {
        const QRect a = g->cellRect(0, leftCol);
        return pixel(im, QPoint(a.right(), a.top() + 2));
    };
    EXPECT_EQ(boundary(img, 0), blue);  // inside "Товар на складе."
    EXPECT_EQ(boundary(img, 4), blue);
    EXPECT_EQ(boundary(img, 5), g->GridColorFixed());  // between the blocks
    EXPECT_EQ(boundary(img, 6), g->GridColorFixed());
    EXPECT_EQ(boundary(img, 7), blue);  // "Расход" over columns 7 and 8
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(0, 8))), blue);  // cell 8 shows inside the block
    EXPECT_EQ(g->cellBackColor(0, 8), 0);
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(1, 1))), green);
    EXPECT_EQ(pixel(img, clearOf(g->cellRect(7, 0))), RGB(1, 0, 0));  // a category row
    const QRect mark = g->cellRect(4, 4);
    EXPECT_EQ(pixel(img, QPoint(mark.x() + 8, mark.center().y())), RGB(0, 255, 0));  // the tick at the left

    // A changed text splits the block.
    g->setTextMatrix(0, 1, "Остаток");
    img = picture(*g);
    EXPECT_EQ(boundary(img, 0), g->GridColorFixed());
    EXPECT_EQ(boundary(img, 1), g->GridColorFixed());
    EXPECT_EQ(boundary(img, 2), blue);

    // Scrolled right past the block's first columns, its title still shows in the part left.
    g->setTextMatrix(0, 1, "Товар на складе.");
    // At 360 pixels the columns no longer fit. Those from 2 on still take 5925 / 15 = 395 pixels,
    // so column 2 can be the first one shown; the events are run so that the new size is in force
    // before scrolling.
    g->resize(360, g->height());
    QCoreApplication::processEvents();
    ASSERT_TRUE(g->setLeftCol(2));
    ASSERT_EQ(g->LeftCol(), 2);
    img = picture(*g);
    img.save(test::screenshotPath("flexgrid_warehouse_scrolled"));
    const QRect first = g->cellRect(0, 2), last = g->cellRect(0, 5);
    // The title is white on blue, so white pixels in the visible part of the block, columns 2 to
    // 5, can only be its letters. A threshold is used because the exact number depends on the font
    // and its smoothing.
    int whites = 0;
    for (int x = first.left(); x <= last.right(); ++x)
        for (int y = first.top(); y <= first.bottom(); ++y)
            whites += pixel(img, QPoint(x, y)) == white;
    EXPECT_GT(whites, 20);
}
