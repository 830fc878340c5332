// The daily posting into a real sales book through the office, read back from the saved file.
#include "../catalogue/test_sklad_fixture.h"
#include "catalogue/book.h"
#include "platform/office/excel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>

using namespace vendaro;
using namespace vendaro::test;
using namespace vendaro::sklad;
using namespace vendaro::office;

namespace {

const QVariant E;

struct OfficeBookFixture : SkladFixture {
    QString bookFile() const { return folder.file("baza/book.xls"); }

    // Sheet 1 holds rows 5 to 10 (its used range does not start at row 1), sheet 2 nothing.
    void makeBook()
    {
        QFile::remove(bookFile());
        ExcelApp app;
        Status st;
        XlWorkbook wb = app.Workbooks().Add(&st);
        ASSERT_EQ(st, Status::Ok);
        wb.Worksheets(1).SetName(QStringLiteral("Приход"));
        wb.AddSheet(QStringLiteral("Расход"));
        Table old;
        for (int r = 5; r <= 10; ++r)
            old.append({QStringLiteral("старая запись %1").arg(r), QStringLiteral("1 p.")});
        ASSERT_EQ(wb.Worksheets(1).Range("A5:B10").SetValues(old), Status::Ok);
        ASSERT_EQ(wb.SaveAs(bookFile()), Status::Ok);
        wb.Close(false);
    }

    // Sheet's cells A1:F<rows> as the saved book holds them.
    Table sheet(int n, int rows = 30)
    {
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(bookFile());
        Table t = wb.Worksheets(n).Range(QStringLiteral("A1:F%1").arg(rows)).Values();
        wb.Close(false);
        return t;
    }

    // The book's day mark as the saved file holds it; "<none>" when it has none.
    QString bookMark()
    {
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(bookFile());
        const QString mark = wb.CustomProperty(book::kDayProperty);
        wb.Close(false);
        return mark;
    }
    void markBook(const QString& mark)
    {
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(bookFile());
        ASSERT_EQ(wb.SetCustomProperty(book::kDayProperty, mark), Status::Ok);
        ASSERT_EQ(wb.Close(true), Status::Ok);
    }
    void markSklad(const QString& mark)
    {
        VdbWriter w;
        ASSERT_EQ(w.open(skladFile()), VdbStatus::Ok);
        ASSERT_EQ(w.setMeta(kDayMark, mark), VdbStatus::Ok);
        ASSERT_EQ(w.commit(), VdbStatus::Ok);
    }

    struct Look {
        int32_t shade;
        bool bold;
        double size;
        int align;
    };
    Look look(int n, int row, int col)
    {
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(bookFile());
        XlRange c = wb.Worksheets(n).Cells(row, col);
        Look l{c.Interior().Color(), c.Font().Bold(), c.Font().Size(), c.HorizontalAlignment()};
        wb.Close(false);
        return l;
    }
};

// Values compare as the book gives them back: texts, numbers as doubles, empty cells null.
QVector<QVariant> Cells(std::initializer_list<QVariant> v, int width = 6)
{
    QVector<QVariant> row(v);
    row.resize(width);
    return row;
}

} // namespace

