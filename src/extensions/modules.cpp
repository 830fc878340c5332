/*
 * Fills the module tab and runs the module picked there. One table, ModuleGroups, drives both
 * halves: LoadModuleTree lists each group's folder and stores the file name in every child node,
 * and RunModule goes back from the selected node to its group and that file name. RunModuleFile
 * then admits one run at a time, checks where the file lies and hands it to the report, plugin or
 * macro function. All three first go through CopyForRun, so what runs is the checked copy and not
 * the file in the module folder. The busy flag and the plugin loaders live in RunnerState, held by
 * the program object.
 */
#include "extensions/modules.h"

#include "extensions/facade.h"
#include "extensions/module_interface.h"
#include "extensions/signature.h"
#include "platform/dialogs.h"
#include "platform/macro_engine.h"
#include "platform/office/excel.h"
#include "platform/whole_file.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QPainter>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace vendaro {

namespace {

const QString kTitle = QStringLiteral("Внимание");
// The last line of the unsigned-module question. The group table and the run functions both take
// it from here, so the wording stays the same in both.
const QString kRunModule = QStringLiteral("Запустить этот модуль!");
const QString kRunMacro = QStringLiteral("Запустить этот макрос!");

struct RunnerState {
    // True from the start of RunModuleFile until its last exit. A call that finds it set returns
    // without a message, so runs never nest.
    bool running = false;
    // Plugins are never unloaded: their loaders stay for the whole run of the program.
    std::vector<std::unique_ptr<QPluginLoader>> plugins;
};
RunnerState& Runner() { return App().state<RunnerState>(); }

void Tell(const QString& text, int icon = vbExclamation) { MsgBox(text, vbOKOnly | icon, kTitle); }

// True when nothing is left at the path, also when nothing was there to begin with. A link whose
// target is gone does not "exist" for QFileInfo, hence the second question; removing a link leaves
// its target alone.
bool RemoveIfPresent(const QString& path)
{
    const QFileInfo fi(path);
    return !(fi.exists() || fi.isSymLink()) || QFile::remove(path);
}

// The text to show after a report, or an empty one when there is nothing to tell. The call itself
// may succeed and the report still answer with a complaint: exactly "Ok" is success, an empty
// answer means that its Basic did not run, and any other text, even "ok", goes to the operator as
// it stands.
QString ReportStatus(const QString& file, office::Status st, const QVariant& result)
{
    using office::Status;
    switch (st) {
    case Status::NoOffice:
        return QStringLiteral("Отчет \"%1\" не запущен: LibreOffice не запускается.").arg(file);
    case Status::NoTarget:
        return QStringLiteral("В отчете \"%1\" нет функции LoadModule.").arg(file);
    case Status::Failed:
        return QStringLiteral("Отчет \"%1\" не выполнен: LibreOffice отказал в вызове LoadModule.").arg(file);
    case Status::Ok:
        break;
    }
    const QString text = result.toString();
    if (text == QLatin1String("Ok"))
        return QString();
    if (text.isEmpty())
        return QStringLiteral("Отчет \"%1\" завершился без ответа: его Basic не выполнен.").arg(file);
    return text;
}

// The module's verified copy, once the level test lets it run; nothing when it may not.
std::optional<QString> CopyForRun(const QString& source, const QString& lastLine)
{
    // The copy is made and judged before the question is asked, and the level test speaks about
    // that copy. Callers must therefore run the returned path and never go back to `source`.
    const VerifiedCopy copy = CopyAndVerify(source);
    // An empty path means that there is nothing to run, and the error says why. A copy that is
    // merely untrusted keeps its path and goes on to the level test.
    if (copy.path.isEmpty()) {
        Tell(copy.error);
        return std::nullopt;
    }
    if (!LevelTestPasses(copy.trusted, lastLine))
        return std::nullopt;
    return copy.path;
}

void RunReport(const QString& file, const QString& source)
{
    // The copy has one fixed name and takes only the last extension of the original, so "a.b.ods"
    // becomes the fixed name with ".ods". Each run of the same type replaces the copy of the run
    // before.
    const QString work = AppPath() + paths::kReportCopy + '.' + QFileInfo(file).suffix();
    // An old copy and its signature go first, so that a stale signature never survives.
    if (!RemoveIfPresent(work) || !RemoveIfPresent(work + ".sig")) {
        Tell(QStringLiteral("Не удалось удалить старую копию отчета \"%1\".").arg(work));
        return;
    }
    if (!CopyFileWhole(source, work)) {
        Tell(QStringLiteral("Не удалось скопировать отчет \"%1\" в \"%2\".").arg(file, work));
        return;
    }
    // A report without a signature file goes on and is judged as it is. A signature that exists
    // but can't be copied stops the run, since otherwise a signed report would be taken for an
    // unsigned one.
    if (QFileInfo::exists(source + ".sig") && !CopyFileWhole(source + ".sig", work + ".sig")) {
        Tell(QStringLiteral("Не удалось скопировать подпись отчета \"%1\".").arg(file));
        return;
    }
    const std::optional<QString> copy = CopyForRun(work, kRunModule);
    if (!copy)
        return;
    office::ExcelApp xl;
    office::XlWorkbooks::OpenOptions options;
    // LoadModule is part of the workbook's own Basic, so the document is opened with macros
    // allowed.
    options.macros = true;
    office::Status st = office::Status::Ok;
    office::XlWorkbook book = xl.Workbooks().Open(*copy, options, &st);
    QVariant result;
    if (office::Ok(st)) {
        book.Worksheets(1).Activate();
        // The function is addressed through the open document, and that is the copy: for a copy
        // named "x.ods" the target is "x.ods!LoadModule". The application folder is its one
        // argument.
        st = xl.Run(QFileInfo(*copy).fileName() + QStringLiteral("!LoadModule"), {AppPath()}, &result);
        YieldOnce();
        // The office is hidden: nobody could close the document, and the next run would meet
        // it still open.
        book.Close(false);
    } else if (st != office::Status::NoOffice) {
        // Other failures to open end here. A missing office passes this branch by, so that
        // ReportStatus gives its own text for it below.
        Tell(QStringLiteral("Отчет \"%1\" не открывается.").arg(file));
        return;
    }
    const QString status = ReportStatus(file, st, result);
    if (!status.isEmpty())
        Tell(status, vbInformation);
}

void RunPlugin(const QString& file, const QString& source)
{
    const std::optional<QString> copy = CopyForRun(source, kRunModule);
    if (!copy)
        return;
    // The metadata is read without running any of the library's code; only a library that
    // names our interface is loaded.
    auto loader = std::make_unique<QPluginLoader>(*copy);
    // Empty metadata means that the file is not a plugin Qt can use. Together with the IID test
    // below it turns a wrong file away while the loader can still be dropped without any effect.
    const QJsonObject meta = loader->metaData();
    if (meta.isEmpty()) {
        Tell(QStringLiteral("Модуль \"%1\" не является модулем программы.").arg(file));
        return;
    }
    const QString iid = meta.value(QStringLiteral("IID")).toString();
    if (iid != QLatin1String(VendaroModule_iid)) {
        Tell(QStringLiteral("Модуль \"%1\" написан для другого интерфейса (%2).").arg(file, iid));
        return;
    }
    // This is the step that loads the library, and its start-up code runs here, before loadModule
    // is called. Every refusal that must come before foreign code belongs above this line.
    QObject* instance = loader->instance();
    if (!instance) {
        Tell(QStringLiteral("Модуль \"%1\" не загружен: %2").arg(file, loader->errorString()));
        return;
    }
    // A matching IID is only what the metadata claims. The cast gives null when the instance does
    // not list the interface in Q_INTERFACES.
    auto* module = qobject_cast<VendaroModule*>(instance);
    // The loader is stored before the cast is tested, because by now the library is loaded whether
    // or not its instance is usable. `loader` is empty from here on.
    Runner().plugins.push_back(std::move(loader));
    if (!module) {
        Tell(QStringLiteral("Модуль \"%1\" не предоставляет интерфейс модуля.").arg(file));
        return;
    }
    // An exception must not leave the module: the call usually comes from a button's click, and Qt
    // does not support exceptions passing through its signal delivery.
    try {
        module->loadModule(AppPath());
    } catch (...) {
        Tell(QStringLiteral("Модуль \"%1\" завершился с ошибкой.").arg(file));
    }
    YieldOnce();
}

void RunMacro(const QString& source)
{
    const std::optional<QString> copy = CopyForRun(source, kRunMacro);
    if (!copy)
        return;
    // The facade outlives the engine that borrows it.
    auto facade = std::make_unique<ScriptMain>(App().main);
    MacroOutcome outcome;
    {
        // The inner block ends the engine before any message is shown, while the facade it was
        // given still exists. The outcome is declared outside so that it outlasts the engine.
        MacroEngine engine;
        engine.addobject(facade.get(), QStringLiteral("main"));
        outcome = engine.Command(*copy);
    }
    if (!outcome.done) {
        // The engine was given the copy's path, so the original is put in its place before the
        // report text is made.
        outcome.file = source;
        Tell(outcome.report());
    }
}

QString MissingModuleText(ModuleKind kind, const QString& file)
{
    switch (kind) {
    case ModuleKind::Report:
        return MissingReportText(file);
    case ModuleKind::Plugin:
        return QStringLiteral("Модуль - \"%1\" не найден!").arg(file);
    case ModuleKind::Macro:
        break;
    }
    return QStringLiteral("Макрос - \"%1\" не найден!").arg(file);
}

} // namespace

