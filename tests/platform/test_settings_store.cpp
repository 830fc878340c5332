/*
 * Checks the settings store, an SQLite database below XDG_CONFIG_HOME, through its public
 * functions and from outside. The fixture gives each test a private config home; rawEntries(),
 * modeOf() and OtherProgram look at or change the same files as another program would, and child
 * roles run the calls in separate processes. The store stays open between calls, so
 * ResetSettingsStore() is used where a test needs the next call to open it anew. Handlers set by a
 * test capture its local variables by reference and are cleared before it ends.
 */
#include "helpers/child.h"
#include "platform/settings_store.h"
#include "testenv.h"
#include "vdb_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>
#include <sys/stat.h>

using namespace vendaro;
using vendaro::test::childRole;
using vendaro::test::OtherProgram;
using vendaro::test::runChild;
using vendaro::test::startChild;

namespace {

// The application name is stored as spelled, while section and key are folded to lower case: rows
// read back start with "Vendaro|firm|", not "vendaro|firm|".
const QString kApp = QStringLiteral("Vendaro");

// The entries as another program reads them with plain SQL.
QStringList rawEntries(const QString& path)
{
    // The handles start as null because finalize and close below run even when the open or the
    // prepare failed; SQLite accepts null in both.
    sqlite3* db = nullptr;
    QStringList out;
    sqlite3_stmt* st = nullptr;
    // Read-only, so that looking at a missing store does not create one. A failure gives an empty
    // list, just as an empty table does, and the fixed order lets tests compare whole lists.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT app, section, key, value FROM entries ORDER BY 1, 2, 3",
                              -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
    }
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still unfinalized.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

mode_t modeOf(const QString& path)
{
    struct stat st;
    // stat follows links, so a link reports its target's mode. A missing path gives 0, which fails
    // the comparisons with 0600 and 0700.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A database file made by another program with its own schema.
void makeDatabase(const QString& file, const char* sql)
{
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    OtherProgram(file).exec(sql);
}

// A private XDG_CONFIG_HOME (not yet created) for each test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        // The folder is only named here, so the first write has to create it along with the
        // program's own folder in it.
        useConfigHome(dir.filePath(QStringLiteral("config")));
    }
    void TearDown() override
    {
        // Comes before the variable is restored and before dir is destroyed, so the next test does
        // not begin with a store opened in this test's folder.
        ResetSettingsStore();
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    void useConfigHome(const QString& path) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(path)); }
    // Holds for the config home that SetUp() chose; a test that moves it elsewhere has to build
    // its own path or ask SettingsStorePath().
    QString store() const { return dir.filePath(QStringLiteral("config/Vendaro/settings.db")); }

    QTemporaryDir dir;

private:
    QByteArray oldConfig_;
};

// --- child roles ---

int putChild(const QStringList& a)
{
    return SaveSetting(kApp, a.value(0), a.value(1), a.value(2)) ? 0 : 1;
}
// The initializer runs before main() and ties the role's name to its function; the constant is
// there so that this call happens.
const bool kPutRole = childRole("settings-put", &putChild);

int getChild(const QStringList& a)
{
    std::fputs(GetSetting(kApp, a.value(0), a.value(1), QStringLiteral("<none>")).toUtf8().constData(),
               stdout);
    return 0;
}
const bool kGetRole = childRole("settings-get", &getChild);

// Waits for the start file, then writes its own keys; the exit code counts failed writes.
int hammerChild(const QStringList& a)
{
    const QString id = a.value(0);
    const int count = a.value(1).toInt();
    // Spins without sleeping, so that all the children begin writing as nearly together as
    // possible once the file appears.
    while (!QFileInfo::exists(a.value(2)))
        ;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        // The id keeps the children's keys apart: child 2 at i = 7 writes "k2-7" with the value
        // "v7".
        if (!SaveSetting(kApp, QStringLiteral("Load"), QStringLiteral("k%1-%2").arg(id).arg(i),
                         QStringLiteral("v%1").arg(i)))
            ++failures;
        // Reads back the entry of the round before, so a write that reported success but was lost
        // among the others' writes counts as a failure too.
        if (i > 0 && GetSetting(kApp, QStringLiteral("Load"), QStringLiteral("k%1-%2").arg(id).arg(i - 1))
                         != QStringLiteral("v%1").arg(i - 1))
            ++failures;
    }
    // An exit status keeps only eight bits, so 256 failures would come out as 0, a success; the
    // cap prevents that.
    return std::min(failures, 100);
}
const bool kHammerRole = childRole("settings-hammer", &hammerChild);

