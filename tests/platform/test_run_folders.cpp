// The program's own entries in shared folders: only a real entry of this user is ever taken for
// one, never a link to it.
#include "platform/run_folders.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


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
