#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vendaro {

namespace {

QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace

QString UserDataFolder()
{
    // GenericDataLocation is $XDG_DATA_HOME, or ~/.local/share when it is not set.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Vendaro"));
}

QString InstalledShareFolder()
{
    const QString share = QDir::cleanPath(ProgramFolder() + QStringLiteral("/../share/vendaro"));
    return QFileInfo(share + QStringLiteral("/baza")).isDir() ? share : QString();
}

QString ApplicationFolder()
{
    const QString home = qEnvironmentVariable("VENDARO_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    const QString own = ProgramFolder();
    if (QFileInfo(own + QStringLiteral("/baza")).isDir())
        return own;
    return UserDataFolder();
}

} // namespace vendaro
