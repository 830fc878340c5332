/*
 * Tests the mailbox through which another program drives this one by way of the shared settings
 * store. Peer writes a command to indde; PollDDE() takes it, runs the body registered with
 * SetMailboxCommand(), writes the reply to outdde and then empties indde. The fixture registers
 * counting bodies, so a test sees how often a command ran, while Peer's log shows which values
 * were written and in what order. Because the log also holds Peer's own sends, a test calls
 * writes() once to discard them before the poll it wants to observe.
 */
#include "extensions/mailbox.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "testenv.h"
#include "vdb_files.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>

using namespace vendaro;

namespace {

// The other program: its own connection to the settings store, writing and reading as the
// protocol description tells it to. A log table filled by triggers records every write to the
// section, in order, whoever made it.
class Peer {
public:
    // The triggers are made on the table entries, so the store must exist before this body runs;
    // the initialiser of db_ sees to that through madeStore(). Both INSERT and UPDATE need a
    // trigger, since the first write of a key inserts its row and later ones update it.
    Peer() : db_(madeStore())
    {
        exec("CREATE TABLE IF NOT EXISTS mailbox_log(seq INTEGER PRIMARY KEY, key TEXT, value TEXT)");
        for (const char* when : {"INSERT", "UPDATE"}) {
            exec(QString("CREATE TRIGGER IF NOT EXISTS log_%1 AFTER %1 ON entries "
                         "WHEN new.section = 'dde' BEGIN "
                         "INSERT INTO mailbox_log(key, value) VALUES (new.key, new.value); END")
                     .arg(when));
        }
    }
    void exec(const QString& sql) { db_.exec(sql); }

    void send(const QString& command) { sendBytes(command.toUtf8(), false); }
    // A value as a careless program may store it: bytes that are not UTF-8, or a BLOB.
    void sendBytes(const QByteArray& v, bool blob)
    {
        // The upsert keeps one row for indde, so a second send replaces a command that is still
        // waiting. Binding as BLOB or as text changes only the stored type, and SQLite does not
        // check that bound text is valid UTF-8, so malformed bytes arrive in the store as they
        // are.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_.handle(),
                           "INSERT INTO entries(app, section, key, value) "
                           "VALUES ('Vendaro', 'dde', 'indde', ?1) "
                           "ON CONFLICT(app, section, key) DO UPDATE SET value = excluded.value",
                           -1, &st, nullptr);
        if (blob)
            sqlite3_bind_blob(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }

    // A missing row gives a null string and an emptied value an empty one; both compare equal to
    // QString(), so the tests do not tell them apart.
    QString read(const char* key)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_.handle(),
                           "SELECT value FROM entries WHERE app = 'Vendaro' AND section = 'dde' "
                           "AND key = ?1",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        QString v;
        if (sqlite3_step(st) == SQLITE_ROW)
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return v;
    }
    QString in() { return read("indde"); }
    QString out() { return read("outdde"); }

    // The writes since the last call, as "key=value".
    std::vector<QString> writes()
    {
        // Reading also empties the log, so each call starts a new period. The keys come out in
        // lower case, also for values the program saved as "OutDDE".
        std::vector<QString> all;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_.handle(), "SELECT key, value FROM mailbox_log ORDER BY seq", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            all.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
                          "=" +
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        }
        sqlite3_finalize(st);
        exec("DELETE FROM mailbox_log");
        return all;
    }

    // Makes the store refuse one kind of write, as a full disk or a lock would.
    void refuse(const QString& key, const QString& value)
    {
        // RAISE(ABORT) undoes the refused statement, and the logging triggers run after the write,
        // so a refused value leaves no log entry. Only updates are caught, which means the row
        // must already exist. The trigger has a fixed name, so allow() has to drop it before
        // refuse() is called again.
        exec(QString("CREATE TRIGGER refuse BEFORE UPDATE ON entries WHEN new.key = '%1' "
                     "AND new.value = '%2' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(key, value));
    }
    void allow() { exec("DROP TRIGGER IF EXISTS refuse"); }

private:
    // The program's own store makes the file first.
    static QString madeStore()
    {
        GetSetting("Vendaro", "DDE", "InDDE");
        return SettingsStorePath();
    }

    test::OtherProgram db_;
};

using Writes = std::vector<QString>;

// Every word from MailboxCommandWords() gets a body that only counts. A test that registers its
// own body replaces the counting one and must raise runs itself if it wants the count.
struct MailboxFixture : ::testing::Test {
    test::TempAppFolder folder;
    Program program;
    Main main;
    std::unique_ptr<Peer> peer;
    std::map<QString, int> runs;

    void SetUp() override
    {
        program.main = &main;
        peer = std::make_unique<Peer>();
        for (const QString& word : MailboxCommandWords())
            SetMailboxCommand(word, [this, word] { ++runs[word]; });
    }
    // Closes Peer's connection while the window, the program and the folder still exist.
    void TearDown() override { peer.reset(); }
};

} // namespace

