#pragma once
// The program's private folders in the temporary folder, one of each kind per program run,
// named "<kind>-<pid>-XXXXXX" after the process that made them. A folder whose process no
// longer runs was left by a program that was killed or crashed; the next start removes it.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/stat.h>

namespace vendaro {

inline const QString kOfficeProfileKind = QStringLiteral("vendaro-office");
inline const QString kModulesFolderKind = QStringLiteral("vendaro-modules");

// True when `path` is itself an entry of the type `type` (S_IFDIR, S_IFREG, S_IFSOCK ...),
// never a link to one, and belongs to this user: the only kind the program cleans up. `out`,
// when given, gets the entry's status.
bool OwnEntry(const QString& path, mode_t type, struct stat* out = nullptr);

// True when no process has this id (any more); never for this process or an id of 1 or less.
bool ProcessGone(qint64 pid);

// A fresh folder "<kind>-<pid>-XXXXXX" in the temporary folder, mode 0700; empty on failure.
QString MakeRunFolder(const QString& kind);

// The pid in the name of a run folder of that kind in the temporary folder, or 0 when the
// path is no such folder's.
qint64 RunFolderOwner(const QString& path, const QString& kind);

// Removes the run folders that belong to this user and whose process is gone: of the kind
// `kind`, or of every kind when it is empty.
void RemoveStaleRunFolders(const QString& kind = QString());

} // namespace vendaro
