// The spreadsheet objects of the scripts against the real office: what a macro writes in
// bulk and cell by cell is in the saved workbook, and a bulk read gives numbers, texts and
// empty cells as such.
#include "catalogue/import.h"
#include "platform/macro_engine.h"
#include "platform/office/excel.h"
#include "shell/paths.h"
#include "test_import_fixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

TEST(MacroExcelObjects, WrittenWorkbookReadsBackInTheLayerAndInTheScript)
{
    test::TempAppFolder app;
    const QString script = app.file("baza/macros/Kelvo/book.kvs");
    ASSERT_TRUE(test::WriteFile(script, R"(
var xl = CreateObject('Excel.Application');
var book = xl.Workbooks.Add();
var sheet = book.Worksheets(1);
sheet.Name = 'Отчёт';
sheet.Range('A1').SetValues([['Товар', 'Цена'], ['Мышь', 450.5], ['=1+1', 3], ['', 'x']]);
sheet.Cells(6, 1).Value = 'итого';
sheet.Cells(6, 2).Value = 453.5;
sheet.Cells(1, 1).SetBold(true);
book.SaveAs('baza/temp/report.xls');
book.Close(false);

var again = xl.Workbooks.Open(AppPath + 'baza/temp/report.xls');
var used = again.Worksheets('Отчёт').UsedRange();
var v = used.Values();
if (used.Address !== 'A1:B6' || used.RowCount !== 6 || used.ColumnCount !== 2)
    throw new Error('used range ' + used.Address);
if (v[1][1] !== 450.5 || v[2][1] !== 3) throw new Error('numbers ' + v[1][1] + ' ' + v[2][1]);
if (v[2][0] !== '=1+1') throw new Error('a text that looks like a formula stays text: ' + v[2][0]);
if (v[3][0] !== '' || v[4][0] !== '') throw new Error('empty cells read as empty text');
if (again.Worksheets(1).Cells(6, 1).Text !== 'итого') throw new Error('text');
Log(again.SheetNames().join(','));
xl.Quit();
)"));

    MacroEngine engine;
    const MacroOutcome out = engine.Command(script);
    ASSERT_TRUE(out.done) << out.report().toStdString();
    EXPECT_EQ(engine.log().value(0), QStringLiteral("Отчёт"));

    office::ExcelApp xl;
    auto book = xl.Workbooks().Open(app.file("baza/temp/report.xls"));
    ASSERT_TRUE(book.IsValid());
    auto sheet = book.Worksheets(1);
    EXPECT_EQ(sheet.Cells(2, 1).Value().toString(), QStringLiteral("Мышь"));
    EXPECT_DOUBLE_EQ(sheet.Cells(6, 2).Value().toDouble(), 453.5);
    EXPECT_TRUE(sheet.Cells(1, 1).Font().Bold());
    book.Close(false);
}

// A workbook left open by a failing script is closed by the engine: it can be replaced.
TEST(MacroExcelObjects, WorkbooksOfAFailedScriptAreClosed)
{
    test::TempAppFolder app;
    const QString script = app.file("baza/macros/Kelvo/fail.kvs");
    ASSERT_TRUE(test::WriteFile(script, "var xl = CreateObject('Excel.Application');\n"
            "var b = xl.Workbooks.Add();\nb.SaveAs('baza/temp/left.xls');\n"
            "var again = xl.Workbooks.Open(AppPath + 'baza/temp/left.xls');\n"
            "throw new Error('после открытия');\n"));
    MacroEngine engine;
    const MacroOutcome out = engine.Command(script);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.line, 5);
    office::ExcelApp xl;
    auto book = xl.Workbooks().Add();
    // Saving over a workbook that is still open in the office would fail on its lock.
    EXPECT_EQ(book.SaveAs(app.file("baza/temp/left.xls")), office::Status::Ok);
    book.Close(false);
}

// Under the import's rights a workbook is saved only into baza/temp/: saving the book, an
// office journal or a template in place, or over them, fails the script and leaves them.
TEST(MacroExcelObjects, ImportScriptSavesWorkbooksOnlyIntoTemp)
{
    test::TempAppFolder app;
    ASSERT_TRUE(QFile::copy(app.file(paths::kImportScripts + "sample_NIX.xls"), app.file(paths::kImportWorkbook)));
    const QString book = app.file(paths::kBook);
    const QString journals = app.file(paths::kOfficeJournals);
    const QByteArray bookBefore = test::ReadFile(book), journalsBefore = test::ReadFile(journals);
    const QString head = "var xl = CreateObject('Excel.Application');\n";
    const QString attempts[] = {
        "var b = xl.Workbooks.Open(AppPath + 'baza/book.xls');\nb.Worksheets(1).Cells(1, 1).Value = 'x';\nb.Save();\n",
        "var b = xl.Workbooks.Open(AppPath + 'baza/office.xls');\nb.Close(true);\n",
        "var b = xl.Workbooks.Open(AppPath + 'baza/temp/Data.xls');\nb.SaveAs('baza/book.xls');\n",
        "var b = xl.Workbooks.Add();\nb.SaveAs(AppPath + 'baza/office.xls');\n",
    };
    int n = 0;
    for (const QString& attempt : attempts) {
        SCOPED_TRACE(attempt.toStdString());
        const QString script = app.file(QString("baza/macros/import/save%1.kvs").arg(++n));
        ASSERT_TRUE(test::WriteFile(script, (head + attempt).toUtf8()));
        MacroEngine engine;
        const MacroOutcome out = engine.Command(script, ImportRights());
        EXPECT_FALSE(out.done);
        EXPECT_TRUE(out.error.contains(QStringLiteral("не разрешено"))) << out.error.toStdString();
        EXPECT_EQ(test::ReadFile(book), bookBefore);
        EXPECT_EQ(test::ReadFile(journals), journalsBefore);
    }
    const QString fine = app.file("baza/macros/import/fine.kvs");
    ASSERT_TRUE(test::WriteFile(fine, (head + "var b = xl.Workbooks.Open(AppPath + 'baza/temp/Data.xls');\n"
                                               "b.SaveAs('baza/temp/copy.xls');\nb.Close(true);\n").toUtf8()));
    MacroEngine engine;
    const MacroOutcome out = engine.Command(fine, ImportRights());
    EXPECT_TRUE(out.done) << out.report().toStdString();
    EXPECT_TRUE(QFileInfo::exists(app.file("baza/temp/copy.xls")));
}

} // namespace
