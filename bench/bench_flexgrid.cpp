// The flex grid against QTableWidget: filling a 100,000-line price list (texts, a back
// colour on every tenth row), the memory it takes, and moving TopRow.
// Each fill runs in a child process of its own so that neither inherits the other's heap.
// Run: QT_QPA_PLATFORM=offscreen ./bench_flexgrid
#include "platform/flexgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 8;
// Equal red, green and blue bytes of 220, so the byte order does not matter: the value is
// 14474460, the same grey as the QColor(220, 220, 220) of the table fill.
constexpr int32_t kBack = 220 + 256 * 220 + 65536 * 220;
long g_rss = 0;  // RSS just before the last filled grid goes away

long rssBytes()
{
    long pages = 0, resident = 0;
    // The first field of statm is the total program size and is read only to reach the second, the
    // resident size. Both count pages. If the file can't be opened or parsed the result is 0.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

QString cellText(int r, int c)
{
    // The text depends on r and c alone, so every way of filling stores the same data. Row 12345
    // has "3345 p." in column 4 and "3395 p." in column 5. Column 6 is empty except on rows
    // divisible by 7.
    switch (c) {
    case 0: return QString::number(r);
    case 1: return QStringLiteral("Монитор 17\" SyncMaster 757NF, модель %1").arg(r);
    case 2: return QStringLiteral("V");
    case 3: return QStringLiteral("12 мес.");
    case 4: return QString::number(1000 + r % 5000) + QStringLiteral(" p.");
    case 5: return QString::number(1050 + r % 5000) + QStringLiteral(" p.");
    case 6: return r % 7 ? QString() : QStringLiteral("Заказ");
    default: return QString::number(r % 10);
    }
}

void report(const char* what, qint64 inLoopNs, qint64 preparedNs, long bytes)
{
    std::printf("%-42s %9.1f ms %9.1f ms %9.1f MB\n", what, inLoopNs / 1e6, preparedNs / 1e6,
                bytes / 1048576.0);
    std::fflush(stdout);
}

qint64 cpuNow()
{
    timespec ts{};
    // CPU time of the calling thread only: waiting and work on other threads are not counted. Two
    // readings can be subtracted only if both come from the same thread.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Texts made in the loop, as a loader makes them, or taken ready-made.
struct Texts {
    std::vector<QString> ready;
    // An empty `ready` is the sign to make the text on the spot. Otherwise rows count from 1 and
    // columns from 0: r = 3, c = 2 reads element 2 * 8 + 2 = 18.
    QString at(int r, int c) const { return ready.empty() ? cellText(r, c) : ready[size_t(r - 1) * kCols + size_t(c)]; }
};

Texts readyTexts()
{
    Texts t;
    t.ready.reserve(size_t(kRows) * kCols);
    // The row-by-row order must stay as it is, because Texts::at() computes its index from it.
    for (int r = 1; r <= kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            t.ready.push_back(cellText(r, c));
    return t;
}

enum class Fill { Cells, Rows, Loader };

// The grid is a local, so its destruction falls inside the time that measure() takes around this
// call, as it does for the table.
void fillFlexOnce(const Texts& texts, Fill how)
{
    vendaro::FlexGrid grid;
    grid.resize(800, 600);
    grid.setRedraw(false);
    grid.setCols(kCols);
    if (how == Fill::Loader) {
        // The warehouse loader's way: insert a row, then write each cell through the
        // current cell.
        grid.setRows(2);
        for (int r = 1; r <= kRows; ++r) {
            grid.insertRow(r);
            for (int c = 0; c < kCols; ++c) {
                grid.setRow(r);
                grid.setCol(c);
                grid.setText(texts.at(r, c));
                // This way writes both colours for every cell, plain rows included, while the two
                // other ways set only a back colour and only on every tenth row.
                grid.setCellBackColor(r % 10 == 0 ? kBack : 0xFFFFFF);
                grid.setCellForeColor(0);
            }
        }
    } else {
        // One row more than the data: row 0 stays empty and the texts go to rows 1 to kRows.
        grid.setRows(kRows + 1);
        QStringList row;
        for (int r = 1; r <= kRows; ++r) {
            if (how == Fill::Rows) {
                row.clear();
                for (int c = 0; c < kCols; ++c)
                    row << texts.at(r, c);
                grid.setRowTexts(r, row);
            } else {
                for (int c = 0; c < kCols; ++c)
                    grid.setTextMatrix(r, c, texts.at(r, c));
            }
            if (r % 10 == 0)
                for (int c = 0; c < kCols; ++c)
                    grid.setCellBackColor(r, c, kBack);
        }
    }
    grid.setRedraw(true);
    // Read while the grid is still in scope; after the return its memory may already have been
    // given back.
    g_rss = rssBytes();
}

void fillTableOnce(const Texts& texts)
{
    QTableWidget table;
    table.resize(800, 600);
    table.setUpdatesEnabled(false);
    table.setColumnCount(kCols);
    table.setRowCount(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // setItem hands the item over to the table, which deletes it, so nothing is freed
            // here.
            auto* item = new QTableWidgetItem(texts.at(r, c));
            if (r % 10 == 0)
                item->setBackground(QColor(220, 220, 220));
            table.setItem(r, c, item);
        }
    }
    table.setUpdatesEnabled(true);
    g_rss = rssBytes();
}

// The first pass makes its texts in the loop and gives the memory (RSS growth while the
// grid lives); the best of three passes over ready texts gives the grid's own time.
template <class F>
int measure(const char* what, F fill)
{
    // Has to come before the first fill, while the process has not yet held a grid.
    const long before = rssBytes();
    qint64 t0 = cpuNow();
    fill(Texts{});
    const qint64 inLoop = cpuNow() - t0;
    // Worked out before the ready texts exist, since 800,000 strings would otherwise count as
    // growth, and before the later passes overwrite g_rss.
    const long bytes = g_rss - before;
    const Texts ready = readyTexts();
    // -1 means that no pass has been timed yet, so the first one is taken as it is.
    qint64 best = -1;
    for (int i = 0; i < 3; ++i) {
        t0 = cpuNow();
        fill(ready);
        const qint64 ns = cpuNow() - t0;
        best = best < 0 ? ns : std::min(best, ns);
    }
    report(what, inLoop, best, bytes);
    return 0;
}

// The baseline for the "texts made" column: subtracting it from a fill's figure there leaves
// roughly the share of the grid.
int makeTexts()
{
    qint64 best = -1;
    for (int i = 0; i < 3; ++i) {
        const qint64 t0 = cpuNow();
        qsizetype chars = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                chars += cellText(r, c).size();
        const qint64 ns = cpuNow() - t0;
        // Testing `chars` gives the sum a use, so the compiler can't drop the loop as dead work.
        best = best < 0 || !chars ? ns : std::min(best, ns);
    }
    report("making the texts alone", best, 0, 0);
    return 0;
}

int scrollFlex()
{
    vendaro::FlexGrid grid;
    grid.resize(800, 600);
    grid.setRedraw(false);
    grid.setCols(kCols);
    grid.setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
        grid.setRowTexts(r, {cellText(r, 0), cellText(r, 1), cellText(r, 2), cellText(r, 3)});
    grid.setRedraw(true);
    grid.show();
    // Lets the showing and first painting finish, so that they are not charged to the first jump.
    QApplication::processEvents();
    for (int top : {50000, 99990, 2, 75000, 12345, 99000, 1}) {
        QElapsedTimer t;
        t.start();
        grid.setTopRow(top);
        const qint64 set = t.nsecsElapsed();
        // repaint() paints before it returns, and the timer is not restarted, so `painted`
        // includes the time of `set`.
        grid.repaint();
        const qint64 painted = t.nsecsElapsed();
        std::printf("TopRow = %-6d -> %-6d  set %8.3f ms   set + repaint %8.3f ms\n", top, grid.TopRow(),
                    set / 1e6, painted / 1e6);
    }
    QElapsedTimer t;
    t.start();
    int moves = 0;
    // Each pair of calls asks for 100 rows down and 97 up, a net 3, so the 1,000 calls drift 1,500
    // rows down.
    for (int i = 0; i < 1000; ++i)
        moves += grid.scrollByRows(i % 2 ? -97 : 100);
    std::printf("1000 scrollByRows without painting: %.3f ms (%d moves)\n", t.nsecsElapsed() / 1e6, moves);
    return 0;
}

int runChild(const char* self, const char* mode)
{
    QProcess p;
    // The child writes straight to this process's own output, so its lines need no reading here.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode)});
    // -1 waits without a limit; the default of 30 seconds could cut off a long fill.
    p.waitForFinished(-1);
    return p.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication, which reads it, and before the children start, which inherit
    // it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::printf("%d rows x %d columns, back colour on every tenth row (CPU time)\n", kRows, kCols);
        std::printf("%-42s %12s %12s %12s\n", "", "texts made", "ready texts", "RSS growth");
        // When the output goes to a file or pipe, the heading would otherwise sit in the buffer
        // and come out after the children's lines.
        std::fflush(stdout);
        int rc = 0;
        for (const char* mode : {"texts", "flex", "flexrows", "flexloader", "table", "scroll"})
            rc |= runChild(argv[0], mode);
        return rc;
    }
    QApplication app(argc, argv);
    const QByteArray mode = argv[1];
    if (mode == "texts")
        return makeTexts();
    if (mode == "flex")
        return measure("FlexGrid setTextMatrix, Redraw off", [](const Texts& t) { fillFlexOnce(t, Fill::Cells); });
    if (mode == "flexrows")
        return measure("FlexGrid setRowTexts, Redraw off", [](const Texts& t) { fillFlexOnce(t, Fill::Rows); });
    if (mode == "flexloader")
        return measure("FlexGrid insertRow + current-cell writes", [](const Texts& t) { fillFlexOnce(t, Fill::Loader); });
    if (mode == "table")
        return measure("QTableWidget setItem, updates off", fillTableOnce);
    if (mode == "scroll")
        return scrollFlex();
    return 2;
}
