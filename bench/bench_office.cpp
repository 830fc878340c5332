// Spreadsheet layer timings, side by side: cold start of the office, a warm one-page fill,
// and 1,000 cells one call each against one bulk write.
#include "platform/office/excel.h"
#include "platform/office/office_process.h"
#include "platform/textnum.h"
#include "timing.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::office;
using namespace vendaro::bench;

namespace {

void Report(const char* what, const std::vector<double>& v)
{
    std::printf("%-44s median %9.2f ms   min %9.2f ms   (%zu runs)\n", what, Median(v),
                Min(v), v.size());
}

// A one-page document as the fills make it: a heading, a table of 30 lines with borders, a
// total row.
void FillOnePage(ExcelApp& app)
{
    app.Cells(1, 1).SetValue(QStringLiteral("Счет № 123 от 01.02.2026"));
    app.Cells(1, 1).Font().SetSize(14);
    app.Cells(1, 1).Font().SetBold(true);
    Table lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back({i + 1, QStringLiteral("Товар номер %1").arg(i + 1), 2, 1234.5 + i});
    // Thirty lines of four values starting at A4 fill rows 4 to 33, which is why the borders cover
    // A4:D33 and the total stands in row 34. A different line count means changing all three.
    app.Cells(4, 1).SetValues(lines);
    auto grid = app.Range("A4:D33");
    for (int e = 1; e <= 4; ++e) {
        grid.Borders(e).SetLineStyle(1);
        grid.Borders(e).SetWeight(2);
        grid.Borders(e).SetColor(0);
    }
    app.Cells(34, 1).SetValue(QStringLiteral("Итого"));
    app.Cells(34, 1).SetHorizontalAlignment(4);
    app.Range("A34:D34").Interior().SetColor(RGB(250, 250, 195));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    const QString doc = dir.filePath("page.xls");
    {
        // Saves an empty workbook for the warm runs to open. The scope ends this ExcelApp before
        // the office is shut down below.
        ExcelApp app;
        app.Workbooks().Add();
        app.ActiveWorkbook().SaveAs(doc);
    }

    std::vector<double> cold;
    for (int i = 0; i < 3; ++i) {
        // Stopping the office before the clock starts makes each of the three starts cold. The
        // last pass leaves it running, which the warm runs need.
        ShutdownOffice();
        const auto a = Clock::now();
        if (!EnsureOffice()) {
            std::fprintf(stderr, "the office cannot be started\n");
            return 1;
        }
        cold.push_back(MsSince(a));
    }

    std::vector<double> warm;
    for (int i = 0; i < 15; ++i) {
        const auto a = Clock::now();
        ExcelApp app;
        app.Workbooks().Open(doc);
        app.Worksheets(1).Activate();
        FillOnePage(app);
        // Closing with true saves the page into the same file, so from the second run on the fill
        // overwrites cells that already hold these values.
        app.ActiveWorkbook().Close(true);
        app.Quit();
        warm.push_back(MsSince(a));
    }

    std::vector<double> perCell, bulk;
    ExcelApp app;
    app.Workbooks().Add();
    for (int run = 0; run < 3; ++run) {
        auto a = Clock::now();
        // The numbers run from 11 in the first cell to 1010 in the last, so each of the 1,000
        // cells gets a text of its own.
        for (int r = 1; r <= 100; ++r)
            for (int c = 1; c <= 10; ++c)
                app.Cells(r, c).SetValue(QStringLiteral("Ячейка %1").arg(r * 10 + c));
        perCell.push_back(MsSince(a));

        Table t(100, QVector<QVariant>(10));
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 10; ++c)
                t[r][c] = QStringLiteral("Ячейка %1").arg(r * 10 + c);
        // The clock restarts after the table is built, so the bulk figure covers the write call
        // alone.
        a = Clock::now();
        // Column 12 puts the block in L1:U100, beside the cells written one by one in A1:J100, so
        // neither way overwrites the other's cells.
        app.Cells(1, 12).SetValues(t);
        bulk.push_back(MsSince(a));
    }

    Report("cold start of the office to connected", cold);
    Report("warm open, fill and save of one page", warm);
    Report("1,000 cells, one call each", perCell);
    Report("1,000 cells, one bulk write", bulk);
    // A ratio of medians: 500 ms against 5 ms would print 100x.
    std::printf("bulk write is %.0fx faster\n", Median(perCell) / Median(bulk));
    return 0;
}
