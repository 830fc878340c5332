// The record files shipped as sample data, read the way the loaders read them, and the tool
// that makes them from their texts.
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "testenv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vendaro;

namespace {

using Rows = QVector<QStringList>;

// The whole table, every row padded to the table's width.
Rows readRecordFile(const QString& path)
{
    VdbEngine e;
    EXPECT_EQ(e.OpenVDB(path), VdbStatus::Ok) << qPrintable(path);
    Rows rows;
    for (int32_t r = 0; r < e.maxRow(); ++r) {
        QStringList cells;
        for (int32_t c = 0; c < e.maxCol(); ++c)
            cells << e.cell(c, r);
        rows << cells;
    }
    return rows;
}

QString at(const Rows& rows, int col, int row)
{
    if (row < 0 || row >= rows.size() || col < 0 || col >= rows[row].size())
        return {};
    return rows[row][col];
}

bool isDigits(const QString& s, int length)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return s.size() == length && digits.match(s).hasMatch();
}

bool isWholeNumber(const QString& s)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    return whole.match(s).hasMatch();
}

// A quantity cell of the warehouse: empty, or a whole number of goods.
std::optional<int> quantity(const QString& s)
{
    if (s.isEmpty())
        return 0;
    if (!isWholeNumber(s))
        return std::nullopt;
    return s.toInt();
}

// The eight client details in their fixed order: name, address, telephone, settlement
// account, correspondent account, bank, INN, BIK.
void expectRequisites(const QStringList& d, const QString& where)
{
    ASSERT_EQ(d.size(), 8);
    EXPECT_FALSE(d[0].isEmpty()) << qPrintable(where);
    EXPECT_FALSE(d[1].isEmpty()) << qPrintable(where);
    EXPECT_FALSE(d[2].isEmpty()) << qPrintable(where);
    EXPECT_TRUE(isDigits(d[3], 20)) << qPrintable(where + " Р/с " + d[3]);
    EXPECT_TRUE(isDigits(d[4], 20)) << qPrintable(where + " Кор. счет " + d[4]);
    EXPECT_FALSE(d[5].isEmpty()) << qPrintable(where);
    EXPECT_TRUE(isDigits(d[6], 10)) << qPrintable(where + " ИНН " + d[6]);
    EXPECT_TRUE(isDigits(d[7], 9)) << qPrintable(where + " БИК " + d[7]);
}

// The eight details of the client row p of the saved orders, each after its label.
QStringList clientDetails(const Rows& klient, int p)
{
    QStringList details;
    for (int c = 3; c <= 17; c += 2)
        details << at(klient, c, p);
    return details;
}

class SampleData : public ::testing::Test {
protected:
    test::TempAppFolder app;
    Rows load(const char* name) { return readRecordFile(app.file(QStringLiteral("baza/") + name)); }
};

struct PriceList {
    QStringList categories;
    QHash<QString, QString> categoryOfGoods;
};

