// The written configurator page in a real browser: its own script, its form and its look.
#include "chromium.h"
#include "publications/constructor.h"
#include "testenv.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace vendaro::test {
namespace {

using namespace constructor;

// Records every script error of the page from before its own script runs.
const char* kCatcher = R"(window.__errors = [];
window.addEventListener('error', function (e) { window.__errors.push(String(e.message)); });
)";

// Waits for the page's own onload, then chooses as a customer would and writes what the page
// shows into <pre id=result>. With "#shot" it only chooses, for the picture.
const char* kDriver = R"(window.addEventListener('load', function () { setTimeout(function () {
  var f = document.forms[0], r = {};
  function totals() { return [f.elements[3].value, f.elements[f.elements.length - 12].value]; }
  function pick(name, index) {
    var s = f.elements[name];
    s.focus();
    s.selectedIndex = index;
    s.dispatchEvent(new Event('change'));
  }
  r.title = document.title;
  r.charset = document.characterSet;
  r.count = f.elements.length;
  r.names = [];
  for (var i = 0; i < f.elements.length; i++) r.names.push(f.elements[i].name || f.elements[i].value);
  r.atLoad = totals();
  r.lists = {};
  ['Case', 'Processor', 'Memory', 'Mouse', 'Scaner'].forEach(function (n) {
    r.lists[n] = [];
    for (var o of f.elements[n].options) r.lists[n].push(o.text);
  });
  pick('Case', 2);
  r.afterCase = totals();
  pick('Processor', 1);
  pick('Mouse', 1);
  r.afterThree = totals();
  pick('Case', 0);
  r.afterNone = totals();
  r.casePrice = f.elements['Case_pr'].value;
  pick('Case', 1);
  r.action = f.getAttribute('action');
  r.method = f.method;
  r.fields = [];
  new FormData(f).forEach(function (v, k) { r.fields.push(k + '=' + v); });
  r.errors = window.__errors.slice();
  if (location.hash === '#shot') return;
  var pre = document.createElement('pre');
  pre.id = 'result';
  pre.textContent = JSON.stringify(r);
  document.body.appendChild(pre);
}, 0); });
)";

// Opens the written configurator page in Chromium and checks what its script and form do there.
// writePage puts the page and two test scripts into one folder: one gathers script errors, the
// other makes a customer's choices and leaves its findings in the page as JSON. A test runs the
// browser with RunChromium and reads the findings from the dumped page with ResultOf and Strings.
// Without an installed browser the tests fail rather than skip.
struct ConstructorBrowser : ::testing::Test {
    TempAppFolder folder{false};

    // A page with goods in several groups, as the shop writes it.
    QString writePage(const QString& site = QStringLiteral("www.vendaro.example"))
    {
        // Indexed in page order: 0 is Case, 2 Processor, 3 Memory and 13 Mouse. Groups left empty,
        // such as Scaner, offer "None" alone.
        std::array<QString, kGroupCount> groups;
        groups[0] = OptionList({{"Корпус Miditower 450W", "V", "2450 p.", true},
                                {"Корпус <Tower> \"Pro\" & Co", "V", "3100 p.", true}});
        groups[2] = OptionList({{"Процессор Intel Core i5-12400", "V", "15200 p.", true}});
        groups[3] = OptionList({{"Память DDR4 16 ГБ", "V", "3600 p.", true}});
        // Two edge cases in one line: windows-1251 has no "½", so it has to reach the browser as a
        // character reference, and the price has a fraction that the totals must round.
        groups[13] = OptionList({{"Мышь Logitech M90 ½ цены", "V", "499.6 p.", true}});
        // A fixed date keeps the PriceDate field the same on each run.
        const QByteArray page = PageBytes(PageParts(PriceDateText(QDate(2026, 3, 5))), groups,
                                          QStringLiteral("zakaz@vendaro.example"), site);
        const QString path = folder.file(QStringLiteral("Constructor.htm"));
        // The page refers to the scripts by bare file name, so they must lie in its own folder.
        // These checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WriteFile(path, WithTestScripts(page, "catch.js", "drive.js")));
        EXPECT_TRUE(WriteFile(folder.file(QStringLiteral("catch.js")), kCatcher));
        EXPECT_TRUE(WriteFile(folder.file(QStringLiteral("drive.js")), kDriver));
        return path;
    }
};