// The config home is not writable for this process: defaults and false, no crash.
int unwritableChild(const QStringList&)
{
    // Each step has its own exit code, so the parent's failure message shows whether the read (1),
    // the save (2) or the delete (3) went wrong.
    if (GetSetting(kApp, QStringLiteral("Setting"), QStringLiteral("НДС"), QStringLiteral("20"))
        != QLatin1String("20"))
        return 1;
    if (SaveSetting(kApp, QStringLiteral("Setting"), QStringLiteral("НДС"), QStringLiteral("18")))
        return 2;
    return DeleteSetting(kApp, QStringLiteral("Setting")) ? 3 : 0;
}
const bool kUnwritableRole = childRole("settings-unwritable", &unwritableChild);

} // namespace

TEST_F(SettingsTest, MissingGivesDefaultAndWritesOverwrite)
{
    EXPECT_EQ(GetSetting(kApp, "Setting", "НДС", "20"), QLatin1String("20"));
    EXPECT_EQ(GetSetting(kApp, "Setting", "НДС"), QString());
    EXPECT_TRUE(SaveSetting(kApp, "Setting", "НДС", "12.5"));
    EXPECT_EQ(GetSetting(kApp, "Setting", "НДС", "20"), QLatin1String("12.5"));
    EXPECT_TRUE(SaveSetting(kApp, "Setting", "НДС", "18"));
    EXPECT_EQ(GetSetting(kApp, "Setting", "НДС", "20"), QLatin1String("18"));
    // A stored empty text is a value, not a missing entry.
    EXPECT_TRUE(SaveSetting(kApp, "Setting", "НДС", ""));
    // A null QString equals an empty one, so it is the unused default "20" that proves the entry
    // was found.
    EXPECT_EQ(GetSetting(kApp, "Setting", "НДС", "20"), QString());
    // Application and section keep entries apart.
    EXPECT_TRUE(SaveSetting(kApp, "Firm", "name", "ООО Ромашка"));
    EXPECT_TRUE(SaveSetting("Other", "Firm", "name", "other"));
    // The key exists in section Firm, but looking in Setting must not find it.
    EXPECT_EQ(GetSetting(kApp, "Setting", "name", "-"), QLatin1String("-"));

    EXPECT_TRUE(DeleteSetting(kApp, "Setting", "НДС"));
    EXPECT_EQ(GetSetting(kApp, "Setting", "НДС", "20"), QLatin1String("20"));
    // Deleting what is not there counts as success; false is left for a store that cannot be used.
    EXPECT_TRUE(DeleteSetting(kApp, "Setting", "no such key"));
    EXPECT_TRUE(SaveSetting(kApp, "Firm", "inn", "7700"));
    // "name" was saved before "inn", yet the list comes back in key order, and the section matches
    // in another letter case.
    EXPECT_EQ(GetAllSettings(kApp, "firm"),
              (QList<QPair<QString, QString>>{{"inn", "7700"}, {"name", "ООО Ромашка"}}));
    // Without a key the whole section goes, but only for this application: the other one's Firm
    // entry is still read below.
    EXPECT_TRUE(DeleteSetting(kApp, "FIRM"));
    EXPECT_TRUE(GetAllSettings(kApp, "Firm").isEmpty());
    EXPECT_EQ(GetSetting("Other", "Firm", "name"), QLatin1String("other"));
}

TEST_F(SettingsTest, SectionAndKeyMatchWithoutRegardToCaseCyrillicToo)
{
    // stored is the section and key as they must stand in the file, read there by plain SQL.
    const struct {
        const char *writeSection, *writeKey, *readSection, *readKey, *stored;
    } cases[] = {
        {"Setting", "Ценник (Фирма)", "setting", "Ценник (фирма)", "setting|ценник (фирма)"},
        {"SETTING", "ценник (фирма)", "Setting", "ЦЕННИК (ФИРМА)", "setting|ценник (фирма)"},
        {"DDE", "InDDE", "dde", "indde", "dde|indde"},
        {"Firm", "Директор", "FIRM", "дИРЕКТОР", "firm|директор"},
        {"Setting", "Ёлка", "setting", "ёЛКА", "setting|ёлка"},
    };
    // The first two cases fold to the same entry, so the second overwrites the first, and its row
    // must carry the second value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writeKey);
        const QString value = QStringLiteral("by ") + QString::fromUtf8(c.writeKey);
        ASSERT_TRUE(SaveSetting(kApp, c.writeSection, c.writeKey, value));
        EXPECT_EQ(GetSetting(kApp, c.readSection, c.readKey), value);
        // One entry, stored folded, whatever spelling wrote it last.
        const QString prefix = QStringLiteral("Vendaro|%1|").arg(QString::fromUtf8(c.stored));
        QStringList matching;
        // Rows of earlier cases are still in the store, so only those with this section and key
        // are picked out.
        for (const QString& row : rawEntries(store()))
            if (row.startsWith(prefix))
                matching << row;
        EXPECT_EQ(matching, QStringList{prefix + value});
    }
    // Folding merges letter case only: е and ё stay two keys.
    ASSERT_TRUE(SaveSetting(kApp, "Setting", "елка", "e"));
    EXPECT_EQ(GetSetting(kApp, "Setting", "ЁЛКА"), QStringLiteral("by Ёлка"));
}

