#include "test_price_fixture.h"
#include "vdb_files.h"

#include "catalogue/register.h"
#include "platform/gradbutton.h"
#include "platform/textnum.h"
#include "shell/cell_editor.h"
#include "shell/progress.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

namespace vendaro::test {
namespace {

// ---- arithmetic: no window ----

struct PriceCase {
    const char* base;
    int markup, tax;
    const char* price;    // money text, empty for none
    const char* priceNp;
};

TEST(PriceArithmetic, TableOfBases)
{
    const PriceCase cases[] = {
        // 70 itself takes the small addition, anything above it the large one.
        {"70", 0, 0, "71 p.", "71 p."},
        {"71", 0, 0, "75 p.", "75 p."},
        {"70.5", 0, 0, "74 p.", "74 p."},
        // 100 * 1.15 is 114.99999999999999 in doubles: 114 + 4, then Int(123.9).
        {"100", 15, 5, "118 p.", "123 p."},
        {"200", 10, 5, "224 p.", "235 p."},
        {"70", 10, 5, "78 p.", "81 p."},
        // Letters only, empty, zero: no price at all.
        {"abc", 15, 5, "", ""},
        {"", 15, 5, "", ""},
        {"0", 15, 5, "", ""},
        {"0.0", 15, 5, "", ""},
        // Digits then letters: the leading number.
        {"150руб", 0, 0, "154 p.", "154 p."},
        {"  1 200", 0, 0, "1204 p.", "1204 p."},
        // A decimal comma ends the number.
        {"99,9", 0, 0, "103 p.", "103 p."},
        // Whole numbers in plain digits, however large.
        {"1e15", 0, 0, "1000000000000004 p.", "1000000000000004 p."},
        {"1e20", 0, 0, "100000000000000000000 p.", "100000000000000000000 p."},
        // No finite number: no price, rather than a text no reader can take.
        {"1e999", 0, 0, "", ""},
        {"1e308", 1000, 0, "", ""},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.base);
        const PriceRecord r = PriceRecordOf({"x", "V", QString::fromUtf8(c.base), "w"}, c.markup, c.tax);
        EXPECT_EQ(r.price, QString::fromUtf8(c.price));
        EXPECT_EQ(r.priceNp, QString::fromUtf8(c.priceNp));
    }
}

TEST(PriceArithmetic, NegativeBasesKeepTheOrderOfOperations)
{
    const PricePair p = PriceOf(-10, 15, 5);
    EXPECT_EQ(p.price, -11);      // Int(-11.5) is -12, plus 1
    EXPECT_EQ(p.priceNp, -12);    // Int(-11.55)
    EXPECT_EQ(WholeMoneyText(PriceOf(-0.5, 0, 0).price), QStringLiteral("0 p."));  // never "-0"
}

TEST(PriceArithmetic, RecordTakesFourColumnsAsTheyStand)
{
    const PriceRecord r = PriceRecordOf({"Name", "V", "10", " 12 мес. ", "extra"}, 0, 0);
    EXPECT_EQ(r.name, "Name");
    EXPECT_EQ(r.mark, "V");
    EXPECT_EQ(r.warranty, " 12 мес. ");
    const PriceRecord empty = PriceRecordOf({}, 15, 5);
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_TRUE(empty.price.isEmpty());
}

TEST(PriceArithmetic, KindsAndLinesByMarkExactly)
{
    struct KindCase {
        const char* mark;
        PriceKind kind;
    } kinds[] = {{"m", PriceKind::Category}, {"m1", PriceKind::Brand}, {"V", PriceKind::InStock},
                 {"v", PriceKind::Absent},   {"M", PriceKind::Absent},  {"M1", PriceKind::Absent},
                 {"", PriceKind::Absent},    {" V", PriceKind::Absent}};
    for (const auto& k : kinds)
        EXPECT_EQ(PriceKindOf(QString::fromUtf8(k.mark)), k.kind) << k.mark;

    PriceLine line;
    const PriceOptions shown{0, 0, true, true};
    ASSERT_TRUE(PriceLineOf({"Память", "m", "500", "36"}, 7, {}, line));
    // A heading with a price shows its name only.
    EXPECT_EQ(line.texts, QStringList({"7", "Память", "", "", "", ""}));
    EXPECT_EQ(line.nameBack, 1);
    EXPECT_EQ(line.nameFore, RGB(255, 255, 255));
    EXPECT_TRUE(line.nameBold);
    ASSERT_TRUE(PriceLineOf({"Intel", "m1"}, 8, {}, line));
    EXPECT_EQ(line.nameBack, RGB(0, 0, 128));

    const QStringList absent = {"Old", "v", "10", "w"};
    EXPECT_FALSE(PriceLineOf(absent, 1, {0, 0, false, true}, line));
    ASSERT_TRUE(PriceLineOf(absent, 12345, shown, line));
    EXPECT_EQ(line.textFore, RGB(150, 150, 150));
    EXPECT_FALSE(line.nameBold);
    EXPECT_EQ(line.nameBack, 0);
    EXPECT_EQ(line.texts, QStringList({"12345", "Old", "v", "w", "11 p.", "11 p."}));
    ASSERT_TRUE(PriceLineOf(absent, 1, {0, 0, true, false}, line));
    EXPECT_EQ(line.textFore, 0);

    // One line reused for the next row leaves nothing of the row before.
    ASSERT_TRUE(PriceLineOf({"Новый", "V", "abc", ""}, 3, shown, line));
    EXPECT_EQ(line.texts, QStringList({"3", "Новый", "V", "", "", ""}));
    ASSERT_TRUE(PriceLineOf({"Мыши", "m", "", ""}, 4, shown, line));
    EXPECT_EQ(line.texts, QStringList({"4", "Мыши", "", "", "", ""}));
}

// ---- the load into the grid ----

using PriceLoad = PriceFixture;

TEST_F(PriceLoad, RowKindsColoursAndLists)
{
    Settings().VisNone = 1;
    Settings().VisNoneColor = 1;
    Settings().NacenkaPercent = 15;
    Settings().NpPercent = 5;
    load(SmallPriceList());
    FlexGrid& g = grid();

    // 10 lines and the past-the-end empty one, then the spare row.
    EXPECT_EQ(PriceData().PriceRows, 11);
    EXPECT_EQ(g.Rows(), 13);
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(rowTexts(0), QStringList({"Поз", "Наименование", "Скл", "Гарант.", "Цена",
                                        "Цена с НП", "Заказ", "Кол"}));
    for (int c = 0; c < 8; ++c)
        EXPECT_TRUE(g.cellFontBold(0, c));

    // Category: the colour number 1 itself, bold white, nothing else on the line.
    EXPECT_EQ(rowTexts(1), QStringList({"1", "Процессоры", "", "", "", "", "", ""}));
    EXPECT_EQ(g.cellBackColor(1, 1), 1);
    EXPECT_EQ(g.cellForeColor(1, 1), RGB(255, 255, 255));
    EXPECT_TRUE(g.cellFontBold(1, 1));
    // Brand: palette colour 1.
    EXPECT_EQ(rowTexts(2), QStringList({"2", "Intel", "", "", "", "", "", ""}));
    EXPECT_EQ(g.cellBackColor(2, 1), RGB(0, 0, 128));
    EXPECT_TRUE(g.cellFontBold(2, 1));
    // Goods in stock: default colours.
    EXPECT_EQ(rowTexts(3), QStringList({"3", "Intel Core i5", "V", "36 мес.", "11504 p.", "12079 p.", "", ""}));
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(g.cellBackColor(3, c), 0);
        EXPECT_EQ(g.cellForeColor(3, c), 0);
    }
    EXPECT_FALSE(g.cellFontBold(3, 1));
    // Absent goods, grey in columns 1 to 5 only; "v" and "M1" are absent too.
    for (int r : {4, 7, 9}) {
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(g.cellForeColor(r, c), RGB(150, 150, 150)) << r << "," << c;
        EXPECT_EQ(g.cellForeColor(r, 6), 0);
        EXPECT_EQ(g.cellBackColor(r, 1), 0);
    }
    EXPECT_EQ(g.TextMatrix(9, 2), "M1");
    // Every numbered line's position cell is grey.
    for (int r = 1; r <= 11; ++r) {
        EXPECT_EQ(g.TextMatrix(r, 0), QString::number(r));
        EXPECT_EQ(g.cellBackColor(r, 0), RGB(220, 220, 220));
    }
    // No other cell of column 1 carries either heading colour.
    for (int r = 1; r <= 11; ++r) {
        const int32_t back = g.cellBackColor(r, 1);
        const bool heading = r == 1 || r == 2 || r == 5 || r == 8;
        EXPECT_EQ(back == 1 || back == RGB(0, 0, 128), heading) << r;
    }
    // The spare row stays empty.
    EXPECT_EQ(rowTexts(12), QStringList(8, QString()));

