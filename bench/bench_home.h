#pragma once
// The fresh application folder a benchmark runs in, and the head of a warehouse file.
#include "platform/vdb.h"
#include "shell/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace vendaro::bench {

// A temporary application folder with baza/ and its own settings home, named to the program
// through the environment; made before the QApplication, which reads the platform too.
class TempHome {
public:
    TempHome()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QDir().mkpath(dir_.filePath("baza"));
        QDir().mkpath(dir_.filePath(".config"));
        qputenv("VENDARO_HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(".config").toUtf8());
    }
    QString filePath(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

// Copies the workbook template `file` into the home's baza/print/ from the folder named by the
// first argument, else from the build's baza/print/, and makes baza/temp/; false, said on
// stderr, when there is no such template.
inline bool SeedTemplate(const TempHome& home, int argc, char** argv, const QString& file)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() + "/../baza/print";
    QDir().mkpath(home.filePath(paths::kPrint));
    QDir().mkpath(home.filePath(paths::kTemp));
    const QString to = home.filePath(paths::kPrint + file);
    QFile::remove(to);
    if (QFile::copy(folder + QLatin1Char('/') + file, to))
        return true;
    std::fprintf(stderr, "no template %s/%s\n", qPrintable(folder), qPrintable(file));
    return false;
}

// Opens a warehouse file and writes its head: row 0 the heading, row 1 the warehouse date.
// The goods rows follow from row 2.
inline void StartSkladFile(VdbEngine& e, const QString& path, const QString& date)
{
    e.OpenVDB(path);
    e.AddRow(-1);
    e.setRow(0, {QStringLiteral("Наименование")});
    e.AddRow(0);
    e.setRow(1, {"", "", "", "", "", "", date});
}

} // namespace vendaro::bench
