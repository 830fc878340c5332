/*
 * Drives the program's start-up and shut-down from outside and checks what runs, in which order
 * and in what state. The fixture replaces the program's hooks with recorders, lets the splash
 * start its chain of steps, and turns the event loop until the chain has finished. Tests then
 * compare the recorded names, the message boxes and the mailbox entries in the settings store.
 * Ending the program is a hook as well, so a whole shut-down can run without stopping the test
 * process. The later tests disturb this path with early close requests, signals, a damaged or
 * locked store and an upgraded data folder.
 */
#include "appearance/clock.h"
#include "extensions/mailbox.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "shell/datafolder.h"
#include "shell/frm_logo.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/startup.h"
#include "testenv.h"
#include "vdb_files.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

using namespace vendaro;

namespace {

const QString kApp = QStringLiteral("Vendaro");

// The mailbox is a section of the settings store: a command from another program arrives under
// "InDDE", and the replies and notices go out under "OutDDE".
QString dde(const QString& key) { return GetSetting(kApp, QStringLiteral("DDE"), key); }
void setDde(const QString& key, const QString& v) { SaveSetting(kApp, QStringLiteral("DDE"), key, v); }

// A fresh program in a fresh application folder; every hook the start-up and the shut-down
// call records its name.
struct StartupFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the folder is declared first and is still there
    // while the program and the windows go.
    test::TempAppFolder folder;
    Program program;
    ScopedDialogResponder dialogs;
    std::vector<std::string> calls;
    int ended = 0;
    std::unique_ptr<frmLogo> logo;

    StartupState& s() { return program.state<StartupState>(); }

    // The recorder keeps the bare pointer, so `name` must outlive the hook; the string literals
    // passed here do.
    std::function<void()> record(const char* name)
    {
        return [this, name] { calls.push_back(name); };
    }

    void SetUp() override
    {
        // The store is reset before anything reads it, so that it is opened afresh in this test's
        // folder and not left over from an earlier one.
        ResetSettingsStore();
        Hooks& h = program.hooks;
        h.InitSkinLists = record("InitSkinLists");
        h.InitCennicTypes = record("InitCennicTypes");
        h.InitConstructor = record("InitConstructor");
        h.ViewZakaz = record("ViewZakaz");
        h.LoadModuleTree = record("LoadModuleTree");
        h.LoadKlientList = record("LoadKlientList");
        h.LoadPrice = record("LoadPrice");
        h.LoadSklad = record("LoadSklad");
        h.ShowTips = record("ShowTips");
        h.SaveSklad = record("SaveSklad");
        InstallMailbox();
        // The wrapper keeps a copy of the function the mailbox installed and passes the event on
        // to it. It must therefore be set after InstallMailbox; before it, there would be no real
        // function to copy and the wrapper would be replaced.
        h.PollDDE = [this, poll = h.PollDDE](const QString& event) {
            calls.push_back("PollDDE " + event.toStdString());
            poll(event);
        };
        // Stands in for leaving the process. The counter also shows whether the program was ended
        // more than once.
        s().endProgram = [this] {
            calls.push_back("end");
            ++ended;
        };
    }

    void TearDown() override
    {
        // Both windows go while the program they belong to still exists. The pointer is cleared as
        // well, since it would otherwise refer to the deleted window.
        logo.reset();
        s().ownedMain.reset();
        program.main = nullptr;
    }

    // The splash's load and, unless it ends the program, its start-up chain to the end.
    bool start(const QString& commandLine)
    {
        logo = std::make_unique<frmLogo>(commandLine);
        // False means the display test has already ended the start-up, so there is no chain to
        // wait for.
        if (!logo->Form_Load())
            return false;
        // Form_Load only sets the chain going; the steps run from the event loop. Starting returns
        // to 0 at the end of the chain, and the wait keeps the loop turning until then.
        EXPECT_TRUE(QTest::qWaitFor([&] { return s().Starting == 0; }, 5000));
        return true;
    }

    // A close may be carried out later from the event loop, so the tests that postpone it wait
    // here and do not look at `ended` straight away.
    bool waitEnded() { return QTest::qWaitFor([&] { return ended > 0; }, 5000); }

    // How many messages so far begin with `prefix`, and the first of them (null when none).
    long told(const QString& prefix) const
    {
        return std::count_if(dialogs.calls().begin(), dialogs.calls().end(),
                             [&](const DialogCall& c) { return c.text.startsWith(prefix); });
    }
    const DialogCall* firstTold(const QString& prefix) const
    {
        const auto it = std::find_if(dialogs.calls().begin(), dialogs.calls().end(),
                                     [&](const DialogCall& c) { return c.text.startsWith(prefix); });
        return it == dialogs.calls().end() ? nullptr : &*it;
    }

