/*
 * Drives the in-place cell editor on three made-up grids by mouse, keyboard and EditCell, then
 * reads the edit box and the grid's cells. Typed text stays in the box until Enter or a move of
 * the current cell writes it into the cell the box was opened on; Esc and CloseCellEditOf drop it.
 * On the warehouse grid a write into an expense column also depends on the stock in the same row.
 * The name a grid is attached under selects its rules and its box. A box can be seen only while
 * its grid's tab is in front, so tests outside the price tab call showTab first.
 */
#include "window_fixture.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "shell/cell_editor.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vendaro::test {
namespace {

// Grids shaped like the price, warehouse and order grids, on their tabs.
struct CellEditor : WindowFixture {
    // The tests rely on these columns: in price, 7 is the quantity; in sklad, 3 is the stock, 4
    // the order mark, 7 and 8 the expenses.
    FlexGrid* price = nullptr;
    FlexGrid* sklad = nullptr;
    FlexGrid* zakaz = nullptr;

    void SetUp() override
    {
        WindowFixture::SetUp();

        price = grid(Main::TabPrice, "price", 40, 1, 1, {600, 5850, 450, 825, 975, 975, 1050, 450},
                     QRect(120, 1320, 11535, 5835));
        // The quantity is the row number modulo 3, so rows 3, 4 and 5 start with 0, 1 and 2. Later
        // tests compare against these values.
        for (int r = 1; r < 40; ++r)
            price->setRowTexts(r, {QString::number(r), QStringLiteral("Товар %1").arg(r), "V", "", "100 p.",
                                   "105 p.", "", QString::number(r % 3)});
        sklad = grid(Main::TabSklad, "sklad", 12, 2, 0, {6000, 975, 975, 450, 1050, 450, 1050, 975, 975},
                     QRect(120, 1320, 11535, 4935));
        sklad->setRowHeight(0, 300);
        zakaz = grid(Main::TabZakaz, "zakaz", 8, 2, 0, {600, 6000, 975, 975, 975},
                     QRect(120, 1800, 11535, 4000));

        // The window must be shown and active, or the hasFocus() checks would fail whatever the
        // editor does.
        main->show();
        main->activateWindow();
        QApplication::processEvents();
        // The clipboard belongs to the whole session, so text from an earlier test could otherwise
        // be pasted here.
        QGuiApplication::clipboard()->clear();
    }

    // A grid of the given shape on its tab, joined to the editor.
    FlexGrid* grid(Main::Tab tab, const char* name, int rows, int fixedRows, int fixedCols,
                   const std::vector<int>& widths, const QRect& twips)
    {
        auto* g = new FlexGrid;
        // The list of widths also sets the number of columns: eight widths give the price grid
        // columns 0 to 7.
        g->setCols(int(widths.size()));
        g->setRows(rows);
        g->setFixedRows(fixedRows);
        g->setFixedCols(fixedCols);
        g->setFontName(QStringLiteral("Arial"));
        g->setFontSize(9);
        for (size_t c = 0; c < widths.size(); ++c)
            g->setColWidth(int(c), widths[c]);
        main->placeOnTab(tab, g, twips.x(), twips.y(), twips.width(), twips.height());
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed attach is
        // reported and the set-up goes on.
        EXPECT_TRUE(AttachCellEditor(*main, QString::fromLatin1(name), *g));
        return g;
    }


    void showTab(Main::Tab t)
    {
        main->SSTab1->setCurrentIndex(t);
        QApplication::processEvents();
    }

