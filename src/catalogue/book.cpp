#include "catalogue/book.h"

#include "catalogue/import.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/office/editing.h"
#include "platform/textnum.h"
#include "platform/whole_file.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/files.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace vendaro {

using namespace sklad;
using office::Status;
using office::Table;

namespace {

// A journal sum: whole numbers of 32 bits; a line that would carry it past them is left out.
void AddToSum(int32_t& sum, std::optional<double> price, std::optional<double> quantity)
{
    if (!price || !quantity)
        return;
    const double next = double(sum) + Int(*price * *quantity);
    if (std::isfinite(next) && next >= std::numeric_limits<int32_t>::min() &&
        next <= std::numeric_limits<int32_t>::max())
        sum = int32_t(next);
}

// A quantity of the grid as the journal shows it: its absolute value, none when the text is
// no number. Read as the stock reads it, so that what leaves the stock reaches the book.
std::optional<double> Quantity(const QString& text)
{
    const auto q = QuantityValue(text);
    if (!q)
        return std::nullopt;
    return std::fabs(*q);
}

QVariant Cell(std::optional<double> v) { return v ? QVariant(*v) : QVariant(); }

QString SumText(int32_t sum) { return QString::number(sum) + kMoneySuffix; }

QVector<QVariant> Row(int columns) { return QVector<QVariant>(columns); }

QString ColumnLetter(int column) { return QString(QChar(u'A' + column - 1)); }

// "B5:D5" style address of columns first to last of rows top to bottom.
QString Area(int firstColumn, int lastColumn, int top, int bottom)
{
    return QStringLiteral("%1%2:%3%4")
        .arg(ColumnLetter(firstColumn))
        .arg(top)
        .arg(ColumnLetter(lastColumn))
        .arg(bottom);
}

// The first row of the sheet's next block, from its used range.
int NextBlockRowOf(office::XlWorksheet sheet, Status* st)
{
    const office::XlRange used = sheet.UsedRange(st);
    if (!office::Ok(*st))
        return 0;
    const int usedRows = used.Rows().Count(st);
    if (!office::Ok(*st))
        return 0;
    return NextBlockRow(used.Row(), usedRows);
}

// The first rows of the posting's blocks in the open book; 0 for a sheet without a block.
struct Placement {
    int income = 0;
    int expense = 0;
};

Status Place(office::XlWorkbook wb, const BookBlocks& blocks, Placement* at)
{
    Status st = Status::Ok;
    *at = Placement();
    if (!blocks.income.isEmpty())
        at->income = NextBlockRowOf(wb.Worksheets(1), &st);
    if (office::Ok(st) && !blocks.expense.isEmpty())
        at->expense = NextBlockRowOf(wb.Worksheets(2), &st);
    return st;
}

bool Fits(const Placement& at, const BookBlocks& blocks)
{
    return (blocks.income.isEmpty() || BlockFits(at.income, int(blocks.income.size()))) &&
           (blocks.expense.isEmpty() || BlockFits(at.expense, int(blocks.expense.size())));
}

// One block onto its sheet from row `first`: values in one write, then the looks of the
// date and totals rows and the rows' heights.
Status WriteBlock(office::XlWorksheet sheet, const Table& block, int columns, int first)
{
    const int last = first + int(block.size()) - 1;
    const Status steps[] = {
        sheet.Range(Area(1, columns, first, last)).SetValues(block),
        sheet.Range(Area(1, columns, first, first)).Interior().SetColor(book::kShade),
        sheet.Cells(first, 1).Font().SetSize(12),
        sheet.Cells(first, 1).Font().SetBold(true),
        sheet.Range(Area(1, columns, last, last)).Interior().SetColor(book::kShade),
        sheet.Cells(last, 1).Font().SetSize(12),
        sheet.Cells(last, 1).Font().SetBold(true),
        sheet.Cells(last, 1).SetHorizontalAlignment(office::xlRightShort),
        sheet.Range(Area(2, columns, last, last)).Font().SetSize(10),
        sheet.Range(Area(2, columns, last, last)).Font().SetBold(true),
        // Names wrap in the book's name column: each row as high as its lines.
        sheet.Rows(first, last).AutoFit(),
    };
    for (Status s : steps)
        if (!office::Ok(s))
            return s;
    return Status::Ok;
}

// Moves the full book aside and puts a copy of the template in its place. The archive's
// path, or the empty text when the book stays as it was.
QString RenewBook(const QString& book)
{
    const QString templ = AppPath() + paths::kBookTemplate;
    const QString archive = ArchivedBookPath(QDateTime::currentDateTime());
    const QString part = QFileInfo(book).dir().filePath(QStringLiteral(".part.book.xls"));
    // A new file: a template installed read-only still gives a book that can be saved.
    QFile::remove(part);
    if (!QFileInfo(templ).isFile() || !CopyFileWhole(templ, part)) {
        QFile::remove(part);
        return QString();
    }
    if (!QDir().mkpath(QFileInfo(archive).path()) || !QFile::rename(book, archive)) {
        QFile::remove(part);
        return QString();
    }
    if (!QFile::rename(part, book)) {
        QFile::rename(archive, book);
        QFile::remove(part);
        return QString();
    }
    return archive;
}

BookResult ResultOf(Status st) { return st == Status::NoOffice ? BookResult::NoOffice : BookResult::Failed; }

QString BookPath() { return QFileInfo(AppPath() + paths::kBook).absoluteFilePath(); }

} // namespace

