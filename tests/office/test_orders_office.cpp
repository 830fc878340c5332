// The printed order and the goods income with its posting, through the real office.
#include "../orders/orders_fixture.h"
#include "office_fixture.h"

#include "catalogue/income.h"
#include "catalogue/register.h"
#include "documents/action_menus.h"
#include "extensions/mailbox.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

using namespace vendaro;
using namespace vendaro::office;
using namespace vendaro::test;

struct OfficeOrders : OrdersFixture {};

TEST_F(OfficeOrders, PrintedOrderHoldsTheGridWithItsFormats)
{
    WritePicture(folder.file(QStringLiteral("baza/ris/logo.gif")));
    setSklad({{"Мышь", "300 p.", "315 p.", QStringLiteral("Заказ"), "2"}});
    ViewZakaz();
    ZakazDate() = ShortDate(QDate(2024, 3, 5));
    // Twice: the copy left by the first print is replaced by the template.
    PrintZakaz();
    EXPECT_EQ(App().state<ActionMenuState>().MenuKind, kMenuZakaz);
    CloseActionMenus();
    PrintZakaz();
    CloseActionMenus();

    const QString copy = folder.file(QStringLiteral("baza/temp/print.xls"));
    ASSERT_TRUE(QFile::exists(copy));
    ExcelApp app;
    Status st;
    XlWorkbook wb = app.Workbooks().Open(copy, &st);
    ASSERT_TRUE(Ok(st));
    XlWorksheet ws = wb.Worksheets(1);
    EXPECT_EQ(ws.Shapes().Count(), 1);
    EXPECT_EQ(ws.Range("C1").Value().toString(), QStringLiteral("05 марта 2024 г."));
    EXPECT_TRUE(ws.Range("C1").Font().Bold());
    // One line: grid rows 0 to 4 on sheet rows 4 to 8.
    const Table cells = ws.Range("A4:E8").Values();
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[0][1].toString(), QStringLiteral("Заказ №1"));
    EXPECT_EQ(cells[1][4].toString(), QStringLiteral("Цена с НП"));
    EXPECT_EQ(cells[2][0].toString(), QStringLiteral("1"));
    EXPECT_EQ(cells[2][1].toString(), QStringLiteral("Мышь"));
    // Quantities and sums stay texts.
    EXPECT_EQ(cells[2][2].typeId(), QMetaType::QString);
    EXPECT_EQ(cells[2][3].toString(), QStringLiteral("600 p."));
    EXPECT_EQ(cells[4][1].toString(), QStringLiteral("Итого"));
    EXPECT_EQ(cells[4][4].toString(), QStringLiteral("630 p."));

    EXPECT_EQ(ws.Range("B4").Font().Size(), 12);
    EXPECT_TRUE(ws.Range("B4").Font().Bold());
    EXPECT_NEAR(ws.Rows(4).RowHeight(), 35, 0.5);
    EXPECT_EQ(ws.Range("B8").HorizontalAlignment(), xlRightShort);
    EXPECT_TRUE(ws.Range("D8").Font().Bold());
    EXPECT_EQ(ws.Range("B6").Font().Size(), 9);
    // The warehouse line keeps its yellow name, the positions their grey.
    EXPECT_EQ(ws.Range("B6").Interior().Color(), zakaz::kWarehouseName);
    EXPECT_EQ(ws.Range("A6").Interior().Color(), zakaz::kGrey);
    EXPECT_EQ(ws.Range("C6").Interior().Color(), zakaz::kWhite);
    // The frame covers A5:E8; the title row has none.
    EXPECT_EQ(ws.Range("A5").Borders(xlBorderTop).LineStyle(), xlContinuous);
    EXPECT_EQ(ws.Range("E8").Borders(xlBorderBottom).LineStyle(), xlContinuous);
    EXPECT_EQ(ws.Range("B4").Borders(xlBorderTop).LineStyle(), xlLineStyleNone);
    wb.Close(false);
}

