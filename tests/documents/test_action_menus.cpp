// The action menus: where they open, how the mouse walks through them, what a choice does.
// Real menu windows under the offscreen platform; the workbook actions are recorded.
#include "window_fixture.h"
#include "documents/action_menus.h"
#include "documents/xp_menu.h"
#include "orders/orders.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "testenv.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Stands in the global namespace, where QString lives, so that GoogleTest finds it by argument
// lookup and prints failed comparisons as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vendaro {
namespace {

// One call of a workbook action as the fixture recorded it. The defaulted comparison covers all
// three fields, so a test checks action, file and sheet at once.
struct Action {
    QString what, file;
    int sheet = 0;
    bool operator==(const Action&) const = default;
};
void PrintTo(const Action& a, std::ostream* os)
{
    *os << a.what.toStdString() << " " << a.file.toStdString() << " sheet " << a.sheet;
}

// Puts recorders in place of the workbook actions and the document makers, so a menu choice shows
// up in `done` and `made` and no workbook is opened. Menus, windows and pointer moves are real,
// which is why the tests depend on screen positions and on timers.
struct ActionMenuTest : test::WindowFixture {
    std::vector<Action> done;
    QStringList made;

    void SetUp() override
    {
        // The base goes first: it creates the main window that is moved and shown next.
        WindowFixture::SetUp();
        main->move(100, 60);
        main->show();
        QApplication::processEvents();
        // Builds a recorder for one action name. The inner lambda keeps only the pointer `what`,
        // which is enough because the names passed in are string literals.
        const auto record = [this](const char* what) {
            return [this, what](const QString& path, int16_t sheet) {
                // The application folder is cut off the front, since it is a new temporary folder
                // for each test: what stays is, for example, "baza/temp/price.xls".
                done.push_back({QString::fromLatin1(what), path.mid(AppPath().size()), sheet});
            };
        };
        State().actions = {record("preview"), record("print"), record("open")};
        for (const DocumentEntry& d : DocumentTable()) {
            // The closure below outlives this loop, so it holds its own copy of the text.
            const QString text = d.text;
            SetDocumentMaker(text, [this, text] {
                made << text;
                return true;
            });
        }
    }
    void TearDown() override
    {
        // The menus belong to the application's state and not to this fixture, so they are closed
        // by hand while the main window still exists.
        clsXPMenu::KillAllMenus();
        WindowFixture::TearDown();
        // The pointer keeps its place after a test; in the corner it is away from the points where
        // the next test opens its menus.
        QCursor::setPos(0, 0);
    }

