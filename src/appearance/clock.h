#pragma once
// The clock of the main window, drawn into its clock area PicTime in the kind the skins chose,
// and its zoom: a mouse over the clock lets it grow to the left and downwards, stay large for
// about two seconds and shrink back.
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>

class QTimer;

namespace vendaro {

class Main;

// Centre and radius of the dial in twips for a clock area of w x h twips.
struct ClockGeometry {
    int cx, cy, r;
};
ClockGeometry ClockGeometryOf(float w, float h);

// Hand angles in radians (0 points right, growing clockwise) for a time text HH:MM:SS read
// by character positions; characters that are no number read as 0.
struct HandAngles {
    float second, minute, hour;
};
HandAngles HandAnglesOf(const QString& s);

// The time text as the clock reads it: always 24 hours, hours without a leading zero.
QString LongTimeText(const QTime& t);
// The hours and minutes of a HH:MM:SS text, as H:MM.
QString ShortTimeText(const QString& s);

// Font sizes in points at a zoom level, and the fixed pixel size of a point size.
int HintFontPoints(int zoom);
int DigitalFontPoints(int zoom);
int FontPixels(int points);
// The metric-compatible Arial at the fixed pixel size of a point size.
QFont FixedFont(int points, bool bold);
// The clock's face: FixedFont, bold.
QFont ClockFont(int points);

// Colours and shadow offset (twips) of a digital kind at a zoom level.
struct DigitalStyle {
    int32_t shadow, digits;
    int dx, dy;
    bool blinking;
};
// False for a kind that is not digital.
bool DigitalStyleOf(const QString& kind, int zoom, DigitalStyle& style);

struct ClockState {
    QString ClockLastTime;   // the time text of the last drawing
    int32_t ClockBlink = 0;  // the colons' colour of the blinking kinds
    int32_t ClockZoom = 0;   // 0 to 99
    int32_t ClockCounter = 0;
    bool ClockShrink = false;
    // The size and left edge (twips) the zoom restores.
    int h0 = 0, w0 = 0, l0 = 0;
    QPointer<QTimer> zoomTimer;
    // The font the clock draws with (points), set only when another size is wanted.
    int fontPoints = 0;
    QFont font;
    // The drawing is made here and then shown in PicTime at once.
    QImage buffer;
    int drawings = 0;        // drawings made, for those who watch the clock
    // The current time; a test puts a fixed one here.
    std::function<QTime()> now;
};
ClockState& Clock();

// Makes the clock area and its timer on the main window and starts the timer.
void BuildClock(Main& main);

// Draws the clock when the time text changed since the last drawing or when forced.
void DrawClock(bool force);

// Starts the zoom; it runs as steps of its own timer.
void ZoomClock();
// One step of the zoom: the wait in ms before the next step, or -1 once the zoom is over.
int ZoomStep();

// The zoom's pause between two steps above full size, in ms.
constexpr int kZoomPauseMs = 50;

} // namespace vendaro
