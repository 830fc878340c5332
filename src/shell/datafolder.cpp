#include "shell/datafolder.h"

#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "shell/files.h"
#include "shell/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>

namespace vendaro {

namespace {

const QString kManifest = QStringLiteral(".seeded");
// The made-up shop's sample logo goes only into a folder seeded for the first time: a shop
// that has no logo must not find it on its warranty cards after an upgrade.
const QString kSampleLogo = QStringLiteral("ris/logo.gif");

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
    QSaveFile f(target + '/' + kManifest);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const auto& [path, digest] : m)
        f.write(digest + '\t' + path.toUtf8() + '\n');
    return f.commit();
}

// Through a temporary file and a rename: a copy cut short never stands under the real name.
bool CopyOver(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size())
            return false;
    }
    return out.commit();
}

} // namespace

bool IsProgramFile(const QString& relativePath)
{
    return relativePath.startsWith(QStringLiteral("print/")) ||
           relativePath.startsWith(QStringLiteral("macros/")) ||
           relativePath == QStringLiteral("ris/delay.avi");
}

SeedReport SeedDataFolder(const QString& pristine, const QString& target)
{
    SeedReport r;
    const QDir from(pristine);
    auto manifest = ReadManifest(target);
    const auto before = manifest;
    const bool fresh = QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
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
        if (rel == kSampleLogo && !fresh)
            continue;
        if (!QFileInfo::exists(dst)) {
            if (!CopyOver(src, dst)) {
                r.failed << rel;
                continue;
            }
            r.added << rel;
            if (own)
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

SeedReport PrepareDataFolder()
{
    const QString share = InstalledShareFolder();
    const QString folder = ApplicationFolder();
    // Only an installed program's own per-user folder is seeded: a folder named by
    // VENDARO_HOME or the program's own folder is the user's business.
    if (share.isEmpty() || QDir::cleanPath(folder) != QDir::cleanPath(UserDataFolder()) ||
        !qEnvironmentVariableIsEmpty("VENDARO_HOME"))
        return {};
    QDir().mkpath(folder + QStringLiteral("/baza"));
    SeedReport r = SeedDataFolder(share + QStringLiteral("/baza"), folder + QStringLiteral("/baza"));
    for (const QString& f : r.failed)
        qWarning("Vendaro: cannot write %s into the data folder %s", qPrintable(f),
                 qPrintable(folder));
    return r;
}

bool CheckDataFolder()
{
    QStringList missing;
    for (const QString& file : {paths::kPriceFile, paths::kSkladFile})
        if (!FileExists(AppPath() + file))
            missing << file;
    if (missing.isEmpty())
        return true;
    MsgBox(QStringLiteral("В папке данных %1 нет файлов %2.\r\n"
                          "Прайс-лист и склад будут пустыми.\r\n"
                          "Другую папку данных (ту, в которой лежит baza) можно указать "
                          "переменной окружения VENDARO_HOME.")
               .arg(AppPath(), missing.join(QStringLiteral(", "))),
           vbOKOnly | vbExclamation, QStringLiteral("Внимание"));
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
