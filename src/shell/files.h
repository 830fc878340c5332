#pragma once
// Naming and testing the program's files.
#include <QString>

namespace vendaro {

// The application folder with exactly one trailing "/"; asked anew at every call.
QString AppPath();
// True when the path names a file or a folder. No wildcard is expanded.
bool FileExists(const QString& path);
// FileExists, and when the file is missing tells the operator under "Внимание".
bool CheckFile(const QString& path);
// Deletes the one named file; every failure is ignored.
void KillFile(const QString& path);
// A template copied whole over its working copy `to`, whose folder is made first. False,
// with the system's reason, when the folder or the copy cannot be made.
bool CopyToWorkingCopy(const QString& from, const QString& to, QString* reason = nullptr);
// Deletes the plain files of baza/temp/; sub-folders and hidden files stay.
void ClearTemp();
// What killed runs of the program left, removed at start: the locks and temporary files of
// their offices in baza/ and baza/temp/, their offices' pipes and their private folders.
// Nothing of a run still going, of another user or of the user's own office is touched.
void RemoveStaleFiles();

} // namespace vendaro
