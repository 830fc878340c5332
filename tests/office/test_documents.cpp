// The business documents made from the sample order through the real office and read back
// from the saved .xls; the refusals that leave the counter, the copy and the action alone;
// the nine templates on paper.
#include "window_fixture.h"
#include "documents/action_menus.h"
#include "documents/documents.h"
#include "office_fixture.h"
#include "orders/orders.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/settings_store.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/workbook_actions.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in vendaro. Without it a failed comparison would print the
// string as a list of its characters rather than as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vendaro {
namespace {

using namespace office;

// The sample names hold quotes, angle brackets, an ampersand and an equals sign, characters with a
// meaning in markup or in formulas. The tests compare cell texts with these same constants, so a
// name that was escaped, cut or evaluated on its way into the book fails.
const QString kName1 = QStringLiteral("Монитор 24\" <LG> & \"Ко\"");
const QString kName2 = QStringLiteral("Клавиатура");
const QString kName3 = QStringLiteral("Кабель =A1");

// Puts an order form with a seller, a buyer and three lines before each test. Documents are chosen
// through the menu command, but the preview, print and open actions are replaced by recorders, so
// a test sees which action ran on which file without a viewer or a printer.
struct DocumentsTest : test::WindowFixture {
    QStringList actions;

    void SetUp() override
    {
        // The base set-up comes first because the lines below already use main as the parent of
        // the new widgets.
        WindowFixture::SetUp();
        main->FlexZakaz = new FlexGrid(main.get());
        // The boxes are pointer members of main, so the loop goes over their addresses to set the
        // members themselves. Each QLineEdit gets main as its Qt parent, which deletes it; the
        // fixture must not.
        for (QLineEdit** box : {&main->Text1, &main->Text2, &main->Text3, &main->Text4, &main->Text5,
                                &main->Text6, &main->Text7, &main->Text8, &main->Text17,
                                &main->Text18, &main->Text19, &main->Text20, &main->Text21,
                                &main->Text22, &main->Text23, &main->Text24, &main->Text26})
            *box = new QLineEdit(main.get());
        // The seller: the name is in Text24 and the other details run downwards to the BIK in
        // Text17, with the director in Text26. The values differ from the buyer's, so a document
        // that takes the wrong box shows it.
        main->Text24->setText(QStringLiteral("ООО \"Вектор\""));
        main->Text23->setText(QStringLiteral("Москва, ул. Ленина, 1"));
        main->Text22->setText(QStringLiteral("111-22-33"));
        main->Text21->setText(QStringLiteral("40702810900000000001"));
        main->Text20->setText(QStringLiteral("30101810400000000225"));
        main->Text19->setText(QStringLiteral("ПАО Сбербанк"));
        main->Text18->setText(QStringLiteral("7701234567"));
        main->Text17->setText(QStringLiteral("044525225"));
        main->Text26->setText(QStringLiteral("Иванов И. И."));
        // The buyer: the name is in Text1 and the details run upwards to the BIK in Text8, in the
        // same order as the seller's.
        main->Text1->setText(QStringLiteral("ИП Петров <П&П>"));
        main->Text2->setText(QStringLiteral("Тверь, пр. Мира, 5"));
        main->Text3->setText(QStringLiteral("222-33-44"));
        main->Text4->setText(QStringLiteral("40802810000000000002"));
        main->Text5->setText(QStringLiteral("30101810000000000679"));
        main->Text6->setText(QStringLiteral("АО Банк"));
        main->Text7->setText(QStringLiteral("690000000001"));
        main->Text8->setText(QStringLiteral("042809679"));
        // The rate is contained in the line sums, not added to them: at 20 % a sum of 30000 splits
        // into 25000 and 5000 of VAT.
        Settings().NdsPercent = 20;
        // The invoices and the waybill print this text as it stands; the warranty card and the
        // contract spell it as "31 декабря 2026 г.".
        ZakazDate() = QStringLiteral("31.12.2026");
        // The second line has no quantity and counts as one piece. The third gives a price of 100
        // / 3, which has no exact decimal form and so shows how each document rounds. The sums
        // make 30000 + 1250,5 + 100 = 31350,5.
        setOrder({{kName1, "2", "30000 p."}, {kName2, "", "1250,5 p."}, {kName3, "3", "100 p."}});
        RegisterDocuments(program);
        // Builds a recorder that notes its action's name and the file's path without the AppPath()
        // prefix, as in "preview baza/temp/schet.xls", so the expectation does not depend on where
        // the test folder lies. Only the pointer to the name is captured, which holds because the
        // names are string literals.
        const auto record = [this](const char* what) {
            return [this, what](const QString& path, int16_t) {
                actions << QString::fromLatin1(what) + QLatin1Char(' ') + path.mid(AppPath().size());
            };
        };
        App().state<ActionMenuState>().actions = {record("preview"), record("print"), record("open")};
    }

    // One order line as the operator types it. The quantity and the sum stay texts, so empty,
    // fractional and malformed input can be given.
    struct Line {
        QString name;
        const char* kol;
        const char* sum;
    };
    // Title, column titles, the lines, a blank row and the totals row.
    void setOrder(const std::vector<Line>& lines)
    {
        // Rows count from 0: title, column titles, the lines from row 2, the separating row and
        // the totals row. Three lines make 7 rows, with lines in 2 to 4 and the totals in 6. Tests
        // that change one cell afterwards rely on these positions: (2, 2) is the first line's
        // quantity and (3, 3) the second line's sum.
        FlexGrid& g = *main->FlexZakaz;
        g.setCols(5);
        g.setRows(int(lines.size()) + 4);
        g.setRowTexts(0, {QString(), QStringLiteral("Заказ № 1")});
        g.setRowTexts(1, {QString(), QStringLiteral("Наименование"), QStringLiteral("Кол."),
                          QStringLiteral("Сумма")});
        for (size_t i = 0; i < lines.size(); ++i)
            g.setRowTexts(int(i) + 2, {QString::number(i + 1), lines[i].name,
                                       QString::fromUtf8(lines[i].kol), QString::fromUtf8(lines[i].sum)});
        // The totals row gets its caption but no amount, so the totals checked in the documents
        // have to come from the line sums.
        g.setRowTexts(int(lines.size()) + 3, {QString(), QStringLiteral("Итого")});
    }