    // Drops what came before the first `first`, such as mailbox calls recorded earlier. If the
    // name was not recorded the result is empty, so a comparison with an expected list fails and
    // does not read past the end.
    std::vector<std::string> since(const char* first) const
    {
        auto it = std::find(calls.begin(), calls.end(), std::string(first));
        return {it, calls.end()};
    }
};

} // namespace

TEST(CommandLine, OnlyTheWholeArgumentTextInItsOwnCaseIsASwitch)
{
    struct Case { QStringList argv; bool ignore; bool hide; };
    // The arguments are joined with spaces and the whole text is compared. An empty argument
    // before "/hide" therefore gives " /hide", which is no switch, and two switches together give
    // "/ignore /hide", which matches neither.
    const Case cases[] = {
        {{"vendaro", "/ignore"}, true, false},
        {{"vendaro", "/hide"}, false, true},
        {{"vendaro", "/ignore", "/hide"}, false, false},
        {{"vendaro", "/hide", "/ignore"}, false, false},
        {{"vendaro", "/IGNORE"}, false, false},
        {{"vendaro", "/Hide"}, false, false},
        {{"vendaro", "/hide "}, false, false},
        {{"vendaro", "", "/hide"}, false, false},
        {{"vendaro", "ignore"}, false, false},
        {{"vendaro"}, false, false},
    };
    for (const Case& c : cases) {
        const QString text = ArgumentText(c.argv);
        EXPECT_EQ(IgnoreSwitch(text), c.ignore) << text.toStdString();
        EXPECT_EQ(HideSwitch(text), c.hide) << text.toStdString();
    }
    EXPECT_EQ(ArgumentText({"vendaro", "/ignore", "/hide"}), QStringLiteral("/ignore /hide"));
}

TEST_F(StartupFixture, DisplayTestEndsBeforeAnyFileIsTouchedUnlessIgnored)
{
    struct Case { const char* commandLine; double dpi; bool runs; };
    // Only 96 dpi passes the test. "/ignore" skips it, but just in that exact form: the upper-case
    // spelling and the pair of switches are stopped like an empty command line.
    const Case cases[] = {
        {"", 120, false},
        {"/hide", 120, false},
        {"/IGNORE", 144, false},
        {"/ignore /hide", 120, false},
        {"/ignore", 120, true},
        {"", 96, true},
    };
    // The start-up clears this folder, so a file that is still there afterwards shows that the
    // refusal came before the clearing.
    const QString leftOver = folder.file("baza/temp/left.xls");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        QFile f(leftOver);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        dialogs.clear();
        // The captured value replaces the real screen, so the outcome does not depend on the
        // machine running the test.
        s().screenDpi = [dpi = c.dpi] { return dpi; };
        frmLogo splash(QString::fromLatin1(c.commandLine));
        EXPECT_EQ(splash.Form_Load(), c.runs);
        EXPECT_EQ(splash.Timer1->isActive(), c.runs);
        if (c.runs) {
            EXPECT_TRUE(dialogs.calls().empty());
            // The timer would start the chain at the next turn of the event loop. Stopping it
            // first keeps the hooks unused, which the check of `calls` after the loop relies on.
            splash.Timer1->stop();
            continue;
        }
        EXPECT_FALSE(splash.isVisible());
        EXPECT_TRUE(QFile::exists(leftOver));
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const DialogCall& call = dialogs.calls()[0];
        EXPECT_EQ(call.title, QStringLiteral("Внимание"));
        EXPECT_EQ(call.icon, int(vbInformation));
        EXPECT_EQ(call.text, QStringLiteral("Установленный размер шрифта в системе не равен 96 dpi\r\n"
                                            "установите в параметрах Windows обычный размер шрифта (96 dpi)"));
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(StartupFixture, ChainRunsInItsOrderWhileStartingAndEndsWithTheMainWindow)
{
    const QString leftOver = folder.file("baza/temp/print.xls");
    QFile f(leftOver);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An old command and an old reply are left in the mailbox. The chain has to clear both at its
    // end without carrying the command out.
    setDde(QStringLiteral("InDDE"), QStringLiteral("Get_Version"));
    setDde(QStringLiteral("OutDDE"), QStringLiteral("old reply"));

    std::map<std::string, bool> tempPresent, splashShown, mainShown;
    std::map<std::string, QString> caption;
    std::map<std::string, int> starting;
    std::map<std::string, PictureBox*> bar;
    // Returns a hook that notes the state of the program at the moment it is called. The name is
    // copied but the maps are held by reference, so these hooks may run only while this test body
    // is active.
    const auto observe = [&](const char* name) {
        return [&, name] {
            calls.push_back(name);
            tempPresent[name] = QFile::exists(leftOver);
            splashShown[name] = logo && logo->isVisible();
            mainShown[name] = program.main && program.main->isVisible();
            caption[name] = logo ? logo->Label1->text() : QString();
            starting[name] = s().Starting;
            bar[name] = Progress().Target;
        };
    };
    for (auto* slot : {&program.hooks.InitConstructor, &program.hooks.ViewZakaz,
                       &program.hooks.LoadPrice, &program.hooks.LoadSklad, &program.hooks.ShowTips})
        *slot = nullptr;
    program.hooks.InitConstructor = observe("InitConstructor");
    program.hooks.ViewZakaz = observe("ViewZakaz");
    program.hooks.LoadPrice = observe("LoadPrice");
    program.hooks.LoadSklad = [&] {
        observe("LoadSklad")();
        // The mailbox is emptied only at the very end.
        EXPECT_EQ(dde(QStringLiteral("InDDE")), QStringLiteral("Get_Version"));
    };
    program.hooks.ShowTips = observe("ShowTips");

    ASSERT_TRUE(start(QString()));

    // LoadSettings and ClearTemp are steps of the chain too, but they have no hook and so leave no
    // name here. They are checked by their effects.
    const std::vector<std::string> expected = {
        "InitSkinLists", "InitCennicTypes", "InitConstructor", "ViewZakaz", "LoadModuleTree",
        "LoadKlientList", "LoadPrice", "LoadSklad", "ShowTips"};
    EXPECT_EQ(calls, expected);
    // The leftover file is present at InitConstructor and gone at ViewZakaz, which places the
    // clearing of the folder between the two.
    EXPECT_TRUE(tempPresent["InitConstructor"]);
    EXPECT_FALSE(tempPresent["ViewZakaz"]);
    EXPECT_EQ(caption["LoadPrice"], QStringLiteral("Загрузка: Прайс"));
    EXPECT_EQ(caption["LoadSklad"], QStringLiteral("Загрузка: Склад"));
    // Starting is -1 in each observed hook, ShowTips included, so the main window is shown only
    // after the tips and the splash stays until then.
    for (const auto& [name, value] : starting) {
        EXPECT_EQ(value, -1) << name;
        EXPECT_TRUE(splashShown[name]) << name;
        EXPECT_FALSE(mainShown[name]) << name;
    }
    // During the loads the progress goes to the splash, the one window the user can see at that
    // point.
    EXPECT_EQ(bar["LoadPrice"], logo->PicMain);
    EXPECT_EQ(bar["LoadSklad"], logo->PicMain);
    // The tips come after the main window's bar is set up.
    EXPECT_EQ(bar["ShowTips"]->parentWidget(), program.main);

    EXPECT_EQ(s().Starting, 0);
    EXPECT_FALSE(logo->isVisible());
    ASSERT_NE(program.main, nullptr);
    EXPECT_TRUE(program.main->isVisible());
    EXPECT_EQ(Progress().Target->parentWidget(), program.main);
    // The settings reached the main window's controls (first run: the defaults).
    EXPECT_EQ(program.main->Text14->text(), QStringLiteral("20"));
    // An empty reply shows that the waiting "Get_Version" was discarded; had it been carried out,
    // the version would be here.
    EXPECT_EQ(dde(QStringLiteral("InDDE")), QString());
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), QString());
}

