// The module tree, the level test and the runner with macro and plugin modules (report
// modules need the office: tests/office).
#include "module_fixture.h"

#include "extensions/facade.h"
#include "platform/flexgrid.h"
#include "platform/macro_engine.h"
#include "platform/textnum.h"
#include "platform/settings_store.h"
#include "shell/settings.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vendaro;
using namespace vendaro::test;

namespace {

// Flattens the entries to "name=file" strings in their given order, so one comparison checks
// names, files and sorting together; an entry named "a.b" for the file "a.b.so" becomes
// "a.b=a.b.so".
QStringList Names(const std::vector<ModuleEntry>& entries)
{
    QStringList out;
    for (const ModuleEntry& e : entries)
        out << e.name + "=" + e.file;
    return out;
}

// Gives the same "name=file" form as Names, but read back from the tree: the name is the text of
// column 0 and the file name is the item's Qt::UserRole data. The root is dereferenced without a
// check, so callers first assert that the tree has its roots.
QStringList Children(QTreeWidgetItem* root)
{
    QStringList out;
    for (int k = 0; k < root->childCount(); ++k)
        out << root->child(k)->text(0) + "=" + root->child(k)->data(0, Qt::UserRole).toString();
    return out;
}

// Finds a module by its exact shown name under the top-level item with index root (0 plugins, 1
// reports, 2 macros). It returns null both for a root index out of range and for a name that is
// not there, so passing the result on to setCurrentItem selects nothing instead of crashing.
QTreeWidgetItem* Child(QTreeWidget* tree, int root, const QString& name)
{
    QTreeWidgetItem* r = tree->topLevelItem(root);
    for (int k = 0; r && k < r->childCount(); ++k)
        if (r->child(k)->text(0) == name)
            return r->child(k);
    return nullptr;
}

// Adds to the module fixture what running modules needs: plugins copied in from the test tree, a
// direct way to run a file, and a marker file whose path goes to the plugins through the
// environment. A test plugin leaves its name in the marker when it is loaded, so a test can tell
// "refused before loading" from "loaded and then refused".
struct RunnerTest : ModuleFixture {
    QString marker;
    void SetUp() override
    {
        ModuleFixture::SetUp();
        marker = folder.file("marker.txt");
        // Plugins run inside this process, so they see the variable without it being passed to
        // them.
        qputenv("VENDARO_TEST_MARKER", marker.toUtf8());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process; left set, the variable would hand this
        // test's path to whatever test runs next.
        qunsetenv("VENDARO_TEST_MARKER");
        ModuleFixture::TearDown();
    }
    // A plugin of the test tree installed as a module, signed when asked.
    QString installPlugin(const QString& library, const QString& file, bool sign)
    {
        const QString path = modulePath(ModuleKind::Plugin, file);
        // QFile::copy does not overwrite, so an earlier file of the same name has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VENDARO_TEST_PLUGIN_DIR "/") + library + ".so", path));
        // A .sig left from an earlier installation must not stay beside the new file, or a plugin
        // installed with sign = false would still have a signature file.
        QFile::remove(path + ".sig");
        if (sign) {
            // Signing comes after the copy because the signature covers the bytes found at this
            // path.
            EXPECT_TRUE(SignFile(path));
        }
        return path;
    }
    // Goes straight to the runner with a file name, without the tree or the button, so a test can
    // also name files that the tree would never list.
    void run(ModuleKind kind, const QString& file) { RunModuleFile(group(kind), file); }
};

} // namespace

