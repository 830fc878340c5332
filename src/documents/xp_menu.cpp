/*
 * Draws and runs cascading popup menus in windows that do not take the focus. A clsXPMenu holds
 * the lines, measures them and paints them into a buffer that its frmXPMenu copies to the screen;
 * the window passes mouse moves and clicks back to it. Call Init first, then AddItem for each
 * line, then ShowMenu. Hovering highlights a line, opens its submenu and records the path in the
 * shared Tracking state, from which a click builds the command to run. Two timers per window and
 * an application-wide event filter close the menus when the user leaves.
 */
#include "documents/xp_menu.h"

#include "documents/action_menus.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace vendaro {

namespace {

constexpr int32_t kBackColour = 0xF7F8F9;
constexpr int32_t kFrameColour = 0x666666;
constexpr int32_t kStripColour = 0xD1D8D8;
constexpr int32_t kHilightFill = 0xD2BDB6;
constexpr int32_t kHilightLine = 0x6A240A;
const int32_t kArrowColour = RGB(0, 0, 200);

constexpr int kTopMargin = 3;
constexpr int kBottomMargin = 4;
constexpr int kSeparatorHeight = 9;
constexpr int kTextX = 32;
// The Marlett arrow "4": its em is square, so 9.75 pt measures 13 pixels wide and 10 pt
// stands 13 pixels high at 96 dpi; the glyph is a right-pointing triangle 4 wide and 7 high
// in the middle of its cell.
constexpr int kArrowMeasureWidth = 13;
constexpr int kArrowCellHeight = 13;

int32_t Whole(double x) { return RoundInt32(x).value_or(0); }

// The pointers do not own the windows: the frmXPMenu constructor adds itself and the destructor
// takes itself out, so KillAllMenus finds no dead window here.
std::vector<frmXPMenu*>& Registry()
{
    static std::vector<frmXPMenu*> windows;
    return windows;
}

QImage Banner(int height, const QString& word)
{
    QImage img(24, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(96, 140, 228));
    g.setColorAt(1, QColor(10, 36, 106));
    p.fillRect(img.rect(), g);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const QFontMetricsF fm(f);
    // Written bottom to top, the tops of the letters to the left, centred across the strip.
    p.translate(12 + fm.capHeight() / 2, height - 8);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), word);
    return img;
}

// The picture has to stay 16 by 16, because DrawMenu copies exactly that area into the icon
// column.
QImage Icon(bool printer)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor dark(64, 64, 64);
    if (printer) {
        p.fillRect(QRect(4, 1, 8, 5), Qt::white);          // paper in
        p.setPen(dark);
        p.drawRect(QRect(4, 1, 7, 5));
        p.fillRect(QRect(1, 6, 14, 6), QColor(176, 176, 176)); // body
        p.drawRect(QRect(1, 6, 13, 6));
        p.fillRect(QRect(12, 8, 2, 1), QColor(0, 160, 0));  // lamp
        p.fillRect(QRect(4, 10, 8, 5), Qt::white);         // paper out
        p.drawRect(QRect(4, 10, 7, 5));
        p.drawLine(6, 12, 9, 12);
    } else {
        p.setPen(dark);
        p.setBrush(QColor(220, 236, 255));
        p.drawEllipse(QRect(1, 1, 9, 9));
        p.setPen(QPen(dark, 2));
        p.drawLine(9, 9, 14, 14);
    }
    return img;
}

} // namespace

QImage XPImageList::picture(int number) const
{
    // Numbers start at 1. Number 0 or one past the end gives a null image, which DrawMenu tests
    // for before it paints.
    if (number < 1 || number > count())
        return {};
    return pictures_[static_cast<size_t>(number - 1)];
}

const XPImageList& MenuImageList()
{
    // Built on the first call, since the banners need fonts and so a running application. The
    // order of the adds fixes the numbers menus use: 1 and 2 are the banners, 3 the printer, 4 the
    // magnifier.
    static const XPImageList list = [] {
        XPImageList l;
        l.add(Banner(228, QStringLiteral("Документы")));
        l.add(Banner(100, QStringLiteral("Excel")));
        l.add(Icon(true));
        l.add(Icon(false));
        return l;
    }();
    return list;
}

// ---- tracking ----

