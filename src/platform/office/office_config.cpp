#include "office_config.h"
#include "office_process.h"
#if __has_include("platform/settings_store.h")
#include "platform/settings_store.h"
#define VENDARO_HAVE_SETTINGS 1
#endif

namespace vendaro::office {

namespace {
const QString kApp = QStringLiteral("Vendaro");
const QString kSection = QStringLiteral("Setting");
}

std::chrono::milliseconds ConfiguredTimeout()
{
#ifndef VENDARO_HAVE_SETTINGS
    return std::chrono::seconds(kDefaultTimeoutSeconds);
#else
    bool ok = false;
    const int s = GetSetting(kApp, kSection, kSettingTimeout).trimmed().toInt(&ok);
    return std::chrono::seconds(ok && s > 0 ? s : kDefaultTimeoutSeconds);
#endif
}

QString ConfiguredEditor()
{
#ifndef VENDARO_HAVE_SETTINGS
    return kDefaultEditor;
#else
    const QString cmd = GetSetting(kApp, kSection, kSettingEditor).trimmed();
    return cmd.isEmpty() ? kDefaultEditor : cmd;
#endif
}

} // namespace vendaro::office
