/*
 * Draws lines, boxes, circles, points, text and copied images into image_, an off-screen RGB32
 * surface filling the widget inside its border; paintEvent() only shows that surface. Shapes are
 * mostly marked in a mask first, which applyMask() combines with the surface under the draw mode,
 * while image copies use a raster code and Print() paints directly. fitSurface() must bring the
 * surface to the widget's size before its pixels are touched, and surfaceChanged() then schedules
 * the repaint. The current point curX_, curY_ is moved by the shapes and is where Print() starts.
 * Shaped text and line measures are cached for the current font.
 */
#include "platform/picturebox.h"

#include "platform/textnum.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QResizeEvent>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vendaro {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;
// Format_RGB32 expects 0xFF in the top byte, so code that combines pixels by bits has to put it
// back afterwards.
constexpr uint32_t kOpaque = 0xFF000000;
// 96 dpi, so that point sizes on the surface are those of the screen the program expects.
constexpr int kDotsPerMeter = 3780;

// Colours hold red in the low byte, pixels hold it in the third, so red and blue change places:
// 0x0000FF becomes 0xFFFF0000. The colour's top byte is dropped.
uint32_t toPixel(int32_t colour)
{
    const uint32_t c = uint32_t(colour);
    return kOpaque | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int32_t fromPixel(uint32_t px)
{
    return RGB(int((px >> 16) & 0xFF), int((px >> 8) & 0xFF), int(px & 0xFF));
}

// A negative size is raised to zero, and a surface without area is a null QImage, which the text
// code has to allow for.
QImage blankSurface(QSize size, int32_t back)
{
    QImage img(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMeter);
    img.setDotsPerMeterY(kDotsPerMeter);
    img.fill(toPixel(back));
    return img;
}

// ApplyDrawMode with the pen fixed, for whole areas: which bits the result takes where the
// destination's bit is set and where it is clear.
struct PenMix {
    // Per bit, the result is whereSet if the destination bit is 1 and whereClear if it is 0. Mode
    // 7 gives t = 6, so whereClear = pen and whereSet = ~pen, which is pen XOR destination. Mode
    // 13 gives t = 12, so both are pen and the destination no longer matters.
    uint32_t whereSet = 0, whereClear = 0;
    PenMix(int drawMode, uint32_t pen)
    {
        if (drawMode < vbBlackness || drawMode > vbWhiteness)
            drawMode = vbCopyPen;
        const unsigned t = unsigned(drawMode - 1);
        whereClear = ((t & 1) ? ~pen : 0) | ((t & 4) ? pen : 0);
        whereSet = ((t & 2) ? ~pen : 0) | ((t & 8) ? pen : 0);
    }
    uint32_t operator()(uint32_t dest) const
    {
        return kOpaque | (((dest & whereSet) | (~dest & whereClear)) & kColourBits);
    }
};

} // namespace

// The result has a zero top byte, so a caller storing it as a pixel must add kOpaque. A mode out
// of range counts as vbCopyPen.
uint32_t ApplyDrawMode(int drawMode, uint32_t pen, uint32_t dest)
{
    if (drawMode < vbBlackness || drawMode > vbWhiteness)
        drawMode = vbCopyPen;
    // The mode less one is the truth table over (pen, destination) bit pairs.
    const unsigned t = unsigned(drawMode - 1);
    uint32_t r = 0;
    if (t & 1) r |= ~pen & ~dest;
    if (t & 2) r |= ~pen & dest;
    if (t & 4) r |= pen & ~dest;
    if (t & 8) r |= pen & dest;
    return r & kColourBits;
}

