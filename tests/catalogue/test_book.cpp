// The sales-book blocks as values, and the daily posting when the book cannot take the day.
// The posting into a real book through the office is in tests/office/test_book.cpp.
#include "catalogue/book.h"
#include "platform/office/editing.h"
#include "test_sklad_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vendaro;
using namespace vendaro::test;
using namespace vendaro::sklad;
using office::Table;

namespace {

// A grid row as the posting reads it: name, the two prices as money text, then the day.
QStringList Line(const QString& name, const QString& price, const QString& priceNp,
                 const QString& income, const QString& expense = {}, const QString& expenseNp = {})
{
    return {name, price, priceNp, "", "", "", income, expense, expenseNp};
}

QVariant N(double v) { return QVariant(v); }
const QVariant E;

} // namespace

TEST(BookBlocks, IncomeAndExpenseLinesWithTheirSums)
{
    const BookBlocks b = BookBlocksOf("29.12.2003", {
        Line("Категория", "", "", ""),                       // a category row takes no part
        Line("Мышь", "100 p.", "105 p.", "5"),
        Line("CPU", "8399 p.", "8818 p.", "", "-3"),         // typed with a sign: 3 left
        Line("RAM", "101 p.", "106 p.", "", "1,5", "2"),      // one and a half: 151, not 151.5
        Line("SSD", "2419 p.", "", "1", "", "1"),            // no taxed price
        Line("", "5 p.", "5 p.", "9", "9", "9"),             // no name: no part either
        Line("Слово", "10 p.", "11 p.", "много"),            // no number: empty, adds nothing
    });
    const Table income = {
        {"29.12.2003", E, E, E},
        {"Мышь", "100 p.", "105 p.", N(5)},
        {"SSD", "2419 p.", " p.", N(1)},
        {"Слово", "10 p.", "11 p.", E},
        {"Итого", "2919 p.", "525 p.", E},
    };
    const Table expense = {
        {"29.12.2003", E, E, E, E, E},
        {"CPU", "8399 p.", N(3), "8818 p.", E, E},
        {"RAM", "101 p.", N(1.5), "106 p.", N(2), E},
        {"SSD", "2419 p.", E, " p.", N(1), E},
        {"Итого", "25348 p.", E, "212 p.", E, "25560 p."},
    };
    EXPECT_EQ(b.income, income);
    EXPECT_EQ(b.expense, expense);
}

TEST(BookBlocks, ADayWithIncomeOnlyOrNothingLeavesTheOtherSheetAlone)
{
    const BookBlocks incomeOnly = BookBlocksOf("1.1.2004", {Line("a", "1 p.", "1 p.", "2")});
    EXPECT_EQ(incomeOnly.income.size(), 3);
    EXPECT_TRUE(incomeOnly.expense.isEmpty());

    const BookBlocks nothing =
        BookBlocksOf("1.1.2004", {Line("a", "1 p.", "1 p.", ""), Line("b", "", "", "")});
    EXPECT_TRUE(nothing.income.isEmpty());
    EXPECT_TRUE(nothing.expense.isEmpty());
}

TEST(BookBlocks, APriceTypedWithoutItsSuffixIsTakenWhole)
{
    // Cutting three characters off "1500" would book 1 rouble a piece; the suffix typed with
    // a Cyrillic "р" goes as the Latin one does.
    const BookBlocks b = BookBlocksOf("d", {Line("a", "1500", "1575 \u0440.", "2")});
    EXPECT_EQ(b.income[1][1], QVariant("1500 p."));
    EXPECT_EQ(b.income[1][2], QVariant("1575 p."));
    EXPECT_EQ(b.income[2][1], QVariant("3000 p."));
    EXPECT_EQ(b.income[2][2], QVariant("3150 p."));
}

