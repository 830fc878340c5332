#include "catalogue/import.h"

#include "platform/macro_sandbox.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vendaro {

namespace {

std::optional<QByteArray> ReadWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Puts the price list back as it was before the run: its old bytes, or no file at all.
bool Restore(const QString& price, const std::optional<QByteArray>& before)
{
    if (!before) {
        const QFileInfo fi(price);
        return !fi.isFile() || QFile::remove(price);
    }
    if (ReadWhole(price) == before)
        return true;
    return macro::WriteFileOver(price, *before);
}

} // namespace

std::optional<QString> ImportScriptName(const QString& fileName, bool isPlainFolder)
{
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
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    return name;
}

QString BackupFileName(const QDate& day)
{
    return paths::kBackup + FileNameSafe(ShortDate(day)) + QStringLiteral(".vdb");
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

    // The price list as it was, kept where no script reaches it, and the day's backup of it.
    // Without a backup the script would overwrite the only copy: the run stops.
    const QString price = AppPath() + paths::kPriceFile;
    std::optional<QByteArray> before;
    if (QFileInfo(price).isFile()) {
        result.backup = AppPath() + BackupFileName(QDate::currentDate());
        before = ReadWhole(price);
        if (!before || !QDir().mkpath(QFileInfo(result.backup).path())
            || !macro::WriteFileOver(result.backup, *before)) {
            result.stop = ImportStop::BackupFailed;
            return result;
        }
    }

    // The script must not run on whatever an earlier import left in place.
    const QString copy = AppPath() + paths::kImportWorkbook;
    const QString source = QFileInfo(workbook).canonicalFilePath();
    const bool inPlace = !source.isEmpty() && source == QFileInfo(copy).canonicalFilePath();
    if (!inPlace
        && (!QDir().mkpath(QFileInfo(copy).path()) || !macro::CopyFileOver(workbook, copy))) {
        result.stop = ImportStop::WorkbookCopyFailed;
        return result;
    }
    YieldOnce();

    {
        LongOperation busy;
        MacroEngine engine;
        result.outcome = engine.Command(scriptPath);
    }
    if (!result.outcome.done) {
        result.stop = ImportStop::ScriptFailed;
        result.restoreFailed = !Restore(price, before);
    }
    return result;
}

QString ImportMessage(const ImportResult& result)
{
    const QString nl = QStringLiteral("\r\n");
    const QString unchanged = QStringLiteral("Импорт не выполнен, прайс не изменён.");
    switch (result.stop) {
    case ImportStop::None:
    case ImportStop::NoWorkbook:
    case ImportStop::NoScript:
        return QString();
    case ImportStop::BackupFailed:
        return QStringLiteral("Не удалось сохранить копию прайса в файл") + nl + result.backup + nl
               + unchanged;
    case ImportStop::WorkbookCopyFailed:
        return QStringLiteral("Не удалось скопировать книгу поставщика в файл") + nl + AppPath()
               + paths::kImportWorkbook + nl + unchanged;
    case ImportStop::ScriptFailed:
        break;
    }
    QString text = QStringLiteral("Импорт не выполнен:") + nl + result.outcome.report() + nl;
    if (!result.restoreFailed)
        return text + QStringLiteral("Прайс оставлен без изменений.");
    text += QStringLiteral("Прежний прайс не удалось вернуть на место.");
    if (!result.backup.isEmpty())
        text += nl + QStringLiteral("Его копия: ") + result.backup;
    return text;
}

} // namespace vendaro