TEST_F(StartupFixture, AFailingStepIsAbandonedAndTheNextOneRuns)
{
    program.hooks.InitCennicTypes = [this] {
        calls.push_back("InitCennicTypes");
        throw std::runtime_error("no price-tag designs");
        calls.push_back("after throw");
    };
    program.hooks.LoadModuleTree = [this] {
        calls.push_back("LoadModuleTree");
        // Not derived from std::exception, so a step's guard must catch everything; otherwise this
        // would leave the chain and skip the steps after it.
        throw 42;
    };
    program.hooks.InitSkinLists = nullptr;   // not built yet: the chain goes on
    program.hooks.LoadPrice = [] { throw std::logic_error("price list unreadable"); };
    ASSERT_TRUE(start(QString()));
    // The replaced LoadPrice throws without recording itself, so its name is absent. LoadSklad
    // after it shows that the two loads are guarded separately, like the steps before them.
    const std::vector<std::string> expected = {"InitCennicTypes", "InitConstructor", "ViewZakaz",
                                               "LoadModuleTree", "LoadKlientList", "LoadSklad",
                                               "ShowTips"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(program.main->isVisible());
}

TEST_F(StartupFixture, MissingFoldersDoNotKeepTheLoadsAway)
{
    // The clearing of the temp folder finds nothing to clear, and the macros folder and client
    // file are gone as well. The loads must still be reached.
    QDir(folder.file("baza/temp")).removeRecursively();
    QDir(folder.file("baza/macros")).removeRecursively();
    QFile::remove(folder.file("baza/klient.vdb"));
    ASSERT_TRUE(start(QString()));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadPrice"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadSklad"), calls.end());
    EXPECT_TRUE(program.main->isVisible());
}

