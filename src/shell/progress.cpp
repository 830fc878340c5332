#include "shell/progress.h"

#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace vendaro {

namespace {

// The main window's three pictures lie on top of each other in the toolbar band.
constexpr int kMainBarLeft = 10080, kMainBarTop = 240, kMainBarWidth = 1695, kMainBarHeight = 375;

PictureBox* MainPicture(Main& main, const QString& name, bool visible)
{
    if (auto* p = main.findChild<PictureBox*>(name))
        return p;
    auto* p = new PictureBox(&main);
    p->setObjectName(name);
    p->setGeometry(Px(kMainBarLeft), Px(kMainBarTop), Px(kMainBarWidth), Px(kMainBarHeight));
    p->setForeColor(RGB(0, 0, 0));
    p->setVisible(visible);
    if (visible)
        p->raise();
    return p;
}

// What differs between the two bars; both copy their background, draw a filled bar in Arial
// and have a single border.
struct BarLook {
    int16_t bgMode;
    int32_t barColor;
    int16_t fontSize;
    int32_t textColor;
    int16_t drawMode;
};

QString barText(int percent) { return QString::number(percent) + QStringLiteral(" %"); }

void setBarFont(PictureBox& buf, const ProgressBarRec& rec)
{
    buf.setFontSize(rec.FontSize);
    buf.setForeColor(rec.TextColor);
    buf.setFontName(rec.FontName);
    buf.setFontBold(false);
}

void SetUpBar(ProgressBarRec& rec, const BarLook& look, PictureBox* target, PictureBox* buffer,
              PictureBox* background)
{
    rec.BgMode = look.bgMode;
    rec.BgCopy = 1;
    rec.BarColor = look.barColor;
    rec.Outline = 0;
    rec.FontSize = look.fontSize;
    rec.TextColor = look.textColor;
    rec.FontName = QStringLiteral("Arial");
    rec.Percent = 0;
    rec.BarDrawMode = look.drawMode;
    rec.Border = 1;
    rec.Target = target;
    rec.Buffer = buffer;
    rec.Background = background;
    // The hundred texts a pass shows are measured once here, not at every step.
    if (buffer) {
        setBarFont(*buffer, rec);
        for (int p = 0; p <= 100; ++p)
            buffer->TextWidth(barText(p));
    }
}

} // namespace

ProgressBarRec& Progress() { return App().state<ProgressState>().Progress; }

void DrawProgress(ProgressBarRec& rec)
{
    PictureBox* buf = rec.Buffer;
    PictureBox* target = rec.Target;
    if (!buf || !target)
        return;
    // Widths in twips as the bar is measured; the surfaces work in pixels.
    const double outerWidthTwips = Twips(buf->width());
    const int barTwips = int(std::nearbyint(outerWidthTwips / 100.0 * rec.Percent));
    const QString text = barText(rec.Percent);

    setBarFont(*buf, rec);
    buf->Cls();

    target->setBorderStyle(rec.Border);
    buf->setBorderStyle(rec.Border);

    const int textX = buf->scaleWidth() / 2 - buf->TextWidth(text) / 2;
    const int textY = buf->scaleHeight() / 2 - buf->TextHeight(text) / 2;

    if (rec.BgCopy == 1 && rec.Background) {
        const int w = Px(Twips(target->width()));
        const int h = Px(Twips(target->height()));
        int sx = 0, sy = 0;
        if (rec.BgMode == 1) {
            // The surface starts inside the border: take the block that lies behind it, so
            // the bar's background lines up with the picture around it.
            sx = target->x() + target->borderWidth();
            sy = target->y() + target->borderWidth();
        }
        buf->BitBlt(0, 0, w, h, *rec.Background, sx, sy, vbSrcCopy);
    }

    buf->setDrawMode(vbCopyPen);
    buf->setCurrentX(textX);
    buf->setCurrentY(textY);
    buf->Print(text);

    buf->setDrawMode(rec.BarDrawMode);
    const int barBottomTwips = Twips(buf->height()) - (rec.Border ? 75 : 15);
    buf->Line(0, 0, Px(barTwips), Px(barBottomTwips), rec.BarColor,
              rec.Outline == 0 ? PictureBox::FilledBox : PictureBox::Box);
    buf->setDrawMode(vbCopyPen);

    // Setting the picture clears the target to it; only the position is left to reset.
    target->setPicture(buf->image());
    target->setCurrentX(0);
    target->setCurrentY(0);
    YieldOnce();
}

void DrawPercent(int16_t percent)
{
    ProgressBarRec& bar = Progress();
    bar.Percent = percent;
    DrawProgress(bar);
}

void SetSplashProgress(ProgressBarRec& rec, PictureBox* target, PictureBox* buffer,
                       PictureBox* background)
{
    SetUpBar(rec, {1, QBColor(6), 10, QBColor(15), vbMergeNotPen}, target, buffer, background);
}

QImage MainProgressBackground(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0.0, QColor(0, 96, 0));
    g.setColorAt(0.5, QColor(0, 48, 0));
    g.setColorAt(1.0, QColor(0, 80, 0));
    p.fillRect(img.rect(), g);
    return img;
}

void InitMainProgress()
{
    if (!App().main)
        return;
    Main& main = *App().main;
    PictureBox* fon = MainPicture(main, QStringLiteral("PicFon"), false);
    PictureBox* buf = MainPicture(main, QStringLiteral("PicBuf"), false);
    PictureBox* target = MainPicture(main, QStringLiteral("PicMain"), true);
    if (fon->picture().isNull())
        fon->setPicture(MainProgressBackground(fon->scaleWidth(), fon->scaleHeight()));

    ProgressBarRec& rec = Progress();
    SetUpBar(rec, {0, QBColor(15), 12, QBColor(13), vbXorPen}, target, buf, fon);
    DrawProgress(rec);
}

} // namespace vendaro
