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
    bool ok = false;
    const int s = GetSetting(kApp, kSection, kSettingTimeout).trimmed().toInt(&ok);
    return std::chrono::seconds(ok && s > 0 ? s : kDefaultTimeoutSeconds);
}

QString ConfiguredEditor()
{
    const QString cmd = GetSetting(kApp, kSection, kSettingEditor).trimmed();
    return cmd.isEmpty() ? kDefaultEditor : cmd;
}

} // namespace vendaro::office