// Reads the price list as the price load and the navigation boxes take it.
PriceList checkPriceList(const Rows& data)
{
    PriceList list;
    int inStock = 0, absent = 0, brands = 0;
    QSet<QString> brandsOfCategory;
    QString category, previousMark;
    int goodsUnderBrand = 1;
    // Row 0 is a heading the load never reads; lines start at row 1.
    EXPECT_EQ(at(data, 1, 1), "m") << "the first line must be a category heading";
    for (int r = 1; r < data.size(); ++r) {
        const QString name = at(data, 0, r), mark = at(data, 1, r);
        const QString base = at(data, 2, r), warranty = at(data, 3, r);
        const QString where = QStringLiteral("Data.vdb row %1").arg(r);
        EXPECT_FALSE(name.isEmpty()) << qPrintable(where);
        if (mark == "m" || mark == "m1") {
            EXPECT_TRUE(base.isEmpty()) << qPrintable(where + ": a heading has no price");
            EXPECT_GT(goodsUnderBrand, 0) << qPrintable(where + ": empty brand above");
            if (mark == "m") {
                EXPECT_FALSE(list.categories.contains(name)) << qPrintable(where);
                list.categories << name;
                category = name;
                brandsOfCategory.clear();
            } else {
                EXPECT_FALSE(brandsOfCategory.contains(name))
                    << qPrintable(where + ": brand twice in one category");
                brandsOfCategory.insert(name);
                ++brands;
            }
            goodsUnderBrand = mark == "m1" ? 0 : 1;
        } else {
            // Other marks would also read as absent, but only these two are meant.
            EXPECT_TRUE(mark == "V" || mark.isEmpty()) << qPrintable(where + " mark " + mark);
            EXPECT_NE(previousMark, "m") << qPrintable(where + ": goods outside a brand");
            (mark == "V" ? inStock : absent)++;
            ++goodsUnderBrand;
            EXPECT_TRUE(isWholeNumber(base) && LeadingNumber(base) > 70)
                << qPrintable(where + " base price " + base);
            EXPECT_FALSE(warranty.isEmpty()) << qPrintable(where);
            EXPECT_FALSE(list.categoryOfGoods.contains(name)) << qPrintable(where + " twice");
            list.categoryOfGoods.insert(name, category);
        }
        if (mark == "m") {
            EXPECT_EQ(at(data, 1, r + 1), "m1") << qPrintable(where + ": no brand heading");
        }
        previousMark = mark;
    }
    EXPECT_GT(goodsUnderBrand, 0) << "empty brand at the end";
    // Navigation takes the first row whose name equals the category's.
    for (const QString& c : std::as_const(list.categories))
        EXPECT_FALSE(list.categoryOfGoods.contains(c)) << qPrintable(c);
    EXPECT_GE(list.categories.size(), 10);
    EXPECT_GE(brands, 2 * list.categories.size());
    EXPECT_GE(inStock + absent, 300);
    EXPECT_GT(inStock, absent);
    EXPECT_GT(absent, 0);
    return list;
}

} // namespace

TEST_F(SampleData, PriceListHasHeadingsBrandsAndPricedGoods)
{
    const Rows data = load("Data.vdb");
    ASSERT_GT(data.size(), 300);
    ASSERT_LE(data.size(), 32767);  // the load counts rows in 16 bits
    checkPriceList(data);
}

