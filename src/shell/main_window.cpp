#include "shell/main_window.h"

#include "platform/flexgrid.h"
#include "platform/gradbutton.h"
#include "platform/listboxes.h"
#include "platform/process.h"
#include "platform/textnum.h"
#include "platform/tray.h"
#include "platform/yield.h"
#include "platform/dialogs.h"
#include "shell/datafolder.h"
#include "shell/files.h"
#include "shell/firm_tab.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/settings_tab.h"
#include "shell/startup.h"
#include "version.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vendaro {

namespace {

const char* const kTabCaptions[Main::TabCount] = {
    " Прайс", " Заказ", " Склад", " Клиенты", "Прайс-печать", " Настройки",
    " Модуль", " Журналы", " Фирма", " Ценники", "Проверка", " Конструктор"};

// The first row below the header rows of the grids that the wheel scrolls, by tab.
constexpr std::array<int, Main::TabCount> kWheelLowestRow = {1, -1, 2, -1, -1, -1,
                                                             -1, -1, -1, 1, 0, -1};

constexpr int32_t kDesignBackColor = RGB(0, 128, 0);
constexpr int32_t kTitleBarColor = RGB(0, 192, 0);

MainFrameState& Frame() { return App().state<MainFrameState>(); }

void Post(const QString& notice)
{
    if (App().hooks.PollDDE)
        App().hooks.PollDDE(notice);
}

// The tab captions all on one row, as the tab control of the old window showed them: the
// free width is shared out evenly instead of scrolling the row.
class TabStrip : public QTabBar {
public:
    explicit TabStrip(QWidget* parent = nullptr) : QTabBar(parent)
    {
        setUsesScrollButtons(false);
        setDrawBase(true);
        // A click on a tab gives the tab row the keyboard focus.
        setFocusPolicy(Qt::StrongFocus);
        // Connected before the tab control's own page switch: a focus left on the page that
        // goes would otherwise pass to the first control of the new page (an option button,
        // a check box), where one key would change it.
        connect(this, &QTabBar::currentChanged, this, [this] {
            QWidget* focus = window()->focusWidget();
            if (focus && focus != this && parentWidget() && parentWidget()->isAncestorOf(focus))
                setFocus(Qt::OtherFocusReason);
        });
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        const int available = parentWidget() ? parentWidget()->width() - 4 : width();
        int natural = 0, texts = 0;
        for (int i = 0; i < count(); ++i) {
            natural += QTabBar::tabSizeHint(i).width();
            texts += fontMetrics().horizontalAdvance(tabText(i));
        }
        if (natural <= available || count() == 0)
            return s;
        const int pad = std::max(4, (available - texts) / count());
        s.setWidth(fontMetrics().horizontalAdvance(tabText(index)) + pad);
        return s;
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        const int current = currentIndex();
        for (int i = 0; i < count(); ++i)
            if (i != current)
                drawTab(p, i);
        if (current >= 0)
            drawTab(p, current);
    }

private:
    // The shape by the style, the caption by ourselves: the style's caption margins are
    // wider than a tab of this row.
    void drawTab(QStylePainter& p, int index)
    {
        QStyleOptionTab opt;
        initStyleOption(&opt, index);
        const QString caption = opt.text;
        opt.text.clear();
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        QRect r = opt.rect;
        if (index != currentIndex())
            r.translate(0, style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &opt, this));
        const QPalette::ColorGroup group = isEnabled() && isTabEnabled(index) ? QPalette::Active
                                                                             : QPalette::Disabled;
        p.setPen(opt.palette.color(group, QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, caption);
        if (index == currentIndex() && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = r.adjusted(3, 3, -3, -2);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

class TabHost : public QTabWidget {
public:
    explicit TabHost(QWidget* parent) : QTabWidget(parent) { setTabBar(new TabStrip(this)); }

protected:
    // Its back colour (the colour number "BackColor", once set) fills what the tab row and
    // the pages leave free; until then the window shows through.
    void paintEvent(QPaintEvent* event) override
    {
        const QVariant back = property("BackColor");
        if (back.isValid())
            QPainter(this).fillRect(rect(), ToQColor(back.toInt()));
        QTabWidget::paintEvent(event);
    }
};

// A tab page whose controls are placed in the twips of the tab control: their pixel places
// follow wherever the tab control puts the page.
class TabPage : public QWidget {
public:
    explicit TabPage(QTabWidget* tabs) : tabs_(tabs) {}

    void place(QWidget* control, const QRect& twips)
    {
        control->setParent(this);
        items_.push_back({control, twips});
        layoutOne(control, twips, offset());
        control->show();
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutAll(); }
    void showEvent(QShowEvent*) override { layoutAll(); }

private:
    // Until the tab control has laid its pages out, the page is taken to start below the
    // tab row.
    QPoint offset() const
    {
        const QPoint at = mapTo(tabs_, QPoint(0, 0));
        if (at != QPoint(0, 0))
            return at;
        return QPoint(2, tabs_->tabBar()->sizeHint().height());
    }
    static void layoutOne(QWidget* w, const QRect& t, const QPoint& off)
    {
        w->setGeometry(Px(t.x()) - off.x(), Px(t.y()) - off.y(), Px(t.width()), Px(t.height()));
    }
    void layoutAll()
    {
        const QPoint off = offset();
        for (const auto& item : items_)
            if (item.control)
                layoutOne(item.control, item.twips, off);
    }

    struct Item {
        QPointer<QWidget> control;
        QRect twips;
    };
    QTabWidget* tabs_;
    std::vector<Item> items_;
};

// The window procedure: every wheel turn that reaches a control of the main window is looked
// at once, where it first arrives, and then goes on as usual.
class WindowProc : public QObject {
public:
    explicit WindowProc(Main& main) : QObject(&main), main_(&main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !event->spontaneous() || !main_)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != main_)
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        try {
            if (wheel->angleDelta().x() == 0)
                main_->WheelTurn(wheel->angleDelta().y(), wheel->modifiers(), wheel->buttons());
        } catch (...) {
            // Nothing may escape the window procedure.
        }
        return false;
    }

private:
    QPointer<Main> main_;
};

// Line pictures of the toolbar, drawn in white over a soft shadow so that any skin shows them.
QIcon ToolbarIcon(int kind)
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto draw = [&](const QColor& colour, QPointF shift) {
        p.save();
        p.translate(shift);
        p.setPen(QPen(colour, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(30);
        p.setFont(f);
        switch (kind) {
        case 0:  // import: an arrow into a tray
            p.drawLine(QPointF(24, 5), QPointF(24, 29));
            p.drawPolyline(QPolygonF({QPointF(14, 20), QPointF(24, 30), QPointF(34, 20)}));
            p.drawPolyline(QPolygonF({QPointF(7, 28), QPointF(7, 41), QPointF(41, 41), QPointF(41, 28)}));
            break;
        case 1: {  // update: a turning arrow
            p.drawArc(QRectF(9, 9, 30, 30), 40 * 16, 280 * 16);
            p.setBrush(colour);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({QPointF(30, 4), QPointF(42, 13), QPointF(29, 19)}));
            break;
        }
        case 2:  // help
        case 3:  // about
            p.drawEllipse(QRectF(5, 5, 38, 38));
            p.setPen(colour);
            p.drawText(QRectF(5, 5, 38, 38), Qt::AlignCenter,
                       kind == 2 ? QStringLiteral("?") : QStringLiteral("i"));
            break;
        }
        p.restore();
    };
    draw(QColor(0, 0, 0, 90), QPointF(1.5, 1.5));
    draw(Qt::white, QPointF(0, 0));
    p.end();
    return QIcon(pm);
}

} // namespace

EventHook::EventHook(QObject* watched, Fn fn) : QObject(watched), fn_(std::move(fn))
{
    watched->installEventFilter(this);
}

bool EventHook::eventFilter(QObject*, QEvent* e) { return fn_(e); }

void OnClick(QWidget* control, std::function<void()> handler)
{
    new EventHook(control, [control, handler = std::move(handler)](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton && control->rect().contains(me->position().toPoint()))
                handler();
        }
        return false;
    });
}

