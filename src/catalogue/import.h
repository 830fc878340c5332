#pragma once
// Supplier price import: the import scripts of baza/macros/import/, the daily backup of the
// price list, and one import run (what "Ок" of the import dialog does).
#include "platform/macro_engine.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vendaro {

// The name a folder entry is listed under: the file name less ".kvs" or ".KVS" (no other
// mixture of case). A plain folder is not listed; one with a further attribute (read-only)
// is, as the platform's listing has it.
std::optional<QString> ImportScriptName(const QString& fileName, bool isPlainFolder);

// The text with every character that cannot stand in a file name (on any system the data
// folder may be copied to) replaced by "-".
QString FileNameSafe(const QString& text);
// "baza/backup/" + the day's short date, made file-name safe, + ".vdb".
QString BackupFileName(const QDate& day);

enum class ImportStop {
    None,              // the script ran to its end
    NoWorkbook,        // the chosen workbook is not there: nothing happened
    NoScript,          // the script is not there: nothing happened
    BackupFailed,      // the price list could not be copied: the script did not run
    WorkbookCopyFailed,// the workbook could not be put in place: the script did not run
    ScriptFailed,      // the script failed: the price list is as it was before the run
};

struct ImportResult {
    ImportStop stop = ImportStop::None;
    MacroOutcome outcome;  // the script's, when it ran
    QString backup;        // the backup file made, if any
    bool restoreFailed = false; // the price list could not be put back after a failure
};

// One import run: the workbook and the script must exist; the price list is backed up, the
// workbook copied to baza/temp/Data.xls, and the script run. When the script fails, the
// price list is put back as it was. The price grid is not reloaded.
ImportResult RunImport(const QString& workbook, const QString& scriptPath);

// What the operator is told about a run; empty when the run says nothing (a finished run,
// a missing workbook or script).
QString ImportMessage(const ImportResult& result);

} // namespace vendaro
