// The price-list load of 30,000 lines into the price grid, side by side with the spreadsheet
// program opening the same list saved as .xls (warm office, a fresh open each run).
// Goals: the load under 150 ms and at least 5 times faster than the office's open; the
// progress bar still drawn and the message loop served about once per whole percent.
// Options: --no-office (the load alone, for profiling); BENCH_VERBOSE=1 prints every run.
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "platform/flexgrid.h"
#include "platform/office/excel.h"
#include "platform/office/office_process.h"
#include "platform/vdb.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/settings.h"
#include "bench_home.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::bench;

namespace {

constexpr int kLines = 30000, kRuns = 15, kOfficeRuns = 7;

// CPU time of this thread: what the load itself costs when other programs share the machine.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A shop's list: a category every 600 lines, a brand every 40, one item in seven absent.
std::vector<QStringList> priceList()
{
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Наименование"), QStringLiteral("Наличие"), QStringLiteral("Цена"),
                    QStringLiteral("Гарантия")});
    for (int i = 0; i < kLines; ++i) {
        if (i % 600 == 0)
            rows.push_back({QStringLiteral("Категория %1").arg(i / 600), QStringLiteral("m"), {}, {}});
        else if (i % 40 == 0)
            rows.push_back({QStringLiteral("Марка %1").arg(i / 40), QStringLiteral("m1"), {}, {}});
        else
            rows.push_back({QStringLiteral("Системный блок Intel Core i5-%1 / 16 ГБ / SSD 512 ГБ").arg(i),
                            i % 7 ? QStringLiteral("V") : QString(), QString::number(1000 + i * 3),
                            QStringLiteral("%1 мес.").arg(12 + i % 3 * 12)});
    }
    return rows;
}

bool writeVdb(const QString& path, const std::vector<QStringList>& rows)
{
    VdbEngine e;
    e.OpenVDB(path);
    for (size_t r = 0; r < rows.size(); ++r) {
        e.AddRow(int32_t(r) - 1);
        e.setRow(int32_t(r), rows[r]);
    }
    return e.CloseVDB() == VdbStatus::Ok;
}

bool writeXls(const QString& path, const std::vector<QStringList>& rows)
{
    office::Table table;
    table.reserve(int(rows.size()));
    for (const QStringList& r : rows) {
        QVector<QVariant> line;
        for (int c = 0; c < 4; ++c)
            line.push_back(r.value(c).isEmpty() ? QVariant() : QVariant(r.value(c)));
        table.push_back(line);
    }
    office::ExcelApp app;
    office::XlWorkbook book = app.Workbooks().Add();
    if (!office::Ok(book.Worksheets(1).Cells(1, 1).SetValues(table)))
        return false;
    return office::Ok(book.SaveAs(path)) && office::Ok(book.Close(false));
}

} // namespace

int main(int argc, char** argv)
{
    bench::TempHome dir;
    QApplication qapp(argc, argv);
    const std::vector<QStringList> rows = priceList();
    if (!writeVdb(dir.filePath("baza/Data.vdb"), rows)) {
        std::fprintf(stderr, "cannot write the price file\n");
        return 1;
    }

    Program program;
    Main main;
    program.main = &main;
    BuildPriceTab(main);
    main.show();
    InitMainProgress();
    auto& s = Settings();
    s.NacenkaPercent = 15;
    s.NpPercent = 5;
    s.VisNone = 1;        // every line shown, the absent ones grey: the most work
    s.VisNoneColor = 1;

    // Counts turns of the message loop and the bar's steps during a load.
    int turns = 0;
    QTimer counter;
    counter.setInterval(0);
    QObject::connect(&counter, &QTimer::timeout, [&] { ++turns; });
    int drawn = 0, lastPercent = -1;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (Progress().Percent != lastPercent) {
            lastPercent = Progress().Percent;
            ++drawn;
        }
    });

    std::vector<double> load, cpu;
    for (int i = 0; i < kRuns; ++i) {
        // The operator's pace: a moment between two reloads, as between two clicks.
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
        turns = drawn = 0;
        lastPercent = -1;
        counter.start();
        watcher.start();
        const auto t0 = Clock::now();
        const double c0 = threadCpuMs();
        LoadPrice();
        load.push_back(MsSince(t0));
        cpu.push_back(threadCpuMs() - c0);
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("  run %2d: %6.1f ms\n", i + 1, load.back());
        counter.stop();
        watcher.stop();
    }
    std::printf("LoadPrice, %d lines (%d shown)            median %8.1f ms  min %8.1f ms\n",
                int(rows.size()) - 1, PriceData().PriceRows, Median(load),
                *std::min_element(load.begin(), load.end()));
    std::printf("  its own CPU time                            median %8.1f ms\n", Median(cpu));
    std::printf("  message-loop turns per load %d, bar steps seen %d, grid rows %d\n", turns, drawn,
                main.Flex1->Rows());

    // --no-office: the load alone (for profiling).
    if (qapp.arguments().contains(QStringLiteral("--no-office")))
        return 0;
    const QString xls = dir.filePath("Data.xls");
    if (!office::EnsureOffice() || !writeXls(xls, rows)) {
        std::fprintf(stderr, "the office cannot be started or cannot save the list\n");
        return 1;
    }
    std::vector<double> open;
    for (int i = 0; i < kOfficeRuns; ++i) {
        office::ExcelApp app;
        const auto t0 = Clock::now();
        office::Status st = office::Status::Ok;
        office::XlWorkbook book = app.Workbooks().Open(xls, &st);
        if (!office::Ok(st)) {
            std::fprintf(stderr, "the office cannot open the list\n");
            return 1;
        }
        open.push_back(MsSince(t0));
        book.Close(false);
    }
    const double m = Median(open);
    std::printf("Office opens the same list as .xls           median %8.1f ms  min %8.1f ms\n", m,
                *std::min_element(open.begin(), open.end()));
    std::printf("  LoadPrice is %.1f times faster (goal: 5, and under 150 ms)\n", m / Median(load));
    office::ShutdownOffice();
    program.main = nullptr;
    return 0;
}
