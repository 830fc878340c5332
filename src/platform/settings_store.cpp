#include "platform/settings_store.h"

#include "platform/whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendaro {

namespace {

std::atomic<int> g_busyTimeoutMs{5000};

QString configHome()
{
    // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory rules say.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + "/.config");
}

QString storePath() { return configHome() + "/Vendaro/settings.db"; }

// The store holds the firm's bank details: only its owner may read it. Opened without
// following a link, so that a link planted in the folder never hands its target our mode.
void restrictMode(const QByteArray& path, bool folder)
{
    const mode_t mode = folder ? 0700 : 0600;
    const int fd = ::open(path.constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) == folder && (st.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
    ::close(fd);
}

bool isLink(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool exists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// SQLite's answer to a file that is no database, or one whose pages are broken.
bool isDamage(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// True when the opened file is not a sound database.
bool damaged(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    bool bad = isDamage(rc);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            bad = !p || qstrcmp(p, "ok") != 0;
        } else {
            bad = isDamage(rc);
        }
    }
    sqlite3_finalize(st);
    return bad;
}

// Moves the store and its journal files to a dated name beside it; gives that name, or the
// empty text when nothing could be moved.
QString moveAside(const QString& path, QString* reason)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; exists(QFile::encodeName(aside)); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(aside);
    // rename() moves a link itself, never its target.
    if (::rename(from.constData(), to.constData()) != 0) {
        *reason = SystemReason(errno);
        return QString();
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (exists(from + suffix))
            ::rename((from + suffix).constData(), (to + suffix).constData());
    }
    return aside;
}

// Makes a folder and the ones above it that are missing, following links on the way; the
// new folder itself is the owner's only. False with the system's reason when it cannot.
bool makeFolder(const QString& path, QString* reason)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    if (::stat(p.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        *reason = SystemReason(ENOTDIR);
        return false;
    }
    for (qsizetype end = p.indexOf('/', 1);; end = p.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? p : p.left(end);
        if (::mkdir(part.constData(), 0777) != 0) {
            const int error = errno;
            if (error != EEXIST) {
                *reason = SystemReason(error);
                return false;
            }
            // There already: a folder, a link to one, or something else in the way.
            const int found = ::stat(part.constData(), &st) != 0 ? errno
                              : S_ISDIR(st.st_mode)               ? 0
                                                                  : ENOTDIR;
            if (found != 0) {
                *reason = SystemReason(found);
                return false;
            }
        }
        if (end < 0)
            break;
    }
    restrictMode(p, true);
    return true;
}

// A name a caller asked for, as it is stored.
QByteArray folded(const QString& name) { return name.toCaseFolded().toUtf8(); }

void bindBytes(sqlite3_stmt* st, int i, const QByteArray& s)
{
    // Every caller keeps `s` alive until the statement is reset.
    sqlite3_bind_text(st, i, s.constData(), int(s.size()), SQLITE_STATIC);
}

void bindAddress(sqlite3_stmt* st, const SettingAddress& a, bool withKey)
{
    bindBytes(st, 1, a.app());
    bindBytes(st, 2, a.section());
    if (withKey)
        bindBytes(st, 3, a.key());
}

QString columnText(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

std::function<void(const QString&)>& movedHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

std::function<void(const QString&, const QString&)>& failedHandler()
{
    static std::function<void(const QString&, const QString&)> handler;
    return handler;
}

// An environment variable as last seen, compared without making a copy of it.
class EnvValue {
public:
    explicit EnvValue(const char* name) : name_(name) {}
    bool unchanged() const
    {
        const char* v = std::getenv(name_);
        return v ? set_ && text_ == v : !set_;
    }
    void take()
    {
        const char* v = std::getenv(name_);
        set_ = v != nullptr;
        text_ = v ? v : "";
    }

private:
    const char* name_;
    bool set_ = false;
    std::string text_;
};

// Hears, without a call per use, when a folder on the way to the store or the store's own name
// changes: the folder as written and as its links resolve, each watched for the next name on
// the way. What it cannot watch it reports as changed every time.
class PathWatch {
public:
    ~PathWatch() { stop(); }
    PathWatch() = default;
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;

    void start(const QByteArray& folder, const QByteArray& fileName)
    {
        stop();
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0)
            return;
        bool ok = addWay(folder, fileName);
        char resolved[PATH_MAX];
        if (ok && ::realpath(folder.constData(), resolved))
            ok = addWay(QByteArray(resolved), fileName);
        if (!ok)
            stop();
    }

    void stop()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        next_.clear();
    }