// Built at the first call and kept for the whole run, so the pointers GroupOfRoot gives stay
// valid. A root text is both what the operator sees and the key of that lookup, so no two groups
// may share one.
const std::array<ModuleGroup, 3>& ModuleGroups()
{
    // On this platform the report group also takes ".ods": the office keeps a workbook's
    // Basic only in that format.
    static const std::array<ModuleGroup, 3> groups{{
        {ModuleKind::Plugin, QStringLiteral("Внешние модули"), paths::kModulesActiveX,
         {QStringLiteral("so")}, kRunModule},
        {ModuleKind::Report, QStringLiteral("Внешние отчеты"), paths::kModulesVba,
         {QStringLiteral("xls"), QStringLiteral("ods")}, kRunModule},
        {ModuleKind::Macro, QStringLiteral("Внешние макросы"), paths::kModulesKelvo,
         {QStringLiteral("kvs")}, kRunMacro},
    }};
    return groups;
}

const ModuleGroup* GroupOfRoot(const QString& rootText)
{
    for (const ModuleGroup& g : ModuleGroups())
        if (g.root == rootText)
            return &g;
    return nullptr;
}

// With "so" in the list, "Calc.so" and "Calc.SO" give "Calc", while "Calc.So" gives nothing. A
// file called just ".so" gives nothing either, because a name must remain before the extension.
std::optional<QString> ModuleName(const QString& fileName, const QStringList& extensions)
{
    for (const QString& ext : extensions) {
        for (const QString& form : {ext.toLower(), ext.toUpper()}) {
            const QString tail = '.' + form;
            if (fileName.size() > tail.size() && fileName.endsWith(tail, Qt::CaseSensitive))
                return fileName.left(fileName.size() - tail.size());
        }
    }
    return std::nullopt;
}

