// The display test of the real program under Qt 6: a desktop at 120 dpi is scaled by Qt and
// passes; only with Qt's scaling switched off does the screen report 120 dpi and the test stop
// the start (its message waits for the operator, so the mailbox never answers) and the program
// ends with a non-zero code.
#include "platform/settings_store.h"
#include "testenv.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace vendaro;

TEST(DisplayTestEndToEnd, OnlyAnUnscaledScreenOfAnotherDpiStopsTheStart)
{
    const QString binary = QStringLiteral(VENDARO_BINARY_DIR "/vendaro");
    ASSERT_TRUE(QFileInfo(binary).isExecutable()) << "build the program first";
    struct Case {
        const char* scaling;
        const char* dpi;
        bool starts;
    };
    const Case cases[] = {{"1", "120", true}, {"0", "96", true}, {"0", "120", false}};
    for (const Case& c : cases) {
        test::TempAppFolder folder;
        ResetSettingsStore();
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QLatin1String(c.scaling));
        env.insert(QStringLiteral("QT_FONT_DPI"), QLatin1String(c.dpi));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(binary, QStringList{});
        ASSERT_TRUE(program.waitForStarted(5000));
        const QString reply =
            test::AskMailbox(program, QStringLiteral("Get_Version"), c.starts ? 20000 : 6000);
        EXPECT_EQ(!reply.isEmpty(), c.starts) << "scaling " << c.scaling << ", " << c.dpi << " dpi";
        const qint64 pid = program.processId();
        if (!c.starts) {
            EXPECT_EQ(program.state(), QProcess::Running) << "the message waits for the operator";
            // Its answer ends the start, with a code that says it was refused.
            if (pid > 1)
                ::kill(pid_t(pid), SIGTERM);
            EXPECT_TRUE(program.waitForFinished(10000));
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_NE(program.exitCode(), 0);
        }
        if (program.state() != QProcess::NotRunning && pid > 1)
            ::kill(pid_t(pid), SIGKILL);
        program.waitForFinished(10000);
    }
}