TEST_F(SettingsTest, FolderAndFilesAreTheOwnersOnly)
{
    const mode_t old = ::umask(0); // the modes must not rest on the user's umask
    EXPECT_TRUE(SaveSetting(kApp, "Firm", "pc", "40702810"));
    ::umask(old);
    // With the umask at 0 a plain mkdir or open would leave whatever mode it asked for, so these
    // values show that the store sets the modes itself.
    EXPECT_EQ(modeOf(QFileInfo(store()).path()), 0700u);
    // The write-ahead log and its index hold or describe the same data as the database and need
    // the same protection. They exist here because the store is still open.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        ASSERT_TRUE(QFileInfo::exists(store() + suffix));
        EXPECT_EQ(modeOf(store() + suffix), 0600u);
    }
    EXPECT_EQ(rawEntries(store()), QStringList{"Vendaro|firm|pc|40702810"});

    // A store left open to others by some earlier program is closed up at the next open.
    ResetSettingsStore();
    ::chmod(QFile::encodeName(QFileInfo(store()).path()).constData(), 0755);
    ::chmod(QFile::encodeName(store()).constData(), 0644);
    // A read is enough to reopen the store, so the modes have to be tightened on opening and not
    // only on writing.
    EXPECT_EQ(GetSetting(kApp, "Firm", "pc"), QLatin1String("40702810"));
    EXPECT_EQ(modeOf(QFileInfo(store()).path()), 0700u);
    EXPECT_EQ(modeOf(store()), 0600u);
}

TEST_F(SettingsTest, AnotherProcessWriteIsSeenAtTheNextRead)
{
    EXPECT_EQ(GetSetting(kApp, "DDE", "InDDE"), QString()); // the store is open from here on
    // The write comes from another process while this one has its connection open, so an answer
    // remembered from the read above would be stale.
    ASSERT_EQ(runChild("settings-put", {"DDE", "InDDE", "Get_Version"}).exitCode, 0);
    EXPECT_EQ(GetSetting(kApp, "DDE", "InDDE"), QLatin1String("Get_Version"));
    ASSERT_TRUE(SaveSetting(kApp, "DDE", "OutDDE", "3.0.73"));
    ASSERT_TRUE(SaveSetting(kApp, "DDE", "InDDE", ""));
    EXPECT_EQ(runChild("settings-get", {"dde", "outdde"}).out, "3.0.73");
    EXPECT_EQ(runChild("settings-get", {"DDE", "InDDE"}).out, "");
}

TEST_F(SettingsTest, ConcurrentWritersLoseNothing)
{
    constexpr int kChildren = 4, kKeys = 250;
    const QString go = dir.filePath(QStringLiteral("go"));
    // Makes the store before the children start, so they compete in writing to it and not in
    // creating it. This entry is the extra one in the count below.
    EXPECT_TRUE(SaveSetting(kApp, "Load", "parent", "0"));
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < kChildren; ++i)
        children.push_back(startChild("settings-hammer", {QString::number(i), QString::number(kKeys), go}));
    // Opening for writing creates the file, and with that all waiting children are released.
    QFile(go).open(QIODevice::WriteOnly);
    int parentFailures = 0;
    for (int i = 0; i < kKeys; ++i)
        if (!SaveSetting(kApp, "Load", QStringLiteral("kp-%1").arg(i), QStringLiteral("v%1").arg(i)))
            ++parentFailures;
    EXPECT_EQ(parentFailures, 0);
    for (auto& c : children) {
        // A child stuck on a lock fails the test after a minute instead of hanging it.
        ASSERT_TRUE(c->waitForFinished(60000));
        EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardError().constData();
    }
    const auto all = GetAllSettings(kApp, "Load");
    // Four children and the parent write 250 keys each, and one entry was there before: 5 * 250 +
    // 1 = 1251.
    EXPECT_EQ(all.size(), (kChildren + 1) * kKeys + 1);
    // "p" stands for the parent, whose keys are "kp-0" and so on. The values are checked as well,
    // since the count alone would not show one written wrong.
    for (const QString id : {"0", "1", "2", "3", "p"})
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(GetSetting(kApp, "Load", QStringLiteral("k%1-%2").arg(id).arg(i)),
                      QStringLiteral("v%1").arg(i))
                << id.toStdString() << " " << i;
}