    for (const QComboBox* box : {main->Combo1, main->Combo5, main->Combo9}) {
        EXPECT_EQ(ComboItems(box), QStringList({"Процессоры", "Память"}));
        EXPECT_EQ(box->currentIndex(), -1);
    }
    EXPECT_EQ(viewZakaz, 1);
}

TEST_F(PriceLoad, AbsentGoodsHiddenWithoutVisNone)
{
    load(SmallPriceList());
    FlexGrid& g = grid();
    QStringList names;
    for (int r = 1; r <= PriceData().PriceRows; ++r)
        names << g.TextMatrix(r, 1);
    EXPECT_EQ(names, QStringList({"Процессоры", "Intel", "Intel Core i5", "AMD", "AMD Ryzen 5",
                                  "Память", "Kingston 16 ГБ"}));
    EXPECT_EQ(g.Rows(), PriceData().PriceRows + 2);
    EXPECT_EQ(g.TextMatrix(7, 0), "7");
}

TEST_F(PriceLoad, VisNoneAddsOneEmptyNumberedLine)
{
    struct Case {
        std::vector<QStringList> lines;
        int16_t visNone;
        int rows;
    } cases[] = {
        {{}, 0, 0},                                    // heading row only
        {{}, 1, 1},                                    // ... the past-the-end read is a line
        {{{"Intel", "m1", "", ""}}, 0, 1},
        {{{"Intel", "m1", "", ""}}, 1, 2},
    };
    for (const Case& c : cases) {
        Settings().VisNone = c.visNone;
        Settings().VisNoneColor = 1;
        load(c.lines);
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(PriceData().PriceRows, c.rows);
        EXPECT_EQ(grid().Rows(), c.rows + 2);
        if (c.visNone) {
            const int last = c.rows;
            EXPECT_EQ(rowTexts(last), QStringList({QString::number(last), "", "", "", "", "", "", ""}));
            EXPECT_EQ(grid().cellForeColor(last, 1), RGB(150, 150, 150));
        }
    }
}

