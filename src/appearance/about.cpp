/*
 * Paints the about box's pictures in code and scrolls its credits. Each activation of the window
 * has SetAbout lay pictures, texts, lines and gaps downwards into the off-screen image PicBuf_;
 * Timer1 then fires once and starts scrollTimer, whose ticks let ShowScroll copy a moving part of
 * that image to PicMain. The layout shares cursor_, the next free row, and setBufferHeight resizes
 * the image to follow it. Closing the box, or a nonzero Closing in the start-up state, ends the
 * scrolling.
 */
#include "appearance/about.h"
#include "platform/dialogs.h"

#include "appearance/clock.h"
#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "version.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace vendaro {

namespace {

// The box's client area and its controls, in twips.
constexpr int kWidth = 6390, kHeight = 2505;
// The side picture is 105 twips taller than the client area, so the window cuts off its lower
// edge.
constexpr int kSideWidth = 1260, kSideHeight = 2610;
// The main picture starts 25 twips inside the side picture (1235 against 1260) and covers that
// strip, because it is created later and so lies on top.
constexpr int kMainLeft = 1235, kMainWidth = 5159, kMainHeight = 2175;
constexpr int kScrollMs = 40;

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Nearest(double v) { return int(std::nearbyint(v)); }

// Width and height of a picture in the window's units.
double UnitsAcross(int px) { return Twips(px) / kAboutUnitX; }
double UnitsDown(int px) { return Twips(px) / kAboutUnitY; }

// Asked again at Timer1's shot and on every scroll tick, so the scroll also ends while the box is
// still open.
bool StartsScroll() { return App().state<StartupState>().Closing == 0; }

// Lines are drawn on the rectangle's own edge pixels, so the border falls inside the picture.
// Later colours overwrite the corners they share with earlier ones. Callers switch antialiasing
// off first to keep the lines one pixel sharp.
void Frame(QPainter& p, const QRect& r)
{
    // The two-pixel sunken border of the source pictures.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(64, 64, 64));
    p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QColor(212, 208, 200));
    p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
    p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
}

// A price tag with its hole, the program's sign.
QPainterPath Tag(const QRectF& r)
{
    QPainterPath tag;
    // The slanted corners and the hole scale with the height alone: a tag 48 by 30 has its point
    // 9.6 deep and a hole of radius 3.6.
    const double cut = r.height() * 0.32;
    tag.moveTo(r.left() + cut, r.top());
    tag.lineTo(r.right(), r.top());
    tag.lineTo(r.right(), r.bottom());
    tag.lineTo(r.left() + cut, r.bottom());
    tag.lineTo(r.left(), r.center().y());
    tag.closeSubpath();
    const double hole = r.height() * 0.12;
    tag.addEllipse(QPointF(r.left() + cut * 0.9, r.center().y()), hole, hole);
    // A point in the hole lies within both outlines and so counts as outside: the hole stays
    // unpainted and shows the background.
    tag.setFillRule(Qt::OddEvenFill);
    return tag;
}

} // namespace

AboutState& About() { return App().state<AboutState>(); }

