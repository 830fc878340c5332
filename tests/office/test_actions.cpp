// Print, preview and open through the real office and the real spooler.
#include "office_fixture.h"
#include "testenv.h"
#include "platform/dialogs.h"
#include "platform/office/editing.h"
#include "platform/office/office_process.h"
#include "platform/settings_store.h"
#include "shell/preview_window.h"
#include "shell/workbook_actions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <pwd.h>
#include <thread>
#include <unistd.h>

using namespace vendaro;
using namespace vendaro::office;

namespace {

// The folders cups-pdf may write into: its "Out" setting for this user, and the spool of
// anonymous jobs.
QStringList PdfOutputFolders()
{
    // cups-pdf runs outside this process and does not see its HOME, so the account's home from the
    // password database is preferred; HOME serves only when there is no such entry.
    QString home = qEnvironmentVariable("HOME");
    if (const passwd* pw = ::getpwuid(::getuid()))
        home = QString::fromLocal8Bit(pw->pw_dir);
    QStringList dirs;
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(conf.readAll()).split('\n')) {
            const QString t = line.trimmed();
            // The separator is part of the match, so a longer key that begins with "Out" is not
            // taken. mid(4) drops the key and that separator: "Out ${HOME}/PDF" with the home
            // /home/a gives /home/a/PDF.
            if (t.startsWith("Out ") || t.startsWith("Out\t"))
                dirs << t.mid(4).trimmed().replace("${HOME}", home).replace("${USER}",
                                                                            qEnvironmentVariable("USER"));
        }
    }
    dirs << home + "/PDF" << "/var/spool/cups-pdf/ANONYMOUS";
    // The configured folder is often the same as the default one. Listed twice, it would make
    // WaitForPrints count each file twice, and one print would look like two.
    dirs.removeDuplicates();
    return dirs;
}

// The queue a print goes to: the one named by LPDEST or PRINTER (the tests name theirs so),
// else the machine's default.
bool HavePrinter()
{
    QString queue = qEnvironmentVariable("LPDEST");
    if (queue.isEmpty())
        queue = qEnvironmentVariable("PRINTER");
    QProcess p;
    p.start("lpstat", queue.isEmpty() ? QStringList{"-d"} : QStringList{"-p", queue});
    if (!p.waitForFinished(5000))
        return false;
    const QString out = QString::fromUtf8(p.readAll());
    if (!queue.isEmpty())
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // The text is checked along with the exit code: "system default destination: PDF" passes,
    // while "no system default destination" means there is no printer.
    return p.exitCode() == 0 && out.contains(':') && !out.contains("no system default");
}

// New PDFs whose name carries `stem`, waited for until `count` of them are complete.
QStringList WaitForPrints(const QString& stem, int count, int timeoutMs = 60000)
{
    // Looks again every 200 ms. When the time is up it returns what the last look found, which may
    // be too few files or unfinished ones, and a successful return may hold more than `count`;
    // callers therefore check the size themselves.
    QElapsedTimer t;
    t.start();
    QStringList found;
    while (t.elapsed() < timeoutMs) {
        found.clear();
        for (const QString& d : PdfOutputFolders())
            for (const QFileInfo& fi : QDir(d).entryInfoList({"*.pdf"}, QDir::Files))
                if (fi.fileName().contains(stem))
                    found << fi.absoluteFilePath();
        // A file can be seen while it is still being written, so the names alone are not enough:
        // each PDF must also load and have at least one page.
        if (found.size() >= count) {
            bool complete = true;
            for (const QString& f : found) {
                QPdfDocument doc;
                complete = complete && doc.load(f) == QPdfDocument::Error::None && doc.pageCount() > 0;
            }
            if (complete)
                return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return found;
}

// Gives -1 for a file that does not load, which no real page count can equal.
int Pages(const QString& pdf)
{
    QPdfDocument doc;
    return doc.load(pdf) == QPdfDocument::Error::None ? doc.pageCount() : -1;
}

// Tests are skipped only when there is no queue and VENDARO_NO_PRINTER is 1. The skip then covers
// the whole fixture, including the tests that print nothing. Without the variable they run, and a
// test that must print fails by its own check.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HavePrinter() && qEnvironmentVariable("VENDARO_NO_PRINTER") == "1")
            GTEST_SKIP() << "no printer (VENDARO_NO_PRINTER=1)";
    }
    // A name cups-pdf will carry into its file name, unique to this run.
    QString stem(const QString& what) const
    {
        // Only letters and digits go in: stem("print") in process 4242 gives "vtprint4242", which
        // WaitForPrints then looks for in the file names.
        return QStringLiteral("vt%1%2").arg(what).arg(::getpid());
    }
    test::TempAppFolder app;
};

