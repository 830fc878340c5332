// The selection rules on the 30,000-line price grid over a 5,000-row range, each through the
// grid as "Выбор" runs it (goal: under 20 ms each), and the layout of the full printed list
// of 1,368 entries in memory.
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "platform/flexgrid.h"
#include "publications/publications.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "bench_home.h"
#include "timing.h"

#include <QApplication>

#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::bench;

int main(int argc, char** argv)
{
    // Declared first, so it is constructed before the application and the window and destroyed
    // after them.
    TempHome home;
    QApplication qapp(argc, argv);
    Program program;
    Main m;
    program.main = &m;
    BuildPriceTab(m);
    BuildPricePrintTab(m);
    constexpr int kLines = 30000;
    FlexGrid& g = *m.Flex1;
    // One row more than the lines, because they fill rows 1 to 30,000 and row 0 is left out of the
    // loop.
    g.setRows(kLines + 1);
    for (int r = 1; r <= kLines; ++r) {
        // Rows 1, 41, 81 and so on are headings, with no price and the brand colour behind the
        // name. Row 2 is goods at "1006 p.".
        const bool heading = r % 40 == 1;
        const QString price = heading ? QString() : QStringLiteral("%1 p.").arg(1000 + r * 3);
        g.setRowTexts(r, {QString::number(r), QStringLiteral("Товар %1").arg(r), r % 7 ? "V" : "",
                          QString(), price, price, QString(), QString()});
        if (heading)
            g.setCellBackColor(r, price::ColName, price::kBrandBack);
    }
    PriceData().PriceRows = kLines;
    ResetSelection();
    // Both ends count: 10001 to 15000 is 5,000 rows. 10001 % 40 is 1, so the range opens on a
    // heading, which is also its category row.
    Selection().SelFirst = 10001;
    Selection().SelLast = 15000;
    Selection().SelCategory = 10001;
    // Indexed by mode - 1, so the order must follow modes 1 to 8.
    const char* names[] = {"1 из 2", "1 из 3", "2 из 3", "Все", "Низкие цены", "Высокие цены",
                           "По наличию", "Случайно"};
    for (int mode = 1; mode <= 8; ++mode) {
        std::vector<double> runs;
        for (int k = 0; k < 9; ++k) {
            // Runs before the clock starts, so the clearing is not part of the measured time.
            AutoSelect(selection::kClearAll);
            const auto t0 = Clock::now();
            AutoSelect(mode);
            runs.push_back(MsSince(t0));
        }
        std::printf("rule %d %-14s median %.2f ms over 5,000 rows (goal 20 ms)\n", mode, names[mode - 1],
                    Median(runs));
    }
    std::vector<PrintPriceItem> items;
    for (int i = 1; i <= 1368; ++i)
        items.push_back({QStringLiteral("Товар %1").arg(i), QString::number(i), QString::number(i + 5)});
    std::vector<double> runs;
    for (int k = 0; k < 9; ++k) {
        const auto t0 = Clock::now();
        const PriceLayout l = LayoutPrintPrice(items);
        // The layout lives until the end of the loop body, so freeing it is not timed.
        runs.push_back(MsSince(t0));
        (void)l;
    }
    std::printf("price-list layout of 1,368 entries: median %.2f ms\n", Median(runs));
    // The window is destroyed before program, which would otherwise be left holding a dangling
    // pointer.
    program.main = nullptr;
    return 0;
}
