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
// baza). Missing files are added; a program file is replaced when the shop has not changed it
// since it was seeded, otherwise the new version goes beside it as "<name>.new". What was
// seeded is remembered in target/.seeded. The sample logo is added only to a folder that was
// empty or missing.
SeedReport SeedDataFolder(const QString& pristine, const QString& target);

// At start: an installed program seeds its per-user data folder from its pristine copy.
SeedReport PrepareDataFolder();

// Names the data folder in a message when it lacks the price list or the warehouse, and says
// how to choose another. True when both are there.
bool CheckDataFolder();

// The help page: beside the program, else in the installed shared folder, else in the data
// folder.
QString HelpFile();

} // namespace vendaro
