// The warehouse and journal tabs built for real, with the sample data, grabbed to PNG.
#include "catalogue/journals.h"
#include "test_sklad_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vendaro;
using namespace vendaro::test;
using namespace vendaro::sklad;

// Walks one window through both tabs: it loads the warehouse, checks the layout of its controls,
// then filters and scrolls the grid, and finally checks the journal buttons. The checks are on
// geometry, texts and visibility; the grabbed pictures are not compared with anything.
TEST_F(SkladFixture, WarehouseTabWithTheSampleData)
{
    // The fixture's SetUp builds only the warehouse tab, so the journal page has to be built here
    // before it is opened below.
    BuildJournalTab(*main);
    LoadSklad();
    // isVisible() is true only when the window and the tab page holding the widget are shown, so
    // both come before the checks.
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabSklad);
    QApplication::processEvents();

    // Controls in their places, in pixels of the tab page as the twips give them.
    const QWidget* page = main->page(Main::TabSklad);
    EXPECT_TRUE(main->FlexSklad->isVisible());
    EXPECT_EQ(main->FlexSklad->size(), QSize(Px(11535), Px(4935)));
    EXPECT_EQ(main->Command15->text(), QString("Дата"));
    EXPECT_EQ(main->Command22->text(), QString("Журнал"));
    EXPECT_EQ(main->Label48->text(), QString("Товаров на сумму:"));
    EXPECT_LT(main->Command8->geometry().left(), main->Command9->geometry().left());
    EXPECT_EQ(main->Command8->geometry().top(), main->Command15->geometry().top());
    EXPECT_GT(main->Command8->geometry().top(), main->FlexSklad->geometry().bottom());
    EXPECT_TRUE(main->Text16->isReadOnly());
    EXPECT_TRUE(main->Text16->text().endsWith(" p."));
    EXPECT_EQ(main->Combo4->count(), 6);
    EXPECT_EQ(page, main->FlexSklad->parentWidget());
    main->grab().save(screenshotPath("sklad_tab"));

    main->Combo4->setCurrentIndex(2);
    main->Combo4_Click();
    QApplication::processEvents();
    main->grab().save(screenshotPath("sklad_tab_ssd"));
    // The day's columns, with "Расход" over both expense columns.
    main->FlexSklad->setLeftCol(3);
    // Column 3 follows the name and two prices (0 to 2), which leaves room for income and expenses
    // in 6 to 8.
    QApplication::processEvents();
    main->grab().save(screenshotPath("sklad_tab_day"));

    main->SSTab1->setCurrentIndex(Main::TabJournal);
    QApplication::processEvents();
    for (const JournalButton& b : JournalButtons()) {
        auto* button = main->findChild<QPushButton*>(QString::fromLatin1(b.name));
        // Stops the test on a missing button, before the pointer is used.
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->text(), QString("Открыть"));
        EXPECT_TRUE(button->isVisible());
    }
    main->grab().save(screenshotPath("journals_tab"));
}
