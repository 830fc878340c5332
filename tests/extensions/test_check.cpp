// The installation check of the tab "Проверка".
#include "module_fixture.h"

#include "catalogue/sklad_tab.h"
#include "platform/flexgrid.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

using namespace vendaro;
using namespace vendaro::test;

namespace {

// Gives each test a complete installation to start from, so that a test can take one thing away
// and watch its row. mark() reads column 1, which holds "Ok" or "No" for a checked item and
// nothing for titles and blank rows.
struct CheckTest : ModuleFixture {
    FlexGrid* grid() const { return main->FlexControl; }
    QString mark(int row) const { return grid()->TextMatrix(row, 1); }
    // A failed ASSERT here keeps GoogleTest from running the test body, so a file that could not
    // be written is not mistaken for a wrong mark.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // What a complete installation has beside the data folder.
        ASSERT_TRUE(WriteFile(folder.file(paths::kHelp), "<html></html>"));
        ASSERT_TRUE(WriteFile(folder.file(paths::kLogo), "GIF89a"));
        for (const char* f : {"garant", "platpor", "prixodorder", "rasxodorder", "doveren", "schet_factura",
                              "schet", "naklad", "dogovor", "price", "cennic", "zakaz"})
            ASSERT_TRUE(WriteFile(folder.file(paths::kPrint + f + ".xls"), "x"));
        // The editor's row is decided by looking this command up on PATH, so "sh" makes row 24
        // read "Ok" without an editor in the folder.
        SaveSetting(kAppName, kSectionSetting, skladtab::kEditorSetting, "sh");
    }
};

} // namespace

TEST_F(CheckTest, CompleteInstallationShowsNoOnlyForTheModulesNotShipped)
{
    ShowControlList();
    // Rows 0 to 40 carry the list and row 41 stays empty below it, hence 42 rows and a loop that
    // stops at 40.
    ASSERT_EQ(grid()->Rows(), 42);
    EXPECT_EQ(grid()->TextMatrix(41, 0), QString());
    EXPECT_EQ(grid()->ColWidth(0), 3750);
    EXPECT_EQ(grid()->ColWidth(1), 900);
    int ok = 0;
    QList<int> no;
    for (int r = 0; r < 41; ++r) {
        if (mark(r) == "Ok")
            ++ok;
        else if (mark(r) == "No")
            no << r;
    }
    // The 41 rows add up: 5 titles and 4 blank rows have no mark, which leaves 32 checked items,
    // 29 present and 3 missing. Adding or dropping a row shifts these sums and the row numbers
    // used throughout these tests.
    EXPECT_EQ(ok, 29);
    EXPECT_EQ(no, (QList<int>{9, 10, 12}));

    const struct {
        int row;
        const char* caption;
    } rows[] = {{0, "Базы данных"}, {1, "Книга продаж"}, {8, "Модули, макросы и отчеты"},
                {13, "Запуск калькулятора (VBA)"}, {24, "vdbeditor.exe"}, {25, "kelvo.dll"},
                {28, "Документы"}, {40, "Заказ (печать)"}};
    for (const auto& r : rows)
        EXPECT_EQ(grid()->TextMatrix(r.row, 0), QString::fromUtf8(r.caption)) << r.row;
    // Titles: light blue with white text; blank rows empty.
    for (int r : {0, 8, 15, 20, 28}) {
        EXPECT_EQ(grid()->cellBackColor(r, 0), QBColor(9)) << r;
        EXPECT_EQ(grid()->cellForeColor(r, 0), QBColor(15)) << r;
        EXPECT_EQ(mark(r), QString()) << r;
    }
    for (int r : {7, 14, 19, 27}) {
        EXPECT_EQ(grid()->TextMatrix(r, 0), QString()) << r;
        EXPECT_EQ(mark(r), QString()) << r;
    }
    EXPECT_EQ(grid()->cellAlignment(1, 1), int(flex::CenterCenter));
    EXPECT_EQ(grid()->cellPictureAlignment(1, 1), int(flex::LeftCenter));
    // QPixmap has no comparison of its own, so the marks are compared as images: row 1 is a
    // present item, row 9 one of the three missing ones.
    EXPECT_EQ(grid()->cellPicture(1, 1).toImage(), PresentMark().toImage());
    EXPECT_EQ(grid()->cellPicture(9, 1).toImage(), MissingMark().toImage());
}

TEST_F(CheckTest, RowsFollowTheFilesAndTheRefreshButton)
{
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabControl);
    QApplication::processEvents();
    EXPECT_EQ(mark(22), QString("Ok"));
    // Scrolled down on purpose: TopRow() being 0 after the click then shows that refreshing
    // returns to the top, and the unchanged 42 rows that it does not append to the old list.
    grid()->setTopRow(20);

    ASSERT_TRUE(QFile::remove(folder.file(paths::kLogo)));
    main->Command35->click();
    EXPECT_EQ(mark(22), QString("No"));
    EXPECT_EQ(grid()->TopRow(), 0);
    EXPECT_EQ(grid()->Rows(), 42);

    // A folder of the file's name counts as present.
    ASSERT_TRUE(QDir().mkpath(folder.file(paths::kLogo)));
    main->Command35->click();
    EXPECT_EQ(mark(22), QString("Ok"));

    // Each selection of the tab rebuilds the list.
    ASSERT_TRUE(QDir(folder.file(paths::kLogo)).removeRecursively());
    ASSERT_TRUE(QFile::remove(folder.file("baza/macros/Kelvo/calc.kvs")));
    // The tab is left first, so that selecting it again is a real change of tab. Both removed
    // files, the logo in row 22 and calc.kvs in row 11, must then show.
    main->SSTab1->setCurrentIndex(Main::TabModule);
    main->SSTab1->setCurrentIndex(Main::TabControl);
    EXPECT_EQ(mark(22), QString("No"));
    EXPECT_EQ(mark(11), QString("No"));
    ASSERT_TRUE(WriteFile(folder.file(paths::kLogo), "GIF89a"));
    main->SSTab1->setCurrentIndex(Main::TabModule);
    main->SSTab1->setCurrentIndex(Main::TabControl);
    EXPECT_EQ(mark(22), QString("Ok"));
    EXPECT_EQ(grid()->Rows(), 42);

    // The editor is the one configured, looked up on PATH.
    SaveSetting(kAppName, kSectionSetting, skladtab::kEditorSetting, "no-such-editor-here --new");
    main->Command35->click();
    EXPECT_EQ(mark(24), QString("No"));
}

TEST_F(CheckTest, CheckTabOnScreen)
{
    main->resize(Px(12000), Px(8300));
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabControl);
    QApplication::processEvents();
    EXPECT_TRUE(grid()->isVisible());
    // QRect::bottom() is the last pixel row inside the rectangle: a grid with top 10 and height
    // 100 ends at 109, and a button at 110 passes.
    EXPECT_GT(main->Command35->geometry().top(), grid()->geometry().bottom());
    // The pictures are compared with nothing; they are saved for looking at.
    main->grab().save(screenshotPath("check_tab"));
    grid()->setTopRow(20);
    QApplication::processEvents();
    main->grab().save(screenshotPath("check_tab_scrolled"));
}
