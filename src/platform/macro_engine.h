#pragma once
// The macro engine: a script file (".kvs") is JavaScript, run by QJSEngine with a fixed set
// of built-ins and nothing else:
//   CreateObject("Zelcor.VDBEngine" | "Excel.Application")   wrapper objects (macro_objects.h)
//   AppPath                                                the application folder, with "/"
//   MsgBox(text[, flags[, title]])                         a message box; gives the button
//   FileExists(path), FileCopy(from, to), Kill(path)       inside the application folder only
//   Log(text)                                              a line of the script's log
// Scripts start no process, reach no network and touch no file outside the application
// folder. A script that runs longer than the time limit is stopped.
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QObject;

namespace vendaro {

struct MacroOutcome {
    bool done = false;     // the script ran to its end
    bool timedOut = false; // stopped by the time limit
    QString error;         // what went wrong, as the script or the engine said it
    QString file;          // the script file
    int line = 0;          // the line of the error; 0 when not known
    // One text for the operator: the error, then the file and the line.
    QString report() const;
};

// "MacroTimeLimit" of section "Setting": whole seconds a script may run; 300 when unset or
// not a positive number. Time spent in a message box does not count.
inline const QString kSettingMacroTimeLimit = QStringLiteral("MacroTimeLimit");
inline constexpr int kDefaultMacroTimeLimitSeconds = 300;
std::chrono::milliseconds ConfiguredMacroTimeLimit();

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
    MacroOutcome Command(const QString& path);

    // The limit of this engine; zero or less goes back to the setting.
    void setTimeLimit(std::chrono::milliseconds limit);
    // The lines written with Log by the scripts of this engine (the last 10,000).
    QStringList log() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace vendaro
