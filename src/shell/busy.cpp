#include "shell/busy.h"

#include "shell/main_window.h"
#include "shell/program.h"

namespace vendaro {

namespace {

// In this order: the category and brand boxes of the price tab, the four toolbar buttons,
// the tab control.
const char* const kLockedControls[] = {"Combo1",    "Combo2",   "cmdUpdate", "cmdHelp",
                                       "cmdImport", "cmdAbout", "SSTab1"};

void setCommandsEnabled(bool enabled)
{
    Main* main = App().main;
    if (!main)
        return;
    for (const char* name : kLockedControls) {
        // Controls that a subsystem has not built yet are skipped.
        if (auto* w = main->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(enabled);
    }
}

} // namespace

void LockMain() { setCommandsEnabled(false); }

void UnlockMain() { setCommandsEnabled(true); }

} // namespace vendaro