TEST_F(SampleData, WarehouseHoldsTheDayAndAgreesWithThePriceList)
{
    const PriceList price = checkPriceList(load("Data.vdb"));
    const Rows sklad = load("Sklad.vdb");
    ASSERT_GE(sklad.size(), 3);

    const QString date = at(sklad, 6, 1);
    const QDate day = ParseShortDate(date);
    EXPECT_TRUE(day.isValid()) << qPrintable(date);
    EXPECT_EQ(ShortDate(day), date) << "the warehouse date is compared as text";

    EXPECT_TRUE(at(sklad, 1, 2).isEmpty() && !at(sklad, 0, 2).isEmpty())
        << "the first data row must be a category row";
    QStringList categories;
    QString category;
    int goods = 0, moved = 0, goodsInBlock = 1;
    for (int r = 2; r < sklad.size(); ++r) {
        const QString where = QStringLiteral("Sklad.vdb row %1").arg(r);
        const QString name = at(sklad, 0, r);
        EXPECT_FALSE(name.isEmpty()) << qPrintable(where);
        if (at(sklad, 1, r).isEmpty()) {
            for (int c = 2; c <= 8; ++c)
                EXPECT_TRUE(at(sklad, c, r).isEmpty()) << qPrintable(where) << " column " << c;
            EXPECT_GT(goodsInBlock, 0) << qPrintable(where + ": empty category above");
            EXPECT_FALSE(categories.contains(name)) << qPrintable(where);
            EXPECT_TRUE(price.categories.contains(name)) << qPrintable(where + " " + name);
            categories << name;
            category = name;
            goodsInBlock = 0;
            continue;
        }
        ++goods;
        ++goodsInBlock;
        // The stock value reads both prices in the system's number format.
        const auto p1 = SystemNumber(at(sklad, 1, r)), p2 = SystemNumber(at(sklad, 2, r));
        EXPECT_TRUE(p1 && p2 && *p1 > 0 && *p2 >= *p1) << qPrintable(where);
        EXPECT_TRUE(at(sklad, 4, r).isEmpty() || at(sklad, 4, r) == "Заказ") << qPrintable(where);
        // Goods income finds goods by price-list category and name.
        EXPECT_EQ(price.categoryOfGoods.value(name), category) << qPrintable(where + " " + name);

        const auto stock = quantity(at(sklad, 3, r)), income = quantity(at(sklad, 6, r));
        const auto out1 = quantity(at(sklad, 7, r)), out2 = quantity(at(sklad, 8, r));
        const auto opening = quantity(at(sklad, 9, r));
        ASSERT_TRUE(stock && income && out1 && out2 && opening) << qPrintable(where);
        // Expenses are quantities leaving: the stock a load computes is the stock stored.
        EXPECT_EQ(*stock, *opening + *income - *out1 - *out2) << qPrintable(where);
        EXPECT_GE(*stock, 0) << qPrintable(where);
        if (*income || *out1 || *out2)
            ++moved;
    }
    EXPECT_GT(goodsInBlock, 0) << "empty category at the end";
    EXPECT_GE(categories.size(), 3);
    EXPECT_GE(goods, 24);
    EXPECT_GT(moved, 0) << "the day has movements";
}

TEST_F(SampleData, SavedOrdersArePairsOfClientAndOrderRows)
{
    const Rows klient = load("klient.vdb");
    ASSERT_GE(klient.size(), 3);
    EXPECT_TRUE(at(klient, 0, 0) != "$" && at(klient, 0, 0) != "#") << "row 0 is a header";
    EXPECT_EQ(klient.size() % 2, 1) << "a header row and pairs";

    const QStringList labels = {"Клиент", "Адрес", "Тел.", "Р/с", "Кор. счет", "Банк",
                                "ИНН", "БИК", "Прим.", "Дата", "Время"};
    QSet<QString> keys;
    QSet<int> numbers;
    for (int p = 1; p + 1 < klient.size(); p += 2) {
        const QString where = QStringLiteral("klient.vdb rows %1-%2").arg(p).arg(p + 1);
        ASSERT_EQ(at(klient, 0, p), "$") << qPrintable(where);
        ASSERT_EQ(at(klient, 0, p + 1), "#") << qPrintable(where);
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_EQ(at(klient, 2 + 2 * i, p), labels[i]) << qPrintable(where);
        const QStringList details = clientDetails(klient, p);
        expectRequisites(details, where);

        const QString title = at(klient, 1, p + 1), date = at(klient, 21, p);
        EXPECT_TRUE(ParseShortDate(date).isValid()) << qPrintable(where + " " + date);
        EXPECT_FALSE(at(klient, 23, p).isEmpty()) << qPrintable(where);
        const QString key = at(klient, 1, p);
        EXPECT_EQ(key, details[0] + "    [" + title + " от " + date + "]");
        EXPECT_FALSE(keys.contains(key)) << qPrintable(key);
        keys.insert(key);

        // The next order number is found from the titles: "Заказ №" and the number.
        ASSERT_TRUE(title.startsWith("Заказ №")) << qPrintable(title);
        const QString digits = title.mid(7);
        EXPECT_TRUE(isWholeNumber(digits)) << qPrintable(title);
        const int number = digits.toInt();
        EXPECT_TRUE(number >= 1 && number <= 32000 && !numbers.contains(number))
            << qPrintable(title);
        numbers.insert(number);

        const QStringList& order = klient[p + 1];
        const int end = int(order.indexOf("<End Data>"));
        ASSERT_GT(end, 0) << qPrintable(where);
        ASSERT_EQ((end - 1) % 4, 0) << qPrintable(where);
        const int gridRows = (end - 1) / 4;
        ASSERT_GE(gridRows, 5) << qPrintable(where + ": an order without lines");
        for (int c = end + 1; c < order.size(); ++c)
            EXPECT_TRUE(order[c].isEmpty()) << qPrintable(where) << " column " << c;
        for (int c = 2; c <= 4; ++c)
            EXPECT_TRUE(order[c].isEmpty()) << qPrintable(where);
        EXPECT_EQ(order.mid(5, 4), QStringList({"Наименование", "Шт.", "Цена", "Цена с НП"}));
        double total1 = 0, total2 = 0;
        for (int g = 2; g < gridRows - 2; ++g) {
            const int j = 4 * g + 1;
            EXPECT_FALSE(order[j].isEmpty()) << qPrintable(where) << " line " << g - 1;
            EXPECT_TRUE(isWholeNumber(order[j + 1]) && order[j + 1].toInt() > 0);
            EXPECT_TRUE(order[j + 2].endsWith(kMoneySuffix) && order[j + 3].endsWith(kMoneySuffix));
            total1 += MoneyValue(order[j + 2]);
            total2 += MoneyValue(order[j + 3]);
        }
        const int blank = 4 * (gridRows - 2) + 1, totals = blank + 4;
        EXPECT_EQ(order.mid(blank, 4), QStringList({"", "", "", ""})) << qPrintable(where);
        EXPECT_EQ(order[totals], "Итого");
        EXPECT_TRUE(order[totals + 1].isEmpty());
        EXPECT_EQ(order[totals + 2], MoneyText(total1)) << qPrintable(where);
        EXPECT_EQ(order[totals + 3], MoneyText(total2)) << qPrintable(where);
    }
}