TEST_F(SettingsTest, UnusableStoreGivesDefaultsAndFalse)
{
    // Each make() puts an obstacle where the config home should be, and error is the errno whose
    // text the handler must be given.
    const struct {
        const char* name;
        std::function<void(const QString& configHome)> make;
        int error; // the system's reason told
    } cases[] = {
        {"config home is a file",
         [](const QString& home) {
             // With a plain file as config home, no folder can be made below it.
             QFile f(home);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         ENOTDIR},
        {"store is a folder",
         [](const QString& home) { ASSERT_TRUE(QDir().mkpath(home + "/Vendaro/settings.db")); },
         EISDIR},
        {"config home a dangling link",
         [this](const QString& home) { ASSERT_TRUE(QFile::link(dir.filePath("gone"), home)); },
         ENOENT},
    };
    std::vector<std::pair<QString, QString>> told;
    SetSettingsStoreFailedHandler([&](const QString& path, const QString& reason) {
        told.emplace_back(path, reason);
    });
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = dir.filePath(QStringLiteral("bad%1").arg(n++));
        // The obstacle has to stand before the store is opened through the new path.
        c.make(home);
        useConfigHome(home);
        told.clear();
        // Four calls follow on the same unusable store, and together they may report only once.
        ResetSettingsStore();
        EXPECT_EQ(GetSetting(kApp, "Setting", "НП", "5"), QLatin1String("5"));
        EXPECT_FALSE(SaveSetting(kApp, "Setting", "НП", "7"));
        EXPECT_FALSE(DeleteSetting(kApp, "Setting", "НП"));
        EXPECT_TRUE(GetAllSettings(kApp, "Setting").isEmpty());
        // Told once, however often it is tried.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, home + "/Vendaro/settings.db");
        EXPECT_EQ(told[0].second, qt_error_string(c.error));
    }
    SetSettingsStoreFailedHandler(nullptr);
    // bad1 is the case with a folder in the store's place. Had it been given the 0600 meant for
    // the store file, its owner could no longer enter it.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("bad1/Vendaro/settings.db"))) & 0700, 0700u);

    // A folder this user may not write (under root the child runs as nobody).
    const QString locked = dir.filePath(QStringLiteral("locked"));
    // The temporary folder is opened to others so that a child running as another user can reach
    // the locked one, which nobody may write to.
    ASSERT_TRUE(QDir().mkpath(locked));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    useConfigHome(locked);
    const auto r = runChild("settings-unwritable", {}, true);
    // The exit code names the first call that did not behave: 1 for the read, 2 for the save, 3
    // for the delete.
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

// A store that SQLite finds damaged, or a link in its place, would give defaults and keep
// nothing: it goes aside under a dated name, a fresh store is made, and that is told once.
TEST_F(SettingsTest, DamagedStoreIsSetAsideAndAFreshOneMade)
{
    const QString outside = dir.filePath(QStringLiteral("outside.db"));
    // make() gets the store's path and puts something unusable there; the loop then expects the
    // same recovery in every case.
    const struct {
        const char* name;
        std::function<void(const QString& file)> make;
    } cases[] = {
        {"random bytes",
         [](const QString& file) {
             // The bytes follow a fixed formula, so a failure repeats: they start 13, 151, and the
             // file lacks the text that opens an SQLite database.
             QByteArray junk(8192, '\0');
             for (int i = 0; i < junk.size(); ++i)
                 junk[i] = char((i * 7919 + 13) % 251);
             ASSERT_TRUE(test::WriteFile(file, junk));
         }},
        {"broken pages behind a sound header",
         [](const QString& file) {
             ASSERT_TRUE(SaveSetting(kApp, "Firm", "bank", "Сбербанк"));
             // 300 values of 200 characters make about 60000 bytes, enough for the file to have
             // pages beyond those left intact below.
             for (int i = 0; i < 300; ++i)
                 ASSERT_TRUE(SaveSetting(kApp, "Load", QString::number(i), QString(200, 'x')));
             ResetSettingsStore();
             sqlite3* db = nullptr;
             sqlite3_open(QFile::encodeName(file).constData(), &db);
             // Moves the write-ahead log into the main file and empties it. Otherwise sound copies
             // of the pages could remain in the log and hide the damage.
             sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_GT(f.size(), 16384);
             // Leaves the first and last 4096 bytes alone. With 81920 bytes, 73728 are overwritten
             // from offset 4096, so the header still looks right and only deeper reads fail.
             f.seek(4096);
             f.write(QByteArray(f.size() - 8192, '\x5a'));
         }},
        // Another program's table under our table's name.
        {"entries without a value column",
         [](const QString& file) {
             // This is a sound database that merely cannot serve as the store. The other table
             // stands for data that must survive in the file set aside.
             makeDatabase(file, "CREATE TABLE entries(app, section, key); "
                                "CREATE TABLE theirs(v); INSERT INTO theirs VALUES ('kept')");
         }},
        {"entries a view",
         [](const QString& file) {
             // The view has all the expected columns, so checking the names alone would accept it,
             // but SQLite does not let rows be inserted into a plain view.
             makeDatabase(file, "CREATE TABLE t(app, section, key, value); "
                                "CREATE VIEW entries AS SELECT * FROM t");
         }},
        {"entries an index",
         [](const QString& file) {
             // SQLite keeps tables and indexes in one namespace, so with this index present no
             // table named entries can be created.
             makeDatabase(file, "CREATE TABLE t(x); CREATE INDEX entries ON t(x)");
         }},
        {"link to a file elsewhere",
         [&outside](const QString& file) {
             // The text and the 0644 mode are checked again after the loop, to show that the
             // link's target was left as it was.
             ASSERT_TRUE(test::WriteFile(outside, "not ours"));
             ::chmod(QFile::encodeName(outside).constData(), 0644);
             ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
             ASSERT_TRUE(QFile::link(outside, file));
         }},
    };
    std::vector<QString> told;
    SetSettingsStoreMovedHandler([&](const QString& aside) { told.push_back(aside); });
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useConfigHome(dir.filePath(QStringLiteral("damaged%1").arg(n++)));
        // Asked after the config home has changed, because the path follows the environment.
        const QString file = SettingsStorePath();
        c.make(file);
        // Empty stands for the link case, where there is no content of the store's own to compare;
        // the check at the end of the loop chooses by it.
        const QByteArray before = QFileInfo(file).isSymLink() ? QByteArray() : test::ReadFile(file);
        told.clear();
        // Forces the next call to open what make() left there.
        ResetSettingsStore();

        EXPECT_EQ(GetSetting(kApp, "Setting", "НП", "5"), QLatin1String("5"));
        EXPECT_TRUE(SaveSetting(kApp, "DDE", "OutDDE", "Exit"));
        // Opening again proves that the value reached the new file and that the new store is not
        // itself taken for damaged.
        ResetSettingsStore();
        EXPECT_EQ(GetSetting(kApp, "DDE", "OutDDE"), QLatin1String("Exit"));
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_EQ(modeOf(file), 0600u);

        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/settings\\.db\\.damaged-\\d{8}-\\d{6}$"))
                        .match(told[0]).hasMatch())
            << told[0].toStdString();
        // The damaged store stays in its own folder, where the user can find it.
        EXPECT_EQ(QFileInfo(told[0]).path(), QFileInfo(file).path());
        if (before.isEmpty()) {
            // The link itself was renamed, so the name set aside still points to the outside file.
            EXPECT_EQ(QFileInfo(told[0]).symLinkTarget(), outside);
        } else {
            // Every byte is kept: neither the attempt to open the file nor the move may change
            // what could still be rescued.
            EXPECT_EQ(test::ReadFile(told[0]), before);
        }
    }
    // The link's target was neither written nor opened up.
    EXPECT_EQ(test::ReadFile(outside), "not ours");
    EXPECT_EQ(modeOf(outside), 0644u);

    // A second damage on the same day gets a name of its own.
    const QString file = SettingsStorePath();
    // The config home is still that of the last case, the link, so its folder already holds one
    // store set aside.
    ResetSettingsStore();
    ASSERT_TRUE(test::WriteFile(file, QByteArray(4096, 'z')));
    told.clear();
    EXPECT_EQ(GetSetting(kApp, "DDE", "OutDDE"), QString());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(test::ReadFile(told[0]), QByteArray(4096, 'z'));
    // One is the link from the loop's last case, the other the file of "z" bytes. With System in
    // the filter, a link whose target is gone would be listed too.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({"settings.db.damaged-*"}, QDir::Files | QDir::System).size(), 2);
    SetSettingsStoreMovedHandler(nullptr);
}

