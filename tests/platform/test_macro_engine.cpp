// The macro engine: outcomes with file and line, the fixed built-ins, the record-file
// wrapper, the sandbox and the time limit.
#include "platform/dialogs.h"
#include "platform/macro_engine.h"
#include "platform/macro_sandbox.h"
#include "platform/settings_store.h"
#include "platform/textnum.h"
#include "platform/vdb.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vendaro;
using namespace std::chrono_literals;

namespace {

// Each test runs in its own fixture object, so the application folder, the outside folder and the
// scripts written there belong to that test alone and nothing carries over.
class MacroTest : public ::testing::Test {
protected:
    test::TempAppFolder app;
    QTemporaryDir outside; // a folder that is not the application folder

    // Writes the script where the engine expects to find one and gives back the full path. A
    // failed write is recorded with EXPECT, since ASSERT cannot be used in a function that returns
    // a value; the path is returned all the same, and the run that follows then fails too.
    QString script(const QString& name, const QByteArray& source)
    {
        const QString path = app.file("baza/macros/Kelvo/" + name);
        EXPECT_TRUE(test::WriteFile(path, source));
        return path;
    }
    // Every call writes over the same t.kvs, so outcomes from here name that file. Without an
    // engine a local one with a 5 second limit is used, and its log is gone on return; a test that
    // reads the log has to pass its own engine, which keeps its own limit.
    MacroOutcome run(const QByteArray& source, MacroEngine* engine = nullptr)
    {
        MacroEngine local;
        local.setTimeLimit(5s);
        return (engine ? *engine : local).Command(script("t.kvs", source));
    }
    // Returns void because ASSERT needs it. A failure leaves this helper only, and the calling
    // test goes on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(test::WriteFile(path, bytes));
    }
    static QByteArray read(const QString& path) { return test::ReadFile(path); }
};

