// Goods income: marked price rows booked into the warehouse file.
#include "catalogue/income.h"
#include "test_sklad_fixture.h"

using namespace vendaro;
using namespace vendaro::test;

namespace {

// Passing 0 for priceNp, or leaving it out, copies price into it. So Row("Мыши", "Коврик", 3, 55)
// carries 55 in both prices, which is why such goods show the same figure twice in the expected
// rows.
IncomeRow Row(const QString& category, const QString& name, int16_t q, int32_t price,
              int32_t priceNp = 0)
{
    return {category, name, q, price, priceNp == 0 ? price : priceNp, 0};
}

// Books the rows into a file holding `data` and gives the file's rows from row 2 on,
// columns 0, 1, 2, 6 (name, prices, income), with the counters.
struct Booked {
    // rows[0] is file row 2, the first category in these tests, and index 3 of each line holds the
    // file's column 6, the income.
    Rows rows;
    IncomeCounts counts;
};

// Every call writes the table anew, so several calls in one test do not see each other's bookings.
// The marked rows are booked in the order given, through one open engine, so a later row meets
// what an earlier one inserted or changed.
Booked Book(const QString& path, const Rows& data, const std::vector<IncomeRow>& marked)
{
    EXPECT_TRUE(WriteTable(path, SkladTable("01.12.2026", data)));
    VdbEngine e;
    e.OpenVDB(path);
    // Read once and then handed to every booking. Inserted rows lengthen the file, so the check
    // after the loop holds only if this count has kept pace with them.
    int32_t end = e.maxRow();
    Booked b;
    for (const IncomeRow& r : marked)
        BookIncomeRow(e, end, r, b.counts);
    EXPECT_EQ(end, e.maxRow());
    EXPECT_EQ(e.CloseVDB(), VdbStatus::Ok);
    // Read back from disk after the close, so the tests judge what was saved and not what the
    // engine held in memory.
    const Rows all = ReadTable(path);
    for (int r = 2; r < all.size(); ++r)
        b.rows << QStringList{At(all, 0, r), At(all, 1, r), At(all, 2, r), At(all, 6, r)};
    return b;
}

} // namespace

