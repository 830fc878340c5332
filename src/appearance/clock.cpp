/*
 * Paints the time into an off-screen image, as a dial or as digits, and copies the finished image
 * to the clock area. A repeating timer asks for a drawing and a changed time text lets it through,
 * while the zoom forces one on each step that resizes the area. Drawing, zoom and font choice
 * share one ClockState, whose zoom level sets the font size, the knob size and the shadow offset.
 * ZoomClock has to save the resting geometry before ZoomStep runs, since each resize is computed
 * from it.
 */
#include "appearance/clock.h"

#include "appearance/skins.h"
#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/startup.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace vendaro {

namespace {

constexpr int32_t kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255),
                  kLightBlue = RGB(0, 0, 255), kLightRed = RGB(255, 0, 0),
                  kLightYellow = RGB(255, 255, 0), kDialGreen = RGB(0, 128, 0),
                  kKnobYellow = RGB(255, 255, 192);
constexpr int32_t kDesignClockBack = RGB(0, 64, 0);

// The clock area as the window places it, in twips.
constexpr int kClockLeft = 8400, kClockTop = 45, kClockWidth = 1575, kClockHeight = 720;

// These texts and those in DigitalStyleOf must equal the entries of ClockKinds letter for letter;
// a kind that matches none is not drawn.
const QString kAnalog = QStringLiteral("Аналоговые часы");
const QString kAnalogHint = QStringLiteral("Аналоговые часы (с подсказкой)");

// Halves go to the even neighbour in the default rounding mode: 787.5 gives 788, 2.5 gives 2.
int Nearest(double v) { return int(std::nearbyint(v)); }

// The number of a few characters of the time text, as the clock reads them.
int NumberAt(const QString& s, int from, int count)
{
    const std::optional<int32_t> n = RoundInt32(LeadingNumber(s.mid(from, count)));
    return n.value_or(0);
}

QTime Now()
{
    const auto& now = Clock().now;
    return now ? now() : QTime::currentTime();
}

// Drawing in the twips of the clock area onto its pixel buffer.
class TwipPainter {
public:
    explicit TwipPainter(QImage& image) : p_(&image)
    {
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
    }
    static QPointF At(double x, double y) { return {x / 15.0, y / 15.0}; }

    void line(double x1, double y1, double x2, double y2, int32_t colour)
    {
        p_.setPen(QPen(ToQColor(colour), 1.0));
        p_.drawLine(At(x1, y1), At(x2, y2));
    }
    void circle(double x, double y, double r, int32_t fill, int32_t outline)
    {
        p_.setPen(QPen(ToQColor(outline), 1.0));
        p_.setBrush(ToQColor(fill));
        p_.drawEllipse(At(x, y), r / 15.0, r / 15.0);
    }
    // Text with its left top corner at (x, y); the position moves on by the text's width.
    void print(double& x, double y, const QString& text, int32_t colour)
    {
        const QFontMetricsF fm(p_.font());
        p_.setPen(ToQColor(colour));
        const QPointF at = At(x, y);
        // Qt places text by its baseline, hence the ascent. Only the drawing position is rounded;
        // x moves on unrounded, so pieces printed in a row gather no rounding error.
        p_.drawText(QPointF(std::round(at.x()), std::round(at.y()) + fm.ascent()), text);
        x += fm.horizontalAdvance(text) * 15.0;
    }
    void setFont(const QFont& f) { p_.setFont(f); }

private:
    QPainter p_;
};

// Both fields change together: the callers compare fontPoints with the size they want and would
// keep a stale font if it were set alone.
void UseFontPoints(int points)
{
    // The face is made anew only when another size is wanted.
    Clock().fontPoints = points;
    Clock().font = ClockFont(points);
}

