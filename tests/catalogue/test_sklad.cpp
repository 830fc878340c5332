// The warehouse load: the stock pass, the grid, the stock value, the stale date and the
// category box, on real record files in a temporary application folder.
#include "test_sklad_fixture.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vendaro;
using namespace vendaro::test;
using namespace vendaro::sklad;

namespace {

QString Text16(Main& m) { return m.Text16->text(); }

} // namespace

TEST_F(SkladFixture, TwoRowsPricedThousandAndTwoGiveTheStockValueText)
{
    // 990 at the start of the day, 20 in, 5 out at each price: 1000 in stock.
    write(SkladTable(Today(), {Category("Процессоры"),
                               Goods("A", "1000", "1050", "990", "20", "5", "5"),
                               Goods("B", "2", "3", "117")}));
    LoadSklad();

    EXPECT_EQ(Text16(*main), QString("1 000 234 p."));
    const Rows f = file();
    EXPECT_EQ(At(f, ColStock, 3), QString("1000"));
    EXPECT_EQ(At(f, ColStock, 4), QString("117"));
    EXPECT_EQ(At(f, ColStock, 2), QString()) << "a category row is not touched";
    EXPECT_EQ(grid().TextMatrix(3, ColStock), QString("1000"));
    EXPECT_EQ(grid().TextMatrix(4, ColStock), QString("117"));
}

TEST_F(SkladFixture, StockIsOpeningPlusIncomeMinusBothExpenses)
{
    struct Case {
        const char *opening, *income, *expense, *expenseNp, *stock;
    };
    const Case cases[] = {
        {"", "", "", "", "0"},          // nothing typed at all
        {"4", "", "1", "", "3"},
        {"3", "2", "1", "", "4"},
        {"5", "", "", "1", "4"},        // the taxed expense leaves the warehouse too
        {"20", "", "5", "2", "13"},
        {"6", "", "6", "", "0"},
        {"1", "", "3", "", "-2"},       // more sold than counted shows as it is
        {" 10", "2 шт", "1.5", "", "10,5"},  // leading numbers, a point as decimal point
        {"abc", "7", "", "", "7"},
        // A comma serves as the decimal separator too (files written so, quantities typed so).
        {"2,5", "0,5", "", "", "3"},
        {"3", "", "0,5", "1.25", "1,25"},
    };
    Rows data;
    for (const Case& c : cases)
        data << Goods("G", "1", "1", c.opening, c.income, c.expense, c.expenseNp);
    write(SkladTable(Today(), data));
    LoadSklad();

    const Rows f = file();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const int r = kFirstDataRow + i;
        // The file keeps the number with a point, the screen shows the decimal comma.
        EXPECT_EQ(At(f, ColStock, r), QString(cases[i].stock).replace(u',', u'.')) << "row " << r;
        EXPECT_EQ(grid().TextMatrix(r, ColStock), QString(cases[i].stock)) << "row " << r;
    }
    // The day columns and the opening balance are only read.
    EXPECT_EQ(At(f, ColOpening, kFirstDataRow + 4), QString("20"));
    EXPECT_EQ(At(f, ColExpense, kFirstDataRow + 4), QString("5"));
}

TEST_F(SkladFixture, APriceThatIsAWordIsShownAndAddsNothingToTheValue)
{
    write(SkladTable(Today(), {Goods("Word", "abc", "abc", "4"), Goods("X", "3", "3", "2")}));
    LoadSklad();
    EXPECT_EQ(grid().TextMatrix(2, ColPrice), QString("abc p."));
    EXPECT_EQ(grid().TextMatrix(2, ColStock), QString("4"));
    EXPECT_EQ(Text16(*main), QString("  6 p."));
}