QFont BoldFont(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QIcon AppIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / 64.0, side / 64.0);
        QLinearGradient g(0, 0, 0, 64);
        g.setColorAt(0, QColor(40, 170, 40));
        g.setColorAt(1, QColor(0, 96, 0));
        p.setPen(QPen(QColor(0, 60, 0), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        // A screen on its stand with a price tag: a computer shop.
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(11, 12, 42, 28), 3, 3);
        p.drawLine(QPointF(32, 41), QPointF(32, 49));
        p.drawLine(QPointF(21, 51), QPointF(43, 51));
        p.setPen(QPen(QColor(90, 60, 0), 1.5));
        p.setBrush(QColor(255, 215, 0));
        QPainterPath tag;
        tag.moveTo(36, 30);
        tag.lineTo(50, 30);
        tag.lineTo(56, 37);
        tag.lineTo(50, 44);
        tag.lineTo(36, 44);
        tag.closeSubpath();
        p.drawPath(tag);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap MarkPicture()
{
    static const QPixmap picture = [] {
        QImage img(16, 16, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QPolygonF tick({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)});
        // The dark green shade under the bright stroke.
        p.setPen(QPen(QColor(0, 128, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(tick.translated(0.5, 0.8));
        p.setPen(QPen(QColor(0, 255, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(tick);
        p.end();
        return QPixmap::fromImage(img);
    }();
    return picture;
}

Main::Main(QWidget* parent) : QWidget(parent), backColor_(kDesignBackColor)
{
    setObjectName(QStringLiteral("Main"));
    // No closed list box of the program's windows takes the wheel.
    InstallListBoxRules();
    setWindowTitle(QStringLiteral("Вендаро"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Px(11910), Px(8265));
    setWindowIcon(AppIcon());
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    setFont(f);
    // The designed left edge; the settings put the window in its place.
    move(Px(45), 0);

    buildToolbar();

    SSTab1 = new TabHost(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(0, Px(840), Px(11895), Px(7335));
    for (const char* caption : kTabCaptions)
        SSTab1->addTab(new TabPage(SSTab1), QString::fromUtf8(caption));
    // Connected once the tabs are in: filling the control is no tab change.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = currentTab_;
        currentTab_ = index;
        SSTab1_Click(previous);
    });
    new EventHook(SSTab1->tabBar(), [this](QEvent* e) {
        if (e->type() == QEvent::FocusIn)
            SSTab1_GotFocus();
        // The wheel scrolls the current tab's grid (the window procedure has seen it by now);
        // it never changes tab.
        if (e->type() == QEvent::Wheel) {
            e->accept();
            return true;
        }
        return false;
    });

    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(300);
    connect(Timer3, &QTimer::timeout, this, &Main::Timer3_Timer);

    BuildSettingsTab(*this);
    BuildFirmTab(*this);
    buildOtherTabControls();
    buildTray();

    PicIco1 = new QLabel(this);
    PicIco1->setObjectName(QStringLiteral("PicIco1"));
    PicIco1->setGeometry(0, 0, Px(300), Px(300));
    PicIco1->setPixmap(MarkPicture());
    PicIco1->hide();
}

Main::~Main()
{
    // The window's own close, in the base destructor, moves the focus away; a list box losing
    // it would announce a choice to a handler of this half-destroyed window.
    for (QComboBox* box : findChildren<QComboBox*>())
        box->blockSignals(true);
}

void Main::buildToolbar()
{
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(0, 0, Px(11895), Px(800));
    Command1->setFlat(true);
    Command1->setAutoFillBackground(true);
    Command1->setEnabled(false);
    Command1->setFocusPolicy(Qt::NoFocus);

    struct ToolButton {
        GradButton* Main::*member;
        const char* name;
        int left;
        const char* caption;
        const char* tip;
    };
    const ToolButton buttons[] = {
        {&Main::cmdImport, "cmdImport", 120, "Импорт", "Импорт нового прайса с товаром."},
        {&Main::cmdUpdate, "cmdUpdate", 870, "Обнов.", "Обновление прайса."},
        {&Main::cmdHelp, "cmdHelp", 1620, "Помощь", "Помощь по программе."},
        {&Main::cmdAbout, "cmdAbout", 2375, "About", "Об авторах."},
    };
    int kind = 0;
    for (const auto& b : buttons) {
        auto* button = new GradButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(Px(b.left), Px(30), Px(735), Px(735));
        button->setText(QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setIcon(ToolbarIcon(kind++));
        // A toolbar button: the click acts, the keyboard focus stays where the work is.
        button->setFocusPolicy(Qt::NoFocus);
        this->*b.member = button;
    }
    connect(cmdImport, &QAbstractButton::clicked, this, [] { Call(App().hooks.Import); });
    connect(cmdHelp, &QAbstractButton::clicked, this, &Main::cmdHelp_Click);
    connect(cmdAbout, &QAbstractButton::clicked, this, &Main::cmdAbout_Click);
    setBackColor(backColor_);
}

void Main::buildTray()
{
    cSysTray1 = new QSystemTrayIcon(AppIcon(), this);
    cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
    cSysTray1->setToolTip(QStringLiteral("Vendaro v%1.%2")
                              .arg(VENDARO_VERSION_MAJOR)
                              .arg(VENDARO_VERSION_MINOR));
    // The tray's left click is the event that brings the window back; the others are
    // passed on with their own numbers and do nothing.
    connect(cSysTray1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::Trigger: cSysTray1_MouseEvent(1); break;
                case QSystemTrayIcon::DoubleClick: cSysTray1_MouseEvent(2); break;
                case QSystemTrayIcon::MiddleClick: cSysTray1_MouseEvent(3); break;
                case QSystemTrayIcon::Context: cSysTray1_MouseEvent(4); break;
                default: cSysTray1_MouseEvent(0); break;
                }
            });
    if (TrayAvailable())
        cSysTray1->show();
}

void Main::buildOtherTabControls()
{
    // Price print: font size and sheet.
    addLabel(TabPricePrint, QStringLiteral("Размер шрифта"), 480, 1230, 1455, 255);
    Combo7 = addControl(TabPricePrint, new QComboBox, "Combo7", 2040, 1200, 855, 315);
    Combo7->setEditable(true);
    addLabel(TabPricePrint, QStringLiteral("Лист"), 6300, 6090, 735, 255);
    Combo8 = addControl(TabPricePrint, new QComboBox, "Combo8", 7200, 6060, 855, 315);
    Combo8->setEditable(true);
    // A typed size or sheet number changes nothing; only a pick from the list does.
    PickOnlyListBox(Combo7);
    PickOnlyListBox(Combo8);

    // Module security level.
    auto* level = new QGroupBox(QStringLiteral("Уровень безопастности модуля"));
    placeOnTab(TabModule, level, 240, 5400, 11415, 1095);
    // One group, as on their frame: choosing one clears the other.
    Option9 = addControl(TabModule,
                         new QRadioButton(QStringLiteral(
                             "Запускаются подписанные модули и выводится предупреждение для неподписанных модулей.")),
                         "Option9", 480, 5700, 11055, 315);
    Option10 = addControl(TabModule, new QRadioButton(QStringLiteral("Запускаются все модули.")), "Option10",
                          480, 6060, 11055, 315);
    Option9->setChecked(true);

    // Price tags: the firm text.
    QLabel* firm = addLabel(TabCennic, QStringLiteral("Фирма"), 7920, 4470, 735, 255);
    QFont bold = firm->font();
    bold.setBold(true);
    firm->setFont(bold);
    Text27 = addControl(TabCennic, new QLineEdit, "Text27", 8640, 4440, 2415, 320);
    Text27->setFont(bold);
}

void Main::placeOnTab(Tab t, QWidget* control, int left, int top, int width, int height)
{
    static_cast<TabPage*>(page(t))->place(control, QRect(left, top, width, height));
}

QFrame* Main::addPanel(Tab t, const QString& title, int left, int top, int width, int height)
{
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Plain);
    panel->setStyleSheet(QStringLiteral("QFrame { color: #7a9a7a; background: #f6f8f6; }"));
    placeOnTab(t, panel, left, top, width, height);

    auto* bar = new QLabel(title);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFrameShape(QFrame::Box);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, ToQColor(kTitleBarColor));
    pal.setColor(QPalette::WindowText, Qt::black);
    bar->setPalette(pal);
    QFont f = bar->font();
    f.setBold(true);
    bar->setFont(f);
    placeOnTab(t, bar, left, top, width, 285);
    return panel;
}

QLabel* Main::addLabel(Tab t, const QString& caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    placeOnTab(t, label, left, top, width, height);
    return label;
}

void Main::setBackColor(int32_t colour)
{
    backColor_ = colour;
    const QColor c = ToQColor(colour);
    QPalette pal = Command1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Button, c);
        pal.setColor(group, QPalette::Window, c);
    }
    Command1->setPalette(pal);
    update();
}

void Main::setWheelGrid(Tab t, FlexGrid* grid) { wheelGrids_[t] = grid; }

void Main::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(backColor_));
}

