// The price-print tab: the goods selection (step 1), the print parameters (step 2), the
// price-list workbook (step 3) and its print (step 4).
#include "publications/publications.h"

#include "documents/action_menus.h"
#include "platform/flexgrid.h"
#include "platform/yield.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vendaro {

namespace {

// Makes a push button of the price-print tab in the bold step font. The pointer is returned so
// that the builder can keep it in Main, where the click handlers find it.
QPushButton* Button(Main& m, const char* name, const QString& caption, int left, int top,
                    int width, int height)
{
    auto* b = m.addControl(Main::TabPricePrint, new QPushButton(caption), name, left, top, width,
                           height);
    b->setFont(BoldFont(9.75));
    return b;
}

// The whole-number value of a list item as the settings keep it; nothing for a text that is
// no 16-bit number.
void TakeNumber(const QComboBox* box, int index, int16_t& into)
{
    // A box with nothing chosen has index -1, and the setting then keeps its old value.
    if (!box || index < 0)
        return;
    bool ok = false;
    const int v = box->itemText(index).trimmed().toInt(&ok);
    // toInt accepts numbers wider than the setting. 40000 would parse, but the cast would turn it
    // into -25536, so the range is tested first.
    if (ok && v >= INT16_MIN && v <= INT16_MAX)
        into = int16_t(v);
}

// A step panel under the controls made before it (the boxes of the settings).
void Panel(Main& m, const QString& title, int left, int top, int width, int height)
{
    m.addPanel(Main::TabPricePrint, title, left, top, width, height)->lower();
}

} // namespace

// Creates the controls, stores them in Main and connects their signals last, once the pointers are
// set. Combo5 is not made here and is connected without a null test, so it must exist before this
// runs; Combo7 and Combo8 may be missing.
void BuildPricePrintTab(Main& m)
{
    const Main::Tab t = Main::TabPricePrint;
    Panel(m, QStringLiteral("Шаг №1    [Выбор товаров для печати]"), 3240, 840, 8415, 3000);
    QLabel* brand = m.addLabel(t, QStringLiteral("Марка товара"), 3360, 1710, 2175, 255);
    brand->setFont(BoldFont(9.75));
    brand->setAlignment(Qt::AlignCenter);
    // Starts empty: the brands come in when a category is picked in Combo5.
    m.Combo6 = m.addControl(t, new QComboBox, "Combo6", 5580, 1680, 3495, 315);
    m.Combo6->setEditable(false);
    m.Combo6->setMaxVisibleItems(20);

    auto* rules = new QGroupBox(QStringLiteral("Выбор"));
    m.placeOnTab(t, rules, 3360, 2160, 5715, 1560);
    // Two columns of four buttons, filled downwards. Index 5 lands in the right column at 6240,
    // 2460 + 1 * 300 = 2760.
    m.Option = AddSelectionRules(m, t, 1, 2535,
                                 [](int k) { return QPoint(k < 4 ? 3600 : 6240, 2460 + (k % 4) * 300); });
    m.Command11 = Button(m, "Command11", QStringLiteral("Выбор"), 9240, 2220, 2295, 420);
    m.Command12 = Button(m, "Command12", QStringLiteral("Очистить"), 9240, 2700, 2295, 420);
    m.Command26 = Button(m, "Command26", QStringLiteral("Очистить все"), 9240, 3180, 2295, 420);

    Panel(m, QStringLiteral("Текст"), 240, 840, 2880, 3000);
    Panel(m, QStringLiteral("Шаг №2    [Выбор параметров печати]"), 240, 3960, 11415, 1440);
    auto* info = new QGroupBox(QStringLiteral("Информация в прайсе"));
    m.placeOnTab(t, info, 360, 4260, 11175, 1080);
    m.Text11 = m.addControl(t, new QLineEdit(QStringLiteral("Самые низкие цены и отличное качество!")),
                            "Text11", 480, 4560, 10935, 315);
    m.Text12 = m.addControl(
        t, new QLineEdit(QStringLiteral("г. Москва, ул. Садовая, д. 12, тел. (495) 123-45-67")), "Text12",
        480, 4950, 10935, 315);

    Panel(m, QStringLiteral("Шаг №3    [Оформление прайса]"), 240, 5520, 5595, 1320);
    m.Command13 = Button(m, "Command13", QStringLiteral("Оформить"), 1920, 6000, 2235, 495);
    Panel(m, QStringLiteral("Шаг №4    [Распечатка готового прайса]"), 6060, 5520, 5595, 1320);
    m.Command14 = Button(m, "Command14", QStringLiteral("Печать"), 8760, 6000, 2235, 495);
    // activated fires for a choice made by the user, not when code refills a box or changes its
    // index, so filling the brand list does not set a brand range by itself.
    QObject::connect(m.Combo5, &QComboBox::activated, &m, [&m] { m.Combo5_Click(); });
    QObject::connect(m.Combo6, &QComboBox::activated, &m, [&m] { m.Combo6_Click(); });
    if (m.Combo7)
        QObject::connect(m.Combo7, &QComboBox::activated, &m, [&m] { m.Combo7_Click(); });
    if (m.Combo8)
        QObject::connect(m.Combo8, &QComboBox::activated, &m, [&m] { m.Combo8_Click(); });
    QObject::connect(m.Command11, &QPushButton::clicked, &m, [&m] { m.Command11_Click(); });
    QObject::connect(m.Command12, &QPushButton::clicked, &m, [&m] { m.Command12_Click(); });
    QObject::connect(m.Command26, &QPushButton::clicked, &m, [&m] { m.Command26_Click(); });
    QObject::connect(m.Command13, &QPushButton::clicked, &m, [&m] { m.Command13_Click(); });
    QObject::connect(m.Command14, &QPushButton::clicked, &m, [&m] { m.Command14_Click(); });
}

void Main::Combo5_Click() { SelectPrintCategory(); }

void Main::Combo6_Click() { SelectPrintMarka(); }

// Combo7 is used here before TakeNumber can test it, which is why the builder connects this
// handler only when the box exists.
void Main::Combo7_Click() { TakeNumber(Combo7, Combo7->currentIndex(), Settings().PrintFontSize); }

void Main::Combo8_Click() { TakeNumber(Combo8, Combo8->currentIndex(), Settings().PrintSheet); }

// The button at index k stands for mode k + 1, so the order of the buttons must match the modes of
// AutoSelect. Mode 0 means clearing everything, and one button is checked from the start so that a
// rule is chosen.
void Main::Command11_Click()
{
    int mode = 0;
    for (int k = 0; k < 8; ++k)
        if (Option[size_t(k)] && Option[size_t(k)]->isChecked())
            mode = k + 1;
    // Disabled before the yield, so that a click handled meanwhile cannot start the rule a second
    // time.
    Command11->setEnabled(false);
    YieldOnce();
    AutoSelect(mode);
    Command11->setEnabled(true);
}

// Takes the marks off the chosen range only. After a brand was chosen, the category heading lies
// above that range and keeps its mark.
void Main::Command12_Click()
{
    Command12->setEnabled(false);
    YieldOnce();
    AutoSelect(selection::kClearRange);
    Command12->setEnabled(true);
}

// Works without a range too, and leaves the chosen range in place, so a rule can be applied again
// at once.
void Main::Command26_Click() { AutoSelect(selection::kClearAll); }

void Main::Command14_Click() { ShowActionMenu(kMenuPrintPrice, Command14); }

} // namespace vendaro