// Later shapes cover earlier ones: the hands cross the time text and the knobs lie on the hands.
void DrawAnalog(QImage& buf, int32_t back, float w, float h, const QString& s, bool hint)
{
    auto& c = Clock();
    const int zoom = c.ClockZoom;
    if (hint && c.fontPoints != HintFontPoints(zoom))
        UseFontPoints(HintFontPoints(zoom));
    const HandAngles a = HandAnglesOf(s);
    const ClockGeometry g = ClockGeometryOf(w, h);
    const double cx = g.cx, cy = g.cy, r = g.r;

    buf.fill(ToQColor(back));
    TwipPainter p(buf);
    p.circle(cx + 30, cy + 30, r, kBlack, kBlack);
    p.circle(cx, cy, r, kDialGreen, kLightBlue);
    for (int i = 1; i <= 12; ++i) {
        // A twelfth of a turn is about 0.523, and 1.57 turns the start from the right to the top:
        // i = 3 gives -0.001, the mark on the right.
        const float m = 0.523f * float(i) - 1.57f;
        p.line(cx + std::cos(m) * r * 0.85, cy + std::sin(m) * r * 0.85, cx + std::cos(m) * r,
               cy + std::sin(m) * r, kWhite);
    }
    if (hint) {
        p.setFont(c.font);
        double x = zoom * 5 + 630;
        p.print(x, zoom * 10 + 400, ShortTimeText(s), kBlack);
    }
    auto hand = [&](float angle, double length, int32_t colour) {
        p.line(cx, cy, cx + std::cos(angle) * r * length, cy + std::sin(angle) * r * length,
               colour);
    };
    hand(a.second, 1.0, kWhite);
    hand(a.minute, 0.92, kLightBlue);
    hand(a.hour, 0.7, kLightRed);
    // The knobs grow from 30 twips at zoom 0 to 89.4 at 99, the centre cap only to 59.7.
    const double knob = (zoom / 50.0 + 1) * 30;
    p.circle(cx + std::cos(a.minute) * r * 0.65, cy + std::sin(a.minute) * r * 0.65, knob,
             kKnobYellow, kLightBlue);
    p.circle(cx + std::cos(a.hour) * r * 0.4, cy + std::sin(a.hour) * r * 0.4, knob,
             kKnobYellow, kLightRed);
    p.circle(cx, cy, (zoom / 100.0 + 1) * 30, kKnobYellow, kBlack);
}

void DrawDigital(QImage& buf, int32_t back, float w, float h, const QString& s,
                 const DigitalStyle& style)
{
    auto& c = Clock();
    if (c.fontPoints != DigitalFontPoints(c.ClockZoom))
        UseFontPoints(DigitalFontPoints(c.ClockZoom));
    // ClockBlink starts at 0, which is black, so the first drawing makes the colons yellow. The
    // colour changes per drawing: once a second at rest, faster while the zoom forces drawings.
    if (style.blinking)
        c.ClockBlink = c.ClockBlink != kLightYellow ? kLightYellow : kBlack;

    buf.fill(ToQColor(back));
    const QFont& font = c.font;
    const QFontMetricsF fm(font);
    const double tw = fm.horizontalAdvance(s) * 15.0, th = fm.height() * 15.0;
    TwipPainter p(buf);
    p.setFont(font);
    // Characters 1-2, 3, 4-5, 6, 7-8: the separators are the second and fourth piece.
    const QString pieces[5] = {s.mid(0, 2), s.mid(2, 1), s.mid(3, 2), s.mid(5, 1), s.mid(6, 2)};
    // x and y are copies, because print moves x along and the second pass needs its own start. The
    // shadow pass goes first so that the digits cover it.
    auto pass = [&](double x, double y, int32_t digits, int32_t separators) {
        if (!style.blinking) {
            p.print(x, y, s, digits);
            return;
        }
        for (int i = 0; i < 5; ++i)
            p.print(x, y, pieces[i], i % 2 ? separators : digits);
    };
    pass(w / 2 - tw / 2 + style.dx, h / 2 - th / 2 + style.dy, style.shadow, style.shadow);
    pass(w / 2 - tw / 2, h / 2 - th / 2, style.digits,
         style.blinking ? c.ClockBlink : style.digits);
}

} // namespace

ClockState& Clock() { return App().state<ClockState>(); }

// The shorter side decides the radius. At rest, 1575 x 720 twips give 715.9 and 327.3, so r is 327
// and the centre 788, 345.
ClockGeometry ClockGeometryOf(float w, float h)
{
    const float byWidth = w / 2.2f, byHeight = h / 2.2f;
    return {Nearest(w / 2.0f), Nearest(h / 2.0f - 15.0f),
            Nearest(byWidth < byHeight ? byWidth : byHeight)};
}

