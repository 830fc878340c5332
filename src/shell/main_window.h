#pragma once
// The main window. It holds the controls of every tab; each subsystem builds the controls of
// its own tabs and handles their events in its own folder.
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSystemTrayIcon;
class QTimer;
class QTreeWidget;

namespace vendaro {

class FlexGrid;
class GradButton;
class PictureBox;

class Main : public QWidget {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // Tab pages, in the order of the tab control.
    enum Tab { TabPrice, TabZakaz, TabSklad, TabKlient, TabPricePrint, TabSettings, TabModule,
               TabJournal, TabFirm, TabCennic, TabControl, TabConstructor, TabCount };
    QWidget* page(Tab t) const { return SSTab1->widget(t); }

    // Puts a control on a tab page at its place in twips inside the tab control, as the open
    // tab shows it; the place holds whatever the tab bar and frame take at the top.
    void placeOnTab(Tab t, QWidget* control, int left, int top, int width, int height);
    // placeOnTab for a new control that goes by its name.
    template <class W>
    W* addControl(Tab t, W* control, const char* name, int left, int top, int width, int height)
    {
        control->setObjectName(QString::fromLatin1(name));
        placeOnTab(t, control, left, top, width, height);
        return control;
    }
    // A panel under a green title bar, placed like placeOnTab; its controls go on the tab
    // page itself (placed over the panel).
    QFrame* addPanel(Tab t, const QString& title, int left, int top, int width, int height);
    // A plain label on a tab page.
    QLabel* addLabel(Tab t, const QString& caption, int left, int top, int width, int height);

    // The window's back colour, also that of the toolbar band (platform colour number).
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t colour);

    // The grid that the mouse wheel scrolls while a tab is current; each subsystem registers
    // its own. Only the tabs of the wheel table scroll.
    void setWheelGrid(Tab t, FlexGrid* grid);
    FlexGrid* wheelGrid(Tab t) const { return wheelGrids_[t]; }

    // ---- toolbar band ----
    QPushButton* Command1 = nullptr;   // the band itself: disabled, takes no clicks
    GradButton* cmdImport = nullptr;
    GradButton* cmdUpdate = nullptr;
    GradButton* cmdHelp = nullptr;
    GradButton* cmdAbout = nullptr;

    QTabWidget* SSTab1 = nullptr;
    QTimer* Timer3 = nullptr;          // the deferred hide to the tray
    QSystemTrayIcon* cSysTray1 = nullptr;

    // ---- settings tab ----
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLineEdit* Text14 = nullptr;       // НДС
    QLineEdit* Text15 = nullptr;       // НП
    QLineEdit* Text25 = nullptr;       // Наценка
    QLineEdit* Text28 = nullptr;       // wheel rows
    QPushButton* Command36 = nullptr;  // logo
    QComboBox* Combo10 = nullptr;      // button skin (appearance)
    QComboBox* Combo11 = nullptr;      // clock kind (appearance)
    QPushButton* Command25 = nullptr;  // background colour (appearance)

    // ---- appearance (appearance/) ----
    PictureBox* PicTime = nullptr;     // the clock, at the right end of the toolbar band
    QTimer* Timer4 = nullptr;          // the clock's tick
    void Combo10_Click();
    void Combo11_Click();
    void Command25_Click();
    void Timer4_Timer();
    void PicTime_MouseMove();

    // ---- firm tab ----
    QLineEdit* Text17 = nullptr;       // БИК
    QLineEdit* Text18 = nullptr;       // ИНН
    QLineEdit* Text19 = nullptr;       // Банк
    QLineEdit* Text20 = nullptr;       // Кор. счет
    QLineEdit* Text21 = nullptr;       // Р/с
    QLineEdit* Text22 = nullptr;       // Тел.
    QLineEdit* Text23 = nullptr;       // Адрес
    QLineEdit* Text24 = nullptr;       // Фирма
    QLineEdit* Text26 = nullptr;       // Директор
    QPushButton* Command23 = nullptr;  // Сохранить
    QPushButton* Command24 = nullptr;  // Загрузить

    // ---- other tabs, as far as the settings fill them ----
    QComboBox* Combo7 = nullptr;       // price print: font size
    QComboBox* Combo8 = nullptr;       // price print: sheet
    QRadioButton* Option9 = nullptr;   // module security: signed modules, warn on others
    QRadioButton* Option10 = nullptr;  // module security: every module
    QTreeWidget* TreeView1 = nullptr;  // modules (extensions/modules.cpp)
    QPushButton* Command17 = nullptr;  // Загрузить
    FlexGrid* FlexControl = nullptr;   // installation check (extensions/check.cpp)
    QPushButton* Command35 = nullptr;  // Обновить
    void Command17_Click();
    void Command35_Click();
    QLineEdit* Text27 = nullptr;       // price tags: firm text

