#pragma once
#include <QString>

namespace vendaro {
// The application folder, asked anew at every call; no trailing separator is promised:
// VENDARO_HOME when set; else the program's own folder when it holds baza/ (the build
// folder, a copied program); else the per-user data folder $XDG_DATA_HOME/Vendaro of an
// installed program.
QString ApplicationFolder();
// The per-user data folder of an installed program ($XDG_DATA_HOME/Vendaro).
QString UserDataFolder();
// The installed program's shared folder (<prefix>/share/vendaro) when it exists, else empty.
QString InstalledShareFolder();
}