TEST_F(StartupFixture, TabBuildersRunOnceOnTheNewMainWindow)
{
    std::vector<Main*> built;
    program.hooks.BuildTabs.push_back([&](Main& m) { built.push_back(&m); });
    program.hooks.BuildTabs.push_back([](Main&) { throw std::runtime_error("tab not ready"); });
    program.hooks.BuildTabs.push_back([&](Main& m) { built.push_back(&m); });
    ASSERT_TRUE(start(QString()));
    // A second call must find the window already made. If it built the window again, the two
    // recording builders would add two more entries.
    LoadMain();
    // One entry from each recording builder, both for the same window. The second one being there
    // shows that the throwing builder between them did not stop the rest.
    EXPECT_EQ(built, (std::vector<Main*>{program.main, program.main}));
}

TEST_F(StartupFixture, TrayClickWhileStartingDoesNothing)
{
    // Starts as true, so the test also fails if the hook never runs and no click is made.
    bool shownByClick = true;
    program.hooks.LoadPrice = [&] {
        // The main window already exists during the price load but has not been shown. A click
        // that brought it up now would expose a half-loaded program.
        program.main->cSysTray1_MouseEvent(1);
        shownByClick = program.main->isVisible();
    };
    ASSERT_TRUE(start(QStringLiteral("/hide")));
    EXPECT_FALSE(shownByClick);
    EXPECT_NE(dde(QStringLiteral("OutDDE")), QStringLiteral("Window Show"));
    // Once started, the same click brings the window.
    program.main->hide();
    program.main->cSysTray1_MouseEvent(1);
    EXPECT_TRUE(program.main->isVisible());
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), QStringLiteral("Window Show"));
}

TEST_F(StartupFixture, IsolatedStepsRunWhateverTheOthersThrow)
{
    std::vector<int> ran;
    // A step without a function is passed over, and a thrown text is caught just like an exception
    // object. The numbers show that each remaining step ran once and in the order given.
    RunIsolated({
        {"one", [&] { ran.push_back(1); throw std::runtime_error("x"); }},
        {"two", nullptr},
        {"three", [&] { ran.push_back(3); throw "text"; }},
        {"four", [&] { ran.push_back(4); }},
    });
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
    const auto steps = StartupSteps();
    std::vector<std::string> names;
    for (const auto& step : steps)
        names.push_back(step.name);
    // The order is fixed by name because steps depend on it: the settings come first, and
    // ClearTemp stands ahead of ViewZakaz. The price and stock loads are not in this list; they
    // run after it.
    EXPECT_EQ(names, (std::vector<std::string>{"LoadSettings", "InitSkinLists", "InitCennicTypes",
                                                "InitConstructor", "ClearTemp", "ViewZakaz",
                                                "LoadModuleTree", "LoadKlientList"}));
}

TEST_F(StartupFixture, HideKeepsBothWindowsAwayButStillShowsTheTips)
{
    bool splashSeen = false;
    program.hooks.LoadPrice = [&] { splashSeen = logo->isVisible(); };
    ASSERT_TRUE(start(QStringLiteral("/hide")));
    EXPECT_FALSE(splashSeen);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowTips"), calls.end());
    // Without a tray (offscreen) the window cannot hide there: it starts minimised.
    ASSERT_NE(program.main, nullptr);
    EXPECT_TRUE(program.main->isMinimized());
}

TEST_F(StartupFixture, BothSwitchesTogetherCountAsNone)
{
    bool splashSeen = false;
    program.hooks.LoadPrice = [&] { splashSeen = logo->isVisible(); };
    // The joined text equals neither switch, so the display test applies and neither window is
    // hidden.
    ASSERT_TRUE(start(QStringLiteral("/ignore /hide")));
    EXPECT_TRUE(splashSeen);
    EXPECT_TRUE(program.main->isVisible());
    EXPECT_FALSE(program.main->isMinimized());
}