    // True when a watched name may have changed since the last call.
    bool changed()
    {
        if (fd_ < 0)
            return true;
        bool any = false;
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                any = any || concerns(*e);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return any;
    }

private:
    static constexpr uint32_t kMask =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

    bool addWay(const QByteArray& folder, const QByteArray& fileName)
    {
        std::vector<QByteArray> names;
        for (const QByteArray& part : folder.split('/'))
            if (!part.isEmpty())
                names.push_back(part);
        names.push_back(fileName);
        QByteArray dir = "/";
        for (size_t i = 0; i < names.size(); ++i) {
            // A folder met twice keeps one watch; it listens for both names.
            const int wd = ::inotify_add_watch(fd_, dir.constData(), kMask);
            if (wd < 0)
                return false;
            next_.emplace(wd, names[i]);
            dir += (i ? "/" : "") + names[i];
        }
        return true;
    }

    bool concerns(const inotify_event& e) const
    {
        if (e.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
            return true;
        if (e.len == 0)
            return false;
        const auto [from, to] = next_.equal_range(e.wd);
        return std::any_of(from, to, [&](const auto& n) { return qstrcmp(n.second, e.name) == 0; });
    }

    int fd_ = -1;
    std::multimap<int, QByteArray> next_;
};

class Store {
public:
    ~Store() { close(); }

    enum { Get, Put, DeleteKey, DeleteSection, All, ReplaceIf, StatementCount };

    // One statement, its parameters set by `bind`, run under the store's lock; `rows` sees each
    // result row, `changes` the rows it changed. False when the store is unusable or the
    // statement fails.
    template <typename Bind, typename OnRow>
    bool run(int which, StoreWait wait, Bind&& bind, OnRow&& rows, int* changes = nullptr)
    {
        Told told;
        bool ok = false;
        {
            QMutexLocker lock(&mutex_);
            waitFor(wait);
            if (ensureOpen()) {
                sqlite3_stmt* st = stmts_[which];
                bind(st);
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                    rows(st);
                if (changes)
                    *changes = sqlite3_changes(db_);
                // Resetting ends the read transaction, so the next read sees other writers' changes.
                sqlite3_reset(st);
                // Damaged under us by another program: the next call reopens, and sets it aside.
                if (isDamage(rc))
                    close();
                ok = rc == SQLITE_DONE;
            }
            takeTold(told);
        }
        tell(told);
        return ok;
    }

    SettingsNotWritten saveAll(const QString& app, const std::vector<SettingEntry>& entries)
    {
        SettingsNotWritten result;
        Told told;
        {
            QMutexLocker lock(&mutex_);
            // The one wait: for the store to open and for the write lock.
            waitFor(StoreWait::Busy);
            result.reason = writeAll(app, entries, result.entries);
            takeTold(told);
        }
        tell(told);
        return result;
    }

    void close()
    {
        for (sqlite3_stmt*& st : stmts_) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
        watch_.stop();
    }

    void reset()
    {
        QMutexLocker lock(&mutex_);
        close();
        failureTold_ = false;
    }

private:
    // What is to be told once the lock is let go: the one told may well read the store.
    struct Told {
        std::vector<QString> moved;
        QString failedPath, failedReason;
    };

    void takeTold(Told& told)
    {
        told.moved = std::exchange(moved_, {});
        if (!failure_.isEmpty()) {
            told.failedPath = QFile::decodeName(fileName_);
            told.failedReason = std::exchange(failure_, {});
        }
    }

    static void tell(const Told& told)
    {
        for (const QString& aside : told.moved) {
            if (movedHandler())
                movedHandler()(aside);
            else
                qWarning("settings store was damaged and moved to %s", qPrintable(aside));
        }
        if (told.failedPath.isEmpty())
            return;
        if (failedHandler())
            failedHandler()(told.failedPath, told.failedReason);
        else
            qWarning("settings store %s cannot be opened: %s", qPrintable(told.failedPath),
                     qPrintable(told.failedReason));
    }

