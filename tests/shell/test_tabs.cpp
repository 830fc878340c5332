/*
 * Presses the main window's value boxes, check boxes, firm buttons and logo button, then checks
 * the results in Settings(), in the settings store and on disk. Where dialogs are scripted, the
 * answers are queued before the handler is called, because the handler opens its dialogs during
 * that call; the recorded calls are read afterwards. Two tests hand real dialogs to GrabDialogs
 * instead, one to send Esc and one to take pictures. LogoTest builds on TabsTest with its own logo
 * files and a helper that queues the whole logo dialogue.
 */
#include "platform/textnum.h"
#include "shell/files.h"
#include "shell/paths.h"
#include "shell/settings_tab.h"
#include "test_main_window_fixture.h"
#include "vdb_files.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vendaro;
using vendaro::test::FrameFixture;

namespace {

const QString kFirm = QStringLiteral("Firm");

// A fixture derived from this one has to call this SetUp first, as LogoTest does, or its tests run
// without loaded settings.
struct TabsTest : FrameFixture {
    void SetUp() override
    {
        FrameFixture::SetUp();
        LoadSettings();
    }
};

TEST_F(TabsTest, ValuePromptsKeepTheirLimits)
{
    // Pointers to members let one loop drive every box. `expected` is the whole number kept in the
    // settings and `shown` the number left in the box, so the two may differ.
    struct Case {
        void (Main::*click)();
        QLineEdit* Main::*box;
        int16_t SettingsState::*variable;
        std::optional<QString> answer;  // nothing: Cancel, which keeps the value
        int16_t expected;
        double shown;
    };
    // Answers are held to a range: 5000 becomes 1000, 300 becomes 200 and -5 becomes 0. Halves
    // round to the even number in the variable, so 12.5 gives 12, 13.5 gives 14 and 2.5 gives 2,
    // while the box keeps the fraction. Text that is no number and an empty answer both count as
    // 0, unlike Cancel.
    const Case cases[] = {
        {&Main::Text14_Click, &Main::Text14, &SettingsState::NdsPercent, "5000", 1000, 1000},
        {&Main::Text14_Click, &Main::Text14, &SettingsState::NdsPercent, "1000", 1000, 1000},
        {&Main::Text14_Click, &Main::Text14, &SettingsState::NdsPercent, "-5", 0, 0},
        {&Main::Text14_Click, &Main::Text14, &SettingsState::NdsPercent, std::nullopt, 18, 18.5},
        {&Main::Text15_Click, &Main::Text15, &SettingsState::NpPercent, "7", 7, 7},
        {&Main::Text15_Click, &Main::Text15, &SettingsState::NpPercent, std::nullopt, 18, 18.5},
        {&Main::Text15_Click, &Main::Text15, &SettingsState::NpPercent, "", 0, 0},
        {&Main::Text25_Click, &Main::Text25, &SettingsState::NacenkaPercent, "12.5", 12, 12.5},
        {&Main::Text25_Click, &Main::Text25, &SettingsState::NacenkaPercent, "13.5", 14, 13.5},
        {&Main::Text25_Click, &Main::Text25, &SettingsState::NacenkaPercent, "много", 0, 0},
        {&Main::Text25_Click, &Main::Text25, &SettingsState::NacenkaPercent, std::nullopt, 18, 18.5},
        {&Main::Text28_Click, &Main::Text28, &SettingsState::ScrollStep, "300", 200, 200},
        {&Main::Text28_Click, &Main::Text28, &SettingsState::ScrollStep, "2.5", 2, 2.5},
        {&Main::Text28_Click, &Main::Text28, &SettingsState::ScrollStep, std::nullopt, 18, 18.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<Cancel>").toStdString());
        QLineEdit* box = (*main).*c.box;
        // Box and variable start out different, 18.5 against 18, so a Cancel that copied the
        // variable back into the box would show up as 18.
        box->setText(ShortestText(18.5));
        Settings().*c.variable = 18;
        // Drops the record of the previous row, without which the count of one call below would
        // fail from the second row on. It has to come before the new answer is pushed.
        dialogs.clear();
        dialogs.push(c.answer ? DialogAnswer::type(*c.answer) : DialogAnswer::cancel());
        ((*main).*c.click)();
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const DialogCall& call = dialogs.calls()[0];
        EXPECT_EQ(call.kind, DialogKind::InputBox);
        EXPECT_EQ(call.text, "Введите соответствующее значение");
        EXPECT_EQ(call.title, "Ввод");
        // The prompt offers the text of the box, 18.5, not the rounded 18 of the variable.
        EXPECT_EQ(call.defaultText, ShortestText(18.5));
        EXPECT_EQ(Settings().*c.variable, c.expected);
        // The fraction stays in the box, with the system's decimal separator.
        EXPECT_EQ(box->text(), ShortestText(c.shown));
    }
}

TEST_F(TabsTest, EscInTheRealValuePromptKeepsTheValueUpToTheExitSave)
{
    main->Text14->setText("18");
    Settings().NdsPercent = 18;
    // Esc in the real box, then the same box again answered with OK on an emptied answer.
    test::GrabDialogs({"valueprompt-esc", "valueprompt-empty"}, [&] {
        main->Text14_Click();
        EXPECT_EQ(Settings().NdsPercent, 18);
        EXPECT_EQ(main->Text14->text(), "18");
        // Saving between the two prompts shows that the value kept by Esc is also the one that
        // reaches the store.
        SaveSettings();
        EXPECT_EQ(setting(kSectionSetting, "НДС"), "18");
        main->Text14_Click();
    }, [first = true](QWidget* w) mutable {
        // The handler runs once for each prompt. `first` lives in the mutable lambda, so it
        // remembers across the two that Esc has already been sent.
        if (first) {
            first = false;
            QTest::keyClick(w, Qt::Key_Escape);
        } else {
            auto* d = qobject_cast<QInputDialog*>(w);
            // An emptied answer confirmed with OK is an answer and gives 0, where Esc kept 18.
            d->setTextValue(QString());
            d->accept();
        }
        return true;
    });
    EXPECT_EQ(Settings().NdsPercent, 0);
    EXPECT_EQ(main->Text14->text(), "0");
}

TEST_F(TabsTest, ClickingAValueBoxAsksForItsValue)
{
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabSettings);
    dialogs.push(DialogAnswer::type("8"));
    // A real mouse click, not a call of the handler, so the link from the box to its prompt is
    // tested too. The tab has to be in front for that.
    QTest::mouseClick(main->Text28, Qt::LeftButton);
    EXPECT_EQ(Settings().ScrollStep, 8);
    EXPECT_EQ(main->Text28->text(), "8");
    EXPECT_TRUE(main->Text28->isReadOnly());
}

TEST_F(TabsTest, CheckBoxesSetTheDisplayFlags)
{
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabSettings);
    // click() toggles, so the flags expected below hold only if the box starts out ticked.
    ASSERT_TRUE(main->Check1->isChecked());
    main->Check1->click();
    EXPECT_EQ(Settings().VisNone, 0);
    main->Check2->click();
    EXPECT_EQ(Settings().VisNoneColor, 0);
    main->Check2->click();
    EXPECT_EQ(Settings().VisNoneColor, 1);
}

