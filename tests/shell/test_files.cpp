/*
 * Checks the helpers that find, test and delete the program's files, and the start step that
 * clears away what killed runs left behind. A TempAppFolder gives the tests a folder of their own
 * as the program's home, and AppPath and the helpers built on it follow it there. The tests of
 * stale files build names that carry a process id, one of a process that has ended and one of a
 * process still running, and then run the real step out of StartupSteps. What goes and what stays
 * therefore turns on the owner of a file and on its name, place and use.
 */
#include "platform/dialogs.h"
#include "platform/office/editing.h"
#include "platform/run_folders.h"
#include "shell/files.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vendaro;

TEST(AppPath, HasExactlyOneTrailingSlash)
{
    // The last row is the edge case: the root is already a slash, and adding one would give "//".
    struct Case { QByteArray home; QString expected; };
    const Case cases[] = {
        {"/srv/shop", "/srv/shop/"},
        {"/srv/shop/", "/srv/shop/"},
        {"/", "/"},
    };
    // The environment belongs to the whole test process, so the old value is put back for the
    // tests that follow.
    const QByteArray old = qgetenv("VENDARO_HOME");
    for (const Case& c : cases) {
        qputenv("VENDARO_HOME", c.home);
        EXPECT_EQ(AppPath(), c.expected) << c.home.constData();
    }
    qputenv("VENDARO_HOME", old);
}

TEST(AppPath, IsAskedAnewAtEveryCall)
{
    test::TempAppFolder a(false);
    const QString first = AppPath();
    {
        // While b lives it is the program's home, and when it goes the home is a's folder again. A
        // path remembered from the first call would fail the check inside the block.
        test::TempAppFolder b(false);
        EXPECT_NE(AppPath(), first);
    }
    EXPECT_EQ(AppPath(), first);
}

TEST(FileExists, FoldersCountAndPatternsAreNotExpanded)
{
    test::TempAppFolder app(false);
    ASSERT_TRUE(test::WriteFile(app.file("baza/print/zakaz.xls"), "x"));
    EXPECT_TRUE(FileExists(app.file("baza/print")));
    EXPECT_TRUE(FileExists(app.file("baza/print/zakaz.xls")));
    EXPECT_FALSE(FileExists(app.file("baza/print/*.xls")));
    // Expanded as a pattern, ?akaz.xls would match the zakaz.xls written above, so a false answer
    // proves that the name is taken literally.
    EXPECT_FALSE(FileExists(app.file("baza/print/?akaz.xls")));
    // A null name is simply not found, so callers may ask about a path that was never set.
    EXPECT_FALSE(FileExists(QString()));
    // A file whose name is the pattern itself is found by its own name only.
    ASSERT_TRUE(test::WriteFile(app.file("baza/print/*.xls"), "x"));
    EXPECT_TRUE(FileExists(app.file("baza/print/*.xls")));
}