TEST_F(MacroTest, OutcomeNamesTheFileAndTheLineOfTheFault)
{
    struct Case {
        const char* what;
        QByteArray source;
        int line;
        // Only a part of the message, looked up with contains(), so the rest of the engine's
        // wording is free to change.
        const char* error;
    } cases[] = {
        {"syntax error", "var a = 1;\nvar b = ;\n", 2, "SyntaxError"},
        {"thrown error", "var a = 1;\n\nthrow new Error('нет колонки');\n", 3, "нет колонки"},
        {"thrown text", "\n\n\n\nthrow 'просто текст';\n", 5, "просто текст"},
        {"undefined name", "var x = 1;\nnosuch();\n", 2, "ReferenceError"},
        {"error inside a function", "function f() {\n  null.x;\n}\nf();\n", 2, "TypeError"},
        {"host refusal", "var x = 1;\nCreateObject('WScript.Shell');\n", 2, "WScript.Shell"},
        {"endless recursion", "function f() { return f() + 1; }\nf();\n", 1, "RangeError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MacroOutcome out = run(c.source);
        EXPECT_FALSE(out.done);
        EXPECT_FALSE(out.timedOut);
        EXPECT_EQ(out.file, app.file("baza/macros/Kelvo/t.kvs"));
        EXPECT_EQ(out.line, c.line);
        EXPECT_TRUE(out.error.contains(QString::fromUtf8(c.error))) << out.error.toStdString();
        // The report is the text for people, so it has to carry the line number as well as the
        // separate field.
        EXPECT_TRUE(out.report().contains(QStringLiteral("строка %1").arg(c.line)));
    }
    // The counterpart to the table: a script that finishes leaves no error text behind.
    const MacroOutcome ok = run("var a = 1 + 1;\n");
    EXPECT_TRUE(ok.done);
    EXPECT_TRUE(ok.error.isEmpty());
}

TEST_F(MacroTest, MissingScriptIsAnErrorNotACrash)
{
    MacroEngine engine;
    const MacroOutcome out = engine.Command(app.file("baza/macros/Kelvo/none.kvs"));
    EXPECT_FALSE(out.done);
    EXPECT_FALSE(out.error.isEmpty());
    // A folder with a script's name does exist, so a mere check for existence would let it
    // through; it must still end as a failed outcome.
    QDir().mkpath(app.file("baza/macros/Kelvo/folder.kvs"));
    EXPECT_FALSE(engine.Command(app.file("baza/macros/Kelvo/folder.kvs")).done);
}

// Scripts see the language and the listed built-ins, nothing that reaches the system.
TEST_F(MacroTest, GlobalsAreTheLanguageAndTheBuiltInsOnly)
{
    // At the top level of a script `this` is the global object, and getOwnPropertyNames also lists
    // names that a for-in loop would skip. Each check throws with the offending name, so a failure
    // shows up in the report below. The raw string is cut in two to put in the real folder, which
    // AppPath has to match character for character.
    const MacroOutcome out = run(R"(
        var names = Object.getOwnPropertyNames(this);
        var builtins = ['CreateObject', 'MsgBox', 'Log', 'FileExists', 'FileCopy', 'Kill', 'AppPath'];
        for (var i = 0; i < builtins.length; i++)
            if (names.indexOf(builtins[i]) < 0) throw new Error('missing ' + builtins[i]);
        var banned = ['Qt', 'print', 'console', 'require', 'process', 'XMLHttpRequest', 'fetch',
                      'WebSocket', 'setTimeout', 'gc', 'quit', 'include', 'importScripts'];
        for (var j = 0; j < banned.length; j++)
            if (typeof this[banned[j]] !== 'undefined') throw new Error('reachable ' + banned[j]);
        if (AppPath !== ')" + app.path().toUtf8() + R"(') throw new Error('AppPath ' + AppPath);
        var xl = CreateObject('Excel.Application');
        if (typeof xl.Run !== 'undefined') throw new Error('workbook macros reachable');
        if (typeof xl.deleteLater !== 'undefined') throw new Error('deleteLater reachable');
    )");
    EXPECT_TRUE(out.done) << out.report().toStdString();
    // A module import would read any file: it is not part of the language of a script.
    const MacroOutcome import = run("import('/etc/passwd');\n");
    EXPECT_FALSE(import.done);
    EXPECT_TRUE(import.error.contains(QStringLiteral("SyntaxError")));
}

TEST_F(MacroTest, FileBuiltInsStayInsideTheApplicationFolder)
{
    const QString secret = outside.filePath("secret.txt");
    write(secret, "outside");
    write(app.file("baza/temp/in.txt"), "inside");
    // A link inside the folder that points out of it.
    ASSERT_TRUE(QFile::link(outside.path(), app.file("baza/temp/out")));
    // Both links have names inside the application folder, so comparing path texts would accept
    // them. Only resolving the links shows that one leads to the outside folder and the other to
    // the file in it.
    ASSERT_TRUE(QFile::link(secret, app.file("baza/temp/secret-link.txt")));

    struct Case {
        const char* what;
        QByteArray call;
    } refused[] = {
        {"absolute path outside", "FileExists('" + secret.toUtf8() + "')"},
        {"dot-dot escape", "FileExists('baza/../../" + QFileInfo(app.path()).fileName().toUtf8() + "x')"},
        {"dot-dot to root", "FileCopy('baza/temp/in.txt', '../../../../../../tmp/escaped.txt')"},
        {"copy out through a folder link", "FileCopy('baza/temp/in.txt', 'baza/temp/out/copied.txt')"},
        {"copy in from outside", "FileCopy('" + secret.toUtf8() + "', 'baza/temp/stolen.txt')"},
        {"read through a file link", "FileCopy('baza/temp/secret-link.txt', 'baza/temp/stolen.txt')"},
        {"delete outside", "Kill('" + secret.toUtf8() + "')"},
        {"delete through a link", "Kill('baza/temp/out/secret.txt')"},
        {"record file outside", "CreateObject('Zelcor.VDBEngine').OpenVDB('" +
                                    outside.filePath("x.vdb").toUtf8() + "')"},
        {"workbook outside", "CreateObject('Excel.Application').Workbooks.Open('" + secret.toUtf8() + "')"},
    };
    // The calls differ in kind, from plain built-ins to methods of created objects, yet each has
    // to end in the same refusal text. Asking for that text tells a refusal from an ordinary
    // failure such as a file that is not there.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const MacroOutcome out = run("var r = 0;\n" + c.call + ";\n");
        EXPECT_FALSE(out.done);
        EXPECT_TRUE(out.error.contains(QStringLiteral("вне папки программы"))) << out.error.toStdString();
        EXPECT_EQ(out.line, 2);
    }
    // The disk is checked apart from the outcomes: a built-in that copied or deleted first and
    // complained afterwards would pass the loop but fail here.
    EXPECT_EQ(read(secret), "outside");
    EXPECT_FALSE(QFile::exists(app.file("baza/temp/stolen.txt")));
    EXPECT_FALSE(QFile::exists(outside.filePath("copied.txt")));
    EXPECT_FALSE(QFile::exists("/tmp/escaped.txt"));

    // Inside the folder the same built-ins work, relative or absolute.
    const MacroOutcome ok = run(R"(
        if (!FileExists('baza/temp/in.txt')) throw new Error('exists');
        if (FileExists('baza/temp/none.txt')) throw new Error('not exists');
        if (!FileCopy(AppPath + 'baza/temp/in.txt', 'baza/temp/new/../copy.txt')) throw new Error('copy');
        if (!FileCopy('baza/temp/in.txt', 'baza/temp/copy.txt')) throw new Error('copy over');
        if (!Kill('baza/temp/in.txt')) throw new Error('kill');
        if (Kill('baza/temp')) throw new Error('a folder is never deleted');
    )");
    // The script's order matters: in.txt is killed only after both copies have read it. The second
    // copy goes to a name that already exists and has to replace it. 'new/../copy.txt' works
    // although no folder 'new' was made, and Kill answers false for a folder instead of throwing.
    EXPECT_TRUE(ok.done) << ok.report().toStdString();
    EXPECT_EQ(read(app.file("baza/temp/copy.txt")), "inside");
    EXPECT_FALSE(QFile::exists(app.file("baza/temp/in.txt")));
    EXPECT_TRUE(QDir(app.file("baza/temp")).exists());
}

