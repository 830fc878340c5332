// The layout of the printed price list: blocks, the heading collapse, the sheets' limits and
// the entries that found no place.
#include "publications/publications.h"

#include <gtest/gtest.h>

namespace vendaro::test {
namespace {

PrintPriceItem Goods(int n) { return {QStringLiteral("Товар %1").arg(n), QString::number(n), QString::number(n + 5)}; }
PrintPriceItem Category(const QString& name) { return {name, {}, QStringLiteral(" ")}; }
PrintPriceItem Brand(const QString& name) { return {name, {}, {}}; }

const std::array<QString, 3>& Cell(const PriceLayout& l, int sheet, int block, int row)
{
    const PriceBlock& b = l.sheets[size_t(sheet - 1)].blocks[size_t(block - 1)];
    return b.rows[size_t(row - b.firstRow)];
}
bool Shaded(const PriceLayout& l, int sheet, int block, int row)
{
    const PriceBlock& b = l.sheets[size_t(sheet - 1)].blocks[size_t(block - 1)];
    return b.shaded[size_t(row - b.firstRow)];
}

TEST(PriceLayout, EntryTakenFromGridRow)
{
    const PrintPriceItem goods = PrintPriceItemOf("Мышь", "250 p.", "263 p.", false);
    EXPECT_EQ(goods.Price, "250");
    EXPECT_EQ(goods.TaxPrice, "263");
    EXPECT_EQ(PrintPriceItemOf("Кат", "", "", true).TaxPrice, " ");
    EXPECT_EQ(PrintPriceItemOf("Марка", "", "", false).TaxPrice, "");
    // Prices without the money suffix are taken whole; the suffix with a Cyrillic "р" goes.
    EXPECT_EQ(PrintPriceItemOf("x", "12", "1234", false).Price, "12");
    EXPECT_EQ(PrintPriceItemOf("x", "12", "1234", false).TaxPrice, "1234");
    EXPECT_EQ(PrintPriceItemOf("x", "250 \u0440.", "263 \u0440.", false).Price, "250");
    EXPECT_EQ(PrintPriceItemOf("x", "250 \u0440.", "263 \u0440.", false).TaxPrice, "263");
}

TEST(PriceLayout, NothingSelectedStillStepsEverySheet)
{
    const PriceLayout l = LayoutPrintPrice({});
    EXPECT_EQ(l.percents, (std::vector<int16_t>{17, 33, 50, 67, 83, 100}));
    EXPECT_EQ(l.leftOut, 0);
    EXPECT_EQ(Cell(l, 1, 1, 8)[0], "");
}

TEST(PriceLayout, HeadingsCollapseAndKeepTheirShading)
{
    std::vector<PrintPriceItem> items{Category("Кат"), Brand("Марка 1")};
    for (int i = 1; i <= 10; ++i)
        items.push_back(Goods(i));
    items.push_back(Brand("Марка 2"));
    items.push_back(Brand("Марка 3"));  // writes over Марка 2
    items.push_back(Goods(11));
    items.push_back(Brand("Марка 4"));  // the last entry: the blank one after it takes its row
    const PriceLayout l = LayoutPrintPrice(items);
    EXPECT_EQ(Cell(l, 1, 1, 8)[0], "Кат");
    EXPECT_TRUE(Shaded(l, 1, 1, 8));
    EXPECT_EQ(Cell(l, 1, 1, 9)[0], "Марка 1");
    EXPECT_TRUE(Shaded(l, 1, 1, 9));
    EXPECT_EQ(Cell(l, 1, 1, 10)[0], "Товар 1");
    EXPECT_EQ(Cell(l, 1, 1, 19)[0], "Товар 10");
    EXPECT_EQ(Cell(l, 1, 1, 19)[2], "15");
    EXPECT_FALSE(Shaded(l, 1, 1, 19));
    EXPECT_EQ(Cell(l, 1, 1, 20)[0], "Марка 3");
    EXPECT_EQ(Cell(l, 1, 1, 21)[0], "Товар 11");
    EXPECT_EQ(Cell(l, 1, 1, 22)[0], "");
    EXPECT_TRUE(Shaded(l, 1, 1, 22)) << "the shading stays when the row is written over";
    EXPECT_EQ(l.leftOut, 0);
}

TEST(PriceLayout, EvenSheetCollapsesFromItsSecondRow)
{
    std::vector<PrintPriceItem> items;
    for (int i = 1; i <= 218; ++i)
        items.push_back(Goods(i));
    items.push_back(Brand("Б"));
    items.push_back(Brand("В"));
    items.push_back(Goods(999));
    const PriceLayout l = LayoutPrintPrice(items);
    EXPECT_EQ(Cell(l, 1, 4, 58)[0], "Товар 218");
    EXPECT_EQ(Cell(l, 2, 1, 1)[0], "В");
    EXPECT_EQ(Cell(l, 2, 1, 2)[0], "Товар 999");
}

TEST(PriceLayout, SheetsFillAndTheRestIsCounted)
{
    std::vector<PrintPriceItem> items;
    for (int i = 1; i <= 300; ++i)
        items.push_back(Goods(i));
    PriceLayout l = LayoutPrintPrice(items);
    EXPECT_EQ(Cell(l, 1, 1, 8)[0], "Товар 1");
    EXPECT_EQ(Cell(l, 1, 4, 58)[0], "Товар 218");
    EXPECT_EQ(Cell(l, 2, 1, 1)[0], "Товар 219");
    EXPECT_EQ(Cell(l, 2, 2, 1)[0], "Товар 277");
    EXPECT_EQ(Cell(l, 2, 2, 24)[0], "Товар 300");
    // The entry after the limit is a blank one, and each later sheet gets one more.
    EXPECT_EQ(Cell(l, 3, 1, 8)[0], "");
    EXPECT_EQ(l.leftOut, 0);
    EXPECT_EQ(l.percents.back(), 100);

    items.clear();
    for (int i = 1; i <= 1400; ++i)
        items.push_back(Goods(i));
    l = LayoutPrintPrice(items);
    EXPECT_EQ(l.limit, 1368);
    EXPECT_EQ(Cell(l, 6, 4, 58)[0], "Товар 1350");
    EXPECT_EQ(l.leftOut, 50);
    // Only goods count: an entry without a name (the grid's empty last row) is none.
    items.push_back({});
    EXPECT_EQ(LayoutPrintPrice(items).leftOut, 50);
}

} // namespace
} // namespace vendaro::test
