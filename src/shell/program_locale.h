#pragma once
// The program speaks Russian whatever the desktop's locale: the widgets' default locale and
// Qt's own dialogs (file and colour choice, standard buttons) are set up once at start.
class QCoreApplication;
class QTranslator;

namespace vendaro {

// Makes the Russian locale every widget's default and installs Qt's Russian translations
// (owned by `app`). Gives the installed translator, or nullptr when Qt's translations are
// not on the machine (the dialogs then stay in English; nothing else changes).
QTranslator* InstallProgramLocale(QCoreApplication& app);

} // namespace vendaro
