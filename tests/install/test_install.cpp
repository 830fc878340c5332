// The program as a shop installs it: `cmake --install` into a prefix, the first start of the
// installed copy seeding the user's data folder, and the Debian package unpacked and started.
#include "platform/settings_store.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace vendaro;

namespace {

const QString kBuild = QStringLiteral(VENDARO_BINARY_DIR);

struct ToolRun {
    int code = -1;
    QString output;
};

ToolRun RunTool(const QString& program, const QStringList& args, int timeoutMs = 240000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted(10000))
        return {-1, program + " did not start"};
    p.waitForFinished(timeoutMs);
    r.output = QString::fromUtf8(p.readAll());
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QString Tool(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString() << " is not installed (tools/setup.sh installs it)";
    return path;
}

// Starts an installed program as a user without VENDARO_HOME would: its data goes under the
// home's XDG data folder. The test's own settings store is the program's.
class InstalledStart {
public:
    InstalledStart(const QString& binary, const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VENDARO_HOME"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + "/.local/share");
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(binary, {QStringLiteral("/ignore")});
    }
    ~InstalledStart()
    {
        if (program_.state() != QProcess::NotRunning) {
            const qint64 pid = program_.processId();
            if (pid > 1)
                ::kill(pid_t(pid), SIGTERM);
            program_.waitForFinished(15000);
        }
    }
    QProcess& process() { return program_; }
    // Ends it as a logout would and says whether it closed normally.
    bool stop()
    {
        const qint64 pid = program_.processId();
        if (pid <= 1 || ::kill(pid_t(pid), SIGTERM) != 0)
            return false;
        return program_.waitForFinished(15000) && program_.exitStatus() == QProcess::NormalExit &&
               program_.exitCode() == 0;
    }

private:
    QProcess program_;
};

// Checks that the program under `prefix` has everything it needs, then starts it once in a
// fresh home and checks that the home's data folder was seeded from the installed copy.
void CheckInstalledTree(const QString& prefix)
{
    const QString share = prefix + "/share/vendaro";
    for (const QString& rel : {QStringLiteral("bin/vendaro"),
                               QStringLiteral("share/vendaro/help.html"),
                               QStringLiteral("share/vendaro/baza/Data.vdb"),
                               QStringLiteral("share/vendaro/baza/Sklad.vdb"),
                               QStringLiteral("share/vendaro/baza/book.xls"),
                               QStringLiteral("share/applications/vendaro.desktop"),
                               QStringLiteral("share/icons/hicolor/scalable/apps/vendaro.svg"),
                               QStringLiteral("share/icons/hicolor/256x256/apps/vendaro.png")})
        EXPECT_TRUE(QFileInfo::exists(prefix + '/' + rel)) << rel.toStdString();
    EXPECT_TRUE(QFileInfo(prefix + "/bin/vendaro").isExecutable());
    EXPECT_EQ(QImage(prefix + "/share/icons/hicolor/256x256/apps/vendaro.png").size(), QSize(256, 256));

    const ToolRun valid = RunTool(Tool("desktop-file-validate"),
                              {prefix + "/share/applications/vendaro.desktop"});
    EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
    EXPECT_TRUE(valid.output.trimmed().isEmpty()) << valid.output.toStdString();

    QTemporaryDir home;
    {
        InstalledStart start(prefix + "/bin/vendaro", home.path());
        ASSERT_TRUE(start.process().waitForStarted(5000));
        EXPECT_FALSE(test::AskMailbox(start.process(), QStringLiteral("Get_Version"), 20000).isEmpty());
        EXPECT_TRUE(start.stop());
    }
    const QString data = home.path() + "/.local/share/Vendaro";
    EXPECT_EQ(GetSetting(QStringLiteral("Vendaro"), QStringLiteral("Setup"), QStringLiteral("Path")),
              data + '/');
    // Every file of the installed copy is in the home now, and the installed copy is as it was.
    QDirIterator it(share + "/baza", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString rel = QDir(share).relativeFilePath(it.next());
        EXPECT_TRUE(QFileInfo::exists(data + '/' + rel)) << rel.toStdString();
        ++files;
    }
    EXPECT_GT(files, 5);
    EXPECT_TRUE(QFileInfo(data + "/baza/Sklad.vdb").isWritable());
    EXPECT_FALSE(QFileInfo::exists(share + "/baza/.seeded"));
}

} // namespace

TEST(Install, TheInstallTreeRunsAndSeedsTheUsersDataFolder)
{
    test::TempAppFolder config(false);
    ResetSettingsStore();
    QTemporaryDir prefix;
    const ToolRun install = RunTool(QStringLiteral("cmake"), {"--install", kBuild, "--prefix", prefix.path()});
    ASSERT_EQ(install.code, 0) << install.output.toStdString();
    CheckInstalledTree(prefix.path());
}

TEST(Install, TheDebianPackageIsCleanAndItsUnpackedProgramRuns)
{
    test::TempAppFolder config(false);
    ResetSettingsStore();
    QTemporaryDir out;
    const ToolRun pack = RunTool(QStringLiteral("cpack"),
                             {"-G", "DEB", "--config", kBuild + "/CPackConfig.cmake", "-B", out.path()});
    ASSERT_EQ(pack.code, 0) << pack.output.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << pack.output.toStdString();
    const QString deb = out.path() + '/' + debs[0];

    const ToolRun fields = RunTool(QStringLiteral("dpkg-deb"), {"--field", deb, "Depends"});
    ASSERT_EQ(fields.code, 0);
    for (const char* needed : {"libqt6widgets6", "libsqlite3-0", "libreoffice-calc",
                               "libreoffice-l10n-ru", "xdg-utils", "sqlitebrowser", "cups-client",
                               "qt6-qpa-plugins"})
        EXPECT_TRUE(fields.output.contains(QLatin1String(needed))) << needed << " in " << fields.output.toStdString();
    for (const char* buildOnly : {"-dev", "libgtest", "cmake"})
        EXPECT_FALSE(fields.output.contains(QLatin1String(buildOnly))) << fields.output.toStdString();

    const ToolRun lint = RunTool(Tool("lintian"), {"--tag-display-limit", "0", deb});
    EXPECT_EQ(lint.code, 0) << lint.output.toStdString();
    EXPECT_FALSE(lint.output.contains(QStringLiteral("E: "))) << lint.output.toStdString();

    const QString root = out.path() + "/root";
    const ToolRun unpack = RunTool(QStringLiteral("dpkg-deb"), {"-x", deb, root});
    ASSERT_EQ(unpack.code, 0) << unpack.output.toStdString();
    CheckInstalledTree(root + "/usr");
}