// Calls the path check directly, with no engine, so each rule is seen on its own. The result is
// the full path with links and dots resolved.
TEST(MacroSandbox, ConfinedPathTable)
{
    QTemporaryDir root;
    QDir().mkpath(root.filePath("baza/temp"));
    // The temporary folder may itself be reached through a link. The expected paths are built from
    // its resolved form, while the call below passes the root as it was given, so the function has
    // to resolve the root too.
    const QString r = QFileInfo(root.path()).canonicalFilePath();
    struct Case {
        QString path;
        QString expected; // empty: refused
    } cases[] = {
        {"baza/Data.vdb", r + "/baza/Data.vdb"},
        {"baza/temp/../Data.vdb", r + "/baza/Data.vdb"},
        {"baza/new/folder/file.txt", r + "/baza/new/folder/file.txt"},
        {r + "/baza/temp", r + "/baza/temp"},
        {".", r},
        {"..", ""},
        {"baza/../../x", ""},
        {"/etc/passwd", ""},
        {"", ""},
        {r + "x/file", ""}, // a sibling folder whose name starts like the root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A path need not exist to be accepted: baza/new/folder/file.txt passes, which lets a
        // script name a file it is about to create. In baza/../../x the first '..' only leads back
        // to the root, the second one leaves it, and so the path is refused.
        EXPECT_EQ(macro::ConfinedPath(root.path(), c.path), c.expected);
    }
}