// An extension counts when it is wholly lower or wholly upper case, and mixed case such as
// "calc.Kvs" is refused. Only the last extension is cut off, so "a.b.so" gives "a.b", while
// "libx.so.1" and "calc.kvs.sig" end in something else and are no modules. An empty name, as in
// ".so", is refused too.
TEST(ModuleTree, NamesByExtension)
{
    const QStringList so{"so"}, reports{"xls", "ods"};
    const struct {
        const char* file;
        QStringList extensions;
        // No value means that the file is not a module of this kind, which differs from a module
        // with an empty name.
        std::optional<QString> name;
    } cases[] = {
        {"calc.kvs", {"kvs"}, "calc"},
        {"CALC.KVS", {"kvs"}, "CALC"},
        {"calc.Kvs", {"kvs"}, std::nullopt},
        {"Report.XLS", reports, "Report"},
        {"Report.Xls", reports, std::nullopt},
        {"calc.ods", reports, "calc"},
        {"a.b.so", so, "a.b"},
        {"libx.so.1", so, std::nullopt},
        {".so", so, std::nullopt},
        {"calc.kvs.sig", {"kvs"}, std::nullopt},
        {"calckvs", {"kvs"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ModuleName(QString::fromUtf8(c.file), c.extensions), c.name);
    }
}

TEST_F(ModuleFixture, ListingTakesFilesOnlyAndLoadsNothing)
{
    const QString dir = folder.file(paths::kModulesActiveX);
    // The contents are plain text on purpose: a listing that tried to open the libraries could not
    // return these entries, so the names alone must decide.
    for (const char* f : {"b.so", "a.b.so", "Upper.SO", "Mixed.So", "notes.txt", "b.so.sig"})
        ASSERT_TRUE(WriteFile(dir + f, "not a library"));
    ASSERT_TRUE(QDir().mkpath(dir + "x.so"));
    ASSERT_TRUE(QFile::link(dir + "b.so", dir + "link.so"));
    // The target does not exist, so this entry has a fitting name but no file behind it and must
    // be left out, unlike link.so, which leads to a real file.
    ASSERT_TRUE(QFile::link(dir + "gone", dir + "dangling.so"));
    // The order ignores case: "link" comes before "Upper", although a plain byte comparison would
    // put the capital U first.
    EXPECT_EQ(Names(ListModules(dir, {"so"})),
              (QStringList{"a.b=a.b.so", "b=b.so", "link=link.so", "Upper=Upper.SO"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListModules(folder.file("baza/none/"), {"so"}).empty());
}

TEST_F(ModuleFixture, TreeHasThreeRootsAndTheSampleModules)
{
    ASSERT_TRUE(WriteFile(modulePath(ModuleKind::Report, "Report.XLS"), "x"));
    // Differs from the file above only in the case of its extension, so just one "Report" may
    // appear in the tree.
    ASSERT_TRUE(WriteFile(modulePath(ModuleKind::Report, "Report.Xls"), "x"));
    ASSERT_TRUE(WriteFile(modulePath(ModuleKind::Plugin, "postview.so"), "x"));
    LoadModuleTree();
    QTreeWidget* tree = main->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString("Внешние модули"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QString("Внешние отчеты"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QString("Внешние макросы"));
    EXPECT_EQ(Children(tree->topLevelItem(0)), QStringList{"postview=postview.so"});
    EXPECT_EQ(Children(tree->topLevelItem(1)), (QStringList{"calc=calc.ods", "Report=Report.XLS"}));
    EXPECT_EQ(Children(tree->topLevelItem(2)), QStringList{"calc=calc.kvs"});

    // Folders gone: the three roots alone.
    for (const ModuleGroup& g : ModuleGroups())
        ASSERT_TRUE(QDir(folder.file(g.folder)).removeRecursively());
    // Loading again has to replace the old items; if it appended to them, the tree would now hold
    // six roots instead of three.
    LoadModuleTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(tree->topLevelItem(k)->childCount(), 0);
}

// The question appears only when the level demands signatures and the module is not trusted. The
// first three rows hold "No" as the answer and still pass, which shows that no answer is consulted
// there; only in the last two does the answer decide.
TEST_F(ModuleFixture, LevelTest)
{
    const struct {
        bool signedOnly, trusted;
        MsgBoxResult answer;
        bool passes, asked;
    } cases[] = {
        {false, false, vbNo, true, false},
        {false, true, vbNo, true, false},
        {true, true, vbNo, true, false},
        {true, false, vbNo, false, true},
        {true, false, vbYes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signedOnly << c.trusted << c.answer);
        dialogs.clear();
        dialogs.push(DialogAnswer::press(c.answer));
        setLevel(c.signedOnly);
        EXPECT_EQ(LevelTestPasses(c.trusted, "Запустить этот макрос!"), c.passes);
        // This has to be an ASSERT, because the first call is read just below and would not exist
        // if no question had been asked.
        ASSERT_EQ(dialogs.calls().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const DialogCall& call = dialogs.calls()[0];
            EXPECT_EQ(call.text, QString("Этот модуль неподписанный!\r\nЗагрузка неподписанных модулей может\r\n"
                                         "привести к серьезным последствиям!\r\nЗапустить этот макрос!"));
            EXPECT_EQ(call.title, QString("Внимание"));
            EXPECT_EQ(call.buttons, int(vbYesNo));
            EXPECT_EQ(call.icon, int(vbCritical));
            EXPECT_EQ(call.defaultButton, vbNo);
        }
    }
}

TEST_F(RunnerTest, NothingSelectedOrARootDoesNothing)
{
    LoadModuleTree();
    main->TreeView1->setCurrentItem(nullptr);
    main->Command17->click();
    // Item 2 is the macro root itself, a heading with no module behind it, so pressing the button
    // must stay as silent as with no selection at all.
    main->TreeView1->setCurrentItem(main->TreeView1->topLevelItem(2));
    main->Command17->click();
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(RunnerTest, SampleMacroSumsTheOrderThroughTheFacade)
{
    // The order grid as the orders build it: title, column titles, lines, blank, totals.
    FlexGrid* order = main->page(Main::TabZakaz)->findChild<FlexGrid*>("FlexZakaz");
    // The grid is looked up by its object name, so one created here must carry the same name to be
    // found; an existing one is reused so that the page never has two.
    if (!order) {
        order = new FlexGrid(main->page(Main::TabZakaz));
        order->setObjectName("FlexZakaz");
    }
    order->setCols(5);
    // Six rows: 0 is the title, 1 the column titles, 2 and 3 the order lines, 4 the blank and 5
    // the totals. The two lines give 1000 + 200 = 1200 with tax included; at the 20% from Text14
    // that is 1200 / 1.20 = 1000 without tax and 200 of tax, as the message below expects.
    order->setRows(6);
    order->setTextMatrix(2, 3, "1000 p.");
    order->setTextMatrix(3, 3, "200 p.");
    order->setTextMatrix(5, 3, "1200 p.");
    main->Text14->setText("20");
    LoadModuleTree();
    setLevel(true);
    main->TreeView1->setCurrentItem(Child(main->TreeView1, 2, "calc"));
    main->Command17->click();
    // Signed by the build: no question, one message with the sums.
    ASSERT_EQ(messages().size(), 1u) << messages().join(" | ").toStdString();
    EXPECT_EQ(messages()[0], QString("Строк заказа: 2\r\nБез НДС: 1000,00 p.\r\nНДС 20%: 200,00 p.\r\nВсего: 1200,00 p."));
    EXPECT_EQ(dialogs.calls()[0].title, QString("Калькулятор заказа"));
}

TEST_F(RunnerTest, ScriptsReachTheFacadeOnly)
{
    main->Text14->setText("18");
    main->Text24->setText("ООО Ромашка");
    writeMacro("probe.kvs",
               "var parts = [main.Text('Text14'), main.Text('Text24'), main.Text('nothing'),\n"
               "  typeof main.close, typeof main.SSTab1, typeof main.Text14,\n"
               "  main.FlexSklad.Rows, main.FlexZakaz.Rows, main.FlexCennic.TextMatrix(1, 1)];\n"
               "for (var o of [main, main.FlexSklad]) {\n"
               "  try { o.deleteLater(); } catch (e) {}\n"
               "  try { o.destroy(); } catch (e) {}\n"
               "}\n"
               "MsgBox(parts.join('|'));\n",
               true);
    run(ModuleKind::Macro, "probe.kvs");
    QApplication::processEvents();
    ASSERT_EQ(messages().size(), 1u);
    // Nine parts joined by "|": the two texts, an empty one for the unknown name, three
    // "undefined", two row counts of 0 and an empty cell, which is why the string ends with a
    // separator.
    EXPECT_EQ(messages()[0], QString("18|ООО Ромашка||undefined|undefined|undefined|0|0|"));
    EXPECT_TRUE(main->isEnabled());
}

// Calls the facade directly from C++, without a script between, so a failure here points to the
// facade and not to the macro engine. The reload methods are counted through the program's hooks.
TEST_F(RunnerTest, FacadeReadsTheGridsAndReloads)
{
    int priceLoads = 0, skladLoads = 0;
    program.hooks.LoadPrice = [&] { ++priceLoads; };
    program.hooks.LoadSklad = [&] { ++skladLoads; };
    FlexGrid* price = new FlexGrid(main->page(Main::TabPrice));
    price->setObjectName("Flex1");
    price->setCols(8);
    price->setRows(3);
    price->setTextMatrix(1, 1, "Монитор");
    main->Flex1 = price;
    ScriptMain facade(main.get());
    auto* grid = qobject_cast<ScriptGrid*>(facade.Flex1());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cols(), 8);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString("Монитор"));
    // The grid has 3 rows and 8 columns, so (9, 9) lies outside both; reading there gives an empty
    // string instead of failing.
    EXPECT_EQ(grid->TextMatrix(9, 9), QString());
    facade.LoadPrice();
    facade.LoadSklad();
    EXPECT_EQ(priceLoads, 1);
    EXPECT_EQ(skladLoads, 1);
}

TEST_F(RunnerTest, UnsignedMacroRunsOnlyAfterYes)
{
    writeMacro("u.kvs", "MsgBox('ran');", false);
    setLevel(true);
    dialogs.push(DialogAnswer::press(vbNo));
    run(ModuleKind::Macro, "u.kvs");
    // The one message is the question itself; a second would mean that the macro ran in spite of
    // "No".
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("Этот модуль неподписанный!"));

    dialogs.clear();
    dialogs.push(DialogAnswer::press(vbYes));
    run(ModuleKind::Macro, "u.kvs");
    EXPECT_EQ(messages().size(), 2u);
    // value(1) yields an empty string when there is no second message, so a macro that did not run
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(messages().value(1), QString("ran"));

    // Changed after signing: unsigned again.
    const QString path = writeMacro("s.kvs", "MsgBox('signed');", true);
    // Only the module is rewritten; its .sig stays in place and still belongs to the old bytes, so
    // it no longer matches.
    ASSERT_TRUE(WriteFile(path, "MsgBox('changed');"));
    dialogs.clear();
    dialogs.push(DialogAnswer::press(vbNo));
    run(ModuleKind::Macro, "s.kvs");
    EXPECT_EQ(messages().size(), 1u);

    // Every module runs at the other level, with no question.
    dialogs.clear();
    setLevel(false);
    run(ModuleKind::Macro, "s.kvs");
    // Comparing the whole list proves two things at once: the changed text ran, and no question
    // came before it.
    EXPECT_EQ(messages(), QStringList{"changed"});
}

TEST_F(RunnerTest, ScriptErrorsAndRunawayScriptsAreTold)
{
    const QString path = writeMacro("bad.kvs", "var a = 1;\nthrow new Error('сломано');\n", true);
    // The error is thrown on the second line of the script, and the message must give its text,
    // the path of the module and that line number.
    run(ModuleKind::Macro, "bad.kvs");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].contains("сломано"));
    EXPECT_TRUE(messages()[0].contains(path)) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains("2"));

    SaveSetting(kAppName, kSectionSetting, kSettingMacroTimeLimit, "1");
    // This script never ends by itself, so the test can only go on if the time limit set above
    // interrupts it.
    writeMacro("loop.kvs", "for (;;) {}\n", true);
    dialogs.clear();
    run(ModuleKind::Macro, "loop.kvs");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].contains("остановлен")) << messages()[0].toStdString();
}

