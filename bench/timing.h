#pragma once
// Timing helpers shared by the benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <vector>

namespace vendaro::bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Milliseconds `f` takes.
template <class F> double TimedMs(F&& f)
{
    const auto t0 = Clock::now();
    f();
    return MsSince(t0);
}

// One pair of runs measured against each other, each half timing itself: `a` then `b`, or `b`
// first when `bFirst`. Callers alternate the order, so that neither half always finds the
// caches the other has just warmed. The halves' results, `a`'s first.
template <class A, class B> auto TimedPair(bool bFirst, A&& a, B&& b)
{
    std::pair<std::invoke_result_t<A&>, std::invoke_result_t<B&>> r;
    if (bFirst) {
        r.second = b();
        r.first = a();
    } else {
        r.first = a();
        r.second = b();
    }
    return r;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The machine's load over the last minute, -1 when unknown: figures taken on a loaded machine
// say so.
inline double LoadAverage()
{
    double load = -1;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

} // namespace vendaro::bench
