#include "platform/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

#include <functional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendaro {

namespace {

constexpr int kBusyTimeoutMs = 5000;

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
QString moveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; exists(QFile::encodeName(aside)); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(aside);
    // rename() moves a link itself, never its target.
    if (::rename(from.constData(), to.constData()) != 0)
        return QString();
    for (const char* suffix : {"-wal", "-shm"}) {
        if (exists(from + suffix))
            ::rename((from + suffix).constData(), (to + suffix).constData());
    }
    return aside;
}

bool makeFolder(const QString& path)
{
    if (!QFileInfo(path).isDir()) {
        if (!QDir().mkpath(path))
            return false;
        restrictMode(QFile::encodeName(path), true);
    }
    return true;
}

void bindText(sqlite3_stmt* st, int i, const QString& s)
{
    // Every caller keeps `s` alive until the statement is reset.
    sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_STATIC);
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

void tellMoved(const QString& aside)
{
    if (movedHandler())
        movedHandler()(aside);
    else
        qWarning("settings store was damaged and moved to %s", qPrintable(aside));
}

class Store {
public:
    ~Store() { close(); }

    // One statement, bound with (app, folded section[, folded key[, value]]), run under the
    // store's lock; `rows` sees each result row. False when the store is unusable or the
    // statement fails.
    template <typename OnRow>
    bool run(int which, const QString& app, const QString& section, const QString* key,
             const QString* value, OnRow&& rows)
    {
        const bool ok = runLocked(which, app, section, key, value, rows);
        // Told outside the lock: the one told may well read the store.
        for (const QString& aside : takeMoved())
            tellMoved(aside);
        return ok;
    }

    void close()
    {
        for (sqlite3_stmt*& st : stmts_) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    void reset()
    {
        QMutexLocker lock(&mutex_);
        close();
    }

    enum { Get, Put, DeleteKey, DeleteSection, All, StatementCount };

private:
    template <typename OnRow>
    bool runLocked(int which, const QString& app, const QString& section, const QString* key,
                   const QString* value, OnRow& rows)
    {
        QMutexLocker lock(&mutex_);
        if (!ensureOpen())
            return false;
        sqlite3_stmt* st = stmts_[which];
        const QString s = section.toCaseFolded();
        const QString k = key ? key->toCaseFolded() : QString();
        bindText(st, 1, app);
        bindText(st, 2, s);
        if (key)
            bindText(st, 3, k);
        if (value)
            bindText(st, 4, *value);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            rows(st);
        // Resetting ends the read transaction, so the next read sees other writers' changes.
        sqlite3_reset(st);
        // Damaged under us by another program: the next call reopens, and sets it aside.
        if (isDamage(rc))
            close();
        return rc == SQLITE_DONE;
    }

    // The names damaged stores were moved to since the last call.
    std::vector<QString> takeMoved()
    {
        QMutexLocker lock(&mutex_);
        return std::exchange(moved_, {});
    }

    bool sameFile() const
    {
        struct stat st;
        return ::stat(fileName_.constData(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
    }

    bool ensureOpen()
    {
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        const QByteArray home = qgetenv("HOME");
        if (db_ && xdg == xdg_ && home == home_ && sameFile())
            return true;
        close();
        xdg_ = xdg;
        home_ = home;
        return open();
    }

    // Opens the file at the store's place, making it when there is none.
    bool openFile()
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
        if (sqlite3_open_v2(fileName_.constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) != SQLITE_OK) {
            close();
            return false;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        return true;
    }

    bool setAside()
    {
        const QString aside = moveAside(QFile::decodeName(fileName_));
        if (aside.isEmpty())
            return false;
        moved_.push_back(aside);
        return true;
    }

    bool open()
    {
        const QString path = storePath();
        fileName_ = QFile::encodeName(path);
        if (!makeFolder(configHome()) || !makeFolder(QFileInfo(path).path()))
            return false;
        restrictMode(QFile::encodeName(QFileInfo(path).path()), true);
        // A link in the store's place is never followed: it goes aside like a damaged store,
        // its target untouched. A damaged store would give defaults and keep nothing.
        if (isLink(fileName_) && !setAside())
            return false;
        if (!openFile())
            return false;
        if (damaged(db_)) {
            close();
            if (!setAside() || !openFile())
                return false;
        }
        // A read-only store still reads; these fail harmlessly then.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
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
        };
        for (int i = 0; i < StatementCount; ++i) {
            if (sqlite3_prepare_v3(db_, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i],
                                   nullptr) != SQLITE_OK) {
                close();
                return false;
            }
        }
        struct stat st;
        if (::stat(fileName_.constData(), &st) != 0) {
            close();
            return false;
        }
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        return true;
    }

    QMutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[StatementCount] = {};
    QByteArray xdg_, home_, fileName_;
    std::vector<QString> moved_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

Store& store()
{
    static Store s;
    return s;
}

const auto noRows = [](sqlite3_stmt*) {};

} // namespace

StoredValue StoredValue::fromText(const QString& text)
{
    StoredValue v;
    v.found = true;
    v.text = text;
    v.raw = text.toUtf8();
    return v;
}

StoredValue ReadSetting(const QString& app, const QString& section, const QString& key)
{
    StoredValue value;
    const bool ok = store().run(Store::Get, app, section, &key, nullptr, [&](sqlite3_stmt* st) {
        value.found = true;
        value.blob = sqlite3_column_type(st, 0) == SQLITE_BLOB;
        const auto* p = value.blob ? sqlite3_column_blob(st, 0) : sqlite3_column_text(st, 0);
        value.raw = QByteArray(static_cast<const char*>(static_cast<const void*>(p)),
                               p ? sqlite3_column_bytes(st, 0) : 0);
        value.text = QString::fromUtf8(value.raw);
    });
    return ok ? value : StoredValue();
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

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value)
{
    return store().run(Store::Put, app, section, &key, &value, noRows);
}

bool DeleteSetting(const QString& app, const QString& section)
{
    return store().run(Store::DeleteSection, app, section, nullptr, nullptr, noRows);
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    return store().run(Store::DeleteKey, app, section, &key, nullptr, noRows);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section)
{
    QList<QPair<QString, QString>> all;
    store().run(Store::All, app, section, nullptr, nullptr, [&](sqlite3_stmt* st) {
        all.append({columnText(st, 0), columnText(st, 1)});
    });
    return all;
}

QString SettingsStorePath() { return storePath(); }

bool MakeSettingsStoreFolder()
{
    return makeFolder(configHome()) && makeFolder(QFileInfo(storePath()).path());
}

void SetSettingsStoreMovedHandler(std::function<void(const QString& movedTo)> handler)
{
    movedHandler() = std::move(handler);
}

void ResetSettingsStore() { store().reset(); }

} // namespace vendaro
