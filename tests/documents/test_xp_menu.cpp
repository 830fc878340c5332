// The flat popup menu: its geometry to the pixel, what it draws and the hilight rules.
#include "documents/xp_menu.h"
#include "platform/textnum.h"
#include "shell/program.h"
#include "testenv.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace vendaro {
namespace {

QRgb Rgb(int32_t colour) { return ToQColor(colour).rgb(); }

constexpr int32_t kBack = 0xF7F8F9, kFrame = 0x666666, kStrip = 0xD1D8D8, kFill = 0xD2BDB6,
                  kLine = 0x6A240A;

struct XPMenuTest : ::testing::Test {
    Program program;
    clsXPMenu menu;
    clsXPMenu sub;

    void TearDown() override { clsXPMenu::KillAllMenus(); }

    // Four text items and a separator, as the short action menus have them.
    void BuildShort(bool sidePicture = true)
    {
        menu.Init(QStringLiteral("Short"), true, &MenuImageList(), sidePicture, 2);
        for (const char* t : {"Предпросмотр", "Печать", "Изменить"})
            menu.AddItem(QString::fromUtf8(t), 0, true, false, false, nullptr);
        menu.AddItem(QString(), 0, true, true, false, nullptr);
        menu.AddItem(QStringLiteral("Выход"), 0, true, false, false, nullptr);
    }
    // A main menu of two popup items sharing one submenu, a disabled item, a separator and
    // a text item.
    void BuildWithSubmenu()
    {
        sub.Init(QStringLiteral("Sub"), false, &MenuImageList(), false, 0);
        sub.AddItem(QStringLiteral("Предпросмотр"), 0, true, false, false, nullptr);
        sub.AddItem(QStringLiteral("Печать"), 3, true, false, false, nullptr);
        menu.Init(QStringLiteral("Main"), true, &MenuImageList(), true, 1);
        menu.AddItem(QStringLiteral("Счет"), 0, true, false, true, &sub);
        menu.AddItem(QStringLiteral("Договор"), 0, true, false, true, &sub);
        menu.AddItem(QStringLiteral("Закрыто"), 0, false, false, false, nullptr);
        menu.AddItem(QString(), 0, true, true, false, nullptr);
        menu.AddItem(QStringLiteral("Выход"), 0, true, false, false, nullptr);
    }
    int Row() const { return menu.itemHeight() + 8; }
    const QImage& Buffer(clsXPMenu& m) { return m.MenuForm().picMenuBuffer; }
};

TEST_F(XPMenuTest, FontIsABoldSansSerifOfTheMenuFontsPixelSize)
{
    const QFont f = clsXPMenu::MenuFont();
    const QFontInfo info(f);
    EXPECT_EQ(info.pixelSize(), 11); // 8.25 pt at 96 dpi
    EXPECT_TRUE(info.bold());
    // Cyrillic letters come from the font itself, not as boxes.
    EXPECT_TRUE(QFontMetrics(f).inFont(QChar(0x0414))); // Д
    EXPECT_TRUE(QFontMetrics(f).inFont(QChar(0x044B))); // ы
    BuildShort();
    EXPECT_EQ(menu.itemHeight(), static_cast<int>(std::nearbyint(QFontMetricsF(f).lineSpacing())));
    EXPECT_GE(menu.itemHeight(), 11);
    EXPECT_LE(menu.itemHeight(), 16);
}

TEST_F(XPMenuTest, HeightCountsSeparatorsAndMargins)
{
    BuildShort();
    EXPECT_EQ(menu.GetHeight(), 3 + 4 * Row() + 9 + 4);
    menu.Init(QStringLiteral("Empty"), true, nullptr, false, 0);
    EXPECT_EQ(menu.GetHeight(), 7);
    menu.AddItem(QString(), 0, true, true, false, nullptr);
    menu.AddItem(QString(), 0, true, true, false, nullptr);
    EXPECT_EQ(menu.GetHeight(), 3 + 9 + 9 + 4);
}

TEST_F(XPMenuTest, RowEdgesBelongToTheUpperRow)
{
    BuildShort();
    const int r = Row();
    const int sepTop = 3 + 3 * r, lastTop = sepTop + 9, bottom = lastTop + r;
    struct Case { double y; int item; };
    const Case cases[] = {
        {-1, 0}, {0, 0}, {2, 0}, {2.99, 0}, {3, 1}, {3 + r - 0.5, 1}, {3.0 + r, 1},
        {3 + r + 0.01, 2}, {3.0 + 2 * r, 2}, {3 + 2 * r + 0.5, 3}, {double(sepTop), 3},
        {sepTop + 0.5, 4}, {sepTop + 9.0, 4}, {sepTop + 9.5, 5}, {double(bottom), 5},
        {bottom + 0.5, 0}, {double(menu.GetHeight()), 0}, {1e6, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(menu.GetHilightedItem(static_cast<float>(c.y)), c.item) << "y = " << c.y;
}

TEST_F(XPMenuTest, WidthIsTheWidestTextPlusMarginsAndTheArrowOfAPopup)
{
    const QFontMetricsF fm(clsXPMenu::MenuFont());
    const auto width = [&](const QString& t) {
        return static_cast<int>(std::nearbyint(fm.horizontalAdvance(t) + 43));
    };
    menu.Init(QStringLiteral("W"), true, nullptr, false, 0);
    menu.AddItem(QStringLiteral("Печать"), 0, true, false, false, nullptr);
    EXPECT_EQ(menu.menuWidth(), width(QStringLiteral("Печать")));
    menu.AddItem(QStringLiteral("Предпросмотр"), 0, true, false, false, nullptr);
    EXPECT_EQ(menu.menuWidth(), width(QStringLiteral("Предпросмотр")));
    menu.AddItem(QStringLiteral("Оч"), 0, true, false, false, nullptr); // narrower: no change
    EXPECT_EQ(menu.menuWidth(), width(QStringLiteral("Предпросмотр")));
    // A popup item needs the arrow (13 pixels) and 8 more.
    menu.AddItem(QStringLiteral("Предпросмотр"), 0, true, false, true, &sub);
    EXPECT_EQ(menu.menuWidth(), width(QStringLiteral("Предпросмотр")) + 13 + 8);
    // A new list forgets the old width.
    menu.Init(QStringLiteral("W"), true, nullptr, false, 0);
    menu.AddItem(QStringLiteral("Оч"), 0, true, false, false, nullptr);
    EXPECT_EQ(menu.menuWidth(), width(QStringLiteral("Оч")));
}

TEST_F(XPMenuTest, ItemQueriesOutsideTheListAreEmpty)
{
    BuildWithSubmenu();
    EXPECT_EQ(menu.GetItemText(1), QStringLiteral("Счет"));
    EXPECT_EQ(menu.GetItemText(4), QString());
    for (int16_t n : {int16_t(0), int16_t(-1), int16_t(6), int16_t(32767)}) {
        EXPECT_EQ(menu.GetItemText(n), QString()) << n;
        EXPECT_FALSE(menu.IsTextItem(n)) << n;
    }
    // Only an enabled plain item is a text item.
    EXPECT_FALSE(menu.IsTextItem(1)); // popup
    EXPECT_FALSE(menu.IsTextItem(3)); // disabled
    EXPECT_FALSE(menu.IsTextItem(4)); // separator
    EXPECT_TRUE(menu.IsTextItem(5));
}

TEST_F(XPMenuTest, DrawsFrameStripSidePictureAndItemsInTheirColours)
{
    BuildShort();
    menu.ShowMenu(100, 100);
    const QImage& b = Buffer(menu);
    const int w = menu.menuWidth(), h = menu.GetHeight();
    ASSERT_EQ(b.size(), QSize(w, h));
    EXPECT_EQ(menu.MenuForm().size(), QSize(w, h));
    for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                           QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2),
                           QPoint(w - 1, h / 2)})
        EXPECT_EQ(b.pixel(p), Rgb(kFrame)) << p.x() << "," << p.y();
    // The side picture lies over the strip, inside the frame, and a line closes it.
    const QImage banner = MenuImageList().picture(2);
    EXPECT_EQ(b.pixel(1, 1), banner.pixel(0, 0));
    EXPECT_EQ(b.pixel(24, h - 2), banner.pixel(23, h - 3));
    for (int y = 1; y < h - 1; ++y)
        ASSERT_EQ(b.pixel(25, y), Rgb(kFrame)) << y;
    // Background right of the strip, between texts.
    EXPECT_EQ(b.pixel(28, 2), Rgb(kBack));
    EXPECT_EQ(b.pixel(w - 2, h - 2), Rgb(kBack));
    // The separator line sits 4 below its row's top, from x 26 to the frame.
    const int sepY = 3 + 3 * Row() + 4;
    EXPECT_EQ(b.pixel(26, sepY), Rgb(kStrip));
    EXPECT_EQ(b.pixel(w - 2, sepY), Rgb(kStrip));
    EXPECT_EQ(b.pixel(w / 2, sepY - 1), Rgb(kBack));
    // Item texts are black: some dark pixels in the first row's text box.
    int dark = 0;
    for (int y = 3 + 4; y < 3 + 4 + menu.itemHeight(); ++y)
        for (int x = 32; x < w - 4; ++x)
            dark += qGray(b.pixel(x, y)) < 80;
    EXPECT_GT(dark, 20);
}