// On paper, with the shipped sample logo: a long name wraps whole in its column, the date
// stands below the picture and the picture above the title row.
TEST_F(OfficeOrders, PrintedOrderOnPaper)
{
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("baza/ris/logo.gif"))));
    const QString longName = QStringLiteral("Компьютер игровой Vendaro Gamer: Intel Core i5-14600KF, 32 ГБ DDR5, "
                                            "SSD 1 ТБ, ASUS GeForce RTX 4060 8 ГБ (DUAL-RTX4060-O8G), 750 Вт");
    setSklad({{longName, "134217 p.", "140928 p.", QStringLiteral("Заказ"), "1"},
              {"Мышь", "300 p.", "315 p.", QStringLiteral("Заказ"), "2"}});
    ViewZakaz();
    ZakazDate() = ShortDate(QDate(2024, 3, 5));
    PrintZakaz();
    CloseActionMenus();

    const QString copy = folder.file(QStringLiteral("baza/temp/print.xls"));
    const QString pdf = folder.file(QStringLiteral("print.pdf"));
    {
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(copy);
        XlWorksheet ws = wb.Worksheets(1);
        // The picture is 60 pt high from 2 pt: row 1 holds it with the date's line below.
        EXPECT_GE(ws.Rows(1).RowHeight(), 62 + 14);
        EXPECT_EQ(ws.Range("C1").VerticalAlignment(), int(xlVAlignBottom));
        // The long name takes two lines.
        EXPECT_GT(ws.Rows(6).RowHeight(), 1.5 * ws.Rows(7).RowHeight());
        ASSERT_EQ(ws.ExportPdf(pdf), Status::Ok);
        wb.Close(false);
    }
    EXPECT_EQ(Pages(pdf), 1);
    const QString text = Joined(PdfText(pdf));
    EXPECT_TRUE(text.contains(Joined(longName))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("05марта2024г.")));
    KeepPdfPicture(pdf, QStringLiteral("order_printed"), 80);
}

TEST_F(OfficeOrders, GoodsIncomeBooksReloadsClearsThePostsAndSumsUp)
{
    RegisterCatalogue(program);
    const QString skladPath = folder.file(QStringLiteral("baza/Sklad.vdb"));
    const QString date = ShortDate(QDate::currentDate().addDays(-1));
    ASSERT_TRUE(WriteRecords(skladPath, {{"Наименование"},
                                         {"", "", "", "", "", "", date},
                                         {"Мыши"},
                                         {"Мышь", "300", "315", "", "", "", "", "", "", "5"},
                                         {"Клавиатуры"},
                                         {"Клава", "500", "525", "", "", "", "", "", "", "0"}}));
    LoadSklad();
    // Typed into the warehouse grid and not saved: kept by the income.
    sklad().setTextMatrix(5, sklad::ColExpense, QStringLiteral("1"));
    setPrice({{"Мыши", "", "", "", "", true},
              {"Мышь", "300 p.", "315 p.", QStringLiteral("Заказ"), "3"},
              {"Клавиатуры", "", "", "", "", true},
              {"Клава", "520 p.", "546 p.", QStringLiteral("Заказ"), "2"},
              {"Клава новая", "700 p.", "735 p.", QStringLiteral("Заказ"), ""}});
    const QString reply = ExecDDE(QStringLiteral("Sklad_Add"));
    EXPECT_EQ(reply, QStringLiteral("Завершено"));
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_EQ(dialogs.calls().back().text,
              QStringLiteral("Приход товара:\r\nНовых - 3    Добавлено - 3\r\nОбщее кол-во товара - 6"));
    // The marks are gone, the warehouse shows the income's rows, the day is closed.
    EXPECT_EQ(price().TextMatrix(2, price::ColZakaz), QString());
    EXPECT_EQ(sklad().TextMatrix(1, 6), ShortDate(QDate::currentDate()));
    const Rows rows = ReadRecords(skladPath);
    ASSERT_GE(rows.size(), 7);
    EXPECT_EQ(rows[3].value(0), QStringLiteral("Мышь"));
    EXPECT_EQ(rows[3].value(1), QStringLiteral("301"));
    EXPECT_EQ(rows[6].value(0), QStringLiteral("Клава новая"));
    // The day close carried income and the unsaved expense into the opening balances.
    EXPECT_EQ(rows[3].value(9), QStringLiteral("8"));
    EXPECT_EQ(rows[5].value(9), QStringLiteral("1"));
}

