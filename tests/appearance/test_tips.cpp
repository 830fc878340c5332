#include "appearance_fixture.h"

#include <QTextLayout>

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

// Every tip as the box shows it: its lines end at a blank, a hyphen or the tip's own line end,
// so no word ("/ignore", the help file's path) is split over two lines without a hyphen.
TEST_F(Tips_, EveryTipBreaksItsLinesOnlyBetweenWords)
{
    Tips().random = [] { return 0.0; };
    Settings().ShowTips = 1;
    ShowTipsDialog();
    frmTip& tip = *Tips().box;
    for (int i = 0; i < int(TipTexts().size()); ++i) {
        tip.showTip(i);
        QApplication::processEvents();
        if (i == 0 || i == 10 || i == 11)
            shot(tip, QStringLiteral("appearance_tips_%1").arg(i));
        // The label's own wrapping of plain text.
        QString text = tip.lblTipText->text();
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(text, tip.lblTipText->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(tip.lblTipText->contentsRect().width());
            lines << text.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        ASSERT_GE(lines.size(), 1);
        for (qsizetype n = 0; n + 1 < lines.size(); ++n) {
            const QChar last = lines[n].back();
            EXPECT_TRUE(last == ' ' || last == QChar::LineSeparator || last == '-')
                << "tip " << i << " breaks after \"" << lines[n].toStdString() << "\"";
        }
        // Every line fits the label's height.
        EXPECT_LE(layout.boundingRect().height(), tip.lblTipText->contentsRect().height()) << i;
    }
}

} // namespace
} // namespace vendaro::test