TEST_F(StartupFixture, ShutDownRunsInItsOrderAndPostsExitLast)
{
    ASSERT_TRUE(start(QString()));
    calls.clear();
    Main* main = program.main;
    auto* dialog = new QDialog(nullptr);
    // The dialog deletes itself when the shut-down closes it. The guarded pointer then becomes
    // null, which is why the checks test it before using it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> other(dialog);
    dialog->show();

    // The four flags start at the opposite of what is expected, so a hook that never ran makes the
    // checks fail.
    bool waitShown = false, mainShownAtSave = false, otherShownAtExit = true, mainShownAtExit = true;
    int closingAtSave = 0, closingAtExit = 0;
    QString pathAtExit;
    program.hooks.SaveSklad = [&] {
        calls.push_back("SaveSklad");
        waitShown = UpdateWindow().isVisible();
        mainShownAtSave = main->isVisible();
        closingAtSave = s().Closing;
        // A real save yields between rows: the mailbox's ticks run meanwhile.
        QTest::qWait(40);
    };
    // Copies the fixture's recording wrapper, so the notice is still recorded and still reaches
    // the mailbox.
    const auto poll = program.hooks.PollDDE;
    program.hooks.PollDDE = [&](const QString& event) {
        // The state is noted before the event is passed on, so it shows what had already been done
        // when the notice was posted.
        if (event == QStringLiteral("Exit")) {
            closingAtExit = s().Closing;
            mainShownAtExit = main->isVisible();
            otherShownAtExit = other && other->isVisible();
            pathAtExit = GetSetting(kApp, QStringLiteral("Setup"), QStringLiteral("Path"));
        }
        poll(event);
    };
    // A command that waits when the program closes is left for the next start: neither the
    // mailbox's ticks during the shut-down nor the "Exit" notice take it.
    setDde(QStringLiteral("InDDE"), QStringLiteral("Get_Version"));

    // Nothing delays this close, so the whole shut-down runs inside the call and `ended` can be
    // checked at once, without waiting.
    EXPECT_TRUE(main->close());
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(since("SaveSklad"), (std::vector<std::string>{"SaveSklad", "PollDDE Exit", "end"}));
    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(mainShownAtSave);
    // Closing is still 0 during the stock save and -1 by the notice, so the flag is raised between
    // the two. The main window is likewise still visible for the save and hidden by the notice.
    EXPECT_EQ(closingAtSave, 0);
    EXPECT_EQ(closingAtExit, -1);
    EXPECT_FALSE(mainShownAtExit);
    EXPECT_FALSE(otherShownAtExit);
    // The path is already in the store when "Exit" is posted, so another program that reacts to
    // the notice finds the settings saved.
    EXPECT_EQ(pathAtExit, folder.path());
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), QStringLiteral("Exit"));
    EXPECT_EQ(dde(QStringLiteral("InDDE")), QStringLiteral("Get_Version"));

    // The program ends once: a later close does not run the shut-down again.
    main->close();
    EXPECT_EQ(ended, 1);
    // Null if the dialog has already deleted itself, and deleting null does nothing; otherwise
    // this releases it.
    delete other.data();
}

TEST_F(StartupFixture, CloseWaitsForALongOperationToEnd)
{
    ASSERT_TRUE(start(QString()));
    calls.clear();
    {
        // While this object lives, a close is refused but remembered. Leaving the block ends the
        // operation, and the shut-down then follows without a second request.
        LongOperation loading;
        EXPECT_FALSE(program.main->close());
        // Gives a postponed close time to run too early, which would show as an entry in `calls`.
        QTest::qWait(150);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(program.main->isVisible());
    }
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(since("SaveSklad"), (std::vector<std::string>{"SaveSklad", "PollDDE Exit", "end"}));
}

TEST_F(StartupFixture, CloseDuringStartUpWaitsForTheChainToEnd)
{
    program.hooks.LoadPrice = [this] {
        calls.push_back("LoadPrice");
        EXPECT_FALSE(program.main->close());
        // Lets pending events run in the middle of the load. If the refused close were carried out
        // here, SaveSklad would be recorded before LoadSklad.
        YieldOnce();
    };
    ASSERT_TRUE(start(QString()));
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(since("LoadPrice"),
              (std::vector<std::string>{"LoadPrice", "LoadSklad", "ShowTips", "SaveSklad",
                                        "PollDDE Exit", "end"}));
}

TEST_F(StartupFixture, CloseBeforeTheMainWindowExistsIsCarriedOutAfterTheStartUp)
{
    // There is no window to close yet, so the request has to be remembered until the chain has
    // ended. The steps still run in full before the shut-down begins.
    RequestClose();
    ASSERT_TRUE(start(QString()));
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(since("LoadSklad"), (std::vector<std::string>{"LoadSklad", "ShowTips", "SaveSklad",
                                                            "PollDDE Exit", "end"}));
}

TEST_F(StartupFixture, TerminationSignalClosesLikeTheCloseBox)
{
    ASSERT_TRUE(start(QString()));
    calls.clear();
    ASSERT_TRUE(InstallCloseSignals());
    std::raise(SIGTERM);
    // The signal only asks for the close, which is carried out from the event loop. The check does
    // not stop the test on failure, so the signal handlers are removed in either case.
    EXPECT_TRUE(waitEnded());
    RemoveCloseSignals();
    EXPECT_EQ(since("SaveSklad"), (std::vector<std::string>{"SaveSklad", "PollDDE Exit", "end"}));
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), QStringLiteral("Exit"));
}

