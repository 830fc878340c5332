#pragma once
// Whether the desktop offers a system tray. Where it does not, a window that would hide to
// the tray must stay reachable, so callers minimise it normally instead.
#include <optional>

namespace vendaro {

bool TrayAvailable();
// A test decides what TrayAvailable answers; nullopt asks the desktop again.
void SetTrayAvailableOverride(std::optional<bool> available);

} // namespace vendaro