    // The filled working copy, as opposed to the template of the same name under kPrint.
    QString copy(const char* file) const { return folder.file(paths::kTemp + QString::fromLatin1(file)); }
    QString counter(const QString& key) const { return GetSetting(kSettingsApp, kSectionData, key); }
    // The texts of the recorded dialogs in their order. Tests assert that the list is empty before
    // they read a copy, so a refusal shows its own message and not a row of wrong cells.
    QStringList messages() const
    {
        QStringList m;
        for (const DialogCall& c : dialogs.calls())
            m << c.text;
        return m;
    }
    void choose(const char* document, const char* item = "Предпросмотр")
    {
        App().state<ActionMenuState>().MenuKind = kMenuDoc;
        RunMenuCommand(QStringLiteral("\\\\") + QString::fromUtf8(document) + QLatin1Char('\\'),
                       QString::fromUtf8(item));
    }
};

// Every cell of the sheet's first columns as shown, rows and columns from 1.
struct Sheet {
    Table cells;
    // Takes row and column as the sheet numbers them, from 1. Outside the area read it gives an
    // invalid QVariant, which text() turns into an empty string and number() into 0. Compare at()
    // itself where the cell's type matters: the text "20" is not equal to the number 20.
    QVariant at(int row, int column) const
    {
        if (row - 1 >= cells.size() || column - 1 >= cells[row - 1].size())
            return {};
        return cells[row - 1][column - 1];
    }
    QString text(int row, int column) const { return at(row, column).toString(); }
    double number(int row, int column) const { return at(row, column).toDouble(); }
};

// Opens the saved file in an office session of its own, so the checks see what reached the disk
// and not what the document code held in memory.
Sheet Read(const QString& path, int rows = 40, int columns = 12)
{
    ExcelApp app;
    Status st;
    XlWorkbook wb = app.Workbooks().Open(path, &st);
    EXPECT_EQ(st, Status::Ok) << path.toStdString();
    // The last column is a single letter, so columns may be at most 26. The defaults give A1:L40.
    const QString area = QStringLiteral("A1:") + QChar(u'A' + columns - 1) + QString::number(rows);
    Sheet s{wb.Worksheets(1).Range(area).Values()};
    // Closed without saving, so reading leaves the copy's bytes as the document made them.
    wb.Close(false);
    return s;
}

TEST_F(DocumentsTest, InvoiceHeaderLinesTotalAndWords)
{
    // No invoice number has been stored yet, so this first document gets number 1.
    choose("Счет");
    ASSERT_EQ(messages(), QStringList());
    EXPECT_EQ(actions, QStringList{QStringLiteral("preview baza/temp/schet.xls")});
    EXPECT_EQ(counter(kCounterSchet), QStringLiteral("1"));
    const Sheet s = Read(copy("schet.xls"));
    EXPECT_EQ(s.text(2, 2), QStringLiteral("Поставщик: ООО \"Вектор\""));
    EXPECT_EQ(s.text(4, 2), QStringLiteral("Расчетный счет: 40702810900000000001"));
    EXPECT_EQ(s.text(8, 2), QStringLiteral("БИК: 044525225"));
    EXPECT_EQ(s.text(10, 2), QStringLiteral("Плательщик: ИП Петров <П&П>"));
    EXPECT_EQ(s.text(16, 2), QStringLiteral("БИК: 042809679"));
    EXPECT_EQ(s.text(18, 2), QStringLiteral("СЧЕТ № 1 от 31.12.2026"));
    EXPECT_EQ(s.text(20, 3), QStringLiteral("Наименование товара"));
    // The price is the line sum divided by the quantity and is not rounded here: 100 / 3 stays the
    // full quotient, unlike the four decimals in the VAT invoice, the waybill and the contract.
    const struct {
        const char* no;
        QString name;
        double q, price, sum;
    } rows[] = {{"1", kName1, 2, 15000, 30000}, {"2", kName2, 1, 1250.5, 1250.5},
                {"3", kName3, 3, 100.0 / 3, 100}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.text(21 + k, 2), QString::fromLatin1(rows[k].no));
        EXPECT_EQ(s.text(21 + k, 3), rows[k].name);
        EXPECT_EQ(s.text(21 + k, 4), QStringLiteral("Шт."));
        EXPECT_EQ(s.number(21 + k, 5), rows[k].q);
        EXPECT_DOUBLE_EQ(s.number(21 + k, 6), rows[k].price);
        EXPECT_EQ(s.number(21 + k, 7), rows[k].sum);
    }
    // The template's total and words rows, moved down by the three lines.
    EXPECT_EQ(s.text(25, 6), QStringLiteral("Итого:"));
    // With no lines the total stands in row 22 and the words in row 24; three lines move them to
    // 25 and 27. The total is a text with a decimal comma, which is why the comparison uses at()
    // and a string.
    EXPECT_EQ(s.at(25, 7), QVariant(QStringLiteral("31350,5")));
    EXPECT_EQ(s.text(27, 2), QStringLiteral("Всего к оплате: Тридцать одна тысяча триста пятьдесят "
                                            "рублей 50 копеек"));

