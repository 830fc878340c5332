// The real program as another program of the user meets it: started in its own application
// folder, asked through the settings store, closed by a termination signal.
#include "platform/settings_store.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

#include "version.h"

using namespace vendaro;

namespace {

const QString kApp = QStringLiteral("Vendaro");
const QString kDde = QStringLiteral("DDE");

QString Out() { return GetSetting(kApp, kDde, QStringLiteral("OutDDE")); }
QString In() { return GetSetting(kApp, kDde, QStringLiteral("InDDE")); }

// The built program, started on an application folder and a settings home; a run the test
// leaves behind is killed.
class ProgramRun {
public:
    ProgramRun(const QString& appFolder, const QString& configHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VENDARO_HOME"), appFolder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VENDARO_BINARY_DIR "/vendaro"), {QStringLiteral("/ignore")});
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning && process.processId() > 1) {
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished(5000);
        }
    }
    bool started() { return process.waitForStarted(5000); }
    // SIGTERM, then true when the program has ended by itself within the time.
    bool terminate(int withinMs)
    {
        const qint64 pid = process.processId();
        if (pid <= 1 || ::kill(pid_t(pid), SIGTERM) != 0)
            return false;
        return process.waitForFinished(withinMs);
    }
    // What the program wrote on standard error so far.
    QString errors()
    {
        err += process.readAllStandardError();
        return QString::fromUtf8(err);
    }
    bool waitForError(const QString& part, int timeoutMs)
    {
        return QTest::qWaitFor([&] { return errors().contains(part); }, timeoutMs);
    }

    QProcess process;

private:
    QByteArray err;
};

const QString kBinary = QStringLiteral(VENDARO_BINARY_DIR "/vendaro");

// Every file under a folder with its size and time, to show that nothing was touched.
QStringList Snapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << QStringLiteral("%1 %2 %3")
                   .arg(f.filePath())
                   .arg(f.size())
                   .arg(f.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

} // namespace