namespace {

// Stands in for the active-window check: a press outside every menu window or the
// program losing activation turns the user away; the owner's hiding or minimising closes
// the menus at once.
class MenuWatcher : public QObject {
public:
    explicit MenuWatcher(XPMenuTracking& t) : t_(t)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) {
                    if (s != Qt::ApplicationActive)
                        t_.turnedAway = true;
                });
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // Qt delivers a press to the native window object as well as to the widget; the cast
            // lets only widgets count. The flag closes nothing itself: tmrActive_Timer picks it up
            // on its next tick.
            if (auto* w = qobject_cast<QWidget*>(obj); w && !qobject_cast<frmXPMenu*>(w->window()))
                t_.turnedAway = true;
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            // obj is not null, so equality with the owner also proves that the owner still exists
            // before it is dereferenced. Both tests are needed, as a minimised window can still
            // report itself visible.
            if (obj == t_.Owner.data() && (!t_.Owner->isVisible() || t_.Owner->isMinimized()))
                clsXPMenu::KillAllMenus();
            break;
        default:
            break;
        }
        // The filter just watches: returning false lets the event go on to its receiver, so the
        // press that dismisses a menu still acts where it landed.
        return false;
    }

private:
    XPMenuTracking& t_;
};

} // namespace

// One state serves all menus of the program. The watcher is made on the first call that finds an
// application object, because its constructor installs itself there.
XPMenuTracking& Tracking()
{
    auto& t = App().state<XPMenuTracking>();
    if (!t.watcher && qApp)
        t.watcher = std::make_unique<MenuWatcher>(t);
    return t;
}

// Joins the levels up to the first empty one: "A" and "B" give \\A\B\, and a line of the main
// menu, with no level filled, gives just the two backslashes.
QString XPMenuTracking::CommandPath() const
{
    QString path = QStringLiteral("\\\\");
    for (const QString& level : MenuPath) {
        if (level.isEmpty())
            break;
        path += level + QLatin1Char('\\');
    }
    return path;
}

// ---- the window ----

frmXPMenu::frmXPMenu(clsXPMenu* menu)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      XPMenuClass(menu)
{
    setObjectName(QStringLiteral("frmXPMenu"));
    // Showing a menu must not activate it, so that the owner stays the active window while the
    // user moves through the menus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves would arrive only while a button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(clsXPMenu::MenuFont());
    tmrActive = new QTimer(this);
    tmrActive->setInterval(500);
    connect(tmrActive, &QTimer::timeout, this, &frmXPMenu::tmrActive_Timer);
    tmrHover = new QTimer(this);
    tmrHover->setInterval(200);
    connect(tmrHover, &QTimer::timeout, this, &frmXPMenu::tmrHover_Timer);
    Registry().push_back(this);
}

frmXPMenu::~frmXPMenu()
{
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<frmXPMenu*>& frmXPMenu::windows() { return Registry(); }

void frmXPMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (picMenuBuffer.isNull())
        p.fillRect(rect(), ToQColor(kBackColour));
    else
        p.drawImage(0, 0, picMenuBuffer);
    ++paints_;
}

void frmXPMenu::mouseMoveEvent(QMouseEvent* e) { Form_MouseMove(static_cast<float>(e->position().y())); }

void frmXPMenu::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        pressedHere_ = true;
}

void frmXPMenu::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    Form_MouseUp(static_cast<float>(e->position().y()));
    // A click needs press and release in the same window, so a release whose press fell elsewhere
    // runs nothing. Form_MouseUp gets the release position first, because Form_Click finds its
    // line from upY.
    const bool click = pressedHere_ && rect().contains(e->position().toPoint());
    pressedHere_ = false;
    if (click)
        Form_Click();
}

void frmXPMenu::Form_MouseMove(float y)
{
    if (!XPMenuClass)
        return;
    auto& t = Tracking();
    t.HoverItem = XPMenuClass->GetHilightedItem(y);
    // Moves within the highlighted line end here, which spares a redraw and keeps its open submenu
    // from being closed and reopened.
    if (t.HoverItem == XPMenuClass->GetHilightNum())
        return;
    XPMenuClass->setHilightedItem(static_cast<int16_t>(t.HoverItem));
    // The hover timer starts with the first such move, so a menu the pointer has never entered is
    // not closed for being left.
    if (!tmrHover->isActive())
        tmrHover->start();
    // Comes after the highlight is set, because GetMenuPath accepts a line only up to the
    // highlighted number. Over a margin HoverItem is 0 and no text is recorded.
    GetMenuPath();
}

