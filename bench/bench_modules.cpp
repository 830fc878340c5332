// The module host's three budgets: a 10 MB module copied into the private folder and its
// signature verified (80 ms), the module tree built from 1,000 files (50 ms), the
// installation check rebuilt (20 ms). Prints the median of 15 runs of each.
// Run: QT_QPA_PLATFORM=offscreen ./bench_modules
#include "extensions/check.h"
#include "extensions/modules.h"
#include "extensions/sigfile.h"
#include "extensions/signature.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace vendaro;
using namespace vendaro::bench;

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

template <class F> double MedianOf(int runs, F&& f)
{
    std::vector<double> ms;
    for (int k = 0; k < runs; ++k) {
        const auto t0 = Clock::now();
        f();
        ms.push_back(MsSince(t0));
    }
    return Median(ms);
}

void Report(const char* what, double ms, double budget)
{
    std::printf("%-44s %8.2f ms  (budget %.0f ms) %s\n", what, ms, budget, ms <= budget ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VENDARO_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    Program program;
    Main main;
    program.main = &main;
    BuildModuleTab(main);
    BuildControlTab(main);
    const QString root = home.path() + '/';

    // A 10 MB module signed by a key of a key file.
    QByteArray pk, sk;
    sig::MakeKeyPair(&pk, &sk);
    Write(root + "keys", pk.toBase64() + '\n');
    program.state<SignatureState>().keyFiles = QStringList{root + "keys"};
    QByteArray module(10 * 1024 * 1024, '\0');
    std::mt19937 rng(7);
    for (char& c : module)
        c = char(rng());
    const QString path = root + paths::kModulesActiveX + "big.so";
    Write(path, module);
    Write(path + ".sig", sig::SignatureText(module, {"bench", "", "", "big.so", "", ""}, sk));
    bool trusted = true;
    const double copy = MedianOf(15, [&] { trusted &= CopyAndVerify(path).trusted; });
    Report("10 MB module copied and verified", copy, 80);
    if (!trusted)
        std::printf("  the signature did not hold!\n");
    QDir(PrivateModuleRoot()).removeRecursively();

    for (int k = 0; k < 1000; ++k)
        Write(root + paths::kModulesKelvo + QStringLiteral("macro_%1.kvs").arg(k), "x");
    const double tree = MedianOf(15, [] { LoadModuleTree(); });
    Report("module tree of 1,000 files", tree, 50);

    const double check = MedianOf(15, [] { ShowControlList(); });
    Report("installation check rebuilt", check, 20);
    program.main = nullptr;
    return 0;
}
