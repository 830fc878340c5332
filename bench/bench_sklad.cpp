// The warehouse load and save of a 10,000-row file into the grid of the real main window,
// with the main window's progress bar drawn; the turns of the message loop each one gives
// are counted by a zero-interval timer. Each run is paired with its floor, the same file
// work done by plain SQLite: a repeat load (the file unchanged) reads every row as UTF-8;
// the load after a day close, as the daily posting runs it, reads them and writes every
// goods row's new stock; the save writes columns 0 to 8 of the named rows; the day close
// reads them and writes columns 0 to 9. A floor that writes works on a copy of the file as
// the operation found it and writes the very cells the operation writes (checked after each
// pair: any difference fails the run). The two halves of a pair run in alternating order, so
// that neither always finds the file in a warmer cache. Goal: every operation at most 2
// times its floor, which decides the exit status.
// Run: QT_QPA_PLATFORM=offscreen ./bench_sklad
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "platform/flexgrid.h"
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "bench_home.h"
#include "floor.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
    int turns = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    const auto [ms, floorMs] = vendaro::bench::TimedPair(
        floorFirst,
        [&] {
            tick.start();
            const double opMs = vendaro::bench::TimedMs(f);
            tick.stop();
            return opMs;
        },
        [&] { return vendaro::bench::TimedMs(floor); });
    return {ms, turns, floorMs};
}

constexpr double kGoalRatio = 2;

