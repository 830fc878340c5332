// The import dialog and the import run, with scripts that need no spreadsheet: the script
// list, the checks before a run, the backups, the working copy the script writes, what a
// script may change, and what a failing script leaves behind.
#include "catalogue/frm_import.h"
#include "catalogue/import.h"
#include "platform/dialogs.h"
#include "platform/macro_engine.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "testenv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

// Appends a row "run N" to the price list: a script whose effect can be counted.
const QByteArray kMarkScript = R"(
var db = CreateObject('Zelcor.VDBEngine');
if (!db.OpenVDB(AppPath + 'baza/Data.vdb')) throw new Error('open');
db.AddRow(db.maxRow);
db.setCell(0, db.maxRow - 1, 'run');
if (!db.CloseVDB()) throw new Error('close');
)";

class ImportDialog : public ::testing::Test {
protected:
    test::TempAppFolder app;
    Program program;
    Main main;
    ScopedDialogResponder dialogs;
    QString workbook;

    void SetUp() override
    {
        program.main = &main;
        workbook = app.file("supplier.xls");
        write(workbook, "any file: only its existence matters before the script runs");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(test::WriteFile(path, bytes));
    }
    static QByteArray read(const QString& path) { return test::ReadFile(path); }
    QString script(const QString& fileName, const QByteArray& source)
    {
        const QString path = app.file(paths::kImportScripts + fileName);
        write(path, source);
        return path;
    }
    frmImport* open()
    {
        ShowImport();
        return App().state<ImportState>().form.data();
    }
    // Picks a script by its listed name and the workbook, and presses "Ок".
    void runFromDialog(frmImport* form, const QString& name, const QString& file)
    {
        form->Combo1->setCurrentIndex(form->Combo1->findText(name));
        form->Text1->setText(file);
        form->Command1->click();
        QCoreApplication::processEvents();
    }
    int marks() const
    {
        VdbEngine vdb;
        vdb.OpenVDB(app.file(paths::kPriceFile));
        int n = 0;
        for (int r = 0; r < vdb.maxRow(); ++r)
            n += vdb.cell(0, r) == QLatin1String("run");
        return n;
    }
    QString backup() const { return app.file(BackupFileName(QDate::currentDate())); }
};

TEST_F(ImportDialog, ListsScriptsByTheirEndingAndNotPlainFolders)
{
    for (const char* name : {"a.kvs", "b.KVS", "c.Kvs", "d.kVS", "e.txt", "kvs", ".hidden.kvs"})
        write(app.file(paths::kImportScripts + name), "");
    QDir().mkpath(app.file(paths::kImportScripts + "plain.kvs"));
    const QString readOnly = app.file(paths::kImportScripts + "readonly.kvs");
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    frmImport* form = open();
    ASSERT_NE(form, nullptr);
    QStringList listed;
    for (int i = 0; i < form->Combo1->count(); ++i)
        listed << form->Combo1->itemText(i);
    EXPECT_EQ(listed, (QStringList{"a", "b", "import_Default", "import_NIX", "import_OLDI", "readonly"}));
    EXPECT_EQ(form->Combo1->currentIndex(), -1);
    EXPECT_TRUE(form->Text1->text().isEmpty());
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The name table itself, as the listing hands entries to it.
    EXPECT_EQ(ImportScriptName("x.kvs", false), QString("x"));
    EXPECT_EQ(ImportScriptName("x.KVS", true), std::nullopt);
    EXPECT_EQ(ImportScriptName("x.KVS", false), QString("x"));
    EXPECT_EQ(ImportScriptName("x.kvs.bak", false), std::nullopt);
}

