// The order marks of the goods grids and the order view built from them.
#include "orders_fixture.h"

#include "platform/picturebox.h"
#include "shell/frm_cal.h"

#include <QImage>

using namespace vendaro;
using namespace vendaro::test;

namespace {

// The text in the order column that makes a goods row an order line. Other texts there, such as
// "=", do not.
const QString kMark = QStringLiteral("Заказ");

// Builds a source row that carries the order mark, so that the sum tests need to give just a
// quantity and prices. Without priceNp that price is an empty text.
OrderSource Marked(const QString& quantity, const QString& price, const QString& priceNp = {})
{
    return {kMark, quantity, QStringLiteral("Товар"), price, priceNp, false};
}

} // namespace

// Reading stops at the first character that does not belong to the number, so "2,5" gives 2
// without any rounding, while "2.5" is rounded to 2 and "3.5" to 4. Zero, negative and unreadable
// texts count as 1; 32767 is the largest quantity kept.
TEST(OrderLines, QuantityReadsTheLeadingNumberRoundedHalfToEvenAndAtLeastOne)
{
    const struct {
        const char* text;
        int16_t quantity;
    } cases[] = {
        {"", 1},    {"0", 1},   {"-1", 1},   {"abc", 1}, {"2.5", 2},   {"3.5", 4},
        {"2,5", 2}, {"3 шт", 3}, {" 7", 7},  {"12", 12}, {"32767", 32767},
        // Past the 16-bit range the line counts as one piece.
        {"1e9", 1}, {"40000", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderQuantity(QString::fromUtf8(c.text)), c.quantity) << c.text;
}

// Rounding each running total is not the same as rounding once at the end. For totalNp the exact
// sum is 9621.5, which would round to 9622, but the 0.5 of the second line is already dropped at
// 300.5, so the result is 9621.
TEST(OrderLines, LineSumsStayUnroundedAndEachTotalIsRoundedAfterEveryLine)
{
    const OrderLines order = BuildOrderLines({
        Marked("3", "99.5 p.", "100 p."),
        Marked("1", "1.5 p.", "0.5 p."),
        Marked("3", "1500 p.", "1575 p."),
        // Without the money suffix the text is read whole; the suffix with a Cyrillic "р" goes
        // as the Latin one does.
        Marked("3", "1500", "1500 \u0440."),
        // A comma ends the number.
        Marked("2", "12,75 p.", "13 p."),
        // Short texts and other endings are read whole too.
        Marked("1", "12", "70 руб"),
        // Nothing to read: no sum, nothing added.
        Marked("1", "", " p."),
        // Not an order line.
        {QStringLiteral("="), "1", "x", "1000 p.", "1000 p.", false},
    });
    ASSERT_EQ(order.lines.size(), 7u);
    // The first value of each pair is the sum, the second sumNp. An empty price text gives no sum,
    // while a bare suffix gives a sum of 0; both leave the total as it was. "12,75" is read as 12,
    // so two pieces give 24.
    const std::optional<double> sums[][2] = {{298.5, 300}, {1.5, 0.5}, {4500, 4725}, {4500, 4500},
                                             {24, 26},     {12, 70},   {std::nullopt, 0}};
    for (size_t k = 0; k < 7; ++k) {
        // Exact comparison works here because every expected value, halves included, can be held
        // exactly in a double.
        EXPECT_EQ(order.lines[k].sum, sums[k][0]) << k;
        EXPECT_EQ(order.lines[k].sumNp, sums[k][1]) << k;
    }
    // 298.5 -> 298 (half to even), + 1.5 -> 299.5 -> 300, + 4500, + 4500, + 24, + 12.
    EXPECT_EQ(order.total, 300 + 4500 + 4500 + 24 + 12);
    // 300 + 0.5 -> 300 (half to even), + 4725, + 4500, + 26, + 70, + 0.
    EXPECT_EQ(order.totalNp, 300 + 4725 + 4500 + 26 + 70);
}

TEST(OrderDate, HeaderTextHasTheGenitiveMonthWhateverTheLocale)
{
    const QLocale before;
    // The default locale is global to the process, so it is put back straight after the one call
    // that needs the change, before any check and before other tests run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = ZakazDateText(ShortDate(QDate(2024, 3, 5)));
    QLocale::setDefault(before);
    // The short date itself is written under the program's locale.
    EXPECT_EQ(ZakazDateText(ShortDate(QDate(2024, 3, 5))), QStringLiteral("05 марта 2024 г."));
    EXPECT_EQ(ZakazDateText(ShortDate(QDate(2003, 11, 15))), QStringLiteral("15 ноября 2003 г."));
    EXPECT_FALSE(text.isEmpty());
    // An empty date stays empty and does not turn into today or an error text.
    EXPECT_EQ(ZakazDateText(QString()), QString());
}

struct OrderView : OrdersFixture {};

TEST_F(OrderView, NoMarkedRowsGiveTitleColumnTitlesBlankRowAndZeroTotals)
{
    // The row has a quantity but no mark, which shows that a quantity alone does not order
    // anything.
    setPrice({{"Процессор", "1000 p.", "1050 p.", "", "2"}});
    ViewZakaz();
    ASSERT_EQ(zakaz().Rows(), 4);
    EXPECT_EQ(zakaz().TextMatrix(0, 1), QStringLiteral("Заказ №1"));
    EXPECT_EQ(zakazRow(1), (QStringList{"Поз", "Наименование", "Шт.", "Цена", "Цена с НП"}));
    EXPECT_EQ(zakazRow(2), QStringList(5));
    EXPECT_EQ(zakazRow(3), (QStringList{"", "Итого", "", "0 p.", "0 p."}));
    EXPECT_EQ(ZakazDate(), ShortDate(QDate::currentDate()));
    EXPECT_EQ(zakaz().FixedRows(), 2);
    // Building the view leaves the current cell at the last row and column, the total in "Цена с
    // НП".
    EXPECT_EQ(zakaz().Row(), 3);
    EXPECT_EQ(zakaz().Col(), 4);
}

// Covers both grids together: position numbers run on from the price lines into the warehouse
// lines, and the category, "=" and unmarked rows are skipped without leaving gaps.
TEST_F(OrderView, PriceLinesComeFirstThenWarehouseLinesWithTheirOwnNameColour)
{
    setPrice({
        {"Комплектующие", "", "", "", "", true},
        {"Процессор", "1500 p.", "1575 p.", kMark, "3"},
        {"Кулер", "99.5 p.", "104.5 p.", kMark, ""},
        // The selection mark of the publications is no order line.
        {"Память", "800 p.", "840 p.", "=", "1"},
        {"Корпус", "2000 p.", "2100 p.", "", "5"},
    });
    setSklad({{"Мышь", "300 p.", "315 p.", kMark, "2"}, {"Клавиатура", "500 p.", "525 p.", "", "4"}});
    ViewZakaz();
    // Three lines and the four rows that each order has: title, column titles, blank and totals.
    ASSERT_EQ(zakaz().Rows(), 3 + 4);
    EXPECT_EQ(zakazRow(2), (QStringList{"1", "Процессор", "3", "4500 p.", "4725 p."}));
    // The empty quantity counts as one piece. The expected text goes through MoneyText, so the
    // test does not fix how a fraction is written.
    EXPECT_EQ(zakazRow(3), (QStringList{"2", "Кулер", "1", MoneyText(99.5), MoneyText(104.5)}));
    EXPECT_EQ(zakazRow(4), (QStringList{"3", "Мышь", "2", "600 p.", "630 p."}));
    // 4500 + 99.5 = 4599.5 is rounded to 4600, and 600 more gives 5200. Likewise 4725 + 104.5 =
    // 4829.5 becomes 4830, and 630 more gives 5460.
    EXPECT_EQ(zakazRow(6), (QStringList{"", "Итого", "", "5200 p.", "5460 p."}));

    EXPECT_EQ(zakaz().cellBackColor(2, 1), zakaz::kWhite);
    // Row 4 is the warehouse line; its name cell alone has the special colour, as the grey
    // position cell beside it shows.
    EXPECT_EQ(zakaz().cellBackColor(4, 1), zakaz::kWarehouseName);
    EXPECT_EQ(zakaz().cellBackColor(4, 0), zakaz::kGrey);
    EXPECT_EQ(zakaz().cellAlignment(4, 1), flex::LeftCenter);
    EXPECT_EQ(zakaz().cellAlignment(4, 3), flex::CenterCenter);
    EXPECT_TRUE(zakaz().cellFontBold(6, 1));
    EXPECT_EQ(zakaz().cellAlignment(6, 1), flex::RightCenter);
    EXPECT_EQ(zakaz().cellBackColor(6, 3), zakaz::kGrey);
    EXPECT_TRUE(zakaz().cellFontBold(0, 1));
    EXPECT_EQ(zakaz().cellFontSize(0, 1), 12);
}

// The cell holds two signs of a mark, a picture and a text, and they can disagree because the
// publications write "=" into the same column. A press looks at the picture and the order view at
// the text, so each step below sets one against the other.
TEST_F(OrderView, TogglesDecideByThePictureAndTheViewByTheText)
{
    setPrice({
        {"Комплектующие", "", "", "", "", true},
        {"Процессор", "1500 p.", "1575 p.", "", "3"},
    });
    FlexGrid& g = price();
    // The toggle takes no arguments and works on the grid's current cell, so row and column have
    // to be set before it is called.
    auto press = [&](int row) {
        g.setRow(row);
        g.setCol(price::ColZakaz);
        ToggleZakazPrice();
    };

    // A category row takes no mark, but its cell turns bold and centred.
    press(1);
    EXPECT_TRUE(g.cellPicture(1, price::ColZakaz).isNull());
    EXPECT_EQ(g.TextMatrix(1, price::ColZakaz), QString());
    EXPECT_TRUE(g.cellFontBold(1, price::ColZakaz));
    EXPECT_EQ(g.cellAlignment(1, price::ColZakaz), flex::CenterCenter);

    press(2);
    EXPECT_FALSE(g.cellPicture(2, price::ColZakaz).isNull());
    EXPECT_EQ(g.TextMatrix(2, price::ColZakaz), kMark);
    EXPECT_EQ(g.cellBackColor(2, price::ColZakaz), zakaz::kMarkBack);
    EXPECT_EQ(g.cellForeColor(2, price::ColZakaz), zakaz::kMarkFore);
    EXPECT_EQ(g.cellPictureAlignment(2, price::ColZakaz), flex::LeftCenter);

    // The publications' "=" over a mark: still the picture, but no order line.
    g.setTextMatrix(2, price::ColZakaz, QStringLiteral("="));
    ViewZakaz();
    EXPECT_EQ(zakaz().Rows(), 4);

    // The next press goes by the picture: the mark and the "=" go.
    press(2);
    EXPECT_TRUE(g.cellPicture(2, price::ColZakaz).isNull());
    EXPECT_EQ(g.TextMatrix(2, price::ColZakaz), QString());
    EXPECT_EQ(g.cellBackColor(2, price::ColZakaz), zakaz::kWhite);
    EXPECT_EQ(g.cellForeColor(2, price::ColZakaz), RGB(0, 0, 0));
    EXPECT_TRUE(g.cellFontBold(2, price::ColZakaz));
    // Taking a mark off with a press keeps the quantity, unlike ResetZakaz(), which clears it.
    EXPECT_EQ(g.TextMatrix(2, price::ColKol), QStringLiteral("3"));

    // An unmarked "=" is marked by a press.
    g.setTextMatrix(2, price::ColZakaz, QStringLiteral("="));
    press(2);
    EXPECT_EQ(g.TextMatrix(2, price::ColZakaz), kMark);

    // A warehouse row marked by text alone is an order line.
    setSklad({{"Мышь", "300 p.", "315 p.", kMark, ""}});
    ViewZakaz();
    // Two lines, the price row marked again above and the warehouse row, on top of the four fixed
    // rows.
    EXPECT_EQ(zakaz().Rows(), 6);
    EXPECT_EQ(zakaz().TextMatrix(3, 1), QStringLiteral("Мышь"));
}

TEST_F(OrderView, WarehouseMarkWhosePriceWasEmptiedStaysUntilTheReset)
{
    // Warehouse goods start at grid row 2, so "Мышь" is row 2 and "Коврик" row 3. In the price
    // grid the first given row is row 1.
    setSklad({{"Мышь", "300 p.", "315 p.", "", "2"}, {"Коврик", "50 p.", "52 p.", "", "7"}});
    FlexGrid& g = sklad();
    g.setRow(2);
    g.setCol(sklad::ColZakaz);
    // The handler acts on the current cell set above; the coordinates passed are zeros.
    main->FlexSklad_MouseDown(flex::LeftButton, 0, 0, 0);
    EXPECT_EQ(g.TextMatrix(2, sklad::ColZakaz), kMark);
    // Another button changes nothing.
    main->FlexSklad_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(g.TextMatrix(2, sklad::ColZakaz), kMark);

    g.setTextMatrix(2, sklad::ColPrice, QString());
    // Without a price the row no longer answers to a press, so the mark cannot be taken off this
    // way. ResetZakaz() does not look at the price and clears it.
    main->FlexSklad_MouseDown(flex::LeftButton, 0, 0, 0);
    EXPECT_EQ(g.TextMatrix(2, sklad::ColZakaz), kMark);

    ResetZakaz();
    EXPECT_TRUE(g.cellPicture(2, sklad::ColZakaz).isNull());
    EXPECT_EQ(g.TextMatrix(2, sklad::ColZakaz), QString());
    EXPECT_EQ(g.TextMatrix(2, sklad::ColKol), QString());
    // A quantity on a row without a mark stays.
    EXPECT_EQ(g.TextMatrix(3, sklad::ColKol), QStringLiteral("7"));
    EXPECT_TRUE(g.cellFontBold(2, sklad::ColZakaz));
    // The current row ends at SkladLastRow, not at the row that was marked.
    EXPECT_EQ(g.Row(), SkladData().SkladLastRow);
}

TEST_F(OrderView, ResetClearsEveryOrderCellWithTextOrPictureAndTheirQuantities)
{
    // Row 1 has a text but no picture, row 2 gets both from the toggle, and row 3 has just a
    // quantity. The first two are cleared, even though row 1 is a category, and row 3 keeps its 4.
    setPrice({
        {"Комплектующие", "", "", "=", "1", true},
        {"Процессор", "1500 p.", "1575 p.", "", "3"},
        {"Кулер", "100 p.", "105 p.", "", "4"},
    });
    FlexGrid& g = price();
    g.setRow(2);
    g.setCol(price::ColZakaz);
    ToggleZakazPrice();
    ResetZakaz();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.TextMatrix(r, price::ColZakaz), QString()) << r;
        EXPECT_TRUE(g.cellPicture(r, price::ColZakaz).isNull()) << r;
    }
    EXPECT_EQ(g.cellBackColor(1, price::ColZakaz), zakaz::kWhite);
    EXPECT_EQ(g.TextMatrix(1, price::ColKol), QString());
    EXPECT_EQ(g.TextMatrix(2, price::ColKol), QString());
    EXPECT_EQ(g.TextMatrix(3, price::ColKol), QStringLiteral("4"));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), price::ColZakaz);
    // The order view is rebuilt by the reset as well, and with no marks left it has no goods
    // lines.
    EXPECT_EQ(zakaz().Rows(), 4);
}