TEST(SkladText, StockValueFillsNineDigitPlacesFromTheRight)
{
    const std::pair<int32_t, const char*> cases[] = {
        {1000234, "1 000 234 p."}, {0, "   p."},         {5, "  5 p."},
        {1234, " 1 234 p."},       {999999999, "999 999 999 p."},
        {1234567890, "1234 567 890 p."},                  {-1000, "- 1 000 p."},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(StockValueText(value), QString(text)) << value;
}

TEST_F(SkladFixture, GridShowsTheFileRowByRowWithItsLooks)
{
    write(SkladTable("29.12.2003", {Category("Процессоры"),
                                    Goods("CPU", "8399", "8818", "4", "", "1"),
                                    {"", ""},  // no name and no price: a category without a name
                                    Category("Память"),
                                    Goods("RAM", "1901", "1996", "12", "", "2")}));
    LoadSklad();

    FlexGrid& g = grid();
    EXPECT_EQ(lastRow(), 6);
    EXPECT_EQ(g.Rows(), 8) << "the data rows and one spare row";
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), QString("Товар на складе."));
    EXPECT_EQ(g.TextMatrix(0, 6), QString("Приход"));
    EXPECT_EQ(g.TextMatrix(0, 8), QString("Расход"));
    EXPECT_EQ(g.cellBackColor(0, 0), QBColor(1));
    EXPECT_EQ(g.cellForeColor(0, 7), QBColor(15));
    EXPECT_TRUE(g.MergeRow(0));

    const QStringList titles = {"Наименование", "Цена", "Цена с НП", "Кол", "Заказ",
                                "Кол", "29.12.2003", "Цена", "Цена с НП"};
    for (int c = 0; c < ColCount; ++c) {
        EXPECT_EQ(g.TextMatrix(1, c), titles[c]);
        EXPECT_TRUE(g.cellFontBold(1, c)) << c;
    }
    EXPECT_EQ(g.cellBackColor(1, 0), kGreen);
    EXPECT_EQ(g.cellBackColor(1, 4), kBlue);
    EXPECT_EQ(g.cellBackColor(1, 6), kYellow);

    // A goods row: prices as money text, stock on green, order quantity on blue.
    EXPECT_EQ(g.TextMatrix(3, ColPrice), QString("8399 p."));
    EXPECT_EQ(g.TextMatrix(3, ColPriceNp), QString("8818 p."));
    EXPECT_EQ(g.TextMatrix(3, ColExpense), QString("1"));
    EXPECT_EQ(g.cellBackColor(3, ColName), kWhite);
    EXPECT_EQ(g.cellBackColor(3, ColStock), kGreen);
    EXPECT_EQ(g.cellBackColor(3, ColKol), kBlue);
    EXPECT_FALSE(g.cellFontBold(3, ColName));

    // A category row: the colour number 1 itself behind white text.
    EXPECT_EQ(g.TextMatrix(2, ColName), QString("Процессоры"));
    EXPECT_EQ(g.cellBackColor(2, ColName), kCategoryBack);
    EXPECT_EQ(g.cellForeColor(2, ColName), kWhite);
    EXPECT_EQ(g.cellBackColor(2, ColStock), kGreen);
    EXPECT_EQ(g.TextMatrix(2, ColPrice), QString());
    EXPECT_EQ(g.cellBackColor(4, ColName), kCategoryBack);

    // The spare row is empty and has no looks.
    for (int c = 0; c < ColCount; ++c)
        EXPECT_EQ(g.TextMatrix(7, c), QString());
    EXPECT_EQ(g.cellBackColor(7, ColName), 0);

    // Category names in file order, the nameless one included, nothing chosen.
    ASSERT_EQ(main->Combo4->count(), 3);
    EXPECT_EQ(main->Combo4->itemText(0), QString("Процессоры"));
    EXPECT_EQ(main->Combo4->itemText(1), QString());
    EXPECT_EQ(main->Combo4->itemText(2), QString("Память"));
    EXPECT_EQ(main->Combo4->currentIndex(), -1);
}