void frmXPMenu::Form_Click()
{
    if (!XPMenuClass)
        return;
    const int16_t item = XPMenuClass->GetHilightedItem(upY);
    if (!XPMenuClass->IsTextItem(item))
        return;
    // Unloading leaves the tracking state alone, so path and text can still be read afterwards.
    // They are copied before the command runs, since the command may open menus that change that
    // state.
    clsXPMenu::KillAllMenus();
    const auto& t = Tracking();
    const QString path = t.CommandPath();
    const QString text = t.LastItemText;
    RunMenuCommand(path, text);
}

// Follows the pointer from menu to menu by comparing names. From the main menu into submenu S the
// depth becomes 1 and MenuPath[0] takes LastItemText, which still holds the main menu's line
// because it is updated last. Returning from a deeper menu to the previous one lowers the depth,
// sets MenuDir to -1 and clears the level left; entering that same menu again restores both. Menus
// in one chain therefore need different names.
void frmXPMenu::GetMenuPath()
{
    if (!XPMenuClass)
        return;
    auto& t = Tracking();
    const QString name = XPMenuClass->GetMenuName();
    if (XPMenuClass->GetTypeMain()) {
        t.CurMenuName = name;
        t.PrevMenuName.clear();
        t.MenuDepth = 0;
        t.MenuDir = 0;
        for (auto& level : t.MenuPath)
            level.clear();
    }
    if (!(t.HoverItem > 0 && t.HoverItem <= XPMenuClass->GetHilightNum()))
        return;
    if (name != t.CurMenuName) {
        if (name != t.PrevMenuName) {
            t.MenuDepth += t.MenuDir == 0 ? 1 : -1;
        } else {
            t.MenuDepth += t.MenuDir == 0 ? -1 : 1;
            t.MenuDir = t.MenuDir == 0 ? -1 : 0;
        }
        // Nine levels at most; a chain deeper than that is not followed.
        t.MenuDepth = std::clamp<int16_t>(t.MenuDepth, 0, 8);
        if (t.MenuDir == 0) {
            if (t.MenuDepth >= 1)
                t.MenuPath[static_cast<size_t>(t.MenuDepth - 1)] = t.LastItemText;
        } else {
            t.MenuPath[static_cast<size_t>(t.MenuDepth)].clear();
        }
        t.PrevMenuName = t.CurMenuName;
        t.CurMenuName = name;
    }
    t.LastItemText = XPMenuClass->GetItemText(static_cast<int16_t>(t.HoverItem));
}

void frmXPMenu::tmrActive_Timer()
{
    if (!XPMenuClass)
        return;
    const auto& t = Tracking();
    // ownerSet tells an owner that has since been destroyed, which closes the menu, from a menu
    // that never had one, which stays open.
    const bool ownerGone = t.ownerSet && (!t.Owner || !t.Owner->isVisible() || t.Owner->isMinimized());
    if (!t.turnedAway && !ownerGone)
        return;
    XPMenuClass->KillPopupMenus();
    XPMenuClass->UnloadMenu();
}

bool frmXPMenu::cursorOver() const
{
    // Wayland tells no client where the pointer is on the screen: there the window's own
    // enter and leave events say whether the pointer is over it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return underMouse();
    return QApplication::topLevelAt(QCursor::pos()) == this;
}

void frmXPMenu::tmrHover_Timer()
{
    if (!XPMenuClass)
        return;
    auto& t = Tracking();
    if (cursorOver()) {
        t.HoverOutCount = 0;
        return;
    }
    // All windows share the count, but only the main menu's timer raises it, while a tick of any
    // menu under the pointer resets it. The fourth tick in a row outside closes everything, after
    // about 0.8 seconds at 200 ms each.
    if (XPMenuClass->GetTypeMain())
        ++t.HoverOutCount;
    if (t.HoverOutCount > 3)
        clsXPMenu::KillAllMenus();
}

// ---- the menu ----

clsXPMenu::clsXPMenu() = default;

clsXPMenu::~clsXPMenu()
{
    if (form_) {
        // Cut the link before hiding: the window's handlers and KillAllMenus skip a window without
        // a menu, so nothing reaches this half-destroyed object.
        form_->XPMenuClass = nullptr;
        form_->hide();
    }
}

