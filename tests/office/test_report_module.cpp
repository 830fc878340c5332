// Report modules run through the real office: the working copy, the level test on it, the
// document's LoadModule called with the application path and its status told.
#include "../extensions/module_fixture.h"
#include "ods_basic.h"

using namespace vendaro;
using namespace vendaro::test;

namespace {

struct ReportModuleTest : ModuleFixture {
    QString write(const QString& file, const QString& basic, bool sign)
    {
        const QString path = modulePath(ModuleKind::Report, file);
        EXPECT_TRUE(tools::WriteOdsWithBasic(path, basic));
        QFile::remove(path + ".sig");
        if (sign) {
            EXPECT_TRUE(SignFile(path));
        }
        return path;
    }
    void run(const QString& file) { RunModuleFile(group(ModuleKind::Report), file); }
};

const char* const kWritesAppPath =
    "Function LoadModule(appPath As String) As String\n"
    "    Dim n As Integer\n"
    "    n = FreeFile\n"
    "    Open appPath & \"baza/temp/report_ran.txt\" For Append As #n\n"
    "    Print #n, appPath\n"
    "    Close #n\n"
    "    LoadModule = \"Ok\"\n"
    "End Function\n";

} // namespace

TEST_F(ReportModuleTest, SampleReportSaysWhichCalculatorItStarted)
{
    setLevel(true);
    run("calc.ods");
    ASSERT_EQ(messages().size(), 1u) << messages().join(" | ").toStdString();
    EXPECT_TRUE(messages()[0].startsWith("Калькулятор не найден") || messages()[0].startsWith("Запущен калькулятор: "))
        << messages()[0].toStdString();
    // The working copy and its signature, as the report group keeps them.
    EXPECT_EQ(ReadFile(folder.file("baza/temp/macros.ods")), ReadFile(modulePath(ModuleKind::Report, "calc.ods")));
    EXPECT_TRUE(QFileInfo::exists(folder.file("baza/temp/macros.ods.sig")));
}

TEST_F(ReportModuleTest, LoadModuleGetsTheApplicationPathAndAStaleSignatureNeverHolds)
{
    setLevel(true);
    write("writer.ods", kWritesAppPath, true);
    run("writer.ods");
    EXPECT_TRUE(dialogs.calls().empty()) << messages().join(" | ").toStdString();
    EXPECT_EQ(ReadFile(folder.file("baza/temp/report_ran.txt")), (folder.path() + "\n").toUtf8());

    // The same report again, now without its signature: the old copy's .sig is gone first,
    // so the warning comes; No runs nothing. (The document of the first run was closed, or
    // this open would meet it.)
    QFile::remove(modulePath(ModuleKind::Report, "writer.ods.sig"));
    dialogs.push(DialogAnswer::press(vbNo));
    run("writer.ods");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("Этот модуль неподписанный!"));
    EXPECT_FALSE(QFileInfo::exists(folder.file("baza/temp/macros.ods.sig")));
    EXPECT_EQ(ReadFile(folder.file("baza/temp/report_ran.txt")), (folder.path() + "\n").toUtf8());

    dialogs.clear();
    dialogs.push(DialogAnswer::press(vbYes));
    run("writer.ods");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(ReadFile(folder.file("baza/temp/report_ran.txt")), (folder.path() + "\n" + folder.path() + "\n").toUtf8());
}

TEST_F(ReportModuleTest, ReportsThatFailAreTold)
{
    const struct {
        const char* file;
        const char* basic;
        const char* says;
    } cases[] = {
        {"nothing.ods", "Function Other(a As String) As String\n    Other = \"Ok\"\nEnd Function\n",
         "В отчете \"nothing.ods\" нет функции LoadModule."},
        {"status.ods",
         "Function LoadModule(appPath As String) As String\n"
         "    On Error GoTo Failed\n"
         "    Dim a As Integer, d As Integer\n"
         "    a = 1 / d\n"
         "    LoadModule = \"Ok\"\n"
         "    Exit Function\n"
         "Failed:\n"
         "    LoadModule = \"Ошибка отчета \" & Err\n"
         "End Function\n",
         "Ошибка отчета 11"},
        {"broken.ods", "Function LoadModule(appPath As String) As String\n    If Then Else\nEnd Function\n",
         "Отчет \"broken.ods\" завершился без ответа: его Basic не выполнен."},
    };
    setLevel(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.clear();
        write(c.file, c.basic, false);
        run(c.file);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].toStdString(), std::string(c.says));
    }
}
