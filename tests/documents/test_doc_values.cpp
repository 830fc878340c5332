// What the documents compute before the office is asked for anything: the line sums as a
// document reads them off the order grid, the values of a VAT invoice line, the number
// counters, and the refusals that make no document.
#include "window_fixture.h"
#include "documents/documents.h"
#include "documents/propis.h"
#include "orders/orders.h"
#include "platform/flexgrid.h"
#include "platform/settings_store.h"
#include "shell/cell_editor.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vendaro {

inline void PrintTo(Money m, std::ostream* os) { *os << m.Text().toStdString(); }

namespace {

Money M(const char* text) { return *Money::Parse(QString::fromUtf8(text)); }

struct DocValues : test::WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        main->FlexZakaz = new FlexGrid(main.get());
        ZakazDate() = QStringLiteral("31.12.2026");
        Settings().NdsPercent = 18;
    }

    // An order grid of one line per sum: title, column titles, the lines, a blank row and the
    // totals row.
    void setSums(const QStringList& sums)
    {
        FlexGrid& g = *main->FlexZakaz;
        g.setCols(5);
        g.setRows(int(sums.size()) + 4);
        for (int i = 0; i < sums.size(); ++i)
            g.setRowTexts(i + 2, {QString::number(i + 1), QStringLiteral("Товар"), QStringLiteral("1"),
                                  sums[i]});
        g.setRowTexts(int(sums.size()) + 3, {QString(), QStringLiteral("Итого")});
    }
};

// A line sum is read whole unless it ends with the money suffix, and taken to whole kopecks,
// halves to even; a text that is then no amount refuses the document.
TEST_F(DocValues, LineSumsAsADocumentReadsThem)
{
    const struct {
        const char* text;
        std::optional<const char*> sum;
    } cases[] = {
        {"1500 p.", "1500"},
        {"1500", "1500"},              // not 1 ruble: nothing is cut off
        {"1250,5", "1250,5"},          // not 125
        {"1250,5 \u0440.", "1250,5"},  // the suffix with a Cyrillic "р"
        {"99", "99"},
        {"", "0"},
        {"100,015 p.", "100,02"},
        {"100,025", "100,02"},
        {"100,0251", "100,03"},
        {"0,005", "0"},
        {"0,015", "0,02"},
        {"-0,015 p.", "-0,02"},
        {"12x p.", std::nullopt},
        {"1500 руб", std::nullopt},
        {"1500 p", std::nullopt},
        {" p.", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        setSums({QStringLiteral("1 p."), text});
        QString error;
        const auto in = ReadDocInput(&error);
        ASSERT_EQ(in.has_value(), c.sum.has_value()) << error.toStdString();
        if (in) {
            ASSERT_EQ(in->lines.size(), 2u);
            EXPECT_EQ(in->lines[1].sum, M(*c.sum));
        } else {
            EXPECT_EQ(error, QStringLiteral("Сумма в строке 2 заказа не является суммой денег: «%1».")
                                 .arg(text));
        }
    }
}

// A line sum typed over in the order grid's in-place editor without the money suffix goes
// on the document as typed, not as what is left after three characters are cut off.
TEST_F(DocValues, ASumEditedInPlaceWithoutTheSuffixIsReadWhole)
{
    FlexGrid& g = *main->FlexZakaz;
    setSums({QStringLiteral("100 p."), QStringLiteral("200 p.")});
    g.setFixedRows(2);
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, c == 1 ? 6000 : 975);
    main->placeOnTab(Main::TabZakaz, &g, 120, 1800, 11535, 4000);
    ASSERT_TRUE(AttachCellEditor(*main, QStringLiteral("zakaz"), g));
    main->show();
    main->activateWindow();
    main->SSTab1->setCurrentIndex(Main::TabZakaz);
    QApplication::processEvents();

    const struct {
        int row;
        const char* typed;
    } edits[] = {{2, "1500"}, {3, "1250,5"}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        g.setRow(e.row);
        g.setCol(3);
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Return);
        QApplication::processEvents();
        QLineEdit* box = main->txtEditZakaz;
        ASSERT_TRUE(box && box->isVisible());
        test::TypeText(box, QString::fromUtf8(e.typed));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(g.TextMatrix(e.row, 3), QString::fromUtf8(e.typed));
    }
    QString error;
    const auto in = ReadDocInput(&error);
    ASSERT_TRUE(in) << error.toStdString();
    EXPECT_EQ(in->lines[0].sum, M("1500"));
    EXPECT_EQ(in->lines[1].sum, M("1250,5"));
    EXPECT_EQ(in->total(), M("2750,5"));
    EXPECT_EQ(SumPropis(in->total()), QStringLiteral("Две тысячи семьсот пятьдесят рублей 50 копеек"));
}

