/*
 * Lays out the settings tab at fixed twip coordinates and carries out what its check boxes, value
 * boxes and logo button do. BuildSettingsTab stores the controls in Main's members, which
 * LoadSettings and SaveSettings use directly, so it has to run before them. A changed check box
 * writes its flag to the shared Settings() record, while a click on a value box goes through
 * PromptValue, which sets the box and its variable together. The logo button hands the chosen file
 * to ReplaceLogo and turns the result into a message.
 */
#include "shell/settings_tab.h"

#include "platform/dialogs.h"
#include "platform/textnum.h"
#include "platform/whole_file.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace vendaro {

namespace {

constexpr auto T = Main::TabSettings;

QLineEdit* ValueBox(Main& m, const char* name, int left, int top)
{
    auto* box = m.addControl(T, new QLineEdit, name, left, top, 1095, 315);
    // Typing is blocked, so a user's number comes in through PromptValue, which applies the limit
    // and updates the variable along with the text.
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

QLabel* RightLabel(Main& m, const QString& caption, int left, int top, int width)
{
    QLabel* l = m.addLabel(T, caption, left, top, width, 285);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* WrappedLabel(Main& m, const QString& caption, int left, int top, int width, int height)
{
    QLabel* l = m.addLabel(T, caption, left, top, width, height);
    l->setWordWrap(true);
    return l;
}

QPushButton* Button(Main& m, const char* name, const QString& caption, int left, int top)
{
    return m.addControl(T, new QPushButton(caption), name, left, top, 1335, 375);
}

// The width suits the appearance panel: from 7200 a box of 4275 ends at 11475, and the panel ends
// at 5760 + 5895 = 11655, which leaves 180 twips.
QComboBox* EditableCombo(Main& m, const char* name, int left, int top)
{
    auto* combo = m.addControl(T, new QComboBox, name, left, top, 4275, 315);
    combo->setEditable(true);
    return combo;
}

} // namespace

LogoResult ReplaceLogo(const QString& chosen, const QString& logo, const QString& backup)
{
    // The chosen picture is read before the backup is written: it may be the backup itself.
    QFile source(chosen);
    if (!source.open(QIODevice::ReadOnly))
        return LogoResult::CopyFailed;
    const QByteArray picture = source.readAll();
    // readAll gives back whatever it got before an error, so the error state is what tells a
    // cut-off picture from a whole one. Nothing has been written at this point.
    if (source.error() != QFileDevice::NoError)
        return LogoResult::CopyFailed;
    // Without an old logo there is nothing to back up, and the backup step is skipped rather than
    // counted as a failure.
    if (FileExists(logo)) {
        QDir().mkpath(QFileInfo(backup).absolutePath());
        if (!CopyFileWhole(logo, backup))
            return LogoResult::BackupFailed;
    }
    QDir().mkpath(QFileInfo(logo).absolutePath());
    return WriteFileWhole(logo, picture) ? LogoResult::Replaced : LogoResult::CopyFailed;
}

void PromptValue(QLineEdit* box, int16_t& variable, double limit)
{
    bool cancelled = false;
    const QString answer = InputBox(QStringLiteral("Введите соответствующее значение"),
                                    QStringLiteral("Ввод"), box->text(), &cancelled);
    // A cancel keeps the value; an empty or non-numeric answer reads as 0.
    if (cancelled)
        return;
    // With the limit 1000, the answer "12.5" leaves 12.5 in the box and 12 in the variable (half
    // to even), "1500" gives 1000 in both and "-3" gives 0. The limits in use, 1000 and 200, fit
    // 16 bits, so the variable is set each time.
    box->setText(ShortestText(TakeLimitedNumber(answer, limit, variable)));
}

void BuildSettingsTab(Main& m)
{
    // Price grid display.
    m.addPanel(T, QStringLiteral("Настройка прайса"), 240, 600, 7080, 2055);
    m.placeOnTab(T, new QGroupBox(QStringLiteral("Отображение строк")), 360, 1005, 6840, 1470);
    m.Check1 = m.addControl(T, new QCheckBox(QStringLiteral("Показывать товар который помечен в прайсе как отсутствующий")),
                            "Check1", 540, 1380, 6600, 375);
    m.Check2 = m.addControl(T, new QCheckBox(QStringLiteral("Показывать такие строки светлыми")), "Check2",
                            540, 1860, 6600, 375);

    // Percentages.
    // Narrower than the panel above it: the appearance lists beside it need the room.
    m.addPanel(T, QStringLiteral("Настройка констант"), 240, 2880, 5280, 2055);
    // Each row names the Main member to fill, so that one loop can create a box and store it where
    // the click handlers and the settings code look for it.
    struct Row {
        QLineEdit* Main::*box;
        const char* name;
        const char* caption;
        int top;
    };
    const Row rows[] = {
        {&Main::Text14, "Text14", "НДС", 3360},
        {&Main::Text15, "Text15", "НП", 3840},
        {&Main::Text25, "Text25", "Наценка", 4320},
    };
    for (const Row& r : rows) {
        // The captions end at 1800 + 1875 = 3675, which is 165 twips before the boxes at 3840. The
        // captions are plain char literals and have to be read as UTF-8.
        RightLabel(m, QString::fromUtf8(r.caption), 1800, r.top + 15, 1875);
        m.*r.box = ValueBox(m, r.name, 3840, r.top);
        m.addLabel(T, QStringLiteral("%"), 5040, r.top + 15, 300, 285);
    }

    // Wheel rows and the firm logo.
    m.addPanel(T, QStringLiteral("Прочие настройки"), 7560, 600, 4095, 2055);
    WrappedLabel(m, QStringLiteral("Кол-во строк прокрутки (для мыши со скролом)"), 7740, 1020, 2535, 480);
    m.Text28 = ValueBox(m, "Text28", 10380, 1095);
    // The caption breaks after "фирмен-", as it was written to.
    const QString logoCaption = QStringLiteral("Выбор файла с фирмен- ным логотипом");
    // The width is measured in the window's own font: the first part of the caption and 4 pixels
    // to spare, turned into twips. The next word no longer fits, so the wrap falls at the space
    // after the hyphen. Changing the caption means changing this text too.
    const int logoWidth = Twips(m.fontMetrics().horizontalAdvance(QStringLiteral("Выбор файла с фирмен-")) + 4);
    WrappedLabel(m, logoCaption, 7740, 1740, logoWidth, 480);
    m.Command36 = Button(m, "Command36", QStringLiteral("Выбрать"), 10140, 1785);

    // Appearance: its lists and handlers come with the skins.
    // Wide enough for the longest skin and clock names.
    m.addPanel(T, QStringLiteral("Выбор внешнего вида."), 5760, 2880, 5895, 2055);
    m.addLabel(T, QStringLiteral("Вид кнопок"), 5940, 3375, 1215, 285);
    m.Combo10 = EditableCombo(m, "Combo10", 7200, 3345);
    m.addLabel(T, QStringLiteral("Цвет фона"), 5940, 3855, 1215, 285);
    m.Command25 = Button(m, "Command25", QStringLiteral("Выбрать"), 7200, 3810);
    m.addLabel(T, QStringLiteral("Вид часов"), 5940, 4335, 1215, 285);
    m.Combo11 = EditableCombo(m, "Combo11", 7200, 4305);

    // The toggled signal also comes when LoadSettings calls setChecked and the state changes.
    // LoadSettings sets the flag first, so the handler then writes the same value again. With the
    // window as context, the connections end with it and the captured reference does not outlive
    // it.
    QObject::connect(m.Check1, &QCheckBox::toggled, &m, [&m] { m.Check1_Click(); });
    QObject::connect(m.Check2, &QCheckBox::toggled, &m, [&m] { m.Check2_Click(); });
    // QLineEdit has no clicked signal of its own, hence the separate helper for the value boxes.
    OnClick(m.Text14, [&m] { m.Text14_Click(); });
    OnClick(m.Text15, [&m] { m.Text15_Click(); });
    OnClick(m.Text25, [&m] { m.Text25_Click(); });
    OnClick(m.Text28, [&m] { m.Text28_Click(); });
    QObject::connect(m.Command36, &QPushButton::clicked, &m, [&m] { m.Command36_Click(); });
}

void Main::Check1_Click() { Settings().VisNone = Check1->isChecked() ? 1 : 0; }
void Main::Check2_Click() { Settings().VisNoneColor = Check2->isChecked() ? 1 : 0; }
void Main::Text14_Click() { PromptValue(Text14, Settings().NdsPercent, kPercentLimit); }
void Main::Text15_Click() { PromptValue(Text15, Settings().NpPercent, kPercentLimit); }
void Main::Text25_Click() { PromptValue(Text25, Settings().NacenkaPercent, kPercentLimit); }
// LoadSettings takes the stored step without a limit, so the box may open with a number above 200;
// an answer that is not cancelled brings it into 0 to 200.
void Main::Text28_Click() { PromptValue(Text28, Settings().ScrollStep, kScrollLimit); }

void Main::Command36_Click()
{
    const QString attention = QStringLiteral("Внимание");
    MsgBox(QStringLiteral("Файл с логотипом должен иметь следующие параметры:\r\n"
                          "    1. в ширину 500 пикселей\r\n"
                          "    2. в высоту 80 пикселей\r\n"
                          "    3. прозрачный фон"),
           vbInformation, attention);
    YieldOnce();
    const QString chosen = OpenFileDialog(QStringLiteral("Открыть файл с логотипом"),
                                          QStringLiteral("Gif Image |*.gif"));
    YieldOnce();
    // An empty name, or one that is not an existing file, ends here without a message, before the
    // logo or its backup is touched.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;

    const QString backup = AppPath() + paths::kLogoBackup;
    switch (ReplaceLogo(chosen, AppPath() + paths::kLogo, backup)) {
    case LogoResult::Replaced:
        if (FileExists(backup))
            MsgBox(QStringLiteral("Файл с логотипом обновлен, а старый логотип\r\n"
                                  "сохранен в папке '\\baza\\backup'"),
                   vbInformation, attention);
        // The order view is rebuilt, so that its header shows the new logo.
        if (App().hooks.ExecDDE)
            App().hooks.ExecDDE(QStringLiteral("Zakaz_Reset"));
        break;
    case LogoResult::BackupFailed:
        MsgBox(QStringLiteral("Файл с логотипом не обновлен:\r\n"
                              "не удалось сохранить старый логотип в папке '\\baza\\backup'"),
               vbExclamation, attention);
        break;
    // An unreadable picture and a logo that could not be written both arrive here. In the second
    // case an existing old logo has already been copied to the backup.
    case LogoResult::CopyFailed:
        MsgBox(QStringLiteral("Файл с логотипом не обновлен:\r\nне удалось скопировать ") + chosen,
               vbExclamation, attention);
        break;
    }
}

} // namespace vendaro
