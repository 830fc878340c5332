#include "app/subsystems.h"
#include "extensions/mailbox.h"
#include "shell/frm_logo.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/program_locale.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vendaro"));
    // Russian dates, numbers and Qt dialogs, whatever the desktop's locale.
    vendaro::InstallProgramLocale(app);
    // Only the main window's close ends the program; under "/hide" no window is shown at all.
    app.setQuitOnLastWindowClosed(false);

    vendaro::Program program;
    vendaro::InstallMailbox();
    vendaro::RegisterSubsystems(program);
    vendaro::InstallCloseSignals();
    int rc = 0;
    // A second copy on the same files ends here.
    if (!vendaro::ClaimInstance()) {
        rc = 1;
    } else {
        vendaro::frmLogo logo(vendaro::ArgumentText(app.arguments()));
        // A start refused by the display test ends with a code a caller can see.
        rc = logo.Form_Load() ? app.exec() : 1;
    }
    vendaro::RemoveCloseSignals();
    // The main window goes while the program's context still stands.
    program.state<vendaro::StartupState>().ownedMain.reset();
    program.main = nullptr;
    return rc;
}