// A value that is no array gives an empty list, and an element that is no string gives an empty
// text.
QStringList Strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

TEST_F(ConstructorBrowser, PageScriptFormAndTotals)
{
    ASSERT_FALSE(ChromiumProgram().isEmpty()) << "chromium is not installed (tools/setup.sh installs it)";
    const QString page = writePage();
    // The driver works in a timer set at load, so the page may be dumped only after that has
    // fired; the virtual time budget leaves room for it.
    const ChromiumRun run = RunChromium(page, {QStringLiteral("--dump-dom"),
                                               QStringLiteral("--virtual-time-budget=5000")});
    ASSERT_TRUE(run.started);
    const QJsonObject r = ResultOf(run.out);
    // No findings means the driver did not finish; the end of the browser's error output is shown
    // as a hint.
    ASSERT_FALSE(r.isEmpty()) << run.err.right(2000).toStdString();

    EXPECT_EQ(Strings(r["errors"]), QStringList());
    EXPECT_EQ(r["title"].toString(), QStringLiteral("Расчет конфигурации компьютера"));
    EXPECT_EQ(r["charset"].toString(), QStringLiteral("windows-1251"));

    // The form's elements in the order the script counts them.
    EXPECT_EQ(r["count"].toInt(), kFormElements);
    const QStringList names = Strings(r["names"]);
    // Stops here on a wrong count, because the checks below go by position.
    ASSERT_EQ(names.size(), kFormElements);
    // Six fields come before the groups, and each group adds its list and its price field. Group p
    // therefore starts at 6 + 2p: Case, group 0, at 6 and Scaner, group 18, at 42.
    EXPECT_EQ(names.mid(0, 8), (QStringList{"SUBJECT", "TO", "Message", "Cost", "Computer", "price",
                                            "Case", "Case_pr"}));
    EXPECT_EQ(names.mid(42, 7), (QStringList{"Scaner", "Scaner_pr", "Note", "Cost", "PriceDate", "Pay", "Pay"}));
    // The two buttons have no name, so the driver reports their value instead.
    EXPECT_EQ(names.mid(49), (QStringList{"FIO", "Tel1", "Org", "Tel2", "E_mail", "Fax",
                                          QStringLiteral("Заказать"), QStringLiteral("Очистить")}));

    // The lists hold the goods after their "None".
    const QJsonObject lists = r["lists"].toObject();
    // Angle brackets arrive as round ones and a double quote as two apostrophes, while "&" stays
    // as it is.
    EXPECT_EQ(Strings(lists["Case"]), (QStringList{"None", "Корпус Miditower 450W",
                                                   "Корпус (Tower) ''Pro'' & Co"}));
    EXPECT_EQ(Strings(lists["Processor"]), (QStringList{"None", "Процессор Intel Core i5-12400"}));
    EXPECT_EQ(Strings(lists["Mouse"]), (QStringList{"None", "Мышь Logitech M90 ½ цены"}));
    EXPECT_EQ(Strings(lists["Scaner"]), QStringList{"None"});

    // Both totals follow each choice; "None" takes the group's price back to 0.
    EXPECT_EQ(Strings(r["atLoad"]), (QStringList{"0", "0"}));
    EXPECT_EQ(Strings(r["afterCase"]), (QStringList{"3100", "3100"}));
    // The sum is 18799.6, and the totals show it rounded to a whole number.
    EXPECT_EQ(Strings(r["afterThree"]), (QStringList{"18800", "18800"}));  // 3100 + 15200 + 499.6
    // Without the case 15200 + 499.6 = 15699.6 remains, shown as 15700.
    EXPECT_EQ(Strings(r["afterNone"]), (QStringList{"15700", "15700"}));
    // The price field takes the option's value up to the dash, with the blank before it: "0 -
    // None" gives "0 ".
    EXPECT_EQ(r["casePrice"].toString(), QStringLiteral("0 "));

    // The mail form carries the choices.
    EXPECT_EQ(r["action"].toString(), QStringLiteral("mailto:zakaz@vendaro.example"));
    EXPECT_EQ(r["method"].toString(), QStringLiteral("post"));
    const QStringList fields = Strings(r["fields"]);
    // Read after the driver's last choice, the first case: 2450 + 15200 + 499.6 = 18149.6, so Cost
    // is 18150. The single prices keep their fraction, as Mouse_pr shows.
    for (const QString& f : {QStringLiteral("SUBJECT=Заказ КОМПЬЮТЕРА"), QStringLiteral("TO=www.vendaro.example"),
                             QStringLiteral("Case=2450 - Корпус Miditower 450W"), QStringLiteral("Case_pr=2450 "),
                             QStringLiteral("Processor=15200 - Процессор Intel Core i5-12400"),
                             QStringLiteral("Mouse_pr=499.6 "), QStringLiteral("Memory=0 - None"),
                             QStringLiteral("Cost=18150"), QStringLiteral("PriceDate=05 марта 2026 г."),
                             QStringLiteral("Pay=Nal")})
        EXPECT_TRUE(fields.contains(f)) << f.toStdString() << "\n" << fields.join('\n').toStdString();
}