uint32_t ApplyRop3(uint32_t rop, uint32_t pattern, uint32_t source, uint32_t dest)
{
    // The code's third byte is the truth table over (pattern, source, destination).
    const unsigned t = (rop >> 16) & 0xFF;
    // Each set bit i of the table adds the case where pattern, source and destination bits spell i
    // in binary. For 0xCC bits 2, 3, 6 and 7 are set, the four cases with the source bit on, so
    // the result is the source alone.
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(t & (1u << i)))
            continue;
        const uint32_t p = (i & 4) ? pattern : ~pattern;
        const uint32_t s = (i & 2) ? source : ~source;
        const uint32_t d = (i & 1) ? dest : ~dest;
        r |= p & s & d;
    }
    return r & kColourBits;
}

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
    , font_(QStringLiteral("MS Sans Serif"))
{
    font_.setPointSizeF(8.25);
    back_ = RGB(192, 192, 192);
    image_ = blankSurface(size(), back_);
    // The border and the surface cover the whole widget: nothing under it needs repainting
    // when the surface changes (a progress step would otherwise repaint the toolbar band).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBorderStyle(int style)
{
    const int border = style ? 1 : 0;
    if (border == border_)
        return;
    // The border takes its room from the surface, so the surface is refitted, and the whole widget
    // is repainted because surfaceChanged() leaves the border out.
    border_ = border;
    fitSurface();
    update();
}

// Wipes what was drawn, as Cls() does, but leaves the current point where it is.
void PictureBox::setBackColor(int32_t c)
{
    back_ = c;
    clearSurface();
}

int PictureBox::scaleWidth() const
{
    fitSurface();
    return image_.width();
}

int PictureBox::scaleHeight() const
{
    fitSurface();
    return image_.height();
}

const QImage& PictureBox::image() const
{
    fitSurface();
    return image_;
}

// Const because getters need it too: a widget can have a new size before its resize event arrives,
// as a hidden one does. Shrinking loses the pixels cut off, and growing again does not bring them
// back. Since image_ may be replaced, call this before opening a painter on it or taking row
// pointers.
void PictureBox::fitSurface() const
{
    const QSize inner = (size() - QSize(2 * borderWidth(), 2 * borderWidth())).expandedTo(QSize(0, 0));
    if (inner == image_.size())
        return;
    // What was drawn stays where it was; new area takes the back colour.
    QImage next = blankSurface(inner, back_);
    {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
}

void PictureBox::clearSurface()
{
    fitSurface();
    // Cleared in place: a surface redrawn many times a second keeps its storage.
    image_.fill(toPixel(back_));
    if (pictureOpaque_) {
        // An opaque picture covers what lies under it: its rows are copied as they are.
        const int w = std::min(image_.width(), picture_.width()) * 4;
        // setPicture() has stored an opaque picture as RGB32, the surface's own format, so a row
        // is 4 bytes a pixel and needs no conversion. The smaller of both sizes bounds the copy.
        for (int y = 0; y < std::min(image_.height(), picture_.height()); ++y)
            std::memcpy(image_.scanLine(y), picture_.constScanLine(y), size_t(w));
    } else if (!picture_.isNull()) {
        QPainter p(&image_);
        p.drawImage(0, 0, picture_);
    }
    surfaceChanged();
}

void PictureBox::surfaceChanged()
{
    update(QRect(borderWidth(), borderWidth(), image_.width(), image_.height()));
}

void PictureBox::Cls()
{
    clearSurface();
    curX_ = 0;
    curY_ = 0;
}

// The mask has the surface's size, so both are indexed by the same coordinates. Zero means
// untouched.
QImage PictureBox::newMask() const
{
    fitSurface();
    QImage m(image_.size(), QImage::Format_Grayscale8);
    m.fill(0);
    return m;
}

// Combines each marked pixel exactly once, however many strokes crossed it in the mask. Under an
// XOR mode a second pass would undo the first. Any non-zero mask value counts as fully marked.
void PictureBox::applyMask(const QImage& mask, const QRect& bounds, int32_t colour)
{
    const QRect r = bounds.intersected(image_.rect());
    if (r.isEmpty())
        return;
    const PenMix mix(drawMode_, toPixel(colour));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* m = mask.constScanLine(y);
        auto* d = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (m[x])
                d[x] = mix(d[x]);
        }
    }
    surfaceChanged();
}

