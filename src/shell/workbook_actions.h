#pragma once
// Print, preview or open one worksheet of an existing workbook. The missing-file message
// of CheckFile is the only thing a caller ever sees of the outcome.
#include <QString>
#include <cstdint>

namespace vendaro {

// Prints the sheet (from 1) to the default printer, one collated copy, and waits until the
// job is spooled; then saves and closes the workbook.
void PrintExcel(const QString& path, int16_t sheet);
// Shows the sheet in the modal preview window; returns when it is closed, then saves and
// closes the workbook.
void PreviewExcel(const QString& path, int16_t sheet);
// Saves the workbook with the sheet active and opens it in the user's spreadsheet program
// ("OfficeEditor"), which outlives the call. The file then counts as open for editing
// (office::IsOpenForEditing) for the rest of the run.
void OpenExcel(const QString& path, int16_t sheet);

} // namespace vendaro