    static ActionMenuState& State() { return App().state<ActionMenuState>(); }
    // The pointer is followed unchecked, so a test calls ShowActionMenu before it uses Menu1() or
    // Menu2().
    static clsXPMenu& Menu1() { return *State().Menu1; }
    static clsXPMenu& Menu2() { return *State().Menu2; }
    static int Row(const clsXPMenu& m) { return m.itemHeight() + 8; }
    // The middle of item n's row, on the menu's window.
    static QPoint ItemPoint(const clsXPMenu& m, int n)
    {
        // Items count from 1 while the vector counts from 0. Rows start below a margin of 3
        // pixels, and a separator is 9 pixels high. With an item height of 16 a row is 24, so item
        // 5 starts at 3 + 4 * 24 = 99 and its middle is at 111.
        int top = 3;
        for (int i = 1; i < n; ++i)
            top += m.items()[size_t(i - 1)].bSeperator ? 9 : Row(m);
        const int h = m.items()[size_t(n - 1)].bSeperator ? 9 : Row(m);
        return {m.menuWidth() / 2, top + h / 2};
    }
    // The pointer goes to a point of a menu window as the user would move it there.
    static void MoveTo(clsXPMenu& m, QPoint at)
    {
        frmXPMenu& w = m.MenuForm();
        // Both steps are needed. Setting the cursor changes the position that the menus' timers
        // look at, and mouseMove delivers the event that hilights a row. The cursor goes first so
        // that the two agree when the event is handled.
        QCursor::setPos(w.mapToGlobal(at));
        QTest::mouseMove(w.windowHandle(), at);
        QApplication::processEvents();
    }
    static void Hover(clsXPMenu& m, int n) { MoveTo(m, ItemPoint(m, n)); }
    static void ClickAt(clsXPMenu& m, QPoint at)
    {
        // The move comes first because a click acts on the row the pointer has hilighted, not on
        // one found from the click alone.
        MoveTo(m, at);
        QTest::mouseClick(m.MenuForm().windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    static int VisibleMenus()
    {
        int n = 0;
        // Counts over the list of all menu windows, so a menu left open by mistake is noticed as
        // well as the expected ones.
        for (const frmXPMenu* w : frmXPMenu::windows())
            n += w->isVisible();
        return n;
    }
    QString Temp(const char* name) const { return folder.file(QStringLiteral("baza/temp/") + name); }
};

// ---- dispatch ----

TEST_F(ActionMenuTest, ShortMenusActOnTheirWorkbookAndOnlyPriceListPrintTakesThePrintSheet)
{
    // Any value but 1 would do: the sheet 3 then shows up only where the setting is really used,
    // in the print of the price list.
    Settings().PrintSheet = 3;
    struct Case { const char* kind; const char* item; Action expected; };
    const Case cases[] = {
        {"Cennic", "Предпросмотр", {"preview", "baza/temp/cennic.xls", 1}},
        {"Cennic", "Печать", {"print", "baza/temp/cennic.xls", 1}},
        {"Cennic", "Изменить", {"open", "baza/temp/cennic.xls", 1}},
        {"Excel_PrintPrice", "Предпросмотр", {"preview", "baza/temp/price.xls", 1}},
        {"Excel_PrintPrice", "Печать", {"print", "baza/temp/price.xls", 3}},
        {"Excel_PrintPrice", "Изменить", {"open", "baza/temp/price.xls", 1}},
        {"Excel_Zakaz", "Предпросмотр", {"preview", "baza/temp/print.xls", 1}},
        {"Excel_Zakaz", "Печать", {"print", "baza/temp/print.xls", 1}},
        {"Excel_Zakaz", "Изменить", {"open", "baza/temp/print.xls", 1}},
    };
    for (const Case& c : cases) {
        done.clear();
        ShowActionMenu(QString::fromUtf8(c.kind), 300, 300);
        // The literal is two backslashes, the path of an item that stands in the main menu itself
        // and not in a submenu.
        RunMenuCommand(QStringLiteral("\\\\"), QString::fromUtf8(c.item));
        // An assertion that ends the test, because the next line reads done[0].
        ASSERT_EQ(done.size(), 1u) << c.kind << " " << c.item;
        EXPECT_EQ(done[0], c.expected) << c.kind << " " << c.item;
    }
    for (const char* kind : {"Cennic", "Excel_PrintPrice", "Excel_Zakaz"}) {
        done.clear();
        ShowActionMenu(QString::fromUtf8(kind), 300, 300);
        RunMenuCommand(QStringLiteral("\\\\"), QStringLiteral("Выход"));
        // An empty item text stands for a choice without a text and must match no action.
        RunMenuCommand(QStringLiteral("\\\\"), QString());
        EXPECT_TRUE(done.empty()) << kind;
    }
    // Across all the short menus no document maker may have run; `made` is not cleared in this
    // test, so one call anywhere would show.
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(ActionMenuTest, OrderWorkbookGoesAfterEveryItemButTheEdit)
{
    ShowActionMenu(kMenuZakaz, 300, 300);
    for (const char* item : {"Предпросмотр", "Печать", "Выход", "Изменить"}) {
        // Written anew in each round, since the round before has removed it.
        ASSERT_TRUE(test::WriteFile(Temp("print.xls"), "book"));
        RunMenuCommand(QStringLiteral("\\\\"), QString::fromUtf8(item));
        const bool kept = QString::fromUtf8(item) == QStringLiteral("Изменить");
        EXPECT_EQ(QFile::exists(Temp("print.xls")), kept) << item;
    }
    // The other kinds leave their workbooks.
    ASSERT_TRUE(test::WriteFile(Temp("cennic.xls"), "book"));
    // The kind has to change first: RunMenuCommand goes by the menu shown last, and "Выход" under
    // the order kind would remove print.xls instead of testing this file.
    ShowActionMenu(kMenuCennic, 300, 300);
    RunMenuCommand(QStringLiteral("\\\\"), QStringLiteral("Выход"));
    EXPECT_TRUE(QFile::exists(Temp("cennic.xls")));
}

TEST_F(ActionMenuTest, DocumentPathRunsItsMakerThenTheActionOnItsWorkingCopy)
{
    struct Case { const char* text; const char* copy; };
    const Case cases[] = {{"Счет", "schet.xls"},          {"Счет-фактура", "schet_factura.xls"},
                          {"Накладная", "naklad.xls"},    {"Гарант. талон", "garant.xls"},
                          {"Договор", "dogovor.xls"},     {"Приходный ордер", "prixodorder.xls"},
                          {"Расходный ордер", "rasxodorder.xls"},
                          {"Платежное поруч.", "platpor.xls"}, {"Доверенность", "doveren.xls"}};
    ShowActionMenu(kMenuDoc, 300, 300);
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        for (const char* item : {"Предпросмотр", "Печать", "Изменить"}) {
            made.clear();
            done.clear();
            // The path of a submenu item is two backslashes, the document's text and one more
            // backslash, as in \\Счет\.
            RunMenuCommand(QStringLiteral("\\\\") + text + QStringLiteral("\\"), QString::fromUtf8(item));
            EXPECT_EQ(made, QStringList{text}) << c.text;
            ASSERT_EQ(done.size(), 1u) << c.text << " " << item;
            EXPECT_EQ(done[0].file, QStringLiteral("baza/temp/") + c.copy);
            EXPECT_EQ(done[0].sheet, 1);
        }
        // `done` still holds the last item of the inner loop, "Изменить", whose action is recorded
        // as "open".
        EXPECT_EQ(done[0].what, QStringLiteral("open"));
    }
    // The main menu's "Выход", a path of another spelling, one level too deep: nothing.
    made.clear();
    done.clear();
    // The match is exact in case, in the two leading backslashes and in the closing one; each path
    // here breaks one of these or has a level too many or too few.
    for (const char* path : {"\\\\", "\\\\счет\\", "\\\\Счет", "\\Счет\\", "\\\\Счет\\Счет\\", ""})
        RunMenuCommand(QString::fromUtf8(path), QStringLiteral("Печать"));
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(done.empty());
    // The same document chosen twice is made twice.
    RunMenuCommand(QStringLiteral("\\\\Счет\\"), QStringLiteral("Предпросмотр"));
    // Neither list is cleared between the two choices, so a maker skipped for a document already
    // made would leave one entry and not two.
    RunMenuCommand(QStringLiteral("\\\\Счет\\"), QStringLiteral("Печать"));
    EXPECT_EQ(made, (QStringList{QStringLiteral("Счет"), QStringLiteral("Счет")}));
}

TEST_F(ActionMenuTest, DocumentWithoutAMakerReportsItsMissingWorkingCopy)
{
    State().actions = {}; // the shell's own workbook actions
    DocumentTable();
    for (const DocumentEntry& d : DocumentTable())
        SetDocumentMaker(d.text, {});
    // A text that is not in the document table is refused, so a misspelt registration can be
    // noticed by its result.
    EXPECT_FALSE(SetDocumentMaker(QStringLiteral("Нет такого"), [] { return true; }));
    ShowActionMenu(kMenuDoc, 300, 300);
    RunMenuCommand(QStringLiteral("\\\\Накладная\\"), QStringLiteral("Предпросмотр"));
    // Exactly one message: the missing working copy is reported once, by the real preview action,
    // with its full path.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text,
              QStringLiteral("Не найден файл !\r\n") + Temp("naklad.xls"));
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Внимание"));
}

TEST_F(ActionMenuTest, UnknownKindShowsNothingButIsTheKindFromThenOn)
{
    // A known menu is opened first so that there is something on show for the unknown kind to take
    // away.
    ShowActionMenu(kMenuCennic, 300, 300);
    ASSERT_EQ(VisibleMenus(), 1);
    ShowActionMenu(QStringLiteral("Excel_Sklad"), 300, 300);
    EXPECT_EQ(State().MenuKind, QStringLiteral("Excel_Sklad"));
    EXPECT_EQ(VisibleMenus(), 0);
    RunMenuCommand(QStringLiteral("\\\\"), QStringLiteral("Печать"));
    // With an empty kind even a valid document path finds nothing, because document paths count
    // only under the document menu.
    ShowActionMenu(QString(), 300, 300);
    RunMenuCommand(QStringLiteral("\\\\Счет\\"), QStringLiteral("Печать"));
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(ActionMenuTest, ChoiceLetsPendingEventsRunOnceBeforeItReturns)
{
    bool ran = false;
    // A zero timer fires only when events are processed. Kind and path below match nothing, so the
    // flag shows that events are processed even without an action.
    QTimer::singleShot(0, [&ran] { ran = true; });
    ShowActionMenu(QStringLiteral("Нет такого"), 0, 0);
    RunMenuCommand(QStringLiteral("\\"), QStringLiteral("Выход"));
    EXPECT_TRUE(ran);
}

// ---- the menus and where they open ----

TEST_F(ActionMenuTest, MenusHoldTheirLinesAndPictures)
{
    ShowActionMenu(kMenuDoc, 400, 400);
    const auto texts = [](const clsXPMenu& m) {
        QStringList t;
        for (const XPMenuItem& it : m.items())
            t << (it.bSeperator ? QStringLiteral("-") : it.Text);
        return t;
    };
    EXPECT_EQ(texts(Menu2()).join('|'),
              QStringLiteral("Приходный ордер|Расходный ордер|Платежное поруч.|Доверенность|Счет|"
                             "Счет-фактура|Накладная|Гарант. талон|Договор|-|Выход"));
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Menu2().items()[size_t(i)].bPopupmenu);
        // The nine documents share one submenu object; which document is meant is known only from
        // the path of the choice.
        EXPECT_EQ(Menu2().items()[size_t(i)].mnuSubitem, &Menu1());
    }
    // As a submenu Menu1 has three lines; as a main menu, further down, the same object has a
    // separator and "Выход" as well.
    EXPECT_EQ(texts(Menu1()).join('|'), QStringLiteral("Предпросмотр|Печать|Изменить"));
    EXPECT_EQ(Menu1().items()[1].IconNum, 3);
    EXPECT_EQ(Menu1().GetMenuName(), QStringLiteral("Excel_Sklad"));
    EXPECT_FALSE(Menu1().GetTypeMain());
    // The side banner: "Документы" on the document menu, "Excel" on the short ones.
    const QImage& doc = Menu2().MenuForm().picMenuBuffer;
    // Pixel (1, 1) of the menu is compared with pixel (0, 0) of the banner, which therefore starts
    // one pixel in from the corner. Comparing one pixel is enough to tell picture 1 from picture 2
    // as long as their corners differ.
    EXPECT_EQ(doc.pixel(1, 1), MenuImageList().picture(1).pixel(0, 0));
    ShowActionMenu(kMenuZakaz, 400, 400);
    EXPECT_EQ(texts(Menu1()).join('|'), QStringLiteral("Предпросмотр|Печать|Изменить|-|Выход"));
    EXPECT_TRUE(Menu1().GetTypeMain());
    EXPECT_EQ(Menu1().MenuForm().picMenuBuffer.pixel(1, 1), MenuImageList().picture(2).pixel(0, 0));
}

TEST_F(ActionMenuTest, MenusOpenAtTheCallersPointLessTheirShare)
{
    ShowActionMenu(kMenuCennic, 500, 400);
    const int h = Menu1().GetHeight();
    // A short menu is raised by a sixth of its height, the document menu by half. nearbyint rounds
    // a half to the even number: with a height of 251, 400 - 125.5 = 274.5 becomes 274.
    EXPECT_EQ(Menu1().MenuForm().pos(), QPoint(500, int(std::nearbyint(400 - h / 6.0))));
    ShowActionMenu(kMenuDoc, 500, 400);
    const int hd = Menu2().GetHeight();
    EXPECT_EQ(Menu2().MenuForm().pos(), QPoint(500, int(std::nearbyint(400 - hd / 2.0))));
    EXPECT_FALSE(Menu1().IsVisible());
    // The submenu: over the parent's right edge by 5, its top at the hilighted row.
    Hover(Menu2(), 5);
    ASSERT_TRUE(Menu1().IsVisible());
    const QRect parent = Menu2().MenuForm().geometry();
    // Item 5 has four rows above it, hence the margin of 3 plus 4 * Row.
    EXPECT_EQ(Menu1().MenuForm().pos(),
              QPoint(parent.x() + parent.width() - 5, parent.y() + 3 + 4 * Row(Menu2())));
}

TEST_F(ActionMenuTest, MenuOpensAtItsButtonAsEachCallerPlacesIt)
{
    // A button on the order tab, one in two frames on the price-print tab.
    auto* docs = main->addControl(Main::TabZakaz, new QPushButton(QStringLiteral("Документы")),
                                  "Command21", 4200, 1575, 1500, 375);
    auto* order = main->addControl(Main::TabZakaz, new QPushButton(QStringLiteral("Печать")),
                                   "cmdZakazPrint", 4200, 2100, 1500, 375);
    auto* frame2 = main->addControl(Main::TabPricePrint, new QFrame, "Frame2", 240, 600, 6000, 5000);
    auto* frame5 = new QFrame(frame2);
    frame5->setGeometry(Px(300), Px(450), Px(4000), Px(3000));
    auto* print = new QPushButton(QStringLiteral("Печать"), frame5);
    print->setGeometry(Px(1200), Px(2100), Px(1200), Px(375));
    main->SSTab1->setCurrentIndex(Main::TabZakaz);
    QApplication::processEvents();
    const QPoint outer = main->frameGeometry().topLeft();
    // For the document menu the point lies 840 units above the button's offset and then 20 pixels
    // down; the other kinds take the full offset and go 6 pixels up.
    const int tabTop = Px(840);

    ShowActionMenu(kMenuDoc, docs);
    const QPoint docPoint(outer.x() + Px(4200), outer.y() + Px(1575) - tabTop + 20);
    EXPECT_EQ(ActionMenuPoint(kMenuDoc, docs), docPoint);
    // The menu's place is reached in two steps: ActionMenuPoint gives the caller's point, then
    // showing the menu takes off its share of the height.
    EXPECT_EQ(Menu2().MenuForm().pos(),
              QPoint(docPoint.x(), int(std::nearbyint(docPoint.y() - Menu2().GetHeight() / 2.0))));

    ShowActionMenu(kMenuZakaz, order);
    const QPoint orderPoint(outer.x() + Px(4200), outer.y() + Px(2100) - 6);
    EXPECT_EQ(ActionMenuPoint(kMenuZakaz, order), orderPoint);
    EXPECT_EQ(Menu1().MenuForm().pos(),
              QPoint(orderPoint.x(), int(std::nearbyint(orderPoint.y() - Menu1().GetHeight() / 6.0))));
    EXPECT_FALSE(Menu2().IsVisible());

    // Placed the same whichever tab is open.
    main->SSTab1->setCurrentIndex(Main::TabPricePrint);
    QApplication::processEvents();
    // The offsets of the button and of both frames add up: 240 + 300 + 1200 = 1740 across and 600
    // + 450 + 2100 = 3150 down, the sums used again after the window has moved.
    EXPECT_EQ(ActionMenuPoint(kMenuPrintPrice, print),
              QPoint(outer.x() + Px(240 + 300 + 1200), outer.y() + Px(600 + 450 + 2100) - 6));
    // Moving the window moves the point with it.
    main->move(160, 90);
    QApplication::processEvents();
    EXPECT_EQ(ActionMenuPoint(kMenuPrintPrice, print),
              QPoint(main->frameGeometry().x() + Px(1740), main->frameGeometry().y() + Px(3150) - 6));
    // Without a button there is nothing to place the menu by, and the result is the null point.
    EXPECT_EQ(ActionMenuPoint(kMenuDoc, nullptr), QPoint());
}

// Declared ahead of its definition for the next test. The default argument stands here only, as
// C++ does not allow it to be repeated there.
QImage Desktop(QRect area, const QWidget* under = nullptr);

TEST_F(ActionMenuTest, DocumentsButtonOfTheOrderTabOpensTheDocumentMenuThere)
{
    // Registering only adds the builders to the program's hooks; the loop after it runs them on
    // the window, and until then Command21 may not exist.
    RegisterOrders(program);
    for (const auto& build : program.hooks.BuildTabs)
        build(*main);
    ASSERT_NE(main->Command21, nullptr);
    main->SSTab1->setCurrentIndex(Main::TabZakaz);
    QApplication::processEvents();
    main->Command21->click();
    EXPECT_EQ(State().MenuKind, kMenuDoc);
    ASSERT_TRUE(Menu2().IsVisible());
    const QPoint outer = main->frameGeometry().topLeft();
    const QPoint at = main->Command21->mapTo(main->SSTab1, QPoint(0, 0));
    EXPECT_EQ(at, QPoint(Px(4200), Px(6720)));
    EXPECT_EQ(Menu2().MenuForm().pos(),
              QPoint(outer.x() + Px(4200),
                     int(std::nearbyint(outer.y() + Px(6720) - Px(840) + 20 - Menu2().GetHeight() / 2.0))));
    // Opens the submenu too, so that the picture shows both menus.
    Hover(Menu2(), 5);
    EXPECT_TRUE(Desktop(main->frameGeometry(), main.get())
                    .save(test::screenshotPath(QStringLiteral("menu_doc_at_button"))));
}

// ---- the mouse in the menus ----

TEST_F(ActionMenuTest, ClickInAShortMenuRunsTheHoveredItem)
{
    ShowActionMenu(kMenuPrintPrice, 300, 300);
    // Two rows in turn, so that the hilight has to move from the first to the second before the
    // click.
    Hover(Menu1(), 1);
    Hover(Menu1(), 2);
    EXPECT_EQ(Menu1().GetHilightNum(), 2);
    ClickAt(Menu1(), ItemPoint(Menu1(), 2));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].what, QStringLiteral("print"));
    EXPECT_EQ(Tracking().CommandPath(), QStringLiteral("\\\\"));
    EXPECT_EQ(Tracking().LastItemText, QStringLiteral("Печать"));
    EXPECT_EQ(VisibleMenus(), 0);
}

