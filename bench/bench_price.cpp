// The price-list load into the price grid, side by side in one run with its floor (the same
// file read by plain SQLite, texts taken as UTF-8) and with the spreadsheet program opening
// the same list (.xls, or .xlsx past its 65,536 rows; warm office, a fresh open each run).
// The halves of each pair run in alternating order. The first load of a run (the one the
// operator waits for at start-up) is timed in fresh processes, beside the same read done
// first in a fresh process; those processes also measure the program's memory, as its own
// growth from an empty list to the loaded one.
// Goals: every load at most 2 times its floor and well ahead of the office; the grid's memory
// at most 3 times the UTF-8 size of its cells; the progress bar still drawn and the message
// loop served about once per whole percent. The bounds on the loads and the memory decide the
// exit status.
//   bench_price [lines, default 30000] [--no-office]; BENCH_VERBOSE=1 prints every run.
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
#include "floor.h"
#include "price_list.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::bench;

namespace {

constexpr int kOfficeRuns = 7;
// A load against its floor, and the grid's memory against the UTF-8 size of its cells.
constexpr double kGoalRatio = 2, kGoalMemory = 3;

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// CPU time of this thread: what the load itself costs when other programs share the machine.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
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

// The shop's window with its price tab and bar, as at start-up.
struct Shop {
    Program program;
    Main main;
    Shop()
    {
        program.main = &main;
        BuildPriceTab(main);
        main.show();
        InitMainProgress();
        auto& s = Settings();
        s.NacenkaPercent = 15;
        s.NpPercent = 5;
        s.VisNone = 1;  // every line shown, the absent ones grey: the most work
        s.VisNoneColor = 1;
        QApplication::processEvents();
    }
    ~Shop() { program.main = nullptr; }
};

int64_t cellBytes(FlexGrid& grid)
{
    int64_t bytes = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            bytes += grid.TextMatrix(r, c).toUtf8().size();
    return bytes;
}

// A fresh process's one measurement: "--fresh-load" the first LoadPrice of the run, with the
// memory it adds; "--fresh-floor" the plain read done first. Prints "fresh <ms> <KiB> <bytes>".
int freshChild(bool load)
{
    Shop shop;
    const QString file = QDir(qEnvironmentVariable("VENDARO_HOME")).filePath(QStringLiteral("baza/Data.vdb"));
    const long rss0 = RssKiB();
    const auto t0 = Clock::now();
    if (load)
        LoadPrice();
    else if (FloorRead(file, 4) < 0)
        return 1;
    const double ms = MsSince(t0);
    QApplication::processEvents();
    const long grown = RssKiB() - rss0;
    std::printf("fresh %.3f %ld %lld\n", ms, grown, load ? (long long)cellBytes(*shop.main.Flex1) : 0LL);
    return 0;
}

struct Fresh {
    double ms = 0;
    long kib = 0;
    long long bytes = 0;
};

std::optional<Fresh> runFresh(const QString& mode)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (f.size() != 4 || f[0] != "fresh")
        return std::nullopt;
    return Fresh{f[1].toDouble(), f[2].toLong(), f[3].toLongLong()};
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (!qstrcmp(argv[i], "--fresh-load") || !qstrcmp(argv[i], "--fresh-floor")) {
            QApplication qapp(argc, argv);
            return freshChild(!qstrcmp(argv[i], "--fresh-load"));
        }
    bench::TempHome dir;
    QApplication qapp(argc, argv);
    int lines = 30000;
    for (const QString& a : qapp.arguments().mid(1))
        if (a.toInt() > 0)
            lines = a.toInt();
    const int runs = lines > 100000 ? 5 : 15;
    const std::vector<QStringList> rows = PriceList(lines);
    const QString file = dir.filePath("baza/Data.vdb");
    if (!WriteVdb(file, rows)) {
        std::fprintf(stderr, "cannot write the price file\n");
        return 1;
    }

    // The first load of a run, in fresh processes: load and floor alternate which goes first.
    std::vector<double> firstLoad, firstFloor, firstRatio, grownKiB;
    long long firstCells = 0;
    for (int i = 0; i < 7; ++i) {
        const auto [load, floor] = TimedPair(
            i % 2 == 0, [] { return runFresh(QStringLiteral("--fresh-load")); },
            [] { return runFresh(QStringLiteral("--fresh-floor")); });
        if (!load || !floor) {
            std::fprintf(stderr, "a fresh process failed\n");
            return 1;
        }
        firstLoad.push_back(load->ms);
        firstFloor.push_back(floor->ms);
        firstRatio.push_back(load->ms / floor->ms);
        grownKiB.push_back(double(load->kib));
        firstCells = load->bytes;
    }