// The printed amounts add up to the total that the words spell: 0,01 and 100,015 at 18 % are
// 100,03 in figures and in words, on every line and in the totals.
TEST_F(DocValues, AmountsAddUpToTheTotalTheWordsSpell)
{
    setSums({QStringLiteral("0,01"), QStringLiteral("100,015")});
    QString error;
    const auto in = ReadDocInput(&error);
    ASSERT_TRUE(in) << error.toStdString();
    EXPECT_EQ(in->total(), M("100,03"));
    EXPECT_EQ(SumPropis(in->total()), QStringLiteral("Сто рублей 03 копейки"));
    Money without, vat, with;
    for (const DocLine& l : in->lines) {
        const VatLine v = VatInvoiceLine(l, in->ndsPercent);
        EXPECT_EQ(v.without, v.without.RoundedToKopecks());
        EXPECT_EQ(v.vat, v.vat.RoundedToKopecks());
        EXPECT_EQ(*Money::Add(v.without, v.vat), v.with);
        without = *Money::Add(without, v.without);
        vat = *Money::Add(vat, v.vat);
        with = *Money::Add(with, v.with);
    }
    EXPECT_EQ(without, M("84,77"));
    EXPECT_EQ(vat, M("15,26"));
    EXPECT_EQ(with, in->total());
}

// The VAT in a line sum that includes it, and the values of a VAT invoice line and its row:
// E is the unit price of F (not of J), I is the line sum less F, so that F + I = J.
TEST(VatInvoice, SplitAndLineValues)
{
    const struct {
        const char* sum;
        int16_t q;
        int percent;
        const char *unit, *without, *vat;  // unit nullptr: no unit price
    } cases[] = {
        {"120", 2, 20, "50", "100", "20"},
        {"100", 3, 20, "27,7767", "83,33", "16,67"},
        {"1250,5", 1, 20, "1042,08", "1042,08", "208,42"},
        {"100", 1, 18, "84,75", "84,75", "15,25"},  // 84,75 * 18 % would be 15,255
        {"100,02", 4, 18, "21,19", "84,76", "15,26"},
        {"0,01", 1, 18, "0,01", "0,01", "0"},
        {"1000", 7, 10, "129,87", "909,09", "90,91"},
        {"100", 0, 20, nullptr, "83,33", "16,67"},
        {"-120", 2, 20, "-50", "-100", "-20"},
        {"120", -2, 20, "-50", "100", "20"},
        {"100", 1, 0, "100", "100", "0"},
        {"100", 1, 1000, "9,09", "9,09", "90,91"},
        {"100", 1, -100, "100", "100", "0"},  // below 0 counts as 0, no division by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sum) + " / " + std::to_string(c.q) + " at " + std::to_string(c.percent));
        const VatSplit s = SplitVat(M(c.sum), c.percent);
        EXPECT_EQ(s.without, M(c.without));
        EXPECT_EQ(s.vat, M(c.vat));
        const VatLine v = VatInvoiceLine({QStringLiteral("x"), c.q, M(c.sum)}, c.percent);
        if (c.unit) {
            EXPECT_EQ(v.unitPrice, M(c.unit));
        } else {
            EXPECT_EQ(v.unitPrice, std::nullopt);
        }
        EXPECT_EQ(v.without, M(c.without));
        EXPECT_EQ(v.vat, M(c.vat));
        EXPECT_EQ(v.with, M(c.sum));
        EXPECT_EQ(*Money::Add(v.without, v.vat), v.with);
        // The row as the sheet gets it, columns B to J.
        const QVector<QVariant> row = VatInvoiceRow({QStringLiteral("x"), c.q, M(c.sum)}, v, c.percent);
        ASSERT_EQ(row.size(), 9);
        EXPECT_EQ(row[2], QVariant(c.q));
        EXPECT_EQ(row[3], c.unit ? QVariant(M(c.unit).ToDouble()) : QVariant());  // E
        EXPECT_EQ(row[4], QVariant(M(c.without).ToDouble()));                     // F
        EXPECT_EQ(row[5], QVariant(QStringLiteral("-")));
        EXPECT_EQ(row[6], QVariant(QString::number(c.percent)));
        EXPECT_EQ(row[7], QVariant(M(c.vat).ToDouble()));                         // I
        EXPECT_EQ(row[8], QVariant(M(c.sum).ToDouble()));                         // J
    }
}

