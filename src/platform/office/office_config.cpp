#include "office_config.h"
#include "office_process.h"
#include "platform/settings_store.h"

namespace vendaro::office {

namespace {
const QString& kApp = kSettingsApp;
const QString kSection = QStringLiteral("Setting");
}

std::chrono::milliseconds ConfiguredTimeout()
{
    return SettingSeconds(kApp, kSection, kSettingTimeout, kDefaultTimeoutSeconds);
}

QString ConfiguredEditor()
{
    const QString cmd = GetSetting(kApp, kSection, kSettingEditor).trimmed();
    return cmd.isEmpty() ? kDefaultEditor : cmd;
}

} // namespace vendaro::office
