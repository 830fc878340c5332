#include "shell/files.h"

#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "platform/office/editing.h"
#include "platform/office/office_process.h"
#include "platform/run_folders.h"
#include "platform/whole_file.h"
#include "platform/yield.h"
#include "shell/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vendaro {

QString AppPath()
{
    QString folder = ApplicationFolder();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

bool FileExists(const QString& path)
{
    // stat() takes the name literally: a pattern such as *.xls is simply not found.
    if (path.isEmpty())
        return false;
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool CheckFile(const QString& path)
{
    if (FileExists(path))
        return true;
    MsgBox(QStringLiteral("Не найден файл !") + QStringLiteral("\r\n") + path,
           vbOKOnly | vbInformation, QStringLiteral("Внимание"));
    return false;
}

bool CopyToWorkingCopy(const QString& from, const QString& to, QString* reason)
{
    // A folder that cannot be made fails the copy, which says why.
    QDir().mkpath(QFileInfo(to).absolutePath());
    return CopyFileWhole(from, to, reason);
}

void KillFile(const QString& path)
{
    if (!FileExists(path))
        return;
    const QFileInfo info(path);
    // A folder is never removed, and a read-only file stays as it is.
    if (info.isDir() || !(info.permissions() & QFileDevice::WriteOwner))
        return;
    QFile::remove(path);
}

void ClearTemp()
{
    const QString folder = AppPath() + paths::kTemp;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden entries are not listed; plain sub-folders are passed over.
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        KillFile(folder + name);
        YieldOnce();
    }
}

void RemoveStaleFiles()
{
    office::RemoveStaleOfficeFiles({AppPath() + paths::kData, AppPath() + paths::kTemp});
    office::RemoveStalePipes();
    RemoveStaleRunFolders();
}

} // namespace vendaro
