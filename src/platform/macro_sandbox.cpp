#include "platform/macro_sandbox.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vendaro::macro {

namespace {

bool Inside(const QString& root, const QString& path)
{
    return path == root || path.startsWith(root.endsWith('/') ? root : root + '/');
}

// The canonical form of a path that may not exist yet: its nearest existing ancestor is
// resolved (links included) and the missing rest appended as written.
QString Canonical(const QString& clean)
{
    QString existing = clean;
    QString rest;
    while (!existing.isEmpty()) {
        const QFileInfo fi(existing);
        // A dangling link exists as a name but has no canonical form: it is refused below.
        if (fi.exists())
            break;
        if (fi.isSymLink())
            return QString();
        const int slash = existing.lastIndexOf('/');
        if (slash <= 0)
            return QString();
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString base = QFileInfo(existing).canonicalFilePath();
    return base.isEmpty() ? QString() : base + rest;
}

} // namespace

QString ConfinedPath(const QString& root, const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return QString();
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return QString();
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QFileInfo(root).absoluteFilePath() + '/' + path;
    const QString clean = QDir::cleanPath(absolute);
    const QString resolved = Canonical(clean);
    if (resolved.isEmpty() || !Inside(canonicalRoot, resolved))
        return QString();
    return resolved;
}

bool WriteNewFile(const QString& to, const QByteArray& bytes)
{
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return false;
    QTemporaryFile tmp(to + QStringLiteral(".XXXXXX"));
    if (!tmp.open() || tmp.write(bytes) != bytes.size() || !tmp.flush()
        || ::fsync(tmp.handle()) != 0)
        return false;
    const QByteArray from = QFile::encodeName(tmp.fileName());
    const QByteArray name = QFile::encodeName(to);
    // Renamed only where nothing stands yet; a file system without that rename takes a link.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0) {
        tmp.setAutoRemove(false);
        return true;
    }
    return (errno == EINVAL || errno == ENOSYS) && ::link(from.constData(), name.constData()) == 0;
}

bool ReplaceFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    // On disk before it takes the name: a power cut must not leave an empty list in place.
    const int fd = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(source.constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    SyncFolder(QFile::encodeName(QFileInfo(to).absolutePath()));
    return true;
}

bool DeleteFile(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isDir() || !(fi.exists() || fi.isSymLink()))
        return false;
    return QFile::remove(path);
}

} // namespace vendaro::macro