BookBlocks BookBlocksOf(const QString& date, const QVector<QStringList>& rows)
{
    BookBlocks b;
    int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    for (const QStringList& cells : rows) {
        const QString name = cells.value(ColName);
        const QString income = cells.value(ColIncome);
        const QString expense = cells.value(ColExpense);
        const QString expenseNp = cells.value(ColExpenseNp);
        if (name.isEmpty() || (income.isEmpty() && expense.isEmpty() && expenseNp.isEmpty()))
            continue;
        const QString p = MoneyNumberText(cells.value(ColPrice));
        const QString p2 = MoneyNumberText(cells.value(ColPriceNp));
        const auto price = SystemNumber(p);
        const auto priceNp = SystemNumber(p2);
        if (!income.isEmpty()) {
            if (b.income.isEmpty()) {
                b.income.append(Row(book::kIncomeColumns));
                b.income.back()[0] = date;
            }
            const auto q = Quantity(income);
            b.income.append({name, p + kMoneySuffix, p2 + kMoneySuffix, Cell(q)});
            AddToSum(s1, price, q);
            AddToSum(s2, priceNp, q);
        }
        if (!expense.isEmpty() || !expenseNp.isEmpty()) {
            if (b.expense.isEmpty()) {
                b.expense.append(Row(book::kExpenseColumns));
                b.expense.back()[0] = date;
            }
            const auto q = Quantity(expense);
            const auto qNp = Quantity(expenseNp);
            b.expense.append({name, p + kMoneySuffix, Cell(q), p2 + kMoneySuffix, Cell(qNp), QVariant()});
            AddToSum(s3, price, q);
            AddToSum(s4, priceNp, qNp);
        }
    }
    if (!b.income.isEmpty())
        b.income.append({QStringLiteral("Итого"), SumText(s1), SumText(s2), QVariant()});
    if (!b.expense.isEmpty()) {
        const int64_t both = int64_t(s3) + int64_t(s4);
        b.expense.append({QStringLiteral("Итого"), SumText(s3), QVariant(), SumText(s4), QVariant(),
                          both <= std::numeric_limits<int32_t>::max() &&
                                  both >= std::numeric_limits<int32_t>::min()
                              ? QVariant(QString::number(both) + kMoneySuffix)
                              : QVariant()});
    }
    return b;
}

int NextBlockRow(int usedFirstRow, int usedRowCount)
{
    // Below the last row in use, wherever the used range starts; an empty sheet counts as
    // using row 1.
    const int lastUsed = usedFirstRow > 0 && usedRowCount > 0 ? usedFirstRow + usedRowCount - 1 : 1;
    return lastUsed + 2;
}

bool BlockFits(int firstRow, int rows)
{
    return firstRow > 0 && rows >= 0 && int64_t(firstRow) + rows - 1 <= office::kXlsSheetRows;
}

QString ArchivedBookPath(const QDateTime& at)
{
    const QString stem = AppPath() + paths::kBackup + QStringLiteral("book ");
    const QString day = FileNameSafe(ShortDate(at.date()));
    const QString time = FileNameSafe(at.time().toString(QStringLiteral("HH-mm-ss")));
    const QString first = stem + day + QStringLiteral(".xls");
    if (!FileExists(first))
        return first;
    const QString later = stem + day + QLatin1Char(' ') + time;
    QString name = later + QStringLiteral(".xls");
    for (int n = 2; FileExists(name); ++n)
        name = later + QStringLiteral(" (%1).xls").arg(n);
    return name;
}

