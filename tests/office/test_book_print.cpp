// The posted sales book on paper, through the print path: no page header or footer of the
// office's own, the columns on one page across, and goods names whole.
#include "../catalogue/test_sklad_fixture.h"
#include "catalogue/book.h"
#include "office_fixture.h"
#include "platform/office/excel.h"
#include "shell/workbook_actions.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>

using namespace vendaro;
using namespace vendaro::test;
using namespace vendaro::sklad;
using namespace vendaro::office;

namespace {

// The longest goods name of the shipped price list.
QString LongestSampleName(const QString& priceFile)
{
    QString longest;
    for (const QStringList& row : ReadTable(priceFile))
        if (!row.value(2).isEmpty() && row.value(0).size() > longest.size())
            longest = row.value(0);
    return longest;
}

// Every cell text of the sheet's used range, one after another, and the sheet's name.
QString SheetTexts(const QString& book, int sheet, QString* name)
{
    ExcelApp app;
    XlWorkbook wb = app.Workbooks().Open(book);
    XlWorksheet ws = wb.Worksheets(sheet);
    *name = ws.Name();
    QString all;
    for (const auto& row : ws.UsedRange().Values())
        for (const QVariant& v : row)
            all += v.toString() + QLatin1Char('\n');
    wb.Close(false);
    return all;
}

struct BookPrint : SkladFixture {};

TEST_F(BookPrint, APrintedJournalHasNoPageHeaderOrFooterAndShowsWholeNames)
{
    const QString longest = LongestSampleName(folder.file("baza/Data.vdb"));
    ASSERT_GT(longest.size(), 60);
    write(SkladTable("29.12.2026", {
        Goods(longest, "134217", "140928", "5", "2", "1", "1"),
        Goods("Мышь", "100", "105", "10", "3"),
    }));
    LoadSklad();
    AddBook();
    ASSERT_TRUE(dialogs.calls().empty()) << messages().join('\n').toStdString();

    KeptPrints prints(folder.file("spool"));
    const QString book = folder.file("baza/book.xls");
    {
        // The quantities stand centred, apart from the money texts beside them.
        ExcelApp app;
        XlWorkbook wb = app.Workbooks().Open(book);
        const struct {
            int sheet;
            const char* cell;
        } quantities[] = {{1, "D4"}, {1, "D5"}, {2, "C4"}, {2, "E4"}};
        for (const auto& q : quantities) {
            XlWorksheet ws = wb.Worksheets(q.sheet);
            const int row = QString::fromLatin1(q.cell).mid(1).toInt();
            EXPECT_FALSE(ws.Cells(row, 1).Text().isEmpty()) << q.cell;
            EXPECT_EQ(ws.Range(QString::fromLatin1(q.cell)).HorizontalAlignment(), int(xlCenterShort))
                << q.sheet << " " << q.cell;
        }
        wb.Close(false);
    }
    for (int sheet : {1, 2}) {
        SCOPED_TRACE(sheet);
        QString sheetName;
        const QString cells = SheetTexts(book, sheet, &sheetName);
        PrintExcel(book, int16_t(sheet));
        const QStringList kept = prints.files();
        ASSERT_EQ(kept.size(), sheet);
        const QString pdf = kept.back();
        EXPECT_EQ(Pages(pdf), 1) << "the columns fit across one page";
        const QString text = PdfText(pdf);
        ASSERT_TRUE(text.contains(QStringLiteral("Итого"))) << "no text in the PDF: " << text.toStdString();
        // The sheet's name may stand in its cells (a heading "Расход"), but nowhere else.
        EXPECT_EQ(text.count(sheetName), cells.count(sheetName)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Page"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Страница"))) << text.toStdString();
        EXPECT_TRUE(Joined(text).contains(Joined(longest))) << text.toStdString();

        KeepPdfPicture(pdf, QStringLiteral("book_printed_sheet%1").arg(sheet), 70);
    }
}

} // namespace