// The typed text goes into the title as it is, so "12a" and " 007" keep their letter and their
// space. What is read from it must be a number other than zero; otherwise the title stays. The
// date is asked for in every case, even after a cancel.
TEST_F(OrderView, HeaderEditSetsTheTitleOnlyForANumberAndAlwaysAsksForTheDate)
{
    const struct {
        DialogAnswer answer;
        const char* title;
    } cases[] = {
        {DialogAnswer::type("12a"), "Заказ №12a"},
        {DialogAnswer::type(" 007"), "Заказ № 007"},
        {DialogAnswer::type("0"), "Заказ №1"},
        {DialogAnswer::type(""), "Заказ №1"},
        {DialogAnswer::type("abc"), "Заказ №1"},
        {DialogAnswer::cancel(), "Заказ №1"},
    };
    for (const auto& c : cases) {
        // Brings back the title with number 1, which the case before may have changed. The fixed
        // date follows because the view sets today's.
        ViewZakaz();
        ZakazDate() = QStringLiteral("01.02.2003");
        dialogs.clear();
        dialogs.push(c.answer);
        bool asked = false;
        // This has to be set up before the click: the calendar is modal, so the click does not
        // return until something closes it.
        OnNextModal<frmCal>([&](frmCal* cal) {
            asked = true;
            cal->close();
        });
        main->cmdEditZakaz_Click();
        EXPECT_EQ(zakaz().TextMatrix(0, 1), QString::fromUtf8(c.title)) << c.title;
        // The calendar is a form and is not counted here; the single call is the question for the
        // number.
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Введите номер заказа"));
        EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Редактирование"));
        EXPECT_TRUE(asked);
        // Closed without a pick: the order keeps its date.
        EXPECT_EQ(ZakazDate(), QStringLiteral("01.02.2003"));
    }
}

