#include "appearance_fixture.h"

#include "platform/picturebox.h"
#include "platform/textnum.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vendaro::test {
namespace {

using Tips_ = AppearanceFixture;

TEST(TipMath, RandomStartAndRotation)
{
    EXPECT_EQ(TipIndexFor(0.0), 0);
    EXPECT_EQ(TipIndexFor(0.5), 7);
    EXPECT_EQ(TipIndexFor(0.99999), 13);
    EXPECT_EQ(NextTipIndex(0), 1);
    EXPECT_EQ(NextTipIndex(12), 13);
    EXPECT_EQ(NextTipIndex(13), 0);
    // What the tips say holds for this program: no other platform's paths or names.
    for (const QString& t : TipTexts()) {
        EXPECT_FALSE(t.contains(QLatin1Char('\\'))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("ActiveX"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("размер шрифта"))) << t.toStdString();
    }
    EXPECT_TRUE(TipTexts()[12].contains(QStringLiteral("Vendaro")));
    EXPECT_TRUE(TipTexts()[11].endsWith(QStringLiteral("\n/baza/macros/Kelvo/system/help.doc")));
}

TEST_F(Tips_, NextRunsRoundAndTheFirstTipBlinks)
{
    Tips().random = [] { return 13.5 / 14; };
    frmTip tip(main.get());
    tip.Form_Load();
    EXPECT_EQ(tip.currentTip(), 13);
    EXPECT_FALSE(tip.blinking());
    EXPECT_EQ(tip.lblTipText->text(), TipTexts()[13]);
    const int32_t saved = tip.Picture2->backColor();
    EXPECT_EQ(saved, RGB(255, 255, 192));

    tip.cmdNextTip->click();
    EXPECT_EQ(tip.currentTip(), 0);
    EXPECT_TRUE(tip.blinking());
    EXPECT_EQ(tip.lblTipText->text(), TipTexts()[0]);
    tip.Timer1_Timer();
    EXPECT_EQ(tip.Picture2->backColor(), QBColor(2));
    tip.Timer1_Timer();
    EXPECT_EQ(tip.Picture2->backColor(), saved);
    tip.Timer1_Timer();

    tip.cmdNextTip->click();
    EXPECT_EQ(tip.currentTip(), 1);
    EXPECT_FALSE(tip.blinking());
    EXPECT_EQ(tip.Picture2->backColor(), saved);
}

TEST_F(Tips_, TheCheckBoxFollowsTheFlagAndSetsItOnClose)
{
    Settings().ShowTips = 1;
    ShowTipsDialog();
    QPointer<frmTip> tip = Tips().box;
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Информация"));
    EXPECT_TRUE(tip->checkTip->isChecked());
    // Cleared, then the window activated again: ticked again from the flag.
    tip->checkTip->setChecked(false);
    tip->Form_Activate();
    EXPECT_TRUE(tip->checkTip->isChecked());
    // Cleared and closed with OK: the flag goes off, and the next start shows no tips.
    tip->checkTip->setChecked(false);
    tip->cmdOK->click();
    runUntil([&] { return tip.isNull(); }, 1000);
    EXPECT_TRUE(tip.isNull());
    EXPECT_EQ(Settings().ShowTips, 0);
    SaveSettings();
    EXPECT_EQ(setting("Tip"), QStringLiteral("0"));
}

TEST_F(Tips_, TheStartUpShowsTipsOnlyWhenAskedFor)
{
    Settings().ShowTips = 0;
    FinishStartup();
    EXPECT_TRUE(Tips().box.isNull());
    Settings().ShowTips = 1;
    FinishStartup();
    ASSERT_FALSE(Tips().box.isNull());
    EXPECT_TRUE(Tips().box->isVisible());
    // Esc closes it, keeping the tips on.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    Tips().box->activateWindow();
    QApplication::sendEvent(Tips().box->cmdNextTip, &esc);
    QPointer<frmTip> tip = Tips().box;
    runUntil([&] { return tip.isNull(); }, 1000);
    EXPECT_TRUE(tip.isNull());
    EXPECT_EQ(Settings().ShowTips, 1);
}

TEST_F(Tips_, Screenshot)
{
    Tips().random = [] { return 0.0; };
    Settings().ShowTips = 1;
    ShowTipsDialog();
    QApplication::processEvents();
    shot(*Tips().box, QStringLiteral("appearance_tips_0"));
    Tips().box->showTip(11);
    QApplication::processEvents();
    shot(*Tips().box, QStringLiteral("appearance_tips_11"));
}

} // namespace
} // namespace vendaro::test
