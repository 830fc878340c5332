#pragma once
// Start-up and shut-down: the command-line switches, the display test, the start-up chain
// and the order in which the program closes down.
#include "platform/folder_lock.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vendaro {

class Main;

struct StartupState {
    // -1 from the splash's load until the start-up chain has finished; the tray ignores clicks
    // meanwhile and the mailbox takes no command.
    int16_t Starting = 0;
    // -1 once the shut-down has begun: the clock and the animations stop drawing.
    int16_t Closing = 0;
    // True while the main window's own event handling (wheel, minimise to tray) is installed.
    bool OldWndProc = false;

    // The whole argument text of the command line.
    QString CommandLine;

    // A close asked for while a long operation or the start-up ran: carried out once it ends.
    bool closePending = false;
    bool shutDown = false;       // the shut-down has run; the next close is let through
    bool shuttingDown = false;   // inside the shut-down
    QPointer<QTimer> closeRetry;
    std::unique_ptr<Main> ownedMain;   // the main window when the start-up made it

    // What the settings store had to say (a damaged store set aside, a store that cannot be
    // opened: this one on standard error too) not yet told to the operator.
    struct StoreNotice {
        QString text;
        bool toStandardError;
    };
    std::vector<StoreNotice> storeNotices;
    bool storeNoticeQueued = false;
    // Held for the whole run: one program per data folder and per settings store.
    FolderLock dataLock, storeLock;

    // Ends the program after the shut-down; a test puts a recorder here.
    std::function<void()> endProgram;
    // The screen's logical dpi; a test puts another value here.
    std::function<double()> screenDpi;
    // The installed program's shared folder that seeds the data folder; a test puts its own.
    std::function<QString()> installedShare;
    // Program files an upgrade put beside the shop's changed ones (as .new), not yet told.
    QStringList upgradeOffered;
};

// argv[1..] joined with single blanks: the argument text as one string.
QString ArgumentText(const QStringList& arguments);
// True only when the whole argument text is exactly the switch, letter case included.
bool HasSwitch(const QString& commandLine, const char* sw);
inline bool IgnoreSwitch(const QString& cl) { return HasSwitch(cl, "/ignore"); }
inline bool HideSwitch(const QString& cl) { return HasSwitch(cl, "/hide"); }

// The display test: false, after the operator has been told, when the screen is not at 96 dpi.
bool DisplayTestPasses();
double ScreenLogicalDpi();

// One step of the start-up chain. A step that throws is abandoned and the next one runs.
struct StartupStep {
    const char* name;
    std::function<void()> run;
};
void RunIsolated(const std::vector<StartupStep>& steps);
// The steps of InitStartup in their order.
std::vector<StartupStep> StartupSteps();

// Makes the main window (hidden) when there is none yet, and installs its event handling.
Main& LoadMain();

void InitStartup();
void FinishStartup();

// The main window's close: waits while a long operation or the start-up runs, then runs the
// shut-down once. Installed on the main window by LoadMain.
void InstallCloseGuard(Main& main);
// The shut-down steps in their order; the main window's close runs it.
void MainFormUnload();
// A close of the main window as its close box makes it (the signal handler uses it).
void RequestClose();

// Makes sure that no other copy of the program runs on the same data folder or settings
// store, and keeps them for this run. When one does, the operator is told so and false comes
// back before any file is touched.
bool ClaimInstance();
// A damaged settings store set aside, and one that cannot be opened, are told to the operator
// when the start-up is over; the second once until the store opens again, and on standard
// error too.
void WatchSettingsStore();
QString StoreMovedText(const QString& movedTo);
QString StoreFailedText(const QString& path, const QString& reason);

// SIGTERM and SIGINT close the main window as its close box would; open message boxes are
// answered as Esc would, and later ones are not shown.
bool InstallCloseSignals();
void RemoveCloseSignals();

} // namespace vendaro