TEST_F(PriceLoad, MissingFileGivesHeadingsAndTheSpareRow)
{
    QFile::remove(priceFile());
    PriceData().PriceRows = 99;
    main->Combo1->addItem(QStringLiteral("old"));
    LoadPrice();
    EXPECT_EQ(PriceData().PriceRows, 0);
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().TextMatrix(0, 1), "Наименование");
    EXPECT_EQ(main->Combo1->count(), 0);
    EXPECT_EQ(viewZakaz, 1);
    EXPECT_FALSE(QFile::exists(priceFile()));  // a load never makes the file
}

TEST_F(PriceLoad, SameCategoryTwiceIsListedTwice)
{
    load({{"Мыши", "m", "", ""}, {"Мыши", "m", "", ""}});
    EXPECT_EQ(ComboItems(main->Combo1), QStringList({"Мыши", "Мыши"}));
}

TEST_F(PriceLoad, ReloadDropsOrderMarksAndQuantities)
{
    load(SmallPriceList());
    grid().setTextMatrix(3, 6, QStringLiteral("Заказ"));
    grid().setCellBackColor(3, 6, RGB(250, 250, 167));
    grid().setTextMatrix(3, 7, QStringLiteral("2"));
    LoadPrice();
    EXPECT_EQ(grid().TextMatrix(3, 6), "");
    EXPECT_EQ(grid().TextMatrix(3, 7), "");
    EXPECT_EQ(grid().cellBackColor(3, 6), 0);
    EXPECT_EQ(viewZakaz, 2);
}