TEST_F(MacroTest, RecordFileWrapperWritesWhatThePriceLoadReads)
{
    // Cells are addressed by column first, then row: setCell(3, 1, 12) fills the fourth cell of
    // the second row. The last filled column is 3, so column 9 lies six past it, and setCell
    // answers false rather than throwing. Reading a missing cell gives empty text.
    const MacroOutcome out = run(R"(
        var db = CreateObject('Zelcor.VDBEngine');
        if (!db.OpenVDB(AppPath + 'baza/temp/new.vdb')) throw new Error('open');
        if (db.maxRow !== 0) throw new Error('a new file is empty');
        db.AddRow(0); db.AddRow(0);
        db.setCell(0, 0, 'Наименование'); db.setCell(1, 0, 'Наличие');
        db.setCell(2, 0, 'Цена'); db.setCell(3, 0, 'Гарантия');
        db.setCell(0, 1, 'Товар'); db.setCell(1, 1, 'V');
        db.setCell(2, 1, 1234.5); db.setCell(3, 1, 12);
        if (db.setCell(9, 1, 'far')) throw new Error('more than three columns past the last');
        if (db.cell(3, 1) !== '12') throw new Error('whole numbers as their text');
        if (db.cell(7, 7) !== '') throw new Error('outside reads empty');
        if (!db.CloseVDB()) throw new Error('close');
    )");
    // ASSERT, because the checks below need the file that this run leaves behind.
    ASSERT_TRUE(out.done) << out.report().toStdString();
    // The file is read with the engine class itself, not the script's wrapper, so what counts is
    // what reached the disk.
    VdbEngine vdb;
    ASSERT_EQ(vdb.OpenVDB(app.file("baza/temp/new.vdb")), VdbStatus::Ok);
    // The two AddRow calls make two rows, the headings being row 0; maxRow is the number of rows,
    // not the index of the last.
    ASSERT_EQ(vdb.maxRow(), 2);
    EXPECT_EQ(vdb.rowCells(0), (QStringList{"Наименование", "Наличие", "Цена", "Гарантия"}));
    // A fraction is stored with a decimal point, as the engine writes every double and as
    // the price load reads it.
    EXPECT_EQ(vdb.rowCells(1), (QStringList{"Товар", "V", "1234.5", "12"}));

    // Unclosed changes are dropped when the run ends: the file keeps what it held.
    const MacroOutcome unclosed = run(R"(
        var db = CreateObject('Zelcor.VDBEngine');
        db.OpenVDB('baza/temp/new.vdb');
        db.DeleteRow(1);
        throw new Error('stopped halfway');
    )");
    EXPECT_FALSE(unclosed.done);
    ASSERT_EQ(vdb.OpenVDB(app.file("baza/temp/new.vdb")), VdbStatus::Ok);
    // Still two rows, although the script deleted one: it threw before CloseVDB, so the deletion
    // never reached the file.
    EXPECT_EQ(vdb.maxRow(), 2);
}

TEST_F(MacroTest, RunawayScriptIsStoppedAndTheEngineGoesOn)
{
    MacroEngine engine;
    // Short enough to keep the test quick, since each of the four scripts has to run into it.
    engine.setTimeLimit(300ms);
    const char* loops[] = {
        "var i = 0;\nwhile (true) { i++; }\n",
        // Catching the stop does not keep the script alive.
        "for (;;) {\n  try { for (;;) {} } catch (e) { Log('caught ' + e); }\n}\n",
        "function spin() { for (;;) {} }\nfunction f() { try { spin(); } finally { f(); } }\nf();\n",
        // Nor does throwing, once stopped, a value whose text never ends.
        "try { for (;;) {} } catch (e) {}\nthrow { toString: function () { for (;;) {} } };\n",
    };
    // One engine serves all the scripts, so a stop that left anything behind would spoil the next
    // round. In the third script the finally block calls f() again while the stop unwinds, so the
    // stop must hold for code that runs on the way out as well.
    for (const char* source : loops) {
        SCOPED_TRACE(source);
        QElapsedTimer t;
        t.start();
        const MacroOutcome out = engine.Command(script("loop.kvs", source));
        // Far above the 300 ms limit, to leave room for a slow machine while still catching a
        // script that is not stopped.
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_FALSE(out.done);
        // Holds for the last script too, which catches the stop and then throws a value of its
        // own: the outcome still counts as timed out.
        EXPECT_TRUE(out.timedOut);
        EXPECT_EQ(out.file, app.file("baza/macros/Kelvo/loop.kvs"));
        // The message gives the limit in seconds: 300 ms reads as 0.3.
        EXPECT_TRUE(out.error.contains(QStringLiteral("0.3 с"))) << out.error.toStdString();
        // The same engine runs the next script in full.
        const MacroOutcome next = engine.Command(script("next.kvs", "var s = 0;\nfor (var i = 0; i < 1000; i++) s += i;\nLog(s);\n"));
        EXPECT_TRUE(next.done) << next.report().toStdString();
        // The sum of 0 to 999 is 999 * 1000 / 2 = 499500, so the loop ran to its end. last()
        // passes over anything the stopped script logged before.
        EXPECT_EQ(engine.log().last(), QStringLiteral("499500"));
    }
}

