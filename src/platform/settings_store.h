#pragma once
// The per-user settings store: one SQLite file, $XDG_CONFIG_HOME/Vendaro/settings.db, shared
// with other programs of the user. Entries are addressed by application, section and key;
// section and key match without regard to letter case (Unicode case folding), every value is
// text. A store that cannot be opened or written gives the defaults and reports false.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <functional>

namespace vendaro {

// The application name the program's entries are kept under.
inline const QString kSettingsApp = QStringLiteral("Vendaro");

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
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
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
// Closes the store; the next call opens it afresh. The store also reopens by itself when
// XDG_CONFIG_HOME or HOME changes or the file is replaced.
void ResetSettingsStore();

} // namespace vendaro
