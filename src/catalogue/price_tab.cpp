/*
 * Creates the price tab's lists, grid, tip and timer, connects their signals to Main's handlers,
 * and defines those handlers. It also creates the category lists of two other tabs, because
 * LoadPrice fills all three together. Most handlers only pass the event on to the navigation
 * functions or a hook; cmdUpdate_Click runs the whole reload under the window lock. BuildPriceTab
 * has to run before a load whose result should appear in these widgets.
 */
#include "catalogue/price_tab.h"

#include "catalogue/navigation.h"
#include "catalogue/price.h"
#include "platform/flexgrid.h"
#include "platform/gradbutton.h"
#include "platform/picturebox.h"
#include "platform/yield.h"
#include "shell/busy.h"
#include "shell/cell_editor.h"
#include "shell/frm_update.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace vendaro {

namespace {

// A list to choose from (no typing) with its bold caption to the left; `top` is the box's.
QComboBox* listBox(Main& m, Main::Tab t, const char* name, const QString& caption, int labelLeft,
                   int labelWidth, int boxLeft, int boxWidth, int top)
{
    QLabel* label = m.addLabel(t, caption, labelLeft, top + 30, labelWidth, 255);
    label->setFont(BoldFont(9.75));
    label->setAlignment(Qt::AlignCenter);

    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    box->setMaxVisibleItems(20);
    m.placeOnTab(t, box, boxLeft, top, boxWidth, 315);
    return box;
}

} // namespace

void BuildPriceTab(Main& m)
{
    const QString category = QStringLiteral("Категория товара");
    m.Combo1 = listBox(m, Main::TabPrice, "Combo1", category, 120, 2175, 2340, 3495, 840);
    m.Combo2 = listBox(m, Main::TabPrice, "Combo2", QStringLiteral("Марка товара"), 6000, 1815,
                       7860, 3795, 840);

    m.Flex1 = new FlexGrid;
    m.Flex1->setObjectName(QStringLiteral("Flex1"));
    // One fixed heading row and one empty row below it, the same shape a load starts from.
    m.Flex1->setRows(2);
    SetUpPriceGrid(*m.Flex1);
    m.placeOnTab(Main::TabPrice, m.Flex1, 120, 1320, 11535, 5835);
    m.setWheelGrid(Main::TabPrice, m.Flex1);
    AttachCellEditor(m, celledit::kPrice, *m.Flex1);

    // A child of the window itself, not of the tab: ShowPriceTip works out its place in window
    // coordinates.
    m.PicTip = new PictureBox(&m);
    m.PicTip->setObjectName(QStringLiteral("PicTip"));
    m.PicTip->setBackColor(RGB(255, 255, 192));
    m.PicTip->setForeColor(RGB(0, 0, 0));
    QFont tipFont(QStringLiteral("Arial"));
    tipFont.setPointSizeF(9);
    m.PicTip->setDrawFont(tipFont);
    m.PicTip->hide();

    m.Timer1 = new QTimer(&m);
    m.Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds. The timer repeats, so its handler has to stop it.
    m.Timer1->setInterval(3000);

    // Filled by the price load; what a choice in them does belongs to their own tabs.
    m.Combo5 = listBox(m, Main::TabPricePrint, "Combo5", category, 3360, 2175, 5580, 3495, 1200);
    m.Combo9 = listBox(m, Main::TabConstructor, "Combo9", category, 240, 2175, 2460, 3495, 1200);

    // The activated signal comes only from the operator's choice. Clearing and refilling the lists
    // in code, as a load does, therefore does not run these handlers.
    QObject::connect(m.Combo1, &QComboBox::activated, &m, [&m] { m.Combo1_Click(); });
    QObject::connect(m.Combo2, &QComboBox::activated, &m, [&m] { m.Combo2_Click(); });
    QObject::connect(m.Flex1, &FlexGrid::MouseDown, &m,
                     [&m](int button, int shift, float x, float y) { m.Flex1_MouseDown(button, shift, x, y); });
    QObject::connect(m.Timer1, &QTimer::timeout, &m, [&m] { m.Timer1_Timer(); });
    // The button is not created here; it is connected only if it already exists when the tab is
    // built.
    if (m.cmdUpdate)
        QObject::connect(m.cmdUpdate, &QAbstractButton::clicked, &m, [&m] { m.cmdUpdate_Click(); });
}

void Main::cmdUpdate_Click()
{
    // The lock comes first, so it already holds when the yield gives the wait window a turn to
    // appear. LoadPrice expects both from its caller, and they are undone in reverse order.
    LockMain();
    ShowUpdate();
    YieldOnce();
    LoadPrice();
    HideUpdate();
    UnlockMain();
    YieldOnce();
}

void Main::Combo1_Click() { SelectPriceCategory(); }

void Main::Combo2_Click() { SelectPriceMarka(); }

void Main::Flex1_MouseDown(int button, int, float x, float y)
{
    // The column tested is that of the grid's current cell, not one worked out from x and y. An
    // order click goes to the hook and a name click to the tip; other buttons only cause the
    // repaint below.
    if (button == flex::LeftButton) {
        if (Flex1->Col() == price::ColZakaz)
            Call(App().hooks.ToggleZakazPrice);
        if (Flex1->Col() == price::ColName)
            ShowPriceTip(x, y);
    }
    Flex1->Refresh();
}

void Main::Timer1_Timer()
{
    Timer1->stop();
    PicTip->hide();
}

} // namespace vendaro