TEST_F(RunnerTest, LoadCannotBePressedWhileAModuleRuns)
{
    writeMacro("wait.kvs", "MsgBox('first');", true);
    LoadModuleTree();
    main->TreeView1->setCurrentItem(Child(main->TreeView1, 2, "wait"));
    // Starts as true so that the check below also fails if the callback is never called.
    bool enabledDuring = true;
    // The callback runs while the macro's message is open, that is, in the middle of the first
    // RunModule call. The nested call must return without starting the macro, or "first" would
    // appear more than once.
    dialogs.setCallback([&](const DialogCall&) {
        enabledDuring = main->Command17->isEnabled();
        RunModule(); // a second press meanwhile
        return DialogAnswer::press(vbOK);
    });
    main->Command17->click();
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(messages(), QStringList{"first"});
    // The button must come back once the module has ended, or no further module could be started
    // from the tab.
    EXPECT_TRUE(main->Command17->isEnabled());
}

// Each kind words its "not found" message differently, and the runner must tell it even though the
// file was never in the tree.
TEST_F(RunnerTest, MissingModulesAndFilesOutsideTheFolderAreTold)
{
    const struct {
        ModuleKind kind;
        const char* file;
        const char* text;
    } missing[] = {
        {ModuleKind::Report, "calc.xls", "Модуль Excel - \"calc.xls\" не найден!"},
        {ModuleKind::Plugin, "none.so", "Модуль - \"none.so\" не найден!"},
        {ModuleKind::Macro, "none.kvs", "Макрос - \"none.kvs\" не найден!"},
    };
    for (const auto& c : missing) {
        dialogs.clear();
        run(c.kind, c.file);
        ASSERT_EQ(dialogs.calls().size(), 1u) << c.file;
        EXPECT_EQ(dialogs.calls()[0].text, QString(c.text));
        EXPECT_EQ(dialogs.calls()[0].title, QString("Внимание"));
        EXPECT_EQ(dialogs.calls()[0].icon, int(vbInformation));
    }

    // A link out of the folder, and a folder with a module's name: neither runs.
    const QString outside = folder.file("outside.kvs");
    ASSERT_TRUE(WriteFile(outside, "MsgBox('outside');"));
    ASSERT_TRUE(SignFile(outside));
    ASSERT_TRUE(QFile::link(outside, modulePath(ModuleKind::Macro, "link.kvs")));
    // The link gets a matching signature, and the level below lets unsigned modules through as
    // well, so the place of the file is the only ground left for refusing it.
    ASSERT_TRUE(QFile::copy(outside + ".sig", modulePath(ModuleKind::Macro, "link.kvs.sig")));
    ASSERT_TRUE(QDir().mkpath(modulePath(ModuleKind::Plugin, "x.so")));
    setLevel(false);
    for (auto [kind, file] : {std::pair{ModuleKind::Macro, "link.kvs"}, std::pair{ModuleKind::Plugin, "x.so"}}) {
        dialogs.clear();
        run(kind, file);
        ASSERT_EQ(messages().size(), 1u) << file;
        EXPECT_TRUE(messages()[0].contains("не является файлом папки модулей")) << messages()[0].toStdString();
    }
}