void Main::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && isMinimized() && Frame().windowProc)
        MinimisePressed();
    QWidget::changeEvent(event);
}

void Main::MinimisePressed()
{
    // Without a tray the window could not be brought back: it stays a minimised window.
    if (TrayAvailable())
        Timer3->start();
}

void Main::SSTab1_Click(int previousTab)
{
    const int current = SSTab1->currentIndex();
    Post(TabNotice(current, previousTab));

    auto& s = Settings();
    if (current == TabSklad && s.SkladPromptDone == 0 && s.SkladDateOld == -1) {
        // Asked at most once per run, whatever the answer.
        s.SkladPromptDone = -1;
        Call(App().hooks.SkladDatePrompt);
    }
    if (current == TabControl)
        Call(App().hooks.ShowControlList);
}

void Main::SSTab1_GotFocus() { YieldOnce(); }

void Main::Timer3_Timer()
{
    // Not inside a long operation's yield: the timer comes again once the operation is over.
    if (LongOperationRunning())
        return;
    Timer3->stop();
    hide();
    // It comes back from the tray as a normal window.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    Post(QStringLiteral("Window Hide"));
}

void Main::cSysTray1_MouseEvent(int button)
{
    if (button != 1 || App().state<StartupState>().Starting != 0)
        return;
    show();
    raise();
    activateWindow();
    Post(QStringLiteral("Window Show"));
}