TEST_F(MailboxFixture, IdlePollWritesNothing)
{
    SaveSetting("Vendaro", "DDE", "OutDDE", "Window Show");
    peer->writes();
    PollDDE();
    PollDDE();
    EXPECT_EQ(peer->writes(), Writes{});
    EXPECT_EQ(peer->out(), QString("Window Show"));
}

TEST_F(MailboxFixture, ReplyIsWrittenBeforeTheCommandIsEmptied)
{
    // The body runs inside PollDDE(), so it is the place to see the tabs disabled; after the poll
    // they must be enabled again.
    bool lockedDuringWork = false;
    SetMailboxCommand("Zakaz_Reset", [&] {
        ++runs["Zakaz_Reset"];
        lockedDuringWork = !main.SSTab1->isEnabled();
    });
    peer->send("Zakaz_Reset");
    peer->writes();
    PollDDE();
    EXPECT_EQ(runs["Zakaz_Reset"], 1);
    EXPECT_TRUE(lockedDuringWork);
    EXPECT_TRUE(main.SSTab1->isEnabled());
    // The order matters to the other program: once it sees indde empty, the reply is already in
    // outdde. Emptying first would let it read the previous reply.
    EXPECT_EQ(peer->writes(), (Writes{"outdde=Завершено", "indde="}));
    PollDDE();
    EXPECT_EQ(runs["Zakaz_Reset"], 1);
}

TEST_F(MailboxFixture, CommandsMatchExactly)
{
    // Besides other letter case and stray white space, the list has a notice ("Exit") and a reply
    // ("Завершено"), which must not pass for commands either.
    const char* const wrong[] = {"zakaz_reset", "ZAKAZ_RESET", "Zakaz_Reset ", " Zakaz_Reset",
                                 "Zakaz_Reset\n", "get_version", "Zakaz", "Exit", "Завершено"};
    for (const char* command : wrong) {
        peer->send(command);
        PollDDE();
        EXPECT_EQ(peer->out(), QString("Неверный параметр")) << command;
        EXPECT_EQ(peer->in(), QString()) << command;
    }
    EXPECT_TRUE(runs.empty() || std::all_of(runs.begin(), runs.end(),
                                            [](const auto& r) { return r.second == 0; }));
}

TEST_F(MailboxFixture, AValueThatIsNoTextIsAnsweredAndClearedOnce)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool blob;
    } cases[] = {
        {"BLOB spelling a command", "Sklad_Save", true},
        {"command with a stray byte", "Sklad_Save\xff", false},
        {"bytes that are no UTF-8", "\xc3\x28\xa0\xa1", false},
        {"encoded surrogate", "\xed\xa0\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        peer->sendBytes(c.bytes, c.blob);
        peer->writes();
        // Five polls may leave only one answer and one emptying in the log. If such a value could
        // not be recognised again and cleared, every tick would add another pair.
        for (int tick = 0; tick < 5; ++tick)
            PollDDE();
        EXPECT_EQ(runs["Sklad_Save"], 0);
        EXPECT_EQ(peer->writes(), (Writes{"outdde=Неверный параметр", "indde="}));
        EXPECT_EQ(peer->in(), QString());
    }
}

