/*
 * Paints the splash picture in code and carries the program's start from the command line to the
 * main window. The constructor lays out the window and stores the argument text in the shared
 * StartupState; Form_Load tests the display, prepares the data folder, renders the artwork and
 * starts the timer. The first tick runs the loading steps, closes the splash and leaves the main
 * window shown, minimised or hidden. The stages pass data to each other through StartupState, so
 * they must run in that order, and a Form_Load that returns false never starts the timer.
 */
#include "shell/frm_logo.h"

#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/datafolder.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/progress.h"
#include "shell/startup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

namespace vendaro {

namespace {

StartupState& S() { return App().state<StartupState>(); }

// Sized in pixels, not points, because the artwork places its text at fixed pixel positions: a
// size that followed the screen's resolution would push the words into the drawings. The second
// family is the fallback when the first is not installed.
QFont ArtFont(int pixelSize, int weight)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    return f;
}

void DrawMonitor(QPainter& p, const QRectF& r)
{
    // Stand first, so the bezel covers its top.
    const double cx = r.center().x();
    QPainterPath stand;
    stand.moveTo(cx - 10, r.bottom() - 2);
    stand.lineTo(cx + 10, r.bottom() - 2);
    stand.lineTo(cx + 16, r.bottom() + 18);
    stand.lineTo(cx - 16, r.bottom() + 18);
    stand.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 134, 150));
    p.drawPath(stand);
    p.setBrush(QColor(150, 163, 178));
    p.drawRoundedRect(QRectF(cx - 34, r.bottom() + 16, 68, 6), 3, 3);

    p.setBrush(QColor(38, 46, 58));
    p.setPen(QPen(QColor(170, 184, 200), 1.5));
    p.drawRoundedRect(r, 7, 7);

    // The wider bottom margin leaves a strip of bezel for the small light drawn last. With the 150
    // x 104 rectangle that Artwork passes, the screen is 134 x 82 and the fifth row ends 66 below
    // its top, so the list fits; a much lower rectangle would let rows run over the bezel.
    const QRectF screen = r.adjusted(8, 8, -8, -14);
    QLinearGradient glow(screen.topLeft(), screen.bottomRight());
    glow.setColorAt(0.0, QColor(40, 170, 220));
    glow.setColorAt(1.0, QColor(20, 70, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(screen, 3, 3);

    // A price list on the screen: a title bar and rows of goods with prices.
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRect(QRectF(screen.left(), screen.top(), screen.width(), 10));
    p.setBrush(QColor(235, 120, 40));
    p.drawEllipse(QPointF(screen.right() - 7, screen.top() + 5), 2.5, 2.5);
    for (int i = 0; i < 5; ++i) {
        const double y = screen.top() + 17 + i * 11;
        p.setBrush(QColor(255, 255, 255, i % 2 ? 120 : 170));
        p.drawRect(QRectF(screen.left() + 6, y, screen.width() * 0.55, 5));
        p.setBrush(QColor(255, 214, 90, 200));
        p.drawRect(QRectF(screen.right() - 30, y, 24, 5));
    }
    p.setBrush(QColor(200, 220, 235));
    p.drawEllipse(QPointF(cx, r.bottom() - 7), 2, 2);
}

void DrawTower(QPainter& p, const QRectF& r)
{
    QLinearGradient side(r.topLeft(), r.topRight());
    side.setColorAt(0.0, QColor(70, 82, 98));
    side.setColorAt(1.0, QColor(44, 52, 64));
    p.setPen(QPen(QColor(170, 184, 200), 1.5));
    p.setBrush(side);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 30, 38));
    for (int i = 0; i < 2; ++i)
        p.drawRoundedRect(QRectF(r.left() + 6, r.top() + 10 + i * 12, r.width() - 12, 7), 1.5, 1.5);
    p.setBrush(QColor(90, 220, 120));
    p.drawEllipse(QPointF(r.center().x(), r.top() + 44), 4, 4);
    p.setBrush(QColor(255, 255, 255, 40));
    // Offsets are counted up from the bottom edge, the drives and the button down from the top. At
    // the height of 122 used here the button ends at 48 and the first slit starts at 74; a much
    // shorter case would make them overlap.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(r.left() + 8, r.bottom() - 48 + i * 7, r.width() - 16, 2));
}

void DrawKeyboard(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(170, 184, 200), 1.2));
    p.setBrush(QColor(52, 62, 76));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 165, 182));
    const int cols = 14;
    // Five pixels are kept free on each side: a width of 140 gives 130 / 14, about 9.3 per key, of
    // which 1.6 is the gap.
    const double kw = (r.width() - 10) / cols;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < cols; ++c)
            p.drawRoundedRect(QRectF(r.left() + 5 + c * kw, r.top() + 4 + row * 5.5, kw - 1.6, 4), 1, 1);
    // The long key starts after three columns and spans eight, which leaves three on the right as
    // well (3 + 8 + 3 = 14).
    p.drawRoundedRect(QRectF(r.left() + 5 + 3 * kw, r.top() + 4 + 3 * 5.5, 8 * kw - 1.6, 4), 1, 1);
}

