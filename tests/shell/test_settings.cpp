/*
 * Checks how the settings get from the store into the main window and the settings state, and back
 * again. A test puts texts under the store's keys, calls LoadSettings, and compares the window's
 * controls with the numbers kept beside them. SaveSettings is then checked in the other direction,
 * by reading the store. The store outlives a single Program, so a value saved through one window
 * can be read back through a second one. LoadSettings takes no arguments and works on the current
 * program, so that program must know its main window before the call.
 */
#include "platform/textnum.h"
#include "shell/files.h"
#include "shell/startup.h"
#include "test_main_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace vendaro;
using vendaro::test::FrameFixture;

namespace {

const QString kSetting = QStringLiteral("Setting");
const QString kFirm = QStringLiteral("Firm");
const QString kSetup = QStringLiteral("Setup");

using SettingsTest = FrameFixture;

// The next run of the program: a new context and main window, the settings loaded.
struct NextRun {
    // The program is declared before the window, so it is built first and destroyed last; the
    // window lives entirely within the program's lifetime.
    Program program;
    Main main;
    NextRun()
    {
        // LoadSettings fills the window it finds through the program, so the pointer has to be in
        // place before the call.
        program.main = &main;
        LoadSettings();
    }
    // This body runs before the members are destroyed, so the program no longer points at the
    // window when the window goes.
    ~NextRun() { program.main = nullptr; }
    SettingsState& s() { return program.state<SettingsState>(); }
};

TEST_F(SettingsTest, FirstRunGivesTheDefaults)
{
    // Start from -1, a value the load must replace. With 0 the later checks would pass even if
    // LoadSettings left these variables alone.
    auto& s = Settings();
    s.SkladDateOld = -1;
    s.SkladPromptDone = -1;
    s.ClockBusy = -1;
    program.state<StartupState>().Closing = -1;

    LoadSettings();

    EXPECT_EQ(main->Text14->text(), "20");
    EXPECT_EQ(main->Text15->text(), "5");
    EXPECT_EQ(main->Text25->text(), "15");
    EXPECT_EQ(main->Text28->text(), "1");
    EXPECT_EQ(s.NdsPercent, 20);
    EXPECT_EQ(s.NpPercent, 5);
    EXPECT_EQ(s.NacenkaPercent, 15);
    EXPECT_EQ(s.ScrollStep, 1);
    EXPECT_EQ(s.VisNone, 1);
    EXPECT_TRUE(main->Check1->isChecked());
    EXPECT_EQ(s.VisNoneColor, 1);
    EXPECT_TRUE(main->Check2->isChecked());
    EXPECT_EQ(s.ShowTips, 1);
    EXPECT_TRUE(main->Option9->isChecked());
    EXPECT_FALSE(main->Option10->isChecked());
    // Each entry pairs a key with a pointer to a member of Main, so one loop reaches the firm's
    // boxes without naming them.
    for (const auto& f : FirmFields())
        EXPECT_TRUE(((*main).*f.box)->text().isEmpty()) << f.key;
    EXPECT_TRUE(main->Text27->text().isEmpty());
    EXPECT_EQ(main->pos(), QPoint(0, 0));

    EXPECT_EQ(s.PrintFontSize, 6);
    EXPECT_EQ(s.PrintSheet, 1);
    EXPECT_EQ(s.SkladDateOld, 0);
    EXPECT_EQ(s.SkladPromptDone, 0);
    EXPECT_EQ(s.ClockBusy, 0);
    EXPECT_EQ(program.state<StartupState>().Closing, 0);
    EXPECT_EQ(test::ComboItems(main->Combo7), QStringList({"4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(test::ComboItems(main->Combo8), QStringList({"1", "2", "3", "4", "5", "6"}));
    // The boxes show the size and the sheet the list is built with.
    EXPECT_EQ(main->Combo7->currentText(), QStringLiteral("6"));
    EXPECT_EQ(main->Combo8->currentText(), QStringLiteral("1"));
}

// A stored text stays in its box as it is and the variable takes its whole number, half to
// even; a percentage beyond the limits of its prompt (0 to 1000, 16 bits or not) is limited as
// the prompt limits an answer, and its box shows the limit. The scroll step is not limited.
TEST_F(SettingsTest, StoredTextsAndTheirNumbers)
{
    // The member pointers let one table cover several boxes and variables. `shown` and `expected`
    // are separate because the box can keep a text that differs from the number taken from it, as
    // "12.5" does from 12.
    struct Case {
        const char* key;
        const char* stored;
        QLineEdit* Main::*box;
        int16_t SettingsState::*variable;
        const char* shown;
        int16_t expected;
    };
    // 12.5 gives 12 and 13.5 gives 14, each going to the even neighbour. The limit is applied
    // before rounding: 999.6 is within it, so its text stays and the number becomes 1000, while
    // 1000.4 is beyond it and the box changes to "1000". 70000 does not fit in 16 bits, so it has
    // to be limited before it is narrowed.
    const Case cases[] = {
        {"НДС", "12.5", &Main::Text14, &SettingsState::NdsPercent, "12.5", 12},
        {"НДС", "13.5", &Main::Text14, &SettingsState::NdsPercent, "13.5", 14},
        {"НП", " 7 %", &Main::Text15, &SettingsState::NpPercent, " 7 %", 7},
        {"Наценка", "12,5", &Main::Text25, &SettingsState::NacenkaPercent, "12,5", 12},
        {"Наценка", "abc", &Main::Text25, &SettingsState::NacenkaPercent, "abc", 0},
        {"Наценка", "", &Main::Text25, &SettingsState::NacenkaPercent, "", 0},
        {"НДС", "1000", &Main::Text14, &SettingsState::NdsPercent, "1000", 1000},
        {"НДС", "999.6", &Main::Text14, &SettingsState::NdsPercent, "999.6", 1000},
        {"НДС", "1000.4", &Main::Text14, &SettingsState::NdsPercent, "1000", 1000},
        {"НДС", "-100", &Main::Text14, &SettingsState::NdsPercent, "0", 0},
        {"НДС", "70000", &Main::Text14, &SettingsState::NdsPercent, "1000", 1000},
        {"НП", "5000", &Main::Text15, &SettingsState::NpPercent, "1000", 1000},
        {"НП", "-1", &Main::Text15, &SettingsState::NpPercent, "0", 0},
        {"Наценка", "-40000", &Main::Text25, &SettingsState::NacenkaPercent, "0", 0},
        {"Наценка", "1e400", &Main::Text25, &SettingsState::NacenkaPercent, "1000", 1000},
        {"Scroll", "2.5", &Main::Text28, &SettingsState::ScrollStep, "2.5", 2},
        {"Scroll", "-3", &Main::Text28, &SettingsState::ScrollStep, "-3", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        put(kSetting, QString::fromUtf8(c.key), QString::fromUtf8(c.stored));
        // Built after the value is stored and inside the loop, so each case is read into a fresh
        // window and nothing from the previous case remains in the box.
        NextRun run;
        Main& m = run.main;
        EXPECT_EQ((m.*c.box)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(run.s().*c.variable, c.expected);
    }
}

// The two kinds of setting are saved from different places. A percentage is written from its box,
// so "12.5" survives although the variable holds 12; the scroll step is written from its variable,
// so "2.5" comes back as "2".
TEST_F(SettingsTest, PercentTextGoesBackUnchangedAndTheScrollStepAsItsNumber)
{
    put(kSetting, "НДС", "12.5");
    put(kSetting, "НП", "-100");
    put(kSetting, "Наценка", "5000");
    put(kSetting, "Scroll", "2.5");
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(setting(kSetting, "НДС"), "12.5");
    // A percentage the limits changed goes back as limited.
    EXPECT_EQ(setting(kSetting, "НП"), "0");
    EXPECT_EQ(setting(kSetting, "Наценка"), "1000");
    EXPECT_EQ(setting(kSetting, "Scroll"), "2");
}

TEST_F(SettingsTest, FlagsAreOnlyForTheOneCharacterOne)
{
    struct Case {
        const char* stored;
        int16_t flag;
    };
    // The stored text is compared, not its number: "01" and " 1" both mean one as numbers, yet
    // they leave the flag at 0.
    const Case cases[] = {{"1", 1}, {"01", 0}, {"0", 0}, {"да", 0}, {" 1", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char* key : {"VisNone", "VisNoneColor", "Tip", "levelBez"})
            put(kSetting, key, QString::fromUtf8(c.stored));
        NextRun run;
        Main& m = run.main;
        const auto& s = run.s();
        EXPECT_EQ(s.VisNone, c.flag);
        EXPECT_EQ(m.Check1->isChecked(), c.flag == 1);
        EXPECT_EQ(s.VisNoneColor, c.flag);
        EXPECT_EQ(m.Check2->isChecked(), c.flag == 1);
        EXPECT_EQ(s.ShowTips, c.flag);
        EXPECT_EQ(m.Option9->isChecked(), c.flag == 1);
        // The two options are a pair: whatever text is stored, exactly one of them ends up
        // checked, and anything but "1" selects this one.
        EXPECT_EQ(m.Option10->isChecked(), c.flag != 1);
    }
}

TEST_F(SettingsTest, WindowPlace)
{
    struct Case {
        const char* top;
        const char* left;
        QPoint expected;
    };
    // Places are stored in twips, 15 to the pixel here: top 1500 is 100 pixels and left 3000 is
    // 200. The two keys are read by different rules. Top takes the leading number, so "1500abc"
    // still gives 100 and "abc" gives 0; left must be a whole number throughout, or the designed
    // edge is kept.
    const Case cases[] = {
        {"1500", "3000", QPoint(200, 100)},
        {"1500abc", "3000", QPoint(200, 100)},
        {"abc", "3000", QPoint(200, 0)},
        // Not a number in the system's format: the designed left edge of 45 twips stays.
        {"1500", "abc", QPoint(Px(45), 100)},
        {"1500", "30.5", QPoint(Px(45), 100)},
        {"1500", "", QPoint(Px(45), 100)},
        {"1e30", "1e30", QPoint(Px(45), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " / " + c.left);
        put(kSetting, "FormTop", QString::fromUtf8(c.top));
        put(kSetting, "FormLeft", QString::fromUtf8(c.left));
        NextRun run;
        Main& m = run.main;
        EXPECT_EQ(m.pos(), c.expected);
    }
}

TEST_F(SettingsTest, TagFirmWrittenUnderOneSpellingIsReadUnderTheOther)
{
    LoadSettings();
    main->Text27->setText("ООО «Рога и копыта»");
    SaveSettings();
    EXPECT_EQ(GetSetting(kAppName, kSetting, "Ценник (фирма)"), "ООО «Рога и копыта»");
    int entries = 0;
    // The key is compared in its case-folded form, the form in which the listing returns it. A
    // count of one shows that both spellings lead to the same entry; two entries would let the
    // load read a stale one.
    for (const auto& kv : GetAllSettings(kAppName, kSetting))
        entries += kv.first.startsWith(QString("Ценник").toCaseFolded());
    EXPECT_EQ(entries, 1);

    NextRun run;
    EXPECT_EQ(run.main.Text27->text(), "ООО «Рога и копыта»");
}

TEST_F(SettingsTest, SaveWritesEveryKeyFromItsControlOrVariable)
{
    LoadSettings();
    int n = 0;
    // The numbered texts make each box's value different, so a box saved under another box's key
    // would be noticed. The check below walks the same list in the same order with the counter
    // restarted.
    for (const auto& f : FirmFields())
        ((*main).*f.box)->setText(QStringLiteral("значение %1").arg(++n));
    main->Text14->setText("18");
    main->Text15->setText("0");
    main->Text25->setText("12,5");
    main->Option10->setChecked(true);
    main->move(300, 150);
    auto& s = Settings();
    // These are set in the state without touching the check boxes, because the save takes them
    // from the variables.
    s.VisNone = 0;
    s.VisNoneColor = 1;
    s.ShowTips = 0;
    s.ScrollStep = 7;
    SaveSettings();

    EXPECT_EQ(setting(kSetup, "Path"), AppPath());
    n = 0;
    for (const auto& f : FirmFields())
        EXPECT_EQ(setting(kFirm, QString::fromUtf8(f.key)), QStringLiteral("значение %1").arg(++n)) << f.key;
    // The window was moved to (300, 150), so top is 150 * 15 = 2250 and left is 300 * 15 = 4500.
    // "levelBez" is "0" because Option10 was chosen.
    const std::pair<const char*, const char*> expected[] = {
        {"НДС", "18"}, {"НП", "0"}, {"Наценка", "12,5"}, {"FormTop", "2250"}, {"FormLeft", "4500"},
        {"levelBez", "0"}, {"VisNone", "0"}, {"VisNoneColor", "1"}, {"Tip", "0"}, {"Scroll", "7"},
        // The appearance keys are the skins' own.
        {"SkinButton", "<none>"}, {"SkinClock", "<none>"}, {"FormColor", "<none>"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(setting(kSetting, QString::fromUtf8(key)), QString::fromUtf8(value)) << key;

    // The next start finds the window where it was.
    NextRun run;
    EXPECT_EQ(run.main.pos(), QPoint(300, 150));
}

TEST_F(SettingsTest, LoadReadsNeitherSkinsNorFormColour)
{
    // As a colour, 255 would be pure red, so a load that used this entry would change the
    // background checked below.
    put(kSetting, "FormColor", "255");
    put(kSetting, "SkinButton", "Медь - круг");
    LoadSettings();
    EXPECT_EQ(main->BackColor(), RGB(0, 128, 0));
    EXPECT_TRUE(main->Combo10->currentText().isEmpty());
}

TEST_F(SettingsTest, KeySignatureIsNewAtEveryExit)
{
    const QRegularExpression form(QStringLiteral("^&H[0-9]{3,21}$"));
    LoadSettings();
    // An unusable old value must neither survive the save nor influence the form of the new one.
    put(kSetup, "KeySignature", "испорчено");
    SaveSettings();
    const QString first = setting(kSetup, "KeySignature");
    SaveSettings();
    const QString second = setting(kSetup, "KeySignature");
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    // Both saves happen in the same run, so the value has to change with each save and not merely
    // with each start.
    EXPECT_NE(first, second);
}

} // namespace
