/*
 * Drives the main window's category and brand boxes and the name tip over a short fixed price
 * list. Choosing a category walks the grid, fills the brand box and leaves the current cell where
 * the walk stopped; choosing a brand then scrolls to the first matching name below that category,
 * so the category has to be chosen first. The tip tests set the current cell, pass a mouse press
 * to the grid's handler and look at the tip box and its timer. Row numbers in the checks are
 * positions in that list.
 */
#include "test_price_fixture.h"

#include "catalogue/navigation.h"
#include "platform/picturebox.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

namespace vendaro::test {
namespace {

// Lines 1 to 12 with VisNone off.
std::vector<QStringList> NavigationList()
{
    // Grid row 0 is the heading, so line n sits in row n. Each mark here is m, m1 or V, so nothing
    // is hidden and the numbering has no gaps. Inserting a line shifts the rows the tests expect.
    return {
        {"Процессоры", "m", "", ""},        // 1
        {"Intel", "m1", "", ""},            // 2
        {"AMD", "V", "100", ""},            // 3: goods named like the brand below
        {"AMD", "m1", "", ""},              // 4
        {"AMD Ryzen 5", "V", "9000", ""},   // 5
        {"Корпуса", "m", "", ""},           // 6: no brand headings
        {"Корпус ATX", "V", "3000", ""},    // 7
        {"Мыши", "m", "", ""},              // 8: the last category
        {"Logitech", "m1", "", ""},         // 9
        {"Мышь Logitech M90", "V", "400", ""},
        {"A4Tech", "m1", "", ""},           // 11
        {"Мышь A4Tech OP-720", "V", "350", ""},
    };
}

struct Navigation : PriceFixture {
    // The base set-up comes first because main is used right after it. The window must be shown,
    // since a child widget of a hidden window never reports itself visible and the tip checks
    // would fail.
    void SetUp() override
    {
        PriceFixture::SetUp();
        main->show();
        load(NavigationList());
        ASSERT_EQ(PriceData().PriceRows, 12);
    }
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand.
    void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

TEST_F(Navigation, CategoryListsItsBrandsUpToTheNextCategory)
{
    choose(main->Combo1, QStringLiteral("Процессоры"));
    EXPECT_EQ(ComboItems(main->Combo2), QStringList({"Intel", "AMD"}));
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(grid().Row(), 6);  // the next category heading, the last row looked at
}

TEST_F(Navigation, LastCategoryCollectsBrandsDownToTheLastLine)
{
    const int topBefore = grid().TopRow();
    choose(main->Combo1, QStringLiteral("Мыши"));
    EXPECT_EQ(ComboItems(main->Combo2), QStringList({"Logitech", "A4Tech"}));
    // No heading follows, so the walk ends on the last line, 12.
    EXPECT_EQ(grid().Row(), PriceData().PriceRows);
    EXPECT_EQ(grid().Col(), 1);
    // The grid is short enough to show whole: the top row cannot move past its end.
    EXPECT_GE(grid().TopRow(), topBefore);
}

TEST_F(Navigation, CategoryWithoutBrandsAndUnknownCategory)
{
    // An item from an earlier choice must disappear even when the new category has no brands to
    // put in its place.
    main->Combo2->addItem(QStringLiteral("left over"));
    choose(main->Combo1, QStringLiteral("Корпуса"));
    EXPECT_TRUE(ComboItems(main->Combo2).isEmpty());
    EXPECT_EQ(grid().Row(), 8);

    // The walk is called directly because the box cannot offer an unknown name. Row 3 differs from
    // the 8 left by the previous walk, so a moved cell would show.
    grid().setRow(3);
    const int top = grid().TopRow();
    EXPECT_TRUE(WalkPriceCategory(grid(), PriceData().PriceRows, QStringLiteral("Нет такой")).isEmpty());
    EXPECT_EQ(grid().TopRow(), top);
    EXPECT_EQ(grid().Row(), 3);
}

TEST_F(Navigation, BrandJumpTakesTheFirstNameAfterTheCategory)
{
    // Long enough that every jump has room below it.
    std::vector<QStringList> lines = NavigationList();
    lines.push_back({"Клавиатуры", "m", "", ""});  // 13
    lines.push_back({"AMD", "m1", "", ""});        // 14
    for (int i = 0; i < 60; ++i)
        lines.push_back({QStringLiteral("Клавиатура %1").arg(i), "V", "100", ""});
    load(lines);

    choose(main->Combo1, QStringLiteral("Процессоры"));
    grid().setTopRow(30);
    grid().setRow(7);
    choose(main->Combo2, QStringLiteral("AMD"));
    // Line 3, goods named "AMD", comes before the brand heading of line 4.
    EXPECT_EQ(grid().TopRow(), 3);
    EXPECT_EQ(grid().Row(), 7);  // the current cell stays

    // The same brand name under a later category: the search starts after that category.
    choose(main->Combo1, QStringLiteral("Клавиатуры"));
    EXPECT_EQ(ComboItems(main->Combo2), QStringList({"AMD"}));
    grid().setTopRow(40);
    choose(main->Combo2, QStringLiteral("AMD"));
    EXPECT_EQ(grid().TopRow(), 14);

    // A brand not found after the category leaves the grid where it is.
    WalkPriceMarka(grid(), PriceData().PriceRows, QStringLiteral("Клавиатуры"), QStringLiteral("Intel"));
    EXPECT_EQ(grid().TopRow(), 14);
}

TEST_F(Navigation, NameTipFollowsTheClickAndHidesAfterThreeSeconds)
{
    FlexGrid& g = grid();
    g.setRow(5);
    g.setCol(1);
    main->Flex1_MouseDown(flex::LeftButton, 0, 1500, 600);
    PictureBox& tip = *main->PicTip;
    ASSERT_TRUE(tip.isVisible());
    EXPECT_TRUE(main->Timer1->isActive());
    EXPECT_EQ(main->Timer1->interval(), 3000);
    const QString name = QStringLiteral("AMD Ryzen 5");
    const QFontMetrics metrics(tip.drawFont());
    EXPECT_EQ(tip.width(), int(std::lround(1.05 * metrics.horizontalAdvance(name))));
    EXPECT_EQ(tip.height(), int(std::lround(1.4 * metrics.height())));
    EXPECT_GT(tip.width(), 50);
    const QPoint gridAt = g.mapTo(main.get(), QPoint());
    // The press position and offsets are in twips, the widget's in pixels. The sum is made in
    // twips and converted once: 210 to the right of the press and 60 above it.
    EXPECT_EQ(tip.x(), Px(Twips(gridAt.x()) + 1500 + 210));
    EXPECT_EQ(tip.y(), Px(Twips(gridAt.y()) + 600 - 60));
    EXPECT_EQ(tip.backColor(), RGB(255, 255, 192));
    // Black text on the pale yellow.
    bool dark = false;
    // One pure black pixel is enough to prove that the name was drawn; the scan stops there.
    for (int x = 0; x < tip.scaleWidth() && !dark; ++x)
        for (int y = 0; y < tip.scaleHeight() && !dark; ++y)
            dark = tip.Point(x, y) == 0;
    EXPECT_TRUE(dark);

    // Called directly to save the three seconds. The handler also stops the timer, so it does not
    // go on firing after the tip is hidden.
    main->Timer1_Timer();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(main->Timer1->isActive());

    // An empty name: a tip sized from the empty text.
    g.setRows(g.Rows());
    // The spare row below the last line, with no name: width comes from the text and drops to 0,
    // height comes from the font and stays.
    g.setRow(PriceData().PriceRows + 1);
    main->Flex1_MouseDown(flex::LeftButton, 0, 100, 100);
    EXPECT_EQ(tip.width(), 0);
    EXPECT_EQ(tip.height(), int(std::lround(1.4 * metrics.height())));
}

TEST_F(Navigation, PressOnTheOrderColumnTogglesAndShowsNoTip)
{
    int toggles = 0;
    program.hooks.ToggleZakazPrice = [&] { ++toggles; };
    grid().setRow(5);
    grid().setCol(6);
    main->Flex1_MouseDown(flex::LeftButton, 0, 100, 100);
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(main->PicTip->isVisible());
    // The right button does nothing on either column: the count stays at 1 and no tip appears.
    main->Flex1_MouseDown(flex::RightButton, 0, 100, 100);
    grid().setCol(1);
    main->Flex1_MouseDown(flex::RightButton, 0, 100, 100);
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(main->PicTip->isVisible());
}

TEST_F(Navigation, RealClickOnANameShowsTheTip)
{
    FlexGrid& g = grid();
    const QRect cell = g.cellRect(3, 1);
    // The click goes to the child widget lying under the cell, so the point is mapped from the
    // grid's coordinates into that child's.
    QWidget* target = g.childAt(cell.center());
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&g, cell.center()));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_TRUE(main->PicTip->isVisible());
    // qWait keeps the event loop running, which the real 3000 ms timer needs in order to fire; 200
    // ms are left as margin.
    QTest::qWait(3200);
    EXPECT_FALSE(main->PicTip->isVisible());
}

} // namespace
} // namespace vendaro::test