TEST_F(PriceLoad, ReloadDiscardsAQuantityBeingTyped)
{
    load(SmallPriceList());
    main->show();
    FlexGrid& g = grid();
    g.setRow(5);
    g.setCol(7);
    EditCell(celledit::kPrice);
    ASSERT_TRUE(main->txtEditPrice->isVisible());
    main->txtEditPrice->setText(QStringLiteral("3"));
    LoadPrice();
    EXPECT_FALSE(main->txtEditPrice->isVisible());
    for (int r = 0; r < g.Rows(); ++r)
        EXPECT_EQ(g.TextMatrix(r, 7), r == 0 ? QStringLiteral("Кол") : QString()) << r;
}

TEST_F(PriceLoad, MoreThan32766RowsLoadWholeWithAHundredYields)
{
    std::vector<QStringList> lines;
    const int count = 40000;
    for (int i = 0; i < count; ++i)
        lines.push_back({QStringLiteral("Товар %1").arg(i), "V", QString::number(100 + i), ""});
    ASSERT_TRUE(WritePriceFile(priceFile(), lines));

    int turns = 0;
    QTimer counter;
    counter.setInterval(0);
    QObject::connect(&counter, &QTimer::timeout, [&] { ++turns; });
    counter.start();
    LoadPrice();
    counter.stop();

    EXPECT_EQ(PriceData().PriceRows, count);
    EXPECT_EQ(grid().Rows(), count + 2);
    EXPECT_EQ(grid().TextMatrix(count, 0), QString::number(count));
    EXPECT_EQ(grid().TextMatrix(count, 1), QStringLiteral("Товар %1").arg(count - 1));
    EXPECT_EQ(grid().TextMatrix(32767, 1), QStringLiteral("Товар 32766"));
    EXPECT_EQ(Progress().Percent, 0);
    // About one turn of the message loop per whole percent, whatever the size.
    EXPECT_GE(turns, 100);
    EXPECT_LE(turns, 210);
    EXPECT_TRUE(grid().Redraw());
}

// A big supplier's list: hidden absent goods, headings, names in Cyrillic and in Latin-1
// with signs past ASCII; the last line and the count come out whole.
TEST_F(PriceLoad, ThreeHundredThousandLinesLoadToTheLastLine)
{
    std::vector<QStringList> lines;
    const int count = 300000;
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        if (i % 1000 == 0)
            lines.push_back({QStringLiteral("Категория %1").arg(i), "m", "", ""});
        else if (i % 10 == 9)
            lines.push_back({QStringLiteral("Absent %1").arg(i), "", "100", ""});
        else
            lines.push_back({i % 2 ? QStringLiteral("Câble ±%1°").arg(i) : QStringLiteral("Товар %1").arg(i),
                             "V", QString::number(i), QStringLiteral("%1 мес.").arg(i % 36)});
        shown += i % 10 != 9 || i % 1000 == 0;
    }
    lines.push_back({QStringLiteral("Последний"), "V", "70", "12"});
    ++shown;
    ASSERT_TRUE(WritePriceFile(priceFile(), lines));
    LoadPrice();

    EXPECT_EQ(PriceData().PriceRows, shown);
    EXPECT_EQ(grid().Rows(), shown + 2);
    EXPECT_EQ(rowTexts(shown), QStringList({QString::number(shown), "Последний", "V", "12", "71 p.", "71 p.", "", ""}));
    EXPECT_EQ(grid().cellBackColor(shown, 0), RGB(220, 220, 220));
    EXPECT_EQ(grid().cellBackColor(shown, 1), 0);
    EXPECT_EQ(rowTexts(shown + 1), QStringList(8, QString()));
    EXPECT_EQ(grid().TextMatrix(shown - 1, 1), QStringLiteral("Товар 299998"));
    EXPECT_EQ(grid().TextMatrix(shown - 2, 1), QStringLiteral("Câble ±299997°"));
    EXPECT_EQ(main->Combo1->count(), count / 1000);
    EXPECT_EQ(Progress().Percent, 0);
}