    // The box lies over the cell, one border wider.
    static void expectOverCell(FlexGrid& g, QLineEdit* box, int row, int col)
    {
        // The box's position is relative to its own parent and the cell's to the grid, so the
        // position is mapped into the grid first. A cell 30 px wide at x 50 wants a box 32 px wide
        // starting between 49 and 51.
        const QRect cell = g.cellRect(row, col);
        const QRect r(g.mapFrom(box->parentWidget(), box->pos()), box->size());
        EXPECT_LE(std::abs(r.top() - cell.top()), 1) << r.top() << " " << cell.top();
        EXPECT_LE(std::abs(r.left() - cell.left()), 1) << r.left() << " " << cell.left();
        EXPECT_EQ(r.height(), cell.height());
        EXPECT_EQ(r.width(), cell.width() + 2);
    }
    static QWidget* viewAt(FlexGrid& g, int row, int col, QPoint* at)
    {
        const QPoint p = g.cellRect(row, col).center();
        // QTest hands a mouse event straight to the widget it is given, so the child that really
        // lies under the cell has to be found. Null means that no child is there.
        QWidget* w = g.childAt(p);
        *at = w ? w->mapFrom(&g, p) : QPoint();
        return w;
    }
    static void click(FlexGrid& g, int row, int col)
    {
        QPoint at;
        QWidget* w = viewAt(g, row, col, &at);
        // A failure leaves only this helper, not the test that called it.
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
    static void doubleClick(FlexGrid& g, int row, int col)
    {
        QPoint at;
        QWidget* w = viewAt(g, row, col, &at);
        ASSERT_TRUE(w);
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    }
    // Typing as a keyboard does it, Cyrillic included.
    static void type(QWidget* w, const QString& text)
    {
        for (QChar ch : text) {
            // The key code is 0 and the character travels in the event's text, so no keyboard
            // layout is involved. sendEvent delivers at once: the box holds the whole text when
            // type() returns.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
};

// The rule needs only a name and a position, so no window is built. Names match in any letter
// case. Row 0 is refused in each grid tried with it, while row 1 of sklad, a fixed row too, is
// not.
TEST(CellEditorRules, Refusals)
{
    struct Case {
        const char* name;
        int row, col;
        bool refused;
    } cases[] = {
        {"price", 5, 7, false}, {"price", 5, 6, true}, {"price", 5, 1, true}, {"price", 0, 7, true},
        {"PRICE", 5, 7, false}, {"sklad", 3, 4, true}, {"sklad", 3, 5, false}, {"sklad", 0, 5, true},
        {"sklad", 1, 6, false},  // the warehouse date cell is the program's, but not refused here
        {"cennic", 2, 2, true}, {"cennic", 2, 1, false}, {"zakaz", 3, 4, false}, {"zakaz", 0, 4, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditRefused(QString::fromLatin1(c.name), c.row, c.col), c.refused)
            << c.name << " " << c.row << "," << c.col;
}

TEST_F(CellEditor, OpensOnlyOnTheQuantityColumnOfThePriceGrid)
{
    // Column 6 stands right beside the quantity and must not open the box.
    doubleClick(*price, 4, 6);
    EXPECT_FALSE(main->txtEditPrice->isVisible());
    doubleClick(*price, 4, 7);
    QLineEdit* box = main->txtEditPrice;
    ASSERT_TRUE(box->isVisible());
    // Row 4 holds 4 % 3 = 1. The whole text is selected, so the first typed character replaces it
    // instead of being added to it.
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("1"));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    expectOverCell(*price, box, 4, 7);
    main->grab().save(screenshotPath(QStringLiteral("cell_editor_price")));

    // Scrolled: the box follows the cell.
    key(box, Qt::Key_Escape);
    // With row 20 on top, row 25 is the sixth scrolling row on show, so a box placed by the row
    // number alone would miss it. The name is passed as "Price" to show that case does not matter
    // here either.
    price->setTopRow(20);
    price->setRow(25);
    price->setCol(7);
    EditCell(QStringLiteral("Price"));
    ASSERT_TRUE(box->isVisible());
    expectOverCell(*price, box, 25, 7);
}

TEST_F(CellEditor, EnterCommitsEscDiscards)
{
    price->setRow(6);
    price->setCol(7);
    QLineEdit* box = main->txtEditPrice;
    // The steps build on each other: Enter writes "12 шт", and Esc must then leave exactly that
    // text in place of the typed 99.
    const struct {
        Qt::Key key;
        const char* typed;
        const char* cell;
    } steps[] = {{Qt::Key_Return, "12 шт", "12 шт"}, {Qt::Key_Escape, "99", "12 шт"}};
    for (const auto& step : steps) {
        key(price, Qt::Key_Return);
        ASSERT_TRUE(box->isVisible());
        type(box, QString::fromUtf8(step.typed));
        key(box, step.key);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(price->TextMatrix(6, 7), QString::fromUtf8(step.cell));
        // The focus goes back to the grid, so the operator can go on with the keyboard.
        EXPECT_TRUE(price->hasFocus());
    }

    // Unknown names do nothing.
    EditCell(QStringLiteral("klient"));
    EXPECT_FALSE(box->isVisible());
}

TEST_F(CellEditor, LeavingTheCellCommitsIntoTheEditedCell)
{
    doubleClick(*price, 3, 7);
    QLineEdit* box = main->txtEditPrice;
    ASSERT_TRUE(box->isVisible());
    type(box, QStringLiteral("7"));
    // A click elsewhere that does not move the current cell leaves the box open.
    main->SSTab1->tabBar()->setFocus();
    QApplication::processEvents();
    // Losing the focus alone neither commits nor closes the box.
    EXPECT_TRUE(box->isVisible());
    click(*price, 5, 7);
    EXPECT_FALSE(box->isVisible());
    // The text goes to row 3, where the box was opened, although row 5 is current by now. Row 5
    // keeps its own 5 % 3 = 2.
    EXPECT_EQ(price->TextMatrix(3, 7), QStringLiteral("7"));
    EXPECT_EQ(price->TextMatrix(5, 7), QStringLiteral("2"));
    EXPECT_EQ(price->Row(), 5);
}

TEST_F(CellEditor, CopyAndPasteThroughTheClipboard)
{
    price->setRow(2);
    price->setCol(1);
    // Column 1 is closed to the editor, yet it can be copied from.
    key(price, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Товар 2"));

    // Pasting ignores the editor's refusals: column 4 takes it.
    price->setRow(8);
    price->setCol(4);
    key(price, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(price->TextMatrix(8, 4), QStringLiteral("Товар 2"));

    QGuiApplication::clipboard()->clear();
    // The column is still 4. Pasting from an empty clipboard leaves the cell's "100 p." instead of
    // blanking it.
    price->setRow(9);
    key(price, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(price->TextMatrix(9, 4), QStringLiteral("100 p."));
}

TEST_F(CellEditor, WarehouseExpenseNeedsStock)
{
    showTab(Main::TabSklad);
    // Only columns 7 and 8 look at the stock, and only a stock that reads as zero refuses: empty
    // text and "abc" count as zero, while -1 lets the expense through. Both ways of committing, by
    // Enter and by leaving the cell, have to apply the same check.
    struct Case {
        const char* stock;
        int col;
        bool byEnter;
        bool written;
    } cases[] = {
        {"0", 7, true, false},  {"", 7, true, false},   {"abc", 8, true, false},
        {" 0.0", 8, false, false}, {"0", 7, false, false},
        {"-1", 8, true, true},  {"2", 7, false, true},  {"0", 6, true, true},
        {"0", 5, false, true},
        // The stock is shown with the decimal comma: half a piece is stock.
        {"0,5", 7, true, true}, {"0,0", 8, true, false},
    };
    QLineEdit* box = main->txtEditSklad;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stock '" << c.stock << "' col " << c.col
                                        << (c.byEnter ? " enter" : " leave"));
        // Cleared for each case, so that the count of one below means this case's message.
        dialogs.clear();
        sklad->setTextMatrix(4, 3, QString::fromUtf8(c.stock));
        // Set directly in the grid, past the editor, so that a refused write can be told from one
        // that went through.
        sklad->setTextMatrix(4, c.col, QStringLiteral("old"));
        sklad->setRow(4);
        sklad->setCol(c.col);
        EditCell(QStringLiteral("sklad"));
        ASSERT_TRUE(box->isVisible());
        type(box, QStringLiteral("3"));
        if (c.byEnter)
            key(box, Qt::Key_Return);
        else
            sklad->setRow(5);
        // The box closes either way; after a refusal the typed 3 is lost.
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(sklad->TextMatrix(4, c.col), c.written ? QStringLiteral("3") : QStringLiteral("old"));
        if (c.written) {
            EXPECT_TRUE(dialogs.calls().empty());
        } else {
            ASSERT_EQ(dialogs.calls().size(), 1u);
            EXPECT_EQ(dialogs.calls()[0].text,
                      QStringLiteral("Расход товара невозможен, т.к. его кол-во на складе равно 0."));
            EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Информация"));
            EXPECT_EQ(dialogs.calls()[0].icon, vbInformation);
        }
    }
}

TEST_F(CellEditor, WarehouseRefusesTheOrderMarkColumn)
{
    showTab(Main::TabSklad);
    sklad->setRow(3);
    sklad->setCol(4);
    key(sklad, Qt::Key_Return);
    EXPECT_FALSE(main->txtEditSklad->isVisible());
    // The current cell moves on to the next column, which does take edits, so the same key now
    // opens the box.
    sklad->setCol(5);
    key(sklad, Qt::Key_Return);
    QLineEdit* box = main->txtEditSklad;
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    expectOverCell(*sklad, box, 3, 5);
    // The box goes with its tab page, and stays open: a move of the current cell made from
    // another tab commits it into the cell it was opened on.
    type(box, QStringLiteral("8"));
    showTab(Main::TabPrice);
    EXPECT_FALSE(box->isVisible());
    // On a hidden page isVisible() is false for an open box too, so only CellEditOpen tells
    // whether an edit is still pending.
    EXPECT_TRUE(CellEditOpen(QStringLiteral("sklad")));
    sklad->setRow(6);
    EXPECT_FALSE(CellEditOpen(QStringLiteral("sklad")));
    // Written to row 3, where the edit began, and not to row 6, the new current row.
    EXPECT_EQ(sklad->TextMatrix(3, 5), QStringLiteral("8"));
    showTab(Main::TabSklad);
    // Coming back to the tab must not bring up a box whose edit has ended.
    EXPECT_FALSE(box->isVisible());
}

TEST_F(CellEditor, OrderGridPicksTheBackColour)
{
    showTab(Main::TabZakaz);
    zakaz->setRow(3);
    zakaz->setCol(1);
    // A known colour is set first, so the test can see that the dialog starts from the cell's own
    // colour.
    zakaz->setCellBackColor(RGB(10, 20, 30));
    // The answer is queued before the key press, because the dialog is answered while the key is
    // being handled.
    dialogs.push(DialogAnswer::cancel());
    key(zakaz, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::Colour);
    EXPECT_EQ(dialogs.calls()[0].colour, RGB(10, 20, 30));
    // Cancelling leaves the cell's colour as it was.
    EXPECT_EQ(zakaz->CellBackColor(), RGB(10, 20, 30));

    dialogs.push(DialogAnswer::pick(RGB(200, 100, 50)));
    key(zakaz, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(zakaz->CellBackColor(), RGB(200, 100, 50));

    // Only the order grid has it.
    showTab(Main::TabPrice);
    // The two earlier calls are removed, so an empty list proves that the price grid opened no
    // dialog.
    dialogs.clear();
    key(price, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(CellEditor, LoaderClosesTheBoxWithoutWriting)
{
    price->setRow(4);
    price->setCol(7);
    EditCell(QStringLiteral("price"));
    type(main->txtEditPrice, QStringLiteral("5"));
    CloseCellEditOf(*price);
    EXPECT_FALSE(CellEditOpen(QStringLiteral("price")));
    // Moving the current cell would commit an edit that was still open. The cell keeps its first
    // value, 4 % 3 = 1, so the typed 5 was dropped for good.
    price->setRow(6);
    EXPECT_EQ(price->TextMatrix(4, 7), QStringLiteral("1"));
}

} // namespace
} // namespace vendaro::test