TEST_F(MailboxFixture, CommandWithoutItsSubsystemIsNotCarriedOut)
{
    // This Program is made after the fixture's and is the one PollDDE() uses from here on; with
    // the fixture's counting bodies the reply would be "Завершено".
    Program bare; // no subsystem has given a command body
    Main window;
    bare.main = &window;
    for (const QString& word : MailboxCommandWords()) {
        peer->send(word);
        PollDDE();
        EXPECT_EQ(peer->out(), QString("Неверный параметр")) << word.toStdString();
        EXPECT_EQ(peer->in(), QString());
    }
    // Registering a word that is not among the known commands is refused with false.
    EXPECT_FALSE(SetMailboxCommand("Sklad_Print", [] {}));
}

TEST_F(MailboxFixture, EachCommandTakesItsLockAndWaitWindow)
{
    struct Seen {
        bool locked = false, waitShown = false;
    };
    struct Case {
        const char* word;
        bool locked, waitShown, waitShownAfter;
    };
    // The columns are: tabs disabled while the body runs, wait window visible while it runs, wait
    // window still visible afterwards. Only Sklad_Add leaves the window open.
    const Case cases[] = {
        {"Zakaz_Reset", true, false, false},  {"Price_Update", true, true, false},
        {"Price_Reset", false, false, false}, {"Sklad_Update", true, true, false},
        {"Sklad_Save", true, true, false},    {"Sklad_Add", true, true, true},
        {"Sklad_Date", false, false, false},  {"Klient_Update", false, false, false},
        {"Book_Add", false, false, false},
    };
    for (const Case& c : cases) {
        Seen seen;
        // The body refers to this round's seen, so each word is run only in its own round.
        SetMailboxCommand(c.word, [&] {
            seen.locked = !main.SSTab1->isEnabled();
            seen.waitShown = UpdateWindow().isVisible();
        });
        // Needed between rounds: the window left open by Sklad_Add would otherwise still be
        // visible in the round of Sklad_Date, which expects none.
        HideUpdate();
        peer->send(c.word);
        PollDDE();
        EXPECT_EQ(seen.locked, c.locked) << c.word;
        EXPECT_EQ(seen.waitShown, c.waitShown) << c.word;
        // Goods income hides the wait window itself; the mailbox leaves it.
        EXPECT_EQ(UpdateWindow().isVisible(), c.waitShownAfter) << c.word;
        EXPECT_TRUE(main.SSTab1->isEnabled()) << c.word;
        EXPECT_EQ(peer->out(), QString("Завершено")) << c.word;
    }
    HideUpdate();
}

TEST(MailboxVersion, ReplyIsThreePlainNumbers)
{
    // The parts are read as numbers and filled up to three: "03.00.073" becomes 3, 0 and 73 and so
    // "3.0.73", while "3.0" gets a final 0.
    const std::pair<const char*, const char*> cases[] = {
        {"3.0.73", "3.0.73"}, {"3.0.7", "3.0.7"},   {"3.0.07", "3.0.7"},
        {"03.00.073", "3.0.73"}, {"3.0", "3.0.0"}, {"3.0.0", "3.0.0"},
    };
    for (const auto& [version, reply] : cases)
        EXPECT_EQ(VersionReply(version), QString(reply)) << version;
    EXPECT_EQ(ProgramVersion(), VersionReply(VENDARO_VERSION));
    EXPECT_EQ(ProgramVersion().split('.').size(), 3);
}

TEST_F(MailboxFixture, GetVersion)
{
    // No body is registered for this word; the mailbox answers it itself, with the version in
    // place of "Завершено".
    peer->send("Get_Version");
    PollDDE();
    EXPECT_EQ(peer->out(), ProgramVersion());
    EXPECT_EQ(peer->in(), QString());
}

TEST_F(MailboxFixture, TwoCommandsBetweenTwoTicksOnlyTheSecondRuns)
{
    // Both sends go to the same value, so the first command is overwritten and lost, not queued.
    peer->send("Price_Update");
    peer->send("Zakaz_Reset");
    PollDDE();
    EXPECT_EQ(runs["Price_Update"], 0);
    EXPECT_EQ(runs["Zakaz_Reset"], 1);
}

TEST_F(MailboxFixture, NoticeInTheSamePollReplacesTheReply)
{
    peer->send("Get_Version");
    peer->writes();
    PollDDE("Click <Tab> cur=2 prev=0");
    // The command is answered and emptied before the notice is written, so outdde ends with the
    // notice and the version can be seen only in the log.
    EXPECT_EQ(peer->writes(),
              (Writes{"outdde=" + ProgramVersion(), "indde=", "outdde=Click <Tab> cur=2 prev=0"}));
}

