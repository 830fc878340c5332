#pragma once
// The layer's settings, read from the settings store at each use.
#include <QString>
#include <chrono>

namespace vendaro::office {

// "OfficeTimeout": the watchdog limit for one call, whole seconds; 60 when unset or not
// a positive number.
std::chrono::milliseconds ConfiguredTimeout();
// "OfficeEditor": the command line that opens a workbook for editing; the file is added
// as its last argument.
QString ConfiguredEditor();

} // namespace vendaro::office