    QString writeAll(const QString& app, const std::vector<SettingEntry>& entries,
                     std::vector<SettingEntry>& notWritten)
    {
        const auto none = [&](const QString& reason) {
            notWritten = entries;
            return reason;
        };
        if (!ensureOpen())
            return none(lastReason_);
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return none(QString::fromUtf8(sqlite3_errmsg(db_)));
        // The write lock is ours: nothing more to wait for.
        waitFor(StoreWait::Never);
        QString reason;
        sqlite3_stmt* st = stmts_[Put];
        for (const SettingEntry& e : entries) {
            const SettingAddress address(app, e.section, e.key);
            const QByteArray v = e.value.toUtf8();
            bindAddress(st, address, true);
            bindBytes(st, 4, v);
            if (sqlite3_step(st) != SQLITE_DONE) {
                notWritten.push_back(e);
                reason = QString::fromUtf8(sqlite3_errmsg(db_));
            }
            sqlite3_reset(st);
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            reason = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return none(reason);
        }
        return reason;
    }

    void waitFor(StoreWait wait)
    {
        deadline_ = wait == StoreWait::Never
                        ? std::chrono::steady_clock::time_point::min()
                        : std::chrono::steady_clock::now() + std::chrono::milliseconds(g_busyTimeoutMs);
    }