// Sheets of one, two and three pages: printing sheet 2 gives its two pages and no others.
TEST_F(ActionsTest, PrintExcelPrintsOnlyTheChosenSheet)
{
    ASSERT_TRUE(HavePrinter()) << "no print queue: run tools/ci-cups-setup.sh";
    const QString name = stem("print");
    const QString path = test::WriteSheets(app.file("baza/temp/" + name + ".xls"), 3, 0);
    // Indexed by sheet number from 1; element 0 is unused.
    int pages[4] = {};
    {
        ExcelApp x;
        x.Workbooks().Open(path);
        for (int k = 2; k <= 3; ++k) {
            Table rows;
            // Sheet 2 gets 75 rows and sheet 3 gets 150, from row 2 down so that the heading in A1
            // stays.
            for (int r = 0; r < 75 * (k - 1); ++r)
                rows.push_back({QStringLiteral("Строка листа %1").arg(k), r + 1});
            x.Worksheets(k).Cells(2, 1).SetValues(rows);
        }
        // The page counts are measured, not assumed, because they depend on the fonts and paper of
        // the machine.
        for (int k = 1; k <= 3; ++k) {
            const QString pdf = app.file(QStringLiteral("sheet%1.pdf").arg(k));
            ASSERT_EQ(x.Worksheets(k).ExportPdf(pdf), Status::Ok);
            pages[k] = Pages(pdf);
        }
        // Leaves sheet 1 active in the saved file, so that finding sheet 2 active at the end is
        // the work of PrintExcel.
        x.Worksheets(1).Activate();
        x.ActiveWorkbook().Close(true);
    }
    // The three counts must differ, or the number of printed pages could not tell which sheet was
    // printed.
    ASSERT_EQ(pages[1], 1);
    ASSERT_GE(pages[2], 2);
    ASSERT_GT(pages[3], pages[2]);

    const QDateTime before = QFileInfo(path).lastModified();
    // Longer than a second, so that a later save shows a newer time even where file times are kept
    // in whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    PrintExcel(path, 2);
    const QStringList prints = WaitForPrints(name, 1);
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(Pages(prints[0]), pages[2]);
    // Saved and closed afterwards, with the printed sheet active.
    EXPECT_GT(QFileInfo(path).lastModified(), before);
    ExcelApp x;
    x.Workbooks().Open(path);
    EXPECT_EQ(x.ActiveSheet().Index(), 2);
    // The prints lie in the spooler's output folder, outside the test's own folder, so they are
    // removed here.
    for (const QString& p : prints)
        QFile::remove(p);
}

TEST_F(ActionsTest, MissingWorkbookShowsTheMessageAndStartsNothing)
{
    ScopedDialogResponder dialogs;
    // The same generation after all three actions shows that none of them started an office.
    const int generation = CurrentOffice().generation;
    const QString path = app.file("baza/temp/print.xls");
    for (auto action : {&PrintExcel, &PreviewExcel, &OpenExcel}) {
        // Cleared for each action, so that the count of one below belongs to that action alone.
        dialogs.clear();
        action(path, 1);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(QString(dialogs.calls()[0].text).replace("\r\n", "\n"),
                  QStringLiteral("Не найден файл !") + "\n" + path);
        EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Внимание"));
    }
    EXPECT_EQ(CurrentOffice().generation, generation);
    EXPECT_TRUE(FilesOpenForEditing().isEmpty());
}