// The current point moves to the end point even when nothing gets drawn. A box leaves out its
// right and bottom edge: (2,3)-(10,8) covers x 2 to 9 and y 3 to 7, and equal x or equal y values
// give an empty box.
void PictureBox::Line(int x1, int y1, int x2, int y2, std::optional<int32_t> colour, BoxKind kind)
{
    const int32_t c = colour.value_or(fore_);
    curX_ = x2;
    curY_ = y2;

    if (kind != NoBox) {
        const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)),
                        QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
        if (box.isEmpty())
            return;
        if (kind == FilledBox) {
            // Every pixel of the box, without a mask (a progress bar is one of these).
            fitSurface();
            const QRect r = box.intersected(image_.rect());
            const PenMix mix(drawMode_, toPixel(c));
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* d = reinterpret_cast<uint32_t*>(image_.scanLine(y));
                for (int x = r.left(); x <= r.right(); ++x)
                    d[x] = mix(d[x]);
            }
            if (!r.isEmpty())
                surfaceChanged();
            return;
        }
        QImage mask = newMask();
        // The border grows inwards and is never wider than the box. For the 8 by 5 box above and a
        // draw width of 2, the inside left for the fill colour is x 4 to 7, y 5.
        const int w = std::min(drawWidth_, std::min(box.width(), box.height()));
        if (fillStyle_ == Solid) {
            const QRect inside = box.adjusted(w, w, -w, -w);
            if (!inside.isEmpty()) {
                QImage fillMask = newMask();
                QPainter(&fillMask).fillRect(inside, Qt::white);
                applyMask(fillMask, inside, fill_);
            }
        }
        {
            // The four strips overlap in the corners, which is harmless in a mask but would
            // combine those pixels twice if drawn straight on the surface.
            QPainter p(&mask);
            p.fillRect(QRect(box.left(), box.top(), box.width(), w), Qt::white);
            p.fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), Qt::white);
            p.fillRect(QRect(box.left(), box.top(), w, box.height()), Qt::white);
            p.fillRect(QRect(box.right() - w + 1, box.top(), w, box.height()), Qt::white);
        }
        applyMask(mask, box, c);
        return;
    }

    QImage mask = newMask();
    if (drawWidth_ == 1) {
        // Bresenham without the last point, as the platform's lines are drawn.
        int x = x1, y = y1;
        const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
        const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
        int err = dx + dy;
        const QRect area = mask.rect();
        // From (0,0) to (3,1) err starts at 2 and the marks are (0,0), (1,0) and (2,1); (3,1)
        // stays free. Equal end points mark nothing. Points off the surface are still stepped
        // through, so a clipped line keeps its pixel pattern.
        while (x != x2 || y != y2) {
            if (area.contains(x, y))
                mask.scanLine(y)[x] = 0xFF;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += stepX;
            }
            if (e2 <= dx) {
                err += dx;
                y += stepY;
            }
        }
    } else {
        QPainter p(&mask);
        // Wide lines differ from thin ones: the round caps cover the last point and reach beyond
        // both ends.
        p.setPen(QPen(Qt::white, drawWidth_, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(x1, y1, x2, y2);
    }
    applyMask(mask, mask.rect(), c);
}

// The current point becomes the centre, rounded to whole pixels, also when a negative radius draws
// nothing.
void PictureBox::Circle(double x, double y, double radius, std::optional<int32_t> colour)
{
    const int32_t c = colour.value_or(fore_);
    curX_ = int(std::nearbyint(x));
    curY_ = int(std::nearbyint(y));
    if (radius < 0)
        return;
    QImage outline = newMask();
    {
        QPainter p(&outline);
        p.setPen(QPen(Qt::white, drawWidth_));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
    if (fillStyle_ == Solid) {
        QImage inside = newMask();
        {
            QPainter p(&inside);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x, y), radius, radius);
        }
        // Each pixel is combined once: the outline's pixels take the pen only.
        for (int row = 0; row < inside.height(); ++row) {
            uchar* in = inside.scanLine(row);
            const uchar* out = outline.constScanLine(row);
            for (int col = 0; col < inside.width(); ++col) {
                if (out[col])
                    in[col] = 0;
            }
        }
        applyMask(inside, inside.rect(), fill_);
    }
    applyMask(outline, outline.rect(), c);
}

void PictureBox::PSet(int x, int y, std::optional<int32_t> colour)
{
    const int32_t c = colour.value_or(fore_);
    curX_ = x;
    curY_ = y;
    QImage mask = newMask();
    if (drawWidth_ == 1) {
        // The raw row access below has no bounds check of its own, unlike the painter used for
        // wider points.
        if (!mask.rect().contains(x, y))
            return;
        mask.scanLine(y)[x] = 0xFF;
    } else {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, y), drawWidth_ / 2.0, drawWidth_ / 2.0);
    }
    applyMask(mask, mask.rect(), c);
}

void PictureBox::setDrawFont(const QFont& f)
{
    // Comparing fonts does not tell which attributes were set explicitly, so the resolve mask is
    // compared as well. The cached text belongs to the current font, so the font setters report
    // real changes through fontChanged() and skip it when nothing differs.
    if (f == font_ && f.resolveMask() == font_.resolveMask())
        return;
    font_ = f;
    fontChanged();
}

void PictureBox::setFontName(const QString& name)
{
    if ((font_.resolveMask() & QFont::FamiliesResolved) && font_.families() == QStringList(name))
        return;
    font_.setFamily(name);
    fontChanged();
}

void PictureBox::setFontSize(double points)
{
    if ((font_.resolveMask() & QFont::SizeResolved) && font_.pointSizeF() == points)
        return;
    font_.setPointSizeF(points);
    fontChanged();
}

