// The office process: crashes, hangs and the end of the program.
#include "office_fixture.h"
#include "platform/office/office_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

using namespace vendaro;
using namespace vendaro::office;

namespace {

struct Proc {
    pid_t pid;
    pid_t group;
    QString comm;
    QString cmdline;
};

// Living processes (zombies left out).
std::vector<Proc> Processes()
{
    std::vector<Proc> out;
    for (const QString& d : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = d.toInt(&ok);
        if (!ok)
            continue;
        QFile stat("/proc/" + d + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString s = QString::fromLocal8Bit(stat.readAll());
        const int open = s.indexOf('('), close = s.lastIndexOf(')');
        const QStringList rest = s.mid(close + 2).split(' ');
        if (open < 0 || close < 0 || rest.size() < 3 || rest[0] == "Z")
            continue;
        QFile cmd("/proc/" + d + "/cmdline");
        cmd.open(QIODevice::ReadOnly);
        out.push_back({pid, pid_t(rest[2].toInt()), s.mid(open + 1, close - open - 1),
                       QString::fromLocal8Bit(cmd.readAll()).replace(QChar('\0'), ' ')});
    }
    return out;
}

pid_t OfficeBinary(pid_t group)
{
    for (const auto& p : Processes())
        if (p.group == group && p.comm.startsWith("soffice"))
            return p.pid;
    return 0;
}

// SIGSTOP takes effect asynchronously: a call made at once may still be answered. Waits until
// every thread of the process is stopped.
bool WaitStopped(pid_t pid)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        bool all = true;
        const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks) {
            QFile stat(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(task));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray s = stat.readAll();
            const int close = s.lastIndexOf(')');
            const char state = close >= 0 && close + 2 < s.size() ? s[close + 2] : '?';
            if (state != 'T' && state != 't')
                all = false;
        }
        if (all && !tasks.isEmpty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool AnyProcessMentions(const QString& text)
{
    for (const auto& p : Processes())
        if (p.cmdline.contains(text))
            return true;
    return false;
}

// The next session starts a fresh office and works.
void ExpectFreshOfficeWorks(int oldGeneration)
{
    ExcelApp app;
    Status st;
    app.Workbooks().Add(&st);
    ASSERT_EQ(st, Status::Ok);
    EXPECT_EQ(app.Cells(1, 1).SetValue(QStringLiteral("снова")), Status::Ok);
    EXPECT_EQ(app.Cells(1, 1).Value().toString(), QStringLiteral("снова"));
    EXPECT_GT(CurrentOffice().generation, oldGeneration);
}

TEST(OfficeSupervisor, KilledOfficeFailsTheCallAndTheNextOneWorks)
{
    QTemporaryDir dir;
    const QString path = test::WriteMacroWorkbook(dir.filePath("spin.fods"),
                                                  "Sub Spin\n  Do\n  Loop\nEnd Sub\n");
    ExcelApp app;
    ASSERT_EQ(test::OpenWithMacros(app, path), Status::Ok);
    const OfficeInfo before = CurrentOffice();
    ASSERT_GT(before.group, 1);
    const pid_t office = OfficeBinary(before.group);
    ASSERT_GT(office, 1);
    std::thread killer([office] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ::kill(office, SIGKILL);
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(app.Run("Spin"), Status::Failed);
    killer.join();
    EXPECT_LT(t.elapsed(), 10000);
    // What the dead office held is gone; calls on it fail at once.
    EXPECT_NE(app.Cells(1, 1).SetValue(1), Status::Ok);
    ExpectFreshOfficeWorks(before.generation);
}

TEST(OfficeSupervisor, WatchdogEndsAHungOffice)
{
    ExcelApp app;
    Status st;
    app.Workbooks().Add(&st);
    ASSERT_EQ(st, Status::Ok);
    SetCallTimeout(std::chrono::milliseconds(1500));
    const OfficeInfo before = CurrentOffice();
    ASSERT_GT(before.group, 1);
    auto cell = app.Cells(1, 1);
    ASSERT_TRUE(cell.IsValid());
    const pid_t office = OfficeBinary(before.group);
    ASSERT_GT(office, 1);
    ASSERT_EQ(::kill(-before.group, SIGSTOP), 0);
    ASSERT_TRUE(WaitStopped(office));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(cell.SetValue(1), Status::Failed);
    const qint64 took = t.elapsed();
    EXPECT_GE(took, 1400);
    EXPECT_LT(took, 10000);
    SetCallTimeout(std::chrono::milliseconds(0));
    EXPECT_EQ(CallTimeout(), std::chrono::milliseconds(60000));
    ExpectFreshOfficeWorks(before.generation);
}

// Run by the test below in a child process.
TEST(OfficeChild, DISABLED_UseOfficeThenEnd)
{
    ExcelApp app;
    app.Workbooks().Add();
    app.Cells(1, 1).SetValue(1);
    const OfficeInfo info = CurrentOffice();
    printf("PIPE=%s PROFILE=%s\n", qPrintable(info.pipe), qPrintable(info.profile));
    fflush(stdout);
    if (qEnvironmentVariable("VENDARO_OFFICE_CHILD") == "kill")
        ::raise(SIGKILL);
}

TEST(OfficeSupervisor, NoOfficeProcessOutlivesTheProgram)
{
    for (const char* mode : {"exit", "kill"}) {
        SCOPED_TRACE(mode);
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("VENDARO_OFFICE_CHILD", mode);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests",
                     "--gtest_filter=OfficeChild.DISABLED_UseOfficeThenEnd"});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const auto m = QRegularExpression("PIPE=(\\S+) PROFILE=(\\S+)").match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        const QString pipe = m.captured(1), profile = m.captured(2);
        ASSERT_FALSE(pipe.isEmpty());
        QElapsedTimer t;
        t.start();
        while (AnyProcessMentions(pipe) && t.elapsed() < 15000)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(AnyProcessMentions(pipe));
        if (QString(mode) == "exit") {
            EXPECT_EQ(child.exitCode(), 0);
            EXPECT_FALSE(QDir(profile).exists());
        }
    }
}

} // namespace