TEST_F(MailboxFixture, CommandWrittenBeforeStartupEndsIsDiscarded)
{
    auto& startup = program.state<StartupState>();
    // While this is not zero, a waiting command stays untouched in indde and a direct ExecDDE()
    // returns an empty string, yet notices still go out.
    startup.Starting = -1;
    peer->send("Sklad_Save");
    PollDDE();
    PollDDE("Window Show"); // a notice alone is written
    EXPECT_EQ(ExecDDE("Zakaz_Reset"), QString());
    EXPECT_EQ(runs["Sklad_Save"], 0);
    EXPECT_EQ(runs["Zakaz_Reset"], 0);
    EXPECT_EQ(peer->in(), QString("Sklad_Save"));
    EXPECT_EQ(peer->out(), QString("Window Show"));
    // The last step of start-up empties both values, then commands are taken.
    SaveSetting("Vendaro", "DDE", "InDDE", "");
    SaveSetting("Vendaro", "DDE", "OutDDE", "");
    // Cleared only after both values are empty. With Sklad_Save still in indde, the next poll
    // would carry out a command sent before the program was ready.
    startup.Starting = 0;
    peer->writes();
    PollDDE();
    EXPECT_EQ(runs["Sklad_Save"], 0);
    EXPECT_EQ(peer->out(), QString());
    EXPECT_EQ(peer->writes(), Writes{});
}

TEST_F(MailboxFixture, ExitTakesNoCommand)
{
    // The poll that announces "Exit" leaves the waiting command alone, so no work starts at
    // closing and no reply replaces the notice.
    peer->send("Sklad_Save");
    PollDDE("Exit");
    EXPECT_EQ(runs["Sklad_Save"], 0);
    EXPECT_EQ(peer->in(), QString("Sklad_Save"));
    EXPECT_EQ(peer->out(), QString("Exit"));
}

TEST_F(MailboxFixture, CommandWrittenMeanwhileIsKeptForTheNextPoll)
{
    // The new command arrives while the old one is running. The emptying that follows must
    // therefore clear indde only if it still holds "Sklad_Save"; clearing it regardless would lose
    // "Get_Version".
    SetMailboxCommand("Sklad_Save", [&] {
        ++runs["Sklad_Save"];
        peer->send("Get_Version");
    });
    peer->send("Sklad_Save");
    PollDDE();
    EXPECT_EQ(peer->out(), QString("Завершено"));
    EXPECT_EQ(peer->in(), QString("Get_Version"));
    PollDDE();
    EXPECT_EQ(peer->out(), ProgramVersion());
    EXPECT_EQ(peer->in(), QString());
    EXPECT_EQ(runs["Sklad_Save"], 1);
    // indde is empty by now and no longer holds the word given, so ClearMailboxCommand() reports
    // Changed.
    EXPECT_EQ(ClearMailboxCommand("Get_Version"), ClearResult::Changed);
}

TEST_F(MailboxFixture, FailedWritesAreRetriedWithoutRunningTheCommandAgain)
{
    struct Case {
        const char* refusedKey;
        const char* refusedValue;
    };
    // The emptying refused, and the reply refused (then the emptying waits for it).
    for (const Case& c : {Case{"indde", ""}, Case{"outdde", "Завершено"}}) {
        runs.clear();
        // Removes the reply of the previous round, so that each round starts without an answer.
        SaveSetting("Vendaro", "DDE", "OutDDE", "");
        peer->send("Book_Add");
        peer->refuse(c.refusedKey, c.refusedValue);
        // The first poll runs the body; the next two find the same text in indde but may only
        // retry the missing writes. Running a command again because its answer failed would, for
        // example, add a record twice.
        PollDDE();
        PollDDE();
        PollDDE("Window Hide");
        EXPECT_EQ(runs["Book_Add"], 1) << c.refusedKey;
        EXPECT_EQ(peer->in(), QString("Book_Add")) << c.refusedKey;
        peer->allow();
        PollDDE();
        EXPECT_EQ(peer->in(), QString()) << c.refusedKey;
        EXPECT_EQ(runs["Book_Add"], 1) << c.refusedKey;
        PollDDE();
        EXPECT_EQ(runs["Book_Add"], 1) << c.refusedKey;
    }
    // The held-back reply is written in the end, even though a poll with the notice "Window Hide"
    // came in between.
    EXPECT_EQ(peer->out(), QString("Завершено"));
}