// Measuring in Init and AddItem and drawing in DrawMenu must use this same font, or texts would no
// longer fit the computed width and line height.
QFont clsXPMenu::MenuFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11); // 8.25 pt at 96 dpi
    f.setBold(true);
    return f;
}

frmXPMenu& clsXPMenu::MenuForm()
{
    if (!form_)
        form_ = std::make_unique<frmXPMenu>(this);
    return *form_;
}

// Takes numbers from 1, so a highlight of 0 or -1 yields null. The pointer leads into Items and
// must not be kept across AddItem or Init.
const XPMenuItem* clsXPMenu::item(int n) const
{
    if (n < 1 || n > ItemCount)
        return nullptr;
    return &Items[static_cast<size_t>(n - 1)];
}

void clsXPMenu::Init(const QString& strMenuName, bool typMain1, const XPImageList* imageListBind,
                     bool typMainPic1, int16_t numMainPic1)
{
    // A menu rebuilt while on show would keep showing its old lines.
    if (IsShown) {
        KillPopupMenus();
        UnloadMenu();
    }
    MenuName = strMenuName;
    TypeMain = typMain1;
    TypeMainPic = typMainPic1;
    NumMainPic = numMainPic1;
    MenuForm().XPMenuClass = this;
    // Null keeps the list bound earlier. The menu holds just the pointer, so the list must outlive
    // it.
    if (imageListBind)
        ImageList = imageListBind;
    ItemHeight = Whole(QFontMetricsF(MenuFont()).lineSpacing());
    Items.clear();
    ItemCount = TextItemCount = SeparatorCount = 0;
    Hilight = 0;
    // A new list: the width of an earlier menu built in this object no longer counts.
    MenuWidth = 0;
}

// Appends a line and widens the menu if needed, without redrawing. The submenu is not owned and
// must live as long as the line, since hovering and KillPopupMenus call it.
void clsXPMenu::AddItem(const QString& Text, int32_t IconNum, bool Enabled1, bool bSeperator,
                        bool bPopupmenu, clsXPMenu* mnuSubitem)
{
    ++ItemCount;
    XPMenuItem it;
    it.IconNum = IconNum;
    it.Text = Text;
    it.bPopupmenu = bPopupmenu;
    it.mnuSubitem = mnuSubitem;
    it.bSeperator = bSeperator;
    it.Enabled = Enabled1;
    Items.push_back(it);
    if (bSeperator)
        ++SeparatorCount;
    else
        ++TextItemCount;
    // The text needs 43 pixels beside it and an arrow 21 more: a text 100 wide asks for 143, or
    // 164 with a submenu. The widest line sets MenuWidth.
    int32_t w = Whole(QFontMetricsF(MenuFont()).horizontalAdvance(Text) + 16 + 2 + 23 + 2);
    if (bPopupmenu)
        w = Whole(kArrowMeasureWidth + w + 8.0);
    if (w > MenuWidth)
        MenuWidth = w;
}

int16_t clsXPMenu::GetHilightNum() const { return static_cast<int16_t>(Hilight); }

QString clsXPMenu::GetItemText(int16_t itemNum) const
{
    const XPMenuItem* it = item(itemNum);
    return it ? it->Text : QString();
}

bool clsXPMenu::IsTextItem(int16_t itemNum) const
{
    const XPMenuItem* it = item(itemNum);
    return it && !it->bPopupmenu && !it->bSeperator && it->Enabled;
}

// These heights must match the steps in GetHilightedItem and DrawMenu, or hits and drawing drift
// apart. With ItemHeight 13, two texts and a separator give 3 + 21 + 21 + 9 + 4 = 58.
int32_t clsXPMenu::GetHeight() const
{
    int32_t h = kTopMargin;
    for (const XPMenuItem& it : Items)
        h += it.bSeperator ? kSeparatorHeight : ItemHeight + 8;
    return h + kBottomMargin;
}

int16_t clsXPMenu::GetHilightedItem(float y) const
{
    double top = kTopMargin;
    for (int i = 0; i < ItemCount; ++i) {
        const double h = Items[static_cast<size_t>(i)].bSeperator ? kSeparatorHeight : ItemHeight + 8;
        // Both ends count, and the upper line wins a shared border: with ItemHeight 13 the first
        // line covers 3 to 24, so y = 24 gives 1 and y = 25 gives 2. The margins give 0;
        // separators and disabled lines are reported like others.
        if (y >= top && y <= top + h)
            return static_cast<int16_t>(i + 1);
        top += h;
    }
    return 0;
}