void Main::cmdHelp_Click()
{
    const auto& viewers = Frame().helpViewers;
    const QString help = HelpFile();
    if (!OpenHelp(help, viewers.empty() ? DefaultHelpViewers() : viewers))
        MsgBox(QStringLiteral("Не удалось открыть справку:\r\n%1\r\n"
                              "Пробовались программа рабочего стола по умолчанию (xdg-open) "
                              "и x-www-browser.")
                   .arg(help),
               vbOKOnly | vbExclamation, QStringLiteral("Внимание"));
}

void Main::cmdAbout_Click() { Call(App().hooks.About); }

bool Main::WheelTurn(int delta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // One notch, no key or mouse button held: anything else scrolls nothing.
    if (modifiers != Qt::NoModifier || buttons != Qt::NoButton || (delta != 120 && delta != -120))
        return false;
    const int tab = SSTab1->currentIndex();
    if (tab < 0 || tab >= TabCount || !wheelGrids_[tab])
        return false;
    FlexGrid* grid = wheelGrids_[tab];
    const auto top = WheelTopRow(tab, grid->TopRow(), grid->Rows(), Settings().ScrollStep, delta < 0);
    return top && grid->setTopRow(*top);
}

std::optional<int> WheelLowestRow(int tab)
{
    if (tab < 0 || tab >= Main::TabCount || kWheelLowestRow[tab] < 0)
        return std::nullopt;
    return kWheelLowestRow[tab];
}