TEST_F(OrderView, OrderTabOnScreen)
{
    // A stand-in logo (the loader goes by the content, not the name).
    QImage logo(330, 70, QImage::Format_RGB32);
    logo.fill(QColor(40, 90, 160));
    ASSERT_TRUE(logo.save(folder.file(QStringLiteral("baza/ris/logo.gif")), "PNG"));
    setPrice({
        {"Процессоры", "", "", "", "", true},
        {"Процессор AMD Ryzen 5 7600 3.8 ГГц, AM5, OEM", "18634 p.", "19565 p.", kMark, "2"},
        {"Кулер DeepCool AK400", "2450 p.", "2572.5 p.", kMark, ""},
    });
    setSklad({{"Мышь Logitech M185", "1142 p.", "1199 p.", kMark, "3"}});
    main->resize(Px(12000), Px(8600));
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabZakaz);
    ViewZakaz();
    // Lets layout and painting finish, so that the picture shows the tab just selected.
    QCoreApplication::processEvents();
    const QImage shot = main->grab().toImage();
    ASSERT_TRUE(shot.save(screenshotPath(QStringLiteral("orders_zakaz_tab"))));
    // The frame of the header: black along its left and top edges.
    const QImage header = main->PicZakaz->grab().toImage();
    // The points lie 40 pixels along the edges, away from the corners, and the last one checks the
    // right edge as well.
    EXPECT_EQ(header.pixelColor(0, 40), QColor(Qt::black));
    EXPECT_EQ(header.pixelColor(40, 0), QColor(Qt::black));
    EXPECT_EQ(header.pixelColor(header.width() - 1, 40), QColor(Qt::black));
}
