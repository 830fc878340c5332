#pragma once
// Files written whole or not at all. The new content goes into a temporary file beside the
// target; only when every byte has been written without error and reached the disk (fsync)
// is it renamed over the target. A full disk or a file-size limit therefore leaves the old
// file as it was, never a cut one.
//
// Plain Qt Core and POSIX only: the signing tool compiles this file as well.
#include <QByteArray>
#include <QString>

namespace vendaro {

// Puts `bytes` in the place of `path`. A target that is a symbolic link is written through
// to the file it names; an existing file keeps its permissions, a new one gets the usual
// ones (0666 less the umask). False when anything fails, with the system's reason.
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// The same with the bytes of the file `from`, read in blocks.
bool CopyFileWhole(const QString& from, const QString& to, QString* reason = nullptr);

// The system's text for an error number, as a failed call gives it in `reason`.
QString SystemReason(int error);

// Writes out the folder `folder`'s own entries, so that a rename in it survives a power cut.
void SyncFolder(const QByteArray& folder);

} // namespace vendaro