TEST(CheckFile, TellsTheOperatorOnlyWhenMissing)
{
    test::TempAppFolder app(false);
    ScopedDialogResponder dialogs;
    const QString missing = AppPath() + "baza/temp/print.xls";
    EXPECT_FALSE(CheckFile(missing));
    // The count is asserted before front() is used, because front() of an empty list is undefined.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const DialogCall& call = dialogs.calls().front();
    EXPECT_EQ(call.text, "Не найден файл !\r\n" + missing);
    EXPECT_EQ(call.title, "Внимание");
    EXPECT_EQ(call.icon, vbInformation);
    EXPECT_EQ(call.buttons, vbOKOnly);

    ASSERT_TRUE(test::WriteFile(missing, "x"));
    EXPECT_TRUE(CheckFile(missing));
    // Still the one call from the missing file: finding the file adds no message.
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST(KillFile, DeletesOnlyTheNamedPlainFile)
{
    test::TempAppFolder app(false);
    const QString dir = app.file("baza/temp/");
    QDir().mkpath(dir + "sub");
    ASSERT_TRUE(test::WriteFile(dir + "a.xls", "x"));
    ASSERT_TRUE(test::WriteFile(dir + "b.xls", "x"));
    ASSERT_TRUE(test::WriteFile(dir + "ro.xls", "x"));
    // On Linux the right to delete a file comes from its folder, not from the file's own mode. A
    // plain remove would succeed here, so KillFile itself has to respect the read-only mark.
    QFile::setPermissions(dir + "ro.xls", QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    // Comes first, while both a.xls and b.xls are there for an expanded pattern to hit.
    KillFile(dir + "*.xls");
    EXPECT_TRUE(QFile::exists(dir + "a.xls"));
    KillFile(dir + "a.xls");
    EXPECT_FALSE(QFile::exists(dir + "a.xls"));
    EXPECT_TRUE(QFile::exists(dir + "b.xls"));
    KillFile(dir + "ro.xls");
    EXPECT_TRUE(QFile::exists(dir + "ro.xls"));
    // The folder is empty, so nothing but the rule "plain files only" keeps it.
    KillFile(dir + "sub");
    EXPECT_TRUE(QDir(dir + "sub").exists());
    // Nothing to compare afterwards: the test is that a missing file is passed over quietly.
    KillFile(dir + "missing.xls");
}

TEST(ClearTemp, KeepsFoldersAndHiddenFiles)
{
    test::TempAppFolder app(false);
    const QString dir = app.file("baza/temp/");
    ASSERT_TRUE(test::WriteFile(dir + "print.xls", "x"));
    ASSERT_TRUE(test::WriteFile(dir + "schet.xls", "x"));
    ASSERT_TRUE(test::WriteFile(dir + ".hidden", "x"));
    ASSERT_TRUE(test::WriteFile(dir + "keep/inner.xls", "x"));
    ClearTemp();
    EXPECT_FALSE(QFile::exists(dir + "print.xls"));
    EXPECT_FALSE(QFile::exists(dir + "schet.xls"));
    EXPECT_TRUE(QFile::exists(dir + ".hidden"));
    // Neither the subfolder nor what lies in it is touched: the clearing does not go below the
    // first level.
    EXPECT_TRUE(QFile::exists(dir + "keep/inner.xls"));
}

TEST(ClearTemp, MissingFolderDoesNothing)
{
    test::TempAppFolder app(false);
    ClearTemp();
    // The folder is not created on the way either.
    EXPECT_FALSE(QDir(app.file("baza/temp")).exists());
}

namespace {

// The id of a process that has just ended.
qint64 DeadPid()
{
    const pid_t child = ::fork();
    // The child leaves by _exit, so it neither runs the test program's exit handlers nor flushes
    // output copied from the parent. The wait that follows reaps it; until then it would be a
    // zombie whose id still counts as existing.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Leaves a socket file at `path` as a killed process does: bind creates the file, and closing the
// descriptor does not remove it.
bool MakeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The name needs room for its closing zero, hence >= and not >. With the 108 bytes Linux gives
    // sun_path, the longest name that fits has 107.
    if (fd < 0 || size_t(name.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// The text LibreOffice writes into a lock file for an office with that profile.
QByteArray LockText(const QString& profile, const QString& user = QStringLiteral("root"))
{
    // The fields are separated by commas, the first one is empty and the last is the profile
    // folder as a file URL, closed by a semicolon. `user` goes in as it is, so a comma inside it
    // must already be escaped by the caller.
    return "," + user.toUtf8() + ",shop-pc,03.01.2027 05:33," +
           QUrl::fromLocalFile(profile).toEncoded() + ";";
}

void RunClearTempStep()
{
    // Runs the step the real start uses, found by its text. If no step had this name nothing would
    // run, and the checks for removed files would fail.
    for (const auto& step : StartupSteps())
        if (step.name == std::string("ClearTemp"))
            step.run();
}

} // namespace

// A killed run leaves its office's locks beside the workbooks it was saving: they are no
// user's edit, so they never block and the next start removes them. A lock of the user's own
// spreadsheet program, or of a run still going, blocks as before.
TEST(StaleFiles, LocksOfKilledRunsNeverBlockAndGoAtStart)
{
    test::TempAppFolder app(false);
    Program program;
    const QString tmp = QDir::tempPath();
    const qint64 dead = DeadPid();
    // The parent of the test process stands for a run still going; its id differs from that of the
    // test itself.
    const qint64 alive = ::getppid();
    // The id of the owning run stands in the folder name between the kind and a random tail, so
    // the owner can be told from the lock's text alone.
    const QString deadProfile = QStringLiteral("%1/vendaro-office-%2-Ab12Cd").arg(tmp).arg(dead);
    // A lock is stale only when its profile is a vendaro-office folder directly in the temporary
    // folder and its process has ended. The others miss one condition each: a living owner, the
    // user's own profile, the right name in another place, and text that is no lock record. The
    // name with an escaped comma checks that the fields after it are not shifted.
    const struct {
        const char* workbook;
        QByteArray lock;
        bool stale;
    } cases[] = {
        {"baza/book.xls", LockText(deadProfile), true},
        {"baza/temp/schet.xls", LockText(deadProfile), true},
        {"baza/temp/cennic.xls", LockText(deadProfile, QStringLiteral("Иван\\,Петров")), true},
        {"baza/temp/price.xls", LockText(QStringLiteral("%1/vendaro-office-%2-Xy").arg(tmp).arg(alive)), false},
        {"baza/temp/print.xls", LockText(QStringLiteral("/home/shop/.config/libreoffice/4")), false},
        {"baza/office.xls", LockText(QStringLiteral("/var/lib/vendaro-office-%1-Ab12Cd").arg(dead)), false},
        {"baza/temp/nakl.xls", "x", false},
    };
    // LibreOffice keeps the lock beside the workbook: for book.xls it is .~lock.book.xls# in the
    // same folder.
    auto lockOf = [&](const char* workbook) {
        const QFileInfo fi(app.file(QString::fromLatin1(workbook)));
        return fi.absolutePath() + "/.~lock." + fi.fileName() + "#";
    };
    // The first round only asks about the workbooks, the second runs the start step before asking.
    // The files are written anew each time, since asking already removes stale locks.
    for (const bool atStart : {false, true}) {
        for (const auto& c : cases) {
            ASSERT_TRUE(test::WriteFile(app.file(QString::fromLatin1(c.workbook)), "book"));
            ASSERT_TRUE(test::WriteFile(lockOf(c.workbook), c.lock));
        }
        if (atStart)
            RunClearTempStep();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.workbook) + (atStart ? " at start" : " when asked"));
            if (atStart) {
                // Has to come before OpenInUserOffice, which removes a stale lock by itself and
                // would hide a start step that did nothing.
                EXPECT_EQ(QFile::exists(lockOf(c.workbook)), !c.stale);
            }
            // True means the workbook is open elsewhere and blocked, so a stale lock must give
            // false.
            EXPECT_EQ(office::OpenInUserOffice(app.file(QString::fromLatin1(c.workbook))), !c.stale);
            EXPECT_EQ(QFile::exists(lockOf(c.workbook)), !c.stale);
        }
    }
}

// The start also removes, of this user's, the pipes and private folders of runs no longer
// going and the office's temporary files that no process holds open.
TEST(StaleFiles, PipesFoldersAndOfficeTemporariesOfKilledRunsGoAtStart)
{
    test::TempAppFolder app(false);
    Program program;
    // The pipes are looked for in /tmp itself, while the folders below use QDir::tempPath(), which
    // follows TMPDIR.
    const QString tmp = QStringLiteral("/tmp");
    const qint64 dead = DeadPid();
    const qint64 alive = ::getppid();
    // These names lie in a folder shared with other programs and test runs; the random tag keeps
    // them from meeting.
    const QString tag = QString::number(QRandomGenerator::global()->generate(), 16);
    const QString pipe = QStringLiteral("%1/OSL_PIPE_%2_vendaro_").arg(tmp).arg(::getuid());
    const QString deadPipe = pipe + QStringLiteral("%1_1_%2").arg(dead).arg(tag);
    // Built like the dead one except for the process id, so that alone decides between the two.
    const QString livePipe = pipe + QStringLiteral("%1_1_%2").arg(alive).arg(tag);
    ASSERT_TRUE(MakeSocket(deadPipe));
    ASSERT_TRUE(MakeSocket(livePipe));
    const QString temp = QDir::tempPath() + '/';
    const QString deadModules = temp + QStringLiteral("vendaro-modules-%1-%2").arg(dead).arg(tag);
    const QString liveModules = temp + QStringLiteral("vendaro-modules-%1-%2").arg(alive).arg(tag);
    const QString deadProfile = temp + QStringLiteral("vendaro-office-%1-%2").arg(dead).arg(tag);
    // The module lies one folder down, so removing these takes a recursive delete.
    for (const QString& dir : {deadModules, liveModules, deadProfile})
        ASSERT_TRUE(test::WriteFile(dir + "/1/m.so", "module"));
    // The private folder of this run is named after it.
    EXPECT_EQ(RunFolderOwner(MakeRunFolder(kModulesFolderKind), kModulesFolderKind), ::getpid());

    const QString loose = app.file("baza/lu12ab.tmp");
    const QString looseInTemp = app.file("baza/temp/lu34cd.tmp");
    const QString held = app.file("baza/lu56ef.tmp");
    // Starts with "lu" like the temporaries but is a workbook: the beginning of the name alone
    // must not condemn a file.
    const QString other = app.file("baza/lunch.xls");
    for (const QString& f : {loose, looseInTemp, held, other})
        ASSERT_TRUE(test::WriteFile(f, "part of a book"));
    // Has to stay open until the step has run. Being open for reading is enough to count as held.
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));

    RunClearTempStep();

    EXPECT_FALSE(QFileInfo::exists(deadPipe));
    EXPECT_TRUE(QFileInfo::exists(livePipe));
    EXPECT_FALSE(QFileInfo::exists(deadModules));
    EXPECT_FALSE(QFileInfo::exists(deadProfile));
    EXPECT_TRUE(QFileInfo::exists(liveModules));
    EXPECT_FALSE(QFileInfo::exists(loose));
    EXPECT_FALSE(QFileInfo::exists(looseInTemp));
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo::exists(other));
    ::unlink(QFile::encodeName(livePipe).constData());
    // What belongs to the living process survives the step and lies outside the test's own folder,
    // so the test removes it itself.
    QDir(liveModules).removeRecursively();
}
