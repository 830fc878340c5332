#pragma once
// The one folder a script may touch: every path a script names goes through here. A path is
// taken relative to the application folder unless absolute; after ".." and symbolic links
// are resolved it must still lie inside the application folder.
#include <QByteArray>
#include <QString>

namespace vendaro::macro {

// The full path inside `root` that `path` names, or the empty text when it leads outside
// (or is empty). `root` is the application folder; a file or folder that does not exist
// yet is resolved through its nearest existing parent.
QString ConfinedPath(const QString& root, const QString& path);

// Writes a file under a name not yet taken, whole or not at all; false when the name is
// taken (even by a file made at the same moment) or the write fails. Never overwrites.
bool WriteNewFile(const QString& to, const QByteArray& bytes);
// Puts `from` in the place of `to` in one step (a rename on one file system): a reader sees
// the old file or the new one, never a part.
bool ReplaceFile(const QString& from, const QString& to);
// Deletes one plain file; never a folder.
bool DeleteFile(const QString& path);

} // namespace vendaro::macro
