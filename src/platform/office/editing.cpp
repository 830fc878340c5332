/*
 * Keeps track of workbooks given to the user's own editor and clears away what a killed office run
 * left beside them. OpenForEditing starts the editor and enters the full path in a list that lasts
 * as long as the process; IsOpenForEditing answers from that list first and then from the lock
 * file beside the workbook. Whether a lock is dead is decided in IsStaleOwnLock, by the owner of
 * the profile folder the lock names; OpenInUserOffice and RemoveStaleOfficeFiles both delete on
 * its word.
 */
#include "editing.h"
#include "office_config.h"
#include "platform/process.h"
#include "platform/run_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <optional>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace vendaro::office {

namespace {
QStringList& Handed()
{
    static QStringList files;
    return files;
}

// Every file that some process of this machine holds open (as far as /proc lets us see).
std::set<std::pair<dev_t, ino_t>> FilesHeldOpen()
{
    // A file is known here by device and inode, so a process that opened it under another path
    // still counts. stat follows each fd link to the open file itself, and processes whose folder
    // may not be read add nothing.
    std::set<std::pair<dev_t, ino_t>> held;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid[0].isDigit())
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat st {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &st) == 0)
                held.emplace(st.st_dev, st.st_ino);
        }
    }
    return held;
}

QString Canonical(const QString& path)
{
    // A missing file has no canonical path; the absolute one then stands in, so a path still has
    // one form to compare by.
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
    const QString lock = fi.dir().filePath(".~lock." + fi.fileName() + "#");
    // exists() follows links and is false for a dangling one, which still counts as a lock here.
    if (!QFileInfo::exists(lock) && !QFileInfo(lock).isSymLink())
        return false;
    // What a killed office of this program left is no one's edit.
    if (IsStaleOwnLock(lock)) {
        QFile::remove(lock);
        return false;
    }
    return true;
}

bool IsStaleOwnLock(const QString& lock)
{
    struct stat st {};
    if (!OwnEntry(lock, S_IFREG, &st) || st.st_size > 4096)
        return false;
    QFile f(lock);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // ",<user>,<host>,<date time>,<profile URL>;", a backslash before a separator in a field.
    const QString text = QString::fromUtf8(f.read(4096));
    QStringList fields{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\' && i + 1 < text.size())
            fields.back() += text[++i];
        else if (c == ',')
            fields << QString();
        else if (c == ';')
            break;
        else
            fields.back() += c;
    }
    if (fields.size() < 5)
        return false;
    const QUrl url(fields[4].trimmed());
    if (!url.isLocalFile())
        return false;
    return ProcessGone(RunFolderOwner(url.toLocalFile(), kOfficeProfileKind));
}

void RemoveStaleOfficeFiles(const QStringList& folders)
{
    // Every process's open files, looked up once and only when there is a candidate.
    std::optional<decltype(FilesHeldOpen())> held;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({".~lock.*#"}, QDir::Files | QDir::Hidden | QDir::System)) {
            if (IsStaleOwnLock(dir.filePath(name)))
                QFile::remove(dir.filePath(name));
        }
        // The office's own temporary files of a save cut short, as large as the book.
        std::vector<std::pair<dev_t, ino_t>> unheld;
        // Runs in step with `unheld`: entry i of that list is the device and inode of paths[i].
        QStringList paths;
        for (const QString& name : dir.entryList({"lu*.tmp"}, QDir::Files | QDir::Hidden)) {
            struct stat st {};
            const QString path = dir.filePath(name);
            if (OwnEntry(path, S_IFREG, &st)) {
                unheld.emplace_back(st.st_dev, st.st_ino);
                paths << path;
            }
        }
        if (paths.isEmpty())
            continue;
        if (!held)
            held = FilesHeldOpen();
        for (qsizetype i = 0; i < paths.size(); ++i)
            if (!held->count(unheld[size_t(i)]))
                QFile::remove(paths[i]);
    }
}

QStringList FilesOpenForEditing() { return Handed(); }

} // namespace vendaro::office