TEST_F(SkladFixture, AReloadReplacesTheGridWhole)
{
    write(SkladTable(Today(), {Category("A"), Goods("a1", "1", "1", "1"), Goods("a2", "1", "1", "1"),
                               Category("B"), Goods("b1", "1", "1", "1")}));
    LoadSklad();
    grid().setTextMatrix(3, ColIncome, "5");
    write(SkladTable(Today(), {Category("C"), Goods("c1", "2", "2", "3")}));
    ReloadSklad();
    EXPECT_EQ(grid().Rows(), 5);
    EXPECT_EQ(grid().TextMatrix(3, ColName), QString("c1"));
    EXPECT_EQ(grid().TextMatrix(3, ColIncome), QString());
    EXPECT_EQ(grid().cellBackColor(4, ColName), 0) << "the spare row keeps no look of the old grid";
    EXPECT_EQ(main->Combo4->count(), 1);
    EXPECT_EQ(Text16(*main), QString("  6 p."));
}

TEST_F(SkladFixture, StaleDateIsFoundByTheWholeText)
{
    const QDate today = QDate::currentDate();
    // The same day written without leading zeros, when today has any.
    const QString loose = QStringLiteral("%1.%2.%3").arg(today.day()).arg(today.month()).arg(today.year());
    struct Case {
        QString date;
        int16_t stale;
    };
    const Case cases[] = {
        {Today(), 0},
        {"", -1},
        {"29.12.2003", -1},
        {loose, int16_t(loose == Today() ? 0 : -1)},
    };
    for (const Case& c : cases) {
        Settings().SkladDateOld = 0;
        write(SkladTable(c.date, {Goods("G", "1", "1", "1")}));
        LoadSklad();
        EXPECT_EQ(Settings().SkladDateOld, c.stale) << qPrintable(c.date);
        EXPECT_EQ(grid().TextMatrix(1, ColIncome), c.date);
    }
    // Once stale in a run, a load of today's date does not clear it.
    write(SkladTable("29.12.2003", {}));
    LoadSklad();
    write(SkladTable(Today(), {}));
    LoadSklad();
    EXPECT_EQ(Settings().SkladDateOld, -1);
}

TEST_F(SkladFixture, AFileWithoutDataRowsOrNoFileShowsTheHeaderAndOneSpareRow)
{
    write(SkladTable(Today(), {}));
    LoadSklad();
    EXPECT_EQ(lastRow(), 1);
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(main->Combo4->count(), 0);
    EXPECT_EQ(Text16(*main), QString("   p."));
    EXPECT_EQ(grid().Row(), 1);

    QFile::remove(skladFile());
    Settings().SkladDateOld = 0;
    LoadSklad();
    EXPECT_EQ(lastRow(), 0);
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString());
    EXPECT_EQ(Settings().SkladDateOld, -1);
    EXPECT_FALSE(QFile::exists(skladFile())) << "a load creates no file";
}

TEST_F(SkladFixture, TheSampleWarehouseLoadsAsItsStockColumnSays)
{
    // The sample's stock column was written by the same rule: a load changes no number.
    const Rows before = file();
    LoadSklad();
    const Rows after = file();
    ASSERT_EQ(before.size(), after.size());
    for (int r = kFirstDataRow; r < before.size(); ++r)
        EXPECT_EQ(LeadingNumber(At(after, ColStock, r)), LeadingNumber(At(before, ColStock, r))) << r;
    EXPECT_EQ(lastRow(), before.size() - 1);
}

TEST_F(SkladFixture, ChoosingACategoryBringsItsLastRowToTheTop)
{
    main->show();
    Rows data{Category("Процессоры")};
    for (int i = 0; i < 20; ++i)
        data << Goods(QString("cpu %1").arg(i), "1", "1", "1");
    data << Category("Память");
    for (int i = 0; i < 20; ++i)
        data << Goods(QString("ram %1").arg(i), "1", "1", "1");
    data << Category("Процессоры");  // a second category of the same name
    for (int i = 0; i < 30; ++i)
        data << Goods(QString("cpu2 %1").arg(i), "1", "1", "1");
    write(SkladTable(Today(), data));
    LoadSklad();

    ASSERT_EQ(main->Combo4->count(), 3);
    main->Combo4->setCurrentIndex(1);
    main->Combo4_Click();
    EXPECT_EQ(grid().TopRow(), 23);
    EXPECT_EQ(grid().Col(), ColPrice);

    // Either entry of the doubled name goes to the later row.
    main->Combo4->setCurrentIndex(0);
    main->Combo4_Click();
    EXPECT_EQ(grid().TopRow(), 44);
    main->Combo4->setCurrentIndex(2);
    main->Combo4_Click();
    EXPECT_EQ(grid().TopRow(), 44);
}