void clsXPMenu::DrawMenu()
{
    frmXPMenu& form = MenuForm();
    const int width = MenuWidth;
    const int height = GetHeight();
    if (width <= 0 || height <= 0)
        return;
    const qreal dpr = form.screen() ? form.screen()->devicePixelRatio() : 1.0;
    QImage& buf = form.picMenuBuffer;
    // The buffer is sized in device pixels while drawing stays in logical ones: 100 wide at a
    // ratio of 1.5 makes 150. It is reallocated only when that size changes.
    if (buf.width() != qRound(width * dpr) || buf.height() != qRound(height * dpr)) {
        buf = QImage(qRound(width * dpr), qRound(height * dpr), QImage::Format_ARGB32_Premultiplied);
        buf.setDevicePixelRatio(dpr);
    }
    buf.fill(ToQColor(kBackColour));
    QPainter p(&buf);
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto box = [&p](int x1, int y1, int x2, int y2, int32_t colour) {
        p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), ToQColor(colour));
    };
    const auto outline = [&p](int x1, int y1, int x2, int y2, int32_t colour) {
        p.setPen(ToQColor(colour));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen paints one pixel beyond the rectangle's size, so the far corner is drawn
        // in by 1 and the outline ends exactly at x2, y2.
        p.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    };

    outline(0, 0, width - 1, height - 1, kFrameColour);
    box(1, 1, 24, height - 2, kStripColour);
    if (TypeMainPic) {
        // Moves the highlight's left edge from 3 to 28, clear of the banner and the dividing line
        // at 25.
        StripOffset = 25;
        p.setPen(ToQColor(kFrameColour));
        p.drawLine(25, 1, 25, height - 1);
    } else {
        StripOffset = 0;
    }

    const QImage side = TypeMainPic && ImageList ? ImageList->picture(NumMainPic) : QImage();
    p.setFont(MenuFont());
    int y = kTopMargin;
    for (int i = 0; i < ItemCount; ++i) {
        const XPMenuItem& it = Items[static_cast<size_t>(i)];
        int32_t iconBack = kStripColour;
        if (i + 1 == Hilight && !it.bSeperator && it.Enabled) {
            // Kept for setHilightedItem, which opens the submenu level with this line.
            HilightTop = y;
            box(StripOffset + 3, y, width - 4, y + ItemHeight + 8, kHilightFill);
            outline(StripOffset + 3, y, width - 4, y + ItemHeight + 8, kHilightLine);
            iconBack = kHilightFill;
        }
        if (ImageList && it.IconNum != 0) {
            const QImage icon = ImageList->picture(it.IconNum);
            if (!icon.isNull()) {
                // Centres 16 pixels in a line of ItemHeight + 8, since (ItemHeight + 8 - 16) / 2
                // is (ItemHeight - 8) / 2; for 13 that is 2.
                const QPoint at(6, y + (ItemHeight - 8) / 2);
                p.fillRect(QRect(at, QSize(16, 16)), ToQColor(iconBack));
                p.drawImage(at, icon, QRect(0, 0, 16, 16));
            }
        }
        if (!side.isNull()) {
            // Inside the frame: the banner never covers the frame's bottom line.
            const int rows = std::min(side.height() - 1, height - 2);
            p.drawImage(QPoint(1, 1), side, QRect(0, 0, side.width(), rows));
        }
        if (it.bPopupmenu) {
            const int ax = width - kArrowCellHeight - 4;
            const int ay = y + (ItemHeight - 8) / 2 + 2;
            // The triangle rows 1, 2, 3, 4, 3, 2, 1 pixels wide, centred in the cell.
            for (int r = 0; r < 7; ++r)
                p.fillRect(QRect(ax + 5, ay + 3 + r, 4 - std::abs(3 - r), 1), ToQColor(kArrowColour));
        }
        if (it.bSeperator) {
            p.setPen(ToQColor(kStripColour));
            // With a banner the integer division gives 25 / 10 = 2, so the line starts at 26, just
            // past the divider; without one it starts at 24.
            p.drawLine(24 + StripOffset / 10, y + 4, width - 2, y + 4);
            y += kSeparatorHeight;
        } else {
            p.setPen(ToQColor(it.Enabled ? QBColor(0) : QBColor(7)));
            p.drawText(QRect(kTextX, y + 4, std::max(0, width - kTextX), ItemHeight),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, it.Text);
            y += ItemHeight + 8;
        }
    }
    p.end();

    form.setFixedSize(width, height);
    form.update();
    // A menu that is not on show is drawn, never shown, by a redraw.
    if (IsShown && !form.isVisible())
        form.show();
}