TEST_F(MailboxFixture, NoCommandIsTakenDuringALongOperation)
{
    {
        // Commands wait as long as this object lives, and the closing brace of the block ends the
        // operation. Notices are not held back, as the "Window Hide" in outdde shows.
        LongOperation operation;
        peer->send("Sklad_Add");
        PollDDE();
        PollDDE("Window Hide");
        // The logo button's direct call waits too.
        EXPECT_EQ(ExecDDE("Zakaz_Reset"), QString());
        EXPECT_EQ(ExecDDE("Zakaz_Reset"), QString());
        EXPECT_EQ(runs["Sklad_Add"], 0);
        EXPECT_EQ(runs["Zakaz_Reset"], 0);
        EXPECT_EQ(peer->in(), QString("Sklad_Add"));
        EXPECT_EQ(peer->out(), QString("Window Hide"));
    }
    peer->writes();
    // One poll carries out both the postponed direct call and the command waiting in the mailbox.
    PollDDE();
    EXPECT_EQ(runs["Zakaz_Reset"], 1); // once, though called twice
    EXPECT_EQ(runs["Sklad_Add"], 1);
    // The direct call's reply goes nowhere; the mailbox command's is written.
    EXPECT_EQ(peer->writes(), (Writes{"outdde=Завершено", "indde="}));
    HideUpdate();
}

TEST_F(MailboxFixture, DirectCallWritesNothing)
{
    peer->writes();
    // A direct call returns its reply to the caller and leaves the store alone, but follows the
    // same exact spelling as the mailbox.
    EXPECT_EQ(ExecDDE("Zakaz_Reset"), QString("Завершено"));
    EXPECT_EQ(ExecDDE("Get_Version"), ProgramVersion());
    EXPECT_EQ(ExecDDE("zakaz_reset"), QString("Неверный параметр"));
    EXPECT_EQ(runs["Zakaz_Reset"], 1);
    EXPECT_EQ(peer->writes(), Writes{});
}

TEST_F(MailboxFixture, NoticeDuringACommandIsReplacedByItsReply)
{
    // The tab click arrives while the command yields; the command is not taken twice.
    SetMailboxCommand("Sklad_Update", [&] {
        // While this body runs, indde still holds "Sklad_Update", since it is emptied only after
        // the reply. The nested polls must therefore pass on the notice without starting the
        // command again, and the nested direct call returns nothing and waits.
        ++runs["Sklad_Update"];
        PollDDE("Click <Tab> cur=1 prev=0");
        PollDDE();
        EXPECT_EQ(ExecDDE("Price_Reset"), QString());
    });
    peer->send("Sklad_Update");
    peer->writes();
    PollDDE();
    EXPECT_EQ(runs["Sklad_Update"], 1);
    EXPECT_EQ(peer->writes(),
              (Writes{"outdde=Click <Tab> cur=1 prev=0", "outdde=Завершено", "indde="}));
    // The next poll runs the Price_Reset that was asked for inside the command.
    PollDDE();
    EXPECT_EQ(runs["Price_Reset"], 1);
    EXPECT_EQ(runs["Sklad_Update"], 1);
}

TEST_F(MailboxFixture, TimerTakesTheCommand)
{
    InstallMailbox();
    ASSERT_TRUE(program.hooks.PollDDE);
    ASSERT_TRUE(program.hooks.ExecDDE);
    EXPECT_EQ(program.hooks.ExecDDE("Get_Version"), ProgramVersion());
    auto* timer = program.state<MailboxState>().timer.get();
    ASSERT_TRUE(timer && timer->isActive());
    EXPECT_EQ(timer->interval(), 10);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);

    peer->send("Zakaz_Reset");
    QElapsedTimer t;
    t.start();
    // Waits on indde because it is emptied last: once it is empty, the reply is there too. The
    // limit of five seconds turns a timer that does not fire into a failed check, not an endless
    // loop.
    while (peer->in() != QString() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(peer->in(), QString());
    EXPECT_EQ(peer->out(), QString("Завершено"));
    EXPECT_EQ(runs["Zakaz_Reset"], 1);
    program.hooks.PollDDE("Window Show");
    EXPECT_EQ(peer->out(), QString("Window Show"));
}

