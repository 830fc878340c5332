#pragma once
// The one hidden LibreOffice of a program run: started on first use with a private profile
// and its own pipe, in its own process group, ended at exit, started again after a crash.
// A watchdog ends it when one call has hung longer than the limit, so the call fails
// instead of freezing the program.
#include <QString>
#include <chrono>
#include <sys/types.h>

namespace vendaro::office {

// Settings of the layer: application "Vendaro", section "Setting".
inline const QString kSettingTimeout = QStringLiteral("OfficeTimeout"); // seconds, 60
inline const QString kSettingEditor = QStringLiteral("OfficeEditor");   // "libreoffice --calc"
inline constexpr int kDefaultTimeoutSeconds = 60;
inline const QString kDefaultEditor = QStringLiteral("libreoffice --calc");

struct OfficeInfo {
    bool running = false;
    pid_t pid = 0;      // the process we started (LibreOffice's launcher)
    pid_t group = 0;    // its process group: the launcher and the office itself
    QString pipe;       // UNO pipe name
    QString profile;    // private profile folder
    int generation = 0; // counts starts in this run
};

// What is running now; starts nothing.
OfficeInfo CurrentOffice();
// Starts the office when it is not running; false when it cannot be started or reached.
bool EnsureOffice();
// The watchdog limit for one call. Zero or less restores the configured limit.
void SetCallTimeout(std::chrono::milliseconds limit);
std::chrono::milliseconds CallTimeout();
// Ends the office now (orderly, then by signals). The next use starts a new one.
void ShutdownOffice();
// Removes the pipe sockets that this user's offices of programs no longer running left.
void RemoveStalePipes();

} // namespace vendaro::office
