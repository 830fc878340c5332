/*
 * Checks the main window: its designed layout, the wheel, the notices of a tab change, hiding to
 * the tray, the help and about buttons and the look of the gradient buttons. Tests that need a
 * window get `main`, its `program` and the list `posted`, where the window's notices gather, from
 * FrameFixture. Wheel turns and minimising act through the window procedure, so a test installs it
 * before using them. A wheel turn moves the grid registered for the current tab; minimising starts
 * Timer3, which hides the window, and the tray event shows it again. Actions outside the window
 * are caught by filling the program's hooks or its list of viewers before the click.
 */
#include "platform/flexgrid.h"
#include "platform/gradbutton.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/startup.h"
#include "test_main_window_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTest>

using namespace vendaro;
using vendaro::test::FrameFixture;

namespace {

using MainWindowTest = FrameFixture;

TEST_F(MainWindowTest, FrameAsDesigned)
{
    EXPECT_EQ(main->windowTitle(), "Вендаро");
    // Sizes are given in the units of the design and go through Px, as the window's own do. Equal
    // minimum and maximum sizes make the frame fixed, which fits the missing maximise button
    // below.
    EXPECT_EQ(main->size(), QSize(Px(11910), Px(8265)));
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    const auto flags = main->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(main->windowIcon().isNull());
    EXPECT_EQ(main->BackColor(), RGB(0, 128, 0));

    // The disabled Command1 is the strip behind the toolbar. The buttons start at 30 and are 735
    // high, so they end at 765, inside its 800.
    EXPECT_EQ(main->Command1->geometry(), QRect(0, 0, Px(11895), Px(800)));
    EXPECT_FALSE(main->Command1->isEnabled());
    // A pointer to member lets one loop check four different fields of Main; top, width and height
    // are the same for all four buttons, so only `left` varies.
    struct Button {
        GradButton* Main::*member;
        int left;
        const char* caption;
        const char* tip;
    };
    const Button buttons[] = {
        {&Main::cmdImport, 120, "Импорт", "Импорт нового прайса с товаром."},
        {&Main::cmdUpdate, 870, "Обнов.", "Обновление прайса."},
        {&Main::cmdHelp, 1620, "Помощь", "Помощь по программе."},
        {&Main::cmdAbout, 2375, "About", "Об авторах."},
    };
    for (const Button& b : buttons) {
        GradButton* button = (*main).*b.member;
        EXPECT_EQ(button->geometry(), QRect(Px(b.left), Px(30), Px(735), Px(735))) << b.caption;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip));
    }

    EXPECT_EQ(main->SSTab1->geometry(), QRect(0, Px(840), Px(11895), Px(7335)));
    const QStringList captions = {" Прайс", " Заказ", " Склад", " Клиенты", "Прайс-печать",
                                  " Настройки", " Модуль", " Журналы", " Фирма", " Ценники",
                                  "Проверка", " Конструктор"};
    // Asserted, not expected, because the loop below reads both lists by the same index.
    ASSERT_EQ(main->SSTab1->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(main->SSTab1->tabText(i), captions[i]);
    // The 300 ms are set from the beginning, but the timer stands still until the window is
    // minimised.
    EXPECT_EQ(main->Timer3->interval(), 300);
    EXPECT_FALSE(main->Timer3->isActive());
    EXPECT_EQ(main->cSysTray1->toolTip(), "Vendaro v3.0");
}

TEST_F(MainWindowTest, AllTwelveTabsShowOnOneRow)
{
    // The tab row gets its final layout only once the window is shown and its events have run.
    main->show();
    QApplication::processEvents();
    QTabBar* bar = main->SSTab1->tabBar();
    const int last = bar->count() - 1;
    // The last tab ends inside the width, so no tab is pushed out of sight; equal tops then show
    // that the row did not wrap.
    EXPECT_LE(bar->tabRect(last).right(), main->SSTab1->width());
    EXPECT_EQ(bar->tabRect(0).top(), bar->tabRect(last).top());
}

TEST_F(MainWindowTest, ControlsOfOtherTabsStandWhereTheirTabShowsThem)
{
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabCennic);
    QApplication::processEvents();
    // Text27 sits on a page inside the tab control. Mapping its corner to SSTab1 adds the offset
    // of that page, and the designed numbers are measured from there.
    const QRect r(main->Text27->mapTo(main->SSTab1, QPoint(0, 0)), main->Text27->size());
    EXPECT_EQ(r, QRect(Px(8640), Px(4440), Px(2415), Px(320)));
}