BookResult WriteBook(QString* archived)
{
    FlexGrid* grid = App().main ? App().main->FlexSklad : nullptr;
    if (!grid)
        return BookResult::Written;
    LongOperation operation;
    const int32_t n = grid->Rows();
    QVector<QStringList> rows;
    rows.reserve(std::max(0, n - kFirstDataRow));
    {
        PassProgress progress(n);
        for (int32_t i = kFirstDataRow; i < n; ++i) {
            QStringList cells;
            for (int c = 0; c < ColCount; ++c)
                cells << grid->TextMatrix(i, c);
            rows.append(cells);
            progress.step(i);
        }
    }
    const BookBlocks blocks = BookBlocksOf(grid->TextMatrix(1, ColIncome), rows);
    // A day without movements changes no sheet: the book is not even opened.
    if (blocks.income.isEmpty() && blocks.expense.isEmpty())
        return BookResult::Written;

    const QString path = BookPath();
    if (!QFileInfo(path).isFile())
        return BookResult::Missing;
    // The operator's own copy would overwrite the posting when saved.
    if (office::OpenInUserOffice(path))
        return BookResult::Locked;

    office::ExcelApp app;
    Status st = Status::Ok;
    office::XlWorkbook wb = app.Workbooks().Open(path, &st);
    if (!office::Ok(st))
        return ResultOf(st);
    const auto fail = [&](BookResult r) {
        wb.Close(false);
        app.Quit();
        return r;
    };
    // The book took this day already, in a posting whose day close never came: only the
    // close is left to do.
    const QString day = SkladDayMark();
    const QString taken = wb.CustomProperty(book::kDayProperty, &st);
    if (!office::Ok(st))
        return fail(ResultOf(st));
    if (!day.isEmpty() && taken == day)
        return fail(BookResult::Written);
    Placement at;
    st = Place(wb, blocks, &at);
    if (!office::Ok(st))
        return fail(ResultOf(st));
    // An .xls sheet ends at row 65,536: a day that would not fit below what the book holds
    // goes into a fresh book, before anything is written into the full one.
    if (!Fits(at, blocks)) {
        wb.Close(false);
        const QString moved = RenewBook(path);
        if (moved.isEmpty())
            return fail(BookResult::Full);
        if (archived)
            *archived = moved;
        wb = app.Workbooks().Open(path, &st);
        if (!office::Ok(st))
            return fail(ResultOf(st));
        st = Place(wb, blocks, &at);
        if (!office::Ok(st))
            return fail(ResultOf(st));
        if (!Fits(at, blocks))
            return fail(BookResult::Full);
    }
    if (!blocks.income.isEmpty())
        st = WriteBlock(wb.Worksheets(1), blocks.income, book::kIncomeColumns, at.income);
    if (office::Ok(st) && !blocks.expense.isEmpty())
        st = WriteBlock(wb.Worksheets(2), blocks.expense, book::kExpenseColumns, at.expense);
    // The day's mark goes into the same save as its blocks.
    if (office::Ok(st))
        st = wb.SetCustomProperty(book::kDayProperty, day);
    // Half a posting is never saved: the book keeps its last whole state.
    if (!office::Ok(st))
        return fail(ResultOf(st));
    st = wb.Close(true);
    YieldOnce();
    app.Quit();
    YieldOnce();
    return office::Ok(st) ? BookResult::Written : ResultOf(st);
}

QString BookFailureText(BookResult result, const QString& path)
{
    QString why;
    switch (result) {
    case BookResult::Written:
        return QString();
    case BookResult::NoOffice:
        why = QStringLiteral("Не удалось запустить LibreOffice: книга продаж не записана.");
        break;
    case BookResult::Missing:
        why = QStringLiteral("Не найден файл книги продаж:\r\n%1").arg(path);
        break;
    case BookResult::Locked:
        why = QStringLiteral("Книга продаж открыта для редактирования:\r\n%1\r\nЗакройте её и "
                             "повторите запись.")
                  .arg(path);
        break;
    case BookResult::Failed:
        why = QStringLiteral("Не удалось записать книгу продаж:\r\n%1").arg(path);
        break;
    case BookResult::Full:
        why = QStringLiteral("Книга продаж заполнена:\r\n%1\r\nНовую книгу не удалось начать "
                             "из шаблона:\r\n%2")
                  .arg(path, QFileInfo(AppPath() + paths::kBookTemplate).absoluteFilePath());
        break;
    }
    return why + QStringLiteral("\r\nДень не закрыт: приходы и расходы остались на складе.");
}

QString BookRenewedText(const QString& archived)
{
    return QStringLiteral("Книга продаж заполнена и перенесена в архив:\r\n%1\r\nПриходы и "
                          "расходы дня записаны в новую книгу продаж.")
        .arg(QFileInfo(archived).absoluteFilePath());
}

std::function<void()>& PostingFaultPoint()
{
    static std::function<void()> hook;
    return hook;
}

bool AskPosting()
{
    return MsgBox(book::kQuestion, vbYesNo | vbInformation, book::kTitle) == vbYes;
}

QString AddBook()
{
    LongOperation operation;
    LockMain();
    ShowUpdate();
    YieldOnce();

    QString problem;
    QString archived;
    // The book takes the day only once the warehouse file has taken a save of it: a file
    // that refuses the save cannot close the day either, and a program ended before the
    // close leaves a file that holds the day as the book took it, recognised by its mark.
    if (!SaveSklad()) {
        problem = SaveFailedText() + QStringLiteral("\r\nДень не закрыт.");
    } else {
        const BookResult r = WriteBook(&archived);
        problem = BookFailureText(r, BookPath());
    }
    YieldOnce();
    if (problem.isEmpty()) {
        if (PostingFaultPoint())
            PostingFaultPoint()();
        SetSkladToday();
        YieldOnce();
        if (CloseSkladDay()) {
            YieldOnce();
            ReloadSklad();
        } else {
            problem = QStringLiteral("Приходы и расходы записаны в книгу продаж, но день не закрыт.\r\n") +
                      SaveFailedText();
        }
        YieldOnce();
    }
    HideUpdate();
    UnlockMain();
    YieldOnce();
    if (!archived.isEmpty())
        MsgBox(BookRenewedText(archived), vbInformation, QStringLiteral("Информация"));
    if (!problem.isEmpty())
        MsgBox(problem, vbExclamation, book::kTitle);
    return problem;
}

} // namespace vendaro
