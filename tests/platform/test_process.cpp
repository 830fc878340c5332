/*
 * Starts real programs and checks what reached them. RecorderFolder supplies a script that records
 * its arguments and working folder; a test starts it, then calls arguments(), which polls until
 * the record appears, and only then asks for workingFolder(). Tests that depend on lookup by bare
 * name change PATH for the whole process and put the old value back after the call they check.
 */
#include "platform/process.h"
#include "testenv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

// A temporary folder with a program that writes the arguments it was given, one
// NUL-terminated item each, and its working folder, into files beside itself.
class RecorderFolder {
public:
    explicit RecorderFolder(const QString& name = QStringLiteral("recorder"))
        : program_(dir_.filePath(name))
    {
        // Both records are written under temporary names and then renamed, so a reader never meets
        // a half-written file. args.bin is renamed last, so once it exists cwd.txt is there as
        // well.
        vendaro::test::WriteScript(program_, "out=\"$(dirname \"$0\")\"\n"
                                             "pwd > \"$out/cwd.tmp\"\n"
                                             "printf '%s\\0' \"$@\" > \"$out/args.tmp\"\n"
                                             "mv \"$out/cwd.tmp\" \"$out/cwd.txt\"\n"
                                             "mv \"$out/args.tmp\" \"$out/args.bin\"\n");
    }
    QString folder() const { return dir_.path(); }
    QString program() const { return program_; }

