#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "testenv.h"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vendaro;

namespace {

// A window with a patterned background and the three pictures of a bar laid out as on the
// splash, so that a misplaced background block shows.
struct BarFixture : ::testing::Test {
    Program program;
    QWidget window;
    PictureBox* background = nullptr;
    PictureBox* target = nullptr;
    PictureBox* buffer = nullptr;
    QImage pattern;

    void SetUp() override
    {
        window.resize(Px(7050), Px(4050));
        pattern = QImage(Px(7110), Px(4110), QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, (x + y) & 0x3F));
        background = new PictureBox(&window);
        background->setGeometry(0, Px(4050), pattern.width(), pattern.height());
        background->setPicture(pattern);
        background->hide();
        target = new PictureBox(&window);
        buffer = new PictureBox(&window);
        for (PictureBox* p : {target, buffer}) {
            p->setGeometry(Px(2280), Px(3720), Px(2775), Px(255));
            p->setBackColor(RGB(192, 192, 192));
        }
        buffer->hide();
        SetSplashProgress(Progress(), target, buffer, background);
    }

    // The background pixel that lies behind (x, y) of the bar's surface.
    int32_t behind(int x, int y) const
    {
        return background->Point(target->x() + target->borderWidth() + x,
                                 target->y() + target->borderWidth() + y);
    }
    static int32_t combine(int mode, int32_t pen, int32_t dest)
    {
        return int32_t(ApplyDrawMode(mode, uint32_t(pen), uint32_t(dest)));
    }
};