TEST_F(OfficeBookFixture, ThePostingGoesBelowTheLastUsedRowAndClosesTheDay)
{
    makeBook();
    write(SkladTable("29.12.2003", {
        Category("Мыши"),
        Goods("Мышь", "100", "105", "10", "5"),
        Goods("Клавиатура", "1372", "1440", "15", "", "4", "1"),
        Goods("Коврик", "101", "106", "3", "", "2"),
        Goods("Без движения", "500", "525", "2"),
    }));
    LoadSklad();
    AddBook();
    EXPECT_TRUE(dialogs.calls().empty());

    // Sheet 1: rows 5 to 10 in use, row 11 left free, the block from row 12.
    const Table s1 = sheet(1);
    EXPECT_EQ(s1[9][0], QVariant("старая запись 10")) << "the old rows stay";
    EXPECT_EQ(s1[10], Cells({}));
    EXPECT_EQ(s1[11], Cells({"29.12.2003"}));
    EXPECT_EQ(s1[12], Cells({"Мышь", "100 p.", "105 p.", 5.0}));
    EXPECT_EQ(s1[13], Cells({"Итого", "500 p.", "525 p."}));
    EXPECT_EQ(s1[14], Cells({}));

    // Sheet 2 was empty: the block from row 3.
    const Table s2 = sheet(2);
    EXPECT_EQ(s2[1], Cells({}));
    EXPECT_EQ(s2[2], Cells({"29.12.2003"}));
    EXPECT_EQ(s2[3], Cells({"Клавиатура", "1372 p.", 4.0, "1440 p.", 1.0}));
    EXPECT_EQ(s2[4], Cells({"Коврик", "101 p.", 2.0, "106 p."}));
    EXPECT_EQ(s2[5], Cells({"Итого", "5690 p.", E, "1440 p.", E, "7130 p."}));

    const Look date = look(1, 12, 1);
    EXPECT_EQ(date.shade, book::kShade);
    EXPECT_TRUE(date.bold);
    EXPECT_EQ(date.size, 12);
    EXPECT_EQ(look(1, 12, 4).shade, book::kShade);
    EXPECT_EQ(look(1, 12, 5).shade, -1) << "the date row is shaded A to D on the income sheet";
    const Look total = look(2, 6, 1);
    EXPECT_EQ(total.align, int(xlRightShort));
    EXPECT_TRUE(total.bold);
    EXPECT_EQ(look(2, 6, 6).shade, book::kShade);
    const Look sum = look(2, 6, 6);
    EXPECT_TRUE(sum.bold);
    EXPECT_EQ(sum.size, 10);
    EXPECT_EQ(look(2, 4, 1).shade, -1) << "goods rows have no look of their own";

    // The day is closed: today's date, the day carried into the opening balances, and the
    // grid reloaded from the file.
    const Rows f = file();
    EXPECT_EQ(At(f, ColIncome, 1), Today());
    EXPECT_EQ(At(f, ColOpening, 3), QString("15"));
    EXPECT_EQ(At(f, ColOpening, 4), QString("10"));
    EXPECT_EQ(At(f, ColOpening, 5), QString("1"));
    for (int r = 3; r <= 6; ++r)
        for (int c : {ColIncome, ColExpense, ColExpenseNp})
            EXPECT_EQ(At(f, c, r), QString()) << c << ", " << r;
    EXPECT_EQ(grid().TextMatrix(1, ColIncome), Today());
    EXPECT_EQ(grid().TextMatrix(3, ColStock), QString("15"));
    EXPECT_EQ(grid().TextMatrix(3, ColIncome), QString());
    EXPECT_TRUE(main->SSTab1->isEnabled());
}

TEST_F(OfficeBookFixture, AnIncomeOnlyDayLeavesTheExpenseSheetAndASecondPostingFollows)
{
    makeBook();
    write(SkladTable("29.12.2003", {Goods("Мышь", "100", "105", "10", "5")}));
    LoadSklad();
    AddBook();
    const Table firstExpense = sheet(2);

    // The same day again: the second block is headed by the date the grid now shows.
    grid().setTextMatrix(2, ColIncome, "2");
    AddBook();
    EXPECT_TRUE(dialogs.calls().empty());
    const Table s1 = sheet(1);
    EXPECT_EQ(s1[13], Cells({"Итого", "500 p.", "525 p."}));
    EXPECT_EQ(s1[14], Cells({}));
    EXPECT_EQ(s1[15], Cells({Today()}));
    EXPECT_EQ(s1[16], Cells({"Мышь", "100 p.", "105 p.", 2.0}));
    EXPECT_EQ(s1[17], Cells({"Итого", "200 p.", "210 p."}));
    EXPECT_EQ(sheet(2), firstExpense);
    EXPECT_EQ(firstExpense[2], Cells({})) << "no block on the expense sheet";
    EXPECT_EQ(At(file(), ColOpening, 2), QString("17"));
}

namespace {

// The shipped book with its sheets in use down to the given rows, written in one block each.
void FillBook(const QString& templ, const QString& book, int incomeLast, int expenseLast)
{
    ExcelApp app;
    Status st;
    XlWorkbook wb = app.Workbooks().Open(templ, &st);
    ASSERT_EQ(st, Status::Ok);
    const int last[] = {incomeLast, expenseLast};
    for (int k : {1, 2}) {
        Table rows;
        for (int r = 3; r <= last[k - 1]; ++r)
            rows.append({QStringLiteral("запись %1").arg(r)});
        ASSERT_EQ(wb.Worksheets(k).Range(QStringLiteral("A3:A%1").arg(last[k - 1])).SetValues(rows),
                  Status::Ok);
    }
    QFile::remove(book);
    ASSERT_EQ(wb.SaveAs(book), Status::Ok);
    wb.Close(false);
}

QStringList ArchivedBooks(const QString& backup)
{
    return QDir(backup).entryList({QStringLiteral("book*")}, QDir::Files);
}

} // namespace