    Shop shop;
    Main& main = shop.main;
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

    std::vector<double> load, cpu, floor, ratio;
    for (int i = 0; i < runs; ++i) {
        // The operator's pace: a moment between two reloads, as between two clicks.
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
        turns = drawn = 0;
        lastPercent = -1;
        bool read = true;
        counter.start();
        watcher.start();
        const auto [loadMs, floorMs] = TimedPair(
            i % 2 == 0,
            [&] {
                const double c0 = threadCpuMs();
                const double ms = TimedMs([] { LoadPrice(); });
                cpu.push_back(threadCpuMs() - c0);
                return ms;
            },
            [&] { return TimedMs([&] { read = FloorRead(file, 4) >= 0; }); });
        counter.stop();
        watcher.stop();
        if (!read)
            return 1;
        load.push_back(loadMs);
        floor.push_back(floorMs);
        ratio.push_back(load.back() / floor.back());
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("  run %2d: %6.1f ms, floor %6.1f ms\n", i + 1, load.back(), floor.back());
    }
    std::printf("LoadPrice, %d lines (%d shown)            median %8.1f ms  min %8.1f ms\n",
                int(rows.size()) - 1, PriceData().PriceRows, Median(load), Min(load));
    std::printf("  its own CPU time                            median %8.1f ms\n", Median(cpu));
    std::printf("  message-loop turns per load %d, bar steps seen %d, grid rows %d\n", turns, drawn,
                main.Flex1->Rows());
    std::printf("Plain SQLite reads the same file (floor)     median %8.1f ms  min %8.1f ms\n",
                Median(floor), Min(floor));
    const bool loadMet = Median(ratio) <= kGoalRatio;
    std::printf("  LoadPrice / floor: median of paired runs %.2f (goal: at most %g, %s)\n", Median(ratio),
                kGoalRatio, verdict(loadMet));
    std::printf("First load of a run (fresh process)          median %8.1f ms  min %8.1f ms\n",
                Median(firstLoad), Min(firstLoad));
    std::printf("  the same read first in a fresh process      median %8.1f ms\n", Median(firstFloor));
    const bool firstMet = Median(firstRatio) <= kGoalRatio;
    std::printf("  first load / its floor: median of paired runs %.2f (goal: at most %g, %s)\n",
                Median(firstRatio), kGoalRatio, verdict(firstMet));
    const double memory = Median(grownKiB);
    const double memoryRatio = memory * 1024.0 / double(firstCells);
    const bool memoryMet = memoryRatio <= kGoalMemory;
    std::printf("Memory the first load adds to an empty list %8.1f MiB, cells %6.1f MiB of UTF-8: %.2f "
                "times (goal: at most %g, %s), %.0f bytes a line\n",
                memory / 1024.0, firstCells / 1048576.0, memoryRatio, kGoalMemory, verdict(memoryMet),
                memory * 1024.0 / lines);
    const bool within = loadMet && firstMet && memoryMet;
    const auto goal = [within] {
        std::printf(within ? "goal met: every load at most %g times its floor, the memory at most %g "
                             "times its cells\n"
                           : "GOAL MISSED: a load took more than %g times its floor, or the memory more "
                             "than %.0f times its cells\n",
                    kGoalRatio, kGoalMemory);
        return within ? 0 : 1;
    };

    // Two pieces of every load on their own: the bar's hundred steps (each drawn and turning
    // the message loop once) and the one repaint of the grid that ends the load.
    std::vector<double> steps, paints;
    for (int k = 0; k < 30; ++k) {
        const auto b0 = Clock::now();
        for (int p = 1; p <= 100; ++p) {
            Progress().Percent = int16_t(p);
            DrawProgress(Progress());
        }
        steps.push_back(MsSince(b0));
        const auto p0 = Clock::now();
        main.Flex1->Refresh();
        QApplication::processEvents();
        paints.push_back(MsSince(p0));
    }
    Progress().Percent = 0;
    DrawProgress(Progress());
    std::printf("  of which: the bar's 100 steps alone %.2f ms, one repaint of the grid %.2f ms\n",
                Median(steps), Median(paints));

    // --no-office: the load alone (for profiling).
    if (qapp.arguments().contains(QStringLiteral("--no-office")))
        return goal();
    const QString xls = dir.filePath(lines > 65535 ? "Data.xlsx" : "Data.xls");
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
    std::printf("Office opens the same list                   median %8.1f ms  min %8.1f ms\n", m, Min(open));
    std::printf("  LoadPrice is %.1f times faster than the office, its floor %.1f times\n",
                m / Median(load), m / Median(floor));
    office::ShutdownOffice();
    return goal();
}
