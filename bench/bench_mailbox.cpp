// Time from a command written into the mailbox to its reply read back, as another program
// sees it: the program's side runs its 10 ms poll in the message loop, the other program is a
// thread with its own connection to the settings store. Prints the median and the spread over
// 200 commands.
#include "extensions/mailbox.h"
#include "platform/settings_store.h"
#include "shell/program.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kCommands = 200;

// Plays the other program with its own database connection. Both statements are prepared once and
// reused, so each must be reset after use before it can be bound again.
class Peer {
public:
    explicit Peer(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &db_);
        // Waits up to 5 seconds for a lock held by the program's connection instead of failing at
        // once.
        sqlite3_busy_timeout(db_, 5000);
        // Inserts the command row or, when it exists, replaces its value, so the mailbox holds one
        // command at a time.
        sqlite3_prepare_v2(db_,
                           "INSERT INTO entries(app, section, key, value) "
                           "VALUES ('Vendaro', 'dde', 'indde', ?1) "
                           "ON CONFLICT(app, section, key) DO UPDATE SET value = excluded.value",
                           -1, &send_, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT value FROM entries WHERE app = 'Vendaro' AND section = 'dde' "
                           "AND key = ?1",
                           -1, &read_, nullptr);
    }
    ~Peer()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        sqlite3_finalize(send_);
        sqlite3_finalize(read_);
        sqlite3_close(db_);
    }
    void send(const char* command)
    {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay valid
        // until the step is done.
        sqlite3_bind_text(send_, 1, command, -1, SQLITE_STATIC);
        sqlite3_step(send_);
        sqlite3_reset(send_);
    }
    std::string read(const char* key)
    {
        sqlite3_bind_text(read_, 1, key, -1, SQLITE_STATIC);
        std::string v;
        // A missing row gives an empty string, the same as an empty value. The text is copied
        // before the reset, which invalidates the column pointer and ends the read, so that it
        // holds up no writer and the next call sees fresh data.
        if (sqlite3_step(read_) == SQLITE_ROW)
            v = reinterpret_cast<const char*>(sqlite3_column_text(read_, 0));
        sqlite3_reset(read_);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* send_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    // Must precede the QApplication and the Program, so that the settings go to the temporary
    // folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);

    vendaro::Program program;
    vendaro::SaveSetting("Vendaro", "DDE", "InDDE", "");
    vendaro::InstallMailbox();
    const QString store = vendaro::SettingsStorePath();
    const std::string version = vendaro::ProgramVersion().toStdString();

    // Filled only by the peer thread and read here only after wait(), so the vectors need no lock.
    std::vector<double> ms, roundTrip;
    std::atomic<int> wrong{0};
    QThread* peerThread = QThread::create([&] {
        Peer peer(store);
        // The fixed seed repeats the same delays, 0 to 11,999 microseconds, on every run; that
        // range is wider than one 10 ms poll.
        std::mt19937 rng(73);
        for (int i = 0; i < kCommands; ++i) {
            // Spread the writes over the poll's phase.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12000));
            const auto start = std::chrono::steady_clock::now();
            peer.send("Get_Version");
            // Written once its commit has returned (the other program's own sync included
            // in the round trip only).
            const auto t0 = std::chrono::steady_clock::now();
            // An emptied command slot is taken as the sign that the reply is ready, so this relies
            // on the reply being stored before the slot is cleared. The 100 microsecond sleep
            // limits how finely the end is seen.
            while (!peer.read("indde").empty())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            const std::string reply = peer.read("outdde");
            const auto t1 = std::chrono::steady_clock::now();
            if (reply != version)
                ++wrong;
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            roundTrip.push_back(std::chrono::duration<double, std::milli>(t1 - start).count());
        }
    });
    // The signal comes from the peer thread, so quit is queued to this one and is still delivered
    // if the peer ends before exec() starts.
    QObject::connect(peerThread, &QThread::finished, &app, &QCoreApplication::quit);
    peerThread->start();
    app.exec();
    // The finished signal is sent shortly before the thread has really ended, and a QThread must
    // not be deleted while it runs.
    peerThread->wait();
    delete peerThread;

    auto report = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        // Picks an element without interpolating: with 200 values the median is index 99 (99.5 cut
        // down) and p90 is index 179. The list must not be empty.
        auto at = [&](double q) { return v[size_t(q * double(v.size() - 1))]; };
        std::printf("%s, %d commands: median %.2f ms, p90 %.2f ms, min %.2f ms, max %.2f ms\n",
                    what, int(v.size()), at(0.5), at(0.9), v.front(), v.back());
        return at(0.5);
    };
    const double median = report("command written to reply read", ms);
    report("round trip with the sender's own write", roundTrip);
    std::printf("wrong replies: %d\n", wrong.load());
    // The exit code tells a calling script the result: 0 needs a median below 15 ms and no wrong
    // reply.
    return median < 15.0 && wrong == 0 ? 0 : 1;
}
