// Files written whole or not at all: the page, a template copy and a record file on a disk
// that fills up leave the old file as it was and say why.
#include "platform/vdb.h"
#include "platform/whole_file.h"
#include "testenv.h"
#include "vdb_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vendaro;
using namespace vendaro::test;

namespace {

// What the disk has room for, and what each write would need: less than the 16 KiB that a
// buffered writer keeps before its first write reaches the file, so that only a checked
// flush sees the failure.
constexpr qint64 kRoom = 4096;
const QByteArray kBig = QByteArray(12 * 1024, 'p');

QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Puts the old files into `folder` (which is still roomy) and the template beside it.
void MakeOldFiles(const QString& folder, const QString& templ)
{
    ASSERT_TRUE(WriteFile(folder + "/Constructor.htm", "old page"));
    ASSERT_TRUE(WriteFile(folder + "/print.xls", "old copy"));
    ASSERT_TRUE(WriteVdbTable(folder + "/Sklad.vdb", {{"old"}, {"table"}}));
    ASSERT_TRUE(WriteFile(templ, kBig));
}

// Each write on the full disk; the faults found, one line each.
QStringList WritesOnAFullDisk(const QString& folder, const QString& templ)
{
    QStringList faults;
    const QStringList before = Names(folder);
    auto expect = [&](bool ok, const QString& what) {
        if (!ok)
            faults << what;
    };
    QString reason;
    expect(!WriteFileWhole(folder + "/Constructor.htm", kBig, &reason), "the page was written");
    expect(!reason.isEmpty(), "the page's write gave no reason");
    expect(ReadFile(folder + "/Constructor.htm") == "old page", "the old page is gone");

    reason.clear();
    expect(!CopyFileWhole(templ, folder + "/print.xls", &reason), "the template was copied");
    expect(!reason.isEmpty(), "the copy gave no reason");
    expect(ReadFile(folder + "/print.xls") == "old copy", "the old copy is gone");

    {
        VdbEngine e;
        expect(e.OpenVDB(folder + "/Sklad.vdb") == VdbStatus::Ok, "the record file did not open");
        for (int r = 0; r < 200; ++r) {
            e.AddRow(e.maxRow());
            e.setRow(e.maxRow() - 1, {QString(kBig.left(1000))});
        }
        expect(e.CloseVDB() == VdbStatus::IoError, "the record file was written");
    }
    expect(ReadVdbTable(folder + "/Sklad.vdb") == QVector<QStringList>{{"old"}, {"table"}},
           "the old table is gone");
    expect(Names(folder) == before, "files were left behind: " + Names(folder).join(' '));
    return faults;
}


} // namespace

TEST(WholeFile, OnAFullDiskTheOldFileStaysAndTheReasonIsGiven)
{
    TempAppFolder app(false);
    const QString folder = app.file("disk");
    const QString templ = app.file("template.xls");
    ASSERT_TRUE(QDir().mkpath(folder));
    MakeOldFiles(folder, templ);
    {
        FullDisk disk(folder, kRoom);
        EXPECT_EQ(WritesOnAFullDisk(folder, templ), QStringList());
    }
    // With room again, the same writes go through.
    ASSERT_TRUE(WriteFileWhole(folder + "/Constructor.htm", kBig));
    EXPECT_EQ(ReadFile(folder + "/Constructor.htm"), kBig);
}

TEST(WholeFile, ReplacesOrLeavesTheOldOneAndKeepsItsMode)
{
    TempAppFolder folder(false);
    const QString dir = folder.file(QStringLiteral("html"));
    const QString path = dir + QStringLiteral("/Constructor.htm");
    QString reason;
    // The folder is missing: nothing is made, and the reason says so.
    EXPECT_FALSE(WriteFileWhole(path, "page", &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(WriteFileWhole(path, "old page", &reason));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileWhole(path, "new page", &reason));
    EXPECT_EQ(ReadFile(path), QByteArray("new page"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir), QStringList{"Constructor.htm"});

    // The name taken by a folder: the rename fails, and no temporary file is left behind.
    const QString other = dir + QStringLiteral("/taken.htm");
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/x")));
    EXPECT_FALSE(WriteFileWhole(other, "page", &reason));
    EXPECT_EQ(Names(dir), QStringList{"Constructor.htm"});

    // A copy replaces a shorter old file whole; a missing source changes nothing.
    const QString from = folder.file("a.bin"), to = folder.file("sub/b.bin");
    ASSERT_TRUE(WriteFile(from, QByteArray(200000, 'x')));
    ASSERT_TRUE(WriteFile(to, "old and longer than nothing"));
    EXPECT_TRUE(CopyFileWhole(from, to));
    EXPECT_EQ(ReadFile(to), QByteArray(200000, 'x'));
    EXPECT_FALSE(CopyFileWhole(folder.file("missing"), to, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(ReadFile(to), QByteArray(200000, 'x'));

    // A folder without its write bit (root writes there all the same).
    if (geteuid() != 0) {
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(WriteFileWhole(path, "newer page", &reason));
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(ReadFile(path), QByteArray("new page"));
    }
}