// The preview shows the chosen sheet; its print button prints that sheet again.
TEST_F(ActionsTest, PreviewShowsTheSheetAndItsPrintButtonPrintsIt)
{
    const QString name = stem("preview");
    const QString path = test::WriteSheets(app.file("baza/temp/" + name + ".xls"), 3, 12);
    int pages = -1;
    QString shot, text;
    bool printed = false;
    // The window is modal: look at it from a timer while PreviewExcel waits in it.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // There is no modal window until PreviewExcel has opened its own; until then each tick
        // returns and the timer tries again.
        auto* w = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Stopped before anything else: processEvents below would let the timer fire again and
        // enter this handler a second time.
        poll.stop();
        w->resize(800, 900);
        pages = w->pageCount();
        text = w->document()->getAllText(0).text();
        // Pages are rendered in the background: wait until the text is on the paper.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QImage probe = w->view()->grab().toImage();
            int dark = 0;
            for (int y = 0; y < probe.height(); y += 4)
                for (int x = 0; x < probe.width(); x += 4)
                    dark += qGray(probe.pixel(x, y)) < 100;
            if (dark > 20)
                break;
        }
        shot = test::screenshotPath("preview_sheet2");
        w->grab().save(shot);
        if (HavePrinter()) {
            w->printButton()->click();
            printed = true;
        }
        // Ends the modal loop; without it PreviewExcel would not return.
        w->accept();
    });
    // Must come before PreviewExcel, which blocks until the window closes.
    poll.start();
    PreviewExcel(path, 2);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Лист 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Строка 12"))) << text.toStdString();
    // The comparison heeds case, so the rows' own "листа" does not match; only the heading of
    // sheet 1 would.
    EXPECT_FALSE(text.contains(QStringLiteral("Лист 1"))) << text.toStdString();
    // Still empty if the handler never met the preview window.
    ASSERT_FALSE(shot.isEmpty());
    QImage img(shot);
    ASSERT_FALSE(img.isNull());
    // The sheet's page is white paper on the dark background, with dark text on it.
    int dark = 0, white = 0;
    // Every third pixel is taken, from 60 down: at 800 by 900 that is 280 rows of 267, or 74760
    // samples, so 1000 white ones are little more than one in a hundred.
    for (int y = 60; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const int g = qGray(img.pixel(x, y));
            dark += g < 100;
            white += g > 245;
        }
    EXPECT_GT(white, 1000);
    EXPECT_GT(dark, 50);
    if (printed) {
        const QStringList prints = WaitForPrints(name, 1);
        ASSERT_EQ(prints.size(), 1);
        EXPECT_EQ(Pages(prints[0]), 1);
        for (const QString& p : prints)
            QFile::remove(p);
    }
}

// "Изменить": the configured program gets the file, saved with the chosen sheet active.
TEST_F(ActionsTest, OpenExcelStartsTheConfiguredProgramWithTheFile)
{
    const QString record = app.file("args.txt");
    const QString script = app.file("editor.sh");
    // The arguments are written to a .tmp file and then renamed, so once the record exists it is
    // complete and the wait below cannot read half of it.
    ASSERT_TRUE(test::WriteScript(
        script, QStringLiteral("printf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(record).toUtf8()));
    // The setting holds a command line: the quotes keep the script's path one word, and --calc is
    // an argument that must arrive before the file.
    ASSERT_TRUE(SaveSetting("Vendaro", "Setting", kSettingEditor, '"' + script + "\" --calc"));
    const QString path = test::WriteSheets(app.file("baza/office.xls"), 4, 1);
    EXPECT_FALSE(IsOpenForEditing(path));
    OpenExcel(path, 3);
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(record) && t.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"--calc", QFileInfo(path).canonicalFilePath()}));
    EXPECT_TRUE(IsOpenForEditing(path));
    // The same file reached by another spelling of its path must count as open too.
    EXPECT_TRUE(IsOpenForEditing(app.file("baza/../baza/office.xls")));
    ExcelApp x;
    x.Workbooks().Open(path);
    EXPECT_EQ(x.ActiveSheet().Index(), 3);
}

TEST_F(ActionsTest, LibreOfficeLockFileCountsAsOpenForEditing)
{
    const QString path = app.file("baza/temp/schet.xls");
    // An empty file will do, as only its presence matters here. The check before the lock file is
    // made shows that the lock alone changes the answer.
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_FALSE(IsOpenForEditing(path));
    // LibreOffice puts its lock beside the document, named ".~lock." plus the file name plus "#".
    QFile(app.file("baza/temp/.~lock.schet.xls#")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IsOpenForEditing(path));
}

} // namespace
