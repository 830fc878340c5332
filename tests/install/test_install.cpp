// The program as a shop installs it: `cmake --install` into a prefix, the first start of the
// installed copy seeding the user's data folder with an empty shop, the sample shop beside it,
// and the Debian package unpacked and started.
#include "catalogue/price.h"
#include "catalogue/price_tab.h"
#include "catalogue/register.h"
#include "catalogue/sklad.h"
#include "catalogue/sklad_tab.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "testenv.h"
#include "vdb_files.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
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

// Starts an installed program as a user would: without VENDARO_HOME its data goes under the
// home's XDG data folder. The test's own settings store is the program's.
class InstalledStart {
public:
    InstalledStart(const QString& binary, const QString& home, const QString& vendaroHome = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VENDARO_HOME"));
        if (!vendaroHome.isEmpty())
            env.insert(QStringLiteral("VENDARO_HOME"), vendaroHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + "/.local/share");
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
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
    QString errors() { return QString::fromUtf8(program_.readAllStandardError()); }

private:
    QProcess program_;
};

// Starts the installed program on a data folder (the home's own when `vendaroHome` is empty),
// checks that it answers and closes normally, and gives what it wrote on standard error.
QString StartAndStop(const QString& binary, const QString& home, const QString& vendaroHome = {})
{
    InstalledStart start(binary, home, vendaroHome);
    EXPECT_TRUE(start.process().waitForStarted(5000));
    EXPECT_FALSE(test::AskMailbox(start.process(), QStringLiteral("Get_Version"), 20000).isEmpty());
    EXPECT_TRUE(start.stop());
    return start.errors();
}

int Rows(const QString& vdb) { return int(test::ReadVdbTable(vdb).size()); }

// The first day of a shop in the data folder an installed program made: the price list and the
// warehouse load empty, and the first visit of the warehouse tab asks nothing and makes today
// the warehouse date.
void CheckFirstDay(const QString& dataFolder)
{
    test::TempAppFolder folder(false);
    ASSERT_TRUE(test::copyTree(dataFolder + "/baza", folder.file("baza")));
    ResetSettingsStore();
    Program program;
    ScopedDialogResponder dialogs;
    auto main = std::make_unique<Main>();
    program.main = main.get();
    BuildPriceTab(*main);
    BuildSkladTab(*main);
    RegisterCatalogue(program);
    LoadPrice();
    LoadSklad();
    for (FlexGrid* grid : {main->Flex1, main->FlexSklad}) {
        EXPECT_LE(grid->Rows(), grid->FixedRows() + 1) << grid->objectName().toStdString();
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                EXPECT_TRUE(grid->TextMatrix(r, c).isEmpty()) << r << ", " << c;
    }
    main->show();
    const QDate before = QDate::currentDate();
    EXPECT_TRUE(test::ClickTab(main->SSTab1, Main::TabSklad));
    const QDate after = QDate::currentDate();
    main->grab().save(test::screenshotPath("new_shop_sklad"));
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();
    const auto sklad = test::ReadVdbTable(folder.file("baza/Sklad.vdb"));
    ASSERT_EQ(sklad.size(), 2);
    const QString date = sklad[1].value(6);
    EXPECT_TRUE(date == ShortDate(before) || date == ShortDate(after)) << date.toStdString();
    program.main = nullptr;
}

// Checks that the program under `prefix` has everything it needs, then starts it once in a
// fresh home and checks that the home's data folder was seeded from the installed empty shop,
// and once on a copy of the installed sample shop.
void CheckInstalledTree(const QString& prefix)
{
    const QString share = prefix + "/share/vendaro";
    const QString metainfo = prefix + "/share/metainfo/org.vendaro.Vendaro.metainfo.xml";
    for (const QString& rel : {QStringLiteral("bin/vendaro"),
                               QStringLiteral("share/vendaro/help.html"),
                               QStringLiteral("share/vendaro/baza/Data.vdb"),
                               QStringLiteral("share/vendaro/baza/Sklad.vdb"),
                               QStringLiteral("share/vendaro/baza/book.xls"),
                               QStringLiteral("share/vendaro/sample/baza/Data.vdb"),
                               QStringLiteral("share/vendaro/sample/baza/macros/import/sample_NIX.xls"),
                               QStringLiteral("share/applications/vendaro.desktop"),
                               QStringLiteral("share/metainfo/org.vendaro.Vendaro.metainfo.xml"),
                               QStringLiteral("share/doc/vendaro/README.md"),
                               QStringLiteral("share/icons/hicolor/scalable/apps/vendaro.svg"),
                               QStringLiteral("share/icons/hicolor/256x256/apps/vendaro.png")})
        EXPECT_TRUE(QFileInfo::exists(prefix + '/' + rel)) << rel.toStdString();
    EXPECT_TRUE(QFileInfo(prefix + "/bin/vendaro").isExecutable());
    EXPECT_EQ(QImage(prefix + "/share/icons/hicolor/256x256/apps/vendaro.png").size(), QSize(256, 256));

    const ToolRun valid = RunTool(Tool("desktop-file-validate"),
                              {prefix + "/share/applications/vendaro.desktop"});
    EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
    EXPECT_TRUE(valid.output.trimmed().isEmpty()) << valid.output.toStdString();
    const ToolRun stream = RunTool(Tool("appstreamcli"), {"validate", "--no-net", metainfo});
    EXPECT_EQ(stream.code, 0) << stream.output.toStdString();

    QTemporaryDir home;
    const QString errors = StartAndStop(prefix + "/bin/vendaro", home.path());
    EXPECT_FALSE(errors.contains(QStringLiteral("нет файлов"))) << errors.toStdString();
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
    // A shop's own start: the record files hold their heading rows only, no sample supplier
    // lists; the templates, scripts and sample modules are there.
    EXPECT_EQ(Rows(data + "/baza/Data.vdb"), 1);
    EXPECT_EQ(Rows(data + "/baza/Sklad.vdb"), 2);
    EXPECT_EQ(Rows(data + "/baza/klient.vdb"), 1);
    EXPECT_EQ(Rows(data + "/baza/prim.vdb"), 0);
    EXPECT_TRUE(QDir(data + "/baza/macros/import").entryList({QStringLiteral("sample_*")}).isEmpty());
    for (const char* rel : {"baza/print/zakaz.xls", "baza/macros/import/import_NIX.kvs",
                            "baza/macros/Kelvo/calc.kvs", "baza/ris/delay.avi"})
        EXPECT_TRUE(QFileInfo::exists(data + '/' + rel)) << rel;
    CheckFirstDay(data);
    ResetSettingsStore();   // back to the store the installed program shares with the test

    // The sample shop, copied as the README says and started in a folder of its own, is the
    // sample shop, and nothing is seeded into it.
    const QString demo = home.path() + "/vendaro-demo";
    ASSERT_TRUE(test::copyTree(share + "/sample", demo));
    StartAndStop(prefix + "/bin/vendaro", home.path(), demo);
    EXPECT_GT(Rows(demo + "/baza/Data.vdb"), 400);
    EXPECT_GT(Rows(demo + "/baza/Sklad.vdb"), 20);
    EXPECT_GT(Rows(demo + "/baza/klient.vdb"), 5);
    EXPECT_FALSE(QFileInfo::exists(demo + "/baza/.seeded"));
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

TEST(Install, TheSigningToolTellsItsUsage)
{
    const QString tool = kBuild + "/vendaro-sign";
    const ToolRun help = RunTool(tool, {"--help"}, 10000);
    EXPECT_EQ(help.code, 0) << help.output.toStdString();
    EXPECT_TRUE(help.output.startsWith("usage: vendaro-sign")) << help.output.toStdString();
    for (const char* command : {"keygen", "sign", "verify", "header"})
        EXPECT_TRUE(help.output.contains(QLatin1String(command))) << command;
    const ToolRun none = RunTool(tool, {}, 10000);
    EXPECT_NE(none.code, 0);
    EXPECT_TRUE(none.output.startsWith("usage: vendaro-sign")) << none.output.toStdString();
}
