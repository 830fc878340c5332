/*
 * Both writers hand ReplaceWhole a callback that fills an open descriptor. It creates the
 * temporary file, runs the callback, then sets the mode, syncs, closes and renames, in that order.
 * After the first failure the remaining steps are skipped, except the close, and the temporary
 * file is unlinked. The folder is synced last, once the rename has gone through.
 */
#include "platform/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vendaro {

QString SystemReason(int error) { return qt_error_string(error); }

namespace {

bool WriteAll(int fd, const char* data, qint64 size, QString* reason)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so it is reported as ENOSPC instead of looping
        // forever.
        if (n <= 0) {
            // A short write is followed by one that fails and says why.
            *reason = SystemReason(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// `fill` writes the content into the open descriptor of a fresh, empty file: once every
// write went through, the file holds exactly the content.
bool ReplaceWhole(const QString& path, const std::function<bool(int, QString*)>& fill,
                  QString* reasonOut)
{
    QString reason;
    auto fail = [&](const QString& why) {
        if (reasonOut)
            *reasonOut = why;
        return false;
    };
    QFileInfo info(path);
    // Renaming onto a link would replace the link itself, so the path is resolved first; the
    // temporary file then also lands in the real file's folder.
    if (info.isSymLink() && info.exists())
        info = QFileInfo(info.canonicalFilePath());
    const QString target = info.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    struct stat old {};
    const bool existed = ::stat(targetName.constData(), &old) == 0;
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        // For "/d/a.xls" this gives "/d/.a.xls.", a random number in base 36 and ".part". Staying
        // in the target's folder keeps the rename within one file system. O_EXCL refuses a name
        // already taken, and only that error leads to another try.
        temp = folder + "/." + QFile::encodeName(info.fileName()) + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(SystemReason(errno));
    }
    if (fd < 0)
        return fail(SystemReason(EEXIST));

    bool ok = fill(fd, &reason);
    // The umask has already cut the mode given to open, so the old one is set explicitly. The mask
    // drops the file type bits: 0100640 becomes 0640.
    if (ok && existed && ::fchmod(fd, old.st_mode & 07777) != 0) {
        reason = SystemReason(errno);
        ok = false;
    }
    // On disk before it takes the name; a cache that could not be written out fails here.
    if (ok && ::fsync(fd) != 0) {
        reason = SystemReason(errno);
        ok = false;
    }
    // Runs after a failure too, so the descriptor is released, but an earlier reason is kept over
    // the one from close.
    if (::close(fd) != 0 && ok) {
        reason = SystemReason(errno);
        ok = false;
    }
    if (ok && ::rename(temp.constData(), targetName.constData()) != 0) {
        reason = SystemReason(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return fail(reason);
    }
    // The new content already has the name here, so the result stays true whatever the sync does.
    SyncFolder(folder);
    return true;
}

} // namespace

void SyncFolder(const QByteArray& folder)
{
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason)
{
    return ReplaceWhole(
        path,
        [&](int fd, QString* why) { return WriteAll(fd, bytes.constData(), bytes.size(), why); },
        reason);
}

bool CopyFileWhole(const QString& from, const QString& to, QString* reason)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // A folder can be opened for reading as well, so the type is checked before the target is
    // touched; it is refused with EINVAL.
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = in < 0 ? errno : EINVAL;
        if (in >= 0)
            ::close(in);
        if (reason)
            *reason = SystemReason(error);
        return false;
    }
    const bool ok = ReplaceWhole(
        to,
        [&](int fd, QString* why) {
            QByteArray block(1 << 16, Qt::Uninitialized);
            for (;;) {
                const ssize_t n = ::read(in, block.data(), size_t(block.size()));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    *why = SystemReason(errno);
                    return false;
                }
                // End of the source. An empty source ends here at once and gives an empty target.
                if (n == 0)
                    return true;
                if (!WriteAll(fd, block.constData(), n, why))
                    return false;
            }
        },
        reason);
    ::close(in);
    return ok;
}

} // namespace vendaro