TEST_F(XPMenuTest, WithoutSidePictureTheStripShows)
{
    BuildShort(false);
    menu.ShowMenu(0, 0);
    const QImage& b = Buffer(menu);
    const int h = menu.GetHeight();
    for (const QPoint p : {QPoint(1, 1), QPoint(24, 1), QPoint(24, h - 2), QPoint(12, h / 2)})
        EXPECT_EQ(b.pixel(p), Rgb(kStrip)) << p.x() << "," << p.y();
    EXPECT_EQ(b.pixel(25, h / 2), Rgb(kBack));
    // The separator starts at 24.
    EXPECT_EQ(b.pixel(24, 3 + 3 * Row() + 4), Rgb(kStrip));
}

TEST_F(XPMenuTest, HilightBoxAndIconAndArrowAreDrawnWhereTheyBelong)
{
    BuildWithSubmenu();
    menu.ShowMenu(200, 100);
    menu.setHilightedItem(2);
    const QImage& b = Buffer(menu);
    const int w = menu.menuWidth(), r = Row(), top = 3 + r;
    EXPECT_EQ(menu.hilightTop(), top);
    // Outline from x 28 (side picture: 25 + 3) to w - 4, from the row's top to its bottom.
    for (const QPoint p : {QPoint(28, top), QPoint(w - 4, top), QPoint(28, top + r),
                           QPoint(w - 4, top + r), QPoint(28, top + r / 2)})
        EXPECT_EQ(b.pixel(p), Rgb(kLine)) << p.x() << "," << p.y();
    EXPECT_EQ(b.pixel(29, top + 1), Rgb(kFill));
    EXPECT_EQ(b.pixel(27, top + 1), Rgb(kBack));
    EXPECT_EQ(b.pixel(w - 3, top + 1), Rgb(kBack));
    // The arrow: a filled triangle in RGB(0, 0, 200) right of the text, in both popup rows.
    const QRgb arrow = qRgb(0, 0, 200);
    for (int row = 0; row < 2; ++row) {
        int blue = 0;
        const int y0 = 3 + row * r;
        for (int y = y0; y < y0 + r; ++y)
            for (int x = w - 17; x < w - 4; ++x)
                blue += b.pixel(x, y) == arrow;
        EXPECT_EQ(blue, 16) << "row " << row + 1; // 1 + 2 + 3 + 4 + 3 + 2 + 1
    }
    // The submenu shows icon 3 on the hilight's background once its item is hilighted.
    sub.setHilightedItem(2);
    const QImage& s = Buffer(sub);
    const QImage icon = MenuImageList().picture(3);
    const int iy = 3 + Row() + (sub.itemHeight() - 8) / 2;
    int same = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            same += qAlpha(icon.pixel(x, y)) == 255 && s.pixel(6 + x, iy + y) == icon.pixel(x, y);
    EXPECT_GT(same, 60);
    // Its clear corner shows the hilight's colour.
    ASSERT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(s.pixel(6, iy), Rgb(kFill));
}

