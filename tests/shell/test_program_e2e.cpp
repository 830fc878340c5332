// The real program as another program of the user meets it: started in its own application
// folder, asked through the settings store, closed by a termination signal.
#include "platform/settings_store.h"
#include "testenv.h"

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

} // namespace

TEST(ProgramEndToEnd, AnswersThroughTheMailboxAndSavesEverythingWhenTerminated)
{
    const QString binary = QStringLiteral(VENDARO_BINARY_DIR "/vendaro");
    ASSERT_TRUE(QFileInfo(binary).isExecutable()) << "build the program first";
    test::TempAppFolder folder;
    ResetSettingsStore();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VENDARO_HOME"), folder.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.configHome());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(binary, {QStringLiteral("/ignore")});
    ASSERT_TRUE(program.waitForStarted(5000));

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
