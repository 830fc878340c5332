#include "shell/datafolder.h"

#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "platform/whole_file.h"
#include "shell/files.h"
#include "shell/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace vendaro {

namespace {

const QString kManifest = QStringLiteral(".seeded");
QByteArray Digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

std::map<QString, QByteArray> ReadManifest(const QString& target)
{
    std::map<QString, QByteArray> m;
    QFile f(target + '/' + kManifest);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0)
            m[QString::fromUtf8(line.mid(tab + 1))] = line.left(tab);
    }
    return m;
}

bool WriteManifest(const QString& target, const std::map<QString, QByteArray>& m)
{
    QByteArray text;
    for (const auto& [path, digest] : m)
        text += digest + '\t' + path.toUtf8() + '\n';
    return WriteFileWhole(target + '/' + kManifest, text);
}

// Through a temporary file and a rename: a copy cut short never stands under the real name.
bool CopyOver(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return CopyFileWhole(from, to);
}

// The made-up shop's sample logo goes only into a folder seeded for the first time: a shop
// that has no logo must not find it on its warranty cards after an upgrade.
bool IsNewFolderOnly(const QString& relativePath)
{
    return relativePath == QStringLiteral("ris/logo.gif");
}

} // namespace

bool IsProgramFile(const QString& relativePath)
{
    return relativePath.startsWith(QStringLiteral("print/")) ||
           relativePath.startsWith(QStringLiteral("macros/")) ||
           relativePath == QStringLiteral("ris/delay.avi");
}

namespace {

// A folder that holds no file yet: the first seeding of a shop.
bool HoldsNoFile(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    return !it.hasNext();
}

} // namespace

SeedReport SeedDataFolder(const QString& pristine, const QString& target)
{
    SeedReport r;
    const QDir from(pristine);
    auto manifest = ReadManifest(target);
    const auto before = manifest;
    const bool firstSeeding = before.empty() && HoldsNoFile(target);
    QDirIterator it(pristine, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = from.relativeFilePath(src);
        const QString dst = target + '/' + rel;
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            QDir().mkpath(dst);
            continue;
        }
        if (rel == kManifest || !info.isFile())
            continue;
        const bool own = IsProgramFile(rel);
        if (!QFileInfo::exists(dst)) {
            // A file seeded once and gone now was removed by the shop and stays removed. The
            // sample logo goes only into a shop's first folder, never into one without a logo.
            if (manifest.count(rel) || (IsNewFolderOnly(rel) && !firstSeeding))
                continue;
            if (!CopyOver(src, dst)) {
                r.failed << rel;
                continue;
            }
            r.added << rel;
            manifest[rel] = Digest(src);
            continue;
        }
        if (!own)
            continue;   // the shop's books and lists are never touched once there
        const QByteArray fresh = Digest(src);
        const auto seeded = manifest.find(rel);
        if (seeded != manifest.end() && seeded->second == fresh)
            continue;   // this version was handed over already
        const QByteArray current = Digest(dst);
        if (current == fresh) {
            manifest[rel] = fresh;
        } else if (seeded != manifest.end() && current == seeded->second) {
            if (!CopyOver(src, dst)) {
                r.failed << rel;
                continue;
            }
            r.replaced << rel;
            manifest[rel] = fresh;
        } else {
            if (!CopyOver(src, dst + QStringLiteral(".new"))) {
                r.failed << rel;
                continue;
            }
            r.offered << rel;
            manifest[rel] = fresh;
        }
    }
    if (manifest != before && !WriteManifest(target, manifest))
        r.failed << kManifest;
    return r;
}

SeedReport PrepareDataFolder(const QString& share)
{
    if (share.isEmpty())
        return {};
    const QString folder = ApplicationFolder();
    const QString baza = folder + QStringLiteral("/baza");
    // An installed program's own per-user folder is seeded and kept up to date; a folder named
    // by VENDARO_HOME only when it was seeded so (moved from the per-user folder). The
    // program's own folder and any other folder are the user's business.
    const bool named = !qEnvironmentVariableIsEmpty("VENDARO_HOME");
    const bool perUser = !named && QDir::cleanPath(folder) == QDir::cleanPath(UserDataFolder());
    if (!perUser && !(named && QFileInfo::exists(baza + '/' + kManifest)))
        return {};
    QDir().mkpath(baza);
    SeedReport r = SeedDataFolder(share + QStringLiteral("/baza"), baza);
    for (const QString& f : r.failed)
        qWarning("Vendaro: cannot write %s into the data folder %s", qPrintable(f),
                 qPrintable(folder));
    return r;
}

QString UpgradeNoticeText(const QStringList& offered)
{
    QStringList lines{QStringLiteral("Обновление программы положило рядом с изменёнными вами "
                                     "файлами их новые версии:")};
    QStringList files = offered;
    files.sort();
    for (const QString& rel : files)
        lines << paths::kData + rel + QStringLiteral(".new");
    lines << QStringLiteral("Ваши файлы не изменены.");
    return lines.join(QStringLiteral("\r\n"));
}

bool CheckDataFolder()
{
    QStringList missing;
    for (const QString& file : {paths::kPriceFile, paths::kSkladFile})
        if (!FileExists(AppPath() + file))
            missing << file;
    if (missing.isEmpty())
        return true;
    const QString text =
        QStringLiteral("В папке данных %1 нет файлов %2.\r\n"
                       "Прайс-лист и склад будут пустыми.\r\n"
                       "Другую папку данных (ту, в которой лежит baza) можно указать "
                       "переменной окружения VENDARO_HOME.")
            .arg(AppPath(), missing.join(QStringLiteral(", ")));
    MsgBoxAndStandardError(text, vbOKOnly | vbExclamation, QStringLiteral("Внимание"));
    return false;
}

QString HelpFile()
{
    QStringList places;
    if (QCoreApplication::instance())
        places << QCoreApplication::applicationDirPath() + '/';
    if (const QString share = InstalledShareFolder(); !share.isEmpty())
        places << share + '/';
    for (const QString& place : places)
        if (QFileInfo::exists(place + paths::kHelp))
            return place + paths::kHelp;
    return AppPath() + paths::kHelp;
}

} // namespace vendaro