TEST_F(ActionMenuTest, ClickInTheDocumentSubmenuCarriesThePathOfItsDocument)
{
    ShowActionMenu(kMenuDoc, 300, 200);
    Hover(Menu2(), 4);
    Hover(Menu2(), 5); // "Счет"
    ASSERT_TRUE(Menu1().IsVisible());
    Hover(Menu1(), 1);
    // The path is complete as soon as the pointer is over the submenu, before any click.
    EXPECT_EQ(Tracking().CommandPath(), QStringLiteral("\\\\Счет\\"));
    ClickAt(Menu1(), ItemPoint(Menu1(), 1));
    EXPECT_EQ(made, QStringList{QStringLiteral("Счет")});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], (Action{"preview", "baza/temp/schet.xls", 1}));
    EXPECT_EQ(VisibleMenus(), 0);

    // Back into the main menu, another document, its submenu: the path names that one.
    made.clear();
    done.clear();
    ShowActionMenu(kMenuDoc, 300, 200);
    Hover(Menu2(), 5);
    Hover(Menu1(), 2);
    // Goes back from the submenu to the same document and then to another, so a path that grew by
    // a level on each move, or kept the old document, would be caught at the click.
    Hover(Menu2(), 5);
    Hover(Menu2(), 9); // "Договор"
    Hover(Menu1(), 3);
    Hover(Menu1(), 2);
    ClickAt(Menu1(), ItemPoint(Menu1(), 2));
    EXPECT_EQ(made, QStringList{QStringLiteral("Договор")});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], (Action{"print", "baza/temp/dogovor.xls", 1}));
}

