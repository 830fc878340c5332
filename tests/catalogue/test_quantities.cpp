// Fractional quantities on their way through the warehouse file, the day close and the
// sales book: written with a point, read with a point or a comma, shown with a comma.
#include "catalogue/book.h"
#include "platform/office/editing.h"
#include "test_sklad_fixture.h"

#include <QLineEdit>

using namespace vendaro;
using namespace vendaro::test;
using namespace vendaro::sklad;

namespace {

QStringList GridRow(FlexGrid& g, int r)
{
    QStringList cells;
    for (int c = 0; c < ColCount; ++c)
        cells << g.TextMatrix(r, c);
    return cells;
}

} // namespace

TEST_F(SkladFixture, HalfPiecesSurviveADayCloseAndFilesWithACommaReadWhole)
{
    write(SkladTable("29.12.2003", {
        Goods("A", "100", "105", "2", "0.5"),             // half a piece in, typed with a point
        Goods("B", "10", "11", "2,5"),                    // an older file kept the comma
        Goods("C", "4", "5", "3", "", "0,5", "0.5"),      // both expenses, either separator
    }));
    LoadSklad();
    const QString shown[] = {"2,5", "2,5", "2"};
    const QString kept[] = {"2.5", "2.5", "2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid().TextMatrix(2 + i, ColStock), shown[i]) << i;
        EXPECT_EQ(At(file(), ColStock, 2 + i), kept[i]) << i;
    }
    // 100 x 2.5 + 10 x 2.5 + 4 x 2.
    EXPECT_EQ(main->Text16->text(), QString("  283 p."));

    SetSkladToday();
    ASSERT_TRUE(CloseSkladDay());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(file(), ColOpening, 2 + i), kept[i]) << i;
        EXPECT_EQ(At(file(), ColStock, 2 + i), kept[i]) << i;
    }
    ReloadSklad();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grid().TextMatrix(2 + i, ColStock), shown[i]) << i;
}

TEST_F(SkladFixture, AnExpenseOfHalfAPieceLeavesTheStockAndReachesTheBook)
{
    write(SkladTable("29.12.2003", {
        Goods("Point", "100", "105", "3"),
        Goods("Comma", "100", "105", "3"),
    }));
    LoadSklad();
    grid().setTextMatrix(2, ColExpense, "0.5");
    grid().setTextMatrix(3, ColExpenseNp, "0,5");

    const BookBlocks b = BookBlocksOf(grid().TextMatrix(1, ColIncome), {GridRow(grid(), 2), GridRow(grid(), 3)});
    const QVariant E;
    const office::Table expense = {
        {"29.12.2003", E, E, E, E, E},
        {"Point", "100 p.", QVariant(0.5), "105 p.", E, E},
        {"Comma", "100 p.", E, "105 p.", QVariant(0.5), E},
        {"Итого", "50 p.", E, "52 p.", E, "102 p."},
    };
    EXPECT_EQ(b.expense, expense);

    SetSkladToday();
    ASSERT_TRUE(CloseSkladDay());
    EXPECT_EQ(At(file(), ColOpening, 2), QString("2.5"));
    EXPECT_EQ(At(file(), ColOpening, 3), QString("2.5"));
}

TEST_F(SkladFixture, AWarehouseDateStoredUnderAnotherLocaleReadsAsTheDateItNames)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"30 Dec 2026", "30.12.2026"},  // written by a run under LANG=C
        {"5 Mar 2024", "05.03.2024"},
        {"30.12.2026", "30.12.2026"},
        {"когда-нибудь", "когда-нибудь"},  // no date: left as it is
    };
    for (const Case& c : cases) {
        write(SkladTable(c.stored, {Goods("A", "100", "105", "1")}));
        LoadSklad();
        EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString(c.shown)) << c.stored;
        EXPECT_EQ(At(file(), ColIncome, 1), QString(c.shown)) << c.stored;
    }
}
