// The configurator page with every group holding 500 options: writing its bytes and file, and
// in Chromium the page's own timeline from navigation start to the end of onload plus one
// setcost(), read inside the page (Navigation Timing, performance.now()).
//
// The browser's own start-up is kept apart: the goal counts a warm browser, so the page is
// loaded in fresh tabs of one browser that has loaded it once before. A new browser with a
// new profile per load is shown as well, not counted, and so are the page with 50 goods a group
// and with none. One traced load shows where the page's main thread spends its time.
// Run: ./bench_constructor [runs]
#include "devtools.h"
#include "platform/whole_file.h"
#include "publications/constructor.h"
#include "timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

using namespace vendaro;
using namespace vendaro::constructor;
using vendaro::bench::Clock;
using vendaro::bench::DevTools;
using vendaro::bench::Median;
using vendaro::bench::MsSince;

namespace {

// Waits for the end of the load event, then times one setcost() and hands back the page's
// navigation marks (milliseconds from navigation start).
const char* kProbe = R"(new Promise(function (done) { (function poll() {
  var n = performance.getEntriesByType('navigation')[0];
  if (!n || !n.loadEventEnd) return setTimeout(poll, 5);
  var t0 = performance.now();
  setcost();
  var one = performance.now() - t0;
  done(JSON.stringify({responseEnd: n.responseEnd, domInteractive: n.domInteractive,
    domContentLoadedEventEnd: n.domContentLoadedEventEnd, loadEventStart: n.loadEventStart,
    loadEventEnd: n.loadEventEnd, setcost: one, options: document.getElementsByTagName('option').length,
    charset: document.characterSet}));
})(); }))";

const char* kMarks[] = {"responseEnd", "domInteractive", "domContentLoadedEventEnd", "loadEventStart",
                        "loadEventEnd", "setcost"};
const char* kMarkText[] = {
    "responseEnd (the file read)",
    "domInteractive (parsed, with the frames drawn meanwhile)",
    "domContentLoadedEventEnd",
    "loadEventStart (style and layout of the whole page)",
    "loadEventEnd (onload: setprice(0))",
    "one setcost() after load",
};

void Report(const char* what, const std::vector<double>& ms)
{
    std::printf("%-62s median %8.1f ms  max %8.1f ms  (%zu runs)\n", what, Median(ms),
                *std::max_element(ms.begin(), ms.end()), ms.size());
}

// The marks of several loads of one page.
struct Loads {
    std::vector<QJsonObject> runs;
    double median(const char* mark) const
    {
        std::vector<double> v;
        for (const QJsonObject& o : runs)
            v.push_back(o[mark].toDouble());
        return v.empty() ? 0 : Median(v);
    }
    std::vector<double> goal() const
    {
        std::vector<double> v;
        for (const QJsonObject& o : runs)
            v.push_back(o["loadEventEnd"].toDouble() + o["setcost"].toDouble());
        return v;
    }
};

// Where the page's renderer main thread spends the time from navigation start to the end of
// onload, wall and thread (CPU) time, from the trace of one load.
struct Phase {
    double wall = 0, cpu = 0;
    int count = 0;
};