TEST_F(ImportDialog, WindowHasItsControlsCaptionsAndSize)
{
    frmImport* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Импорт"));
    EXPECT_EQ(form->size(), QSize(392, 214));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Шаг №1  (Выбор модуля импорта)"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Модуль импорта"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Шаг №2  (Выбор файла в формате EXCEL)"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Имя файла"));
    EXPECT_EQ(form->Command2->text(), QStringLiteral("Выбрать"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Шаг №3  (Импорт)"));
    EXPECT_EQ(form->Command1->text(), QStringLiteral("Ок"));
    EXPECT_FALSE(form->Combo1->isEditable());
    EXPECT_TRUE(form->Text1->isReadOnly());
    for (QLabel* band : {form->Label3, form->Label4, form->Label5}) {
        EXPECT_EQ(band->palette().color(QPalette::Window), QColor(0, 192, 0));
        EXPECT_TRUE(band->font().bold());
        EXPECT_DOUBLE_EQ(band->font().pointSizeF(), 9.75);
        EXPECT_EQ(band->alignment(), Qt::AlignCenter);
    }
    EXPECT_DOUBLE_EQ(form->Command1->font().pointSizeF(), 9.75);
    EXPECT_DOUBLE_EQ(form->Label1->font().pointSizeF(), 8.25);
    EXPECT_TRUE(form->Command2->font().bold());
    // Controls top to bottom, inside the window.
    int top = -1;
    for (QWidget* w : std::initializer_list<QWidget*>{form->Label3, form->Combo1, form->Label4,
                                                      form->Text1, form->Label5, form->Command1}) {
        EXPECT_GT(w->y(), top);
        EXPECT_TRUE(form->rect().contains(w->geometry()));
        top = w->y();
    }
    form->Combo1->setCurrentIndex(0);
    form->Text1->setText(QStringLiteral("/home/shop/Прайс поставщика.xls"));
    form->grab().save(test::screenshotPath("frmImport"));

    // A second "Импорт" brings the same dialog forward.
    EXPECT_EQ(open(), form);
    EXPECT_EQ(form->Text1->text(), QStringLiteral("/home/shop/Прайс поставщика.xls"));
}

TEST_F(ImportDialog, ChooseFillsTheBoxAndACancelKeepsThePreviousName)
{
    frmImport* form = open();
    dialogs.push(DialogAnswer::file(workbook));
    form->Command2->click();
    EXPECT_EQ(form->Text1->text(), workbook);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Обновление прайса"));
    EXPECT_EQ(dialogs.calls()[0].filter, QStringLiteral("Файл в формате Excel |*.xls"));

    dialogs.push(DialogAnswer::cancel());
    form->Text1->clear();
    form->Command2->click();
    EXPECT_EQ(form->Text1->text(), workbook);
}

TEST_F(ImportDialog, OkWithoutWorkbookOrScriptDoesNothing)
{
    script("mark.kvs", kMarkScript);
    const QByteArray price = read(app.file(paths::kPriceFile));
    frmImport* form = open();
    struct Case {
        const char* what;
        QString name;
        QString file;
    } cases[] = {
        {"no workbook chosen", "mark", ""},
        {"workbook deleted meanwhile", "mark", app.file("gone.xls")},
        {"no script chosen", "", workbook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runFromDialog(form, c.name, c.file);
        EXPECT_EQ(App().state<ImportState>().form.data(), form); // still open
        EXPECT_TRUE(dialogs.calls().empty());
        EXPECT_FALSE(QFile::exists(backup()));
        EXPECT_FALSE(QFile::exists(app.file(paths::kImportWorkbook)));
        EXPECT_EQ(read(app.file(paths::kPriceFile)), price);
    }
}

TEST_F(ImportDialog, MissingScriptFolderGivesAnEmptyList)
{
    QDir(app.file(paths::kImportScripts)).removeRecursively();
    frmImport* form = open();
    EXPECT_EQ(form->Combo1->count(), 0);
    form->Text1->setText(workbook);
    form->Command1->click();
    EXPECT_FALSE(QFile::exists(backup()));
    EXPECT_TRUE(dialogs.calls().empty());
}

// Every import keeps its own backup, taken just before it: the first of the day under the
// date, later ones under the date and the time. No backup is ever written over, so the list
// from before the day's first import stays. The dialog closes after each run and the price
// grid is not reloaded.
TEST_F(ImportDialog, EveryImportKeepsItsOwnBackup)
{
    int reloads = 0;
    App().hooks.LoadPrice = [&] { ++reloads; };
    // Listed as "Upper" and run by its own name: there is no "Upper.kvs" beside it.
    script("Upper.KVS", kMarkScript);
    const QByteArray original = read(app.file(paths::kPriceFile));
    QSet<QByteArray> before;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        before << read(app.file(paths::kPriceFile));
        frmImport* form = open();
        EXPECT_TRUE(form->Text1->text().isEmpty()); // a new dialog
        runFromDialog(form, "Upper", workbook);
        EXPECT_TRUE(dialogs.calls().empty());
        EXPECT_EQ(App().state<ImportState>().form.data(), nullptr); // unloaded
        EXPECT_EQ(marks(), run);
        EXPECT_EQ(read(app.file(paths::kImportWorkbook)), read(workbook));
    }
    EXPECT_EQ(read(backup()), original);
    const QDir folder(app.file(paths::kBackup));
    const QStringList names = folder.entryList({"*.vdb"}, QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 3) << names.join(", ").toStdString();
    QSet<QByteArray> kept;
    for (const QString& name : names) {
        EXPECT_TRUE(name.startsWith(ShortDate(QDate::currentDate()))) << name.toStdString();
        kept << read(folder.filePath(name));
    }
    EXPECT_EQ(kept, before);
    EXPECT_EQ(reloads, 0);
}

// The script works on a copy: while it runs (here: at its message box, as if the program were
// killed there) the price list on disk is still the old one, whole; it changes in one step
// when the script has finished, and no working copy is left behind.
TEST_F(ImportDialog, PriceListIsReplacedOnlyWhenTheScriptHasFinished)
{
    script("rewrite.kvs",
           "var db = CreateObject('Zelcor.VDBEngine');\n"
           "if (!db.OpenVDB('baza/Data.vdb')) throw new Error('open');\n"
           "while (db.maxRow > 1) db.DeleteRow(db.maxRow - 1);\n"
           "db.setCell(0, 0, 'новый прайс');\n"
           "if (!db.CloseVDB()) throw new Error('close');\n"
           "MsgBox('записано');\n");
    const QString price = app.file(paths::kPriceFile);
    const QByteArray original = read(price);
    // What a killed run left behind is not taken for the new working copy.
    const QString work = app.file(paths::kImportPrice);
    write(work, "left by a run that was killed");
    write(work + "-journal", "left by a run that was killed");
    QByteArray duringRun;
    dialogs.setCallback([&](const DialogCall&) {
        duringRun = read(price);
        return DialogAnswer::press(vbOK);
    });
    const ImportResult r = RunImport(workbook, app.file(paths::kImportScripts + "rewrite.kvs"));
    ASSERT_EQ(r.stop, ImportStop::None) << ImportMessage(r).toStdString();
    EXPECT_EQ(duringRun, original);
    VdbEngine vdb;
    ASSERT_EQ(vdb.OpenVDB(price), VdbStatus::Ok);
    EXPECT_EQ(vdb.maxRow(), 1);
    EXPECT_EQ(vdb.cell(0, 0), QStringLiteral("новый прайс"));
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_FALSE(QFileInfo::exists(work + "-journal"));
}

// An import script may change the price list and the files of baza/temp/, nothing else: an
// attempt on the warehouse, the orders, the cards, the backups, the scripts or the book fails
// the run and leaves every one of them as it was.
TEST_F(ImportDialog, ScriptMayWriteOnlyThePriceListAndTemp)
{
    const QString backupName = BackupFileName(QDate::currentDate());
    const QStringList guarded{paths::kSkladFile, paths::kKlientFile, paths::kPrimFile, paths::kBook,
                              backupName, paths::kImportScripts + "import_NIX.kvs", paths::kPriceFile};
    // The day's first backup is there already: this run's own goes beside it.
    write(app.file(backupName), "backup of the morning");
    const auto snapshot = [&] {
        QStringList all;
        for (const QString& f : guarded)
            all << QString::fromLatin1(read(app.file(f)).toBase64());
        return all;
    };
    const QStringList before = snapshot();
    const QByteArray vdbDelete = "var db = CreateObject('Zelcor.VDBEngine');\ndb.OpenVDB('%1');\n"
                                 "db.DeleteRow(0);\ndb.CloseVDB();\n";
    const QString attempts[] = {
        "Kill('baza/Sklad.vdb');",
        "Kill(AppPath + 'baza/klient.vdb');",
        "Kill('baza/prim.vdb');",
        "Kill('baza/temp/../Sklad.vdb');",
        "Kill('" + backupName + "');",
        "Kill('baza/macros/import/import_NIX.kvs');",
        "FileCopy('baza/temp/Data.xls', 'baza/Sklad.vdb');",
        "FileCopy('baza/Sklad.vdb', 'baza/book.xls');",
        QString::fromLatin1(vdbDelete).arg("baza/klient.vdb"),
        QString::fromLatin1(vdbDelete).arg("baza/Sklad.vdb"),
    };
    int n = 0;
    for (const QString& attempt : attempts) {
        SCOPED_TRACE(attempt.toStdString());
        const QString path = script(QString("attempt%1.kvs").arg(++n), attempt.toUtf8() + "\nLog('ok');\n");
        const ImportResult r = RunImport(workbook, path);
        EXPECT_EQ(r.stop, ImportStop::ScriptFailed);
        EXPECT_TRUE(r.outcome.error.contains(QStringLiteral("не разрешено"))) << r.outcome.error.toStdString();
        EXPECT_EQ(snapshot(), before);
    }

    // Reading anything and writing into baza/temp/ stay allowed.
    const QString path = script("allowed.kvs",
                                "if (!FileCopy('baza/Sklad.vdb', 'baza/temp/sklad.vdb')) throw new Error('copy');\n"
                                "if (!Kill('baza/temp/Data.xls')) throw new Error('kill');\n"
                                + kMarkScript);
    const ImportResult r = RunImport(workbook, path);
    EXPECT_EQ(r.stop, ImportStop::None) << ImportMessage(r).toStdString();
    EXPECT_EQ(read(app.file("baza/temp/sklad.vdb")), read(app.file(paths::kSkladFile)));
    EXPECT_FALSE(QFileInfo::exists(app.file(paths::kImportWorkbook)));
    EXPECT_EQ(marks(), 1);
}

// A script tells how its run went as data: rows it skipped are a note under "Информация" and
// the dialog closes; a workbook it refuses is a warning without file and line, the list stays
// and so does the dialog.
TEST_F(ImportDialog, ScriptReportIsShownAsData)
{
    script("skips.kvs", kMarkScript + "({ goods: 14, skipped: 2, skippedRows: '5, 9' });\n");
    script("refuses.kvs", kMarkScript + "({ refused: 'Книга поставщика не в формате «NIX»' });\n");
    const QByteArray original = read(app.file(paths::kPriceFile));

    runFromDialog(open(), "skips", workbook);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Информация"));
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Прайс обновлён: товаров 14, пропущено строк: 2 (5, 9)."));
    EXPECT_EQ(App().state<ImportState>().form.data(), nullptr);
    EXPECT_EQ(marks(), 1);

    dialogs.clear();
    const QByteArray afterFirst = read(app.file(paths::kPriceFile));
    EXPECT_NE(afterFirst, original);
    frmImport* form = open();
    runFromDialog(form, "refuses", workbook);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const QString text = dialogs.calls()[0].text;
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Внимание"));
    EXPECT_TRUE(text.contains(QStringLiteral("не в формате «NIX»"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Прайс оставлен без изменений")));
    EXPECT_FALSE(text.contains(QStringLiteral("Файл:"))) << text.toStdString();
    EXPECT_EQ(App().state<ImportState>().form.data(), form);
    EXPECT_EQ(read(app.file(paths::kPriceFile)), afterFirst);
}

TEST(ImportBackupName, CharactersAFileNameCannotHoldAreReplaced)
{
    EXPECT_EQ(FileNameSafe("31.12.2026"), QString("31.12.2026"));
    EXPECT_EQ(FileNameSafe("12/31/2026"), QString("12-31-2026"));
    EXPECT_EQ(FileNameSafe("2026\\12:31*?\"<>|\t"), QString("2026-12-31-------"));
    // Under the pinned Russian locale the short date needs no replacement.
    EXPECT_EQ(BackupFileName(QDate(2026, 12, 31)), QStringLiteral("baza/backup/31.12.2026.vdb"));
}

// When the copy of the price list cannot be made, or the workbook cannot be put in place,
// the script does not run, the operator is told, and the dialog stays open.
TEST_F(ImportDialog, FailedBackupOrWorkbookCopyStopsTheImport)
{
    script("mark.kvs", kMarkScript);
    const QByteArray original = read(app.file(paths::kPriceFile));
    struct Case {
        const char* what;
        QString blocked;   // a file standing where a folder must be
        const char* says;
    } cases[] = {
        {"backup", app.file("baza/backup"), "копию прайса"},
        {"workbook copy", app.file("baza/temp"), "скопировать книгу"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(c.blocked).removeRecursively();
        write(c.blocked, "not a folder");
        dialogs.clear();
        frmImport* form = open();
        runFromDialog(form, "mark", workbook);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_TRUE(dialogs.calls()[0].text.contains(QString::fromUtf8(c.says)))
            << dialogs.calls()[0].text.toStdString();
        EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("прайс не изменён")));
        EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Внимание"));
        EXPECT_EQ(App().state<ImportState>().form.data(), form);
        EXPECT_EQ(read(app.file(paths::kPriceFile)), original);
        QFile::remove(c.blocked);
        QDir().mkpath(c.blocked);
    }
}

// A script that cannot be read, one with a syntax error, one that throws, one that has
// written half a list and then throws, one that never ends: the price list is as it was,
// the operator reads the error with the file and the line, the dialog stays open, and the
// next import runs.
TEST_F(ImportDialog, FailingScriptLeavesThePriceListAsItWas)
{
    ASSERT_TRUE(SaveSetting("Vendaro", "Setting", kSettingMacroTimeLimit, "1"));
    const QByteArray original = read(app.file(paths::kPriceFile));
    struct Case {
        const char* name;
        QByteArray source;
        const char* says;
        int line;
    } cases[] = {
        {"syntax", "var a = 1;\n\nvar b = (;\n", "SyntaxError", 3},
        {"throws", "\nthrow new Error('Нет колонки «Цена»');\n", "Нет колонки «Цена»", 2},
        {"halfway",
         "var db = CreateObject('Zelcor.VDBEngine');\ndb.OpenVDB('baza/Data.vdb');\n"
         "while (db.maxRow > 1) db.DeleteRow(db.maxRow - 1);\ndb.CloseVDB();\n"
         "throw new Error('оборвалось');\n",
         "оборвалось", 5},
        {"endless", "var i = 0;\nfor (;;) { i++; }\n", "дольше 1 с", 0},
    };
    for (const Case& c : cases)
        script(QString::fromLatin1(c.name) + ".kvs", c.source);
    script("mark.kvs", kMarkScript);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = app.file(paths::kImportScripts + c.name + ".kvs");
        dialogs.clear();
        frmImport* form = open();
        runFromDialog(form, c.name, workbook);
        EXPECT_EQ(read(app.file(paths::kPriceFile)), original);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const QString text = dialogs.calls()[0].text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        if (c.line > 0) {
            EXPECT_TRUE(text.contains(QStringLiteral("строка %1").arg(c.line))) << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Прайс оставлен без изменений")));
        EXPECT_EQ(App().state<ImportState>().form.data(), form);
        EXPECT_TRUE(form->Command1->isEnabled());
    }
    dialogs.clear();
    runFromDialog(open(), "mark", workbook);
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(marks(), 1);
}

// Without a price list there is nothing to back up; a failing script leaves none behind.
TEST_F(ImportDialog, NoPriceListBeforeNoneAfterAFailure)
{
    QFile::remove(app.file(paths::kPriceFile));
    script("create.kvs",
           "var db = CreateObject('Zelcor.VDBEngine');\ndb.OpenVDB('baza/Data.vdb');\n"
           "db.AddRow(0);\ndb.setCell(0, 0, 'x');\ndb.CloseVDB();\nthrow new Error('после записи');\n");
    const ImportResult r = RunImport(workbook, app.file(paths::kImportScripts + "create.kvs"));
    EXPECT_EQ(r.stop, ImportStop::ScriptFailed);
    EXPECT_TRUE(r.backup.isEmpty());
    EXPECT_FALSE(QFile::exists(app.file(paths::kPriceFile)));
    EXPECT_FALSE(QFile::exists(backup()));
}

} // namespace
