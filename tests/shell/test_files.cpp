#include "platform/dialogs.h"
#include "shell/files.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(AppPath, HasExactlyOneTrailingSlash)
{
    struct Case { QByteArray home; QString expected; };
    const Case cases[] = {
        {"/srv/shop", "/srv/shop/"},
        {"/srv/shop/", "/srv/shop/"},
        {"/", "/"},
    };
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
        test::TempAppFolder b(false);
        EXPECT_NE(AppPath(), first);
    }
    EXPECT_EQ(AppPath(), first);
}

TEST(FileExists, FoldersCountAndPatternsAreNotExpanded)
{
    test::TempAppFolder app(false);
    QDir().mkpath(app.file("baza/print"));
    touch(app.file("baza/print/zakaz.xls"));
    EXPECT_TRUE(FileExists(app.file("baza/print")));
    EXPECT_TRUE(FileExists(app.file("baza/print/zakaz.xls")));
    EXPECT_FALSE(FileExists(app.file("baza/print/*.xls")));
    EXPECT_FALSE(FileExists(app.file("baza/print/?akaz.xls")));
    EXPECT_FALSE(FileExists(QString()));
    // A file whose name is the pattern itself is found by its own name only.
    touch(app.file("baza/print/*.xls"));
    EXPECT_TRUE(FileExists(app.file("baza/print/*.xls")));
}

TEST(CheckFile, TellsTheOperatorOnlyWhenMissing)
{
    test::TempAppFolder app(false);
    ScopedDialogResponder dialogs;
    const QString missing = AppPath() + "baza/temp/print.xls";
    EXPECT_FALSE(CheckFile(missing));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const DialogCall& call = dialogs.calls().front();
    EXPECT_EQ(call.text, "Не найден файл !\r\n" + missing);
    EXPECT_EQ(call.title, "Внимание");
    EXPECT_EQ(call.icon, vbInformation);
    EXPECT_EQ(call.buttons, vbOKOnly);

    QDir().mkpath(app.file("baza/temp"));
    touch(missing);
    EXPECT_TRUE(CheckFile(missing));
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST(KillFile, DeletesOnlyTheNamedPlainFile)
{
    test::TempAppFolder app(false);
    const QString dir = app.file("baza/temp/");
    QDir().mkpath(dir + "sub");
    touch(dir + "a.xls");
    touch(dir + "b.xls");
    touch(dir + "ro.xls");
    QFile::setPermissions(dir + "ro.xls", QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    KillFile(dir + "*.xls");
    EXPECT_TRUE(QFile::exists(dir + "a.xls"));
    KillFile(dir + "a.xls");
    EXPECT_FALSE(QFile::exists(dir + "a.xls"));
    EXPECT_TRUE(QFile::exists(dir + "b.xls"));
    KillFile(dir + "ro.xls");
    EXPECT_TRUE(QFile::exists(dir + "ro.xls"));
    KillFile(dir + "sub");
    EXPECT_TRUE(QDir(dir + "sub").exists());
    KillFile(dir + "missing.xls");
}

TEST(ClearTemp, KeepsFoldersAndHiddenFiles)
{
    test::TempAppFolder app(false);
    const QString dir = app.file("baza/temp/");
    QDir().mkpath(dir + "keep");
    touch(dir + "print.xls");
    touch(dir + "schet.xls");
    touch(dir + ".hidden");
    touch(dir + "keep/inner.xls");
    ClearTemp();
    EXPECT_FALSE(QFile::exists(dir + "print.xls"));
    EXPECT_FALSE(QFile::exists(dir + "schet.xls"));
    EXPECT_TRUE(QFile::exists(dir + ".hidden"));
    EXPECT_TRUE(QFile::exists(dir + "keep/inner.xls"));
}

TEST(ClearTemp, MissingFolderDoesNothing)
{
    test::TempAppFolder app(false);
    ClearTemp();
    EXPECT_FALSE(QDir(app.file("baza/temp")).exists());
}
