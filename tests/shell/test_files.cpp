#include "platform/dialogs.h"
#include "shell/files.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vendaro;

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
    ASSERT_TRUE(test::WriteFile(app.file("baza/print/zakaz.xls"), "x"));
    EXPECT_TRUE(FileExists(app.file("baza/print")));
    EXPECT_TRUE(FileExists(app.file("baza/print/zakaz.xls")));
    EXPECT_FALSE(FileExists(app.file("baza/print/*.xls")));
    EXPECT_FALSE(FileExists(app.file("baza/print/?akaz.xls")));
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
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const DialogCall& call = dialogs.calls().front();
    EXPECT_EQ(call.text, "Не найден файл !\r\n" + missing);
    EXPECT_EQ(call.title, "Внимание");
    EXPECT_EQ(call.icon, vbInformation);
    EXPECT_EQ(call.buttons, vbOKOnly);

    ASSERT_TRUE(test::WriteFile(missing, "x"));
    EXPECT_TRUE(CheckFile(missing));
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
    ASSERT_TRUE(test::WriteFile(dir + "print.xls", "x"));
    ASSERT_TRUE(test::WriteFile(dir + "schet.xls", "x"));
    ASSERT_TRUE(test::WriteFile(dir + ".hidden", "x"));
    ASSERT_TRUE(test::WriteFile(dir + "keep/inner.xls", "x"));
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