std::optional<int> WheelTopRow(int tab, int topRow, int rowCount, int step, bool down)
{
    const auto lowest = WheelLowestRow(tab);
    if (!lowest)
        return std::nullopt;
    if (down)
        return std::min(topRow + step, rowCount - 1);
    return topRow >= step + *lowest ? topRow - step : *lowest;
}

QString TabNotice(int currentTab, int previousTab)
{
    return QStringLiteral("Click <Tab> cur=%1 prev=%2").arg(currentTab).arg(previousTab);
}

bool InstallWindowProc(Main& main)
{
    auto& f = Frame();
    if (f.windowProc)
        return true;
    f.windowProc = new WindowProc(main);
    qApp->installEventFilter(f.windowProc);
    return true;
}

void RemoveWindowProc(Main&)
{
    auto& f = Frame();
    if (!f.windowProc)
        return;
    qApp->removeEventFilter(f.windowProc);
    delete f.windowProc;
    f.windowProc = nullptr;
}

void RemoveTrayIcon()
{
    if (App().main && App().main->cSysTray1)
        App().main->cSysTray1->hide();
}

bool OpenHelp(const QString& file, const std::vector<HelpViewer>& viewers)
{
    for (const auto& viewer : viewers)
        if (viewer && viewer(file))
            return true;
    return false;
}

std::vector<HelpViewer> DefaultHelpViewers()
{
    return {
        [](const QString& file) { return OpenWithDefault(file); },
        [](const QString& file) { return StartDetached(QStringLiteral("x-www-browser"), {file}).ok; },
    };
}

} // namespace vendaro
