// The settings store under the command mailbox's load: one read every 10 ms.
// Goal: a read well under a millisecond (< 0.2 ms).
#include "platform/settings_store.h"
#include "timing.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::bench;

namespace {

// Sorts the caller's vector in place, so the order of the calls is lost. The vector must not be
// empty. For 20,000 samples the index is 19,800, for 2,000 it is 1,980.
double percentile99(std::vector<double>& v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() * 99 / 100];
}

template <typename F>
std::vector<double> timeEach(int n, F&& f)
{
    std::vector<double> t;
    // Room for every sample up front, so the vector does not reallocate between calls.
    t.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        f(i);
        t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return t;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    // Set before the first settings call, so that a configuration path read from the environment
    // is already the temporary one.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString app = QStringLiteral("Vendaro");
    for (int i = 0; i < 200; ++i)
        SaveSetting(app, QStringLiteral("Setting"), QStringLiteral("Ключ %1").arg(i), QString::number(i));
    SaveSetting(app, QStringLiteral("DDE"), QStringLiteral("InDDE"), QString());

    // Volatile, so the compiler has to keep each addition and the size it needs.
    volatile qsizetype sink = 0;
    auto reads = timeEach(20000, [&](int) {
        sink = sink + GetSetting(app, QStringLiteral("DDE"), QStringLiteral("InDDE")).size();
    });
    // The keys were stored with a capital first letter and are asked for with a small one; i % 200
    // goes round all of them.
    auto cyrillic = timeEach(20000, [&](int i) {
        sink = sink + GetSetting(app, QStringLiteral("Setting"), QStringLiteral("ключ %1").arg(i % 200)).size();
    });
    // The number changes on each call, so no write repeats the value before it.
    auto writes = timeEach(2000, [&](int i) {
        SaveSetting(app, QStringLiteral("DDE"), QStringLiteral("OutDDE"), QString::number(i));
    });
    std::printf("read \"InDDE\": median %.1f us, 99th percentile %.1f us (goal < 200 us)\n",
                Median(reads), percentile99(reads));
    std::printf("read a Cyrillic key of 200: median %.1f us, 99th percentile %.1f us\n",
                Median(cyrillic), percentile99(cyrillic));
    std::printf("write \"OutDDE\": median %.1f us, 99th percentile %.1f us\n", Median(writes),
                percentile99(writes));
    return 0;
}
