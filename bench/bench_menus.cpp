// The popup menus: from ShowActionMenu to the end of the first paint of the menu window, and
// a hilight change from the call to the end of the repaint (a plain item, and a document item
// whose submenu closes and opens again at the new row).
// Run: QT_QPA_PLATFORM=offscreen ./bench_menus [runs]
#include "documents/action_menus.h"
#include "documents/xp_menu.h"
#include "shell/program.h"
#include "timing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vendaro;
using vendaro::bench::Clock;
using vendaro::bench::Median;
using vendaro::bench::MsSince;

namespace {

// Lets the loop run until the window has painted once more than `before`.
void UntilPainted(const frmXPMenu& w, int before)
{
    const auto t0 = Clock::now();
    while (w.paintCount() == before && MsSince(t0) < 1000)
        QApplication::processEvents();
}

void Report(const char* what, const std::vector<double>& ms)
{
    std::printf("%-52s first %7.3f ms  median %7.3f ms  (%zu runs)\n", what, ms.front(), Median(ms),
                ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 200;
    Program program;
    auto& state = program.state<ActionMenuState>();
    // In the program the main window has long started the font system; here it is timed
    // apart so that the first opening shows the menu's own work.
    {
        const auto t0 = Clock::now();
        QWidget probe;
        probe.setFont(clsXPMenu::MenuFont());
        QFontMetricsF(probe.font()).height();
        std::printf("%-52s %7.3f ms\n", "font system start", MsSince(t0));
    }

    for (const QString& kind : {kMenuDoc, kMenuZakaz}) {
        std::vector<double> open;
        for (int i = 0; i < runs; ++i) {
            clsXPMenu::KillAllMenus();
            QApplication::processEvents();
            auto& slot = kind == kMenuDoc ? state.Menu2 : state.Menu1;
            // The first run also makes the menu and its window.
            const int before = slot ? slot->MenuForm().paintCount() : 0;
            const auto t0 = Clock::now();
            ShowActionMenu(kind, 300, 300);
            UntilPainted(slot->MenuForm(), before);
            open.push_back(MsSince(t0));
        }
        Report(kind == kMenuDoc ? "open the document menu" : "open a short menu", open);
    }

    const auto hilight = [&](clsXPMenu& m, int a, int b, const char* what) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const int before = m.MenuForm().paintCount();
            const auto t0 = Clock::now();
            m.setHilightedItem(static_cast<int16_t>(i % 2 ? a : b));
            UntilPainted(m.MenuForm(), before);
            ms.push_back(MsSince(t0));
        }
        Report(what, ms);
    };
    ShowActionMenu(kMenuZakaz, 300, 300);
    QApplication::processEvents();
    hilight(*state.Menu1, 1, 2, "hilight change in a short menu");
    ShowActionMenu(kMenuDoc, 300, 300);
    QApplication::processEvents();
    hilight(*state.Menu2, 5, 6, "hilight change between two document items");
    clsXPMenu::KillAllMenus();
    return 0;
}