const char* const kNoNumber =
    "Счетчик «%1» (раздел «Data» настроек программы) хранит не число: «%2». Документ не создан.";
const char* const kNegative = "Счетчик «%1» (раздел «Data» настроек программы) хранит отрицательное "
                              "число: «%2». Документ не создан.";
const char* const kUsedUp = "Номера счетчика «%1» (раздел «Data» настроек программы) исчерпаны: "
                            "«%2». Документ не создан.";

TEST_F(DocValues, CounterTexts)
{
    const struct {
        const char* stored;  // nullptr: no entry
        std::optional<int32_t> next;
        const char* message;
    } cases[] = {
        {nullptr, 1, nullptr},
        {"0", 1, nullptr},
        {"41", 42, nullptr},
        {" 7 ", 8, nullptr},
        {"-0", 1, nullptr},
        {"2147483646", 2147483647, nullptr},
        {"abc", std::nullopt, kNoNumber},
        {"", std::nullopt, kNoNumber},
        {"1.5", std::nullopt, kNoNumber},
        {"1e3", std::nullopt, kNoNumber},
        {"--5", std::nullopt, kNoNumber},
        {"-5", std::nullopt, kNegative},
        {"-1", std::nullopt, kNegative},
        {"-2147483648", std::nullopt, kNegative},
        {"-2147483649", std::nullopt, kNegative},
        {"-99999999999999999999", std::nullopt, kNegative},
        {"2147483647", std::nullopt, kUsedUp},
        {"2147483648", std::nullopt, kUsedUp},
        {"+2147483648", std::nullopt, kUsedUp},
        {"99999999999999999999", std::nullopt, kUsedUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        ResetSettingsStore();
        if (c.stored)
            SaveSetting(kSettingsApp, kSectionData, kCounterSchet, QString::fromUtf8(c.stored));
        QString error;
        EXPECT_EQ(NextDocNumber(kCounterSchet, &error), c.next);
        EXPECT_EQ(error, c.message ? QString::fromUtf8(c.message).arg(kCounterSchet,
                                                                      QString::fromUtf8(c.stored))
                                   : QString());
    }
}

// A refused document: the operator gets the one message, no working copy is made and the
// counter keeps what it held.
TEST_F(DocValues, RefusedDocumentsAreNotMade)
{
    const struct {
        const char* sum;
        const char* counter;
        QString message;
    } cases[] = {
        {"12x p.", "4", QStringLiteral("Сумма в строке 1 заказа не является суммой денег: «12x p.».")},
        {"100 p.", "-5", QString::fromUtf8(kNegative).arg(kCounterSchet, QStringLiteral("-5"))},
        {"100 p.", "2147483648", QString::fromUtf8(kUsedUp).arg(kCounterSchet, QStringLiteral("2147483648"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs.clear();
        setSums({QString::fromUtf8(c.sum)});
        SaveSetting(kSettingsApp, kSectionData, kCounterSchet, QString::fromUtf8(c.counter));
        EXPECT_FALSE(MakeSchet());
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_FALSE(FileExists(folder.file(paths::kTemp + QStringLiteral("schet.xls"))));
        EXPECT_EQ(GetSetting(kSettingsApp, kSectionData, kCounterSchet), QString::fromUtf8(c.counter));
    }
}

} // namespace
} // namespace vendaro