TEST_F(XPMenuTest, SeparatorAndDisabledItemsGetNoHilightBox)
{
    BuildWithSubmenu();
    menu.ShowMenu(200, 100);
    const QImage before = Buffer(menu).copy();
    for (int16_t item : {int16_t(3), int16_t(4)}) {
        menu.setHilightedItem(item);
        EXPECT_EQ(menu.GetHilightNum(), item);
        EXPECT_EQ(Buffer(menu), before) << "item " << item;
    }
}

TEST_F(XPMenuTest, SubmenuFollowsThePopupItemAndClosesOnADisabledItem)
{
    BuildWithSubmenu();
    menu.ShowMenu(200, 100);
    QApplication::processEvents();
    const QRect parent = menu.MenuForm().geometry();
    menu.setHilightedItem(1);
    ASSERT_TRUE(sub.IsVisible());
    EXPECT_TRUE(menu.PopupShown());
    EXPECT_EQ(sub.MenuForm().pos(), QPoint(parent.x() + parent.width() - 5, parent.y() + 3));
    // Another popup item with the same submenu: closed and shown again at the new row.
    menu.setHilightedItem(2);
    ASSERT_TRUE(sub.IsVisible());
    EXPECT_EQ(sub.MenuForm().pos(), QPoint(parent.right() + 1 - 5, parent.y() + 3 + Row()));
    // The same item again: nothing moves.
    sub.MoveMenu(15 * 10, 15 * 20);
    menu.setHilightedItem(2);
    EXPECT_EQ(sub.MenuForm().pos(), QPoint(10, 20));
    // A disabled item closes it.
    menu.setHilightedItem(3);
    EXPECT_FALSE(sub.IsVisible());
    EXPECT_FALSE(sub.MenuForm().isVisible());
    EXPECT_FALSE(menu.PopupShown());
    // Cleared, and a number outside the list changes nothing.
    menu.setHilightedItem(-1);
    EXPECT_EQ(menu.GetHilightNum(), -1);
    menu.setHilightedItem(0);
    menu.setHilightedItem(99);
    EXPECT_EQ(menu.GetHilightNum(), -1);
}