TEST_F(TabsTest, FirmSaveAndLoad)
{
    // Right after a first run "Загрузить" empties every box.
    for (const auto& f : FirmFields())
        ((*main).*f.box)->setText("набрано");
    main->Command24->click();
    for (const auto& f : FirmFields())
        EXPECT_TRUE(((*main).*f.box)->text().isEmpty()) << f.key;

    // The running number gives each field its own text, so two fields swapped in saving or loading
    // are noticed. The quote and the `; --` mean something in SQL and must come back as plain
    // text.
    int n = 0;
    for (const auto& f : FirmFields())
        ((*main).*f.box)->setText(QStringLiteral("реквизит %1 'x'; --").arg(++n));
    main->Command23->click();
    n = 0;
    for (const auto& f : FirmFields())
        EXPECT_EQ(setting(kFirm, QString::fromUtf8(f.key)), QStringLiteral("реквизит %1 'x'; --").arg(++n));

    // Overwrites the boxes so that the load has to bring the saved texts back; otherwise the check
    // would pass on what was typed before.
    for (const auto& f : FirmFields())
        ((*main).*f.box)->setText("правка после сохранения");
    main->Command24->click();
    n = 0;
    for (const auto& f : FirmFields())
        EXPECT_EQ(((*main).*f.box)->text(), QStringLiteral("реквизит %1 'x'; --").arg(++n));
}