TEST_F(SampleData, CardDirectoryHoldsTheClientsOfTheSavedOrders)
{
    const Rows prim = load("prim.vdb");
    const Rows klient = load("klient.vdb");
    ASSERT_FALSE(prim.isEmpty());
    EXPECT_FALSE(at(prim, 0, 0).isEmpty()) << "the directory has no header row";

    QHash<QString, QStringList> cards;
    QSet<QString> notes;
    for (int r = 0; r < prim.size(); ++r) {
        const QString where = QStringLiteral("prim.vdb row %1").arg(r);
        const QString name = at(prim, 0, r), note = at(prim, 9, r);
        EXPECT_TRUE(!name.isEmpty() || !note.isEmpty()) << qPrintable(where);
        EXPECT_TRUE(at(prim, 8, r).isEmpty()) << qPrintable(where);
        if (!name.isEmpty()) {
            QStringList card;
            for (int c = 0; c <= 7; ++c)
                card << at(prim, c, r);
            expectRequisites(card, where);
            EXPECT_FALSE(cards.contains(name)) << qPrintable(where + " " + name);
            cards.insert(name, card);
        }
        if (!note.isEmpty()) {
            EXPECT_FALSE(notes.contains(note)) << qPrintable(where);
            notes.insert(note);
        }
    }
    // "Добавить" stores the card and the note of every saved order into the directory.
    for (int p = 1; p < klient.size(); p += 2) {
        const QStringList details = clientDetails(klient, p);
        EXPECT_EQ(cards.value(details[0]), details) << qPrintable(details[0]);
        const QString note = at(klient, 19, p);
        EXPECT_TRUE(note.isEmpty() || notes.contains(note)) << qPrintable(note);
    }
}