    // Every action issues a new number.
    choose("Счет", "Печать");
    // The second run replaces the same working copy, so the file now carries number 2.
    EXPECT_EQ(counter(kCounterSchet), QStringLiteral("2"));
    EXPECT_EQ(Read(copy("schet.xls")).text(18, 2), QStringLiteral("СЧЕТ № 2 от 31.12.2026"));
}

TEST_F(DocumentsTest, VatInvoiceSplitAddsUpOnEveryLineAndInTheTotals)
{
    // A stored 41 has to lead to 42: the document prints and stores the number after the last one
    // used, under a key separate from the plain invoice's.
    SaveSetting(kSettingsApp, kSectionData, kCounterSchetFactura, QStringLiteral("41"));
    choose("Счет-фактура");
    ASSERT_EQ(messages(), QStringList());
    EXPECT_EQ(counter(kCounterSchetFactura), QStringLiteral("42"));
    const Sheet s = Read(copy("schet_factura.xls"));
    EXPECT_EQ(s.text(2, 2), QStringLiteral("СЧЕТ-ФАКТУРА № 42 от 31.12.2026"));
    // The form's lines that the document does not fill stand before the captions.
    EXPECT_EQ(s.text(3, 2), QStringLiteral("ИСПРАВЛЕНИЕ № — от —\nПродавец: ООО \"Вектор\""));
    EXPECT_EQ(s.text(8, 2), QStringLiteral("К платежно-расчетному документу № — от —\n"
                                           "Документ об отгрузке № п/п ________ № ____________ от ____________\n"
                                           "Покупатель: ИП Петров <П&П>"));
    EXPECT_TRUE(s.text(11, 2).endsWith(QStringLiteral("\nИдентификатор государственного контракта, договора "
                                                      "(соглашения) (при наличии): —")));
    EXPECT_EQ(s.text(12, 2).left(20), QStringLiteral("Наименование товара "));
    EXPECT_EQ(s.text(13, 2), QStringLiteral("1а"));
    EXPECT_EQ(s.text(13, 3), QStringLiteral("2а"));
    EXPECT_EQ(s.text(13, 10), QStringLiteral("9"));
    EXPECT_EQ(s.text(13, 12), QStringLiteral("10а"));
    EXPECT_EQ(s.text(10, 2), QStringLiteral("ИНН/КПП покупателя: 690000000001"));
    // VAT is rounded to the kopeck and the rest is the sum without it: 1250,5 * 20 / 120 =
    // 208,4167 gives 208,42 and leaves 1042,08. The price is that rest divided by the quantity, to
    // four decimals: 83,33 / 3 = 27,7767.
    const struct {
        QString name;
        double q, price, without, vat, with;
    } rows[] = {{kName1, 2, 12500, 25000, 5000, 30000},
                {kName2, 1, 1042.08, 1042.08, 208.42, 1250.5},
                {kName3, 3, 27.7767, 83.33, 16.67, 100}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int r = 14 + k;
        EXPECT_EQ(s.text(r, 2), rows[k].name);
        EXPECT_EQ(s.text(r, 3), QStringLiteral("Шт."));
        EXPECT_EQ(s.number(r, 4), rows[k].q);
        // Amounts such as 1042.08 have no exact binary form, hence the tolerance. The line sums
        // 30000, 1250.5 and 100 do have one and are compared exactly below.
        EXPECT_NEAR(s.number(r, 5), rows[k].price, 1e-9);
        EXPECT_NEAR(s.number(r, 6), rows[k].without, 1e-9);
        EXPECT_EQ(s.text(r, 7), QStringLiteral("-"));
        // The rate is written as a text, not as a number.
        EXPECT_EQ(s.at(r, 8), QVariant(QStringLiteral("20")));
        EXPECT_NEAR(s.number(r, 9), rows[k].vat, 1e-9);
        EXPECT_EQ(s.number(r, 10), rows[k].with);
        // Without VAT and VAT add up to the line sum, to the ten-thousandth.
        EXPECT_EQ(Money::Add(*Money::FromDouble(s.number(r, 6)), *Money::FromDouble(s.number(r, 9))),
                  Money::FromDouble(s.number(r, 10)));
    }
    EXPECT_EQ(s.text(18, 2), QStringLiteral("Всего к оплате (9)"));
    // The totals are sums of the rounded line amounts: 5000 + 208,42 + 16,67 = 5225,09. VAT taken
    // from the grand total would be 31350,5 * 20 / 120 = 5225,08, and the column would no longer
    // add up on paper.
    EXPECT_NEAR(s.number(18, 6), 26125.41, 1e-9);
    EXPECT_NEAR(s.number(18, 9), 5225.09, 1e-9);
    EXPECT_NEAR(s.number(18, 10), 31350.5, 1e-9);
    EXPECT_EQ(s.text(20, 2), QStringLiteral("Всего к оплате: Тридцать одна тысяча триста пятьдесят "
                                            "рублей 50 копеек, в том числе НДС 20% - 5225 руб. 09 коп."));
    // The line rows keep nothing of the heading above them, up to its last column P.
    ExcelApp app;
    // Opened again because Read() brings back values only and the checks here are about fonts and
    // alignment. Columns 11 to 16 are K to P, to the right of the filled cells.
    XlWorkbook wb = app.Workbooks().Open(copy("schet_factura.xls"));
    for (int r = 14; r <= 16; ++r) {
        for (int c = 11; c <= 16; ++c) {
            SCOPED_TRACE(std::to_string(r) + ", " + std::to_string(c));
            XlRange cell = wb.Worksheets(1).Cells(r, c);
            EXPECT_FALSE(cell.Font().Bold());
            EXPECT_EQ(cell.HorizontalAlignment(), xlGeneral);
        }
    }
    wb.Close(false);
}