TEST(Wheel, TableOfTopRows)
{
    // An empty `expected` means that the tab does not scroll at all, which differs from a step of
    // 0, where the answer is the old top row.
    struct Case {
        int tab, top, rows, step;
        bool down;
        std::optional<int> expected;
    };
    // Down gives the smaller of top + step and rows - 1: from 98 by 3 is 101, cut to 99. Up gives
    // the larger of top - step and the tab's first row, which is 1 on tabs 0 and 9, 2 on tab 2 and
    // 0 on tab 10: from 4 by 3 on tab 2 is 1, raised to 2.
    const Case cases[] = {
        // Down: top + step, but never past the last row.
        {0, 10, 100, 3, true, 13},
        {0, 96, 100, 3, true, 99},
        {0, 98, 100, 3, true, 99},
        {2, 10, 100, 3, true, 13},
        {9, 10, 100, 3, true, 13},
        {10, 10, 100, 3, true, 13},
        {0, 1, 50, 200, true, 49},
        // Up: back by the step, down to the first row below the header rows.
        {0, 10, 100, 3, false, 7},
        {0, 4, 100, 3, false, 1},
        {0, 3, 100, 3, false, 1},
        {2, 5, 100, 3, false, 2},
        {2, 4, 100, 3, false, 2},
        {9, 4, 100, 3, false, 1},
        {10, 3, 100, 3, false, 0},
        {10, 2, 100, 3, false, 0},
        {0, 49, 50, 200, false, 1},
        {2, 49, 50, 200, false, 2},
        // Step 0 leaves the grid where it is.
        {0, 10, 100, 0, true, 10},
        {0, 10, 100, 0, false, 10},
        {10, 0, 100, 0, false, 0},
        // Other tabs scroll nothing.
        {1, 10, 100, 3, true, std::nullopt},
        {5, 10, 100, 3, false, std::nullopt},
        {11, 10, 100, 3, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WheelTopRow(c.tab, c.top, c.rows, c.step, c.down), c.expected)
            << "tab " << c.tab << " top " << c.top << " step " << c.step << (c.down ? " down" : " up");
}

// Puts a grid of 50 rows with one header row on the price tab, so its top row starts at 1.
struct WheelTest : FrameFixture {
    FlexGrid* grid = nullptr;
    void SetUp() override
    {
        // First, because it makes the window the grid is placed on.
        FrameFixture::SetUp();
        grid = new FlexGrid;
        grid->setCols(3);
        grid->setRows(50);
        grid->setFixedRows(1);
        // Each row carries its own number in column 1, so a row can be told by its text.
        for (int r = 0; r < 50; ++r)
            grid->setTextMatrix(r, 1, QString::number(r));
        main->placeOnTab(Main::TabPrice, grid, 120, 600, 11000, 3000);
        // Placing the grid is not enough: the wheel finds it by this registration under the tab.
        main->setWheelGrid(Main::TabPrice, grid);
        InstallWindowProc(*main);
        main->show();
        QApplication::processEvents();
    }
    // One wheel turn as the window system delivers it, over the middle of `over`.
    void turn(QWidget* over, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
              Qt::MouseButtons buttons = Qt::NoButton)
    {
        // The delta follows Qt's count, where 120 is one notch and a negative value turns down.
        test::SendWheel(over, QPointF(over->width() / 2.0, over->height() / 2.0), delta, mods, buttons);
    }
};

TEST_F(WheelTest, NotchesScrollTheGridOfTheCurrentTab)
{
    // With a step of 3 the top row goes 1, 4, 7 and back to 4.
    Settings().ScrollStep = 3;
    // The widget under the middle of the grid is the one that would really get the event, not the
    // grid around it.
    QWidget* viewport = grid->childAt(grid->width() / 2, grid->height() / 2);
    ASSERT_NE(viewport, nullptr);
    ASSERT_EQ(grid->TopRow(), 1);
    turn(viewport, -120);
    EXPECT_EQ(grid->TopRow(), 4);
    turn(viewport, -120);
    EXPECT_EQ(grid->TopRow(), 7);
    turn(viewport, 120);
    EXPECT_EQ(grid->TopRow(), 4);

    // Wherever the mouse is: the toolbar scrolls the price grid too.
    turn(main->cmdHelp, -120);
    EXPECT_EQ(grid->TopRow(), 7);

    // Only a plain single notch acts.
    turn(viewport, -240);
    // Half a notch is dropped and not saved up: together with the turns around it nothing moves
    // the grid from row 7.
    turn(viewport, -60);
    turn(viewport, -120, Qt::ControlModifier);
    turn(viewport, -120, Qt::ShiftModifier);
    turn(viewport, -120, Qt::NoModifier, Qt::LeftButton);
    EXPECT_EQ(grid->TopRow(), 7);

    // On a tab without a wheel grid nothing scrolls.
    main->SSTab1->setCurrentIndex(Main::TabZakaz);
    // The price grid is still registered, but for a tab that is not the current one.
    turn(main->cmdHelp, -120);
    EXPECT_EQ(grid->TopRow(), 7);
}

TEST_F(WheelTest, TheTabRowNeverTakesTheWheel)
{
    Settings().ScrollStep = 3;
    // A QTabBar left to itself changes the tab on a wheel turn, and such a change would post a
    // notice and might ask the warehouse question.
    QTabBar* row = main->SSTab1->tabBar();
    ASSERT_EQ(main->SSTab1->currentIndex(), Main::TabPrice);
    // Over the tab row the wheel scrolls the current tab's grid and stays on its tab.
    turn(row, -120);
    EXPECT_EQ(main->SSTab1->currentIndex(), Main::TabPrice);
    EXPECT_EQ(grid->TopRow(), 4);
    turn(row, 120);
    EXPECT_EQ(main->SSTab1->currentIndex(), Main::TabPrice);
    EXPECT_EQ(grid->TopRow(), 1);

    // Next to the warehouse tab: no turn of any kind reaches it, nor its posting question.
    int prompts = 0;
    program.hooks.SkladDatePrompt = [&] { ++prompts; };
    main->SSTab1->setCurrentIndex(Main::TabZakaz);
    // Choosing the order tab posted its own notice; it is cleared so that what is left can only
    // come from the wheel.
    posted.clear();
    // Whole, double and half notches in both directions, including those the grid ignores: an
    // ignored turn must not fall through to the tab row.
    for (int delta : {-120, 120, -120, -240, 60})
        turn(row, delta);
    turn(row, -120, Qt::ControlModifier);
    turn(row, -120, Qt::NoModifier, Qt::LeftButton);
    EXPECT_EQ(main->SSTab1->currentIndex(), Main::TabZakaz);
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(posted.isEmpty()) << posted.join(", ").toStdString();

    // Without the window procedure the tab row keeps still all the same.
    RemoveWindowProc(*main);
    // The procedure is gone, so keeping the tab here cannot be its work.
    turn(row, -120);
    EXPECT_EQ(main->SSTab1->currentIndex(), Main::TabZakaz);
}

TEST_F(WheelTest, LargeStepGoesToTheEndAndBackToTheFirstRow)
{
    Settings().ScrollStep = 200;
    turn(main->cmdHelp, -120);
    const int end = grid->TopRow();
    // WheelTopRow alone would give 49 for these numbers; of the grid itself only a move away from
    // the first row is asked.
    EXPECT_GT(end, 1);
    EXPECT_EQ(grid->TextMatrix(49, 1), "49");
    // A step larger than the grid is cut at the first row below the header, so the way back ends
    // at 1 and not at 0.
    turn(main->cmdHelp, 120);
    EXPECT_EQ(grid->TopRow(), 1);
    Settings().ScrollStep = 0;
    turn(main->cmdHelp, -120);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(WheelTest, RemovedWindowProcScrollsNothing)
{
    Settings().ScrollStep = 3;
    RemoveWindowProc(*main);
    // The grid is still registered and its tab is current, so the procedure is the only thing
    // missing.
    turn(main->cmdHelp, -120);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(MainWindowTest, TabChangePostsItsNoticeFirst)
{
    int prompts = 0, lists = 0;
    program.hooks.SkladDatePrompt = [&] {
        ++prompts;
        // Checked inside the hook, while the question is being asked: the notice must already be
        // the last one posted. The previous tab is left open because only the order matters here.
        EXPECT_TRUE(posted.back().startsWith("Click <Tab> cur=2 prev=")) << posted.back().toStdString();
    };
    program.hooks.ShowControlList = [&] { ++lists; };
    main->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(posted, QStringList{"Click <Tab> cur=2 prev=0"});
    EXPECT_EQ(prompts, 0);  // the warehouse date is today's

    // Marks the warehouse date as not today's, which is the condition for the question.
    Settings().SkladDateOld = -1;
    // Tab 2 has to be left before it can be entered again, since choosing the current tab is no
    // change. The question comes on the way from 10 to 2; on the way from 0 to 2 SkladPromptDone
    // already holds it back.
    main->SSTab1->setCurrentIndex(10);
    main->SSTab1->setCurrentIndex(2);
    main->SSTab1->setCurrentIndex(0);
    main->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(prompts, 1);  // once per run, whatever the answer
    EXPECT_EQ(Settings().SkladPromptDone, -1);
    // Tab 10 was entered once, and only that shows the control list.
    EXPECT_EQ(lists, 1);
    // Five changes, five notices, in order: the list still holds the one from the first change, as
    // it was not cleared.
    EXPECT_EQ(posted, QStringList({"Click <Tab> cur=2 prev=0", "Click <Tab> cur=10 prev=2",
                                   "Click <Tab> cur=2 prev=10", "Click <Tab> cur=0 prev=2",
                                   "Click <Tab> cur=2 prev=0"}));
    EXPECT_EQ(TabNotice(11, 9), "Click <Tab> cur=11 prev=9");
}

TEST_F(MainWindowTest, MinimiseHidesToTheTrayAfter300ms)
{
    // Fixes the answer, so the test does not depend on whether the desktop it runs on has a tray.
    SetTrayAvailableOverride(true);
    InstallWindowProc(*main);
    main->show();
    main->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(main->Timer3->isActive());
    EXPECT_TRUE(main->isVisible());
    // Half of the 300 ms: the window must not vanish as soon as it is minimised.
    QTest::qWait(150);
    EXPECT_TRUE(main->isVisible());
    // Polls for up to 2 seconds, since a timer may fire late on a busy machine, and goes on as
    // soon as the window is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!main->isVisible(), 2000);
    EXPECT_FALSE(main->Timer3->isActive());
    // The minimised state is taken off while hidden; otherwise the tray would bring back a
    // minimised window.
    EXPECT_FALSE(main->isMinimized());
    EXPECT_EQ(posted, QStringList{"Window Hide"});

    main->cSysTray1_MouseEvent(1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isMinimized());
    main->cSysTray1_MouseEvent(1);  // shown already: shown and posted again
    EXPECT_EQ(posted, QStringList({"Window Hide", "Window Show", "Window Show"}));
}

TEST_F(MainWindowTest, HideWaitsForALongOperation)
{
    SetTrayAvailableOverride(true);
    InstallWindowProc(*main);
    main->show();
    {
        LongOperation busy;
        main->setWindowState(Qt::WindowMinimized);
        // More than two periods of the timer, so a hide that ignored the long operation would have
        // shown by now.
        QTest::qWait(700);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(posted.isEmpty());
    }
    // The operation ended with the block above. The window hides without being minimised again, so
    // the request was put off, not lost.
    QTRY_VERIFY_WITH_TIMEOUT(!main->isVisible(), 2000);
    EXPECT_EQ(posted, QStringList{"Window Hide"});
}

TEST_F(MainWindowTest, WithoutATrayTheWindowOnlyMinimises)
{
    SetTrayAvailableOverride(false);
    InstallWindowProc(*main);
    main->show();
    main->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(main->Timer3->isActive());
    // Longer than the 300 ms, so a timer started by mistake would have hidden the window.
    QTest::qWait(400);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(MainWindowTest, TrayActsOnlyOnItsOneEventAfterStartUp)
{
    main->hide();
    // During start-up even the right event is ignored. The same event works below once Starting is
    // 0, so this flag is what stops it.
    program.state<StartupState>().Starting = -1;
    main->cSysTray1_MouseEvent(1);
    EXPECT_FALSE(main->isVisible());
    program.state<StartupState>().Starting = 0;
    for (int other : {0, 2, 3, 4}) {
        main->cSysTray1_MouseEvent(other);
        EXPECT_FALSE(main->isVisible()) << other;
    }
    EXPECT_TRUE(posted.isEmpty());
    // Goes through the signal of the real tray icon, which shows that a plain click is passed on
    // as event 1.
    emit main->cSysTray1->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(posted, QStringList{"Window Show"});
}

TEST_F(MainWindowTest, HelpTriesTheSecondViewerWhenTheFirstCannotStart)
{
    QStringList tried;
    // A reference, so the assignments below change the list the program itself uses.
    auto& viewers = program.state<MainFrameState>().helpViewers;
    viewers = {
        [&](const QString& f) { tried << "first " + f; return false; },
        [&](const QString& f) { tried << "second " + f; return true; },
    };
    main->cmdHelp->click();
    const QString help = AppPath() + "help.html";
    // A viewer reports by its result whether it started. False sends the same file on to the next
    // one, and true ends the search, as the second half shows.
    EXPECT_EQ(tried, QStringList({"first " + help, "second " + help}));

    tried.clear();
    viewers[0] = [&](const QString& f) { tried << "first " + f; return true; };
    main->cmdHelp->click();
    EXPECT_EQ(tried, QStringList{"first " + help});

    // When neither viewer starts, the operator learns which programs were tried.
    EXPECT_TRUE(dialogs.calls().empty());
    // The list is replaced by viewers that record nothing; here only the message counts.
    viewers = {[](const QString&) { return false; }, [](const QString&) { return false; }};
    main->cmdHelp->click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Внимание"));
    EXPECT_TRUE(dialogs.calls()[0].text.contains(help));
    EXPECT_TRUE(dialogs.calls()[0].text.contains("xdg-open"));
    EXPECT_TRUE(dialogs.calls()[0].text.contains("x-www-browser"));
}

TEST(Help, DescribesEveryTab)
{
    QFile f(QStringLiteral(VENDARO_SOURCE_DIR) + "/src/shell/help/help.html");
    // The page is read from the source tree, so the check needs no installed program.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    for (const char* tab : {"Прайс", "Заказ", "Склад", "Клиенты", "Прайс-печать", "Настройки",
                            "Модуль", "Журналы", "Фирма", "Ценники", "Проверка", "Конструктор"}) {
        // The id may be any word, but the heading must hold the tab's name exactly. The names
        // stand here without the leading space some captions have.
        const QRegularExpression heading(QStringLiteral("<h2 id=\"\\w+\">Вкладка «%1»</h2>")
                                             .arg(QString::fromUtf8(tab)));
        EXPECT_TRUE(heading.match(html).hasMatch()) << tab;
    }
}

TEST_F(MainWindowTest, AboutCallsTheAboutBox)
{
    int shown = 0;
    program.hooks.About = [&] { ++shown; };
    main->cmdAbout->click();
    EXPECT_EQ(shown, 1);
    // Calling an empty function would throw, so the button has to test the hook before using it.
    program.hooks.About = nullptr;
    main->cmdAbout->click();  // not there yet: nothing happens
}

TEST_F(MainWindowTest, GradientButtonLooks)
{
    auto* b = main->cmdImport;
    main->show();
    QApplication::processEvents();
    // The pictures are for looking at; a failed save does not fail the test.
    main->grab().save(test::screenshotPath("main_frame"));
    b->grab().save(test::screenshotPath("gradbutton_normal"));

    // Property writes by name, as a skin sets them.
    EXPECT_TRUE(b->setProperty("Color1", RGB(204, 54, 0)));
    EXPECT_TRUE(b->setProperty("Color2", RGB(255, 192, 128)));
    EXPECT_TRUE(b->setProperty("Band", 7.0));
    EXPECT_TRUE(b->setProperty("Shape", 1));
    EXPECT_EQ(b->Color1(), RGB(204, 54, 0));
    EXPECT_EQ(b->Band(), 7.0);
    // The reference for the two comparisons below, taken after the last property was set.
    const QImage copper = b->grab().toImage();
    copper.save(test::screenshotPath("gradbutton_copper_circle"));
    EXPECT_NE(copper, main->cmdUpdate->grab().toImage());

    b->setDown(true);
    EXPECT_NE(b->grab().toImage(), copper);
    // Released before the button is disabled, so the difference found next comes from the disabled
    // state alone.
    b->setDown(false);
    b->setEnabled(false);
    const QImage disabled = b->grab().toImage();
    disabled.save(test::screenshotPath("gradbutton_disabled"));
    EXPECT_NE(disabled, copper);
}

} // namespace
