// The 10 ms mailbox poll when nothing waits, against its floor: the same query on a plain
// SQLite connection of its own (statement prepared once, names bound as UTF-8). Whatever the
// poll costs beyond its query (noticing a replaced store, folding names, the program's state)
// shows in the ratio. The two runs alternate, ten rounds of 20,000 polls each.
#include "extensions/mailbox.h"
#include "platform/settings_store.h"
#include "shell/program.h"
#include "timing.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

using namespace vendaro;
using namespace vendaro::bench;

namespace {

constexpr int kRounds = 10;
constexpr int kPolls = 20000;

// Microseconds a call, over one round.
template <typename F>
double perCall(F&& f)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < kPolls; ++i)
        f();
    return MsSince(t0) * 1000.0 / kPolls;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QCoreApplication app(argc, argv);
    Program program;
    // A store as a running program has it: other entries beside the mailbox's.
    for (int i = 0; i < 50; ++i)
        SaveSetting(kSettingsApp, QStringLiteral("Setting"), QStringLiteral("Ключ %1").arg(i), QString::number(i));
    SaveSetting(kSettingsApp, QStringLiteral("DDE"), QStringLiteral("InDDE"), QString());

    sqlite3* db = nullptr;
    sqlite3_open_v2(SettingsStorePath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db, "SELECT value FROM entries WHERE app = ?1 AND section = ?2 AND key = ?3", -1,
                       SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    volatile int sink = 0;
    const auto floor = [&] {
        sqlite3_bind_text(st, 1, "Vendaro", 7, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "dde", 3, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "indde", 5, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            sink = sink + sqlite3_column_bytes(st, 0);
        sqlite3_reset(st);
    };
    const auto poll = [] { PollDDE(); };

    // Warm both before measuring.
    perCall(floor);
    perCall(poll);
    std::vector<double> polls, floors;
    for (int r = 0; r < kRounds; ++r) {
        const auto [p, f] = TimedPair(r % 2 == 0, [&] { return perCall(poll); }, [&] { return perCall(floor); });
        polls.push_back(p);
        floors.push_back(f);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);

    const double p = Median(polls), f = Median(floors);
    std::printf("idle poll: median %.2f us a poll over %d rounds of %d\n", p, kRounds, kPolls);
    std::printf("floor (the same query, prepared, on a plain connection): median %.2f us\n", f);
    std::printf("ratio %.2f times (goal: at most 1.5)\n", p / f);
    return p / f <= 1.5 ? 0 : 1;
}