// Links planted under the journal names are never written through, and nothing is opened up
// to others through a link.
TEST_F(SettingsTest, JournalLinksAreNotFollowed)
{
    const QString target = dir.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(test::WriteFile(target, "keep me"));
    ::chmod(QFile::encodeName(target).constData(), 0644);
    const QString file = store();
    // The folder is made by hand because the links have to be there before the store is first
    // opened.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    for (const char* suffix : {"-wal", "-shm"})
        ASSERT_TRUE(QFile::link(target, file + suffix));
    // This first save opens the store and needs both journal files, the moment at which a followed
    // link would overwrite the target.
    ASSERT_TRUE(SaveSetting(kApp, "Firm", "name", "ООО Ромашка"));
    EXPECT_EQ(GetSetting(kApp, "Firm", "name"), QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(test::ReadFile(target), "keep me");
    EXPECT_EQ(modeOf(target), 0644u);
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        // Real files now stand under these names with the owner's mode, so the links were replaced
        // and not merely avoided.
        EXPECT_FALSE(QFileInfo(file + suffix).isSymLink());
        EXPECT_EQ(modeOf(file + suffix), 0600u);
    }
}

TEST_F(SettingsTest, FollowsTheEnvironmentAndAReplacedFile)
{
    ASSERT_TRUE(SaveSetting(kApp, "Setting", "Scroll", "3"));
    // No reset follows, so the changed variable alone must send the next call to the other store.
    useConfigHome(dir.filePath(QStringLiteral("second")));
    EXPECT_EQ(GetSetting(kApp, "Setting", "Scroll", "1"), QLatin1String("1"));
    ASSERT_TRUE(SaveSetting(kApp, "Setting", "Scroll", "4"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("second/Vendaro/settings.db"))));
    useConfigHome(dir.filePath(QStringLiteral("config")));
    // The first store still has 3, so the 4 went to the second one only.
    EXPECT_EQ(GetSetting(kApp, "Setting", "Scroll", "1"), QLatin1String("3"));

    // Another program removed the store: the next write makes a new one, not a lost inode.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(store() + suffix);
    // An open connection can go on reading a file that was removed, so the default shows that the
    // removal itself was noticed.
    EXPECT_EQ(GetSetting(kApp, "Setting", "Scroll", "1"), QLatin1String("1"));
    ASSERT_TRUE(SaveSetting(kApp, "Setting", "Tip", "0"));
    // Read through the path, the new store has just this entry; Scroll went with the removed file.
    EXPECT_EQ(rawEntries(store()), QStringList{"Vendaro|setting|tip|0"});
}

