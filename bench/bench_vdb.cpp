// Record files of price-list size: open and read every cell, and close after every row changed.
// Goals: read 30,000 x 10 under 150 ms, close after changing every row under 500 ms.
#include "platform/vdb.h"
#include "timing.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::bench;

namespace {

constexpr int kRows = 30000, kCols = 10, kRuns = 9;

// A price-list-like row: name, prices, stock, marks.
QStringList row(int r, int version)
{
    // Ten values, matching kCols. Row 20 at version 0 gets 10020, "10520,50 p.", stock 3 (20 %
    // 17), the order mark because 20 divides by 5, and article 140.
    return {QStringLiteral("Системный блок Intel Core i5-%1 / 16 ГБ / SSD 512 ГБ").arg(r),
            QString::number(10000 + r + version),
            QStringLiteral("%1,50 p.").arg(10500 + r),
            QString::number(r % 17),
            r % 5 ? QString() : QStringLiteral("Заказ"),
            QString::number(version),
            QStringLiteral("арт. %1").arg(r * 7),
            QString(),
            QStringLiteral("%1").arg(r % 100),
            QStringLiteral("v%1").arg(version)};
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data.vdb"));
    {
        // The block ends the writing engine's life before the measured runs open the same file.
        VdbEngine e;
        e.OpenVDB(path);
        for (int r = 0; r < kRows; ++r) {
            // The argument is the row before the new one, so the first call passes -1; setRow then
            // fills row r.
            e.AddRow(r - 1);
            e.setRow(r, row(r, 0));
        }
        if (e.CloseVDB() != VdbStatus::Ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    std::vector<double> reads, closes;
    // Summed over all runs and printed, so the cell reads have a visible result and cannot be
    // optimised away.
    size_t checksum = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = Clock::now();
        {
            // This engine is destroyed before the time is taken, so the read figure includes its
            // destruction as well as the opening.
            VdbEngine e;
            e.OpenVDB(path);
            for (int r = 0; r < e.maxRow(); ++r)
                for (int c = 0; c < e.maxCol(); ++c)
                    checksum += e.cell(c, r).size();
        }
        reads.push_back(MsSince(t0));

        VdbEngine e;
        e.OpenVDB(path);
        // Column 5 starts as version 0 and the runs write 1 to 9, so each run really changes every
        // row.
        for (int r = 0; r < e.maxRow(); ++r)
            e.setCell(5, r, int32_t(run + 1));
        // The clock restarts here: opening the file and setting the cells stay out of the close
        // figure.
        t0 = Clock::now();
        if (e.CloseVDB() != VdbStatus::Ok)
            return 1;
        closes.push_back(MsSince(t0));
    }
    std::printf("%d rows x %d columns, median of %d runs (checksum %zu)\n", kRows, kCols, kRuns,
                checksum);
    std::printf("open + read every cell: %.1f ms (goal < 150)\n", Median(reads));
    std::printf("CloseVDB, every row changed: %.1f ms (goal < 500)\n", Median(closes));
    return 0;
}