void clsXPMenu::ShowMenu(int32_t x, int32_t y)
{
    if (IsShown || ItemCount == 0)
        return;
    frmXPMenu& form = MenuForm();
    auto& t = Tracking();
    // Only a main menu chooses the owner and resets the leaving flags; a submenu opened from it
    // goes on with the same state. An owner already set is kept.
    if (TypeMain) {
        if (!t.Owner) {
            QWidget* active = QApplication::activeWindow();
            t.Owner = active && !qobject_cast<frmXPMenu*>(active) ? active : static_cast<QWidget*>(App().main);
        }
        t.ownerSet = !t.Owner.isNull();
        t.turnedAway = false;
        t.HoverOutCount = 0;
    }
    // Kept above the window the menus belong to; on Wayland a popup is placed relative to it.
    if (t.Owner && t.Owner->window() != &form) {
        // Asking for the id forces the native window into being; before the first show
        // windowHandle() would otherwise be null and the parent could not be set.
        form.winId();
        if (QWindow* handle = form.windowHandle())
            handle->setTransientParent(t.Owner->window()->windowHandle());
    }
    form.move(x, y);
    // Must be set before DrawMenu, which sizes the window and makes it visible only when IsShown
    // is true.
    IsShown = true;
    DrawMenu();
    PopupOpen = false;
    form.tmrActive->start();
    // KillAllMenus passes over windows without this tag, that is, those that were never shown.
    form.Tag = QStringLiteral("XPMenu");
}

void clsXPMenu::MoveMenu(int32_t Lft, int32_t Tp) { MenuForm().move(Px(Lft), Px(Tp)); }

void clsXPMenu::setHilightedItem(int16_t item)
{
    // Item 0 is ignored, so the last highlight stays while the pointer crosses a margin.
    if (item == Hilight || item == 0)
        return;
    if (item == -1) {
        Hilight = -1;
        DrawMenu();
        return;
    }
    const XPMenuItem* it = this->item(item);
    if (!it)
        return;
    Hilight = item;
    KillPopupMenus();
    PopupOpen = false;
    // The redraw has to precede the submenu's opening, because it sets HilightTop. The submenu
    // overlaps this window by 5 pixels: at x = 200 and width 143 it opens at 338.
    DrawMenu();
    if (it->bPopupmenu && it->mnuSubitem && IsShown) {
        PopupOpen = true;
        if (it->mnuSubitem->IsVisible())
            return;
        const frmXPMenu& form = MenuForm();
        it->mnuSubitem->ShowMenu(form.width() + form.x() - 5, form.y() + HilightTop);
    }
    if (!it->Enabled)
        KillPopupMenus();
}

// Closes the open chain from its deepest menu upwards and leaves this menu open. The test against
// this stops a menu that lists itself as a submenu from recursing without end.
void clsXPMenu::KillPopupMenus()
{
    for (const XPMenuItem& it : Items) {
        if (it.bPopupmenu && it.mnuSubitem && it.mnuSubitem != this && it.mnuSubitem->IsVisible()) {
            it.mnuSubitem->KillPopupMenus();
            it.mnuSubitem->UnloadMenu();
        }
    }
}

// Hides the window but keeps it and the lines, so ShowMenu can bring the menu back without a new
// Init. A menu without a window does not get one made just to be hidden.
void clsXPMenu::UnloadMenu()
{
    if (form_) {
        form_->hide();
        form_->tmrActive->stop();
        form_->tmrHover->stop();
    }
    IsShown = false;
    Hilight = 0;
}

void clsXPMenu::KillAllMenus()
{
    // Works on a copy, since hiding sends events whose handlers might create or destroy menu
    // windows and so change the registry during the loop. A submenu already closed through its
    // parent may be unloaded again without effect.
    const std::vector<frmXPMenu*> windows = Registry();
    for (frmXPMenu* w : windows) {
        if (w->Tag != QLatin1String("XPMenu") || !w->XPMenuClass)
            continue;
        w->XPMenuClass->KillPopupMenus();
        w->XPMenuClass->UnloadMenu();
    }
}

} // namespace vendaro