// Dotfile set-ups link ~/.config, XDG_CONFIG_HOME or the program's own folder elsewhere: the
// store opens through them, and the mailbox's conditional write goes through them too.
TEST_F(SettingsTest, LinksOnTheWayToTheStoreAreFollowed)
{
    const QByteArray oldHome = qgetenv("HOME");
    const QString real = dir.filePath(QStringLiteral("dotfiles"));
    // Each make() puts a link at a different step of the path, and folder is where the store must
    // really appear behind it.
    const struct {
        const char* name;
        std::function<void()> make;
        QString folder; // where the store lands
    } cases[] = {
        {"XDG_CONFIG_HOME a link",
         [&] {
             ASSERT_TRUE(QDir().mkpath(real + "/xdg"));
             ASSERT_TRUE(QFile::link(real + "/xdg", dir.filePath("xdg-link")));
             useConfigHome(dir.filePath("xdg-link"));
         },
         real + "/xdg/Vendaro"},
        {"Vendaro a link",
         [&] {
             ASSERT_TRUE(QDir().mkpath(real + "/vendaro"));
             ASSERT_TRUE(QDir().mkpath(dir.filePath("cfg")));
             ASSERT_TRUE(QFile::link(real + "/vendaro", dir.filePath("cfg/Vendaro")));
             useConfigHome(dir.filePath("cfg"));
         },
         real + "/vendaro"},
        {"~/.config a link",
         [&] {
             ASSERT_TRUE(QDir().mkpath(real + "/config"));
             ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
             ASSERT_TRUE(QFile::link(real + "/config", dir.filePath("home/.config")));
             // Without the variable the config home falls back to .config below HOME, so this case
             // changes HOME as well.
             qunsetenv("XDG_CONFIG_HOME");
             qputenv("HOME", QFile::encodeName(dir.filePath("home")));
         },
         real + "/config/Vendaro"},
    };
    // Both handlers count here: a link on the way is neither damage nor a failure, so the sum has
    // to stay 0.
    int told = 0;
    SetSettingsStoreMovedHandler([&](const QString&) { ++told; });
    SetSettingsStoreFailedHandler([&](const QString&, const QString&) { ++told; });
    const SettingAddress in(kApp, QStringLiteral("DDE"), QStringLiteral("InDDE"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ResetSettingsStore();
        EXPECT_TRUE(SaveSetting(kApp, "Firm", "name", "ООО Ромашка"));
        EXPECT_TRUE(SaveSetting(in, QStringLiteral("Get_Version")));
        ResetSettingsStore();
        EXPECT_EQ(GetSetting(kApp, "Firm", "name"), QStringLiteral("ООО Ромашка"));
        // The new value is written only if the entry still holds the expected text; Replaced shows
        // that the comparison also works through the link.
        EXPECT_EQ(ReplaceSettingIf(in, StoredValue::fromText("Get_Version"), QString()),
                  ReplaceResult::Replaced);
        // The default "-" does not come back, so the entry was emptied and not deleted.
        EXPECT_EQ(GetSetting(kApp, "DDE", "InDDE", "-"), QString());
        const QFileInfo file(c.folder + "/settings.db");
        // A regular file at the far end means that the store went through the link and did not
        // replace it.
        EXPECT_TRUE(file.isFile() && !file.isSymLink());
        EXPECT_EQ(rawEntries(file.filePath()),
                  (QStringList{"Vendaro|dde|indde|", "Vendaro|firm|name|ООО Ромашка"}));
    }
    EXPECT_EQ(told, 0);
    qputenv("HOME", oldHome);
    SetSettingsStoreMovedHandler(nullptr);
    SetSettingsStoreFailedHandler(nullptr);
}

// A store another program holds when the program opens it is busy, not broken: nothing is told
// and nothing set aside, and the next call opens it.
TEST_F(SettingsTest, AStoreHeldWhileItOpensIsTriedAgainAndNotTold)
{
    ASSERT_TRUE(SaveSetting(kApp, "Firm", "name", "ООО Ромашка"));
    ResetSettingsStore();
    int told = 0;
    SetSettingsStoreFailedHandler([&](const QString&, const QString&) { ++told; });
    {
        // Without its write-ahead log the other program's lock keeps readers out too.
        OtherProgram other(store());
        other.exec("PRAGMA journal_mode=DELETE");
        other.exec("BEGIN EXCLUSIVE");
        const SettingAddress name(kApp, QStringLiteral("Firm"), QStringLiteral("name"));
        // Under the exclusive lock the store cannot be read, and with StoreWait::Never the call
        // comes back empty at once.
        EXPECT_TRUE(ReadSetting(name, StoreWait::Never).text.isEmpty());
        other.exec("COMMIT");
    }
    // The lock is gone, and the same call now finds the value without a reset, so the failed
    // attempt was not remembered.
    EXPECT_EQ(GetSetting(kApp, "Firm", "name", QString()), QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(told, 0);
    // Stores set aside have a dot after "settings.db", while the journal files have a hyphen and
    // do not match.
    EXPECT_TRUE(QDir(QFileInfo(store()).path()).entryList({QStringLiteral("settings.db.*")}).isEmpty());
    SetSettingsStoreFailedHandler(nullptr);
}

// Other programs of the user keep their own tables in the store, and may add columns to ours.
TEST_F(SettingsTest, OtherTablesAndExtraColumnsAreLeftAlone)
{
    // The table has the needed columns and one more with a default, so it must be used as it is.
    makeDatabase(store(),
                 "CREATE TABLE entries(app TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL, "
                 "value TEXT, note TEXT DEFAULT 'theirs', PRIMARY KEY (app, section, key)); "
                 "INSERT INTO entries VALUES ('Other', 'x', 'y', 'z', 'then'); "
                 "CREATE TABLE theirs(v); INSERT INTO theirs VALUES ('kept')");
    int moved = 0;
    SetSettingsStoreMovedHandler([&](const QString&) { ++moved; });
    // The insert has to name its columns: SQLite rejects four unnamed values for a table of five.
    EXPECT_TRUE(SaveSetting(kApp, "Firm", "bank", "Сбербанк"));
    EXPECT_EQ(GetSetting(kApp, "Firm", "bank"), QStringLiteral("Сбербанк"));
    EXPECT_EQ(moved, 0);
    SetSettingsStoreMovedHandler(nullptr);
    OtherProgram other(store());
    EXPECT_EQ(other.one("SELECT v FROM theirs"), QStringLiteral("kept"));
    EXPECT_EQ(other.one("SELECT note FROM entries WHERE app = 'Other'"), QStringLiteral("then"));
    // The other program's default was filled in for our row, so its column went on working.
    EXPECT_EQ(other.one("SELECT note FROM entries WHERE app = 'Vendaro'"), QStringLiteral("theirs"));
}

// While another program holds a write transaction, a call that must not wait fails at once
// (reads go on), and the batch of the exit save waits for the lock once, then names what it
// could not write.
TEST_F(SettingsTest, ABusyStoreIsWaitedForOnlyWhereTheCallAllows)
{
    const SettingAddress in(kApp, QStringLiteral("DDE"), QStringLiteral("InDDE"));
    const SettingAddress out(kApp, QStringLiteral("DDE"), QStringLiteral("OutDDE"));
    ASSERT_TRUE(SaveSetting(in, QStringLiteral("Get_Version")));
    OtherProgram other(store());
    // BEGIN IMMEDIATE takes the write lock at once and keeps it until COMMIT. In write-ahead mode
    // readers go on and do not see the new row before then.
    other.exec("BEGIN IMMEDIATE; INSERT INTO entries VALUES ('Other', 's', 'k', 'v')");

    // A wait would outlast the test's time limit.
    SetSettingsStoreBusyTimeout(std::chrono::minutes(10));
    // The read succeeds under the other's write lock, while the two writes after it must fail
    // without waiting.
    EXPECT_EQ(ReadSetting(in, StoreWait::Never).text, QStringLiteral("Get_Version"));
    EXPECT_FALSE(SaveSetting(out, QStringLiteral("Window Show"), StoreWait::Never));
    EXPECT_EQ(ReplaceSettingIf(in, StoredValue::fromText("Get_Version"), QString(), StoreWait::Never),
              ReplaceResult::Failed);

    std::vector<SettingEntry> entries;
    for (int i = 0; i < 30; ++i)
        entries.push_back({QStringLiteral("Setting"), QStringLiteral("k%1").arg(i), QString::number(i)});
    // Held throughout: one wait for the busy timeout, not one per entry.
    SetSettingsStoreBusyTimeout(std::chrono::milliseconds(200));
    QElapsedTimer t;
    t.start();
    SettingsNotWritten lost = SaveSettingEntries(kApp, entries);
    const qint64 waited = t.elapsed();
    // Nothing could be written, so all 30 entries come back for the caller to report.
    EXPECT_EQ(lost.entries.size(), entries.size());
    EXPECT_FALSE(lost.reason.isEmpty());
    // The lower bound leaves some slack under the 200 ms timeout. Waiting once per entry would
    // take 30 * 200 = 6000 ms, so staying below half of that shows a single wait.
    EXPECT_GE(waited, 150);
    EXPECT_LT(waited, 30 * 200 / 2);

    // Let go while the batch waits: it writes everything; an entry the store refuses is the
    // only one named.
    SetSettingsStoreBusyTimeout(std::chrono::seconds(20));
    // Made inside the other program's open transaction, the trigger takes effect with its COMMIT,
    // just when the waiting batch gets the lock. It refuses one key only.
    other.exec("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN new.key = 'k3' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Commits from a second thread because this one is held up in the save. The 50 ms let the
    // batch start waiting first.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        other.exec("COMMIT");
    });
    lost = SaveSettingEntries(kApp, entries);
    // Joined before the ASSERT: returning with the thread still joinable would end the whole test
    // program.
    release.join();
    ASSERT_EQ(lost.entries.size(), 1u);
    EXPECT_EQ(lost.entries[0].key, QStringLiteral("k3"));
    EXPECT_EQ(lost.reason, QStringLiteral("refused"));
    // One refused entry does not undo the others: 30 - 1 = 29 are stored, and k29 shows that those
    // after the refused k3 were written too.
    EXPECT_EQ(GetAllSettings(kApp, "Setting").size(), 29);
    EXPECT_EQ(GetSetting(kApp, "Setting", "k29"), QStringLiteral("29"));
    EXPECT_EQ(GetSetting("Other", "s", "k"), QStringLiteral("v"));
    SetSettingsStoreBusyTimeout(std::chrono::seconds(5));
}

// Another program puts a new store in place: by renaming a file over it, by replacing its
// folder, or by pointing a link on the way elsewhere. The next read sees the new store.
TEST_F(SettingsTest, AStoreReplacedAnyWayIsNoticedAtTheNextRead)
{
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(a));
    // The config home is a link to a, so that the last case can turn it to b without changing the
    // variable.
    ASSERT_TRUE(QFile::link(a, home));
    useConfigHome(home);
    // Builds a complete store with one entry, as another program would. Section and key are
    // written in lower case because plain SQL bypasses the folding.
    const auto storeWith = [](const QString& file, const char* scroll) {
        makeDatabase(file, "CREATE TABLE entries(app TEXT NOT NULL, section TEXT NOT NULL, "
                           "key TEXT NOT NULL, value TEXT, PRIMARY KEY (app, section, key))");
        OtherProgram(file).exec(
            QByteArray("INSERT INTO entries VALUES ('Vendaro', 'setting', 'scroll', '") + scroll + "')");
    };
    const struct {
        const char* name;
        std::function<void()> replace;
        const char* scroll;
    } cases[] = {
        {"file renamed over it",
         [&] {
             storeWith(dir.filePath("new.db"), "7");
             // rename puts the new file under the store's name in one step, so the open connection
             // is left with a file that no longer has that name.
             ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("new.db")).constData(),
                                QFile::encodeName(a + "/Vendaro/settings.db").constData()),
                       0);
         },
         "7"},
        {"its folder replaced",
         [&] {
             // The old store lives on, intact, under another folder name. Only a look at the path,
             // not at the open file, can show the change.
             ASSERT_TRUE(QDir().rename(a + "/Vendaro", a + "/Vendaro.old"));
             storeWith(a + "/Vendaro/settings.db", "8");
         },
         "8"},
        {"the link on the way pointed elsewhere",
         [&] {
             storeWith(b + "/Vendaro/settings.db", "9");
             // A new link is made beside the old one and renamed over it, because link creation
             // does not replace an existing name; rename acts on the link, not on its target.
             ASSERT_TRUE(QFile::link(b, dir.filePath("home.new")));
             ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("home.new")).constData(),
                                QFile::encodeName(home).constData()),
                       0);
         },
         "9"},
    };
    ASSERT_TRUE(SaveSetting(kApp, "Setting", "Scroll", "1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also makes sure that the store about to be replaced is in use, with the value of the
        // case before: 1, then 7, then 8.
        EXPECT_NE(GetSetting(kApp, "Setting", "Scroll"), QString::fromLatin1(c.scroll));
        c.replace();
        // No reset comes between the replacement and this read, so the store has to notice the
        // change by itself.
        EXPECT_EQ(GetSetting(kApp, "Setting", "Scroll"), QString::fromLatin1(c.scroll));
    }
}