    // Waits for the started program's record; nothing after a few seconds.
    std::optional<QStringList> arguments() const
    {
        const QString path = dir_.filePath(QStringLiteral("args.bin"));
        QDeadlineTimer deadline(10000);
        // qWait keeps the event loop running between looks, and the ten-second limit turns a
        // program that never ran into nullopt below instead of a hang.
        while (!QFile::exists(path) && !deadline.hasExpired())
            QTest::qWait(10);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList args;
        const QByteArray all = f.readAll();
        // Each argument ends in NUL, so an empty one still counts: "a", NUL, NUL splits into "a",
        // "" and a last "" that belongs to no argument.
        for (const QByteArray& item : all.split('\0'))
            args << QString::fromUtf8(item);
        args.removeLast(); // after the last terminator
        return args;
    }
    QString workingFolder() const
    {
        QFile f(dir_.filePath(QStringLiteral("cwd.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    // Declared before program_ because the constructor builds program_ from dir_, and members are
    // initialized in declaration order. Its destructor removes the folder with the script and
    // records.
    QTemporaryDir dir_;
    QString program_;
};

// A shell would split, expand or execute most of these, and the null string checks that an empty
// argument keeps its place in the list.
const QStringList kHostile = {
    u"plain"_qs,
    u"with space"_qs,
    u"\"double\" 'single'"_qs,
    u"a;touch PWNED"_qs,
    u"$(touch PWNED2)"_qs,
    u"`touch PWNED3`"_qs,
    u"&& | > out *"_qs,
    u"line\nbreak"_qs,
    QString(),
    u"Прайс лист.xls"_qs,
    u"$HOME"_qs,
};

} // namespace

TEST(Process, ArgumentsArriveVerbatim)
{
    RecorderFolder rec;
    const StartResult r = StartDetached(rec.program(), kHostile, rec.folder());
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.pid, 0);
    const auto args = rec.arguments();
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, kHostile);
    // The temporary folder may itself be reached through a link, so the recorded folder is
    // compared with the resolved path.
    EXPECT_EQ(rec.workingFolder(), QDir(rec.folder()).canonicalPath());
    // The program ran in this folder, so a shell acting on the touch commands or on "> out" would
    // have left these files here.
    for (const char* name : {"PWNED", "PWNED2", "PWNED3", "out"})
        EXPECT_FALSE(QFile::exists(QDir(rec.folder()).filePath(QString::fromLatin1(name)))) << name;
}

TEST(Process, MissingOrUnrunnableProgramFails)
{
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(u"data.txt"_qs);
    // Created without execute permission, so the "#!" line alone must not make it runnable.
    QFile f(notExecutable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();

    for (const QString& program : {dir.filePath(u"missing"_qs), u"vendaro-no-such-program"_qs,
                                   notExecutable, QString(), dir.path()}) {
        const StartResult r = StartDetached(program, {u"x"_qs});
        EXPECT_FALSE(r.ok) << program.toStdString();
        EXPECT_EQ(r.pid, 0);
    }
}

TEST(Process, ConfiguredCommandsSplitAndTakeTheFileAsOneArgument)
{
    struct Case {
        QString command;
        QString program;
        QStringList arguments;
    };
    // Spaces separate and double quotes group, and nothing else is special: "$(rm -rf x);y"
    // becomes the three plain arguments "$(rm", "-rf" and "x);y". A blank command gives an empty
    // program.
    const Case cases[] = {
        {u"libreoffice --calc"_qs, u"libreoffice"_qs, {u"--calc"_qs}},
        {u"\"/opt/my office/soffice\" -o \"a b\""_qs, u"/opt/my office/soffice"_qs, {u"-o"_qs, u"a b"_qs}},
        {u"prog $(rm -rf x);y"_qs, u"prog"_qs, {u"$(rm"_qs, u"-rf"_qs, u"x);y"_qs}},
        {u"  "_qs, QString(), {}},
        {QString(), QString(), {}},
    };
    for (const auto& c : cases) {
        const CommandLine cl = SplitCommand(c.command);
        EXPECT_EQ(cl.program, c.program) << c.command.toStdString();
        EXPECT_EQ(cl.arguments, c.arguments) << c.command.toStdString();
    }

    RecorderFolder rec;
    // The file goes after the configured arguments as one item, its spaces and semicolon
    // untouched.
    const QString file = u"/tmp/Sklad; rm -rf ~.vdb"_qs;
    ASSERT_TRUE(StartCommand(u"\""_qs + rec.program() + u"\" --first \"two words\""_qs, {file}).ok);
    const auto args = rec.arguments();
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, (QStringList{u"--first"_qs, u"two words"_qs, file}));

    EXPECT_FALSE(StartCommand(QString(), {file}).ok);
}

TEST(Process, FindsProgramsOnPath)
{
    RecorderFolder rec(u"vendaro-test-tool"_qs);
    const QByteArray oldPath = qgetenv("PATH");
    // Put in front so the recorder's folder is searched first, while the old folders stay for
    // finding sh.
    qputenv("PATH", rec.folder().toUtf8() + ':' + oldPath);
    EXPECT_EQ(FindProgram(u"vendaro-test-tool"_qs), rec.program());
    EXPECT_FALSE(FindProgram(u"sh"_qs).isEmpty());
    EXPECT_EQ(FindProgram(u"vendaro-no-such-program"_qs), QString());
    EXPECT_EQ(FindProgram(QString()), QString());
    // A bare name is started from PATH.
    EXPECT_TRUE(StartDetached(u"vendaro-test-tool"_qs, {u"a b"_qs}).ok);
    const auto args = rec.arguments();
    // Restored before the ASSERT, which would leave the test at once and keep the changed PATH for
    // later tests.
    qputenv("PATH", oldPath);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, QStringList{u"a b"_qs});
}

TEST(Process, OpenWithDefaultHandsThePathToTheDesktopOpener)
{
    // Named like the desktop opener and placed first on PATH, this script is found in its stead,
    // and nothing opens on the screen.
    RecorderFolder rec(u"xdg-open"_qs);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", rec.folder().toUtf8() + ':' + oldPath);

    const QString file = QDir(rec.folder()).filePath(u"help file; $(x).html"_qs);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const bool ok = OpenWithDefault(file);
    const auto args = rec.arguments();
    qputenv("PATH", oldPath);

    ASSERT_TRUE(ok);
    ASSERT_TRUE(args.has_value());
    ASSERT_EQ(args->size(), 1);
    const QString got = args->front();
    // The opener may be handed a file URL or a plain path; both are reduced to a path before the
    // comparison.
    const QString path = got.startsWith(u"file:"_qs) ? QUrl(got).toLocalFile() : got;
    EXPECT_EQ(path, file);
}

TEST(Process, OpenWithDefaultFailsWithoutAnyOpener)
{
    QTemporaryDir empty;
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds nothing but an empty folder, so no opener can be found there.
    qputenv("PATH", empty.path().toUtf8());
    const bool ok = OpenWithDefault(empty.filePath(u"nothing.txt"_qs));
    qputenv("PATH", oldPath);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(OpenWithDefault(QString()));
}
