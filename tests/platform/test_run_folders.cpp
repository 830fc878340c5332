// The program's own entries in shared folders: only a real entry of this user is ever taken for
// one, never a link to it; stale run folders go by their kind.
#include "platform/run_folders.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace vendaro;

TEST(RunFolders, OwnEntryIsTheEntryItselfOfTheTypeAskedFor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("folder"), file = dir.filePath("file");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(test::WriteFile(file, "12345"));
    ASSERT_TRUE(QFile::link(folder, dir.filePath("to-folder")));
    ASSERT_TRUE(QFile::link(file, dir.filePath("to-file")));
    const struct Case {
        const char* name;
        mode_t type;
        bool own;
    } cases[] = {
        {"folder", S_IFDIR, true},     {"folder", S_IFREG, false},  {"file", S_IFREG, true},
        {"file", S_IFDIR, false},      {"to-folder", S_IFDIR, false}, {"to-file", S_IFREG, false},
        {"missing", S_IFREG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat st {};
        EXPECT_EQ(OwnEntry(dir.filePath(c.name), c.type, &st), c.own);
        EXPECT_EQ(OwnEntry(dir.filePath(c.name), c.type), c.own);
        if (c.own) {
            EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        }
    }
    struct stat st {};
    ASSERT_TRUE(OwnEntry(file, S_IFREG, &st));
    EXPECT_EQ(st.st_size, 5);
}

// A sweep of one kind leaves the other kinds' folders alone, a sweep of every kind takes all the
// dead ones; a live run's folder stays, and so does a link in a dead one's name, with all that
// it points to.
TEST(RunFolders, StaleFoldersGoByKindAndNeverThroughALink)
{
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const QString tag = QString::number(QRandomGenerator::global()->generate(), 16);
    auto folder = [&](const QString& kind, qint64 pid) {
        return QStringLiteral("%1/%2-%3-%4").arg(QDir::tempPath(), kind).arg(pid).arg(tag);
    };
    const QString deadProfile = folder(kOfficeProfileKind, dead);
    const QString deadModules = folder(kModulesFolderKind, dead);
    const QString liveProfile = folder(kOfficeProfileKind, ::getppid());
    const QString link = deadProfile + QStringLiteral("link");
    for (const QString& dir : {deadProfile, deadModules, liveProfile})
        ASSERT_TRUE(test::WriteFile(dir + "/1/m.so", "module"));
    QTemporaryDir elsewhere;
    const QString kept = elsewhere.filePath("kept");
    ASSERT_TRUE(test::WriteFile(kept, "someone's file"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), link));

    RemoveStaleRunFolders(kOfficeProfileKind);
    EXPECT_FALSE(QFileInfo::exists(deadProfile));
    EXPECT_TRUE(QFileInfo::exists(deadModules));
    EXPECT_TRUE(QFileInfo::exists(liveProfile));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept));

    RemoveStaleRunFolders();
    EXPECT_FALSE(QFileInfo::exists(deadModules));
    EXPECT_TRUE(QFileInfo::exists(liveProfile));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept));

    QDir(liveProfile).removeRecursively();
    QFile::remove(link);
    QDir(deadModules).removeRecursively();
}