TEST_F(PriceLoad, SetPriceCellLeavesZeroLooksAlone)
{
    FlexGrid& g = grid();
    g.setRows(5);
    SetPriceCell(QStringLiteral("a"), 2, 3, true, RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 3);
    SetPriceCell(QStringLiteral("b"), 2, 3, false, 0, 0);
    EXPECT_EQ(g.TextMatrix(2, 3), "b");
    EXPECT_TRUE(g.cellFontBold(2, 3));
    EXPECT_EQ(g.cellBackColor(2, 3), RGB(1, 2, 3));
    EXPECT_EQ(g.cellForeColor(2, 3), RGB(4, 5, 6));
    // Outside the grid nothing is written, not even into the current cell.
    SetPriceCell(QStringLiteral("c"), 9, 3, false, 0, 0);
    EXPECT_EQ(g.TextMatrix(2, 3), "b");
}

TEST_F(PriceLoad, UpdateButtonAndMailboxLoadUnderTheLock)
{
    load(SmallPriceList());
    RegisterCatalogue(program);
    ASSERT_TRUE(program.hooks.LoadPrice);
    WritePriceFile(priceFile(), {{"Мониторы", "m", "", ""}});

    bool lockedDuringLoad = false;
    program.hooks.ViewZakaz = [&] { lockedDuringLoad = !main->SSTab1->isEnabled(); };
    main->cmdUpdate->click();
    EXPECT_TRUE(lockedDuringLoad);
    EXPECT_TRUE(main->SSTab1->isEnabled());
    EXPECT_EQ(ComboItems(main->Combo1), QStringList({"Мониторы"}));
    EXPECT_EQ(PriceData().PriceRows, 1);
}

// A byte-order mark in front of a cell (text exports leave one in a first cell) is no part
// of it: the mark, the price and the heading kind are judged on what the grid shows, in
// files that keep their texts as UTF-8 or as UTF-16.
TEST_F(PriceLoad, AByteOrderMarkInFrontOfACellIsSkipped)
{
    Settings().NacenkaPercent = 15;
    Settings().NpPercent = 5;
    const QString bom("^");  // a byte-order mark in the file
    const struct {
        QStringList cells;
        QStringList shown;  // the grid line
        int32_t nameBack;
    } cases[] = {
        {{bom + "Процессоры", bom + "m", "", ""}, {"1", "Процессоры", "", "", "", "", "", ""}, 1},
        {{"Intel", bom + "m1", "", ""}, {"2", "Intel", "", "", "", "", "", ""}, RGB(0, 0, 128)},
        {{"Core i5", bom + "V", bom + "100", bom + "36 мес."},
         {"3", "Core i5", "V", "36 мес.", "118 p.", "123 p.", "", ""}, 0},
        {{bom + "Core i3", "V", bom + "70", ""}, {"4", "Core i3", "V", "", "81 p.", "85 p.", "", ""}, 0},
    };
    for (const char* encoding : {"UTF-8", "UTF-16le"}) {
        SCOPED_TRACE(encoding);
        QVector<QStringList> rows{{"Наименование", "Наличие", "Цена", "Гарантия"}};
        for (const auto& c : cases)
            rows << c.cells;
        ASSERT_TRUE(WriteVdbTableIn(priceFile(), rows, encoding));
        ASSERT_TRUE(PutByteOrderMarks(priceFile(), 4));
        LoadPrice();
        // Nothing is absent: all four lines are shown with VisNone off.
        EXPECT_EQ(PriceData().PriceRows, 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rowTexts(i + 1), cases[i].shown);
            EXPECT_EQ(grid().cellBackColor(i + 1, 1), cases[i].nameBack);
        }
        EXPECT_EQ(ComboItems(main->Combo1), QStringList{"Процессоры"});
    }
}

} // namespace
} // namespace vendaro::test