// With no site the hidden field keeps its name and sends an empty value.
TEST_F(ConstructorBrowser, AnEmptySiteLeavesTheHiddenFieldItsName)
{
    ASSERT_FALSE(ChromiumProgram().isEmpty()) << "chromium is not installed (tools/setup.sh installs it)";
    // With nothing at all after "value=" a browser would read the following "name=TO" as the value
    // and the field would lose its name, so the page has to write an empty quoted value.
    const ChromiumRun run = RunChromium(writePage(QString()), {QStringLiteral("--dump-dom"),
                                                               QStringLiteral("--virtual-time-budget=5000")});
    ASSERT_TRUE(run.started);
    const QJsonObject r = ResultOf(run.out);
    ASSERT_FALSE(r.isEmpty()) << run.err.right(2000).toStdString();
    EXPECT_EQ(Strings(r["errors"]), QStringList());
    EXPECT_EQ(Strings(r["names"]).mid(0, 3), (QStringList{"SUBJECT", "TO", "Message"}));
    // Matches a whole entry, so a TO field with any text in it would fail.
    EXPECT_TRUE(Strings(r["fields"]).contains(QStringLiteral("TO="))) << Strings(r["fields"]).join('\n').toStdString();
}

TEST_F(ConstructorBrowser, Screenshot)
{
    ASSERT_FALSE(ChromiumProgram().isEmpty()) << "chromium is not installed (tools/setup.sh installs it)";
    const QString page = writePage();
    const QString shot = screenshotPath(QStringLiteral("constructor_page"));
    // A picture from an earlier run would satisfy the check below, so it goes first.
    QFile::remove(shot);
    // The driver's choices show in the picture; "#shot" keeps its findings off the page.
    const ChromiumRun run = RunChromium(page, {QStringLiteral("--screenshot=") + shot,
                                               QStringLiteral("--window-size=1000,1450"),
                                               QStringLiteral("--hide-scrollbars"),
                                               QStringLiteral("--virtual-time-budget=5000")},
                                        QStringLiteral("shot"));
    ASSERT_TRUE(run.started);
    // Checks that the picture was made, not what it shows.
    EXPECT_TRUE(QFile::exists(shot)) << run.err.right(2000).toStdString();
}

} // namespace
} // namespace vendaro::test