TEST_F(OfficeBookFixture, ADayThatWouldRunPastTheLastXlsRowGoesIntoAFreshBook)
{
    struct Case {
        const char* what;
        int incomeUsed, expenseUsed;
        bool templateMissing;
        bool renewed;
    };
    // Each block of the day takes three rows, from two rows below the last used one.
    const Case cases[] = {
        {"the income totals land on row 65,536", 65532, 10, false, false},
        {"the income totals would land on row 65,537", 65533, 10, false, true},
        {"the expense block would not fit", 10, 65533, false, true},
        {"no template for a fresh book", 65533, 10, true, false},
    };
    const QString templ = folder.file("baza/print/book.xls");
    const QString backup = folder.file("baza/backup/");
    const QByteArray templBytes = ReadFile(templ);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(templ, templBytes);
        FillBook(templ, bookFile(), c.incomeUsed, c.expenseUsed);
        for (const QString& f : ArchivedBooks(backup))
            QFile::remove(backup + f);
        if (c.templateMissing)
            QFile::remove(templ);
        else
            QFile::setPermissions(templ, QFileDevice::ReadOwner | QFileDevice::ReadGroup);  // installed read-only
        const QByteArray fullBook = ReadFile(bookFile());
        write(SkladTable("29.12.2003", {Goods("Мышь", "100", "105", "10", "5", "1")}));
        LoadSklad();
        const Rows before = file();
        dialogs.clear();
        AddBook();

        const QStringList archived = ArchivedBooks(backup);
        if (c.renewed) {
            ASSERT_EQ(archived, QStringList{"book " + Today() + ".xls"});
            EXPECT_EQ(ReadFile(backup + archived[0]), fullBook) << "the full book is kept as it was";
            EXPECT_TRUE(QFileInfo(bookFile()).permissions() & QFileDevice::WriteOwner) << "the fresh book can be saved";
            ASSERT_EQ(dialogs.calls().size(), 1u);
            EXPECT_EQ(dialogs.calls()[0].title, QString("Информация"));
            EXPECT_EQ(dialogs.calls()[0].icon, int(vbInformation));
            EXPECT_TRUE(dialogs.calls()[0].text.contains(QFileInfo(backup + archived[0]).absoluteFilePath()))
                << qPrintable(dialogs.calls()[0].text);
            // The fresh book: the template's headings, the day from row 4 on each sheet.
            const Table s1 = sheet(1, 7), s2 = sheet(2, 7);
            EXPECT_EQ(s1[1][0], QVariant("Наименование"));
            EXPECT_EQ(s1[2], Cells({}));
            EXPECT_EQ(s1[3], Cells({"29.12.2003"}));
            EXPECT_EQ(s1[4], Cells({"Мышь", "100 p.", "105 p.", 5.0}));
            EXPECT_EQ(s1[5], Cells({"Итого", "500 p.", "525 p."}));
            EXPECT_EQ(s2[3], Cells({"29.12.2003"}));
            EXPECT_EQ(s2[4], Cells({"Мышь", "100 p.", 1.0, "105 p."}));
            EXPECT_EQ(s2[6], Cells({}));
            EXPECT_EQ(At(file(), ColIncome, 1), Today()) << "the day is closed";
        } else if (c.templateMissing) {
            EXPECT_TRUE(archived.isEmpty());
            EXPECT_EQ(ReadFile(bookFile()), fullBook) << "nothing is written into the full book";
            ASSERT_EQ(dialogs.calls().size(), 1u);
            EXPECT_EQ(dialogs.calls()[0].icon, int(vbExclamation));
            EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("заполнена")));
            EXPECT_EQ(file(), before) << "the day stays open";
        } else {
            EXPECT_TRUE(archived.isEmpty());
            EXPECT_TRUE(dialogs.calls().empty()) << qPrintable(messages().join('\n'));
            ExcelApp app;
            XlWorkbook wb = app.Workbooks().Open(bookFile());
            const Table tail = wb.Worksheets(1).Range("A65533:F65536").Values();
            wb.Close(false);
            EXPECT_EQ(tail[0], Cells({}));
            EXPECT_EQ(tail[1], Cells({"29.12.2003"}));
            EXPECT_EQ(tail[3], Cells({"Итого", "500 p.", "525 p."}));
        }
    }
}