QImage AboutTitlePicture()
{
    // A new QImage holds undefined pixels, so the gradient must cover the whole of it before
    // anything else is drawn.
    QImage img(272, 95, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(0, 112, 24));
    g.setColorAt(1, QColor(0, 48, 8));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawPath(Tag(QRectF(14, 26, 48, 30)));
    QFont big = FixedFont(27, true);
    p.setFont(big);
    // The dark copy goes first, two pixels right and down, and becomes the shadow of the white
    // text drawn over it.
    p.setPen(QColor(0, 24, 0));
    p.drawText(QRect(74, 14, 190, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vendaro"));
    p.setPen(Qt::white);
    p.drawText(QRect(72, 12, 190, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vendaro"));
    p.setFont(FixedFont(8, true));
    p.setPen(QColor(255, 255, 192));
    p.drawText(QRect(14, 64, 246, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("прайс · склад · заказы · документы"));
    p.setRenderHint(QPainter::Antialiasing, false);
    Frame(p, img.rect());
    return img;
}

QImage AboutBulletPicture()
{
    QImage img(22, 17, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 192, 0));
    p.drawPath(Tag(QRectF(3, 3.5, 16, 10)));
    return img;
}

QImage AboutEmblemPicture()
{
    QImage img(70, 70, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(28, 26), 36);
    g.setColorAt(0, QColor(64, 192, 64));
    g.setColorAt(1, QColor(0, 80, 0));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 0), 2));
    p.drawEllipse(QRectF(5, 5, 60, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(Tag(QRectF(16, 24, 38, 22)));
    p.setRenderHint(QPainter::Antialiasing, false);
    Frame(p, img.rect());
    return img;
}

QImage AboutSidePicture()
{
    QImage img(Px(kSideWidth), Px(kSideHeight), QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, img.width(), 0);
    g.setColorAt(0, QColor(0, 40, 0));
    g.setColorAt(1, QColor(0, 128, 16));
    p.fillRect(img.rect(), g);
    // A stack of goods under a tag, right of the name that runs down the left edge.
    p.setPen(QPen(QColor(0, 40, 0), 1));
    const QColor boxes[] = {QColor(192, 255, 192), QColor(255, 255, 192), QColor(175, 187, 201)};
    // Each box is 20 high and sits 22 above the one before, at y 132, 110 and 88; the middle one
    // is shifted 10 to the right.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(boxes[i]);
        p.drawRect(QRectF(30 + (i % 2) * 10, 132 - i * 22, 40, 20));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawPath(Tag(QRectF(38, 58, 40, 22)));
    // After the quarter turn the text runs downwards from (5, 12) with the letters' tops to the
    // right. The saved state is restored so that the frame is drawn in plain picture coordinates.
    p.save();
    p.translate(5, 12);
    p.rotate(90);
    p.setFont(FixedFont(14, true));
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QPointF(0, 0), QStringLiteral("VENDARO"));
    p.restore();
    p.setRenderHint(QPainter::Antialiasing, false);
    Frame(p, img.rect());
    return img;
}

void CentreOnOwner(QWidget& w)
{
    // Without an owner the widget stays where it is. The owner's frame counts, but only the client
    // size of w: an owner at x 100, 1000 wide, puts a box 426 wide at 100 + 574 / 2 = 387.
    if (const QWidget* owner = w.parentWidget()) {
        const QRect o = owner->frameGeometry();
        w.move(o.x() + (o.width() - w.width()) / 2, o.y() + (o.height() - w.height()) / 2);
    }
}

// Read from the settings at each call. An empty result means there is no page to open, and the
// callers treat it so: an empty credits line, a plain cursor, a click that does nothing.
QString AboutUrl()
{
    const QString text = GetSetting(kAppName, kSectionSetting, QStringLiteral("AboutUrl"), QString())
                             .trimmed();
    // Strict parsing makes a malformed address invalid instead of repairing it. A bare host name
    // without a scheme parses as a path, so the empty host below rejects it.
    const QUrl url(text, QUrl::StrictMode);
    // Only a web page: the label never starts a program or opens a local file.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return QString();
    return url.toString();
}

frmAbout::frmAbout(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    // Closing destroys the box with its child widgets and timers; the next ShowAbout has to build
    // another.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(kWidth), Px(kHeight));
    LeaveOutMinMaxButtons(*this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    Picture4 = new PictureBox(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setGeometry(0, 0, Px(kSideWidth), Px(kSideHeight));
    Picture4->setPicture(AboutSidePicture());

    PicMain = new PictureBox(this);
    PicMain->setObjectName(QStringLiteral("PicMain"));
    PicMain->setGeometry(Px(kMainLeft), 0, Px(kMainWidth), Px(kMainHeight));
    PicMain->setBackColor(RGB(0, 0, 0));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The label takes what is left under the main picture, 330 twips. Subtracting converted
    // pixels, not twips, keeps rounding from opening a gap between them.
    Label1->setGeometry(Px(kMainLeft), Px(kMainHeight), Px(kMainWidth),
                        Px(kHeight) - Px(kMainHeight));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(FixedFont(8, true));
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, QColor(64, 128, 255));
    Label1->setPalette(lp);
    OnClick(Label1, [this] { Label1_Click(); });

    // Kept as members because pictureName recognises a picture by its cache key, which only these
    // images and their unmodified copies share.
    Picture1 = AboutBulletPicture();
    Picture2 = AboutEmblemPicture();
    Picture3 = AboutTitlePicture();

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);
    scrollTimer = new QTimer(this);
    scrollTimer->setInterval(kScrollMs);
    // A coarse timer may drift by some five per cent, which would show as uneven scrolling.
    scrollTimer->setTimerType(Qt::PreciseTimer);
    connect(scrollTimer, &QTimer::timeout, this, [this] {
        if (stop_ || !StartsScroll()) {
            scrollTimer->stop();
            return;
        }
        ShowScroll();
    });
}

frmAbout::~frmAbout() = default;

// Negative, a tenth of the visible height: ShowScroll then draws the credits' top that many pixels
// below the edge of PicMain, so each round begins under a black band.
int frmAbout::restartOffset() const
{
    return Nearest(UnitsDown(PicMain->scaleHeight()) / -10.0);
}

QString frmAbout::pictureName(const QImage& picture) const
{
    if (picture.cacheKey() == Picture1.cacheKey())
        return QStringLiteral("Picture1");
    if (picture.cacheKey() == Picture2.cacheKey())
        return QStringLiteral("Picture2");
    if (picture.cacheKey() == Picture3.cacheKey())
        return QStringLiteral("Picture3");
    return QStringLiteral("?");
}

// Fits the image to the cursor: bufferUnits_ keeps 15 units per cursor step, and the pixel height
// is the cursor times kAboutUnitY, rounded and never below zero.
void frmAbout::setBufferHeight(int cursor)
{
    bufferUnits_ = cursor * 15;
    const int px = std::max(0, Nearest(bufferUnits_ * kAboutUnitY / 15.0));
    // Right after a reset the image is null with height 0, so a cursor still at 0 leaves it null.
    if (px == PicBuf_.height())
        return;
    // What is drawn stays; new rows are black.
    QImage next(bufWidth_, px, QImage::Format_RGB32);
    next.fill(Qt::black);
    if (!PicBuf_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, PicBuf_);
    }
    PicBuf_ = next;
}

// Finds the top left corner for an item. The named alignments use the cursor's row and then move
// the cursor by advance; "free" takes cx at the cursor's row, and an empty pos takes cx and cy,
// both leaving the cursor alone. An unknown name returns false and the callers add nothing.
bool frmAbout::place(const QString& pos, double width, int advance, int cx, int cy, QPoint& at)
{
    const double wb = UnitsAcross(bufWidth_);
    if (pos == QLatin1String("free") || pos.isEmpty()) {
        at = QPoint(cx, pos.isEmpty() ? cy : cursor_);
        return true;
    }
    // Widths are in units of 15 to the pixel, so dividing by 30 also halves them: a buffer of 5100
    // and an item of 4080 give x = 170 - 136 = 34.
    if (pos == QLatin1String("center"))
        at = QPoint(Nearest(wb / 30 - width / 30), cursor_);
    else if (pos == QLatin1String("left"))
        at = QPoint(0, cursor_);
    else if (pos == QLatin1String("right"))
        at = QPoint(Nearest(wb / 15 - width / 15 + 20), cursor_);
    else
        return false;
    cursor_ += advance;
    return true;
}

void frmAbout::AddPicture(const QImage& picture, int cx, int cy, uint32_t typPic,
                          const QString& pos)
{
    QPoint at;
    if (!place(pos, UnitsAcross(picture.width()), Nearest(UnitsDown(picture.height()) / 11.0),
               cx, cy, at))
        return;
    const int x = at.x(), y = at.y();
    calls_.push_back(QStringLiteral("picture %1 %2").arg(pictureName(picture), pos));
    // The image must be resized before any pixel pointer into it is taken, since resizing replaces
    // it.
    setBufferHeight(cursor_);
    // Both images need four-byte pixels for the loop below to read and write them as uint32_t.
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < picture.height(); ++row) {
        // Rows and columns outside the buffer are skipped: an overhanging picture is cut, and
        // nothing is written beyond the image's memory.
        if (y + row < 0 || y + row >= PicBuf_.height())
            continue;
        const auto* s = reinterpret_cast<const uint32_t*>(src.constScanLine(row));
        auto* d = reinterpret_cast<uint32_t*>(PicBuf_.scanLine(y + row));
        for (int col = 0; col < picture.width(); ++col) {
            if (x + col < 0 || x + col >= PicBuf_.width())
                continue;
            // The raster operation mixes source and destination; the top byte is then forced to
            // 0xFF, as RGB32 requires.
            d[x + col] = 0xFF000000u | (ApplyRop3(typPic, 0, s[col], d[x + col]) & 0xFFFFFFu);
        }
    }
}

