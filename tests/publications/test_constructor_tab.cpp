// The constructor tab: the group box, "Записать" over the price grid and "Оформить".
#include "window_fixture.h"
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "publications/constructor.h"
#include "publications/publications.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "testenv.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace vendaro::test {
namespace {

using constructor::kGroupCount;

struct ConstructorTab : WindowFixture {

    void SetUp() override
    {
        WindowFixture::SetUp();
        BuildPriceTab(*main);
        BuildConstructorTab(*main);
        InitConstructorOn(QDate(2026, 3, 5));
    }

    // Rows of the price grid: name, availability mark, price, order column.
    void grid(const std::vector<QStringList>& rows)
    {
        FlexGrid& g = *main->Flex1;
        g.setRows(int(rows.size()) + 1);
        for (int i = 0; i < int(rows.size()); ++i) {
            g.setTextMatrix(i + 1, price::ColName, rows[i][0]);
            g.setTextMatrix(i + 1, price::ColMark, rows[i][1]);
            g.setTextMatrix(i + 1, price::ColPrice, rows[i][2]);
            g.setTextMatrix(i + 1, price::ColZakaz, rows[i][3]);
        }
        PriceData().PriceRows = int32_t(rows.size());
        // "=" stands for the selection flag of the row.
        auto& marks = Selection().marks;
        marks.assign(rows.size() + 1, 0);
        for (size_t i = 0; i < rows.size(); ++i)
            marks[i + 1] = rows[i][3] == QStringLiteral("=") ? 1 : 0;
    }
    QString order(int row) const { return main->Flex1->TextMatrix(row, price::ColZakaz); }
    void choose(const QString& group) { main->Combo13->setCurrentIndex(main->Combo13->findText(group)); }
    QString page() const { return ConstructorPagePath(); }
};

TEST_F(ConstructorTab, GroupBoxHoldsTheGroupsInItsOwnOrderWithNoneChosen)
{
    QStringList items;
    for (int i = 0; i < main->Combo13->count(); ++i)
        items << main->Combo13->itemText(i);
    EXPECT_EQ(items.size(), kGroupCount);
    EXPECT_EQ(items.mid(0, 6), (QStringList{"Материнская плата", "Процессор", "Память", "Винчестер",
                                            "Корпус", "CD-ROM"}));
    EXPECT_EQ(items.last(), QStringLiteral("Сканер"));
    EXPECT_EQ(main->Combo13->currentIndex(), -1);
    EXPECT_EQ(main->Text29->text(), constructor::kDefaultEmail);
    EXPECT_EQ(main->Text30->text(), constructor::kDefaultSite);
    // Built again (a second start): still 19 entries.
    InitConstructorOn(QDate(2026, 3, 6));
    EXPECT_EQ(main->Combo13->count(), kGroupCount);
}

TEST_F(ConstructorTab, WriteTakesSelectedPricedGoodsAndClearsOnlySelectionMarks)
{
    grid({
        {"Корпуса", "", "", "="},                      // category row: no mark of its own
        {"Корпус <ATX>", "V", "2450 p.", "="},
        {"Корпус \"Mini\"", "-", "1800 p.", "="},       // absent goods have a mark too
        {"Корпус без цены", "V", "", "="},
        {"Корпус в заказе", "V", "3000 p.", "Заказ"},
        {"Корпус не выбран", "V", "2000 p.", ""},
    });
    choose(QStringLiteral("Корпус"));
    main->Command37->click();
    EXPECT_EQ(Constructor().HtmlGroup[0],
              QStringLiteral("<option value=\"2450 - Корпус (ATX)\">Корпус (ATX)</option>\r\n"
                             "<option value=\"1800 - Корпус ''Mini''\">Корпус ''Mini''</option>\r\n"));
    for (int row : {1, 2, 3, 4, 6}) {
        EXPECT_EQ(order(row), QString()) << row;
        EXPECT_FALSE(IsSelected(row)) << row;
    }
    EXPECT_EQ(order(5), QStringLiteral("Заказ"));
    EXPECT_EQ(main->Combo13->currentText(), QStringLiteral("Корпус"));

    // A second write of the group with nothing marked leaves it with "None" alone.
    main->Command37->click();
    EXPECT_EQ(Constructor().HtmlGroup[0], QString());
}

// Step 1 to step 2 as the operator goes: a category, the rule "Все", "Выбор", a group, "Записать".
TEST_F(ConstructorTab, RuleThenWriteGathersTheCategory)
{
    grid({
        {"Мыши", "", "", ""},
        {"Мышь A4Tech", "V", "450 p.", ""},
        {"Мышь Logitech", "-", "900 p.", "Заказ"},
        {"Клавиатуры", "", "", ""},
        {"Клавиатура Genius", "V", "700 p.", ""},
    });
    main->Flex1->setCellBackColor(1, price::ColName, price::kCategoryBack);
    main->Flex1->setCellBackColor(4, price::ColName, price::kCategoryBack);
    main->Combo9->clear();
    main->Combo9->addItems({QStringLiteral("Мыши"), QStringLiteral("Клавиатуры")});
    main->Combo9->setCurrentIndex(0);
    main->Combo9_Click();
    main->Option11_18[3]->setChecked(true);  // "Все"
    main->Command38->click();
    EXPECT_TRUE(main->Command38->isEnabled());
    EXPECT_TRUE(IsSelected(2));
    EXPECT_TRUE(IsSelected(3));
    EXPECT_FALSE(IsSelected(5));
    choose(QStringLiteral("Мышь"));
    main->Command37->click();
    EXPECT_EQ(Constructor().HtmlGroup[13],
              QStringLiteral("<option value=\"450 - Мышь A4Tech\">Мышь A4Tech</option>\r\n"
                             "<option value=\"900 - Мышь Logitech\">Мышь Logitech</option>\r\n"));
    // The ordered row is still ordered; nothing is selected any more.
    EXPECT_EQ(order(3), QStringLiteral("Заказ"));
    for (int row = 1; row <= 5; ++row)
        EXPECT_FALSE(IsSelected(row)) << row;
}

TEST_F(ConstructorTab, WriteWithNoGroupChosenChangesNothing)
{
    grid({{"Мышь", "V", "500 p.", "="}});
    Constructor().HtmlGroup[13] = QStringLiteral("old");
    main->Command37->click();
    EXPECT_EQ(order(1), QStringLiteral("="));
    EXPECT_TRUE(IsSelected(1));
    for (int p = 0; p < kGroupCount; ++p)
        EXPECT_EQ(Constructor().HtmlGroup[p], p == 13 ? QStringLiteral("old") : QString());
}

TEST_F(ConstructorTab, MakeWritesThePageAndSaysSo)
{
    grid({{"Мышь оптическая", "V", "500 p.", "="}, {"Мышь беспроводная", "V", "900 p.", "="}});
    choose(QStringLiteral("Мышь"));
    main->Command37->click();
    main->Text29->setText(QStringLiteral("shop@example.ru"));
    main->Command40->click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Внимание"));
    EXPECT_EQ(dialogs.calls()[0].icon, vbInformation);
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Создание страницы с конструктором завершена\r\n"
                                                      "Страница сохранена в каталоге \\baza\\html\\"));
    EXPECT_TRUE(main->Command40->isEnabled());
    const QByteArray bytes = ReadFile(page());
    EXPECT_TRUE(bytes.contains("<FORM action=mailto:shop@example.ru\r\n"));
    EXPECT_TRUE(bytes.contains(constructor::Cp1251(
        QStringLiteral("<option value=\"0 - None\">None</option>\r\n\r\n"
                       "<option value=\"500 - Мышь оптическая\">Мышь оптическая</option>\r\n"
                       "<option value=\"900 - Мышь беспроводная\">Мышь беспроводная</option>\r\n\r\n"))));
    // The price date of the start, not of the day of writing.
    EXPECT_TRUE(bytes.contains(constructor::Cp1251(QStringLiteral("Цены на 05 марта 2026 г."))));
}