std::vector<ModuleEntry> ListModules(const QString& folder, const QStringList& extensions)
{
    std::vector<ModuleEntry> out;
    const QDir dir(folder);
    // Hidden files are asked for too, so ".calc.so" is listed, under the name ".calc". The order
    // ignores case.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    out.reserve(size_t(entries.size()));
    for (const QFileInfo& fi : entries) {
        const QString file = fi.fileName();
        if (auto name = ModuleName(file, extensions))
            out.push_back({*name, file});
    }
    return out;
}

QIcon GroupIcon(ModuleKind kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case ModuleKind::Plugin: // a component: a blue block with a plug
        p.setPen(QColor(20, 50, 120));
        p.setBrush(QColor(90, 140, 230));
        p.drawRoundedRect(QRectF(1.5, 3.5, 11, 10), 2, 2);
        p.setBrush(QColor(230, 180, 40));
        p.drawRect(QRectF(12.5, 6.5, 3, 4));
        break;
    case ModuleKind::Report: // a workbook: a green sheet with cells
        p.setPen(QColor(20, 90, 30));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setBrush(QColor(60, 150, 70));
        p.drawRect(QRectF(2.5, 1.5, 11, 3));
        for (double y = 7.5; y < 14; y += 3)
            p.drawLine(QPointF(2.5, y), QPointF(13.5, y));
        p.drawLine(QPointF(7.5, 4.5), QPointF(7.5, 14.5));
        break;
    case ModuleKind::Macro: // a script: a scroll with lines
        p.setPen(QColor(120, 70, 10));
        p.setBrush(QColor(250, 230, 160));
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 2, 2);
        for (double y = 5; y < 13; y += 2.5)
            p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
        break;
    }
    return QIcon(pm);
}

void LoadModuleTree()
{
    Main* m = App().main;
    if (!m || !m->TreeView1)
        return;
    QTreeWidget* tree = m->TreeView1;
    // Clearing first makes a repeated call rebuild the tree instead of doubling it.
    tree->clear();
    for (const ModuleGroup& g : ModuleGroups()) {
        auto* root = new QTreeWidgetItem(tree, QStringList(g.root));
        root->setIcon(0, GroupIcon(g.kind));
        const QIcon icon = GroupIcon(g.kind);
        QList<QTreeWidgetItem*> children;
        for (const ModuleEntry& e : ListModules(AppPath() + g.folder, g.extensions)) {
            // The child is made without a parent and joins the root together with its siblings in
            // one addChildren call; from then on the root owns it.
            auto* child = new QTreeWidgetItem(QStringList(e.name));
            child->setIcon(0, icon);
            // The child's text is the module's name; its file keeps its own name.
            child->setData(0, Qt::UserRole, e.file);
            child->setToolTip(0, e.file);
            children << child;
        }
        root->addChildren(children);
    }
    tree->expandAll();
}