TEST_F(OfficeBookFixture, ABookThatHoldsTheOpenDaysMarkTakesNothingAndTheDayIsClosed)
{
    const struct {
        const char* what;
        const char* sklad;  // nullptr: a file without the mark
        const char* book;   // nullptr: a book without it (older, or renewed from the template)
        bool posted;
    } cases[] = {
        {"neither has a mark", nullptr, nullptr, true},
        {"an older warehouse file", nullptr, "m1", true},
        {"a book without the mark", "m1", nullptr, true},
        {"the book took an earlier day", "m2", "m1", true},
        {"the book took this day already", "m1", "m1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeBook();
        if (c.book)
            markBook(QString::fromLatin1(c.book));
        QFile::remove(skladFile());  // a rewrite of the records keeps the meta table
        write(SkladTable("29.12.2026", {Goods("Мышь", "100", "105", "10", "5")}));
        if (c.sklad)
            markSklad(QString::fromLatin1(c.sklad));
        const QByteArray bookBefore = ReadFile(bookFile());
        dialogs.clear();
        LoadSklad();
        AddBook();
        EXPECT_TRUE(dialogs.calls().empty()) << qPrintable(messages().join('\n'));

        const Table s1 = sheet(1, 14);
        if (c.posted) {
            EXPECT_EQ(s1[11], Cells({"29.12.2026"}));
            EXPECT_EQ(s1[12], Cells({"Мышь", "100 p.", "105 p.", 5.0}));
            EXPECT_EQ(bookMark(), QString::fromLatin1(c.sklad ? c.sklad : "")) << "saved with the block";
        } else {
            EXPECT_EQ(ReadFile(bookFile()), bookBefore) << "nothing is written into the book";
        }
        // Either way the day is closed under a new mark.
        const Rows f = file();
        EXPECT_EQ(At(f, ColIncome, 1), Today());
        EXPECT_EQ(At(f, ColOpening, 2), QString("15"));
        EXPECT_EQ(At(f, ColIncome, 2), QString());
        EXPECT_FALSE(SkladDayMark().isEmpty());
        EXPECT_NE(SkladDayMark(), QString::fromLatin1(c.sklad ? c.sklad : ""));
    }
}

// Run by the test below in a child process, on the parent's application folder: the posting
// is killed between the save of the book and the day close.
TEST_F(OfficeBookFixture, DISABLED_PostingKilledBeforeTheDayClose)
{
    const QByteArray home = qgetenv("VENDARO_POSTING_HOME");
    ASSERT_FALSE(home.isEmpty());
    QDir(folder.path()).removeRecursively();
    qputenv("VENDARO_HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    LoadSklad();
    // Typed and not saved: the posting saves it before the book takes it.
    grid().setTextMatrix(2, ColIncome, "5");
    PostingFaultPoint() = [] {
        std::fflush(stdout);
        ::raise(SIGKILL);
    };
    AddBook();
}

TEST_F(OfficeBookFixture, APostingKilledBeforeTheDayCloseIsNotPostedAgain)
{
    makeBook();
    // A day closed by the program, so that the file carries its mark; then the day's income.
    write(SkladTable("28.12.2026", {Goods("Мышь", "100", "105", "3")}));
    LoadSklad();
    AddBook();
    const QString mark = SkladDayMark();
    ASSERT_FALSE(mark.isEmpty());
    SetSkladDate(QDate(2026, 12, 29));
    ASSERT_TRUE(SaveSklad());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VENDARO_POSTING_HOME", QDir::cleanPath(folder.path()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=OfficeBookFixture.DISABLED_PostingKilledBeforeTheDayClose"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().constData();

    // The book took the day, the warehouse file holds it as the book took it, still open.
    const Table posted = sheet(1);
    ASSERT_EQ(posted[11], Cells({"29.12.2026"}));
    EXPECT_EQ(posted[12], Cells({"Мышь", "100 p.", "105 p.", 5.0}));
    EXPECT_EQ(posted[14], Cells({}));
    EXPECT_EQ(bookMark(), mark);
    const QByteArray bookAfterKill = ReadFile(bookFile());
    EXPECT_EQ(At(file(), ColIncome, 1), QString("29.12.2026"));
    EXPECT_EQ(At(file(), ColIncome, 2), QString("5"));
    EXPECT_EQ(SkladDayMark(), mark);

    // The program started again posts the same day: only the close is left to do.
    ReloadSklad();
    AddBook();
    EXPECT_TRUE(dialogs.calls().empty()) << qPrintable(messages().join('\n'));
    EXPECT_EQ(ReadFile(bookFile()), bookAfterKill) << "the day is not written twice";
    EXPECT_EQ(At(file(), ColIncome, 1), Today());
    EXPECT_EQ(At(file(), ColOpening, 2), QString("8"));
    EXPECT_EQ(At(file(), ColIncome, 2), QString());
    EXPECT_NE(SkladDayMark(), mark);

    // A second posting on the same day is a day of its own.
    grid().setTextMatrix(2, ColIncome, "2");
    AddBook();
    const Table s1 = sheet(1);
    EXPECT_EQ(s1[15], Cells({Today()}));
    EXPECT_EQ(s1[16], Cells({"Мышь", "100 p.", "105 p.", 2.0}));
}