void PictureBox::setFontBold(bool bold)
{
    // bold() is also true for a weight such as DemiBold, so the exact weight is checked before the
    // call is skipped.
    if ((font_.resolveMask() & QFont::WeightResolved) && font_.bold() == bold &&
        font_.weight() == (bold ? QFont::Bold : QFont::Normal))
        return;
    font_.setBold(bold);
    fontChanged();
}

// Returns the cached layout of a text, or null when the text is empty, has characters outside the
// accepted ranges or there is no surface; callers then measure or draw it the ordinary way. The
// pointer leads into shaped_, so use it before the next call, which may insert or clear.
const PictureBox::Shaped* PictureBox::shaped(const QString& text) const
{
    if (const auto it = shaped_.constFind(text); it != shaped_.cend())
        return &it.value();
    // Latin and Cyrillic on one line only: no control characters, nothing written right to left.
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x500);
        }))
        return nullptr;
    fitSurface();
    if (image_.isNull())
        return nullptr;  // no resolution to lay out by
    Shaped s;
    // Measured as in the fallback of TextWidth() and Print(), so both ways advance alike.
    s.width = QFontMetrics(font_, &image_).horizontalAdvance(text);
    QTextLayout layout(text, font_, &image_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Glyph positions count from the top of the layout, so Print() needs this ascent to put them
    // on its baseline.
    s.ascent = line.ascent();
    s.runs = layout.glyphRuns();
    if (shaped_.size() >= 512)
        shaped_.clear();  // texts that change all the time are not worth keeping
    return &shaped_.insert(text, std::move(s)).value();
}

int PictureBox::TextWidth(const QString& text) const
{
    if (const Shaped* s = shaped(text))
        return s->width;
    return QFontMetrics(font_, &image_).horizontalAdvance(text);
}

PictureBox::LineMetrics PictureBox::lineMetrics() const
{
    if (lineMetrics_)
        return *lineMetrics_;
    const QFontMetrics fm(font_, &image_);
    const LineMetrics m{fm.ascent(), fm.height()};
    // A surface of no size has no resolution to measure by: nothing kept for it.
    if (!image_.isNull())
        lineMetrics_ = m;
    return m;
}

// One line's height, whatever the text holds; line breaks in it add nothing.
int PictureBox::TextHeight(const QString& text) const
{
    (void)text;
    return lineMetrics().height;
}

// curY_ is the top of the line, not the baseline. Text is painted in the fore colour without
// regard to the draw mode, and what lies behind it stays visible.
void PictureBox::Print(const QString& text, bool newline)
{
    fitSurface();
    const LineMetrics fm = lineMetrics();
    const Shaped* s = shaped(text);
    {
        QPainter p(&image_);
        p.setFont(font_);
        p.setPen(ToQColor(fore_));
        const int baseline = curY_ + fm.ascent;
        if (s) {
            // Moving up by the layout's ascent cancels the one inside the runs. With curY_ 20, a
            // font ascent of 11 and a layout ascent of 10.5, the run starts at 20.5 and its
            // baseline falls on 31.
            for (const QGlyphRun& run : s->runs)
                p.drawGlyphRun(QPointF(curX_, baseline - s->ascent), run);
        } else {
            p.drawText(QPoint(curX_, baseline), text);
        }
    }
    if (newline) {
        curX_ = 0;
        curY_ += fm.height;
    } else {
        curX_ += s ? s->width : QFontMetrics(font_, &image_).horizontalAdvance(text);
    }
    surfaceChanged();
}

namespace {

struct BlitArea {
    int dx, dy, w, h, sx, sy;
};

// Clips a copy to both images; false when nothing is left.
bool clipBlit(BlitArea& a, const QSize& dest, const QSize& src)
{
    // Cutting one side shifts the other by the same amount. With dx -5, sx -8 and w 20, the first
    // step gives dx 0, sx -3, w 15, and the source step then gives dx 3, sx 0, w 12. The far edges
    // are cut last, when the starts are final.
    if (a.dx < 0) { a.sx -= a.dx; a.w += a.dx; a.dx = 0; }
    if (a.dy < 0) { a.sy -= a.dy; a.h += a.dy; a.dy = 0; }
    if (a.sx < 0) { a.dx -= a.sx; a.w += a.sx; a.sx = 0; }
    if (a.sy < 0) { a.dy -= a.sy; a.h += a.sy; a.sy = 0; }
    a.w = std::min({a.w, dest.width() - a.dx, src.width() - a.sx});
    a.h = std::min({a.h, dest.height() - a.dy, src.height() - a.sy});
    return a.w > 0 && a.h > 0;
}

} // namespace