namespace {

struct ToolRun {
    int exitCode;
    QString errors;
};

ToolRun mkvdb(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VENDARO_BINARY_DIR "/tools/mkvdb"), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Mkvdb, EscapesLineEndsAndEmptyCellsSurviveAndAnOldFileIsReplaced)
{
    QTemporaryDir dir;
    const QString out = dir.path() + "/out", tsv = dir.path() + "/t.tsv";
    ASSERT_TRUE(test::WriteFile(tsv, "a\\tb\tline1\\nline2\t\tback\\\\slash\r\n"
                   "\n"
                   "\tsecond\n"));
    const ToolRun first = mkvdb({out, tsv});
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.errors);
    const Rows rows = readRecordFile(out + "/t.vdb");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(at(rows, 0, 0), "a\tb");
    EXPECT_EQ(at(rows, 1, 0), "line1\nline2");
    EXPECT_EQ(at(rows, 2, 0), "");
    EXPECT_EQ(at(rows, 3, 0), "back\\slash");
    EXPECT_EQ(at(rows, 0, 1), "");
    EXPECT_EQ(at(rows, 0, 2), "");
    EXPECT_EQ(at(rows, 1, 2), "second");

    ASSERT_TRUE(test::WriteFile(tsv, "Новый\tx\n"));
    ASSERT_EQ(mkvdb({out, tsv}).exitCode, 0);
    const Rows replaced = readRecordFile(out + "/t.vdb");
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(at(replaced, 0, 0), QStringLiteral("Новый"));
    EXPECT_EQ(at(replaced, 1, 0), "x");
    EXPECT_EQ(at(replaced, 3, 0), "");
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"t.vdb"});

    // An empty text is an empty record file, not a missing one.
    ASSERT_TRUE(test::WriteFile(dir.path() + "/empty.tsv", ""));
    ASSERT_EQ(mkvdb({out, dir.path() + "/empty.tsv"}).exitCode, 0);
    VdbEngine e;
    EXPECT_EQ(e.OpenVDB(out + "/empty.vdb"), VdbStatus::Ok);
    EXPECT_EQ(e.maxRow(), 0);
}

TEST(Mkvdb, BadInputFailsAndLeavesTheOldFiles)
{
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"unknown escape", "ok\tC:\\data\n"},
        {"backslash at the end", "ok\tend\\\n"},
        {"carriage return inside a line", "one\rtwo\n"},
        {"not UTF-8", "\xff\xfe\tx\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString out = dir.path() + "/out";
        const QString good = dir.path() + "/good.tsv", bad = dir.path() + "/bad.tsv";
        ASSERT_TRUE(test::WriteFile(good, "old\n"));
        ASSERT_TRUE(test::WriteFile(bad, "old\n"));
        ASSERT_EQ(mkvdb({out, good, bad}).exitCode, 0) << c.what;
        ASSERT_TRUE(test::WriteFile(good, "new\n"));
        ASSERT_TRUE(test::WriteFile(bad, c.text));
        const ToolRun run = mkvdb({out, good, bad});
        EXPECT_NE(run.exitCode, 0) << c.what;
        EXPECT_TRUE(run.errors.contains("bad.tsv")) << c.what << ": " << qPrintable(run.errors);
        // Nothing is written when any text is bad.
        EXPECT_EQ(at(readRecordFile(out + "/good.vdb"), 0, 0), "old") << c.what;
        EXPECT_EQ(at(readRecordFile(out + "/bad.vdb"), 0, 0), "old") << c.what;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(test::WriteFile(dir.path() + "/a.tsv", "x\n"));
    QDir().mkpath(dir.path() + "/other");
    ASSERT_TRUE(test::WriteFile(dir.path() + "/other/a.tsv", "y\n"));
    EXPECT_NE(mkvdb({dir.path() + "/out", dir.path() + "/a.tsv", dir.path() + "/other/a.tsv"})
                  .exitCode, 0);
    EXPECT_NE(mkvdb({dir.path() + "/out", dir.path() + "/missing.tsv"}).exitCode, 0);
    EXPECT_NE(mkvdb({dir.path() + "/out"}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/out/a.vdb"));
}
