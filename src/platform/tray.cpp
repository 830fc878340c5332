/*
 * Tells whether a system tray can be used, asking Qt unless a caller has set the answer.
 */
#include "platform/tray.h"

#include <QSystemTrayIcon>

namespace vendaro {

namespace {
std::optional<bool> g_override;
}

bool TrayAvailable()
{
    if (g_override)
        return *g_override;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SetTrayAvailableOverride(std::optional<bool> available) { g_override = available; }

} // namespace vendaro