TEST_F(RunnerTest, PluginRunsFromItsVerifiedCopy)
{
    installPlugin("good_module", "calc.so", true);
    setLevel(true);
    LoadModuleTree();
    main->TreeView1->setCurrentItem(Child(main->TreeView1, 0, "calc"));
    main->Command17->click();
    EXPECT_TRUE(dialogs.calls().empty()) << messages().join(" | ").toStdString();
    // The plugin writes the program's folder and a line end to this file when it runs, so the
    // content proves both that it ran and that it was given the right folder.
    EXPECT_EQ(ReadFile(folder.file("baza/temp/good_module.txt")), (folder.path() + "\n").toUtf8());
    // Nothing was loaded from the data folder.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    // The list of mapped files names every library in the process by its path. The second check
    // below relies on the plugin still being mapped after its run has ended.
    const QString mapped = QString::fromUtf8(maps.readAll());
    EXPECT_FALSE(mapped.contains(modulePath(ModuleKind::Plugin, "calc.so")));
    EXPECT_TRUE(mapped.contains(PrivateModuleRoot()));
}

TEST_F(RunnerTest, PluginsThatAreNotModulesAreRefusedBeforeLoading)
{
    // All four files are signed, so the level test cannot be what stops them; each must be refused
    // for what it is. Only noiface.so names the right interface, so its fault shows only after
    // loading, while the others are turned away earlier.
    installPlugin("other_iid_module", "other.so", true);
    installPlugin("plain_library", "plain.so", true);
    installPlugin("no_interface_module", "noiface.so", true);
    ASSERT_TRUE(WriteFile(modulePath(ModuleKind::Plugin, "text.so"), "just text"));
    ASSERT_TRUE(SignFile(modulePath(ModuleKind::Plugin, "text.so")));
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"other.so", "написан для другого интерфейса (org.example.OtherInterface/1)"},
        {"plain.so", "не является модулем программы"},
        {"text.so", "не является модулем программы"},
        {"noiface.so", "не предоставляет интерфейс модуля"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        run(ModuleKind::Plugin, c.file);
        ASSERT_EQ(messages().size(), 1u) << c.file;
        EXPECT_TRUE(messages()[0].contains(QString::fromUtf8(c.says))) << messages()[0].toStdString();
    }
    // Only the library that named our interface was ever loaded.
    EXPECT_EQ(ReadFile(marker), QByteArray("no_interface_module\n"));

    // An unsigned plugin answered No is not even opened.
    installPlugin("good_module", "unsigned.so", false);
    setLevel(true);
    dialogs.clear();
    dialogs.push(DialogAnswer::press(vbNo));
    run(ModuleKind::Plugin, "unsigned.so");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(folder.file("baza/temp/good_module.txt")));
}

