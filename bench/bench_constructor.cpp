// The configurator page with every group holding 500 options: writing its bytes and file, and
// in Chromium the page's own script from navigation start to the end of onload plus one
// setcost(), timed inside the page with performance.now().
// Run: ./bench_constructor [runs]
#include "../tests/publications/chromium.h"
#include "publications/constructor.h"
#include "timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vendaro;
using namespace vendaro::constructor;
using vendaro::bench::Clock;
using vendaro::bench::Median;
using vendaro::bench::MsSince;

namespace {

const char* kTimer = R"(window.addEventListener('load', function () { setTimeout(function () {
  var nav = performance.getEntriesByType('navigation')[0];
  var t0 = performance.now();
  setcost();
  var one = performance.now() - t0;
  var pre = document.createElement('pre');
  pre.id = 'result';
  pre.textContent = JSON.stringify({onload: nav.loadEventEnd, setcost: one,
                                    options: document.getElementsByTagName('option').length});
  document.body.appendChild(pre);
}, 0); });
)";

void Report(const char* what, const std::vector<double>& ms)
{
    std::printf("%-58s median %8.3f ms  max %8.3f ms  (%zu runs)\n", what, Median(ms),
                *std::max_element(ms.begin(), ms.end()), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::array<QString, kGroupCount> groups;
    for (int p = 0; p < kGroupCount; ++p) {
        std::vector<GoodsRow> rows;
        for (int i = 0; i < 500; ++i)
            rows.push_back({QStringLiteral("Товар %1-%2 \"Модель\" <X%3>").arg(p).arg(i).arg(i * 7),
                            QStringLiteral("V"), QStringLiteral("%1 p.").arg(1000 + i * 13), true});
        groups[p] = OptionList(rows);
    }
    const auto parts = PageParts(PriceDateText(QDate::currentDate()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Constructor.htm"));

    std::vector<double> write;
    QByteArray page;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        page = PageBytes(parts, groups, kDefaultEmail, kDefaultSite);
        QString reason;
        if (!WriteWholeFile(path, page, &reason))
            std::printf("write failed: %s\n", qPrintable(reason));
        write.push_back(MsSince(t0));
    }
    Report("page bytes and file, 19 x 500 options (limit 50 ms)", write);
    std::printf("page size %lld bytes\n", static_cast<long long>(page.size()));

    if (vendaro::test::ChromiumProgram().isEmpty()) {
        std::printf("chromium is not installed: browser timing left out\n");
        return 0;
    }
    QFile::remove(path);
    QByteArray timed = page;
    timed.replace("</BODY>", "<SCRIPT src=\"timer.js\"></SCRIPT>\r\n</BODY>");
    QFile f(path), t(dir.filePath(QStringLiteral("timer.js")));
    if (!f.open(QIODevice::WriteOnly) || f.write(timed) != timed.size() || !t.open(QIODevice::WriteOnly)
        || t.write(kTimer) < 0)
        return 1;
    f.close();
    t.close();
    std::vector<double> onload, setcost;
    for (int r = 0; r < runs; ++r) {
        const auto run = vendaro::test::RunChromium(path, {QStringLiteral("--dump-dom")});
        const QJsonObject o = vendaro::test::ResultOf(run.out);
        if (o.isEmpty()) {
            std::printf("no result from chromium\n");
            return 1;
        }
        onload.push_back(o["onload"].toDouble());
        setcost.push_back(o["setcost"].toDouble());
        if (r == 0)
            std::printf("options in the page: %d\n", o["options"].toInt());
    }
    Report("chromium: navigation start to end of onload", onload);
    Report("chromium: one setcost()", setcost);
    std::vector<double> sum;
    for (size_t i = 0; i < onload.size(); ++i)
        sum.push_back(onload[i] + setcost[i]);
    Report("chromium: both (limit 100 ms)", sum);
    return 0;
}
