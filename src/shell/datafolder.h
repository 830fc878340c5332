#pragma once
// The data folder of an installed program: seeding from the installed pristine copy, the
// upgrade of the program's own files in it, and the check that it holds the shop's lists.
#include <QString>
#include <QStringList>

namespace vendaro {

struct SeedReport {
    QStringList added;     // missing files copied in
    QStringList replaced;  // program files the shop had not changed, brought up to date
    QStringList offered;   // program files the shop had changed: the new one put beside as .new
    QStringList failed;    // files that could not be written
};

// The program's own files of a data folder (templates, scripts, modules, the wait clip):
// these follow an upgrade; everything else is the shop's and is only ever added when missing.
bool IsProgramFile(const QString& relativePath);

// Brings the baza folder `target` up to the pristine copy `pristine` (both folders named
// baza). Missing files are added, except those seeded once and removed by the shop since; a
// program file is replaced when the shop has not changed it since it was seeded, otherwise
// the new version goes beside it as "<name>.new". What was seeded is remembered in
// target/.seeded.
SeedReport SeedDataFolder(const QString& pristine, const QString& target);

// At start: the per-user data folder of an installed program, and a folder named by
// VENDARO_HOME that holds the seed record, are seeded from the pristine copy in `share`
// (<prefix>/share/vendaro). Any other folder is left alone.
SeedReport PrepareDataFolder(const QString& share);

// What the operator is told after an upgrade put new versions beside the shop's changed files
// (`offered`, relative to baza/).
QString UpgradeNoticeText(const QStringList& offered);

// Names the data folder in a message when it lacks the price list or the warehouse, and says
// how to choose another. True when both are there.
bool CheckDataFolder();

// The help page: beside the program, else in the installed shared folder, else in the data
// folder.
QString HelpFile();

} // namespace vendaro