// Puts the real window on screen, because isVisible is true only when the window is shown and the
// module tab is the current one.
TEST_F(RunnerTest, ModuleTabOnScreen)
{
    installPlugin("good_module", "postview.so", true);
    LoadModuleTree();
    main->resize(Px(12000), Px(8300));
    main->show();
    main->SSTab1->setCurrentIndex(Main::TabModule);
    main->TreeView1->setCurrentItem(Child(main->TreeView1, 2, "calc"));
    // Lets the pending show and layout events run before positions are read.
    QApplication::processEvents();
    EXPECT_TRUE(main->TreeView1->isVisible());
    EXPECT_TRUE(main->Command17->isVisible());
    EXPECT_GT(main->Option9->geometry().top(), main->Command17->geometry().bottom());
    EXPECT_FALSE(main->TreeView1->geometry().intersects(main->Command17->geometry()));
    main->grab().save(screenshotPath("module_tab"));
}

TEST_F(RunnerTest, UnsignedWarningRunsNothingOnEnterOrEsc)
{
    installPlugin("good_module", "unsigned.so", false);
    setLevel(true);
    // good_module leaves this file when it runs, so its absence after each attempt means that the
    // plugin was not run.
    const QString ran = folder.file("baza/temp/good_module.txt");
    // The real box: "Нет" is its default button, and neither Enter nor Esc runs the module.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        // Without a responder the real message box appears. The previous responder is kept and put
        // back after the run, because the later part of the test needs it.
        DialogResponder* responder = InstallDialogResponder(nullptr);
        QString shownDefault;
        // Has to be arranged before run, which does not return until the box is closed. The
        // default button is read inside the handler, while the box still exists.
        OnNextModal<QMessageBox>([&](QMessageBox* box) {
            shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, key);
        });
        run(ModuleKind::Plugin, "unsigned.so");
        InstallDialogResponder(responder);
        EXPECT_EQ(shownDefault, QString("Нет"));
        EXPECT_FALSE(QFileInfo::exists(ran));
    }
    // The test responder without an answer and the unattended mode answer with the default.
    run(ModuleKind::Plugin, "unsigned.so");
    // One call only: the three real boxes above did not go through the test responder.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].defaultButton, vbNo);
    SetDialogsUnattended(true);
    run(ModuleKind::Plugin, "unsigned.so");
    // Switched off again, since otherwise the "Да" prepared below would give way to the default
    // answer.
    SetDialogsUnattended(false);
    EXPECT_FALSE(QFileInfo::exists(ran));
    // A deliberate "Да" still runs it.
    dialogs.push(DialogAnswer::press(vbYes));
    run(ModuleKind::Plugin, "unsigned.so");
    // Shows that the plugin can run from this very file, so the missing file in the earlier checks
    // was due to the refusals and not to a broken plugin.
    EXPECT_TRUE(QFileInfo::exists(ran));
}
