/*
 * Builds the firm page from the FirmFields table and copies its boxes to and from the settings
 * store. The same table gives each box its caption, its Main member and its key, so the page must
 * be built before either button handler reads the boxes.
 */
#include "shell/firm_tab.h"

#include "platform/settings_store.h"
#include "shell/main_window.h"
#include "shell/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vendaro {

namespace {

constexpr auto T = Main::TabFirm;

// "Сохранить" and "Загрузить" go through the keys in this order, the director first.
constexpr int kSaveOrder[] = {8, 0, 1, 2, 3, 4, 5, 6, 7};

} // namespace

void BuildFirmTab(Main& m)
{
    m.addPanel(T, QStringLiteral("Реквизиты фирмы"), 240, 600, 11415, 5280);
    int top = 1080;
    // Boxes step down by 435 from 1080: the one at index 8 starts at 4560 and ends at 4875, above
    // the buttons at 5160.
    for (const auto& f : FirmFields()) {
        QLabel* label = m.addLabel(T, QString::fromUtf8(f.caption), 480, top + 15, 1695, 285);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m.*f.box = m.addControl(T, new QLineEdit, f.boxName, 2400, top, 8880, 315);
        top += 435;
    }
    m.Command23 = m.addControl(T, new QPushButton(QStringLiteral("Сохранить")), "Command23", 8040, 5160, 1575, 375);
    m.Command24 = m.addControl(T, new QPushButton(QStringLiteral("Загрузить")), "Command24", 9705, 5160, 1575, 375);
    QObject::connect(m.Command23, &QPushButton::clicked, &m, [&m] { m.Command23_Click(); });
    QObject::connect(m.Command24, &QPushButton::clicked, &m, [&m] { m.Command24_Click(); });
}

void Main::Command23_Click()
{
    // One transaction: a store another program holds makes the window wait once at most, not
    // once a field.
    const auto& fields = FirmFields();
    std::vector<SettingEntry> entries;
    // A field whose index is not in kSaveOrder would be shown but neither saved nor loaded.
    for (int i : kSaveOrder)
        entries.push_back({kSectionFirm, QString::fromUtf8(fields[i].key), (this->*fields[i].box)->text()});
    SaveSettingEntries(kAppName, entries);
}

// Loading overwrites whatever is typed in the boxes, saved or not.
void Main::Command24_Click()
{
    const auto& fields = FirmFields();
    for (int i : kSaveOrder)
        (this->*fields[i].box)->setText(
            GetSetting(kAppName, kSectionFirm, QString::fromUtf8(fields[i].key), QString()));
}

} // namespace vendaro