void ReportTrace(const QJsonArray& events)
{
    // The page's main thread is the one that marked the last end of a load event.
    double loadEnd = -1;
    qint64 pid = 0, tid = 0;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        if (e["name"].toString() == QLatin1String("loadEventEnd") && e["ts"].toDouble() > loadEnd) {
            loadEnd = e["ts"].toDouble();
            pid = e["pid"].toInteger();
            tid = e["tid"].toInteger();
        }
    }
    double navStart = -1;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        if (e["pid"].toInteger() == pid && e["tid"].toInteger() == tid &&
            e["name"].toString() == QLatin1String("navigationStart") && e["ts"].toDouble() <= loadEnd)
            navStart = std::max(navStart, e["ts"].toDouble());
    }
    if (loadEnd < 0 || navStart < 0) {
        std::printf("trace: no load of the page found\n");
        return;
    }
    const std::map<QString, const char*> kinds = {
        {"TextResourceDecoder::Decode", "decode (code page 1251)"},
        {"ParseHTML", "parse HTML, build the elements"},
        {"RunMicrotasks", "microtasks (the lists' slotchange events)"},
        {"UpdateLayoutTree", "style"},
        {"Layout", "layout"},
        {"PrePaint", "paint"},
        {"Paint", "paint"},
        {"FunctionCall", "script"},
        {"EvaluateScript", "script"},
    };
    std::map<std::string, Phase> phases;
    Phase busy;
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        if (e["ph"].toString() != QLatin1String("X") || e["pid"].toInteger() != pid ||
            e["tid"].toInteger() != tid || e["ts"].toDouble() < navStart || e["ts"].toDouble() > loadEnd)
            continue;
        const QString name = e["name"].toString();
        Phase* p = nullptr;
        if (name == QLatin1String("RunTask"))
            p = &busy;
        else if (const auto it = kinds.find(name); it != kinds.end())
            p = &phases[it->second];
        if (!p)
            continue;
        p->wall += e["dur"].toDouble() / 1000;
        p->cpu += e["tdur"].toDouble() / 1000;
        ++p->count;
    }
    std::printf("trace of one load in a fresh tab: navigation start to end of onload %.1f ms "
                "(tracing slows it)\n", (loadEnd - navStart) / 1000);
    std::printf("  %-44s %9s %9s %7s\n", "page's main thread", "wall ms", "cpu ms", "times");
    std::printf("  %-44s %9.1f %9.1f %7d\n", "busy (all its tasks)", busy.wall, busy.cpu, busy.count);
    Phase named;
    for (const auto& [what, p] : phases) {
        std::printf("  %-44s %9.1f %9.1f %7d\n", what.c_str(), p.wall, p.cpu, p.count);
        named.wall += p.wall;
        named.cpu += p.cpu;
    }
    std::printf("  %-44s %9.1f %9.1f\n", "other", busy.wall - named.wall, busy.cpu - named.cpu);
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // Every group with its count of goods, as the shop would mark them.
    auto groupsOf = [](int count) {
        std::array<QString, kGroupCount> groups;
        for (int p = 0; p < kGroupCount; ++p) {
            std::vector<GoodsRow> rows;
            for (int i = 0; i < count; ++i)
                rows.push_back({QStringLiteral("Товар %1-%2 \"Модель\" <X%3>").arg(p).arg(i).arg(i * 7),
                                QStringLiteral("V"), QStringLiteral("%1 p.").arg(1000 + i * 13), true});
            groups[p] = OptionList(rows);
        }
        return groups;
    };
    const auto groups = groupsOf(500);
    const auto parts = PageParts(PriceDateText(QDate::currentDate()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Constructor.htm"));

    std::vector<double> write;
    QByteArray page;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        page = PageBytes(parts, groups, kDefaultEmail, kDefaultSite);
        QString reason;
        if (!WriteFileWhole(path, page, &reason))
            std::printf("write failed: %s\n", qPrintable(reason));
        write.push_back(MsSince(t0));
    }
    Report("page bytes and file, 19 x 500 options (limit 50 ms)", write);
    std::printf("page size %lld bytes\n", static_cast<long long>(page.size()));

    if (vendaro::test::ChromiumProgram().isEmpty()) {
        std::printf("chromium is not installed: browser timing left out\n");
        return 0;
    }
    // Beside it the page with 50 goods a group, and with none: what the fixed part alone costs.
    const QString small = dir.filePath(QStringLiteral("Small.htm"));
    const QString empty = dir.filePath(QStringLiteral("Empty.htm"));
    if (!Write(small, PageBytes(parts, groupsOf(50), kDefaultEmail, kDefaultSite)) ||
        !Write(empty, PageBytes(parts, {}, kDefaultEmail, kDefaultSite)))
        return 1;
    const QString url = QUrl::fromLocalFile(path).toString();
    const QString smallUrl = QUrl::fromLocalFile(small).toString();
    const QString emptyUrl = QUrl::fromLocalFile(empty).toString();
    const QString probe = QString::fromUtf8(kProbe);

    // Not counted: a new browser and profile per load, the page its first navigation.
    std::vector<double> startup, first;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        DevTools cold;
        if (!cold.start()) {
            std::printf("chromium: %s\n", qPrintable(cold.error));
            return 1;
        }
        const auto tab = OpenTab(cold);
        startup.push_back(MsSince(t0));
        const QJsonObject o = LoadAndAsk(cold, tab, url, probe);
        if (o.isEmpty()) {
            std::printf("chromium: no result (%s)\n", qPrintable(cold.error));
            return 1;
        }
        first.push_back(o["loadEventEnd"].toDouble() + o["setcost"].toDouble());
    }

    // Counted: one warm browser that has loaded the page once; each load in a fresh tab.
    DevTools browser;
    if (!browser.start()) {
        std::printf("chromium: %s\n", qPrintable(browser.error));
        return 1;
    }
    {
        const auto tab = OpenTab(browser);
        LoadAndAsk(browser, tab, url, probe);
        CloseTab(browser, tab);
    }
    Loads full, some, fixed, again;
    for (int r = 0; r < runs; ++r) {
        for (auto [u, loads] : {std::pair{&url, &full}, std::pair{&smallUrl, &some}, std::pair{&emptyUrl, &fixed}}) {
            const auto tab = OpenTab(browser);
            const QJsonObject o = LoadAndAsk(browser, tab, *u, probe);
            CloseTab(browser, tab);
            if (o.isEmpty()) {
                std::printf("chromium: no result (%s)\n", qPrintable(browser.error));
                return 1;
            }
            loads->runs.push_back(o);
        }
    }
    // The same tab again and again: its renderer (fonts, text shapes) is warm too.
    {
        const auto tab = OpenTab(browser);
        for (int r = 0; r < runs; ++r) {
            LoadAndAsk(browser, tab, QStringLiteral("about:blank"), QStringLiteral("Promise.resolve('{}')"));
            again.runs.push_back(LoadAndAsk(browser, tab, url, probe));
        }
        CloseTab(browser, tab);
    }
    const QJsonObject seen = full.runs.front();
    std::printf("%s: %d options, read as %s\n",
                qPrintable(browser.call(QStringLiteral("Browser.getVersion"))["product"].toString()),
                seen["options"].toInt(), qPrintable(seen["charset"].toString()));

    std::printf("\nbrowser start-up (not counted):\n");
    Report("  new browser and profile to its first tab", startup);
    Report("  the page as that browser's first navigation, onload+setcost", first);

    std::printf("\nwarm browser, the page's own timeline in ms from navigation start (median of %d):\n", runs);
    std::printf("  %-58s %10s %10s %10s %10s\n", "", "19 x 500", "19 x 50", "no goods", "19 x 500");
    std::printf("  %-58s %10s %10s %10s %10s\n", "", "fresh tab", "fresh tab", "fresh tab", "same tab");
    for (size_t i = 0; i < std::size(kMarks); ++i)
        std::printf("  %-58s %10.1f %10.1f %10.1f %10.1f\n", kMarkText[i], full.median(kMarks[i]),
                    some.median(kMarks[i]), fixed.median(kMarks[i]), again.median(kMarks[i]));
    std::printf("  %-58s %10.1f %10.1f %10.1f %10.1f\n", "end of onload + one setcost() (limit 100 ms)",
                Median(full.goal()), Median(some.goal()), Median(fixed.goal()), Median(again.goal()));
    Report("\nwarm browser, fresh tab: end of onload + one setcost() (limit 100 ms)", full.goal());

    std::printf("\n");
    const auto tab = OpenTab(browser);
    const QJsonArray trace = vendaro::bench::Traced(
        browser,
        {QStringLiteral("devtools.timeline"), QStringLiteral("blink"), QStringLiteral("loading"),
         QStringLiteral("blink.user_timing"), QStringLiteral("v8.execute"),
         QStringLiteral("disabled-by-default-devtools.timeline")},
        [&] { LoadAndAsk(browser, tab, url, probe); });
    ReportTrace(trace);
    return 0;
}