TEST_F(OfficeOrders, GoodsIncomeThatCannotBePostedAnswersWithTheMessage)
{
    RegisterCatalogue(program);
    const QString skladPath = folder.file(QStringLiteral("baza/Sklad.vdb"));
    ASSERT_TRUE(WriteRecords(skladPath, {{"Наименование"}, {"", "", "", "", "", "", "01.12.2026"},
                                         {"Мыши"}, {"Мышь", "300", "315", "", "", "", "", "", "", "5"}}));
    LoadSklad();
    QFile::remove(folder.file(QStringLiteral("baza/book.xls")));
    setPrice({{"Мыши", "", "", "", "", true}, {"Мышь", "300 p.", "315 p.", QStringLiteral("Заказ"), "1"}});
    const QString reply = ExecDDE(QStringLiteral("Sklad_Add"));
    ASSERT_GE(dialogs.calls().size(), 2u);
    const QString shown = dialogs.calls()[dialogs.calls().size() - 2].text;
    EXPECT_TRUE(shown.contains(QStringLiteral("Не найден файл книги продаж")));
    EXPECT_EQ(reply, QStringLiteral("Ошибка: ") + shown);
}

namespace {

// The rows of a sheet of the saved book that hold `name`, as (date of their block, quantity).
QStringList BookedLines(const QString& book, int sheet, const QString& name)
{
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(book);
    const Table t = wb.Worksheets(sheet).Range(QStringLiteral("A1:D60")).Values();
    wb.Close(false);
    QStringList lines;
    QString date;
    for (const auto& row : t) {
        const QString a = row.value(0).toString();
        if (!ParseShortDate(a).isNull())
            date = a;
        else if (a == name)
            lines << date + QStringLiteral(" x") + ShortestText(row.value(3).toDouble());
    }
    return lines;
}

} // namespace

TEST_F(OfficeOrders, GoodsIncomeAddsToTheOpenDayAndTwoIncomesOnOneDayGiveTwoBlocks)
{
    RegisterCatalogue(program);
    BuildIncome(*main);
    const QString skladPath = folder.file(QStringLiteral("baza/Sklad.vdb"));
    const QString book = folder.file(QStringLiteral("baza/book.xls"));
    // Five pieces came in on a day that was never posted.
    ASSERT_TRUE(WriteRecords(skladPath, {{"Наименование"},
                                         {"", "", "", "", "", "", "29.12.2026"},
                                         {"Мыши"},
                                         {"Мышь", "300", "315", "", "", "", "5", "", "", "0"}}));
    LoadSklad();
    const auto income = [&](const QString& kol) {
        setPrice({{"Мыши", "", "", "", "", true}, {"Мышь", "300 p.", "315 p.", QStringLiteral("Заказ"), kol}});
        dialogs.clear();
        main->Command10->click();
        ASSERT_FALSE(dialogs.calls().empty());
        EXPECT_TRUE(dialogs.calls().back().text.startsWith(QStringLiteral("Приход товара:")))
            << qPrintable(messages().join('\n'));
    };
    income(QStringLiteral("1"));
    EXPECT_EQ(ReadRecords(skladPath)[3].value(9), QStringLiteral("6")) << "5 open and 1 booked";
    EXPECT_EQ(sklad().TextMatrix(3, sklad::ColStock), QStringLiteral("6"));
    EXPECT_EQ(BookedLines(book, 1, QStringLiteral("Мышь")), QStringList{"29.12.2026 x6"});

    // A second income on the same day is a posting of its own.
    income(QStringLiteral("2"));
    EXPECT_EQ(ReadRecords(skladPath)[3].value(9), QStringLiteral("8"));
    EXPECT_EQ(BookedLines(book, 1, QStringLiteral("Мышь")),
              (QStringList{"29.12.2026 x6", ShortDate(QDate::currentDate()) + " x2"}));
}