TEST_F(XPMenuTest, HilightInAMenuNotOnShowShowsNothing)
{
    BuildWithSubmenu();
    menu.setHilightedItem(5);
    menu.setHilightedItem(1);
    EXPECT_FALSE(menu.MenuForm().isVisible());
    EXPECT_FALSE(sub.IsVisible());
    EXPECT_FALSE(sub.MenuForm().isVisible());
}

TEST_F(XPMenuTest, ShowMenuOnAShownMenuDoesNotMoveIt)
{
    BuildShort();
    menu.ShowMenu(40, 50);
    EXPECT_EQ(menu.MenuForm().pos(), QPoint(40, 50));
    menu.ShowMenu(300, 300);
    EXPECT_EQ(menu.MenuForm().pos(), QPoint(40, 50));
    EXPECT_TRUE(menu.MenuForm().tmrActive->isActive());
    menu.UnloadMenu();
    EXPECT_FALSE(menu.MenuForm().isVisible());
    EXPECT_FALSE(menu.MenuForm().tmrActive->isActive());
    EXPECT_EQ(menu.GetHilightNum(), 0);
}

TEST_F(XPMenuTest, KillAllMenusClosesEveryMenuWindow)
{
    BuildWithSubmenu();
    menu.ShowMenu(10, 10);
    menu.setHilightedItem(1);
    ASSERT_TRUE(sub.IsVisible());
    clsXPMenu loose; // a window whose menu went away is passed over
    loose.Init(QStringLiteral("Loose"), true, nullptr, false, 0);
    clsXPMenu::KillAllMenus();
    for (const frmXPMenu* w : frmXPMenu::windows())
        EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_FALSE(sub.IsVisible());
}

TEST_F(XPMenuTest, NoImageListOrAMissingPictureLeavesThemOut)
{
    XPImageList empty;
    menu.Init(QStringLiteral("NoPics"), true, &empty, true, 7);
    menu.AddItem(QStringLiteral("Печать"), 9, true, false, false, nullptr);
    menu.ShowMenu(0, 0);
    menu.setHilightedItem(1);
    const QImage& b = Buffer(menu);
    EXPECT_EQ(b.pixel(1, 1), Rgb(kStrip));
    EXPECT_EQ(b.pixel(8, 3 + 4), Rgb(kStrip));
    EXPECT_EQ(b.pixel(25, 2), Rgb(kFrame));
    // An empty menu is never shown.
    clsXPMenu none;
    none.Init(QStringLiteral("None"), true, nullptr, false, 0);
    none.ShowMenu(0, 0);
    EXPECT_FALSE(none.IsVisible());
    EXPECT_FALSE(none.MenuForm().isVisible());
}

TEST(XPImageListTest, BannersCarryTheirWordsAndTheIconsAreSmall)
{
    const XPImageList& list = MenuImageList();
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.picture(1).size(), QSize(24, 228));
    EXPECT_EQ(list.picture(2).size(), QSize(24, 100));
    EXPECT_EQ(list.picture(3).size(), QSize(16, 16));
    EXPECT_EQ(list.picture(4).size(), QSize(16, 16));
    EXPECT_TRUE(list.picture(0).isNull());
    EXPECT_TRUE(list.picture(5).isNull());
    // White letters on the blue: the longer word leaves more of them, and they run along
    // the banner, not across it.
    const auto white = [](const QImage& img, QRect* box) {
        int n = 0;
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) > 200) {
                    ++n;
                    r |= QRect(x, y, 1, 1);
                }
        *box = r;
        return n;
    };
    QRect docs, excel;
    const int nDocs = white(list.picture(1), &docs), nExcel = white(list.picture(2), &excel);
    EXPECT_GT(nExcel, 40);
    EXPECT_GT(nDocs, 2 * nExcel);
    EXPECT_GT(docs.height(), 3 * docs.width());
    EXPECT_GT(excel.height(), 2 * excel.width());
    // Written from the bottom.
    EXPECT_GT(docs.bottom(), 228 - 16);
    EXPECT_GT(excel.bottom(), 100 - 16);
}

} // namespace
} // namespace vendaro