TEST_F(SkladFixture, SetSkladCellSetsBothColoursOrNeither)
{
    LoadSklad();
    FlexGrid& g = grid();
    g.setCellForeColor(3, 0, RGB(10, 20, 30));
    SetSkladCell("x", 3, 0, 0, 0, 0);
    EXPECT_EQ(g.TextMatrix(3, 0), QString("x"));
    EXPECT_EQ(g.cellBackColor(3, 0), kWhite) << "colours 0, 0 leave the looks";
    EXPECT_EQ(g.cellForeColor(3, 0), RGB(10, 20, 30));
    SetSkladCell("y", 3, 0, -1, kYellow, 0);
    EXPECT_EQ(g.cellBackColor(3, 0), kYellow);
    EXPECT_EQ(g.cellForeColor(3, 0), 0) << "a 0 beside a colour is black text";
    EXPECT_TRUE(g.cellFontBold(3, 0));
    SetSkladCell("z", 3, 0, 0, 0, 0);
    EXPECT_TRUE(g.cellFontBold(3, 0)) << "bold is never taken away";
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 0);

    // Outside the grid nothing is written, not even into the current cell.
    SetSkladCell("lost", int16_t(g.Rows()), 0, 0, 0, 0);
    EXPECT_EQ(g.TextMatrix(3, 0), QString("z"));
}

// A byte-order mark in front of a cell is no part of it: a price cell holding only the mark
// is empty (a category row), and marked numbers count, in UTF-8 and UTF-16 files alike.
TEST_F(SkladFixture, AByteOrderMarkInFrontOfACellIsSkipped)
{
    const QString bom("^");  // a byte-order mark in the file
    const Rows withMarks = SkladTable(Today(), {{bom + "Процессоры", bom},
                                                Goods(bom + "A", bom + "1000", bom + "1050", bom + "990",
                                                      bom + "20", bom + "5", bom + "5"),
                                                Goods("B", "2", "3", "117")});
    const Rows without = SkladTable(Today(), {Category("Процессоры"),
                                              Goods("A", "1000", "1050", "990", "20", "5", "5"),
                                              Goods("B", "2", "3", "117")});
    ASSERT_TRUE(WriteTable(skladFile(), without));
    LoadSklad();
    const QString value = Text16(*main);
    ASSERT_EQ(value, QString("1 000 234 p."));
    QVector<QStringList> shown;
    for (int r = 0; r < grid().Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid().Cols(); ++c)
            cells << grid().TextMatrix(r, c) + "|" + QString::number(grid().cellBackColor(r, c));
        shown << cells;
    }
    for (const char* encoding : {"UTF-8", "UTF-16le"}) {
        SCOPED_TRACE(encoding);
        ASSERT_TRUE(WriteVdbTableIn(skladFile(), withMarks, encoding));
        ASSERT_TRUE(PutByteOrderMarks(skladFile(), ColOpening + 1));
        LoadSklad();
        EXPECT_EQ(Text16(*main), value);
        for (int r = 0; r < grid().Rows(); ++r)
            for (int c = 0; c < grid().Cols(); ++c)
                EXPECT_EQ(grid().TextMatrix(r, c) + "|" + QString::number(grid().cellBackColor(r, c)),
                          shown.value(r).value(c))
                    << r << "," << c;
        EXPECT_EQ(At(file(), ColStock, 3), QString("1000"));
        EXPECT_EQ(main->Combo4->count(), 1);
    }
}
