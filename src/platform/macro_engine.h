#pragma once
// The macro engine: a script file (".kvs") is JavaScript, run by QJSEngine with a fixed set
// of built-ins and nothing else:
//   CreateObject("Zelcor.VDBEngine" | "Excel.Application")   wrapper objects (macro_objects.h)
//   AppPath                                                the application folder, with "/"
//   MsgBox(text[, flags[, title]])                         a message box; gives the button
//   FileExists(path), FileCopy(from, to), Kill(path)       inside the application folder only
//   Log(text)                                              a line of the script's log
// Scripts start no process, reach no network and touch no file outside the application
// folder; they change only the files the run allows (MacroRights). A script that runs longer
// than the time limit, or makes the program grow by more than kMacroMemoryLimit, is stopped.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <memory>

class QObject;

namespace vendaro {

struct MacroOutcome {
    bool done = false;     // the script ran to its end
    bool timedOut = false; // stopped by the time limit
    bool outOfMemory = false; // stopped by the memory limit
    QString error;         // what went wrong, as the script or the engine said it
    QString file;          // the script file
    int line = 0;          // the line of the error; 0 when not known
    // What the script's last statement gave, when it ran to its end (an object as a map,
    // an array as a list); how a caller learns a result the script reports as data.
    QVariant value;
    // One text for the operator: the error, then the file and the line.
    QString report() const;
};

// "MacroTimeLimit" of section "Setting": whole seconds a script may run; 300 when unset or
// not a positive number. Time spent in a message box does not count.
inline const QString kSettingMacroTimeLimit = QStringLiteral("MacroTimeLimit");
inline constexpr int kDefaultMacroTimeLimitSeconds = 300;
std::chrono::milliseconds ConfiguredMacroTimeLimit();

// How much the program's resident memory may grow while one script runs.
inline constexpr qint64 kMacroMemoryLimit = qint64(1) << 30;
// The time a thrown value's text and a script's result get to be read after the script has
// ended (a conversion may be script code of its own).
inline constexpr std::chrono::milliseconds kMacroResultTimeLimit{2000};

// What one run may change. Paths are relative to the application folder (absolute ones are
// taken as they are); a name ending in "/" stands for everything under that folder.
struct MacroRights {
    // What the script may create, overwrite or delete; reading is never limited beyond the
    // application folder.
    QStringList writable;
    // Files the script reaches under another name: every path that names a key is read and
    // written as its value instead. The caller makes and puts in place those copies.
    QHash<QString, QString> workingCopies;

    // The whole application folder writable, no working copies.
    static MacroRights ApplicationFolder();
};

class MacroEngine {
public:
    MacroEngine();
    // Releases what the scripts created; the objects handed in by addobject stay the
    // caller's.
    ~MacroEngine();
    MacroEngine(const MacroEngine&) = delete;
    MacroEngine& operator=(const MacroEngine&) = delete;

    // Hands a host object to the scripts under `name` (a wrapper made for scripts, never a
    // core object: every public slot, invokable and property of it is reachable). The
    // engine neither owns nor deletes it; it must outlive the engine.
    void addobject(QObject* object, const QString& name);
    // Runs a script file and returns when it has finished. Everything the script created is
    // released at the end: open workbooks are closed unsaved, unclosed record files dropped.
    MacroOutcome Command(const QString& path,
                         const MacroRights& rights = MacroRights::ApplicationFolder());

    // The limit of this engine; zero or less goes back to the setting.
    void setTimeLimit(std::chrono::milliseconds limit);
    // The lines written with Log by the scripts of this engine (the last 10,000).
    QStringList log() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace vendaro
