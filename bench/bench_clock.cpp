// The clock: one drawing of each kind at zoom 0 and 99 (median and worst of many), the longest
// zoom step on the window's thread, and the processor time of the idle main window with the
// clock running (and, for comparison, without its timer) over a span of seconds.
// Run: QT_QPA_PLATFORM=offscreen ./bench_clock [seconds, 60 by default]
#include "appearance/clock.h"
#include "appearance/register.h"
#include "appearance/skins.h"
#include "platform/picturebox.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace vendaro;
using vendaro::bench::Median;
using vendaro::bench::MsSince;

namespace {

double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void SetZoom(Main& m, int zoom)
{
    Clock().ClockZoom = zoom;
    m.PicTime->setGeometry(Px(8400 - zoom * 15), Px(45), Px(1575 + zoom * 15), Px(720 + zoom * 15));
}

double IdleCpuPercent(int seconds)
{
    const double cpu0 = ProcessCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    return 100.0 * (ProcessCpuMs() - cpu0) / double(wall.elapsed());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ResetSettingsStore();

    Program program;
    RegisterAppearance(program);
    auto main = std::make_unique<Main>();
    program.main = main.get();
    for (const auto& build : program.hooks.BuildTabs)
        build(*main);
    main->show();
    InitSkinLists();

    std::printf("%-36s %6s %10s %10s\n", "drawing", "zoom", "median ms", "worst ms");
    for (size_t k = 1; k < ClockKinds().size(); ++k) {
        SaveSetting(kAppName, kSectionSetting, QStringLiteral("SkinClock"), ClockKinds()[k]);
        ApplyClockKind();
        for (int zoom : {0, 99}) {
            SetZoom(*main, zoom);
            std::vector<double> ms;
            for (int i = 0; i < 300; ++i) {
                const auto t0 = vendaro::bench::Clock::now();
                DrawClock(true);
                ms.push_back(MsSince(t0));
            }
            std::printf("%s %6d %10.3f %10.3f\n",
                        ClockKinds()[k].leftJustified(36).toUtf8().constData(), zoom,
                        Median(ms), *std::max_element(ms.begin(), ms.end()));
        }
    }
    SetZoom(*main, 0);

    // One whole zoom, step by step, as the timer runs it.
    SaveSetting(kAppName, kSectionSetting, QStringLiteral("SkinClock"),
                QStringLiteral("Аналоговые часы (с подсказкой)"));
    ApplyClockKind();
    auto& c = Clock();
    c.h0 = 720;
    c.w0 = 1575;
    c.l0 = 8400;
    double worst = 0;
    for (int wait = 0; wait >= 0;) {
        const auto t0 = vendaro::bench::Clock::now();
        wait = ZoomStep();
        QApplication::processEvents();  // the repaint of the grown area
        worst = std::max(worst, MsSince(t0));
    }
    std::printf("longest zoom step with its repaint: %.3f ms\n", worst);

    std::printf("idle window with the clock, %d s: %.2f %% of one core\n", seconds,
                IdleCpuPercent(seconds));
    main->Timer4->stop();
    std::printf("idle window without the clock, %d s: %.2f %% of one core\n", seconds,
                IdleCpuPercent(seconds));
    program.main = nullptr;
    return 0;
}