// Prints the runs of one operation; true when it met its goal.
bool report(const char* what, std::vector<Run> runs)
{
    std::vector<double> floors, ratios;
    for (const Run& r : runs) {
        floors.push_back(r.floor);
        ratios.push_back(r.ms / r.floor);
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    const double ratio = vendaro::bench::Median(ratios);
    const bool met = ratio <= kGoalRatio;
    std::printf("%-34s best %7.1f ms  median %7.1f ms  loop turns %d\n", what, runs.front().ms,
                runs[runs.size() / 2].ms, runs[runs.size() / 2].turns);
    std::printf("  floor median %7.1f ms; paired ratio median %.2f (goal: at most %g, %s)\n",
                vendaro::bench::Median(floors), ratio, kGoalRatio, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// Columns [0, cols) of rows 2 on, as the file holds them.
std::vector<vendaro::bench::FloorRow> fileRows(const QString& path, int cols)
{
    std::vector<vendaro::bench::FloorRow> rows;
    VdbEngine e;
    e.OpenVDB(path);
    for (int r = 2; r < e.maxRow(); ++r) {
        vendaro::bench::FloorRow row{r, {}};
        for (int c = 0; c < cols; ++c)
            row.cells.push_back(e.cell(c, r).toUtf8());
        rows.push_back(std::move(row));
    }
    return rows;
}

// How many cells of columns [0, cols) two files hold differently.
int differingCells(const QString& a, const QString& b, int cols)
{
    const auto x = fileRows(a, cols), y = fileRows(b, cols);
    int n = std::abs(int(x.size()) - int(y.size())) * cols;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
        for (int c = 0; c < cols; ++c)
            n += x[i].cells[size_t(c)] != y[i].cells[size_t(c)];
    return n;
}

// The cells a save (or, with `closeDay`, a day close) of the grid writes into the file, worked
// out from the grid and the file as the program's own number helpers read them.
std::vector<vendaro::bench::FloorRow> gridRows(const FlexGrid& grid, const QString& path, bool closeDay)
{
    // A close carries on from the balances the day opened with; a save needs none.
    const auto opening = closeDay ? fileRows(path, 10) : std::vector<vendaro::bench::FloorRow>();
    std::vector<vendaro::bench::FloorRow> rows;
    for (int r = 2; r < grid.Rows(); ++r) {
        const QString name = grid.TextMatrix(r, 0);
        if (name.isEmpty())
            continue;
        vendaro::bench::FloorRow row{r, {}};
        const QString stock = grid.TextMatrix(r, 3);
        const auto stockValue = SystemNumber(stock);
        row.cells = {name.toUtf8(), MoneyNumberText(grid.TextMatrix(r, 1)).toUtf8(),
                     MoneyNumberText(grid.TextMatrix(r, 2)).toUtf8(),
                     (stockValue ? FileNumberText(*stockValue) : stock).toUtf8(),
                     grid.TextMatrix(r, 4).toUtf8(), grid.TextMatrix(r, 5).toUtf8()};
        if (closeDay) {
            const QByteArray held = size_t(r - 2) < opening.size() ? opening[size_t(r - 2)].cells[9] : QByteArray();
            const double carried = DayBalance(QString::fromUtf8(held), grid.TextMatrix(r, 6), grid.TextMatrix(r, 7),
                                              grid.TextMatrix(r, 8));
            row.cells.insert(row.cells.end(), {QByteArray(), QByteArray(), QByteArray(),
                                               FileNumberText(carried).toUtf8()});
        } else {
            for (int c = 6; c < 9; ++c)
                row.cells.push_back(grid.TextMatrix(r, c).toUtf8());
        }
        rows.push_back(std::move(row));
    }
    return rows;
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

    // A repeat load reads the file; a floor that writes works on a copy of the file as the
    // operation finds it.
    const QString file = home.filePath("baza/Sklad.vdb");
    const QString copy = home.filePath("floor.vdb");
    LoadSklad();
    FlexGrid& grid = *main.FlexSklad;
    const auto copyFile = [&] {
        QFile::remove(copy);
        QFile::copy(file, copy);
    };
    const auto loadFloor = [&] { vendaro::bench::FloorRead(file, 10); };
    std::vector<vendaro::bench::FloorRow> written;
    const auto writeFloor = [&](int firstCol, int cols, bool read) {
        return [&, firstCol, cols, read] {
            if (read)
                vendaro::bench::FloorRead(copy, 10);
            vendaro::bench::FloorWrite(copy, firstCol, cols, written);
        };
    };
    int differences = 0;
    const auto check = [&](int cols) {
        const int n = differingCells(file, copy, cols);
        if (n)
            std::fprintf(stderr, "the floor and the operation wrote %d different cells\n", n);
        differences += n;
    };

    constexpr int kRepeats = 11;
    std::vector<Run> loads, reloads, saves, closes;
    for (int i = 0; i < kRepeats; ++i)
        loads.push_back(measure([] { LoadSklad(); }, loadFloor, i % 2 == 0));
    for (int i = 0; i < kRepeats; ++i)
        reloads.push_back(measure([] { ReloadSklad(); }, loadFloor, i % 2 == 0));
    std::printf("grid rows %d, last row %d, stock value %s\n", grid.Rows(), SkladData().SkladLastRow,
                qPrintable(main.Text16->text()));
    for (int i = 0; i < kRepeats; ++i) {
        // Every goods row changed, so that every row is written.
        for (int r = 3; r < grid.Rows() - 1; ++r)
            if (!grid.TextMatrix(r, 1).isEmpty())
                grid.setTextMatrix(r, 5, QString::number(i));
        copyFile();
        written = gridRows(grid, file, false);
        saves.push_back(measure([] { SaveSklad(); }, writeFloor(0, 9, false), i % 2 == 0));
        check(10);
    }
    for (int i = 0; i < kRepeats; ++i) {
        // A day of movements on every goods row.
        for (int r = 3; r < grid.Rows() - 1; ++r)
            if (!grid.TextMatrix(r, 1).isEmpty())
                grid.setTextMatrix(r, 6, QString::number(1 + r % 3));
        copyFile();
        written = gridRows(grid, file, true);
        closes.push_back(measure([] { CloseSkladDay(); }, writeFloor(0, 10, true), i % 2 == 0));
        check(10);
    }
    // The load that follows a day close (as the daily posting runs it): every goods row's
    // stock changes and is written back.
    std::vector<Run> postingLoads;
    for (int i = 0; i < kRepeats; ++i) {
        for (int r = 3; r < grid.Rows() - 1; ++r)
            if (!grid.TextMatrix(r, 1).isEmpty())
                grid.setTextMatrix(r, 6, QString::number(1 + (r + i) % 3));
        CloseSkladDay();
        copyFile();
        // After a close a goods row's stock is its opening balance.
        written.clear();
        for (const auto& row : fileRows(file, 10))
            if (!row.cells[1].isEmpty())
                written.push_back({row.row, {FileNumberText(QuantityValue(QString::fromUtf8(row.cells[9])).value_or(0.0)).toUtf8()}});
        postingLoads.push_back(measure([] { LoadSklad(); }, writeFloor(3, 1, true), i % 2 == 0));
        check(10);
    }
    bool within = report("LoadSklad, 10,000 rows", loads);
    within &= report("grid cleared + LoadSklad", reloads);
    within &= report("SaveSklad, 10,000 rows", saves);
    within &= report("CloseSkladDay, 10,000 rows", closes);
    within &= report("LoadSklad after a day close", postingLoads);
    std::printf("floors and operations wrote the same cells: %s\n", differences ? "NO" : "yes");
    std::printf(within ? "goal met: every operation at most %g times its floor (paired ratio median)\n"
                       : "GOAL MISSED: an operation took more than %g times its floor (paired ratio median)\n",
                kGoalRatio);
    if (differences) {
        std::printf("FAILED: a floor does not do what its operation does\n");
        return 1;
    }
    return within ? 0 : 1;
}
