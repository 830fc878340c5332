// The printing set-up of the tests makes their queue and leaves the machine's default printer
// alone: run against stand-ins of the CUPS tools that record what they are asked.
#include "testenv.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vendaro::test::WriteScript;

TEST(PrinterSetup, MakesTheTestQueueAndNeverTheDefault)
{
    for (const bool queueThere : {false, true}) {
        QTemporaryDir bin;
        const QString log = bin.filePath("calls");
        const QByteArray record = "echo \"$(basename \"$0\") $*\" >> '" + log.toUtf8() + "'\n";
        // The scheduler runs; the queue "PDF" is there or not.
        ASSERT_TRUE(WriteScript(bin.filePath("lpstat"),
                                record + "case \"$1\" in -r) echo 'scheduler is running';;\n"
                                         " -p) exit " + QByteArray(queueThere ? "0" : "1") +
                                         ";; esac\n"));
        for (const char* tool : {"lpadmin", "cupsd", "cupsenable", "cupsaccept"})
            ASSERT_TRUE(WriteScript(bin.filePath(tool), record));

        QProcess setup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin.path() + ':' + env.value("PATH"));
        setup.setProcessEnvironment(env);
        setup.setProcessChannelMode(QProcess::MergedChannels);
        setup.start("sh", {QStringLiteral(VENDARO_SOURCE_DIR "/tools/ci-cups-setup.sh")});
        ASSERT_TRUE(setup.waitForFinished(30000));
        EXPECT_EQ(setup.exitCode(), 0) << setup.readAll().toStdString();

        const QString calls = QString::fromUtf8(vendaro::test::ReadFile(log));
        EXPECT_EQ(calls.contains("lpadmin -p PDF"), !queueThere) << calls.toStdString();
        EXPECT_TRUE(calls.contains("cupsenable PDF")) << calls.toStdString();
        for (const QString& line : calls.split('\n'))
            EXPECT_FALSE(line.startsWith("lpadmin") && line.contains(" -d")) << line.toStdString();
    }
}
