#include "appearance_fixture.h"

#include "platform/picturebox.h"
#include "platform/textnum.h"

#include <QComboBox>

#include <cmath>

namespace vendaro::test {
namespace {

struct Clock_ : AppearanceFixture {
    QTime time{9, 5, 7};

    void SetUp() override
    {
        AppearanceFixture::SetUp();
        Clock().now = [this] { return time; };
        InitSkinLists();
    }
    void useKind(const QString& kind)
    {
        put("SkinClock", kind);
        ApplySkins();
        ASSERT_EQ(Skins().ClockKind, kind);
    }
    // The clock area at a zoom level, as the zoom sets it.
    void zoomTo(int zoom)
    {
        auto& c = Clock();
        c.ClockZoom = zoom;
        main->PicTime->setGeometry(Px(8400 - zoom * 15), Px(45), Px(1575 + zoom * 15),
                                   Px(720 + zoom * 15));
    }
    int countColour(int32_t colour) const
    {
        const QImage& img = main->PicTime->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += main->PicTime->Point(x, y) == colour;
        return n;
    }
};

TEST(ClockMath, GeometryAtTheDesignSizeAndAtFullZoom)
{
    struct Case {
        float w, h;
        int cx, cy, r;
    } cases[] = {
        {1575, 720, 788, 345, 327},     // 787.5 goes to 788
        {3060, 2205, 1530, 1088, 1002}, // 1087.5 goes to 1088
        {1000, 1000, 500, 485, 455},    // a tie takes the height
    };
    for (const auto& c : cases) {
        const ClockGeometry g = ClockGeometryOf(c.w, c.h);
        EXPECT_EQ(g.cx, c.cx) << c.w;
        EXPECT_EQ(g.cy, c.cy) << c.w;
        EXPECT_EQ(g.r, c.r) << c.w;
    }
}

TEST(ClockMath, HandsAndTextsOfNineFiveSeven)
{
    const QString text = LongTimeText(QTime(9, 5, 7));
    EXPECT_EQ(text, QStringLiteral("9:05:07"));
    EXPECT_EQ(LongTimeText(QTime(23, 59, 0)), QStringLiteral("23:59:00"));
    const HandAngles a = HandAnglesOf(QStringLiteral("09:05:07"));
    EXPECT_NEAR(a.hour, 3.1805f, 1e-5);
    EXPECT_NEAR(a.minute, -1.04665f, 1e-5);
    EXPECT_NEAR(a.second, -0.83731f, 1e-5);
    EXPECT_EQ(ShortTimeText(QStringLiteral("09:05:07")), QStringLiteral("9:05"));
    // A text of another form is read by its positions; what is no number reads as 0.
    const HandAngles odd = HandAnglesOf(QStringLiteral("9:05 PM "));
    EXPECT_NEAR(odd.hour, 9 * 0.523f + 5 * 0.0087f - 1.57f, 1e-5);  // minutes "5 "
    EXPECT_NEAR(odd.second, -1.57f, 1e-5);
    // Fonts: 7 and 16 points for the hint, 16 and 30 for the digits, at fixed pixel sizes.
    EXPECT_EQ(HintFontPoints(0), 7);
    EXPECT_EQ(HintFontPoints(99), 16);
    EXPECT_EQ(DigitalFontPoints(0), 16);
    EXPECT_EQ(DigitalFontPoints(99), 30);
    EXPECT_EQ(ClockFont(12).pixelSize(), 16);
    EXPECT_EQ(ClockFont(30).pixelSize(), 40);
}

TEST(ClockMath, DigitalShadows)
{
    struct Case {
        const char* kind;
        int zoom, dx, dy;
        bool blinking;
    } cases[] = {
        {"Цифровые часы", 0, 1, 10, false},
        {"Цифровые часы", 99, 25, 34, false},
        {"Цифровые часы (белые)", 0, 8, 32, false},
        {"Цифровые часы (с миганием)", 0, 1, 10, true},
        {"Цифровые часы (с миганием, белые)", 0, 4, 32, true},
        {"Цифровые часы (с миганием, белые)", 99, 52, 80, true},
    };
    for (const auto& c : cases) {
        DigitalStyle s{};
        ASSERT_TRUE(DigitalStyleOf(QString::fromUtf8(c.kind), c.zoom, s)) << c.kind;
        EXPECT_EQ(s.dx, c.dx) << c.kind << c.zoom;
        EXPECT_EQ(s.dy, c.dy) << c.kind << c.zoom;
        EXPECT_EQ(s.blinking, c.blinking);
    }
    DigitalStyle s{};
    EXPECT_FALSE(DigitalStyleOf(QStringLiteral("Аналоговые часы"), 0, s));
}

TEST_F(Clock_, DrawsOnlyWhenTheSecondChanges)
{
    main->Timer4_Timer();
    main->Timer4_Timer();
    EXPECT_EQ(Clock().drawings, 1);
    EXPECT_EQ(Clock().ClockLastTime, QStringLiteral("9:05:07"));
    DrawClock(true);
    EXPECT_EQ(Clock().drawings, 2);
    time = time.addSecs(1);
    main->Timer4_Timer();
    main->Timer4_Timer();
    EXPECT_EQ(Clock().drawings, 3);

    // No clock: nothing drawn and the last time stays.
    useKind(QStringLiteral("Нет часов"));
    time = time.addSecs(1);
    main->Timer4_Timer();
    DrawClock(true);
    EXPECT_EQ(Clock().drawings, 3);
    EXPECT_EQ(Clock().ClockLastTime, QStringLiteral("9:05:08"));
    EXPECT_EQ(countColour(kDefaultFormColor), 105 * 48);

    // No kind yet: nothing drawn, the time taken.
    Skins().ClockKind.clear();
    main->Timer4_Timer();
    EXPECT_EQ(Clock().ClockLastTime, QStringLiteral("9:05:09"));
    EXPECT_EQ(countColour(kDefaultFormColor), 105 * 48);

    // The closing: the tick that sees it still draws, then the timer stops.
    main->Timer4->start();
    program.state<StartupState>().Closing = -1;
    useKind(QStringLiteral("Аналоговые часы"));
    time = time.addSecs(1);
    main->Timer4_Timer();
    EXPECT_EQ(Clock().ClockLastTime, QStringLiteral("9:05:10"));
    EXPECT_FALSE(main->Timer4->isActive());
}

TEST_F(Clock_, TheTimerRedrawsOncePerSecond)
{
    Clock().now = nullptr;
    main->Timer4->start();
    const int before = Clock().drawings;
    runFor(2100);
    const int made = Clock().drawings - before;
    EXPECT_GE(made, 2);
    EXPECT_LE(made, 3);
}

TEST_F(Clock_, BlinkingColonsAlternate)
{
    useKind(QStringLiteral("Цифровые часы (с миганием)"));
    DrawClock(true);
    EXPECT_EQ(Clock().ClockBlink, RGB(255, 255, 0));
    const int yellow = countColour(RGB(255, 255, 0));
    EXPECT_GT(yellow, 0);
    DrawClock(true);
    EXPECT_EQ(Clock().ClockBlink, 0);
    EXPECT_EQ(countColour(RGB(255, 255, 0)), 0);
    DrawClock(true);
    EXPECT_EQ(Clock().ClockBlink, RGB(255, 255, 0));
}

TEST_F(Clock_, EveryKindAtZeroAndFullZoom)
{
    struct Case {
        const char *kind, *file;
        int32_t mustShow;  // a colour the drawing holds
    } cases[] = {
        {"Аналоговые часы", "analog", RGB(0, 128, 0)},
        {"Аналоговые часы (с подсказкой)", "analog_hint", RGB(0, 128, 0)},
        {"Цифровые часы", "digital", RGB(0, 0, 0)},
        {"Цифровые часы (белые)", "digital_white", RGB(255, 255, 255)},
        {"Цифровые часы (с миганием)", "digital_blink", RGB(255, 255, 0)},
        {"Цифровые часы (с миганием, белые)", "digital_blink_white", RGB(255, 255, 0)},
        {"Нет часов", "none", kDefaultFormColor},
    };
    for (const auto& c : cases) {
        for (int zoom : {0, 99}) {
            useKind(QString::fromUtf8(c.kind));
            Clock().ClockBlink = 0;
            zoomTo(zoom);
            main->PicTime->Cls();
            DrawClock(true);
            EXPECT_GT(countColour(c.mustShow), 0) << c.kind << " " << zoom;
            if (QString::fromUtf8(c.kind).startsWith(QStringLiteral("Аналог"))) {
                // The dial's middle is green at any size; the form colour shows at the corner.
                const ClockGeometry g = ClockGeometryOf(1575 + zoom * 15, 720 + zoom * 15);
                EXPECT_EQ(main->PicTime->Point(Px(g.cx - g.r / 2), Px(g.cy - g.r / 3)),
                          RGB(0, 128, 0));
                EXPECT_EQ(main->PicTime->Point(main->PicTime->width() - 1, 0), kDefaultFormColor);
            }
            shot(*main->PicTime, QStringLiteral("appearance_clock_%1_%2")
                                     .arg(QString::fromLatin1(c.file))
                                     .arg(zoom));
        }
    }
}

// Each hand is looked for where the time puts it on the drawn dial: a hand that takes its
// digits from the wrong places, or another hand's angle, leaves its place without its colour.
TEST_F(Clock_, EachHandPointsWhereItsTimeSays)
{
    struct Case {
        int h, m, s;
    } cases[] = {{9, 15, 37}, {10, 45, 20}, {0, 30, 10}, {3, 0, 45}};
    useKind(QStringLiteral("Аналоговые часы"));
    const ClockGeometry g = ClockGeometryOf(1575, 720);
    // The hand's colour over the green dial, whatever share of the pixel the line covers.
    enum Hand { Second, Minute, Hour };
    auto looksLike = [](QRgb c, Hand hand) {
        const int r = qRed(c), gr = qGreen(c), b = qBlue(c);
        switch (hand) {
        case Second: return r > 90 && b > 90 && std::abs(r - b) < 40;  // white
        case Minute: return b > gr + 30 && b > r + 60;                    // light blue
        case Hour: return r > gr + 30 && r > b + 60;                      // light red
        }
        return false;
    };
    // Along each hand, at lengths clear of the knobs, of the marks and of the other hands.
    const struct {
        Hand hand;
        double from, to;
    } stretches[] = {{Second, 0.72, 0.82}, {Minute, 0.72, 0.88}, {Hour, 0.45, 0.62}};
    for (const Case& c : cases) {
        time = QTime(c.h, c.m, c.s);
        const QString text = QStringLiteral("%1:%2:%3")
                                 .arg(c.h, 2, 10, QLatin1Char('0'))
                                 .arg(c.m, 2, 10, QLatin1Char('0'))
                                 .arg(c.s, 2, 10, QLatin1Char('0'));
        DrawClock(true);
        const QImage img = main->PicTime->image();
        shot(*main->PicTime, QStringLiteral("appearance_clock_hands_%1").arg(c.h * 10000 + c.m * 100 + c.s));
        // The angles as the dial reads them from the two-digit form.
        const double angle[3] = {c.s * 0.10467 - 1.57, c.m * 0.10467 - 1.57,
                                 c.h * 0.523 + c.m * 0.0087 - 1.57};
        for (const auto& st : stretches) {
            int found = 0, looked = 0;
            for (double k = st.from; k <= st.to + 1e-9; k += 0.02, ++looked) {
                const double x = (g.cx + std::cos(angle[st.hand]) * g.r * k) / 15.0,
                             y = (g.cy + std::sin(angle[st.hand]) * g.r * k) / 15.0;
                bool hit = false;
                for (int dy = -1; dy <= 1 && !hit; ++dy)
                    for (int dx = -1; dx <= 1 && !hit; ++dx)
                        hit = looksLike(img.pixel(int(x) + dx, int(y) + dy), st.hand);
                found += hit;
            }
            EXPECT_EQ(found, looked) << text.toStdString() << " hand " << int(st.hand);
        }
    }
}

TEST_F(Clock_, TheZoomStepsAndRestoresTheGeometry)
{
    const QRect before = main->PicTime->geometry();
    auto& c = Clock();
    c.h0 = 720;
    c.w0 = 1575;
    c.l0 = 8400;
    Settings().ClockBusy = -1;
    int redraws = 0, pauses = 0, maxZoom = 0, steps = 0;
    QRect largest;
    for (int wait = 0; wait >= 0; ++steps) {
        const int drawn = c.drawings;
        wait = ZoomStep();
        redraws += c.drawings - drawn;
        pauses += wait == kZoomPauseMs;
        if (c.ClockZoom > maxZoom) {
            maxZoom = c.ClockZoom;
            largest = main->PicTime->geometry();
        }
        ASSERT_LT(steps, 200);
    }
    EXPECT_EQ(steps, 108);
    EXPECT_EQ(redraws, 33 + 34);
    EXPECT_EQ(pauses, 41);
    EXPECT_EQ(maxZoom, 99);
    // At zoom 99: 3060 x 2205 twips with its left edge 1485 twips further left, top and right
    // edge in place.
    EXPECT_EQ(largest, QRect(Px(8400 - 1485), before.y(), Px(3060), Px(2205)));
    EXPECT_EQ(largest.right(), before.right());
    EXPECT_EQ(main->PicTime->geometry(), before);
    EXPECT_EQ(c.ClockZoom, 0);
    EXPECT_EQ(c.ClockCounter, 0);
    EXPECT_FALSE(c.ClockShrink);
    EXPECT_EQ(Settings().ClockBusy, 0);
}

TEST_F(Clock_, AMouseMoveRunsOneZoomAtItsOwnPace)
{
    main->show();
    const QRect before = main->PicTime->geometry();
    QElapsedTimer t;
    t.start();
    main->PicTime_MouseMove();
    EXPECT_EQ(Settings().ClockBusy, -1);
    // The grown clock lies over its neighbours.
    QWidget* top = nullptr;
    for (QObject* o : main->children())
        if (o->isWidgetType())
            top = static_cast<QWidget*>(o);
    EXPECT_EQ(top, main->PicTime);
    ASSERT_TRUE(runUntil([] { return Clock().ClockCounter > 100; }, 2000));
    // A move meanwhile neither restarts nor prolongs it.
    const int counter = Clock().ClockCounter;
    main->PicTime_MouseMove();
    EXPECT_EQ(Clock().ClockCounter, counter);
    ASSERT_TRUE(runUntil([] { return Settings().ClockBusy == 0; }, 6000));
    const qint64 ms = t.elapsed();
    // 41 pauses of 50 ms, the drawing steps at once.
    EXPECT_GE(ms, 41 * kZoomPauseMs);
    EXPECT_LT(ms, 4000);
    EXPECT_EQ(main->PicTime->geometry(), before);
    EXPECT_EQ(Clock().ClockZoom, 0);
    EXPECT_TRUE(Clock().zoomTimer.isNull() || !Clock().zoomTimer->isActive());
    // The next move starts a new run.
    main->PicTime_MouseMove();
    EXPECT_EQ(Settings().ClockBusy, -1);
}

TEST_F(Clock_, NoClockNoZoom)
{
    useKind(QStringLiteral("Нет часов"));
    const QRect before = main->PicTime->geometry();
    main->PicTime_MouseMove();
    EXPECT_EQ(Settings().ClockBusy, 0);
    EXPECT_EQ(Clock().ClockCounter, 0);
    EXPECT_EQ(main->PicTime->geometry(), before);
}

TEST_F(Clock_, TheClosingStopsTheZoomAfterItsStep)
{
    main->PicTime_MouseMove();
    ASSERT_TRUE(runUntil([] { return Clock().ClockZoom >= 30; }, 2000));
    program.state<StartupState>().Closing = -1;
    QApplication::processEvents();
    const int counter = Clock().ClockCounter;
    const QRect at = main->PicTime->geometry();
    runFor(200);
    EXPECT_EQ(Clock().ClockCounter, counter);
    EXPECT_EQ(main->PicTime->geometry(), at);
    EXPECT_EQ(Settings().ClockBusy, -1);  // left as it was: the program is ending
    // The window goes while the zoom stands still: nothing runs on.
    main.reset();
    program.main = nullptr;
    runFor(100);
}

TEST_F(Clock_, TheWindowClosedDuringAZoom)
{
    main->PicTime_MouseMove();
    ASSERT_TRUE(runUntil([] { return Clock().ClockZoom >= 15; }, 2000));
    program.main = nullptr;
    main.reset();
    runFor(200);
    EXPECT_TRUE(Clock().zoomTimer.isNull());
}

} // namespace
} // namespace vendaro::test