void frmAbout::AddText(const QString& txt, int32_t txtColor, int txtSize, bool txtBold, int cx,
                       int cy, const QString& pos)
{
    const QFont font = FixedFont(txtSize, txtBold);
    const QFontMetrics fm(font);
    QPoint at;
    // The line height plus two pixels is the advance, and an empty text takes it too, so a missing
    // address still leaves a blank line.
    if (!place(pos, Twips(fm.horizontalAdvance(txt)), fm.height() + 2, cx, cy, at))
        return;
    calls_.push_back(QStringLiteral("text ") + txt);
    setBufferHeight(cursor_);
    // Opened only after setBufferHeight, which replaces the image a painter would be working on.
    QPainter p(&PicBuf_);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(ToQColor(txtColor));
    // drawText expects the baseline, so the ascent is added to the top row that place returned.
    p.drawText(QPoint(at.x(), at.y() + fm.ascent()), txt);
}

// Draws across the full buffer width at the cursor, then moves the cursor by the line's thickness.
// It does not resize the image; a null image is left alone because no painter can open on it.
void frmAbout::AddLine(int32_t lineColor, int lineWidth)
{
    calls_.push_back(QStringLiteral("line %1").arg(lineWidth));
    if (lineWidth > 0 && !PicBuf_.isNull()) {
        QPainter p(&PicBuf_);
        p.fillRect(QRect(0, cursor_, PicBuf_.width(), lineWidth), ToQColor(lineColor));
    }
    cursor_ += lineWidth;
}

