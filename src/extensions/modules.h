#pragma once
// The module tab: the tree of installed modules (plugins, report workbooks, macro scripts)
// and the runner behind "Загрузить", under the security level of Option9 / Option10.
#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QTreeWidgetItem;

namespace vendaro {

class Main;

enum class ModuleKind { Plugin, Report, Macro };

struct ModuleGroup {
    ModuleKind kind;
    QString root;          // the root node's text
    QString folder;        // relative to the application folder
    QStringList extensions; // lower case; the upper-case form is accepted too
    QString question;      // the last line of the unsigned-module warning
};
// The three groups in the order of the tree's roots.
const std::array<ModuleGroup, 3>& ModuleGroups();
const ModuleGroup* GroupOfRoot(const QString& rootText);

// A module as the tree lists it: its name (the file name without its extension) and the
// file's own name.
struct ModuleEntry {
    QString name;
    QString file;
};
// The name of a file whose extension is one of the group's, all lower or all upper case;
// nothing for any other file (mixed-case extensions included).
std::optional<QString> ModuleName(const QString& fileName, const QStringList& extensions);
// The plain files of a folder that carry a module name, sorted by name; a missing folder
// gives none. Nothing is opened, loaded or run.
std::vector<ModuleEntry> ListModules(const QString& folder, const QStringList& extensions);

// The group pictures of the tree (ImageList1).
QIcon GroupIcon(ModuleKind kind);

// Builds TreeView1 from the three folders; the start-up chain's step.
void LoadModuleTree();

// ---- the runner ----
// The texts the runner shows.
QString MissingReportText(const QString& file);
QString UnsignedWarningText(const QString& lastLine);

// Runs the module selected in TreeView1 (a child node); anything else does nothing.
void RunModule();
// Runs one module of a group by its file name.
void RunModuleFile(const ModuleGroup& group, const QString& file);

// The level test: true when the run may go on. Under Option9 an untrusted module asks the
// operator first.
bool LevelTestPasses(bool trusted, const QString& lastLine);

struct ModuleRunState {
    bool running = false;
};

// The module tab's controls (the tree, "Загрузить") and the check tab's.
void BuildModuleTab(Main& main);

} // namespace vendaro
