#pragma once
// Workbooks handed to the user's own spreadsheet program for editing.
//
// Linux has no mandatory file locks: a working copy that the user has open in an editor can
// be deleted or refilled under it. So a file handed over stays "open for editing" for the
// rest of the program run (the next start's ClearTemp removes it), and so does any file that
// a LibreOffice of the user holds open (its ".~lock.<name>#" file lies beside it). Callers
// that would delete or refill a working copy ask IsOpenForEditing first.
#include <QString>
#include <QStringList>

namespace vendaro::office {

// Starts the configured editor ("OfficeEditor", "libreoffice --calc" by default) as a
// separate process that outlives the program, with the file's full path as its last
// argument. False when the file is missing or nothing could be started.
bool OpenForEditing(const QString& path);
bool IsOpenForEditing(const QString& path);
// True while a LibreOffice of the user holds the file open (its lock file lies beside it).
// A lock that an office of this program left when the program was killed is removed and
// does not count.
bool OpenInUserOffice(const QString& path);
// True when the lock file names the private profile of an office of this program (this
// user's) whose program no longer runs.
bool IsStaleOwnLock(const QString& lockFile);
// In each folder: removes the stale locks of this program's offices, and the office's
// temporary "lu*.tmp" files of this user that no process holds open.
void RemoveStaleOfficeFiles(const QStringList& folders);
// Full paths handed over in this run, in order.
QStringList FilesOpenForEditing();

} // namespace vendaro::office
