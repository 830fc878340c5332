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
// Deletes the plain files of baza/temp/; sub-folders and hidden files stay.
void ClearTemp();

} // namespace vendaro