    // ---- price tab (catalogue/price_tab.cpp) ----
    FlexGrid* Flex1 = nullptr;         // the price list
    QComboBox* Combo1 = nullptr;       // category
    QComboBox* Combo2 = nullptr;       // brand within the category
    PictureBox* PicTip = nullptr;      // the name tip, over the tab control
    QTimer* Timer1 = nullptr;          // hides the name tip
    QComboBox* Combo5 = nullptr;       // price print: category
    QComboBox* Combo9 = nullptr;       // configurator: category
    void cmdUpdate_Click();
    void Combo1_Click();
    void Combo2_Click();
    void Flex1_MouseDown(int button, int shift, float x, float y);
    void Timer1_Timer();

    // ---- warehouse tab (catalogue/sklad_tab.cpp) ----
    FlexGrid* FlexSklad = nullptr;     // the warehouse
    QLabel* Label9 = nullptr;          // "Категория товара"
    QComboBox* Combo4 = nullptr;       // category
    QPushButton* Command8 = nullptr;   // Обновить
    QPushButton* Command9 = nullptr;   // Сохранить
    QPushButton* Command7 = nullptr;   // Изменить: the outside record-file editor
    QPushButton* Command22 = nullptr;  // Журнал: the day into the sales book
    QPushButton* Command10 = nullptr;  // Добавить: goods income
    QPushButton* Command15 = nullptr;  // Дата
    QLabel* Label48 = nullptr;         // "Товаров на сумму:"
    QLineEdit* Text16 = nullptr;       // the stock value
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command15_Click();
    void Command22_Click();
    void Combo4_Click();

    // ---- order marks (orders/marks.cpp) ----
    QLabel* PicIco1 = nullptr;         // hidden holder of the mark picture
    void FlexSklad_MouseDown(int button, int shift, float x, float y);
    void Command10_Click();            // warehouse tab "Добавить": goods income

    // ---- order tab (orders/zakaz_tab.cpp) ----
    PictureBox* PicZakaz = nullptr;    // the order header
    FlexGrid* FlexZakaz = nullptr;     // the order
    QPushButton* Command5 = nullptr;   // Оформить
    QPushButton* cmdKlient = nullptr;  // Новый клиент
    QPushButton* Command21 = nullptr;  // Документы
    QPushButton* cmdZakazPrint = nullptr;
    QPushButton* cmdEditZakaz = nullptr;
    QPushButton* cmdZakazReset = nullptr;
    QPushButton* Command16 = nullptr;  // Сборка
    void Command5_Click();
    void cmdKlient_Click();
    void Command21_Click();
    void cmdZakazPrint_Click();
    void cmdEditZakaz_Click();
    void cmdZakazReset_Click();
    void Command16_Click();

    // ---- clients tab (orders/klient_tab.cpp) ----
    QComboBox* Combo3 = nullptr;       // saved-order keys, with its own completion
    QLineEdit* Text1 = nullptr;        // Клиент
    QLineEdit* Text2 = nullptr;        // Адрес
    QLineEdit* Text3 = nullptr;        // Тел.
    QLineEdit* Text4 = nullptr;        // Р/c
    QLineEdit* Text5 = nullptr;        // Кор. счет
    QLineEdit* Text6 = nullptr;        // Банк
    QLineEdit* Text7 = nullptr;        // ИНН
    QLineEdit* Text8 = nullptr;        // БИК
    QLineEdit* Text9 = nullptr;        // Дата, Время
    QPlainTextEdit* Text10 = nullptr;  // Примеч.
    QPushButton* Command2 = nullptr;   // Заказ
    QPushButton* Command6 = nullptr;   // Обновить
    QPushButton* Command3 = nullptr;   // Удалить
    QPushButton* Command4 = nullptr;   // Сброс
    QTimer* Timer5 = nullptr;          // the search pause
    void Combo3_KeyUp(int keyCode);
    void Combo3_Click();
    void Timer5_Timer();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();

    // ---- journals tab (catalogue/journals.cpp) ----
    QPushButton* Command18 = nullptr;  // income journal
    QPushButton* Command19 = nullptr;  // expense journal
    QPushButton* Command27 = nullptr;  // office expenses
    QPushButton* Command28 = nullptr;  // staff
    QPushButton* Command29 = nullptr;  // services
    QPushButton* Command30 = nullptr;  // notebook
    void Command18_Click();
    void Command19_Click();
    void Command27_Click();
    void Command28_Click();
    void Command29_Click();
    void Command30_Click();

    // ---- price-print tab (publications/print_tab.cpp) ----
    QComboBox* Combo6 = nullptr;       // price print: brand within the category
    QComboBox* Combo12 = nullptr;      // configurator: brand within the category
    std::array<QRadioButton*, 8> Option{};  // Option1 .. Option8: the selection rules
    QPushButton* Command11 = nullptr;  // Выбор
    QPushButton* Command12 = nullptr;  // Очистить
    QPushButton* Command26 = nullptr;  // Очистить все
    QLineEdit* Text11 = nullptr;       // the header's first line
    QLineEdit* Text12 = nullptr;       // the header's second line
    QPushButton* Command13 = nullptr;  // Оформить
    QPushButton* Command14 = nullptr;  // Печать
    void Combo5_Click();
    void Combo6_Click();
    void Combo7_Click();
    void Combo8_Click();
    void Command11_Click();
    void Command12_Click();
    void Command26_Click();
    void Command13_Click();
    void Command14_Click();

