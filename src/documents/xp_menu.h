#pragma once
// The program's own flat popup menu: one clsXPMenu is one menu, drawn into an off-screen
// buffer and shown in its own borderless window (frmXPMenu). A submenu is another clsXPMenu
// attached to an item; it must outlive the menus that refer to it.
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

namespace vendaro {

class clsXPMenu;

// The pictures the menus draw from, numbered from 1: two side banners and two icons.
class XPImageList {
public:
    void add(const QImage& picture) { pictures_.push_back(picture); }
    int count() const { return static_cast<int>(pictures_.size()); }
    // A null image for a number outside 1..count.
    QImage picture(int number) const;

private:
    std::vector<QImage> pictures_;
};

// The shared image list of the menus: 1, the "Документы" banner (24 x 228); 2, the "Excel"
// banner (24 x 100); 3, a printer icon; 4, a magnifier icon (16 x 16 each). Drawn once per
// program run.
const XPImageList& MenuImageList();

struct XPMenuItem {
    int32_t IconNum = 0;
    QString Text;
    bool bPopupmenu = false;
    clsXPMenu* mnuSubitem = nullptr;
    bool bSeperator = false;
    bool Enabled = true;
};

// The window of one menu. Frameless, above the main window, never in the task bar, never
// active and never grabbing the mouse, so that every menu on show gets its mouse moves.
class frmXPMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmXPMenu(clsXPMenu* menu);
    ~frmXPMenu() override;

    clsXPMenu* XPMenuClass = nullptr;
    QTimer* tmrActive = nullptr;  // 500 ms: closes the menu once the user turned away
    QTimer* tmrHover = nullptr;   // 200 ms: closes the menus once the mouse left them
    QImage picMenuBuffer;         // what DrawMenu drew; the window shows it
    float upY = 0;
    QString Tag = QStringLiteral("XPMenu");

    void GetMenuPath();

    void Form_MouseMove(float y);
    void Form_MouseUp(float y) { upY = y; }
    void Form_Click();
    void tmrActive_Timer();
    void tmrHover_Timer();
    // The pointer is over this window (the window under the cursor is this one).
    bool cursorOver() const;

    // Every menu window of the program, in the order made.
    static const std::vector<frmXPMenu*>& windows();
    // Ends of paints, for timing the first one.
    int paintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool pressedHere_ = false;
    int paints_ = 0;
};

// The tracking state shared by all menu windows.
struct XPMenuTracking {
    int32_t HoverItem = 0;
    QString CurMenuName, PrevMenuName;
    QString LastItemText;
    int16_t HoverOutCount = 0;
    int16_t MenuDepth = 0;
    std::array<QString, 9> MenuPath;
    int16_t MenuDir = 0;
    // Linux stand-ins for the active window check: the window the menus belong to (its
    // hiding or minimising closes them), and whether, since the last menu was shown, the
    // mouse was pressed outside every menu or the program lost activation.
    QPointer<QWidget> Owner;
    bool ownerSet = false;
    bool turnedAway = false;
    // The command path of the chain, as the click builds it: "\\" then each level and "\".
    QString CommandPath() const;
    // Watches the program's events for the above; last, so that it goes first.
    std::unique_ptr<QObject> watcher;
};
XPMenuTracking& Tracking();

class clsXPMenu {
public:
    clsXPMenu();
    ~clsXPMenu();
    clsXPMenu(const clsXPMenu&) = delete;
    clsXPMenu& operator=(const clsXPMenu&) = delete;

    void AddItem(const QString& Text, int32_t IconNum, bool Enabled1, bool bSeperator,
                 bool bPopupmenu, clsXPMenu* mnuSubitem);
    int16_t GetHilightNum() const;
    QString GetItemText(int16_t itemNum) const;
    QString GetMenuName() const { return MenuName; }
    bool GetTypeMain() const { return TypeMain; }
    bool IsTextItem(int16_t itemNum) const;
    bool IsVisible() const { return IsShown; }
    static void KillAllMenus();
    void KillPopupMenus();
    bool PopupShown() const { return PopupOpen; }
    void ShowMenu(int32_t x, int32_t y);
    void DrawMenu();
    int32_t GetHeight() const;
    int16_t GetHilightedItem(float y) const;
    void Init(const QString& strMenuName, bool typMain1, const XPImageList* imageListBind,
              bool typMainPic1, int16_t numMainPic1);
    void MoveMenu(int32_t Lft, int32_t Tp);
    void setHilightedItem(int16_t item);
    void UnloadMenu();

    // The window, made on first use.
    frmXPMenu& MenuForm();
    const std::vector<XPMenuItem>& items() const { return Items; }
    int32_t itemHeight() const { return ItemHeight; }
    int32_t menuWidth() const { return MenuWidth; }
    int32_t hilightTop() const { return HilightTop; }

    // The menu font: the nearest installed sans-serif bold at the pixel size of
    // "MS Sans Serif" 8.25 pt at 96 dpi.
    static QFont MenuFont();

private:
    const XPMenuItem* item(int n) const;

    QString MenuName;
    bool TypeMain = false;
    bool TypeMainPic = false;
    int16_t NumMainPic = 0;
    const XPImageList* ImageList = nullptr;
    std::unique_ptr<frmXPMenu> form_;
    std::vector<XPMenuItem> Items;
    int32_t ItemCount = 0;
    int32_t TextItemCount = 0, SeparatorCount = 0;
    int32_t MenuWidth = 0;
    int32_t ItemHeight = 0;
    int32_t Hilight = 0;
    int32_t HilightTop = 0;
    int16_t StripOffset = 0;
    bool IsShown = false;
    bool PopupOpen = false;
};

} // namespace vendaro