// Another program holds a write transaction on the store: "Сохранить" waits for it once, not
// once a field, and writes every field when the store is free again.
TEST_F(TabsTest, FirmSaveWaitsForABusyStoreOnceAtMost)
{
    main->show();
    ASSERT_TRUE(test::ClickTab(main->SSTab1, Main::TabFirm));
    test::OtherProgram other(SettingsStorePath());
    int n = 0;
    for (const auto& f : FirmFields())
        ((*main).*f.box)->setText(QStringLiteral("реквизит %1").arg(++n));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, before any row is written, and holds it
    // until the COMMIT below.
    other.exec("BEGIN IMMEDIATE");
    other.exec("INSERT INTO entries VALUES ('Other', 'held', 'by', 'them')");
    constexpr int kWaitMs = 300;
    SetSettingsStoreBusyTimeout(std::chrono::milliseconds(kWaitMs));
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(test::Click(main->Command23));
    const qint64 took = t.elapsed();
    // The longer wait is put back before the store is read and saved to again.
    SetSettingsStoreBusyTimeout(std::chrono::seconds(5));
    other.exec("COMMIT");
    const int fields = int(FirmFields().size());
    // With two fields the limit below would be 300 ms, exactly one wait, and could not tell one
    // wait from several. Three fields give 450 ms.
    ASSERT_GT(fields, 2);
    // With nine fields the limit is 1350 ms: a single wait of 300 ms fits, nine waits of 2700 ms
    // do not.
    EXPECT_LT(took, kWaitMs * fields / 2) << "one wait a field";
    n = 0;
    for (const auto& f : FirmFields())
        EXPECT_NE(setting(kFirm, QString::fromUtf8(f.key)), QStringLiteral("реквизит %1").arg(++n));

    // The boxes are not filled again, so this also shows that the save that failed left the typed
    // texts in place.
    ASSERT_TRUE(test::Click(main->Command23));
    n = 0;
    for (const auto& f : FirmFields())
        EXPECT_EQ(setting(kFirm, QString::fromUtf8(f.key)), QStringLiteral("реквизит %1").arg(++n));
}

struct LogoTest : TabsTest {
    QString logo, backup, chosen;
    void SetUp() override
    {
        TabsTest::SetUp();
        logo = AppPath() + paths::kLogo;
        backup = AppPath() + paths::kLogoBackup;
        chosen = folder.file("new.gif");
        // Both files are removed so that each test decides for itself whether an old logo or
        // backup exists.
        QFile::remove(logo);
        QFile::remove(backup);
        ASSERT_TRUE(test::WriteFile(chosen, "GIF89a new"));
    }
    // The advice, then the file choice answered with `file`.
    void choose(const QString& file)
    {
        // Clearing first means calls() and messages() cover the latest choice only, also when a
        // test chooses several times.
        dialogs.clear();
        dialogs.push(DialogAnswer::press(vbOK));
        dialogs.push(DialogAnswer::file(file));
        main->Command36_Click();
    }
    // Leaves out the file choice, so index 0 is the advice and index 1, if there is one, the
    // message on the outcome.
    std::vector<DialogCall> messages() const
    {
        std::vector<DialogCall> m;
        for (const auto& c : dialogs.calls())
            if (c.kind == DialogKind::MessageBox)
                m.push_back(c);
        return m;
    }
};

