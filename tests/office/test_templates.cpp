// The shipped journal workbooks have the sheets and headings their readers rely on.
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
        }
        if (!c.firstHeading.isEmpty()) {
            EXPECT_EQ(wb.Worksheets(2).Cells(2, 1).Text(), c.firstHeading);
        }
    }
}

} // namespace