// A logout's SIGTERM while a box waits for the operator: the box gets the answer that changes
// nothing, its caller finishes, then the shut-down runs and asks nobody again.
TEST_F(StartupFixture, TerminationSignalAnswersAnOpenBoxAndAsksNoMore)
{
    ASSERT_TRUE(start(QString()));
    calls.clear();
    // Takes away the fixture's automatic answers, because the signal has to find a real box open.
    InstallDialogResponder(nullptr); // real boxes
    program.hooks.SaveSklad = [this] {
        calls.push_back("SaveSklad");
        const MsgBoxResult r = MsgBox(QStringLiteral("Не удалось записать файл склада"),
                                      vbRetryCancel | vbExclamation, QStringLiteral("Склад"));
        calls.push_back(r == vbCancel ? "exit save not retried" : "exit save retried");
    };
    ASSERT_TRUE(InstallCloseSignals());
    // Armed before the box exists. It acts on the next message box to open and raises the signal
    // while that box is waiting for its answer.
    test::OnNextModal<QMessageBox>([](QMessageBox*) { std::raise(SIGTERM); });
    testing::internal::CaptureStderr();
    // MsgBox does not return until it is answered, so it is opened from the event loop that
    // waitEnded turns.
    QTimer::singleShot(0, [this] {
        const MsgBoxResult r = MsgBox(QStringLiteral("Сохранить изменения?"), vbYesNoCancel);
        calls.push_back(r == vbCancel ? "box cancelled" : "box answered otherwise");
    });
    // Kept in a variable and asserted only after the error output, the signal handlers and the box
    // mode have been put back, so a failure here does not carry over into the tests that follow.
    const bool ended = waitEnded();
    const std::string err = testing::internal::GetCapturedStderr();
    RemoveCloseSignals();
    SetDialogsUnattended(false);
    ASSERT_TRUE(ended);
    // "box cancelled" comes first: the code that opened the box finishes before the shut-down
    // starts. The save's own box then gets Cancel as well; Retry could repeat a failing save with
    // nobody there to stop it.
    EXPECT_EQ(calls, (std::vector<std::string>{"box cancelled", "SaveSklad", "exit save not retried",
                                               "PollDDE Exit", "end"}));
    // A box that is not shown leaves its title and text on standard error, so the failed save is
    // still reported somewhere.
    EXPECT_NE(err.find("Склад: Не удалось записать файл склада"), std::string::npos) << err;
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), QStringLiteral("Exit"));
}