TEST(ProgramEndToEnd, AnswersThroughTheMailboxAndSavesEverythingWhenTerminated)
{
    const QString binary = kBinary;
    ASSERT_TRUE(QFileInfo(binary).isExecutable()) << "build the program first";
    test::TempAppFolder folder;
    ResetSettingsStore();

    ProgramRun run(folder.path(), folder.configHome());
    QProcess& program = run.process;
    ASSERT_TRUE(run.started());

    const QString reply = test::AskMailbox(program, QStringLiteral("Get_Version"), 15000);
    EXPECT_EQ(reply, QStringLiteral("%1.%2.0").arg(VENDARO_VERSION_MAJOR).arg(VENDARO_VERSION_MINOR));
    EXPECT_EQ(test::AskMailbox(program, QStringLiteral("get_version"), 5000), QStringLiteral("Неверный параметр"));

    const qint64 pid = program.processId();
    ASSERT_GT(pid, 1);
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_EQ(Out(), QStringLiteral("Exit"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Setup"), QStringLiteral("Path")), folder.path());
    EXPECT_TRUE(GetSetting(kApp, QStringLiteral("Setup"), QStringLiteral("KeySignature")).startsWith("&H"));
    // A first run writes the defaults back.
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Setting"), QStringLiteral("НДС")), QStringLiteral("20"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Setting"), QStringLiteral("Tip")), QStringLiteral("1"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Setting"), QStringLiteral("Scroll")), QStringLiteral("1"));
}

// A termination signal (a logout) while the program waits for the operator: the box closes
// with the answer that changes nothing and the program ends by its own shut-down; what that
// shut-down cannot save is said on standard error, not asked.
TEST(ProgramEndToEnd, TerminationClosesAnOpenBoxAndEndsWithinTenSeconds)
{
    const struct {
        const char* name;
        const char* command;
        bool breakWarehouseFile;
        const char* said;
    } cases[] = {
        // The save fails: its message box is open, and the save at exit fails too.
        {"message box of a failed save", "Sklad_Save", true, "Не удалось записать файл склада"},
        {"date picker", "Sklad_Date", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempAppFolder folder;
        ResetSettingsStore();
        const QString sklad = folder.file(QStringLiteral("baza/Sklad.vdb"));
        ProgramRun run(folder.path(), folder.configHome());
        ASSERT_TRUE(run.started());
        ASSERT_FALSE(test::AskMailbox(run.process, QStringLiteral("Get_Version"), 15000).isEmpty());
        if (c.breakWarehouseFile) {
            ASSERT_TRUE(QFile::remove(sklad));
            ASSERT_TRUE(QDir().mkpath(sklad));
        }
        SaveSetting(kApp, kDde, QStringLiteral("InDDE"), QString::fromLatin1(c.command));
        // The command is taken at once and waits for the operator.
        QTest::qWait(1500);
        ASSERT_EQ(run.process.state(), QProcess::Running);
        EXPECT_EQ(In(), QString::fromLatin1(c.command));

        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(run.terminate(10000)) << "still running after SIGTERM";
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process.exitCode(), 0);
        EXPECT_EQ(Out(), QStringLiteral("Exit"));
        EXPECT_EQ(In(), QString());
        EXPECT_TRUE(GetSetting(kApp, QStringLiteral("Setup"), QStringLiteral("KeySignature")).startsWith("&H"));
        if (c.said) {
            EXPECT_TRUE(run.errors().contains(QString::fromUtf8(c.said)))
                << run.errors().toStdString();
        }
    }
}

// Random bytes in the settings store: the program sets it aside, makes a fresh one and goes
// on with a live mailbox; the notice box does not keep a termination from ending it.
TEST(ProgramEndToEnd, ADamagedSettingsStoreIsSetAsideAndTheMailboxWorks)
{
    test::TempAppFolder folder;
    const QString store = folder.configHome() + QStringLiteral("/Vendaro/settings.db");
    QByteArray junk(8192, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) % 251);
    ASSERT_TRUE(test::WriteFile(store, junk));
    ResetSettingsStore();

    ProgramRun run(folder.path(), folder.configHome());
    ASSERT_TRUE(run.started());
    EXPECT_EQ(test::AskMailbox(run.process, QStringLiteral("Get_Version"), 15000),
              QStringLiteral("%1.%2.0").arg(VENDARO_VERSION_MAJOR).arg(VENDARO_VERSION_MINOR));
    ASSERT_TRUE(run.terminate(10000));
    EXPECT_EQ(Out(), QStringLiteral("Exit"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Setting"), QStringLiteral("НДС")), QStringLiteral("20"));
    const QStringList aside = QDir(QFileInfo(store).path())
                                  .entryList({QStringLiteral("settings.db.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    EXPECT_EQ(test::ReadFile(QFileInfo(store).path() + "/" + aside[0]), junk);
}

// A second copy on the same data folder or the same settings store says so and ends without
// touching a file, while the first one goes on.
TEST(ProgramEndToEnd, OneProgramPerDataFolderAndPerSettingsStore)
{
    test::TempAppFolder first;
    test::TempAppFolder other; // its own data folder and settings home
    const QString firstConfig = first.configHome();
    qputenv("XDG_CONFIG_HOME", firstConfig.toUtf8());
    ResetSettingsStore();
    ProgramRun running(first.path(), firstConfig);
    ASSERT_TRUE(running.started());
    ASSERT_FALSE(test::AskMailbox(running.process, QStringLiteral("Get_Version"), 15000).isEmpty());

    const struct {
        const char* name;
        QString appFolder, configHome, said;
    } cases[] = {
        {"same data folder", first.path(), other.configHome(), QStringLiteral("папкой данных")},
        {"same settings store", other.path(), firstConfig, QStringLiteral("файлом настроек")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteFile(other.file(QStringLiteral("baza/temp/left.txt")), "x"));
        const QStringList otherBefore = Snapshot(other.path());
        ProgramRun second(c.appFolder, c.configHome);
        ASSERT_TRUE(second.started());
        ASSERT_TRUE(second.waitForError(QStringLiteral("Программа уже запущена"), 15000))
            << second.errors().toStdString();
        EXPECT_TRUE(second.errors().contains(c.said)) << second.errors().toStdString();
        // Its message box is all that is left of it.
        ASSERT_TRUE(second.terminate(10000));
        EXPECT_EQ(second.process.exitCode(), 1);
        EXPECT_EQ(Snapshot(other.path()), otherBefore);
        EXPECT_EQ(running.process.state(), QProcess::Running);
    }

    // The first one still answers, and ends as always.
    qputenv("XDG_CONFIG_HOME", firstConfig.toUtf8());
    EXPECT_EQ(test::AskMailbox(running.process, QStringLiteral("Get_Version"), 5000),
              QStringLiteral("%1.%2.0").arg(VENDARO_VERSION_MAJOR).arg(VENDARO_VERSION_MINOR));
    ASSERT_TRUE(running.terminate(10000));
    EXPECT_EQ(Out(), QStringLiteral("Exit"));
}

// A data folder without the shop's lists is named on standard error as well as in the message,
// so that whoever started the program from a terminal or a script sees it.
TEST(ProgramEndToEnd, AFolderWithoutTheListsIsNamedOnStandardError)
{
    test::TempAppFolder folder(false);
    ASSERT_TRUE(QDir().mkpath(folder.file("baza")));
    ResetSettingsStore();
    ProgramRun run(folder.path(), folder.configHome());
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(run.waitForError(QStringLiteral("В папке данных %1 нет файлов baza/Data.vdb, "
                                                "baza/Sklad.vdb.").arg(folder.path()),
                                 15000))
        << run.errors().toStdString();
    EXPECT_TRUE(run.terminate(15000));
}
