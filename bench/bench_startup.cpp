// Start-up to the main window shown, measured on the real program with the sample data:
// from the process start to its answer of the first mailbox command, which it takes only once
// the start-up chain has ended (the main window is shown in the same turn of the loop).
//   bench_startup [runs] [--lines N]: with --lines the sample price list is replaced by one of
//   N lines (goal: under 800 ms with 300,000).
#include "platform/settings_store.h"
#include "price_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <cstdio>
#include <vector>

using namespace vendaro;

namespace {

const QString kApp = QStringLiteral("Vendaro");
const QString kDde = QStringLiteral("DDE");

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(p);
        if (QFileInfo(p).isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(p, target))
            return false;
    }
    return true;
}

// Milliseconds from the start to the first reply; negative when none came.
double OneRun(const QString& binary, const QString& home)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VENDARO_HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/.config");
    program.setProcessEnvironment(env);
    SaveSetting(kApp, kDde, QStringLiteral("OutDDE"), QString());
    QElapsedTimer clock;
    clock.start();
    program.start(binary, {QStringLiteral("/ignore")});
    if (!program.waitForStarted(5000))
        return -1;
    double result = -1;
    SaveSetting(kApp, kDde, QStringLiteral("InDDE"), QStringLiteral("Get_Version"));
    while (clock.elapsed() < 20000) {
        const QString in = GetSetting(kApp, kDde, QStringLiteral("InDDE"));
        const QString out = GetSetting(kApp, kDde, QStringLiteral("OutDDE"));
        if (in.isEmpty() && !out.isEmpty()) {
            result = clock.nsecsElapsed() / 1e6;
            break;
        }
        if (in.isEmpty())   // emptied by the start-up: ask again
            SaveSetting(kApp, kDde, QStringLiteral("InDDE"), QStringLiteral("Get_Version"));
        QThread::usleep(1000);
    }
    if (program.processId() > 1)
        ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(10000);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const qsizetype linesAt = args.indexOf(QStringLiteral("--lines"));
    const int lines = linesAt >= 0 ? args.value(linesAt + 1).toInt() : 0;
    const int runs = !args.isEmpty() && args[0].toInt() > 0 ? args[0].toInt() : 7;
    const QString build = QCoreApplication::applicationDirPath() + "/..";
    const QString binary = build + "/vendaro";
    QTemporaryDir home;
    if (!CopyTree(build + "/seed/baza", home.path() + "/baza")) {
        std::fprintf(stderr, "no sample data in %s/seed/baza\n", qPrintable(build));
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    if (lines > 0) {
        const QString file = home.path() + "/baza/Data.vdb";
        QFile::remove(file);
        if (!vendaro::bench::WriteVdb(file, vendaro::bench::PriceList(lines))) {
            std::fprintf(stderr, "cannot write the price list\n");
            return 1;
        }
        std::printf("price list of %d lines\n", lines);
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = OneRun(binary, home.path());
        std::printf("run %d: %.1f ms\n", i + 1, ms);
        if (ms >= 0)
            times.push_back(ms);
    }
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    std::printf("start-up to main window shown: median %.1f ms, best %.1f ms, worst %.1f ms (%zu runs)\n",
                times[times.size() / 2], times.front(), times.back(), times.size());
    return 0;
}
