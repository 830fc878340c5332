#pragma once
// The per-user settings store: one SQLite file, $XDG_CONFIG_HOME/Vendaro/settings.db, shared
// with other programs of the user. Entries are addressed by application, section and key;
// section and key match without regard to letter case (Unicode case folding), every value is
// text. A store that cannot be opened or written gives the defaults and reports false.
// A call waits for another program's write transaction up to the busy timeout, unless it is
// told never to wait.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

namespace vendaro {

// The application name the program's entries are kept under.
inline const QString kSettingsApp = QStringLiteral("Vendaro");

// How long a call may wait while another program holds a write transaction on the store.
enum class StoreWait {
    Busy,  // up to the busy timeout
    Never, // a busy store fails the call at once
};

// One entry's address with its names folded once, for callers that use it again and again.
class SettingAddress {
public:
    SettingAddress(const QString& app, const QString& section, const QString& key = QString());
    const QByteArray& app() const { return app_; }
    const QByteArray& section() const { return section_; }
    const QByteArray& key() const { return key_; }

private:
    QByteArray app_, section_, key_; // UTF-8; section and key case-folded
};

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// An entry exactly as stored. Other programs may leave a value that is not valid text (a BLOB,
// bytes that are not UTF-8): GetSetting gives it only approximately, `raw` and `blob` name it
// exactly.
struct StoredValue {
    bool found = false;
    bool blob = false;
    QByteArray raw;   // the stored bytes
    QString text;     // as GetSetting reads them

    // True when the text stands for the stored value byte for byte.
    bool isText() const { return !blob && text.toUtf8() == raw; }
    bool isEmpty() const { return raw.isEmpty(); }
    static StoredValue fromText(const QString& text);
};
StoredValue ReadSetting(const QString& app, const QString& section, const QString& key);
StoredValue ReadSetting(const SettingAddress& entry, StoreWait wait = StoreWait::Busy);
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
bool SaveSetting(const SettingAddress& entry, const QString& value,
                 StoreWait wait = StoreWait::Busy);
// Writes `value` in one statement only while the entry still holds `expected`, byte for byte.
enum class ReplaceResult { Replaced, Changed, Failed };
ReplaceResult ReplaceSettingIf(const SettingAddress& entry, const StoredValue& expected,
                               const QString& value, StoreWait wait = StoreWait::Busy);

// Entries written together in one transaction, which waits for a busy store once at most, for
// the busy timeout. Gives what was not written (everything when the store could not be opened
// or stayed busy) and the reason.
struct SettingEntry {
    QString section, key, value;
};
struct SettingsNotWritten {
    std::vector<SettingEntry> entries;
    QString reason;
};
SettingsNotWritten SaveSettingEntries(const QString& app, const std::vector<SettingEntry>& entries);
// An entry read as a count of whole seconds; a missing, non-numeric or non-positive entry
// gives the default.
std::chrono::seconds SettingSeconds(const QString& app, const QString& section, const QString& key,
                                    int defaultSeconds);
// Removes one entry, or with no key the whole section. Removing what is absent succeeds.
bool DeleteSetting(const QString& app, const QString& section);
bool DeleteSetting(const QString& app, const QString& section, const QString& key);
// Every (key, value) of a section, keys in their folded form, sorted by key.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);

// The file the store uses under the present environment.
QString SettingsStorePath();
// Makes the store's folder (owner only) when it is missing; false when it cannot be made.
bool MakeSettingsStoreFolder();
// A store file that SQLite finds damaged, or a link in its place, is moved to a dated name
// beside it ("settings.db.damaged-yyyyMMdd-HHmmss") and a fresh store is made; `handler` hears
// the new name of the old file, outside the store's lock. Without one it goes to the log.
void SetSettingsStoreMovedHandler(std::function<void(const QString& movedTo)> handler);
// A store that cannot be opened, nor set aside and made afresh, is told to `handler` with its
// path and the system's reason, outside the store's lock: once, until it opens again. Without
// one it goes to the log.
void SetSettingsStoreFailedHandler(
    std::function<void(const QString& path, const QString& reason)> handler);
// The busy timeout, 5 s unless set.
void SetSettingsStoreBusyTimeout(std::chrono::milliseconds timeout);
// Closes the store; the next call opens it afresh. The store also reopens by itself when
// XDG_CONFIG_HOME or HOME changes or the file is replaced.
void ResetSettingsStore();

} // namespace vendaro