QString MissingReportText(const QString& file)
{
    return QStringLiteral("Модуль Excel - \"%1\" не найден!").arg(file);
}

QString UnsignedWarningText(const QString& lastLine)
{
    return QStringLiteral("Этот модуль неподписанный!\r\nЗагрузка неподписанных модулей может\r\n"
                          "привести к серьезным последствиям!\r\n") + lastLine;
}

// Passes without a question when Option10 is checked or the module is trusted. Otherwise only an
// explicit "yes" lets the run go on.
bool LevelTestPasses(bool trusted, const QString& lastLine)
{
    // The level is read at each run; without the window the safer level holds.
    Main* m = App().main;
    const bool allModules = m && m->Option10 && m->Option10->isChecked();
    if (allModules || trusted)
        return true;
    // "Нет" is the default: Enter runs nothing, as Esc does.
    return MsgBox(UnsignedWarningText(lastLine), vbYesNo | vbCritical | vbDefaultButton2, kTitle) ==
           vbYes;
}

void RunModule()
{
    Main* m = App().main;
    if (!m || !m->TreeView1)
        return;
    QTreeWidgetItem* item = m->TreeView1->currentItem();
    // A root node has no parent, so pressing the button on a group heading does nothing.
    if (!item || !item->parent())
        return;
    const ModuleGroup* group = GroupOfRoot(item->parent()->text(0));
    if (!group)
        return;
    // The node's text lacks the extension and can't serve as a file name; the stored one can.
    RunModuleFile(*group, item->data(0, Qt::UserRole).toString());
}

void RunModuleFile(const ModuleGroup& group, const QString& file)
{
    RunnerState& st = Runner();
    if (st.running || file.isEmpty())
        return;
    st.running = true;
    // The pointer turns null if the button is deleted during the run, so the code that enables it
    // again never touches a dead object.
    QPointer<QPushButton> button = App().main ? App().main->Command17 : nullptr;
    if (button)
        button->setEnabled(false);
    LongOperation operation;
    // Restores the flag and the button on every way out, early returns and exceptions included.
    // Being declared after `operation`, it is destroyed first: the runner is free again just
    // before the long operation ends.
    struct Done {
        RunnerState& st;
        QPointer<QPushButton>& button;
        ~Done()
        {
            st.running = false;
            if (button)
                button->setEnabled(true);
        }
    } done{st, button};

    const QString folder = AppPath() + group.folder;
    // The name is appended directly, so each group's folder must end with "/".
    const QString source = folder + file;
    const QFileInfo fi(source);
    if (!fi.exists()) {
        Tell(MissingModuleText(group.kind, file), vbInformation);
        return;
    }
    // Only plain files that really lie in the module folder run.
    const QString inFolder = QFileInfo(folder).canonicalFilePath();
    // Canonical paths have links and ".." resolved. With the folder "/app/m", the name "../x.so"
    // becomes "/app/x.so" and is refused; the added "/" also refuses "/app/m2/x.so". An empty
    // folder path must be tested by itself, since the prefix would shrink to "/" and fit every
    // absolute path.
    if (!fi.isFile() || inFolder.isEmpty() || !fi.canonicalFilePath().startsWith(inFolder + '/')) {
        Tell(QStringLiteral("\"%1\" не является файлом папки модулей и не будет запущен.").arg(file));
        return;
    }
    switch (group.kind) {
    case ModuleKind::Report:
        RunReport(file, source);
        break;
    case ModuleKind::Plugin:
        RunPlugin(file, source);
        break;
    case ModuleKind::Macro:
        RunMacro(source);
        break;
    }
}

void Main::Command17_Click() { RunModule(); }

// Makes the controls only: the tree stays empty until LoadModuleTree runs, which does nothing
// before TreeView1 is set here.
void BuildModuleTab(Main& m)
{
    auto* frame = new QGroupBox(QStringLiteral("Выбор модуля"));
    m.placeOnTab(Main::TabModule, frame, 240, 480, 11415, 4800);
    m.TreeView1 = m.addControl(Main::TabModule, new QTreeWidget, "TreeView1", 480, 780, 10935, 3900);
    m.TreeView1->setHeaderHidden(true);
    m.TreeView1->setColumnCount(1);
    m.TreeView1->setRootIsDecorated(true);
    m.Command17 = m.addControl(Main::TabModule, new QPushButton(QStringLiteral("Загрузить")), "Command17",
                               9840, 4800, 1575, 375);
    QObject::connect(m.Command17, &QPushButton::clicked, &m, &Main::Command17_Click);
    // The frames go under their controls.
    frame->lower();
}

} // namespace vendaro
