// The shipped journal workbooks have the sheets and headings their readers rely on, and
// print without the office's own page header and footer.
#include "platform/office/excel.h"
#include "testenv.h"

#include <gtest/gtest.h>

using namespace vendaro;
using namespace vendaro::office;

namespace {

TEST(Templates, SalesBookAndOfficeJournalsHaveTheirSheets)
{
    struct Case {
        const char* file;
        QStringList sheets;
        QString firstHeading;
    } cases[] = {
        {"baza/book.xls", {"Приход", "Расход"}, "Наименование"},
        {"baza/print/book.xls", {"Приход", "Расход"}, "Наименование"},
        {"baza/office.xls", {"Офисные расходы", "Сотрудники", "Услуги", "Записная книжка"}, ""},
    };
    test::TempAppFolder app;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExcelApp x;
        Status st;
        auto wb = x.Workbooks().Open(app.file(c.file), &st);
        ASSERT_EQ(st, Status::Ok);
        EXPECT_EQ(wb.SheetNames(), c.sheets);
        EXPECT_EQ(wb.ActiveSheet().Index(), 1);
        for (int k = 1; k <= c.sheets.size(); ++k) {
            auto ws = wb.Worksheets(k);
            // Title and column headings only: the first posting's date row is row 4.
            EXPECT_EQ(ws.UsedRange().Rows().Count(), 2);
            EXPECT_TRUE(ws.Cells(1, 1).Font().Bold());
            EXPECT_FALSE(ws.Cells(2, 1).Text().isEmpty());
            // On paper: no page header or footer of the office's own, A4, one page across.
            XlPageSetup page = ws.PageSetup();
            EXPECT_FALSE(page.HeaderOn()) << k;
            EXPECT_FALSE(page.FooterOn()) << k;
            EXPECT_EQ(page.PaperSize(), int(xlPaperA4)) << k;
            EXPECT_EQ(page.FitToPagesWide(), 1) << k;
            // Goods names wrap in the whole column, far below the headings too.
            if (!c.firstHeading.isEmpty()) {
                EXPECT_TRUE(ws.Cells(1000, 1).WrapText()) << k;
            }
        }
        if (!c.firstHeading.isEmpty()) {
            EXPECT_EQ(wb.Worksheets(2).Cells(2, 1).Text(), c.firstHeading);
        }
    }
}

TEST(Templates, AFreshSalesBookIsTheShippedOne)
{
    test::TempAppFolder app;
    const QByteArray book = test::ReadFile(app.file("baza/book.xls"));
    EXPECT_FALSE(book.isEmpty());
    EXPECT_EQ(test::ReadFile(app.file("baza/print/book.xls")), book);
}

} // namespace
