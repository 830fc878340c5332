#include "platform/clipplayer.h"
#include "platform/textnum.h"
#include "shell/busy.h"
#include "shell/files.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "testenv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

const char* const kSeven[] = {"Combo1",    "Combo2",   "cmdUpdate", "cmdHelp",
                              "cmdImport", "cmdAbout", "SSTab1"};

// The main window with the seven controls: those its subsystems have not built yet are
// stood in for here, under their names.
struct LockFixture : ::testing::Test {
    Program program;
    Main main;
    QPushButton* other = nullptr;

    void SetUp() override
    {
        program.main = &main;
        for (const char* name : {"Combo1", "Combo2"}) {
            if (!main.findChild<QWidget*>(name))
                (new QComboBox(main.page(Main::TabPrice)))->setObjectName(name);
        }
        for (const char* name : {"cmdUpdate", "cmdHelp", "cmdImport", "cmdAbout"}) {
            if (!main.findChild<QWidget*>(name))
                (new QPushButton(&main))->setObjectName(name);
        }
        other = new QPushButton(&main);
        other->setObjectName("Command99");
    }

    std::vector<bool> enabled() const
    {
        std::vector<bool> e;
        for (const char* name : kSeven) {
            auto* w = main.findChild<QWidget*>(name);
            e.push_back(w && w->isEnabled());
        }
        return e;
    }
};

const std::vector<bool> kAllOn(7, true), kAllOff(7, false);

// Waits for a condition while the message loop runs; false when it never came.
template <class F> bool waitFor(F&& f, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!f()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

TEST_F(LockFixture, LockDisablesTheSevenControlsOnly)
{
    LockMain();
    EXPECT_EQ(enabled(), kAllOff);
    // The window itself, and so its close box, and other controls stay usable.
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(other->isEnabled());
    UnlockMain();
    EXPECT_EQ(enabled(), kAllOn);
}

TEST_F(LockFixture, NoNestingCount)
{
    // The inner operation's unlock enables everything although the outer one still runs.
    LockMain();
    LockMain();
    UnlockMain();
    EXPECT_EQ(enabled(), kAllOn);
    // Unlock enables whatever state the controls had before.
    main.findChild<QWidget*>("cmdHelp")->setEnabled(false);
    UnlockMain();
    EXPECT_EQ(enabled(), kAllOn);
}

TEST(Lock, MissingControlsAreSkipped)
{
    Program program;
    LockMain(); // no main window at all
    UnlockMain();
    Main main;
    program.main = &main;
    // The price tab's boxes come with the price list; the rest is locked without them.
    for (const char* name : {"Combo1", "Combo2"})
        delete main.findChild<QWidget*>(name);
    LockMain();
    EXPECT_FALSE(main.SSTab1->isEnabled());
    UnlockMain();
    EXPECT_TRUE(main.SSTab1->isEnabled());
}

TEST(WaitWindow, LooksAsDesigned)
{
    test::TempAppFolder folder;
    Program program;
    frmUpdate& w = UpdateWindow();
    EXPECT_EQ(&w, &UpdateWindow()); // one window for the run
    EXPECT_EQ(w.windowTitle(), QString("Обновление"));
    EXPECT_EQ(w.Label1->text(), QString("Подождите, пожайлуста..."));
    EXPECT_EQ(w.size(), QSize(Px(4335), Px(1380)));
    EXPECT_EQ(w.Animation1->geometry(), QRect(Px(120), Px(480), Px(4095), Px(735)));
    EXPECT_FALSE(w.isEnabled());
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(f & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                      Qt::WindowSystemMenuHint));
    EXPECT_EQ(w.Label1->font().pointSize(), 12);
    EXPECT_TRUE(w.Label1->font().bold());
}

TEST(WaitWindow, FirstShowIsTopmostThenPlaysTheClipOncePerRun)
{
    test::TempAppFolder folder;
    Program program;
    Main main;
    program.main = &main;
    main.show();
    frmUpdate& w = UpdateWindow();
    EXPECT_EQ(w.parentWidget(), &main);
    EXPECT_FALSE(w.loaded());

    ShowUpdate();
    EXPECT_TRUE(w.loaded());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_LE((w.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 4);
    // The first tick of its 1 ms timer opens the clip and drops the topmost state.
    ASSERT_TRUE(waitFor([&] { return w.Animation1->isPlaying(); }));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Animation1->clip().frames.size(), 24u);
    ASSERT_TRUE(waitFor([&] { return w.Animation1->currentFrame() >= 3; }));
    w.grab().save(test::screenshotPath(QStringLiteral("frmUpdate")));

    // Shown again: not topmost again, the clip not reopened (it still plays although the
    // file has gone meanwhile).
    HideUpdate();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(QFile::remove(AppPath() + paths::kDelayClip));
    ShowUpdate();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.Animation1->isOpen());
    EXPECT_TRUE(w.Animation1->isPlaying());
    HideUpdate();
}

TEST(WaitWindow, WithoutItsClipShowsTheTextAlone)
{
    test::TempAppFolder folder;
    for (const QByteArray& content : {QByteArray(), QByteArray("RIFF\x10\0\0\0AVI junk", 16)}) {
        Program program;
        QFile::remove(AppPath() + paths::kDelayClip);
        if (!content.isEmpty()) {
            QFile f(AppPath() + paths::kDelayClip);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        frmUpdate& w = UpdateWindow();
        ShowUpdate();
        ASSERT_TRUE(waitFor([&] { return !w.Timer1.isActive(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.Animation1->isOpen());
        EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        if (content.isEmpty())
            w.grab().save(test::screenshotPath(QStringLiteral("frmUpdate_noclip")));
        HideUpdate();
    }
}