TEST_F(DocumentsTest, WaybillWritesItsPricesAsTexts)
{
    choose("Накладная");
    ASSERT_EQ(messages(), QStringList());
    EXPECT_EQ(counter(kCounterNaklad), QStringLiteral("1"));
    const Sheet s = Read(copy("naklad.xls"));
    EXPECT_EQ(s.text(2, 2), QStringLiteral("Поставщик: ООО \"Вектор\""));
    EXPECT_EQ(s.text(3, 2), QStringLiteral("Получатель: ИП Петров <П&П>"));
    EXPECT_EQ(s.text(7, 2), QStringLiteral("ТОВАРНАЯ НАКЛАДНАЯ № 1 от 31.12.2026"));
    // The waybill's prices are texts with a decimal comma and no trailing zeros, rounded to four
    // decimals: 100 / 3 becomes "33,3333" and 1250.5 becomes "1250,5".
    const char* prices[] = {"15000", "1250,5", "33,3333"};
    const char* sums[] = {"30000", "1250,5", "100"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.text(10 + k, 2), QString::number(k + 1));
        EXPECT_EQ(s.at(10 + k, 6), QVariant(QString::fromLatin1(prices[k]))) << k;
        EXPECT_EQ(s.at(10 + k, 7), QVariant(QString::fromLatin1(sums[k]))) << k;
    }
    // The total's row is 11 in the template plus the three lines.
    EXPECT_EQ(s.at(14, 7), QVariant(QStringLiteral("31350,5")));
    EXPECT_EQ(s.text(16, 3), QStringLiteral("отпущено на сумму: Тридцать одна тысяча триста "
                                            "пятьдесят рублей 50 копеек"));
}

TEST_F(DocumentsTest, WarrantyCardHasOneRowPerUnit)
{
    // The logo has to exist before the card is made; the single shape counted at the end is this
    // picture.
    test::WritePicture(folder.file(paths::kLogo));
    choose("Гарант. талон");
    ASSERT_EQ(messages(), QStringList());
    const Sheet s = Read(copy("garant.xls"));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("ГАРАНТИЙНЫЙ ТАЛОН от 31 декабря 2026 г."));
    // Quantities 2, empty and 3 give 2 + 1 + 3 = 6 rows, numbered through from 1 across the goods.
    const QString names[] = {kName1, kName1, kName2, kName3, kName3, kName3};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.text(5 + k, 1), QString::number(k + 1));
        EXPECT_EQ(s.text(5 + k, 2), names[k]);
        // The third column holds one blank, not an empty cell.
        EXPECT_EQ(s.text(5 + k, 3), QStringLiteral(" "));
    }
    EXPECT_TRUE(s.text(13, 1).startsWith(QStringLiteral("Фирма ООО \"Вектор\"          Подпись")));
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(copy("garant.xls"));
    EXPECT_EQ(wb.Worksheets(1).Shapes().Count(), 1);
    EXPECT_TRUE(wb.Worksheets(1).Range(QStringLiteral("A2")).Font().Bold());
    wb.Close(false);
}

TEST_F(DocumentsTest, ContractUnitsTotalAndRequisiteBlocks)
{
    // Here the quantity is "0" and not empty: an empty one would count as 1 and add a row for the
    // second line.
    setOrder({{kName1, "2", "3000 p."}, {kName2, "0", "50 p."}, {kName3, "3", "1000 p."}});
    choose("Договор");
    ASSERT_EQ(messages(), QStringList());
    const Sheet s = Read(copy("dogovor.xls"));
    EXPECT_EQ(s.text(3, 4), QStringLiteral("31 декабря 2026 г."));
    EXPECT_TRUE(s.text(5, 1).startsWith(QStringLiteral("ООО \"Вектор\" именуемый в дальнейшем 'Продавец' "
                                                       "в лице директора Иванов И. И., действующего на "
                                                       "основании Устава с одной стороны и, ИП Петров")));
    // Each unit has a row with its own price, rounded to four decimals: 3000 / 2 = 1500 twice and
    // 1000 / 3 = 333,3333 three times.
    const double prices[] = {1500, 1500, 333.3333, 333.3333, 333.3333};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(s.text(9 + k, 2), QString::number(k + 1));
        EXPECT_EQ(s.text(9 + k, 3), k < 2 ? kName1 : kName3);
        EXPECT_DOUBLE_EQ(s.number(9 + k, 6), prices[k]);
    }
    // A line of quantity 0 gets no row and still counts in the total.
    EXPECT_EQ(s.at(15, 6), QVariant(QStringLiteral("4050")));
    // Each party's details are one cell with line breaks, the seller's in column C and the buyer's
    // in column E. The five unit rows push both down to row 27.
    EXPECT_TRUE(s.text(27, 3).startsWith(QStringLiteral("ООО \"Вектор\"\nИНН 7701234567\nр/сч. 40702810900000000001\n"
                                                      "ПАО Сбербанк\nБИК 044525225\n")));
    EXPECT_TRUE(s.text(27, 5).startsWith(QStringLiteral("ИП Петров <П&П>\nИНН 690000000001\n")));
    EXPECT_TRUE(s.text(27, 5).endsWith(QStringLiteral("тел. 222-33-44\n")));
}

