#pragma once
// An exclusive lock on a folder, held for as long as the object lives. The kernel drops it
// when the process ends, however it ends, so a crash leaves no stale lock behind; nothing is
// written into the folder.
#include <QString>

namespace vendaro {

class FolderLock {
public:
    enum class Result { Locked, HeldElsewhere, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Failed when the folder cannot be opened; HeldElsewhere when another holder has it.
    Result lock(const QString& folder);
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace vendaro