HandAngles HandAnglesOf(const QString& s)
{
    const float hours = float(NumberAt(s, 0, 2)), minutes = float(NumberAt(s, 3, 2)),
                seconds = float(NumberAt(s, 6, 2));
    // Hours past 12 need no reduction, since cosine and sine repeat. For 15:30 the hour hand gets
    // 7.845 + 0.261 - 1.57 = 6.536, a full turn plus 0.253, about halfway between three and four.
    return {seconds * 0.10467f - 1.57f, minutes * 0.10467f - 1.57f,
            hours * 0.523f + minutes * 0.0087f - 1.57f};
}

QString LongTimeText(const QTime& t)
{
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString ShortTimeText(const QString& s)
{
    return QStringLiteral("%1:%2").arg(NumberAt(s, 0, 2)).arg(NumberAt(s, 3, 2), 2, 10,
                                                             QLatin1Char('0'));
}

// Whole division holds a size for several zoom levels, so a zoom remakes the font only now and
// then: 7 points at 0, 16 at 99.
int HintFontPoints(int zoom) { return zoom / 10 + 7; }
int DigitalFontPoints(int zoom) { return zoom / 7 + 16; }
int FontPixels(int points) { return int(std::lround(points * 96.0 / 72.0)); }

QFont FixedFont(int points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    // A size in pixels keeps the text independent of the screen's resolution: 12 points are 16
    // pixels everywhere.
    f.setPixelSize(FontPixels(points));
    f.setBold(bold);
    return f;
}

QFont ClockFont(int points) { return FixedFont(points, true); }

// The offsets grow with the zoom: the first kind has 1 and 10 twips at 0, and 25 and 34 at 99,
// where q is 24. When the answer is false, style is left untouched.
bool DigitalStyleOf(const QString& kind, int zoom, DigitalStyle& style)
{
    const int q = zoom / 4;
    if (kind == QStringLiteral("Цифровые часы"))
        style = {kWhite, kBlack, q + 1, q + 10, false};
    else if (kind == QStringLiteral("Цифровые часы (белые)"))
        style = {kBlack, kWhite, (q + 4) * 2, (q + 16) * 2, false};
    else if (kind == QStringLiteral("Цифровые часы (с миганием)"))
        style = {kWhite, kBlack, q + 1, q + 10, true};
    else if (kind == QStringLiteral("Цифровые часы (с миганием, белые)"))
        style = {kBlack, kWhite, (q + 2) * 2, (q + 16) * 2, true};
    else
        return false;
    return true;
}

void DrawClock(bool force)
{
    auto& c = Clock();
    const QString kind = Skins().ClockKind;
    if ((LongTimeText(Now()) == c.ClockLastTime && !force) || kind == kNoClock)
        return;
    QString s = LongTimeText(Now());
    // The hour comes without a leading zero: 9:05:07 becomes 09:05:07, so that the readers by
    // position find each part.
    if (s.size() < 8)
        s.prepend(QLatin1Char('0'));

    Main* m = App().main;
    if (PictureBox* pic = m ? m->PicTime : nullptr) {
        const QSize size = pic->image().size();
        // The zoom changes the size of the area, and the buffer has to match it; at rest the same
        // buffer is used again.
        if (c.buffer.size() != size)
            c.buffer = QImage(size, QImage::Format_RGB32);
        const float w = float(Twips(size.width())), h = float(Twips(size.height()));
        bool drawn = true;
        DigitalStyle style{};
        if (kind == kAnalog || kind == kAnalogHint)
            DrawAnalog(c.buffer, pic->backColor(), w, h, s, kind == kAnalogHint);
        else if (DigitalStyleOf(kind, c.ClockZoom, style))
            DrawDigital(c.buffer, pic->backColor(), w, h, s, style);
        else
            drawn = false;
        if (drawn && !size.isEmpty())
            pic->BitBlt(0, 0, size.width(), size.height(), c.buffer, 0, 0);
    }
    // Noted even when no picture was made, so that further ticks within this second end at the
    // comparison above.
    c.ClockLastTime = LongTimeText(Now());
    ++c.drawings;
}

void BuildClock(Main& main)
{
    auto* pic = new PictureBox(&main);
    pic->setObjectName(QStringLiteral("PicTime"));
    pic->setGeometry(Px(kClockLeft), Px(kClockTop), Px(kClockWidth), Px(kClockHeight));
    pic->setBorderStyle(0);
    pic->setFillStyle(PictureBox::Solid);
    pic->setDrawFont(ClockFont(12));
    pic->setBackColor(kDesignClockBack);
    // Without tracking, Qt reports moves only while a button is held, and hovering would not start
    // the zoom.
    pic->setMouseTracking(true);
    new EventHook(pic, [&main](QEvent* e) {
        if (e->type() == QEvent::MouseMove)
            main.PicTime_MouseMove();
        return false;
    });
    main.PicTime = pic;
    UseFontPoints(12);

    main.Timer4 = new QTimer(&main);
    main.Timer4->setObjectName(QStringLiteral("Timer4"));
    main.Timer4->setInterval(100);
    QObject::connect(main.Timer4, &QTimer::timeout, &main, [&main] { main.Timer4_Timer(); });
    main.Timer4->start();
}

void Main::Timer4_Timer()
{
    DrawClock(false);
    if (App().state<StartupState>().Closing)
        Timer4->stop();
}

void Main::PicTime_MouseMove()
{
    // A second start during a zoom would save the grown size as the resting one, and the clock
    // would not shrink back.
    if (!Settings().ClockBusy)
        ZoomClock();
}

// The counter climbs by 3 to 162 and returns to 0, while the zoom level stops at 99. The 41 steps
// above 100 (102 to 162, then 159 to 102) wait 50 ms each, about two seconds in all.
int ZoomStep()
{
    auto& c = Clock();
    c.ClockCounter += c.ClockShrink ? -3 : 3;
    int wait = 0;
    if (c.ClockCounter <= 100) {
        c.ClockZoom = c.ClockCounter;
        Main* m = App().main;
        if (PictureBox* pic = m ? m->PicTime : nullptr) {
            // The left edge moves by as much as the width grows, so the right and top edges stay
            // put: zoom 99 adds 1485 twips, 99 pixels.
            const int grow = c.ClockZoom * 15;
            pic->setGeometry(Px(c.l0 - grow), pic->y(), Px(c.w0 + grow), Px(c.h0 + grow));
        }
        DrawClock(true);
    } else {
        wait = kZoomPauseMs;
        if (c.ClockCounter > 160)
            c.ClockShrink = true;
    }
    // The branch above has just run with zoom 0, so the resting size is back before the busy flag
    // is cleared.
    if (c.ClockCounter <= 0) {
        c.ClockCounter = 0;
        c.ClockZoom = 0;
        c.ClockShrink = false;
        Settings().ClockBusy = 0;
        return -1;
    }
    return wait;
}

void ZoomClock()
{
    if (Skins().ClockKind == kNoClock)
        return;
    Main* m = App().main;
    if (!m || !m->PicTime)
        return;
    auto& c = Clock();
    Settings().ClockBusy = -1;
    const QRect g = m->PicTime->geometry();
    c.h0 = Twips(g.height());
    c.w0 = Twips(g.width());
    c.l0 = Twips(g.x());
    // The grown clock lies over the tab control below it and the band to its left.
    m->PicTime->raise();

    // Each step is a turn of the window's loop: the drawing steps follow one another at once,
    // the steps at full size wait their pause.
    auto* timer = new QTimer(m);
    timer->setObjectName(QStringLiteral("ClockZoom"));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    c.zoomTimer = timer;
    auto step = [timer] {
        const int wait = ZoomStep();
        // This can run inside the timer's own signal, where deleting the timer at once would pull
        // it from under its caller.
        if (wait < 0)
            timer->deleteLater();
        else
            timer->start(wait);
    };
    QObject::connect(timer, &QTimer::timeout, m, [timer, step] {
        // The program is closing: the clock stays as it is.
        if (App().state<StartupState>().Closing) {
            timer->deleteLater();
            return;
        }
        step();
    });
    // The first step is called directly and starts the timer for the next one.
    step();
}

} // namespace vendaro
