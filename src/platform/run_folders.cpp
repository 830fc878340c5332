/*
 * Marks each temporary folder with its maker's pid in the name, the only record kept, so that a
 * later run can tell leftovers from folders in use. The sweep lists names by pattern, reads the
 * pid back and deletes only real directories of this user whose process is gone.
 */
#include "platform/run_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vendaro {

bool OwnEntry(const QString& path, mode_t type, struct stat* out)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & S_IFMT) != type ||
        st.st_uid != ::getuid())
        return false;
    if (out)
        *out = st;
    return true;
}

bool ProcessGone(qint64 pid)
{
    // kill() takes 0 and negative ids as process groups. RunFolderOwner gives 0 for a name it does
    // not accept, so such a folder stays.
    if (pid <= 1 || pid == ::getpid())
        return false;
    // Signal 0 delivers nothing and only tests for the process. EPERM means it exists under
    // another user, so only ESRCH counts as gone.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QString MakeRunFolder(const QString& kind)
{
    // mkdtemp makes the folder with mode 0700, and a fresh name nobody else holds.
    QByteArray templ =
        QFile::encodeName(QStringLiteral("%1/%2-%3-XXXXXX").arg(QDir::tempPath(), kind).arg(::getpid()));
    if (!::mkdtemp(templ.data()))
        return QString();
    return QFile::decodeName(templ);
}

qint64 RunFolderOwner(const QString& path, const QString& kind)
{
    const QFileInfo fi(path);
    if (QDir::cleanPath(fi.absolutePath()) != QDir::cleanPath(QDir::tempPath()))
        return 0;
    const QString name = fi.fileName();
    const QString prefix = kind + '-';
    if (!name.startsWith(prefix))
        return 0;
    const QString rest = name.mid(prefix.size());
    const qsizetype dash = rest.indexOf('-');
    bool ok = false;
    // With kind "vendaro-office", the name "vendaro-office-4711-Ab3dE9" leaves "4711-Ab3dE9": the
    // dash is at 4, the pid 4711.
    const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&ok) : 0;
    return ok && pid > 0 ? pid : 0;
}

void RemoveStaleRunFolders(const QString& kind)
{
    const QStringList kinds =
        kind.isEmpty() ? QStringList{kOfficeProfileKind, kModulesFolderKind} : QStringList{kind};
    QStringList patterns;
    for (const QString& k : kinds)
        patterns << k + "-*";
    const QDir tmp(QDir::tempPath());
    for (const QString& name : tmp.entryList(patterns, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString path = tmp.filePath(name);
        qint64 owner = 0;
        for (qsizetype i = 0; !owner && i < kinds.size(); ++i)
            owner = RunFolderOwner(path, kinds[i]);
        if (OwnEntry(path, S_IFDIR) && ProcessGone(owner))
            QDir(path).removeRecursively();
    }
}

} // namespace vendaro
