// The warehouse load and save of a 10,000-row file into the grid of the real main window,
// with the main window's progress bar drawn; the turns of the message loop each one gives
// are counted by a zero-interval timer. Each run is paired with its floor, the same file
// work done by plain SQLite: a repeat load (the file unchanged) reads every row as UTF-8;
// the load after a day close, as the daily posting runs it, reads them and writes every
// goods row's stock; the save writes columns 0 to 8 of the named rows; the day close reads
// them and writes columns 0 to 9. The two halves of a pair run in alternating order, so
// that neither always finds the file in a warmer cache. Goal: every operation at most 2
// times its floor.
// Run: QT_QPA_PLATFORM=offscreen ./bench_sklad
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "platform/flexgrid.h"
#include "platform/vdb.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "bench_home.h"
#include "floor.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vendaro;

namespace {

constexpr int kRows = 10000;

void writeSklad(const QString& path)
{
    VdbEngine e;
    bench::StartSkladFile(e, path, QStringLiteral("29.12.2026"));
    for (int r = 2; r < kRows; ++r) {
        e.AddRow(r - 1);
        if (r % 50 == 2) {
            e.setRow(r, {QStringLiteral("Категория %1").arg(r / 50), "", "", "", "", "", "", "", "", "0"});
            continue;
        }
        const int price = 500 + r % 20000;
        e.setRow(r, {QStringLiteral("Накопитель SSD M.2 Kingston NV3 %1 ГБ, NVMe").arg(r),
                     QString::number(price), QString::number(price * 105 / 100), "", "", "",
                     r % 7 ? QString() : QStringLiteral("2"), r % 11 ? QString() : QStringLiteral("1"),
                     "", QString::number(r % 30)});
    }
    e.CloseVDB();
}

struct Run {
    double ms;
    int turns;
    double floor = 0;
};

template <class F> Run measure(F&& f, const std::function<void()>& floor, bool floorFirst)
{
    double floorMs = 0;
    const auto timeFloor = [&] {
        const auto f0 = vendaro::bench::Clock::now();
        floor();
        floorMs = vendaro::bench::MsSince(f0);
    };
    if (floorFirst)
        timeFloor();
    int turns = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    tick.start();
    QElapsedTimer t;
    t.start();
    f();
    const double ms = t.nsecsElapsed() / 1e6;
    tick.stop();
    if (!floorFirst)
        timeFloor();
    return {ms, turns, floorMs};
}

void report(const char* what, std::vector<Run> runs)
{
    std::vector<double> floors, ratios;
    for (const Run& r : runs) {
        floors.push_back(r.floor);
        ratios.push_back(r.ms / r.floor);
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    std::printf("%-34s best %7.1f ms  median %7.1f ms  loop turns %d\n", what, runs.front().ms,
                runs[runs.size() / 2].ms, runs[runs.size() / 2].turns);
    std::printf("  floor median %7.1f ms; paired ratio median %.2f (goal: at most 2)\n",
                vendaro::bench::Median(floors), vendaro::bench::Median(ratios));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::TempHome home;
    QApplication app(argc, argv);

    Program program;
    Main main;
    program.main = &main;
    BuildSkladTab(main);
    InitMainProgress();
    main.show();
    main.SSTab1->setCurrentIndex(Main::TabSklad);
    QApplication::processEvents();
    writeSklad(home.filePath("baza/Sklad.vdb"));

    // The floors' cells, as the file holds them after a load.
    using vendaro::bench::FloorRow;
    const QString file = home.filePath("baza/Sklad.vdb");
    LoadSklad();
    std::vector<FloorRow> stockRows, saveRows, closeRows;
    {
        VdbEngine e;
        e.OpenVDB(file);
        for (int r = 2; r < e.maxRow(); ++r) {
            FloorRow save{r, {}}, close{r, {}};
            for (int c = 0; c < 10; ++c) {
                const QByteArray t = e.cell(c, r).toUtf8();
                if (c < 9)
                    save.cells.push_back(t);
                close.cells.push_back(c >= 6 && c <= 8 ? QByteArray() : t);
            }
            if (!e.cell(1, r).isEmpty())
                stockRows.push_back({r, {e.cell(3, r).toUtf8()}});
            saveRows.push_back(save);
            closeRows.push_back(close);
        }
    }
    const auto loadFloor = [&] { vendaro::bench::FloorRead(file, 10); };
    const auto postingLoadFloor = [&] {
        vendaro::bench::FloorRead(file, 10);
        vendaro::bench::FloorWrite(file, 3, 1, stockRows);
    };
    const auto saveFloor = [&] { vendaro::bench::FloorWrite(file, 0, 9, saveRows); };
    const auto closeFloor = [&] {
        vendaro::bench::FloorRead(file, 10);
        vendaro::bench::FloorWrite(file, 0, 10, closeRows);
    };

    constexpr int kRepeats = 11;
    std::vector<Run> loads, reloads, saves, closes;
    for (int i = 0; i < kRepeats; ++i)
        loads.push_back(measure([] { LoadSklad(); }, loadFloor, i % 2 == 0));
    for (int i = 0; i < kRepeats; ++i)
        reloads.push_back(measure([] { ReloadSklad(); }, loadFloor, i % 2 == 0));
    FlexGrid& grid = *main.FlexSklad;
    std::printf("grid rows %d, last row %d, stock value %s\n", grid.Rows(), SkladData().SkladLastRow,
                qPrintable(main.Text16->text()));
    for (int i = 0; i < kRepeats; ++i) {
        // Every goods row changed, so that every row is written.
        for (int r = 3; r < grid.Rows() - 1; ++r)
            if (!grid.TextMatrix(r, 1).isEmpty())
                grid.setTextMatrix(r, 5, QString::number(i));
        saves.push_back(measure([] { SaveSklad(); }, saveFloor, i % 2 == 0));
    }
    for (int i = 0; i < kRepeats; ++i) {
        // A day of movements on every goods row.
        for (int r = 3; r < grid.Rows() - 1; ++r)
            if (!grid.TextMatrix(r, 1).isEmpty())
                grid.setTextMatrix(r, 6, QString::number(1 + r % 3));
        closes.push_back(measure([] { CloseSkladDay(); }, closeFloor, i % 2 == 0));
    }
    // The load that follows a day close (as the daily posting runs it): every goods row's
    // stock changes and is written back.
    std::vector<Run> postingLoads;
    for (int i = 0; i < kRepeats; ++i) {
        for (int r = 3; r < grid.Rows() - 1; ++r)
            if (!grid.TextMatrix(r, 1).isEmpty())
                grid.setTextMatrix(r, 6, QString::number(1 + (r + i) % 3));
        CloseSkladDay();
        postingLoads.push_back(measure([] { LoadSklad(); }, postingLoadFloor, i % 2 == 0));
    }
    report("LoadSklad, 10,000 rows", loads);
    report("grid cleared + LoadSklad", reloads);
    report("SaveSklad, 10,000 rows", saves);
    report("CloseSkladDay, 10,000 rows", closes);
    report("LoadSklad after a day close", postingLoads);
    return 0;
}