TEST_F(ConstructorTab, MakeWithoutTheFolderSaysWhereAndMakesNothing)
{
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("baza/html"))).removeRecursively());
    main->Command40->click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].icon, vbExclamation);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Страница с конструктором не сохранена:\r\n")));
    EXPECT_TRUE(dialogs.calls()[0].text.contains(page()));
    EXPECT_FALSE(QFile::exists(page()));
    EXPECT_TRUE(main->Command40->isEnabled());
}

TEST_F(ConstructorTab, FailedMakeLeavesTheEarlierPageWhole)
{
    ASSERT_TRUE(SaveConstructor());
    const QByteArray before = ReadFile(page());
    // The page's name is taken by a folder for a moment: the write cannot be committed.
    const QString moved = page() + QStringLiteral(".saved");
    ASSERT_TRUE(QFile::rename(page(), moved));
    ASSERT_TRUE(QDir().mkpath(page() + QStringLiteral("/x")));
    QString reason;
    EXPECT_FALSE(SaveConstructor(&reason));
    EXPECT_FALSE(reason.isEmpty());
    ASSERT_TRUE(QDir(page()).removeRecursively());
    EXPECT_EQ(ReadFile(moved), before);
    EXPECT_EQ(QDir(folder.file(QStringLiteral("baza/html"))).entryList(QDir::Files),
              QStringList{"Constructor.htm.saved"});
}

// "Оформить" on a full disk: the page made before stays whole, and the operator is told the
// file and the system's reason instead of being told that the page was made.
TEST_F(ConstructorTab, MakeOnAFullDiskKeepsTheEarlierPageAndSaysWhy)
{
    ASSERT_TRUE(SaveConstructor());
    const QByteArray before = ReadFile(page());
    // Bigger than the room left, smaller than a buffered writer's first flush.
    ASSERT_GT(before.size(), 4096);
    ASSERT_LT(before.size(), 16384);
    const QString html = folder.file(QStringLiteral("baza/html"));
    const QStringList files = QDir(html).entryList(QDir::Files | QDir::Hidden);
    {
        FullDisk disk(html, 4096);
        main->Command40->click();
        EXPECT_EQ(ReadFile(page()), before);
        EXPECT_EQ(QDir(html).entryList(QDir::Files | QDir::Hidden), files);
    }
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 1);
    const QString start = QStringLiteral("Страница с конструктором не сохранена:\r\n") + page() +
                          QStringLiteral("\r\n");
    EXPECT_TRUE(m[0].startsWith(start) && m[0].size() > start.size()) << m[0].toStdString();
    EXPECT_FALSE(m[0].contains(QStringLiteral("завершена")));
}

// Only a picture for a person to look at; the captions and their panels are checked over every tab
// by the captions test of the shell.
TEST_F(ConstructorTab, OnlyMakesATabPicture)
{
    grid({{"Мышь", "V", "500 p.", "="}});
    main->SSTab1->setCurrentIndex(Main::TabConstructor);
    choose(QStringLiteral("Процессор"));
    main->resize(main->size());
    const QPixmap shot = main->grab();
    EXPECT_TRUE(shot.save(screenshotPath(QStringLiteral("constructor_tab"))));
}

} // namespace
} // namespace vendaro::test