// A damaged settings store found at the start is set aside, and the operator hears of it
// once the start-up is over.
TEST_F(StartupFixture, ADamagedSettingsStoreIsToldOnce)
{
    const QString store = SettingsStorePath();
    // 4096 equal bytes have no database header, so opening the file must fail as damaged. The
    // store is reset afterwards so that the start-up opens this file and not a connection it
    // already had.
    ASSERT_TRUE(test::WriteFile(store, QByteArray(4096, 'z')));
    ResetSettingsStore();
    ASSERT_TRUE(start(QString()));
    const QString damaged = QStringLiteral("Файл настроек программы был повреждён");
    ASSERT_TRUE(QTest::qWaitFor([&] { return told(damaged) > 0; }, 5000));
    // Leaves time for a second message before the count is taken.
    QTest::qWait(200);
    EXPECT_EQ(told(damaged), 1);
    // The damaged file is renamed and kept beside the new store, and the message must name exactly
    // that file.
    const QStringList aside =
        QDir(QFileInfo(store).path()).entryList({QStringLiteral("settings.db.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    const DialogCall& call = *firstTold(damaged);
    EXPECT_EQ(call.text, StoreMovedText(QFileInfo(store).path() + "/" + aside[0]));
    EXPECT_EQ(call.title, QStringLiteral("Внимание"));
    // The fresh store works: the start-up emptied the mailbox in it.
    EXPECT_TRUE(SaveSetting(kApp, QStringLiteral("DDE"), QStringLiteral("InDDE"), QString()));
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), QString());
}

// A store that cannot be opened (here its folder's name is taken by a file) is told once the
// start-up is over, with the system's reason, and on standard error; the exit save names
// what it could not write.
TEST_F(StartupFixture, AStoreThatCannotBeOpenedIsToldOnce)
{
    const QString store = SettingsStorePath();
    // A plain file now stands where the store's folder should be, so opening the store fails with
    // ENOTDIR, whose system text the message has to contain.
    ASSERT_TRUE(test::WriteFile(QFileInfo(store).path(), "not a folder"));
    ResetSettingsStore();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(start(QString()));
    const QString failed = QStringLiteral("Файл настроек программы не удалось открыть:");
    ASSERT_TRUE(QTest::qWaitFor([&] { return told(failed) > 0; }, 5000));
    QTest::qWait(100); // the mailbox's ticks try the store again meanwhile
    EXPECT_EQ(told(failed), 1);
    const DialogCall& call = *firstTold(failed);
    EXPECT_EQ(call.text, StoreFailedText(store, qt_error_string(ENOTDIR)));
    // The text is also compared with the full wording, because the check above uses the same
    // function as the program and would not notice a change in it.
    EXPECT_EQ(call.text,
              QStringLiteral("Файл настроек программы не удалось открыть:\r\n%1\r\n%2\r\n"
                             "Настройки не будут сохранены, команды других программ не принимаются.")
                  .arg(store, qt_error_string(ENOTDIR)));
    EXPECT_EQ(call.title, QStringLiteral("Внимание"));
    program.main->close();
    ASSERT_TRUE(waitEnded());
    // The capture began before the start, so it holds both the message about opening the store and
    // the list from the exit save.
    const std::string err = testing::internal::GetCapturedStderr();
    const QString text = QString::fromStdString(err);
    // Exactly one occurrence, although the store was tried repeatedly. On standard error the text
    // has plain line feeds, not the CR LF of the box.
    EXPECT_EQ(text.count(QStringLiteral("Файл настроек программы не удалось открыть:\n") + store), 1) << err;
    EXPECT_TRUE(text.contains(QStringLiteral("Настройки не будут сохранены, команды других программ не принимаются."))) << err;
    EXPECT_TRUE(text.contains(QStringLiteral("Не записаны в файл настроек %1").arg(store))) << err;
    EXPECT_TRUE(text.contains(QStringLiteral("  Setting: НДС"))) << err;
}

// Another program holds a write transaction on the store: the window goes on (its clock
// ticks) while the command taken waits for its reply, a notice is skipped, and the exit save
// waits once and names what it could not write.
TEST_F(StartupFixture, AStoreHeldByAnotherProgramNeverStopsTheWindow)
{
    // The clock's timer runs in the window's own thread, so its ticks show whether something has
    // blocked that thread.
    program.hooks.BuildTabs.push_back([](Main& m) { BuildClock(m); });
    ASSERT_TRUE(start(QString()));
    Main* main = program.main;
    ASSERT_TRUE(main->Timer4 && main->Timer4->isActive());
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ticks;
    QObject::connect(main->Timer4, &QTimer::timeout, [&] { ticks.push_back(clock.elapsed()); });

    test::OtherProgram other(SettingsStorePath());
    // Stored before the lock is taken, since this call has to write to the same store.
    setDde(QStringLiteral("InDDE"), QStringLiteral("Get_Version"));
    // Takes SQLite's write lock at once. Until the commit, the program can still read the store
    // but cannot write to it.
    other.exec("BEGIN IMMEDIATE");
    other.exec("INSERT INTO entries VALUES ('Other', 'held', 'by', 'them')");
    // The operator changes tab meanwhile: its notice cannot be written.
    const int previousTab = main->SSTab1->currentIndex();
    // Picks a tab other than the current one; choosing the current tab would change nothing and
    // give no notice.
    const int tab = previousTab == Main::TabZakaz ? Main::TabPrice : Main::TabZakaz;
    QTimer::singleShot(100, [&] { EXPECT_TRUE(test::ClickTab(main->SSTab1, tab)); });
    QTest::qWait(600);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PollDDE " + TabNotice(tab, previousTab).toStdString()),
              calls.end());
    ASSERT_GE(ticks.size(), 3u);
    // With at least three ticks there are two or more gaps to compare. A write that waited in the
    // window's thread for the store's busy timeout would stretch one of them beyond 400 ms.
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_LT(ticks[i] - ticks[i - 1], 400) << "tick " << i;
    // The command was carried out once; its reply waits for the store.
    EXPECT_EQ(dde(QStringLiteral("InDDE")), QStringLiteral("Get_Version"));
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), QString());
    other.exec("COMMIT");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dde(QStringLiteral("InDDE")).isEmpty(); }, 5000));
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), ProgramVersion());

    // Makes one wait short enough to tell from many: a single one costs about 300 ms, whereas one
    // for each of twenty-five entries would take 25 * 300 ms = 7.5 s, far over the 2000 ms allowed
    // below.
    SetSettingsStoreBusyTimeout(std::chrono::milliseconds(300));
    other.exec("BEGIN IMMEDIATE");
    other.exec("INSERT INTO entries VALUES ('Other', 'held', 'again', 'them')");
    testing::internal::CaptureStderr();
    QElapsedTimer shutDown;
    shutDown.start();
    main->close();
    const qint64 took = shutDown.elapsed();
    const std::string err = testing::internal::GetCapturedStderr();
    // The timeout outlasts this test, so it is put back before the first assertion that could
    // leave the function.
    SetSettingsStoreBusyTimeout(std::chrono::seconds(5));
    other.exec("COMMIT");
    ASSERT_EQ(ended, 1);
    // One wait, not one per entry (twenty-five of them) nor one for the notice.
    EXPECT_LT(took, 2000);
    const QString text = QString::fromStdString(err);
    EXPECT_TRUE(text.contains(QStringLiteral("Не записаны в файл настроек %1").arg(SettingsStorePath()))) << err;
    // Samples from the three sections, including a late one, show that the save lists what was not
    // written and does not stop at the first failure.
    for (const char* entry : {"  Setup: Path", "  Firm: Директор", "  Setting: НДС", "  Setting: Scroll"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(entry))) << entry << "\n" << err;
    EXPECT_EQ(dde(QStringLiteral("OutDDE")), ProgramVersion()); // "Exit" skipped
    // The path is written by the exit save, and here the only one could not write, so the entry
    // does not exist.
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Setup"), QStringLiteral("Path")), QString());
}

