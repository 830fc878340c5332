/*
 * Runs a supplier price import from start to end and words its outcome for the operator. RunImport
 * passes through its steps in a fixed order: check both files, back up the price list, place the
 * workbook, make a working copy of the list, run the script, read its report, swap the copy in.
 * The first step that fails sets a stop reason in the ImportResult and returns, so the price list
 * is replaced only by the last step. ImportMessage later turns that same result into text, and
 * relies on the fields each stop has filled in.
 */
#include "catalogue/import.h"

#include "platform/macro_sandbox.h"
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "platform/whole_file.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vendaro {

namespace {

// No value means the file could not be opened; an empty file gives an empty array, which still
// counts as read.
std::optional<QByteArray> ReadWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// A backup under the first free name of the day: the date, then the date and the time.
QString WriteBackup(const QByteArray& bytes)
{
    // The clock is read once, so that the names with and without the time belong to the same day
    // even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // The order is the order of preference: the plain date, the date with the time, then the
    // numbered names from (2) to (99), a hundred in all.
    QStringList names{BackupFileName(now.date()), BackupFileName(now)};
    // Two imports within one second.
    for (int n = 2; n <= 99; ++n)
        names << BackupFileName(now).chopped(4) + QStringLiteral(" (%1).vdb").arg(n);
    for (const QString& name : names)
        if (macro::WriteNewFile(AppPath() + name, bytes))
            return AppPath() + name;
    // The empty path is how RunImport learns that no name could be written.
    return QString();
}

// The working copy, with whatever a killed run may have left beside it.
void RemoveWorkingCopy(const QString& work)
{
    // The suffixes are those SQLite gives its side files; a stale one must not be taken for part
    // of the next copy. The link test below also catches a link whose target is gone, which isFile
    // alone would pass over.
    for (const QString& f : {work, work + QStringLiteral("-journal"), work + QStringLiteral("-wal"),
                             work + QStringLiteral("-shm")})
        if (QFileInfo(f).isFile() || QFileInfo(f).isSymLink())
            QFile::remove(f);
}

// What the script said of its run.
void TakeReport(const QVariant& value, ImportResult& result)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap report = value.toMap();
    // The key alone makes it a refusal, whatever else the report holds. An empty reason gets a
    // stock text, because RunImport recognises a refusal by the text not being empty.
    if (report.contains(QStringLiteral("refused"))) {
        result.refusal = report.value(QStringLiteral("refused")).toString();
        if (result.refusal.isEmpty())
            result.refusal = QStringLiteral("Скрипт отказался читать эту книгу");
        return;
    }
    // Without a numeric goods count the skipped rows are not taken either, and goods stays -1,
    // which keeps ImportMessage silent.
    bool ok = false;
    const int goods = report.value(QStringLiteral("goods")).toInt(&ok);
    if (!ok)
        return;
    result.goods = goods;
    result.skipped = report.value(QStringLiteral("skipped")).toInt();
    result.skippedRows = report.value(QStringLiteral("skippedRows")).toString();
}

} // namespace

std::optional<QString> ImportScriptName(const QString& fileName, bool isPlainFolder)
{
    // Four characters or fewer leave no name before the ending: ".kvs" is not listed, "a.kvs" is
    // listed as "a".
    if (isPlainFolder || fileName.size() <= 4)
        return std::nullopt;
    const QString ending = fileName.right(4);
    if (ending != QLatin1String(".kvs") && ending != QLatin1String(".KVS"))
        return std::nullopt;
    return fileName.left(fileName.size() - 4);
}

QString FileNameSafe(const QString& text)
{
    QString name = text;
    // Control characters are replaced along with the reserved ones, one for one, so "31/12/2026"
    // becomes "31-12-2026" and the length stays the same.
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    return name;
}

QString BackupFileName(const QDate& day)
{
    return paths::kBackup + FileNameSafe(ShortDate(day)) + QStringLiteral(".vdb");
}

QString BackupFileName(const QDateTime& at)
{
    return paths::kBackup + FileNameSafe(ShortDate(at.date()) + QLatin1Char(' ')
                                         + at.time().toString(QStringLiteral("hh:mm:ss")))
           + QStringLiteral(".vdb");
}

MacroRights ImportRights()
{
    MacroRights rights;
    rights.writable = QStringList{paths::kPriceFile, paths::kTemp};
    rights.workingCopies.insert(paths::kPriceFile, paths::kImportPrice);
    return rights;
}