TEST_F(ActionMenuTest, ClicksOnNoTextItemDoNothing)
{
    ShowActionMenu(kMenuDoc, 300, 200);
    clsXPMenu& m = Menu2();
    // Taken while the menu is open, to aim the later click 2 pixels above its lower edge, below
    // the last row.
    const int h = m.GetHeight();
    Hover(m, 5);
    ClickAt(m, ItemPoint(m, 5));      // a document item opens its submenu only
    ClickAt(m, ItemPoint(m, 10));     // the separator
    ClickAt(m, QPoint(40, 1));        // the top margin
    ClickAt(m, QPoint(40, h - 2));    // the bottom margin
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(m.IsVisible());
    // "Выход" closes the menus and hands its text on: the main menu's path matches nothing.
    ClickAt(m, ItemPoint(m, 11));
    EXPECT_EQ(Tracking().LastItemText, QStringLiteral("Выход"));
    EXPECT_EQ(VisibleMenus(), 0);
    // The choice did reach the command, as LastItemText shows, but its path names no document and
    // so no action ran.
    EXPECT_TRUE(done.empty());
}

TEST_F(ActionMenuTest, LeavingTheMenusClosesThemAfterFourTicksAndComingBackKeepsThem)
{
    ShowActionMenu(kMenuDoc, 300, 200);
    Hover(Menu2(), 5);
    Hover(Menu1(), 1);
    // Away for two ticks at most, then back over the submenu: they stay.
    QCursor::setPos(5, 5);
    QTest::qWait(300);
    Hover(Menu1(), 2);
    // Six ticks of 200 ms, more than the four that close the menus: they stay only if coming back
    // has started the count again.
    QTest::qWait(1200);
    EXPECT_TRUE(Menu2().IsVisible());
    EXPECT_TRUE(Menu1().IsVisible());
    // Away for good: closed after the main menu's fourth tick outside.
    QCursor::setPos(5, 5);
    // Between three ticks lie two full intervals, 400 ms, however soon the first one comes. The
    // lower bound of 350 below leaves 50 ms for timer inaccuracy.
    QElapsedTimer t;
    t.start();
    QTRY_VERIFY_WITH_TIMEOUT(VisibleMenus() == 0, 3000);
    // The count may stand at one already (the main menu's tick after the submenu's reset):
    // three more ticks of 200 ms at the least.
    EXPECT_GE(t.elapsed(), 350);
}

