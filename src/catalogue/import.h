#pragma once
// Supplier price import: the import scripts of baza/macros/import/, the daily backup of the
// price list, and one import run (what "Ок" of the import dialog does).
#include "platform/macro_engine.h"

#include <QDate>
#include <QDateTime>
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
// "baza/backup/" + the day's short date, made file-name safe, + ".vdb": the first backup of
// the day.
QString BackupFileName(const QDate& day);
// The later ones of the day: the date and the time of day, "31.12.2026 14-05-09".
QString BackupFileName(const QDateTime& at);

// What an import script may change: the price list, through its working copy
// baza/temp/Data.vdb, and the files of baza/temp/.
MacroRights ImportRights();

// An import script ends with an object that tells how the run went:
//   { goods: N, skipped: M, skippedRows: "4, 7, …" }   the list is written
//   { refused: "text" }                                 the workbook is not one it can read
// A script that ends otherwise has written the list and has nothing to report.
enum class ImportStop {
    None,              // the script ran to its end and its list is in place
    NoWorkbook,        // the chosen workbook is not there: nothing happened
    NoScript,          // the script is not there: nothing happened
    BackupFailed,      // the price list could not be copied: the script did not run
    WorkbookCopyFailed,// the workbook could not be put in place: the script did not run
    WorkingCopyFailed, // the working copy of the price list could not be made: the same
    ScriptFailed,      // the script failed: the price list is as it was before the run
    Refused,           // the script refused the workbook: the price list is as it was
    NotReplaced,       // the script's list could not take the old one's place
};

struct ImportResult {
    ImportStop stop = ImportStop::None;
    MacroOutcome outcome;  // the script's, when it ran
    QString backup;        // the backup file made, if any
    QString refusal;       // why the script refused the workbook
    int goods = -1;        // what the script reported of the list it wrote; -1: nothing
    int skipped = 0;
    QString skippedRows;
};

// One import run: the workbook and the script must exist; the price list is backed up
// (never over an earlier backup), the workbook copied to baza/temp/Data.xls, and the script
// run on a working copy of the price list, which takes the list's place in one step when
// the script has finished. The price grid is not reloaded.
ImportResult RunImport(const QString& workbook, const QString& scriptPath);

// What the operator is told about a run; empty when the run says nothing (a finished run
// that skipped nothing, a missing workbook or script).
QString ImportMessage(const ImportResult& result);

} // namespace vendaro