TEST_F(DocumentsTest, AnOrderWithoutLinesLeavesTheTemplateRows)
{
    // Without lines nothing is moved, so the totals and the words stay in the templates' own rows:
    // 22 and 24 in the invoice, 11 in the waybill, 15 and 17 in the VAT invoice. The amounts are
    // written as zero instead of being left out.
    setOrder({});
    choose("Счет");
    choose("Накладная");
    choose("Счет-фактура");
    ASSERT_EQ(messages(), QStringList());
    const Sheet schet = Read(copy("schet.xls"));
    EXPECT_EQ(schet.at(22, 7), QVariant(QStringLiteral("0")));
    EXPECT_EQ(schet.text(24, 2), QStringLiteral("Всего к оплате: Ноль рублей 00 копеек"));
    EXPECT_EQ(Read(copy("naklad.xls")).at(11, 7), QVariant(QStringLiteral("0")));
    const Sheet f = Read(copy("schet_factura.xls"));
    EXPECT_EQ(f.number(15, 9), 0.0);
    EXPECT_EQ(f.text(17, 2), QStringLiteral("Всего к оплате: Ноль рублей 00 копеек, в том числе НДС "
                                            "20% - 0 руб. 00 коп."));
}

TEST_F(DocumentsTest, TemplateOnlyDocumentsAreCopiedUnchanged)
{
    // These four forms have nothing filled in. The copy has to equal the template byte for byte,
    // which opening and saving it through the office would hardly keep.
    for (const char* doc : {"Приходный ордер", "Расходный ордер", "Платежное поруч.", "Доверенность"})
        choose(doc, "Печать");
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(actions.size(), 4);
    for (const char* f : {"prixodorder.xls", "rasxodorder.xls", "platpor.xls", "doveren.xls"})
        EXPECT_EQ(test::ReadFile(copy(f)), test::ReadFile(folder.file(paths::kPrint + QString::fromLatin1(f))))
            << f;
    // No setting may be stored at all: these documents have no number and must not start a
    // counter.
    EXPECT_TRUE(GetAllSettings(kSettingsApp, kSectionData).isEmpty());
}

// Refusals: the operator is told, nothing is made, the action does not run, the counter and
// an earlier copy stay as they were.
TEST_F(DocumentsTest, RefusalsTouchNeitherCounterNorCopyNorAction)
{
    // One accepted invoice first, so that the refusals have something to spoil: a counter of 1 and
    // a finished copy. Its recorded action is cleared so that the list is empty from here on.
    choose("Счет");
    ASSERT_EQ(counter(kCounterSchet), QStringLiteral("1"));
    const QByteArray earlier = test::ReadFile(copy("schet.xls"));
    actions.clear();

    // arrange breaks one thing and undo puts it right, so each case starts from the same state and
    // one message can be tied to one cause.
    struct Case {
        const char* what;
        std::function<void()> arrange, undo;
        const char* message;
    };
    const QString tpl = folder.file(paths::kPrint + QStringLiteral("schet.xls"));
    const QByteArray good = test::ReadFile(tpl);
    // Declared outside the table because it has to live from its case's arrange to its undo; the
    // lambdas share it by reference.
    std::unique_ptr<test::FullDisk> fullDisk;
    // The amounts lie beyond the limits: 40000 does not fit the 16-bit quantity, -40000 + 1250,5 +
    // 100 is below zero, and 999999999999 + 1350,5 passes 10^12. 2147483647 is the largest 32-bit
    // number, so no next one exists. The file named .~lock.schet.xls# is what LibreOffice puts
    // beside a book it has open.
    const Case cases[] = {
        {"missing template", [&] { QFile::remove(tpl); }, [&] { test::WriteFile(tpl, good); },
         "Не найден файл !"},
        {"template no workbook", [&] { test::WriteFile(tpl, "not a workbook"); },
         [&] { test::WriteFile(tpl, good); }, "не является книгой"},
        {"working copy cannot be written",
         [&] {
             QFile::remove(copy("schet.xls"));
             // A folder with something in it takes the copy's place: a file cannot be written over
             // it, and a plain delete does not remove it.
             QDir().mkpath(copy("schet.xls") + QStringLiteral("/x"));
         },
         [&] {
             QDir(copy("schet.xls")).removeRecursively();
             // The earlier copy had to be deleted for this case, so it is written back for the
             // comparison at the end of the loop and for the cases that follow.
             test::WriteFile(copy("schet.xls"), earlier);
         },
         "Не удалось заполнить документ"},
        // "Не удалось заполнить документ", the copy's path, then the system's reason.
        {"working copy on a full disk",
         [&] { fullDisk = std::make_unique<test::FullDisk>(folder.file(QStringLiteral("baza/temp")), 4096); },
         [&] { fullDisk.reset(); }, "schet.xls\r\n"},
        {"counter no number",
         [&] { SaveSetting(kSettingsApp, kSectionData, kCounterSchet, QStringLiteral("abc")); },
         [&] { SaveSetting(kSettingsApp, kSectionData, kCounterSchet, QStringLiteral("1")); }, "abc"},
        {"counter at its end",
         [&] { SaveSetting(kSettingsApp, kSectionData, kCounterSchet, QStringLiteral("2147483647")); },
         [&] { SaveSetting(kSettingsApp, kSectionData, kCounterSchet, QStringLiteral("1")); },
         "исчерпаны"},
        {"date no date", [&] { ZakazDate() = QStringLiteral("31.02.2026"); },
         [&] { ZakazDate() = QStringLiteral("31.12.2026"); }, "Дата заказа"},
        {"sum no money", [&] { main->FlexZakaz->setTextMatrix(3, 3, QStringLiteral("12x p.")); },
         [&] { main->FlexZakaz->setTextMatrix(3, 3, QStringLiteral("1250,5 p.")); }, "12x p."},
        {"quantity too large", [&] { main->FlexZakaz->setTextMatrix(2, 2, QStringLiteral("40000")); },
         [&] { main->FlexZakaz->setTextMatrix(2, 2, QStringLiteral("2")); }, "40000"},
        {"negative total", [&] { main->FlexZakaz->setTextMatrix(2, 3, QStringLiteral("-40000 p.")); },
         [&] { main->FlexZakaz->setTextMatrix(2, 3, QStringLiteral("30000 p.")); }, "не может"},
        {"total of 10^12", [&] { main->FlexZakaz->setTextMatrix(2, 3, QStringLiteral("999999999999 p.")); },
         [&] { main->FlexZakaz->setTextMatrix(2, 3, QStringLiteral("30000 p.")); }, "не может"},
        {"copy open in the user's office",
         [&] { test::WriteFile(folder.file(paths::kTemp + QStringLiteral(".~lock.schet.xls#")), "x"); },
         [&] { QFile::remove(folder.file(paths::kTemp + QStringLiteral(".~lock.schet.xls#"))); },
         "Закройте"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages of the case before are dropped, so that exactly one is expected from this
        // refusal.
        dialogs.clear();
        c.arrange();
        choose("Счет", "Печать");
        const QStringList m = messages();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].contains(QString::fromUtf8(c.message))) << m[0].toStdString();
        EXPECT_EQ(actions, QStringList());
        // Read before undo, which in the counter cases stores 1 again and would hide a change. The
        // value may be 1 or one of the two the counter cases put in.
        const QString stored = counter(kCounterSchet);
        c.undo();
        EXPECT_TRUE(stored == QStringLiteral("1") || stored == QStringLiteral("abc")
                    || stored == QStringLiteral("2147483647"))
            << stored.toStdString();
        // Compared after undo because the case with the folder has no readable copy until then.
        EXPECT_EQ(test::ReadFile(copy("schet.xls")), earlier);
    }
    EXPECT_EQ(counter(kCounterSchet), QStringLiteral("1"));
}

