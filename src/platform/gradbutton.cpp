#include "platform/gradbutton.h"

#include "platform/textnum.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace vendaro {

namespace {

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Relative luminance and the contrast of two colours, as the accessibility guides reckon them.
double Luminance(const QColor& c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The eight pixels around one: where an outline or a halo is drawn.
constexpr QPoint kAround[] = {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1),
                              QPoint(-1, -1), QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1)};

QColor greyed(const QColor& c)
{
    const int g = qGray(c.rgb());
    return mix(c, QColor(g, g, g), 0.75);
}

} // namespace

GradButton::GradButton(QWidget* parent)
    : QAbstractButton(parent),
      color1_(RGB(72, 184, 72)),
      color2_(RGB(0, 100, 0)),
      foreColor_(RGB(255, 255, 255)),
      accentColor_(RGB(255, 255, 0))
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // A narrow face: the captions of a 49-pixel button must fit whole.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7.5);
    f.setBold(true);
    setFont(f);
}

void GradButton::setColor1(int32_t c) { color1_ = c; update(); }
void GradButton::setColor2(int32_t c) { color2_ = c; update(); }
void GradButton::setForeColor(int32_t c) { foreColor_ = c; update(); }
void GradButton::setAccentColor(int32_t c) { accentColor_ = c; update(); }
void GradButton::setParamA(double a) { paramA_ = a; update(); }
void GradButton::setBand(double b) { band_ = b; update(); }
void GradButton::setShape(int s) { shape_ = s; update(); }
void GradButton::setMode(int m) { mode_ = m; update(); }

QSize GradButton::sizeHint() const { return QSize(49, 49); }

void GradButton::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GradButton::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

GradButton::Layout GradButton::layout() const
{
    if (laidOut_.shape == shape_ && laidOut_.size == size() && laidOut_.text == text() &&
        laidOut_.font == font())
        return laidOut_.layout;
    Layout out{font(), {}, {}};
    QFontMetrics fm(out.font);
    int captionHeight = text().isEmpty() ? 0 : fm.height();
    int captionTop = height() - captionHeight - 4;
    if (shape_ == ShapeCircle && captionHeight) {
        // The circle's chord must hold the caption at both its top and its bottom row.
        const QRectF body = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const double r = std::min(body.width(), body.height()) / 2 - 1, cy = body.center().y();
        auto chord = [&](double y) {
            const double d = std::abs(y - cy);
            return d >= r ? 0.0 : 2 * std::sqrt(r * r - d * d);
        };
        bool fits = false;
        for (double points = out.font.pointSizeF(); !fits && points >= 5.0; points -= 0.5) {
            QFont f = out.font;
            f.setPointSizeF(points);
            const QFontMetrics m(f);
            const QRect ink = m.tightBoundingRect(text());
            const int h = m.height();
            // From the usual place up to the middle of the body, a pixel at a time.
            for (int top = height() - h - 4; top >= int(cy) - h / 2; --top) {
                const double inkTop = top + (h - ink.height()) / 2.0 - 1,
                             inkBottom = inkTop + ink.height() + 2;
                if (std::min(chord(inkTop), chord(inkBottom)) >= ink.width() + 3) {
                    out.font = f;
                    fm = m;
                    captionHeight = h;
                    captionTop = top;
                    fits = true;
                    break;
                }
            }
        }
    }
    if (captionHeight)
        out.caption = QRect(2, captionTop, width() - 4, captionHeight);
    const int iconSide = std::max(0, std::min(24, (captionHeight ? captionTop : height() - 4) - 4 -
                                                      (captionHeight ? 0 : 4)));
    out.icon = QRect((width() - iconSide) / 2, 4, iconSide, iconSide);
    laidOut_ = {size(), font(), text(), shape_, out};
    return out;
}

void GradButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const bool enabled = isEnabled();
    const bool pressed = isDown() || isChecked();
    QColor top = ToQColor(color1_), bottom = ToQColor(color2_);
    QColor caption = ToQColor(foreColor_), accent = ToQColor(accentColor_);
    if (!enabled) {
        top = greyed(top);
        bottom = greyed(bottom);
        caption = greyed(caption);
    } else if (pressed) {
        std::swap(top, bottom);
        top = top.darker(115);
        bottom = bottom.darker(115);
    } else if (hover_) {
        top = top.lighter(118);
        bottom = bottom.lighter(118);
    }

    const QRectF body = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    double radius = 6;
    if (shape_ == ShapeSquare)
        radius = 3;
    else if (shape_ == ShapeCircle)
        radius = std::min(body.width(), body.height()) / 2;
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);

    // Bands alternate the two colours; one band runs once from top to bottom.
    const int bands = std::clamp(int(std::lround(band_)), 1, 15);
    const double turn = 0.5 + 0.45 * std::clamp(paramA_, 0.0, 1.0);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    for (int k = 0; k < bands; ++k) {
        const double from = double(k) / bands, to = double(k + 1) / bands;
        const QColor a = (k % 2 == 0) ? top : bottom, b = (k % 2 == 0) ? bottom : top;
        g.setColorAt(from, a);
        g.setColorAt(from + (to - from) * turn, mix(a, b, 0.5));
        g.setColorAt(std::min(to, 1.0) - 1e-6, b);
    }
    p.fillPath(outline, g);
    // The body's colour at a height (0 top, 1 bottom), gloss included: what lies under the
    // caption and the icon.
    auto bodyAt = [&](double t) {
        t = std::clamp(t, 0.0, 1.0);
        const int k = std::min(int(t * bands), bands - 1);
        const double local = t * bands - k;
        const QColor a = (k % 2 == 0) ? top : bottom, b = (k % 2 == 0) ? bottom : top;
        const QColor mid = mix(a, b, 0.5);
        QColor c = local < turn ? mix(a, mid, local / turn) : mix(mid, b, (local - turn) / (1 - turn));
        if (enabled && !pressed && t < 0.5)
            c = mix(c, Qt::white, (70 - 124 * t) / 255.0);
        return c;
    };

    // A soft gloss over the upper half lifts even a one-colour skin off its band.
    if (enabled && !pressed) {
        QLinearGradient gloss(body.topLeft(), QPointF(body.left(), body.center().y()));
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 8));
        p.save();
        p.setClipPath(outline);
        p.fillRect(QRectF(body.left(), body.top(), body.width(), body.height() / 2), gloss);
        p.restore();
    }

    const bool framed = enabled && (hover_ || pressed || mode_ == ModeFixed);
    p.setPen(QPen(framed ? accent : bottom.darker(170), framed ? 1.6 : 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    // Icon area above the caption; both move by a pixel while pressed.
    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    const Layout place = layout();
    p.setFont(place.font);
    const QFontMetrics fm(place.font);
    const int captionHeight = place.caption.height();
    if (!icon().isNull() && place.icon.width() > 0) {
        const QRect iconRect = place.icon.translated(shift);
        // The body under the icon from its top row to its bottom row: banded skins run from
        // dark to light and back within it.
        // The white icon's least and greatest contrast there.
        double least = 1e9, most = 0;
        const QColor ink = [&] {
            double captionWorst = 1e9;
            for (int k = 0; k <= 8; ++k) {
                const QColor under = bodyAt((iconRect.top() + iconRect.height() * k / 8.0 - body.top()) /
                                            body.height());
                least = std::min(least, Contrast(Qt::white, under));
                most = std::max(most, Contrast(Qt::white, under));
                captionWorst = std::min(captionWorst, Contrast(caption, under));
            }
            return captionWorst >= 3 ? caption : QColor(Qt::black);
        }();
        auto tinted = [&](const QColor& colour) {
            QPixmap pm = icon().pixmap(iconRect.size(), devicePixelRatioF());
            QPainter tint(&pm);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(pm.rect(), colour);
            tint.end();
            return pm;
        };
        if (enabled && most < 2.2) {
            // A light icon on a light body: drawn in the caption colour, or in black when
            // that is no better.
            p.drawPixmap(iconRect, tinted(ink));
        } else if (enabled && least < 3) {
            // Light and dark bands under one icon: the white icon gets a dark outline, so that
            // it reads on the light bands as well.
            const QPixmap outline = tinted(QColor(0, 0, 0, 200));
            for (const QPoint d : kAround)
                p.drawPixmap(iconRect.translated(d), outline);
            icon().paint(&p, iconRect, Qt::AlignCenter, QIcon::Normal);
        } else {
            icon().paint(&p, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        }
    }
    if (captionHeight) {
        const QRect textRect = place.caption.translated(shift);
        const QString shown = fm.elidedText(text(), Qt::ElideRight, textRect.width());
        const QColor under = bodyAt((textRect.center().y() - body.top()) / body.height());
        if (enabled && Contrast(caption, under) < 3) {
            // A caption too close to its body gets a thin halo of the opposite lightness.
            const QColor halo = Luminance(caption) > 0.35 ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 190);
            p.setPen(halo);
            for (const QPoint d : kAround)
                p.drawText(textRect.translated(d), Qt::AlignHCenter | Qt::AlignVCenter, shown);
        }
        p.setPen(caption);
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, shown);
    }
    if (hasFocus()) {
        p.setPen(QPen(caption, 1, Qt::DotLine));
        p.drawRoundedRect(body.adjusted(3, 3, -3, -3), std::max(0.0, radius - 3), std::max(0.0, radius - 3));
    }
}

} // namespace vendaro