    // SQLite's busy handler: sleeps a little and tries again until the call's deadline.
    static int onBusy(void* self, int count)
    {
        static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25};
        const auto deadline = static_cast<Store*>(self)->deadline_;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return 0;
        const auto delay = std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(kDelaysMs[std::min(count, 6)]), deadline - now);
        std::this_thread::sleep_for(delay);
        return 1;
    }

    bool sameFile() const
    {
        struct stat st;
        return ::stat(fileName_.constData(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
    }

    bool ensureOpen()
    {
        if (db_ && xdg_.unchanged() && home_.unchanged()) {
            // The file is looked at again only when a name on its way has changed.
            if (!watch_.changed() || sameFile())
                return true;
            // Replaced: SQLite leaves the old file's journal at the path for the new file to
            // take as its own. Emptied first, through the old file's own handle.
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        close();
        xdg_.take();
        home_.take();
        return open();
    }

    // Told once, until the store opens again.
    bool failed(const QString& reason)
    {
        close();
        lastReason_ = reason;
        if (!failureTold_) {
            failureTold_ = true;
            failure_ = reason;
        }
        return false;
    }

    // Opens the file at the store's place, making it when there is none.
    bool openFile(QString* reason)
    {
        // SQLite would write its journals through a link planted under their names.
        for (const char* suffix : {"-wal", "-shm"}) {
            if (isLink(fileName_ + suffix))
                ::unlink((fileName_ + suffix).constData());
        }
        // Created here with its final mode; SQLite gives -wal and -shm the mode of the file.
        // O_EXCL makes it without following a link.
        const int fd = ::open(fileName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        for (const char* suffix : {"", "-wal", "-shm"})
            restrictMode(fileName_ + suffix, false);
        // Links in the folders on the way are followed (a linked ~/.config is common); the file
        // itself was looked at just before. SQLite's no-follow flag would refuse them all.
        const int rc = sqlite3_open_v2(fileName_.constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const int error = db_ ? sqlite3_system_errno(db_) : 0;
            *reason = error ? SystemReason(error)
                            : QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
            close();
            return false;
        }
        sqlite3_busy_handler(db_, &Store::onBusy, this);
        return true;
    }

    bool setAside(QString* reason)
    {
        const QString aside = moveAside(QFile::decodeName(fileName_), reason);
        if (aside.isEmpty())
            return false;
        moved_.push_back(aside);
        return true;
    }

    enum class Verdict { Sound, Unsound, Busy, Failed };

    // A damaged store, or one whose `entries` is no table of ours, would give defaults and keep
    // nothing. Other tables and extra columns of other programs are theirs.
    Verdict prepare(QString* reason)
    {
        if (damaged(db_))
            return Verdict::Unsound;
        // A read-only store still reads; the writes here fail harmlessly then.
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS entries("
                     "app TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL, value TEXT, "
                     "PRIMARY KEY (app, section, key))",
                     nullptr, nullptr, nullptr);
        static const char* const sql[StatementCount] = {
            "SELECT value FROM entries WHERE app = ?1 AND section = ?2 AND key = ?3",
            "INSERT INTO entries(app, section, key, value) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT(app, section, key) DO UPDATE SET value = excluded.value",
            "DELETE FROM entries WHERE app = ?1 AND section = ?2 AND key = ?3",
            "DELETE FROM entries WHERE app = ?1 AND section = ?2",
            "SELECT key, value FROM entries WHERE app = ?1 AND section = ?2 ORDER BY key",
            "UPDATE entries SET value = ?4 WHERE app = ?1 AND section = ?2 AND key = ?3 "
            "AND value = ?5",
        };
        for (int i = 0; i < StatementCount; ++i) {
            const int rc = sqlite3_prepare_v3(db_, sql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                              &stmts_[i], nullptr);
            if (rc == SQLITE_OK)
                continue;
            *reason = QString::fromUtf8(sqlite3_errmsg(db_));
            // A store another program holds just now is tried again at the next call.
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
                return Verdict::Busy;
            // A plain error is the schema's; a failing file is no reason to set it aside.
            return rc == SQLITE_ERROR && sqlite3_db_readonly(db_, "main") == 0 ? Verdict::Unsound
                                                                                 : Verdict::Failed;
        }
        // Only now: a store set aside keeps its bytes as they were.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        return Verdict::Sound;
    }

    bool open()
    {
        const QFileInfo store(storePath());
        const QString folder = store.path();
        fileName_ = QFile::encodeName(store.filePath());
        QString reason;
        if (!makeFolder(configHome(), &reason) || !makeFolder(folder, &reason))
            return failed(reason);
        restrictMode(QFile::encodeName(folder), true);
        for (int attempt = 0;; ++attempt) {
            // A link in the store's place is never followed: it goes aside like a damaged
            // store, its target untouched.
            if (isLink(fileName_) && !setAside(&reason))
                return failed(reason);
            if (!openFile(&reason))
                return failed(reason);
            const Verdict verdict = prepare(&reason);
            if (verdict == Verdict::Sound)
                break;
            close();
            if (verdict == Verdict::Busy) {
                lastReason_ = reason;  // busy, not broken: nothing to tell
                return false;
            }
            if (verdict == Verdict::Failed || attempt > 0 || !setAside(&reason))
                return failed(reason);
        }
        struct stat st;
        if (::stat(fileName_.constData(), &st) != 0)
            return failed(SystemReason(errno));
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        watch_.start(QFile::encodeName(folder), QFile::encodeName(store.fileName()));
        failureTold_ = false;
        return true;
    }

    QMutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[StatementCount] = {};
    EnvValue xdg_{"XDG_CONFIG_HOME"}, home_{"HOME"};
    QByteArray fileName_;
    PathWatch watch_;
    std::vector<QString> moved_;
    QString failure_, lastReason_;
    bool failureTold_ = false;
    std::chrono::steady_clock::time_point deadline_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

Store& store()
{
    static Store s;
    return s;
}

const auto noRows = [](sqlite3_stmt*) {};

StoredValue readValue(sqlite3_stmt* st)
{
    StoredValue value;
    value.found = true;
    value.blob = sqlite3_column_type(st, 0) == SQLITE_BLOB;
    const auto* p = value.blob ? sqlite3_column_blob(st, 0) : sqlite3_column_text(st, 0);
    value.raw = QByteArray(static_cast<const char*>(static_cast<const void*>(p)),
                           p ? sqlite3_column_bytes(st, 0) : 0);
    value.text = QString::fromUtf8(value.raw);
    return value;
}

} // namespace

SettingAddress::SettingAddress(const QString& app, const QString& section, const QString& key)
    : app_(app.toUtf8()), section_(folded(section)), key_(folded(key))
{
}

StoredValue StoredValue::fromText(const QString& text)
{
    StoredValue v;
    v.found = true;
    v.text = text;
    v.raw = text.toUtf8();
    return v;
}

StoredValue ReadSetting(const SettingAddress& entry, StoreWait wait)
{
    StoredValue value;
    const bool ok = store().run(
        Store::Get, wait, [&](sqlite3_stmt* st) { bindAddress(st, entry, true); },
        [&](sqlite3_stmt* st) { value = readValue(st); });
    return ok ? value : StoredValue();
}

StoredValue ReadSetting(const QString& app, const QString& section, const QString& key)
{
    return ReadSetting(SettingAddress(app, section, key));
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    const StoredValue value = ReadSetting(app, section, key);
    return value.found ? value.text : defaultValue;
}

std::chrono::seconds SettingSeconds(const QString& app, const QString& section, const QString& key,
                                    int defaultSeconds)
{
    bool ok = false;
    const int s = GetSetting(app, section, key).trimmed().toInt(&ok);
    return std::chrono::seconds(ok && s > 0 ? s : defaultSeconds);
}

bool SaveSetting(const SettingAddress& entry, const QString& value, StoreWait wait)
{
    const QByteArray v = value.toUtf8();
    return store().run(
        Store::Put, wait,
        [&](sqlite3_stmt* st) {
            bindAddress(st, entry, true);
            bindBytes(st, 4, v);
        },
        noRows);
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value)
{
    return SaveSetting(SettingAddress(app, section, key), value);
}

ReplaceResult ReplaceSettingIf(const SettingAddress& entry, const StoredValue& expected,
                               const QString& value, StoreWait wait)
{
    const QByteArray v = value.toUtf8();
    int changes = 0;
    const bool ok = store().run(
        Store::ReplaceIf, wait,
        [&](sqlite3_stmt* st) {
            bindAddress(st, entry, true);
            bindBytes(st, 4, v);
            // Bound as it was stored: a BLOB never equals a text, nor bytes their repaired text.
            if (expected.blob)
                sqlite3_bind_blob(st, 5, expected.raw.constData(), int(expected.raw.size()),
                                  SQLITE_STATIC);
            else
                bindBytes(st, 5, expected.raw);
        },
        noRows, &changes);
    if (!ok)
        return ReplaceResult::Failed;
    return changes > 0 ? ReplaceResult::Replaced : ReplaceResult::Changed;
}

SettingsNotWritten SaveSettingEntries(const QString& app, const std::vector<SettingEntry>& entries)
{
    return store().saveAll(app, entries);
}

bool DeleteSetting(const QString& app, const QString& section)
{
    const SettingAddress entry(app, section);
    return store().run(
        Store::DeleteSection, StoreWait::Busy,
        [&](sqlite3_stmt* st) { bindAddress(st, entry, false); }, noRows);
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    const SettingAddress entry(app, section, key);
    return store().run(
        Store::DeleteKey, StoreWait::Busy,
        [&](sqlite3_stmt* st) { bindAddress(st, entry, true); }, noRows);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section)
{
    const SettingAddress entry(app, section);
    QList<QPair<QString, QString>> all;
    store().run(
        Store::All, StoreWait::Busy, [&](sqlite3_stmt* st) { bindAddress(st, entry, false); },
        [&](sqlite3_stmt* st) { all.append({columnText(st, 0), columnText(st, 1)}); });
    return all;
}

QString SettingsStorePath() { return storePath(); }

bool MakeSettingsStoreFolder()
{
    QString reason;
    return makeFolder(configHome(), &reason) && makeFolder(QFileInfo(storePath()).path(), &reason);
}

void SetSettingsStoreMovedHandler(std::function<void(const QString& movedTo)> handler)
{
    movedHandler() = std::move(handler);
}

void SetSettingsStoreFailedHandler(
    std::function<void(const QString& path, const QString& reason)> handler)
{
    failedHandler() = std::move(handler);
}

void SetSettingsStoreBusyTimeout(std::chrono::milliseconds timeout)
{
    g_busyTimeoutMs = int(timeout.count());
}

void ResetSettingsStore() { store().reset(); }

} // namespace vendaro