// A marked row counts as at least one piece when its quantity is empty, zero or not a number,
// while a negative one passes through as it is. Halves go to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4. 1e9 is beyond int16_t and gives 1.
TEST(Income, QuantityOfAMarkedRow)
{
    const struct {
        const char* text;
        int16_t q;
    } cases[] = {{"", 1}, {"0", 1}, {"2.5", 2}, {"3.5", 4}, {"abc", 1}, {"-2", -2},
                 {"2,5", 2}, {"3 шт", 3}, {"1e9", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(IncomeQuantity(QString::fromUtf8(c.text)), c.q) << c.text;
    EXPECT_EQ(IncomePrice(QStringLiteral("1500 p.")), 1500);
    // Rounded, not cut: 99.5 becomes 100.
    EXPECT_EQ(IncomePrice(QStringLiteral("99.5 p.")), 100);
    // The unit is optional, and its letter may be Latin or Cyrillic. Without it no digit may be
    // lost, not even from a text shorter than the unit, such as 15.
    EXPECT_EQ(IncomePrice(QStringLiteral("1500")), 1500);
    EXPECT_EQ(IncomePrice(QStringLiteral("1500 \u0440.")), 1500);
    EXPECT_EQ(IncomePrice(QStringLiteral("15")), 15);
}

struct IncomeFile : ::testing::Test {
    TempAppFolder folder;
    QString path() const { return folder.file(QStringLiteral("baza/Sklad.vdb")); }
};

TEST_F(IncomeFile, PricesAreReplacedWithoutStockAndAveragedWithIt)
{
    const Booked b = Book(path(),
                          {Category("Мыши"), Goods("Без остатка", "120", "126", "0", "9"),
                           Goods("Сто", "100", "105", "5"), Goods("Сто один", "101", "106", "5"),
                           Goods("Дешевле", "100", "105", "5")},
                          {Row("Мыши", "Без остатка", 2, 150, 157), Row("Мыши", "Сто", 3, 100, 105),
                           Row("Мыши", "Сто один", 4, 100, 105), Row("Мыши", "Дешевле", 1, 90, 94)});
    // With opening stock, each expected price is the whole part of the mean of old and new, plus
    // 1. For 100 and 90 the mean is 95, giving 96; for 105 and 94 it is 99.5, giving 100. Equal
    // prices therefore still rise by one: 100 and 100 give 101. An opening of 0 takes the new
    // prices unchanged, even with income already held.
    EXPECT_EQ(b.rows, (Rows{{"Мыши", "", "", ""},
                            {"Без остатка", "150", "157", "11"},  // 9 held, 2 booked
                            {"Сто", "101", "106", "3"},
                            {"Сто один", "101", "106", "4"},
                            {"Дешевле", "96", "100", "1"}}));
    // Pieces, not rows: fresh takes the 2 booked on goods with no opening stock, added the 3 + 4 +
    // 1 on the others. The 9 already held is in neither.
    EXPECT_EQ(b.counts.fresh, 2);
    EXPECT_EQ(b.counts.added, 8);
    EXPECT_TRUE(b.counts.changed);
}

TEST_F(IncomeFile, TheBookedQuantityIsAddedToTheIncomeTheDayHolds)
{
    // What column 6 held (typed in the grid, or a day not yet posted) is read as the day close
    // reads it: its leading number, 0 when it holds none.
    const struct {
        const char* held;
        int16_t booked;
        // The sum is written back as a bare number with a decimal point: "2,5" plus 1 becomes
        // "3.5", and "4 шт" plus 3 becomes "7", without its unit.
        const char* income;
    } cases[] = {{"", 2, "2"},      {"5", 1, "6"},     {"2.5", 1, "3.5"}, {"2,5", 1, "3.5"},
                 {"4 шт", 3, "7"},  {"много", 2, "2"}, {"-1", 3, "2"},    {"3", -2, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        const QString held = QString::fromUtf8(c.held);
        // Opening 0 replaces the prices and opening 5 averages them; the income must add up the
        // same way on both paths.
        for (const char* opening : {"0", "5"}) {
            const Booked b = Book(path(), {Category("Мыши"), Goods("Мышь", "100", "105", opening, held)},
                                  {Row("Мыши", "Мышь", c.booked, 100, 105)});
            EXPECT_EQ(At(b.rows, 3, 1), QString::fromUtf8(c.income)) << opening;
            // The counters still take the quantity booked, not the day's sum.
            EXPECT_EQ(b.counts.fresh + b.counts.added, c.booked) << opening;
        }
    }

    // Two marked rows of the same goods in one income: both count, in the stock and the
    // counters, and the prices are averaged twice.
    const Booked twice = Book(path(), {Category("Мыши"), Goods("Мышь", "100", "105", "5", "1")},
                              {Row("Мыши", "Мышь", 3, 100, 105), Row("Мыши", "Мышь", 2, 100, 105)});
    // Income is 1 + 3 + 2. The price goes from 100 to 101, then the mean of 101 and 100 is 100.5,
    // which gives 101 again.
    EXPECT_EQ(twice.rows[1], (QStringList{"Мышь", "101", "106", "6"}));
    EXPECT_EQ(twice.counts.added, 5);
    // Goods new to the file, marked twice: the second finds the row the first inserted.
    const Booked fresh = Book(path(), {Category("Мыши")},
                              {Row("Мыши", "Коврик", 3, 50), Row("Мыши", "Коврик", 2, 50)});
    // The price stays 50 and does not become 51: the row just inserted has income but no opening
    // stock, so the second booking replaces the prices too, and all 5 pieces count as fresh.
    EXPECT_EQ(fresh.rows, (Rows{{"Мыши", "", "", ""}, {"Коврик", "50", "50", "5"}}));
    EXPECT_EQ(fresh.counts.fresh, 5);
}

TEST_F(IncomeFile, NewGoodsGoToTheEndOfTheirCategoryAndNewCategoriesToTheEndOfTheFile)
{
    const Booked b = Book(path(),
                          {Category("Мыши"), Goods("Мышь", "300", "315", "1"),
                           Category("Клавиатуры"), Goods("Клава", "500", "525", "1")},
                          {Row("Мыши", "Мышь новая", 2, 310), Row("Клавиатуры", "Клава 2", 1, 600),
                           Row("Кабели", "HDMI", 5, 200), Row("Кабели", "USB", 6, 100),
                           // Blanks round a category name do not count.
                           Row(" Мыши ", "Мышь", 1, 300)});
    // "Мышь новая" lands before the next heading, not at the end of the file. "Кабели" is created
    // once, for HDMI, and USB then joins it. The padded " Мыши " finds the existing block, where
    // 315 and 300 average to 307.5 and give 308.
    EXPECT_EQ(b.rows, (Rows{{"Мыши", "", "", ""},
                            {"Мышь", "301", "308", "1"},
                            {"Мышь новая", "310", "310", "2"},
                            {"Клавиатуры", "", "", ""},
                            {"Клава", "500", "525", ""},
                            {"Клава 2", "600", "600", "1"},
                            {"Кабели", "", "", ""},
                            {"HDMI", "200", "200", "5"},
                            {"USB", "100", "100", "6"}}));
    EXPECT_EQ(b.counts.fresh, 2 + 1 + 5 + 6);
    EXPECT_EQ(b.counts.added, 1);
}

TEST_F(IncomeFile, OnlyTheOwnCategoryIsTouchedAndACategoryNamedLikeTheGoodsStaysACategory)
{
    const Booked b = Book(path(),
                          {Category("Мыши"), Goods("Коврик", "50", "52", "0"), Category("Коврик"),
                           Goods("Коврик", "60", "63", "0"), Goods("Коврик", "70", "73", "0")},
                          {Row("Мыши", "Коврик", 3, 55)});
    // Only the row inside "Мыши" changes. The heading "Коврик" also equals the goods name, yet it
    // gets no price or income, and the goods below it belong to another block.
    EXPECT_EQ(b.rows, (Rows{{"Мыши", "", "", ""},
                            {"Коврик", "55", "55", "3"},
                            {"Коврик", "", "", ""},
                            {"Коврик", "60", "63", ""},
                            {"Коврик", "70", "73", ""}}));

    // The same name twice in its own block: both rows, counted twice.
    const Booked twice = Book(path(),
                              {Category("Коврик"), Goods("Коврик", "60", "63", "0"),
                               Goods("Коврик", "70", "73", "0")},
                              {Row("Коврик", "Коврик", 3, 55)});
    // The heading in rows[0] bears the same name, so the goods start at rows[1]. A single marked
    // row of 3 is booked on both, which makes 6 fresh pieces.
    EXPECT_EQ(twice.rows[1], (QStringList{"Коврик", "55", "55", "3"}));
    EXPECT_EQ(twice.rows[2], (QStringList{"Коврик", "55", "55", "3"}));
    EXPECT_EQ(twice.counts.fresh, 6);
}

TEST_F(IncomeFile, RowAboveEveryCategoryGoesUnderANewNamelessCategory)
{
    const Booked b = Book(path(), {Category("Мыши"), Goods("Мышь", "300", "315", "1")},
                          {Row("", "Без группы", 1, 10)});
    // The empty line is a real heading row, added at the end of the file. Without it the goods
    // would fall into the block of "Мыши".
    EXPECT_EQ(b.rows, (Rows{{"Мыши", "", "", ""},
                            {"Мышь", "300", "315", ""},
                            {"", "", "", ""},
                            {"Без группы", "10", "10", "1"}}));
}

TEST(Income, SummaryCountsBothKindsAndTheirSum)
{
    IncomeCounts n;
    n.fresh = 2;
    n.added = 7;
    // The total is worked out from the two counters, 2 + 7 = 9, and lines are parted by CR LF.
    EXPECT_EQ(IncomeSummary(n), QStringLiteral("Приход товара:\r\nНовых - 2    Добавлено - 7\r\n"
                                               "Общее кол-во товара - 9"));
}