TEST(BookBlocks, ABlockStartsTwoRowsBelowTheLastUsedRow)
{
    struct Case {
        int first, count, start;
    };
    const Case cases[] = {
        {1, 10, 12},  // rows 1 to 10 in use
        {1, 1, 3},    // an empty sheet
        {0, 0, 3},    // no used range at all
        {5, 6, 12},   // rows 5 to 10: below row 10, not below six rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextBlockRow(c.first, c.count), c.start) << c.first << " " << c.count;
}

TEST(BookBlocks, ABlockFitsWhenItsLastRowIsAnXlsRow)
{
    struct Case {
        int first, rows;
        bool fits;
    };
    const Case cases[] = {
        {4, 3, true},
        {65534, 3, true},    // the totals on row 65,536, the last one an .xls sheet has
        {65535, 3, false},
        {65538, 0, false},   // below the sheet, even with nothing to write
        {0, 3, false},       // no place found
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockFits(c.first, c.rows), c.fits) << c.first << " " << c.rows;
}

TEST(BookArchive, AFullBookNeverTakesTheNameOfAnotherOne)
{
    TempAppFolder folder;
    const QDateTime at(QDate(2026, 12, 31), QTime(14, 5, 9));
    const QString backup = folder.file("baza/backup/");
    const QStringList expected = {backup + "book 31.12.2026.xls", backup + "book 31.12.2026 14-05-09.xls",
                                  backup + "book 31.12.2026 14-05-09 (2).xls"};
    for (const QString& name : expected) {
        EXPECT_EQ(QFileInfo(ArchivedBookPath(at)).absoluteFilePath(), QFileInfo(name).absoluteFilePath());
        ASSERT_TRUE(WriteFile(name, "a full book"));
    }
}

namespace {

Rows DayWithMovements()
{
    return SkladTable("29.12.2003", {Category("Процессоры"), Goods("CPU", "8399", "8818", "4", "2", "1"),
                                     Goods("RAM", "1901", "1996", "12")});
}

struct BookFixture : SkladFixture {
    QString bookFile() const { return folder.file("baza/book.xls"); }

    // The posting was refused: one message, the file and the grid as they were, the window
    // unlocked.
    void expectDayKept(const Rows& before, const QString& why)
    {
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const DialogCall& call = dialogs.calls()[0];
        EXPECT_TRUE(call.text.contains(why)) << qPrintable(call.text);
        EXPECT_EQ(call.title, QString("Внимание"));
        EXPECT_EQ(call.icon, int(vbExclamation));
        EXPECT_EQ(file(), before);
        EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("29.12.2003"));
        EXPECT_EQ(grid().TextMatrix(3, ColIncome), QString("2"));
        EXPECT_TRUE(main->SSTab1->isEnabled());
    }
};

} // namespace

TEST_F(BookFixture, AMissingBookKeepsTheDayOpen)
{
    write(DayWithMovements());
    LoadSklad();
    QFile::remove(bookFile());
    const Rows before = file();
    AddBook();
    expectDayKept(before, "Не найден файл книги продаж");
    EXPECT_TRUE(dialogs.calls()[0].text.contains(QFileInfo(bookFile()).absoluteFilePath()));
    EXPECT_TRUE(dialogs.calls()[0].text.contains("День не закрыт"));
}

TEST_F(BookFixture, ABookOpenInTheOperatorsOfficeKeepsTheDayOpen)
{
    write(DayWithMovements());
    LoadSklad();
    QFile book(bookFile());
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("not read");
    book.close();
    QFile lock(folder.file("baza/.~lock.book.xls#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_TRUE(office::OpenInUserOffice(bookFile()));

    const Rows before = file();
    AddBook();
    expectDayKept(before, "Книга продаж открыта для редактирования");
    QFile again(bookFile());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("not read"));
}

TEST_F(BookFixture, AWarehouseFileThatCannotCloseTheDayKeepsTheBookUntouched)
{
    write(DayWithMovements());
    LoadSklad();
    QFile::remove(bookFile());
    // The book is not even looked for: the posting would stand without its day close.
    ASSERT_TRUE(QFile::remove(skladFile()));
    ASSERT_TRUE(QDir().mkdir(skladFile()));
    AddBook();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith("Не удалось записать файл склада"));
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), QString("29.12.2003"));
    EXPECT_EQ(grid().TextMatrix(3, ColIncome), QString("2"));
}

TEST_F(BookFixture, AForeignWarehouseFileIsLeftAsItWasAndTheBookUntouched)
{
    write(DayWithMovements());
    LoadSklad();
    QFile::remove(bookFile());
    const QByteArray foreign("no record file, and not ours to overwrite");
    QFile f(skladFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(foreign);
    f.close();
    AddBook();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith("Не удалось записать файл склада"));
    EXPECT_TRUE(dialogs.calls()[0].text.contains("День не закрыт"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foreign);
    EXPECT_FALSE(QFile::exists(bookFile()));
    EXPECT_EQ(grid().TextMatrix(3, ColIncome), QString("2"));
}

TEST_F(BookFixture, ADayWithoutMovementsIsClosedWithoutTheBook)
{
    write(SkladTable("29.12.2003", {Category("A"), Goods("a", "10", "11", "3")}));
    LoadSklad();
    QFile::remove(bookFile());
    AddBook();
    EXPECT_TRUE(dialogs.calls().empty());
    const Rows f = file();
    EXPECT_EQ(At(f, ColIncome, 1), Today());
    EXPECT_EQ(At(f, ColOpening, 3), QString("3"));
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), Today());
    EXPECT_FALSE(QFile::exists(bookFile()));
}