TEST_F(MailboxFixture, AFailedOperationIsRepliedWithItsMessage)
{
    bool fail = true;
    // The body returns normally in both cases; a failure is reported only through
    // MailboxCommandFailed(), whose text follows "Ошибка: " in the reply. Changing fail switches
    // the outcome without registering a new body.
    SetMailboxCommand("Sklad_Add", [&] {
        if (fail)
            MailboxCommandFailed(QStringLiteral("Не удалось записать файл склада"));
    });
    peer->send("Sklad_Add");
    PollDDE();
    EXPECT_EQ(peer->out(), QStringLiteral("Ошибка: Не удалось записать файл склада"));
    // The next command that succeeds is answered as usual.
    fail = false;
    // The failure belongs to one command only, so the same word now gets the usual reply.
    peer->send("Sklad_Add");
    PollDDE();
    EXPECT_EQ(peer->out(), QStringLiteral("Завершено"));
    // Outside a command a failure report changes nothing.
    MailboxCommandFailed(QStringLiteral("ничего"));
    peer->send("Sklad_Add");
    PollDDE();
    EXPECT_EQ(peer->out(), QStringLiteral("Завершено"));
    // Not one of the words that were given a body, so it is answered as an unknown command.
    peer->send("Klient_Load");
    PollDDE();
    EXPECT_EQ(peer->out(), QStringLiteral("Неверный параметр"));
}

// While another program holds a write transaction, nothing waits for it (a wait here would
// outlast the test's time limit): the command is carried out once, its reply and emptying
// follow at the first tick after the lock is let go, and a notice meanwhile is skipped.
TEST_F(MailboxFixture, ABusyStoreDelaysTheReplyAndSkipsTheNotice)
{
    SetSettingsStoreBusyTimeout(std::chrono::minutes(10));
    // Sent before the transaction opens. Peer writes over the same connection, so a command sent
    // after BEGIN would stay invisible to the program until COMMIT.
    peer->send("Sklad_Save");
    // IMMEDIATE takes the write lock at once, so every write of the program fails from here to
    // COMMIT, while it can still read the command.
    peer->exec("BEGIN IMMEDIATE");
    peer->exec("INSERT INTO entries VALUES ('Other', 'held', 'by', 'them')");
    PollDDE();
    PollDDE("Window Hide");
    PollDDE();
    // Three polls under the lock, but one run: the command counts as carried out although neither
    // its reply nor its emptying could be stored.
    EXPECT_EQ(runs["Sklad_Save"], 1);
    peer->exec("COMMIT");
    peer->writes();
    PollDDE();
    EXPECT_EQ(peer->writes(), (Writes{"outdde=Завершено", "indde="}));
    PollDDE();
    EXPECT_EQ(runs["Sklad_Save"], 1);
    SetSettingsStoreBusyTimeout(std::chrono::seconds(5));
}

// A settings home reached through links (a linked ~/.config, as dotfile set-ups make it):
// the mailbox takes, answers and empties the command all the same.
TEST_F(MailboxFixture, CommandsComeThroughALinkedSettingsHome)
{
    // Closes the connection to the old store before the settings home is changed.
    peer.reset();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("dotfiles/config")));
    ASSERT_TRUE(QFile::link(dir.filePath("dotfiles/config"), dir.filePath("config")));
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // The path set is the link, not the folder behind it. The store is reset afterwards so that it
    // opens at the new place. From here on the checks are EXPECTs, so a failed one still reaches
    // the lines that restore the old home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    ResetSettingsStore();
    peer = std::make_unique<Peer>();
    peer->send("Get_Version");
    peer->writes();
    PollDDE();
    EXPECT_EQ(peer->writes(), (Writes{"outdde=" + ProgramVersion(), "indde="}));
    // The file must lie in the folder the link points to, which shows that the link was followed
    // and not replaced.
    EXPECT_TRUE(QFileInfo(dir.filePath("dotfiles/config/Vendaro/settings.db")).isFile());
    peer.reset();
    qputenv("XDG_CONFIG_HOME", old);
    ResetSettingsStore();
}
