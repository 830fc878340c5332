/*
 * Sets the default locale, then loads and installs Qt's translations for it; a failure of either
 * step deletes the translator, while the default locale stays set.
 */
#include "shell/program_locale.h"

#include "platform/textnum.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vendaro {

QTranslator* InstallProgramLocale(QCoreApplication& app)
{
    QLocale::setDefault(ProgramLocale());
    auto* qt = new QTranslator(&app);
    if (!qt->load(ProgramLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(qt)) {
        delete qt;
        return nullptr;
    }
    return qt;
}

} // namespace vendaro