TEST_F(LogoTest, ReplacingKeepsTheOldLogoAndResetsTheOrder)
{
    ASSERT_TRUE(test::WriteFile(logo, "GIF89a old"));
    choose(chosen);

    const auto& calls = dialogs.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "Файл с логотипом должен иметь следующие параметры:\r\n"
                             "    1. в ширину 500 пикселей\r\n"
                             "    2. в высоту 80 пикселей\r\n"
                             "    3. прозрачный фон");
    EXPECT_EQ(calls[0].icon, vbInformation);
    EXPECT_EQ(calls[0].title, "Внимание");
    EXPECT_EQ(calls[1].kind, DialogKind::OpenFile);
    EXPECT_EQ(calls[1].title, "Открыть файл с логотипом");
    EXPECT_EQ(calls[1].filter, "Gif Image |*.gif");
    EXPECT_EQ(calls[2].text, "Файл с логотипом обновлен, а старый логотип\r\nсохранен в папке '\\baza\\backup'");
    EXPECT_EQ(calls[2].icon, vbInformation);

    EXPECT_EQ(test::ReadFile(logo), "GIF89a new");
    EXPECT_EQ(test::ReadFile(backup), "GIF89a old");
    // Comparing the whole list proves that the order was reset exactly once and nothing else was
    // run.
    EXPECT_EQ(executed, QStringList{"Zakaz_Reset"});
    // No temporary copy is left beside the logo.
    EXPECT_TRUE(QDir(QFileInfo(logo).absolutePath()).entryList({".copy-*"}, QDir::Files | QDir::Hidden).isEmpty());
    // QDir::Hidden is needed because names that begin with a dot count as hidden on Unix and would
    // be missing from the list.
    EXPECT_TRUE(QDir(QFileInfo(backup).absolutePath()).entryList({".copy-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The backup holds one generation: after the second choice it contains "new", and "first" is gone.
TEST_F(LogoTest, TwoChoicesKeepOnlyTheLogoBeforeTheSecond)
{
    ASSERT_TRUE(test::WriteFile(logo, "GIF89a first"));
    choose(chosen);
    const QString third = folder.file("third.gif");
    ASSERT_TRUE(test::WriteFile(third, "GIF89a third"));
    choose(third);
    EXPECT_EQ(test::ReadFile(logo), "GIF89a third");
    EXPECT_EQ(test::ReadFile(backup), "GIF89a new");
}

// Source and backup target are the same file here. If the current logo were copied over the backup
// before its contents were secured, the logo would end up as "current" again.
TEST_F(LogoTest, BackupChosenAsTheNewLogoComesBack)
{
    ASSERT_TRUE(test::WriteFile(logo, "GIF89a current"));
    ASSERT_TRUE(test::WriteFile(backup, "GIF89a earlier"));
    choose(backup);
    EXPECT_EQ(test::ReadFile(logo), "GIF89a earlier");
    EXPECT_EQ(test::ReadFile(backup), "GIF89a current");
}

TEST_F(LogoTest, FirstLogoWithoutBackupSaysNothingMore)
{
    choose(chosen);
    EXPECT_EQ(test::ReadFile(logo), "GIF89a new");
    // With no old logo there is nothing to back up, and the message about the saved copy does not
    // appear.
    EXPECT_EQ(messages().size(), 1u);  // the advice only
    EXPECT_EQ(executed, QStringList{"Zakaz_Reset"});
}

TEST_F(LogoTest, CancelOrAMissingFileChangesNothing)
{
    ASSERT_TRUE(test::WriteFile(logo, "GIF89a old"));
    // An empty name stands for Cancel, then come a file that does not exist and a folder. Each
    // ends silently after the advice.
    for (const QString& file : {QString(), folder.file("absent.gif"), folder.path()}) {
        choose(file);
        EXPECT_EQ(test::ReadFile(logo), "GIF89a old");
        EXPECT_FALSE(QFile::exists(backup));
        EXPECT_EQ(messages().size(), 1u);
    }
    EXPECT_TRUE(executed.isEmpty());
}

// A copy that fails is reported and never called a success; the order is left alone.
TEST_F(LogoTest, FailedCopyIsReported)
{
    // The pictures folder is a plain file: nothing can be written into it.
    ASSERT_TRUE(QDir(AppPath() + paths::kPictures).removeRecursively());
    // The folder had to go first, since a file cannot take the name of an existing folder.
    ASSERT_TRUE(test::WriteFile(AppPath() + "baza/ris", "not a folder"));
    ASSERT_TRUE(test::WriteFile(backup, "GIF89a earlier"));
    choose(chosen);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[1].text.startsWith("Файл с логотипом не обновлен")) << m[1].text.toStdString();
    EXPECT_EQ(m[1].icon, vbExclamation);
    EXPECT_TRUE(executed.isEmpty());
    EXPECT_EQ(test::ReadFile(backup), "GIF89a earlier");
}

TEST_F(LogoTest, FailedBackupLeavesTheOldLogo)
{
    ASSERT_TRUE(test::WriteFile(logo, "GIF89a old"));
    // The backup folder is a plain file.
    ASSERT_TRUE(QDir(AppPath() + paths::kBackup).removeRecursively());
    ASSERT_TRUE(test::WriteFile(AppPath() + "baza/backup", "not a folder"));
    choose(chosen);
    // The backup comes before the replacement, so when it fails the logo must not have been
    // touched and the order is not reset.
    EXPECT_EQ(test::ReadFile(logo), "GIF89a old");
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[1].text.contains("старый логотип")) << m[1].text.toStdString();
    EXPECT_EQ(m[1].icon, vbExclamation);
    EXPECT_TRUE(executed.isEmpty());
}

TEST_F(TabsTest, Screens)
{
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabSettings);
    QApplication::processEvents();
    main->grab().save(test::screenshotPath("main_settings"));
    int n = 0;
    // The texts are matched to the fields by position, so the list needs at least as many entries
    // as FirmFields() and the same order.
    for (const auto& f : FirmFields())
        ((*main).*f.box)->setText(QStringList{"ООО «Вендаро-Сервис»", "г. Тверь, ул. Советская, д. 12, офис 4",
                                               "(4822) 55-12-34", "40702810100000012345",
                                               "30101810700000000679", "ПАО «Тверьбанк»",
                                               "6950012345", "042809679", "Иванов И. И."}[n++]);
    main->SSTab1->setCurrentIndex(Main::TabFirm);
    QApplication::processEvents();
    main->grab().save(test::screenshotPath("main_firm"));

    test::GrabDialogs({"dialog_value_prompt"}, [&] { main->Text25_Click(); });

    const QString chosen = folder.file("shop.gif");
    ASSERT_TRUE(test::WriteFile(chosen, "GIF89a"));
    ASSERT_TRUE(test::WriteFile(AppPath() + paths::kLogo, "GIF89a old"));
    // The file choice takes the picture; the message boxes are closed.
    auto pick = [&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        // Returning false leaves a message box to GrabDialogs.
        if (!fd)
            return false;
        // This is the object name of the name line in Qt's own file dialog.
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(chosen);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so it
        // still runs the file dialog's version.
        static_cast<QDialog*>(fd)->accept();
        return true;
    };
    test::GrabDialogs({"dialog_logo_advice", "dialog_logo_open", "dialog_logo_done"},
                      [&] { main->Command36_Click(); },
                      pick);
    EXPECT_EQ(test::ReadFile(AppPath() + paths::kLogo), "GIF89a");

    // Only now is the backup folder replaced by a file, because the successful run above needed
    // it. The same clicks then end in the failure message.
    ASSERT_TRUE(QDir(AppPath() + paths::kBackup).removeRecursively());
    ASSERT_TRUE(test::WriteFile(AppPath() + "baza/backup", "not a folder"));
    test::GrabDialogs({"dialog_logo_advice2", "dialog_logo_open2", "dialog_logo_failed"}, [&] { main->Command36_Click(); },
                      pick);
}

} // namespace