// Only moves the cursor. The image follows at the next AddPicture or AddText, which adds the gap
// as black rows.
void frmAbout::AddSpace(int wSpace)
{
    calls_.push_back(QStringLiteral("space %1").arg(wSpace));
    cursor_ += wSpace;
}

// Starts from a clean state, so every call rebuilds the whole credits and sends the scroll back to
// its beginning.
void frmAbout::SetAbout()
{
    version_ = QStringLiteral(VENDARO_VERSION);
    step_ = 1;
    cursor_ = 0;
    offset_ = restartOffset();
    calls_.clear();
    PicMain->Cls();
    // Must be set before the first item: place aligns against this width and setBufferHeight
    // creates the image with it.
    bufWidth_ = PicMain->scaleWidth();
    PicBuf_ = QImage();
    bufferUnits_ = 0;

    const QString center = QStringLiteral("center"), free = QStringLiteral("free");
    auto text = [&](const QString& t, int colour) {
        AddText(t, QBColor(colour), 10, true, 0, 0, center);
    };
    AddPicture(Picture3, 0, 0, vbSrcCopy, center);
    AddSpace(17);
    text(QStringLiteral("Программа для автоматизации работы"), 9);
    text(QStringLiteral("в фирме продающей компьютеры или"), 9);
    text(QStringLiteral("другую бытовую технику!"), 9);
    AddSpace(15);
    AddLine(QBColor(2), 1);
    AddSpace(15);
    text(QStringLiteral("Разработчики:"), 15);
    AddSpace(15);
    const QString roles[4] = {
        QStringLiteral("Программирование: команда Vendaro"),
        QStringLiteral("Оформление: команда Vendaro"),
        QStringLiteral("Испытания: команда Vendaro"),
        QStringLiteral("Справка: команда Vendaro"),
    };
    // "free" does not move the cursor, so the bullet and its text share a row: the bullet is 22
    // pixels wide and the text starts at 25. AddSpace alone steps to the next row.
    for (int i = 0; i < 4; ++i) {
        AddPicture(Picture1, 0, 0, vbSrcCopy, free);
        AddText(roles[i], QBColor(15), 10, true, 25, 0, free);
        AddSpace(i < 3 ? 20 : 30);
    }
    AddLine(QBColor(2), 1);
    AddSpace(10);
    text(QStringLiteral("А также благодарность:"), 15);
    AddSpace(5);
    const QString thanks[3] = {
        QStringLiteral("нашим пользователям за их замечания,"),
        QStringLiteral("всем, кто испытывал программу,"),
        QStringLiteral("авторам свободных программ и библиотек."),
    };
    const int thanksSpace[3] = {5, 5, 10};
    for (int i = 0; i < 3; ++i) {
        text(thanks[i], 15);
        AddSpace(thanksSpace[i]);
    }
    AddLine(QBColor(2), 1);
    AddSpace(30);
    AddPicture(Picture2, 0, 0, vbSrcCopy, center);
    AddSpace(10);
    text(QStringLiteral("Vendaro v") + version_, 7);
    text(QStringLiteral("Все права защищены."), 7);
    text(QStringLiteral("Команда Vendaro"), 7);
    AddSpace(5);
    text(AboutUrl(), 7);
    // No address of the team is configured: its line stays empty.
    text(QString(), 7);
    AddSpace(50);
}