// A script that eats memory is stopped as one that loops is, long before the machine runs
// out; the script gives up by itself at 3 GB, so that without the bound it ends "done".
TEST_F(MacroTest, MemoryHogIsStoppedAndTheEngineGoesOn)
{
    MacroEngine engine;
    // Much longer than the script should need, so that the memory bound and not the clock is what
    // ends it.
    engine.setTimeLimit(60s);
    QElapsedTimer t;
    t.start();
    // Each string is 2 MB (UTF-16) and different from the others.
    const MacroOutcome out = engine.Command(script("hog.kvs",
        "var keep = [];\n"
        "while (keep.length < 1536)\n"
        "  keep.push(String(keep.length % 10).repeat(1 << 20));\n"));
    // Half the time limit, so this also shows that the run did not wait for the clock.
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_FALSE(out.done);
    // One string is 2^20 characters of 2 bytes, or 2 MB, and 1536 of them make 3 GB. The bound of
    // 1 GB is thus reached after about 512 strings, a third of the way.
    EXPECT_TRUE(out.outOfMemory);
    EXPECT_FALSE(out.timedOut);
    EXPECT_TRUE(out.error.contains(QStringLiteral("1 ГБ памяти"))) << out.error.toStdString();
    const MacroOutcome next = engine.Command(script("next.kvs", "Log('дальше');\n"));
    EXPECT_TRUE(next.done) << next.report().toStdString();
}