TEST_F(ActionMenuTest, PressOutsideTheMenusClosesThemWithinHalfASecond)
{
    ShowActionMenu(kMenuDoc, 300, 200);
    Hover(Menu2(), 5);
    // A press in a menu window turns nobody away.
    QTest::mouseClick(Menu1().MenuForm().windowHandle(), Qt::LeftButton, {}, QPoint(40, 1));
    // Longer than the 500 ms between two checks, so at least one check has seen the press inside
    // the menu and let the menus stay.
    QTest::qWait(700);
    ASSERT_EQ(VisibleMenus(), 2);
    // Only pressed here, so that the button is still down when the check comes; the release at the
    // end keeps the pressed state out of later tests.
    QTest::mousePress(main->windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
    QElapsedTimer t;
    t.start();
    QTRY_VERIFY_WITH_TIMEOUT(VisibleMenus() == 0, 2000);
    // The next 500 ms check; some slack for a busy machine.
    EXPECT_LE(t.elapsed(), 800);
    QTest::mouseRelease(main->windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
}

TEST_F(ActionMenuTest, MenusCloseWithTheMainWindow)
{
    for (int way = 0; way < 3; ++way) {
        // Brings the window back after the hide, minimise or close of the round before.
        main->showNormal();
        QApplication::processEvents();
        ShowActionMenu(kMenuDoc, 300, 200);
        Hover(Menu2(), 1 + way); // a move to the same place is no move
        ASSERT_EQ(VisibleMenus(), 2) << way;
        if (way == 0)
            main->hide();
        else if (way == 1)
            main->showMinimized();
        else
            main->close();
        QApplication::processEvents();
        EXPECT_EQ(VisibleMenus(), 0) << way;
    }
    // And when the window goes away altogether.
    main->showNormal();
    ShowActionMenu(kMenuCennic, 300, 200);
    // The program's pointer is cleared before the window is destroyed, in the same order as in
    // TearDown, which afterwards finds both already empty.
    program.main = nullptr;
    main.reset();
    // Waits instead of checking at once, as the menus may notice only at a later timer tick that
    // the window is gone.
    QTRY_VERIFY_WITH_TIMEOUT(VisibleMenus() == 0, 2000);
}

TEST_F(ActionMenuTest, NewMenuReplacesTheOneOnShow)
{
    ShowActionMenu(kMenuDoc, 300, 200);
    Hover(Menu2(), 1);
    // Menu1 was the submenu a moment ago and is now a main menu, so one visible window means that
    // the document menu went and Menu1 did not stay at its old place.
    ShowActionMenu(kMenuCennic, 600, 500);
    EXPECT_EQ(VisibleMenus(), 1);
    EXPECT_TRUE(Menu1().IsVisible());
    // Only x is compared, because y also depends on the height of the menu.
    EXPECT_EQ(Menu1().MenuForm().pos().x(), 600);
    ShowActionMenu(kMenuDoc, 300, 200);
    EXPECT_EQ(VisibleMenus(), 1);
    EXPECT_TRUE(Menu2().IsVisible());
    EXPECT_FALSE(Menu1().IsVisible());
}

// ---- pictures ----

// The menus on show drawn at their screen places on a plain desktop.
QImage Desktop(QRect area, const QWidget* under)
{
    QImage img(area.size(), QImage::Format_RGB32);
    img.fill(QColor(58, 110, 165));
    QPainter p(&img);
    // The window, when given, is painted before the menus so that they lie on top of it. The cast
    // is needed because grab() is not a const method.
    if (under)
        p.drawPixmap(under->pos() - area.topLeft(), const_cast<QWidget*>(under)->grab());
    // Takes each menu's own buffer instead of a screen shot, less the area's corner: a menu at x =
    // 40 in an area that starts at 20 is drawn at 20.
    for (const frmXPMenu* w : frmXPMenu::windows())
        if (w->isVisible())
            p.drawImage(w->pos() - area.topLeft(), w->picMenuBuffer);
    return img;
}

TEST_F(ActionMenuTest, PicturesOfTheDocumentMenuWithItsSubmenuAndOfAShortMenu)
{
    ShowActionMenu(kMenuDoc, 40, 160);
    Hover(Menu2(), 5);
    Hover(Menu1(), 2);
    QApplication::processEvents();
    const QImage doc = Desktop(QRect(20, 20, 360, 280));
    EXPECT_TRUE(doc.save(test::screenshotPath(QStringLiteral("menu_doc"))));
    // What the window paints is what was drawn.
    const QImage shown = Menu2().MenuForm().grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both sides are converted to one format because QImage's comparison also takes the format
    // into account.
    EXPECT_EQ(shown, Menu2().MenuForm().picMenuBuffer.convertToFormat(QImage::Format_RGB32));

    ShowActionMenu(kMenuZakaz, 40, 60);
    Hover(Menu1(), 2);
    QApplication::processEvents();
    EXPECT_TRUE(Desktop(QRect(20, 20, 200, 140)).save(test::screenshotPath(QStringLiteral("menu_short"))));
}

} // namespace
} // namespace vendaro