ImportResult RunImport(const QString& workbook, const QString& scriptPath)
{
    ImportResult result;
    if (!FileExists(workbook)) {
        result.stop = ImportStop::NoWorkbook;
        return result;
    }
    if (!FileExists(scriptPath)) {
        result.stop = ImportStop::NoScript;
        return result;
    }

    // A backup of the price list as it is; without one the run stops. An earlier backup is
    // never written over: it may be the only copy of the list from before the day's first
    // import.
    const QString price = AppPath() + paths::kPriceFile;
    // Stays without a value when there is no price list yet, which is not an error. The same bytes
    // later make the working copy, so backup and copy cannot differ.
    std::optional<QByteArray> before;
    if (QFileInfo(price).isFile()) {
        before = ReadWhole(price);
        if (before && QDir().mkpath(AppPath() + paths::kBackup))
            result.backup = WriteBackup(*before);
        if (result.backup.isEmpty()) {
            // No file was made here; the path is filled in only so that ImportMessage can name the
            // one that failed.
            result.backup = AppPath() + BackupFileName(QDate::currentDate());
            result.stop = ImportStop::BackupFailed;
            return result;
        }
    }

    // The script must not run on whatever an earlier import left in place.
    const QString copy = AppPath() + paths::kImportWorkbook;
    // The operator may pick the very workbook an earlier import left in place. Comparing canonical
    // paths sees through links and relative parts, and the file is then not copied onto itself.
    const QString source = QFileInfo(workbook).canonicalFilePath();
    const bool inPlace = !source.isEmpty() && source == QFileInfo(copy).canonicalFilePath();
    if (!inPlace
        && (!QDir().mkpath(QFileInfo(copy).path()) || !CopyFileWhole(workbook, copy))) {
        result.stop = ImportStop::WorkbookCopyFailed;
        return result;
    }
    // The script works on a copy of the list; the list itself is not touched until the
    // script has finished, so that a run killed halfway leaves it whole.
    const QString work = AppPath() + paths::kImportPrice;
    // This must come before the script even when there is no price list to copy: a leftover copy
    // would otherwise pass below for the list the script wrote.
    RemoveWorkingCopy(work);
    if (before && !WriteFileWhole(work, *before)) {
        result.stop = ImportStop::WorkingCopyFailed;
        return result;
    }
    YieldOnce();

    {
        // The block ends the busy state and the script engine before the result is judged and the
        // working copy is removed or moved.
        LongOperation busy;
        MacroEngine engine;
        result.outcome = engine.Command(scriptPath, ImportRights());
    }
    if (!result.outcome.done) {
        result.stop = ImportStop::ScriptFailed;
        RemoveWorkingCopy(work);
        return result;
    }
    TakeReport(result.outcome.value, result);
    if (!result.refusal.isEmpty()) {
        result.stop = ImportStop::Refused;
        RemoveWorkingCopy(work);
        return result;
    }
    // A script that left no list (or no record file) leaves the old one in place.
    VdbEngine check;
    // The script's word is not enough: the copy must exist and open as a price list before it may
    // replace the old one.
    const bool listed = QFileInfo(work).isFile() && check.OpenVDB(work) == VdbStatus::Ok;
    check.CloseVDB();
    if (!listed) {
        // With no list before and none left by the script there is nothing to replace, and the run
        // counts as finished.
        if (before || QFileInfo(work).exists()) {
            result.stop = ImportStop::NotReplaced;
            RemoveWorkingCopy(work);
        }
        return result;
    }
    if (!macro::ReplaceFile(work, price)) {
        result.stop = ImportStop::NotReplaced;
        RemoveWorkingCopy(work);
    }
    return result;
}

QString ImportMessage(const ImportResult& result)
{
    const QString nl = QStringLiteral("\r\n");
    const QString unchanged = QStringLiteral("Импорт не выполнен, прайс не изменён.");
    switch (result.stop) {
    case ImportStop::None:
        // Only skipped rows are worth a message: goods 120, skipped 2 and rows "4, 7" end in
        // "товаров 120, пропущено строк: 2 (4, 7)."
        if (result.goods < 0 || result.skipped <= 0)
            return QString();
        return QStringLiteral("Прайс обновлён: товаров %1, пропущено строк: %2")
                   .arg(result.goods)
                   .arg(result.skipped)
               + (result.skippedRows.isEmpty() ? QString()
                                               : QStringLiteral(" (%1)").arg(result.skippedRows))
               + QLatin1Char('.');
    case ImportStop::NoWorkbook:
    case ImportStop::NoScript:
        // The dialog shows nothing for an empty text, but stays open since the stop is not None.
        return QString();
    case ImportStop::BackupFailed:
        return QStringLiteral("Не удалось сохранить копию прайса в файл") + nl + result.backup + nl
               + unchanged;
    case ImportStop::WorkbookCopyFailed:
        return QStringLiteral("Не удалось скопировать книгу поставщика в файл") + nl + AppPath()
               + paths::kImportWorkbook + nl + unchanged;
    case ImportStop::WorkingCopyFailed:
        return QStringLiteral("Не удалось скопировать прайс для скрипта в файл") + nl + AppPath()
               + paths::kImportPrice + nl + unchanged;
    case ImportStop::Refused:
        return QStringLiteral("Импорт не выполнен:") + nl + result.refusal + nl
               + QStringLiteral("Прайс оставлен без изменений.");
    case ImportStop::NotReplaced:
        return QStringLiteral("Скрипт не оставил прайса, который можно поставить на место прежнего.")
               + nl + QStringLiteral("Прайс оставлен без изменений.");
    case ImportStop::ScriptFailed:
        break;
    }
    return QStringLiteral("Импорт не выполнен:") + nl + result.outcome.report() + nl
           + QStringLiteral("Прайс оставлен без изменений.");
}

} // namespace vendaro
