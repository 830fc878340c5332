#include "editing.h"
#include "office_config.h"
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>

namespace vendaro::office {

namespace {
QStringList& Handed()
{
    static QStringList files;
    return files;
}

QString Canonical(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}
} // namespace

bool OpenForEditing(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString full = Canonical(path);
    if (!StartCommand(ConfiguredEditor(), {full}, QFileInfo(full).absolutePath()).ok)
        return false;
    if (!Handed().contains(full))
        Handed() << full;
    return true;
}

bool IsOpenForEditing(const QString& path)
{
    const QString full = Canonical(path);
    return Handed().contains(full) || OpenInUserOffice(full);
}

bool OpenInUserOffice(const QString& path)
{
    const QFileInfo fi(path);
    return QFileInfo::exists(fi.dir().filePath(".~lock." + fi.fileName() + "#"));
}

QStringList FilesOpenForEditing() { return Handed(); }

} // namespace vendaro::office