void DrawMouse(QPainter& p, const QPointF& c)
{
    p.setPen(QPen(QColor(170, 184, 200), 1.2));
    p.setBrush(QColor(60, 72, 88));
    p.drawEllipse(c, 8, 11);
    p.drawLine(QPointF(c.x(), c.y() - 11), QPointF(c.x(), c.y() - 3));
}

// Thin board traces ending in pads: the parts the shop sells.
void DrawTraces(QPainter& p, int width)
{
    p.setPen(QPen(QColor(90, 200, 230, 45), 1.2));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) {
        const double y = 18 + i * 22;
        // The starts are staggered in a cycle of three, 0, 14 and 28 pixels, so the pads do not
        // line up in one column.
        const double x0 = width * 0.46 + (i % 3) * 14;
        QPainterPath t;
        t.moveTo(x0, y);
        t.lineTo(x0 + 40, y);
        t.lineTo(x0 + 52, y + 12);
        // Runs past the right edge so that the trace is cut off by the image and shows no line
        // end.
        t.lineTo(width + 10, y + 12);
        p.drawPath(t);
        p.setBrush(QColor(90, 200, 230, 60));
        p.drawEllipse(QPointF(x0, y), 2.5, 2.5);
        // Back to no brush before the next trace: drawPath would otherwise fill the area enclosed
        // by the open, bent line.
        p.setBrush(Qt::NoBrush);
    }
}

// The offer is taken out of the shared state before the box opens, so a second call would no
// longer find it there.
void TellUpgrade()
{
    MsgBox(UpgradeNoticeText(std::exchange(S().upgradeOffered, {})), vbInformation,
           QStringLiteral("Информация"));
}

} // namespace