void PictureBox::BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, uint32_t rop)
{
    fitSurface();
    BlitArea a{dx, dy, w, h, sx, sy};
    if (src.isNull() || !clipBlit(a, image_.size(), src.size()))
        return;
    // A copy within one surface reads the source before it is overwritten; another surface
    // (every progress step copies its background from one) is read where it lies.
    const bool direct = &src != &image_ && src.format() == QImage::Format_RGB32;
    // The copy is already cut to the clipped area, so its rows and columns count from 0, while
    // direct reading has to add a.sx and a.sy.
    const QImage from = direct ? QImage()
                               : src.copy(a.sx, a.sy, a.w, a.h).convertToFormat(QImage::Format_RGB32);
    const uint32_t pattern = toPixel(fill_);
    // A plain copy is the common case: rows at once.
    const bool plainCopy = ((rop >> 16) & 0xFF) == 0xCC;
    for (int y = 0; y < a.h; ++y) {
        const auto* s = direct ? reinterpret_cast<const uint32_t*>(src.constScanLine(a.sy + y)) + a.sx
                               : reinterpret_cast<const uint32_t*>(from.constScanLine(y));
        auto* d = reinterpret_cast<uint32_t*>(image_.scanLine(a.dy + y)) + a.dx;
        if (plainCopy) {
            for (int x = 0; x < a.w; ++x)
                d[x] = kOpaque | (s[x] & kColourBits);
            continue;
        }
        for (int x = 0; x < a.w; ++x)
            d[x] = kOpaque | ApplyRop3(rop, pattern, s[x], d[x]);
    }
    surfaceChanged();
}

void PictureBox::BitBlt(int dx, int dy, int w, int h, const PictureBox& src, int sx, int sy, uint32_t rop)
{
    // image() fits the source's surface first. When the source is this same box it returns image_
    // itself, which the overload above recognises by address.
    BitBlt(dx, dy, w, h, src.image(), sx, sy, rop);
}

// Draws at the picture's own size. Alpha only decides whether a pixel is taken, without blending:
// 127 leaves the surface as it is, 128 counts as solid.
void PictureBox::PaintPicture(const QImage& picture, int x, int y, uint32_t rop)
{
    fitSurface();
    BlitArea a{x, y, picture.width(), picture.height(), 0, 0};
    if (picture.isNull() || !clipBlit(a, image_.size(), picture.size()))
        return;
    const QImage from = picture.copy(a.sx, a.sy, a.w, a.h).convertToFormat(QImage::Format_ARGB32);
    const uint32_t pattern = toPixel(fill_);
    for (int row = 0; row < a.h; ++row) {
        const auto* s = reinterpret_cast<const uint32_t*>(from.constScanLine(row));
        auto* d = reinterpret_cast<uint32_t*>(image_.scanLine(a.dy + row)) + a.dx;
        for (int col = 0; col < a.w; ++col) {
            if (qAlpha(s[col]) < 128)
                continue;
            d[col] = kOpaque | ApplyRop3(rop, pattern, s[col], d[col]);
        }
    }
    surfaceChanged();
}

void PictureBox::setPicture(const QImage& picture)
{
    // An opaque picture is kept as plain pixels (a progress step hands one over each time).
    pictureOpaque_ = !picture.isNull() && !picture.hasAlphaChannel() && picture.devicePixelRatio() == 1.0;
    // The row copy in clearSurface() relies on this format and on one picture pixel per surface
    // pixel, hence the test for a pixel ratio of 1. A null picture removes the current one. Either
    // way the surface is cleared and earlier drawing is lost.
    picture_ = picture.isNull() ? QImage()
               : picture.convertToFormat(pictureOpaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    clearSurface();
}

bool PictureBox::LoadPicture(const QString& path)
{
    QImage img;
    // On failure the old picture and the surface stay untouched.
    if (!img.load(path))
        return false;
    setPicture(img);
    return true;
}

int32_t PictureBox::Point(int x, int y) const
{
    fitSurface();
    // Real colours run from 0 to 0xFFFFFF, so -1 cannot be mistaken for one.
    if (!image_.rect().contains(x, y))
        return -1;
    return fromPixel(reinterpret_cast<const uint32_t*>(image_.constScanLine(y))[x]);
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    fitSurface();
    QPainter p(this);
    // A change of the surface alone leaves the border as it was painted.
    const QRect surface(borderWidth(), borderWidth(), image_.width(), image_.height());
    // The panel covers the whole widget, so the surface has to be drawn after it.
    if (border_ && !surface.contains(e->rect()))
        qDrawWinPanel(&p, rect(), palette(), true);
    p.drawImage(borderWidth(), borderWidth(), image_);
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    fitSurface();
}

} // namespace vendaro
