// The goods selection: ranges by category and brand, the rules of the option buttons, the
// clearings, and the selection beside the order marks.
#include "publications_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace vendaro::test {
namespace {

using Selection_ = PublicationsFixture;

struct RuleCase {
    const char* category;
    const char* brand;  // empty: the category's range
    int mode;
    std::set<int> marked;
};

TEST_F(Selection_, RulesMarkTheRowsOfTheirRange)
{
    const RuleCase cases[] = {
        // "Все" on a category: the category row, its brands, goods without a price, all goods.
        {"Кат A", "", 4, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // "1 из 2": headings and even rows.
        {"Кат A", "", 1, {1, 2, 4, 5, 6, 7, 8}},
        // A brand range keeps the category chosen before.
        {"Кат A", "Марка A1", 1, {1, 2, 4, 5, 6}},
        // The last brand of a category runs into the next categories' headings.
        {"Кат A", "Марка A2", 2, {1, 7, 9, 10, 11}},
        // The last brand of the list ends at the last goods row.
        {"Кат C", "Марка C1", 3, {11, 12, 13, 14}},
        // Average 1500 / (9 - 1) = 187.
        {"Кат A", "", 5, {1, 2, 3, 5, 7}},
        {"Кат A", "", 6, {1, 2, 4, 5, 6, 7, 8, 9}},
        // Only a Latin capital V is in stock.
        {"Кат A", "", 7, {1, 2, 3, 5, 6, 7, 8}},
        // A category directly followed by a category: a one-row range; the price rules have
        // nothing to average there and mark no goods row.
        {"Кат B", "", 5, {10}},
        {"Кат B", "", 6, {10}},
        {"Кат B", "", 4, {10}},
        // A category whose range reaches the last goods row.
        {"Кат C", "", 4, {11, 12, 13, 14}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.brand + " / mode " + std::to_string(c.mode));
        setPrice(SmallPrice());
        chooseCategory(QString::fromUtf8(c.category));
        if (*c.brand)
            chooseBrand(QString::fromUtf8(c.brand));
        main->Option[size_t(c.mode - 1)]->setChecked(true);
        main->Command11_Click();
        EXPECT_EQ(selected(), c.marked);
        EXPECT_TRUE(main->Command11->isEnabled());
        // The header row is never written.
        EXPECT_EQ(price().TextMatrix(0, price::ColZakaz), QStringLiteral("Заказ"));
    }
}

TEST_F(Selection_, RangesAndBrandLists)
{
    setPrice(SmallPrice());
    chooseCategory(QStringLiteral("Кат A"));
    EXPECT_EQ(Selection().SelFirst, 1);
    EXPECT_EQ(Selection().SelLast, 9);
    EXPECT_EQ(Selection().SelCategory, 1);
    ASSERT_EQ(main->Combo6->count(), 2);
    EXPECT_EQ(main->Combo6->itemText(1), QStringLiteral("Марка A2"));
    EXPECT_EQ(price().TopRow(), 1);

    chooseBrand(QStringLiteral("Марка A2"));
    EXPECT_EQ(Selection().SelFirst, 7);
    EXPECT_EQ(Selection().SelLast, 11);
    EXPECT_EQ(Selection().SelCategory, 1);

    chooseCategory(QStringLiteral("Кат B"));
    EXPECT_EQ(Selection().SelFirst, 10);
    EXPECT_EQ(Selection().SelLast, 10);
    EXPECT_EQ(main->Combo6->count(), 0);

    // A category on the last goods row ends its range there.
    auto lines = SmallPrice();
    lines.push_back({Kind::Category, "Кат D", {}, {}, {}});
    setPrice(lines);
    chooseCategory(QStringLiteral("Кат D"));
    EXPECT_EQ(Selection().SelFirst, 15);
    EXPECT_EQ(Selection().SelLast, 15);
}

TEST_F(Selection_, NothingHappensBeforeARangeIsChosen)
{
    setPrice(SmallPrice());
    main->Option[3]->setChecked(true);
    main->Command11_Click();
    main->Command12_Click();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(price().TextMatrix(0, price::ColZakaz), QStringLiteral("Заказ")) << "the header";
    EXPECT_EQ(price().TextMatrix(6, price::ColZakaz), zakaz::kMark);
}

TEST_F(Selection_, SelectionAndOrderMarksKeepApart)
{
    setPrice(SmallPrice());
    selectAll(QStringLiteral("Кат A"));
    // The ordered row is selected too and stays ordered.
    EXPECT_TRUE(IsSelected(6));
    EXPECT_EQ(price().TextMatrix(6, price::ColZakaz), zakaz::kMark);
    EXPECT_EQ(price().TextMatrix(3, price::ColZakaz), selection::kMark);
    EXPECT_EQ(price().TextMatrix(1, price::ColZakaz), selection::kMark);

    // "Очистить" takes only the selection.
    main->Command12_Click();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(price().TextMatrix(6, price::ColZakaz), zakaz::kMark);
    EXPECT_EQ(price().TextMatrix(3, price::ColZakaz), QString());

    // "Очистить все" outside the range as well.
    main->Command11_Click();
    chooseCategory(QStringLiteral("Кат C"));
    main->Command11_Click();
    main->Command26_Click();
    EXPECT_TRUE(selected().empty());
    for (int r = 1; r <= 14; ++r)
        EXPECT_EQ(price().TextMatrix(r, price::ColZakaz), r == 6 ? zakaz::kMark : QString()) << r;
    EXPECT_EQ(price().TextMatrix(0, price::ColZakaz), QStringLiteral("Заказ"));
}

TEST_F(Selection_, OrderToggleShowsTheSelectionAgain)
{
    RegisterOrders(program);
    RegisterPublications(program);
    program.hooks.ViewZakaz = nullptr;
    setPrice(SmallPrice());
    selectAll(QStringLiteral("Кат A"));
    price().setRow(3);
    price().setCol(price::ColZakaz);
    Call(program.hooks.ToggleZakazPrice);
    EXPECT_EQ(price().TextMatrix(3, price::ColZakaz), zakaz::kMark);
    Call(program.hooks.ToggleZakazPrice);
    EXPECT_EQ(price().TextMatrix(3, price::ColZakaz), selection::kMark);
    EXPECT_TRUE(IsSelected(3));
}

TEST_F(Selection_, OrderResetShowsTheSelectionAgain)
{
    setPrice(SmallPrice());
    selectAll(QStringLiteral("Кат A"));
    // Row 3 ordered by the toggle, row 6 by its text; both selected.
    price().setRow(3);
    price().setCol(price::ColZakaz);
    ToggleZakazPrice();
    ASSERT_EQ(price().TextMatrix(3, price::ColZakaz), zakaz::kMark);
    ResetZakaz();
    for (int r = 1; r <= 14; ++r) {
        EXPECT_EQ(IsSelected(r), r <= 9) << r;
        EXPECT_EQ(price().TextMatrix(r, price::ColZakaz), r <= 9 ? selection::kMark : QString()) << r;
    }
    EXPECT_TRUE(price().cellPicture(3, price::ColZakaz).isNull()) << "the order itself is gone";
    EXPECT_EQ(price().TextMatrix(0, price::ColZakaz), QStringLiteral("Заказ"));
}

TEST_F(Selection_, PriceLoadForgetsRangeBoxesAndMarks)
{
    RegisterPublications(program);
    setPrice(SmallPrice());
    chooseCategory(QStringLiteral("Кат A"));
    main->Command11_Click();
    ASSERT_FALSE(selected().empty());
    Call(program.hooks.PriceLoaded);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(Selection().SelFirst, 0);
    EXPECT_EQ(Selection().SelLast, 0);
    EXPECT_EQ(Selection().SelCategory, 0);
    EXPECT_EQ(main->Combo6->count(), 0);
}

TEST(SelectionRule, RandomMarksAboutHalfOfThePricedRowsAndOnlyThose)
{
    const int32_t n = 4000;
    std::vector<QString> price(n + 1);
    for (int32_t i = 1; i <= n; ++i)
        price[size_t(i)] = i % 10 ? QStringLiteral("%1 p.").arg(i) : QString();
    std::vector<uint8_t> marks;
    ApplySelectionRule(marks, {&price, nullptr}, n, 1, n, 0, 8, 12345);
    int priced = 0, headings = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (price[size_t(i)].isEmpty())
            headings += marks[size_t(i)];
        else
            priced += marks[size_t(i)];
    }
    EXPECT_EQ(headings, n / 10);
    EXPECT_GT(priced, 3600 * 4 / 10);
    EXPECT_LT(priced, 3600 * 6 / 10);
    std::vector<uint8_t> again;
    ApplySelectionRule(again, {&price, nullptr}, n, 1, n, 0, 8, 12345);
    EXPECT_EQ(again, marks);
}

// A price equal to the average is both low and high.
TEST(SelectionRule, ThePriceAtTheAverageIsBothLowAndHigh)
{
    // A heading and 100, 200, 300: the average is 600 / (4 - 1) = 200 exactly.
    const std::vector<QString> price{QString(), QString(), QStringLiteral("100 p."),
                                     QStringLiteral("200 p."), QStringLiteral("300 p.")};
    const struct {
        int mode;
        std::vector<uint8_t> marks;
    } cases[] = {
        {5, {0, 1, 1, 1, 0}},  // "Низкие цены": the heading, 100 and 200
        {6, {0, 1, 0, 1, 1}},  // "Высокие цены": the heading, 200 and 300
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> marks;
        ApplySelectionRule(marks, {&price, nullptr}, 4, 1, 4, 0, c.mode, 0);
        EXPECT_EQ(marks, c.marks) << "mode " << c.mode;
    }
}

TEST(SelectionRule, PriceSumsPassThirtyTwoBits)
{
    // 5,000 rows of 430,000 p. sum to 2.15e9, past 2^31.
    const int32_t n = 5001;
    std::vector<QString> price(n + 1, QStringLiteral("430000 p."));
    price[1].clear();
    price[n] = QStringLiteral("430001 p.");
    std::vector<uint8_t> marks;
    ApplySelectionRule(marks, {&price, nullptr}, n, 1, n, 0, 5, 0);
    // Average floor((4999 * 430000 + 430001) / 5000) = 430000.
    int low = 0;
    for (int32_t i = 2; i <= n; ++i)
        low += marks[size_t(i)];
    EXPECT_EQ(low, 4999);
    EXPECT_EQ(marks[size_t(n)], 0);
}

// Only a picture for a person to look at; the captions are checked over every tab by the captions
// test of the shell.
TEST_F(Selection_, OnlyMakesATabPicture)
{
    main->resize(800, 560);
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabPricePrint);
    setPrice(SmallPrice());
    chooseCategory(QStringLiteral("Кат A"));
    QApplication::processEvents();
    EXPECT_TRUE(main->Command13->isVisible());
    main->grab().save(screenshotPath(QStringLiteral("price_print_tab")));
}

} // namespace
} // namespace vendaro::test
