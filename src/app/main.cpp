#include "catalogue/register.h"
#include "extensions/mailbox.h"
#include "shell/frm_logo.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vendaro"));
    // Qt's own dialogs (file and colour choice) speak the operator's language.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    // Only the main window's close ends the program; under "/hide" no window is shown at all.
    app.setQuitOnLastWindowClosed(false);

    vendaro::Program program;
    vendaro::InstallMailbox();
    vendaro::RegisterCatalogue(program);
    vendaro::InstallCloseSignals();
    int rc = 0;
    {
        vendaro::frmLogo logo(vendaro::ArgumentText(app.arguments()));
        if (logo.Form_Load())
            rc = app.exec();
    }
    vendaro::RemoveCloseSignals();
    // The main window goes while the program's context still stands.
    program.state<vendaro::StartupState>().ownedMain.reset();
    program.main = nullptr;
    return rc;
}
