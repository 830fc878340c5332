#include "shell/settings.h"

#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>

#include <algorithm>

namespace vendaro {

namespace {

QString Get(const QString& section, const char* key, const QString& defaultValue = QString())
{
    return GetSetting(kAppName, section, QString::fromUtf8(key), defaultValue);
}

// A window edge in twips as a pixel position; nothing when it is out of reach.
std::optional<int> EdgePixels(double twips)
{
    return RoundInt32(twips / 15.0);
}

// "1" exactly sets the flag; any other text clears it.
int16_t Flag(const QString& text) { return text == QLatin1String("1") ? 1 : 0; }

// The entries not written and why, one line each.
QString NotWrittenText(const SettingsNotWritten& lost)
{
    QString text = QStringLiteral("Не записаны в файл настроек %1 (%2):")
                       .arg(QDir::toNativeSeparators(SettingsStorePath()), lost.reason);
    for (const SettingEntry& e : lost.entries)
        text += QStringLiteral("\n  %1: %2").arg(e.section, e.key);
    return text;
}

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

double TakeLimitedNumber(const QString& text, double limit, int16_t& variable)
{
    const double v = std::clamp(LeadingNumber(text), 0.0, limit);
    if (auto whole = RoundInt16(v))
        variable = *whole;
    return v;
}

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

    // 4. The percentages, kept within the limits of their prompt: a box keeps its stored text
    // unless the limit changed the value, and then shows the limit.
    const auto percent = [](QLineEdit* box, const char* key, const QString& defaultValue,
                            int16_t& variable) {
        const QString stored = Get(kSectionSetting, key, defaultValue);
        const double v = TakeLimitedNumber(stored, kPercentLimit, variable);
        box->setText(v == LeadingNumber(stored) ? stored : ShortestText(v));
    };
    percent(m.Text14, "НДС", QStringLiteral("20"), s.NdsPercent);
    percent(m.Text15, "НП", QStringLiteral("5"), s.NpPercent);
    percent(m.Text25, "Наценка", QStringLiteral("15"), s.NacenkaPercent);

    // 5. The firm line of the price tags.
    m.Text27->setText(Get(kSectionSetting, "Ценник (фирма)"));

    // 6. Rows per wheel notch, as stored: a step beyond its prompt's limits does no harm, the
    // wheel keeps within the grid.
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

    std::vector<SettingEntry> entries;
    const auto put = [&](const QString& section, const char* key, const QString& value) {
        entries.push_back({section, QString::fromUtf8(key), value});
    };
    put(kSectionSetup, "Path", AppPath());
    put(kSectionSetup, "KeySignature", NewKeySignature());
    if (m)
        for (const auto& f : FirmFields())
            put(kSectionFirm, f.key, (m->*f.box)->text());
    if (m) {
        put(kSectionSetting, "НДС", m->Text14->text());
        put(kSectionSetting, "НП", m->Text15->text());
        put(kSectionSetting, "Наценка", m->Text25->text());
        // The store folds letter case: this is the key that "Ценник (фирма)" reads.
        put(kSectionSetting, "Ценник (Фирма)", m->Text27->text());
        put(kSectionSetting, "FormTop", QString::number(Twips(m->y())));
        put(kSectionSetting, "FormLeft", QString::number(Twips(m->x())));
        put(kSectionSetting, "levelBez", m->Option9->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    put(kSectionSetting, "VisNone", QString::number(s.VisNone));
    put(kSectionSetting, "VisNoneColor", QString::number(s.VisNoneColor));
    put(kSectionSetting, "Tip", QString::number(s.ShowTips));
    put(kSectionSetting, "Scroll", QString::number(s.ScrollStep));

    // One transaction that waits for a busy store once at most; a failing entry loses only
    // itself, and what is lost is named.
    const SettingsNotWritten lost = SaveSettingEntries(kAppName, entries);
    if (!lost.entries.empty())
        ToStandardError(NotWrittenText(lost));
}

} // namespace vendaro