    // ---- price-tags tab (publications/cennic_tab.cpp) ----
    FlexGrid* FlexCennic = nullptr;    // the goods offered for tags
    QPushButton* Command32 = nullptr;  // Обновить
    QPushButton* Command42 = nullptr;  // Выбрать все
    QLabel* picCennic = nullptr;       // the preview of the chosen design
    QComboBox* cmbCennic = nullptr;    // the designs
    QCheckBox* Check3 = nullptr;       // "Цены в прайсе" instead of the price
    QPushButton* Command33 = nullptr;  // Оформить
    QPushButton* Command34 = nullptr;  // Печать
    void Command32_Click();
    void Command42_Click();
    void FlexCennic_MouseDown(int button, int shift, float x, float y);
    void FlexCennic_KeyPress(int& keyAscii);
    void cmbCennic_Click();
    void Command33_Click();
    void Command34_Click();

    // ---- constructor tab (publications/constructor_tab.cpp) ----
    std::array<QRadioButton*, 8> Option11_18{};  // Option11 .. Option18: the selection rules
    QPushButton* Command38 = nullptr;  // Выбор
    QPushButton* Command39 = nullptr;  // Очистить
    QPushButton* Command41 = nullptr;  // Очистить все
    QComboBox* Combo13 = nullptr;      // goods group
    QPushButton* Command37 = nullptr;  // Записать
    QLineEdit* Text29 = nullptr;       // the order e-mail
    QLineEdit* Text30 = nullptr;       // the site
    QPushButton* Command40 = nullptr;  // Оформить
    void Combo9_Click();
    void Combo12_Click();
    void Command38_Click();
    void Command39_Click();
    void Command41_Click();
    void Command37_Click();
    void Command40_Click();

    // ---- in-place cell editor (shell/cell_editor.cpp) ----
    QLineEdit* txtEditPrice = nullptr;
    QLineEdit* txtEditSklad = nullptr;
    QLineEdit* txtEditZakaz = nullptr;
    QLineEdit* txtEditCennic = nullptr;

    // ---- handlers of the frame ----
    void SSTab1_Click(int previousTab);
    void SSTab1_GotFocus();
    void Timer3_Timer();
    void cSysTray1_MouseEvent(int button);
    void cmdHelp_Click();
    void cmdAbout_Click();
    // The window procedure's wheel step: one wheel turn as it reached the window; true when
    // a grid was scrolled.
    bool WheelTurn(int delta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    // The window procedure's minimise step: the window was minimised by the operator.
    void MinimisePressed();

    // ---- settings tab (settings_tab.cpp) ----
    void Check1_Click();
    void Check2_Click();
    void Text14_Click();
    void Text15_Click();
    void Text25_Click();
    void Text28_Click();
    void Command36_Click();

    // ---- firm tab (firm_tab.cpp) ----
    void Command23_Click();
    void Command24_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolbar();
    void buildTray();
    void buildOtherTabControls();

    int32_t backColor_;
    int currentTab_ = 0;
    std::array<FlexGrid*, TabCount> wheelGrids_{};
};

// The new top row of a tab's grid after one wheel notch (down: towards the end of the grid),
// or nothing when that tab's grid does not scroll by the wheel.
std::optional<int> WheelTopRow(int tab, int topRow, int rowCount, int step, bool down);
// The lowest top row of the tab's grid (the first row below its header rows), or nothing.
std::optional<int> WheelLowestRow(int tab);

// The event notice of a tab change.
QString TabNotice(int currentTab, int previousTab);

// The window procedure: wheel scrolling by the current tab and hiding to the tray. True when
// it is in place.
bool InstallWindowProc(Main& main);
void RemoveWindowProc(Main& main);
// Takes the tray icon away at shut-down.
void RemoveTrayIcon();

// Opens the help file by the first viewer of the list that starts.
using HelpViewer = std::function<bool(const QString& file)>;
bool OpenHelp(const QString& file, const std::vector<HelpViewer>& viewers);
// The desktop's default program, then a web browser started by name.
std::vector<HelpViewer> DefaultHelpViewers();

// State of the frame.
struct MainFrameState {
    // Help viewers in the order they are tried; empty: DefaultHelpViewers. A test puts
    // recorders here.
    std::vector<HelpViewer> helpViewers;
    QPointer<QObject> windowProc;   // the event filter of InstallWindowProc
};

// Runs a function for every event of one object; its result says whether the event stops.
class EventHook : public QObject {
public:
    using Fn = std::function<bool(QEvent*)>;
    EventHook(QObject* watched, Fn fn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Fn fn_;
};

// A left click on a control that has no click of its own (a text box): the left button
// released over it.
void OnClick(QWidget* control, std::function<void()> handler);

// The program's icon, drawn at run time (window and tray).
QIcon AppIcon();
// The mark picture of PicIco1: a green tick, 16 x 16 pixels on a transparent ground (order
// marks, the chosen price tags, the present files of the installation check).
QPixmap MarkPicture();
// The bold "MS Sans Serif" of the forms' captions and headings, at a size in points.
QFont BoldFont(double points);

} // namespace vendaro