// Only the background, halo, traces and lower band follow the given size; the devices and the
// texts stand at fixed pixels, so another size moves the backdrop but not them. Painting order is
// stacking order.
QImage frmLogo::Artwork(int width, int height)
{
    // A new QImage holds undefined pixels; the opaque background fill below covers all of them.
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bg(0, 0, width, height);
    bg.setColorAt(0.0, QColor(10, 26, 54));
    bg.setColorAt(0.6, QColor(14, 58, 88));
    bg.setColorAt(1.0, QColor(12, 84, 96));
    p.fillRect(img.rect(), bg);

    QRadialGradient halo(QPointF(width * 0.72, height * 0.38), width * 0.38);
    halo.setColorAt(0.0, QColor(60, 170, 220, 80));
    halo.setColorAt(1.0, QColor(60, 170, 220, 0));
    p.fillRect(img.rect(), halo);

    DrawTraces(p, width);

    DrawMonitor(p, QRectF(268, 34, 150, 104));
    DrawTower(p, QRectF(428, 56, 34, 122));
    DrawKeyboard(p, QRectF(270, 172, 140, 30));
    DrawMouse(p, QPointF(426, 192));

    // The wordmark.
    p.setFont(ArtFont(46, QFont::Bold));
    const QPointF mark(26, 104);
    QLinearGradient ink(0, 62, 0, 108);
    ink.setColorAt(0.0, QColor(255, 255, 255));
    ink.setColorAt(1.0, QColor(186, 226, 246));
    QPainterPath word;
    // The word is turned into an outline so that one shape can be filled twice: as a shadow
    // shifted by two pixels, then with the gradient.
    word.addText(mark, p.font(), QStringLiteral("Vendaro"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(word.translated(2, 2));
    p.setBrush(ink);
    p.drawPath(word);

    p.setBrush(QColor(243, 156, 18));
    p.drawRoundedRect(QRectF(28, 116, 64, 5), 2.5, 2.5);
    p.setPen(QColor(205, 228, 240));
    p.setFont(ArtFont(13, QFont::Normal));
    p.drawText(QPointF(28, 142), QStringLiteral("компьютеры и комплектующие"));
    p.drawText(QPointF(28, 160), QStringLiteral("прайс · склад · заказы"));

    // A darker band under the caption and the bar keeps the white text readable.
    QLinearGradient band(0, 218, 0, height);
    band.setColorAt(0.0, QColor(0, 0, 0, 0));
    band.setColorAt(0.25, QColor(0, 0, 0, 110));
    band.setColorAt(1.0, QColor(0, 0, 0, 150));
    p.fillRect(QRectF(0, 218, width, height - 218), band);
    p.setPen(QPen(QColor(243, 156, 18, 160), 1));
    // The half pixel centres the one-pixel pen on a single row; at a whole number antialiasing
    // would smear it over two.
    p.drawLine(QPointF(0, 224.5), QPointF(width, 224.5));
    return img;
}

frmLogo::frmLogo(const QString& commandLine, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmLogo"));
    // Stored before anything else can ask for it: Form_Load and the timer tick read the switches
    // from the shared state, not from this object.
    S().CommandLine = commandLine;
    setFixedSize(Px(7050), Px(4050));

    // Below the visible area: it only holds the artwork.
    Pic = new PictureBox(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setGeometry(0, Px(4050), Px(7110), Px(4110));
    Pic->hide();

    PicMain = new PictureBox(this);
    PicMain->setObjectName(QStringLiteral("PicMain"));
    PicBuf = new PictureBox(this);
    PicBuf->setObjectName(QStringLiteral("PicBuf"));
    for (PictureBox* p : {PicMain, PicBuf}) {
        // Both boxes share one place and size, and both go to SetSplashProgress; only PicMain
        // stays visible.
        p->setGeometry(Px(2280), Px(3720), Px(2775), Px(255));
        p->setBackColor(RGB(192, 192, 192));
    }
    PicBuf->hide();

    Label1 = new QLabel(QStringLiteral("Загрузка: Метаданные"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(BoldFont(8.25));
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->move(Px(2640), Px(3480));
    Label1->adjustSize();
    // The width is fixed up to the right edge of the bar (2280 + 2775), because later captions
    // only replace the text and do not resize the label.
    Label1->resize(Px(2280 + 2775) - Px(2640), Label1->height());

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmLogo::Timer1_Timer);
}

bool frmLogo::Form_Load()
{
    auto& s = S();
    // Stays non-zero until the tick has finished the chain; meanwhile the main window ignores
    // clicks on its tray icon.
    s.Starting = -1;
    // The ignore switch skips the test altogether. A failed test returns before the data folder is
    // touched.
    if (!IgnoreSwitch(s.CommandLine) && !DisplayTestPasses())
        return false;
    // An installed program's data folder is made or brought up to date before anything reads
    // it; a folder without the shop's lists is named, and the start goes on.
    s.upgradeOffered =
        PrepareDataFolder(s.installedShare ? s.installedShare() : InstalledShareFolder()).offered;
    CheckDataFolder();
    const bool hidden = HideSwitch(s.CommandLine);

    Pic->setPicture(Artwork(Pic->scaleWidth(), Pic->scaleHeight()));
    // Kept for paintEvent, and taken before show() so that the first paint already has the
    // picture.
    background_ = Pic->image();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Under the hide switch only the showing is skipped; the timer still starts and the whole
    // chain runs.
    if (!hidden)
        show();

    SetSplashProgress(Progress(), PicMain, PicBuf, Pic);
    DrawProgress(Progress());

    YieldOnce();
    // Started last, so the chain cannot begin during the yield above or before the progress bar
    // has its boxes.
    Timer1->start();
    return true;
}

void frmLogo::Timer1_Timer()
{
    // QTimer repeats by default; stopped first, it cannot start the chain again if a step lets
    // events through for longer than the interval.
    Timer1->stop();
    auto& s = S();
    const Hooks& h = App().hooks;

    InitStartup();
    // The rest is not isolated step by step, but a failure must not keep the window away.
    RunIsolated({
        {"LoadPrice", [this, &h] {
             Label1->setText(QStringLiteral("Загрузка: Прайс"));
             Call(h.LoadPrice);
         }},
        {"LoadSklad", [this, &h] {
             Label1->setText(QStringLiteral("Загрузка: Склад"));
             Call(h.LoadSklad);
         }},
        {"InitMainProgress", [] { LoadMain(); InitMainProgress(); }},
        {"FinishStartup", [] { FinishStartup(); }},
    });
    // Cleared before the main window appears, so that a click on the tray icon can bring it up
    // from here on.
    s.Starting = 0;
    close();

    Main& main = LoadMain();
    if (!HideSwitch(s.CommandLine))
        main.show();
    else if (!QSystemTrayIcon::isSystemTrayAvailable())
        main.showMinimized();   // without a tray there is nowhere else to live
    // The upgrade's notice comes once the operator sees the main window: at once, or under
    // "/hide" when the window is first brought up.
    if (!s.upgradeOffered.isEmpty())
        AfterShown(main, &TellUpgrade);
    // A close asked for during the start-up is carried out from the message loop.
    if (s.closePending)
        QTimer::singleShot(0, &RequestClose);
}

void frmLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Pic is a little larger than the window, so the picture drawn from the corner covers it fully
    // and the excess is clipped.
    p.drawImage(0, 0, background_);
}

void frmLogo::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // ActivationChange also arrives when the window loses activation; the second test lets only
    // the gain through.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        YieldOnce();
}

} // namespace vendaro