TEST_F(DocumentsTest, QuantityTexts)
{
    // An empty text is one piece and a text that does not begin with a number is 0. Halves go to
    // the even neighbour, 2.5 to 2 and 3.5 to 4, with a point or a comma alike. 32767 is the
    // largest quantity that fits; beyond it there is no value, which the documents refuse.
    const struct {
        const char* text;
        std::optional<int16_t> q;
    } cases[] = {{"", 1},  {"3", 3},   {"2.5", 2},          {"3.5", 4},         {"2,5", 2},
                 {"x1", 0}, {" -2", -2}, {"40000", std::nullopt}, {"32767", 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(DocQuantity(QString::fromLatin1(c.text)), c.q) << c.text;
}

// Sheet 1 of a workbook as a PDF, through the office.
bool SheetPdf(const QString& book, const QString& pdf)
{
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(book);
    // The result is kept instead of returned at once, so the book is closed without saving even
    // when the export fails.
    const bool made = wb.Worksheets(1).ExportPdf(pdf) == Status::Ok;
    wb.Close(false);
    return made;
}

// A number cell in kopecks; -1 for one that is no whole number of kopecks or no number.
int64_t Kopecks(const test::XlrdCell& c)
{
    if (c.type != QLatin1String("number"))
        return -1;
    // Scaling by 100 leaves binary noise: 0.29 * 100 comes out just under 29. The tolerance
    // accepts that and still rejects a real fraction: 33.3333 gives 3333.33 and so -1.
    const double k = c.value.toDouble() * 100;
    return std::abs(k - std::nearbyint(k)) < 1e-6 ? int64_t(std::nearbyint(k)) : -1;
}

// Line sums with fractions of a kopeck (0,01 and 100,015 at 18 %, typed without the money
// suffix): every amount of the documents is whole kopecks, the VAT invoice's F + I = J on
// every line and in the totals, and the words spell the total as it is printed.
TEST_F(DocumentsTest, AmountsAreWholeKopecksAndTheWordsSpellThePrintedTotal)
{
    Settings().NdsPercent = 18;
    // Each line is rounded before it is added: 0,01 + 100,02 = 100,03. VAT at 18 % is 100,02 * 18
    // / 118 = 15,26, which leaves 84,76; for one kopeck it rounds to 0 and the whole kopeck stands
    // without VAT.
    setOrder({{kName2, "1", "0,01"}, {kName3, "1", "100,015"}});
    for (const char* d : {"Счет", "Счет-фактура", "Накладная", "Договор"})
        choose(d);
    ASSERT_EQ(messages(), QStringList());
    const QString words = QStringLiteral("Сто рублей 03 копейки");
    const QString vatWords = words + QStringLiteral(", в том числе НДС 18% - 15 руб. 26 коп.");
    // An empty text means that the cell is a number and kopecks applies; otherwise kopecks is
    // ignored. tail is for cells where a caption comes before the words.
    const struct Case {
        const char* file;
        const char* cell;
        int64_t kopecks;        // a number cell, in kopecks
        QString text = {};      // or a text cell: its text
        bool tail = false;      // ... or the end of its text
    } cases[] = {
        {"schet.xls", "G21", 1},  {"schet.xls", "G22", 10002},
        {"schet.xls", "G24", 0, QStringLiteral("100,03")},
        {"schet.xls", "B26", 0, QStringLiteral(": ") + words, true},
        {"schet_factura.xls", "F14", 1},    {"schet_factura.xls", "I14", 0},    {"schet_factura.xls", "J14", 1},
        {"schet_factura.xls", "F15", 8476}, {"schet_factura.xls", "I15", 1526}, {"schet_factura.xls", "J15", 10002},
        {"schet_factura.xls", "F17", 8477}, {"schet_factura.xls", "I17", 1526}, {"schet_factura.xls", "J17", 10003},
        {"schet_factura.xls", "B19", 0, vatWords, true},
        {"naklad.xls", "G10", 0, QStringLiteral("0,01")},   {"naklad.xls", "G11", 0, QStringLiteral("100,02")},
        {"naklad.xls", "G13", 0, QStringLiteral("100,03")}, {"naklad.xls", "C15", 0, words, true},
        {"dogovor.xls", "F9", 1}, {"dogovor.xls", "F10", 10002},
        {"dogovor.xls", "F12", 0, QStringLiteral("100,03")},
    };
    // The cells are grouped by file first, so each book is read once for all its cells.
    std::map<QString, QStringList> wanted;
    for (const Case& c : cases)
        wanted[QString::fromLatin1(c.file)] << QString::fromLatin1(c.cell);
    std::map<QString, std::map<QString, test::XlrdCell>> read;
    for (const auto& [file, cells] : wanted)
        read[file] = test::XlrdCells(copy(file.toLatin1().constData()), 1, cells);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.cell);
        const test::XlrdCell& x = read[QString::fromLatin1(c.file)][QString::fromLatin1(c.cell)];
        if (c.text.isEmpty())
            EXPECT_EQ(Kopecks(x), c.kopecks);
        else if (c.tail)
            EXPECT_TRUE(x.value.toString().endsWith(c.text)) << x.value.toString().toStdString();
        else
            EXPECT_EQ(x.value.toString(), c.text);
    }

    // On paper the VAT invoice's totals row shows the amount the words spell.
    const QString pdf = folder.file(QStringLiteral("schet_factura.pdf"));
    ASSERT_TRUE(SheetPdf(copy("schet_factura.xls"), pdf));
    QString text = test::PdfText(pdf);
    // Wrapping in a cell can put line breaks between the words in the PDF's text, so all blanks
    // are removed and the words are searched for run together.
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    EXPECT_TRUE(text.contains(QStringLiteral("100,03"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Сторублей03копейки"))) << text.toStdString();
}

// The nine templates on paper through the print path: A4, no page header or footer of the
// office's own, one page across; the pages are kept as pictures to look at.
TEST_F(DocumentsTest, TemplatesOnPaper)
{
    // The print path's output is taken from here as PDF files; it has to be in place before the
    // first PrintExcel call.
    test::KeptPrints prints(folder.file(QStringLiteral("spool")));
    const char* files[] = {"prixodorder.xls", "rasxodorder.xls", "platpor.xls", "doveren.xls", "schet.xls",
                           "schet_factura.xls", "naklad.xls", "garant.xls", "dogovor.xls"};
    int printed = 0;
    for (const char* f : files) {
        SCOPED_TRACE(f);
        const QString path = folder.file(paths::kPrint + QString::fromLatin1(f));
        {
            // The inner block ends the office session before the same template is copied and
            // printed.
            ExcelApp app;
            XlWorkbook wb = app.Workbooks().Open(path);
            XlPageSetup page = wb.Worksheets(1).PageSetup();
            EXPECT_FALSE(page.HeaderOn());
            EXPECT_FALSE(page.FooterOn());
            EXPECT_EQ(page.PaperSize(), int(xlPaperA4));
            // The VAT invoice is the wide form and the only one in landscape.
            EXPECT_EQ(page.Orientation(), QString::fromLatin1(f) == QStringLiteral("schet_factura.xls")
                                              ? int(xlLandscape)
                                              : int(xlPortrait));
            wb.Close(false);
        }
        // Printed from a copy: the print path saves the book it prints.
        const QString work = folder.file(QStringLiteral("print_") + QString::fromLatin1(f));
        QFile::copy(path, work);
        PrintExcel(work, 1);
        // Each template has to add exactly one print. The count rises inside the assertion, so the
        // file taken next is the one just printed.
        ASSERT_EQ(prints.files().size(), ++printed);
        const QString pdf = prints.files().back();
        EXPECT_EQ(test::Pages(pdf), 1);
        const QString text = test::PdfText(pdf);
        EXPECT_FALSE(text.contains(QStringLiteral("Page"))) << text.toStdString();
        // A blank page would pass the page count, so some text has to be there.
        EXPECT_FALSE(text.trimmed().isEmpty());
        test::KeepPdfPicture(pdf, QStringLiteral("template_") + QString::fromLatin1(f).chopped(4), 60);
    }
}

// The five filled documents of the sample order on paper: one page each, the long name and
// the words whole; kept as pictures to look at.
TEST_F(DocumentsTest, FilledDocumentsOnPaper)
{
    // The warranty card needs its logo file, which the fixture does not put there.
    test::WritePicture(folder.file(paths::kLogo));
    const struct {
        const char* document;
        const char* file;
    } docs[] = {{"Счет", "schet.xls"}, {"Счет-фактура", "schet_factura.xls"}, {"Накладная", "naklad.xls"},
                {"Гарант. талон", "garant.xls"}, {"Договор", "dogovor.xls"}};
    for (const auto& d : docs) {
        SCOPED_TRACE(d.file);
        choose(d.document);
        ASSERT_EQ(messages(), QStringList());
        const QString pdf = folder.file(QString::fromLatin1(d.file) + QStringLiteral(".pdf"));
        ASSERT_TRUE(SheetPdf(copy(d.file), pdf));
        EXPECT_EQ(test::Pages(pdf), 1);
        QString text = test::PdfText(pdf);
        text.remove(QRegularExpression(QStringLiteral("\\s+")));
        // The long name wraps in narrow columns, so it is searched for without blanks. A name
        // clipped by its row's height would lack its end.
        EXPECT_TRUE(text.contains(QStringLiteral("Монитор24\"<LG>&\"Ко\""))) << text.toStdString();
        test::KeepPdfPicture(pdf, QStringLiteral("document_") + QString::fromLatin1(d.file).chopped(4), 60);
    }
}

// The money cells of the four documents that carry prices, read by an independent reader:
// the values the documents compute (the invoice's unrounded quotient, the VAT invoice's four
// decimals), and the number format that prints them with two decimals and grouped thousands;
// the cells filled with text keep their texts.
TEST_F(DocumentsTest, MoneyCellsReadBackWithTheirNumberFormats)
{
    for (const char* d : {"Счет", "Счет-фактура", "Накладная", "Договор"})
        choose(d);
    ASSERT_EQ(messages(), QStringList());
    const QString money = QStringLiteral("#,##0.00");
    // The variant's type decides the check: a double demands a number cell and a string demands a
    // text cell. moneyFormat is separate from it, because the waybill's prices are texts in cells
    // that carry the money format, and the format leaves texts as they are.
    const struct Case {
        const char* file;
        const char* cell;
        QVariant value; // a double for a number, a text for a text
        bool moneyFormat;
    } cases[] = {
        {"schet.xls", "F21", 15000.0, true},       {"schet.xls", "G21", 30000.0, true},
        {"schet.xls", "F22", 1250.5, true},        {"schet.xls", "G22", 1250.5, true},
        {"schet.xls", "F23", 100.0 / 3, true},     {"schet.xls", "G23", 100.0, true},
        {"schet.xls", "G25", QStringLiteral("31350,5"), false},
        {"schet_factura.xls", "E14", 12500.0, true}, {"schet_factura.xls", "F14", 25000.0, true},
        {"schet_factura.xls", "I14", 5000.0, true},  {"schet_factura.xls", "J14", 30000.0, true},
        {"schet_factura.xls", "E16", 27.7767, true}, {"schet_factura.xls", "F16", 83.33, true},
        {"schet_factura.xls", "I16", 16.67, true},   {"schet_factura.xls", "J16", 100.0, true},
        {"schet_factura.xls", "F18", 26125.41, true}, {"schet_factura.xls", "I18", 5225.09, true},
        {"schet_factura.xls", "J18", 31350.5, true},
        {"schet_factura.xls", "H14", QStringLiteral("20"), false},
        // The quantity is no text: the line rows do not keep the heading row's text format.
        {"schet_factura.xls", "D14", 2.0, false},
        {"naklad.xls", "F10", QStringLiteral("15000"), true}, {"naklad.xls", "G10", QStringLiteral("30000"), true},
        {"naklad.xls", "F12", QStringLiteral("33,3333"), true}, {"naklad.xls", "G12", QStringLiteral("100"), true},
        {"naklad.xls", "G14", QStringLiteral("31350,5"), false},
        {"dogovor.xls", "F9", 15000.0, true},      {"dogovor.xls", "F11", 1250.5, true},
        {"dogovor.xls", "F14", 33.3333, true},
        {"dogovor.xls", "F16", QStringLiteral("31350,5"), false},
    };
    std::map<QString, QStringList> wanted;
    for (const Case& c : cases)
        wanted[QString::fromLatin1(c.file)] << QString::fromLatin1(c.cell);
    std::map<QString, std::map<QString, test::XlrdCell>> read;
    for (const auto& [file, cells] : wanted) {
        read[file] = test::XlrdCells(copy(file.toLatin1().constData()), 1, cells);
        // Needed before the lookups below: operator[] on a map creates a missing entry, so a cell
        // that was not read would be compared as a default one instead of being reported here.
        ASSERT_EQ(read[file].size(), size_t(cells.size())) << file.toStdString();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.cell);
        const test::XlrdCell& x = read[QString::fromLatin1(c.file)][QString::fromLatin1(c.cell)];
        if (c.value.typeId() == QMetaType::Double) {
            EXPECT_EQ(x.type, QStringLiteral("number"));
            EXPECT_NEAR(x.value.toDouble(), c.value.toDouble(), 1e-9);
        } else {
            EXPECT_EQ(x.type, QStringLiteral("text"));
            EXPECT_EQ(x.value.toString(), c.value.toString());
        }
        if (c.moneyFormat) {
            EXPECT_EQ(x.format, money);
        } else if (c.value.typeId() == QMetaType::Double) {
            // A number outside the money columns, such as the quantity, must have the General
            // format. For texts without the money format nothing is demanded of the format.
            EXPECT_EQ(x.format, QStringLiteral("General"));
        }
    }

    // On paper: two decimals with the thousands set apart.
    const struct {
        const char* file;
        std::vector<const char*> printed;
    } paper[] = {{"schet.xls", {"15 000,00", "30 000,00", "1 250,50", "33,33", "100,00"}},
                 {"schet_factura.xls", {"12 500,00", "25 000,00", "27,78", "83,33", "16,67", "26 125,41",
                                        "5 225,09", "31 350,50"}},
                 {"dogovor.xls", {"15 000,00", "1 250,50", "33,33"}}};
    for (const auto& p : paper) {
        SCOPED_TRACE(p.file);
        const QString pdf = folder.file(QString::fromLatin1(p.file) + QStringLiteral(".pdf"));
        ASSERT_TRUE(SheetPdf(copy(p.file), pdf));
        QString text = test::PdfText(pdf, {QStringLiteral("-layout")});
        // The gap between thousands may come out as a no-break or a narrow no-break space. Both
        // become plain blanks to match the expected texts; blanks are not removed here, because
        // the gap itself is being checked.
        text.replace(QChar(0xA0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        for (const char* t : p.printed)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    }
}

} // namespace
} // namespace vendaro