// Advances one step and repaints PicMain from scratch. With a step of 1 and a tick every 40 ms the
// credits move about 25 pixels a second.
void frmAbout::ShowScroll()
{
    offset_ += step_;
    // The wrap waits until the offset is more than 10 past the layout's end: with bufferUnits_ at
    // 9000 the end is 600, offset 610 is still shown and 611 restarts.
    if (offset_ > bufferUnits_ / 15.0 + 10)
        offset_ = restartOffset();
    PicMain->Cls();
    const int w = PicMain->scaleWidth(), h = PicMain->scaleHeight();
    // Rows above the buffer's top and below its bottom stay black.
    const int dy = offset_ < 0 ? -offset_ : 0, sy = offset_ < 0 ? 0 : offset_;
    if (dy < h && sy < PicBuf_.height())
        PicMain->BitBlt(0, dy, w, h - dy, PicBuf_, 0, sy);
}

// Runs before the box is first shown, so it appears already centred; the size it needs was fixed
// by the constructor.
void frmAbout::Form_Load()
{
    CentreOnOwner(*this);
    const QString url = AboutUrl();
    Label1->setText(url);
    Label1->setCursor(url.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

// Every activation restarts the credits. Both timers stop first, so a scroll already running does
// not continue beside the new one, and stop_ is cleared only once the new buffer is ready.
void frmAbout::Form_Activate()
{
    activated_ = true;
    Timer1->stop();
    scrollTimer->stop();
    SetAbout();
    stop_ = false;
    Timer1->start();
}

void frmAbout::Timer1_Timer()
{
    Timer1->stop();
    if (stop_ || !StartsScroll())
        return;
    // The first frame is drawn here, without waiting for a full scroll interval.
    ShowScroll();
    scrollTimer->start();
}

void frmAbout::Form_Unload()
{
    // Both timer handlers check this flag, so neither scrolls again until Form_Activate clears it.
    stop_ = true;
    Timer1->stop();
    scrollTimer->stop();
}

void frmAbout::Label1_Click()
{
    // The address is read afresh, so a click follows the current setting even if the label still
    // shows the one from Form_Load.
    const QString url = AboutUrl();
    if (url.isEmpty())
        return;
    // When a handler is set in the state it receives the address in place of the desktop's
    // browser.
    const auto& open = About().openUrl;
    if (open)
        open(QUrl(url));
    else
        QDesktopServices::openUrl(QUrl(url));
}

bool frmAbout::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void frmAbout::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Where the window system activates no window the box still shows its credits.
    activated_ = false;
    // The zero delay lets the event loop run first; if an activation arrives by then, the credits
    // are not built a second time. Tying the call to this box drops it if the box is destroyed
    // earlier.
    QTimer::singleShot(0, this, [this] {
        if (!activated_)
            Form_Activate();
    });
}

void frmAbout::closeEvent(QCloseEvent* e)
{
    // The scroll stops before the base class handles the close.
    Form_Unload();
    QWidget::closeEvent(e);
}

void ShowAbout()
{
    auto& a = About();
    // One box at a time: a second call brings the open one to the front. Being a child of the main
    // window, the box is destroyed with it.
    if (!a.box) {
        a.box = new frmAbout(App().main);
        a.box->Form_Load();
    }
    a.box->show();
    a.box->raise();
    a.box->activateWindow();
}

} // namespace vendaro
