// 99 price tags (33 bands) made by "Оформить" from the shipped template with a warm office,
// for a design of each family: two, three and one text box per tag (goal: under 3 s).
// Usage: bench_cennic [template folder], by default the build's baza/print/.
#include "platform/flexgrid.h"
#include "platform/office/office_process.h"
#include "publications/publications.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "bench_home.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::bench;

namespace {

constexpr int kTags = 99;

void FillTags(Main& m)
{
    FlexGrid& g = *m.FlexCennic;
    g.setRows(kTags + 2);
    for (int r = 1; r <= kTags; ++r)
        g.setRowTexts(r, {QStringLiteral("Монитор \"Samsung\" S24R350 номер %1").arg(r),
                          QStringLiteral("%1 p.").arg(9000 + 17 * r)});
    m.Command42_Click();
}

} // namespace

int main(int argc, char** argv)
{
    TempHome home;
    QApplication qapp(argc, argv);
    if (!SeedTemplate(home, argc, argv, QStringLiteral("cennic.xls")))
        return 1;
    Program program;
    Main m;
    program.main = &m;
    BuildCennicTab(m);
    InitCennicTypes();
    m.Text27->setText(QStringLiteral("ООО \"Вектор\", тел. 123-45-67"));
    FillTags(m);
    if (!office::EnsureOffice()) {
        std::fprintf(stderr, "the office cannot be started\n");
        return 1;
    }
    auto run = [&] {
        const auto a = Clock::now();
        bool made = false;
        const QString why = MakeCennic(&made);
        const double ms = MsSince(a);
        if (!made || !why.isEmpty())
            std::fprintf(stderr, "MakeCennic: %s\n", qPrintable(why.isEmpty() ? QStringLiteral("not made") : why));
        return ms;
    };
    bool within = true;
    for (const int design : {1, 5, 8}) {
        Cennic().CennicType = cennic::DesignName(design);
        run(); // warms the office for this template
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i)
            ms.push_back(run());
        std::printf("%s, %d tags: median %7.1f ms  min %7.1f ms  max %7.1f ms  (%zu runs)\n",
                    qPrintable(cennic::DesignName(design)), kTags, Median(ms),
                    Min(ms), *std::max_element(ms.begin(), ms.end()),
                    ms.size());
        within &= Median(ms) < 3000;
    }
    program.main = nullptr;
    std::printf(within ? "99 tags under 3 s\n" : "99 tags took 3 s or more\n");
    return within ? 0 : 1;
}