// Columns of the surface that hold text: any pixel differs from what the bar and background
// alone would give.
std::pair<int, int> TextColumns(const PictureBox& buf, const std::function<int32_t(int, int)>& bare)
{
    int first = -1, last = -1;
    for (int x = 0; x < buf.scaleWidth(); ++x)
        for (int y = 0; y < buf.scaleHeight(); ++y)
            if (buf.Point(x, y) != bare(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST_F(BarFixture, SplashBarMergesNotPenOverTheArtworkBehindIt)
{
    struct Case { int percent; int barPixels; };
    // Outer width 2775 twips: percent / 100 of it, halves to even, then to pixels.
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{50, 93}, Case{100, 185}}) {
        SCOPED_TRACE(c.percent);
        Progress().Percent = int16_t(c.percent);
        DrawProgress(Progress());
        const int barBottom = Px(255 - 75);  // rows 0 .. barBottom - 1 hold the bar
        const int barRight = std::min(c.barPixels, buffer->scaleWidth());
        const auto bare = [&](int x, int y) {
            const int32_t bg = behind(x, y);
            return x < barRight && y < barBottom ? combine(vbMergeNotPen, QBColor(6), bg) : bg;
        };
        // Top-left and bottom-right corners lie away from the centred text.
        EXPECT_EQ(buffer->Point(0, 0), bare(0, 0));
        EXPECT_EQ(buffer->Point(0, barBottom), behind(0, barBottom));
        const int right = buffer->scaleWidth() - 1;
        EXPECT_EQ(buffer->Point(right, 0), bare(right, 0));
        if (c.percent > 0 && c.percent < 100) {
            EXPECT_EQ(buffer->Point(barRight - 1, 1), combine(vbMergeNotPen, QBColor(6), behind(barRight - 1, 1)));
            EXPECT_EQ(buffer->Point(barRight, 1), behind(barRight, 1));
        }
        // The text is centred: its columns lie symmetrically within a pixel or two.
        const auto [first, last] = TextColumns(*buffer, bare);
        ASSERT_GE(first, 0) << "no text drawn";
        EXPECT_NEAR(first + last, buffer->scaleWidth() - 1, 3);
        // The target shows the buffer's picture.
        EXPECT_EQ(target->image(), buffer->image());
    }
}

TEST_F(BarFixture, TextReadsPercentAndStaysReadableUnderTheBar)
{
    // Under a full bar the text still differs from the bare bar.
    Progress().Percent = 100;
    DrawProgress(Progress());
    const QImage full = buffer->image();
    const auto bar = [&](int x, int y) {
        return y < Px(255 - 75) ? combine(vbMergeNotPen, QBColor(6), behind(x, y)) : behind(x, y);
    };
    const auto [first, last] = TextColumns(*buffer, bar);
    EXPECT_GE(first, 0);
    // "100 %" is wider than "0 %".
    Progress().Percent = 0;
    DrawProgress(Progress());
    const auto [f0, l0] = TextColumns(*buffer, [&](int x, int y) { return behind(x, y); });
    EXPECT_GT(last - first, l0 - f0);
    EXPECT_NE(full, buffer->image());
    // An unchanged percentage draws the same image again.
    const QImage zero = buffer->image();
    DrawProgress(Progress());
    EXPECT_EQ(zero, buffer->image());
}

TEST_F(BarFixture, WithoutBackgroundCopyTheBufferKeepsItsBackColour)
{
    Progress().BgCopy = 0;
    Progress().Percent = 0;
    DrawProgress(Progress());
    EXPECT_EQ(buffer->Point(0, 0), RGB(192, 192, 192));
    // Outline only: the inside of the bar stays bare.
    Progress().Outline = 1;
    Progress().Percent = 100;
    DrawProgress(Progress());
    EXPECT_EQ(buffer->Point(0, 0), combine(vbMergeNotPen, QBColor(6), RGB(192, 192, 192)));
    EXPECT_EQ(buffer->Point(3, 3), RGB(192, 192, 192));
}

TEST_F(BarFixture, BorderlessBarReachesOnePixelAboveTheBottom)
{
    Progress().Border = 0;
    Progress().Percent = 100;
    DrawProgress(Progress());
    EXPECT_EQ(buffer->borderWidth(), 0);
    EXPECT_EQ(target->borderWidth(), 0);
    const int h = buffer->scaleHeight();   // 17 pixels: the bar covers 16 rows
    EXPECT_EQ(buffer->Point(0, h - 2), combine(vbMergeNotPen, QBColor(6), background->Point(target->x(), target->y() + h - 2)));
    EXPECT_EQ(buffer->Point(0, h - 1), background->Point(target->x(), target->y() + h - 1));
}

TEST(MainProgress, XorBarOverItsOwnBackgroundFromTheTopLeft)
{
    Program program;
    Main main;
    program.main = &main;
    InitMainProgress();
    ProgressBarRec& rec = Progress();
    ASSERT_NE(rec.Target, nullptr);
    EXPECT_EQ(rec.Target->objectName(), QStringLiteral("PicMain"));
    EXPECT_EQ(rec.Target->parentWidget(), &main);
    EXPECT_EQ(rec.Target->geometry(), QRect(Px(10080), Px(240), Px(1695), Px(375)));
    EXPECT_EQ(rec.Buffer->geometry(), rec.Target->geometry());
    EXPECT_FALSE(rec.Buffer->isVisibleTo(&main));
    EXPECT_FALSE(rec.Background->isVisibleTo(&main));
    EXPECT_TRUE(rec.Target->isVisibleTo(&main));
    EXPECT_EQ(rec.Percent, 0);
    EXPECT_EQ(rec.BarDrawMode, vbXorPen);

    const PictureBox& fon = *rec.Background;
    EXPECT_EQ(rec.Buffer->Point(0, 0), fon.Point(0, 0));
    rec.Percent = 100;
    DrawProgress(rec);
    EXPECT_EQ(rec.Buffer->Point(0, 0), fon.Point(0, 0) ^ 0xFFFFFF);
    EXPECT_EQ(rec.Buffer->Point(0, Px(375 - 75)), fon.Point(0, Px(375 - 75)));
    // The magenta text turns green where the white bar crosses it.
    bool green = false;
    for (int x = 0; x < rec.Buffer->scaleWidth() && !green; ++x)
        for (int y = 0; y < Px(375 - 75); ++y)
            green = green || rec.Buffer->Point(x, y) == (RGB(255, 0, 255) ^ 0xFFFFFF);
    EXPECT_TRUE(green);

    // A second set-up reuses the same pictures.
    PictureBox* first = rec.Target;
    InitMainProgress();
    EXPECT_EQ(rec.Target, first);
    EXPECT_EQ(main.findChildren<PictureBox*>(QStringLiteral("PicMain")).size(), 1);

    rec.Percent = 42;
    DrawProgress(rec);
    main.grab(QRect(Px(9000), 0, Px(2910), Px(800))).save(test::screenshotPath("progress_main_42"));
}

TEST(MainProgress, EachStepReachesTheScreenWithTheBorderAroundIt)
{
    // What the window shows (its backing store), not a fresh rendering: a step repaints the
    // bar's surface only, so a border or toolbar left unpainted would show here.
    Program program;
    Main main;
    program.main = &main;
    main.show();
    InitMainProgress();
    ProgressBarRec& rec = Progress();
    QScreen* screen = main.screen();
    ASSERT_NE(screen, nullptr);
    const QRect place = rec.Target->geometry();
    for (const int percent : {1, 57, 100, 0}) {
        rec.Percent = int16_t(percent);
        DrawProgress(rec);
        const QImage shown = screen->grabWindow(main.winId(), place.x(), place.y(), place.width(),
                                                place.height()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = rec.Target->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), drawn.size());
        EXPECT_EQ(shown, drawn) << percent << " %";
        EXPECT_EQ(shown.copy(2, 2, shown.width() - 4, shown.height() - 4),
                  rec.Buffer->image().convertToFormat(QImage::Format_RGB32)) << percent << " %";
    }
}
