#include "shell/settings.h"

#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>

namespace vendaro {

namespace {

QString Get(const QString& section, const char* key, const QString& defaultValue = QString())
{
    return GetSetting(kAppName, section, QString::fromUtf8(key), defaultValue);
}

void Put(const QString& section, const char* key, const QString& value)
{
    // A failing write loses only this entry.
    SaveSetting(kAppName, section, QString::fromUtf8(key), value);
}

// A window edge in twips as a pixel position; nothing when it is out of reach.
std::optional<int> EdgePixels(double twips)
{
    return RoundInt32(twips / 15.0);
}

// "1" exactly sets the flag; any other text clears it.
int16_t Flag(const QString& text) { return text == QLatin1String("1") ? 1 : 0; }

} // namespace

SettingsState& Settings() { return App().state<SettingsState>(); }

const std::array<FirmField, 9>& FirmFields()
{
    static const std::array<FirmField, 9> fields = {{
        {"name", &Main::Text24, "Text24", "Фирма"},
        {"adress", &Main::Text23, "Text23", "Адрес"},
        {"tel", &Main::Text22, "Text22", "Тел."},
        {"pc", &Main::Text21, "Text21", "Р/с"},
        {"kc", &Main::Text20, "Text20", "Кор. счет"},
        {"bank", &Main::Text19, "Text19", "Банк"},
        {"inn", &Main::Text18, "Text18", "ИНН"},
        {"bik", &Main::Text17, "Text17", "БИК"},
        {"Директор", &Main::Text26, "Text26", "Директор"},
    }};
    return fields;
}

std::optional<int16_t> SettingNumber(const QString& text) { return RoundInt16(LeadingNumber(text)); }

QString NewKeySignature()
{
    QString s = QStringLiteral("&H");
    for (int i = 0; i < 3; ++i)
        s += QString::number(static_cast<qint64>(Int(QRandomGenerator::global()->generateDouble() * 10000000.0)));
    return s;
}

void LoadSettings()
{
    if (!App().main)
        LoadMain();
    Main& m = *App().main;
    auto& s = Settings();

    // 1. Run-time flags of this run.
    s.PrintFontSize = 6;
    s.PrintSheet = 1;
    s.SkladDateOld = 0;
    s.SkladPromptDone = 0;
    s.ClockBusy = 0;
    App().state<StartupState>().Closing = 0;

    // 2. The lists of the price-print tab.
    for (int size = 4; size <= 10; ++size)
        m.Combo7->addItem(QString::number(size));
    for (int sheet = 1; sheet <= 6; ++sheet)
        m.Combo8->addItem(QString::number(sheet));
    // The boxes show what the list is built with, as their design texts say.
    m.Combo7->setCurrentIndex(m.Combo7->findText(QString::number(s.PrintFontSize)));
    m.Combo8->setCurrentIndex(m.Combo8->findText(QString::number(s.PrintSheet)));

    // 3. The firm's requisites.
    for (const auto& f : FirmFields())
        (m.*f.box)->setText(Get(kSectionFirm, f.key));

    // 4. The percentages; the boxes keep the stored texts as they are.
    m.Text14->setText(Get(kSectionSetting, "НДС", QStringLiteral("20")));
    m.Text15->setText(Get(kSectionSetting, "НП", QStringLiteral("5")));
    m.Text25->setText(Get(kSectionSetting, "Наценка", QStringLiteral("15")));
    if (auto v = SettingNumber(m.Text14->text()))
        s.NdsPercent = *v;
    if (auto v = SettingNumber(m.Text15->text()))
        s.NpPercent = *v;
    if (auto v = SettingNumber(m.Text25->text()))
        s.NacenkaPercent = *v;

    // 5. The firm line of the price tags.
    m.Text27->setText(Get(kSectionSetting, "Ценник (фирма)"));

    // 6. Rows per wheel notch.
    m.Text28->setText(Get(kSectionSetting, "Scroll", QStringLiteral("1")));
    if (auto v = SettingNumber(m.Text28->text()))
        s.ScrollStep = *v;

    // 7. The window's place: the top edge by the leading number, the left edge only when the
    // entry is a number in the system's format.
    if (auto top = EdgePixels(LeadingNumber(Get(kSectionSetting, "FormTop", QStringLiteral("0")))))
        m.move(m.x(), *top);
    if (auto left = SystemNumber(Get(kSectionSetting, "FormLeft", QStringLiteral("0"))))
        if (auto px = EdgePixels(*left))
            m.move(*px, m.y());

    // 8. Module level, display flags and tips. A check box's change runs its handler too.
    if (Get(kSectionSetting, "levelBez", QStringLiteral("1")) == QLatin1String("1")) {
        m.Option9->setChecked(true);
        m.Option10->setChecked(false);
    } else {
        m.Option9->setChecked(false);
        m.Option10->setChecked(true);
    }
    s.VisNone = Flag(Get(kSectionSetting, "VisNone", QStringLiteral("1")));
    m.Check1->setChecked(s.VisNone == 1);
    s.VisNoneColor = Flag(Get(kSectionSetting, "VisNoneColor", QStringLiteral("1")));
    m.Check2->setChecked(s.VisNoneColor == 1);
    s.ShowTips = Flag(Get(kSectionSetting, "Tip", QStringLiteral("1")));
}

void SaveSettings()
{
    Main* m = App().main;
    const auto& s = Settings();

    Put(kSectionSetup, "Path", AppPath());
    Put(kSectionSetup, "KeySignature", NewKeySignature());
    if (m)
        for (const auto& f : FirmFields())
            Put(kSectionFirm, f.key, (m->*f.box)->text());
    if (m) {
        Put(kSectionSetting, "НДС", m->Text14->text());
        Put(kSectionSetting, "НП", m->Text15->text());
        Put(kSectionSetting, "Наценка", m->Text25->text());
        // The store folds letter case: this is the key that "Ценник (фирма)" reads.
        Put(kSectionSetting, "Ценник (Фирма)", m->Text27->text());
        Put(kSectionSetting, "FormTop", QString::number(Twips(m->y())));
        Put(kSectionSetting, "FormLeft", QString::number(Twips(m->x())));
        Put(kSectionSetting, "levelBez", m->Option9->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    Put(kSectionSetting, "VisNone", QString::number(s.VisNone));
    Put(kSectionSetting, "VisNoneColor", QString::number(s.VisNoneColor));
    Put(kSectionSetting, "Tip", QString::number(s.ShowTips));
    Put(kSectionSetting, "Scroll", QString::number(s.ScrollStep));
}

} // namespace vendaro