// The splash as the price load draws it at 40 %: the bar is filled over 40 % of its width.
TEST_F(StartupFixture, SplashBarShowsItsPercentage)
{
    // -1 means that no edge was found. If the hook never runs the width stays 0 and the test stops
    // before comparing.
    int filled = -1, width = 0;
    program.hooks.LoadPrice = [&] {
        Progress().Percent = 40;
        DrawProgress(Progress());
        logo->grab().save(test::screenshotPath("splash"));
        // Along the bar's top rows, above the text: where the fill's colour ends.
        const QImage bar = Progress().Target->image();
        width = bar.width();
        const int y = 2;
        // The fill's colour is read from the bar itself, so the test does not depend on a
        // particular colour. The scan stops at the first pixel that differs: for a bar 300 pixels
        // wide that should be about 120, give or take 2.
        const QRgb fill = bar.pixel(1, y);
        for (int x = 1; x < bar.width() && filled < 0; ++x)
            if (bar.pixel(x, y) != fill)
                filled = x;
    };
    ASSERT_TRUE(start(QString()));
    ASSERT_GT(width, 0);
    EXPECT_NEAR(filled, width * 0.4, 2.0) << "of " << width;
    program.main->grab().save(test::screenshotPath("main_after_startup"));
}

TEST_F(StartupFixture, AnUpgradeBesideTheShopsChangedFilesIsToldOnceTheMainWindowIsShown)
{
    // The folder was seeded from an installed program (it carries the seed record), and the
    // shop changed one of the program's files since.
    QTemporaryDir share;
    const QString pristine = share.path() + "/baza";
    ASSERT_TRUE(test::WriteFile(pristine + "/print/akt.xls", "act 1"));
    ASSERT_TRUE(test::WriteFile(pristine + "/macros/import/import_X.kvs", "script 1"));
    ASSERT_TRUE(test::WriteFile(pristine + "/print/nakl.xls", "waybill 1"));
    // Copies the first version into the data folder and records what was copied, which later lets
    // an upgrade tell the shop's changes from the program's own files.
    ASSERT_TRUE(SeedDataFolder(pristine, folder.file("baza")).failed.isEmpty());
    ASSERT_TRUE(test::WriteFile(folder.file("baza/print/akt.xls"), "our act"));
    ASSERT_TRUE(test::WriteFile(folder.file("baza/macros/import/import_X.kvs"), "our script"));
    // The new version changes all three files, but the shop changed only two. The waybill was left
    // as installed, so it may be replaced directly.
    for (const char* rel : {"/print/akt.xls", "/macros/import/import_X.kvs", "/print/nakl.xls"})
        ASSERT_TRUE(test::WriteFile(pristine + rel, "version 2"));
    s().installedShare = [&] { return share.path(); };

    bool mainShown = false;
    dialogs.setCallback([&](const DialogCall&) {
        // Noted while the box is up, since the message must not appear before the main window is
        // shown.
        mainShown = program.main && program.main->isVisible();
        return DialogAnswer::press(vbOK);
    });
    ASSERT_TRUE(start(QString()));
    const QString upgrade = QStringLiteral("Обновление");
    ASSERT_TRUE(QTest::qWaitFor([&] { return told(upgrade) > 0; }, 5000));
    QTest::qWait(100);
    ASSERT_EQ(told(upgrade), 1);
    EXPECT_TRUE(mainShown);
    const DialogCall& call = *firstTold(upgrade);
    EXPECT_EQ(call.title, QStringLiteral("Информация"));
    EXPECT_EQ(call.icon, vbInformation);
    // Only the two files changed by the shop are named, in path order, with "macros" before
    // "print". The waybill was replaced silently and is not mentioned.
    EXPECT_EQ(call.text,
              QStringLiteral("Обновление программы положило рядом с изменёнными вами файлами их "
                             "новые версии:\r\nbaza/macros/import/import_X.kvs.new\r\n"
                             "baza/print/akt.xls.new\r\nВаши файлы не изменены."));
    // The three outcomes of an upgrade: the changed file is kept, its new version is put beside it
    // with ".new" added, and the untouched file is replaced in place.
    EXPECT_EQ(test::ReadFile(folder.file("baza/print/akt.xls")), "our act");
    EXPECT_EQ(test::ReadFile(folder.file("baza/print/akt.xls.new")), "version 2");
    EXPECT_EQ(test::ReadFile(folder.file("baza/print/nakl.xls")), "version 2");
    // The next start has nothing new to tell.
    EXPECT_TRUE(PrepareDataFolder(share.path()).offered.isEmpty());
}