// The text of a thrown value and the script's result are script code too: one that never
// ends is stopped and reported, and the engine goes on.
TEST_F(MacroTest, ThrownValueOrResultWhoseTextNeverEndsIsStopped)
{
    MacroEngine engine;
    // The scripts themselves finish at once; what hangs is reading their value afterwards. Coming
    // back within 15 seconds under a limit of 60 shows that this reading has a shorter bound of
    // its own.
    engine.setTimeLimit(60s);
    struct Case {
        const char* what;
        const char* source;
        // Part of the message that tells which reading was stopped, that of the error's text or
        // that of the result.
        const char* says;
    } cases[] = {
        {"thrown object", "throw {toString(){for(;;){}}};\n", "текст его ошибки"},
        {"thrown object, old style", "throw { toString: function () { while (true) {} } };\n",
         "текст его ошибки"},
        {"error whose message loops",
         "var e = new Error('x');\n"
         "Object.defineProperty(e, 'message', { get: function () { for (;;) {} } });\nthrow e;\n",
         "текст его ошибки"},
        {"result with a looping getter", "({ get goods() { for (;;) {} } });\n", "результат"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer t;
        t.start();
        const MacroOutcome out = engine.Command(script("throw.kvs", c.source));
        EXPECT_LT(t.elapsed(), 15000);
        // The last case throws nothing and runs to its end, but counts as not done because its
        // result could not be read. The brackets in that script make the braces an object and not
        // a block.
        EXPECT_FALSE(out.done);
        EXPECT_TRUE(out.error.contains(QString::fromUtf8(c.says))) << out.error.toStdString();
        // No half-read result is handed out.
        EXPECT_TRUE(out.value.isNull());
        const MacroOutcome next = engine.Command(script("next.kvs", "Log('дальше');\n"));
        EXPECT_TRUE(next.done) << next.report().toStdString();
    }
}

// What a script's last statement gives reaches the caller as plain data.
TEST_F(MacroTest, ResultOfTheLastStatementIsHandedBack)
{
    // The value comes from the closing call of f(); no return or export is needed at the top
    // level.
    const MacroOutcome out = run("function f() { return { goods: 3, skippedRows: '4, 7', list: [1, 'a'] }; }\nf();\n");
    ASSERT_TRUE(out.done) << out.report().toStdString();
    // A script object arrives as a map and an array as a list, nested ones included, so the caller
    // needs no script types to read them.
    const QVariantMap m = out.value.toMap();
    EXPECT_EQ(m.value("goods").toInt(), 3);
    EXPECT_EQ(m.value("skippedRows").toString(), QStringLiteral("4, 7"));
    EXPECT_EQ(m.value("list").toList().size(), 2);
}

TEST_F(MacroTest, TimeLimitComesFromTheSettingAndWaitingForTheOperatorDoesNotCount)
{
    ASSERT_TRUE(SaveSetting("Vendaro", "Setting", kSettingMacroTimeLimit, "1"));
    // The setting is text holding whole seconds: "1" gives 1000 ms.
    EXPECT_EQ(ConfiguredMacroTimeLimit(), 1000ms);
    ASSERT_TRUE(SaveSetting("Vendaro", "Setting", kSettingMacroTimeLimit, "many"));
    // Text that is not a number falls back to the default instead of giving a limit of zero.
    EXPECT_EQ(ConfiguredMacroTimeLimit(), std::chrono::seconds(kDefaultMacroTimeLimitSeconds));

    ScopedDialogResponder dialogs;
    dialogs.setCallback([](const DialogCall&) {
        // One wait of 700 ms is already longer than the 500 ms limit set below, and the two
        // together take 1400 ms. The run can only finish if the clock stands still while a message
        // is open.
        QThread::msleep(700); // the operator reads the message
        return DialogAnswer::press(vbNo);
    });
    MacroEngine engine;
    engine.setTimeLimit(500ms);
    const MacroOutcome out = engine.Command(script("ask.kvs", R"(
        var a = MsgBox('Первый вопрос', 4 + 32, 'Импорт');
        var b = MsgBox('Второй вопрос', 4 + 32, 'Импорт');
        Log(a + ',' + b);
    )"));
    EXPECT_TRUE(out.done) << out.report().toStdString();
    // ASSERT, since the next lines index into the list.
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Первый вопрос"));
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Импорт"));
    // The script passes 4 + 32, and these are the same two flags.
    EXPECT_EQ(dialogs.calls()[0].flags, vbYesNo | vbQuestion);
    // vbNo is 7, so each MsgBox handed the answer back to the script as its number.
    EXPECT_EQ(engine.log().last(), QStringLiteral("7,7"));
}

// A host object handed in under a name: reachable by its name, not deleted by the engine.
class Greeter : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method into the meta-object, through which a script calls it. As the
    // class is declared in a .cpp file, the moc output has to be included at the end of that file.
    Q_INVOKABLE QString hello(const QString& who) { return QStringLiteral("Здравствуй, ") + who; }
};

TEST_F(MacroTest, AddobjectHandsAHostObjectUnderItsName)
{
    // Lives on the stack and outside the inner block, so it outlasts the engine. An engine that
    // took ownership would try to delete an object that was never allocated with new.
    Greeter greeter;
    {
        MacroEngine engine;
        engine.addobject(&greeter, QStringLiteral("main"));
        // The engine is passed in because the object is known to it alone and its log is read
        // afterwards.
        const MacroOutcome out = run("Log(main.hello('мир'));\n", &engine);
        EXPECT_TRUE(out.done) << out.report().toStdString();
        EXPECT_EQ(engine.log().value(0), QStringLiteral("Здравствуй, мир"));
    }
    EXPECT_EQ(greeter.hello("x"), QStringLiteral("Здравствуй, x")); // still alive
}

} // namespace

#include "test_macro_engine.moc"
